/*
 * Builds, copies, reverses, offsets, measures and splits 2D polylines with arcs, and does the
 * simpler copy, projection, measuring and splitting for 3D polylines. Most 2D edits read a
 * polyline into two parallel lists, world points and bulges, change the lists and hand them to
 * MakePolylineFromPoints, which builds a new object. Offsetting through a point first tries a
 * signed distance on the first segment, then shifts the whole polyline and, if needed, extends its
 * ends. Splitting and trimming share one walk over the vertices. Results come back through
 * reference parameters, mostly beside a status code, and new objects are not added to a database
 * here.
 */
#include "BarPolylines.h"

#include <cmath>

#include "BarGeometry.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbVertex.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "OvEd.h"
#include "sds.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kPi = 3.14159265358979323846;

// Converts a world point to the coordinate system that belongs to the normal; z is then the height
// along the normal. If the conversion fails, the point comes back unchanged.
OdGePoint3d toEcs(const OdGePoint3d& p, const OdGeVector3d& normal) {
  sds_point in = {p.x, p.y, p.z}, out, n = {normal.x, normal.y, normal.z};
  if (!ovdbWcs2Ecs(in, out, n, false)) return p;
  return OdGePoint3d(out[0], out[1], out[2]);
}

// A closed polyline has one segment more, from the last vertex back to the first: four vertices
// give 4 segments closed and 3 open. The early return also keeps n - 1 from wrapping round at zero
// vertices.
unsigned int segmentCount(const OdDbPolyline* polyline) {
  unsigned int n = polyline->numVerts();
  if (n < 2) return 0;
  return polyline->isClosed() ? n : n - 1;
}

// Appends to both lists in step, so bulges[i] belongs to the segment that leaves points[i]. The
// points are in world coordinates, which lets MakePolylineFromPoints lay them out under a
// different normal.
void readVertices(const OdDbPolyline* polyline, OdGePoint3dArray& points, OdGeDoubleArray& bulges) {
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    OdGePoint3d p;
    polyline->getPointAt(i, p);
    points.append(p);
    bulges.append(polyline->getBulgeAt(i));
  }
}

// Reversed points; bulges reversed, shifted by one and negated, so the segments run backwards.
void reverseLists(OdGePoint3dArray& points, OdGeDoubleArray& bulges) {
  // For points A, B, C with bulges 0.5, 0.2, 0 this gives C, B, A with -0.2, -0.5, 0: the segment
  // C to B takes over the bulge of B to C, and the new last vertex starts no segment.
  points.reverse();
  bulges.reverse();
  if (!bulges.isEmpty()) bulges.removeAt(0);
  bulges.append(0.0);
  for (double& b : bulges) b = -b;
}

// Opens a closed polyline by repeating its first point at the end.
void openClosed(OdDbPolyline* polyline) {
  if (!polyline->isClosed() || polyline->numVerts() == 0) return;
  OdGePoint2d first;
  polyline->getPointAt(0, first);
  // The old last vertex keeps its bulge, so a closing arc stays an arc and now ends at the added
  // vertex.
  polyline->addVertexAt(polyline->numVerts(), first);
  polyline->setClosed(false);
}

// A closed polyline whose last point repeats its first loses the repetition.
void dropRepeatedEnd(OdDbPolyline* polyline) {
  const unsigned int n = polyline->numVerts();
  if (!polyline->isClosed() || n < 2) return;
  OdGePoint2d first, last;
  polyline->getPointAt(0, first);
  polyline->getPointAt(n - 1, last);
  if (first.isEqualTo(last)) polyline->removeVertexAt(n - 1);
}

// Direction at either end of a segment, chosen by atStart; a straight segment has the same one at
// both. It is not normalised, and the caller uses it only to set up an unbounded line, so its
// length and sign don't matter.
OdGeVector3d startDirection(const OdDbPolyline* polyline, unsigned int segment, bool atStart) {
  if (polyline->segType(segment) == OdDbPolyline::kArc) {
    OdGeCircArc3d arc;
    polyline->getArcSegAt(segment, arc);
    OdGeLine3d tangent;
    arc.tangent(atStart ? arc.startPoint() : arc.endPoint(), tangent);
    return tangent.direction();
  }
  OdGeLineSeg3d seg;
  polyline->getLineSegAt(segment, seg);
  return seg.endPoint() - seg.startPoint();
}

