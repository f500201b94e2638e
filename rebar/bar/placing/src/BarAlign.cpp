// Setting the first placed bar against a bar already in the cut: beside it at half the sum of the two
// diameters (the bars touching), in a direction the user gives, on the side the user chooses.
#include <cmath>

#include "BarGeometry.h"
#include "BarJigs.h"
#include "BarPicks.h"
#include "BarUnits.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTextBar = 5207;
constexpr int kTextDirection = 5235;
constexpr int kTextReferencePoint = 5412;

// The value is taken by copy, so converting it in place leaves the definition's own diameter
// untouched.
double displayDiameter(UnitsAndInputs& units, double stored) {
  units.rozmerProNacteni(&stored, nullptr, -1, 0);
  return stored;
}

// Zero-length vectors are ruled out first, so a segment whose ends coincide never counts as
// running along the normal.
bool parallel(const OdGeVector3d& a, const OdGeVector3d& b) {
  return !a.isZeroLength() && !b.isZeroLength() && a.isParallelTo(b, OdGeTol(1e-6, 1e-6));
}

}  // namespace

// The point goes in as the user's pick and comes out as the crossing. It changes only on success,
// while barIndex and diameter may already be written when the result is false.
bool TZBarInsert::findBarCrossing(const YlRcBarReference& reference, const OdGeVector3d& normal, int32_t& marker,
                                  int32_t& barIndex, OdGePoint3d& point, double& diameter) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.getBarDefinitionId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  const int32_t perBar = definition.object()->getSegNr();
  if (perBar <= 0 || marker < 1) return false;
  // Markers count from 1 through the segments of one bar after another. With 5 segments per bar,
  // marker 8 gives bar 1 and segment 2.
  barIndex = (marker - 1) / perBar;
  const int32_t segment = (marker - 1) - barIndex * perBar;
  OdGeMatrix3d placement;
  if (reference.getMatrix(barIndex, placement) != 0) return false;
  YlRcBarVertexArray vertices;
  if (definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) return false;
  ScaleBarVertices(vertices, true);
  diameter = displayDiameter(units, definition.object()->getBarDiameter());
  const int n = static_cast<int>(vertices.length());
  OdGePoint3dArray points;
  for (int i = 0; i < n - 1;) {
    const YlRcBarVertex* vertex = static_cast<const YlRcBarVertex*>(vertices.getAt(i));
    points.append(OdGePoint3d(vertex->axisPoint).transformBy(placement));
    i += vertex->arcStart ? 3 : 1;  // an arc's inner vertices are no segments of their own
  }
  // The loop stops short of the last vertex, which closes the final segment and has to be added
  // here.
  if (n > 0) points.append(OdGePoint3d(static_cast<const YlRcBarVertex*>(vertices.getAt(n - 1))->axisPoint).transformBy(placement));

  const int count = static_cast<int>(points.length());
  if (segment < 0 || segment + 1 >= count) return false;
  const OdGePoint3d a = points[segment], b = points[segment + 1];
  const bool nearerB = point.distanceTo(b) < point.distanceTo(a);
  // A segment along the normal crosses the cut itself. Either end projects to the same point of a
  // plane with that normal, so the nearer one will do.
  if (parallel(a - b, normal)) {
    point = nearerB ? b : a;
    return true;
  }
  // The picked segment lies in the cut: the neighbour at the nearer end must pierce it.
  if (count < 3) return false;
  // An end segment has a neighbour at its inner end alone; a pick nearer its free end finds no
  // crossing.
  int from = 0;
  OdGePoint3d shared;
  if (segment == 0) {
    if (!nearerB) return false;
    from = 1;
    shared = b;
  } else if (segment + 2 == count) {
    if (nearerB) return false;
    from = segment - 1;
    shared = a;
  } else {
    // For points 0 to 3 and segment 1, a pick nearer point 1 tests segment 0 and shares point 1; a
    // pick nearer point 2 tests segment 2 and shares point 2.
    from = nearerB ? segment + 1 : segment - 1;
    shared = nearerB ? b : a;
  }
  if (!parallel(points[from + 1] - points[from], normal)) return false;
  point = shared;
  return true;
}

