// Base of straight curves in space: lines, rays and segments.
#pragma once

#include "Ge/GeCurve3d.h"

class OdGeLine3d;
class OdGePlanarEnt;
class OdGePlane;

// A linear entity is a base point and a vector: the point at parameter t is point + t * vector.
// Lines are unbounded, rays run over [0, inf), segments over [0, 1]. A zero vector makes a
// degenerate entity: it intersects nothing, its nearest point is its base point, and direction()
// throws OdError(eDegenerateGeometry).
class ORVA_KIT_API OdGeLinearEnt3d : public OdGeCurve3d {
public:
  // The single intersection point of two straight entities. False when they are parallel (coincident
  // ones included: an overlap has no single point), when they are skew (their closest points farther
  // apart than tol.equalPoint()), when either is degenerate, or when the point lies outside a bounded
  // operand by more than tol.equalPoint().
  bool intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& intPt, const OdGeTol& tol = OdGeContext::gTol) const;
  // Where the entity pierces the plane; false when it is parallel to the plane (lying in it included)
  // or misses it within its bounds.
  bool intersectWith(const OdGePlanarEnt& plane, OdGePoint3d& intPt, const OdGeTol& tol = OdGeContext::gTol) const;

  bool isParallelTo(const OdGeLinearEnt3d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGePlanarEnt& plane, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeLinearEnt3d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  // Parallel and on one unbounded line.
  bool isColinearTo(const OdGeLinearEnt3d& line, const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint3d pointOnLine() const { return m_point; }
  // Unit direction.
  OdGeVector3d direction() const;
  // The unbounded line through the entity, with the same parametrisation.
  void getLine(OdGeLine3d& line) const;
  // The plane through point perpendicular to the entity.
  void getPerpPlane(const OdGePoint3d& point, OdGePlane& plane) const;

  using OdGeCurve3d::evalPoint;
  using OdGeCurve3d::isOn;
  using OdGeCurve3d::length;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true, double tol = 1e-10) const override;
  OdGeBoundBlock3d boundBlock() const override;
  OdGeLinearEnt3d& transformBy(const OdGeMatrix3d& m) override;
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;

protected:
  OdGeLinearEnt3d() = default;
  OdGeLinearEnt3d(const OdGePoint3d& point, const OdGeVector3d& vector) : m_point(point), m_vector(vector) {}

  OdGePoint3d m_point;
  OdGeVector3d m_vector = OdGeVector3d(1.0, 0.0, 0.0);
};
