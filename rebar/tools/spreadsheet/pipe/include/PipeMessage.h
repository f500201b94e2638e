// The receiving side of the bridge pipe: one message taken from the wire (Parse) and turned back into the
// call it stands for on a spreadsheet (Apply), and the bridge's reading of a whole pipe stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Excel.h"
#include "PipeProtocol.h"

class PipeMessage {
public:
    // False, the record unchanged, when the bytes are missing, fewer than a header, or not exactly a
    // header and the payload its length names.
    bool Parse(const void* bytes, size_t count);
    // Calls the operation of the code when the payload has exactly its length (a text: at least one zero
    // unit's); false, calling nothing, for a wrong length or an unknown code.
    bool Apply(Excel* sheet) const;

    int32_t code() const { return m_code; }
    uint32_t length() const { return m_length; }
    const uint8_t* payload() const { return m_payload.empty() ? nullptr : m_payload.data(); }

private:
    int32_t m_code = 0;
    uint32_t m_length = 0;
    std::vector<uint8_t> m_payload;
};

// Where the bridge reads its stream from: `read` gives exactly `size` bytes, or false at the end.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool read(void* buffer, size_t size) = 0;
};

// Reads messages (a header, then its payload) until the stream ends or a header names a length no
// message can have, and applies each to the sheet; a message Apply refuses is skipped. The number of
// messages read.
size_t ReadBridgeStream(ByteSource& source, Excel& sheet);
