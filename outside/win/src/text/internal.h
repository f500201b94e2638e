// Pieces shared by the text sources of the stand-in; not exported.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win::text {

constexpr char32_t kIllFormed = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at p (n > 0 bytes available). Returns the bytes consumed; cp is kIllFormed for
// an ill-formed part, which is then as long as Unicode's "maximal subpart" (at least one byte).
size_t decodeUtf8(const unsigned char* p, size_t n, char32_t& cp);
void appendUtf16(std::u16string& out, char32_t cp);
// Appends the conversion to out; strict conversions stop with false at the first ill-formed part.
bool utf8Decode(std::string_view s, std::u16string& out, bool strict);
bool utf8Encode(std::u16string_view s, std::string& out, bool strict);

// Blanks the C runtime skips before a number.
inline bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace win::text
