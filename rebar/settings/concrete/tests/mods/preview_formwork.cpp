// The formwork plug-in as the settings pictures ask it for the drawing's background: the colour the test
// sets, or no answer (the default) as when the drawing cannot be asked.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int64_t g_background = -1;
}

EXPORT void PreviewFormwork_SetBackground(int64_t colour) { g_background = colour; }

EXPORT int32_t GetAcadBackColorsRGB_Arx(int32_t* colour)
{
    if (g_background < 0 || !colour) return 0;
    *colour = static_cast<int32_t>(g_background);
    return 1;
}
