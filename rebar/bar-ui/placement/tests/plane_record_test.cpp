// The insert-to-plane settings record: its stored bytes, the getters and setters by laying type, the bounded
// reader and the registry through the registry library, and the unit conversion of its lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "InsertToPlaneData.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Writes two digits per byte, high half first, in memory order, so the byte 0x3f becomes "3f".
std::string hexOf(const uint8_t* bytes, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Gives the stored form as text. The tests compare records through it, so a difference in any
// stored byte shows, including fields that a test does not name.
std::string imageOf(const CInsertToPlaneData& data)
{
    uint8_t image[CInsertToPlaneData::kImageSize];
    data.toImage(image);
    return hexOf(image, sizeof image);
}

std::string repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(InsertToPlaneData, FreshRecordBytes)
{
    // Doubles as little-endian bytes: 1.0, 0.15 and 2.0.
    const std::string one = "000000000000f03f", distance = "333333333333c33f", two = "0000000000000040";
    // Adds up to 208 bytes: 8 of ff (two 32-bit values of -1), 72 of zero, two doubles of 1.0, six
    // of 0.15, 32 bytes of zero, two doubles of 2.0 and two of 1.0. A field added, moved or given
    // another default changes this text, and with it the format of records already stored.
    const std::string golden = "ffffffffffffffff" + std::string(2 * (80 - 8), '0') + repeat(one, 2) +
                               repeat(distance, 6) + std::string(2 * 32, '0') + repeat(two, 2) + repeat(one, 2);
    EXPECT_EQ(imageOf(CInsertToPlaneData()), golden);
}

// Types 0 and 1 address one set, type 2 the other; any other type gets the fallbacks and changes nothing.
TEST(InsertToPlaneData, SetsByLayingType)
{
    CInsertToPlaneData data;
    data.setCover1(1, 0.03);
    EXPECT_DOUBLE_EQ(data.getCover1(0), 0.03);
    data.setCover1(2, 0.05);
    EXPECT_DOUBLE_EQ(data.getCover1(0), 0.03);
    EXPECT_DOUBLE_EQ(data.getCover1(2), 0.05);
    data.setDistance(0, 2, 0.3);
    data.setLayout(2, 7);
    EXPECT_DOUBLE_EQ(data.getDistance(1, 2), 0.3);
    EXPECT_DOUBLE_EQ(data.getDistance(2, 2), 0.15);
    EXPECT_EQ(data.getLayout(1), 0);
    EXPECT_EQ(data.getLayout(2), 7);

    // Taken after the sets were changed, so a setter that wrongly fell back to either set for an
    // unknown type would alter the image.
    const std::string before = imageOf(data);
    for (int32_t type : {3, -1}) {
        data.setSteelClass(type, 4);
        data.setCover2(type, 1.0);
        data.setDistance(type, 0, 1.0);
        data.setBarCount(type, 8);
        EXPECT_EQ(imageOf(data), before) << type;
        EXPECT_EQ(data.getSteelClass(type), -1);
        EXPECT_EQ(data.getLayout(type), -1);
        EXPECT_EQ(data.getDistanceChoice(type), -1);
        EXPECT_DOUBLE_EQ(data.getDistance(type, 1), 0.15);
        // The fallback differs from a fresh record's count of 2.0, so this also shows that the
        // getter did not read one of the sets.
        EXPECT_DOUBLE_EQ(data.getBarCount(type), 1.0);
        EXPECT_DOUBLE_EQ(data.getBarsPerLength(type), 1.0);
        EXPECT_DOUBLE_EQ(data.getAngle(type), 0.0);
        EXPECT_DOUBLE_EQ(data.getLength(type), 0.0);
        EXPECT_DOUBLE_EQ(data.getCover1(type), 0.0);
    }
    // The type is valid here and only the index is past 0 to 2, yet the same fallback answers.
    EXPECT_DOUBLE_EQ(data.getDistance(0, 3), 0.15);  // no fourth distance
}

// Only an image of the record's size is taken; a choice out of its range takes its default.
TEST(InsertToPlaneData, ReaderBounded)
{
    CInsertToPlaneData written;
    written.setLayout(0, 9);
    written.setStyle(2, 3);
    written.setAngleMode(0, 1);
    written.setEdge1Given(0, 2);
    written.setDistanceChoice(2, 2);
    written.setBarCount(2, 6.0);
    // One byte longer than a record, so that the call with kImageSize + 1 below still names memory
    // that exists.
    uint8_t image[CInsertToPlaneData::kImageSize + 1] = {};
    // toImage takes a reference to an array of exactly kImageSize bytes, hence the cast; the extra
    // last byte stays 0.
    written.toImage(reinterpret_cast<uint8_t(&)[CInsertToPlaneData::kImageSize]>(image));
    CInsertToPlaneData read;
    // Makes the record differ from a fresh one, so a refused read that reset it to the defaults
    // would be noticed.
    read.setCover1(0, 0.07);
    const std::string unchanged = imageOf(read);
    EXPECT_FALSE(read.fromImage(image, CInsertToPlaneData::kImageSize - 1));
    EXPECT_FALSE(read.fromImage(image, CInsertToPlaneData::kImageSize + 1));
    EXPECT_FALSE(read.fromImage(nullptr, CInsertToPlaneData::kImageSize));
    EXPECT_EQ(imageOf(read), unchanged);
    ASSERT_TRUE(read.fromImage(image, CInsertToPlaneData::kImageSize));
    EXPECT_EQ(imageOf(read), imageOf(written));

    // Each row has the offset of a choice in the first set, a value just outside its range and the
    // getter that reads it. Layout 10 is refused, for example, while the 9 written above is
    // accepted.
    const struct {
        size_t offset;
        int32_t stored;
        int32_t (CInsertToPlaneData::*get)(int32_t) const;
    } outOfRange[] = {
        {16, 10, &CInsertToPlaneData::getLayout},       {24, 4, &CInsertToPlaneData::getStyle},
        {32, 2, &CInsertToPlaneData::getAngleMode},     {40, 3, &CInsertToPlaneData::getEdge1Given},
        {48, -1, &CInsertToPlaneData::getEdge2Given},   {56, 3, &CInsertToPlaneData::getDistanceChoice},
    };
    for (const auto& c : outOfRange) {
        uint8_t hostile[CInsertToPlaneData::kImageSize];
        CInsertToPlaneData().toImage(hostile);
        // The value is patched into the bytes so that it reaches the record through the reader
        // alone. For the layout row, 10 lands at offset 16 + 4 = 20.
        std::memcpy(hostile + c.offset + 4, &c.stored, 4);  // the set of laying type 2
        CInsertToPlaneData data;
        // The image as a whole is still accepted; one bad choice does not reject the record.
        ASSERT_TRUE(data.fromImage(hostile, sizeof hostile));
        EXPECT_EQ((data.*c.get)(2), 0) << c.offset;
    }
}

// Gives each test a registry file of its own and loads the base plug-in, whose millimetres the
// unit conversion needs.
class InsertToPlaneRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("plane_record_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx").c_str()),
                  nullptr);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// Written in storage units and read back into drawing units (the base plug-in's millimetres); a missing value
