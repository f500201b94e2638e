/*
 * Gives a placed row a free-length mark, and settles where its bars stop at a picked cut path. For
 * the cut, the segments of the row's bar are walked from last to first until one gets a side: 1
 * for its end vertex, 0 for its start. The side comes from the cut direction or from the value
 * held in states, and goes on to replaceByVariableRow. Both jobs work on resultRowId, and inner
 * blocks end one open of an object before it is opened again in another mode.
 */
#include <string>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "EditCommandData.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcFormworkCut.h"

namespace {

constexpr int kDone = 5100;
constexpr int kFailed = -5001;
constexpr int kOnLockedLayer = 95;
constexpr int kNewDefinition = 118;
constexpr int kAlreadyFree = 365;

// The row registered with the formwork cut; a cut on a locked layer is unlocked for the append.
void registerWithCut(OdDbObjectId cutId, OdDbObjectId rowId) {
  {
    // This block ends the refused write open before the same cut is opened for reading below.
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() == 0) {
      cut.object()->appendBarReference(rowId);
      return;
    }
    if (cut.openStatus() != kOnLockedLayer) return;
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != 0) return;
  OdDbDatabase* db = cut.object()->database();
  const OdDbObjectId layer = cut.object()->layerId();
  int32_t state = 0;
  // The state filled here goes back in with 0 after the append, so the two calls must stay around
  // the upgradeOpen and downgradeOpen pair.
  CallCheckLockLayer(db, layer, 1, state);
  cut.object()->upgradeOpen();
  cut.object()->appendBarReference(rowId);
  cut.object()->downgradeOpen();
  CallCheckLockLayer(db, layer, 0, state);
}

}  // namespace

int TZBarRowInsert::makeFreeLengthMark(const EditCommandData* record, OdDbObjectId& newDefinition,
                                       OdDbObjectIdArray&) {
  if (!record) return kFailed;
  int st = 0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(definitionId, OdDb::kForWrite);
    if (def.openStatus() != 0) return kFailed;
    const std::u16string name = [&] {
      std::string digits = std::to_string(record->markNumber);
      return std::u16string(digits.begin(), digits.end());
    }();
    // Cleared first, so that a non-null id afterwards means a new definition was delivered; with a
    // null id the row keeps the mark it has.
    newDefinition = OdDbObjectId();
    st = def.object()->makeFreeLengthItem(record->freeItemValue1, record->freeItemValue2, name.c_str(),
                                          &newDefinition, true);
    registerWithCut(formworkCutId, resultRowId);
  }
  // A new definition and an already free mark come back as non-zero codes but count as success.
  if (st != 0 && st != kNewDefinition && st != kAlreadyFree) return kFailed;
  if (!newDefinition.isNull()) {
    PvReoDbObjectPointer<YlRcBarReference> row(resultRowId, OdDb::kForWrite);
    if (row.openStatus() == 0) row.object()->setBarDefinitionId(newDefinition, false);
  }
  return kDone;
}

