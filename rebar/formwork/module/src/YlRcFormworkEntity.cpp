// The formwork as an entity of the drawing: its box drawn and snapped, its lists of cuts, entities and cut
// views, and how it moves, copies, hides, closes and erases together with its cuts and cut views.
#include <cstdlib>
#include <set>

#include "BarGeometry.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "FormworkClone.h"
#include "FormworkCloneList.h"
#include "FormworkCommand.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "GiWorldDraw.h"
#include "LayerLocks.h"
#include "OdError.h"
#include "OvHost.h"
#include "OvEdSelectionSet.h"
#include "PvReoDbObjectPointer.h"
#include "TZStringArray.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"

namespace {

constexpr Orva::ErrorStatus kRefused = static_cast<Orva::ErrorStatus>(5);
// "On locked Layer".
constexpr int kOnLockedLayer = 95;
// "The name cannot be registered."
constexpr int kNameNotRegistered = 15002;

// The neighbour of a box corner on its own face.
int faceNeighbour(int i) { return i == 3 ? 0 : i == 7 ? 4 : i + 1; }

OdGePoint3d middle(const OdGePoint3d& a, const OdGePoint3d& b) { return a + (b - a) / 2.0; }

// Opens the cut for write; a cut on a locked layer gets its layer unlocked (remembered in unlocked) first.
YlRcFormworkCutPtr openForChange(const OdDbObjectId& id, OdDbObjectIdArray& unlocked) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    OdDbObjectPtr object;
    const OdResult status = id.openObject(object, OdDb::kForWrite);
    if (status == eOk) return YlRcFormworkCut::cast(object);
    if (status != static_cast<OdResult>(kOnLockedLayer) || attempt > 0) break;
    OdDbObjectId layer;
    if (UnlockEntityLayer(id, layer) != eOk || layer.isNull()) break;
    unlocked.append(layer);
  }
  return YlRcFormworkCutPtr();
}

template <class Keeps>
void keepOnly(OdArray<OdDbObjectId>* ids, const Keeps& keeps) {
  if (!ids) return;
  OdArray<OdDbObjectId> kept;
  for (const OdDbObjectId& id : *ids)
    if (keeps(id)) kept.append(id);
  if (kept.size() != ids->size()) *ids = kept;
}

}  // namespace

// ---- lists

void YlRcFormwork::appendEntityForCut(const OdArray<OdDbObjectId>& ids) {
  assertWriteEnabled();
  ensureLists();
  m_entities->append(ids);
}

void YlRcFormwork::appendEntityForCut(const OdDbObjectId& id) {
  assertWriteEnabled();
  ensureLists();
  m_entities->append(id);
}

OdUInt32 YlRcFormwork::lengthEntityForCut() const {
  assertReadEnabled();
  return m_entities ? m_entities->size() : 0;
}

OdDbObjectId YlRcFormwork::operator()(unsigned long index) const {
  assertReadEnabled();
  return m_entities && index < m_entities->size() ? (*m_entities)[static_cast<unsigned>(index)] : OdDbObjectId();
}

OdDbObjectId YlRcFormwork::operator()(unsigned long index) { return static_cast<const YlRcFormwork&>(*this)(index); }