// or one of another size leaves the record as it was.
TEST_F(InsertToPlaneRegistry, RoundTripAndUnits)
{
    // The key stays open until the end of the test, because read and write work on the key opened
    // in the registry object passed to them.
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoBar", u"InsertToPlaneCSN"));
    CInsertToPlaneData missing;
    missing.setLayout(0, 4);
    EXPECT_FALSE(missing.read(registry));
    EXPECT_EQ(missing.getLayout(0), 4);

    UnitsAndInputs units;
    CInsertToPlaneData shown;  // in drawing units
    // Converts in place: the default distance 0.15 becomes 150 and the length 1.0 becomes 1000.
    shown.toDrawingUnits(units);
    EXPECT_DOUBLE_EQ(shown.getDistance(2, 0), 150.0);
    EXPECT_DOUBLE_EQ(shown.getLength(0), 1000.0);
    EXPECT_DOUBLE_EQ(shown.getBarCount(0), 2.0);  // counts, angles and choices are not lengths
    shown.setCover2(2, 25.0);
    shown.setAngle(0, 0.5);
    shown.setLayout(2, 8);
    // The conversion works on a copy, so `shown` keeps its drawing units for the last comparison.
    CInsertToPlaneData stored = shown;
    stored.toStorageUnits(units);
    ASSERT_TRUE(stored.write(registry));

    CInsertToPlaneData read;
    ASSERT_TRUE(read.read(registry));
    EXPECT_EQ(imageOf(read), imageOf(stored));
    EXPECT_DOUBLE_EQ(read.getCover2(2), 0.025);
    read.toDrawingUnits(units);
    // Compares bytes, not nearly equal numbers, so every length used here has to survive the
    // division and multiplication by 1000 exactly. A new test value that comes back one bit off
    // would fail here.
    EXPECT_EQ(imageOf(read), imageOf(shown));

    // Replaces the good record under the same value name, first one byte too short, then eight
    // bytes too long.
    uint8_t shorter[CInsertToPlaneData::kImageSize - 1] = {};
    registry.SetTzBin(u"CInsertToPlaneData", shorter, sizeof shorter);
    EXPECT_FALSE(missing.read(registry));
    uint8_t longer[CInsertToPlaneData::kImageSize + 8] = {};
    registry.SetTzBin(u"CInsertToPlaneData", longer, sizeof longer);
    EXPECT_FALSE(missing.read(registry));
    // The layout set at the start is still there after three refused reads.
    EXPECT_EQ(missing.getLayout(0), 4);
    registry.CloseTzKey();
}

}  // namespace
