/*
 * Loads and stores four 0-or-1 dialog choices under the registry key CLevel. Reading goes through
 * a local copy that is checked first, so the caller's state stays untouched when the key cannot be
 * opened.
 */
#include "LevelDlgState.h"

#include "EditDllApp.h"
#include "EditRegistry.h"

namespace {
constexpr const char16_t* kKey = u"CLevel";

// A stored 0 or 1 is kept; anything else, say 7, gives the default value, not what the caller held
// before.
int32_t zeroOrOne(int32_t value, int32_t fallback) { return value == 0 || value == 1 ? value : fallback; }
}  // namespace

bool ReadLevelDlgState(TzRegistry& registry, LevelDlgState& state)
{
    if (!registry.openTzKey(kEditAppName, kKey)) return false;
    LevelDlgState read = state;
    const LevelDlgState defaults;
    ReadRegistryInt(registry, u"Level1", read.Level1);
    ReadRegistryInt(registry, u"Level2", read.Level2);
    ReadRegistryInt(registry, u"Level3", read.Level3);
    ReadRegistryInt(registry, u"L2_Radio", read.L2_Radio);
    registry.CloseTzKey();
    read.Level1 = zeroOrOne(read.Level1, defaults.Level1);
    read.Level2 = zeroOrOne(read.Level2, defaults.Level2);
    read.Level3 = zeroOrOne(read.Level3, defaults.Level3);
    read.L2_Radio = zeroOrOne(read.L2_Radio, defaults.L2_Radio);
    // At least one level has to be on, so three zeros from the registry turn the first one on.
    if (!read.Level1 && !read.Level2 && !read.Level3) read.Level1 = 1;
    state = read;
    return true;
}

void WriteLevelDlgState(TzRegistry& registry, const LevelDlgState& state)
{
    if (!registry.openTzKey(kEditAppName, kKey)) return;
    WriteRegistryInt(registry, u"Level1", state.Level1);
    WriteRegistryInt(registry, u"Level2", state.Level2);
    WriteRegistryInt(registry, u"Level3", state.Level3);
    WriteRegistryInt(registry, u"L2_Radio", state.L2_Radio);
    registry.CloseTzKey();
}
