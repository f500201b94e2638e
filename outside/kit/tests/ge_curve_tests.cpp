// Splines, polylines, straight entities, planes, intervals and boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Ge/GeBoundBlock2d.h"
#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeExtents2d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePolyline3d.h"
#include "Ge/GeRay3d.h"
#include "OdAlloc.h"
#include "ge_test_util.h"

namespace {

// Checks curves, planes, intervals and boxes against values worked out by hand, in closed form or
// by a separate computation. The tests share no state: each builds its own objects from literal
// data, reads results back and compares them through near2, near3 or EXPECT_NEAR. Failures are
// checked by passing a lambda to odErrorCode and comparing the returned code. Within a test the
// order can matter, since several objects are reversed, moved or restricted and then measured
// against values saved beforehand. Most tolerances are explicit, and exact equality is kept for
// results that must agree to the last bit.
constexpr double kPi = 3.14159265358979323846;

// Hands over the count and a pointer to the first element, so a knot list can be written in place
// at the call. Nothing is sorted or checked here, which lets the tests pass bad lists such as {0,
// 1, 0.5} on purpose.
OdGeKnotVector knots(std::initializer_list<double> k) { return OdGeKnotVector((int)k.size(), k.begin()); }

// The point alone is the general evaluation's point to the last bit, whatever the degree, the weights,
// the parameter (inside, on knots, outside the range) or the knot multiplicity.
TEST(GeNurbCurve3d, ThePointAloneIsTheGeneralEvaluation) {
  for (int degree : {1, 2, 3, 5, 16}) {
    // Four more control points than the degree leave room for three interior knots at every degree
    // tried.
    const int n = degree + 4;
    OdGePoint3dArray ctrl;
    OdGeDoubleArray w;
    for (int i = 0; i < n; ++i) {
      ctrl.append(OdGePoint3d(i * 1.3, std::sin(i * 0.7) * 5, i % 3 - 1.0));
      // The weights cycle through 0.5, 0.87, 1.24 and 1.61, so they stay positive and unequal and
      // the rational form cannot collapse into the polynomial one.
      w.append(0.5 + (i % 4) * 0.37);
    }
    // The vector needs n + degree + 1 knots: degree + 1 at each end and three between. For degree
    // 2, n is 6 and the nine knots are 0, 0, 0, 1, 1, 3, 4, 4, 4. At degree 1 the double knot
    // allows a jump in the curve at 1, so both evaluations must pick the same side there.
    std::vector<double> k(degree + 1, 0.0);
    for (int i = 1; i < n - degree; ++i) k.push_back(i == 2 ? 1.0 : i);  // a double knot at 1
    k.insert(k.end(), degree + 1, static_cast<double>(n - degree));
    OdGeKnotVector kv(static_cast<int>(k.size()), k.data());
    for (bool rational : {false, true}) {
      const OdGeNurbCurve3d c = rational ? OdGeNurbCurve3d(degree, kv, ctrl, w) : OdGeNurbCurve3d(degree, kv, ctrl);
      // The range is [0, 4] at every degree, so -1 and 9 lie outside it, while 0, 1 and 4 fall on
      // knots and 3.999 just short of the end.
      for (double t : {-1.0, 0.0, 0.3, 1.0, 2.5, 3.999, 4.0, 9.0}) {
        OdGeVector3dArray d;
        const OdGePoint3d general = c.evalPoint(t, 0, d), alone = c.evalPoint(t);
        // Plain == is deliberate: a tolerance would hide a difference in rounding between the two
        // evaluation paths.
        EXPECT_TRUE(general.x == alone.x && general.y == alone.y && general.z == alone.z)
            << "degree " << degree << " rational " << rational << " t " << t;
      }
    }
  }
}

TEST(GeNurbCurve3d, EvaluatesPolynomialAndRationalCurves) {
  // A clamped quadratic with control points (0,0), (1,2), (2,0) is the parabola
  // (2t, 4t(1-t)); at t = 0.25: (0.5, 0.75), first derivative (2, 4 - 8t) = (2, 2), second (0, -8).
  OdGePoint3dArray ctrl;
  ctrl.append(OdGePoint3d(0, 0, 0));
  ctrl.append(OdGePoint3d(1, 2, 0));
  ctrl.append(OdGePoint3d(2, 0, 0));
  const OdGeNurbCurve3d parabola(2, knots({0, 0, 0, 1, 1, 1}), ctrl);
  OdGeVector3dArray d;
  EXPECT_TRUE(near3(parabola.evalPoint(0.25, 2, d), OdGePoint3d(0.5, 0.75, 0), 1e-14));
  // The point is the return value and the array holds derivatives only, so d[0] is the first
  // derivative and d[1] the second.
  EXPECT_TRUE(near3(d[0], OdGeVector3d(2, 2, 0), 1e-13));
  EXPECT_TRUE(near3(d[1], OdGeVector3d(0, -8, 0), 1e-13));
  // Arc length of (2t, 4t - 4t^2) over [0, 1]: the integral of sqrt(4 + (4 - 8t)^2), in closed
  // form sqrt(5) + asinh(2) / 2 = 2.957885715089196.
  EXPECT_NEAR(parabola.length(), 2.957885715089196, 1e-10);
  // Round trip: the length from 0 to 0.5 is measured, then turned back into the parameter at which
  // it was reached.
  EXPECT_NEAR(parabola.paramAtLength(0.0, parabola.length(0.0, 0.5)), 0.5, 1e-9);
  EXPECT_NEAR(parabola.paramOf(OdGePoint3d(0.5, 0.75, 0)), 0.25, 1e-9);
  EXPECT_TRUE(parabola.isOn(OdGePoint3d(1, 1, 0)));

  // The same control polygon with weights 1, sqrt(2)/2, 1 on (1,0), (1,1), (0,1) is a quarter of
  // the unit circle: every point has length 1, and the middle parameter lies at 45 degrees.
  OdGePoint3dArray q;
  q.append(OdGePoint3d(1, 0, 0));
  q.append(OdGePoint3d(1, 1, 0));
  q.append(OdGePoint3d(0, 1, 0));
  OdGeDoubleArray w;
  w.append(1.0);
  // The middle weight is the cosine of half the 90 degree sweep. At t = 0.5 the basis is 1/4, 1/2,
  // 1/4, so x = (0.25 + 0.35355) / (0.25 + 0.35355 + 0.25) = 0.70711, which is on the circle.
  w.append(std::sqrt(0.5));
  w.append(1.0);
  const OdGeNurbCurve3d quarter(2, knots({0, 0, 0, 1, 1, 1}), q, w);
  EXPECT_TRUE(quarter.isRational());
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) EXPECT_NEAR(quarter.evalPoint(t).asVector().length(), 1.0, 1e-14);
  EXPECT_TRUE(near3(quarter.evalPoint(0.5), OdGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-14));
  // d still holds the parabola's derivatives until this call refills it. The derivative's length
  // depends on the parametrization, so only its direction is compared, as a dot product of unit
  // vectors.
  quarter.evalPoint(0.5, 1, d);
  EXPECT_NEAR(d[0].normal().dotProduct(OdGeVector3d(-1, 1, 0).normal()), 1.0, 1e-12);  // tangent of the circle
  EXPECT_NEAR(quarter.length(), kPi / 2, 1e-10);

