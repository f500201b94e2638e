// The clip box of a device context: a memory context's selected bitmap, a window context's client area.
#pragma once

#include "ui/api.h"
#include "ui/user.h"

#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// ERROR (0) for what is no context; NULLREGION with an empty box for a window without client area.
extern "C" ORVA_UI_API int GetClipBox(HDC dc, LPRECT rect);
