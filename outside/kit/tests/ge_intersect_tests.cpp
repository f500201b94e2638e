// Intersections: straight entities, circles, ellipses and planes, with the order of two results.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurveCurveInt2d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePolyline3d.h"
#include "Ge/GeRay2d.h"
#include "Ge/GeRay3d.h"
#include "ge_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(GeLinearIntersect, LinesSegmentsAndRays3d) {
  OdGePoint3d p;
  ASSERT_TRUE(OdGeLine3d(OdGePoint3d(0, 0, 1), OdGeVector3d(1, 1, 0))
                  .intersectWith(OdGeLine3d(OdGePoint3d(4, 0, 1), OdGePoint3d(4, 1, 1)), p));
  EXPECT_TRUE(near3(p, OdGePoint3d(4, 4, 1), 1e-12));
  // Parallel, coincident and skew lines have no single point.
  EXPECT_FALSE(OdGeLine3d(OdGePoint3d(), OdGeVector3d::kXAxis)
                   .intersectWith(OdGeLine3d(OdGePoint3d(0, 1, 0), OdGeVector3d(-2, 0, 0)), p));
  EXPECT_FALSE(OdGeLine3d(OdGePoint3d(), OdGeVector3d::kXAxis)
                   .intersectWith(OdGeLine3d(OdGePoint3d(5, 0, 0), OdGeVector3d(3, 0, 0)), p));
  EXPECT_FALSE(OdGeLine3d(OdGePoint3d(), OdGeVector3d::kXAxis)
                   .intersectWith(OdGeLine3d(OdGePoint3d(0, 0, 1), OdGeVector3d::kYAxis), p));
  // Skew by less than the point tolerance still meets.
  EXPECT_TRUE(OdGeLine3d(OdGePoint3d(), OdGeVector3d::kXAxis)
                  .intersectWith(OdGeLine3d(OdGePoint3d(0, 0, 5e-11), OdGeVector3d::kYAxis), p));
  // Degenerate lines meet nothing.
  EXPECT_FALSE(OdGeLine3d(OdGePoint3d(), OdGeVector3d()).intersectWith(OdGeLine3d::kYAxis, p));
  // Bounds of segments and rays, with the point tolerance at the ends.
  const OdGeLineSeg3d seg(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0));
  EXPECT_TRUE(seg.intersectWith(OdGeLineSeg3d(OdGePoint3d(1, -1, 0), OdGePoint3d(1, 1, 0)), p));
  EXPECT_TRUE(near3(p, OdGePoint3d(1, 0, 0)));
  EXPECT_FALSE(seg.intersectWith(OdGeLineSeg3d(OdGePoint3d(3, -1, 0), OdGePoint3d(3, 1, 0)), p));
  EXPECT_TRUE(seg.intersectWith(OdGeLine3d(OdGePoint3d(2 + 5e-11, 0, 0), OdGeVector3d::kYAxis), p));
  EXPECT_FALSE(seg.intersectWith(OdGeLine3d(OdGePoint3d(2 + 2e-10, 0, 0), OdGeVector3d::kYAxis), p));
  EXPECT_FALSE(OdGeRay3d(OdGePoint3d(), OdGeVector3d::kXAxis)
                   .intersectWith(OdGeLine3d(OdGePoint3d(-1, 0, 0), OdGeVector3d::kYAxis), p));
  EXPECT_TRUE(OdGeRay3d(OdGePoint3d(), OdGeVector3d::kXAxis)
                  .intersectWith(OdGeLine3d(OdGePoint3d(1, 0, 0), OdGeVector3d::kYAxis), p));
}

