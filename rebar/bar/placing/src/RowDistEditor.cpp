// The row distance editor and the callbacks of its modeless dialog.
#include <algorithm>

#include "BarDialogLibraries.h"
#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPicks.h"
#include "BarPlacingCallbacks.h"
#include "BarInsertCommon.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowDistRecord.h"
#include "TZBarEditDist.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YardDefinitions.h"
#include "sds.h"
#include "win/module.h"

// Lets the user pick two bars of a row, or the whole row, and change the gaps between them in a
// dialog that stays open while picking goes on. ChangeRowDist creates the editor and stays in
// run() until picking ends; meanwhile the dialog's callbacks reach the editor through this
// pointer. prepareRecord turns the picked stretch into lists and record values, and applyDistances
// writes changed ones to the row and prepares the record again. Of the list slots, 0 holds the
// distances as picked, 1 the working ones, 2 those for undo, 3 and 4 the gaps outside the stretch.
TZBarEditDist* g_currentBarEditDist = nullptr;
// Global because the dialog library hands its values to a plain function pointer, which can carry
// no editor with it. ModifyRowDist clears it before each refill.
OdArray<double> g_dialogDistances;

namespace {

// Both signatures must match the functions the dialog library exports: GetProcAddress looks them
// up by name alone, so a mismatch would show neither at compile time nor at load.
typedef int32_t (*ChangeDistanceFunction)(RowDistRecord* record);
typedef uint32_t (*SetDistArrayFunction)(void (*sink)(double*));

// ChangeDistance called with a null record returns this once the dialog is closed; pickLoop then
// reports 1.
constexpr int32_t kDialogClosed = 5100;
constexpr int kLockedLayer = 95;
// The pick result that stands for the whole row instead of a picked bar.
constexpr int kEmptyInput = 20;

// A bar number as a position of the row: every skipped position before it moves it one further.
int32_t positionOf(int32_t bar, const OdArray<int>& skipFlags) {
  // The bound grows with the position, so skipped places reached by the shift count too. Bar 3
  // with flags 0, 1, 0, 0 moves to 4 at the second flag and ends as position 4.
  int32_t position = bar;
  for (int32_t i = 1; i <= position && i <= static_cast<int32_t>(skipFlags.size()); ++i)
    if (skipFlags[i - 1] == 1) ++position;
  return position;
}

double sum(const OdArray<double>& values) {
  double total = 0.0;
  for (double v : values) total += v;
  return total;
}

void reverse(OdArray<double>& values) { std::reverse(values.begin(), values.end()); }

void collectDistance(double* value) {
  if (value) g_dialogDistances.append(*value);
}

}  // namespace

// The handle may be null; pickLoop then returns 0 before it asks for a pick.
TZBarEditDist::TZBarEditDist() { editDllHandle = LoadDialogLibrary(u"PvReoBarEdit.dll"); }

// The editor owns both records and its load of the library. The records are still null when run()
// returned early, which delete accepts.
TZBarEditDist::~TZBarEditDist() {
  if (editDllHandle) FreeLibrary(editDllHandle);
  delete dialogRecord;
  delete savedRecord;
  EraseObjectById(temporaryLayerId, true);
}

