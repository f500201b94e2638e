// The thumbnails of the three shape groups. Figures are fixed pixel offsets from the reference values of
// the last paint; nothing scales. Every routine starts with the thumbnail pen (3 wide); the thin and the
// dotted pen (1 wide, the dotted one over a transparent background) take its place where a figure needs
// them, and the pen found in the device context comes back at the end.
#include <initializer_list>

#include "TtObr.h"

namespace {

// The pens of one routine, all in the figure colour.
class Pens {
public:
    // The pen found in the device context is kept for the whole life of the object, so a routine
    // needs just one Pens object, declared before its first stroke.
    Pens(CDC* dc, COLORREF color) : m_dc(dc), m_color(color), m_pen(PS_SOLID, 3, color) { m_old = dc->SelectObject(&m_pen); }
    // The old pen goes back first, because a pen that is still selected must not be deleted. The
    // device context must outlive this object.
    ~Pens() {
        m_dc->SelectObject(m_old);
        m_pen.DeleteObject();
    }
    // A copy would restore the old pen and delete the drawing pen a second time.
    Pens(const Pens&) = delete;
    Pens& operator=(const Pens&) = delete;

    void thin() { replace(PS_SOLID, false); }
    // The gaps of the dots show the thumbnail's background.
    void dotted() { replace(PS_DOT, true); }

private:
    void replace(int style, bool transparent) {
        // The order matters: the current pen is deselected, then deleted, and only then can the
        // same CPen take a new handle. m_old is not touched, so the destructor still restores the
        // pen of the caller.
        m_dc->SelectObject(m_old);
        m_pen.DeleteObject();
        if (transparent) m_dc->SetBkMode(TRANSPARENT);
        // Width 1 is needed for the dots; GDI draws a wider PS_DOT pen solid.
        m_pen.CreatePen(style, 1, m_color);
        m_dc->SelectObject(&m_pen);
    }

