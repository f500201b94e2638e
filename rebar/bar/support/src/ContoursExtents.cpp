/*
 * Merges the extents of several contour entities into one box in plan. Entities that cannot be
 * opened or have no extents are skipped.
 */
#include "BarContourLayout.h"

#include <algorithm>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"

bool GetContoursExtents(const OdDbObjectIdArray& contours, OdGePoint3d& minimum, OdGePoint3d& maximum) {
  bool any = false;
  for (const OdDbObjectId& id : contours) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    const OdDbEntity* entity = OdDbEntity::cast(object).get();
    OdGeExtents3d extents;
    if (!entity || entity->getGeomExtents(extents) != eOk) continue;
    const OdGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    if (!any) {
      // The heights are those of the first contour.
      minimum = low;
      maximum = high;
      any = true;
      continue;
    }
    minimum.x = std::min(minimum.x, low.x);
    minimum.y = std::min(minimum.y, low.y);
    maximum.x = std::max(maximum.x, high.x);
    maximum.y = std::max(maximum.y, high.y);
  }
  // False means no contour could be measured; minimum and maximum then keep the caller's values.
  return any;
}