Orva::ErrorStatus YlRcFormwork::appendFormworkCut(OdDbObjectId& id, bool hidden) {
  assertWriteEnabled();
  PvReoDbObjectPointer<OdDbObject> cut(id, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return kRefused;
  return appendFormworkCut(cut.object(), hidden);
}

Orva::ErrorStatus YlRcFormwork::appendFormworkCut(OdDbObject* object, bool hidden) {
  assertWriteEnabled();
  YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get();
  if (!cut) return kRefused;
  ensureLists();
  const OdDbObjectId id = cut->objectId();
  if (hidden) {
    cut->setVisibility(OdDb::kInvisible, true);
    if (!m_cuts->contains(id) && !m_hiddenCuts->contains(id)) {
      m_hiddenCuts->append(id);
      notifyAppendFromworkCut(object);
    }
    return 0;
  }
  // The cut itself does not count: a listed cut appended again keeps its name.
  while (cut->getName() && findCutName(cut->getName(), id)) {
    char16_t* next = nullptr;
    getNewName(cut->getName(), &next);
    if (!next) break;
    cut->setName(next);
    std::free(next);
  }
  if (!m_cuts->contains(id)) {
    m_cuts->append(id);
    notifyAppendFromworkCut(object);
  }
  return 0;
}

void YlRcFormwork::getCutsByLife(OdArray<OdDbObjectId>& live, OdArray<OdDbObjectId>* erased) const {
  live.clear();
  if (erased) erased->clear();
  if (!m_cuts) return;
  std::set<OdDbStub*> seen;
  const auto take = [&](const OdDbObjectId& id) {
    if (!id.isValid() || !seen.insert(id.stub()).second) return;
    if (!id.isErased()) live.append(id);
    else if (erased) erased->append(id);
  };
  for (const OdDbObjectId& id : *m_cuts) take(id);
  if (m_hiddenCuts)
    for (const OdDbObjectId& id : *m_hiddenCuts) take(id);
}

void YlRcFormwork::getBarReferences(OdArray<OdDbObjectId>& ids) {
  ids.clear();
  if (!m_cuts) return;
  // The hidden cuts are the cut views' own sections: bars drawn in such a view are the element's bars as
  // much as those of its listed cuts, and a schedule that left them out would miss them without a word.
  // An erased cut stays listed (its erase does not tell the element), but its bars lie in no element: a bar
  // its erase passed over, or one naming it from another cut, would be counted where no description counts it.
  // A bar an erased cut still lists but that names a live cut of the element is the element's all the same
  // (the erase reaches only the bars naming it), so the erased cuts' lists are read too, for such bars alone.
  OdArray<OdDbObjectId> cuts, erased;
  getCutsByLife(cuts, &erased);
  std::set<OdDbStub*> live;
  for (const OdDbObjectId& id : cuts) live.insert(id.stub());
  const auto listOf = [](const OdDbObjectId& id, bool openErased, OdArray<OdDbObjectId>& into) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead, openErased);
    if (cut.openStatus() == eOk) {
      OdArray<OdDbObjectId> references;
      cut.object()->getReferenceIdArray(references);
      into.append(references);
      return;
    }
    PvReoDbObjectPointer<YlRcFormworkCut> notified(id, OdDb::kForNotify, openErased);
    if (notified.openStatus() != eOk) return;
    OdArray<OdDbObjectId> references;
    notified.object()->getReferenceIdArray(references);
    into.append(references);
  };
  OdArray<OdDbObjectId> all, fromErased;
  for (const OdDbObjectId& id : cuts) listOf(id, false, all);
  for (const OdDbObjectId& id : erased) listOf(id, true, fromErased);
  std::set<OdDbStub*> taken;
  for (const OdDbObjectId& id : all) {
    if (!id.isValid() || taken.count(id.stub())) continue;
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    if (reference.openStatus() == eOk && !live.count(reference.object()->getFormworkCutId().stub())) continue;
    taken.insert(id.stub());
    ids.append(id);
  }
  // Only a live bar that opens and names a live cut: the erased cut's own bars went with it.
  for (const OdDbObjectId& id : fromErased) {
    if (!id.isValid() || taken.count(id.stub())) continue;
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    if (reference.openStatus() != eOk || !live.count(reference.object()->getFormworkCutId().stub())) continue;
    taken.insert(id.stub());
    ids.append(id);
  }
}

void YlRcFormwork::getQuad(OdGePoint3d corners[8]) {
  readCutExtents(m_corners);
  for (int i = 0; i < 8; ++i) corners[i] = m_corners[i];
}

void YlRcFormwork::notifyAppendBarReference(const OdDbObjectId&, OdDbObject*) {}

void YlRcFormwork::notifyAppendFromworkCut(OdDbObject* cut) {
  if (!m_cutViews) return;
  OdArray<void*> data;
  data.append(nullptr);
  data.append(cut);
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_cutViews)) {
    PvReoDbObjectPointer<YlTzEntity> view(id, OdDb::kForWrite, true);
    if (view.openStatus() == eOk) view.object()->notifyChange(this, &data);
  }
}

void YlRcFormwork::getFormworkId(OdDbObjectId& id) const { id = objectId(); }

// ---- drawing and measuring

void YlRcFormwork::refreshCorners() const {
  if (!objectId().isNull()) readCutExtents(m_corners);
}

