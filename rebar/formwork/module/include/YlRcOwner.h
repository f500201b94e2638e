// The owner of shape sub-entities: an entity whose whole geometry is a list of shapes that it creates,
// keeps, files inside its own record and draws. The formwork cut derives from it.
#pragma once

#include "TZViewportDraw.h"
#include "YlRcEntity.h"
#include "YlShShapeApi.h"

class PVREOFORMWORK_API YlRcOwner : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcOwner);

public:
  YlRcOwner();
  ~YlRcOwner() override;

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void subClose() override;
  OdResult subErase(bool erasing) override;
  OdResult audit(OdDbAuditInfo* auditInfo) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                             OdIntArray& geomIds) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;

  // Converts a line, arc, circle, ellipse or lightweight polyline into a shape and appends it; other
  // entities add nothing. Always eOk.
  OdResult appendEntity(OdDbEntity* entity);
  // Each id that opens is converted; with eraseSource the entity is erased afterwards. 4 for an owner
  // outside a database.
  OdResult appendEntity(const OdArray<OdDbObjectId>& ids, bool eraseSource);
  void destroyObjArray();
  // A separate copy of every shape, in order, through its graphic block; the caller owns them.
  void copyObjectsToVoidArray(OdArray<void*>& copies) const;

protected:
  mutable OdArray<OdInt32> m_gripOffsets;
  OdArray<YlShEntityPtr> m_shapes;
  mutable TZViewportDraw m_drawContext;
  OdInt32 m_classVersion = 1001;
};
typedef OdSmartPtr<YlRcOwner> YlRcOwnerPtr;
