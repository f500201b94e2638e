// Exports of the small modules the module and resource tests load.
#pragma once

#include <cstdint>

#define TEST_MODULE_API extern "C" __attribute__((visibility("default")))

// Told of the attach and detach calls of ModAlpha.dll.
using TestModuleObserver = void (*)(uint32_t reason, int32_t attachCount);