void YlRcFormwork::drawBox(OdGiWorldDraw* worldDraw) const {
  OdGiWorldGeometry& geometry = worldDraw->geometry();
  const OdGePoint3d* c = m_corners;
  for (int face = 0; face < 8; face += 4) {
    geometry.polyline(4, c + face);
    const OdGePoint3d closing[2] = {c[face], c[face + 3]};
    geometry.polyline(2, closing);
  }
  for (int i = 0; i < 4; ++i) {
    const OdGePoint3d edge[2] = {c[i], c[i + 4]};
    geometry.polyline(2, edge);
  }
}

bool YlRcFormwork::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  refreshCorners();
  drawBox(worldDraw);
  return true;
}

void YlRcFormwork::saveAs(OdGiWorldDraw* worldDraw, int) const {
  refreshCorners();
  drawBox(worldDraw);
}

OdResult YlRcFormwork::subGetGeomExtents(OdGeExtents3d& extents) const {
  refreshCorners();
  for (const OdGePoint3d& corner : m_corners) extents.addPoint(corner);
  return eOk;
}

OdResult YlRcFormwork::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                         const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const {
  assertReadEnabled();
  OdResult result = eOk;
  if (mode == OdDb::kOsModeEnd) {
    for (const OdGePoint3d& corner : m_corners) points.append(corner);
  } else if (mode == OdDb::kOsModeMid) {
    for (int i = 0; i < 8; ++i) {
      points.append(middle(m_corners[i], m_corners[faceNeighbour(i)]));
      if (i < 4) points.append(middle(m_corners[i], m_corners[i + 4]));
    }
  } else {
    result = eInvalidInput;
  }
  // While a temporary cut is built the snaps lie in its plane.
  if (!m_tempCut.isNull()) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(m_tempCut, OdDb::kForRead);
    if (cut.openStatus() == eOk) {
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      cut.object()->getCoordSystem(o, x, y, z);
      if (!x.isZeroLength() && !y.isZeroLength() && !z.isZeroLength() && !x.isParallelTo(y)) {
        const OdGePlane plane(o, x, y);
        for (OdGePoint3d& p : points) IntersectLineWithPlane(p, plane, z, OdGePoint3d(p));
      }
    }
  }
  return result;
}

void YlRcFormwork::subList() const {
  // The box is its cuts' box, as drawn and filed: kept from the last draw, it still stood where an insert or
  // a move of the cuts took them from.
  refreshCorners();
  OdDbEntity::subList();
  ovPrintf(u"\n----------------------------- YlRcFormwork -----------------------------");
  ovPrintf(u"\n\t\t\tName:\t\t\t%s", m_name ? m_name : u"");
  ovPrintf(u"\n\t\t\tConcrete Class\t%s", m_concreteClass ? m_concreteClass : u"");
  ovPrintf(u"\n\n\t\tReference point: %.3f, %.3f, %.3f\n", m_corners[0].x, m_corners[0].y, m_corners[0].z);
}

// ---- moving and copying

OdResult YlRcFormwork::subTransformBy(const OdGeMatrix3d& xform) {
  // Its cuts refuse what would skew them, and the box follows them: the element refuses it as a whole.
  if (!KeepsShapes(xform)) return eNotApplicable;
  assertWriteEnabled();
  if (objectId().isNull()) {
    for (OdGePoint3d& corner : m_corners) corner.transformBy(xform);
    return eOk;
  }
  // The box follows the sections: the cuts move, except those the command moves itself. SCALE scales them
  // as well: a formwork scaled alone would keep its box. Moved while no command runs (the automation's
  // TransformBy), only the cuts gripped now with the element move themselves: the previous set is an
  // earlier command's, and a set without the element is not moving with it.
  const OdString command = ActiveCommandNames();
  const CloneListOrSelection selection(database());
  PickfirstOrPreviousSelection gripped;
  gripped.keepPickfirstOnly();
  const bool grippedWithIt = command.isEmpty() && gripped.contains(objectId());
  const auto moving = [&](const OdDbObjectId& id) {
    return command.isEmpty() ? grippedWithIt && gripped.contains(id) : selection.contains(id);
  };
  ensureLists();
  if (command.iCompare(u"AECDWGUNITSSETUP") != 0) {
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_cuts)) {
      if (moving(id)) continue;
      PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForWrite, true);
      if (cut.openStatus() == eNotThatKindOfClass) {
        unsigned at = 0;
        if (m_cuts->find(id, at)) m_cuts->removeAt(at);
        continue;
      }
      if (cut.openStatus() != eOk) continue;
      cut.object()->moveWithZ(true);
      cut.object()->transformBy(xform);
    }
  }
  // A hidden cut erased with its view moves too: brought back (OOPS) with the view, it stands in the element.
  // Only its own: an erased cut naming another element is that element's to move.
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_hiddenCuts)) {
    if (moving(id)) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForWrite, true);
    if (cut.openStatus() != eOk) continue;
    if (cut.object()->isErased() && cut.object()->getFormworkId() != objectId()) continue;
    cut.object()->moveWithZ(true);
    cut.object()->transformBy(xform);
  }
  return eOk;
}

