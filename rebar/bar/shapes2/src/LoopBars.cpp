// The loop bars: two branches, each a straight leg, a quarter bend and a run, joined by a semicircle; legs
// standing below the picked plane bent up into it (121), legs in the plane bent down (122), and legs across
// the outline on two levels joined by a vertical semicircle (123). Their sizes are dialog lengths and their
// entries drawing lengths; they carry the number 58 and no code of their own.
#include <cmath>

#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

// The unscaled sizes less their allowances, R the radius of the quarter bends, and the frame of the first
// edge Pa-Pb: u along it, v across it toward P2, H the distance of P2 from it, L its length.
struct Loop {
  Loop(BarDialogParams& work, int pa, int pb)
      : values(work),
        A(Unscaled(0, 2)),
        B(Unscaled(1, 2)),
        C(Unscaled(2, 1)),
        R(Unscaled(3, 1)),
        Pa(P(pa)),
        L(Pa.distanceTo(P(pb))),
        u(Edge(Pa, P(pb))) {
    const OdGeVector3d w = Onto(Pa - P(2), Left(P(pb) - Pa));
    H = w.length();
    v = -Unit(w);
    for (int i = 0; i < 4; ++i) a[i] = Axis(values, i);
  }
  double Unscaled(int i, int halves) const { return values.L[i] - halves * values.h; }
  // An entry as a drawing length: the hub's division by the scale is undone.
  void Cover(bool fitted, const OdGeVector3d& direction, double axisDistance) const {
    Entry(fitted, direction, axisDistance * values.s);
  }
  const ShapeValues values;
  const double A;
  double B;
  const double C, R;
  const OdGePoint3d Pa;
  const double L;
  const OdGeVector3d u;
  OdGeVector3d v;
  double H = 0.0;
  double a[4] = {};
};

void AppendLoop(std::initializer_list<OdGePoint3d> vertices) { AppendShape(vertices, {1, 4, 7}, u"", 58); }

}  // namespace

bool SolveShapeType121(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 5)) return false;
  const int32_t row = work.shapeRow;
  Loop t(work, RowIn(row, {2, 3, 5}) ? 3 : 0, RowIn(row, {2, 3, 5}) ? 4 : 1);
  const double* a = t.a;
  const OdGeVector3d &u = t.u, &v = t.v;
  if (RowIn(row, {0, 2})) t.B = t.L - a[1] - a[2];
  OdGePoint3d K;
  if (row == 4)
    K = P(0) + u * a[1] + v * (a[0] + t.A);
  else if (row == 5)
    K = P(3) + u * a[1] + v * (t.A - t.B / 2);
  else if (!Meet(P(2) - v * a[3], u, t.Pa + u * a[1], v, K))
    return false;
  const OdGePoint3d V0 = K - kZ * t.C, V1 = K - kZ * t.R, V3 = K - v * t.R;
  const OdGePoint3d V2 = BendMiddle(V1 - v * t.R, V1, V3, t.R);
  const bool toEdge = RowIn(row, {0, 1, 4});
  const OdGePoint3d V4 = t.Pa + u * a[1] + (toEdge ? v * (a[0] + t.B / 2) : OdGeVector3d());
  const OdGeVector3d along = u * t.B;
  for (int i = 0; i < 5; ++i) t.Cover(true, -u, a[1]);
  t.Cover(toEdge, -v, a[0]);
  for (int i = 0; i < 4; ++i) t.Cover(RowIn(row, {0, 2}), u, a[2]);
  AppendLoop({V0, V1, V2, V3, V4, V4 + along / 2 - v * (t.B / 2), V4 + along, V3 + along, V2 + along, V1 + along,
              V0 + along});
  return true;
}

bool SolveShapeType122(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const int32_t row = work.shapeRow;
  Loop t(work, 0, 1);
  const double* a = t.a;
  const OdGeVector3d &u = t.u, &v = t.v;
  if (RowIn(row, {0, 1})) t.B = t.L - a[1] - a[2];
  const OdGePoint3d Q = P(0) + u * a[1] + v * a[0];
  const OdGePoint3d V1 = Q + v * t.R, V3 = Q - kZ * t.R;
  OdGePoint3d V0 = Q + v * t.C;
  if (RowIn(row, {0, 3}) && !Meet(V1, v, P(2) - v * a[3], u, V0)) return false;
  const OdGePoint3d V2 = BendMiddle(V1 - kZ * t.R, V1, V3, t.R);
  const OdGePoint3d V4 = Q - kZ * (t.A - t.B / 2);
  const OdGeVector3d along = u * t.B;
  for (int i = 0; i < 3; ++i) t.Cover(true, -u, a[1]);
  for (int i = 0; i < 3; ++i) t.Cover(true, -v, a[0]);
  for (int i = 0; i < 4; ++i) t.Cover(RowIn(row, {0, 1}), u, a[2]);
  if (RowIn(row, {0, 3})) work.startCover = work.endCover = t.values.D[3];
  AppendLoop({V0, V1, V2, V3, V4, V4 + along / 2 - kZ * (t.B / 2), V4 + along, V3 + along, V2 + along, V1 + along,
              V0 + along});
  return true;
}

bool SolveShapeType123(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const int32_t row = work.shapeRow;
  const Loop t(work, 0, 1);
  const double* a = t.a;
  const OdGeVector3d &u = t.u, &v = t.v;
  const OdGePoint3d Q = P(0) + u * a[1] + v * a[0];
  const OdGePoint3d V4 = Q + u * (t.B / 2), V5 = Q - kZ * (t.B / 2);
  const OdGePoint3d cross = RowIn(row, {0, 1}) ? P(1) - u * a[2] : Q + u * t.A;
  const OdGePoint3d end = RowIn(row, {0, 3}) ? P(2) - v * a[3] : V4 + v * t.C;
  OdGePoint3d V0, V1;
  if (!Meet(cross, v, end, u, V0) || !Meet(cross, v, V4 + v * t.R, u, V1)) return false;
  const OdGePoint3d M = V1 - u * t.R;
  // Turning about u x (-v) keeps the bend a quarter whichever side P2 is on.
  OdGeVector3d half = u * t.R;
  if (!Turn(half, M_PI / 4, u.crossProduct(-v))) return false;
  const OdGePoint3d V2 = M + half, V3 = M - v * t.R;
  const OdGeVector3d down = kZ * t.B;
  const bool toEnd = RowIn(row, {0, 1});
  t.Cover(toEnd, u, a[2]);
  t.Cover(false, u, 0.0);
  for (int i = 0; i < 4; ++i) t.Cover(true, -v, a[0]);
  for (int i = 0; i < 3; ++i) t.Cover(false, u, 0.0);
  t.Cover(toEnd, u, a[2]);
  AppendLoop({V0, V1, V2, V3, V4, V5, V4 - down, V3 - down, V2 - down, V1 - down, V0 - down});
  return true;
}
