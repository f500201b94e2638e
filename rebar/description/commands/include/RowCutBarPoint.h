// Where the bars of a row cut stand in the drawing, as the row dimensions measure a curved row's ends.
#pragma once

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "PvReoDescriptionApi.h"

class YlRcBarRowCut;

// A reference corner of the row cut's bar shape placed at bar `bar`: the shape's vertex (drawing units)
// with the smallest y when the first placed bar's X axis lies along the drawing's X axis, else the one
// with the smallest x; placed by the cut matrix times that bar's placement (left in the shape's own
// coordinates for a bar without one). Kept with the cut's matrices for the cut asked last, until a row
// dimension closes (RowCutCache). The placed origin when the shape has no vertex; the origin for no cut.
PVREODESCRIPTION_API OdGePoint3d GetRowCutBarPoint(const YlRcBarRowCut* row, OdInt32 bar);
// The same for a row cut given by id; the drawing origin when the id is not valid or does not open as a
// row cut.
PVREODESCRIPTION_API OdGePoint3d GetRowCutBarPointById(const OdDbObjectId& rowCutId, OdInt32 bar);
