// A pipe stream over bytes in memory, given in reads of at most `step` bytes, as a byte-mode pipe read
// may give part of a message.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "PipeMessage.h"

class ChunkedSource : public ByteSource {
public:
    ChunkedSource(const uint8_t* data, size_t size, size_t step) : m_data(data), m_size(size), m_step(step) {}
    bool read(void* buffer, size_t size) override
    {
        auto* out = static_cast<uint8_t*>(buffer);
        while (size > 0) {
            if (m_at >= m_size) return false;
            const size_t n = std::min({size, m_step, m_size - m_at});
            std::memcpy(out, m_data + m_at, n);
            m_at += n;
            out += n;
            size -= n;
        }
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size, m_step, m_at = 0;
};
