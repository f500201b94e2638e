// The tangential commands: the command entries, the run from the element's cut to the dialog loop, the
// placing records filled from the tangential record, and one pass of pick, laying and bar dialog.
#include "TZBarTangential.h"

#include <cmath>
#include <memory>

#include "BarCommandState.h"
#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarModelSpace.h"
#include "BarBridges.h"
#include "BarPicks.h"
#include "DrawingHelpers.h"
#include "BarPolylines.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "FieldDialogs.h"
#include "InsertRecords.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarLinearM.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcFormwork.h"
#include "YlRcKeywordArray.h"
#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"

// Set only while RunTangentialCommand has a command alive, and null otherwise.
TZBarTangential* TZBarTangential::current = nullptr;

namespace {

constexpr int kDone = 5100;
constexpr int kNone = 5000;
constexpr int kFailed = -5001;
// runTangentialDialog shows its dialog again for as long as placeRings returns this.
constexpr int kBackToDialog = 38;
constexpr int kPickAgain = 353;
// Repeats the pick inside placeRings without going back to the first dialog.
constexpr int kRepick = 3;
constexpr double kPi = 3.14159265358979323846;

using TangentialDialog = int32_t (*)(TangentialLayingData*);
using DefinePlaceDialog = int32_t (*)(FieldPlaceData*, int32_t);

OdDbDatabase* Database() { return oddbHostAppServices()->workingDatabase(); }

// Owns the command object from creation to deletion. The global pointers are set before run and
// cleared after the deletion, so they are still valid while the destructor works.
void RunTangentialCommand(uint8_t segmentMode) {
  OdDbDatabase* db = Database();
  auto* command = new TZBarTangential(segmentMode);
  // The field slot too: the bar picks of the placing dialogs test their planes against the running field.
  g_barGlobal.field = g_barGlobal.tangential = TZBarTangential::current = command;
  if (db) CreateTemporaryLayer(db, command->tempLayerId);
  int32_t currentLocked = 0;
  // The id is kept from before the run, so both LockCheck calls concern the same layer even if the
  // current layer changes in between; the second call gets the state the first one left in
  // currentLocked.
  const OdDbObjectId current = db ? db->getCLAYER() : OdDbObjectId();
  LockCheck(current, 1, currentLocked);
  command->run();
  delete command;
  g_barGlobal.field = nullptr;
  g_barGlobal.tangential = TZBarTangential::current = nullptr;
  LockCheck(current, 0, currentLocked);
}

}  // namespace

TZBarTangential::TZBarTangential(uint8_t segment) : segmentMode(segment) {}

TZBarTangential::~TZBarTangential() {
  delete tangentialRecord;
  tangentialRecord = nullptr;
  EraseAll(ringOutlines);
  EraseObjectById(tempLayerId, true);
  tempLayerId = OdDbObjectId();
}

// True unless the record has variable distances with style 0; a missing record counts as even.
// placeRings picks the solver by this, and fillPlacingRecords tests the same condition, so the two
// must change together.
bool TZBarTangential::evenLaying() const {
  return !tangentialRecord || tangentialRecord->variableDistances == 0 || tangentialRecord->style != 0;
}

// The saved view and UCS are put back however the dialog loop ends, but not when the start in the
// element's cut already failed.
void TZBarTangential::run() {
  OdDbObjectId cutViewId, cutId;
  if (startInElementCut(cutViewId, cutId) != 0) return;
  runTangentialDialog(cutId);
  SetCurrentViewFromRecord(savedView.get(), 1);
  ovedRestoreUCS(savedUcs);
}

// The record is created once and goes back into the dialog on each round, so the user's entries
// survive a return from placing. Any dialog answer other than 1 ends the command.
void TZBarTangential::runTangentialDialog(OdDbObjectId cutId) {
  TangentialDialog dialog = GetProcAs<TangentialDialog>(insertDll, "KladeniTVyztuze");
  tangentialDialogFn = reinterpret_cast<void*>(dialog);
  if (!dialog) return;
  delete tangentialRecord;
  tangentialRecord = new TangentialLayingData();
  TangentialLayingData& t = *tangentialRecord;
  t.mainWindow = static_cast<HWND>(HostMainWindow());
  t.scale = lengthFactor;
  t.layingType = segmentMode ? 12 : 11;
  t.cutGiven = cutMode = cutId.isNull() ? 0 : 1;
  int result = kBackToDialog;
  while (result == kBackToDialog) {
    if (dialog(tangentialRecord) != 1) return;
    // Must come before the placing records are filled, because it can change both the spacing and
    // the choice between even and variable laying.
    takeSingleGroupAsSpacing();
    fillPlacingRecords();
    int32_t barLayerLocked = 0;
    if (!startStep(t.layerName, cutId, barLayerLocked)) return;
    result = placeRings();
    finishStep(result == kBackToDialog, barLayerLocked);
  }
}

