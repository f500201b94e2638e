// Entities to geometry curves and back, splines from fit points and from NURBS data, and the snap
// points of lines, arcs and circles.
#include <gtest/gtest.h>

#include <cmath>

#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePolyline3d.h"
#include "Ge/GeRay3d.h"
#include "ge_test_util.h"

namespace {
const double kPi = 3.14159265358979323846;

// The cases hold their curves as OdGeCurve3d pointers, so the deleter takes the base class
// OdGeEntity3d and deletes through it. It serves both the curves made here with new and the ones
// getOdGeCurve hands back.
struct GeDelete {
  void operator()(OdGeEntity3d* e) const { delete e; }
};
}  // namespace

// Each row gives a geometry curve, the class of entity it must become and the point where it ends.
// The loop makes the entity, checks class and end, turns it back into geometry and checks the same
// end again, so a lost angle or axis shows up in either direction.
TEST(EntConvert, FromGeometryCurvesToTheFittingKind) {
  OdGePoint3dArray poly;
  poly.append(OdGePoint3d(0, 0, 0));
  poly.append(OdGePoint3d(1, 0, 1));
  poly.append(OdGePoint3d(1, 1, 2));
  OdArray<OdGeCurve3d*> members;
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)));
  // The reference vector (0,-1,0) puts angle 0 at (4,0,0), where the line segment stops, so the
  // two members join. Turning by pi about Z through (5,1,0) ends at (4,2,0), the end expected of
  // the composite.
  members.append(new OdGeCircArc3d(OdGePoint3d(4, 1, 0), OdGeVector3d::kZAxis, OdGeVector3d(0, -1, 0), 1.0, 0, kPi));
  struct Case {
    std::unique_ptr<OdGeCurve3d, GeDelete> curve;
    const char16_t* kind;
    OdGePoint3d end;
  };
  std::vector<Case> cases;
  cases.push_back({std::unique_ptr<OdGeCurve3d, GeDelete>(new OdGeLineSeg3d(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 6, 3))),
                   u"OdDbLine", OdGePoint3d(4, 6, 3)});
  cases.push_back({std::unique_ptr<OdGeCurve3d, GeDelete>(
                       new OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2, 0, kPi / 2)),
                   u"OdDbArc", OdGePoint3d(0, 2, 0)});
  // A full circle ends where it starts, at angle 0: centre x 1 plus radius 3 gives (4,1,1).
  cases.push_back({std::unique_ptr<OdGeCurve3d, GeDelete>(new OdGeCircArc3d(OdGePoint3d(1, 1, 1), OdGeVector3d::kZAxis, 3)),
                   u"OdDbCircle", OdGePoint3d(4, 1, 1)});
  // The quarter runs from the major axis at parameter 0 to the minor axis at pi/2, hence the end
  // (0,2,0) with minor radius 2.
  cases.push_back({std::unique_ptr<OdGeCurve3d, GeDelete>(new OdGeEllipArc3d(
                       OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4, 2, 0, kPi / 2)),
                   u"OdDbEllipse", OdGePoint3d(0, 2, 0)});
  cases.push_back({std::unique_ptr<OdGeCurve3d, GeDelete>(new OdGePolyline3d(poly)), u"OdDb3dPolyline",
                   OdGePoint3d(1, 1, 2)});
  cases.push_back({std::unique_ptr<OdGeCurve3d, GeDelete>(new OdGeCompositeCurve3d(members)), u"OdDbPolyline",
                   OdGePoint3d(4, 2, 0)});
  for (const Case& c : cases) {
    OdDbCurve* made = nullptr;
    // This has to be an ASSERT: on failure made may still be null, and the lines below dereference
    // it.
    ASSERT_EQ(eOk, OdDbCurve::createFromOdGeCurve(*c.curve, made));
    // Attaching takes over the reference that came with the new object instead of adding one, so
    // the smart pointer's release at the end of the pass is the one that frees it.
    OdDbCurvePtr curve(made, kOdRxObjAttach);
    EXPECT_EQ(OdString(c.kind), curve->isA()->name());
    OdGePoint3d end;
    ASSERT_EQ(eOk, curve->getEndPoint(end));
    EXPECT_TRUE(near3(end, c.end)) << OdString(c.kind).getLength();
    // And back: the same shape.
    OdGeCurve3d* ge = nullptr;
    ASSERT_EQ(eOk, curve->getOdGeCurve(ge));
    // The returned curve belongs to the caller. The holder deletes it at the end of each pass.
    std::unique_ptr<OdGeCurve3d, GeDelete> hold(ge);
    OdGeInterval iv;
    ge->getInterval(iv);
    // The upper bound of the interval is the end of the curve, which works because every curve in
    // the table is bounded.
    EXPECT_TRUE(near3(ge->evalPoint(iv.upperBound()), c.end));
  }
  OdDbCurve* none = nullptr;
  // A line without ends has no end point to compare, so it stays out of the table and its class
  // alone is checked.
  OdGeLine3d unboundedTwice(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis);
  ASSERT_EQ(eOk, OdDbCurve::createFromOdGeCurve(unboundedTwice, none));
  EXPECT_EQ(OdString(u"OdDbXline"), none->isA()->name());
  // No smart pointer holds this entity, so its reference is given back by hand.
  none->release();
  OdDbLinePtr line = OdDbLine::createObject();
  // An existing entity cannot change its class: a line takes no arc and says so instead of
  // converting.
  EXPECT_EQ(eNotApplicable, line->setFromOdGeCurve(OdGeCircArc3d()));
}

