// The bar cut: the section of a placed bar shown in a cut view. It keeps the bar reference it cuts and
// the definition of that bar as last known.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "DbObjectId.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeTol.h"
#include "PvReoCutViewApi.h"
#include "TzDrawCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcEntity.h"
#include "YlRcKitHeap.h"
#include "YlRcReadNormal.h"

class OdDbPolyline;
class YlRcBarVertexArray;
class YlRcBarReference;
class YlRcBarRowReference;
class YlRcCutView;
class YlRcDraw;
class YlRcFormworkCut;
struct YlRcBarCutRecord;

// True when the definition the last cut computation (or explode) examined is a spatial one.
PVREOCUTVIEW_API extern bool spatialBarFlag;

// The arc that stands for a bend from start to end between the straight legs before-start and end-after,
// as the bend is seen in the view: 1 when one was found, with its bulge and shape (0 the bend as it is;
// 1 and 2 a straight piece, the extra point, before or after an arc ending at equal distances from the
// legs' corner; 3 a half turn redrawn as a half circle, start and end moved), 0 otherwise.
PVREOCUTVIEW_API int ProjectedBendArc(const OdGePoint3d& before, OdGePoint3d& start, OdGePoint3d& end,
                                      const OdGePoint3d& after, double& bulge, int& shape, OdGePoint3d& extra);
// True when the count segments of the polyline from vertex first all lie at that vertex (a count of 0 or
// less, too); a vertex the polyline does not have is not there.
PVREOCUTVIEW_API bool IsPointRun(const OdDbPolyline* polyline, int first, int count);
// The inverse, or the matrix itself when its determinant is below the tolerance's point value.
PVREOCUTVIEW_API OdGeMatrix3d InverseOrCopy(const OdGeMatrix3d& matrix, const OdGeTol& tol);

class PVREOCUTVIEW_API YlRcBarCut : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcBarCut);