// Variable distances with a spacing of 1 are treated as even laying at the first distance. With
// distances[0] = 150 the record leaves with variableDistances 0 and spacing 150; without a
// distance array the spacing becomes 0.
void TZBarTangential::takeSingleGroupAsSpacing() {
  TangentialLayingData& t = *tangentialRecord;
  if (t.variableDistances == 0 || std::fabs(t.spacing - 1.0) > 1e-6) return;
  t.variableDistances = 0;
  t.spacing = t.distances ? t.distances[0] : 0.0;
}

// Builds both placing records anew from the tangential record, so nothing an earlier round wrote
// into them is carried over. The two hold the same values under different names and have to stay
// equal.
void TZBarTangential::fillPlacingRecords() {
  const TangentialLayingData& t = *tangentialRecord;
  delete placeRecord;
  placeRecord = new FieldPlaceData();
  InitFieldPlaceData(*placeRecord);
  delete layingRecord;
  layingRecord = new CKladeniData();
  CKladeniData& l = *layingRecord;
  FieldPlaceData& p = *placeRecord;
  l.mainWindow = t.mainWindow;
  l.layingKind = p.layingType = 0;
  l.style = p.style = t.style;
  l.flags = p.flags = 0;
  // This condition and the modify one below are exact opposites: a record gets either a spacing or
  // the modify mode, never both.
  if (t.variableDistances == 0 || t.style != 0) {
    l.cenDistance = t.spacing;
    p.distances[1] = t.spacing;
  }
  if (t.variableDistances != 0 && t.style == 0) l.modify = p.modifyMode = 7;
  l.distanceKind = p.distanceChoice = 1;
  l.firstDistance = p.axis1 = t.firstAxis;
  l.firstCover = p.cover1 = t.firstCover;
  l.lastDistance = p.axis2 = t.lastAxis;
  l.lastCover = p.cover2 = t.lastCover;
  l.countBars = p.barCount = t.countBars;
  l.countBarsM = p.barsPerLength = t.countBarsM;
  l.diameter = p.diameter = t.diameter;
  l.scale = p.pickScale = t.scale;
  l.fieldKind = p.layout = segmentMode ? 12 : 11;
}

// Multiplies the record's lengths by the view scale, or divides them when divide is set. The calls
// must come in pairs, or the dialog would show scaled values: at scale 0.5 a spacing of 200
// becomes 100 and then 200 again. The diameter and the group distances are not scaled.
void TZBarTangential::scaleTangentialRecord(bool divide) {
  const double s = viewScale();
  if (!tangentialRecord || s == 1.0 || s == 0.0) return;
  TangentialLayingData& t = *tangentialRecord;
  for (double* v : {&t.spacing, &t.firstAxis, &t.firstCover, &t.lastAxis, &t.lastCover, &t.minOverlap})
    *v = divide ? *v / s : *v * s;
}

// Offers the last stored angle as the default. An entered angle is used and stored, an empty
// answer uses the stored one, and both return kDone. Any other answer is returned as it is and
// leaves contactAngle unchanged.
int TZBarTangential::askContactAngle() {
  // Stays the default when the key or the value cannot be read.
  double stored = 0.0;
  {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(u"YlRcBar", nullptr)) {
      double value = 0.0;
      if (registry.GetTzBin(u"ContactAngle", &value, sizeof value)) stored = value;
      registry.CloseTzKey();
    }
  }
  OdString text;
  GetTextById(text, 6636);
  const OdString prompt = OdString(u"\n") + text;
  const OdGePoint3d base = WcsToUcs(centre);
  const double basePoint[3] = {base.x, base.y, base.z};
  double angle = stored;
  const int answer = unitsAndInputs.tzGetAngle(&angle, prompt.c_str(), basePoint, stored);
  if (answer == kDone) {
    contactAngle = angle;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(u"YlRcBar", nullptr)) {
      registry.SetTzBin(u"ContactAngle", &angle, sizeof angle);
      registry.CloseTzKey();
    }
    return kDone;
  }
  if (answer == kNone) {
    contactAngle = stored;
    return kDone;
  }
  return answer;
}

