// Reading zip archives over minizip's directory reader.
#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvaZip.h"
#include "ZipHandle.h"
#include "ZipNames.h"
#include "win/file.h"
#include "win/text.h"

namespace {

// ---- the source: a run-time stream (from a start position) or a block of memory ------------------------

struct Source {
    // When set, the stream is read and memory and pos are unused.
    FILE* file = nullptr;
    // True for a file opened by name; a stream handed in by the caller stays open when the archive
    // is closed.
    bool ownsFile = false;
    // Where the archive begins in the stream. Tell and seek work relative to it, so minizip sees
    // an archive that starts at 0 even when other data comes before.
    int64_t start = 0;
    std::vector<unsigned char> memory;
    int64_t pos = 0;
    bool failed = false;

    ~Source()
    {
        if (file && ownsFile) std::fclose(file);
    }
};

// The opaque pointer is the Source itself and becomes the stream argument of the other callbacks;
// the file name is ignored.
voidpf ZCALLBACK sourceOpen(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK sourceRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<Source*>(stream);
    if (s->file) {
        size_t n = std::fread(buf, 1, size, s->file);
        // A short read at the end of the stream is normal; only one with the error flag set counts
        // as a failure.
        if (n < size && std::ferror(s->file)) s->failed = true;
        return static_cast<uLong>(n);
    }
    int64_t left = static_cast<int64_t>(s->memory.size()) - s->pos;
    uLong n = left <= 0 ? 0 : static_cast<uLong>(std::min<int64_t>(left, static_cast<int64_t>(size)));
    if (n) std::memcpy(buf, s->memory.data() + s->pos, n);
    s->pos += n;
    return n;
}

uLong ZCALLBACK sourceWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK sourceTell(voidpf, voidpf stream)
{
    auto* s = static_cast<Source*>(stream);
    if (!s->file) return static_cast<ZPOS64_T>(s->pos);
    int64_t at = ftello(s->file);
    // Covers a failed ftello as well, since -1 lies below any start.
    return at < s->start ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at - s->start);
}

long ZCALLBACK sourceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<Source*>(stream);
    // The offset arrives unsigned; as a signed number, a wrapped negative one moves backwards from
    // the current position or the end.
    const auto off = static_cast<int64_t>(offset);
    if (s->file) {
        int64_t target;
        if (origin == ZLIB_FILEFUNC_SEEK_SET) {
            target = s->start + off;
        } else if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
            target = ftello(s->file) + off;
        } else {
            if (fseeko(s->file, 0, SEEK_END) != 0) return -1;
            target = ftello(s->file) + off;
        }
        if (target < s->start || fseeko(s->file, target, SEEK_SET) != 0) return -1;
        return 0;
    }
    int64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos
                                                                                        : static_cast<int64_t>(s->memory.size());
    int64_t target = base + off;
    // Standing exactly at the end is allowed, and a read there returns 0.
    if (target < 0 || target > static_cast<int64_t>(s->memory.size())) return -1;
    s->pos = target;
    return 0;
}

// Nothing is closed here, because the Source belongs to the ZipReader and closes its own file when
// destroyed.
int ZCALLBACK sourceClose(voidpf, voidpf) { return 0; }
int ZCALLBACK sourceError(voidpf, voidpf stream) { return static_cast<Source*>(stream)->failed ? 1 : 0; }

// ---- ZipCrypto: the check byte at the end of an item's encryption header -------------------------------

struct Keys {
    uint32_t k[3] = {0x12345678u, 0x23456789u, 0x34567890u};
    const z_crc_t* crc = get_crc_table();
    uint32_t crcStep(uint32_t v, unsigned char c) const { return crc[(v ^ c) & 0xFF] ^ (v >> 8); }
    void update(unsigned char c)
    {
        // Each key is computed from the new value of the one before, so these three lines can't
        // change places.
        k[0] = crcStep(k[0], c);
        k[1] = (k[1] + (k[0] & 0xFF)) * 134775813u + 1;
        k[2] = crcStep(k[2], static_cast<unsigned char>(k[1] >> 24));
    }
    unsigned char decrypt(unsigned char c)
    {
        // The mask byte comes from the third key, and the keys then advance by the plain byte.
        // Bytes must therefore be decrypted once each and in order; skipping one spoils all that
        // follow.
        uint32_t t = (k[2] | 2) & 0xFFFF;
        auto plain = static_cast<unsigned char>(c ^ ((t * (t ^ 1)) >> 8));
        update(plain);
        return plain;
    }
};

