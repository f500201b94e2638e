// Bar positions along a row path, across a band and for a variable row; the band's edge lengths and
// the bar directions.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "PolylineLineIntersection.h"
#include "TzBarRowPoly.h"

namespace {

struct Vx {
  double x, y, bulge = 0.0;
};

OdDbPolylinePtr poly(std::initializer_list<Vx> vertices) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  unsigned i = 0;
  for (const Vx& v : vertices) p->addVertexAt(i++, OdGePoint2d(v.x, v.y), v.bulge);
  return p;
}

CKladeniData laying(double count, double startCover, double spacing, double firstGap = 0.0, double lastGap = 0.0) {
  CKladeniData d;
  d.countBars = count;
  d.firstDistance = startCover;
  d.cenDistance = spacing;
  d.firstSpacing = firstGap;
  d.lastSpacing = lastGap;
  return d;
}

std::vector<double> xs(const OdGePoint3dArray& points) {
  std::vector<double> out;
  for (const OdGePoint3d& p : points) out.push_back(std::round(p.x * 1e6) / 1e6);
  return out;
}

std::vector<double> values(const OdArray<double>& a) {
  std::vector<double> out;
  for (double v : a) out.push_back(std::round(v * 1e6) / 1e6);
  return out;
}

TEST(RowPoly, TheStepSequenceLaysBarCountBars) {
  OdDbPolylinePtr path = poly({{0, 0}, {100, 0}});
  struct Case {
    CKladeniData record;
    int32_t flag;
    std::vector<double> positions;
  } cases[] = {
      {laying(1, 10, 5), 0, {10}},                      // K = 1, R = 0: the start cover alone
      {laying(5, 10, 5, 2, 0), 0, {10, 12, 17, 22, 27}},  // start, first gap, three spacings
      {laying(4, 10, 5, 2, 3), 0, {10, 12, 17, 20}},      // both gaps: R = 1
      {laying(3, 0, 5, 5, 5), 0, {5, 10}},              // a zero start cover lays nothing...
      {laying(3, 0, 5, 5, 5), 1, {0, 5, 10}},           // ...unless the flag forces it
  };
  for (const Case& c : cases) {
    TzBarRowPoly row(path.get(), c.record);
    OdGePoint3dArray points;
    OdArray<double> distances;
    ASSERT_EQ(row.distributeBars(points, distances, c.flag), 0);
    EXPECT_EQ(xs(points), c.positions);
    double sum = 0.0;
    for (unsigned i = 0; i < distances.size(); ++i) EXPECT_DOUBLE_EQ((sum += distances[i]), points[i].x);
  }
}

TEST(RowPoly, PastTheEndIsFiveWithTheBarsBefore) {
  OdDbPolylinePtr path = poly({{0, 0}, {20, 0}});
  TzBarRowPoly row(path.get(), laying(10, 5, 5));
  OdGePoint3dArray points;
  OdArray<double> distances;
  EXPECT_EQ(row.distributeBars(points, distances, 0), 5);
  EXPECT_EQ(xs(points), std::vector<double>({5, 10, 15, 20}));
  TzBarRowPoly none(nullptr, laying(3, 1, 1));
  EXPECT_EQ(none.distributeBars(points, distances, 0), 0);
}

TEST(RowPoly, BarsAlongAnArcFollowTheArc) {
  // A half circle of radius 10 about (10, 0) from (0, 0) to (20, 0), counter-clockwise below.
  OdDbPolylinePtr path = poly({{0, 0, 1.0}, {20, 0}});
  const double quarter = 10 * M_PI / 2;
  TzBarRowPoly row(path.get(), laying(3, 0, quarter, quarter, quarter));
  OdGePoint3dArray points;
  OdArray<double> distances;
  ASSERT_EQ(row.distributeBars(points, distances, 1), 0);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[1].x, 10, 1e-9);
  EXPECT_NEAR(points[1].y, -10, 1e-9);

  // At the bottom of the arc the second derivative lies along one axis: still the arc's normal.
  OdArray<OdGeVector3d> directions;
  ASSERT_EQ(row.getBarDirections(points, distances, directions), 0);
  ASSERT_EQ(directions.size(), 3u);
  EXPECT_TRUE(directions[1].isEqualTo(OdGeVector3d(0, 1, 0), OdGeTol(1e-9))) << directions[1].x << " " << directions[1].y;
}

