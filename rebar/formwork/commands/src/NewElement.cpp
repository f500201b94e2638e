// The new-element command: the new-element dialog of PvReoFormwork.dll in a loop, making an element with
// its first cut from selected, drawn or placed outlines or from 3D solids, then either ending (with the
// missing principal cuts completed) or going on to the formwork generator for the new element.
#include "FormworkCommands.h"
#include "PvReoBaseExports.h"
#include "FormworkServices.h"
#include "LayerLocks.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "win/module.h"

namespace Formwork {

namespace {

using DialogFn = int32_t (*)(FormworkElementData*);
using KillFn = void (*)();

void closeDrawingDialog() {
  HMODULE& library = ElementLibrary();
  if (!library) return;
  if (auto kill = GetProcAs<KillFn>(library, "KillModelessDlg")) kill();
  FreeLibrary(library);
  library = nullptr;
}

// Both resumptions after a drawing phase, up to the hidden entities shown again.
void resumeAfterDrawing(FormworkElementData& record) {
  GlobalStruct& g = Global();
  UndoBegin();
  record.resumed = 1;
  closeDrawingDialog();
  RemoveDrawingReactors();
  DiscardDrawingWhenCancelled();
  if (g.fromSolids) {
    if (g.drawnEntities) {
      unsigned index = 0;
      if (g.drawnEntities->find(FirstSolidCutId(), index)) g.drawnEntities->removeAt(index);
    }
    OdDbObjectPtr object;
    if (!FirstSolidCutId().isNull() && FirstSolidCutId().openObject(object, OdDb::kForWrite) == eOk)
      object->erase(true);
  }
  ShowHiddenEntities();
}

// The run's collected lists dropped (drawn and selected entities stay, the copies go).
void dropCollected() {
  GlobalStruct& g = Global();
  DropList(g.drawnEntities);
  DropList(g.selection);
  EraseAndDropList(g.tempEntities);
}

void putBack(bool cmdEcho) {
  RestoreUcsAndView();
  if (cmdEcho) RestoreCmdEcho();
}

// The cut and the element of a result 1 or 2; the creation's answer.
int makeElement(FormworkElementData& record, OdDbObjectId& cutId) {
  GlobalStruct& g = Global();
  // Only this element's outline was laid from the UCS: later cuts take their corners in the world, also
  // after a creation that failed on the way.
  struct LaidOnce {
    GlobalStruct& g;
    ~LaidOnce() {
      g.selectionFrame = OdGeMatrix3d::kIdentity;
      g.selectionLaying = OdGeMatrix3d::kIdentity;
    }
  } laidOnce{g};
  CopySelection(false);
  const uint32_t bit = FirstCutTypeBit(record.cutTypes);
  if (g.fromSolids) {
    OwnedList(g.tempEntities);
    SectionSolidsByType(*g.tempEntities, bit);
    SetCutAxesByType(CutTypeOfBit(bit));
    double thickness = 0.0;
    GetEntitiesThickness(g.solids, g.cutNormal, thickness);
    g.cutDepth = thickness / 2;
  } else {
    LayOutlineIntoCutPlane(bit);
    g.cutDepth = record.depth;
  }
  const int made = CreateFormworkCut(cutId, record, true, false);
  if (made == 1) {
    CreateElementEntity(record, cutId);
    if (g.selectionPointFound) GenerateCutView(record, cutId);
  }
  return made;
}

// The plan view for outlines drawn in 2D: world UCS and a view from above.
void forcePlanView() {
  GlobalStruct& g = Global();
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(o, x, y, z);
  if (!z.isParallelTo(OdGeVector3d::kZAxis)) ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
  const OdGeVector3d direction = g.savedView.viewDirection();
  if (direction.isZeroLength() || !direction.isCodirectionalTo(OdGeVector3d::kZAxis)) {
    sds_point up = {0, 0, 1};
    sds_command(RTSTR, u"._vpoint", RT3DPOINT, up, RTNONE);
  }
}

// Starts the drawing phase; false when the run ends without one.
bool startDrawingPhase(FormworkElementData& record) {
  GlobalStruct& g = Global();
  if (g.fromSolids) {
    OwnedList(g.tempEntities).clear();
    const uint32_t bit = FirstCutTypeBit(record.cutTypes);
    SectionSolidsByType(*g.tempEntities, bit);
    SetCutAxesByType(CutTypeOfBit(bit));
    if (CreateFormworkCut(FirstSolidCutId(), record, true, true) == 1) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(FirstSolidCutId(), OdDb::kForRead);
      if (cut.openStatus() == eOk) {
        cut.object()->setUcs();
        cut.object()->setView(false);
      }
    }
  }
  InstallDrawingReactors(&g.drawnEntities);
  ElementLibrary() = LoadLibraryW(u"PvReoFormwork.dll");
  if (!ElementLibrary()) return false;
  auto draw = GetProcAs<DialogFn>(ElementLibrary(), "Kreslit");
  if (!draw) {
    FreeLibrary(ElementLibrary());
    ElementLibrary() = nullptr;
    return false;
  }
  void* main = nullptr;
  if (sds_getmainhwnd(&main) == RTNORM) record.mainWindow = static_cast<HWND>(main);
  record.viewWindow = static_cast<HWND>(sds_getviewhwnd());
  const char16_t text[] = u"YlRcNewElement\n";
  for (size_t i = 0; i < sizeof text / sizeof text[0]; ++i) record.commandText[i] = text[i];
  g.state = 2;
  if (g.fromSolids && !FirstSolidCutId().isNull()) OwnedList(g.drawnEntities).append(FirstSolidCutId());
  OwnedList(g.selection);
  IdList keep(*g.selection);
  if (g.drawnEntities) keep.append(*g.drawnEntities);
  HideForDrawingPhase(&keep, true);
  g.dialogFlag = false;
  if (!g.fromSolids) forcePlanView();
  draw(&record);
  UndoEnd();
  SuspendAutoSave();
  SendUndoMarkerCommand();
  return true;
}

}  // namespace

