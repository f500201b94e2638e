// The display state of the host's active view: whether it follows drawing changes as they happen (on at
// start). A command that builds many entities sets it off for the build, puts it back, then redraws.
#pragma once

#include "OvHost.h"

ORVA_HOST_API bool ovedViewDisplayEnabled();
ORVA_HOST_API void ovedSetViewDisplayEnabled(bool on);

namespace ovhost {
// How often the state went from on to off.
ORVA_HOST_API int viewDisplayOffs();
}  // namespace ovhost
