// What the host tells a user whose symbol name isValidSymbolName refused.
#pragma once

#include "OvString.h"

// The characters no symbol name may hold, as shown to the user (one after the other).
ORVA_HOST_API OvString getInvalidChars();
// The same rule with the inch mark '"' allowed (a length typed in architectural units).
ORVA_HOST_API bool isValidSymbolNameAllowingInches(const OvString& name);
ORVA_HOST_API OvString getInvalidCharsAllowingInches();
