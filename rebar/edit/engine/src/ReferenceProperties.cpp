// The entity properties of the edited bars and the spacing of their rows: colour, layer, linetype and scale
// chosen in the sheet go to the bars (every bar of the marks for a whole-mark edit), and the new bar spacing
// dialog may let the rows follow a new diameter or steel.
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EditEngine.h"
#include "FormworkServices.h"
#include "NewBarsDistData.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr int kOpenForWrite = 91;
constexpr int kOpenForUndo = 92;
constexpr int kOpenForNotify = 90;
constexpr int kErased = 88;
constexpr int kPermanentlyErased = 89;

bool sameText(const char16_t* a, const char16_t* b) { return std::u16string_view(a) == std::u16string_view(b); }

// Opened for read, again for notify where another holds it for write (or, where asked, for undo).
OdDbObjectPtr openForRead(const OdDbObjectId& id, bool retryUndo) {
  OdDbObjectPtr object;
  const int status = id.openObject(object, OdDb::kForRead);
  if (status == eOk) return object;
  if (status == kOpenForWrite || (retryUndo ? status == kOpenForUndo : status == kOpenForNotify)) {
    if (id.openObject(object, OdDb::kForNotify) == eOk) return object;
  }
  return OdDbObjectPtr();
}

// The row reference a selection entry stands for: itself, or the row of a row cut; null otherwise.
OdDbObjectId rowOf(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return OdDbObjectId();
  if (!YlRcBarRowReference::cast(object).isNull()) return id;
  if (const YlRcBarRowCut* cut = YlRcBarRowCut::cast(object).get()) return cut->getRefId();
  return OdDbObjectId();
}

}  // namespace

OdDbObjectId LayerIdByName(const char16_t* name) {
  HMODULE formwork = LoadLibraryW(u"PvReoFormwork.orx");
  if (!formwork) {
    ShowMessageById(5068, 16);
    return OdDbObjectId();
  }
  using Fn = OdDbObjectId* (*)(OdDbObjectId*, int16_t, const char16_t*, uint8_t);
  OdDbObjectId id;
  if (Fn make = GetProcAs<Fn>(formwork, "MakeLayerUniversal")) make(&id, 2, name, 1);
  FreeLibrary(formwork);
  return id;
}

bool SelectionHasRows(const OdArray<OdDbObjectId>& selection) {
  for (const OdDbObjectId& id : selection) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    if (!YlRcBarRowReference::cast(object).isNull() || !YlRcBarRowCut::cast(object).isNull()) return true;
  }
  return false;
}

void CollectDefinitionEntities(const OdArray<OdDbObjectId>& definitionIds, OdArray<OdDbObjectId>& entities) {
  if (definitionIds.isEmpty()) return;
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  if (space.isNull()) return;
  // One walk of model space for all the definitions; the bars come out grouped by definition, in order.
  std::unordered_map<OdDbStub*, OdArray<OdDbObjectId>> found;
  for (const OdDbObjectId& id : definitionIds) found.emplace(static_cast<OdDbStub*>(id), OdArray<OdDbObjectId>());
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    const OdDbObjectId entityId = it->objectId();
    OdDbObjectPtr object = openForRead(entityId, false);
    if (object.isNull()) continue;
    OdDbObjectId definition;
    if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
      definition = reference->getBarDefinitionId();
    else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
      definition = cut->getDefId();
    else
      continue;
    const auto bucket = found.find(static_cast<OdDbStub*>(definition));
    if (bucket != found.end()) bucket->second.append(entityId);
  }
  std::unordered_set<OdDbStub*> taken;
  for (const OdDbObjectId& id : definitionIds) {
    if (!taken.insert(static_cast<OdDbStub*>(id)).second) continue;
    entities.append(found[static_cast<OdDbStub*>(id)]);
  }
}

bool GetRowDistanceRange(double range[2], const OdArray<OdDbObjectId>& selection) {
  range[0] = range[1] = -1.0;
  bool first = true;
  for (const OdDbObjectId& id : selection) {
    if (id.isNull()) continue;
    OdDbObjectPtr object;
    const int status = id.openObject(object, OdDb::kForRead);
    if (status == kErased || status == kPermanentlyErased) continue;
    if (status != eOk) return false;
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(object);
    if (const YlRcBarRowCut* cut = YlRcBarRowCut::cast(object).get()) {
      OdDbObjectPtr held;
      if (cut->getRefId().openObject(held, OdDb::kForRead) != eOk) return false;
      row = YlRcBarRowReference::cast(held);
    }
    if (row.isNull()) continue;
    OdArray<double> distances;
    row->fillDistArray(distances, false);
    for (double d : distances) {
      if (first) {
        range[0] = range[1] = d;
        first = false;
      } else {
        if (d < range[0]) range[0] = d;
        if (d > range[1]) range[1] = d;
      }
    }
  }
  return true;
}

