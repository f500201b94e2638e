// Rows of varying bars from the new bars of the multi-row commands: bars of kindred marks in parallel
// planes are gathered into one row, which carries a free polyline through each vertex of its bars and
// gets a new free-length mark.
#include <algorithm>
#include <cmath>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "CallFunctions.h"
#include "Db3dPolyline.h"
#include "DbPolyline.h"
#include "DbEntity.h"
#include "EditCommandData.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarEdit.h"
#include "TZBarLinearM.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcBarYardDefinition.h"
#include "sds.h"

namespace {

// The result of makeFreeLengthItem on which the row takes over lastMark. With any other result the
// row keeps the definition it already has.
constexpr int32_t kNewMarkMade = 118;

// The n-th point of every list (the origin for a list too short).
OdGePoint3dArray takeNthPoints(const OdArray<OdGePoint3dArray>& lists, unsigned int n) {
  // One point comes out for each list, in list order, so index k still means list k. For the lists
  // {a0, a1} and {b0} with n = 1 the result is {a1, origin}.
  OdGePoint3dArray points;
  for (const OdGePoint3dArray& list : lists) points.append(n < list.size() ? list[n] : OdGePoint3d::kOrigin);
  return points;
}

// Each non-null entry owns one reference, gained by detach or addRef, and gives it back here. The
// array ends up empty, so a second call on it does nothing.
void releaseShapes(OdArray<OdRxObject*>& shapes) {
  for (OdRxObject*& shape : shapes) {
    if (shape) shape->release();
    shape = nullptr;
  }
  shapes.clear();
}

// The row replaced in its cut by a row of varying bars whose free segments are the shapes: false, the
// row kept, when the cut does not take it.
bool replaceByVarRow(YlRcBarRowReference* row, OdDbObjectId& rowId, const OdArray<OdRxObject*>& shapes,
                     const OdArray<int32_t>& flags, bool closed) {
  OdArray<OdDbEntity*> entities;
  OdArray<void*> boundaries;
  for (OdRxObject* shape : shapes) {
    // The cast gives a temporary smart pointer. The raw pointer taken from it stays good because
    // the shapes array still holds its own reference, so both lists are borrowed and must not
    // outlive the shapes.
    entities.append(OdDbEntity::cast(shape).get());
    boundaries.append(shape);
  }
  OdArray<int> sides;
  for (int32_t flag : flags) sides.append(flag);
  // Attaching takes over the reference the new object is born with, so the early return below
  // frees a varying row that the cut refused.
  OdSmartPtr<YlRcBarRowVarReference> variable(new YlRcBarRowVarReference(*row), kOdRxObjAttach);
  variable->appendFreePoly(entities, flags, closed);
  variable->makeFreeBar(boundaries, sides, nullptr, 0, 0, false);
  OdDbObjectId newId;
  if (row->appendBarReference(variable.get(), newId) != 0 || newId.isNull()) return false;
  variable.release();
  // The old row goes only after the cut has taken the new one, so a refusal leaves the drawing as
  // it was. The caller's rowId is then switched, and later opens by that id find the varying row.
  EraseObjectById(rowId, true);
  rowId = newId;
  return true;
}

}  // namespace

// The flag is only ever raised here, so one variable can gather the answer over a whole run of
// bars; the caller clears it first. Yard definitions are compared by content, other definitions by
// their ids.
void TZBarEdit::markDiffers(const YlRcBarDefinition* first, const YlRcBarReference* other, bool& differs) {
  if (!first || !other) return;
  const OdDbObjectId otherDefinition = other->getBarDefinitionId();
  if (first->isKindOf(YlRcBarYardDefinition::desc())) {
    PvReoDbObjectPointer<YlRcBarYardDefinition> yard(otherDefinition, OdDb::kForRead);
    if (yard.openStatus() == eOk && !first->isEqualTo(yard.object(), nullptr)) differs = true;
  } else if (first->objectId() != otherDefinition) {
    differs = true;
  }
}

void TZBarEdit::farthestLine(const OdGePoint3dArray& points, OdGeLine3d& line) {
  if (points.size() < 2) return;
  // The last point is the first candidate, and only a strictly greater distance displaces it, so
  // it wins a tie. The line starts at points[0] and therefore passes through the first bar's
  // middle.
  OdGePoint3d far = points[points.size() - 1];
  double distance = points[0].distanceTo(far);
  for (unsigned int i = 1; i + 2 < points.size(); ++i) {
    const double d = points[0].distanceTo(points[i]);
    if (d > distance) {
      distance = d;
      far = points[i];
    }
  }
  line.set(points[0], far);
}

