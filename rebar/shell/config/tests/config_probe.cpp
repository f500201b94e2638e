// A plug-in that links the plug-in variant, to watch its object live and die with the module.
#include <cstdint>

#include "config/ini_config.h"
#include "win/text.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

// The profile name into buffer: 1; the exception's cause, negated, when config.ini cannot be loaded.
PROBE_EXPORT int32_t ConfigProbeProfileName(char16_t* buffer, int32_t size)
{
    try {
        const ini_config& config = EnsureConfigStore();
        lstrcpynW(buffer, config.profile_name().c_str(), size);
        return 1;
    } catch (const config_file_exception& e) {
        return -e.cause();
    }
}

PROBE_EXPORT int32_t ConfigProbeHasStore() { return HasConfigStore() ? 1 : 0; }
