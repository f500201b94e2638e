// The "TP6" bar along two picked edges (120): a first leg along the first edge and a second leg along the
// second meet in a corner; at the end of the second leg the bar drops by C and runs back along both at that
// depth. The rows choose the edges, the side of each edge the legs lie on, and whether each leg's length
// comes from the outline or from the sizes.
#include <cmath>

#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

// The rows by their edges: the first edge, the pair whose way across it gives Bs, the second edge.
struct Edges {
  int first[2];
  int across[2];
  int second[2];
};
Edges EdgesOfRow(int32_t row) {
  if (row == 0) return {{0, 1}, {0, 2}, {2, 1}};
  if (row == 1 || RowIn(row, {8, 9, 10})) return {{0, 1}, {1, 4}, {4, 5}};
  if (row == 2 || RowIn(row, {11, 12})) return {{3, 4}, {5, 4}, {4, 5}};
  if (row == 13) return {{3, 4}, {4, 5}, {4, 5}};
  if (row == 3 || row >= 14) return {{3, 4}, {2, 4}, {1, 2}};
  return {{0, 1}, {2, 1}, {1, 2}};  // rows 4 to 7
}

OdGeVector3d QuarterTurnLeft(const OdGeVector3d& v) { return OdGeVector3d(-v.y, v.x, 0.0); }

}  // namespace

bool SolveShapeType120(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 16)) return false;
  const SpatialSizes t(work, 0, 1, 2);
  const double* a = t.a;
  const double c0 = t.values.D[0];  // along the edge, to the axis as it stands
  const int32_t row = work.shapeRow;
  const Edges edges = EdgesOfRow(row);
  const OdGeVector3d Ad = Edge(P(edges.first[0]), P(edges.first[1]));
  const OdGeVector3d turned = row == 0 ? Left(Ad) : QuarterTurnLeft(Ad);
  const OdGeVector3d Bs = Unit(Onto(P(edges.across[1]) - P(edges.across[0]), turned));
  const OdGeVector3d Cd = Edge(P(edges.second[0]), P(edges.second[1]));
  OdGeVector3d Ds = Cd;
  Ds.rotateBy(M_PI / 2, kZ);
  if (row == 13) Ds = Unit(Onto(Ad, Ds));

  // Where the first leg starts from the outline, `first` is its start; otherwise a point of its line.
  const bool startFitted = row <= 5 || RowIn(row, {8, 11, 14});
  const bool endFitted = row <= 3 || RowIn(row, {6, 9, 12, 15});
  OdGePoint3d first, second;
  if (RowIn(row, {0, 1, 4, 5, 8}))
    first = P(0) + Ad * c0 + Bs * a[1];
  else if (RowIn(row, {2, 3, 11, 14}))
    first = P(3) + Ad * c0 - Bs * a[5];
  else if (RowIn(row, {6, 7, 9, 10}))
    first = P(0) + Bs * a[1];
  else
    first = P(3) + Bs * (row == 13 ? a[5] : -a[5]);
  // Where the second leg ends on the outline, `second` is its end; otherwise a point of its line.
  if (RowIn(row, {0, 3, 6, 15}))
    second = P(2) - Cd * a[3] + Ds * a[2];
  else if (RowIn(row, {1, 2, 9, 12}))
    second = P(5) - Cd * a[3] - Ds * a[4];
  else if (RowIn(row, {5, 7, 14, 16}))
    second = P(2) + Ds * a[2];
  else
    second = P(5) - Ds * a[4];

  OdGePoint3d V1;
  if (row == 4)
    V1 = first + Ad * t.A;
  else if (!Meet(first, Ad, second, Cd, V1))
    return false;
  const OdGePoint3d V0 = startFitted ? first : V1 - Ad * t.A;
  const OdGePoint3d V2 = endFitted ? second : V1 + Cd * t.B;

  const bool fourth = row == 1 || row == 2 || (row >= 8 && row <= 13);
  const OdGeVector3d secondSide = fourth ? Ds : -Ds;
  const double secondCover = fourth ? a[4] : a[2];
  const OdGeVector3d down = kZ * t.C;
  AppendCover(-Bs, a[1]);
  AppendCover(secondSide, secondCover);
  Entry(endFitted, Cd, a[3]);
  AppendCover(secondSide, secondCover);
  AppendCover(-Bs, a[1]);
  if (startFitted) work.startCover = work.endCover = c0 / t.values.s;
  AppendShape({V0, V1, V2, V2 - down, V1 - down, V0 - down}, {}, u"TP6", 57);
  return true;
}
