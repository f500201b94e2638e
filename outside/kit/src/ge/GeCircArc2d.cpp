// Circles and circular arcs in the plane.
#include "GeArcTools.h"
#include "GeLift.h"

using odge::fail;

namespace {

OdGeVector2d unitRefOrFail(const OdGeVector2d& refVec) {
  const double len = refVec.length();
  if (!(len > 0.0) || !std::isfinite(len)) fail(eInvalidInput);
  return refVec / len;
}

}  // namespace

OdGeCircArc2d::OdGeCircArc2d() = default;

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& center, double radius) { set(center, radius); }

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng, double endAng,
                             const OdGeVector2d& refVec, bool isClockWise) {
  set(center, radius, startAng, endAng, refVec, isClockWise);
}

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& point, const OdGePoint2d& end) {
  set(start, point, end);
}

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& end, double bulge, bool bulgeFlag) {
  set(start, end, bulge, bulgeFlag);
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& center, double radius) {
  return set(center, radius, 0.0, odge::k2Pi, OdGeVector2d::kXAxis, false);
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& center, double radius, double startAng, double endAng,
                                  const OdGeVector2d& refVec, bool isClockWise) {
  const OdGeVector2d ref = unitRefOrFail(refVec);
  if (radius < 0.0 || !std::isfinite(radius)) fail(eInvalidInput);
  const double end = odge::fixEndAngle(startAng, endAng);
  m_center = center;
  m_radius = radius;
  m_refVec = ref;
  m_clockWise = isClockWise;
  m_startAng = startAng;
  m_endAng = end;
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& start, const OdGePoint2d& point, const OdGePoint2d& end) {
  const OdGeCircArc3d arc(odge::lift(start), odge::lift(point), odge::lift(end));
  const OdGePoint3d c = arc.center();
  // The 3D normal is +Z or -Z; -Z is a clockwise arc with the same angles.
  return set(OdGePoint2d(c.x, c.y), arc.radius(), arc.startAng(), arc.endAng(), arc.refVec().convert2d(),
             arc.normal().z < 0.0);
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& start, const OdGePoint2d& end, double bulge, bool bulgeFlag) {
  if (!odge::isFinite(odge::lift(start)) || !odge::isFinite(odge::lift(end))) fail(eInvalidInput);
  if (start.isEqualTo(end)) fail(eDegenerateGeometry);
  if (bulge == 0.0 || !std::isfinite(bulge)) fail(eInvalidInput);
  const OdGeVector2d chord = end - start;
  const double c = chord.length();
  // A height of the arc's middle above the chord converts to the polyline bulge: height = c/2 * b.
  const double b = bulgeFlag ? bulge / (0.5 * c) : bulge;
  const double theta = 4.0 * std::atan(std::fabs(b));  // included angle
  const double radius = 0.5 * c / std::sin(0.5 * theta);
  // The centre lies left of the chord for a counter-clockwise arc of less than half a turn, and
  // moves to the right beyond it (cos < 0); a clockwise arc mirrors that.
  const OdGeVector2d left = chord.perpVector() / c;
  const double offset = radius * std::cos(0.5 * theta) * (b > 0.0 ? 1.0 : -1.0);
  const OdGePoint2d center = start + chord * 0.5 + left * offset;
  const OdGeVector2d ref = (start - center) / radius;
  return set(center, radius, 0.0, theta, ref, b < 0.0);
}

OdGePoint2d OdGeCircArc2d::startPoint() const { return evalPoint(m_startAng); }
OdGePoint2d OdGeCircArc2d::endPoint() const { return evalPoint(m_endAng); }

double OdGeCircArc2d::bulge() const {
  const double b = std::tan((m_endAng - m_startAng) / 4.0);
  return m_clockWise ? -b : b;
}