OdDbObjectPtr YlRcFormwork::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  if (idMap.deepCloneContext() == OdDb::kDcCopy) ClearCloneList(database());
  if (HasValidClone(idMap, objectId())) return OdDbObjectPtr();
  YlRcFormworkPtr clone = YlRcFormwork::cast(isA()->create());
  if (clone.isNull()) return OdDbObjectPtr();
  const OdDbObjectId cloneId = PlaceClone(clone.get(), owner, isPrimary);
  if (cloneId.isNull()) return OdDbObjectPtr();
  OdDbDeepCloneFilerPtr filer = FillClone(this, clone.get(), idMap);
  // A hidden cut erased with its view is not copied: the copy must not name the source's, or its moves would
  // carry that cut and OOPS would bring the source's view back where the copy went.
  keepOnly(clone->m_hiddenCuts, [](const OdDbObjectId& id) { return !id.isErased(); });

  // The copy keeps the entities, and the cut views, that are copied with it: in a command those selected.
  // A copy made while no command runs (a script's) has no selection of its own; what its clone copies
  // is known once every object is copied, objects given after the formwork too.
  const OdString command = ActiveCommandNames();
  if (!command.isEmpty()) {
    const PickfirstOrPreviousSelection selected;
    const auto isSelected = [&](const OdDbObjectId& id) { return selected.contains(id); };
    keepOnly(clone->m_entities, isSelected);
    if (command.iCompare(u"YlRcCopyAll") != 0) keepOnly(clone->m_cutViews, isSelected);
  } else {
    AwaitTranslation(idMap, objectId(), cloneId);
  }
  char16_t* next = nullptr;
  getNextName(m_name, &next, clone->database());
  try {
    clone->setName(next);
  } catch (const YlRcException& e) {
    // The copy is made all the same, without a name (a refused name leaves it the source's).
    clone->setName(nullptr);
    e.report();
  }
  std::free(next);

  clone->setOdDbObjectIdsInFlux();
  idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
  OdDbObjectId ownedId;
  while (filer->getNextOwnedObject(ownedId)) {
    OdDbObjectPtr owned = ownedId.openObject(OdDb::kForRead);
    if (!owned.isNull()) owned->deepClone(idMap, clone.get(), isPrimary);
  }
  for (const OdArray<OdDbObjectId>* list : {m_cuts, m_hiddenCuts}) {
    if (!list) continue;
    for (const OdDbObjectId& id : *list) {
      if (id.isNull()) continue;
      OdDbObjectPtr cut;
      if (id.openObject(cut, OdDb::kForRead) != eOk || cut.isNull()) continue;
      cut->deepClone(idMap, owner, isPrimary);
    }
  }
  return OdDbObjectPtr(clone.get());
}

OdDbObjectPtr YlRcFormwork::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  OdDbObjectPtr made = OdDbEntity::subWblockClone(idMap, owner, isPrimary);
  // Written out without its cuts, the element took their ids as nulls: it came with no shape. The cuts it
  // lists are its own, held by hard pointer, and go along into the same space, whether the whole drawing
  // or a selection is written out.
  const OdDb::DeepCloneType context = idMap.deepCloneContext();
  if (made.isNull() || !m_cuts || (context != OdDb::kDcWblock && context != OdDb::kDcWblkObjects)) return made;
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_cuts)) {
    OdDbIdPair pair(id);
    if (!id.isValid() || (idMap.compute(pair) && pair.isCloned())) continue;
    OdDbObjectPtr cut;
    if (id.openObject(cut, OdDb::kForRead) == eOk && YlRcFormworkCut::cast(cut).get())
      cut->wblockClone(idMap, owner, isPrimary);
  }
  return made;
}

