/*
 * Measures a bar's span in the laying plane and checks, turns, extends and offsets the polylines
 * used as paths. getBarSpan, checkPathCrossing and extendPathToEndBars share the path in
 * tempPolylines[6] and layingCutPlane. When trimming, getBarSpan renews that plane and may set
 * pathPoints[4], both of which checkPathCrossing reads, so the order of calls matters.
 * offsetPathThroughPoint works on its arguments alone and lets findOffsetSide settle the sign of
 * its distance. Methods returning int give 0 for success.
 */
#include <cmath>

#include "ArcGeometry.h"
#include "BarGeometry.h"
#include "BarPolylines.h"
#include "CallFunctions.h"
#include "DbLine.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLineSeg3d.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarRowReference.h"

namespace {

constexpr int kInvalid = 5;
constexpr int kNoCopy = 9;
constexpr int kNoCurve = 353;

bool pathVertex(const OdDbPolyline* path, unsigned index, OdGePoint3d& point) {
  if (!path || index >= path->numVerts()) return false;
  path->getPointAt(index, point);
  return true;
}

// A world point in the polyline's own plane coordinates.
OdGePoint2d flatPoint(const OdDbPolyline* polyline, const OdGePoint3d& point) {
  // Vertices are stored as 2D points in the polyline's own coordinates, so a world point must pass
  // through here before addVertexAt. The height above that plane's origin is dropped.
  const OdGePoint3d p = OdGePoint3d(point).transformBy(OdGeMatrix3d::worldToPlane(polyline->normal()));
  return OdGePoint2d(p.x, p.y);
}

// The tangent direction at the start (atStart) or the end of the path, pointing out of it.
OdGeVector3d outwardTangent(const OdDbPolyline* path, bool atStart) {
  // The path needs at least two vertices, otherwise n - 2 wraps round.
  const unsigned n = path->numVerts();
  const unsigned segment = atStart ? 0 : n - 2;
  OdGePoint3d a, b;
  path->getPointAt(segment, a);
  path->getPointAt(segment + 1, b);
  const double bulge = path->getBulgeAt(segment);
  if (std::fabs(bulge) < 1e-6 || (atStart && bulge == 0.0)) return atStart ? a - b : b - a;
  OdGeCircArc3d arc;
  path->getArcSegAt(segment, arc);
  OdGeVector3d radial = (atStart ? a : b) - arc.center();
  OdGeVector3d tangent = arc.normal().crossProduct(radial);  // counter-clockwise about the arc's normal
  // For a centre at (0,0) and a normal along Z, an end at (1,0) gives Z x X = +Y as the way out.
  // At a start the same tangent leads into the arc, hence the minus sign.
  return atStart ? -tangent : tangent;
}

}  // namespace

// start, end and middle come back projected, while middleCopy keeps the middle as it was before
// projection. On false the outputs may already have been changed.
bool TZBarRowInsert::getBarSpan(OdGePoint3d& start, OdGePoint3d& end, OdGePoint3d& middle, OdGePoint3d& middleCopy) {
  {
    PvReoDbObjectPointer<YlRcBarReference> bar(rowId, OdDb::kForRead, true);
    if (bar.openStatus() != 0) return false;
    YlRcBarRowReference* row = YlRcBarRowReference::cast(bar.object()).get();
    if (row) {
      if (row->getItemMinMax(start, end, barIndex) != 0) return false;
    } else {
      OdGeExtents3d extents;
      if (bar.object()->getGeomExtents(extents) != eOk) return false;
      start = extents.minPoint();
      end = extents.maxPoint();
    }
  }
  middle = start - (start - end) * 0.5;
  middleCopy = middle;
  const OdGeVector3d normal = layingCutNormal;
  if (trimming) layingCutPlane = OdGePlane(middle, normal);
  start = start.orthoProject(layingCutPlane);
  end = end.orthoProject(layingCutPlane);
  middle = middle.orthoProject(layingCutPlane);
  const OdGeVector3d span = start - end;
  // A span along the laying X axis, or one without length, stays in the laying plane. Others move
  // to the parallel plane through pathPoints[4]; when trimming, that point is the path's first
  // vertex and pathPoints[5] the hit nearest the middle.
  if (span.length() >= 1e-6 && !span.isParallelTo(layingCutXAxis)) {
    if (trimming) {
      const OdDbPolyline* picked = tempPolylines[6];
      if (!pathVertex(picked, 0, pathPoints[4])) {
        CallMsgBoxById(6633, 48);
        return false;
      }
      OdDbLinePtr line = CreateLine(start, end);
      OdGePoint3dArray hits;
      const OdResult st =
          line->intersectWith(picked, OdDb::kExtendThis, OdGePlane(pathPoints[4], picked->normal()), hits);
      if (st != eOk || hits.isEmpty()) {
        CallMsgBoxById(6633, 48);
        return false;
      }
      pathPoints[5] = hits[0];
      for (unsigned i = 1; i < hits.size(); ++i)
        if (hits[i].distanceTo(middle) < pathPoints[5].distanceTo(middle)) pathPoints[5] = hits[i];
    }
    const OdGePlane through(pathPoints[4], normal);
    start = start.orthoProject(through);
    end = end.orthoProject(through);
    middle = middle.orthoProject(through);
  }
  // Without trimming, end is the point nearer pathPoints[4].
  if (!trimming && end.distanceTo(pathPoints[4]) > start.distanceTo(pathPoints[4])) std::swap(start, end);
  return true;
}

