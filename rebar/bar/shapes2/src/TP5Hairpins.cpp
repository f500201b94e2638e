// The "TP5" hairpins: two legs C apart, each a straight part A and a part B turned by the angle alpha,
// joined by a semicircle of diameter C (the three-point arc V2, V3, V4). Lying with the legs side by side
// (115), standing (116), or on its side with the legs one above the other (117). Every row builds the same
// hairpin.
#include <cmath>

#include "SpatialRules.h"
#include "SpatialShapes.h"

using namespace spatial;

namespace {

// A and B only scaled, C less a diameter; the angle as entered.
struct TP5 : SpatialSizes {
  explicit TP5(BarDialogParams& work) : SpatialSizes(work, 0, 0, 2), alpha(values.L[3]), h(C / 2) {}
  const double alpha;
  const double h;
};

// The apex of the semicircle from V2 to V4: h from the chord's middle, continuing the turned part; the
// turn about `axis` by `angle` takes the half chord there. A part of no length leaves no axis to turn about.
bool Apex(const OdGePoint3d& V2, const OdGePoint3d& V4, double h, double angle, const OdGeVector3d& axis,
          OdGePoint3d& apex) {
  const OdGePoint3d M = V2 + (V4 - V2) / 2;
  OdGeVector3d k = V2 - M;
  if (!Turn(k, angle, axis)) return false;
  apex = M + Unit(k) * h;
  return true;
}

void AppendTP5(const OdGePoint3d (&v)[7]) {
  AppendShape({v[0], v[1], v[2], v[3], v[4], v[5], v[6]}, {2}, u"TP5", 54);
}

// The six entries: the end legs fitted to the outline along `side` by a0, nothing between.
void AppendEnds(const OdGeVector3d& side, double a0) {
  AppendCover(side, a0);
  for (int i = 0; i < 4; ++i) AppendNoCover();
  AppendCover(side, a0);
}

}  // namespace

bool SolveShapeType115(BarDialogParams& work) {
  const TP5 t(work);
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  OdGePoint3d v[7];
  v[0] = P(0) - n * t.h;
  v[1] = v[0] + u * t.A;
  OdGeVector3d w = u * t.B;
  if (!Turn(w, t.alpha, -n)) return false;
  v[2] = v[1] + w;
  v[4] = v[2] + n * t.C;
  v[5] = v[1] + n * t.C;
  v[6] = v[0] + n * t.C;
  if (!Apex(v[2], v[4], t.h, M_PI / 2, w.crossProduct(n), v[3])) return false;
  for (int i = 0; i < 6; ++i) AppendNoCover();
  AppendTP5(v);
  return true;
}

bool SolveShapeType116(BarDialogParams& work) {
  const TP5 t(work);
  const double a0 = t.a[0];
  const OdGeVector3d u = Edge(P(0), P(1)), q = Right(u);
  OdGePoint3d v[7];
  v[1] = P(0) - q * t.h + u * a0;
  v[0] = v[1] - kZ * t.A;
  OdGeVector3d w = kZ * t.B;
  if (!Turn(w, t.alpha, -q)) return false;
  v[2] = v[1] + w;
  v[4] = v[2] + q * t.C;
  v[5] = v[1] + q * t.C;
  v[6] = v[0] + q * t.C;
  if (!Apex(v[2], v[4], t.h, M_PI / 2, w.crossProduct(q), v[3])) return false;
  AppendEnds(-u, a0);
  AppendTP5(v);
  return true;
}

bool SolveShapeType117(BarDialogParams& work) {
  const TP5 t(work);
  const double a0 = t.a[0];
  const OdGeVector3d u = Edge(P(0), P(1)), n = Left(u);
  const OdGeVector3d side = Unit(Onto(P(2) - P(0), n));
  // A positive angle turns the second part toward P2's side.
  const double alpha = side.isCodirectionalTo(n) ? t.alpha : -t.alpha;
  OdGePoint3d v[7];
  v[0] = P(0) + side * a0;
  v[1] = v[0] + u * t.A;
  OdGeVector3d w = u * t.B;
  if (!Turn(w, alpha, kZ)) return false;
  v[2] = v[1] + w;
  v[4] = v[2] - kZ * t.C;
  v[5] = v[1] - kZ * t.C;
  v[6] = v[0] - kZ * t.C;
  if (!Apex(v[2], v[4], t.h, -M_PI / 2, w.crossProduct(kZ), v[3])) return false;
  AppendEnds(-side, a0);
  AppendTP5(v);
  return true;
}
