// The host's progress display of long commands, over the status-bar meter (ovedSetStatusBarProgressMeter):
// a start, percentages from 0 to 100, a stop; the meter's record (ovhost::progressLog) shows each call.
#pragma once

#include <cstdint>

#include "OvHost.h"

extern "C" {
// The meter from 0 to 100 ("" 0 100 in the record); the flag is the host's.
ORVA_HOST_API void OrvaProgressStart(bool show);
// The meter at a percentage (its number in the record).
ORVA_HOST_API void OrvaSetProgressPercent(int32_t percent, bool show);
// The status bar as it was ("restore" in the record).
ORVA_HOST_API void OrvaProgressStop(bool show);
}
