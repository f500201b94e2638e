// Primitive solids and hemisphere sheets: the size limit and its reduction, the shapes and their checks.
#include <limits>

#include "OvHost.h"
#include "win/text.h"
#include "md_fixture.h"

namespace {
// Builds primitive solids and half-sphere sheets through the modeler and judges them from outside:
// return value, bounding box, volume or area, face count, kernel error number and the text sent to
// the host. The first test covers the size limit, which shrinks oversized bodies by a power of ten
// and reports it. The next two feed in sizes that must be refused, and the last two compare shapes
// with closed formulas. Bodies that were built are deleted by the test that made them.
SPAbox boxOf(ENTITY* e) { return get_body_box(static_cast<BODY*>(e)); }
// i is the axis, from 0 for x to 2 for z.
double extent(const SPAbox& b, int i) { return b.high().coordinate(i) - b.low().coordinate(i); }
}  // namespace

TEST_F(ModelerTest, TheSizeLimitReducesByPowersOfTen) {
  // L = SPAresabs / SPAresnor = 10000.
  ASSERT_NEAR(10000, md::resabsOverResnor(), 1e-9);
  // Output only accumulates here, so the earlier text is kept and its length cuts it off later,
  // leaving what this one call printed.
  std::u16string before = ovhost::output();
  ENTITY* s = nullptr;
  ASSERT_EQ(1, m->createSphere(SPAposition(0, 0, 0), 6000, nullptr, 256, s));
  // The measured size is the diameter: 12000 is over 10000, so it is divided by 10 and comes out
  // as 1200.
  EXPECT_NEAR(1200, extent(boxOf(s), 0), 1e-6);  // built with radius 600
  std::u16string said = ovhost::output().substr(before.size());
  EXPECT_NE(std::u16string::npos, said.find(u"scaled down")) << win::utf16ToUtf8(said);
  m->deleteEntity(s);
  // Taken again, since the output now includes the first sphere's message.
  before = ovhost::output();
  ASSERT_EQ(1, m->createSphere(SPAposition(0, 0, 0), 5000, nullptr, 256, s));
  EXPECT_NEAR(10000, extent(boxOf(s), 0), 1e-6);  // size 10000 = L: full size, no message
  EXPECT_EQ(before, ovhost::output());
  m->deleteEntity(s);
  // A box of corner distance 1,000,000 at F = 100, keeping its first corner.
  ENTITY* b = nullptr;
  // A cube of this side, about 577350, has a diagonal of 1,000,000. Divided by 100 that is exactly
  // the limit, and the side becomes about 5773.5.
  double side = 1e6 / std::sqrt(3.0);
  ASSERT_EQ(1, m->createBox(SPAposition(7, 8, 9), OdGePoint3d(7 + side, 8 + side, 9 + side), nullptr, 256, b));
  SPAbox bb = boxOf(b);
  EXPECT_NEAR(7, bb.low().x(), 1e-6);
  EXPECT_NEAR(9, bb.low().z(), 1e-6);
  EXPECT_NEAR(side / 100, extent(bb, 0), 1e-6);
  m->deleteEntity(b);
  // A torus is measured by its tube: minor 100, major 20,000 is built at full size.
  ENTITY* t = nullptr;
  ASSERT_EQ(1, m->createTorus(SPAposition(0, 0, 0), 20000, 100, nullptr, 256, t));
  // The outer diameter, 2 * (20000 + 100), is well over the limit and still not reduced.
  EXPECT_NEAR(40200, extent(boxOf(t), 0), 1e-3);
  m->deleteEntity(t);
  // A pointed cone is reduced by its height only, however wide its base.
  ENTITY* c = nullptr;
  ASSERT_EQ(1, m->createCone(OdGePoint3d(0, 0, 0), 50000, OdGePoint3d(0, 0, 100), 0, nullptr, 256, c));
  EXPECT_NEAR(100000, extent(boxOf(c), 0), 1e-3);
  m->deleteEntity(c);
  // A tall cylinder moved to its base after building at the origin: 20000 high, built 2000 from (5, 5, 5).
  ASSERT_EQ(1, m->createCylinder(OdGePoint3d(5, 5, 5), 1, OdGePoint3d(5, 5, 20005), nullptr, 256, c));
  SPAbox cb = boxOf(c);
  // The reduction leaves the position alone: the base stays at 5, while the height 20000 becomes
  // 2000 and the diameter 2 becomes 0.2.
  EXPECT_NEAR(5, cb.low().z(), 1e-6);
  EXPECT_NEAR(2000, extent(cb, 2), 1e-6);
  EXPECT_NEAR(0.2, extent(cb, 0), 1e-6);
  m->deleteEntity(c);
}

