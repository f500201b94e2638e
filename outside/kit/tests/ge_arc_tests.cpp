// Circular and elliptical arcs: construction, parametrisation, points and lengths.
#include <gtest/gtest.h>

#include <cmath>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "ge_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Centres, radii and sweeps below come from the circumcentre formula of the triangle in python3:
//   d = 2(ax(by-cy) + bx(cy-ay) + cx(ay-by)); ux, uy = the usual determinant quotients;
//   sweep = (atan2(c - u) - atan2(a - u)) * sign(turn) mod 2 pi.
struct ThreePointCase {
  OdGePoint2d a, b, c;
  OdGePoint2d center;
  double radius, sweep;
  bool clockwise;
};

const ThreePointCase kThreePoint[] = {
    {{1, 0}, {0, 1}, {-1, 0}, {0, 0}, 1.0, kPi, false},
    {{0, 0}, {5, -5}, {10, 0}, {5, 0}, 5.0, kPi, false},
    {{3, 1}, {5, 5}, {1, 4}, {3.2857142857142856, 3.357142857142857}, 2.3743957340849517, 4.558845197845134, false},
    {{0, 0}, {1, 2}, {4, 0}, {2.0, 0.25}, 2.0155644370746373, 3.3903026426833156, true},
    {{10, 0}, {0, 10}, {0, -10}, {0, 0}, 10.0, 4.71238898038469, false},
};

TEST(GeCircArc3d, ThroughThreePoints) {
  for (const ThreePointCase& c : kThreePoint) {
    const OdGePoint3d a(c.a.x, c.a.y, 2), b(c.b.x, c.b.y, 2), e(c.c.x, c.c.y, 2);
    const OdGeCircArc3d arc(a, b, e);
    EXPECT_TRUE(near3(arc.center(), OdGePoint3d(c.center.x, c.center.y, 2), 1e-12));
    EXPECT_NEAR(arc.radius(), c.radius, 1e-12);
    // The arc turns counter-clockwise about its normal from the first point, its reference vector.
    EXPECT_TRUE(near3(arc.normal(), OdGeVector3d(0, 0, c.clockwise ? -1 : 1)));
    EXPECT_EQ(arc.startAng(), 0.0);
    EXPECT_NEAR(arc.endAng(), c.sweep, 1e-12);
    EXPECT_TRUE(near3(arc.refVec(), (a - arc.center()) / c.radius, 1e-12));
    EXPECT_TRUE(near3(arc.startPoint(), a, 1e-12));
    EXPECT_TRUE(near3(arc.endPoint(), e, 1e-12));
    EXPECT_TRUE(arc.isOn(b, OdGeTol(1e-9)));
    EXPECT_NEAR(arc.length(), c.radius * c.sweep, 1e-10);

    const OdGeCircArc2d flat(c.a, c.b, c.c);
    EXPECT_TRUE(near2(flat.center(), c.center, 1e-12));
    EXPECT_EQ(flat.isClockWise(), c.clockwise);
    EXPECT_NEAR(flat.endAng() - flat.startAng(), c.sweep, 1e-12);
    EXPECT_TRUE(near2(flat.startPoint(), c.a, 1e-12));
    EXPECT_TRUE(near2(flat.endPoint(), c.c, 1e-12));
  }
}

TEST(GeCircArc3d, ThreePointsInSpace) {
  // A quarter circle of radius 2 about (1,1,1) in the plane x = 1, seen from +X counter-clockwise.
  const OdGeCircArc3d arc(OdGePoint3d(1, 3, 1), OdGePoint3d(1, 1 + std::sqrt(2.0), 1 + std::sqrt(2.0)), OdGePoint3d(1, 1, 3));
  EXPECT_TRUE(near3(arc.center(), OdGePoint3d(1, 1, 1), 1e-12));
  EXPECT_TRUE(near3(arc.normal(), OdGeVector3d(1, 0, 0), 1e-12));
  EXPECT_NEAR(arc.endAng(), kPi / 2, 1e-12);
  EXPECT_TRUE(near3(arc.evalPoint(kPi / 2), OdGePoint3d(1, 1, 3), 1e-12));
}

