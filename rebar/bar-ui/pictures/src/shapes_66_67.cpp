// Pictures of the circular shapes: the lapped ring of type 66 between its dotted construction arcs, and the
// ring of type 67 with three longitudinal bars inside it.
#include <cmath>

#include "links_kit.h"

using namespace pictures;

namespace {

// The radians of the angles in full: their double cosines and sines are not the exact halves (cos 60° is
// 0.5000000000000001, sin 30° 0.49999999999999994), and the truncated pixels depend on it.
const double k10 = 0.17453292519943295, k15 = 0.2617993877991494, k20 = 0.3490658503988659, k30 = 0.5235987755982988,
             k45 = 0.7853981633974483, k60 = 1.0471975511965976, k80 = 1.3962634015954636;

// The point `length` from p on, along the unit direction of v; a zero v leaves p where it is.
POINT along(POINT p, OdGeVector2d v, double length) {
    SafeUnitVector2d(v);
    return P(p.x + length * v.x, p.y + length * v.y);
}

}  // namespace

void CTtBObr::drawShape66(CDC* dc) {
    const int CX = cx, CY = cy, B = yb, TH = textHeight;
    const int cy0 = CY + 10, r1 = CY / 4, r2 = r1 + CY / 3, r3 = CY - 10, r4 = CY;
    using std::cos, std::sin;
    const POINT p1 = P(CX - r3 * cos(k15), cy0 + r3 * sin(k15)), p2 = P(CX + r3 * cos(k60), cy0 - r3 * sin(k60)),
                p3 = P(CX + r3 * cos(k10), cy0 - r3 * sin(k10)), p4{CX, cy0},
                p5 = P(CX - r1 * cos(k30), cy0 + r1 * sin(k30)), p6 = P(CX + r1 * cos(k80), cy0 - r1 * sin(k80)),
                p7 = P(CX + r1 * cos(k20), cy0 + r1 * sin(k20)), pa = P(CX - r4 * cos(k60), cy0 - r4 * sin(k60)),
                pb = P((CX - r2 * cos(k60)) - 3, (cy0 - r2 * sin(k60)) + 3),
                pk2 = P(CX - r2 * cos(k45), cy0 - r2 * sin(k45)), pk3 = P(CX + r1 * cos(k45), cy0 - r1 * sin(k45));
    {
        auto pen = barPen(dc, *this);
        circle(dc, CX, cy0, r2);
        // The lap: the ring moved 3 left and 3 down, from 120° to its left end.
        arc(dc, CX - r2 - 3, cy0 - r2 + 3, CX + r2 - 3, cy0 + r2 + 3, pb, {CX - r2, cy0});
    }
    {
        auto pen = dimensionPen(dc, *this);
        arc(dc, CX - r4, cy0 - r4, CX + r4, cy0 + r4, pa, {CX - r4, cy0});
        marks(*this, dc, {p1, p2, p3, p4, p5, p6, p7});
        line(dc, p1.x - 10, p1.y, p1.x - 10, cy0);
        ticks(*this, dc, {{p1.x - 10, p1.y}, {p1.x - 10, cy0}});
        strokes(dc, {{{CX - r2, p1.y + 10}, {CX - r2, B + 5}}, {{CX, p1.y + 10}, {CX, B + 5}}});
        const POINT leader = along(pa, OdGeVector2d(CX - pa.x, cy0 - pa.y), 40);
        line(dc, pa.x, pa.y, leader.x, leader.y);
        drawFlatTick(dc, pa.x, pa.y);
        strokes(dc, {{{p1.x + 10, cy0}, {CX - CY - 10, cy0}}, {{p1.x - 10, p1.y}, {p1.x - 20, p1.y}}, {{CX - r2, B}, {CX, B}}});
        ticks(*this, dc, {{CX - r2, B}, {CX, B}});
        // K2 from the ring out to the outer arc, K3 from the inner arc out to the ring.
        const POINT q2 = along(pk2, OdGeVector2d(pk2.x - CX, pk2.y - cy0), r3 - r2);
        const POINT q3 = along(pk3, OdGeVector2d(pk3.x - CX, pk3.y - cy0), r2 - r1);
        for (auto [from, to] : {std::pair{pk2, q2}, std::pair{pk3, q3}}) {
            line(dc, from.x, from.y, to.x, to.y);
            drawFlatTick(dc, from.x, from.y);
            drawFlatTick(dc, to.x, to.y);
        }
    }
    // The construction arcs and the labels without a background.
    dc->SetBkMode(TRANSPARENT);
    {
        PenScope pen(dc, PS_DOT, 1, dimensionColor);
        arc(dc, CX - r1, cy0 - r1, CX + r1, cy0 + r1, p7, p5);
        arc(dc, CX - r3, cy0 - r3, CX + r3, cy0 + r3, p3, p1);
    }
    drawLabels(*this, dc,
               {{u"P1", p1.x + 2, p1.y + 2},
                {u"P2", p2.x + 2, p2.y - TH},
                {u"P3", p3.x + 2, p3.y + 2},
                {u"P4", CX - 5, CY + 17},
                {u"P5", p5.x - 5, p5.y + 7},
                {u"P6", p6.x - 5, p6.y - TH - 5},
                {u"P7", p7.x + 2, p7.y + 2},
                {u"K1", p1.x - 30, CY + 12},
                {u"K2", p1.x + 5, pk2.y},
                {u"K3", pk3.x + 7, pk3.y},
                {u"A", CX - r2 + 10, B - TH},
                {u"B", p1.x - 20, cy0 - r2}},
               {u"P4 P5 P6 P7 K3 A", u"P2 P3 P5 P6 P7 K2 K3", u"P1 P2 P3 P4 K2 A", u"P4 P5 P6 P7 K2 K3",
                u"P1 P2 P3 P6 P7 K2 K3"});
}

void CTtBObr::drawShape67(CDC* dc) {
    const int CX = cx, CY = cy;
    const double R = CY - 10.0, r = CY - 15.0;
    using std::cos, std::sin;
    const POINT p1 = P(CX - r * cos(k10), CY - r * sin(k10)), p2 = P(CX - r * cos(k45), CY - r * sin(k45)),
                p3 = P(CX + r * cos(k30), CY - r * sin(k30));
    {
        auto pen = barPen(dc, *this);
        const POINT left = P(CX - R, CY);
        arc(dc, pix(CX - R), pix(CY - R), pix(CX + R), pix(CY + R), left, left);
        for (POINT p : {p1, p2, p3}) circle(dc, p.x, p.y, 5);
        // The outline joining the first two bars: a lower half circle, an upper one, and their left ends.
        arc(dc, p1.x - 8, p1.y - 8, p1.x + 8, p1.y + 8, {p1.x - 8, p1.y}, {p1.x + 8, p1.y});
        arc(dc, p2.x - 8, p2.y - 8, p2.x + 8, p2.y + 8, {p2.x + 8, p2.y}, {p2.x - 8, p2.y});
        line(dc, p1.x - 8, p1.y, p2.x - 8, p2.y);
    }
    {
        auto pen = dimensionPen(dc, *this);
        marks(*this, dc, {p1, p2, p3, {CX, CY}});
    }
    drawLabels(*this, dc,
               {{u"P1", p1.x + 10, p1.y}, {u"P2", p2.x + 10, p2.y}, {u"P3", p3.x - 10, p3.y + 7}, {u"P4", CX - 5, CY + 7}},
               {u"P4", u"P3"});
}
