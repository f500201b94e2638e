// Breaking a row at a place along its path: the place found from points near the path, from a cutting
// line across edge polylines that run through the bars' outline, or from a cutting polyline; then the
// split into this row, a new row and single bars.
#include <algorithm>
#include <cmath>
#include <limits>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "DbMemoryFiler.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"

namespace {

// Stands for "no crossing found yet". As the largest double it loses to a real distance in
// std::min, so the searches need no special first case, and it can be tested by equality because
// it is assigned and never computed.
constexpr double kNoPlace = std::numeric_limits<double>::max();
// A break place this near an end of the path is the end itself.
constexpr double kEndTolerance = 1e-6;
const double kPi = 3.14159265358979323846;

OdResult pointAtDist(const OdDbCurve* curve, double distance, OdGePoint3d& point) {
  double param = 0.0;
  const OdResult st = curve->getParamAtDist(distance, param);
  return st != eOk ? st : curve->getPointAtParam(param, point);
}

OdResult distAtPoint(const OdDbCurve* curve, const OdGePoint3d& point, double& distance) {
  double param = 0.0;
  OdResult st = eOk;
  // The kit can throw for a point off the curve instead of returning a result, so both ways end as
  // a code here. An exception carrying eOk becomes eInvalidInput; otherwise the callers would go
  // on with a distance that was never set.
  try {
    st = curve->getParamAtPoint(point, param);
    if (st == eOk) st = curve->getDistAtParam(param, distance);
  } catch (const OdError& e) {
    st = e.code() != eOk ? e.code() : eInvalidInput;
  }
  return st;
}

// A row without a path cannot be broken.
bool firstVertex(const OdDbPolylinePtr& path, OdGePoint3d& start) {
  if (path.isNull() || path->numVerts() == 0) return false;
  path->getPointAt(0, start);
  return true;
}

// The break place at the best distance found: 5 for none, 353 at an end of the path.
Orva::ErrorStatus placeAt(const OdDbPolyline* path, double best, OdGePoint3d& breakPoint, double& breakDistance) {
  if (best == kNoPlace) return 5;
  // The point is written before the end test, so with 353 breakPoint already holds the end while
  // breakDistance keeps the caller's value. On a path of length 1000 a best of 999.9999995 is 5e-7
  // from the end and gives 353; a best of 999.9 is accepted.
  if (pointAtDist(path, best, breakPoint) != eOk) return 5;
  double pathLength = 0.0;
  PolylineLength(path, pathLength);
  if (std::fabs(best) <= kEndTolerance || std::fabs(best - pathLength) <= kEndTolerance) return 353;
  breakDistance = best;
  return 0;
}

// The path moved onto q (measured on the path: lengths along it stay those of the path), else its
// offset through q.
int edgeThrough(const OdDbPolyline* path, const OdGePoint3d& pathStart, const OdGePoint3d& q, bool measured,
                OdDbPolylinePtr& edge) {
  if (!measured) return OffsetPolylineThroughPoint(path, pathStart, q, edge, nullptr, 1);
  OdGePoint3d nearest;
  // The search runs on the extended path. A point beyond an end then has its foot beyond that end
  // too, and the copy moves sideways only; with the foot held at the end vertex the copy would
  // also slide lengthwise and its distances would no longer be those of the path.
  const OdResult st = path->getClosestPointTo(q, nearest, true);
  if (st != eOk) return st;
  return CopyPolylineMoved(path, nearest, q, edge, nullptr);
}

// The pieces a failed split made leave the cut and the drawing again.
void dropPieces(OdDbObjectId cutId, const OdArray<OdDbObjectId>& ids) {
  // The id leaves the cut before the piece is erased, so that the cut keeps no reference to an
  // erased object. If the cut cannot be opened the pieces are erased all the same.
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
  for (const OdDbObjectId& id : ids) {
    if (cut.openStatus() == eOk) cut.object()->removeBarReference(id);
    OdDbObjectPtr piece = id.openObject(OdDb::kForWrite);
    if (!piece.isNull()) piece->erase(true);
  }
}

// Moves the entries [from, from + count) of a per-bar list onto the end of another; missing ones are left.
template <class T>
void moveEntries(const OdArray<T>& from, unsigned first, unsigned count, OdArray<T>& to) {
  for (unsigned k = first; k < first + count && k < from.size(); ++k) to.append(from[k]);
}

}  // namespace

