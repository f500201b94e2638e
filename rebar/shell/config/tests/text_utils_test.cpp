// Attribute names, comparisons and the text helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config/text_utils.h"
#include "win/text.h"

namespace {

std::string u8(const char16_t* t) { return t ? win::utf16ToUtf8(t) : "(null)"; }

TEST(AttributeNames, CodeFromName)
{
    const struct {
        const char16_t* text;
        char16_t discipline;
        uint32_t code;
    } cases[] = {
        {u"Výška", u'X', 1}, {u"výška", u'X', 0}, {u"V", u'X', 1},        {u"_HEIGHT", u'E', 1},
        {u"TY", u'T', 13},   {u"TY", u'E', 19},   {u"Typ", u'T', 19},     {u"RO", u'V', 32},
        {u"RO", u'X', 26},   {u"PO", u'V', 26},   {u"d", u'X', 24},       {u"D", u'X', 24},
        {u"Číslo místnosti", u'X', 18},           {u"_LENGTH", u'X', 6},  {u"_POS_RISER", u'X', 0},
        {u"Šířka", u'X', 23}, {u"A", u'X', 23},   {u"Výrobce", u'X', 20}, {u"Kam", u'X', 29},
        {u"", u'X', 0},      {nullptr, u'X', 0},  {u"Název", u'X', 4},    {u"Dodatek", u'X', 27},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttributeCodeFromName(c.text, c.discipline), c.code) << u8(c.text);
}

TEST(AttributeNames, DisciplineLetterInEitherCase)
{
    EXPECT_EQ(AttributeCodeForDiscipline(u"TY", u't'), 13u);
    EXPECT_EQ(AttributeCodeForDiscipline(u"RO", u'v'), 32u);
    EXPECT_EQ(AttributeCodeForDiscipline(u"TY", u'q'), 19u);
}

TEST(AttributeNames, NameFromCode)
{
    EXPECT_EQ(std::u16string(AttributeNameFromCode(1)), u"Výška");
    EXPECT_EQ(std::u16string(AttributeNameFromCode(14)), u"Označení");
    EXPECT_EQ(std::u16string(AttributeNameFromCode(32)), u"Rozteč");
    EXPECT_EQ(std::u16string(AttributeNameFromCode(15)), u"");
    EXPECT_EQ(std::u16string(AttributeNameFromCode(1000)), u"");
}

TEST(Comparisons, FloorNames)
{
    const struct {
        const char16_t *a, *b;
        int32_t result;
    } cases[] = {
        {u"2.PP", u"1.PP", -1}, {u"1.PP", u"Roof", -1}, {u"Roof", u"1.NP", -1}, {u"2.NP", u"1.NP", 1},
        {u"10.NP", u"9.NP", 1}, {u"1.np", u"1.NP", 1},  {u"", u"", -2},         {nullptr, u"", -2},
        {u"", u"1.NP", -1},     {u"1.NP", nullptr, 1},  {u"roof", u"ROOF", 0},  {u"1.NP", u"2.pp", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareFloorNames(c.a, c.b), c.result) << u8(c.a) << " vs " << u8(c.b);
}

TEST(Comparisons, Natural)
{
    const struct {
        const char16_t *a, *b;
        int32_t result;
    } cases[] = {
        {u"a10", u"a9", 1},  {u"1.5", u"1.10", -1}, {u"abc", u"abc", 0},  {u"a", u"ab", -1},
        {u"ab", u"a", 1},    {u"1", u"a", 1},       {u"a", u"1", -1},     {nullptr, u"a", 0},
        {u"007", u"7", 0},   {u"99999999999999999999", u"99999999999999999998", 1},
        {u"", u"", 0},       {u"", u"a", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CompareNatural(c.a, c.b), c.result) << u8(c.a) << " vs " << u8(c.b);
}

TEST(Comparisons, EmptyAndNullFirst)
{
    EXPECT_EQ(CompareTextsEmptyFirst(nullptr, u""), 0);
    EXPECT_LT(CompareTextsEmptyFirst(u"", u"a"), 0);
    EXPECT_GT(CompareTextsEmptyFirst(u"a", nullptr), 0);
    EXPECT_EQ(CompareTextsEmptyFirst(u"ABC", u"abc"), 0);
    EXPECT_EQ(CompareTextsNullFirst(nullptr, nullptr), -1);
    EXPECT_EQ(CompareTextsNullFirst(u"a", nullptr), -1);
    EXPECT_NE(CompareTextsNullFirst(u"ABC", u"abc"), 0);
    EXPECT_EQ(CompareTextsNullFirst(u"abc", u"abc"), 0);
}

TEST(TextUtils, ArrowheadsFeaturesDecimals)
{
    EXPECT_EQ(ArrowheadIndex(u"_closed"), 2);
    EXPECT_EQ(ArrowheadIndex(u"."), 0);
    EXPECT_EQ(ArrowheadIndex(u"_NONE"), 19);
    EXPECT_EQ(ArrowheadIndex(u"_open30"), 10);
    EXPECT_EQ(ArrowheadIndex(u"unknown"), 20);
    EXPECT_EQ(ArrowheadIndex(nullptr), 20);

    EXPECT_EQ(FeatureKindCode(u"a"), 1);
    EXPECT_EQ(FeatureKindCode(u"Basic"), 2);
    EXPECT_EQ(FeatureKindCode(u"D"), 3);
    EXPECT_EQ(FeatureKindCode(u"C"), 0);
    EXPECT_EQ(FeatureKindCode(u""), 0);
    EXPECT_EQ(FeatureKindCode(nullptr), 0);

    EXPECT_EQ(ParseDecimal(u"1,5"), 1.5);
    EXPECT_EQ(ParseDecimal(u"1.000,5"), 1.0);
    EXPECT_EQ(ParseDecimal(u"1,000,5"), 1.0);  // only the last comma becomes the point
    EXPECT_EQ(ParseDecimal(u"2.25"), 2.25);
    EXPECT_EQ(ParseDecimal(nullptr), 0.0);
}

TEST(TextUtils, NextLineWalksTheBuffer)
{
    std::u16string text = u"first\r\nsecond";
    char16_t* cursor = text.data();
    char16_t* line = NextLine(text.data(), text.size(), &cursor);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u16string(line), u"first\r");
    std::free(line);
    line = NextLine(text.data(), text.size(), &cursor);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u16string(line), u"second");
    std::free(line);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(NextLine(text.data(), text.size(), &cursor), nullptr);

    // A last line of one character is a line too; the terminator counted in the length ends the walk.
    std::u16string two = u"a\nb";
    cursor = two.data();
    std::free(NextLine(two.data(), two.size() + 1, &cursor));
    line = NextLine(two.data(), two.size() + 1, &cursor);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u16string(line), u"b");
    std::free(line);
    EXPECT_EQ(cursor, nullptr);

