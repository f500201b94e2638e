// Windows-form paths inside the system, Linux paths underneath.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace win {
// Maps a Windows-form path (backslashes, drive letters) to the Linux path it names. Where the name does
// not exist as written, each component is looked up without regard to case.
ORVA_WIN_API std::string hostPath(std::u16string_view windowsPath);
}  // namespace win
