// A straight row fitted to two dragged points, a row following a moved edge of its formwork cut, and the
// crossings of a boundary with every bar of the row, one 3D polyline per bar segment.
#include <cmath>
#include <utility>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "BarUnits.h"
#include "Ge/GeLine3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"

namespace {

const double kPi = 3.14159265358979323846;

bool sameWay(const OdGeVector3d& a, const OdGeVector3d& b) {
  return !a.isZeroLength() && !b.isZeroLength() && a.dotProduct(b) > 0.0;
}

OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

}  // namespace

// ---- the straight row fitted to two points

Orva::ErrorStatus YlRcBarRowReference::adjustStrightRow(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                                        const OdGeVector3d& shift, const OdGeVector3d& planeNormal,
                                                        bool keepEnds) {
  assertWriteEnabled();
  if (getRowType(TZBarRow::eRowPath) != TZBarRow::eRowPathStraight) return 353;
  OdGePoint3d s, e;
  poly->getPointAt(0, s);
  poly->getPointAt(poly->numVerts() - 1, e);
  const OdGePoint3d s0 = s, e0 = e;
  const OdGeVector3d u = unit((s - e).orthoProject(planeNormal));
  setLength();
  double spanLength = getLength();
  if (keepEnds) {
    // The old ends onto the plane that holds the line p1-p2 and the normal, in the frame moved by the shift.
    OdGeVector3d across = p2 - p1;
    across.rotateBy(kPi / 2.0, planeNormal);
    const OdGePlane plane(p1, across);
    s = plane.closestPointTo(s - shift) + shift;
    e = plane.closestPointTo(e - shift) + shift;
  } else {
    const OdGePlane plane(s, planeNormal);
    s = plane.closestPointTo(p1) + shift;
    e = plane.closestPointTo(p2) + shift;
    spanLength -= prvOds + posOds;
  }
  // Spaces that sum to nothing have no ratio to scale by: they stay as they are.
  if (spanLength != 0.0 && std::isfinite(spanLength)) {
    double factor = s.distanceTo(e) / spanLength;
    const Orva::ErrorStatus st = scaleDist(factor, true);
    if (st != 0) return st;
  }
  const OdGeVector3d r = unit(e - s);
  bool newOffsets = false;
  double first = prvOds, last = posOds;
  if (!keepEnds) {
    const OdGeVector3d along = p1 - p2;
    if (!along.isZeroLength() && !(s0 - e0).isZeroLength() && along.isParallelTo(s0 - e0)) {
      // The offsets become the overhang of the old ends beyond the new points.
      OdGeVector3d w = along;
      w.rotateBy(kPi / 2.0, planeNormal);
      OdGePoint3d x1, x2;
      const OdGeLine3d dragged1(p1, along), dragged2(p2, along);
      first = OdGeLine3d(s0, w).intersectWith(dragged1, x1) && sameWay(x1 - p1, along) ? x1.distanceTo(p1) : 0.0;
      last = OdGeLine3d(e0, w).intersectWith(dragged2, x2) && !sameWay(x2 - p2, along) ? x2.distanceTo(p2) : 0.0;
      newOffsets = true;
    }
    s -= r * first;
    e += r * last;
  }
  if (!sameWay(u, s - e)) std::swap(s, e);
  const OdGeVector3d pathNormal = poly->normal();
  OdGeVector3d trace;
  getTraceRef(pathNormal, trace, -1);
  OdGePoint3dArray ends;
  ends.append(s);
  ends.append(e);
  OdDbPolylinePtr path;
  Orva::ErrorStatus st = MakePolylineFromPoints(ends, nullptr, pathNormal, path);
  if (st == 0) st = createPoly(path, nullptr, nullptr);
  if (st != 0) return st;
  // Set on the new path: the old one would cut off the spaces it cannot hold.
  if (newOffsets) setLength(first, last);
  if (!u.isParallelTo(unit(p1 - p2))) {
    // The row was turned: its bars keep their direction, which the insertion angle now holds.
    if (trace.isZeroLength()) {
      OdGePoint3dArray vertices;
      OdGeMatrix3d frame;
      if (getVertices(0, vertices, nullptr) == 0 && vertices.size() > 1 && getMatrix(0, frame) == 0)
        trace = (OdGePoint3d(vertices.first()).transformBy(frame) - OdGePoint3d(vertices.last()).transformBy(frame))
                    .crossProduct(normal);
    }
    double angle = r.angleTo(trace, pathNormal);
    setAngleInsert(NormalizeAngle(angle));
  }
  return 0;
}

// ---- following a moved edge of the formwork cut

