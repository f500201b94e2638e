// Conversion between insertion-unit codes (a drawing's INSUNITS, a block's insert units), as OdDb::UnitsValue
// numbers them.
#pragma once

#include <cstdint>

#include "OdaCommon.h"

// Millimetres in one unit of that code; 0 for unitless and for codes no unit has.
ORVA_KIT_API double oddbMillimetresPerUnit(int32_t units);
// What a length in `from` units is in `to` units; 1.0 when either side is unitless or unknown, so that
// such a length is taken as it stands.
ORVA_KIT_API double oddbUnitsConversion(int32_t from, int32_t to);
