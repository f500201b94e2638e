// The properties every converted entity shares: colour, level, visibility, line-style scale, weight and
// line style, and the conversions of single properties that the table steps use too.
#pragma once

#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DgElements.h"
#include "DgnExportContext.h"

namespace OV_DGN_EXPORT {

void copySymbology(OdDbEntity* entity, OdDgGraphicsElement* element, DgnExportContext* context);

OdUInt32 dgnColorIndexOf(const OdCmColor& color);
OdUInt32 dgnWeightOf(OdDb::LineWeight weight);
// Found, and the entry id of the DGN line style for the linetype.
bool lineStyleEntryOf(DgnExportContext* context, OdDbDatabase* dwg, OdDgDatabase* dgn, const OdDbObjectId& linetype,
                      OdInt32& entryId);
OdDgElementId continuousLineStyleOf(OdDgDatabase* dgn);
OdDgElementId defaultLevelOf(OdDgDatabase* dgn);
double lineStyleScaleOf(DgnExportContext* context, OdDgElement* element);

}  // namespace OV_DGN_EXPORT
