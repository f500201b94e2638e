// The row-from-bars command: two picked bars of one mark give the row line, the selected bars on it join
// them, and after a confirmation the bars become one row of the first bar's mark.
#include "BarCommandState.h"
#include "BarDefinitionQueries.h"
#include "BarGeometry.h"
#include "BarInsertCommon.h"
#include "BarModelSpace.h"
#include "BarSelection.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "DbXline.h"
#include "DbSymbolTable.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarEdit.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarYardDefinition.h"
#include "sds.h"

// RunEditCommand sets this before the command body and puts it back to null afterwards, so it
// points at a live object only while one of these commands runs.
TZBarEdit* g_currentBarEdit = nullptr;

namespace {

// Greatest distance, in drawing units, between the middle of a bar and the row line for the bar to
// join: a middle 0.05 off is taken, one 0.2 off is not.
constexpr double kOnRowTolerance = 0.1;

// The definition of a bar reference or a bar cut; null for anything else.
OdDbObjectId definitionOf(const OdDbEntity* entity) {
  if (const YlRcBarReference* reference = YlRcBarReference::cast(entity).get()) return reference->getBarDefinitionId();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(entity).get()) return cut->getDefId();
  return OdDbObjectId();
}

// isKindOf also matches classes derived from these two. Both pick filters ask this first, so an
// existing row is turned down before its definition is looked at.
bool isRowOrRowCut(const OdDbEntity* entity) {
  return entity->isKindOf(YlRcBarRowReference::desc()) || entity->isKindOf(YlRcBarRowCut::desc());
}

void printText(int id) {
  OdString text;
  GetTextById(text, id);
  ovPrintf(u"\n-> %s", text.c_str());
}

// Read access is enough, as only the display changes. An id that cannot be opened is passed over,
// so callers may hand in ids without checking them.
void setHighlight(OdDbObjectId id, bool on) {
  PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
  if (entity.openStatus() != eOk) return;
  if (on) entity.object()->highlight();
  else entity.object()->unhighlight();
}

}  // namespace

TZBarEdit::TZBarEdit() : units(nullptr) {}

// Everything temporary goes with the command object. A shape with a valid object id is also erased
// from the drawing, and its id must be read before release, which may destroy the shape. The slot
// is then set to null so that no stale pointer stays in the array.
TZBarEdit::~TZBarEdit() {
  EraseObjectById(temporaryLayerId, true);
  for (OdRxObject*& shape : freeBarShapes) {
    if (!shape) continue;
    if (OdDbObject* object = OdDbObject::cast(shape).get()) {
      if (object->objectId().isValid()) {
        EraseObjectById(object->objectId(), true);
      }
    }
    shape->release();
    shape = nullptr;
  }
}

// Pick filter handed to CallSelectByCrossing: true lets the entity be picked. Free-length items
// and spatial shapes are refused with a printed text, other unsuitable entities silently. The
// second argument is not used.
bool TZBarEdit::acceptFirstBar(OdDbEntity* entity, void*) {
  if (!entity || isRowOrRowCut(entity)) return false;
  const OdDbObjectId definitionId = definitionOf(entity);
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  if (definition.object()->isFreeLengthItem()) {
    printText(5375);
    return false;
  }
  if (IsSpatialShapeDefinition(definitionId)) {
    printText(5400);
    return false;
  }
  return true;
}

// Pick filter for the second bar. The context points at the first bar's definition id, a local of
// pickRowBars that lives as long as the pick loop. Two different yard definitions pass when both
// resolve to the same base; otherwise the ids themselves must be equal.
bool TZBarEdit::acceptSecondBar(OdDbEntity* entity, void* context) {
  if (!entity || isRowOrRowCut(entity) || !context) return false;
  const OdDbObjectId firstDefinition = *static_cast<const OdDbObjectId*>(context);
  const OdDbObjectId definitionId = definitionOf(entity);
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(definition.object()).get()) {
    // Yards of one base make one mark; a yard without a base is a mark of its own.
    PvReoDbObjectPointer<YlRcBarYardDefinition> first(firstDefinition, OdDb::kForRead);
    if (first.openStatus() == eOk) {
      const OdDbObjectId base = yard->resolvedBaseId();
      if (!base.isNull() && first.object()->resolvedBaseId() == base) return true;
    }
  }
  return definitionId == firstDefinition;
}

// Both checks come before the first prompt, so a refusal leaves nothing picked or drawn to undo.
void TZBarEdit::runCreateRowFromBars() {
  if (CallGetActualFormwork().isNull()) {
    CallMsgBoxById(5550, 16);
    return;
  }
  int32_t last = 0;
  const Orva::ErrorStatus marks = YlRcBarItems().getLastItem(last);
  // Just these two statuses stop the command; with another one the picking still starts.
  if (marks == 145 || marks == 21) {
    CallMsgBoxById(5551, 16);
    return;
  }
  pickRowBars();
}

