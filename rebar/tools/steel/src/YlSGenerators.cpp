// The cross-section outlines of the eight section families and the line records of their side views.
#include <cmath>

#include "YlSDocument.h"
#include "YlSShape.h"

namespace {

constexpr double kTolerance = 0.001;
constexpr double kHalfPi = 1.5707963267948966;

// A bulge is the tangent of a quarter of the arc's angle, positive for a counter-clockwise turn: a
// quarter circle gives tan(22.5°) = 0.414. Callers pass a signed angle or negate the result for a
// clockwise arc.
double bulgeOf(double included) { return std::tan(included / 4.0); }

using P = OdGePoint2d;

// Null means there is no item or the item is not attached to a document. In generateD and
// generateQ a size too small to draw gives an empty record instead, so callers can meet both.
YlSShapeRecord* newRecord(YlSHandleItem* item)
{
    if (!item || !item->getDocument()) return nullptr;
    auto* record = new YlSShapeRecord;
    record->view = 0;
    record->outlineEnd = -1;
    record->modeKey = 1;
    return record;
}

void addLines(YlSHandleItem* item, std::initializer_list<YlSLineRecord> lines)
{
    item->lines.insert(item->lines.end(), lines.begin(), lines.end());
}

// The position is x for views 2 and 4 and y for views 1 and 3, in the section's unscaled units.
// insertSideView puts kind 0 on the views layer, kind 1 on the hidden layer and the rest on the
// axes layer. Among axis lines, set 1 marks the middle of the overall size, set 2 the section's
// origin and set 0 a gauge from the table; other lines carry -1.
void line(YlSHandleItem* item, double position, int32_t view, int32_t kind, int32_t set)
{
    item->lines.push_back(YlSLineRecord{position, view, kind, set});
}

// A straight face: a point and the unit direction in which the outline runs along it.
struct Face {
    P p;
    double dx, dy;
};

Face face(P p, double dx, double dy)
{
    const double n = std::hypot(dx, dy);
    return Face{p, dx / n, dy / n};
}

// Solves a.p + s * a = b.p + u * b for s by Cramer's rule. The faces must not be parallel, as det
// is then zero. A face through (0, 0) along (1, 0) and one through (5, 3) along (0, -1) give s = 5
// and the corner (5, 0).
P meet(const Face& a, const Face& b)
{
    const double det = a.dx * (-b.dy) - a.dy * (-b.dx);
    const double s = ((b.p.x - a.p.x) * (-b.dy) - (b.p.y - a.p.y) * (-b.dx)) / det;
    return P(a.p.x + s * a.dx, a.p.y + s * a.dy);
}

// The fillet of radius r tangent to both faces where the outline passes from face a to face b: its two
// tangent points and its bulge (the sign of the turn). Without a radius both points are the corner.
struct Fillet {
    P from, to;
    double bulge;
};

Fillet fillet(const Face& a, const Face& b, double r)
{
    const P corner = meet(a, b);
    const double turn = std::atan2(a.dx * b.dy - a.dy * b.dx, a.dx * b.dx + a.dy * b.dy);
    // For a right-angled turn tan(turn / 2) is 1, so r = 10 puts both tangent points 10 from the
    // corner. The steps are true distances only because face() scales its directions to length 1.
    const double d = r > kTolerance ? r * std::tan(std::fabs(turn) / 2.0) : 0.0;
    return Fillet{P(corner.x - d * a.dx, corner.y - d * a.dy), P(corner.x + d * b.dx, corner.y + d * b.dy),
                  bulgeOf(turn)};
}

}  // namespace

// Value 5 is the diameter. View 1 gets axis lines only: enumChildren does not offer that view for
// this kind, but insertCrossSection asks for the axes of view 1 to draw the section's horizontal
// axis.
YlSShapeRecord* generateD(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double r = item->getValue(5) / 2.0;
    if (r < kTolerance) return record;
    record->addCircle(P(0, 0), r);
    // first and second are the lower left and upper right corners of the box around the section,
    // here as in the other generators.
    record->first = P(-r, -r);
    record->second = P(r, r);
    addLines(item, {{-r, 2, 0, -1}, {0, 2, 3, 1}, {0, 2, 3, 2}, {r, 2, 0, -1}, {0, 1, 3, 1}, {0, 1, 3, 2}});
    return record;
}

