// The radial command: the command entry, the run from the element's cut to the dialog loop, and one
// placing step of ring pick, ring layout, centre mesh and bar dialog.
#include "TZBarRadial.h"

#include <cmath>
#include <memory>

#include "BarBridges.h"
#include "BarCommandState.h"
#include "BarDialogParams.h"
#include "BarDialogUtils.h"
#include "BarModelSpace.h"
#include "BarPicks.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "FieldDialogs.h"
#include "InsertRecords.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "TZDataBar.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormwork.h"
#include "win/module.h"

TZBarRadial* TZBarRadial::current = nullptr;

namespace {

constexpr int kFailed = -5001;
constexpr int kPickAgain = 353;
constexpr double kPi = 3.14159265358979323846;

using RadialDialog = int32_t (*)(RadialLayingData*);
using DefinePlaceDialog = int32_t (*)(FieldPlaceData*, int32_t);

}  // namespace

// Takes away the temporary layer that InsertRadialBars_cmd had made for this command, and the
// dialog record owned by it.
TZBarRadial::~TZBarRadial() {
  EraseObjectById(tempLayerId, true);
  tempLayerId = OdDbObjectId();
  delete radialRecord;
  radialRecord = nullptr;
}

// The saved view and UCS come back however the dialog loop ends, but not when the start in the
// element's cut has already failed.
void TZBarRadial::run() {
  OdDbObjectId cutViewId, cutId;
  if (startInElementCut(cutViewId, cutId) != 0) return;
  runDialogLoop(cutId);
  SetCurrentViewFromRecord(savedView.get(), 1);
  ovedRestoreUCS(savedUcs);
}

// Shows the radial dialog and runs one placing step per round, for as long as the step answers
// kBack. The record lives across the rounds, so the dialog opens again with the values entered
// before.
void TZBarRadial::runDialogLoop(OdDbObjectId cutId) {
  RadialDialog dialog = GetProcAs<RadialDialog>(insertDll, "KladeniVyztuze");
  if (!dialog) return;
  delete radialRecord;
  radialRecord = new RadialLayingData();
  RadialLayingData& r = *radialRecord;
  r.mainWindow = static_cast<HWND>(HostMainWindow());
  r.scale = lengthFactor;
  r.cutGiven = cutMode = cutId.isNull() ? 0 : 1;
  int result = kBack;
  while (result == kBack) {
    ovedUpdateDisplay();
    if (dialog(radialRecord) != 1) return;
    int32_t barLayerLocked = 0;
    if (!startStep(r.layerName, cutId, barLayerLocked)) return;
    result = placeField();
    finishStep(result == kBack, barLayerLocked);
  }
}

// Erases what the step created and, if it made a new cut, puts the former one back. If the element
// cannot be opened, the new cut and layingCutId stay as they are and the result is false.
bool TZBarRadial::undoStep(OdDbObjectId cutBefore) {
  EraseAll(createdIds);
  EraseAll(createdDefinitionIds);
  if (layingCutId == cutBefore) return true;
  // pickCutForBars switches the element's actual cut only when no view was picked, so only then is
  // there one to switch back.
  if (!viewPicked) {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    if (element.openStatus() != eOk) return false;
    element.object()->setActualCut(cutBefore, Formwork::kViewKeep);
  }
  EraseFormworkCut(layingCutId);
  layingCutId = cutBefore;
  return true;
}

