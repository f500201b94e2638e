// The first viewports of a new sheet, made when its graphics are built.
#pragma once

#include "DbObjectId.h"
#include "OvHost.h"

class OdDbDatabase;

// Gives the sheet of that block, while it has no viewport entity, its own viewport (number 1, the whole
// paper) and a first floating one (number 2) on the printable area, showing the model's extents in plan.
// The paper is the layout's paper size less its margins (millimetres); a sheet without a paper size takes
// the drawing's limits. False when nothing was made (a sheet with viewports, a block without a layout).
ORVA_HOST_API bool DefaultLayoutMViewCreator(const OdDbObjectId& blockId, OdDbDatabase* database);
