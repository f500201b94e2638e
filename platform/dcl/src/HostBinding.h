// Functions of the host program the engine binds by name at run time, never by linking.
#pragma once

#include <cstdint>

namespace dclhost {
// An export of the host program's own module; null when it lacks it.
void* programFunction(const char* name);
// sds_findfile of the host program, looked up at each call; -5001 when the host has none.
int32_t findFile(const char16_t* name, char16_t* result, int32_t size);
}  // namespace dclhost
