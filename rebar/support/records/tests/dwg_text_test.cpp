/*
 * Checks how texts are written to and read from a drawing stream in counted, short, zero-ended and
 * fixed forms, with and without \U+ escapes. Tables of cases drive two parameterised tests: one
 * writes a text, compares the bytes and reads it back, the other feeds stored bytes straight to a
 * reader. Single tests then cover fixed fields, null arguments, the conversion helpers and
 * overlong or multi-byte texts. The table bytes hold for code page 1252, which the shared fixture
 * sets before a test and restores afterwards, so a test that needs another page switches after
 * SetUp.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DbMemoryFiler.h"
#include "DwgText.h"
#include "image_util.h"
#include "raw_dwg_filer.h"
#include "win/text.h"

namespace {

class DwgText : public ::testing::Test {
protected:
    void SetUp() override { saved = win::ansiCodePage(); ASSERT_TRUE(win::setAnsiCodePage(1252)); }
    void TearDown() override { win::setAnsiCodePage(saved); }
    UINT saved = 1252;
};

std::string hexOf(const RawDwgFiler& f) { return toHex(Bytes(f.data.begin(), f.data.end())); }

RawDwgFiler rawOf(const Bytes& b)
{
    RawDwgFiler f;
    f.data.assign(b.begin(), b.end());
    return f;
}

// Takes ownership of a returned text.
std::u16string take(char16_t* t)
{
    // A null text becomes a visible marker, so comparisons can tell it from an empty one and no
    // string is built from null.
    std::u16string s(t ? t : u"<null>");
    FreeDwgText(t);
    return s;
}

// An address that is neither null nor a real text: if it is still there after a read, the reader
// did not store to the destination. It must not be dereferenced or freed.
char16_t* const kUntouched = reinterpret_cast<char16_t*>(uintptr_t(0x10));

// ---- the worked examples, written and read back

struct WriteCase {
    const char* name;
    std::function<OdResult(OdDbDwgFiler*)> write;
    const char* hex;
    std::function<std::u16string(OdDbDwgFiler*)> readBack;
    std::u16string expected;
};

std::function<std::u16string(OdDbDwgFiler*)> readWith(OdResult (*reader)(OdDbDwgFiler*, char16_t**))
{
    return [reader](OdDbDwgFiler* f) {
        // Starts at null because a count of 0 stores nothing, which take then reports as the null
        // marker.
        char16_t* t = nullptr;
        EXPECT_EQ(reader(f, &t), eOk);
        return take(t);
    };
}

std::function<std::u16string(OdDbDwgFiler*)> readFixed(OdResult (*reader)(OdDbDwgFiler*, char16_t*, uint32_t),
                                                       uint32_t len)
{
    return [reader, len](OdDbDwgFiler* f) {
        // One unit more than the field: a text as long as the field, such as "abcd" in 4, comes
        // back without a terminator, so a zero is put behind it before the buffer is used as a
        // string.
        std::u16string buf(len + 1, u'*');
        EXPECT_EQ(reader(f, buf.data(), len), eOk);
        buf[len] = 0;
        return std::u16string(buf.c_str());
    };
}

class WorkedExample : public DwgText, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WorkedExample, BytesAndReadBack)
{
    const WriteCase& c = GetParam();
    RawDwgFiler f;
    EXPECT_EQ(c.write(&f), eOk);
    EXPECT_EQ(hexOf(f), c.hex);
    f.seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(c.readBack(&f), c.expected);
    // The reader must take in the whole field, padding included, or the next field would start at
    // the wrong byte.
    EXPECT_EQ(f.tell(), f.data.size());

    // The kit's typed filer, strict: what the writers file, the readers take back field by field.
    OdDbMemoryFilerPtr m = OdDbMemoryFiler::createObject();
    m->setStrict(true);
    EXPECT_EQ(c.write(m.get()), eOk);
    m->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(c.readBack(m.get()), c.expected);
    EXPECT_TRUE(m->atEnd());
    EXPECT_EQ(m->filerStatus(), eOk);
}

INSTANTIATE_TEST_SUITE_P(CodePage1252, WorkedExample, ::testing::Values(
    WriteCase{"CountedNull", [](OdDbDwgFiler* f) { return WriteDwgText(f, nullptr); }, "00 00 00 00",
              readWith(ReadDwgText), u"<null>"},
    WriteCase{"CountedEmpty", [](OdDbDwgFiler* f) { return WriteDwgText(f, u""); }, "01 00 00 00 00",
              readWith(ReadDwgText), u""},
    WriteCase{"CountedAbc", [](OdDbDwgFiler* f) { return WriteDwgText(f, u"abc"); }, "04 00 00 00 61 62 63 00",
              readWith(ReadDwgText), u"abc"},
    WriteCase{"CountedAnsi", [](OdDbDwgFiler* f) { return WriteDwgText(f, u"\u00e9\u20ac"); },
              "03 00 00 00 e9 80 00", readWith(ReadDwgText), u"\u00e9\u20ac"},
    WriteCase{"CountedBestFit", [](OdDbDwgFiler* f) { return WriteDwgText(f, u"\u0100"); }, "02 00 00 00 41 00",
              readWith(ReadDwgText), u"A"},
    WriteCase{"EscapedAlpha", [](OdDbDwgFiler* f) { return WriteDwgTextEscaped(f, u"a\u03b1"); },
              "09 00 00 00 61 5c 55 2b 30 33 62 31 00", readWith(ReadDwgTextEscaped), u"a\u03b1"},
    WriteCase{"EscapedNoBestFit", [](OdDbDwgFiler* f) { return WriteDwgTextEscaped(f, u"\u00e9\u0100"); },
              "09 00 00 00 e9 5c 55 2b 30 31 30 30 00", readWith(ReadDwgTextEscaped), u"\u00e9\u0100"},
    WriteCase{"EscapedSurrogates", [](OdDbDwgFiler* f) { return WriteDwgTextEscaped(f, u"\U0001F600"); },
              "0f 00 00 00 5c 55 2b 64 38 33 64 5c 55 2b 64 65 30 30 00", readWith(ReadDwgTextEscaped),
              u"\U0001F600"},
    WriteCase{"EscapedNull", [](OdDbDwgFiler* f) { return WriteDwgTextEscaped(f, nullptr); }, "00 00 00 00",
              readWith(ReadDwgTextEscaped), u"<null>"},
    // The writers do not escape an escape the text itself holds.
    WriteCase{"EscapeInText", [](OdDbDwgFiler* f) { return WriteDwgTextEscaped(f, u"x\\U+0041"); },
              "09 00 00 00 78 5c 55 2b 30 30 34 31 00", readWith(ReadDwgTextEscaped), u"xA"},
    WriteCase{"ShortNull", [](OdDbDwgFiler* f) { return WriteDwgTextShort(f, nullptr); }, "01 00 00",
              readWith(ReadDwgTextShort), u""},
    WriteCase{"ShortAbc", [](OdDbDwgFiler* f) { return WriteDwgTextShort(f, u"abc"); }, "04 00 61 62 63 00",
              readWith(ReadDwgTextShort), u"abc"},
    WriteCase{"FixedShorter", [](OdDbDwgFiler* f) { return WriteDwgTextFixed(f, u"abc", 5); }, "61 62 63 00 00",
              readFixed(ReadDwgTextFixed, 5), u"abc"},
    WriteCase{"FixedLonger", [](OdDbDwgFiler* f) { return WriteDwgTextFixed(f, u"abcdef", 4); }, "61 62 63 64",
              readFixed(ReadDwgTextFixed, 4), u"abcd"},
    WriteCase{"FixedNull", [](OdDbDwgFiler* f) { return WriteDwgTextFixed(f, nullptr, 4); }, "00 00 00 00",
              readFixed(ReadDwgTextFixed, 4), u""},
    WriteCase{"FixedEscaped", [](OdDbDwgFiler* f) { return WriteDwgTextFixedEscaped(f, u"\u03b1", 10); },
              "5c 55 2b 30 33 62 31 00 00 00", readFixed(ReadDwgTextFixedEscaped, 10), u"\u03b1"},
    WriteCase{"FixedEscapedLonger", [](OdDbDwgFiler* f) { return WriteDwgTextFixedEscaped(f, u"abcdef", 4); },
              "61 62 63 00", readFixed(ReadDwgTextFixedEscaped, 4), u"abc"},
    WriteCase{"FixedEscapedNull", [](OdDbDwgFiler* f) { return WriteDwgTextFixedEscaped(f, nullptr, 3); },
              "00 00 00", readFixed(ReadDwgTextFixedEscaped, 3), u""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- readers of stored bytes

struct ReadCase {
    const char* name;
    OdResult (*reader)(OdDbDwgFiler*, char16_t**);
    const char* hex;
    OdResult result;
    std::u16string expected;  // "<untouched>" when the destination must stay as it was
    size_t consumed;
};

class StoredText : public DwgText, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(StoredText, Reads)
{
    const ReadCase& c = GetParam();
    RawDwgFiler f = rawOf(fromHex(c.hex));
    char16_t* t = kUntouched;
    EXPECT_EQ(c.reader(&f, &t), c.result);
    // The marker address has to be compared as a pointer, since take would read and free it.
    if (c.expected == u"<untouched>")
        EXPECT_EQ(t, kUntouched);
    else
        EXPECT_EQ(take(t), c.expected);
    EXPECT_EQ(f.tell(), c.consumed);
}

// fb ff ff ff is -5 and e8 03 00 00 is 1000 with only 4 bytes left, so both are refused after the
// count alone. The short reader goes by the zero byte and not its count: 63 00 says 99, yet it
// stops after 2 + 3 = 5 bytes and leaves ff. A counted text without a zero ends at its count, 4 +
// 3 = 7. A count cut off in the middle consumes nothing.
INSTANTIATE_TEST_SUITE_P(CodePage1252, StoredText, ::testing::Values(
    ReadCase{"CountZero", ReadDwgText, "00 00 00 00", eOk, u"<untouched>", 4},
    ReadCase{"UpperCaseDigits", ReadDwgTextEscaped, "08 00 00 00 5c 55 2b 30 33 42 31 00", eOk, u"\u03b1", 12},
    // A "\U+" without four digits ends the escapes: the later one is plain text too.
    ReadCase{"BrokenEscape", ReadDwgTextEscaped,
             "11 00 00 00 5c 55 2b 30 33 78 31 20 5c 55 2b 30 33 62 31 00 00", eOk, u"\\U+03x1 \\U+03b1", 21},
    ReadCase{"EscapeAtEnd", ReadDwgTextEscaped, "06 00 00 00 5c 55 2b 30 33 00", eOk, u"\\U+03", 10},
    ReadCase{"ShortIgnoresCount", ReadDwgTextShort, "63 00 61 62 00 ff", eOk, u"ab", 5},
    ReadCase{"Zero", ReadDwgTextZ, "61 e9 00 62", eOk, u"a\u00e9", 3},
    ReadCase{"ZeroEmpty", ReadDwgTextZ, "00", eOk, u"", 1},
    // Counts the stream cannot hold, or below zero, are refused: no text, an error.
    ReadCase{"NegativeCount", ReadDwgText, "fb ff ff ff 61 62 00", eInvalidInput, u"<untouched>", 4},
    ReadCase{"NegativeCountEscaped", ReadDwgTextEscaped, "ff ff ff ff", eInvalidInput, u"<untouched>", 4},
    ReadCase{"OversizedCount", ReadDwgText, "e8 03 00 00 61 62 63 00", eInvalidInput, u"<untouched>", 4},
    ReadCase{"OversizedCountEscaped", ReadDwgTextEscaped, "ff ff ff 7f 61 00", eInvalidInput, u"<untouched>", 4},
    // The text ends within its count even without a zero byte there.
    ReadCase{"UnterminatedInCount", ReadDwgText, "03 00 00 00 61 62 63 64 65 00", eOk, u"abc", 7},
    ReadCase{"UnterminatedInCountEscaped", ReadDwgTextEscaped, "03 00 00 00 61 62 63 64 65 00", eOk, u"abc", 7},
    // The byte-wise readers stop at the end of the stream.
    ReadCase{"ShortUnterminated", ReadDwgTextShort, "04 00 61 62 63", eEndOfFile, u"<untouched>", 5},
    ReadCase{"ZeroUnterminated", ReadDwgTextZ, "61 62 63", eEndOfFile, u"<untouched>", 3},
    ReadCase{"CountTruncated", ReadDwgText, "04 00", eEndOfFile, u"<untouched>", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DwgText, RefusedCountSetsFilerStatus)
{
    RawDwgFiler f = rawOf(fromHex("fb ff ff ff"));
    char16_t* t = nullptr;
    EXPECT_EQ(ReadDwgText(&f, &t), eInvalidInput);
    EXPECT_EQ(f.filerStatus(), eInvalidInput);
    EXPECT_EQ(t, nullptr);
}

// ---- fixed fields

TEST_F(DwgText, FixedFieldsOf200)
{
    // The plain reader may use all 200 units for text; the escaped one keeps the last for a
    // terminator and so yields 199 characters. Unit 200 lies past the field and must keep its star
    // in both cases.
    const std::string full(200, 'a');
    RawDwgFiler f = rawOf(Bytes(full.begin(), full.end()));
    std::u16string dest(201, u'*');
    EXPECT_EQ(ReadDwgTextFixed(&f, dest.data(), 200), eOk);
    EXPECT_EQ(dest[199], u'a');  // as long as the field: no terminator
    EXPECT_EQ(dest[200], u'*');

    f.seek(0, OdDb::kSeekFromStart);
    dest.assign(201, u'*');
    EXPECT_EQ(ReadDwgTextFixedEscaped(&f, dest.data(), 200), eOk);
    EXPECT_EQ(dest[198], u'a');
    EXPECT_EQ(dest[199], 0);
    EXPECT_EQ(dest[200], u'*');

    RawDwgFiler g = rawOf(fromHex("61 62 00 63"));
    // The 63 behind the zero byte must not show: the rest of the field is cleared, and the fifth
    // unit stays as it was. The explicit length of 5 keeps the embedded zeros in the expected
    // string.
    std::u16string d(5, u'*');
    EXPECT_EQ(ReadDwgTextFixed(&g, d.data(), 4), eOk);
    EXPECT_EQ(d, std::u16string(u"ab\0\0*", 5));
}

// A fixed writer given no text used to write nothing, shifting every later field.
TEST_F(DwgText, NullFixedFieldKeepsTheStreamInStep)
{
    RawDwgFiler f;
    WriteDwgTextFixed(&f, nullptr, 8);
    WriteDwgTextFixedEscaped(&f, nullptr, 6);
    WriteDwgText(&f, u"next");
    // The counted text takes 4 + 4 + 1 = 9 bytes; the null fields still take their full 8 and 6.
    EXPECT_EQ(f.data.size(), 8u + 6u + 9u);

    f.seek(0, OdDb::kSeekFromStart);
    char16_t a[8], b[6];
    EXPECT_EQ(ReadDwgTextFixed(&f, a, 8), eOk);
    EXPECT_EQ(ReadDwgTextFixedEscaped(&f, b, 6), eOk);
    char16_t* t = nullptr;
    EXPECT_EQ(ReadDwgText(&f, &t), eOk);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(take(t), u"next");
}

TEST_F(DwgText, FixedReaderWithoutDestinationStillConsumes)
{
    RawDwgFiler f = rawOf(fromHex("61 62 63 00 04 00 00 00 61 62 63 00"));
    EXPECT_EQ(ReadDwgTextFixed(&f, nullptr, 4), eOk);
    char16_t* t = nullptr;
    EXPECT_EQ(ReadDwgText(&f, &t), eOk);
    EXPECT_EQ(take(t), u"abc");
}

// ---- conversions with escapes

TEST_F(DwgText, EscapeConversionsOfNothing)
{
    // A length of 0 is valid and gives an empty terminated text, while a null source or
    // destination gives null.
    char narrow[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideToNarrowEscaped(narrow, u"abc", 0, 1252), narrow);
    EXPECT_EQ(narrow[0], 0);
    char16_t wide[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(NarrowToWideEscaped(wide, "abc", 0, 1252), wide);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(WideToNarrowEscaped(nullptr, u"a", 1, 1252), nullptr);
    EXPECT_EQ(NarrowToWideEscaped(wide, nullptr, 1, 1252), nullptr);
}

// The "?" fallback used to write its terminator one past the one character per source byte.
TEST_F(DwgText, UnconvertibleStretchStaysInItsRoom)
{
    struct { const char* source; int32_t bytes; std::u16string expected; } cases[] = {
        {"abc", 3, u"???"},
        {"abc", 4, u"???"},  // counted terminator
        {"a\\U+00e9b", 9, u"?\u00e9?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The room is one unit per source byte, and the extra last unit is a guard that must keep
        // its star. For "abc" with 3 bytes the question marks fill the room; in the 9-byte case
        // the escape becomes a single unit, so the text is three long.
        std::u16string dest(size_t(c.bytes) + 1, u'*');
        EXPECT_EQ(NarrowToWideEscaped(dest.data(), c.source, c.bytes, 12345), dest.data());
        EXPECT_EQ(dest.back(), u'*');
        EXPECT_EQ(dest.substr(0, c.expected.size()), c.expected);
    }
}

TEST_F(DwgText, FindTextEscapeNeedsSevenBytesAndDigits)
{
    // An escape is a backslash, U, + and four hex digits, 7 bytes. From offset 2 it ends at 9, so
    // a length of 8 cuts it. A malformed escape ends the search, even with a good one behind it.
    const char* text = "ab\\U+00e9";
    EXPECT_EQ(FindTextEscape(text, 9), text + 2);
    EXPECT_EQ(FindTextEscape(text, 8), nullptr);
    EXPECT_EQ(FindTextEscape("\\U+00g9 \\U+00e9", 15), nullptr);
    EXPECT_EQ(FindTextEscape("\\U+0", 7), nullptr);
    EXPECT_EQ(FindTextEscape(nullptr, 7), nullptr);
}

// The plain writers sized their buffer at two bytes per character.
TEST_F(DwgText, WritersFitLongerEncodings)
{
    // In UTF-8 a euro sign takes 3 bytes: 4 x 3 + 1 = 13, the count 0d, and a fixed field of 12
    // holds the four exactly with no terminator.
    ASSERT_TRUE(win::setAnsiCodePage(65001));
    const char16_t* euros = u"\u20ac\u20ac\u20ac\u20ac";
    RawDwgFiler f;
    EXPECT_EQ(WriteDwgText(&f, euros), eOk);
    EXPECT_EQ(WriteDwgTextShort(&f, euros), eOk);
    EXPECT_EQ(WriteDwgTextFixed(&f, euros, 12), eOk);
    EXPECT_EQ(hexOf(f), "0d 00 00 00 e2 82 ac e2 82 ac e2 82 ac e2 82 ac 00 "
                        "0d 00 e2 82 ac e2 82 ac e2 82 ac e2 82 ac 00 "
                        "e2 82 ac e2 82 ac e2 82 ac e2 82 ac");
    f.seek(0, OdDb::kSeekFromStart);
    char16_t* a = nullptr;
    char16_t* b = nullptr;
    EXPECT_EQ(ReadDwgText(&f, &a), eOk);
    EXPECT_EQ(ReadDwgTextShort(&f, &b), eOk);
    EXPECT_EQ(take(a), euros);
    EXPECT_EQ(take(b), euros);
}

}  // namespace

namespace {

// The Int16 count holds at most 32767: a longer text is cut, and the stream stays readable.
TEST_F(DwgText, ShortFormCutsOverlongText)
{
    const std::u16string longText(40000, u'x');
    RawDwgFiler f;
    // The cut text is still written though the result is an error: 32766 characters and a
    // terminator make the count of 32767. The following text adds 4 + 5 + 1 = 10 bytes and must
    // read back intact.
    EXPECT_EQ(WriteDwgTextShort(&f, longText.c_str()), eInvalidInput);
    WriteDwgText(&f, u"after");
    EXPECT_EQ(f.data.size(), 2u + 32767u + 10u);
    f.seek(0, OdDb::kSeekFromStart);
    char16_t* a = nullptr;
    char16_t* b = nullptr;
    EXPECT_EQ(ReadDwgTextShort(&f, &a), eOk);
    EXPECT_EQ(ReadDwgText(&f, &b), eOk);
    EXPECT_EQ(take(a), std::u16string(32766, u'x'));
    EXPECT_EQ(take(b), u"after");
}

}  // namespace
