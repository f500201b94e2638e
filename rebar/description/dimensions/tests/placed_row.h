// A row cut of one straight bar from a to b (stored units) at each placement, with its bar definition and
// the row reference of a straight path behind it: what the arc dimension's tests, probe and bench stand
// their dimensions on.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"

// Null when the definition cannot be merged; the reference's id into `reference` when asked.
inline OdDbObjectId placedRowCut(OdDbDatabase* db, const OdGePoint3d& a, const OdGePoint3d& b,
                                 const OdArray<OdGeMatrix3d>& placements, const OdArray<bool>& inCut,
                                 OdDbObjectId* reference = nullptr) {
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(a, OdGeVector3d(), 0.0, false));
  vertices.append(new YlRcBarVertex(b, OdGeVector3d(), 0.0, false));
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                 OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01,
                                                 u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0,
                                                 -1.0),
                           kOdRxObjAttach);
  OdDbObjectId definition;
  if (YlRcBarItems(db).mergeDef(bar.get(), definition) != 0) return OdDbObjectId();
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = definition;
  row->angleInsert = -1.0;
  OdGePoint3dArray path;
  path.append(OdGePoint3d(0, 0, 0));
  path.append(OdGePoint3d(1000, 0, 0));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  row->appendDist(static_cast<double>(placements.size()) - 1.0, 100.0);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId referenceId = space->appendOdDbEntity(row.get());
  if (reference) *reference = referenceId;
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(referenceId);
  cut->setTransMatrixArray(placements, inCut);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  // Listed with its reference, as a cut view lists the cuts it makes: erasing the reference reaches the cut.
  row->appendBarCutIdSimple(cutId);
  return cutId;
}
