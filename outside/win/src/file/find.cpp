// FindFirstFileW and friends: the names of one folder that match a pattern with '*' and '?', without
// regard to case, in caseless name order.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "internal.h"
#include "win/file.h"
#include "win/text.h"

namespace win::detail {
namespace {

// Lists a folder by reading it whole on the first call: names that match the folded pattern are
// sorted and stored in a find object, whose handle goes to the caller. Later calls move the
// object's index on and ask for a name's status only when its turn comes. Names added after the
// first call are therefore not seen, while sizes and times are those of the moment a name is
// returned. Closing the handle takes the object out of the handle table.
struct FindObject : Object {
    std::string folder;
    std::vector<std::string> names;
    size_t next = 0;
    Kind kind() const override { return Kind::Find; }
};

// Remembers just the last '*': on a mismatch that star takes one more character and matching
// restarts behind it. With "*.txt" and "a.b.txt", the first dot fits but 'b' does not, so mark
// moves on to 2 and then 3, where ".txt" fits the rest.
bool wildMatch(std::u16string_view p, std::u16string_view s)
{
    size_t pi = 0, si = 0, star = std::u16string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == u'?' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == u'*') {
            star = pi++;
            mark = si;
        } else if (star != std::u16string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'*') ++pi;
    return pi == p.size();
}

// Windows lets a name without an extension match a pattern ending in ".*" ("*.*" matches "README").
bool matches(const std::u16string& foldedPattern, const std::u16string& foldedName)
{
    if (wildMatch(foldedPattern, foldedName)) return true;
    return foldedName.find(u'.') == std::u16string::npos && wildMatch(foldedPattern, foldedName + u".");
}

bool fill(const FindObject& f, const std::string& name, WIN32_FIND_DATAW* data)
{
    std::u16string wide = win::utf8ToUtf16(name);
    if (wide.size() >= MAX_PATH) return false;
    struct stat st;
    std::string full = f.folder + (f.folder.back() == '/' ? "" : "/") + name;
    // stat follows a link; lstat steps in for a link whose target is missing, so that it is still
    // listed.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return false;
    // The zeros also end cFileName, as the name is shorter than MAX_PATH.
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = attributesOf(st);
    // A symbolic link is a reparse point, and a folder when it leads to one, as Windows lists its links.
    struct stat link;
    if (::lstat(full.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) data->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    data->ftCreationTime = toFileTime(st.st_mtim);
    data->ftLastAccessTime = toFileTime(st.st_atim);
    data->ftLastWriteTime = toFileTime(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    // A size of 5 GiB, 0x140000000, becomes high 1 and low 0x40000000.
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    std::copy(wide.begin(), wide.end(), data->cFileName);
    return true;
}

BOOL advance(FindObject& f, WIN32_FIND_DATAW* data)
{
    while (f.next < f.names.size()) {
        // A name that vanished since the folder was read is skipped.
        if (fill(f, f.names[f.next++], data)) return TRUE;
    }
    return fail(ERROR_NO_MORE_FILES);
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view p(pattern, length16(pattern));
    size_t sep = p.find_last_of(u"\\/");
    std::u16string folder, namePattern;
    if (sep != std::u16string_view::npos) {
        // The separator stays with the folder: "C:\*" must give the root "C:\", not "C:", which on
        // Windows means the drive's current folder.
        folder = p.substr(0, sep + 1);
        namePattern = p.substr(sep + 1);
    } else if (p.size() >= 2 && p[1] == u':') {
        folder = p.substr(0, 2);
        namePattern = p.substr(2);
    } else {
        folder = u".";
        namePattern = p;
    }
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DWORD err = ERROR_PATH_NOT_FOUND;
    auto parsed = parsePath(folder, true, &err);
    if (!parsed) {
        SetLastError(err);
        return INVALID_HANDLE_VALUE;
    }
    auto f = std::make_shared<FindObject>();
    f->folder = toHost(*parsed, true);
    DIR* d = ::opendir(f->folder.c_str());
    if (!d) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? DWORD(ERROR_PATH_NOT_FOUND) : errnoToWin(errno));
        return INVALID_HANDLE_VALUE;
    }
    // A root folder has no "." and ".." entries on Windows.
    bool isRoot = parsed->parts.empty();
    std::u16string foldedPattern = foldCase(namePattern);
    std::vector<std::pair<std::u16string, std::string>> found;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (isRoot && (name == "." || name == "..")) continue;
        std::u16string folded = foldCase(win::utf8ToUtf16(name));
        if (matches(foldedPattern, folded)) found.emplace_back(std::move(folded), std::move(name));
    }
    ::closedir(d);
    // Names that fold alike, such as "A" and "a", are ordered by their own spelling, so the order
    // does not depend on readdir.
    std::sort(found.begin(), found.end());
    for (auto& e : found) f->names.push_back(std::move(e.second));
    // advance reports ERROR_NO_MORE_FILES; a first call with nothing to return gives
    // ERROR_FILE_NOT_FOUND instead.
    if (!advance(*f, data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(0);
    return addHandle(std::move(f));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data)
{
    auto f = lookupAs<FindObject>(find);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    if (!data) return fail(ERROR_INVALID_PARAMETER);
    return advance(*f, data);
}

BOOL FindClose(HANDLE find)
{
    // The type is checked before the handle is taken, so a handle of another kind stays in the
    // table.
    if (!lookupAs<FindObject>(find)) return fail(ERROR_INVALID_HANDLE);
    takeHandle(find);
    return TRUE;
}

}  // extern "C"
