// Pictures of the closed rectangular links sized by the client height: type 50 with two hook ends in its
// top-left corner, type 53 with its ends overlapping along the top side.
#include "links_kit.h"

using namespace pictures;

// Both links take their height from yt and yb and derive their width from that height, using cx
// mainly as the axis, so a wider client alone does not stretch the rectangle. Corner coordinates
// are worked out first and then reused by the bar, the dimensions and the labels, in that order.
// Point marks, strokes and ticks go out in lists, and a dimension is therefore spread over several
// of them: its line and end strokes in one, its ticks in another.
void CTtBObr::drawShape50(CDC* dc) {
    const int CX = cx, T = yt, B = yb;
    // On a low client h turns negative and the rectangle is drawn from right to left; nothing is clamped.
    const int y1 = T + 25, y2 = B - 40, h = y2 - y1, w = h / 5 + h / 2, q = w / 4, x1 = CX - w, x2 = CX + w;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
        // The hook ends are parallel 45 degree strokes, one starting q along the top side and the
        // other q down the left side, mirror images about the corner's diagonal.
        line(dc, x1 + q, y1, x1 + 2 * q, y1 + q);
        line(dc, x1, y1 + q, x1 + q, y1 + 2 * q);
    }
    {
        auto pen = dimensionPen(dc, *this);
        marks(*this, dc, {{x1 - 20, y2 + 20}, {x2 + 20, y2 + 20}, {x2, y1 - 20}});
        strokes(dc, {{{x1, y2 + 20}, {x1, B}},
                     {{x2, y2 + 20}, {x2, B}},
                     {{x1 - 80, y1}, {x1 - 80, y2}},
                     {{x1 - 20, y2 - 20}, {x1 - 20, y2}},
                     {{CX, y2}, {CX, y2 + 20}},
                     {{x2 + 20, y2 - 20}, {x2 + 20, y2}},
                     {{CX, y1}, {CX, y1 - 20}},
                     {{x1, B}, {x2, B}},
                     {{x1 - 100, y1}, {x1 - 60, y1}},
                     {{x1 - 100, y2}, {x1 - 60, y2}},
                     {{x1 - 20, y2 - 10}, {x1, y2 - 10}},
                     {{CX - 5, y2 + 20}, {CX + 5, y2 + 20}},
                     {{x2 + 20, y2 - 10}, {x2, y2 - 10}},
                     {{CX - 5, y1 - 20}, {CX + 5, y1 - 20}}});
        ticks(*this, dc,
              {{x1, B}, {x2, B}, {x1 - 80, y1}, {x1 - 80, y2}, {x1 - 20, y2 - 10}, {x1, y2 - 10}, {CX, y2},
               {CX, y2 + 20}, {x2, y2 - 10}, {x2 + 20, y2 - 10}, {CX, y1}, {CX, y1 - 20}});
    }
    // Each variant fixes the width by A or K3 and the height by B or K4, which gives the four
    // pairs.
    drawLabels(*this, dc,
               {{u"P1", x1 - 20, y2 + 30},
                {u"P2", x2 + 20, y2 + 30},
                {u"P3", x2 + 10, y1 - 20},
                {u"K1", x1 - 18, y2 - 30},
                {u"K2", CX + 7, y2 + 4},
                {u"K3", x2 + 2, y2 - 30},
                {u"K4", CX + 7, y1 - 18},
                {u"A", CX - 5, B - 15},
                {u"B", x1 - 100, y1 + h / 2 - 5}},
               {u"A B", u"K3 K4", u"K3 B", u"A K4"});
}

void CTtBObr::drawShape53(CDC* dc) {
    const int CX = cx, T = yt, B = yb;
    // The width is twice the height less 10. With T = 0, B = 180 and CX = 150, the sides are at 55
    // and 245, x3 is 282 and x4 is 182.
    const int y1 = T + 40, y2 = B - 40, x1 = CX - (y2 - y1) + 5, x2 = CX + (y2 - y1) - 5, x3 = x2 + CX / 4,
              x4 = x2 - (x2 - x1) / 3, y3 = y1 + 3, xP3 = x2 + (x3 - x2) / 2;
    {
        auto pen = barPen(dc, *this);
        // The bar starts at x3, beyond the right side, goes round the link and returns under its
        // own start to x4. Being 3 lower, y3 keeps the lapped strands apart.
        polyline(dc, {{x3, y1}, {x1, y1}, {x1, y2}, {x2, y2}, {x2, y3}, {x4, y3}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        marks(*this, dc, {{x1 - 20, y2 + 20}, {x2 + 20, y2 + 20}, {xP3, y1 - 20}});
        cornerCovers(*this, dc, x1, x2, y2 - 20, {x2 - 20, y2, y2 + 20}, {CX, y1, y1 - 20});
        strokes(dc, {{{x1, T - 5}, {x1, y1 - 5}},
                     {{x3, T - 5}, {x3, y1 - 5}},
                     {{x1 - 40, y1}, {x1 - 40, y2}},
                     {{x1, y2 + 20}, {x1, B + 5}},
                     {{x2, y2 + 20}, {x2, B + 5}},
                     {{x4, y1 + 8}, {x4, y1 + 30}},
                     {{x1, T + 10}, {x3, T + 10}},
                     {{x1 - 60, y1}, {x1 - 30, y1}},
                     {{x1 - 60, y2}, {x1 - 30, y2}},
                     {{x1, B}, {x2, B}},
                     {{x4, y1 + 25}, {x2, y1 + 25}}});
        ticks(*this, dc,
              {{x1, T + 10}, {x3, T + 10}, {x1 - 40, y1}, {x1 - 40, y2}, {x1, B}, {x2, B}, {x4, y1 + 25}, {x2, y1 + 25}});
    }
    // The variants pair up as in type 50, with C here as the width between the sides. A, which
    // includes the projecting end, and the lap D belong to none.
    drawLabels(*this, dc,
               {{u"P1", x1 - 18, y2 + 22},
                {u"P2", x2 + 22, y2 + 22},
                {u"P3", xP3 + 2, y1 - 18},
                {u"K1", x1 - 18, y2 - 35},
                {u"K2", x2 - 18, y2 + 3},
                {u"K3", x2 + 3, y2 - 18},
                {u"K4", CX + 2, y1 - 18},
                {u"A", x1 + (x3 - x1) / 2, T - 7},
                {u"B", x1 - 60, y1 + (y2 - y1) / 2},
                {u"C", CX, B - 17},
                {u"D", x4 + (x2 - x4) / 2 - 3, y1 + 8}},
               {u"B C", u"K3 K4", u"K3 B", u"K4 C"});
}
