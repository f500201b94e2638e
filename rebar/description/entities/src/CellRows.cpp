// Three rows of cell points below a path, reaching two and a half cells beyond the path's span.
#include <cmath>
#include <memory>

#include "CellLayout.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"

// An open path of n points gives n - 1 segments, and fewer than two points give none. The caller
// owns the segments.
OdArray<OdGeLineSeg3d*> pathSegments(const OdGePoint3dArray& path) {
  OdArray<OdGeLineSeg3d*> segments;
  for (unsigned int i = 1; i < path.size(); ++i) segments.append(new OdGeLineSeg3d(path[i - 1], path[i]));
  return segments;
}

// Appends the leftmost and rightmost crossings of the line with the path. A single crossing is
// appended twice, and a line that misses adds nothing.
void rowSpanOnSegments(const OdArray<OdGeLineSeg3d*>& segments, const OdGeLine3d& line, OdGePoint3dArray& span) {
  bool found = false;
  OdGePoint3d left, right;
  for (const OdGeLineSeg3d* segment : segments) {
    OdGePoint3d p;
    if (!segment->intersectWith(line, p)) continue;
    if (!found) {
      left = right = p;
      found = true;
    } else if (p.x < left.x) {
      left = p;
    } else if (p.x > right.x) {
      right = p;
    }
  }
  if (!found) return;
  span.append(left);
  span.append(right);
}

int layoutCellRowsBelowPath(double angle, double b, double c, OdGePoint3dArray& path, OdGePoint3dArray& result,
                            bool draw) {
  // The scan and the rows step by the sizes: anything but a finite positive size never ends them.
  if (!std::isfinite(b) || !std::isfinite(c) || b <= 0.0 || c <= 0.0 || !std::isfinite(angle)) return 5;
  // Turning the path makes the rows horizontal, so spans can be compared by x and y alone. The
  // caller's points are changed in place.
  const OdGeMatrix3d m = OdGeMatrix3d::rotation(-angle, OdGeVector3d::kZAxis);
  for (OdGePoint3d& p : path) p.transformBy(m);
  if (path.isEmpty()) return 5;
  double ymin = path[0].y, ymax = path[0].y;
  for (const OdGePoint3d& p : path) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  // The path must be at least one cell high.
  if (c > ymax - ymin) return 5;
  std::vector<std::unique_ptr<OdGeLineSeg3d>> owned;
  const OdArray<OdGeLineSeg3d*> segments = pathSegments(path);
  for (OdGeLineSeg3d* s : segments) owned.emplace_back(s);

  OdGePoint3dArray crossings;
  // A path from y 0 to 10 with c 4 is scanned at 0, 4 and 8.
  for (double y = ymin; y <= ymax; y += c)
    rowSpanOnSegments(segments, OdGeLine3d(OdGePoint3d(0, y, 0), OdGeVector3d::kXAxis), crossings);
  if (!crossings.isEmpty()) {
    double xmin = crossings[0].x, xmax = crossings[0].x;
    for (const OdGePoint3d& p : crossings) {
      xmin = std::min(xmin, p.x);
      xmax = std::max(xmax, p.x);
    }
    for (int i = 0; i < 3; ++i) {
      // Row centres lie 2.5, 1.5 and 0.5 cells below the lowest path point, the farthest row
      // first.
      const double y = ymin - (3 - i - 0.5) * c;
      // With b 2 and crossings from 0 to 4, x runs from -5 to 7 in seven points; the upper limit 9
      // is excluded.
      for (double x = xmin - 2.5 * b; x < xmax + 2.5 * b; x += b) result.append(OdGePoint3d(x, y, 0));
    }
  }
  owned.clear();

  // The points were made in the turned frame and are rotated back here.
  const OdGeMatrix3d back = std::fabs(m.det()) < 1e-10 ? m : m.inverse();
  for (OdGePoint3d& p : result) p.transformBy(back);

  if (draw) {
    OdDbPolylinePtr frame = OdDbPolyline::createObject();
    const OdGePoint2d corners[5] = {{0, 0}, {b, 0}, {b, c}, {0, c}, {0, 0}};
    for (unsigned int k = 0; k < 5; ++k) frame->addVertexAt(k, corners[k]);
    for (const OdGePoint3d& p : result) {
      // Each point needs its own entity in the drawing, so the frame is cloned and the copy's
      // first corner moved to the point.
      OdDbPolylinePtr copy = OdDbPolyline::cast(frame->clone());
      copy->transformBy(OdGeMatrix3d::translation(p - OdGePoint3d::kOrigin));
      OdDbObjectId id;
      AppendEntityToSpace(copy.get(), id, u"*Model_Space", 1);
    }
  }
  return 0;
}
