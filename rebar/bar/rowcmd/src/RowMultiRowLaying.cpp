// The row of a multiple row laid in two halves from the reference point: the first half towards it, the
// second away from it, each from its own laying record, joined into one row along the joined path.
#include <cmath>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "BarRowMeasures.h"
#include "CallFunctions.h"
#include "DbLine.h"
#include "DrawingHelpers.h"
#include "EditCommandData.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarRowInsert.h"
#include "TzBarRowPoly.h"
#include "YlRcBarRowReference.h"
#include "sds.h"

namespace {

// Span ends closer together than this count as one point, which leaves no span to draw two edges
// through.
constexpr double kShortSpan = 1e-6;

// A null path measures 0, so both halves can be measured before it is known whether they exist.
double lengthOf(const OdDbPolyline* path) {
  double length = 0.0;
  if (path) PolylineLength(path, length);
  return length;
}

// The caller's pointer is cleared through the reference: the laying methods test tempPolylines for
// null to skip a half, and a second call on the same slot does nothing.
void releasePath(OdDbPolyline*& path) {
  if (path) path->release();
  path = nullptr;
}

}  // namespace

// Gives both halves one spacing, or shows a message and returns 5 when there is no count to divide
// by. Style and counts come from the first record. Style 2 shares the joined length, less the
// start cover taken twice: two halves of 1000, a cover of 50 and 20 bars give 1900 / 20 = 95, or
// 1900 / 19 = 100 when byGaps is set. Style 3 divides the unit factor by countBarsM, and other
// styles take cenDistance as it stands.
int TZBarRowInsert::spacingOfHalves(const CKladeniData& first, const CKladeniData& second, double& spacing,
                                    bool byGaps) {
  (void)second;
  switch (first.style) {
    case 2: {
      const double divisor = byGaps ? first.countBars - 1 : first.countBars;
      // No bars to share the length between: nothing to lay.
      if (!(divisor > 0)) break;
      spacing = (first.length + second.length - 2 * first.firstDistance) / divisor;
      return 0;
    }
    case 3:
      if (first.countBarsM == 0.0) break;
      spacing = units.getUnitFactor() / first.countBarsM;
      return 0;
    default:
      spacing = first.cenDistance;
      return 0;
  }
  CallMsgBoxById(5202, 48);
  return 5;
}

// Widens the outer cover of each half until a whole number of spacings fits between it and the
// reference point, so that a bar of both halves falls there. With length 1000, cover 50 and s 200,
// floor(950 / 200) = 4 gaps fit, the cover becomes 1000 - 800 = 200 and the half counts 5 bars.
// Expects s above zero, and writes only the covers, counts and spacings, so the callers copy the
// records into the results first.
void TZBarRowInsert::halvesFromSpacing(const CKladeniData& first, const CKladeniData& second, double s,
                                       CKladeniData& firstResult, CKladeniData& secondResult) {
  firstResult.firstDistance = first.length - std::floor((first.length - first.firstDistance) / s) * s;
  firstResult.countBars = std::floor((first.length - firstResult.firstDistance) / s) + 1;
  firstResult.firstSpacing = firstResult.lastSpacing = firstResult.cenDistance = s;
  secondResult.cenDistance = secondResult.firstSpacing = secondResult.lastSpacing = s;
  secondResult.lastDistance = second.length - std::floor((second.length - second.lastDistance) / s) * s;
  // Style 2 has a fixed total, so the second half gets what the first left, plus the shared bar at
  // the reference point: 9 bars with 5 in the first half leave 4 + 1 = 5.
  secondResult.countBars = (first.style == 2 ? first.countBars - firstResult.countBars
                                             : std::floor((second.length - secondResult.lastDistance) / s)) +
                           1;
}

