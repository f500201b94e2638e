// Shared pieces of the circular and elliptical arc code.
#pragma once

#include <algorithm>
#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "GeInternal.h"

namespace odge {

// End angle moved by whole turns into (start, start + 2 pi]; equal angles give a full turn.
// Angles that are not finite throw OdError(eInvalidInput).
inline double fixEndAngle(double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end)) fail(eInvalidInput);
  double sweep = std::fmod(end - start, k2Pi);
  if (sweep <= 0.0) sweep += k2Pi;
  return start + sweep;
}

inline bool isFinite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A parameter candidate on an arc running over [start, end]: the angle brought into
// [start, start + 2 pi), or just below start when it lies within slack of it. False when it lies
// outside the arc by more than slack.
inline bool angleOnArc(double angle, double start, double end, double slack, double& param) {
  double t = start + normAngle(angle - start);
  if (t > end + slack) {
    if (start + k2Pi - t <= slack) t -= k2Pi;
    else return false;
  }
  param = t;
  return true;
}

// A point found on two curves, with its parameter on the curve that sorts the result.
struct IntPoint {
  OdGePoint3d point;
  double key;
};

// The few candidates of one conic intersection, kept off the heap (intersections are hot paths).
struct IntPointList {
  IntPoint items[4];
  int count = 0;
  void push_back(const IntPoint& p) {
    if (count < 4) items[count++] = p;
  }
  IntPoint* begin() { return items; }
  IntPoint* end() { return items + count; }
  size_t size() const { return (size_t)count; }
  const IntPoint& operator[](size_t i) const { return items[i]; }
};

// Sorts by key and drops points closer than tol to one kept before.
inline void sortAndMerge(IntPointList& pts, double tol) {
  for (int i = 1; i < pts.count; ++i)
    for (int j = i; j > 0 && pts.items[j].key < pts.items[j - 1].key; --j) std::swap(pts.items[j], pts.items[j - 1]);
  int kept = 0;
  for (int i = 0; i < pts.count; ++i) {
    bool dup = false;
    for (int k = 0; k < kept; ++k)
      if (pts.items[k].point.distanceTo(pts.items[i].point) <= tol) dup = true;
    if (!dup) pts.items[kept++] = pts.items[i];
  }
  pts.count = kept;
}

template <class Vec>
void sortAndMerge(Vec& pts, double tol) {
  std::sort(pts.begin(), pts.end(), [](const IntPoint& a, const IntPoint& b) { return a.key < b.key; });
  Vec out;
  for (const IntPoint& p : pts) {
    bool dup = false;
    for (const IntPoint& q : out)
      if (q.point.distanceTo(p.point) <= tol) dup = true;
    if (!dup) out.push_back(p);
  }
  pts.swap(out);
}

// Parameters t of the points where the unbounded line p + t v, lying in the circle's plane, meets
// the circle (center c, normal n, radius r): none, one (touching within tol) or two, ascending.
inline int circleLineParams(const OdGePoint3d& c, const OdGeVector3d& n, double r, const OdGePoint3d& p,
                            const OdGeVector3d& v, double tol, double t[2]) {
  OdGeVector3d w = p - c;
  w -= n * w.dotProduct(n);
  OdGeVector3d vv = v - n * v.dotProduct(n);
  const double a = vv.dotProduct(vv);
  if (a == 0.0) return 0;
  const double t0 = -vv.dotProduct(w) / a;
  const double h = (w + vv * t0).length();
  if (h > r + tol) return 0;
  // A line whose distance from the centre is the radius within tol touches: one point, its foot.
  if (std::fabs(h - r) <= tol) {
    t[0] = t0;
    return 1;
  }
  const double k = std::sqrt((r * r - h * h) / a);
  t[0] = t0 - k;
  t[1] = t0 + k;
  return 2;
}

}  // namespace odge
