// The view and preview callbacks of the tests' bar plug-in: the view checks answer what the test sets (true
// at first), the preview keeps the record it was asked for and draws a bar of two points.
#include <cstdint>
#include <cstring>

#include "BarDialogParams.h"

#define EXPORT_FN extern "C" __attribute__((visibility("default")))

namespace {
uint8_t g_viewExists = 1, g_restore = 1;
int32_t g_viewChecks = 0, g_restores = 0, g_previews = 0;
int32_t g_lastViewType = -9, g_lastBarType = -9;
BarDialogParams g_lastPreview;
}  // namespace

EXPORT_FN void PageCb_Set(uint8_t viewExists, uint8_t restore)
{
    g_viewExists = viewExists;
    g_restore = restore;
}
// 0 view checks, 1 restores, 2 previews, 3 the last view type, 4 the last preview's bar type.
EXPORT_FN int32_t PageCb_Count(int32_t which)
{
    const int32_t values[] = {g_viewChecks, g_restores, g_previews, g_lastViewType, g_lastBarType};
    return which >= 0 && which < 5 ? values[which] : -1;
}
EXPORT_FN void PageCb_LastPreview(BarDialogParams* out) { std::memcpy(static_cast<void*>(out), &g_lastPreview, sizeof *out); }

EXPORT_FN uint8_t CurrentViewExists(int32_t viewType)
{
    ++g_viewChecks;
    g_lastViewType = viewType;
    return g_viewExists;
}
EXPORT_FN uint8_t RestoreCurrentView(int32_t viewType)
{
    ++g_restores;
    g_lastViewType = viewType;
    return g_restore;
}
EXPORT_FN uint8_t BarPreview(int32_t barType, void (*point)(double*), double* axisX, double* axisY, double* axisZ,
                             BarDialogParams* record, double* startAngle, double* endAngle)
{
    ++g_previews;
    g_lastBarType = barType;
    std::memcpy(static_cast<void*>(&g_lastPreview), record, sizeof g_lastPreview);
    double a[3] = {0, 0, 0}, b[3] = {1, 0.5, 0};
    point(a);
    point(b);
    axisX[0] = 1, axisY[1] = 1, axisZ[2] = 1;
    if (record->inputMethod == 5) return 1;  // a bar into a plane keeps the page's angles
    *startAngle = 0.25;
    *endAngle = 0.5;
    return 1;
}
