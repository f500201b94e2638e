/*
 * Holds the last error code, one per thread, initially zero.
 */
#include "win/types.h"

namespace {
thread_local DWORD g_lastError = 0;
}

extern "C" {
DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD code) { g_lastError = code; }
}
