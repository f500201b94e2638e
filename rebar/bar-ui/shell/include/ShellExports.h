// The exports of the bar dialog library that this folder provides.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"
#include "win/types.h"

#define PVREOBARDLL_API extern "C" __attribute__((visibility("default")))

// The bar definition: the sheet until it closes, then the definition by the bar plug-in.
PVREOBARDLL_API int32_t StartBar(BarSheetCall* call, BarPlacementData* placement);
// Whether to go on with a mark that exists already: the question 5148 (the mark twice), Yes/No, No default.
PVREOBARDLL_API int32_t ErrBarExists(HWND owner, int32_t mark);