int TZBarRowInsert::trimOpenBars(const OdGePoint3d&, const OdArray<int32_t>& choices, const OdArray<int32_t>& codes,
                                 OdArray<int32_t>& states, OdGeVector3d& lastDirection, int32_t& lastSide) {
  OdArray<int32_t> decisions;
  {
    PvReoDbObjectPointer<YlRcBarRowReference> row(resultRowId, OdDb::kForRead);
    if (row.openStatus() != 0) return kFailed;
    OdArray<OdDbEntity*> groupA, groupB;
    // A row that is not a varying one leaves both groups empty, and its preview then falls back to
    // the row's path.
    if (YlRcBarRowVarReference* varRow = YlRcBarRowVarReference::cast(row.object()).get()) {
      OdArray<int32_t> kinds;
      groupA = varRow->getPolyArray(kinds, true);
      groupB = varRow->getPolyArray(kinds, false);
    }
    // The row's path is turned on a copy: the row read here is the one the new row is copied from.
    OdDbPolylinePtr rowPath;
    {
      OdDbPolylinePtr own = row.object()->getPoly();
      if (!own.isNull()) CopyPolyline(own.get(), rowPath);
    }
    barVertices.clear();
    if (getRowBarVertices(row.object(), row.object()->getBarDefinitionId(), barVertices, barIndex, false) != 0)
      return kFailed;
    OdGeVector3d x, y, z;
    row.object()->getCoordSystem(x, y, z, barIndex);
    const OdGePlane planeC(cutLineEnd, z);
    const OdDbPolyline* picked = tempPolylines[6];
    // Five vertices make four segments; no vertices give -1, for which the signed comparisons
    // resize nothing and the loop does not run.
    const int n = static_cast<int>(barVertices.size()) - 1;
    decisions.resize(n > 0 ? n : 0, -1);
    if (static_cast<int>(tempSegments.size()) < n) tempSegments.resize(n, nullptr);
    if (static_cast<int>(states.size()) < n) states.resize(n, -1);
    bool done = false, stop = false;
    const OdGeVector3d pickedNormal = picked ? picked->normal() : OdGeVector3d::kZAxis;
    auto at = [](const OdArray<int32_t>& list, int i) { return i < static_cast<int>(list.size()) ? list[i] : -1; };
    for (int i = n - 1; i >= 0; --i) {
      // The old preview goes before the choice test, so a segment passed over loses its copy too.
      if (tempSegments[i]) {
        OdArray<OdDbEntity*> one;
        one.append(tempSegments[i]);
        eraseTempEntities(one);
        tempSegments[i] = nullptr;
      }
      int32_t decision = -1;
      if (at(choices, i) != 1 || done) continue;
      // Both ends are flattened onto the plane of the picked path, so depth along its normal does
      // not enter the direction tests.
      const OdGePlane p(cutLineEnd, pickedNormal);
      const OdGePoint3d a = barVertices[i].orthoProject(p), b = barVertices[i + 1].orthoProject(p);
      const OdGeVector3d d = b - a;
      const int32_t code = at(codes, i);
      if (d.isCodirectionalTo(lastDirection) && code == -1) {
        // Running on along the last direction: nothing to decide.
      } else if (states[i] == -1 || code != -1) {
        if (trimming) cutNormal = cutNormal.orthoProject(pickedNormal);
        // With the cut normal along X, a segment running towards +X gives 1 and vertex i + 1; any
        // other direction gives 0 and vertex i.
        decision = d.isCodirectionalTo(cutNormal, OdGeTol(1e-10, 0.001)) ? 1 : 0;
        lastDirection = d;
        const OdGePoint3d w = barVertices[i + decision];
        // Only the depth changes: with normal Z, a cut end at (100, 50, 0) and w at height 30 give
        // t = (100, 50, 30).
        const OdGePoint3d t = cutLineEnd.orthoProject(OdGePlane(w, pickedNormal));
        OdDbPolylinePtr copy;
        // Without a copy the slot stays empty and the walk ends after this segment.
        if (CopyPolylineMoved(picked, cutLineEnd, t, copy, nullptr) == 0 && !copy.isNull())
          tempSegments[i] = copy.detach();
        else
          stop = true;
        // The side spreads for later calls: with n = 4 and i = 2, a 1 sets states[3] to 1, while a
        // 0 sets states[0] and states[1] to 0.
        if (decision == 1)
          for (int k = i + 1; k < n; ++k) states[k] = 1;
        else
          for (int k = 0; k < i; ++k) states[k] = 0;
      } else {
        decision = states[i];
        lastDirection = d;
        const OdGePoint3d target = barVertices[decision == 1 ? i + 1 : i];
        const OdArray<OdDbEntity*>& group = decision == 1 ? groupB : groupA;
        OdDbEntity* source = i < static_cast<int>(group.size()) ? group[i] : nullptr;
        if (!source && !rowPath.isNull()) {
          turnPathAboutChord(rowPath.get(), d);
          source = rowPath.get();
        }
        OdGePoint3d q, second;
        int count = 0;
        // q is where the curve meets the cross plane through the cut end, and the copy is shifted
        // so that q lands on the chosen vertex. Without a crossing there is no preview, but the
        // decision stands.
        if (source && IntersectCurveWithPlane(source, planeC, q, second, count, false)) {
          OdDbEntityPtr moved;
          if (const OdDbPolyline* flat = OdDbPolyline::cast(source).get()) {
            OdDbPolylinePtr copy;
            if (CopyPolylineMoved(flat, q, target, copy, nullptr) == 0) moved = copy;
          } else if (const OdDb3dPolyline* line = OdDb3dPolyline::cast(source).get()) {
            CopyMoved3dPolyline(line, q, target, moved);
          }
          if (!moved.isNull()) tempSegments[i] = moved.detach();
        }
      }
      decisions[i] = decision;
      if (decision != -1) {
        lastSide = decision;
        done = true;
      }
      if (stop) break;
    }
  }
  bool decided = false;
  for (int32_t d : decisions)
    if (d == 0 || d == 1) decided = true;
  int result = kDone;
  if (decided) result = replaceByVariableRow(decisions, false, variableRow);
  eraseTempEntities(tempSegments);
  if (result == kDone && decided && variableRow) {
    PvReoDbObjectPointer<YlRcBarRowVarReference> fresh(resultRowId, OdDb::kForWrite);
    if (fresh.openStatus() == 0) fresh.object()->remakeFreeBar(nullptr);
  }
  return result;
}