// These values need a check of their own. NaN compares false with every number, so a test such as
// r <= 0 lets it through, and infinity divided by ten stays infinite, so no reduction brings it
// under the limit. The cone has its infinity in the base radius, which the size limit does not
// measure for a pointed cone.
TEST_F(ModelerTest, SizesThatAreNotFiniteFailAtOnce) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  ENTITY* e = nullptr;
  struct Case {
    const char* name;
    int32_t result;
  } cases[] = {
      {"sphere inf", m->createSphere(SPAposition(0, 0, 0), inf, nullptr, 256, e)},
      {"sphere nan", m->createSphere(SPAposition(0, 0, 0), nan, nullptr, 256, e)},
      {"box inf corner", m->createBox(SPAposition(0, 0, 0), OdGePoint3d(inf, 1, 1), nullptr, 256, e)},
      {"box nan corner", m->createBox(SPAposition(nan, 0, 0), OdGePoint3d(1, 1, 1), nullptr, 256, e)},
      {"torus", m->createTorus(SPAposition(0, 0, 0), 5, inf, nullptr, 256, e)},
      {"wedge", m->createWedge(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), inf, nullptr, 256, e)},
      {"cylinder", m->createCylinder(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, inf), nullptr, 256, e)},
      {"cone", m->createCone(OdGePoint3d(0, 0, 0), inf, OdGePoint3d(0, 0, 1), 0, nullptr, 256, e)},
      {"dish", m->createDish(OdGePoint3d(0, 0, 0), inf, nullptr, 256, e)},
      {"pyramid", m->createPyramid(inf, 4, 1, 0, 256, e)},
      {"frustum", m->createFrustum(nan, 1, 1, 0, nullptr, 256, e)},
  };
  for (const Case& c : cases) EXPECT_EQ(0, c.result) << c.name;
  // All calls share e and ran while the table was filled, so null here means that none of them
  // handed out a body.
  EXPECT_EQ(nullptr, e);
}

TEST_F(ModelerTest, ChecksThatFailBeforeTheKernel) {
  ENTITY* e = nullptr;
  // Has to be read before the table, whose initializers already make the calls.
  long live = acis_test::liveEntities();
  struct Case {
    const char* name;
    int32_t result;
  } cases[] = {
      {"box corners at one height", m->createBox(SPAposition(0, 0, 0), OdGePoint3d(5, 5, 0), nullptr, 256, e)},
      {"sphere radius 0", m->createSphere(SPAposition(0, 0, 0), 0, nullptr, 256, e)},
      {"torus negative", m->createTorus(SPAposition(0, 0, 0), 5, -1, nullptr, 256, e)},
      {"wedge height 0", m->createWedge(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), 0, nullptr, 256, e)},
      {"cone negative top", m->createCone(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, 1), -1, nullptr, 256, e)},
      {"elliptic cone ratio 0",
       m->createEllipticCone(SPAposition(0, 0, 0), SPAvector(1, 0, 0), 0, OdGePoint3d(0, 0, 1), nullptr, 256, e)},
      {"frustum negative top", m->createFrustum(1, 1, 1, -1, nullptr, 256, e)},
      {"frustum height 0", m->createFrustum(0, 1, 1, 0, nullptr, 256, e)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(0, c.result) << c.name;
    // Error 0 sets these refusals apart from a kernel failure, which leaves its own number as the
    // two-sided pyramid below does.
    EXPECT_EQ(0, m->getLastError()) << c.name;
  }
  EXPECT_EQ(live, acis_test::liveEntities());
  // A pyramid of two sides: the kernel's error number, no body.
  EXPECT_EQ(0, m->createPyramid(1, 2, 1, 0, 256, e));
  EXPECT_EQ(ACIS_FEW_SIDES, m->getLastError());
  // A build that fails inside the kernel must not leave partial entities behind either.
  EXPECT_EQ(live, acis_test::liveEntities());
  // A frustum with top radius 0 is a cone.
  ASSERT_EQ(1, m->createFrustum(3, 1, 1, 0, nullptr, 256, e));
  // Height 3 and base radius 1 give pi * 1 * 3 / 3 = pi.
  EXPECT_NEAR(M_PI, volume(static_cast<BODY*>(e)), 1e-9);
  m->deleteEntity(e);
}