public:
  // On the kit's heap, as the bar objects.
  YLRC_KIT_HEAP_OPERATORS
  YlRcBarCut();
  // A cut of the reference's bar, placed by the matrix (identity when none), in the view's planes, on the
  // layer given. The cut computes itself later (setCutPointArray).
  YlRcBarCut(OdDbObjectId definitionId, OdDbObjectId referenceId, OdDbObjectId formworkCutId,
             const OdGeMatrix3d* barMatrix, OdGePlane cutPlane, OdGePlane depthPlane, OdGeVector3d projectDir,
             OdDbObjectId layerId);
  // The same without a reference: a bar placed into a cut view by hand.
  YlRcBarCut(OdDbObjectId definitionId, OdDbObjectId formworkCutId, const OdGeMatrix3d* barMatrix,
             OdGePlane cutPlane, OdGePlane depthPlane, OdGeVector3d projectDir, OdDbObjectId layerId);
  // Every member of the source, lists copied; the copy is visible, not cloned with a view nor by an
  // insert, has drawn nothing yet, and takes no entity properties from the source.
  YlRcBarCut(const YlRcBarCut& source);
  YlRcBarCut& operator=(const YlRcBarCut&) = delete;
  ~YlRcBarCut() override;

  // The bar reference that the cut cuts.
  OdDbObjectId getRefId() const;
  // The definition of the bar the cut shows: read from the bar when it opens, kept in the cut only when it
  // is open for write.
  OdDbObjectId getDefId() const;
  // The diameter of the definition's bar (storage units); the one the last computation took when the
  // definition does not open.
  double getBarDiameter() const;
  // Names the bar reference the cut cuts (open for write).
  void setRefId(OdDbObjectId id);
  // The formwork cut whose plane cuts the bar, as the cut keeps it (none until it is told or open for write).
  OdDbObjectId getFormCutId() const;
  void setFormCutId(OdDbObjectId id);
  // The formwork cut the cut works with now, which every reader and the filing take: the kept one unless
  // it is none or erased, else the one its bar names.
  OdDbObjectId formCutInForce() const;
  // The bar's placement.
  OdGeMatrix3d getBarMatTransForm() const;
  void setBarMatTransForm(OdGeMatrix3d matrix);
  virtual void setFormMatrix(const OdGeMatrix3d& matrix);
  // From the model into the cut view's drawing (identity until the view lays the cut out). The setters
  // put the view's scale in front of the matrix given; setCutMatrixC stores it as it is.
  OdGeMatrix3d getCutMatrix() const;
  void setCutMatrix(const OdGeMatrix3d& matrix);
  // The alignment of the model frame (the second) onto the view frame (the first), after the scale.
  void setCutMatrix(const OdGePoint3d& viewOrigin, const OdGeVector3d& viewX, const OdGeVector3d& viewY,
                    const OdGeVector3d& viewZ, const OdGePoint3d& modelOrigin, const OdGeVector3d& modelX,
                    const OdGeVector3d& modelY, const OdGeVector3d& modelZ);
  void setCutMatrixC(OdGeMatrix3d matrix);
  // The view's scale: X of length one becomes the drawing length of one model unit.
  OdGeMatrix3d getScaleMatrix() const;
  void setScaleMatrix(const OdGeMatrix3d& matrix);
  // A uniform scaling about the insertion point.
  void setScaleMatrix(double scale);
  // The base point of the view's scale (open for write).
  void setInsPoint(OdGePoint3d point);
  // The row dimensions hung at the cut; never null for a constructed cut.
  const OdArray<OdDbObjectId>* getDimIdArr() const;
  // Replace the lists by copies (null: empty), upgrading the cut for the time of the change when needed.
  void setDimIdArray(const OdArray<OdDbObjectId>* ids);
  void setDimIdArray(const OdArray<OdDbObjectId>& ids);
  // Lists a dimension that measures the cut, or takes it out: 20 without a list, 369 when it is listed
  // already, 370 when it is not there.
  Orva::ErrorStatus appendBarDimId(const OdDbObjectId& id);
  Orva::ErrorStatus removeBarDimId(const OdDbObjectId& id);
  // Appends the objects that the cut's row dimensions describe, in order, repeats included.
  void getBCFromBSDescription(OdArray<OdDbObjectId>& ids) const;
  // Empties the target (when there is one) and copies the source's ids into it.
  static void FillObjectIdArray(const OdArray<OdDbObjectId>* source, OdArray<OdDbObjectId>* target);
  // The cut's bar in the drawing: the cut matrix after the bar's placement.
  virtual OdGeMatrix3d getTransMatrix() const;
  // The direction a dimension of this single cut measures along: type 1 and the bar's Z axis as drawn,
  // flat, when the bar is not seen along it; otherwise type 2 and the definition's tangent as drawn,
  // crossed with the Z axis and flat (the X axis when that vanishes); of length one.
  void getDimensionDir(OdGeVector3d& direction, OdInt32& type) const;
  // The computation's perpendicular flag; with it the angle of the bar's X axis (the arc cosine of the
  // placement's first entry), 0 without.
  bool isBarCutPerpendicular(double& angle) const;
  // The bar crosses the cut plane square and is drawn as a section (set by the computation).
  bool isPerpendicular() const;
  // The computed vertices of the cut (see setCutPointArray); replaced by each computation.
  const YlRcBarVertexArray* getVertices() const;
  // Every computed vertex transformed by the matrix; nothing else changes.
  void transCutPointArray(OdGeMatrix3d matrix);
  // The foot of the perpendicular from the drawing point onto the bar's first segment, found in the
  // definition's own coordinates (through the cut's transformation and unit factor) and returned in the
  // drawing, flat, with the segment's direction there. 145 with fewer than two vertices, 5 when there is
  // no foot, else the definition's open status.
  Orva::ErrorStatus intersectPerpWith(const OdGePoint3d& point, OdGePoint3d& foot, OdGeVector3d& direction) const;
  // The definition's mark as a number; -1 when the definition does not open.
  OdInt32 getNrItem() const;
  // The formwork of the cut's view; the null id when the view does not open.
  void getFormworkId(OdDbObjectId& id) const override;
  // True when the id names a bar definition whose 2D drawing is not hidden.
  bool SetVisibilityFromDef(OdDbObjectId definitionId) const;

  // The cut view the cut lies in; the appending form adds it at the end of the list.
  OdDbObjectId getCutViewId() const;
  void getCutViewId(OdArray<OdDbObjectId>& ids) const override;
  void setCutViewId(const OdDbObjectId& id);
  // Set by the cut view when the cut is cloned with it; not filed.
  int getIsCutViewCloned() const;
  void setIsCutViewCloned(int value);
  // The descriptions drawn for the cut; never null for a constructed cut. 20 without a list, 369 when
  // the id is listed already, 370 when it is not there.
  const OdArray<OdDbObjectId>* getDescIdArr() const;
  // 3 while a grip move, 2 while a stretch is passed on to the reference, else 0.
  OdInt32 getEditMode() const { return editMode; }
  void setDescIdArray(const OdArray<OdDbObjectId>* ids);
  void setDescIdArray(const OdArray<OdDbObjectId>& ids);
  Orva::ErrorStatus appendBarDescId(const OdDbObjectId& id);
  Orva::ErrorStatus removeBarDescId(const OdDbObjectId& id);
  // The cut view's cut plane and depth plane, in model coordinates.
  OdGePlane getCutPlane() const;
  void setCutPlane(OdGePlane plane);
  OdGePlane getDepthPlane() const;
  void setDepthPlane(OdGePlane plane);
  // Whether the cut is drawn.
  bool getDrawingVisibility() const;
  // The drawing type (0 the cut points, 1 the projected bar, 2 a scheme line) and the three further
  // drawing choices; the form with the bool also the true-width flag.
  virtual void getDrawingParams(Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                                Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2,
                                bool& trueWidth) const;
  virtual void getDrawingParams(Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                                Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2) const;
  void getDrawingParams(OdInt32& type, OdInt32& diameter, OdInt32& choice, OdInt32& choice2) const;
  // Stores the drawing choices (and the true-width flag) and computes the cut afresh.
  void setDrawingParams(OdInt32 type, OdInt32 diameter, OdInt32 choice, OdInt32 choice2);
  void setDrawingParams(OdInt32 type, OdInt32 diameter, OdInt32 choice, OdInt32 choice2, bool trueWidth);
  // The drawing choices of the view (null: the cut's own view, nothing when it does not open), or given.
  void setProjectStyle(const YlRcCutView* view);
  void setProjectStyle(bool trueWidth, Mobrel::TzDrawCutType type, Mobrel::TzDrawCutDiameter diameter,
                       Mobrel::TzDrawCutChoice choice, Mobrel::TzDrawCutChoice choice2);
  // Computes the cut and lays it out in the view: the scale and the alignment of the model frame onto the
  // view frame, then the drawing's preparation; only marks the graphics when the computation fails.
  void setDraw(double scale, const OdGePoint3d& viewOrigin, const OdGeVector3d& viewX, const OdGeVector3d& viewY,
               const OdGeVector3d& viewZ, const OdGePoint3d& modelOrigin, const OdGeVector3d& modelX,
               const OdGeVector3d& modelY, const OdGeVector3d& modelZ);
  // Computed afresh (with the formwork cut given) and, when that succeeds, prepared.
  void refreshCut(YlRcFormworkCut* formworkCut);
  // Shows or hides the cut and tells its descriptions (a null entry, then the value).
  void setDrawingVisibility(bool visible);
  // Where the bar crosses the cut plane, as the last computation (or setCutGeometry) left it.
  const OdGePoint3dArray& getCutPoints() const;
  // Moves the point onto the nearest point of the cut: of the scheme line, of the extreme points of a
  // perpendicular cut (0 also when there are none), else of the drawn vertices; 353 without any.
  virtual Orva::ErrorStatus getNearVertex(OdGePoint3d& point) const;
  // The working points of the computed vertices.
  const OdGePoint3dArray& getProjectedPoints() const;
  // Gives the cut its geometry as drawn, without computing it: the cut points, the vertices in the view
  // (point, arc start, inside the depth) and the drawn diameter.
  void setCutGeometry(const OdGePoint3dArray& cutPoints, const OdGePoint3dArray& projected,
                      const OdArray<bool>& arcStarts, const OdArray<bool>& inside, double drawDiameter);
  // One piece of the projected bar per call, the cursor moving on: 0 two points (direction along them,
  // half the drawn diameter long), 366 a single point, 353 nothing more. wholeBar takes every vertex.
  virtual Orva::ErrorStatus getProjectExtrems(OdGePoint3d* points, OdGeVector3d& direction, int& cursor,
                                              bool wholeBar) const;
  // The same over the four scheme points of a scheme line, with the kind word of the first point of the
  // pair.
  Orva::ErrorStatus getProjectExtremsDP(OdGePoint3d* points, OdInt32& kind, OdGeVector3d& direction,
                                        int& cursor) const;

  // The values of the description masks: those of the bar reference, except the count (2) of a single cut
  // or of a row cut whose formwork cut, laid out by the cut matrix, does not lie in the drawing plane,
  // "1". 353 when the reference or the row cut's formwork cut does not open. At most
  // Mobrel::kDescTextSize characters, the terminator included.
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;

  // Drawn per viewport: computed afresh, then drawn; saved graphics show the cut as last prepared.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void saveAs(OdGiWorldDraw* worldDraw, int version) const override;
  // Into plain entities with the cut's properties; nothing when a dimension of the cut hides it.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // The header and the item line of the cut's bar.
  void subList() const override;
  // The box of what the cut draws, in the view's plane (z 0); eInvalidExtents when it draws nothing.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult audit(OdDbAuditInfo* info) override;
  // Never copied into another drawing.
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  OdResult subSetVisibility(OdDb::Visibility visibility, bool doSubents) override;
  OdResult subOpen(OdDb::OpenMode mode) override;
  // Snaps on what the cut shows in its view (end, middle, centre, quadrant, perpendicular, nearest; a
  // ring cut as its circle); always eOk.
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                             OdIntArray& geomIds) const override;
  // The grips and stretch points of the bar, as the view sees it, brought into the view flat; moving them
  // edits the bar in the model by the offset carried back (a grip move only its first grip; a stretch
  // each bar once per command, and not while the whole element is selected). Always eOk.
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // The crossings of what the cut shows with the other entity; 353 for a cut without vertices.
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                            OdGsMarker thisMarker, OdGsMarker otherMarker) const override;
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane& projectionPlane,
                            OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const override;
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  // The kit's transform: transformBy with neither flag.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // The kit's copy, marked as a copy until its first transform (and as made by an explode or an insert),
  // with the dimensions and descriptions of the cut that are not selected themselves.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // Drawn again only once prepared afresh; who shows the cut learns of the erase at the command's end.
  OdResult subErase(bool erasing) override;
  // The kit's close: the descriptions follow a changed cut at the command's end.
  void subClose() override;
  // Goes and comes back with its bar reference and with its cut view (preEraseWholeCut); a description or
  // row dimension erased leaves its list, one brought back joins it again.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // Erases (or brings back) the cut while erasingWholeCut is set; the kit's result.
  OdResult preEraseWholeCut(bool erasing);
  // Brought back with its view: follows its bar as the live view would have passed the bar's change on,
  // when the bar moved or its mark changed while the cut was away; a bar whose element moved too is taken as
  // moved with its element, whose cuts keep their image in place. Told at the command's end, once the view
  // is back too; a cut that did not go with its view, or whose bar is as it was, stays as it came back.
  void followBarChangedWhileErased();
  // Null: computed and prepared afresh. A definition, with its formwork cut first in data: the cut takes
  // that formwork cut when it has none and is computed with it. A reference in a drawing: the cut takes
  // the bar's definition and placement, and, from a list of two whose first entry is a formwork cut, that
  // formwork cut; while the whole element is selected a COPY or MIRROR is no change and a MOVE, DROPGEOM or
  // ROTATE leaves the image in place (the cut's matrix and planes follow the bar). A cut view, with the
  // change record of a reference (DocIdArraysItem) first in data: the same by the record's command name
  // and whole-element flag. The descriptions and dimensions follow a reference's or a view's change,
  // those of a copy in the making not.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  // Completes the copy of a cut during a copy, before its ids are translated: a cut copied alone copies
  // its bar into the owner and joins the source's cut view; one whose view alone was copied is listed by
  // its bar.
  virtual void otherDeepClone(OdDbObject* owner, OdDbIdMapping& idMap, bool isPrimary);
  // The links of a copy made with a whole cut view: formwork cut, view, reference, descriptions and
  // dimensions take the copies the mapping names.
  void xlateCopyAll(OdDbIdMapping& idMap);
  // 1 when the ids hold the cut's view, else 0.
  int isCVCloned(OdArray<OdDbObjectId> ids) const;
  // Member by member, in the order of the class's data: 0 when all are equal, 353 at the first difference.
  Orva::ErrorStatus isEqual(const YlRcBarCut* other) const;
  // The same bar diameter and computed vertices.
  bool isEqualTo(const YlRcBarCut* other) const;
  // Record (after the entity's): Int32 31, Int32 version, then the fields of docs/rebar-cut.md; every
  // version is read, a newer one with the newest layout. A writer other than the undo filer first brings
  // the cut up to date.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // Only the entity's part goes through DXF.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // Moves the cut. withView: moved by its cut view, the cut matrix takes the motion. Otherwise, unless the
  // command moves the cut view itself (MOVE with the view selected: nothing), a selected view or 2D
  // formwork cut takes the cut along (movedWithView), or the motion, carried into the model, moves the
  // bar reference (force: also while the cut is not in a drawing; a copy's bar, which the command moves
  // too, by what is left of the motion; not under YLRCCOPYALL). A copy made by an explode or an insert
  // takes the motion into its bar's placement and its view instead. eNotApplicable for a scaling of a
  // lone cut. The cut is computed afresh; the descriptions and dimensions not selected (none of a copy)
  // are told before with the motion and after without it. A single cut is no copy any more.
  virtual OdResult transformBy(const OdGeMatrix3d& xform, bool withView, bool force, bool& movedWithView);
  using YlRcEntity::transformBy;

  // The scheme line search over the working points of the list from F to L: sets the scheme flag and
  // the first two scheme points when it finds the line; true when more than one vertex lies on the cut
  // plane or on the depth plane.
  bool SchemeLineLen(const YlRcBarVertexArray* list, int last, int first);
  // The vertices of the list whose working points lie on the plane (within 1e-4).
  int NumbOfInters(const YlRcBarVertexArray* list, OdGePlane plane) const;

