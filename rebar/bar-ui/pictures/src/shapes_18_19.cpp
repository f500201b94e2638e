// Pictures of type 18, a bar with a vertical leg, a bottom leg and a hook whose tail runs back above it,
// and type 19, a closed oblong ring whose left end is doubled.
#include "picture_kit.h"

using namespace pictures;

// Both methods copy the frame members into locals, derive every coordinate from them and paint
// straight to dc in the same three steps: the bar, then its dimensions with ticks and point marks,
// then the labels. Each pen is local to its braces, so the bar pen has ended before the dimension
// pen is made, and both have ended before any text is written. The steps share no computed points
// beyond x1 and x2. Offsets such as x2 + 30 are repeated by hand, so moving a piece of the bar
// means moving its dimension and label too.
void CTtBObr::drawShape18(CDC* dc) {
    const int L = xl, R = xr, T = yt, B = yb, CX = cx, CY = cy;
    const int x1 = CX - CX / 2, x2 = CX + CX / 2;
    {
        auto pen = barPen(dc, *this);
        // The hook is the right half of a circle of radius 10 about (x2, CY), running
        // counterclockwise, the GDI default, from the bottom leg up to the tail. Swapping the two
        // points would turn the bulge to the left.
        arc(dc, x2 - 10, CY - 10, x2 + 10, CY + 10, POINT{x2, CY + 10}, POINT{x2, CY - 10});
        polyline(dc, {{x1, T + 10}, {x1, CY + 10}, {x2, CY + 10}});
        line(dc, x2, CY - 10, CX + 45, CY - 10);
    }
    {
        auto pen = dimensionPen(dc, *this);
        drawPointMark(dc, x1 - 20, CY + 30);
        drawPointMark(dc, x2, CY + 30);
        drawPointMark(dc, x2 + 30, CY + 30);
        drawDimensionHOpen(dc, x1, x1 - 20, CY - 10);
        drawDimensionVOpen(dc, CX, CY + 10, CY + 30);
        drawDimensionHOpen(dc, x2 + 10, x2 + 30, CY);
        line(dc, L + 10, T + 10, L + 10, CY + 10);
        line(dc, x1, CY + 20, x1, B);
        // Starts 20 lower than the line at x1, because the mark of P2 stands at (x2, CY + 30) in
        // its way.
        line(dc, x2, CY + 40, x2, B);
        line(dc, CX + 45, T, CX + 45, CY - 15);
        line(dc, x2, T, x2, CY - 15);
        line(dc, R - 10, CY - 10, R - 10, CY + 10);
        line(dc, L, T + 10, x1 - 10, T + 10);
        line(dc, L, CY + 10, x1 - 10, CY + 10);
        line(dc, x1, B - 5, x2, B - 5);
        line(dc, CX + 45, T + 10, x2, T + 10);
        line(dc, R - 20, CY - 10, R, CY - 10);
        line(dc, R - 20, CY + 10, R, CY + 10);
        for (POINT t : {POINT{L + 10, T + 10}, POINT{L + 10, CY + 10}, POINT{x1, B - 5}, POINT{x2, B - 5},
                        POINT{CX + 45, T + 10}, POINT{x2, T + 10}, POINT{R - 10, CY - 10}, POINT{R - 10, CY + 10}})
            drawTick(dc, t.x, t.y);
    }
    drawLabels(*this, dc,
               {{u"P1", x1 - 18, CY + 32},
                {u"P2", x2 + 2, CY + 32},
                {u"P3", x2 + 32, CY + 32},
                {u"K1", x1 - 18, CY - 30},
                {u"K2", CX + 3, CY + 12},
                {u"K3", x2 + 13, CY - 18},
                {u"A", L, T + 10 + (CY - T) / 2},
                {u"B", CX, B - 25},
                {u"C", (CX + 45) + (x2 - (CX + 45)) / 2, T - 5},
                {u"D", R - 7, CY - 5}},
               {u"P2 B", u"P3 K3 B", u"P3 K3"});
}

