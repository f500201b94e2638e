// Shape type 13 ("T3"): a rectangular stirrup beside the corner P2, its legs crossing near P2.
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

// Places the five vertices of the stirrup from picks, covers and leg lengths, then records them
// with one cover call per leg. The work is done along x, from P1 to P2, and t, from P2 to P3.
// Points shared by several rows are computed first, and the switch picks or completes them for the
// chosen row. If two lines do not meet, the function returns false before it has appended anything
// to the shared bar lists.
bool SolveType13(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 9)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  for (int i = 0; i < 4; ++i) L[i] *= s;
  const OdGePoint3d P1 = RefPoint(0), P2 = RefPoint(1), P3 = RefPoint(2), P4 = RefPoint(3);
  const OdGeVector3d x = UnitOf(P2 - P1), t = UnitOf(P3 - P2);
  const double B = LengthAlong(P4 - P2, x);
  L[2] -= 2.0 * h;
  L[3] -= 2.0 * h;

  const double off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d), off4 = AxisOffset(D[4], d),
               off5 = AxisOffset(D[5], d);
  const OdGePoint3d startByLength = P2 - t * off1 - x * L[0];
  const OdGePoint3d startByCover = P1 + x * D[0] - t * off1;
  const OdGePoint3d farOnFirst = P2 - t * off1 + x * (B - off4);
  const OdGePoint3d opposite = P4 + t * off5 - x * off4;
  // Lies at P2 + x * off2 along x whatever off4 is, since its two uses cancel: with B = 300 and
  // off2 = off4 = 30 it steps back 240, from 270 to 30.
  const OdGePoint3d nearOnFar = opposite - x * (B - off2 - off4);
  const OdGePoint3d endByLength = P2 + x * off2 + t * L[1];
  const OdGePoint3d endByCover = P3 + x * off2 - t * D[3];
  // The end leg rising from V3 past the line through P2 along x by L[1].
  auto riseFrom = [&](const OdGePoint3d& p) { return p + t * (LengthAlong(P2 - p, t) + L[1]); };

  const int32_t row = work.shapeRow;
  OdGePoint3d V[5];
  bool ok = true;
  switch (row) {
    case 0:
    case 2:
    case 5:
      V[0] = row == 2 ? P1 + x * off1 - t * off1 : startByLength;
      V[1] = farOnFirst;
      V[2] = opposite;
      V[3] = nearOnFar;
      V[4] = row == 0 ? endByLength : endByCover;
      break;
    case 1:
      // The order matters: V[2] is found from V[3] and V[4], and V[1] from V[2] and V[0]. The
      // chain stops at the first failure, so no meet reads a vertex that is still unset.
      ok = MeetOrWarn(P2 - x * L[0], t, P1 - t * off1, x, V[0]) &&
           MeetOrWarn(P3 + x * off2, t, P2 + t * L[1], x, V[4]) &&
           MeetOrWarn(P3 + x * off2, t, P1 - t * L[2], x, V[3]) &&
           MeetOrWarn(V[3], x, V[4] + x * L[3], t, V[2]) && MeetOrWarn(V[2], t, V[0], x, V[1]);
      break;
    case 3:
      V[0] = startByLength;
      V[1] = P2 - t * off1 + x * (off2 + L[3]);
      ok = MeetOrWarn(V[1], t, P4 + t * off5, x, V[2]);
      V[3] = V[2] - x * L[3];
      V[4] = endByLength;
      break;
    case 4:
      V[0] = startByLength;
      V[1] = farOnFirst;
      V[2] = V[1] - t * L[2];
      ok = MeetOrWarn(V[2], x, P2 + x * off2, t, V[3]);
      V[4] = riseFrom(V[3]);
      break;
    case 6:
      V[0] = startByCover;
      V[1] = farOnFirst;
      V[2] = opposite;
      ok = MeetOrWarn(V[2], x, P3 + x * off2, t, V[3]);
      V[4] = riseFrom(V[3]);
      break;
    case 7:
      V[0] = startByCover;
      ok = MeetOrWarn(V[0] - t * L[2], x, P3 + x * off2, t, V[3]);
      V[2] = V[3] + x * L[3];
      ok = ok && MeetOrWarn(V[2], t, V[0], x, V[1]);
      V[4] = endByCover;
      break;
    case 8:
      V[0] = startByCover;
      ok = MeetOrWarn(V[0], x, P4 - x * off4, t, V[1]);
      V[2] = V[1] - t * L[2];
      // Set before V[3], whose meet takes the end leg's line from V[4].
      V[4] = endByCover;
      ok = ok && MeetOrWarn(V[2], x, V[4], t, V[3]);
      break;
    default:  // 9
      V[0] = startByCover;
      V[1] = P2 + x * (off2 + L[3]) - t * off1;
      V[2] = V[1] - t * L[2];
      V[3] = V[2] - x * L[3];
      V[4] = endByCover;
      break;
  }
  if (!ok) return false;

  AppendCover(t, off1);
  AppendCoverIf(!RowIn(row, {1, 4, 7, 9}), x, off4);
  AppendCoverIf(!RowIn(row, {1, 8, 9}), -t, off5);
  AppendCover(-x, off2);
  if (RowIn(row, {2, 6, 7, 8, 9})) work.startCover = D[0] / s;
  // These are the rows that end at endByCover; in the others L[1] fixes the end.
  if (RowIn(row, {2, 5, 7, 8, 9})) work.endCover = D[3] / s;
  AppendVertices(V, 5);
  SetShapeCode(u"T3", 11);
  return true;
}