protected:
  // Recomputes the cut from its bar: the shape of the definition (of bar rowIndex of a row, -1 a single
  // bar) with its hooks and fillets, placed, split at the cut and depth planes, its vertices inside the
  // depth marked and projected onto the cut plane. 0; 21 without a formwork cut; the open status of the
  // reference or the definition; 353 for a row bar of another vertex count; 63 for a row index on a
  // reference that is no row; 5 for a definition without vertices. The vertices of a failed computation
  // stay as they were.
  virtual Orva::ErrorStatus setCutPointArray(int rowIndex, YlRcFormworkCut* formworkCut);
  // Prepares the drawing of the computed cut: the drawn diameter, the points into the view, each arc into
  // the bulge of its start (the matrix is not used).
  void setDraw(OdGeMatrix3d* matrix = nullptr);
  // The item line of LIST.
  virtual void getList(const YlRcBarDefinition* definition, const char16_t* typeText) const;
  // Draws the cut: the projected bar, or the lines of a perpendicular cut (with the marker), and the marks.
  virtual void makeDraw(YlRcDraw* draw, int marker);
  // The vertices inside the depth, run by run, as polylines (outlines or wide ones with true width).
  void drawProjectBar(YlRcDraw* draw);
  // The projection lines between the extreme points, filled and drawn whole (longer: a line is longer
  // than the drawn diameter) or as centre lines or edges; -1 once all are drawn.
  int makeFillLine(YlRcDraw* draw, bool& longer);
  int makeLines(YlRcDraw* draw);
  // The scheme lines between the extreme points, stopping at the rim of the marks.
  void makeSchemeLineCont(YlRcDraw* draw);
  void makeSchemeLineDash(YlRcDraw* draw);
  // The marks at the extreme points (Z normal, the drawn diameter across).
  void makeCircleMark(bool filled, YlRcDraw* draw, bool closedBar, bool noEndCircles);
  void makeHalfCircleMark(YlRcDraw* draw);
  void makeCrossMark(YlRcDraw* draw);
  // An arrow head at the tip, pointing along the direction (of half the drawn diameter).
  void makeArrowMark(const OdGePoint3d& tip, const OdGeVector3d& direction, YlRcDraw* draw);
  // The view's X axis, half the drawn diameter long; the kit's identity vector when the view does not open.
  OdGeVector3d getCutXAxisDia() const;
  // The three points of the fillet replacing the corner at index; 353 where no fillet is built, 5 for an
  // index below 1. The list is not changed.
  Orva::ErrorStatus solvePointsInFillet(YlRcBarVertexArray* list, int& index, int& count, OdGePoint3d* points);
  // The hooks of both anchors added at the ends of the list (null: the computed vertices); 353 for an
  // empty list.
  Orva::ErrorStatus makeAnchors(YlRcBarVertexArray* list);
  // The hook of one end: end index, its neighbour's index.
  void makeOneAnchor(YlRcBarAnchor anchor, int end, int neighbour, YlRcBarVertexArray* list);
  // The list (null: the computed vertices) split at both planes, its vertices inside the depth marked and
  // its crossings with the cut plane collected; the spatial form collects none.
  void solveSegmentCuts(YlRcBarVertexArray* list);
  void solveSegmentCutsSpatial(YlRcBarVertexArray* list);
  // Splits the segment or arc starting at index where it crosses the plane; true when vertices were
  // inserted. record: the plane is the cut plane, its crossings are cut points.
  bool solveInterPlane(OdGePlane plane, int index, YlRcBarVertexArray* list, bool record);
  bool solveInterLinePlane(OdGePlane plane, int index, OdGeLineSeg3d segment, YlRcBarVertexArray* list,
                           bool record);
  bool solveInterArcPlane(OdGePlane plane, int index, OdGeCircArc3d arc, OdGePlane arcPlane,
                          YlRcBarVertexArray* list, bool record);
  // The scheme line of the bar without its hooks; the form over both planes fills all four scheme points.
  void setSchemeFlag(YlRcBarVertexArray* list);
  void setSchemeFlagDP(YlRcBarVertexArray* list);
  // The computed vertices, the scheme points of a scheme line and the cut points transformed; 0.
  Orva::ErrorStatus pointTransformBy(const OdGeMatrix3d& matrix);
  // Whether the computed vertices lie on one line.
  bool isPointsOnLine();

  // Both planes as reading them back makes them; every change of a plane outside a read ends with it.
  void keepPlanesAsRead();
  // The bar moved with its whole element: the image stays, the cut matrix and the planes follow the bar
  // from its kept placement to the one given, which the cut keeps.
  void alignWithBar(const OdGeMatrix3d& placement);
  // The cut moved its bar by the motion (in the model): the placements it keeps follow.
  virtual void followMovedBar(const OdGeMatrix3d& inModel);
  // The command moved the bar itself by the motion (in the model): what the cut takes along with its bar
  // follows; the cut's own placements follow the bar as it tells them.
  virtual void carryAlong(const OdGeMatrix3d& inModel);
  // The bar's definition and placement taken from the reference: aligned with it (the image stays), or
  // computed afresh with the formwork cut, which the cut takes when it has none.
  void followReference(const YlRcBarReference& reference, bool align, YlRcFormworkCut* formworkCut);
  // The definition and placement of the bar the cut edited, taken from the reference.
  void takeBarFromReference();
  // Tells the descriptions (of a cut in a drawing) and the dimensions not in `selected` of a change, with
  // the motion when given: the dimensions always, a description only where `stayed` says it stays.
  void tellDependants(const OdDbObjectIdArray& selected, const OdGeMatrix3d* xform);
  void tellDependants(const std::function<bool(const OdDbObjectId&)>& leftOut, const OdGeMatrix3d* xform,
                      const std::function<bool(const OdDbObjectId&)>& stayed = {});
  // Tells them after the cut's transform, but not those the command moves itself (`moved`), nor any while
  // the cut's view moves it, but under ROTATE its descriptions all the same: a turned description turns its
  // bubble only, and its lines follow the turned bars as the cut tells it. A description that stays while
  // the cut moves alone (not `carried` by its view or an insert) hears the motion: its leaders' offsets
  // from the bars turn with the bars.
  void tellTransformed(const std::function<bool(const OdDbObjectId&)>& moved, bool viewMoved, bool turning,
                       const OdGeMatrix3d* xform, bool carried = true);

  // The members, in the order of the class's data (docs/rebar-cut.md says which are filed).
  OdInt32 version = 6;
  mutable OdDbObjectId defId;
  OdDbObjectId formCutId;
  OdDbObjectId cutViewId;
  OdDbObjectId refId;
  OdArray<OdDbObjectId>* descIdArr = nullptr;
  OdArray<OdDbObjectId>* dimIdArr = nullptr;
  OdGeMatrix3d barMatTransForm;
  OdGeMatrix3d cutMatrix;
  OdGeMatrix3d scaleMatrix;
  OdGeMatrix3d refMatrix;
  OdGePlane cutPlane;
  OdGePlane depthPlane;
  YlRcReadNormal cutNormalRead, depthNormalRead;  // the planes' normals as read; not filed
  OdGeVector3d projectDir;
  YlRcBarVertexArray* vertices = nullptr;
  YlRcBarVertexArray* workVertices = nullptr;
  YlRcBarAnchor anchors[2];
  double barDiameter = 0.0;
  double drawDiameter = 0.0;
  bool perpendicular = false;
  bool schemeFlag = false;
  OdGePoint3d schemePoints[4];
  bool trueWidth = false;
  Mobrel::TzDrawCutType drawCutType = Mobrel::kDrawCutPoints;
  Mobrel::TzDrawCutDiameter drawCutDiameter = Mobrel::kDrawCutDiameterOpen;
  Mobrel::TzDrawCutChoice drawCutChoice{};
  Mobrel::TzDrawCutChoice drawCutChoice2{};
  bool drawReady = false;
  bool erasingWholeCut = false;
  OdGePoint3dArray cutPoints;
  OdGePoint3d insPoint;
  bool justCloned = false;  // a copy not transformed yet
  bool snapFlag = false;    // set by the row cut's intersection
  double unitFactor = 1.0;
  bool drawingVisibility = true;
  bool endFlags[2] = {false, false};
  OdInt32 editMode = 0;  // 3 a grip move, 2 a stretch
  bool visibleFlag = true;
  bool oblique = false;
  OdInt32 isCutViewCloned = 0;
  bool clonedByInsert = false;  // that copy made by an explode or an insert
  // Its source bar, or that bar's element, selected too: the copy command moves the bar's copy.
  bool barCopiedWithIt = false;
  OdGePoint3dArray drawnPoints;
  OdArray<OdInt32> drawnKinds;
  OdInt32 schemePointKinds[4] = {0, 0, 0, 0};
  // Where the computed bar leaves the slab before each run's first vertex outside it (by that vertex's
  // index): the drawing ends the run there. Not filed.
  OdArray<OdInt32> exitVertices;
  OdGePoint3dArray exitPoints;
  // Not filed: while the cut's move moves its bar, which tells the cut at once.
  bool m_movingBar = false;
  // Not filed: the bar as it stood when the cut went with its view, and the frame of the bar's formwork cut.
  // An erased cut hears of no change of its bar; brought back with the view, it follows the bar when the bar
  // moved or its mark changed since, as a move of the whole element when that frame moved too.
  struct BarWhenErased {
    bool held = false;
    // Each bar's: a row given more or fewer bars, or spaced anew, may keep its first bar in place.
    OdArray<OdGeMatrix3d> placements;
    OdDbObjectId definition;
    uint64_t definitionRevision = 0;
    OdGeMatrix3d element;
  };
  BarWhenErased m_barWhenErased;
  BarWhenErased barAsItStands() const;

