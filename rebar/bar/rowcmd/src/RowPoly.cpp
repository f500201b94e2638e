/*
 * Places the bars of a row along a path, either by distance alone or between two edges that run
 * beside it. The laying record is played as one sequence: start cover, first gap, repeated
 * spacing, last gap. Each step moves on from the sum of the distances laid so far, so the distance
 * arrays hold increments and not positions. The edge methods first set the plane, the width
 * between the edges and the side on which the second one lies; the cross lines of later steps
 * depend on these. measureParallelEdges supplies the length and starting sides for
 * LayVariableRowBars, and getBarDirections works afterwards on the points and distances laid.
 */
#include "TzBarRowPoly.h"

#include <cfloat>
#include <cmath>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "PolylineLineIntersection.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Steps, gaps and derivatives smaller than this count as zero.
constexpr double kZero = 1e-6;
constexpr int kNoFit = 5;
constexpr int kOffSegment = 149;

bool isZero(double value) { return IsNearlyEqual(value, 0.0, kZero); }

// A closed polyline has one more segment, back to vertex 0: four vertices make 4 segments when
// closed and 3 when open. Null or a single vertex gives 0.
unsigned int segmentCount(const OdDbPolyline* polyline) {
  const unsigned int n = polyline ? polyline->numVerts() : 0;
  if (n < 2) return 0;
  return polyline->isClosed() ? n : n - 1;
}

OdGePoint3d vertexAt(const OdDbPolyline* polyline, unsigned int index) {
  OdGePoint3d p;
  polyline->getPointAt(index, p);
  return p;
}

// The segment test expects the point in the system of the polyline's own normal, not in world
// coordinates.
OdGePoint3d toOwnCoordinates(const OdDbPolyline* polyline, const OdGePoint3d& point) {
  return OdGeMatrix3d::worldToPlane(polyline->normal()) * point;
}

// The first segment holding the point (given in world coordinates); false when there is none.
bool segmentHolding(const OdDbPolyline* polyline, const OdGePoint3d& point, unsigned int& segment) {
  const OdGePoint3d local = toOwnCoordinates(polyline, point);
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) {
    // A point on a shared vertex belongs to the earlier segment, as the search stops at the first
    // match.
    if (IsPointOnPolylineSegment(polyline, i, local, 0.0)) {
      segment = i;
      return true;
    }
  }
  return false;
}

// The distance of a point along the curve through its parameter; the kit status.
int distanceOf(const OdDbPolyline* polyline, const OdGePoint3d& point, double& distance) {
  double param = 0.0;
  OdResult st = polyline->getParamAtPoint(point, param);
  if (st != eOk) return st;
  return polyline->getDistAtParam(param, distance);
}

int intersections(const OdDbPolyline* polyline, const OdDbLine* line, const OdGePlane& plane,
                  OdGePoint3dArray& points) {
  // The array is emptied first, so callers can reuse it and test its size for this one line.
  points.clear();
  return IntersectPolylineWithLineEntity(polyline, line, 0, &plane, points);
}

}  // namespace

TzBarRowPoly::TzBarRowPoly(OdDbPolyline* pathArg) : path(pathArg) {}

TzBarRowPoly::TzBarRowPoly(OdDbPolyline* pathArg, const CKladeniData& laying)
    : path(pathArg),
      spacing(laying.cenDistance),
      startCover(laying.firstDistance),
      firstGap(laying.firstSpacing),
      lastGap(laying.lastSpacing),
      barCount(laying.countBars) {}

TzBarRowPoly::~TzBarRowPoly() = default;

OdGeVector3d TzBarRowPoly::pathNormal() const { return path ? path->normal() : OdGeVector3d::kZAxis; }

