// The transverse bars page's record: its stored bytes, its trip through the registry with the base plug-in
// stand-in converting metres to millimetres (the overhang multiples included), and how an overhang's length
// and its multiple of the diameter follow each other.
#include <gtest/gtest.h>

#include <cstring>

#include "VybPricPrutuData.h"
#include "record_registry.h"

namespace {

// Every field of every group a value of its own: group g of array a holds 10 * a + g + 1.
CVybPricPrutuData numbered()
{
    CVybPricPrutuData record;
    for (int g = 0; g < 3; ++g) {
        record.setMandrelDiameter(g, 1 + g);
        record.setStartOverhang(g, 11 + g);
        record.setEndOverhang(g, 21 + g);
        record.setStartMultiple(g, 31 + g);
        record.setEndMultiple(g, 41 + g);
        record.setBendMode(g, g == 1 ? 1 : 0);
    }
    return record;
}

TEST(TransverseRecord, GoldenBytes)
{
    CVybPricPrutuData record = numbered();
    std::memset(record.reserved, 0xAB, sizeof record.reserved);  // goes out as zero
    uint8_t image[CVybPricPrutuData::kImageSize];
    record.write(image);
    uint8_t expected[CVybPricPrutuData::kImageSize] = {};
    for (int a = 0; a < 5; ++a)
        for (int g = 0; g < 3; ++g) {
            const double value = 10.0 * a + g + 1;
            std::memcpy(expected + 24 * a + 8 * g, &value, 8);
        }
    expected[124] = 1;  // bend mode of group 1
    EXPECT_EQ(std::memcmp(image, expected, sizeof image), 0);

    CVybPricPrutuData back;
    ASSERT_TRUE(back.read(image, sizeof image));
    EXPECT_EQ(back.getEndMultiple(2), 43);
    EXPECT_EQ(back.getBendMode(1), 1);
    EXPECT_FALSE(back.read(image, sizeof image + 1));

    // A group outside 0-2 reads as 0 and takes nothing.
    for (int group : {-1, 3}) {
        record.setStartOverhang(group, 99);
        record.setBendMode(group, 1);
        EXPECT_EQ(record.getStartOverhang(group), 0.0);
        EXPECT_EQ(record.getBendMode(group), 0);
    }
    record.write(image);
    EXPECT_EQ(std::memcmp(image, expected, sizeof image), 0);
}

// A length typed or picked gives the multiple of the diameter, unless there is no diameter; a multiple gives
// the length (0 without a diameter). Millimetres: a bar of 20.
TEST(TransverseRecord, OverhangLengthAndMultiple)
{
    struct Case {
        double length, diameter;
        bool follows;
        double multiple;
    } cases[] = {{500, 20, true, 25}, {0, 20, true, 0}, {500, 0, false, 7}, {-40, 16, true, -2.5}};
    for (const Case& c : cases) {
        double multiple = 7;
        EXPECT_EQ(FollowOverhangLength(c.length, c.diameter, multiple), c.follows) << c.length << " " << c.diameter;
        EXPECT_EQ(multiple, c.multiple) << c.length << " " << c.diameter;
    }
}

class TransverseRecordRegistry : public RecordRegistry {
protected:
    void SetUp() override { openEmptyKey(u"BarPage_4"); }
};

// All fifteen doubles are stored in metres, the two multiples too, and come back in millimetres once.
TEST_F(TransverseRecordRegistry, RoundTripInStorageUnits)
{
    const CVybPricPrutuData record = numbered();
    ASSERT_TRUE(record.store(reg, units));
    EXPECT_EQ(record.getStartMultiple(0), 31);  // the record keeps display units
    uint8_t image[CVybPricPrutuData::kImageSize];
    ASSERT_TRUE(reg.GetTzBin(u"CVybPricPrutuData", image, sizeof image));
    for (int a = 0; a < 5; ++a)
        for (int g = 0; g < 3; ++g)
            EXPECT_DOUBLE_EQ(at<double>(image, 24 * a + 8 * g), (10.0 * a + g + 1) / 1000) << a << " " << g;
    EXPECT_EQ(image[124], 1);

    CVybPricPrutuData back;
    EXPECT_TRUE(back.load(reg, units));
    EXPECT_DOUBLE_EQ(back.getMandrelDiameter(2), 3);
    EXPECT_DOUBLE_EQ(back.getStartOverhang(1), 12);
    EXPECT_DOUBLE_EQ(back.getEndMultiple(0), 41);
    EXPECT_EQ(back.getBendMode(1), 1);
    // Read again into the record already in display units: the same values, not converted twice.
    EXPECT_TRUE(back.load(reg, units));
    EXPECT_DOUBLE_EQ(back.getStartOverhang(1), 12);
}

// Nothing stored: the record stays as it is however often it is loaded. A shorter value replaces the
// leading bytes only; a longer one counts as missing.
TEST_F(TransverseRecordRegistry, MissingShortAndLongValues)
{
    CVybPricPrutuData record = numbered();
    EXPECT_FALSE(record.load(reg, units));
    EXPECT_FALSE(record.load(reg, units));
    EXPECT_EQ(record.getStartOverhang(0), 11);
    EXPECT_EQ(record.getEndMultiple(2), 43);

    const double mandrel = 0.05;
    ASSERT_TRUE(reg.SetTzBin(u"CVybPricPrutuData", &mandrel, sizeof mandrel));
    EXPECT_TRUE(record.load(reg, units));
    EXPECT_DOUBLE_EQ(record.getMandrelDiameter(0), 50);
    EXPECT_DOUBLE_EQ(record.getStartOverhang(0), 11);
    EXPECT_DOUBLE_EQ(record.getEndMultiple(2), 43);

    uint8_t longer[CVybPricPrutuData::kImageSize + 8] = {};
    ASSERT_TRUE(reg.SetTzBin(u"CVybPricPrutuData", longer, sizeof longer));
    EXPECT_FALSE(record.load(reg, units));
    EXPECT_DOUBLE_EQ(record.getMandrelDiameter(0), 50);
}

}  // namespace