    CDC* m_dc;
    COLORREF m_color;
    CPen m_pen;
    CPen* m_old = nullptr;
};

void poly(CDC* dc, std::initializer_list<POINT> points) {
    // Needs at least one point, since the first is read unchecked. A closed figure has to repeat
    // its first point at the end. The current position stays at the last point, on which
    // drawShape10 relies.
    auto p = points.begin();
    dc->MoveTo(p->x, p->y);
    for (++p; p != points.end(); ++p) dc->LineTo(p->x, p->y);
}

void line(CDC* dc, int x1, int y1, int x2, int y2) { poly(dc, {{x1, y1}, {x2, y2}}); }

// An arc of the ellipse with radii rx, ry about (x, y), counterclockwise from the ray toward s to the ray
// toward e.
void arc(CDC* dc, int x, int y, int rx, int ry, POINT s, POINT e) { dc->Arc(x - rx, y - ry, x + rx, y + ry, s.x, s.y, e.x, e.y); }
// The points s and e give directions from the centre and need not lie on the arc. Equal points
// give the full ellipse. Arc does not move the current position, so a line after it needs its own
// start.
void arc(CDC* dc, int x, int y, int r, POINT s, POINT e) { arc(dc, x, y, r, r, s, e); }

void arrow(CTtObr& t, CDC* dc, double px, double py, double qx, double qy) {
    t.drawArrow(dc, OdGePoint2d(px, py), OdGePoint2d(qx, qy));
}

// The bar dipped (or raised) in the middle between two thin lines: types 8, 9 and 21.
void dippedBar(CTtObr& t, CDC* dc, int depth, bool endsDown) {
    // y0 is the height of the ends and y1 that of the middle. Depth 1 puts the ends at cy - 10 and
    // the middle at cy + 10; depth -1 swaps them.
    const int y0 = t.cy - 10 * depth, y1 = t.cy + 10 * depth;
    // The legs reach from the bar's ends, at depth 1, 13 pixels down to cy + 3.
    if (endsDown) line(dc, t.xl, t.cy + 3, t.xl, y0);
    poly(dc, {{t.xl, y0}, {t.cx - 20, y0}, {t.cx - 10, y1}, {t.cx + 10, y1}, {t.cx + 20, y0}, {t.xr, y0}});
    if (endsDown) line(dc, t.xr, y0, t.xr, t.cy + 3);
}

void acrossLines(CTtObr& t, CDC* dc) {
    // xl and xr lie 10 inside the client area, so these lines run across its whole width. They
    // keep 5 pixels away from the bar's centre line at cy - 10 and cy + 10.
    line(dc, t.xl - 10, t.cy - 15, t.xr + 10, t.cy - 15);
    line(dc, t.xl - 10, t.cy + 15, t.xr + 10, t.cy + 15);
}

// The cranked bar of types 6 and 7.
void crankedBar(CTtObr& t, CDC* dc) {
    // The middle part falls 20 pixels over a width of 20, so it slopes at 45 degrees, centred on
    // (cx, cy).
    poly(dc, {{t.xl, t.cy - 10}, {t.cx - 10, t.cy - 10}, {t.cx + 10, t.cy + 10}, {t.xr, t.cy + 10}});
}

// Types 50 to 58: a rectangle and the hooks at its upper corners.
void rectangle(CDC* dc, int l, int t, int r, int b) { poly(dc, {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}); }
void slantHook(CDC* dc, int x, int y, int toward) {
    // toward is 1 for a hook that runs to the right and -1 for one to the left. From x = 80 with
    // -1 the two parallel strokes run from 80 to 72 and from 77 to 69.
    line(dc, x, y, x + 8 * toward, y + 8);
    line(dc, x + 3 * toward, y, x + 11 * toward, y + 8);
}
void squareHook(CDC* dc, int x, int y, int toward) {
    // The hook stays 3 pixels inside the corner, the width of the pen, so that it lies beside the
    // rectangle's lines and not on them.
    poly(dc, {{x + 3 * toward, y + 13}, {x + 3 * toward, y + 3}, {x + 13 * toward, y + 3}});
}

// Corner sketches of the third group.
void sketchA(CTtObr& t, CDC* dc) {
    // The first and the last stroke are the slanted ones, 10 and 20 pixels across at 45 degrees;
    // the three between them form an upright bracket 20 by 20.
    poly(dc, {{t.xl, t.yb}, {t.xl + 10, t.yb - 10}, {t.xl + 10, t.yb - 30}, {t.xl + 30, t.yb - 30}, {t.xl + 30, t.yb - 10},
              {t.xl + 50, t.yb - 30}});
}

// A spring: strokes between two verticals, from the right one at yb, each 3 pixels higher.
void spring(CTtObr& t, CDC* dc, int left, int right, int strokes) {
    dc->MoveTo(right, t.yb);
    // Odd strokes end at the left and even ones at the right. Nine strokes therefore finish at the
    // left, 27 pixels above yb.
    for (int i = 1; i <= strokes; ++i) dc->LineTo(i % 2 ? left : right, t.yb - 3 * i);
}

void sketchC(CTtObr& t, CDC* dc, int shift) {
    // The whole sketch moves right by shift and covers the 30 pixels from there.
    const int x = t.xl + shift;
    poly(dc, {{x, t.yb - 10}, {x, t.yb - 20}, {x + 20, t.yb - 30}, {x + 30, t.yb - 20}, {x + 10, t.yb - 10}, {x + 10, t.yb}});
}

void sketchD(CTtObr& t, CDC* dc) {
    // The sharp turn is the stroke from (xl, yb - 20) to (xl + 10, yb - 30). Both legs at the
    // right are 20 long, the length that sketchDotted uses as the radius of its arcs.
    poly(dc, {{t.xl + 20, t.yb}, {t.xl + 20, t.yb - 20}, {t.xl, t.yb - 20}, {t.xl + 10, t.yb - 30}, {t.xl + 30, t.yb - 30},
              {t.xl + 30, t.yb - 10}});
}

// The half circle round the left side that takes the place of the sharp turn of sketch D.
void leftHalfCircle(CTtObr& t, CDC* dc) { arc(dc, t.xl + 5, t.yb - 25, 5, {t.xl + 5, t.yb - 30}, {t.xl + 5, t.yb - 20}); }

void sketchE(CTtObr& t, CDC* dc) {
    // The two straight parts stop at xl + 5, exactly where the half circle starts and ends; moving
    // one of them opens a gap.
    poly(dc, {{t.xl + 20, t.yb}, {t.xl + 20, t.yb - 20}, {t.xl + 5, t.yb - 20}});
    leftHalfCircle(t, dc);
    poly(dc, {{t.xl + 5, t.yb - 30}, {t.xl + 30, t.yb - 30}, {t.xl + 30, t.yb - 10}});
}

void sketchF(CTtObr& t, CDC* dc) {
    line(dc, t.xl + 23, t.yb, t.xl + 23, t.yb - 12);
    // Each arc starts and ends where a straight part touches it: this one runs from the leg at xl
    // + 23 up to the line at yb - 20. A change of the radius 8 must move the ends of both
    // neighbours as well.
    arc(dc, t.xl + 15, t.yb - 12, 8, {t.xl + 23, t.yb - 12}, {t.xl + 15, t.yb - 20});
    line(dc, t.xl + 15, t.yb - 20, t.xl + 5, t.yb - 20);
    leftHalfCircle(t, dc);
    line(dc, t.xl + 5, t.yb - 30, t.xl + 30, t.yb - 30);
    arc(dc, t.xl + 30, t.yb - 22, 8, {t.xl + 38, t.yb - 22}, {t.xl + 30, t.yb - 30});
    line(dc, t.xl + 38, t.yb - 22, t.xl + 38, t.yb - 5);
}

// The dotted part of sketches D and E: the turned legs drawn on, doubled, and the swing of each leg.
void sketchDotted(CTtObr& t, CDC* dc) {
    // The second line of each pair lies one pixel higher, which makes the stroke look thicker
    // although the dotted pen is 1 wide.
    line(dc, t.xl + 20, t.yb - 20, t.xl + 40, t.yb - 20);
    line(dc, t.xl + 20, t.yb - 21, t.xl + 40, t.yb - 21);
    line(dc, t.xl + 30, t.yb - 30, t.xl + 50, t.yb - 30);
    line(dc, t.xl + 30, t.yb - 31, t.xl + 50, t.yb - 31);
    // A quarter circle from the lower end of the leg to the end of its dotted extension. The
    // radius 20 equals the length of both.
    arc(dc, t.xl + 20, t.yb - 20, 20, {t.xl + 20, t.yb}, {t.xl + 40, t.yb - 20});
    arc(dc, t.xl + 30, t.yb - 30, 20, {t.xl + 30, t.yb - 10}, {t.xl + 50, t.yb - 30});
}

// The legs at cx+20 and cx+40 continued downward, dotted and doubled.
void dottedLegs(CTtObr& t, CDC* dc) {
    // Begins at cy, so it joins on to main figures whose legs end there, as in types 109 and 112.
    for (int x : {20, 19, 39, 40}) line(dc, t.cx + x, t.cy, t.cx + x, t.cy + 20);
}

// Main figures shared by the third group.
void portal(CTtObr& t, CDC* dc) {
    // A square of 20 by 20 without its lower side.
    poly(dc, {{t.cx + 20, t.cy + 20}, {t.cx + 20, t.cy}, {t.cx + 40, t.cy}, {t.cx + 40, t.cy + 20}});
}
void invertedL(CTtObr& t, CDC* dc) { poly(dc, {{t.cx + 20, t.cy}, {t.cx + 40, t.cy}, {t.cx + 40, t.cy + 20}}); }
void arch(CTtObr& t, CDC* dc, int legTop, int legBottom) {
    line(dc, t.cx + 20, t.cy + legBottom, t.cx + 20, t.cy + legTop);
    line(dc, t.cx + 40, t.cy + legBottom, t.cx + 40, t.cy + legTop);
    // The radius 10 is half the distance of the legs, so the half circle meets both and rises 10
    // above legTop. With legTop -10 the highest point is cy - 20.
    arc(dc, t.cx + 30, t.cy + legTop, 10, {t.cx + 40, t.cy + legTop}, {t.cx + 20, t.cy + legTop});
}

// The bar of types 115 to 117 drawn as a double line, bent up at 45 degrees at bx and closed by a small
// arc at the upper end.
void doubleLine(CDC* dc, int x0, int y, int bx) {
    // The slanted part goes 20 right and 20 up from bx. The left end of the double line stays
    // open.
    poly(dc, {{x0 + 10, y}, {bx, y}, {bx + 20, y - 20}});
    poly(dc, {{x0 + 15, y + 6}, {bx + 6, y + 6}, {bx + 26, y - 16}});
    // The centre is the midpoint of the two upper ends. They are 6 by 4 pixels apart, half of
    // which is about 3.6, so the radius 4 nearly meets both.
    arc(dc, bx + 23, y - 18, 4, {bx + 26, y - 16}, {bx + 20, y - 20});
}

// The flat hook of types 118 to 120, lowered by dy.
void flatHook(CTtObr& t, CDC* dc, int dy) {
    const int y = t.cy + dy;
    // The upper edge runs from left to right, a short stroke turns round the tip and the lower
    // edge comes back. The left end stays open.
    poly(dc, {{t.xl + 20, y - 10}, {t.xl + 40, y - 10}, {t.xl + 60, y}, {t.xl + 55, y + 5}, {t.xl + 35, y - 5}, {t.xl + 15, y - 5}});
}

}  // namespace

