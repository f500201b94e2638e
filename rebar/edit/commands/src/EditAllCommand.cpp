// The edit-any-selection command: the selection sorted by entity class and handed whole to the editor of
// its kind, a mixed selection to the general property edit in the formwork edit sheet.
#include "BarCutServices.h"
#include "CommandSupport.h"
#include "DbEntity.h"
#include "EditCommands.h"
#include "FormworkEditData.h"
#include "OdError.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShTable.h"
#include "sds.h"
#include "win/module.h"

namespace {

using IdListFn = void (*)(const OdArray<OdDbObjectId>*);
using NoArgumentFn = void (*)();

// The pick-first selection, else one the user makes after the prompt; false for none or an empty one.
bool takeSelection(OdArray<OdDbObjectId>& ids) {
  // The "_I" mode takes what was selected before the command started. Only when that call fails
  // does the prompt appear and a null mode lets the user pick.
  if (!SelectEntities(u"_I", ids)) {
    OdString text;
    GetTextById(text, 6039);
    sds_printf(u"%s", (OdString(u"\n") + text).c_str());
    if (!SelectEntities(nullptr, ids)) return false;
  }
  // Reached from either selection. An implied selection that succeeds but holds nothing ends here
  // as false, without a second prompt.
  return !ids.isEmpty();
}

// Loads the module for the call (one more reference when the host has it already), calls the export and
// lets the reference go; text 5068 when the module cannot be loaded, nothing when the export is missing.
template <class Call>
void callExport(const char16_t* module, const char* name, Call call) {
  // The module has to stay loaded while the callable runs, because the entry point lies inside it.
  // The callable must also keep exceptions in: one that escaped would pass over FreeLibrary and
  // leave the reference held.
  HMODULE library = LoadLibraryW(module);
  if (!library) {
    ShowMessageById(5068, 16);
    return;
  }
  if (void* entry = reinterpret_cast<void*>(GetProcAddress(library, name))) call(entry);
  FreeLibrary(library);
}

// Row references and row cuts both count. An object that cannot be opened counts as no row.
bool isRow(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return false;
  return YlRcBarRowReference::cast(object).get() || YlRcBarRowCut::cast(object).get();
}

}  // namespace

// isKindOf also accepts derived classes, so a row reference that reached the test for its base
// first would still be classed, but perhaps as the wrong kind. Several classes may share one kind:
// rows and single bars are both kBars. Null and unlisted classes give kNone.
EditKind EditKindOf(const OdDbObject* object) {
  if (!object) return EditKind::kNone;
  // In this order: a class before the classes it derives from.
  if (object->isKindOf(YlRcFormwork::desc())) return EditKind::kFormwork;
  if (object->isKindOf(YlRcFormworkCut::desc())) return EditKind::kFormworkCut;
  if (object->isKindOf(YlRcFormworkCut2d::desc())) return EditKind::kFormworkCut2d;
  if (object->isKindOf(YlRcBarRowReference::desc())) return EditKind::kBars;
  if (object->isKindOf(YlRcBarReference::desc())) return EditKind::kBars;
  if (object->isKindOf(YlRcCutView::desc())) return EditKind::kCutView;
  if (object->isKindOf(YlRcBarRowCut::desc())) return EditKind::kBarCuts;
  if (object->isKindOf(YlRcBarCut::desc())) return EditKind::kBarCuts;
  if (object->isKindOf(YlShBarDescription::desc())) return EditKind::kDescription;
  if (object->isKindOf(YlShBarRowDimension::desc())) return EditKind::kRowDimension;
  if (object->isKindOf(YlRcBarSummary::desc())) return EditKind::kScheme;
  if (object->isKindOf(YlShTable::desc())) return EditKind::kTable;
  return EditKind::kNone;
}

