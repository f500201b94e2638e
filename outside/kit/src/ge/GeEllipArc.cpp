// Ellipses and elliptical arcs in space and in the plane.
#include <vector>

#include "Ge/GePlane.h"
#include "GeArcTools.h"
#include "GeLift.h"

using odge::fail;
using odge::IntPoint;

namespace {

bool onEllipse(const OdGeEllipArc3d& e, const OdGePoint3d& p, const OdGeTol& tol, odge::IntPointList& out) {
  const OdGeVector3d d = p - e.center();
  // The parameter of a point of the ellipse from its scaled coordinates.
  const double u = e.majorRadius() > 0.0 ? d.dotProduct(e.majorAxis()) / e.majorRadius() : 0.0;
  const double v = e.minorRadius() > 0.0 ? d.dotProduct(e.minorAxis()) / e.minorRadius() : 0.0;
  const double slack = tol.equalPoint() / std::max({e.majorRadius(), e.minorRadius(), tol.equalPoint()});
  double t;
  if (!odge::angleOnArc(std::atan2(v, u), e.startAng(), e.endAng(), slack, t)) return false;
  out.push_back({p, t});
  return true;
}

bool inLinearBounds(const OdGeLinearEnt3d& line, double t, double len, double tol) {
  OdGeInterval iv;
  line.getInterval(iv);
  const double slack = tol / len;
  if (iv.isBoundedBelow() && t < iv.lowerBound() - slack) return false;
  if (iv.isBoundedAbove() && t > iv.upperBound() + slack) return false;
  return true;
}

// Distance of a point of the ellipse's plane from the full ellipse.
double distanceToFullEllipse(const OdGeEllipArc3d& e, const OdGePoint3d& p) {
  OdGeEllipArc3d full(e);
  full.setAngles(0.0, 0.0);
  return full.distanceTo(p);
}

// Parameters of the unbounded line p + t v lying in the ellipse's plane where it meets the full
// ellipse: none, one (touching within tol) or two, ascending.
int ellipseLineParams(const OdGeEllipArc3d& e, const OdGePoint3d& p, const OdGeVector3d& v, double tol, double t[2]) {
  const double a = e.majorRadius(), b = e.minorRadius();
  if (!(a > 0.0) || !(b > 0.0)) return 0;
  const OdGeVector3d d = p - e.center();
  const double pu = d.dotProduct(e.majorAxis()) / a, pv = d.dotProduct(e.minorAxis()) / b;
  const double vu = v.dotProduct(e.majorAxis()) / a, vv = v.dotProduct(e.minorAxis()) / b;
  const double A = vu * vu + vv * vv;
  if (A == 0.0) return 0;
  const double B = 2.0 * (pu * vu + pv * vv), C = pu * pu + pv * pv - 1.0;
  const double t0 = -B / (2.0 * A);
  const double disc = B * B - 4.0 * A * C;
  // The chord's middle (or the nearest approach) decides touching, measured as a distance.
  if (disc <= 0.0 || distanceToFullEllipse(e, p + v * t0) <= tol) {
    if (distanceToFullEllipse(e, p + v * t0) > tol) return 0;
    t[0] = t0;
    return 1;
  }
  const double k = std::sqrt(disc) / (2.0 * A);
  t[0] = t0 - k;
  t[1] = t0 + k;
  return 2;
}

bool report(odge::IntPointList& pts, const OdGeTol& tol, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2) {
  odge::sortAndMerge(pts, tol.equalPoint());
  numInt = (int)std::min<size_t>(pts.size(), 2);
  if (numInt > 0) p1 = pts[0].point;
  if (numInt > 1) p2 = pts[1].point;
  return numInt > 0;
}

void checkRadius(double r) {
  if (r < 0.0 || !std::isfinite(r)) fail(eInvalidInput);
}

// The helpers below serve both arc classes, which differ only in their point and vector types.

// Everything is checked before anything changes.
template <class Arc, class Pt, class Vec>
Arc& setEllipse(Arc& arc, const Pt& center, const Vec& majorAxis, const Vec& minorAxis, double majorRadius,
                double minorRadius, double startAng, double endAng) {
  checkRadius(majorRadius);
  checkRadius(minorRadius);
  odge::fixEndAngle(startAng, endAng);
  arc.setAxes(majorAxis, minorAxis);
  arc.setCenter(center);
  arc.setMajorRadius(majorRadius);
  arc.setMinorRadius(minorRadius);
  return arc.setAngles(startAng, endAng);
}

// The major axis made unit, the minor one perpendicular to it and unit; zero or parallel axes throw
// eInvalidInput before maj and mnr change.
template <class Vec>
void unitAxes(const Vec& majorAxis, const Vec& minorAxis, Vec& maj, Vec& mnr) {
  const double lm = majorAxis.length(), ln = minorAxis.length();
  if (!(lm > 0.0) || !(ln > 0.0)) fail(eInvalidInput);
  const Vec unitMajor = majorAxis / lm;
  const Vec perp = minorAxis - unitMajor * minorAxis.dotProduct(unitMajor);
  if (perp.length() <= OdGeContext::gTol.equalVector() * ln) fail(eInvalidInput);
  maj = unitMajor;
  mnr = perp.normal(OdGeTol(0.0));
}

template <class Pt, class Vec>
Pt ellipsePoint(const Pt& center, const Vec& maj, const Vec& mnr, double r1, double r2, double param) {
  return center + maj * (r1 * std::cos(param)) + mnr * (r2 * std::sin(param));
}

// Each derivative is the centred point a quarter turn further on than the one before.
template <class Vec, class VecArray>
void ellipseDerivatives(const Vec& maj, const Vec& mnr, double r1, double r2, double param, int numDeriv,
                        VecArray& derivatives) {
  derivatives.clear();
  for (int k = 1; k <= numDeriv; ++k) {
    const double a = param + k * odge::kPi / 2.0;
    derivatives.append(maj * (r1 * std::cos(a)) + mnr * (r2 * std::sin(a)));
  }
}

template <class Arc>
bool setArcInterval(Arc& arc, const OdGeInterval& interval) {
  if (!interval.isBounded()) return false;
  arc.setAngles(interval.lowerBound(), interval.upperBound());
  return true;
}

// The same points run backwards: the minor axis flipped and the angles negated.
template <class Vec>
void reverseEllipse(Vec& mnr, double& startAng, double& endAng) {
  mnr = -mnr;
  const double s = startAng;
  startAng = -endAng;
  endAng = -s;
}

template <class Arc>
bool isClosedArc(const Arc& arc, const OdGeTol& tol) {
  return arc.endAng() - arc.startAng() >= odge::k2Pi || arc.startPoint().isEqualTo(arc.endPoint(), tol);
}

// Only a matrix that keeps the axes perpendicular keeps the arc an ellipse of this form; another
// throws eNotApplicable before anything changes.
template <class Mat, class Pt, class Vec>
void transformEllipse(const Mat& m, Pt& center, Vec& maj, Vec& mnr, double& r1, double& r2) {
  const Vec a = m * (maj * r1);
  const Vec b = m * (mnr * r2);
  const Vec ua = m * maj, ub = m * mnr;
  if (ua.isZeroLength() || ub.isZeroLength() || std::fabs(ua.dotProduct(ub)) > 1e-9 * ua.length() * ub.length())
    fail(eNotApplicable);
  center = m * center;
  r1 = a.length();
  r2 = b.length();
  maj = ua.normal(OdGeTol(0.0));
  mnr = ub.normal(OdGeTol(0.0));
}

}  // namespace

