// Curve intersections, tangents and bulges, angles, planes and axes, the host arc bridge, the jig input
// conversions, arc stretching and unit scaling and rounding.
#include <dlfcn.h>

#include <cmath>
#include <memory>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "BarUnits.h"
#include "BarVectors.h"
#include "CallFunctions.h"
#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeLine3d.h"
#include "bar_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kTanPi8 = std::tan(kPi / 8);

OdDbPolylinePtr polyline(std::initializer_list<OdGePoint3d> points, std::initializer_list<double> bulges = {}) {
  OdGePoint3dArray p;
  for (const OdGePoint3d& q : points) p.append(q);
  OdGeDoubleArray b;
  for (double v : bulges) b.append(v);
  OdDbPolylinePtr result;
  EXPECT_EQ(MakePolylineFromPoints(p, &b, OdGeVector3d::kZAxis, result), 0);
  return result;
}

#define EXPECT_POINT(actual, expected) EXPECT_TRUE((actual).isEqualTo(expected, OdGeTol(1e-6))) \
  << (actual).x << " " << (actual).y << " " << (actual).z

}  // namespace

TEST(BarGeometry, PolylineMeetsLineOnTheFirstSegmentExtended) {
  OdDbPolylinePtr corner = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  struct Case {
    OdGeLine3d line;
    OdGePoint3d hit;
  } cases[] = {
      {OdGeLine3d(OdGePoint3d(5, -3, 0), OdGeVector3d::kYAxis), {5, 0, 0}},
      {OdGeLine3d(OdGePoint3d(-4, 20, 0), OdGeVector3d::kXAxis), {10, 20, 0}},  // the second segment extended
  };
  for (const Case& c : cases) {
    OdGePoint3d p, q;
    int count = 0;
    ASSERT_TRUE(IntersectPolylineWithLine(c.line, corner.get(), p, q, &count));
    EXPECT_POINT(p, c.hit);
    EXPECT_EQ(count, 1);
  }
  // A half circle meets a line twice; the point nearer to the arc's start comes first in the full list.
  OdDbPolylinePtr half = polyline({{10, 0, 0}, {0, 0, 0}}, {1.0});
  OdGePoint3dArray all;
  ASSERT_TRUE(IntersectPolylineWithLineAll(OdGeLine3d(OdGePoint3d(0, 3, 0), OdGeVector3d::kXAxis), half.get(), all));
  ASSERT_EQ(all.length(), 2u);
  EXPECT_POINT(all[0], OdGePoint3d(9, 3, 0));
  EXPECT_POINT(all[1], OdGePoint3d(1, 3, 0));
  EXPECT_FALSE(IntersectPolylineWithLineAll(OdGeLine3d(OdGePoint3d(0, 9, 0), OdGeVector3d::kXAxis), half.get(), all));
}

TEST(BarGeometry, LineMeetsBoundedSegmentsSeenAlongTheNormal) {
  OdDbPolylinePtr corner = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  OdGePoint3d p;
  // A line above the plane, seen from above it crosses the second segment.
  EXPECT_TRUE(IntersectLineWithPolyline(OdGeLine3d(OdGePoint3d(0, 5, 7), OdGeVector3d::kXAxis), corner.get(), p));
  EXPECT_POINT(p, OdGePoint3d(10, 5, 7));
  EXPECT_FALSE(IntersectLineWithPolyline(OdGeLine3d(OdGePoint3d(0, 20, 0), OdGeVector3d::kXAxis), corner.get(), p));
}

