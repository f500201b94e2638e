// The two dialogs every field placement goes through once its outline is known: the row laying dialog
// and the bar definition dialog, with what a confirmed bar dialog applies to the new bars.
#include <cmath>

#include "BarCommandState.h"
#include "DrawingHelpers.h"
#include "TZConcreteLayer.h"
#include "YlRcFormwork.h"
#include "BarPicks.h"
#include "BarBridges.h"
#include "OvEd.h"
#include "BarDialogParams.h"
#include "BarDialogUtils.h"
#include "YlRcBarDefinition.h"
#include "BarModelSpace.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "FieldDialogs.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarField.h"
#include "TZBarInsert.h"
#include "TZBarTangential.h"
#include "TzRegistry.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "sds.h"
#include "ProcAddress.h"
#include "win/module.h"

namespace {

// These codes mix two sources: 15 is an answer of the laying dialog, while 38 is what runBarDialog
// returns when the bar dialog answers 6.
constexpr int kDone = 5100;
constexpr int kFailed = -5001;
constexpr int kBackToPlacing = 38;
constexpr int kRepickRadii = 15;
constexpr int kPickAgain = 353;

using RowDialog = int32_t (*)(CKladeniData*, CKladeniData*);
using StartBarDialog = int32_t (*)(BarSheetCall*, FieldPlaceData*);

}  // namespace

int32_t OfferedMark() {
  int32_t last = 0;
  // Statuses 145 and 21 restart the numbering at 1. As last begins at 0, a call that leaves it
  // untouched gives 1 too.
  const Orva::ErrorStatus status = YlRcBarItems().getLastItem(last);
  return status == 145 || status == 21 ? 1 : last + 1;
}

std::u16string FixedText(const char16_t* text, size_t capacity) {
  // The scan stops at capacity, so a field filled to its full width needs no terminator.
  size_t n = 0;
  while (n < capacity && text[n]) ++n;
  return std::u16string(text, n);
}

double StoredLength(UnitsAndInputs& units, double value) {
  units.rozmerProUlozeni(nullptr, &value);
  return value;
}

OdArray<double> DefinitionCovers(OdDbObjectId definitionId) {
  OdArray<double> covers;
  TZBarInsert reader;
  reader.getDefinitionCovers(definitionId, covers);
  return covers;
}

// Without a working database or a layer nothing is called and wasLocked keeps its value, so the
// unlocking and locking calls can both be made for a null layer.
void LockCheck(OdDbObjectId layerId, int16_t flag, int32_t& wasLocked) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (db && !layerId.isNull()) CallCheckLockLayer(db, layerId, flag, wasLocked);
}

void EraseAll(OdArray<OdDbObjectId>& ids) {
  for (const OdDbObjectId& id : ids) EraseObjectById(id, true);
  ids.clear();
}

void ApplyBarDialogRounding(UnitsAndInputs& unitsAndInputs, const BarDialogParams* record,
                            const OdArray<OdDbObjectId>& definitions) {
  if (!record) return;
  // The record keeps its roundings in another order than setBarRounding takes them: total is
  // element 1, line element 0 and arc element 2. They are converted once, before the loop, because
  // every definition gets the same values.
  const double total = StoredLength(unitsAndInputs, record->barRounding[1]);
  const double line = StoredLength(unitsAndInputs, record->barRounding[0]);
  const double arc = StoredLength(unitsAndInputs, record->barRounding[2]);
  const bool toAxis = record->outerDimensions == 0;
  const TZBar::TzRoundTypes type = RoundTypeFromDialog(record->roundingType);
  const TZBar::TzRoundAnchorTypes anchorType =
      RoundAnchorTypeFromDialog(record->anchorRoundFlag1, record->anchorRoundFlag2);
  for (const OdDbObjectId& id : definitions) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
    if (definition.openStatus() != eOk) continue;
    definition.object()->setBarRounding(&total, &line, &arc, true, nullptr, nullptr, nullptr);
    definition.object()->setBarRoundingType(type, anchorType, nullptr, nullptr, nullptr);
    definition.object()->setBarToAxe(toAxis, true, nullptr, nullptr, nullptr);
  }
}

void* HostMainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return window;
}

// Shows the row dialog until it is confirmed or left: 1 gives kDone, 15 asks the radii and shows
// it again, and any other answer gives kFailed.
int TZBarField::runLayingDialog() {
  if (layingRecord) layingRecord->fieldKind = placingMode();
  RowDialog dialog = insertDll ? GetProcAs<RowDialog>(insertDll, "KladeniRada") : nullptr;
  layingDialogFn = reinterpret_cast<void*>(dialog);
  if (!dialog) return kFailed;
  int outcome = kFailed;
  for (;;) {
    const int32_t answer = dialog(layingRecord, layingRecord2);
    if (answer == 1) {
      outcome = kDone;
      break;
    }
    if (answer != kRepickRadii) break;
    // The dialog asks the ring radii again and shows the recomputed laying; the tangential command is the
    // only one that offers it.
    TZBarTangential* tangential = g_barGlobal.tangential;
    // The row settings are computed again only after a completed radius pick; after a cancelled
    // one the dialog returns with its former values.
    if (TZBarTangential::pickRadii() == kDone && tangential)
      tangential->getRowSetting(tangential->layingRecord, tangential->layingRecord2);
  }
  // The first record ends with the dialog whatever the answer was, and the pointer is cleared so
  // that it is not used again. layingRecord2 stays, since runBarDialog reads its bar count.
  delete layingRecord;
  layingRecord = nullptr;
  return outcome;
}

