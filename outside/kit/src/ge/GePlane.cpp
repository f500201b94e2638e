// Surfaces, planar entities and planes.
#include <cmath>

#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "GeInternal.h"

// ---- OdGeSurface ----

double OdGeSurface::distanceTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return closestPointTo(point, tol).distanceTo(point);
}

// The foot comes from closestPointTo, so the result is true for whatever point is given; callers
// learn nothing about distance from it and need isOn for that.
bool OdGeSurface::project(const OdGePoint3d& point, OdGePoint3d& projection, const OdGeTol& tol) const {
  projection = closestPointTo(point, tol);
  return true;
}

bool OdGeSurface::isOn(const OdGePoint3d& point, const OdGeTol& tol) const {
  return distanceTo(point, tol) <= tol.equalPoint();
}

// ---- OdGePlanarEnt ----

void OdGePlanarEnt::setFrame(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v) {
  // Only an exactly zero axis is refused here. Both axes are scaled to unit length first, so the
  // angle test below does not depend on how long the given vectors are.
  const double lu = u.length(), lv = v.length();
  if (lu == 0.0 || lv == 0.0) odge::fail(eDegenerateGeometry);
  const OdGeVector3d uu = u / lu;
  const OdGeVector3d n = uu.crossProduct(v / lv);
  // The cross product of two unit vectors has the sine of their angle as its length, so this
  // refuses axes that are parallel or opposite within the global tolerance.
  if (n.length() <= OdGeContext::gTol.equalVector()) odge::fail(eDegenerateGeometry);
  const OdGeVector3d nn = n.normal(OdGeTol(0.0));
  // The members are written after the checks, so a failure leaves the old frame in place. The u
  // direction is kept and v is turned to be perpendicular to it: u = (2,0,0) and v = (1,1,0) give
  // the normal (0,0,1) and the stored axes (1,0,0) and (0,1,0).
  m_origin = origin;
  m_uAxis = uu;
  m_vAxis = nn.crossProduct(uu);
}

bool OdGePlanarEnt::intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& intPt, const OdGeTol& tol) const {
  return line.intersectWith(*this, intPt, tol);
}

bool OdGePlanarEnt::isParallelTo(const OdGeLinearEnt3d& line, const OdGeTol& tol) const {
  return line.isParallelTo(*this, tol);
}

bool OdGePlanarEnt::isParallelTo(const OdGePlanarEnt& plane, const OdGeTol& tol) const {
  return normal().isParallelTo(plane.normal(), tol);
}

// A line is perpendicular to the plane when its direction is parallel to the normal; the direction
// is taken as the difference of two points on the carrying line.
bool OdGePlanarEnt::isPerpendicularTo(const OdGeLinearEnt3d& line, const OdGeTol& tol) const {
  OdGeLine3d l;
  line.getLine(l);
  return normal().isParallelTo(l.evalPoint(1.0) - l.evalPoint(0.0), tol);
}

bool OdGePlanarEnt::isPerpendicularTo(const OdGePlanarEnt& plane, const OdGeTol& tol) const {
  return normal().isPerpendicularTo(plane.normal(), tol);
}

// Parallel normals may point opposite ways here. Once they are parallel, the offset of one origin
// along this normal is enough to tell whether the planes coincide.
bool OdGePlanarEnt::isCoplanarTo(const OdGePlanarEnt& plane, const OdGeTol& tol) const {
  return isParallelTo(plane, tol) && std::fabs((plane.m_origin - m_origin).dotProduct(normal())) <= tol.equalPoint();
}

void OdGePlanarEnt::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const {
  origin = m_origin;
  axis1 = m_uAxis;
  axis2 = m_vAxis;
}

// Because the axes are unit and perpendicular, two dot products undo evalPoint. A point off the
// plane gets the parameters of its foot.
OdGePoint2d OdGePlanarEnt::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const OdGeVector3d d = point - m_origin;
  return OdGePoint2d(d.dotProduct(m_uAxis), d.dotProduct(m_vAxis));
}

OdGePoint3d OdGePlanarEnt::evalPoint(const OdGePoint2d& param) const {
  return m_origin + m_uAxis * param.x + m_vAxis * param.y;
}

OdGePoint3d OdGePlanarEnt::closestPointTo(const OdGePoint3d& point, const OdGeTol&) const {
  const OdGeVector3d n = normal();
  return point - n * (point - m_origin).dotProduct(n);
}

