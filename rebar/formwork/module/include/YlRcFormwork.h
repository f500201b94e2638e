// The formwork: one concrete element of the model, with its name, concrete class, depth and count, the
// ids of its cuts, of the entities its sections are built from and of the cut views that show it, and
// per-element data (hole, hole layers, levels, bar over-counts). In the drawing it is the box of its
// sections; it moves, copies, hides and erases together with its cuts, and keeps its name in the
// drawing's list of formwork names.
#pragma once

#include <cstdint>
#include <memory>

#include "CutPlacesGone.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "YlRcEntity.h"
#include "YlRcFormworkLevel.h"
#include "YlShShapeApi.h"

class OdDbIdMapping;
class YlRcCutView;
class YlRcFormworkCut;
typedef OdSmartPtr<YlRcFormworkCut> YlRcFormworkCutPtr;
namespace CutType {
enum Type : int32_t;
}

namespace Formwork {
// How a cut made actual turns the editor: 0 and 1 take the cut's UCS and turn the view to it (1 even when
// it already looks that way), 2 leaves UCS and view as they are.
enum ViewOps : int32_t { kViewCut = 0, kViewCutReversed = 1, kViewKeep = 2 };
}  // namespace Formwork

// One hole layer: the first value is the key the formwork orders its layers by.
struct YlRcHoleLayer {
  double values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t ints[3] = {1, 1, 4};
  int32_t version = 1;
};
static_assert(sizeof(YlRcHoleLayer) == 88, "a hole layer is packed as 88 bytes");

class PVREOFORMWORK_API YlRcFormwork : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcFormwork);