YlSShapeRecord* generateO(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double R = item->getValue(5) / 2.0, ri = R - item->getValue(6);
    record->addCircle(P(0, 0), R);
    record->addCircle(P(0, 0), ri);
    record->first = P(-R, -R);
    record->second = P(R, R);
    addLines(item, {{-R, 2, 0, -1}, {-ri, 2, 1, -1}, {0, 2, 3, 1}, {0, 2, 3, 2}, {ri, 2, 1, -1}, {R, 2, 0, -1},
                    {0, 1, 3, 1}, {0, 1, 3, 2}});
    return record;
}

YlSShapeRecord* generateQ(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double a = item->getValue(5);
    if (a < kTolerance) return record;
    const double m = a / 2.0;
    record->addLine(P(m, m), P(m, -m));
    record->addLine(P(m, -m), P(-m, -m));
    record->addLine(P(-m, -m), P(-m, m));
    record->addLine(P(-m, m), P(m, m));
    record->first = P(-m, -m);
    record->second = P(m, m);
    addLines(item, {{-m, 2, 0, -1}, {0, 2, 3, 1}, {0, 2, 3, 2}, {m, 2, 0, -1}, {0, 1, 3, 1}, {0, 1, 3, 2}});
    return record;
}

namespace {

// A rounded rectangle about the origin, counter-clockwise from the right side.
void roundedRectangle(YlSShapeRecord& record, double X, double Y, double r)
{
    // X and Y are half the width and height. A side stops r short of the corner, where the arc
    // takes over; with r = 0 the sides meet in the corner itself.
    const double k = bulgeOf(kHalfPi);
    const bool round = r > kTolerance;
    record.addLine(P(X, -(Y - r)), P(X, Y - r));
    if (round) record.addArc(P(X, Y - r), P(X - r, Y), k);
    record.addLine(P(X - r, Y), P(-(X - r), Y));
    if (round) record.addArc(P(-(X - r), Y), P(-X, Y - r), k);
    record.addLine(P(-X, Y - r), P(-X, -(Y - r)));
    if (round) record.addArc(P(-X, -(Y - r)), P(-(X - r), -Y), k);
    record.addLine(P(-(X - r), -Y), P(X - r, -Y));
    if (round) record.addArc(P(X - r, -Y), P(X, -(Y - r)), k);
}

}  // namespace

YlSShapeRecord* generateH(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double h = item->getValue(5), b = item->getValue(6), t = item->getValue(7);
    const double ro = item->getValue(8), ri = item->getValue(9);
    // The inner contour is the outer one moved in by t: h = 100, b = 60 and t = 5 give half sizes
    // 30 and 50 outside, 25 and 45 inside.
    const double X = b / 2, Y = h / 2, x = X - t, y = Y - t;
    roundedRectangle(*record, X, Y, ro);
    roundedRectangle(*record, x, y, ri);
    record->first = P(-X, -Y);
    record->second = P(X, Y);
    addLines(item, {{-X, 2, 0, -1}, {-x, 2, 1, -1}, {0, 2, 3, 1}, {0, 2, 3, 2}, {x, 2, 1, -1}, {X, 2, 0, -1},
                    {-Y, 1, 0, -1}, {-y, 1, 1, -1}, {0, 1, 3, 1}, {0, 1, 3, 2}, {y, 1, 1, -1}, {Y, 1, 0, -1}});
    return record;
}

