// Base of the flat surfaces.
#pragma once

#include "Ge/GeSurface.h"

class OdGeLinearEnt3d;

// A planar entity is an origin and two perpendicular unit axes; its normal is firstAxis x
// secondAxis, and surface parameters (u, v) give origin + u * firstAxis + v * secondAxis.
class ORVA_KIT_API OdGePlanarEnt : public OdGeSurface {
public:
  // Where the straight entity pierces the plane; false when parallel (lying in it included) or
  // when the point is outside the entity's bounds.
  bool intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& intPt, const OdGeTol& tol = OdGeContext::gTol) const;

  bool isParallelTo(const OdGeLinearEnt3d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGePlanarEnt& plane, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeLinearEnt3d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGePlanarEnt& plane, const OdGeTol& tol = OdGeContext::gTol) const;
  // Parallel and through the same points.
  bool isCoplanarTo(const OdGePlanarEnt& plane, const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint3d pointOnPlane() const { return m_origin; }
  OdGeVector3d normal() const { return m_uAxis.crossProduct(m_vAxis); }
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const;
  // The same as getCoordSystem.
  void get(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const { getCoordSystem(origin, uAxis, vAxis); }

  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  // Foot of the perpendicular.
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Throws OdError(eNotApplicable) for a matrix that does not keep planes flat (a projection).
  OdGePlanarEnt& transformBy(const OdGeMatrix3d& m) override;
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;

protected:
  OdGePlanarEnt() = default;
  // Builds the frame: the first axis is u normalised, the second v made perpendicular to it on the
  // same side. Throws OdError(eDegenerateGeometry) when u and v are parallel or zero.
  void setFrame(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v);

  OdGePoint3d m_origin;
  OdGeVector3d m_uAxis = OdGeVector3d(1.0, 0.0, 0.0);
  OdGeVector3d m_vAxis = OdGeVector3d(0.0, 1.0, 0.0);
};
