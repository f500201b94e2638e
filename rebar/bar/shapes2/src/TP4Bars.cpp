// The "TP4" bars, each closed by a semicircle of diameter B: a U in plan with hanging legs (112), a U
// standing along the picked edge with free legs across (113), and two levels B apart joined across the
// outline (114). The semicircle is the three-point arc V2, V3, V4.
#include "BarGeometry.h"
#include "OdString.h"
#include "PvReoBarMessages.h"
#include "SpatialRules.h"
#include "SpatialShapes.h"
#include "YlRcKeywordArray.h"
#include "win/msgbox.h"

using namespace spatial;

namespace {

struct TP4 : SpatialSizes {
  explicit TP4(BarDialogParams& work) : SpatialSizes(work, 2, 2, 1) {}
};

void AppendTP4(std::initializer_list<OdGePoint3d> vertices) { AppendShape(vertices, {2}, u"TP4", 51); }

// An arm of negative length would run back over the leg: the semicircle does not fit, and the user is
// told so (text 5336).
bool ArmFits(double arm) {
  if (arm >= 0) return true;
  OdString text;
  GetTextById(text, 5336);
  ShowMessageText(text.c_str(), MB_ICONEXCLAMATION);
  return false;
}

}  // namespace

bool SolveShapeType112(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP4 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow;
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  const OdGeVector3d w = Onto(P(2) - P(1), n);
  const OdGeVector3d m = Unit(w);
  const double B = RowIn(row, {0, 3}) ? P(0).distanceTo(P(1)) - a[0] - a[2] : t.B;
  double A = t.A;
  if (RowIn(row, {0, 2})) {
    // The arms reach so far that the apex lies a1 from the far side.
    A = w.length() - a[1] - B / 2;
    if (!ArmFits(A)) return false;
  }
  const OdGePoint3d V1 = P(0) + u * a[0], V0 = V1 - kZ * t.C;
  const OdGePoint3d V2 = V1 + m * A;
  for (int i = 0; i < 3; ++i) AppendCover(-u, a[0]);
  Entry(RowIn(row, {0, 2}), m, a[1]);
  Entry(RowIn(row, {0, 3}), u, a[2]);
  Entry(RowIn(row, {0, 3}), u, a[2]);
  AppendTP4({V0, V1, V2, V2 + u * (B / 2) + m * (B / 2), V2 + u * B, V1 + u * B, V0 + u * B});
  return true;
}

bool SolveShapeType113(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP4 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow;
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  // m points from the line through P2 toward the picked edge.
  const OdGeVector3d m = Unit(Onto(P(1) - P(2), n));
  const double B = RowIn(row, {0, 3}) ? P(0).distanceTo(P(1)) - a[0] - a[2] : t.B;
  OdGePoint3d V0, V1, V5, V6;
  if (row == 0) {
    V1 = P(0) + u * a[0] - m * a[1];
    V0 = V1 - m * t.C;
  } else if (row == 2) {
    // From the end corner backward.
    V5 = P(1) - u * a[2] - m * a[1];
    V6 = V5 - m * t.C;
    V1 = V5 - u * B;
    V0 = V6 - u * B;
  } else {
    if (!Meet(P(0) + u * a[0], m, P(2), u, V0)) return false;
    V1 = V0 + m * t.C;
  }
  if (row != 2) {
    V5 = V1 + u * B;
    V6 = V0 + u * B;
  }
  const OdGePoint3d V2 = V1 - kZ * t.A, V4 = V2 + u * B;
  const OdGePoint3d V3 = V2 - kZ * (B / 2) + u * (B / 2);
  for (int i = 0; i < 3; ++i) AppendCover(-u, a[0]);
  Entry(RowIn(row, {0, 2}), -kZ, a[1]);
  AppendCover(m, a[1]);
  AppendCover(u, RowIn(row, {0, 3}) ? a[2] : 0.0);
  AppendTP4({V0, V1, V2, V3, V4, V5, V6});
  return true;
}

bool SolveShapeType114(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 1)) return false;
  const TP4 t(work);
  const double* a = t.a;
  // d points from P1 to P0; m from the line through P2 toward the picked edge.
  const OdGeVector3d d = Edge(P(1), P(0)), e = Right(d);
  const OdGeVector3d w = Onto(P(0) - P(2), e);
  const OdGeVector3d m = Unit(w);
  const double A = work.shapeRow == 0 ? w.length() - a[1] : t.A;
  // The apex lies A from V1: an A below half the semicircle leaves the upper arm no length to run.
  if (!ArmFits(A - t.B / 2)) return false;
  const OdGePoint3d V1 = P(0) - d * a[0], V0 = V1 - d * t.C;
  const OdGePoint3d V2 = V1 - m * (A - t.B / 2);
  const OdGeVector3d down = kZ * t.B;
  AppendNoCover();
  AppendCover(d, a[0]);
  AppendCover(d, a[0]);
  AppendCover(-m, a[1]);
  AppendCover(d, a[0]);
  AppendCover(d, a[0]);
  AppendTP4({V0, V1, V2, V2 - m * (t.B / 2) - down / 2, V2 - down, V1 - down, V0 - down});
  return true;
}
