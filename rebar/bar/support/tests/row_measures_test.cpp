// Directions and spacings along row paths, minimum covers and the tolerant rounding up.
#include <cmath>
#include <vector>

#include "BarRowMeasures.h"
#include "DbLine.h"
#include "UnitsAndInputs.h"
#include "definition_env.h"

namespace {

OdDbPolylinePtr straightPath(const OdGePoint2d& from, const OdGePoint2d& to) {
  OdDbPolylinePtr path = OdDbPolyline::createObject();
  path->addVertexAt(0, from);
  path->addVertexAt(1, to);
  return path;
}

}  // namespace

TEST(RowMeasures, InsertDirectionAndAngleRange) {
  OdGeVector3d tangent;
  ASSERT_EQ(GetRowInsertDirection(straightPath({0, 0}, {0, 4}), OdGePoint3d(3, 2, 0), nullptr, tangent), 0);
  EXPECT_TRUE(tangent.normal().isEqualTo(OdGeVector3d::kYAxis));

  // Only cleared, never set: a direction of pi/2 inside (1, 2] clears, outside leaves the flag as it was.
  struct Case {
    double from, to;
    bool start, expected;
  } cases[] = {{1.0, 2.0, true, false}, {M_PI / 2, 2.0, true, true}, {0.0, 1.0, true, true}, {0.0, 1.0, false, false}};
  for (const Case& c : cases) {
    bool inRange = c.start;
    ASSERT_EQ(GetRowAngleOnPlane(straightPath({0, 0}, {0, 4}), OdGeVector3d::kZAxis, c.from, c.to, inRange), 0);
    EXPECT_EQ(inRange, c.expected) << c.from << " " << c.to;
  }
}

// Points at the given distances along a line from (0, 0) to (10, 0), one unit off it, appended to the
// caller's earlier spacings (the total running on from theirs).
TEST(RowMeasures, DistancesAlongTheCurve) {
  struct Case {
    std::vector<double> at;
    bool allowReverse;
    std::vector<double> distances;
    double first;  // x of the first point afterwards
    std::vector<double> earlier = {};
  } cases[] = {
      {{2, 5, 9}, true, {2, 3, 4}, 2},
      {{5, 2}, true, {2, 3}, 2},          // entered backwards: reversed
      {{5, 2}, false, {5, -3}, 5},        // kept, the second spacing negative
      {{10, 5, 8}, true, {8, -3, 5}, 8},  // backwards again after the reversal: reversed once only
      // The reversal starts this call's spacings again; the caller's earlier ones stay.
      {{5, 3}, true, {1, 1, 1, 2}, 3, {1, 1}},
  };
  for (const Case& c : cases) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    OdGePoint3dArray points;
    for (double x : c.at) points.append(OdGePoint3d(x, 1, 0));
    OdGeDoubleArray distances;
    double total = 0.0;
    for (double d : c.earlier) distances.append(d), total += d;
    ASSERT_EQ(GetDistancesAlongCurve(OdDbCurvePtr(line), points, distances, total, c.allowReverse), 0);
    ASSERT_EQ(distances.size(), c.distances.size()) << c.at[0];
    for (unsigned i = 0; i < distances.size(); ++i) EXPECT_NEAR(distances[i], c.distances[i], 1e-9) << c.at[0];
    EXPECT_NEAR(points[0].x, c.first, 1e-12);
    double sum = 0.0;
    for (double d : c.distances) sum += d;
    EXPECT_NEAR(total, sum, 1e-9);
  }
}

TEST(RowMeasures, CoverAndRounding) {
  UnitsAndInputs units;
  const double d = 0.025, none = 0.0;
  EXPECT_NEAR(MinimumCoverForDiameter(&d), 0.025 * units.getUnitFactor(), 1e-9);
  EXPECT_NEAR(MinimumCoverForDiameter(&none), 0.02 * units.getUnitFactor(), 1e-9);
  for (const auto& [value, expected] : std::vector<std::pair<double, double>>{
           {2.0000000000001, 2.0}, {2.1, 3.0}, {2.0, 2.0}, {-0.5, 0.0}}) {
    EXPECT_EQ(CeilTolerant(&value), expected) << value;
  }
}
