// The kit's heap. Objects that one module allocates and another frees go through it.
#pragma once

#include <cstddef>

#include "OdaCommon.h"

// Null when memory runs out (callers turn that into OdError(eOutOfMemory)).
ORVA_KIT_API void* odrxAlloc(size_t bytes);
ORVA_KIT_API void* odrxRealloc(void* memory, size_t newBytes, size_t oldBytes);
ORVA_KIT_API void odrxFree(void* memory);
