// The profile-string calls over INI files. A file is read whole for each call; a write rewrites it through
// a temporary file renamed over it, so readers never see half a file, and writers take turns, so two never
// lose each other's change.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../registry/store.h"
#include "encoding.h"
#include "win/file.h"
#include "win/path.h"
#include "win/profile.h"
#include "win/text.h"

namespace {

using win::text8::Encoding;

// A larger file is treated as unreadable (and is never rewritten).
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::u16string raw;
    std::u16string name;   // section name or key, trimmed
    std::u16string value;  // trimmed, for an entry with '='
    bool hasValue = false;
};

struct IniFile {
    bool exists = false;
    bool exact = true;
    Encoding encoding = Encoding::Ansi;
    std::vector<Line> lines;
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trim(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::u16string_view text(LPCWSTR s) { return s ? std::u16string_view(s) : std::u16string_view(); }

bool sameName(std::u16string_view a, std::u16string_view b) { return win::reg::fold(a) == win::reg::fold(b); }

Line classify(std::u16string raw)
{
    Line line;
    line.raw = std::move(raw);
    std::u16string_view t = trim(line.raw);
    if (t.empty() || t.front() == u';') return line;
    if (t.front() == u'[') {
        size_t close = t.rfind(u']');
        if (close != std::u16string_view::npos) {
            line.kind = Line::Section;
            line.name = trim(t.substr(1, close - 1));
            return line;
        }
    }
    line.kind = Line::Entry;
    size_t eq = t.find(u'=');
    if (eq == std::u16string_view::npos) {
        line.name = t;
    } else {
        line.name = trim(t.substr(0, eq));
        line.value = trim(t.substr(eq + 1));
        line.hasValue = true;
    }
    return line;
}

void parse(std::u16string_view all, IniFile& file)
{
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == u'\r' || all[i] == u'\n') {
            file.lines.push_back(classify(std::u16string(all.substr(start, i - start))));
            if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < all.size()) file.lines.push_back(classify(std::u16string(all.substr(start))));
}

void parseBytes(const std::string& bytes, IniFile& file)
{
    std::u16string all =
        win::text8::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file.encoding, file.exact);
    file.exists = true;
    parse(all, file);
}

// The Linux path of a profile file name; a bare name lies in the Windows folder (the special folder
// CSIDL_WINDOWS, so every service agrees on where that is).
std::string filePath(LPCWSTR fileName)
{
    std::u16string_view name = text(fileName);
    if (name.empty()) return {};
    if (name.find_first_of(u"\\/:") == std::u16string_view::npos) {
        char16_t windows[MAX_PATH + 1] = {};
        if (SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, 0, windows) == 0 && windows[0])
            return win::hostPath(std::u16string(windows) + u"\\" + std::u16string(name));
    }
    return win::hostPath(name);
}

bool readAll(int fd, std::string& bytes)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) return false;
    bytes.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (static_cast<off_t>(bytes.size()) > kMaxFileBytes) return false;
    }
    return true;
}

// Reads a file for a lookup: a file that is missing or cannot be read counts as missing.
bool load(LPCWSTR fileName, IniFile& file)
{
    std::string path = filePath(fileName);
    if (path.empty()) return false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string bytes;
    bool ok = readAll(fd, bytes);
    close(fd);
    if (!ok) return false;
    parseBytes(bytes, file);
    return true;
}

// [first, end) of the first section of that name; first is npos when there is none.
std::pair<size_t, size_t> findSection(const IniFile& f, std::u16string_view name, size_t from = 0)
{
    std::u16string want = win::reg::fold(trim(name));
    for (size_t i = from; i < f.lines.size(); ++i) {
        if (f.lines[i].kind != Line::Section || win::reg::fold(f.lines[i].name) != want) continue;
        size_t end = i + 1;
        while (end < f.lines.size() && f.lines[end].kind != Line::Section) ++end;
        return {i, end};
    }
    return {std::u16string::npos, 0};
}

const Line* findEntry(const IniFile& f, std::u16string_view section, std::u16string_view key)
{
    auto [first, end] = findSection(f, section);
    if (first == std::u16string::npos) return nullptr;
    std::u16string want = win::reg::fold(trim(key));
    for (size_t i = first + 1; i < end; ++i)
        if (f.lines[i].kind == Line::Entry && win::reg::fold(f.lines[i].name) == want) return &f.lines[i];
    return nullptr;
}