public:
  // A name is registered in the working drawing's name list first: when it cannot be, YlRcException
  // 15002 is thrown and no object results.
  explicit YlRcFormwork(double depth = 0.0, const char16_t* name = nullptr);
  // Copies everything but the temporary cut and the line direction; hole layers and saved visibilities
  // by value. The name is registered as by the other constructor (same exception).
  YlRcFormwork(const YlRcFormwork& other);
  YlRcFormwork& operator=(const YlRcFormwork&) = delete;
  ~YlRcFormwork() override;

  // ---- the formwork's own virtual operations, in slot order
  // The entities the sections are built from (no duplicate check).
  virtual void appendEntityForCut(const OdArray<OdDbObjectId>& ids);
  virtual void appendEntityForCut(const OdDbObjectId& id);
  virtual OdUInt32 lengthEntityForCut() const;
  // The entity at an index (the null id outside the list).
  virtual OdDbObjectId operator()(unsigned long index) const;
  virtual OdDbObjectId operator()(unsigned long index);
  // A formwork cut joins the cut list (renamed while a listed cut has its name) or, hidden, the hidden
  // cuts, invisible; the cut views hear of it. 5 for another object.
  virtual Orva::ErrorStatus appendFormworkCut(OdDbObject* object, bool hidden);
  // The same by id; 5 when it does not open for write.
  virtual Orva::ErrorStatus appendFormworkCut(OdDbObjectId& id, bool hidden);
  // The cut list: its length and the cut at an index (the null id outside the list).
  virtual OdUInt32 lengthCut() const;
  virtual OdDbObjectId operator[](unsigned long index) const;
  virtual OdDbObjectId operator[](unsigned long index);
  // Appends the id unless it is listed already.
  virtual void appendCutView(const OdDbObjectId& id);
  // Removes the first equal id, if any.
  virtual void removeCutView(const OdDbObjectId& id);
  // ids becomes a copy of the cut-view list.
  virtual void getCutViews(OdArray<OdDbObjectId>& ids) const;
  // The bar references of the element's cuts that are not erased (hidden ones too), each valid id once; a
  // reference that names a cut other than these is left out.
  virtual void getBarReferences(OdArray<OdDbObjectId>& ids);
  virtual void setDepth(double depth);
  virtual double getDepth() const;
  // Registers the name (the old one stays in the list); YlRcException 15002 when it cannot be, the
  // formwork then has no name. Write access.
  virtual void setName(const char16_t* name);
  // A copy of the text; null changes nothing. Write access.
  virtual void setConcreteClass(const char16_t* concreteClass);
  // Erases the temporary cut (the id is kept); 0 when there is none, else the open's result.
  virtual Orva::ErrorStatus deleteTempCut();
  // A new cut through the line p1-p2 laid across the template cut (null: the actual cut), appended with
  // appendFormworkCut; 5 when the template is not a cut or no section is found. Write access.
  virtual Orva::ErrorStatus makeCut(OdGePoint3d p1, OdGePoint3d p2, OdDbObjectId& newCut, OdDbObjectId templateCut,
                                    bool fullSpan, bool includeBox, bool hidden);
  virtual void getTempCut(OdDbObjectId& id) const;
  // The temporary cut open for read, null when it does not open.
  virtual YlRcFormworkCutPtr getTempCut() const;
  // A model-space line across the temporary cut's outline through the point (along the line direction),
  // appended to the cut's entities; false when the line meets the outline fewer than twice.
  virtual bool appendLineToTempCut(OdGePoint3d point);
  // The box corners, made current from the sections.
  virtual void getQuad(OdGePoint3d corners[8]);
  // Turns the editor to the temporary cut; false when it does not open.
  virtual bool setTempView(Formwork::ViewOps op);
  // The actual cuts: false unless the cut is in the cut list and opens as a formwork cut; the bend, loop
  // and 3D setters make the cut the actual cut too. By index: false outside the cut list.
  virtual bool setActualCutBend(OdDbObjectId cut, Formwork::ViewOps op);
  virtual bool setActualCutBend(unsigned long index, Formwork::ViewOps op);
  virtual bool setActualCutLoop(OdDbObjectId cut, Formwork::ViewOps op);
  virtual bool setActualCutLoop(unsigned long index, Formwork::ViewOps op);
  virtual bool setActualCut3D(OdDbObjectId cut, Formwork::ViewOps op);
  virtual bool setActualCut3D(unsigned long index, Formwork::ViewOps op);
  virtual bool setActualCut(OdDbObjectId cut, Formwork::ViewOps op);
  virtual OdDbObjectId getActualCutBend() const;
  virtual OdDbObjectId getActualCutLoop() const;
  virtual OdDbObjectId getActualCut3D() const;
  virtual OdDbObjectId getActualCut() const;
  virtual void notifyAppendBarReference(const OdDbObjectId& reference, OdDbObject* cut);
  // Tells every cut view (erased ones too) that the cut joined the formwork.
  virtual void notifyAppendFromworkCut(OdDbObject* cut);
  virtual bool workOut() const;
  // How many identical pieces the element stands for.
  virtual double count() const;
  virtual void setWorkOut(bool workOut);
  // Marks the count changed when the value differs (a NaN always does).
  virtual void setCount(double count);
  virtual void getHole(bool& set, double& a, double& b, double& c) const;
  // Stores the values and marks the hole set.
  virtual void setHole(const double& a, const double& b, const double& c);
  // Hole layers, ascending by their first value: a copy of the layer at an index, a copy inserted in
  // order (false when one with the same first value exists), the layer at an index removed.
  virtual bool getHoleLayer(unsigned index, YlRcHoleLayer& layer) const;
  virtual bool appendHoleLayer(const YlRcHoleLayer& layer);
  virtual bool removeHoleLayer(unsigned index);
  // The level set of a cut type (0 to 2; any other type gives type 0's): a copy, or the element's own
  // for changing it.
  virtual void getLevel(int32_t cutType, YlRcFormworkLevelSet& levels) const;
  virtual YlRcFormworkLevelSet* getLevel(int32_t cutType);
  // As SetDefOverCount with the total for the element divided by the count (truncated).
  virtual Orva::ErrorStatus SetCountOverWrite(OdDbObjectId definition, int total);
  // -3 when the definition's number was removed, -2 when it had none, -1 when the lists differ in length.
  virtual int RemoveCountOverWrite(OdDbObjectId definition);
  // By mark in the drawing's bar dictionary; -2 when the mark is not found.
  virtual double GetCountOverWrite(const char16_t* mark) const;
  // count() times the number kept for a definition, or for a bar reference's definition; -2 when the id
  // does not open, -1 for any other object.
  virtual double GetCountOverWrite(OdDbObjectId id) const;

