// Text extents in a text style, and the narrow texts of the text export.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TextExtents.h"
#include "cells_env.h"
#include "win/text.h"

namespace {

// Blanks at the ends count only when asked for, a leading one by the width of a blank; without a
// working drawing nothing is measured and the corners stay as they were.
TEST_F(CellsTest, TextExtentsCountBlanksOnRequest) {
    style.setTextSize(2.0);
    const auto plain = MeasureTextExtents(style, u"12", false, -1, false);
    EXPECT_EQ(MeasureTextExtents(style, u"12", true, -1, false), plain);
    EXPECT_DOUBLE_EQ(plain.first, 2.4);
    EXPECT_DOUBLE_EQ(plain.second, 2.0);
    EXPECT_DOUBLE_EQ(MeasureTextExtents(style, u" 12", true, -1, false).first - plain.first, 1.0);
    EXPECT_DOUBLE_EQ(MeasureTextExtents(style, u"12 34", true, 2, false).first, plain.first);
    OdGePoint2d low(7, 7), high(7, 7);
    MeasureTextExtents(style, u"12", false, -1, false, &low, &high);
    EXPECT_EQ(low, OdGePoint2d(0, 0));
    EXPECT_EQ(high, OdGePoint2d(2.4, 2.0));

    oddbHostAppServices()->setWorkingDatabase(nullptr);
    OdGePoint2d kept(7, 7);
    EXPECT_EQ(MeasureTextExtents(style, u"12", true, -1, false, &kept, &kept), std::make_pair(0.0, 0.0));
    EXPECT_EQ(kept, OdGePoint2d(7, 7));
}

// Conversions through the ANSI code page: the buffer is emptied first, a text that does not fit fails.
TEST(TextExtents, NarrowTextsGoThroughTheAnsiCodePage) {
    const UINT saved = win::ansiCodePage();
    ASSERT_TRUE(win::setAnsiCodePage(1250));
    char narrow[8] = "xxxxxxx";
    EXPECT_EQ(ConvertToMultiByte(narrow, u"\x10d\x159", 8, CP_ACP), narrow);
    EXPECT_EQ(std::string(narrow), "\xe8\xf8");
    char16_t wide[8] = u"xxxxxxx";
    EXPECT_EQ(ConvertToWide(wide, "\xe8\xf8", 8, CP_ACP), wide);
    EXPECT_EQ(std::u16string(wide), u"\x10d\x159");
    EXPECT_EQ(ConvertToWide(wide, "too long for it", 4, CP_ACP), nullptr);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(ConvertToWide(nullptr, "a", 4, CP_ACP), nullptr);
    EXPECT_EQ(ConvertToMultiByte(narrow, nullptr, 4, CP_ACP), nullptr);

    std::ostringstream out;
    WriteNarrowText(out, u"\x10d" u"ep  ", 4);
    WriteNarrowText(out, u"ab", 3);  // with its terminating zero
    EXPECT_EQ(out.str(), std::string("\xe8" "ep ab\0", 7));
    win::setAnsiCodePage(saved);
}

}  // namespace