// The free polylines a split hands out; whatever no new row took is destroyed with them.
struct YlRcBarRowReference::BreakRests {
  OdArray<OdDbEntity*> first, second;
  OdArray<int32_t> firstKinds, secondKinds;
  // Runs on every way out of the split, failures included, so no return there has to free the
  // polylines itself.
  ~BreakRests() {
    freeVertPoly(first);
    freeVertPoly(second);
  }
};

// ---- variable-row hooks; an ordinary row has no free polylines

OdArray<OdDbEntity*> YlRcBarRowReference::getPolyArray(OdArray<int32_t>& kinds, bool) {
  kinds.clear();
  return OdArray<OdDbEntity*>();
}

Orva::ErrorStatus YlRcBarRowReference::appendFreePoly(const OdArray<OdDbEntity*>&, const OdArray<int32_t>&, bool) {
  return 0;
}

// Success with empty lists: the split calls this for every row, and an ordinary one goes on to the
// path with nothing to hand to the new piece.
Orva::ErrorStatus YlRcBarRowReference::breakPolyline(const OdGePoint3d&, OdSmartPtr<OdDbPolyline>,
                                                     OdArray<OdDbEntity*>&, OdArray<OdDbEntity*>&,
                                                     OdArray<int32_t>&, OdArray<int32_t>&) {
  return 0;
}

// ---- the public forms

bool YlRcBarRowReference::breakRowRef(const OdArray<OdGePoint3d>& points, const OdGeVector3d& direction,
                                      OdDbObjectId& newRowId, OdDbObjectId& firstSingleId,
                                      OdDbObjectId& lastSingleId, bool keepRows) {
  OdGePoint3d pathStart, breakPoint;
  if (!firstVertex(poly, pathStart)) return false;
  double distance = 0.0;
  if (breakSegmentPoly(points, direction, pathStart, breakPoint, distance) != 0) return false;
  if (!objectId().isNull() && !isWriteEnabled()) upgradeOpen();
  const uint8_t kind = rowKind;
  // Changed before the split because the new piece is copied from this row. A failed split puts
  // the old value back, so both exits must stay paired with this line.
  if (rowKind == 2) rowKind = 0;
  if (breakRowRef(direction, pathStart, breakPoint, distance, newRowId, firstSingleId, lastSingleId, keepRows))
    return true;
  rowKind = kind;
  return false;
}

bool YlRcBarRowReference::breakRowRef(const OdGePoint3d& cutStart, const OdGePoint3d& cutEnd,
                                      const OdGeVector3d& direction, const OdArray<OdGePoint3d>& edgePoints,
                                      OdDbObjectId& newRowId, OdDbObjectId& firstSingleId,
                                      OdDbObjectId& lastSingleId, bool keepRows) {
  OdGePoint3d pathStart, breakPoint;
  if (!firstVertex(poly, pathStart)) return false;
  double distance = 0.0;
  const Orva::ErrorStatus st =
      breakEdgePoly(cutStart, cutEnd, direction, pathStart, edgePoints, breakPoint, distance);
  // An end hit counts as success here: no split is made, the row is not opened for write, and the
  // caller gets the row's own id as the new row.
  if (st == 353) {
    // The cut only touches an end: the row stays whole and stands for the part beyond.
    newRowId = objectId();
    return true;
  }
  if (st != 0) return false;
  return breakRowRef(direction, pathStart, breakPoint, distance, newRowId, firstSingleId, lastSingleId, keepRows);
}

bool YlRcBarRowReference::breakRowRef(OdSmartPtr<OdDbPolyline> cutter, const OdGeVector3d& direction,
                                      OdArray<OdDbObjectId>& ids, bool keepRows) {
  OdGePoint3d pathStart, breakPoint;
  if (!firstVertex(poly, pathStart)) return false;
  double distance = 0.0;
  const Orva::ErrorStatus st = breakEdgePoly(cutter, direction, pathStart, breakPoint, distance);
  // As with the cutting line, an end hit is success, but here the caller's list is left as it is.
  if (st == 353) return true;
  if (st != 0) return false;
  if (!objectId().isNull() && !isWriteEnabled()) upgradeOpen();
  const uint8_t kind = rowKind;
  if (rowKind == 2) rowKind = 0;
  OdDbObjectId made[3];
  if (!breakRowRef(direction, pathStart, breakPoint, distance, made[0], made[1], made[2], keepRows)) {
    rowKind = kind;
    return false;
  }
  // Ids already in the caller's list are taken out first, so a made piece moves to the end of the
  // list instead of being entered twice.
  for (const OdDbObjectId& id : made) {
    OdArray<OdDbObjectId>::size_type at = 0;
    if (ids.find(id, at)) ids.removeAt(at);
  }
  for (const OdDbObjectId& id : made)
    if (!id.isNull()) ids.append(id);
  return !ids.isEmpty();
}

