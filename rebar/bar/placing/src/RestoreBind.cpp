// Restoring the links between the rebar objects of model space: definitions under their marks, formwork
// cuts and their references, cut views and their bar cuts, descriptions and the cuts they describe, cut
// views and their marks.
// Every list that a phase searches is backed by a hash set, so no phase grows with the square of the
// drawing.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ClassByName.h"
#include "BarDialogLibraries.h"
#include "BarModelSpace.h"
#include "BindingProgress.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "TZBarEdit.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcFormworkCut.h"
#include "YlShDescription.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr TypeShapeId kSpatialShape = 54;

typedef std::unordered_set<OdDbStub*> IdSet;

// The model-space entities sorted into the lists of the repair, in iteration order.
struct Scan {
  OdDbObjectIdArray references, descriptions, cutViews, marks, barCuts;
};

void scanModelSpace(OdDbDatabase* db, Scan& scan) {
  PvReoDbObjectPointer<OdDbBlockTableRecord> space(db->getModelSpaceId(), OdDb::kForRead);
  if (space.openStatus() != eOk) return;
  OdRxClass* const description = ClassNamed(u"YlShBarDescription");
  OdRxClass* const cutView = ClassNamed(u"YlRcCutView");
  OdRxClass* const mark = ClassNamed(u"YlRcCutViewMark");
  OdRxClass* const barCut = ClassNamed(u"YlRcBarCut");
  // The lists an entity joins depend on its class only: worked out once per class.
  enum : int { kReference = 1, kDescription = 2, kCutView = 4, kMark = 8, kBarCut = 16 };
  std::unordered_map<OdRxClass*, int> kinds;
  for (OdDbObjectIteratorPtr it = space.object()->newIterator(); !it->done(); it->step()) {
    const OdDbObjectId id = it->objectId();
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) continue;
    auto known = kinds.find(object->isA());
    if (known == kinds.end()) {
      int kind = 0;
      if (object->isKindOf(YlRcBarReference::desc())) kind |= kReference;
      if (description && object->isKindOf(description)) kind |= kDescription;
      if (cutView && object->isKindOf(cutView)) kind |= kCutView;
      if (mark && object->isKindOf(mark)) kind |= kMark;
      if (barCut && object->isKindOf(barCut)) kind |= kBarCut;
      known = kinds.emplace(object->isA(), kind).first;
    }
    const int kind = known->second;
    if (kind & kReference) scan.references.append(id);
    if (kind & kDescription) scan.descriptions.append(id);
    if (kind & kCutView) scan.cutViews.append(id);
    if (kind & kMark) scan.marks.append(id);
    if (kind & kBarCut) scan.barCuts.append(id);
  }
}

// Each definition named by a reference once, in the order of the last reference naming it; with the
// references of each definition.
void listDefinitions(const OdDbObjectIdArray& references, OdDbObjectIdArray& definitions,
                     std::unordered_map<OdDbStub*, OdDbObjectIdArray>& users) {
  std::unordered_map<OdDbStub*, size_t> last;
  for (size_t i = 0; i < references.size(); ++i) {
    PvReoDbObjectPointer<YlRcBarReference> reference(references[i], OdDb::kForRead);
    if (reference.openStatus() != eOk) continue;
    const OdDbObjectId definition = reference.object()->getBarDefinitionId();
    last[definition] = i;
    users[definition].append(references[i]);
  }
  std::vector<std::pair<size_t, OdDbStub*>> ordered;
  ordered.reserve(last.size());
  for (const auto& entry : last) ordered.emplace_back(entry.second, entry.first);
  std::sort(ordered.begin(), ordered.end());
  for (const auto& entry : ordered) definitions.append(OdDbObjectId(entry.second));
}