TEST(BarGeometry, CurvesAndPointChainsMeetPlanes) {
  OdDbPolylinePtr open = polyline({{0, 0, 0}, {10, 0, 0}});
  const OdGePlane across(OdGePoint3d(4, 0, 0), OdGeVector3d::kXAxis);
  OdGePoint3d p, q;
  int count = 0;
  ASSERT_TRUE(IntersectCurveWithPlane(open.get(), across, p, q, count, false));
  EXPECT_POINT(p, OdGePoint3d(4, 0, 0));
  // Beyond the end: only an end within 0.1 of the plane helps, and only when extending.
  const OdGePlane near(OdGePoint3d(10.05, 0, 0), OdGeVector3d::kXAxis);
  EXPECT_FALSE(IntersectCurveWithPlane(open.get(), near, p, q, count, false));
  ASSERT_TRUE(IntersectCurveWithPlane(open.get(), near, p, q, count, true));
  EXPECT_POINT(p, OdGePoint3d(10.05, 0, 0));
  EXPECT_FALSE(IntersectCurveWithPlane(open.get(), OdGePlane(OdGePoint3d(12, 0, 0), OdGeVector3d::kXAxis), p, q,
                                       count, true));

  OdGePoint3dArray chain;
  chain.append(OdGePoint3d(0, 0, 0));
  chain.append(OdGePoint3d(10, 0, 0));
  chain.append(OdGePoint3d(0, 5, 0));
  OdDb3dPolylinePtr poly3d = Create3dPolyline(OdDb::k3dSimplePoly, chain);
  const OdGePlane far(OdGePoint3d(-5, 0, 0), OdGeVector3d::kXAxis);
  EXPECT_FALSE(IntersectPolylineWithPlane(poly3d.get(), far, p, true, false));
  ASSERT_TRUE(IntersectPolylineWithPlane(poly3d.get(), far, p, true, true));  // the first segment as a line
  EXPECT_POINT(p, OdGePoint3d(-5, 0, 0));
  ASSERT_TRUE(IntersectPolylineWithPlane(poly3d.get(), far, p, false, true));  // the last one
  EXPECT_POINT(p, OdGePoint3d(-5, 7.5, 0));
  OdGePoint3dArray hits;
  EXPECT_TRUE(IntersectPointChainWithPlane(chain, across, hits));
  EXPECT_EQ(hits.length(), 2u);
  OdGePoint3dArray one;
  one.append(OdGePoint3d::kOrigin);
  EXPECT_FALSE(IntersectPointChainWithPlane(one, across, hits));
  IntersectLineWithPlane(p, across, OdGeVector3d::kYAxis, OdGePoint3d(1, 1, 1));  // parallel: the point itself
  EXPECT_POINT(p, OdGePoint3d(1, 1, 1));
}

TEST(BarGeometry, BulgesAndTangentAngles) {
  const OdGePoint3d a(10, 0, 0), b(0, 10, 0), c(0, 0, 0);
  struct Case {
    double tangent, bulge;
  } fromPoints[] = {{kPi / 2, kTanPi8}, {3 * kPi / 2, std::tan(-3 * kPi / 8)}};
  for (const Case& t : fromPoints) {
    double bulge = 0;
    BulgeFromArcPoints(a, b, c, t.tangent, bulge, false);
    EXPECT_NEAR(bulge, t.bulge, 1e-9) << t.tangent;
  }
  double bulge = 0;
  TangentArcBulge(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), 3 * kPi / 2, bulge);
  EXPECT_NEAR(bulge, 1.0, 1e-9);
  bulge = 0.7;
  TangentArcBulge(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), 0.0, bulge);  // along the chord: straight
  EXPECT_EQ(bulge, 0.0);

  OdGePoint3d centre;
  EXPECT_NEAR(BulgeTangentAngle(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), 1.0, true, centre), 3 * kPi / 2, 1e-9);
  EXPECT_POINT(centre, OdGePoint3d(5, 0, 0));
  EXPECT_NEAR(BulgeTangentAngle(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), 1.0, false, centre), kPi / 2, 1e-9);
  EXPECT_NEAR(BulgeTangentAngle(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 10, 0), 0.0, true, centre), kPi / 2, 1e-12);

  // The tangent of a polyline follows the direction of travel, on lines and arcs alike.
  OdDbPolylinePtr path = polyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0.0, 1.0});
  OdGeVector3d d;
  ASSERT_EQ(PolylineTangentAtPoint(path.get(), OdGePoint3d(5, 0, 0), d), 0);
  EXPECT_TRUE(d.isCodirectionalTo(OdGeVector3d::kXAxis));
  ASSERT_EQ(PolylineTangentAtPoint(path.get(), OdGePoint3d(15, -5, 0), d), 0);
  EXPECT_TRUE(d.isCodirectionalTo(OdGeVector3d::kXAxis));
  EXPECT_EQ(PolylineTangentAtPoint(path.get(), OdGePoint3d(5, 5, 0), d), 149);
}