TEST(RowPoly, DirectionsOnStraightSegmentsAreTheSegmentTurned) {
  OdDbPolylinePtr path = poly({{0, 0}, {10, 0}, {10, 10}});
  TzBarRowPoly row(path.get());
  OdGePoint3dArray points;
  points.append(OdGePoint3d(5, 0, 0));
  points.append(OdGePoint3d(10, 5, 0));
  OdArray<double> distances;
  distances.append(5);
  distances.append(10);
  OdArray<OdGeVector3d> directions;
  ASSERT_EQ(row.getBarDirections(points, distances, directions), 0);
  // The segment direction turned by -90 degrees, then by 180: the left side of the path.
  EXPECT_TRUE(directions[0].isEqualTo(OdGeVector3d(0, 1, 0)));
  EXPECT_TRUE(directions[1].isEqualTo(OdGeVector3d(-1, 0, 0)));
  // A bar at the end whose summed spacings overshoot by rounding still lies on the last segment.
  points[1] = OdGePoint3d(10, 10, 0);
  distances[1] = 15 + 1e-9;
  directions.clear();
  ASSERT_EQ(row.getBarDirections(points, distances, directions), 0);
  EXPECT_TRUE(directions[1].isEqualTo(OdGeVector3d(-1, 0, 0)));
  distances[1] = 100;  // a position past the path: no segment
  directions.clear();
  EXPECT_EQ(row.getBarDirections(points, distances, directions), 5);
}

TEST(RowPoly, ExtremesOfArrays) {
  EXPECT_EQ(TzBarRowPoly::maxValue(OdArray<double>({-3.0, -1.0})), 0.0);
  EXPECT_EQ(TzBarRowPoly::maxValue(OdArray<double>({-3.0, 4.5, 2.0})), 4.5);
  EXPECT_EQ(TzBarRowPoly::minValue(OdArray<double>()), 1.7976931348623157e308);
  EXPECT_EQ(TzBarRowPoly::minValue(OdArray<double>({3.0, -2.0})), -2.0);
  EXPECT_EQ(TzBarRowPoly::sumValues(OdArray<double>({1.0, 2.0, 3.5})), 6.5);
  OdDbPolylinePtr path = poly({{0, 0, 1.0}, {20, 0}, {20, 5}});
  EXPECT_NEAR(TzBarRowPoly::polylineLength(path.get()), 10 * M_PI + 5, 1e-9);
  EXPECT_EQ(TzBarRowPoly::polylineLength(nullptr), 0.0);
}

TEST(RowPoly, BarsBetweenTwoEdgesMeasureWhereTheyMeetThem) {
  OdDbPolylinePtr path = poly({{0, 0}, {100, 0}});
  OdDbPolylinePtr first = poly({{0, 5}, {100, 5}});
  OdDbPolylinePtr second = poly({{0, -5}, {100, -5}});
  TzBarRowPoly row(path.get(), laying(3, 0, 10));
  OdGePoint3dArray points;
  OdArray<double> distances, edges;
  ASSERT_EQ(row.layBarsBetween(first.get(), second.get(), points, distances, edges), 0);
  EXPECT_EQ(xs(points), std::vector<double>({0, 10, 20}));  // the zero start cover is forced
  EXPECT_EQ(row.width, 10.0);
  // Each edge's increments without its first entry: first edge's, then second's.
  EXPECT_EQ(values(edges), std::vector<double>({10, 10, 10, 10}));

  OdDbPolylinePtr uneven = poly({{0, -5}, {50, -5}, {100, -5}});
  TzBarRowPoly other(path.get(), laying(3, 0, 10));
  points.clear();
  distances.clear();
  edges.clear();
  EXPECT_EQ(other.layBarsBetween(first.get(), uneven.get(), points, distances, edges), 5);
  EXPECT_TRUE(points.isEmpty());
}