// Plays the sequence and stops at the first nonzero status. The cover lays one bar and a nonzero
// end gap one more, and the repeats fill up to barCount: 6 bars with both end gaps need k = 3 and
// 3 repeats, and without them k = 1 and 5 repeats. Zero gaps are still passed on, and the step
// functions skip them. Only the cover is marked true, so that a zero cover can still lay a bar.
template <class Step>
int TzBarRowPoly::runSequence(Step step) {
  const bool noFirst = isZero(firstGap), noLast = isZero(lastGap);
  const int k = 3 - (noFirst ? 1 : 0) - (noLast ? 1 : 0);
  const int repeats = static_cast<int>(barCount) - k;
  int st = step(startCover, true);
  if (st != 0) return st;
  st = step(firstGap, false);
  if (st != 0) return st;
  for (int i = 0; i < repeats; ++i) {
    st = step(spacing, false);
    if (st != 0) return st;
  }
  return step(lastGap, false);
}

// Lays bars by distance along the path. Distances already in the array count as laid, so the new
// bars continue after them. Without a path it lays nothing and returns 0.
int TzBarRowPoly::distributeBars(OdGePoint3dArray& points, OdArray<double>& distances, int32_t flag) {
  if (!path) return 0;
  plane = OdGePlane(vertexAt(path, 0), pathNormal());
  runningSum = sumValues(distances);
  return runSequence([&](double step, bool) { return layStep(step, points, distances, flag); });
}

int TzBarRowPoly::layStep(double step, OdGePoint3dArray& points, OdArray<double>& distances, int32_t flag) {
  // A zero step would put a second bar on the same spot. Flag 1 allows it, for a row that has to
  // begin with a bar at the path's start.
  if (isZero(step) && flag != 1) return 0;
  // A position just past the end still lays nothing: whether it should land on the last vertex is open.
  const double position = runningSum + step;
  double param = 0.0;
  OdResult st = path->getParamAtDist(position, param);
  if (st == eInvalidInput) return kNoFit;
  if (st != eOk) return st;
  OdGePoint3d point;
  st = path->getPointAtParam(param, point);
  if (st != eOk) return st;
  // Point, distance and sum change together after the position is found, so a refused step leaves
  // them matching.
  points.append(point);
  distances.append(step);
  runningSum += step;
  return 0;
}

// Lays bars on the path and measures, along both edges, where their cross lines arrive. The edges
// must have equally many vertices, as they are taken to run side by side. edgeDistances receives
// the gaps of the first edge followed by those of the second.
int TzBarRowPoly::layBarsBetween(OdDbPolyline* first, OdDbPolyline* second, OdGePoint3dArray& points,
                                 OdArray<double>& distances, OdArray<double>& edgeDistances) {
  if (!path) return 0;
  firstEdge = first;
  secondEdge = second;
  if (!first || !second || first->numVerts() == 0 || second->numVerts() == 0) return kNoFit;
  const OdGePoint3d a0 = vertexAt(first, 0), b0 = vertexAt(second, 0);
  plane = OdGePlane(a0, pathNormal());
  // The distance between the first vertices stands for the width of the whole strip. startSide
  // reads this member, so it has to be set before.
  width = a0.distanceTo(b0);
  if (first->numVerts() != second->numVerts()) return kNoFit;
  side = startSide(first, a0, b0);
  OdArray<double> a, b;
  runningSum = sumValues(distances);
  const int st = runSequence(
      [&](double step, bool forced) { return layStepBetween(step, points, distances, a, b, forced); });
  if (st != 0) return st;
  // The first entry is the way from the edge's start to the first bar, not a gap between bars: 50,
  // 200, 200 leaves 200, 200.
  if (!a.isEmpty()) a.removeFirst();
  if (!b.isEmpty()) b.removeFirst();
  edgeDistances.append(a);
  edgeDistances.append(b);
  return 0;
}

