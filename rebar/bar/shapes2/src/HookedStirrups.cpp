// The splayed U bar 63 and the stirrup 64 whose top legs end in hooks bent down into it.
#include "BarGeometry.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "StirrupOutline.h"
#include "StirrupShapes.h"

using namespace stirrup;

bool SolveShapeTT9(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 1), C = Size(values, 2, 1);
  double B = Size(values, 1, 2);
  const Outline o(values, P(0), P(1), P(2));
  const OdGeVector3d u = o.u, v = o.v;
  const int32_t row = work.shapeRow;
  if (row == 0 || row == 3) B = o.W - o.a[0] - o.a[2];
  // How far each top end lies inside its bottom corner; negative when the sides spread outward.
  const double e = (B - C) / 2;
  OdGePoint3d V1, V3, V4;
  switch (row) {
    case 0:
      V1 = o.TL + u * e, V3 = o.BR, V4 = o.TR - u * e;
      break;
    case 1:
      V1 = o.BL + v * A + u * e, V3 = o.BL + u * B, V4 = o.BL + u * (B - e) + v * A;
      break;
    case 2:
      V1 = o.TL + u * e, V3 = o.BL + u * B, V4 = o.TL + u * (B - e);
      break;
    default:
      V1 = o.BL + v * A + u * e, V3 = o.BR, V4 = o.BR + v * A - u * e;
      break;
  }
  AppendVertices({V1, o.BL, V3, V4});
  AppendNoCover();
  AppendCover(-v, o.a[1]);
  AppendNoCover();
  SetShapeCode(u"TT9", 32);
  return true;
}

namespace {

// The end of the hook of length G from the leg end X down to the guide line through Q along v: the crossing
// of the circle about X with the line, the one on the bottom's side of the legs (whichever order the kit
// reports the two in). False, with the user told, when the hook cannot reach the line or has a negative
// length.
bool HookPoint(const OdGePoint3d& X, double G, const OdGePoint3d& Q, const OdGeVector3d& v,
               const OdGePoint3d& legEnd, OdGePoint3d& result) {
  int count = 0;
  OdGePoint3d first, second;
  if (G >= 0.0) {
    const OdGeCircArc3d circle(X, OdGeVector3d::kZAxis, G);
    const OdGeLine3d guide(Q, v);
    if (!circle.intersectWith(guide, count, first, second)) count = 0;
  }
  if (count == 0) {
    WarnNoPoint();
    return false;
  }
  result = first;
  if (count == 2 && ProjectVectorOnto(first - legEnd, v).isCodirectionalTo(v)) result = second;
  return true;
}

}  // namespace

bool SolveShapeTT10(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 7)) return false;
  const ShapeValues values(work);
  const double A = Size(values, 0, 2), B = Size(values, 1, 2), E = Size(values, 4, 0), F = Size(values, 5, 0),
               G = Size(values, 6, 0);
  double C = Size(values, 2, 1), D = Size(values, 3, 1);
  const Outline o(values, P(0), P(1), P(2));
  const OdGeVector3d u = o.u, v = o.v;
  const int32_t row = work.shapeRow;
  const bool fromOutline = row <= 3;
  // The width between the sides' axes, from the outline or from B.
  const double inner = fromOutline ? o.W - o.a[0] - o.a[2] : B;
  if (RowIn(row, {1, 3, 6, 7})) C = (inner - F) / 2;
  if (RowIn(row, {1, 2, 5, 7})) D = (inner - E) / 2;
  const bool rightHook = RowIn(row, {0, 3, 4, 6});

  OdGePoint3d V3 = o.TL, V4 = o.BL, V5 = o.BR, V6 = o.TR;
  if (!fromOutline) {
    V3 = o.BL + v * A;
    V5 = o.BL + u * B;
    V6 = V5 + v * A;
  }
  const OdGePoint3d V2 = V3 + u * C;
  const OdGePoint3d V7 = V6 - u * C;
  OdGePoint3d V1, V8;
  if (!HookPoint(V2, G, V4 + u * D, v, V2, V1)) return false;
  if (rightHook) {
    if (!HookPoint(V7, G, V5 - u * D, v, V2, V8)) return false;
  } else {
    V8 = V1 + u * E;
  }
  AppendVertices({V1, V2, V3, V4, V5, V6, V7, V8});
  AppendNoCover();
  Entry(fromOutline, v, o.a[3]);
  AppendCover(-u, o.a[0]);
  AppendCover(-v, o.a[1]);
  Entry(fromOutline, u, o.a[2]);
  Entry(fromOutline, v, o.a[3]);
  AppendNoCover();
  SetShapeCode(u"TT10", 33);
  return true;
}
