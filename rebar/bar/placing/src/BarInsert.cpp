#include "TZBarInsert.h"

#include "BarBridges.h"
#include "BarDialogLibraries.h"
#include "BarDefinitionQueries.h"
#include "BarModelSpace.h"
#include "BarPicks.h"
#include "BarDialogExports.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "win/module.h"

TZBarInsert* g_currentBarInsert = nullptr;

namespace {

constexpr int kPickAgain = 353;
constexpr int kDeclined = 5;
constexpr int kNoElementText = 5550;
constexpr int kTooFewCutsText = 5007;

void FreeModule(HMODULE& module) {
  if (module) FreeLibrary(module);
  module = nullptr;
}

// Both entries: the object named for the callbacks, a temporary layer for markers, the current layer
// unlocked for the command and locked again after it when it was locked.
void RunInsertCommand(void (TZBarInsert::*body)()) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  g_currentBarInsert = new TZBarInsert;
  if (db) CreateTemporaryLayer(db, g_currentBarInsert->temporaryLayerId);
  int32_t wasLocked = 0;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 1, wasLocked);
  (g_currentBarInsert->*body)();
  delete g_currentBarInsert;
  g_currentBarInsert = nullptr;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 0, wasLocked);
}

}  // namespace

TZBarInsert::TZBarInsert() : savedView(OdDbViewportTableRecord::createObject()) {
  barDllHandle = LoadDialogLibrary(u"PvReoBar.dll");
  insertDllHandle = LoadDialogLibrary(u"PvReoInsert.dll");
  setViewDllHandle = LoadDialogLibrary(u"PvReoSetView.dll");
  cutViewScale = 1.0;
  pickScale = 1.0;
  offsetFlag = true;
  inCutView = barPicked = planViewPicked = spatialMarks = false;
  defaultRotation = 0.0;
  markNumbers.clear();
}

TZBarInsert::~TZBarInsert() {
  FreeModule(barDllHandle);
  FreeModule(insertDllHandle);
  FreeModule(setViewDllHandle);
  EraseObjectById(temporaryLayerId, true);
}

int TZBarInsert::pickCut(OdDbObjectId& cutView, OdDbObjectId& cut2d, uint8_t warningKind) {
  cutView = cut2d = OdDbObjectId();
  int status = kPickAgain;
  while (status == kPickAgain) {
    savedUcs = ovedSaveUCS();
    // The pick takes the view only for an element with cut views; the command gives this one back at its end.
    GetActiveViewportRecord(savedView.get());
    OdGeMatrix3d pickUcs;
    status = PickCutInPlanView(barDllHandle, elementId, savedView.get(), pickUcs, cutView, cut2d, planViewPicked,
                               cutViewScale, warningKind, 0, 0);
    if (status != kPickAgain) break;
    status = EnsureElementVisible(setViewDllHandle, elementId, planViewPicked ? 1 : 0);
    if (status == kPickAgain && !planViewPicked) status = kDeclined;
  }
  return status;
}

bool TZBarInsert::startWithElement() {
  // Without its dialog libraries the command cannot talk to the user at all: it ends silently.
  if (!barDllHandle || !insertDllHandle || !setViewDllHandle) return false;
  elementId = CallGetActualFormwork();
  if (elementId.isNull()) {
    CallMsgBoxById(kNoElementText, 16);
    return false;
  }
  return true;
}

void TZBarInsert::insertToCut() {
  if (!startWithElement()) return;
  if (CountElementCuts(elementId) < 2) {
    CallMsgBoxById(kTooFewCutsText, 48);
    return;
  }
  OdDbObjectId cutView, cut2d;
  if (pickCut(cutView, cut2d, 0) != 0) return;
  SaveViewUcs();
  runUmistVPrurezu(cutView, cut2d, false, nullptr);
}

void TZBarInsert::makeDefBar() {
  if (!startWithElement()) return;
  OdDbObjectId cutView, cut2d;
  if (pickCut(cutView, cut2d, 1) != 0) return;
  runStartBar(cutView, cut2d);
}

extern "C" void InsertToCut_cmd() { RunInsertCommand(&TZBarInsert::insertToCut); }
extern "C" void MakeDefBar_cmd() { RunInsertCommand(&TZBarInsert::makeDefBar); }
