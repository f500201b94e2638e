/*
 * Paints one of eight fixed line diagrams in a static control, chosen by pictureNumber at each
 * paint; for any other number nothing is drawn. Coordinates are client pixels with y growing
 * downwards, partly constant and partly taken from the client size, so a picture does not scale as
 * a whole. The arcs rely on the default counterclockwise direction of the device context: swapping
 * start and end would draw the opposite part of the ellipse.
 */
#include "Obraz.h"

#include <cmath>
#include <initializer_list>

#include "PenScope.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

void line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void polyline(CDC& dc, std::initializer_list<POINT> points)
{
    bool first = true;
    // LineTo starts at the current position, so the first point only moves there; a single point
    // draws nothing.
    for (const POINT& p : points) {
        if (first)
            dc.MoveTo(p);
        else
            dc.LineTo(p);
        first = false;
    }
}

void frame(CDC& dc, int w, int h)
{
    CBrush black(kBlack);
    // FrameRect leaves out the right and bottom edges of the rectangle, so the full size puts the
    // border on the last visible pixels.
    RECT r{0, 0, w, h};
    dc.FrameRect(&r, &black);
}

// The corner picture is drawn turned so that the corner points down; -44.95 degrees, not -45.
class Turned {
public:
    Turned(int cy) : m_cy(cy) {}
    POINT operator()(double x, double y) const
    {
        const double t = -0.7845254987714512;
        // The turn is about (5, m_cy), which stays in place. A point 100 below it lands at (75,
        // m_cy + 70), cut to whole pixels only after turning.
        const double dx = x - 5, dy = y - m_cy;
        return POINT{static_cast<LONG>(5 + dx * std::cos(t) - dy * std::sin(t)),
                     static_cast<LONG>(m_cy + dx * std::sin(t) + dy * std::cos(t))};
    }
    void line(CDC& dc, double x1, double y1, double x2, double y2) const
    {
        dc.MoveTo((*this)(x1, y1));
        dc.LineTo((*this)(x2, y2));
    }

private:
    double m_cy;
};

}  // namespace

CObraz::~CObraz() = default;

BEGIN_MESSAGE_MAP(CObraz, CStatic)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CObraz::OnLButtonDown(UINT, CPoint) { Default(); }

void CObraz::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    const int w = client.right, h = client.bottom;
    halfWidth = w / 2;
    halfHeight = h / 2;
    switch (pictureNumber) {
    case 1: drawCoverCorner(dc, w, h); break;
    case 4: drawBend(dc, w, h); break;
    case 5: drawHook(dc, w, h); break;
    case 6: drawSegmentFromStart(dc, w, h); break;
    case 7: drawSegmentFromEnd(dc, w, h); break;
    case 8: drawBrokenArc(dc, w, h); break;
    case 9: drawHalfArc(dc, w, h); break;
    case 10: drawOuterArc(dc, w, h); break;
    default: break;
    }
}

void CObraz::drawCoverCorner(CDC& dc, int w, int h)
{
    const int cy = h / 2;
    // Divided as a double to keep the half: with h 102, cy is 51 and c is 76.5.
    const double c = h - cy / 2.0;
    const Turned t(cy);
    frame(dc, w, h);
    {
        PenScope pen(dc, PS_SOLID, 2, kBlack);
        dc.MoveTo(t(5, cy));
        dc.LineTo(t(5, h - 5));
        dc.LineTo(t(h, h - 5));  // the client height on purpose: the edge is as long as the picture is high
    }
    {
        PenScope pen(dc, PS_SOLID, 3, kBlack);
        dc.MoveTo(t(h - cy, cy + 20));
        dc.LineTo(t(45, cy + 20));
        dc.LineTo(t(45, cy + 40));
        dc.LineTo(t(c, cy + 40));
    }
    {
        PenScope pen(dc, PS_SOLID, 1, kBlack);
        // Cover to the bar surface.
        t.line(dc, c, h, c, cy + 35);
        t.line(dc, c - 5, h, c + 5, h - 10);
        t.line(dc, c - 5, cy + 45, c + 5, cy + 35);
        // Distance of the axis.
        t.line(dc, h - cy, cy + 25, h - cy, h);
        t.line(dc, h - cy - 5, cy + 35, h - cy + 5, cy + 25);
        t.line(dc, h - cy - 5, h, h - cy + 5, h - 10);
        // End cover.
        t.line(dc, 0, h - 25, 50, h - 25);
        t.line(dc, 45, h - 15, 45, h - 35);
        t.line(dc, 0, h - 20, 10, h - 30);
        t.line(dc, 40, h - 20, 50, h - 30);
    }
    // A dotted pen fills its gaps with the background colour unless the mode is transparent; the
    // old mode is put back afterwards.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    {
        PenScope pen(dc, PS_DOT, 1, kBlack);
        t.line(dc, 15, cy + 30, c + 5, cy + 30);
    }
    dc.SetBkMode(oldMode);
}