// The first object that opens and is not on a locked layer sets the kind; later ones are counted
// only if they match it. Two formworks and a table, in that order, give three ids, kind kFormwork,
// counted 2 and mixed true. A single object of no known kind gives counted 0 and mixed true, which
// sends it to the general property edit.
EditSelectionPlan ClassifyEditSelection(const OdArray<OdDbObjectId>& selection) {
  EditSelectionPlan plan;
  bool first = true;
  OdDbObjectId firstOfKind;
  for (const OdDbObjectId& id : selection) {
    OdDbObjectPtr object;
    // Null ids and objects that cannot be opened drop out silently, with no flag set for them.
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    const OdDbEntity* entity = OdDbEntity::cast(object).get();
    // Only entities have a layer to test. An object that is no entity passes on and is added to
    // the ids.
    if (entity && IsLayerLocked(entity->layerId())) {
      plan.lockedSkipped = true;
      continue;
    }
    plan.ids.append(id);
    const EditKind kind = EditKindOf(object.get());
    // This comes after the locked-layer test, so a skipped object never decides the kind.
    if (first) {
      first = false;
      plan.kind = kind;
      firstOfKind = id;
    }
    // kNone is tested by itself because two unknown objects would match each other. Left unmixed,
    // they would reach RunEditPlan with no module to call and nothing would open.
    if (kind == EditKind::kNone || kind != plan.kind) {
      plan.mixed = true;
      continue;
    }
    ++plan.counted;
  }
  // With a count of 1 the counted object is the one that set the kind, so its id is enough. In a
  // mixed plan this can be true as well; RunEditPlan looks at mixed first.
  plan.singleRow = plan.counted == 1 && isRow(firstOfKind);
  return plan;
}

// Null for kBars and kBarCuts, which RunEditPlan hands to EditBars before it asks for a module,
// and for kNone.
const char16_t* EditModuleOf(EditKind kind) {
  switch (kind) {
    case EditKind::kFormwork:
    case EditKind::kFormworkCut:
    case EditKind::kFormworkCut2d:
      return u"PvReoFormwork.orx";
    case EditKind::kCutView:
      return u"PvReoCutView.orx";
    case EditKind::kDescription:
    case EditKind::kRowDimension:
      return u"PvReoDescription.orx";
    case EditKind::kScheme:
      return u"PvReoBarSummary.orx";
    case EditKind::kTable:
      return u"PvReoBarTable.orx";
    default:
      return nullptr;
  }
}

// Only the three formwork kinds have separate editors for one object and for several. The names go
// to GetProcAddress, so they must match the exports letter for letter, and the kinds covered here
// must stay in step with EditModuleOf.
const char* EditExportOf(EditKind kind, bool single) {
  switch (kind) {
    case EditKind::kFormwork:
      return single ? "EditFormworkMono" : "EditFormworkMulti";
    case EditKind::kFormworkCut:
      return single ? "EditFormworkCutMono" : "EditFormworkCutMulti";
    case EditKind::kFormworkCut2d:
      return single ? "EditFormworkCut2DMono" : "EditFormworkCut2DMulti";
    case EditKind::kCutView:
      return "EditCutView";
    case EditKind::kDescription:
      return "EditBarDescription";
    case EditKind::kRowDimension:
      return "EditBarRowDimension";
    case EditKind::kScheme:
      return "EditSummary";
    case EditKind::kTable:
      return "BarTableEdit_cmd";
    default:
      return nullptr;
  }
}

void RunEditPlan(const EditSelectionPlan& plan) {
  if (plan.ids.isEmpty()) return;
  // Tested before the kind, since in a mixed plan the kind describes the first object alone.
  if (plan.mixed) {
    RunGeneralPropertyEdit(plan.ids);
    return;
  }
  const bool single = plan.counted == 1;
  if (plan.kind == EditKind::kBars || plan.kind == EditKind::kBarCuts) {
    EditBars(plan.ids, 0, single && plan.singleRow, -1, nullptr, false);
    return;
  }
  const char16_t* module = EditModuleOf(plan.kind);
  const char* name = EditExportOf(plan.kind, single);
  if (!module || !name) return;
  callExport(module, name, [&](void* entry) {
    // The other plug-ins' editors keep their exceptions to themselves; one that does not ends here.
    try {
      // GetProcAddress gives an untyped address, so the cast must match the real signature. The
      // table editor takes no argument and is not told the selection; the others get a pointer to
      // the plan's ids, good only during the call.
      if (plan.kind == EditKind::kTable)
        reinterpret_cast<NoArgumentFn>(entry)();
      else
        reinterpret_cast<IdListFn>(entry)(&plan.ids);
    } catch (...) {
    }
  });
}

