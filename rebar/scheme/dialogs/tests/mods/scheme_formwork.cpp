// The formwork plug-in as the scheme previews ask it: the drawing's background colour, set by the test.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_background = 0xFFFFFF;
}

EXPORT void SchemeFormwork_SetBackground(int32_t colour) { g_background = colour; }
EXPORT int32_t GetAcadBackColorsRGB_Arx(int32_t* colour)
{
    *colour = g_background;
    return 1;
}
