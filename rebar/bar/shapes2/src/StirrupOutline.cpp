#include "StirrupOutline.h"

#include <algorithm>

#include "BarGeometry.h"
#include "BarVectors.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "win/msgbox.h"

namespace stirrup {

OdGePoint3d P(int i) { return TheGlobalStruct().refPoints[i]; }

void AppendVertices(std::initializer_list<OdGePoint3d> points) {
  GlobalStruct& g = TheGlobalStruct();
  for (const OdGePoint3d& p : points) g.vertices.append(p);
}

double Size(const ShapeValues& values, int i, int halves) { return (values.L[i] - halves * values.h) * values.s; }

bool RowIn(int32_t row, std::initializer_list<int32_t> rows) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

Outline::Outline(const ShapeValues& values, const OdGePoint3d& o, const OdGePoint3d& q, const OdGePoint3d& top) {
  const ShapeFrame frame = StandardShapeFrame(o, q, top);
  u = frame.x;
  v = frame.y;
  H = frame.w;
  W = o.distanceTo(q);
  for (int i = 0; i < 5; ++i) a[i] = AxisOffset(values.D[i], values.d);
  BL = o + u * a[0] + v * a[1];
  BR = q - u * a[2] + v * a[1];
  TL = o + u * a[0] + v * (H - a[3]);
  TR = q - u * a[2] + v * (H - a[3]);
}

OdGeVector3d Unit(OdGeVector3d v) {
  OdGeVector3d unit;
  SafeUnitVector(unit, v);
  return unit;
}

OdGeVector3d InwardNormal(const OdGeVector3d& side, const OdGeVector3d& inside) {
  OdGeVector3d across;
  PerpendicularVector(across, side);
  // A zero side has no normal; projecting onto it would divide zero by zero.
  if (across.isZeroLength()) return OdGeVector3d();
  return Unit(ProjectVectorOnto(inside, across));
}

void WarnNoPoint() { ShowMessageById(5303, MB_ICONEXCLAMATION); }

bool Meet(const OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint3d& q, const OdGeVector3d& e,
          OdGePoint3d& result) {
  if (MeetLines(p, d, q, e, result)) return true;
  WarnNoPoint();
  return false;
}

bool SlopedOutlineCorners(const Outline& o, int32_t row, double A, double B, double C, double D, bool dFromLeft,
                          SlopedCorners& c) {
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

void Entry(bool fitted, const OdGeVector3d& direction, double axisDistance) {
  if (fitted)
    AppendCover(direction, axisDistance);
  else
    AppendNoCover();
}

}  // namespace stirrup