Orva::ErrorStatus YlRcBarRowReference::modifyEdgeCut(const YlRcFormworkCut* cut, const OdGePoint3d& newStart,
                                                     const OdGePoint3d& newEnd, const OdGePoint3d& oldStart,
                                                     const OdGePoint3d& oldEnd) {
  int unused = 0;
  if (getTypeView(unused) < 0) return 0;
  const OdGePoint3d i0 = getInsPoint(-1);
  OdGePoint3d c0;
  getCenterPoint(nullptr, c0, -1);
  const Orva::ErrorStatus st = YlRcBarReference::modifyEdgeCut(cut, newStart, newEnd, oldStart, oldEnd);
  if (st != 0 && st != 30 && st != 31 && st != 118) return st;
  const OdGePoint3d i1 = getInsPoint(-1);
  if (i1.isEqualTo(i0)) {
    OdGePoint3d c1;
    getCenterPoint(nullptr, c1, -1);
    if (!c1.isEqualTo(c0)) movePoly((c1 - c0).orthoProject(normal), false, true);
    return 0;
  }
  const Orva::ErrorStatus moved = movePoly(((i1 - i0) * 0.5).orthoProject(normal), false, true);
  if (moved != 0) return moved;
  OdGeMatrix3d frame;
  OdGePoint3d origin;
  OdGeVector3d z;
  if (getMatrix(0, frame, &origin, nullptr, nullptr, &z) == 0 && !z.isZeroLength())
    movePoly((getInsPoint(-1) - origin).orthoProject(z), false, true);
  return 0;
}

// ---- crossings of a boundary with every bar

bool YlRcBarRowReference::getIntersOnBarSegment(OdSmartPtr<OdDbPolyline> boundary, const OdGePoint3d& a,
                                                const OdGePoint3d& b, const OdGeMatrix3d& barMatrix,
                                                OdGePoint3d& crossing) {
  if (boundary.isNull()) return false;
  const OdGePoint3d from = OdGePoint3d(a).transformBy(barMatrix), to = OdGePoint3d(b).transformBy(barMatrix);
  if (from.isEqualTo(to)) return false;
  return IntersectLineWithPolyline(OdGeLine3d(from, to), boundary.get(), crossing);
}

Orva::ErrorStatus YlRcBarRowReference::getIntersWithPline(OdSmartPtr<OdDbPolyline> boundary,
                                                          const OdArray<int>& flags, OdArray<void*>& lines) {
  if (poly.isNull() || poly->numVerts() < 2) return 20;
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead, true);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarVertexArray records;
  int32_t segments = 0;
  Orva::ErrorStatus st = getBarVertices(def.object(), records, segments);
  if (st != 0) return st;
  const int count = records.length();
  // Records outside the list carry no arc.
  auto arcAt = [&](int k) { return k >= 0 && k < count && records.getAt(k)->arcStart; };
  const int32_t bars = getNrBar(false);
  OdGePoint3d pathFirst, pathLast;
  poly->getPointAt(0, pathFirst);
  poly->getPointAt(poly->numVerts() - 1, pathLast);

  int arcs = 0;
  for (unsigned i = 0; i < flags.size() && i < lines.size(); ++i) {
    const int r = static_cast<int>(i) + arcs;
    const bool arcSegment = arcAt(r);
    if (arcSegment) ++arcs;
    const int flag = flags[i];
    lines[i] = nullptr;
    if (flag != 0 && flag != 1) continue;
    OdGePoint3dArray collected;
    for (int32_t j = 0; j < bars; ++j) {
      OdGePoint3dArray points;
      if ((st = getVertices(j, points, def.object())) != 0) return st;
      ScalePointsByUnits(points, true);
      const int known = static_cast<int>(points.size());
      // A segment that starts an arc gives no crossing.
      if (arcSegment || r < 0 || r + 1 >= known) continue;
      OdGeMatrix3d matrix;
      if (getMatrix(def.object(), j, matrix) != 0) continue;
      const OdGePoint3d a = points[static_cast<unsigned>(r)], b = points[static_cast<unsigned>(r + 1)];
      const OdGePoint3d a1 = OdGePoint3d(a).transformBy(matrix), b1 = OdGePoint3d(b).transformBy(matrix);
      // The crossing moves with the neighbouring bend's arc: from its middle back onto the segment's end.
      OdGeVector3d correction;
      const int middle = flag == 1 ? r + 2 : r - 1;
      const bool bend = flag == 1 ? arcAt(r + 1) : arcAt(r - 2);
      if (bend && middle >= 0 && middle < known && !a1.isEqualTo(b1)) {
        const OdGePoint3d g =
            OdGeLine3d(a1, b1).closestPointTo(OdGePoint3d(points[static_cast<unsigned>(middle)]).transformBy(matrix));
        correction = flag == 1 ? b1 - g : a1 - g;
      }
      OdGePoint3d crossing;
      if (getIntersOnBarSegment(boundary, a, b, matrix, crossing)) collected.append(crossing + correction);
    }
    // The line reaches the planes across the row at both ends of the path.
    OdDb3dPolylinePtr line = Create3dPolyline(OdDb::k3dSimplePoly, collected);
    OdGeMatrix3d frame;
    OdGeVector3d across;
    OdGePoint3d end;
    if (getMatrixAtPnt(pathFirst, frame, &across) == 0 && !across.isZeroLength() &&
        IntersectPolylineWithPlane(line.get(), OdGePlane(pathFirst, across), end, true, true) &&
        (collected.isEmpty() || !end.isEqualTo(collected.first())))
      collected.insertAt(0, end);
    if (getMatrixAtPnt(pathLast, frame, &across) == 0 && !across.isZeroLength() &&
        IntersectPolylineWithPlane(line.get(), OdGePlane(pathLast, across), end, false, true) &&
        (collected.isEmpty() || !end.isEqualTo(collected.last())))
      collected.append(end);
    lines[i] = Create3dPolyline(OdDb::k3dSimplePoly, collected).detach();
  }
  return 0;
}