// ---- The first group: straight, bent, cranked, hooked, looped and curved bars.

void CTtObr::drawShape1(CDC* dc) {
    Pens pens(dc, figureColor);
    line(dc, xl, cy, xr, cy);
}

void CTtObr::drawShape2(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, yt}, {xl, cy}, {xr, cy}});
}

void CTtObr::drawShape3(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, yt}, {xl, cy}, {xr, cy}, {xr, yt}});
}

void CTtObr::drawShape4(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl + 10, yt}, {xl, yt}, {xl, cy}, {xr, cy}, {xr, yt}, {xr - 20, yt}});
}

void CTtObr::drawShape5(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, cy}, {cx, cy}, {xr, yb}});
}

void CTtObr::drawShape6(CDC* dc) {
    Pens pens(dc, figureColor);
    crankedBar(*this, dc);
    // Must come after the bar, which keeps the thick pen, and before the outline.
    pens.thin();
    // Leaves 5 pixels round the bar on all four sides.
    rectangle(dc, xl - 5, cy - 15, xr + 5, cy + 15);
}

void CTtObr::drawShape7(CDC* dc) {
    Pens pens(dc, figureColor);
    crankedBar(*this, dc);
    pens.thin();
    // The outline follows the bar 5 pixels above and below it. Its bends are shifted by 2 pixels,
    // at cx - 8 above and cx - 12 below for the bar's cx - 10, so that the slanted edges also keep
    // about 5 pixels of distance: 5 times the tangent of 22.5 degrees is about 2.
    poly(dc, {{xl - 5, cy - 15}, {cx - 8, cy - 15}, {cx + 12, cy + 5}, {xr + 5, cy + 5}, {xr + 5, cy + 15}, {cx + 8, cy + 15},
              {cx - 12, cy - 5}, {xl - 5, cy - 5}, {xl - 5, cy - 15}});
}

