// The curved surfaces: cone, cylinder, sphere, torus and NURBS surface.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Ge/GeCone.h"
#include "Ge/GeCylinder.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeNurbSurface.h"
#include "Ge/GeSphere.h"
#include "Ge/GeTorus.h"
#include "GeInternal.h"

namespace {

const double kTwoPi = 6.283185307179586;

// A frame of the axis and the reference axis made perpendicular to it.
struct Frame {
  OdGeVector3d z, x, y;
  // The axis must not be of zero length, or normal() fails. The surfaces rebuild this frame from
  // their stored axis and reference whenever they evaluate, so angles are measured from x towards
  // y = z x x.
  Frame(const OdGeVector3d& axis, const OdGeVector3d& ref) {
    z = axis.normal();
    OdGeVector3d r = ref - z * ref.dotProduct(z);
    // A reference along the axis has nothing left after the projection, so an arbitrary
    // perpendicular takes its place. Otherwise only its perpendicular part counts: axis (0,0,1)
    // with reference (1,0,5) gives x = (1,0,0).
    x = r.isZeroLength() ? z.perpVector().normal() : r.normal();
    y = z.crossProduct(x);
  }
  // Neither the length of v nor its part along z affects the angle. The result lies between -pi
  // and pi, which is why callers pass it through intoRange.
  double angleOf(const OdGeVector3d& v) const { return std::atan2(v.dotProduct(y), v.dotProduct(x)); }
};

// The angle moved by whole turns into [start, start + 2 pi).
double intoRange(double a, double start) {
  while (a < start) a += kTwoPi;
  while (a >= start + kTwoPi) a -= kTwoPi;
  // With start 0, an angle of -pi/2 comes out as 3 pi/2. The upper bound is excluded, so a full
  // turn past start returns as start itself.
  return a;
}

// Rigid and uniformly scaling matrices keep these surfaces; others do not.
double uniformScale(const OdGeMatrix3d& m) {
  // The images of the unit axes show what the matrix does to lengths and angles: they must be
  // equally long and mutually perpendicular. The limits are relative to s, so the test is equally
  // strict for large and small scales.
  OdGeVector3d x = m * OdGeVector3d(1, 0, 0), y = m * OdGeVector3d(0, 1, 0), z = m * OdGeVector3d(0, 0, 1);
  double s = x.length();
  if (std::fabs(y.length() - s) > 1e-9 * s || std::fabs(z.length() - s) > 1e-9 * s ||
      std::fabs(x.dotProduct(y)) > 1e-9 * s * s || std::fabs(y.dotProduct(z)) > 1e-9 * s * s ||
      std::fabs(x.dotProduct(z)) > 1e-9 * s * s)
    odge::fail(eNotApplicable);
  return s;
}

}  // namespace

// Cone ---------------------------------------------------------------------------------------------------

