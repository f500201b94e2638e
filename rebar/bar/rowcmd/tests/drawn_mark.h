// A mark as a drawing holds it and a row placed on it as a placing command places it.
#pragma once

#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"

// Stored marks live in their own frame (first vertex at the origin, first segment along X); the base
// matrix keeps where the shape was drawn. Copies made from a stored mark share that frame.
inline Orva::ErrorStatus storeDrawnMark(OdDbDatabase* db, YlRcBarDefinition* d, OdDbObjectId& id) {
  d->normalizeDefinition(nullptr);
  d->solveBar(true, false);
  return YlRcBarItems(db).mergeDef(d, id);
}

// The row's axes carry the mark's frame: the shape's base placement taken into the axes x, y, z, so the
// bars stand as the shape was drawn in those axes.
inline void setAxesThroughBase(YlRcBarRowReference* row, const OdGeMatrix3d& base, const OdGeVector3d& x,
                               const OdGeVector3d& y, const OdGeVector3d& z) {
  OdGePoint3d origin;
  OdGeVector3d bx, by, bz;
  base.getCoordSystem(origin, bx, by, bz);
  const auto into = [&](const OdGeVector3d& v) { return v.x * x + v.y * y + v.z * z; };
  row->setCoordSystem(into(bx), into(by), into(bz), true);
}
