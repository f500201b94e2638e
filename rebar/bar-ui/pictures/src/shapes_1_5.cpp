// Pictures of the straight bar (types 1 and 200), the L and U bars (types 2 to 4) and the bar with an
// inclined leg (type 5).
#include <cmath>

#include "picture_kit.h"

using namespace pictures;

// Each picture is laid out in pixels from the frame members and drawn in a fixed order: bar,
// dimensions, labels. The two straight bars write their labels themselves through a LabelPass,
// while the others hand drawLabels a list of labels and a list of variants that refer to them by
// name. One routine serves types 2 to 4 and branches on the type number wherever the legs, the
// room at the right or the lettering differ. Type 5 is the only one computed in doubles, with
// vectors along and across its inclined leg, and is rounded by pix late, mostly at the drawing
// calls.
void CTtBObr::drawShape1(CDC* dc) {
    {
        auto pen = barPen(dc, *this);
        line(dc, xl + 25, cy, xr - 25, cy);
    }
    {
        auto pen = dimensionPen(dc, *this);
        for (int x : {xl + 5, xl + 25, xr - 5, xr - 25}) line(dc, x, cy - 35, x, cy - 5);
        line(dc, cx - 25, cy, cx - 25, cy + 20);
        line(dc, xl + 5, cy - 20, xr - 5, cy - 20);
        line(dc, cx - 50, cy + 20, cx - 15, cy + 20);
        drawPointMark(dc, xl + 5, cy + 20);
        drawPointMark(dc, xr - 5, cy + 20);
        drawPointMark(dc, cx - 60, cy - 45);
        drawTick(dc, xl + 5, cy - 20);
        drawTick(dc, xl + 25, cy - 20);
        drawTick(dc, xr - 5, cy - 20);
        drawTick(dc, xr - 25, cy - 20);
        drawTick(dc, cx - 25, cy);
        drawTick(dc, cx - 25, cy + 20);
    }
    // When the pass tests false, no label is written at all. The five labels up to K2 come before
    // pass.active() and so are passive in both variants.
    LabelPass pass(*this, dc);
    if (!pass) return;
    pass.text(u"P1", xl, cy + 27);
    pass.text(u"P2", xr - 10, cy + 27);
    pass.text(u"P3", cx - 53, cy - 50);
    pass.text(u"K1", xl + 7, cy - 37);
    pass.text(u"K2", cx - 15, cy + 4);
    // The length and the end cover stand only in the variant that leaves the other out.
    if (activeDimension == 0) {
        pass.text(u"K3", xr - 23, cy - 37);
        pass.active();
        pass.text(u"A", cx, cy - 37);
    } else if (activeDimension == 1) {
        // The order carries the meaning: the label written after pass.active() is the active one,
        // A for 0 and K3 for 1. With any other value of activeDimension neither of the two
        // appears.
        pass.text(u"A", cx, cy - 37);
        pass.active();
        pass.text(u"K3", xr - 23, cy - 37);
    }
}