void YlRcFormwork::beginDeepCloneXlation(OdDbIdMapping& idMap, Orva::ErrorStatus& status) {
  for (const OdDbObjectId& id : TakeAwaiting(idMap)) {
    PvReoDbObjectPointer<YlRcFormwork> copy(id, OdDb::kForWrite);
    if (copy.openStatus() != eOk) continue;
    copy.object()->assertWriteEnabled();
    const auto copied = [&](const OdDbObjectId& listed) { return HasValidClone(idMap, listed); };
    keepOnly(copy.object()->m_entities, copied);
    keepOnly(copy.object()->m_cutViews, copied);
  }
  if (idMap.deepCloneContext() != OdDb::kDcWblock || !idMap.origDb() || !idMap.destDb()) return;
  try {
    OdDbDictionaryPtr source = idMap.origDb()->getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
    if (source.isNull()) return;
    OdDbObjectPtr names = source->getAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDb::kForRead);
    if (names.isNull()) return;
    OdDbObjectPtr target = idMap.destDb()->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite);
    if (target.isNull()) return;
    names->wblockClone(idMap, target.get(), true);
  } catch (const OdError& e) {
    status = static_cast<Orva::ErrorStatus>(e.code());
  }
}

// ---- visibility, open, close, erase

OdResult YlRcFormwork::subSetVisibility(OdDb::Visibility visibility, bool doSubents) {
  if (doSubents && visibility != this->visibility()) {
    const bool hiding = visibility == OdDb::kInvisible;
    if (hiding) m_savedVisibilities.clear();
    OdDbObjectIdArray unlocked;
    const OdArray<OdDbObjectId> cuts = m_cuts ? *m_cuts : OdArray<OdDbObjectId>();
    for (unsigned i = 0; i < cuts.size(); ++i) {
      YlRcFormworkCutPtr cut = openForChange(cuts[i], unlocked);
      if (hiding) {
        // A cut that does not open keeps its place in the saved list.
        m_savedVisibilities.append(cut.isNull() ? OdDb::kVisible : cut->visibility());
        if (!cut.isNull()) cut->setVisibility(OdDb::kInvisible, true);
      } else if (!cut.isNull()) {
        // A cut joined while the formwork was hidden has no saved state: it shows.
        const OdDb::Visibility saved =
            i < m_savedVisibilities.size() ? static_cast<OdDb::Visibility>(m_savedVisibilities[i]) : OdDb::kVisible;
        cut->setVisibility(saved, true);
      }
    }
    LockLayers(unlocked);
  }
  return OdDbEntity::subSetVisibility(visibility, doSubents);
}

OdResult YlRcFormwork::subOpen(OdDb::OpenMode mode) { return OdDbEntity::subOpen(mode); }

void YlRcFormwork::subClose() {
  OdDbEntity::subClose();
  if (takeReadFromFile(this)) takeBackOwnCutsOfViews();
  if (!isModified() || isOdDbObjectIdsInFlux() || !isWriteEnabled() || objectId().isNull()) return;
  // Undo files back every cut's own state: a formwork restored (a copy taken back names its source's cuts
  // in the state undo gives it) or erased claims none.
  if (isUndoing() || isErased() || (database() && database()->isUndoing())) return;
  ensureLists();
  // Every cut names this formwork; ids that are no cuts leave the lists.
  OdArray<OdDbObjectId> kept;
  for (const OdDbObjectId& id : *m_cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead, true);
    if (cut.openStatus() == eNotThatKindOfClass) continue;
    kept.append(id);
    if (cut.openStatus() != eOk || cut.object()->isOdDbObjectIdsInFlux()) continue;
    if (cut.object()->getFormworkId() == objectId()) continue;
    cut.object()->upgradeOpen();
    cut.object()->setFormworkId(objectId());
  }
  if (kept.size() != m_cuts->size()) *m_cuts = kept;
  kept.clear();
  // A hidden cut that does not open yet (a file read further on) stays, as a listed one does: only ids of
  // other objects go.
  for (const OdDbObjectId& id : *m_hiddenCuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead, true);
    if (cut.openStatus() == eNotThatKindOfClass) continue;
    kept.append(id);
    if (cut.openStatus() != eOk || cut.object()->isOdDbObjectIdsInFlux() || cut.object()->getFormworkId() == objectId())
      continue;
    if (cut.object()->isErased()) continue;  // another element's, erased with its view: not claimed
    cut.object()->upgradeOpen();
    cut.object()->setFormworkId(objectId());
  }
  if (kept.size() != m_hiddenCuts->size()) *m_hiddenCuts = kept;
}

