// Rows for the benchmarks that draw them: a straight row of placed bars along X with its cut, and a row
// dimension of the cut as a description command places it, with its description.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlShBarRowDimension.h"

namespace orvabench {

// The members a description command fills in when it places a dimension.
struct PlacedDimension : YlShBarRowDimension {
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimAllBars;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::realDirVec;
};

// How a cut view shows a row's cut: its cut and depth planes, the direction it looks along and the layout
// of the cut in the drawing; the bars drawn as projected.
struct RowCutView {
  OdGePlane cutPlane, depthPlane;
  OdGeVector3d seenAlong;
  OdGeMatrix3d layout;
};

// A row of `bars` bars of the definition, `spacing` apart from (0, y), in the element cut when one is
// given; answers its cut, seen as the view shows it (without one, the cut has no view's planes and draws
// nothing).
inline OdDbObjectId appendRowWithCut(OdDbDatabase* db, OdDbBlockTableRecord* space, const OdDbObjectId& definition,
                                     double y, int bars, double spacing, const OdDbObjectId& elementCut,
                                     OdDbObjectId& reference, const RowCutView* view = nullptr) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->setDatabaseDefaults(db);
  row->barDefinitionId = definition;
  if (!elementCut.isNull()) row->setFormworkCutId(elementCut);
  row->angleInsert = -1.0;
  OdGePoint3dArray path;
  path.append(OdGePoint3d(0, y, 0));
  path.append(OdGePoint3d(spacing * (bars - 1), y, 0));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  row->appendDist(bars - 1, spacing);
  reference = space->appendOdDbEntity(row.get());
  row.release();
  YlRcBarRowCutPtr cut = view ? YlRcBarRowCutPtr(new YlRcBarRowCut(definition, OdDbObjectId(), OdDbObjectId(),
                                                                    OdArray<void*>(), view->cutPlane, view->depthPlane,
                                                                    view->seenAlong, OdDbObjectId()),
                                                  kOdRxObjAttach)
                              : YlRcBarRowCut::createObject();
  if (view) {
    cut->setCutMatrix(view->layout);
    cut->setProjectStyle(false, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, Mobrel::TzDrawCutChoice(),
                         Mobrel::TzDrawCutChoice());
  }
  cut->setDatabaseDefaults(db);
  cut->setRefId(reference);
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (int k = 0; k < bars; ++k) {
    placements.append(OdGeMatrix3d::translation(OdGeVector3d(spacing * k, y, 0)));
    inCut.append(true);
  }
  cut->setTransMatrixArray(placements, inCut);
  return space->appendOdDbEntity(cut.get());
}

// The dimension of bars first..last of the row cut, its extension lines `extension` long, and the
// description it places (null when it placed none); answers the dimension.
inline OdDbObjectId appendRowDimension(OdDbDatabase* db, OdDbBlockTableRecord* space, const OdDbObjectId& rowCut,
                                       int first, int last, double extension, OdDbObjectId& description) {
  OdSmartPtr<PlacedDimension> d(new PlacedDimension(), kOdRxObjAttach);
  d->setDatabaseDefaults(db);
  d->isARow = true;
  d->isRegular = true;
  d->barIds = OdDbObjectIdArray({rowCut});
  d->firstDescribedBar = first;
  d->lastDescribedBar = last;
  d->realDirVec = OdGeVector3d::kXAxis;
  d->reorganize(true);
  d->descType = 3;
  d->dimTextStyle = 0;
  d->dimAllBars = false;
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = extension;
  d->reorganize(false);
  const OdDbObjectId id = space->appendOdDbEntity(d.get());
  const OdDbObjectId none;
  description = OdDbObjectId();
  d->autoPlaceOneDesc(first, last, u"", u"", false, false, description, none, none, none, none, 0, OdGeVector3d(), -1.0,
                      OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin);
  d->notifyObjects();
  return id;
}

}  // namespace orvabench