// A point on a segment: lines, arcs and repeated vertices, ends included, within the tolerance asked (never
// below the default); a segment prepared once answers as the single question.
TEST(BarGeometry, PointsOnPolylineSegments) {
  OdDbPolylinePtr path = polyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0.0, 1.0});
  path->addVertexAt(3, OdGePoint2d(20, 0));  // a repeated vertex: a segment of no length
  ASSERT_EQ(path->segType(2), OdDbPolyline::kCoincident);
  struct Case {
    unsigned segment;
    OdGePoint3d point;
    double tolerance;
    bool on;
  } cases[] = {
      {0, {5, 0, 0}, 0.0, true},      {0, {5, 1e-3, 0}, 0.0, false}, {0, {5, 1e-3, 0}, 1e-2, true},
      {0, {10, 0, 7}, 0.0, true},     {0, {10.5, 0, 0}, 1e-2, false}, {0, {-1e-12, 0, 0}, 0.0, true},
      {1, {15, -5, 0}, 0.0, true},    {1, {15, 5, 0}, 0.0, false},   {1, {10, 0, 0}, 0.0, true},
      {1, {15, -5.001, 0}, 1e-2, true}, {2, {20, 0, 0}, 0.0, true},  {2, {20, 1, 0}, 0.0, false},
      {3, {20, 0, 0}, 0.0, false},
      // Past the segment's ends and box, but within the tolerance.
      {0, {10.005, 0.005, 0}, 1e-2, true}, {0, {-0.005, -0.005, 0}, 1e-2, true},
      {1, {20.005, 0.005, 0}, 1e-2, true}, {1, {15, 5.5, 0}, 1e-2, false},
      {0, {1e9, 0, 0}, 1e-2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointOnPolylineSegment(path.get(), c.segment, c.point, c.tolerance), c.on)
        << c.segment << " " << c.point.x << " " << c.point.y;
    const PolylineSegmentTest prepared(path.get(), c.segment, c.tolerance);
    EXPECT_EQ(prepared.contains(c.point), c.on) << c.segment << " " << c.point.x << " " << c.point.y;
  }
  EXPECT_FALSE(IsPointOnPolylineSegment(nullptr, 0, OdGePoint3d::kOrigin, 0.0));
  EXPECT_FALSE(PolylineSegmentTest(nullptr, 0, 0.0).contains(OdGePoint3d::kOrigin));
}

