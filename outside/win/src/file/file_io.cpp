// File handles: CreateFileW and the calls that work on an open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <map>
#include <mutex>

#include "internal.h"
#include "win/file.h"

namespace win::detail {

namespace {

// State behind a file handle: CreateFileW fills it in once the open succeeds, and the handle table
// shares it through shared_ptr. ReadFile, WriteFile and FlushFileBuffers reach it through the
// IoObject virtuals, while seeking, sizes and times go through fileOf and work on fd directly. The
// object owns fd, and the read and write flags are checked here before the kernel is asked.
struct FileObject : IoObject {
    int fd = -1;
    std::string path;
    bool canRead = false;
    bool canWrite = false;
    bool isFolder = false;
    bool deleteOnClose = false;

    Kind kind() const override { return Kind::File; }

    ~FileObject() override
    {
        if (fd >= 0) ::close(fd);
        if (deleteOnClose) {
            // The kept attributes are found by device and inode, so they must be forgotten while
            // the name still exists; after the unlink, lstat would find nothing to look up.
            forgetAttributes(path);
            isFolder ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
        }
    }

    DWORD read(void* buf, DWORD size, DWORD& done) override
    {
        // The count is valid on every return: after an error part-way it holds the bytes already
        // read, and ReadFile passes it on.
        done = 0;
        if (!canRead) return ERROR_ACCESS_DENIED;
        auto* p = static_cast<char*>(buf);
        // A file read returns what is there up to size; only a short read at the end stops early.
        while (done < size) {
            ssize_t n = ::read(fd, p + done, size - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errnoToWin(errno);
            }
            // The end of the file is a success with a smaller count, possibly 0, not an error.
            if (n == 0) break;
            done += static_cast<DWORD>(n);
        }
        return 0;
    }

    DWORD write(const void* buf, DWORD size, DWORD& done) override
    {
        done = 0;
        if (!canWrite) return ERROR_ACCESS_DENIED;
        auto* p = static_cast<const char*>(buf);
        // One ::write may take only part of the data. Of 100 bytes the first call may take 60; the
        // next then starts at p + 60 with 40 left.
        while (done < size) {
            ssize_t n = ::write(fd, p + done, size - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errnoToWin(errno);
            }
            done += static_cast<DWORD>(n);
        }
        return 0;
    }

