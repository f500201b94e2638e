/*
 * Checks the binary stream writer and reader against expected bytes and against each other. Values
 * go into a COBinStreamImp with <<, bytesOf copies what it holds into a string, and a
 * CIBinStreamImp over that string's memory hands them back with >>. A read that runs short
 * surfaces as a thrown int, which throwsZero turns into a bool. The expected bytes are spelled out
 * by hand, so a changed layout shows even when both sides change together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BinStream.h"

namespace {

std::string bytesOf(const COBinStreamImp& out)
{
    // data() is null as long as nothing was stored, as NegativeLengthsMoveNothing expects, so no
    // string is built from it then.
    return out.data() ? std::string(static_cast<const char*>(out.data()), out.pos()) : std::string();
}

template <class T>
bool throwsZero(CIBinStream& in, T& value)
{
    try {
        in >> value;
    } catch (int code) {
        // An int other than 0 gives false, just like no throw. An exception of another type leaves
        // the function and fails the test.
        return code == 0;
    }
    return false;
}

}  // namespace

TEST(BinStream, GoldenRecordBothWays)
{
    COBinStreamImp out;
    out << true << static_cast<short>(0x1234) << -2 << 1.0 << "xy";
    // The length is passed because the literal holds zero bytes: 1 + 2 + 4 + 8 + 4 + 2 = 21.
    // Numbers stand low byte first, and the text follows its four-byte count.
    const std::string golden("\x01\x34\x12\xFE\xFF\xFF\xFF\x00\x00\x00\x00\x00\x00\xF0\x3F\x02\x00\x00\x00xy", 21);
    EXPECT_EQ(out.pos(), 21u);
    EXPECT_EQ(bytesOf(out), golden);

    CIBinStreamImp in(golden.data(), static_cast<unsigned>(golden.size()));
    bool b = false;
    short s = 0;
    int i = 0;
    double d = 0;
    std::string text;
    in >> b >> s >> i >> d >> text;
    EXPECT_TRUE(b);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(text, "xy");
}

TEST(BinStream, EveryTypeRoundTripsAndLongIsFourBytes)
{
    COBinStreamImp out;
    out << 'c' << static_cast<unsigned char>(200) << static_cast<unsigned short>(65000) << 4000000000u
        << static_cast<long>(-7) << static_cast<unsigned long>(0xFFFFFFFFu) << 2.5f << static_cast<const char*>(nullptr);
    EXPECT_EQ(out.pos(), 1u + 1 + 2 + 4 + 4 + 4 + 4 + 4);
    std::string bytes = bytesOf(out);
    // The long starts at 1 + 1 + 2 + 4 = 8.
    EXPECT_EQ(bytes.substr(8, 4), std::string("\xF9\xFF\xFF\xFF", 4));
    EXPECT_EQ(bytes.substr(20, 4), std::string(4, '\0'));  // a null text: count 0

    CIBinStreamImp in(bytes.data(), static_cast<unsigned>(bytes.size()));
    char c = 0;
    unsigned char uc = 0;
    unsigned short us = 0;
    unsigned int ui = 0;
    long l = 0;
    unsigned long ul = 0;
    float f = 0;
    std::string text = "old";
    in >> c >> uc >> us >> ui >> l >> ul >> f >> text;
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(us, 65000);
    EXPECT_EQ(ui, 4000000000u);
    EXPECT_EQ(l, -7);
    EXPECT_EQ(ul, 0xFFFFFFFFul);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(text, "");
}

TEST(BinStream, ShortReadsThrowZero)
{
    const char three[] = {1, 2, 3};
    CIBinStreamImp in(three, 3);
    int i = 0;
    EXPECT_TRUE(throwsZero(in, i));
    char rest;
    EXPECT_EQ(in.read(1, &rest), 0);  // the three bytes were consumed

    // A count of -1, a count beyond the data, and a hostile count of 2 GB over four bytes.
    for (const std::string& image : {std::string("\xFF\xFF\xFF\xFF", 4), std::string("\x05\x00\x00\x00" "abc", 7),
                                     std::string("\xFF\xFF\xFF\x7F" "abcd", 8)}) {
        CIBinStreamImp text(image.data(), static_cast<unsigned>(image.size()));
        std::string s;
        EXPECT_TRUE(throwsZero(text, s)) << image.size();
        // Bounds the memory taken before the count is checked against the data.
        EXPECT_LE(s.capacity(), 1u << 20);
    }
}

TEST(BinStream, NegativeLengthsMoveNothing)
{
    const char data[] = "abcdef";
    CIBinStreamImp in(data, 6);
    char buf[8] = {};
    EXPECT_EQ(in.read(-1, buf), 0);
    EXPECT_EQ(in.read(2, buf), 2);
    EXPECT_EQ(std::string(buf, 2), "ab");

    COBinStreamImp out;
    EXPECT_EQ(out.write(-5, data), 0);
    EXPECT_EQ(out.pos(), 0u);
    EXPECT_EQ(out.data(), nullptr);

    CIBinStreamImp none(nullptr, 10);
    EXPECT_EQ(none.read(1, buf), 0);
}

TEST(BinStream, ResetStartsOver)
{
    COBinStreamImp out;
    out << 1 << 2;
    out.reset();
    EXPECT_EQ(out.pos(), 0u);
    out << static_cast<short>(7);
    // The two ints' eight bytes are gone.
    EXPECT_EQ(bytesOf(out), std::string("\x07\x00", 2));

    const char data[] = {9, 0, 0, 0};
    CIBinStreamImp in(data, 4);
    int i = 0;
    in >> i;
    in.reset(data, 4);
    // Copied at position 0. Reading i afterwards must not move the copy.
    CIBinStreamImp copy = in;  // two readers over one buffer
    in >> i;
    int j = 0;
    copy >> j;
    EXPECT_EQ(i, 9);
    EXPECT_EQ(j, 9);
}
