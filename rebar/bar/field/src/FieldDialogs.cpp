// The two dialogs every field placement goes through once its outline is known: the row laying dialog
// and the bar definition dialog, with what a confirmed bar dialog applies to the new bars.
#include <cmath>

#include "BarCommandState.h"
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

constexpr int kDone = 5100;
constexpr int kFailed = -5001;
constexpr int kBackToPlacing = 38;
constexpr int kRepickRadii = 15;

using RowDialog = int32_t (*)(CKladeniData*, CKladeniData*);
using StartBarDialog = int32_t (*)(BarSheetCall*, FieldPlaceData*);

}  // namespace

int32_t OfferedMark() {
  int32_t last = 0;
  const Orva::ErrorStatus status = YlRcBarItems().getLastItem(last);
  return status == 145 || status == 21 ? 1 : last + 1;
}

std::u16string FixedText(const char16_t* text, size_t capacity) {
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

void* HostMainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return window;
}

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
    if (TZBarTangential::pickRadii() == kDone && tangential)
      tangential->getRowSetting(tangential->layingRecord, tangential->layingRecord2);
  }
  delete layingRecord;
  layingRecord = nullptr;
  return outcome;
}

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
    placeRecord->spatial = cutFrame.z.isParallelTo(OdGeVector3d::kZAxis) ? 0 : 1;
  }
  barAngle = getReadableAngle();
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(layingCutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return kFailed;
  }
  barLineStartSaved = firstBarStartInset;
  const int32_t answer = dialog(&start, placeRecord);
  if (answer == 0) return kFailed;
  if (answer == 6) return kBackToPlacing;
  if (answer != 1) return answer;
  {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(u"PvReoBarDefinition", nullptr)) {
      const double factor = unitsAndInputs.getUnitFactor();
      double stored = factor != 0.0 ? deltaY / factor : deltaY;
      registry.SetTzBin(u"DeltaY", &stored, sizeof stored);
      registry.CloseTzKey();
    }
  }
  char16_t level[256] = {};
  storeLevels(levels, cutType, elementId, currentLevel, level, 256);
  for (const OdDbObjectId& id : references) {
    PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk) return kFailed;
    bar.object()->transformBy(OdGeMatrix3d::translation(moveVector));
    bar.object()->setLevel(level);
  }
  return 1;
}