// One spline object goes through the whole test: fit points, then NURBS data, then a reversal and
// a stretch. The later checks build on the state left by the earlier ones, so the order of the
// steps matters.
TEST(EntConvert, SplineFromFitPointsAndNurbsData) {
  OdDbSplinePtr s = OdDbSpline::createObject();
  OdGePoint3dArray fit;
  fit.append(OdGePoint3d(0, 0, 0));
  fit.append(OdGePoint3d(2, 3, 0));
  fit.append(OdGePoint3d(5, 1, 0));
  fit.append(OdGePoint3d(7, 4, 0));
  ASSERT_EQ(eOk, s->setFitData(fit, 3, 1e-10, OdGeVector3d(), OdGeVector3d()));
  EXPECT_TRUE(s->hasFitData());
  EXPECT_EQ(3, s->degree());
  // The curve passes through every fit point, the ends at the ends.
  for (const OdGePoint3d& p : fit) {
    double t;
    EXPECT_EQ(eOk, s->getParamAtPoint(p, t));
  }
  OdGePoint3d a, b;
  s->getStartPoint(a);
  s->getEndPoint(b);
  EXPECT_TRUE(near3(a, fit[0]));
  EXPECT_TRUE(near3(b, fit[3]));
  double len = 0;
  double e;
  s->getEndParam(e);
  ASSERT_EQ(eOk, s->getDistAtParam(e, len));
  // A curve through the fit points cannot be shorter than the straight legs between them. Each leg
  // here is sqrt(13) long, so the bound is about 10.817, less a little for rounding.
  EXPECT_GT(len, fit[0].distanceTo(fit[1]) + fit[1].distanceTo(fit[2]) + fit[2].distanceTo(fit[3]) - 1e-9);
  // Without points the call is refused, and the next check shows that the earlier fit data
  // survives the refusal.
  EXPECT_EQ(eInvalidInput, s->setFitData(OdGePoint3dArray(), 3, 0, OdGeVector3d(), OdGeVector3d()));
  EXPECT_TRUE(s->hasFitData());

  // A quadratic NURBS quarter circle: rational, and exact.
  OdGePoint3dArray cps;
  cps.append(OdGePoint3d(1, 0, 0));
  cps.append(OdGePoint3d(1, 1, 0));
  cps.append(OdGePoint3d(0, 1, 0));
  // Three control points of degree 2 need 3 + 2 + 1 = 6 knots. The triple knots at both ends make
  // the curve start and end on its outer control points.
  OdGeDoubleArray knots{0, 0, 0, 1, 1, 1};
  // The middle weight is the cosine of half the 90 degree arc, sqrt(0.5). With weight 1 the curve
  // would be a parabola and miss the circle.
  OdGeDoubleArray w{1, std::sqrt(0.5), 1};
  ASSERT_EQ(eOk, s->setNurbsData(2, true, false, false, cps, knots, w));
  // Defining the spline by NURBS data drops the fit data it had before.
  EXPECT_FALSE(s->hasFitData());
  OdGePoint3d mid;
  ASSERT_EQ(eOk, s->getPointAtParam(0.5, mid));
  // At 0.5 the basis values are 1/4, 1/2 and 1/4. With the weights, x and y both come to 0.6036 /
  // 0.8536 = 0.7071, which lies at distance 1 from the origin.
  EXPECT_NEAR(1.0, mid.asVector().length(), 1e-12);
  // Two knots where six are needed: refused, and the quarter circle stays in place for the
  // reversal that follows.
  EXPECT_EQ(eInvalidInput, s->setNurbsData(2, false, false, false, cps, OdGeDoubleArray{0, 1}, OdGeDoubleArray()));
  ASSERT_EQ(eOk, s->reverseCurve());
  s->getStartPoint(a);
  EXPECT_TRUE(near3(a, OdGePoint3d(0, 1, 0)));
  // Unequal scaling suits a spline, where an arc refuses it. The reversed curve ended at (1,0,0)
  // and now ends at (2,0,0), and its points satisfy x*x/4 + y*y = 1.
  ASSERT_EQ(eOk, s->transformBy(OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1))));
  s->getEndPoint(b);
  EXPECT_TRUE(near3(b, OdGePoint3d(2, 0, 0)));
  // A spline meets a line numerically.
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(OdGePoint3d(0, 0, 0));
  l->setEndPoint(OdGePoint3d(3, 3, 0));
  OdGePoint3dArray pts;
  ASSERT_EQ(eOk, s->intersectWith(l.get(), OdDb::kOnBothOperands, pts));
  ASSERT_EQ(1u, pts.size());
  // The curve stays in the first quadrant, so the diagonal meets it once, at x = y = 2/sqrt(5),
  // about 0.894. The tolerance is wider than elsewhere because the point comes from a numeric
  // search.
  EXPECT_NEAR(pts[0].x * pts[0].x / 4 + pts[0].y * pts[0].y, 1.0, 1e-6);
}