// Looks at three neighbouring points at a time and, where they lie on one line, removes the one
// between the other two. Along an axis, 0, 5, 9 becomes 0, 9; 0, 9, 5 also becomes 0, 9; and 5, 0,
// 9 becomes 0, 9.
void TZBarEdit::dropMiddlePoints(OdGePoint3dArray& points) {
  const OdGeTol tol(0.01);
  for (unsigned int i = 2; i < points.size();) {
    const OdGePoint3d a = points[i - 2], b = points[i - 1], c = points[i];
    // Two coincident points give no line to test against, so such a triple is passed over. After a
    // removal the index stays put, because a new triple now ends there; each pass either advances
    // or shortens the list, so the loop ends.
    if (a.isEqualTo(b, tol) || !OdGeLine3d(a, b).isOn(c, tol)) {
      ++i;
      continue;
    }
    if (OdGeLineSeg3d(a, c).isOn(b, tol)) points.removeAt(i - 1);
    else if (OdGeLineSeg3d(b, c).isOn(a, tol)) points.removeAt(i - 2);
    else points.removeAt(i);
  }
}

// Makes one 3D polyline for each vertex number, running through that vertex of the bars: two
// segments give three polylines and the flags 0, 1, 1. The shapes stay in freeBarShapes on return,
// because the caller hands them to the varying row once more before releasing them.
bool TZBarEdit::makeVarRowStraight(YlRcBarRowReference* row, OdDbObjectId& rowId,
                                   const OdArray<OdGePoint3dArray>& endPoints, const OdGePoint3dArray&,
                                   const OdDbObjectIdArray& barIds, OdArray<int32_t>& flags, double, int32_t segments) {
  releaseShapes(freeBarShapes);
  const int32_t vertices = segments + 1;
  freeBarShapes.resize(vertices, nullptr);
  flags.clear();
  for (int32_t i = 0; i < vertices; ++i) {
    OdGePoint3dArray points = takeNthPoints(endPoints, i);
    // A fresh copy for each vertex, so whatever the sorting does to the ids for one vertex does
    // not carry over to the next.
    OdDbObjectIdArray ids = barIds;
    sortBarsAlongFirstBar(points, ids, true, 0.0001);
    freeBarShapes[i] = Create3dPolyline(OdDb::k3dSimplePoly, points).detach();
    flags.append(i == 0 ? 0 : 1);
  }
  return replaceByVarRow(row, rowId, freeBarShapes, flags, true);
}

// Works in two stages. The row is first replaced by a varying one that has just the path in slot 0
// and zero flags; then one polyline per segment is built and left in freeBarShapes for the caller.
// A false result can come after the replacement, when rowId already names the new row.
bool TZBarEdit::makeVarRowArc(YlRcBarRowReference* row, OdDbObjectId& rowId, const OdArray<OdGePoint3dArray>& endPoints,
                              const OdGePoint3dArray& firstEnds, const OdDbObjectIdArray& barIds,
                              OdArray<int32_t>& flags, double diameter, int32_t segments, OdDbPolyline* path) {
  releaseShapes(freeBarShapes);
  const int32_t count = segments;
  if (count < 1 || !path) return false;
  freeBarShapes.resize(count, nullptr);
  flags.clear();
  for (int32_t i = 0; i < count; ++i) flags.append(0);
  // The caller's smart pointer owns the path too. Without this extra reference, releaseShapes
  // would give back the one that belongs to the caller.
  path->addRef();
  freeBarShapes[0] = path;
  if (!replaceByVarRow(row, rowId, freeBarShapes, flags, false)) return false;
  releaseShapes(freeBarShapes);
  freeBarShapes.resize(count, nullptr);
  flags.clear();
  // Half a bar diameter in drawing units: 0.012 with a unit factor of 1000 gives 6.
  const double tolerance = diameter * units.getUnitFactor() * 0.5;
  for (int32_t i = 0; i < count; ++i) {
    flags.append(1);
    // Vertex 0 is already served by the path, so segment i takes the points of vertex i + 1. With
    // two segments the polylines run through vertices 1 and 2.
    OdGePoint3dArray points = takeNthPoints(endPoints, i + 1);
    OdDbObjectIdArray ids = barIds;
    sortBarsAlongFirstBar(points, ids, false, 0.0001);
    dropMiddlePoints(points);
    OdGeVector3d normal;
    if (static_cast<unsigned int>(i + 1) >= firstEnds.size() ||
        !PlaneFromPointsOrView(firstEnds[i], firstEnds[i + 1], points, arcBars, normal, tolerance) ||
        normal.isZeroLength())
      return false;
    OdDbPolylinePtr polyline;
    if (MakePolylineFromPoints(points, nullptr, normal, polyline) == 0 && !polyline.isNull())
      freeBarShapes[i] = polyline.detach();
  }
  return true;
}

