#include "KuObr.h"

#include <algorithm>
#include <cmath>

#include "PenScope.h"

CKuObr::~CKuObr() = default;

BEGIN_MESSAGE_MAP(CKuObr, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CKuObr::PreSubclassWindow()
{
    GetClientRect(&clientRect);
    CButton::PreSubclassWindow();
}

BOOL CKuObr::OnEraseBkgnd(CDC* dc)
{
    RECT r{};
    GetWindowRect(&r);
    ScreenToClient(&r);
    CBrush black(RGB(0, 0, 0));
    dc->FillRect(&r, &black);
    return TRUE;
}

// Built in model units in which the bar is 6 wide, then fitted into the client area with 20 pixels to
// spare on each side. The bar runs to the right below the centre of the bend; the tail turns back from
// the bend by the angle.
void CKuObr::OnPaint()
{
    CPaintDC dc(this);
    const double w = clientRect.right, h = clientRect.bottom;
    const double tail = 6 * tailLength / barDiameter;
    const double radius = 3 * mandrelDiameter / barDiameter;
    const double c = std::cos(-angle), s = std::sin(-angle);
    auto turn = [&](double x, double y) { return std::pair<double, double>{x * c - y * s, x * s + y * c}; };
    const auto [p1x, p1y] = turn(0, -radius);
    const auto [tx, ty] = turn(tail, 0);
    const double p2x = p1x + tx, p2y = p1y + ty;
    const double barEnd = w - 10;
    const double midX = (barEnd - radius) / 2, midY = (p2y + radius) / 2;
    const double extentX = barEnd + radius, extentY = radius - p2y;
    const double k = std::min((w - 40) / extentX, (h - 40) / extentY);
    // A control too small for the margins, or sizes with no diameter to compare them with, give no
    // usable scale: nothing is drawn rather than a picture turned inside out or a pen of no width.
    if (!std::isfinite(k) || k <= 0 || !std::isfinite(tail) || !std::isfinite(radius)) return;
    auto mapX = [&](double x) { return (x - midX) * k + w / 2; };
    auto mapY = [&](double y) { return (y - midY) * k + h / 2; };
    auto map = [&](double x, double y) { return POINT{LONG(mapX(x)), LONG(mapY(y))}; };
    const POINT p1 = map(p1x, p1y), p2 = map(p2x, p2y), p3 = map(0, radius), p4 = map(barEnd, radius);
    // The bend's box and end are cut to pixels only after the radius is added.
    const double ox = mapX(0), oy = mapY(0), r = radius * k;
    PenScope pen(dc, PS_SOLID, static_cast<int>(6 * k), RGB(255, 0, 255));
    dc.MoveTo(p1);
    dc.LineTo(p2);
    dc.MoveTo(p3);
    dc.LineTo(static_cast<int>(w - 20), p4.y);
    dc.Arc(int(ox - r), int(oy - r), int(ox + r), int(oy + r), p1.x, p1.y, int(ox), int(oy + r));
}