// Measures both half paths, fills the two laying records and picks the way of laying: directly
// along the half paths when the span has no length, along projected copies when the angle is
// given, between offset edges for distanceKind 1, and with varying gaps otherwise. The span test
// has to come first, because the tangent test and the edge offsets below both need two distinct
// span ends.
int TZBarRowInsert::layRowInTwoParts(EditCommandData* edit, CKladeniData& first, CKladeniData& second,
                                     CKladeniData& firstResult, CKladeniData& secondResult) {
  first.length = lengthOf(tempPolylines[4]);
  layingFromEditData(edit, first, false);
  // From here on a null tempPolylines[4] or tempPolylines[5] means that there is no such half.
  if (first.length == 0.0) releasePath(tempPolylines[4]);
  second.length = lengthOf(tempPolylines[5]);
  layingFromEditData(edit, second, true);
  if (second.length == 0.0) releasePath(tempPolylines[5]);

  if (pathPoints[0].distanceTo(pathPoints[1]) < kShortSpan)
    return layTwoPartsAlongPath(edit, first, second, firstResult, secondResult, tempPolylines[4], tempPolylines[5],
                                true);
  if (first.flags & CKladeniData::kAngleGiven) {
    const double absolute = first.getAbsoluteAngle();
    bool alongPath = true;
    OdDbPolylinePtr projected[2];
    int status = 0;
    for (int half = 0; half < 2; ++half) {
      CKladeniData& laying = half == 0 ? first : second;
      OdDbPolyline* source = tempPolylines[1 + half];
      // A half passed over keeps a null projected path, which measures 0 below and gets no bars.
      if (!(laying.length > 0) || !source) continue;
      OdGeVector3d tangent;
      OdGePoint3d at;
      // The tangent is taken where the halves meet: at the last vertex of the first half, or at
      // the first vertex of the second.
      const unsigned vertex = half == 0 ? source->numVerts() - 1 : 0;
      source->getPointAt(vertex, at);
      source->getFirstDeriv(at, tangent);
      // One test at the meeting point is enough, so the second half is tested only when there is
      // no first half to speak of.
      const bool checkTangent = half == 0 || std::fabs(first.length) < 1e-6;
      if (checkTangent && (pathPoints[1] - pathPoints[0]).isParallelTo(tangent)) {
        first.flags = second.flags = 3;
        alongPath = false;
      }
      OdDbPolylinePtr copy;
      // The projection works on a copy in the picked view, so the stored half path keeps its shape
      // and place; the result is carried back to the cut below.
      CopyPolyline(source, copy);
      copy->transformBy(cutToPickedView);
      status = ProjectPolylineToPlane(copy, baseAngle + OdaPI2, absolute, projected[half], layingCutNormal);
      if (status != 0) {
        // Second try, with the base angle itself instead of the angle at 90 degrees to it. When
        // this one serves the first half, its record no longer counts the angle as given.
        status = ProjectPolylineToPlane(copy, baseAngle, absolute, projected[half], layingCutNormal);
        if (status == 0 && half == 0) first.flags &= ~CKladeniData::kAngleGiven;
      }
      if (!projected[half].isNull()) projected[half]->transformBy(pickedViewToCut);
      copy->transformBy(pickedViewToCut);
    }
    if (status != 0) {
      CallMsgBoxById(5363, 48);
      return status;
    }
    if (!projected[0].isNull()) ReversePolylineWithNormal(projected[0], layingCutNormal);
    // The bars are now spaced along the projected paths, so the lengths in the records have to be
    // theirs.
    first.length = lengthOf(projected[0].get());
    second.length = lengthOf(projected[1].get());
    // The smart pointers in projected hold both paths until the call returns; the callee gets
    // plain pointers.
    return layTwoPartsAlongPath(edit, first, second, firstResult, secondResult, projected[0].get(),
                                projected[1].get(), alongPath);
  }
  if (first.distanceKind == 1) return layTwoPartsBetweenEdges(edit, first, second, firstResult, secondResult);
  return layTwoPartsVariable(edit, first, second, firstResult, secondResult);
}

// Builds the two edges of each half by offsetting its path through the span ends: edges[0] and
// edges[1] belong to the first half, edges[2] and edges[3] to the second. A failed offset is an
// error for distanceKind 0. For other kinds the remaining edges stay null, and the laying refuses
// them later if that half has a path.
int TZBarRowInsert::offsetHalfPathEdges(const CKladeniData& first, OdDbPolylinePtr edges[4]) {
  for (int half = 0; half < 2; ++half)
    for (int end = 0; end < 2; ++end) {
      if (OffsetPolylineThroughPoint(tempPolylines[1 + half], pathPoints[5], pathPoints[end], edges[2 * half + end],
                                     nullptr, 0) != 0 ||
          edges[2 * half + end].isNull()) {
        if (first.distanceKind == 0) {
          CallMsgBoxById(5293, 48);
          return 5;
        }
        // Setting half to 2 ends the outer loop as well, since the break leaves just the inner
        // one.
        half = 2;
        break;
      }
    }
  // Only the first half's edges are turned round. The laying pairs the edges from their vertex 0,
  // so their direction decides where the bars start.
  for (int k = 0; k < 2; ++k)
    if (!edges[k].isNull())
      if (const int st = ReversePolylineWithNormal(edges[k], layingCutNormal)) return st;
  return 0;
}

