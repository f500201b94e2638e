// OdDb3dPolyline: a chain of straight segments through OdDb3dPolylineVertex objects (see DbVertex.h) in
// space. Parameter = vertex index + fraction (the geometry polyline's parametrisation).
#pragma once

#include "Db2dPolyline.h"

class ORVA_KIT_API OdDb3dPolyline : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDb3dPolyline);

public:
  OdDb3dPolyline();
  ~OdDb3dPolyline() override;

  OdDb::Poly3dType polyType() const;
  void setPolyType(OdDb::Poly3dType type);
  void setClosed(bool closed);
  void makeClosed() { setClosed(true); }
  void makeOpen() { setClosed(false); }
  bool isClosed() const override;

  OdDbObjectId appendVertex(OdDb3dPolylineVertex* vertex);
  OdDbObjectIteratorPtr vertexIterator() const;
  // The positions of the vertices drawn (all but the fit vertices of a spline kind), in order.
  OdGePoint3dArray points() const;

  OdResult reverseCurve() override;
  // Simple 3D polylines through the vertices between the sorted parameters (repeats and the ends dropped),
  // each with this polyline's properties.
  using OdDbCurve::getSplitCurves;
  OdResult getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const override;
  OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdResult setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal = nullptr,
                            const OdGeTol& tol = OdGeContext::gTol) override;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  // Erasing the polyline erases (or unerases) its vertices with it.
  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  mutable OdDb2dPolyline::Vertices m_vertices;
  OdDb::Poly3dType m_type = OdDb::k3dSimplePoly;
  bool m_closed = false;
};
typedef OdSmartPtr<OdDb3dPolyline> OdDb3dPolylinePtr;
