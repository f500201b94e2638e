// The shell's path helpers on Windows-form paths (text only: nothing is looked up on disk).
#pragma once

#include "win/types.h"

extern "C" {
// True unless the path starts at a root: "\", "/", a drive ("X:") or a UNC name. Null is relative.
ORVA_WIN_API BOOL PathIsRelativeW(LPCWSTR path);
// Joins a folder and a file into `out` (MAX_PATH characters): a file that starts at a root stands
// alone, otherwise it follows the folder after one backslash; "." parts go and ".." takes the part
// before it away (never the root). Forward slashes become backslashes. Null, `out` empty, when both are
// empty or null, or when the result would not fit.
ORVA_WIN_API LPWSTR PathCombineW(LPWSTR out, LPCWSTR folder, LPCWSTR file);
}