// Where the normal line through the source's end meets the offset's segment (an arc as its circle).
bool normalMeetsSegment(const OdDbPolyline* source, unsigned int sourceSegment, bool atStart,
                        const OdDbPolyline* offset, unsigned int offsetSegment, OdGePoint3d& result) {
  // The vertex after the segment is read without wrapping to 0, so sourceSegment + 1 must be an
  // existing vertex when atStart is false.
  OdGePoint3d end;
  source->getPointAt(atStart ? sourceSegment : sourceSegment + 1, end);
  OdGeVector3d direction = startDirection(source, sourceSegment, atStart);
  if (direction.isZeroLength()) return false;
  direction.rotateBy(kPi / 2, source->normal());
  const OdGeLine3d normalLine(end, direction);
  if (offset->segType(offsetSegment) == OdDbPolyline::kArc) {
    OdGeCircArc3d arc;
    offset->getArcSegAt(offsetSegment, arc);
    // The full circle is used because the normal may miss the offset's arc, which can end short of
    // it or run past it. Of two hits the one nearer to the source's end is taken.
    OdGeCircArc3d circle(arc.center(), arc.normal(), arc.radius());
    OdGePoint3d a, b;
    int n = 0;
    if (!circle.intersectWith(normalLine, n, a, b) || n == 0) return false;
    result = (n == 2 && b.distanceTo(end) < a.distanceTo(end)) ? b : a;
    return true;
  }
  if (offset->segType(offsetSegment) != OdDbPolyline::kLine) return false;
  OdGeLineSeg3d seg;
  offset->getLineSegAt(offsetSegment, seg);
  // Both lines are unbounded, so the meeting point may lie beyond the segment's ends; parallel
  // lines give false.
  return normalLine.intersectWith(OdGeLine3d(seg.startPoint(), seg.endPoint()), result);
}

OdDbEntityPtr new3dPolyline(const OdGePoint3dArray& points) {
  return Create3dPolyline(OdDb::k3dSimplePoly, points);
}

}  // namespace

// ---- construction, copy and offset

int MakePolylineFromPoints(const OdGePoint3dArray& points, const OdGeDoubleArray* bulges, const OdGeVector3d& normal,
                           OdDbPolylinePtr& polyline) {
  // An empty list is refused before the output is released, so the caller's polyline survives that
  // failure.
  if (points.isEmpty()) return eInvalidInput;
  // The first point alone sets the elevation. The others lose their height along the normal, so
  // points off that plane are projected onto it.
  const double elevation = toEcs(points[0], normal).z;
  polyline.release();
  OdDbPolylinePtr made = OdDbPolyline::createObject();
  OdGePoint2d previous;
  for (unsigned int i = 0; i < points.length(); ++i) {
    const OdGePoint3d local = toEcs(points[i], normal);
    const OdGePoint2d p(local.x, local.y);
    // Neighbouring points that coincide in the plane become one vertex, which keeps the bulge of
    // the first of them. The result can therefore have fewer vertices than the list has points,
    // even just one.
    const bool keep = i == 0 || !p.isEqualTo(previous);
    previous = p;
    if (!keep) continue;
    const double bulge = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
    made->addVertexAt(made->numVerts(), p, bulge, -1.0, -1.0);
  }
  made->setNormal(normal);
  made->setElevation(elevation);
  polyline = made;
  return eOk;
}

// Copies by writing the fields to a memory filer and reading them into a new object. The source
// must not be null; the callers here check that first.
int CopyPolyline(const OdDbPolyline* source, OdDbPolylinePtr& copy) {
  OdDbIdMapping map;
  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(map);
  source->dwgOutFields(filer.get());
  // Writing leaves the filer at its end, so it has to be rewound before the fields can be read.
  filer->seek(0, OdDb::kSeekFromStart);
  OdDbPolylinePtr made = OdDbPolyline::createObject();
  made->dwgInFields(filer.get());
  copy = made;
  return eOk;
}