TEST(GeLinearIntersect, LinesAndPlanes) {
  const OdGePlane plane(OdGePoint3d(0, 0, 2), OdGeVector3d(0, 0, 1));
  OdGePoint3d p;
  ASSERT_TRUE(OdGeLine3d(OdGePoint3d(1, 1, 0), OdGeVector3d(1, 0, 1)).intersectWith(plane, p));
  EXPECT_TRUE(near3(p, OdGePoint3d(3, 1, 2)));
  ASSERT_TRUE(plane.intersectWith(OdGeLine3d(OdGePoint3d(1, 1, 0), OdGeVector3d(1, 0, 1)), p));
  EXPECT_FALSE(OdGeLine3d(OdGePoint3d(0, 0, 2), OdGeVector3d::kXAxis).intersectWith(plane, p));  // lies in it
  EXPECT_FALSE(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 1)).intersectWith(plane, p));
  EXPECT_TRUE(OdGeLine3d::kZAxis.isPerpendicularTo(OdGeLine3d::kXAxis));
  EXPECT_TRUE(OdGeLine3d(OdGePoint3d(), OdGeVector3d::kXAxis).isParallelTo(plane));
  EXPECT_TRUE(plane.isParallelTo(OdGeLine3d::kYAxis));

  OdGeLine3d common;
  ASSERT_TRUE(plane.intersectWith(OdGePlane(OdGePoint3d(5, 0, 0), OdGeVector3d::kXAxis), common));
  EXPECT_TRUE(common.isOn(OdGePoint3d(5, 7, 2)));
  EXPECT_TRUE(common.direction().isParallelTo(OdGeVector3d::kYAxis));
  EXPECT_FALSE(plane.intersectWith(OdGePlane(OdGePoint3d(), OdGeVector3d(0, 0, -3)), common));
}

TEST(GeLinearIntersect, Lines2d) {
  OdGePoint2d p;
  ASSERT_TRUE(OdGeLine2d(OdGePoint2d(0, 20), OdGePoint2d(-100, 20))
                  .intersectWith(OdGeLine2d(OdGePoint2d(3, 0), OdGePoint2d(4, 1)), p, OdGeTol(1e-10)));
  EXPECT_TRUE(near2(p, OdGePoint2d(23, 20), 1e-12));
  EXPECT_FALSE(OdGeLine2d(OdGePoint2d(), OdGeVector2d(1, 1)).intersectWith(OdGeLine2d(OdGePoint2d(0, 1), OdGeVector2d(2, 2)), p));
  EXPECT_FALSE(OdGeLineSeg2d(OdGePoint2d(), OdGePoint2d(1, 0)).intersectWith(OdGeRay2d(OdGePoint2d(2, -1), OdGeVector2d(0, 1)), p));
  EXPECT_TRUE(OdGeLine2d(OdGePoint2d(), OdGeVector2d(1, 0)).isColinearTo(OdGeLineSeg2d(OdGePoint2d(5, 0), OdGePoint2d(7, 0))));
}

// A circle of radius 5 about the origin crosses y = 3 at (4, 3) (angle 0.6435 from X) and at
// (-4, 3) (angle 2.4981), and x = 3 at (3, 4) (0.9273) and (3, -4) (5.3559). The points come in
// increasing angle on the circle, whatever the line's direction.
struct LineCircleCase {
  OdGePoint2d linePoint;
  OdGeVector2d lineDir;
  bool clockwise;
  int num;
  OdGePoint2d first, second;
};

const LineCircleCase kLineCircle[] = {
    {{-10, 3}, {1, 0}, false, 2, {4, 3}, {-4, 3}},
    {{10, 3}, {-1, 0}, false, 2, {4, 3}, {-4, 3}},
    {{3, -10}, {0, 1}, false, 2, {3, 4}, {3, -4}},
    {{3, 10}, {0, -7}, false, 2, {3, 4}, {3, -4}},
    // Clockwise the angles run the other way: (-4, 3) at 3.7851, (4, 3) at 5.6397.
    {{-10, 3}, {1, 0}, true, 2, {-4, 3}, {4, 3}},
    {{0, 5}, {1, 0}, false, 1, {0, 5}, {}},            // touching
    {{0, 5 + 5e-11}, {1, 0}, false, 1, {0, 5}, {}},    // touching within the tolerance
    {{0, 5.001}, {1, 0}, false, 0, {}, {}},
};