// The scheme plug-in, loaded after the bar plug-in here, exports a normalisation of its own under the same
// name, by whole turns: its ellipse parameter of 5 pi is that of pi, not of the 3 pi one step leaves.
TEST(BarGeometry, TheSchemePluginKeepsItsOwnNormalisation) {
  void* scheme = dlopen("PvReoBarSummary.orx", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(scheme, nullptr) << "the scheme plug-in is loaded with this program";
  const auto parameterOf = reinterpret_cast<double (*)(double, double)>(dlsym(scheme, "_Z23EllipseParameterOfAngledd"));
  ASSERT_NE(parameterOf, nullptr);
  EXPECT_NEAR(parameterOf(5 * kPi, 1.0), kPi, 1e-12);
  EXPECT_NEAR(parameterOf(-5 * kPi / 2, 1.0), 3 * kPi / 2, 1e-12);
  dlclose(scheme);
}

TEST(BarGeometry, AnglesTolerancesPlanesAxes) {
  struct Case {
    double in, out;
  } angles[] = {{-0.5, 2 * kPi - 0.5}, {7 * kPi, 5 * kPi}, {1.0, 1.0}, {2 * kPi, 0.0}};
  for (Case c : angles) EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-12);
  EXPECT_FALSE(IsNearlyEqual(1.0, 1.5, 0.5));
  EXPECT_TRUE(AreNearlyEqual(1.0, 1.5, 0.5));
  EXPECT_EQ(GetDefaultTol().equalPoint(), 1e-5);

  OdGePoint3dArray line;
  for (double x : {0.0, 3.0, 7.0}) line.append(OdGePoint3d(x, 0, 0));
  OdGeVector3d normal;
  ASSERT_TRUE(PlaneFromPointsOrView(OdGePoint3d(0, 0, 5), OdGePoint3d(0, 0, 0), line, false, normal, 1e-6));
  EXPECT_TRUE(normal.isPerpendicularTo(OdGeVector3d::kZAxis));
  EXPECT_TRUE(normal.isPerpendicularTo(OdGeVector3d::kXAxis));
  OdGePoint3dArray skew;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 1), OdGePoint3d(3, 0, 3),
                               OdGePoint3d(4, 0, 0)})
    skew.append(p);
  EXPECT_FALSE(PlaneFromPointsOrView(OdGePoint3d(), OdGePoint3d(), skew, false, normal, 1e-6));

  OdGeVector3d x, y, n(0, 0, -1);
  AxesFromNormal(x, y, n);
  EXPECT_EQ(x, OdGeVector3d::kXAxis);
  EXPECT_EQ(y, OdGeVector3d::kYAxis);
  EXPECT_EQ(n, OdGeVector3d::kZAxis);
  n.set(0, 1, 0);
  AxesFromNormal(x, y, n);
  EXPECT_EQ(n, OdGeVector3d(0, -1, 0));  // turned to point away from +Y
  EXPECT_TRUE(x.isParallelTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(y.isPerpendicularTo(n) && y.isPerpendicularTo(x));
  EXPECT_EQ(CurrentUcsNormal(n), OdGeVector3d::kZAxis);

  OdGeMatrix3d m;
  MakeRotationMatrix(m, 1.0, OdGeVector3d(), OdGePoint3d(1, 2, 3));  // no axis: unchanged
  EXPECT_TRUE(m.isEqualTo(OdGeMatrix3d::kIdentity));
  MakeRotationMatrix(m, kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(1, 0, 0));
  EXPECT_POINT(OdGePoint3d(2, 0, 0).transformBy(m), OdGePoint3d(1, 1, 0));
  EXPECT_TRUE(ProjectVectorOnto(OdGeVector3d(0, 3, 0), OdGeVector3d(2, 0, 0)).isZeroLength());
  EXPECT_EQ(ProjectVectorOnto(OdGeVector3d(3, 4, 0), OdGeVector3d(2, 0, 0)), OdGeVector3d(3, 0, 0));

  OvGeCircArc3d arc = MakeOvArcThroughPoints(OdGePoint3d(10, 0, 0), OdGePoint3d(0, 10, 0), OdGePoint3d(-10, 0, 0));
  EXPECT_POINT(GetOvArcCenter(arc), OdGePoint3d::kOrigin);
  EXPECT_EQ(GetOvArcNormal(arc), OdGeVector3d::kZAxis);
  EXPECT_EQ(GetOvArcRefVec(arc), OdGeVector3d::kXAxis);
}

TEST(BarGeometry, JigInputConversions) {
  struct Case {
    int in, out;
  } controls[] = {{0x202, 0}, {0x200, 1}, {0x282, 0x10}, {0x280, 0x11}, {0x80, 0x11}, {2182, 144},
                  {0x1, 0x101}, {0x20, 3}, {0x40, 5}},
    cursors[] = {{-1, -1}, {0, 0}, {1, 1}, {5, 2}, {7, 3}, {2, -1}, {6, -1}, {12, -1}};
  for (const Case& c : controls) EXPECT_EQ(ConvertJigInputControls(c.in), c.out) << c.in;
  for (const Case& c : cursors) EXPECT_EQ(ConvertJigCursorType(c.in), c.out) << c.in;
}

