// The turning rule of description texts, huge and non-finite angles included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DescTextAngle.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(TextAngle, DirectionsAndAnglesRead) {
  struct Row {
    double set;
    double direction;  // angle of the stored direction
    double read;       // the text angle read back
  };
  for (const Row& r : {Row{2.2, 2.2 + kPi, 2.2 + 2 * kPi},
                       Row{-0.5, 2 * kPi - 0.5 + kPi, 2 * kPi - 0.5},
                       Row{0.000001, 0.0, 0.0}, Row{1.0, 1.0, 1.0}, Row{3.0, 3.0 + kPi, 3.0 + 2 * kPi},
                       Row{1.0 + 1e6 * 2 * kPi, 1.0, 1.0}, Row{-1.0e9, std::nan(""), std::nan("")}}) {
    SCOPED_TRACE(r.set);
    OdGeVector3d d(0, 1, 0);
    ASSERT_TRUE(TextDirectionFor(r.set, d));
    if (std::isnan(r.direction)) {  // a huge angle: only that the rule ends and reads a turned angle
      EXPECT_NEAR(d.length(), 1.0, 1e-12);
      EXPECT_LE(TextAngleOf(d), 2 * kPi + kPi);
      continue;
    }
    EXPECT_NEAR(d.x, std::cos(r.direction), 1e-9);
    EXPECT_NEAR(d.y, std::sin(r.direction), 1e-9);
    EXPECT_NEAR(TextAngleOf(d), r.read, 1e-6);
  }
  OdGeVector3d x(0, 1, 0);
  TextDirectionFor(0.000001, x);
  EXPECT_EQ(x, OdGeVector3d::kXAxis);
  EXPECT_NEAR(TextAngleOf(OdGeVector3d(std::cos(3.0 + kPi), std::sin(3.0 + kPi), 0)), 9.283, 1e-3);
}

TEST(TextAngle, NonFiniteAngleLeavesTheDirection) {
  for (double a : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    OdGeVector3d d(0, 1, 0);
    EXPECT_FALSE(TextDirectionFor(a, d));
    EXPECT_EQ(d, OdGeVector3d(0, 1, 0));
  }
}

TEST(TextAngle, ReduceByWholeTurns) {
  const double turn = 2 * kPi;
  struct Row {
    double in, out;
  };
  for (const Row& r : {Row{0.0, 0.0}, Row{turn, turn}, Row{2 * turn, turn}, Row{-turn, 0.0},
                       Row{-0.5, turn - 0.5}, Row{7.0, 7.0 - turn}, Row{1e300, std::fmod(1e300, turn)}}) {
    SCOPED_TRACE(r.in);
    EXPECT_NEAR(ReduceToTurn(r.in), r.out, 1e-12);
  }
}

}  // namespace