TEST(GeCircArc3d, DegenerateThreePointsThrow) {
  EXPECT_EQ(odErrorCode([] { OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1), OdGePoint3d(3, 3, 3)); }),
            eDegenerateGeometry);
  EXPECT_EQ(odErrorCode([] { OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(3, 0, 0)); }),
            eDegenerateGeometry);
  EXPECT_EQ(odErrorCode([] { OdGeCircArc2d(OdGePoint2d(0, 0), OdGePoint2d(5, 1e-12), OdGePoint2d(10, 0)); }),
            eDegenerateGeometry);
  // The arc keeps its state when set() fails.
  OdGeCircArc3d arc(OdGePoint3d(1, 1, 1), OdGeVector3d::kZAxis, 4.0);
  EXPECT_EQ(odErrorCode([&] { arc.set(OdGePoint3d(), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)); }),
            eDegenerateGeometry);
  EXPECT_NEAR(arc.radius(), 4.0, 0.0);
  EXPECT_EQ(odErrorCode([&] { arc.set(OdGePoint3d(), OdGeVector3d(), 1.0); }), eInvalidInput);
  EXPECT_EQ(odErrorCode([&] { arc.set(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(0, 0, 2), 1.0, 0, 1); }),
            eInvalidInput);
  EXPECT_EQ(odErrorCode([&] { arc.setRadius(-1.0); }), eInvalidInput);
  // Values that are not numbers are refused rather than carried into the arc.
  const double nan = std::nan("");
  EXPECT_EQ(odErrorCode([&] { arc.setAngles(0.0, nan); }), eInvalidInput);
  EXPECT_EQ(odErrorCode([&] { arc.set(OdGePoint3d(nan, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 0, 0)); }),
            eInvalidInput);
  EXPECT_EQ(odErrorCode([] { OdGeCircArc2d(OdGePoint2d(0, 0), OdGePoint2d(1, 0), std::nan("")); }), eInvalidInput);
  EXPECT_TRUE(std::isfinite(arc.endAng()));
  EXPECT_NEAR(arc.radius(), 4.0, 0.0);
}

// Expected values from python3: r = c/4 * (|b| + 1/|b|), arc middle = chord middle + right normal *
// (b c / 2), centre = arc middle - right normal * r * sign(b), included angle 4 atan|b|.
struct BulgeCase {
  OdGePoint2d start, end;
  double bulge;
  OdGePoint2d arcMiddle, center;
  double radius, sweep;
};

const BulgeCase kBulge[] = {
    {{0, 0}, {10, 0}, 1.0, {5, -5}, {5, 0}, 5.0, kPi},
    {{0, 0}, {10, 0}, -1.0, {5, 5}, {5, 0}, 5.0, kPi},
    {{0, 0}, {10, 0}, 0.41421356237309503, {5, -2.071067811865475}, {5, 5}, 7.071067811865475, kPi / 2},
    {{0, 0}, {10, 0}, -0.41421356237309503, {5, 2.071067811865475}, {5, -5}, 7.071067811865475, kPi / 2},
    {{2, 1}, {2, 7}, 0.5, {3.5, 4.0}, {-0.25, 4.0}, 3.75, 1.8545904360032244},
    {{1, 1}, {4, 5}, -2.0, {-1.5, 6.0}, {1.0, 4.125}, 3.125, 4.428594871176362},
    {{0, 0}, {0, 4}, 3.0, {6.0, 2.0}, {2.6666666666666665, 2.0}, 3.3333333333333335, 4.996183089593018},
};

TEST(GeCircArc2d, FromBulge) {
  for (const BulgeCase& c : kBulge) {
    const OdGeCircArc2d arc(c.start, c.end, c.bulge);
    EXPECT_TRUE(near2(arc.center(), c.center, 1e-12)) << c.bulge;
    EXPECT_NEAR(arc.radius(), c.radius, 1e-12);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-12);
    EXPECT_EQ(arc.isClockWise(), c.bulge < 0.0);
    EXPECT_TRUE(near2(arc.startPoint(), c.start, 1e-12));
    EXPECT_TRUE(near2(arc.endPoint(), c.end, 1e-12));
    EXPECT_TRUE(near2(arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())), c.arcMiddle, 1e-12));
    EXPECT_NEAR(arc.bulge(), c.bulge, 1e-12);
    EXPECT_NEAR(arc.length(), c.radius * c.sweep, 1e-10);
    // The same arc given by the height of its middle above the chord.
    const double height = c.bulge * c.start.distanceTo(c.end) / 2.0;
    const OdGeCircArc2d byHeight(c.start, c.end, height, true);
    EXPECT_TRUE(near2(byHeight.center(), c.center, 1e-12));
    EXPECT_EQ(byHeight.isClockWise(), c.bulge < 0.0);
  }
  EXPECT_EQ(odErrorCode([] { OdGeCircArc2d(OdGePoint2d(0, 0), OdGePoint2d(1, 0), 0.0); }), eInvalidInput);
  EXPECT_EQ(odErrorCode([] { OdGeCircArc2d(OdGePoint2d(1, 1), OdGePoint2d(1, 1), 0.5); }), eDegenerateGeometry);
}

