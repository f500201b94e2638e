// The row setting of a laying along a path: the preview copies measured across the path, the line of the
// bar centres (or the edge the spacing is given at) found and measured, the record solved and the bar
// positions laid along it; and the rows of such a laying made to follow a solved record.
#include <algorithm>
#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "BarRowMeasures.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "TzBarRowPoly.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"

namespace {

// A curved laying is worked out in two stages that meet in member state. solvePathSetting runs
// first: it turns the laying path into axisPath, has the record solved for a measured length and
// leaves the bar centres and their spacings in laidPositions and laidSpacings. The row methods
// then give one row its own copy of the path through its bar's centre and carry those positions
// over to it as distances. They read axisPath, laidPositions, laidSpacings and offsetFlag as the
// last solve left them, so a row worked out before a solve, or after a failed one, has no valid
// base.
constexpr double kPi = 3.14159265358979323846;
// Serves both for distances in the record and for vector lengths; a gap of 0.0000005 counts as
// none.
constexpr double kZero = 1e-6;
// The kText numbers are the message ids handed to CallMsgBoxById.
constexpr int kTextPathFails = 5363;
constexpr int kTextEdgeAtMinimum = 5293;
constexpr int kTextCentreMissing = 5294;
constexpr int kTextEdgesDiffer = 5295;
constexpr int kTextEdgeAtMaximum = 5310;
constexpr int kWarning = 48;

bool isZero(double value) { return std::fabs(value) <= kZero; }

double lengthOf(const OdDbPolyline* polyline) {
  double length = 0.0;
  PolylineLength(polyline, length);
  return length;
}

// The spacings between the regular bars: the gap, the first and the last spacing left out.
OdArray<double> regularSpacings(OdArray<double> spacings, const CKladeniData& out) {
  // The gap and the first spacing both stand at the front, so each one present takes one entry
  // off. With a gap of 50, a first spacing of 100 and a last one of 80, {50, 100, 200, 200, 80}
  // comes down to {200, 200}. The array is a copy, so the caller's spacings stay whole, and a
  // short list simply runs empty.
  if (!isZero(out.firstDistance) && !spacings.isEmpty()) spacings.removeFirst();
  if (!isZero(out.firstSpacing) && !spacings.isEmpty()) spacings.removeFirst();
  if (!isZero(out.lastSpacing) && !spacings.isEmpty()) spacings.removeLast();
  return spacings;
}

// Overwrites both limits in the record with what was really laid, so it has to come after the
// solve and the distribution.
void spacingRange(const OdArray<double>& laid, CKladeniData& out) {
  const OdArray<double> regular = regularSpacings(laid, out);
  out.minDistance = TzBarRowPoly::minValue(regular);
  out.maxDistance = TzBarRowPoly::maxValue(regular);
}

void traceKitError(int status) {
  // The text holds only ASCII letters, digits and perhaps a minus sign, so widening it character
  // by character is enough.
  const std::string text = "kit error " + std::to_string(status);
  DebugTrace(std::u16string(text.begin(), text.end()).c_str());
}

}  // namespace

// The record must be solved already, since the bars are distributed from it. The old positions and
// spacings are cleared first, so a failure never leaves those of an earlier laying. Zero means
// success here, unlike the solving methods, where it is 1.
int32_t TZBarInsert::distributeAlong(OdDbPolyline* path, const CKladeniData& out) {
  TzBarRowPoly poly(path, out);
  laidPositions.clear();
  laidSpacings.clear();
  return poly.distributeBars(laidPositions, laidSpacings, 1);
}

