// Values the raster commands' fuzz targets take from their input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The next double of the input (its bytes as they stand, zeros past the end); `at` moves past them.
inline double real(const uint8_t* data, size_t size, size_t& at)
{
    double value = 0;
    const size_t n = std::min(size - at, sizeof value);
    std::memcpy(&value, data + at, n);
    at += n;
    return value;
}
