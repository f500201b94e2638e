// The level dialog's stored state under "CLevel": the three level check boxes and the level-two variant.
#pragma once

#include <cstdint>

#include "TzRegistry.h"

struct LevelDlgState {
    int32_t Level1 = 1;
    int32_t Level2 = 0;
    int32_t Level3 = 0;
    int32_t L2_Radio = 0;  // 0 the first level-two variant, 1 the second
};
// Reads over the state's values; false (nothing read) without the key. A check state other than 0 or 1
// or a variant other than 0 or 1 gives that value's default, and a state with no level checked checks
// level one, as the dialog itself never leaves it.
bool ReadLevelDlgState(TzRegistry& registry, LevelDlgState& state);
void WriteLevelDlgState(TzRegistry& registry, const LevelDlgState& state);
