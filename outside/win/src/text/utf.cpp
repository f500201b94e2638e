// UTF-8 and UTF-16 at the edges of the system.
#include "internal.h"
#include "win/text.h"

namespace win {
namespace text {

// Reads one code point and returns the bytes it took, always at least 1, so a caller's loop moves
// on. Needs n >= 1, as the first byte is read unchecked. Ill-formed input is told through `cp`,
// not through the length.
size_t decodeUtf8(const unsigned char* p, size_t n, char32_t& cp)
{
    const unsigned c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // Well-formed sequences as Unicode lists them: the second byte's range depends on the first, which
    // rules out overlong forms, surrogates and values above U+10FFFF without decoding them first.
    size_t need;
    char32_t v;
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        v = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        v = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        cp = kIllFormed;
        return 1;
    }
    for (size_t i = 1; i <= need; ++i) {
        // The text ends inside a sequence: E2 82 at the end gives one ill-formed part of 2 bytes.
        if (i >= n) {
            cp = kIllFormed;
            return i;
        }
        const unsigned cc = p[i];
        if (cc < lo || cc > hi) {
            // The maximal ill-formed part ends before the byte that does not fit.
            cp = kIllFormed;
            return i;
        }
        // Only the second byte has a special range; later ones take 80 to BF.
        lo = 0x80;
        hi = 0xBF;
        // Each further byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC.
        v = (v << 6) | (cc & 0x3F);
    }
    cp = v;
    return need + 1;
}

// Trusts its caller to pass a valid code point. U+1F600 less 0x10000 is 0xF600, which splits into
// D83D and DE00.
void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Appends to `out`. A strict failure returns midway and leaves what was decoded so far, which is
// why utf8ToUtf16Strict works on a temporary.
bool utf8Decode(std::string_view s, std::u16string& out, bool strict)
{
    // Enough for the whole result: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(out.size() + s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        const size_t len = decodeUtf8(p + i, s.size() - i, cp);
        if (cp == kIllFormed) {
            if (strict) return false;
            cp = 0xFFFD;
        }
        appendUtf16(out, cp);
        i += len;
    }
    return true;
}

// Appends like utf8Decode, and a strict failure also leaves the part already encoded.
bool utf8Encode(std::u16string_view s, std::string& out, bool strict)
{
    out.reserve(out.size() + s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // The bounds test comes before s[i + 1] is read, so a high surrogate at the very end falls
        // through to the lone surrogate case.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (strict) return false;
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // For U+20AC the three parts are 2, 2 and 0x2C, giving E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

}  // namespace text

std::u16string utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    text::utf8Decode(s, out, false);
    return out;
}

std::string utf16ToUtf8(std::u16string_view s)
{
    std::string out;
    text::utf8Encode(s, out, false);
    return out;
}

// `out` is replaced, not appended to, and only on success; a failure leaves it as it was.
bool utf8ToUtf16Strict(std::string_view s, std::u16string& out)
{
    std::u16string tmp;
    if (!text::utf8Decode(s, tmp, true)) return false;
    out = std::move(tmp);
    return true;
}

bool utf16ToUtf8Strict(std::u16string_view s, std::string& out)
{
    std::string tmp;
    if (!text::utf8Encode(s, tmp, true)) return false;
    out = std::move(tmp);
    return true;
}

}  // namespace win
