// What the pictures of the links, loops, U shapes and rings share: lists of marks, ticks and strokes as the
// pictures are written down, and the four short cover dimensions at the corners of a link.
#pragma once

#include <initializer_list>

#include "picture_kit.h"

namespace pictures {

struct Stroke {
    POINT from, to;
};

inline void strokes(CDC* dc, std::initializer_list<Stroke> list) {
    for (const Stroke& s : list) line(dc, s.from.x, s.from.y, s.to.x, s.to.y);
}
inline void marks(CTtBObr& c, CDC* dc, std::initializer_list<POINT> points) {
    for (POINT p : points) c.drawPointMark(dc, p.x, p.y);
}
inline void ticks(CTtBObr& c, CDC* dc, std::initializer_list<POINT> points) {
    for (POINT p : points) c.drawTick(dc, p.x, p.y);
}

// A vertical cover dimension from y1 to its extension line at y2.
struct Cover {
    int x, y1, y2;
};

// K1 20 outward from the left side and K3 20 outward from the right side, both at height y, with K2 and K4
// between: the corner covers of a link, in the order K1, K2, K3, K4.
inline void cornerCovers(CTtBObr& c, CDC* dc, int left, int right, int y, Cover k2, Cover k4) {
    c.drawDimensionHOpen(dc, left, left - 20, y);
    c.drawDimensionVOpen(dc, k2.x, k2.y1, k2.y2);
    c.drawDimensionHOpen(dc, right, right + 20, y);
    c.drawDimensionVOpen(dc, k4.x, k4.y1, k4.y2);
}

}  // namespace pictures