private:
  friend class YlRcBarRowCut;  // its explode hands its own state on to the cuts of the pieces
  // getProjectExtrems in the view (flat) or in the model (the points as they are).
  Orva::ErrorStatus extremes(OdGePoint3d* points, OdGeVector3d& direction, int& cursor, bool wholeBar,
                             bool flat) const;
  // The next run of vertices inside the depth (all of them with wholeBar) as its two vertices farthest
  // apart; false when there is none.
  bool nextRun(OdGePoint3d* points, int& cursor, bool wholeBar) const;
  // The pair's status: 366 one point, else 0 with the direction along it half the drawn diameter long.
  Orva::ErrorStatus pairStatus(const OdGePoint3d* points, OdGeVector3d& direction) const;
  // Edits the bar in the model as the view sees it: the offset carried back through the cut matrix, the
  // bar seen along the cut's projection and editMode the mode meanwhile; the cut follows the bar unless the
  // bar refused the edit, whose status `refused` then holds (else eOk). False when the bar cannot be opened
  // for the edit.
  bool editBarInView(const OdGeVector3d& offset, OdInt32 mode,
                     const std::function<OdResult(YlRcBarReference&, const OdGeVector3d&)>& edit, OdResult& refused);
  // The intersections of what the cut shows in its view with the other entity (in the plane when given).
  OdResult intersectShown(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane* plane,
                          OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const;
  // Where each run of the list's vertices inside the slab leaves it (see exitVertices).
  void findExits(const YlRcBarVertexArray* list, OdArray<OdInt32>& indices, OdGePoint3dArray& points) const;
  // Records a drawn point of the kind (0/1 a straight piece, 2 a mark, 3/4/5 an arc).
  void recordDrawn(const OdGePoint3d& point, OdInt32 kind);
  // The filed members into a record and back. The record's vertex lists stay empty: the writer lends it
  // the cut's own, and the reader reads them whole.
  void fillRecord(YlRcBarCutRecord& record) const;
  void takeRecord(YlRcBarCutRecord& record);
  // The record a read starts from: the cut's values (an older record keeps those it does not hold), the
  // dimension list empty.
  void startRecord(YlRcBarCutRecord& record) const;
  // The record's ids alone, as fillRecord and startRecord fill them (the translation of a copy's ids).
  void fillIds(YlRcBarCutRecord& record) const;
  void startIds(YlRcBarCutRecord& record) const;
  // A record read whole (of the version read) taken, as the reader takes it.
  void takeRead(YlRcBarCutRecord& record, OdUInt32 readVersion);
  // Brings the cut up to date for a filer of the type (not for an undo record or an id translation);
  // true when it did.
  bool updateForFiling(OdDb::FilerType type) const;
  // The record of the source, brought up to date, as this new cut would read it back once filed: a copy
  // made in one round.
  void takeFiledCopyOf(const YlRcBarCut& source);
  // The record's ids alone (the translation of a copy's ids).
  void takeIds(YlRcBarCutRecord& record);
  // What the source's computation left that is not filed, taken by its copy: the copy is not computed
  // again before its ids are translated.
  void takeComputedState(const YlRcBarCut& source);
  // One of the id lists replaced by a copy of ids (null: emptied).
  void replaceList(OdArray<OdDbObjectId>*& list, const OdArray<OdDbObjectId>* ids);
  // The definition the cut works with now, which every reader and the filing take (see BarCutDefinition).
  OdDbObjectId definitionInForce() const;
  // Not filed: the state of the telling of descriptions and dimensions.
  bool m_telling = false;     // while the descriptions are told of a change
  bool m_followBar = false;    // the cut moved its bar: its placement is the reference's
  mutable OdGePoint3dArray m_projected;  // getProjectedPoints' answer
  OdDbObjectId m_computedWith;            // the definition the last computation took, which the draw shows
};
typedef OdSmartPtr<YlRcBarCut> YlRcBarCutPtr;

