// Lines, rays and segments in the plane.
#include <algorithm>
#include <cmath>

#include "Ge/GeLine2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeRay2d.h"
#include "GeInternal.h"

namespace {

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

const OdGeLine2d OdGeLine2d::kXAxis(OdGePoint2d(0.0, 0.0), OdGeVector2d(1.0, 0.0));
const OdGeLine2d OdGeLine2d::kYAxis(OdGePoint2d(0.0, 0.0), OdGeVector2d(0.0, 1.0));

// ---- OdGeLinearEnt2d ----

bool OdGeLinearEnt2d::intersectWith(const OdGeLinearEnt2d& line, OdGePoint2d& intPt, const OdGeTol& tol) const {
  const OdGeVector2d& d1 = m_vector;
  const OdGeVector2d& d2 = line.m_vector;
  const double l1 = d1.length(), l2 = d2.length();
  if (l1 == 0.0 || l2 == 0.0) return false;
  const double cross = d1.crossProduct(d2);
  if (std::fabs(cross) / (l1 * l2) <= tol.equalVector()) return false;
  const OdGeVector2d w = line.m_point - m_point;
  const double s = w.crossProduct(d2) / cross;
  const double t = w.crossProduct(d1) / cross;
  OdGeInterval i1, i2;
  getInterval(i1);
  line.getInterval(i2);
  if (!inInterval(i1, s, tol.equalPoint() / l1) || !inInterval(i2, t, tol.equalPoint() / l2)) return false;
  intPt = m_point + d1 * s;
  return true;
}

bool OdGeLinearEnt2d::isParallelTo(const OdGeLinearEnt2d& line, const OdGeTol& tol) const {
  return m_vector.isParallelTo(line.m_vector, tol);
}

bool OdGeLinearEnt2d::isPerpendicularTo(const OdGeLinearEnt2d& line, const OdGeTol& tol) const {
  return m_vector.isPerpendicularTo(line.m_vector, tol);
}

bool OdGeLinearEnt2d::isColinearTo(const OdGeLinearEnt2d& line, const OdGeTol& tol) const {
  if (!isParallelTo(line, tol)) return false;
  OdGeLine2d unbounded;
  getLine(unbounded);
  return unbounded.distanceTo(line.m_point, tol) <= tol.equalPoint();
}

OdGeVector2d OdGeLinearEnt2d::direction() const { return m_vector.normal(OdGeTol(0.0)); }

void OdGeLinearEnt2d::getLine(OdGeLine2d& line) const { line.set(m_point, m_vector); }

void OdGeLinearEnt2d::getPerpLine(const OdGePoint2d& point, OdGeLine2d& line) const {
  line.set(point, m_vector.perpVector());
}

OdGePoint2d OdGeLinearEnt2d::evalPoint(double param) const { return m_point + m_vector * param; }

OdGePoint2d OdGeLinearEnt2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  derivatives.clear();
  for (int i = 0; i < numDeriv; ++i) derivatives.append(i == 0 ? m_vector : OdGeVector2d::kIdentity);
  return evalPoint(param);
}

double OdGeLinearEnt2d::paramOf(const OdGePoint2d& point, const OdGeTol&) const {
  const double vv = m_vector.lengthSqrd();
  double t = (vv == 0.0) ? 0.0 : (point - m_point).dotProduct(m_vector) / vv;
  OdGeInterval iv;
  getInterval(iv);
  return clampToInterval(iv, t);
}

OdGePoint2d OdGeLinearEnt2d::closestPointTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGeLinearEnt2d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_vector.length();
}

double OdGeLinearEnt2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  const double l = m_vector.length();
  if (l == 0.0) return datumParam;
  return posParamDir ? datumParam + len / l : datumParam - len / l;
}

OdGeBoundBlock2d OdGeLinearEnt2d::boundBlock() const {
  OdGeInterval iv;
  getInterval(iv);
  if (!iv.isBounded()) odge::fail(eNotApplicable);
  return OdGeBoundBlock2d(evalPoint(iv.lowerBound()), evalPoint(iv.upperBound()));
}

OdGeLinearEnt2d& OdGeLinearEnt2d::transformBy(const OdGeMatrix2d& m) {
  const OdGePoint2d p = m * m_point;
  const OdGePoint2d q = m * (m_point + m_vector);
  m_point = p;
  m_vector = q - p;
  return *this;
}

bool OdGeLinearEnt2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeLinearEnt2d&>(other);
  return m_point.isEqualTo(o.m_point, tol) && (m_point + m_vector).isEqualTo(o.m_point + o.m_vector, tol);
}

// ---- OdGeLine2d ----

OdGeLine2d& OdGeLine2d::set(const OdGePoint2d& point, const OdGeVector2d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

OdGeLine2d& OdGeLine2d::set(const OdGePoint2d& point1, const OdGePoint2d& point2) { return set(point1, point2 - point1); }

void OdGeLine2d::getInterval(OdGeInterval& interval) const { interval.set(); }

OdGeLine2d& OdGeLine2d::reverseParam() {
  m_vector = -m_vector;
  return *this;
}

// ---- OdGeRay2d ----

OdGeRay2d& OdGeRay2d::set(const OdGePoint2d& point, const OdGeVector2d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

OdGeRay2d& OdGeRay2d::set(const OdGePoint2d& point1, const OdGePoint2d& point2) { return set(point1, point2 - point1); }

void OdGeRay2d::getInterval(OdGeInterval& interval) const { interval.set(true, 0.0); }

OdGeRay2d& OdGeRay2d::reverseParam() {
  m_vector = -m_vector;
  return *this;
}

// ---- OdGeLineSeg2d ----

OdGeLineSeg2d& OdGeLineSeg2d::set(const OdGePoint2d& start, const OdGePoint2d& end) {
  m_point = start;
  m_vector = end - start;
  return *this;
}

OdGeLineSeg2d& OdGeLineSeg2d::set(const OdGePoint2d& point, const OdGeVector2d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

void OdGeLineSeg2d::getBisector(OdGeLine2d& line) const {
  if (m_vector.lengthSqrd() == 0.0) odge::fail(eDegenerateGeometry);
  line.set(midPoint(), m_vector.perpVector());
}

void OdGeLineSeg2d::getInterval(OdGeInterval& interval) const { interval.set(0.0, 1.0); }

OdGeLineSeg2d& OdGeLineSeg2d::reverseParam() {
  m_point = m_point + m_vector;
  m_vector = -m_vector;
  return *this;
}
