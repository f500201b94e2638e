// Text extents in a text style, and the narrow texts of the text export.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

// Under a memo every width is what measuring gives: in two styles, in a style changed in place, for pieces
// cut by a length, with blanks at the ends, for texts too long to keep, for more distinct texts than the
// memo has places, and in another working drawing.
TEST_F(CellsTest, WidthsKeptForAPassAreTheMeasuredWidths) {
    OdGiTextStyle wide = style;
    wide.setXScale(2.0);
    std::vector<std::u16string> texts = {u"12", u" 12", u"12 ", u"m", u"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm", u"", u"1.250"};
    for (int i = 0; i < 70000; ++i) texts.push_back(win::intToText(i) + (i % 3 ? u"m" : u""));
    struct Ask {
        const OdGiTextStyle* style;
        size_t text;
        int32_t length;
    };
    std::vector<Ask> asks;
    for (size_t t = 0; t < texts.size(); ++t) {
        asks.push_back({&style, t, -1});
        asks.push_back({&wide, t % 97, t % 5 == 0 ? 1 : -1});
        asks.push_back({&style, t % 31, -1});
    }
    std::vector<double> measured;
    for (const Ask& a : asks) measured.push_back(TableCell::textWidth(texts[a.text].c_str(), *a.style, a.length));
    {
        const TextWidthMemo memo;
        for (size_t i = 0; i < asks.size(); ++i)
            ASSERT_EQ(TableCell::textWidth(texts[asks[i].text].c_str(), *asks[i].style, asks[i].length), measured[i])
                << i;
        // The same object, another size: the kept widths of its old form do not answer.
        const double before = TableCell::textWidth(u"12", style);
        style.setTextSize(3.0);
        EXPECT_DOUBLE_EQ(TableCell::textWidth(u"12", style), 3.0 * before);
        // Another working drawing measures as without a memo.
        oddbHostAppServices()->setWorkingDatabase(nullptr);
        EXPECT_EQ(TableCell::textWidth(u"12", style), 0.0);
        oddbHostAppServices()->setWorkingDatabase(db.get());
    }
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