  int degree;
  bool rational, periodic;
  OdGeKnotVector k;
  OdGePoint3dArray cp;
  OdGeDoubleArray ww;
  quarter.getDefinitionData(degree, rational, periodic, k, cp, ww);
  EXPECT_EQ(degree, 2);
  EXPECT_TRUE(rational);
  EXPECT_FALSE(periodic);
  EXPECT_EQ(k.length(), 6);
  EXPECT_EQ(cp.size(), 3u);
  EXPECT_EQ(ww.size(), 3u);
}

TEST(GeNurbCurve3d, InvalidDefinitionsThrow) {
  OdGePoint3dArray ctrl;
  ctrl.append(OdGePoint3d(0, 0, 0));
  ctrl.append(OdGePoint3d(1, 0, 0));
  ctrl.append(OdGePoint3d(2, 1, 0));
  // Three control points of degree 2 need 3 + 2 + 1 = 6 knots, and five are given.
  EXPECT_EQ(odErrorCode([&] { OdGeNurbCurve3d(2, knots({0, 0, 0, 1, 1}), ctrl); }), eInvalidInput);
  // The knot count fits here, 3 + 3 + 1 = 7, so the fault under test is the degree: a cubic needs
  // at least four control points.
  EXPECT_EQ(odErrorCode([&] { OdGeNurbCurve3d(3, knots({0, 0, 0, 0, 1, 1, 1}), ctrl); }), eInvalidInput);
  // The count is right but the knots step back from 1 to 0.
  EXPECT_EQ(odErrorCode([&] { OdGeNurbCurve3d(2, knots({0, 0, 1, 0, 1, 1}), ctrl); }), eInvalidInput);
  OdGeDoubleArray w;
  w.append(1.0);
  // A zero weight is rejected even though its neighbours are positive.
  w.append(0.0);
  w.append(1.0);
  EXPECT_EQ(odErrorCode([&] { OdGeNurbCurve3d(2, knots({0, 0, 0, 1, 1, 1}), ctrl, w); }), eInvalidInput);
  OdGePoint3dArray one;
  one.append(OdGePoint3d());
  // Braces are needed: with parentheses the statement would declare a variable called one instead
  // of building a curve from the array.
  EXPECT_EQ(odErrorCode([&] { OdGeNurbCurve3d{one}; }), eInvalidInput);
  OdGePoint3dArray twice = ctrl;
  // Repeating the last point gives a chord of length zero, so two fit points would share one
  // chord-length parameter.
  twice.append(OdGePoint3d(2, 1, 0));
  EXPECT_EQ(odErrorCode([&] { OdGeNurbCurve3d{twice}; }), eInvalidInput);
  // Default construction itself succeeds in this test's terms; the error code expected is that of
  // evaluating a curve without a definition.
  EXPECT_EQ(odErrorCode([] { OdGeNurbCurve3d().evalPoint(0.0); }), eDegenerateGeometry);
}

