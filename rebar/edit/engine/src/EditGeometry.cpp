/*
 * Works out bar end frames, arc tangents and line and circle intersections as free functions that
 * keep no state. The arc tangent rests on the circle centre, and directions pass through one
 * normalising helper that answers zero for input without a direction, so callers test for a zero
 * vector or a false or zero return rather than catch anything. Output points hold a result just
 * when the return value says so.
 */
#include "EditGeometry.h"

#include <cmath>

namespace editgeo {

namespace {
constexpr double kTiny = 1e-12;
}

// The negated comparison also catches a NaN length, which would pass a plain "length <= kTiny"
// test and spread through the division.
OdGeVector3d UnitOrZero(const OdGeVector3d& v) {
  const double length = v.length();
  if (!(length > kTiny) || !std::isfinite(length)) return OdGeVector3d();
  return OdGeVector3d(v.x / length, v.y / length, v.z / length);
}

// Twice the triangle's area is the length of n, so coincident or collinear points give n2 near
// zero and are refused before the division.
bool CircleCentre(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGePoint3d& centre) {
  const OdGeVector3d ab = b - a, ac = c - a;
  const OdGeVector3d n = ab.crossProduct(ac);
  const double n2 = n.lengthSqrd();
  if (!(n2 > kTiny * kTiny) || !std::isfinite(n2)) return false;
  // The circumcentre: a + ((|ac|^2 (n x ab)) + (|ab|^2 (ac x n))) / (2 |n|^2).
  const OdGeVector3d offset = (n.crossProduct(ab) * ac.lengthSqrd() + ac.crossProduct(n) * ab.lengthSqrd()) / (2.0 * n2);
  centre = a + offset;
  return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z);
}

OdGeVector3d ProjectOnArcTangent(const OdGeVector3d& v, const OdGePoint3d& at, const OdGePoint3d& b,
                                 const OdGePoint3d& c) {
  OdGePoint3d centre;
  if (!CircleCentre(at, b, c, centre)) return v;
  const OdGeVector3d normal = (b - at).crossProduct(c - at);
  // The radius at the point crossed with the circle's normal gives the tangent; its sign does not
  // matter, as the projection below multiplies by it twice.
  const OdGeVector3d tangent = UnitOrZero(normal.crossProduct(at - centre));
  if (tangent.isZeroLength()) return v;
  return tangent * v.dotProduct(tangent);
}

OdGeMatrix3d EndFrame(const OdGeVector3d& tangent, const OdGeVector3d& side) {
  const OdGeVector3d x = UnitOrZero(tangent);
  const OdGeVector3d r(-x.y, x.x, x.z);  // x turned by +90 degrees about Z
  // Keeps the sign of the side: tangent (1,0,0) and side (3,-2,0) give r (0,1,0), a dot product of
  // -2, y (0,-1,0) and z (0,0,-1).
  const OdGeVector3d y = UnitOrZero(r * side.dotProduct(r));
  const OdGeVector3d z = UnitOrZero(x.crossProduct(y));
  OdGeMatrix3d frame;
  frame.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
  return frame;
}

bool IntersectLines(const OdGePoint3d& a0, const OdGePoint3d& a1, const OdGePoint3d& b0, const OdGePoint3d& b1,
                    OdGePoint3d& at) {
  const OdGeVector3d u = a1 - a0, v = b1 - b0, w = a0 - b0;
  const double a = u.dotProduct(u), b = u.dotProduct(v), c = v.dotProduct(v);
  const double d = u.dotProduct(w), e = v.dotProduct(w);
  const double denominator = a * c - b * b;
  // The limit grows with both squared lengths, so the test judges the angle between the lines and
  // not their size.
  if (!(std::fabs(denominator) > kTiny * (a * c + kTiny)) || !std::isfinite(denominator)) return false;
  const double s = (b * e - c * d) / denominator;
  const double t = (a * e - b * d) / denominator;
  const OdGePoint3d pa = a0 + u * s, pb = b0 + v * t;
  const double scale = std::sqrt(a) + std::sqrt(c) + 1.0;
  if (pa.distanceTo(pb) > 1e-9 * scale) return false;  // skew lines do not meet
  at = pa;
  return std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z);
}

int IntersectLineCircle(const OdGePoint3d& l0, const OdGePoint3d& l1, const OdGePoint3d& centre, double radius,
                        OdGePoint3d out[2]) {
  const OdGeVector3d u = l1 - l0;
  const double a = u.dotProduct(u);
  if (!(a > kTiny) || !std::isfinite(a)) return 0;
  const OdGeVector3d w = l0 - centre;
  const double b = 2.0 * u.dotProduct(w);
  const double c = w.dotProduct(w) - radius * radius;
  const double discriminant = b * b - 4.0 * a * c;
  if (!(discriminant >= 0.0) || !std::isfinite(discriminant)) return 0;
  const double root = std::sqrt(discriminant);
  // Roots go in order along l0 to l1: centre (0,0), radius 5 and a line from (-10,3) to (10,3)
  // give parameters 0.3 and 0.7, hence x = -4, then 4.
  out[0] = l0 + u * ((-b - root) / (2.0 * a));
  out[1] = l0 + u * ((-b + root) / (2.0 * a));
  return root > 0.0 ? 2 : 1;
}

int IntersectCircles(const OdGePoint3d& c1, double r1, const OdGePoint3d& c2, double r2, const OdGeVector3d& normal,
                     OdGePoint3d out[2]) {
  const OdGeVector3d between = c2 - c1;
  const double distance = between.length();
  if (!(distance > kTiny) || !std::isfinite(distance)) return 0;
  if (distance > r1 + r2 || distance < std::fabs(r1 - r2)) return 0;
  // Distance from c1 to the common chord: radii 5 and 5 at distance 8 give along 4 and half chord
  // 3.
  const double along = (r1 * r1 - r2 * r2 + distance * distance) / (2.0 * distance);
  const double h2 = r1 * r1 - along * along;
  if (!(h2 >= 0.0)) return 0;
  const OdGeVector3d x = between / distance;
  const OdGeVector3d y = UnitOrZero(UnitOrZero(normal).crossProduct(x));
  const OdGePoint3d foot = c1 + x * along;
  const double h = std::sqrt(h2);
  out[0] = foot + y * h;
  out[1] = foot - y * h;
  return h > 0.0 ? 2 : 1;
}

}  // namespace editgeo
