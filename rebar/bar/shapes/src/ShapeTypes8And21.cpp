// Shape types 8 (code "C3") and 21 (code "C4"): a cranked bar with a lowered middle (a flange at the far
// face, a slope, the bottom near P1P2, a slope and a second flange). Type 21 adds a leg at each end; its
// rows build the middle as type 8's rows do (rows 4 to 19 as rows 0 to 15, rows 0 to 3 as rows 0 to 3).
#include "ShapeRows.h"
#include "ShapeTypesCranked.h"

using namespace shape_rows;

namespace {

// Moves side lengths 2 to 8 up by one place (entry 2 stays) and scales them; flanges, bottom and the
// distances of the top corners from P3 and P4 lose the half diameter after scaling. The angle L[5]
// stays as entered.
void MoveAndScale(double* L, double s, double h) {
  for (int k = 8; k >= 2; --k) L[k + 1] = L[k];
  for (int i : {0, 3, 4, 6, 7}) L[i] = L[i] * s - h;
  for (int i : {1, 8, 9}) L[i] *= s;
}

struct LoweredMiddle {
  OdGeVector3d x, y;
  OdGePoint3d V[6];
};

// The six vertices of a lowered middle by type 8's row. Type 8 takes some of its lines through points
// near P2 or through corners already known; type 21 takes them all through P1.
LoweredMiddle BuildLoweredMiddle(int row, bool type8, const double* L, const double* D, double d, Meets& meet) {
  const OdGePoint3d P1 = Pick(0), P2 = Pick(1), P3 = Pick(2), P4 = Pick(3);
  const ShapeFrame f = StandardShapeFrame(P1, P2, row == 11 || row == 12 ? P4 : P3);
  const OdGeVector3d x = f.x, y = f.y;
  // The slopes turn towards the far face on either side of P1 -> P2; the right side mirrors the turns.
  const bool right = AngleFromX(x, y) > kPi;
  const OdGeVector3d a1 = Turned(x, right ? L[5] - kPi : kPi - L[5]);
  const OdGeVector3d a2 = Turned(x, right ? -L[5] : L[5]);
  const double off1 = AxisOffset(D[1], d), off3 = AxisOffset(D[3], d);
  const double top = f.w - off3;
  const double H = off1 + (f.w - off1 - off3) / 2.0;
  const OdGePoint3d TL = P1 + x * D[0] + y * top, TR = P2 - x * D[2] + y * top;
  const OdGePoint3d Q3 = P3 + x * L[6] - y * off3, Q4 = P4 - x * L[7] - y * off3;
  const OdGePoint3d ML = P1 + x * L[8] + y * H, MR = P2 - x * L[9] + y * H;
  // The bottom line B and the top line T, both along x.
  const OdGePoint3d b = type8 && Rows{0, 6, 12}.has(row) ? P2 + y * off1 : P1 + y * off1;
  const auto onB = [&](const OdGePoint3d& p, const OdGeVector3d& u) { return meet(p, u, b, x); };
  const auto onT = [&](const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& known) {
    const OdGePoint3d t = !type8                         ? P1 + y * top
                          : Rows{3, 5, 6, 14}.has(row) ? known
                          : Rows{7, 8, 10}.has(row)    ? P2 + y * top
                                                       : P1 + y * top;
    return meet(p, u, t, x);
  };

  LoweredMiddle m{x, y, {}};
  OdGePoint3d* V = m.V;
  switch (row) {
    case 0:
      V[0] = TL, V[1] = TL + x * L[0], V[5] = TR, V[4] = TR - x * L[4];
      V[2] = onB(V[1], Turned(x, right ? L[5] : -L[5])), V[3] = onB(V[4], a2);
      break;
    case 1:
      V[2] = onB(P1 + x * (D[0] + L[1]), y), V[1] = meet(V[2], a1, V[2] - x * L[1], y), V[0] = V[1] - x * L[0];
      V[3] = V[2] + x * L[3], V[4] = meet(V[3], a2, V[3] + x * L[1], y), V[5] = V[4] + x * L[4];
      break;
    case 2:
      V[1] = Q3, V[0] = Q3 - x * L[0], V[2] = onB(Q3, a1);
      V[4] = Q4, V[5] = Q4 + x * L[4], V[3] = onB(Q4, a2);
      break;
    case 3:
      V[0] = TL, V[5] = TR, V[1] = onT(ML, a1, V[0]), V[2] = onB(ML, a1);
      V[3] = onB(MR, a2), V[4] = onT(MR, a2, V[5]);
      break;
    case 4:
      // The second flange is as long as the run L[1].
      V[0] = TL, V[1] = TL + x * L[0], V[2] = onB(V[1] + x * L[1], y);
      V[5] = TR, V[4] = TR - x * L[1], V[3] = onB(V[4] - x * L[1], y);
      break;
    case 5:
      V[0] = TL, V[1] = TL + x * L[0], V[2] = onB(V[1] + x * L[1], y), V[3] = V[2] + x * L[3];
      V[5] = TR, V[4] = onT(V[3] + x * L[1], y, V[5]);
      break;
    case 6:
      V[0] = TL, V[5] = TR, V[4] = TR - x * L[4], V[3] = onB(V[4] - x * L[1], y);
      V[2] = V[3] - x * L[3], V[1] = onT(V[2] - x * L[1], y, V[0]);
      break;
    case 7:
      V[0] = TL, V[1] = TL + x * L[0], V[2] = onB(V[1] + x * L[1], y), V[3] = V[2] + x * L[3];
      V[4] = onT(V[3] + x * L[1], y, TR), V[5] = V[4] + x * L[4];
      break;
    case 8:
      V[0] = TL, V[1] = TL + x * L[0], V[2] = onB(V[1], a1), V[3] = V[2] + x * L[3];
      V[4] = onT(V[3], a2, TR), V[5] = V[4] + x * L[4];
      break;
    case 9:
      V[1] = Q3, V[0] = Q3 - x * L[0], V[2] = onB(Q3, a1);
      V[5] = TR, V[4] = TR - x * L[4], V[3] = onB(V[4], a2);
      break;
    case 10:
      V[1] = Q3, V[0] = Q3 - x * L[0], V[2] = onB(Q3, a1), V[3] = V[2] + x * L[3];
      V[4] = onT(V[3], a2, TR), V[5] = V[4] + x * L[4];
      break;
    case 11:
      V[0] = TL, V[1] = TL + x * L[0], V[2] = onB(V[1], a1);
      V[4] = Q4, V[5] = Q4 + x * L[4], V[3] = onB(Q4, a2);
      break;
    case 12:
      // The first flange on the level of Q4.
      V[4] = Q4, V[5] = Q4 + x * L[4], V[3] = onB(Q4, a2), V[2] = V[3] - x * L[3];
      V[1] = meet(V[2], a1, P4 - y * off3, x), V[0] = V[1] - x * L[0];
      break;
    case 13:
      V[1] = Q3, V[0] = Q3 - x * L[0], V[2] = onB(Q3 + x * L[1], y);
      V[4] = Q4, V[5] = Q4 + x * L[4], V[3] = onB(Q4 - x * L[1], y);
      break;
    case 14:
      V[0] = TL, V[1] = TL + x * L[0], V[2] = onB(V[1], a1);
      V[5] = TR, V[3] = onB(MR, a2), V[4] = onT(V[3], a2, V[5]);
      break;
    case 15:
      V[0] = TL, V[5] = TR, V[4] = TR - x * L[4], V[3] = onB(V[4], a2);
      V[1] = onT(ML, a1, V[0]), V[2] = onB(ML, a1);
      break;
  }
  return m;
}

}  // namespace