DWORD copyText(std::u16string_view s, LPWSTR buffer, DWORD size)
{
    size_t n = std::min<size_t>(s.size(), size - 1);
    if (n) std::memcpy(buffer, s.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

// A list of zero-terminated strings and one more zero. Cut short, it ends in two zeros and the result is
// size - 2.
DWORD copyList(const std::vector<std::u16string>& items, LPWSTR buffer, DWORD size)
{
    std::u16string flat;
    for (const auto& s : items) {
        flat += s;
        flat.push_back(0);
    }
    if (flat.size() + 1 <= size) {
        std::memcpy(buffer, flat.data(), flat.size() * sizeof(char16_t));
        buffer[flat.size()] = 0;
        if (flat.empty() && size >= 2) buffer[1] = 0;
        return static_cast<DWORD>(flat.size());
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, flat.data(), (size - 2) * sizeof(char16_t));
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

std::u16string unquote(std::u16string_view v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return std::u16string(v.substr(1, v.size() - 2));
    return std::u16string(v);
}

// ---- writing ----

std::u16string serialise(const IniFile& f)
{
    std::u16string out;
    for (const Line& l : f.lines) {
        out += l.raw;
        out += u"\r\n";
    }
    return out;
}

bool writeWhole(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file rewritten where it is: its new length is reserved first, so a full disk fails before any old
// byte is overwritten, the tail is cut only once the new bytes are all written, and a write that fails
// anyway puts the old bytes back.
bool rewriteInPlace(int fd, const std::string& old, const std::string& out)
{
    if (out.size() > old.size()) {
        const int e = posix_fallocate(fd, 0, static_cast<off_t>(out.size()));
        // A file system that cannot reserve leaves it to the write.
        if (e != 0 && e != EOPNOTSUPP && e != EINVAL) {
            (void)ftruncate(fd, static_cast<off_t>(old.size()));
            errno = e;
            return false;
        }
    }
    if (lseek(fd, 0, SEEK_SET) == 0 && writeWhole(fd, out) &&
        (out.size() >= old.size() || ftruncate(fd, static_cast<off_t>(out.size())) == 0) && fsync(fd) == 0)
        return true;
    const int saved = errno == 0 ? ENOSPC : errno;
    if (lseek(fd, 0, SEEK_SET) == 0 && writeWhole(fd, old)) (void)ftruncate(fd, static_cast<off_t>(old.size()));
    errno = saved;
    return false;
}

DWORD errnoToError(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    default: return ERROR_CANTWRITE;
    }
}

BOOL failWith(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Runs `edit` on the file and writes the result when it changed something. Writers of files in one folder
// take turns through a lock on the folder: a lock on the file itself would be left behind with the old file
// each time a writer renames the new one over it. With create false a missing file is left missing
// (there is nothing to delete in it).
template <typename Edit>
BOOL modify(LPCWSTR fileName, bool create, Edit edit)
{
    std::string path = filePath(fileName);
    if (path.empty()) return failWith(ERROR_PATH_NOT_FOUND);
    // Rewrite the file a link points to, not the link.
    char resolved[PATH_MAX];
    std::string real = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    size_t slash = real.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : real.substr(0, slash);
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return failWith(errnoToError(errno));
    struct Unlock {
        int fd;
        ~Unlock() { close(fd); }
    } unlock{dirFd};
    if (flock(dirFd, LOCK_EX) != 0) return failWith(ERROR_SHARING_VIOLATION);

    int fd = open(real.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0) {
        if (errno == ENOENT && !create) return TRUE;
        return failWith(errnoToError(errno));
    }
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closeFile{fd};
    struct stat mine {};
    std::string bytes;
    if (fstat(fd, &mine) != 0 || !readAll(fd, bytes)) return failWith(ERROR_INVALID_DATA);
    // A read-only file stays unwritten for everybody, root included, as the file service has it.
    if (!(mine.st_mode & S_IWUSR)) return failWith(ERROR_ACCESS_DENIED);
    IniFile f;
    bool fresh = bytes.empty();
    if (!fresh) parseBytes(bytes, f);
    // Rewriting would change bytes of the file that the call did not touch.
    if (!f.exact) return failWith(ERROR_INVALID_DATA);
    bool changed = false;
    if (DWORD e = edit(f, changed); e != ERROR_SUCCESS) return failWith(e);
    if (!changed) return TRUE;

    std::u16string all = serialise(f);
    std::string out;
    // A new file is ANSI; a file whose text ANSI cannot hold becomes UTF-16LE rather than lose it.
    Encoding enc = fresh ? Encoding::Ansi : f.encoding;
    if (!win::text8::encode(all, enc, out)) win::text8::encode(all, Encoding::Utf16LeBom, out);
    // A new file beside the old one, made where nothing planted in the folder can take it, replaces it.
    if (win::replaceHostFileAtomically(real, out)) return TRUE;
    const DWORD why = GetLastError();
    // A folder we may not create files in: write the file in place.
    if (why != ERROR_ACCESS_DENIED) return failWith(why);
    if (rewriteInPlace(fd, bytes, out)) return TRUE;
    return failWith(errnoToError(errno));
}

bool hasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

void removeSections(IniFile& f, std::u16string_view name, bool& changed, size_t from = 0)
{
    for (;;) {
        auto [first, end] = findSection(f, name, from);
        if (first == std::u16string::npos) return;
        f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(first), f.lines.begin() + static_cast<std::ptrdiff_t>(end));
        changed = true;
    }
}

// Where a new entry of the section goes: after its last line that is neither blank nor a comment.
size_t insertionPoint(const IniFile& f, size_t first, size_t end)
{
    size_t at = first + 1;
    for (size_t i = first + 1; i < end; ++i)
        if (f.lines[i].kind == Line::Entry) at = i + 1;
    return at;
}

}  // namespace

extern "C" {

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName)
{
    if (!buffer || size == 0) return 0;
    std::u16string_view def = text(defaultValue);
    while (!def.empty() && def.back() == u' ') def.remove_suffix(1);
    IniFile f;
    if (!load(fileName, f)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return copyText(def, buffer, size);
    }
    if (!section) {
        std::vector<std::u16string> names;
        for (const Line& l : f.lines)
            if (l.kind == Line::Section) names.push_back(l.name);
        return copyList(names, buffer, size);
    }
    if (!key) {
        auto [first, end] = findSection(f, text(section));
        std::vector<std::u16string> keys;
        if (first != std::u16string::npos) {
            for (size_t i = first + 1; i < end; ++i)
                if (f.lines[i].kind == Line::Entry && f.lines[i].hasValue && !f.lines[i].name.empty())
                    keys.push_back(f.lines[i].name);
        }
        if (keys.empty()) return copyText(def, buffer, size);
        return copyList(keys, buffer, size);
    }
    const Line* entry = trim(text(key)).empty() ? nullptr : findEntry(f, text(section), text(key));
    if (!entry || !entry->hasValue) return copyText(def, buffer, size);
    return copyText(unquote(entry->value), buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName)
{
    IniFile f;
    if (!section || !key || !load(fileName, f)) return static_cast<UINT>(defaultValue);
    const Line* entry = findEntry(f, text(section), text(key));
    if (!entry || !entry->hasValue) return static_cast<UINT>(defaultValue);
    std::u16string v = unquote(entry->value);
    if (v.empty()) return static_cast<UINT>(defaultValue);
    // Blanks, a sign, then decimal digits or 0x and hexadecimal ones; the number ends at the first other
    // character; 32 bits wrap.
    size_t i = 0;
    while (i < v.size() && isBlank(v[i])) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) negative = v[i++] == u'-';
    uint32_t base = 10;
    if (i + 1 < v.size() && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    uint32_t result = 0;
    for (; i < v.size(); ++i) {
        char16_t c = v[i];
        uint32_t d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            break;
        result = result * base + d;
    }
    return negative ? 0u - result : result;
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    if (!buffer || size == 0) return 0;
    IniFile f;
    std::vector<std::u16string> entries;
    if (section && load(fileName, f)) {
        auto [first, end] = findSection(f, text(section));
        if (first != std::u16string::npos) {
            for (size_t i = first + 1; i < end; ++i) {
                const Line& l = f.lines[i];
                if (l.kind != Line::Entry || (l.name.empty() && !l.hasValue)) continue;
                entries.push_back(l.hasValue ? l.name + u"=" + l.value : l.name);
            }
        }
    }
    return copyList(entries, buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    if (!buffer || size == 0) return 0;
    IniFile f;
    std::vector<std::u16string> names;
    if (load(fileName, f))
        for (const Line& l : f.lines)
            if (l.kind == Line::Section) names.push_back(l.name);
    return copyList(names, buffer, size);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    // All three null flushes the cache, which the Windows call reports as failure.
    if (!section) return failWith(key || value ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS);
    if (!fileName) return failWith(ERROR_INVALID_PARAMETER);
    std::u16string_view sec = trim(text(section)), k = trim(text(key)), v = text(value);
    // A line break, or a key the reader would take for a section or a comment, would change the file's
    // structure beyond this one entry.
    if (hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(v) || (key && (k.empty() || k.front() == u'[' ||
                                                                            k.front() == u';' ||
                                                                            k.find(u'=') != std::u16string_view::npos)))
        return failWith(ERROR_INVALID_PARAMETER);
    if (!key) {
        return modify(fileName, false, [&](IniFile& f, bool& changed) -> DWORD {
            removeSections(f, sec, changed);
            return ERROR_SUCCESS;
        });
    }
    if (!value) {
        return modify(fileName, false, [&](IniFile& f, bool& changed) -> DWORD {
            auto [first, end] = findSection(f, sec);
            if (first == std::u16string::npos) return ERROR_SUCCESS;
            for (size_t i = end; i-- > first + 1;) {
                if (f.lines[i].kind == Line::Entry && sameName(f.lines[i].name, k)) {
                    f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                }
            }
            return ERROR_SUCCESS;
        });
    }
    return modify(fileName, true, [&](IniFile& f, bool& changed) -> DWORD {
        auto [first, end] = findSection(f, sec);
        if (first == std::u16string::npos) {
            f.lines.push_back(classify(u"[" + std::u16string(sec) + u"]"));
            f.lines.push_back(classify(std::u16string(k) + u"=" + std::u16string(v)));
            changed = true;
            return ERROR_SUCCESS;
        }
        for (size_t i = first + 1; i < end; ++i) {
            Line& l = f.lines[i];
            if (l.kind != Line::Entry || !sameName(l.name, k)) continue;
            std::u16string raw = l.name + u"=" + std::u16string(v);
            if (l.raw != raw) {
                l = classify(std::move(raw));
                changed = true;
            }
            return ERROR_SUCCESS;
        }
        size_t at = insertionPoint(f, first, end);
        f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(at),
                       classify(std::u16string(k) + u"=" + std::u16string(v)));
        changed = true;
        return ERROR_SUCCESS;
    });
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR fileName)
{
    if (!section || !fileName) return failWith(ERROR_INVALID_PARAMETER);
    std::u16string_view sec = trim(text(section));
    if (hasLineBreak(sec)) return failWith(ERROR_INVALID_PARAMETER);
    if (!keysAndValues) {
        return modify(fileName, false, [&](IniFile& f, bool& changed) -> DWORD {
            removeSections(f, sec, changed);
            return ERROR_SUCCESS;
        });
    }
    std::vector<Line> body;
    for (LPCWSTR p = keysAndValues; *p; p += std::char_traits<char16_t>::length(p) + 1) {
        std::u16string_view item(p);
        std::u16string_view t = trim(item);
        if (hasLineBreak(item) || (!t.empty() && t.front() == u'[')) return failWith(ERROR_INVALID_PARAMETER);
        body.push_back(classify(std::u16string(item)));
    }
    return modify(fileName, true, [&](IniFile& f, bool& changed) -> DWORD {
        auto [first, end] = findSection(f, sec);
        changed = true;
        if (first == std::u16string::npos) {
            f.lines.push_back(classify(u"[" + std::u16string(sec) + u"]"));
            f.lines.insert(f.lines.end(), body.begin(), body.end());
            return ERROR_SUCCESS;
        }
        f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(first + 1), f.lines.begin() + static_cast<std::ptrdiff_t>(end));
        f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(first + 1), body.begin(), body.end());
        // Later sections of the same name would still answer reads of keys the new body does not have.
        removeSections(f, sec, changed, first + 1 + body.size());
        return ERROR_SUCCESS;
    });
}

DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size)
{
    return GetPrivateProfileStringW(section, key, defaultValue, buffer, size, u"win.ini");
}

}  // extern "C"