// Checks the picked entity, saves what a restore needs, then runs the picking with document
// activation switched off. Returns 0 when the entity is neither a row nor a cut of one, or when it
// or its definition can't be opened.
uint8_t TZBarEditDist::run() {
  double diameter = 0.0;
  {
    OdDbEntityPtr entity;
    try {
      // Opened for write although nothing is written here, so that a locked layer is reported
      // before any dialog appears.
      entity = OdDbEntity::cast(editedId.safeOpenObject(OdDb::kForWrite));
    } catch (const OdError& e) {
      if (e.code() == kLockedLayer) CallMsgBoxById(6052, 48);
      return 0;
    }
    if (entity.isNull()) return 0;
    OdSmartPtr<YlRcBarRowReference> row;
    if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(entity).get()) {
      // A cut only refers to its row. Offsets, skip setting and definition are read from the row
      // itself, while the cut stays the entity that is highlighted and picked on.
      row = YlRcBarRowReference::cast(rowCut->getRefId().openObject(OdDb::kForWrite));
      if (row.isNull()) return 0;
      OdArray<OdDbObjectId> views;
      rowCut->getCutViewId(views);
      if (!views.isEmpty()) cutViewId = views[0];
      viaCutView = true;
    } else {
      row = YlRcBarRowReference::cast(entity);
      if (row.isNull()) return 0;
    }
    // Taken once, before any change; applyDistances puts these back when asked to restore.
    savedFirstOffset = row->getPrvOds(false);
    savedLastOffset = row->getPosOds(false);
    savedSkipFlag = row->getSkipBars(savedSkipValue);
    PvReoDbObjectPointer<YlRcBarDefinition> definition(row->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() != eOk) return 0;
    diameter = definition.object()->getBarDiameter();
    // In a cut view the row is a second object open for write; it is let go here because markBar
    // and applyDistances open it again by id.
    if (row.get() != entity.get()) row.release();
    entity->downgradeOpen();
    entity->highlight();
  }
  dialogRecord = new RowDistRecord;
  savedRecord = new RowDistRecord;
  sds_getmainhwnd(&dialogRecord->mainWindow);
  dialogRecord->viewWindow = sds_getviewhwnd();
  // The smallest gap allowed between two bars is one bar diameter in drawing units: a diameter of
  // 12 with a factor of 1 gives 12.
  dialogRecord->minDistance = diameter * UnitsAndInputs(nullptr).getUnitFactor();
  OvApDocManager* documents = ovDocManagerPtr();
  // Remembered so that activation is switched on again only if it was on before.
  const bool activation = documents->isDocumentActivationEnabled();
  if (activation) documents->disableDocumentActivation();
  const uint8_t result = pickLoop(dialogRecord);
  EraseObjectById(arrowMarkerId, true);
  EraseObjectById(crossMarkerId, true);
  {
    PvReoDbObjectPointer<OdDbEntity> entity(editedId, OdDb::kForRead);
    if (entity.openStatus() == eOk) entity.object()->unhighlight();
  }
  if (activation) documents->enableDocumentActivation();
  return result;
}

// Turns the marker of a picked piece of graphics into a bar number and sets rowId to the row
// behind the entity, so it must run before markBar and before the row is opened by rowId.
bool TZBarEditDist::barOfMarker(int32_t marker, int32_t& bar, OdGeMatrix3d& toDrawing) {
  PvReoDbObjectPointer<OdDbEntity> entity(editedId, OdDb::kForRead);
  if (entity.openStatus() != eOk) return false;
  toDrawing.setToIdentity();
  if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(entity.object()).get()) {
    rowId = rowCut->getRefId();
    toDrawing = rowCut->getCutMatrix();
    // In a cut the marker is the bar number itself.
    bar = marker;
    return true;
  }
  const YlRcBarRowReference* row = YlRcBarRowReference::cast(entity.object()).get();
  if (!row) return false;
  rowId = editedId;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(row->getBarDefinitionId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  const int32_t segments = std::max<int32_t>(1, definition.object()->getSegNr());
  // In a row each bar has one marker per segment, counted from 1. With 3 segments, markers 1 to 3
  // give bar 1 and marker 7 gives (7 - 1) / 3 + 1 = 3.
  bar = (marker - 1) / segments + 1;
  return true;
}

// Draws an arrow or a cross at the middle of a bar on the temporary layer and returns its id, or a
// null id when the row can't be opened.
OdDbObjectId TZBarEditDist::markBar(int32_t bar, const OdArray<int>& skipFlags, const OdGeMatrix3d& toDrawing,
                                    bool arrow) {
  PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForRead);
  if (row.openStatus() != eOk) return OdDbObjectId();
  // The row is indexed by position from 0, skipped positions included, while bar counts only the
  // drawn ones from 1.
  const int32_t index = positionOf(bar, skipFlags) - 1;
  OdGeVector3d x, y, z;
  row.object()->getCoordSystem(x, y, z, index);
  OdGePoint3d middle;
  row.object()->getMidPoint(middle, index);
  // The row gives its points in its own place; for a cut view they are carried over by the cut's
  // matrix, for a row the matrix is the identity.
  middle.transformBy(toDrawing);
  z.transformBy(toDrawing);
  OdGeVector3d normal;
  CurrentUcsNormal(normal);
  if (arrow) return AppendArrowMarkerAlong(middle, normal, z, 1, 0, temporaryLayerId);
  return AppendCrossMarker(middle, normal, 1, false, temporaryLayerId);
}

