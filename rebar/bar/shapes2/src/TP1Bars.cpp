// The "TP1" bars: a U in plan with hanging legs (105), a U standing along the picked edge with free legs
// across (106), and two L shapes one above the other joined at the far end (107).
#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

// The sizes of the three types; c3 is the far side's cover itself.
struct TP1 : SpatialSizes {
  explicit TP1(BarDialogParams& work) : SpatialSizes(work, 2, 1, 2), c3(values.D[3]) {}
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

// The four corners of the U of types 105 and 106 on the right of the edge, per row: the near side a1 in
// from the edge, the far ends `far` short of the far side or `across` from the near side, the far end
// `along` from the start corner or a2 in from the end side.
struct U {
  OdGePoint3d farEnd, nearEnd, nearStart, farStart;
};
U CornersOfU(const Plan& p, const double* a, int32_t row, double across, double along, double far) {
  U c;
  c.nearStart = P(0) + p.u * a[0] - p.n * a[1];
  const OdGePoint3d farStart = P(0) + p.u * a[0] - p.n * (p.H - far);
  const OdGePoint3d nearEnd = P(1) - p.u * a[2] - p.n * a[1];
  switch (row) {
    case 0:
      c.farEnd = P(1) - p.u * a[2] - p.n * (p.H - far);
      c.nearEnd = nearEnd;
      c.farStart = farStart;
      break;
    case 1:
      c.nearEnd = c.nearStart + p.u * along;
      c.farEnd = c.nearEnd - p.n * across;
      c.farStart = c.nearStart - p.n * across;
      break;
    case 2:
      c.farStart = farStart;
      c.farEnd = farStart + p.u * along;
      c.nearEnd = c.nearStart + p.u * along;
      break;
    default:
      c.nearEnd = nearEnd;
      c.farEnd = nearEnd - p.n * across;
      c.farStart = c.nearStart - p.n * across;
      break;
  }
  return c;
}

}  // namespace

bool SolveShapeType105(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP1 t(work);
  const double* a = t.a;
  const Plan p(P(2) - P(0));
  const int32_t row = work.shapeRow;
  const U c = CornersOfU(p, a, row, t.A, t.C, a[3]);
  const bool legsFromFar = RowIn(row, {0, 2});
  Entry(legsFromFar, -p.n, a[3]);
  Entry(RowIn(row, {0, 3}), p.u, a[2]);
  AppendCover(p.n, a[1]);
  AppendCover(-p.u, a[0]);
  Entry(legsFromFar, -p.n, a[3]);
  AppendTP1({c.farEnd - kZ * t.B, c.farEnd, c.nearEnd, c.nearStart, c.farStart, c.farStart - kZ * t.B});
  return true;
}

bool SolveShapeType106(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const TP1 t(work);
  const double* a = t.a;
  const Plan p(P(0) - P(2));
  const int32_t row = work.shapeRow;
  const U c = CornersOfU(p, a, row, t.B, t.C, t.c3);
  Entry(RowIn(row, {0, 3}), p.u, a[2]);
  for (int i = 0; i < 3; ++i) AppendCover(p.n, a[1]);
  AppendCover(-p.u, a[0]);
  // The free legs end at the far side's cover, handed back as the dialog holds it.
  if (RowIn(row, {0, 2})) work.startCover = work.endCover = t.c3 / t.values.s;
  const OdGeVector3d down = kZ * t.A;
  AppendTP1({c.farEnd, c.nearEnd, c.nearEnd - down, c.nearStart - down, c.nearStart, c.farStart});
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
