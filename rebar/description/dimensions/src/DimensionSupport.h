// What the row dimension's units share: opening the objects it measures and the placements of a row cut.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "YlRcBarCut.h"

// Read access, also while the object is open for write or undo elsewhere.
inline OdResult openForRead(const OdDbObjectId& id, OdDbObjectPtr& object) {
  OdResult status = id.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
  return status;
}

// The placement of each bar of a row cut in the drawing; null entries for bars not in the cut.
struct RowBars {
  OdGeMatrix3d cut;
  OdArray<const OdGeMatrix3d*> placements;
  explicit RowBars(const YlRcBarRowCut& row) : cut(row.getCutMatrix()) { row.getTransMatrixArray(placements); }
  bool has(int k) const { return k >= 0 && static_cast<unsigned>(k) < placements.length() && placements[k]; }
  // The cut matrix after bar k's placement; the cut matrix alone for a bar without one.
  OdGeMatrix3d matrix(int k) const { return has(k) ? cut * *placements[k] : cut; }
  OdGePoint3d position(int k) const { return matrix(k) * OdGePoint3d::kOrigin; }
  // The direction the spacings of a row that is not regular are measured along: the Z axis of its first
  // described bar as drawn, flat; X when that is nothing.
  OdGeVector3d along(int firstBar) const {
    OdGeVector3d v = has(firstBar) ? (cut * *placements[firstBar]) * OdGeVector3d::kZAxis : OdGeVector3d();
    v.z = 0.0;
    return v.isZeroLength() ? OdGeVector3d::kXAxis : v.normal();
  }
};

inline OdGePoint3d flatPoint(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}
inline OdGeVector3d flatVector(OdGeVector3d v) {
  v.z = 0.0;
  return v;
}
