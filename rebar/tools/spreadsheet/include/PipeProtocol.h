// The one-way pipe between PvReoToOO.dll and its bridge program YlTzToOOWin32.exe. Each message is one
// pipe message: an int32 operation code, a uint32 payload length and the payload, little-endian, 4096
// bytes at the most. The library never reads an answer on the pipe; once it has closed the pipe it may
// wait for the bridge's exit code, 0 when the workbook was saved (or nothing came), 6 when it could not be.
//
// The codes are the wire's own, not the interface's slot numbers: a single cell is 5 and a range 6 (the
// reverse of their slots), a text 8; the others are their slot numbers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace OOPipe {

static_assert(std::endian::native == std::endian::little, "the wire is little-endian");

// Each start serves a pipe of its own, "\\.\pipe\YlTzToOO-<server process id>-<random>", created as the
// first instance of that name and handed to the bridge as its command line: nothing else can be waiting
// under it, and the bridge takes the pipe only from the process the name gives.
inline constexpr char16_t kPipeName[] = u"\\\\.\\pipe\\YlTzToOO";
inline constexpr char16_t kBridgeProgram[] = u"YlTzToOOWin32.exe";

inline std::u16string PipeNameOf(uint32_t serverProcessId, uint64_t random)
{
    std::u16string name(kPipeName);
    auto append = [&name](uint64_t value, int base) {
        char16_t digits[24];
        int n = 0;
        do {
            const int d = int(value % base);
            digits[n++] = char16_t(d < 10 ? u'0' + d : u'a' + d - 10);
            value /= base;
        } while (value);
        while (n) name += digits[--n];
    };
    name += u'-';
    append(serverProcessId, 10);
    name += u'-';
    append(random, 16);
    return name;
}

// The server process id a pipe name of PipeNameOf gives; false for any other name.
inline bool ServerOfPipeName(std::u16string_view name, uint32_t& serverProcessId)
{
    const std::u16string_view prefix(kPipeName);
    if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != u'-')
        return false;
    uint64_t value = 0;
    size_t i = prefix.size() + 1, digits = 0;
    for (; i < name.size() && name[i] >= u'0' && name[i] <= u'9' && digits < 10; ++i, ++digits)
        value = value * 10 + uint64_t(name[i] - u'0');
    if (digits == 0 || i >= name.size() || name[i] != u'-' || value == 0 || value > UINT32_MAX) return false;
    serverProcessId = uint32_t(value);
    return true;
}

inline constexpr uint32_t kBufferSize = 4096;  // the pipe's buffers and the largest message
inline constexpr uint32_t kHeaderSize = 8;
inline constexpr uint32_t kMaxPayload = kBufferSize - kHeaderSize;
// A text travels with its terminating zero, so this many UTF-16 units arrive whole.
inline constexpr uint32_t kMaxTextUnits = kMaxPayload / 2 - 1;

enum Code : int32_t {
    SelectCell = 5,      // int32 column, int32 row
    SelectRange = 6,     // int32 first column, first row, last column, last row
    SetMerge = 7,        // uint8
    SetText = 8,         // UTF-16LE and a zero unit, 2 to 4088 bytes
    SetWidth = 13,       // float64 metres
    SetHeight = 14,      // float64 metres
    ApplyBorders = 15,   // int32 line style, weight, colour index, colour
    SetBorder = 16,      // int32 border index, uint8 on
    SetOutline = 17,     // uint8
    SetInside = 18,      // uint8
    SetAllBorders = 19,  // uint8
    AddRowBreak = 21,    // int32 row
    AddColumnBreak = 22, // int32 column
    SetPage = 23,        // eight float64: width, height, top, bottom, left, right, header, footer
    SetAlignment = 24,   // int32 horizontal, int32 vertical
};

struct MessageHeader {
    int32_t code;
    uint32_t length;
};
static_assert(sizeof(MessageHeader) == kHeaderSize);
static_assert(offsetof(MessageHeader, length) == 4);

}  // namespace OOPipe
