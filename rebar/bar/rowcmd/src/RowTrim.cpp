/*
 * Trims a bar row to a path the user picks, and swaps the result in for the old row or puts the
 * old state back. TrimRow_cmd wraps the run in a temporary layer, a layer lock check and an undo
 * group; runTrimRow checks what must exist beforehand; trimRow does the picking, the dialog loop
 * and the ending. The steps share their state through the TZBarRowInsert object, published in
 * currentRowInsert while the command runs. The bar and its planes must be known before the path is
 * picked, and the path before the shape is cut.
 */
#include <vector>

#include "BarCommandState.h"
#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPicks.h"
#include "BarPolylines.h"
#include "CallFunctions.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "EditCommandData.h"
#include "OdString.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcFormwork.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

// Two conventions for success meet in this code: pickTrimPath, makeFreeLengthMark and the trim
// steps answer kDone, while cutBarShape and the database calls answer 0.
constexpr int kDone = 5100;
constexpr int kFailed = -5001;
constexpr int kNoMarks = 145;
constexpr int kNullId = 21;
constexpr int kSkipControl = 353;
constexpr int kNo = 7;
// kApply and kShowAgain keep the dialog loop going, other answers end it; only kApply and kOk
// carry out a trim.
enum DialogAnswer : int32_t { kApply = 1, kEnd = 2, kOk = 13, kShowAgain = 28 };

HWND mainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return static_cast<HWND>(window);
}

}  // namespace

void TrimRow_cmd() {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  TZBarRowInsert* command = new TZBarRowInsert();
  currentRowInsert = command;
  CreateTemporaryLayer(db, command->tempLayerId);
  const OdDbObjectId layer = db->getCLAYER();
  int32_t wasLocked = 0;
  // wasLocked is filled here and handed back in the matching call at the end, so the two calls
  // belong together.
  CallCheckLockLayer(db, layer, 1, wasLocked);
  int undoCtl = 0, cmdEcho = 0;
  const bool grouped = BeginUndoGroup(undoCtl, cmdEcho);
  command->runTrimRow();
  delete command;
  currentRowInsert = nullptr;
  if (grouped) EndUndoGroup(undoCtl, static_cast<int16_t>(cmdEcho));
  CallCheckLockLayer(db, layer, 0, wasLocked);
}

// Also called again from trimRow after an unsuitable pick, so it must stand being entered
// repeatedly in one command. Each entry builds a new record and checks the element afresh.
void TZBarRowInsert::runTrimRow() {
  if (!insertDllHandle) return;
  const OdDbObjectId element = CallGetActualFormwork();
  if (element.isNull()) {
    CallMsgBoxById(5550, 16);
    return;
  }
  int32_t last = 0;
  const int marks = YlRcBarItems().getLastItem(last);
  // Only these two results stop the command; after another one, last keeps its 0 unless the call
  // changed it.
  if (marks == kNoMarks || marks == kNullId) {
    CallMsgBoxById(5551, 16);
    return;
  }
  {
    // The enclosing braces close the element before trimRow starts asking for picks.
    PvReoDbObjectPointer<YlRcFormwork> formwork(element, OdDb::kForRead);
    if (formwork.openStatus() == 0) {
      OdDbViewportTableRecordPtr viewport = OdDbViewportTableRecord::createObject();
      GetActiveViewportRecord(viewport.get());
      OdGeVector3d ucsNormal;
      CurrentUcsNormal(ucsNormal);
      OdArray<OdDbObjectId> views;
      formwork.object()->getCutViews(views);
      // Parallel holds for both directions, so looking straight up along Z counts like looking
      // down.
      const bool offCut = views.isEmpty() || !viewport->viewDirection().isParallelTo(OdGeVector3d::kZAxis) ||
                          !ucsNormal.isParallelTo(OdGeVector3d::kZAxis);
      const OdDbObjectId cut = formwork.object()->getActualCut();
      if (offCut) {
        formwork.object()->upgradeOpen();
        // The cut stays the same; only its kind is set to the view cut. The element was opened for
        // reading, hence the upgrade first.
        formwork.object()->setActualCut(cut, Formwork::kViewCut);
      }
    }
  }
  trimming = 1;
  EditCommandData record;
  record.markNaming = 2;
  // If the last item is 7, the new mark gets 8.
  record.markNumber = last + 1;
  trimRow(&record);
}

