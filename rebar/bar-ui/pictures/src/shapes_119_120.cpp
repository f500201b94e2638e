// Pictures of the bars bent in space with two legs a depth apart, in an oblique view: beside it the end
// view of type 119 (a U open at the top, labels on their background) or one leg in its own plane for type
// 120 (a straight run and a slanted one built in floating point, labels without a background).
#include <cmath>

#include "spatial_kit.h"

using namespace pictures;

namespace {

// The oblique view on the step s: the front leg p1 p2 p3, the back leg q1 q2 q3 shifted by (h, CY/4).
struct ObliqueLegs {
    int CY, B, TH, x1, x2, x3, y1, y3, h;
    POINT p1, p2, p3, q1, q2, q3;
    Slant run;  // the aligned dimension of the slanted run, 20 to its upper right
    ObliqueLegs(const CTtBObr& c, int s) : CY(c.cy), B(c.yb), TH(c.textHeight) {
        x1 = s;
        x2 = 2 * s;
        x3 = x2 + c.cx / 4 - 10;
        y1 = CY - CY / 4;
        y3 = y1 + CY / 2 - 10;
        h = (CY / 4) / 2;
        p1 = {x1, y1};
        p2 = {x2, y1};
        p3 = {x3, y3};
        q1 = {x1 + h, CY};
        q2 = {x2 + h, CY};
        q3 = {x3 + h, CY + CY / 2 - 10};
    }

    void bar(CDC* dc) const {
        polyline(dc, {p1, p2, p3});
        polyline(dc, {q1, q2, q3, p3});
    }

    // The aligned dimension of the slanted run and the depth between the legs.
    void dimensions(CTtBObr& c, CDC* dc) {
        const OdGePoint2d from = at(x2, y1), to = at(x3, y3);
        run = slantDimension(c, dc, from, to, sideOffset(from, to, -20));
        line(dc, x1 - 5, y1, x1 - 25, y1);
        line(dc, q1.x - 5, CY, q1.x - 25, CY);
        line(dc, x1 - 10, y1, q1.x - 10, CY);
        c.drawTick(dc, x1 - 10, y1);
        c.drawTick(dc, q1.x - 10, CY);
    }

    Label straight(const char16_t* text) const { return {text, q1.x + (q2.x - q1.x) / 2, B - TH}; }
    Label slanted(const char16_t* text) const { return {text, pix(run.q1.x - 10), pix(run.q0.y)}; }
    Label depth(const char16_t* text) const { return {text, q1.x - 10, CY - TH}; }
};

}  // namespace

