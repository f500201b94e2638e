// The multiple rows of a row command: the settings callback of the multiple-row dialog, the two halves
// of the row path about the reference point, the laying records of the halves and their joined path.
#include <cmath>
#include <utility>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "BarRowMeasures.h"
#include "CallFunctions.h"
#include "DbHostAppServices.h"
#include "EditCommandData.h"
#include "Ge/GeLine3d.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarRowReference.h"
#include "sds.h"

namespace {

// prepareRowHalves reports success with this value and not with 0, so its callers must compare
// against it.
constexpr int kReady = 5100;
constexpr int kFailed = -5001;
constexpr int kRefused = -5005;
constexpr double kShortSpan = 1e-6;

HWND hostWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return static_cast<HWND>(window);
}

// Bulges of a path run backwards: the list reversed, its first value dropped, a 0 appended, each negated.
void reverseBulges(OdArray<double>& bulges) {
  if (bulges.isEmpty()) return;
  OdArray<double> reversed;
  for (unsigned i = bulges.size(); i-- > 0;) reversed.append(bulges[i]);
  // A bulge belongs to the segment that starts at its vertex, and the last vertex of an open path
  // starts none, so its value is the one to drop. For three vertices, 0.5, 0, 0 becomes 0, -0.5,
  // 0: the arc is now the second segment and turns the other way.
  reversed.removeAt(0);
  reversed.append(0.0);
  for (double& b : reversed) b = -b;
  bulges = reversed;
}

template <class T>
void reverseList(OdArray<T>& list) {
  // j is one past the element to swap, so an empty list stops at once without an unsigned wrap.
  for (unsigned i = 0, j = list.size(); i + 1 < j; ++i, --j) std::swap(list[i], list[j - 1]);
}

void releasePath(OdDbPolyline*& path) {
  if (path) path->release();
  path = nullptr;
}

// The slot takes over the reference held by made, which is null afterwards. An empty made leaves
// the slot null.
void adopt(OdDbPolyline*& slot, OdDbPolylinePtr& made) {
  releasePath(slot);
  slot = made.detach();
}

OdGePoint3d ucsToWorld(const OdGePoint3d& point) {
  OdGeMatrix3d ucs;
  if (!ovedGetCurrentUCS(ucs)) return point;
  return OdGePoint3d(point).transformBy(ucs);
}

}  // namespace

// Lays the row again with the dialog's three distances and returns 1 only if the new row is laid
// and opens. After LockDocument there is no early return, so each lock meets its unlock at the
// end.
int32_t SettingMultiRow(double* rowDistance, double* maxOffset, double* minOffset, int32_t rebuild) {
  TZBarRowInsert* command = currentRowInsert;
  if (!command || !rowDistance || !maxOffset || !minOffset) return 0;
  LockDocument(nullptr, nullptr, 0);  // the working drawing's document, locked for the change
  EraseObjectById(command->rowId, false);
  command->multiRow.rowDistance = *rowDistance;
  command->multiRow.maxOffset = *maxOffset;
  command->multiRow.minOffset = *minOffset;
  EditCommandData record;
  record.mainWindow = hostWindow();
  record.distanceKind = 1;
  record.flags = 2;
  record.spacing = command->multiRow.rowDistance;
  record.diameter = command->multiRow.diameter;
  record.sourceMark = command->markNumber;
  record.markNumber = command->markNumber;
  record.markNaming = 0;
  // The last element of the array is never written here, which leaves room for the terminator when
  // the name is too long.
  for (size_t i = 0; i + 1 < sizeof record.layerName / sizeof record.layerName[0] && command->layerName[i]; ++i)
    record.layerName[i] = command->layerName[i];
  // prepareRowHalves expects the path in the picked view: it measures the angle there and then
  // applies pickedViewToCut.
  if (command->tempPolylines[0]) command->tempPolylines[0]->transformBy(command->cutToPickedView);
  int laid = -1;
  if (command->prepareRowHalves(&record, command->barVertices, command->barDistances) == kReady) {
    CKladeniData first, second, firstResult, secondResult;
    laid = command->layRowInTwoParts(&record, first, second, firstResult, secondResult);
  }
  int32_t result = 0;
  if (laid == 0) {
    bool opened = false;
    {
      // The row is open only within this block, because buildMultiRows goes on to open the same
      // row for write. firstOffset must be read before that call, which starts its walk at this
      // distance along the path.
      PvReoDbObjectPointer<YlRcBarRowReference> row(command->resultRowId, OdDb::kForRead);
      opened = row.openStatus() == 0;
      if (opened) command->firstOffset = row.object()->getPrvOds(false);
    }
    if (opened) {
      if (rebuild) command->buildMultiRows();
      result = 1;
    }
  }
  LockDocument(nullptr, nullptr, 1);
  return result;
}

