// Shape type 17 ("T7"): a long straight with a half-circle hook at each end, both legs turned back above it.
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

// Lays out eight vertices: a leg, a hook of three points, the straight, a second hook and a leg.
// The row first chooses the picks that give the direction x, then the hook radii S and U, and then
// either places hook centres A and B or builds the vertices directly. The lambdas share A, B, S
// and U by reference, so a centre has to be found before its hook is laid out. Covers and vertices
// are recorded only after the meets have succeeded.
bool SolveType17(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 15)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[1] = (L[1] - 2.0 * h) * s;
  L[3] = (L[3] - 2.0 * h) * s;
  for (int i : {0, 2, 4}) L[i] *= s;

  const int32_t row = work.shapeRow;
  OdGePoint3d P[6];
  for (int i = 0; i < 6; ++i) P[i] = RefPoint(i);
  const OdGePoint3d &P1 = P[0], &P2 = P[1], &P3 = P[2], &P4 = P[3], &P5 = P[4], &P6 = P[5];
  OdGeVector3d F;
  if (RowIn(row, {0, 2, 4, 10, 14}))
    F = P4 - P1;
  else if (RowIn(row, {1, 3, 5}))
    F = P3 - P2;
  else if (RowIn(row, {7, 9, 12, 13}))
    F = P4 - P2;
  else
    F = P3 - P1;
  // In rows 6 to 12 F joins the two picks that place the hook centres, so the straight between the
  // hooks is parallel to x.
  const OdGeVector3d x = UnitOf(F);
  const OdGeVector3d y = UnitPerpendicular(x);
  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d),
               off3 = AxisOffset(D[3], d), off6 = AxisOffset(D[6], d);
  auto dist = [&](const OdGePoint3d& p, const OdGePoint3d& q) { return LengthAlong(p - q, y); };

  // The hook radii: from the picked legs and the straight, or the entered diameters.
  double S = L[1] / 2.0, U = L[3] / 2.0;
  // The height between the two picks less both axis offsets is the hook's diameter: 300 with off6
  // = off1 = 30 gives 240, so S = 120. Rows 4, 5 and 10 to 15 keep the entered diameters.
  if (RowIn(row, {0, 1, 2, 3, 6, 8})) S = (dist(P5, P1) - off6 - off1) / 2.0;
  if (RowIn(row, {7, 9})) S = (dist(P5, P2) - off6 - off1) / 2.0;
  if (RowIn(row, {0, 1, 2})) U = (dist(P6, P1) - off3 - off1) / 2.0;
  if (RowIn(row, {3, 6, 8})) U = (dist(P6, P3) - off3 - off1) / 2.0;
  if (RowIn(row, {7, 9})) U = (dist(P6, P4) - off3 - off1) / 2.0;

  OdGePoint3d V[8];
  OdGePoint3d A, B;
  // Puts the hook's apex, A - x * S, at off0 from P1 along x and its lower end, A - y * S, at off1
  // along y.
  auto startByP1 = [&] { return MeetOrWarn(P1 + x * (off0 + S), y, P1 + y * (off1 + S), x, A); };
  auto startByP2 = [&](const OdGePoint3d& q) { return MeetOrWarn(P2, y, q + y * (off1 + S), x, A); };
  auto endByP4 = [&] { return MeetOrWarn(P4 - x * (off2 + U), y, P4 + y * (off1 + U), x, B); };
  auto endByP3 = [&](const OdGePoint3d& q) { return MeetOrWarn(P3, y, q + y * (off1 + U), x, B); };
  auto hookOnA = [&] {
    V[1] = A + y * S;
    V[2] = A - x * S;
    V[3] = A - y * S;
  };
  auto hookOnB = [&] {
    V[4] = B - y * U;
    V[5] = B + x * U;
    V[6] = B + y * U;
  };
  const OdGePoint3d startByP5 = P5 - x * D[5] - y * off6;
  const OdGePoint3d endByP6 = P6 + x * D[4] - y * off3;

  bool ok = true;
  switch (row) {
    case 2:
      V[0] = startByP5;
      V[1] = V[0] - x * L[0];
      V[2] = V[1] - x * S - y * S;
      // Lands at off1 from P1 along y, because S was measured between the same P5 and P1: 270 -
      // 240 = 30 for a height of 300.
      V[3] = V[1] - y * (2.0 * S);
      V[7] = endByP6;
      V[6] = V[7] + x * L[4];
      V[5] = V[6] + x * U - y * U;
      V[4] = V[6] - y * (2.0 * U);
      break;
    case 3:
      ok = MeetOrWarn(P5 - y * off6, x, P2, y, V[1]);
      V[0] = V[1] + x * L[0];
      V[2] = V[1] - x * S - y * S;
      V[3] = V[1] - y * (2.0 * S);
      ok = ok && MeetOrWarn(P6 - y * off3, x, P3, y, V[6]);
      V[7] = V[6] - x * L[4];
      V[5] = V[6] + x * U - y * U;
      V[4] = V[6] - y * (2.0 * U);
      break;
    case 4:
      ok = startByP1();
      hookOnA();
      V[0] = V[1] + x * L[0];
      V[4] = V[3] + x * L[2];
      V[5] = V[4] + x * U + y * U;
      V[6] = V[4] + y * L[3];
      V[7] = V[6] - x * L[4];
      break;
    case 5:
      ok = MeetOrWarn(P2 + y * off1, x, P2, y, V[3]);
      V[2] = V[3] - x * S + y * S;
      V[1] = V[3] + y * L[1];
      V[0] = V[1] + x * L[0];
      ok = ok && MeetOrWarn(P2 + y * off1, x, P3, y, V[4]);
      V[5] = V[4] + x * U + y * U;
      V[6] = V[4] + y * L[3];
      V[7] = V[6] - x * L[4];
      break;
    case 13:
      ok = startByP2(P2);
      hookOnA();
      V[0] = V[1] + x * L[0];
      V[4] = V[3] + x * L[2];
      ok = ok && MeetOrWarn(V[4], y, V[4] + y * U, x, B);
      V[5] = B + x * U;
      V[6] = B + y * U;
      V[7] = V[6] - x * L[4];
      break;
    case 14:
    case 15:
      // The start side hangs on the end hook.
      ok = row == 14 ? endByP4() : endByP3(P3);
      hookOnB();
      V[7] = V[6] - x * L[4];
      V[3] = V[4] - x * L[2];
      V[2] = V[3] - x * S + y * S;
      V[1] = V[3] + y * L[1];
      V[0] = V[1] + x * L[0];
      break;
    default: {  // 0, 1, 6 to 12: a hook at each end on its own centre
      const bool startOnP2 = RowIn(row, {1, 7, 9, 12});
      // Row 1 sets the centre over P2 but takes its height from P1, the pick its radius was
      // measured from; V[1] then lies off6 below P5, level with startByP5.
      ok = startOnP2 ? startByP2(row == 1 ? P1 : P2) : startByP1();
      hookOnA();
      const bool endOnP3 = RowIn(row, {1, 6, 8, 11});
      ok = ok && (endOnP3 ? endByP3(row == 1 ? P4 : P3) : endByP4());
      hookOnB();
      const bool legsByPicks = RowIn(row, {0, 1, 6, 7});
      V[0] = legsByPicks ? startByP5 : V[1] + x * L[0];
      V[7] = legsByPicks ? endByP6 : V[6] - x * L[4];
      break;
    }
  }
  if (!ok) return false;

  // These are the rows whose hook radii were measured from P5 and P6; with entered diameters the
  // legs are tied to no face.
  const bool legCovers = RowIn(row, {0, 1, 2, 3, 6, 7, 8, 9});
  AppendCoverIf(legCovers, y, off6);
  AppendCoverIf(legCovers, y, off6);
  AppendCoverIf(RowIn(row, {0, 2, 4, 6, 8, 10, 11}), -x, off0);
  AppendCover(-y, off1);
  AppendCover(-y, off1);
  AppendCoverIf(RowIn(row, {0, 2, 7, 9, 10, 12, 14}), x, off2);
  AppendCoverIf(legCovers, y, off3);

  GlobalStruct& g = TheGlobalStruct();
  // Each index is that of the first of a hook's three vertices: V[1] to V[3] and V[4] to V[6].
  g.arcIndices.append(1);
  g.arcIndices.append(4);
  if (RowIn(row, {0, 1, 6, 7})) {
    work.startCover = D[5] / s;
    work.endCover = D[4] / s;
  }
  AppendVertices(V, 8);
  SetShapeCode(u"T7", 15);
  return true;
}
