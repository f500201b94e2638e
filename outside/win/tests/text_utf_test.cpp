#include <gtest/gtest.h>

#include <string>

#include "win/text.h"

namespace {

TEST(TextUtf, WellFormedTextRoundTrips)
{
    const std::u16string text = u"a\u00E9\u010D\u20AC\U0001F600z";
    const std::string utf8 = win::utf16ToUtf8(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xC4\x8D\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(win::utf8ToUtf16(utf8), text);
}

// One U+FFFD for each maximal ill-formed part, as Unicode recommends and Windows does.
TEST(TextUtf, IllFormedUtf8BecomesReplacementCharacters)
{
    struct Case {
        const char* bytes;
        std::u16string expected;
    } cases[] = {
        {"\xE2\x82", u"\uFFFD"},                       // cut short
        {"\xE2\x82" "A", u"\uFFFD" u"A"},              // cut short by an ASCII byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                 // overlong: C0 never starts a sequence
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},       // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},       // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\x80" "a", u"\uFFFD" u"a"},                  // stray continuation byte
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::utf8ToUtf16(c.bytes), c.expected) << c.bytes;
        std::u16string out = u"kept";
        EXPECT_FALSE(win::utf8ToUtf16Strict(c.bytes, out));
        EXPECT_EQ(out, u"kept");
    }
}

TEST(TextUtf, LoneSurrogates)
{
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
    const std::u16string_view text(lone, 4);
    EXPECT_EQ(win::utf16ToUtf8(text), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    std::string out = "kept";
    EXPECT_FALSE(win::utf16ToUtf8Strict(text, out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(win::utf16ToUtf8Strict(u"ok", out));
    EXPECT_EQ(out, "ok");
}

TEST(TextUtf, EmbeddedZerosAreText)
{
    const std::string bytes("a\0b", 3);
    EXPECT_EQ(win::utf8ToUtf16(bytes), std::u16string(u"a\0b", 3));
}

}  // namespace
