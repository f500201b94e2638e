// Pictures of the hairpins with bent legs, types 115 to 117 (the left view shared, beside it the hairpin
// lying, standing, or one leg alone; no variants, labels without a background), and of the bar of type 118
// whose two legs meet at a tip, with its labels on their background.
#include <cmath>

#include "spatial_kit.h"

using namespace pictures;

namespace {

// The angle D: the arc of radius 30 about `knee` from the horizontal to the inclined part. Of the two points
// where that circle meets the inclined part's line, the one along the run is taken.
void angleArc(CDC* dc, const OdGePoint2d& knee, const OdGePoint2d& end) {
    // The sweep starts on the horizontal to the right of the knee and runs counter-clockwise on
    // screen, so it gives the small angle for an `end` that lies above the knee, as both callers
    // pass it. An end below the knee would give the large sweep instead.
    OdGeVector2d d = end - knee;
    SafeUnitVector2d(d);
    // Scaling the unit direction by the same 30 as the arc's radius puts the end point on the
    // circle itself.
    const OdGePoint2d p = knee + d * 30;
    arc(dc, pix(knee.x - 30), pix(knee.y - 30), pix(knee.x + 30), pix(knee.y + 30), P(knee.x + 30, knee.y), P(p));
}

// Geometry of the left view that types 115 to 117 share. The constructor works everything out from
// the control's layout, and the const methods only read it, so the right views can take their
// sizes from the same fields and stay in proportion.
struct BentHairpin {
    // `a` is the length of the horizontal part, `s` the shift between the two legs, applied to
    // both x and y, and `hc` the radius of the arc that closes them. `T` and `R` serve only the
    // right views.
    int CX, CY, T, R, B, TH, a, s, hc;
    // The front leg: its open end, its knee and its upper end, where the arc joins it to the rear
    // leg.
    OdGePoint2d u0, u1, u2;
    OdGeVector2d e;  // the offset of the inclined part's dimension B, on its lower right
    explicit BentHairpin(const CTtBObr& c) : CX(c.cx), CY(c.cy), T(c.yt), R(c.xr), B(c.yb), TH(c.textHeight) {
        a = CX / 3;
        s = CY / 4;
        // Half the diagonal of a square with side s, since the legs lie s apart in both
        // directions. The cast comes before the halving, so both steps round down: s = 50 gives
        // 70.7, then 70, then 35.
        hc = static_cast<int>(std::sqrt(static_cast<double>(2 * s * s))) / 2;
        u0 = at(a, CY + s);
        u1 = at(2 * a, CY + s);
        // The inclined part rises to the right. With CX = 300 and CY = 200 the knee is at (200,
        // 250) and this end at (265, 140).
        u2 = at(2 * a + CX / 4 - 10, CY + s - CY / 2 - 10);
        e = sideOffset(u1, u2, 30);
    }

    void bar(CDC* dc) const {
        polyline(dc, {P(u0), P(u1), P(u2)});
        // The rear leg is the front one moved up and left by s, so the two stay parallel.
        polyline(dc, {P(u0.x - s, u0.y - s), P(u1.x - s, u1.y - s), P(u2.x - s, u2.y - s)});
        // The midpoint between the legs' upper ends, which makes the line joining them a diameter
        // of the arc.
        const int x = pix(u2.x) - s / 2, y = pix(u2.y) - s / 2;
        // Going from the front end to the rear one bulges the arc to the upper right, away from
        // the legs. Swapping the two points would draw the other half, back over them.
        arc(dc, x - hc, y - hc, x + hc, y + hc, P(u2), P(u2.x - s, u2.y - s));
    }
    // Extends the horizontal part under the inclined one, as the base from which the angle D is
    // read.
    void referenceLine(CDC* dc) const { line(dc, u1, at(u2.x, u1.y)); }

