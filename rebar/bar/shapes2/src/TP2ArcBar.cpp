// The "TP2" bar: a three-point arc in plan with a leg raised at each end (108). The rows pick the arc
// (inside or outside a picked arc, of a given radius, or about a picked centre) and where along it the bar
// runs; lengths and angles past the arc's ends go to the kit as they are, which answers points of the
// full circle.
#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "GlobalStruct.h"
#include "OdError.h"
#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

enum class Arc { Inner, Outer, GivenRadius, AboutCentre };

Arc ArcOfRow(int32_t row) {
  if (RowIn(row, {0, 1, 2, 7, 8})) return Arc::Inner;
  if (RowIn(row, {4, 5, 6, 12, 13})) return Arc::Outer;
  if (row == 9) return Arc::GivenRadius;
  return Arc::AboutCentre;
}

// The arc of the row; the kit refuses three points on one line and a radius below zero.
OdGeCircArc3d MakeArc(Arc kind, double radius, double a1, double a2) {
  if (kind == Arc::AboutCentre) {
    const OdGeVector3d r = P(6) - P(7);
    return OdGeCircArc3d(P(7), kZ, r, r.length(), 0.0, r.angleTo(P(2) - P(7), kZ));
  }
  OdGeCircArc3d arc = kind == Arc::Outer ? OdGeCircArc3d(P(3), P(4), P(5)) : OdGeCircArc3d(P(0), P(1), P(2));
  if (kind == Arc::Inner) arc.setRadius(arc.radius() - a1);
  if (kind == Arc::Outer) arc.setRadius(arc.radius() + a2);
  if (kind == Arc::GivenRadius) arc.setRadius(radius);
  return arc;
}

}  // namespace

bool SolveShapeType108(BarDialogParams& work) {
  // Rows 14 to 16 have no construction.
  if (!ShapeRowInRange(work, 13)) return false;
  const ShapeValues values(work);
  const int32_t row = work.shapeRow;
  const double A = Size(values, 0, 0), B = values.L[1], C = Size(values, 2, 0), D = Size(values, 3, 0);
  const double E = Size(values, 4, 1);
  const double c0 = values.D[0], a1 = Axis(values, 1), a2 = Axis(values, 2), c3 = values.D[3];
  const Arc kind = ArcOfRow(row);
  OdGeCircArc3d arc;
  try {
    arc = MakeArc(kind, A, a1, a2);
  } catch (const OdError&) {
    WarnNoPoint();
    return false;
  }
  const double s = arc.startAng(), e = arc.endAng();
  const double tol = OdGeContext::gTol.equalPoint();
  auto after = [&](double length) { return arc.paramAtLength(s, length, true, tol); };
  auto before = [&](double from, double length) { return arc.paramAtLength(from, length, false, tol); };
  // The parameters of V1, V2 and V3; a NaN V2 is the middle between V1 and V3.
  double t1 = 0.0, t2 = NAN, t3 = 0.0;
  switch (row) {
    case 0: case 4: case 9: t1 = after(c0); t3 = before(e, c3); break;
    case 1: case 2: case 5: t1 = after(c0); t2 = after(c0 + C / 2); t3 = after(c0 + C); break;
    case 3: t1 = before(s, D); t3 = before(e, c3); break;
    case 6: t1 = before(e, c3); t2 = before(e, c3 + C / 2); t3 = before(e, c3 + C); break;
    case 7: case 12: t1 = after(c0); t2 = t1 + B / 2; t3 = t1 + B; break;
    case 8: t3 = before(e, c3); t1 = t3 - B; t2 = t3 - B / 2; break;
    case 10: t1 = before(s, D); t2 = t1 + B / 2; t3 = t1 + B; break;
    case 11: t1 = before(s, D); t3 = after(C - D); break;
    default: t1 = before(e, c3); t2 = t1 - B / 2; t3 = t1 - B; break;
  }
  if (std::isnan(t2)) t2 = (t1 + t3) / 2;
  const OdGePoint3d V1 = arc.evalPoint(t1), V2 = arc.evalPoint(t2), V3 = arc.evalPoint(t3);
  // The arc's segments are tied to the picked arc: outward to it from inside, inward from outside.
  AppendNoCover();
  const OdGePoint3d M = arc.center();
  for (const OdGePoint3d& p : {V1, V2, V3}) {
    if (kind == Arc::Inner)
      AppendCover(Unit(p - M), a1);
    else if (kind == Arc::Outer)
      AppendCover(Unit(M - p), a2);
    else
      AppendNoCover();
  }
  TheGlobalStruct().arcIndices.append(1);
  AppendVertices({V1 + kZ * E, V1, V2, V3, V3 + kZ * E});
  SetShapeCode(u"TP2", 45);
  return true;
}
