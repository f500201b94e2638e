// The locked-layer check of an edit and the reading of the edited bar's shape and place.
#include <unordered_map>

#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "EditEngine.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

// The two skip statuses let a loop pass over an object, while the two open statuses lead to a
// second open for notify. In the loops that use these helpers, any other status except eOk ends
// the check as failed.
constexpr int kErased = 88;
constexpr int kPermanentlyErased = 89;
constexpr int kOpenForWrite = 91;
constexpr int kOpenForUndo = 92;

bool isSkipped(int status) { return status == kErased || status == kPermanentlyErased; }

// Opens the object for read, again for notify when it is open for write (and, where asked, for undo).
template <class T>
class OpenForCheck {
public:
  // The second open replaces the first, so status() and object() speak for the last attempt only.
  // Without retryUndo, an object open for undo keeps that status and counts as not opened. Callers
  // test status() before they touch object().
  OpenForCheck(const OdDbObjectId& id, bool retryUndo)
      : m_pointer(new PvReoDbObjectPointer<T>(id, OdDb::kForRead)) {
    const int status = m_pointer->openStatus();
    if (status == kOpenForWrite || (retryUndo && status == kOpenForUndo)) {
      delete m_pointer;
      m_pointer = new PvReoDbObjectPointer<T>(id, OdDb::kForNotify);
    }
  }
  ~OpenForCheck() { delete m_pointer; }
  OpenForCheck(const OpenForCheck&) = delete;
  OpenForCheck& operator=(const OpenForCheck&) = delete;
  int status() const { return m_pointer->openStatus(); }
  T* object() const { return m_pointer->object(); }

private:
  PvReoDbObjectPointer<T>* m_pointer;
};

// Whether an entity lies on a locked layer; a layer that cannot be opened counts as locked. The few layers
// of a formwork cut's many bars are each opened once.
class LockedLayers {
public:
  // Answers are kept per layer id for the life of this object, so a layer locked or unlocked
  // meanwhile would go unnoticed. Each check function therefore makes its own instance.
  bool holds(const OdDbEntity* entity) {
    const OdDbObjectId layerId = entity->layerId();
    const auto known = m_known.find(static_cast<OdDbStub*>(layerId));
    if (known != m_known.end()) return known->second;
    PvReoDbObjectPointer<OdDbLayerTableRecord> layer(layerId, OdDb::kForRead);
    // The order matters: the layer record is asked for its lock only once the open has succeeded.
    const bool locked = layer.openStatus() != eOk || layer.object()->isLocked();
    m_known.emplace(static_cast<OdDbStub*>(layerId), locked);
    return locked;
  }

private:
  std::unordered_map<OdDbStub*, bool> m_known;
};

}  // namespace

// Turns bars and bar cuts into the ids of their definitions; any other object goes in under its
// own id. Duplicates stay: two selected bars of one definition list it twice. On false, ids may
// already hold the entries found before the failure.
bool CollectSelectedDefinitions(const OdArray<OdDbObjectId>& selection, OdArray<OdDbObjectId>& ids,
                                int32_t /*mode*/) {
  for (const OdDbObjectId& id : selection) {
    if (id.isNull()) continue;
    OpenForCheck<OdDbObject> object(id, true);
    if (isSkipped(object.status())) continue;
    if (object.status() != eOk) return false;
    if (const YlRcBarReference* ref = YlRcBarReference::cast(object.object()).get())
      ids.append(ref->getBarDefinitionId());
    else if (const YlRcBarCut* cut = YlRcBarCut::cast(object.object()).get())
      ids.append(cut->getDefId());
    else
      ids.append(id);
  }
  return true;
}

// Answers 1 when no bar of the definition is locked, 0 at the first locked one and -1 when a bar
// cannot be opened. The first decisive bar wins, so a locked bar listed before an unreadable one
// gives 0, and the reverse order gives -1.
int32_t HasLockedReference(const YlRcFormworkCut* cut, const OdDbObjectId& definitionId) {
  OdArray<OdDbObjectId> references;
  cut->getReferenceIdArray(references);
  LockedLayers locked;
  for (const OdDbObjectId& id : references) {
    if (id.isNull()) continue;
    OpenForCheck<YlRcBarReference> ref(id, true);
    if (isSkipped(ref.status())) continue;
    if (ref.status() != eOk) return -1;
    // The definition is compared first, so layers are opened only for bars of this definition.
    if (ref.object()->getBarDefinitionId() == definitionId && locked.holds(ref.object())) return 0;
  }
  return 1;
}

// Same answers as HasLockedReference, but the search goes up to the formwork of the cut and
// through the views it returns, not just through the given cut. Views and bar cuts are opened
// without the undo retry.
int32_t HasLockedBarCut(const YlRcFormworkCut* cut, const OdDbObjectId& definitionId) {
  PvReoDbObjectPointer<YlRcFormwork> formwork(cut->getFormworkId(), OdDb::kForRead);
  if (formwork.openStatus() != eOk) return -1;
  OdArray<OdDbObjectId> views;
  formwork.object()->getCutViews(views);
  LockedLayers locked;
  for (const OdDbObjectId& viewId : views) {
    if (viewId.isNull()) continue;
    OpenForCheck<YlRcCutView> view(viewId, false);
    if (isSkipped(view.status())) continue;
    if (view.status() != eOk) return -1;
    OdArray<OdDbObjectId> barCuts;
    view.object()->getBarCutsId(barCuts);
    for (const OdDbObjectId& barCutId : barCuts) {
      if (barCutId.isNull()) continue;
      OpenForCheck<YlRcBarCut> barCut(barCutId, false);
      if (isSkipped(barCut.status())) continue;
      if (barCut.status() != eOk) return -1;
      if (barCut.object()->getDefId() == definitionId && locked.holds(barCut.object())) return 0;
    }
  }
  return 1;
}