// With style 0 each record solves its own half, where 1 from solveLaying means success. The other
// styles need one spacing across the reference point, so both records are handled together.
int TZBarRowInsert::solveHalves(CKladeniData& first, CKladeniData& second, CKladeniData& firstResult,
                                CKladeniData& secondResult) {
  if (first.style == 0) {
    if (first.solveLaying(firstResult, true) != 1) return 5;
    return second.solveLaying(secondResult, true) == 1 ? 0 : 5;
  }
  // The whole records are copied first, because halvesFromSpacing leaves fields such as length and
  // flags alone.
  firstResult = first;
  secondResult = second;
  double s = 0.0;
  if (const int refused = spacingOfHalves(first, second, s, false)) return refused;
  halvesFromSpacing(first, second, s, firstResult, secondResult);
  return 0;
}

int TZBarRowInsert::layTwoPartsBetweenEdges(EditCommandData* edit, CKladeniData& first, CKladeniData& second,
                                            CKladeniData& firstResult, CKladeniData& secondResult) {
  OdDbPolylinePtr edges[4];
  if (const int st = offsetHalfPathEdges(first, edges)) return st;
  if (const int st = solveHalves(first, second, firstResult, secondResult)) return st;
  layPoints.clear();
  distances.clear();
  OdArray<double> edgeDistances;
  if (tempPolylines[4]) {
    TzBarRowPoly poly(tempPolylines[4], firstResult);
    if (poly.layBarsBetween(edges[0].get(), edges[1].get(), layPoints, distances, edgeDistances) != 0) return -1;
  }
  // The second half needs arrays of its own: layBarsBetween starts from the sum of the distances
  // passed in, so sharing the member array would start this half as far along as the first one
  // ended.
  OdGePoint3dArray secondPoints;
  OdArray<double> secondDistances;
  if (tempPolylines[5]) {
    TzBarRowPoly poly(tempPolylines[5], secondResult);
    edgeDistances.clear();
    if (poly.layBarsBetween(edges[2].get(), edges[3].get(), secondPoints, secondDistances, edgeDistances) != 0)
      return -1;
  }
  return joinHalfLayings(edit, firstResult, secondResult, secondPoints, secondDistances, true);
}

