// What the pictures of the spatial bars (types 100 to 123) share: the radians of their angles, and the
// slanted dimension laid parallel to an oblique stroke with dashes at its ends.
#pragma once

#include "picture_kit.h"

namespace pictures {

// The radians of the angles in full: their double cosines and sines are not the exact values (cos 60° is
// 0.5000000000000001), and the truncated pixels depend on it.
namespace radians {
constexpr double k10 = 0.17453292519943295, k20 = 0.3490658503988659, k25 = 0.4363323129985824,
                 k30 = 0.5235987755982988, k45 = 0.7853981633974483, k50 = 0.8726646259971648,
                 k60 = 1.0471975511965976, k70 = 1.2217304763960306, k80 = 1.3962634015954636;
}  // namespace radians

inline OdGePoint2d at(double x, double y) { return OdGePoint2d(x, y); }

// The quarter turn of the unit direction from `from` to `to`, scaled to `length`: the offset of a
// dimension laid beside that stroke. A stroke of no length gives no offset.
inline OdGeVector2d sideOffset(const OdGePoint2d& from, const OdGePoint2d& to, double length) {
    OdGeVector2d d = to - from;
    return SafeUnitVector2d(d).perpVector() * length;
}

// A dimension beside the stroke p0–p1, moved by `offset`: extension line, dimension line, extension line as
// one polyline, and dashes in place of ticks at the ends of the dimension line. Gives those two ends.
struct Slant {
    OdGePoint2d q0, q1;
};
inline Slant slantDimension(CTtBObr& c, CDC* dc, const OdGePoint2d& p0, const OdGePoint2d& p1,
                            const OdGeVector2d& offset) {
    const Slant s{p0 + offset, p1 + offset};
    polyline(dc, {P(p0), P(s.q0), P(s.q1), P(p1)});
    c.drawFlatTick(dc, pix(s.q0.x), pix(s.q0.y));
    c.drawFlatTick(dc, pix(s.q1.x), pix(s.q1.y));
    return s;
}

// A width along the bottom line y from x1 to x2, its extension lines from y1 and y2 down to 5 below it.
inline void bottomWidth(CTtBObr& c, CDC* dc, int x1, int y1, int x2, int y2, int y) {
    line(dc, x1, y1, x1, y + 5);
    line(dc, x2, y2, x2, y + 5);
    line(dc, x1, y, x2, y);
    c.drawTick(dc, x1, y);
    c.drawTick(dc, x2, y);
}

}  // namespace pictures
