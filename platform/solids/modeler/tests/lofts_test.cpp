// Lofts, ruled surfaces and planar surfaces from curves.
#include "DbLoftOptions.h"
#include "Ge/GeCircArc3d.h"
#include "md_fixture.h"

namespace {
MdCurvePtr circle(double z, double r, double x = 0) {
  return MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(x, 0, z), OdGeVector3d::kZAxis, r));
}
MdCurvePtr line(const OdGePoint3d& a, const OdGePoint3d& b) { return MdCurvePtr(new OdGeLineSeg3d(a, b)); }
OdArray<MdCurvePtr> listOf(std::initializer_list<MdCurvePtr> l) {
  OdArray<MdCurvePtr> a;
  for (const MdCurvePtr& c : l) a.append(c);
  return a;
}
}  // namespace

// A loft through two circles as a solid and as a sheet; along an empty path as without; an empty section.
TEST_F(ModelerTest, Lofts) {
  OdArray<MdCurvePtr> sections = listOf({circle(0, 2, 30), circle(3, 1, 30)});
  ENTITY* solid = nullptr;
  ASSERT_EQ(1, m->loftSolid(sections, 0, MdCurvePtr(), nullptr, 3, solid));
  EXPECT_NEAR(M_PI * 3 / 3 * (4 + 1 + 2), volume(static_cast<BODY*>(solid)), 1e-6);
  ENTITY* sheet = nullptr;
  ASSERT_EQ(1, m->loftSurface(sections, 0, 3, sheet, nullptr));
  ENTITY* along = nullptr;
  OdDbLoftOptions options;
  ASSERT_EQ(1, m->loftSurfaceAlongPath(sections, MdCurvePtr(), 3, along, &options));
  double a = 0, b = 0;
  m->getArea(sheet, a);
  m->getArea(along, b);
  const double slant = std::sqrt(9.0 + 1.0);
  EXPECT_NEAR(M_PI * (2 + 1) * slant, a, 1e-6);  // the side of a cone frustum, no ends
  EXPECT_NEAR(a, b, 1e-9);
  for (ENTITY* e : {solid, sheet, along}) m->deleteEntity(e);
  // An empty section fails before the kernel.
  OdArray<MdCurvePtr> holed = listOf({circle(0, 2), MdCurvePtr(), circle(3, 1)});
  const long live = acis_test::liveEntities();
  ENTITY* e = nullptr;
  EXPECT_EQ(0, m->loftSolid(holed, 0, MdCurvePtr(), nullptr, 3, e));
  EXPECT_EQ(0, m->loftSurface(holed, 0, 3, e, nullptr));
  EXPECT_EQ(live, acis_test::liveEntities());
}

// Ruled surfaces between two curves and between a point and a curve.
TEST_F(ModelerTest, RuledSurfaces) {
  BODY* b = nullptr;
  ASSERT_EQ(1, m->createRuledSurface(line({0, 0, 0}, {4, 0, 0}), line({0, 3, 2}, {4, 3, 2}), 2, b));
  double a = 0;
  m->getArea(b, a);
  EXPECT_NEAR(4 * std::sqrt(13.0), a, 1e-9);
  api_del_entity(b);
  // A cone's side from its apex to a circle of radius 3 at height 4.
  ASSERT_EQ(1, m->createRuledSurfaceToPoint(SPAposition(0, 0, 4), circle(0, 3), 2, b));
  m->getArea(b, a);
  EXPECT_NEAR(M_PI * 3 * 5, a, 1e-6);
  api_del_entity(b);
  EXPECT_EQ(1, m->reservedCurvePair(circle(0, 1), circle(1, 1)));
}

// Planar surfaces: the four sides of a square ordered into a chain; a moved side, one circle.
TEST_F(ModelerTest, PlanarSurfaces) {
  MdCurvePtr bottom = line({0, 0, 0}, {1, 0, 0}), top = line({1, 1, 0}, {0, 1, 0}), left = line({0, 1, 0}, {0, 0, 0}),
             right = line({1, 0, 0}, {1, 1, 0});
  BODY* b = nullptr;
  ASSERT_EQ(1, m->createPlanarSurface(listOf({bottom, top, left, right}), 6, b));
  double a = 0;
  m->getArea(b, a);
  EXPECT_NEAR(1, a, 1e-9);
  EXPECT_EQ(1, count(b, api_get_faces));
  api_del_entity(b);
  EXPECT_EQ(0, m->createPlanarSurface(listOf({bottom, top, left, line({1.5, 0, 0}, {1.5, 1, 0})}), 6, b));
  EXPECT_EQ(0, m->createPlanarSurface(listOf({circle(0, 1)}), 6, b));
  EXPECT_EQ(0, m->createPlanarSurface(listOf({bottom, MdCurvePtr(), top}), 6, b));
}