// ---- one item being read --------------------------------------------------------------------------------
//
// Plain items are read by minizip. An encrypted one is read raw and decrypted here (the minizip of the
// platform reads no encrypted items), then inflated, its CRC checked at the end.

struct ItemReader {
    unzFile uf = nullptr;
    bool crypt = false;
    Keys keys;
    int method = 0;
    // Copying the reader while it inflates would give one zlib state two owners. That is why
    // openCurrent replaces the whole object first and starts inflating afterwards.
    z_stream zs{};
    bool inflating = false;
    bool ended = false;
    uint32_t crc = 0, expectedCrc = 0;
    // compressedLeft counts the encrypted bytes not yet fetched, without the encryption header;
    // produced counts the plain bytes given out, to be compared with size.
    uint64_t compressedLeft = 0, produced = 0, size = 0;
    std::vector<unsigned char> input;

    ~ItemReader() { end(); }

    // Can be called repeatedly: the flag lets inflateEnd run once for each successful start.
    void end()
    {
        if (inflating) inflateEnd(&zs);
        inflating = false;
    }

    // Bytes of the item; 0 at the end; a minizip or zlib error below 0.
    int read(void* out, unsigned length)
    {
        if (!crypt) return unzReadCurrentFile(uf, out, length);
        if (length == 0) return 0;
        // Raw bytes of the item's data come in through here alone, which keeps the key stream and
        // compressedLeft in step with the position in the archive.
        auto rawRead = [&](unsigned char* into, unsigned n) {
            int got = unzReadCurrentFile(uf, into, n);
            if (got > 0) {
                for (int i = 0; i < got; ++i) into[i] = keys.decrypt(into[i]);
                compressedLeft -= static_cast<unsigned>(got);
            }
            return got;
        };
        auto* dest = static_cast<unsigned char*>(out);
        if (method == 0) {
            unsigned n = static_cast<unsigned>(std::min<uint64_t>(length, compressedLeft));
            if (n == 0) return 0;
            int got = rawRead(dest, n);
            // No bytes although some are still due means a truncated archive, so 0 must not be
            // passed on as the item's end.
            if (got <= 0) return got < 0 ? got : UNZ_ERRNO;
            crc = static_cast<uint32_t>(crc32(crc, dest, static_cast<uInt>(got)));
            produced += static_cast<unsigned>(got);
            return got;
        }
        zs.next_out = dest;
        zs.avail_out = length;
        // Inflate can use up input without producing output. Returning 0 then would look like the
        // end of the item, so the loop runs until there is at least one byte or the stream ends.
        while (zs.avail_out == length && !ended) {
            if (zs.avail_in == 0 && compressedLeft > 0) {
                int got = rawRead(input.data(), static_cast<unsigned>(std::min<uint64_t>(input.size(), compressedLeft)));
                if (got <= 0) return got < 0 ? got : UNZ_ERRNO;
                zs.next_in = input.data();
                zs.avail_in = static_cast<uInt>(got);
            }
            // Z_BUF_ERROR is tolerated while the input is empty and more can be fetched; the next
            // round refills it.
            int z = inflate(&zs, Z_NO_FLUSH);
            if (z == Z_STREAM_END) ended = true;
            else if (z != Z_OK && !(z == Z_BUF_ERROR && zs.avail_in == 0 && compressedLeft > 0)) return z < 0 ? z : Z_DATA_ERROR;
            // All compressed bytes are used up and the deflate stream hasn't ended, so the item
            // was cut short.
            if (zs.avail_out == length && zs.avail_in == 0 && compressedLeft == 0 && !ended) return Z_DATA_ERROR;
        }
        unsigned n = length - zs.avail_out;
        crc = static_cast<uint32_t>(crc32(crc, dest, n));
        produced += n;
        return static_cast<int>(n);
    }