OdGeCone::OdGeCone() = default;
// The radius belongs to the circle at height 0, around the origin. The axis and reference go
// through Frame so that the stored pair is unit and perpendicular.
OdGeCone::OdGeCone(double c, double s, const OdGePoint3d& o, double r, const OdGeVector3d& axis, const OdGeVector3d& ref,
                   const OdGeInterval& h, double a0, double a1)
    : m_cos(c), m_sin(s), m_origin(o), m_radius(r), m_height(h), m_start(a0), m_end(a1) {
  Frame f(axis, ref);
  m_axis = f.z;
  m_ref = f.x;
}
double OdGeCone::halfAngle() const { return std::atan2(m_sin, m_cos); }
void OdGeCone::getHalfAngle(double& c, double& s) const {
  c = m_cos;
  s = m_sin;
}
void OdGeCone::getAngles(double& a0, double& a1) const {
  a0 = m_start;
  a1 = m_end;
}
OdGePoint3d OdGeCone::apex() const {
  // With a zero sine the sides are parallel to the axis and there is no apex; the origin is
  // returned so the division below is not reached.
  if (m_sin == 0.0) return m_origin;
  // The radius shrinks to zero at a height of -radius / tan(half angle). A radius of 2 with a half
  // angle of 45 degrees puts the apex 2 below the origin.
  return m_origin - m_axis * (m_radius * m_cos / m_sin);
}
// The first parameter is the height along the axis, the second the angle around it. The radius
// grows by the tangent of the half angle: radius 2 at 45 degrees is 5 at height 3.
OdGePoint3d OdGeCone::evalPoint(const OdGePoint2d& p) const {
  Frame f(m_axis, m_ref);
  double r = m_radius + p.x * (m_cos != 0.0 ? m_sin / m_cos : 0.0);
  return m_origin + f.z * p.x + (f.x * std::cos(p.y) + f.y * std::sin(p.y)) * r;
}
OdGePoint2d OdGeCone::paramOf(const OdGePoint3d& q, const OdGeTol&) const {
  Frame f(m_axis, m_ref);
  // The point is first brought onto the cone, because the closest point on a slanted side
  // generally has another height than the point itself. The parameters are not clamped to the
  // height range or the end angle.
  OdGePoint3d c = closestPointTo(q);
  OdGeVector3d d = c - m_origin;
  return OdGePoint2d(d.dotProduct(f.z), intoRange(f.angleOf(d - f.z * d.dotProduct(f.z)), m_start));
}
OdGePoint3d OdGeCone::closestPointTo(const OdGePoint3d& q, const OdGeTol&) const {
  Frame f(m_axis, m_ref);
  OdGeVector3d d = q - m_origin;
  double h = d.dotProduct(f.z);
  OdGeVector3d radial = d - f.z * h;
  // A point on the axis is equally far from all sides, so the reference direction picks one.
  OdGeVector3d u = radial.isZeroLength() ? f.x : radial.normal();
  // The generator through the base circle in the point's half plane.
  OdGePoint3d b = m_origin + u * m_radius;
  // The generator rises by the cosine along the axis while it moves out by the sine; normal()
  // keeps the projection right should the pair not be exactly unit. With radius 2, 45 degrees and
  // the point (4,0,0), the base point is (2,0,0) and the foot is (3,0,1).
  OdGeVector3d g = (f.z * m_cos + u * m_sin).normal();
  return b + g * (q - b).dotProduct(g);
}
bool OdGeCone::isEqualTo(const OdGeEntity3d& o, const OdGeTol& tol) const {
  if (o.type() != type()) return false;
  const OdGeCone& c = static_cast<const OdGeCone&>(o);
  // The comparison concerns the unbounded shape: the reference direction, height range and angle
  // range are left out.
  return m_origin.isEqualTo(c.m_origin, tol) && std::fabs(m_radius - c.m_radius) <= tol.equalPoint() &&
         m_axis.isEqualTo(c.m_axis, tol) && std::fabs(halfAngle() - c.halfAngle()) <= tol.equalVector();
}
OdGeCone& OdGeCone::transformBy(const OdGeMatrix3d& m) {
  // The scale is taken before the members change, so a refused matrix leaves the cone as it was.
  // The sine and cosine need no update, since a uniform scale keeps angles.
  double s = uniformScale(m);
  m_origin = m * m_origin;
  m_axis = (m * m_axis).normal();
  // The images are normalised again because they carry the scale, which would otherwise enter
  // evalPoint a second time along with the radius.
  m_ref = (m * m_ref).normal();
  m_radius *= s;
  m_height.set(m_height.lowerBound() * s, m_height.upperBound() * s);
  return *this;
}

// Cylinder -------------------------------------------------------------------------------------------------

