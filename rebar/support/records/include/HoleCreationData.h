// The record of the hole creation dialog: the caller proposes a mark and the enabled closing buttons, the
// dialog fills in the chosen mark, the hidden sub-numbering choices, the cover and the division count.
// 48 bytes, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

struct HoleCreationData {
    void* parent = nullptr;  // owner of the dialog and of the view settings sheet
    int32_t mark = 0;        // in: the proposed typed mark; out: the chosen mark
    uint32_t buttonFlags = 0;  // bit 0 enables 1116, bit 1 enables 1151; 0 disables OK
    int32_t separator = 0;   // 0 to 7
    int32_t numberingStyle = 0;  // 0 to 2
    uint8_t viewGiven = 0;   // nonzero: the drawing's current cut is not consulted
    uint8_t changeLength = 0;
    double cover = 0.0;      // as typed, display units
    int32_t Surftab = 6;     // division count, at least 2
};
static_assert(sizeof(HoleCreationData) == 48);
static_assert(offsetof(HoleCreationData, mark) == 8);
static_assert(offsetof(HoleCreationData, separator) == 16);
static_assert(offsetof(HoleCreationData, viewGiven) == 24);
static_assert(offsetof(HoleCreationData, changeLength) == 25);
static_assert(offsetof(HoleCreationData, cover) == 32);
static_assert(offsetof(HoleCreationData, Surftab) == 40);
