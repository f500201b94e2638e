// The sides of a catalogue shape's picture: for a side the user picked (0 to 5), the index of the
// direction its cover is measured in and of the vertex that lies on it, in the lists a catalogue run
// leaves in the work area. The direction list first gets the bar's two outward end directions appended.
#pragma once

#include <cstdint>

#include "BarDialogParams.h"
#include "PvReoBarApi.h"

// Appends the outward directions at the bar's start and at its end, made unit, to the work area's cover
// directions. Run once after the catalogue has filled the work area for the record. False only for a
// null record.
PVREOBAR_API bool AppendEndCoverDirections(const BarDialogParams* params);
// The direction index of a side; 0 for a side the picture does not offer. A type without a row traces
// "Bad type shape" and answers 0.
PVREOBAR_API int32_t SideDirectionIndex(int32_t shapeType, int32_t side);
// The vertex index of a side; 0 for a side the picture does not offer and for a type without a row,
// where 57 and 58 answer the side itself.
PVREOBAR_API int32_t SideVertexIndex(int32_t shapeType, int32_t side);