// A null source counts as success and leaves copy and length as they were. With equal from and to
// points this is a plain copy.
int CopyPolylineMoved(const OdDbPolyline* source, const OdGePoint3d& from, const OdGePoint3d& to,
                      OdDbPolylinePtr& copy, double* length) {
  if (!source) return eOk;
  CopyPolyline(source, copy);
  if (copy.isNull()) return eOutOfMemory;
  const OdGeVector3d move = to - from;
  if (!move.isZeroLength()) copy->transformBy(OdGeMatrix3d::translation(move));
  if (length) PolylineLength(copy.get(), *length);
  return eOk;
}

// The points are read out before the polyline is replaced, because MakePolylineFromPoints releases
// it. The new one is open, as only points and bulges are carried over.
int ReversePolylineWithNormal(OdDbPolylinePtr& polyline, const OdGeVector3d& normal) {
  if (polyline.isNull()) return eOk;
  OdGePoint3dArray points;
  OdGeDoubleArray bulges;
  readVertices(polyline.get(), points, bulges);
  reverseLists(points, bulges);
  return MakePolylineFromPoints(points, &bulges, normal, polyline);
}

// The sign of distance picks the side. With sameCount 1 only a curve with as many vertices as the
// source is accepted; otherwise the first polyline among the results is taken.
int MakeShiftedPolyline(const OdDbPolyline* source, double distance, OdDbPolylinePtr& shifted, int sameCount) {
  if (!source) return eInvalidInput;
  OdDbPolylinePtr copy;
  CopyPolylineMoved(source, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin, copy, nullptr);
  if (copy.isNull()) return eOutOfMemory;
  OdRxObjectPtrArray curves;
  OdResult status = copy->getOffsetCurves(distance, curves);
  if (status != eOk) return status;
  // Callers tell this status from the others: OffsetSegmentThroughPoint answers it by trying the
  // opposite side.
  if (curves.isEmpty()) return eChangeRefused;
  for (unsigned int i = 0; i < curves.length(); ++i) {
    OdDbPolylinePtr candidate = OdDbPolyline::cast(curves[i]);
    if (candidate.isNull()) continue;
    candidate->setElevation(source->elevation());
    if (candidate->numVerts() == source->numVerts() || sameCount != 1) {
      shifted = candidate;
      return eOk;
    }
  }
  return eInvalidInput;
}

// Finds the sign of distance by offsetting the first segment alone and checking whether it reaches
// the target. On success distance holds the sign that worked, ready for offsetting the whole
// polyline.
int OffsetSegmentThroughPoint(const OdDbPolyline* source, const OdGePoint3d& /*base*/, const OdGePoint3d& target,
                              double& distance, int sameCount) {
  if (!source || source->numVerts() < 2) return eInvalidInput;
  // A tenth of the distance is enough to tell the sides apart. For a straight segment and distance
  // 50 the tolerance is 5, while an offset to the wrong side lies 100 from the target.
  const double tolerance = 0.1 * std::fabs(distance);
  OdGePoint3dArray points;
  OdGeDoubleArray bulges;
  OdGePoint3d p;
  source->getPointAt(0, p);
  points.append(p);
  source->getPointAt(1, p);
  points.append(p);
  bulges.append(source->getBulgeAt(0));
  bulges.append(0.0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    OdDbPolylinePtr segment;
    if (MakePolylineFromPoints(points, &bulges, source->normal(), segment) != eOk) return eInvalidInput;
    OdDbPolylinePtr shifted;
    int status = MakeShiftedPolyline(segment.get(), distance, shifted, sameCount);
    if (status == eChangeRefused) {
      if (attempt == 1) return eInvalidInput;
      distance = -distance;
      continue;
    }
    if (status != eOk) return status;
    OdGePoint3d closest;
    if (shifted->getClosestPointTo(target, closest, true) != eOk || closest.isEqualTo(target, OdGeTol(tolerance)))
      return eOk;
    if (attempt == 1) return eInvalidInput;
    distance = -distance;
  }
  return eInvalidInput;
}