// A plain definition of the spatial shape replaced by a spatial one under the same mark. The new one is
// stored before anything else changes, so that a failing store leaves the old one and its references
// as they were.
void convertToSpatial(YlRcBarDefinition* old, const OdDbObjectIdArray& users) {
  const OdString mark(old->getNrItem() ? old->getNrItem() : u"");
  OdDbObjectPtr ownerObject;
  OdDbDictionary* dictionary = nullptr;
  if (old->ownerId().openObject(ownerObject, OdDb::kForWrite) == eOk)
    dictionary = OdDbDictionary::cast(ownerObject).get();
  // The mark is given up by the old definition for the store, and taken back when the store fails.
  OdString key;
  if (dictionary && dictionary->has(old->objectId())) {
    key = dictionary->nameAt(old->objectId());
    dictionary->remove(key);
  }
  YlRcBarDefinitionSpatialPtr spatial(new YlRcBarDefinitionSpatial(*old, mark.c_str()), kOdRxObjAttach);
  OdDbObjectId newId;
  const Orva::ErrorStatus stored = spatial->appendToDatabase(nullptr, &newId, nullptr, nullptr, true);
  if (newId.isNull()) newId = spatial->objectId();
  if (newId.isNull() || (stored != 0 && stored != 44)) {
    if (spatial->objectId().isValid()) spatial->erase();
    if (dictionary && !key.isEmpty() && !dictionary->has(key)) dictionary->setAt(key, old);
    return;
  }
  spatial.release();
  ownerObject.release();
  for (const OdDbObjectId& id : users) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
    if (reference.openStatus() == eOk && reference.object()->getBarDefinitionId() == old->objectId())
      reference.object()->setBarDefinitionId(newId, false);
  }
  old->erase();
}

// Phase 4: formwork cuts a definition names but that hold none of its references, or do not open.
void checkFormworkCuts(OdDbDatabase* db) {
  YlRcBarItems items(db);
  int32_t last = 0;
  if (items.getLastItem(last) != 0) last = 0;
  for (int32_t k = 1; k <= last; ++k) {
    if (!items.isItem(k)) continue;
    OdString name;
    name.format(u"%d", k);
    OdDbObjectId definitionId;
    if (GetBarDefinitionIdByName(name.c_str(), definitionId) != 0 || definitionId.isNull()) continue;
    OdArray<OdDbObjectId> cuts;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
      if (definition.openStatus() != eOk) continue;
      if (definition.object()->getFormworkCut(&cuts) != 0) continue;
    }
    for (const OdDbObjectId& cutId : cuts) {
      bool remove = false;
      int status = eOk;
      {
        PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
        status = cut.openStatus();
        if (status == eOk) {
          OdArray<OdDbObjectId> held;
          cut.object()->getReferences(definitionId, held);
          remove = held.isEmpty();
        } else {
          remove = true;
        }
      }
      if (remove) {
        PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
        if (definition.openStatus() == eOk) definition.object()->removeFormworkCut(cutId);
      }
      // A cut that does not open ends this definition's scan for this run.
      if (status != eOk) break;
    }
  }
}

// Phase 5: each reference in its formwork cut, locked layers unlocked for the change.
void referencesIntoCuts(OdDbDatabase* db, const OdDbObjectIdArray& references, BindingProgress& progress) {
  // A layer's lock is asked once: the phase gives back every lock it takes off.
  std::unordered_map<OdDbStub*, bool> lockedLayers;
  auto onLockedLayer = [&](const OdDbEntity* entity) {
    const auto known = lockedLayers.find(entity->layerId());
    if (known != lockedLayers.end()) return known->second;
    return lockedLayers[entity->layerId()] = IsEntityOnLockedLayer(db, entity);
  };
  for (size_t m = 0; m < references.size(); ++m) {
    progress.step(static_cast<int32_t>(m));
    OdDbObjectId cutId, referenceLayer;
    bool referenceLocked = false;
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(references[m], OdDb::kForRead);
      if (reference.openStatus() != eOk) continue;
      cutId = reference.object()->getFormworkCutId();
      referenceLayer = reference.object()->layerId();
      referenceLocked = onLockedLayer(reference.object());
    }
    int32_t statusA = 0;
    if (referenceLocked) CallCheckLockLayer(db, referenceLayer, 1, statusA);
    {
      OdSmartPtr<YlRcFormworkCut> cut = YlRcFormworkCut::cast(cutId.openObject(OdDb::kForRead));
      // A cut that holds the reference already would refuse it: it is not opened for the change.
      if (!cut.isNull() && !cut->holdsReference(references[m])) {
        const OdDbObjectId cutLayer = cut->layerId();
        int32_t statusB = 0;
        const bool cutLocked = onLockedLayer(cut.get());
        if (cutLocked) CallCheckLockLayer(db, cutLayer, 1, statusB);
        try {
          cut->upgradeOpen();
          cut->appendBarReference(references[m]);
        } catch (const OdError&) {
        }
        cut.release();
        if (cutLocked) CallCheckLockLayer(db, cutLayer, 0, statusB);
      }
    }
    if (referenceLocked) CallCheckLockLayer(db, referenceLayer, 0, statusA);
  }
}

