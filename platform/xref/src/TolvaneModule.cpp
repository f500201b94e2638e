// Tolvane.orx: the module object, the three reference commands and the application object that loads
// the module's language resource library.
#include "EdCommandStack.h"
#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "SwitchResourceLanguage.h"
#include "XRefModule.h"
#include "ui/afx.h"
#include "win/msgbox.h"

namespace {

// Registration and removal both use this group; a command is not found for removal under another
// one.
const char16_t* const kGroup = u"ORVA_COMMAND_XREF";

// Called by the resource loader when the language changes. The switch puts a new library into the
// module state, and the shared reference is updated from there so that both name the same one.
int32_t languageSwitched(void*) {
  SwitchResourceLanguage();
  tolvane::resourceLibrary() = AfxGetStaticModuleState()->m_hCurrentResourceHandle;
  return 1;
}

class CTolvaneApp : public CWinApp {
public:
  CTolvaneApp() : CWinApp(u"Tolvane") {}
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    // A reference, so the load below also fills the handle that languageSwitched and uninitApp
    // use. A library that is already set is kept and not loaded again.
    HINSTANCE& library = tolvane::resourceLibrary();
    if (!library)
      library = OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, nullptr,
                                         &languageSwitched, nullptr);
    if (library) {
      AfxGetStaticModuleState()->m_hCurrentResourceHandle = library;
      return TRUE;
    }
    MessageBoxW(nullptr, u"Can't load TolvaneRes.dll\nXREF commands will be unavailable.",
                AppIdentity::getAppName().c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
};

CTolvaneApp theApp;

// Holds the names that initApp fills in before it registers the command.
class CommandNames : public OdEdCommand {
public:
  const OdString groupName() const override { return m_groupName; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  OdString m_localName;
  OdString m_globalName;
  OdString m_groupName;
};

}  // namespace

ORVA_UI_DLL_ENTRY()

// XREF and EXTERNALREFERENCES.
class DDXRefCommand : public CommandNames {
public:
  void execute(OdEdCommandContext* context) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Two commands share this class; the global name tells the dialog code which of them was
    // called.
    tolvane::runDialogCommand(context, m_globalName.c_str());
  }
};

// -XREF.
class XRefCommand : public CommandNames {
public:
  void execute(OdEdCommandContext* context) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    tolvane::runCommandLine(context);
  }
};

class TolvaneModule : public OdRxModule {
public:
  void initApp() override {
    struct Row {
      const char16_t* globalName;
      uint32_t localText;
      bool dialog;
    };
    // uninitApp repeats these global names, so a command added here must be added there too.
    for (const Row& row : {Row{u"_XREF", 46615, true}, Row{u"_-XREF", 46985, false},
                           Row{u"_EXTERNALREFERENCES", 47021, true}}) {
      OdSmartPtr<CommandNames> command;
      if (row.dialog) command = OdRxObjectImpl<DDXRefCommand>::createObject();
      else command = OdRxObjectImpl<XRefCommand>::createObject();
      command->m_groupName = kGroup;
      command->m_globalName = row.globalName;
      std::u16string local;
      PvPrompts::getPrompt(local, row.localText, u"ORVA_RC2", 0, false, nullptr);
      // Without a text in the resources the local name stays empty, and the command is still
      // registered under its global name.
      if (!local.empty()) command->m_localName = OdString(std::u16string_view(local));
      CommandUtils::registerCommand(command.get());
    }
  }
  void uninitApp() override {
    OdEdCommandStackPtr stack = odedRegCmds();
    for (const char16_t* name : {u"_XREF", u"_-XREF", u"_EXTERNALREFERENCES"})
      stack->removeCmd(OdString(kGroup), OdString(name));
    // Once this is null, a later InitInstance loads the library anew instead of taking over the
    // old handle.
    tolvane::resourceLibrary() = nullptr;
  }
};

ODRX_DEFINE_DYNAMIC_MODULE(TolvaneModule)
