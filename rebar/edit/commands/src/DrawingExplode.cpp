// The drawing explode command: after a confirmation the rebar objects of model space become the plain
// entities that draw them; the formwork is hidden, bar references and 3D formwork cuts stay as they are.
#include "BindingProgress.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "EditCommands.h"
#include "LayerLocks.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewScale.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShTable.h"
#include "sds.h"

namespace {

constexpr int32_t kYesNoWarningNoDefault = 4 | 48 | 256;
constexpr int32_t kYes = 6;

// The lists of model space, in the order the classes are tested.
enum List { kFormworks, kCuts2d, kCutViews, kRowCuts, kBarCuts, kMarks, kScales, kTables, kSchemes,
            kDescriptions, kRowDimensions, kListCount };

int listOf(const OdDbObject* object) {
  if (object->isKindOf(YlRcFormwork::desc())) return kFormworks;
  if (object->isKindOf(YlRcFormworkCut2d::desc())) return kCuts2d;
  if (object->isKindOf(YlRcCutView::desc())) return kCutViews;
  if (object->isKindOf(YlRcBarRowCut::desc())) return kRowCuts;
  if (object->isKindOf(YlRcBarCut::desc())) return kBarCuts;
  if (object->isKindOf(YlRcCutViewMark::desc())) return kMarks;
  if (object->isKindOf(YlRcCutViewScale::desc())) return kScales;
  if (object->isKindOf(YlShTable::desc())) return kTables;
  if (object->isKindOf(YlRcBarSummary::desc())) return kSchemes;
  if (object->isKindOf(YlShBarDescription::desc())) return kDescriptions;
  if (object->isKindOf(YlShBarRowDimension::desc())) return kRowDimensions;
  return -1;
}

void setProxyGraphics() {
  sds_resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = 1;
  sds_setvar(u"PROXYGRAPHICS", &value);
}

// The entity's pieces appended to model space. All or nothing: when one cannot be appended the pieces
// already added go again, so that the caller keeps the object and the drawing holds it once. An object
// that draws nothing gives no pieces and has nothing to lose.
bool explodeIntoModelSpace(const OdDbEntity* entity, ExplodeCounts& counts) {
  OdRxObjectPtrArray pieces;
  try {
    if (entity->explode(pieces) != eOk) return false;
  } catch (const OdError&) {
    return false;
  }
  OdArray<OdDbObjectId> added;
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbEntity* plain = OdDbEntity::cast(piece).get();
    OdDbObjectId id;
    if (!plain || AppendEntityToSpace(plain, id, u"*Model_Space", 1) != 0 || id.isNull()) {
      for (const OdDbObjectId& back : added) {
        OdDbObjectPtr object;
        if (back.openObject(object, OdDb::kForWrite) == eOk) object->erase();
      }
      return false;
    }
    added.append(id);
  }
  ++counts.exploded;
  counts.pieces += static_cast<int32_t>(added.size());
  return true;
}

// The bar references that the element's cuts hide with them, and whether each showed before.
struct ReferenceShown {
  OdDbObjectId id;
  OdDb::Visibility visibility;
};

void referencesOfElement(const OdDbObjectId& formworkId, OdArray<ReferenceShown>& shown) {
  OdArray<OdDbObjectId> cuts;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
    if (formwork.openStatus() != eOk) return;
    formwork.object()->getFormworkCuts(cuts);
  }
  for (const OdDbObjectId& cutId : cuts) {
    OdArray<OdDbObjectId> references;
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      cut.object()->getReferenceIdArray(references);
    }
    for (const OdDbObjectId& id : references) {
      OdDbObjectPtr object;
      if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
      if (const OdDbEntity* entity = OdDbEntity::cast(object).get()) shown.append({id, entity->visibility()});
    }
  }
}

// Each reference back to what it showed, its layer unlocked for that and locked again.
void showAsBefore(const OdArray<ReferenceShown>& shown) {
  OdDbObjectIdArray unlocked;
  for (const ReferenceShown& reference : shown) {
    {
      OdDbObjectPtr object;
      if (reference.id.openObject(object, OdDb::kForRead) != eOk) continue;
      const OdDbEntity* entity = OdDbEntity::cast(object).get();
      if (!entity || entity->visibility() == reference.visibility) continue;
    }
    OdDbObjectId layer;
    if (UnlockEntityLayer(reference.id, layer) == eOk && !layer.isNull()) unlocked.append(layer);
    OdDbObjectPtr object;
    if (reference.id.openObject(object, OdDb::kForWrite) != eOk) continue;
    if (OdDbEntity* entity = OdDbEntity::cast(object).get()) entity->setVisibility(reference.visibility, false);
  }
  LockLayers(unlocked);
}

bool erase(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  return id.openObject(object, OdDb::kForWrite) == eOk && object->erase() == eOk;
}

}  // namespace

ExplodeCounts ExplodeDrawing() {
  ExplodeCounts counts;
  setProxyGraphics();
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return counts;

  OdArray<OdDbObjectId> lists[kListCount];
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    if (space.isNull()) return counts;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      const OdDbObjectId id = it->objectId();
      OdDbObjectPtr object;
      if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
      const int list = listOf(object.get());
      if (list >= 0) lists[list].append(id);
    }
  }

  // The element hides with its cuts, and the cuts with their bar references: the references stay as they
  // were.
  for (const OdDbObjectId& id : lists[kFormworks]) {
    OdArray<ReferenceShown> references;
    referencesOfElement(id, references);
    {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      OdDbEntity* formwork = OdDbEntity::cast(object).get();
      if (!formwork) continue;
      formwork->setVisibility(OdDb::kInvisible, true);
      ++counts.hidden;
    }
    showAsBefore(references);
  }

  // What draws itself on its own goes: hidden objects without pieces, visible ones once their pieces are
  // in. One whose pieces cannot be had stays as it is.
  OdArray<OdDbObjectId> first;
  for (int list : {kTables, kSchemes, kCuts2d, kDescriptions, kRowDimensions}) first.append(lists[list]);
  {
    BindingProgress progress(static_cast<int32_t>(first.size()), 2.0);
    for (int32_t i = 0; i < static_cast<int32_t>(first.size()); ++i) {
      progress.step(i);
      OdDbObjectPtr object;
      if (first[i].openObject(object, OdDb::kForWrite) != eOk) continue;
      OdDbEntity* entity = OdDbEntity::cast(object).get();
      if (!entity) continue;
      if (entity->visibility() == OdDb::kVisible && !explodeIntoModelSpace(entity, counts)) {
        ++counts.kept;
        continue;
      }
      if (entity->erase() == eOk) ++counts.erased;
    }
  }

  // The cut views and what they show leave their pieces; the views and their scales go afterwards, each
  // only when its pieces are in.
  OdArray<OdDbObjectId> exploded;
  for (int list : {kCutViews, kBarCuts, kRowCuts, kMarks, kScales}) {
    for (const OdDbObjectId& id : lists[list]) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) != eOk) continue;
      const OdDbEntity* entity = OdDbEntity::cast(object).get();
      if (!entity) continue;
      if (explodeIntoModelSpace(entity, counts)) {
        if (list == kCutViews || list == kScales) exploded.append(id);
      } else if (list == kCutViews || list == kScales) {
        ++counts.kept;
      }
    }
  }
  for (const OdDbObjectId& id : exploded)
    if (erase(id)) ++counts.erased;
  return counts;
}

extern "C" {

PVREOEDIT_API void DrawingExplode_cmd() {
  if (CallMsgBoxById(6056, kYesNoWarningNoDefault) != kYes) return;
  ExplodeDrawing();
}

}  // extern "C"
