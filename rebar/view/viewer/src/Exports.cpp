// The exports of PvReoViewEx.dll.
#include <cstdarg>
#include <cstdint>

#include "ViewerFactory.h"

#define PVREOVIEWEX_API extern "C" __attribute__((visibility("default")))

PVREOVIEWEX_API intptr_t newGLObj(int32_t kind, ...) {
    va_list args;
    va_start(args, kind);
    ViewerObjectFromArgs(kind, args);
    va_end(args);
    return 0;
}
