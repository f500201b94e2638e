// Text services of the stand-in: UTF-16 (char16_t) is the wide text of the whole system.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace win {
// Conversions at the edges (file names, console, logs). Invalid sequences become U+FFFD.
ORVA_WIN_API std::u16string utf8ToUtf16(std::string_view s);
ORVA_WIN_API std::string utf16ToUtf8(std::u16string_view s);
}  // namespace win
