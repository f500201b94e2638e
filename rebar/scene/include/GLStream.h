// Object streams: flat little-endian records in memory buffers, with no tags, lengths or padding.
//
// An input stream knows the size of its data: a read that would pass the end fails and copies nothing.
// An output stream of capacity c holds at most c - 1 bytes: a write fails when position + width >= c.
#pragma once

#include <cstddef>
#include <cstdint>

class GLIstream {
public:
    GLIstream() = default;
    GLIstream(const void* buffer, uint64_t size)
        : buffer(static_cast<const uint8_t*>(buffer)), size(size > UINT32_MAX ? UINT32_MAX : size) {}
    virtual ~GLIstream() = default;

    bool read(int8_t& v) { return readBytes(&v, 1); }
    bool read(uint8_t& v) { return readBytes(&v, 1); }
    bool read(int16_t& v) { return readBytes(&v, 2); }
    bool read(uint16_t& v) { return readBytes(&v, 2); }
    bool read(int32_t& v) { return readBytes(&v, 4); }
    bool read(uint32_t& v) { return readBytes(&v, 4); }
    bool read(float& v) { return readBytes(&v, 4); }
    bool read(int64_t& v) { return readBytes(&v, 8); }
    bool read(uint64_t& v) { return readBytes(&v, 8); }
    bool read(double& v) { return readBytes(&v, 8); }
    bool readBytes(void* out, uint64_t n);

    bool setPosition(uint32_t offset);
    uint32_t getPosition() const { return buffer ? position : 0; }
    // Bytes left to read.
    uint64_t remaining() const { return buffer && position < size ? size - position : 0; }

private:
    const uint8_t* buffer = nullptr;
    uint32_t position = 0;
    uint64_t size = 0;
};

class GLOstream {
public:
    GLOstream() = default;
    GLOstream(void* buffer, uint64_t capacity) : buffer(static_cast<uint8_t*>(buffer)), capacity(capacity) {}
    virtual ~GLOstream() = default;

    bool write(int8_t v) { return writeBytes(&v, 1); }
    bool write(uint8_t v) { return writeBytes(&v, 1); }
    bool write(int16_t v) { return writeBytes(&v, 2); }
    bool write(uint16_t v) { return writeBytes(&v, 2); }
    bool write(int32_t v) { return writeBytes(&v, 4); }
    bool write(uint32_t v) { return writeBytes(&v, 4); }
    bool write(float v) { return writeBytes(&v, 4); }
    bool write(int64_t v) { return writeBytes(&v, 8); }
    bool write(uint64_t v) { return writeBytes(&v, 8); }
    bool write(double v) { return writeBytes(&v, 8); }
    bool writeBytes(const void* data, uint64_t n);

    bool setPosition(uint64_t offset);
    uint64_t getPosition() const { return buffer ? position : 0; }

private:
    uint8_t* buffer = nullptr;
    uint64_t position = 0;
    uint64_t capacity = 0;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stream records are little-endian");
