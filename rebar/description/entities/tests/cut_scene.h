// Bar cuts for the tests and their probe plug-ins: a straight bar definition carrying a mark, and a cut
// of it appended to model space with a bar reference to take its definition from, listed in a cut view
// when one is given.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"

// A bar 1 long along X of that diameter, merged into the drawing's bar dictionary and given the mark.
inline OdDbObjectId MarkedBar(OdDbDatabase* db, const char16_t* mark, double diameter) {
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
  vertices.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0, false));
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                 OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, diameter,
                                                 u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0,
                                                 -1.0),
                           kOdRxObjAttach);
  OdDbObjectId definition;
  if (YlRcBarItems(db).mergeDef(bar.get(), definition) != 0) return OdDbObjectId();
  YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->setNrItemSimple(mark);
  return definition;
}

// The cut, of a bar of the definition, in model space (and in the view, when one is given).
inline OdDbObjectId AppendCut(OdDbDatabase* db, YlRcBarCut* cut, const OdDbObjectId& definition,
                              const OdDbObjectId& view = OdDbObjectId()) {
  OdDbObjectPtr reference(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  cut->setRefId(space->appendOdDbEntity(OdDbEntity::cast(reference).get()));
  if (!view.isNull()) cut->setCutViewId(view);
  const OdDbObjectId id = space->appendOdDbEntity(cut);
  if (!view.isNull()) YlRcCutView::cast(view.openObject(OdDb::kForWrite))->appendBarCutId(id);
  return id;
}
