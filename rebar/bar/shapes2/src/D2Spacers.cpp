// The "D2" spacers: a top bar with two legs and two feet (100), and the hairpins along a picked edge
// (101 in plan with its ends bent up and down, 102 with its legs one above the other).
#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

void AppendD2(std::initializer_list<OdGePoint3d> vertices) {
  AppendVertices(vertices);
  SetShapeCode(u"D2", 37);
}

// The ends Q0 and Q1 of the legs on the picked edge, u along it and n to its right, with the sizes of the
// type; false for a row outside the table.
struct Hairpin {
  double A = 0.0, B = 0.0, C = 0.0;
  double a0 = 0.0, a1 = 0.0;
  OdGeVector3d u, n;
  OdGePoint3d Q0, Q1;
};

bool MakeHairpin(BarDialogParams& work, bool allowance, Hairpin& h) {
  if (!ShapeRowInRange(work, 2)) return false;
  const ShapeValues values(work);
  h.A = Size(values, 0, allowance ? 2 : 0);
  h.B = Size(values, 1, allowance ? 2 : 0);
  h.C = Size(values, 2, allowance ? 1 : 0);
  h.a0 = Axis(values, 0);
  h.a1 = Axis(values, 1);
  h.u = Edge(P(0), P(1));
  h.n = Unit(Right(h.u));
  h.Q0 = P(0) + h.u * h.a0;
  h.Q1 = P(1) - h.u * h.a1;
  if (work.shapeRow == 1) h.Q1 = h.Q0 + h.u * h.B;
  if (work.shapeRow == 2) h.Q0 = h.Q1 - h.u * h.B;
  return true;
}

// Both hairpins tie their first and last segments to the face at P0 and the far end to the face at P1,
// where the row measures from those faces.
void HairpinEntries(const Hairpin& h, int32_t row) {
  const bool fromStart = RowIn(row, {0, 1});
  Entry(fromStart, -h.u, h.a0);
  AppendNoCover();
  Entry(RowIn(row, {0, 2}), h.u, h.a1);
  AppendNoCover();
  Entry(fromStart, -h.u, h.a0);
}

}  // namespace

bool SolveShapeType100(BarDialogParams& work) {
  // Any row builds the same spacer.
  const ShapeValues values(work);
  const double A = Size(values, 0, 2), B = Size(values, 1, 2), C = Size(values, 2, 1);
  const OdGeVector3d X = OdGeVector3d::kXAxis, Y = OdGeVector3d::kYAxis;
  const OdGePoint3d first = P(0) - X * (A / 2), second = P(0) + X * (A / 2);
  for (int i = 0; i < 5; ++i) AppendNoCover();
  AppendD2({first - kZ * B - Y * C, first - kZ * B, first, second, second - kZ * B, second - kZ * B + Y * C});
  return true;
}

bool SolveShapeType101(BarDialogParams& work) {
  Hairpin h;
  if (!MakeHairpin(work, false, h)) return false;
  const OdGeVector3d half = h.n * (h.A / 2);
  const OdGePoint3d V5 = h.Q0 + half;
  HairpinEntries(h, work.shapeRow);
  AppendD2({h.Q0 - half + kZ * h.C, h.Q0 - half, h.Q1 - half, h.Q1 + half, V5, V5 - kZ * h.C});
  return true;
}

bool SolveShapeType102(BarDialogParams& work) {
  Hairpin h;
  if (!MakeHairpin(work, true, h)) return false;
  const OdGeVector3d down = kZ * h.A;
  HairpinEntries(h, work.shapeRow);
  AppendD2({h.Q0 - down - h.n * h.C, h.Q0 - down, h.Q1 - down, h.Q1, h.Q0, h.Q0 + h.n * h.C});
  return true;
}
