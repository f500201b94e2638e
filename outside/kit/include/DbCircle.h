// OdDbCircle: a full circle. Parameter = angle from the entity's X axis (normal.perpVector(), the
// arbitrary-axis rule) counter-clockwise about the normal, 0 .. 2 pi.
#pragma once

#include "DbCurve.h"

class OdGeCircArc3d;

// The curve members shared by circles and arcs.
#define ODDB_CIRCULAR_CURVE_MEMBERS                                                                          \
  using OdDbCurve::getSplitCurves;                                                                       \
  OdResult getStartParam(double& param) const override;                                                  \
  OdResult getEndParam(double& param) const override;                                                    \
  OdResult getArea(double& area) const override;                                                         \
  OdResult getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const override;     \
  OdResult getOffsetCurves(double offsetDist, OdRxObjectPtrArray& curves) const override;                \
  OdResult reverseCurve() override;                                                                      \
  OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const override;     \
  OdResult setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal = nullptr,                    \
                            const OdGeTol& tol = OdGeContext::gTol) override;                            \
  OdGeCurve3d* intersectionCurve(bool extend) const override;                                            \
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;                                           \
  OdResult subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;         \
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;                                     \
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;                                     \
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;                                \
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;           \
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;                          \
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;        \
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,           \
                             const OdGePoint3d& last, const OdGeMatrix3d& view, OdGePoint3dArray& points, \
                             OdIntArray& geomIds) const override;                                        \
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;                                            \
  OdResult dwgInFields(OdDbDwgFiler* filer) override;                                                    \
  void dwgOutFields(OdDbDwgFiler* filer) const override;                                                 \
  OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                    \
  void dxfOutFields(OdDbDxfFiler* filer) const override

class ORVA_KIT_API OdDbCircle : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDbCircle);

public:
  OdDbCircle();
  ~OdDbCircle() override;

  OdGePoint3d center() const;
  void setCenter(const OdGePoint3d& center);
  // A negative or non-finite radius throws OdError(eInvalidInput).
  double radius() const;
  void setRadius(double radius);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  double diameter() const { return 2.0 * radius(); }
  double circumference() const;

  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  ODDB_CIRCULAR_CURVE_MEMBERS;

  // The geometry circle (reference vector = the entity's X axis).
  OdGeCircArc3d geCircle() const;

private:
  OdGePoint3d m_center;
  double m_radius = 0.0;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  double m_thickness = 0.0;
};
typedef OdSmartPtr<OdDbCircle> OdDbCirclePtr;