// Stretches or trims both ends of the offset to the normals at the source's ends. A failure at the
// start doesn't stop the work on the far end, but it is still returned afterwards.
int ExtendOffsetEndsToNormals(const OdDbPolyline* source, OdDbPolyline* offset) {
  if (!source || !offset || source->numVerts() < 2 || offset->numVerts() < 2) return eInvalidInput;
  OdGePoint3d startPoint;
  const bool startFound = normalMeetsSegment(source, 0, true, offset, 0, startPoint);
  // The ends can be extended only on an open curve, so this comes before both extend calls.
  openClosed(offset);
  int result = eOk;
  if (!startFound) result = eInvalidInput;
  else if (OdResult s = offset->extend(true, startPoint)) result = s;

  // The index of an open source's final segment: 4 vertices give 2. The offset may have fewer
  // segments, hence the check before the index is used on it.
  const unsigned int last = source->numVerts() - 2;
  if (last >= segmentCount(offset)) return eInvalidInput;
  OdGePoint3d endPoint;
  if (!normalMeetsSegment(source, last, false, offset, last, endPoint)) return eInvalidInput;
  if (OdResult s = offset->extend(false, endPoint)) return s;
  return result;
}

int OffsetPolylineThroughPoint(const OdDbPolyline* source, const OdGePoint3d& base, const OdGePoint3d& target,
                               OdDbPolylinePtr& offset, double* length, int sameCount) {
  if (!source) return eChangeRefused;
  // Splits the way to the target into a part in the polyline's plane, done by offsetting, and a
  // part along the normal, done by moving. With normal z, base (0,0,0) and target (0,30,40) the
  // distance is 30 and the lift (0,0,40).
  const OdGePlane plane(base, source->normal());
  const OdGePoint3d projected = plane.closestPointTo(target);
  double distance = projected.distanceTo(base);
  const OdGeVector3d lift = target - projected;
  if (distance < 0.01) {
    CopyPolyline(source, offset);
    if (offset.isNull()) return eOutOfMemory;
    // The order matters: closed A, B, C, A first becomes A, B, C and is then opened as A, B, C, A.
    // Opening it first would leave A twice at the end.
    dropRepeatedEnd(offset.get());
    openClosed(offset.get());
    return eOk;
  }
  // Gives distance its sign, which the offset of the whole polyline below relies on.
  if (int status = OffsetSegmentThroughPoint(source, base, projected, distance, sameCount)) return status;
  OdDbPolylinePtr shifted;
  if (MakeShiftedPolyline(source, distance, shifted, sameCount) != eOk) return eChangeRefused;
  OdGePoint3d first, last;
  shifted->getStartPoint(first);
  shifted->getEndPoint(last);
  const OdGeTol near(0.01);
  // If either end already lies within 0.01 of the projected target, the ends are left as the
  // offset made them.
  if (!first.isEqualTo(projected, near) && !last.isEqualTo(projected, near) &&
      ExtendOffsetEndsToNormals(source, shifted.get()) != eOk)
    return eInvalidInput;
  dropRepeatedEnd(shifted.get());
  // A closed result is exempt from the count, since dropRepeatedEnd may just have taken a vertex
  // from it.
  if (sameCount == 1 && shifted->numVerts() != source->numVerts() && !shifted->isClosed()) return eInvalidInput;
  // The lift comes after the comparisons above, which are all made in the plane through base.
  if (!lift.isZeroLength()) shifted->transformBy(OdGeMatrix3d::translation(lift));
  openClosed(shifted.get());
  if (length) PolylineLength(shifted.get(), *length);
  offset = shifted;
  return eOk;
}

// ---- measures

