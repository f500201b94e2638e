// The receiving side of the bridge pipe: messages taken from bytes and turned back into calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChunkedSource.h"
#include "PipeMessage.h"
#include "RecordingSheet.h"

namespace {

// Raw frames are built here by hand, an eight-byte header of code and payload length followed by
// the payload, and the calls they turn into are compared as text. One helper packs values into a
// payload, another puts the header before it, and a third parses and applies the frame to a
// recording sheet, folding the two ways to fail into marker strings. The single-message tests need
// one frame to fill its buffer exactly, while the stream test joins frames end to end and lets the
// reader find where each one stops.
std::vector<uint8_t> message(int32_t code, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> bytes(8);
    const uint32_t length = uint32_t(payload.size());
    std::memcpy(bytes.data(), &code, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// The values' own bytes are appended in argument order with no padding, so int32_t(9) and
// uint8_t(1) make five bytes where a struct would usually take eight. The argument types fix the
// widths, which is why callers cast their integers and a plain 0.25 goes in as an eight-byte
// double.
template <class... T>
std::vector<uint8_t> fields(T... values)
{
    std::vector<uint8_t> out;
    ((out.insert(out.end(), reinterpret_cast<const uint8_t*>(&values), reinterpret_cast<const uint8_t*>(&values) + sizeof values)), ...);
    return out;
}

// A refusal returns only its marker, whatever the sheet had recorded by then, so a test can tell a
// frame that did not parse from one that parsed but made no call.
std::vector<std::string> applied(const std::vector<uint8_t>& bytes)
{
    PipeMessage m;
    RecordingSheet sheet;
    if (!m.Parse(bytes.data(), bytes.size())) return {"(no parse)"};
    if (!m.Apply(&sheet)) return {"(refused)"};
    return sheet.calls;
}

TEST(PipeMessage, ParseTakesExactlyOneMessage)
{
    PipeMessage m;
    EXPECT_FALSE(m.Parse(nullptr, 8));
    const auto cell = message(5, fields(int32_t(3), int32_t(7)));
    // The whole message is 16 bytes: 0 and 7 cut into the header, 15 leaves the payload one byte
    // short, and 17 adds a zero byte that the header's length of 8 does not cover.
    for (size_t n : {size_t(0), size_t(7), size_t(15), size_t(17)}) {
        std::vector<uint8_t> bytes = cell;
        bytes.resize(n);
        EXPECT_FALSE(m.Parse(bytes.data(), n)) << n;
    }
    EXPECT_EQ(m.code(), 0);  // unchanged by the failures
    ASSERT_TRUE(m.Parse(cell.data(), cell.size()));
    EXPECT_EQ(m.code(), 5);
    EXPECT_EQ(m.length(), 8u);
    // A bare header parses with no payload, and no code applies without one.
    RecordingSheet sheet;
    // The range takes in every code that has a call in the table below, 5 to 24, with unknown
    // codes on both sides.
    for (int32_t code = -1; code <= 30; ++code) {
        const auto bare = message(code, {});
        ASSERT_TRUE(m.Parse(bare.data(), bare.size()));
        EXPECT_EQ(m.payload(), nullptr);
        EXPECT_FALSE(m.Apply(&sheet)) << code;
    }
    EXPECT_TRUE(sheet.calls.empty());
    // A copy owns its payload.
    ASSERT_TRUE(m.Parse(cell.data(), cell.size()));
    PipeMessage copy = m;
    const auto other = message(7, {1});
    // Parsing into m again replaces what it held, so a copy that shared m's storage could no
    // longer produce 3 and 7.
    ASSERT_TRUE(m.Parse(other.data(), other.size()));
    EXPECT_TRUE(copy.Apply(&sheet));
    EXPECT_EQ(sheet.calls.back(), "SelectCell 3 7");
    EXPECT_FALSE(copy.Apply(nullptr));
}

TEST(PipeMessage, EveryCodeBecomesItsCall)
{
    // Code 18 carries the byte 2 and still records 1, so a flag is passed on as true or false and
    // not as its raw byte. Code 8 is left out because its text has no fixed length, and the check
    // for one byte more or less would not hold for it.
    const struct {
        int32_t code;
        std::vector<uint8_t> payload;
        const char* call;
    } cases[] = {
        {5, fields(int32_t(3), int32_t(7)), "SelectCell 3 7"},
        {6, fields(int32_t(1), int32_t(2), int32_t(3), int32_t(4)), "SelectRange 1 2 3 4"},
        {7, {1}, "SetMerge 1"},
        {13, fields(0.25), "SetWidth 0.25"},
        {14, fields(0.5), "SetHeight 0.5"},
        {15, fields(int32_t(-4119), int32_t(2), int32_t(-4142), int32_t(255)), "ApplyBorders -4119 2 -4142 255"},
        {16, fields(int32_t(9), uint8_t(1)), "SetBorder 9 1"},
        {17, {0}, "SetOutline 0"},
        {18, {2}, "SetInside 1"},
        {19, {1}, "SetAllBorders 1"},
        {21, fields(int32_t(40)), "AddRowBreak 40"},
        {22, fields(int32_t(3)), "AddColumnBreak 3"},
        {23, fields(0.21, 0.297, 0.01, 0.02, 0.03, 0.04, 0.0, 0.0), "SetPage 0.21 0.297 0.01 0.02 0.03 0.04 0 0"},
        {24, fields(int32_t(-4131), int32_t(-4108)), "SetAlignment -4131 -4108"},
    };
    // Each payload here needs at least one byte, because the shorter one is made from end() - 1. A
    // one-byte payload such as that of code 7 shrinks to nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(applied(message(c.code, c.payload)), std::vector<std::string>{c.call}) << c.code;
        // Every code with a payload one byte short or long is refused.
        std::vector<uint8_t> shorter(c.payload.begin(), c.payload.end() - 1), longer = c.payload;
        longer.push_back(0);
        EXPECT_EQ(applied(message(c.code, shorter)), std::vector<std::string>{"(refused)"}) << c.code;
        EXPECT_EQ(applied(message(c.code, longer)), std::vector<std::string>{"(refused)"}) << c.code;
    }
    // Codes with no message, whatever the payload.
    for (int32_t code : {0, 1, 4, 9, 10, 11, 12, 20, 25, -5})
        EXPECT_EQ(applied(message(code, fields(int32_t(1), int32_t(2)))), std::vector<std::string>{"(refused)"}) << code;
}

TEST(PipeMessage, TextsAreReadWithinThePayload)
{
    // Two bytes are copied for each unit and no terminator is added, so a zero reaches the payload
    // only when the test string itself contains one.
    auto text = [](std::u16string units) {
        std::vector<uint8_t> bytes(units.size() * 2);
        std::memcpy(bytes.data(), units.data(), bytes.size());
        return message(8, bytes);
    };
    // One zero unit is a valid empty text and still makes a call, unlike the single byte at the
    // end of this test, which is too short to hold a unit.
    EXPECT_EQ(applied(text(std::u16string(1, u'\0'))), std::vector<std::string>{"SetText "});
    // The length of 8 must be given, since building the string from the bare literal would stop at
    // the zero and leave out the units meant to be ignored.
    EXPECT_EQ(applied(text(std::u16string(u"a\vb\0junk", 8))), std::vector<std::string>{"SetText a\vb"});
    // A text that no zero ends is taken up to the payload's end, and an odd last byte is no unit.
    EXPECT_EQ(applied(text(u"Ø12")), std::vector<std::string>{"SetText Ø12"});
    auto odd = text(u"ab");
    odd.push_back('c');
    // This is the low byte of the length field. It rises from 4 to 5 to count the byte just added,
    // as otherwise the frame would fail to parse before its text was looked at.
    odd[4] = 5;
    EXPECT_EQ(applied(odd), std::vector<std::string>{"SetText ab"});
    EXPECT_EQ(applied(message(8, {0})), std::vector<std::string>{"(refused)"});
}

TEST(BridgeStream, ReadsMessagesUntilTheStreamOrItsFrameEnds)
{
    std::vector<uint8_t> stream;
    for (const auto& m : {message(5, fields(int32_t(1), int32_t(2))), message(9, fields(int32_t(1))),
                          message(8, {u'x', 0, 0, 0}), message(17, {1})})
        stream.insert(stream.end(), m.begin(), m.end());
    // The four frames make 49 bytes. Steps of 1 and 3 are smaller than a header, while 4096 is
    // larger than the whole stream, and the outcome must be the same for each.
    for (size_t step : {size_t(1), size_t(3), size_t(4096)}) {
        RecordingSheet sheet;
        ChunkedSource source(stream.data(), stream.size(), step);
        EXPECT_EQ(ReadBridgeStream(source, sheet), 4u) << step;  // the unknown code is read and skipped
        EXPECT_EQ(sheet.calls, (std::vector<std::string>{"SelectCell 1 2", "SetText x", "SetOutline 1"})) << step;
    }
    // A header naming more than a message can hold ends the reading; so does a payload cut short.
    std::vector<uint8_t> broken = message(5, fields(int32_t(1), int32_t(2)));
    const auto huge = message(8, {});
    broken.insert(broken.end(), huge.begin(), huge.end());
    const uint32_t tooLong = 4089;
    // The bare header was appended last, so its length field is the final four bytes. The
    // overwrite has to come before the next frame is appended, or it would land in that one.
    std::memcpy(broken.data() + broken.size() - 4, &tooLong, 4);
    const auto after = message(17, {1});
    broken.insert(broken.end(), after.begin(), after.end());
    RecordingSheet sheet;
    ChunkedSource source(broken.data(), broken.size(), 7);
    // Only the first frame counts. The valid one behind the oversized header is not reached, but
    // the call already made stays.
    EXPECT_EQ(ReadBridgeStream(source, sheet), 1u);
    EXPECT_EQ(sheet.calls, std::vector<std::string>{"SelectCell 1 2"});
    auto cut = message(6, fields(int32_t(1), int32_t(2), int32_t(3), int32_t(4)));
    // The header still promises 16 payload bytes and 15 remain, so the message is neither counted
    // nor applied.
    cut.resize(cut.size() - 1);
    RecordingSheet none;
    ChunkedSource shortSource(cut.data(), cut.size(), 100);
    EXPECT_EQ(ReadBridgeStream(shortSource, none), 0u);
    EXPECT_TRUE(none.calls.empty());
}

}  // namespace