// Lays one bar and records its increments on both edges. A zero step is skipped unless it is the
// forced cover, which puts a bar at the path's start.
int TzBarRowPoly::layStepBetween(double step, OdGePoint3dArray& points, OdArray<double>& distances,
                                 OdArray<double>& a, OdArray<double>& b, bool forced) {
  if (isZero(step) && !forced) return 0;
  const double position = runningSum + step;
  // The step is recorded before its position is tried, so an error leaves distances one entry
  // longer than points.
  distances.append(step);
  runningSum += step;
  OdGePoint3d p;
  OdResult rs = path->getPointAtDist(position, p);
  if (rs != eOk) return rs;
  points.append(p);

  OdGeVector3d d;
  int st = crossDirection(path, p, -side, d);
  if (st != 0) return st;
  // The second edge lies opposite the first as seen from the bar, hence the half turn.
  const OdGeVector3d d2 = OdGeVector3d(d).rotateBy(kPi, pathNormal());

  // Where the cross line from the bar meets an edge, as an increment along that edge.
  auto meet = [&](OdDbPolyline* edge, const OdGeVector3d& dir, OdArray<double>& sums, bool secondRule) -> int {
    // The path runs midway between the edges, so the line needs half the width and a little more
    // to cross one: for a width of 300 it reaches 165 where the edge lies at 150.
    OdDbLinePtr line = CreateLine(p, p + dir * (width * 0.55));
    OdGePoint3dArray found;
    intersections(edge, line.get(), plane, found);
    OdGePoint3d x;
    if (found.size() != 1) {
      if (sums.isEmpty()) return -1;  // this bar meets the edge nowhere: the step ends without error
      OdGePoint3d q, q2;
      int count = 0;
      // The short line found no single hit, so the endless line is tried. If that is not clear
      // either, the previous increment is repeated.
      const OdGeLine3d infinite(p, line->endPoint());
      if (!IntersectPolylineWithLine(infinite, edge, q, q2, &count) || count != 1) {
        sums.append(sums[sums.size() - 1]);
        return 0;
      }
      x = q;
    } else {
      x = found[0];
    }
    double param = 0.0, distance = 0.0;
    if (edge->getParamAtPoint(x, param) == eOk && edge->getDistAtParam(param, distance) == eOk) {
      // The sum so far is taken off to leave the increment: after 50 and 200, a hit at 450 adds
      // 200.
      sums.append(distance - sumValues(sums));
    } else if (secondRule) {
      if (edge->getDistAtPoint(x, distance) != eOk) return -1;
      sums.append(distance - sumValues(sums));
    }
    return 0;
  };
  // Missing an edge is no error: the bar stays laid, and just the edge measures end here.
  if (meet(firstEdge, d, a, false) < 0) return 0;
  if (meet(secondEdge, d2, b, true) < 0) return 0;
  return 0;
}

// Lays bars across two edges whose gaps may differ, one edge leading at a time. startDirection 1
// lets the first edge lead, otherwise the second does. alternate 1 makes the step the larger of
// the two gaps, other values the smaller. The three point arrays must come in empty, because each
// gets a starting vertex that is removed again at the end.
int LayVariableRowBars(TzBarRowPoly* poly, OdDbPolyline* firstEdge, OdDbPolyline* secondEdge, int32_t startDirection,
                       int32_t side, OdGePoint3dArray& guidePoints, OdGePoint3dArray& firstPoints,
                       OdGePoint3dArray& secondPoints, OdArray<double>& guideDistances,
                       OdArray<double>& firstDistances, OdArray<double>& secondDistances, uint8_t alternate) {
  if (!poly || !poly->path || !firstEdge || !secondEdge || poly->path->numVerts() == 0 ||
      firstEdge->numVerts() == 0 || secondEdge->numVerts() == 0)
    return kNoFit;
  poly->firstEdge = firstEdge;
  poly->secondEdge = secondEdge;
  OdGePoint3d g0, a0, b0;
  poly->path->getPointAt(0, g0);
  firstEdge->getPointAt(0, a0);
  secondEdge->getPointAt(0, b0);
  guidePoints.append(g0);
  firstPoints.append(a0);
  secondPoints.append(b0);
  poly->plane = OdGePlane(a0, poly->path->normal());
  poly->width = a0.distanceTo(b0);
  poly->alternate = alternate;
  poly->side = side;
  poly->direction = startDirection;
  poly->resultWord = 0;
  const bool noFirst = isZero(poly->firstGap), noLast = isZero(poly->lastGap);
  // The same count as in runSequence: cover and nonzero end gaps are taken off, and the rest are
  // centre spacings.
  const int repeats = static_cast<int>(poly->barCount) - (3 - (noFirst ? 1 : 0) - (noLast ? 1 : 0));
  auto step = [&](double value) {
    return poly->layVariableStep(value, guidePoints, firstPoints, secondPoints, guideDistances, firstDistances,
                                 secondDistances);
  };
  int st = step(poly->startCover);
  if (st == 0) st = step(poly->firstGap);
  for (int i = 0; st == 0 && i < repeats; ++i) st = step(poly->spacing);
  if (st == 0) st = step(poly->lastGap);
  // The starting vertices are removed after a refusal too, so the bars laid before it remain for
  // the caller.
  guidePoints.removeFirst();
  firstPoints.removeFirst();
  secondPoints.removeFirst();
  return st;
}