// Returns 1 when the bars are laid. Any other value means there is no laying to use: 0 or -1 from
// here, or the result of solveLaying passed on unchanged. Both records are changed on the way:
// in.length is set for the solver, and the spacing limits in out are replaced by measured ones.
int32_t TZBarInsert::solvePathSetting(CKladeniData& in, CKladeniData& out) {
  if (layingPath.isNull()) return 0;
  OdGeVector3d normal;
  getLayingNormal(normal);

  // The preview copies, erased ones too: the trace of the first and the box of all.
  OdGeVector3d trace;
  OdGeExtents3d box;
  bool first = true;
  for (const OdDbObjectId& id : rowPreviewIds) {
    PvReoDbObjectPointer<YlRcBarReference> copy(id, OdDb::kForRead, true);
    if (copy.openStatus() != 0) continue;
    if (first) {
      // The trace is asked for in the picked view and then turned into the cut's frame, where the
      // box and the path are compared with it. Only the first copy that opens gives it.
      copy.object()->getTraceRef(normal, trace, -1);
      trace.transformBy(pickedViewToCut);
      first = false;
    }
    OdGeExtents3d extents;
    if (copy.object()->getGeomExtents(extents) != eOk) continue;
    extents.transformBy(pickedViewToCut);
    box.addExt(extents);
  }
  if (!box.isValidExtents()) return 0;  // nothing to measure: no laying
  farBarEnd = box.maxPoint();
  nearBarEnd = box.minPoint();
  barCentre = box.center();
  const OdGeVector3d diagonal = box.diagonal().orthoProject(layingCutNormal);
  const OdGeVector3d across = trace.orthoProject(layingCutNormal);
  // A box diagonal runs from least to greatest corner and misses a bar that falls the other way.
  // For a trace of (100, -50) round the centre (50, 25) the box gives (0, 0) and (100, 50),
  // neither on the bar; half the trace either way gives (0, 50) and (100, 0), its real ends.
  if (!diagonal.isZeroLength() && !across.isZeroLength() && !diagonal.isParallelTo(across)) {
    // The ends follow the bar, not its box.
    farBarEnd = barCentre - trace / 2.0;
    nearBarEnd = barCentre + trace / 2.0;
  }
  const OdGePlane plane(rowStartPoint, layingCutNormal);
  // All three points go into the plane of the row start, so that the width and the offsets below
  // hold no depth.
  farBarEnd = farBarEnd.orthoProject(plane);
  nearBarEnd = nearBarEnd.orthoProject(plane);
  barCentre = barCentre.orthoProject(plane);
  // From here on "near" is the end closer to the row start, whichever way the trace or the box
  // ran.
  if (nearBarEnd.distanceTo(rowStartPoint) > farBarEnd.distanceTo(rowStartPoint)) std::swap(nearBarEnd, farBarEnd);
  const double width = nearBarEnd.distanceTo(farBarEnd);

  if (isZero(width)) {
    // Bars seen end-on: laid along the path through their centre, and from now on without keeping the
    // path's vertex count.
    offsetFlag = false;
    if (OffsetPolylineThroughPoint(layingPath.get(), rowStartPoint, barCentre, axisPath, nullptr, offsetFlag ? 1 : 0) !=
            0 ||
        axisPath.isNull()) {
      CallMsgBoxById(kTextPathFails, kWarning);
      return -1;
    }
    // The length has to be set before solveLaying, and it is that of the line through the bar
    // centres, not of the picked path.
    in.length = lengthOf(axisPath.get());
    const int32_t solved = in.solveLaying(out, false);
    if (solved != 1) return solved;
    if (distributeAlong(axisPath.get(), out) != 0) return 0;
    spacingRange(laidSpacings, out);
    return 1;
  }

  // A bit test: this branch also takes records that have other flags set beside the angle.
  if (in.flags & CKladeniData::kAngleGiven) {
    double direction = in.angle + in.baseAngle;
    NormalizeAngle(direction);
    // The angles are counted in the picked view, so the path itself is moved there and back. The
    // way back comes before the result is tested; otherwise a failed projection would leave
    // layingPath in the wrong frame for later calls.
    layingPath->transformBy(cutToPickedView);
    const int32_t projected = ProjectPolylineToPlane(layingPath, in.baseAngle + kPi / 2, direction, axisPath,
                                                     OdGeVector3d());
    layingPath->transformBy(pickedViewToCut);
    if (projected != 0 || axisPath.isNull()) {
      CallMsgBoxById(kTextPathFails, kWarning);
      return -1;
    }
    axisPath->transformBy(pickedViewToCut);
    CopyPolylineMoved(layingPath.get(), rowStartPoint, farBarEnd, farEdgePath, nullptr);
    CopyPolylineMoved(layingPath.get(), rowStartPoint, nearBarEnd, nearEdgePath, nullptr);
    in.length = lengthOf(axisPath.get());
    int32_t solved = in.solveLaying(out, false);
    if (solved != 1) return solved;
    OdDbPolylinePtr along = axisPath;
    // An exact comparison, unlike the bit test above: with a further flag set, the first solve
    // stands and the bars are laid along axisPath. With the angle alone the record is solved a
    // second time, for the length of the projected path, and the positions lie on that path
    // instead.
    if (in.flags == CKladeniData::kAngleGiven) {
      // The spacing is square to the bars: the path seen along them.
      axisPath->transformBy(cutToPickedView);
      OdDbPolylinePtr working;
      const int32_t status = ProjectPolylineToPlane(axisPath, direction, direction, working, OdGeVector3d());
      axisPath->transformBy(pickedViewToCut);
      if (status != 0 || working.isNull()) {
        CallMsgBoxById(kTextPathFails, kWarning);
        return -1;
      }
      working->transformBy(pickedViewToCut);
      in.length = lengthOf(working.get());
      solved = in.solveLaying(out, false);
      if (solved != 1) return solved;
      along = working;
    }
    const int status = distributeAlong(along.get(), out);
    if (status != 0) {
      traceKitError(status);
      return 0;
    }
    spacingRange(laidSpacings, out);
    return 1;
  }

  // Bars square to the path: the edges the bar ends run along, and the line of its centres.
  const bool farMade = OffsetPolylineThroughPoint(layingPath.get(), rowStartPoint, farBarEnd, farEdgePath, nullptr, 1) == 0 &&
                       !farEdgePath.isNull();
  const bool nearMade = OffsetPolylineThroughPoint(layingPath.get(), rowStartPoint, nearBarEnd, nearEdgePath, nullptr, 1) == 0 &&
                        !nearEdgePath.isNull();
  if (!farMade || !nearMade) {
    // Kinds 0 and 2 give the spacing at an edge, so a missing edge has its own message. Other
    // kinds go on to the check below, which needs both edges and the axis.
    if (in.distanceKind == 2 || in.distanceKind == 0) {
      CallMsgBoxById(in.distanceKind == 2 ? kTextEdgeAtMaximum : kTextEdgeAtMinimum, kWarning);
      return -1;
    }
  }
  const bool axisMade = OffsetPolylineThroughPoint(layingPath.get(), rowStartPoint, barCentre, axisPath, nullptr, 1) == 0 &&
                        !axisPath.isNull();
  if (!axisMade || !farMade || !nearMade) {
    CallMsgBoxById(in.distanceKind == 1 ? kTextCentreMissing : kTextPathFails, kWarning);
    return -1;
  }
  in.length = lengthOf(axisPath.get());
  TzBarRowPoly poly(axisPath.get(), out);
  laidPositions.clear();
  laidSpacings.clear();
  if (in.distanceKind == 1) {
    const int32_t solved = in.solveLaying(out, false);
    if (solved != 1) return solved;
    // Made after the solve because it takes the solved record; the poly above was built before it
    // and serves only to measure the edges.
    TzBarRowPoly centred(axisPath.get(), out);
    OdArray<double> edges;
    const int status = centred.layBarsBetween(farEdgePath.get(), nearEdgePath.get(), laidPositions, laidSpacings, edges);
    if (status != 0) {
      traceKitError(status);
      return 0;
    }
    // With the spacing held at the centre line, the edges show how far it closes up and opens out
    // in the bends, so the limits come from them.
    out.minDistance = TzBarRowPoly::minValue(edges);
    out.maxDistance = TzBarRowPoly::maxValue(edges);
    return 1;
  }
  const int32_t outer = in.distanceKind == 2 ? 1 : 0;
  int32_t firstSide = 1, startSide = 1;
  double edgeLength = 0.0;
  // Besides the length this finds firstSide and startSide, which LayVariableRowBars needs below to
  // lay the bars from the same edges that were measured.
  if (poly.measureParallelEdges(farEdgePath.get(), nearEdgePath.get(), outer, edgeLength, firstSide, startSide) != 0) {
    CallMsgBoxById(kTextEdgesDiffer, kWarning);
    return 0;
  }
  // Replaces the axis length set above: the spacing is solved on the measured edges, and the
  // centre line takes what follows from it.
  in.length = edgeLength;
  const int32_t solved = in.solveLaying(out, false);
  if (solved != 1) return solved;
  TzBarRowPoly variable(axisPath.get(), out);
  OdGePoint3dArray farPoints, nearPoints;
  OdArray<double> farSpacings, nearSpacings;
  const int status = LayVariableRowBars(&variable, farEdgePath.get(), nearEdgePath.get(), firstSide, startSide,
                                        laidPositions, farPoints, nearPoints, laidSpacings, farSpacings, nearSpacings,
                                        static_cast<uint8_t>(outer));
  if (status != 0) {
    traceKitError(status);
    return -1;
  }
  const OdArray<double> centre = regularSpacings(laidSpacings, out);
  const OdArray<double> a = regularSpacings(farSpacings, out), b = regularSpacings(nearSpacings, out);
  // Only the limit that the solve does not fix is measured. With regular spacings of {150, 150}
  // far, {200, 210} near and {175, 180} at the centre, outer 0 gives a cenDistance of 180 and a
  // maxDistance of 210; outer 1 gives 175 and a minDistance of 150.
  if (outer == 0) {
    out.cenDistance = TzBarRowPoly::maxValue(centre);
    out.maxDistance = std::max(TzBarRowPoly::maxValue(a), TzBarRowPoly::maxValue(b));
  } else {
    out.cenDistance = TzBarRowPoly::minValue(centre);
    out.minDistance = std::min(TzBarRowPoly::minValue(a), TzBarRowPoly::minValue(b));
  }
  return 1;
}

