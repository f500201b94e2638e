// The public part of a printer-settings block as far as its stated size covers it: a field that lies
// wholly or partly beyond the size is neither written nor read (it counts as 0).
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "print/winspool.h"

namespace devmode {

// dmFields bits and answers the spooler's header leaves to the drivers.
constexpr DWORD kDmIcmMethod = 0x00800000;
constexpr DWORD kDmIcmIntent = 0x01000000;
constexpr DWORD kDmMediaType = 0x02000000;
constexpr DWORD kDmDitherType = 0x04000000;
constexpr int16_t kDmColorColor = 2;
constexpr DWORD kDmDitherNone = 1;
constexpr int kBitsPixel = 12;
// The largest public part or private part a block's 16-bit size fields can state.
constexpr int kMaxPart = 0xFFFF;

// The fields' offsets in order, and the end of the record.
inline const size_t* fieldOffsets(size_t& count)
{
    static const size_t offsets[] = {
        offsetof(DEVMODEW, dmDeviceName),    offsetof(DEVMODEW, dmSpecVersion),     offsetof(DEVMODEW, dmDriverVersion),
        offsetof(DEVMODEW, dmSize),          offsetof(DEVMODEW, dmDriverExtra),     offsetof(DEVMODEW, dmFields),
        offsetof(DEVMODEW, dmOrientation),   offsetof(DEVMODEW, dmPaperSize),       offsetof(DEVMODEW, dmPaperLength),
        offsetof(DEVMODEW, dmPaperWidth),    offsetof(DEVMODEW, dmScale),           offsetof(DEVMODEW, dmCopies),
        offsetof(DEVMODEW, dmDefaultSource), offsetof(DEVMODEW, dmPrintQuality),    offsetof(DEVMODEW, dmColor),
        offsetof(DEVMODEW, dmDuplex),        offsetof(DEVMODEW, dmYResolution),     offsetof(DEVMODEW, dmTTOption),
        offsetof(DEVMODEW, dmCollate),       offsetof(DEVMODEW, dmFormName),        offsetof(DEVMODEW, dmLogPixels),
        offsetof(DEVMODEW, dmBitsPerPel),    offsetof(DEVMODEW, dmPelsWidth),       offsetof(DEVMODEW, dmPelsHeight),
        offsetof(DEVMODEW, dmDisplayFlags),  offsetof(DEVMODEW, dmDisplayFrequency), offsetof(DEVMODEW, dmICMMethod),
        offsetof(DEVMODEW, dmICMIntent),     offsetof(DEVMODEW, dmMediaType),       offsetof(DEVMODEW, dmDitherType),
        offsetof(DEVMODEW, dmReserved1),     offsetof(DEVMODEW, dmReserved2),       offsetof(DEVMODEW, dmPanningWidth),
        offsetof(DEVMODEW, dmPanningHeight), sizeof(DEVMODEW)};
    count = sizeof offsets / sizeof offsets[0];
    return offsets;
}

// The bytes of the whole fields below `size`.
inline size_t coveredBytes(size_t size)
{
    size_t count = 0;
    const size_t* offsets = fieldOffsets(count);
    size_t covered = 0;
    for (size_t i = 0; i + 1 < count; ++i)
        if (offsets[i + 1] <= size) covered = offsets[i + 1];
    // The padding between dmLogPixels and dmBitsPerPel belongs to no field.
    return covered;
}

// The fields of `dm` that `size` covers into `out` (which holds at least `size` bytes).
inline void storePublicPart(const DEVMODEW& dm, uint8_t* out, size_t size)
{
    std::memcpy(out, &dm, coveredBytes(std::min(size, sizeof(DEVMODEW))));
}

// A block's public part of `available` bytes at most, as far as its own stated size covers it.
inline DEVMODEW loadPublicPart(const DEVMODEW& block, size_t available = SIZE_MAX)
{
    DEVMODEW dm;
    std::memset(&dm, 0, sizeof dm);
    size_t n = coveredBytes(std::min({size_t(block.dmSize), sizeof(DEVMODEW), available}));
    std::memcpy(&dm, &block, n);
    // The size fields are the block's own, whatever it covers.
    dm.dmSize = block.dmSize;
    dm.dmDriverExtra = block.dmDriverExtra;
    return dm;
}

// A value of the file into a 16-bit field: cut to the field's range (a NaN is 0), fractions cut off.
inline int16_t toShort(double v)
{
    if (!(v == v)) return 0;
    if (v >= 32767.0) return 32767;
    if (v <= -32768.0) return -32768;
    return static_cast<int16_t>(v);
}

// 2 to the depth; a depth of 31 bits or more gives the largest count the 32-bit field holds.
inline int colorsOfDepth(int bits) { return bits >= 31 ? INT_MAX : 1 << bits; }

}  // namespace devmode
