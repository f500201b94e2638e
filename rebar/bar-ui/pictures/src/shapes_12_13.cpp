// Pictures of types 12 and 13: a vertical leg whose top end turns back into a long horizontal arm that
// crosses it, wound into a hook in type 12 and a closed loop of straight strokes in type 13. Both share
// their dimensions and labels.
#include "picture_kit.h"

using namespace pictures;

namespace {

// Draws a hooked leg in two variants that differ only in the bar's outline and share one routine
// for dimensions and labels. Each method first draws its bar in the bar pen, then hands the
// control and the device context to that routine. This works because both outlines keep the same
// extremes: the bend spans L + 20 to L + 70 and T + 20 to T + 40, the arm ends at R - 40 and the
// leg at B - 30. A change to one of these in either bar has to be made in the other bar and in the
// shared routine.
void drawHookedLegDimensions(CTtBObr& c, CDC* dc) {
    const int L = c.xl, R = c.xr, T = c.yt, B = c.yb;
    // A third of the arm's length in from its right end, the arm being counted from L + 30: with L
    // = 0 and R = 400 it is 360 - 330 / 3 = 250.
    const int xk = (R - 40) - ((R - 40) - (L + 30)) / 3;
    {
        auto pen = dimensionPen(dc, c);
        c.drawPointMark(dc, L + 90, B - 10);
        c.drawPointMark(dc, L + 90, T + 60);
        c.drawPointMark(dc, R - 20, T + 60);
        c.drawPointMark(dc, L, T);
        line(dc, L + 75, B - 30, L + 45, B - 30);
        c.drawDimensionVOpen(dc, L + 50, B - 30, B - 10);
        c.drawDimensionHOpen(dc, L + 70, L + 90, B - 30);
        c.drawDimensionVOpen(dc, xk, T + 40, T + 60);
        line(dc, xk, T + 60, R - 40, T + 60);
        c.drawDimensionHOpen(dc, R - 40, R - 20, T + 37);
        c.drawDimensionHOpen(dc, L + 20, L, T + 60);
        c.drawDimensionVOpen(dc, L + 90, T + 20, T);
        line(dc, L + 20, T + 50, L + 20, T + 80);
        line(dc, R - 10, T + 20, R - 10, T + 40);
        line(dc, R - 40, T + 45, R - 40, B - 30);
        line(dc, L + 90, B - 30, R - 40, B - 30);
        line(dc, L + 20, T + 60, L + 70, T + 60);
        line(dc, R - 60, T + 20, R, T + 20);
        line(dc, R - 20, T + 40, R, T + 40);
        line(dc, L + 70, T + 20, L + 110, T + 20);
        for (POINT t : {POINT{R - 40, T + 60}, POINT{R - 40, B - 30}, POINT{L + 70, T + 60}, POINT{R - 10, T + 20},
                        POINT{R - 10, T + 40}})
            c.drawTick(dc, t.x, t.y);
    }
    drawLabels(c, dc,
               {{u"P1", L + 92, B - 8},
                {u"P2", L + 92, T + 42},
                {u"P3", R - 18, T + 62},
                {u"P4", L + 2, T + 2},
                {u"K1", L + 52, B - 28},
                {u"K2", L + 72, B - 50},
                {u"K3", xk + 2, T + 42},
                {u"K4", R - 38, T + 21},
                {u"K5", L + 92, T + 2},
                {u"K6", L + 2, T + 42},
                {u"A", R - 36, T + 40 + ((B - 30) - (T + 40)) / 2},
                {u"B", L + 70 + ((R - 40) - (L + 70)) / 2, B - 50},
                {u"C", L + 40, T + 42},
                {u"D", R - 8, T + 25}},
               {u"K1 K4 C D", u"K1 K4 K5 K6", u"A B C D", u"K1 K4 K5 C", u"K1 K4 K6 D", u"K1 B C D", u"K4 A C D",
                u"K6 A B C", u"K5 A B D", u"K5 K6 A B"});
}

}  // namespace

void CTtBObr::drawShape12(CDC* dc) {
    const int L = xl, R = xr, T = yt, B = yb;
    {
        auto pen = barPen(dc, *this);
        // The left half circle, from the top stroke round to the arm, radius 10.
        arc(dc, L + 20, T + 20, L + 40, T + 40, POINT{L + 30, T + 20}, POINT{L + 30, T + 40});
        // The upper right quarter, which leads the top stroke into the leg. The leg then starts at
        // T + 30 and crosses the arm at T + 40.
        arc(dc, L + 50, T + 20, L + 70, T + 40, POINT{L + 70, T + 30}, POINT{L + 60, T + 20});
        line(dc, L + 30, T + 20, L + 60, T + 20);
        line(dc, L + 70, T + 30, L + 70, B - 30);
        line(dc, L + 30, T + 40, R - 40, T + 40);
    }
    drawHookedLegDimensions(*this, dc);
}

void CTtBObr::drawShape13(CDC* dc) {
    const int L = xl, R = xr, T = yt, B = yb;
    {
        auto pen = barPen(dc, *this);
        // The leg is a stroke of its own from the first point of this polyline; crossing the arm
        // at (L + 70, T + 40), it closes the loop.
        polyline(dc, {{L + 70, T + 20}, {L + 20, T + 20}, {L + 20, T + 40}, {R - 40, T + 40}});
        line(dc, L + 70, T + 20, L + 70, B - 30);
    }
    drawHookedLegDimensions(*this, dc);
}
