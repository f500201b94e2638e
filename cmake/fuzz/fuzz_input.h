// The fuzz targets' view of their input: bytes taken from the front, zeros once it runs out, so every
// input, however short, drives a whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzInput {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
    // Up to n bytes: fewer when the input ends.
    std::string bytes(size_t n)
    {
        std::string out;
        while (n-- && at < size) out += static_cast<char>(data[at++]);
        return out;
    }
};
