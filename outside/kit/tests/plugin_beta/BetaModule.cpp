/*
 * Builds on the Alpha plug-in: derives BetaThing from AlphaThing and attaches a describer protocol
 * to AlphaThing's class. Start-up loads Alpha before touching its class. Stopping removes the
 * commands first, then the extension and the describer, and last the classes these depend on.
 */
#include "BetaThing.h"
#include "EdCommandStack.h"
#include "KitTestLog.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"

ODRX_CONS_DEFINE_MEMBERS(BetaThing, AlphaThing, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(BetaProtocol, OdRxObject)

namespace {

class AlphaDescriber : public BetaProtocol {
public:
  OdString describe(const OdRxObject* object) const override {
    AlphaThingPtr thing = AlphaThing::cast(object);
    // A BetaThing with value 7 reads "BetaThing 7"; -1 marks an object that is no AlphaThing.
    return OdString().format(u"%s %d", object->isA()->name().c_str(), thing.isNull() ? -1 : thing->value);
  }
};

// A command object as the system's modules make them: a static kit object counted by its wrapper.
class BetaCommand : public OdStaticRxObject<OdEdCommand> {
public:
  const OdString groupName() const override { return u"BETA_GROUP"; }
  const OdString globalName() const override { return u"_BETACMD"; }
  const OdString localName() const override { return u"BETACMD"; }
  void execute(OdEdCommandContext* context) override {
    BetaThingPtr thing = BetaThing::createObject();
    thing->value = 7;
    context->setArbitraryData(u"BETA-RAN", thing.get());
  }
  OdInt32 flags() const override { return kUsePickset; }
};

void betaFunction(OdEdCommandContext*) { throw OdEdCancel(); }

class BetaModule : public OdRxModule {
  OdSmartPtr<BetaProtocol> m_describer;

public:
  void initApp() override {
    // With false a failed load throws instead of giving null, so start-up ends here before
    // anything of Beta's is registered.
    odrxDynamicLinker()->loadModule(u"KitTestAlpha.tx", false);
    BetaThing::rxInit();
    BetaProtocol::rxInit();
    m_describer = OdRxObjectImpl<AlphaDescriber, BetaProtocol>::createObject();
    AlphaThing::desc()->addX(BetaProtocol::desc(), m_describer.get());
    OdSmartPtr<OdEdCommand> command = OdRxObjectImpl<BetaCommand>::createObject();
    odedRegCmds()->addCommand(command.get());
    odedRegCmds()->addCommand(u"BETA_GROUP", u"_BETACANCEL", u"BETACANCEL", 0, betaFunction);
    kitTestLog(u"beta init");
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(u"BETA_GROUP");
    AlphaThing::desc()->delX(BetaProtocol::desc());
    // Let go while BetaProtocol is still registered, as the describer is an object of a class
    // derived from it.
    m_describer.release();
    BetaProtocol::rxUninit();
    BetaThing::rxUninit();
    kitTestLog(u"beta uninit");
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(BetaModule)
