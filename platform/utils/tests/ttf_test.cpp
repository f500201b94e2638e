/*
 * Checks the font lookups against three sources: a registry key filled by the test or the system,
 * the fonts installed on the machine, and name tables and font sets built in memory. Tests that
 * need their own registry entries call entries() first, after UtilsTest has switched to a registry
 * file of the test's own. The getter is reached through CTTFInfoGetter::get() and not built by the
 * fixture, so the enumeration test loads its sets before it starts counting. Tests that look for
 * DejaVu Sans need that font installed and print its package name when the lookup fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "NameTable.h"
#include "TTFInfo.h"
#include "utils_fixture.h"

namespace {

constexpr const char16_t* kFontKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

class TtfTest : public UtilsTest {
protected:
    // A font registry of the test's own.
    void entries(std::initializer_list<std::pair<std::u16string, std::u16string>> values)
    {
        HKEY key = nullptr;
        // A failed ASSERT returns from this helper only; the calling test goes on without its
        // entries.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kFontKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and counts the terminator: "plain.ttf" has 9 characters, so (9 + 1)
        // * 2 = 20.
        for (auto& [name, data] : values)
            RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>((data.size() + 1) * 2));
        RegCloseKey(key);
    }
    CTTFInfoGetter& getter = CTTFInfoGetter::get();
};

// Turns a terminated string into an object, so that EXPECT_EQ compares characters and not
// pointers. The argument must not be null.
std::u16string text(const char16_t* s) { return s; }

}  // namespace

TEST(TtfStyles, NumbersBothWays)
{
    // The low byte holds pitch and family, the next one the character set, and two bits above them
    // bold and italic: 238 is 0xEE, so the result is 0x300EE22.
    long style = CTTFInfoGetter::styleNumByFontParams(700, 1, 0x22, 238);
    EXPECT_EQ(style, 0x3000000 | (238 << 8) | 0x22);
    EXPECT_EQ(CTTFInfoGetter::charSetByStyleNum(style), 238);
    long weight = 0;
    unsigned char italic = 0, pitch = 0, charSet = 0;
    CTTFInfoGetter::fontParamsByStyleNum(weight, italic, pitch, charSet, style);
    // The way back is coarser than the way in. Weight is kept as one bit and returns as 700 or
    // 400, and italic returns as 255 although 1 went in.
    EXPECT_EQ(weight, 700);
    EXPECT_EQ(italic, 255);
    EXPECT_EQ(pitch, 0x22);
    EXPECT_EQ(charSet, 238);
    // The bold bit starts just above 500, so 500 and 501 lie on either side of the limit.
    EXPECT_EQ(CTTFInfoGetter::styleNumByFontParams(500, 0, 0, 0) & 0x2000000, 0);
    EXPECT_EQ(CTTFInfoGetter::styleNumByFontParams(501, 0, 0, 0) & 0x2000000, 0x2000000);
    CTTFInfoGetter::fontParamsByStyleNum(weight, italic, pitch, charSet, 0x0102);
    EXPECT_EQ(weight, 400);
    EXPECT_EQ(italic, 0);
    char16_t file[16];
    EXPECT_EQ(CTTFInfoGetter::makeFontFileName(u"arial", file), 1);
    EXPECT_EQ(text(file), u"arial.ttf");
}

TEST(TtfStyles, SystemCharacterSet)
{
    // Kept so that the last line can put the code page back for the tests that follow.
    UINT saved = win::ansiCodePage();
    ASSERT_TRUE(win::setAnsiCodePage(1250));
    EXPECT_EQ(GetSystemCharSet(), 238);
    ASSERT_TRUE(win::setAnsiCodePage(1252));
    EXPECT_EQ(GetSystemCharSet(), 0);
    win::setAnsiCodePage(saved);
}

TEST(TtfNames, EnglishFamilyNamesOfANameTable)
{
    // Four records: English family "Ab", a German family, an English full name, a second English family
    // "C"; then one whose text lies outside the table.
    auto be = [](std::string& s, int v) {
        // High byte first, as a name table stores its numbers: 0x0409 becomes 04 09.
        s.push_back(static_cast<char>(v >> 8));
        s.push_back(static_cast<char>(v));
    };
    std::string t;
    // Format 0, five records, and the start of the text area: 6 header bytes and 5 records of 12
    // bytes put it at 66.
    be(t, 0), be(t, 5), be(t, 6 + 5 * 12);
    // Platform 3 and encoding 1 mark Windows Unicode text. Length and offset count bytes, and the
    // offset starts at the text area.
    auto record = [&](int lang, int id, int length, int offset) { be(t, 3), be(t, 1), be(t, lang), be(t, id), be(t, length), be(t, offset); };
    record(0x0409, 1, 4, 0);
    record(0x0407, 1, 4, 0);
    record(0x0409, 4, 4, 0);
    record(0x0409, 1, 2, 4);
    // The text area has 6 bytes and the whole table 72, but this text would run from 70 to 90.
    record(0x0409, 1, 20, 4);
    be(t, 'A'), be(t, 'b'), be(t, 'C');
    auto names = fonts::englishFamilyNames(reinterpret_cast<const uint8_t*>(t.data()), t.size());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Ab", u"C"}));
    // Five bytes are less than the header of six, so there is no count to read.
    EXPECT_TRUE(fonts::englishFamilyNames(reinterpret_cast<const uint8_t*>(t.data()), 5).empty());
    // A count beyond the table stops at its end.
    t[3] = static_cast<char>(200);
    EXPECT_EQ(fonts::englishFamilyNames(reinterpret_cast<const uint8_t*>(t.data()), t.size()).size(), 2u);
}

TEST_F(TtfTest, NamesByFileFromTheRegistry)
{
    entries({{u"Arial Narrow Bold Italic (TrueType)", u"ARIALNBI.TTF"},
             {u"Solo (TrueType)", u"solo.ttc"},
             {u"Solo & Other (TrueType)", u"SOLO.TTC"},
             {u"Swiss 721 BT Bold (TrueType)", u"swiss.ttf"},
             {u"Plain (TrueType)", u"plain.ttf"},
             {u"A Face Name Longer Than Thirty One (TrueType)", u"long.ttf"}});
    // Style words at the end of an entry become style bits, as with "Arial Narrow Bold Italic",
    // while "Swiss 721 BT Bold" keeps its last word and has style 0. The long face has 34
    // characters and does not fit the buffer of 32: the name stays as it was, but the style is
    // already set to 0. A file without an entry leaves both alone.
    struct Case {
        const char16_t* file;
        int result;
        const char16_t* face;
        long style;
    } cases[] = {
        {u"arialnbi.ttf", 1, u"Arial Narrow", 0x3000000},
        {u"solo.ttc", 1, u"Solo", 0},  // the entry without " &" gives nothing; the walk goes on
        {u"swiss.ttf", 1, u"Swiss 721 BT Bold", 0},
        {u"Plain.TTF", 1, u"Plain", 0},
        {u"long.ttf", 0, u"untouched", 0},
        {u"none.ttf", 0, u"untouched", 77},
    };
    for (const Case& c : cases) {
        char16_t name[32];
        // Nine characters and the terminator, two bytes each.
        std::memcpy(name, u"untouched", 20);
        long style = 77;
        std::u16string file = c.file;
        EXPECT_EQ(getTTFontNameByFile(name, file.data(), &style), c.result) << win::utf16ToUtf8(c.file);
        EXPECT_EQ(text(name), c.face) << win::utf16ToUtf8(c.file);
        EXPECT_EQ(style, c.style) << win::utf16ToUtf8(c.file);
    }
}

TEST_F(TtfTest, FileRequestsAreAnsweredInOnePass)
{
    entries({{u"Alpha Bold (TrueType)", u"alpha.ttf"}, {u"Beta (TrueType)", u"beta.ttf"}});
    // These are arrays and not literals because addNameByFile changes the file name in place.
    char16_t alpha[] = u"Alpha.ttf", again[] = u"ALPHA.TTF", beta[] = u"beta.ttf", none[] = u"none.ttf";
    char16_t *a = nullptr, *b = nullptr, *c = nullptr, *n = nullptr;
    char16_t known[] = u"known";
    char16_t* k = known;
    getter.setResolveLocalNames(true);
    // The getter keeps the address of the pointer and fills it in resolveLocalNames, so the
    // pointer has to live until then.
    getter.addNameByFile(alpha, &a);
    getter.addNameByFile(again, &b);
    getter.addNameByFile(beta, &c);
    getter.addNameByFile(none, &n);
    char16_t betaAgain[] = u"beta.ttf";
    getter.addNameByFile(betaAgain, &k);  // already named: dropped
    EXPECT_EQ(text(alpha), u"ALPHA.TTF");  // the caller's buffer is put into upper case
    EXPECT_TRUE(getter.isResolveLocalNames());
    getter.resolveLocalNames();
    EXPECT_FALSE(getter.isResolveLocalNames());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(text(a), u"Alpha");
    EXPECT_EQ(text(b), u"Alpha");
    EXPECT_EQ(text(c), u"Beta");
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(k, known);
    // Each answer is an array of its own that the caller frees, even when two requests named the
    // same file. The pointer k still leads to a local array and must not be freed.
    delete[] a;
    delete[] b;
    delete[] c;
    getter.resolveLocalNames();  // nothing pending
}

TEST_F(TtfTest, FontSetsAreEnumeratedOncePerCharacterSet)
{
    // Both sets are loaded before the count is taken, so any later enumeration of them would show
    // as a difference.
    getter.fillFontsInfo(nullptr, 0, nullptr);
    getter.fillFontsInfo(nullptr, THAI_CHARSET, nullptr);
    size_t before = ui::fontEnumerations();
    EXPECT_EQ(getter.fillFontsInfo(u"No Such Face", 0, nullptr), 0);
    EXPECT_EQ(getter.fontCount(), 0);
    getter.fillFontsInfo(nullptr, THAI_CHARSET, nullptr);  // kept even when the set has no TrueType font
    EXPECT_EQ(ui::fontEnumerations(), before);

    ASSERT_EQ(getter.fillFontsInfo(u"dejavu sans", 0, nullptr), 1) << "fonts-dejavu-core";
    EXPECT_EQ(text(getter.fontInfo(0).elfLogFont.lfFaceName), u"DejaVu Sans");
    EXPECT_THROW(getter.fontInfo(1), std::out_of_range);
    try {
        getter.fontInfo(-1);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
    // Without a face name the whole set is listed, not just one face.
    int all = getter.fillFontsInfo(nullptr, 0, nullptr);
    EXPECT_GE(all, 1);
    // Sorted by face name without regard to case.
    for (int i = 1; i < all; ++i)
        EXPECT_LE(win::compareNoCase(getter.fontInfo(i - 1).elfLogFont.lfFaceName, getter.fontInfo(i).elfLogFont.lfFaceName), 0);
}

TEST_F(TtfTest, EnglishNamesAndVerticalFaces)
{
    char16_t english[32] = u"untouched";
    long style = -1;
    char16_t local[] = u"DejaVu Sans";
    ASSERT_EQ(getter.getGlobalStyleByLocalName(local, style, english), 1) << "fonts-dejavu-core";
    EXPECT_EQ(text(english), u"DejaVu Sans");  // from the font's name table
    // No bold or italic bit is set; the low byte is 2 | 0x20 = 0x22, the character set sits above
    // it.
    EXPECT_EQ(style, (GetSystemCharSet() << 8) | VARIABLE_PITCH | FF_SWISS);
    EXPECT_EQ(getter.fontCount(), 0);  // the current list is emptied

    char16_t vertical[] = u"@DejaVu Sans";
    // The "@" of a vertical face is taken off for the search and put back in the answer.
    ASSERT_EQ(getter.getGlobalStyleByLocalName(vertical, style, english), 1);
    EXPECT_EQ(text(english), u"@DejaVu Sans");

    char16_t unknown[] = u"No Such Face";
    std::memcpy(english, u"untouched", 20);
    EXPECT_EQ(getter.getGlobalStyleByLocalName(unknown, style, english), 0);
    EXPECT_EQ(text(english), u"untouched");
    EXPECT_EQ(getter.getLocalNameByGlobalName(u"x", 0, english), 0);
}

TEST_F(TtfTest, FontFilesOfFaces)
{
    // The registry of the system, filled from the installed fonts.
    char16_t file[260] = u"untouched";
    char16_t face[] = u"DejaVu Sans", vertical[] = u"@DejaVu Sans", unknown[] = u"No Such Face";
    ASSERT_EQ(getter.getFontFileName(file, face, 0, nullptr), 1) << "fonts-dejavu-core";
    EXPECT_EQ(text(file), u"DejaVuSans.ttf");
    // The mark of the vertical face is carried over to the file name.
    ASSERT_EQ(getter.getFontFileName(file, vertical, 0, nullptr), 1);
    EXPECT_EQ(text(file), u"@DejaVuSans.ttf");
    std::memcpy(file, u"untouched", 20);
    EXPECT_EQ(getter.getFontFileName(file, unknown, 0, nullptr), 0);
    EXPECT_EQ(text(file), u"untouched");
}

TEST_F(TtfTest, AnswersThatDoNotFitAreRefused)
{
    // The file name has 304 characters and the caller's buffer 260, so the call fails and writes
    // nothing.
    entries({{u"DejaVu Sans (TrueType)", std::u16string(300, u'f') + u".ttf"}});
    char16_t file[260] = u"untouched";
    char16_t face[] = u"DejaVu Sans";
    EXPECT_EQ(getter.getFontFileName(file, face, 0, nullptr), 0);
    EXPECT_EQ(text(file), u"untouched");
}

TEST(TtfSets, FindFirstOfARun)
{
    auto font = [](const char16_t* face) {
        ENUMLOGFONTEXW e{};
        std::memcpy(e.elfLogFont.lfFaceName, face, (std::char_traits<char16_t>::length(face) + 1) * 2);
        return new CLogFontEx(e);
    };
    CTTFInfoSetEx set;
    for (const char16_t* face : {u"b", u"A", u"B", u"c", u"a"}) set.m_fonts.push_back(font(face));
    // Sorting moves the pointers and not the fonts, so this one still identifies "B" afterwards.
    CLogFontEx* upperB = set.m_fonts[2];
    // The order b, A, B, c, a becomes A, a, b, B, c: equal names keep their old order. The search
    // for "B" then gives 2, where the run of b and B begins.
    set.sort();
    EXPECT_EQ(text(set.m_fonts[0]->elfLogFont.lfFaceName), u"A");  // stable
    EXPECT_EQ(text(set.m_fonts[2]->elfLogFont.lfFaceName), u"b");
    EXPECT_EQ(set.m_fonts[3], upperB);
    EXPECT_EQ(set.findFirst(u"B"), 2);
    EXPECT_EQ(set.findFirst(u"a"), 0);
    EXPECT_EQ(set.findFirst(u"C"), 4);
    EXPECT_EQ(set.findFirst(u"d"), -1);
    EXPECT_EQ(set.findFirst(nullptr), -1);
}
