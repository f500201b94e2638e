// Operations on files and folders by name, the current folder, full path names, and stdio streams.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "internal.h"
#include "win/file.h"
#include "win/path.h"
#include "win/text.h"

namespace win::detail {
namespace {

// Turns a caller's Windows name into a host path. When it returns nullopt the last error is
// already set, so callers just return their own failure value.
std::optional<std::string> hostOf(LPCWSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    DWORD err = ERROR_PATH_NOT_FOUND;
    auto p = parsePath(std::u16string_view(name, length16(name)), true, &err);
    if (!p) {
        SetLastError(err);
        return std::nullopt;
    }
    return toHost(*p, true);
}

// Reads errno, so it must follow the failed call directly, with nothing in between that could
// change it. ENOENT is split by notFoundCode into a missing file or a missing folder.
BOOL failPath(const std::string& host)
{
    int e = errno;
    return fail(e == ENOENT ? notFoundCode(host) : errnoToWin(e));
}

// Inode numbers are unique only within one device, so both values must agree.
bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a" gives "/" and "/x/a" gives "/x", so the result can always be
    // followed by "/" and a name.
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Copies the contents into a new file beside the target and renames it into place, so that a copy that
// fails half-way never leaves a half-written target. Mode and modification time follow the source.
BOOL copyContents(const std::string& src, const std::string& dst, bool replace)
{
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failPath(src);
    struct stat st;
    // Taken from the open descriptor, so the mode and times belong to the very file being read,
    // even if the name is replaced meanwhile.
    if (::fstat(in, &st) != 0) {
        ::close(in);
        return failErrno();
    }
    std::string tmp;
    int out = -1;
    std::random_device rd;
    // O_EXCL makes sure the temporary file is new, and only a name collision leads to another try,
    // at most 100. The file lies in the target's folder because rename cannot cross file systems.
    // Mode 0600 keeps others out until the contents are complete.
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".~copy%08x", static_cast<unsigned>(rd()));
        tmp = folderOf(dst) + "/" + suffix;
        out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) {
        // close may change errno, which failPath reads, so it is saved and put back.
        int e = errno;
        ::close(in);
        errno = e;
        return failPath(dst);
    }
    char buf[65536];
    bool ok = true;
    int err = 0;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { ok = false; err = errno; break; }
        if (n == 0) break;
        // Repeats until the whole block is out, since a write may take only part of it. The break
        // on error leaves only this inner loop; the test of ok after it ends the outer one.
        for (ssize_t off = 0; off < n;) {
            ssize_t w = ::write(out, buf + off, static_cast<size_t>(n - off));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) { ok = false; err = errno; break; }
            off += w;
        }
        if (!ok) break;
    }
    ::close(in);
    if (ok) {
        // Set after the last write, because each write would move the modification time to now
        // again.
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        ::fchmod(out, st.st_mode & 07777);
    }
    // Some file systems report a failed write only at close, so its result counts as well. An
    // earlier error is kept, as it is the real cause.
    if (::close(out) != 0 && ok) { ok = false; err = errno; }
    if (ok) {
        // rename swaps the finished file in as one step. Without replace, RENAME_NOREPLACE fails
        // with EEXIST if the target appeared after the caller's own test, instead of overwriting
        // it.
        int r = replace ? ::rename(tmp.c_str(), dst.c_str())
                        : ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
        if (r != 0) { ok = false; err = errno; }
    }
    // One way out for all failures after the temporary file was created, so none of them leaves it
    // behind.
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(err == EEXIST ? DWORD(ERROR_FILE_EXISTS) : errnoToWin(err));
    }
    return TRUE;
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

