// Circles and circular arcs in space.
#include <cmath>
#include <vector>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "GeArcTools.h"

using odge::fail;
using odge::IntPoint;

namespace {

// The test is written as not greater than zero so that a NaN length is refused along with a zero
// one. The finite check then stops an infinite length, which would turn the division into zeros or
// NaN.
OdGeVector3d unitNormalOrFail(const OdGeVector3d& normal) {
  const double len = normal.length();
  if (!(len > 0.0) || !std::isfinite(len)) fail(eInvalidInput);
  return normal / len;
}

// The reference vector made perpendicular to the unit normal and unit.
OdGeVector3d unitRefOrFail(const OdGeVector3d& n, const OdGeVector3d& refVec) {
  const double len = refVec.length();
  if (!(len > 0.0)) fail(eInvalidInput);
  // Subtracting the part along n leaves the part in the circle's plane. For n = (0,0,1) and refVec
  // = (3,0,4) this gives (3,0,0), which becomes (1,0,0) once made unit.
  const OdGeVector3d r = refVec - n * refVec.dotProduct(n);
  // The ratio of the two lengths is the sine of the angle between refVec and the normal. Comparing
  // against len makes the test independent of how long refVec is, and refuses a direction too
  // close to the normal to fix where angle 0 lies.
  if (r.length() <= OdGeContext::gTol.equalVector() * len) fail(eInvalidInput);
  return r.normal(OdGeTol(0.0));
}

}  // namespace

OdGeCircArc3d::OdGeCircArc3d() = default;

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius) {
  set(center, normal, radius);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                             double radius, double startAng, double endAng) {
  set(center, normal, refVec, radius, startAng, endAng);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end) {
  set(start, point, end);
}

// A full circle has no natural start, so a perpendicular of the normal is picked as angle 0.
// Callers that care where the parameter starts need the overload with a reference vector.
OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal, double radius) {
  const OdGeVector3d n = unitNormalOrFail(normal);
  return set(center, n, n.perpVector(), radius, 0.0, odge::k2Pi);
}

// All checks and derived values come before the first assignment, so refused input leaves the arc
// as it was. The stored axes are unit and perpendicular, which evalPoint, angleOf and boundBlock
// rely on without checking again. A radius of zero is accepted and shrinks the arc to its centre.
OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                                  double radius, double startAng, double endAng) {
  const OdGeVector3d n = unitNormalOrFail(normal);
  const OdGeVector3d r = unitRefOrFail(n, refVec);
  if (radius < 0.0 || !std::isfinite(radius)) fail(eInvalidInput);
  const double end = odge::fixEndAngle(startAng, endAng);
  m_center = center;
  m_normal = n;
  m_refVec = r;
  m_radius = radius;
  m_startAng = startAng;
  m_endAng = end;
  return *this;
}

// The arc starts at start, passes through point and stops at end. For (1,0,0), (0,1,0), (-1,0,0)
// the cross product n is (0,0,2), the centre comes out at the origin, the radius is 1 and the
// angles run from 0 to pi. Coincident or collinear points are refused before any member changes.
OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end) {
  const OdGeTol& tol = OdGeContext::gTol;
  if (!odge::isFinite(start) || !odge::isFinite(point) || !odge::isFinite(end)) fail(eInvalidInput);
  if (start.isEqualTo(point, tol) || point.isEqualTo(end, tol) || start.isEqualTo(end, tol)) fail(eDegenerateGeometry);
  const OdGeVector3d u = point - start, w = end - start;
  // Taking the normal from this product makes the three points run counter-clockwise about it.
  // That is why the sweep from start to end, measured about the same normal, passes through the
  // middle point.
  const OdGeVector3d n = u.crossProduct(w);
  const double nn = n.lengthSqrd();
  // The length of n is |u| |w| times the sine of the angle between them, so this is a relative
  // test for collinear points. It also keeps the division by nn below away from zero.
  if (std::sqrt(nn) <= tol.equalVector() * u.length() * w.length()) fail(eDegenerateGeometry);
  // Circumcentre of the triangle.
  const OdGePoint3d c = start + (w.crossProduct(n) * u.lengthSqrd() + n.crossProduct(u) * w.lengthSqrd()) / (2.0 * nn);
  const OdGeVector3d nUnit = n / std::sqrt(nn);
  const OdGeVector3d toStart = start - c;
  const double radius = toStart.length();
  // The reference vector points at start, so the start angle is 0 and the end angle is the turn
  // from there to end.
  const OdGeVector3d ref = toStart / radius;
  m_center = c;
  m_normal = nUnit;
  m_refVec = ref;
  m_radius = radius;
  m_startAng = 0.0;
  m_endAng = odge::fixEndAngle(0.0, ref.angleTo(end - c, nUnit));
  return *this;
}