// Asks for pairs of bars until a pick is cancelled or fails, and hands each pair to the dialog.
// The dialog stays open between rounds, so a new pair refills the same record.
uint8_t TZBarEditDist::pickLoop(RowDistRecord* record) {
  ChangeDistanceFunction changeDistance =
      editDllHandle ? reinterpret_cast<ChangeDistanceFunction>(GetProcAddress(editDllHandle, "ChangeDistance"))
                    : nullptr;
  if (!changeDistance) return 0;
  OdString firstText, wholeText;
  GetTextById(firstText, 5297);
  GetTextById(wholeText, 5321);
  OdString firstPrompt;
  firstPrompt.format(u"\n%s [%s]: ", firstText.c_str(), wholeText.c_str());
  const OdString secondPrompt = barinsert::Prompt(5419);
  bool dialogOpen = false;
  // Every way out but the dialog's own refusal closes the dialog first.
  auto finish = [&]() -> uint8_t {
    // With no dialog open there is nothing to close and the result is 0; otherwise the null record
    // tells the library to close it.
    if (!dialogOpen) return 0;
    return changeDistance(nullptr) == kDialogClosed ? 1 : 0;
  };
  for (;;) {
    OdDbObjectId picked;
    int32_t firstMarker = 0, secondMarker = 0;
    const int first = PickEntityWithMarker(firstPrompt.c_str(), picked, firstMarker, editedId, nullptr, nullptr);
    bool wholeRow = false;
    if (first == kEmptyInput) {
      {
        PvReoDbObjectPointer<OdDbEntity> entity(editedId, OdDb::kForRead);
        if (entity.openStatus() != eOk) continue;
        // The whole row is edited on the row itself, so from here on a cut gives way to its row as
        // the edited entity.
        if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(entity.object()).get()) editedId = rowCut->getRefId();
      }
      PvReoDbObjectPointer<YlRcBarRowReference> row(editedId, OdDb::kForRead);
      if (row.openStatus() != eOk) return finish();
      PvReoDbObjectPointer<YlRcBarDefinition> definition(row.object()->getBarDefinitionId(), OdDb::kForRead);
      if (definition.openStatus() != eOk) return finish();
      firstMarker = 1;
      // The first marker of the last bar, the reverse of barOfMarker: 5 bars of 3 segments give 4
      // * 3 + 1 = 13, which leads back to bar 5.
      secondMarker = (row.object()->getNrBar(false) - 1) * definition.object()->getSegNr() + 1;
      picked = editedId;
      wholeRow = true;
    } else if (first != 0) {
      return finish();
    }
    if (picked != editedId) {
      CallMsgBoxById(5237, 48);
      continue;
    }
    EraseObjectById(arrowMarkerId, true);
    EraseObjectById(crossMarkerId, true);
    // The ids are reset so that a way out before new markers are drawn does not leave run() with
    // ids of erased ones.
    arrowMarkerId = crossMarkerId = OdDbObjectId();
    OdGeMatrix3d toDrawing;
    if (!barOfMarker(firstMarker, firstBar, toDrawing)) continue;
    OdArray<int> skipFlags;
    {
      PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForRead);
      if (row.openStatus() != eOk) return finish();
      // Zero only for a row of parallel bars that do not lie in the row's plane; other rows get 1.
      record->pathOnly = row.object()->getRowType(TZBarRow::eRowParallel) != TZBarRow::eRowBarsParallel ||
                                 row.object()->barsLieInRowPlane()
                             ? 1
                             : 0;
      row.object()->getSkipBars(skipFlags, nullptr);
    }
    arrowMarkerId = markBar(firstBar, skipFlags, toDrawing, true);
    for (;;) {
      if (!wholeRow) {
        const int second =
            PickEntityWithMarker(secondPrompt.c_str(), picked, secondMarker, editedId, nullptr, nullptr);
        if (second != 0) return finish();
      }
      if (firstMarker < 0 || secondMarker < 0) return finish();
      OdGeMatrix3d ignored;
      if (!barOfMarker(secondMarker, secondBar, ignored)) return finish();
      if (picked != editedId) {
        CallMsgBoxById(5237, 48);
        continue;
      }
      // Two picks on one bar enclose no gap, so the second is asked for again. A whole row of a
      // single bar must pass, since its two markers are set in code and would repeat forever.
      if (secondBar == firstBar && !wholeRow) continue;
      break;
    }
    {
      PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForRead);
      if (row.openStatus() != eOk) return finish();
      YlRcBarRowReference* r = row.object();
      reversed = secondBar < firstBar;
      barCount = r->getNrBar(false);
      firstPathOffset = r->getPrvOds(false);
      firstPerpOffset = r->getPrvOds(true);
      lastPathOffset = r->getPosOds(false);
      lastPerpOffset = r->getPosOds(true);
      pathDistances[1].clear();
      perpDistances[1].clear();
      r->fillDistArray(pathDistances[1], perpDistances[1]);
      // prepareRecord cuts slot 1 down to the picked stretch; slot 0 keeps the full list for a
      // restore.
      pathDistances[0] = pathDistances[1];
      perpDistances[0] = perpDistances[1];
      double skipValue = 0.0;
      record->skipFlag = r->getSkipBars(skipValue) ? 1 : 0;
      record->skipValue = skipValue;
    }
    crossMarkerId = markBar(secondBar, skipFlags, toDrawing, false);
    prepareRecord(record, skipFlags);
    if (changeDistance(record) == -1) return 0;
    dialogOpen = true;
  }
}

