// Special folders and the temporary folder. The standard folders are always there, as on Windows: each is
// made when it is first asked for, below the root its setting names.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "internal.h"
#include "win/file.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace win::detail {
namespace {

// Resolves standard folders, temporary names and searched files to paths in the caller's buffer. A
// standard folder comes from its environment setting or else from a default in the table, whose
// placeholders may lead to other rows; the result is parsed, turned into a host path and created.
// The temporary folder is taken from the environment too, but is not created here. The A forms
// convert their arguments, call the W forms with a buffer of their own and convert the result
// back, so the rules live in the W forms.
struct SpecialFolder {
    int csidl;
    const char* setting;   // environment variable that overrides the folder
    const char* fallback;  // Windows-form default; {user} is the login name, {pf}/{pf86} other folders
};

// A default may name another row through {win}, {pf} or {pf86}, but those rows hold no such key
// themselves. Keep it so: a cycle would make folderSetting and expandFallback call each other
// without end.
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

// Replaces the first occurrence of each key. With no settings, "{win}\System32" becomes
// "C:\Windows\System32"; with ORVA_WINDOWS set to "D:\W" it becomes "D:\W\System32".
std::u16string expandFallback(std::string text)
{
    auto replace = [&](const std::string& key, const std::u16string& value) {
        auto at = text.find(key);
        if (at != std::string::npos) text.replace(at, key.size(), utf16ToUtf8(value));
    };
    replace("{user}", utf8ToUtf16(userName()));
    // The test must come before the call, because folderSetting runs before replace can look for
    // the key. Without it, expanding "C:\Windows" would ask for the Windows folder again and never
    // end.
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
    // A variable that is set but empty counts as unset. A value from the environment is used as it
    // stands, without placeholder expansion.
    if (auto v = envGet(f->setting); v && !v->empty()) return utf8ToUtf16(*v);
    return expandFallback(f->fallback);
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

// The buffer must hold MAX_PATH characters, as no size is passed. The folder is created whether or
// not CSIDL_FLAG_CREATE is given, since the flag bits are masked off.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path)
{
    if (!path) return E_INVALIDARG;
    // From here on, a failure leaves the caller an empty text.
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

// The first non-empty variable wins. The result ends in a separator, which GetTempFileNameW
// accepts without adding a second one.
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
    // The separator follows the path's root: "/tmp" becomes "/tmp/", while a drive or UNC path
    // gets a backslash.
    if (full.back() != u'\\' && full.back() != u'/') full.push_back(parsed->root == ParsedPath::Root::Posix ? u'/' : u'\\');
    return copyOut(full, buffer, size);
}

// A nonzero unique only builds the name, without touching the disk. Zero searches for a free
// number and leaves an empty file behind to hold the name.
UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName)
{
    if (!path || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string base(path, length16(path));
    if (!base.empty() && base.back() != u'\\' && base.back() != u'/') base.push_back(base[0] == u'/' ? u'/' : u'\\');
    // Up to three characters of the prefix are used: "backup" with number 10 in "/tmp" gives
    // "/tmp/bac000A.tmp".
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
        // Keeps n between 1 and 0xFFFF, as a result of 0 means failure. A start of 0xFFFE gives
        // 0xFFFF first and then wraps to 1.
        unsigned n = (start + i) % 0xFFFF + 1;
        std::u16string name = nameFor(n);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        // CREATE_NEW tests and creates in one step, so two processes that try the same number
        // cannot both get the file.
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            emit(name);
            SetLastError(0);
            return n;
        }
        // Just a name that is taken leads to the next number. For other failures, such as a
        // missing folder, trying on is pointless, and the error of CreateFileW stays set.
        if (GetLastError() != ERROR_FILE_EXISTS) return 0;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

}  // extern "C"

namespace {

// A narrow result copied out with the Windows contract of the A forms.
DWORD copyOutNarrow(const std::string& text, LPSTR buffer, DWORD size)
{
    // The terminator needs room too: for "/tmp/" a size of 5 returns 6 and copies nothing, while a
    // size of 6 copies all six bytes and returns 5.
    if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

bool isFile(const std::u16string& path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

extern "C" {

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    char16_t wide[MAX_PATH * 4] = {};
    const DWORD n = GetTempPathW(MAX_PATH * 4, wide);
    if (n == 0 || n >= MAX_PATH * 4) return 0;
    return copyOutNarrow(win::wideToNarrow(std::u16string_view(wide, n)), buffer, size);
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (!path || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string widePath = win::narrowToWide(path);
    const std::u16string widePrefix = prefix ? win::narrowToWide(prefix) : std::u16string();
    char16_t name[MAX_PATH] = {};
    const UINT n = GetTempFileNameW(widePath.c_str(), prefix ? widePrefix.c_str() : nullptr, unique, name);
    if (n == 0) return 0;
    const std::string narrow = win::wideToNarrow(name);
    // Checked again after conversion, because a narrow text can take more bytes than the wide one
    // has characters.
    if (narrow.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    std::memcpy(tempFileName, narrow.c_str(), narrow.size() + 1);
    return n;
}

// Builds the full list of candidates first, then returns the first one that is an existing file
// and not a folder. A null path selects the program's folder, the current folder and PATH, in that
// order.
DWORD SearchPathW(LPCWSTR path, LPCWSTR fileName, LPCWSTR extension, DWORD size, LPWSTR buffer, LPWSTR* filePart)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name(fileName);
    const size_t lastSep = name.find_last_of(u"\\/");
    const size_t dot = name.rfind(u'.');
    // A dot counts as an extension only in the last component: "v1.2\tool" has its dot at 2 before
    // the separator at 4, so ".exe" is added, while "tool.cfg" stays as it is.
    if (extension && *extension && (dot == std::u16string::npos || (lastSep != std::u16string::npos && dot < lastSep)))
        name += extension;
    std::vector<std::u16string> folders;
    if (path) {
        std::u16string list(path);
        size_t start = 0;
        while (start <= list.size()) {
            // min turns npos into the list's length, so the last piece needs no ';' after it. For
            // "a;b" the pieces end at 1 and 3, then start becomes 4 and the loop stops. Empty
            // pieces are dropped.
            const size_t end = std::min(list.find(u';', start), list.size());
            if (end > start) folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    } else {
        char16_t folder[4096] = {};
        DWORD n = GetModuleFileNameW(nullptr, folder, 4096);
        // A length that fills the buffer means the path was cut off, so the program's folder is
        // then left out.
        std::u16string program(folder, n < 4096 ? n : 0);
        if (size_t cut = program.find_last_of(u"\\/"); cut != std::u16string::npos) folders.push_back(program.substr(0, cut));
        n = GetCurrentDirectoryW(4096, folder);
        if (n > 0 && n < 4096) folders.emplace_back(folder, n);
        if (auto v = envGet("PATH"))
            for (size_t start = 0; start <= v->size();) {
                const size_t end = std::min(v->find(':', start), v->size());
                if (end > start) folders.push_back(win::utf8ToUtf16(v->substr(start, end - start)));
                start = end + 1;
            }
    }
    // A rooted name is tried alone. One with a separator further in, such as "sub\tool", is still
    // joined to each folder.
    const bool rooted = !name.empty() && (name[0] == u'/' || name[0] == u'\\' || (name.size() > 1 && name[1] == u':'));
    std::vector<std::u16string> candidates;
    if (rooted) {
        candidates.push_back(name);
    } else {
        for (const auto& f : folders) {
            if (f.empty()) continue;
            const char16_t last = f.back();
            // Joins in the folder's own style: "/usr/bin" takes a slash, and a folder with any
            // backslash, or no separator at all, takes a backslash.
            const bool posix = f.find(u'\\') == std::u16string::npos && f.find(u'/') != std::u16string::npos;
            candidates.push_back(last == u'\\' || last == u'/' ? f + name : f + (posix ? u"/" : u"\\") + name);
        }
    }
    for (const auto& c : candidates) {
        if (!isFile(c)) continue;
        if (!buffer || size <= c.size()) return static_cast<DWORD>(c.size() + 1);
        std::copy(c.begin(), c.end(), buffer);
        buffer[c.size()] = u'\0';
        if (filePart) *filePart = buffer + (c.find_last_of(u"\\/") == std::u16string::npos ? 0 : c.find_last_of(u"\\/") + 1);
        return static_cast<DWORD>(c.size());
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string widePath = path ? win::narrowToWide(path) : std::u16string();
    const std::u16string wideName = win::narrowToWide(fileName);
    const std::u16string wideExtension = extension ? win::narrowToWide(extension) : std::u16string();
    std::vector<char16_t> found(32768);
    // Null must stay null for path, because SearchPathW would take an empty text as a list without
    // folders.
    const DWORD n = SearchPathW(path ? widePath.c_str() : nullptr, wideName.c_str(),
                                extension ? wideExtension.c_str() : nullptr, DWORD(found.size()), found.data(), nullptr);
    if (n == 0 || n >= found.size()) return 0;
    const std::string narrow = win::wideToNarrow(std::u16string_view(found.data(), n));
    const DWORD r = copyOutNarrow(narrow, buffer, size);
    // The same condition under which copyOutNarrow copied. The file part is found in the narrow
    // text, since wide offsets need not match its bytes.
    if (filePart && buffer && size > narrow.size()) {
        const size_t cut = narrow.find_last_of("\\/");
        *filePart = buffer + (cut == std::string::npos ? 0 : cut + 1);
    }
    return r;
}

}  // extern "C"