// Builds a circle tangent to three linear curves, taking the first of four candidate circles whose
// touching points all lie within the curves. On failure success is false, and the arc and the
// three parameters keep their values. On success the arc runs from the touch on curve1 through the
// touch on curve2 to the touch on curve3.
OdGeCircArc3d& OdGeCircArc3d::set(const OdGeCurve3d& curve1, const OdGeCurve3d& curve2, const OdGeCurve3d& curve3,
                                  double& param1, double& param2, double& param3, bool& success) {
  success = false;
  const OdGeCurve3d* curves[3] = {&curve1, &curve2, &curve3};
  OdGeLine3d lines[3];
  for (int k = 0; k < 3; ++k) {
    // The type test has to come before the cast below, which is unchecked.
    if (!curves[k]->isKindOf(OdGe::kLinearEnt3d)) return *this;
    const auto* linear = static_cast<const OdGeLinearEnt3d*>(curves[k]);
    // A curve whose points at parameters 0 and 1 coincide gives no direction to extend into a
    // line.
    if (linear->evalPoint(1.0).isEqualTo(linear->evalPoint(0.0))) return *this;
    linear->getLine(lines[k]);
  }
  // Corners: A opposite line 0 (lines 1 and 2 meet there), B opposite line 1, C opposite line 2.
  OdGePoint3d a, b, c;
  if (!lines[1].intersectWith(lines[2], a) || !lines[0].intersectWith(lines[2], b) || !lines[0].intersectWith(lines[1], c))
    return *this;
  // Each length is the side opposite the corner of the same letter, and so lies on the line with
  // the matching index. They are the weights of the centre formula below.
  const double la = b.distanceTo(c), lb = c.distanceTo(a), lc = a.distanceTo(b);
  const OdGeVector3d n = (b - a).crossProduct(c - a);
  // Corners that coincide or fall in one line enclose no triangle, so there is no circle to look
  // for.
  if (n.isZeroLength()) return *this;
  // In-circle (signs +, +, +) and the ex-circles opposite A, B, C.
  const double signs[4][3] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, -1}};
  for (const auto& sg : signs) {
    // The centre is the average of the corners weighted by the signed side lengths. With A =
    // (0,0), B = (3,0), C = (0,4) the sides are 5, 4, 3. The signs +,+,+ give w = 12 and centre
    // (1,1), while -,+,+ give w = 2 and centre (6,6), the circle beyond side BC.
    const double w = sg[0] * la + sg[1] * lb + sg[2] * lc;
    if (std::fabs(w) < 1e-300) continue;
    const OdGePoint3d centre((sg[0] * la * a.x + sg[1] * lb * b.x + sg[2] * lc * c.x) / w,
                             (sg[0] * la * a.y + sg[1] * lb * b.y + sg[2] * lc * c.y) / w,
                             (sg[0] * la * a.z + sg[1] * lb * b.z + sg[2] * lc * c.z) / w);
    OdGePoint3d touch[3];
    double params[3];
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k) {
      const auto* linear = static_cast<const OdGeLinearEnt3d*>(curves[k]);
      // The foot of the perpendicular from the centre is where a circle about that centre touches
      // the line.
      touch[k] = lines[k].closestPointTo(centre);
      params[k] = lines[k].paramOf(touch[k]);  // the unbounded line: not clamped to the curve
      OdGeInterval range;
      linear->getInterval(range);
      // The slack grows with the parameter, so rounding at a large parameter does not reject a
      // touch right at the end of a curve. Comparing with the curve's own interval relies on
      // getLine keeping the curve's parametrization.
      const double slack = 1e-9 * (1.0 + std::fabs(params[k]));
      if ((range.isBoundedBelow() && params[k] < range.lowerBound() - slack) ||
          (range.isBoundedAbove() && params[k] > range.upperBound() + slack))
        inside = false;
    }
    // The loop stops at the first failed curve, leaving later entries of touch unset, so inside
    // must be tested before the points are compared. Coinciding touches would make the three-point
    // set fail.
    if (!inside || touch[0].isEqualTo(touch[1]) || touch[1].isEqualTo(touch[2]) || touch[0].isEqualTo(touch[2]))
      continue;
    set(touch[0], touch[1], touch[2]);
    // The outputs are written after set has accepted the points.
    param1 = params[0];
    param2 = params[1];
    param3 = params[2];
    success = true;
    return *this;
  }
  return *this;
}

