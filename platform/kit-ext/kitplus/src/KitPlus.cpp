#include <cstdint>

#include "KitPlus.h"

KitPlus& KitPlus::operator=(const KitPlus&) { return *this; }

// The module entry: nothing to set up, the load goes on.
extern "C" KITPLUS_API int32_t OrvaDllMain(void*, uint32_t, void*) { return 1; }
