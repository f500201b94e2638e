// Writing zip archives over minizip's writer, into a handle, a file or memory.
#include <zip.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OrvaZip.h"
#include "ZipHandle.h"
#include "ZipNames.h"
#include "win/file.h"
#include "win/text.h"

namespace {

// ---- the output ---------------------------------------------------------------------------------------
//
// A handle that can seek (a disk file) is written from where it stood; memory in place. An output that
// cannot seek (a pipe) keeps the bytes of the item being written until the item is complete, since the
// writer goes back to its local header once, and sends them on then.

struct Output {
    enum Kind { kHandle, kMemory } kind = kHandle;
    HANDLE handle = INVALID_HANDLE_VALUE;  // owned: a duplicate or a file made here
    bool seekable = false;
    int64_t start = 0;  // of the archive in the file
    unsigned char* memory = nullptr;
    uint64_t capacity = 0;
    HANDLE mapping = nullptr;  // a page-file block of our own
    uint64_t pos = 0;   // in the archive
    uint64_t end = 0;   // bytes of the archive so far
    // held[0] is the archive byte at heldFrom, so a position p lives at index p - heldFrom. With
    // heldFrom 1000, a write at pos 1014 starts at index 14.
    std::vector<unsigned char> held;  // output that cannot seek: the bytes from heldFrom on
    uint64_t heldFrom = 0;
    ZRESULT error = ZR_OK;  // why the last write or seek failed

    // Unmaps memory if a mapping of our own lies behind it. A buffer handed in by the caller has a
    // null mapping and is left alone.
    ~Output()
    {
        if (memory && mapping) UnmapViewOfFile(memory);
        if (mapping) CloseHandle(mapping);
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }

    bool writeHandle(const void* data, uint64_t size)
    {
        auto* p = static_cast<const unsigned char*>(data);
        while (size > 0) {
            // WriteFile counts in a DWORD while size has 64 bits, so the data goes out in pieces
            // of at most 1 GiB: 2.5 GiB takes three calls. A short write counts as a failure.
            DWORD chunk = static_cast<DWORD>(std::min<uint64_t>(size, 1u << 30)), done = 0;
            if (!WriteFile(handle, p, chunk, &done, nullptr) || done != chunk) return false;
            p += chunk;
            size -= chunk;
        }
        return true;
    }

    // Sends on what a complete item left held back.
    bool release()
    {
        if (kind != kHandle || seekable || held.empty()) return true;
        bool ok = writeHandle(held.data(), held.size());
        // Moves on even when the write failed, so the same bytes are not sent a second time. From
        // here a seek to before heldFrom is refused.
        heldFrom += held.size();
        held.clear();
        if (!ok) error = ZR_WRITE;
        return ok;
    }

    uLong write(const void* data, uLong size)
    {
        if (kind == kMemory) {
            // A block that does not fit is refused whole. With capacity 100 and pos 90, 20 bytes
            // give ZR_MEMSIZE and pos stays at 90.
            if (pos + size > capacity) {
                error = ZR_MEMSIZE;
                return 0;
            }
            std::memcpy(memory + pos, data, size);
        } else if (seekable) {
            if (!writeHandle(data, size)) {
                error = ZR_WRITE;
                return 0;
            }
        } else {
            size_t at = static_cast<size_t>(pos - heldFrom);
            // Grows for bytes past the end. A write that goes back into the middle overwrites in
            // place and keeps what follows.
            if (held.size() < at + size) held.resize(at + size);
            std::memcpy(held.data() + at, data, size);
        }
        pos += size;
        // After a seek back, pos is below end and the patched bytes must not shorten the archive,
        // hence the maximum.
        end = std::max(end, pos);
        return size;
    }

