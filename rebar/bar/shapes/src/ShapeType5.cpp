// Shape type 5: two straight legs meeting at any angle, each along a face at its cover. The faces come
// from two picked corners, P1 P2 P3 and P4 P5 P6; each end is fixed by an end cover or by its leg's length.
#include "BarVectors.h"
#include "ShapeRows.h"
#include "ShapeTypesCranked.h"

using namespace shape_rows;

namespace {

// A face of the bar: from pick `from` to pick `to`, the cover dimension and the side the leg lies on.
struct Face {
  int from, to;
  int dim;
  double side;
};
constexpr Face kP1P2{0, 1, 1, +1.0}, kP4P5{3, 4, 5, -1.0}, kP2P3{1, 2, 2, +1.0}, kP5P6{4, 5, 4, -1.0};

struct Row5 {
  Face first, second;
  bool startByCover, endByCover;
};
// Row 4 is built directly and has no entry here.
constexpr Row5 kRows5[] = {
    {kP1P2, kP2P3, true, true},   {kP1P2, kP5P6, true, true},   {kP4P5, kP5P6, true, true},
    {kP4P5, kP2P3, true, true},   {},                           {kP1P2, kP2P3, true, false},
    {kP1P2, kP2P3, false, true},  {kP1P2, kP2P3, false, false}, {kP1P2, kP5P6, true, false},
    {kP1P2, kP5P6, false, true},  {kP1P2, kP5P6, false, false}, {kP4P5, kP5P6, true, false},
    {kP4P5, kP5P6, false, true},  {kP4P5, kP5P6, false, false}, {kP4P5, kP2P3, true, false},
    {kP4P5, kP2P3, false, true},  {kP4P5, kP2P3, false, false},
};

OdGeVector3d LeftNormal(const OdGeVector3d& w) {
  OdGeVector3d out;
  return Unit(PerpendicularVector(out, w));
}

}  // namespace

bool SolveType5(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 16)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[0] = (L[0] - h) * s;
  L[1] = (L[1] - h) * s;

  OdGePoint3d V[3];
  if (work.shapeRow == 4) {
    const OdGeVector3d W = Unit(Pick(1) - Pick(0));
    const OdGeVector3d X = LeftNormal(W);
    const double off1 = AxisOffset(D[1], d);
    V[0] = Pick(0) + W * D[0] + X * off1;
    V[1] = V[0] + W * L[0];
    V[2] = V[1] + Unit(Pick(2) - Pick(1)) * L[1];
    AppendVertices(V, 3);
    AppendCovers({{-X, off1}, {}});
    work.startCover = D[0] / s;
    SetShapeCode(u"C1", 5);
    return true;
  }

  const Row5& row = kRows5[work.shapeRow];
  const OdGePoint3d A0 = Pick(row.first.from), A1 = Pick(row.first.to);
  const OdGePoint3d B0 = Pick(row.second.from), B1 = Pick(row.second.to);
  const OdGeVector3d W = Unit(A1 - A0);
  const OdGeVector3d X = LeftNormal(W);
  const OdGeVector3d Y = Unit(B1 - B0);
  OdGeVector3d perpendicular;
  // The second face's normal on the side towards which the first leg runs.
  const OdGeVector3d Z = Unit(Projected(W, PerpendicularVector(perpendicular, Y)));
  const double c1 = AxisOffset(D[row.first.dim], d), c2 = AxisOffset(D[row.second.dim], d);
  const double s1 = row.first.side, s2 = row.second.side;

  Meets meet;
  V[1] = meet(A0 + X * (s1 * c1), W, B1 + Z * (s2 * c2), Y);
  if (meet.failed()) return false;
  V[0] = row.startByCover ? A0 + W * D[0] + X * (s1 * c1) : V[1] - W * L[0];
  V[2] = row.endByCover ? B1 - Y * D[3] + Z * (s2 * c2) : V[1] + Y * L[1];
  AppendVertices(V, 3);
  AppendCovers({{-X * s1, c1}, {-Z * s2, c2}});
  if (row.startByCover) work.startCover = D[0] / s;
  if (row.endByCover) work.endCover = D[3] / s;
  SetShapeCode(u"C1", 5);
  return true;
}

namespace {
const Registration kSlots{{5, SolveType5}};
}  // namespace