void CObraz::drawBend(CDC& dc, int w, int h)
{
    const int cx = w / 2, cy = h / 2;
    frame(dc, w, h);
    {
        PenScope pen(dc, PS_SOLID, 1, kBlack);
        // The tail's outline is open at the bottom and ends at cy, where the two arcs take over.
        polyline(dc, {{50, cy}, {50, 10}, {20, 10}, {20, cy}});
        line(dc, 70, cy + 20, 140, cy + 20);
        line(dc, 70, cy + 50, 140, cy + 50);
        // Both arcs run from the left to the bottom about (70, cy), with radii 20 and 50. The bar
        // is thus 30 wide and meets the straight lines at cy + 20 and cy + 50, so these numbers
        // must change together.
        dc.Arc(50, cy - 20, 90, cy + 20, 50, cy, 70, cy + 20);
        dc.Arc(20, cy - 50, 120, cy + 50, 20, cy, 70, cy + 50);
        line(dc, 150, cy + 20, w - 20, cy + 20);
        line(dc, 150, cy + 50, w - 20, cy + 50);
        // From here on the dimensions: on the right the circle's height and the bar's thickness,
        // on the left the tail's length.
        line(dc, cx + 20, cy - 20, w - 20, cy - 20);
        line(dc, w - 30, cy + 55, w - 30, cy - 20);
        line(dc, w - 33, cy - 23, w - 25, cy - 15);
        line(dc, w - 33, cy + 17, w - 25, cy + 25);
        line(dc, w - 33, cy + 47, w - 25, cy + 55);
        line(dc, 55, 10, cx - 20, 10);
        line(dc, 70, cy, cx - 20, cy);
        line(dc, cx - 25, 10, cx - 25, cy);
        line(dc, cx - 28, 7, cx - 20, 15);
        line(dc, cx - 28, cy - 3, cx - 20, cy + 5);
    }
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    {
        PenScope pen(dc, PS_DOT, 1, kBlack);
        // Equal start and end points give the full circle, here the dotted rest of the inner one.
        dc.Arc(50, cy - 20, 90, cy + 20, 50, cy, 50, cy);
    }
    dc.TextOut(w - 53, cy + 25, u"ds", 2);
    dc.SetBkMode(oldMode);
}

void CObraz::drawHook(CDC& dc, int w, int h)
{
    const int cx = w / 2, cy = h / 2;
    frame(dc, w, h);
    {
        PenScope pen(dc, PS_SOLID, 1, kBlack);
        // The tail runs back above the bend and is closed at its free end, cx.
        polyline(dc, {{70, cy - 20}, {cx, cy - 20}, {cx, cy - 40}, {70, cy - 40}});
        line(dc, 70, cy + 20, cx - 5, cy + 20);
        line(dc, 70, cy + 40, cx - 5, cy + 40);
        // Half circles from the top over the left to the bottom, radii 20 and 40 about (70, cy),
        // so the bar is 20 wide on both sides of the bend.
        dc.Arc(50, cy - 20, 90, cy + 20, 70, cy - 20, 70, cy + 20);
        dc.Arc(30, cy - 40, 110, cy + 40, 70, cy - 40, 70, cy + 40);
        line(dc, 150, cy + 20, w - 20, cy + 20);
        line(dc, 150, cy + 40, w - 20, cy + 40);
        line(dc, cx + 20, cy - 20, w - 20, cy - 20);
        line(dc, w - 30, cy + 45, w - 30, cy - 20);
        line(dc, w - 33, cy - 23, w - 25, cy - 15);
        line(dc, w - 33, cy + 17, w - 25, cy + 25);
        line(dc, w - 33, cy + 37, w - 25, cy + 45);
        line(dc, 70, cy - 47, cx, cy - 47);
        line(dc, 70, cy - 53, 70, cy - 41);
        line(dc, cx, cy - 53, cx, cy - 41);
        line(dc, 67, cy - 44, 75, cy - 52);
        line(dc, cx - 3, cy - 44, cx + 5, cy - 52);
    }
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    {
        PenScope pen(dc, PS_DOT, 1, kBlack);
        dc.Arc(50, cy - 20, 90, cy + 20, 50, cy, 50, cy);
    }
    dc.TextOut(w - 53, cy + 25, u"ds", 2);
    dc.SetBkMode(oldMode);
}

