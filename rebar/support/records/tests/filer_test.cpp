/*
 * Checks the memory filer that records are saved to and loaded from, its text conversions, and the
 * way records own their texts. Tests write values, compare the raw bytes, seek back and read
 * again; others place a hand-built image in the buffer to see how short or malformed data is
 * handled. A failed read both returns false and sets a state that clearError resets. The last
 * tests use records whose released texts are overwritten, so a setter or copy that reads old text
 * too late gives a wrong result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "TZDataBar.h"
#include "TZDataConcrete.h"
#include "image_util.h"
#include "win/text.h"

namespace {

// Text bytes depend on the ANSI page, so it is set to 1252 and the former page put back. The
// aliases below only give the test groups different names.
class AnsiCodePage : public ::testing::Test {
protected:
    void SetUp() override { saved = win::ansiCodePage(); ASSERT_TRUE(win::setAnsiCodePage(1252)); }
    void TearDown() override { win::setAnsiCodePage(saved); }
    UINT saved = 1252;
};

using MemFiler = AnsiCodePage;
using FilerText = AnsiCodePage;
using TextSetter = AnsiCodePage;

Bytes contentOf(const TZMemFiler& f)
{
    return f.getBuffer() ? Bytes(f.getBuffer(), f.getBuffer() + f.getSize()) : Bytes();
}

void fill(TZMemFiler& f, const Bytes& b)
{
    // allocBuffer sets the size and puts the position at 0, and the copy below goes past the
    // filer, so the next read starts at the first byte.
    ASSERT_TRUE(f.allocBuffer(uint32_t(b.size())));
    if (!b.empty())
        std::memcpy(f.getBuffer(), b.data(), b.size());
}

// ---- growth, size and allocBuffer

TEST_F(MemFiler, GrowsByAtLeastTheStep)
{
    // One byte gets the minimum step of 20; 25 bytes at once exceed it and get 25; the next byte
    // adds a step, 25 + 20 = 45.
    TZMemFiler f;
    EXPECT_EQ(f.getBuffer(), nullptr);
    uint8_t bytes[25] = {};
    ASSERT_TRUE(f.write(bytes, 1));
    EXPECT_EQ(f.getCapacity(), 20u);

    TZMemFiler g;
    ASSERT_TRUE(g.write(bytes, 25));
    EXPECT_EQ(g.getCapacity(), 25u);
    ASSERT_TRUE(g.write(bytes, 1));
    EXPECT_EQ(g.getCapacity(), 45u);
    EXPECT_EQ(g.getSize(), 26);
}

TEST_F(MemFiler, ALongRecordWrittenInSmallPiecesGrowsRarely)
{
    TZMemFiler f;
    uint32_t capacity = 0;
    int grown = 0;
    for (int32_t i = 0; i < 250000; ++i) {
        ASSERT_TRUE(f.writeValue(i));
        if (f.getCapacity() != capacity) ++grown, capacity = f.getCapacity();
    }
    EXPECT_LE(grown, 40);  // by the step alone: 50,000 times, each a copy of everything written
    EXPECT_EQ(f.getSize(), 1000000);
    // Each value takes 4 bytes, so this offset lands on the one equal to its index; it shows that
    // the data survived the growth of the buffer.
    ASSERT_TRUE(f.seek(0, 4 * 123456));
    int32_t value = 0;
    ASSERT_TRUE(f.readValue(value));
    EXPECT_EQ(value, 123456);
}

TEST_F(MemFiler, WriteAfterRewindEndsTheData)
{
    TZMemFiler f;
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t four[4] = {9, 9, 9, 9};
    f.write(eight, 8);
    ASSERT_TRUE(f.seek(0, 0));
    // A write ends the data where it stops, so the size falls from 8 to 4 and the old tail is no
    // longer part of the content.
    f.write(four, 4);
    EXPECT_EQ(f.getSize(), 4);
    EXPECT_EQ(f.tell(), 4);
}

TEST_F(MemFiler, AllocBufferDiscardsData)
{
    TZMemFiler f;
    f.writeValue(int32_t(7));
    f.writeValue(2.5);
    ASSERT_TRUE(f.allocBuffer(5));
    EXPECT_EQ(f.getSize(), 5);
    EXPECT_EQ(f.tell(), 0);
    EXPECT_EQ(f.getCapacity(), 5u);
    EXPECT_EQ(contentOf(f), Bytes(5, 0));
}

TEST_F(MemFiler, ValuesMoveTheirExactWidth)
{
    TZMemFiler f;
    f.writeValue(int32_t(-2));
    f.writeValue(uint32_t(0x01020304));
    f.writeValue(1.0);
    f.writeValue(true);
    f.writeValue(uint8_t(0xAB));
    // Low byte first and without padding: 4 + 4 + 8 + 1 + 1 = 18 bytes.
    EXPECT_EQ(toHex(contentOf(f)), "fe ff ff ff 04 03 02 01 00 00 00 00 00 00 f0 3f 01 ab");

    f.seek(0, 0);
    int32_t i = 0; uint32_t u = 0; double d = 0; bool b = false; uint8_t c = 0;
    EXPECT_TRUE(f.readValue(i) && f.readValue(u) && f.readValue(d) && f.readValue(b) && f.readValue(c));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 0xAB);
    EXPECT_FALSE(f.failed());
}

TEST_F(MemFiler, ReadWithoutBufferCopiesNothing)
{
    TZMemFiler f;
    // With no buffer the value stays as it was, unlike a read past the end of existing data, which
    // sets it to zero.
    int32_t v = 1234;
    EXPECT_FALSE(f.readValue(v));
    EXPECT_EQ(v, 1234);
    EXPECT_EQ(f.tell(), 0);
    EXPECT_TRUE(f.failed());
}

// Fault: the read did not stop at the size and over-read the buffer.
TEST_F(MemFiler, ShortReadStopsAtSizeAndZeroFills)
{
    TZMemFiler f;
    fill(f, {1, 2, 3});
    uint8_t dest[8];
    std::memset(dest, 0xAA, sizeof dest);
    EXPECT_FALSE(f.read(dest, 8));
    EXPECT_EQ(toHex(Bytes(dest, dest + 8)), "01 02 03 00 00 00 00 00");
    EXPECT_TRUE(f.failed());

    // Past the end entirely: zeros again, still reported.
    f.clearError();
    int32_t v = 77;
    EXPECT_FALSE(f.readValue(v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(f.failed());
}

TEST_F(MemFiler, TruncatedRecordImageIsReportedAndReadsZeros)
{
    TZDataBar source;
    source.GammaS = 1.15;
    Bytes image = imageOf(source);
    image.resize(60);  // texts and GammaS intact, the rest missing

    TZDataBar target;
    TZMemFiler f;
    // The filer is handed in so that its failed state can be asked after the load; GammaS lies
    // before the cut, CoverDiaMinBS after it.
    loadImage(target, image, &f);
    EXPECT_TRUE(f.failed());
    EXPECT_EQ(target.GammaS, 1.15);
    EXPECT_EQ(target.CoverDiaMinBS, 0.0);
    EXPECT_EQ(target.FirstItem, 1);
}

// ---- seek

struct SeekCase {
    // Mode 0 sets the position, 1 adds the offset and 2 subtracts it; end equals start when the
    // move is refused.
    int32_t start, mode, offset;
    bool ok;
    int32_t end;
};

class Seek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(Seek, MovesOrRefuses)
{
    const SeekCase& c = GetParam();
    TZMemFiler f;
    ASSERT_TRUE(f.seek(0, c.start));
    EXPECT_EQ(f.seek(c.mode, c.offset), c.ok);
    EXPECT_EQ(f.tell(), c.end);
}

// From 10, mode 2 with 4 gives 6 and with 10 gives 0, still allowed; with 11 it would be -1. The
// last two would exceed the int32 range: 10 + 2147483647, and 10 - (-2147483640) = 2147483650.
INSTANTIATE_TEST_SUITE_P(Modes, Seek,
    ::testing::Values(SeekCase{10, 0, 3, true, 3}, SeekCase{10, 0, -1, false, 10},
                      SeekCase{10, 1, 5, true, 15}, SeekCase{10, 2, 4, true, 6},
                      SeekCase{10, 3, 0, false, 10}, SeekCase{10, -1, 0, false, 10},
                      // A position below zero used to be accepted.
                      SeekCase{10, 1, -11, false, 10}, SeekCase{10, 2, 11, false, 10},
                      SeekCase{10, 2, 10, true, 0}, SeekCase{10, 1, 0x7FFFFFFF, false, 10},
                      SeekCase{10, 2, -0x7FFFFFF8, false, 10}));

// Fault: the gap left by a forward seek held stale or uninitialised bytes.
TEST_F(MemFiler, GapAfterForwardSeekIsZero)
{
    TZMemFiler f;
    const Bytes ff(8, 0xFF);
    f.write(ff.data(), 8);
    f.seek(0, 0);
    const uint8_t two[2] = {1, 2};
    // After this write the size is 2, but the buffer may still hold ff from 2 on; the write at 6
    // has to clear 2 to 5.
    f.write(two, 2);
    ASSERT_TRUE(f.seek(0, 6));
    const uint8_t one = 3;
    f.write(&one, 1);
    EXPECT_EQ(toHex(contentOf(f)), "01 02 00 00 00 00 03");

    TZMemFiler fresh;
    // Seeking past the end of an empty filer succeeds; the later write creates the 30 zero bytes.
    ASSERT_TRUE(fresh.seek(0, 30));
    fresh.write(&one, 1);
    Bytes expected(30, 0);
    expected.push_back(3);
    EXPECT_EQ(contentOf(fresh), expected);
}

// ---- text form

TEST_F(FilerText, NullEmptyAndText)
{
    TZMemFiler f;
    f.writeWideString(nullptr);
    f.writeWideString(u"");
    f.writeWideString(u"ab\u00e9");
    EXPECT_EQ(toHex(contentOf(f)), "00 00 00 00 01 00 00 00 00 04 00 00 00 61 62 e9 00");

    f.seek(0, 0);
    char16_t* a = reinterpret_cast<char16_t*>(uintptr_t(1));
    char16_t* b = nullptr;
    char16_t* c = nullptr;
    EXPECT_TRUE(f.readWideString(&a));
    EXPECT_EQ(a, reinterpret_cast<char16_t*>(uintptr_t(1)));  // count 0: untouched
    EXPECT_TRUE(f.readWideString(&b));
    EXPECT_TRUE(f.readWideString(&c));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::u16string(b), u"");
    EXPECT_EQ(std::u16string(c), u"ab\u00e9");
    TZDataBar owner;  // texts from readWideString are released by freeText
    owner.freeText(b);
    owner.freeText(c);
}

TEST_F(FilerText, UnrepresentableCharacterBecomesBestFitOrDefault)
{
    TZMemFiler f;
    f.writeWideString(u"x\u0100\u4e00");
    f.seek(0, 0);
    char16_t* t = nullptr;
    ASSERT_TRUE(f.readWideString(&t));
    ASSERT_NE(t, nullptr);
    std::u16string s(t);
    free(t);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], u'x');
    // Code page 1252 lacks both characters; U+0100 may come back as its closest letter or as the
    // default, U+4E00 has no near match.
    EXPECT_TRUE(s[1] == u'A' || s[1] == u'?');
    EXPECT_EQ(s[2], u'?');
}

// Fault: the count was trusted; a negative or oversized one must give no text and an error.
struct BadCount {
    const char* name;
    Bytes image;
};

class HostileCount : public ::testing::TestWithParam<BadCount> {};

TEST_P(HostileCount, IsRefused)
{
    TZMemFiler f;
    const Bytes& image = GetParam().image;
    ASSERT_TRUE(f.allocBuffer(uint32_t(image.size())));
    std::memcpy(f.getBuffer(), image.data(), image.size());
    // A refused count must leave the caller's pointer alone, which shows as the pointer still
    // naming this array.
    char16_t sentinel[] = u"keep";
    char16_t* dest = sentinel;
    EXPECT_FALSE(f.readWideString(&dest));
    EXPECT_EQ(dest, sentinel);
    EXPECT_TRUE(f.failed());
}

INSTANTIATE_TEST_SUITE_P(Counts, HostileCount,
    ::testing::Values(BadCount{"Negative", ImageBuilder().i32(-5).raw("abc", 4).b},
                      BadCount{"Minimum", ImageBuilder().i32(INT32_MIN).b},
                      BadCount{"PastTheData", ImageBuilder().i32(1000).raw("abc", 4).b},
                      BadCount{"Huge", ImageBuilder().i32(0x7FFFFFFF).raw("abc", 4).b}),
    [](const auto& info) { return std::string(info.param.name); });

// Fault: a text without zero byte inside its count ran on into the following data.
TEST_F(FilerText, TextEndsWithinItsCount)
{
    TZMemFiler f;
    // The three bytes of the text have no zero, so the reader must add one itself; the position
    // ends at 4 + 3 = 7, at the d.
    fill(f, ImageBuilder().i32(3).raw("abc", 3).raw("def", 4).i32(42).b);
    char16_t* t = nullptr;
    ASSERT_TRUE(f.readWideString(&t));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::u16string(t), u"abc");
    free(t);
    EXPECT_EQ(f.tell(), 7);
}

// Fault: the writer's buffer was two bytes per unit, too small for a code page with longer characters.
TEST_F(FilerText, WriterFitsLongerEncodings)
{
    ASSERT_TRUE(win::setAnsiCodePage(65001));
    TZMemFiler f;
    f.writeWideString(u"\u20ac\u20ac\u20ac\u20ac");
    EXPECT_EQ(toHex(contentOf(f)), "0d 00 00 00 e2 82 ac e2 82 ac e2 82 ac e2 82 ac 00");
    f.seek(0, 0);
    char16_t* t = nullptr;
    ASSERT_TRUE(f.readWideString(&t));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::u16string(t), u"\u20ac\u20ac\u20ac\u20ac");
    free(t);
}

// ---- conversions

TEST_F(FilerText, NarrowAndWideConversions)
{
    char16_t wide[8];
    // Code page 0 means the active ANSI page, 1252 here. The third argument is the room in the
    // destination: "too long" needs 9 units, so with 3 the call fails and leaves an empty text.
    EXPECT_EQ(NarrowToWide(wide, "caf\xe9", 8, 0), wide);
    EXPECT_EQ(std::u16string(wide), u"caf\u00e9");
    EXPECT_EQ(NarrowToWide(nullptr, "x", 8, 0), nullptr);
    EXPECT_EQ(NarrowToWide(wide, nullptr, 8, 0), nullptr);
    EXPECT_EQ(NarrowToWide(wide, "too long", 3, 0), nullptr);
    EXPECT_EQ(wide[0], 0);

    char narrow[8];
    EXPECT_EQ(WideToNarrow(narrow, u"caf\u00e9", 8, 0), narrow);
    EXPECT_STREQ(narrow, "caf\xe9");
    EXPECT_EQ(WideToNarrow(narrow, nullptr, 8, 0), nullptr);
    EXPECT_EQ(WideToNarrow(narrow, u"\u20ac", 8, 1250), narrow);
    EXPECT_STREQ(narrow, "\x80");
}

// ---- text setter rule

// Poisons released texts so that a use after release shows in the result.
class PoisonedBar : public TZDataBar {
public:
    void freeText(char16_t* text) override
    {
        if (text)
            for (char16_t* p = text; *p; ++p) *p = u'#';
        TZDataBar::freeText(text);
    }
    // Texts are released here, because in the base destructor a virtual call no longer reaches
    // this class's freeText.
    ~PoisonedBar() override { freeTexts(); }
};

class PoisonedConcrete : public TZDataConcrete {
public:
    void freeText(char16_t* text) override
    {
        if (text)
            for (char16_t* p = text; *p; ++p) *p = u'#';
        TZDataConcrete::freeText(text);
    }
    ~PoisonedConcrete() override { setConcreteClass(nullptr); }
};

TEST_F(TextSetter, NullEmptyAndCopy)
{
    TZDataBar bar;
    ASSERT_NE(bar.getSteelClassBS(), nullptr);
    EXPECT_EQ(std::u16string(bar.getSteelClassBS()), u"");
    bar.setSteelClassBS(nullptr);
    EXPECT_EQ(bar.getSteelClassBS(), nullptr);
    char16_t mine[] = u"B500B";
    bar.setSteelClassBS(mine);
    ASSERT_NE(bar.getSteelClassBS(), nullptr);
    EXPECT_NE(bar.getSteelClassBS(), mine);
    mine[0] = u'X';
    EXPECT_EQ(std::u16string(bar.getSteelClassBS()), u"B500B");
}

// Fault: the setter released the old text before copying the new one.
TEST_F(TextSetter, OwnTextOrPartOfIt)
{
    PoisonedBar bar;
    // The argument points into the text that the setter replaces, so the copy must be made before
    // the release; a late copy would show #. Offset 3 in "10 505" gives "505".
    bar.setSteelClassCSN(bar.getSteelClassCSN());
    ASSERT_NE(bar.getSteelClassCSN(), nullptr);
    EXPECT_EQ(std::u16string(bar.getSteelClassCSN()), u"10 505");
    bar.setSteelClassCSN(bar.getSteelClassCSN() + 3);
    ASSERT_NE(bar.getSteelClassCSN(), nullptr);
    EXPECT_EQ(std::u16string(bar.getSteelClassCSN()), u"505");
}

TEST_F(TextSetter, ConcreteCopyFromItself)
{
    PoisonedConcrete c;
    c.setConcreteClass(u"C25/30");
    c.GammaC = 1.4;
    c.dataBar.FirstItem = 9;
    const Bytes before = imageOf(c);
    // Source and target are the same record, so its texts must be saved before the load replaces
    // them.
    c.copyFrom(c);
    ASSERT_NE(c.getConcreteClass(), nullptr);
    EXPECT_EQ(std::u16string(c.getConcreteClass()), u"C25/30");
    EXPECT_EQ(imageOf(c), before);
}

TEST(TZDataAlloc, OverflowingCountFails)
{
    TZDataBar bar;
    EXPECT_EQ(bar.allocText(SIZE_MAX), nullptr);
    // At 2 bytes per unit this count wraps to a size of 0, so the limit has to be checked before
    // multiplying.
    EXPECT_EQ(bar.allocText(SIZE_MAX / 2 + 1), nullptr);
    char16_t* t = bar.allocText(3);
    ASSERT_NE(t, nullptr);
    bar.freeText(t);
    bar.freeText(nullptr);
}

}  // namespace
