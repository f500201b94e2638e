// The record of the new bar spacing dialog: the edit plug-in fills it after a change of the diameter or the
// steel of bars in rows, the dialog writes back only the coefficient. 72 bytes, little-endian.
#pragma once

#include <cstddef>

struct NewBarsDistData {
    void* owner = nullptr;  // parent of the dialog
    double oldDiameter = 0.0;
    double newDiameter = 0.0;
    double minSpacing = -1.0;  // over the selected rows; -1 when no row was read
    double maxSpacing = -1.0;
    const char16_t* concreteClass = nullptr;
    const char16_t* oldSteel = nullptr;
    const char16_t* newSteel = nullptr;
    double coefficient = 1.0;  // in and out; 1 is no change
};
static_assert(sizeof(NewBarsDistData) == 72);
static_assert(offsetof(NewBarsDistData, oldDiameter) == 8);
static_assert(offsetof(NewBarsDistData, minSpacing) == 24);
static_assert(offsetof(NewBarsDistData, concreteClass) == 40);
static_assert(offsetof(NewBarsDistData, newSteel) == 56);
static_assert(offsetof(NewBarsDistData, coefficient) == 64);