TEST(RowPoly, ParallelEdgesOfConcentricArcs) {
  // Two quarter arcs about the origin, radius 10 (A) and 12 (B), and the path between them.
  const double b = std::tan(M_PI / 8);
  OdDbPolylinePtr path = poly({{11, 0, b}, {0, 11}});
  OdDbPolylinePtr a = poly({{10, 0, b}, {0, 10}});
  OdDbPolylinePtr bb = poly({{12, 0, b}, {0, 12}});
  TzBarRowPoly row(path.get());
  double length = 0.0;
  int32_t firstSide = 0, start = 0;
  ASSERT_EQ(row.measureParallelEdges(a.get(), bb.get(), 1, length, firstSide, start), 0);
  EXPECT_NEAR(length, 12 * M_PI / 2, 1e-9);
  EXPECT_EQ(firstSide, -1);  // edgeB is outer (+1), negated for the outer length
  ASSERT_EQ(row.measureParallelEdges(a.get(), bb.get(), 0, length, firstSide, start), 0);
  EXPECT_NEAR(length, 10 * M_PI / 2, 1e-9);
  EXPECT_EQ(firstSide, 1);

  OdDbPolylinePtr straight = poly({{12, 0}, {0, 12}});
  EXPECT_EQ(row.measureParallelEdges(a.get(), straight.get(), 0, length, firstSide, start), 5);
  OdDbPolylinePtr three = poly({{12, 0}, {0, 12}, {0, 20}});
  EXPECT_EQ(row.measureParallelEdges(a.get(), three.get(), 0, length, firstSide, start), 5);
}

TEST(RowPoly, ParallelEdgesOfAnLShapedBand) {
  // A band of width 2 turning left: edgeA inside the turn, edgeB outside.
  OdDbPolylinePtr path = poly({{0, -1}, {11, -1}, {11, 10}});
  OdDbPolylinePtr a = poly({{0, 0}, {10, 0}, {10, 10}});
  OdDbPolylinePtr bb = poly({{0, -2}, {12, -2}, {12, 10}});
  TzBarRowPoly row(path.get());
  double length = 0.0;
  int32_t firstSide = 0, start = 0;
  ASSERT_EQ(row.measureParallelEdges(a.get(), bb.get(), 0, length, firstSide, start), 0);
  EXPECT_NEAR(length, 20, 1e-9);
  ASSERT_EQ(row.measureParallelEdges(a.get(), bb.get(), 1, length, firstSide, start), 0);
  EXPECT_NEAR(length, 24, 1e-9);
}

