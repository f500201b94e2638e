#include <cstdint>

extern "C" int32_t CircleB(int32_t n);

// Calls across the circle until n runs out: each side adds its own weight.
extern "C" __attribute__((visibility("default"))) int32_t CircleA(int32_t n) { return n <= 0 ? 0 : 1 + CircleB(n - 1); }
