// What the tests of a bar left in an erased element cut build: a bar the cut's erase cannot open, and a
// described bar cut in a view of its cut. Include it in one file of a test program.
#pragma once

#include <functional>

#include "DbSymbolTable.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"

// A bar as the drawing kit gives it on a locked layer: it does not open for write while the layer is locked,
// so an erase that opens bars for write passes it over (the kit's stand-in opens such bars). The program
// registers the class (rxInit) while it uses it.

class LockedLayerBar : public YlRcBarReference {
public:
  ODRX_DECLARE_MEMBERS(LockedLayerBar);
  OdResult subOpen(OdDb::OpenMode mode) override {
    constexpr int kOnLockedLayer = 95;
    if (mode == OdDb::kForWrite && !layerId().isNull()) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId().openObject());
      if (!layer.isNull() && layer->isLocked()) return static_cast<OdResult>(kOnLockedLayer);
    }
    return YlRcBarReference::subOpen(mode);
  }
};
ODRX_DXF_DEFINE_MEMBERS(LockedLayerBar, YlRcBarReference, DBOBJECT_CONSTR, 31, 1, 0, u"LOCKEDLAYERBAR", u"Tests")

// A bar cut of the bar in a new view of its formwork cut (element's), the view's origin at viewAt; the
// entities go into the model space through inModel.
inline OdDbObjectId BarCutInView(const std::function<OdDbObjectId(OdDbEntity*)>& inModel, const OdDbObjectId& of,
                                 const OdDbObjectId& cut, const OdDbObjectId& element, const OdGePoint3d& viewAt) {
  YlRcCutViewPtr view(new YlRcCutView(element, cut), kOdRxObjAttach);
  view->setCoordSystem(viewAt, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  const OdDbObjectId viewId = inModel(view.get());
  view.release();
  YlRcBarCutPtr made = YlRcBarCut::createObject();
  made->setRefId(of);
  made->setFormCutId(cut);
  made->setCutViewId(viewId);
  const OdDbObjectId id = inModel(made.get());
  YlRcCutViewPtr(viewId.safeOpenObject(OdDb::kForWrite))->appendBarCutId(id);
  return id;
}
