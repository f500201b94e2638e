// Doubles to text and back in the C locale's form ("." as the decimal point), as SAT text needs them.
#pragma once

#include "OdaCommon.h"

// Formats the value by the printf conversion format ('g', 'e' or 'f') with that precision into a
// buffer of at least 64 bytes.
ORVA_KIT_API void odDToStr(char* buffer, double value, char format, int precision);
// The value of the text's leading number; end (when given) points after it (at the text when none).
ORVA_KIT_API double odStrToD(const char* text, char** end = nullptr);