// The three answers and the other bar's crossing are gathered before the placed bar is changed, so
// a failure up to then leaves it as it was. Afterwards the bar either keeps the dragged place or
// goes back to its projected insertion point.
bool TZBarInsert::alignMarksToBar(OdDbObjectId referenceId) {
  const OdGePlane& plane = inCutView ? viewPlane : cutPlane;
  const OdGeVector3d xAxis = inCutView ? viewXAxis : cutXAxis;
  const OdGeVector3d normal = inCutView ? viewZAxis : cutNormal;
  if (normal.isZeroLength() || xAxis.isZeroLength()) return false;

  sds_point picked;
  sds_initget(1, nullptr);
  if (sds_getpoint(nullptr, PlacingPrompt(kTextReferencePoint).c_str(), picked) != RTNORM) return false;
  const OdGePoint3d r = OdGePoint3d(picked[0], picked[1], picked[2]).transformBy(inCutView ? axesToView : axesToCut);
  double angle = 0.0;
  sds_initget(1, nullptr);
  if (sds_getangle(nullptr, PlacingPrompt(kTextDirection).c_str(), &angle) != RTNORM) return false;

  OdDbObjectId otherId;
  int32_t marker = 0;
  OdGePoint3d b;
  if (PickEntityWithMarker(PlacingPrompt(kTextBar).c_str(), otherId, marker, OdDbObjectId(), &b, nullptr) != 0) return false;
  double otherDiameter = 0.0;
  {
    OdDbObjectPtr other;
    if (otherId.openObject(other, OdDb::kForRead) != eOk || other.isNull()) return false;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(other).get()) {
      // The cut's nearest crossing point stands for the bar.
      const OdGePoint3dArray& crossings = cut->getCutPoints();
      if (crossings.isEmpty()) return false;
      OdGePoint3d nearest = crossings[0];
      for (const OdGePoint3d& p : crossings)
        if (p.distanceTo(b) < nearest.distanceTo(b)) nearest = p;
      b = nearest;
      PvReoDbObjectPointer<YlRcBarDefinition> definition(cut->getDefId(), OdDb::kForRead);
      if (definition.openStatus() != eOk) return false;
      otherDiameter = displayDiameter(units, definition.object()->getBarDiameter());
    } else if (const YlRcBarReference* bar = YlRcBarReference::cast(other).get()) {
      int32_t barIndex = 0;
      if (!findBarCrossing(*bar, cutNormal, marker, barIndex, b, otherDiameter)) return false;
    } else {
      return false;
    }
  }
  // The crossing may lie off the plane, and the offsets below are meant within it.
  b = b.orthoProject(plane);

  OdGePoint3d s;
  {
    PvReoDbObjectPointer<YlRcBarReference> placed(referenceId, OdDb::kForWrite);
    if (placed.openStatus() != eOk) return false;
    s = placed.object()->getInsPoint(0).orthoProject(plane);
  }
  // The angle is measured from the plane's x axis, and unit length lets d carry the half-diameter
  // sum directly.
  const OdGeVector3d d = OdGeVector3d(xAxis).rotateBy(angle, normal).normal();
  const OdGeVector3d across = OdGeVector3d(d).rotateBy(kPi / 2, normal);
  OdGePoint3d t;
  try {
    // This finds the foot of the other bar on the line through r along d. With r at (0,0), d along
    // x and b at (50,30), t is (50,0).
    IntersectLineWithPlane(t, OdGePlane(r, across), across, b);
  } catch (const OdError&) {
    return false;
  }
  {
    PvReoDbObjectPointer<YlRcBarReference> placed(referenceId, OdDb::kForWrite);
    if (placed.openStatus() != eOk) return false;
    placed.object()->set3D2DVisibility(OdDb::kInvisible, true);
    // The reference point lands on t, and the insertion point keeps its distance s - r from it.
    placed.object()->setInsPoint(s + (t - r));
  }
  // barDiameter is in drawing units already, as the marks are drawn.
  const OdGeVector3d e = d * (barDiameter / 2.0 + otherDiameter / 2.0);
  TZBarJigD jig;
  jig.m_base = b;
  // The two candidates lie on either side of the other bar along d. Diameters 12 and 20 give 16,
  // so with t at x = 50 they stand at x = 66 and x = 34.
  jig.m_p1 = t + e;
  jig.m_p2 = t - e;
  jig.m_shift = s - r;
  const int status = DragBarReferenceStep(jig, referenceId, t, across);
  PvReoDbObjectPointer<YlRcBarReference> placed(referenceId, OdDb::kForWrite);
  if (placed.openStatus() != eOk) return false;
  // The dragged point is put back into the plane before it is accepted; any other status undoes
  // the move.
  if (status == 5100) {
    placed.object()->setInsPoint(placed.object()->getInsPoint(0).orthoProject(plane));
    return true;
  }
  placed.object()->setInsPoint(s);
  return false;
}
