// The base plug-in of the table settings tests: the drawing view window the settings window posts its
// keystrokes to, the concrete standard, and the colours of the host's colour indexes; each set by the
// test.
#include <cstdint>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
HWND g_view = nullptr;
int32_t g_standard = 0;
}  // namespace

EXPORT void TableSettingsBase_SetView(HWND view) { g_view = view; }
EXPORT void TableSettingsBase_SetStandard(int32_t standard) { g_standard = standard; }

EXPORT HWND GetAcadDwgView() { return g_view; }
EXPORT int32_t getConcreteStandard() { return g_standard; }