// Tries a cross line from both edges, one step further on each, and keeps the one that suits
// alternate. The chosen edge gets the step itself as its gap, while the other edge and the guide
// get the distances at which the line meets them.
int TzBarRowPoly::layVariableStep(double step, OdGePoint3dArray& guidePoints, OdGePoint3dArray& firstPoints,
                                  OdGePoint3dArray& secondPoints, OdArray<double>& guideDistances,
                                  OdArray<double>& firstDistances, OdArray<double>& secondDistances) {
  if (isZero(step)) return 0;
  OdDbLinePtr leadLine, otherLine;
  double hitLead = 0.0, hitOther = 0.0;
  const bool firstLeads = direction == 1;
  const int crossed =
      firstLeads ? crossBoundaries(firstEdge, secondEdge, side, step, firstDistances, secondDistances, leadLine,
                                   otherLine, hitLead, hitOther)
                 : crossBoundaries(secondEdge, firstEdge, -side, step, secondDistances, firstDistances, leadLine,
                                   otherLine, hitLead, hitOther);
  const OdDbLinePtr f = firstLeads ? leadLine : otherLine;
  const OdDbLinePtr s = firstLeads ? otherLine : leadLine;
  const double hitFirst = firstLeads ? hitLead : hitOther;
  const double hitSecond = firstLeads ? hitOther : hitLead;
  if (hitFirst == 0.0 && hitSecond == 0.0) return 0;
  if (crossed != 0) return crossed;

  constexpr double kTol = 1e-10;
  // Say the step is 200, the line from the first edge reaches the second after 180, and the line
  // from the second reaches the first after 222. With alternate 1 the first edge is chosen, giving
  // gaps of 200 and 180; otherwise the second, giving 222 and 200. A tie stays with the leading
  // edge for alternate 1 and goes to the second edge otherwise.
  bool fromFirst;
  if (alternate == 1) {
    fromFirst = firstLeads ? (hitFirst > hitSecond || std::fabs(hitFirst - hitSecond) < kTol)
                           : (hitFirst - hitSecond > kTol);
  } else {
    fromFirst = hitSecond - hitFirst > kTol;
  }
  const OdDbLinePtr& line = fromFirst ? f : s;
  if (line.isNull()) return kNoFit;  // no cross line from that edge: nothing to lay the bar from

  int st;
  if (fromFirst) {
    const unsigned before = secondPoints.size();
    st = projectToGuide(secondEdge, line.get(), guidePoints, guideDistances, secondPoints, secondDistances);
    if (alternate == 1 || st == 0) {
      firstDistances.append(step);
      firstPoints.append(line->startPoint());
    }
    // Remembers that the line from the leading first edge missed the second one; crossBoundaries
    // then favours the leading edge in its next comparison.
    if (alternate == 1 && firstLeads) resultWord = secondPoints.size() == before ? kNoFit : 0;
  } else {
    st = projectToGuide(firstEdge, line.get(), guidePoints, guideDistances, firstPoints, firstDistances);
    if (alternate == 1 || st == 0) {
      secondDistances.append(step);
      secondPoints.append(line->startPoint());
    }
  }
  // A bar taken from the edge that did not lead makes that edge the leader for the next step.
  const bool fromOther = fromFirst != firstLeads;
  if (fromOther && (alternate == 1 || st == 0)) direction = -direction;
  return alternate == 1 ? 0 : st;
}

