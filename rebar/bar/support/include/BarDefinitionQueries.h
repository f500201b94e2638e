// Queries on marks and on the current element that the bar commands and dialogs ask again and again,
// the removal of the temporary definition (the one named "0"), and a definition made from points.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

// Releases and erases the definition "0"; true when there was one to erase.
extern "C" PVREOBAR_API bool DeleteTempDefinition();
// 1 when the drawing holds a definition of the mark, else 0.
extern "C" PVREOBAR_API int32_t IsItemDef(int32_t mark);

// Shapes 37 to 58 are the spatial ones.
PVREOBAR_API bool IsSpatialShapeDefinition(OdDbObjectId definitionId);
PVREOBAR_API bool MarkHasShapeType37To58(int32_t mark);
PVREOBAR_API bool MarkIsFreeLengthItem(int32_t mark);
// The element's number of cuts (the current element for a null id); 1 when it cannot be opened.
PVREOBAR_API int32_t CountElementCuts(OdDbObjectId elementId);

// A new definition under the first free mark through the points (one direction each), bent with
// bendSize at the inner points; result gets its id (or that of an equal definition already stored,
// null on failure) and transform the coordinate system recorded for the free mark.
PVREOBAR_API OdDbObjectId* CreateDefinitionFromPoints(OdDbObjectId* result, const OdGePoint3dArray& points,
                                                      const OdArray<OdGeVector3d>& directions, double bendSize,
                                                      double diameter, const char16_t* textA,
                                                      const char16_t* textB, OdGeMatrix3d& transform);