void TZBarRowInsert::trimRow(EditCommandData* record) {
  OdString prompt;
  GetTextById(prompt, 6053);
  prompt = OdString(u"\n") + prompt;
  OdDbObjectId picked;
  int32_t marker = 0;
  if (PickEntityWithMarker(prompt.c_str(), picked, marker, OdDbObjectId(), nullptr, nullptr) != 0) return;
  OdDbObjectId cut2d;
  bool askAgain = false;
  {
    PvReoDbObjectPointer<OdDbEntity> entity(picked, OdDb::kForRead);
    if (entity.openStatus() != 0) return;
    // A pick may hit the row itself or its bar cut; both lead to the same definitionId and rowId.
    // Only the cut also yields cut2d, which otherwise stays null.
    if (YlRcBarRowReference* row = YlRcBarRowReference::cast(entity.object()).get()) {
      barPicked = false;
      definitionId = row->getBarDefinitionId();
      rowId = picked;
    } else if (YlRcBarRowCut* cut = YlRcBarRowCut::cast(entity.object()).get()) {
      double angle = 0.0;
      if (!cut->isBarCutPerpendicular(angle)) {
        askAgain = true;
      } else {
        if (!findCutFormwork(cut, cut2d)) return;
        barPicked = true;
        definitionId = cut->getDefId();
        rowId = cut->getRefId();
      }
    } else {
      askAgain = true;
    }
  }
  // The nested run does the whole job with a new pick, so this call must return at once after it.
  if (askAgain || !isBarSeenEdgeOn(picked)) {
    runTrimRow();
    return;
  }
  if (loadReferencePlane(cut2d) != 0 || computeViewMatrices(cut2d, nullptr) != 0) return;

  int32_t segmentCount = 0, shapeType = 0, closeStatus = 0;
  bool wasFreeLength = false;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(definitionId, OdDb::kForRead);
    if (def.openStatus() != 0) return;
    wasFreeLength = def.object()->isFreeLengthItem();
    if (wasFreeLength) def.object()->getNrFreeItems(record->freeItemValue1, record->freeItemValue2);
    segmentCount = def.object()->getSegNr();
    shapeType = def.object()->getTypeShape();
    closeStatus = def.object()->getCloseStatus();
    // A shape of type 0 marked as closed is turned into an open one here, so the loop below sends
    // it through the dialog and trimOpenBars.
    if (closeStatus > 0 && shapeType == 0) {
      def.object()->upgradeOpen();
      def.object()->setCloseStatus(-1, false, nullptr, nullptr, nullptr);
      closeStatus = -1;
    }
  }
  // A shape without segments draws no markers to count bars by: nothing to trim.
  if (segmentCount <= 0) return;
  // Both ways give an index from 0. On a bar cut marker 3 is bar 2; on a row with 4 segments per
  // bar, marker 9 is also bar 2, as 9 / 4 drops the rest.
  barIndex = barPicked ? marker - 1 : marker / segmentCount;

  {
    PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForRead);
    if (row.openStatus() != 0) return;
    variableRow = YlRcBarRowVarReference::cast(row.object()).get() != nullptr;
    formworkCutId = row.object()->getFormworkCutId();
    OdArray<int32_t> arcs;
    row.object()->getArcArray(arcs);
    // A bar that is nothing but one arc is refused.
    if (arcs.size() == 1 && arcs[0] == 1) {
      CallMsgBoxById(6639, 48);
      return;
    }
    OdDbPolylinePtr path = row.object()->getPoly();
    firstBarPoint = row.object()->getInsPoint(0);
    const OdGeVector3d axis = row.object()->getAxis(OdGeVector3d::kZAxis);
    firstBarPlane = OdGePlane(firstBarPoint, axis);
    lastBarPoint = row.object()->getInsPoint(row.object()->getNrBar(false) - 1);
    lastBarPlane = OdGePlane(lastBarPoint, axis);
    OdGePoint3d first, second;
    // Only the status matters here: a bar without limit points in this cut cannot be trimmed, and
    // the two points are not used further.
    if (row.object()->getLimitPoints(layingCutNormal, first, second, barIndex) != 0) {
      CallMsgBoxById(5363, 48);
      return;
    }
    barVertices.clear();
    if (getRowBarVertices(row.object(), definitionId, barVertices, barIndex, false) != 0) {
      DebugTrace(u"-> Failed: the vertices of the picked bar");
      return;
    }
    OdDbPolylinePtr copy;
    if (path.isNull() || CopyPolyline(path.get(), copy) != 0 || copy.isNull()) {
      DebugTrace(u"-> Failed: the row path could not be copied");
      return;
    }
    // The transform works on a copy, so the row's own path stays in place. The slot's former
    // polyline is released before detach hands over the new one, whose reference the command then
    // owns.
    copy->transformBy(pickedViewToCut);
    if (tempPolylines[0]) tempPolylines[0]->release();
    tempPolylines[0] = copy.detach();
  }

  int32_t lengthValue = 1;
  OdGePoint3d cutEnd;
  if (pickTrimPath(cutEnd, lengthValue, false) != kDone) return;
  OdArray<int32_t> cutValues;
  if (cutBarShape(cutEnd, closeStatus, cutValues) != 0) return;
  // Looked up before the loop, so a library without this entry ends the command before a trim step
  // has changed the row.
  changeLengthEntry = reinterpret_cast<ChangeLengthFunction>(GetProcAddress(insertDllHandle, "ChangeLengthDlg"));
  if (!changeLengthEntry) return;

  // Starts out equal to rowId; the undo part at the end compares the two to tell whether there is
  // a separate new row to erase.
  resultRowId = rowId;
  eraseTempEntities(tempSegments);
  tempSegments.resize(segmentCount, nullptr);
  OdArray<int32_t> segmentValues;
  segmentValues.resize(segmentCount, -1);
  // The dialog takes the address of a pointer to plain integers, so the flags travel through this
  // buffer and are copied back afterwards.
  std::vector<int32_t> flagStore(segmentCount, 0);
  OdArray<int32_t> segmentFlags;
  segmentFlags.resize(segmentCount, 0);
  OdGeVector3d lastDirection = OdGeVector3d::kIdentity;
  int32_t lastSide = -1;
  OdDbObjectId newDefinitionId;
  OdDbObjectIdArray changed;
  bool answered = false;
  int stepsDone = 0;
  int stepResult = kDone;
  int32_t dialogResult = kApply;
  while (dialogResult == kApply || dialogResult == kShowAgain) {
    // One segment leaves nothing to choose, so no dialog appears. Counting the step here keeps
    // makeFreeLengthMark from running a second time further down.
    if (segmentCount == 1) {
      if (makeFreeLengthMark(record, newDefinitionId, changed) == kDone) {
        markPerpendicularSegments(resultRowId, layingCutNormal, segmentFlags);
        answered = true;
      }
      dialogResult = kOk;
      ++stepsDone;
    } else if (closeStatus < 0) {
      for (int32_t i = 0; i < segmentCount; ++i) flagStore[i] = i < static_cast<int32_t>(segmentFlags.size()) ? segmentFlags[i] : 0;
      int32_t* flags = flagStore.data();
      // Goes in and comes back through the same byte: the dialog can change barPicked.
      uint8_t keepCut = barPicked ? 1 : 0;
      dialogResult = changeLengthEntry(mainWindow(), &lengthValue, &flags, segmentCount, 2, 0, 1, &keepCut);
      barPicked = keepCut != 0;
      segmentFlags.clear();
      for (int32_t i = 0; i < segmentCount; ++i) segmentFlags.append(flagStore[i]);
    } else {
      // A closed shape takes its flags from the cut itself and passes through the loop once,
      // without a dialog.
      segmentFlags = cutValues;
      dialogResult = kOk;
    }
    // continue goes to the loop test: kShowAgain opens the dialog again, kEnd leaves. stepResult
    // is untouched, so steps already applied are kept.
    if (dialogResult != kApply && dialogResult != kOk) continue;
    EraseCrossMarkers(true);
    // With nothing chosen, a run that has already been answered simply finishes; otherwise the
    // user is asked, and No brings the dialog back.
    if (noSegmentChosen(segmentFlags, segmentCount)) {
      if (answered)
        dialogResult = kOk;
      else
        dialogResult = CallMsgBoxById(5371, 292) == kNo ? kApply : kOk;
      continue;
    }
    // The new mark is made with the first step only; later steps go on with the same definition.
    if (stepsDone == 0 && makeFreeLengthMark(record, newDefinitionId, changed) == kFailed) stepResult = kFailed;
    if (stepResult == kDone)
      stepResult = closeStatus < 0
                       ? trimOpenBars(cutEnd, segmentFlags, cutValues, segmentValues, lastDirection, lastSide)
                       : trimClosedBars(cutValues, shapeType);
    if (stepResult != kDone) {
      dialogResult = kEnd;
    } else {
      PvReoDbObjectPointer<YlRcBarRowReference> row(resultRowId, OdDb::kForRead);
      // The bar cuts and the screen follow after each step, so the user sees the result before
      // answering the dialog again.
      if (row.openStatus() == 0) row.object()->barCutChange(nullptr, false);
      ovRedrawAll();
      ++stepsDone;
    }
    answered = true;
  }

  if (tempPolylines[6]) tempPolylines[6]->release();
  tempPolylines[6] = nullptr;

  if (stepResult == kDone) {
    // Opened for write: putting the bars' definition indices in order and checking the sub-items change it.
    PvReoDbObjectPointer<YlRcBarRowReference> row(resultRowId, OdDb::kForWrite);
    if (row.openStatus() == 0) {
      int status = row.object()->sortIndDefArray();
      // With kSkipControl the sub-items are not checked, and as it is not 0 the row is not
      // replaced either: the shape check decides. Another sorting status is overwritten by the
      // result of controlSubItem.
      if (status != kSkipControl) {
        OdDbObjectId id = resultRowId;
        status = row.object()->controlSubItem(id);
      }
      if (status == 0) {
        OdSmartPtr<YlRcBarRowReference> copy;
        // The variable row must be tested first: it is also a plain row, and the plain constructor
        // would drop what makes it variable.
        if (YlRcBarRowVarReference* varRow = YlRcBarRowVarReference::cast(row.object()).get())
          copy = OdSmartPtr<YlRcBarRowReference>(new YlRcBarRowVarReference(*varRow, false, 1.0), kOdRxObjAttach);
        else
          copy = OdSmartPtr<YlRcBarRowReference>(new YlRcBarRowReference(*row.object(), false, 1.0), kOdRxObjAttach);
        OdDbObjectId fresh;
        if (row.object()->appendBarReference(copy.get(), fresh) == 0 && !fresh.isNull()) {
          // The old row goes only once the copy is in the database. If appending fails,
          // resultRowId still names the trimmed row.
          row.object()->erase(true);
          resultRowId = fresh;
          // The old row went with its bar cuts; outside the laying commands the views catch the new
          // one only by a change after its first close.
          copy.release();
          TellViewsOfNewBar(fresh);
        }
      } else if (!row.object()->checkOrigShape(definitionId)) {
        CallMsgBoxById(6641, 48);
        stepResult = kFailed;
      }
    }
  }
  // A separate test, not an else, because the shape check above can still turn a finished trim
  // into a failed one. By now that block has closed the row, so it can be erased.
  if (stepResult != kDone) {
    // The trimmed row points at the new definition that goes: it goes too.
    if (resultRowId != rowId) EraseObjectById(resultRowId, true);
    // Passed false, the call brings an erased object back; row and definition must both exist
    // before the row is pointed at its old definition again.
    EraseObjectById(rowId, false);
    EraseObjectById(definitionId, false);
    {
      PvReoDbObjectPointer<YlRcBarReference> row(rowId, OdDb::kForWrite);
      if (row.openStatus() == 0) row.object()->setBarDefinitionId(definitionId, false);
    }
    if (newDefinitionId != definitionId) {
      EraseObjectById(newDefinitionId, true);
    } else if (!wasFreeLength) {
      // A yard definition turns free-length itself, the row keeping it: erased, it took every bar naming
      // it along. It only gives the free length back.
      PvReoDbObjectPointer<YlRcBarDefinition> def(definitionId, OdDb::kForWrite);
      if (def.openStatus() == 0) def.object()->cancelFreeLengthItem();
    }
    // The command must not keep the id of the row erased above.
    resultRowId = rowId;
  }
}
