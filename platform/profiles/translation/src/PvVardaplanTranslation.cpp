// PvVardaplanTranslation.orx: the module object with the two commands, and the application object whose
// start loads the translation assistant when the switch is on.
#include "EdCommandStack.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "RxModule.h"
#include "TranslationSwitch.h"
#include "ui/afx.h"

namespace {

// A local command name by its text number. The callers pass c_str() of this temporary straight
// into registerCommand, where it lives until that call ends.
std::u16string localName(uint32_t id) {
  std::u16string text;
  PvPrompts::getPrompt(text, id, u"ORVA_RC2", 0, true, nullptr);
  return text;
}

void assistCommand(OdEdCommandContext*) {
  // The host calls in from outside, so MFC is switched to this module's state until the function
  // returns; the same holds for the other command and for uninitApp.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  translation::showAssistant();
}

void enableOnStartupCommand(OdEdCommandContext* context) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  translation::askSwitch(getIOManagerInterface(context));
}

}  // namespace

class CTranslationApp : public CWinApp {
public:
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    translation::startUp();
    return TRUE;
  }
  int ExitInstance() override {
    translation::freeAssistant();
    return 0;
  }
};

CTranslationApp theApp;

ORVA_UI_DLL_ENTRY()

class PvVardaplanTranslationModule : public OdRxModule {
public:
  void initApp() override {
    CommandUtils::registerCommand(translation::kCommandGroup, u"TRANSLATION_ASSIST", localName(47008).c_str(), 0,
                                  assistCommand, nullptr);
    CommandUtils::registerCommand(translation::kCommandGroup, u"TRANSLATION_ENABLEONSTARTUP",
                                  localName(47011).c_str(), 0, enableOnStartupCommand, nullptr);
  }
  // The inner block ends the module state switch before the command group is removed. The commands
  // point to functions of this module, so they must not outlast it.
  void uninitApp() override {
    {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      // ExitInstance frees too; whichever runs second finds the shared handle cleared and does
      // nothing.
      translation::freeAssistant();
    }
    odedRegCmds()->removeGroup(translation::kCommandGroup);
  }
};

ODRX_DEFINE_DYNAMIC_MODULE(PvVardaplanTranslationModule)