// Asks for the two bars that fix the row line, then lets collectRowBars do the rest. True means
// that two suitable bars were found; the outcome of collectRowBars is not passed on.
bool TZBarEdit::pickRowBars() {
  const OdString firstPrompt = barinsert::Prompt(5406);
  const OdString secondPrompt = barinsert::Prompt(5407);
  OdDbObjectIdArray ids;
  OdArray<OdRxClass*> further;
  further.append(YlRcBarCut::desc());
  OdArray<int32_t> integers;
  if (CallSelectByCrossing(firstPrompt.c_str(), &ids, nullptr, &TZBarEdit::acceptFirstBar, nullptr, 1,
                           YlRcBarReference::desc(), 0, 1, &further, nullptr, nullptr, &integers, 0, nullptr,
                           0) != 0 ||
      ids.isEmpty())
    return false;
  OdDbObjectId firstDefinition;
  {
    // The inner block closes the picked entity before the next prompt opens.
    PvReoDbObjectPointer<OdDbEntity> picked(ids[0], OdDb::kForRead);
    if (picked.openStatus() != eOk) return false;
    if (const YlRcBarReference* reference = YlRcBarReference::cast(picked.object()).get()) {
      firstDefinition = reference->getBarDefinitionId();
      firstBarId = ids[0];
      pickedByReference = true;
    } else if (const YlRcBarCut* cut = YlRcBarCut::cast(picked.object()).get()) {
      // A cut is traced to the bar it shows, so firstBarId names a bar reference in either case.
      // firstCutId is set only here, and later steps test it to know whether they work in a cut
      // view.
      firstDefinition = cut->getDefId();
      firstBarId = cut->getRefId();
      firstCutId = ids[0];
      pickedByReference = false;
    } else {
      return false;
    }
  }
  // The second bar is asked for until one passes: picking the first bar again, or a bar that
  // checkSecondBar refuses, repeats the prompt. Cancelling or an empty pick leaves the command.
  for (;;) {
    ids.clear();
    // The second pick is asked for in the same kind as the first, reference with reference or cut
    // with cut, because collectRowBars treats the two picks as one pair.
    if (CallSelectByCrossing(secondPrompt.c_str(), &ids, nullptr, &TZBarEdit::acceptSecondBar, &firstDefinition, 0,
                             pickedByReference ? YlRcBarReference::desc() : YlRcBarCut::desc(), 0, 1, nullptr,
                             nullptr, nullptr, nullptr, 0, nullptr, 0) != 0 ||
        ids.isEmpty())
      return false;
    {
      PvReoDbObjectPointer<OdDbEntity> picked(ids[0], OdDb::kForRead);
      if (picked.openStatus() != eOk) return false;
      if (const YlRcBarCut* cut = YlRcBarCut::cast(picked.object()).get()) {
        secondBarId = cut->getRefId();
        secondCutId = ids[0];
      } else {
        secondBarId = ids[0];
      }
    }
    if (secondBarId != firstBarId && checkSecondBar()) break;
  }
  collectRowBars();
  // The lines may go only now, since collectRowBars reads the row line back from previewLineId.
  EraseObjectById(previewLineId, true);
  EraseObjectById(viewLineId, true);
  return true;
}

