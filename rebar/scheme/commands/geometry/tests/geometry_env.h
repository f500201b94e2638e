// Marks and placed bars for the scheme geometry's tests, in the host's working drawing.
#pragma once

#include "DbBlockTableRecord.h"
#include "YlRcBarReference.h"
#include "definition_env.h"

// A definition of the points under the mark, in the working drawing's bar dictionary.
inline OdDbObjectId AddDefinition(YlRcBarDefinitionPtr bar, const char16_t* mark) {
  bar->setNrItemSimple(mark);
  OdDbObjectId id;
  EXPECT_EQ(YlRcBarItems(hostDatabase()).mergeDef(bar.get(), id), 0);
  return id;
}

// A single bar of the definition placed in model space with the axes given.
inline OdDbObjectId PlaceBar(const OdDbObjectId& definition, const OdGePoint3d& at,
                             const OdGeVector3d& x = OdGeVector3d::kXAxis, const OdGeVector3d& y = OdGeVector3d::kYAxis,
                             const OdGeVector3d& z = OdGeVector3d::kZAxis) {
  OdDbObjectPtr r(new YlRcBarReference(at, x, y, z, OdDbObjectId(), definition, YlRcCoverArray(), 1.0), kOdRxObjAttach);
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(OdDbEntity::cast(r).get());
}
