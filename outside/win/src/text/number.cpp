// Numbers in text, read and written as the C runtime does in the "C" locale, whatever the process locale.
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "internal.h"
#include "win/text.h"

namespace {

using win::text::isBlank;

// Anything but an ASCII letter or digit, the terminator included, gives 99. That is above the
// largest base, 36, so the digit loop in readMagnitude stops there without a separate check.
int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// Reads an integer's magnitude up to `limit` (saturating there). `negative` tells the sign that was read.
struct Magnitude {
    uint64_t value = 0;
    bool negative = false;
    bool overflow = false;
    const char16_t* end = nullptr;  // null when no digit was read
};

Magnitude readMagnitude(const char16_t* text, int base, uint64_t limit)
{
    Magnitude m;
    if (!text || base < 0 || base == 1 || base > 36) {
        if (text && (base < 0 || base == 1 || base > 36)) errno = EINVAL;
        return m;
    }
    const char16_t* p = text;
    while (isBlank(*p)) ++p;
    if (*p == u'-' || *p == u'+') m.negative = *p++ == u'-';
    // The prefix counts only with a hex digit behind it: "0x1F" can read as 31, while "0xg" reads
    // just the "0" and ends at the x. Each test runs only if the one before held, so nothing past
    // the terminator is read.
    const bool hexPrefix = p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digitValue(p[2]) < 16;
    if (base == 0) {
        if (hexPrefix)
            base = 16;
        else if (p[0] == u'0')
            base = 8;
        else
            base = 10;
    }
    if (base == 16 && hexPrefix) p += 2;
    for (; digitValue(*p) < base; ++p) {
        const unsigned d = static_cast<unsigned>(digitValue(*p));
        if (!m.overflow) {
            // Tests value * base + d > limit without a product that could wrap. With limit
            // 2147483648 and base 10, 214748364 followed by 8 still fits, as (limit - 8) / 10 is
            // 214748364; followed by 9 the quotient is 214748363, so it overflows.
            if (m.value > (limit - d) / static_cast<unsigned>(base)) {
                m.overflow = true;
                m.value = limit;
            } else {
                m.value = m.value * static_cast<unsigned>(base) + d;
            }
        }
        // Moves on after an overflow too, so the end lies behind the whole run of digits. Blanks
        // or a lone sign leave it null.
        m.end = p + 1;
    }
    return m;
}

// Saturates and sets errno to ERANGE when out of range. Success leaves errno untouched, so a
// caller that checks it must clear it first. Without digits the result is 0 and `end` is the start
// of the text, before any blanks.
template <class T>
T parseSigned(const char16_t* text, const char16_t** end, int base)
{
    using U = std::make_unsigned_t<T>;
    const uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<T>::max());
    const uint64_t maxNeg = maxPos + 1;
    // Read up to the larger limit; which one applies is known once the sign has been seen.
    Magnitude m = readMagnitude(text, base, maxNeg);
    if (end) *end = m.end ? m.end : text;
    if (!m.end) return 0;
    const uint64_t limit = m.negative ? maxNeg : maxPos;
    if (m.overflow || m.value > limit) {
        errno = ERANGE;
        return m.negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    }
    // Negated in the unsigned type because the magnitude of the minimum does not fit in T.
    return m.negative ? static_cast<T>(static_cast<U>(0) - static_cast<U>(m.value)) : static_cast<T>(m.value);
}

