// Pictures of type 11, a cranked bar with a short end leg, and type 20, a hairpin on outward feet.
#include <cmath>

#include "picture_kit.h"

using namespace pictures;

// Draws two bars as fixed pictures: the outline in the bar pen, then the marks, extension lines
// and ticks in the dimension pen, and the label texts last. Positions are pixel offsets from xl,
// xr, yt, yb and cx, with y growing downward, so a bar point that moves needs its extension lines,
// ticks and labels moved with it by hand. Each pen is confined to its own block, which keeps the
// bar pen out of the dimension strokes.
void CTtBObr::drawShape11(CDC* dc) {
    const int L = xl, R = xr, T = yt, B = yb, CX = cx;
    // The crank p2 p3 drops 40 over a width of 40, so it slopes at 45 degrees whatever the picture
    // size. With CX = 200 and B = 190 it runs from (180, 130) to (220, 170), and the small circle
    // sits on its middle (200, 150).
    const POINT p0{L + 60, B - 40}, p1{L + 60, B - 60}, p2{CX - 20, B - 60}, p3{CX + 20, B - 20}, p4{R - 60, B - 20};
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {p0, p1, p2, p3, p4});
        circle(dc, CX, B - 40, 3);
    }
    {
        auto pen = dimensionPen(dc, *this);
        drawPointMark(dc, L + 40, B);
        drawPointMark(dc, R - 40, B);
        drawPointMark(dc, CX - 40, B - 80);
        drawDimensionHOpen(dc, L + 60, L + 40, B - 65);
        drawDimensionVOpen(dc, CX + 40, B - 20, B);
        drawDimensionHOpen(dc, R - 60, R - 40, B - 25);
        drawDimensionVOpen(dc, L + 80, B - 60, B - 80);
        for (int x : {L + 60, CX - 20, CX + 20, R - 60}) line(dc, x, T, x, B - 65);
        line(dc, R - 10, B - 60, R - 10, B - 20);
        line(dc, CX - 40, B - 55, CX - 40, B - 35);
        line(dc, CX - 20, B - 55, CX - 20, B - 35);
        line(dc, CX, B - 40, CX, B - 30);
        line(dc, L + 40, B - 60, L + 40, B - 20);
        line(dc, L + 10, B - 60, L + 10, B - 40);
        line(dc, L + 60, T + 13, R - 60, T + 13);
        line(dc, R - 20, B - 60, R, B - 60);
        line(dc, R - 20, B - 20, R, B - 20);
        line(dc, CX - 5, B - 20, CX + 20, B - 20);
        line(dc, CX - 40, B - 40, CX - 20, B - 40);
        line(dc, L + 40, B - 30, CX, B - 30);
        line(dc, L + 20, B - 60, L, B - 60);
        line(dc, L + 20, B - 40, L, B - 40);
        // The angle at the lower bend: from the crank, through the point 40 from p3 toward p2, down to the
        // horizontal.
        OdGeVector2d up(p2.x - p3.x, p2.y - p3.y);
        SafeUnitVector2d(up);
        // The box is centred on p3 with a radius of 20, while the start point lies 40 away, about
        // 28.3 left of and above p3. That point therefore gives only the direction in which the
        // arc begins.
        arc(dc, CX, B - 40, CX + 40, B, P(OdGePoint2d(p3.x, p3.y) + up * 40.0), POINT{CX, B - 20});
        for (POINT t : {POINT{L + 60, T + 13}, POINT{CX - 20, T + 13}, POINT{CX + 20, T + 13}, POINT{R - 60, T + 13},
                        POINT{R - 10, B - 60}, POINT{R - 10, B - 20}, POINT{CX - 40, B - 40}, POINT{CX - 20, B - 40},
                        POINT{L + 40, B - 30}, POINT{CX, B - 30}, POINT{L + 10, B - 60}, POINT{L + 10, B - 40}})
            drawTick(dc, t.x, t.y);
    }
    // A and D stand at half of their spans: A between L + 60 and CX - 20, which is CX - L - 80
    // wide, and D between CX + 20 and R - 60, which is R - CX - 80 wide.
    drawLabels(*this, dc,
               {{u"P1", L + 42, B - 15},
                {u"P2", R - 60, B - 15},
                {u"P3", CX - 38, B - 78},
                {u"K1", L + 42, B - 83},
                {u"K2", CX + 42, B - 18},
                {u"K3", R - 58, B - 43},
                {u"K4", L + 82, B - 78},
                {u"A", L + 60 + (CX - L - 80) / 2, T - 5},
                {u"B", CX, T - 5},
                {u"C", R - 8, B - 47},
                {u"D", CX + 20 + (R - CX - 80) / 2, T - 5},
                {u"E", CX + 2, B - 18},
                {u"F", CX - 36, B - 58},
                {u"G", L + 37 + (CX - L - 40) / 2, B - 48},
                {u"H", L - 2, B - 54}},
               {u"B C D F G", u"A B C F G", u"K1 K3 B C G", u"A B C D F", u"B C E F G", u"K3 B C F G", u"K3 C E F G",
                u"K4 D E F G", u"K4 A E F G", u"K4 A B F G", u"K1 B C F G", u"K1 K3 C E G", u"K1 K3 B C G",
                u"K1 B C D G", u"K3 A B C F"});
}

