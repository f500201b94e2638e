// Number texts and mask codes of the scheme texts: the length codes of radius and diameter masks, numbers
// without trailing zeros, two-character codes replaced in a mask and the labels of free segments.
#pragma once

#include <memory>

#include "PvReoBarSummaryApi.h"

class UnitsAndInputs;

// Characters a number text of FormatDecimalTrimmed may take, terminator included.
constexpr int kDecimalTextChars = 330;

// The mask with each length code replaced by the value (stored metres) in the code's unit: "&R1"/"&D1"
// millimetres, 2 metres, 3 inches, 4 centimetres (decimals from the drawing's dimension settings, trimmed),
// 5 the drawing's own length format. out takes 300 characters; the result stops at 299.
PVREOBARSUMMARY_API void ExpandLengthCodes(UnitsAndInputs& units, char16_t* out, const char16_t* mask, double value);
// The value with 0 to 5 decimals, trailing zeros removed; out takes kDecimalTextChars.
PVREOBARSUMMARY_API void FormatDecimalTrimmed(char16_t* out, const double* value, int decimals);
// A number text without its trailing zeros: when the text holds "." or ",", trailing "0"s go, and then the
// separator when nothing follows it ("12.500" 12.5, "3.000" 3, "2,50" 2,5; "1200" stays). Null stays null.
PVREOBARSUMMARY_API void TrimTrailingZerosAnySeparator(char16_t* text);
// The mask with every occurrence of the two-character code replaced, into out of size characters
// (terminator included, always terminated); a replacement that does not fit is left out, the code with it.
PVREOBARSUMMARY_API void ReplaceMaskCode(const char16_t* mask, const char16_t* code, const char16_t* replacement,
                                         char16_t* out, int size);
// The label of free segment index (from 0): style 0 "x1", 1 "X1", 2 "a" and 3 "A" (the index in base 26,
// least significant letter first, at most 19 letters). Null for another style or a negative index.
PVREOBARSUMMARY_API std::unique_ptr<char16_t[]> MakeFreeSegmentLabel(int index, int style);
