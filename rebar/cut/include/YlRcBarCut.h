// The bar cut: the section of a placed bar shown in a cut view. It keeps the bar reference it cuts and
// the definition of that bar as last known.
#pragma once

#include <cstdint>
#include <memory>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3dArray.h"
#include "PvReoCutViewApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class YlRcBarVertexArray;
class YlRcBarRowReference;

class PVREOCUTVIEW_API YlRcBarCut : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcBarCut);

public:
  YlRcBarCut();
  ~YlRcBarCut() override;

  // The bar reference that the cut cuts.
  OdDbObjectId getRefId() const;
  // The definition of the bar the cut shows: read from the bar when it opens and kept in the cut.
  OdDbObjectId getDefId() const;
  // The diameter of that definition's bar in metres; 0 when the definition does not open.
  double getBarDiameter() const;
  // Names the bar reference the cut cuts.
  void setRefId(OdDbObjectId id);
  // The formwork cut whose plane cuts the bar.
  OdDbObjectId getFormCutId() const;
  // The bar reference's placement at the cut's last update.
  OdGeMatrix3d getBarMatTransForm() const;
  // From the model into the cut view's drawing (identity until the view lays the cut out).
  OdGeMatrix3d getCutMatrix() const;
  void setCutMatrix(const OdGeMatrix3d& matrix);
  // The view's scale: X of length one becomes the drawing length of one model unit.
  OdGeMatrix3d getScaleMatrix() const;
  void setScaleMatrix(const OdGeMatrix3d& matrix);
  // The row dimensions hung at the cut: null when there are none.
  const OdArray<OdDbObjectId>* getDimIdArr() const;
  void setDimIdArray(const OdArray<OdDbObjectId>& ids);
  // Lists a dimension that measures the cut; 369 when it is listed already.
  Orva::ErrorStatus appendBarDimId(const OdDbObjectId& id);
  // The cut's bar in the drawing: the cut matrix after the bar's placement.
  virtual OdGeMatrix3d getTransMatrix() const;
  // The direction a dimension of this single cut measures along: type 1 and the bar's Z axis as drawn,
  // flat, when the bar is not seen along it; otherwise type 2 and the definition's tangent as drawn,
  // crossed with the Z axis and flat (the X axis when that vanishes).
  void getDimensionDir(OdGeVector3d& direction, OdInt32& type) const;
  // True when the cut plane lies across the bar: the plane of the bar (its placement's Z) is parallel to
  // the cut plane. The angle between the two normals comes back.
  bool isBarCutPerpendicular(double& angle) const;
  // The bar's shape as drawn: its solved vertices in drawing units under the cut's placement, an arc kept
  // as its start vertex (arcStart set, the arc's bulge about Z in fillet) followed by its end vertex.
  // Rebuilt from the definition at each call and owned by the cut; null when the definition does not open
  // or has no vertices.
  const YlRcBarVertexArray* getVertices() const;
  // The foot of the perpendicular from the drawing point onto the bar's first segment, found in the
  // definition's plane and returned in the drawing with the segment's direction there (towards the nearer
  // end). 145 with fewer than two vertices, 5 when there is no foot, else the definition's open status.
  Orva::ErrorStatus intersectPerpWith(const OdGePoint3d& point, OdGePoint3d& foot, OdGeVector3d& direction) const;

  // The cut view the cut lies in; the appending form adds it at the end of the list.
  OdDbObjectId getCutViewId() const;
  void getCutViewId(OdArray<OdDbObjectId>& ids) const override;
  void setCutViewId(const OdDbObjectId& id);
  // The descriptions drawn for the cut. 369 when the id is listed already, 370 when it is not there.
  const OdArray<OdDbObjectId>* getDescIdArr() const;
  // Replaces the description list, upgrading the cut for the time of the change when needed.
  void setDescIdArray(const OdArray<OdDbObjectId>& ids);
  Orva::ErrorStatus appendBarDescId(const OdDbObjectId& id);
  Orva::ErrorStatus removeBarDescId(const OdDbObjectId& id);
  // The cut view's cut plane, in model coordinates.
  OdGePlane getCutPlane() const;
  void setCutPlane(const OdGePlane& plane);
  // The drawing type (0 the cut points, 1 the projected bar) and the three further drawing choices.
  void getDrawingParams(OdInt32& type, OdInt32& diameter, OdInt32& choice, OdInt32& choice2) const;
  void setDrawingParams(OdInt32 type, OdInt32 diameter, OdInt32 choice, OdInt32 choice2);
  // The computed cut: where the bar crosses the cut plane, and its vertices projected into the view
  // (point, arc start) with the marks of those inside the depth; drawDiameter is the bar as drawn.
  const OdGePoint3dArray& getCutPoints() const;
  // Moves the point onto the nearest vertex of the projected bar (of the cut points when it has none);
  // non-zero when the cut has no geometry.
  Orva::ErrorStatus getNearVertex(OdGePoint3d& point) const;
  const OdGePoint3dArray& getProjectedPoints() const;
  void setCutGeometry(const OdGePoint3dArray& cutPoints, const OdGePoint3dArray& projected,
                      const OdArray<bool>& arcStarts, const OdArray<bool>& inside, double drawDiameter);
  // One piece of the projected bar per call, the cursor moving on: 0 two points (direction along them,
  // half the drawn diameter long), 366 a single point, 353 nothing more. wholeBar takes every vertex.
  virtual Orva::ErrorStatus getProjectExtrems(OdGePoint3d* points, OdGeVector3d& direction, int& cursor,
                                              bool wholeBar) const;

  // The values of the description masks: those of the bar reference, except the count (2) of a single cut
  // or of a row cut whose view does not lie in the world's XY plane, "1". 353 when the reference or the
  // row cut's view does not open.
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;

  YLRC_CUT_ENTITY_BASE_DEFAULTS_NO_TRANSFORM
  // The kit's transform: transformBy with neither flag.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // The kit's copy, marked as a copy until its first transform (and as made by an explode or an insert).
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // Tells the descriptions and dimensions of its lists that it goes or comes back.
  OdResult subErase(bool erasing) override;
  // Closed after a change: tells the descriptions and dimensions of its lists, which follow it.
  void subClose() override;
  // A description or row dimension erased leaves the description list, one brought back joins it again.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // A definition's change, with the formwork cut first in data: the cut takes that formwork cut when it
  // has none. A reference's change: the cut takes the bar's definition and placement, and, from a list of
  // two whose first entry is a formwork cut, that formwork cut when it has none.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // Moves the cut. withView: moved by its cut view, the cut matrix takes the motion. Otherwise, unless the
  // command moves the cut view itself (MOVE with the view selected: nothing), a selected view or 2D
  // formwork cut takes the cut along (movedWithView), or the motion, carried into the model, moves the
  // bar reference (force: also while the cut is not in a drawing). A copy made by an explode or an insert
  // takes the motion into its bar's placement and its view instead. eNotApplicable for a scaling of a lone
  // cut. The descriptions and dimensions not selected (none of a copy) are told with the motion, and a
  // single cut tells them once more without it and is no copy any more.
  virtual OdResult transformBy(const OdGeMatrix3d& xform, bool withView, bool force, bool& movedWithView);
  using YlRcEntity::transformBy;