// Phase 6: each bar cut in its view's list; each view's list read once, a view opened for write only
// for a cut it lacks. The reference of every bar cut read is kept for phase 7.
void barCutsIntoViews(const OdDbObjectIdArray& barCuts, std::unordered_map<OdDbStub*, OdDbStub*>& referenceOf) {
  std::unordered_map<OdDbStub*, IdSet> listed;
  for (const OdDbObjectId& cutId : barCuts) {
    OdDbObjectId viewId;
    {
      PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      viewId = cut.object()->getCutViewId();
      referenceOf[cutId] = cut.object()->getRefId();
    }
    auto found = listed.find(viewId);
    if (found == listed.end()) {
      PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      OdArray<OdDbObjectId> ids;
      view.object()->getBarCutsId(ids);
      found = listed.emplace(viewId, IdSet(ids.begin(), ids.end())).first;
    }
    if (found->second.count(cutId)) continue;
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForWrite);
    if (view.openStatus() != eOk) continue;
    view.object()->appendBarCutId(cutId);
    found->second.insert(cutId);
  }
}

// Phase 7: of the bar cuts a view lists for one reference, only the first stays.
void oneCutPerReference(const OdDbObjectIdArray& cutViews, const std::unordered_map<OdDbStub*, OdDbStub*>& referenceOf,
                        BindingProgress& progress) {
  progress.restart(static_cast<int32_t>(cutViews.size()));
  for (size_t n = 0; n < cutViews.size(); ++n) {
    progress.step(static_cast<int32_t>(n));
    OdArray<OdDbObjectId> ids;
    {
      PvReoDbObjectPointer<YlRcCutView> view(cutViews[n], OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      view.object()->getBarCutsId(ids);
    }
    IdSet seen;
    OdDbObjectIdArray extra;
    for (const OdDbObjectId& cutId : ids) {
      // The cuts of model space were read in phase 6; others are opened (and dropped when they do not).
      OdDbStub* reference = nullptr;
      const auto known = referenceOf.find(cutId);
      if (known != referenceOf.end()) {
        reference = known->second;
      } else {
        // An erased cut does not open: it is dropped without the cost of a failed open.
        if (cutId.isNull() || cutId.isErased()) continue;
        PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
        if (cut.openStatus() != eOk) continue;
        reference = cut.object()->getRefId();
      }
      if (!seen.insert(reference).second) extra.append(cutId);
    }
    for (const OdDbObjectId& cutId : extra) EraseObjectById(cutId, true);
  }
}

// The description plug-in is not linked (its class is found by name), so the sanitizer's type check, which
// needs the class's type information, is left out of this cast.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
void DescribedObjects(const OdDbObject* description, OdDbObjectIdArray& described) {
  static_cast<const YlShDescription*>(description)->getDescObjects(described, false);
}

// Phase 8: each described bar cut lists its description.
void descriptionsIntoCuts(const OdDbObjectIdArray& descriptions) {
  for (const OdDbObjectId& id : descriptions) {
    OdDbObjectIdArray described;
    {
      PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
      if (entity.openStatus() != eOk) continue;
      // The scan listed only objects of the description class.
      DescribedObjects(entity.object(), described);
    }
    for (const OdDbObjectId& objectId : described) {
      PvReoDbObjectPointer<YlRcBarCut> cut(objectId, OdDb::kForRead);
      if (cut.openStatus() == eOk) cut.object()->appendBarDescId(id);
    }
  }
}

// Phase 9: a mark and the view it names point at each other. A mark pairs with a view still unpaired that
// it names, else a view still unpaired names a mark still unpaired; the rest stays as it is.
void marksAndViews(const OdDbObjectIdArray& marks, const OdDbObjectIdArray& cutViews) {
  std::unordered_map<OdDbStub*, OdDbStub*> viewOf, markOf;
  for (const OdDbObjectId& id : marks) {
    PvReoDbObjectPointer<YlRcCutViewMark> mark(id, OdDb::kForRead);
    if (mark.openStatus() == eOk) viewOf[id] = mark.object()->getMarkCutId();
  }
  for (const OdDbObjectId& id : cutViews) {
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
    if (view.openStatus() == eOk) markOf[id] = view.object()->getCutOwnerMark();
  }
  auto named = [](const std::unordered_map<OdDbStub*, OdDbStub*>& links, OdDbStub* id) {
    const auto found = links.find(id);
    return found == links.end() ? nullptr : found->second;
  };
  // The unpaired ones, each list in its scan order.
  IdSet unpairedMarks, unpairedViews(cutViews.begin(), cutViews.end());
  OdDbObjectIdArray markOrder;
  for (const OdDbObjectId& id : marks) {
    OdDbStub* const view = named(viewOf, id);
    if (view && unpairedViews.count(view) && named(markOf, view) == static_cast<OdDbStub*>(id)) {
      unpairedViews.erase(view);
    } else if (unpairedMarks.insert(id).second) {
      markOrder.append(id);
    }
  }
  for (const OdDbObjectId& id : markOrder) {
    OdDbStub* const view = named(viewOf, id);
    if (!view || !unpairedViews.count(view)) continue;
    PvReoDbObjectPointer<YlRcCutView> cutView(OdDbObjectId(view), OdDb::kForWrite);
    if (cutView.openStatus() != eOk) continue;
    cutView.object()->appendOwnerLine(id);
    unpairedViews.erase(view);
    unpairedMarks.erase(id);
  }
  for (const OdDbObjectId& id : cutViews) {
    if (!unpairedViews.count(id)) continue;
    OdDbStub* const mark = named(markOf, id);
    if (!mark || !unpairedMarks.count(mark)) continue;
    PvReoDbObjectPointer<YlRcCutViewMark> cutMark(OdDbObjectId(mark), OdDb::kForWrite);
    if (cutMark.openStatus() != eOk) continue;
    cutMark.object()->setMarkCutId(id);
    unpairedViews.erase(id);
    unpairedMarks.erase(mark);
  }
}

}  // namespace

