// Shape type 19 ("T9"): a closed loop of two straights and two half-circle hooks of one radius; the start
// hook is passed twice so that the last leg closes over the first.
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

// Finds two hook centres A and B and one radius R, then places all eleven vertices from them. The
// row decides whether R comes from the height between P1 and P5 or from L[1], and whether B is
// placed by a pick or at L[0] from A. Both centres must be found before anything is recorded.
bool SolveType19(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 11)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[1] = (L[1] - 2.0 * h) * s;
  L[0] *= s;
  L[2] *= s;

  const int32_t row = work.shapeRow;
  const OdGePoint3d P1 = RefPoint(0), P2 = RefPoint(1), P3 = RefPoint(2), P4 = RefPoint(3), P5 = RefPoint(4);
  OdGeVector3d F;
  if (RowIn(row, {0, 4, 8, 10}))
    F = P4 - P1;
  else if (RowIn(row, {1, 7}))
    F = P3 - P2;
  else if (RowIn(row, {2, 5}))
    F = P3 - P1;
  else
    F = P4 - P2;
  // In rows 0 to 7 F joins the very picks that place A and B, so both centres lie off1 + R from
  // one line and the straights come out parallel to x.
  const OdGeVector3d x = UnitOf(F);
  const OdGeVector3d y = UnitPerpendicular(x);
  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d),
               off3 = AxisOffset(D[3], d);
  // With P5 at 300 from P1 along y and off1 = off3 = 30, R is 120 and the two straights run at 30
  // and 270.
  const double R =
      RowIn(row, {0, 1, 2, 3, 8, 9}) ? (LengthAlong(P5 - P1, y) - off1 - off3) / 2.0 : L[1] / 2.0;

  OdGePoint3d A, B;
  bool ok = RowIn(row, {0, 2, 4, 5, 8, 10}) ? MeetOrWarn(P1 + x * (off0 + R), y, P1 + y * (off1 + R), x, A)
                                            : MeetOrWarn(P2, y, P2 + y * (off1 + R), x, A);
  if (!ok) return false;
  if (RowIn(row, {8, 9, 10, 11}))
    B = A + x * L[0];
  else if (RowIn(row, {0, 3, 4, 6}))
    ok = MeetOrWarn(P4 - x * (off2 + R), y, P4 + y * (off1 + R), x, B);
  else
    ok = MeetOrWarn(P3, y, P3 + y * (off1 + R), x, B);
  if (!ok) return false;

  OdGePoint3d V[11];
  V[1] = A - y * R;
  V[2] = A - x * R;
  V[3] = A + y * R;
  V[4] = B + y * R;
  V[5] = B + x * R;
  V[6] = B - y * R;
  V[7] = V[1];
  V[8] = V[2];
  V[9] = V[3];
  V[0] = V[1] + x * L[2];
  V[10] = V[9] + x * L[2];

  // Segments 0 to 9; the start hook's second pass repeats the cover of its first.
  const bool apexCover = RowIn(row, {0, 2, 4, 5, 8, 10});
  AppendNoCover();
  AppendNoCover();
  AppendCoverIf(apexCover, -x, off0);
  AppendCoverIf(RowIn(row, {0, 1, 2, 3, 8, 9}), y, off3);
  AppendNoCover();
  AppendCoverIf(RowIn(row, {0, 3, 4, 6}), x, off2);
  AppendCover(-y, off1);
  AppendNoCover();
  AppendCoverIf(apexCover, -x, off0);
  AppendNoCover();

  GlobalStruct& g = TheGlobalStruct();
  for (int i : {1, 4, 7}) g.arcIndices.append(i);
  AppendVertices(V, 11);
  SetShapeCode(u"T9", 17);
  return true;
}
