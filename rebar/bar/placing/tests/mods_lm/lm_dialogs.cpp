// A stand-in of the bar dialog library for the running-metre command: the grade warning, which it
// counts, and the level dialog, which hands over the levels queued by the test.
#include <cstdint>
#include <vector>

#include "LevelParamRecord.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_warnings = 0;
uint32_t g_marks[2] = {};
double g_diameters[2] = {};
std::vector<LevelParamRecord> g_levels;
}  // namespace

// The dialog library's form: the marks and the diameters as pairs.
EXPORT int32_t BarWarning1(HWND, const uint32_t* marks, const double* diameters, const char16_t*, const char16_t*) {
  ++g_warnings;
  for (int i = 0; i < 2; ++i) {
    g_marks[i] = marks ? marks[i] : 0;
    g_diameters[i] = diameters ? diameters[i] : 0;
  }
  return 1;
}
EXPORT int32_t LmDialogs_Warnings() { return g_warnings; }
// The second mark and the second diameter of the last warning.
EXPORT uint32_t LmDialogs_LastMark() { return g_marks[1]; }
EXPORT double LmDialogs_LastDiameter() { return g_diameters[1]; }

EXPORT int32_t GetLevelParamDlg(void (*callback)(void*)) {
  for (LevelParamRecord& level : g_levels) callback(&level);
  return 1;
}
EXPORT void LmDialogs_SetLevels(const LevelParamRecord* levels, int32_t count) {
  g_levels.assign(levels, levels + count);
}
