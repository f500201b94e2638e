// A row of bars with its row cut, and the plug-ins the dimensions need, for the dimension tests.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "description_module.h"

// A row cut of bars placed along X at the given positions (NAN: not in the cut), with the row reference
// of the straight path from 0 to `length` behind it.
struct Row {
  OdDbObjectId cutId;
  OdDbObjectId referenceId;
};
// The bars stand across the row: their shape runs along Y, so the chain runs along X.
inline Row makeRow(OdDbDatabase* db, std::initializer_list<double> xs, double length = 0.0, double first = 0.0,
                   double last = 0.0, std::initializer_list<V> shape = {{0, 0, 0}, {0, 0.2, 0}},
                   std::initializer_list<std::pair<double, double>> runs = {}, double y = 0.0,
                   OdDbObjectId definition = OdDbObjectId()) {
  if (definition.isNull()) {
    YlRcBarDefinitionPtr bar = makeBar(shape);
    EXPECT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
  }
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = definition;
  row->angleInsert = -1.0;
  OdGePoint3dArray path;
  path.append(OdGePoint3d(0, y, 0));
  path.append(OdGePoint3d(length > 0 ? length : 1000.0, y, 0));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  if (runs.size() == 0) row->appendDist(static_cast<double>(xs.size() - 1), 100.0);
  for (const auto& run : runs) row->appendDist(run.first, run.second);
  row->prvOds = row->prvOdsBase = first;
  row->posOds = row->posOdsBase = last;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  Row made;
  made.referenceId = space->appendOdDbEntity(row.get());
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(made.referenceId);
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (double x : xs) {
    placements.append(OdGeMatrix3d::translation(OdGeVector3d(std::isnan(x) ? 0.0 : x, y, 0)));
    inCut.append(!std::isnan(x));
  }
  cut->setTransMatrixArray(placements, inCut);
  made.cutId = space->appendOdDbEntity(cut.get());
  // Listed with its reference, as a cut view lists the cuts it makes: erasing the reference reaches the cut.
  row->appendBarCutIdSimple(made.cutId);
  return made;
}


// The element the bars lie in, as the commands leave it: a formwork element with one cut in the XY plane
// that lists the bars' references, each reference and its cut (a row cut or a single one) naming that cut.
// Appended after everything else, so that the handles made before it stay, unless made beforehand for
// single cuts to name.
struct ElementCut {
  OdDbObjectId element, cut;
};
inline ElementCut makeElementCut(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  YlRcFormworkPtr element = YlRcFormwork::createObject();
  const OdDbObjectId elementId = space->appendOdDbEntity(element.get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(u"A");
  cut->setFormworkId(elementId);
  cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  element->appendFormworkCut(cut.get(), false);
  return {elementId, cutId};
}
inline ElementCut placeInElementCut(OdDbDatabase* db, const std::vector<OdDbObjectId>& rowCuts,
                                    ElementCut made = ElementCut()) {
  if (made.cut.isNull()) made = makeElementCut(db);
  YlRcFormworkCutPtr cut = made.cut.safeOpenObject(OdDb::kForWrite);
  for (const OdDbObjectId& rowCutId : rowCuts) {
    YlRcBarCutPtr rowCut = rowCutId.safeOpenObject(OdDb::kForWrite);
    rowCut->setFormCutId(made.cut);
    YlRcBarReferencePtr reference = rowCut->getRefId().safeOpenObject(OdDb::kForWrite);
    reference->setFormworkCutId(made.cut);
    reference.release();
    cut->appendBarReference(rowCut->getRefId());
  }
  return made;
}

inline void loadDimensionModules() {
  const OdString cuts(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  if (odrxDynamicLinker()->getModule(OdString(u"PvReoCutView.orx")).isNull())
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(cuts, false).isNull());
  loadDescriptionModule();
}

// A regular row dimension of `D` (a test's own subclass with the members it reads) over bars first..last
// of `cuts`.
template <class D>
OdSmartPtr<D> rowDimensionOf(const OdDbObjectIdArray& cuts, OdInt32 first, OdInt32 last) {
  OdSmartPtr<D> d(new D(), kOdRxObjAttach);
  d->isARow = true;
  d->isRegular = true;
  d->barIds = cuts;
  d->firstDescribedBar = first;
  d->lastDescribedBar = last;
  d->realDirVec = OdGeVector3d::kXAxis;
  return d;
}

// A row cut of 7 bars on a circle of radius 1000 about `centre`, 10 degrees apart from the X axis on, each
// turned with its place, with its row reference along the arc.
inline OdDbObjectId makeArcRow(OdDbDatabase* db, const OdGePoint3d& centre) {
  const double r = 1000.0, step = M_PI / 18.0;
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {0, 0.2, 0}});
  OdDbObjectId definition;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
  YlRcBarRowReferencePtr reference = YlRcBarRowReference::createObject();
  reference->barDefinitionId = definition;
  reference->angleInsert = -1.0;
  OdGePoint3dArray path({centre + OdGeVector3d(r, 0, 0),
                         centre + OdGeVector3d(r * std::cos(6 * step), r * std::sin(6 * step), 0)});
  OdGeDoubleArray bulges;
  bulges.append(std::tan(6 * step / 4.0));
  bulges.append(0.0);
  reference->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  reference->appendDist(6.0, r * step);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId referenceId = space->appendOdDbEntity(reference.get());
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(referenceId);
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (int i = 0; i < 7; ++i) {
    const double a = i * step;
    placements.append(OdGeMatrix3d::translation(centre.asVector() + OdGeVector3d(r * std::cos(a), r * std::sin(a), 0)) *
                      OdGeMatrix3d::rotation(a, OdGeVector3d::kZAxis));
    inCut.append(true);
  }
  cut->setTransMatrixArray(placements, inCut);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  reference->appendBarCutIdSimple(cutId);
  return cutId;
}