// ---- the place from points near the path

Orva::ErrorStatus YlRcBarRowReference::breakSegmentPoly(const OdArray<OdGePoint3d>& points,
                                                        const OdGeVector3d& direction, const OdGePoint3d&,
                                                        OdGePoint3d& breakPoint, double& breakDistance) {
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  OdGePlane plane;
  if (getPlanePoly(plane) != 0) return 5;
  double pathLength = 0.0;
  PolylineLength(poly.get(), pathLength);
  double best = kNoPlace;
  // Every point is tried against every segment, since which segment a point belongs to is known
  // only once its bar has met the path. The smallest distance wins, so of several valid places the
  // one nearest the path's start is the break.
  for (unsigned i = 0; i + 1 < poly->numVerts(); ++i)
    for (const OdGePoint3d& p : points) breakSegment(i, p, direction, plane, pathLength, best);
  if (best == kNoPlace) return 5;
  if (pointAtDist(poly.get(), best, breakPoint) != eOk) return 5;
  breakDistance = best;
  return 0;
}

void YlRcBarRowReference::breakSegment(unsigned int segment, const OdGePoint3d& point, const OdGeVector3d& direction,
                                       const OdGePlane& pathPlane, double pathLength, double& best) {
  const OdGeVector3d pathNormal = poly->normal();
  const bool angleSet = getRowType(TZBarRow::eRowAngle) == TZBarRow::eRowAngleSet;
  const bool alongNormal = direction.isCodirectionalTo(pathNormal);
  // The direction of a bar through the point.
  OdGeVector3d t;
  switch (poly->segType(segment)) {
    case OdDbPolyline::kLine: {
      OdGeLineSeg3d line;
      poly->getLineSegAt(segment, line);
      t = line.endPoint() - line.startPoint();
      // The fixed bar direction applies only when looking along the path's normal with an
      // insertion angle set. Otherwise a bar on a straight segment is taken at a right angle to
      // it, and on an arc it runs through the centre or, seen from another direction, at a right
      // angle to the chord.
      if (alongNormal && angleSet) {
        if (getTraceRef(pathNormal, t, -1) != 0) return;
      } else {
        t.rotateBy(kPi / 2.0, direction);
      }
      break;
    }
    case OdDbPolyline::kArc: {
      OdGeCircArc3d arc;
      poly->getArcSegAt(segment, arc);
      if (!alongNormal) {
        t = arc.endPoint() - arc.startPoint();
        t.rotateBy(kPi / 2.0, direction);
      } else if (!angleSet) {
        t = point - arc.center();
      } else if (getTraceRef(pathNormal, t, -1) != 0) {
        return;
      }
      break;
    }
    default:
      return;
  }
  // w is the normal of the plane that holds both the bar and the viewing direction; cutting the
  // path's plane with it gives the bar's line there. If the bar runs along the viewing direction,
  // w has no length, there is no such plane, and the point gives no place.
  const OdGeVector3d w = (-t).crossProduct(direction);
  if (AreNearlyEqual(w.length(), 0.0, 1e-6)) return;
  OdGeLine3d across;
  if (!OdGePlane(point, w).intersectWith(pathPlane, across)) return;
  OdGePoint3d x, second;
  if (!IntersectPolylineWithLine(across, poly.get(), x, second)) return;
  OdGePoint3d met;
  if (!OdGePlane(point, direction).intersectWith(OdGeLine3d(x, direction), met)) return;
  double d = 0.0;
  if (distAtPoint(poly.get(), x, d) != eOk) return;
  const OdGePoint3d local = OdGePoint3d(x).transformBy(OdGeMatrix3d::worldToPlane(pathNormal));
  // The line across may meet the path on some other segment than the one whose direction was used,
  // and such a hit is dropped. The ends of the path are dropped too, so this search ends in 5
  // rather than 353 when only an end is met.
  if (!IsPointOnPolylineSegment(poly.get(), segment, local, kEndTolerance)) return;
  if (std::fabs(d) > kEndTolerance && std::fabs(d - pathLength) > kEndTolerance) best = std::min(best, d);
}

// ---- the place from a cutting line

