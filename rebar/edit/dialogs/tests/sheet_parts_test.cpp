// The bar sheet's working copy of the bend diameters and the scheme editor's cell reader, in the test's own
// process without a base plug-in (the unit round trip leaves diameters as they are).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BarSheet.h"
#include "SumBarEdit.h"

namespace {

struct Step {
    enum Kind { Diameter, ScalingOn, ScalingOff } kind;
    double diameter;
};

// The values after each sequence of steps, from 40 and 50 on a bar of the base diameter.
TEST(BendDiameters, ScaleWithTheDiameter)
{
    struct Case {
        const char* what;
        double base;
        std::vector<Step> steps;
        double first, second, baseAfter;
    } cases[] = {
        {"10 to 12 scaled", 10, {{Step::ScalingOn, 0}, {Step::Diameter, 12}}, 48, 60, 12},
        {"scaling off keeps", 10, {{Step::Diameter, 12}}, 40, 50, 10},
        {"scaled, off, on again from the last rescale", 10,
         {{Step::ScalingOn, 0}, {Step::Diameter, 12}, {Step::ScalingOff, 0}, {Step::Diameter, 16}, {Step::ScalingOn, 0}},
         64, 80, 16},
        // Differing diameters come with 0: nothing to scale from, the values stay for the new diameter.
        {"base 0", 0, {{Step::ScalingOn, 0}, {Step::Diameter, 12}}, 40, 50, 12},
        {"base 0, then scaled from the new one", 0, {{Step::ScalingOn, 0}, {Step::Diameter, 12}, {Step::Diameter, 24}},
         80, 100, 24},
    };
    for (const Case& c : cases) {
        UnitsAndInputs units;
        const double values[] = {40, 50};
        BendDiameterSet set;
        set.fill(units, c.base, values, 2);
        for (const Step& s : c.steps) {
            if (s.kind == Step::Diameter) set.setDiameter(units, set.scaleWithDiameter, s.diameter);
            if (s.kind == Step::ScalingOn) set.setScaling(true);
            if (s.kind == Step::ScalingOff) set.setScaling(false);
        }
        ASSERT_TRUE(set.hasValues()) << c.what;
        EXPECT_DOUBLE_EQ(set.values()[0], c.first) << c.what;
        EXPECT_DOUBLE_EQ(set.values()[1], c.second) << c.what;
        EXPECT_TRUE(std::isfinite(set.values()[0])) << c.what;
        EXPECT_EQ(set.baseDiameter, c.baseAfter) << c.what;
    }
}

// No values: nothing to scale, copy or tell; the common value only when every value is the same.
TEST(BendDiameters, CommonValueAndEmptySet)
{
    UnitsAndInputs units;
    BendDiameterSet empty;
    empty.fill(units, 10, nullptr, 3);
    EXPECT_FALSE(empty.hasValues());
    EXPECT_EQ(empty.size(), 0u);
    CString text(u"kept");
    EXPECT_FALSE(empty.commonText(units, text));
    EXPECT_EQ(text, CString(u"kept"));
    const double two[] = {1, 2};
    empty.copyIn(two);
    empty.setAll(5);
    empty.setScaling(true);
    EXPECT_FALSE(empty.hasValues());

    const double same[] = {30, 30, 30}, differ[] = {30, 31, 30};
    BendDiameterSet set;
    set.fill(units, 10, same, 3);
    EXPECT_TRUE(set.commonText(units, text));
    EXPECT_EQ(text, CString(u"kept"));  // the text is written only while scaling is on
    set.copyIn(differ);
    set.setScaling(true);
    EXPECT_FALSE(set.commonText(units, text));
    EXPECT_TRUE(text.IsEmpty());
}

// What the segment list stores from an edited cell: a finite number; an empty text or one too long for a
// double is not stored.
TEST(SegmentCells, OnlyFiniteNumbers)
{
    struct Case {
        std::u16string text;
        bool stored;
        double value;
    } cases[] = {
        {u"1200", true, 1200}, {u"-45.5", true, -45.5}, {u"", false, 0}, {std::u16string(400, u'9'), false, 0},
    };
    for (const Case& c : cases) {
        double value = -7;
        EXPECT_EQ(SegmentCellValue(c.text.c_str(), value), c.stored) << c.text.size();
        EXPECT_EQ(value, c.stored ? c.value : -7) << c.text.size();
    }
    double value = -7;
    EXPECT_FALSE(SegmentCellValue(nullptr, value));
}

}  // namespace