// Takes the row path from slot 0 and leaves its two halves in slots 1 and 2 and the matching
// laying halves in 4 and 5. Also sets baseAngle, turnAngle and layingCutNormal, on which
// layingFromEditData and joinPathHalves depend. points and bulges may come back reversed. kRefused
// follows a message to the user.
int TZBarRowInsert::prepareRowHalves(EditCommandData* record, OdGePoint3dArray& points, OdArray<double>& bulges) {
  OdDbPolyline* path = tempPolylines[0];
  if (!record || !path) return kFailed;
  OdGeVector3d ucsNormal;
  CurrentUcsNormal(ucsNormal);
  bool outside = true;
  const int angleStatus = GetRowAngleOnPlane(OdDbPolylinePtr(path), ucsNormal, OdaPI2, 3 * OdaPI2, outside);
  if (angleStatus != 0) {
    DebugTrace(u"-> Failed: the angle of the row path cannot be measured");
    return kFailed;
  }
  if (!outside) {
    // Pointing into the left half: the path runs the other way, with the drawn points and their bulges.
    OdDbPolylinePtr reversed(path);
    if (ReversePolylineWithNormal(reversed, path->normal()) == 0 && reversed.get() != path) {
      // Releasing the slot can destroy the old path, so path is read again from the slot before it
      // is used below.
      releasePath(tempPolylines[0]);
      tempPolylines[0] = reversed.detach();
      path = tempPolylines[0];
    }
    reverseList(points);
    reverseBulges(bulges);
  }
  path->transformBy(pickedViewToCut);
  if (!points.isEmpty()) pathPoints[4] = ucsToWorld(points[0]);

  // p is the member array itself: getBarSpan fills its first four points, and p[5] later receives
  // the meeting point.
  OdGePoint3d* p = pathPoints;
  getBarSpan(p[0], p[1], p[2], p[3]);
  OdGePoint3d closest;
  const bool closestFound = path->getClosestPointTo(p[2], closest, false) == eOk;
  const bool shortSpan = p[0].distanceTo(p[1]) < kShortSpan;
  // A span this short has no usable direction. Setting flags to 0 makes the test below insist on a
  // closest point, which then replaces p[1] as the line's far end; the caller's record keeps the
  // change for the laying step.
  if (shortSpan) record->flags = 0;
  if (record->flags == 0) {
    if (!closestFound) {
      CallMsgBoxById(5363, 48);
      return kRefused;
    }
    if (!shortSpan && !(p[1] - p[0]).isParallelTo(p[2] - closest)) {
      CallMsgBoxById(6633, 48);
      return kRefused;
    }
  }
  // The span line meets the row path at the reference point, seen along the path's normal.
  const OdGeVector3d normal = path->normal();
  const OdGePlane flat(pathPoints[4], normal);
  const OdGePoint3d from = p[0].orthoProject(flat), to = (shortSpan ? closest : p[1]).orthoProject(flat);
  OdGePoint3dArray hits;
  // A span along the path's normal projects onto one point, which defines no line, so this is
  // tested before the line is built.
  if (from.isEqualTo(to) || !IntersectPolylineWithLineAll(OdGeLine3d(from, to), path, hits) || hits.isEmpty()) {
    CallMsgBoxById(6633, 48);
    return kRefused;
  }
  // A bent path can be crossed several times. Hits 5 and 2 away from p[2] select the second; equal
  // distances keep the earlier one.
  unsigned nearest = 0;
  for (unsigned i = 1; i < hits.size(); ++i)
    if (hits[i].distanceTo(p[2]) < hits[nearest].distanceTo(p[2])) nearest = i;
  p[5] = hits[nearest];

  if (points.size() > 1) {
    OdGePoint3d centre;
    baseAngle = BulgeTangentAngle(points[0], points[1], bulges.isEmpty() ? 0.0 : bulges[0], true, centre);
  }
  {
    PvReoDbObjectPointer<YlRcBarReference> bar(rowId, OdDb::kForRead, true);
    if (bar.openStatus() != 0) return bar.openStatus();
    OdGeVector3d x, y, z;
    bar.object()->getCoordSystem(x, y, z, -1);
    // The axes must be right-handed. With x (1,0,0), y (0,1,0) and z (0,0,-1), the cross product
    // points against z, so z is turned to (0,0,1). The bar is upgraded to write only in this case.
    if (!x.crossProduct(y).isCodirectionalTo(z)) {
      bar.object()->upgradeOpen();
      bar.object()->setCoordSystem(x, y, -z, false);
    }
    OdGeVector3d w;
    bar.object()->getTraceRef(layingCutNormal, w, -1);
    // The trace's sense follows the axis the reference plane is square to.
    const OdGeTol tol;
    // A normal parallel to none of the three axes leaves w as it was read.
    if (layingCutNormal.isParallelTo(OdGeVector3d::kZAxis, tol)) {
      w.x = -std::fabs(w.x);
      w.y = -std::fabs(w.y);
    } else if (layingCutNormal.isParallelTo(OdGeVector3d::kYAxis, tol)) {
      w.x = std::fabs(w.x);
      w.z = -std::fabs(w.z);
    } else if (layingCutNormal.isParallelTo(OdGeVector3d::kXAxis, tol)) {
      w.y = std::fabs(w.y);
      w.z = std::fabs(w.z);
    }
    const OdGeVector3d base = OdGeVector3d(layingCutXAxis).rotateBy(baseAngle, layingCutNormal);
    // A zero vector has no angle to measure, so the turn is then 0.
    turnAngle = base.isZeroLength() || w.isZeroLength() ? 0.0 : base.angleTo(w, layingCutNormal);
  }
  shiftVector = p[3] - p[2];

  releasePath(tempPolylines[1]);
  releasePath(tempPolylines[2]);
  OdDbPolylinePtr before, after;
  bool failed = SplitPolylineAtPoint(p[5], path, before, after, layingCutNormal, true) != 0;
  adopt(tempPolylines[1], before);
  adopt(tempPolylines[2], after);
  // Slot 1 feeds slot 4 and slot 2 feeds slot 5. A missing half is no failure: laying stays null
  // and clears the old polyline from its slot.
  for (int half = 0; half < 2 && !failed; ++half) {
    const OdDbPolyline* source = tempPolylines[1 + half];
    OdDbPolylinePtr laying;
    // The offset runs parallel through p[2], so the radius of an arc changes; the moved copy keeps
    // the shape and only shifts it by p[2] - p[5].
    if (source) {
      const int st = record->flags == 0 ? OffsetPolylineThroughPoint(source, p[5], p[2], laying, nullptr, 0)
                                        : CopyPolylineMoved(source, p[5], p[2], laying, nullptr);
      failed = st != 0;
    }
    adopt(tempPolylines[4 + half], laying);
  }
  if (failed) {
    CallMsgBoxById(5363, 48);
    return kRefused;
  }
  if (tempPolylines[4]) {
    // The half before the reference point is turned round so that it too runs outwards from there.
    // The slot is replaced only if the reversal made a new polyline.
    OdDbPolylinePtr first(tempPolylines[4]);
    const int st = ReversePolylineWithNormal(first, layingCutNormal);
    if (st != 0) return st;
    if (first.get() != tempPolylines[4]) adopt(tempPolylines[4], first);
  }
  return kReady;
}

