// PvQuickSelect.orx: the module object and the quick-select command.
#include "EdCommandStack.h"
#include "OrvaCommon.h"
#include "QuickSelectCommand.h"
#include "QuickSelectState.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "ui/afx.h"

namespace {
// Registration and removal both use this pair, so the two must stay the same for removeCmd() to
// find the command.
const char16_t* const kGroup = u"QUICKSELECT";
const char16_t* const kGlobalName = u"_QSELECT";
}  // namespace

class PvQuickSelectCommand : public OdEdCommand {
public:
  const OdString groupName() const override { return m_groupName; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  void execute(OdEdCommandContext* context) override {
    // Makes this module's state current until execute() returns, so that resource lookups in the
    // dialog code go to this module and not to the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    qselect::runCommand(context);
  }
  OdInt32 flags() const override { return kRedraw; }

  // Filled by initApp() before the command is registered, because the name getters simply return
  // them.
  OdString m_localName;
  OdString m_globalName;
  OdString m_groupName;
};

class PvQuickSelectModule : public OdRxModule {
public:
  void initApp() override {
    // The instance handle is stored before text(4007) is asked for the local name.
    qselect::moduleInstance() = static_cast<HINSTANCE>(sysData());
    qselect::currentValue();
    OdSmartPtr<PvQuickSelectCommand> command = OdRxObjectImpl<PvQuickSelectCommand>::createObject();
    command->m_groupName = kGroup;
    command->m_globalName = kGlobalName;
    command->m_localName = OdString(qselect::text(4007));
    CommandUtils::registerCommand(command.get());
  }
  void uninitApp() override { odedRegCmds()->removeCmd(OdString(kGroup), OdString(kGlobalName)); }
};

ODRX_DEFINE_DYNAMIC_MODULE(PvQuickSelectModule)