// Besides the check, this stores what collectRowBars needs: the first bar's layer and axes, the
// cut matrix and its inverse for a picked cut, and the preview line. It must therefore have
// returned true before the collecting starts.
bool TZBarEdit::checkSecondBar() {
  OdGePoint3d firstInsert, firstMiddle, secondInsert;
  OdGeVector3d secondX, secondY, secondZ;
  {
    PvReoDbObjectPointer<YlRcBarReference> first(firstBarId, OdDb::kForRead);
    if (first.openStatus() != eOk) return false;
    const OdString layer = first.object()->layer();
    size_t n = 0;
    // Copies at most one character less than the buffer holds, which keeps room for the closing
    // zero. The name later serves as the layer filter of the selection.
    for (const OdChar* c = layer.c_str(); *c && n + 1 < sizeof firstBarLayer / sizeof firstBarLayer[0]; ++c)
      firstBarLayer[n++] = *c;
    firstBarLayer[n] = 0;
    first.object()->getCoordSystem(barXAxis, barYAxis, barZAxis, -1);
    firstInsert = first.object()->getInsPoint(-1);
    first.object()->getMidPoint(firstMiddle, -1);
  }
  {
    PvReoDbObjectPointer<YlRcBarReference> second(secondBarId, OdDb::kForRead);
    if (second.openStatus() != eOk) return false;
    second.object()->getCoordSystem(secondX, secondY, secondZ, -1);
    secondInsert = second.object()->getInsPoint(-1);
  }
  // The two bars must not lie in one plane, and must face the same way.
  if (barZAxis.isZeroLength() || OdGePlane(firstInsert, barZAxis).isOn(secondInsert)) return false;
  // For bars picked directly the identity stays and the transforms below change nothing. A picked
  // cut replaces it with the matrix that carries bar points into the cut view.
  cutMatrix.setToIdentity();
  if (!barZAxis.isCodirectionalTo(secondZ)) return false;
  if (firstCutId.isValid()) {
    PvReoDbObjectPointer<YlRcBarCut> cut(firstCutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return false;
    cutMatrix = cut.object()->getCutMatrix();
    SafeInverse(cutMatrixInverse, cutMatrix, OdGeTol(1e-10));
  }
  firstInsert.transformBy(cutMatrix);
  secondInsert.transformBy(cutMatrix);
  firstMiddle.transformBy(cutMatrix);
  // The direction comes from the two insertion points, but the line is laid through the middle of
  // the first bar, because collectRowBars compares bar middles with it.
  const OdGeVector3d direction = (secondInsert - firstInsert).normal();
  const uint16_t colour = 1;
  AppendXline(&previewLineId, firstMiddle, direction, &colour, temporaryLayerId);
  if (firstCutId.isValid()) {
    // In a cut view the user sees a copy of the line flattened to z = 0. The line with its true
    // height is hidden but kept, as it has to be carried back into the bars' space later.
    AppendXline(&viewLineId, OdGePoint3d(firstMiddle.x, firstMiddle.y, 0.0), direction, &colour, temporaryLayerId);
    PvReoDbObjectPointer<OdDbEntity> line(previewLineId, OdDb::kForWrite);
    if (line.openStatus() == eOk) line.object()->setVisibility(OdDb::kInvisible);
  }
  return true;
}

// Selects further bars, keeps those whose middles lie on the row line, highlights them and creates
// the row once the user agrees. False means a cancelled selection, fewer than two bars on the
// line, a refusal or an object that would not open.
bool TZBarEdit::collectRowBars() {
  // Group code 0 filters by entity type, where the comma separates alternatives, and 8 by layer.
  // Only entities of the picked kind on the first bar's layer can be selected.
  sds_resbuf* filter =
      sds_buildlist(0, pickedByReference ? u"YLRCBARREFERENCE" : u"YLRCBARCUT,YLRCBARCUTRING", 8, firstBarLayer, 0);
  OdString text;
  GetTextById(text, 5404);
  ovPrintf(u"%s", (OdString(u"\n") + text).c_str());
  sds_name set{};
  const int selected = sds_ssget(nullptr, nullptr, nullptr, filter, set);
  // The list belongs to the caller of sds_buildlist, so it is freed before the first return.
  sds_relrb(filter);
  if (selected == RTCAN) return false;
  OdDbObjectIdArray bars, cuts;
  if (selected == RTERROR || selected == RTNONE) {  // nothing selected
    bars.append(firstCutId);
    bars.append(secondCutId);
  } else {
    GetPickfirstOrPreviousIds(bars);
  }
  sds_ssfree(set);
  if (firstCutId.isValid() && secondCutId.isValid()) {
    // id refers to the array element itself: after this loop bars holds the bar references, while
    // cuts keeps the cuts they were picked by.
    for (OdDbObjectId& id : bars) {
      PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      cuts.append(id);
      id = cut.object()->getRefId();
    }
  }
  // The picked bars take part, each once.
  bars.remove(firstBarId);
  bars.append(firstBarId);
  bars.remove(secondBarId);
  bars.append(secondBarId);
  // The highlighting below pairs cuts[i] with bars[i], so the picked cuts must be moved to the end
  // in the same order as their bars.
  if (firstCutId.isValid()) {
    cuts.remove(firstCutId);
    cuts.append(firstCutId);
    cuts.remove(secondCutId);
    cuts.append(secondCutId);
  }
  OdGePoint3d linePoint;
  OdGeVector3d lineDirection;
  {
    PvReoDbObjectPointer<OdDbXline> line(previewLineId, OdDb::kForWrite);
    if (line.openStatus() != eOk) return false;
    // The preview line was drawn in the cut view, whereas the bar middles below are read without
    // the cut matrix. The inverse brings the line back to them; transformBy is why it is opened
    // for write.
    line.object()->transformBy(cutMatrixInverse);
    linePoint = line.object()->basePoint();
    lineDirection = line.object()->unitDir();
  }
  const OdGeLine3d rowLine(linePoint, lineDirection);
  rowBarIds.clear();
  rowPoints.clear();
  for (unsigned int i = 0; i < bars.size(); ++i) {
    bool onRow = false;
    {
      PvReoDbObjectPointer<YlRcBarReference> bar(bars[i], OdDb::kForRead);
      if (bar.openStatus() != eOk) continue;
      OdGeVector3d x, y, z;
      bar.object()->getCoordSystem(x, y, z, -1);
      OdGePoint3d middle;
      bar.object()->getMidPoint(middle, -1);
      // Parallel is enough here, so a bar facing the opposite way may join, while the second
      // picked bar had to face the same way as the first.
      if (z.isParallelTo(barZAxis)) {
        // The line has no ends: bars beyond the two picked ones count as well, as long as their
        // middles are within the tolerance.
        onRow = rowLine.closestPointTo(middle).isEqualTo(middle, OdGeTol(kOnRowTolerance));
        // Two cuts of one bar lead to the same reference. The test keeps it in the row once and
        // keeps rowBarIds and rowPoints equal in length, with point i belonging to bar i.
        if (onRow && !rowBarIds.contains(bars[i])) {
          rowBarIds.append(bars[i]);
          rowPoints.append(middle);
        }
      }
    }
    // What the user sees gets the highlight: the cut in a cut view, otherwise the bar. Entities
    // off the line have theirs taken away.
    const bool inView = firstCutId.isValid() && i < cuts.size();
    setHighlight(inView ? cuts[i] : bars[i], onRow);
  }
  OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
  ovedUpdateDisplay();
  if (rowPoints.size() < 2) return false;

  OdDbObjectIdArray markers;
  {
    PvReoDbObjectPointer<YlRcBarReference> first(firstBarId, OdDb::kForRead);
    if (first.openStatus() != eOk) return false;
    OdGePoint3dArray segment;
    OdGeMatrix3d none;
    first.object()->getSegPoints(1, none, segment);
    // Crosses are drawn only when the line from the segment's first to its last point runs along
    // the view direction. Such a bar is seen end on, where a highlight hardly shows.
    if (segment.size() >= 2 &&
        (segment[segment.size() - 1] - segment[0]).isParallelTo(first.object()->viewDirection())) {
      OdGeVector3d normal;
      CurrentUcsNormal(normal);
      for (const OdGePoint3d& point : rowPoints)
        markers.append(AppendCrossMarker(OdGePoint3d(point).transformBy(cutMatrix), normal, 1, false,
                                         temporaryLayerId));
      for (const OdDbObjectId& id : markers) {
        PvReoDbObjectPointer<OdDbEntity> marker(id, OdDb::kForWrite);
        if (marker.openStatus() == eOk) marker.object()->recordGraphicsModified();
      }
      OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
      ovedUpdateDisplay();
    }
  }
  const int answer = CallMsgBoxById(5401, 33);
  // The crosses go before the answer is looked at, so neither way out leaves them behind.
  EraseObjects(markers, true);
  // On this answer no row is made. Both lists are cleared of highlights, since either may hold the
  // highlighted entities.
  if (answer == 2) {
    for (const OdDbObjectId& id : bars) setHighlight(id, false);
    for (const OdDbObjectId& id : cuts) setHighlight(id, false);
    return false;
  }
  OdDbObjectId rowId;
  return createRowFromBars(rowBarIds, rowPoints, rowId, 0.0, false, 0, OdDbObjectId(), false, nullptr);
}

// The frame of the row-editing commands: the object named for the callbacks, a temporary layer, the
// current layer unlocked for the command and locked again after it when it was locked.
static void RunEditCommand(void (TZBarEdit::*body)()) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  g_currentBarEdit = new TZBarEdit;
  if (db) CreateTemporaryLayer(db, g_currentBarEdit->temporaryLayerId);
  int32_t wasLocked = 0;
  const OdDbObjectId layer = db ? db->getCLAYER() : OdDbObjectId();
  // wasLocked takes up the state found here and is handed back to the closing call, which needs it
  // to restore the layer.
  if (db) CallCheckLockLayer(db, layer, 1, wasLocked);
  (g_currentBarEdit->*body)();
  // The destructor erases the temporary layer and shapes, so the object is deleted while the
  // current layer is still unlocked.
  delete g_currentBarEdit;
  g_currentBarEdit = nullptr;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 0, wasLocked);
}

extern "C" {
void CreateRowFromBars_cmd() { RunEditCommand(&TZBarEdit::runCreateRowFromBars); }
void RestoreBind_cmd() { RunEditCommand(&TZBarEdit::restoreBindings); }
void CreateRowFromRows() {}
void CreateVarRow() {}
void CreateCircleRow() {}
}