protected:
  // The temporary cut made from the cut at an index of the cut list.
  virtual Orva::ErrorStatus makeTempCut(unsigned long index, OdGePoint3d p1, OdGePoint3d p2);
  // The section builder: a new cut in model space from the template and the section line, not yet in
  // the cut list. p1 and p2 come back as the section's end points.
  virtual Orva::ErrorStatus makeTempCut(YlRcFormworkCut* tpl, OdGePoint3d& p1, OdGePoint3d& p2, OdDbObjectId& newCut,
                                        bool fullSpan, bool includeBox, bool hidden, int level);

public:
  // The temporary cut made from the template cut: the previous one is erased. 5 when the template does
  // not open as a cut, else the builder's result.
  virtual Orva::ErrorStatus makeTempCut(OdDbObjectId& templateCut, OdGePoint3d p1, OdGePoint3d p2);
  virtual bool inclExport() const;
  virtual void setInclExport(bool include);

protected:
  // Frees the id lists, the over-counts, both texts and the hole layers; the readers call it first.
  virtual void destroy();

public:
  // ---- entity operations
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult subOpen(OdDb::OpenMode mode) override;
  void subClose() override;
  OdResult subErase(bool erasing) override;
  OdResult audit(OdDbAuditInfo*) override { return eOk; }
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                             const OdGePoint3d& last, const OdGeMatrix3d& view, OdGePoint3dArray& points,
                             OdIntArray& geomIds) const override;
  OdResult subGetGripPoints(OdGePoint3dArray&) const override { return eNotImplementedYet; }
  OdResult subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eNotImplementedYet; }
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eNotImplementedYet; }
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eNotImplementedYet; }
  OdResult subSetVisibility(OdDb::Visibility visibility, bool doSubents) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  // A changed cut of the formwork is passed on to the cut views.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  // A cut erased leaves the cut list (and the actual cuts), unerased it comes back; cut views likewise.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // The formwork's own id.
  void getFormworkId(OdDbObjectId& id) const override;

  // ---- non-virtual members
  const char16_t* getName() const { return m_name; }
  const char16_t* getConcreteClass() const;
  // ids becomes a copy of the cut list.
  void getFormworkCuts(OdArray<OdDbObjectId>& ids) const;
  // The listed and the hidden cuts, each valid id once: live gets those not erased, erased (when given) the
  // others; both are emptied first.
  void getCutsByLife(OdArray<OdDbObjectId>& live, OdArray<OdDbObjectId>* erased) const;
  // The cut leaves the cut list (or the hidden cuts), and an actual cut it was is none; a cut that is not
  // listed changes nothing. Write access. For a cut made for a laying and given up again.
  void removeFormworkCut(const OdDbObjectId& cut);
  // The bar number kept for the definition in one piece, 0 when none is kept.
  OdInt32 GetDefOverCount(OdDbObjectId definition) const;
  // Replaces or appends the number for the definition; 28 when the two lists differ in length.
  Orva::ErrorStatus SetDefOverCount(const OdDbObjectId& definition, int value);
  unsigned getCountHoleLayers() const;
  // The count-changed flag, cleared by the call.
  bool isCountChanged();
  // The extents of the element's body: those of its cuts that open, together; false when none does.
  bool getElementExtents(OdGeExtents3d& extents) const;
  // The same taken in a frame (the world into it), so that an element turned against the world is
  // measured along its own axes.
  bool getElementExtents(OdGeExtents3d& extents, const OdGeMatrix3d& intoFrame) const;
  OdInt32 version() const { return m_version; }

  // ---- a drawing's formwork names ("YLRC_FORMWORK_NAMES" of the named-objects dictionary): those of
  // `drawing` where one is given (an element's own drawing, whether current or not), else the working
  // drawing's.
  // Registers the name once (the list is made on the first one); false without a dictionary or when the
  // entry is not a string array. For an element brought back, at the place its erase took the name from.
  static bool appendName(const char16_t* name, const OdDbObjectId& element = OdDbObjectId(),
                         OdDbDatabase* drawing = nullptr);
  // Removes the first entry equal to the name; false when none was removed. For an element erased, its
  // place is kept for the element's return.
  static bool deleteName(const char16_t* name, const OdDbObjectId& element = OdDbObjectId(),
                         OdDbDatabase* drawing = nullptr);
  // After the names no formwork in model space bears are removed: whether the name is listed.
  static bool findName(const char16_t* name);
  // *out: the name, or when it is listed (without regard to case) the first free one of its pattern
  // (base and trailing number raised, up to 9998); null for a null name or without a list. The caller
  // frees it with free().
  static void getNextName(const char16_t* name, char16_t** out, OdDbDatabase* drawing = nullptr);
  // name with its trailing number raised by one ("C9" -> "C10", "Beam" -> "Beam1"); the caller frees it.
  static void getNewName(const char16_t* name, char16_t** out);
  // Appends a copy of every listed name (the caller frees each with free()).
  static void getNames(OdArray<void*>& names);
  // At the start of a clone translation: a write-block copy takes the name list along.
  static void beginDeepCloneXlation(OdDbIdMapping& idMap, Orva::ErrorStatus& status);
  // Whether the current selection holds a formwork, or whole formworks by their cuts.
  static bool isSelectWholeModel();
  // Whether the current selection takes in this element whole: the element itself, or every cut it lists.
  // A bar moved with another element's formwork is moved without its own.
  static bool isSelectWholeElement(const OdDbObjectId& formworkId);

  // ---- a drawing read from a file
  // The kit closes each object it reads from a file right after its read: the reader notes the object, and
  // its close asks whether it is the one just read (which takes the note).
  static void noteReadFromFile(const OdDbObject* object, const OdDbDwgFiler* filer);
  static bool takeReadFromFile(const OdDbObject* object);
  // A section view's own cut, standing hidden and naming the view's element, that is in neither of the
  // element's lists joins its hidden list again: drawings earlier builds saved after a reopen lost it there.
  // Told as the view, the element or the cut is read: whichever of the three comes last finds the others.
  static void takeBackOwnCutOf(const YlRcCutView& view);
  static void takeBackAsOwnCut(const YlRcFormworkCut& cut);

