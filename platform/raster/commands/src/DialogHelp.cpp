/*
 * Finds the host's help file, opens it at a topic for the raster dialogs, and opens the separate
 * raster help file through the shell. showHelpTopic relies on findHelpFile, which works out the
 * path on first use with locateHelpFile and keeps it in a shared HelpState until ForgetHelpFile
 * clears it. The path comes from the user's profile in the registry, else from the install folder
 * or the module's own place.
 */
#include "DialogHelp.h"

#include <vector>

#include "OrvaCommon.h"
#include "RasterEngineBinding.h"
#include "sds.h"
#include "ui/user.h"
#include "win/crt.h"
#include "win/file.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/resource.h"
#include "win/shell.h"
#include "win/text.h"

namespace {

constexpr const char16_t* kProductRoot = u"Software\\Pelvare\\Vardaplan\\2018";
constexpr size_t kKeyPathLimit = 2048;
constexpr UINT kHelpContextCommand = 15;  // HH_HELP_CONTEXT

// State for the whole module, kept between calls: the located path, the text for a missing file,
// and the help viewer library, which stays loaded once it has been found.
struct HelpState {
    std::u16string file;
    std::u16string missingMessage;
    HMODULE library = nullptr;
    bool libraryTried = false;
};

HelpState& help()
{
    static HelpState s;
    return s;
}

// root\sub, or nothing when it would be longer than a key path may be.
bool keyPath(const std::u16string& root, const std::u16string& sub, std::u16string& path)
{
    // The limit counts characters of the joined path. A longer one is cut to 2048 and reported as
    // false, and callers then skip the registry read.
    path = root + u"\\" + sub;
    if (path.size() <= kKeyPathLimit) return true;
    path.resize(kKeyPathLimit);
    return false;
}

// A string value that ends in its terminator (two for a multi-string), at most `bytes` long.
bool readString(HKEY root, const std::u16string& key, const char16_t* name, DWORD bytes, std::u16string& value)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    // One character more than the query may fill. A value larger than `bytes` makes the query
    // fail, so it is never used cut short.
    std::vector<BYTE> data(bytes + sizeof(char16_t), 0);
    DWORD type = 0, size = bytes;
    const LONG rc = RegQueryValueExW(opened, name, nullptr, &type, data.data(), &size);
    RegCloseKey(opened);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)) return false;
    // The registry does not guarantee well-formed strings, so size and terminator are checked
    // before the data is read as text. "ab" must take 6 bytes: count is 3 and text[2] is 0.
    if (size % sizeof(char16_t) != 0 || size < sizeof(char16_t)) return false;
    const auto* text = reinterpret_cast<const char16_t*>(data.data());
    const size_t count = size / sizeof(char16_t);
    if (text[count - 1] != 0) return false;
    if (type == REG_MULTI_SZ && (count < 2 || text[count - 2] != 0)) return false;
    // Copies up to the first terminator, so a multi-string yields only its first entry.
    value.assign(text);
    return true;
}

std::u16string hostText(HMODULE library, UINT id, int capacity)
{
    std::vector<char16_t> buffer(size_t(capacity) + 1, 0);
    // LoadStringW returns 0 for a missing text, which becomes an empty string here.
    const int n = LoadStringW(library, id, buffer.data(), capacity);
    return n > 0 ? std::u16string(buffer.data(), size_t(n)) : std::u16string();
}

bool exists(const std::u16string& path) { return _waccess(path.c_str(), 0) == 0; }

// The drive and folder of a file's path.
std::u16string folderOf(const std::u16string& path)
{
    char16_t drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {};
    // The folder keeps its trailing backslash: "C:\App\a.dll" gives "C:\App\", so callers can
    // append a name directly.
    _wsplitpath(path.c_str(), drive, dir, nullptr, nullptr);
    return std::u16string(drive) + dir;
}

std::u16string ownModuleFolder()
{
    std::u16string path(2017, u'\0');
    const DWORD n = GetModuleFileNameW(GetModuleHandleW(kRasterCommandsModule), path.data(), DWORD(path.size()));
    path.resize(n);
    return folderOf(path);
}

