// Number texts and mask codes of the scheme texts.
#pragma once

#include "PvReoBarSummaryApi.h"

// A number text without its trailing zeros: when the text holds "." or ",", trailing "0"s go, and then the
// separator when nothing follows it ("12.500" 12.5, "3.000" 3, "2,50" 2,5; "1200" stays). Null stays null.
PVREOBARSUMMARY_API void TrimTrailingZerosAnySeparator(char16_t* text);