// References go before definitions, so that no reference is left pointing at an erased definition.
void TZBarTangential::eraseCreated() {
  EraseAll(createdReferences);
  EraseAll(createdDefinitions);
}

// Runs one pass: pick the outline, solve the distances, run the laying dialog, cut through the
// bars, lay the rings and show the bar dialog. kBackToDialog sends the user back to the first
// dialog. Objects made on the way are erased unless the bar dialog ends with a result that keeps
// them.
int TZBarTangential::placeRings() {
  DefinePlaceDialog definePlace = barDll ? GetProcAs<DefinePlaceDialog>(barDll, "DefinePlace") : nullptr;
  definePlaceFn = reinterpret_cast<void*>(definePlace);
  if (!definePlace) return kFailed;
  // Kept for the whole pass, because convertRingsToRunningMetre needs the first mark the rings
  // could have taken.
  nextMark = OfferedMark();
  // Each pass starts from its own row: the one of an earlier pass may be erased by now.
  newRowId = OdDbObjectId();
  const int32_t mode = segmentMode ? 12 : 11;
  int result = kFailed;
  for (;;) {
    EraseAll(outlineIds);
    auto local = std::make_unique<FieldPlaceData>();
    InitFieldPlaceData(*local);
    local->mainWindow = HostMainWindow();
    local->layingType = 1;
    local->layout = mode;
    local->pickScale = viewScale();
    definePlace(local.get(), 0);
    // The picks work with scaled lengths. Both the catch branch and the normal path scale back, so
    // the record is unscaled again on leaving.
    scaleTangentialRecord(false);
    outlineIds.clear();
    edgeMidpoints.clear();
    edgeInwardDirs.clear();
    edgeCovers.clear();
    double first = 0.0, second = 0.0;
    try {
      if (segmentMode)
        result = pickSectorOutline(local->extraCover1, local->extraCover2, centre, first, second);
      else
        result = pickRingOutline(tangentialRecord->firstAxis, tangentialRecord->lastAxis, centre, first, second);
      if (result == kDone && !segmentMode) result = askContactAngle();
    } catch (...) {
      definePlace(nullptr, 0);
      scaleTangentialRecord(true);
      return kFailed;
    }
    // The circles may be picked in either order, so the radii are sorted here.
    outerRadius = std::max(first, second);
    innerRadius = std::min(first, second);
    // With radii 3000 and 1000 and a view scale of 0.5 the length to fill is 1000.
    layingRecord->length = (outerRadius - innerRadius) * viewScale();
    scaleTangentialRecord(true);
    definePlace(nullptr, 0);
    if (segmentMode && result == kDone) {
      // For a sector the dialog's answer replaces the pick's, so it can ask for a new pick. The
      // extra covers are copied out because local is released just below.
      result = definePlace(local.get(), 1);
      placeRecord->extraCover1 = local->extraCover1;
      placeRecord->extraCover2 = local->extraCover2;
    }
    local.reset();
    // Erased but still listed: the sector's preview outlines are drawn from its first arc.
    for (const OdDbObjectId& id : outlineIds) EraseObjectById(id, true);
    if (result != kRepick) break;
  }
  if (result != kDone && result != 1) return kBackToDialog;

  const OdGeVector3d normal = activeNormal();
  const OdGeVector3d x = activeXAxis();
  const OdGeVector3d along = firstBarEnd - firstBarStart;
  // atan2 gives a signed angle about the normal, and negative ones are moved into the range from 0
  // to 2 pi. With x along X, the normal along Z and the bar pointing to -Y, -90 degrees becomes
  // 270.
  barDirectionAngle = std::atan2(x.crossProduct(along).dotProduct(normal.normal()), x.dotProduct(along));
  if (barDirectionAngle < 0.0) barDirectionAngle += 2.0 * kPi;

  delete layingRecord2;
  layingRecord2 = new CKladeniData();
  {
    OdGePoint3dArray points;
    points.append(firstBarStart);
    points.append(firstBarEnd);
    layingPath.release();
    if (MakePolylineFromPoints(points, nullptr, normal, layingPath) == 0 && !layingPath.isNull() &&
        !tempLayerId.isNull())
      layingPath->setLayer(tempLayerId, true);
    // Has to be read before the insets are overwritten below. They then no longer mark the bar's
    // ends but a line from firstBarEnd, square to the bar and as long as it.
    OdGeVector3d d = firstBarStartInset - firstBarEndInset;
    if (!d.isZeroLength()) d = d.normal() * firstBarStart.distanceTo(firstBarEnd);
    OdGeVector3d ucsNormal;
    CurrentUcsNormal(ucsNormal);
    firstBarEndInset = firstBarEnd;
    firstBarStartInset = firstBarEnd + d.crossProduct(ucsNormal);
  }
  const bool even = evenLaying();
  int solved = even ? solveEvenLaying(layingRecord, layingRecord2) : solveGroupLaying(layingRecord, layingRecord2);
  if (solved == kPickAgain) return kBackToDialog;
  if (solved != 0) {
    result = kFailed;
  } else {
    if (!even) drawRingOutlines(layingRecord2);
    // Taken before the conversion below, so the outlines keep the diameter as the record gave it.
    outlineWidth = layingRecord->diameter;
    double d = layingRecord->diameter;
    unitsAndInputs.rozmerProUlozeni(nullptr, &d);
    layingRecord->diameter = d;
    d = placeRecord->diameter;
    unitsAndInputs.rozmerProUlozeni(nullptr, &d);
    placeRecord->diameter = d;
    // Remembered because makeCutThroughBars can change layingCutId; restoreLayingCut compares
    // against this id to see whether there is a cut to remove.
    const OdDbObjectId cutBefore = layingCutId;
    result = runLayingDialog();
    OdDbObjectId viewId, cut2dId;
    if (result == kDone && !makeCutThroughBars(viewId, cut2dId, true)) result = kFailed;
    if (result == kDone) {
      const int laid = layRings(-1);
      if (laid != 0 || createdReferences.isEmpty()) {
        // Nothing to confirm: the cut made for the bars goes again.
        restoreLayingCut(cutBefore);
        if (laid != 0) result = kFailed;
      } else {
        ovedUpdateDisplay();
        newRowId = createdReferences[0];
        // The insets served the laying as a crosswise line; from here on they are the bar's own
        // ends again.
        firstBarEndInset = firstBarEnd;
        firstBarStartInset = firstBarStart;
        BarSheetCall start;
        InitBarStartData(start);
        start.cutViewId = viewId;
        start.secondId = cut2dId;
        start.thirdId = layingCutId;
        start.scale = pickedViewScale;
        result = runBarDialog(start, createdReferences);
        // Failure and return both undo the rings and the cut. Only result 1 with create set turns
        // the rings into a running metre item.
        if (result == kFailed || result == kBackToDialog) {
          eraseCreated();
          if (!restoreLayingCut(cutBefore)) return kFailed;
        } else if (result == 1 && tangentialRecord->create) {
          convertRingsToRunningMetre();
        }
        // Leaves before the cleanup at the end, which would erase the rings just accepted.
        return result;
      }
    }
  }
  EraseAll(outlineIds);
  eraseCreated();
  return result;
}

