// Switches LC_NUMERIC to an installed locale with a decimal comma, to show that number text does not follow
// the process locale; false when none is installed. Put "C" back with std::setlocale(LC_NUMERIC, "C").
#pragma once

#include <clocale>

inline bool useDecimalCommaLocale()
{
    for (const char* n : {"cs_CZ.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "cs_CZ.utf8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, n)) return true;
    return false;
}
