// Pictures of the doubly cranked bars: type 8 cranked downward, type 21 the same with a leg down at each
// end, type 9 cranked upward.
#include <cmath>

#include "picture_kit.h"

using namespace pictures;

namespace {

// The left edge of a label over the x range a to b: its middle, truncated.
int over(double a, double b) { return pix(a + (b - a) / 2); }

// The angle arc of radius 20 at a bend, its incline's ray through the point 40 from the bend toward the
// incline's other vertex. With the horizontal ray left of the bend the arc runs from the incline to it,
// with the ray right of the bend from it to the incline.
void bendAngle(CDC* dc, const OdGePoint2d& bend, const OdGePoint2d& toward, bool horizontalLeft) {
    OdGeVector2d u = toward - bend;
    SafeUnitVector2d(u);
    const POINT radial = P(bend + u * 40);
    const int x = pix(bend.x), y = pix(bend.y);
    if (horizontalLeft)
        arc(dc, x - 20, y - 20, x + 20, y + 20, radial, POINT{x - 20, y});
    else
        arc(dc, x - 20, y - 20, x + 20, y + 20, POINT{x + 20, y}, radial);
}

// Types 8 and 21.
void drawCrankedDown(CTtBObr& c, CDC* dc, bool legs) {
    const int yt = c.yt, yb = c.yb, cy = c.cy;
    const POINT V0{c.xl + 20, cy}, V1{V0.x + c.cx / 3, cy}, V2{V1.x + 40, yb - 20}, V5{c.xr - 40, cy},
        V4{V5.x - c.cx / 4, cy}, V3{V4.x - 40, yb - 20};
    const int ym = cy + (yb - 20 - cy) / 2;
    const POINT P1{V0.x - 20, yb}, P2{V5.x + 20, yb}, P3{V1.x - 20, cy - 20}, P4{V4.x + 20, cy - 20};
    const double k4 = V0.x + (V1.x - V0.x) / 3.0;
    {
        auto pen = barPen(dc, c);
        if (legs)
            polyline(dc, {{V0.x, ym}, V0, V1, V2, V3, V4, V5, {V5.x, ym}});
        else
            polyline(dc, {V0, V1, V2, V3, V4, V5});
        circle(dc, V1.x + 20, ym, 3);
        circle(dc, V3.x + 20, ym, 3);
    }
    {
        auto pen = dimensionPen(dc, c);
        for (POINT p : {P1, P2, P3, P4}) c.drawPointMark(dc, p.x, p.y);
        c.drawDimensionHOpen(dc, V0.x, P1.x, cy - 5);
        c.drawDimensionHOpen(dc, V5.x, P2.x, cy - 5);
        c.drawDimensionVOpen(dc, V2.x + 20, yb - 20, yb);
        c.drawDimensionVOpen(dc, pix(k4), cy, cy - 20);
        // The top chain A, B, D, B, E.
        for (POINT v : {V0, V1, V4, V5}) line(dc, v.x, yt, v.x, cy);
        for (POINT v : {V2, V3}) line(dc, v.x, yt, v.x, v.y - 10);
        line(dc, V0.x, yt + 7, V5.x, yt + 7);
        for (POINT v : {V0, V1, V2, V3, V4, V5}) c.drawTick(dc, v.x, yt + 5);
        // G and H, I and J.
        auto dimension = [&](int x1, int x2, int y) {
            line(dc, x1, y, x2, y);
            c.drawTick(dc, x1, y);
            c.drawTick(dc, x2, y);
        };
        dimension(P3.x, V1.x, yt + 25);
        dimension(V4.x, P4.x, yt + 25);
        line(dc, P3.x, yt + 12, P3.x, cy - 30);
        line(dc, P4.x, yt + 12, P4.x, cy - 30);
        dimension(P1.x, V1.x + 20, ym + 10);
        dimension(V3.x + 20, P2.x, ym + 10);
        line(dc, P1.x, cy, P1.x, yb - 25);
        line(dc, P2.x, cy, P2.x, yb - 25);
        line(dc, V1.x + 20, ym, V1.x + 20, ym + 10);
        line(dc, V3.x + 20, ym, V3.x + 20, ym + 10);
        // F at the lower bends.
        line(dc, V2.x, V2.y, V1.x, V2.y);
        bendAngle(dc, OdGePoint2d(V2.x, V2.y), OdGePoint2d(V1.x, V1.y), true);
        bendAngle(dc, OdGePoint2d(V3.x, V3.y), OdGePoint2d(V4.x, V4.y), false);
        if (legs) {
            line(dc, V0.x - 5, ym, V0.x + 15, ym);
            line(dc, V5.x - 25, ym, V5.x + 5, ym);
            // R and Q, the legs.
            for (int x : {V0.x + 10, V5.x - 20}) {
                line(dc, x, cy, x, ym);
                c.drawTick(dc, x, cy);
                c.drawTick(dc, x, ym);
            }
        }
    }
    const int ijTop = legs ? ym + 15 : ym - 10;
    std::vector<Label> labels{{u"P1", V0.x - 13, yb - 10},
                              {u"P2", V5.x, yb - 10},
                              {u"P3", V1.x - 18, cy - 18},
                              {u"P4", V4.x + 22, cy - 18},
                              {u"K1", V0.x - 16, cy - 25},
                              {u"K2", V2.x + 24, yb - 16},
                              {u"K3", V5.x + 2, cy - 25},
                              {u"K4", pix(k4 + 2), cy - 18},
                              {u"A", over(V0.x, V1.x), yt - 9},
                              {u"B", over(V1.x, V2.x), yt - 9},
                              {u"B", over(V3.x, V4.x), yt - 9},
                              {u"D", over(V2.x, V3.x), yt - 9},
                              {u"E", over(V4.x, V5.x), yt - 9},
                              {u"F", V2.x - 20, yb - 18},
                              {u"F", V3.x + 20, yb - 18},
                              {u"G", V1.x - 18, yt + 10},
                              {u"H", V4.x + 4, yt + 10},
                              {u"I", over(P1.x, V1.x + 20), ijTop},
                              {u"J", over(V3.x + 20, P2.x), ijTop}};
    if (!legs) {
        drawLabels(c, dc, labels,
                   {u"P4 B D G H I J", u"P4 K3 K4 G H I J", u"K1 K3 B D I J", u"P4 A B D E G H", u"P4 D F G H I J",
                    u"P4 E F G H I J", u"P4 A F G H I J", u"P4 K3 F G H I J", u"P4 K3 B G H I J", u"P4 K1 A B D H I J",
                    u"P4 K1 K3 B H I J", u"P3 K3 B D G I J", u"P3 K1 K3 B G I J", u"K1 K3 D F I J",
                    u"P4 B D E G H I", u"P4 A B D G H J"});
        return;
    }
    labels.insert(labels.end(), {{u"R", V0.x + 15, cy + 3}, {u"Q", V5.x - 15, cy + 3}});
    drawLabels(c, dc, labels,
               {u"P4 B D G H I J R Q", u"P4 K3 K4 G H I J R Q", u"K1 K3 B D I J R Q", u"P4 A B D E G H R Q",
                u"P4 B D G H I J", u"P4 K3 K4 G H I J", u"K1 K3 B D I J", u"P4 A B D E G H",
                u"P4 D F G H I J R Q", u"P4 E F G H I J R Q", u"P4 A F G H I J R Q", u"P4 K3 F G H I J R Q",
                u"P4 K3 B G H I J R Q", u"P4 K1 B D H I J R Q", u"P4 K1 K3 B H I J R Q", u"P3 K3 B D G I J R Q",
                u"P3 K1 K3 B G I J R Q", u"K1 K3 D F I J R Q", u"P4 B D E G H I R Q", u"P4 A B D G H J R Q"});
}

}  // namespace