// Cuts the row's full distances down to the picked stretch. Expects slot 1 freshly filled from the
// row, with offsets, bar numbers, barCount and reversed already set, and leaves in slot 1 just the
// gaps between the picked bars.
void TZBarEditDist::prepareRecord(RowDistRecord* record, const OdArray<int>& skipFlags) {
  const int32_t lo = std::min(firstBar, secondBar), hi = std::max(firstBar, secondBar);
  OdArray<double>* sides[2] = {pathDistances, perpDistances};
  // A skipped position's distances go into the gap that is drawn.
  OdArray<double> merged[2];
  const int32_t n = static_cast<int32_t>(std::min(pathDistances[1].size(), perpDistances[1].size()));
  for (int32_t i = 0; i < n;) {
    double path = pathDistances[1][i], perp = perpDistances[1][i];
    int32_t j = i;
    // Flag j + 1 belongs to the position at the far end of distance j. Distances 100, 100, 100
    // with flags 0, 1, 0, 0 become 200, 100.
    while (j + 1 < n && j + 1 < static_cast<int32_t>(skipFlags.size()) && skipFlags[j + 1] == 1) {
      ++j;
      path += pathDistances[1][j];
      perp += perpDistances[1][j];
    }
    merged[0].append(path);
    merged[1].append(perp);
    i = j + 1;
  }
  pathDistances[1] = merged[0];
  perpDistances[1] = merged[1];
  const double firstOffsets[2] = {firstPathOffset, firstPerpOffset};
  const double lastOffsets[2] = {lastPathOffset, lastPerpOffset};
  for (int s = 0; s < 2; ++s) {
    OdArray<double>* lists = sides[s];
    lists[3].clear();
    lists[4].clear();
    if (lo == 1) {
      lists[1].insertAt(0, firstOffsets[s]);
    } else {
      // One gap before the stretch stays in the list. For bars 3 to 5 of 6 with gaps d1 to d5, d1
      // goes to slot 3 and d2 to d5 remain, d2 and d5 being the gaps on either side.
      for (int32_t k = 0; k < lo - 2 && !lists[1].isEmpty(); ++k) {
        lists[3].append(lists[1][0]);
        lists[1].removeAt(0);
      }
    }
    if (hi == barCount) {
      lists[1].append(lastOffsets[s]);
    } else {
      for (int32_t k = 0; k < barCount - hi - 1 && !lists[1].isEmpty(); ++k) {
        lists[4].append(lists[1][lists[1].size() - 1]);
        lists[1].removeLast();
      }
      // Collected from the row's end inwards, so turned back into row order for applyDistances to
      // append.
      reverse(lists[4]);
    }
    // The dialog sees the gaps in the order of picking; slots 3 and 4 stay in row order.
    if (reversed) reverse(lists[1]);
  }
  // The totals include the gap or offset at both ends, so they are summed before those are taken
  // off below.
  record->pathTotal = sum(pathDistances[1]);
  record->perpTotal = sum(perpDistances[1]);
  // The list has one value more than the stretch has bars: d2 to d5 around bars 3, 4 and 5 are
  // four values for three bars.
  record->barCount = static_cast<int32_t>(pathDistances[1].size()) - 1;
  if (!pathDistances[1].isEmpty()) {
    pathBefore = record->pathBefore = pathDistances[1][0];
    pathAfter = record->pathAfter = pathDistances[1][pathDistances[1].size() - 1];
  }
  if (!perpDistances[1].isEmpty()) {
    perpBefore = record->perpBefore = perpDistances[1][0];
    perpAfter = record->perpAfter = perpDistances[1][perpDistances[1].size() - 1];
  }
  for (int s = 0; s < 2; ++s) {
    OdArray<double>& list = sides[s][1];
    if (!list.isEmpty()) list.removeAt(0);
    if (!list.isEmpty()) list.removeLast();
  }
}

