/*
 * Checks the conversions between UTF-16 text and numbers: the value read, where reading stops,
 * what errno says, and the text written for a given radix. Most parsing tests walk a table of
 * cases, in which the consumed length is the distance from the start of the text to the returned
 * end pointer. Two pieces of process state matter, errno and the numeric locale, and the tests
 * that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "decimal_comma.h"
#include "win/text.h"

namespace {

TEST(TextNumber, ToIntReadsAsTheCRuntime)
{
    struct Case {
        const char16_t* text;
        int32_t expected;
        bool range;
    } cases[] = {
        {u"42", 42, false},
        {u"  -17xyz", -17, false},
        {u"\t+5", 5, false},
        {u"12.7", 12, false},
        {u"12 followed by letters", 12, false},
        {u"abc", 0, false},
        {u"", 0, false},
        {u"0x1A", 0, false},  // base 10 only
        {u"2147483647", 2147483647, false},
        {u"2147483648", 2147483647, true},
        {u"-2147483648", INT32_MIN, false},
        {u"-2147483649", INT32_MIN, true},
        {u"99999999999999999999", 2147483647, true},
    };
    for (const Case& c : cases) {
        // A stale ERANGE would count against the next case: 2147483648 overflows, and the
        // -2147483648 after it must not.
        errno = 0;
        EXPECT_EQ(win::toInt(c.text), c.expected) << std::string(c.text, c.text + win::length(c.text));
        EXPECT_EQ(errno == ERANGE, c.range);
    }
    EXPECT_EQ(win::toInt(nullptr), 0);
    EXPECT_EQ(win::toInt64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(win::toInt64(u"9223372036854775808"), INT64_MAX);
}

TEST(TextNumber, ParseLongBasesAndEnd)
{
    struct Case {
        const char16_t* text;
        int base;
        int32_t expected;
        // Counts leading blanks and the sign too: " -12,5" stops at the comma after 4 units. Base
        // 0 lets the prefix choose, so 017 is octal 15. A base of 1 or 37 reads nothing, and in
        // base 8 the text 129 ends before the 9, giving 10.
        size_t consumed;
    } cases[] = {
        {u"0x1A;", 0, 26, 4},
        {u"017", 0, 15, 3},
        {u"0x", 0, 0, 1},  // the 'x' is not part of a number
        {u"0xg", 16, 0, 1},
        {u"ff", 16, 255, 2},
        {u"0XfF", 16, 255, 4},
        {u"  z", 0, 0, 0},  // nothing read: the end is the text itself
        {u"z", 36, 35, 1},
        {u"129", 8, 10, 2},
        {u"5", 37, 0, 0},
        {u"5", 1, 0, 0},
        {u" -12,5", 10, -12, 4},
    };
    for (const Case& c : cases) {
        // The end must be set even when nothing is read, otherwise the distance below makes no
        // sense.
        const char16_t* end = nullptr;
        EXPECT_EQ(win::parseLong(c.text, &end, c.base), c.expected) << c.base;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.base;
    }
}

TEST(TextNumber, ParseUnsignedWrapsNegativesAndClamps)
{
    errno = 0;
    // Both calls give the same value for different reasons, and only errno tells them apart: -1
    // wraps round without an error, while 4294967296 is one too large and is clamped.
    EXPECT_EQ(win::parseULong(u"-1", nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(win::parseULong(u"4294967296", nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(win::parseUInt64(u"18446744073709551615", nullptr, 10), UINT64_MAX);
    EXPECT_EQ(win::parseInt64(u"0x7fffffffffffffff", nullptr, 0), INT64_MAX);
    const char16_t* sign = u"+";
    const char16_t* end = nullptr;
    // A sign without digits is no number, so the end goes back to the start and not past the sign.
    EXPECT_EQ(win::parseUInt64(sign, &end, 10), 0u);
    EXPECT_EQ(end, sign);
}

TEST(TextNumber, ParseDouble)
{
    struct Case {
        const char16_t* text;
        double expected;
        // An exponent without digits is given back: "1e+" is read as 1 and consumes one unit.
        // 0x1.8p1 is 1.5 times 2, thus 3.
        size_t consumed;
    } cases[] = {
        {u"3.25", 3.25, 4},
        {u"  -1.5e3xyz", -1500.0, 8},
        {u"1,5", 1.0, 1},  // '.' is the only decimal point
        {u".5", 0.5, 2},
        {u"1e", 1.0, 1},
        {u"1e+", 1.0, 1},
        {u"0x1.8p1", 3.0, 7},
        {u"0x", 0.0, 1},
        {u"abc", 0.0, 0},
        {u"", 0.0, 0},
        {u"-0", -0.0, 2},
        {u"0.1", 0.1, 3},
        {u"2.2250738585072011e-308", 2.2250738585072011e-308, 23},
    };
    for (const Case& c : cases) {
        const char16_t* end = nullptr;
        const double v = win::parseDouble(c.text, &end);
        EXPECT_EQ(v, c.expected) << std::string(c.text, c.text + win::length(c.text));
        // -0.0 compares equal to 0.0, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(v), std::signbit(c.expected));
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << std::string(c.text, c.text + win::length(c.text));
    }
    EXPECT_EQ(win::toDouble(u"inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(win::toDouble(u"-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(win::toDouble(u"nan")));
    errno = 0;
    EXPECT_EQ(win::toDouble(u"1e999"), HUGE_VAL);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(win::toDouble(nullptr), 0.0);
    // A digit that is not ASCII ends the number.
    EXPECT_EQ(win::toDouble(u"12\uFF13"), 12.0);
}

TEST(TextNumber, ProcessLocaleChangesNothing)
{
    // With a decimal comma in force, a parser that followed the locale would stop at the point and
    // read 1. The locale belongs to the whole process, so the test ends by setting "C" again.
    if (!useDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(win::toDouble(u"1.5"), 1.5);
    EXPECT_EQ(win::format(u"%.1f", 1.5), u"1.5");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(TextNumber, IntegersToText)
{
    EXPECT_EQ(win::intToText(-42), u"-42");
    // The smallest value has no positive counterpart in 32 bits, so simply negating it would
    // overflow.
    EXPECT_EQ(win::intToText(INT32_MIN), u"-2147483648");
    EXPECT_EQ(win::intToText(-1, 16), u"ffffffff");  // other radixes show the bits
    EXPECT_EQ(win::intToText(255, 2), u"11111111");
    EXPECT_EQ(win::intToText(0), u"0");
    // A radix below 2 cannot show a number; the result is empty text.
    EXPECT_EQ(win::intToText(5, 1), u"");
    EXPECT_EQ(win::int64ToText(INT64_MIN), u"-9223372036854775808");
    EXPECT_EQ(win::int64ToText(-1, 16), u"ffffffffffffffff");
    EXPECT_EQ(win::uint64ToText(UINT64_MAX, 36), u"3w5e11264sgsf");
}

}  // namespace
