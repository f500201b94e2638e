// Where a bar lies against the planes of a cut view: between its cut and depth planes, parallel to
// them, and the directions of its end legs. Everything is read; sub-items are tried on copies.
#include <memory>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "DefinitionInternal.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"
#include "YlRcBarDefinition.h"

namespace {

constexpr double kSideTol = 1e-10;

bool isSpatial(const YlRcBarDefinition& d) {
  OdRxClass* spatialClass = bardef::classNamed(u"YlRcBarDefinitionSpatial");
  return spatialClass && d.isKindOf(spatialClass);
}

// Both points lie closer than |a - b| to a and to b: between the two planes that a and b lie on.
bool bothBetween(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& a, const OdGePoint3d& b) {
  const double span = a.distanceTo(b);
  return p.distanceTo(a) < span && p.distanceTo(b) < span && q.distanceTo(a) < span && q.distanceTo(b) < span;
}

// The chord tests of an arc: the lines through its start and end and through its start and middle,
// cut by the arc plane's traces of the two planes.
bool chordsBetween(const OdGePoint3d& q0, const OdGePoint3d& q1, const OdGePoint3d& q2, const OdGeLine3d& traceA,
                   const OdGeLine3d& traceB) {
  for (const OdGePoint3d* far : {&q2, &q1}) {
    const OdGeLine3d chord(q0, *far);
    OdGePoint3d a, b;
    if (chord.intersectWith(traceA, a) && chord.intersectWith(traceB, b) && bothBetween(q0, q1, a, b)) return true;
  }
  return false;
}

// The arc reaches into the slice: it meets a trace of plane A or B in its own plane, or its chords
// run between the traces.
bool arcBetween(const OdGePoint3d& q0, const OdGePoint3d& q1, const OdGePoint3d& q2, const OdGePlane& planeA,
                const OdGePlane& planeB) {
  OdGeCircArc3d arc;
  try {
    arc.set(q0, q1, q2);
  } catch (const OdError&) {
    return false;
  }
  const OdGeTol tol = GetDefaultTol();
  const OdGePlane arcPlane(arc.center(), arc.normal());
  int count = 0;
  OdGePoint3d x1, x2;
  OdGeLine3d traceA, traceB;
  const bool hasA = arcPlane.intersectWith(planeA, traceA, tol);
  if (hasA && arc.intersectWith(traceA, count, x1, x2, tol)) return true;
  const bool hasB = arcPlane.intersectWith(planeB, traceB, tol);
  if (hasB && arc.intersectWith(traceB, count, x1, x2, tol)) return true;
  // An arc in a plane parallel to the slice has a single trace at most: no chord test without both.
  return hasA && hasB && chordsBetween(q0, q1, q2, traceA, traceB);
}

bool segmentBetween(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePlane& planeA, const OdGePlane& planeB) {
  const OdGeLineSeg3d segment(p, q);
  OdGePoint3d a, b;
  if (segment.intersectWith(planeA, a) || segment.intersectWith(planeB, b)) return true;
  const OdGeLine3d line(p, q);
  return line.intersectWith(planeA, a) && line.intersectWith(planeB, b) && bothBetween(p, q, a, b);
}

}  // namespace

bool YlRcBarDefinition::isBarBetween(OdGePlane first, OdGePlane second, OdGeVector3d direction) const {
  if (!isFreeLengthItem()) return isBarBetweenNorm(first, second, direction);
  if (!distVec) return false;
  for (int k = 0; k < static_cast<int>(distVec->size()); ++k) {
    // Records that are missing or too short for the vertices have no bar to test.
    std::unique_ptr<YlRcBarDefinition, void (*)(YlRcBarDefinition*)> copy(subItemCopy(k),
                                                                          [](YlRcBarDefinition* d) { delete d; });
    if (copy && copy->isBarBetweenNorm(first, second, direction)) return true;
  }
  return false;
}

bool YlRcBarDefinition::isBarBetweenNorm(OdGePlane first, OdGePlane second, OdGeVector3d direction) const {
  const int n = vertices->length();
  if (n < 2) return false;
  const double factor = UnitScaleFactor(true);
  const OdGeMatrix3d toDrawing = OdGeMatrix3d::scaling(factor);
  OdGePoint3dArray q;
  for (int i = 0; i < n; ++i) {
    OdGePoint3d p = vertices->getAt(i)->axisPoint;
    q.append(p.transformBy(toDrawing));
  }

  // The slice widened by the bar's radius on both sides.
  if (!direction.isZeroLength()) direction.normalize();
  const OdGeVector3d radius = direction * (barDiameter * factor / 2.0);
  const OdGeVector3d normal = first.normal();
  const OdGePlane planeA(first.pointOnPlane() - radius, normal);
  const OdGePlane planeB(second.pointOnPlane() + radius, normal);

  bool crosses = false;
  for (int i = 0; i + 1 < n && !crosses; ++i)
    crosses = !q[i].isEqualTo(q[i + 1]) && !OdGeLineSeg3d(q[i], q[i + 1]).isParallelTo(planeA, GetDefaultTol());
  if (crosses) {
    for (int i = 0; i < n - 1;) {
      if (i < n - 2 && vertices->getAt(i)->arcStart) {
        if (arcBetween(q[i], q[i + 1], q[i + 2], planeA, planeB)) return true;
        i += 2;
      } else {
        if (segmentBetween(q[i], q[i + 1], planeA, planeB)) return true;
        i += 1;
      }
    }
    if (!isSpatial(*this)) return false;
  }
  // Nothing crosses: the first point decides, on the slice's boundary counting as inside.
  const double toA = planeA.signedDistanceTo(q[0]);
  const double toB = planeB.signedDistanceTo(q[0]);
  return !((toA > kSideTol && toB > kSideTol) || (toA < -kSideTol && toB < -kSideTol));
}

bool YlRcBarDefinition::isBarParallelWith(OdGePlane plane) const {
  if (vertices->length() < 2 || isSpatial(*this)) return false;
  return plane.isParallelTo(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis));
}

bool YlRcBarDefinition::getSpaceVector(OdGeVector3d& start, OdGeVector3d& end) const {
  const int n = vertices->length();
  if (n < 2) return false;
  const auto at = [this](int i) { return vertices->getAt(i)->point; };
  if (n == 2) {
    start = spacePoint - at(1);
    end = spacePoint - at(0);
  } else {
    start = at(2) - at(1);
    end = at(n - 3) - at(n - 2);
  }
  return true;
}