namespace {

// Types 2 to 4: an open bar standing on its lower leg, with a vertical leg on the left, in type 3 and 4
// also on the right, and in type 4 inward returns at the upper ends.
void drawOpenBar(CTtBObr& c, CDC* dc, int type) {
    // The 80 at the left holds the vertical dimension at X0 - 60 and its letter at X0 - 80, which
    // is xl. Type 2 has no right leg to dimension, so there the lower leg may run on to 30 from
    // the edge.
    const int X0 = c.xl + 80, Y0 = c.yt + 30, Y1 = c.yb - 30, X1 = type == 2 ? c.xr - 30 : c.xr - 80;
    const int w = c.xr - c.xl - 160;
    // For types 3 and 4, w equals X1 - X0. With xl = 0 and xr = 300, X0 is 80, X1 is 220 and w is
    // 140, so the returns end at 100 and 192. Only type 4 uses them.
    const int leftReturn = X0 + w / 7, rightReturn = X1 - w / 5;
    {
        auto pen = barPen(dc, c);
        if (type == 2)
            polyline(dc, {{X0, Y0}, {X0, Y1}, {X1, Y1}});
        else if (type == 3)
            polyline(dc, {{X0, Y0}, {X0, Y1}, {X1, Y1}, {X1, Y0}});
        else
            polyline(dc, {{leftReturn, Y0}, {X0, Y0}, {X0, Y1}, {X1, Y1}, {X1, Y0}, {rightReturn, Y0}});
    }
    // In type 4 the dimensions of the two returns occupy the level Y0 - 20 at both corners, so P3
    // moves to the middle.
    const int p3x = type == 4 ? c.cx : X0 + 80;
    {
        auto pen = dimensionPen(dc, c);
        c.drawPointMark(dc, X0 - 20, Y1 + 20);
        c.drawPointMark(dc, X1 + 20, Y1 + 20);
        c.drawPointMark(dc, p3x, Y0 - 20);
        // The vertical legs, 60 outside the shape.
        c.drawDimensionV(dc, X0 - 60, Y0, Y1, -1, -1, -1, -1);
        if (type != 2) c.drawDimensionV(dc, X1 + 60, Y0, Y1, -1, -1, -1, -1);
        // The chain K1, lower leg, K3 20 above the lower leg.
        line(dc, X0 - 20, Y1 - 20, X1 + 20, Y1 - 20);
        for (int x : {X0 - 20, X0, X1, X1 + 20}) c.drawTick(dc, x, Y1 - 20);
        line(dc, X0 - 20, Y1 - 30, X0 - 20, Y1 - 10);
        line(dc, X1 + 20, Y1 - 30, X1 + 20, Y1 - 10);
        // In the other types the right leg itself crosses the chain at X1 and serves as the
        // extension line; type 2 has nothing there.
        if (type == 2) line(dc, X1, Y1 - 30, X1, Y1 - 10);
        // K2 down to the line of P1 and P2.
        line(dc, c.cx, Y1, c.cx, Y1 + 20);
        line(dc, c.cx - 20, Y1 + 20, c.cx + 20, Y1 + 20);
        c.drawTick(dc, c.cx, Y1);
        c.drawTick(dc, c.cx, Y1 + 20);
        // K4 from the level of P3 down to the top of the bar.
        const int k4 = type == 4 ? c.cx - 20 : X0 + 40;
        // The short strokes keep K4 clear of P3 in type 4: they end at cx - 15, while a reach of
        // 20 would run into the mark at cx.
        const int reach = type == 4 ? 5 : 20;
        line(dc, k4, Y0 - 20, k4, Y0);
        line(dc, k4 - reach, Y0 - 20, k4 + reach, Y0 - 20);
        line(dc, k4 - reach, Y0, k4 + reach, Y0);
        c.drawTick(dc, k4, Y0 - 20);
        c.drawTick(dc, k4, Y0);
        if (type == 4) {
            for (int x : {X0, leftReturn, rightReturn, X1}) line(dc, x, Y0 - 25, x, Y0 - 5);
            line(dc, X0, Y0 - 20, leftReturn, Y0 - 20);
            line(dc, rightReturn, Y0 - 20, X1, Y0 - 20);
            for (int x : {X0, leftReturn, rightReturn, X1}) c.drawTick(dc, x, Y0 - 20);
        }
    }
    const int legY = Y0 + (Y1 - Y0) / 2 - 5;
    const int lowerX = X0 + (X1 - X0) / 2;
    std::vector<Label> labels{{u"P1", X0 - 13, Y1 + 15}, {u"P2", X1 - 5, Y1 + 15}};
    if (type == 4)
        labels.push_back({u"P3", c.cx + 7, Y0 - 25});
    else
        labels.push_back({u"P3", X0 + 90, Y0 - 25});
    // The letters follow the bar from its first end. The left return of type 4 takes A, so its
    // left leg is B and its lower leg C, where types 2 and 3 have A and B.
    if (type == 2) {
        labels.insert(labels.end(), {{u"A", X0 - 80, legY}, {u"B", lowerX, Y1 - 40}});
    } else if (type == 3) {
        labels.insert(labels.end(), {{u"A", X0 - 80, legY}, {u"B", lowerX, Y1 - 40}, {u"C", X1 + 62, legY}});
    } else {
        labels.insert(labels.end(), {{u"A", X0 + (leftReturn - X0) / 2, c.yt - 7},
                                     {u"B", X0 - 80, legY},
                                     {u"C", lowerX, Y1 - 40},
                                     {u"D", X1 + 62, legY},
                                     {u"E", rightReturn + (X1 - rightReturn) / 2, c.yt - 7}});
    }
    labels.insert(labels.end(), {{u"K1", X0 - 18, Y1 - 45}, {u"K2", c.cx + 4, Y1 + 2}, {u"K3", X1 + 2, Y1 - 45}});
    if (type == 4)
        labels.push_back({u"K4", c.cx - 18, Y0 - 18});
    else
        labels.push_back({u"K4", X0 + 44, Y0 - 18});
    // The list of type 4 is that of type 3 in the same order with each leg letter moved on by one,
    // A B C becoming B C D. A change to one list normally belongs in the other as well.
    if (type == 2)
        drawLabels(c, dc, labels, {u"A B", u"K3 K4", u"A K3", u"B K4"});
    else if (type == 3)
        drawLabels(c, dc, labels, {u"A B C", u"K3 K4", u"B C", u"A B", u"B K4", u"A C K3", u"C K3", u"A K3"});
    else
        drawLabels(c, dc, labels, {u"B C D", u"K3 K4", u"C D", u"B C", u"C K4", u"B D K3", u"D K3", u"B K3"});
}

}  // namespace

