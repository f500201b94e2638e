// The command that gives segments of bar schemes a slope-section direction (YlRcSlopSectDesc, text 10024):
// schemes selected and one direction for all their segments (or the direction of picked segments, or of
// all, taken away), or, by a keyword at the selection, one picked segment with its direction and side.
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class OdDbObjectId;
class UnitsAndInputs;

extern "C" PVREOBARSUMMARY_API void SlopSectDesc_cmd();

// The selection mode over the selected schemes.
PVREOBARSUMMARY_API void SetSlopeOfSchemes(UnitsAndInputs& units, const OdArray<OdDbObjectId>& schemes);
// The segment mode: one segment picked, its direction asked and the side of it picked.
PVREOBARSUMMARY_API void SetSlopeOfSegment(UnitsAndInputs& units);
// The keyword routine of the command's keyword-mode selections: notes the keyword and ends the selection
// with Enter sent to the view window.
PVREOBARSUMMARY_API int32_t OnSelectionKeyword(const char16_t* keyword);
