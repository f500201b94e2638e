// The "TP6" bars with sloped or raised legs: a spatial U whose legs along the picked edge go down toward
// the end side (118), and two standing legs at the ends of the edge rising across the outline (119).
#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

// A as entered, B and D less half a diameter, C and E less a diameter, all scaled.
struct TP6 : SpatialSizes {
  explicit TP6(BarDialogParams& work)
      : SpatialSizes(work, 0, 1, 2), D(Size(values, 3, 1)), E(Size(values, 4, 2)) {}
  const double D;
  double E;
};

// The point where the circle meets the line that `better` prefers over the other (the first reported
// unless `better` says the second is); false and the user told when they do not meet.
template <typename Better>
bool CirclePoint(const OdGePoint3d& c, const OdGeVector3d& normal, double r, const OdGePoint3d& p,
                 const OdGeVector3d& d, Better better, OdGePoint3d& result) {
  OdGePoint3d points[2];
  const int count = CircleMeetsLine(c, normal, r, p, d, points);
  if (count == 0) {
    WarnNoPoint();
    return false;
  }
  result = count == 2 && better(points[1], points[0]) ? points[1] : points[0];
  return true;
}

void AppendTP6(std::initializer_list<OdGePoint3d> vertices) { AppendShape(vertices, {}, u"TP6", 57); }

}  // namespace

bool SolveShapeType118(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 11)) return false;
  TP6 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow, kind = row % 6;
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  const OdGeVector3d w = Onto(P(2) - P(0), n), v = Unit(w);
  if (row < 6) t.E = w.length() - a[1] - a[2];
  // The bar's ends lie covers[3] from the start side, measured to the axis as it stands.
  const double c3 = t.values.D[3];
  const OdGePoint3d S = P(0) + u * c3 + v * a[1], F = P(1) - u * a[0] + v * a[1];
  auto lower = [](const OdGePoint3d& second, const OdGePoint3d& first) { return second.z < first.z; };
  OdGePoint3d V0 = S, V1, V2;
  switch (kind) {
    case 0:
    case 2:
      V1 = S + u * t.A;
      if (kind == 0 ? !Meet(F, kZ, S - kZ * t.C, u, V2) : !CirclePoint(V1, v, t.D, F, kZ, lower, V2)) return false;
      break;
    case 1:
      if (!Meet(F, kZ, S - kZ * t.C, u, V2) || !Meet(S, u, V2 - u * t.B, kZ, V1)) return false;
      break;
    case 3:
      if (!Meet(S, u, F - u * t.B, kZ, V1) || !CirclePoint(V1, v, t.D, F, kZ, lower, V2)) return false;
      break;
    case 4:
      V1 = F;
      V0 = F - u * t.A;
      if (!Meet(F, kZ, V0 - kZ * t.C, u, V2)) return false;
      break;
    default: {
      const OdGePoint3d nearLine = P(0) + v * a[1];
      if (!Meet(F, kZ, nearLine - kZ * t.C, u, V2)) return false;
      // Of two points the one less far along u.
      auto before = [&](const OdGePoint3d& second, const OdGePoint3d& first) {
        return ((first - V2) - (second - V2)).dotProduct(u) > 0;
      };
      if (!CirclePoint(V2, v, t.D, nearLine, u, before, V1)) return false;
      V0 = V1 - u * t.A;
    }
  }
  const OdGeVector3d across = v * t.E;
  AppendCover(-v, a[1]);
  AppendCover(-v, a[1]);
  AppendCover(u, a[0]);
  Entry(row < 6, v, a[2]);
  Entry(row < 6, v, a[2]);
  if (kind < 4) work.startCover = work.endCover = c3 / t.values.s;
  AppendTP6({V0, V1, V2, V2 + across, V1 + across, V0 + across});
  return true;
}

bool SolveShapeType119(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 5)) return false;
  TP6 t(work);
  const double* a = t.a;
  const int32_t row = work.shapeRow;
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  const OdGeVector3d w = Onto(P(0) - P(2), n), v = -Unit(w);
  if (RowIn(row, {0, 3, 5})) t.E = P(0).distanceTo(P(1)) - a[0] - a[2];
  const OdGePoint3d Q = P(0) + u * a[0] + v * a[1], V0 = Q - kZ * t.A, top = Q + kZ * t.B;
  OdGePoint3d V2;
  if (RowIn(row, {1, 5})) {
    auto higher = [](const OdGePoint3d& second, const OdGePoint3d& first) { return second.z > first.z; };
    if (!CirclePoint(Q, u, t.D, top, -v, higher, V2)) return false;
  } else {
    const double across = RowIn(row, {0, 2}) ? w.length() - a[1] - a[3] : t.C;
    if (!Meet(top, v, (RowIn(row, {0, 2}) ? V0 : Q) + v * across, kZ, V2)) return false;
  }
  const OdGeVector3d along = u * t.E;
  AppendNoCover();
  AppendCover(-u, a[0]);
  Entry(RowIn(row, {0, 2}), v, a[3]);
  Entry(RowIn(row, {0, 3, 5}), u, a[2]);
  AppendNoCover();
  AppendTP6({V0, Q, V2, V2 + along, Q + along, V0 + along});
  return true;
}
