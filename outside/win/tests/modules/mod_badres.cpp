// ModBadRes.tzr: a resource image cut short. Its header speaks of 96 bytes and one string block; the
// module holds only the first 40.
#include "test_module.h"

TEST_MODULE_API const uint64_t OrvaResourcesSize = 40;
TEST_MODULE_API __attribute__((aligned(16))) const unsigned char OrvaResources[40] = {
    'O', 'R', 'E', 'S', 1, 0, 32, 0, 96, 0, 0, 0, 1, 0, 0, 0, 32, 0, 0, 0,
    52,  0,   0,   0,   0, 0, 0,  0, 0,  0, 0, 0, 6, 0, 0, 0, 1,  0, 0, 0};