protected:
  // The placements the cut keeps follow the bar's motion in the model (barMoved: the cut moved the bar).
  virtual void refreshPlacements(const OdGeMatrix3d& inModel, bool barMoved);
  // Tells the descriptions and dimensions not in `selected` of a change, with the motion when given.
  void tellMoved(const OdDbObjectIdArray& selected, const OdGeMatrix3d* xform);
  // After a transform: those not selected are told once more, without the motion, unless the cut view
  // is selected or the cut is a copy in the making or outside a drawing.
  void tellWhereNow();

private:
  OdResult readCutData(OdDbDwgFiler* filer, OdUInt32 version);

  friend class YlRcBarRowCut;  // its explode hands its own state on to the cuts of the pieces
  OdDbObjectId m_refId;
  mutable OdDbObjectId m_defId;
  OdDbObjectId m_formCutId;
  OdGeMatrix3d m_barMatTransForm;
  OdGeMatrix3d m_cutMatrix;
  OdGeMatrix3d m_scaleMatrix;
  OdArray<OdDbObjectId> m_dimIds;
  OdArray<OdDbObjectId> m_descIds;
  OdDbObjectId m_cutViewId;
  OdGePlane m_cutPlane;
  OdInt32 m_drawParams[4] = {0, 0, 0, 0};
  OdGePoint3dArray m_cutPoints;
  OdGePoint3dArray m_projected;
  OdArray<bool> m_arcStarts;
  OdArray<bool> m_inside;
  double m_drawDiameter = 0.0;
  bool m_telling = false;  // while the descriptions are told of a change
  bool m_toldOfMove = false;  // a transform told them already: the close after it need not
  bool m_justCloned = false;      // a copy not transformed yet; not filed
  bool m_clonedByInsert = false;  // that copy made by an explode or an insert; not filed
  mutable std::unique_ptr<YlRcBarVertexArray> m_vertices;  // the shape getVertices last handed out
};
typedef OdSmartPtr<YlRcBarCut> YlRcBarCutPtr;

