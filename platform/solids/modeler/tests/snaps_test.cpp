// Object-snap and grip points: corners, centres and quadrants, feet of perpendiculars, points nearest
// to the pick ray, tangents, grips of spheres and cylinders, all in world positions.
#include "Ge/GeCircArc3d.h"
#include "md_fixture.h"

namespace {

struct SnapTest : ModelerTest {
  // Each query starts this list afresh: the box test gets 8 corners and then 12 middles, not 20
  // points in all.
  OdArray<MdSnapPoint> snaps;
  // The modes are bits that can be combined, and each returned point carries the single bit it
  // answers. The pick point and the view direction form the ray for 0x200; the last point is where
  // perpendiculars (0x80) and tangents (0x100) start. The default view looks down the z axis.
  int snap(BODY* b, int32_t modes, const OdGePoint3d& pick = OdGePoint3d(), const OdGePoint3d& last = OdGePoint3d(),
           const OdGeVector3d& view = OdGeVector3d(0, 0, -1)) {
    EXPECT_EQ(1, m->getOsnapPoints(b, modes, pick, last, view, snaps));
    return (int)snaps.size();
  }
  int count(int32_t mode) const {
    int n = 0;
    for (const MdSnapPoint& s : snaps) n += s.type == mode;
    return n;
  }
  // Compares type and position together. Callers pass a looser tolerance, 1e-6, for points
  // computed on circles.
  bool has(int32_t mode, const OdGePoint3d& p, double tol = 1e-9) const {
    for (const MdSnapPoint& s : snaps)
      if (s.type == mode && p.distanceTo(OdGePoint3d(s.x, s.y, s.z)) < tol) return true;
    return false;
  }
  // Radius 2 from z = 0 to z = 3, so its circles lie at those two heights.
  BODY* cylinder() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 2, OdGePoint3d(0, 0, 3), nullptr, 256, e));
    return static_cast<BODY*>(e);
  }
  // An arc of the unit circle about the origin, with angles in radians from the x axis towards y.
  static BODY* arc(double from, double to) {
    return md::makeWireFromCurve(OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, from, to));
  }
  static BODY* line() { return md::makeWireFromCurve(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0))); }
};

}  // namespace

