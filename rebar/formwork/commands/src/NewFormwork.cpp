// The new-formwork command: the formwork generator dialog of PvReoFormwork.dll in a loop, giving the
// current element its cuts, with a drawing phase in which the modeless drawing dialog stays open while the
// user draws. One generator run spans several runs of the command; GlobalStruct's state says where it is.
#include <stdexcept>

#include "FormworkCommands.h"
#include "FormworkServices.h"
#include "LayerLocks.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "win/module.h"
#include "win/text.h"

namespace Formwork {

namespace {

using DialogFn = int32_t (*)(FormworkElementData*);
using KillFn = void (*)();
using ElementWarningFn = int32_t (*)(HWND, int32_t);

void undoBegin() { UndoBegin(); }
void undoEnd() { UndoEnd(); }

// The end of a generator run: UCS and view back, and CMDECHO unless the run keeps it.
void endRun(bool cmdEcho) {
  RestoreUcsAndView();
  if (cmdEcho) RestoreCmdEcho();
}

void relockUnlocked() {
  for (const OdDbObjectId& id : Global().unlockedLayers) UnlockLayer(id);
}

void mainWindows(FormworkElementData& record, bool view) {
  void* main = nullptr;
  if (sds_getmainhwnd(&main) == RTNORM) record.mainWindow = static_cast<HWND>(main);
  if (view) {
    record.viewWindow = static_cast<HWND>(sds_getviewhwnd());
  }
}

void setCommandText(FormworkElementData& record, const char16_t* text) {
  size_t i = 0;
  for (; text[i] && i + 1 < sizeof record.commandText / sizeof record.commandText[0]; ++i)
    record.commandText[i] = text[i];
  record.commandText[i] = 0;
}

// The element's cuts as cut-type bits, the first cut's bit also in bits 4-7, and its name.
void refillFromElement(FormworkElementData& record) {
  PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
  if (element.openStatus() != eOk) return;
  uint32_t bits = 0;
  for (OdUInt32 i = 0; i < element.object()->lengthCut(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut((*element.object())[i], OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    const uint32_t bit = CutTypeBit(cut.object()->getType());
    bits |= bit;
    if (i == 0) bits |= bit << 4;
  }
  record.cutTypes = static_cast<int32_t>(bits);
  record.elementName[0] = 0;
  if (const char16_t* name = element.object()->getName()) {
    size_t i = 0;
    for (; name[i] && i + 1 < 50; ++i) record.elementName[i] = name[i];
    record.elementName[i] = 0;
  }
}

void closeDrawingDialog(HMODULE& library) {
  if (!library) return;
  if (auto kill = GetProcAs<KillFn>(library, "KillModelessDlg")) kill();
  FreeLibrary(library);
  library = nullptr;
}

// What both resumptions do: the dialog closed, the reactors gone, a discarded drawing erased, the hidden
// entities shown, and the drawn curves taken into tempEntities for a temporary cut.
void endDrawingPhase() {
  GlobalStruct& g = Global();
  closeDrawingDialog(GeneratorLibrary());
  RemoveDrawingReactors();
  DiscardDrawingWhenCancelled();
  ShowHiddenEntities();
  if (g.tempCutMade && g.drawnEntities) {
    CopySelection(true);
    IdList drawn(*g.drawnEntities);
    EraseEntities(drawn);
  }
}

void deleteTempCut() {
  PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForWrite);
  if (element.openStatus() == eOk) element.object()->deleteTempCut();
}

// Makes the cut of a result 1 or 2 from the record: 1 made and appended; otherwise the creation's answer.
int makeCutForElement(FormworkElementData& record, OdDbObjectId& cutId) {
  const int made = CreateFormworkCut(cutId, record, false, false);
  if (made != 1) return made;
  OdDbObjectId cutLayer, elementLayer;
  UnlockEntityLayer(cutId, cutLayer);
  UnlockEntityLayer(CurrentElement(), elementLayer);
  AppendCutToFormwork(CurrentElement(), cutId);
  if (!cutLayer.isNull()) LockLayer(cutLayer);
  if (!elementLayer.isNull()) LockLayer(elementLayer);
  return 1;
}

// A failed creation that is no refusal: the collected lists go and the run ends.
void endAfterFailedCut() {
  GlobalStruct& g = Global();
  DropList(g.drawnEntities);
  DropList(g.selection);
  if (g.tempEntities) {
    EraseAndDropList(g.tempEntities);
    deleteTempCut();
  }
  undoEnd();
  endRun(true);
}

// A creation that did not answer 1: refused (0) shows the dialog again (true); anything else ends the run.
bool refusedOrEnded(int made) {
  if (made == 0) {
    Global().state = 6;
    return true;
  }
  endAfterFailedCut();
  return false;
}

// The drawing phase start; false when the run ends without one.
bool startDrawingPhase(FormworkElementData& record, int r, DialogFn) {
  GlobalStruct& g = Global();
  if (g.fromSolids) SectionAtTempCut();
  {
    PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForWrite);
    if (element.openStatus() == eOk) element.object()->setTempView(kViewCut);
  }
  InstallDrawingReactors(&g.drawnEntities);
  HMODULE second = LoadLibraryW(u"PvReoFormwork.dll");
  if (!second) return false;
  auto draw = GetProcAs<DialogFn>(GeneratorLibrary(), "Kreslit");
  if (!draw) {
    FreeLibrary(second);
    return false;
  }
  mainWindows(record, true);
  setCommandText(record, u"YlRcNewFormwork\n");
  g.state = 5;
  OwnedList(g.tempEntities);
  HideForDrawingPhase(g.tempEntities, false);
  if (r == 4) {
    record.hasTempEntities = 1;
    g.dialogFlag = true;
    if (!g.dbReactor.isNull()) g.dbReactor->setNotify(false);
  } else {
    g.dialogFlag = false;
    record.hasTempEntities = 0;
  }
  draw(&record);
  g.dialogValue = static_cast<uint32_t>(record.cutTypes);
  undoEnd();
  SuspendAutoSave();
  SendUndoMarkerCommand();
  return true;
}

// The dialog loop of a generator run.
void dialogLoop(FormworkElementData& record, DialogFn gb) {
  GlobalStruct& g = Global();
  for (;;) {
    if (g.state == 0) {
      // A new run's first group is begun already: its command's or the new element's it goes on from.
      if (!UndoGroupOpen()) undoBegin();
      g.tempCutMade = false;
      g.dialogState = 0;
      record.dialogState = 0;
    }
    refillFromElement(record);
    record.hasEntities = g.tempEntities && !g.tempEntities->isEmpty() ? 1 : 0;
    if (g.state == 4) record.cutTypes = static_cast<int32_t>(g.dialogValue);
    g.state = 0;
    mainWindows(record, false);
    record.formworkMode = 1;
    record.cutLayer[0] = 0;
    record.hasTempEntities = record.hasEntities ? 1 : 0;
    const int32_t r = gb(&record);
    g.dialogState = record.dialogState;
    switch (r) {
      case 3:
      case 4:
        if (!startDrawingPhase(record, r, gb)) endRun(true);
        return;
      case -1:
      case -2:
        undoEnd();
        endRun(true);
        return;
      case 0:
        EraseAndDropList(g.drawnEntities);
        DropList(g.selection);
        EraseAndDropList(g.tempEntities);
        if (g.tempCutMade) deleteTempCut();
        CompleteOrthogonalCuts(record);
        undoEnd();
        endRun(true);
        return;
      case 2: {
        if (g.fromSolids) {
          MakeCutFromFormwork(record);
          undoEnd();
          undoBegin();
          OdDbObjectId layer;
          UnlockEntityLayer(CurrentElement(), layer);
          CompleteOrthogonalCuts(record);
          if (!layer.isNull()) LockLayer(layer);
          undoEnd();
          endRun(true);
          return;
        }
        OdDbObjectId cutId;
        const int made = makeCutForElement(record, cutId);
        if (made == 1) {
          undoEnd();
          undoBegin();
          CompleteOrthogonalCuts(record);
          if (g.selectionPointFound) GenerateCutView(record, cutId);
          undoEnd();
          endRun(true);
          return;
        }
        if (refusedOrEnded(made)) continue;
        return;
      }
      case 1: {
        if (!g.tempCutMade) continue;
        if (g.fromSolids) {
          MakeCutFromFormwork(record);
          undoEnd();
          continue;
        }
        OdDbObjectId cutId;
        const int made = makeCutForElement(record, cutId);
        if (made == 1) {
          if (g.selectionPointFound) GenerateCutView(record, cutId);
          undoEnd();
          continue;
        }
        if (refusedOrEnded(made)) continue;
        return;
      }
      default:
        continue;
    }
  }
}

// Whether the element may be worked on: visible, or shown again at the user's word.
bool elementVisibleOrShown() {
  const OdDbObjectId element = CurrentElement();
  OdDbObjectId layer;
  UnlockEntityLayer(element, layer);
  bool goOn = true;
  bool invisible = false;
  {
    PvReoDbObjectPointer<OdDbEntity> entity(element, OdDb::kForRead);
    invisible = entity.openStatus() == eOk && entity.object()->visibility() != OdDb::kVisible;
  }
  if (invisible) {
    HMODULE setView = LoadLibraryW(u"PvReoSetView.dll");
    auto warning = setView ? GetProcAs<ElementWarningFn>(setView, "ElementWarning") : nullptr;
    if (!warning) {
      goOn = false;
    } else {
      const int32_t answer = warning(nullptr, 0);
      if (answer == 1) {
        PvReoDbObjectPointer<OdDbEntity> entity(element, OdDb::kForWrite);
        if (entity.openStatus() == eOk) entity.object()->setVisibility(OdDb::kVisible);
      } else if (answer == 2) {
        goOn = false;
      }
    }
    if (setView) FreeLibrary(setView);
  }
  if (!layer.isNull()) LockLayer(layer);
  return goOn;
}

}  // namespace

HMODULE& GeneratorLibrary() {
  static HMODULE library = nullptr;
  return library;
}

void RunGenerator() {
  GlobalStruct& g = Global();
  if (g.state == 4 || (g.state == 0 && g.newElementRunning)) {
    relockUnlocked();
  } else {
    g.unlockedLayers.clear();
    if (g.state != 8 && IsEntityLayerLocked(CurrentElement())) return;
  }
  if (g.state != 8 && !elementVisibleOrShown()) return;
  FormworkElementData record;
  if (g.state == 1 || g.state == 2 || g.state == 5) return;
  if (g.state == 4) {
    endDrawingPhase();
    record.dialogState = g.dialogState;
  } else if (g.state == 8) {
    endDrawingPhase();
    EraseAndDropList(g.drawnEntities);
    DropList(g.selection);
    EraseAndDropList(g.tempEntities);
    if (g.tempCutMade) deleteTempCut();
    CompleteOrthogonalCuts(record);
    undoEnd();
    ovRegenAll();
    RestoreUcsAndView();
    RestoreCmdEcho();
    g.state = 0;
    return;
  } else if (g.state != 0) {
    return;
  } else {
    g.dialogState = 0;
    record.dialogState = 0;
    if (g.savedCmdEcho == -1) {
      sds_resbuf value{};
      if (sds_getvar(u"CMDECHO", &value) == RTNORM) g.savedCmdEcho = value.resval.rint;
      value.restype = RTSHORT;
      value.resval.rint = 0;
      sds_setvar(u"CMDECHO", &value);
    }
    SaveUcsAndView();
  }
  GeneratorLibrary() = LoadLibraryW(u"PvReoFormwork.dll");
  if (!GeneratorLibrary()) {
    endRun(true);
    return;
  }
  auto gb = GetProcAs<DialogFn>(GeneratorLibrary(), "Gb");
  if (!gb) {
    endRun(true);
    return;
  }
  g.fromSolids = FormworkHasCutEntities(CurrentElement());
  record.fromSolids = g.fromSolids ? 1 : 0;
  dialogLoop(record, gb);
  if (GeneratorLibrary()) FreeLibrary(GeneratorLibrary());
  if (g.state != 5) GeneratorLibrary() = nullptr;
}

// A command that ends on a failure: its undo group closed, UCS, view and CMDECHO back.
void EndOnFailure() {
  if (UndoGroupOpen()) undoEnd();
  RestoreUcsAndView();
  RestoreCmdEcho();
}

void EndDrawingCallback(FwEditorReactor*, OdDbDatabase*) {
  TheEnd(0);
  GlobalStruct& g = Global();
  if (g.state == 1) {
    g.state = 8;
    NewElement_cmd();
  } else {
    g.state = 8;
    NewFormwork_cmd();
  }
}

}  // namespace Formwork

