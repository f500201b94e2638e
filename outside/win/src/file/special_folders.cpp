// Special folders and the temporary folder. The standard folders are always there, as on Windows: each is
// made when it is first asked for, below the root its setting names.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "internal.h"
#include "win/file.h"
#include "win/path.h"
#include "win/text.h"

namespace win::detail {
namespace {

struct SpecialFolder {
    int csidl;
    const char* setting;   // environment variable that overrides the folder
    const char* fallback;  // Windows-form default; {user} is the login name, {pf}/{pf86} other folders
};

const SpecialFolder kFolders[] = {
    {CSIDL_PERSONAL, "ORVA_PERSONAL", "C:\\Users\\{user}\\Documents"},
    {CSIDL_APPDATA, "ORVA_APPDATA", "C:\\Users\\{user}\\AppData\\Roaming"},
    {CSIDL_LOCAL_APPDATA, "ORVA_LOCAL_APPDATA", "C:\\Users\\{user}\\AppData\\Local"},
    {CSIDL_COMMON_APPDATA, "ORVA_COMMON_APPDATA", "C:\\ProgramData"},
    {CSIDL_WINDOWS, "ORVA_WINDOWS", "C:\\Windows"},
    {CSIDL_SYSTEM, "ORVA_SYSTEM", "{win}\\System32"},
    {CSIDL_PROGRAM_FILES, "ORVA_PROGRAM_FILES", "C:\\Program Files"},
    {CSIDL_PROGRAM_FILESX86, "ORVA_PROGRAM_FILES_X86", "C:\\Program Files (x86)"},
    {CSIDL_PROGRAM_FILES_COMMON, "ORVA_PROGRAM_FILES_COMMON", "{pf}\\Common Files"},
    {CSIDL_PROGRAM_FILES_COMMONX86, "ORVA_PROGRAM_FILES_COMMON_X86", "{pf86}\\Common Files"},
};

const SpecialFolder* findFolder(int csidl)
{
    for (auto& f : kFolders)
        if (f.csidl == csidl) return &f;
    return nullptr;
}

std::u16string folderSetting(int csidl);

std::u16string expandFallback(std::string text)
{
    auto replace = [&](const std::string& key, const std::u16string& value) {
        auto at = text.find(key);
        if (at != std::string::npos) text.replace(at, key.size(), utf16ToUtf8(value));
    };
    replace("{user}", utf8ToUtf16(userName()));
    if (text.find("{win}") != std::string::npos) replace("{win}", folderSetting(CSIDL_WINDOWS));
    if (text.find("{pf}") != std::string::npos) replace("{pf}", folderSetting(CSIDL_PROGRAM_FILES));
    if (text.find("{pf86}") != std::string::npos) replace("{pf86}", folderSetting(CSIDL_PROGRAM_FILESX86));
    return utf8ToUtf16(text);
}

// The folder as its setting or default names it (Windows or Linux form).
std::u16string folderSetting(int csidl)
{
    const SpecialFolder* f = findFolder(csidl);
    if (!f) return {};
    if (auto v = envGet(f->setting); v && !v->empty()) return utf8ToUtf16(*v);
    return expandFallback(f->fallback);
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path)
{
    if (!path) return E_INVALIDARG;
    path[0] = u'\0';
    int csidl = folder & ~CSIDL_FLAG_MASK;
    if (!findFolder(csidl)) return E_INVALIDARG;
    auto parsed = parsePath(folderSetting(csidl), false);
    if (!parsed) return E_FAIL;
    std::string host = toHost(*parsed, true);
    if (!makeFolders(host, 0755)) return E_FAIL;
    // Name the folder in the spelling it has on disk, as Windows does.
    std::u16string result = win::windowsPath(host);
    if (result.size() >= MAX_PATH) return E_FAIL;
    std::copy(result.begin(), result.end(), path);
    path[result.size()] = u'\0';
    return S_OK;
}

BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create)
{
    return SHGetFolderPathW(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path) == S_OK;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer)
{
    std::u16string folder;
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        if (auto v = envGet(name); v && !v->empty()) {
            folder = win::utf8ToUtf16(*v);
            break;
        }
    }
    if (folder.empty()) folder = u"/tmp";
    auto parsed = parsePath(folder, false);
    if (!parsed) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::u16string full = toWindows(*parsed);
    if (full.back() != u'\\' && full.back() != u'/') full.push_back(parsed->root == ParsedPath::Root::Posix ? u'/' : u'\\');
    return copyOut(full, buffer, size);
}

UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName)
{
    if (!path || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string base(path, length16(path));
    if (!base.empty() && base.back() != u'\\' && base.back() != u'/') base.push_back(base[0] == u'/' ? u'/' : u'\\');
    std::u16string pfx = prefix ? std::u16string(prefix, std::min<size_t>(3, length16(prefix))) : std::u16string();
    auto nameFor = [&](unsigned n) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", n & 0xFFFF);
        return base + pfx + win::utf8ToUtf16(hex) + u".tmp";
    };
    auto emit = [&](const std::u16string& name) -> bool {
        if (name.size() >= MAX_PATH) return false;
        std::copy(name.begin(), name.end(), tempFileName);
        tempFileName[name.size()] = u'\0';
        return true;
    };
    if (unique != 0) {
        if (!emit(nameFor(unique))) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        return unique & 0xFFFF;
    }
    unsigned start = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid());
    for (unsigned i = 0; i < 0xFFFF; ++i) {
        unsigned n = (start + i) % 0xFFFF + 1;
        std::u16string name = nameFor(n);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            emit(name);
            SetLastError(0);
            return n;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return 0;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

}  // extern "C"