// The cut of a ring or spring bar: a bar cut in every respect but its class, which the snaps and
// intersections of the cut ask for.
class PVREOCUTVIEW_API YlRcBarCutRing : public YlRcBarCut {
  ODRX_DECLARE_MEMBERS(YlRcBarCutRing);

public:
  YlRcBarCutRing();
  YlRcBarCutRing(OdDbObjectId definitionId, OdDbObjectId referenceId, OdDbObjectId formworkCutId,
                 const OdGeMatrix3d* barMatrix, OdGePlane cutPlane, OdGePlane depthPlane, OdGeVector3d projectDir,
                 OdDbObjectId layerId);
  YlRcBarCutRing(const YlRcBarCutRing& source);
  ~YlRcBarCutRing() override;
};
typedef OdSmartPtr<YlRcBarCutRing> YlRcBarCutRingPtr;

// The cut of a row: one placement per bar of the row, none for a bar the cut does not meet.
class PVREOCUTVIEW_API YlRcBarRowCut : public YlRcBarCut {
  ODRX_DECLARE_MEMBERS(YlRcBarRowCut);

public:
  YlRcBarRowCut();
  // The cut of a row reference: one matrix per bar of the row, null for a bar not in the cut, copied (the
  // caller keeps its own); the first is the bar cut's bar matrix. An empty list makes a row cut without
  // bars, its bar matrix the identity.
  YlRcBarRowCut(OdDbObjectId definitionId, OdDbObjectId referenceId, OdDbObjectId formworkCutId,
                OdArray<void*> matrices, OdGePlane cutPlane, OdGePlane depthPlane, OdGeVector3d projectDir,
                OdDbObjectId layerId);
  ~YlRcBarRowCut() override;

