// The parts of placing into a plane that stand alone: the level record copied from the bar plug-in, the
// binding clean-up, and the linked cover and axis texts formatted by the base plug-in stand-in (two
// decimals).
#include <gtest/gtest.h>

#include <string>

#include "CModule.h"
#include "CoverAxisPair.h"
#include "LevelParamData.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// A name of the full 256 characters without a terminator, the flags and values around it set.
TEST(LevelRecord, CopyStopsAtTheLastCharacterOfAnUnterminatedName)
{
    LevelParamRecord source;
    for (char16_t& c : source.name) c = u'x';
    source.side = 1;
    source.surface = 1;
    source.reserved[0] = 0x77;
    source.distance = 25;
    source.secondValue = 7;
    LevelParamRecord copy;
    for (char16_t& c : copy.name) c = u'?';
    EXPECT_EQ(CopyLevelRecord(&copy, &source), &copy);
    EXPECT_EQ(std::u16string(copy.name), std::u16string(255, u'x'));
    EXPECT_EQ(copy.side, 1);
    EXPECT_EQ(copy.surface, 1);
    EXPECT_EQ(copy.reserved[0], 0);
    EXPECT_EQ(copy.distance, 25);
    EXPECT_EQ(copy.secondValue, 7);

    std::u16string(u"Top").copy(source.name, 3);
    source.name[3] = u'\0';
    CopyLevelRecord(&copy, &source);
    EXPECT_EQ(std::u16string(copy.name), u"Top");
    EXPECT_EQ(CopyLevelRecord(&copy, nullptr), &copy);
}

// Emptied as by its destruction, and still safe to destroy.
TEST(ModuleBinding, DestroyedBindingHoldsNothing)
{
    for (bool owned : {true, false}) {
        CModule binding(u"PvReoReg.dll", owned);
        ASSERT_TRUE(binding.load()) << win::moduleLoadError();
        DestroyModuleBinding(binding);
        EXPECT_EQ(binding.module, nullptr);
        EXPECT_EQ(binding.moduleName, nullptr);
    }
}

class CoverAxis : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx").c_str()),
                  nullptr)
            << win::moduleLoadError();
    }
    int32_t coverEntered = 0;
    CString axis, cover;
    CCoverAxisPair pair{&coverEntered, &axis, &cover};
};

TEST_F(CoverAxis, EachTextFollowsTheOther)
{
    struct Case {
        const char* what;
        double diameter;
        int32_t coverEntered;
        const char16_t *axisBefore, *coverBefore;
        const char16_t *axisAfter, *coverAfter;
    } cases[] = {
        {"axis entered", 16, 0, u"50", u"", u"50.00", u"42.00"},
        {"cover entered", 16, 1, u"", u"30", u"38.00", u"30.00"},
        {"no diameter", 0, 0, u"45.5", u"", u"45.50", u"45.50"},
        {"no number reads as 0", 16, 1, u"", u"cover", u"8.00", u"0.00"},
    };
    for (const Case& c : cases) {
        pair.setDiameter(c.diameter, false);
        coverEntered = c.coverEntered;
        axis = CString(c.axisBefore);
        cover = CString(c.coverBefore);
        pair.update();
        EXPECT_EQ(std::u16string(axis.GetString()), c.axisAfter) << c.what;
        EXPECT_EQ(std::u16string(cover.GetString()), c.coverAfter) << c.what;
    }
}

TEST_F(CoverAxis, SetValueWritesBothAndGivesBackWhatIsShown)
{
    pair.setDiameter(16, false);
    double value = 30;
    pair.setValue(&value, true);
    EXPECT_EQ(std::u16string(cover.GetString()), u"30.00");
    EXPECT_EQ(std::u16string(axis.GetString()), u"38.00");
    EXPECT_EQ(value, 30);
    value = 40.004;  // rounded to what the axis text shows
    pair.setValue(&value, false);
    EXPECT_EQ(std::u16string(axis.GetString()), u"40.00");
    EXPECT_EQ(std::u16string(cover.GetString()), u"32.00");
    EXPECT_EQ(value, 40);
    EXPECT_EQ(pair.axisFromText(), 40);
    EXPECT_EQ(pair.coverFromText(), 32);

    // A new diameter changes nothing until asked to.
    pair.setDiameter(20, false);
    EXPECT_EQ(std::u16string(cover.GetString()), u"32.00");
    pair.setDiameter(20, true);
    EXPECT_EQ(std::u16string(axis.GetString()), u"40.00");
    EXPECT_EQ(std::u16string(cover.GetString()), u"30.00");
}

}  // namespace