// Reference values from python3 (chord-length parameters, averaged knots, Cox-de Boor basis,
// Gauss-Jordan solve) for the fit points (0,0), (1,2), (3,3), (6,1), (8,4):
//   knots 0,0,0,0, 4.928630387654313, 11.683238505927559 x4
//   C(2.0) = (0.8277277416750215, 1.8103580508028816)
//   C(5.0) = (3.496253330307927, 2.929508994239163)
//   C(9.5) = (6.914633963589768, 0.8103893648293525)
TEST(GeNurbCurve3d, InterpolatesFitPoints) {
  OdGePoint3dArray fit;
  const double xy[5][2] = {{0, 0}, {1, 2}, {3, 3}, {6, 1}, {8, 4}};
  for (const auto& p : xy) fit.append(OdGePoint3d(p[0], p[1], 1.0));
  const OdGeNurbCurve3d curve(fit);
  EXPECT_EQ(curve.degree(), 3);
  EXPECT_EQ(curve.numControlPoints(), 5);
  // Five points of degree 3 give nine knots, four at each end and one inside. That one is the mean
  // of the inner parameters: (2.23607 + 4.47214 + 8.07769) / 3 = 4.92863.
  EXPECT_NEAR(curve.knotAt(4), 4.928630387654313, 1e-12);
  EXPECT_NEAR(curve.knotAt(8), 11.683238505927559, 1e-12);
  struct { double t, x, y; } ref[] = {{2.0, 0.8277277416750215, 1.8103580508028816},
                                      {5.0, 3.496253330307927, 2.929508994239163},
                                      {9.5, 6.914633963589768, 0.8103893648293525}};
  for (const auto& r : ref) EXPECT_TRUE(near3(curve.evalPoint(r.t), OdGePoint3d(r.x, r.y, 1.0), 1e-12)) << r.t;
  // Every fit point lies on the curve at its chord-length parameter.
  double u = 0.0;
  for (unsigned i = 0; i < fit.size(); ++i) {
    if (i > 0) u += fit[i].distanceTo(fit[i - 1]);
    EXPECT_TRUE(near3(curve.evalPoint(u), fit[i], 1e-12));
  }
  EXPECT_EQ(curve.numFitPoints(), 5);
  OdGePoint3d third;
  ASSERT_TRUE(curve.getFitPointAt(2, third));
  EXPECT_TRUE(near3(third, OdGePoint3d(3, 3, 1)));

  // End tangents fix the directions at both ends.
  const OdGeNurbCurve3d tangent(fit, OdGeVector3d(0, 5, 0), OdGeVector3d(1, 0, 0));
  // The two end conditions add two control points to the five that the points alone need.
  EXPECT_EQ(tangent.numControlPoints(), 7);
  OdGeVector3dArray d;
  tangent.evalPoint(0.0, 1, d);
  // Only the direction is checked, as the given tangent has length 5 and the derivative need not
  // match it.
  EXPECT_TRUE(d[0].isCodirectionalTo(OdGeVector3d(0, 1, 0)));
  OdGeInterval iv;
  tangent.getInterval(iv);
  tangent.evalPoint(iv.upperBound(), 1, d);
  EXPECT_TRUE(d[0].isCodirectionalTo(OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(near3(tangent.evalPoint(iv.upperBound()), OdGePoint3d(8, 4, 1), 1e-12));

  // Two points make a straight line; in the plane the same construction holds.
  OdGePoint2dArray two;
  two.append(OdGePoint2d(1, 1));
  two.append(OdGePoint2d(4, 5));
  const OdGeNurbCurve2d line(two);
  EXPECT_EQ(line.degree(), 1);
  // The chord from (1, 1) to (4, 5) is 5 long, so the parameter 2.5 is its middle.
  EXPECT_TRUE(near2(line.evalPoint(2.5), OdGePoint2d(2.5, 3), 1e-14));
}

TEST(GeNurbCurve3d, ReverseAndTransform) {
  OdGePoint3dArray fit;
  fit.append(OdGePoint3d(0, 0, 0));
  fit.append(OdGePoint3d(1, 1, 0));
  fit.append(OdGePoint3d(3, 0, 0));
  fit.append(OdGePoint3d(4, 2, 0));
  OdGeNurbCurve3d c(fit);
  OdGeInterval iv;
  c.getInterval(iv);
  // Saved before c is translated further down, because the later checks compare against the
  // untouched curve.
  const OdGePoint3d at1 = c.evalPoint(1.0);
  OdGeNurbCurve3d r(c);
  r.reverseParam();
  // Reversal keeps the interval, which starts at 0, so the old parameter 1 is found at upper bound
  // - 1.
  EXPECT_TRUE(near3(r.evalPoint(iv.upperBound() - 1.0), at1, 1e-12));
  // A restricted interval keeps the definition and limits the bounded operations.
  OdGeNurbCurve3d part(c);
  ASSERT_TRUE(part.setInterval(OdGeInterval(1.0, 2.0)));
  EXPECT_TRUE(near3(part.evalPoint(1.0), at1, 1e-12));
  // Without arguments length() measures the restricted interval, so it must match the full curve's
  // length between 1 and 2.
  EXPECT_NEAR(part.length(), c.length(1.0, 2.0), 1e-12);
  OdGePoint3d start;
  ASSERT_TRUE(part.hasStartPoint(start));
  EXPECT_TRUE(near3(start, at1, 1e-12));
  EXPECT_FALSE(part.setInterval(OdGeInterval()));
  c.transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5)));
  EXPECT_TRUE(near3(c.evalPoint(1.0), at1 + OdGeVector3d(0, 0, 5), 1e-12));
  OdGePoint3d f;
  // The fit points have to move along with the curve: the last one goes from (4, 2, 0) to (4, 2,
  // 5).
  ASSERT_TRUE(c.getFitPointAt(3, f));
  EXPECT_TRUE(near3(f, OdGePoint3d(4, 2, 5)));
}

