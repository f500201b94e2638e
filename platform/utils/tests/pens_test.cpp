/*
 * Checks how PenSettings::readFromReg fills an array of pens from registry texts. Element i comes
 * from the value "Color-i", and element 0 has none and keeps its defaults. The array's size
 * decides how many values are needed, so the tests resize it before reading. The fixture opens the
 * key after the base set-up and closes it before the base tear-down.
 */
#include <gtest/gtest.h>

#include "PenSettings.h"
#include "utils_fixture.h"

namespace {

class PensTest : public UtilsTest {
protected:
    void SetUp() override
    {
        UtilsTest::SetUp();
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orva\\Plot", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        RegCloseKey(key);
        UtilsTest::TearDown();
    }
    void set(const std::u16string& name, const std::u16string& text)
    {
        // The size is in bytes and includes the closing zero: "_m" takes (2 + 1) * 2 = 6.
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * 2));
    }
    HKEY key = nullptr;
};

}  // namespace

TEST_F(PensTest, ReadsEveryRecordButTheFirst)
{
    set(u"Color-1", u"7 3 5 2 0.35");
    set(u"Color-2", u"8\n4");  // missing tokens count as 0
    set(u"Units", u"_m");
    OdArray<PenSettings> pens;
    pens.resize(3);
    bool inches = true;
    ASSERT_TRUE(PenSettings::readFromReg(key, pens, &inches));
    EXPECT_FALSE(inches);
    EXPECT_EQ(pens[0].colour, -1);
    EXPECT_EQ(pens[0].penNumber, -1);
    EXPECT_EQ(pens[1].colour, 7);
    EXPECT_EQ(pens[1].penNumber, 3);
    // The third token is not stored as it stands: 5 comes back as 31.
    EXPECT_EQ(pens[1].lineType, 31);
    EXPECT_EQ(pens[1].penSpeed, 2);
    EXPECT_EQ(pens[1].weight, 0.35);
    EXPECT_EQ(pens[2].colour, 8);
    EXPECT_EQ(pens[2].penNumber, 4);
    EXPECT_EQ(pens[2].penSpeed, 0);
    EXPECT_EQ(pens[2].weight, 0.0);

    set(u"Units", u"_I");
    ASSERT_TRUE(PenSettings::readFromReg(key, pens, &inches));
    EXPECT_TRUE(inches);
}

TEST_F(PensTest, StopsAtTheFirstMissingValue)
{
    for (int i = 1; i <= 9; ++i) set(u"Color-" + win::intToText(i), win::intToText(i) + u" 1 1 1 0.5");
    OdArray<PenSettings> pens;
    pens.resize(256);
    // Element 10 finds no value and the read fails, but elements 1 to 9 keep what was read before.
    EXPECT_FALSE(PenSettings::readFromReg(key, pens, nullptr));
    EXPECT_EQ(pens[9].colour, 9);
    EXPECT_EQ(pens[10].colour, -1);
    // A value longer than 512 bytes counts as missing.
    set(u"Color-1", std::u16string(300, u'1'));
    // With two elements "Color-1" is the one value needed, so its (300 + 1) * 2 = 602 bytes cause
    // the failure.
    pens.resize(2);
    EXPECT_FALSE(PenSettings::readFromReg(key, pens, nullptr));
}

TEST_F(PensTest, ShortAndLongArrays)
{
    OdArray<PenSettings> one;
    one.resize(1);
    bool inches = false;
    EXPECT_TRUE(PenSettings::readFromReg(key, one, nullptr));
    // The units are looked up when a pointer is given, and then their absence is a failure.
    EXPECT_FALSE(PenSettings::readFromReg(key, one, &inches));  // no "Units"
    set(u"Units", u"x");
    EXPECT_TRUE(PenSettings::readFromReg(key, one, &inches));
    EXPECT_TRUE(inches);
    OdArray<PenSettings> none;
    EXPECT_TRUE(PenSettings::readFromReg(key, none, nullptr));

    // Index names past 999 need more than ten characters.
    for (int i = 1; i < 1200; ++i) set(u"Color-" + win::intToText(i), u"1 2 3 4 1.5");
    OdArray<PenSettings> many;
    many.resize(1200);
    ASSERT_TRUE(PenSettings::readFromReg(key, many, nullptr));
    EXPECT_EQ(many[1199].weight, 1.5);
}
