// Mapping modes of device contexts: a context's window (logical units) and viewport (device units) with
// their origins and extents, kept with the context's state (SaveDC/RestoreDC), and the conversions
// between the two. The recording drawing calls take device units as they stand; a recorded drawing is
// played into a context through its mapping with ui::playOps (the print preview shows printer pages so).
#pragma once

#include <vector>

#include "ui/gdi.h"

#define MM_TEXT 1
#define MM_ANISOTROPIC 8

extern "C" {
// MM_TEXT (one logical unit a pixel; extents 1, 1) and MM_ANISOTROPIC only; 0 for another mode or context,
// else the previous mode. Going back to MM_TEXT resets both extents.
ORVA_UI_API int SetMapMode(HDC dc, int mode);
ORVA_UI_API int GetMapMode(HDC dc);
// Extents count only under MM_ANISOTROPIC (FALSE otherwise, as for a zero extent or an unknown context).
ORVA_UI_API BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
ORVA_UI_API BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
ORVA_UI_API BOOL GetWindowExtEx(HDC dc, SIZE* size);
ORVA_UI_API BOOL GetViewportExtEx(HDC dc, SIZE* size);
ORVA_UI_API BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
ORVA_UI_API BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
ORVA_UI_API BOOL GetWindowOrgEx(HDC dc, LPPOINT point);
ORVA_UI_API BOOL GetViewportOrgEx(HDC dc, LPPOINT point);
// device = (logical - window origin) * viewport extent / window extent + viewport origin, rounded; and back.
ORVA_UI_API BOOL LPtoDP(HDC dc, LPPOINT points, int count);
ORVA_UI_API BOOL DPtoLP(HDC dc, LPPOINT points, int count);
}

namespace ui {
// Appends a recorded drawing (ui::takeOps of another context) to the context, each coordinate taken as a
// logical unit of the context's mapping; pen widths and font heights scale with it. False for an
// unknown context.
ORVA_UI_API bool playOps(HDC dc, const std::vector<DrawOp>& ops);
}  // namespace ui
