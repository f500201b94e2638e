// Laying rows along a line or a path: what the laying flows of the cut insertion share with the row
// commands.
#pragma once

#include "Ge/GePlane.h"
#include "Ge/GePoint3dArray.h"
#include "PvReoBarApi.h"

class OdDbLine;
class OdDbPolyline;

// Where the line (as a bounded segment) crosses the polyline, arcs included: the points of the first
// segment in vertex order that it meets, appended to points. 0 when points were appended, else 5 (also
// for a polyline of fewer than two vertices). kind and plane are not used.
PVREOBAR_API int IntersectPolylineWithLineEntity(const OdDbPolyline* polyline, const OdDbLine* line, int kind,
                                                 const OdGePlane* plane, OdGePoint3dArray& points);
