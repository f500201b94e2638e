#include "encoding.h"

#include "win/text.h"

namespace win::text8 {

// Converts whole file contents between bytes and UTF-16. The decoder picks the encoding from the
// leading mark and hands it back, so that the encoder can later write the text in the same form.
// ANSI text passes through the two code page helpers in both directions, and their loss flag feeds
// the result.
std::u16string ansiToUtf16(std::string_view bytes) { return narrowToWide(bytes, CP_ACP); }

bool utf16ToAnsi(std::u16string_view text, std::string& out)
{
    bool lost = false;
    // The output is assigned even when characters were lost, so it counts only if the result is
    // true.
    out = wideToNarrow(text, CP_ACP, false, &lost);
    return !lost;
}

bool validUtf8(std::string_view s)
{
    std::u16string unused;
    return utf8ToUtf16Strict(s, unused);
}

std::u16string decode(const uint8_t* data, size_t size, Encoding& encoding, bool& exact)
{
    exact = true;
    if (size >= 2 && (data[0] == 0xFF && data[1] == 0xFE)) {
        encoding = Encoding::Utf16LeBom;
        exact = size % 2 == 0;
        // The division drops an odd last byte: size 5 gives (5 - 2) / 2 = 1 character, and exact
        // is already false.
        std::u16string out((size - 2) / 2, u'\0');
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
        return out;
    }
    if (size >= 2 && (data[0] == 0xFE && data[1] == 0xFF)) {
        encoding = Encoding::Utf16BeBom;
        exact = size % 2 == 0;
        std::u16string out((size - 2) / 2, u'\0');
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>((data[2 + 2 * i] << 8) | data[3 + 2 * i]);
        return out;
    }
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        encoding = Encoding::Utf8Bom;
        std::string_view body(reinterpret_cast<const char*>(data) + 3, size - 3);
        exact = validUtf8(body);
        return utf8ToUtf16(body);
    }
    // Empty input and UTF-8 without a mark end up here too.
    encoding = Encoding::Ansi;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string out = ansiToUtf16(bytes);
    // Bytes the code page does not define do not come back as they were.
    std::string back;
    exact = utf16ToAnsi(out, back) && back == bytes;
    return out;
}

bool encode(std::u16string_view text, Encoding encoding, std::string& out)
{
    out.clear();
    switch (encoding) {
    case Encoding::Ansi: return utf16ToAnsi(text, out);
    case Encoding::Utf8Bom:
        out = "\xEF\xBB\xBF" + utf16ToUtf8(text);
        return true;
    case Encoding::Utf16LeBom:
    case Encoding::Utf16BeBom: {
        bool le = encoding == Encoding::Utf16LeBom;
        out.reserve(2 + text.size() * 2);
        out += le ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t c : text) {
            // Units are split without checking surrogates: 0x20AC gives lo 0xAC and hi 0x20,
            // written AC 20 or 20 AC.
            char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            out.push_back(le ? lo : hi);
            out.push_back(le ? hi : lo);
        }
        return true;
    }
    }
    // Reached only by a value outside the enumerators, with the output left empty.
    return false;
}

}  // namespace win::text8
