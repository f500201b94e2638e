// Pictures of type 14, a vertical bar cranked sideways in its middle, and type 15, a horizontal bar with a
// leg bent down at its left end and one bent up at its right end.
#include "picture_kit.h"

using namespace pictures;

// Draws a cranked vertical bar and a horizontal bar with two end legs, each as a bar outline
// followed by dimensions and then labels. The outline's coordinates are repeated in the extension
// lines, ticks and label positions, so they have to change together. Spans of varying length
// depend on the control's size, while cranks, legs and offsets keep fixed pixel sizes.
void CTtBObr::drawShape14(CDC* dc) {
    const int T = yt, B = yb, CX = cx, CY = cy;
    const int xa = CX + CX / 2;
    {
        auto pen = barPen(dc, *this);
        // The crank shifts the bar 16 to the left over a height of 20, evenly about CX, and these
        // are the spans D and B.
        polyline(dc, {{CX + 8, T + 10}, {CX + 8, CY - 15}, {CX - 8, CY + 5}, {CX - 8, B - 20}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        drawPointMark(dc, CX - 28, B);
        drawPointMark(dc, CX - 28, CY - 15);
        // Halfway down the lower run, which goes from CY + 5 to B - 20 and so is B - CY - 25 long.
        // With CY = 100 and B = 190 the half is 32 and the mark stands at 137.
        drawPointMark(dc, CX + 32, CY + 5 + (B - CY - 25) / 2);
        drawDimensionVOpen(dc, CX + 12, B - 20, B);
        drawDimensionHOpen(dc, CX - 8, CX - 28, B - 40);
        // Carries the line of the lower run up beside the upper one, so that the sideways shift D
        // can be measured between them at T + 20.
        line(dc, CX - 8, T + 10, CX - 8, CY - 15);
        line(dc, xa, T + 10, xa, B - 20);
        line(dc, CX + 13, T + 10, xa + 5, T + 10);
        line(dc, CX + 13, CY - 15, xa + 5, CY - 15);
        line(dc, CX - 3, CY + 5, xa + 5, CY + 5);
        line(dc, CX - 3, B - 20, xa + 5, B - 20);
        line(dc, CX - 8, T + 20, CX + 8, T + 20);
        for (POINT t : {POINT{xa, T + 10}, POINT{xa, CY - 15}, POINT{xa, CY + 5}, POINT{xa, B - 20}, POINT{CX - 8, T + 20},
                        POINT{CX + 8, T + 20}})
            drawTick(dc, t.x, t.y);
    }
    drawLabels(*this, dc,
               {{u"P1", CX - 26, B - 17},
                {u"P2", CX - 26, CY - 33},
                {u"P3", CX + 34, CY + 7 + (B - CY - 25) / 2},
                {u"K1", CX + 14, B - 18},
                {u"K2", CX - 26, B - 60},
                {u"A", xa + 4, CY + 2 + (B - CY - 25) / 2},
                {u"B", xa + 4, CY - 12},
                {u"C", xa + 4, T + 7 + (CY - T - 25) / 2},
                {u"D", CX - 6, T + 3}},
               {u"A", u"K1"});
}

void CTtBObr::drawShape15(CDC* dc) {
    const int L = xl, R = xr, B = yb, CX = cx, CY = cy;
    {
        auto pen = barPen(dc, *this);
        // The left leg hangs 20 below the run and the right one rises 40 above it.
        polyline(dc, {{L + 60, CY + 20}, {L + 60, CY}, {R - 80, CY}, {R - 80, CY - 40}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        drawPointMark(dc, L + 40, CY - 20);
        drawPointMark(dc, R - 60, CY - 20);
        drawPointMark(dc, CX, CY + 20);
        drawDimensionHOpen(dc, L + 60, L + 40, CY + 10);
        drawDimensionVOpen(dc, CX, CY, CY - 20);
        drawDimensionHOpen(dc, R - 80, R - 60, CY - 35);
        line(dc, L + 10, CY, L + 10, CY + 20);
        line(dc, L + 60, CY + 25, L + 60, B);
        line(dc, R - 80, CY + 5, R - 80, B);
        line(dc, R - 10, CY - 40, R - 10, CY);
        // D measures the right leg only down to CY - 20, the level of the marks P1 and P2. It is
        // therefore C less the offset K2: 40 - 20 = 20.
        line(dc, R - 30, CY - 40, R - 30, CY - 20);
        line(dc, L, CY, L + 20, CY);
        line(dc, L, CY + 20, L + 20, CY + 20);
        line(dc, L + 60, B - 5, R - 80, B - 5);
        line(dc, R - 50, CY - 40, R, CY - 40);
        line(dc, R - 50, CY, R, CY);
        line(dc, R - 50, CY - 20, R - 20, CY - 20);
        for (POINT t : {POINT{L + 10, CY}, POINT{L + 10, CY + 20}, POINT{L + 60, B - 5}, POINT{R - 80, B - 5},
                        POINT{R - 10, CY - 40}, POINT{R - 10, CY}, POINT{R - 30, CY - 40}, POINT{R - 30, CY - 20}})
            drawTick(dc, t.x, t.y);
    }
    // Each string of the second list pairs one of B, K3 and K1 with either C or D, the two
    // measures of the right leg, and none holds both.
    drawLabels(*this, dc,
               {{u"P1", L + 42, CY - 40},
                {u"P2", R - 65, CY - 13},
                {u"P3", CX + 2, CY + 22},
                {u"K1", L + 42, CY - 10},
                {u"K2", CX + 2, CY - 18},
                {u"K3", R - 78, CY - 60},
                {u"A", L, CY + 3},
                {u"B", L + 60 + (R - L - 140) / 2, B - 20},
                {u"C", R - 8, CY - 35},
                {u"D", R - 28, CY - 35}},
               {u"B D", u"B C", u"K3 D", u"K3 C", u"K1 D", u"K1 C"});
}
