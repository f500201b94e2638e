// Picture of type 10: a bar bent once through an obtuse angle, drawn on the inclined frame of its legs.
#include <cmath>

#include "picture_kit.h"

using namespace pictures;

// Paints the bent bar with its dimensions and labels from one set of points built around the bend
// centre m. Each leg gets its own frame, u pointing from the centre outward and t running along
// the leg to its free end, so offsets are written as steps along u and t. The bar is drawn first,
// then dimensions, dotted radii and labels, each pen being released before the next is selected.
void CTtBObr::drawShape10(CDC* dc) {
    const int CX = cx, CY = cy;
    const OdGePoint2d m(CX + 10, CY + 5);
    // The angle is 55° in radians. Both radii rise at 55° from the horizontal, leaving 70° between
    // them, so the legs meet at 110°.
    const double c = std::cos(0.9599310885969), s = std::sin(0.9599310885969);
    const OdGePoint2d aL(m.x - 45 * c, m.y - 45 * s), aR(m.x + 45 * c, m.y - 45 * s);
    // These vectors are 45 long; they must become unit vectors before the offsets below can count
    // as pixels.
    OdGeVector2d uL = aL - m, uR = aR - m;
    SafeUnitVector2d(uL);
    SafeUnitVector2d(uR);
    const OdGeVector2d tR = uR.perpVector();
    OdGeVector2d tL = uL.perpVector();
    // Screen y grows downward. The perpendicular of uL points up and to the right, so it is
    // reversed to run down the left leg; tR already points down the right one.
    tL.negate();
    // The left leg is half as long again as the right: with CY 90 they measure 135 and 90.
    const double h = CY + CY / 2;
    const OdGePoint2d eL = aL + tL * h, eR = aR + tR * static_cast<double>(CY);
    const OdGePoint2d mL(eL.x + (aL.x - eL.x) / 2, aL.y + (eL.y - aL.y) / 2);
    {
        auto pen = barPen(dc, *this);
        line(dc, eL, aL);
        line(dc, aR, eR);
        // The box is centred on m with radius 45, so the arc starts and ends on the leg tops and
        // meets both legs at a tangent. Counterclockwise from aR to aL takes it over the top;
        // swapping the points would draw the lower part of the circle.
        arc(dc, CX - 35, CY - 40, CX + 55, CY + 50, P(aR), P(aL));
    }
    {
        auto pen = dimensionPen(dc, *this);
        auto mark = [&](const OdGePoint2d& p) { drawPointMark(dc, pix(p.x), pix(p.y)); };
        // Each dimension end on the left leg is a steep tick, on the right leg a flat one.
        auto slashed = [&](const OdGePoint2d& a, const OdGePoint2d& b) {
            line(dc, a, b);
            drawSteepTick(dc, pix(a.x), pix(a.y));
            drawSteepTick(dc, pix(b.x), pix(b.y));
        };
        auto dashed = [&](const OdGePoint2d& a, const OdGePoint2d& b) {
            line(dc, a, b);
            drawFlatTick(dc, pix(a.x), pix(a.y));
            drawFlatTick(dc, pix(b.x), pix(b.y));
        };
        mark(eL + tL * 20 - uL * 20);
        mark(aL + tL * 20 - uL * 20);
        mark(aR + tR * 10 - uR * 20);
        mark(eR + tR * 20 - uR * 20);
        mark(eR + tR * 20 + uR * 20);
        mark(aR - tR * 10 + uR * 20);
        mark(eL + tL * 20 + uL * 20);
        line(dc, eL + tL * 20, eL + tL * 20 + uL * 20);
        slashed(eL + tL * 20 + uL * 5, eL + uL * 5);
        mark(aL - tL * 10 + uL * 20);
        line(dc, eL, eL + uL * 40);
        line(dc, aL, aL + uL * 35);
        // The leg length is measured 35 outside the bar, between the extension lines just drawn.
        slashed(eL + uL * 35, aL + uL * 35);
        slashed(eL - tL * 20, eL - tL * 20 - uL * 20);
        line(dc, eL - tL * 30 - uL * 20, eL - tL * 10 - uL * 20);
        // Going 45 back along uL from the middle of the leg reaches the parallel through m, so
        // this dimension spans the bend radius. The next line draws that parallel to m.
        slashed(mL, mL - uL * 45);
        line(dc, mL - uL * 45 + tL * 10, m);
        slashed(mL + tL * 20, mL + tL * 20 + uL * 20);
        line(dc, mL + tL * 40 + uL * 20, mL + uL * 20);
        line(dc, aR, aR + uR * 40);
        line(dc, eR, eR + uR * 40);
        dashed(aR + uR * 35, eR + uR * 35);
        dashed(aR + tR * 20, aR + tR * 20 + uR * 20);
        line(dc, aR + tR * 10 + uR * 20, aR + tR * 30 + uR * 20);
        dashed(eR - tR * 20, eR - tR * 20 - uR * 20);
        line(dc, eR - tR * 30 - uR * 20, eR - tR * 10 - uR * 20);
        dashed(eR + uR * 5, eR + tR * 20 + uR * 5);
        line(dc, eR + tR * 20 - uR * 5, eR + tR * 20 + uR * 15);
    }
    // The radius lines, dotted; the labels stay without a background.
    dc->SetBkMode(TRANSPARENT);
    {
        // GDI honours the dotted style only at width 1; a wider pen would come out solid.
        PenScope pen(dc, PS_DOT, 1, dimensionColor);
        line(dc, m, aL);
        line(dc, m, aR);
    }
    // The first four variants pair C and D with four sets of marks. Three follow for each set, in
    // the same order: K1 with D, K4 with C, then K1 with K4. Index 8, for example, is the second
    // of the set P3 to P6.
    drawLabels(*this, dc,
               {{u"P1", pix(eL.x + 2), pix(eR.y + 40)},
                {u"P2", pix(aL.x), pix(aL.y + 30)},
                {u"P3", pix(aR.x), pix(aR.y + 20)},
                {u"P4", pix(eR.x), pix(eR.y + 40)},
                {u"P5", pix(eL.x - 30), pix(eL.y - 20)},
                {u"P6", pix(aL.x), pix(aL.y - 22)},
                {u"P7", pix(aR.x - 20), pix(aR.y - 22)},
                {u"P8", pix(eR.x + 30), pix(eR.y - 20)},
                {u"K1", pix(eL.x - 10), pix(eL.y + 5)},
                {u"K2", pix(eL.x + 30), pix(eL.y - 13)},
                {u"K3", pix(eR.x - 20), pix(eR.y)},
                {u"K4", pix(eR.x), pix(eR.y + 2)},
                {u"K5", pix(mL.x - 10), pix(aL.y + 10)},
                {u"K6", pix(aR.x + 30), pix(aR.y + 5)},
                {u"A", pix(aL.x - (aL.x - eL.x) / 4), pix(aL.y + (eL.y - aL.y) / 2)},
                {u"C", pix(eL.x + (aL.x - eL.x) / 5), pix(aL.y - 20)},
                {u"D", pix(eR.x), pix(aR.y - 20)}},
               {u"P5 P6 P7 P8 K5 K6 C D", u"P3 P4 P5 P6 K3 K5 C D", u"P1 P2 P3 P4 K2 K3 C D", u"P1 P2 P7 P8 K2 K6 C D",
                u"P5 P6 P7 P8 K1 K5 K6 D", u"P5 P6 P7 P8 K4 K5 K6 C", u"P5 P6 P7 P8 K1 K4 K5 K6",
                u"P3 P4 P5 P6 K1 K3 K5 D", u"P3 P4 P5 P6 K3 K4 K5 C", u"P3 P4 P5 P6 K1 K3 K4 K5",
                u"P1 P2 P3 P4 K1 K2 K3 D", u"P1 P2 P3 P4 K2 K3 K4 C", u"P1 P2 P3 P4 K1 K2 K3 K4",
                u"P1 P2 P7 P8 K1 K2 K6 D", u"P1 P2 P7 P8 K2 K4 K6 C", u"P1 P2 P7 P8 K1 K2 K4 K6"});
}
