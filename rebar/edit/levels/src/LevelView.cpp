/*
 * Paints a sketch of a bar layout in a static control, picked by a kind number. PreSubclassWindow
 * measures the control once, and both drawing methods place their bars by those sizes, while the
 * outer edges come from the client rectangle at paint time. OnPaint fills the background, then
 * sends kinds 8 and 9 to drawLevelTwo and the other kinds from 0 to 11 to drawLevels; any other
 * number leaves the background alone.
 */
#include "LevelView.h"

#include <initializer_list>
#include <vector>

#include "ui/gdi.h"

namespace {
// Polyline does not close a figure, so a closed one must repeat its first point at the end.
void chain(HDC dc, std::initializer_list<POINT> points, int dx, int dy)
{
    std::vector<POINT> shifted(points);
    for (POINT& p : shifted) p.x += dx, p.y += dy;
    ::Polyline(dc, shifted.data(), static_cast<int>(shifted.size()));
}
}  // namespace

BEGIN_MESSAGE_MAP(CLevelView, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

void CLevelView::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    CRect client;
    GetClientRect(&client);
    W = client.Width();
    H = client.Height() - 2 * m;
    // For a control of 300 x 100 with m 10, H is 80 and s is 150 - 66 = 84, which puts L at 108
    // and R at 192.
    s = W / 2 - static_cast<int>(H / 1.2);
    L = W / 2 - s / 2;
    R = W / 2 + s / 2;
}

void CLevelView::setKind(int32_t type)
{
    m_type = type;
    // Before the window is attached the kind is only stored; the first paint picks it up.
    if (m_hWnd) Invalidate(TRUE);
}

// OnPaint fills the whole area itself, so erasing first would only add flicker.
BOOL CLevelView::OnEraseBkgnd(CDC*) { return TRUE; }

void CLevelView::OnEnable(BOOL) { Invalidate(TRUE); }

void CLevelView::OnPaint()
{
    CPaintDC paint(this);
    const HDC dc = paint.GetSafeHdc();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT face = client;
    face.left -= 1, face.top -= 1, face.right += 1, face.bottom += 1;
    ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
    // Tested before the enabled state, so these two kinds stay black in a disabled control.
    if (m_type == 8 || m_type == 9) {
        drawLevelTwo(dc, client);
        return;
    }
    if (m_type < 0 || m_type > 11) return;
    if (::IsWindowEnabled(m_hWnd)) {
        drawLevels(dc, client, RGB(0, 0, 0), 0);
        return;
    }
    // Disabled: an embossed white copy one pixel right and down under the grey.
    drawLevels(dc, client, RGB(255, 255, 255), 1);
    // Drawn second so that the grey lies over the white.
    drawLevels(dc, client, RGB(128, 128, 128), 0);
}

void CLevelView::drawLevels(HDC dc, const RECT& c, COLORREF colour, int d)
{
    const int left = c.left, top = c.top, right = c.right, bottom = c.bottom;
    // Heights of the upper and lower bar: 30 and 70 in a control 100 high with m 10.
    const int yU = top + m + H / 4, yD = bottom - H / 4 - m;
    HPEN thin = ::CreatePen(PS_SOLID, 1, colour), thick = ::CreatePen(PS_SOLID, 3, colour);
    // The old object is selected back before the pens are deleted, as GDI does not delete a pen
    // still selected into a device context.
    HGDIOBJ previous = ::SelectObject(dc, thin);
    // The element with both diagonals.
    chain(dc, {{L, top + m}, {R, top + m}, {R, bottom - m}, {L, bottom - m}, {L, top + m}}, d, d);
    chain(dc, {{L, top + m}, {R, bottom - m}}, d, d);
    chain(dc, {{R, top + m}, {L, bottom - m}}, d, d);
    ::SelectObject(dc, thick);
    // One U on each side, open away from the element. They sit m / 3 higher than the straight
    // bars, at 27 and 67 instead of 30 and 70, so that the two do not cover each other.
    auto uBars = [&] {
        chain(dc, {{L - 2 * m, yU - m / 3}, {L - m / 2, yU - m / 3}, {L - m / 2, yD - m / 3}, {L - 2 * m, yD - m / 3}}, d, d);
        chain(dc, {{R + 2 * m, yU - m / 3}, {R + m / 2, yU - m / 3}, {R + m / 2, yD - m / 3}, {R + 2 * m, yD - m / 3}}, d, d);
    };
    // A bar interrupted by the element, ending m before it on both sides: 0 to 98 and 202 to 300
    // at a width of 300.
    auto stopped = [&](int y) {
        chain(dc, {{left, y}, {L - m, y}}, d, d);
        chain(dc, {{R + m, y}, {right, y}}, d, d);
    };
    switch (m_type) {
    case 0: chain(dc, {{left, yU}, {right, yU}}, d, d); break;
    // Both bars turn down beside the element and end 2 * m above the bottom edge.
    case 1:
        chain(dc, {{left, yU}, {L - m / 2, yU}, {L - m / 2, bottom - 2 * m}}, d, d);
        chain(dc, {{R + m / 2, bottom - 2 * m}, {R + m / 2, yU}, {right, yU}}, d, d);
        break;
    case 2:
    case 4:
        chain(dc, {{left, yU}, {right, yU}}, d, d);
        chain(dc, {{left, yD}, {right, yD}}, d, d);
        break;
    case 3:
        stopped(yU);
        stopped(yD);
        uBars();
        break;
    case 5:
        chain(dc, {{left, yU}, {L - m, yU}, {L - m, yD}, {left, yD}}, d, d);
        chain(dc, {{right, yU}, {R + m, yU}, {R + m, yD}, {right, yD}}, d, d);
        break;
    // One closed loop across the element; the two short strokes mark its top right corner. Kind 7
    // draws such a loop on each side.
    case 6:
        chain(dc, {{left, yU}, {right, yU}, {right, yD}, {left, yD}, {left, yU}}, d, d);
        chain(dc, {{right - 5, yU}, {right - 10, yU + 5}}, d, d);
        chain(dc, {{right, yU + 5}, {right - 5, yU + 10}}, d, d);
        break;
    case 7:
        chain(dc, {{left, yU}, {L - m, yU}, {L - m, yD}, {left, yD}, {left, yU}}, d, d);
        chain(dc, {{right, yU}, {R + m, yU}, {R + m, yD}, {right, yD}, {right, yU}}, d, d);
        chain(dc, {{L - m - 5, yU}, {L - m - 10, yU + 5}}, d, d);
        chain(dc, {{L - m, yU + 5}, {L - m - 5, yU + 10}}, d, d);
        chain(dc, {{right - 5, yU}, {right - 10, yU + 5}}, d, d);
        chain(dc, {{right, yU + 5}, {right - 5, yU + 10}}, d, d);
        break;
    case 10: chain(dc, {{left, yD}, {right, yD}}, d, d); break;
    case 11:
        stopped(yD);
        uBars();
        break;
    default: break;
    }
    ::SelectObject(dc, previous);
    ::DeleteObject(thin);
    ::DeleteObject(thick);
}