double PolylineSegmentLength(const OdDbPolyline* polyline, unsigned int segment) {
  if (!polyline || segment >= segmentCount(polyline)) return 0.0;
  if (polyline->segType(segment) == OdDbPolyline::kLine) {
    OdGeLineSeg3d seg;
    polyline->getLineSegAt(segment, seg);
    return seg.startPoint().distanceTo(seg.endPoint());
  }
  if (polyline->segType(segment) == OdDbPolyline::kArc) {
    OdGeCircArc3d arc;
    polyline->getArcSegAt(segment, arc);
    // Radius times sweep: radius 2 over a quarter circle gives about 3.14.
    return arc.radius() * std::fabs(arc.endAng() - arc.startAng());
  }
  return 0.0;
}

void PolylineLength(const OdDbPolyline* polyline, double& length) {
  length = 0.0;
  if (!polyline) return;
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) length += PolylineSegmentLength(polyline, i);
}

// Appends without clearing the list; start marks where this polyline's points begin. A closed
// polyline gets its first point again at the end, so callers can treat the list as an open chain
// that includes the closing segment.
bool Get3dPolylinePoints(const OdDb3dPolyline* polyline, OdGePoint3dArray& points) {
  if (!polyline) return false;
  const unsigned int start = points.length();
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::cast(it->entity());
    if (!vertex.isNull()) points.append(vertex->position());
  }
  if (polyline->isClosed() && points.length() > start) points.append(OdGePoint3d(points[start]));
  return true;
}

void Polyline3dLength(const OdDb3dPolyline* polyline, double& length) {
  length = 0.0;
  OdGePoint3dArray points;
  if (!Get3dPolylinePoints(polyline, points)) return;
  // Written as i + 1 < length because length - 1 would wrap round for an empty list.
  for (unsigned int i = 0; i + 1 < points.length(); ++i) length += points[i].distanceTo(points[i + 1]);
}

// ---- 3D polylines and entities

int CopyMoved3dPolyline(const OdDb3dPolyline* polyline, const OdGePoint3d& from, const OdGePoint3d& to,
                        OdDbEntityPtr& copy) {
  OdGePoint3dArray points;
  if (!Get3dPolylinePoints(polyline, points)) return eChangeRefused;
  const OdGeVector3d move = to - from;
  if (!move.isZeroLength())
    for (OdGePoint3d& p : points) p += move;
  copy = new3dPolyline(points);
  return eOk;
}

int Project3dPolylineToPlane(const OdDb3dPolyline* polyline, const OdGePlane& plane, OdDbEntityPtr& projected) {
  OdGePoint3dArray points;
  if (!Get3dPolylinePoints(polyline, points)) return eChangeRefused;
  for (OdGePoint3d& p : points) p = plane.closestPointTo(p);
  projected = new3dPolyline(points);
  return eOk;
}

// A null entity or a zero move is success with nothing done.
int MoveEntity(OdDbEntity* entity, const OdGePoint3d& from, const OdGePoint3d& to) {
  const OdGeVector3d move = to - from;
  if (!entity || move.isZeroLength()) return eOk;
  return entity->transformBy(OdGeMatrix3d::translation(move));
}

// ---- splitting