template <class U>
U parseUnsigned(const char16_t* text, const char16_t** end, int base)
{
    Magnitude m = readMagnitude(text, base, std::numeric_limits<U>::max());
    if (end) *end = m.end ? m.end : text;
    if (!m.end) return 0;
    // A magnitude that is too large gives the maximum even after a minus. "-1" is in range and
    // becomes 4294967295 for uint32_t.
    if (m.overflow) {
        errno = ERANGE;
        return std::numeric_limits<U>::max();
    }
    // As in C, a minus sign negates in the unsigned type.
    const U v = static_cast<U>(m.value);
    return m.negative ? static_cast<U>(static_cast<U>(0) - v) : v;
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Wider than a number needs, as strtod_l decides where it ends. All of these are ASCII, so
// narrowing to char in parseDouble loses nothing.
bool maySpellNumber(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' ||
           c == u'+' || c == u'-' || c == u'(' || c == u')' || c == u'_';
}

template <class U>
std::u16string unsignedToText(U v, int radix)
{
    if (radix < 2 || radix > 36) return {};
    // Holds the 64 binary digits of the largest 64-bit value. It fills from the back, as the
    // lowest digit comes out first.
    char16_t buf[72];
    size_t i = sizeof buf / sizeof buf[0];
    do {
        const unsigned d = static_cast<unsigned>(v % static_cast<unsigned>(radix));
        buf[--i] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10);
        v /= static_cast<unsigned>(radix);
    } while (v);
    return std::u16string(buf + i, sizeof buf / sizeof buf[0] - i);
}

template <class S>
std::u16string signedToText(S v, int radix)
{
    using U = std::make_unsigned_t<S>;
    // Other radixes show the two's complement bits: an int64_t of -1 in radix 16 is sixteen f's.
    if (radix == 10 && v < 0) return u"-" + unsignedToText(static_cast<U>(static_cast<U>(0) - static_cast<U>(v)), 10);
    return unsignedToText(static_cast<U>(v), radix);
}

}  // namespace

namespace win {

int32_t parseLong(const char16_t* text, const char16_t** end, int base)
{
    return parseSigned<int32_t>(text, end, base);
}

uint32_t parseULong(const char16_t* text, const char16_t** end, int base)
{
    return parseUnsigned<uint32_t>(text, end, base);
}

int64_t parseInt64(const char16_t* text, const char16_t** end, int base)
{
    return parseSigned<int64_t>(text, end, base);
}

uint64_t parseUInt64(const char16_t* text, const char16_t** end, int base)
{
    return parseUnsigned<uint64_t>(text, end, base);
}

double parseDouble(const char16_t* text, const char16_t** end)
{
    if (end) *end = text;
    if (!text) return 0.0;
    // Copy the leading blanks and the characters a number can be spelt with; the C library reads that
    // copy in the "C" locale and says how far it got.
    const char16_t* p = text;
    while (isBlank(*p)) ++p;
    const char16_t* start = p;
    std::string ascii;
    for (; maySpellNumber(*p); ++p) ascii.push_back(static_cast<char>(*p));
    if (ascii.empty()) return 0.0;
    char* stop = nullptr;
    const double v = strtod_l(ascii.c_str(), &stop, cLocale());
    const size_t used = static_cast<size_t>(stop - ascii.c_str());
    if (used == 0) return 0.0;
    // One char was copied per UTF-16 unit, so bytes used are also units from `start`. For "
    // 1.5kg" 3 are used and the end is the k.
    if (end) *end = start + used;
    return v;
}

// Trailing text is ignored: "12abc" gives 12, and "0x10" gives 0 because base 10 takes no prefix.
int32_t toInt(const char16_t* text)
{
    return parseLong(text, nullptr, 10);
}

int64_t toInt64(const char16_t* text)
{
    return parseInt64(text, nullptr, 10);
}

double toDouble(const char16_t* text)
{
    return parseDouble(text, nullptr);
}

std::u16string intToText(int32_t value, int radix)
{
    // Outside radix 10 the 32 bits are shown unsigned.
    if (radix != 10) return unsignedToText(static_cast<uint32_t>(value), radix);
    return signedToText(value, radix);
}

std::u16string int64ToText(int64_t value, int radix)
{
    return signedToText(value, radix);
}

std::u16string uint64ToText(uint64_t value, int radix)
{
    return unsignedToText(value, radix);
}

}  // namespace win
