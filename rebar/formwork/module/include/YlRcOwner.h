// The owner of shape sub-entities: an entity whose whole geometry is a list of shapes that it creates,
// keeps, files inside its own record and draws. The formwork cut derives from it.
#pragma once

#include "DbSubentId.h"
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
  // A new owner of the same class with this one's record, placed under the owner as the kit places
  // entities; null when this owner has a valid clone in the mapping already.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // With doSubents the shapes take the property first.
  void setColor(const OdCmColor& color, bool doSubents = true) override;
  void setColorIndex(OdUInt16 colorIndex, bool doSubents = true) override;
  void setLayer(const OdDbObjectId& layerId, bool doSubents = true) override;
  void setLayer(const OdString& layerName, bool doSubents = true) override;
  void setLinetype(const OdDbObjectId& linetypeId, bool doSubents = true) override;
  void setLinetype(const OdString& linetypeName, bool doSubents = true) override;
  void setLinetypeScale(double scale, bool doSubents = true) override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                             OdIntArray& geomIds) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // The shapes under the two markers intersected with each other (this owner as the other entity), or the
  // shape under this entity's marker with the other entity. Always eOk.
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                            OdGePoint3dArray& points, OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                            OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // A new shape, in no drawing, equal to the shape entity the path's first id names; null when that id
  // does not open as a shape entity. The kit has no sub-entity protocol to call it: it is the owner's own.
  virtual OdDbEntityPtr subSubentPtr(const OdDbFullSubentPath& path) const;
  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // The owner offers no sub-entity paths: eNotApplicable.
  OdResult subGetSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker gsMark, const OdGePoint3d& pickPoint,
                                       const OdGeMatrix3d& viewXform, int& numPaths, OdDbFullSubentPath*& subentPaths,
                                       int numInserts, OdDbObjectId* entAndInsertStack) const override;

  // Converts a line, arc, circle, ellipse or lightweight polyline into a shape and appends it; other
  // entities add nothing. A line, arc, circle or ellipse loses its extended data (it is opened for write
  // for it); the shape keeps neither extended data nor persistent reactors. Always eOk.
  OdResult appendEntity(OdDbEntity* entity);
  // Each id that opens is converted; with eraseSource the entity is erased afterwards. 4 for an owner
  // outside a database.
  OdResult appendEntity(const OdArray<OdDbObjectId>& ids, bool eraseSource);
  void destroyObjArray();
  // A separate copy of every shape, in order, through its graphic block; the caller owns them.
  void copyObjectsToVoidArray(OdArray<void*>& copies) const;

protected:
  // With doSubents the change goes to every shape (write access asserted in any case).
  template <class Change>
  void changeShapes(bool doSubents, Change change);
  // The shape at an index, null outside the list.
  const YlShEntity* shapeAt(int32_t index) const;
  // The shape index and the shape's own marker of a selection marker the last drawing handed out.
  void shapeOfMarker(OdGsMarker marker, int32_t& index, int32_t& own) const;
  // Leaves the object the extended data of no application.
  static void removeXData(OdDbObject* object);

  mutable OdArray<OdInt32> m_gripOffsets;
  OdArray<YlShEntityPtr> m_shapes;
  mutable TZViewportDraw m_drawContext;
  OdInt32 m_classVersion = 1001;
};
typedef OdSmartPtr<YlRcOwner> YlRcOwnerPtr;
