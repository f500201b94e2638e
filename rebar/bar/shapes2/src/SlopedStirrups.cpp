// The stirrups on four picked points whose sides may slope: 52 open at the top, 69 closed.
#include "StirrupOutline.h"
#include "StirrupShapes.h"

using namespace stirrup;

namespace {

// The corners of a bar on a four-point outline: P0 and P1 the bottom corners, P2 the top of the left side,
// P3 of the right side. The sides need not be square to the bottom; nL and nR are their unit normals into
// the outline. Rows: 0 all four sides; 1 the bottom left corner with A (the top left corner that far left
// of it), B (height), C (bottom width) and D (the top right corner that far right of the bottom right
// one); 2 the sides and B; 3 the left side, the top through P2 on the left and through P3 on the right,
// and C; 4 the left side, B, C, and the right side parallel to the picked one; 5 the left side, B, C and
// D; 6 the left side, the top through P2, C and D. `dFromLeft` measures D's line from the bottom left
// corner (C + D) instead of from the bottom right one. False, with the user told, when two lines do not
// meet.
struct Corners {
  OdGePoint3d BL, BR, TL, TR;
  OdGeVector3d nL, nR;
};

bool SlopedCorners(const Outline& o, int32_t row, double A, double B, double C, double D, bool dFromLeft,
                   Corners& c) {
  const OdGeVector3d u = o.u, v = o.v;
  const double* a = o.a;
  const OdGeVector3d dL = Unit(P(0) - P(2));
  c.nL = InwardNormal(dL, P(1) - P(0));
  // Rows 1, 5 and 6 are not given P3: what an earlier pick left there is not read.
  const bool picked3 = RowIn(row, {0, 2, 3, 4});
  const OdGeVector3d dR = picked3 ? Unit(P(3) - P(1)) : OdGeVector3d();
  c.nR = picked3 ? InwardNormal(dR, P(0) - P(1)) : OdGeVector3d();
  const OdGePoint3d left = P(0) + c.nL * a[0];
  const OdGePoint3d bottom = P(0) + v * a[1];
  const OdGePoint3d right = P(1) + c.nR * a[2];
  const OdGePoint3d top = P(2) - v * a[3];
  const OdGePoint3d raised = P(0) + v * (a[1] + B);  // the top B above the bottom's axis (rows 4, 5)

  // Every crossing is made before the caller appends anything.
  if (row == 1) {
    c.BL = P(0) + v * a[1] + c.nL * a[0];
    c.BR = c.BL + u * C;
    const OdGePoint3d dLine = dFromLeft ? c.BL + u * (C + D) : c.BR + u * D;
    return Meet(c.BL - u * A, v, c.BL + v * B, u, c.TL) && Meet(dLine, v, c.BL + v * B, u, c.TR);
  }
  if (!Meet(left, dL, bottom, u, c.BL)) return false;
  if (row == 0 || row == 2) {
    if (!Meet(right, dR, bottom, u, c.BR)) return false;
  } else {
    c.BR = c.BL + u * C;
  }
  const OdGePoint3d dLine = dFromLeft ? c.BL + u * (C + D) : c.BR + u * D;
  switch (row) {
    case 0:
      return Meet(left, dL, top, u, c.TL) && Meet(right, dR, top, u, c.TR);
    case 2:
      return Meet(left, dL, c.BL + v * B, u, c.TL) && Meet(right, dR, c.BR + v * B, u, c.TR);
    case 3:
      return Meet(left, dL, top, u, c.TL) && Meet(P(3) - v * a[3], u, c.BR, dR, c.TR);
    case 4:
      return Meet(left, dL, raised, u, c.TL) && Meet(c.BR, dR, raised, u, c.TR);
    case 5:
      return Meet(left, dL, raised, u, c.TL) && Meet(dLine, v, raised, u, c.TR);
    default:
      return Meet(left, dL, top, u, c.TL) && Meet(dLine, v, top, u, c.TR);
  }
}

bool SlopedStirrup(BarDialogParams& work, bool closed) {
  if (!ShapeRowInRange(work, 6)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 0), B = Size(values, 1, 1), C = Size(values, 2, 0), D = Size(values, 3, 0);
  const Outline o(values, P(0), P(1), P(2));
  const int32_t row = work.shapeRow;
  Corners c;
  // The closed stirrup measures the right side's distance D from its bottom left corner.
  if (!SlopedCorners(o, row, A, B, C, D, closed, c)) return false;
  AppendVertices({c.TL, c.BL, c.BR, c.TR});
  AppendCover(-c.nL, o.a[0]);
  AppendCover(-o.v, o.a[1]);
  Entry(RowIn(row, {0, 2}), -c.nR, o.a[2]);
  if (closed) {
    AppendVertices({c.TL});
    Entry(RowIn(row, {0, 2, 6}), o.v, o.a[3]);
    SetShapeCode(u"TT15", 62);
  } else {
    SetShapeCode(u"B3", 21);
  }
  return true;
}

}  // namespace

bool SolveShapeB3(BarDialogParams& work) { return SlopedStirrup(work, false); }

bool SolveShapeTT15(BarDialogParams& work) { return SlopedStirrup(work, true); }
