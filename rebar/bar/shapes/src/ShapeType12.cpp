// Shape type 12 ("T2"): a round or oval stirrup beside the corner P2, its legs crossing near P2.
#include <cmath>

#include "CallFunctions.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"
#include "TZDataConcrete.h"

namespace {

// What the three forms share: x from P1 to P2, t from P2 to P3, the first and the last vertex.
struct Stirrup {
  explicit Stirrup(BarDialogParams& work) : v(work), row(work.shapeRow) {
    const OdGePoint3d P1 = RefPoint(0), P3 = RefPoint(2);
    P2 = RefPoint(1);
    x = UnitOf(P2 - P1);
    t = UnitOf(P3 - P2);
    const double a = (P2 - P1).length();
    const double b = (P3 - P2).length();
    off1 = AxisOffset(v.D[1], v.d);
    off2 = AxisOffset(v.D[2], v.d);
    off4 = AxisOffset(v.D[4], v.d);
    off5 = AxisOffset(v.D[5], v.d);
    const double startReach = row <= 5 ? v.L[0] : a - v.D[0];
    const double endReach = (row <= 4 || row == 6) ? v.L[1] : b - v.D[3];
    first = P2 - x * startReach - t * off1;
    last = P2 + x * off2 + t * endReach;
  }
  // The point half way round the quarter bend about c from p to q, and the direction out to it: the sum of
  // the two radii finds it whichever way t turns from x.
  static OdGePoint3d Middle(const OdGePoint3d& c, double r, const OdGePoint3d& p, const OdGePoint3d& q,
                            OdGeVector3d& outwards) {
    outwards = UnitOf(UnitOf(p - c) + UnitOf(q - c));
    return c + outwards * r;
  }
  // Covers of the far sides through P4: the one parallel to t, the one parallel to x.
  void FarSideAlongT() const { AppendCoverIf(!RowIn(row, {1, 3, 7, 9}), x, off4); }
  void FarSideAlongX() const { AppendCoverIf(!RowIn(row, {1, 4, 8, 9}), -t, off5); }
  // The cover of the end leg, then the vertices and the arcs.
  void Finish(const OdGePoint3d* V, int count, std::initializer_list<int32_t> arcs) const {
    AppendCover(-x, off2);
    AppendVertices(V, count);
    for (int32_t a : arcs) TheGlobalStruct().arcIndices.append(a);
  }

  ShapeValues v;
  int32_t row;
  OdGePoint3d P2, first, last;
  OdGeVector3d x, t;
  double off1, off2, off4, off5;
};

}  // namespace

bool SolveType12(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 9)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  double* D = work.shapeDims;
  double* L = v.L;
  for (int i = 0; i < 4; ++i) L[i] *= s;
  const OdGePoint3d P1 = RefPoint(0), P2 = RefPoint(1), P3 = RefPoint(2), P4 = RefPoint(3);
  const OdGeVector3d x = UnitOf(P2 - P1), t = UnitOf(P3 - P2);
  const double B = LengthAlong(P4 - P2, x);
  const double A = LengthAlong(P4 - P1, t);
  double T = 0.0;
  {
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    T = concrete.dataBar.MinLenSectBar;
  }
  const int32_t row = work.shapeRow;
  if (RowIn(row, {2, 6, 7, 8, 9})) work.startCover = D[0] / s;
  if (RowIn(row, {2, 5, 7, 8, 9})) work.endCover = D[3] / s;
  L[2] -= 2.0 * h;
  L[3] -= 2.0 * h;
  if (RowIn(row, {0, 2, 3, 5, 6, 7})) L[2] = A - AxisOffset(D[5], d) - AxisOffset(D[1], d);
  if (RowIn(row, {0, 2, 4, 5, 6, 8})) L[3] = B - AxisOffset(D[2], d) - AxisOffset(D[4], d);
  SetShapeCode(u"T2", 10);

  const double delta = L[3] - L[2];
  if (delta == 0.0) return SolveType12Circle(work);
  if (std::fabs(delta) < T) {
    // Sides this close make a circle of the smaller one; the covers of the start side and of the far
    // side take up the difference.
    D[5] += delta / 2.0;
    D[1] += delta / 2.0;
    L[2] = L[3] = std::fmin(L[2], L[3]);
    return SolveType12Circle(work);
  }
  return delta > 0.0 ? SolveType12Wide(work) : SolveType12Tall(work);
}

bool SolveType12Circle(BarDialogParams& work) {
  const Stirrup k(work);
  const double* L = k.v.L;
  const double r = L[3] / 2.0;
  OdGePoint3d V[5];
  V[0] = k.first;
  V[1] = k.P2 + k.x * (k.off2 + r) - k.t * k.off1;
  V[2] = V[1] - k.t * L[3];
  V[3] = V[1] - k.x * r - k.t * r;
  V[4] = k.last;
  AppendCover(k.t, k.off1);
  AppendCover(k.t, k.off1);
  AppendCoverIf(!RowIn(k.row, {1, 9}), -k.t, RowIn(k.row, {4, 8}) ? k.off4 : k.off5);
  k.Finish(V, 5, {1});
  return true;
}

bool SolveType12Wide(BarDialogParams& work) {
  const Stirrup k(work);
  const double* L = k.v.L;
  const double r = L[2] / 2.0;
  const OdGePoint3d C = k.P2 + k.x * (k.off2 + r) - k.t * (k.off1 + r);
  OdGePoint3d V[8];
  V[0] = k.first;
  V[1] = k.P2 + k.x * (k.off2 + L[3] - r) - k.t * k.off1;
  V[2] = V[1] + k.x * r - k.t * r;
  V[3] = V[1] - k.t * L[2];
  V[4] = k.P2 + k.x * (k.off2 + r) - k.t * (k.off1 + L[2]);
  V[6] = k.P2 + k.x * k.off2 - k.t * (k.off1 + r);
  OdGeVector3d corner;
  V[5] = k.Middle(C, r, V[4], V[6], corner);
  V[7] = k.last;
  AppendCover(k.t, k.off1);
  AppendCover(k.t, k.off1);
  k.FarSideAlongT();
  k.FarSideAlongX();
  k.FarSideAlongX();
  AppendCover(corner, k.off1);
  k.Finish(V, 8, {1, 4});
  return true;
}

bool SolveType12Tall(BarDialogParams& work) {
  const Stirrup k(work);
  const double* L = k.v.L;
  const double r = L[3] / 2.0;
  const OdGePoint3d C = k.P2 + k.x * (k.off2 + r) - k.t * (k.off1 + r);
  OdGePoint3d V[8];
  V[0] = k.first;
  V[1] = k.P2 + k.x * (k.off2 + r) - k.t * k.off1;
  V[3] = V[1] + k.x * r - k.t * r;
  OdGeVector3d corner;
  V[2] = k.Middle(C, r, V[1], V[3], corner);
  V[4] = k.P2 + k.x * (k.off2 + L[3]) - k.t * (k.off1 + L[2] - r);
  V[5] = V[4] - k.t * r - k.x * r;
  V[6] = V[4] - k.x * L[3];
  V[7] = k.last;
  AppendCover(k.t, k.off1);
  AppendCover(k.t, k.off1);
  AppendCover(corner, k.off1);
  k.FarSideAlongT();
  k.FarSideAlongT();
  k.FarSideAlongX();
  k.Finish(V, 8, {1, 4});
  return true;
}
