// Registered window messages: a name gives the same number in 0xC000..0xFFFF to every caller of the
// process (names compare without regard to case); 0 for a null or empty name or when the range is used up.
#pragma once

#include "ui/api.h"
#include "win/types.h"

extern "C" {
ORVA_UI_API UINT RegisterWindowMessageW(LPCWSTR name);
}