// The help file's path as the registry, the module's place and the host's texts give it; false without
// the host's resource library.
bool locateHelpFile()
{
    HMODULE resources = LoadLibraryW(u"OrvaRes.dll");
    if (!resources) return false;
    std::u16string installKey, installFolder;
    bool fromRegistry = keyPath(kProductRoot, u"2018", installKey) &&
                        readString(HKEY_LOCAL_MACHINE, installKey, u"InstallDir", 260, installFolder);
    if (!fromRegistry) installFolder = ownModuleFolder();

    std::u16string profilesKey, profile, configKey, folder;
    const bool profiles = keyPath(kProductRoot, u"Profiles", profilesKey);
    // A null value name reads the key's default value, here the current profile's name. Without
    // one, the profile named Default is tried.
    if (!profiles || !readString(HKEY_CURRENT_USER, profilesKey, nullptr, 4098, profile) || profile.empty())
        profile = u"Default";
    const bool profileHelp = profiles && keyPath(profilesKey, profile + u"\\Config", configKey) &&
                             readString(HKEY_CURRENT_USER, configKey, u"Help", 4098, folder);
    if (!profileHelp) {
        if (fromRegistry) {
            // Joining an empty name only adds the trailing backslash, which the plain
            // concatenation with `named` below needs.
            folder = JoinHelpPath(installFolder, u"");
        } else {
            // The search ignores case by using an upper-case copy, while the cut is made in the
            // original. "D:\Work\Source\bin\" is cut at 8 and becomes "D:\Work\Source\Localized
            // Resources\ENU\Support\".
            const size_t source = win::toUpper(installFolder).find(u"SOURCE");
            folder = source == std::u16string::npos
                         ? std::u16string()
                         : installFolder.substr(0, source) + u"Source\\Localized Resources\\ENU\\Support\\";
        }
        const std::u16string named = hostText(resources, 40402, 259);
        folder = exists(folder + named) ? folder + named : named;
    }
    // Whatever the folder's origin, one backslash between it and the file's name.
    help().file = JoinHelpPath(folder, u"orva.chm");
    // Loaded now because the resource library is released right after; the message may be needed
    // much later.
    help().missingMessage = hostText(resources, 33775, 2048);
    FreeLibrary(resources);
    return true;
}

}  // namespace

std::u16string JoinHelpPath(const std::u16string& folder, const std::u16string& name)
{
    if (folder.empty()) return name;
    const char16_t last = folder.back();
    return last == u'\\' || last == u'/' ? folder + name : folder + u"\\" + name;
}

const std::u16string& HelpFilePath() { return help().file; }

void ForgetHelpFile() { help().file.clear(); }

bool findHelpFile()
{
    // Only an empty path starts a search of the registry. A path whose file is missing stays
    // stored, and later calls test it again.
    if (help().file.empty() && !locateHelpFile()) return false;
    if (exists(help().file)) return true;
    std::u16string found(260, u'\0');
    // Second chance through the host's search path; a hit replaces the stored path for later
    // calls.
    if (sds_findfile(u"orva.chm", found.data(), 260) == RTNORM) {
        help().file.assign(found.c_str());
        if (exists(help().file)) return true;
    }
    // The path is the message's one argument; without a host text, the path alone is shown.
    const std::u16string message = win::format(
        help().missingMessage.empty() ? u"%s" : help().missingMessage.c_str(), help().file.c_str());
    MessageBoxW(OrvaSharedGlobals::GetMainHWND(), message.c_str(), nullptr, MB_OK);
    return false;
}

void showHelpTopic(uint32_t context)
{
    if (!findHelpFile()) return;
    if (!help().library && !help().libraryTried) {
        // Set before loading, so a failed load is not repeated on each help request.
        help().libraryTried = true;
        help().library = LoadLibraryW(u"HHCTRL.OCX");
    }
    if (!help().library) return;
    using HtmlHelp = HWND (*)(HWND, const char16_t*, UINT, DWORD_PTR);
    // A small integer in place of a name makes GetProcAddress look up by ordinal. This 15 is the
    // export's number and has nothing to do with the equal value of kHelpContextCommand.
    auto entry = reinterpret_cast<HtmlHelp>(
        reinterpret_cast<void*>(GetProcAddress(help().library, reinterpret_cast<LPCSTR>(uintptr_t{15}))));
    if (entry) entry(OrvaSharedGlobals::GetMainHWND(), help().file.c_str(), kHelpContextCommand, context);
}

void OpenRasterHelpFile(HWND dialog)
{
    std::u16string program(2048, u'\0');
    // A null module means the running program, so MRaster.chm is looked for beside the host's
    // executable, not beside this module.
    program.resize(GetModuleFileNameW(nullptr, program.data(), DWORD(program.size())));
    const std::u16string file = folderOf(program) + u"MRaster.chm";
    ShellExecuteW(dialog, u"open", file.c_str(), nullptr, nullptr, SW_SHOW);
}
