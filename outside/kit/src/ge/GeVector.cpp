// Points and vectors in the plane and in space.
#include <cmath>

#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlanarEnt.h"
#include "Ge/GeLinearEnt2d.h"
#include "GeInternal.h"

using odge::fail;

// ---- OdGeVector2d ----

double OdGeVector2d::length() const { return std::hypot(x, y); }

double OdGeVector2d::angle() const {
  // A zero vector has no direction and gives 0. The test also covers negative zeros, for which
  // atan2 could return pi.
  if (x == 0.0 && y == 0.0) return 0.0;
  return odge::normAngle(std::atan2(y, x));
}

double OdGeVector2d::angleTo(const OdGeVector2d& v) const {
  if ((x == 0.0 && y == 0.0) || (v.x == 0.0 && v.y == 0.0)) return 0.0;
  // Cross and dot product carry the same factor, the product of both lengths, so atan2 needs no
  // unit vectors. From (1,0) to (0,1) they are 1 and 0, giving pi/2; the reverse order gives -pi/2
  // before normAngle.
  return odge::normAngle(std::atan2(crossProduct(v), dotProduct(v)));
}

OdGeVector2d& OdGeVector2d::rotateBy(double a) {
  const double c = std::cos(a), s = std::sin(a);
  // A positive angle turns counterclockwise: (1,0) by pi/2 becomes (0,1). Both results are
  // computed from the old coordinates before set() stores them.
  return set(c * x - s * y, s * x + c * y);
}

// The argument is the direction of the mirror line, whereas the 3d version takes the normal of a
// plane. Mirroring (1,2) in the x axis gives d = 1 and the result (1,-2).
OdGeVector2d& OdGeVector2d::mirror(const OdGeVector2d& line) {
  const OdGeVector2d u = line.normal();
  const double d = dotProduct(u);
  return set(2.0 * d * u.x - x, 2.0 * d * u.y - y);
}

OdGeVector2d& OdGeVector2d::transformBy(const OdGeMatrix2d& m) { return setToProduct(m, *this); }

OdGeVector2d& OdGeVector2d::setToProduct(const OdGeMatrix2d& m, const OdGeVector2d& v) {
  // The third column is left out because a direction is not moved by a translation. The locals are
  // needed since transformBy passes this same vector as v.
  const double xx = m.entry[0][0] * v.x + m.entry[0][1] * v.y;
  const double yy = m.entry[1][0] * v.x + m.entry[1][1] * v.y;
  return set(xx, yy);
}

OdGeVector2d OdGeVector2d::normal(const OdGeTol& tol) const {
  const double len = length();
  // Written as a negated comparison so that a NaN length fails too. A tolerance of 0 accepts every
  // nonzero length, which callers use when they have already judged the length themselves.
  if (!(len > tol.equalVector())) fail(eDegenerateGeometry);
  return OdGeVector2d(x / len, y / len);
}

OdGeVector2d& OdGeVector2d::normalize(const OdGeTol& tol) { return *this = normal(tol); }

bool OdGeVector2d::isZeroLength(const OdGeTol& tol) const { return length() <= tol.equalVector(); }

bool OdGeVector2d::isUnitLength(const OdGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool OdGeVector2d::isParallelTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  // A vector of zero length within the tolerance is parallel to nothing, not to everything; the
  // codirectional and perpendicular tests follow the same rule.
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // For unit vectors the cross product is the sine of the angle, so the tolerance acts as an angle
  // in radians when small, and opposite directions pass.
  return std::fabs(normal(OdGeTol(0.0)).crossProduct(v.normal(OdGeTol(0.0)))) <= tol.equalVector();
}

bool OdGeVector2d::isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // The distance between the unit vectors is near zero for equal directions and 2 for opposite
  // ones, which tells apart what the parallel test does not.
  return (normal(OdGeTol(0.0)) - v.normal(OdGeTol(0.0))).length() <= tol.equalVector();
}

bool OdGeVector2d::isPerpendicularTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return std::fabs(normal(OdGeTol(0.0)).dotProduct(v.normal(OdGeTol(0.0)))) <= tol.equalVector();
}

bool OdGeVector2d::isEqualTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

OdGePoint2d OdGeVector2d::asPoint() const { return OdGePoint2d(x, y); }

OdGeVector3d OdGeVector2d::convert3d() const { return OdGeVector3d(x, y, 0.0); }

OdGeVector2d operator*(const OdGeMatrix2d& m, const OdGeVector2d& v) { return OdGeVector2d().setToProduct(m, v); }

// ---- OdGePoint2d ----

double OdGePoint2d::distanceTo(const OdGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }

// A coordinate farther apart than the tolerance (with room for the rounding of the distance) settles it
// without the distance.
static bool fartherOnAnAxis(double a, double b, double tolerance) {
  return std::fabs(a - b) > tolerance * (1.0 + 1e-9);
}

