// The colour the host paints a colour index with, as a Windows colour value. The source is compiled into
// each module that uses it.
#pragma once

#include <cstdint>

#include "win/types.h"

// An index below 1 or above 256 gives 0x1000000 plus the host's XOR colour index. Index 255 gives light
// grey when the host main window's grey-255 flag is set, else white on a view of display state 1. With the
// main window's direct-RGB flag (the headless host's default) an index gives the red, green and blue of
// host palette entry index − 1; without it index 7 gives black under the grey-255 flag or on a view of
// display state 1, and any other index PALETTEINDEX(index − 1), painted with the host's logical palette
// selected.
COLORREF AciToColorRef(int32_t index);
