// Base of the parametric surfaces.
#pragma once

#include "Ge/GeEntity3d.h"

class ORVA_KIT_API OdGeSurface : public OdGeEntity3d {
public:
  // Surface parameters (u, v) of the surface point nearest to point.
  virtual OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;
  virtual OdGePoint3d evalPoint(const OdGePoint2d& param) const = 0;
  virtual OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;
  double distanceTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  // The surface point nearest to point; true when there is one.
  bool project(const OdGePoint3d& point, OdGePoint3d& projection, const OdGeTol& tol = OdGeContext::gTol) const;
  // The distance to the surface is not above tol.equalPoint().
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  OdGeSurface* copy() const override = 0;
};