TEST(GeCircArcIntersect, LineAndCircleOrder2d) {
  for (const LineCircleCase& c : kLineCircle) {
    const OdGeCircArc2d circle(OdGePoint2d(), 5.0, 0.0, 2 * kPi, OdGeVector2d::kXAxis, c.clockwise);
    int n = -1;
    OdGePoint2d p1, p2;
    const bool hit = circle.intersectWith(OdGeLine2d(c.linePoint, c.lineDir), n, p1, p2);
    EXPECT_EQ(hit, c.num > 0);
    ASSERT_EQ(n, c.num) << c.linePoint.x << "," << c.linePoint.y;
    if (n > 0) {
      EXPECT_TRUE(near2(p1, c.first, 1e-9));
    }
    if (n > 1) {
      EXPECT_TRUE(near2(p2, c.second, 1e-12));
    }
  }
}

TEST(GeCircArcIntersect, LineAndCircleOrder3d) {
  // The same circle in space; with the normal -Z its reference is -X, so the order flips.
  for (double nz : {1.0, -1.0}) {
    const OdGeCircArc3d circle(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, nz), 5.0);
    int n;
    OdGePoint3d p1, p2;
    ASSERT_TRUE(circle.intersectWith(OdGeLine3d(OdGePoint3d(-10, 3, 0), OdGeVector3d::kXAxis), n, p1, p2));
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(near3(p1, OdGePoint3d(4 * nz, 3, 0), 1e-12));
    EXPECT_TRUE(near3(p2, OdGePoint3d(-4 * nz, 3, 0), 1e-12));
  }
  const OdGeCircArc3d circle(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 5.0);
  int n;
  OdGePoint3d p1, p2;
  // A line through the plane meets the circle in one point at most.
  ASSERT_TRUE(circle.intersectWith(OdGeLine3d(OdGePoint3d(5, 0, -1), OdGeVector3d::kZAxis), n, p1, p2));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(near3(p1, OdGePoint3d(5, 0, 0)));
  EXPECT_FALSE(circle.intersectWith(OdGeLine3d(OdGePoint3d(4, 0, -1), OdGeVector3d::kZAxis), n, p1, p2));
  EXPECT_FALSE(circle.intersectWith(OdGeLine3d(OdGePoint3d(-10, 3, 1), OdGeVector3d::kXAxis), n, p1, p2));
  EXPECT_EQ(n, 0);
  // Bounds of both operands.
  ASSERT_TRUE(circle.intersectWith(OdGeLineSeg3d(OdGePoint3d(0, 3, 0), OdGePoint3d(10, 3, 0)), n, p1, p2));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(near3(p1, OdGePoint3d(4, 3, 0)));
  const OdGeCircArc3d upperLeft(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0, kPi / 2, 3 * kPi / 2);
  ASSERT_TRUE(upperLeft.intersectWith(OdGeLine3d(OdGePoint3d(-10, 3, 0), OdGeVector3d::kXAxis), n, p1, p2));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(near3(p1, OdGePoint3d(-4, 3, 0)));
  // An arc end within the point tolerance still counts.
  const OdGeCircArc3d quarter(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0, 0.0, kPi / 2);
  ASSERT_TRUE(quarter.intersectWith(OdGeLine3d(OdGePoint3d(-10, 0, 0), OdGeVector3d::kXAxis), n, p1, p2));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(near3(p1, OdGePoint3d(5, 0, 0)));
}