namespace {

// The two parts of a split as parallel lists: each point has the bulge of the segment that leaves
// it, and the points are world points.
struct SplitLists {
  OdGePoint3dArray beforePoints, afterPoints;
  OdGeDoubleArray beforeBulges, afterBulges;
};

// The point in the polyline's own plane with the height dropped, as the arc calculations work in
// two dimensions.
OdGePoint3d flat(const OdGePoint3d& p, const OdGeVector3d& normal) {
  OdGePoint3d e = toEcs(p, normal);
  return OdGePoint3d(e.x, e.y, 0.0);
}

// Walks the vertices to the point and sorts them into the part before and the part after it.
int splitLists(const OdGePoint3d& point, const OdDbPolyline* polyline, SplitLists& parts) {
  const unsigned int n = polyline->numVerts();
  const OdGeVector3d normal = polyline->normal();
  const OdGePoint3d local = toEcs(point, normal);
  bool stopped = false, byVertex = false;
  unsigned int stop = 0;
  for (unsigned int i = 0; i < n && !stopped; ++i) {
    OdGePoint3d vertex;
    polyline->getPointAt(i, vertex);
    const double bulge = polyline->getBulgeAt(i);
    // When the point is the first vertex, the part before stays empty.
    if (vertex.isEqualTo(point)) {
      parts.afterPoints.append(vertex);
      parts.afterBulges.append(bulge);
      stopped = byVertex = true;
      stop = i;
      break;
    }
    parts.beforePoints.append(vertex);
    parts.beforeBulges.append(bulge);
    if (!IsPointOnPolylineSegment(polyline, i, local, 0.0)) continue;
    stopped = true;
    stop = i;
    OdGePoint3d next;
    // The modulo leads the closing segment of a closed polyline back to vertex 0.
    polyline->getPointAt((i + 1) % n, next);
    // A point at the segment's end leaves the segment whole, arc or not. The part after then gets
    // that vertex from the loop at the end, so it is not added here.
    if (next.isEqualTo(point) || polyline->segType(i) != OdDbPolyline::kArc) {
      parts.beforePoints.append(point);
      parts.beforeBulges.append(0.0);
      if (!next.isEqualTo(point)) {
        parts.afterPoints.append(point);
        parts.afterBulges.append(0.0);
      }
      break;
    }
    // An arc becomes two arcs of its circle, each leaving its start with the old arc's direction there.
    const OdGePoint3d s = flat(vertex, normal), e = flat(next, normal), p = flat(point, normal);
    OdGePoint3d centre;
    double first = 0.0, second = 0.0;
    TangentArcBulge(s, p, BulgeTangentAngle(s, e, bulge, true, centre), first);
    // Running the first arc backwards gives its direction at the point, and half a turn makes that
    // the forward direction. For a counter-clockwise semicircle from (1,0) to (-1,0) split at
    // (0,1), the backward direction is 0 and the forward one pi; both halves get a bulge of about
    // 0.414.
    double atPoint = BulgeTangentAngle(p, s, -first, true, centre) + kPi;
    atPoint = std::fmod(atPoint, kTwoPi);
    // fmod keeps the sign of its argument, so a negative angle is lifted into the range from 0 to
    // two pi.
    if (atPoint < 0) atPoint += kTwoPi;
    TangentArcBulge(p, e, atPoint, second);
    // Replaces the whole arc's bulge, which was stored with the vertex before the segment was
    // tested.
    parts.beforeBulges.last() = first;
    parts.beforePoints.append(point);
    parts.beforeBulges.append(0.0);
    parts.afterPoints.append(point);
    parts.afterBulges.append(second);
  }
  // Refuses a split at the last vertex of an open polyline when it was found as a vertex, and a
  // point that is not on a closed polyline.
  if ((byVertex && stop == n - 1 && !polyline->isClosed()) || (!stopped && polyline->isClosed()))
    return eInvalidInput;
  if (!stopped) return eOk;  // an open polyline the point is not on: all of it comes before
  for (unsigned int i = stop + 1; i < n; ++i) {
    OdGePoint3d vertex;
    polyline->getPointAt(i, vertex);
    parts.afterPoints.append(vertex);
    parts.afterBulges.append(polyline->getBulgeAt(i));
  }
  return eOk;
}

}  // namespace

// Builds both parts under the given normal, not the polyline's own. An output whose part is empty
// is left untouched, and a part can consist of a single vertex. With reverseBefore both parts run
// away from a split point that lies on the polyline.
int SplitPolylineAtPoint(const OdGePoint3d& point, const OdDbPolyline* polyline, OdDbPolylinePtr& before,
                         OdDbPolylinePtr& after, const OdGeVector3d& normal, bool reverseBefore) {
  if (!polyline) return eInvalidInput;
  SplitLists parts;
  if (int status = splitLists(point, polyline, parts)) return status;
  if (!parts.beforePoints.isEmpty()) {
    if (reverseBefore) reverseLists(parts.beforePoints, parts.beforeBulges);
    if (int status = MakePolylineFromPoints(parts.beforePoints, &parts.beforeBulges, normal, before)) return status;
  }
  if (!parts.afterPoints.isEmpty()) {
    if (int status = MakePolylineFromPoints(parts.afterPoints, &parts.afterBulges, normal, after)) return status;
  }
  return eOk;
}

