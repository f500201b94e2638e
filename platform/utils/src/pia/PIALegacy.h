// The rewrite of old colour names in plot-style texts (inside OrvaUtils.dll only).
#pragma once

#include <cstdio>

namespace pia {
// Whether the text holds "Colore_" anywhere (a token that contains it has no blank in it).
bool containsLegacyColour(FILE* text);
// Copies the text, replacing the first "Colore_" of each blank-separated token by "Color_"; every other
// byte, the blanks and line ends included, is copied as it stands. False on a read or write error.
bool renameLegacyColours(FILE* in, FILE* out);
}  // namespace pia
