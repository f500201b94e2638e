// Pictures of type 16, a bar bent to a quarter circle, and type 17, a straight bar with a 180-degree hook
// at each end.
#include <cmath>

#include "picture_kit.h"

using namespace pictures;

namespace {

// An arc about (xc, yc) by its radius, counterclockwise from one point to another; the box's corners are
// truncated one by one.
void arcAbout(CDC* dc, double xc, double yc, double radius, POINT from, POINT to) {
    // Truncating each corner by itself can make the box narrower than twice the radius: xc = 200
    // and radius 18.75 give 181 to 218, a width of 37.
    arc(dc, pix(xc - radius), pix(yc - radius), pix(xc + radius), pix(yc + radius), from, to);
}

}  // namespace

// Every circle of this picture shares the centre c, and all radii derive from d, the height from
// the top edge yt down to that centre. The bar has the radius r = d / 2, the small angle arc s = d
// / 8 and the outer dimension arc d. With yt = 10 and yb = 190, d is 150, r is 75 and s is 18.75.
void CTtBObr::drawShape16(CDC* dc) {
    const int B = yb;
    const double xc = cx + 30, yc = yb - 30;
    const OdGePoint2d c(xc, yc);
    const int d = static_cast<int>(yc) - yt;
    const double r = d / 2.0, s = d / 8.0;
    // The point at distance rho from c, at the angle theta up from the leftward horizontal.
    auto pt = [&](double rho, double theta) { return OdGePoint2d(xc - rho * std::cos(theta), yc - rho * std::sin(theta)); };
    auto truncated = [](const OdGePoint2d& p) { return OdGePoint2d(pix(p.x), pix(p.y)); };
    // Angles in radians; the number in each name is the angle in degrees, so a60 is 60 * pi / 180.
    const double a60 = 1.047197551197, a45 = 0.78539816339745, a80 = 1.396263401595, a50 = 0.8726646259972,
                 a20 = 0.3490658503989;
    // Points used for marks and labels are truncated at once, so that both start from the same
    // pixel. p45, p80 and p20k stay exact because strokes are still built from them. With c =
    // (200, 160) and r = 75, p60 at distance 95 is (152.5, 77.7) and becomes (152, 77).
    const OdGePoint2d p60 = truncated(pt(r + 20, a60)), p45 = pt(r, a45), p80 = pt(r, a80),
                      p50 = truncated(pt(s + 10, a50)), p20 = truncated(pt(r, a20)), p20k = pt(d - 15, a20);
    {
        auto pen = barPen(dc, *this);
        arcAbout(dc, xc, yc, r, P(xc, yc - r), P(xc - r, yc));
    }
    {
        auto pen = dimensionPen(dc, *this);
        arcAbout(dc, xc, yc, s, P(xc, yc - s), P(xc - s, yc));
        arcAbout(dc, xc, yc, d, P(xc, yc - d), P(xc - d, yc));
        // Covers only the 20 degrees between the ray through p20k and the leftward horizontal, 15
        // inside the outer arc.
        arcAbout(dc, xc, yc, d - 15, P(p20k), P(xc - d + 15, yc));
        line(dc, OdGePoint2d(xc - d - 5, yc), OdGePoint2d(xc - r + 5, yc));
        line(dc, OdGePoint2d(xc, yc - d - 5), OdGePoint2d(xc, yc - r + 5));
        for (const OdGePoint2d& p : {OdGePoint2d(xc - r - 20, yc + 20), p60, OdGePoint2d(xc + 20, yc - r - 20),
                                     OdGePoint2d(xc - s - 10, yc + 20), p50, OdGePoint2d(xc + 20, yc - s - 10), p20})
            drawPointMark(dc, pix(p.x), pix(p.y));
        drawDimensionVOpen(dc, pix(xc - r - 5), pix(yc), pix(yc + 20));
        // A stem from the bar with a crossbar at its end; a zero direction leaves both a point.
        auto stem = [&](const OdGePoint2d& from, const OdGeVector2d& along, double length) {
            OdGeVector2d u = along;
            SafeUnitVector2d(u);
            const OdGeVector2d n = u.perpVector();
            const OdGePoint2d a = from + u * length;
            // The polyline draws the stem and one half of the crossbar, and the line after it the
            // other half, 10 to each side.
            polyline(dc, {P(from), P(a), P(a + n * 10)});
            line(dc, a, a - n * 10);
            drawSteepTick(dc, pix(from.x), pix(from.y));
            drawSteepTick(dc, pix(a.x), pix(a.y));
        };
        // Outward from the bar to the distance r + 20, where the dotted outer arc runs.
        stem(p45, p45 - c, 20);
        // Inward from the bar to the distance s + 10, the dotted inner arc: with r = 75 and s =
        // 18.75 the stem is 46.25 long and ends 28.75 from c. For a d below 27 the length turns
        // negative and the stem points outward, yet it still ends at s + 10.
        stem(p80, c - p80, r - s - 10);
        drawDimensionHOpen(dc, pix(xc), pix(xc + 20), pix(yc - r + 5));
        // The direction comes from the truncated p20, so this stroke across the arc can lean
        // slightly from the exact 20 degrees.
        OdGeVector2d t = p20 - c;
        SafeUnitVector2d(t);
        line(dc, p20k + t * 10, p20k - t * 10);
        line(dc, OdGePoint2d(xc - r, B), OdGePoint2d(xc, B));
        line(dc, OdGePoint2d(xc, yc + 5), OdGePoint2d(xc, B + 5));
        line(dc, OdGePoint2d(xc - r, yc + 25), OdGePoint2d(xc - r, B + 5));
        drawTick(dc, pix(xc - r), B);
        drawTick(dc, pix(xc), B);
        drawFlatTick(dc, pix(p20k.x), pix(p20k.y));
        drawTick(dc, pix(xc - d + 15), pix(yc));
        drawTick(dc, pix(xc - d), pix(yc));
        drawTick(dc, pix(xc), pix(yc - d));
    }
    // The offset arcs and the axes, dotted; the labels stay without a background.
    dc->SetBkMode(TRANSPARENT);
    {
        // The two arcs pass through the offset marks: s + 10 holds P4 to P6 and r + 20 holds P1 to
        // P3. A change of either offset also affects those marks and the stem lengths above.
        PenScope pen(dc, PS_DOT, 1, dimensionColor);
        arcAbout(dc, xc, yc, s + 10, P(xc, yc - s - 10), P(xc - s - 10, yc));
        arcAbout(dc, xc, yc, r + 20, P(xc, yc - r - 20), P(xc - r - 20, yc));
        line(dc, OdGePoint2d(xc - s - 15, yc), OdGePoint2d(xc + 5, yc));
        line(dc, OdGePoint2d(xc, yc - s - 15), OdGePoint2d(xc, yc + 5));
    }
    // Each string of the second list begins with one of three sets of five marks: P4 to P8, P1 P2
    // P4 P5 P6, or P1 P2 P3 P7 P8.
    drawLabels(*this, dc,
               {{u"P1", pix(xc - r - 40), pix(yc + 15)},
                {u"P2", pix(p60.x + 2), pix(p60.y - 20)},
                {u"P3", pix(xc + 27), pix(yc - r - 20)},
                {u"P4", pix(xc - s - 8), pix(yc + 2)},
                {u"P5", pix(p50.x - 20), pix(p50.y)},
                {u"P6", pix(xc + 27), pix(yc - s - 10)},
                {u"P7", pix(p20.x - 20), pix(p20.y)},
                {u"P8", pix(xc + 2), pix(yc + 2)},
                {u"K1", pix(xc - r), pix(yc + 2)},
                {u"K2", pix(p45.x - 20), pix(p45.y - 3)},
                {u"K3", pix(p80.x - 20), pix(p80.y + 7)},
                {u"K4", pix(xc + 3), pix(yc - r - 15)},
                {u"A", pix(xc - s), pix(yc + 15)},
                {u"B", pix(xc + 4), pix(yc - 18)},
                {u"C", pix(xc - d - 10), pix(p60.y)},
                {u"D", pix(xc - d + 5), pix(yc - 20)}},
               {u"P4 P5 P6 P7 P8 K3 A B C D", u"P4 P5 P6 P7 P8 K3 K4 A B D", u"P4 P5 P6 P7 P8 K1 K3 A B D",
                u"P1 P2 P4 P5 P6 K1 K2 K3 A B C", u"P1 P2 P3 P7 P8 K2 A B C D", u"P1 P2 P3 P7 P8 K2 K4 A B D",
                u"P1 P2 P3 P7 P8 K1 K2 A B D", u"P4 P5 P6 P7 P8 K3 K4 A C D", u"P4 P5 P6 P7 P8 K1 K3 A C D",
                u"P4 P5 P6 P7 P8 K2 K3 B C D", u"P1 P2 P4 P5 P6 K1 K2 K3 K4 A C", u"P1 P2 P4 P5 P6 K1 K2 K3 K4 A B",
                u"P1 P2 P3 P7 P8 K2 K4 A C D", u"P1 P2 P3 P7 P8 K1 K2 A C D"});
}