DWORD GetFileAttributesW(LPCWSTR fileName)
{
    auto host = hostOf(fileName);
    if (!host) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    // stat follows links, so a link reports the attributes of its target, and a link that leads
    // nowhere counts as not found.
    if (::stat(host->c_str(), &st) != 0) {
        failPath(*host);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOf(st);
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes)
{
    auto host = hostOf(fileName);
    if (!host) return FALSE;
    struct stat st;
    if (::stat(host->c_str(), &st) != 0) return failPath(*host);
    // The read-only mark is not applied to folders: on Linux, removing the write bits would block
    // creating and deleting files inside.
    if (S_ISDIR(st.st_mode)) return TRUE;
    mode_t mode = st.st_mode & 07777;
    // Setting the mark removes all write bits, while clearing it gives back only the owner's. A
    // 0664 file becomes 0444 and then 0644.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    // chmod is skipped when nothing changes, so a user who does not own the file gets no error for
    // asking for what it already has.
    if (mode != (st.st_mode & 07777) && ::chmod(host->c_str(), mode) != 0) return failErrno();
    return TRUE;
}

BOOL PathFileExistsW(LPCWSTR path)
{
    auto host = hostOf(path);
    struct stat st;
    return host && ::stat(host->c_str(), &st) == 0;
}

BOOL DeleteFileW(LPCWSTR fileName)
{
    auto host = hostOf(fileName);
    if (!host) return FALSE;
    struct stat st;
    // lstat looks at the name itself, so a link is deleted and not its target. The read-only test
    // covers regular files only, because the mode bits of a link mean nothing.
    if (::lstat(host->c_str(), &st) != 0) return failPath(*host);
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))) return fail(ERROR_ACCESS_DENIED);
    // Must come before unlink, as the identity is looked up through the name.
    forgetAttributes(*host);
    if (::unlink(host->c_str()) != 0) return failErrno();
    return TRUE;
}

BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists)
{
    auto src = hostOf(existingFile);
    if (!src) return FALSE;
    auto dst = hostOf(newFile);
    if (!dst) return FALSE;
    struct stat s, d;
    if (::stat(src->c_str(), &s) != 0) return failPath(*src);
    if (S_ISDIR(s.st_mode)) return fail(ERROR_ACCESS_DENIED);
    if (::stat(dst->c_str(), &d) == 0) {
        // Tested before the same-file case, so copying a file onto itself with failIfExists gives
        // ERROR_FILE_EXISTS.
        if (failIfExists) return fail(ERROR_FILE_EXISTS);
        // Copying a file onto itself would truncate it: Windows refuses it as a sharing violation.
        if (sameInode(s, d)) return fail(ERROR_SHARING_VIOLATION);
        // The read-only mark must be tested here: the rename in copyContents needs only write
        // access to the folder and would replace a marked file.
        if (S_ISDIR(d.st_mode) || !(d.st_mode & S_IWUSR)) return fail(ERROR_ACCESS_DENIED);
    }
    return copyContents(*src, *dst, !failIfExists);
}

