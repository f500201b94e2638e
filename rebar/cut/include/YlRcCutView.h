// The cut view: a 2D view of the cuts of one formwork element, holding the bar cuts drawn in it.
#pragma once

#include <unordered_map>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoCutViewApi.h"
#include "TzDrawCut.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"
#include "YlRcReadNormal.h"
#include "Ge/GePoint3dArray.h"
#include "CutPlacesGone.h"

class YlRcFormworkCut;
class YlRcFormworkCut2d;
class YlRcBarCut;
class YlRcBarDefinition;
class YlRcDocData;

class YlRcDraw;
struct CCutViewData;
class YlRcCutViewJig;
class YlRcCutViewMark;

class PVREOCUTVIEW_API YlRcCutView : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcCutView);

public:
  // The project style from the settings; on the layer "CUTVIEWLIMITS" of the working drawing, made when
  // missing. The views the kit makes (createObject, reading) take no layer.
  YlRcCutView();
  // As the default, then the formwork and the formwork cut the view is cut from.
  YlRcCutView(OdDbObjectId formworkId, OdDbObjectId formworkCutId);
  // As the default, then the formwork, its cut, a cut made for this view alone, the cut's name (none when
  // null), the point of the content that follows the cursor and the scale.
  YlRcCutView(OdDbObjectId formworkId, OdDbObjectId formworkCutId, OdDbObjectId temporaryFormworkCutId,
              const OdChar* cutName, TZCut::TzInsertPoints insertionPointKind, double scaleFactor);
  YlRcCutView(const YlRcCutView& other);
  YlRcCutView& operator=(const YlRcCutView&) = delete;
  ~YlRcCutView() override;

  // ---- the view's own virtual operations, in slot order
  // Moves the view (its origin unless keepOrigin) and what it holds: its bar cuts (under MOVE and
  // GRIP_STRETCH, or when not moved themselves) and their descriptions once each, its 2D cuts and texts
  // not moved themselves; the moved set is the view alone with includeSelf, else the selection. A copy's
  // first move leaves its content. Unless the command copies, the bars' descriptions and dimensions are
  // told of the motion.
  virtual OdResult transformBy(const OdGeMatrix3d& m, bool includeSelf, bool keepOrigin);
  using YlRcEntity::transformBy;
  // The bar references a command changed (its records of the copy-all command dropped first): the view's
  // bar cuts hear of their references' records and are given back to references that lost them; a bar
  // of the view's element that got into its depth gets a cut, one whose reference was erased loses it
  // (noted in the record's erase records).
  virtual void notifyChange(YlRcDocData& changes);
  // The same, the copy-all records dropped by the caller, with the records the view may take up beyond
  // its listed cuts named (indices into the changes, ascending): those of its element's bars and of bars
  // with a cut naming the view. Handed every record, each view of a large drawing walked them all.
  void notifyChange(YlRcDocData& changes, const std::vector<unsigned>& mine);
  // Places the view system for the placing jig: the content's reference point at the point, turned by
  // the formwork cut's plan angle and the angle; the new insert vector.
  virtual OdGeVector3d setJig(OdGePoint3d point, double angle, bool mirror);
  // Sets the cut of a new view and collects the formwork cuts in its depth and the bars reaching into it,
  // adding to what the view holds: 362 for a depth not square to the plane, 363 nothing caught, 364 the
  // user declined a view without formwork cut.
  virtual Orva::ErrorStatus setCut(OdGePlane cutPlane, OdGeVector3d depth, bool keepOrder);
  // The frame of the cut (the view's formwork cut when null) taken as the one the view's planes follow;
  // false when it does not open, or the view is not placed yet.
  virtual bool makeTransMatrix(YlRcFormworkCut* cut);
  // Brought back (OOPS): the planes carried by what the view's own cut did while the view was erased.
  void followOwnCutMovedWhileErased();
  // Replaces the cut: the formwork cuts collected again and every bar cut made afresh. A cut that
  // catches nothing, or one the user declines, leaves the view's lists and bar cuts as they were.
  virtual Orva::ErrorStatus changeCut(OdGePlane cutPlane, OdGeVector3d depth);
  // The view's own coordinate system in the drawing (origin and zero axes until set).
  virtual void setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                              const OdGeVector3d& z);
  virtual void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const;
  // Empties the bar cut list, opening the view for write for the time of the change.
  virtual void releaseBarCutId();
  // Lists a bar cut of the view (a null id does nothing), opening the view for write for the change.
  virtual void appendBarCutId(OdDbObjectId id);
  // The matrix from a formwork cut onto the view: onto the first 2D image's frame with the view's scale,
  // else onto the view's own frame; with projectOrigin the cut's origin is first put onto the cut plane.
  // False when the cut does not open.
  virtual bool makeCutMatrix(OdDbObjectId cutId, OdGeMatrix3d& matrix, bool projectOrigin) const;
  // The plan cut line mark of a view cut inside another, from the current cut view record.
  virtual void makeCutViewMark();
  // Whether a bar (placed by the inverse of matrix) reaches between the cut plane and the depth plane;
  // parallel tells whether its shape lies parallel to the cut plane.
  virtual bool isBarInDepth(OdGeMatrix3d matrix, OdSmartPtr<OdDbObject> bar, bool& parallel) const;
  // The 2D formwork cuts placed in the view, null entries dropped first.
  virtual OdArray<OdDbObjectId> getFormworkCuts2d();
  virtual void setProjectStyle(Mobrel::TzDrawCutType type, Mobrel::TzDrawCutDiameter diameter,
                               Mobrel::TzDrawCutChoice choice, Mobrel::TzDrawCutChoice choice2);
  // The whole project style from the bar drawing settings; unchanged when they cannot be had.
  virtual void setProjectStyle();
  // How the view draws its bar cuts: the projection flag, the drawing type, the marks and the two choices.
  virtual void getProjectStyle(bool& projection, Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                               Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2) const;
  // Shows or hides every bar cut of the view.
  virtual void setBarCutsDrawing(bool visible);
  // The record of the dialogs applied to the view, its title, scale label, element text, mark and bar
  // cuts (the cut made again unless textsOnly); only while the edit of several views runs. A record scale
  // of 0 or less is not taken; a view without a scale takes the record's without scaling its 2D cuts.
  virtual void setCutViewEditData(CCutViewData* data, bool textsOnly);
  // The view's settings into the record (texts cut to the record's fields); a null record does nothing.
  virtual void getCutViewEditData(CCutViewData* data);
  virtual void transformCutAndDepth(OdGeMatrix3d m);
  // Takes the first entry of the id out of the list, opening the view for write for the time of the
  // change; a null id does nothing.
  virtual void removeBarCutId(OdDbObjectId id);
  // removeBarCutId for each id in turn (an id given k times takes its first k entries out), the list
  // walked once: a loop over the view's cuts that drops many of them does not shift the list per cut.
  void removeBarCutIds(const OdArray<OdDbObjectId>& ids);
  // The listed cuts that are erased or gone for good leave the list.
  void dropGoneBarCuts();

  // ---- accessors
  const OdChar* getCutName() const;
  OdDbObjectId getFormworkId() const;
  // The formwork the view is cut from.
  void getFormworkId(OdDbObjectId& id) const override;
  void getCutViewId(OdArray<OdDbObjectId>& ids) const override;
  OdDbObjectId getFormworkCutId() const;
  OdDbObjectId getTempFormworkCutId() const;
  OdDbObjectId getTextId() const;
  void setTextId(OdDbObjectId id);
  bool isText() const;
  OdDbObjectId getScaleId() const;
  void setScaleId(OdDbObjectId id);
  bool isScale() const;
  // The mark of the cut line this view was made from.
  OdDbObjectId getCutOwnerMark() const;
  void appendOwnerLine(const OdDbObjectId& markId);
  void removeOwnerLine();
  // The marks of the cut lines drawn in this view for the views made from them: a copy into ids, a mark
  // appended (no test for one listed already), the first entry of an id or the entry at a valid index
  // taken out. A mark brought back (OOPS) takes the place its erase took it from, else goes last.
  void getCutLineIds(OdArray<OdDbObjectId>& ids) const;
  void appendCutLine(const OdDbObjectId& markId);
  void removeCutLine(const OdDbObjectId& markId);
  void removeCutLine(int index);
  void restoreCutLine(const OdDbObjectId& markId);
  OdGePlane getCutPlane() const;
  void setCutPlane(OdGePlane plane);
  OdGePlane getCutDepthPlane() const;
  void setCutDepthPlane(OdGePlane plane);
  OdGeVector3d getCutDepthView() const;
  void setCutDepthView(OdGeVector3d v);
  // Copies the ids of the view's bar cuts into ids (which is replaced).
  void getBarCutsId(OdArray<OdDbObjectId>& ids) const;
  // The formwork cuts of the view; the first is the reference formwork cut.
  OdArray<OdDbObjectId> getFormCuts() const;
  void getFormCuts(OdArray<OdDbObjectId>& ids) const;
  void setFormCuts(OdArray<OdDbObjectId> ids);
  void clearFormCuts();
  // The 2D formwork cuts, as the other form, into ids.
  void getFormworkCuts2d(OdArray<OdDbObjectId>& ids) const;
  // Lists a 2D formwork cut in the view's own list, which erasing, moving and copying the view follow.
  void appendCutCuts2d(OdDbObjectId id);
  void setFormCuts2d(OdArray<OdDbObjectId> ids);
  void clearFormCuts2d();
  OdGePoint3d getCutOrigin() const;
  void setCutOrigin(OdGePoint3d p);
  // The scale of the view against the model (1 until set).
  double getScaleFactor() const;
  void setScaleFactor(double factor);
  OdGeVector3d getCutInsertVec() const;
  void setCutInsertVec(const OdGeVector3d& v);
  TZCut::TzInsertPoints getInsertPointKind() const { return m_insertionPointKind; }
  void setInsertPointKind(TZCut::TzInsertPoints kind) { m_insertionPointKind = kind; }
  // The corners of the frame, lower left first; empty when the view has none.
  OdGePoint3dArray getCorners() const;
  void transformM_cutPoints(OdGeMatrix3d m);
  // True when the view draws only the bar cuts perpendicular or parallel to it.
  bool getBarDrawPerPar() const;
  int getDescFormat() const;
  void setDescFormat(int format);
  // Each copies at most 99 characters and the terminator into buffer; nothing when there is no text.
  void getCutDescription(OdChar* buffer) const;
  void setCutDescription(const OdChar* text);
  void getCutDescriptionName(OdChar* buffer) const;
  void setCutDescriptionName(const OdChar* text);
  void getCutDescriptionLayer(OdChar* buffer) const;
  void setCutDescriptionLayer(const OdChar* text);
  bool getTransCutPlanes() const;
  void setTransCutPlanes(bool on);
  bool isDragging() const { return m_dragging; }
  void setDragging(bool dragging) { m_dragging = dragging; }
  // The unplaced 2D images made by make2dCuts (OdDbEntity*, the view's until placed).
  OdArray<void*>& getCut2dScratch() { return m_cut2dScratch; }
  // Places the unplaced 2D images where the view now lies (after setJig): each image's formwork cut
  // carried by the cut matrix into the view's plane, at the scale, its picture to be made again. Images
  // whose formwork cut does not open stay as they are.
  void placeCut2dScratch(double scale);
  // Frees the unplaced 2D images and empties the list.
  void releaseCut2dScratch();
  // The images made meanwhile go into the drawing (each on its cut's layer) and join the view; one that
  // cannot is left out. The scratch list is emptied.
  void appendCut2dScratch();
  // The cut matrix: the reference formwork cut aligned to the view origin plus the insert vector, then
  // the view's scale about the view origin; the open's status when no formwork cut opens.
  Orva::ErrorStatus getCutMatrix(OdGeMatrix3d& matrix) const;
  // Puts the view origin (with twoDCuts, the 2D formwork cuts' too) into the XY plane.
  void setToXYPlane(bool twoDCuts);
  // The prefix, a blank and the element count (only when the buffer leaves room for 20 more
  // characters); the status of the formwork's open.
  Orva::ErrorStatus getElementDescription(const OdChar* prefix, OdChar* buffer, int size) const;
  // The name after the heaviest cut name in model space (its last character the next code; "1" without
  // a named view, "0" when model space cannot be walked); the caller frees it with delete[].
  static OdChar* setLastCutName();
  // The same in two steps, for a command naming many views with one walk of model space: the heaviest name
  // of the working drawing's views (`walked` false without a model space to walk), then the next name after
  // it, which `highest` then holds.
  static OdString highestCutName(bool& walked);
  static OdChar* nextCutName(OdString& highest, bool walked);
  // The view takes the string (made by setLastCutName, freed here); null leaves the view without name.
  void setCutName(OdChar* name);
  // The description name from a cut name by the description format: 0 none, 1 "A - A", 2 "A-A", 3 "A".
  void setCutDescName(const OdChar* name);
  // The corners again from the content; a view collapsed to a point is erased when `eraseCollapsed` (a view
  // just made that shows nothing), never by an edit of what it shows.
  void updateExtents(bool eraseCollapsed = true);
  // The cut made again from the view's cut line mark (the given one, else its own opened here) or, for a
  // view without one, from its formwork cut; the view is told of the mark or the cut.
  void controlVisibility(YlRcCutViewMark* mark);
  // After a deep clone every id the view holds that the mapping cloned becomes its clone.
  void xlateCopyAll(const OdDbIdMapping& mapping);
  // The element link (extended data of "YLRC_CUTVIEW_ELEM": the element name and the handle of its
  // text): 126 without one, the outputs untouched; else the name (at most size characters with the
  // terminator, when a buffer is given) and the text's id, 0.
  Orva::ErrorStatus getDrawElement(OdChar* name, int size, OdDbObjectId& textId) const;
  // Writes the link, or removes it with a null name; the application is registered first.
  void setDrawElement(const OdChar* name, const OdDbObjectId& textId);
  // A text of group 13 of the text database, in one buffer that every call overwrites.
  static const OdChar* getStringDBConcrete(int textId);
  // Places every bar cut of the view again; the open's status when the reference formwork cut fails.
  Orva::ErrorStatus remakeCutView();
  // Drops the 2D formwork cut ids that no longer open as 2D formwork cuts.
  void auditCutCuts2d();
  // The formwork cut the view holds open while it passes a change on to its bar cuts; null at other times.
  const YlRcFormworkCut* getChangedFormworkCut() const { return m_changedFormworkCut; }
  // The frame drawn by the last transform moved a view's corners: views without bar cuts keep their frame.
  static bool frameMoved();
  static void setFrameMoved(bool moved);
  // The frame around the content, a tenth of its larger side away from it (the placing of a new view and
  // the edit of a view's texts make it too).
  void setExtentsToArray();
  // The frame as the view draws it now: the content's while it follows the content (not dragged, and not
  // after a transform moved the frame of a view without bar cuts, except while a view is made), else its own;
  // a view filed without a frame shows the content's. Empty while it is dragged without corners (being
  // placed): it shows its unplaced images. Computed, never kept.
  OdGePoint3dArray shownFrame() const;
  // The frame set as it is shown, opened for write only when that differs: called in the step that changed
  // what the view shows, so that U gives the frame back with it.
  void renewFrame();
  // The view's own mark labelled with the view's name, written only when its label differs (written again,
  // a turned mark is solved anew and moves by a rounding): called by what names the view, and at the end of
  // a command that changed it, never by a draw.
  void labelOwnerMark() const;
  // The layer "CUTVIEWLIMITS" of the working drawing, made (not plotted, colour 1) when missing.
  static OdDbObjectId getRangeLayer();

  OdResult audit(OdDbAuditInfo* info) override { return OdDbEntity::audit(info); }
  // The class's banner, then the entity's listing.
  void subList() const override;
  // The frame as one closed polygon with the view's colour, layer, linetype, linetype scale and
  // lineweight (nothing without a frame): the content is made of entities of their own.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // End, middle and nearest points of the frame edge the marker names (0 for a negative one).
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                             const OdGeMatrix3d& view, OdGePoint3dArray& points, OdIntArray& geometry) const override;
  // No points: the frame meets nothing.
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                            OdGsMarker thisMarker, OdGsMarker otherMarker) const override;
  using OdDbEntity::subIntersectWith;
  // A cut view never goes into another drawing.
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // One grip, the middle of the frame (none without three corners); dragged, it moves the view alone.
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  // Read from a file, the view's own cut lost from its element's lists is taken back into them.
  void subClose() override;
  // The frame is drawn per viewport.
  bool subWorldDraw(OdGiWorldDraw*) const override { return false; }
  void subViewportDraw(OdGiViewportDraw* draw) const override;
  void saveAs(OdGiWorldDraw* draw, int version) const override;
  // The union of the 2D formwork cuts, bar cuts, title and scale label; the view origin when none has any.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // Erased or brought back, the view tells its 2D formwork cuts, the last first, which follow it; erased
  // by EXPLODE it leaves their outlines in model space as plain entities instead. An undo restores each
  // object by itself.
  OdResult subErase(bool erasing) override;
  // A bar cut or 2D formwork cut of the view erased leaves its list; brought back, it joins it again once.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // notifyErase for each id with its flag (ids listed once), each list walked once: an ERASE of many bar
  // cuts of one view is told at once.
  void notifyEraseAll(const OdArray<OdDbObjectId>& ids, const OdArray<bool>& erasing);
  // transformBy without the z translation (the view moves in its plane), the selection the moved set; a
  // copy set to take its cut along moves its cut planes and depth too, once.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // The copy takes copies of the bar cuts (not under YlRcCopyAll) and of the 2D formwork cuts; the
  // formwork lists it unless it is copied too.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // Nothing while the view's ids are in flux, under YLRCCOPYALL or while the view is updating itself.
  // From a definition, with the formwork cut and a pointer to a reference's id: the view's bar cuts of
  // that reference re-read it, taking the formwork cut along (a bar new in the depth gets its cut from the
  // change record when the command ends). From a formwork cut: its 2D formwork cuts are told, and
  // the view's own formwork cut moved carries the cut with it. From a cut line mark (not set to ignore its
  // next move), with the new cut plane and depth: bar cuts out of the depth go, the others follow, the
  // cut is made again.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  // The move of a cut line mark, as notifyChange takes it, with the view's answer: 363 (nothing caught) or
  // 364 (declined) when the view kept its cut, so the mark goes back to it; 0 otherwise.
  Orva::ErrorStatus markMovedTo(const YlRcCutViewMark* mark, const OdGePlane& plane, const OdGeVector3d& depth);
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  // The placing makes the images, and links the bar cuts and images once the view is in the drawing.
  friend int32_t DragCutView(YlRcCutViewJig* jig, int32_t& status, const OdGePoint3d* point);
  // The frame, or while the view has none the unplaced 2D images; the linked mark and element texts
  // brought up to date.
  void makeDraw(YlRcDraw* draw) const;
  void solveDepthPlane();
  // Both planes as reading them back makes them; every change of a plane outside a read ends with it.
  void keepPlanesAsRead();
  bool isCutParallel(const YlRcFormworkCut* cut, OdGePlane* plane) const;
  bool isCutParallel(OdDbObjectId cutId, OdGePlane* plane) const;
  bool isCutParallelInDepth(const YlRcFormworkCut* cut) const;
  bool isCutParallelInDepth(OdDbObjectId cutId) const;
  void setTransVectors(const YlRcFormworkCut* cut);
  void setTransVectors(OdDbObjectId cutId);
  void setRefFormworkCut();
  // Every bar of the reference tested: one matrix per bar (a copy of its placement when in depth, else
  // null; the caller frees them); false when none is in depth or the reference does not open.
  bool testBarRef(OdDbObjectId referenceId, OdArray<void*>& matrices, bool& row, bool& parallel) const;
  // Makes, links and adds the bar cut of a reference; frees the matrices.
  Orva::ErrorStatus appendBarRef(OdDbObjectId referenceId, OdDbObject* source, OdDbObjectId formworkCutId,
                                 OdArray<void*> matrices, bool row, bool parallel, bool& inDepth,
                                 OdDbObjectId* madeId);
  // The unplaced 2D images of the formwork cuts at the indexes (all when null), into the scratch list.
  void make2dCuts(OdArray<int>* indexes);
  Orva::ErrorStatus remakeCut();
  void setCutIdToBars();
  void setCutIdToCuts2d();

