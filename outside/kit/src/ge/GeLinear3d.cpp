// Lines, rays and segments in space.
#include <algorithm>
#include <cmath>

#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeRay3d.h"
#include "GeInternal.h"

namespace {

// t lies in the interval widened by slack.
bool inInterval(const OdGeInterval& iv, double t, double slack) {
  if (iv.isBoundedBelow() && t < iv.lowerBound() - slack) return false;
  if (iv.isBoundedAbove() && t > iv.upperBound() + slack) return false;
  return true;
}

double clampToInterval(const OdGeInterval& iv, double t) {
  if (iv.isBoundedBelow() && t < iv.lowerBound()) t = iv.lowerBound();
  if (iv.isBoundedAbove() && t > iv.upperBound()) t = iv.upperBound();
  return t;
}

}  // namespace

const OdGeLine3d OdGeLine3d::kXAxis(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(1.0, 0.0, 0.0));
const OdGeLine3d OdGeLine3d::kYAxis(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 1.0, 0.0));
const OdGeLine3d OdGeLine3d::kZAxis(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 0.0, 1.0));

// ---- OdGeLinearEnt3d ----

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
  intPt = q1 + (q2 - q1) * 0.5;
  return true;
}

bool OdGeLinearEnt3d::intersectWith(const OdGePlanarEnt& plane, OdGePoint3d& intPt, const OdGeTol& tol) const {
  const double len = m_vector.length();
  if (len == 0.0) return false;
  const OdGeVector3d n = plane.normal();
  const double dn = m_vector.dotProduct(n);
  if (std::fabs(dn) / len <= tol.equalVector()) return false;
  const double s = (plane.pointOnPlane() - m_point).dotProduct(n) / dn;
  OdGeInterval iv;
  getInterval(iv);
  if (!inInterval(iv, s, tol.equalPoint() / len)) return false;
  intPt = evalPoint(s);
  return true;
}

bool OdGeLinearEnt3d::isParallelTo(const OdGeLinearEnt3d& line, const OdGeTol& tol) const {
  return m_vector.isParallelTo(line.m_vector, tol);
}

bool OdGeLinearEnt3d::isParallelTo(const OdGePlanarEnt& plane, const OdGeTol& tol) const {
  return m_vector.isPerpendicularTo(plane.normal(), tol);
}

bool OdGeLinearEnt3d::isPerpendicularTo(const OdGeLinearEnt3d& line, const OdGeTol& tol) const {
  return m_vector.isPerpendicularTo(line.m_vector, tol);
}

bool OdGeLinearEnt3d::isColinearTo(const OdGeLinearEnt3d& line, const OdGeTol& tol) const {
  if (!isParallelTo(line, tol)) return false;
  OdGeLine3d unbounded;
  getLine(unbounded);
  return unbounded.distanceTo(line.m_point, tol) <= tol.equalPoint();
}

OdGeVector3d OdGeLinearEnt3d::direction() const { return m_vector.normal(OdGeTol(0.0)); }

void OdGeLinearEnt3d::getLine(OdGeLine3d& line) const { line.set(m_point, m_vector); }

void OdGeLinearEnt3d::getPerpPlane(const OdGePoint3d& point, OdGePlane& plane) const { plane.set(point, m_vector); }

OdGePoint3d OdGeLinearEnt3d::evalPoint(double param) const { return m_point + m_vector * param; }

OdGePoint3d OdGeLinearEnt3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  for (int i = 0; i < numDeriv; ++i) derivatives.append(i == 0 ? m_vector : OdGeVector3d::kIdentity);
  return evalPoint(param);
}

double OdGeLinearEnt3d::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const double vv = m_vector.lengthSqrd();
  double t = (vv == 0.0) ? 0.0 : (point - m_point).dotProduct(m_vector) / vv;
  OdGeInterval iv;
  getInterval(iv);
  return clampToInterval(iv, t);
}

OdGePoint3d OdGeLinearEnt3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGeLinearEnt3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_vector.length();
}

double OdGeLinearEnt3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  const double l = m_vector.length();
  if (l == 0.0) return datumParam;
  return posParamDir ? datumParam + len / l : datumParam - len / l;
}

OdGeBoundBlock3d OdGeLinearEnt3d::boundBlock() const {
  OdGeInterval iv;
  getInterval(iv);
  if (!iv.isBounded()) odge::fail(eNotApplicable);
  return OdGeBoundBlock3d(evalPoint(iv.lowerBound()), evalPoint(iv.upperBound()));
}

OdGeLinearEnt3d& OdGeLinearEnt3d::transformBy(const OdGeMatrix3d& m) {
  const OdGePoint3d p = m * m_point;
  const OdGePoint3d q = m * (m_point + m_vector);
  m_point = p;
  m_vector = q - p;
  return *this;
}

bool OdGeLinearEnt3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeLinearEnt3d&>(other);
  return m_point.isEqualTo(o.m_point, tol) && (m_point + m_vector).isEqualTo(o.m_point + o.m_vector, tol);
}

// ---- OdGeLine3d ----

OdGeLine3d& OdGeLine3d::set(const OdGePoint3d& point, const OdGeVector3d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

OdGeLine3d& OdGeLine3d::set(const OdGePoint3d& point1, const OdGePoint3d& point2) { return set(point1, point2 - point1); }

void OdGeLine3d::getInterval(OdGeInterval& interval) const { interval.set(); }

OdGeLine3d& OdGeLine3d::reverseParam() {
  m_vector = -m_vector;
  return *this;
}

// ---- OdGeRay3d ----

OdGeRay3d& OdGeRay3d::set(const OdGePoint3d& point, const OdGeVector3d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

OdGeRay3d& OdGeRay3d::set(const OdGePoint3d& point1, const OdGePoint3d& point2) { return set(point1, point2 - point1); }

void OdGeRay3d::getInterval(OdGeInterval& interval) const { interval.set(true, 0.0); }

OdGeRay3d& OdGeRay3d::reverseParam() {
  m_vector = -m_vector;
  return *this;
}

// ---- OdGeLineSeg3d ----

OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& start, const OdGePoint3d& end) {
  m_point = start;
  m_vector = end - start;
  return *this;
}

OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& point, const OdGeVector3d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

void OdGeLineSeg3d::getBisector(OdGePlane& plane) const { plane.set(midPoint(), m_vector); }

void OdGeLineSeg3d::getInterval(OdGeInterval& interval) const { interval.set(0.0, 1.0); }

OdGeLineSeg3d& OdGeLineSeg3d::reverseParam() {
  m_point = m_point + m_vector;
  m_vector = -m_vector;
  return *this;
}
