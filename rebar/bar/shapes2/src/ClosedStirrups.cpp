// Closed stirrups inside the rectangle of the picked outline: 50 and 51 (one rectangle), 53 (ends
// overlapping along the top), 55 (the top run twice), 57 and 58 (two thirds of the span wide).
#include "StirrupOutline.h"
#include "StirrupShapes.h"

using namespace stirrup;

namespace {

// The corners of a stirrup fitted to the outline's sides as the row says; `width` and `height` stand in
// for the sides it is not fitted to. Rows: 0 all four sides, 1 left and bottom, 2 left, bottom and top,
// 3 left, bottom and right.
struct Corners {
  OdGePoint3d BL, BR, TR, TL;
};
Corners RowCorners(const Outline& o, int32_t row, double width, double height) {
  Corners c{o.BL, o.BR, o.TR, o.TL};
  if (row == 1 || row == 2) c.BR = c.BL + o.u * width;
  if (row == 1 || row == 3) c.TL = c.BL + o.v * height;
  if (row == 2)
    c.TR = c.TL + o.u * width;
  else if (row != 0)
    c.TR = c.BR + o.v * height;
  return c;
}

bool Rectangle(BarDialogParams& work, const char16_t* code, int32_t number) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 2), B = Size(values, 1, 2);
  const Outline o(values, P(0), P(1), P(2));
  const int32_t row = work.shapeRow;
  const Corners c = RowCorners(o, row, A, B);
  AppendVertices({c.TL, c.BL, c.BR, c.TR, c.TL});
  Entry(true, -o.u, o.a[0]);
  Entry(true, -o.v, o.a[1]);
  Entry(RowIn(row, {0, 3}), o.u, o.a[2]);
  Entry(RowIn(row, {0, 2}), o.v, o.a[3]);
  SetShapeCode(code, number);
  return true;
}

// Types 57 and 58: the right side lies inside the outline, two thirds of the span from the left.
bool TwoThirds(BarDialogParams& work, bool type58) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 2), B = Size(values, 1, 2);
  const Outline o(values, P(0), P(1), P(2));
  const int32_t row = work.shapeRow;
  const double W = (o.W - (o.a[0] + o.a[2])) * 0.6666666666666666;
  const double A23 = A * 2 / 3;
  OdGePoint3d TL = o.TL, R1, R2;
  switch (row) {
    case 0:
      R1 = o.BL + o.u * W;
      R2 = o.TL + o.u * W;
      break;
    case 1:
      TL = o.BL + o.v * B;
      R1 = P(0) + o.u * A23 + o.v * o.a[1];
      R2 = R1 + o.v * B;
      break;
    case 2:
      R1 = P(0) + o.u * A23 + o.v * o.a[1];
      R2 = P(0) + o.u * A23 + o.v * (o.H - o.a[3]);
      break;
    default:
      // 57 measures the span from the bar's left side, 58 from the outline's.
      TL = o.BL + o.v * B;
      R1 = type58 ? P(0) + o.u * W + o.v * o.a[1] : o.BL + o.u * W;
      R2 = R1 + o.v * B;
      break;
  }
  AppendVertices({TL, o.BL, R1, R2, TL});
  Entry(true, -o.u, o.a[0]);
  Entry(true, -o.v, o.a[1]);
  Entry(RowIn(row, {0, 3}), o.u, o.a[2]);
  Entry(RowIn(row, {0, 2}), o.v, o.a[3]);
  if (type58)
    SetShapeCode(u"TT4", 27);
  else
    SetShapeCode(u"TT3", 26);
  return true;
}

}  // namespace

bool SolveShapeB1(BarDialogParams& work) { return Rectangle(work, u"B1", 19); }

bool SolveShapeB2(BarDialogParams& work) { return Rectangle(work, u"B2", 20); }

bool SolveShapeB4(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 1), B = Size(values, 1, 2), C = Size(values, 2, 2), D = Size(values, 3, 1);
  const Outline o(values, P(0), P(1), P(2));
  const int32_t row = work.shapeRow;
  const Corners c = RowCorners(o, row, C, B);
  AppendVertices({c.TR - o.u * D, c.TR, c.BR, c.BL, c.TL, c.TL + o.u * A});
  const bool top = RowIn(row, {0, 2});
  Entry(top, o.v, o.a[3]);
  Entry(RowIn(row, {0, 3}), o.u, o.a[2]);
  Entry(true, -o.v, o.a[1]);
  Entry(true, -o.u, o.a[0]);
  Entry(top, o.v, o.a[3]);
  SetShapeCode(u"B4", 22);
  return true;
}

bool SolveShapeTT1(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 2), B = Size(values, 1, 2);
  const Outline o(values, P(0), P(1), P(2));
  const int32_t row = work.shapeRow;
  Corners c = RowCorners(o, row, A, B);
  // Fitted to left and bottom only, the top right corner follows the top left one.
  if (row == 1) c.TR = c.TL + o.u * A;
  AppendVertices({c.TR, c.TL, c.BL, c.BR, c.TR, c.TL});
  // The sides placed from a size keep their direction, with the offset 0.
  const double top = RowIn(row, {0, 2}) ? o.a[3] : 0.0;
  AppendCover(o.v, top);
  AppendCover(-o.u, o.a[0]);
  AppendCover(-o.v, o.a[1]);
  AppendCover(o.u, RowIn(row, {0, 3}) ? o.a[2] : 0.0);
  AppendCover(o.v, top);
  SetShapeCode(u"TT1", 24);
  return true;
}

bool SolveShapeTT3(BarDialogParams& work) { return TwoThirds(work, false); }

bool SolveShapeTT4(BarDialogParams& work) { return TwoThirds(work, true); }
