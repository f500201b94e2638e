// Shape types 6 and 7 (code "C2"): a cranked bar of a first leg, a crank and a last leg. Type 6 lies
// between the face P1P2 and the face through P3; type 7 follows an inclined face of two picks at a cover.
#include "BarVectors.h"
#include "ShapeRows.h"
#include "ShapeTypesCranked.h"

using namespace shape_rows;

namespace {

// The legs lose h and the crank's height 2h before scaling; the crank's run is only scaled.
void AdjustLegsAndCrank(double* L, double s, double h) {
  L[0] = (L[0] - h) * s;
  L[1] *= s;
  L[2] = (L[2] - 2.0 * h) * s;
  L[3] = (L[3] - h) * s;
}

}  // namespace

bool SolveType6(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 14)) return false;
  const ShapeValues values(work);
  const double s = values.s, h = values.h, d = values.d;
  const double* D = values.D;
  double* L = values.L;
  AdjustLegsAndCrank(L, s, h);
  L[5] = (L[5] - h) * s;  // the angle L[4] and the distance L[6] stay as entered

  const OdGePoint3d P1 = Pick(0), P2 = Pick(1), P3 = Pick(2);
  const ShapeFrame f = StandardShapeFrame(P1, P2, P3);
  const OdGeVector3d& x = f.x;
  const OdGeVector3d& y = f.y;
  // The crank meets the legs at L[4], turned towards y.
  const OdGeVector3d u = Turned(x, AngleFromX(x, y) <= kPi ? kPi - L[4] : L[4] - kPi);
  const double off1 = AxisOffset(D[1], d), off3 = AxisOffset(D[3], d);
  const OdGePoint3d A = P1 + x * D[0] + y * (f.w - off3);
  const OdGePoint3d A2 = P1 + x * D[0] + y * (off1 + L[2]);
  const OdGePoint3d E = P2 - x * D[2] + y * off1;
  const OdGePoint3d B = P2 + y * off1;
  const OdGePoint3d Q = P3 + x * L[5] - y * off3;
  // The point at L[6] from P1 where the crank crosses the middle between legs e apart.
  const auto crankPoint = [&](double e) { return P1 + x * L[6] + y * (f.w - e / 2.0 - off3); };

  Meets meet;
  OdGePoint3d V[4];
  switch (work.shapeRow) {
    case 0:
      V[0] = A, V[1] = A + x * L[0], V[2] = meet(E, x, V[1], u), V[3] = E;
      break;
    case 1:
      V[0] = A, V[3] = E, V[2] = E - x * L[3], V[1] = meet(A, x, V[2], u);
      break;
    case 2:
    case 12:
      V[1] = Q, V[0] = Q - x * L[0], V[2] = meet(B, x, Q, u), V[3] = V[2] + x * L[3];
      break;
    case 3: {
      const OdGePoint3d C = crankPoint(Projected(E - A, y).length());
      V[0] = A, V[1] = meet(A, x, C, u), V[2] = meet(E, x, C, u), V[3] = E;
      break;
    }
    case 4:
      V[0] = A, V[1] = A + x * L[0], V[2] = E - x * L[3], V[3] = E;
      break;
    case 5:
      V[0] = A, V[1] = A + x * L[0], V[2] = meet(B, x, V[1], u), V[3] = V[2] + x * L[3];
      break;
    case 6:
      V[0] = A, V[1] = A + x * L[0], V[2] = meet(V[1] + x * L[1], y, B, x), V[3] = V[2] + x * L[3];
      break;
    case 7:
      V[0] = A2, V[1] = A2 + x * L[0], V[2] = meet(V[1] + x * L[1], y, E, x), V[3] = E;
      break;
    case 8:
      V[0] = A2, V[3] = E, V[2] = E - x * L[3], V[1] = meet(V[2] - x * L[1], y, A2, x);
      break;
    case 9:
      V[0] = A2, V[3] = E, V[2] = E - x * L[3], V[1] = meet(A2, x, V[2], u);
      break;
    case 10:
      V[3] = E, V[2] = E - x * L[3], V[1] = meet(P3 - y * off3, x, V[2], u), V[0] = V[1] - x * L[0];
      break;
    case 11:
      V[1] = Q, V[0] = Q - x * L[0], V[2] = meet(Q + x * L[1], y, B, x), V[3] = V[2] + x * L[3];
      break;
    case 13:
      V[1] = Q, V[0] = Q - x * L[0], V[2] = meet(E, x, Q, u), V[3] = E;
      break;
    case 14: {
      const OdGePoint3d C = crankPoint(Projected(P3 - (P2 + y * (off1 + off3)), y).length());
      V[0] = A, V[1] = meet(A, x, C, u), V[2] = meet(B, x, C, u), V[3] = V[2] + x * L[3];
      break;
    }
  }
  if (meet.failed()) return false;

  const int row = work.shapeRow;
  AppendVertices(V, 4);
  AppendCovers({Rows{7, 8, 9}.has(row) ? Cover{} : Cover{y, off3}, {}, {-y, off1}});
  if (Rows{0, 1, 3, 4, 5, 6, 7, 8, 9, 14}.has(row)) work.startCover = D[0] / s;
  if (Rows{0, 1, 3, 4, 7, 8, 9, 10, 13}.has(row)) work.endCover = D[2] / s;
  SetShapeCode(u"C2", 6);
  return true;
}