void CTtBObr::drawShape119(CDC* dc) {
    ObliqueLegs v(*this, cx / 3);
    const int CY = cy, B = yb, TH = textHeight, xs = cx / 2 + cx, y1 = v.y1, y3 = v.y3;
    const POINT q1 = v.q1, q2 = v.q2, q3 = v.q3;
    {
        auto pen = barPen(dc, *this);
        v.bar(dc);
        polyline(dc, {{xs, y1 - 10}, {xs, y3}, {xs + 30, y3}, {xs + 30, y1 - 10}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        for (int x : {q1.x, q2.x, q3.x}) line(dc, x, q3.y + 10, x, B + 5);
        line(dc, q1.x, B, q3.x, B);
        for (int x : {q1.x, q2.x, q3.x}) drawTick(dc, x, B);
        line(dc, q2.x - 20, CY, q2.x - 20, q3.y);
        line(dc, q2.x - 30, q3.y, q3.x - 5, q3.y);
        drawTick(dc, q2.x - 20, CY);
        drawTick(dc, q2.x - 20, q3.y);
        v.dimensions(*this, dc);
        for (POINT p : {POINT{xs - 20, y1 - 30}, POINT{xs + 50, y1 - 30}, POINT{xs + 10, y3 + 20}})
            drawPointMark(dc, p.x, p.y);
        drawDimensionHOpen(dc, xs, xs - 20, y1 + 5);
        drawDimensionVOpen(dc, xs + 10, y1 - 10, y1 - 30);
        line(dc, xs + 5, y1 - 10, xs + 15, y1 - 10);
        drawDimensionHOpen(dc, xs + 30, xs + 50, y3 - 10);
        drawDimensionVOpen(dc, xs - 20, y3, y3 + 20);
        line(dc, xs - 5, y3, xs - 25, y3);
        line(dc, xs, y3 + 30, xs, B + 5);
        line(dc, xs + 30, y3 + 30, xs + 30, B + 5);
        line(dc, xs, B, xs + 30, B);
        drawTick(dc, xs, B);
        drawTick(dc, xs + 30, B);
    }
    drawLabels(*this, dc,
               {{u"P1", xs - 18, y1 - 28},
                {u"P2", xs + 52, y1 - 28},
                {u"P3", xs + 12, y3 + 2},
                {u"K1", xs - 18, y1 + 5 - TH},
                {u"K2", xs + 12, y1 - 28},
                {u"K3", xs + 32, y3 - 10 - TH},
                {u"K4", xs - 18, y3 + 2},
                v.straight(u"A"),
                {u"B", q2.x + (q3.x - q2.x) / 2, B - TH},
                {u"C", q2.x - 18, CY + (q3.y - CY) / 2 - TH / 2},
                v.slanted(u"D"),
                v.depth(u"E"),
                {u"E", xs + 15, B - TH}},
               {u"C D E", u"K3 K4 C", u"K3 C D", u"K4 D E", u"K3 K4 D", u"K4 C E"});
}

void CTtBObr::drawShape120(CDC* dc) {
    ObliqueLegs v(*this, cx / 5);
    const int CX = cx, CY = cy, T = yt, R = xr, B = yb, TH = textHeight;
    const POINT q1 = v.q1, q2 = v.q2, q3 = v.q3;
    // The leg in its own plane: the straight run a0 a1, the slanted run a1 a2.
    const OdGePoint2d a0 = at(q3.x + 40, CY), a1 = at(a0.x + CX / 3.5, CY), a2 = at(R - 40, B - 30);
    const double m0 = a0.x + (a1.x - a0.x) / 2, t0 = a0.x + (a1.x - a0.x) / 3, m1 = a1.x + (a2.x - a1.x) / 2,
                 t1 = a1.x + (a2.x - a1.x) / 3;
    OdGeVector2d u = a2 - a1;
    const double l = u.length();
    SafeUnitVector2d(u);
    // A run of no length has no direction: its angle counts as 0, and with u every offset below vanishes.
    const double c = std::cos(u.isZeroLength() ? 0.0 : u.angleTo(OdGeVector2d::kXAxis));
    const double k1 = std::ceil(20 * c), k2 = std::ceil(c * PointDistance(a1, at(a1.x + 10, CY - 20)));
    const OdGeVector2d n(u.y, -u.x), w = n * k2;
    OdGeVector2d w1 = w;
    SafeUnitVector2d(w1);
    const OdGePoint2d g3 = a2 + u * 20 - n * k1, g6 = a2 + u * 20 + w;
    const OdGePoint2d s3 = a1 + u * (l / 3), f3 = s3 - n * k1, s2 = a1 + u * (l / 2), f2 = s2 + w;
    {
        auto pen = barPen(dc, *this);
        v.bar(dc);
        polyline(dc, {P(a0), P(a1), P(a2)});
    }
    auto tick = [&](double x, double y) { drawTick(dc, pix(x), pix(y)); };
    {
        auto pen = dimensionPen(dc, *this);
        line(dc, q1.x, q3.y + 10, q1.x, B + 5);
        line(dc, q2.x, q3.y + 10, q2.x, B + 5);
        line(dc, q1.x, B, q2.x, B);
        drawTick(dc, q1.x, B);
        drawTick(dc, q2.x, B);
        v.dimensions(*this, dc);
        for (const OdGePoint2d& p : {at(a0.x - 20, CY + 20), at(a1.x, CY + 20), at(a0.x - 20, CY - 15),
                                     at(a1.x + 10, CY - 20), g3, g6})
            drawPointMark(dc, pix(p.x), pix(p.y));
        line(dc, g3, g6);
        // The distances below and above the slanted run, each with a stroke along the run at its far end.
        for (auto [s, f] : {std::pair{s3, f3}, std::pair{s2, f2}}) {
            line(dc, s, f);
            tick(s.x, s.y);
            tick(f.x, f.y);
            line(dc, f - u * 10, f + u * 10);
        }
        line(dc, a1 + w, a1 + w * 2);
        line(dc, a2 + w1 * 5, a2 + w * 2);
        line(dc, a1 + w * 2, a2 + w * 2);
        tick((a1 + w * 2).x, (a1 + w * 2).y);
        tick((a2 + w * 2).x, (a2 + w * 2).y);
        // The overhang past the end, its strokes formed from the floating end points.
        const OdGePoint2d o0 = a2 + u * 20 + w1 * 5, o1 = a2 + w1 * 5;
        line(dc, o0, o1);
        for (const OdGePoint2d& p : {o0, o1}) line(dc, at(p.x - 5, p.y + 5), at(p.x + 5, p.y - 5));
        line(dc, at(a0.x, T), at(a0.x, CY - 10));
        line(dc, at(a1.x, T), at(a1.x, CY - 10));
        line(dc, at(a0.x - 20, CY - 15), at(a0.x - 20, CY));
        line(dc, at(m0, CY), at(m0, CY + 20));
        line(dc, at(t0, CY), at(t0, CY - 20));
        line(dc, at(a0.x - 20, CY - 10), at(a0.x, CY - 10));
        line(dc, at(a0.x, T + 7), at(a1.x, T + 7));
        line(dc, at(m0 - 10, CY + 20), at(m0 + 10, CY + 20));
        line(dc, at(t0 - 10, CY - 20), at(t0 + 10, CY - 20));
        // The ticks of the top dimension stand 2 above its line.
        tick(a0.x - 20, CY - 10);
        tick(a0.x, CY - 10);
        tick(a0.x, T + 5);
        tick(a1.x, T + 5);
        tick(m0, CY);
        tick(m0, CY + 20);
        tick(t0, CY);
        tick(t0, CY - 20);
    }
    dc->SetBkMode(TRANSPARENT);
    auto label = [](const char16_t* text, double x, double y) { return Label{text, pix(x), pix(y)}; };
    drawLabels(*this, dc,
               {label(u"P1", a0.x - 13, CY + 15),
                label(u"P2", a1.x - 5, CY + 27),
                label(u"P3", R - 50, B - 8),
                label(u"P4", a0.x - 25, CY - 40),
                label(u"P5", a1.x + 12, CY - 18),
                label(u"P6", g6.x - 5, CY - TH),
                label(u"K1", a0.x - 16, CY - TH - 10),
                label(u"K2", m0 + 4, CY + 2),
                label(u"K3", t1, B - 40),
                label(u"K4", R - 40, B - 30),
                label(u"K5", m1 + 10, CY + 3),
                label(u"K6", t0 + 4, CY - 18),
                v.straight(u"A"),
                label(u"A", m0, T - TH + 7),
                v.slanted(u"B"),
                label(u"B", m1 + 20, CY - 35),
                v.depth(u"C")},
               {u"P4 P5 P6 K5 K6 A B", u"P3 P4 K3 K6 A B", u"P1 P2 P3 K2 K3 A B", u"P1 P6 K2 K5 A B",
                u"P4 P5 P6 K3 K4 K5 K6", u"P4 P5 P6 K4 K5 K6 A", u"P4 P5 P6 K1 K5 K6 B", u"P4 P5 P6 K1 K4 K5 K6",
                u"P3 P4 K3 K4 K6 A", u"P3 P4 K1 K3 K6 B", u"P3 P4 K1 K3 K4 K6", u"P1 P2 P3 K2 K3 K4 A",
                u"P1 P2 P3 K1 K2 K3 B", u"P1 P2 P3 K1 K2 K3 K4", u"P1 P6 K2 K4 K5 A", u"P1 P6 K1 K2 K5 B",
                u"P1 P6 K1 K2 K4 K5"});
}