// Each pass takes the first bar off the list together with the bars that can share its row, so the
// list shrinks until it is empty. The frame axes and arcBars are members set anew from the first
// bar of each group. On a false return the bars not yet looked at are still in the list.
bool TZBarEdit::makeRowsFromBars(OdDbObjectIdArray& bars, OdDbObjectId& lastMark, OdDbObjectId, bool) {
  const double unitFactor = units.getUnitFactor();
  while (!bars.isEmpty()) {
    const OdDbObjectId firstId = bars[0];
    bars.removeAt(0);
    OdGePoint3dArray referencePoints;
    OdArray<OdGePoint3dArray> endPoints;
    OdGePoint3dArray firstEnds;
    OdDbObjectIdArray group;
    OdDbObjectId definitionId;
    int32_t segments = 0;
    double diameter = 0.0;
    bool differentMarks = false;
    {
      PvReoDbObjectPointer<YlRcBarReference> first(firstId, OdDb::kForRead, true);
      if (first.openStatus() != eOk) continue;
      first.object()->getCoordSystem(barXAxis, barYAxis, barZAxis, -1);
      const OdGePoint3d insert = first.object()->getInsPoint(-1);
      OdGePoint3d middle;
      first.object()->getMidPoint(middle, -1);
      referencePoints.append(middle);
      // The step from the first bar's insertion point to its middle. It is added to the other
      // bars' insertion points, so all reference points are taken at the same place even when the
      // bars differ in length.
      const OdGeVector3d offset = middle - insert;
      first.object()->getEndPoints(firstEnds, true, -1);
      definitionId = first.object()->getBarDefinitionId();
      PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
      if (definition.openStatus() != eOk) continue;
      const YlRcBarDefinition* d = definition.object();
      segments = d->getSegNr();
      const YlRcBarVertexArray* vertices = nullptr;
      definition.object()->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
      arcBars = vertices && vertices->size() == 3 && (*vertices)[0] && (*vertices)[0]->arcStart;
      diameter = d->getBarDiameter();
      const OdGePlane plane = first.object()->getRefPlane();
      group.append(firstId);
      for (unsigned int i = 0; i < bars.size();) {
        // A bar that cannot be opened stays in the list. It comes up later as the first of its own
        // pass and is dropped there.
        PvReoDbObjectPointer<YlRcBarReference> other(bars[i], OdDb::kForRead, true);
        if (other.openStatus() != eOk) {
          ++i;
          continue;
        }
        markDiffers(d, other.object(), differentMarks);
        PvReoDbObjectPointer<YlRcBarDefinition> otherDefinition(other.object()->getBarDefinitionId(), OdDb::kForRead);
        if (otherDefinition.openStatus() == eOk && d->isKindredTo(otherDefinition.object(), true) &&
            plane.isParallelTo(other.object()->getRefPlane())) {
          referencePoints.append(other.object()->getInsPoint(-1) + offset);
          group.append(bars[i]);
          // Removal moves the next bar into index i, so the index must not advance here.
          bars.removeAt(i);
        } else {
          ++i;
        }
      }
    }
    if (group.size() < 2) continue;

    // The reference points on one line through the first bar's middle.
    OdGeLine3d line;
    farthestLine(referencePoints, line);
    for (unsigned int i = 0; i < group.size(); ++i) {
      PvReoDbObjectPointer<YlRcBarReference> bar(group[i], OdDb::kForRead, true);
      if (bar.openStatus() != eOk) continue;
      OdGePoint3d crossing;
      // Slides each reference point onto the common line within the plane square to the bar's z
      // axis. With the line along x and the normal along x, (5, 2, 0) becomes (5, 0, 0). A plane
      // parallel to the line gives no crossing, and the point stays.
      if (line.intersectWith(OdGePlane(referencePoints[i], bar.object()->getAxis(OdGeVector3d::kZAxis)), crossing))
        referencePoints[i] = crossing;
      OdGePoint3dArray ends;
      bar.object()->getEndPoints(ends, true, -1);
      endPoints.append(ends);
    }
    OdDbObjectId rowId;
    if (!createRowFromBars(group, referencePoints, rowId, diameter, false, segments, OdDbObjectId(), true,
                           &endPoints)) {
      EraseObjects(group, false);
      continue;
    }
    // Bars of one mark are no row of varying bars.
    if (!differentMarks) {
      CallMsgBoxById(6638, 48);
      EraseObjectById(rowId, true);
      EraseObjects(group, false);
      continue;
    }
    // Captures rowId by reference, so it erases whichever row the id names at that moment, even
    // after makeVarRowArc has exchanged it. The bars are passed with the opposite flag to the
    // row's.
    auto undoRow = [&] {
      EraseObjectById(rowId, true);
      EraseObjects(group, false);
    };
    const OdGePoint3dArray firstPoints = takeNthPoints(endPoints, 0);
    {
      // Only a test that the row can be opened, made before the definition is touched. The scope
      // closes it again so that it can be opened for writing further on.
      PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForRead);
      if (row.openStatus() != eOk) continue;
    }
    bool yard = false;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
      if (definition.openStatus() != eOk) {
        undoRow();
        return false;
      }
      yard = definition.object()->isKindOf(YlRcBarYardDefinition::desc());
      int32_t last = 0;
      YlRcBarItems().getLastItem(last);
      OdString name;
      // The new mark's name is the number after the last one in use: 7 gives "8".
      name.format(u"%d", last + 1);
      EditCommandData record;
      void* window = nullptr;
      sds_getmainhwnd(&window);
      record.mainWindow = static_cast<HWND>(window);
      if (definition.object()->makeFreeLengthItem(record.freeItemValue1, record.freeItemValue2, name.c_str(),
                                                  &lastMark, true) == kNewMarkMade) {
        PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForWrite);
        if (row.openStatus() == eOk) row.object()->setBarDefinitionId(lastMark, false);
      }
    }
    OdGeVector3d normal;
    if (firstEnds.size() < 2 ||
        !PlaneFromPointsOrView(firstEnds[0], firstEnds[1], firstPoints, arcBars, normal, diameter * unitFactor * 0.5) ||
        normal.isZeroLength()) {
      undoRow();
      CallMsgBoxById(5562, 48);
      return false;
    }
    OdArray<int32_t> flags;
    if (arcBars) {
      // The row's path through the bars' first points, then one free polyline per segment.
      OdDbPolylinePtr path;
      bool made = false;
      if (MakePolylineFromPoints(firstPoints, nullptr, normal, path) == 0 && !path.isNull()) {
        PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForWrite);
        if (row.openStatus() == eOk) {
          // createPoly gets pointers to copies, so barZAxis and the normal keep their values
          // whatever it does with them.
          OdGeVector3d along = barZAxis, axis = normal;
          row.object()->createPoly(path, &along, &axis);
          made = makeVarRowArc(row.object(), rowId, endPoints, firstEnds, group, flags, diameter, segments,
                               path.get());
        }
      }
      if (!made) {
        releaseShapes(freeBarShapes);
        undoRow();
        CallMsgBoxById(5562, 48);
        return false;
      }
    } else {
      PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForWrite);
      if (row.openStatus() != eOk) continue;
      // When the cut refuses the varying row, the plain row made above stays in place and work
      // goes on with the next group.
      if (!makeVarRowStraight(row.object(), rowId, endPoints, firstEnds, group, flags, diameter, segments)) {
        releaseShapes(freeBarShapes);
        continue;
      }
    }
    {
      PvReoDbObjectPointer<YlRcBarRowVarReference> variable(rowId, OdDb::kForWrite);
      if (variable.openStatus() == eOk) {
        OdArray<void*> boundaries;
        OdArray<OdDbEntity*> entities;
        for (OdRxObject* shape : freeBarShapes) {
          boundaries.append(shape);
          entities.append(OdDbEntity::cast(shape).get());
        }
        OdArray<int> sides;
        for (int32_t flag : flags) sides.append(flag);
        if (arcBars) {
          // The bars in the order of the path: reversed when the last one lies nearer its start.
          OdDbObjectIdArray ordered = group;
          {
            PvReoDbObjectPointer<YlRcBarReference> first(group[0], OdDb::kForRead, true);
            PvReoDbObjectPointer<YlRcBarReference> last(group[group.size() - 1], OdDb::kForRead, true);
            // Order is judged by distance from the path's first point. If the group's first bar
            // lies 30 away and its last bar 2 away, the list is reversed.
            if (first.openStatus() == eOk && last.openStatus() == eOk && !firstPoints.isEmpty() &&
                last.object()->getInsPoint(-1).distanceTo(firstPoints[0]) <
                    first.object()->getInsPoint(-1).distanceTo(firstPoints[0]))
              std::reverse(ordered.begin(), ordered.end());
          }
          variable.object()->makeFreeArcBar(boundaries, sides, &ordered);
          variable.object()->appendFreePoly(entities, flags, false);
        } else {
          variable.object()->makeFreeBar(boundaries, sides, nullptr, 0, 0, false);
        }
        variable.object()->sortIndDefArray();
      }
    }
    // The row has been given the shapes by now, so the borrowed pointers in boundaries and
    // entities are no longer needed and the references can go.
    releaseShapes(freeBarShapes);
    if (yard) {
      TZBarLinearM linear;
      OdDbObjectIdArray marks, rows;
      marks.append(lastMark);
      rows.append(rowId);
      int32_t mark = 0;
      linear.convertToRunningMetre(marks, rows, mark);
    }
  }
  return true;
}