OdResult YlRcFormwork::subErase(bool erasing) {
  if (!isUndoing()) assertWriteEnabled();
  const OdResult result = OdDbEntity::subErase(erasing);
  if (!m_name) return result;
  const bool undoing = isUndoing() || (database() && database()->isUndoing());
  // Outside undo (which restores the list by itself) the name keeps its place for a return (OOPS).
  const OdDbObjectId bearer = undoing ? OdDbObjectId() : objectId();
  if (!erasing) {
    // Unerased, the formwork stays even when its name cannot be listed again.
    if (!appendName(m_name, bearer, database())) YlRcException(nullptr, 0, nullptr, nullptr, kNameNotRegistered).report();
    if (!undoing) bringBackErasedAlong();
    return result;
  }
  deleteName(m_name, bearer, database());
  if (undoing) return result;
  m_erasedAlong.reset();
  if (!ActiveCommandIs(u"ERASE")) return result;
  // The ERASE command takes the cuts and cut views along.
  ensureLists();
  m_erasedAlong.reset(new ErasedAlong{*m_cuts, *m_hiddenCuts, *m_cutViews, m_actualCutBend, m_actualCutLoop,
                                      m_actualCut3D, m_actualCut});
  for (OdArray<OdDbObjectId>* list : {m_cuts, m_hiddenCuts, m_cutViews}) {
    const OdArray<OdDbObjectId> ids = *list;
    list->clear();
    for (const OdDbObjectId& id : ids) {
      PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForWrite, true);
      if (entity.openStatus() != eOk || entity.object()->isErased()) continue;
      entity.object()->erase(true);
      m_erasedAlong->taken.append(id);
    }
  }
  return result;
}

// The lists come back first, so that the cuts and views brought back find themselves listed where they were.
void YlRcFormwork::bringBackErasedAlong() {
  if (!m_erasedAlong) return;
  const std::unique_ptr<ErasedAlong> along = std::move(m_erasedAlong);
  ensureLists();
  const std::pair<OdArray<OdDbObjectId>*, const OdArray<OdDbObjectId>*> lists[] = {
      {m_cuts, &along->cuts}, {m_hiddenCuts, &along->hiddenCuts}, {m_cutViews, &along->cutViews}};
  for (const auto& [list, was] : lists) {
    OdArray<OdDbObjectId> now = *was;
    for (const OdDbObjectId& id : *list)
      if (!now.contains(id)) now.append(id);
    *list = now;
  }
  const std::pair<OdDbObjectId*, OdDbObjectId> actual[] = {{&m_actualCutBend, along->actualCutBend},
                                                           {&m_actualCutLoop, along->actualCutLoop},
                                                           {&m_actualCut3D, along->actualCut3D},
                                                           {&m_actualCut, along->actualCut}};
  for (const auto& [slot, was] : actual)
    if (slot->isNull()) *slot = was;
  for (const OdDbObjectId& id : along->taken) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForWrite, true);
    if (entity.openStatus() == eOk && entity.object()->isErased()) entity.object()->erase(false);
  }
}

// ---- a drawing read from a file

namespace {
// The object a file read gave its fields to last; only its close, which follows at once, takes the note.
const OdDbObject* g_justRead = nullptr;
}  // namespace

void YlRcFormwork::noteReadFromFile(const OdDbObject* object, const OdDbDwgFiler* filer) {
  if (filer && filer->filerType() == OdDb::kFileFiler) g_justRead = object;
}

bool YlRcFormwork::takeReadFromFile(const OdDbObject* object) {
  if (!object || object != g_justRead) return false;
  g_justRead = nullptr;
  return true;
}

