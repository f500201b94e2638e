// The coordinate systems the definition factory recorded for the latest marks.
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "PvReoBarApi.h"

// Copies the matrix recorded for the mark, the newest record first; false (matrix unchanged) when the
// mark has none.
PVREOBAR_API bool GetStoredMarkTransform(int32_t mark, OdGeMatrix3d& matrix);