void CTtBObr::drawShape8(CDC* dc) { drawCrankedDown(*this, dc, false); }
void CTtBObr::drawShape21(CDC* dc) { drawCrankedDown(*this, dc, true); }

void CTtBObr::drawShape9(CDC* dc) {
    const POINT V0{xl, yb - 30}, V1{xl + cx / 3, yb - 30}, V2{V1.x + 20, cy}, V5{xr - 20, yb - 30},
        V4{V5.x - cx / 4, yb - 30}, V3{V4.x - 20, cy};
    const POINT P1{V2.x + 20, yb - 10}, P2{V3.x - 20, yb - 10}, P3{cx, cy - 20};
    const double k1 = V0.x + (V1.x - V0.x) / 2.0, k2 = V2.x + (V3.x - V2.x) / 3.0;
    // The inclined dimension E: parallel to the second incline at 30 under it, then level to the right end.
    const OdGePoint2d M(pix(V3.x + (V4.x - V3.x) / 2.0), pix(V3.y + (V1.y - V2.y) / 2.0));
    OdGeVector2d d(V4.x - V3.x, V4.y - V3.y);
    SafeUnitVector2d(d);
    const OdGeVector2d n = d.perpVector();
    const OdGePoint2d S = M + n * 30;
    // Where the slanted part meets the level 20 under the lower runs; on a client area too low for the
    // crank the two never meet and X stays at the origin.
    const double level = V4.y + 20;
    const bool meets = std::fabs(d.y) > 1e-10;
    OdGePoint2d X(0, 0);
    if (meets) X.set(S.x + d.x * ((level - S.y) / d.y), level);
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {V0, V1, V2, V3, V4, V5});
    }
    {
        auto pen = dimensionPen(dc, *this);
        for (POINT p : {P1, P2, P3}) drawPointMark(dc, p.x, p.y);
        drawDimensionVOpen(dc, pix(k1), yb - 30, yb - 10);
        drawDimensionVOpen(dc, pix(k2), cy, cy - 20);
        for (POINT v : {V0, V1, V2, V3, V4, V5}) line(dc, v.x, yt, v.x, cy - 10);
        line(dc, V0.x, yt + 10, V5.x, yt + 10);
        for (POINT v : {V0, V1, V2, V3, V4, V5}) drawTick(dc, v.x, yt + 10);
        // C at the right edge.
        line(dc, xr - 10, cy, xr - 10, yb - 30);
        drawTick(dc, xr - 10, cy);
        drawTick(dc, xr - 10, yb - 30);
        line(dc, V4.x, cy, xr, cy);
        line(dc, V5.x + 5, yb - 30, xr, yb - 30);
        line(dc, V5.x, yb - 25, V5.x, yb);
        // G twice over the raised run.
        for (auto [x1, x2] : {std::pair{V2.x, P1.x}, std::pair{P2.x, V3.x}}) {
            line(dc, x1, cy - 25, x2, cy - 25);
            drawTick(dc, x1, cy - 25);
            drawTick(dc, x2, cy - 25);
        }
        line(dc, P1.x, yt + 12, P1.x, cy + 20);
        line(dc, P2.x, yt + 12, P2.x, cy + 20);
        // F at the lower bends, under the raised part.
        line(dc, V1.x, V1.y, V2.x, V1.y);
        line(dc, V3.x, V4.y, V4.x, V4.y);
        bendAngle(dc, OdGePoint2d(V4.x, V4.y), OdGePoint2d(V3.x, V3.y), true);
        bendAngle(dc, OdGePoint2d(V1.x, V1.y), OdGePoint2d(V2.x, V2.y), false);
        // E.
        line(dc, M + n * 10, M + n * 40);
        if (meets) {
            line(dc, S, X);
            dc->LineTo(V5.x, pix(X.y));
            drawTick(dc, V5.x, pix(X.y));
        }
        drawTick(dc, pix(S.x), pix(S.y));
    }
    drawLabels(*this, dc,
               {{u"P1", V2.x + 2, yb - 8},
                {u"P2", V3.x - 18, yb - 8},
                {u"P3", cx + 2, cy - 18},
                {u"K1", pix(k1) + 4, yb - 28},
                {u"K2", pix(k2) + 4, cy - 18},
                {u"A", over(V0.x, V1.x), yt - 7},
                {u"A", over(V4.x, V5.x), yt - 7},
                {u"B", over(V1.x, V2.x), yt - 7},
                {u"B", over(V3.x, V4.x), yt - 7},
                {u"C", xr - 8, pix(cy + (yb - 30 - cy) / 2.0 - 5)},
                {u"D", over(V2.x, V3.x), yt - 7},
                {u"E", over(X.x, V5.x), pix(X.y - 18)},
                {u"F", V4.x, yb - 48},
                {u"F", V1.x - 5, yb - 48},
                {u"G", V2.x + 3, cy - 43},
                {u"G", V3.x - 17, cy - 43}},
               {u"B C D E", u"A B C D", u"P3 K2 A B D", u"P3 K2 E F G", u"B C E G", u"A B C G", u"P3 K2 D E F",
                u"P3 K2 C D E", u"P3 K2 B D E", u"P3 K2 A D F", u"P3 K2 A C D", u"P3 K2 C E G", u"P3 K2 B E G",
                u"P3 K2 A F G", u"P3 K2 A C G", u"P3 K2 A B G"});
}
