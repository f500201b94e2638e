/*
 * Converts between UTF-8 and UTF-16 with no way to fail: what is ill-formed becomes U+FFFD and the
 * conversion goes on. The two directions share no state and do not call each other. Decoding
 * replaces one byte at a time, so a broken sequence can yield several U+FFFD, and encoding
 * replaces each lone surrogate. Text that held errors therefore does not survive a round trip.
 */
#include "win/text.h"

namespace win {

std::u16string utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end gives up only its first byte; the rest are then looked
            // at on their own.
            if (i + len > s.size()) {
                cp = 0xFFFD;
                len = 1;
            } else {
                // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for
                // lengths 2, 3 and 4.
                char32_t v = c & (0x7F >> len);
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) { ok = false; break; }
                    v = (v << 6) | (cc & 0x3F);
                }
                // Indexed by length, the smallest value that needs that many bytes. C0 80 decodes
                // to 0, below 0x80, and is refused as overlong.
                static const char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
                if (!ok || v < minFor[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
                    cp = 0xFFFD;
                    // Back to one byte, so a good character behind a broken lead byte is not
                    // swallowed: in E2 41 28 the 41 is still read as "A".
                    len = 1;
                } else {
                    cp = v;
                }
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            // The low half was used up here, so the loop must not see it again as a lone
            // surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+00E9 splits into 3 and 0x29, giving C3 A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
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
    return out;
}

}  // namespace win