void CLevelView::drawLevelTwo(HDC dc, const RECT& c)
{
    const int left = c.left, top = c.top;
    HPEN thin = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), thick = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ previous = ::SelectObject(dc, thin);
    // The right and bottom of a client rectangle lie just outside it, hence the - 1.
    chain(dc, {{c.left, c.top}, {c.right - 1, c.top}, {c.right - 1, c.bottom - 1}, {c.left, c.bottom - 1}, {c.left, c.top}},
          0, 0);
    // The integer division comes first: with H 80, yA is 13 and yB is 4 * 13 = 52, not 53. With W
    // 300, x1 is 47 and half is 150.
    const int yA = top + H / 6, yB = top + 4 * (H / 6), x1 = left + m + W / 8, half = W / 2;
    ::SelectObject(dc, thick);
    // The straight bars stop m / 2 before the U's closed side, and the U is drawn m / 2 higher to
    // stay distinct from them.
    if (m_type == 8) {
        chain(dc, {{left + m, yA}, {half - m / 2, yA}}, 0, 0);
        chain(dc, {{left + m, yB}, {half - m / 2, yB}}, 0, 0);
        chain(dc, {{x1, yA - m / 2}, {half, yA - m / 2}, {half, yB - m / 2}, {x1, yB - m / 2}}, 0, 0);
        ::SelectObject(dc, thin);
        // The U-bar's length below it.
        chain(dc, {{x1, yB + m / 2}, {x1, yB + H / 4}}, 0, 0);
        chain(dc, {{half, yB + m / 2}, {half, yB + H / 4}}, 0, 0);
        chain(dc, {{x1, yB + H / 5}, {half, yB + H / 5}}, 0, 0);
        chain(dc, {{x1 - 5, yB + H / 5 + 5}, {x1 + 5, yB + H / 5 - 5}}, 0, 0);
        chain(dc, {{half - 5, yB + H / 5 + 5}, {half + 5, yB + H / 5 - 5}}, 0, 0);
    } else {
        // The U alone, starting at the left margin, without the length dimension below it.
        chain(dc, {{left + m, yA}, {half, yA}, {half, yB}, {left + m, yB}}, 0, 0);
        ::SelectObject(dc, thin);
    }
    // The height.
    const int x2 = half + m + W / 11;
    chain(dc, {{half + m, yA}, {half + m + W / 10, yA}}, 0, 0);
    chain(dc, {{half + m, yB}, {half + m + W / 10, yB}}, 0, 0);
    // The dimension line crosses both extension lines near their ends, at x 187 for a width of
    // 300.
    chain(dc, {{x2, yA}, {x2, yB}}, 0, 0);
    chain(dc, {{x2 - 5, yA - 5}, {x2 + 5, yA + 5}}, 0, 0);
    chain(dc, {{x2 - 5, yB - 5}, {x2 + 5, yB + 5}}, 0, 0);
    ::SelectObject(dc, previous);
    ::DeleteObject(thin);
    ::DeleteObject(thick);
}