void CTtObr::drawShape8(CDC* dc) {
    Pens pens(dc, figureColor);
    dippedBar(*this, dc, 1, false);
    pens.thin();
    acrossLines(*this, dc);
}

void CTtObr::drawShape9(CDC* dc) {
    Pens pens(dc, figureColor);
    dippedBar(*this, dc, -1, false);
    pens.thin();
    acrossLines(*this, dc);
    // The two verticals continue the ends of the raised middle part, which is 20 wide, from the
    // lower line downward.
    line(dc, cx - 10, cy + 15, cx - 10, yb + 5);
    line(dc, cx + 10, cy + 15, cx + 10, yb + 5);
}

void CTtObr::drawShape10(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, yb}, {cx, cy}});
    // PolyBezierTo starts at the current position, here (cx, cy) left by poly. The first two
    // points are controls and the third is the end, from which LineTo goes on. A stroke put in
    // between would shift the curve.
    const POINT curve[] = {{cx + 3, cy - 3}, {cx + 15, cy - 3}, {cx + 20, cy + 5}};
    dc->PolyBezierTo(curve, 3);
    dc->LineTo(xr - 15, yb - 10);
}

void CTtObr::drawShape11(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, cy}, {xl, cy - 10}, {cx - 7, cy - 10}, {cx + 7, cy + 5}, {xr, cy + 5}});
}

void CTtObr::drawShape12(CDC* dc) {
    Pens pens(dc, figureColor);
    line(dc, cx - 5, cy - 5, xl, cy - 5);
    // Half circle round the left end from the upper line to the lower one; it reaches to xl - 5.
    arc(dc, xl, cy, 5, {xl, cy - 5}, {xl, cy + 5});
    line(dc, xl, cy + 5, xr, cy + 5);
    // Rounds the corner between the upper line and the leg, which then crosses the lower line on
    // its way to yb.
    arc(dc, cx - 5, cy, 5, {cx, cy}, {cx - 5, cy - 5});
    line(dc, cx, cy, cx, yb);
}

void CTtObr::drawShape13(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xr, cy + 5}, {xl, cy + 5}, {xl, cy - 5}, {cx, cy - 5}, {cx, yb}});
}

void CTtObr::drawShape14(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx + 5, yt}, {cx + 5, cy - 5}, {cx - 5, cy + 5}, {cx - 5, yb}});
}

void CTtObr::drawShape15(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, cy + 10}, {xl, cy}, {xr, cy}, {xr, cy - 10}});
}

void CTtObr::drawShape16(CDC* dc) {
    Pens pens(dc, figureColor);
    // A quarter circle about the bottom centre, from its top to its left end.
    arc(dc, cx, yb, 40, {cx, yb - 40}, {cx - 40, yb});
}

