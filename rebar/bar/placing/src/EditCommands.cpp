// Small editing commands on the cut-insertion object: turning a row's bars over and setting the
// drawing's dimensioning to a cut view's scale.
#include <cmath>

#include "BarInsertCommon.h"
#include "BarPicks.h"
#include "BarSelection.h"
#include "BarUnits.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"

namespace {

constexpr int kMirrorPromptText = 6053;
constexpr int kDimensionPromptText = 5424;
constexpr int kDrawingScaleText = 5011;
constexpr int kLengthFactorText = 5012;

// The frame of the small commands: the object named for the callbacks, without a temporary layer or a
// layer lock.
void RunSmallCommand(void (TZBarInsert::*body)()) {
  g_currentBarInsert = new TZBarInsert;
  (g_currentBarInsert->*body)();
  delete g_currentBarInsert;
  g_currentBarInsert = nullptr;
}

}  // namespace

void TZBarInsert::mirrorRowRef() {
  const OdString prompt = barinsert::Prompt(kMirrorPromptText);
  OdArray<OdRxClass*> classes;
  classes.append(YlRcBarRowCut::desc());
  OdDbObjectIdArray ids;
  OdGePoint3d point;
  if (CallSelectByCrossing(prompt.c_str(), &ids, &point, nullptr, nullptr, 1, YlRcBarRowReference::desc(), 0, 1,
                           &classes, nullptr, nullptr, nullptr, 0, nullptr, 0) != 0 ||
      ids.isEmpty())
    return;
  MirrorPickedRow(ids[0]);
}

void MirrorPickedRow(const OdDbObjectId& pickedId) {
  OdDbObjectId rowId = pickedId;
  {
    PvReoDbObjectPointer<OdDbEntity> picked(pickedId, OdDb::kForRead);
    if (picked.openStatus() != 0) return;
    if (!picked.object()->isKindOf(YlRcBarRowReference::desc())) {
      if (!picked.object()->isKindOf(YlRcBarRowCut::desc())) return;
      rowId = static_cast<YlRcBarRowCut*>(picked.object())->getRefId();
    }
  }
  // A row on a locked layer does not open for write and stays as it is.
  PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForWrite);
  if (row.openStatus() != 0) return;
  row.object()->mirrorSubItem();
}

void TZBarInsert::dimMeasureByCut() {
  if (!barDllHandle || !insertDllHandle || !setViewDllHandle) return;
  elementId = CallGetActualFormwork();
  if (elementId.isNull()) {
    CallMsgBoxById(5550, 16);
    return;
  }
  OdDbObjectId cutView, cut2d;
  OdGeMatrix3d pickUcs;
  if (PickCutInPlanView(barDllHandle, elementId, savedView.get(), pickUcs, cutView, cut2d, planViewPicked,
                        cutViewScale, 0, 0, kDimensionPromptText) != 0)
    return;
  // A view without a positive scale has no length factor: nothing is written rather than an infinite or
  // negative DIMLFAC.
  if (!(cutViewScale > 0.0) || !std::isfinite(1.0 / cutViewScale)) return;
  const double drawingScale = GetDrawingScale(units);
  const double lengthFactor = 1.0 / cutViewScale;
  OdString text;
  GetTextById(text, kDrawingScaleText);
  ovPrintf(u"%s%.0f", (OdString(u"\n") + text).c_str(), drawingScale);
  GetTextById(text, kLengthFactorText);
  ovPrintf(u"%s%.1f", (OdString(u"\n") + text).c_str(), lengthFactor);
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  db->setDIMSCALE(drawingScale);
  db->setDIMLFAC(lengthFactor);
}

extern "C" void MirrorRowRef_cmd() { RunSmallCommand(&TZBarInsert::mirrorRowRef); }
extern "C" void DimMeasureByCut_cmd() { RunSmallCommand(&TZBarInsert::dimMeasureByCut); }