YlSShapeRecord* generateI(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double h = item->getValue(5), b = item->getValue(6), tw = item->getValue(7), tf = item->getValue(8);
    const double r1 = item->getValue(9), r2 = item->getValue(10), alpha = item->getValue(11);
    const double g1 = item->getValue(12), g2 = item->getValue(13), g3 = item->getValue(14);
    // alpha is the slope of the inner flange faces, already in radians because loadItems converts
    // column 11. The faces are set out from the point a quarter of the width from the axis, where
    // the flange is exactly tf thick.
    const double sa = std::sin(alpha), ca = std::cos(alpha), ta = std::tan(alpha), q = b / 4;
    const double k = bulgeOf(kHalfPi - alpha);
    // aT and aR are the distances from that quarter point out to the toe arc and in to the root
    // arc; v and d are the depths from the outer flange face at which the arcs meet the toe and
    // the web. With b = 200, tw = 10, tf = 15, r1 = 18 and no slope, aR = 50 - 5 - 18 = 27, so the
    // root arc begins 23 from the axis, and d = 15 + 18 = 33.
    const double aT = q - (1 - sa) * r2;
    const double aR = q - tw / 2 - (1 - sa) * r1;
    const double v = tf - q * ta - (1 - sa) * r2 / ca;
    const double d = (q - tw / 2) * ta + tf + (1 - sa) * r1 / ca;

    // One flange; s = -1 the bottom one, +1 the top one mirrored in the x axis.
    auto flange = [&](double s) {
        // Offsets run from the outer face into the section, so the same numbers serve both
        // flanges. Mirroring reverses the turn of an arc, which is why the bulges carry s.
        const double y0 = s * h / 2;
        auto Y = [&](double offset) { return y0 - s * offset; };
        record->addLine(P(-b / 2, y0), P(b / 2, y0));
        record->addLine(P(-b / 2, y0), P(-b / 2, Y(v)));
        if (r2 > kTolerance) record->addArc(P(-b / 2, Y(v)), P(-q - aT, Y(tf - aT * ta)), s * k);
        record->addLine(P(-q - aT, Y(tf - aT * ta)), P(aR - q, Y(tf + aR * ta)));
        if (r1 > kTolerance) record->addArc(P(aR - q, Y(tf + aR * ta)), P(-tw / 2, Y(d)), -s * k);
        record->addLine(P(b / 2, Y(v)), P(b / 2, y0));
        if (r2 > kTolerance) record->addArc(P(b / 2, Y(v)), P(q + aT, Y(tf - aT * ta)), -s * k);
        record->addLine(P(q + aT, Y(tf - aT * ta)), P(q - aR, Y(tf + aR * ta)));
        if (r1 > kTolerance) record->addArc(P(q - aR, Y(tf + aR * ta)), P(tw / 2, Y(d)), s * k);
    };
    flange(-1);
    record->addLine(P(-tw / 2, -h / 2 + d), P(-tw / 2, h / 2 - d));
    record->addLine(P(tw / 2, -h / 2 + d), P(tw / 2, h / 2 - d));
    flange(1);
    record->first = P(-b / 2, -h / 2);
    record->second = P(b / 2, h / 2);

    line(item, -b / 2, 2, 0, -1);
    // Without g3 there is one axis on either side, at g1 / 2. With it there are two: g2 = 100 and
    // g3 = 40 give -90, -50, 50 and 90.
    if (g3 < kTolerance) line(item, -g1 / 2, 2, 3, 0);
    else {
        line(item, -g2 / 2 - g3, 2, 3, 0);
        line(item, -g2 / 2, 2, 3, 0);
    }
    addLines(item, {{-tw / 2, 2, 1, -1}, {0, 2, 3, 1}, {0, 2, 3, 2}, {tw / 2, 2, 1, -1}});
    if (g3 < kTolerance) line(item, g1 / 2, 2, 3, 0);
    else {
        line(item, g2 / 2, 2, 3, 0);
        line(item, g2 / 2 + g3, 2, 3, 0);
    }
    line(item, b / 2, 2, 0, -1);
    addLines(item, {{-h / 2, 1, 0, -1}, {tf - h / 2, 1, 0, -1}, {0, 1, 3, 1}, {0, 1, 3, 2}, {h / 2 - tf, 1, 0, -1},
                    {h / 2, 1, 0, -1}});
    return record;
}

