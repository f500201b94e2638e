// OdGeTorus: parameters u the angle about the tube (0 outermost, towards the axis's tip first), v the
// angle about the axis of symmetry from the reference axis.
#pragma once

#include "Ge/GeSurface.h"

class ORVA_KIT_API OdGeTorus : public OdGeSurface {
public:
  OdGeTorus();  // ring radius 2, tube radius 1, about +Z
  OdGeTorus(double majorRadius, double minorRadius, const OdGePoint3d& origin, const OdGeVector3d& axisOfSymmetry,
            const OdGeVector3d& refAxis, double startAngleU, double endAngleU, double startAngleV, double endAngleV);

  double majorRadius() const { return m_major; }
  double minorRadius() const { return m_minor; }
  OdGePoint3d center() const { return m_origin; }
  OdGeVector3d axisOfSymmetry() const { return m_axis; }
  OdGeVector3d refAxis() const { return m_ref; }
  void getAnglesInU(double& start, double& end) const;
  void getAnglesInV(double& start, double& end) const;

  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGe::EntityId type() const override { return OdGe::kTorus; }
  OdGeTorus* copy() const override { return new OdGeTorus(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeTorus& transformBy(const OdGeMatrix3d& m) override;

private:
  double m_major = 2.0, m_minor = 1.0;
  OdGePoint3d m_origin;
  OdGeVector3d m_axis = OdGeVector3d(0, 0, 1), m_ref = OdGeVector3d(1, 0, 0);
  double m_u0 = -3.141592653589793, m_u1 = 3.141592653589793, m_v0 = 0.0, m_v1 = 6.283185307179586;
};
