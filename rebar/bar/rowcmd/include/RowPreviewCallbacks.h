// The 3D previews of the row dialogs: the current element with its cuts, and with a trimming command
// running the row it edits. Without one they load the current element alone.
#pragma once

#include <cstdint>

#include "Ge/GePoint3d.h"
#include "PvReoBarApi.h"

extern "C" {
// The loader's result: 1 when the preview objects were loaded.
PVREOBAR_API int32_t GetGlFormwork2();
// 1, or 0 when the element's current cut cannot be read; the segment callback gets each piece of the
// edited bar (start, end, across, straight).
PVREOBAR_API int32_t GetGlFormwork3(void (*nameCallback)(const char16_t* name, bool flag),
                                    void (*segmentCallback)(const OdGePoint3d& start, const OdGePoint3d& end,
                                                            int32_t across, int32_t straight),
                                    uint8_t onlyElement);
}
