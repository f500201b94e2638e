// Row cuts for the tests: a row cut of a placed bar in model space whose bars sit at given x in the view.
#pragma once

#include <initializer_list>

#include "DbBlockTableRecord.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "definition_env.h"

// The cut's bars at the given x, each in the cut.
inline void PlaceRowBars(YlRcBarRowCut* cut, std::initializer_list<double> xs) {
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> inCut;
  for (double x : xs) {
    matrices.append(OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)));
    inCut.append(true);
  }
  cut->setTransMatrixArray(matrices, inCut);
}

// A new bar (up 0.5, across and down again) in the drawing.
inline OdDbObjectId AddRowBar(OdDbDatabase* db) {
  return db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0, 0.5}, {0.3, 0.4, 0.5}, {0.3, 0.4, 0}}).get());
}

// A row cut of a reference of the bar (a new one when none is given), appended to model space.
inline OdDbObjectId AppendRowCutOf(OdDbDatabase* db, std::initializer_list<double> xs,
                                   OdDbObjectId definition = OdDbObjectId()) {
  if (definition.isNull()) definition = AddRowBar(db);
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(space->appendOdDbEntity(OdDbEntity::cast(r).get()));
  PlaceRowBars(cut.get(), xs);
  return space->appendOdDbEntity(cut.get());
}
