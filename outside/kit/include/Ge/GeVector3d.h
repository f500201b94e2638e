// A displacement in space.
#pragma once

#include <cmath>

#include "Ge/GeGbl.h"
#include "Ge/GeVector2d.h"

class OdGeMatrix3d;
class OdGePlanarEnt;
class OdGePoint3d;

class ORVA_KIT_API OdGeVector3d {
public:
  constexpr OdGeVector3d() = default;
  constexpr OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const OdGeVector3d kIdentity;  // the zero vector
  static const OdGeVector3d kXAxis;
  static const OdGeVector3d kYAxis;
  static const OdGeVector3d kZAxis;

  OdGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }

  double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

  OdGeVector3d operator-() const { return OdGeVector3d(-x, -y, -z); }
  OdGeVector3d operator+(const OdGeVector3d& v) const { return OdGeVector3d(x + v.x, y + v.y, z + v.z); }
  OdGeVector3d operator-(const OdGeVector3d& v) const { return OdGeVector3d(x - v.x, y - v.y, z - v.z); }
  OdGeVector3d operator*(double s) const { return OdGeVector3d(x * s, y * s, z * s); }
  OdGeVector3d operator/(double s) const { return OdGeVector3d(x / s, y / s, z / s); }
  OdGeVector3d& operator+=(const OdGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  OdGeVector3d& operator-=(const OdGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  OdGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  OdGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
  // Equality within OdGeContext::gTol (see isEqualTo).
  bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }

  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  OdGeVector3d crossProduct(const OdGeVector3d& v) const {
    return OdGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }

  // Angle between the two vectors, in [0, pi]; 0 when either is the zero vector.
  double angleTo(const OdGeVector3d& v) const;
  // Angle from this vector to v measured counter-clockwise about reference (seen from its tip),
  // in [0, 2*pi): the angle of the one-vector form, or 2*pi minus it when (this x v) points away
  // from reference. 0 when either vector is the zero vector.
  double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const;
  // Angle of the projection of this vector onto the plane, measured counter-clockwise about the
  // plane's normal from the plane's first axis (getCoordSystem), in [0, 2*pi); 0 when the
  // projection has zero length.
  double angleOnPlane(const OdGePlanarEnt& plane) const;

  // A vector of the same length perpendicular to this one: the arbitrary-axis rule of entity
  // coordinate systems (Y x this when |x| and |y| are both below 1/64, else Z x this), scaled.
  // The zero vector for the zero vector.
  OdGeVector3d perpVector() const;
  // The projection onto the plane through the origin with the given normal (normal of any length;
  // a zero normal throws OdError(eDegenerateGeometry)).
  OdGeVector3d orthoProject(const OdGeVector3d& planeNormal) const;

  OdGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
  // Turns about the axis (right-hand rule); a zero-length axis throws OdError(eDegenerateGeometry).
  OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis);
  // Mirrors in the plane through the origin with the given normal.
  OdGeVector3d& mirror(const OdGeVector3d& normalToPlane);
  // Linear part of the matrix only: translations do not move vectors.
  inline OdGeVector3d& transformBy(const OdGeMatrix3d& m);
  inline OdGeVector3d& setToProduct(const OdGeMatrix3d& m, const OdGeVector3d& v);

  // Unit vector in the same direction. A vector not longer than tol.equalVector() throws
  // OdError(eDegenerateGeometry).
  OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol);

  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const { return length() <= tol.equalVector(); }
  bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const {
    return std::fabs(length() - 1.0) <= tol.equalVector();
  }
  // Direction tests compare unit vectors within tol.equalVector(); a zero-length operand answers false.
  bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  // |this - v| <= tol.equalVector().
  bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;

  inline OdGePoint3d asPoint() const;
  OdGeVector2d convert2d() const { return OdGeVector2d(x, y); }

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v) { return v * s; }
inline OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v);

// The products with a matrix are defined with the matrix (the point's header brings it).
#include "Ge/GePoint3d.h"