void CTtBObr::drawShape20(CDC* dc) {
    const int T = yt, B = yb, CX = cx;
    // The same truncated half goes to both sides, so the feet stay equal for an odd CX too: 201
    // gives xa = 101 and xb = 301, each foot 80 long.
    const int xa = CX - CX / 2, xb = CX + CX / 2;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {{xa, B - 50}, {CX - 20, B - 50}, {CX - 20, T + 30}});
        polyline(dc, {{CX + 20, T + 30}, {CX + 20, B - 50}, {xb, B - 50}});
        // Counterclockwise from the right leg over the top to the left one; swapping the two
        // points would give the lower half. The radius 20 is half the distance between the legs,
        // so both ends meet them at T + 30.
        arc(dc, CX - 20, T + 10, CX + 20, T + 50, POINT{CX + 20, T + 30}, POINT{CX - 20, T + 30});
    }
    {
        auto pen = dimensionPen(dc, *this);
        drawPointMark(dc, CX, B - 30);
        drawPointMark(dc, CX, T + 30);
        drawDimensionVOpen(dc, CX + 40, B - 50, B - 30);
        for (int x : {xa, CX - 20, CX + 20}) line(dc, x, B - 20, x, B + 5);
        line(dc, xb - 20, T + 10, xb - 20, T + 30);
        line(dc, xa, B, CX + 20, B);
        line(dc, CX + 40, T + 10, xb - 5, T + 10);
        line(dc, CX + 40, T + 30, xb - 5, T + 30);
        for (POINT t : {POINT{xa, B}, POINT{CX - 20, B}, POINT{CX + 20, B}, POINT{xb - 20, T + 10}, POINT{xb - 20, T + 30}})
            drawTick(dc, t.x, t.y);
    }
    // The axis, dash-dot; the labels stay without a background.
    dc->SetBkMode(TRANSPARENT);
    {
        // GDI draws a dashed or dotted pen of this kind only at width 1; a wider one comes out
        // solid. The transparent mode set before it keeps the gaps from being filled with the
        // background colour.
        PenScope pen(dc, PS_DASHDOT, 1, dimensionColor);
        line(dc, CX, T + 5, CX, B - 30);
    }
    drawLabels(*this, dc,
               {{u"P1", CX + 2, B - 47},
                {u"P2", CX + 2, T + 32},
                {u"K1", CX + 42, B - 48},
                {u"A", xa + ((CX - 20) - xa) / 2, B - 18},
                {u"B", CX, B - 18},
                {u"C", xb - 18, T + 13}},
               {});
}