void CTtObr::drawShape17(CDC* dc) {
    Pens pens(dc, figureColor);
    line(dc, xl + 10, cy + 10, xr - 5, cy + 10);
    arc(dc, xl + 10, cy, 10, {xl + 10, cy - 10}, {xl + 10, cy + 10});
    line(dc, xl + 10, cy - 10, xl + 30, cy - 10);
    arc(dc, xr - 5, cy + 5, 5, {xr - 5, cy + 10}, {xr - 5, cy});
    line(dc, xr - 5, cy, xr - 20, cy);
}

void CTtObr::drawShape18(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, cy - 20}, {xl, cy + 10}, {xr - 10, cy + 10}});
    arc(dc, xr - 10, cy, 10, {xr - 10, cy + 10}, {xr - 10, cy - 10});
    line(dc, xr - 10, cy - 10, xr - 30, cy - 10);
}

void CTtObr::drawShape19(CDC* dc) {
    Pens pens(dc, figureColor);
    line(dc, xl + 10, cy - 10, xr - 10, cy - 10);
    line(dc, xl + 10, cy + 10, xr - 10, cy + 10);
    arc(dc, xl + 10, cy, 10, {xl + 10, cy - 10}, {xl + 10, cy + 10});
    arc(dc, xr - 10, cy, 10, {xr - 10, cy + 10}, {xr - 10, cy - 10});
    // The inner end: a flatter half ellipse, 10 deep and 16 high.
    arc(dc, xl + 25, cy, 10, 8, {xl + 25, cy - 8}, {xl + 25, cy + 8});
    line(dc, xl + 25, cy - 8, xl + 35, cy - 8);
    line(dc, xl + 25, cy + 8, xl + 35, cy + 8);
}

void CTtObr::drawShape20(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{xl, cy + 10}, {cx - 10, cy + 10}, {cx - 10, yt + 10}});
    // The centre lies 10 below yt, so the top of the loop touches yt. The legs are drawn
    // separately because the arc leaves the current position alone.
    arc(dc, cx, yt + 10, 10, {cx + 10, yt + 10}, {cx - 10, yt + 10});
    poly(dc, {{cx + 10, yt + 10}, {cx + 10, cy + 10}, {xr, cy + 10}});
}

void CTtObr::drawShape21(CDC* dc) {
    Pens pens(dc, figureColor);
    dippedBar(*this, dc, 1, true);
    pens.thin();
    acrossLines(*this, dc);
}

// ---- The second group: closed and open loops, a slanted bar with hooks, circles.

void CTtObr::drawShape50(CDC* dc) {
    Pens pens(dc, figureColor);
    rectangle(dc, cx - 20, yt, cx + 20, yb);
    slantHook(dc, cx - 20, yt, 1);
}

void CTtObr::drawShape51(CDC* dc) {
    Pens pens(dc, figureColor);
    rectangle(dc, cx - 20, yt, cx + 20, yb);
    squareHook(dc, cx - 20, yt, 1);
}

void CTtObr::drawShape52(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 20, yt}, {cx - 10, yb}, {cx + 10, yb}, {cx + 30, yt}});
}

void CTtObr::drawShape53(CDC* dc) {
    Pens pens(dc, figureColor);
    // The last stroke runs 3 pixels below the top one, so the two thick lines lie side by side and
    // the overlap stays visible.
    poly(dc, {{cx + 40, yt}, {cx - 20, yt}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, yt + 3}, {cx + 10, yt + 3}});
}

void CTtObr::drawShape54(CDC* dc) {
    Pens pens(dc, figureColor);
    line(dc, cx + 5, yt + 5, cx - 5, yb - 5);
    // The upper half circle goes over the top and the lower one under the bottom, each from an end
    // of the slanted line to a hook 10 long on the opposite side.
    arc(dc, cx, yt + 5, 5, {cx + 5, yt + 5}, {cx - 5, yt + 5});
    line(dc, cx - 5, yt + 5, cx - 5, yt + 15);
    arc(dc, cx, yb - 5, 5, {cx - 5, yb - 5}, {cx + 5, yb - 5});
    line(dc, cx + 5, yb - 5, cx + 5, yb - 15);
}

void CTtObr::drawShape55(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx + 20, yt}, {cx - 20, yt}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, yt + 3}, {cx - 15, yt + 3}});
}