bool OdGePoint2d::isEqualTo(const OdGePoint2d& p, const OdGeTol& tol) const {
  const double e = tol.equalPoint();
  // The difference on one axis cannot exceed the distance, so a large one already settles the
  // answer and spares the hypot call.
  if (fartherOnAnAxis(x, p.x, e) || fartherOnAnAxis(y, p.y, e)) return false;
  return distanceTo(p) <= e;
}

OdGePoint2d& OdGePoint2d::transformBy(const OdGeMatrix2d& m) { return setToProduct(m, *this); }

OdGePoint2d& OdGePoint2d::setToProduct(const OdGeMatrix2d& m, const OdGePoint2d& p) {
  const double xx = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2];
  const double yy = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2];
  const double w = m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2];
  // An affine matrix gives w = 1, and the division is skipped. A w of 0 means the matrix sends the
  // point to infinity, which has no coordinates.
  if (w == 1.0) return set(xx, yy);
  if (w == 0.0) fail(eInvalidInput);
  return set(xx / w, yy / w);
}

OdGePoint2d& OdGePoint2d::rotateBy(double angle, const OdGePoint2d& center) {
  OdGeVector2d v = *this - center;
  v.rotateBy(angle);
  return *this = center + v;
}

OdGePoint2d& OdGePoint2d::mirror(const OdGeLinearEnt2d& line) {
  return *this = OdGeMatrix2d::mirroring(line.pointOnLine(), line.direction()) * *this;
}

OdGePoint2d& OdGePoint2d::scaleBy(double factor, const OdGePoint2d& center) {
  return *this = center + (*this - center) * factor;
}

OdGePoint3d OdGePoint2d::convert3d() const { return OdGePoint3d(x, y, 0.0); }

OdGePoint2d operator*(const OdGeMatrix2d& m, const OdGePoint2d& p) { return OdGePoint2d().setToProduct(m, p); }

// ---- OdGeVector3d ----

double OdGeVector3d::angleTo(const OdGeVector3d& v) const {
  // atan2 of |cross| and dot keeps full precision near 0 and pi, where acos does not.
  const double c = crossProduct(v).length();
  const double d = dotProduct(v);
  if (c == 0.0 && d == 0.0) return 0.0;  // a zero vector
  return std::atan2(c, d);
}

double OdGeVector3d::angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const {
  const double a = angleTo(v);
  // The reference decides the sense of rotation: when the cross product points against it, the
  // angle is counted the long way round. From the x axis to the y axis is pi/2 about +z and 3 pi/2
  // about -z.
  if (crossProduct(v).dotProduct(reference) >= 0.0) return a;
  const double r = odge::k2Pi - a;
  // For a tiny angle the subtraction can round to the full turn, so that case becomes 0 and the
  // result stays below 2 pi.
  return r >= odge::k2Pi ? 0.0 : r;
}

double OdGeVector3d::angleOnPlane(const OdGePlanarEnt& plane) const {
  OdGePoint3d origin;
  OdGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  const OdGeVector3d n = plane.normal();
  // Only the part lying in the plane has an angle, measured from the u axis towards the v axis. A
  // vector along the normal leaves nothing and gives 0.
  const OdGeVector3d p = *this - n * dotProduct(n);
  if (p.x == 0.0 && p.y == 0.0 && p.z == 0.0) return 0.0;
  return odge::normAngle(std::atan2(p.dotProduct(v), p.dotProduct(u)));
}

OdGeVector3d OdGeVector3d::perpVector() const {
  const double len = length();
  // A zero vector has no perpendicular, and this return avoids dividing by zero below.
  if (len == 0.0) return kIdentity;
  // Arbitrary-axis rule of entity coordinate systems, made independent of the length.
  const double lim = len / 64.0;
  // Near the z axis the y axis is used instead, so the cross product stays clear of zero. For
  // (0,0,2) the limit is 0.03125, the y axis is taken and the result is (2,0,0).
  const OdGeVector3d axis = (std::fabs(x) < lim && std::fabs(y) < lim) ? kYAxis : kZAxis;
  OdGeVector3d p = axis.crossProduct(*this);
  // The result has the length of this vector, not 1, so callers wanting a unit vector must pass
  // one in or normalise afterwards.
  return p * (len / p.length());
}

OdGeVector3d OdGeVector3d::orthoProject(const OdGeVector3d& planeNormal) const {
  const OdGeVector3d n = planeNormal.normal(OdGeTol(0.0));
  return *this - n * dotProduct(n);
}

OdGeVector3d& OdGeVector3d::rotateBy(double a, const OdGeVector3d& axis) {
  // The axis may have any nonzero length; a zero axis fails here before this vector changes.
  const OdGeVector3d k = axis.normal(OdGeTol(0.0));
  const double c = std::cos(a), s = std::sin(a);
  // Rodrigues' formula.
  const OdGeVector3d r = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
  return *this = r;
}

OdGeVector3d& OdGeVector3d::mirror(const OdGeVector3d& normalToPlane) {
  const OdGeVector3d n = normalToPlane.normal(OdGeTol(0.0));
  // Subtracting the part along the normal once would land in the plane; twice gives the mirror
  // image.
  return *this -= n * (2.0 * dotProduct(n));
}

