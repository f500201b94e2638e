/*
 * Rebuilds spreadsheet calls from the framed bytes of the pipe. ReadBridgeStream gathers a header
 * and its payload in one buffer, Parse copies them into a PipeMessage, and Apply checks the length
 * against the code before it reads a field and calls the sheet. One PipeMessage serves the whole
 * stream, so Apply must follow a Parse that succeeded, or it would repeat the message before.
 */
#include "PipeMessage.h"

#include <cstring>
#include <string>

namespace {

template <class T>
T field(const uint8_t* payload, size_t at)
{
    // Copied out rather than cast, since the payload bytes carry no alignment promise for T; the
    // caller must have checked that at + sizeof(T) lies within the payload.
    T v;
    std::memcpy(&v, payload + at, sizeof v);
    return v;
}

// The payload length each code needs; 0 for a code with no message.
uint32_t lengthOf(int32_t code)
{
    using namespace OOPipe;
    // SetText falls to the default as well: its length varies, so Apply deals with it before
    // asking here.
    switch (code) {
    case SelectCell: return 8;
    case SelectRange: return 16;
    case SetMerge: return 1;
    case SetWidth: case SetHeight: return 8;
    case ApplyBorders: return 16;
    case SetBorder: return 5;
    case SetOutline: case SetInside: case SetAllBorders: return 1;
    case AddRowBreak: case AddColumnBreak: return 4;
    case SetPage: return 64;
    case SetAlignment: return 8;
    default: return 0;
    }
}

}  // namespace

bool PipeMessage::Parse(const void* bytes, size_t count)
{
    if (!bytes || count < OOPipe::kHeaderSize) return false;
    OOPipe::MessageHeader header;
    std::memcpy(&header, bytes, sizeof header);
    // Cannot wrap, as count is at least the header size by now: 13 bytes fit only a length of 5.
    if (count - OOPipe::kHeaderSize != header.length) return false;
    const auto* payload = static_cast<const uint8_t*>(bytes) + OOPipe::kHeaderSize;
    m_payload.assign(payload, payload + header.length);
    m_code = header.code;
    m_length = header.length;
    return true;
}

bool PipeMessage::Apply(Excel* sheet) const
{
    using namespace OOPipe;
    const uint8_t* p = payload();
    if (!sheet || !p) return false;
    if (m_code == SetText) {
        if (m_length < 2) return false;
        // The text ends at its first zero unit or with the payload, whichever comes first.
        const size_t units = m_length / 2;
        // Halving drops an odd last byte: a length of 5 gives 2 units.
        std::u16string text(units, u'\0');
        std::memcpy(text.data(), p, units * 2);
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        sheet->SetText(text.c_str());
        return true;
    }
    if (lengthOf(m_code) == 0 || m_length != lengthOf(m_code)) return false;
    auto i32 = [&](size_t at) { return field<int32_t>(p, at); };
    auto f64 = [&](size_t at) { return field<double>(p, at); };
    switch (m_code) {
    case SelectCell: sheet->SelectCell(i32(0), i32(4)); break;
    case SelectRange: sheet->SelectRange(i32(0), i32(4), i32(8), i32(12)); break;
    case SetMerge: sheet->SetMerge(p[0] != 0); break;
    case SetWidth: sheet->SetWidth(f64(0)); break;
    case SetHeight: sheet->SetHeight(f64(0)); break;
    case ApplyBorders: sheet->ApplyBorders(i32(0), i32(4), i32(8), i32(12)); break;
    // The fields are packed without padding, so the flag follows the index at byte 4 of 5.
    case SetBorder: sheet->SetBorder(i32(0), p[4] != 0); break;
    case SetOutline: sheet->SetOutline(p[0] != 0); break;
    case SetInside: sheet->SetInside(p[0] != 0); break;
    case SetAllBorders: sheet->SetAllBorders(p[0] != 0); break;
    case AddRowBreak: sheet->AddRowBreak(i32(0)); break;
    case AddColumnBreak: sheet->AddColumnBreak(i32(0)); break;
    case SetPage: sheet->SetPage(f64(0), f64(8), f64(16), f64(24), f64(32), f64(40), f64(48), f64(56)); break;
    case SetAlignment: sheet->SetAlignment(i32(0), i32(4)); break;
    default: return false;
    }
    return true;
}

size_t ReadBridgeStream(ByteSource& source, Excel& sheet)
{
    uint8_t message[OOPipe::kBufferSize];
    size_t read = 0;
    PipeMessage m;
    for (;;) {
        if (!source.read(message, OOPipe::kHeaderSize)) break;
        OOPipe::MessageHeader header;
        std::memcpy(&header, message, sizeof header);
        // No message is longer than the pipe's buffer: past such a header the stream has lost its frame.
        if (header.length > OOPipe::kMaxPayload) break;
        // A payload cut short by the end of the stream is neither counted nor applied.
        if (header.length && !source.read(message + OOPipe::kHeaderSize, header.length)) break;
        ++read;
        if (m.Parse(message, OOPipe::kHeaderSize + header.length)) m.Apply(&sheet);
    }
    return read;
}