    void dimensions(CTtBObr& c, CDC* dc) const {
        const int x0 = pix(u0.x), y0 = pix(u0.y), x1 = pix(u1.x);
        line(dc, x0, y0 + 10, x0, B + 5);
        line(dc, x1, y0 + 10, x1, B + 5);
        line(dc, x0, B, x1, B);
        c.drawTick(dc, x0, B);
        c.drawTick(dc, x1, B);
        // The returned ends are not needed here, because Bl() finds its place from u2 and the same
        // offset e. A change to e therefore moves the dimension and its label together.
        slantDimension(c, dc, u1, u2, e);
        line(dc, x0 - s - 5, y0 - s, x0 - s - 25, y0 - s);
        line(dc, x0 - 5, y0, x0 - 25, y0);
        // C is measured along the slant between the two open ends, so its line runs parallel to
        // their shift, 10 to the left of them.
        line(dc, x0 - s - 10, y0 - s, x0 - 10, y0);
        c.drawTick(dc, x0 - s - 10, y0 - s);
        c.drawTick(dc, x0 - 10, y0);
        angleArc(dc, u1, u2);
    }

    Label A() const { return {u"A", pix(u0.x) + a / 2, B - TH}; }
    Label Bl() const { return {u"B", pix(u2.x + e.x - 10), pix(u2.y + e.y + 20)}; }
    Label C() const { return {u"C", pix(u0.x) - s - 25, pix(u0.y) - s + 5}; }
    Label D() const { return {u"D", pix(u1.x) + 15, pix(u1.y) - TH}; }

    // Bars, the dotted reference lines, then the dimensions of the left view and of the right one.
    template <class RightBar, class RightDotted, class RightDimensions>
    void draw(CTtBObr& c, CDC* dc, RightBar rightBar, RightDotted rightDotted, RightDimensions rightDimensions,
              const std::vector<Label>& labels) const {
        {
            // Each pen lasts for its own block, so the callables draw with the pen already
            // selected and need not choose one. All of them run before draw() returns, which keeps
            // their references to the caller's locals valid.
            auto pen = barPen(dc, c);
            bar(dc);
            rightBar();
        }
        // Must come before the dotted pen, as an opaque background would fill the gaps between the
        // dots. The mode also holds for the labels below.
        dc->SetBkMode(TRANSPARENT);
        {
            PenScope pen(dc, PS_DOT, 1, c.dimensionColor);
            referenceLine(dc);
            rightDotted();
        }
        {
            auto pen = dimensionPen(dc, c);
            dimensions(c, dc);
            rightDimensions();
        }
        drawLabels(c, dc, labels, {});
    }
};

}  // namespace

void CTtBObr::drawShape115(CDC* dc) {
    const BentHairpin k(*this);
    // The x where the straight legs end. The arc goes s / 2 beyond it: with R = 600, s = 50 and hc
    // = 35, v is 545 and the arc reaches 570, leaving 30 to the right margin.
    const int CX = k.CX, CY = k.CY, s = k.s, TH = k.TH, v = k.R - 20 - k.hc;
    k.draw(
        *this, dc,
        [&] {
            line(dc, CX + 20, CY, v, CY);
            line(dc, CX + 20, CY - s, v, CY - s);
            arc(dc, v - s / 2, CY - s, v + s / 2, CY, {v, CY}, {v, CY - s});
        },
        [] {},
        [&] {
            drawPointMark(dc, CX + 20, CY - s / 2);
            drawPointMark(dc, v - 20, CY - s / 2);
            // C stands between the legs and ends on them, so it needs no extension lines.
            line(dc, CX + 50, CY - s, CX + 50, CY);
            drawTick(dc, CX + 50, CY - s);
            drawTick(dc, CX + 50, CY);
        },
        {{u"P1", CX + 27, CY - TH}, {u"P2", v - 13, CY - TH}, k.A(), k.Bl(), k.C(), {u"C", CX + 54, CY - TH}, k.D()});
}