// Earlier builds' close of an element read from a file dropped the hidden cuts not read yet, and those
// filed after the element never are: a section view's own cut stayed behind on every move of its element.
bool YlRcFormwork::takeBackOwnCut(const YlRcCutView& view, const YlRcFormworkCut& cut) {
  const OdDbObjectId id = cut.objectId();
  if (id.isNull() || view.isErased() || cut.isErased() || cut.visibility() != OdDb::kInvisible) return false;
  if (view.getFormworkId() != objectId() || view.getFormworkCutId() != id || cut.getFormworkId() != objectId())
    return false;
  if ((m_cuts && m_cuts->contains(id)) || (m_hiddenCuts && m_hiddenCuts->contains(id))) return false;
  if (!isWriteEnabled()) upgradeOpen();
  assertWriteEnabled();  // a file's read records no undo
  ensureLists();
  m_hiddenCuts->append(id);
  return true;
}

void YlRcFormwork::takeBackOwnCutsOfViews() {
  if (!m_cutViews) return;
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_cutViews)) {
    if (!id.isValid()) continue;  // read later: it takes its cut back itself
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
    if (view.openStatus() != eOk || !view.object()->getFormworkCutId().isValid()) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(view.object()->getFormworkCutId(), OdDb::kForRead);
    if (cut.openStatus() == eOk) takeBackOwnCut(*view.object(), *cut.object());
  }
}

void YlRcFormwork::takeBackOwnCutOf(const YlRcCutView& view) {
  const OdDbObjectId elementId = view.getFormworkId(), cutId = view.getFormworkCutId();
  if (!elementId.isValid() || !cutId.isValid()) return;
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (element.openStatus() == eOk && cut.openStatus() == eOk) element.object()->takeBackOwnCut(view, *cut.object());
}

void YlRcFormwork::takeBackAsOwnCut(const YlRcFormworkCut& cut) {
  const OdDbObjectId elementId = cut.getFormworkId(), id = cut.objectId();
  if (cut.visibility() != OdDb::kInvisible || !elementId.isValid() || id.isNull()) return;
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) return;
  const YlRcFormwork& read = *element.object();
  if (!read.m_cutViews || (read.m_cuts && read.m_cuts->contains(id)) ||
      (read.m_hiddenCuts && read.m_hiddenCuts->contains(id)))
    return;
  for (const OdDbObjectId& viewId : OdArray<OdDbObjectId>(*read.m_cutViews)) {
    if (!viewId.isValid()) continue;
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
    if (view.openStatus() == eOk && view.object()->getFormworkCutId() == id &&
        element.object()->takeBackOwnCut(*view.object(), cut))
      return;
  }
}

// ---- notifications from the cuts and cut views

void YlRcFormwork::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (isOdDbObjectIdsInFlux() || data || !m_cutViews || !YlRcFormworkCut::cast(changed).get()) return;
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_cutViews)) {
    PvReoDbObjectPointer<YlTzEntity> view(id, OdDb::kForWrite, true);
    if (view.openStatus() == eOk) view.object()->notifyChange(changed, nullptr);
  }
  // A view erased follows its cut as well, to come back (OOPS) where it would stand: its frame alone could
  // not tell it a scaling meanwhile, which a units change carries the planes by and SCALE leaves them at.
  for (const OdDbObjectId& id : m_viewsGoneAt.away()) {
    PvReoDbObjectPointer<YlTzEntity> view(id, OdDb::kForWrite, true);
    if (view.openStatus() == eOk && view.object()->isErased()) view.object()->notifyChange(changed, nullptr);
  }
}

void YlRcFormwork::notifyErase(const OdDbObject* object, bool erasing) {
  if (!object) return;
  const bool isCut = YlRcFormworkCut::cast(object).get() != nullptr;
  const bool isView = !isCut && YlRcCutView::desc() && object->isKindOf(YlRcCutView::desc());
  if ((!isCut || !m_cuts) && !isView) return;
  const bool upgraded = !isWriteEnabled();
  if (upgraded) upgradeOpen();
  const OdDbObjectId id = object->objectId();
  if (isCut && erasing) {
    for (OdDbObjectId* actual : {&m_actualCutBend, &m_actualCutLoop, &m_actualCut3D, &m_actualCut})
      if (*actual == id) *actual = OdDbObjectId();
    unsigned at = 0;
    if (m_cuts->find(id, at)) m_cuts->removeAt(at);
  } else if (isCut) {
    if (!m_cuts->contains(id) && !(m_hiddenCuts && m_hiddenCuts->contains(id))) m_cuts->append(id);
  } else if (erasing) {
    assertWriteEnabled();
    unsigned at = 0;
    if (m_cutViews->find(id, at)) {
      m_viewsGoneAt.note(id, at, m_viewsGoneAt.newBatch());
      m_cutViews->removeAt(at);
    }
  } else {
    assertWriteEnabled();
    if (!m_cutViews->contains(id)) m_viewsGoneAt.putBack(*m_cutViews, OdArray<OdDbObjectId>({id}));
  }
  if (upgraded) downgradeOpen();
}