Orva::ErrorStatus YlRcBarRowReference::breakEdgePoly(const OdGePoint3d& cutStart, const OdGePoint3d& cutEnd,
                                                     const OdGeVector3d& direction, const OdGePoint3d& pathStart,
                                                     const OdArray<OdGePoint3d>& edgePoints, OdGePoint3d& breakPoint,
                                                     double& breakDistance) {
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  // On a straight path, or with parallel bars, the edge is a moved copy of the path and its
  // distances are already path distances. Otherwise it is an offset, whose arcs differ in length:
  // with radial bars, 1500 along an edge of radius 1500 is one radian, and so 1000 along a path of
  // radius 1000.
  const bool measured = getRowType(TZBarRow::eRowPath) == TZBarRow::eRowPathStraight ||
                        getRowType(TZBarRow::eRowAngle) == TZBarRow::eRowAngleSet;
  const TZBarRow::TZTypeRow kind = getRowType(TZBarRow::eRowDefinition);
  const bool freeLength = kind == TZBarRow::eRowDefFreeLength || kind == TZBarRow::eRowDefFreeLength3d;
  const OdGePlane working(cutStart, direction);
  double best = kNoPlace;
  for (unsigned k = 0; k < edgePoints.size(); ++k) {
    OdDbPolylinePtr edge;
    // For free-length rows the index k itself picks the vertex, so edgePoints only gives the
    // number of edges and its coordinates are not read. An edge that cannot be made is passed
    // over; the search fails only when no edge yields a place.
    const int st = freeLength ? makeVertexPoly(working, static_cast<int>(k), direction, edge)
                              : edgeThrough(poly.get(), pathStart, edgePoints[k], measured, edge);
    // An edge through the bars' vertices starts at the first bar, not at the path's start: its
    // distances are always taken over to the path.
    if (st == 0 && !edge.isNull())
      breakAtDist(edge, cutStart, cutEnd, direction, measured && !freeLength, best);
  }
  return placeAt(poly.get(), best, breakPoint, breakDistance);
}

void YlRcBarRowReference::breakAtDist(OdSmartPtr<OdDbPolyline> edge, const OdGePoint3d& cutStart,
                                      const OdGePoint3d& cutEnd, const OdGeVector3d& direction, bool measured,
                                      double& best) {
  // Normal of the plane through the cutting line and the viewing direction. It has no length when
  // the cut's two points coincide or when the cut runs along the viewing direction, and then
  // nothing can be cut.
  const OdGeVector3d across = (cutStart - cutEnd).crossProduct(direction);
  if (edge.isNull() || across.isZeroLength()) return;
  OdGePlane edgePlane;
  OdDb::Planarity planarity = OdDb::kNonPlanar;
  if (edge->getPlane(edgePlane, planarity) != eOk || planarity != OdDb::kPlanar) return;
  OdGeLine3d line;
  if (!OdGePlane(cutStart, across).intersectWith(edgePlane, line)) return;
  OdGePoint3d x, second;
  int count = 0;
  if (!IntersectPolylineWithLine(line, edge.get(), x, second, &count)) return;
  // A bent edge can be crossed twice; the crossing nearer the start of the cut is taken, so the
  // order of the cut's two points matters.
  if (count >= 2 && second.distanceTo(cutStart) < x.distanceTo(cutStart)) x = second;
  OdGePoint3d met;
  if (!OdGePlane(cutStart, direction).intersectWith(OdGeLine3d(x, direction), met)) return;
  double d = 0.0;
  if (distAtPoint(edge.get(), x, d) != eOk) return;
  double edgeLength = 0.0;
  PolylineLength(edge.get(), edgeLength);
  double value = d;
  if (!measured && getDistAtEdge(edge.get(), d, value) != 0) return;
  // A cut through an end of the edge decides alone: the row's end is met there.
  if (d == 0.0 || d == edgeLength) best = value;
  else best = std::min(best, value);
}

