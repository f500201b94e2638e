// A bar plug-in whose BarPreview hands out a bar of four points in the plan, the plan's frame and the end
// angles 0.5 and 4.0 (left alone for a record of input method 5). SheetFake_SetFail makes it refuse.
#include <cstdint>

#include "BarDialogParams.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
bool g_fail = false;
int32_t g_lastType = 0;
}  // namespace

EXPORT void SheetFake_SetFail(uint8_t fail) { g_fail = fail != 0; }
EXPORT int32_t SheetFake_LastType() { return g_lastType; }

EXPORT uint8_t BarPreview(int32_t barType, void (*point)(double*), double* axisX, double* axisY, double* axisZ,
                          BarDialogParams* record, double* startAngle, double* endAngle)
{
    g_lastType = barType;
    if (g_fail) return 0;
    const double frame[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k) axisX[k] = frame[0][k], axisY[k] = frame[1][k], axisZ[k] = frame[2][k];
    if (record->inputMethod != 5) *startAngle = 0.5, *endAngle = 4.0;
    double points[4][3] = {{10, 20, 0}, {110, 20, 0}, {110, 70, 0}, {60, 70, 0}};
    for (double* p : points) point(p);
    return 1;
}