YlSShapeRecord* generateU(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double h = item->getValue(5), b = item->getValue(6), tw = item->getValue(7), tf = item->getValue(8);
    const double e = item->getValue(9), r1 = item->getValue(10), r2 = item->getValue(11), r3 = item->getValue(12);
    const double alpha = item->getValue(13), g = item->getValue(14);
    const double sa = std::sin(alpha), ca = std::cos(alpha), ta = std::tan(alpha);
    const double k = bulgeOf(kHalfPi - alpha), kq = bulgeOf(kHalfPi);
    // The origin lies e from the back of the web, so the back is at -e, the toes at xT and the
    // middle of the width at xm, where the flange is tf thick. E and G are the distances from xm
    // to the toe arc and the root arc, the counterparts of aT and aR in generateI.
    const double xT = b - e, xm = b / 2 - e, y0 = -h / 2;
    const double v = tf - (b / 2) * ta - (1 - sa) * r2 / ca;
    const double E = b / 2 - (1 - sa) * r2;
    const double G = b / 2 - tw - (1 - sa) * r1;
    const double d = (b / 2 - tw) * ta + tf + (1 - sa) * r1 / ca;

    // The outline runs counter-clockwise from the lower toe, with a segment starting where the
    // last one ended. The root arcs are hollow and turn clockwise, hence -k.
    record->addLine(P(xT, y0), P(xT, y0 + v));
    if (r2 > kTolerance) record->addArc(P(xT, y0 + v), P(xm + E, y0 + tf - E * ta), k);
    record->addLine(P(xm + E, y0 + tf - E * ta), P(xm - G, y0 + tf + G * ta));
    if (r1 > kTolerance) record->addArc(P(xm - G, y0 + tf + G * ta), P(tw - e, y0 + d), -k);
    record->addLine(P(tw - e, y0 + d), P(tw - e, -y0 - d));
    if (r1 > kTolerance) record->addArc(P(tw - e, -y0 - d), P(xm - G, -y0 - tf - G * ta), -k);
    record->addLine(P(xm - G, -y0 - tf - G * ta), P(xm + E, -y0 - tf + E * ta));
    if (r2 > kTolerance) record->addArc(P(xm + E, -y0 - tf + E * ta), P(xT, -y0 - v), k);
    record->addLine(P(xT, -y0 - v), P(xT, -y0));
    record->addLine(P(xT, h / 2), P(r3 - e, h / 2));
    if (r3 > kTolerance) record->addArc(P(r3 - e, h / 2), P(-e, h / 2 - r3), kq);
    record->addLine(P(-e, h / 2 - r3), P(-e, r3 - h / 2));
    if (r3 > kTolerance) record->addArc(P(-e, r3 - h / 2), P(r3 - e, -h / 2), kq);
    record->addLine(P(r3 - e, -h / 2), P(xT, -h / 2));
    record->first = P(-e, -h / 2);
    record->second = P(xT, h / 2);

    addLines(item, {{-e, 2, 0, -1}, {tw - e, 2, 1, -1}, {0, 2, 3, 2}, {xm, 2, 3, 1}});
    if (g > kTolerance) line(item, g - e, 2, 3, 0);
    line(item, xT, 2, 0, -1);
    for (int32_t view : {1, 3}) {
        // View 3 looks at the back of the web, which covers the inner flange faces, so they get
        // kind 1 there; view 1 shows them.
        const int32_t flangeKind = view == 3 ? 1 : 0;
        addLines(item, {{-h / 2, view, 0, -1}, {tf - h / 2, view, flangeKind, -1}, {0, view, 3, 2}, {0, view, 3, 1},
                        {h / 2 - tf, view, flangeKind, -1}, {h / 2, view, 0, -1}});
    }
    return record;
}

YlSShapeRecord* generateW(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double A = item->getValue(5), B = item->getValue(6), t = item->getValue(7);
    // Column 10 holds the offset in y and column 11 the one in x. Both are measured from the outer
    // corner of the legs, which therefore sits at (-ex, -ey): A = 100 and ey = 28 make the upright
    // leg run from -28 to 72.
    const double r1 = item->getValue(8), r2 = item->getValue(9), ey = item->getValue(10), ex = item->getValue(11);
    const double g1 = item->getValue(12), g2 = item->getValue(13), g3 = item->getValue(14);
    const double kq = bulgeOf(kHalfPi);

    record->addLine(P(B - ex, -ey), P(B - ex, t - r2 - ey));
    if (r2 > kTolerance) record->addArc(P(B - ex, t - r2 - ey), P(B - r2 - ex, t - ey), kq);
    record->addLine(P(B - r2 - ex, t - ey), P(r1 + t - ex, t - ey));
    if (r1 > kTolerance) record->addArc(P(r1 + t - ex, t - ey), P(t - ex, r1 + t - ey), -kq);
    record->addLine(P(t - ex, r1 + t - ey), P(t - ex, A - r2 - ey));
    if (r2 > kTolerance) record->addArc(P(t - ex, A - r2 - ey), P(t - r2 - ex, A - ey), kq);
    record->addLine(P(t - r2 - ex, A - ey), P(-ex, A - ey));
    record->addLine(P(-ex, A - ey), P(-ex, -ey));
    record->addLine(P(-ex, -ey), P(B - ex, -ey));
    record->first = P(-ex, -ey);
    record->second = P(B - ex, A - ey);

    // Legs of equal length share the gauges g1 and g2; with unequal legs those serve the upright
    // leg alone and the other one uses g3.
    const bool equalLegs = std::fabs(A - B) < kTolerance;
    auto pairGauges = [&](int32_t view, double origin) {
        // Gauges count from the outer face, so the origin's offset comes off. A g2 equal to g1
        // would only put a second line on top of the first.
        if (g1 > kTolerance) line(item, g1 - origin, view, 3, 0);
        if (g2 > kTolerance && std::fabs(g1 - g2) > kTolerance) line(item, g2 - origin, view, 3, 0);
    };
    auto horizontal = [&](int32_t view) {
        addLines(item, {{-ex, view, 0, -1}, {t - ex, view, view == 4 ? 1 : 0, -1}, {0, view, 3, 2},
                        {B / 2 - ex, view, 3, 1}});
        if (equalLegs) pairGauges(view, ex);
        else if (g3 > kTolerance) line(item, g3 - ex, view, 3, 0);
        line(item, B - ex, view, 0, -1);
    };
    auto vertical = [&](int32_t view) {
        addLines(item, {{-ey, view, 0, -1}, {t - ey, view, view == 3 ? 1 : 0, -1}, {0, view, 3, 2},
                        {A / 2 - ey, view, 3, 1}});
        pairGauges(view, ey);
        line(item, A - ey, view, 0, -1);
    };
    horizontal(2);
    vertical(1);
    horizontal(4);
    vertical(3);
    return record;
}