// Equal minimum, centre and maximum distances give one even spacing. turnAngle and baseAngle must
// already be set by prepareRowHalves. A null edit leaves laying untouched.
void TZBarRowInsert::layingFromEditData(const EditCommandData* edit, CKladeniData& laying, bool secondHalf) {
  if (!edit) return;
  laying.layingKind = 2;
  laying.style = edit->style;
  laying.flags = edit->flags;
  laying.cutIndex = secondHalf ? 6 : 5;
  laying.distanceKind = edit->distanceKind;
  laying.minDistance = laying.cenDistance = laying.maxDistance = edit->spacing;
  // The start cover lies at the start of the first half and at the end of the second.
  laying.firstDistance = secondHalf ? 0.0 : edit->edgeDistance;
  laying.firstCover = secondHalf ? 0.0 : edit->edgeCover;
  laying.lastDistance = secondHalf ? edit->edgeDistance : 0.0;
  laying.lastCover = secondHalf ? edit->edgeCover : 0.0;
  laying.countBars = edit->countBars;
  laying.countBarsM = edit->countBarsM;
  laying.firstSpacing = laying.lastSpacing = edit->spacing;
  laying.angle = turnAngle;
  laying.baseAngle = baseAngle;
  laying.diameter = edit->diameter;
  laying.skipBars = 0;
  laying.skipWidth = 0.0;
}

