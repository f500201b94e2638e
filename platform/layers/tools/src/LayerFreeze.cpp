/*
 * Freezes the layer of a picked object and takes such freezes back one at a time. RunLayerFreeze
 * loops over picks and keywords, FreezeLayerOfPick turns a pick into a layer and chooses between
 * freezing the layer record and freezing it in the active viewport, and UndoLastLayerFreeze
 * reverses the newest entry. All three work on one LayerFreezeState: its two settings steer the
 * choice, and a record is added only when something was really frozen. The undo goes by the
 * viewport stored in the record, not by the settings of the moment.
 */
#include "LayerFreeze.h"

#include <string>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "LayerStateStore.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvRegen.h"
#include "sds.h"

namespace {

constexpr int32_t kBuffer = 132;

// Mode 5 is the start value. It freezes in the whole drawing just as 0 does, because the code
// below only tests for 1; the two differ in the text shown here.
const char16_t* modeText(int32_t mode) {
  switch (mode) {
    case 0: return u"Freeze";
    case 1: return u"Vpfreeze";
    case 5: return u"Off";
    default: return u"";
  }
}

const char16_t* nestingText(int32_t level) {
  switch (level) {
    case 2: return u"Block";
    case 3: return u"Entity";
    case 4: return u"None";
    default: return u"";
  }
}

// A null or erased id, a failed open and an object of another class all end as a null pointer, so
// callers have a single thing to test.
template <class T>
OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode) {
  if (id.isNull() || id.isErased()) return OdSmartPtr<T>();
  OdDbObjectPtr object;
  if (id.openObject(object, mode) != eOk || object.isNull()) return OdSmartPtr<T>();
  return T::cast(object.get());
}

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

// Tells whether the pick went into an external reference. Equal ids mean that nothing nested was
// hit, and a top object that is no block reference gives false as well.
bool inExternalReference(const OdDbObjectId& top, const OdDbObjectId& nested) {
  if (top == nested) return false;
  OdDbBlockReferencePtr reference = openAs<OdDbBlockReference>(top, OdDb::kForRead);
  if (reference.isNull()) return false;
  OdDbBlockTableRecordPtr block = openAs<OdDbBlockTableRecord>(reference->blockTableRecord(), OdDb::kForRead);
  return !block.isNull() && block->isFromExternalReference();
}

int32_t freezeGlobally(LayerFreezeState& state, const OdDbObjectId& layerId) {
  OdDbLayerTableRecordPtr layer = openAs<OdDbLayerTableRecord>(layerId, OdDb::kForWrite);
  if (layer.isNull()) return 5;
  // A layer that is frozen already leaves no record, so Undo cannot thaw a layer that was frozen
  // before the run.
  if (!layer->isFrozen()) {
    layer->setIsFrozen(true);
    state.undoRecords.push_back({layerId, OdDbObjectId()});
    ovPrintf(u"\nFrozen layer %s", layer->getName().c_str());
  }
  return 0;
}

int32_t freezeInViewport(LayerFreezeState& state, const OdDbObjectId& layerId) {
  OdDbLayerTableRecordPtr layer = openAs<OdDbLayerTableRecord>(layerId, OdDb::kForRead);
  if (layer.isNull()) return 5;
  const OdString name = layer->getName();
  // Only the name was needed, for the message; the layer is closed before the viewport is opened
  // for writing.
  layer.release();
  const OdDbObjectId viewportId = ActiveViewportId();
  OdDbViewportPtr viewport = openAs<OdDbViewport>(viewportId, OdDb::kForWrite);
  if (viewport.isNull()) return 5;
  OdDbObjectIdArray frozen;
  viewport->getFrozenLayerList(frozen);
  // A layer already in the viewport's list is a success without a record, for the same reason as
  // in freezeGlobally.
  for (const OdDbObjectId& id : frozen)
    if (id == layerId) return 0;
  OdDbObjectIdArray one;
  one.append(layerId);
  viewport->freezeLayersInViewport(one);
  state.undoRecords.push_back({layerId, viewportId});
  ovPrintf(u"\nFrozen layer \"%s\" for the current viewport.", name.c_str());
  return 0;
}

