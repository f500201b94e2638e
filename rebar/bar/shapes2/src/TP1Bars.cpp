// The "TP1" bars: a U in plan with hanging legs (105), a U standing along the picked edge with free legs
// across (106), and two L shapes one above the other joined at the far end (107).
#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

// The sizes of the three types, the axis distances of the covers and c3, the far side's cover itself.
struct TP1 {
  explicit TP1(BarDialogParams& work) : values(work) {
    A = Size(values, 0, 2);
    B = Size(values, 1, 1);
    C = Size(values, 2, 2);
    for (int i = 0; i < 6; ++i) a[i] = Axis(values, i);
    c3 = values.D[3];
  }
  const ShapeValues values;
  double A, B, C;
  double a[6];
  double c3;
};

// Types 105 and 106 lie to the right of P0 -> P1, whichever side P2 was picked on: n points left and H is
// only the distance of P2 from the edge.
struct Plan {
  Plan(const OdGeVector3d& width) : u(Edge(P(0), P(1))), n(Left(u)), H(Onto(width, n).length()) {}
  OdGeVector3d u, n;
  double H;
};

void AppendTP1(std::initializer_list<OdGePoint3d> vertices) {
  AppendVertices(vertices);
  SetShapeCode(u"TP1", 42);
}

}  // namespace

bool SolveShapeType105(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP1 t(work);
  const double* a = t.a;
  const Plan p(P(2) - P(0));
  const int32_t row = work.shapeRow;
  const OdGePoint3d V3 = P(0) + p.u * a[0] - p.n * a[1];
  const OdGePoint3d farStart = P(0) + p.u * a[0] - p.n * (p.H - a[3]);
  OdGePoint3d V1, V2, V4;
  switch (row) {
    case 0:
      V1 = P(1) - p.u * a[2] - p.n * (p.H - a[3]);
      V2 = P(1) - p.u * a[2] - p.n * a[1];
      V4 = farStart;
      break;
    case 1:
      V2 = V3 + p.u * t.C;
      V1 = V2 - p.n * t.A;
      V4 = V3 - p.n * t.A;
      break;
    case 2:
      V4 = farStart;
      V1 = V4 + p.u * t.C;
      V2 = V3 + p.u * t.C;
      break;
    default:
      V2 = P(1) - p.u * a[2] - p.n * a[1];
      V1 = V2 - p.n * t.A;
      V4 = V3 - p.n * t.A;
      break;
  }
  const bool legsFromFar = RowIn(row, {0, 2});
  Entry(legsFromFar, -p.n, a[3]);
  Entry(RowIn(row, {0, 3}), p.u, a[2]);
  AppendCover(p.n, a[1]);
  AppendCover(-p.u, a[0]);
  Entry(legsFromFar, -p.n, a[3]);
  AppendTP1({V1 - kZ * t.B, V1, V2, V3, V4, V4 - kZ * t.B});
  return true;
}

bool SolveShapeType106(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP1 t(work);
  const double* a = t.a;
  const Plan p(P(0) - P(2));
  const int32_t row = work.shapeRow;
  const OdGePoint3d V4 = P(0) + p.u * a[0] - p.n * a[1];
  const OdGePoint3d farStart = P(0) + p.u * a[0] - p.n * (p.H - t.c3);
  OdGePoint3d V0, V1, V5;
  switch (row) {
    case 0:
      V0 = P(1) - p.u * a[2] - p.n * (p.H - t.c3);
      V1 = P(1) - p.u * a[2] - p.n * a[1];
      V5 = farStart;
      break;
    case 1:
      V1 = V4 + p.u * t.C;
      V0 = V1 - p.n * t.B;
      V5 = V4 - p.n * t.B;
      break;
    case 2:
      V5 = farStart;
      V0 = V5 + p.u * t.C;
      V1 = V4 + p.u * t.C;
      break;
    default:
      V1 = P(1) - p.u * a[2] - p.n * a[1];
      V0 = V1 - p.n * t.B;
      V5 = V4 - p.n * t.B;
      break;
  }
  Entry(RowIn(row, {0, 3}), p.u, a[2]);
  for (int i = 0; i < 3; ++i) AppendCover(p.n, a[1]);
  AppendCover(-p.u, a[0]);
  // The free legs end at the far side's cover, handed back as the dialog holds it.
  if (RowIn(row, {0, 2})) work.startCover = work.endCover = t.c3 / t.values.s;
  AppendTP1({V0, V1, V1 - kZ * t.A, V4 - kZ * t.A, V4, V5});
  return true;
}

bool SolveShapeType107(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 7)) return false;
  const TP1 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow;
  // The first frame stands on the edge P0-P1, the second on the edge P3-P4; m points from the far side
  // (through P2) toward the edge, so the bar follows P2's side.
  const bool second = RowIn(row, {2, 3, 6, 7});
  const OdGePoint3d start = second ? P(3) : P(0), end = second ? P(4) : P(1);
  const OdGeVector3d u = Edge(start, end);
  const OdGeVector3d w = Onto((second ? P(4) : P(0)) - P(2), Left(u));
  const double H = w.length();
  const OdGeVector3d m = Unit(w);
  // The side a run is measured from: a1 inside the first edge, a5 beyond the second.
  const OdGeVector3d toEdge = second ? -m : m;
  const double runCover = second ? a[5] : a[1];
  const double startCover = second ? a[4] : a[0];
  // The runs lie a1 inside the first edge or a5 beyond the second; they start a0 or a4 in from the start.
  const OdGeVector3d runOffset = second ? m * a[5] : -m * a[1];
  const OdGeVector3d startStep = second ? -u * a[4] : u * a[0];
  const OdGePoint3d V1 = start + startStep + runOffset;
  const OdGePoint3d V2 = RowIn(row, {0, 2, 4, 6}) ? end - u * a[2] + runOffset : V1 + u * t.A;
  const OdGePoint3d farLeg = start + startStep - m * (H - t.c3);
  const OdGePoint3d V0 = RowIn(row, {0, 2, 5, 7}) ? farLeg : V1 - m * t.B;
  const OdGeVector3d startSide = second ? u : -u;
  AppendCover(startSide, startCover);
  AppendCover(toEdge, runCover);
  Entry(RowIn(row, {0, 2, 4, 6}), u, a[2]);
  AppendCover(toEdge, runCover);
  AppendCover(startSide, startCover);
  if (RowIn(row, {0, 2, 5, 7})) work.startCover = work.endCover = t.c3 / t.values.s;
  const OdGeVector3d down = kZ * t.C;
  AppendTP1({V0, V1, V2, V2 - down, V1 - down, V0 - down});
  return true;
}