BOOL MoveFileExW(LPCWSTR existingFile, LPCWSTR newFile, DWORD flags)
{
    auto src = hostOf(existingFile);
    if (!src) return FALSE;
    auto dst = hostOf(newFile);
    if (!dst) return FALSE;
    struct stat s, d;
    // lstat, because rename moves a link itself and not the file it leads to.
    if (::lstat(src->c_str(), &s) != 0) return failPath(*src);
    bool replace = flags & MOVEFILE_REPLACE_EXISTING;
    if (::stat(dst->c_str(), &d) == 0) {
        if (sameInode(s, d)) {
            // The same file under another spelling: a rename that changes only the letter case.
            *dst = hostPathForCreate(std::u16string_view(newFile, length16(newFile)));
            // The target name may already exist as this same file, which RENAME_NOREPLACE would
            // refuse. A plain rename of a file to its own name does nothing and succeeds.
            replace = true;
        } else if (!replace) {
            return fail(ERROR_ALREADY_EXISTS);
        } else if (S_ISDIR(d.st_mode) || S_ISDIR(s.st_mode) || !(d.st_mode & S_IWUSR)) {
            return fail(ERROR_ACCESS_DENIED);
        }
    }
    // As in copyContents, the kernel refuses an existing target in the same step, which covers one
    // that appeared after the stat above.
    int r = replace ? ::rename(src->c_str(), dst->c_str())
                    : ::renameat2(AT_FDCWD, src->c_str(), AT_FDCWD, dst->c_str(), RENAME_NOREPLACE);
    if (r == 0) return TRUE;
    if (errno == EEXIST) return fail(ERROR_ALREADY_EXISTS);
    // rename cannot cross file systems. A file is then copied and its source removed only once the
    // copy is complete and in place, so a failed copy loses nothing. Folders are not copied.
    if (errno == EXDEV) {
        if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(s.st_mode)) return fail(ERROR_NOT_SAME_DEVICE);
        if (!copyContents(*src, *dst, replace)) return FALSE;
        if (::unlink(src->c_str()) != 0) return failErrno();
        return TRUE;
    }
    // The source was found above, so ENOENT is taken to concern the target, usually its missing
    // folder.
    return failPath(*dst);
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security)
{
    auto host = hostOf(path);
    if (!host) return FALSE;
    if (::mkdir(host->c_str(), 0777) == 0) return TRUE;
    if (errno == EEXIST) return fail(ERROR_ALREADY_EXISTS);
    // mkdir creates only the last part of the path, so ENOENT means that a folder above it is
    // missing.
    if (errno == ENOENT) return fail(ERROR_PATH_NOT_FOUND);
    return failErrno();
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    auto host = hostOf(path);
    if (!host) return FALSE;
    // A link to a folder is removed itself, never what it leads to.
    struct stat st;
    if (::lstat(host->c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        struct stat target;
        // A link to something other than a folder is refused. For a link that leads nowhere stat
        // fails, and the link is removed.
        if (::stat(host->c_str(), &target) == 0 && !S_ISDIR(target.st_mode)) return fail(ERROR_DIRECTORY);
        return ::unlink(host->c_str()) == 0 ? TRUE : failErrno();
    }
    if (::rmdir(host->c_str()) == 0) return TRUE;
    // POSIX allows either code for a folder that still has entries.
    if (errno == ENOTEMPTY || errno == EEXIST) return fail(ERROR_DIR_NOT_EMPTY);
    if (errno == ENOTDIR) return fail(ERROR_DIRECTORY);
    return failPath(*host);
}

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD size, LPWSTR buffer, LPWSTR* filePart)
{
    if (filePart) *filePart = nullptr;
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD err = ERROR_PATH_NOT_FOUND;
    auto p = parsePath(std::u16string_view(fileName, length16(fileName)), false, &err);
    if (!p) {
        SetLastError(err);
        return 0;
    }
    std::u16string full = toWindows(*p);
    // A closing separator in the input is kept, but a path that is only a root gets none added.
    bool trailing = p->trailingSeparator && !p->parts.empty();
    if (trailing) full.push_back(p->root == ParsedPath::Root::Posix ? u'/' : u'\\');
    DWORD r = copyOut(full, buffer, size);
    // r < size means the text fitted into the buffer; otherwise filePart stays null. For
    // "C:\dir\a.txt" the length is 12 and the last part has 5 characters, so filePart points to
    // buffer + 7. A path with a closing separator names no file part.
    if (r < size && filePart && !trailing && !p->parts.empty())
        *filePart = buffer + (full.size() - p->parts.back().size());
    return r;
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer)
{
    std::string buf(PATH_MAX, '\0');
    // Only ERANGE, a buffer too small, leads to another try with double the size; the growth ends
    // once the buffer is past 1 MiB.
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() > (1u << 20)) {
            failErrno();
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
    // Cuts the buffer at the terminator getcwd wrote, so the zeros behind it do not become part of
    // the path.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return copyOut(win::windowsPath(buf), buffer, size);
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    auto host = hostOf(path);
    if (!host) return FALSE;
    // The current folder belongs to the whole process, so this changes relative paths for all
    // threads.
    if (::chdir(host->c_str()) == 0) return TRUE;
    if (errno == ENOTDIR) return fail(ERROR_DIRECTORY);
    return failPath(*host);
}

}  // extern "C"