// Circles of radius 5 about (0, 0) and (0, 6) meet at (4, 3) and (-4, 3): on the first circle at
// the angles 0.6435 and 2.4981, on the second at 5.6397 and 3.7851. Each arc reports the points in
// its own parameter order.
TEST(GeCircArcIntersect, ArcArcOrderIsTheReceiversParameter) {
  const OdGeCircArc3d a(OdGePoint3d(), OdGeVector3d::kZAxis, 5.0), b(OdGePoint3d(0, 6, 0), OdGeVector3d::kZAxis, 5.0);
  int n;
  OdGePoint3d p1, p2;
  ASSERT_TRUE(a.intersectWith(b, n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(near3(p1, OdGePoint3d(4, 3, 0), 1e-12));
  EXPECT_TRUE(near3(p2, OdGePoint3d(-4, 3, 0), 1e-12));
  ASSERT_TRUE(b.intersectWith(a, n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(near3(p1, OdGePoint3d(-4, 3, 0), 1e-12));
  EXPECT_TRUE(near3(p2, OdGePoint3d(4, 3, 0), 1e-12));

  struct { OdGePoint2d c1; double r1; OdGePoint2d c2; double r2; int num; OdGePoint2d first, second; } cases[] = {
      {{0, 0}, 10, {10, 0}, 10, 2, {5, 8.660254037844386}, {5, -8.660254037844386}},
      {{0, 0}, 5, {10, 0}, 5, 1, {5, 0}, {}},   // touching from outside
      {{0, 0}, 5, {2, 0}, 3, 1, {5, 0}, {}},    // touching from inside
      {{0, 0}, 5, {20, 0}, 5, 0, {}, {}},       // apart
      {{0, 0}, 5, {1, 0}, 1, 0, {}, {}},        // one inside the other
      {{0, 0}, 5, {0, 0}, 3, 0, {}, {}},        // concentric
      {{1, 1}, 5, {1, 1}, 5, 0, {}, {}},        // coincident: no isolated points
  };
  for (const auto& c : cases) {
    const OdGeCircArc2d x(c.c1, c.r1), y(c.c2, c.r2);
    OdGePoint2d q1, q2;
    const bool hit = x.intersectWith(y, n, q1, q2);
    EXPECT_EQ(hit, c.num > 0);
    ASSERT_EQ(n, c.num) << c.c2.x << " " << c.r2;
    if (n > 0) {
      EXPECT_TRUE(near2(q1, c.first, 1e-9));
    }
    if (n > 1) {
      EXPECT_TRUE(near2(q2, c.second, 1e-9));
    }
  }
  // Arc bounds on both sides.
  const OdGeCircArc3d firstQuarter(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0, 0.0, kPi / 2);
  ASSERT_TRUE(firstQuarter.intersectWith(b, n, p1, p2));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(near3(p1, OdGePoint3d(4, 3, 0), 1e-12));
  const OdGeCircArc3d bLeft(OdGePoint3d(0, 6, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0, kPi / 2, 3 * kPi / 2);
  ASSERT_TRUE(a.intersectWith(bLeft, n, p1, p2));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(near3(p1, OdGePoint3d(-4, 3, 0), 1e-12));
}

TEST(GeCircArcIntersect, CirclesInCrossingPlanesAndWithPlanes) {
  // The circle about the origin in z = 0 and the circle of radius 4 about (3, 0, 0) in x = 3 share
  // (3, 4, 0) and (3, -4, 0).
  const OdGeCircArc3d a(OdGePoint3d(), OdGeVector3d::kZAxis, 5.0), b(OdGePoint3d(3, 0, 0), OdGeVector3d::kXAxis, 4.0);
  int n;
  OdGePoint3d p1, p2;
  ASSERT_TRUE(a.intersectWith(b, n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(near3(p1, OdGePoint3d(3, 4, 0), 1e-12));
  EXPECT_TRUE(near3(p2, OdGePoint3d(3, -4, 0), 1e-12));
  // Parallel planes apart: nothing.
  EXPECT_FALSE(a.intersectWith(OdGeCircArc3d(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis, 5.0), n, p1, p2));
  // A plane across the circle.
  ASSERT_TRUE(a.intersectWith(OdGePlane(OdGePoint3d(3, 0, 0), OdGeVector3d(1, 0, 0)), n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(near3(p1, OdGePoint3d(3, 4, 0), 1e-12));
  EXPECT_TRUE(near3(p2, OdGePoint3d(3, -4, 0), 1e-12));
  EXPECT_FALSE(a.intersectWith(OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis), n, p1, p2));  // lying in it
}

// The ellipse x^2/16 + y^2/4 = 1 meets y = 1 at (+-2 sqrt 3, 1), at the parameters pi/6 and 5 pi/6.
TEST(GeEllipArcIntersect, EllipseAndLine) {
  const OdGeEllipArc3d e(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4.0, 2.0);
  int n;
  OdGePoint3d p1, p2;
  ASSERT_TRUE(e.intersectWith(OdGeLine3d(OdGePoint3d(-9, 1, 0), OdGeVector3d::kXAxis), n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(near3(p1, OdGePoint3d(2 * std::sqrt(3.0), 1, 0), 1e-12));
  EXPECT_TRUE(near3(p2, OdGePoint3d(-2 * std::sqrt(3.0), 1, 0), 1e-12));
  ASSERT_TRUE(e.intersectWith(OdGeLine3d(OdGePoint3d(-9, 2, 0), OdGeVector3d::kXAxis), n, p1, p2));
  EXPECT_EQ(n, 1);  // touching at the top
  EXPECT_TRUE(near3(p1, OdGePoint3d(0, 2, 0), 1e-9));
  EXPECT_FALSE(e.intersectWith(OdGeLine3d(OdGePoint3d(-9, 2.01, 0), OdGeVector3d::kXAxis), n, p1, p2));
  ASSERT_TRUE(e.intersectWith(OdGeLine3d(OdGePoint3d(0, 2, -3), OdGeVector3d::kZAxis), n, p1, p2));
  EXPECT_EQ(n, 1);
  const OdGeEllipArc2d e2(OdGePoint2d(), OdGeVector2d::kXAxis, OdGeVector2d::kYAxis, 4.0, 2.0, 0.0, kPi / 2);
  OdGePoint2d q1, q2;
  ASSERT_TRUE(e2.intersectWith(OdGeLine2d(OdGePoint2d(-9, 1), OdGeVector2d::kXAxis), n, q1, q2));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(near2(q1, OdGePoint2d(2 * std::sqrt(3.0), 1), 1e-12));
}

// x^2/16 + y^2/4 = 1 and x^2 + y^2 = 9: y^2 = 7/3, x^2 = 20/3, four points at the ellipse
// parameters 0.8691, 2.2725, 4.0107 and 5.4141 (atan2(y / 2, x / 4)).
TEST(GeCurveCurveInt, ConicsInTheEllipsesParameterOrder) {
  const OdGeEllipArc3d e(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4.0, 2.0);
  const OdGeCircArc3d c(OdGePoint3d(), OdGeVector3d::kZAxis, 3.0);
  const double x = std::sqrt(20.0 / 3.0), y = std::sqrt(7.0 / 3.0);
  const OdGeCurveCurveInt3d ec(e, c);
  ASSERT_EQ(ec.numIntPoints(), 4);
  const OdGePoint3d expected[] = {{x, y, 0}, {-x, y, 0}, {-x, -y, 0}, {x, -y, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(near3(ec.intPoint(i), expected[i], 1e-9)) << i;
    double p1, p2;
    ec.getIntParams(i, p1, p2);
    EXPECT_TRUE(near3(e.evalPoint(p1), expected[i], 1e-9));
    EXPECT_TRUE(near3(c.evalPoint(p2), expected[i], 1e-9));
  }
  // The circle first: its own angles order the points.
  const OdGeCurveCurveInt3d ce(c, e);
  ASSERT_EQ(ce.numIntPoints(), 4);
  EXPECT_TRUE(near3(ce.intPoint(0), expected[0], 1e-9));
  // Two ellipses turned by a quarter against each other meet on the diagonals, x^2 = 16/5.
  const OdGeEllipArc3d f(OdGePoint3d(), OdGeVector3d::kYAxis, OdGeVector3d(-1, 0, 0), 4.0, 2.0);
  const OdGeCurveCurveInt3d ef(e, f);
  ASSERT_EQ(ef.numIntPoints(), 4);
  const double d = std::sqrt(16.0 / 5.0);
  EXPECT_TRUE(near3(ef.intPoint(0), OdGePoint3d(d, d, 0), 1e-9));
  EXPECT_TRUE(near3(ef.intPoint(3), OdGePoint3d(d, -d, 0), 1e-9));
  // Touching ellipse and circle: (4, 0) and (-4, 0).
  const OdGeCurveCurveInt3d touch(e, OdGeCircArc3d(OdGePoint3d(), OdGeVector3d::kZAxis, 4.0));
  ASSERT_EQ(touch.numIntPoints(), 2);
  EXPECT_TRUE(near3(touch.intPoint(0), OdGePoint3d(4, 0, 0), 1e-7));
  EXPECT_TRUE(near3(touch.intPoint(1), OdGePoint3d(-4, 0, 0), 1e-7));
  // The same ellipse twice: no isolated points.
  EXPECT_EQ(OdGeCurveCurveInt3d(e, OdGeEllipArc3d(e)).numIntPoints(), 0);
  EXPECT_EQ(odErrorCode([&] { ec.intPoint(4); }), eInvalidIndex);
}

TEST(GeCurveCurveInt, MixedKindsAndPlaneDimensions) {
  // A polyline zigzag across a circle: each segment by itself, ordered along the polyline.
  OdGePoint3dArray pts;
  pts.append(OdGePoint3d(-10, 3, 0));
  pts.append(OdGePoint3d(10, 3, 0));
  pts.append(OdGePoint3d(10, -3, 0));
  pts.append(OdGePoint3d(-10, -3, 0));
  const OdGePolyline3d zig(pts);
  const OdGeCircArc3d c(OdGePoint3d(), OdGeVector3d::kZAxis, 5.0);
  const OdGeCurveCurveInt3d zc(zig, c);
  ASSERT_EQ(zc.numIntPoints(), 4);
  EXPECT_TRUE(near3(zc.intPoint(0), OdGePoint3d(-4, 3, 0), 1e-12));
  EXPECT_TRUE(near3(zc.intPoint(1), OdGePoint3d(4, 3, 0), 1e-12));
  EXPECT_TRUE(near3(zc.intPoint(2), OdGePoint3d(4, -3, 0), 1e-12));
  EXPECT_TRUE(near3(zc.intPoint(3), OdGePoint3d(-4, -3, 0), 1e-12));
  double p1, p2;
  zc.getIntParams(1, p1, p2);
  EXPECT_NEAR(p1, 0.7, 1e-12);  // (4, 3) is 14 of the 20 units along the first segment
  EXPECT_NEAR(p2, std::atan2(3.0, 4.0), 1e-12);

  const OdGeCurveCurveInt2d lines(OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(2, 2)),
                                  OdGeLineSeg2d(OdGePoint2d(0, 2), OdGePoint2d(2, 0)));
  ASSERT_EQ(lines.numIntPoints(), 1);
  EXPECT_TRUE(near2(lines.intPoint(0), OdGePoint2d(1, 1)));
  const OdGeCurveCurveInt2d ellipseCircle(
      OdGeEllipArc2d(OdGePoint2d(), OdGeVector2d::kXAxis, OdGeVector2d::kYAxis, 4.0, 2.0),
      OdGeCircArc2d(OdGePoint2d(), 3.0));
  EXPECT_EQ(ellipseCircle.numIntPoints(), 4);
}

}  // namespace
