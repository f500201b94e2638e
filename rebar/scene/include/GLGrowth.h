// How the scene's growable arrays grow when full.
#pragma once

#include <cstdint>

// The capacity after growth: the step, or half of what the array holds when that is more. Small arrays
// grow by their step alone; large ones grow in proportion, so filling an array of n elements copies it
// about log n times instead of n / step times. Above 2^32 - 1 slots the result falls back to the plain
// step (callers refuse what no longer fits in 32 bits). A step below 1 counts as 1.
inline uint64_t GLGrownCapacity(uint32_t capacity, int32_t step) {
    const uint64_t byStep = uint64_t(capacity) + uint64_t(step < 1 ? 1 : step);
    const uint64_t byHalf = uint64_t(capacity) + capacity / 2;
    if (byHalf <= byStep) return byStep;
    return byHalf <= UINT32_MAX ? byHalf : (byStep <= UINT32_MAX ? UINT32_MAX : byStep);
}
