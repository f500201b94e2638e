#include "RowCutBarPoint.h"

#include "RowCutCache.h"

// Kept, with the cut's matrices, for the cut asked last: a dimension's bounces ask one cut again and again.
OdGePoint3d GetRowCutBarPoint(const YlRcBarRowCut* row, OdInt32 bar) {
  return RowCutCache::instance().firstPointOfBar(row, bar);
}

OdGePoint3d GetRowCutBarPointById(const OdDbObjectId& rowCutId, OdInt32 bar) {
  if (!rowCutId.isValid()) return OdGePoint3d::kOrigin;
  return RowCutCache::instance().firstPointOfBarById(rowCutId, bar);
}
