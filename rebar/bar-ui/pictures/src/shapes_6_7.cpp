// Pictures of the cranked bars of types 6 and 7: an upper run, an inclined run falling to the right and a
// lower run.
#include <cmath>

#include "picture_kit.h"

using namespace pictures;

namespace {

// The angle arc of the crank about the lower bend s: from the inclined run (toward the upper bend q) to the
// ray pointing left. The run's ray passes through the point `reach` from s toward q.
void crankAngle(CDC* dc, const OdGePoint2d& q, const OdGePoint2d& s, double reach, int radius) {
    OdGeVector2d back = q - s;
    SafeUnitVector2d(back);
    const OdGePoint2d start = s + back * reach;
    const int x = pix(s.x), y = pix(s.y);
    arc(dc, x - radius, y - radius, x + radius, y + radius, P(start), POINT{x - radius, y});
}

// The distance of p from the line through q along the unit vector u, rounded up.
double coverFrom(const OdGePoint2d& q, const OdGeVector2d& u, const OdGePoint2d& p) {
    const OdGeVector2d v = q - p;
    const double angle = std::atan2(std::fabs(u.crossProduct(v)), u.dotProduct(v));
    return std::ceil(v.length() * std::sin(angle));
}

}  // namespace

void CTtBObr::drawShape6(CDC* dc) {
    const int X0 = xl + 80, Y1 = yt + 60, X3 = xr - 20, Y3 = yb - 20;
    const int s = (X3 - X0) / 16, M = X0 + (X3 - X0) / 2;
    const POINT Q{M - s, Y1}, S{M + s, Y3};
    // Where the inclined run crosses the vertical through M: half way down it.
    const int mx = M, my = pix(Y1 + (Y3 - Y1) * 0.5);
    const POINT P1{X0 - 20, Y3 + 20}, P2{X3 + 15, Y3 + 20}, P3{Q.x - 20, Y1 - 20};
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {{X0, Y1}, Q, S, {X3, Y3}});
        circle(dc, mx, my, 3);
    }
    {
        auto pen = dimensionPen(dc, *this);
        // Chain A, B, D.
        line(dc, X0, yt + 10, X3, yt + 10);
        for (POINT v : {POINT{X0, Y1}, Q, S, POINT{X3, Y3}}) {
            drawTick(dc, v.x, yt + 10);
            line(dc, v.x, yt, v.x, v.y);
        }
        // C, the height of the crank.
        drawDimensionV(dc, X0 - 60, Y1, Y3, 5, 20, 5, 20);
        // E, the angle, with its horizontal.
        crankAngle(dc, OdGePoint2d(Q.x, Q.y), OdGePoint2d(S.x, S.y), s, s);
        line(dc, Q.x - 20, Y3, S.x - 5, Y3);
        // F from P3 to the upper bend.
        line(dc, P3.x, Y1 - 30, Q.x, Y1 - 30);
        drawTick(dc, P3.x, Y1 - 30);
        drawTick(dc, Q.x, Y1 - 30);
        line(dc, P3.x, Y1 - 30, P3.x, Y1 - 45);
        // G from P1 to the middle of the incline.
        line(dc, P1.x, my + 10, mx, my + 10);
        drawTick(dc, P1.x, my + 10);
        drawTick(dc, mx, my + 10);
        line(dc, mx, my, mx, my + 10);
        line(dc, P1.x, Y1 - 10, P1.x, Y3);
        // K1 to K4.
        line(dc, P1.x, Y1 - 5, X0, Y1 - 5);
        drawTick(dc, P1.x, Y1 - 5);
        drawTick(dc, X0, Y1 - 5);
        line(dc, S.x + 20, Y3, S.x + 20, Y3 + 20);
        drawTick(dc, S.x + 20, Y3);
        drawTick(dc, S.x + 20, Y3 + 20);
        line(dc, S.x + 10, Y3 + 20, S.x + 25, Y3 + 20);
        line(dc, X3, Y3 - 10, X3 + 20, Y3 - 10);
        drawTick(dc, X3, Y3 - 10);
        drawTick(dc, X3 + 20, Y3 - 10);
        line(dc, X3 + 20, Y3 - 20, X3 + 20, Y3 + 10);
        line(dc, X0 + 20, Y1 - 20, X0 + 20, Y1);
        drawTick(dc, X0 + 20, Y1 - 20);
        drawTick(dc, X0 + 20, Y1);
        line(dc, X0 + 10, Y1 - 20, X0 + 30, Y1 - 20);
        for (POINT p : {P1, P2, P3}) drawPointMark(dc, p.x, p.y);
    }
    drawLabels(*this, dc,
               {{u"P1", X0 - 13, Y3 + 10},
                {u"P2", X3 - 10, Y3 + 10},
                {u"P3", Q.x - 18, Y1 - 18},
                {u"K1", X0 - 18, Y1 - 25},
                {u"K2", S.x + 24, Y3 + 4},
                {u"K3", X3 + 2, Y3 - 30},
                {u"K4", X0 + 24, Y1 - 18},
                {u"A", X0 + (Q.x - X0) / 2, yt - 7},
                {u"B", M - 3, yt - 7},
                {u"C", X0 - 70, Y1 + (Y3 - Y1) / 2 - 10},
                {u"D", X3 - (X3 - S.x) / 2, yt - 7},
                {u"E", S.x - 10, Y3 + 2},
                {u"F", Q.x - 15, Y1 - 47},
                {u"G", X0 - 20 + (mx - X0 + 20) / 2, my - 10}},
               {u"B C D F G", u"A B C F G", u"K1 K3 B C G", u"A B C D F", u"B C E F G", u"K3 B C F G",
                u"K3 C E F G", u"K4 D E F G", u"K4 A E F G", u"K4 A B F G", u"K1 B C F G", u"K1 K3 C E G",
                u"K1 K3 B C G", u"K1 B C D G", u"K3 A B C F"});
}

