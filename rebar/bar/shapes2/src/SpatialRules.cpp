/*
 * Small geometry helpers between the kit and the spatial generators. A generator builds
 * SpatialSizes first, takes its plan directions from Edge, Left and Right, and passes finished
 * points on to the work area. CircleMeetsLine and Turn catch the kit's OdError and answer 0 or
 * false instead, so a caller has to test the result before it uses the points or the vector.
 */
#include "SpatialRules.h"

#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarVectors.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "OdError.h"

namespace spatial {

double Axis(const ShapeValues& values, int i) { return AxisOffset(values.D[i], values.d); }

// The header declares values before A, B and C, so it is built first; Size reads it in their
// initialisers and that order must stay.
SpatialSizes::SpatialSizes(BarDialogParams& work, int halvesA, int halvesB, int halvesC)
    : values(work), A(Size(values, 0, halvesA)), B(Size(values, 1, halvesB)), C(Size(values, 2, halvesC)) {
  for (int i = 0; i < 6; ++i) a[i] = Axis(values, i);
}

OdGeVector3d Edge(const OdGePoint3d& from, const OdGePoint3d& to) { return Unit(to - from); }

OdGeVector3d Left(const OdGeVector3d& u) {
  OdGeVector3d n;
  PerpendicularVector(n, u);
  return n;
}

OdGeVector3d Right(const OdGeVector3d& u) { return PerpendicularVectorCW(u); }

OdGeVector3d Onto(const OdGeVector3d& v, const OdGeVector3d& n) { return ProjectVectorOnto(v, n); }

void AppendShape(std::initializer_list<OdGePoint3d> vertices, std::initializer_list<int32_t> arcStarts,
                 const char16_t* code, int32_t number) {
  AppendVertices(vertices);
  for (int32_t i : arcStarts) TheGlobalStruct().arcIndices.append(i);
  SetShapeCode(code, number);
}

int CircleMeetsLine(const OdGePoint3d& c, const OdGeVector3d& normal, double r, const OdGePoint3d& p,
                    const OdGeVector3d& d, OdGePoint3d points[2]) {
  // A refused circle or line counts as a miss and, unlike in Turn, the user is not told; that is
  // left to the caller.
  try {
    const OdGeCircArc3d circle(c, normal, r);
    const OdGeLine3d line(p, d);
    int count = 0;
    if (!circle.intersectWith(line, count, points[0], points[1], OdGeContext::gTol)) return 0;
    return count;
  } catch (const OdError&) {
    return 0;
  }
}

bool Turn(OdGeVector3d& v, double angle, const OdGeVector3d& axis) {
  try {
    v.rotateBy(angle, axis);
    return true;
  } catch (const OdError&) {
    WarnNoPoint();
    return false;
  }
}

// With m at (0, 0), a at (10, 0), b at (0, 10) and r = 10 the sum is (10, 10) and the result about
// (7.07, 7.07). Ends opposite each other about m sum to zero and give m itself.
OdGePoint3d BendMiddle(const OdGePoint3d& m, const OdGePoint3d& a, const OdGePoint3d& b, double r) {
  // Halving the angle between the ends keeps the point on the bend whichever way the bend turns.
  return m + Unit((a - m) + (b - m)) * r;
}

}  // namespace spatial
