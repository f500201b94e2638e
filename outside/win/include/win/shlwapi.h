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
// The path with its "." parts gone and each ".." taking the part before it away (never the root) into
// `out` (MAX_PATH characters); forward slashes stay as they are written. FALSE, `out` empty, for a null
// path or a result that does not fit.
ORVA_WIN_API BOOL PathCanonicalizeW(LPWSTR out, LPCWSTR path);
// The path from `from` (a folder when its attributes have FILE_ATTRIBUTE_DIRECTORY, else a file whose
// folder counts) to `to` into `out` (MAX_PATH characters), parts compared without regard to case and
// separated by backslashes: ".\" when `to` lies below the folder, else one "..\" per part to climb.
// FALSE, `out` empty, when the two have different roots or a path is null.
ORVA_WIN_API BOOL PathRelativePathToW(LPWSTR out, LPCWSTR from, DWORD fromAttributes, LPCWSTR to, DWORD toAttributes);
}