TEST(RowPoly, ParallelEdgesSwapRolesAtACornerTurningTheOtherWay) {
  // An S-shaped band of width 2. After the first piece edgeA (the longer) is the outer edge; at the first
  // corner the inner corner moved across the band lands on edgeA's next piece but edgeA's next corner does
  // not: the roles swap there (inner 8 + 8 + 10, outer 10 + 10 + 2 + 12), and stay at the second corner.
  OdDbPolylinePtr path = poly({{0, 1}, {9, 1}, {9, 11}, {20, 11}});
  OdDbPolylinePtr a = poly({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
  OdDbPolylinePtr bb = poly({{0, 2}, {8, 2}, {8, 12}, {20, 12}});
  TzBarRowPoly row(path.get());
  double inner = 0.0, outer = 0.0;
  int32_t firstSide = 0, start = 0;
  ASSERT_EQ(row.measureParallelEdges(a.get(), bb.get(), 0, inner, firstSide, start), 0);
  ASSERT_EQ(row.measureParallelEdges(a.get(), bb.get(), 1, outer, firstSide, start), 0);
  EXPECT_NEAR(inner, 26, 1e-9);
  EXPECT_NEAR(outer, 34, 1e-9);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(firstSide, 1);  // edgeA outer after the first piece (-1), negated for the outer length
}

TEST(RowPoly, VariableRowsAlternateBetweenTheEdges) {
  // A band of width 10 about the X axis; the guide in the middle.
  OdDbPolylinePtr path = poly({{0, 0}, {100, 0}});
  OdDbPolylinePtr first = poly({{0, 5}, {100, 5}});
  OdDbPolylinePtr second = poly({{0, -5}, {100, -5}});
  for (uint8_t alternate : {uint8_t(0), uint8_t(1)}) {
    TzBarRowPoly row(path.get(), laying(4, 10, 20));
    OdGePoint3dArray guide, firstPoints, secondPoints;
    OdArray<double> guideDistances, firstDistances, secondDistances;
    const int st = LayVariableRowBars(&row, first.get(), second.get(), 1, -1, guide, firstPoints, secondPoints,
                                      guideDistances, firstDistances, secondDistances, alternate);
    SCOPED_TRACE(alternate);
    EXPECT_EQ(st, 0);

    // The start vertices the arrays began with are gone again; every bar lands on the guide.
    EXPECT_EQ(firstPoints.size() + secondPoints.size(), 2 * guide.size());
    EXPECT_GE(guide.size(), 1u);
    for (const OdGePoint3d& g : guide) EXPECT_NEAR(g.y, 0.0, 1e-9);
    for (const OdGePoint3d& p : firstPoints) EXPECT_GT(p.y, 0.0);
    for (const OdGePoint3d& p : secondPoints) EXPECT_LT(p.y, 0.0);
    EXPECT_EQ(values(guideDistances), std::vector<double>({10, 20, 20, 20}));
  }
  // The second edge closes in on the guide: a bar from it is not at half the band's width from it.
  OdDbPolylinePtr closing = poly({{0, -5}, {100, 5}});
  for (uint8_t alternate : {uint8_t(0), uint8_t(1)}) {
    TzBarRowPoly row(path.get(), laying(4, 10, 20));
    OdGePoint3dArray guide, firstPoints, secondPoints;
    OdArray<double> guideDistances, firstDistances, secondDistances;
    const int st = LayVariableRowBars(&row, first.get(), closing.get(), -1, -1, guide, firstPoints, secondPoints,
                                      guideDistances, firstDistances, secondDistances, alternate);
    SCOPED_TRACE(alternate);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(firstPoints.size(), 4u);
    EXPECT_EQ(secondPoints.size(), 4u);
    if (alternate == 0) {
      // Every bar starts from the first edge and reaches the guide at half the width.
      EXPECT_EQ(xs(guide), std::vector<double>({10, 30, 50, 70}));
      EXPECT_EQ(xs(firstPoints), std::vector<double>({10, 30, 50, 70}));
    } else {
      // The bars take turns; those from the closing edge miss the guide's half width and add no guide point.
      EXPECT_EQ(guide.size(), 2u);
      EXPECT_NE(xs(firstPoints), std::vector<double>({10, 30, 50, 70}));
    }
  }
}

TEST(PolylineLineIntersection, TheFirstSegmentMetDecides) {
  OdDbPolylinePtr square = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  square->setClosed(true);
  OdDbLinePtr across = OdDbLine::createObject();
  across->setStartPoint(OdGePoint3d(5, -5, 0));
  across->setEndPoint(OdGePoint3d(5, 15, 0));
  OdGePoint3dArray points;
  ASSERT_EQ(IntersectPolylineWithLineEntity(square.get(), across.get(), 0, nullptr, points), 0);
  ASSERT_EQ(points.size(), 1u);  // the bottom side comes first in vertex order
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(5, 0, 0)));

  OdDbPolylinePtr arc = poly({{0, 0, 1.0}, {20, 0}});  // half circle below the X axis
  across->setStartPoint(OdGePoint3d(-5, -5, 0));
  across->setEndPoint(OdGePoint3d(25, -5, 0));
  points.clear();
  ASSERT_EQ(IntersectPolylineWithLineEntity(arc.get(), across.get(), 0, nullptr, points), 0);
  EXPECT_EQ(points.size(), 2u);

  across->setStartPoint(OdGePoint3d(50, 50, 0));
  across->setEndPoint(OdGePoint3d(60, 60, 0));
  points.clear();
  points.append(OdGePoint3d(1, 2, 3));
  EXPECT_EQ(IntersectPolylineWithLineEntity(square.get(), across.get(), 0, nullptr, points), 5);
  EXPECT_EQ(points.size(), 1u);
}

}  // namespace