// Runs while state is 1. If the first of two definitions has a locked bar, state becomes 0, both
// loops stop, the second definition is never opened, and the message appears. A state of -1 also
// refuses the edit, but without a message. An empty selection passes.
bool CheckLockedElements(const OdArray<OdDbObjectId>& selection, int32_t mode) {
  OdArray<OdDbObjectId> definitions;
  if (!CollectSelectedDefinitions(selection, definitions, mode)) return false;
  int32_t state = 1;
  for (const OdDbObjectId& definitionId : definitions) {
    if (state != 1) break;
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (isSkipped(definition.openStatus())) continue;
    if (definition.openStatus() != eOk) return false;
    OdArray<OdDbObjectId> formworkCuts;
    definition.object()->getFormworkCut(&formworkCuts);
    for (const OdDbObjectId& cutId : formworkCuts) {
      if (state != 1) break;
      if (cutId.isNull()) continue;
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      // Erased cuts get no exception here, unlike erased definitions: any status but eOk stops the
      // check.
      if (cut.openStatus() != eOk) {
        state = -1;
        break;
      }
      state = HasLockedReference(cut.object(), definitionId);
      // Bar cuts are searched only after the references came out as 1, so a 0 or -1 is not
      // overwritten.
      if (state == 1) state = HasLockedBarCut(cut.object(), definitionId);
    }
  }
  if (state == 0) {
    ShowMessageById(6052, 48);
    return false;
  }
  return state == 1;
}

// Reduces a bar cut, a bar or a summary to one bar reference, then reads the shape from that bar's
// definition. A false return can leave work partly updated, since the row values are written
// before the definition is opened; vertices are still untouched then.
bool ReadBarGeometry(YlRcBarVertexArray& vertices, BarEditWork& work, const OdDbObjectId& id, bool withPlacement) {
  OpenForCheck<OdDbObject> object(id, false);
  if (object.status() != eOk) return false;
  OdDbObjectId referenceId;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object.object()).get()) {
    referenceId = cut->getRefId();
  } else if (YlRcBarReference::cast(object.object()).get()) {
    referenceId = id;
  } else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object.object()).get()) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(scheme->getBarDefId(), OdDb::kForRead);
    if (definition.openStatus() != eOk) return false;
    // The last segment object of the edit state takes precedence. Otherwise the first listed bar
    // is used, provided the definition also knows it: with R7, R3 listed and R3, R7 known, R7 is
    // taken; with only R3 known, the id stays null.
    referenceId = EditState().lastSegmentObject;
    if (referenceId.isNull()) {
      OdArray<OdDbObjectId> listed;
      scheme->getRfrSet(listed);
      OdArray<OdDbObjectId> references;
      definition.object()->getRefIdArray(references);
      for (const OdDbObjectId& candidate : references)
        if (!candidate.isNull() && !listed.isEmpty() && candidate == listed[0]) {
          referenceId = candidate;
          break;
        }
    }
  } else {
    return false;
  }
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return false;
  YlRcBarRowReference* row = YlRcBarRowReference::cast(reference.object()).get();
  // For a bar that is not a row, the row fields of work keep whatever they held before.
  if (row) {
    work.skipBars = row->getSkipBars(work.skipValue) ? 1 : 0;
    work.rowStartOffset = row->getPrvOds(false);
    work.rowEndOffset = row->getPosOds(false);
    work.rowDistances.clear();
    row->fillDistArray(work.rowDistances, false);
    work.definitionIndices.clear();
    row->getIndDefArray(work.definitionIndices);
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.object()->getBarDefinitionId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  vertices.clear();
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (withPlacement) {
    work.definitionId = reference.object()->getBarDefinitionId();
    reference.object()->getCoordSystem(work.xAxis, work.yAxis, work.zAxis, -1);
    work.baseMatrix = definition.object()->getBaseMatrix();
    work.insertPoint = reference.object()->getInsPoint(0);
    if (row) row->getCenterPoint(definition.object(), work.rowCentre, -1);
  }
  return true;
}

bool DefinitionOfCut(const OdDbObjectId& cutId, OdDbObjectId& definitionId) {
  PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  definitionId = cut.object()->getDefId();
  return true;
}

bool DefinitionOfReference(const OdDbObjectId& referenceId, OdDbObjectId& definitionId) {
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return false;
  definitionId = reference.object()->getBarDefinitionId();
  return true;
}

// The cut outranks the reference, and the reference outranks the definition id. A cut that cannot
// be opened gives false, with no fallback to the reference. With neither set, the answer is true
// even if defId is null.
bool DefinitionOfEditTarget(OdDbObjectId& definitionId, const SegmentEditContext& context) {
  if (!context.cutId.isNull()) return DefinitionOfCut(context.cutId, definitionId);
  if (context.refId.isNull()) {
    definitionId = context.defId;
    return true;
  }
  return DefinitionOfReference(context.refId, definitionId);
}

bool IsSameObject(const OdDbObject* object, const OdDbObjectId& id) { return object && object->objectId() == id; }
