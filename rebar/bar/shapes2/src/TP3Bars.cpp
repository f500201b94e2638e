// The "TP3" bars: a U in plan whose arms end on the picked line, with hanging legs (109), a U standing
// along the picked edge with free legs across (110), and two L shapes one above the other joined at the
// far side (111).
#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

struct TP3 : SpatialSizes {
  explicit TP3(BarDialogParams& work) : SpatialSizes(work, 2, 2, 1) {}
};

void AppendTP3(std::initializer_list<OdGePoint3d> vertices) {
  AppendVertices(vertices);
  SetShapeCode(u"TP3", 48);
}

}  // namespace

bool SolveShapeType109(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP3 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow;
  // The bar lies to the left of P0 -> P1 whichever side P2 was picked on.
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  const double H = Onto(P(2) - P(0), n).length();
  const OdGePoint3d V1 = P(0) + u * a[0];
  const OdGePoint3d V2 = V1 + n * (RowIn(row, {0, 2}) ? H - a[1] : t.A);
  OdGePoint3d V3, V4;
  switch (row) {
    case 0:
      V4 = P(1) - u * a[2];
      V3 = V4 + n * (H - a[1]);
      break;
    case 3:
      V4 = P(1) - u * a[2];
      V3 = V4 + n * t.A;
      break;
    default:
      V3 = V2 + u * t.B;
      V4 = V1 + u * t.B;
      break;
  }
  AppendNoCover();
  AppendCover(-u, a[0]);
  Entry(RowIn(row, {0, 2}), n, a[1]);
  Entry(RowIn(row, {0, 3}), u, a[2]);
  AppendNoCover();
  AppendTP3({V1 - kZ * t.C, V1, V2, V3, V4, V4 - kZ * t.C});
  return true;
}

bool SolveShapeType110(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP3 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow;
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  OdGePoint3d V0, V1, V4, V5;
  if (RowIn(row, {0, 2})) {
    // The U on the right of the edge, its free legs running C away from it.
    V1 = P(0) + u * a[0] - n * a[1];
    V0 = V1 - n * t.C;
    V4 = row == 0 ? P(1) - u * a[2] - n * a[1] : V1 + u * t.B;
    V5 = V4 - n * t.C;
  } else {
    // The free legs start on the line through P2 along the edge and run C toward it.
    OdGePoint3d X1, X2;
    if (!Meet(P(0) + u * a[0], n, P(2), u, X1)) return false;
    if (row == 3 && !Meet(P(1) - u * a[2], n, P(2), u, X2)) return false;
    if (row == 1) X2 = X1 + u * t.B;
    V0 = X1;
    V1 = X1 + n * t.C;
    V4 = X2 + n * t.C;
    V5 = X2;
  }
  const bool inU = RowIn(row, {0, 2});
  AppendCover(-u, a[0]);
  for (int i = 0; i < 3; ++i) Entry(inU, n, a[1]);
  Entry(RowIn(row, {0, 3}), u, a[2]);
  AppendTP3({V0, V1, V1 - kZ * t.A, V4 - kZ * t.A, V4, V5});
  return true;
}

bool SolveShapeType111(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 1)) return false;
  const TP3 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow;
  // d points from P1 to P0, e to its right; the bar lies on the -e side.
  const OdGeVector3d d = Edge(P(1), P(0)), e = Right(d);
  const double H = Onto(P(2) - P(0), e).length();
  const OdGePoint3d V1 = P(0) - d * a[0];
  const OdGePoint3d V0 = V1 - d * t.C;
  const OdGePoint3d V2 = V1 - e * (row == 0 ? H - a[1] : t.A);
  const OdGeVector3d down = kZ * t.B;
  AppendNoCover();
  AppendCover(d, a[0]);
  Entry(row == 0, -e, a[1]);
  AppendCover(d, a[0]);
  AppendNoCover();
  AppendTP3({V0, V1, V2, V2 - down, V1 - down, V0 - down});
  return true;
}
