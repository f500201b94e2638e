// The wall generator's edge records apart from the page: the direction of an edge, the two values of an
// oblique edge's text, the anchorage length's minimum and the edge texts' bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EdgeData.h"
#include "win/text.h"

using namespace FormworkDialogs;

// An edge drawn backwards keeps its direction, so 5 and -5 along X are both horizontal. The
// tolerance lies between the two tilts given: 1e-7 radians still counts as horizontal, 1e-5 is
// already oblique. An edge of no length falls to oblique.
TEST(WallEdges, Direction)
{
    const struct {
        double end[3];
        EdgeDirection direction;
    } cases[] = {
        {{5, 0, 0}, kHorizontal},
        {{-5, 0, 0}, kHorizontal},
        {{0, 3, 0}, kVertical},
        {{0, -3, 0}, kVertical},
        {{3, 3, 0}, kOblique},
        {{std::cos(1e-7), std::sin(1e-7), 0}, kHorizontal},
        {{std::cos(1e-5), std::sin(1e-5), 0}, kOblique},
        {{0, 0, 0}, kOblique},
    };
    const double origin[3] = {0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.end[0]) + " " + std::to_string(c.end[1]));
        EXPECT_EQ(DirectionOf(origin, c.end), c.direction);
    }
}

TEST(WallEdges, PairsOfAnObliqueEdge)
{
    const struct {
        const char16_t* text;
        bool found;
        const char16_t *first, *second;
    } cases[] = {
        {u"0.5 | 0.6", true, u"0.5", u"0.6"},
        {u"0.5|0.6", true, u"0.", u".6"},  // one character dropped on each side
        {u"|0.6", true, u"", u".6"},        // a bar first: nothing before it to read
        {u"0.5|", true, u"0.", u""},             // a bar last: nothing after it
        {u"|", true, u"", u""},
        {u"0.5", false, u"", u""},
        {u"", false, u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.text));
        const auto pair = ReadPair(c.text);
        // A text without a bar gives an empty optional, unlike a lone bar, which gives two empty
        // values. The assertion ends the test on a mismatch, before the pair is dereferenced.
        ASSERT_EQ(pair.has_value(), c.found);
        if (!pair) continue;
        EXPECT_EQ(pair->first, c.first);
        EXPECT_EQ(pair->second, c.second);
    }
    EXPECT_EQ(win::toDouble(ReadPair(u"0.5|0.6")->first.c_str()), 0.0) << "read as 0 and 0.6";
    EXPECT_EQ(win::toDouble(ReadPair(u"0.5|0.6")->second.c_str()), 0.6);
    // MakePair puts a space on each side of the bar, and those are the two characters ReadPair
    // drops. The two therefore have to change together, or a value loses a digit on the way back.
    EXPECT_EQ(MakePair(u"0.5", u"0.6"), u"0.5 | 0.6") << "without the text database";
    const auto back = ReadPair(MakePair(u"1.25", u"%d"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->second, u"%d") << "a value is never a format";
}

TEST(WallEdges, AnchorageLengthNeverBelowTwentyDiameters)
{
    // The length is k x table x d, raised to 20 d when that is more: 1 x 40 x 0.012 = 0.48 stands,
    // while 1 x 15 x 0.012 = 0.18 becomes 20 x 0.012 = 0.24. A table value of 0 ends at the same
    // minimum.
    const struct {
        double k, table, d, length;
    } cases[] = {{1, 40, 0.012, 0.48}, {1, 15, 0.012, 0.24}, {1.5, 40, 0.01, 0.6}, {1, 0, 0.012, 0.24}};
    for (const auto& c : cases) EXPECT_NEAR(AnchorageLength(c.k, c.table, c.d), c.length, 1e-12) << c.table;
}

TEST(WallEdges, ClassesAndTexts)
{
    // The last row is a colour outside the four known ones; it gets the same answers as kNoBars.
    const struct {
        COLORREF colour;
        int32_t edgeClass, preview, name;
    } cases[] = {{kNoBars, 0, 7, 172}, {kExtension, 1, 6, 173}, {kLength, 2, 4, 174}, {kAnchored, 3, 1, 175},
                 {0x123456, 0, 7, 172}};
    for (const auto& c : cases) {
        EXPECT_EQ(EdgeClass(c.colour), c.edgeClass) << std::hex << c.colour;
        EXPECT_EQ(EdgePreviewColour(c.colour), c.preview) << std::hex << c.colour;
        EXPECT_EQ(EdgeNameText(c.colour), c.name) << std::hex << c.colour;
    }
    CValueParam texts;
    // Valid indexes run from 0 to 5. Reading gives null both for a slot not yet set and for an
    // index past the end.
    EXPECT_TRUE(texts.setText(5, u"B"));
    EXPECT_FALSE(texts.setText(6, u"x"));
    EXPECT_FALSE(texts.setText(-1, u"x"));
    EXPECT_EQ(std::u16string(texts.text(5)), u"B");
    EXPECT_EQ(texts.text(0), nullptr);
    EXPECT_EQ(texts.text(6), nullptr);
    CEdgeData edges;
    EXPECT_EQ(edges.at(0), nullptr);
}