// Finds how far each edge is reached by the cross line from the other one. Where a crossing is
// missing, a made-up reach one unit higher or lower steers the comparison in layVariableStep.
int TzBarRowPoly::crossBoundaries(OdDbPolyline* lead, OdDbPolyline* other, int32_t sideArg, double step,
                                  const OdArray<double>& leadDistances, const OdArray<double>& otherDistances,
                                  OdDbLinePtr& leadLine, OdDbLinePtr& otherLine, double& hitLead,
                                  double& hitOther) {
  hitLead = hitOther = 0.0;
  const double leadSum = sumValues(leadDistances), otherSum = sumValues(otherDistances);
  OdGePoint3d pl, po;
  OdGeVector3d dir;
  if (lead->getPointAtDist(leadSum + step, pl) == eOk && crossDirection(lead, pl, sideArg, dir) == 0)
    leadLine = CreateLine(pl, pl + dir * (width * 1.1));
  if (other->getPointAtDist(otherSum + step, po) == eOk && crossDirection(other, po, -sideArg, dir) == 0)
    otherLine = CreateLine(po, po + dir * (width * 1.1));
  if (leadLine.isNull()) return 0;  // both reaches stay zero

  OdGePoint3dArray found;
  intersections(other, leadLine.get(), plane, found);
  if (found.size() != 1) {
    hitLead = step;
    // Both values make the leading edge win: it needs the larger reach for alternate 1 and the
    // smaller one otherwise.
    hitOther = alternate == 1 ? step - 1 : step + 1;
    return 0;
  }
  double distance = 0.0;
  int st = distanceOf(other, found[0], distance);
  if (st != 0) return st;
  hitOther = distance - otherSum;
  if (!otherLine.isNull()) {
    intersections(lead, otherLine.get(), plane, found);
    if (found.size() == 1) {
      st = distanceOf(lead, found[0], distance);
      if (st != 0) return st;
      hitLead = distance - leadSum;
      if (resultWord == kNoFit && alternate == 1) hitLead = hitOther + 1;
      return 0;
    }
    // One unit less on the leading edge keeps it chosen for the smaller-gap rule and hands the bar
    // to the other edge for alternate 1.
    hitLead = hitOther - 1;
    return 0;
  }
  // Equal reaches count as a tie, which alternate 1 settles for the leading edge.
  hitLead = hitOther;
  return 0;
}

// Records where a cross line meets the opposite edge and the guide path. The edge point is added
// before the guide is tested, so a refusal by the guide can leave an edge point without a guide
// point.
int TzBarRowPoly::projectToGuide(OdDbPolyline* edge, const OdDbLine* crossLine, OdGePoint3dArray& guidePoints,
                                 OdArray<double>& guideDistances, OdGePoint3dArray& edgePoints,
                                 OdArray<double>& edgeDistances) {
  OdGePoint3dArray found;
  intersections(edge, crossLine, plane, found);
  if (found.size() == 1) {
    double distance = 0.0;
    if (distanceOf(edge, found[0], distance) == 0) {
      edgePoints.append(found[0]);
      edgeDistances.append(edgeDistances.isEmpty() ? distance : distance - sumValues(edgeDistances));
    }
  } else if (alternate == 0) {
    return kNoFit;
  }
  intersections(path, crossLine, plane, found);
  if (found.size() != 1) return kNoFit;
  const OdGePoint3d y = found[0];
  // The guide has to be crossed halfway between the edges: for a width of 300, between 149.999 and
  // 150.001 from the line's start.
  if (std::fabs(crossLine->startPoint().distanceTo(y) - width / 2) > 0.001) return kNoFit;
  double distance = 0.0;
  const int st = distanceOf(path, y, distance);
  if (st != 0) return st;
  guidePoints.append(y);
  guideDistances.append(guideDistances.isEmpty() ? distance : distance - sumValues(guideDistances));
  return 0;
}

