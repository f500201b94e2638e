// _ecvt, _fcvt and _gcvt give the Windows run time's digits, whatever the process locale.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "decimal_comma.h"
#include "win/crt.h"

namespace {

// Checks the digit strings, point positions and signs that _ecvt and _fcvt give, and the text that
// _gcvt and _gcvt_s write. The tables sit in runTables, which two tests run: one in the locale the
// process already has, one after LC_NUMERIC has been switched to a decimal comma, so the same
// expectations must hold in both. expectDigits compares a single row of the first two tables.
struct DigitsCase {
    double value;
    int count;
    const char* digits;  // null: the call fails
    int dec;
    int sign;
};

void expectDigits(char* (*fn)(double, int, int*, int*), const DigitsCase& c)
{
    // No row expects 99, so a function that leaves dec or sign unwritten fails the comparison.
    int dec = 99, sign = 99;
    const char* r = fn(c.value, c.count, &dec, &sign);
    if (!c.digits) {
        EXPECT_EQ(r, nullptr) << c.value << " " << c.count;
        return;
    }
    // Leaves only this helper on failure; the caller's loop goes on with the next row.
    ASSERT_NE(r, nullptr) << c.value << " " << c.count;
    EXPECT_STREQ(r, c.digits) << c.value << " " << c.count;
    EXPECT_EQ(dec, c.dec) << c.value << " " << c.count;
    EXPECT_EQ(sign, c.sign) << c.value << " " << c.count;
}

void runTables()
{
    // The value reads as 0.digits times ten to the power dec: "123" with dec -2 is 0.123e-2, that
    // is 0.00123.
    const DigitsCase ecvt[] = {
        {3.1415926535, 10, "3141592654", 1, 0},
        {-0.00123, 3, "123", -2, 1},
        {9.99, 2, "10", 2, 0},       // the carry moves the point, the count stays
        {0.0, 4, "0000", 0, 0},
        {-0.0, 2, "00", 0, 1},
        {2.5, 1, "3", 1, 0},         // halves round up
        {0.125, 2, "13", 0, 0},
        {123.0, 0, "", 3, 0},
    };
    for (const DigitsCase& c : ecvt) expectDigits(_ecvt, c);
    int dec = 0, sign = 0;
    // Asks for 1000 digits and gets 347: the count is capped, not refused.
    EXPECT_EQ(std::string(_ecvt(1.0, 1000, &dec, &sign)).size(), 347u);

    // Here count means digits after the point: 3.1415926535 with 7 gives 1 + 7 = 8 digits.
    const DigitsCase fcvt[] = {
        {3.1415926535, 7, "31415927", 1, 0},
        {9.99, 1, "100", 2, 0},      // one digit more after the carry
        {0.001, 1, "", -2, 0},
        {0.06, 1, "1", 0, 0},
        {0.0, 3, "000", 0, 0},
        {-1234.5, 0, "1235", 4, 1},
        {1e300, 100, nullptr, 0, 0},  // 401 digits do not fit the buffer
    };
    for (const DigitsCase& c : fcvt) expectDigits(_fcvt, c);

    struct GcvtCase {
        double value;
        int digits;
        const char* text;
    } gcvt[] = {
        {12.0, 7, "12."},
        {-3.1415e5, 7, "-314150."},
        {-3.1415e8, 7, "-3.1415e+008"},
        {0.012345, 5, "1.2345e-002"},
        {0.5, 3, "0.5"},
        {0.0, 5, "0."},
        {1234567.0, 7, "1234567"},
        {9.9999999, 7, "10."},
        {1.5e20, 3, "1.5e+020"},
        {2.0, 1, "2"},
    };
    for (const GcvtCase& c : gcvt) {
        // Starts with text that matches no row, so a call that writes nothing is noticed.
        char buffer[64] = "x";
        EXPECT_EQ(_gcvt(c.value, c.digits, buffer), buffer);
        EXPECT_STREQ(buffer, c.text) << c.value << " " << c.digits;
    }
}

}  // namespace

TEST(CrtConvert, RuntimeResults)
{
    runTables();
}

TEST(CrtConvert, DecimalCommaLocaleChangesNothing)
{
    if (!useDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    runTables();
    std::setlocale(LC_NUMERIC, "C");
}

TEST(CrtConvert, BoundedGcvt)
{
    char small[6] = "xxxxx";
    EXPECT_EQ(_gcvt_s(small, sizeof small, 123456.0, 7), ERANGE);  // "123456." needs 8 bytes
    EXPECT_STREQ(small, "");
    // Uses the buffer again after the refused call, which had to leave it an empty string.
    EXPECT_EQ(_gcvt_s(small, sizeof small, 1.5, 7), 0);
    EXPECT_STREQ(small, "1.5");
    EXPECT_EQ(_gcvt_s(nullptr, 4, 1.0, 2), EINVAL);
}