TEST_F(SnapTest, ABoxGivesItsCornersInTheWorldAndLosesItsOwnTransform) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ASSERT_TRUE(api_transform_entity(b, translate_transf(SPAvector(5, 0, 0))).ok());
  EXPECT_EQ(8, snap(b, 0x1));
  EXPECT_EQ(8, count(0x1));
  EXPECT_TRUE(has(0x1, OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(has(0x1, OdGePoint3d(6, 1, 1)));
  // The query moves the placement into the geometry and drops the transform. The corners were
  // already at x = 5..6, and the next query still finds a middle at 5.5.
  EXPECT_EQ(nullptr, b->transform());
  EXPECT_EQ(12, snap(b, 0x2));  // one middle per edge
  EXPECT_TRUE(has(0x2, OdGePoint3d(5.5, 0, 0)));
  // Bits this modeler does not answer give nothing.
  EXPECT_EQ(0, snap(b, 0x8 | 0x20 | 0x40));
  api_del_entity(b);
}

TEST_F(SnapTest, CentresAndQuadrantsOfCirclesAndArcs) {
  BODY* c = cylinder();
  // Two circles give one centre and four quadrants each.
  EXPECT_EQ(2 + 8, snap(c, 0x4 | 0x10));
  EXPECT_TRUE(has(0x4, OdGePoint3d(0, 0, 3)));
  EXPECT_TRUE(has(0x10, OdGePoint3d(0, -2, 0)));
  // Quadrants are the multiples of a quarter turn within the arc, ends included: 0 to 90 degrees
  // has two, 45 to 135 only the one at 90. The last arc runs past a full turn and must still count
  // both 270 and 360 degrees.
  struct Case {
    double from, to;
    int quadrants;
  } cases[] = {{0, M_PI / 2, 2}, {M_PI / 4, 3 * M_PI / 4, 1}, {0.1, 0.2, 0}, {3 * M_PI / 2, 2 * M_PI + 0.1, 2}};
  for (const Case& k : cases) {
    BODY* a = arc(k.from, k.to);
    snap(a, 0x10);
    EXPECT_EQ(k.quadrants, count(0x10)) << k.from << " " << k.to;
    api_del_entity(a);
  }
  ENTITY* s = nullptr;
  ASSERT_EQ(1, m->createSphere(SPAposition(1, 2, 3), 1, nullptr, 256, s));
  // The centre comes from the spherical face.
  EXPECT_EQ(1, snap(static_cast<BODY*>(s), 0x4));
  EXPECT_TRUE(has(0x4, OdGePoint3d(1, 2, 3)));
  api_del_entity(s);
  api_del_entity(c);
}

TEST_F(SnapTest, PerpendicularFeetLieOnTheEdgeOrOnAWholeCircle) {
  BODY* l = line();
  snap(l, 0x80, OdGePoint3d(), OdGePoint3d(0.5, 1, 0));
  EXPECT_EQ(1, count(0x80));
  EXPECT_TRUE(has(0x80, OdGePoint3d(0.5, 0, 0)));
  // The foot would be at x = 2, beyond the segment's end at x = 1.
  snap(l, 0x80, OdGePoint3d(), OdGePoint3d(2, 1, 0));
  EXPECT_EQ(0, count(0x80));
  snap(l, 0x80, OdGePoint3d(), OdGePoint3d(1 + 1e-7, 1, 0));  // within SPAresabs of the end
  EXPECT_EQ(1, count(0x80));
  BODY* c = cylinder();
  // One foot per circle: the opposite one at x = -2 is not reported.
  snap(c, 0x80, OdGePoint3d(), OdGePoint3d(10, 0, 0));
  EXPECT_EQ(2, count(0x80));
  EXPECT_TRUE(has(0x80, OdGePoint3d(2, 0, 0), 1e-6));
  // A quarter arc: the foot on the far side of the circle is off the arc.
  BODY* a = arc(0, M_PI / 2);
  // The line through the centre also meets the circle at 45 degrees, which is on the arc, yet the
  // answer is none: only the foot facing the point is considered, and here it lies at 225 degrees.
  snap(a, 0x80, OdGePoint3d(), OdGePoint3d(-3, -3, 0));
  EXPECT_EQ(0, count(0x80));
  snap(a, 0x80, OdGePoint3d(), OdGePoint3d(3, 3, 0));
  EXPECT_TRUE(has(0x80, OdGePoint3d(M_SQRT1_2, M_SQRT1_2, 0), 1e-6));
  for (BODY* b : {l, c, a}) api_del_entity(b);
}

TEST_F(SnapTest, NearestToThePickRayAndTangentsFromTheLastPoint) {
  BODY* l = line();
  // The ray runs down through x = 0.3, y = 5 and passes the segment closest at (0.3, 0, 0). The
  // two need not meet.
  snap(l, 0x200, OdGePoint3d(0.3, 5, 10));
  EXPECT_TRUE(has(0x200, OdGePoint3d(0.3, 0, 0)));
  snap(l, 0x200, OdGePoint3d(3, 5, 10));  // nearest beyond the end: none
  EXPECT_EQ(0, count(0x200));
  snap(l, 0x200, OdGePoint3d(0.3, 5, 10), OdGePoint3d(), OdGeVector3d(1, 0, 0));  // along the line: none
  EXPECT_EQ(0, count(0x200));
  BODY* c = cylinder();
  // The ray passes outside the cylinder at x = 5, and each circle answers with its own nearest
  // point.
  snap(c, 0x200, OdGePoint3d(5, 0, 10));
  EXPECT_TRUE(has(0x200, OdGePoint3d(2, 0, 3), 1e-6));
  EXPECT_TRUE(has(0x200, OdGePoint3d(2, 0, 0), 1e-6));
  // The touching points have y = r * r / d = 4 / 4 = 1 and x = ±sqrt(4 - 1). The circle at z = 3
  // gives the same x and y although the point is at z = 0, so the tangents are found in each
  // circle's own plane.
  snap(c, 0x100, OdGePoint3d(), OdGePoint3d(0, 4, 0));
  EXPECT_EQ(4, count(0x100));  // two tangents on each circle
  EXPECT_TRUE(has(0x100, OdGePoint3d(std::sqrt(3.0), 1, 0), 1e-6));
  EXPECT_TRUE(has(0x100, OdGePoint3d(-std::sqrt(3.0), 1, 3), 1e-6));
  api_del_entity(l);
  api_del_entity(c);
}

TEST_F(SnapTest, GripsOfSpheresAndCylinders) {
  ENTITY* s = nullptr;
  ASSERT_EQ(1, m->createSphere(SPAposition(1, 2, 3), 1, nullptr, 256, s));
  OdGePoint3dArray grips;
  ASSERT_EQ(1, m->getGripPoints(static_cast<BODY*>(s), grips));
  ASSERT_EQ(1u, grips.size());
  EXPECT_TRUE(grips[0].isEqualTo(OdGePoint3d(1, 2, 3)));
  BODY* c = cylinder();
  // Moved by 10 along z, so the end centres must come back at 10 and 13, in world positions.
  ASSERT_TRUE(api_transform_entity(c, translate_transf(SPAvector(0, 0, 10))).ok());
  // Emptied so that the size check below counts the cylinder's grips alone.
  grips.clear();
  ASSERT_EQ(1, m->getGripPoints(c, grips));
  ASSERT_EQ(4u, grips.size());  // a vertex on each circle, the centres of the two ends
  int centres = 0;
  for (const OdGePoint3d& p : grips) centres += p.isEqualTo(OdGePoint3d(0, 0, 10)) || p.isEqualTo(OdGePoint3d(0, 0, 13));
  EXPECT_EQ(2, centres);
  ENTITY* t = nullptr;
  ASSERT_EQ(1, m->createTorus(SPAposition(0, 0, 4), 5, 1, nullptr, 256, t));
  grips.clear();
  ASSERT_EQ(1, m->getGripPoints(static_cast<BODY*>(t), grips));
  // Like the sphere, the torus has a single grip at its centre, a point that is not on its
  // surface.
  ASSERT_EQ(1u, grips.size());
  EXPECT_TRUE(grips[0].isEqualTo(OdGePoint3d(0, 0, 4)));
  for (ENTITY* b : {s, static_cast<ENTITY*>(c), t}) api_del_entity(b);
}
