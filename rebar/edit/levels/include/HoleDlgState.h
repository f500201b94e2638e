// The hole creation dialog's stored state.
#pragma once

#include <cstdint>

#include "TzRegistry.h"

// The entries of the separator and numbering style lists.
inline constexpr int32_t kSeparatorCount = 8;
inline constexpr int32_t kStyleCount = 3;

// The dialog's stored state under "CHoleDlg". Values out of their lists (separator 0 to 7, numbering style 0
// to 2) or a division count below 2 give the defaults.
struct HoleDlgState {
    int32_t changeLength = 0;
    int32_t separator = 0;
    int32_t numberingStyle = 0;
    int32_t Surftab = 6;
    double cover = 0.0;  // storage units
};
// Reads over the state's values; false (nothing read) without the key.
bool ReadHoleDlgState(TzRegistry& registry, HoleDlgState& state);
void WriteHoleDlgState(TzRegistry& registry, const HoleDlgState& state);
