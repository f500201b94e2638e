// The two bars of the two-bar stirrup (1001, and 1002 also asked for as 56), the U bar 59 and the tie 54.
#include <cmath>

#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "StirrupOutline.h"
#include "StirrupShapes.h"
#include "win/text.h"

using namespace stirrup;

bool SolveShapeTT2First(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 2), B = Size(values, 1, 2), C = Size(values, 2, 1);
  const Outline o(values, P(0), P(1), P(2));
  const OdGeVector3d u = o.u, v = o.v;
  const double* a = o.a;
  const int32_t row = work.shapeRow;
  // Rows 1 and 3 put the cap B above the bottom side's axis; rows 1 and 2 make it A wide.
  const OdGePoint3d TL = RowIn(row, {1, 3}) ? P(0) + u * a[0] + v * (a[1] + B) : o.TL;
  OdGePoint3d TR = o.TR;
  if (RowIn(row, {1, 2}))
    TR = TL + u * A;
  else if (row == 3)
    TR = P(1) - u * a[2] + v * (a[1] + B);
  AppendVertices({TL - v * C, TL, TR, TR - v * C});
  Entry(true, -u, a[0]);
  Entry(RowIn(row, {0, 2}), v, a[3]);
  Entry(RowIn(row, {0, 3}), u, a[2]);
  SetShapeCode(u"TT2", 25);
  return true;
}

bool SolveShapeTT2Second(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 2), B = Size(values, 1, 2);
  const Outline o(values, P(0), P(1), P(2));
  const OdGeVector3d u = o.u, v = o.v;
  const int32_t row = work.shapeRow;
  OdGePoint3d BR = o.BR, TL = o.TL, TR = o.TR;
  if (RowIn(row, {1, 2})) BR = o.BL + u * A;
  if (RowIn(row, {1, 3})) {
    TL = o.BL + v * B;
    TR = BR + v * B;
  } else if (row == 2) {
    TR = TL + u * A;
  }
  AppendVertices({TL, o.BL, BR, TR});
  Entry(true, -u, o.a[0]);
  Entry(true, -v, o.a[1]);
  Entry(RowIn(row, {0, 3}), u, o.a[2]);
  // The legs end at the top cover.
  if (RowIn(row, {0, 2})) work.startCover = work.endCover = values.D[3] / values.s;
  SetShapeCode(win::format(u"TT2%c%d", u';', work.marks[0]).c_str(), 25);
  return true;
}

bool SolveShapeTT5(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 2)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 1), B = Size(values, 1, 2), C = Size(values, 2, 1);
  const Outline o(values, P(0), P(1), P(2));
  const OdGeVector3d u = o.u, v = o.v;
  const int32_t row = work.shapeRow;
  OdGePoint3d BL = o.BL, BR = o.BR;
  if (row == 1) BR = BL + u * B;
  if (row == 2) BL = BR - u * B;
  AppendVertices({BL + v * A, BL, BR, BR + v * C});
  Entry(RowIn(row, {0, 1}), -u, o.a[0]);
  Entry(true, -v, o.a[1]);
  Entry(RowIn(row, {0, 2}), u, o.a[2]);
  SetShapeCode(u"TT5", 28);
  return true;
}

// The tie runs along the crossing tangent of the two bars: through the midpoint of their centres, passing
// each centre at half the picked bar's diameter plus half its own, and on past each tangent point by half
// the picked bar's diameter plus one tie diameter.
bool SolveShapeD1(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  GlobalStruct& g = TheGlobalStruct();
  const ShapeValues values(work);
  const double A = Size(values, 0, 0);
  const double d = values.d;
  const double* D = values.D;
  work.anchor.anchorBendValue = g.pickedBarValue1;
  const double picked = work.anchor.anchorBendValue;  // a dialog length, added to drawing lengths as it is
  const OdGeVector3d Y = OdGeVector3d::kYAxis;
  const int32_t row = work.shapeRow;

  OdGePoint3d E1, E2;
  switch (row) {
    case 0:
      E1 = P(0);
      E2 = P(1);
      break;
    case 1: {
      const OdGeVector3d w = Unit(P(3) - P(2));
      E1 = P(3) - w * (D[1] + d + picked / 2);
      E2 = P(2) + w * (D[0] + d + picked / 2);
      break;
    }
    case 2:
      E1 = P(0);
      E2 = P(0) - Y * A;
      break;
    default:
      E2 = P(2) + Y * (D[0] + d + picked / 2);
      E1 = E2 + Y * A;
      break;
  }

  const OdGePoint3d M = E1 + (E2 - E1) / 2;
  double gs = g.pickedBarValue1;
  if (!work.formworkCut2dId.isNull() && values.s > 0.0) gs *= values.s;
  const double r = gs / 2 + d / 2;
  OdGeVector3d t = E1 - M;
  // Bars closer together than r on each side have no crossing tangent; neither do equal centres.
  const double ratio = r / t.length();
  if (!(ratio <= 1.0)) {
    WarnNoPoint();
    return false;
  }
  const double alpha = std::asin(ratio);
  t *= std::cos(alpha);
  const double length = t.length();
  t *= (length + gs / 2 + d) / length;
  t.rotateBy(alpha, OdGeVector3d::kZAxis);
  const OdGePoint3d V0 = M + t, V1 = M - t;

  if (row != 0) g.pickedBarValue2 = g.pickedBarValue1;
  AppendVertices({V0, V1});
  AppendNoCover();
  if (row == 1) work.startCover = D[1] / values.s;
  if (row == 1 || row == 3) work.endCover = D[0] / values.s;
  // The hooks: away from the tie's middle at a bar picked on (rows 0 and 2 at the start, row 0 at the end),
  // back along the tie at a bar placed from the outline.
  const OdGeVector3d e = Unit(V1 - V0);
  g.coverDirs.append(RowIn(row, {0, 2}) ? -e : e);
  g.coverDirs.append(row == 0 ? e : -e);
  SetShapeCode(u"D1", 23);
  return true;
}