TEST(GeLinearEnt3d, ParametersClosestPointsAndKinds) {
  const OdGeLineSeg3d seg(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  // One point before the start, one beside the segment and one past the end. The parameter is the
  // fraction of the length, 5 / 10 = 0.5 for the middle case, and it stops at 0 and 1 instead of
  // running on.
  struct { OdGePoint3d in, out; double param; } cases[] = {
      {{-3, 4, 0}, {0, 0, 0}, 0.0}, {{5, 7, 1}, {5, 0, 0}, 0.5}, {{12, -1, 0}, {10, 0, 0}, 1.0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(near3(seg.closestPointTo(c.in), c.out));
    EXPECT_NEAR(seg.paramOf(c.in), c.param, 1e-15);
  }
  EXPECT_NEAR(seg.distanceTo(OdGePoint3d(5, 3, 4)), 5.0, 1e-15);
  // The same point and direction give different answers by kind: the unbounded line follows the
  // point back to x = -3, while the ray stops at its origin.
  EXPECT_TRUE(near3(OdGeLine3d(OdGePoint3d(), OdGeVector3d(2, 0, 0)).closestPointTo(OdGePoint3d(-3, 4, 0)),
                    OdGePoint3d(-3, 0, 0)));
  EXPECT_TRUE(near3(OdGeRay3d(OdGePoint3d(), OdGeVector3d(2, 0, 0)).closestPointTo(OdGePoint3d(-3, 4, 0)),
                    OdGePoint3d(0, 0, 0)));
  EXPECT_NEAR(seg.length(), 10.0, 0.0);
  EXPECT_TRUE(near3(seg.midPoint(), OdGePoint3d(5, 0, 0)));
  EXPECT_NEAR(seg.paramAtLength(0.0, 2.5), 0.25, 1e-15);
  // A degenerate segment answers its point and refuses a direction.
  const OdGeLineSeg3d dot(OdGePoint3d(1, 1, 1), OdGePoint3d(1, 1, 1));
  EXPECT_TRUE(near3(dot.closestPointTo(OdGePoint3d(5, 5, 5)), OdGePoint3d(1, 1, 1)));
  EXPECT_EQ(odErrorCode([&] { dot.direction(); }), eDegenerateGeometry);

  EXPECT_EQ(seg.type(), OdGe::kLineSeg3d);
  EXPECT_TRUE(seg.isKindOf(OdGe::kLinearEnt3d));
  EXPECT_TRUE(seg.isKindOf(OdGe::kCurve3d));
  EXPECT_TRUE(seg.isKindOf(OdGe::kEntity3d));
  EXPECT_FALSE(seg.isKindOf(OdGe::kCircArc3d));
  EXPECT_TRUE(OdGePlane().isKindOf(OdGe::kSurface));
  const std::unique_ptr<OdGeEntity3d> copy(seg.copy());
  EXPECT_TRUE(copy->isEqualTo(seg));
  copy->translateBy(OdGeVector3d(0, 1, 0));
  EXPECT_FALSE(copy->isEqualTo(seg));
  // The cast is valid because the copy was made from a segment. Moving the copy leaves seg as it
  // was, which the inequality above relies on.
  EXPECT_TRUE(near3(static_cast<OdGeLineSeg3d&>(*copy).endPoint(), OdGePoint3d(10, 1, 0)));
  // Entities sit on the kit's heap: one built in place there is destroyed and freed by hand.
  void* memory = odrxAlloc(sizeof(OdGeCircArc3d));
  OdGeCurve3d* placed = new (memory) OdGeCircArc3d(OdGePoint3d(), OdGeVector3d::kZAxis, 2.0);
  EXPECT_NEAR(placed->length(), 4 * kPi, 1e-12);
  // The destructor has to run before the memory goes back, and odrxFree is the partner of the
  // odrxAlloc call that supplied it.
  placed->~OdGeCurve3d();
  odrxFree(memory);
  // The tangent of a straight entity runs along it.
  OdGeLine3d t;
  ASSERT_TRUE(seg.tangent(OdGePoint3d(3, 0, 0), t));
  EXPECT_TRUE(t.direction().isCodirectionalTo(OdGeVector3d::kXAxis));
  // The point is one unit off the segment, so no tangent is reported.
  EXPECT_FALSE(seg.tangent(OdGePoint3d(3, 1, 0), t));
  OdGeLineSeg3d rev(seg);
  rev.reverseParam();
  EXPECT_TRUE(near3(rev.startPoint(), OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(2, 0)).isOn(OdGePoint2d(1, 0)));
}

TEST(GeCurve3d, SamplesAndPolylines) {
  const OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 10.0, 0.0, kPi);
  OdGePoint3dArray pts;
  OdGeDoubleArray params;
  arc.getSamplePoints(0.0, kPi, 0.0, pts, &params);
  // A chord error of 0 gives twenty equal steps here, and both ends are included, hence 21 points.
  ASSERT_EQ(pts.size(), 21u);
  EXPECT_NEAR(params[1], kPi / 20, 1e-15);
  // A range that runs backwards gives no samples, and the 21 points from the previous call are
  // gone too.
  arc.getSamplePoints(1.0, 0.0, 0.0, pts, &params);
  EXPECT_EQ(pts.size(), 0u);
  // With a chord error every chord's middle stays within it.
  arc.getSamplePoints(0.0, kPi, 0.01, pts, &params);
  ASSERT_GT(pts.size(), 2u);
  for (unsigned i = 1; i < pts.size(); ++i) {
    const OdGePoint3d mid = pts[i - 1] + (pts[i] - pts[i - 1]) * 0.5;
    // The centre is the origin, so the radius minus the distance of the chord's middle is the gap
    // to the arc. With equal steps, 10(1 - cos(h / 2)) <= 0.01 needs h of about 0.0894 at most, or
    // 36 chords over the half circle.
    EXPECT_LE(10.0 - mid.asVector().length(), 0.01);
  }
  // Appending keeps what the arrays hold and adds the same samples after it.
  const OdGePoint3dArray sampled = pts;
  const OdGeDoubleArray sampledParams = params;
  arc.appendSamplePoints(0.0, kPi, 0.01, pts, &params);
  ASSERT_EQ(pts.size(), 2 * sampled.size());
  ASSERT_EQ(params.size(), 2 * sampledParams.size());
  for (unsigned i = 0; i < sampled.size(); ++i) {
    EXPECT_EQ(pts[i], sampled[i]);
    EXPECT_EQ(pts[sampled.size() + i], sampled[i]);
    EXPECT_EQ(params[sampled.size() + i], sampledParams[i]);
  }
  OdGePoint2dArray flat{OdGePoint2d(7, 7)};
  OdGeCircArc2d(OdGePoint2d(), 1.0).appendSamplePoints(0.0, kPi, 0.0, flat);
  // The point already in the array plus 21 samples; the old one stays in front.
  ASSERT_EQ(flat.size(), 22u);
  EXPECT_EQ(flat[0], OdGePoint2d(7, 7));
  EXPECT_TRUE(flat[1].isEqualTo(OdGePoint2d(1, 0)));

  OdGePoint3dArray v;
  v.append(OdGePoint3d(0, 0, 0));
  v.append(OdGePoint3d(3, 4, 0));
  v.append(OdGePoint3d(3, 4, 2));
  // The segments are 5 and 2 long, and the parameter is the segment's index plus the fraction
  // along it. So 1.5 is the middle of the second segment, and length(0.5, 1.5) is 2.5 + 1 = 3.5.
  const OdGePolyline3d pl(v);
  EXPECT_NEAR(pl.length(), 7.0, 1e-15);
  EXPECT_TRUE(near3(pl.evalPoint(1.5), OdGePoint3d(3, 4, 1)));
  EXPECT_NEAR(pl.paramOf(OdGePoint3d(9, 4, 1)), 1.5, 1e-15);
  EXPECT_NEAR(pl.length(0.5, 1.5), 3.5, 1e-15);
  // Six units use up the first segment's 5 and then 1 of the second's 2, which lands on 1.5.
  EXPECT_NEAR(pl.paramAtLength(0.0, 6.0), 1.5, 1e-9);
  EXPECT_TRUE(near3(pl.boundBlock().maxPoint(), OdGePoint3d(3, 4, 2)));
  // Three points have the indices 0 to 2, so 3 is the first one out of range.
  EXPECT_EQ(odErrorCode([&] { pl.fitPointAt(3); }), eInvalidIndex);
  EXPECT_FALSE(pl.isClosed());
}

// A segment from (0,0) to (10,0) followed by the half circle about (10,5) through (15,5) to
// (10,10): parameters [0, 1] and [1, 1 + pi].
TEST(GeCompositeCurve3d, ChainsMembersEndToEnd) {
  OdArray<OdGeCurve3d*> members;
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)));
  // The reference direction (0, -1, 0) starts the arc at (10, 0, 0), exactly where the segment
  // ends. Turning about +Z then leads through (15, 5) to (10, 10).
  members.append(new OdGeCircArc3d(OdGePoint3d(10, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d(0, -1, 0), 5.0, 0.0, kPi));
  const OdGeCompositeCurve3d chain(members);
  OdGeInterval iv;
  chain.getInterval(iv);
  EXPECT_NEAR(iv.upperBound(), 1 + kPi, 1e-15);
  EXPECT_TRUE(near3(chain.evalPoint(0.5), OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(near3(chain.evalPoint(1 + kPi / 2), OdGePoint3d(15, 5, 0), 1e-12));
  EXPECT_NEAR(chain.length(), 10 + 5 * kPi, 1e-12);
  EXPECT_NEAR(chain.paramOf(OdGePoint3d(20, 5, 0)), 1 + kPi / 2, 1e-12);
  int seg;
  EXPECT_NEAR(chain.globalToLocalParam(1.0, seg), 0.0, 0.0);  // a boundary belongs to the later member
  EXPECT_EQ(seg, 1);
  // The arc bulges to x = 15 although both of its ends are at x = 10, so a box around end points
  // alone would be too small.
  EXPECT_TRUE(near3(chain.boundBlock().maxPoint(), OdGePoint3d(15, 10, 0), 1e-12));
  // The vertical x = 12 crosses the half circle at (12, 5 -+ sqrt 21), at arc angles 0.4115 and
  // 2.7301 from the reference (0, -1): in that order along the chain.
  const OdGeCurveCurveInt3d cut(chain, OdGeLine3d(OdGePoint3d(12, 20, 0), OdGeVector3d(0, -1, 0)));
  ASSERT_EQ(cut.numIntPoints(), 2);
  EXPECT_TRUE(near3(cut.intPoint(0), OdGePoint3d(12, 5 - std::sqrt(21.0), 0), 1e-12));
  EXPECT_TRUE(near3(cut.intPoint(1), OdGePoint3d(12, 5 + std::sqrt(21.0), 0), 1e-12));

  OdGeCompositeCurve3d back(chain);
  back.reverseParam();
  EXPECT_TRUE(near3(back.evalPoint(0.0), OdGePoint3d(10, 10, 0), 1e-12));
  back.transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1)));
  // The reversed chain keeps the same parameter range, so the bound read from the original still
  // marks its end, now the segment's old start raised by 1.
  EXPECT_TRUE(near3(back.evalPoint(iv.upperBound()), OdGePoint3d(0, 0, 1), 1e-12));
  EXPECT_FALSE(back.isEqualTo(chain));
  // A non-uniform scaling that the arc cannot follow leaves the whole chain unchanged.
  EXPECT_EQ(odErrorCode([&] { back.transformBy(OdGeMatrix3d::scaling(OdGeScale3d(1, 3, 1))); }), eNotApplicable);
  // Had the scaling been applied, this point would be at y = 30; it must still show only the
  // reversal and the translation.
  EXPECT_TRUE(near3(back.evalPoint(0.0), OdGePoint3d(10, 10, 1), 1e-12));

  OdArray<OdGeCurve3d*> bad;
  // An unbounded line has no ends to join to a neighbour, so it cannot be a member.
  bad.append(new OdGeLine3d());
  EXPECT_EQ(odErrorCode([&] { OdGeCompositeCurve3d{bad}; }), eInvalidInput);
}

