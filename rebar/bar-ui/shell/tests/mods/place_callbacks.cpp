// The bar field command's callbacks of the tests' bar plug-in that the placement definition calls: the
// covers GetCoverOrDrop answers in turn (when they run out the pick is cancelled), the one width that
// ChangeFieldWidth refuses, and a log of both. Built into the host's module, GetCoverOrDrop asks the host
// for the cover and each call also prints "PLACECB <kind> <flag> <value>".
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(HOST_COMMANDS)
#include "OvHost.h"
#include "sds.h"
#endif

#define EXPORT_FN extern "C" __attribute__((visibility("default")))

namespace {

struct Call {
    int32_t kind;  // the boundary kind; -1 for a width
    int32_t flag;  // the cover flag; the layout for a width
    double value;  // the value as it came; the width
};

std::vector<double> g_covers;
size_t g_next = 0;
double g_refused = -1.0;
std::vector<Call> g_calls;

}  // namespace

EXPORT_FN void PlaceCb_Set(const double* covers, int32_t count, double refusedWidth)
{
    g_covers.assign(covers, covers + (covers ? count : 0));
    g_next = 0;
    g_refused = refusedWidth;
    g_calls.clear();
}

// The call at the index; the count of calls.
EXPORT_FN int32_t PlaceCb_Call(int32_t index, int32_t* kind, int32_t* flag, double* value)
{
    if (index >= 0 && index < static_cast<int32_t>(g_calls.size())) {
        *kind = g_calls[size_t(index)].kind;
        *flag = g_calls[size_t(index)].flag;
        *value = g_calls[size_t(index)].value;
    }
    return static_cast<int32_t>(g_calls.size());
}

EXPORT_FN int32_t GetCoverOrDrop(int32_t* kind, uint8_t* cover, double* value)
{
    g_calls.push_back({*kind, *cover, *value});
#if defined(HOST_COMMANDS)
    ovPrintf(u"PLACECB %d %d %g\n", *kind, int(*cover), *value);
    return sds_getdist(nullptr, *cover ? u"\nCover: " : u"\nAxis distance: ", value) == RTNORM ? 1 : 0;
#endif
    if (g_next >= g_covers.size()) return 0;
    *value = g_covers[g_next++];
    return 1;
}

EXPORT_FN uint8_t ChangeFieldWidth(double width, int32_t layout)
{
    g_calls.push_back({-1, layout, width});
#if defined(HOST_COMMANDS)
    ovPrintf(u"PLACECB -1 %d %g\n", layout, width);
#endif
    return width == g_refused ? 0 : 1;
}