int TZBarRowInsert::checkPathCrossing(const OdDbPolyline* path) {
  if (!path) return kInvalid;
  const OdDbPolyline* picked = tempPolylines[6];
  if (!picked) return kInvalid;
  const OdGeLine3d across(pathPoints[4], path->normal());
  // Here the path's normal lies in the laying plane, so the path appears there as a straight line.
  // A segment along the direction common to both planes is tested instead, and a single hit at its
  // start q is allowed. This branch shows no message.
  if (layingCutPlane.isParallelTo(across)) {
    const OdGeVector3d v = path->normal().crossProduct(layingCutNormal);
    const OdGePoint3d q = pathPoints[4].orthoProject(layingCutPlane);
    OdDbLinePtr line = CreateLine(q, q + v);
    OdGePoint3dArray hits;
    line->intersectWith(picked, OdDb::kOnBothOperands, hits);
    if (hits.isEmpty() || (hits.size() == 1 && hits[0].isEqualTo(q))) return 0;
    return kInvalid;
  }
  OdGePoint3dArray hits;
  picked->intersectWith(path, OdDb::kOnBothOperands, layingCutPlane, hits);
  if (hits.isEmpty()) return 0;
  CallMsgBoxById(5369, 48);
  return kInvalid;
}

// The path is first turned so that its first vertex is the one nearer firstBarPoint, even when
// extend is null or zero and nothing is lengthened.
int TZBarRowInsert::extendPathToEndBars(const int32_t* extend) {
  OdDbPolyline* picked = tempPolylines[6];
  if (!picked || picked->numVerts() < 2) return kInvalid;
  OdGePoint3d first, last;
  picked->getPointAt(0, first);
  picked->getPointAt(picked->numVerts() - 1, last);
  if (first.distanceTo(firstBarPoint) > last.distanceTo(firstBarPoint)) {
    OdDbPolylinePtr turned(picked);
    const int st = ReversePolylineWithNormal(turned, layingCutNormal);
    if (st != 0) return st;
    if (turned.get() != picked) {
      // tempPolylines[6] owns a reference of its own, so the new polyline gains one before the old
      // is released; turned drops its own at the end of the scope.
      turned->addRef();
      picked->release();
      tempPolylines[6] = picked = turned.get();
    }
  }
  if (!extend || *extend == 0) return 0;
  for (int side = 0; side < 2; ++side) {
    const bool atStart = side == 0;
    const OdGePlane& barPlane = atStart ? firstBarPlane : lastBarPlane;
    const OdGePoint3d& barPoint = atStart ? firstBarPoint : lastBarPoint;
    OdGeLine3d meet;
    if (!barPlane.intersectWith(OdGePlane(first, picked->normal()), meet)) continue;
    OdDbLinePtr probe = CreateLine(barPoint, barPoint + meet.direction());
    OdGePoint3dArray hits;
    probe->intersectWith(picked, OdDb::kExtendThis, layingCutPlane, hits);
    // A hit means that the path, seen in the laying plane, already reaches the line through this
    // bar point, so this end stays as it is.
    if (!hits.isEmpty()) continue;
    // Read again on each pass because extending the start adds a vertex: a path of 4 vertices has
    // 5 when the end is handled.
    const unsigned n = picked->numVerts();
    OdGePoint3d endPoint;
    picked->getPointAt(atStart ? 0 : n - 1, endPoint);
    const OdGeVector3d tangent = outwardTangent(picked, atStart);
    OdGePoint3d reached;
    if (tangent.isZeroLength() || !OdGeLine3d(endPoint, tangent).intersectWith(barPlane, reached)) return kInvalid;
    const OdGePoint2d flat = flatPoint(picked, reached);
    if (atStart) {
      picked->addVertexAt(0, flat, 0.0);
    } else {
      // A last vertex's bulge has no effect in an open path until another vertex follows it. It is
      // cleared so that the added segment is straight.
      picked->setBulgeAt(n - 1, 0.0);
      picked->addVertexAt(n, flat, 0.0);
    }
  }
  return 0;
}

