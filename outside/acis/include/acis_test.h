// What the kernel's tests and its users' tests look at: live entities, the order of component calls,
// a component start made to fail.
#pragma once

#include <string>
#include <vector>

#include "acis.h"

namespace acis_test {
// Live entities (state copies of blocks not counted).
ACIS_API long liveEntities();
// The start and stop calls made so far ("initialize_base", "api_terminate_kernel", ...).
ACIS_API std::vector<std::string>& componentCalls();
// The next call of that start function fails (empty: none).
ACIS_API void failNextStart(const std::string& name);
// The most threads seen inside API blocks at one time since the last reset (the kernel's users must
// keep it at 1).
ACIS_API int mostThreadsInside();
ACIS_API void resetThreadsInside();
// Whether the modeller is started.
ACIS_API bool started();
}  // namespace acis_test