namespace {

// The divided bar of pictures 6 and 7: crosses at both ends and at `third`, the end segment d1-d2
// dimensioned; the extension lines in the order given.
void drawDividedBar(CDC& dc, int w, int h, int third, int d1, int d2, bool fromEnd)
{
    frame(dc, w, h);
    {
        PenScope pen(dc, PS_SOLID, 2, kBlack);
        line(dc, 10, 10, w - 10, 10);
        for (int x : {10, w - 10, third}) {
            line(dc, x - 5, 5, x + 5, 15);
            line(dc, x + 5, 5, x - 5, 15);
        }
    }
    PenScope pen(dc, PS_SOLID, 1, kBlack);
    // Changes only which extension line is drawn first, not where they stand.
    const int first = fromEnd ? d2 : d1, second = fromEnd ? d1 : d2;
    line(dc, first, 15, first, h - 2);
    line(dc, second, 15, second, h - 2);
    line(dc, d1, h - 15, d2, h - 15);
    line(dc, d1 - 5, h - 10, d1 + 5, h - 20);
    line(dc, d2 - 5, h - 10, d2 + 5, h - 20);
}

}  // namespace

void CObraz::drawSegmentFromStart(CDC& dc, int w, int h) { drawDividedBar(dc, w, h, 50, 10, 50, false); }

// The mirror image of the picture above: at width 200 the cross stands at 150 and the dimension
// runs from 150 to 190.
void CObraz::drawSegmentFromEnd(CDC& dc, int w, int h) { drawDividedBar(dc, w, h, w - 50, w - 50, w - 10, true); }

void CObraz::drawArchOutline(CDC& dc, int w, int h)
{
    PenScope pen(dc, PS_SOLID, 4, kBlack);
    line(dc, 10, 60, 10, h - 10);
    line(dc, w - 10, 60, w - 10, h - 10);
    // From right to left over the top: the upper half of the ellipse, which peaks at y 40 and
    // meets both legs at y 60.
    dc.Arc(10, 40, w - 10, 80, w - 10, 60, 10, 60);
}

void CObraz::drawBrokenArc(CDC& dc, int w, int h)
{
    drawArchOutline(dc, w, h);
    // m is the middle height of the arc's box and q a quarter of its width: w 200 and h 101 give
    // 76 and 45.
    const int m = 36 + (h + 15 - 36) / 2, q = (w - 20) / 4;
    PenScope pen(dc, PS_SOLID, 4, kRed);
    // Start and end give directions from the centre, not points on the curve. The first arc rises
    // from the right, the second comes down to the left, and the gap between them is the break at
    // the top.
    dc.Arc(10, 36, w - 10, h + 15, w - 10, m, w - 10 - q, 41);
    dc.Arc(10, 36, w - 10, h + 15, 10 + q, 41, 10, m);
}

void CObraz::drawHalfArc(CDC& dc, int w, int h)
{
    drawArchOutline(dc, w, h);
    // The middle height of the box, so the arc is exactly its upper half; h 101 gives 81.
    const int m = 41 + (h + 20 - 41) / 2;
    PenScope pen(dc, PS_SOLID, 4, kRed);
    dc.Arc(10, 41, w - 10, h + 20, w - 10, m, 10, m);
}

void CObraz::drawOuterArc(CDC& dc, int w, int h)
{
    drawArchOutline(dc, w, h);
    PenScope pen(dc, PS_SOLID, 4, kRed);
    // The box spans the full height while the directions stay at y 60: at h 120 this is half the
    // ellipse, and in a taller control less.
    dc.Arc(10, 0, w - 10, h, w - 10, 60, 10, 60);
}