TEST(GeCircArc3d, AnglesRunFromReferenceAboutNormal) {
  // Reference vector along Y, normal along X: angle pi/2 points along normal x ref = Z.
  OdGeCircArc3d arc(OdGePoint3d(1, 2, 3), OdGeVector3d(2, 0, 0), OdGeVector3d(1e-3, 5, 0), 2.0, 0.0, kPi);
  EXPECT_TRUE(near3(arc.refVec(), OdGeVector3d(0, 1, 0), 1e-12));  // made perpendicular and unit
  EXPECT_TRUE(near3(arc.normal(), OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(near3(arc.evalPoint(kPi / 2), OdGePoint3d(1, 2, 5), 1e-12));
  // End angles are moved by whole turns behind the start; equal angles give a full circle.
  struct { double s, e, expectedEnd; } angles[] = {
      {0.0, kPi, kPi}, {3 * kPi / 2, kPi / 2, 5 * kPi / 2}, {-kPi / 2, kPi / 2, kPi / 2}, {1.0, 1.0, 1.0 + 2 * kPi},
      {0.0, 5 * kPi, kPi}, {0.0, 2 * kPi, 2 * kPi},
  };
  for (const auto& a : angles) {
    arc.setAngles(a.s, a.e);
    EXPECT_EQ(arc.startAng(), a.s);
    EXPECT_NEAR(arc.endAng(), a.expectedEnd, 1e-12) << a.s << " " << a.e;
  }
  // A full circle from centre, normal and radius starts on the arbitrary-axis reference.
  const OdGeCircArc3d down(OdGePoint3d(), OdGeVector3d(0, 0, -1), 1.0);
  EXPECT_TRUE(near3(down.refVec(), OdGeVector3d(-1, 0, 0)));
  EXPECT_TRUE(down.isClosed());
  EXPECT_TRUE(near3(down.evalPoint(kPi / 2), OdGePoint3d(0, 1, 0), 1e-15));
}

TEST(GeCircArc3d, DerivativesTangentsAndParamAtLength) {
  const OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.0, kPi);
  OdGeVector3dArray d;
  const OdGePoint3d p = arc.evalPoint(kPi / 2, 2, d);
  EXPECT_TRUE(near3(p, OdGePoint3d(0, 2, 0), 1e-15));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(near3(d[0], OdGeVector3d(-2, 0, 0), 1e-15));
  EXPECT_TRUE(near3(d[1], OdGeVector3d(0, -2, 0), 1e-15));
  OdGeLine3d tangentLine;
  ASSERT_TRUE(arc.tangent(OdGePoint3d(2, 0, 0), tangentLine));
  EXPECT_TRUE(near3(tangentLine.direction(), OdGeVector3d(0, 1, 0)));
  EXPECT_FALSE(arc.tangent(OdGePoint3d(0, 0, 0), tangentLine));  // the centre is not on the arc
  EXPECT_NEAR(arc.paramAtLength(0.0, kPi), kPi / 2, 1e-15);
  EXPECT_NEAR(arc.paramAtLength(kPi, 1.0, false), kPi - 0.5, 1e-15);
  EXPECT_NEAR(arc.length(0.5, 0.0), 1.0, 1e-15);
  OdGePoint3dArray samples;
  arc.getSamplePoints(3, samples);
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_TRUE(near3(samples[1], OdGePoint3d(0, 2, 0), 1e-15));
}

TEST(GeCircArc3d, ClosestPointParamOfAndIsOn) {
  const OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0, 0.0, kPi / 2);
  const double h = 5.0 / std::sqrt(2.0);
  struct { OdGePoint3d in, out; } cases[] = {
      {{10, 10, 0}, {h, h, 0}},
      {{10, 10, 7}, {h, h, 0}},      // above the plane: projected first
      {{10, -1, 0}, {5, 0, 0}},      // beyond the start
      {{-1, 10, 0}, {0, 5, 0}},      // beyond the end
      {{0, 0, 3}, {5, 0, 0}},        // on the axis: the start point
      {{-10, -11, 0}, {5, 0, 0}},    // nearer the start by angle
  };
  for (const auto& c : cases) EXPECT_TRUE(near3(arc.closestPointTo(c.in), c.out, 1e-12));
  EXPECT_NEAR(arc.paramOf(OdGePoint3d(0, 5, 0)), kPi / 2, 1e-15);
  EXPECT_TRUE(arc.isOn(OdGePoint3d(3, 4, 0)));
  EXPECT_FALSE(arc.isOn(OdGePoint3d(3, -4, 0)));
  EXPECT_FALSE(arc.isOn(OdGePoint3d(3, 4, 1e-9)));
  double param = 0.0;
  EXPECT_TRUE(arc.isOn(OdGePoint3d(0, 5, 0), param));
  EXPECT_NEAR(param, kPi / 2, 1e-15);
  EXPECT_TRUE(arc.isInside(OdGePoint3d(1, 1, 0)));

  const OdGeCircArc2d flat(OdGePoint2d(1, 1), 2.0, 0.0, kPi, OdGeVector2d::kXAxis, true);  // clockwise: below
  EXPECT_TRUE(near2(flat.evalPoint(kPi / 2), OdGePoint2d(1, -1), 1e-15));
  EXPECT_TRUE(near2(flat.closestPointTo(OdGePoint2d(1, -5)), OdGePoint2d(1, -1), 1e-12));
  EXPECT_TRUE(near2(flat.closestPointTo(OdGePoint2d(2, 5)), OdGePoint2d(3, 1), 1e-12));  // nearer the start
}