// Both halves are expected to start at the reference point; the first is reversed here so that the
// result runs through it. The halves are consumed: both slots are released and null on return,
// even with result 5, which means there was nothing to join or only a second half that was not
// allowed.
int TZBarRowInsert::joinPathHalves(OdDbPolyline*& first, OdDbPolyline*& second, OdDbPolylinePtr& joined,
                                   bool allowSecondOnly) {
  const auto take = [](OdDbPolyline*& half, OdGePoint3dArray& points, OdArray<double>& bulges) {
    if (!half) return;
    for (unsigned i = 0; i < half->numVerts(); ++i) {
      OdGePoint3d p;
      half->getPointAt(i, p);
      if (!points.isEmpty() && p.isEqualTo(points.last())) continue;
      points.append(p);
      bulges.append(half->getBulgeAt(i));
    }
    releasePath(half);
  };
  OdGePoint3dArray a, b;
  OdArray<double> aBulges, bBulges;
  take(first, a, aBulges);
  take(second, b, bBulges);
  reverseList(a);
  reverseBulges(aBulges);
  if ((a.isEmpty() && b.isEmpty()) || (a.isEmpty() && !allowSecondOnly)) return 5;
  OdGePoint3dArray points;
  OdArray<double> bulges;
  // Both lists hold the reference point R, so the first gives up its copy along with the bulge,
  // keeping points and bulges equal in length. P2, P1, R and R, Q1 become P2, P1, R, Q1, or P2,
  // P1, Q1 when P1, R, Q1 are straight.
  if (!a.isEmpty() && !b.isEmpty()) {
    const OdGePoint3d dropped = a.last();
    a.removeLast();
    aBulges.removeLast();
    if (!a.isEmpty() && b.size() > 1 && std::fabs(aBulges.last()) < 1e-6 && std::fabs(bBulges.first()) < 1e-6 &&
        (dropped - a.last()).isParallelTo(b[1] - b[0])) {
      // One straight line through the reference point: no vertex there.
      b.removeFirst();
      bBulges.removeFirst();
    }
    if (!a.isEmpty() && !b.isEmpty() && a.last().isEqualTo(b.first())) {
      a.removeLast();
      aBulges.removeLast();
    }
  }
  points = a;
  bulges = aBulges;
  points.append(b);
  bulges.append(bBulges);
  OdGeDoubleArray list;
  for (double v : bulges) list.append(v);
  return MakePolylineFromPoints(points, &list, layingCutNormal, joined);
}

