// What the column pages derive from the record.
#include <gtest/gtest.h>

#include "ColumnValues.h"

using namespace column_values;

namespace {

ColumnData section(double width, double depth, double corner, int32_t alongX, int32_t alongY)
{
    ColumnData r{};
    r.ColWidth = width, r.ColDepth = depth, r.CornerDiam = corner, r.CornerXNum = alongX, r.CornerYNum = alongY;
    return r;
}

}  // namespace

// Four 20 mm corners in 0.4 x 0.3 give 3.14 %, two 16 mm bars on each X face add to 3.81 %; the corner
// groups count each corner once, a group along one direction only counts its bars; no section, no ratio.
TEST(ColumnValues, ReinforcementRatio)
{
    ColumnData r = section(0.4, 0.3, 0.02, 2, 2);
    // One bar at each corner: 4 bars; groups of two each way: 4 x (2 + 2 - 1) = 12.
    EXPECT_NEAR(100 * ReinforcementRatio(section(0.4, 0.3, 0.02, 1, 1)), 1.047, 1e-3);
    EXPECT_NEAR(100 * ReinforcementRatio(r), 3.14, 5e-3);
    r.InterX = 1, r.InterXNum = 2, r.InterXDiam = 0.016;
    EXPECT_NEAR(100 * ReinforcementRatio(r), 3.81, 5e-3);
    r.InterYNum = 4, r.InterYDiam = 0.02;
    EXPECT_NEAR(100 * ReinforcementRatio(r), 3.81, 5e-3) << "the Y bars are off";
    const double one = 3.14159265358979 * 0.0004 / 4 / 0.12;
    EXPECT_NEAR(ReinforcementRatio(section(0.4, 0.3, 0.02, 0, 3)), 12 * one, 1e-12);
    EXPECT_NEAR(ReinforcementRatio(section(0.4, 0.3, 0.02, 3, 0)), 12 * one, 1e-12);
    EXPECT_EQ(ReinforcementRatio(section(0, 0.3, 0.02, 2, 2)), 0.0);
    EXPECT_EQ(ReinforcementRatio(section(-0.4, 0.3, 0.02, 2, 2)), 0.0);
}

// The X spacing of 0.4 with 8 mm stirrups at 0.03, 20 mm corners in groups of two at 0.05 and two
// intermediate bars is 0.068; a single corner bar adds no group; a count of -1 or less leaves no parts.
TEST(ColumnValues, IntermediateSpacing)
{
    ColumnData r = section(0.4, 0.3, 0.02, 2, 1);
    r.BMainDiam = 0.008, r.BMainCover = 0.03, r.CornerXPitch = 0.05, r.InterXNum = 2;
    r.CornerYPitch = 0.05, r.InterYNum = 1;
    EXPECT_NEAR(IntermediateSpacing(r, true), 0.068, 1e-12);
    EXPECT_NEAR(IntermediateSpacing(r, false), (0.3 - 0.076 - 0.02) / 2, 1e-12);
    for (int32_t count : {-1, -5}) {
        r.InterXNum = count;
        EXPECT_EQ(IntermediateSpacing(r, true), 0.0) << count;
    }
    r.InterXNum = 0;
    EXPECT_NEAR(IntermediateSpacing(r, true), 0.4 - 0.076 - 0.02 - 0.1, 1e-12);
}

// Height 3.0, zones 0.5 and offsets 0.05: 1.9; zones longer than the column: 0.
TEST(ColumnValues, MiddleZone)
{
    EXPECT_NEAR(MiddleZoneLength(3.0, 0.5, 0.5, 0.05, 0.05), 1.9, 1e-12);
    EXPECT_EQ(MiddleZoneLength(3.0, 2.0, 1.5, 0.05, 0.05), 0.0);
}