// Builds the path of one row and returns 0 on success. The offset leads in the laying plane from
// the row start to the bar's centre, and laidDistancesAlong needs it for bars at an angle. With
// keepRowPath the row is left untouched and only the path and offset are handed back.
int TZBarInsert::curveRowPath(const CKladeniData& record, YlRcBarRowReference& row, OdDbObjectId copyId,
                              OdDbPolylinePtr& path, OdGeVector3d& offset, bool keepRowPath) {
  // Opened even when erased, as in the solve, since the copies are only measured.
  PvReoDbObjectPointer<YlRcBarReference> copy(copyId, OdDb::kForRead, true);
  if (copy.openStatus() != 0) return copy.openStatus();
  OdGeVector3d inView = layingCutNormal;
  inView.transformBy(cutToPickedView);
  OdGeVector3d barAxis;
  copy.object()->getTraceRef(inView, barAxis, -1);
  barAxis.transformBy(pickedViewToCut);
  OdGeExtents3d extents;
  copy.object()->getGeomExtents(extents);
  extents.transformBy(pickedViewToCut);
  const OdGePoint3d centre = extents.center();
  const OdGePoint3d onPlane = centre.orthoProject(layingCutPlane);
  offset = onPlane - rowStartPoint;
  // Bars at a given angle keep their direction along the path, so a plain moved copy fits them;
  // bars square to it need a parallel curve, whose bends change in size.
  const int made = (record.flags & CKladeniData::kAngleGiven)
                       ? CopyPolylineMoved(layingPath.get(), rowStartPoint, onPlane, path, nullptr)
                       : OffsetPolylineThroughPoint(layingPath.get(), rowStartPoint, onPlane, path, nullptr,
                                                    offsetFlag ? 1 : 0);
  if (made != 0 || path.isNull()) {
    CallMsgBoxById(kTextPathFails, kWarning);
    // A null path with a zero status still has to reach the caller as a failure.
    return made != 0 ? made : 5;
  }
  // The path was made in the laying plane and now goes to the bar's own depth: a centre 30 above
  // the plane lifts it by 30.
  path->transformBy(OdGeMatrix3d::translation(centre - onPlane));
  if (keepRowPath) return 0;

  // The row's axis keeps the side the path leaves its start to.
  OdGeVector3d v = row.getAxis(OdGeVector3d::kZAxis);
  OdGeVector3d t;
  path->getFirstDeriv(0.0, t);
  const OdGeVector3d square = barAxis.isZeroLength() ? OdGeVector3d::kZAxis : barAxis.normal();
  const OdGeVector3d pv = v.orthoProject(square), pt = t.orthoProject(square);
  // The row's axis runs along the bar and so shows no side; the cut's normal and the direction in
  // which the path starts decide instead.
  if (pv.length() <= kZero) {
    const OdGeTol tol;
    auto along = [&](const OdGeVector3d& axis) { return pt.isCodirectionalTo(axis, tol); };
    bool reverse = false;
    if (cutNormal.isParallelTo(OdGeVector3d::kYAxis, tol))
      reverse = along(OdGeVector3d::kZAxis) || along(-OdGeVector3d::kXAxis);
    else if (cutNormal.isParallelTo(OdGeVector3d::kXAxis, tol))
      reverse = along(-OdGeVector3d::kZAxis) || along(-OdGeVector3d::kYAxis);
    else if (cutNormal.isParallelTo(OdGeVector3d::kZAxis, tol))
      reverse = along(OdGeVector3d::kYAxis) || along(OdGeVector3d::kXAxis);
    if (reverse) v = -v;
  } else if (pt.length() > kZero && !pt.isCodirectionalTo(pv)) {
    // For a row axis of (1, 0, 0) and a path that starts towards (-1, 0, 0), the axis is turned
    // round.
    v = -v;
  }
  OdGeVector3d normal = layingCutNormal;
  return row.createPoly(path, &v, &normal) == 0 ? 0 : 5;
}