    DWORD flush() override
    {
        // Flushing needs write access, so a handle opened for reading only is refused before
        // fsync.
        if (!canWrite) return ERROR_ACCESS_DENIED;
        return ::fsync(fd) == 0 ? 0 : errnoToWin(errno);
    }
};

// Gives null for a handle that names no FileObject, such as a pipe. Callers report that as
// ERROR_INVALID_HANDLE, so seeking, sizes and times work on files only, while ReadFile and
// WriteFile accept any IoObject.
std::shared_ptr<FileObject> fileOf(HANDLE h) { return lookupAs<FileObject>(h); }

bool truncatesFolder(DWORD disposition) { return disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING; }

// Moves the file pointer; with limit32 a position that does not fit in 32 bits is refused unmoved.
bool seekFile(HANDLE h, LONGLONG distance, DWORD method, LONGLONG& newPos, bool limit32 = false)
{
    // The target position is worked out in full and checked before the one lseek that moves, so a
    // refused request leaves the pointer where it was. newPos is written on success only.
    auto f = fileOf(h);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    off_t base = 0;
    if (method == FILE_CURRENT) {
        base = ::lseek(f->fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat st;
        // The end is taken from fstat rather than from lseek with SEEK_END, which would already
        // move the pointer before the checks below.
        base = ::fstat(f->fd, &st) == 0 ? st.st_size : -1;
    } else if (method != FILE_BEGIN) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (base < 0) return failErrno();
    // Checked before adding, so that a large forward distance cannot overflow the sum. With base
    // 10, a distance of -10 gives position 0 and is accepted, while -11 is refused.
    if ((distance < 0 && -distance > base) || (distance > 0 && distance > LLONG_MAX - base))
        return fail(ERROR_NEGATIVE_SEEK);
    if (limit32 && base + distance > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
    off_t r = ::lseek(f->fd, base + distance, SEEK_SET);
    if (r < 0) return failErrno();
    newPos = r;
    return TRUE;
}

}  // namespace

DWORD notFoundCode(const std::string& hostPath)
{
    // Tells a missing file from a missing folder after ENOENT. For "/a/b.txt" the parent "/a" is
    // tested: if it is not a folder the answer is ERROR_PATH_NOT_FOUND, otherwise
    // ERROR_FILE_NOT_FOUND. A name without a slash lies in the current folder, so only the file
    // can be missing.
    auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
    std::string parent = slash == 0 ? "/" : hostPath.substr(0, slash);
    struct stat st;
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

namespace {
// Attributes Linux files cannot carry (hidden, system, temporary, not indexed), as this process gave them
// when it created the files, by file identity; forgotten when the process deletes the file.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | 0x4u | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Guards the map below; keepAttributes, forgetAttributes and attributesOf hold it for each access.
std::mutex g_keptMutex;
std::map<std::pair<dev_t, ino_t>, DWORD>& keptAttributes()
{
    // Allocated once and never freed, so the map is still usable by a FileObject destroyed while
    // the process exits.
    static auto* kept = new std::map<std::pair<dev_t, ino_t>, DWORD>;
    return *kept;
}
}  // namespace

void keepAttributes(int fd, DWORD attributes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) return;
    std::lock_guard lock(g_keptMutex);
    // With nothing to keep, an old entry is erased. This matters when a file is overwritten
    // without the marks, or when a new file gets the inode number of one that was removed
    // elsewhere.
    if (attributes & kKeptAttributes)
        keptAttributes()[{st.st_dev, st.st_ino}] = attributes & kKeptAttributes;
    else
        keptAttributes().erase({st.st_dev, st.st_ino});
}

void forgetAttributes(const std::string& hostPath)
{
    struct stat st;
    // lstat takes the identity of a link itself, which is also what unlink removes; the marks of
    // the file it points to stay.
    if (::lstat(hostPath.c_str(), &st) != 0) return;
    std::lock_guard lock(g_keptMutex);
    keptAttributes().erase({st.st_dev, st.st_ino});
}

DWORD attributesOf(const struct ::stat& st)
{
    // Folders report only the directory attribute; neither the write bit nor the kept marks are
    // looked at.
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    DWORD kept = 0;
    {
        std::lock_guard lock(g_keptMutex);
        auto it = keptAttributes().find({st.st_dev, st.st_ino});
        if (it != keptAttributes().end()) kept = it->second;
    }
    // Read-only follows the owner's write bit alone. A 0444 file created as hidden gives READONLY
    // | HIDDEN. NORMAL is returned only when no other attribute applies, as Windows defines it.
    if (!(st.st_mode & S_IWUSR)) return FILE_ATTRIBUTE_READONLY | kept;
    return kept ? kept : FILE_ATTRIBUTE_NORMAL;
}

FILETIME toFileTime(const struct ::timespec& t)
{
    // 100 ns ticks from 1601-01-01 to 1970-01-01.
    constexpr int64_t kEpoch = 116444736000000000LL;
    // One second and 500 ns after 1970 gives kEpoch + 10000000 + 5; anything below 100 ns is cut
    // off. Times before 1601 would be negative and become 0, as FILETIME is unsigned.
    int64_t v = kEpoch + static_cast<int64_t>(t.tv_sec) * 10000000LL + t.tv_nsec / 100;
    if (v < 0) v = 0;
    return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(v) >> 32)};
}

}  // namespace win::detail

using namespace win::detail;