bool SolveType8(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 15)) return false;
  const ShapeValues values(work);
  const double s = values.s, d = values.d;
  const double* D = values.D;
  double* L = values.L;
  MoveAndScale(L, s, values.h);
  const int row = work.shapeRow;
  Meets meet;
  const LoweredMiddle m = BuildLoweredMiddle(row, true, L, D, d, meet);
  if (meet.failed()) return false;

  const double off1 = AxisOffset(D[1], d), off3 = AxisOffset(D[3], d);
  const Cover flange = row == 1 ? Cover{} : Cover{m.y, off3};
  AppendCovers({flange, {}, {-m.y, off1}, {}, flange});
  if (Rows{0, 1, 3, 4, 5, 6, 7, 8, 11, 14, 15}.has(row)) work.startCover = D[0] / s;
  if (Rows{0, 3, 4, 5, 6, 9, 14, 15}.has(row)) work.endCover = D[2] / s;
  AppendVertices(m.V, 6);
  SetShapeCode(u"C3", 7);
  return true;
}

bool SolveType21(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 19)) return false;
  const ShapeValues values(work);
  const double s = values.s, d = values.d;
  const double* D = values.D;
  double* L = values.L;
  // The legs' lengths go to entries 16 and 17 before the others move up.
  const double lastLeg = L[9] * s, firstLeg = L[10] * s;
  MoveAndScale(L, s, values.h);
  L[16] = lastLeg;
  L[17] = firstLeg;
  const int row = work.shapeRow;
  Meets meet;
  const LoweredMiddle m = BuildLoweredMiddle(row < 4 ? row : row - 4, false, L, D, d, meet);
  OdGePoint3d V[8];
  for (int i = 0; i < 6; ++i) V[i + 1] = m.V[i];
  // Rows 0 to 3 run both legs down to the level of the bottom; their meets come before anything is
  // appended, so that a failure leaves all lists empty.
  if (row <= 3) {
    V[0] = meet(V[1], m.y, V[3], m.x);
    V[7] = meet(V[6], m.y, V[3], m.x);
  } else {
    V[0] = V[1] - m.y * L[17];
    V[7] = V[6] - m.y * L[16];
  }
  if (meet.failed()) return false;

  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d),
               off3 = AxisOffset(D[3], d);
  // The legs placed by D[0] and D[2] carry them as covers; the others keep the direction with distance 0.
  const bool firstLegByCover = !Rows{2, 6, 13, 14, 15, 16, 17}.has(row);
  const bool lastLegByCover = Rows{0, 3, 4, 7, 8, 9, 10, 13, 18, 19}.has(row);
  const bool flatRow = row == 1 || row == 5;
  AppendCovers({{-m.x, firstLegByCover ? off0 : 0.0},
                flatRow ? Cover{} : Cover{m.y, off3},
                {},
                {-m.y, off1},
                {},
                row == 1 ? Cover{} : Cover{m.y, off3},
                {m.x, lastLegByCover ? off2 : 0.0}});
  if (row == 15) work.startCover = D[0] / s;
  AppendVertices(V, 8);
  SetShapeCode(u"C4", 60);
  return true;
}

namespace {
const Registration kSlots{{8, SolveType8}, {21, SolveType21}};
}  // namespace