OdGePoint3d OdGeCircArc3d::startPoint() const { return evalPoint(m_startAng); }
OdGePoint3d OdGeCircArc3d::endPoint() const { return evalPoint(m_endAng); }

OdGeCircArc3d& OdGeCircArc3d::setCenter(const OdGePoint3d& center) {
  m_center = center;
  return *this;
}

// Both vectors are checked before either member is assigned, so the arc cannot end up with a new
// normal and an old reference vector. The angles are kept and are from now on measured from the
// new axes.
OdGeCircArc3d& OdGeCircArc3d::setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec) {
  const OdGeVector3d n = unitNormalOrFail(normal);
  m_refVec = unitRefOrFail(n, refVec);
  m_normal = n;
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setRadius(double radius) {
  if (radius < 0.0 || !std::isfinite(radius)) fail(eInvalidInput);
  m_radius = radius;
  return *this;
}

// The end angle is worked out first, so m_startAng is still unchanged if the pair is refused.
OdGeCircArc3d& OdGeCircArc3d::setAngles(double startAng, double endAng) {
  m_endAng = odge::fixEndAngle(startAng, endAng);
  m_startAng = startAng;
  return *this;
}

// Tests against the full disc: the start and end angles play no part. The offset is split into a
// height h along the normal and a rest in the plane, and the tolerance applies to each separately.
bool OdGeCircArc3d::isInside(const OdGePoint3d& point, const OdGeTol& tol) const {
  const OdGeVector3d d = point - m_center;
  const double h = d.dotProduct(m_normal);
  if (std::fabs(h) > tol.equalPoint()) return false;
  return (d - m_normal * h).length() <= m_radius + tol.equalPoint();
}

namespace {

// The angle of a point of the circle's plane about the centre, from the reference vector.
double angleOf(const OdGeCircArc3d& arc, const OdGePoint3d& p) {
  // Both dot products are with axes in the plane, so a height of p above the plane drops out. The
  // result lies between -pi and pi and has to be moved into the arc's own range by the caller. The
  // centre itself gives 0.
  const OdGeVector3d d = p - arc.center();
  const OdGeVector3d y = arc.normal().crossProduct(arc.refVec());
  return std::atan2(d.dotProduct(y), d.dotProduct(arc.refVec()));
}

// Keeps candidate i when it lies on the arc and on the other operand, keyed by the arc parameter.
void keepOnArc(const OdGeCircArc3d& arc, const OdGePoint3d& p, const OdGeTol& tol, odge::IntPointList& out) {
  // The distance tolerance is turned into an angle by dividing by the radius: 0.01 on a radius of
  // 10 is 0.001 radians. With a zero radius every direction is the same point, so a whole turn of
  // slack is allowed.
  const double slack = arc.radius() > 0.0 ? tol.equalPoint() / arc.radius() : odge::k2Pi;
  double t;
  if (!odge::angleOnArc(angleOf(arc, p), arc.startAng(), arc.endAng(), slack, t)) return;
  out.push_back({p, t});
}

// One unit of t covers the distance len along the line, so tol / len is the same tolerance in
// parameter terms. The caller must pass a non-zero len. An unbounded side is not tested.
bool inLinearBounds(const OdGeLinearEnt3d& line, double t, double len, double tol) {
  OdGeInterval iv;
  line.getInterval(iv);
  const double slack = tol / len;
  if (iv.isBoundedBelow() && t < iv.lowerBound() - slack) return false;
  if (iv.isBoundedAbove() && t > iv.upperBound() + slack) return false;
  return true;
}

// Sorting by key orders the points along the arc, and merging removes those found twice. At most
// two are handed out, and p1 or p2 keeps its old value when there is no point for it.
bool report(odge::IntPointList& pts, const OdGeTol& tol, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2) {
  odge::sortAndMerge(pts, tol.equalPoint());
  numInt = (int)std::min<size_t>(pts.size(), 2);
  if (numInt > 0) p1 = pts[0].point;
  if (numInt > 1) p2 = pts[1].point;
  return numInt > 0;
}

}  // namespace

bool OdGeCircArc3d::intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                                  const OdGeTol& tol) const {
  numInt = 0;
  // The points at parameters 0 and 1 turn any linear entity into the form p + v t, with t being
  // the entity's own parameter. The bounds can then be checked directly on t.
  const OdGePoint3d p = line.evalPoint(0.0);
  const OdGeVector3d v = line.evalPoint(1.0) - p;
  const double len = v.length();
  if (len == 0.0) return false;
  odge::IntPointList pts;
  const double vn = v.dotProduct(m_normal);
  // Dividing by len leaves the sine of the angle between the line and the plane. When it is near
  // zero, the division by vn in the other branch would be unreliable.
  if (std::fabs(vn) / len <= tol.equalVector()) {
    // Parallel to the circle's plane: only a line lying in it meets the circle.
    if (std::fabs((p - m_center).dotProduct(m_normal)) > tol.equalPoint()) return false;
    double t[2];
    const int n = odge::circleLineParams(m_center, m_normal, m_radius, p, v, tol.equalPoint(), t);
    for (int i = 0; i < n; ++i)
      if (inLinearBounds(line, t[i], len, tol.equalPoint())) keepOnArc(*this, p + v * t[i], tol, pts);
  } else {
    // This t is where the line pierces the plane. With p 6 above the plane and v dropping 2 per
    // unit, it is -6 / -2 = 3.
    const double t = (m_center - p).dotProduct(m_normal) / vn;
    const OdGePoint3d x = p + v * t;
    // A line crossing the plane meets the circle at one point at most, and then only if the
    // piercing point lies a radius away from the centre.
    if (std::fabs(x.distanceTo(m_center) - m_radius) <= tol.equalPoint() && inLinearBounds(line, t, len, tol.equalPoint()))
      keepOnArc(*this, x, tol, pts);
  }
  return report(pts, tol, numInt, p1, p2);
}

