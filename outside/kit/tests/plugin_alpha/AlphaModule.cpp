/*
 * Registers two classes, a command and a command-stack reactor when the module starts, and logs
 * its start and stop. AlphaThing is registered before AlphaSub, which derives from it, and
 * unregistered after it. The command group is removed before both, since its command creates an
 * AlphaThing.
 */
#include "AlphaThing.h"
#include "EdCommandStack.h"
#include "KitTestLog.h"
#include "RxModule.h"

ODRX_DXF_DEFINE_MEMBERS(AlphaThing, OdRxObject, RXIMPL_CONSTR, 23, 1, 1, u"ALPHATHING", u"AlphaThing | Description: test")
ODRX_CONS_DEFINE_MEMBERS(AlphaSub, AlphaThing, RXIMPL_CONSTR)

void AlphaThing::copyFrom(const OdRxObject* source) {
  AlphaThingPtr other = AlphaThing::cast(source);
  // The source may be null, hence the test before isA() names its class in the error.
  if (other.isNull()) throw OdError_NotThatKindOfClass(source ? source->isA() : nullptr, desc());
  value = other->value;
}

namespace {

void alphaCommand(OdEdCommandContext* context) {
  context->setArbitraryData(u"ALPHA-RAN", AlphaThing::createObject().get());
}

class AlphaCommandWatch : public OdEdCommandStackReactor {
public:
  void commandAdded(OdEdCommand* command) override {
    // Other groups are ignored, so the module's own ALPHACMD, added after the reactor, leaves no
    // line.
    if (command->groupName() == u"RXTEST") kitTestLog(u"alpha saw " + command->globalName());
  }
};

class AlphaModule : public OdRxModule {
public:
  void initApp() override {
    // Never removed, on purpose: the kit must drop it when the module goes.
    odedRegCmds()->addReactor(OdRxObjectImpl<AlphaCommandWatch>::createObject().get());
    AlphaThing::rxInit();
    AlphaSub::rxInit();
    odedRegCmds()->addCommand(u"ALPHA_GROUP", u"_ALPHACMD", u"ALPHACMD", OdEdCommand::kModal, alphaCommand);
    kitTestLog(u"alpha init");
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(u"ALPHA_GROUP");
    AlphaSub::rxUninit();
    AlphaThing::rxUninit();
    kitTestLog(u"alpha uninit");
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(AlphaModule)
