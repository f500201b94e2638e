// The bar plug-in's point report as the relaying pages ask it: mark 7 is an L-shaped bar of three points
// (the ends selectable, the corner not) and two drawn segments, mark 3 a straight bar of 10 with both ends
// selectable and no segments; any other mark has no definition.
#include <cstdint>

#include "Ge/GePoint3d.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_calls = 0, g_lastMark = 0, g_lastCount = 0;
}

EXPORT int32_t RelayBar_Calls(int32_t* lastMark, int32_t* lastCount)
{
    *lastMark = g_lastMark;
    *lastCount = g_lastCount;
    return g_calls;
}

EXPORT bool GetBarPoints(const int32_t* marks, int32_t markCount, void (*onPoint)(OdGePoint3d*, bool),
                         void (*onSegment)(OdGePoint3d*, OdGePoint3d*, bool, bool))
{
    ++g_calls;
    g_lastMark = marks ? marks[0] : -1;
    g_lastCount = markCount;
    if (marks && marks[0] == 3) {
        OdGePoint3d start(0, 0, 0), end(10, 0, 0);
        onPoint(&start, true);
        onPoint(&end, true);
        return true;
    }
    if (!marks || marks[0] != 7) return false;
    OdGePoint3d points[] = {{0, 0, 0}, {40, 0, 0}, {40, 20, 0}};
    const bool selectable[] = {true, false, true};
    for (int i = 0; i < 3; ++i) onPoint(&points[i], selectable[i]);
    OdGePoint3d a(0, 0, 0), b(40, 0, 0), c(40, 20, 0);
    onSegment(&a, &b, false, true);
    onSegment(&b, &c, true, false);
    return true;
}