// Lays bars whose gaps differ between the two edges. A half is measured, solved and then laid, in
// that order: measuring replaces the path length in its record with the length of the inner or
// outer edge, and also finds the two sides that the laying takes as its start. The second half is
// measured after the first is laid, so its spacing is worked out again.
int TZBarRowInsert::layTwoPartsVariable(EditCommandData* edit, CKladeniData& first, CKladeniData& second,
                                        CKladeniData& firstResult, CKladeniData& secondResult) {
  OdDbPolylinePtr edges[4];
  if (const int st = offsetHalfPathEdges(first, edges)) return st;
  const int32_t outer = first.distanceKind == 2 ? 1 : 0;
  int32_t firstSide[2] = {1, 1}, startSide[2] = {1, 1};
  const auto measure = [&](int half, CKladeniData& laying) {
    // A missing half counts as measured, and below as laid, so a row with one half passes through
    // the same steps.
    if (!tempPolylines[4 + half]) return true;
    TzBarRowPoly poly(tempPolylines[4 + half]);
    return poly.measureParallelEdges(edges[2 * half].get(), edges[2 * half + 1].get(), outer, laying.length,
                                     firstSide[half], startSide[half]) == 0;
  };
  if (!measure(0, first)) {
    CallMsgBoxById(5295, 48);
    return 5;
  }
  if (first.style == 0) {
    if (first.solveLaying(firstResult, true) != 1) return 5;
  } else {
    firstResult = first;
    secondResult = second;
    double s = 0.0;
    if (const int refused = spacingOfHalves(first, second, s, false)) return refused;
    halvesFromSpacing(first, second, s, firstResult, secondResult);
  }
  layPoints.clear();
  distances.clear();
  const auto lay = [&](int half, const CKladeniData& result, OdGePoint3dArray& points, OdArray<double>& spacings) {
    if (!tempPolylines[4 + half]) return 0;
    // A fresh object for each half keeps the running state of one half, such as its leading edge,
    // out of the other.
    TzBarRowPoly poly(tempPolylines[4 + half], result);
    OdGePoint3dArray a, b;
    OdArray<double> da, db;
    return LayVariableRowBars(&poly, edges[2 * half].get(), edges[2 * half + 1].get(), firstSide[half],
                              startSide[half], points, a, b, spacings, da, db, static_cast<uint8_t>(outer));
  };
  if (const int st = lay(0, firstResult, layPoints, distances)) {
    DebugTrace(u"-> Failed: the bars of the first half cannot be laid");
    return st;
  }
  if (!measure(1, second)) {
    CallMsgBoxById(5295, 48);
    return 5;
  }
  if (second.style != 0) {
    // The second half counts its gaps: the spacing again, and the first half's cover and count with it.
    double s = 0.0;
    if (const int refused = spacingOfHalves(first, second, s, true)) return refused;
    // The first half's bars are already laid. These values go into the record that joinHalfLayings
    // adds up and do not move those points.
    firstResult.firstDistance = first.length - std::floor((first.length - first.firstDistance) / s) * s;
    firstResult.countBars = std::floor((first.length - firstResult.firstDistance) / s) + 1;
    secondResult.cenDistance = secondResult.firstSpacing = secondResult.lastSpacing = s;
    secondResult.lastDistance = second.length - std::floor((second.length - second.lastDistance) / s) * s;
    // Counted with the bar at the reference point, as every half is: the laying skips that zero step.
    secondResult.countBars = std::floor((second.length - secondResult.lastDistance) / s) + 1;
  } else if (second.solveLaying(secondResult, true) != 1) {
    return 5;
  }
  OdGePoint3dArray secondPoints;
  OdArray<double> secondDistances;
  // Unlike the first half, a refusal here is just traced, and the row goes on with the bars
  // gathered so far.
  if (lay(1, secondResult, secondPoints, secondDistances) != 0)
    DebugTrace(u"-> Failed: the bars of the second half cannot be laid");
  return joinHalfLayings(edit, firstResult, secondResult, secondPoints, secondDistances, true);
}

// Lays both halves by distance along the paths given, without edges. firstHalf and secondHalf may
// be projected copies, while tempPolylines[4] and tempPolylines[5] still tell which halves exist.
int TZBarRowInsert::layTwoPartsAlongPath(EditCommandData* edit, CKladeniData& first, CKladeniData& second,
                                         CKladeniData& firstResult, CKladeniData& secondResult,
                                         OdDbPolyline* firstHalf, OdDbPolyline* secondHalf, bool alongPath) {
  bool solved = false;
  if (first.style != 0) {
    firstResult = first;
    secondResult = second;
    double relative = 0.0;
    double a = SetRelativeAngle(&relative, first.baseAngle, first.getAbsoluteAngle());
    first.angle = relative;
    if (a > OdaPI2) a = OdaPI - a;
    const double keepFirst = first.length, keepSecond = second.length;
    // For bars at an angle the spacing is worked out on the length measured square to them: at 30
    // degrees a path of 2000 counts as 1000. The results were copied before this, so they keep the
    // full lengths.
    first.length *= std::fabs(std::sin(a));
    second.length *= std::fabs(std::sin(a));
    double s = 0.0;
    const int refused = spacingOfHalves(first, second, s, false);
    if (refused == 0) halvesFromSpacing(first, second, s, firstResult, secondResult);
    // The lengths are put back before a refusal is returned, so the caller's records are whole
    // either way.
    first.length = keepFirst;
    second.length = keepSecond;
    if (refused != 0) return refused;
    // Short halves lose the gaps they have no bars for; the second keeps the computed spacing.
    if (firstResult.countBars < 4) firstResult.lastSpacing = 0.0;
    if (firstResult.countBars < 3) firstResult.cenDistance = 0.0;
    if (firstResult.countBars < 2) firstResult.firstSpacing = 0.0;
    if (secondResult.countBars < 4) secondResult.firstSpacing = 0.0;
    if (secondResult.countBars < 3) secondResult.cenDistance = 0.0;
    if (secondResult.countBars < 2) secondResult.lastSpacing = 0.0;
    solved = true;
  } else if (tempPolylines[4]) {
    solved = first.solveLaying(firstResult, true) == 1;
  }
  if (solved && tempPolylines[4] && firstHalf) {
    layPoints.clear();
    distances.clear();
    TzBarRowPoly poly(firstHalf, firstResult);
    if (poly.distributeBars(layPoints, distances, 0) != 0) return -1;
  }
  // Without a second half there is nothing to join, and the first record describes the whole row.
  if (!tempPolylines[5]) return createRowReference(firstResult, alongPath);
  if (first.style == 0 && second.solveLaying(secondResult, true) != 1) return 5;
  OdGePoint3dArray secondPoints;
  OdArray<double> secondDistances;
  if (secondHalf) {
    TzBarRowPoly poly(secondHalf, secondResult);
    // Flag 1 lets a zero step lay a bar. That is wanted when there is no first half, whose last
    // bar would otherwise stand at the reference point.
    if (poly.distributeBars(secondPoints, secondDistances, firstHalf ? 0 : 1) != 0) return -1;
  }
  return joinHalfLayings(edit, firstResult, secondResult, secondPoints, secondDistances, alongPath);
}

