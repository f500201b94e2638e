// The shell's light-weight path helpers that dialogs use.
#pragma once

#include "ui/api.h"
#include "win/types.h"

extern "C" {
// Shortens a path in place so that it fits `width` pixels in the context's font: folders in the middle
// give way to "...", then the file name is cut with "..." as a last resort. TRUE when it fits (as given or
// shortened); a path of up to MAX_PATH characters.
ORVA_UI_API BOOL PathCompactPathW(HDC dc, LPWSTR path, UINT width);
}