Orva::ErrorStatus YlRcBarRowReference::getDistAtEdge(const OdDbCurve* edge, double edgeDistance,
                                                     double& pathDistance) {
  if (!edge || poly.isNull()) return 5;
  if (const OdDbPolyline* flat = OdDbPolyline::cast(edge).get()) {
    if (flat->numVerts() < 2) return 5;
  } else if (!edge->isKindOf(OdDb3dPolyline::desc())) {
    return 5;
  }
  OdGePoint3d p;
  OdResult st = edge->getPointAtDist(edgeDistance, p);
  if (st != eOk) return st;
  OdGeVector3d barNormal;
  // Without a fixed angle the bar direction changes along the path, so it is asked for at the edge
  // point itself.
  if (getRowType(TZBarRow::eRowAngle) != TZBarRow::eRowAngleSet) {
    const Orva::ErrorStatus ds = getInsAngle(poly, p, edgeDistance, barNormal, false);
    if (ds != 0) return ds;
  } else {
    // Bars of a fixed insertion angle are parallel: the direction at the edge's start serves for all.
    OdGePoint3d start;
    if ((st = edge->getStartPoint(start)) != eOk) return st;
    const Orva::ErrorStatus ds = getInsAngle(poly, start, 0.0, barNormal, false);
    if (ds != 0) return ds;
    // The direction obtained belongs to a bar at a right angle, so only the difference is turned:
    // an insertion angle of 90 degrees turns nothing, one of 60 degrees turns by -30 degrees about
    // the row's axis.
    barNormal.rotateBy(angleInsert - kPi / 2.0, rowAxis);
  }
  if (barNormal.isZeroLength()) return 5;
  OdGePlane pathPlane;
  if (getPlanePoly(pathPlane) != 0) return 5;
  // The bar through the edge point, where it meets the path.
  OdGeLine3d line;
  // barNormal is the normal of the bar's plane, so this line is the trace of the bar in the path's
  // plane. Of two crossings with the path, the one nearer the edge point is used below.
  if (!OdGePlane(p, barNormal.normal()).intersectWith(pathPlane, line)) return 5;
  OdGePoint3d x, second;
  int count = 0;
  if (!IntersectPolylineWithLine(line, poly.get(), x, second, &count)) return 5;
  if (count >= 2 && second.distanceTo(p) < x.distanceTo(p)) x = second;
  return distAtPoint(poly.get(), x, pathDistance) == eOk ? 0 : 5;
}

// ---- the place from a cutting polyline

Orva::ErrorStatus YlRcBarRowReference::breakEdgePoly(OdSmartPtr<OdDbPolyline> cutter, const OdGeVector3d& direction,
                                                     const OdGePoint3d&, OdGePoint3d& breakPoint,
                                                     double& breakDistance) {
  const TZBarRow::TZTypeRow kind = getRowType(TZBarRow::eRowDefinition);
  if (kind == TZBarRow::eRowDefFreeLength || kind == TZBarRow::eRowDefFreeLength3d) return 5;
  if (cutter.isNull() || poly.isNull() || poly->numVerts() < 2) return 5;
  OdGePlane cutterPlane;
  OdDb::Planarity planarity = OdDb::kNonPlanar;
  OdResult kit = cutter->getPlane(cutterPlane, planarity);
  if (kit != eOk) return kit;
  const OdGePlane plane(cutterPlane.pointOnPlane(), cutterPlane.normal());
  OdArray<OdDbEntityPtr> edges;
  const Orva::ErrorStatus st = projectEdgePolys(plane, direction, edges);
  if (st != 0) return st;
  double best = kNoPlace;
  for (const OdDbEntityPtr& entity : edges) {
    const OdDbCurve* edge = OdDbCurve::cast(entity).get();
    if (!edge) continue;
    OdGePoint3dArray crossings;
    try {
      // An edge the kit cannot intersect with the cutter is passed over, and the other edges can
      // still give the place.
      entity->intersectWith(cutter.get(), OdDb::kOnBothOperands, plane, crossings);
    } catch (const OdError&) {
      continue;
    }
    double nearest = kNoPlace;
    for (const OdGePoint3d& x : crossings) {
      double d = 0.0;
      // Crossings at the edge's start are ignored here, while those at its end are kept and can
      // come out of placeAt as 353. For each edge only its nearest crossing is converted to a path
      // distance; then the smallest over the edges counts.
      if (distAtPoint(edge, x, d) == eOk && std::fabs(d) > kEndTolerance) nearest = std::min(nearest, d);
    }
    double converted = 0.0;
    if (nearest != kNoPlace && getDistAtEdge(edge, nearest, converted) == 0) best = std::min(best, converted);
  }
  return placeAt(poly.get(), best, breakPoint, breakDistance);
}