bool OdGeCircArc3d::intersectWith(const OdGeCircArc3d& arc, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                                  const OdGeTol& tol) const {
  numInt = 0;
  const double eps = tol.equalPoint();
  odge::IntPointList cand;
  // The cross product is also near zero for opposite normals, so circles turning in opposite
  // directions are handled here too.
  if (m_normal.crossProduct(arc.m_normal).length() <= tol.equalVector()) {
    if (std::fabs((arc.m_center - m_center).dotProduct(m_normal)) > eps) return false;
    OdGeVector3d d = arc.m_center - m_center;
    // Any leftover height within the tolerance is removed, so the distance and direction are
    // measured strictly in this circle's plane.
    d -= m_normal * d.dotProduct(m_normal);
    const double dist = d.length();
    const double r1 = m_radius, r2 = arc.m_radius;
    // Concentric circles meet nowhere or everywhere: no points either way.
    if (dist <= eps) return false;
    // Too far apart to touch, or one circle lying wholly inside the other.
    if (dist > r1 + r2 + eps || dist < std::fabs(r1 - r2) - eps) return false;
    const OdGeVector3d u = d / dist;
    // The distance from this centre, along u, to the chord shared by both circles. For r1 = r2 = 5
    // and dist = 6 it is 36 / 12 = 3, and the half chord h below is then 4. It turns negative when
    // the chord lies behind this centre.
    double a = (dist * dist + r1 * r1 - r2 * r2) / (2.0 * dist);
    // Touching circles give one point instead of two nearly equal ones. For r1 = 3, r2 = 1 and
    // dist = 2 the circles touch from inside and a is 12 / 4 = 3. The clamp keeps the point on
    // this circle when the contact is only within tolerance.
    if (std::fabs(dist - (r1 + r2)) <= eps || std::fabs(dist - std::fabs(r1 - r2)) <= eps) {
      a = std::clamp(a, -r1, r1);
      // The key of 0 is a filler: the final list gets its keys from keepOnArc.
      cand.push_back({m_center + u * a, 0.0});
    } else {
      const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
      const OdGeVector3d side = m_normal.crossProduct(u);
      cand.push_back({m_center + u * a + side * h, 0.0});
      cand.push_back({m_center + u * a - side * h, 0.0});
    }
  } else {
    // The circles' planes meet in a line; points of this circle on it that lie on the other circle.
    OdGePlane plane1(m_center, m_normal), plane2(arc.m_center, arc.m_normal);
    OdGeLine3d common;
    if (!plane1.intersectWith(plane2, common, tol)) return false;
    const OdGePoint3d p = common.evalPoint(0.0);
    const OdGeVector3d v = common.evalPoint(1.0) - p;
    double t[2];
    const int n = odge::circleLineParams(m_center, m_normal, m_radius, p, v, eps, t);
    for (int i = 0; i < n; ++i) {
      const OdGePoint3d x = p + v * t[i];
      if (std::fabs(x.distanceTo(arc.m_center) - arc.m_radius) <= eps) cand.push_back({x, 0.0});
    }
  }
  // The candidates come from the full circles, so the arc limits are still to be applied. This
  // list is keyed by the parameter on this arc, which sets the order in which report returns the
  // points.
  odge::IntPointList onThis;
  for (const IntPoint& c : cand) {
    odge::IntPointList onOther;
    keepOnArc(arc, c.point, tol, onOther);
    if (onOther.count > 0) keepOnArc(*this, c.point, tol, onThis);
  }
  return report(onThis, tol, numInt, p1, p2);
}

