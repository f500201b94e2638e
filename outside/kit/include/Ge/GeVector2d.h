// A displacement in the plane.
#pragma once

#include "Ge/GeGbl.h"

class OdGeMatrix2d;
class OdGePoint2d;
class OdGeVector3d;

class ORVA_KIT_API OdGeVector2d {
public:
  constexpr OdGeVector2d() = default;
  constexpr OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const OdGeVector2d kIdentity;  // the zero vector
  static const OdGeVector2d kXAxis;
  static const OdGeVector2d kYAxis;

  OdGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  double operator[](unsigned int i) const { return i == 0 ? x : y; }
  double& operator[](unsigned int i) { return i == 0 ? x : y; }

  OdGeVector2d operator-() const { return OdGeVector2d(-x, -y); }
  OdGeVector2d operator+(const OdGeVector2d& v) const { return OdGeVector2d(x + v.x, y + v.y); }
  OdGeVector2d operator-(const OdGeVector2d& v) const { return OdGeVector2d(x - v.x, y - v.y); }
  OdGeVector2d operator*(double s) const { return OdGeVector2d(x * s, y * s); }
  OdGeVector2d operator/(double s) const { return OdGeVector2d(x / s, y / s); }
  OdGeVector2d& operator+=(const OdGeVector2d& v) { x += v.x; y += v.y; return *this; }
  OdGeVector2d& operator-=(const OdGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  OdGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  OdGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
  // Equality within OdGeContext::gTol (see isEqualTo).
  bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }

  double length() const;
  double lengthSqrd() const { return x * x + y * y; }
  double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
  // The z component of the 3D cross product: positive when v lies counter-clockwise of this.
  double crossProduct(const OdGeVector2d& v) const { return x * v.y - y * v.x; }

  // Angle from the X axis, counter-clockwise, in [0, 2*pi); 0 for the zero vector.
  double angle() const;
  // Counter-clockwise angle from this vector to v, in [0, 2*pi); 0 when either is the zero vector.
  double angleTo(const OdGeVector2d& v) const;

  // The vector turned by +90 degrees: (-y, x).
  OdGeVector2d perpVector() const { return OdGeVector2d(-y, x); }
  OdGeVector2d& negate() { x = -x; y = -y; return *this; }
  OdGeVector2d& rotateBy(double angle);
  // Mirrors in the line through the origin along the given direction.
  OdGeVector2d& mirror(const OdGeVector2d& line);
  // Linear part of the matrix only: translations do not move vectors.
  OdGeVector2d& transformBy(const OdGeMatrix2d& m);
  OdGeVector2d& setToProduct(const OdGeMatrix2d& m, const OdGeVector2d& v);

  // Unit vector in the same direction. A vector not longer than tol.equalVector() throws
  // OdError(eDegenerateGeometry).
  OdGeVector2d normal(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeVector2d& normalize(const OdGeTol& tol = OdGeContext::gTol);

  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;
  // Direction tests compare unit vectors within tol.equalVector(); a zero-length operand answers false.
  bool isParallelTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  // |this - v| <= tol.equalVector().
  bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint2d asPoint() const;
  OdGeVector3d convert3d() const;

  double x = 0.0;
  double y = 0.0;
};

inline OdGeVector2d operator*(double s, const OdGeVector2d& v) { return v * s; }
ORVA_KIT_API OdGeVector2d operator*(const OdGeMatrix2d& m, const OdGeVector2d& v);
