// The colour the host paints a colour index with, as a Windows colour value. The source is compiled into
// each module that uses it.
#pragma once

#include <cstdint>

#include "win/types.h"

// An index at or below 0 or above 256 gives 0x1000000 plus the host's XOR colour index; any other index
// the red, green and blue of the host palette's entry (the headless host paints in RGB, never through a
// logical palette; 256, by layer, paints black).
COLORREF AciToColorRef(int32_t index);