extern "C" {

// Every failure returns INVALID_HANDLE_VALUE, not null, with the last error set. Success sets the
// last error too: 0, or ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS met an existing
// file, which is how callers learn whether the file is new.
HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile)
{
    // The dispositions are consecutive numbers from CREATE_NEW to TRUNCATE_EXISTING, so two
    // comparisons cover them all; 0 is refused.
    if (!fileName || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (flagsAndAttributes & FILE_FLAG_OVERLAPPED) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view name(fileName, length16(fileName));
    // Pipe names are taken out before parsePath, since they do not name files. openPipeClient
    // reports failure with a null handle, which is turned into INVALID_HANDLE_VALUE here.
    if (isPipeName(name)) {
        DWORD err = 0;
        HANDLE h = openPipeClient(name, access, err);
        if (!h) {
            SetLastError(err);
            return INVALID_HANDLE_VALUE;
        }
        SetLastError(0);
        return h;
    }

    DWORD parseError = ERROR_PATH_NOT_FOUND;
    auto parsed = parsePath(name, true, &parseError);
    if (!parsed) {
        SetLastError(parseError);
        return INVALID_HANDLE_VALUE;
    }
    std::string host = toHost(*parsed, true);

    // Access that asks for neither reading nor writing data, such as attributes only, leaves all
    // of these false and leads to an O_PATH open below. Append access alone counts as writing but
    // not as full writing.
    const bool wantRead = access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
    const bool fullWrite = access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA);
    const bool wantWrite = fullWrite || (access & FILE_APPEND_DATA);
    if (disposition == TRUNCATE_EXISTING && !wantWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }

    struct stat st;
    // Taken before the open, because afterwards a file just created could not be told from an old
    // one. The result steers the read-only test, the kept attributes and the final last error.
    const bool existed = ::stat(host.c_str(), &st) == 0;
    auto obj = std::make_shared<FileObject>();
    obj->path = host;
    obj->deleteOnClose = flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;

    if (existed && S_ISDIR(st.st_mode)) {
        // A folder opens only for its identity and attributes, and only with backup semantics.
        if (disposition == CREATE_NEW) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        if (!(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || truncatesFolder(disposition) || wantWrite) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // An O_PATH descriptor serves fstat but no data. canRead and canWrite stay false, so
        // ReadFile and WriteFile on a folder handle end in ERROR_ACCESS_DENIED.
        obj->fd = ::open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (obj->fd < 0) {
            failErrno();
            return INVALID_HANDLE_VALUE;
        }
        obj->isFolder = true;
        SetLastError(disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : 0);
        return addHandle(std::move(obj));
    }

    // The read-only mark refuses writing to everybody, as on Windows (also to root).
    const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    // CREATE_ALWAYS is refused here even without write access, since it would empty the marked
    // file.
    if (existed && !(st.st_mode & S_IWUSR) && (wantWrite || truncates)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }

    int flags = O_CLOEXEC | O_NOCTTY;
    // O_PATH ignores O_CREAT and O_TRUNC, so a call that may create or truncate needs a real open
    // mode. OPEN_ALWAYS with access 0 therefore opens with O_RDONLY | O_CREAT, yet canRead stays
    // false and reads are still refused.
    const bool creates = disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING;
    if (wantRead && wantWrite)
        flags |= O_RDWR;
    else if (wantWrite)
        flags |= O_WRONLY;
    else if (wantRead || creates || truncates)
        flags |= O_RDONLY;
    else
        flags |= O_PATH;  // no access asked: identity, size and attributes only
    // With append access only, the kernel puts each write at the current end, wherever the file
    // pointer was set.
    if (wantWrite && !fullWrite) flags |= O_APPEND;
    switch (disposition) {
    // O_EXCL lets the kernel decide in one step, so a file that appeared after the stat above
    // still makes CREATE_NEW fail.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
    }
    // The mode counts only for a file created by this call, and the umask narrows it. A new 0444
    // file can still be written through this descriptor, because the mode is tested at later
    // opens.
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    obj->fd = ::open(host.c_str(), flags, mode);
    if (obj->fd < 0) {
        int e = errno;
        SetLastError(e == ENOENT ? notFoundCode(host) : errnoToWin(e));
        return INVALID_HANDLE_VALUE;
    }
    obj->canRead = wantRead;
    obj->canWrite = wantWrite;
    // Only a new or overwritten file takes the caller's attributes; opening an existing one leaves
    // its marks alone. keepAttributes masks out the FILE_FLAG bits that share this argument.
    if (!existed || disposition == CREATE_ALWAYS) keepAttributes(obj->fd, flagsAndAttributes);
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS : 0);
    return addHandle(std::move(obj));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped)
{
    // Cleared first, so that the count is 0 on each early failure.
    if (read) *read = 0;
    if (overlapped) return fail(ERROR_NOT_SUPPORTED);
    auto io = lookupAs<IoObject>(file);
    if (!io) return fail(ERROR_INVALID_HANDLE);
    if (!buffer && toRead) return fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    DWORD err = io->read(buffer, toRead, done);
    // Stored before the error test, so the caller sees how much arrived even when the read failed
    // later. For a file at its end this is TRUE with a count of 0.
    if (read) *read = done;
    if (err) return fail(err);
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (written) *written = 0;
    if (overlapped) return fail(ERROR_NOT_SUPPORTED);
    auto io = lookupAs<IoObject>(file);
    if (!io) return fail(ERROR_INVALID_HANDLE);
    // A null buffer is accepted only with a length of 0.
    if (!buffer && toWrite) return fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    DWORD err = io->write(buffer, toWrite, done);
    if (written) *written = done;
    if (err) return fail(err);
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    auto io = lookupAs<IoObject>(file);
    if (!io) return fail(ERROR_INVALID_HANDLE);
    if (DWORD err = io->flush()) return fail(err);
    return TRUE;
}

}  // extern "C"

