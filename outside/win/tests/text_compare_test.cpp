/*
 * Checks the text comparisons, from plain unit values through case-insensitive units to the
 * linguistic order of CompareStringW, along with case mapping and helpers for zero-terminated
 * text. The three orders differ on the same letters, so a caller cannot swap one for another: 'B'
 * comes before 'a' by unit value but after it linguistically. Linguistic comparison without an
 * explicit locale follows the ANSI code page, so the fixture sets 1252 before each case and again
 * after it. CompareStringW answers 1, 2 or 3 for less, equal and greater, and 0 for a refused
 * call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "win/text.h"

namespace {

class TextCompare : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::setAnsiCodePage(1252)); }
    void TearDown() override { win::setAnsiCodePage(1252); }
};

// Both counts are -1, so the texts are read up to their terminators. The default locale 0 is the
// one that follows the ANSI code page.
int compareString(DWORD flags, const char16_t* a, const char16_t* b, LCID locale = 0)
{
    return CompareStringW(locale, flags, a, -1, b, -1);
}

// Sorts as the system's value lists do: by CompareStringW's result minus 2.
std::vector<std::u16string> sorted(std::vector<std::u16string> v, DWORD flags)
{
    // Subtracting 2 turns 1, 2, 3 into -1, 0, 1. The flags must be valid ones: a refused
    // comparison returns 0, which would become -2 and count as less in both directions.
    std::sort(v.begin(), v.end(), [flags](const std::u16string& a, const std::u16string& b) {
        return compareString(flags, a.c_str(), b.c_str()) - 2 < 0;
    });
    return v;
}

TEST_F(TextCompare, NoCaseComparesLowerCaseUnits)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"abc", u"ABC", 0},
        {u"\u010C\u00C1P", u"\u010D\u00E1p", 0},  // Czech capitals
        {u"_", u"a", -1},                          // '_' is below the lower-case letters...
        {u"_", u"A", -1},                          // ...and is compared with them, not with the capitals
        {u"ab", u"abc", -1},
        {u"b", u"A", 1},
        {nullptr, u"", -1},
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::compareNoCase(c.a, c.b), c.expected);
        // Swapping the sides must give exactly the negated value, so the result is -1, 0 or 1 and
        // not just a sign.
        EXPECT_EQ(win::compareNoCase(c.b, c.a), -c.expected);
        // A string view cannot be built from a null pointer, so the null rows use only the pointer
        // overload.
        if (c.a && c.b) {
            EXPECT_EQ(win::compareNoCase(std::u16string_view(c.a), std::u16string_view(c.b)), c.expected);
        }
    }
    // The first five units match without case; a limit of 6 brings in x against a and the result
    // turns positive.
    EXPECT_EQ(win::compareNoCaseN(u"LAYERxyz", u"layerabc", 5), 0);
    EXPECT_GT(win::compareNoCaseN(u"LAYERxyz", u"layerabc", 6), 0);
    // A limit beyond the end is harmless, since the comparison stops at the terminators.
    EXPECT_EQ(win::compareNoCaseN(u"ab", u"AB", 10), 0);
}

TEST_F(TextCompare, OrdinalComparesUnitValues)
{
    EXPECT_LT(win::compareOrdinal(u"B", u"a"), 0);
    EXPECT_EQ(win::compareOrdinal(u"abc", u"abc"), 0);
    // U+00E9 lies above z (U+007A) by value, though a linguistic order would put it near e.
    EXPECT_GT(win::compareOrdinal(u"\u00E9", u"z"), 0);
    EXPECT_LT(win::compareOrdinal(u"ab", u"abc"), 0);
    EXPECT_LT(win::compareOrdinal(std::u16string_view(u"ab"), std::u16string_view(u"abc")), 0);
    // Null sorts before the empty text and is not equal to it.
    EXPECT_LT(win::compareOrdinal(nullptr, u""), 0);
}

TEST_F(TextCompare, CompareStringIgnoringCase)
{
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"BYLAYER", u"ByLayer"), CSTR_EQUAL);
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"DWG To PDF.pc3", u"dwg to pdf.PC3"), CSTR_EQUAL);
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"\u010Cerven\u00E1", u"\u010CERVEN\u00C1"), CSTR_EQUAL);
    EXPECT_NE(compareString(NORM_IGNORECASE, u"cervena", u"\u010Cerven\u00E1"), CSTR_EQUAL);
    // NORM_IGNORENONSPACE drops the accents, which ignoring case alone does not do, as the line
    // before shows.
    EXPECT_EQ(compareString(NORM_IGNORECASE | NORM_IGNORENONSPACE, u"cervena", u"\u010Cerven\u00E1"), CSTR_EQUAL);
    EXPECT_NE(compareString(0, u"Normal", u"normal"), CSTR_EQUAL);
    EXPECT_NE(compareString(NORM_IGNORECASE, u"USER", u"_USER"), CSTR_EQUAL);
    // Explicit counts compare only the given parts; a composed letter equals its decomposed form.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"abcdef", 3, u"ABC", -1), CSTR_EQUAL);
    // One composed unit equals two decomposed ones, so equal texts may differ in length.
    EXPECT_EQ(compareString(0, u"\u00E9", u"e\u0301"), CSTR_EQUAL);
}

TEST_F(TextCompare, LinguisticOrder)
{
    // Letters before case, unlike the unit values ('B' is below 'a' there).
    EXPECT_EQ(sorted({u"banana", u"Cherry", u"apple", u"Apple"}, NORM_IGNORECASE)[0].front(), u'a');
    EXPECT_EQ(sorted({u"b", u"C", u"a"}, 0), (std::vector<std::u16string>{u"a", u"b", u"C"}));
    // Digits compare one by one, so '1' against '9' decides. SORT_DIGITSASNUMBERS compares 10 with
    // 9 and reverses the answer.
    EXPECT_EQ(compareString(0, u"file10", u"file9"), CSTR_LESS_THAN);
    EXPECT_EQ(compareString(SORT_DIGITSASNUMBERS, u"file10", u"file9"), CSTR_GREATER_THAN);
    EXPECT_EQ(compareString(NORM_IGNORESYMBOLS, u"a-b", u"ab"), CSTR_EQUAL);
}

TEST_F(TextCompare, DefaultLocaleFollowsTheAnsiCodePage)
{
    // In Czech "ch" is a letter of its own after "h".
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"chata", u"hrad"), CSTR_LESS_THAN);
    // From here the Czech rules apply and "ch" sorts after "h", so chata moves behind hrad. The
    // call with LOCALE_SYSTEM_DEFAULT and the functions without a locale parameter change along
    // with it.
    ASSERT_TRUE(win::setAnsiCodePage(1250));
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"chata", u"hrad"), CSTR_GREATER_THAN);
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"chata", u"hrad", LOCALE_SYSTEM_DEFAULT), CSTR_GREATER_THAN);
    // An explicit locale is taken as given.
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"chata", u"hrad", 0x0409), CSTR_LESS_THAN);
    EXPECT_EQ(compareString(NORM_IGNORECASE, u"chata", u"hrad", LOCALE_INVARIANT), CSTR_LESS_THAN);
    EXPECT_GT(win::compareCollatedNoCase(u"chata", u"HRAD"), 0);
    EXPECT_GT(lstrcmpiW(u"chata", u"HRAD"), 0);
}

TEST_F(TextCompare, CompareStringRefusesBadArguments)
{
    // Zero lies outside the three valid answers, so it marks a refusal; the last error then tells
    // a bad flag from a bad text or locale.
    SetLastError(0);
    EXPECT_EQ(CompareStringW(0, 0x40000000, u"a", -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    SetLastError(0);
    EXPECT_EQ(CompareStringW(0, 0, nullptr, -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(CompareStringW(0x7FFF, 0, u"a", -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(TextCompare, LstrFunctions)
{
    EXPECT_EQ(lstrlenW(u"abc"), 3);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrcmpiW(u"Abc", u"aBC"), 0);
    EXPECT_LT(lstrcmpW(u"abc", u"Abc"), 0);  // lower case first
    EXPECT_LT(lstrcmpW(nullptr, u"a"), 0);

    // A tool tip buffer cut to 79 characters: 78 and the terminator.
    std::u16string longText(100, u'x');
    char16_t buf[80];
    // The fill makes any write past the limit visible: the terminator lands at index 78 and index
    // 79 must keep its '#'.
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(lstrcpynW(buf, longText.c_str(), 79), buf);
    EXPECT_EQ(win::length(buf), 78u);
    EXPECT_EQ(buf[79], u'#');
    lstrcpynW(buf, u"ab", 79);
    EXPECT_EQ(std::u16string(buf), u"ab");
    buf[0] = u'#';
    // A size of 0 leaves no room even for the terminator, so nothing is written.
    lstrcpynW(buf, u"ab", 0);
    EXPECT_EQ(buf[0], u'#');
}

TEST_F(TextCompare, CaseMapping)
{
    char16_t text[] = u"Vyberte \u010D\u00E1st \u00DF";
    // The text is changed in place and the same pointer comes back, so it must be a writable
    // array.
    EXPECT_EQ(CharUpperW(text), text);
    EXPECT_EQ(std::u16string(text), u"VYBERTE \u010C\u00C1ST \u00DF");  // sharp s has no single capital
    // The count limits the change to the first three units, "VYB", and the rest stays in capitals.
    CharLowerBuffW(text, 3);
    EXPECT_EQ(std::u16string(text), u"vybERTE \u010C\u00C1ST \u00DF");
    // A pointer value below 64K is a single character.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t{u'\u0159'}))), uintptr_t{u'\u0158'});
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t{u'A'}))), uintptr_t{u'a'});
    EXPECT_EQ(win::toUpper(u"\u0159ez_1"), u"\u0158EZ_1");
    EXPECT_EQ(win::toLower(u"\u0158EZ_1"), u"\u0159ez_1");
}

TEST_F(TextCompare, ZeroTerminatedTexts)
{
    char16_t* copy = win::duplicate(u"abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"abc");
    // The copy belongs to the caller and is released with free, not delete.
    std::free(copy);
    EXPECT_EQ(win::duplicate(nullptr), nullptr);
    // The bound wins when no terminator comes within it: 4 for the six letters, but 2 for "ab".
    EXPECT_EQ(win::lengthBounded(u"abcdef", 4), 4u);
    EXPECT_EQ(win::lengthBounded(u"ab", 4), 2u);

    // Pattern lists split as the file filters are: empty parts are skipped.
    char16_t text[] = u",*.dwg;*.dxf,,Drawings,";
    char16_t* context = nullptr;
    std::vector<std::u16string> parts;
    // Only the first call passes the text. The later ones pass null and continue from context,
    // which has to be the same variable throughout.
    for (char16_t* t = win::nextToken(text, u",", &context); t; t = win::nextToken(nullptr, u",", &context))
        parts.emplace_back(t);
    EXPECT_EQ(parts, (std::vector<std::u16string>{u"*.dwg;*.dxf", u"Drawings"}));
    // Asking again after the end still gives null.
    EXPECT_EQ(win::nextToken(nullptr, u",", &context), nullptr);
}

}  // namespace