namespace win {

bool sameFile(std::u16string_view a, std::u16string_view b)
{
    std::string ha = hostPath(a), hb = hostPath(b);
    // A name without a host path equals nothing, not even itself. Both files must exist, and links
    // are followed.
    if (ha.empty() || hb.empty()) return false;
    struct stat sa, sb;
    return ::stat(ha.c_str(), &sa) == 0 && ::stat(hb.c_str(), &sb) == 0 && sameInode(sa, sb);
}

FILE* openFile(std::u16string_view path, std::u16string_view mode)
{
    // Translates a Windows mode string for fopen. "rt, ccs=UTF-8" splits at the comma into the
    // mode "rt" and the encoding, and opens with "re". Failures return null with errno set, not
    // the Windows last error.
    std::string m = utf16ToUtf8(mode);
    std::string flags, ccs;
    size_t comma = m.find(',');
    if (comma != std::string::npos) {
        std::string rest = m.substr(comma + 1);
        m.resize(comma);
        std::string compact;
        for (char c : rest)
            if (c != ' ') compact.push_back(c);
        if (compact.rfind("ccs=", 0) != 0) {
            errno = EINVAL;
            return nullptr;
        }
        ccs = compact.substr(4);
        if (!equalCaselessUtf8(ccs, "UTF-8")) {
            errno = EINVAL;  // only UTF-8 encoded text streams are offered
            return nullptr;
        }
    }
    char base = 0;
    bool plus = false;
    for (char c : m) {
        if (c == ' ') continue;
        // Only the first of r, w and a becomes the base; a second one matches no later branch and
        // ends in EINVAL, as "rw" does. The other letters accepted below are dropped, except '+'
        // and 'x'.
        if ((c == 'r' || c == 'w' || c == 'a') && !base) base = c;
        else if (c == '+') plus = true;
        else if (c == 'b' || c == 't' || c == 'c' || c == 'n' || c == 'S' || c == 'R' || c == 'T' || c == 'D' || c == 'N') continue;
        else if (c == 'x') flags.push_back('x');
        else {
            errno = EINVAL;
            return nullptr;
        }
    }
    if (!base) {
        errno = EINVAL;
        return nullptr;
    }
    std::string host = hostPath(path);
    if (host.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    // Rebuilt in a fixed order, whatever order the caller used: "wx+" becomes "w+xe". The final e
    // makes glibc open the file with O_CLOEXEC.
    std::string fm(1, base);
    if (plus) fm.push_back('+');
    fm += flags;
    fm.push_back('e');
    FILE* f = std::fopen(host.c_str(), fm.c_str());
    if (!f || ccs.empty()) return f;
    static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
    // A mark at the start is skipped so that the reader never sees it as text. If the first three
    // bytes are something else, or the file is shorter, rewind gives them back and clears the
    // end-of-file state.
    if (base == 'r' || (base == 'a' && plus)) {
        unsigned char head[3];
        std::rewind(f);
        size_t n = std::fread(head, 1, 3, f);
        if (n != 3 || head[0] != bom[0] || head[1] != bom[1] || head[2] != bom[2]) std::rewind(f);
    }
    if (base != 'r') {
        // The position must be at the end before ftell can tell whether the file is empty; only
        // then is a mark written, so appending never puts one in the middle. In a+ mode the seek
        // is also what C requires between reading and writing.
        std::fseek(f, 0, SEEK_END);
        if (std::ftell(f) == 0) std::fwrite(bom, 1, 3, f);
    }
    return f;
}

bool writeText(FILE* file, std::string_view text)
{
    if (!file) return false;
    size_t start = 0;
    // Writes the text in runs between newlines, each '\n' going out as "\r\n". After a final
    // newline start equals the size; the loop then runs once more, finds no newline, writes
    // nothing and stops. Empty text takes the same way.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (end > start && std::fwrite(text.data() + start, 1, end - start, file) != end - start) return false;
        if (nl == std::string_view::npos) break;
        if (std::fwrite("\r\n", 1, 2, file) != 2) return false;
        start = nl + 1;
    }
    // Also false when the stream had an error from before this call, since ferror stays set until
    // cleared.
    return !std::ferror(file);
}

// The converted string is a temporary that lives until the call returns, so the view into it stays
// valid.
bool writeText(FILE* file, std::u16string_view text) { return writeText(file, std::string_view(utf16ToUtf8(text))); }

}  // namespace win
