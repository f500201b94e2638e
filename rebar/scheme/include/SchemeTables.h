// Lookups of the drawing's tables that the scheme commands and exports share.
#pragma once

#include "DbObjectId.h"

// The text style of that name in the working drawing, else "STANDARD" (null when neither is there).
// 0, or 20 when the text style table does not open.
int FindTextStyleOrStandard(const char16_t* name, OdDbObjectId* out);