void CTtObr::drawShape56(CDC* dc) {
    Pens pens(dc, figureColor);
    // The bracket starts 3 below the top and the cap drawn next is 3 wider on both sides, so the
    // two pieces overlap without covering each other.
    poly(dc, {{cx - 20, yt + 3}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, yt + 3}});
    poly(dc, {{cx - 23, yt + 5}, {cx - 23, yt}, {cx + 23, yt}, {cx + 23, yt + 5}});
}

void CTtObr::drawShape57(CDC* dc) {
    Pens pens(dc, figureColor);
    rectangle(dc, cx - 30, yt, cx + 30, yb);
    // The verticals divide the width of 60 into three fields of 20.
    line(dc, cx - 10, yt, cx - 10, yb);
    line(dc, cx + 10, yt, cx + 10, yb);
    slantHook(dc, cx - 30, yt, 1);
    // The direction -1 turns the right hook inward.
    slantHook(dc, cx + 30, yt, -1);
}

void CTtObr::drawShape58(CDC* dc) {
    Pens pens(dc, figureColor);
    rectangle(dc, cx - 30, yt, cx + 30, yb);
    line(dc, cx - 10, yt, cx - 10, yb);
    line(dc, cx + 10, yt, cx + 10, yb);
    squareHook(dc, cx - 30, yt, 1);
    squareHook(dc, cx + 30, yt, -1);
}

void CTtObr::drawShape59(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 20, cy}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, cy - 20}});
}

void CTtObr::drawShape60(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 10, yt}, {cx - 20, yt}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, yt}});
}

void CTtObr::drawShape61(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 10, yt}, {cx - 20, yt}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, cy}, {cx, cy}});
}

void CTtObr::drawShape62(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 30, cy}, {cx - 20, cy}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, yt}, {cx + 30, yt}});
}

void CTtObr::drawShape63(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 10, yt}, {cx - 20, yb}, {cx + 20, yb}, {cx + 10, yt}});
}

void CTtObr::drawShape64(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 5, cy}, {cx - 10, yt}, {cx - 20, yt}, {cx - 20, yb}, {cx + 20, yb}, {cx + 20, yt}, {cx + 10, yt}, {cx + 5, cy}});
}

void CTtObr::drawShape65(CDC* dc) {
    Pens pens(dc, figureColor);
    poly(dc, {{cx - 20, yb - 20}, {cx - 20, yt}, {cx + 20, yt}, {cx + 20, yb - 20}});
    // The radius is half the width, so the arc continues both sides smoothly. Its centre lies 20
    // above yb, which puts the lowest point on yb.
    arc(dc, cx, yb - 20, 20, {cx - 20, yb - 20}, {cx + 20, yb - 20});
}

void CTtObr::drawShape66(CDC* dc) {
    Pens pens(dc, figureColor);
    // Equal start and end points draw the whole circle.
    arc(dc, cx, cy, 20, {cx - 20, cy}, {cx - 20, cy});
    dc->MoveTo(cx - 15, cy);
    // The first control point equals the start, so the curve leaves straight toward the second
    // one. It begins 5 pixels inside the circle and ends on its top.
    const POINT curve[] = {{cx - 15, cy}, {cx - 17, cy - 10}, {cx, cy - 20}};
    dc->PolyBezierTo(curve, 3);
}

void CTtObr::drawShape67(CDC* dc) {
    Pens pens(dc, figureColor);
    arc(dc, cx, cy, 20, {cx - 20, cy}, {cx - 20, cy});
    dc->MoveTo(cx - 15, cy);
    const POINT curve[] = {{cx - 15, cy}, {cx - 17, cy - 10}, {cx, cy - 20}};
    dc->PolyBezierTo(curve, 3);
    // Continues from the end of the curve, 7 pixels down from the top of the circle.
    dc->LineTo(cx, cy - 13);
    line(dc, cx - 15, cy, cx - 10, cy - 2);
}

void CTtObr::drawShape68(CDC* dc) {
    Pens pens(dc, figureColor);
    line(dc, cx - 20, yt, cx - 20, yb - 20);
    arc(dc, cx, yb - 20, 20, {cx - 20, yb - 20}, {cx + 20, yb - 20});
    line(dc, cx + 20, yb - 20, cx + 20, yt);
}

void CTtObr::drawShape69(CDC* dc) {
    Pens pens(dc, figureColor);
    // The same sides as type 52, closed here by the top line.
    poly(dc, {{cx - 20, yt}, {cx + 30, yt}, {cx + 10, yb}, {cx - 10, yb}, {cx - 20, yt}});
}

// ---- The third group: a small oblique sketch in the lower left corner, a main figure and an arrow.

