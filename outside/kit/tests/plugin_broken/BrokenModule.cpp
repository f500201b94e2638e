/*
 * Registers a class and a command and then fails its start-up on a class name that is already
 * taken. The failure comes last, so there is something for the linker to take back; uninitApp
 * itself only logs.
 */
#include "EdCommandStack.h"
#include "KitTestLog.h"
#include "RxModule.h"

namespace {

class BrokenThing : public OdRxObject {
  ODRX_DECLARE_MEMBERS(BrokenThing);
};

void brokenCommand(OdEdCommandContext*) {}

class BrokenModule : public OdRxModule {
public:
  void initApp() override {
    kitTestLog(u"broken init");
    BrokenThing::rxInit();
    odedRegCmds()->addCommand(u"BROKEN_GROUP", u"_BROKENCMD", u"BROKENCMD", 0, brokenCommand);
    // Already registered by KitTestAlpha.tx: throws the kit's error 313.
    newOdRxClass(u"AlphaThing", OdRxObject::desc());
  }
  void uninitApp() override { kitTestLog(u"broken uninit"); }
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(BrokenThing, OdRxObject, RXIMPL_CONSTR)

ODRX_DEFINE_DYNAMIC_MODULE(BrokenModule)