TEST(GePlane, ConstructionDistancesAndCoefficients) {
  const OdGePlane byPoints(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  EXPECT_TRUE(near3(byPoints.normal(), OdGeVector3d(0, 0, 1)));
  const OdGePlane p(OdGePoint3d(0, 0, 2), OdGeVector3d(0, 0, -4));
  // The normal is reduced to unit length, giving 3 and not 12, and the sign is negative because
  // the point lies on the side the normal points away from.
  EXPECT_NEAR(p.signedDistanceTo(OdGePoint3d(5, 5, 5)), -3.0, 1e-15);
  EXPECT_TRUE(near3(p.closestPointTo(OdGePoint3d(5, 6, 7)), OdGePoint3d(5, 6, 2)));
  OdGePoint3d proj;
  EXPECT_TRUE(p.project(OdGePoint3d(1, 1, 1), proj));
  EXPECT_TRUE(near3(proj, OdGePoint3d(1, 1, 2)));
  double a, b, c, d;
  OdGePlane(1, 2, 2, -6).getCoefficients(a, b, c, d);  // the plane x + 2y + 2z = 6
  // The coefficients are divided by the length of (1, 2, 2), which is 3: a = 1 / 3 and d = -6 / 3
  // = -2.
  EXPECT_NEAR(a, 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(d, -2.0, 1e-15);
  EXPECT_TRUE(OdGePlane(1, 2, 2, -6).isOn(OdGePoint3d(6, 0, 0)));
  EXPECT_TRUE(byPoints.isCoplanarTo(OdGePlane::kXYPlane));
  EXPECT_TRUE(byPoints.isPerpendicularTo(OdGePlane::kYZPlane));
  // Plane coordinates run along the plane's own axes, so in the YZ plane (2, 3) becomes y = 2 and
  // z = 3.
  EXPECT_TRUE(near3(OdGePoint3d(OdGePlane::kYZPlane, OdGePoint2d(2, 3)), OdGePoint3d(0, 2, 3)));
  EXPECT_EQ(odErrorCode([] { OdGePlane(OdGePoint3d(), OdGeVector3d()); }), eDegenerateGeometry);
  // The three points lie on one line and fix no normal.
  EXPECT_EQ(odErrorCode([] { OdGePlane(OdGePoint3d(), OdGePoint3d(1, 1, 1), OdGePoint3d(2, 2, 2)); }),
            eDegenerateGeometry);
  OdGePoint3d m(1, 2, 3);
  EXPECT_TRUE(near3(m.mirror(OdGePlane::kXYPlane), OdGePoint3d(1, 2, -3)));
}

TEST(GeBounds, IntervalsExtentsBlocksAndKnots) {
  // Bounds given in the wrong order are swapped, so this is [1, 3].
  OdGeInterval iv(3.0, 1.0);
  EXPECT_EQ(iv.lowerBound(), 1.0);
  EXPECT_EQ(iv.length(), 2.0);
  EXPECT_TRUE(iv.contains(3.0 + 1e-13));
  EXPECT_FALSE(iv.contains(3.1));
  // True makes 0 the lower bound and leaves the upper side open.
  OdGeInterval half(true, 0.0);
  EXPECT_TRUE(half.isBoundedBelow());
  EXPECT_FALSE(half.isBounded());
  OdGeInterval common;
  ASSERT_TRUE(iv.intersectWith(OdGeInterval(2.0, 7.0), common));
  EXPECT_EQ(common.lowerBound(), 2.0);
  EXPECT_EQ(common.upperBound(), 3.0);
  EXPECT_FALSE(iv.intersectWith(OdGeInterval(4.0, 7.0), common));

  OdGeExtents3d ext;
  // Fresh extents are not valid until a point has been added.
  EXPECT_FALSE(ext.isValidExtents());
  ext.addPoint(OdGePoint3d(1, 2, 3)).addPoint(OdGePoint3d(-1, 5, 0));
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(-1, 2, 0)));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(1, 5, 3)));
  ext.transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis));
  // The quarter turn sends (x, y) to (-y, x): x in [-1, 1] and y in [2, 5] become x in [-5, -2]
  // and y in [-1, 1].
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(-5, -1, 0), 1e-12));
  OdGeExtents2d e2(OdGePoint2d(0, 0), OdGePoint2d(1, 1));
  EXPECT_TRUE(e2.contains(OdGePoint2d(1, 1)));
  EXPECT_TRUE(e2.isDisjoint(OdGeExtents2d(OdGePoint2d(2, 2), OdGePoint2d(3, 3))));

  OdGeBoundBlock3d block(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 1));
  // With the box mode off the block keeps its turned edges, so the containment checks below test
  // the tilted shape and not an axis-aligned box around it.
  block.setToBox(false);
  block.transformBy(OdGeMatrix3d::rotation(kPi / 4, OdGeVector3d::kZAxis));
  EXPECT_FALSE(block.isBox());
  EXPECT_TRUE(block.contains(OdGePoint3d(0, 0.5, 0.5)));
  // Turned back by 45 degrees this point has y = -0.707, outside the block, although it touches
  // the edge of the axis-aligned box built below.
  EXPECT_FALSE(block.contains(OdGePoint3d(1, 0, 0.5)));
  // Going back to a box encloses the turned corners: (2, 0) is now at (2s, 2s), (2, 1) at (s, 3s)
  // and (0, 1) at (-s, s), which give the limits checked below.
  block.setToBox(true);
  EXPECT_TRUE(block.isBox());
  const double s = std::sqrt(0.5);
  EXPECT_TRUE(near3(block.minPoint(), OdGePoint3d(-s, 0, 0), 1e-12));
  EXPECT_TRUE(near3(block.maxPoint(), OdGePoint3d(2 * s, 3 * s, 1), 1e-12));
  OdGeBoundBlock2d b2;
  // The corners come in the wrong order and are sorted per coordinate.
  b2.set(OdGePoint2d(3, 4), OdGePoint2d(1, 0));
  EXPECT_TRUE(near2(b2.minPoint(), OdGePoint2d(1, 0)));

  OdGeKnotVector k = knots({0, 0, 0, 1, 2, 2, 2});
  EXPECT_EQ(k.multiplicityAt(0), 3);
  EXPECT_EQ(k.numIntervals(), 2);
  EXPECT_TRUE(k.isValid());
  k.setRange(10.0, 14.0);
  // The range [0, 2] is stretched onto [10, 14], so the knot 1 in the middle moves to 12.
  EXPECT_EQ(k[3], 12.0);
  k.reverse();
  // Reversal mirrors the knots within the range, so the first one is still 10.
  EXPECT_EQ(k[0], 10.0);
  EXPECT_FALSE(knots({0, 1, 0.5}).isValid());
}

}  // namespace
