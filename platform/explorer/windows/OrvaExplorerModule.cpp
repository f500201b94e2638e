// OrvaExplorer.orx: the module object, the application object that loads OrvaExplorerRes.dll and the
// eleven commands that open the explorer window on a category or close it.
#include "EdCommandStack.h"
#include "OEXP_Explorer.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "SwitchResourceLanguage.h"
#include "ui/afx.h"
#include "win/msgbox.h"

namespace {

const char16_t* const kGroup = u"ORVA_COMMAND_ORVAEXPLORER";
const char16_t* const kResourceGroup = u"ORVAEXPLORERRES";
// The language library the application object started with; the command names come from it.
HINSTANCE g_languageHandle = nullptr;

int32_t languageSwitched(void*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // New windows take the library the switch found; one already open keeps its own.
  SwitchResourceLanguage();
  OEXP_Explorer::currentResourceHandle() = AfxGetStaticModuleState()->m_hCurrentResourceHandle;
  return 1;
}

class COrvaExplorerApp : public CWinApp {
public:
  COrvaExplorerApp() : CWinApp(u"OrvaExplorer") {}
  HINSTANCE LoadAppLangResourceDLL() {
    g_languageHandle = OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, nullptr,
                                                &languageSwitched, nullptr);
    return g_languageHandle;
  }
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    if (HINSTANCE library = LoadAppLangResourceDLL()) {
      AfxGetStaticModuleState()->m_hCurrentResourceHandle = library;
      OEXP_Explorer::currentResourceHandle() = library;
      return TRUE;
    }
    MessageBoxW(nullptr, u"Can't load OrvaExplorerRes.dll\nExplorer commands will be unavailable.",
                AppIdentity::getAppName().c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
};

COrvaExplorerApp theApp;

}  // namespace

ORVA_UI_DLL_ENTRY()

// The explorer's commands: names, group and the category each opens the window on.
class OrvaExplorerCommand : public OdStaticRxObject<OdEdCommand> {
public:
  OrvaExplorerCommand(uint32_t localNameId, const char16_t* localDefault, const char16_t* globalName)
      : m_localName(OvString::loadString(g_languageHandle, localNameId, localDefault, kResourceGroup)),
        m_globalName(globalName), m_groupName(kGroup) {
    if (m_localName.isEmpty() || m_globalName.isEmpty()) throw OdError(OdResult(3));
  }
  const OdString groupName() const override { return m_groupName; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  void execute(OdEdCommandContext* context) override;
  const OdRxModule* module() const override { return nullptr; }
  void undefine(bool) override { throw OdError(OdResult(3)); }
  OdInt32 flags() const override { return kModal; }
  virtual int category() const = 0;

private:
  OdString m_localName, m_globalName, m_groupName;
};

void OrvaExplorerCommand::execute(OdEdCommandContext* context) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto* orva = dynamic_cast<OrvaEdCommandContext*>(context);
  if (!orva) return;
  IOrvaServicesManager* services = getServicesManagerInterface(orva);
  if (!services) return;
  CWnd* main = CWnd::FromHandlePermanent(services->mainWindow());
  if (!main) return;
  int32_t lockedMdi = 0;
  if (IOrvaSysvarManager* sysvars = getSysvarManagerInterface(orva)) sysvars->getInt(u"WNDLMDI", lockedMdi);
  COrvaMainWindow* host = OrvaSharedGlobals::GetCMainWindow();
  if (lockedMdi != 0 || !host || host->documentWindowCount() > 0) {
    // The window outlives the command: it keeps the host's lasting context of the current drawing, not
    // the one this command runs in.
    IOrvaInterfaces* interfaces = orva->interfaces() ? orva->interfaces() : getOrvaInterfaces();
    OdEdCommandContext* lasting =
        interfaces && interfaces->getDocInternalInterface() ? interfaces->getDocInternalInterface()->currentCommandContext() : nullptr;
    OpenExplorerWindow(lasting ? lasting : orva, main, OEXP_Explorer::currentResourceHandle(), category());
    OrvaSharedGlobals::SetExplorerWindowIsOpen(true);
  } else if (IOrvaIOManager* io = getIOManagerInterface(orva)) {
    io->messageById(33838, 0, 0, 0);
  }
}

