// A position in space.
#pragma once

#include "Ge/GePoint2d.h"
#include "Ge/GeVector3d.h"

class OdGeLine3d;
class OdGePlanarEnt;

class ORVA_KIT_API OdGePoint3d {
public:
  constexpr OdGePoint3d() = default;
  constexpr OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The point of the plane with plane coordinates uv (origin + u * first axis + v * second axis).
  OdGePoint3d(const OdGePlanarEnt& plane, const OdGePoint2d& uv);

  static const OdGePoint3d kOrigin;

  OdGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }

  double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

  OdGePoint3d operator+(const OdGeVector3d& v) const { return OdGePoint3d(x + v.x, y + v.y, z + v.z); }
  OdGePoint3d operator-(const OdGeVector3d& v) const { return OdGePoint3d(x - v.x, y - v.y, z - v.z); }
  OdGeVector3d operator-(const OdGePoint3d& p) const { return OdGeVector3d(x - p.x, y - p.y, z - p.z); }
  OdGePoint3d& operator+=(const OdGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  OdGePoint3d& operator-=(const OdGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  OdGePoint3d operator*(double s) const { return OdGePoint3d(x * s, y * s, z * s); }
  OdGePoint3d operator/(double s) const { return OdGePoint3d(x / s, y / s, z / s); }
  // Equality within OdGeContext::gTol (see isEqualTo).
  bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }

  OdGeVector3d asVector() const { return OdGeVector3d(x, y, z); }
  double distanceTo(const OdGePoint3d& p) const { return (*this - p).length(); }
  // distance <= tol.equalPoint().
  bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;

  inline OdGePoint3d& transformBy(const OdGeMatrix3d& m);
  inline OdGePoint3d& setToProduct(const OdGeMatrix3d& m, const OdGePoint3d& p);
  OdGePoint3d& rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGePoint3d& mirror(const OdGePlanarEnt& plane);
  OdGePoint3d& scaleBy(double factor, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  // Foot of the perpendicular on the plane.
  OdGePoint3d orthoProject(const OdGePlanarEnt& plane) const;
  // Projection onto the plane along dir; dir parallel to the plane throws OdError(eInvalidInput).
  OdGePoint3d project(const OdGePlanarEnt& plane, const OdGeVector3d& dir) const;

  OdGePoint2d convert2d() const { return OdGePoint2d(x, y); }
  // Plane coordinates of the point (after perpendicular projection onto the plane).
  OdGePoint2d convert2d(const OdGePlanarEnt& plane) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

private:
  // The product with a projective bottom row (w not 1); w 0 throws OdError(eInvalidInput).
  OdGePoint3d& setHomogeneous(double xx, double yy, double zz, double w);
};

inline OdGePoint3d operator*(double s, const OdGePoint3d& p) { return p * s; }
inline OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p);

// The products with a matrix are defined with the matrix.
#include "Ge/GeMatrix3d.h"