// Gives the unit direction square to the segment that holds the point. sideArg 1 turns it to the
// left of the running direction and -1 to the right: on a line along +X with normal +Z that is +Y
// or -Y.
int TzBarRowPoly::crossDirection(const OdDbPolyline* polyline, const OdGePoint3d& point, int32_t sideArg,
                                 OdGeVector3d& result) const {
  unsigned int i = 0;
  if (!polyline || !segmentHolding(polyline, point, i)) return kOffSegment;
  const OdGeVector3d normal = polyline->normal();
  try {
    switch (polyline->segType(i)) {
      case OdDbPolyline::kLine: {
        OdGeLineSeg3d seg;
        polyline->getLineSegAt(i, seg);
        result = (seg.endPoint() - seg.startPoint()).normal().rotateBy(kPi / 2 * sideArg, normal);
        return 0;
      }
      case OdDbPolyline::kArc: {
        OdGeCircArc3d arc;
        polyline->getArcSegAt(i, arc);
        OdGeVector3d reversed;
        if (!ArcTangentAtPoint(reversed, arc, point, 0.0)) return kOffSegment;
        // The arc tangent comes back reversed, so the turn has the opposite sign to the one for a
        // line.
        result = reversed.rotateBy(-kPi / 2 * sideArg, normal).normal();
        return 0;
      }
      default:
        return kOffSegment;
    }
  } catch (const OdError&) {
    return kOffSegment;
  }
}

// Tells on which side of the first edge the second one starts: 1 for the left, -1 otherwise. An
// edge along +X from (0, 0) with width 300 gives 1 if the other starts at (0, 300). Needs the
// width member set.
int32_t TzBarRowPoly::startSide(const OdDbPolyline* edge, const OdGePoint3d& a0, const OdGePoint3d& b0) const {
  if (!edge || edge->numVerts() < 2) return -1;
  OdGePoint3d centre;
  const double angle =
      BulgeTangentAngle(WcsToUcs(vertexAt(edge, 0)), WcsToUcs(vertexAt(edge, 1)), edge->getBulgeAt(0), true, centre);
  const OdGeVector3d across = UcsXAxis().rotateBy(angle + kPi / 2, pathNormal()).normal() * width;
  return (a0 + across).isEqualTo(b0, OdGeTol(1e-5)) ? 1 : -1;
}

