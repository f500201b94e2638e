// Lines, rays and segments in the plane; what reads the same in space is in GeLinearBody.inc.
#include <cmath>

#include "Ge/GeLine2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeRay2d.h"
#include "GeDimTypes.h"

namespace {
using namespace odge::dim2;
using LinearEnt = OdGeLinearEnt2d;
using Line = OdGeLine2d;
using Ray = OdGeRay2d;
using LineSeg = OdGeLineSeg2d;
}  // namespace

#include "GeLinearBody.inc"

const OdGeLine2d OdGeLine2d::kXAxis(OdGePoint2d(0.0, 0.0), OdGeVector2d(1.0, 0.0));
const OdGeLine2d OdGeLine2d::kYAxis(OdGePoint2d(0.0, 0.0), OdGeVector2d(0.0, 1.0));

// Solves m_point + d1 * s = line.m_point + d2 * t by cross products. Parallel lines give false
// even when they coincide, and intPt is written only on success.
bool OdGeLinearEnt2d::intersectWith(const OdGeLinearEnt2d& line, OdGePoint2d& intPt, const OdGeTol& tol) const {
  const OdGeVector2d& d1 = m_vector;
  const OdGeVector2d& d2 = line.m_vector;
  const double l1 = d1.length(), l2 = d2.length();
  if (l1 == 0.0 || l2 == 0.0) return false;
  const double cross = d1.crossProduct(d2);
  // Dividing by both lengths leaves the sine of the angle, so the test does not depend on how long
  // the vectors are.
  if (std::fabs(cross) / (l1 * l2) <= tol.equalVector()) return false;
  const OdGeVector2d w = line.m_point - m_point;
  const double s = w.crossProduct(d2) / cross;
  const double t = w.crossProduct(d1) / cross;
  OdGeInterval i1, i2;
  getInterval(i1);
  line.getInterval(i2);
  // Parameter 1 spans the whole vector, so the point tolerance is divided by the length to become
  // a parameter tolerance.
  if (!inInterval(i1, s, tol.equalPoint() / l1) || !inInterval(i2, t, tol.equalPoint() / l2)) return false;
  intPt = m_point + d1 * s;
  return true;
}

void OdGeLinearEnt2d::getPerpLine(const OdGePoint2d& point, OdGeLine2d& line) const {
  line.set(point, m_vector.perpVector());
}

void OdGeLineSeg2d::getBisector(OdGeLine2d& line) const {
  // A zero-length segment has no direction to be perpendicular to.
  if (m_vector.lengthSqrd() == 0.0) odge::fail(eDegenerateGeometry);
  line.set(midPoint(), m_vector.perpVector());
}
