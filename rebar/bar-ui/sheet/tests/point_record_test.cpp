// The point input page's record: its stored bytes, the clamped recent-value counts, and its trip through
// the registry with the base plug-in stand-in converting metres to millimetres.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BarDialogParams.h"
#include "record_registry.h"
#include "ZadBoduData.h"

namespace {

// Pins the record's byte image at literal offsets, its setters' rules and its conversion between
// metres and millimetres. The in-memory tests pass a record through write and read and inspect the
// image directly; no units are applied there, so numbers come back as they were set. The registry
// tests load and store through the fixture's shared key and units: the stored image is in metres,
// while the loaded record is in millimetres. A flag that the test keeps between loads tells which
// of the two units the record holds.
template <typename T>
void put(uint8_t* image, size_t offset, T value)
{
    // Copied as bytes because the image is a plain byte array that need not be aligned for T. The
    // offset is not checked, so the caller keeps the whole value inside the image.
    std::memcpy(image + offset, &value, sizeof value);
}

TEST(PointRecord, DefaultImageAndFieldOffsets)
{
    CZadBoduData record;
    uint8_t image[CZadBoduData::kImageSize];
    record.write(image);
    // Single values take 8 bytes per group and recent lists 40 (five doubles), so the last cover
    // entry, group 2 item 4, lies at 160 + 80 + 32 = 272 and the axis lists begin at 280.
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(at<double>(image, 64 + 8 * g), 0.02);
        EXPECT_EQ(at<double>(image, 88 + 8 * g), 0.0);
        EXPECT_EQ(at<double>(image, 112 + 8 * g), 0.02);
        const double recent[5] = {0.02, 0.03, 0.05, 0, 0};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(at<double>(image, 160 + 40 * g + 8 * i), recent[i]);
            EXPECT_EQ(at<double>(image, 280 + 40 * g + 8 * i), 0.0);
            EXPECT_EQ(at<double>(image, 400 + 40 * g + 8 * i), recent[i]);
        }
        EXPECT_EQ(at<int32_t>(image, 520 + 4 * g), 3);
        EXPECT_EQ(at<int32_t>(image, 532 + 4 * g), 0);
        EXPECT_EQ(at<int32_t>(image, 544 + 4 * g), 3);
    }

    // Reserved bytes go out as zero whatever memory held.
    std::memset(record.reserved1, 0xAB, sizeof record.reserved1);
    std::memset(record.reserved2, 0xCD, sizeof record.reserved2);
    record.setStartExtension(2, 0.1);
    record.setEndExtension(1, 0.2);
    record.setExtensionFlags(1, 1, 1);
    record.setSidePerPoint(2, 1);
    record.setCoverAndAxis(1, 0.03, 0.016);
    record.setEndCover(0, 0.04);
    record.setMandrelDiameter(2, 0.064);
    record.write(image);
    // Bytes 57 to 63 lie between the one-byte side flags and the doubles from 64; 556 to 559
    // follow the last count.
    for (size_t i = 57; i < 64; ++i) EXPECT_EQ(image[i], 0) << i;
    for (size_t i = 556; i < 560; ++i) EXPECT_EQ(image[i], 0) << i;
    EXPECT_EQ(at<double>(image, 16), 0.1);
    EXPECT_EQ(at<double>(image, 32), 0.2);
    // Flags are 16-bit values from offset 48, so group 1 is at 50; start gives 1 and end gives 2,
    // together 3.
    EXPECT_EQ(at<int16_t>(image, 50), 3);
    EXPECT_EQ(image[56], 1);
    EXPECT_EQ(at<double>(image, 72), 0.03);
    // The axis distance is the cover plus half the diameter: 0.03 + 0.016 / 2 = 0.038. It is
    // computed, hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(at<double>(image, 96), 0.038);
    EXPECT_EQ(at<double>(image, 112), 0.04);
    EXPECT_EQ(at<double>(image, 152), 0.064);
}