OdGeVector3d OdGeVector3d::normal(const OdGeTol& tol) const {
  const double len = length();
  if (!(len > tol.equalVector())) fail(eDegenerateGeometry);
  return OdGeVector3d(x / len, y / len, z / len);
}

OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol) { return *this = normal(tol); }

namespace {

// The unit vectors of both operands, each length taken once; false when either is of zero length
// within tol (a zero vector under a negative tolerance still throws, as normal() does).
bool unitPair(const OdGeVector3d& a, const OdGeVector3d& b, const OdGeTol& tol, OdGeVector3d& ua, OdGeVector3d& ub) {
  const double la = a.length(), lb = b.length();
  if (la <= tol.equalVector() || lb <= tol.equalVector()) return false;
  // A NaN length gets past the comparison above, because comparisons with NaN are false, and is
  // stopped here before the divisions.
  if (!(la > 0.0) || !(lb > 0.0)) fail(eDegenerateGeometry);
  ua.set(a.x / la, a.y / la, a.z / la);
  ub.set(b.x / lb, b.y / lb, b.z / lb);
  return true;
}

}  // namespace

bool OdGeVector3d::isParallelTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  OdGeVector3d a, b;
  if (!unitPair(*this, v, tol, a, b)) return false;
  return a.crossProduct(b).length() <= tol.equalVector();
}

bool OdGeVector3d::isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  OdGeVector3d a, b;
  if (!unitPair(*this, v, tol, a, b)) return false;
  return (a - b).length() <= tol.equalVector();
}

bool OdGeVector3d::isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  OdGeVector3d a, b;
  if (!unitPair(*this, v, tol, a, b)) return false;
  return std::fabs(a.dotProduct(b)) <= tol.equalVector();
}

bool OdGeVector3d::isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

// ---- OdGePoint3d ----

OdGePoint3d::OdGePoint3d(const OdGePlanarEnt& plane, const OdGePoint2d& uv) {
  // The parameters are taken along the plane's own axes, so this is the inverse of convert2d for
  // points on the plane.
  OdGePoint3d origin;
  OdGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  *this = origin + u * uv.x + v * uv.y;
}

bool OdGePoint3d::isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const {
  const double e = tol.equalPoint();
  if (fartherOnAnAxis(x, p.x, e) || fartherOnAnAxis(y, p.y, e) || fartherOnAnAxis(z, p.z, e)) return false;
  return distanceTo(p) <= e;
}

OdGePoint3d& OdGePoint3d::setHomogeneous(double xx, double yy, double zz, double w) {
  if (w == 0.0) fail(eInvalidInput);
  return set(xx / w, yy / w, zz / w);
}

OdGePoint3d& OdGePoint3d::rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& center) {
  // Rotation is defined for vectors from the origin, so the offset from the centre is turned and
  // then added back.
  OdGeVector3d v = *this - center;
  v.rotateBy(angle, axis);
  return *this = center + v;
}

OdGePoint3d& OdGePoint3d::mirror(const OdGePlanarEnt& plane) {
  const OdGeVector3d n = plane.normal();
  // The signed distance makes one formula serve both sides of the plane: a point 3 above moves
  // down by 6.
  const double d = (*this - plane.pointOnPlane()).dotProduct(n);
  return *this -= n * (2.0 * d);
}

OdGePoint3d& OdGePoint3d::scaleBy(double factor, const OdGePoint3d& center) {
  return *this = center + (*this - center) * factor;
}

OdGePoint3d OdGePoint3d::orthoProject(const OdGePlanarEnt& plane) const {
  const OdGeVector3d n = plane.normal();
  return *this - n * (*this - plane.pointOnPlane()).dotProduct(n);
}

OdGePoint3d OdGePoint3d::project(const OdGePlanarEnt& plane, const OdGeVector3d& dir) const {
  const OdGeVector3d n = plane.normal();
  const double dn = dir.dotProduct(n);
  const double dirLen = dir.length();
  // The limit is scaled by the length of dir, so it tests the angle to the plane and not the size
  // of the vector. A direction along the plane would not reach it.
  if (dirLen == 0.0 || std::fabs(dn) <= OdGeContext::gTol.equalVector() * dirLen) fail(eInvalidInput);
  // The factor t may be negative, so dir can point away from the plane. From (0,0,5) to z = 0
  // along (1,0,-1), dn is -1, t is 5 and the result is (5,0,0).
  const double t = (plane.pointOnPlane() - *this).dotProduct(n) / dn;
  return *this + dir * t;
}

OdGePoint2d OdGePoint3d::convert2d(const OdGePlanarEnt& plane) const {
  OdGePoint3d origin;
  OdGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  const OdGeVector3d d = *this - origin;
  // The part of the offset along the normal is dropped, so a point off the plane gets the
  // coordinates of its orthogonal projection.
  return OdGePoint2d(d.dotProduct(u), d.dotProduct(v));
}
