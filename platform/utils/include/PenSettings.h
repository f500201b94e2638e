// The pen table of a plot configuration kept in the registry: one string value per colour number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "OdArray.h"
#include "OrvaUtilsApi.h"
#include "win/types.h"

struct ORVA_UTILS_API PenSettings {
    int32_t colour = -1;
    int32_t penNumber = -1;
    int32_t lineType = 0;
    int32_t penSpeed = 0;
    double weight = 0.0;

    // "Color-1" to "Color-<n-1>" of the open key into records 1 to n-1 (record 0 stays), each five numbers
    // separated by blanks: colour, pen, line type (ignored: 31), speed and weight. With inches, "Units"
    // too: true unless it is "_M". False at the first value that is missing or longer than 512 bytes.
    static bool readFromReg(HKEY key, OdArray<PenSettings>& pens, bool* inches);
};
static_assert(sizeof(PenSettings) == 24);
static_assert(offsetof(PenSettings, penSpeed) == 12);
static_assert(offsetof(PenSettings, weight) == 16);
