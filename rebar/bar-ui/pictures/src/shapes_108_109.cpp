// Pictures of the arc bar of type 108 (an oblique view with the arc as part of an ellipse, and the arc in
// its own plane with its construction circles) and of the hairpin of type 109 whose arms turn down into
// legs. Both draw dotted strokes and their labels in transparent mode.
#include <cmath>

#include "Ge/GeEllipArc2d.h"
#include "spatial_kit.h"

using namespace pictures;

namespace {

// An arc of the circle about c with radius r, by its box, from its rightmost point to the given end.
void arcFromRight(CDC* dc, const OdGePoint2d& c, double r, POINT end) {
    arc(dc, pix(c.x - r), pix(c.y - r), pix(c.x + r), pix(c.y + r), P(c.x + r, c.y), end);
}

// A quarter circle about c from its rightmost to its topmost point.
void quarter(CDC* dc, const OdGePoint2d& c, double r) { arcFromRight(dc, c, r, P(c.x, c.y - r)); }

void ticks(CTtBObr& c, CDC* dc, std::initializer_list<OdGePoint2d> points) {
    for (const OdGePoint2d& p : points) c.drawTick(dc, pix(p.x), pix(p.y));
}

}  // namespace

void CTtBObr::drawShape108(CDC* dc) {
    using namespace radians;
    const int CX = cx, CY = cy, L = xl, T = yt, B = yb, TH = textHeight;
    // The oblique view: the arc as part of the ellipse about c1, its vertical semi-axis half the other.
    const OdGePoint2d c1 = at(L + 20, CY + CY / 3);
    const int a = CX / 2;
    const double b = a / 2.0;
    OdGeEllipArc2d ellipse(c1, OdGeVector2d::kXAxis, OdGeVector2d(0, -1), a, b);
    auto E = [&](double p, double q, double t) {
        ellipse.set(c1, OdGeVector2d::kXAxis, OdGeVector2d(0, -1), p, q);
        return ellipse.evalPoint(t);
    };
    const OdGePoint2d e80 = E(a, b, k80), e50 = E(a, b, k50), s80 = E(20, 10, k80), o80 = E(a + 20, b + 20, k80);
    // The arc in its own plane about c2; r reaches up to the top margin.
    const OdGePoint2d c2 = at(CX + CX / 10, B - 2 * TH);
    const int r = static_cast<int>(c2.y) - T;
    const double rb = r / 2.0 + 10, ri = r / 6.0 + 15, ro = rb + 20;
    auto C = [&](double p, double t) { return at(c2.x + p * std::cos(t), c2.y - p * std::sin(t)); };
    const OdGePoint2d d20 = C(r + 10, k20), g = C(ro, k45), h = C(ri, k70);
    {
        auto pen = barPen(dc, *this);
        arc(dc, pix(c1.x - a), pix(c1.y - b), pix(c1.x + a), pix(c1.y + b), P(c1.x + a, c1.y), P(e80));
        quarter(dc, c2, rb);
        line(dc, e80, at(e80.x, e80.y - 15));
        line(dc, at(c1.x + a, c1.y), at(c1.x + a, c1.y - 15));
    }
    {
        auto pen = dimensionPen(dc, *this);
        OdGeVector2d radial = d20 - c2;
        SafeUnitVector2d(radial);
        line(dc, d20 + radial * 10, d20 - radial * 10);
        arcFromRight(dc, c1, 30, P(s80));
        arc(dc, pix(c1.x - a - 20), pix(c1.y - b - 20), pix(c1.x + a + 20), pix(c1.y + b + 20), P(c1.x + a + 20, c1.y),
            P(o80));
        quarter(dc, c2, r);
        quarter(dc, c2, r / 6.0 + 5);
        arcFromRight(dc, c2, r + 10, P(d20));
        line(dc, c1, e50);
        ticks(*this, dc, {e50, d20, at(c2.x + r + 10, c2.y)});
        // The end heights E at both ends of the oblique arc.
        line(dc, at(e80.x - 5, e80.y - 15), at(e80.x - 20, e80.y - 15));
        line(dc, at(e80.x - 5, e80.y), at(e80.x - 20, e80.y));
        line(dc, at(e80.x - 15, e80.y - 15), at(e80.x - 15, e80.y));
        ticks(*this, dc, {at(e80.x - 15, e80.y - 15), at(e80.x - 15, e80.y)});
        line(dc, at(c1.x + a - 10, c1.y - 15), at(c1.x + a - 30, c1.y - 15));
        line(dc, at(c1.x + a - 10, c1.y), at(c1.x + a - 30, c1.y));
        line(dc, at(c1.x + a - 20, c1.y - 15), at(c1.x + a - 20, c1.y));
        ticks(*this, dc, {at(c1.x + a - 20, c1.y - 15), at(c1.x + a - 20, c1.y)});
        // The arc lengths C of both views.
        line(dc, at(c1.x + a + 5, c1.y), at(c1.x + a + 25, c1.y));
        line(dc, e80, o80);
        ticks(*this, dc, {at(c1.x + a + 20, c1.y), o80});
        line(dc, at(c2.x, c2.y - r / 2.0 - 15), at(c2.x, c2.y - r));
        ticks(*this, dc, {at(c2.x, c2.y - r), at(c2.x + r, c2.y)});
        line(dc, at(c2.x + r / 2.0 + 15, c2.y), at(c2.x + r + 15, c2.y));
        // The radius A along the bottom.
        line(dc, at(c2.x, B - TH), at(c2.x, B + 5));
        line(dc, at(c2.x + rb, B - TH), at(c2.x + rb, B + 5));
        line(dc, at(c2.x, B), at(c2.x + rb, B));
        ticks(*this, dc, {at(c2.x, B), at(c2.x + rb, B)});
        for (const OdGePoint2d& p : {at(c2.x + rb + 20, B - TH), at(c2.x - 20, c2.y - rb - 20), at(c2.x + ri, B - TH),
                                     at(c2.x - 20, c2.y - ri), c2, C(ro, k60), C(ri, k45), C(rb, k20)})
            drawPointMark(dc, pix(p.x), pix(p.y));
        drawDimensionVOpen(dc, pix(c2.x + rb + 5), pix(c2.y), B - TH);
        drawDimensionHOpen(dc, pix(c2.x), pix(c2.x - 20), pix(c2.y - rb + 5));
        // K2: from g on the outer circle 20 in toward the bar, with a stroke across the radius at g.
        OdGeVector2d ug = g - c2;
        SafeUnitVector2d(ug);
        const OdGePoint2d gIn = g - ug * 20;
        line(dc, g, gIn);
        drawFlatTick(dc, pix(g.x), pix(g.y));
        drawFlatTick(dc, pix(gIn.x), pix(gIn.y));
        line(dc, g - ug.perpVector() * 10, g + ug.perpVector() * 10);
        // K3: from h on the inner circle out to the bar, with a stroke across the radius at h.
        OdGeVector2d uh = h - c2;
        SafeUnitVector2d(uh);
        const OdGePoint2d hOut = h + uh * (rb - ri);
        line(dc, h, hOut);
        ticks(*this, dc, {h, hOut});
        line(dc, h + uh.perpVector() * 10, h - uh.perpVector() * 10);
    }
    dc->SetBkMode(TRANSPARENT);
    {
        PenScope pen(dc, PS_DOT, 1, dimensionColor);
        quarter(dc, c2, ri);
        quarter(dc, c2, ro);
        polyline(dc, {P(e80), P(c1), P(c1.x + a, c1.y)});
        polyline(dc, {P(c2.x, c2.y - rb), P(c2), P(c2.x + rb, c2.y)});
    }
    auto label = [](const char16_t* text, double x, double y, const char16_t* name = nullptr) {
        return Label{text, pix(x), pix(y), name};
    };
    const OdGePoint2d p2 = C(ro, k60), p5 = C(ri, k45), p7 = C(rb, k20);
    drawLabels(*this, dc,
               {label(u"P1", c2.x + rb + 22, B - TH + 2),
                label(u"P2", p2.x - 20, p2.y - 3),
                label(u"P3", c2.x - 18, c2.y - rb - 20 - TH),
                label(u"P4", c2.x + ri + 2, c2.y + 1),
                label(u"P5", p5.x + 7, p5.y - 5),
                label(u"P6", c2.x - 18, c2.y - ri + 2),
                label(u"P7", p7.x + 5, p7.y),
                label(u"P8", c2.x - 20, c2.y + 1),
                label(u"K1", c2.x + rb + 7, c2.y + 1),
                label(u"K2", g.x - 5, g.y + 10),
                label(u"K3", p5.x - 5, h.y - TH),
                label(u"K4", c2.x - 18, c2.y - rb + 5 - TH),
                label(u"A", c1.x + a / 2.0, e50.y + (c1.y - e50.y) / 2 - TH / 2),
                label(u"A", c2.x + rb / 2 - 10, B - TH),
                label(u"B", c1.x + 20, c1.y - TH),
                // Variant 13 marks this B alone.
                label(u"B", c2.x + 3, c2.y - TH, u"B2"),
                label(u"C", e50.x + 20, e80.y - 10 - TH),
                label(u"C", c2.x + r - 10, g.y - TH),
                label(u"D", c2.x + r + 10, c2.y - TH - 10),
                label(u"E", e80.x - 12, e80.y - TH),
                label(u"E", c1.x + a - 17, c1.y - TH)},
               {u"P4 P5 P6 P7 P8 K3 A B C D", u"P4 P5 P6 P7 P8 K3 K4 A B D", u"P4 P5 P6 P7 P8 K1 K3 A B D",
                u"P1 P2 P4 P5 P6 K1 K2 K3 A B C", u"P1 P2 P3 P7 P8 K2 A B C D", u"P1 P2 P3 P7 P8 K2 K4 A B D",
                u"P1 P2 P3 P7 P8 K1 K2 A B D", u"P4 P5 P6 P7 P8 K3 K4 A C D", u"P4 P5 P6 P7 P8 K1 K3 A C D",
                u"P4 P5 P6 P7 P8 K2 K3 A B C D", u"P1 P2 P4 P5 P6 K1 K2 K3 K4 A C", u"P1 P2 P4 P5 P6 K1 K2 K3 K4 A B",
                u"P1 P2 P3 P7 P8 K2 K4 A C D", u"P1 P2 P3 P7 P8 K1 K2 A B2 C D"});
}

