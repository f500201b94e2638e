// The scout's geometry on outlines built by hand: outline pieces, nearest points on pieces and arcs,
// ties, bar filters, and the degenerate arc that has no centre.
#include <gtest/gtest.h>

#include <cmath>

#include "CBarCutScout.h"
#include "Ge/GeLine3d.h"

namespace {

OdGePoint3d P(double x, double y) { return OdGePoint3d(x, y, 0.0); }

void expectPoint(const OdGePoint3d& got, const OdGePoint3d& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_EQ(got.z, 0.0);
}

OdGeMatrix3d shift(double x, double y) {
  OdGeMatrix3d m;
  m.setToTranslation(OdGeVector3d(x, y, 0));
  return m;
}

// One bar: a piece from (0,0) to (1,0), then an arc up through (2,1) to (3,0) (centre (2,0)).
void fillBar(CBarCutScout& scout) {
  scout.segments.push_back(std::make_unique<CutOutlineSegment>(P(0, 0), P(1, 0)));
  scout.segments.push_back(std::make_unique<CutOutlineSegment>(P(1, 0), P(2, 1), P(3, 0), 2));
}

TEST(CutOutlineSegment, SortsOutItsPoints) {
  struct Case {
    OdGePoint3d a, b, c;
    int asked;
    int kind;
    OdGePoint3d first, second;
  };
  const Case cases[] = {
      {P(1, 1), P(1, 1), P(1, 1), 0, 0, P(1, 1), P(1, 1)},
      {P(1, 1), P(1, 1), P(4, 1), 0, 1, P(1, 1), P(4, 1)},
      {P(0, 0), P(2, 0), P(1, 0), 0, 1, P(0, 0), P(2, 0)},
      {P(0, 0), P(2, 0), P(-1, 0), 0, 1, P(-1, 0), P(2, 0)},
      {P(0, 0), P(2, 0), P(5, 0), 0, 1, P(0, 0), P(5, 0)},
      {P(0, 0), P(1, 1), P(2, 0), 0, 2, P(0, 0), P(1, 1)},
      {P(0, 0), P(1, 0), P(2, 0), 2, 2, P(0, 0), P(1, 0)},  // an arc asked for stays one
  };
  for (const Case& c : cases) {
    const CutOutlineSegment s(c.a, c.b, c.c, c.asked);
    EXPECT_EQ(s.kind, c.kind);
    expectPoint(s.first, c.first);
    if (s.kind != 0) expectPoint(s.second, c.second);
  }
  EXPECT_EQ(CutOutlineSegment(OdGePoint3d(1, 2, 3), OdGePoint3d(1, 2, 5)).kind, 0);  // equal once flattened
  EXPECT_EQ(CutOutlineSegment(P(1, 2), P(1, 3)).kind, 1);
}

TEST(CBarCutScout, NearestPointOnPiecesAndArcs) {
  struct Case {
    OdGePoint3d p;
    OdGePoint3d nearest;
  };
  const CutOutlineSegment piece(P(0, 0), P(2, 0));
  const CutOutlineSegment arc(P(1, 0), P(2, 1), P(3, 0), 2);
  // Three points on a line: no centre to ask for; the arc is its line.
  const CutOutlineSegment collinear(P(0, 0), P(1, 0), P(2, 0), 2);
  const struct {
    const CutOutlineSegment* segment;
    Case c;
  } cases[] = {
      {&piece, {P(1, 5), P(1, 0)}},
      {&piece, {P(-3, 1), P(0, 0)}},
      {&piece, {P(1, 0), P(1, 0)}},
      {&arc, {P(2, 0), P(2, 1)}},        // at the centre: the arc's middle point
      {&arc, {P(2, 3), P(2, 1)}},
      {&arc, {P(4, 1), P(2 + 2 / std::sqrt(5.0), 1 / std::sqrt(5.0))}},
      {&collinear, {P(1.5, 1), P(1.5, 0)}},
      {&collinear, {P(3, -2), P(3, 0)}},
  };
  for (const auto& c : cases) {
    OdGePoint3d got;
    ASSERT_NO_THROW(got = c.segment->nearestPoint(OdGePoint3d(c.c.p.x, c.c.p.y, 7.0), OdGeMatrix3d::kIdentity,
                                                  OdDbObjectId()));
    expectPoint(got, c.c.nearest);
  }
  expectPoint(collinear.middle(OdGeMatrix3d::kIdentity), P(1, 0));
  expectPoint(arc.middle(shift(0, 1)), P(2, 2));
}

TEST(CBarCutScout, FindNearestOnASingleBar) {
  CBarCutScout scout;
  OdGePoint3d nearest(9, 9, 9);
  double distance = -1;
  int bar = -5;
  EXPECT_EQ(scout.findNearest(P(0, 0), nearest, &distance, &bar), CBarCutScout::kNothing);
  expectPoint(OdGePoint3d(nearest.x, nearest.y, 0), P(9, 9));
  EXPECT_EQ(distance, -1);
  EXPECT_EQ(bar, -5);

  fillBar(scout);
  ASSERT_EQ(scout.findNearest(P(2, 0.5), nearest, &distance, &bar), 0);
  expectPoint(nearest, P(2, 1));
  EXPECT_DOUBLE_EQ(distance, 0.5);
  EXPECT_EQ(bar, 0);
  // (1, 0) ends the piece and starts the arc: the piece, met first, wins the tie.
  ASSERT_EQ(scout.findNearest(P(1, -1), nearest, &distance), 0);
  expectPoint(nearest, P(1, 0));
  OdGePoint3d middle;
  ASSERT_EQ(scout.middlePoint(middle, -1), 0);
  expectPoint(middle, P(0.5, 0));
}

// A row of three bars 10 apart; the middle one is not in the cut.
TEST(CBarCutScout, FindNearestInARow) {
  CBarCutScout scout;
  fillBar(scout);
  scout.barPlacements.push_back(std::make_unique<OdGeMatrix3d>(shift(0, 0)));
  scout.barPlacements.push_back(nullptr);
  scout.barPlacements.push_back(std::make_unique<OdGeMatrix3d>(shift(20, 0)));
  struct Case {
    OdGePoint3d p;
    const int* filter;
    int bar;
    OdGePoint3d nearest;
  };
  const int hidden = 1, last = 2, outside = 7;
  const Case cases[] = {
      {P(11.5, 0), nullptr, 0, P(3, 0)},  // 8.5 from both bars: the earlier one
      {P(19, 0), nullptr, 2, P(20, 0)},
      {P(19, 0), &hidden, 2, P(20, 0)},   // a hidden bar as filter is no filter
      {P(19, 0), &outside, 2, P(20, 0)},
      {P(1, 0), &last, 2, P(20, 0)},
  };
  for (const Case& c : cases) {
    OdGePoint3d nearest;
    int bar = -1;
    ASSERT_EQ(scout.findNearest(c.p, nearest, nullptr, &bar, c.filter), 0);
    EXPECT_EQ(bar, c.bar);
    expectPoint(nearest, c.nearest);
  }

  OdGePoint3d middle;
  EXPECT_EQ(scout.middlePoint(middle, 1), CBarCutScout::kNothing);
  EXPECT_EQ(scout.middlePoint(middle, 3), 0);  // beyond the row: no point, no failure
  ASSERT_EQ(scout.middlePoint(middle, 2), 0);
  expectPoint(middle, P(20.5, 0));
  OdArray<OdGePoint3d> points;
  OdArray<int> bars;
  ASSERT_EQ(scout.mapPointToAllBars(P(21, 1), 2, points, bars), 0);
  ASSERT_EQ(points.length(), 2u);
  expectPoint(points[0], P(1, 1));
  expectPoint(points[1], P(21, 1));
  EXPECT_EQ(bars[0], 0);
  EXPECT_EQ(bars[1], 2);
  EXPECT_EQ(scout.mapPointToAllBars(P(0, 0), 1, points, bars), CBarCutScout::kNothing);
}

}  // namespace