// Cuts the plane with the circle's own plane and intersects the common line with the circle.
// Without such a line there is nothing to report and numInt stays 0.
bool OdGeCircArc3d::intersectWith(const OdGePlanarEnt& plane, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                                  const OdGeTol& tol) const {
  numInt = 0;
  OdGePlane own(m_center, m_normal);
  OdGePlane other(plane.pointOnPlane(), plane.normal());
  OdGeLine3d common;
  if (!own.intersectWith(other, common, tol)) return false;
  const OdGePoint3d p = common.evalPoint(0.0);
  const OdGeVector3d v = common.evalPoint(1.0) - p;
  double t[2];
  odge::IntPointList pts;
  const int n = odge::circleLineParams(m_center, m_normal, m_radius, p, v, tol.equalPoint(), t);
  for (int i = 0; i < n; ++i) keepOnArc(*this, p + v * t[i], tol, pts);
  return report(pts, tol, numInt, p1, p2);
}

// A point beside the arc is first dropped onto its plane. One on the axis is equally far from the
// whole arc, so the start is returned by convention. Otherwise the angle is moved into the turn
// that begins at m_startAng.
double OdGeCircArc3d::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  OdGeVector3d d = point - m_center;
  d -= m_normal * d.dotProduct(m_normal);
  if (d.lengthSqrd() == 0.0) return m_startAng;
  const double t = m_startAng + odge::normAngle(angleOf(*this, point) - m_startAng);
  if (t <= m_endAng) return t;
  // Off the arc: the nearer end, by angle.
  return (t - m_endAng <= m_startAng + odge::k2Pi - t) ? m_endAng : m_startAng;
}

OdGePoint3d OdGeCircArc3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

// The parameter is an angle in radians from the reference vector towards normal x refVec. It is
// not clamped to the arc, so values outside the interval give points on the rest of the circle.
OdGePoint3d OdGeCircArc3d::evalPoint(double param) const {
  const OdGeVector3d y = m_normal.crossProduct(m_refVec);
  return m_center + (m_refVec * std::cos(param) + y * std::sin(param)) * m_radius;
}

OdGePoint3d OdGeCircArc3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  const OdGeVector3d y = m_normal.crossProduct(m_refVec);
  // The k-th derivative is the radius vector turned on by k quarter turns.
  for (int k = 1; k <= numDeriv; ++k) {
    // Each differentiation turns cos into -sin and sin into cos, which is the same as adding a
    // quarter turn. Entry 0 of the array is the first derivative, and each entry has the length of
    // the radius.
    const double a = param + k * odge::kPi / 2.0;
    derivatives.append((m_refVec * std::cos(a) + y * std::sin(a)) * m_radius);
  }
  return evalPoint(param);
}