// The cut of a row: one placement per bar of the row, none for a bar the cut does not meet.
class PVREOCUTVIEW_API YlRcBarRowCut : public YlRcBarCut {
  ODRX_DECLARE_MEMBERS(YlRcBarRowCut);

public:
  YlRcBarRowCut();
  ~YlRcBarRowCut() override;

  // The list becomes one entry per bar: the bar's placement (owned by the cut, valid while it stays open
  // and unchanged), or null for a bar not in the cut.
  void getTransMatrixArray(OdArray<const OdGeMatrix3d*>& matrices) const;
  // The placements of the bars; a bar whose flag is false is not in the cut.
  void setTransMatrixArray(const OdArray<OdGeMatrix3d>& matrices, const OdArray<bool>& inCut);
  // The marker of the bar of the cut nearest the world point: its index in the row plus one. 5 (marker
  // unchanged) when no bar is in the cut.
  OdResult getGSMarkerByPoint(const OdGePoint3d& point, OdInt32& marker) const;
  // Splits the cut for the pieces a row was exploded into: one entry of newIds per piece, in order, a new
  // cut in this cut's block, or null for a piece none of whose bars is in the cut. counts holds the bars of
  // each piece; empty, every bar is a piece of its own and gets a single bar cut. The pieces' references
  // are named by the pieces themselves; this cut stays as it is.
  OdResult explode(OdArray<OdDbObjectId>& newIds, const OdArray<int>& counts) const;
  // The projected pieces of one bar: the cut's own carried to that bar; 353 for a bar not in the cut.
  Orva::ErrorStatus getProjectExtrems(OdGePoint3d* points, OdGeVector3d& direction, int& cursor,
                                      unsigned int barIndex) const;
  using YlRcBarCut::getProjectExtrems;
  // Where a straight first bar of the row pierces the cut plane, in the view with z 0; false when the
  // row reference does not open, the bar is not straight or does not reach the plane.
  bool intersWithCutPlane(OdGePoint3d* point) const;
  // From the first bar's drawn origin to that point; zero when there is none.
  OdGeVector3d getTransVecToCutPnt() const;
  // The last motion of this copy while a drag moves it outside a drawing; null once it is in one.
  const OdGeMatrix3d* getPendingTransform() const { return m_pendingTransform.get(); }
  // One state per bar position (1 shown, 0 hidden); empty means all shown.
  const OdArray<OdInt32>* getBarVisibility() const;
  void setBarVisibility(const OdArray<OdInt32>* states);

  // Record: the bar cut's, then Int32 31, Int32 1, the placements (per bar Int32 1 and its coordinate
  // system, or Int32 0 for a bar not in the cut) and the visibility states. A record that ends after the
  // bar cut's part (written before the row level was filed) leaves both lists empty.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // Moves the row and its cut (a row cut outside a drawing keeps the motion pending when a bar is shown);
  // then its descriptions and dimensions not selected measure it again.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  using YlRcBarCut::transformBy;

protected:
  void refreshPlacements(const OdGeMatrix3d& inModel, bool barMoved) override;

private:
  // The cut plane's point of the straight first bar, in model coordinates.
  bool firstBarMeetsPlane(OdGePoint3d& point) const;
  // The first bar's placement and shape as the row gave them last, with the stamps of the row and its
  // definition they were read at; `read` false when the row gave none.
  struct FirstBar {
    OdDbObjectId row, definition;
    uint64_t rowRevision = 0, definitionRevision = 0;
    double units = 0.0;
    bool read = false;
    OdGeMatrix3d placement;
    OdGePoint3dArray shape;
  };
  bool readFirstBar(const YlRcBarRowReference& row, OdGeMatrix3d& placement, OdGePoint3dArray& shape) const;
  mutable FirstBar m_firstBar;

  OdArray<OdGeMatrix3d> m_matrices;
  OdArray<bool> m_inCut;
  OdArray<OdInt32> m_visibility;
  std::unique_ptr<OdGeMatrix3d> m_pendingTransform;
};
typedef OdSmartPtr<YlRcBarRowCut> YlRcBarRowCutPtr;