YlSShapeRecord* generateT(YlSHandleItem* item)
{
    YlSShapeRecord* record = newRecord(item);
    if (!record) return nullptr;
    const double h = item->getValue(5), b = item->getValue(6), s = item->getValue(7), t = item->getValue(8);
    // Only the magnitude of value 9 counts: the top of the flange is at y = e and the tip of the
    // web at e - h, whatever the stored sign.
    const double e = std::fabs(item->getValue(9)), r1 = item->getValue(10), r2 = item->getValue(11);
    const double r3 = item->getValue(12), alpha = item->getValue(13), beta = item->getValue(14);
    const double gf = item->getValue(15), gw = item->getValue(16);
    const double tb = std::tan(beta), tip = e - h;

    // One half; m = 1 the right one, -1 the left one mirrored in the y axis.
    auto half = [&](double m) {
        // The half is computed for the right side; X mirrors a point as it is added, and the
        // bulges are multiplied by m because a mirrored arc turns the other way.
        auto X = [&](const P& p) { return P(m * p.x, p.y); };
        // The faces of the right half, in the order the outline runs down them.
        const Face toe = face(P(b / 2, e), 0, -1);
        // t is the flange thickness a quarter of the width from the axis and s the web thickness
        // at half the height, since the sloping faces are laid through these points.
        const Face under = face(P(b / 4, e - t), -std::cos(alpha), -std::sin(alpha));
        const Face web = face(P(s / 2, e - h / 2), tb, -1);
        const Fillet toeFillet = fillet(toe, under, r2);
        const Fillet rootFillet = fillet(under, web, r1);
        // The tip arc ends on the tip face at s/2 - r3, starting where the web face reaches this height.
        const double tipY = tip + (1 + std::sin(beta)) * r3;
        const P tipStart(s / 2 + (e - h / 2 - tipY) * tb, tipY);
        const bool tipArc = r3 > kTolerance;
        const P tipEnd = tipArc ? P(s / 2 - r3, tip) : tipStart;
        record->addLine(X(P(b / 2, e)), X(toeFillet.from));
        if (r2 > kTolerance) record->addArc(X(toeFillet.from), X(toeFillet.to), m * toeFillet.bulge);
        record->addLine(X(toeFillet.to), X(rootFillet.from));
        if (r1 > kTolerance) record->addArc(X(rootFillet.from), X(rootFillet.to), m * rootFillet.bulge);
        record->addLine(X(rootFillet.to), X(tipStart));
        if (tipArc) record->addArc(X(tipStart), X(tipEnd), -m * bulgeOf(kHalfPi + beta));
        // The tip is returned unmirrored. The first call's result is enough to draw the tip face
        // to its mirror image, so that of the second call is not needed.
        return tipEnd;
    };
    record->addLine(P(-b / 2, e), P(b / 2, e));
    const P rightTip = half(1);
    // Without a tip arc the tip face runs between the ends of the two web faces, which a tapered web
    // moves outward; the outline stays closed either way.
    record->addLine(rightTip, P(-rightTip.x, tip));
    half(-1);
    record->first = P(-b / 2, tip);
    record->second = P(b / 2, e);

    for (int32_t view : {2, 4}) {
        const int32_t webKind = view == 2 ? 1 : 0;
        addLines(item, {{-b / 2, view, 0, -1}, {-s / 2, view, webKind, -1}});
        if (gf > kTolerance) addLines(item, {{-gf / 2, view, 3, 0}, {gf / 2, view, 3, 0}});
        addLines(item, {{0, view, 3, 1}, {0, view, 3, 2}, {s / 2, view, webKind, -1}, {b / 2, view, 0, -1}});
    }
    line(item, tip, 1, 0, -1);
    if (gw > kTolerance) line(item, e - gw, 1, 3, 0);
    addLines(item, {{e - h / 2, 1, 3, 1}, {0, 1, 3, 2}, {e - t, 1, 0, -1}, {e, 1, 0, -1}});
    return record;
}
