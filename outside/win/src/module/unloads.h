// Within the library: how many modules were unloaded so far. What was found in a module stays valid
// while the count is unchanged.
#pragma once

#include <cstdint>

namespace win {
uint64_t moduleUnloads();
}  // namespace win
