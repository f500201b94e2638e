/*
 * Works out which segments of a bar's shape the cut line crosses and which way they run.
 * cutBarShape derives the cut line from one bar of the row and the path in tempPolylines[6],
 * classifyCutSegments places the definition's vertices with the bar's matrix, and codeCutSegments
 * does the geometry. Status numbers travel back up to cutBarShape, which turns failures of the
 * classification into messages. classifyCutSegments reads the member cutNormal, so cutBarShape
 * sets it before the call.
 */
#include "BarGeometry.h"
#include "BarUnits.h"
#include "CallFunctions.h"
#include "Ge/GeLineSeg3d.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"

namespace {

constexpr int kNothingCut = 353;
constexpr int kArcCut = 372;
constexpr int kNeighboursCut = 7;

// The first point of the line's intersections with the polyline's segments.
bool firstIntersection(const OdGeLine3d& line, const OdDbPolyline* polyline, OdGePoint3d& point) {
  if (!polyline) return false;
  OdGePoint3d second;
  return IntersectPolylineWithLine(line, polyline, point, second, nullptr);
}

}  // namespace

// A closeStatus of 0 or more means a closed bar. Returns 0 when some segment is coded 0 or 1, 353
// when none is, 5 for fewer than two points, 372 when an arc is hit and 7 when neighbouring
// segments are cut. After 372 or 7 the codes must not be used as a full list.
int TZBarRowInsert::codeCutSegments(const OdGeLine3d& cutLine, const OdGePoint3dArray& points,
                                    const OdArray<uint8_t>& arcStarts, double diameter,
                                    const OdGeVector3d& rowNormal, const OdGeVector3d& referenceNormal,
                                    const OdGeVector3d& side, bool trimmingMode, int32_t closeStatus,
                                    OdArray<int32_t>& codes) {
  codes.clear();
  const int count = static_cast<int>(points.size());
  if (count < 2) return 5;
  const OdGePlane plane(cutLine.pointOnLine(), referenceNormal);
  const OdGeTol directionTol(1e-10, diameter), sideTol(1e-5, 0.001);
  const bool closed = closeStatus >= 0;
  struct Segment {
    OdGePoint3d start, end;
    bool arc;
  };
  OdArray<Segment> segments;
  // An arc spans three points and yields one segment, its middle point being skipped: five points
  // with an arc starting at index 1 give segments 0-1, 1-3 and 3-4, hence three codes.
  for (int r = 0; r + 1 < count;) {
    const bool arc = r < static_cast<int>(arcStarts.size()) && arcStarts[r] && r + 2 < count;
    const int e = arc ? r + 2 : r + 1;
    segments.append({points[r], points[e], arc});
    r = e;
  }
  const int n = static_cast<int>(segments.size());
  auto has01 = [&]() {
    for (int32_t c : codes)
      if (c == 0 || c == 1) return true;
    return false;
  };
  int lastCut = -1;
  for (int k = 0; k < n; ++k) {
    const Segment& s = segments[k];
    const OdGeVector3d d = (s.end - s.start).normal();
    const OdGeLineSeg3d projected(s.start.orthoProject(plane), s.end.orthoProject(plane));
    OdGePoint3d hit;
    const bool meets = projected.intersectWith(cutLine, hit);
    if (meets && s.arc) return kArcCut;
    if (!closed) {
      // An open bar with more than two points counts a crossing only where the segment runs across
      // the row normal and parallel to side. Other crossings are coded -1.
      const bool counted = meets && (count == 2 || (d.isPerpendicularTo(rowNormal, directionTol) &&
                                                    d.isParallelTo(side, directionTol)));
      if (counted) {
        if (trimmingMode && lastCut >= 0 && k == lastCut + 1) return kNeighboursCut;
        lastCut = k;
        codes.append(d.isCodirectionalTo(side, directionTol) ? 1 : 0);
      } else {
        codes.append(-1);
      }
      continue;
    }
    if (!meets) {
      codes.append(-1);
      continue;
    }
    // In a closed bar the first and last segments are neighbours too: with four segments, cuts at
    // 0 and 3 and none between return 7.
    if ((lastCut >= 0 && k == lastCut + 1) || (lastCut == 0 && k == n - 1)) return kNeighboursCut;
    lastCut = k;
    const OdGeVector3d flat = d.orthoProject(referenceNormal).normal();
    codes.append(flat.isCodirectionalTo(side, sideTol) ? 1 : 0);
  }
  // A closed bar that the cut line misses gets a second pass with its segments extended to endless
  // lines. For a rectangle lying beside the cut line, the two sides running across that line are
  // coded 1 and 0, and the two parallel to it -1.
  if (closed && !has01()) {
    codes.clear();
    bool missed = false;
    for (int k = 0; k < n; ++k) {
      const Segment& s = segments[k];
      const OdGeVector3d d = (s.end - s.start).normal();
      if (d.isParallelTo(referenceNormal, sideTol)) {
        codes.append(-1);
        missed = true;
        continue;
      }
      const OdGePoint3d a = s.start.orthoProject(plane), b = s.end.orthoProject(plane);
      OdGePoint3d hit;
      if (!a.isEqualTo(b) && OdGeLine3d(a, b).intersectWith(cutLine, hit)) {
        if (s.arc) return kArcCut;
        const OdGeVector3d flat = d.orthoProject(referenceNormal).normal();
        codes.append(flat.isCodirectionalTo(side, sideTol) ? 1 : 0);
      } else {
        codes.append(-1);
        missed = true;
      }
    }
    // Every extended segment met the line, so no uncut segment is left to separate the cut ones.
    if (!missed) return kArcCut;
  }
  return has01() ? 0 : kNothingCut;
}