void CTtBObr::drawShape2(CDC* dc) { drawOpenBar(*this, dc, 2); }
void CTtBObr::drawShape3(CDC* dc) { drawOpenBar(*this, dc, 3); }
void CTtBObr::drawShape4(CDC* dc) { drawOpenBar(*this, dc, 4); }

// S to B is the horizontal leg and B to E the inclined one. Everything about the inclined leg is
// built from u, the unit direction from B to E, and n, square to it, so it turns with the leg when
// the frame changes its proportions.
void CTtBObr::drawShape5(CDC* dc) {
    const double y0 = yt + cy - 20;
    const OdGePoint2d S(xl + 30, y0), B(cx, y0), E(xr - 60, yb - 30);
    OdGeVector2d u = E - B;
    SafeUnitVector2d(u);
    // Measured afresh from the points, since u has already been scaled to length 1.
    const double L = (E - B).length();
    const double alpha = u.angleTo(OdGeVector2d::kXAxis);
    // With y growing downwards and the leg falling to the right, +n points below the leg and -n
    // above it.
    const OdGeVector2d n = u.perpVector();
    const OdGePoint2d p5(B.x + 10, y0 - 20);
    const double b2 = std::ceil(20 * std::cos(alpha));
    // Both offsets shrink as the leg gets steeper and are rounded up to whole pixels. At 45
    // degrees b2 is ceil(14.14) = 15 and b3 is ceil(22.36 * 0.7071) = 16.
    const double b3 = std::ceil(PointDistance(B, p5) * std::cos(alpha));
    const OdGePoint2d p1(S.x - 20, y0 + 20), p2(B.x, y0 + 20), p4(S.x - 20, y0 - 15);
    const OdGePoint2d p3 = E + u * 20 + n * b2, p6 = E + u * 20 - n * b3;
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {P(S), P(B), P(E)});
    }
    {
        auto pen = dimensionPen(dc, *this);
        for (const OdGePoint2d& p : {p1, p2, p3, p4, p5, p6}) drawPointMark(dc, pix(p.x), pix(p.y));
        line(dc, p3, p6);
        // K3 below and K5 above the inclined leg, each with a piece of its edge.
        auto cover = [&](const OdGePoint2d& foot, const OdGeVector2d& across) {
            const OdGePoint2d end = foot + across;
            line(dc, foot, end);
            drawTick(dc, pix(foot.x), pix(foot.y));
            drawTick(dc, pix(end.x), pix(end.y));
            line(dc, end - u * 10, end + u * 10);
        };
        // K3 stands at a third of the leg and K5 at half, so the two covers do not form one line
        // across the bar.
        cover(B + u * (L / 3), n * b2);
        cover(B + u * (L / 2), -(n * b3));
        // D along the leg on its upper side.
        line(dc, B - n * b3, B - n * (2 * b3));
        line(dc, E - n * 5, E - n * (2 * b3));
        const OdGePoint2d d1 = B - n * (2 * b3), d2 = E - n * (2 * b3);
        line(dc, d1, d2);
        drawTick(dc, pix(d1.x), pix(d1.y));
        drawTick(dc, pix(d2.x), pix(d2.y));
        // K4 at the end, along the leg.
        const OdGePoint2d k1 = E + u * 20 - n * 5, k2 = E - n * 5;
        line(dc, k1, k2);
        drawTick(dc, pix(k1.x), pix(k1.y));
        drawTick(dc, pix(k2.x), pix(k2.y));
        // The horizontal leg: A at the top, the start edge, K1, K2 and K6.
        const int sx = pix(S.x), bx = pix(B.x), y = pix(y0);
        line(dc, sx, yt, sx, y - 10);
        line(dc, bx, yt, bx, y - 10);
        line(dc, sx, yt + 7, bx, yt + 7);
        drawTick(dc, sx, yt + 5);
        drawTick(dc, bx, yt + 5);
        line(dc, sx - 20, y - 15, sx - 20, y);
        line(dc, sx - 20, y - 10, sx, y - 10);
        drawTick(dc, sx - 20, y - 10);
        drawTick(dc, sx, y - 10);
        const int m = pix(S.x + (B.x - S.x) / 2), t = pix(S.x + (B.x - S.x) / 3);
        // K2 goes down at the middle of the leg to the level of P1 and P2, K6 goes up at a third
        // of it.
        for (auto [x, outer] : {std::pair{m, y + 20}, std::pair{t, y - 20}}) {
            line(dc, x, y, x, outer);
            drawTick(dc, x, y);
            drawTick(dc, x, outer);
            line(dc, x - 10, outer, x + 10, outer);
        }
    }
    // The rounded m and t ended with the pen's block. These stay double, so each label is rounded
    // once, after its offset is added.
    const double m = S.x + (B.x - S.x) / 2, t = S.x + (B.x - S.x) / 3;
    // The variants use four groups of points, and each group keeps its covers: P4 P5 P6 with K5
    // K6, P3 P4 with K3 K6, P1 P2 P3 with K2 K3, and P1 P6 with K2 K5.
    drawLabels(*this, dc,
               {{u"P1", pix(S.x - 13), pix(y0 + 15)},
                {u"P2", pix(B.x - 5), pix(y0 + 27)},
                {u"P3", pix(E.x - 10), pix(E.y + 22)},
                {u"P4", xl - 2, pix(y0 - 40)},
                {u"P5", pix(B.x + 12), pix(y0 - 18)},
                {u"P6", xr - 40, pix(y0 + 10)},
                {u"K1", pix(S.x - 16), pix(y0 - 30)},
                {u"K2", pix(m + 4), pix(y0 + 2)},
                {u"K3", pix(B.x + (E.x - B.x) / 3), pix(E.y - 10)},
                {u"K4", pix(E.x), pix(E.y)},
                {u"K5", pix(B.x + (E.x - B.x) / 2 + 10), pix(y0 + 5)},
                {u"K6", pix(t + 4), pix(y0 - 18)},
                {u"A", pix(m), yt - 9},
                {u"D", pix(B.x + (E.x - B.x) / 2 + 20), pix(y0 - 32)}},
               {u"P4 P5 P6 A D K5 K6", u"P3 P4 A D K3 K6", u"P1 P2 P3 A D K2 K3", u"P1 P6 A D K2 K5",
                u"P4 P5 P6 K3 K4 K5 K6", u"P4 P5 P6 A K4 K5 K6", u"P4 P5 P6 D K1 K5 K6", u"P4 P5 P6 K1 K4 K5 K6",
                u"P3 P4 A K3 K4 K6", u"P3 P4 D K1 K3 K6", u"P3 P4 K1 K3 K4 K6", u"P1 P2 P3 A K2 K3 K4",
                u"P1 P2 P3 D K1 K2 K3", u"P1 P2 P3 K1 K2 K3 K4", u"P1 P6 A K2 K4 K5", u"P1 P6 D K1 K2 K5",
                u"P1 P6 K1 K2 K4 K5"});
}

// Draws the same bar line as type 1, but marks P2 at the middle and gives its single dimension, at
// xr - 50, no label.
void CTtBObr::drawShape200(CDC* dc) {
    {
        auto pen = barPen(dc, *this);
        line(dc, xl + 25, cy, xr - 25, cy);
    }
    {
        auto pen = dimensionPen(dc, *this);
        drawPointMark(dc, xl + 5, cy + 20);
        drawPointMark(dc, cx, cy + 20);
        drawPointMark(dc, xl + 40, cy - 45);
        drawDimensionVOpen(dc, xr - 50, cy, cy + 20);
    }
    // No variants: the labels once, in black.
    LabelPass pass(*this, dc);
    if (!pass) return;
    dc->SetTextColor(RGB(0, 0, 0));
    pass.text(u"P1", xl, cy + 27);
    pass.text(u"P2", cx + 2, cy + 27);
    pass.text(u"P3", xl + 42, cy - 43);
}
