// What the host tells a user whose symbol name isValidSymbolName refused.
#pragma once

#include "OvString.h"

// The characters no symbol name may hold, as shown to the user (one after the other).
ORVA_HOST_API OvString getInvalidChars();
// The same for a length in architectural units, which may hold inch marks and fractions.
ORVA_HOST_API bool isValidSymbolNameAllowingInches(const OvString& name);
ORVA_HOST_API OvString getInvalidCharsAllowingInches();