protected:
  // The eight box corners in the frame of the first cut, from the cuts and entities (or the depth).
  void readCutExtents(OdGePoint3d* const corners) const;
  // The rectangle in which the plane through origin spanned by xAxis and yAxis cuts the box.
  void IntersectWithPlane(OdGePoint3d origin, OdGeVector3d xAxis, OdGeVector3d yAxis, OdGeVector3d zAxis,
                          OdGePoint3d* const result);
  // The axes of a new cut from the template's normal and the section line; sets the line direction.
  void getCoordSys(OdGeVector3d tplX, OdGeVector3d tplY, OdGeVector3d tplZ, OdGeVector3d& x, OdGeVector3d& y,
                   OdGeVector3d& z, OdGePoint3d& p1, OdGePoint3d& p2, CutType::Type tplType, bool alongY);
  // True when a listed cut (erased ones too, the one named except not) has the name, regardless of case;
  // a null name never matches and an unnamed cut is never matched.
  bool findCutName(const char16_t* name, const OdDbObjectId& except = OdDbObjectId()) const;

private:
  // Registers a given name; when it cannot be, frees what the constructor made and throws 15002.
  static void registerOrThrow(const char16_t* name, YlRcFormwork* self);
  // Every list the record left absent becomes an empty one.
  void ensureLists();
  // The corners made current from the sections when the formwork is in a drawing.
  void refreshCorners() const;
  // The cut-list check and the setting shared by the actual-cut setters.
  bool makeActual(OdDbObjectId cut, Formwork::ViewOps op, OdDbObjectId* slot);
  bool makeActualAt(unsigned long index, Formwork::ViewOps op, OdDbObjectId* slot);
  // Runs the view switch on the cut, the formwork opened for read meanwhile.
  void switchView(const YlRcFormworkCut* cut, Formwork::ViewOps op);
  // The builder's cut from the template made the temporary cut.
  Orva::ErrorStatus replaceTempCut(YlRcFormworkCut* tpl, OdGePoint3d p1, OdGePoint3d p2);
  void drawBox(OdGiWorldDraw* worldDraw) const;

  // What ERASE took along with the formwork, its lists and actual cuts as they were: not filed, it lets an
  // unerase outside undo (OOPS) bring them back; undo and redo restore each object by itself.
  struct ErasedAlong {
    OdArray<OdDbObjectId> cuts, hiddenCuts, cutViews;
    OdDbObjectId actualCutBend, actualCutLoop, actualCut3D, actualCut;
    // Those this erase erased: a view's own cut erased earlier with its view stays erased with it.
    OdArray<OdDbObjectId> taken{};
  };
  void bringBackErasedAlong();
  // The own cuts of the listed views that are read, taken back (the element open for write).
  void takeBackOwnCutsOfViews();
  // Takes the cut into the hidden list when it is the view's own cut lost from the element; false otherwise.
  bool takeBackOwnCut(const YlRcCutView& view, const YlRcFormworkCut& cut);

  OdArray<OdDbObjectId>* m_cuts = nullptr;
  OdArray<OdDbObjectId>* m_hiddenCuts = nullptr;
  OdArray<OdDbObjectId>* m_entities = nullptr;
  OdArray<OdDbObjectId>* m_cutViews = nullptr;
  std::unique_ptr<ErasedAlong> m_erasedAlong;
  double m_depth;
  // A cache of the sections' box, made current whenever the formwork is drawn or measured.
  mutable OdGePoint3d m_corners[8];
  OdDbObjectId m_tempCut;
  OdDbObjectId m_actualCutBend;
  OdDbObjectId m_actualCutLoop;
  OdDbObjectId m_actualCut3D;
  OdDbObjectId m_actualCut;
  OdGeVector3d m_lineDirection;
  char16_t* m_name = nullptr;
  char16_t* m_concreteClass = nullptr;
  bool m_workOut = true;
  bool m_inclExport = true;
  double m_count = 1.0;
  double m_hole[3] = {0, 0, 0};
  bool m_holeFlag = false;
  OdArray<YlRcHoleLayer*> m_holeLayers;
  OdArray<OdInt32> m_savedVisibilities;
  YlRcFormworkLevelSet m_levels[3];
  OdArray<OdDbObjectId>* m_overCountIds = nullptr;
  OdArray<OdInt32>* m_overCounts = nullptr;
  OdInt32 m_version = 3;
  bool m_countChanged = false;
  // Where each view erased stood in the list of views, so that one brought back (OOPS) takes its place
  // again; not filed.
  CutPlacesGone m_viewsGoneAt;
};
typedef OdSmartPtr<YlRcFormwork> YlRcFormworkPtr;

// The model space of the working drawing walked once: ids gets every formwork in it; with withNames the
// names, each followed by "\n", come back as one text the caller frees with delete[] (null when no
// formwork has a name). Formworks without a name add nothing to the text.
PVREOFORMWORK_API char16_t* CollectModelSpaceFormworks(OdArray<OdDbObjectId>& ids, bool withNames);
// Removes from the working drawing's name list every name no formwork in model space bears.
PVREOFORMWORK_API void PruneFormworkNames();
// The value of the decimal digits at the end of text, cut off in place (0 when there are none, and for an
// empty text); a value beyond the largest Int32 counts as the largest.
PVREOFORMWORK_API int SplitTrailingNumber(char16_t* text);

// The exported construction entry point that has nothing to build.
extern "C" PVREOFORMWORK_API void CreateWall();
