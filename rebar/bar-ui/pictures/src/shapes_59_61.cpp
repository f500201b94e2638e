// Pictures of the U shapes whose width follows CX: type 59 with a short left and a long right leg, type 60
// with an inward foot on the left leg, type 61 with inward feet on both legs, the right one 5 lower.
#include "links_kit.h"

using namespace pictures;

namespace {

// A leg's height: the dimension line at x, its extension lines 20 to either side.
void legDimension(CTtBObr& c, CDC* dc, int x, int top, int bottom) {
    strokes(dc, {{{x, top}, {x, bottom}}, {{x - 20, top}, {x + 20, top}}, {{x - 20, bottom}, {x + 20, bottom}}});
    ticks(c, dc, {{x, top}, {x, bottom}});
}

// A foot's length above the figure, between extension lines from the top margin of the given length.
void footDimension(CTtBObr& c, CDC* dc, int from, int to, int extension) {
    // The dimension line lies at T + 10, so the extension must be more than 10 for the side lines
    // to cross it; the callers pass 15 and 20.
    const int T = c.yt;
    strokes(dc, {{{from, T}, {from, T + extension}}, {{to, T}, {to, T + extension}}, {{from, T + 10}, {to, T + 10}}});
    ticks(c, dc, {{from, T + 10}, {to, T + 10}});
}

// The three types share the bottom corners, the covers K1 to K3 and the width; type selects the
// outline, the tops of the legs and the letters. A value other than 59 or 60 gets the outline of
// 61, but the parts tested against 61 itself would be missing. The leg tops are repeated as
// numbers in the outline, the dimensions and the labels, so a change to one has to be made in all
// three.
void drawU(CTtBObr& c, CDC* dc, int type) {
    const int CX = c.cx, CY = c.cy, T = c.yt, B = c.yb;
    // With CX 150 the corners are at 100 and 200 and t is 50. The 40 below y2 holds the 20 deep
    // cover K2 and the dimension line of the width at B.
    const int t = CX / 3, xl = CX - t, xr = CX + t, y2 = B - 40;
    {
        auto pen = barPen(dc, c);
        if (type == 59)
            polyline(dc, {{xl, CY - 20}, {xl, y2}, {xr, y2}, {xr, T + 10}});
        else if (type == 60)
            polyline(dc, {{CX - 20, T + 40}, {xl, T + 40}, {xl, y2}, {xr, y2}, {xr, T + 40}});
        else
            polyline(dc, {{CX - 20, T + 45}, {xl, T + 45}, {xl, y2}, {xr, y2}, {xr, T + 50}, {CX + 10, T + 50}});
    }
    // K2 sits in the middle for type 59 and 20 inside the right corner otherwise. Its label
    // repeats this choice with 2 added, so both must change together.
    const int xK2 = type == 59 ? CX : xr - 20;
    {
        auto pen = dimensionPen(dc, c);
        marks(c, dc, {{xl - 20, y2 + 20}, {xr + 20, y2 + 20}});
        // In types 60 and 61 the upper points lie 20 above their foot, level with the far end of
        // its cover: a foot at T + 45 has its point at T + 25.
        if (type == 59)
            marks(c, dc, {{CX, CY - 20}});
        else if (type == 60)
            marks(c, dc, {{CX, T + 20}});
        else
            marks(c, dc, {{CX - 10, T + 25}, {xr - 5, T + 30}});
        c.drawDimensionHOpen(dc, xl, xl - 20, y2 - 20);
        c.drawDimensionHOpen(dc, xr, xr + 20, y2 - 20);
        c.drawDimensionVOpen(dc, xK2, y2, y2 + 20);
        if (type == 60) c.drawDimensionVOpen(dc, xl + 20, T + 40, T + 20);
        // K4 belongs to the right foot here, and the cover over the left foot, K4 in type 60,
        // becomes K5.
        if (type == 61) {
            c.drawDimensionVOpen(dc, CX + 15, T + 50, T + 30);
            c.drawDimensionVOpen(dc, xl + 20, T + 45, T + 25);
        }
        if (type != 59) footDimension(c, dc, xl, CX - 20, 15);
        legDimension(c, dc, xl - 40, type == 59 ? CY - 20 : type == 60 ? T + 40 : T + 45, y2);
        // The extension lines of the width start level with the end of K2 or lower, so they stay
        // clear of the covers K1 and K3 at the corners.
        const int yw = type == 59 ? y2 + 30 : type == 60 ? y2 + 25 : y2 + 20;
        strokes(dc, {{{xl, yw}, {xl, B + 5}}, {{xr, yw}, {xr, B + 5}}, {{xl, B}, {xr, B}}});
        ticks(c, dc, {{xl, B}, {xr, B}});
        if (type == 59) legDimension(c, dc, xr + 40, T + 10, y2);
        if (type == 61) {
            legDimension(c, dc, xr + 40, T + 50, y2);
            footDimension(c, dc, CX + 10, xr, 20);
        }
    }
    std::vector<Label> labels{{u"P1", xl - 13, y2 + 15}, {u"P2", xr + 27, y2 + 15}};
    const Label k1{u"K1", xl - 18, y2 - 18}, k2{u"K2", type == 59 ? CX + 2 : xr - 18, y2 + 3}, k3{u"K3", xr + 2, y2 - 18};
    if (type == 59) {
        // Labels of vertical dimensions start from the middle of the leg: with CY 150 and y2 260
        // the left leg runs from 130 to 260, and A goes to 130 + 65 - 5 = 190.
        labels.insert(labels.end(), {{u"P3", CX + 3, CY - 38},
                                     k1,
                                     k2,
                                     k3,
                                     {u"A", xl - 60, (CY - 20) + (y2 - CY + 20) / 2 - 5},
                                     {u"B", CX, B - 17},
                                     {u"C", xr + 43, (T + 10) + (y2 - T - 10) / 2}});
        drawLabels(c, dc, labels, {u"B", u"K3", u"K1"});
    } else if (type == 60) {
        labels.insert(labels.end(), {{u"P3", CX + 3, T + 22},
                                     k1,
                                     k2,
                                     k3,
                                     {u"K4", xl + 22, T + 22},
                                     {u"A", xl + (t - 20) / 2, T - 5},
                                     {u"B", xl - 60, (T + 40) + (y2 - T - 40) / 2 - 3},
                                     {u"C", CX, B - 20}});
        drawLabels(c, dc, labels, {u"B C", u"K3 K4", u"K3 B", u"K4 C", u"K1 B", u"K1 K4"});
    } else {
        // The feet differ in length, t - 20 on the left and t - 10 on the right, hence the
        // different halves in A and E: with CX 150 they are 30 and 40 long, with middles at 115
        // and 180.
        labels.insert(labels.end(), {{u"P3", CX - 8, T + 27},
                                     {u"P4", xr + 2, T + 32},
                                     k1,
                                     k2,
                                     k3,
                                     {u"K4", CX + 17, T + 32},
                                     {u"K5", xl + 22, T + 27},
                                     {u"A", xl + (t - 20) / 2, T - 5},
                                     {u"B", xl - 60, (T + 45) + (y2 - T - 45) / 2 - 5},
                                     {u"C", CX, B - 20},
                                     {u"D", xr + 43, (T + 50) + (y2 - T - 50) / 2 - 5},
                                     {u"E", (CX + 10) + (t - 10) / 2, T - 5}});
        drawLabels(c, dc, labels,
                   {u"B C D", u"P4 K4 K5 C", u"P3 K5 C D", u"P4 K4 B C", u"P3 K3 K5 D", u"P4 K3 K4 B", u"P4 K3 K4 K5"});
    }
}

}  // namespace

void CTtBObr::drawShape59(CDC* dc) { drawU(*this, dc, 59); }
void CTtBObr::drawShape60(CDC* dc) { drawU(*this, dc, 60); }
void CTtBObr::drawShape61(CDC* dc) { drawU(*this, dc, 61); }