void ChangeRowSpacing(const BarEditParams& params, const BarEditWork& work, const OdArray<OdDbObjectId>& selection,
                      const OdArray<OdDbObjectId>& targets, bool /*wholeMarks*/) {
  HMODULE dialogs = LoadLibraryW(u"PvReoEdit.dll");
  if (!dialogs) {
    ShowMessageById(5068, 16);
    return;
  }
  NewBarsDistData data;
  using Fn = int32_t (*)(NewBarsDistData*);  // the dialog library answers 32 bits
  if (Fn ask = GetProcAs<Fn>(dialogs, "NewBarsDist")) {
    sds_getmainhwnd(&data.owner);
    data.oldDiameter = work.untouched.barDiameter;
    data.newDiameter = params.barDiameter;
    double range[2];
    GetRowDistanceRange(range, selection);
    data.minSpacing = range[0];
    data.maxSpacing = range[1];
    data.concreteClass = params.concreteClass;
    data.oldSteel = work.untouched.steelGrade;
    data.newSteel = params.steelGrade;
    // Cancel keeps the spacing while the rest of the edit goes on: the user is told, not left to guess.
    if (ask(&data) == 2) {
      OdString kept;
      GetTextById(kept, 6094);
      sds_printf(u"%s", (OdString(u"\n") + kept).c_str());
    }
  }
  FreeLibrary(dialogs);
  double factor = data.coefficient;
  if (factor == 1.0) factor = 0.0;
  // The first row of the selection (or of its first row cut) leads, wherever it stands in the selection.
  OdDbObjectId firstRow;
  for (const OdDbObjectId& id : selection)
    if (!(firstRow = rowOf(id)).isNull()) break;
  if (firstRow.isNull()) return;
  std::unordered_set<OdDbStub*> done;
  auto respace = [&](const OdDbObjectId& rowId) {
    if (rowId.isNull() || !done.insert(static_cast<OdDbStub*>(rowId)).second) return;
    PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForWrite);
    if (row.openStatus() == eOk && factor > 0.0) row.object()->chgDistByDim(1.0 / factor);
  };
  respace(firstRow);
  for (const OdDbObjectId& id : targets) respace(rowOf(id));
}

void ChangeRefProperties(const BarEditParams& params, const BarEditWork& work, const OdArray<OdDbObjectId>& selection,
                         bool wholeMarks) {
  const BarEditParams& before = work.untouched;
  const bool colour = params.colorIndex != before.colorIndex;
  const bool layer = !sameText(params.layer, before.layer);
  const bool linetype = !sameText(params.linetype, before.linetype);
  const bool scale = params.linetypeScale != before.linetypeScale;
  const bool rows = !params.keepRowSpacing && SelectionHasRows(selection);
  // With nothing for the bars the marks' bars are not looked for (a walk of the whole drawing).
  const bool forBars = colour || layer || linetype || scale || rows;
  OdArray<OdDbObjectId> targets;
  if (wholeMarks) {
    OdArray<OdDbObjectId> definitions;
    for (const OdDbObjectId& id : selection) {
      OdDbObjectPtr object = openForRead(id, true);
      if (object.isNull()) continue;
      if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
        definitions.append(reference->getBarDefinitionId());
      } else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
        definitions.append(cut->getDefId());
      } else if (YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) {
        object->upgradeOpen();
        scheme->setInvalidFlag(2);
        definitions.append(scheme->getBarDefId());
      } else if (YlRcBarDefinition::cast(object).get()) {
        definitions.append(id);  // a mark given itself (the item manager's sheet): all its bars
      }
    }
    if (!forBars) return;
    CollectDefinitionEntities(definitions, targets);
  } else {
    if (!forBars) return;
    targets = selection;
  }
  if (rows) ChangeRowSpacing(params, work, selection, targets, wholeMarks);
  if (!colour && !layer && !linetype && !scale) return;
  // A layer that cannot be made (no formwork plug-in or its export) leaves the bars on theirs.
  const OdDbObjectId layerId = layer ? LayerIdByName(params.layer) : OdDbObjectId();
  for (const OdDbObjectId& id : targets) {
    if (id.isNull()) continue;
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
      const OdDbObjectId referenceId = cut->getRefId();
      object = OdDbObjectPtr();
      if (referenceId.openObject(object, OdDb::kForWrite) != eOk) continue;
    }
    YlRcBarReference* reference = YlRcBarReference::cast(object).get();
    if (!reference) continue;
    if (colour) reference->setColorIndex(static_cast<int16_t>(params.colorIndex), true);
    if (layer && !layerId.isNull()) reference->setLayer(layerId, true);
    if (linetype) reference->setLinetype(OdString(params.linetype), true);
    if (scale) reference->setLinetypeScale(params.linetypeScale, true);
  }
}
