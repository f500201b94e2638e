#include "DrawBitmap.h"

#include "ui/bitmap.h"
#include "ui/palette.h"

#ifndef MERGEPAINT
#define MERGEPAINT 0x00BB0226u
#endif

namespace {

void drawAligned(CDC& dc, const RECT& rect, CBitmap& bitmap, UINT alignment, DWORD rop)
{
    BITMAP size{};
    if (!bitmap.GetSafeHandle() || !bitmap.GetObject(sizeof size, &size)) return;
    const int w = size.bmWidth, h = size.bmHeight;
    int x = rect.left, y = rect.top;
    if (alignment & 4) x = rect.right - w;
    else if (alignment & 2) x = rect.left + (rect.right - rect.left - w) / 2;
    if (alignment & 0x20) y = rect.bottom - h;
    else if (alignment & 0x10) y = rect.top + (rect.bottom - rect.top - h) / 2;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.BitBlt(x, y, w, h, &memory, 0, 0, rop);
    memory.SelectObject(old);
}

}  // namespace

void DrawBitmapAligned(CDC& dc, const RECT& rect, CBitmap& bitmap, UINT alignment, bool fill)
{
    if (fill) {
        HWND window = ::WindowFromDC(dc.GetSafeHdc());
        dc.FillSolidRect(&rect, window && !::IsWindowEnabled(window) ? RGB(0xC0, 0xC0, 0xC0) : ::GetSysColor(COLOR_WINDOW));
    }
    drawAligned(dc, rect, bitmap, alignment, MERGEPAINT);
}

void DrawBitmapAlignedAnd(CDC& dc, const RECT& rect, CBitmap& bitmap, UINT alignment)
{
    drawAligned(dc, rect, bitmap, alignment, SRCAND);
}
