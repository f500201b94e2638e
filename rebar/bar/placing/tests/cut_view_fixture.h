// A cut view of a formwork cut as the placing commands meet one: it cuts in the plane of that cut,
// looking along its normal, holds the cut as its formwork cut and lists the cut's 2D image.
#pragma once

#include <gtest/gtest.h>

#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"

inline void CutAlongItsCut(const OdDbObjectId& viewId, const OdDbObjectId& cutId, const OdDbObjectId& imageId) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    ASSERT_EQ(cut.openStatus(), eOk);
    cut.object()->getCoordSystem(o, x, y, z);
  }
  PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForWrite);
  ASSERT_EQ(view.openStatus(), eOk);
  view.object()->setCutPlane(OdGePlane(o, z));
  view.object()->setCutDepthView(z.normal());
  view.object()->setFormCuts(OdArray<OdDbObjectId>({cutId}));
  if (!imageId.isNull()) view.object()->appendCutCuts2d(imageId);
}
