// Chains of straight segments in space.
#include <algorithm>
#include <cmath>

#include "Ge/GeLineSeg3d.h"
#include "Ge/GePolyline3d.h"
#include "GeInternal.h"

using odge::fail;

// Vertex i lies at parameter i, so a chain of n points runs from 0 to n - 1 whatever the lengths
// of its segments.
OdGePolyline3d::OdGePolyline3d(const OdGePoint3dArray& points) : m_points(points) {}

OdGePolyline3d& OdGePolyline3d::set(const OdGePoint3dArray& points) {
  m_points = points;
  return *this;
}

OdGePoint3d OdGePolyline3d::fitPointAt(int index) const {
  if (index < 0 || index >= numFitPoints()) fail(eInvalidIndex);
  return m_points[index];
}

OdGePolyline3d& OdGePolyline3d::setFitPointAt(int index, const OdGePoint3d& point) {
  if (index < 0 || index >= numFitPoints()) fail(eInvalidIndex);
  m_points[index] = point;
  return *this;
}

OdGePoint3d OdGePolyline3d::evalPoint(double param) const {
  OdGeVector3dArray d;
  return evalPoint(param, 0, d);
}

OdGePoint3d OdGePolyline3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  const int n = numFitPoints();
  if (n == 0) fail(eDegenerateGeometry);
  // A single point is a valid chain of no extent: the requested derivatives are zero vectors and
  // the parameter is ignored.
  if (n == 1) {
    for (int k = 0; k < numDeriv; ++k) derivatives.append(OdGeVector3d());
    return m_points[0];
  }
  const double t = std::clamp(param, 0.0, double(n - 1));
  // The cap at n - 2 lets the end parameter use the last segment. With three points and t = 2, i
  // is 1 and t - i is 1, which gives the last point; without the cap i + 1 would run past the
  // array.
  const int i = std::min((int)std::floor(t), n - 2);
  const OdGeVector3d d = m_points[i + 1] - m_points[i];
  // A segment spans one unit of parameter, so its first derivative is the whole chord and the
  // higher ones are zero. At an inner vertex the segment starting there supplies it.
  for (int k = 0; k < numDeriv; ++k) derivatives.append(k == 0 ? d : OdGeVector3d());
  return m_points[i] + d * (t - i);
}

double OdGePolyline3d::paramOf(const OdGePoint3d& point, const OdGeTol& tol) const {
  const int n = numFitPoints();
  if (n == 0) fail(eDegenerateGeometry);
  // Starting from the first vertex also answers the one-point chain, where the loop does not run.
  double best = 0.0, bestD = m_points[0].distanceTo(point);
  for (int i = 0; i + 1 < n; ++i) {
    const OdGeLineSeg3d seg(m_points[i], m_points[i + 1]);
    const double s = seg.paramOf(point, tol);
    const double d = seg.evalPoint(s).distanceTo(point);
    // The strict comparison keeps the earliest segment on ties. The segment's own parameter is
    // shifted by its index, so halfway along the second segment is 1.5.
    if (d < bestD) {
      bestD = d;
      best = i + s;
    }
  }
  return best;
}

OdGePoint3d OdGePolyline3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGePolyline3d::length(double fromParam, double toParam, double) const {
  const int n = numFitPoints();
  if (n < 2) return 0.0;
  // The parameters may come in either order and are clamped to the chain, so the length is not
  // negative.
  double a = std::clamp(std::min(fromParam, toParam), 0.0, double(n - 1));
  double b = std::clamp(std::max(fromParam, toParam), 0.0, double(n - 1));
  double sum = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const double s = std::max(a, double(i)), e = std::min(b, double(i + 1));
    // The overlap with a segment is the fraction of its length to add. For segments of 4 and 6,
    // going from 0.5 to 1.5 adds 2 and 3.
    if (e > s) sum += (e - s) * m_points[i].distanceTo(m_points[i + 1]);
  }
  return sum;
}

void OdGePolyline3d::getInterval(OdGeInterval& interval) const {
  // The inner maximum keeps an empty chain at [0, 0] instead of an upper bound of -1.
  interval.set(0.0, std::max(0.0, double(numFitPoints() - 1)));
}

OdGePolyline3d& OdGePolyline3d::reverseParam() {
  m_points.reverse();
  return *this;
}

OdGeBoundBlock3d OdGePolyline3d::boundBlock() const {
  if (m_points.isEmpty()) fail(eDegenerateGeometry);
  OdGeBoundBlock3d box(m_points[0], m_points[0]);
  for (unsigned i = 1; i < m_points.size(); ++i) box.extend(m_points[i]);
  return box;
}

bool OdGePolyline3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGePolyline3d&>(other);
  // Equal counts are needed before the pairwise comparison, which indexes both arrays. Order
  // counts too, so a chain and its reverse generally differ.
  if (o.numFitPoints() != numFitPoints()) return false;
  for (int i = 0; i < numFitPoints(); ++i)
    if (!m_points[i].isEqualTo(o.m_points[i], tol)) return false;
  return true;
}

OdGePolyline3d& OdGePolyline3d::transformBy(const OdGeMatrix3d& m) {
  for (unsigned i = 0; i < m_points.size(); ++i) m_points[i].transformBy(m);
  return *this;
}
