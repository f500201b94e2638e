// The 2D formwork cut: the picture of one formwork cut placed in a cut view, with its own coordinate
// system and scale. It files which cut it shows, where, at what scale and in which cut view; the picture
// (copies of the cut's shapes in the 2D cut's frame) is made again from the cut whenever it is drawn, and
// only an in-memory copy carries it along. Grips and stretches edit the cut itself; moves, erasures and
// copies take the cut view along.
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "TZViewportDraw.h"
#include "YlRcEntity.h"
#include "YlShShapeApi.h"

class PVREOFORMWORK_API YlRcFormworkCut2d : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcFormworkCut2d);

public:
  YlRcFormworkCut2d();
  YlRcFormworkCut2d(OdDbObjectId cut3d, double scale);
  ~YlRcFormworkCut2d() override;

  // ---- entity operations, in slot order
  // True (nothing drawn) only while proxy graphics are collected: each viewport draws the picture.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // A 2D cut in a drawing makes its picture afresh and draws it through its draw context, shape i under
  // marker i + 1; one outside a drawing draws the picture it has, when it has one.
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  OdResult subOpen(OdDb::OpenMode mode) override { return OdDbEntity::subOpen(mode); }
  void subClose() override { OdDbEntity::subClose(); }
  // The cut view hears of it (unless this is a fresh copy, or an undo restores it).
  OdResult subErase(bool erasing) override;
  OdResult audit(OdDbAuditInfo*) override { return eOk; }
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // A copy without picture, fresh until its first move; the cut view is copied too unless it is selected.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // Never written out to another drawing by itself.
  OdDbObjectPtr subWblockClone(OdDbIdMapping&, OdDbObject*, bool) const override { return OdDbObjectPtr(); }
  // With doSubents the 3D cut takes the property too (and passes it on to its shapes).
  void setColor(const OdCmColor& color, bool doSubents = true) override;
  void setColorIndex(OdUInt16 colorIndex, bool doSubents = true) override;
  void setLayer(const OdDbObjectId& layerId, bool doSubents = true) override;
  void setLayer(const OdString& layerName, bool doSubents = true) override;
  void setLinetype(const OdDbObjectId& linetypeId, bool doSubents = true) override;
  void setLinetype(const OdString& linetypeName, bool doSubents = true) override;
  void setLinetypeScale(double scale, bool doSubents = true) override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  // The picture goes; the frame and scale vector follow the matrix; a 2D cut in a drawing moves its cut
  // view the same way unless the view is selected, this is a fresh copy or the two move together already.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // Plain entities of the picture as it is, all visible.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                             OdIntArray& geomIds) const override;
  // The picture's points, shape by shape; the counts per shape are kept for the moves.
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  // In a drawing the 3D cut's points move, by the offset divided by the scale; outside one the picture's.
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  // As the grips, once per 2D cut in one stretch, and not at all while whole elements are selected.
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                            OdGePoint3dArray& points, OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                            OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;
  // The picture's extents (made first when there is none); its origin when it has none.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult ifcOutFields(IFCFiler*) const override { return eOk; }
  OdResult ifcInFields(IFCFiler*) override { return eOk; }
  // Marks the 2D cut changed, so that it is drawn again.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  // Its cut view erased or brought back, the 2D cut follows.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // The formwork of the 3D cut; null when the 3D cut does not open.
  void getFormworkId(OdDbObjectId& id) const override;
  // Appends the cut view to ids.
  void getCutViewId(OdArray<OdDbObjectId>& ids) const override;

  // ---- the 2D cut's own virtual operations, in slot order
  virtual OdDbObjectId getCutViewId() const;
  virtual void set3dCut(OdDbObjectId id);
  virtual OdDbObjectId get3dCut() const;
  // The scale vector made unit length (a zero one stays) and multiplied by scale.
  virtual void setScale(const double& scale);
  virtual void setCoordSys(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                           const OdGeVector3d& z);
  virtual void getCoordSys(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const;
  virtual void setCutViewId(OdDbObjectId id);
  // The UCS, then (forced, or when the view does not look along the Z axis yet) a view along the Z axis
  // at the picture's extents.
  virtual void setView(bool force) const;
  // The 2D cut's frame, its axes at unit length (zero ones stay), made the current UCS.
  virtual void setUcs() const;

  // ---- non-virtual members
  // One new 2D cut outside any drawing per id, at the point of the same index, with the axes and scale;
  // the caller owns each (one reference). 5 and nothing made when the lists differ in length.
  static Orva::ErrorStatus make2dCuts(const OdArray<OdDbObjectId>& cuts, const OdGePoint3dArray& points,
                                      const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                                      double scale, OdArray<OdDbEntity*>& made);
  // The picture goes, to be made again at the next drawing.
  void destroyObjArray() const;
  // The origin laid into the world XY plane.
  void setToXYPlane();
  // A shape of the picture (still the 2D cut's); null outside the picture.
  YlShEntity* getYlShEntity(unsigned index) const;
  OdDbObjectId formworkId() const;
  double getScale() const;
  unsigned imageLength() const { return m_shapes.size(); }
  // Set while the 2D cut and its cut view move together (the one moving the other): neither passes the
  // move on again.
  bool isMovingItsView() const { return m_movingItsView; }
  void setMovingItsView(bool moving) { m_movingItsView = moving; }
  // The 2D cuts stretched in the running stretch, each passed on once; the plug-in's editor reactor
  // empties the list when a command ends.
  static void clearStretched();

protected:
  void destroy() const;
  // The picture as it is, through the host's traits, without markers.
  void viewportDraw(OdGiViewportDraw* draw) const;
  // The picture made afresh from the 3D cut and drawn through the context, which numbers the markers.
  void viewportDraw(OdGiViewportDraw* draw, const OdDbObjectId& cut3d, const OdGePoint3d& origin,
                    const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z, double scale,
                    TZViewportDraw& context) const;
  // The picture: copies of the 3D cut's shapes carried from its frame into (origin, x, y, z) and scaled
  // there; empty when the 3D cut does not open.
  void makeObjectArray(const OdDbObjectId& cut3d, const OdGePoint3d& origin, const OdGeVector3d& x,
                       const OdGeVector3d& y, const OdGeVector3d& z, double scale) const;

private:
  // The picture as the untyped list the point operations take.
  OdArray<void*> imageList() const;
  // The shape under a selection marker of the last drawing (null outside the picture), with its own marker.
  const YlShEntity* shapeOfMarker(OdGsMarker marker, int32_t& own) const;
  template <class Change>
  void passTo3dCut(bool doSubents, Change change);
  OdResult moveImagePoints(const OdIntArray& indices, const OdGeVector3d& offset, int mode);

  OdDbObjectId m_formworkCutId;
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d m_zAxis = OdGeVector3d::kZAxis;
  OdGeVector3d m_scaleVector = OdGeVector3d(1, 0, 0);
  OdDbObjectId m_cutViewId;
  mutable TZViewportDraw m_drawContext;
  // Derived from the 3D cut: made again by drawing and measuring.
  mutable OdArray<YlShEntityPtr> m_shapes;
  mutable OdArray<OdInt32> m_gripCounts;
  OdInt32 m_classVersion = 1;
  bool m_freshClone = false;
  bool m_movingItsView = false;
};
typedef OdSmartPtr<YlRcFormworkCut2d> YlRcFormworkCut2dPtr;