TEST(PointRecord, SettersKeepTheirRanges)
{
    CZadBoduData record;
    // The cases run on one record and depend on their order. 1 sets a bit, 0 clears it and any
    // other value leaves it alone: after 3, the pair (0, 7) clears the start bit and keeps the end
    // bit, giving 2.
    struct Case {
        int start, end, expected;
    } cases[] = {{1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {2, 1, 3}, {0, 7, 2}, {-1, -1, 2}, {0, 0, 0}};
    int32_t before = 0;
    for (const Case& c : cases) {
        record.setExtensionFlags(0, c.start, c.end);
        EXPECT_EQ(record.getExtensionFlags(0), c.expected) << before << " with " << c.start << "," << c.end;
        before = record.getExtensionFlags(0);
    }
    record.setSidePerPoint(0, 1);
    record.setSidePerPoint(0, 2);
    EXPECT_EQ(record.getSidePerPoint(0), 1);
    // A group outside 0-2 reads as 0 and takes nothing.
    for (int group : {-1, 3}) {
        record.setCoverAndAxis(group, 5, 1);
        record.setStartExtension(group, 5);
        EXPECT_EQ(record.getCover(group), 0.0);
        EXPECT_EQ(record.getStartExtension(group), 0.0);
        BarDialogParams params;
        // A marker no default would give, so an unchanged -7 shows that the copy skipped the
        // field.
        params.cover = -7;
        record.copyToDefinition(params, group);
        EXPECT_EQ(params.cover, -7);
    }
    CZadBoduData fresh;
    // The refused groups must not have spilled into the covers of groups 0 to 2.
    EXPECT_EQ(std::memcmp(&fresh.cover, &record.cover, sizeof record.cover), 0);
}

TEST(PointRecord, DefinitionFields)
{
    CZadBoduData record;
    record.setCoverAndAxis(2, 30, 16);
    record.setEndCover(2, 25);
    record.setStartExtension(2, 100);
    record.setEndExtension(2, 200);
    record.setExtensionFlags(2, 0, 1);
    record.setSidePerPoint(2, 1);
    record.setMandrelDiameter(2, 64);
    BarDialogParams params;
    record.copyToDefinition(params, 2);
    // Read by byte offset instead of member name, so a moved field in the parameters fails here
    // too.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&params);
    EXPECT_EQ(at<double>(bytes, 568), 30);
    EXPECT_EQ(at<double>(bytes, 576), 38);
    EXPECT_EQ(at<double>(bytes, 584), 25);
    EXPECT_EQ(at<double>(bytes, 552), 100);
    EXPECT_EQ(at<double>(bytes, 560), 200);
    // The 16-bit flags of the record arrive as a 32-bit value; the end bit alone is 2.
    EXPECT_EQ(at<int32_t>(bytes, 544), 2);
    EXPECT_EQ(at<int32_t>(bytes, 548), 1);
    EXPECT_EQ(at<double>(bytes, 128), 64);
}

// A stored count outside 0..5, above or below, is held to that range on reading and on writing.
TEST(PointRecord, RecentCountsHeldToFive)
{
    CZadBoduData stored;
    uint8_t image[CZadBoduData::kImageSize];
    stored.write(image);
    // The three counts hit a different list and group each: 520 is cover group 0, 536 = 532 + 4
    // axis group 1, 552 = 544 + 8 end cover group 2.
    put<int32_t>(image, 520, 7);
    put<int32_t>(image, 536, -2);
    put<int32_t>(image, 552, INT32_MIN);
    CZadBoduData record;
    ASSERT_TRUE(record.read(image, sizeof image));
    EXPECT_EQ(record.coverCount[0], 5);
    EXPECT_EQ(record.axisCount[1], 0);
    EXPECT_EQ(record.endCoverCount[2], 0);
    // The size claims one byte more than the array has, so read must refuse it before copying.
    EXPECT_FALSE(record.read(image, sizeof image + 1));
}

class PointRecordRegistry : public RecordRegistry {
protected:
    // Deleting the key first keeps a value stored by one test from reaching the next.
    void SetUp() override { openEmptyKey(u"BarPage_2"); }
};

// Nothing stored: the defaults are converted once; a later load that finds nothing leaves the record in
// display units instead of converting it again.
TEST_F(PointRecordRegistry, DefaultsConvertedOnce)
{
    CZadBoduData record;
    // True means the record still holds metres. The first load converts 0.02 to 20 and clears the
    // flag even though it returns false; the same variable must go into the next load, or 20 would
    // be scaled again.
    bool inStorage = true;
    EXPECT_FALSE(record.load(reg, units, inStorage));
    EXPECT_FALSE(inStorage);
    EXPECT_DOUBLE_EQ(record.getCover(1), 20);
    EXPECT_DOUBLE_EQ(record.recentEndCovers[2][2], 50);
    EXPECT_FALSE(record.load(reg, units, inStorage));
    EXPECT_DOUBLE_EQ(record.getCover(1), 20);
    EXPECT_DOUBLE_EQ(record.recentEndCovers[2][2], 50);
}

TEST_F(PointRecordRegistry, RoundTripInStorageUnits)
{
    CZadBoduData record;
    bool inStorage = true;
    // Finds nothing, but brings the defaults to millimetres, the unit that store expects for the
    // whole record.
    record.load(reg, units, inStorage);
    record.setCoverAndAxis(0, 30, 16);
    record.setStartExtension(1, 250);
    record.recentAxes[2][4] = 45;
    record.coverCount[0] = 9;  // held to 5 on writing
    ASSERT_TRUE(record.store(reg, units));
    EXPECT_EQ(record.getCover(0), 30);  // the record keeps display units

    uint8_t image[CZadBoduData::kImageSize];
    ASSERT_TRUE(reg.GetTzBin(u"CZadBoduData", image, sizeof image));
    EXPECT_DOUBLE_EQ(at<double>(image, 64), 0.03);
    EXPECT_DOUBLE_EQ(at<double>(image, 88), 0.038);
    EXPECT_DOUBLE_EQ(at<double>(image, 8), 0.25);
    // Axis lists start at 280; group 2 adds 80 and item 4 adds 32.
    EXPECT_DOUBLE_EQ(at<double>(image, 280 + 80 + 32), 0.045);
    EXPECT_EQ(at<int32_t>(image, 520), 5);

    CZadBoduData again;
    // A new record holds its defaults in metres, so its flag starts true.
    bool fresh = true;
    EXPECT_TRUE(again.load(reg, units, fresh));
    EXPECT_DOUBLE_EQ(again.getCover(0), 30);
    EXPECT_DOUBLE_EQ(again.getAxisDistance(0), 38);
    EXPECT_DOUBLE_EQ(again.getStartExtension(1), 250);
    EXPECT_DOUBLE_EQ(again.recentAxes[2][4], 45);
    EXPECT_EQ(again.coverCount[0], 5);
    // Read again into a record already in display units: the same values, not converted twice.
    EXPECT_TRUE(again.load(reg, units, fresh));
    EXPECT_DOUBLE_EQ(again.getCover(0), 30);
}

// A shorter value replaces the leading bytes only; a longer one counts as missing.
TEST_F(PointRecordRegistry, ShortAndLongValues)
{
    CZadBoduData record;
    bool inStorage = true;
    record.load(reg, units, inStorage);
    record.setEndCover(2, 35);
    // Eight bytes cover just the start extension of group 0. They are in metres while the rest of
    // the record is in millimetres, yet 0.5 must become 500 and 35 must stay 35.
    const double start = 0.5;
    ASSERT_TRUE(reg.SetTzBin(u"CZadBoduData", &start, sizeof start));
    EXPECT_TRUE(record.load(reg, units, inStorage));
    EXPECT_DOUBLE_EQ(record.getStartExtension(0), 500);
    EXPECT_DOUBLE_EQ(record.getEndCover(2), 35);
    EXPECT_DOUBLE_EQ(record.getCover(0), 20);

    // All zeros, so a start extension still at 500 proves that no leading part of the value was
    // taken.
    uint8_t longer[CZadBoduData::kImageSize + 8] = {};
    ASSERT_TRUE(reg.SetTzBin(u"CZadBoduData", longer, sizeof longer));
    EXPECT_FALSE(record.load(reg, units, inStorage));
    EXPECT_DOUBLE_EQ(record.getStartExtension(0), 500);
}

}  // namespace