void CTtBObr::drawShape109(CDC* dc) {
    const int CX = cx, CY = cy, B = yb, TH = textHeight, xm = CX / 2, h = CY / 2;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {{xm, CY + h - 10}, {xm, CY - 10}, {xm - h, CY - 10}, {xm - h + 20, CY - 30}, {xm + 20, CY - 30},
                      {xm + 20, CY + h - 30}});
        polyline(dc, {{CX + 20, CY - 10}, {CX + 20, CY - 30}, {CX + h + 30, CY - 30}, {CX + h + 30, CY - 10}});
    }
    dc->SetBkMode(TRANSPARENT);
    {
        // The arms continued and the side view's legs continued, each twice 1 apart to read as the bar.
        PenScope pen(dc, PS_DOT, 1, barColor);
        line(dc, xm, CY - 10, xm + h, CY - 10);
        line(dc, xm + 20, CY - 30, xm + h + 20, CY - 30);
        line(dc, xm, CY - 9, xm + h, CY - 9);
        line(dc, xm + 20, CY - 29, xm + h + 20, CY - 29);
        line(dc, CX + 20, CY - 10, CX + 20, CY + h - 10);
        line(dc, CX + 19, CY - 10, CX + 19, CY + h - 10);
        line(dc, CX + h + 30, CY - 10, CX + h + 30, CY + h - 10);
        line(dc, CX + h + 29, CY - 10, CX + h + 29, CY + h - 10);
    }
    {
        // The swing of each leg up to its arm's continuation.
        PenScope pen(dc, PS_DOT, 1, dimensionColor);
        arc(dc, xm - h, CY - h - 10, xm + h, CY + h - 10, {xm, CY + h - 10}, {xm + h, CY - 10});
        arc(dc, xm - h + 20, CY - h - 30, xm + h + 20, CY + h - 30, {xm + 20, CY + h - 30}, {xm + h + 20, CY - 30});
    }
    Slant slant;
    {
        auto pen = dimensionPen(dc, *this);
        line(dc, xm, B - 20, xm, B + 5);
        line(dc, xm - h, B - 20, xm - h, B + 5);
        line(dc, xm - h, B, xm, B);
        drawTick(dc, xm - h, B);
        drawTick(dc, xm, B);
        const OdGePoint2d s0 = at(xm - h, CY - 10), s1 = at(xm - h + 20, CY - 30);
        slant = slantDimension(*this, dc, s0, s1, sideOffset(s0, s1, -20));
        line(dc, xm - h - 30, CY - 10, xm - h - 10, CY - 10);
        line(dc, xm - h - 30, CY + h - 10, xm - h - 10, CY + h - 10);
        line(dc, xm - h - 20, CY - 10, xm - h - 20, CY + h - 10);
        drawTick(dc, xm - h - 20, CY - 10);
        drawTick(dc, xm - h - 20, CY + h - 10);
        drawPointMark(dc, CX, CY - 10);
        drawPointMark(dc, CX + h + 50, CY - 10);
        drawPointMark(dc, CX + 30, CY - 50);
        drawDimensionHOpen(dc, CX + 20, CX, CY - 20);
        drawDimensionVOpen(dc, CX + h + 10, CY - 30, CY - 50);
        drawDimensionHOpen(dc, CX + h + 30, CX + h + 50, CY - 20);
        line(dc, CX + h + 70, CY - 30, CX + h + 70, CY + h - 10);
        line(dc, CX + h + 60, CY - 30, CX + h + 80, CY - 30);
        line(dc, CX + h + 60, CY - 10, CX + h + 80, CY - 10);
        drawTick(dc, CX + h + 70, CY - 30);
        drawTick(dc, CX + h + 70, CY - 10);
        line(dc, CX + 20, CY + h - 5, CX + 20, B + 5);
        line(dc, CX + h + 30, CY + h - 5, CX + h + 30, B + 5);
        line(dc, CX + 20, B, CX + h + 30, B);
        drawTick(dc, CX + 20, B);
        drawTick(dc, CX + h + 30, B);
        line(dc, CX + h + 60, CY + h - 10, CX + h + 80, CY + h - 10);
        drawTick(dc, CX + h + 70, CY + h - 10);
    }
    const int yc = pix(CY - 10 + h / 2.0 - TH / 2);
    drawLabels(*this, dc,
               {{u"P1", CX + 2, CY - 8},
                {u"P2", CX + h + 32, CY - 8},
                {u"P3", CX + 32, CY - 50 - TH},
                {u"K1", CX + 2, CY - 20 - TH},
                {u"K2", CX + h + 12, CY - 48},
                {u"K3", CX + h + 32, CY - 20 - TH},
                {u"A", pix(xm - h / 2.0), B - TH},
                {u"A", CX + h + 73, CY - 20 - TH / 2},
                {u"B", pix(slant.q0.x), pix(slant.q0.y - TH - 5)},
                {u"B", CX + 20 + (h + 10) / 2, B - TH},
                {u"C", xm - h - 34, yc},
                {u"C", CX + h + 73, yc}},
               {u"A B", u"K2 K3", u"K3 A", u"K2 B"});
}
