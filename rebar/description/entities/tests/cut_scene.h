// Bar cuts for the tests and their probe plug-ins: a straight bar definition carrying a mark, a cut of it
// appended to model space with a bar reference to take its definition from, listed in a cut view when one
// is given, and a single cut computed in the XY plane.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "Ge/GePlane.h"
#include "RxObject.h"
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

// A single cut of a bar of the given definition, moved to (x, y) in the view: the bar lies in the cut plane
// of the world's XY plane (a formwork cut's), the view looks along Z. Its formwork cut is the one given (an
// element's, which lists the bar later), else one made for it; that cut, the bar and its cut stand in
// model space, as the placing commands leave them (an object of no owner is lost to a DXF). The cut computes itself whenever it is
// filed.
inline OdDbObjectId singleCut(OdDbDatabase* db, const OdDbObjectId& definition, double x, double y = 0.0,
                              OdDbObjectId formworkCut = OdDbObjectId()) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  if (formworkCut.isNull())
    formworkCut = space->appendOdDbEntity(OdDbEntity::cast(odrxCreateObject(u"YlRcFormworkCut")).get());
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = definition;
  YlRcBarCutPtr cut(new YlRcBarCut(definition, space->appendOdDbEntity(bar.get()), formworkCut, nullptr,
                                   OdGePlane::kXYPlane, OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis),
                                   OdGeVector3d::kZAxis, OdDbObjectId()),
                    kOdRxObjAttach);
  cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(x, y, 0)));
  const OdDbObjectId id = space->appendOdDbEntity(cut.get());
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kFileFiler);
  cut->dwgOutFields(filer.get());
  return id;
}
