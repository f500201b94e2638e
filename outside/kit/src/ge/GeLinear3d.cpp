// Lines, rays and segments in space; what reads the same in the plane is in GeLinearBody.inc.
#include <cmath>

#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeRay3d.h"
#include "GeDimTypes.h"

namespace {
using namespace odge::dim3;
using LinearEnt = OdGeLinearEnt3d;
using Line = OdGeLine3d;
using Ray = OdGeRay3d;
using LineSeg = OdGeLineSeg3d;
}  // namespace

#include "GeLinearBody.inc"

const OdGeLine3d OdGeLine3d::kXAxis(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(1.0, 0.0, 0.0));
const OdGeLine3d OdGeLine3d::kYAxis(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 1.0, 0.0));
const OdGeLine3d OdGeLine3d::kZAxis(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 0.0, 1.0));

// Finds the nearest points of the two unbounded carriers, accepts them if they lie within the
// point tolerance, and then checks both parameters against the entities' own ranges. Parallel and
// coincident lines give false.
bool OdGeLinearEnt3d::intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& intPt, const OdGeTol& tol) const {
  const OdGeVector3d& d1 = m_vector;
  const OdGeVector3d& d2 = line.m_vector;
  const double l1 = d1.length(), l2 = d2.length();
  if (l1 == 0.0 || l2 == 0.0) return false;
  if ((d1 / l1).crossProduct(d2 / l2).length() <= tol.equalVector()) return false;
  // Closest points of the two unbounded lines.
  const OdGeVector3d w0 = m_point - line.m_point;
  const double a = d1.dotProduct(d1), b = d1.dotProduct(d2), c = d2.dotProduct(d2);
  const double d = d1.dotProduct(w0), e = d2.dotProduct(w0);
  // Equals (l1 * l2 * sine of the angle) squared, so the parallel test above keeps it away from
  // zero.
  const double den = a * c - b * b;
  const double s = (b * e - c * d) / den;
  const double t = (a * e - b * d) / den;
  const OdGePoint3d q1 = m_point + d1 * s;
  const OdGePoint3d q2 = line.m_point + d2 * t;
  if (q1.distanceTo(q2) > tol.equalPoint()) return false;
  OdGeInterval i1, i2;
  getInterval(i1);
  line.getInterval(i2);
  if (!inInterval(i1, s, tol.equalPoint() / l1) || !inInterval(i2, t, tol.equalPoint() / l2)) return false;
  // The lines may miss each other by up to the tolerance, so the answer is the middle of the gap.
  intPt = q1 + (q2 - q1) * 0.5;
  return true;
}

// A line lying in the plane counts as parallel and gives false, like one that runs beside it.
bool OdGeLinearEnt3d::intersectWith(const OdGePlanarEnt& plane, OdGePoint3d& intPt, const OdGeTol& tol) const {
  const double len = m_vector.length();
  if (len == 0.0) return false;
  const OdGeVector3d n = plane.normal();
  const double dn = m_vector.dotProduct(n);
  if (std::fabs(dn) / len <= tol.equalVector()) return false;
  // With the plane z = 2, m_point (0,0,0) and vector (0,0,4) this gives s = 2 / 4 = 0.5, half way
  // along the vector.
  const double s = (plane.pointOnPlane() - m_point).dotProduct(n) / dn;
  OdGeInterval iv;
  getInterval(iv);
  if (!inInterval(iv, s, tol.equalPoint() / len)) return false;
  intPt = evalPoint(s);
  return true;
}

// Parallel to the plane means perpendicular to its normal.
bool OdGeLinearEnt3d::isParallelTo(const OdGePlanarEnt& plane, const OdGeTol& tol) const {
  return m_vector.isPerpendicularTo(plane.normal(), tol);
}

void OdGeLinearEnt3d::getPerpPlane(const OdGePoint3d& point, OdGePlane& plane) const { plane.set(point, m_vector); }

// The vector itself serves as the plane's normal.
void OdGeLineSeg3d::getBisector(OdGePlane& plane) const { plane.set(midPoint(), m_vector); }