    // Tells without another read whether the item is finished, so a caller whose buffer was filled
    // exactly can still learn that nothing is left.
    bool atEnd() { return crypt ? produced >= size : unzeof(uf) != 0; }

    // 0 when the item was whole and its CRC matches, else the error.
    int close()
    {
        // For an encrypted item minizip saw only raw data, so its result says nothing about the
        // content and the size and CRC are compared here. Closing such an item early gives
        // UNZ_CRCERROR, which closeItem ignores.
        int e = unzCloseCurrentFile(uf);
        if (!crypt) return e;
        end();
        return produced == size && crc == expectedCrc ? UNZ_OK : UNZ_CRCERROR;
    }
};

// ---- the archive --------------------------------------------------------------------------------------

class ZipReader {
public:
    std::unique_ptr<Source> source;
    unzFile uf = nullptr;
    int openIndex = -1;  // the item open for extraction into memory
    int lastIndex = -1;  // the item last described
    ZIPENTRY lastEntry{};
    // No password and an empty one differ: without one an encrypted item is refused at once, while
    // an empty one is tried.
    std::optional<std::string> password;
    std::string base;    // the base folder, ending in a separator
    std::vector<char> buffer;
    std::vector<unz64_file_pos> positions;  // of the items passed so far, by index
    // -1 when the position is unknown; goTo then can't take its shortcut and moves the reader
    // afresh.
    int current = -1;    // the item the directory reader stands on
    ItemReader item;     // the item open for reading

    ~ZipReader()
    {
        // The item closes before the archive, and both before the source, which as a member is
        // destroyed only after this body.
        if (uf) {
            closeItem();
            unzClose(uf);
        }
    }

    bool open()
    {
        zlib_filefunc64_def io{sourceOpen, sourceRead, sourceWrite, sourceTell, sourceSeek, sourceClose, sourceError,
                               source.get()};
        uf = unzOpen2_64("zip", &io);
        if (!uf) return false;
        char16_t folder[MAX_PATH] = {};
        DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
        // A result of MAX_PATH or more means the folder didn't fit the buffer; the base then stays
        // empty, and relative names are used as given.
        setBase(n > 0 && n < MAX_PATH ? win::wideToNarrow(folder) : std::string());
        return true;
    }

    void setBase(std::string folder)
    {
        if (folder.size() > 259) folder.resize(259);
        // "out" becomes "out/", so a name can be appended directly. An empty base stays empty,
        // since a lone separator would point to the root.
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder.push_back('/');
        base = folder;
    }

    uint64_t count()
    {
        unz_global_info64 info{};
        // A failure counts as no items, which makes the index checks of the callers refuse every
        // index.
        return unzGetGlobalInfo64(uf, &info) == UNZ_OK ? info.number_entry : 0;
    }

    void closeItem()
    {
        if (openIndex >= 0) item.close();
        openIndex = -1;
    }

    // Puts the directory reader on an item; positions met on the way are kept for the next time.
    ZRESULT goTo(int index)
    {
        // The reader holds one open item at a time, so moving ends an extraction in pieces, even
        // when the index is the current one.
        closeItem();
        if (index == current) return ZR_OK;
        if (static_cast<size_t>(index) < positions.size()) {
            unz64_file_pos p = positions[static_cast<size_t>(index)];
            if (unzGoToFilePos64(uf, &p) != UNZ_OK) return ZR_READ;
            current = index;
            return ZR_OK;
        }
        if (positions.empty()) {
            if (unzGoToFirstFile(uf) != UNZ_OK) return ZR_NOFILE;
            current = 0;
        } else {
            // Continues from the last known item and not from the first: with 0 to 4 recorded, a
            // request for 7 jumps to 4 and steps through 5, 6 and 7.
            unz64_file_pos p = positions.back();
            if (unzGoToFilePos64(uf, &p) != UNZ_OK) return ZR_READ;
            current = static_cast<int>(positions.size()) - 1;
        }
        for (;;) {
            // True only on an item not yet recorded, so positions grows without gaps and its index
            // is always the item's index.
            if (static_cast<size_t>(current) == positions.size()) {
                unz64_file_pos p{};
                if (unzGetFilePos64(uf, &p) != UNZ_OK) return ZR_READ;
                positions.push_back(p);
            }
            if (current == index) return ZR_OK;
            if (unzGoToNextFile(uf) != UNZ_OK) {
                // After a failed step the reader's place is uncertain, so the next call must not
                // rely on it.
                current = -1;
                return ZR_NOFILE;
            }
            ++current;
        }
    }

