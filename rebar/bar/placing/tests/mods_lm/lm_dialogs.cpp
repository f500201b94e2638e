// A stand-in of the bar dialog library for the running-metre command: the grade warning, which it
// counts, and the level dialog, which hands over the levels queued by the test.
#include <cstdint>
#include <vector>

#include "LevelParamRecord.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_warnings = 0;
std::vector<LevelParamRecord> g_levels;
}  // namespace

EXPORT int32_t BarWarning1(HWND, int32_t, int32_t, double, double, const char16_t*, const char16_t*) {
  ++g_warnings;
  return 1;
}
EXPORT int32_t LmDialogs_Warnings() { return g_warnings; }

EXPORT int32_t GetLevelParamDlg(void (*callback)(void*)) {
  for (LevelParamRecord& level : g_levels) callback(&level);
  return 1;
}
EXPORT void LmDialogs_SetLevels(const LevelParamRecord* levels, int32_t count) {
  g_levels.assign(levels, levels + count);
}