TEST(GeCircArc3d, ReverseAndTransformKeepThePoints) {
  OdGeCircArc3d arc(OdGePoint3d(1, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.2, 1.5);
  const OdGePoint3d s = arc.startPoint(), e = arc.endPoint(), m = arc.evalPoint(0.85);
  arc.reverseParam();
  EXPECT_TRUE(near3(arc.startPoint(), e, 1e-12));
  EXPECT_TRUE(near3(arc.endPoint(), s, 1e-12));
  EXPECT_TRUE(arc.isOn(m));
  EXPECT_LT(arc.startAng(), arc.endAng());

  OdGeCircArc3d moved(OdGePoint3d(1, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.0, kPi / 2);
  const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis));
  moved.transformBy(mirror);
  EXPECT_TRUE(near3(moved.startPoint(), OdGePoint3d(-3, 0, 0), 1e-12));
  EXPECT_TRUE(near3(moved.endPoint(), OdGePoint3d(-1, 2, 0), 1e-12));
  EXPECT_TRUE(near3(moved.normal(), OdGeVector3d(0, 0, -1), 1e-12));
  moved.transformBy(OdGeMatrix3d::scaling(2.0));
  EXPECT_NEAR(moved.radius(), 4.0, 1e-12);
  EXPECT_EQ(odErrorCode([&] { moved.transformBy(OdGeMatrix3d::scaling(OdGeScale3d(1, 2, 1))); }), eNotApplicable);
  EXPECT_NEAR(moved.radius(), 4.0, 1e-12);

  OdGeCircArc2d flat(OdGePoint2d(0, 0), OdGePoint2d(10, 0), 1.0);
  flat.transformBy(OdGeMatrix2d::mirroring(OdGePoint2d(), OdGeVector2d::kXAxis));
  EXPECT_TRUE(flat.isClockWise());
  EXPECT_TRUE(near2(flat.evalPoint(0.5 * (flat.startAng() + flat.endAng())), OdGePoint2d(5, 5), 1e-12));
}