OdGeCircArc2d& OdGeCircArc2d::setCenter(const OdGePoint2d& center) {
  m_center = center;
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setRadius(double radius) {
  if (radius < 0.0 || !std::isfinite(radius)) fail(eInvalidInput);
  m_radius = radius;
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setAngles(double startAng, double endAng) {
  m_endAng = odge::fixEndAngle(startAng, endAng);
  m_startAng = startAng;
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setRefVec(const OdGeVector2d& refVec) {
  m_refVec = unitRefOrFail(refVec);
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setToComplement() { return reverseParam(); }

bool OdGeCircArc2d::isInside(const OdGePoint2d& point, const OdGeTol& tol) const {
  return point.distanceTo(m_center) <= m_radius + tol.equalPoint();
}

bool OdGeCircArc2d::intersectWith(const OdGeLinearEnt2d& line, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                                  const OdGeTol& tol) const {
  OdGePoint3d q1, q2;
  const bool r = odge::lift(*this).intersectWith(odge::LiftedLinear(line).get(), numInt, q1, q2, tol);
  if (numInt > 0) p1 = odge::drop(q1);
  if (numInt > 1) p2 = odge::drop(q2);
  return r;
}

bool OdGeCircArc2d::intersectWith(const OdGeCircArc2d& arc, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                                  const OdGeTol& tol) const {
  OdGePoint3d q1, q2;
  const bool r = odge::lift(*this).intersectWith(odge::lift(arc), numInt, q1, q2, tol);
  if (numInt > 0) p1 = odge::drop(q1);
  if (numInt > 1) p2 = odge::drop(q2);
  return r;
}

double OdGeCircArc2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const {
  return odge::lift(*this).paramOf(odge::lift(point), tol);
}

OdGePoint2d OdGeCircArc2d::closestPointTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

OdGePoint2d OdGeCircArc2d::evalPoint(double param) const {
  const OdGeVector2d y = m_clockWise ? -m_refVec.perpVector() : m_refVec.perpVector();
  return m_center + (m_refVec * std::cos(param) + y * std::sin(param)) * m_radius;
}

OdGePoint2d OdGeCircArc2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  derivatives.clear();
  const OdGeVector2d y = m_clockWise ? -m_refVec.perpVector() : m_refVec.perpVector();
  for (int k = 1; k <= numDeriv; ++k) {
    const double a = param + k * odge::kPi / 2.0;
    derivatives.append((m_refVec * std::cos(a) + y * std::sin(a)) * m_radius);
  }
  return evalPoint(param);
}

void OdGeCircArc2d::getInterval(OdGeInterval& interval) const { interval.set(m_startAng, m_endAng); }

bool OdGeCircArc2d::setInterval(const OdGeInterval& interval) {
  if (!interval.isBounded()) return false;
  setAngles(interval.lowerBound(), interval.upperBound());
  return true;
}

OdGeCircArc2d& OdGeCircArc2d::reverseParam() {
  m_clockWise = !m_clockWise;
  const double s = m_startAng;
  m_startAng = -m_endAng;
  m_endAng = -s;
  return *this;
}

double OdGeCircArc2d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_radius;
}

double OdGeCircArc2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  if (m_radius == 0.0) return datumParam;
  return posParamDir ? datumParam + len / m_radius : datumParam - len / m_radius;
}

bool OdGeCircArc2d::isClosed(const OdGeTol& tol) const {
  return m_endAng - m_startAng >= odge::k2Pi || startPoint().isEqualTo(endPoint(), tol);
}

OdGeBoundBlock2d OdGeCircArc2d::boundBlock() const {
  const OdGeBoundBlock3d b = odge::lift(*this).boundBlock();
  return OdGeBoundBlock2d(odge::drop(b.minPoint()), odge::drop(b.maxPoint()));
}

bool OdGeCircArc2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeCircArc2d&>(other);
  return odge::lift(*this).isEqualTo(odge::lift(o), tol);
}

OdGeCircArc2d& OdGeCircArc2d::transformBy(const OdGeMatrix2d& m) {
  if (!m.isUniScaledOrtho(OdGeTol(1e-9, 1e-9))) fail(eNotApplicable);
  const OdGeVector2d y = m_clockWise ? -m_refVec.perpVector() : m_refVec.perpVector();
  const OdGeVector2d ref = (m * m_refVec).normal(OdGeTol(0.0));
  const OdGeVector2d ny = (m * y).normal(OdGeTol(0.0));
  m_center = m * m_center;
  m_radius *= OdGeVector2d(m.entry[0][0], m.entry[1][0]).length();
  m_refVec = ref;
  // Clockwise when the turned second axis lies clockwise of the reference vector.
  m_clockWise = ref.crossProduct(ny) < 0.0;
  return *this;
}