// The two hooks differ in size but both end on the straight run at CY + 20: the left one has the
// radius 20 and returns at CY - 20, the right one has the radius 10 and returns at CY. The
// returning ends stop at CX - 40 and CX + 45, so their lengths are CX / 2 - 40 and CX / 2 - 45.
// With CX = 200 these are 60 and 55; below CX = 90 the right one would point outward.
void CTtBObr::drawShape17(CDC* dc) {
    const int L = xl, R = xr, T = yt, B = yb, CX = cx, CY = cy;
    // The ends of the hooks.
    const int ha = CX - CX / 2, hb = CX + CX / 2;
    {
        auto pen = barPen(dc, *this);
        // Both arcs run counterclockwise, hence the opposite order of their end points: the left
        // hook goes from top to bottom round the left side, the right one from bottom to top round
        // the right side.
        arc(dc, ha - 20, CY - 20, ha + 20, CY + 20, POINT{ha, CY - 20}, POINT{ha, CY + 20});
        arc(dc, hb - 10, CY, hb + 10, CY + 20, POINT{hb, CY + 20}, POINT{hb, CY});
        line(dc, ha, CY + 20, hb, CY + 20);
        line(dc, ha, CY - 20, CX - 40, CY - 20);
        line(dc, hb, CY, CX + 45, CY);
    }
    {
        auto pen = dimensionPen(dc, *this);
        for (POINT p : {POINT{ha - 40, CY + 40}, POINT{ha, CY + 40}, POINT{hb, CY + 40}, POINT{hb + 30, CY + 40},
                        POINT{CX - 20, CY - 40}, POINT{CX + 25, CY - 20}})
            drawPointMark(dc, p.x, p.y);
        drawDimensionHOpen(dc, ha - 20, ha - 40, CY);
        drawDimensionVOpen(dc, CX - 40, CY + 20, CY + 40);
        drawDimensionHOpen(dc, hb + 10, hb + 30, CY + 10);
        drawDimensionVOpen(dc, CX + 65, CY, CY - 20);
        drawDimensionHOpen(dc, CX + 45, CX + 25, CY + 5);
        drawDimensionHOpen(dc, CX - 40, CX - 20, CY - 15);
        drawDimensionVOpen(dc, CX - 60, CY - 20, CY - 40);
        line(dc, ha, T, ha, CY - 25);
        line(dc, CX - 40, T, CX - 40, CY - 25);
        line(dc, L + 10, CY - 20, L + 10, CY + 20);
        // The lines down to the bottom dimension begin at CY + 50, leaving a gap of 10 below the
        // marks P2 and P3.
        line(dc, ha, CY + 50, ha, B + 5);
        line(dc, hb, CY + 50, hb, B + 5);
        line(dc, R - 10, CY, R - 10, CY + 20);
        line(dc, CX + 45, T, CX + 45, CY - 5);
        line(dc, hb, T, hb, CY - 5);
        // These two short strokes extend the ends of the returning legs downward, across the
        // levels of the offsets K5 and K6.
        line(dc, CX + 45, CY, CX + 45, CY + 10);
        line(dc, CX - 40, CY - 20, CX - 40, CY - 10);
        line(dc, ha, T + 10, CX - 40, T + 10);
        line(dc, L, CY - 20, ha - 50, CY - 20);
        line(dc, L, CY + 20, ha - 50, CY + 20);
        line(dc, ha, B, hb, B);
        line(dc, R, CY, hb + 40, CY);
        line(dc, R, CY + 20, hb + 40, CY + 20);
        line(dc, CX + 45, T + 10, hb, T + 10);
        // Ten ticks, two for each of the spans A, B, C, D and E.
        for (POINT t : {POINT{ha, T + 10}, POINT{CX - 40, T + 10}, POINT{L + 10, CY - 20}, POINT{L + 10, CY + 20},
                        POINT{ha, B}, POINT{hb, B}, POINT{R - 10, CY}, POINT{R - 10, CY + 20}, POINT{hb, T + 10},
                        POINT{CX + 45, T + 10}})
            drawTick(dc, t.x, t.y);
    }
    // Every string of the second list holds exactly one of P1 and P2 for the left hook and one of
    // P3 and P4 for the right hook, while P5 and P6 appear together or not at all.
    drawLabels(*this, dc,
               {{u"P1", ha - 38, CY + 42},
                {u"P2", ha + 2, CY + 22},
                {u"P3", hb + 2, CY + 22},
                {u"P4", hb + 32, CY + 42},
                {u"P5", CX - 18, CY - 38},
                {u"P6", CX + 20, CY - 40},
                {u"K1", ha - 38, CY - 18},
                {u"K2", CX - 37, CY + 22},
                {u"K3", hb + 12, CY - 8},
                {u"K4", CX + 47, CY - 20},
                {u"K5", CX + 27, CY - 15},
                {u"K6", CX - 38, CY - 35},
                {u"K7", CX - 58, CY - 38},
                {u"A", ha + (CX - 40 - ha) / 2, T - 5},
                {u"B", L, CY - 5},
                {u"C", ha + (hb - ha) / 2, B - 20},
                {u"D", R - 7, CY + 5},
                {u"E", CX + 45 + (hb - CX - 45) / 2, T - 5}},
               {u"P2 P3 A B C D E", u"P1 P4 K1 K3 A B C D E", u"P2 P3 K5 K6 B C D", u"P1 P4 K1 K3 K5 K6 B C D",
                u"P2 P3 P5 P6 K3 K4 K5 K6 K7", u"P1 P4 P5 P6 K1 K3 K4 K5 K6 K7 C", u"P2 P4 K3 A B C D E",
                u"P1 P3 K1 A B C D E", u"P2 P4 K3 K5 K6 B C D", u"P1 P3 K1 K5 K6 B C D", u"P2 P3 P5 P6 K4 K5 K6 K7 C",
                u"P2 P4 P5 P6 K3 K4 K5 K6 K7 C", u"P1 P3 P5 P6 K1 K4 K5 K6 K7 C", u"P1 P3 P5 P6 K1 K3 K4 K5 K6 K7",
                u"P2 P3 P5 P6 K1 K4 K5 K6 K7", u"P2 P4 P5 P6 K1 K3 K4 K5 K6 K7"});
}
