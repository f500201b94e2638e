// 8-bit text of INI and REGEDIT4 files: the system's ANSI code page, and the Unicode forms with a mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace win::text8 {

std::u16string ansiToUtf16(std::string_view bytes);
// False when a character has no form in the code page (nothing is replaced by '?').
bool utf16ToAnsi(std::u16string_view text, std::string& out);

bool validUtf8(std::string_view bytes);

enum class Encoding { Ansi, Utf8Bom, Utf16LeBom, Utf16BeBom };

// Decodes by byte-order mark (none means ANSI). `exact` is false when the bytes do not round-trip (an odd
// UTF-16 byte count, invalid UTF-8, bytes the ANSI code page does not define), so a writer knows that it
// would change what it did not touch.
std::u16string decode(const uint8_t* data, size_t size, Encoding& encoding, bool& exact);
// Encodes with the mark of the encoding; false when ANSI cannot hold the text.
bool encode(std::u16string_view text, Encoding encoding, std::string& out);

}  // namespace win::text8
