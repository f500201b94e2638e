// PvReoEdit.orx for the edit dialog tests: the bar preview of the dialogs. The object id is the number of
// a fixture bar: 1 a bar of two bends (0,0) (100,50) (200,50) (300,100), its points first, then the view
// axes and a formwork face behind it through the dialog library's newGLObj as the viewer bridge sends
// them; any other id a bar that cannot be read. The edit plug-in's other exports are there to be bound.
#include <cstdint>

#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

using PointFn = void (*)(const double*, int32_t);
using FactoryFn = void (*)(int32_t, ...);

EXPORT uint8_t EditBarPreview(void* id, PointFn callback, double* angle1, double* angle2)
{
    if (reinterpret_cast<intptr_t>(id) != 1 || !callback) return 0;
    const double points[4][3] = {{0, 0, 0}, {100, 50, 0}, {200, 50, 0}, {300, 100, 0}};
    for (int i = 0; i < 4; ++i) callback(points[i], i == 1 || i == 2);
    if (HMODULE dialogs = GetModuleHandleW(u"PvReoEdit.dll"))
        if (auto factory = reinterpret_cast<FactoryFn>(reinterpret_cast<void*>(GetProcAddress(dialogs, "newGLObj")))) {
            const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
            factory(-2, x, y, z);
            const double a[3] = {-20, -20, -10}, b[3] = {320, -20, -10}, c[3] = {320, 120, -10}, d[3] = {-20, 120, -10};
            factory(-1, static_cast<void*>(nullptr), 8, 0);
            factory(3, a, b, c, d, 8, 15);
        }
    if (angle1) *angle1 = 0;
    if (angle2) *angle2 = 0;
    return 1;
}

EXPORT uint8_t EditBarSegments(void*) { return 0; }
EXPORT void PrepareForDistEdit() {}
EXPORT void BackAfterDistEdit() {}
EXPORT void CleanAfterDistEdit() {}
EXPORT uint8_t ValidItemNumber(const char16_t*) { return 0; }
