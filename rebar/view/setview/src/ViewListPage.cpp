/*
 * Measures bitmaps and draws a masked check mark, cut to a limited width.
 */
#include "ViewListPage.h"

#include <algorithm>

#include "ui/bitmap.h"

CSize BitmapSize(const CBitmap& bitmap)
{
    BITMAP size{};
    // An unloaded bitmap measures 0 by 0, so DrawCheckMark draws nothing for it.
    if (!bitmap.GetSafeHandle() || !bitmap.GetObject(sizeof size, &size)) return CSize(0, 0);
    return CSize(size.bmWidth, size.bmHeight);
}

void DrawCheckMark(CDC& dc, CBitmap& frame, CBitmap& mark, int x, int top, int maxWidth, int height)
{
    const CSize size = BitmapSize(frame);
    // A frame 16 wide with maxWidth 10 is drawn 10 wide; a negative maxWidth gives 0.
    const int width = std::max(0, std::min<int>(size.cx, maxWidth));
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&frame);
    dc.BitBlt(x, top, width, height, &memory, 0, 0, MERGEPAINT);
    memory.SelectObject(&mark);
    dc.BitBlt(x, top, width, height, &memory, 0, 0, SRCAND);
    memory.SelectObject(previous);
}
