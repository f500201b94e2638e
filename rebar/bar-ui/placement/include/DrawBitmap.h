// Bitmaps of the resource library drawn aligned in a rectangle: 1 left, 4 right, 2 centre; 8 top, 0x20
// bottom, 0x10 middle.
#pragma once

#include "ui/afx.h"

// With MERGEPAINT; with `fill` the rectangle is first filled with the window colour (0xC0C0C0 when the
// window of the context is disabled).
void DrawBitmapAligned(CDC& dc, const RECT& rect, CBitmap& bitmap, UINT alignment, bool fill);
// With SRCAND, no fill.
void DrawBitmapAlignedAnd(CDC& dc, const RECT& rect, CBitmap& bitmap, UINT alignment);
