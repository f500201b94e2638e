/*
 * Checks curve helpers against results worked out by hand: crossings of bounded and unbounded
 * curves, the unbounded form of a bounded curve, the kind a degenerate entity collapses to, and
 * the oblique projection of an arc onto a plane. Each test builds its own entities, so the tests
 * can run in any order. Curves and entities returned as raw pointers go straight into a
 * unique_ptr, so a failed ASSERT, which leaves the test at once, still frees them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "OvGe.h"

TEST(HostCurveOps, IntersectsBoundedAndUnboundedCurves) {
  const OvGeCircArc3d circle(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 5.0);
  // The circle meets y = 3 at x = 4 and x = -4, since 4² + 3² = 5². The segment covers only x from
  // 10 to 20, so it misses, while the line that carries it hits twice.
  const OvGeLineSeg3d shortSeg(OdGePoint3d(10, 3, 0), OdGePoint3d(20, 3, 0));
  OvGePoint3dArray pts;
  EXPECT_FALSE(OvGeCurves::intersectWith(circle, shortSeg, pts));
  EXPECT_TRUE(pts.isEmpty());

  std::unique_ptr<OvGeCurve3d> line(OvGeCurves::getInfiniteCurve(shortSeg));
  EXPECT_EQ(line->type(), OdGe::kLine3d);
  ASSERT_TRUE(OvGeCurves::intersectWith(circle, *line, pts));
  ASSERT_EQ(pts.size(), 2u);
  // The order is part of the check. The line runs toward +X and would meet (-4, 3) first; the
  // expected order is the circle's, counter-clockwise from +X: about 37 degrees, then about 143.
  EXPECT_TRUE(pts[0].isEqualTo(OdGePoint3d(4, 3, 0)));
  EXPECT_TRUE(pts[1].isEqualTo(OdGePoint3d(-4, 3, 0)));

  // A composite against an unbounded line: the line is taken in full.
  OdArray<OdGeCurve3d*> members;
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 10, 0)));
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 10, 0), OdGePoint3d(10, 10, 0)));
  const OvGeCompositeCurve3d chain(members);
  // The line's base point lies 100 units to the right of the chain and its direction points away
  // from it, so the hit at (0, 5) is behind the base point. Treating the line as a ray would find
  // nothing.
  const OvGeLine3d far(OdGePoint3d(100, 5, 0), OdGeVector3d::kXAxis);
  // Emptied so that the count of 1 below does not depend on whether intersectWith appends to the
  // array or replaces it.
  pts.clear();
  ASSERT_TRUE(OvGeCurves::intersectWith(chain, far, pts));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_TRUE(pts[0].isEqualTo(OdGePoint3d(0, 5, 0)));
}

TEST(HostCurveOps, InfiniteCompositeExtendsItsStraightEnds) {
  OdArray<OdGeCurve3d*> members;
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)));
  const OvGeCompositeCurve3d chain(members);
  std::unique_ptr<OvGeCurve3d> inf(OvGeCurves::getInfiniteCurve(chain));
  // Crosses the X axis at x = 50, 40 units past the chain's end at x = 10, so only the extended
  // chain can reach it.
  const OvGeLineSeg3d cross(OdGePoint3d(50, -1, 0), OdGePoint3d(50, 1, 0));
  OvGePoint3dArray pts;
  EXPECT_FALSE(OvGeCurves::intersectWith(chain, cross, pts));
  ASSERT_TRUE(OvGeCurves::intersectWith(*inf, cross, pts));
  EXPECT_TRUE(pts[0].isEqualTo(OdGePoint3d(50, 0, 0)));
  std::unique_ptr<OvGeCurve3d> full(
      OvGeCurves::getInfiniteCurve(OvGeCircArc3d(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, 0, 1)));
  // An arc from 0 to 1 radian must come back as a whole turn. Only the difference of the angles is
  // compared, so the turn may start anywhere.
  EXPECT_NEAR(static_cast<OdGeCircArc3d*>(full.get())->endAng() - static_cast<OdGeCircArc3d*>(full.get())->startAng(),
              6.283185307179586, 1e-12);
}

TEST(HostCurveOps, DegenerateEntitiesNameWhatTheyCollapseTo) {
  const OdGePoint3d o(1, 2, 3);
  // The radius of dot is tiny but not zero: it has to count as a point by tolerance, not by an
  // exact comparison with 0.
  const OvGeCircArc3d circle(o, OdGeVector3d::kZAxis, 2.0), dot(o, OdGeVector3d::kZAxis, 1e-12);
  const OvGeEllipArc3d flat(o, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2.0, 0.0);
  const OvGeLineSeg3d seg(o, OdGePoint3d(1, 2, 4)), point(o, o);
  const OvGeLine3d line(o, OdGeVector3d::kXAxis);
  const OvGeCircArc2d arc2d(OdGePoint2d(), 1e-12);
  // The entities have different classes, so each row carries its address as a void pointer. The
  // cast in a row's lambda must name exactly the class of the object whose address stands in that
  // row.
  const struct {
    const char* what;
    bool degenerate;
    OdGe::EntityId type;
    bool (*ask)(const void*, OdGe::EntityId&);
    const void* entity;
  } cases[] = {
      {"circle", false, OdGe::kEntity3d, [](const void* e, OdGe::EntityId& t) { return static_cast<const OvGeCircArc3d*>(e)->isDegenerate(t); }, &circle},
      {"circle of no radius", true, OdGe::kPointEnt3d, [](const void* e, OdGe::EntityId& t) { return static_cast<const OvGeCircArc3d*>(e)->isDegenerate(t); }, &dot},
      {"ellipse of no width", true, OdGe::kLineSeg3d, [](const void* e, OdGe::EntityId& t) { return static_cast<const OvGeEllipArc3d*>(e)->isDegenerate(t); }, &flat},
      {"segment", false, OdGe::kEntity3d, [](const void* e, OdGe::EntityId& t) { return static_cast<const OvGeLineSeg3d*>(e)->isDegenerate(t); }, &seg},
      {"segment of no length", true, OdGe::kPointEnt3d, [](const void* e, OdGe::EntityId& t) { return static_cast<const OvGeLineSeg3d*>(e)->isDegenerate(t); }, &point},
      {"line", false, OdGe::kEntity3d, [](const void* e, OdGe::EntityId& t) { return static_cast<const OvGeLine3d*>(e)->isDegenerate(t); }, &line},
      {"2d circle of no radius", true, OdGe::kPointEnt2d, [](const void* e, OdGe::EntityId& t) { return static_cast<const OvGeCircArc2d*>(e)->isDegenerate(t); }, &arc2d},
  };
  for (const auto& c : cases) {
    // Preset for each row, because the rows that are not degenerate expect kEntity3d to be there
    // after the call.
    OdGe::EntityId type = OdGe::kEntity3d;
    EXPECT_EQ(c.ask(c.entity, type), c.degenerate) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
  }
  // The kit arc converted to the host's kind answers too.
  std::unique_ptr<OvGeEntity3d> converted(AsOvGe::entity3d(&static_cast<const OdGeCircArc3d&>(dot)));
  OdGe::EntityId type;
  EXPECT_TRUE(static_cast<OvGeCircArc3d*>(converted.get())->isDegenerate(type));
}

// Every point of the arc, carried along the direction onto the plane, lies on the projection, and its
// ends are the carried ends.
TEST(HostCurveOps, ArcProjectedAlongADirectionOntoAPlane) {
  // The plane y + z = 5. It is tilted against the arcs, so a circle seen along its own axis
  // becomes an ellipse.
  const OdGePlane plane(OdGePoint3d(0, 0, 5), OdGeVector3d(0, 1, 1));
  const struct {
    const char* what;
    OvGeCircArc3d arc;
    OdGeVector3d direction;
    OdGe::EntityId kind;
  } cases[] = {
      {"circle along its axis", OvGeCircArc3d(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, 2.0), OdGeVector3d::kZAxis,
       OdGe::kEllipArc3d},
      {"slanted arc", OvGeCircArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 1), OdGeVector3d(0, 1, 0), 3.0, 0.5, 2.5),
       OdGeVector3d(1, -2, 4), OdGe::kEllipArc3d},
      {"arc seen edge on", OvGeCircArc3d(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 1.0, 1.0, 5.0),
       OdGeVector3d::kZAxis, OdGe::kLineSeg3d},
  };
  for (const auto& c : cases) {
    std::unique_ptr<OdGeEntity3d> seen(c.arc.project(plane, c.direction));
    ASSERT_NE(seen, nullptr) << c.what;
    ASSERT_EQ(seen->type(), c.kind) << c.what;
    const auto& curve = static_cast<const OdGeCurve3d&>(*seen);
    auto carried = [&](const OdGePoint3d& p) {
      // Solves (p + direction * t - pointOnPlane) · normal = 0 for t. For p = (1, 1, 0) carried
      // along Z, t is (5 - 1) / 1 = 4 and the point lands on (1, 1, 4). The length of the normal
      // cancels out.
      const double t = (plane.pointOnPlane() - p).dotProduct(plane.normal()) / c.direction.dotProduct(plane.normal());
      return p + c.direction * t;
    };
    // Nine samples, one at each eighth of the sweep, with both ends included.
    for (int i = 0; i <= 8; ++i) {
      const OdGePoint3d p = carried(c.arc.evalPoint(c.arc.startAng() + (c.arc.endAng() - c.arc.startAng()) * i / 8));
      EXPECT_TRUE(curve.isOn(p)) << c.what << " sample " << i;
    }
    // The ends are compared for ellipses only. The edge-on arc turns back on itself: from angle 1
    // to 5 its y falls from about 0.54 to -1 and rises again to 0.28, so its end lies inside the
    // segment.
    if (c.kind == OdGe::kEllipArc3d) {
      const auto& e = static_cast<const OdGeEllipArc3d&>(curve);
      EXPECT_TRUE(e.startPoint().isEqualTo(carried(c.arc.startPoint()))) << c.what;
      EXPECT_TRUE(e.endPoint().isEqualTo(carried(c.arc.endPoint()))) << c.what;
    }
  }
  // Along the plane there is no projection.
  const OvGeCircArc3d circle(OdGePoint3d(), OdGeVector3d::kZAxis, 1.0);
  // (1, 1, -1) · (0, 1, 1) = 0, so the direction never reaches the plane. The zero vector below
  // gives 0 as well, and both must return null instead of dividing by it.
  EXPECT_EQ(circle.project(plane, OdGeVector3d(1, 1, -1)), nullptr);
  EXPECT_EQ(circle.project(plane, OdGeVector3d()), nullptr);
}