HMODULE& ElementLibrary() {
  static HMODULE library = nullptr;
  return library;
}

OdDbObjectId CurrentElement() { return OdDbObjectId(GetActualFormwork()); }

OdDbObjectId& FirstSolidCutId() {
  static OdDbObjectId id;
  return id;
}

void RunNewElement() {
  GlobalStruct& g = Global();
  if (g.state == 0) ForgetUndoMarker();
  else EraseUndoMarker();
  RestoreAutoSave();
  if (g.state == 1) {
    for (const OdDbObjectId& id : g.unlockedLayers) UnlockLayer(id);
  } else {
    g.unlockedLayers.clear();
  }
  FormworkElementData record;
  record.resumed = 0;
  for (;;) {
    g.tempCutMade = false;
    switch (g.state) {
      case 2:
      case 4:
      case 5:
        return;
      case 1:
        resumeAfterDrawing(record);
        record.hasEntities = (g.drawnEntities && !g.drawnEntities->isEmpty()) ||
                                     (g.selection && !g.selection->isEmpty())
                                 ? 1
                                 : 0;
        break;
      case 8:
        resumeAfterDrawing(record);
        dropCollected();
        UndoEnd();
        ovRegenAll();
        putBack(true);
        g.state = 0;
        return;
      case 0: {
        sds_resbuf value{};
        if (sds_getvar(u"CMDECHO", &value) == RTNORM) g.savedCmdEcho = value.resval.rint;
        value.restype = RTSHORT;
        value.resval.rint = 0;
        sds_setvar(u"CMDECHO", &value);
        SaveUcsAndView();
        g.solids.clear();
        break;
      }
      case 3:
        break;
      default:
        return;
    }
    ElementLibrary() = LoadLibraryW(u"PvReoFormwork.dll");
    // Every end of a run that set CMDECHO puts it back, the missing library's as well.
    if (!ElementLibrary()) {
      if (UndoGroupOpen()) UndoEnd();
      putBack(true);
      return;
    }
    auto ngb = GetProcAs<DialogFn>(ElementLibrary(), "NGb");
    if (!ngb) {
      FreeLibrary(ElementLibrary());
      ElementLibrary() = nullptr;
      if (UndoGroupOpen()) UndoEnd();
      putBack(true);
      return;
    }
    record.formworkMode = 0;
    void* main = nullptr;
    if (sds_getmainhwnd(&main) == RTNORM) record.mainWindow = static_cast<HWND>(main);
    if (g.state == 0) record.hasEntities = 0;
    g.state = 0;
    if (!UndoGroupOpen()) UndoBegin();
    const int32_t r = ngb(&record);
    FreeLibrary(ElementLibrary());
    ElementLibrary() = nullptr;
    switch (r) {
      case -1:
      case -2:
        UndoEnd();
        putBack(true);
        return;
      case 0:
        dropCollected();
        UndoEnd();
        putBack(true);
        return;
      case 1:
      case 2: {
        OdDbObjectId cutId;
        const int made = makeElement(record, cutId);
        if (made == 0) {
          g.state = 3;
          continue;
        }
        if (made != 1) {
          dropCollected();
          UndoEnd();
          putBack(true);
          return;
        }
        // The generator's run goes on in the element's group: ended here, the element was a step of its own
        // and U right after the run took back only the generator's part (the missing cuts it completed).
        if (r == 1) {
          putBack(false);
          g.newElementRunning = true;
          Generator();
          // A generator that did not run (no current element) leaves the element's group to be ended here.
          if (g.state != 5 && UndoGroupOpen()) UndoEnd();
          return;
        }
        // The missing cuts join the element's own group: a group of their own was a step of its own, and
        // U took back only them, leaving the element, its first cut and its cut view.
        CompleteOrthogonalCuts(record);
        UndoEnd();
        putBack(true);
        return;
      }
      case 3:
        if (!startDrawingPhase(record)) {
          if (UndoGroupOpen()) UndoEnd();
          putBack(true);
        }
        return;
      default:
        if (UndoGroupOpen()) UndoEnd();
        putBack(true);
        return;
    }
  }
}

}  // namespace Formwork

using namespace Formwork;

extern "C" {

int32_t NewElement_cmd() {
  GlobalStruct& g = Global();
  g.newElementRunning = true;
  // A new run's UCS is its own: one an earlier run took is not to be given back by this one's failure
  // before its take. A run resumed (after the drawing phase) gives back the one its start took.
  if (g.state == 0) g.savedUcs = OvSavedUcs();
  try {
    RunNewElement();
  } catch (...) {
    EndOnFailure();
  }
  g.newElementRunning = false;
  RelockLayers();
  return 0;
}

}  // extern "C"