TEST(BarGeometry, StretchArcGrips) {
  static const double h = 10.0 / std::sqrt(2.0);
  struct Arc {
    OdGePoint3d s{10, 0, 0}, m{h, h, 0}, e{0, 10, 0};
    OdGeVector3d vs, vm, ve;
  };
  {  // both ends: the arc moves, whatever the middle did
    Arc a;
    a.vs = a.ve = OdGeVector3d(1, 2, 0);
    a.vm = OdGeVector3d(5, 5, 0);
    StretchArcGrips(a.s, a.m, a.e, a.vs, a.vm, a.ve);
    EXPECT_POINT(a.s, OdGePoint3d(11, 2, 0));
    EXPECT_POINT(a.m, OdGePoint3d(h + 1, h + 2, 0));
    EXPECT_EQ(a.vm, OdGeVector3d(1, 2, 0));
  }
  {  // the start to (12,0): tangent kept at (0,10), centre on the Y axis
    Arc a;
    a.vs = OdGeVector3d(2, 0, 0);
    StretchArcGrips(a.s, a.m, a.e, a.vs, a.vm, a.ve);
    EXPECT_POINT(a.s, OdGePoint3d(12, 0, 0));
    OdGeCircArc3d moved(a.s, a.m, a.e);
    EXPECT_NEAR(moved.center().x, 0.0, 1e-9);
    EXPECT_NEAR(moved.center().y, -2.2, 1e-9);
    EXPECT_GT(a.m.x, 0.0);  // the middle stays on the arc's side
    EXPECT_NEAR(a.m.distanceTo(a.s), a.m.distanceTo(a.e), 1e-9);
  }
  {  // the middle outwards along the bisector scales about the apex (10,10)
    Arc a;
    a.vm = OdGeVector3d(1, 1, 0);
    StretchArcGrips(a.s, a.m, a.e, a.vs, a.vm, a.ve);
    const double k = (std::sqrt(2.0) * (10 - h) - std::sqrt(2.0)) / (std::sqrt(2.0) * (10 - h));
    EXPECT_POINT(a.s, OdGePoint3d(10, 10 - 10 * k, 0));
    EXPECT_POINT(a.e, OdGePoint3d(10 - 10 * k, 10, 0));
    EXPECT_POINT(a.m, OdGePoint3d(h + 1, h + 1, 0));
  }
  {  // past the apex it stops 0.01 short
    Arc a;
    a.vm = OdGeVector3d(20, 20, 0);
    StretchArcGrips(a.s, a.m, a.e, a.vs, a.vm, a.ve);
    EXPECT_NEAR(a.m.distanceTo(OdGePoint3d(10, 10, 0)), 0.01, 1e-9);
  }
  {  // a half circle dragged at its middle moves by the drag along its axis
    OdGePoint3d s(10, 0, 0), m(0, 10, 0), e(-10, 0, 0);
    OdGeVector3d vs, vm(3, 4, 0), ve;
    StretchArcGrips(s, m, e, vs, vm, ve);
    EXPECT_EQ(vm, OdGeVector3d(0, 4, 0));  // the axis runs from the centre through the middle
    EXPECT_POINT(s, OdGePoint3d(10, 4, 0));
    EXPECT_POINT(e, OdGePoint3d(-10, 4, 0));
    EXPECT_EQ(vs, vm);
  }
  {  // a middle off the middle is put on it first
    OdGePoint3d s(10, 0, 0), m(8, 6, 0), e(0, 10, 0);
    OdGeVector3d vs, vm, ve(0, 0.5, 0);
    StretchArcGrips(s, m, e, vs, vm, ve);
    EXPECT_POINT(s, OdGePoint3d(10, 0, 0));
    EXPECT_NEAR(m.distanceTo(s), m.distanceTo(e), 1e-9);
  }
}

// A vertex with the members the unit scaling reaches.
struct TestVertex {
  OdGePoint3d point;
  double fillet = 0.0;
  double cover = 0.0;
  void transformBy(const OdGeMatrix3d& m) { point.transformBy(m); }
};
struct TestVertexArray {
  std::vector<TestVertex> vertices;
  int length() const { return static_cast<int>(vertices.size()); }
  TestVertex* getAt(unsigned int i) { return &vertices[i]; }
};