// Appends the second half to the member arrays and adds the first record into the second, which
// then stands for the whole row. The first half must already be in layPoints and distances.
int TZBarRowInsert::joinHalfLayings(EditCommandData* edit, CKladeniData& firstResult, CKladeniData& secondResult,
                                    const OdGePoint3dArray& secondPoints, const OdArray<double>& secondDistances,
                                    bool alongPath) {
  layPoints.append(secondPoints);
  distances.append(secondDistances);
  secondResult.firstDistance += firstResult.firstDistance;
  secondResult.countBars += firstResult.countBars;
  secondResult.length += firstResult.length;
  // Both halves count the bar at the reference point (laid once, or twice at one spot between edges, the
  // row keeping one): the bars are the row's, one at each laid spot and, without a start cover, the one
  // at the path's start that the zero first step leaves to the row (createRowReference).
  barsLaidCount = std::fabs(secondResult.firstDistance) > 1e-6 ? 0 : 1;
  // Neighbours at one spot count once: with a start cover, points A, B, R, R, C give 4 bars.
  for (unsigned i = 0; i < layPoints.size(); ++i)
    if (i == 0 || !layPoints[i].isEqualTo(layPoints[i - 1])) ++barsLaidCount;
  // A negative maxBars means no limit.
  if (edit && edit->markNaming == 0 && edit->maxBars >= 0 && barsLaidCount > edit->maxBars) {
    CallMsgBoxById(5367, 48);
    return 5;
  }
  return createRowReference(secondResult, alongPath);
}

