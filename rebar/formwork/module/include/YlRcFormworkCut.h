// The formwork cut: one section of a formwork element, held as shapes in the cut's plane, with the plane's
// coordinate system, its depth, name and kind, and the list of bar references placed in it.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "CutPlacesGone.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "YlRcOwner.h"

namespace CutType {
// 0 plan, 1 front view, 2 side view, 3 any other cut.
enum Type : int32_t { kPlan = 0, kFront = 1, kSide = 2, kOther = 3 };
}

class PVREOFORMWORK_API YlRcFormworkCut : public YlRcOwner {
  ODRX_DECLARE_MEMBERS(YlRcFormworkCut);

public:
  // What happened to the cut while it was open for write.
  enum FlagType : int32_t { kMoved = 1, kGripped = 2, kStretched = 4, kTransformed = 8 };

  explicit YlRcFormworkCut(const OdChar* name = nullptr, CutType::Type type = CutType::kOther);
  ~YlRcFormworkCut() override;

  // ---- the cut's own virtual operations, in slot order
  virtual void setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                              const OdGeVector3d& z);
  virtual void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const;
  virtual void setName(const OdChar* name);
  virtual void setType(CutType::Type type);
  virtual bool isTempCut() const;
  virtual void setAreaReinforcement(const double& value);
  virtual void setFormworkId(const OdDbObjectId& id);
  virtual OdDbHardPointerId getFormworkId() const;
  // The depth from a vector along the normal (its length, negative when it points the normal's way);
  // 5 and nothing changed for a vector not parallel to the normal.
  virtual Orva::ErrorStatus setCutDepth(const OdGeVector3d& depth);
  virtual void setCutDepth(double depth);
  // The unit normal reversed, times the depth.
  virtual void getCutDepth(OdGeVector3d& depth) const;
  virtual double getCutDepth() const;
  // The cut's coordinate system made the current UCS.
  virtual void setUcs() const;
  // The view turns to look along the cut's normal at its extents; unless forced, a view that already
  // looks that way stays.
  virtual void setView(bool force) const;
  virtual OdResult appendEntity(const OdArray<OdDbObjectId>& ids, bool eraseSource);
  virtual uint32_t length() const;
  virtual const YlShEntity* operator[](uint32_t index) const;
  virtual YlShEntity* operator[](uint32_t index);
  virtual uint32_t lengthReference() const;
  virtual OdDbObjectId operator()(uint32_t index) const;
  virtual OdDbObjectId operator()(uint32_t index);
  virtual void getReferenceIdArray(OdArray<OdDbObjectId>& ids) const;
  virtual Orva::ErrorStatus appendBarReference(const OdArray<OdDbObjectId>& ids);
  virtual Orva::ErrorStatus appendBarReference(const OdDbObjectId& id);
  virtual Orva::ErrorStatus appendBarReference(OdDbObject* reference);
  virtual Orva::ErrorStatus appendBarReference(OdDbObject* reference, OdDbObjectId& id);
  virtual Orva::ErrorStatus removeBarReference(const OdDbObjectId& id);
  virtual void getReferences(const OdDbObjectId& definitionId, OdArray<OdDbObjectId>& ids) const;
  virtual int32_t getModifyFlag() const;
  virtual OdGeMatrix3d getModifyMatrix() const;
  // The outline as separate entities for temporary use, whether or not the cut holds references.
  virtual OdResult explodeTmp(OdRxObjectPtrArray& entitySet) const;
  // The entity's transformBy.
  virtual OdResult transform(const OdGeMatrix3d& xform);
  using YlRcOwner::appendEntity;

  // ---- entity operations
  OdResult subOpen(OdDb::OpenMode mode) override;
  void subClose() override;
  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // The copy joins the formwork when the formwork is not copied with it, keeping only the references that
  // are; null when the mapping holds a clone of the cut already.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // A copy brought in by INSERT is placed by the insert's move as a copy by its first.
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // The offset is laid into the cut's plane first: points of a cut never leave it.
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // With sub-entities the listed bar references take the visibility too (their locked layers unlocked
  // for it and locked again).
  OdResult subSetVisibility(OdDb::Visibility visibility, bool doSubents) override;
  void subList() const override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  void getFormworkId(OdDbObjectId& id) const override;

  // A definition's erase or un-erase told to the references given (those of the list that may be the
  // definition's, in the list's order, erased ones too) rather than to every listed one: as notifyErase
  // of the definition, without a look at each bar of a large cut per erased mark.
  void notifyEraseOf(const OdDbObject* definition, bool erasing, const OdArray<OdDbObjectId>& listed);

  // ---- non-virtual members
  // Whether the reference is in the cut's list (nothing is opened).
  bool holdsReference(const OdDbObjectId& id) const;
  // Changes whenever the list's entries may have (an append, a removal, a read or an undo), never to a
  // number the list of this or another cut had: what was found in the list stands while it is the same.
  uint64_t listRevision() const { return m_listRevision; }
  // On this cut's copy: the copy of a reference of its source, made by another object's copy after this
  // one, joins the list unless the list holds it or its source (which the translation of the ids turns
  // into the copy). Nobody is told, as of the references the copy kept. Whether it joined.
  bool listReferenceCopy(const OdDbObjectId& source, const OdDbObjectId& copy);
  // The box of the shapes in the cut's own axes: its lower corner as a world point and the axes scaled by
  // its sizes; the origin and the plain axes when no shape has extents.
  void getGeomExtents(OdGePoint3d& corner, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const;
  using OdDbEntity::getGeomExtents;
  // For a cut whose normal is the world Z axis (either way) the turn of its X axis from the world X axis
  // (taken reversed and negated for a downward normal); 0 for any other cut.
  double getDefaultPlanAngle() const;
  CutType::Type getType() const { return m_type; }
  const OdChar* getName() const { return m_name; }
  double getAreaReinforcement() const { return m_areaReinforcement; }
  OdGePoint3d getRefPoint() const { return m_origin; }
  void moveWithZ(bool flag) { m_moveWithZ = flag; }
  void setUndesirableNotify(bool flag) { m_undesirableNotify = flag; }
  bool getUndesirableNotify() const { return m_undesirableNotify; }

  // ---- point operations for the images of cuts: lists of shapes (null entries allowed) with a table of
  // how many points each shape gave. A selected index k names the first shape j whose running sum of
  // entries 0..j exceeds k, and its local point k minus the start of shape j.
  using OdDbEntity::getGripPoints;
  using OdDbEntity::getStretchPoints;
  // Appends each shape's points in order; entry i of counts is the point count after shape i less the
  // entries before it. eOk.
  static OdResult getGripPoints(OdGePoint3dArray& points, const OdArray<void*>& shapes, OdArray<OdInt32>& counts);
  static OdResult getStretchPoints(OdGePoint3dArray& points, const OdArray<void*>& shapes,
                                   OdArray<OdInt32>& counts);
  // Moves the named points of the shapes themselves (mode 0 grips, 1 stretch points). eOk.
  static OdResult movePointsAt(const OdIntArray& indices, const OdGeVector3d& offset, const OdArray<void*>& shapes,
                               const OdArray<OdInt32>& counts, int mode);
  // Moves the named points of the 3D cut's shapes, the offset carried from the image's frame into the
  // cut's; an arc whose three points are all named moves whole; grip mode moves the first shape found only.
  static OdResult movePointsAt(const OdIntArray& indices, const OdGeVector3d& offset, const OdGePoint3d& origin,
                               const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                               const OdDbObjectId& cutId, const OdArray<OdInt32>& counts, int mode);
  // For each index that names a shape: its local point and its shape index (both lists emptied first).
  static void CreateComplArcArray(const OdIntArray& indices, const OdArray<OdInt32>& counts, OdIntArray& local,
                                  OdIntArray& shapeIndices);
  // Whether three consecutive entries of shapeIndices name the shape; their local points go to result.
  static bool IsCompleteArc(int shape, const OdIntArray& shapeIndices, const OdIntArray& local, OdIntArray& result);
  // The proxy graphics of every shape that does not draw itself in the world pass.
  using YlRcOwner::saveAs;
  static void saveAs(OdGiWorldDraw* worldDraw, int saveType, const OdArray<void*>& shapes);

protected:
  // Remembers a reference to be told of its cut at the next close; with now, tells them at once.
  void notifyChangeBarReference(const OdDbObjectId& id, bool now);
  void notifyChangeBarReference();

private:
  void destroy();
  // notifyErase; a definition's erase told to the references given, or to every listed one without them.
  void tellErase(const OdDbObject* object, bool erasing, const OdArray<OdDbObjectId>* told);
  void destroyTmpArray();
  void hideIfInvisible(OdDbObject* reference);
  // At a close after a change: the references that are to follow the cut are told, with the old shapes.
  void notifyMovedReferences(bool moving, bool inCommand);
  // At a copy's first move: references of other elements leave the list, the others register the copy.
  void keepReferencesOfTheElement();
  OdGeVector3d inPlane(const OdGeVector3d& offset) const;

  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d m_zAxis = OdGeVector3d::kZAxis;
  char16_t* m_name = nullptr;
  double m_areaReinforcement = 0.0;
  double m_cutDepth;
  OdDbHardPointerId m_formworkId;
  CutType::Type m_type = CutType::kOther;
  // The reference list: read it through references(), which first takes out the entries at its front that
  // count as gone (m_goneFront of them; see removeListedReference) and puts the references brought back
  // meanwhile at their places (m_returning), each in one pass.
  OdArray<OdDbObjectId>* references() const;
  unsigned listedLength() const;
  OdArray<OdDbObjectId>* m_references = nullptr;
  mutable unsigned m_goneFront = 0;
  // Where the references taken off stood, and those brought back that go there at the list's next use: a
  // bar's erase and restore each tell one reference, and a cut of many bars placed each with its own pass
  // would cost the square of its bars. In memory only.
  mutable CutPlacesGone m_placesGone;
  mutable OdArray<OdDbObjectId> m_returning;
  OdArray<void*>* m_oldShapes = nullptr;
  int32_t m_modifyFlag = 0;
  OdGeMatrix3d m_modifyMatrix;
  bool m_cloned = false;
  bool m_moveWithZ = false;
  // Moved by its element's own move since it was opened: only then does a gripped element stand for the
  // cut when it tells its bars, until the close.
  bool m_movedByItsElement = false;
  OdArray<OdDbObjectId> m_pendingReferences;
  std::unordered_set<OdDbStub*> m_pendingSet;
  // Whether the reference list holds an id, in constant time on average: the set (an id as often as it is
  // listed) follows the appends and removals made here and is made again whenever the list changed
  // otherwise (its length, or the list itself).
  bool listsReference(const OdDbObjectId& id) const;
  void listedReferenceAppended(const OdDbObjectId& id);
  // The set in step with one more entry, without forgetting where the id stood (a reference coming back).
  void listedInSet(const OdDbObjectId& id);
  // Takes the first entry of a listed id out of the list, the set kept in step.
  void removeListedReference(const OdDbObjectId& id);
  void forgetListedReferences() const {
    m_listedOf = nullptr;
    listChanged();
  }
  void listChanged() const;
  mutable uint64_t m_listRevision = 0;
  mutable std::unordered_multiset<OdDbStub*> m_listed;
  mutable const OdArray<OdDbObjectId>* m_listedOf = nullptr;
  mutable unsigned m_listedLength = 0;
  bool m_undesirableNotify = false;
  OdInt32 m_classVersion = 0;
  bool m_inClose = false;

  static OdRxClass* m_BarDefClass;
  static OdRxClass* m_BarRefClass;
  static OdRxClass* m_BarCutClass;
};
typedef OdSmartPtr<YlRcFormworkCut> YlRcFormworkCutPtr;
