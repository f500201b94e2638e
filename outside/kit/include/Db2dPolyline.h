// OdDb2dPolyline: a polyline in the plane of its normal at its elevation whose vertices are separate
// OdDb2dVertex objects (see DbVertex.h). Curve queries work on the vertices of the kind drawn (all but
// spline control vertices for the simple and fit kinds, the control vertices for spline kinds) exactly
// as OdDbPolyline does: parameter = vertex index + fraction. Split and offset pieces are OdDbPolylines.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbVertex.h"

class OdDbPolyline;

class ORVA_KIT_API OdDb2dPolyline : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDb2dPolyline);

public:
  using OdDbCurve::extend;
  using OdDbCurve::getClosestPointTo;
  using OdDbCurve::getFirstDeriv;
  using OdDbCurve::getSecondDeriv;
  using OdDbCurve::getSplitCurves;

  OdDb2dPolyline();
  ~OdDb2dPolyline() override;

  OdDb::Poly2dType polyType() const;
  void setPolyType(OdDb::Poly2dType type);
  double elevation() const;
  void setElevation(double elevation);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  double defaultStartWidth() const;
  void setDefaultStartWidth(double width);
  double defaultEndWidth() const;
  void setDefaultEndWidth(double width);
  void setClosed(bool closed);
  void makeClosed() { setClosed(true); }
  void makeOpen() { setClosed(false); }
  bool isClosed() const override;

  // Takes the vertex (new, not in a database); answers its id (null outside a database).
  OdDbObjectId appendVertex(OdDb2dVertex* vertex);
  // The vertices in order; entity(mode) opens each (or hands out the held object outside a database).
  OdDbObjectIteratorPtr vertexIterator() const;
  // The world point of a vertex of this polyline.
  OdGePoint3d vertexPosition(const OdDb2dVertex& vertex) const;
  double length() const;
  // The same shape as a lightweight polyline (not in a database).
  OdSmartPtr<OdDbPolyline> toPolyline(bool allVertices = false) const;

  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getPointAtParam(double param, OdGePoint3d& point) const override;
  OdResult getParamAtPoint(const OdGePoint3d& point, double& param) const override;
  OdResult getDistAtParam(double param, double& dist) const override;
  OdResult getParamAtDist(double dist, double& param) const override;
  OdResult getFirstDeriv(double param, OdGeVector3d& deriv) const override;
  OdResult getSecondDeriv(double param, OdGeVector3d& deriv) const override;
  OdResult getClosestPointTo(const OdGePoint3d& givenPoint, OdGePoint3d& pointOnCurve, bool extend = false) const override;
  OdResult getArea(double& area) const override;
  OdResult getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const override;
  OdResult getOffsetCurves(double offsetDist, OdRxObjectPtrArray& curves) const override;
  OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCurve3d* intersectionCurve(bool extend) const override;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  // Erasing the polyline erases (or unerases) its vertices with it.
  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The vertex objects: ids in a database, held objects outside one.
  struct Vertices {
    OdDbObjectIdArray ids;
    OdArray<OdDbEntityPtr> held;
  };

private:
  mutable Vertices m_vertices;
  OdDb::Poly2dType m_type = OdDb::k2dSimplePoly;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  double m_defaultStartWidth = 0.0;
  double m_defaultEndWidth = 0.0;
  bool m_closed = false;
};
typedef OdSmartPtr<OdDb2dPolyline> OdDb2dPolylinePtr;
