// OdDbEllipse: an ellipse or elliptical arc. Parameter t gives center + cos t * majorAxis +
// sin t * minorAxis, minorAxis = radiusRatio * (normal x majorAxis). The arc runs from startParam to
// endParam (plus 2 pi when not above). Angles (startAngle/endAngle) are geometric angles from the
// major axis about the normal; paramAtAngle/angleAtParam convert.
#pragma once

#include "DbCurve.h"

class OdGeEllipArc3d;

class ORVA_KIT_API OdDbEllipse : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDbEllipse);

public:
  using OdDbCurve::getClosestPointTo;
  using OdDbCurve::getFirstDeriv;
  using OdDbCurve::getSecondDeriv;
  using OdDbCurve::getSplitCurves;
  using OdDbCurve::extend;

  OdDbEllipse();
  ~OdDbEllipse() override;

  OdGePoint3d center() const;
  void setCenter(const OdGePoint3d& center);
  OdGeVector3d normal() const;
  OdGeVector3d majorAxis() const;
  OdGeVector3d minorAxis() const;
  double radiusRatio() const;
  // A ratio outside (0, 1] throws OdError(eInvalidInput).
  void setRadiusRatio(double ratio);
  double startAngle() const;
  double endAngle() const;
  void setStartAngle(double angle);
  void setEndAngle(double angle);
  double startParam() const;
  double endParam() const;
  void setStartParam(double param);
  void setEndParam(double param);
  double paramAtAngle(double angle) const;
  double angleAtParam(double param) const;
  void get(OdGePoint3d& center, OdGeVector3d& unitNormal, OdGeVector3d& majorAxis, double& radiusRatio,
           double& startAngle, double& endAngle) const;
  // A zero normal or major axis, axes not perpendicular, or a bad ratio give eInvalidInput (unchanged).
  OdResult set(const OdGePoint3d& center, const OdGeVector3d& unitNormal, const OdGeVector3d& majorAxis,
               double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
  bool isNull() const;

  bool isClosed() const override;
  bool isPeriodic() const override { return isClosed(); }
  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getArea(double& area) const override;
  OdResult getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const override;
  OdResult reverseCurve() override;
  OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdResult setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal = nullptr,
                            const OdGeTol& tol = OdGeContext::gTol) override;
  OdGeCurve3d* intersectionCurve(bool extend) const override;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                             const OdGeMatrix3d& view, OdGePoint3dArray& points, OdIntArray& geomIds) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  OdGeEllipArc3d geEllipse() const;

private:
  OdGePoint3d m_center;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdGeVector3d m_majorAxis = OdGeVector3d(1.0, 0.0, 0.0);
  double m_ratio = 1.0;
  double m_startParam = 0.0;
  double m_endParam = 6.28318530717958647692;
};
typedef OdSmartPtr<OdDbEllipse> OdDbEllipsePtr;