OdGeCylinder::OdGeCylinder() = default;
OdGeCylinder::OdGeCylinder(double r, const OdGePoint3d& o, const OdGeVector3d& axis, const OdGeVector3d& ref,
                           const OdGeInterval& h, double a0, double a1)
    : m_radius(r), m_origin(o), m_height(h), m_start(a0), m_end(a1) {
  Frame f(axis, ref);
  m_axis = f.z;
  m_ref = f.x;
}
void OdGeCylinder::getAngles(double& a0, double& a1) const {
  a0 = m_start;
  a1 = m_end;
}
OdGePoint3d OdGeCylinder::evalPoint(const OdGePoint2d& p) const {
  Frame f(m_axis, m_ref);
  return m_origin + f.z * p.x + (f.x * std::cos(p.y) + f.y * std::sin(p.y)) * m_radius;
}
// Unlike on the cone, no projection is needed first: a point and its closest point on a cylinder
// share height and angle.
OdGePoint2d OdGeCylinder::paramOf(const OdGePoint3d& q, const OdGeTol&) const {
  Frame f(m_axis, m_ref);
  OdGeVector3d d = q - m_origin;
  double h = d.dotProduct(f.z);
  return OdGePoint2d(h, intoRange(f.angleOf(d - f.z * h), m_start));
}
OdGePoint3d OdGeCylinder::closestPointTo(const OdGePoint3d& q, const OdGeTol&) const {
  Frame f(m_axis, m_ref);
  OdGeVector3d d = q - m_origin;
  double h = d.dotProduct(f.z);
  OdGeVector3d radial = d - f.z * h;
  // On the axis there is no radial direction to follow, so the reference direction is used and
  // normal() is not called on a zero vector.
  OdGeVector3d u = radial.isZeroLength() ? f.x : radial.normal();
  return m_origin + f.z * h + u * m_radius;
}
bool OdGeCylinder::isEqualTo(const OdGeEntity3d& o, const OdGeTol& tol) const {
  if (o.type() != type()) return false;
  const OdGeCylinder& c = static_cast<const OdGeCylinder&>(o);
  return m_origin.isEqualTo(c.m_origin, tol) && std::fabs(m_radius - c.m_radius) <= tol.equalPoint() &&
         m_axis.isEqualTo(c.m_axis, tol);
}
OdGeCylinder& OdGeCylinder::transformBy(const OdGeMatrix3d& m) {
  double s = uniformScale(m);
  m_origin = m * m_origin;
  m_axis = (m * m_axis).normal();
  m_ref = (m * m_ref).normal();
  m_radius *= s;
  // Heights are lengths along the unit axis, so they scale with the radius; the angles stay.
  m_height.set(m_height.lowerBound() * s, m_height.upperBound() * s);
  return *this;
}

// Sphere ---------------------------------------------------------------------------------------------------

OdGeSphere::OdGeSphere() = default;
OdGeSphere::OdGeSphere(double r, const OdGePoint3d& c, const OdGeVector3d& north, const OdGeVector3d& ref, double u0,
                       double u1, double v0, double v1)
    : m_radius(r), m_center(c), m_u0(u0), m_u1(u1), m_v0(v0), m_v1(v1) {
  Frame f(north, ref);
  m_north = f.z;
  m_ref = f.x;
}
void OdGeSphere::getAnglesInU(double& a, double& b) const {
  a = m_u0;
  b = m_u1;
}
void OdGeSphere::getAnglesInV(double& a, double& b) const {
  a = m_v0;
  b = m_v1;
}
// The first parameter is the latitude from the equator, the second the longitude from the
// reference direction. The cosine of the latitude shrinks the circle of longitude to nothing at
// the poles.
OdGePoint3d OdGeSphere::evalPoint(const OdGePoint2d& p) const {
  Frame f(m_north, m_ref);
  return m_center + ((f.x * std::cos(p.y) + f.y * std::sin(p.y)) * std::cos(p.x) + f.z * std::sin(p.x)) * m_radius;
}
OdGePoint2d OdGeSphere::paramOf(const OdGePoint3d& q, const OdGeTol&) const {
  Frame f(m_north, m_ref);
  OdGeVector3d d = q - m_center;
  double h = d.dotProduct(f.z);
  OdGeVector3d radial = d - f.z * h;
  // The latitude comes from height against distance from the axis, so it lies between -pi/2 and
  // pi/2 and holds for points off the sphere as well. Only the longitude is moved into the range
  // starting at m_v0.
  return OdGePoint2d(std::atan2(h, radial.length()), intoRange(f.angleOf(radial), m_v0));
}
OdGePoint3d OdGeSphere::closestPointTo(const OdGePoint3d& q, const OdGeTol&) const {
  OdGeVector3d d = q - m_center;
  // From the centre the whole sphere is equally near; the point at latitude 0 and longitude 0 is
  // chosen.
  if (d.isZeroLength()) return m_center + m_ref * m_radius;
  return m_center + d.normal() * m_radius;
}
bool OdGeSphere::isEqualTo(const OdGeEntity3d& o, const OdGeTol& tol) const {
  if (o.type() != type()) return false;
  const OdGeSphere& s = static_cast<const OdGeSphere&>(o);
  // The north and reference directions only affect the parameters, not the set of points, so they
  // are not compared.
  return m_center.isEqualTo(s.m_center, tol) && std::fabs(m_radius - s.m_radius) <= tol.equalPoint();
}
OdGeSphere& OdGeSphere::transformBy(const OdGeMatrix3d& m) {
  double s = uniformScale(m);
  m_center = m * m_center;
  m_north = (m * m_north).normal();
  m_ref = (m * m_ref).normal();
  m_radius *= s;
  return *this;
}

