/*
 * Drives the bar dialog and the cut-insertion dialog and turns their numbered answers into
 * placing, laying or a switch between the two. A sheet record carries marks from the first dialog
 * to the second, and the resolved cut, the current definition and the bar diameter stay in members
 * for the laying that follows. Placed marks collect in a comma-separated list that must be closed
 * before the laying dialog runs. Paths that end without a laying restore the saved view and UCS
 * themselves, because the laying does this on its own.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "BarDefinitionQueries.h"
#include "BarModelSpace.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "SectionPlacementParams.h"
#include "BarInsertCommon.h"
#include "TZBarInsert.h"
#include "TZConcreteLayer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"
#include "win/module.h"

namespace {

using namespace barinsert;

constexpr int kTooFewCutsText = 5007;
constexpr int kNoMarksText = 5551;
constexpr int kEmptyMarkList = 145;
constexpr int kNullId = 21;

// The next mark the drawing offers: the last one + 1, or 1 when it has none; -1 when the list is missing
// or empty and the caller must say so.
int32_t NextFreeMark(bool& haveMarks) {
  int32_t last = 0;
  const int status = YlRcBarItems().getLastItem(last);
  // With either status the result is 1, the same as for a list whose last mark is 0, so this flag
  // alone tells the two apart.
  haveMarks = status != kEmptyMarkList && status != kNullId;
  return haveMarks ? last + 1 : 1;
}

}  // namespace

// The count comes from a dialog record and sets how many marks are copied into a fixed array, so
// it is held between 0 and the array's capacity.
int32_t TZBarInsert::clampMarkCount(int32_t count) { return std::clamp(count, 0, kRecordMarks); }

// The entry is built with its comma first, so length is checked for both together: "7," followed
// by mark 12 becomes "7,12,".
bool TZBarInsert::appendToMarkList(int32_t mark) {
  const std::u16string entry = [mark] {
    std::u16string text;
    for (char c : std::to_string(mark) + ",") text.push_back(static_cast<char16_t>(c));
    return text;
  }();
  size_t used = 0;
  while (used < kMarkListSize && markList[used]) ++used;
  // The list keeps its terminator: a mark that does not fit whole is left out.
  if (used + entry.size() >= static_cast<size_t>(kMarkListSize)) return false;
  std::copy(entry.begin(), entry.end(), markList + used);
  markList[used + entry.size()] = 0;
  return true;
}

// Drops the trailing comma, so "7,12," becomes "7,12". It belongs after the last append: adding 5
// to a closed list would read "7,125,".
void TZBarInsert::closeMarkList() {
  size_t used = 0;
  while (used < kMarkListSize && markList[used]) ++used;
  if (used > 0 && markList[used - 1] == u',') markList[used - 1] = 0;
}

void TZBarInsert::restoreViewAndUcs() {
  SetCurrentViewFromRecord(savedView.get(), 1);
  ovedRestoreUCS(savedUcs);
}

// Answer 1 opens the dialog afresh, 3 goes on to placing in the cut, 4 goes straight to laying,
// and anything else ends the command with the view restored.
void TZBarInsert::runStartBar(OdDbObjectId cutViewIdArg, OdDbObjectId cut2dIdArg) {
  startBarProc = barDllHandle ? GetProcAs<StartBarFunction>(barDllHandle, "StartBar") : nullptr;
  if (!startBarProc) return;
  cutViewId = cutViewIdArg;
  inCutView = !cutViewId.isNull();

  auto record = std::make_unique<BarSheetCall>();
  record->mainWindow = MainWindow();
  record->viewWindow = sds_getviewhwnd();
  record->scale = cutViewScale;
  record->cutViewId = cutViewIdArg;
  record->secondId = cut2dIdArg;
  bool haveMarks = false;
  record->marks[0] = NextFreeMark(haveMarks);

  switch (startBarProc(record.get(), nullptr)) {
    case 1:
      // The record is freed before the function calls itself, so repeated answers do not stack up
      // sheet records.
      record.reset();
      runStartBar(cutViewIdArg, cut2dIdArg);
      break;
    case 3:
      if (CountElementCuts(elementId) < 2) {
        CallMsgBoxById(kTooFewCutsText, 48);
        break;
      }
      runUmistVPrurezu(cutViewIdArg, cut2dIdArg, true, record.get());
      break;
    case 4:
      if (CountElementCuts(elementId) < 2) {
        CallMsgBoxById(kTooFewCutsText, 48);
        break;
      }
      if (resolveElementCut(cut2dIdArg, elementId, cutId, cut2dId) != 0) break;
      activeCutId = cutId;
      // The lookup also sets definitionId, which the laying reads later, so it is needed for more
      // than the diameter.
      barDiameter = getMarkDiameter(record->marks[0]);
      if (createPreviewReferences(record.get(), cut2dIdArg))
        runLayingDialog();
      else
        restoreViewAndUcs();
      break;
    default:
      restoreViewAndUcs();
      break;
  }
}

void TZBarInsert::runUmistVPrurezu(OdDbObjectId cutViewIdArg, OdDbObjectId cut2dIdArg, bool fromBarDialog,
                                   BarSheetCall* bar) {
  umistVPrurezuProc = barDllHandle ? GetProcAs<UmistVPrurezuFunction>(barDllHandle, "UmistVPrurezu") : nullptr;
  if (!umistVPrurezuProc) return;
  cutViewId = cutViewIdArg;
  inCutView = !cutViewId.isNull();

  auto record = std::make_unique<SectionPlacementParams>();
  record->mainWindow = static_cast<HWND>(MainWindow());
  record->barsPlaced = 0;
  record->sectionId = cutViewIdArg;
  // Marks handed over by the bar dialog are taken as they are; without them the drawing must
  // already have a mark list.
  if (fromBarDialog && bar) {
    record->markCount = clampMarkCount(bar->markCount);
    std::copy(bar->marks, bar->marks + record->markCount, record->marks);
  } else {
    bool haveMarks = false;
    NextFreeMark(haveMarks);
    if (!haveMarks) {
      CallMsgBoxById(kNoMarksText, 16);
      return;
    }
  }

  markList[0] = 0;
  int32_t placements = 0;
  int status = kStatusKeyword;
  bool layingRan = false;  // the laying gives the view and the UCS back itself
  while (status == kStatusKeyword) {
    // Once a placement has been counted, the dialog is told to offer planar marks for the rest of
    // the group.
    record->planarOnly = placements > 0 ? 1 : 0;
    const int32_t answer = umistVPrurezuProc(record.get());
    if (answer == 0) {
      if (record->barsPlaced) {
        runLayingDialog();
        layingRan = true;
        status = kStatusNormal;
      } else {
        status = kStatusError;
      }
    } else if (answer == 1) {
      // The bar dialog takes over the command here, so this path returns without restoring the
      // view.
      record.reset();
      runStartBar(cutViewIdArg, cut2dIdArg);
      return;
    } else if (answer == 2) {
      if (MarkIsFreeLengthItem(record->marks[0]) || resolveElementCut(cut2dIdArg, elementId, cutId, cut2dId) != 0) {
        status = kStatusError;
        break;
      }
      activeCutId = cutId;
      {
        TZConcreteLayer layers;
        // The dialog's field need not be terminated.
        char16_t name[std::size(SectionPlacementParams{}.layerName) + 1] = {};
        // The buffer is one character longer than the field and starts zeroed, so a completely
        // filled name still ends in a terminator.
        std::copy(std::begin(record->layerName), std::end(record->layerName), name);
        layerId = layers.makeConcreteLayer(name, 2, 0, nullptr);
      }
      // The status is still the keyword one, so a layer that could not be made brings the dialog
      // back.
      if (layerId.isNull()) continue;
      OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
      int32_t wasLocked = 0;
      CallCheckLockLayer(db, layerId, 1, wasLocked);
      // A keyword status asks for another round, the none status finishes the group and starts the
      // laying, and other values end the loop.
      status = placeMarksInCut(record.get(), cut2dIdArg, placements);
      if (status == kStatusNone) {
        closeMarkList();
        runLayingDialog();
        layingRan = true;
      }
      CallCheckLockLayer(db, layerId, 0, wasLocked);
    } else {
      status = kStatusError;
    }
  }
  // A placement cancelled (Esc at a group's drag) or refused: the placement left the cut image's UCS current.
  if (!layingRan) restoreViewAndUcs();
}

// Without a cut image the element's active cut is used and cut2d is left unwritten. With one, the
// image supplies the cut.
int TZBarInsert::resolveElementCut(OdDbObjectId cut2dIdArg, OdDbObjectId& element, OdDbObjectId& cut,
                                   OdDbObjectId& cut2d) {
  element = CallGetActualFormwork();
  if (cut2dIdArg.isNull()) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(element, OdDb::kForRead);
    if (formwork.openStatus() != 0) return formwork.openStatus();
    cut = formwork.object()->getActualCut();
  } else {
    {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(cut2dIdArg, OdDb::kForRead);
      if (image.openStatus() != 0) return image.openStatus();
      cut2d = cut2dIdArg;
      cut = image.object()->get3dCut();
    }
    bool hasActualCut = false;
    {
      PvReoDbObjectPointer<YlRcFormwork> formwork(element, OdDb::kForRead);
      if (formwork.openStatus() != 0) return formwork.openStatus();
      hasActualCut = !formwork.object()->getActualCut().isNull();
    }
    // An active cut the element already has is kept; the image's cut is set only where there was
    // none.
    if (!hasActualCut) {
      PvReoDbObjectPointer<YlRcFormwork> formwork(element, OdDb::kForWrite);
      if (formwork.openStatus() == 0) formwork.object()->setActualCut(cut, Formwork::kViewCut);
    }
  }
  return cut.isNull() ? kNullId : 0;
}

// Returns the definition's stored diameter without unit conversion, or 0.0 when the mark has no
// readable definition.
double TZBarInsert::getMarkDiameter(int32_t mark) {
  const std::string digits = std::to_string(mark);
  const std::u16string name(digits.begin(), digits.end());
  if (GetBarDefinitionIdByName(name.c_str(), definitionId) != 0) return 0.0;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != 0) return 0.0;
  return definition.object()->getBarDiameter();
}