void CTtBObr::drawShape116(CDC* dc) {
    const BentHairpin k(*this);
    // `w` is the left leg's x, and `t` the height at which both legs pass into the arc, which
    // rises s / 2 above it.
    const int CX = k.CX, CY = k.CY, s = k.s, TH = k.TH, B = k.B, w = CX + CX / 2, t = k.T + 20;
    k.draw(
        *this, dc,
        [&] {
            line(dc, w, CY + s, w, t);
            line(dc, w + s, CY + s, w + s, t);
            // From the right leg to the left one, so that the arc passes over the top.
            arc(dc, w, t - s / 2, w + s, t + s / 2, {w + s, t}, {w, t});
        },
        [] {},
        [&] {
            drawPointMark(dc, w + s / 2, CY + s + 20);
            drawPointMark(dc, w + s / 2, t + 20);
            drawDimensionVOpen(dc, w - 20, CY + s, CY + s + 20);
            line(dc, w - 5, CY + s, w - 25, CY + s);
            // The extension lines start 20 below the legs, leaving room for K1 and its mark.
            line(dc, w, CY + s + 20, w, B + 5);
            line(dc, w + s, CY + s + 20, w + s, B + 5);
            line(dc, w, B, w + s, B);
            drawTick(dc, w, B);
            drawTick(dc, w + s, B);
        },
        {{u"P1", w + s + 2, CY + s + 15},
         {u"P2", w + s + 2, t + 15},
         {u"K1", w - 18, CY + s + 2},
         k.A(),
         k.Bl(),
         k.C(),
         {u"C", w + s / 2 - 5, B - TH},
         k.D()});
}

void CTtBObr::drawShape117(CDC* dc) {
    const BentHairpin k(*this);
    const int CX = k.CX, CY = k.CY, s = k.s, TH = k.TH, B = k.B;
    // The same leg as u0, u1, u2 of the left view, moved right by CX + 20 - a. With CX = 300 and
    // CY = 200 that is 220, so the knee goes from (200, 250) to (420, 250). Keep the terms for z2
    // equal to those for u2, or the two views will differ in slope.
    const OdGePoint2d z0 = at(CX + 20, CY + s), z1 = at(z0.x + k.a, CY + s),
                      z2 = at(z1.x + CX / 4 - 10, CY + s - CY / 2 - 10);
    // B+C/2 stands 20 off the leg on its upper left.
    const OdGeVector2d e = sideOffset(z1, z2, -20);
    const int x0 = pix(z0.x), y0 = pix(z0.y), x1 = pix(z1.x);
    k.draw(
        *this, dc, [&] { polyline(dc, {P(z0), P(z1), P(z2)}); }, [&] { line(dc, z1, at(z2.x, z1.y)); },
        [&] {
            // Starts below the point marks, which stand at y0 + 20.
            line(dc, x0, y0 + 30, x0, B + 5);
            line(dc, x1, y0 + 30, x1, B + 5);
            line(dc, x0, B, x1, B);
            drawTick(dc, x0, B);
            drawTick(dc, x1, B);
            slantDimension(*this, dc, z1, z2, e);
            angleArc(dc, z1, z2);
            drawPointMark(dc, x0, y0 + 20);
            drawPointMark(dc, x1 + 20, y0 + 20);
            drawPointMark(dc, x0 + 10, y0 - TH);
            drawDimensionVOpen(dc, x0 + 20, y0, y0 + 20);
        },
        {{u"P1", x0 - 18, y0 + 22},
         {u"P2", x1 + 22, y0 + 22},
         {u"P3", x0 + 12, y0 - TH + 2},
         {u"K1", x0 + 22, y0 + 2},
         k.A(),
         {u"A", x0 + k.a / 2, B - TH},
         k.Bl(),
         {u"B+C/2", pix(z1.x + e.x - 30), pix(z1.y + e.y - 40)},
         k.C(),
         k.D(),
         {u"D", x1 + 15, pix(z1.y) - TH}});
}