void CTtBObr::drawShape19(CDC* dc) {
    const int R = xr, T = yt, B = yb, CX = cx, CY = cy;
    // These are the centres of the end arcs, not the ends of the ring. With cx = 150 they lie at
    // 75 and 225, so A measures 150 while the ring spans 55 to 245.
    const int x1 = CX - CX / 2, x2 = CX + CX / 2;
    {
        auto pen = barPen(dc, *this);
        arc(dc, x1 - 20, CY - 20, x1 + 20, CY + 20, POINT{x1, CY - 20}, POINT{x1, CY + 20});
        arc(dc, x2 - 20, CY - 20, x2 + 20, CY + 20, POINT{x2, CY + 20}, POINT{x2, CY - 20});
        // The second turn has radius 17 against 20, which keeps the two strands 3 apart and
        // visible as separate lines. Its straight pieces, 20 long, are what C measures.
        arc(dc, x1 - 17, CY - 17, x1 + 17, CY + 17, POINT{x1, CY - 17}, POINT{x1, CY + 17});
        line(dc, x1, CY - 20, x2, CY - 20);
        line(dc, x1, CY + 20, x2, CY + 20);
        line(dc, x1, CY - 17, x1 + 20, CY - 17);
        line(dc, x1, CY + 17, x1 + 20, CY + 17);
    }
    {
        auto pen = dimensionPen(dc, *this);
        for (POINT p : {POINT{x1 - 40, CY + 40}, POINT{x1, CY + 40}, POINT{x2, CY + 40}, POINT{x2 + 40, CY + 40},
                        POINT{CX, CY - 40}})
            drawPointMark(dc, p.x, p.y);
        drawDimensionHOpen(dc, x1 - 20, x1 - 40, CY);
        drawDimensionVOpen(dc, CX, CY + 20, CY + 40);
        drawDimensionHOpen(dc, x2 + 20, x2 + 40, CY);
        drawDimensionVOpen(dc, x2 - 20, CY - 20, CY - 40);
        line(dc, x1, CY + 50, x1, B + 5);
        line(dc, x2, CY + 50, x2, B + 5);
        line(dc, R - 10, CY - 20, R - 10, CY + 20);
        line(dc, x1, T, x1, CY - 25);
        line(dc, x1 + 20, T, x1 + 20, CY - 25);
        line(dc, x1, B, x2, B);
        line(dc, x2 + 50, CY - 20, R, CY - 20);
        line(dc, x2 + 50, CY + 20, R, CY + 20);
        line(dc, x1, T + 10, x1 + 20, T + 10);
        for (POINT t : {POINT{x1, B}, POINT{x2, B}, POINT{R - 10, CY - 20}, POINT{R - 10, CY + 20}, POINT{x1, T + 10},
                        POINT{x1 + 20, T + 10}})
            drawTick(dc, t.x, t.y);
    }
    // Every variant takes one of P1 and P2 and one of P3 and P4; P1 comes with K1 and P4 with K3.
    drawLabels(*this, dc,
               {{u"P1", x1 - 38, CY + 42},
                {u"P2", x1 + 7, CY + 35},
                {u"P3", x2 + 7, CY + 35},
                {u"P4", x2 + 42, CY + 42},
                {u"P5", CX + 2, CY - 38},
                {u"K1", x1 - 38, CY - 20},
                {u"K2", CX + 3, CY + 22},
                {u"K3", x2 + 23, CY - 18},
                {u"K4", x2 - 17, CY - 38},
                {u"A", CX - 20, B - 15},
                {u"B", R - 7, CY - 5},
                {u"C", x1 + 5, T - 5}},
               {u"P2 P3 A B", u"P1 P4 K1 K3 A B", u"P2 P4 K3 A B", u"P1 P3 K1 A B", u"P2 P3 K4 A", u"P2 P4 K3 K4 A",
                u"P1 P3 K1 K4 A", u"P1 P4 K1 K3 K4 A", u"P2 P3 K3 B", u"P1 P3 K1 K3 B", u"P2 P3 K3 K4",
                u"P1 P3 K1 K3 K4"});
}
