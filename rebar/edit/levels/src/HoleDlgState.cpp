#include "HoleDlgState.h"

#include "EditDllApp.h"
#include "EditRegistry.h"

namespace {
int32_t inRange(int32_t value, int32_t count, int32_t fallback) { return value >= 0 && value < count ? value : fallback; }
}  // namespace

bool ReadHoleDlgState(TzRegistry& registry, HoleDlgState& state)
{
    if (!registry.openTzKey(kEditAppName, u"CHoleDlg")) return false;
    // Read whole into a local state, then taken: a stored index outside its list or a count below 2
    // would select nothing or break the dialog's own rule, so such values give the defaults.
    HoleDlgState read = state;
    const HoleDlgState defaults;
    ReadRegistryInt(registry, u"ChangeLength", read.changeLength);
    ReadRegistryInt(registry, u"Seperator", read.separator);
    ReadRegistryInt(registry, u"Separation", read.numberingStyle);
    ReadRegistryInt(registry, u"Surftab", read.Surftab);
    ReadRegistryLength(registry, u"Cover", read.cover);
    registry.CloseTzKey();
    read.separator = inRange(read.separator, kSeparatorCount, defaults.separator);
    read.numberingStyle = inRange(read.numberingStyle, kStyleCount, defaults.numberingStyle);
    if (read.Surftab < 2) read.Surftab = defaults.Surftab;
    state = read;
    return true;
}

void WriteHoleDlgState(TzRegistry& registry, const HoleDlgState& state)
{
    if (!registry.openTzKey(kEditAppName, u"CHoleDlg")) return;
    WriteRegistryInt(registry, u"ChangeLength", state.changeLength);
    WriteRegistryInt(registry, u"Seperator", state.separator);
    WriteRegistryInt(registry, u"Separation", state.numberingStyle);
    WriteRegistryInt(registry, u"Surftab", state.Surftab);
    WriteRegistryLength(registry, u"Cover", state.cover);
    registry.CloseTzKey();
}