bool SolveType7(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 17)) return false;
  const ShapeValues values(work);
  const double s = values.s, h = values.h, d = values.d;
  const double* D = values.D;
  double* L = values.L;
  AdjustLegsAndCrank(L, s, h);  // the angle L[4] stays as entered

  const OdGePoint3d P1 = Pick(0), P2 = Pick(1), P3 = Pick(2), P4 = Pick(3), P6 = Pick(5), P7 = Pick(6),
                    P8 = Pick(7);
  const OdGeVector3d x = Unit(P2 - P1);
  const OdGeVector3d n(-x.y, x.x, 0.0);
  OdGeVector3d m;
  PerpendicularVector(m, x);
  // Normals of x towards the line through P1 (S) and away from it towards P6 (S2); the inclined faces
  // P2P3 (t, its normal r, and T towards it from P1) and P6P7 (t2 and r2).
  const OdGeVector3d S = Unit(Projected(P1 - P3, n));
  const OdGeVector3d S2 = Unit(Projected(P6 - P1, n));
  const OdGeVector3d t = Unit(P3 - P2);
  const OdGeVector3d r = Turned(t, kHalfPi);
  const OdGeVector3d T = Unit(Projected(P3 - P1, r));
  const OdGeVector3d t2 = Unit(P7 - P6);
  const OdGeVector3d r2 = Turned(t2, kHalfPi);
  const OdGeVector3d u = Turned(x, kPi - L[4]);
  const double off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d), off3 = AxisOffset(D[3], d),
               off5 = AxisOffset(D[5], d), off6 = AxisOffset(D[6], d);
  // Points of the inclined segment's lines: K0 and K through P2, K3 through P3 (all along t), K2 through
  // P6 (along t2).
  const OdGePoint3d K0 = P2 + T * off2, K = P2 + r * off2, K3 = P3 + r * off2, K2 = P6 - r2 * off6;
  const OdGePoint3d F = P1 + x * D[0] + m * off1;
  const OdGePoint3d G = P8 - m * off5;
  const OdGePoint3d firstLeg = P1 + m * off1;

  Meets meet;
  OdGePoint3d V[4];
  const int row = work.shapeRow;
  switch (row) {
    case 0:
      V[0] = P1 + x * D[0] + S * off1, V[3] = P4 - x * D[4] + S * off3;
      V[1] = meet(V[0], x, K0, t), V[2] = meet(V[3], x, K0, t);
      break;
    case 1:
      V[0] = P1 + x * D[0] + S * off1, V[3] = P8 - x * D[4] - S * off5;
      V[1] = meet(V[0], x, K, t), V[2] = meet(V[3], x, K, t);
      break;
    case 2:
      V[0] = P1 + x * D[0] + S2 * off1, V[3] = P8 - x * D[4] - S2 * off5;
      V[1] = meet(V[0], x, K2, t2), V[2] = meet(V[3], x, K2, t2);
      break;
    case 3:
      V[0] = P1 + x * D[0] + S2 * off1, V[3] = P4 - x * D[4] + S2 * off3;
      V[1] = meet(V[0], x, K2, t2), V[2] = meet(V[3], x, K2, t2);
      break;
    case 4:
      V[0] = F, V[1] = F + x * L[0], V[2] = V[1] + x * L[1] - m * L[2], V[3] = V[2] + x * L[3];
      break;
    case 5:
    case 16:
      V[0] = F, V[1] = F + x * L[0], V[2] = meet(V[1], u, V[1] + x * L[1], m), V[3] = V[2] + x * L[3];
      break;
    case 6:
    case 17:
      V[0] = F, V[1] = F + x * L[0], V[2] = meet(V[1], u, V[1] - m * L[2], x), V[3] = V[2] + x * L[3];
      break;
    case 7:
      V[0] = P1 + x * D[0] + S * off1, V[3] = P4 - x * D[4] + S * off3;
      V[1] = meet(V[0], x, K, t), V[2] = meet(V[3], x, K, t);
      break;
    case 8:
      V[3] = P4 + m * off3 - x * D[4];
      V[1] = meet(firstLeg, x, K, t), V[2] = meet(V[3], x, K, t), V[0] = V[1] - x * L[0];
      break;
    case 9:
      V[0] = F, V[1] = meet(K3, t, V[0], x), V[2] = meet(K3, t, G, x), V[3] = V[2] + x * L[3];
      break;
    case 10:
      V[1] = meet(K3, t, firstLeg, x), V[2] = meet(K3, t, G, x), V[0] = V[1] - x * L[0], V[3] = G - x * D[4];
      break;
    case 11:
      V[0] = F, V[1] = meet(K2, t2, V[0], x), V[2] = meet(K2, t2, G, x), V[3] = V[2] + x * L[3];
      break;
    case 12:
      V[1] = meet(K2, t2, firstLeg, x), V[2] = meet(K2, t2, G, x), V[0] = V[1] - x * L[0], V[3] = G - x * D[4];
      break;
    case 13:
      V[0] = F, V[1] = meet(K2, t2, firstLeg, x), V[2] = meet(K2, t2, P4 + m * off3, x), V[3] = V[2] + x * L[3];
      break;
    case 14:
      V[3] = P4 + m * off3 - x * D[4];
      V[1] = meet(K2, t2, firstLeg, x), V[2] = meet(K2, t2, V[3], x), V[0] = V[1] - x * L[0];
      break;
    case 15:
      V[0] = F, V[1] = F + x * L[0], V[2] = meet(V[1] + x * L[1], m, V[1] - m * L[2], x), V[3] = V[2] + x * L[3];
      break;
  }
  if (meet.failed()) return false;

  // The covers of the first leg, the inclined segment and the last leg.
  Cover covers[3];
  if (Rows{4, 5, 6, 15, 16, 17}.has(row)) {
    covers[0] = {m, off1};
  } else {
    const Cover inclinedP2P3{-r, off2}, inclinedP6P7{r2, off6};
    switch (row) {
      case 0: covers[0] = {-S, off1}, covers[1] = {-T, off2}, covers[2] = {-S, off3}; break;
      case 1: covers[0] = {S, off1}, covers[1] = inclinedP2P3, covers[2] = {S, off5}; break;
      case 2: covers[0] = {S2, off1}, covers[1] = inclinedP6P7, covers[2] = {S2, off5}; break;
      case 3: covers[0] = {S2, off1}, covers[1] = inclinedP6P7, covers[2] = {-S2, off3}; break;
      case 7: covers[0] = {S, off1}, covers[1] = inclinedP2P3, covers[2] = {-S, off3}; break;
      case 8: covers[0] = {m, off1}, covers[1] = inclinedP2P3, covers[2] = {-m, off3}; break;
      case 9:
      case 10: covers[0] = {m, off1}, covers[1] = inclinedP2P3, covers[2] = {m, off5}; break;
      case 11:
      case 12: covers[0] = {m, off1}, covers[1] = inclinedP6P7, covers[2] = {m, off5}; break;
      default: covers[0] = {m, off1}, covers[1] = inclinedP6P7, covers[2] = {-m, off3}; break;  // 13, 14
    }
  }
  AppendVertices(V, 4);
  AppendCovers({covers[0], covers[1], covers[2]});
  if (Rows{0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 16, 17}.has(row)) work.startCover = D[0] / s;
  // Row 7 places its end by D[4] too but leaves the end cover unwritten.
  if (Rows{0, 1, 2, 3, 8, 10, 12, 14}.has(row)) work.endCover = D[4] / s;
  SetShapeCode(u"C2", 6);
  return true;
}

namespace {
const Registration kSlots{{6, SolveType6}, {7, SolveType7}};
}  // namespace