TEST(BarUnits, ScalingByTheUnitFactor) {
  const double f = UnitScaleFactor(true);
  ASSERT_EQ(f, 1000.0);  // a new drawing's units
  EXPECT_NEAR(UnitScaleFactor(false), 0.001, 1e-15);
  OdGePoint3d p(0.1, 0.2, 0);
  ScalePointByUnits(p, true);
  EXPECT_POINT(p, OdGePoint3d(100, 200, 0));
  p.set(0.1, 0.2, 0);
  ScalePointByUnits(p, false);
  EXPECT_POINT(p, OdGePoint3d(0.0001, 0.0002, 0));
  OdGePoint3dArray points;
  points.append(OdGePoint3d(1, 0, 0));
  ScalePointsByUnits(points, true);
  OdGeVector3d v(0, 0, 2);
  ScaleVectorByUnits(v, true);
  EXPECT_POINT(points[0], OdGePoint3d(1000, 0, 0));
  EXPECT_EQ(v, OdGeVector3d(0, 0, 2000));
  double a = 1.5, b = -2;
  ScaleValuesByUnits(a, b, true);
  EXPECT_DOUBLE_EQ(a, 1.5 * f);
  EXPECT_DOUBLE_EQ(b, -2 * f);
  TestVertexArray vertices;
  vertices.vertices.push_back({OdGePoint3d(1, 2, 3), 0.05, 0.02});
  ScaleBarVertices(vertices, true);
  EXPECT_NEAR(vertices.vertices[0].fillet, 0.05 * f, 1e-12);
  EXPECT_NEAR(vertices.vertices[0].cover, 0.02 * f, 1e-12);
  EXPECT_POINT(vertices.vertices[0].point, OdGePoint3d(f, 2 * f, 3 * f));
  EXPECT_NEAR(vertices.vertices[0].fillet, 50.0, 1e-9);  // a new drawing's 1000 units per storage unit
}

TEST(BarUnits, Rounding) {
  struct Case {
    double in, nine, whole;
  } cases[] = {{2.0000000001, 2, 2}, {2.3, 3, 2}, {-2.3, -2, -2}, {0.05, 1, 0}, {-2.6, -2, -3}, {0.4, 1, 0},
               {2.5, 3, 3}, {-2.5, -2, -3}, {7, 7, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundUpNineDigits(c.in), c.nine) << c.in;
    EXPECT_EQ(RoundToInteger(c.in), c.whole) << c.in;
  }
  OdArray<double> values;
  EXPECT_EQ(SumOfValues(values), 0.0);
  values.append(1.5);
  values.append(2.25);
  EXPECT_EQ(SumOfValues(values), 3.75);
}

TEST(BarUnits, MinCoverAndBindingDistanceFollowTheStandard) {
  TZDataConcrete saved;
  CallGetConcreteSettings(saved);
  TZDataConcrete settings;
  settings.copyFrom(saved);
  settings.Standard = TZDataConcrete::kEUR;
  settings.dataBar.CoverLenMinEUR = 0.015;
  settings.dataBar.RoundingLineSeg = 0.01;
  CallSetConcreteSettings(settings);
  const double f = UnitScaleFactor(true);
  EXPECT_NEAR(MinCoverLength(), 0.025 * f, 1e-9);
  EXPECT_NEAR(MinCoverLength(), 25.0, 1e-9);
  settings.Standard = 7;  // no such standard: the rounding alone
  CallSetConcreteSettings(settings);
  EXPECT_NEAR(MinCoverLength(), 0.01 * f, 1e-9);
  // The binding distance is that cover, of each standard; NEN has none of the four.
  settings.dataBar.CoverLenMinCSN = 0.021;
  settings.dataBar.CoverLenMinEUR = 0.016;
  settings.dataBar.CoverLenMinDIN = 0.022;
  settings.dataBar.CoverLenMinBS = 0.017;
  settings.dataBar.RoundingLineSeg = 0.005;
  const struct {
    int32_t standard;
    double expected;
  } cases[] = {{0, 0.026}, {1, 0.021}, {2, 0.027}, {3, 0.022}, {4, 0.005}, {-1, 0.005}};
  for (const auto& c : cases) {
    settings.Standard = c.standard;
    CallSetConcreteSettings(settings);
    EXPECT_NEAR(GetBindingDistance(), c.expected * f, 1e-9) << c.standard;
  }
  CallSetConcreteSettings(saved);
}

