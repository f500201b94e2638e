// Pictures of the shapes with two outward-leaning sides over a short bottom run: the open U of type 52 and
// the closed trapezoid of type 69. Both construct their upper points on parallels to the sides.
#include "Ge/GeLine2d.h"
#include "Ge/GeTol.h"
#include "links_kit.h"

using namespace pictures;

namespace {

// The point at height y on the side line through a along u. The horizontal line is the one intersected,
// so the point keeps y exactly. When the side runs level with it (B - T of 60) the lines are parallel,
// the kit finds no point and `at` stays as it was: the picture's start (0, 0).
void onParallel(OdGePoint2d& at, OdGeLine2d& level, OdGeLine2d& side, const OdGePoint2d& from, double toward,
                const OdGePoint2d& a, const OdGeVector2d& u) {
    const OdGeTol tol(1e-10, 1e-10);
    level.set(from, OdGePoint2d(from.x + toward, from.y));
    side.set(a, a + u * 100);
    level.intersectWith(side, at, tol);
}

// A cover square to a side: from s across to the parallel at e, ticked at both ends, with the extension
// line along the parallel.
void squareCover(CTtBObr& c, CDC* dc, const OdGePoint2d& s, const OdGePoint2d& e, const OdGeVector2d& u) {
    line(dc, s, e);
    c.drawTick(dc, pix(s.x), pix(s.y));
    c.drawTick(dc, pix(e.x), pix(e.y));
    line(dc, e + u * 10, e - u * 10);
}

void drawLeaningSides(CTtBObr& c, CDC* dc, bool closed) {
    const int CX = c.cx, T = c.yt, B = c.yb;
    const OdGePoint2d c1(CX - 40, T + 40), c2(CX - 20, B - 20), c3(CX + 20, B - 20), c4(CX + 60, T + 40);
    {
        auto pen = barPen(dc, c);
        if (closed)
            polyline(dc, {P(c4), P(c1), P(c2), P(c3), P(c4)});
        else
            polyline(dc, {P(c1), P(c2), P(c3), P(c4)});
    }
    OdGeVector2d uL = c1 - c2, uR = c4 - c3;
    SafeUnitVector2d(uL);
    SafeUnitVector2d(uR);
    const OdGeVector2d nL = uL.perpVector(), nR = uR.perpVector();
    // The point marks below the bottom corners lie at these distances from them.
    const double dL = OdGeVector2d(-20, 20).length(), dR = OdGeVector2d(20, 20).length();
    OdGePoint2d p3(0, 0), p4(0, 0);
    {
        OdGeLine2d level, side;
        const OdGePoint2d a1 = c1 - nL * dL, a2 = c4 + nR * dR;
        onParallel(p3, level, side, OdGePoint2d(c1.x, T + 20), -100, a1, uL);
        onParallel(p4, level, side, OdGePoint2d(c4.x, T + 20), 200, a2, uR);
    }
    const double xB = p3.x - 20;
    {
        auto pen = dimensionPen(dc, c);
        marks(c, dc, {{CX - 40, B}, {CX + 40, B}, P(p3), P(p4)});
        const OdGePoint2d s1 = c2 + uL * 20, s2 = c3 + uR * 20;
        squareCover(c, dc, s1, s1 - nL * dL, uL);
        c.drawDimensionVOpen(dc, CX, B - 20, B);
        squareCover(c, dc, s2, s2 + nR * dR, uR);
        c.drawDimensionVOpen(dc, CX, T + 40, T + 20);
        strokes(dc, {{{CX - 40, T}, {CX - 40, T + 35}},
                     {{CX - 20, T}, {CX - 20, B - 25}},
                     {P(xB, T + 40), P(xB, B - 20)},
                     {{CX + 20, T}, {CX + 20, B - 25}},
                     {{CX + 60, T}, {CX + 60, T + 35}},
                     {{CX - 40, T + 10}, {CX + 60, T + 10}},
                     {P(xB - 10, T + 40), P(xB + 10, T + 40)},
                     {P(xB - 10, B - 20), P(xB + 10, B - 20)}});
        ticks(c, dc,
              {{CX - 40, T + 10}, {CX - 20, T + 10}, {CX + 20, T + 10}, {CX + 60, T + 10}, P(xB, T + 40), P(xB, B - 20)});
    }
    drawLabels(c, dc,
               {{u"P1", CX - 33, B - 10},
                {u"P2", CX + 47, B - 10},
                {u"P3", pix(p3.x + 3), pix(p3.y + 2)},
                {u"P4", pix(p4.x + 3), pix(p4.y + 2)},
                {u"K1", CX - 50, B - 55},
                {u"K2", CX + 2, B - 17},
                {u"K3", CX + 50, B - 55},
                {u"K4", CX + 2, T + 22},
                {u"A", CX - 37, T - 7},
                {u"B", pix(p3.x - 40), pix((T + 40) + ((B - 20) - (T + 40)) / 2.0)},
                {u"C", CX, T - 7},
                {u"D", CX + 40, T - 7}},
               {u"A B C D", u"P4 K3 K4", u"K4 A C D", u"K3 A B D", u"K3 K4 A D", u"P4 K3 K4 A", u"P4 K3 A B"});
}

}  // namespace

void CTtBObr::drawShape52(CDC* dc) { drawLeaningSides(*this, dc, false); }
void CTtBObr::drawShape69(CDC* dc) { drawLeaningSides(*this, dc, true); }