void CTtBObr::drawShape7(CDC* dc) {
    const double X0 = xl + 60, Y1 = cy - 20, X3 = xr - 30, Y3 = yb - 30;
    const OdGePoint2d Q(cx - 20, cy - 20), S(cx + 20, yb - 30);
    const OdGePoint2d P1(X0 - 20, Y1 + 20), P2(Q.x - 20, Q.y + 20), P3(S.x - 20, S.y + 20), P4(X3 + 20, Y3 + 20),
        P5(X0 - 20, Y1 - 20), P6(Q.x + 10, Q.y - 20), P7(S.x + 10, S.y - 20), P8(X3 + 20, Y3 - 20);
    {
        auto pen = barPen(dc, *this);
        polyline(dc, {P(X0, Y1), P(Q), P(S), P(X3, Y3)});
    }
    {
        auto pen = dimensionPen(dc, *this);
        // Chain A, B, D with its ticks 2 above the line.
        line(dc, pix(X0), yt + 7, pix(X3), yt + 7);
        for (double x : {X0, Q.x, S.x, X3}) drawTick(dc, pix(x), yt + 5);
        line(dc, pix(X0), yt, pix(X0), pix(Y1));
        line(dc, pix(Q.x), yt, pix(Q.x), pix(Y1));
        line(dc, pix(S.x), yt, pix(S.x), pix(S.y - 20));
        line(dc, pix(X3), yt, pix(X3), pix(Y3));
        // C at the left edge; its lower extension line is the horizontal of E.
        line(dc, xl + 10, pix(Y1), xl + 10, pix(Y3));
        drawTick(dc, xl + 10, pix(Y1));
        drawTick(dc, xl + 10, pix(Y3));
        line(dc, xl, pix(Y1), xl + 20, pix(Y1));
        line(dc, xl, pix(Y3), pix(S.x - 20), pix(Y3));
        crankAngle(dc, Q, S, 40, 20);
        // Covers at the ends and square to the runs.
        drawDimensionHOpen(dc, pix(X0), pix(X0 - 20), pix(Y1 - 5));
        drawDimensionVOpen(dc, pix(X0 + (Q.x - X0) / 2), pix(Y1), pix(Y1 + 20));
        OdGeVector2d u = S - Q;
        SafeUnitVector2d(u);
        const double len = (S - Q).length();
        const OdGeVector2d n = u.perpVector();
        auto inclined = [&](const OdGePoint2d& foot, const OdGePoint2d& end) {
            line(dc, foot, end);
            drawFlatTick(dc, pix(foot.x), pix(foot.y));
            drawFlatTick(dc, pix(end.x), pix(end.y));
            line(dc, end - u * 10, end + u * 10);
        };
        const OdGePoint2d f3 = Q + u * (len / 3);
        inclined(f3, f3 + n * coverFrom(Q, u, P2));
        drawDimensionVOpen(dc, pix(S.x + (X3 - S.x) / 3), pix(Y3), pix(Y3 + 20));
        drawDimensionHOpen(dc, pix(X3), pix(X3 + 20), pix(Y3 - 5));
        drawDimensionVOpen(dc, pix(X3 - (X3 - S.x) / 3), pix(Y3), pix(Y3 - 20));
        const OdGePoint2d f7 = Q + u * (len / 2);
        inclined(f7, f7 - n * coverFrom(Q, u, P6));
        for (const OdGePoint2d& p : {P1, P2, P3, P4, P5, P6, P7, P8}) drawPointMark(dc, pix(p.x), pix(p.y));
    }
    drawLabels(*this, dc,
               {{u"P1", pix(X0 - 13), pix(Y1 + 15)},
                {u"P2", pix(Q.x - 30), pix(Q.y + 27)},
                {u"P3", pix(S.x - 13), pix(S.y + 15)},
                {u"P4", pix(X3 + 22), pix(Y3 + 22)},
                {u"P5", pix(X0 - 25), pix(Y1 - 40)},
                {u"P6", pix(Q.x + 17), pix(Q.y - 25)},
                {u"P7", pix(S.x + 17), pix(S.y - 25)},
                {u"P8", pix(X3 + 15), pix(Y3 - 45)},
                {u"K1", pix(X0 - 16), pix(Y1 - 25)},
                {u"K2", pix(X0 + (Q.x - X0) / 2 + 4), pix(Y1 + 2)},
                {u"K3", pix(Q.x), pix(S.y - 18)},
                {u"K4", pix(S.x + (X3 - S.x) / 3 + 4), pix(S.y + 2)},
                {u"K5", pix(X3 + 2), pix(Y3 - 25)},
                {u"K6", pix(X3 - (X3 - S.x) / 3 + 4), pix(S.y - 20)},
                {u"K7", pix(Q.x + 17), pix(Q.y)},
                {u"A", pix(X0 + (Q.x - X0) / 2), yt - 9},
                {u"B", pix(Q.x + (S.x - Q.x) / 2), yt - 9},
                {u"C", xl, pix(Y1 + (Y3 - Y1) / 2 - 5)},
                {u"D", pix(S.x + (X3 - S.x) / 2), yt - 9},
                {u"E", pix(S.x - 15), pix(S.y - 8)}},
               {u"P6 P7 P8 K6 K7 A B C D E", u"P4 P5 P6 K4 K7 A B C D E", u"P3 P4 P5 K3 K4 A B C D E",
                u"P5 P8 K3 K6 A B C D E", u"P3 P4 P5 P6 P7 P8 K3 K4 K5 K6 K7 E", u"P3 P4 P5 P6 P7 P8 K3 K4 K5 K6 K7 D",
                u"P3 P4 P5 P6 P7 P8 K3 K4 K5 K6 K7 B D", u"P6 P7 P8 K5 K6 K7 A B C E", u"P6 P7 P8 K1 K6 K7 B C D E",
                u"P4 P5 P6 K4 K5 K7 A B C E", u"P4 P5 P6 K1 K4 K7 B C D E", u"P3 P4 P5 K3 K4 K5 A B C E",
                u"P3 P4 P5 K1 K3 K4 B C D E", u"P5 P8 K3 K5 K6 A B C E", u"P5 P8 K1 K3 K6 B C D E",
                u"P5 P6 P7 P8 K3 K4 K5 K6 K7 E", u"P5 P6 P7 P8 K3 K4 K5 K6 K7 C", u"P5 P6 P7 P8 K3 K4 K5 K6 K7 B"});
}
