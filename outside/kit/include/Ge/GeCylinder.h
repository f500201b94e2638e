// OdGeCylinder: a circular cylinder. Parameters: u the distance along the axis from the origin (the
// height interval), v the angle about the axis from the reference axis.
#pragma once

#include "Ge/GeInterval.h"
#include "Ge/GeSurface.h"

class ORVA_KIT_API OdGeCylinder : public OdGeSurface {
public:
  OdGeCylinder();  // radius 1 about +Z, heights 0..1, a full turn
  OdGeCylinder(double radius, const OdGePoint3d& origin, const OdGeVector3d& axisOfSymmetry,
               const OdGeVector3d& refAxis, const OdGeInterval& height, double startAngle, double endAngle);

  double radius() const { return m_radius; }
  OdGePoint3d origin() const { return m_origin; }
  OdGeVector3d axisOfSymmetry() const { return m_axis; }
  OdGeVector3d refAxis() const { return m_ref; }
  void getHeight(OdGeInterval& height) const { height = m_height; }
  void getAngles(double& startAngle, double& endAngle) const;

  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGe::EntityId type() const override { return OdGe::kCylinder; }
  OdGeCylinder* copy() const override { return new OdGeCylinder(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCylinder& transformBy(const OdGeMatrix3d& m) override;

private:
  double m_radius = 1.0;
  OdGePoint3d m_origin;
  OdGeVector3d m_axis = OdGeVector3d(0, 0, 1), m_ref = OdGeVector3d(1, 0, 0);
  OdGeInterval m_height = OdGeInterval(0.0, 1.0);
  double m_start = 0.0, m_end = 6.283185307179586;
};