Orva::ErrorStatus YlRcBarRowReference::projectEdgePolys(const OdGePlane& plane, const OdGeVector3d& direction,
                                                        OdArray<OdDbEntityPtr>& edges) {
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  switch (getRowType(TZBarRow::eRowDefinition)) {
    case TZBarRow::eRowDefFreeLength3d: {
      // A variable row's own edges: the first of its first list and its second list from entry 1 on.
      OdArray<int32_t> firstKinds, secondKinds;
      // These entities stay the property of the row and must not be deleted here. Only their
      // projections go into edges, and null entries, the fillers, are skipped below.
      const OdArray<OdDbEntity*> first = getPolyArray(firstKinds, true);
      const OdArray<OdDbEntity*> second = getPolyArray(secondKinds, false);
      if (first.isEmpty() && second.isEmpty()) return 5;
      OdArray<OdDbEntity*> own;
      if (!first.isEmpty()) own.append(first[0]);
      for (unsigned i = 1; i < second.size(); ++i) own.append(second[i]);
      for (OdDbEntity* e : own) {
        if (!e) continue;
        OdDbEntityPtr projected;
        const int st = Project3dPolylineToPlane(OdDb3dPolyline::cast(e).get(), plane, projected);
        if (st != 0) return st;
        edges.append(projected);
      }
      return 0;
    }
    case TZBarRow::eRowDefCommon: {
      OdGePoint3d q, r;
      // An ordinary row is represented by two edges, one through each limit point of its bars as
      // seen along the direction.
      Orva::ErrorStatus st = getLimitPoints(direction, q, r, -1);
      if (st != 0) return st;
      const bool measured = getRowType(TZBarRow::eRowPath) == TZBarRow::eRowPathStraight ||
                            getRowType(TZBarRow::eRowAngle) == TZBarRow::eRowAngleSet;
      OdGePoint3d pathStart;
      poly->getPointAt(0, pathStart);
      for (const OdGePoint3d& limit : {q, r}) {
        OdDbPolylinePtr edge;
        if ((st = edgeThrough(poly.get(), pathStart, limit, measured, edge)) != 0) return st;
        edges.append(edge);
      }
      return 0;
    }
    case TZBarRow::eRowDefFreeLength: {
      int32_t vertices = 0;
      {
        // The inner block ends the pointer to the definition before the edges are made; only the
        // vertex count is needed from it.
        PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead, true);
        if (def.openStatus() != eOk) return def.openStatus();
        vertices = def.object()->getVertNr();
      }
      for (int32_t i = 0; i < vertices; ++i) {
        OdDbPolylinePtr edge;
        const Orva::ErrorStatus st = makeVertexPoly(plane, i, direction, edge);
        if (st != 0) return st;
        edges.append(edge);
      }
      return 0;
    }
    default:
      return 5;
  }
}

// ---- the split

Orva::ErrorStatus YlRcBarRowReference::breakPolyline(const OdGePoint3d& breakPoint,
                                                     OdSmartPtr<OdDbPolyline>& secondPath, BreakRests& rests) {
  if (poly.isNull()) return 5;
  // The free polylines are cut first, while the row still has its whole path, because a variable
  // row cuts them by the plane across the row at this point. The path is replaced last. A failure
  // in between can leave them already cut, so the caller must restore the row from its saved
  // record.
  Orva::ErrorStatus st =
      breakPolyline(breakPoint, poly, rests.first, rests.second, rests.firstKinds, rests.secondKinds);
  if (st != 0) return st;
  OdDbPolylinePtr before, after;
  st = SplitPolylineAtPoint(breakPoint, poly.get(), before, after, poly->normal(), false);
  if (st != 0) return st;
  if (before.isNull() || after.isNull()) return 5;
  secondPath = after;
  return createPoly(before, nullptr, nullptr);
}

OdSmartPtr<YlRcBarRowReference> YlRcBarRowReference::breakCopy() const {
  // The exact class is tested, not kinship: the plain constructor would turn a derived row into an
  // ordinary one and lose what it adds, such as a variable row's free polylines.
  if (isA() == YlRcBarRowReference::desc())
    return OdSmartPtr<YlRcBarRowReference>(new YlRcBarRowReference(*this, true, 1.0), kOdRxObjAttach);
  // A row of a derived kind is copied as its own kind: its record carries what it adds to the row.
  OdSmartPtr<YlRcBarRowReference> copy = YlRcBarRowReference::cast(isA()->create());
  if (copy.isNull()) return copy;
  copy->copyThroughFiler(*this, true);
  copy->rowRefId = rowRefId;
  copy->emptyBarCutIdArr();
  copy->tempScale = 1.0;
  copy->firstNumber = 0.0;
  return copy;
}