    // The item under the directory reader described.
    ZRESULT describe(int index, ZIPENTRY& entry)
    {
        unz_file_info64 info{};
        std::vector<char> name(65536 + 1, '\0');
        if (unzGetCurrentFileInfo64(uf, &info, name.data(), 65536, nullptr, 0, nullptr, 0) != UNZ_OK) return ZR_READ;
        std::string stored(name.data(), std::min<size_t>(info.size_filename, 65536));
        // A name marked as UTF-8 is given in the ANSI code page as the others are.
        if (info.flag & 0x800) stored = win::wideToNarrow(win::utf8ToUtf16(stored));
        // Decided on the full name, because the cut below could take off the trailing separator.
        // The attribute bit 0x10 marks a folder whose name has none.
        const bool folder = (!stored.empty() && (stored.back() == '/' || stored.back() == '\\')) || (info.external_fa & 0x10);
        // The name as the entry will hold it (up to a zero, at most 259 bytes), then made safe, so that
        // cutting it cannot make a ".." of it.
        stored.resize(std::min<size_t>({stored.find('\0'), stored.size(), sizeof entry.name - 1}));
        std::string safe = zipnames::safe(stored);
        entry = ZIPENTRY{};
        entry.index = index;
        std::memcpy(entry.name, safe.data(), std::min<size_t>(safe.size(), sizeof entry.name - 1));
        // The upper half holds the Unix mode. The bit 0x4000 is added for folders however they
        // were recognised, and isFolder and UnzipItem test that bit.
        entry.attr = static_cast<uint32_t>(info.external_fa >> 16) | (folder ? 0x4000u : 0u);
        entry.comp_size = static_cast<uint32_t>(info.compressed_size);
        entry.unc_size = static_cast<uint32_t>(info.uncompressed_size);
        FILETIME local{}, utc{};
        int64_t seconds = 0;
        // The DOS stamp is local time. FILETIME counts units of 100 ns from 1601, so dividing by
        // 10000000 gives seconds, and the subtraction moves the origin to 1970. A stamp that can't
        // be converted leaves 0.
        if (DosDateTimeToFileTime(static_cast<WORD>(info.dosDate >> 16), static_cast<WORD>(info.dosDate & 0xFFFF), &local) &&
            LocalFileTimeToFileTime(&local, &utc))
            seconds = static_cast<int64_t>(((static_cast<uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime) / 10000000) -
                      11644473600LL;
        entry.atime = entry.ctime = entry.mtime = seconds;
        // Comes after the DOS time so that the finer values replace it where they exist.
        extendedTimes(entry);
        // Remembered so that GetZipItem can answer a repeated question without moving the reader.
        lastIndex = index;
        lastEntry = entry;
        return ZR_OK;
    }

    // The "UT" field of the local header, when there is one, gives the times to the second.
    void extendedTimes(ZIPENTRY& entry)
    {
        int method = 0, level = 0;
        // The local extra field can be read only while the item is open. Raw mode needs neither
        // password nor inflating, but it takes the reader's single open slot, so nothing may be
        // describing while an extraction is under way.
        if (unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK) return;
        int size = unzGetLocalExtrafield(uf, nullptr, 0);
        std::vector<unsigned char> extra(static_cast<size_t>(std::max(size, 0)));
        if (size > 0 && unzGetLocalExtrafield(uf, extra.data(), static_cast<unsigned>(size)) == size) {
            // Walks records of a two-byte id, a two-byte length and a body, low byte first. A
            // length that runs past the end stops the walk.
            for (size_t at = 0; at + 4 <= extra.size();) {
                unsigned id = extra[at] | (extra[at + 1] << 8);
                size_t len = extra[at + 2] | (extra[at + 3] << 8);
                size_t body = at + 4;
                if (body + len > extra.size()) break;
                if (id == 0x5455 && len >= 1) {
                    unsigned flags = extra[body];
                    size_t p = body + 1;
                    auto next = [&](int64_t& out) {
                        // A time the record is too short for keeps the value from the DOS stamp.
                        if (p + 4 > body + len) return;
                        out = static_cast<int32_t>(extra[p] | (extra[p + 1] << 8) | (extra[p + 2] << 16) |
                                                   (static_cast<uint32_t>(extra[p + 3]) << 24));
                        p += 4;
                    };
                    // The times stand in this order and only flagged ones take up space: with
                    // flags 5, mtime is at body + 1 and ctime at body + 5.
                    if (flags & 1) next(entry.mtime);
                    if (flags & 2) next(entry.atime);
                    if (flags & 4) next(entry.ctime);
                }
                at = body + len;
            }
        }
        unzCloseCurrentFile(uf);
    }

    static ZRESULT readError(int e)
    {
        switch (e) {
        case UNZ_ERRNO:
        case UNZ_INTERNALERROR: return ZR_READ;
        case UNZ_BADZIPFILE: return ZR_CORRUPT;
        case UNZ_PARAMERROR: return ZR_ARGS;
        default: return ZR_FLATE;  // inflate's errors and a CRC that does not match
        }
    }

    // The local header of the item just opened names what the directory names: an item whose two names
    // differ is damaged, or made to show one name and unpack as another. The name lies just before the
    // local extra field, which lies just before the data (minizip has checked the two lengths agree).
    bool localNameMatches(const unz_file_info64& info)
    {
        // One byte more than the name, for the terminating zero that is removed again before
        // comparing.
        std::vector<char> listed(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo64(uf, nullptr, listed.data(), static_cast<uLong>(listed.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        listed.pop_back();
        const int extra = unzGetLocalExtrafield(uf, nullptr, 0);
        const ZPOS64_T data = unzGetCurrentFileZStreamPos64(uf);
        // Also keeps the unsigned subtraction below from wrapping round.
        if (extra < 0 || data < static_cast<ZPOS64_T>(extra) + listed.size()) return false;
        // With data at 1000, an extra field of 28 bytes and a name of 12, the name starts at 960.
        const ZPOS64_T at = data - static_cast<ZPOS64_T>(extra) - listed.size();
        const ZPOS64_T was = sourceTell(nullptr, source.get());
        std::vector<char> local(listed.size());
        const bool read = sourceSeek(nullptr, source.get(), at, ZLIB_FILEFUNC_SEEK_SET) == 0 &&
                          sourceRead(nullptr, source.get(), local.data(), static_cast<uLong>(local.size())) == local.size();
        // The callbacks were used behind minizip's back, so the source goes back to where it
        // stood, whether or not the read succeeded.
        sourceSeek(nullptr, source.get(), was, ZLIB_FILEFUNC_SEEK_SET);
        return read && local == listed;
    }

    // Opens the item under the reader; an encrypted one is read raw after its password has been checked.
    ZRESULT openCurrent()
    {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return ZR_READ;
        // Must come before the assignment, which would overwrite the z_stream and lose its inflate
        // state.
        item.end();
        item = ItemReader{};
        item.uf = uf;
        // Bit 0 of the flags marks an encrypted item.
        if (!(info.flag & 1)) {
            int e = unzOpenCurrentFile(uf);
            if (e != UNZ_OK) return readError(e);
            if (!localNameMatches(info)) {
                unzCloseCurrentFile(uf);
                return ZR_CORRUPT;
            }
            return ZR_OK;
        }
        if (!password) return ZR_PASSWORD;
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return ZR_CORRUPT;
        int method = 0, level = 0;
        if (int e = unzOpenCurrentFile2(uf, &method, &level, 1); e != UNZ_OK) return readError(e);
        if (!localNameMatches(info)) {
            unzCloseCurrentFile(uf);
            return ZR_CORRUPT;
        }
        // The encryption header stands before the data and is included in compressed_size.
        unsigned char head[12];
        if (unzReadCurrentFile(uf, head, sizeof head) != 12 || info.compressed_size < 12) {
            unzCloseCurrentFile(uf);
            return ZR_READ;
        }
        // The password sets up the keys and the header then runs through them. Afterwards they
        // stand ready for the first byte of data, so the header can't be skipped even if the check
        // were dropped.
        for (char c : *password) item.keys.update(static_cast<unsigned char>(c));
        unsigned char last = 0;
        for (unsigned char c : head) last = item.keys.decrypt(c);
        // With flag bit 3 the CRC follows the data, and the high byte of the DOS time serves as
        // the check instead. One byte lets about one wrong password in 256 through; the CRC
        // comparison in close catches those.
        unsigned char check = (info.flag & 8) ? static_cast<unsigned char>((info.dosDate >> 8) & 0xFF)
                                              : static_cast<unsigned char>(info.crc >> 24);
        if (last != check) {
            unzCloseCurrentFile(uf);
            return ZR_PASSWORD;
        }
        item.crypt = true;
        item.method = static_cast<int>(info.compression_method);
        item.expectedCrc = static_cast<uint32_t>(info.crc);
        item.size = info.uncompressed_size;
        // A compressed size of 112 leaves 100 bytes of data.
        item.compressedLeft = info.compressed_size - 12;
        item.input.resize(16384);
        if (item.method == Z_DEFLATED) {
            // Negative window bits select raw deflate, since zip items carry no zlib header.
            if (inflateInit2(&item.zs, -MAX_WBITS) != Z_OK) {
                unzCloseCurrentFile(uf);
                return ZR_FLATE;
            }
            item.inflating = true;
        }
        return ZR_OK;
    }

    // The reader must already stand on the index, because describe looks at the current item. A
    // failure counts as no folder, which leaves the error to the opening that follows.
    bool isFolder(int index)
    {
        ZIPENTRY e{};
        return describe(index, e) == ZR_OK && (e.attr & 0x4000);
    }

    // The item's bytes to a stream in blocks of 16 KiB.
    ZRESULT copyTo(FILE* out)
    {
        // Once opened, the item is closed on every way out.
        if (ZRESULT r = openCurrent(); r != ZR_OK) return r;
        if (buffer.empty()) buffer.resize(16384);
        for (;;) {
            int n = item.read(buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n < 0) {
                item.close();
                return readError(n);
            }
            if (n == 0) break;
            if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
                item.close();
                return ZR_WRITE;
            }
        }
        // A wrong CRC shows only now, when the bytes are already in the output; on such an error
        // the caller has to treat what was written as unusable.
        int e = item.close();
        return e == UNZ_OK ? ZR_OK : readError(e);
    }
};

// Null means that result holds the reason: ZR_ARGS for a null handle, ZR_ZMODE for one opened for
// writing.
ZipReader* readerOf(HZIP zip, ZRESULT& result)
{
    auto* h = reinterpret_cast<ZipHandle*>(zip);
    if (!h) return result = ZR_ARGS, nullptr;
    if (h->kind != ZipHandle::kReading) return result = ZR_ZMODE, nullptr;
    result = ZR_OK;
    return static_cast<ZipReader*>(h->archive);
}

HZIP handleOf(std::unique_ptr<ZipReader> reader, const char* password)
{
    if (password) reader->password = password;
    // If opening fails, the reader is freed on return together with its source, which closes the
    // file if it owns it.
    if (!reader->open()) return nullptr;
    auto* h = new ZipHandle{ZipHandle::kReading, reader.release()};
    return reinterpret_cast<HZIP>(h);
}

// Folders of a path, made one after the other (those that exist are fine).
void makeFolders(const std::u16string& path)
{
    // "C:/a/b.txt" creates "C:/a": a part is made only when a separator follows it, and the drive
    // alone is passed over. For a folder item the caller therefore appends a separator.
    for (size_t i = 1; i < path.size(); ++i)
        if ((path[i] == u'/' || path[i] == u'\\') && path[i - 1] != u':') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
}

bool isRooted(const char* name)
{
    return name[0] == '/' || name[0] == '\\' || (name[0] && name[1] == ':');
}

}  // namespace

HZIP OpenZip(const char* fileName, const char* password)
{
    if (!fileName) return nullptr;
    auto reader = std::make_unique<ZipReader>();
    reader->source = std::make_unique<Source>();
    reader->source->file = win::openFile(win::narrowToWide(fileName), u"rb");
    if (!reader->source->file) return nullptr;
    reader->source->ownsFile = true;
    return handleOf(std::move(reader), password);
}

HZIP OpenZip(void* data, unsigned int length, const char* password)
{
    if (!data || length == 0) return nullptr;
    auto reader = std::make_unique<ZipReader>();
    reader->source = std::make_unique<Source>();
    try {
        // The block is copied, so the caller may free it as soon as this returns.
        reader->source->memory.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + length);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return handleOf(std::move(reader), password);
}

HZIP OpenZipHandle(FILE* file, const char* password)
{
    if (!file) return nullptr;
    // The archive is taken to begin where the stream stands now. The stream remains the caller's
    // and must stay open as long as the handle is in use.
    int64_t at = ftello(file);
    if (at < 0) return nullptr;
    auto reader = std::make_unique<ZipReader>();
    reader->source = std::make_unique<Source>();
    reader->source->file = file;
    reader->source->start = at;
    return handleOf(std::move(reader), password);
}

ZRESULT GetZipItem(HZIP zip, int index, ZIPENTRY* entry)
{
    ZRESULT r;
    ZipReader* z = readerOf(zip, r);
    if (!z) return r;
    if (!entry) return ZR_ARGS;
    // Index -1 asks for the number of items, which is returned in entry->index.
    if (index == -1) {
        *entry = ZIPENTRY{};
        entry->index = static_cast<int32_t>(std::min<uint64_t>(z->count(), INT32_MAX));
        return ZR_OK;
    }
    if (index < -1 || static_cast<uint64_t>(index) >= z->count()) return ZR_ARGS;
    // Answered from memory, which leaves an extraction in pieces undisturbed; asking about a
    // different item goes through goTo and closes it.
    if (index == z->lastIndex) {
        *entry = z->lastEntry;
        return ZR_OK;
    }
    if (ZRESULT g = z->goTo(index); g != ZR_OK) return g;
    return z->describe(index, *entry);
}

ZRESULT FindZipItem(HZIP zip, const char* name, bool ignoreCase, int* index, ZIPENTRY* entry)
{
    ZRESULT r;
    ZipReader* z = readerOf(zip, r);
    if (!z) return r;
    if (!name) return ZR_ARGS;
    z->closeItem();
    // Locating moves the reader on its own, so the recorded place is forgotten until the search
    // has succeeded.
    z->current = -1;
    unz64_file_pos p{};
    if (unzLocateFile(z->uf, name, ignoreCase ? 2 : 1) != UNZ_OK || unzGetFilePos64(z->uf, &p) != UNZ_OK) {
        if (index) *index = -1;
        if (entry) {
            *entry = ZIPENTRY{};
            entry->index = -1;
        }
        return ZR_NOTFOUND;
    }
    int found = static_cast<int>(p.num_of_file);
    z->current = found;
    // An item beyond the recorded ones isn't added: storing 9 after 0 to 2 would break the rule
    // that place and index agree.
    if (static_cast<size_t>(found) < z->positions.size()) z->positions[static_cast<size_t>(found)] = p;
    if (index) *index = found;
    ZIPENTRY e{};
    if (ZRESULT d = z->describe(found, e); d != ZR_OK) return d;
    if (entry) *entry = e;
    return ZR_OK;
}

ZRESULT UnzipItem(HZIP zip, int index, const char* fileName)
{
    ZRESULT r;
    ZipReader* z = readerOf(zip, r);
    if (!z) return r;
    if (!fileName || index < 0 || static_cast<uint64_t>(index) >= z->count()) return ZR_ARGS;
    if (ZRESULT g = z->goTo(index); g != ZR_OK) return g;
    ZIPENTRY entry{};
    if (ZRESULT d = z->describe(index, entry); d != ZR_OK) return d;
    std::u16string path = win::narrowToWide(isRooted(fileName) ? std::string(fileName) : z->base + fileName);
    if (entry.attr & 0x4000) {
        // The added separator makes makeFolders create the last part as well.
        makeFolders(path + u"/");
        return ZR_OK;
    }
    makeFolders(path);
    FILE* out = win::openFile(path, u"wb");
    if (!out) return ZR_NOFILE;
    ZRESULT copied = z->copyTo(out);
    // Closing flushes the remaining data, so a full disk may show only here; an earlier error
    // takes precedence.
    if (std::fclose(out) != 0 && copied == ZR_OK) copied = ZR_WRITE;
    if (copied != ZR_OK) return copied;
    // Times are set after the stream is closed, because later writing would change them again. If
    // that fails, the item still counts as extracted.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        auto fileTime = [](int64_t seconds) {
            // The reverse of the conversion in describe: seconds since 1970 back to 100 ns units
            // since 1601.
            auto v = static_cast<uint64_t>((seconds + 11644473600LL) * 10000000LL);
            return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFF), static_cast<DWORD>(v >> 32)};
        };
        FILETIME access = fileTime(entry.atime), write = fileTime(entry.mtime);
        SetFileTime(h, nullptr, &access, &write);
        CloseHandle(h);
    }
    return ZR_OK;
}

