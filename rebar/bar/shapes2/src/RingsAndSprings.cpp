// Rings (66 about a picked or given circle, 67 about picked bars) and springs (103 standing, 104 lying).
// They append no vertex: they set the work area's ring or spring values, which the definition builders
// read. Every value is worked out first and stored only when the shape can be made, so a refused request
// leaves the previous ring or spring as it was.
//
// Lengths: the picked points, covers and diameter are drawing lengths, so a radius or length taken from
// the sizes is scaled before it meets them (the builders divide the diameter and the covers by the scale);
// the zone lengths written back into the sizes stay dialog lengths, so covers and picked extents are
// divided by the scale before they are combined with them.
#include <cmath>
#include <cstring>
#include <utility>

#include "BarAxis.h"
#include "Ge/GeCircArc3d.h"
#include "GlobalStruct.h"
#include "OdError.h"
#include "PvReoBarMessages.h"
#include "SpatialRules.h"
#include "SpatialShapes.h"
#include "win/msgbox.h"

using namespace spatial;

namespace {

constexpr double kTurn = 6.283185307179586;

// The centre and radius of the circle through three picked points. Points on one line (or equal ones)
// make no circle: the user is told that the point does not exist and the answer is false.
bool CircleThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGePoint3d& centre,
                   double& radius) {
  try {
    const OdGeCircArc3d circle(a, b, c);
    centre = circle.center();
    radius = circle.radius();
    return true;
  } catch (const OdError&) {
    WarnNoPoint();
    return false;
  }
}

// A ring or spring needs an axis circle: a radius that is not above 0 (a cover deeper than the picked
// circle, a given radius of 0) makes none, and the user is told so as for a point that does not exist.
bool AxisRadiusUsable(double r) {
  if (r > 0.0 && std::isfinite(r)) return true;
  WarnNoPoint();
  return false;
}

// The angle of v from the X axis, counter-clockwise about Z.
double AngleFromX(const OdGeVector3d& v) { return OdGeVector3d::kXAxis.angleTo(v, kZ); }

struct Ring {
  OdGePoint3d centre;
  double diameter = 0.0;
  double startAngle = 0.0;
  double angle = 0.0;
  int32_t side1 = 0;
  double cover1 = 0.0;
  int32_t side2 = -1;
  double cover2 = 0.0;

  void store() const {
    GlobalStruct& g = TheGlobalStruct();
    g.fixedInsertPoint = centre;
    g.curveDiameter = diameter;
    g.curveValueA = startAngle;
    g.curveValueB = angle;
    g.curveCoverDirA = side1;
    g.curveCoverDirB = side2;
    g.curveValueC = cover1;
    g.curveCover = cover2;
  }
};

struct Spring {
  OdGePoint3d centre;
  double diameter = 0.0;
  int32_t coverSide = 0;
  double cover = 0.0;
  double startCover = 0.0;
  double endCover = 0.0;

  void store() const {
    GlobalStruct& g = TheGlobalStruct();
    g.fixedInsertPoint = centre;
    g.curveDiameter = diameter;
    // The cover side is an Int32 kept in the first bytes of the cover slot.
    g.curveCover = 0.0;
    std::memcpy(&g.curveCover, &coverSide, sizeof coverSide);
    g.curveValueA = cover;
    g.curveValueB = startCover;
    g.curveValueC = endCover;
    g.springVectorA = -kZ;
    g.springVectorB = kZ;
  }
};