// Asks with the keywords; the answer (empty for Enter) in `answer`; false when the prompt failed.
bool askKeyword(const char16_t* keywords, const std::u16string& prompt, std::u16string& answer) {
  // Bit 128 lets any typed text through as an answer, so a wrong word arrives with RTNORM and the
  // callers reject it themselves. The keywords hold for the next prompt only and are therefore set
  // on each call.
  sds_initget(128, keywords);
  char16_t buffer[kBuffer] = u"";
  const int32_t rc = sds_getkword(prompt.c_str(), buffer, kBuffer);
  if (rc == RTNONE) {
    answer.clear();
    return true;
  }
  if (rc != RTNORM) return false;
  answer = buffer;
  return true;
}

// The settings prompts; false when one of them failed (the command ends).
bool settings(LayerFreezeState& state) {
  for (;;) {
    std::u16string answer;
    if (!askKeyword(u"Viewports Block ", u"\nEnter setting type for [Viewports/Block selection]:", answer)) return false;
    if (answer.empty()) return true;
    if (answer == u"Viewports") {
      for (;;) {
        // The default in angle brackets is built anew from the state. Enter gives an empty answer,
        // which matches no branch and leaves the setting as it is.
        const std::u16string prompt =
            std::u16string(u"\nIn paper space viewport use [Freeze/Vpfreeze] <") + modeText(state.viewportsMode) + u">:";
        if (!askKeyword(u"Freeze Vpfreeze ", prompt, answer)) return false;
        if (answer == u"Freeze") state.viewportsMode = 0;
        else if (answer == u"Vpfreeze") state.viewportsMode = 1;
        else if (!answer.empty()) {
          ovPrintfAsync(u"\nInvalid option");
          continue;
        }
        return true;
      }
    }
    if (answer == u"Block") {
      for (;;) {
        const std::u16string prompt = std::u16string(u"\nEnter Block Selection nesting level [Block/Entity/None] <") +
                                      nestingText(state.nestingLevel) + u">:";
        if (!askKeyword(u"Block Entity None ", prompt, answer)) return false;
        if (answer == u"Block") state.nestingLevel = 2;
        else if (answer == u"Entity") state.nestingLevel = 3;
        else if (answer == u"None") state.nestingLevel = 4;
        else if (!answer.empty()) {
          ovPrintfAsync(u"\nInvalid option");
          continue;
        }
        return true;
      }
    }
    // Reached only by text other than the two keywords, since both blocks above are left by a
    // return.
    ovPrintfAsync(u"\nInvalid option");
  }
}

}  // namespace

int32_t FreezeLayerOfPick(LayerFreezeState& state, const OdDbObjectId& top, const OdDbObjectId& nested) {
  OdDbObjectId target;
  switch (state.nestingLevel) {
    // Take an insert on layer A that holds a line on layer B. Levels 2 and 4 choose A and level 3
    // chooses B; if the insert is an external reference, level 2 chooses B too.
    case 2: target = inExternalReference(top, nested) ? nested : top; break;
    case 3: target = nested; break;
    case 4: target = top; break;
    default: return 0;
  }
  OdDbEntityPtr entity = openAs<OdDbEntity>(target, OdDb::kForRead);
  if (entity.isNull()) return 5;
  const OdDbObjectId layerId = entity->layerId();
  entity.release();
  OdDbDatabase* database = workingDatabase();
  if (!database) return 5;
  const OdDbObjectId current = database->getCLAYER();
  // The current layer is never frozen in the whole drawing; in a layout's viewport only when confirmed.
  // Model space has no viewport to freeze it in, so there it is refused as with Freeze.
  const bool layoutActive = IsLayoutActiveSpace(database);
  if (layerId == current && (state.viewportsMode != 1 || !layoutActive)) {
    ovPrintfAsync(u"\nThis layer cannot be frozen because it is the current layer.");
    // 0 although nothing was frozen: the command goes on and another object can be picked.
    return 0;
  }
  if (layerId == current) {
    OdString name;
    GetLayerNameById(layerId, name);
    std::u16string answer;
    const std::u16string prompt = std::u16string(u"\nLayer \"") + name.c_str() +
                                  u"\" is current, do you want to Vpfreeze it? [Yes/No] <No>:";
    // Enter, No and a failed prompt all count as a refusal, and the command goes on.
    if (!askKeyword(u"Yes No ", prompt, answer) || answer != u"Yes") return 0;
  }
  // A drawing made in this session has its layouts only once they are asked for.
  if (database->currentLayoutId().isNull()) oddbHostAppServices()->layoutManager()->ensureLayouts(database);
  OdDbLayoutPtr layout = openAs<OdDbLayout>(database->currentLayoutId(), OdDb::kForRead);
  if (layout.isNull()) return 5;
  OdDbBlockTableRecordPtr block = openAs<OdDbBlockTableRecord>(layout->getBlockTableRecordId(), OdDb::kForRead);
  if (block.isNull()) return 5;
  const bool model = block->getName() == OdString(u"*Model_Space");
  block.release();
  layout.release();
  // Mode 1 in model space falls back to the global freeze. The current layer does not get that
  // far, as it was turned away above when no layout is active.
  const int32_t rc = state.viewportsMode == 1 && !model ? freezeInViewport(state, layerId) : freezeGlobally(state, layerId);
  if (rc == 0) ovRegen(nullptr);
  return rc;
}