// Torus ------------------------------------------------------------------------------------------------

OdGeTorus::OdGeTorus() = default;
OdGeTorus::OdGeTorus(double major, double minor, const OdGePoint3d& o, const OdGeVector3d& axis,
                     const OdGeVector3d& ref, double u0, double u1, double v0, double v1)
    : m_major(major), m_minor(minor), m_origin(o), m_u0(u0), m_u1(u1), m_v0(v0), m_v1(v1) {
  Frame f(axis, ref);
  m_axis = f.z;
  m_ref = f.x;
}
void OdGeTorus::getAnglesInU(double& a, double& b) const {
  a = m_u0;
  b = m_u1;
}
void OdGeTorus::getAnglesInV(double& a, double& b) const {
  a = m_v0;
  b = m_v1;
}
// The first parameter runs around the tube from its outermost side, the second around the axis.
// With radii 5 and 1, a first parameter of 0 lies 6 from the axis and pi lies 4 from it.
OdGePoint3d OdGeTorus::evalPoint(const OdGePoint2d& p) const {
  Frame f(m_axis, m_ref);
  OdGeVector3d radial = f.x * std::cos(p.y) + f.y * std::sin(p.y);
  return m_origin + radial * (m_major + m_minor * std::cos(p.x)) + f.z * (m_minor * std::sin(p.x));
}
OdGePoint2d OdGeTorus::paramOf(const OdGePoint3d& q, const OdGeTol&) const {
  Frame f(m_axis, m_ref);
  OdGeVector3d d = q - m_origin;
  double h = d.dotProduct(f.z);
  OdGeVector3d radial = d - f.z * h;
  double v = f.angleOf(radial);
  // In the half plane through the axis and the point, this is the angle about the tube's centre,
  // which lies m_major out from the axis.
  double u = std::atan2(h, radial.length() - m_major);
  return OdGePoint2d(u, intoRange(v, m_v0));
}
OdGePoint3d OdGeTorus::closestPointTo(const OdGePoint3d& q, const OdGeTol&) const {
  Frame f(m_axis, m_ref);
  OdGeVector3d d = q - m_origin;
  OdGeVector3d radial = d - f.z * d.dotProduct(f.z);
  OdGeVector3d u = radial.isZeroLength() ? f.x : radial.normal();
  // The nearest point of the centre circle comes first; the answer then lies one minor radius from
  // it towards the given point.
  OdGePoint3d ring = m_origin + u * m_major;
  OdGeVector3d e = q - ring;
  // A point on the centre circle is equally far from the tube all round, so the step goes
  // outwards, away from the axis.
  if (e.isZeroLength()) return ring + u * m_minor;
  return ring + e.normal() * m_minor;
}
bool OdGeTorus::isEqualTo(const OdGeEntity3d& o, const OdGeTol& tol) const {
  if (o.type() != type()) return false;
  const OdGeTorus& t = static_cast<const OdGeTorus&>(o);
  return m_origin.isEqualTo(t.m_origin, tol) && std::fabs(m_major - t.m_major) <= tol.equalPoint() &&
         std::fabs(m_minor - t.m_minor) <= tol.equalPoint() && m_axis.isEqualTo(t.m_axis, tol);
}
OdGeTorus& OdGeTorus::transformBy(const OdGeMatrix3d& m) {
  double s = uniformScale(m);
  m_origin = m * m_origin;
  m_axis = (m * m_axis).normal();
  m_ref = (m * m_ref).normal();
  m_major *= s;
  m_minor *= s;
  return *this;
}