#define ORVA_EXPLORER_COMMAND(Class, id, local, global, number)                 \
  class Class : public OrvaExplorerCommand {                                    \
  public:                                                                       \
    Class() : OrvaExplorerCommand(id, local, global) {}                         \
    int category() const override { return number; }                            \
  };
ORVA_EXPLORER_COMMAND(ExplorerCommand, 2700, u"EXPLORER", u"_EXPLORER", -1)
ORVA_EXPLORER_COMMAND(ExpLayersCommand, 2704, u"EXPLAYERS", u"_EXPLAYERS", 0)
ORVA_EXPLORER_COMMAND(ExpLTypesCommand, 2705, u"EXPLTYPES", u"_EXPLTYPES", 1)
ORVA_EXPLORER_COMMAND(ExpFontsCommand, 2703, u"EXPFONTS", u"_EXPFONTS", 2)
ORVA_EXPLORER_COMMAND(ExpUCSCommand, 2706, u"EXPUCS", u"_EXPUCS", 3)
ORVA_EXPLORER_COMMAND(ExpViewsCommand, 2707, u"EXPVIEWS", u"_EXPVIEWS", 4)
ORVA_EXPLORER_COMMAND(ExpBlocksCommand, 2701, u"EXPBLOCKS", u"_EXPBLOCKS", 6)
ORVA_EXPLORER_COMMAND(ExpDimStylesCommand, 2702, u"EXPDIMSTYLES", u"_EXPDIMSTYLES", 7)
ORVA_EXPLORER_COMMAND(ExpXRefsCommand, 2708, u"EXPREFS", u"_EXPREFS", 8)
ORVA_EXPLORER_COMMAND(ExpLayoutsCommand, 2730, u"EXPLAYOUTS", u"_EXPLAYOUTS", 5)
#undef ORVA_EXPLORER_COMMAND

// EXPCLOSE: the window's close handling, when there is a window.
class ExpCloseCommand : public OrvaExplorerCommand {
public:
  ExpCloseCommand() : OrvaExplorerCommand(2712, u"EXPCLOSE", u"_EXPCLOSE") {}
  int category() const override { return -1; }
  void execute(OdEdCommandContext*) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (OEXP_Explorer* frame = OEXP_Explorer::instance()) frame->SendMessage(WM_CLOSE);
  }
};

namespace {
template <class T>
OdEdCommandPtr makeCommand() {
  return OdEdCommandPtr(static_cast<OdEdCommand*>(new OdRxObjectImpl<T>), kOdRxObjAttach);
}
}  // namespace

class OrvaExplorerModule : public OdRxModule {
public:
  void initApp() override { m_result = registerCommands(); }
  // An open window goes first: its code goes with the module, and the host's main window, which owns it,
  // would destroy it later through code no longer there.
  void uninitApp() override {
    {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      if (OEXP_Explorer* frame = OEXP_Explorer::instance()) frame->SendMessage(WM_CLOSE);
    }
    try {
      odedRegCmds()->removeGroup(OdString(kGroup));
      m_result = 5100;
    } catch (...) {
      m_result = -5001;
    }
    m_resources = nullptr;
    g_languageHandle = nullptr;
  }
  // The outcome of the last registration or removal: 5100, or -5001 when a step threw.
  int result() const { return m_result; }

private:
  int registerCommands() {
    m_resources = OEXP_Explorer::currentResourceHandle();
    try {
      for (OdEdCommandPtr command :
           {makeCommand<ExplorerCommand>(), makeCommand<ExpLayersCommand>(), makeCommand<ExpLTypesCommand>(),
            makeCommand<ExpFontsCommand>(), makeCommand<ExpUCSCommand>(), makeCommand<ExpViewsCommand>(),
            makeCommand<ExpBlocksCommand>(), makeCommand<ExpDimStylesCommand>(), makeCommand<ExpXRefsCommand>(),
            makeCommand<ExpCloseCommand>()})
        CommandUtils::registerCommand(command.get());
      // Layouts go onto the kit's stack directly.
      odedRegCmds()->addCommand(makeCommand<ExpLayoutsCommand>().get());
    } catch (...) {
      return -5001;
    }
    return 5100;
  }
  HINSTANCE m_resources = nullptr;
  int m_result = 0;
};

ODRX_DEFINE_DYNAMIC_MODULE(OrvaExplorerModule)