void CTtObr::drawShape100(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchA(*this, dc);
    poly(dc, {{cx + 10, yb}, {cx + 10, cy}, {xr, cy}, {xr, yt}});
    // The second point sets the direction only: the arrow is 10 long and ends at yt + 10, however
    // far away yb is.
    arrow(*this, dc, xl + 20, yt, xl + 20, yb);
}

void CTtObr::drawShape101(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchA(*this, dc);
    poly(dc, {{cx + 10, cy + 10}, {cx + 10, cy}, {cx + 30, cy}, {cx + 30, cy + 10}});
    // With xl 10 and yb 90 the arrow goes from (25, 90) about 7 pixels along each axis to (32,
    // 82), the fractions being cut off.
    arrow(*this, dc, xl + 15, yb, xl + 25, yb - 10);
}

void CTtObr::drawShape102(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchA(*this, dc);
    // Half way between cx + 20 and xr. With cx 60 and xr 110 this is 60 + 20 + 15 = 95.
    const int middle = cx + 20 + (xr - cx - 20) / 2;
    line(dc, cx + 20, cy + 10, xr, cy + 10);
    line(dc, middle, cy + 10, middle, cy - 10);
    arrow(*this, dc, cx + 15, cy + 5, cx + 5, cy + 5);
}

void CTtObr::drawShape103(CDC* dc) {
    Pens pens(dc, figureColor);
    spring(*this, dc, xl + 10, xl + 30, 9);
    // A full circle of radius 10 that touches cx with its left side.
    arc(dc, cx + 10, cy, 10, {cx, cy}, {cx, cy});
    arrow(*this, dc, xl + 20, yt, xl + 20, yb);
}

void CTtObr::drawShape104(CDC* dc) {
    Pens pens(dc, figureColor);
    spring(*this, dc, xl + 10, xl + 30, 11);
    spring(*this, dc, xr - 30, xr - 10, 11);
    arrow(*this, dc, xr - 40, cy + 10, xr - 50, cy + 10);
}

void CTtObr::drawShape105(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchC(*this, dc, 0);
    poly(dc, {{cx + 10, cy + 10}, {cx + 10, cy}, {cx + 30, cy}, {cx + 30, cy + 10}});
    arrow(*this, dc, xl + 20, yt, xl + 20, yb);
}

void CTtObr::drawShape106(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchC(*this, dc, 10);
    poly(dc, {{cx + 20, cy + 20}, {cx + 20, cy - 10}, {cx + 40, cy - 10}, {cx + 40, cy + 20}});
    arrow(*this, dc, xl, yb, xl + 20, yb - 10);
}

void CTtObr::drawShape107(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchC(*this, dc, 10);
    poly(dc, {{cx + 20, cy + 20}, {cx + 20, cy - 10}, {cx + 40, cy - 10}});
    arrow(*this, dc, cx, yb, cx - 20, yb - 10);
}

void CTtObr::drawShape108(CDC* dc) {
    Pens pens(dc, figureColor);
    // A quarter of an ellipse 40 wide and 20 high, from its right end to its top. The next two
    // lines add a vertical of 10 pixels at each of these points.
    arc(dc, xl, yb - 10, 40, 20, {xl + 40, yb - 10}, {xl, yb - 30});
    line(dc, xl + 40, yb - 10, xl + 40, yb - 20);
    line(dc, xl, yb - 30, xl, yb - 40);
    arc(dc, cx, yb, 40, {cx + 40, yb}, {cx, yb - 40});
    arrow(*this, dc, xl + 20, yt, xl + 20, yb);
}

void CTtObr::drawShape109(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchD(*this, dc);
    poly(dc, {{cx + 20, cy}, {cx + 20, cy - 20}, {cx + 40, cy - 20}, {cx + 40, cy}});
    arrow(*this, dc, xl + 10, yt, xl + 10, yb);
    // Switched after the arrow, whose stem uses the selected pen and would be dotted otherwise. No
    // solid stroke may follow.
    pens.dotted();
    sketchDotted(*this, dc);
    dottedLegs(*this, dc);
}

void CTtObr::drawShape110(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchD(*this, dc);
    portal(*this, dc);
    arrow(*this, dc, cx + 15, cy + 5, cx + 5, cy + 5);
    pens.dotted();
    sketchDotted(*this, dc);
}

void CTtObr::drawShape111(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchD(*this, dc);
    invertedL(*this, dc);
    arrow(*this, dc, xl, yb, xl + 10, yb - 10);
    pens.dotted();
    sketchDotted(*this, dc);
}