    bool seek(uint64_t target)
    {
        // Going past the end would leave a gap of undefined bytes. This refusal leaves error
        // untouched, so writeError falls back on minizip's own code.
        if (target > end) return false;
        if (kind == kHandle && seekable) {
            LARGE_INTEGER to{};
            // Positions count from the archive's first byte, not the file's. If the handle stood
            // at 500, target 14 goes to 514 in the file.
            to.QuadPart = static_cast<LONGLONG>(start + static_cast<int64_t>(target));
            if (!SetFilePointerEx(handle, to, nullptr, FILE_BEGIN)) {
                error = ZR_SEEK;
                return false;
            }
        } else if (kind == kHandle && target < heldFrom) {
            error = ZR_SEEK;  // that part has been sent on already
            return false;
        }
        pos = target;
        return true;
    }
};

// The callbacks connect minizip to an Output. The opaque pointer, set in CreateZipZ, is returned
// as the stream, so the later calls get the same Output; the file name is ignored.
voidpf ZCALLBACK outOpen(voidpf opaque, const void*, int) { return opaque; }
// The archive is made with APPEND_STATUS_CREATE, which has minizip write a new one without reading
// an old one back.
uLong ZCALLBACK outRead(voidpf, voidpf, void*, uLong) { return 0; }
uLong ZCALLBACK outWrite(voidpf, voidpf stream, const void* buf, uLong size) { return static_cast<Output*>(stream)->write(buf, size); }
ZPOS64_T ZCALLBACK outTell(voidpf, voidpf stream) { return static_cast<Output*>(stream)->pos; }
long ZCALLBACK outSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* o = static_cast<Output*>(stream);
    uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? o->pos : o->end;
    return o->seek(base + offset) ? 0 : -1;
}
// Nothing to close here: ZipWriter owns the Output and needs it after zipClose, for release() and
// for the error it holds.
int ZCALLBACK outClose(voidpf, voidpf) { return 0; }
// Output does not reset error, so one failed write or seek keeps being reported for the rest of
// the archive's life.
int ZCALLBACK outError(voidpf, voidpf stream) { return static_cast<Output*>(stream)->error != ZR_OK; }

// ---- the archive --------------------------------------------------------------------------------------

struct ZipWriter {
    // Held by pointer because minizip keeps the Output's address. It is destroyed after the
    // destructor's body has run, so zipClose there can still write through it.
    std::unique_ptr<Output> out;
    zipFile zf = nullptr;
    // Set once an item went wrong after minizip had begun on it. ZipAdd then takes no more items,
    // and CloseZipZ does not report success.
    bool failed = false;
    bool closed = false;

    ~ZipWriter()
    {
        if (zf) zipClose(zf, nullptr);
    }

    // Output's own reason comes first, being more exact than minizip's code. It also covers a
    // failed release(), where e is still ZIP_OK but error is ZR_WRITE.
    ZRESULT writeError(int e) const
    {
        if (out->error != ZR_OK) return out->error;
        return e == ZIP_ERRNO ? ZR_WRITE : ZR_FLATE;
    }
};

ZipWriter* writerOf(HZIP zip, ZRESULT& result)
{
    auto* h = reinterpret_cast<ZipHandle*>(zip);
    if (!h) return result = ZR_ARGS, nullptr;
    if (h->kind != ZipHandle::kWriting) return result = ZR_ZMODE, nullptr;
    result = ZR_OK;
    return static_cast<ZipWriter*>(h->archive);
}

// MS-DOS date (high word) and time of a time given in UTC, in local time.
uLong dosTime(const FILETIME& utc)
{
    // For 2024-03-05 14:30:10 local time the date word is 0x5865 and the time word 0x73C5, giving
    // 0x586573C5. DOS dates begin in 1980, so an earlier time fails to convert and takes the
    // fallback.
    FILETIME local{};
    WORD date = 0, time = 0;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return (0u << 25) | (1u << 21) | (1u << 16);  // 1980-01-01
    return (static_cast<uLong>(date) << 16) | time;
}