int TZBarRowInsert::classifyCutSegments(const OdGeLine3d& cutLine, OdDbObjectId definition,
                                        const OdGeMatrix3d& barMatrix, const OdGeVector3d& rowNormal,
                                        OdArray<int32_t>& codes, int32_t closeStatus) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead, true);
  if (def.openStatus() != 0) return def.openStatus();
  YlRcBarVertexArray shape;
  def.object()->getVertices(shape, nullptr, nullptr, nullptr, nullptr, nullptr);
  ScaleBarVertices(shape, true);
  if (shape.length() == 0) return 5;
  OdGePoint3dArray points;
  OdArray<uint8_t> arcs;
  for (int i = 0; i < shape.length(); ++i) {
    points.append(barMatrix * shape.getAt(i)->point);
    arcs.append(shape.getAt(i)->arcStart ? 1 : 0);
  }
  const OdGeVector3d referenceNormal = layingCutNormal;
  OdGeVector3d side = cutNormal;
  // When trimming, side is laid into the plane of the path before segment directions are compared
  // with it.
  if (trimming && tempPolylines[6]) side = side.orthoProject(tempPolylines[6]->normal());
  side = side.isZeroLength() ? side : side.normal();
  return codeCutSegments(cutLine, points, arcs, def.object()->getBarDiameter(), rowNormal, referenceNormal, side,
                         trimming != 0, closeStatus, codes);
}

int TZBarRowInsert::cutBarShape(const OdGePoint3d& sidePoint, int32_t closeStatus, OdArray<int32_t>& codes) {
  OdGePoint3d a, b;
  OdGeMatrix3d matrix;
  OdGeVector3d rowNormal;
  OdDbObjectId definition;
  const OdGeVector3d referenceNormal = layingCutNormal;
  {
    PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForRead, true);
    if (row.openStatus() != 0) return row.openStatus();
    row.object()->getLimitPoints(referenceNormal, a, b, barIndex);
    row.object()->getMatrix(barIndex, matrix);
    OdDbPolylinePtr path = row.object()->getPoly();
    if (!path.isNull()) rowNormal = path->normal();
    definition = row.object()->getBarDefinitionId();
    barVertices.clear();
    const int st = getRowBarVertices(row.object(), definition, barVertices, barIndex, false);
    if (st != 0) return st;
  }
  OdGePoint3d first = OdGePoint3d::kOrigin;
  if (tempPolylines[6] && tempPolylines[6]->numVerts() > 0) tempPolylines[6]->getPointAt(0, first);
  // Both limit points are brought into one plane, so the line through them and the cut line meet
  // there. If they then coincide no line can be drawn, and the status is 5.
  const OdGePlane q(first, referenceNormal);
  a = a.orthoProject(q);
  b = b.orthoProject(q);
  int st = 0;
  if (a.isEqualTo(b)) {
    st = 5;
  } else {
    const OdGeLine3d line(a, b);
    if (firstIntersection(line, tempPolylines[0], cutLineStart)) cutLineStart = cutLineStart.orthoProject(q);
    if (firstIntersection(line, tempPolylines[6], cutLineEnd)) cutLineEnd = cutLineEnd.orthoProject(q);
    // Crosses the bar's line at a right angle within that plane: a normal along Z and a line along
    // X give a cut line along Y.
    const OdGeLine3d cutLine(cutLineEnd, referenceNormal.crossProduct(line.direction()));
    const OdGePoint3d middle = a + (b - a) * 0.5;
    cutNormal = sidePoint - middle;
    if (!cutNormal.isZeroLength()) cutNormal.normalize();
    st = classifyCutSegments(cutLine, definition, matrix, rowNormal, codes, closeStatus);
  }
  // 353 counts as success, so a caller can get 0 with codes holding nothing but -1 and must look
  // at them. Failures to read the row have returned earlier, without a message.
  if (st == 0 || st == 353) return 0;
  CallMsgBoxById(st == 7 ? 6640 : st == 444 ? 6641 : 5497, 48);
  return st;
}