// NURBS surface ------------------------------------------------------------------------------------------

namespace {
// The B-spline basis functions of a degree at t (the knot span found in the vector).
void basis(const OdGeKnotVector& k, int degree, int count, double t, std::vector<double>& n, int& span) {
  // On return n[0..degree] are the factors of control points span - degree to span. With degree 1,
  // knots 0, 0, 1, 2, 2 and three points, t = 1.25 gives span 2 and factors 0.75 and 0.25 for
  // points 1 and 2.
  int m = k.length();
  double lo = k[degree], hi = k[m - degree - 1];
  // Outside lo to hi there are too few overlapping functions, so parameters beyond the ends
  // evaluate at the ends.
  t = std::min(std::max(t, lo), hi);
  // The search steps over repeated knots and stops at count - 1, so the upper end belongs to the
  // last span and the control point index stays in range.
  span = degree;
  while (span < count - 1 && t >= k[span + 1]) ++span;
  n.assign(degree + 1, 0.0);
  n[0] = 1.0;
  std::vector<double> left(degree + 1), right(degree + 1);
  // Each pass raises the degree by one in place: saved carries the share that n[r] passes on to
  // its right neighbour, which is overwritten in the next step.
  for (int j = 1; j <= degree; ++j) {
    left[j] = t - k[span + 1 - j];
    right[j] = k[span + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      double den = right[r + 1] + left[j - r];
      // Coinciding knots give a zero denominator, and by the usual convention such a term counts
      // as zero.
      double tmp = den != 0.0 ? n[r] / den : 0.0;
      n[r] = saved + right[r + 1] * tmp;
      saved = left[j - r] * tmp;
    }
    n[j] = saved;
  }
}
}  // namespace