  // The list becomes the bars' matrices (OdGeMatrix3d*, null for a bar not in the cut), which stay the
  // cut's: valid while it stays open and unchanged, never freed by the caller.
  void getTransMatrixArray(OdArray<void*>& matrices) const;
  // The bars' matrices become copies of the list's (OdGeMatrix3d*, null: a bar not in the cut).
  void setCMatrixArray(OdArray<void*> matrices);
  // Set when the cut is copied with a cut scheme; the copying of cut views reads and clears it. Not filed.
  void setClonedFromSum(bool cloned) { m_clonedFromSum = cloned; }
  bool getClonedFromSum() const { return m_clonedFromSum; }
  // The row level's version as read (1 for a new cut); the record always carries 1.
  OdInt32 storedVersion() const { return m_storedVersion; }
  OdResult subOpen(OdDb::OpenMode mode) override;

  // The list becomes one entry per bar: the bar's placement (owned by the cut, valid while it stays open
  // and unchanged), or null for a bar not in the cut.
  void getTransMatrixArray(OdArray<const OdGeMatrix3d*>& matrices) const;
  // The placements of the bars; a bar whose flag is false is not in the cut.
  void setTransMatrixArray(const OdArray<OdGeMatrix3d>& matrices, const OdArray<bool>& inCut);
  // The marker of the bar of the cut whose plane, seen edge-on in the view, passes nearest the point: its
  // index in the row plus one (the first on ties). 3 (eNotImplementedYet, the marker unchanged) when no bar
  // of the cut is seen edge-on.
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
  // From the first bar's drawn origin (barMatTransForm, in or out of the view) to that point; zero when there
  // is none.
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
  // Drawn bar by bar through the single cuts of its shown bars (see makeDraw).
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void saveAs(OdGiWorldDraw* worldDraw, int version) const override;
  // Under EXPLODE the row itself is exploded into single bars (the cut views draw the new cuts as this
  // cut was drawn in them) and erased: 111 when the row does not open for write, 4 when its explode
  // fails. Under any other command the drawing as plain entities with the cut's properties.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // The union of the shown bars' extents; eInvalidExtents when no shown bar draws anything, the
  // definition's open status when it does not open.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // The bar cut's stretch; a window round the whole cut moves the row whole, and the row dimensions then
  // move the rows measured with it as they do after a row's grip.
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // Under STRETCH, for a row whose cut the window crosses: true when a dimension is to move it with the row
  // it measures it with, because no cut has moved it yet (a cut with only some of its points in the window
  // moves nothing); its cuts then leave it where the dimension put it. False once it has moved, and when
  // the element moves whole.
  static bool claimStretchFollow(const OdDbObjectId& rowId);
  // Snaps on the points of the last drawing (ends, middles, arc centres, perpendicular and nearest
  // points); always eOk.
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                             OdIntArray& geomIds) const override;
  // The crossings with a 2D formwork cut (the straight pieces drawn), none with another row cut, else those
  // of the first bar shown, or of every bar in the cut when the bars are not seen alike.
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                            OdGsMarker thisMarker, OdGsMarker otherMarker) const override;
  using YlRcBarCut::getVertices;
  // The computed vertices of one bar in the cut (visible or not): a list the caller owns, or null; the
  // second form fills out (0) or answers 353.
  YlRcBarVertexArray* getVertices(unsigned int barIndex) const;
  Orva::ErrorStatus getVertices(unsigned int barIndex, YlRcBarVertexArray& out) const;
  // Moves the point onto the nearest vertex any shown bar gives (0); 353, the point unchanged, without
  // bars, without the definition or when no shown bar gives one.
  Orva::ErrorStatus getNearVertex(OdGePoint3d& point) const override;
  // True when one of the cut's row dimensions carries a scheme; references gets the references of the
  // other cuts the dimensions describe, each once, but of a cut or a reference left out.
  bool isRowDescWithScheme(OdArray<OdDbObjectId>& references,
                           const std::function<bool(const OdDbObjectId&)>& leftOut) const;
  // Told by its row reference, its definition or its cut view (data: the change record first): the bars'
  // placements follow the row, those that leave the view's depth drop out; while whole elements move the
  // drawing stays where it was and the planes follow. A notice from a view without a record is ignored.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  // The kit's copy with its row dimensions (which then describe the copy) and its descriptions not
  // selected.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;

