// Base of straight curves in the plane: lines, rays and segments.
#pragma once

#include "Ge/GeCurve2d.h"

class OdGeLine2d;

// A linear entity is a base point and a vector: the point at parameter t is point + t * vector.
// Lines are unbounded, rays run over [0, inf), segments over [0, 1]. A zero vector makes a
// degenerate entity: it intersects nothing, its nearest point is its base point, and direction()
// throws OdError(eDegenerateGeometry).
class ORVA_KIT_API OdGeLinearEnt2d : public OdGeCurve2d {
public:
  // The single intersection point of two straight entities. False when they are parallel (coincident
  // ones included: an overlap has no single point), when either is degenerate, or when the point lies
  // outside a bounded operand by more than tol.equalPoint().
  bool intersectWith(const OdGeLinearEnt2d& line, OdGePoint2d& intPt, const OdGeTol& tol = OdGeContext::gTol) const;

  bool isParallelTo(const OdGeLinearEnt2d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeLinearEnt2d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  // Parallel and on one unbounded line.
  bool isColinearTo(const OdGeLinearEnt2d& line, const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint2d pointOnLine() const { return m_point; }
  // Unit direction.
  OdGeVector2d direction() const;
  // The unbounded line through the entity, with the same parametrisation.
  void getLine(OdGeLine2d& line) const;
  // The line through point perpendicular to the entity (direction turned by +90 degrees).
  void getPerpLine(const OdGePoint2d& point, OdGeLine2d& line) const;

  using OdGeCurve2d::evalPoint;
  using OdGeCurve2d::isOn;
  using OdGeCurve2d::length;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint2d closestPointTo(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true, double tol = 1e-10) const override;
  OdGeBoundBlock2d boundBlock() const override;
  OdGeLinearEnt2d& transformBy(const OdGeMatrix2d& m) override;
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;

protected:
  OdGeLinearEnt2d() = default;
  OdGeLinearEnt2d(const OdGePoint2d& point, const OdGeVector2d& vector) : m_point(point), m_vector(vector) {}

  OdGePoint2d m_point;
  OdGeVector2d m_vector = OdGeVector2d(1.0, 0.0);
};