// Returns 1 once the bars are moved and levelled, kBackToPlacing when the dialog answers 6, and
// kFailed for an answer of 0 or anything that does not open. Other answers go to the caller as
// they are, with nothing applied to the bars.
int TZBarField::runBarDialog(BarSheetCall& start, const OdDbObjectIdArray& references) {
  StartBarDialog dialog = barDll ? GetProcAs<StartBarDialog>(barDll, "StartBar") : nullptr;
  startBarFn = reinterpret_cast<void*>(dialog);
  if (!dialog) return kFailed;
  start.mainWindow = HostMainWindow();
  start.viewWindow = sds_getviewhwnd();
  start.marks[0] = OfferedMark();
  if (placeRecord) {
    placeRecord->barCount = layingRecord2 ? layingRecord2->countBars : 0.0;
    placeRecord->level = elementDepth;
    // A cut whose normal is vertical, either up or down, counts as 0, every other direction as 1.
    placeRecord->spatial = cutFrame.z.isParallelTo(OdGeVector3d::kZAxis) ? 0 : 1;
  }
  barAngle = getReadableAngle();
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(layingCutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return kFailed;
  }
  // Must be saved before the dialog opens: insertInCover compares the bar line with it to find how
  // far the line has shifted since.
  barLineStartSaved = firstBarStartInset;
  const int32_t answer = dialog(&start, placeRecord);
  if (answer == 0) return kFailed;
  if (answer == 6) return kBackToPlacing;
  if (answer != 1) return answer;
  {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(u"PvReoBarDefinition", nullptr)) {
      const double factor = unitsAndInputs.getUnitFactor();
      // The distance is kept without the unit factor, and initFromElement multiplies it back. With
      // a factor of 0.001, a deltaY of 0.05 is stored as 50; a zero factor skips the division.
      double stored = factor != 0.0 ? deltaY / factor : deltaY;
      registry.SetTzBin(u"DeltaY", &stored, sizeof stored);
      registry.CloseTzKey();
    }
  }
  char16_t level[256] = {};
  // Writes the level list back to the element and also fetches the current level's name, which
  // stays empty when no level is current.
  storeLevels(levels, cutType, elementId, currentLevel, level, 256);
  for (const OdDbObjectId& id : references) {
    PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk) return kFailed;
    // moveVector is the total shift that insertInCover left behind, so the references are moved
    // once here and not while the dialog is open.
    bar.object()->transformBy(OdGeMatrix3d::translation(moveVector));
    bar.object()->setLevel(level);
  }
  return 1;
}

int TZBarField::startInElementCut(OdDbObjectId& cutViewId, OdDbObjectId& cutId) {
  elementId = CallGetActualFormwork();
  // Without a current element there is nothing to cut: the user gets a message and the command
  // ends with 5, the same code as for a module that is not loaded.
  if (elementId.isNull()) {
    CallMsgBoxById(5550, 16);
    return 5;
  }
  if (!barDll || !insertDll || !setViewDll || !barEditDll) return 5;
  int status = kPickAgain;
  while (status == kPickAgain) {
    bool plan = false;
    savedUcs = ovedSaveUCS();
    OdGeMatrix3d pickUcs;
    status = PickCutInPlanView(barDll, elementId, savedView.get(), pickUcs, cutViewId, cutId, plan, lengthFactor,
                               0, 0, 0);
    planViewFlag = plan ? 1 : 0;
    if (status != kPickAgain) break;
    status = EnsureElementVisible(setViewDll, elementId, planViewFlag);
    // Another pick is offered only in a plan view; elsewhere the request to pick again becomes 5
    // and ends the loop.
    if (status == kPickAgain && planViewFlag == 0) status = 5;
  }
  return status;
}

bool TZBarField::startStep(const char16_t* layerName, OdDbObjectId cut2dId, int32_t& barLayerLocked) {
  barLayerId = OdDbObjectId();
  if (layerName[0] != 0) {
    char16_t name[101] = {};
    // Copies 100 characters without stopping at a terminator, so layerName must point to a buffer
    // at least that long. The extra zeroed element keeps the copy terminated.
    for (int i = 0; i < 100; ++i) name[i] = layerName[i];
    TZConcreteLayer layers;
    barLayerId = layers.makeConcreteLayer(name, 2, 0, nullptr);
    if (barLayerId.isNull()) return false;
    LockCheck(barLayerId, 1, barLayerLocked);
  }
  // The field is set up from the picked 2D cut: the cut view itself has no coordinate system of a cut.
  if (initFromElement(cut2dId) != 0) {
    // The layer was unlocked above, so a failed setup locks it again before returning.
    LockCheck(barLayerId, 0, barLayerLocked);
    return false;
  }
  return true;
}

void TZBarField::finishStep(bool again, int32_t barLayerLocked) {
  LockCheck(barLayerId, 0, barLayerLocked);
  // For another round the view, the UCS and the work data go back to their state before the step.
  // After the last one the view stays and the element gets the field's cut as its actual cut.
  if (again) {
    SetCurrentViewFromRecord(savedView.get(), 1);
    ovedRestoreUCS(savedUcs);
    releaseWorkData();
    return;
  }
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() == eOk) element.object()->setActualCut(elementCutId, Formwork::kViewKeep);
}