// False only when the object of the newest record does not open; the record then stays in the
// list. An empty list counts as success, so the command goes on.
bool UndoLastLayerFreeze(LayerFreezeState& state) {
  if (state.undoRecords.empty()) {
    ovPrintfAsync(u"\nEverything has been undone.");
    return true;
  }
  const LayerFreezeState::UndoRecord last = state.undoRecords.back();
  if (!last.viewport.isNull()) {
    OdDbViewportPtr viewport = openAs<OdDbViewport>(last.viewport, OdDb::kForWrite);
    if (viewport.isNull()) return false;
    OdDbObjectIdArray one;
    one.append(last.layer);
    viewport->thawLayersInViewport(one);
  } else {
    OdDbLayerTableRecordPtr layer = openAs<OdDbLayerTableRecord>(last.layer, OdDb::kForWrite);
    if (layer.isNull()) return false;
    layer->setIsFrozen(false);
  }
  state.undoRecords.pop_back();
  ovRegen(nullptr);
  return true;
}

void RunLayerFreeze() {
  // Local to the run, so the settings and the undo list start afresh with each command.
  LayerFreezeState state;
  ovPrintf(u"\nCurrent settings: Viewports=%s, Block nesting level=%s", modeText(state.viewportsMode),
           nestingText(state.nestingLevel));
  const char16_t* const prompt = u"\nSelect an object on the layer to be frozen or [Settings/Undo/Exit]: ";
  for (;;) {
    // Bit 1 refuses a plain Enter; the user leaves with Exit or by cancelling.
    sds_initget(1, u"Settings Undo Exit ");
    sds_name entity = {0, 0};
    sds_point at = {0, 0, 0};
    const int32_t rc = sds_entsel(prompt, entity, at);
    if (rc == RTKWORD) {
      char16_t keyword[kBuffer] = u"";
      if (sds_getinput(keyword, kBuffer) != RTNORM) return;
      const std::u16string answer = keyword;
      if (answer == u"Settings") {
        if (!settings(state)) return;
      } else if (answer == u"Undo") {
        if (!UndoLastLayerFreeze(state)) return;
      } else {
        return;
      }
      continue;
    }
    if (rc == RTCAN) return;
    // A click that hits nothing lands here and the prompt is repeated.
    if (rc != RTNORM) {
      ovPrintfAsync(u"\n No selection");
      continue;
    }
    OdDbObjectId top, nested;
    if (ovdbGetObjectId(top, entity) != eOk) return;
    sds_name inner = {0, 0};
    sds_matrix xform;
    sds_resbuf* containers = nullptr;
    // With 1 as the fourth argument the nested pick takes the point of the first one instead of
    // asking again, so a single click supplies both the outer and the innermost object.
    const int32_t picked = sds_nentselp(prompt, inner, at, 1, xform, &containers);
    // The list of containing blocks belongs to the caller. It is released before the result is
    // checked, so the early return does not leak it.
    if (containers) sds_relrb(containers);
    if (picked != RTNORM || ovdbGetObjectId(nested, inner) != eOk) return;
    if (FreezeLayerOfPick(state, top, nested) != 0) return;
  }
}
