// A test plug-in for the host program: the element the cut insertion works on, until the formwork
// commands can make one. ROADELEMENT makes an element with two cuts ("A" and "B", so that the dialogs
// list them), a cut view of its second cut with the 2D image of that cut, and makes the element the
// current one; it prints the image's handle for the script's pick. ROADPLAN makes one with a plan cut for the ring and radial commands. ROADLOCK locks the current layer, so that a run can show the commands give the lock back.
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RxModule.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "formwork_element.h"

namespace {

const char16_t kGroup[] = u"PLACE_ROAD";

void makeElement(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  FormworkElement element(db, {-1, -1, -1, 1}, 2);
  const char16_t* const names[] = {u"A", u"B"};
  // Each cut outlined by its section of the element's box, 100 <= x <= 2000, 0 <= y <= 400, -500 <= z <= 500,
  // for new cuts to be laid across it.
  const OdGePoint3d outlines[2][4] = {{{100, 0, -500}, {100, 400, -500}, {100, 400, 500}, {100, 0, 500}},
                                      {{100, 200, -500}, {2000, 200, -500}, {2000, 200, 500}, {100, 200, 500}}};
  for (int i = 0; i < 2; ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
    cut.object()->setName(names[i]);
    for (int k = 0; k < 4; ++k) {
      OdDbLinePtr edge = OdDbLine::createObject();
      edge->setStartPoint(outlines[i][k]);
      edge->setEndPoint(outlines[i][(k + 1) % 4]);
      cut.object()->appendEntity(edge.get());
    }
  }
  const OdDbObjectId view = appendToModel(db, YlRcCutViewPtr(new YlRcCutView(element.id, element.cuts[1]),
                                                             kOdRxObjAttach).get());
  YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(element.cuts[1], 1.0), kOdRxObjAttach);
  image->setCutViewId(view);
  const OdDbObjectId imageId = appendToModel(db, image.get());
  {
    PvReoDbObjectPointer<YlRcFormwork> e(element.id, OdDb::kForWrite);
    e.object()->appendCutView(view);
  }
  SetActualFormwork(element.id);
  ovPrintf(u"ROADELEMENT element=%s cut=%s view=%s image=%s\n", element.id.getHandle().ascii().c_str(),
           element.cuts[1].getHandle().ascii().c_str(), view.getHandle().ascii().c_str(),
           imageId.getHandle().ascii().c_str());
}

// ROADPLAN: an element with a plan cut (the third, z = 300, outlined by the element's box) and a cut view of
// it with its 2D image, for the commands that lay bars in the plan.
void makePlanElement(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  FormworkElement element(db, {-1, -1, -1, 2}, 3);
  element.outline(2, {{100, 0, 300}, {2000, 0, 300}, {2000, 400, 300}, {100, 400, 300}});
  const OdDbObjectId view = appendToModel(db, YlRcCutViewPtr(new YlRcCutView(element.id, element.cuts[2]),
                                                             kOdRxObjAttach).get());
  YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(element.cuts[2], 1.0), kOdRxObjAttach);
  image->setCutViewId(view);
  const OdDbObjectId imageId = appendToModel(db, image.get());
  {
    PvReoDbObjectPointer<YlRcFormwork> e(element.id, OdDb::kForWrite);
    e.object()->appendCutView(view);
  }
  SetActualFormwork(element.id);
  ovPrintf(u"ROADPLAN element=%s cut=%s view=%s image=%s\n", element.id.getHandle().ascii().c_str(),
           element.cuts[2].getHandle().ascii().c_str(), view.getHandle().ascii().c_str(),
           imageId.getHandle().ascii().c_str());
}

void lockCurrentLayer(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbLayerTableRecordPtr(db->getCLAYER().safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  ovPrintf(u"ROADLOCK\n");
}

class RoadElementModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"ROADELEMENT", u"ROADELEMENT", OdEdCommand::kModal, makeElement);
    odedRegCmds()->addCommand(kGroup, u"ROADPLAN", u"ROADPLAN", OdEdCommand::kModal, makePlanElement);
    odedRegCmds()->addCommand(kGroup, u"ROADLOCK", u"ROADLOCK", OdEdCommand::kModal, lockCurrentLayer);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(RoadElementModule)