// The default distance between bars is the least spacing the bar settings allow, in drawing units.
TEST(BarUnits, DefaultBarDistanceIsTheLeastSpacing) {
  TZDataConcrete saved;
  CallGetConcreteSettings(saved);
  TZDataConcrete settings;
  settings.copyFrom(saved);
  settings.dataBar.DistBarLenMin = 0.01;
  settings.dataBar.DistBarDiaMin = 2.5;
  CallSetConcreteSettings(settings);
  struct Case {
    double diameter, distance;
  } cases[] = {{0.012, 30.0}, {0.004, 10.0}, {0.0, 10.0}};  // 2.5 d, or 10 mm when that is more
  for (const Case& c : cases) EXPECT_NEAR(DefaultBarDistance(c.diameter), c.distance, 1e-9) << c.diameter;
  CallSetConcreteSettings(saved);
}

TEST(BarUnits, DrawingScaleOfTheSettings) {
  UnitsAndInputs units;
  TZDataStore* store = units.getSettingPtr();
  ASSERT_NE(store, nullptr);
  const double saved = store->common.Scale;
  store->common.Scale = 20.0;
  EXPECT_EQ(GetDrawingScale(units), 20.0);
  store->common.Scale = saved;
}

TEST(CommandHelpers, InverseTolerancePerpendicularAndNewEntities) {
  // The inverse is taken from an absolute determinant equal to the tolerance on; below it the matrix stays.
  struct Inverse {
    double scale;
    bool inverted;
  } inverses[] = {{1e-5, true}, {-1e-5, true}, {0.99e-5, false}, {0.0, false}, {2.0, true}};
  for (const Inverse& c : inverses) {
    OdGeMatrix3d m;
    m.entry[0][0] = c.scale;
    m.entry[1][3] = 4.0;
    OdGeMatrix3d out;
    SafeInverse(out, m, GetDefaultTol());
    if (c.inverted)
      EXPECT_TRUE((out * m).isEqualTo(OdGeMatrix3d::kIdentity)) << c.scale;
    else
      EXPECT_EQ(out, m) << c.scale;
  }
  const OdGeTol tol = GetDefaultTol();
  EXPECT_EQ(tol.equalPoint(), 1e-5);
  EXPECT_EQ(tol.equalVector(), 1e-5);

  struct Turn {
    OdGeVector3d in, out;
  } turns[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{2, 3, 4}, {-3, 2, 4}}};  // not normalised
  for (const Turn& c : turns) {
    OdGeVector3d out;
    EXPECT_TRUE(PerpendicularVector(out, c.in).isEqualTo(c.out, OdGeTol(1e-12))) << c.in.x << c.in.y << c.in.z;
  }

  EXPECT_EQ(LockDocument(nullptr, nullptr, 0), 0);
  EXPECT_EQ(LockDocument(nullptr, nullptr, 1), 0);  // given back: the drawing is the next test's again

  OdDb3dPolylinePtr empty = Create3dPolyline(OdDb::k3dSimplePoly, OdGePoint3dArray());
  OdDbObjectIteratorPtr vertices = empty->vertexIterator();
  EXPECT_TRUE(vertices->done());
  EXPECT_TRUE(empty->objectId().isNull());

  OdDbLinePtr line = CreateLine(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
  std::unique_ptr<OdGeLineSeg3d> segment(CreateLineSegFromLine(line.get()));
  EXPECT_EQ(segment->startPoint(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(segment->endPoint(), OdGePoint3d(4, 5, 6));

  // A line parallel to the plane keeps the given point.
  OdGePoint3d hit;
  IntersectLineWithPlane(hit, OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d::kXAxis,
                         OdGePoint3d(1, 1, 1));
  EXPECT_EQ(hit, OdGePoint3d(1, 1, 1));
}
