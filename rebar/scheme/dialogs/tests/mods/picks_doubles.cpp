// The modules the view direction asks: the scheme plug-in's sample bar drawing and the 3D view dialog of
// the view settings library, each answering as the test sets it and counting its calls.
#include <cstdint>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

#if defined(DOUBLE_PLUGIN)
namespace {
int32_t g_created = 0, g_deleted = 0, g_answer = 0;
}
EXPORT void PicksPlugin_Set(int32_t answer) { g_answer = answer; }
EXPORT int32_t PicksPlugin_Calls(int32_t* deleted)
{
    *deleted = g_deleted;
    return g_created;
}
EXPORT int32_t createBarDatabase()
{
    ++g_created;
    return g_answer;
}
EXPORT bool deleteBarDatabase()
{
    ++g_deleted;
    return true;
}
#elif defined(DOUBLE_SETVIEW)
namespace {
int64_t g_answer = 1;
double g_direction[3] = {0, 0, 1};
HWND g_window = nullptr;
}
EXPORT void PicksView_Set(int64_t answer, double x, double y, double z)
{
    g_answer = answer;
    g_direction[0] = x, g_direction[1] = y, g_direction[2] = z;
}
EXPORT HWND PicksView_Window() { return g_window; }
EXPORT int64_t Setting3DView(HWND window, uint8_t, double* direction)
{
    g_window = window;
    if (g_answer == 1)
        for (int i = 0; i < 3; ++i) direction[i] = g_direction[i];
    return g_answer;
}
#endif
