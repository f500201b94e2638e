// The curve selection page's record: its stored bytes, the getters and setters by shape group, and its trip
// through the registry with the base plug-in stand-in converting metres to millimetres.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "record_registry.h"
#include "VybKrivkyData.h"

namespace {

TEST(CurveRecord, GoldenBytes)
{
    CVybKrivkyData record;
    uint8_t image[CVybKrivkyData::kImageSize];
    record.write(image);
    for (uint8_t b : image) EXPECT_EQ(b, 0);

    record.setMandrelDiameter(0, 0.064);
    record.setMandrelDiameter(2, 0.128);
    record.setOffset(1, -0.05);
    record.setOffset(2, 0.025);
    record.setPlacement(1, 1);
    record.setPlacement(2, 2);
    record.setEraseCurve(0, 1);
    record.write(image);
    const uint8_t golden[CVybKrivkyData::kImageSize] = {
        0xfc, 0xa9, 0xf1, 0xd2, 0x4d, 0x62, 0xb0, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0,                  // 0.064, 0
        0xfc, 0xa9, 0xf1, 0xd2, 0x4d, 0x62, 0xc0, 0x3f,                                          // 0.128
        0, 0, 0, 0, 0, 0, 0, 0, 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xa9, 0xbf,                  // 0, -0.05
        0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x3f,                                          // 0.025
        0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,                                                      // placements
        1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};                                                     // erase flags
    EXPECT_EQ(std::memcmp(image, golden, sizeof golden), 0);
    EXPECT_EQ(at<double>(image, 32), -0.05);

    CVybKrivkyData back;
    ASSERT_TRUE(back.read(image, sizeof image));
    EXPECT_EQ(std::memcmp(&back, &record, sizeof back), 0);
    EXPECT_FALSE(back.read(image, sizeof image + 1));

    // A group outside 0-2 reads as 0.0 or -1 and takes nothing.
    for (int group : {-1, 3}) {
        record.setOffset(group, 9);
        record.setMandrelDiameter(group, 9);
        record.setPlacement(group, 9);
        record.setEraseCurve(group, 9);
        EXPECT_EQ(record.getOffset(group), 0.0);
        EXPECT_EQ(record.getMandrelDiameter(group), 0.0);
        EXPECT_EQ(record.getPlacement(group), -1);
        EXPECT_EQ(record.getEraseCurve(group), -1);
    }
    uint8_t again[CVybKrivkyData::kImageSize];
    record.write(again);
    EXPECT_EQ(std::memcmp(again, golden, sizeof golden), 0);
}

class CurveRecordRegistry : public RecordRegistry {
protected:
    void SetUp() override { openEmptyKey(u"BarPage_3"); }
};

// Stored in metres, read back in millimetres; a negative offset is kept; the record keeps display units.
TEST_F(CurveRecordRegistry, RoundTripInStorageUnits)
{
    CVybKrivkyData record;
    record.setOffset(0, -50);
    record.setOffset(2, 25);
    record.setMandrelDiameter(1, 64);
    record.setPlacement(0, 1);
    record.setEraseCurve(2, 1);
    ASSERT_TRUE(record.store(reg, units));
    EXPECT_EQ(record.getOffset(0), -50);

    uint8_t image[CVybKrivkyData::kImageSize];
    ASSERT_TRUE(reg.GetTzBin(u"CVybKrivkyData", image, sizeof image));
    EXPECT_DOUBLE_EQ(at<double>(image, 24), -0.05);
    EXPECT_DOUBLE_EQ(at<double>(image, 40), 0.025);
    EXPECT_DOUBLE_EQ(at<double>(image, 8), 0.064);
    EXPECT_EQ(at<int32_t>(image, 48), 1);
    EXPECT_EQ(at<int32_t>(image, 68), 1);

    CVybKrivkyData again;
    EXPECT_TRUE(again.load(reg, units));
    EXPECT_DOUBLE_EQ(again.getOffset(0), -50);
    EXPECT_DOUBLE_EQ(again.getOffset(2), 25);
    EXPECT_DOUBLE_EQ(again.getMandrelDiameter(1), 64);
    EXPECT_EQ(again.getPlacement(0), 1);
    EXPECT_EQ(again.getEraseCurve(2), 1);
}

// Loading again with nothing stored (the sheet shown again after a write that did not happen) leaves the
// record in display units instead of converting it a second time.
TEST_F(CurveRecordRegistry, NothingReadNothingConverted)
{
    CVybKrivkyData record;
    record.setOffset(1, 50);
    record.setMandrelDiameter(1, 48);
    EXPECT_FALSE(record.load(reg, units));
    EXPECT_FALSE(record.load(reg, units));
    EXPECT_EQ(record.getOffset(1), 50);
    EXPECT_EQ(record.getMandrelDiameter(1), 48);
}

// A shorter value replaces the leading bytes only; a longer one counts as missing.
TEST_F(CurveRecordRegistry, ShortAndLongValues)
{
    CVybKrivkyData record;
    record.setOffset(2, 35);
    const double first = 0.5;
    ASSERT_TRUE(reg.SetTzBin(u"CVybKrivkyData", &first, sizeof first));
    EXPECT_TRUE(record.load(reg, units));
    EXPECT_DOUBLE_EQ(record.getMandrelDiameter(0), 500);
    EXPECT_DOUBLE_EQ(record.getOffset(2), 35);

    uint8_t longer[CVybKrivkyData::kImageSize + 8] = {};
    ASSERT_TRUE(reg.SetTzBin(u"CVybKrivkyData", longer, sizeof longer));
    EXPECT_FALSE(record.load(reg, units));
    EXPECT_DOUBLE_EQ(record.getMandrelDiameter(0), 500);
}

}  // namespace