int TrimPolylineAtPoint(const OdGePoint3d& point, OdDbPolylinePtr& polyline, bool keepBefore) {
  if (polyline.isNull()) return eInvalidInput;
  SplitLists parts;
  if (int status = splitLists(point, polyline.get(), parts)) return status;
  const OdGePoint3dArray& points = keepBefore ? parts.beforePoints : parts.afterPoints;
  const OdGeDoubleArray& bulges = keepBefore ? parts.beforeBulges : parts.afterBulges;
  if (points.length() < 2) return eChangeRefused;
  OdDbPolylinePtr part;
  if (int status = MakePolylineFromPoints(points, &bulges, polyline->normal(), part)) return status;
  double length = 0.0;
  PolylineLength(part.get(), length);
  // Two points that coincide pass the count above but are merged into one vertex, so the length is
  // checked as well. The caller's polyline is replaced only after this.
  if (length == 0.0) return eChangeRefused;
  polyline = part;
  return eOk;
}

int Split3dPolylineAtPoint(const OdGePoint3d& point, const OdGePoint3d& keepPoint, OdDb3dPolylinePtr& polyline) {
  if (polyline.isNull()) return eInvalidInput;
  double param = 0.0;
  // Serves as a test that the point is on the curve; the parameter itself is not used.
  if (polyline->getParamAtPoint(point, param) != eOk) return eInvalidInput;
  OdGePoint3dArray at;
  at.append(point);
  OdRxObjectPtrArray pieces;
  if (polyline->getSplitCurves(at, pieces) != eOk) return eInvalidInput;
  // Fewer than two pieces means there was nothing to cut off, and the polyline stays as it is.
  if (pieces.length() < 2) return eOk;
  // Only a polyline that lives in a database has an id and needs erasing; a temporary one just
  // goes with its pointer.
  if (!polyline->objectId().isNull()) {
    try {
      polyline->upgradeOpen();
      polyline->erase();
    } catch (const OdError&) {
    }
  }
  polyline.release();
  // Tries the first piece, then the last. If keepPoint lies on both, as the split point does, the
  // first is kept.
  for (unsigned int index : {0u, pieces.length() - 1}) {
    OdDb3dPolylinePtr piece = OdDb3dPolyline::cast(pieces[index]);
    if (!piece.isNull() && piece->getParamAtPoint(keepPoint, param) == eOk) {
      polyline = piece;
      break;
    }
  }
  return eOk;
}

// A null polyline is success with nothing done. A part with fewer than two points leaves its
// output untouched.
int Split3dPolylineVertices(const OdGePoint3d& point, const OdDb3dPolyline* polyline, OdDbEntityPtr& before,
                            OdDbEntityPtr& after, bool reverseBefore) {
  OdGePoint3dArray points;
  if (!Get3dPolylinePoints(polyline, points)) return eOk;
  OdGePoint3dArray first, second;
  // Stays at the list's length when the point is not found, so the loop that fills the second part
  // doesn't run and all points belong to the first.
  unsigned int stop = points.length();
  for (unsigned int i = 0; i < points.length(); ++i) {
    if (points[i].isEqualTo(point)) {
      second.append(points[i]);
      stop = i;
      break;
    }
    first.append(points[i]);
    if (i + 1 < points.length() && OdGeLineSeg3d(points[i], points[i + 1]).isOn(point)) {
      first.append(point);
      second.append(point);
      stop = i;
      break;
    }
  }
  // The comparison avoids doubling a vertex that is the split point. Splitting A, B, C at B stops
  // on segment A-B with B already in both parts; B is then skipped and C added, giving A, B and B,
  // C.
  for (unsigned int i = stop + 1; i < points.length(); ++i)
    if (second.isEmpty() || !second.last().isEqualTo(points[i])) second.append(points[i]);
  if (reverseBefore) first.reverse();
  if (first.length() >= 2) before = new3dPolyline(first);
  if (second.length() >= 2) after = new3dPolyline(second);
  return eOk;
}
