// A lightweight polyline filed as a shape of world points. The kit holds it in plan with an elevation, and
// off the XY plane world to plan and back is not exact: each filing would move it again in its last bits.
// So the shape read is kept with the record its polyline files as just after the read, and while the
// polyline still files that record the shape read is filed again. A changed polyline files as itself.
#pragma once

#include <vector>

#include "DbPolyline.h"
#include "YlShPolyline.h"

struct FiledShape {
  YlShPolylinePtr shape;
  std::vector<OdUInt8> record;
};

// The shape the polyline files as; an empty one for none.
YlShPolylinePtr shapeOfPolyline(const OdDbPolyline* polyline);
// The shape read, kept for the polyline made from it (null when it had no vertices).
FiledShape keepShape(const YlShPolylinePtr& read, const OdDbPolyline* made);
// Files the polyline: as the shape kept when it still files as it did after the read, else as itself.
void fileShape(OdDbDwgFiler* filer, const OdDbPolyline* polyline, const FiledShape* kept);
