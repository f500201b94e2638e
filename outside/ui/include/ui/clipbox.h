// The clip box of a device context: a memory context's selected bitmap, a window context's client area.
#pragma once

#include "ui/api.h"
#include "ui/gdi.h"
#include "ui/user.h"

#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// ERROR (0) for what is no context; NULLREGION with an empty box for a window without client area.
extern "C" ORVA_UI_API int GetClipBox(HDC dc, LPRECT rect);

// A rectangular region (a polygon of its four corners), deleted with DeleteObject.
extern "C" ORVA_UI_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
extern "C" ORVA_UI_API HRGN CreateRectRgnIndirect(const RECT* rect);
// Accepted for a context (null: no clip region): SIMPLEREGION, NULLREGION for null, ERROR for what is no
// context. Drawing is not clipped by it here: painters that select one copy only the box they need.
extern "C" ORVA_UI_API int SelectClipRgn(HDC dc, HRGN region);
