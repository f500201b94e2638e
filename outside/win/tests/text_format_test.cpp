/*
 * Pins the exact text that the win:: formatters, wsprintfW, the message templates and formatTime
 * produce. Most checks run a wide format through win::format, turn the result into UTF-8 and
 * compare it with literal bytes; others compare return values and buffers directly, or take the C
 * library's output as the reference. The ANSI code page is the state shared between calls: it
 * decides how narrow text is read and written, so it is put to 1252 around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "win/text.h"

namespace {

// The code page outlives a single test, so TearDown sets 1252 again even when a failed ASSERT
// leaves a test early with 1250 active.
class TextFormat : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::setAnsiCodePage(1252)); }
    void TearDown() override { win::setAnsiCodePage(1252); }
};

std::string narrow(const std::u16string& s)
{
    return win::utf16ToUtf8(s);
}

// A macro rather than a function, so that a failure is reported at the line of the calling test.
// The expected text is UTF-8.
#define EXPECT_FORMAT(expected, ...) EXPECT_EQ(narrow(win::format(__VA_ARGS__)), expected)

TEST_F(TextFormat, TextsAreWideAndCapitalSIsNarrow)
{
    // In a wide format %s takes UTF-16 and %S takes narrow text; the prefixes l and h fix the
    // width of the text whatever the case of the letter.
    EXPECT_FORMAT("[abc]", u"[%s]", u"abc");
    EXPECT_FORMAT("[abc]", u"[%S]", "abc");
    EXPECT_FORMAT("[ab|cd]", u"[%ls|%hs]", u"ab", "cd");
    EXPECT_FORMAT("[\xC4\x8C|x]", u"[%c|%C]", u'\u010C', 'x');
    EXPECT_FORMAT("[(null)]", u"[%s]", static_cast<const char16_t*>(nullptr));
    // The command-line listing of a definition: 14 blanks of indentation from an empty text.
    EXPECT_FORMAT("\n               Item : 12     Type : Slant Bar",
                  u"\n%14s Item : %s     Type : %s", u"", u"12", u"Slant Bar");
    EXPECT_FORMAT("[  ab][ab  ][a]", u"[%4s][%-4s][%.1s]", u"ab", u"ab", u"ab");
    // A precision bounds the reading: the text needs no terminator.
    const char16_t unterminated[2] = {u'o', u'k'};
    EXPECT_FORMAT("ok", u"%.2s", unterminated);
}

TEST_F(TextFormat, NarrowTextsGoThroughTheAnsiCodePage)
{
    EXPECT_FORMAT("\xC3\xA8", u"%S", "\xE8");  // e grave in 1252
    ASSERT_TRUE(win::setAnsiCodePage(1250));
    EXPECT_FORMAT("\xC4\x8D", u"%S", "\xE8");  // c caron in 1250
    // In a narrow format the roles turn round: %S and %C take UTF-16 and are encoded in the code
    // page. 1250 has both letters, as E8 and F8; 1252 has neither.
    EXPECT_EQ(win::formatNarrow("%s|%S|%C", "ab", u"\u010D", u'\u0159'), "ab|\xE8|\xF8");
    ASSERT_TRUE(win::setAnsiCodePage(1252));
    EXPECT_EQ(win::formatNarrow("%s|%S|%C", "ab", u"\u010D", u'\u0159'), "ab|c|r");  // best fit
}

TEST_F(TextFormat, Integers)
{
    // A precision sets the least number of digits: 7 under %5.3d becomes 007 and is then padded to
    // five places. A minus flag overrides the zero flag, so %-05d pads with blanks on the right.
    EXPECT_FORMAT("05|05|  007|3    |+4| 4|-4", u"%02d|%.2d|%5.3d|%-05d|%+d|% d|%i", 5, 5, 7, 3, 4, 4, -4);
    // The # prefix is left out for zero, so the last conversion gives 0 and not 0x0.
    EXPECT_FORMAT("ff|0xff|0XFF|010|00AB|0", u"%x|%#x|%#X|%#o|%04X|%#x", 255, 255, 255, 8, 0xAB, 0);
    // Zero with precision zero has no digits at all, but # in octal still forces one 0.
    EXPECT_FORMAT("[]|[0]", u"[%.0d]|[%#.0o]", 0, 0);
    // A negative width passed through * means left alignment: -5 pads 42 on the right to five
    // places.
    EXPECT_FORMAT("   42|42   ", u"%*d|%-*d", 5, 42, -5, 42);
    // The size prefix cuts the argument before it is shown: 65535 kept to 16 bits and 255 kept to
    // 8 bits are both -1.
    EXPECT_FORMAT("-1|4294967295|-1|-1", u"%hd|%u|%hhd|%ld", 65535, 0xFFFFFFFFu, 255, -1L);
    // long is 32-bit on Windows: the high half of a 64-bit long is not shown.
    EXPECT_FORMAT("1|4294967295", u"%ld|%lu", 0x100000001L, 0xFFFFFFFFUL);
    EXPECT_FORMAT("-9223372036854775808|18446744073709551615|-5|7",
                  u"%I64d|%llu|%zd|%Iu", INT64_MIN, UINT64_MAX, static_cast<ptrdiff_t>(-5), static_cast<size_t>(7));
    EXPECT_FORMAT("<_FldId 123456789012>", u"<_FldId %I64d>", int64_t{123456789012});
    // Pointers are 16 hexadecimal digits without 0x, so a width of 20 adds four blanks.
    EXPECT_FORMAT("0000000000001234|    0000000000001234", u"%p|%20p", reinterpret_cast<void*>(0x1234),
                  reinterpret_cast<void*>(0x1234));
}

TEST_F(TextFormat, FixedAndExponentForms)
{
    // Exact ties go to the even digit: 0.125 gives 0.12, 0.5 gives 0 and 2.5 gives 2. 2.675 is no
    // tie, as the nearest double lies just below it.
    EXPECT_FORMAT("3.142|3|0.12|2.67|0|2|2", u"%.3f|%.0f|%.2f|%.2f|%.0f|%.0f|%.0f", 3.14159, 3.0, 0.125, 2.675, 0.5,
                  1.5, 2.5);
    EXPECT_FORMAT("1.000000|1.|-0.000000", u"%f|%#.0f|%f", 1.0, 1.0, -0.0);
    EXPECT_FORMAT("12.35%", u"%2.2lf%%", 12.345678);
    EXPECT_FORMAT("3.14", u"%.*f", 2, 3.14159);
    EXPECT_FORMAT("0012.5|+12.5|12.5  |", u"%06.1f|%+.1f|%-6.1f|", 12.5, 12.5, 12.5);
    EXPECT_FORMAT("1.234568e+04|1.235E+04|1e+300", u"%e|%.3E|%.0e", 12345.678, 12345.678, 1e300);
    // %g changes to the exponent form when the exponent is below -4 or reaches the precision, 6 by
    // default: 0.0001 and 100000 stay fixed, 0.00001 and 1e6 do not.
    EXPECT_FORMAT("0.0001|1e-05|1.23457e+08|100000|1e+06|1.5|0", u"%g|%g|%g|%g|%g|%g|%g", 0.0001, 0.00001, 123456789.0,
                  100000.0, 1e6, 1.5, 0.0);
    EXPECT_FORMAT("1.00000|1E-10|1.|3", u"%#g|%G|%#.1g|%.0g", 1.0, 1e-10, 1.0, 3.0);
    // Without a precision %a writes 13 hexadecimal digits, the whole 52-bit fraction of a double,
    // with its trailing zeros.
    EXPECT_FORMAT("0x1.0000000000000p+0|0x1.8p+0|-0X1.8P+1", u"%a|%.1a|%.1A", 1.0, 1.5, -3.0);
}

// For finite values the Windows C runtime and the C library agree digit for digit (both are exact).
TEST_F(TextFormat, FiniteValuesAsTheCLibraryWritesThem)
{
    // The ends of the range are here, from the smallest subnormal to the largest finite double, as
    // well as 9.9999995, which carries through every digit to 10.000 under %.3f.
    const double values[] = {0.0, 1e300, 1e-300, 5e-324, 0.1, 2.5, 123456.789, 1.0 / 3.0, 9.9999995, 1e15, 1e16,
                             -7.25, 0.000123456, 1.7976931348623157e308};
    const char* formats[] = {"%.3f", "%e", "%g", "%.17g", "%.0f", "%#.3g", "%10.4e", "%.30f", "%-12.2f|", "%+.10G"};
    for (const char* f : formats) {
        const std::u16string wideFormat(f, f + std::strlen(f));
        for (double v : values) {
            // The longest result is the largest double under %.30f: 309 digits, the point and 30
            // decimals, far below 2048.
            char expected[2048];
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(narrow(win::format(wideFormat.c_str(), v)), expected) << f << " of " << v;
        }
    }
}

TEST_F(TextFormat, InfinitiesAndNaNs)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The zero flag does not apply to infinities: %05f pads with blanks.
    EXPECT_FORMAT("inf|-inf|INF|  inf|+inf", u"%f|%f|%F|%05f|%+e", inf, -inf, inf, inf, inf);
    EXPECT_FORMAT("nan|-nan(ind)|NAN|  nan", u"%f|%f|%G|%5.1f", nan, -nan, nan, nan);
}

TEST_F(TextFormat, WhatIsNotAConversionStaysAsItStands)
{
    EXPECT_FORMAT("100%|%k|%5|%", u"100%%|%k|%5|%");
    // An unknown conversion takes no argument, so the 3 is still there for %d.
    EXPECT_FORMAT("%yd 3", u"%yd %d", 3);
    int count = 7;
    // %n vanishes from the output and writes nothing through its pointer: count keeps its 7.
    EXPECT_FORMAT("ab", u"a%nb", &count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(win::format(nullptr), u"");
}

TEST_F(TextFormat, IntoBuffers)
{
    char16_t buf[8];
    // The size counts the terminator, the result does not. Six characters therefore need a size of
    // 7; with 5, four are kept, the text is still terminated and the answer is -1.
    EXPECT_EQ(win::formatToBuffer(buf, 8, u"%s-%d", u"ab", 12), 5);
    EXPECT_EQ(std::u16string(buf), u"ab-12");
    EXPECT_EQ(win::formatToBuffer(buf, 5, u"%s", u"abcdef"), -1);
    EXPECT_EQ(std::u16string(buf), u"abcd");
    EXPECT_EQ(win::formatToBuffer(buf, 7, u"%s", u"abcdef"), 6);
    EXPECT_EQ(win::formatToBuffer(buf, 0, u"%s", u"x"), -1);
}

TEST_F(TextFormat, WindowManagerFormatter)
{
    char16_t buf[1024];
    EXPECT_EQ(wsprintfW(buf, u"%04X%04X", 0x0409, 0x04B0), 8);
    EXPECT_EQ(std::u16string(buf), u"040904B0");
    EXPECT_EQ(wsprintfW(buf, u"%s%s", u"\\StringFileInfo\\040904B0\\", u"FileVersion"), 36);
    // No floating point: the conversion is left as it stands.
    wsprintfW(buf, u"%f|%d", 7);
    EXPECT_EQ(std::u16string(buf), u"%f|7");
    // At most 1023 characters and the terminator.
    const std::u16string longText(2000, u'x');
    EXPECT_EQ(wsprintfW(buf, u"%s", longText.c_str()), 1023);
    EXPECT_EQ(buf[1023], 0);
}

// Passes the inserts as a va_list, where the other checks pass an array of pointer-sized values
// and its length.
std::u16string message(const char16_t* pattern, ...)
{
    va_list ap;
    va_start(ap, pattern);
    std::u16string s = win::formatMessageV(pattern, ap);
    va_end(ap);
    return s;
}

TEST_F(TextFormat, MessageTemplates)
{
    const uintptr_t rows[] = {12};
    EXPECT_EQ(win::formatMessage(u"%1!d! rows were inserted.", rows, 1), u"12 rows were inserted.");
    const uintptr_t texts[] = {reinterpret_cast<uintptr_t>(u"first"), reinterpret_cast<uintptr_t>(u"second")};
    EXPECT_EQ(win::formatMessage(u"%2 before %1", texts, 2), u"second before first");
    // The part between exclamation marks is a printf conversion; an insert without it is taken as
    // text.
    EXPECT_EQ(win::formatMessage(u"[%1!7s!]", texts, 2), u"[  first]");
    // %n gives CR LF, %t a tab and %b a blank, %0 ends the message, and other marks after a
    // percent sign stand for themselves.
    EXPECT_EQ(win::formatMessage(u"100%% %.%!%n%tx%bend%0ignored", texts, 2), u"100% .!\r\n\tx end");
    // An insert without its argument stays as it stands.
    EXPECT_EQ(win::formatMessage(u"%1 and %3!d!", texts, 2), u"first and %3!d!");
    EXPECT_EQ(win::formatMessage(u"%1!d", rows, 1), u"%1!d");

    EXPECT_EQ(message(u"%1!d! of %2!s! (%3!x!)", 4, u"ten", 255), u"4 of ten (ff)");
    // Insert 1 is never mentioned, yet its 0 must be passed: arguments in a va_list can only be
    // reached in order.
    EXPECT_EQ(message(u"%2!s! again %2!s!", 0, u"twice"), u"twice again twice");
}

TEST_F(TextFormat, Times)
{
    // tm counts years from 1900 and months from 0, so this is 5 March 2024, a Tuesday.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    t.tm_wday = 2;
    EXPECT_EQ(win::formatTime(u"%d/%m/%Y  %H:%M:%S", t), u"05/03/2024  07:08:09");
    // %x puts the month first, and # drops leading zeros: 05 becomes 5.
    EXPECT_EQ(win::formatTime(u"%x|%X|%#d.%#m.", t), u"03/05/24|07:08:09|5.3.");
    EXPECT_EQ(win::formatTime(u"%c", t), u"03/05/24 07:08:09");
    EXPECT_EQ(win::formatTime(u"\u010Das %H", t), u"\u010Das 07");
    EXPECT_EQ(win::formatTime(u"", t), u"");
}

}  // namespace