OdGeNurbSurface::OdGeNurbSurface(int du, int dv, int pu, int pv, int nu, int nv, const OdGePoint3dArray& pts,
                                 const OdGeDoubleArray& w, const OdGeKnotVector& uk, const OdGeKnotVector& vk,
                                 const OdGeTol&)
    : m_degU(du), m_degV(dv), m_propsU(pu), m_propsV(pv), m_numU(nu), m_numV(nv), m_points(pts), m_weights(w),
      m_uKnots(uk), m_vKnots(vk) {
  // These sizes are what lets evaluation index without checks. A direction needs points + degree +
  // 1 knots, so 4 points of degree 3 need 8. Weights are either absent or given for every control
  // point.
  if (du < 1 || dv < 1 || nu < du + 1 || nv < dv + 1 || (int)pts.size() != nu * nv ||
      (!w.isEmpty() && (int)w.size() != nu * nv) || uk.length() != nu + du + 1 || vk.length() != nv + dv + 1)
    odge::fail(eInvalidInput);
}
// Points are stored with the v index running fastest: with 4 points in v, (2, 1) is element 9. The
// weights use the same layout, and the indices are not checked.
OdGePoint3d OdGeNurbSurface::controlPointAt(int i, int j) const { return m_points[i * m_numV + j]; }
double OdGeNurbSurface::weightAt(int i, int j) const { return m_weights.isEmpty() ? 1.0 : m_weights[i * m_numV + j]; }
bool OdGeNurbSurface::isRationalInU() const {
  // Any weight other than exactly 1 makes the answer true; a surface without weights answers
  // false.
  for (double w : m_weights)
    if (w != 1.0) return true;
  return false;
}
OdGePoint3d OdGeNurbSurface::evalPoint(const OdGePoint2d& p) const {
  // A surface without control points gives a default point, and basis() is not run on its knots.
  if (m_points.isEmpty()) return OdGePoint3d();
  std::vector<double> nu, nv;
  int su = 0, sv = 0;
  basis(m_uKnots, m_degU, m_numU, p.x, nu, su);
  basis(m_vKnots, m_degV, m_numV, p.y, nv, sv);
  double x = 0, y = 0, z = 0, wsum = 0;
  for (int a = 0; a <= m_degU; ++a)
    for (int b = 0; b <= m_degV; ++b) {
      // The span is the index of the last control point with influence, so the block starts one
      // degree before it in both directions.
      int i = su - m_degU + a, j = sv - m_degV + b;
      double w = weightAt(i, j) * nu[a] * nv[b];
      const OdGePoint3d& c = m_points[i * m_numV + j];
      x += c.x * w;
      y += c.y * w;
      z += c.z * w;
      wsum += w;
    }
  if (wsum == 0.0) return OdGePoint3d();
  // Dividing by the summed weights makes the result a weighted average, so multiplying all weights
  // by one factor changes nothing.
  return OdGePoint3d(x / wsum, y / wsum, z / wsum);
}
OdGePoint2d OdGeNurbSurface::paramOf(const OdGePoint3d& q, const OdGeTol&) const {
  if (m_points.isEmpty()) return OdGePoint2d();
  // A grid, then halving steps about the best point.
  double u0 = m_uKnots[m_degU], u1 = m_uKnots[m_uKnots.length() - m_degU - 1];
  double v0 = m_vKnots[m_degV], v1 = m_vKnots[m_vKnots.length() - m_degV - 1];
  const int g = 24;
  OdGePoint2d best(u0, v0);
  double bd = 1e300;
  // The 25 by 25 samples choose the region to refine, which lowers the chance of settling in a
  // wrong local minimum; a narrow feature between samples can still be missed.
  for (int i = 0; i <= g; ++i)
    for (int j = 0; j <= g; ++j) {
      OdGePoint2d p(u0 + (u1 - u0) * i / g, v0 + (v1 - v0) * j / g);
      double d = evalPoint(p).distanceTo(q);
      if (d < bd) {
        bd = d;
        best = p;
      }
    }
  // The first steps are one grid cell wide, enough to reach the samples around the best one.
  double du = (u1 - u0) / g, dv = (v1 - v0) / g;
  for (int it = 0; it < 60; ++it) {
    bool moved = false;
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 1; ++b) {
        // Clamping keeps trial points inside the domain, so the returned parameters are inside it
        // too.
        OdGePoint2d p(std::min(std::max(best.x + a * du, u0), u1), std::min(std::max(best.y + b * dv, v0), v1));
        double d = evalPoint(p).distanceTo(q);
        // Only a strict improvement moves the point. Were ties accepted, the trial at a = b = 0
        // would count as a move and the steps would not shrink.
        if (d < bd) {
          bd = d;
          best = p;
          moved = true;
        }
      }
    // The steps stay as they are while progress is made, so the search can walk several cells
    // before it narrows down.
    if (!moved) {
      du *= 0.5;
      dv *= 0.5;
    }
  }
  return best;
}
OdGePoint3d OdGeNurbSurface::closestPointTo(const OdGePoint3d& q, const OdGeTol& tol) const {
  return evalPoint(paramOf(q, tol));
}
bool OdGeNurbSurface::isEqualTo(const OdGeEntity3d& o, const OdGeTol& tol) const {
  if (o.type() != type()) return false;
  const OdGeNurbSurface& s = static_cast<const OdGeNurbSurface&>(o);
  // Matching counts come first because the loop below uses one index for both point arrays.
  if (s.m_numU != m_numU || s.m_numV != m_numV || s.m_degU != m_degU || s.m_degV != m_degV) return false;
  for (unsigned i = 0; i < m_points.size(); ++i)
    if (!m_points[i].isEqualTo(s.m_points[i], tol)) return false;
  return m_uKnots.isEqualTo(s.m_uKnots) && m_vKnots.isEqualTo(s.m_vKnots);
}
OdGeNurbSurface& OdGeNurbSurface::transformBy(const OdGeMatrix3d& m) {
  // A surface point is a weighted average of control points, so an affine matrix, even a
  // non-uniform one, can be applied to those alone; knots and weights stay.
  for (OdGePoint3d& p : m_points) p = m * p;
  return *this;
}