// Every case asks with the same two points. Near snaps use the pick point (-5,0,0), perpendicular
// snaps the last point (0,7,0). That is why the circle answers (-2,0,0) to the first and (0,2,0)
// with (0,-2,0) to the second.
TEST(EntConvert, SnapPointsOfLinesArcsAndCircles) {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(2);
  // The arc runs from -45 to 135 degrees, so its middle lies at 45. The quadrant points at 0 and
  // 90 degrees are on it, those at 180 and 270 are not.
  arc->setStartAngle(-kPi / 4);
  arc->setEndAngle(3 * kPi / 4);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(2);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(4, 0, 0));
  const double r2 = std::sqrt(2.0);
  struct Case {
    OdDbEntity* entity;
    OdDb::OsnapMode mode;
    std::vector<OdGePoint3d> expect;
  } cases[] = {
      {arc.get(), OdDb::kOsModeEnd, {{r2, -r2, 0}, {-r2, r2, 0}}},
      {arc.get(), OdDb::kOsModeMid, {{r2, r2, 0}}},
      {arc.get(), OdDb::kOsModeQuad, {{2, 0, 0}, {0, 2, 0}}},
      {arc.get(), OdDb::kOsModeCen, {{0, 0, 0}}},
      {circle.get(), OdDb::kOsModeQuad, {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}}},
      {circle.get(), OdDb::kOsModePerp, {{0, 2, 0}, {0, -2, 0}}},
      {circle.get(), OdDb::kOsModeNear, {{-2, 0, 0}}},
      {line.get(), OdDb::kOsModeMid, {{2, 0, 0}}},
      {line.get(), OdDb::kOsModePerp, {{0, 0, 0}}},
      {line.get(), OdDb::kOsModeEnd, {{0, 0, 0}, {4, 0, 0}}},
  };
  for (const Case& c : cases) {
    OdGePoint3dArray pts;
    OdIntArray ids;
    ASSERT_EQ(eOk, c.entity->getOsnapPoints(c.mode, 0, OdGePoint3d(-5, 0, 0), OdGePoint3d(0, 7, 0), OdGeMatrix3d(),
                                            pts, ids));
    // The count is asserted before the loop indexes both lists. Points are then compared pairwise,
    // so their order counts too.
    ASSERT_EQ(c.expect.size(), pts.size()) << int(c.mode);
    for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_TRUE(near3(pts[i], c.expect[i])) << int(c.mode) << " " << i;
  }
  OdGePoint3d at;
  // With the last argument true the line counts as endless, and the foot of (9,1,0) may lie beyond
  // its end at x = 4.
  ASSERT_EQ(eOk, line->getClosestPointTo(OdGePoint3d(9, 1, 0), at, true));
  EXPECT_TRUE(near3(at, OdGePoint3d(9, 0, 0)));
  // Extended, the arc is its whole circle, and (-3,-3,0) lies toward 225 degrees, opposite the
  // arc's middle.
  ASSERT_EQ(eOk, arc->getClosestPointTo(OdGePoint3d(-3, -3, 0), at, true));
  EXPECT_TRUE(near3(at, OdGePoint3d(-r2, -r2, 0)));
  ASSERT_EQ(eOk, arc->getClosestPointTo(OdGePoint3d(-3, -3, 0), at));
  // Without extension the two ends are equally far from the point, so either one is a right
  // answer.
  EXPECT_TRUE(near3(at, OdGePoint3d(r2, -r2, 0)) || near3(at, OdGePoint3d(-r2, r2, 0)));
  // Seen along Y, the nearest point of a tilted line.
  OdDbLinePtr tilted = OdDbLine::createObject();
  tilted->setStartPoint(OdGePoint3d(0, 0, 0));
  tilted->setEndPoint(OdGePoint3d(10, 10, 0));
  // Distance is measured across the view direction, so the point's y of -50 plays no part: the
  // answer is where the line has x = 3.
  ASSERT_EQ(eOk, tilted->getClosestPointTo(OdGePoint3d(3, -50, 0), OdGeVector3d::kYAxis, at));
  EXPECT_TRUE(near3(at, OdGePoint3d(3, 3, 0)));
}