// distance is input and output: its sign flips at most once, and a second failure returns 5. For a
// target 50 from a straight path, a shift to the right side leaves the curve 0 away and one to the
// wrong side 100 away, which exceeds the tolerance of 50 and flips the sign.
int TZBarRowInsert::findOffsetSide(const OdDbPolyline* path, const OdGePoint3d&, const OdGePoint3d& target,
                                   double& distance, bool strictCount) {
  const OdGeTol tol(std::fabs(distance));
  OdGePoint3dArray points;
  OdGeDoubleArray bulges;
  GetPolylineVertices(path, points, bulges);
  bool flipped = false;
  for (;;) {
    OdDbPolylinePtr rebuilt;
    if (MakePolylineFromPoints(points, &bulges, path->normal(), rebuilt) != 0 || rebuilt.isNull()) return kInvalid;
    rebuilt->setClosed(path->isClosed());
    OdDbPolylinePtr shifted;
    const int st = MakeShiftedPolyline(rebuilt.get(), distance, shifted, strictCount ? 1 : 0);
    if (st == kNoCurve) {
      if (flipped) return kInvalid;
      flipped = true;
      distance = -distance;
      continue;
    }
    if (st != 0) return st;
    OdGePoint3d closest;
    if (shifted->getClosestPointTo(target, closest, true) != eOk || closest.isEqualTo(target, tol)) return 0;
    if (flipped) return kInvalid;
    flipped = true;
    distance = -distance;
  }
}

int TZBarRowInsert::offsetPathThroughPoint(const OdDbPolyline* path, const OdGePoint3d& base,
                                           const OdGePoint3d& target, OdDbPolylinePtr& result, bool strictCount) {
  if (!path) return kNoCurve;
  const OdGePlane plane(base, path->normal());
  const OdGePoint3d onPlane = target.orthoProject(plane);
  // The part of the target that lies off the path's plane is set aside, so the offset is worked
  // out in the plane and the result translated afterwards.
  const OdGeVector3d shift = target - onPlane;
  double d = base.distanceTo(onPlane);
  // Repeats the first vertex at the end before clearing the closed flag, so the outline stays
  // whole. The former last vertex keeps its bulge, and with it a curved closing segment.
  auto openUp = [](OdDbPolyline* polyline) {
    if (!polyline->isClosed()) return;
    OdGePoint3d first;
    polyline->getPointAt(0, first);
    polyline->addVertexAt(polyline->numVerts(), flatPoint(polyline, first), 0.0);
    polyline->setClosed(false);
  };
  // Must run before openUp: a closed square stored as five vertices, the last equal to the first,
  // drops to four and is then opened with five instead of six.
  auto dropClosingDuplicate = [](OdDbPolyline* polyline) {
    if (!polyline->isClosed() || polyline->numVerts() < 2) return;
    OdGePoint3d first, last;
    polyline->getPointAt(0, first);
    polyline->getPointAt(polyline->numVerts() - 1, last);
    if (first.isEqualTo(last)) polyline->removeVertexAt(polyline->numVerts() - 1);
  };
  if (d < 1e-5) {
    OdRxObjectPtr clone = path->clone();
    result = OdDbPolyline::cast(clone);
    if (result.isNull()) {
      DebugTrace(u"-> Failed: the path could not be copied");
      return kNoCopy;
    }
    dropClosingDuplicate(result.get());
    openUp(result.get());
    return 0;
  }
  int st = findOffsetSide(path, base, target, d, strictCount);
  if (st != 0) return st;
  if (MakeShiftedPolyline(path, d, result, strictCount ? 1 : 0) != 0 || result.isNull()) return kNoCurve;
  OdGePoint3d closest;
  if (result->getClosestPointTo(target, closest, true) == eOk && closest.distanceTo(onPlane) > std::fabs(d) &&
      ExtendOffsetEndsToNormals(path, result.get()) != 0)
    return kInvalid;
  dropClosingDuplicate(result.get());
  // Compared before openUp, which adds a vertex and clears the closed flag read here. A closed
  // result may differ in vertex count unless strictCount is set.
  if (path->numVerts() != result->numVerts() && (strictCount || !result->isClosed())) return kInvalid;
  if (shift.length() > 0.0) result->transformBy(OdGeMatrix3d::translation(shift));
  openUp(result.get());
  return 0;
}
