// Removing a folder with everything in it.
#include <cstring>
#include <string>

#include "OrvaZip.h"
#include "win/file.h"
#include "win/text.h"

namespace {

// Empties the folder depth first, because RemoveDirectoryW takes only an empty one. The first
// failure ends the work with 0, and whatever was deleted by then stays deleted.
int removeTree(const std::u16string& folder)
{
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + u"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        std::u16string name(data.cFileName);
        if (name == u"." || name == u"..") continue;
        std::u16string full = folder + u"\\" + name;
        bool ok;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link goes itself; what it leads to stays.
            ok = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(full.c_str()) : DeleteFileW(full.c_str());
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = removeTree(full) != 0;
        } else {
            // DeleteFileW refuses a file with the read-only attribute.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            ok = DeleteFileW(full.c_str());
        }
        if (!ok) {
            FindClose(find);
            return 0;
        }
    } while (FindNextFileW(find, &data));
    // Taken before FindClose, which could change it. Any code but "no more files" means the
    // listing broke off early.
    DWORD error = GetLastError();
    FindClose(find);
    if (error != ERROR_NO_MORE_FILES) return 0;
    return RemoveDirectoryW(folder.c_str()) ? 1 : 0;
}

}  // namespace

int IsDots(const char* name)
{
    return name && (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) ? 1 : 0;
}

int RecursiveDelete(const char* folder)
{
    // Requires a full drive path longer than the root: "C:\" has three characters and is refused,
    // "C:\a" is accepted.
    if (!folder || std::strlen(folder) <= 3 || folder[1] != ':' || folder[2] != '\\') return 0;
    return removeTree(win::narrowToWide(folder));
}