// Walks both edges segment by segment and adds up an inner and an outer length, where r is 1 while
// edgeB is the outer one. The edges must match in vertex count and in segment kinds. Returns the
// outer length for outerFlag 1 and the inner one otherwise; a refusal after the width is set
// leaves length at 0.
int TzBarRowPoly::measureParallelEdges(OdDbPolyline* edgeA, OdDbPolyline* edgeB, int32_t outerFlag, double& length,
                                       int32_t& firstSide, int32_t& startSideOut) {
  if (!path) return 0;
  if (!edgeA || !edgeB || edgeA->numVerts() == 0 || edgeB->numVerts() == 0) return kNoFit;
  const OdGePoint3d a0 = vertexAt(edgeA, 0), b0 = vertexAt(edgeB, 0);
  plane = OdGePlane(a0, pathNormal());
  width = a0.distanceTo(b0);
  length = 0.0;
  if (edgeA->numVerts() != edgeB->numVerts()) return kNoFit;
  const int32_t s = startSide(edgeA, a0, b0);
  startSideOut = s;
  double inner = 0.0, outer = 0.0;
  int32_t r = 1;
  bool previousStraight = false;
  OdGePoint3d innerCorner, outerCorner;
  const OdGeVector3d normal = pathNormal();
  try {
    for (unsigned int i = 0; i < segmentCount(edgeA); ++i) {
      const bool arcA = edgeA->segType(i) == OdDbPolyline::kArc, arcB = edgeB->segType(i) == OdDbPolyline::kArc;
      if (arcA && arcB) {
        OdGeCircArc3d ca, cb;
        edgeA->getArcSegAt(i, ca);
        edgeB->getArcSegAt(i, cb);
        const double la = ca.radius() * std::fabs(ca.startAng() - ca.endAng());
        const double lb = cb.radius() * std::fabs(cb.startAng() - cb.endAng());
        // Of two matching arcs the one with the larger radius is the outer.
        r = cb.radius() > ca.radius() ? 1 : -1;
        (r == 1 ? outer : inner) += lb;
        (r == 1 ? inner : outer) += la;
        previousStraight = false;
      } else if (arcA || arcB) {
        return kNoFit;
      } else if (!previousStraight) {
        OdGeLineSeg3d sa, sb;
        edgeA->getLineSegAt(i, sa);
        edgeB->getLineSegAt(i, sb);
        // A straight at the start or after an arc has no corner to compare with, so the longer
        // segment counts as the outer one.
        r = sb.length() > sa.length() ? 1 : -1;
        (r == 1 ? outer : inner) += sb.length();
        (r == 1 ? inner : outer) += sa.length();
        innerCorner = r == 1 ? sa.endPoint() : sb.endPoint();
        outerCorner = r == 1 ? sb.endPoint() : sa.endPoint();
        previousStraight = true;
      } else {
        OdDbPolyline* innerEdge = r == 1 ? edgeA : edgeB;
        OdDbPolyline* outerEdge = r == 1 ? edgeB : edgeA;
        OdGeLineSeg3d innerSeg, outerSeg;
        innerEdge->getLineSegAt(i, innerSeg);
        outerEdge->getLineSegAt(i, outerSeg);
        const OdGeVector3d dir = (innerSeg.endPoint() - innerSeg.startPoint()).normal();
        const OdGePoint3d innerCandidate = innerSeg.endPoint(), outerCandidate = outerSeg.endPoint();
        // Moves a point square across the strip from the inner to the outer edge; off2 goes the
        // other way. The product r * s keeps this right whichever edge is inner.
        const OdGeVector3d off1 = OdGeVector3d(dir).rotateBy(r * s * kPi / 2, normal).normal() * width;
        const OdGeVector3d off2 = OdGeVector3d(dir).rotateBy(-r * s * kPi / 2, normal).normal() * width;
        const OdGePoint3d movedCorner = innerCorner + off1, movedInner = innerCandidate + off1,
                          movedOuter = outerCandidate + off2;
        auto on = [&](const OdDbPolyline* edge, const OdGePoint3d& p) {
          return IsPointOnPolylineSegment(edge, i, toOwnCoordinates(edge, p), 0.0);
        };
        const bool cornerOnOuter = on(outerEdge, movedCorner);
        // Both ends of the inner segment face the outer one, so the path bends the same way again
        // and the roles stay.
        if (cornerOnOuter && on(outerEdge, movedInner)) {
          inner += innerCorner.distanceTo(innerCandidate);
          outer += outerCorner.distanceTo(outerCandidate);
          innerCorner = innerCandidate;
          outerCorner = outerCandidate;
        } else if (cornerOnOuter && on(innerEdge, movedOuter)) {
          inner += movedCorner.distanceTo(outerCandidate);
          outer += outerCorner.distanceTo(outerCandidate) + movedOuter.distanceTo(innerCandidate);
          innerCorner = outerCandidate;
          outerCorner = innerCandidate;
          r = -r;
        } else {
          return kNoFit;
        }
      }
      // The first segment decides which edge leads in LayVariableRowBars: the one whose length is
      // asked for. With edgeB outside, outerFlag 1 gives -1 and the second edge leads.
      if (i == 0) firstSide = outerFlag == 1 ? -r : r;
    }
  } catch (const OdError&) {
    return kNoFit;
  }
  length = outerFlag == 1 ? outer : inner;
  return 0;
}