// The two side values belong to the edges in the order measureParallelEdges took them: given in either
// order with the sides measured in that order, a straight band lays the same positions; and round a
// closed band the positions go on over its closing segment, back to the start.
TEST(RowPoly, VariableRowsInEitherEdgeOrderAndRoundAClosedBand) {
  OdDbPolylinePtr path = poly({{0, 0}, {100, 0}});
  OdDbPolylinePtr upper = poly({{0, 5}, {100, 5}});
  OdDbPolylinePtr lower = poly({{0, -5}, {100, -5}});
  for (bool upperFirst : {true, false}) {
    for (uint8_t alternate : {uint8_t(0), uint8_t(1)}) {
      SCOPED_TRACE(std::string(upperFirst ? "upper first" : "lower first") + (alternate ? ", alternating" : ""));
      OdDbPolyline* first = upperFirst ? upper.get() : lower.get();
      OdDbPolyline* second = upperFirst ? lower.get() : upper.get();
      double length = 0.0;
      int32_t firstSide = 0, startSide = 0;
      ASSERT_EQ(TzBarRowPoly(path.get()).measureParallelEdges(first, second, 0, length, firstSide, startSide), 0);
      TzBarRowPoly row(path.get(), laying(4, 10, 20));
      OdGePoint3dArray guide, a, b;
      OdArray<double> guideDistances, da, db;
      ASSERT_EQ(LayVariableRowBars(&row, first, second, firstSide, startSide, guide, a, b, guideDistances, da, db,
                                   alternate),
                0);
      EXPECT_EQ(xs(guide), std::vector<double>({10, 30, 50, 70}));
    }
  }

  // A closed band of width 10 about a 100 x 100 square, started half way along its first side.
  OdDbPolylinePtr square = poly({{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  OdDbPolylinePtr outer = poly({{50, -5}, {105, -5}, {105, 105}, {-5, 105}, {-5, -5}});
  OdDbPolylinePtr inner = poly({{50, 5}, {95, 5}, {95, 95}, {5, 95}, {5, 5}});
  for (OdDbPolyline* p : {square.get(), outer.get(), inner.get()}) p->setClosed(true);
  double length = 0.0;
  int32_t firstSide = 0, startSide = 0;
  ASSERT_EQ(TzBarRowPoly(square.get()).measureParallelEdges(outer.get(), inner.get(), 0, length, firstSide, startSide), 0);
  EXPECT_NEAR(length, 360, 1e-9);
  TzBarRowPoly row(square.get(), laying(40, 10, 20));
  OdGePoint3dArray guide, a, b;
  OdArray<double> guideDistances, da, db;
  ASSERT_EQ(LayVariableRowBars(&row, outer.get(), inner.get(), firstSide, startSide, guide, a, b, guideDistances, da,
                               db, 0),
            0);
  ASSERT_EQ(guide.size(), 18u);
  EXPECT_TRUE(guide[16].isEqualTo(OdGePoint3d(20, 0, 0)));  // on the closing segment
  EXPECT_TRUE(guide[17].isEqualTo(OdGePoint3d(40, 0, 0)));
}