TEST(EntConvert, CurvesAsSplines) {
  OdDbPolylinePtr u = OdDbPolyline::createObject();
  u->addVertexAt(0, OdGePoint2d(0, 0));
  u->addVertexAt(1, OdGePoint2d(10, 0), 1.0);
  u->addVertexAt(2, OdGePoint2d(10, 10));
  u->addVertexAt(3, OdGePoint2d(0, 10));
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(1, 1, 1));
  c->setRadius(3);
  c->setNormal(OdGeVector3d(1, 1, 1));
  OdDbEllipsePtr e = OdDbEllipse::createObject();
  // An elliptical arc from parameter 0.3 to 4.0, with minor radius 4 * 0.5 = 2.
  e->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5, 0.3, 4.0);
  // The polyline has no spline form; arcs and straight pieces of other curves have one.
  OdDbSpline* none = nullptr;
  EXPECT_EQ(eNotApplicable, u->getSpline(none));
  EXPECT_EQ(none, nullptr);
  OdDb3dPolylinePtr p3 = OdDb3dPolyline::createObject();
  for (const OdGePoint3d& at : {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 1), OdGePoint3d(4, 3, 2)}) {
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
    v->setPosition(at);
    p3->appendVertex(v.get());
  }
  OdDbCurve* curves[] = {p3.get(), c.get(), e.get()};
  for (OdDbCurve* curve : curves) {
    OdDbSpline* raw = nullptr;
    ASSERT_EQ(eOk, curve->getSpline(raw));
    OdDbSplinePtr s(raw, kOdRxObjAttach);
    // All three curves come out rational and of degree 2, even the 3D polyline with its straight
    // pieces.
    EXPECT_TRUE(s->isRational());
    EXPECT_EQ(2, s->degree());
    double t0, t1;
    s->getStartParam(t0);
    s->getEndParam(t1);
    // Twenty-one samples, both ends included. The parameters of spline and source need not agree,
    // so each sample is looked up on the source curve as a point.
    for (int k = 0; k <= 20; ++k) {
      OdGePoint3d p;
      ASSERT_EQ(eOk, s->getPointAtParam(t0 + (t1 - t0) * k / 20, p));
      double t;
      EXPECT_EQ(eOk, curve->getParamAtPoint(p, t)) << curve->isA()->name().getLength() << " " << k;
    }
    OdGePoint3d a, b;
    s->getStartPoint(a);
    curve->getStartPoint(b);
    EXPECT_TRUE(near3(a, b));
  }
  OdDbSpline* copy = nullptr;
  OdDbSplinePtr fit = OdDbSpline::createObject();
  OdGePoint3dArray pts;
  pts.append(OdGePoint3d(0, 0, 0));
  pts.append(OdGePoint3d(1, 1, 0));
  pts.append(OdGePoint3d(2, 0, 0));
  fit->setFitData(pts, 3, 0, OdGeVector3d(), OdGeVector3d());
  ASSERT_EQ(eOk, fit->getSpline(copy));
  // A spline's own spline form is a copy that still has its fit points.
  EXPECT_EQ(3, copy->numFitPoints());
  copy->release();
  // Fit point edits.
  ASSERT_EQ(eOk, fit->insertFitPointAt(3, OdGePoint3d(3, 1, 0)));
  EXPECT_EQ(4, fit->numFitPoints());
  ASSERT_EQ(eOk, fit->setFitPointAt(0, OdGePoint3d(-1, 0, 0)));
  OdGePoint3d start;
  fit->getStartPoint(start);
  EXPECT_TRUE(near3(start, OdGePoint3d(-1, 0, 0)));
  // With four fit points the last index is 3, so 4 is refused. Removing 3 then brings the spline
  // back to three points.
  EXPECT_EQ(eInvalidIndex, fit->removeFitPointAt(4));
  ASSERT_EQ(eOk, fit->removeFitPointAt(3));
  EXPECT_EQ(eInvalidInput, fit->setFitTol(-1));
  ASSERT_EQ(eOk, fit->setFitTangents(OdGeVector3d(0, 1, 0), OdGeVector3d(0, -1, 0)));
  OdGeVector3d t0, t1;
  ASSERT_EQ(eOk, fit->getFitTangents(t0, t1));
  EXPECT_TRUE(near3(t1, OdGeVector3d(0, -1, 0)));
  // Weights belong to control points, so a spline defined by fit points does not take one.
  EXPECT_EQ(eNotApplicable, fit->setWeightAt(0, 2.0));
}