// Gives a direction across the path for each bar: towards the left of a straight segment and
// towards the centre of an arc. The first point that cannot be placed ends the work with its
// status.
int TzBarRowPoly::getBarDirections(const OdGePoint3dArray& points, const OdArray<double>& distances,
                                   OdArray<OdGeVector3d>& directions) {
  double position = 0.0;
  for (unsigned int i = 0; i < points.size(); ++i) {
    // The increments add up to the bar's place on the path, which finds the segment where the path
    // is straight.
    if (i < distances.size()) position += distances[i];
    OdGeVector3d normal;
    const int st = normalAtPoint(points[i], position, normal);
    if (st != 0) return st;
    directions.append(normal.rotateBy(kPi, pathNormal()));
  }
  return 0;
}

// A second derivative near zero, or none at all, marks a straight segment; otherwise the normal
// points away from the arc's centre. A segment along +X with normal +Z gives -Y.
int TzBarRowPoly::normalAtPoint(const OdGePoint3d& point, double position, OdGeVector3d& result) const {
  if (!path) return kNoFit;
  OdGeVector3d second;
  const OdResult st = path->getSecondDeriv(point, second);
  if (st != eOk || (std::fabs(second.x) < kZero && std::fabs(second.y) < kZero)) {
    unsigned int segment = 0;
    if (segmentAtDistance(position, segment) != 0) return kNoFit;
    // The remainder leads the closing segment of a closed path back to vertex 0.
    const unsigned int next = (segment + 1) % path->numVerts();
    result = (vertexAt(path, next) - vertexAt(path, segment)).normal().rotateBy(-kPi / 2, pathNormal());
    return 0;
  }
  return arcNormalAtPoint(point, result);
}

int TzBarRowPoly::arcNormalAtPoint(const OdGePoint3d& point, OdGeVector3d& result) const {
  unsigned int i = 0;
  if (!segmentHolding(path, point, i) || path->segType(i) != OdDbPolyline::kArc) return kOffSegment;
  OdGeCircArc3d arc;
  path->getArcSegAt(i, arc);
  result = (point - arc.center()).normal();
  return 0;
}

// A position on a vertex belongs to the segment that ends there: with lengths 500 and 300,
// position 500 gives segment 0 and 501 gives segment 1.
int TzBarRowPoly::segmentAtDistance(double position, unsigned int& segment) const {
  double sum = 0.0;
  for (unsigned int i = 0; i < segmentCount(path); ++i) {
    sum += segmentLength(path, i);
    // A bar at the path's end, its spacings summed with rounding, may come a hair past the last segment.
    if (sum + kZero >= position) {
      segment = i;
      return 0;
    }
  }
  return kNoFit;
}

// A segment that is neither line nor arc, or that cannot be read, counts as 0.
double TzBarRowPoly::segmentLength(const OdDbPolyline* polyline, unsigned int segment) {
  try {
    switch (polyline->segType(segment)) {
      case OdDbPolyline::kLine: {
        OdGeLineSeg3d seg;
        polyline->getLineSegAt(segment, seg);
        return seg.length();
      }
      case OdDbPolyline::kArc: {
        OdGeCircArc3d arc;
        polyline->getArcSegAt(segment, arc);
        return arc.radius() * std::fabs(arc.startAng() - arc.endAng());
      }
      default:
        return 0.0;
    }
  } catch (const OdError&) {
    return 0.0;
  }
}

double TzBarRowPoly::polylineLength(const OdDbPolyline* polyline) {
  double sum = 0.0;
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) sum += segmentLength(polyline, i);
  return sum;
}

// An empty array gives 0, so a first increment equals the distance from the start.
double TzBarRowPoly::sumValues(const OdArray<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

// Starts from 0, so an empty array or one with only negative values gives 0.
double TzBarRowPoly::maxValue(const OdArray<double>& values) {
  double result = 0.0;
  for (double v : values)
    if (v > result) result = v;
  return result;
}

// An empty array gives DBL_MAX, which callers have to expect.
double TzBarRowPoly::minValue(const OdArray<double>& values) {
  double result = DBL_MAX;
  for (double v : values)
    if (v < result) result = v;
  return result;
}