void CTtBObr::drawShape118(CDC* dc) {
    const int CX = cx, CY = cy, B = yb, TH = textHeight, a = CX / 3, s = CY / 4, t = s / 2;
    // Here the inclined part falls to the right, unlike in the hairpins above. With CX = 300 and
    // CY = 200 the points are (100, 150), (200, 150) and (265, 240).
    const POINT w0{a, CY - s}, w1{2 * a, CY - s}, w2{2 * a + CX / 4 - 10, CY - s + CY / 2 - 10};
    // The second leg is the first moved by t across and s down, here 25 and 50.
    const POINT v0{w0.x + t, w0.y + s}, v1{w1.x + t, w1.y + s}, v2{w2.x + t, w2.y + s};
    // The right view's height follows the label height.
    const int x5 = CX + 30, x6 = xr - 20, top = CY - s, bottom = top + TH + 10, mx = x5 + (x6 - x5) / 2;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {w0, w1, w2});
        // Ends on w2 to join the far ends of both legs with a straight stroke.
        polyline(dc, {v0, v1, v2, w2});
        // Left open on the left side, where the bar has its two free ends.
        polyline(dc, {{x5, top}, {x6, top}, {x6, bottom}, {x5, bottom}});
    }
    // Declared outside the pen's block because the label D needs its ends afterwards.
    Slant d;
    {
        auto pen = dimensionPen(dc, *this);
        // v2 is the lowest point of the bar, so starting all three lines below it keeps them level
        // and clear of the legs.
        for (int x : {v0.x, v1.x, v2.x}) line(dc, x, v2.y + 10, x, B + 5);
        line(dc, v0.x, B, v2.x, B);
        // The middle tick divides the line into A, the horizontal part, and B, the horizontal
        // extent of the inclined part: 100 and 65 in the example above.
        for (int x : {v0.x, v1.x, v2.x}) drawTick(dc, x, B);
        line(dc, v1.x - 20, v1.y, v1.x - 20, v2.y);
        // Carries the level of the lower end back to the foot of C. The upper tick lies on the
        // horizontal part and needs no such line.
        line(dc, v1.x - 30, v2.y, v2.x - 5, v2.y);
        drawTick(dc, v1.x - 20, v1.y);
        drawTick(dc, v1.x - 20, v2.y);
        const OdGePoint2d f1 = at(w1.x, w1.y), f2 = at(w2.x, w2.y);
        d = slantDimension(*this, dc, f1, f2, sideOffset(f1, f2, -20));
        line(dc, w0.x - 5, w0.y, w0.x - 25, w0.y);
        line(dc, v0.x - 5, v0.y, v0.x - 25, v0.y);
        line(dc, w0.x - 10, w0.y, v0.x - 10, v0.y);
        drawTick(dc, w0.x - 10, w0.y);
        drawTick(dc, v0.x - 10, v0.y);
        for (POINT p : {POINT{x6 + 20, bottom + 20}, POINT{x5 - 20, bottom + 20}, POINT{x5 + 20, top - 20}})
            drawPointMark(dc, p.x, p.y);
        drawDimensionHOpen(dc, x6, x6 + 20, top + 10);
        drawDimensionVOpen(dc, mx, bottom, bottom + 20);
        drawDimensionVOpen(dc, x5 + 40, top, top - 20);
        drawDimensionHOpen(dc, x5, x5 - 20, top + 10);
        // The view is open at x5, so this short stroke gives K4 an edge to end on. At x6 the bar's
        // own upright does that for K1.
        line(dc, x5, top + 5, x5, top + 15);
        line(dc, x5, bottom + 30, x5, B + 5);
        line(dc, x6, bottom + 30, x6, B + 5);
        line(dc, x5, B, x6, B);
        drawTick(dc, x5, B);
        drawTick(dc, x6, B);
        // E in this view is the distance between the two arms, TH + 10.
        line(dc, x5 + 10, top, x5 + 10, bottom);
        drawTick(dc, x5 + 10, top);
        drawTick(dc, x5 + 10, bottom);
    }
    // D takes its x from the far end of its dimension line and its y from the near end.
    drawLabels(*this, dc,
               {{u"P1", x6 + 12, bottom + 27},
                {u"P2", x5 - 25, bottom + 27},
                {u"P3", x5 + 22, top - TH - 20},
                {u"K1", x6 + 2, top + 10 - TH},
                {u"K2", mx + 2, bottom + 2},
                {u"K3", x5 + 42, top - 18},
                {u"K4", x5 - 18, top + 10 - TH},
                {u"A", v0.x + (v1.x - v0.x) / 2, B - TH},
                {u"B", v1.x + (v2.x - v1.x) / 2, B - TH},
                {u"C", v1.x - 18, v1.y + (v2.y - v1.y) / 2 - TH / 2},
                {u"D", pix(d.q1.x - 10), pix(d.q0.y)},
                {u"E", v0.x - 10, v0.y - TH},
                {u"E", x5 + 14, top + (bottom - top) / 2 - TH / 2},
                {u"A+B", mx - 10, B - TH}},
               {u"B D E", u"A D E", u"B C E", u"A C E", u"K4 D E", u"K4 B E", u"K3 B D", u"K3 A D", u"K3 B C",
                u"K3 A C", u"K3 K4 D", u"K3 K4 B"});
}