// Merges the pass's definitions and references into one item. If the conversion fails or gives no
// positive mark the rings stay as they were laid.
void TZBarTangential::convertRingsToRunningMetre() {
  TZBarLinearM running;
  int32_t mark = 0;
  if (running.convertToRunningMetre(createdDefinitions, createdReferences, mark) == 0 || mark <= 0) return;
  // The rings' own marks, from the pass's first on, go with the definitions the item leaves bare.
  TZBarLinearM::takeFirstFreeMark(nextMark, mark, createdDefinitions, {&createdReferences});
}

// Goes back to the cut that was there before the pass and erases the newer one; with an unchanged
// cut there is nothing to do. If the element cannot be opened it returns false and layingCutId
// keeps the newer cut.
bool TZBarTangential::restoreLayingCut(OdDbObjectId cutBefore) {
  if (layingCutId == cutBefore) return true;
  if (!viewPicked) {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    if (element.openStatus() != eOk) return false;
    // The element is switched back before the newer cut is erased, so its actual cut does not
    // refer to an erased object. With a picked view the element is not touched.
    element.object()->setActualCut(cutBefore, Formwork::kViewKeep);
  }
  EraseFormworkCut(layingCutId);
  layingCutId = cutBefore;
  return true;
}

// The argument becomes segmentMode: 0 picks a ring and asks for the contact angle, 1 picks a
// sector and asks for its extra covers instead.
extern "C" void InsertTangentialBars_cmd() { RunTangentialCommand(0); }
extern "C" void InsertTangentialSegBars_cmd() { RunTangentialCommand(1); }
