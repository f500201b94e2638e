// The projection of spatial schemes: the view matrix, the local orientation of catalogue shapes, the
// projected points, bulges and arcs, and the fillets of projected bends.
#include <gtest/gtest.h>

#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeScale3d.h"
#include "SpatialArcData.h"
#include "SpatialProjection.h"
#include "definition_env.h"

namespace {
constexpr double kPi = 3.141592653589793;

OdGePoint3dArray points(std::initializer_list<OdGePoint3d> list) {
  OdGePoint3dArray out;
  for (const OdGePoint3d& p : list) out.append(p);
  return out;
}
}  // namespace

TEST(SpatialProjection, ViewMatrices) {
  // Seen along -Y: the bar's XZ plane lies in the drawing plane.
  OdGeMatrix3d m;
  ProjectionMatrix(OdGeMatrix3d::kIdentity, 0, 3 * kPi / 2, m);
  EXPECT_TRUE((m * OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE((m * OdGePoint3d(0, 0, 1)).isEqualTo(OdGePoint3d(0, 1, 0)));
  EXPECT_TRUE((m * OdGePoint3d(0, 1, 0)).isEqualTo(OdGePoint3d(0, 0, -1)));
  // Seen from above: only the base matrix.
  const OdGeMatrix3d base = OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis);
  OdGeMatrix3d plan;
  ProjectionMatrix(base, kPi / 2, 1.0, plan);
  EXPECT_TRUE(plan.isEqualTo(base));
  // Any other view turns its direction onto +Z.
  OdGeMatrix3d oblique;
  ProjectionMatrix(OdGeMatrix3d::kIdentity, kPi / 6, 11 * kPi / 6, oblique);
  const OdGeVector3d q(std::cos(kPi / 6) * std::cos(11 * kPi / 6), std::cos(kPi / 6) * std::sin(11 * kPi / 6),
                       std::sin(kPi / 6));
  EXPECT_TRUE((oblique * q).isEqualTo(OdGeVector3d::kZAxis));
}

TEST(SpatialProjection, AxesMatrices) {
  OdGeMatrix3d m;
  // Y and Z only: X = Y x Z; the matrix takes world coordinates into the system.
  ASSERT_TRUE(BuildAxesMatrix(m, OdGeVector3d(), OdGeVector3d(0, 0, 2), OdGeVector3d(3, 0, 0)));
  EXPECT_TRUE((m * OdGeVector3d(0, 1, 0)).isEqualTo(OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE((m * OdGeVector3d(0, 0, 1)).isEqualTo(OdGeVector3d(0, 1, 0)));
  // X and Z: Y = Z x X.
  ASSERT_TRUE(BuildAxesMatrix(m, OdGeVector3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(0, 0, 1)));
  EXPECT_TRUE((m * OdGeVector3d(-1, 0, 0)).isEqualTo(OdGeVector3d(0, 1, 0)));
  // Fewer than two axes: refused, the matrix as it was.
  const OdGeMatrix3d before = m;
  EXPECT_FALSE(BuildAxesMatrix(m, OdGeVector3d(1, 0, 0), OdGeVector3d(), OdGeVector3d(0, 0, 1e-7)));
  EXPECT_TRUE(m.isEqualTo(before));

  // From Y: a rising Z gives +Z, a flat one +Y; no Y, no matrix.
  ASSERT_TRUE(BuildAxesMatrixFromY(m, OdGeVector3d(), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 5)));
  EXPECT_TRUE((m * OdGeVector3d(0, -1, 0)).isEqualTo(OdGeVector3d(1, 0, 0)));  // X = Y x Z = -Y
  ASSERT_TRUE(BuildAxesMatrixFromY(m, OdGeVector3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0)));
  EXPECT_TRUE((m * OdGeVector3d(0, 1, 0)).isEqualTo(OdGeVector3d(0, 0, 1)));   // Z = +Y
  EXPECT_FALSE(BuildAxesMatrixFromY(m, OdGeVector3d(1, 0, 0), OdGeVector3d(), OdGeVector3d(0, 0, 1)));

  // Shape 37 needs five points; with them its X is P3 - P2, its Y P1 - P0.
  const OdGePoint3dArray four = points({{0, 0, 0}, {0, 5, 0}, {0, 5, 5}, {5, 5, 5}});
  SpatialOrientationMatrix(37, four, m);
  EXPECT_TRUE(m.isEqualTo(OdGeMatrix3d::kIdentity));
  OdGePoint3dArray five = four;
  five.append(OdGePoint3d(5, 0, 5));
  SpatialOrientationMatrix(37, five, m);
  EXPECT_TRUE((m * OdGeVector3d(1, 0, 0)).isEqualTo(OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE((m * OdGeVector3d(0, 1, 0)).isEqualTo(OdGeVector3d(0, 1, 0)));
  SpatialOrientationMatrix(40, five, m);
  EXPECT_TRUE(m.isEqualTo(OdGeMatrix3d::kIdentity));
}

TEST(SpatialProjection, PointsBulgesAndArcs) {
  // A mirroring base seen from above: the mirror flag, the bulges negated, the points flat.
  OdGePoint3dArray p = points({{1, 2, 3}, {4, 5, 6}});
  OdArray<double> bulges;
  bulges.append(0.5);
  OdArray<OdGeCircArc3d*> arcs;
  arcs.append(new OdGeCircArc3d(OdGePoint3d(0, 0, 7), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2, 0, kPi / 2));
  arcs.append(nullptr);
  OdArray<SpatialArcData*> projected;
  bool mirror = false;
  ProjectSchemeGeometry(OdGeMatrix3d::scaling(OdGeScale3d(1, -1, 1)), kPi / 2, 0, p, bulges, arcs, projected, mirror);
  EXPECT_TRUE(mirror);
  EXPECT_EQ(bulges[0], -0.5);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint3d(1, -2, 0)));
  EXPECT_TRUE(arcs.isEmpty());
  ASSERT_EQ(projected.size(), 2u);
  ASSERT_NE(projected[0], nullptr);
  EXPECT_EQ(projected[1], nullptr);
  EXPECT_NEAR(projected[0]->majorAxis.length(), 2, 1e-12);
  EXPECT_TRUE(projected[0]->center.isEqualTo(OdGePoint3d::kOrigin));
  for (SpatialArcData* r : projected) delete r;

  // Seen from the side without mirroring.
  OdGePoint3dArray side = points({{1, 0, 2}});
  OdArray<double> none;
  OdArray<OdGeCircArc3d*> noArcs;
  projected.clear();
  ProjectSchemeGeometry(OdGeMatrix3d::kIdentity, 0, 3 * kPi / 2, side, none, noArcs, projected, mirror);
  EXPECT_FALSE(mirror);
  EXPECT_TRUE(side[0].isEqualTo(OdGePoint3d(1, 2, 0)));
}

TEST(SpatialProjection, BulgeOfAProjectedBend) {
  OdGeTol tol(1e-6);
  double bulge = 0;
  // Perpendicular tangents: the quarter circle's bulge, wherever the chord points.
  for (double turn : {0.0, 0.5, 2.0}) {
    const OdGeMatrix3d r = OdGeMatrix3d::rotation(turn, OdGeVector3d::kZAxis);
    ASSERT_TRUE(ProjectedBendBulge(r * OdGePoint3d(0, -1, 0), r * OdGeVector3d(0.8, -0.6, 0), r * OdGePoint3d(0, 1, 0),
                                   r * OdGeVector3d(0.6, 0.8, 0), tol, bulge))
        << turn;
    EXPECT_NEAR(bulge, 0.41421356237309503, 1e-12) << turn;
  }
  // Symmetric tangents, tangents on opposite sides, parallel ones, a zero chord: none.
  EXPECT_FALSE(ProjectedBendBulge({0, -1, 0}, {0.6, -0.8, 0}, {0, 1, 0}, {0.6, 0.8, 0}, tol, bulge));
  EXPECT_FALSE(ProjectedBendBulge({0, -1, 0}, {0.8, -0.6, 0}, {0, 1, 0}, {-0.6, 0.8, 0}, tol, bulge));
  EXPECT_FALSE(ProjectedBendBulge({0, -1, 0}, {0.8, 0.6, 0}, {0, 1, 0}, {0.8, 0.6, 0}, tol, bulge));
  EXPECT_FALSE(ProjectedBendBulge({0, 1, 0}, {0.8, -0.6, 0}, {0, 1, 0}, {0.6, 0.8, 0}, tol, bulge));
}

TEST(SpatialProjection, FilletsOfProjectedBends) {
  // A bar bent twice at right angles: along X, up Y, along X again; bend radii 0.002 m (2 drawing units).
  auto fillets = [](double elevation, double azimuth, std::initializer_list<int32_t> kindList,
                    OdGePoint3dArray p) {
    OdArray<double> bulges, radii;
    for (unsigned i = 0; i + 1 < p.size(); ++i) bulges.append(0.0);
    for (unsigned i = 1; i + 1 < p.size(); ++i) radii.append(0.002);
    OdArray<int32_t> kinds;
    for (int32_t k : kindList) kinds.append(k);
    OdArray<OdGeCircArc3d*> arcs;
    OdArray<SpatialArcData*> projected;
    OdArray<FilletItem> items;
    bool mirror = false;
    ProjectSpatialScheme(OdGeMatrix3d::kIdentity, elevation, azimuth, 1.0, p, bulges, kinds, radii, arcs, projected,
                         items, mirror);
    return items;
  };
  const OdGePoint3dArray bar = points({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 5}});
  // Face on, the first bend is symmetric: no fillet; the second, leaving the plane, is seen at an angle.
  OdArray<FilletItem> plan = fillets(kPi / 2, 0, {1, 1, 1, 1}, bar);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan[0].vertex, 2);
  // Seen obliquely both bends are unequal.
  EXPECT_EQ(fillets(kPi / 5, 0.4, {1, 1, 1, 1}, bar).size(), 2u);
  // Next to an arc vertex: none.
  EXPECT_EQ(fillets(kPi / 5, 0.4, {1, 2, 1, 1}, bar).size(), 0u);
  // Collinear segments: none.
  EXPECT_EQ(fillets(kPi / 5, 0.4, {1, 1, 1}, points({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}})).size(), 0u);
}