// Builds the row entity from the joined path and the laid points, adds it to the drawing and
// erases the source bar. The spacings stored in the row are measured again along the joined path,
// not taken from the laying record.
int TZBarRowInsert::createRowReference(CKladeniData& result, bool alongPath) {
  const double checks[] = {result.cenDistance, result.maxDistance, result.minDistance, result.firstSpacing,
                           result.lastSpacing};
  // A nonzero answer ends the laying before a row is created or the source bar is touched.
  for (double spacing : checks)
    if (const int answer = confirmBarSpacing(spacing, result, alongPath ? 1 : 0)) return answer;
  YlRcBarRowReferencePtr row;
  OdGeVector3d axis;
  bool sourceLive = false;
  {
    // The block closes the bar after reading, before it is opened for writing further down. An
    // erased bar may serve as source too, and sourceLive keeps it from being erased again.
    PvReoDbObjectPointer<YlRcBarReference> bar(rowId, OdDb::kForRead, true);
    if (bar.openStatus() != 0) return bar.openStatus();
    axis = bar.object()->getAxis(OdGeVector3d::kZAxis);
    row = new YlRcBarRowReference(*bar.object(), result, 0, OdDbSoftPointerId(), 0);
    sourceLive = !bar.object()->isErased();
  }
  // Gives the axis one fixed sense: +Z becomes -Z and -Y becomes +Y.
  if (axis.isCodirectionalTo(OdGeVector3d::kZAxis) || axis.isCodirectionalTo(-OdGeVector3d::kYAxis)) axis = -axis;
  OdDbPolylinePtr joined;
  if (tempPolylines[4]) {
    OdDbPolylinePtr first(tempPolylines[4]);
    if (ReversePolylineWithNormal(first, layingCutNormal) != 0) return 5;
    // The reversal may hand back a different polyline. Then the old one is released and detach
    // passes the new one's reference to the member, so that it is released once.
    if (first.get() != tempPolylines[4]) {
      releasePath(tempPolylines[4]);
      tempPolylines[4] = first.detach();
    }
  }
  if (const int st = joinPathHalves(tempPolylines[4], tempPolylines[5], joined, true)) return st;
  joined->transformBy(OdGeMatrix3d::translation(shiftVector));
  OdGeVector3d referenceNormal = layingCutNormal;
  row->createPoly(joined, &axis, &referenceNormal);
  const double pathLength = lengthOf(joined.get());

  OdArray<OdGeVector3d> directions;
  {
    TzBarRowPoly poly(joined.get());
    // There is one direction for each laid point, so this test also ensures that layPoints is not
    // empty for first() and last() below.
    if (poly.getBarDirections(layPoints, distances, directions) != 0 || directions.isEmpty()) return 5;
  }
  const OdGeVector3d planeDirection =
      (result.flags & CKladeniData::kAngleGiven) ? axis : directions[0].crossProduct(layingCutNormal);
  firstBarPoint = layPoints.first();
  lastBarPoint = layPoints.last();
  firstBarPlane = OdGePlane(firstBarPoint, planeDirection);
  lastBarPlane = OdGePlane(lastBarPoint, planeDirection);

  const OdGePlane flat(pathPoints[4], layingCutNormal);
  OdGePoint3dArray taken;
  for (unsigned i = 0; i < layPoints.size() && i < directions.size(); ++i) {
    OdGeVector3d along = (result.flags & CKladeniData::kAngleGiven) ? pathPoints[5] - pathPoints[2] : directions[i];
    // A span middle on the row path: the bars reach the path along the span, the line they lie on.
    if (along.isZeroLength() && (result.flags & CKladeniData::kAngleGiven)) along = pathPoints[1] - pathPoints[0];
    if (along.isZeroLength()) continue;
    // Both points are dropped onto the plane of the cut. A bar direction square to that plane
    // shrinks to one point there, and such a bar is passed over.
    const OdGePoint3d from = layPoints[i].orthoProject(flat), to = (layPoints[i] + along).orthoProject(flat);
    if (from.isEqualTo(to)) continue;
    OdGePoint3dArray hits;
    IntersectPolylineWithLineAll(OdGeLine3d(from, to), joined.get(), hits);
    if (hits.isEmpty()) continue;
    OdGePoint3d best = hits[0];
    // A bent path can be crossed more than once; of the first two hits the one nearer to the bar
    // is taken.
    if (hits.size() > 1 && hits[1].distanceTo(layPoints[i]) < best.distanceTo(layPoints[i])) best = hits[1];
    taken.append(best);
  }
  OdGeDoubleArray along;
  double total = 0.0;
  if (GetDistancesAlongCurve(OdDbCurvePtr(joined.get()), taken, along, total, false) != 0 || along.isEmpty())
    return 5;
  double startOffset = 0.0;
  // With a cover the first distance is the offset of the first bar and not a gap. For distances
  // 50, 200, 200 on a path of 500, startOffset is 50, the gaps are 200 and 200, last is 450 and 50
  // remains at the end.
  if (std::fabs(result.firstDistance) > 1e-6) {
    startOffset = along[0];
    along.removeAt(0);
  }
  double last = 0.0;
  for (double d : along) last += d;
  last += startOffset;
  // A picked row lends the new one its spacings too: only those just laid stay.
  row->releaseDist();
  for (double d : along) row->appendDist(1.0, d);
  const double endLength = pathLength - last;
  row->setLength(startOffset, endLength);

  OdDbObjectId id;
  if (const int st = AppendEntityToSpace(row.get(), id, u"*Model_Space", 0)) {
    sds_printf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(st));
    return st;
  }
  resultRowId = id;
  // The source bar goes once its row stands: a laying that fails on the way leaves it in the drawing.
  if (sourceLive) {
    PvReoDbObjectPointer<YlRcBarReference> bar(rowId, OdDb::kForWrite);
    if (bar.openStatus() == 0) bar.object()->erase(true);
  }
  // The row already stands in the drawing, so failing to open it here skips these finishing steps
  // and still returns 0.
  PvReoDbObjectPointer<YlRcBarRowReference> placed(resultRowId, OdDb::kForWrite);
  if (placed.openStatus() == 0) {
    placed.object()->transformBy(OdGeMatrix3d::kIdentity);
    if (!newBarLayerId.isNull()) placed.object()->setLayer(newBarLayerId, true);
    if (barPicked) placed.object()->barCutChange(nullptr, false);
  }
  return 0;
}