namespace win::detail {
int fileDescriptorOf(HANDLE handle, bool* canRead, bool* canWrite)
{
    // The descriptor stays owned by the FileObject: the caller must not close it and may use it
    // only while the handle's object lives. On -1 the two flags are left untouched.
    auto f = lookupAs<FileObject>(handle);
    if (!f || f->isFolder) return -1;
    if (canRead) *canRead = f->canRead;
    if (canWrite) *canWrite = f->canWrite;
    return f->fd;
}
}  // namespace win::detail

extern "C" {

BOOL CloseHandle(HANDLE handle)
{
    auto obj = takeHandle(handle);
    if (!obj) return fail(ERROR_INVALID_HANDLE);
    // onClose runs when no handle to the object is left, so closing one of two duplicates does not
    // trigger it. The object itself lives until the last shared_ptr goes, so a call still running
    // in another thread keeps its descriptor.
    if (obj->handles == 0) obj->onClose();
    return TRUE;
}

// The Windows pseudo handle for the own process: a fixed value that needs no closing.
// DuplicateHandle accepts only this value for both processes.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

// Within this process only: the new handle names the same object (a file shares its position).
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target, DWORD, BOOL,
                     DWORD options)
{
    if (!target || sourceProcess != GetCurrentProcess() || targetProcess != GetCurrentProcess())
        return fail(ERROR_INVALID_PARAMETER);
    auto obj = lookupHandle(source);
    if (!obj) return fail(ERROR_INVALID_HANDLE);
    *target = addHandle(obj);
    // The source is closed only after the new handle is registered, so the object is never without
    // a handle in between. Closing it first could run onClose on an object still wanted.
    if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(source);
    return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write)
{
    auto f = fileOf(file);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    struct stat st;
    if (::fstat(f->fd, &st) != 0) return failErrno();
    // The last write time is reported as the creation time, since struct stat carries no creation
    // time.
    if (creation) *creation = toFileTime(st.st_mtim);
    if (access) *access = toFileTime(st.st_atim);
    if (write) *write = toFileTime(st.st_mtim);
    return TRUE;
}

