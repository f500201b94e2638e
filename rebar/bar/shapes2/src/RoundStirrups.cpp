// The stirrups whose bottom is a half circle: 65 closed, 68 open.
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "StirrupOutline.h"
#include "StirrupShapes.h"

using namespace stirrup;

namespace {

// The half circle of width A at the bottom of the outline o: its centre lies on the line A / 2 inside the
// left side's axis, either A / 2 above the bottom side's axis or, hanging below its base line, on that line.
struct HalfCircle {
  OdGePoint3d left, lowest, right;
};
bool MakeHalfCircle(const Outline& o, const OdGePoint3d& origin, double A, bool hanging, HalfCircle& h) {
  const OdGePoint3d across = hanging ? origin : origin + o.v * (o.a[1] + A / 2);
  OdGePoint3d M;
  if (!Meet(origin + o.u * (o.a[0] + A / 2), o.v, across, o.u, M)) return false;
  h.left = M - o.u * (A / 2);
  h.lowest = M - o.v * (A / 2);
  h.right = M + o.u * (A / 2);
  return true;
}

}  // namespace

bool SolveShapeTT11(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 6)) return false;
  const ShapeValues values(work);
  double A = Size(values, 0, 2), B = Size(values, 1, 1);
  const int32_t row = work.shapeRow;
  // Rows 1, 3 and 6 hang the half circle below the base line P3-P4.
  const bool hanging = RowIn(row, {1, 3, 6});
  const OdGePoint3d O = hanging ? P(3) : P(0);
  const Outline o(values, O, hanging ? P(4) : P(1), P(2));
  const double* a = o.a;
  if (RowIn(row, {0, 1, 4})) A = o.W - a[0] - a[2];
  if (RowIn(row, {5, 6})) B = o.H - a[1] - a[3];
  HalfCircle h;
  if (!MakeHalfCircle(o, O, A, hanging, h)) return false;
  OdGePoint3d V1 = h.right + o.v * B, V2 = h.left + o.v * B;
  if (RowIn(row, {0, 1})) {
    V1 = o.TR;
    V2 = o.TL;
  } else if (row == 5) {
    V1 = o.TL + o.u * A;
    V2 = o.TL;
  }
  const bool round = RowIn(row, {0, 2, 4, 5});
  AppendCover(o.v, RowIn(row, {0, 1, 5, 6}) ? a[3] : 0.0);
  AppendCover(-o.u, a[0]);
  Entry(round, -o.u, a[0]);
  Entry(round, -o.v, a[1]);
  Entry(RowIn(row, {0, 1, 4}), o.u, a[2]);
  TheGlobalStruct().arcIndices.append(2);
  AppendVertices({V1, V2, h.left, h.lowest, h.right, V1});
  SetShapeCode(u"TT11", 34);
  return true;
}

bool SolveShapeTT14(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 7)) return false;
  const ShapeValues values(work);
  double A = Size(values, 0, 2), B = Size(values, 1, 0);
  const double C = Size(values, 2, 1);
  const int32_t row = work.shapeRow;
  const bool hanging = RowIn(row, {1, 5, 6, 7});
  const OdGePoint3d O = hanging ? P(3) : P(0);
  const Outline o(values, O, hanging ? P(4) : P(1), P(2));
  const double* a = o.a;
  if (RowIn(row, {0, 1, 2, 5})) A = o.W - a[0] - a[2];
  if (RowIn(row, {2, 3})) B = C - A / 2;
  if (row == 7) B = o.H - a[1] - a[3];
  HalfCircle h;
  if (!MakeHalfCircle(o, O, A, hanging, h)) return false;
  OdGePoint3d V1 = h.left + o.v * B, V5 = h.right + o.v * B;
  if (RowIn(row, {0, 1})) {
    V1 = o.TL;
    V5 = o.TR;
  } else if (row == 4) {
    V1 = o.TL;
    V5 = o.TL + o.u * A;
  } else if (row == 5) {
    V1 = O + o.u * a[0] + o.v * B;
    V5 = V1 + o.u * A;
  }
  const bool round = RowIn(row, {0, 2, 3, 4});
  AppendCover(-o.u, a[0]);
  Entry(round, -o.u, a[0]);
  Entry(round, -o.v, a[1]);
  Entry(RowIn(row, {0, 1, 2, 5}), o.u, a[2]);
  // The legs end at the top cover, handed back as the dialog holds it like every other type's.
  if (RowIn(row, {0, 1, 4, 7})) work.startCover = work.endCover = values.D[3] / values.s;
  TheGlobalStruct().arcIndices.append(1);
  AppendVertices({V1, h.left, h.lowest, h.right, V5});
  SetShapeCode(u"TT14", 61);
  return true;
}
