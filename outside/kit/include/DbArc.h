// OdDbArc: a circular arc, counter-clockwise about its normal from the start angle to the end angle.
// Angles are measured from the entity's X axis (normal.perpVector()) about the normal and kept in
// [0, 2 pi). Parameter = angle: the arc runs from startAngle to endAngle, plus 2 pi when the end angle
// is not above the start angle.
#pragma once

#include "DbCircle.h"

class ORVA_KIT_API OdDbArc : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDbArc);

public:
  OdDbArc();
  ~OdDbArc() override;

  OdGePoint3d center() const;
  void setCenter(const OdGePoint3d& center);
  double radius() const;
  void setRadius(double radius);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  double startAngle() const;
  void setStartAngle(double angle);
  double endAngle() const;
  void setEndAngle(double angle);
  // The included angle, in (0, 2 pi].
  double totalAngle() const;
  double length() const { return radius() * totalAngle(); }

  bool isClosed() const override { return false; }
  ODDB_CIRCULAR_CURVE_MEMBERS;
  OdResult extend(double newParam) override;
  OdResult extend(bool extendStart, const OdGePoint3d& toPoint) override;

  OdGeCircArc3d geArc() const;

private:
  OdGePoint3d m_center;
  double m_radius = 0.0;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  double m_thickness = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
};
typedef OdSmartPtr<OdDbArc> OdDbArcPtr;
