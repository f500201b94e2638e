// Small text helpers of the description commands that the description entities use too.
#pragma once

#include "PvReoDescriptionApi.h"

// A number text, in place: with a '.', the zeros at the end go, then a '.' left last. "12.500" becomes
// "12.5", "3.000" "3", and "100" stays.
PVREODESCRIPTION_API void TrimTrailingZeros(char16_t* text);