private:
  // Notes the section the image pictures when it is the view's own (m_ownCutOfErasedImage).
  void noteOwnCutOf(const YlRcFormworkCut2d* image);
  // The kit's pseudo constructor: the default constructor's work but the layer.
  struct ForReading {};
  explicit YlRcCutView(ForReading);
  OdResult readView(OdDbDwgFiler* filer);
  void definitionChanged(const YlRcBarDefinition* definition, const OdArray<void*>& data);
  void formworkCutChanged(const YlRcFormworkCut* cut);
  // notifyChange of the records: every one walked when mine is null.
  void followChanges(YlRcDocData& changes, const std::vector<unsigned>* mine);
  // The planes carried from the frame kept to the cut's frame now, which is kept in turn.
  void carryPlanesTo(const YlRcFormworkCut* cut);
  Orva::ErrorStatus markMoved(const OdGePlane& plane, const OdGeVector3d& depth);
  // setCut as though the bar cuts leaving were gone already: their caller drops them once the cut is taken.
  Orva::ErrorStatus setCutWithout(OdGePlane cutPlane, OdGeVector3d depth, bool keepOrder,
                                  const OdArray<OdDbObjectId>& leaving);
  // The planes and their normals as read, kept while a change of the cut may still be refused.
  struct KeptPlanes {
    OdGePlane cut, depthPlane;
    OdGeVector3d depth;
    YlRcReadNormal cutRead, depthRead;
  };
  KeptPlanes keptPlanes() const;
  // Whether the view holds a frame of its own: not none, nor the four origins of one filed without.
  bool framed() const;
  // The frame its content gives it now.
  OdGePoint3dArray contentFrame() const;
  // The frame the grip, the snaps and the explode give: the one drawn, none for a view without corners.
  OdGePoint3dArray askedFrame() const;
  void putPlanesBack(const KeptPlanes& kept);
  // The drawing choices of a new bar cut: an exploded row's in this view, else the view's.
  void styleNewBarCut(YlRcBarCut* cut) const;
  // Places a bar cut by the reference formwork cut (known: one the caller holds open); false, the cut left
  // as it is, when that cut does not open.
  bool placeInView(YlRcBarCut* cut, const YlRcFormworkCut* known);
  // Drops formwork cuts that are gone; a new reference cut keeps the content where it was drawn.
  void purgeFormworkCuts();
  // The five drawing values and, from the settings, the two flags.
  bool takeSettingsFlags();
  // The reference formwork cut's frame; false when neither the first formwork cut nor the view's opens.
  OdResult referenceFrame(OdGePoint3d& o, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, bool erasedToo) const;
  void placeBarCut(YlRcBarCut* cut, const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& y,
                   const OdGeVector3d& z);

  // The fields in the order of the view's data.
  bool m_dragging = false;  // while the placing jig drags the view; not filed
  OdInt32 m_version = 6;
  OdDbObjectId m_formworkId;
  OdDbObjectId m_titleTextId;
  OdDbObjectId m_scaleLabelId;
  OdDbObjectId m_formworkCutId;
  OdDbObjectId m_tempFormworkCutId;  // not filed
  // The section an image erased before the view pictured, when it was the view's own: erased in the same
  // command before the view (a MIRROR erasing its sources), the image has left the list the view finds its
  // own section by. Not filed.
  OdDbObjectId m_ownCutOfErasedImage;
  OdArray<OdDbObjectId> m_cutLineIds;
  OdDbObjectId m_ownerMarkId;
  OdGePlane m_cutPlane;
  OdGePlane m_depthPlane;
  YlRcReadNormal m_cutNormalRead, m_depthNormalRead;  // the planes' normals as read; not filed
  OdGeVector3d m_depthView;
  OdArray<OdDbObjectId>* m_barCutIds = nullptr;  // soft pointers; null when the view has none
  OdArray<OdDbObjectId> m_formworkCutIds;
  OdArray<OdDbObjectId> m_formworkCut2dIds;
  OdGePoint3d m_origin;
  double m_scaleFactor = 1.0;
  OdGeVector3d m_axes[3];
  OdArray<void*> m_cut2dScratch;  // not filed
  OdGeVector3d m_insertVec = OdGeVector3d::kIdentity;
  TZCut::TzInsertPoints m_insertionPointKind = TZCut::kTopLeft;  // not filed
  OdArray<OdGeVector3d> m_translations;
  OdGePoint3dArray* m_corners = nullptr;  // the frame; null when the view has none
  bool m_cloned = false;  // a copy until its first move; not filed
  bool m_projection = false;
  OdInt16 m_drawStyle[4] = {0, 0, 0, 0};  // type, diameter, first and second choice
  const YlRcFormworkCut* m_changedFormworkCut = nullptr;  // borrowed, not filed
  OdString m_cutName;
  bool m_hasCutName = false;  // a name, possibly empty; none until given or read
  OdInt16 m_descFormat = 0;
  int m_updating = 0;  // not filed
  // The frame of the own formwork cut as the planes last followed it (from the cut's axes to the world): a
  // move of the cut carries the planes from there. Made again after reading.
  OdGeMatrix3d m_cutFrame;
  OdString m_cutDescription;
  OdString m_cutDescriptionName;
  bool m_barDrawPerPar = false;
  OdString m_cutDescriptionLayer;
  bool m_transCutPlanes = false;  // not filed
  // What the view's last erase took along that it does not tell (its texts, marks and own section): not
  // filed, it lets an unerase outside undo (OOPS) bring them back; undo restores each object by itself.
  OdArray<OdDbObjectId> m_erasedAlong;
  // Where each bar cut taken off the list stood, so that one brought back (OOPS) takes its place again;
  // not filed.
  CutPlacesGone m_barCutsGoneAt;
  // The same for the marks of the cut lines; not filed.
  CutPlacesGone m_cutLinesGoneAt;
  // The ids put back into the bar cut list, each at the place it was taken from when that is known, the
  // others at the end; one pass over the list.
  void putBackBarCuts(OdArray<OdDbObjectId>& list, const OdArray<OdDbObjectId>& back);
};
typedef OdSmartPtr<YlRcCutView> YlRcCutViewPtr;

// The weight that orders cut names: each character's code less 33 times 94 to the power of the characters
// after it, summed in 64 bits and held at its limits (names of up to nine characters weigh exactly).
PVREOCUTVIEW_API int64_t CutNameWeight(const OdChar* name);
// The cut view record that the creation of a view works from; null outside a creation.
PVREOCUTVIEW_API void SetCurrentCutViewData(CCutViewData* data);
PVREOCUTVIEW_API CCutViewData* CurrentCutViewData();
