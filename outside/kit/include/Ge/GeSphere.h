// OdGeSphere: parameters u the latitude (-pi/2 at the south pole, pi/2 at the north), v the longitude
// about the north axis from the reference axis.
#pragma once

#include "Ge/GeSurface.h"

class ORVA_KIT_API OdGeSphere : public OdGeSurface {
public:
  OdGeSphere();  // unit sphere about the origin, north +Z
  OdGeSphere(double radius, const OdGePoint3d& center, const OdGeVector3d& northAxis, const OdGeVector3d& refAxis,
             double startAngleU, double endAngleU, double startAngleV, double endAngleV);

  double radius() const { return m_radius; }
  OdGePoint3d center() const { return m_center; }
  OdGeVector3d northAxis() const { return m_north; }
  OdGeVector3d refAxis() const { return m_ref; }
  void getAnglesInU(double& start, double& end) const;
  void getAnglesInV(double& start, double& end) const;

  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGe::EntityId type() const override { return OdGe::kSphere; }
  OdGeSphere* copy() const override { return new OdGeSphere(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeSphere& transformBy(const OdGeMatrix3d& m) override;

private:
  double m_radius = 1.0;
  OdGePoint3d m_center;
  OdGeVector3d m_north = OdGeVector3d(0, 0, 1), m_ref = OdGeVector3d(1, 0, 0);
  double m_u0 = -1.5707963267948966, m_u1 = 1.5707963267948966, m_v0 = 0.0, m_v1 = 6.283185307179586;
};