OdGePlanarEnt& OdGePlanarEnt::transformBy(const OdGeMatrix3d& m) {
  // A nonzero entry among the first three of the bottom row makes the matrix projective, which
  // this frame cannot follow.
  if (m.entry[3][0] != 0.0 || m.entry[3][1] != 0.0 || m.entry[3][2] != 0.0) odge::fail(eNotApplicable);
  const OdGePoint3d o = m * m_origin;
  const OdGeVector3d u = m * m_uAxis, v = m * m_vAxis;
  // A matrix that flattens the plane to a line or point is refused before setFrame, so the caller
  // gets eNotApplicable and the plane stays unchanged.
  if (u.crossProduct(v).isZeroLength()) odge::fail(eNotApplicable);
  // setFrame makes the mapped axes unit and perpendicular again, so scaling and shear are not kept
  // in the parameters: after doubling, the point once at (1,0) is found at (2,0).
  setFrame(o, u, v);
  return *this;
}

bool OdGePlanarEnt::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const {
  // The type test has to come first, since it is what makes the cast below valid.
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGePlanarEnt&>(other);
  // Facing matters for equality: two coplanar planes with opposite normals differ. The origin
  // within the plane and the turn of the axes are not compared.
  return isCoplanarTo(o, tol) && normal().isCodirectionalTo(o.normal(), tol);
}

// ---- OdGePlane ----

const OdGePlane OdGePlane::kXYPlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(1.0, 0.0, 0.0), OdGeVector3d(0.0, 1.0, 0.0));
const OdGePlane OdGePlane::kYZPlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 1.0, 0.0), OdGeVector3d(0.0, 0.0, 1.0));
const OdGePlane OdGePlane::kZXPlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 0.0, 1.0), OdGeVector3d(1.0, 0.0, 0.0));

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal) { set(origin, normal); }

OdGePlane::OdGePlane(const OdGePoint3d& pointU, const OdGePoint3d& origin, const OdGePoint3d& pointV) {
  set(pointU, origin, pointV);
}

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis) {
  set(origin, uAxis, vAxis);
}

OdGePlane::OdGePlane(double a, double b, double c, double d) { set(a, b, c, d); }

// The normal may have any nonzero length. Taking v as n x u makes u x v point along n, so the
// plane faces the way the caller asked.
OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& normal) {
  const OdGeVector3d n = normal.normal(OdGeTol(0.0));
  const OdGeVector3d u = n.perpVector();
  setFrame(origin, u, n.crossProduct(u));
  return *this;
}

// The origin is the middle argument. Three collinear points, or one equal to the origin, fail in
// setFrame.
OdGePlane& OdGePlane::set(const OdGePoint3d& pointU, const OdGePoint3d& origin, const OdGePoint3d& pointV) {
  setFrame(origin, pointU - origin, pointV - origin);
  return *this;
}

OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis) {
  setFrame(origin, uAxis, vAxis);
  return *this;
}

// The plane is a*x + b*y + c*z + d = 0 and (a, b, c) need not be unit. For (0, 0, 2, -6) the
// squared length is 4 and the origin becomes (0,0,3); getCoefficients then gives 0, 0, 1, -3.
OdGePlane& OdGePlane::set(double a, double b, double c, double d) {
  const OdGeVector3d n(a, b, c);
  const double len2 = n.lengthSqrd();
  if (len2 == 0.0) odge::fail(eDegenerateGeometry);
  // The point of the plane nearest to the world origin.
  return set(OdGePoint3d::kOrigin - n * (d / len2), n);
}

double OdGePlane::signedDistanceTo(const OdGePoint3d& point) const { return (point - m_origin).dotProduct(normal()); }

bool OdGePlane::intersectWith(const OdGePlane& plane, OdGeLine3d& line, const OdGeTol& tol) const {
  const OdGeVector3d n1 = normal(), n2 = plane.normal();
  const OdGeVector3d dir = n1.crossProduct(n2);
  // The length is the sine of the angle between the planes. Parallel planes return false even when
  // they coincide, and the line is left untouched.
  if (dir.length() <= tol.equalVector()) return false;
  // The point of both planes nearest to the world origin.
  const double d1 = n1.dotProduct(m_origin.asVector()), d2 = n2.dotProduct(plane.m_origin.asVector());
  const double dd = dir.lengthSqrd();
  // Each term satisfies one plane and adds nothing to the other. For z = 3 and x = 2, dir is
  // (0,1,0), the terms are (0,0,3) and (2,0,0), and the point is (2,0,3).
  const OdGeVector3d p = (n2.crossProduct(dir) * d1 + dir.crossProduct(n1) * d2) / dd;
  line.set(p.asPoint(), dir.normal(OdGeTol(0.0)));
  return true;
}

void OdGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
  const OdGeVector3d n = normal();
  a = n.x;
  b = n.y;
  c = n.z;
  d = -n.dotProduct(m_origin.asVector());
}
