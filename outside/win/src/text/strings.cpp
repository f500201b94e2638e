// Zero-terminated texts, case mapping and unit-by-unit comparison.
#include <unicode/uchar.h>

#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "win/text.h"

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// A null text sorts first; two nulls are equal. Returns true when that decided the comparison.
bool compareNulls(const char16_t* a, const char16_t* b, int& result)
{
    // `result` is written only when this returns true, so callers may read it only then.
    if (a && b) return false;
    result = a ? 1 : (b ? -1 : 0);
    return true;
}

bool isDelimiter(char16_t c, const char16_t* delimiters)
{
    for (const char16_t* d = delimiters; *d; ++d)
        if (*d == c) return true;
    return false;
}

}  // namespace

namespace win {

size_t length(const char16_t* text)
{
    if (!text) return 0;
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

size_t lengthBounded(const char16_t* text, size_t maxChars)
{
    if (!text) return 0;
    // The count is tested before the unit is read, so a buffer of maxChars units needs no
    // terminator.
    size_t n = 0;
    while (n < maxChars && text[n]) ++n;
    return n;
}

// The copy comes from malloc and belongs to the caller, who releases it with free. Null means
// either a null text or a failed allocation.
char16_t* duplicate(const char16_t* text)
{
    if (!text) return nullptr;
    const size_t bytes = (length(text) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

// Cuts the text in place, so it must be writable. The first call passes the text, later ones null
// with the same context. "a,,b" split at commas gives "a" and leaves the context at ",b"; the next
// call skips that comma and gives "b", the one after gives null.
char16_t* nextToken(char16_t* text, const char16_t* delimiters, char16_t** context)
{
    if (!context) return nullptr;
    char16_t* p = text ? text : *context;
    if (!p) return nullptr;
    const char16_t* delims = delimiters ? delimiters : u"";
    while (*p && isDelimiter(*p, delims)) ++p;
    if (!*p) {
        *context = p;
        return nullptr;
    }
    char16_t* token = p;
    while (*p && !isDelimiter(*p, delims)) ++p;
    // Steps over the delimiter it has zeroed, but never over the text's own terminator, so the
    // next call finds the end and returns null.
    if (*p) *p++ = 0;
    *context = p;
    return token;
}

char16_t toUpper(char16_t c)
{
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    const UChar32 m = u_toupper(c);
    // One unit maps to one unit, so lengths never change. A mapping outside the 16-bit range
    // cannot be stored, and the unit stays as it is.
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

char16_t toLower(char16_t c)
{
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    const UChar32 m = u_tolower(c);
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

std::u16string toUpper(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out) c = toUpper(c);
    return out;
}

std::u16string toLower(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out) c = toLower(c);
    return out;
}

int compareOrdinal(std::u16string_view a, std::u16string_view b)
{
    return sign(a.compare(b));
}

int compareOrdinal(const char16_t* a, const char16_t* b)
{
    int r;
    if (compareNulls(a, b, r)) return r;
    for (;; ++a, ++b) {
        // A text that ends first has 0 here, below every other unit, so a prefix sorts before the
        // longer text.
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

int compareNoCase(std::u16string_view a, std::u16string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Folding to lower case settles the order against the signs between Z and a: "_" (0x5F)
        // sorts before "A", which is compared as 0x61.
        const char16_t x = toLower(a[i]), y = toLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareNoCase(const char16_t* a, const char16_t* b)
{
    // The largest size_t serves as no limit; the terminator ends the loop.
    return compareNoCaseN(a, b, static_cast<size_t>(-1));
}

int compareNoCaseN(const char16_t* a, const char16_t* b, size_t maxChars)
{
    int r;
    if (compareNulls(a, b, r)) return r;
    for (size_t i = 0; i < maxChars; ++i) {
        const char16_t x = toLower(a[i]), y = toLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
        // Both units are equal here, so one zero means both texts ended, and nothing behind the
        // terminators is read.
        if (!x) return 0;
    }
    return 0;
}

}  // namespace win

extern "C" {

int32_t lstrlenW(LPCWSTR text)
{
    const size_t n = win::length(text);
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n);
}

// maxChars includes the terminator: 4 units of "hello" give "hel". A null source gives an empty
// text.
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int32_t maxChars)
{
    if (!dest || maxChars <= 0) return dest;
    int32_t i = 0;
    if (source)
        for (; i < maxChars - 1 && source[i]; ++i) dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

LPWSTR CharUpperW(LPWSTR text)
{
    const auto v = reinterpret_cast<uintptr_t>(text);
    // A value below 0x10000 is a character passed in place of a pointer, and the result comes back
    // the same way: 0x61 gives 0x41. Null takes this path too and returns null.
    if ((v >> 16) == 0) return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(win::toUpper(static_cast<char16_t>(v))));
    for (LPWSTR p = text; *p; ++p) *p = win::toUpper(*p);
    return text;
}

LPWSTR CharLowerW(LPWSTR text)
{
    const auto v = reinterpret_cast<uintptr_t>(text);
    if ((v >> 16) == 0) return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(win::toLower(static_cast<char16_t>(v))));
    for (LPWSTR p = text; *p; ++p) *p = win::toLower(*p);
    return text;
}

DWORD CharUpperBuffW(LPWSTR text, DWORD length)
{
    if (!text) return 0;
    // The count alone ends the loop; a zero unit inside the buffer does not.
    for (DWORD i = 0; i < length; ++i) text[i] = win::toUpper(text[i]);
    return length;
}

DWORD CharLowerBuffW(LPWSTR text, DWORD length)
{
    if (!text) return 0;
    for (DWORD i = 0; i < length; ++i) text[i] = win::toLower(text[i]);
    return length;
}

}  // extern "C"
