// The handle table shared by files, find handles, processes and pipes, Windows error codes from errno, and
// the caseless text helpers the file layer needs.
#include <unicode/ustring.h>
#include <unicode/uchar.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "internal.h"
#include "win/file.h"
#include "win/text.h"

namespace win::detail {

namespace {

// Maps handle values to shared objects. The mutex covers the map, the next value and the handle
// counts changed here.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
    // Values are never reused, so a stale handle cannot reach a newer object.
    uintptr_t next = 0x10000;
};

HandleTable& table()
{
    static HandleTable* t = new HandleTable;  // outlives every static destructor that may close handles
    return *t;
}

}  // namespace

// The first handle is 0x10000, the next 0x10004. An object may be added more than once; its
// handles field counts its entries in the table. obj must not be null.
HANDLE addHandle(std::shared_ptr<Object> obj)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    uintptr_t v = t.next;
    t.next += 4;
    ++obj->handles;
    t.objects.emplace(v, std::move(obj));
    return reinterpret_cast<HANDLE>(v);
}

// The caller gets its own share, so the object outlives a takeHandle on another thread. An unknown
// handle gives null.
std::shared_ptr<Object> lookupHandle(HANDLE h)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
    return it == t.objects.end() ? nullptr : it->second;
}

// Removes the entry and hands its share to the caller, so if that was the last one the object is
// destroyed after the table lock is released. A second take of the same handle gives null.
std::shared_ptr<Object> takeHandle(HANDLE h)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
    if (it == t.objects.end()) return nullptr;
    auto obj = std::move(it->second);
    t.objects.erase(it);
    --obj->handles;
    return obj;
}

// Several errno values share one code, so the mapping cannot be reversed. Values not listed, such
// as EIO, become ERROR_GEN_FAILURE.
DWORD errnoToWin(int e)
{
    switch (e) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_NO_DATA;
    case ECONNRESET: return ERROR_BROKEN_PIPE;
    case ETXTBSY:
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ETIMEDOUT: return ERROR_SEM_TIMEOUT;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    default: return ERROR_GEN_FAILURE;
    }
}

// Call it before anything else can change errno; where cleanup comes first, save errno and use
// fail(errnoToWin(saved)).
BOOL failErrno()
{
    SetLastError(errnoToWin(errno));
    return FALSE;
}

// Returns FALSE so that a caller can set the code and leave in one statement.
BOOL fail(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

size_t length16(const char16_t* s)
{
    if (!s) return 0;
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Full case folding, which can change lengths: "ß" equals "ss". If ICU reports an error, the order
// is by exact code units.
int compareCaseless(std::u16string_view a, std::u16string_view b)
{
    UErrorCode err = U_ZERO_ERROR;
    int r = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                             U_FOLD_CASE_DEFAULT, &err);
    if (U_FAILURE(err)) return a.compare(b);
    return r;
}

bool equalCaseless(std::u16string_view a, std::u16string_view b)
{
    return compareCaseless(a, b) == 0;
}

bool equalCaselessUtf8(std::string_view a, std::string_view b)
{
    bool ascii = true;
    for (char c : a) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    for (char c : b) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Other text goes through ICU before the length check below, because there strings of
    // different length can be equal.
    if (!ascii) return equalCaseless(utf8ToUtf16(a), utf8ToUtf16(b));
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::u16string foldCase(std::u16string_view s)
{
    // One UTF-16 unit folds to at most three, and the extra unit leaves room for a terminator.
    std::u16string out(s.size() * 3 + 1, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), s.data(), static_cast<int32_t>(s.size()),
                              U_FOLD_CASE_DEFAULT, &err);
    if (U_FAILURE(err)) return std::u16string(s);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Returns the length without the terminator when the text fits, otherwise the size needed with it.
// "abc" with size 4 is copied and returns 3; with size 3 nothing is written and 4 is returned.
DWORD copyOut(std::u16string_view s, char16_t* buf, DWORD size)
{
    // Keeps len + 1 from wrapping round in a DWORD.
    if (s.size() >= 0xFFFFFFFEu) return 0;
    DWORD len = static_cast<DWORD>(s.size());
    if (!buf || size <= len) return len + 1;
    std::memcpy(buf, s.data(), s.size() * sizeof(char16_t));
    buf[len] = u'\0';
    return len;
}

}  // namespace win::detail
