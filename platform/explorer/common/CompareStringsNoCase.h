// Caseless comparison of two kit strings through the system's locale comparison. The source is compiled
// into each module that uses it.
#pragma once

#include "OdString.h"

// Below zero when the first sorts before the second, zero when they are equal ignoring case, above zero
// otherwise (the system's CSTR_ result minus 2).
int CompareStringsNoCase(const OdString& first, const OdString& second);