    std::u16string endsInFeed = u"x\n";
    cursor = endsInFeed.data();
    std::free(NextLine(endsInFeed.data(), endsInFeed.size(), &cursor));
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(NextLine(endsInFeed.data(), endsInFeed.size(), nullptr), nullptr);
}

TEST(TextUtils, LinesAndArrays)
{
    EXPECT_EQ(CountLines(u"a\nb\nc", 5), 2u);
    EXPECT_EQ(CountLines(u"a\nb\nc", 2), 1u);
    EXPECT_EQ(CountLines(nullptr, 5), 0u);

    char16_t buffer[8] = u"ab";
    EXPECT_TRUE(AppendLine(buffer, 8, u"cd"));
    EXPECT_EQ(std::u16string(buffer), u"abcd\n");
    EXPECT_FALSE(AppendLine(buffer, 8, u"ef"));  // 5 + 2 + 1 is not below 8
    EXPECT_EQ(std::u16string(buffer), u"abcd\n");
    EXPECT_TRUE(AppendLine(buffer, 8, u"e"));
    EXPECT_EQ(std::u16string(buffer), u"abcd\ne\n");

    char16_t** array = NewPointerArray(2);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array[2], nullptr);
    array[0] = win::duplicate(u"x");
    FreeTextArray(&array);
    EXPECT_EQ(array, nullptr);
    FreeTextArray(&array);
}

TEST(TextUtils, PlaceholdersAndSizeTags)
{
    EXPECT_TRUE(HasDigitPlaceholder(u"a$1$b"));
    EXPECT_FALSE(HasDigitPlaceholder(u"a$x$b"));
    EXPECT_FALSE(HasDigitPlaceholder(u"$1"));
    EXPECT_FALSE(HasDigitPlaceholder(nullptr));

    char16_t tag[32];
    ASSERT_GT(FormatSizeTag(tag, 32, 800, 600), 0);
    EXPECT_EQ(std::u16string(tag), u"E@800x600");
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ParseSizeTag(tag, &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    ASSERT_TRUE(ParseSizeTag(u"E@800", &w, &h));  // nothing after the width
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(ParseSizeTag(u"E", &w, &h));
    EXPECT_FALSE(ParseSizeTag(u"EX800x600", &w, &h));
    EXPECT_FALSE(ParseSizeTag(u"E@-1x5", &w, &h));
    EXPECT_EQ(FormatSizeTag(tag, 4, 800, 600), -1);

    char16_t path[] = u"C:\\a\\//";
    TrimTrailingSeparators(path, 16);
    EXPECT_EQ(std::u16string(path), u"C:\\a");
    char16_t slash[] = u"/";
    TrimTrailingSeparators(slash, 2);
    EXPECT_EQ(std::u16string(slash), u"/");
}

}  // namespace