TEST(GeEllipArc3d, ParametrisationAndClosestPoints) {
  const OdGeEllipArc3d e(OdGePoint3d(1, 1, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(1, 3, 0), 4.0, 2.0);
  EXPECT_TRUE(near3(e.minorAxis(), OdGeVector3d(0, 1, 0)));  // made perpendicular to the major axis
  EXPECT_TRUE(near3(e.normal(), OdGeVector3d(0, 0, 1)));
  EXPECT_TRUE(near3(e.evalPoint(kPi / 2), OdGePoint3d(1, 3, 0), 1e-15));
  EXPECT_TRUE(near3(e.closestPointTo(OdGePoint3d(1, 6, 0)), OdGePoint3d(1, 3, 0), 1e-9));
  EXPECT_TRUE(near3(e.closestPointTo(OdGePoint3d(8, 1, 0)), OdGePoint3d(5, 1, 0), 1e-9));
  EXPECT_NEAR(e.paramOf(OdGePoint3d(1 + 4 * std::cos(1.0), 1 + 2 * std::sin(1.0), 0)), 1.0, 1e-9);
  // Perimeter of the 4 x 2 ellipse: the midpoint rule over 200000 steps in python3 gives
  // sum(hypot(4 sin t, 2 cos t)) dt = 19.376896441095.
  EXPECT_NEAR(e.length(), 19.376896441095, 1e-9);
  EXPECT_EQ(odErrorCode([] { OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(2, 0, 0), 1, 1); }),
            eInvalidInput);
  // The circle seen as an ellipse keeps its points and parameters.
  const OdGeCircArc3d c(OdGePoint3d(), OdGeVector3d(0, 0, -1), OdGeVector3d(0, 1, 0), 3.0, 0.5, 2.0);
  const OdGeEllipArc3d ec(c);
  EXPECT_TRUE(near3(ec.evalPoint(1.3), c.evalPoint(1.3), 1e-14));
  const OdGeEllipArc2d e2(OdGePoint2d(5, 5), OdGeVector2d::kXAxis, OdGeVector2d(0, -1), 3.0, 1.0);
  EXPECT_TRUE(near2(e2.evalPoint(kPi / 2), OdGePoint2d(5, 4), 1e-15));
  EXPECT_TRUE(e2.isClockWise());
}

}  // namespace

// The arc tangent to three segments: of the in-circle and ex-circles of the triangle their lines make,
// the one that touches all three within their bounds.
TEST(GeCircArc3dTangent, ArcTouchingThreeSegments) {
  const OdGeLineSeg3d leg1(OdGePoint3d(1, 0, 0), OdGePoint3d(5, 0, 0));
  const OdGeLineSeg3d chord(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0));
  const OdGeLineSeg3d leg2(OdGePoint3d(0, 1, 0), OdGePoint3d(0, 5, 0));
  OdGeCircArc3d arc;
  double p1 = -1, p2 = -1, p3 = -1;
  bool ok = false;
  arc.set(leg1, chord, leg2, p1, p2, p3, ok);
  ASSERT_TRUE(ok);
  const double r = 1.0 / (2.0 - std::sqrt(2.0));  // the ex-circle beyond the chord
  EXPECT_NEAR(arc.radius(), r, 1e-9);
  EXPECT_TRUE(arc.center().isEqualTo(OdGePoint3d(r, r, 0)));
  EXPECT_TRUE(arc.startPoint().isEqualTo(OdGePoint3d(r, 0, 0)));
  EXPECT_TRUE(arc.endPoint().isEqualTo(OdGePoint3d(0, r, 0)));
  EXPECT_NEAR(p2, 0.5, 1e-9);
  EXPECT_TRUE(leg1.evalPoint(p1).isEqualTo(arc.startPoint()));

  // Segments too short for any circle, parallel lines and a curve that is not straight: no arc.
  const OdGeLineSeg3d shortLeg(OdGePoint3d(1, 0, 0), OdGePoint3d(1.2, 0, 0));
  const OdGeLineSeg3d parallel(OdGePoint3d(0, 3, 0), OdGePoint3d(5, 3, 0));
  const OdGeCircArc3d circle(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 1.0);
  const OdGeCircArc3d before = arc;
  for (const OdGeCurve3d* third : {static_cast<const OdGeCurve3d*>(&leg2), static_cast<const OdGeCurve3d*>(&parallel),
                                    static_cast<const OdGeCurve3d*>(&circle)}) {
    const OdGeCurve3d& first = third == &leg2 ? static_cast<const OdGeCurve3d&>(shortLeg) : leg1;
    ok = true;
    arc.set(first, third == &parallel ? static_cast<const OdGeCurve3d&>(leg1) : chord, *third, p1, p2, p3, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(arc.center().isEqualTo(before.center()));
  }
}