void CTtObr::drawShape112(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchE(*this, dc);
    // The legs end at cy, where dottedLegs takes over.
    arch(*this, dc, -10, 0);
    arrow(*this, dc, xl + 10, yt, xl + 10, yb);
    pens.dotted();
    sketchDotted(*this, dc);
    dottedLegs(*this, dc);
}

void CTtObr::drawShape113(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchE(*this, dc);
    portal(*this, dc);
    arrow(*this, dc, cx + 15, cy + 5, cx + 5, cy + 5);
    pens.dotted();
    sketchDotted(*this, dc);
}

void CTtObr::drawShape114(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchE(*this, dc);
    invertedL(*this, dc);
    arrow(*this, dc, xl, yb, xl + 10, yb - 10);
    pens.dotted();
    sketchDotted(*this, dc);
}

void CTtObr::drawShape115(CDC* dc) {
    Pens pens(dc, figureColor);
    doubleLine(dc, xl, cy, cx);
    line(dc, xl + 10, cy + 15, cx + 20, cy + 15);
    line(dc, xl + 10, cy + 25, cx + 20, cy + 25);
    // Closes the two lines at the right with a half circle; the radius is half their distance of
    // 10.
    arc(dc, cx + 20, cy + 20, 5, {cx + 20, cy + 25}, {cx + 20, cy + 15});
    arrow(*this, dc, cx, yt, cx, yb);
}

void CTtObr::drawShape116(CDC* dc) {
    Pens pens(dc, figureColor);
    // The bend lies 10 further left than in type 115, away from the upright figure at the right
    // edge.
    doubleLine(dc, xl, cy, cx - 10);
    line(dc, xr - 10, cy + 10, xr - 10, cy - 10);
    line(dc, xr, cy + 10, xr, cy - 10);
    arc(dc, xr - 5, cy - 10, 5, {xr, cy - 10}, {xr - 10, cy - 10});
    arrow(*this, dc, xr - 15, cy, xr - 25, cy);
}

void CTtObr::drawShape117(CDC* dc) {
    Pens pens(dc, figureColor);
    doubleLine(dc, xl - 10, cy, cx - 20);
    // The same bend as the double line, 20 right and 20 up, drawn as a single stroke.
    poly(dc, {{cx, cy}, {cx + 20, cy}, {cx + 40, cy - 20}});
    arrow(*this, dc, cx - 4, yb, cx - 14, yb - 10);
}

void CTtObr::drawShape118(CDC* dc) {
    Pens pens(dc, figureColor);
    flatHook(*this, dc, 0);
    // Three sides of a flat rectangle; the left side stays open.
    poly(dc, {{xl + 20, yb - 10}, {xl + 60, yb - 10}, {xl + 60, yb}, {xl + 20, yb}});
    arrow(*this, dc, cx, yt, cx, yb);
}

void CTtObr::drawShape119(CDC* dc) {
    Pens pens(dc, figureColor);
    flatHook(*this, dc, 10);
    poly(dc, {{xr - 10, yb - 10}, {xr - 10, cy}, {xr, cy}, {xr, yb - 10}});
    arrow(*this, dc, xr - 20, cy, xr - 30, cy);
}

void CTtObr::drawShape120(CDC* dc) {
    Pens pens(dc, figureColor);
    flatHook(*this, dc, 0);
    poly(dc, {{xl + 20, yb - 10}, {xl + 50, yb - 10}, {xl + 70, yb}});
    arrow(*this, dc, cx - 20, cy + 10, cx - 10, cy);
}

void CTtObr::drawShape121(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchF(*this, dc);
    // Legs of 20 pixels, from cy - 10 to cy + 10, in place of the 10 pixels of type 112.
    arch(*this, dc, -10, 10);
    arrow(*this, dc, xl + 10, yt, xl + 10, yb);
}

void CTtObr::drawShape122(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchF(*this, dc);
    portal(*this, dc);
    arrow(*this, dc, cx + 15, cy + 5, cx + 5, cy + 5);
}

void CTtObr::drawShape123(CDC* dc) {
    Pens pens(dc, figureColor);
    sketchF(*this, dc);
    line(dc, cx + 12, cy - 8, cx + 32, cy - 8);
    // The corner has radius 8 as in sketch F: the arc runs from the top of the leg at cx + 40 to
    // the end of the line at cy - 8.
    arc(dc, cx + 32, cy, 8, {cx + 40, cy}, {cx + 32, cy - 8});
    line(dc, cx + 40, cy, cx + 40, cy + 20);
    arrow(*this, dc, xl, yb, xl + 10, yb - 10);
}