int TZBarRadial::placeField() {
  DefinePlaceDialog definePlace = barDll ? GetProcAs<DefinePlaceDialog>(barDll, "DefinePlace") : nullptr;
  definePlaceFn = reinterpret_cast<void*>(definePlace);
  if (!definePlace) return kFailed;
  // These lists belong to the command and outlast a round, so the outlines of the previous round
  // have to go first.
  outlineIds.clear();
  edgeInwardDirs.clear();
  edgeCovers.clear();
  edgeMidpoints.clear();
  RadialLayingData& r = *radialRecord;
  auto shown = std::make_unique<FieldPlaceData>();
  InitFieldPlaceData(*shown);
  shown->mainWindow = HostMainWindow();
  shown->layingType = 1;
  shown->layout = 2;
  definePlace(shown.get(), 0);
  // The pick works with scaled lengths. Both the normal path and the catch scale the record back,
  // since the dialog shows it again in the next round.
  ScaleRadialRecord(r, lengthFactor);
  double first = 0.0, second = 0.0;
  int picked = kFailed;
  try {
    picked = pickRingOutline(r.middleCover, r.edgeCover, centre, first, second);
  } catch (...) {
    ScaleRadialRecord(r, 1.0 / lengthFactor);
    definePlace(nullptr, 0);
    return kFailed;
  }
  ScaleRadialRecord(r, 1.0 / lengthFactor);
  // Called with null on each way out of the pick, and before the data behind shown is freed.
  definePlace(nullptr, 0);
  shown.reset();
  // Erased but still listed: the rings turn the first outline and copy their row paths from it.
  for (const OdDbObjectId& id : outlineIds) EraseObjectById(id, true);
  if (picked != kLaid) return kBack;

  const OdGeVector3d normal = activeNormal();
  const OdGeVector3d x = activeXAxis();
  const OdGeVector3d along = firstBarEnd - firstBarStart;
  // Signed angle from the active x axis to the first bar, about the active normal. With the normal
  // along z, a bar along minus y gives atan2(-1, 0) = -pi/2, stored as 3 pi/2.
  barDirectionAngle = std::atan2(x.crossProduct(along).dotProduct(normal.normal()), x.dotProduct(along));
  if (barDirectionAngle < 0.0) barDirectionAngle += 2.0 * kPi;
  baseBarEnd = firstBarEnd;
  baseBarStart = firstBarStart;
  // Noted before the rings are laid, because laying them can change layingCutId and undoStep needs
  // the former value.
  const OdDbObjectId cutBefore = layingCutId;
  OdDbObjectId viewId, cutId;
  barDiameter = StoredLength(unitsAndInputs, r.diameter);
  const TZDataBar defaults;
  const TZDataBar* settings = CallGetDataBar();
  if (!settings) settings = &defaults;
  // The limit itself belongs to the upper group: 0.016 takes BarTo20Bend, 0.02 already takes
  // BarUp20Bend.
  mandrelDiameter = barDiameter * (barDiameter < 0.02 ? settings->BarTo20Bend : settings->BarUp20Bend);

  double inner = 0.0;
  int result = layRings(first, second, viewId, cutId, inner);
  if (result == kLaid && r.orto) result = layCentreMesh();
  if (result != kLaid) {
    // A failure after the first ring made its cut takes that cut away again.
    undoStep(cutBefore);
    return result;
  }
  ovedUpdateDisplay();
  // The bar dialog starts from the first ring, so its insets and its id stand in for the whole
  // set.
  if (!ringStartInsets.isEmpty()) firstBarStartInset = ringStartInsets[0];
  if (!ringEndInsets.isEmpty()) firstBarEndInset = ringEndInsets[0];
  if (!createdIds.isEmpty()) newRowId = createdIds[0];
  if (placeRecord) placeRecord->layout = 10;
  BarSheetCall start;
  InitBarStartData(start);
  start.cutViewId = viewId;
  start.secondId = cutId;
  start.thirdId = layingCutId;
  start.scale = pickedViewScale;
  result = runBarDialog(start, createdIds);
  // Any other result keeps the bars. After kFailed or kBack they are taken away again, and an undo
  // that fails turns kBack into kFailed, which ends the dialog loop.
  if (result != kFailed && result != kBack) return result;
  if (!undoStep(cutBefore)) return kFailed;
  return result;
}

void TZBarRadial::applyBarData(const BarDialogParams* record) {
  ApplyBarDialogRounding(unitsAndInputs, record, createdDefinitionIds);
}

// Command entry: creates the command object, publishes it in the globals for the time of the run
// and clears them afterwards. The two LockCheck calls around the run share currentLocked.
extern "C" void InsertRadialBars_cmd() {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  auto* command = new TZBarRadial();
  TZBarRadial::current = command;
  if (db) CreateTemporaryLayer(db, command->tempLayerId);
  int32_t currentLocked = 0;
  const OdDbObjectId currentLayer = db ? db->getCLAYER() : OdDbObjectId();
  LockCheck(currentLayer, 1, currentLocked);
  // The field slot too: the bar picks of the placing dialogs test their planes against the running field.
  g_barGlobal.field = g_barGlobal.radial = command;
  command->run();
  delete command;
  g_barGlobal.field = nullptr;
  g_barGlobal.radial = TZBarRadial::current = nullptr;
  const OdDbObjectId layerAfter = db ? db->getCLAYER() : OdDbObjectId();
  LockCheck(layerAfter, 0, currentLocked);
}