bool YlRcBarRowReference::breakRowRef(const OdGeVector3d&, const OdGePoint3d& pathStart,
                                      const OdGePoint3d& breakPoint, double breakDistance, OdDbObjectId& newRowId,
                                      OdDbObjectId& firstSingleId, OdDbObjectId& lastSingleId, bool keepRows) {
  if (poly.isNull()) return false;
  if (!objectId().isNull() && !isWriteEnabled()) upgradeOpen();
  assertWriteEnabled();
  const double d = breakDistance;
  const bool angleSet = getRowType(TZBarRow::eRowAngle) == TZBarRow::eRowAngleSet;
  OdGeVector3d startTangent;
  // Taken from the whole path, as the reference for the second part's insertion angle. Failing
  // here, or at the frames below, leaves the row unchanged, since nothing has been replaced yet.
  if (angleSet && PolylineTangentAtPoint(poly.get(), pathStart, startTangent) != 0) return false;

  // The spacings before the break go to the first part, those after it to the second; the one the
  // break falls into goes to neither.
  OdArray<double> spaces;
  spaceList(spaces);
  OdArray<double> firstSpaces, secondSpaces;
  // A break on the first bar, or before it, gives all bars to the second part. With a first offset
  // of 50 and a break at 20, that part begins with an offset of 30 and takes all spacings.
  const bool atOrBeforeFirst = prvOds > d || std::fabs(d - prvOds) <= kEndTolerance;
  double newFirst = -1.0, oldLast = -1.0;
  bool barBeyond = atOrBeforeFirst;
  if (atOrBeforeFirst) {
    newFirst = prvOds - d;
    secondSpaces = spaces;
  } else {
    // a is the place of the bar last reached. With a first offset of 50, spacings 200, 200, 200
    // and a break at 300, bars stand at 50, 250, 450 and 650: the first part keeps one spacing and
    // ends 50 past its last bar, the second starts 150 before its first bar and keeps one spacing.
    // A break exactly on a later bar gives that bar to the second part.
    double a = prvOds;
    for (double s : spaces) {
      if (barBeyond) {
        secondSpaces.append(s);
        continue;
      }
      a += s;
      if (a < d) {
        firstSpaces.append(s);
        continue;
      }
      newFirst = a - d;
      oldLast = s - newFirst;
      barBeyond = true;
    }
    // Past the last bar the row keeps every bar and ends at the break.
    if (!barBeyond) oldLast = d - a;
  }
  const bool firstKeepsBar = !atOrBeforeFirst;
  // A part with at least one spacing stays a row. A part with a single bar stays a row only under
  // keepRows and otherwise becomes a single bar; a part without bars is not made at all.
  const bool makeRow = !secondSpaces.isEmpty() || (keepRows && barBeyond);
  const bool lastSingle = !makeRow && barBeyond;
  const bool keepFirst = !firstSpaces.isEmpty() || (keepRows && firstKeepsBar);
  const bool firstSingle = !keepFirst && firstKeepsBar;
  // Bars [0, firstBars) stay with the first part; the second part starts at bar firstBars.
  const unsigned firstBars = firstKeepsBar ? firstSpaces.size() + 1 : 0;

  // Copies, because the row's own lists are emptied further down while both parts still have to
  // draw their entries from the full ones.
  const OdArray<int32_t> indices = indDefArray;
  const bool hasOffsets = offsetArray != nullptr;
  const OdArray<OdGeVector3d> offsets = hasOffsets ? *offsetArray : OdArray<OdGeVector3d>();

  struct Frame {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
  } lastFrame, firstFrame;
  OdGeMatrix3d matrix;
  // The single bars' frames and the insertion point are read now because they depend on the whole
  // path, which the split replaces.
  if (lastSingle && getMatrix(static_cast<int32_t>(firstBars), matrix, &lastFrame.origin, &lastFrame.x,
                              &lastFrame.y, &lastFrame.z) != 0)
    return false;
  if (firstSingle && getMatrix(0, matrix, &firstFrame.origin, &firstFrame.x, &firstFrame.y, &firstFrame.z) != 0)
    return false;
  const OdGePoint3d insertion = getInsPoint(-1);

  // The row as it was, to come back to when a piece cannot be made.
  OdDbMemoryFilerPtr saved = OdDbMemoryFiler::createObject();
  saved->setFilerType(OdDb::kCopyFiler);
  saved->setDatabase(database());
  dwgOutFields(saved.get());
  OdArray<OdDbObjectId> made;
  // Takes back whatever has been made so far: the pieces first, then this row, whose lists and
  // path are dropped before the record is read from its beginning. It must be called from every
  // failure after the record is saved.
  auto fail = [&]() {
    dropPieces(formworkCutId, made);
    saved->seek(0, OdDb::kSeekFromStart);
    destroyArray();
    poly.release();
    dwgInFields(saved.get());
    return false;
  };

  BreakRests rests;
  OdDbPolylinePtr secondPath;
  if (breakPolyline(breakPoint, secondPath, rests) != 0) return fail();

  // Every piece is in the drawing before this row changes.
  OdDbObjectId rowId, firstId, lastId;
  if (makeRow) {
    OdSmartPtr<YlRcBarRowReference> piece = breakCopy();
    if (piece.isNull()) return fail();
    if (!rests.first.isEmpty() || !rests.second.isEmpty()) {
      // A variable row stores copies of what it is handed, so the polylines still belong to rests
      // and are destroyed with it.
      piece->appendFreePoly(rests.first, rests.firstKinds, false);
      piece->appendFreePoly(rests.second, rests.secondKinds, false);
    }
    // The copy still carries the per-bar lists of the whole row. They are emptied so that entry 0
    // of the new lists belongs to bar firstBars, the piece's first bar.
    piece->releaseIndDefArray();
    piece->releaseOffsetArray();
    if (piece->createPoly(secondPath, &refDirection, &rowAxis) != 0) return fail();
    const unsigned count = secondSpaces.size() + 1;
    moveEntries(indices, firstBars, count, piece->indDefArray);
    if (hasOffsets) {
      piece->offsetArray = new OdArray<OdGeVector3d>;
      moveEntries(offsets, firstBars, count, *piece->offsetArray);
    }
    piece->releaseDist();
    for (double s : secondSpaces) piece->appendDist(1.0, s);
    piece->setOdskok(newFirst, true);
    // The insertion point moves by as much as the path's start does.
    piece->setInsPoint(insertion + (breakPoint - pathStart));
    if (angleSet && !piece->poly.isNull()) {
      OdGePoint3d start;
      OdGeVector3d tangent;
      piece->poly->getPointAt(0, start);
      // Adds the turn between the two starting tangents, so that the bars of the second part keep
      // their direction although its path starts at another angle. On a straight path the turn is
      // zero and the angle stays.
      if (PolylineTangentAtPoint(piece->poly.get(), start, tangent) == 0)
        piece->setAngleInsert(tangent.angleTo(startTangent, piece->poly->normal()) + angleInsert);
    }
    piece->setPropertiesFrom(this, true);
    if (appendBarReference(piece.get(), rowId) != 0 || rowId.isNull()) return fail();
    made.append(rowId);
  }
  if (lastSingle) {
    if (newRefFromRow(lastFrame.origin, lastFrame.x, lastFrame.y, lastFrame.z, static_cast<int>(firstBars), lastId) !=
            0 ||
        lastId.isNull())
      return fail();
    made.append(lastId);
  }
  if (firstSingle) {
    if (newRefFromRow(firstFrame.origin, firstFrame.x, firstFrame.y, firstFrame.z, 0, firstId) != 0 ||
        firstId.isNull())
      return fail();
    made.append(firstId);
  }

  // The path was already shortened by breakPolyline; the spacings, per-bar lists and last offset
  // are now cut to match it. The first offset stays, as the start of the path has not moved.
  if (keepFirst) {
    releaseDist();
    releaseIndDefArray();
    moveEntries(indices, 0, firstBars, indDefArray);
    if (hasOffsets) {
      releaseOffsetArray();
      offsetArray = new OdArray<OdGeVector3d>;
      moveEntries(offsets, 0, firstBars, *offsetArray);
    }
    for (double s : firstSpaces) appendDist(1.0, s);
    setOdskok(oldLast, false);
    // Without a row to keep, the bars live on in the pieces and this row is erased. If that is
    // refused, the pieces are taken back, so the bars are not there twice.
    barCutChange(nullptr, true);
  } else if (erase(true) != eOk) {
    return fail();
  }
  // The ids are handed out only after everything has succeeded, so a failed split leaves the
  // caller's values alone.
  if (makeRow) newRowId = rowId;
  if (firstSingle) firstSingleId = firstId;
  if (lastSingle) lastSingleId = lastId;
  return true;
}