void OdGeCircArc3d::getInterval(OdGeInterval& interval) const { interval.set(m_startAng, m_endAng); }

// An unbounded interval is refused and leaves the angles alone.
bool OdGeCircArc3d::setInterval(const OdGeInterval& interval) {
  if (!interval.isBounded()) return false;
  setAngles(interval.lowerBound(), interval.upperBound());
  return true;
}

OdGeCircArc3d& OdGeCircArc3d::reverseParam() {
  // With the normal reversed, angle a reaches the point that angle -a reached before.
  m_normal = -m_normal;
  // Saved because the next line overwrites it while the new end still needs it. An arc from 0 to
  // 90 degrees becomes -90 to 0, and its new start is the old end point.
  const double s = m_startAng;
  m_startAng = -m_endAng;
  m_endAng = -s;
  return *this;
}

double OdGeCircArc3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_radius;
}

// On a zero radius no parameter step covers any length, so the datum is returned instead of
// dividing by zero. The result is not limited to the arc's interval.
double OdGeCircArc3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  if (m_radius == 0.0) return datumParam;
  return posParamDir ? datumParam + len / m_radius : datumParam - len / m_radius;
}

// The sweep is tested first, so a full turn counts as closed whatever the tolerance. Otherwise
// coinciding ends decide.
bool OdGeCircArc3d::isClosed(const OdGeTol& tol) const {
  return m_endAng - m_startAng >= odge::k2Pi || startPoint().isEqualTo(endPoint(), tol);
}

OdGeBoundBlock3d OdGeCircArc3d::boundBlock() const {
  const OdGeVector3d y = m_normal.crossProduct(m_refVec);
  OdGeBoundBlock3d box(startPoint(), endPoint());
  // Extremes along each world axis sit where the radius vector's component there peaks.
  for (int k = 0; k < 3; ++k) {
    // Along axis k the radius vector is refVec[k] cos a + y[k] sin a, which peaks at this angle
    // and is lowest half a turn later. With refVec along X and y along Y, axis 1 gives 90 and 270
    // degrees. An extreme outside the arc is skipped, since the end points already in the box
    // cover that side.
    const double a0 = std::atan2(y[k], m_refVec[k]);
    for (double a : {a0, a0 + odge::kPi}) {
      double t;
      if (odge::angleOnArc(a, m_startAng, m_endAng, 0.0, t)) box.extend(evalPoint(t));
    }
  }
  return box;
}

// Angles are not compared directly, as the same arc can be described from another reference vector
// with shifted angles. The end points and the sweep are compared instead. The sweep tells a full
// circle from a very short arc, whose ends also coincide. Opposite normals make arcs unequal.
bool OdGeCircArc3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeCircArc3d&>(other);
  return m_center.isEqualTo(o.m_center, tol) && std::fabs(m_radius - o.m_radius) <= tol.equalPoint() &&
         m_normal.isCodirectionalTo(o.m_normal, tol) && startPoint().isEqualTo(o.startPoint(), tol) &&
         endPoint().isEqualTo(o.endPoint(), tol) &&
         std::fabs((m_endAng - m_startAng) - (o.m_endAng - o.m_startAng)) * std::max(m_radius, 1.0) <= tol.equalPoint();
}

OdGeCircArc3d& OdGeCircArc3d::transformBy(const OdGeMatrix3d& m) {
  // Other matrices could turn the circle into an ellipse, which this class cannot hold.
  if (!m.isUniScaledOrtho(OdGeTol(1e-9, 1e-9))) fail(eNotApplicable);
  const double s = m.getCsXAxis().length();
  const OdGeVector3d ref = (m * m_refVec).normal(OdGeTol(0.0));
  // Both axes are computed from the old members before any of them is replaced. Mirroring X on an
  // arc with normal (0,0,1) and reference (1,0,0) gives ref (-1,0,0) and y (0,1,0), so the new
  // normal is (0,0,-1).
  const OdGeVector3d y = (m * m_normal.crossProduct(m_refVec)).normal(OdGeTol(0.0));
  // A mirroring reverses the turn; the normal follows so that the angles stay valid.
  m_center = m * m_center;
  m_refVec = ref;
  m_normal = ref.crossProduct(y);
  m_radius *= s;
  return *this;
}
