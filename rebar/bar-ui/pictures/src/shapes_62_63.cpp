// Pictures of the U shapes with a level bottom run between corners at a third of CX from the middle: type 62
// with outward feet on legs of unequal height, type 63 with legs leaning inward.
#include "links_kit.h"

using namespace pictures;

namespace {

// The point marks under the bottom corners and their covers K1 to K3, the same in both pictures.
void cornerGroup(CTtBObr& c, CDC* dc, int xL, int xR, int yB) {
    const int B = c.yb;
    marks(c, dc, {{xL - 20, B - 20}, {xR + 20, B - 20}});
    c.drawDimensionHOpen(dc, xL, xL - 20, B - 60);
    c.drawDimensionVOpen(dc, xR - 20, yB, B - 20);
    c.drawDimensionHOpen(dc, xR, xR + 20, B - 60);
}

}  // namespace

void CTtBObr::drawShape62(CDC* dc) {
    const int CX = cx, CY = cy, T = yt, B = yb, R = xr;
    const int xL = CX - CX / 3, xR = CX + CX / 3, yB = B - 40, x1 = xL - CX / 5, x4 = xR + CX / 4;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {{x1, CY - 20}, {xL, CY - 20}, {xL, yB}, {xR, yB}, {xR, T + 20}, {x4, T + 20}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        cornerGroup(*this, dc, xL, xR, yB);
        marks(*this, dc, {{x1 - 20, CY - 40}, {R - 10, T}});
        drawDimensionVOpen(dc, x4 + 20, T + 20, T);
        drawDimensionVOpen(dc, x1 - 40, CY - 20, CY - 40);
        // A, the left foot.
        strokes(dc, {{{x1, T}, {x1, CY - 25}}, {{xL, T}, {xL, CY - 25}}, {{x1, T + 10}, {xL, T + 10}}});
        ticks(*this, dc, {{x1, T + 10}, {xL, T + 10}});
        // B, the left leg: its upper tick is the one of K5.
        strokes(dc, {{{x1 - 40, CY - 20}, {x1 - 40, yB}}, {{x1 - 60, CY - 20}, {x1 - 10, CY - 20}}, {{x1 - 60, yB}, {x1 - 10, yB}}});
        ticks(*this, dc, {{x1 - 40, yB}});
        // C, the bottom run.
        strokes(dc, {{{xL, B - 35}, {xL, B + 5}}, {{xR, B - 35}, {xR, B + 5}}, {{xL, B}, {xR, B}}});
        ticks(*this, dc, {{xL, B}, {xR, B}});
        // D, the right leg.
        strokes(dc, {{{x4 + 20, T + 20}, {x4 + 20, yB}}, {{x4 + 40, T + 20}, {x4 + 10, T + 20}}, {{x4 + 40, yB}, {x4 + 10, yB}}});
        ticks(*this, dc, {{x4 + 20, T + 20}, {x4 + 20, yB}});
        // E, the right foot.
        strokes(dc, {{{xR, T}, {xR, T + 15}}, {{x4, T}, {x4, T + 15}}, {{xR, T + 10}, {x4, T + 10}}});
        ticks(*this, dc, {{xR, T + 10}, {x4, T + 10}});
    }
    const int mB = (CY - 20) + (yB - (CY - 20)) / 2, mD = (T + 20) + (yB - (T + 20)) / 2;
    drawLabels(*this, dc,
               {{u"P1", xL - 25, B - 13},
                {u"P2", xR + 27, B - 25},
                {u"P3", x1 - 18, CY - 38},
                {u"P4", R - 8, T + 2},
                {u"K1", xL - 18, B - 58},
                {u"K2", xR - 18, B - 37},
                {u"K3", xR + 2, B - 58},
                {u"K4", x4 + 22, T + 2},
                {u"K5", x1 - 60, CY - 38},
                {u"A", x1 + (xL - x1) / 2, T - 5},
                {u"B", x1 - 60, mB - 5},
                {u"C", xL + (xR - xL) / 2, B - 20},
                {u"D", x4 + 23, mD - 5},
                {u"E", xR + (x4 - xR) / 2, T - 5}},
               {u"B C D", u"P4 K4 K5 C", u"P3 K5 C D", u"P4 K4 B C", u"P3 K3 K5 D", u"P4 K3 K4 B", u"P4 K3 K4 K5"});
}

void CTtBObr::drawShape63(CDC* dc) {
    const int CX = cx, T = yt, B = yb;
    const int xL = CX - CX / 3, xR = CX + CX / 3, yB = B - 40, k = CX / 7;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {{xL + k, T + 20}, {xL, yB}, {xR, yB}, {xR - k, T + 20}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        cornerGroup(*this, dc, xL, xR, yB);
        marks(*this, dc, {{xR, T}});
        drawDimensionVOpen(dc, CX, T + 20, T);
        line(dc, CX - 10, T + 20, CX + 10, T + 20);
        // A, the height.
        strokes(dc, {{{xL - 40, T + 20}, {xL - 40, yB}}, {{xL - 60, T + 20}, {xL - 20, T + 20}}, {{xL - 60, yB}, {xL - 20, yB}}});
        ticks(*this, dc, {{xL - 40, T + 20}, {xL - 40, yB}});
        // B, the bottom run.
        strokes(dc, {{{xL, B - 20}, {xL, B + 5}}, {{xR, B - 20}, {xR, B + 5}}, {{xL, B}, {xR, B}}});
        ticks(*this, dc, {{xL, B}, {xR, B}});
        // C, the opening.
        strokes(dc, {{{xL + k, T + 30}, {xL + k, B - 60}}, {{xR - k, T + 30}, {xR - k, B - 60}}, {{xL + k, B - 60}, {xR - k, B - 60}}});
        ticks(*this, dc, {{xL + k, B - 60}, {xR - k, B - 60}});
        // The corners' extension lines for K1 and K3.
        strokes(dc, {{{xL, B - 70}, {xL, yB}}, {{xR, B - 70}, {xR, yB}}});
    }
    drawLabels(*this, dc,
               {{u"P1", xL - 25, B - 13},
                {u"P2", xR + 27, B - 25},
                {u"P3", xR + 2, T + 2},
                {u"K1", xL - 18, B - 58},
                {u"K2", xR - 18, B - 37},
                {u"K3", xR + 2, B - 58},
                {u"K4", CX + 2, T + 2},
                {u"A", xL - 60, (T + 20) + (yB - (T + 20)) / 2},
                {u"B", xL + (xR - xL) / 2, B - 20},
                {u"C", (xL + k) + ((xR - k) - (xL + k)) / 2, B - 80}},
               {u"A B", u"K3 K4", u"K3 A", u"K4 B"});
}
