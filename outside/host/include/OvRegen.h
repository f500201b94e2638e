// Regenerating a view of the drawing.
#pragma once

#include <cstdint>

#include "OvEd.h"

extern "C" {
// Regenerates a view (null: the current one); nothing is drawn again headless, the calls are counted.
ORVA_HOST_API void ovRegen(void* view);
ORVA_HOST_API int32_t ovRegenCount();
}
