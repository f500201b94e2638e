// An unbounded plane.
#pragma once

#include "Ge/GePlanarEnt.h"

class OdGeLine3d;

class ORVA_KIT_API OdGePlane : public OdGePlanarEnt {
public:
  OdGePlane() = default;  // the XY plane
  // Through origin with the normal; the first axis is normal.perpVector() (arbitrary-axis rule), so
  // the plane with normal Z has the X axis first. A zero normal throws OdError(eDegenerateGeometry).
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal);
  // Through three points, origin the middle one, first axis towards pointU, normal
  // (pointU - origin) x (pointV - origin). Collinear points throw OdError(eDegenerateGeometry).
  OdGePlane(const OdGePoint3d& pointU, const OdGePoint3d& origin, const OdGePoint3d& pointV);
  // Origin and two axes (not parallel; see OdGePlanarEnt).
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);
  // The plane a x + b y + c z + d = 0.
  OdGePlane(double a, double b, double c, double d);

  static const OdGePlane kXYPlane;
  static const OdGePlane kYZPlane;
  static const OdGePlane kZXPlane;

  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& normal);
  OdGePlane& set(const OdGePoint3d& pointU, const OdGePoint3d& origin, const OdGePoint3d& pointV);
  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);
  OdGePlane& set(double a, double b, double c, double d);

  // Positive on the side the normal points to.
  double signedDistanceTo(const OdGePoint3d& point) const;
  // The unbounded line common to both planes, running along this normal x the other normal;
  // false for parallel planes.
  bool intersectWith(const OdGePlane& plane, OdGeLine3d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  using OdGePlanarEnt::intersectWith;
  // The coefficients a, b, c, d of a x + b y + c z + d = 0, (a, b, c) the unit normal.
  void getCoefficients(double& a, double& b, double& c, double& d) const;

  OdGe::EntityId type() const override { return OdGe::kPlane; }
  OdGePlane* copy() const override { return new OdGePlane(*this); }
};