// Two passes over the ids: the first gathers the values all entities share, the second writes back
// what the dialog returned. Colour -1, an empty text and scale 0 stand for "differs" on the way in
// and "leave alone" on the way out.
bool RunGeneralPropertyEdit(const OdArray<OdDbObjectId>& ids) {
  HMODULE dialogs = LoadLibraryW(u"PvReoEdit.dll");
  if (!dialogs) {
    ShowMessageById(5068, 16);
    return false;
  }
  const auto formworkEdit = reinterpret_cast<FormworkEditFn>(GetProcAddress(dialogs, "FormworkEdit"));
  if (!formworkEdit) {
    FreeLibrary(dialogs);
    return false;
  }
  FormworkEditData record;
  bool first = true, scaleTaken = false, scaleDiffers = false;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    const OdDbEntity* entity = OdDbEntity::cast(object).get();
    if (!entity) continue;
    const int32_t color = entity->colorIndex();
    const OdString layer = entity->layer(), linetype = entity->linetype();
    const double scale = entity->linetypeScale();
    if (first) {
      first = false;
      record.colorIndex = color;
      CopyTextOrEmpty(record.layer, 100, layer.c_str());
      CopyTextOrEmpty(record.linetype, 100, linetype.c_str());
      record.linetypeScale = scale;
      scaleTaken = scale != 0.0;
      continue;
    }
    // Colours 1, 1 and 3 give -1.
    if (record.colorIndex != color) record.colorIndex = -1;
    // Once emptied the text stays empty, because the first-character test stops further
    // comparison. Otherwise a later entity would be compared with the marker.
    if (record.layer[0] && layer != OdString(record.layer)) record.layer[0] = 0;
    if (record.linetype[0] && linetype != OdString(record.linetype)) record.linetype[0] = 0;
    // The scale counts as taken once it is not zero: a zero first scale takes the next one; once two
    // differ it stays 0.
    if (scaleDiffers) continue;
    // Scales 0, 2, 2, 3 run as 0, then 2, still 2, then 0 for good. Scales 2 and 0 also end as
    // differing.
    if (!scaleTaken) {
      record.linetypeScale = scale;
      scaleTaken = scale != 0.0;
    } else if (record.linetypeScale != scale) {
      record.linetypeScale = 0.0;
      scaleDiffers = true;
    }
  }
  void* main = nullptr;
  record.owner = sds_getmainhwnd(&main) == RTNORM ? static_cast<HWND>(main) : nullptr;
  record.kind = 0;
  record.noElementPage = 1;
  // Anything but 1 from the dialog, a thrown exception included, leaves the drawing unwritten.
  int32_t result = -1;
  try {
    result = formworkEdit(&record);
  } catch (...) {
    result = -1;
  }
  if (result == 1) {
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object;
      // An entity that cannot be opened for writing is passed over; the rest are still changed and
      // the result stays true.
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      OdDbEntity* entity = OdDbEntity::cast(object).get();
      if (!entity) continue;
      // A layer or linetype the drawing does not hold leaves that property alone.
      if (record.colorIndex >= 0) entity->setColorIndex(static_cast<OdUInt16>(record.colorIndex), true);
      try {
        if (record.layer[0]) entity->setLayer(OdString(record.layer), true);
      } catch (const OdError&) {
      }
      // Caught apart from the layer, so a refused layer does not keep the linetype and scale from
      // being set.
      try {
        if (record.linetype[0]) entity->setLinetype(OdString(record.linetype), true);
      } catch (const OdError&) {
      }
      if (record.linetypeScale != 0.0) entity->setLinetypeScale(record.linetypeScale, true);
    }
  }
  FreeLibrary(dialogs);
  return result == 1;
}

extern "C" {

PVREOEDIT_API void EditAll_cmd() {
  OdArray<OdDbObjectId> selection;
  if (!takeSelection(selection)) return;
  const EditSelectionPlan plan = ClassifyEditSelection(selection);
  // The message does not stop the command: the unlocked objects are still edited. If every object
  // was locked, the plan has no ids and RunEditPlan returns at once.
  if (plan.lockedSkipped) ShowMessageById(6052, 48);
  RunEditPlan(plan);
}

}  // extern "C"