// The creation time is not kept (the file's creation is its last change, as GetFileTime reports).
BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* access, const FILETIME* write)
{
    auto f = fileOf(file);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    auto toSpec = [](const FILETIME* t) {
        // A null time stays UTIME_OMIT, which makes futimens leave that time as it is.
        timespec s{0, UTIME_OMIT};
        if (!t) return s;
        constexpr int64_t kEpoch = 116444736000000000LL;
        int64_t v = static_cast<int64_t>((static_cast<uint64_t>(t->dwHighDateTime) << 32) | t->dwLowDateTime) - kEpoch;
        int64_t sec = v / 10000000, rest = v % 10000000;
        // Division rounds toward zero, but tv_nsec must not be negative. One tick before 1970
        // gives sec 0 and rest -1, which becomes sec -1 and rest 9999999, that is 999999900 ns.
        if (rest < 0) rest += 10000000, --sec;
        s.tv_sec = static_cast<time_t>(sec);
        s.tv_nsec = static_cast<long>(rest * 100);
        return s;
    };
    timespec times[2] = {toSpec(access), toSpec(write)};
    if (::futimens(f->fd, times) != 0) return failErrno();
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size)
{
    auto f = fileOf(file);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    if (!size) return fail(ERROR_INVALID_PARAMETER);
    struct stat st;
    if (::fstat(f->fd, &st) != 0) return failErrno();
    // A folder has a size of its own on Linux; it is reported as 0, as in
    // GetFileInformationByHandle.
    size->QuadPart = f->isFolder ? 0 : st.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    LARGE_INTEGER s;
    if (!GetFileSizeEx(file, &s)) return INVALID_FILE_SIZE;
    // A size of 4294967301 bytes gives a high part of 1 and a low part of 5.
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(s.QuadPart) >> 32);
    // INVALID_FILE_SIZE can be a real low part: the caller tells them apart by the last error.
    SetLastError(0);
    return static_cast<DWORD>(s.QuadPart & 0xFFFFFFFF);
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    // Both halves pass through uint32_t so that a negative low half does not spread its sign over
    // the high one. Low -1 with high 0 means 4294967295 forward, while low -1 with high -1 means
    // one byte back. Without a high part the distance is an ordinary signed 32-bit value.
    LONGLONG d = distanceHigh
                     ? static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                             static_cast<uint32_t>(distance))
                     : static_cast<LONGLONG>(distance);
    LONGLONG pos = 0;
    // Without a high part the new position must fit in 32 bits.
    if (!seekFile(file, d, method, pos, !distanceHigh)) return INVALID_SET_FILE_POINTER;
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
    // INVALID_SET_FILE_POINTER can also be the real low half of a position, so success is marked
    // by a last error of 0.
    SetLastError(0);
    return static_cast<DWORD>(pos & 0xFFFFFFFF);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method)
{
    LONGLONG pos = 0;
    if (!seekFile(file, distance.QuadPart, method, pos)) return FALSE;
    if (newPosition) newPosition->QuadPart = pos;
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info)
{
    auto f = fileOf(file);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    if (!info) return fail(ERROR_INVALID_PARAMETER);
    struct stat st;
    if (::fstat(f->fd, &st) != 0) return failErrno();
    info->dwFileAttributes = attributesOf(st);
    info->ftCreationTime = toFileTime(st.st_mtim);
    info->ftLastAccessTime = toFileTime(st.st_atim);
    info->ftLastWriteTime = toFileTime(st.st_mtim);
    uint64_t dev = st.st_dev;
    // Folds the 64-bit device number into 32 bits so that the upper half still counts: 0x100000002
    // gives 2 ^ 1 = 3.
    info->dwVolumeSerialNumber = static_cast<DWORD>(dev ^ (dev >> 32));
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    info->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    info->nFileSizeLow = static_cast<DWORD>(size);
    info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    uint64_t ino = st.st_ino;
    // The inode number split in two. Together with the volume number it lets callers see whether
    // two handles name the same file.
    info->nFileIndexHigh = static_cast<DWORD>(ino >> 32);
    info->nFileIndexLow = static_cast<DWORD>(ino);
    return TRUE;
}

}  // extern "C"
