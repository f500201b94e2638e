// Grip edits of a mark's vertices: the mark changes in place when every bar of it takes part, otherwise
// the edited bar leaves for a new mark; an in-place change that matches another mark is undone.
#include <cmath>
#include <memory>

#include "DefinitionInternal.h"
#include "DefinitionPieces.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"

using namespace bardef;

namespace {

// The anchor of a straight bar that becomes bent and must turn over: 0 start, 1 end, -1 none.
int anchorToTurn(const YlRcBarDefinition& d, const YlRcBarVertexArray& current, const YlRcBarVertexArray& edited) {
  // Only a change from two points to three or more can turn an anchor, so every other edit answers
  // -1.
  if (edited.length() <= 2 || current.length() != 2) return -1;
  const OdGePoint3d first = current.getAt(0)->point;
  int reference = 2;
  int anchor = 0;
  // A start point left in place selects anchor 0 and vertex 2. A moved one selects anchor 1 and
  // the vertex just before the one that coincides with the old start: a match at index 3 gives
  // reference 2.
  if (!edited.getAt(0)->point.isEqualTo(first)) {
    anchor = 1;
    for (int i = 1; i < edited.length(); ++i)
      if (edited.getAt(i)->point.isEqualTo(first)) {
        reference = i - 1;
        break;
      }
  }
  // With kZAxis as reference the angles cover the full turn, so below and above pi are the two
  // sides of the X axis. A space point (0, 1, 0) gives 270 degrees and a vertex (5, -1, 0) about
  // 11, which lie across. Exactly 0 or pi belongs to neither side and turns nothing.
  const double alpha = d.spacePoint.asVector().angleTo(OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  const double beta = edited.getAt(reference)->point.asVector().angleTo(OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  const bool acrossAxis = (alpha > 0.0 && alpha < OdaPI && beta > OdaPI) || (beta > 0.0 && beta < OdaPI && alpha > OdaPI);
  return acrossAxis && d.anchors[anchor].type > 0 ? anchor : -1;
}

// An index of -1 leaves both anchors alone, so the result of anchorToTurn can be passed on
// unchecked.
void turnAnchor(YlRcBarDefinition& d, int anchor) {
  if (anchor >= 0) d.anchors[anchor].direction.rotateBy(OdaPI, OdGeVector3d::kXAxis);
}

// A closed bar keeps its ends together: a moved first point takes the last along, else a moved last
// point takes the first.
void joinClosedEnds(const YlRcBarDefinition& d, YlRcBarVertexArray& edited) {
  if (d.tempCloseStatus < 0 || edited.length() < 2 || d.vertices->length() < 2) return;
  YlRcBarVertex* first = edited.getAt(0);
  YlRcBarVertex* last = edited.getAt(edited.length() - 1);
  // This test must come first: once the last point has followed a moved first one, the next line
  // only writes the same value back. If only the last point moved, this line does nothing and the
  // next takes the first point along.
  if (!first->point.isEqualTo(d.vertices->getAt(0)->point)) last->point = first->point;
  if (!last->point.isEqualTo(d.vertices->getAt(d.vertices->length() - 1)->point)) first->point = last->point;
}

}  // namespace

// The work shared by both forms; `edited` is owned here, `points` non-null only for the point form.
Orva::ErrorStatus bardef::editVerticesWork(YlRcBarDefinition& d, YlRcBarVertexArray* editedRaw,
                                        const OdGePoint3dArray* points, int turn, OdDbObjectId referenceId,
                                        TZBar::TzMakeTypes makeType, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  std::unique_ptr<YlRcBarVertexArray> edited(editedRaw);
  joinClosedEnds(d, *edited);
  const bool byPoints = points != nullptr;
  Orva::ErrorStatus status = 0;
  // A makeType of -1 forces the change in place and 1 forces a new mark; for other values
  // isAllRefInCurSSet decides.
  if (makeType == -1 || (makeType != 1 && d.isAllRefInCurSSet(referenceId))) {
    YlRcBarDefinitionPtr keptDefinition;
    if (byPoints) keptDefinition = YlRcBarDefinitionPtr(new YlRcBarDefinition(d), kOdRxObjAttach);
    // Vertices and anchors are copied before setBarVertex and turnAnchor overwrite them, because
    // undo restores the bar from these copies.
    std::unique_ptr<YlRcBarVertexArray> kept(new YlRcBarVertexArray(*d.vertices));
    YlRcBarAnchor keptAnchors[2];
    d.getAnchors(keptAnchors);
    d.setBarVertex(*edited);
    edited.reset();
    turnAnchor(d, turn);
    if (!keptDefinition.isNull()) keptDefinition->setAnchorVec(&d);
    // Solving again after the restore brings the derived values back in step with the old vertices
    // and anchors.
    const auto undo = [&]() {
      d.setBarVertex(*kept);
      d.setAnchorsSimple(keptAnchors);
      d.solveBar(true, false);
      if (!keptDefinition.isNull()) keptDefinition->setAnchorVec(&d);
    };
    OdGeVector3d shift;
    const bool resident = !d.objectId().isNull();
    if (resident && makeType != -1) {
      d.normalizeDefinition(&shift);
      status = d.solveBar(true, false);
    } else {
      status = d.solveBar(false, false);
    }
    const Orva::ErrorStatus found = d.searchBarShapeInDb(nullptr, idOut, matrixOut);
    // The search result is handled before the solve status, so nobody is asked about a warning on
    // a change that is being undone anyway.
    if (found == 121 || found == 31) {
      undo();
      return found;
    }
    if (isSolveWarning(status)) {
      // An answer of 1 keeps the change and clears the warning. Any other restores the bar and
      // sets 353, which also holds back the notification below.
      if (YlRcBarDefinition::defPrompt(&d, status, false) == 1) {
        status = 0;
      } else {
        undo();
        status = 353;
      }
    } else if (status == 371) {
      undo();
      status = 353;
    }
    if (resident && status != 353 && makeType != -1) {
      OdArray<void*> data;
      // The address of a local travels in data, so a receiver can use the shift only during the
      // call.
      data.append(&shift);
      d.notifyChange(&d, &data);
    }
    return status == 44 ? 0 : status;
  }

  int32_t last = 0;
  status = YlRcBarItems(d.database() ? d.database() : workingDatabase()).getLastItem(last);
  if (status != 0) return status;
  // The new mark takes the number after the one getLastItem reports: 12 leads to the text for 13.
  const OdString mark = markNumberText(last + 1);
  // Released, the copy is deleted unless the dictionary took it, and closed when it did.
  YlRcBarDefinitionPtr made(copyOfKind(d, mark.c_str(), points, byPoints ? nullptr : edited.get()), kOdRxObjAttach);
  if (byPoints && made->isA() == YlRcBarDefinition::desc()) made->countOverwrite = d.countOverwrite;
  // The copy starts as an open bar; joinClosedEnds takes a negative tempCloseStatus as not closed.
  made->closeStatus = -1;
  made->tempCloseStatus = -1;
  edited.reset();
  turnAnchor(*made, turn);
  OdGeVector3d shift;
  status = made->appendToDatabase(nullptr, idOut, matrixOut, &shift, true);
  if (status != 0 && status != 44 && !isSolveWarning(status)) return status;
  YlRcBarDefinition* stored = made.get();
  if (isSolveWarning(status)) {
    if (YlRcBarDefinition::defPrompt(stored, status, true) == 1) {
      status = 0;
    } else {
      if (idOut) *idOut = OdDbObjectId();
      return status;
    }
  }
  if (status == 0 || status == 44) {
    if (idOut) *idOut = stored->objectId();
    // 118 tells the caller that the edit went to a new mark, where the in-place branch reports 0.
    status = 118;
  }
  if (byPoints) d.setAnchorVec(stored);
  return status;
}

Orva::ErrorStatus YlRcBarDefinition::editVerticesDragg(const OdGePoint3dArray* points, OdDbObjectId referenceId,
                                                       TZBar::TzMakeTypes makeType, OdDbObjectId* idOut,
                                                       OdGeMatrix3d* matrixOut) {
  // Points replace vertices index by index, so the counts must agree.
  if (!points || static_cast<int>(points->size()) != vertices->length()) return 145;
  auto* edited = new YlRcBarVertexArray(*vertices);
  bool moved = false;
  for (int i = 0; i < edited->length(); ++i) {
    // The comparison has to precede the assignment below, which overwrites the old point.
    if (!(*points)[i].isEqualTo(edited->getAt(i)->point)) moved = true;
    edited->getAt(i)->point = (*points)[i];
  }
  if (!moved) {
    delete edited;
    return 30;
  }
  return editVerticesWork(*this, edited, points, -1, referenceId, makeType, idOut, matrixOut);
}

Orva::ErrorStatus YlRcBarDefinition::editVerticesDragg(const YlRcBarVertexArray* given, OdDbObjectId referenceId,
                                                       TZBar::TzMakeTypes makeType, OdDbObjectId* idOut,
                                                       OdGeMatrix3d* matrixOut) {
  if (!given || given->isEqualTo(*vertices)) return 30;
  // The turn is worked out while the bar still holds its old vertices, since it depends on their
  // being just two.
  const int turn = anchorToTurn(*this, *vertices, *given);
  return editVerticesWork(*this, new YlRcBarVertexArray(*given), nullptr, turn, referenceId, makeType, idOut,
                               matrixOut);
}