// From each laid position a line is drawn across to the row's path, and the distances are measured
// between the crossings. Returns 1, or -1 when they cannot be found. The results are split into
// the start gap, the spaces between and the rest at the end.
int32_t TZBarInsert::laidDistancesAlong(const OdDbPolyline* path, const OdGeVector3d& offset, const CKladeniData& out,
                                        bool extended, OdGeDoubleArray& distances, double& start, double& end) {
  OdArray<OdGeVector3d> directions;
  if (!(out.flags & CKladeniData::kAngleGiven)) {
    TzBarRowPoly poly(axisPath.get());
    // Directions that stop short would leave the later positions without one.
    if (axisPath.isNull() || poly.getBarDirections(laidPositions, laidSpacings, directions) != 0 ||
        directions.length() < laidPositions.length())
      return -1;
  } else {
    // Bars at a given angle are parallel, so one direction serves all positions.
    directions.resize(laidPositions.length(), offset);
  }
  const OdGePlane plane(rowStartPoint, layingCutNormal);
  OdGePoint3dArray crossings;
  for (unsigned int i = 0; i < laidPositions.length(); ++i) {
    const OdGePoint3d p = laidPositions[i];
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(p);
    line->setEndPoint(p + directions[i]);
    OdGePoint3dArray points;
    if (extended) {
      // The line is only as long as its direction vector and may stop short of the path, so it is
      // extended; the path is not.
      if (path->intersectWith(line.get(), OdDb::kExtendArg, plane, points) != eOk) return -1;
      if (points.isEmpty() || points.length() > 2) continue;  // this position adds nothing
    } else if (IntersectPolylineWithLineEntity(path, line.get(), 1, &plane, points) != 0 || points.isEmpty()) {
      return -1;
    }
    // A path that bends back can be met twice. The crossing nearer to the laid position is taken:
    // of two at 40 and 900, the one at 40.
    if (points.length() == 1) crossings.append(points[0]);
    else crossings.append(p.distanceTo(points[0]) < p.distanceTo(points[1]) ? points[0] : points[1]);
  }
  double total = 0.0;
  if (GetDistancesAlongCurve(OdDbCurvePtr(path), crossings, distances, total, false) != 0 || distances.isEmpty())
    return -1;
  start = 0.0;
  // With a gap in the record, the first distance leads to the first bar and is no space between
  // bars, so it goes to start.
  if (!isZero(out.firstDistance)) {
    start = distances[0];
    distances.removeFirst();
  }
  // The total still includes the start gap taken out above: a total of 950 on a path of 1000
  // leaves an end of 50.
  end = lengthOf(path) - total;
  return 1;
}

