// Pictures of the straight bar with opposed end hooks (type 54) and of the closed frame whose ends are
// bent down into it from the top (type 64).
#include "links_kit.h"

using namespace pictures;

// The bar is drawn as an S: the run crosses from the right side of the upper hook to the left side
// of the lower one, so the hooks open to opposite sides, each with a free end 10 long.
void CTtBObr::drawShape54(CDC* dc) {
    const int CX = cx, T = yt, B = yb;
    const double radius = 10.0;
    // Each centre lies one radius inside the bar's end, so the arcs just touch T + 20 and B - 20:
    // with T 0 and B 200 the centres are at 30 and 170.
    const int yA = pix((T + 20) + radius), yB = pix((B - 20) - radius);
    {
        auto pen = barPen(dc, *this);
        // Arcs run counterclockwise on screen: right to left gives the upper half, left to right
        // the lower one. Swapping the two points would turn the hook over.
        arc(dc, CX - 10, yA - 10, CX + 10, yA + 10, {CX + 10, yA}, {CX - 10, yA});
        arc(dc, CX - 10, yB - 10, CX + 10, yB + 10, {CX - 10, yB}, {CX + 10, yB});
        strokes(dc, {{{CX + 10, yA}, {CX - 10, yB}}, {{CX - 10, yA}, {CX - 10, yA + 10}}, {{CX + 10, yB}, {CX + 10, yB - 10}}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        marks(*this, dc, {{CX, yA}, {CX, yB}, {CX, T}, {CX, B}});
        drawDimensionVOpen(dc, CX - 30, T + 20, T);
        drawDimensionVOpen(dc, CX - 30, B - 20, B);
        // A is measured over the outsides of the hooks, not between the centres P1 and P2. Both
        // pairs share one middle, so the label can be placed from yA and yB.
        strokes(dc, {{{CX - 50, T + 20}, {CX - 50, B - 20}},
                     {{CX - 60, T + 20}, {CX - 15, T + 20}},
                     {{CX - 60, B - 20}, {CX - 15, B - 20}}});
        ticks(*this, dc, {{CX - 50, T + 20}, {CX - 50, B - 20}});
    }
    drawLabels(*this, dc,
               {{u"P1", CX + 20, yA},
                {u"P2", CX + 20, yB},
                {u"P3", CX + 4, B - 10},
                {u"P4", CX + 2, T + 2},
                {u"K1", CX - 28, B - 17},
                {u"K2", CX - 28, T},
                {u"A", CX - 70, yA + (yB - yA) / 2}},
               {u"P3 P4 K1 K2 A", u"P1 P2 A", u"P2 P3 P4 K1 K2", u"P1 P2 P4 K2"});
}

void CTtBObr::drawShape64(CDC* dc) {
    // The whole frame moves with the label height.
    const int CX = cx, T = yt, B = yb, TH = textHeight;
    // With CX 150, T 0, B 300 and TH 15 the frame spans 100 to 200 across and 30 to 255 down, s is
    // 16, and the ends run from 130 and 170 at the top to 134 and 166 at ym, 143.
    const int x1 = CX - CX / 3, x2 = CX + CX / 3, y1 = T + 2 * TH, y2 = B - 3 * TH, s = (x2 - x1) / 6, x5 = x1 + 30,
              x8 = x2 - 30, x6 = CX - s, x7 = CX + s, ym = y2 - (y2 - y1) / 2;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {{x6, ym}, {x5, y1}, {x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x8, y1}, {x7, ym}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        marks(*this, dc, {{x1 - 20, y2 + TH}, {x2 + 20, y2 + TH}, {CX, y1 - TH}});
        // K4 stands 10 in from the left corner because the top side has bar only as far as x5 and
        // again from x8.
        cornerCovers(*this, dc, x1, x2, y2 - 20, {CX, y2, y2 + TH}, {x1 + 10, y1, y1 - TH});
        // As y2 is B - 3 * TH, low equals B - TH, which puts the row D, E, D one text height above
        // the row of B.
        const int top = y1 - TH - 3, low = y2 + 2 * TH;
        strokes(dc, {{{x1 - 40, y1}, {x1 - 40, y2}},
                     {{x1, y2 + TH}, {x1, B + 5}},
                     {{x2, y2 + TH}, {x2, B + 5}},
                     {{x1, T}, {x1, top}},
                     {{x5, T}, {x5, top}},
                     {{x8, T}, {x8, top}},
                     {{x2, T}, {x2, top}},
                     {{x6, y2 + TH + 3}, {x6, low + 3}},
                     {{x7, y2 + TH + 3}, {x7, low + 3}},
                     {{x1 - 60, y1}, {x1 - 20, y1}},
                     {{x1 - 60, y2}, {x1 - 20, y2}},
                     {{x1, B}, {x2, B}},
                     {{x1, T + 10}, {x2, T + 10}},
                     {{x1, low}, {x2, low}}});
        ticks(*this, dc,
              {{x1 - 40, y1}, {x1 - 40, y2}, {x1, B}, {x2, B}, {x1, T + 10}, {x5, T + 10}, {x8, T + 10}, {x2, T + 10},
               {x1, low}, {x6, low}, {x7, low}, {x2, low}});
        // G, square to the slanted right end. On a very small client the end has no length: u stays zero
        // and G collapses onto it.
        OdGeVector2d u(x8 - x7, y1 - ym);
        SafeUnitVector2d(u);
        // The unit length of u makes g 20 long whatever the length of the end. For an upright end
        // u is (0, -1) and g is (20, 0), to the right.
        const OdGeVector2d g = u.perpVector() * 20;
        const OdGePoint2d top8(x8, y1), low7(x7, ym), e1 = top8 + g, e2 = low7 + g;
        line(dc, top8, e1);
        line(dc, low7, e2);
        line(dc, e1, e2);
        drawSteepTick(dc, pix(e1.x), pix(e1.y));
        drawSteepTick(dc, pix(e2.x), pix(e2.y));
    }
    drawLabels(*this, dc,
               {{u"P1", x1 - 18, y2 + TH + 1},
                {u"P2", x2 + 22, y2 + TH + 1},
                {u"P3", CX + 2, y1 - TH + 1},
                {u"K1", x1 - 18, y2 - 18},
                {u"K2", CX + 5, y2 + 1},
                {u"K3", x2 + 2, y2 - 18},
                {u"K4", x1 + 12, y1 - TH + 1},
                {u"A", x1 - 60, y1 + (y2 - y1) / 2 - TH / 2},
                {u"B", x1 + (x2 - x1) / 2, B - TH + 1},
                {u"C", x1 + (x5 - x1) / 2, T - TH + 10},
                {u"C", x8 + (x2 - x8) / 2, T - TH + 10},
                {u"D", x1 + (x6 - x1) / 2, y2 + TH + 1},
                {u"D", x7 + (x2 - x7) / 2, y2 + TH + 1},
                {u"E", x6 + (x7 - x6) / 2, y2 + TH + 1},
                {u"F", x5 + (x8 - x5) / 2, T - TH + 10},
                {u"G", x7 + (x8 - x7) / 2 + 4, y1 + (ym - y1) / 2 - 2}},
               {u"A B E F", u"A B C D", u"A B D F", u"A B C E", u"K3 K4 E F", u"K3 K4 D F", u"K3 K4 C E", u"K3 K4 C D"});
}
