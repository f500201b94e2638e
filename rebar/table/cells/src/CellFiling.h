// Raw little-endian fields of the cell blocks, through the filer's byte writer, and the bound of the
// counts a block may promise.
#pragma once

#include <cstdint>
#include <cstring>

#include "DbFile.h"
#include "DbFiler.h"
#include "FilerBounds.h"
#include "OdResult.h"

namespace cellfiling {

inline void writeRaw32(OdDbDwgFiler* filer, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    filer->wrBytes(bytes, 4);
}

inline int32_t readRaw32(OdDbDwgFiler* filer) {
    uint8_t bytes[4] = {};
    filer->rdBytes(bytes, 4);
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

inline void writeRaw8(OdDbDwgFiler* filer, uint8_t value) { filer->wrBytes(&value, 1); }

inline uint8_t readRaw8(OdDbDwgFiler* filer) {
    uint8_t value = 0;
    filer->rdBytes(&value, 1);
    return value;
}

inline void writeRawDouble(OdDbDwgFiler* filer, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(bits >> (8 * i));
    filer->wrBytes(bytes, 8);
}

inline double readRawDouble(OdDbDwgFiler* filer) {
    uint8_t bytes[8] = {};
    filer->rdBytes(bytes, 8);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(bytes[i]) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

// Every item a count promises takes at least one byte of the stream.
inline bool countFits(OdDbDwgFiler* filer, int32_t count) {
    return count >= 0 && static_cast<OdUInt64>(count) <= remainingBytes(filer);
}

// What a damaged block answers: the kit keeps the object as it was stored.
constexpr OdResult kDamaged = eDwgObjectImproperlyRead;

}  // namespace cellfiling