// Where an item's bytes come from.
struct ItemSource {
    HANDLE handle = INVALID_HANDLE_VALUE;
    // True for a file that ZipAdd opened itself; a handle passed in by the caller stays open.
    bool ownsHandle = false;
    const unsigned char* memory = nullptr;
    uint64_t length = 0;
    ~ItemSource()
    {
        if (ownsHandle) CloseHandle(handle);
    }
    // The next block; 0 at the end, -1 on a read error.
    int64_t read(unsigned char* buffer, uint64_t size, uint64_t& done)
    {
        // For memory, done is the read position as well as the count. For a handle the system
        // keeps the position and done merely counts.
        if (memory) {
            uint64_t n = std::min(size, length - done);
            std::memcpy(buffer, memory + done, n);
            done += n;
            return static_cast<int64_t>(n);
        }
        DWORD n = 0;
        if (!ReadFile(handle, buffer, static_cast<DWORD>(size), &n, nullptr))
            return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;  // the other end of a pipe is done
        done += n;
        return n;
    }
};

}  // namespace

// Returns null on any failure; the unique_ptr then frees whatever had been set up, including a
// duplicated handle or a mapping.
HZIP CreateZipZ(void* target, unsigned int length, uint32_t flags)
{
    auto writer = std::make_unique<ZipWriter>();
    writer->out = std::make_unique<Output>();
    Output& out = *writer->out;
    if (flags == ZIP_HANDLE) {
        HANDLE dup = nullptr;
        // The duplicate lets the caller close its own handle early. Both share one file pointer,
        // so writing the archive moves the caller's position too.
        if (!DuplicateHandle(GetCurrentProcess(), static_cast<HANDLE>(target), GetCurrentProcess(), &dup, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            return nullptr;
        out.handle = dup;
        LARGE_INTEGER zero{}, at{};
        // A move by zero bytes changes nothing but tells whether the handle can seek, and yields
        // the position at which the archive starts.
        out.seekable = SetFilePointerEx(dup, zero, &at, FILE_CURRENT);
        out.start = out.seekable ? at.QuadPart : 0;
    } else if (flags == ZIP_FILENAME) {
        if (!target) return nullptr;
        out.handle = CreateFileW(static_cast<const char16_t*>(target), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out.handle == INVALID_HANDLE_VALUE) return nullptr;
        out.seekable = true;
    } else if (flags == ZIP_MEMORY) {
        if (length == 0) return nullptr;
        out.kind = Output::kMemory;
        out.capacity = length;
        if (target) {
            out.memory = static_cast<unsigned char*>(target);
        } else {
            out.mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, length, nullptr);
            if (!out.mapping) return nullptr;
            out.memory = static_cast<unsigned char*>(MapViewOfFile(out.mapping, FILE_MAP_ALL_ACCESS, 0, 0, length));
            if (!out.memory) return nullptr;
        }
    } else {
        return nullptr;
    }
    // minizip copies this table, so it may be a local; the Output it points to must outlive the
    // zipFile.
    zlib_filefunc64_def io{outOpen, outRead, outWrite, outTell, outSeek, outClose, outError, &out};
    writer->zf = zipOpen2_64("zip", APPEND_STATUS_CREATE, nullptr, &io);
    if (!writer->zf) return nullptr;
    return reinterpret_cast<HZIP>(new ZipHandle{ZipHandle::kWriting, writer.release()});
}

ZRESULT ZipAdd(HZIP zip, const char16_t* name, void* source, unsigned int length, uint32_t flags)
{
    ZRESULT r;
    ZipWriter* z = writerOf(zip, r);
    if (!z) return r;
    if (!name) return ZR_ARGS;
    std::u16string folded(name);
    for (char16_t& c : folded) c = zipnames::fold(c);
    // The length -1 makes the count include the final null: "a.txt" gives 6, and the resize below
    // cuts it back to 5.
    int bytes = WideCharToMultiByte(CP_ACP, 0, folded.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return ZR_ARGS;
    std::string stored(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, folded.c_str(), -1, stored.data(), bytes, nullptr, nullptr) != bytes) return ZR_ARGS;
    stored.resize(static_cast<size_t>(bytes - 1));
    if (z->failed) return ZR_FAILED;
    if (z->closed) return ZR_ENDED;
    for (char& c : stored)
        if (c == '\\') c = '/';
    // The trailing slash is what marks an entry as a folder. An empty folder name turns into "/"
    // here and is refused by the next check.
    if (flags == ZIP_FOLDER && (stored.empty() || stored.back() != '/')) stored.push_back('/');
    if (stored.empty() || stored.size() > 259 || stored == "/") return ZR_ARGS;

    // Declared before the source is opened, so each return below closes a file opened here. Errors
    // up to the opening of the item do not set failed, and the caller can go on adding.
    ItemSource in;
    zip_fileinfo info{};
    // A regular file, rw-r--r--, with the DOS archive bit. Folders and read-only files replace
    // both values below.
    uint32_t mode = 0100644, dosAttributes = 0x20;
    if (flags == ZIP_HANDLE) {
        in.handle = static_cast<HANDLE>(source);
    } else if (flags == ZIP_FILENAME) {
        if (!source) return ZR_ARGS;
        in.handle = CreateFileW(static_cast<const char16_t*>(source), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (in.handle == INVALID_HANDLE_VALUE) return ZR_NOFILE;
        in.ownsHandle = true;
    } else if (flags == ZIP_MEMORY) {
        if (!source || length == 0) return ZR_ARGS;
        in.memory = static_cast<const unsigned char*>(source);
        in.length = length;
    } else if (flags == ZIP_FOLDER) {
        mode = 040755;
        dosAttributes = 0x10;
    } else {
        return ZR_ARGS;
    }
    BY_HANDLE_FILE_INFORMATION file{};
    // Memory and folders have no handle, and a handle that gives no file information is treated
    // alike: the item gets the current time.
    if (in.handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(in.handle, &file)) {
        if (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) mode = 0100444, dosAttributes = 0x21;
        info.dosDate = dosTime(file.ftLastWriteTime);
    } else {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        info.dosDate = dosTime(now);
    }
    // Unix mode in the high half, DOS attributes in the low: 0100644 is 0x81A4, so a plain file
    // gets 0x81A40020.
    info.external_fa = (static_cast<uLong>(mode) << 16) | dosAttributes;
    const bool store = flags == ZIP_FOLDER || zipnames::isPacked(stored);
    // Made by Unix (3), so readers take the high half of the attributes as the file's mode.
    int e = zipOpenNewFileInZip4_64(z->zf, stored.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, store ? 0 : Z_DEFLATED,
                                    store ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    nullptr, 0, (3 << 8) | 20, 0, 0);
    if (e != ZIP_OK) {
        z->failed = true;
        return z->writeError(e);
    }
    if (flags != ZIP_FOLDER) {
        std::vector<unsigned char> buffer(65536);
        uint64_t done = 0;
        for (;;) {
            int64_t n = in.read(buffer.data(), buffer.size(), done);
            if (n < 0) {
                // Ends the item begun in minizip, so that CloseZipZ can still finish the archive.
                // Its result is dropped in favour of the read error.
                zipCloseFileInZip(z->zf);
                z->failed = true;
                return ZR_READ;
            }
            if (n == 0) break;
            if ((e = zipWriteInFileInZip(z->zf, buffer.data(), static_cast<unsigned>(n))) != ZIP_OK) {
                z->failed = true;
                return z->writeError(e);
            }
        }
    }
    // Closing the item goes back to fill in the checksum and sizes in its local header, so
    // release() must come after it; sent on earlier, the header would be out of reach and the seek
    // would fail with ZR_SEEK.
    if ((e = zipCloseFileInZip(z->zf)) != ZIP_OK || !z->out->release()) {
        z->failed = true;
        return z->writeError(e);
    }
    return ZR_OK;
}

// Frees the writer and the handle whatever the result, so zip must not be used again, not even
// after an error.
ZRESULT CloseZipZ(HZIP zip)
{
    ZRESULT r;
    ZipWriter* z = writerOf(zip, r);
    if (!z) return r;
    z->closed = true;
    int e = zipClose(z->zf, nullptr);
    // Keeps ~ZipWriter from closing the same zipFile a second time.
    z->zf = nullptr;
    // zipClose writes the central directory, which an output that cannot seek still holds back, so
    // a last release() is needed to send it.
    ZRESULT result = e == ZIP_OK && z->out->release() ? ZR_OK : z->writeError(e);
    if (z->failed && result == ZR_OK) result = ZR_FAILED;
    delete z;
    delete reinterpret_cast<ZipHandle*>(zip);
    return result;
}