// ---- the progress window

BindingProgress::BindingProgress(int32_t totalArg, double minimumStepArg) {
  library = LoadDialogLibrary(u"PvReoBarEdit.dll");
  if (!library) return;
  entry = reinterpret_cast<BindingWarningFunction>(GetProcAddress(library, "BindingWarning"));
  if (!entry) {
    FreeLibrary(library);
    library = nullptr;
    return;
  }
  total = totalArg < 1 ? 1 : totalArg;
  minimumStep = minimumStepArg < 0.0 || minimumStepArg > 50.0 ? 2.0 : minimumStepArg;
  void* window = nullptr;
  sds_getmainhwnd(&window);
  mainWindow = static_cast<HWND>(window);
  viewWindow = static_cast<HWND>(sds_getviewhwnd());
  entry(mainWindow, viewWindow, 0, true);
  lastPercent = 0.0;
}

BindingProgress::~BindingProgress() {
  if (!library) return;
  if (entry) entry(mainWindow, viewWindow, 0, false);
  FreeLibrary(library);
  library = nullptr;
}

void BindingProgress::step(int32_t index) {
  if (!isBound() || index <= 0) return;
  setPercent(std::ceil(100.0 * index / total));
}

void BindingProgress::setPercent(double percent) {
  if (!isBound() || percent < 0.0 || percent - lastPercent < minimumStep) return;
  if (percent > 100.0) percent = 100.0;
  lastPercent = percent;
  entry(mainWindow, viewWindow, static_cast<int32_t>(percent), true);
}

void BindingProgress::restart(int32_t totalArg) {
  total = totalArg < 1 ? 1 : totalArg;
  lastPercent = 0.0;
}

// ---- the repair

void TZBarEdit::restoreBindings() {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  Scan scan;
  scanModelSpace(db, scan);

  // Definitions under their own marks; plain ones of the spatial shape made spatial.
  OdDbObjectIdArray definitions;
  std::unordered_map<OdDbStub*, OdDbObjectIdArray> users;
  listDefinitions(scan.references, definitions, users);
  for (const OdDbObjectId& id : definitions) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
    if (definition.openStatus() != eOk) continue;
    const OdString mark(definition.object()->getNrItem() ? definition.object()->getNrItem() : u"");
    definition.object()->setNrItem(mark.c_str(), false);
    if (definition.object()->getTypeShape() == kSpatialShape &&
        !definition.object()->isKindOf(YlRcBarDefinitionSpatial::desc()))
      convertToSpatial(definition.object(), users[id]);
  }

  checkFormworkCuts(db);
  BindingProgress progress(static_cast<int32_t>(scan.references.size()), 2.0);
  referencesIntoCuts(db, scan.references, progress);
  std::unordered_map<OdDbStub*, OdDbStub*> referenceOf;
  barCutsIntoViews(scan.barCuts, referenceOf);
  oneCutPerReference(scan.cutViews, referenceOf, progress);
  descriptionsIntoCuts(scan.descriptions);
  marksAndViews(scan.marks, scan.cutViews);
}
