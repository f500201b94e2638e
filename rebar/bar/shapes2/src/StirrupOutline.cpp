/*
 * Turns picked points and dialog sizes into positions of the bar axis and writes the results to
 * the shared work area. Outline gives the frame and corners, Meet the crossings that sloping or
 * partly fitted sides need. Vertices and cover entries are only ever appended, so the order of a
 * generator's calls is the order along the bar.
 */
#include "StirrupOutline.h"

#include <algorithm>

#include "BarGeometry.h"
#include "BarVectors.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "win/msgbox.h"

namespace stirrup {

OdGePoint3d P(int i) { return TheGlobalStruct().refPoints[i]; }

void AppendVertices(std::initializer_list<OdGePoint3d> points) {
  GlobalStruct& g = TheGlobalStruct();
  for (const OdGePoint3d& p : points) g.vertices.append(p);
}

// The allowance comes off before scaling: L = 200, halves = 2, h = 5 and s = 10 give 1900.
double Size(const ShapeValues& values, int i, int halves) { return (values.L[i] - halves * values.h) * values.s; }

bool RowIn(int32_t row, std::initializer_list<int32_t> rows) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Only the height of top counts, not its place along the base: W = 300, H = 500 and axis distances
// of 30 put BL at (30, 30) and TR at (270, 470).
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

// Either perpendicular will do, since the projection takes its sign from inside: side (0, 1) and
// inside (5, 2) give (1, 0). An inside parallel to the side gives zero.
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

// Appends one entry in both cases, so later entries keep their place in the segment order.
void Entry(bool fitted, const OdGeVector3d& direction, double axisDistance) {
  if (fitted)
    AppendCover(direction, axisDistance);
  else
    AppendNoCover();
}

}  // namespace stirrup