namespace {

OdGePoint3dArray square(double x0, double y0, double x1, double y1) {
  OdGePoint3dArray polygon;
  for (const OdGePoint3d& p : {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)}) polygon.append(p);
  return polygon;
}

TEST(CBarCutScout, WindowCrossingAndIntersections) {
  CBarCutScout scout;
  fillBar(scout);
  OdArray<int> bars;
  EXPECT_TRUE(scout.barsInside(square(-1, -1, 4, 2), bars));
  EXPECT_FALSE(scout.barsInside(square(-1, -1, 2.5, 2), bars));  // the arc leaves the window
  EXPECT_TRUE(scout.barsCrossing(square(-1, -1, 2.5, 2), bars));
  EXPECT_FALSE(scout.barsCrossing(square(5, 5, 6, 6), bars));
  EXPECT_EQ(bars.length(), 0u);

  scout.barPlacements.push_back(std::make_unique<OdGeMatrix3d>(shift(0, 0)));
  scout.barPlacements.push_back(nullptr);
  scout.barPlacements.push_back(std::make_unique<OdGeMatrix3d>(shift(20, 0)));
  EXPECT_TRUE(scout.barsInside(square(19, -1, 24, 2), bars));
  ASSERT_EQ(bars.length(), 1u);
  EXPECT_EQ(bars[0], 2);
  bars.clear();
  EXPECT_TRUE(scout.barsCrossing(square(2, -1, 21, 2), bars));
  EXPECT_EQ(bars.length(), 2u);

  OdArray<OdGePoint3d> points;
  EXPECT_TRUE(scout.intersections(OdGeLine3d(P(0.5, -5), P(0.5, 5)), points));
  ASSERT_EQ(points.length(), 1u);
  expectPoint(points[0], P(0.5, 0));
  points.clear();
  const int last = 2;
  EXPECT_TRUE(scout.intersections(OdGeLine3d(P(0, 0.5), P(1, 0.5)), points, &last));
  EXPECT_EQ(points.length(), 2u);  // across the arc of the last bar only
  for (const OdGePoint3d& p : points) EXPECT_GT(p.x, 20.0);
}

}  // namespace
