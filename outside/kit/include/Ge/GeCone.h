// OdGeCone: a circular cone about an axis, from a base circle. Parameters: u the distance along the axis
// from the base origin (the height interval), v the angle about the axis from the reference axis
// (counter-clockwise seen from the axis's tip); the radius grows by sine/cosine per unit of u.
#pragma once

#include "Ge/GeInterval.h"
#include "Ge/GeSurface.h"

class ORVA_KIT_API OdGeCone : public OdGeSurface {
public:
  OdGeCone();  // half angle 45 degrees, base radius 1 about +Z, heights 0..1, a full turn
  OdGeCone(double cosineAngle, double sineAngle, const OdGePoint3d& baseOrigin, double baseRadius,
           const OdGeVector3d& axisOfSymmetry, const OdGeVector3d& refAxis, const OdGeInterval& height,
           double startAngle, double endAngle);

  double baseRadius() const { return m_radius; }
  OdGePoint3d baseCenter() const { return m_origin; }
  double halfAngle() const;
  void getHalfAngle(double& cosineAngle, double& sineAngle) const;
  OdGeVector3d axisOfSymmetry() const { return m_axis; }
  OdGeVector3d refAxis() const { return m_ref; }
  void getHeight(OdGeInterval& height) const { height = m_height; }
  void getAngles(double& startAngle, double& endAngle) const;
  // The apex on the axis (the base origin for a cylinder-like cone of half angle 0).
  OdGePoint3d apex() const;

  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGe::EntityId type() const override { return OdGe::kCone; }
  OdGeCone* copy() const override { return new OdGeCone(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCone& transformBy(const OdGeMatrix3d& m) override;

private:
  double m_cos = 0.7071067811865476, m_sin = 0.7071067811865476;
  OdGePoint3d m_origin;
  double m_radius = 1.0;
  OdGeVector3d m_axis = OdGeVector3d(0, 0, 1), m_ref = OdGeVector3d(1, 0, 0);
  OdGeInterval m_height = OdGeInterval(0.0, 1.0);
  double m_start = 0.0, m_end = 6.283185307179586;
};
