// Open stirrups with legs at their upper ends: 60, 61, 62.
#include "BarGeometry.h"
#include "BarVectors.h"
#include "StirrupOutline.h"
#include "StirrupShapes.h"

using namespace stirrup;

// Open stirrup with a single leg, pointing inward from the top of the left side. The row decides
// which sides come from the outline's corners and which from the sizes B (height) and C (width);
// bottom is taken from the outline in each row.
bool SolveShapeTT6(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 5)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 1), B = Size(values, 1, 2), C = Size(values, 2, 2);
  const Outline o(values, P(0), P(1), P(2));
  const OdGeVector3d u = o.u, v = o.v;
  const int32_t row = work.shapeRow;
  OdGePoint3d V2, V3, V4, V5;
  switch (row) {
    case 0:
      V2 = o.TL, V3 = o.BL, V4 = o.BR, V5 = o.TR;
      break;
    case 1:
      V2 = o.BL + v * B, V3 = o.BL, V4 = o.BL + u * C, V5 = o.BL + u * C + v * B;
      break;
    case 2:
      V2 = o.TL, V3 = o.BL, V4 = o.BL + u * C, V5 = o.TL + u * C;
      break;
    case 3:
      V2 = o.BL + v * B, V3 = o.BL, V4 = o.BR, V5 = o.BR + v * B;
      break;
    case 4:
      // Rows 4 and 5 hold the right side and set the left one back by C: with BR at 400 along u
      // and C = 250, the left side stands at 150.
      V2 = o.TR - u * C, V3 = o.BR - u * C, V4 = o.BR, V5 = o.TR;
      break;
    default:
      V2 = o.BR - u * C + v * B, V3 = o.BR - u * C, V4 = o.BR, V5 = o.BR + v * B;
      break;
  }
  AppendVertices({V2 + u * A, V2, V3, V4, V5});
  // One entry per segment, in vertex order: leg, left side, bottom, right side. The row sets must
  // agree with the switch above, so that a side placed from a size is not tied to a face.
  Entry(RowIn(row, {0, 2, 4}), v, o.a[3]);
  Entry(RowIn(row, {0, 1, 2, 3}), -u, o.a[0]);
  Entry(true, -v, o.a[1]);
  Entry(RowIn(row, {0, 3, 4, 5}), u, o.a[2]);
  SetShapeCode(u"TT6", 29);
  return true;
}

namespace {

// Types 61 and 62: two sides of their own heights, the legs pointing in (61) or out (62). The stirrup
// lies on the anticlockwise side of P0-P1 whichever side P2 and P3 were picked on.
bool TwoLegs(BarDialogParams& work, bool outward) {
  if (!ShapeRowInRange(work, 6)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 1), B = Size(values, 1, 2), C = Size(values, 2, 2), D = Size(values, 3, 2),
               E = Size(values, 4, 1);
  const Outline o(values, P(0), P(1), P(2));
  const OdGeVector3d u = o.u;
  const double* a = o.a;
  OdGeVector3d V;
  PerpendicularVector(V, u);
  const double H1 = o.H;
  // The length drops the sign, so P3 may lie on either side of the edge; without a perpendicular
  // the height is 0.
  const double H2 = V.isZeroLength() ? 0.0 : ProjectVectorOnto(P(3) - P(1), V).length();
  const OdGePoint3d BL = P(0) + u * a[0] + V * a[1];
  const OdGePoint3d BR = P(1) - u * a[2] + V * a[1];
  // The two tops have separate covers: a[4] on the left, a[3] on the right.
  const OdGePoint3d TL = P(0) + u * a[0] + V * (H1 - a[4]);
  const OdGePoint3d TR = P(1) - u * a[2] + V * (H2 - a[3]);

  const int32_t row = work.shapeRow;
  const bool leftGiven = RowIn(row, {1, 2, 4, 6});
  const OdGePoint3d V2 = leftGiven ? BL + V * B : TL;
  OdGePoint3d V4 = BR, V5;
  switch (row) {
    case 0:
    case 2:
      V5 = TR;
      break;
    case 1:
    case 3:
      V5 = BR + V * D;
      break;
    case 4:
      V4 = BL + u * C;
      // V4 already lies a[1] above the edge, so both covers come off: H2 = 500 with covers of 30
      // gives a side of 440, ending at 470.
      V5 = V4 + V * (H2 - a[1] - a[3]);
      break;
    default:
      V4 = BL + u * C;
      V5 = V4 + V * D;
      break;
  }
  // The sign mirrors both legs together, since the right one is subtracted.
  const double side = outward ? -1.0 : 1.0;
  AppendVertices({V2 + u * (side * A), V2, BL, V4, V5, V5 - u * (side * E)});
  Entry(RowIn(row, {0, 3, 5}), V, a[4]);
  Entry(true, -u, a[0]);
  Entry(true, -V, a[1]);
  Entry(RowIn(row, {0, 1, 2, 3}), u, a[2]);
  Entry(RowIn(row, {0, 2, 4}), V, a[3]);
  if (outward)
    SetShapeCode(u"TT8", 31);
  else
    SetShapeCode(u"TT7", 30);
  return true;
}

}  // namespace

bool SolveShapeTT7(BarDialogParams& work) { return TwoLegs(work, false); }

bool SolveShapeTT8(BarDialogParams& work) { return TwoLegs(work, true); }
