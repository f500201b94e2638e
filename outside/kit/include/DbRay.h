// OdDbRay: a half-line from basePoint along unitDir. Parameter = distance from the base point.
#pragma once

#include "DbCurve.h"

// Holds an unbounded curve as just two values, a base point and a direction, from which its curve
// answers follow. The setters change that pair, while the overrides present it to generic curve
// code, to geometry conversion, to grips and drawing, and to the DWG and DXF filers.
class ORVA_KIT_API OdDbRay : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDbRay);

public:
  using OdDbCurve::getClosestPointTo;
  using OdDbCurve::getFirstDeriv;
  using OdDbCurve::getSecondDeriv;
  using OdDbCurve::getSplitCurves;
  using OdDbCurve::extend;

  OdDbRay();
  ~OdDbRay() override;

  OdGePoint3d basePoint() const;
  void setBasePoint(const OdGePoint3d& point);
  OdGeVector3d unitDir() const;
  // A zero vector throws OdError(eInvalidInput); the direction is kept unit.
  void setUnitDir(const OdGeVector3d& direction);
  OdGePoint3d secondPoint() const;
  void setSecondPoint(const OdGePoint3d& point);

  // A half-line cannot come back to its base point, so the answer needs no look at the fields.
  bool isClosed() const override { return false; }
  OdResult getStartParam(double& param) const override;
  // Unbounded: eNotApplicable.
  OdResult getEndParam(double& param) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  // Relies on the unit direction: parameter 5 then lies 5 units from the base, where a direction
  // of length 2 would put it 10 units away.
  OdResult getDistAtParam(double param, double& dist) const override;
  OdResult getParamAtDist(double dist, double& param) const override;
  OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdResult setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal = nullptr,
                            const OdGeTol& tol = OdGeContext::gTol) override;
  OdGeCurve3d* intersectionCurve(bool extend) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_base;
  // Starts as the X axis so that a ray is already unit length before any setter runs.
  OdGeVector3d m_dir = OdGeVector3d(1.0, 0.0, 0.0);
};
typedef OdSmartPtr<OdDbRay> OdDbRayPtr;
