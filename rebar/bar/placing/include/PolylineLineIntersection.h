// Where a line segment crosses a lightweight polyline of straight and arc segments.
#pragma once

#include <cstdint>

#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3dArray.h"
#include "PvReoBarApi.h"

// The first segment of the polyline (in vertex order) that the line from the entity's start to its end
// meets gives its points (two for an arc it crosses twice), appended; 0, or 5 when nothing is met or
// the polyline has fewer than two vertices. The kind and the plane are accepted and not used.
PVREOBAR_API int IntersectPolylineWithLineEntity(const OdDbPolyline* polyline, const OdDbLine* line, int32_t kind,
                                                 const OdGePlane* plane, OdGePoint3dArray& points);
