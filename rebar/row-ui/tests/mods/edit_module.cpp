// Stands in for the anchorage length dialog of the bar edit dialogs: it answers the length the test set,
// or is cancelled (a negative length), and logs the variant it was asked for.
#include <cstdint>
#include <string>

#include "PvReoCommon.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
double g_length = -1;
std::string g_log;
}  // namespace

EXPORT void RowEdit_SetLength(double length) { g_length = length; }
EXPORT const char* RowEdit_Log() { return g_log.c_str(); }

EXPORT int32_t AnchorLengthDlg(void*, AnchorLengthData* record)
{
    g_log += "variant " + std::to_string(record->lapLength) + ";";
    if (g_length < 0) return 2;
    record->anchorValue = g_length;
    return 1;
}