// Returns 0 to go on and another value to stop. An accepted question sets its bit in the record,
// so a list with many narrow gaps asks it once.
int32_t TZBarEditDist::askSpacing(double distance, RowDistRecord* record) {
  const int check = CheckBarSpacing(distance, record->minDistance);
  if (check == 1 && !(record->questions & 1)) {
    if (CallMsgBoxById(5174, 36) != 6) return 367;
    record->questions |= 1;
  } else if (check == 2 && !(record->questions & 2)) {
    if (CallMsgBoxById(5175, 36) != 6) return 368;
    record->questions |= 2;
  }
  return 0;
}

// Rebuilds the whole row from the changed stretch and the gaps kept outside it, then refreshes
// cuts, record and display. A nonzero side means distances along the path, 0 perpendicular ones;
// restore 1 puts the saved state back. The list comes by value because it is extended and reversed
// here.
uint8_t TZBarEditDist::applyDistances(RowDistRecord* record, OdArray<double> distances, double& before,
                                      double& after, int32_t restore, int32_t side) {
  // Counted before the end gaps are added, so that it is the number of gaps between the two picked
  // bars.
  const int32_t n = static_cast<int32_t>(distances.size());
  const bool path = side != 0;
  OdArray<double>* lists = path ? pathDistances : perpDistances;
  double newFirst = path ? firstPathOffset : firstPerpOffset;
  double newLast = path ? lastPathOffset : lastPerpOffset;
  OdArray<double> row;
  if (restore == 0) {
    if (!reversed) {
      // At the row's first bar the value is the row's offset; elsewhere it is a gap to a
      // neighbouring bar and belongs in the list. The other end works the same way.
      if (firstBar == 1) newFirst = before;
      else distances.insertAt(0, before);
      if (secondBar == barCount) newLast = after;
      else distances.append(after);
    } else {
      // Picked backwards, the first bar is the higher one: before lies on the side of the row's
      // end and after on that of its start. The list is completed in picking order, then reversed
      // into row order.
      if (secondBar == 1) newFirst = after;
      else distances.append(after);
      if (firstBar == barCount) newLast = before;
      else distances.insertAt(0, before);
      reverse(distances);
    }
    row = lists[3];
    row.append(distances);
    row.append(lists[4]);
  }
  PvReoDbObjectPointer<YlRcBarRowReference> open(rowId, OdDb::kForWrite);
  if (open.openStatus() != eOk) return 0;
  YlRcBarRowReference* r = open.object();
  if (restore == 0 && !path) {
    OdArray<double> perpendicular;
    // The row stores path distances, so perpendicular ones are converted first. The first offset
    // leads the list on the way in and is taken off its head again afterwards.
    perpendicular.append(newFirst);
    perpendicular.append(row);
    OdArray<double> along;
    if (r->perpDistArray(perpendicular, along, newLast) == 0 && !along.isEmpty()) {
      newFirst = along[0];
      along.removeAt(0);
      row = along;
    }
  }
  // Gathered now, while the bars still have their old places; remakeFreeBar needs them after the
  // spacings have changed.
  OdArray<OdGePoint3d> freePoints;
  YlRcBarDefinitionPtr yardSource;
  int32_t yardMark = 0;
  OdDbObjectId oldYardId;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(r->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() != eOk) return 0;
    const YlRcBarVertexArray* vertices = nullptr;
    definition.object()->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (vertices && vertices->size() == 3 && (*vertices)[0] && (*vertices)[0]->arcStart) {
      const double factor = UnitsAndInputs(nullptr).getUnitFactor();
      // Counted once: open for write, the row lays all its bars out again for each count.
      const int32_t bars = r->getNrBar(false);
      for (int32_t i = 0; i < bars; ++i) {
        OdGePoint3dArray points;
        if (!definition.object()->getVertexArray(points, r->getIndexSubDef(i), true) || points.size() < 2) continue;
        OdGeMatrix3d matrix;
        r->getMatrix(i, matrix);
        freePoints.append((OdGePoint3d::kOrigin + points[1].asVector() * factor).transformBy(matrix));
      }
    }
    OdArray<OdDbObjectId> cuts, placed;
    definition.object()->getFormworkCut(&cuts);
    GetReferencesInCuts(r->getBarDefinitionId(), cuts, placed);
    if (!placed.isEmpty() && definition.object()->isKindOf(YlRcBarYardDefinition::desc())) {
      // A separate copy, so that it outlives the definition's read open, which ends with this
      // block.
      yardSource = YlRcBarDefinitionPtr(new YlRcBarDefinition(*definition.object(), u"0"), kOdRxObjAttach);
      yardMark = definition.object()->getNrItemInt();
      oldYardId = r->getBarDefinitionId();
    }
  }
  // A row of a running-metre mark takes a yard definition of its own under the mark's base; when none can
  // be filed the row stays as it is.
  if (!yardSource.isNull()) {
    OdDbObjectId yardId, baseId;
    if (AppendYardDefinition(yardSource, &yardMark, &yardId, &baseId, true, 1.0, 1) != YardRequest::kFiled)
      return 0;
    // The yard definition the row leaves counts it no more, and goes when no other bar places it.
    PointBarAtYard(r, yardId, oldYardId);
  }
  r->releaseDist();
  if (restore == 1) {
    // A restore writes path distances whichever side was asked for, and ignores before and after.
    row = pathDistances[0];
    r->setLength(savedFirstOffset, savedLastOffset);
    r->setSkipBars(savedSkipFlag, savedSkipValue);
  } else {
    r->setLength(newFirst, newLast);
    // The merged gaps already span the skipped positions; with skipping left on, those positions
    // would be left out a second time.
    r->setSkipBars(false, 0.0);
  }
  for (double value : row) r->appendDist(1.0, value);
  r->setLength();
  pathDistances[1].clear();
  perpDistances[1].clear();
  // Read back from the row so that prepareRecord works on what it now holds, perpendicular
  // distances included.
  r->fillDistArray(pathDistances[1], perpDistances[1]);
  firstPathOffset = r->getPrvOds(false);
  firstPerpOffset = r->getPrvOds(true);
  lastPathOffset = r->getPosOds(false);
  lastPerpOffset = r->getPosOds(true);
  OdArray<int> skipFlags;
  r->getSkipBars(skipFlags, nullptr);
  // The dialog may have added or removed bars, so the far bar is found anew from the lower one:
  // bar 3 with 4 gaps ends at bar 7.
  if (!reversed) secondBar = firstBar + n;
  else firstBar = secondBar + n;
  for (int32_t i = 0; i < static_cast<int32_t>(skipFlags.size()); ++i) {
    if (skipFlags[i] != 1) continue;
    if (i + 1 < firstBar) ++firstBar;
    if (i + 1 < secondBar) ++secondBar;
  }
  barCount = r->getNrBar(false);
  if (YlRcBarRowVarReference* variable = YlRcBarRowVarReference::cast(r).get()) variable->remakeFreeBar(&freePoints);
  if (viaCutView) {
    r->downgradeOpen();
    r->recordGraphicsModified();
    // The view the row was picked in is the one its cuts are adapted from.
    r->setRowRefId(cutViewId);
    r->barCutChange(nullptr, false);
  }
  r->adaptBarCutFromRef(OdDbObjectId());
  // Brings the open dialog's record and the working lists up to date, ready for the next change.
  prepareRecord(record, skipFlags);
  OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
  ovedUpdateDisplay();
  return 1;
}

