// The result-buffer holder: where a search starts, where it leaves the position, and what it copies.
#include <gtest/gtest.h>

#include <cstring>

#include "CResBuf.h"

namespace {

sds_resbuf* imageList()
{
    const sds_point a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9};
    return sds_buildlist(RTDXF0, u"IMAGE", 10, a, 14, b, 70, 7, 14, c, 91, 2, 281, 50, 0);
}

TEST(CResBuf, SearchesFromTheHeadOrOnFromTheLastMatch)
{
    CResBuf list(imageList());
    double p[3] = {};
    ASSERT_EQ(list.GetValue(14, p, true), RTNORM);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[2], 6);
    ASSERT_EQ(list.GetValue(14, p, false), RTNORM);  // the second vertex, not the first again
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(list.GetValue(14, p, false), RTERROR);  // no third: the position ends at the end
    EXPECT_EQ(p[0], 7);                                 // and nothing is written
    EXPECT_EQ(list.GetValue(281, p, false), RTERROR);  // from the end nothing is found
    ASSERT_EQ(list.GetValue(10, p, true), RTNORM);     // from the head again
    EXPECT_EQ(p[1], 2);
    // A code before the position is not found from there.
    EXPECT_EQ(list.GetValue(10, p, false), RTERROR);
}

TEST(CResBuf, CopiesEachValueAsItsTypeHoldsIt)
{
    CResBuf list(imageList());
    // Guard bytes after each value show how much was written.
    uint8_t buffer[32];
    struct Case {
        int code;
        size_t bytes;
    } cases[] = {{70, 2}, {91, 4}, {281, 2}, {10, 24}, {0, sizeof(char16_t*)}};
    for (const Case& c : cases) {
        std::memset(buffer, 0xAB, sizeof buffer);
        ASSERT_EQ(list.GetValue(c.code, buffer, true), RTNORM) << c.code;
        EXPECT_EQ(buffer[c.bytes], 0xAB) << c.code;
    }
    int16_t flags = 0;
    list.GetValue(70, &flags, true);
    EXPECT_EQ(flags, 7);
    int32_t count = 0;
    list.GetValue(91, &count, true);
    EXPECT_EQ(count, 2);
    const char16_t* type = nullptr;
    list.GetValue(0, &type, true);
    EXPECT_EQ(std::u16string(type), u"IMAGE");
}

TEST(CResBuf, WithoutAListOrAPositionNothingIsFound)
{
    CResBuf empty;
    double p[3] = {};
    EXPECT_EQ(empty.GetValue(10, p, true), RTERROR);
    EXPECT_EQ(empty.GetValue(10, p, false), RTERROR);

    // A borrowed list stays the caller's: it is still whole after the holder is gone.
    sds_resbuf* list = imageList();
    {
        CResBuf borrowed(list, true);
        EXPECT_EQ(borrowed.GetValue(91, nullptr, true), RTNORM);
    }
    CResBuf owner(list);
    int32_t count = 0;
    EXPECT_EQ(owner.GetValue(91, &count, true), RTNORM);
    EXPECT_EQ(count, 2);
}

}  // namespace

// The cursor readers take the entry at the position only, of the kinds they know, and move past it.
TEST(CResBuf, CursorReadersTakeTheEntryAtThePosition)
{
    const sds_point corner{1, 2, 3};
    sds_resbuf* chain = sds_buildlist(RTDXF0, u"image", 70, 0x8007, 1071, 70000, RTREAL, 12.9, RTREAL, -3.5, 1070, 9,
                                      RTSHORT, 4, RTLONG, 123456, 10, corner, 1, u"C:\\a.png", 3, u"long name",
                                      RTSTR, u"", 0);
    CResBuf list(chain);
    EXPECT_EQ(list.GetEntityType(), CResBuf::kImageType);  // letter case aside
    uint32_t u = 0;
    std::u16string text;
    // The type entry is a text, not a number: the position stays.
    EXPECT_EQ(list.GetUnsigned(u), RTERROR);
    ASSERT_EQ(list.GetString(text), RTNORM);
    EXPECT_EQ(text, u"image");
    struct Number {
        uint32_t want;
    } numbers[] = {{0x8007}, {70000}, {12}, {uint32_t(-3)}, {9}, {4}, {123456}};
    for (const Number& n : numbers) {
        ASSERT_EQ(list.GetUnsigned(u), RTNORM) << n.want;
        EXPECT_EQ(u, n.want);
    }
    // A point is neither: both readers refuse it and leave the position.
    char16_t buffer[6] = u"xxxxx";
    EXPECT_EQ(list.GetUnsigned(u), RTERROR);
    EXPECT_EQ(list.GetString(buffer, 6), RTERROR);
    double p[3];
    ASSERT_EQ(list.GetValue(10, p, false), RTNORM);
    // Texts cut to the buffer with their terminator; a buffer of no length takes nothing.
    EXPECT_EQ(list.GetString(buffer, 0), RTERROR);
    ASSERT_EQ(list.GetString(buffer, 6), RTNORM);
    EXPECT_EQ(std::u16string(buffer), u"C:\\a.");
    ASSERT_EQ(list.GetString(buffer, 6), RTNORM);
    EXPECT_EQ(std::u16string(buffer), u"long ");
    ASSERT_EQ(list.GetString(buffer, 6), RTNORM);
    EXPECT_EQ(std::u16string(buffer), u"");
    EXPECT_EQ(list.GetUnsigned(u), RTERROR);  // the end
    EXPECT_EQ(list.GetString(text), RTERROR);

    EXPECT_EQ(list.Find(1071)->resval.rlong, 70000);
    EXPECT_EQ(list.Find(42), nullptr);
    CResBuf empty;
    EXPECT_EQ(empty.GetEntityType(), CResBuf::kNoType);
    EXPECT_EQ(empty.GetUnsigned(u), RTERROR);
    EXPECT_EQ(empty.WriteBack(0), RTERROR);
    CResBuf other(sds_buildlist(RTDXF0, u"IMAGEDEF", 0));
    EXPECT_EQ(other.GetEntityType(), CResBuf::kOtherType);
}