// ---- the selection

bool YlRcFormwork::isSelectWholeModel() {
  // What the selection says is read once per change of it (objects of a large selection ask this each):
  // whether a formwork is selected, else the formworks of its selected cuts.
  struct Read {
    uint64_t serial = 0;
    const OdDbDatabase* database = nullptr;
    OdArray<OdDbObjectId> selectedFormworks, formworks;
  };
  static Read* read = new Read;
  const uint64_t serial = ovedSelectionSerial();
  OdDbHostAppServices* services = oddbHostAppServices();
  const OdDbDatabase* database = services ? services->workingDatabase() : nullptr;
  if (serial == 0 || serial != read->serial || database != read->database) {
    Read fresh;
    fresh.database = database;
    OdDbObjectIdArray selected;
    GetPickfirstOrPreviousIds(selected);
    // Reading the previous set makes it the previous set again: the serial after the reading is the key.
    fresh.serial = ovedSelectionSerial();
    std::set<OdDbStub*> known;
    for (const OdDbObjectId& id : selected) {
      OdDbObjectPtr object;
      OdResult status = id.openObject(object, OdDb::kForRead);
      if (status == eWasOpenForWrite) status = id.openObject(object, OdDb::kForNotify);
      if (status != eOk || object.isNull()) continue;
      if (object->isKindOf(YlRcFormwork::desc())) {
        fresh.selectedFormworks.append(id);
        continue;
      }
      if (YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get()) {
        const OdDbObjectId formwork = cut->getFormworkId();
        if (known.insert(formwork.stub()).second) fresh.formworks.append(formwork);
      }
    }
    // Moved, not shared: the kept lists are never written again while another array holds their buffers.
    read->serial = fresh.serial;
    read->database = fresh.database;
    read->selectedFormworks = std::move(fresh.selectedFormworks);
    read->formworks = std::move(fresh.formworks);
  }
  const Read& kept = *read;
  // An object that no longer opens (erased) no longer counts as selected, as when the selection is read.
  for (const OdDbObjectId& id : kept.selectedFormworks) {
    OdDbObjectPtr object;
    OdResult status = id.openObject(object, OdDb::kForRead);
    if (status == eWasOpenForWrite) status = id.openObject(object, OdDb::kForNotify);
    if (status == eOk && !object.isNull() && object->isKindOf(YlRcFormwork::desc())) return true;
  }
  if (kept.formworks.isEmpty()) return false;
  const PickfirstOrPreviousSelection chosen;
  for (const OdDbObjectId& id : kept.formworks) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForRead);
    if (formwork.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> cuts;
    formwork.object()->getFormworkCuts(cuts);
    for (const OdDbObjectId& cut : cuts)
      if (!chosen.contains(cut)) return false;
  }
  return true;
}

bool YlRcFormwork::isSelectWholeElement(const OdDbObjectId& formworkId) {
  if (!formworkId.isValid()) return false;
  const PickfirstOrPreviousSelection chosen;
  if (chosen.contains(formworkId)) return true;
  OdDbObjectPtr object;
  OdResult status = formworkId.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite) status = formworkId.openObject(object, OdDb::kForNotify);
  const YlRcFormwork* formwork = status == eOk ? YlRcFormwork::cast(object).get() : nullptr;
  if (!formwork) return false;
  OdArray<OdDbObjectId> cuts;
  formwork->getFormworkCuts(cuts);
  if (cuts.isEmpty()) return false;
  for (const OdDbObjectId& cut : cuts)
    if (!chosen.contains(cut)) return false;
  return true;
}