ZRESULT UnzipItemHandle(HZIP zip, int index, FILE* file)
{
    ZRESULT r;
    ZipReader* z = readerOf(zip, r);
    if (!z) return r;
    if (!file || index < 0 || static_cast<uint64_t>(index) >= z->count()) return ZR_ARGS;
    if (ZRESULT g = z->goTo(index); g != ZR_OK) return g;
    if (z->isFolder(index)) return ZR_OK;
    return z->copyTo(file);
}

// Extracts in pieces over repeated calls with the same index. An item of 40000 bytes and a buffer
// of 16384 give ZR_MORE twice, then ZR_OK with the last 7232 bytes. The number of bytes isn't
// returned, so the caller works it out from the item's size.
ZRESULT UnzipItem(HZIP zip, int index, void* buffer, unsigned int length)
{
    ZRESULT r;
    ZipReader* z = readerOf(zip, r);
    if (!z) return r;
    if (!buffer || index < 0 || static_cast<uint64_t>(index) >= z->count()) return ZR_ARGS;
    // When this item is already open, reading goes on where the last call stopped.
    if (z->openIndex != index) {
        if (ZRESULT g = z->goTo(index); g != ZR_OK) return g;
        if (z->isFolder(index)) return ZR_OK;
        if (ZRESULT o = z->openCurrent(); o != ZR_OK) return o;
        z->openIndex = index;
    }
    auto* out = static_cast<char*>(buffer);
    unsigned filled = 0;
    while (filled < length) {
        int n = z->item.read(out + filled, length - filled);
        if (n < 0) {
            z->closeItem();
            return ZipReader::readError(n);
        }
        if (n == 0) break;
        filled += static_cast<unsigned>(n);
    }
    // A buffer filled to its last byte by the end of the item falls through to the close and
    // returns ZR_OK, not ZR_MORE.
    if (filled == length && !z->item.atEnd()) return ZR_MORE;
    z->openIndex = -1;
    int e = z->item.close();
    return e == UNZ_OK ? ZR_OK : ZipReader::readError(e);
}

ZRESULT SetUnzipBaseDir(HZIP zip, const char* folder)
{
    ZRESULT r;
    ZipReader* z = readerOf(zip, r);
    if (!z) return r;
    // Null clears the base, after which relative names are used as given.
    z->setBase(folder ? folder : "");
    return ZR_OK;
}

ZRESULT CloseZipU(HZIP zip)
{
    ZRESULT r;
    ZipReader* z = readerOf(zip, r);
    if (!z) return r;
    // The reader's destructor closes an open item, the archive and an owned file; the handle
    // itself is a separate allocation. A handle of the writing kind was refused above and is left
    // alone.
    delete z;
    delete reinterpret_cast<ZipHandle*>(zip);
    return ZR_OK;
}
