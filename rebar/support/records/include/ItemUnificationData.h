// The options of a mark unification run, filled by the unification options dialog on OK. 48 bytes,
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

struct ItemUnificationData {
    void* parent = nullptr;   // owner of the dialog; passed on to the element pick
    int32_t scope = 0;        // 1 lets the user choose the active element
    double length1 = 0.0;     // as typed, display units
    double length2 = 0.0;
    int32_t lengthMode = 0;   // 2 with CH1, else 1 with CH2, else 0
    uint8_t diameterOff = 0;  // the diameter is then not written
    double diameter = 0.0;
};
static_assert(sizeof(ItemUnificationData) == 48);
static_assert(offsetof(ItemUnificationData, scope) == 8);
static_assert(offsetof(ItemUnificationData, length1) == 16);
static_assert(offsetof(ItemUnificationData, length2) == 24);
static_assert(offsetof(ItemUnificationData, lengthMode) == 32);
static_assert(offsetof(ItemUnificationData, diameterOff) == 36);
static_assert(offsetof(ItemUnificationData, diameter) == 40);