protected:
  void followMovedBar(const OdGeMatrix3d& inModel) override;
  void carryAlong(const OdGeMatrix3d& inModel) override;
  // Draws each shown bar through its single cut (a dragged copy only its first and last), consecutive
  // bars that coincide in the view once, each under its marker (index + 1) when seen across; the drawn
  // points are those of the bars drawn. Nothing before the cut is prepared.
  using YlRcBarCut::makeDraw;
  virtual void makeDraw(YlRcDraw* draw);
  // The bar from firstIndex on whose vertices lie nearest the point (0 when none gives any), -1 without
  // bars.
  int getClosestBarCut(OdGePoint3d point, int firstIndex) const;
  // The distance in the drawing plane from the point to the vertices as drawn, arcs as arcs; the largest
  // double for fewer than two.
  double getMinDist(const YlRcBarVertexArray* vertices, OdGePoint3d point) const;
  void setMatrixArray(const OdArray<void*>& matrices);
  // The single cut standing for bar barIndex of the row (which is in the cut), computed with that bar's
  // shape and laid out like this cut, outside any drawing; null when the definition does not open.
  YlRcBarCutPtr makeSingleBarCut(unsigned barIndex) const;
  // The next queries work every bar's single cut out afresh.
  void forgetKeptCuts() const;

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
  // The single cuts of the bars as last worked out, with all they come from (src/YlRcBarRowCutKept.cpp).
  struct KeptCuts;
  struct KeptBar;
  struct KeptCutsDrop {
    void operator()(KeptCuts* kept) const;
  };
  // Compares what the kept cuts come from with the objects as they are now and forgets the cuts when
  // anything differs; false when nothing can be kept (the row or its definition does not open, is open for
  // write or lies outside a drawing).
  bool refreshKeptCuts() const;
  // The kept state of bar barIndex when `kept` (the answer of refreshKeptCuts), its cut forgotten when the
  // bar's placement or its own points changed; null when nothing can be kept for it.
  KeptBar* keptBar(unsigned barIndex, bool kept) const;
  // The bar's single cut made afresh for keeping, spatialBarFlag told as the computation tells it.
  YlRcBarCutPtr workOutKept(unsigned barIndex, KeptBar& bar) const;
  // spatialBarFlag as the kept bar's computation told it.
  void tellSpatialFlag(const KeptBar& bar) const;
  // A copy of a kept cut, with the entity properties of a new single cut.
  YlRcBarCutPtr copyOfKept(const YlRcBarCut& cut) const;
  // The single cut of bar barIndex for a query to use as it likes: a copy of the kept one when `kept` and
  // one is kept for the bar; else made afresh, and kept when `kept`.
  YlRcBarCutPtr singleBarCut(unsigned barIndex, bool kept) const;
  // The extents of that single cut (eNullObjectPointer when none is made), kept with the cut.
  OdResult singleBarExtents(unsigned barIndex, bool kept, OdGeExtents3d& extents) const;
  mutable std::unique_ptr<KeptCuts, KeptCutsDrop> m_kept;

  OdArray<OdGeMatrix3d> m_matrices;
  OdArray<bool> m_inCut;
  OdArray<OdInt32> m_visibility;
  std::unique_ptr<OdGeMatrix3d> m_pendingTransform;
  // While the cut is transformed: the bars a row dimension with a scheme measures with this row.
  OdArray<OdDbObjectId> m_measuredAlong;
  // While the cut is transformed: the row told it its placements as it moved, so they are not moved again.
  bool m_placementsFromRow = false;
  OdInt32 m_storedVersion = 1;
  bool m_clonedFromSum = false;
};
typedef OdSmartPtr<YlRcBarRowCut> YlRcBarRowCutPtr;
