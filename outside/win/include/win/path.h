// Windows-form paths inside the system, Linux paths underneath.
//
// A drive letter X: stands for the folder in ORVA_DRIVE_X, else ORVA_DRIVES_ROOT/x, else
// $HOME/.local/share/orva/drives/x; a UNC path \\server\share\... for ORVA_UNC_ROOT/server/share (default
// $HOME/.local/share/orva/unc). ".." never climbs above a drive or share root. A path that starts with '/'
// is a Linux path and keeps its components (backslashes still become slashes). Relative paths are taken
// against the process's current folder.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace win {
// Maps a Windows-form path to the Linux path it names. Where the name does not exist as written, each
// component is looked up without regard to case; components that do not exist at all stay as written.
// Empty for a path that cannot name a file (empty, a device name, a malformed UNC name).
ORVA_WIN_API std::string hostPath(std::u16string_view windowsPath);
// The Windows form the system's code expects: a Linux path below a drive or UNC root becomes "X:\..." or
// "\\server\share\...". Any other absolute Linux path keeps its Linux form ('/', "." and ".." resolved),
// which hostPath accepts back unchanged. A relative path gets backslashes.
ORVA_WIN_API std::u16string windowsPath(std::string_view linuxPath);
}  // namespace win
