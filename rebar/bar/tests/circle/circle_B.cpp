/*
 * Counts n down by alternating with CircleA, adding 10 per turn.
 */
#include <cstdint>

extern "C" int32_t CircleA(int32_t n);

// CircleB(3) gives 10 + 1 + 10 = 21; n <= 0 ends the recursion.
extern "C" __attribute__((visibility("default"))) int32_t CircleB(int32_t n) { return n <= 0 ? 0 : 10 + CircleA(n - 1); }
