/*
 * Copies raw bytes into and out of a memory buffer, moving the position only when the whole
 * request succeeds.
 */
#include "GLStream.h"

#include <cstring>

bool GLIstream::readBytes(void* out, uint64_t n) {
    if (!buffer || n > remaining()) return false;
    if (n) std::memcpy(out, buffer + position, n);
    position += static_cast<uint32_t>(n);
    return true;
}

bool GLIstream::setPosition(uint32_t offset) {
    if (!buffer) return false;
    position = offset;
    return true;
}

bool GLOstream::writeBytes(const void* data, uint64_t n) {
    // The second comparison catches a sum that wraps around for a huge n.
    if (!buffer || position + n >= capacity || position + n < position) return false;
    if (n) std::memcpy(buffer + position, data, n);
    position += n;
    return true;
}

bool GLOstream::setPosition(uint64_t offset) {
    if (!buffer) return false;
    position = offset;
    return true;
}
