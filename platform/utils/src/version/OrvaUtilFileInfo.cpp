/*
 * Fills a version record for a loaded module from the version resource of its file. The file name
 * leads to the resource block, the block to the numeric version, and its first language entry to
 * the three texts. The result is 0 without a module or a block, and 1 once the block is loaded,
 * even if numbers or texts are not found in it.
 */
#include "OrvaUtilFileInfo.h"

#include <vector>

#include "win/module.h"
#include "win/text.h"
#include "win/version.h"

int OrvaUtilFileInfo::GetModuleVersion(HINSTANCE module, sVersionInfo& info)
{
    if (!module) return 0;
    DWORD n = GetModuleFileNameW(module, info.fileName, 520);
    if (n >= 520) info.fileName[519] = 0;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(info.fileName, &handle);
    if (size == 0) return 0;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(info.fileName, handle, size, block.data())) return 0;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), u"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        info.versionHigh = fixed->dwFileVersionMS;
        info.versionLow = fixed->dwFileVersionLS;
    }
    if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length) || length < 4) return 1;
    const auto* pair = static_cast<const WORD*>(value);
    char16_t languageName[256] = {};
    if (VerLanguageNameW(pair[0], languageName, 256) == 0) return 1;
    char16_t prefix[1024];
    // Language 0x0409 with code page 0x04B0 gives the table name 040904B0.
    wsprintfW(prefix, u"\\StringFileInfo\\%04X%04X\\", pair[0], pair[1]);
    auto text = [&](const char16_t* name, std::u16string& out) {
        char16_t path[1024];
        wsprintfW(path, u"%s%s", prefix, name);
        void* p = nullptr;
        UINT chars = 0;
        // An entry that is not found leaves its field as it was.
        if (!VerQueryValueW(block.data(), path, &p, &chars)) return;
        out.assign(static_cast<const char16_t*>(p), chars);
        out.resize(win::lengthBounded(out.c_str(), out.size()));
    };
    text(u"FileDescription", info.description);
    text(u"ProductName", info.product);
    text(u"LegalCopyright", info.legal);
    return 1;
}
