/*
 * A static control that paints a bitmap through a mask, both picked by a picture kind from one
 * table and loaded in the constructor.
 */
#include "ViewBmp.h"

#include "ui/bitmap.h"

namespace {
struct Pictures {
    int mask, image;
};
constexpr Pictures kPictures[] = {{133, 132}, {133, 135}, {133, 134}, {0, 0},
                                  {148, 145}, {149, 146}, {150, 147}, {152, 151}};
}  // namespace

// Kinds of 8 and above give 0, as the empty entry 3 does, and the constructor then loads nothing.
// Kind 4 gives mask 148 and image 145.
int CViewBmp::maskOf(uint32_t kind) { return kind < 8 ? kPictures[kind].mask : 0; }
int CViewBmp::imageOf(uint32_t kind) { return kind < 8 ? kPictures[kind].image : 0; }

CViewBmp::CViewBmp(uint32_t kind) : kind(kind)
{
    if (maskOf(kind)) mask.LoadBitmap(static_cast<UINT>(maskOf(kind)));
    if (imageOf(kind)) image.LoadBitmap(static_cast<UINT>(imageOf(kind)));
}

BEGIN_MESSAGE_MAP(CViewBmp, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CViewBmp::OnPaint()
{
    CPaintDC dc(this);
    if (!mask.GetSafeHandle() || !image.GetSafeHandle()) return;
    BITMAP size{};
    mask.GetObject(sizeof size, &size);
    CRect client, window;
    GetClientRect(&client);
    GetWindowRect(&window);
    ScreenToClient(&window);
    // A control smaller than the picture clips it centred: the offsets go negative.
    const int x = (client.Width() - size.bmWidth) / 2 + window.left;
    const int y = (client.Height() - size.bmHeight) / 2 + window.top;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&mask);
    // MERGEPAINT ORs in the inverted mask, so black mask pixels turn white and white ones keep the
    // background; the SRCAND pass then lays the image onto the white.
    dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, MERGEPAINT);
    memory.SelectObject(&image);
    dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCAND);
    memory.SelectObject(previous);
}