// ---- OdGeEllipArc3d ----

OdGeEllipArc3d::OdGeEllipArc3d() = default;

OdGeEllipArc3d::OdGeEllipArc3d(const OdGeCircArc3d& arc) { set(arc); }

OdGeEllipArc3d::OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                               double majorRadius, double minorRadius, double startAng, double endAng) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGeCircArc3d& arc) {
  return set(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()), arc.radius(), arc.radius(),
             arc.startAng(), arc.endAng());
}

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                                    const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAng, double endAng) {
  return setEllipse(*this, center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGePoint3d OdGeEllipArc3d::startPoint() const { return evalPoint(m_startAng); }
OdGePoint3d OdGeEllipArc3d::endPoint() const { return evalPoint(m_endAng); }

bool OdGeEllipArc3d::isCircular(const OdGeTol& tol) const {
  return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

OdGeEllipArc3d& OdGeEllipArc3d::setCenter(const OdGePoint3d& center) {
  m_center = center;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setAxes(const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis) {
  unitAxes(majorAxis, minorAxis, m_majorAxis, m_minorAxis);
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setMajorRadius(double radius) {
  checkRadius(radius);
  m_majorRadius = radius;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setMinorRadius(double radius) {
  checkRadius(radius);
  m_minorRadius = radius;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setAngles(double startAng, double endAng) {
  m_endAng = odge::fixEndAngle(startAng, endAng);
  m_startAng = startAng;
  return *this;
}

bool OdGeEllipArc3d::intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                                   const OdGeTol& tol) const {
  numInt = 0;
  const OdGePoint3d p = line.evalPoint(0.0);
  const OdGeVector3d v = line.evalPoint(1.0) - p;
  const double len = v.length();
  if (len == 0.0) return false;
  const OdGeVector3d n = normal();
  odge::IntPointList pts;
  const double vn = v.dotProduct(n);
  if (std::fabs(vn) / len <= tol.equalVector()) {
    if (std::fabs((p - m_center).dotProduct(n)) > tol.equalPoint()) return false;
    double t[2];
    const int cnt = ellipseLineParams(*this, p, v, tol.equalPoint(), t);
    for (int i = 0; i < cnt; ++i)
      if (inLinearBounds(line, t[i], len, tol.equalPoint())) onEllipse(*this, p + v * t[i], tol, pts);
  } else {
    const double t = (m_center - p).dotProduct(n) / vn;
    const OdGePoint3d x = p + v * t;
    if (distanceToFullEllipse(*this, x) <= tol.equalPoint() && inLinearBounds(line, t, len, tol.equalPoint()))
      onEllipse(*this, x, tol, pts);
  }
  return report(pts, tol, numInt, p1, p2);
}

bool OdGeEllipArc3d::intersectWith(const OdGePlanarEnt& plane, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                                   const OdGeTol& tol) const {
  numInt = 0;
  OdGePlane own(m_center, normal());
  OdGePlane other(plane.pointOnPlane(), plane.normal());
  OdGeLine3d common;
  if (!own.intersectWith(other, common, tol)) return false;
  const OdGePoint3d p = common.evalPoint(0.0);
  const OdGeVector3d v = common.evalPoint(1.0) - p;
  double t[2];
  odge::IntPointList pts;
  const int cnt = ellipseLineParams(*this, p, v, tol.equalPoint(), t);
  for (int i = 0; i < cnt; ++i) onEllipse(*this, p + v * t[i], tol, pts);
  return report(pts, tol, numInt, p1, p2);
}

double OdGeEllipArc3d::paramOf(const OdGePoint3d& point, const OdGeTol& tol) const {
  return OdGeCurve3d::paramOf(point, tol);
}

OdGePoint3d OdGeEllipArc3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double param) const {
  return ellipsePoint(m_center, m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius, param);
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  ellipseDerivatives(m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius, param, numDeriv, derivatives);
  return evalPoint(param);
}

void OdGeEllipArc3d::getInterval(OdGeInterval& interval) const { interval.set(m_startAng, m_endAng); }

bool OdGeEllipArc3d::setInterval(const OdGeInterval& interval) { return setArcInterval(*this, interval); }

OdGeEllipArc3d& OdGeEllipArc3d::reverseParam() {
  reverseEllipse(m_minorAxis, m_startAng, m_endAng);
  return *this;
}

bool OdGeEllipArc3d::isClosed(const OdGeTol& tol) const { return isClosedArc(*this, tol); }

bool OdGeEllipArc3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeEllipArc3d&>(other);
  return m_center.isEqualTo(o.m_center, tol) && m_majorAxis.isEqualTo(o.m_majorAxis, tol) &&
         m_minorAxis.isEqualTo(o.m_minorAxis, tol) && std::fabs(m_majorRadius - o.m_majorRadius) <= tol.equalPoint() &&
         std::fabs(m_minorRadius - o.m_minorRadius) <= tol.equalPoint() &&
         std::fabs(m_startAng - o.m_startAng) <= tol.equalVector() &&
         std::fabs(m_endAng - o.m_endAng) <= tol.equalVector();
}

OdGeEllipArc3d& OdGeEllipArc3d::transformBy(const OdGeMatrix3d& m) {
  transformEllipse(m, m_center, m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius);
  return *this;
}

// ---- OdGeEllipArc2d ----

OdGeEllipArc2d::OdGeEllipArc2d() = default;

OdGeEllipArc2d::OdGeEllipArc2d(const OdGeCircArc2d& arc) { set(arc); }

OdGeEllipArc2d::OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
                               double majorRadius, double minorRadius, double startAng, double endAng) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGeEllipArc2d& OdGeEllipArc2d::set(const OdGeCircArc2d& arc) {
  const OdGeVector2d y = arc.isClockWise() ? -arc.refVec().perpVector() : arc.refVec().perpVector();
  return set(arc.center(), arc.refVec(), y, arc.radius(), arc.radius(), arc.startAng(), arc.endAng());
}

OdGeEllipArc2d& OdGeEllipArc2d::set(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
                                    const OdGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAng, double endAng) {
  return setEllipse(*this, center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGePoint2d OdGeEllipArc2d::startPoint() const { return evalPoint(m_startAng); }
OdGePoint2d OdGeEllipArc2d::endPoint() const { return evalPoint(m_endAng); }

bool OdGeEllipArc2d::isCircular(const OdGeTol& tol) const {
  return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

OdGeEllipArc2d& OdGeEllipArc2d::setCenter(const OdGePoint2d& center) {
  m_center = center;
  return *this;
}

OdGeEllipArc2d& OdGeEllipArc2d::setAxes(const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis) {
  unitAxes(majorAxis, minorAxis, m_majorAxis, m_minorAxis);
  return *this;
}

OdGeEllipArc2d& OdGeEllipArc2d::setMajorRadius(double radius) {
  checkRadius(radius);
  m_majorRadius = radius;
  return *this;
}

OdGeEllipArc2d& OdGeEllipArc2d::setMinorRadius(double radius) {
  checkRadius(radius);
  m_minorRadius = radius;
  return *this;
}

OdGeEllipArc2d& OdGeEllipArc2d::setAngles(double startAng, double endAng) {
  m_endAng = odge::fixEndAngle(startAng, endAng);
  m_startAng = startAng;
  return *this;
}

bool OdGeEllipArc2d::intersectWith(const OdGeLinearEnt2d& line, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                                   const OdGeTol& tol) const {
  OdGePoint3d q1, q2;
  const bool r = odge::lift(*this).intersectWith(odge::LiftedLinear(line).get(), numInt, q1, q2, tol);
  if (numInt > 0) p1 = odge::drop(q1);
  if (numInt > 1) p2 = odge::drop(q2);
  return r;
}

double OdGeEllipArc2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const {
  return odge::lift(*this).paramOf(odge::lift(point), tol);
}

OdGePoint2d OdGeEllipArc2d::closestPointTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

OdGePoint2d OdGeEllipArc2d::evalPoint(double param) const {
  return ellipsePoint(m_center, m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius, param);
}

OdGePoint2d OdGeEllipArc2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  ellipseDerivatives(m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius, param, numDeriv, derivatives);
  return evalPoint(param);
}

void OdGeEllipArc2d::getInterval(OdGeInterval& interval) const { interval.set(m_startAng, m_endAng); }

bool OdGeEllipArc2d::setInterval(const OdGeInterval& interval) { return setArcInterval(*this, interval); }

OdGeEllipArc2d& OdGeEllipArc2d::reverseParam() {
  reverseEllipse(m_minorAxis, m_startAng, m_endAng);
  return *this;
}

bool OdGeEllipArc2d::isClosed(const OdGeTol& tol) const { return isClosedArc(*this, tol); }

bool OdGeEllipArc2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeEllipArc2d&>(other);
  return odge::lift(*this).isEqualTo(odge::lift(o), tol);
}

OdGeEllipArc2d& OdGeEllipArc2d::transformBy(const OdGeMatrix2d& m) {
  transformEllipse(m, m_center, m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius);
  return *this;
}