using namespace Formwork;

extern "C" {

int32_t NewFormwork_cmd() {
  try {
    GlobalStruct& g = Global();
    // A new run's UCS is its own: one an earlier run took is not to be given back by this one's failure
    // before its take. A run resumed (after the drawing phase) gives back the one its start took.
    if (g.state == 0) g.savedUcs = OvSavedUcs();
    if (g.state == 0) ForgetUndoMarker();
    else EraseUndoMarker();
    RestoreAutoSave();
    if (CurrentElement().isNull()) return 0;
    // A new run is one step with what it writes before its dialog (the element's layer opened to unlock it
    // while the element is looked at): begun at the dialog, the group left that a step of its own, and U
    // after the run took back only the dialog's part. One going on from a new element joins its group.
    if (g.state == 0 && !UndoGroupOpen()) undoBegin();
    RunGenerator();
    // A run that ends, not waiting in its drawing phase, leaves no group open for the commands after it.
    if (g.state != 5 && UndoGroupOpen()) undoEnd();
    RelockLayers();
    return 1;
  } catch (...) {
    EndOnFailure();
    return 0;
  }
}

int32_t Generator() { return NewFormwork_cmd(); }

int32_t TheEnd(int32_t keep) {
  try {
    sds_resbuf value{};
    if (sds_getvar(u"cmdactive", &value) == RTNORM && value.resval.rint != 0) return 0;
    GlobalStruct& g = Global();
    g.endReason = static_cast<uint8_t>(keep);
    if (g.state == 2) g.state = 1;
    else if (g.state == 5) g.state = 4;
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