extern "C" {

int32_t ChangeRowDist(OdDbObjectId rowId) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  g_currentBarEditDist = new TZBarEditDist;
  // Made before run(), because the markers are drawn on this layer; the editor's destructor erases
  // it.
  if (db) CreateTemporaryLayer(db, g_currentBarEditDist->temporaryLayerId);
  g_currentBarEditDist->editedId = rowId;
  const uint8_t result = g_currentBarEditDist->run();
  delete g_currentBarEditDist;
  // Cleared so that a callback arriving later finds no editor and returns 0.
  g_currentBarEditDist = nullptr;
  return result;
}

// Passes on the gaps between the picked bars, without those at the ends, which travel in the
// record. Returns their number.
int32_t GetDistArray(void (*callback)(double), int32_t side) {
  TZBarEditDist* editor = g_currentBarEditDist;
  if (!editor || !callback) return 0;
  const OdArray<double>& list = side != 0 ? editor->pathDistances[1] : editor->perpDistances[1];
  for (double value : list) callback(value);
  return static_cast<int32_t>(list.size());
}

// Takes the dialog's values, tests them and applies them to the row. Returns 0 with the row
// unchanged when the values can't be fetched, are too small or are declined.
uint8_t ModifyRowDist(RowDistRecord* record, int32_t restore, int32_t side) {
  TZBarEditDist* editor = g_currentBarEditDist;
  if (!editor || !record) return 0;
  double before = side != 0 ? record->pathBefore : record->perpBefore;
  double after = side != 0 ? record->pathAfter : record->perpAfter;
  if (restore == 0) {
    HMODULE library = LoadLibraryW(u"PvReoBarEdit.dll");
    SetDistArrayFunction setDistArray =
        library ? reinterpret_cast<SetDistArrayFunction>(GetProcAddress(library, "SetDistArray")) : nullptr;
    // The editor keeps the library loaded: this reference goes at once.
    if (library) FreeLibrary(library);
    if (!setDistArray) return 0;
    g_dialogDistances.clear();
    setDistArray(&collectDistance);
    // The state before this change, kept for UndoRowDist; it goes back one step, as the next
    // change overwrites it.
    editor->pathDistances[2] = editor->pathDistances[1];
    editor->perpDistances[2] = editor->perpDistances[1];
    editor->savedRecord->pathBefore = editor->pathBefore;
    editor->savedRecord->pathAfter = editor->pathAfter;
    editor->savedRecord->perpBefore = editor->perpBefore;
    editor->savedRecord->perpAfter = editor->perpAfter;
  }
  // An end value must keep the minimum only where another bar follows. With bar 1 picked first,
  // before is the row's offset and may be 0; with bar 3 it is the gap to bar 2 and is tested.
  const bool beyondFirst = editor->reversed ? editor->firstBar < editor->barCount : editor->firstBar > 1;
  const bool beyondSecond = editor->reversed ? editor->secondBar > 1 : editor->secondBar < editor->barCount;
  bool small = (beyondFirst && before < record->minDistance) || (beyondSecond && after < record->minDistance);
  for (double value : g_dialogDistances) small = small || value < record->minDistance;
  if (small) {
    CallMsgBoxById(5203, 48);
    return 0;
  }
  // Asked after the hard limit, so no question appears for values that are refused anyway.
  for (double value : g_dialogDistances)
    if (editor->askSpacing(value, record) != 0) return 0;
  return editor->applyDistances(record, g_dialogDistances, before, after, restore, side);
}

// Applies the saved gaps as an ordinary change, with restore 0. The two unnamed parameters are not
// used.
uint8_t UndoRowDist(RowDistRecord* record, int32_t*, double*, int32_t side) {
  TZBarEditDist* editor = g_currentBarEditDist;
  if (!editor || !record) return 0;
  const bool path = side != 0;
  double before = path ? editor->savedRecord->pathBefore : editor->savedRecord->perpBefore;
  double after = path ? editor->savedRecord->pathAfter : editor->savedRecord->perpAfter;
  const uint8_t done =
      editor->applyDistances(record, path ? editor->pathDistances[2] : editor->perpDistances[2], before, after, 0, side);
  if (done == 1) {
    // Written after applyDistances, whose call of prepareRecord has just filled these fields from
    // the row.
    record->pathBefore = editor->savedRecord->pathBefore;
    record->pathAfter = editor->savedRecord->pathAfter;
    record->perpBefore = editor->savedRecord->perpBefore;
    record->perpAfter = editor->savedRecord->perpAfter;
  }
  return done;
}

void RowDistPart() {}

}  // extern "C"