TEST_F(ModelerTest, WedgesConesAndCylinders) {
  struct Case {
    const char* name;
    // Stored as a function so that each build runs inside the loop, under its own trace name and
    // with a fresh e.
    std::function<int32_t(ENTITY*&)> make;
    double volume;
    int faces;
  } cases[] = {
      {"wedge", [&](ENTITY*& e) { return m->createWedge(OdGePoint3d(1, 1, 1), OdGePoint3d(4, 3, 1), 5, nullptr, 256, e); },
       3 * 2 * 5 / 2.0, 5},
      {"wedge below its base",
       [&](ENTITY*& e) { return m->createWedge(OdGePoint3d(1, 1, 1), OdGePoint3d(4, 3, 1), -5, nullptr, 256, e); },
       15, 5},
      {"wedge mirrored base",
       [&](ENTITY*& e) { return m->createWedge(OdGePoint3d(4, 1, 1), OdGePoint3d(1, 3, 1), 5, nullptr, 256, e); }, 15, 5},
      {"cone", [&](ENTITY*& e) { return m->createCone(OdGePoint3d(0, 0, 0), 2, OdGePoint3d(0, 0, 3), 0, nullptr, 256, e); },
       M_PI * 4, 2},
      {"frustum cone",
       [&](ENTITY*& e) { return m->createCone(OdGePoint3d(0, 0, 0), 2, OdGePoint3d(0, 3, 0), 1, nullptr, 256, e); },
       M_PI * 3 / 3 * (4 + 2 + 1), 3},
      {"cone of equal radii",
       [&](ENTITY*& e) { return m->createCone(OdGePoint3d(0, 0, 0), 2, OdGePoint3d(3, 0, 0), 2, nullptr, 256, e); },
       M_PI * 4 * 3, 3},
      {"elliptic cylinder",
       [&](ENTITY*& e) {
         // The axis vector has length 2 and the ratio 0.5 makes the other half-axis 1, hence the
         // volume pi * 2 * 1 * 4.
         return m->createEllipticCylinder(OdGePoint3d(0, 0, 0), OdGeVector3d(2, 0, 0), 0.5, OdGePoint3d(0, 0, 4), nullptr,
                                          256, e);
       },
       M_PI * 2 * 1 * 4, 3},
      {"elliptic cone",
       [&](ENTITY*& e) {
         // Same ellipse, but running to a point: a third of the cylinder's volume, and two faces
         // because there is no top.
         return m->createEllipticCone(SPAposition(0, 0, 0), SPAvector(2, 0, 0), 0.5, OdGePoint3d(0, 0, 3), nullptr, 256, e);
       },
       M_PI * 2 * 1 * 3 / 3, 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ENTITY* e = nullptr;
    ASSERT_EQ(1, c.make(e));
    // The tolerance is relative, for example 1.5e-5 for the wedge's 15.
    EXPECT_NEAR(c.volume, volume(static_cast<BODY*>(e)), 1e-6 * c.volume);
    EXPECT_EQ(c.faces, count(e, api_get_faces));
    // Volume and face count are the same for a wedge on either side of its base, so only the box
    // shows the direction: from z = 1 down by 5 to -4.
    if (std::string(c.name) == "wedge below its base") {
      SPAbox b = boxOf(e);
      EXPECT_NEAR(-4, b.low().z(), 1e-9);
      EXPECT_NEAR(1, b.high().z(), 1e-9);
    }
    m->deleteEntity(e);
  }
}

TEST_F(ModelerTest, DishAndDomeAreHalfSphereSheets) {
  ENTITY* dish = nullptr;
  ENTITY* dome = nullptr;
  // Moves the centre from (1, 2, 3) to (1, 52, 3); the y check at the end depends on it.
  OdGeMatrix3d place = OdGeMatrix3d::translation(OdGeVector3d(0, 50, 0));
  ASSERT_EQ(1, m->createDish(OdGePoint3d(1, 2, 3), 2, &place, 5, dish));
  ASSERT_EQ(1, m->createDome(OdGePoint3d(1, 2, 3), 2, &place, 5, dome));
  for (ENTITY* e : {dish, dome}) {
    // One face means the rim is left open, with no disc closing it.
    EXPECT_EQ(1, count(e, api_get_faces));
    FACE* f = md::firstFaceOfBody(static_cast<BODY*>(e));
    EXPECT_EQ(DOUBLE_SIDED, f->sides());
    EXPECT_TRUE(is_SPHERE(f->geometry()));
    double area = 0;
    EXPECT_EQ(1, m->getArea(e, area));
    // Half of a sphere's 4 * pi * r * r, with r = 2.
    EXPECT_NEAR(2 * M_PI * 4, area, 1e-6);
    MdSubentRef ref{1, f};
    int32_t c = 0;
    EXPECT_EQ(1, m->getSubentColor(ref, c));
    // The colour given at creation can be read back from the face itself.
    EXPECT_EQ(5, c);
  }
  SPAbox lower = boxOf(dish), upper = boxOf(dome);
  // Both share the centre height 3 and radius 2, so the dish fills z from 1 to 3 and the dome from
  // 3 to 5.
  EXPECT_NEAR(1, lower.low().z(), 1e-6);
  EXPECT_NEAR(3, lower.high().z(), 1e-6);
  EXPECT_NEAR(3, upper.low().z(), 1e-6);
  EXPECT_NEAR(5, upper.high().z(), 1e-6);
  EXPECT_NEAR(52, upper.mid().y(), 1e-6);
  for (ENTITY* e : {dish, dome}) m->deleteEntity(e);
}
