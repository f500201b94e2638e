// Dialog services the drawing input of the bar dialogs calls: the position of one bar of a row, and the
// axes of the active formwork's actual cut.
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

class YlRcBarRowReference;

// The matrix of the bar of the row that the selection marker names: bar marker - 1 when the marker is a
// bar number, else (marker - 1) / the definition's segment count (never below bar 0). The optional
// outputs get the bar's point, axes and number. False when the row's definition cannot be opened, and
// for a bar-number marker below 1 (no bar named).
PVREOBAR_API bool ComputeRowItemPosition(const YlRcBarRowReference* row, int32_t marker, OdGeMatrix3d& matrix,
                                         bool markerIsBarNumber, OdGePoint3d* point = nullptr,
                                         OdGeVector3d* x = nullptr, OdGeVector3d* y = nullptr,
                                         OdGeVector3d* z = nullptr, int32_t* barNumber = nullptr);
// The three axes of the actual cut of the active formwork into the work area's formworkCutAxes; false
// when the formwork or its cut cannot be opened or there is no actual cut.
PVREOBAR_API bool LoadActualFormworkCutAxes();