// Gives the row a new path and adds the distances to those it already has. The index pairs the row
// with its preview copy. Positions whose line misses the row's path are passed over here.
int32_t TZBarInsert::curveRowDistances(const CKladeniData& out, YlRcBarRowReference& row, unsigned int preview) {
  if (preview >= rowPreviewIds.length()) return -1;
  OdDbPolylinePtr path;
  OdGeVector3d offset;
  if (curveRowPath(out, row, rowPreviewIds[preview], path, offset, false) != 0) return -1;
  OdGeDoubleArray distances;
  double start = 0.0, end = 0.0;
  if (laidDistancesAlong(path.get(), offset, out, true, distances, start, end) != 1) return -1;
  // Distances are held as pairs of count and space; along a curve they can all differ, so each
  // goes in with a count of 1.
  for (double distance : distances) row.appendDist(1.0, distance);
  row.setLength(start, end);
  return 1;
}

// Makes an existing row follow a newly solved record while it keeps its path. Unlike
// curveRowDistances it fails if even one position does not meet the path.
int32_t TZBarInsert::applyCurveSetting(YlRcBarRowReference& row, const CKladeniData& out, unsigned int preview) {
  if (preview >= rowPreviewIds.length()) return -1;
  OdDbPolylinePtr path;
  OdGeVector3d offset;
  if (curveRowPath(out, row, rowPreviewIds[preview], path, offset, true) != 0) return -1;
  OdGeDoubleArray distances;
  double start = 0.0, end = 0.0;
  if (laidDistancesAlong(path.get(), offset, out, false, distances, start, end) != 1) return -1;
  // The old distances go only once the new ones are known, so a failure above leaves the row as it
  // was; without this step the new ones would be added behind them.
  row.releaseDist();
  for (double distance : distances) row.appendDist(1.0, distance);
  row.setLength(start, end);
  row.setSkipBars(out.skipBars != 0, out.skipWidth);
  return 1;
}
