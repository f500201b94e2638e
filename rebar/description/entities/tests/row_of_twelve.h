// A row of 12 bars of Ø 12 at 150 (mark "7") in a cut view that looks along the row, so that every bar
// stands at one spot, and a bar description "&N&P&D1 &A1" of its first bar: made in the tests and, by the
// tests' plug-in, in the host program (the row cut's placements are not filed, so the drawing is made
// where it is laid out). The row lies in a formwork element whose cut the view is made from, as the
// creation command leaves every view.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"

// The description's id; the row cut's goes to `cutId` when asked.
inline OdDbObjectId MakeDescribedRowOfTwelve(OdDbDatabase* db, OdDbObjectId* cutId = nullptr) {
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
  vertices.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0, false));
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                 OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012,
                                                 u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x",
                                                 -1.0, -1.0),
                           kOdRxObjAttach);
  OdDbObjectId definition;
  if (YlRcBarItems(db).mergeDef(bar.get(), definition) != 0) return OdDbObjectId();
  YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->setNrItemSimple(u"7");

  // 1800 long: 75, 11 spaces of 150, 75.
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = definition;
  row->angleInsert = -1.0;
  OdGePoint3dArray path;
  path.append(OdGePoint3d(0, 0, 0));
  path.append(OdGePoint3d(1800, 0, 0));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  row->appendDist(11, 150);
  row->prvOds = row->prvOdsBase = 75;
  row->posOds = row->posOdsBase = 75;

  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // The view looks along X: the bars' offsets along the row go into the depth.
  OdGeMatrix3d alongRow;
  alongRow.setCoordSystem(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis);
  YlRcFormworkPtr element = YlRcFormwork::createObject();
  const OdDbObjectId elementId = space->appendOdDbEntity(element.get());
  YlRcFormworkCutPtr formworkCut = YlRcFormworkCut::createObject();
  formworkCut->setName(u"A");
  formworkCut->setFormworkId(elementId);
  formworkCut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis);
  const OdDbObjectId formworkCutId = space->appendOdDbEntity(formworkCut.get());
  element->appendFormworkCut(formworkCut.get(), false);
  row->setFormworkCutId(formworkCutId);
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  const OdDbObjectId rowId = space->appendOdDbEntity(row.get());
  cut->setRefId(rowId);
  cut->setFormCutId(formworkCutId);
  formworkCut->appendBarReference(rowId);
  YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->appendFormworkCut(formworkCutId);
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (int i = 0; i < 12; ++i) {
    placements.append(OdGeMatrix3d::translation(OdGeVector3d(150.0 * i, 0, 0)));
    inCut.append(true);
  }
  cut->setTransMatrixArray(placements, inCut);
  cut->setCutMatrix(alongRow.inverse());
  YlRcCutViewPtr view(new YlRcCutView(elementId, formworkCutId), kOdRxObjAttach);
  const OdDbObjectId viewId = space->appendOdDbEntity(view.get());
  element->appendCutView(viewId);
  cut->setCutViewId(viewId);
  const OdDbObjectId cutOfRow = space->appendOdDbEntity(cut.get());
  view->appendBarCutId(cutOfRow);
  if (cutId) *cutId = cutOfRow;
  YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(0, 500, 0), OdGePoint3d(), 0, cutOfRow, u"&N&P&D1 &A1"),
                          kOdRxObjAttach);
  const OdDbObjectId id = space->appendOdDbEntity(d.get());
  d->notifyBarCut();
  return id;
}