// The zone lengths in the order they are tested: the first negative one is shown to the user (5461) and
// refuses the spring.
bool ZonesNotNegative(std::initializer_list<double> zones) {
  for (double zone : zones) {
    if (zone < 0.0) {
      ShowMessageById(5461, MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

}  // namespace

bool SolveShapeTT12(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 4)) return false;
  const ShapeValues values(work);
  const int32_t row = work.shapeRow;
  Ring ring;
  double r = Size(values, 0, 1);
  if (RowIn(row, {0, 2, 3})) {
    const int first = row == 2 ? 4 : 0;
    double R = 0.0;
    if (!CircleThrough(P(first), P(first + 1), P(first + 2), ring.centre, R)) return false;
    if (row == 0) {
      ring.cover1 = Axis(values, 1);
      ring.side1 = -1;
      r = R - ring.cover1;
    } else if (row == 2) {
      ring.cover1 = Axis(values, 2);
      ring.side1 = 1;
      r = R + ring.cover1 + values.d / 2;
    }
  } else {
    ring.centre = P(3);
  }
  if (!AxisRadiusUsable(r)) return false;
  const OdGePoint3d S = RowIn(row, {2, 4}) ? P(4) : P(0);
  ring.diameter = 2 * r;
  ring.angle = kTurn + Size(values, 1, 0) / r;
  // The first cover turns the start back by the dialog's value, whatever the scale.
  ring.startAngle = AngleFromX(S - ring.centre) - values.D[0] / values.s;
  ring.cover2 = values.D[0];
  ring.store();
  SetShapeCode(u"TT12", 35);
  return true;
}

bool SolveShapeTT13(BarDialogParams& work) {
  // Row 2 has no construction of its own.
  if (!ShapeRowInRange(work, 1)) return false;
  const ShapeValues values(work);
  const GlobalStruct& g = TheGlobalStruct();
  const double k = values.s != 0.0 ? values.s : 1.0;
  // The ring touches the picked bars on their outside.
  const double touch = (g.pickedBarValue1 * k + values.d) / 2;
  Ring ring;
  double r = 0.0;
  if (work.shapeRow == 0) {
    if (!CircleThrough(P(0), P(1), P(2), ring.centre, r)) return false;
  } else {
    ring.centre = P(3);
    r = P(3).distanceTo(P(0));
  }
  r += touch;
  if (!AxisRadiusUsable(r)) return false;
  // Counter-clockwise from the first bar to the second over at most half a turn.
  OdGePoint3d first = P(0), second = P(1);
  if ((first - ring.centre).angleTo(second - ring.centre, kZ) > M_PI) std::swap(first, second);
  const OdGeVector3d e0 = first - ring.centre;
  const double sweep = e0.angleTo(second - ring.centre, kZ);
  // The angle under which the first bar is seen from the centre; a bar wider than its distance from the
  // centre is seen under none.
  const double sine = (g.pickedBarValue1 / 2) / first.distanceTo(ring.centre) * k;
  if (!(sine >= -1.0 && sine <= 1.0)) {
    WarnNoPoint();
    return false;
  }
  const double beta = 2 * std::asin(sine);
  OdGeVector3d start = e0;
  start.rotateBy(-beta, kZ);
  ring.diameter = 2 * r;
  ring.startAngle = AngleFromX(start);
  ring.angle = kTurn + sweep + 2 * beta;
  ring.side1 = -1;
  ring.store();
  // The insertion point and matrix of a ring drawn in a cut follow its own centre, so they are asked for
  // once it is stored.
  ComputeBarInsertMatrix(&work, true);
  SetShapeCode(u"TT13", 36);
  return true;
}

bool SolveShapeType103(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 13)) return false;
  const ShapeValues values(work);
  const int32_t row = work.shapeRow;
  const double a0 = Axis(values, 0), a1 = Axis(values, 1), a2 = Axis(values, 2);
  Spring spring;
  double r = 0.0;
  if (row <= 6) {
    if (!CircleThrough(P(0), P(1), P(2), spring.centre, r)) return false;
    r -= a0;
    spring.coverSide = -1;
    spring.cover = a0;
  } else {
    // The given radius stays the dialog's: only a local value loses the outer-dimension allowance.
    r = Size(values, 0, 1);
    spring.centre = P(4);
  }
  // Refused before the zone lengths reach the caller's sizes.
  if (!AxisRadiusUsable(r)) return false;
  double* Z = values.L;
  const double c1 = a1 / values.s, c2 = a2 / values.s;
  switch (row % 7) {
    case 0: Z[6] = Z[8] - c2 - c1 - Z[4] - Z[5]; break;
    case 1: Z[4] = Z[8] - c2 - c1 - Z[6] - Z[5]; break;
    case 2: Z[5] = Z[8] - c2 - c1 - Z[4] - Z[6]; break;
    case 4: Z[6] = Z[7] - Z[4] - Z[5]; break;
    case 5: Z[4] = Z[7] - Z[6] - Z[5]; break;
    case 6: Z[5] = Z[7] - Z[6] - Z[4]; break;
    default: break;
  }
  spring.diameter = 2 * r;
  spring.startCover = a1;
  spring.store();
  SetShapeCode(u"E1;1", 40);
  return ZonesNotNegative({Z[6], Z[5], Z[4]});
}

bool SolveShapeType104(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 13)) return false;
  const ShapeValues values(work);
  const int32_t row = work.shapeRow;
  const double a0 = Axis(values, 0), a1 = Axis(values, 1), a2 = Axis(values, 2);
  // Rows 6 and 10 read P3, rows 11 to 13 P0 and P1, as the last picks left them.
  const OdGeVector3d e = P(1) - P(0);
  const OdGeVector3d across = Left(e);
  // An edge of no length has no direction across it: the extent is 0, not zero divided by zero.
  const OdGePoint3d F = row >= 11 ? P(4) : P(0);
  const double extent = across.isZeroLength() ? 0.0 : Onto(P(3) - F, across).length();
  const double diameter = row <= 6 ? e.length() - 2 * a0 : 2 * Size(values, 0, 0);
  // Refused before the zone lengths reach the caller's sizes.
  if (!AxisRadiusUsable(diameter / 2)) return false;
  double* Z = values.L;
  const double h = extent / values.s, c1 = a1 / values.s, c2 = a2 / values.s;
  if (RowIn(row, {0, 1, 2, 6, 10, 11, 12, 13})) Z[7] = h;
  Z[8] = Z[7];
  const double T = Z[7];
  switch (row) {
    case 0: case 11: Z[6] = h - c1 - c2 - Z[4] - Z[5]; break;
    case 1: case 12: Z[4] = h - c1 - c2 - Z[6] - Z[5]; break;
    case 2: case 13: Z[5] = h - c1 - c2 - Z[4] - Z[6]; break;
    case 3: case 7: Z[6] = T - c2 - c1 - Z[4] - Z[5]; break;
    case 4: case 8: Z[4] = T - c2 - c1 - Z[6] - Z[5]; break;
    case 5: case 9: Z[5] = T - c2 - c1 - Z[6] - Z[4]; break;
    default: break;
  }
  Spring spring;
  spring.diameter = diameter;
  spring.startCover = a1;
  spring.endCover = RowIn(row, {0, 1, 2, 11, 12, 13}) ? a2 : 0.0;
  if (row >= 11) {
    spring.coverSide = -1;
    spring.centre = P(4);
  } else {
    spring.cover = a0;
    spring.centre = P(0) + e / 2;
  }
  spring.store();
  SetShapeCode(u"E1;2", 41);
  return ZonesNotNegative({Z[4], Z[5], Z[6]});
}
