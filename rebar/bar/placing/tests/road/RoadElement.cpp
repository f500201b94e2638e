// A test plug-in for the host program: the element the cut insertion works on, until the formwork
// commands can make one. ROADELEMENT makes an element with two cuts ("A" and "B", so that the dialogs
// list them), a cut view of its second cut with the 2D image of that cut, and makes the element the
// current one; it prints the image's handle for the script's pick. ROADLOCK locks the current layer, so that a run can show the commands give the lock back.
#include "DbDatabase.h"
#include "DbHostAppServices.h"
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
  for (int i = 0; i < 2; ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
    cut.object()->setName(names[i]);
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

void lockCurrentLayer(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbLayerTableRecordPtr(db->getCLAYER().safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  ovPrintf(u"ROADLOCK\n");
}

class RoadElementModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"ROADELEMENT", u"ROADELEMENT", OdEdCommand::kModal, makeElement);
    odedRegCmds()->addCommand(kGroup, u"ROADLOCK", u"ROADLOCK", OdEdCommand::kModal, lockCurrentLayer);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(RoadElementModule)
