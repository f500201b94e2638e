// A module the loader's tests forward to, copied by them under the names of the table's modules. Each
// export leaves a trace the tests read: a line on the host's command line, and counters in the environment.
#include <cstdint>
#include <string>

#include "OvHost.h"
#include "YlTzException.h"
#include "win/env.h"
#include "win/module.h"
#include "win/text.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
void bump(const char16_t* name)
{
    char16_t value[32] = {};
    int32_t n = GetEnvironmentVariableW(name, value, 32) > 0 ? win::toInt(value) : 0;
    SetEnvironmentVariableW(name, win::format(u"%d", n + 1).c_str());
}
}  // namespace

PROBE_EXPORT int32_t OrvaDllMain(void*, uint32_t reason, void*)
{
    bump(reason == DLL_PROCESS_ATTACH ? u"PROBE_ATTACH" : u"PROBE_DETACH");
    return 1;
}

// PvReoSteel.orx
PROBE_EXPORT void InsertS_cmd() { ovPrintf(u"Probe: InsertS_cmd ran.\n"); }
// PvReoConcrete.dll
PROBE_EXPORT void BarSetting_cmd() { ovPrintf(u"Probe: BarSetting_cmd ran.\n"); }
PROBE_EXPORT void About_cmd() { throw YlTzException(u"probe.cpp", 42, nullptr, nullptr, 0); }
