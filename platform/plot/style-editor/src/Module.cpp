// The application object, the resource guard, the module object and the four commands.
#include "Commands.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OrvaPlotStyleEditor.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "win/process.h"

// ---------------------------------------------------------------- application object

OrvaPlotStyleEditorApp* OrvaPlotStyleEditorApp::m_instance = nullptr;

BEGIN_MESSAGE_MAP(OrvaPlotStyleEditorApp, CWinApp)
END_MESSAGE_MAP()

OrvaPlotStyleEditorApp::OrvaPlotStyleEditorApp() : CWinApp(nullptr, AfxGetStaticModuleState()) {}

OrvaPlotStyleEditorApp::~OrvaPlotStyleEditorApp() {
  if (m_instance == this) m_instance = nullptr;
}

OrvaPlotStyleEditorApp* OrvaPlotStyleEditorApp::instance() {
  if (!m_instance) m_instance = new OrvaPlotStyleEditorApp;
  return m_instance;
}

HINSTANCE OrvaPlotStyleEditorApp::LoadAppLangResourceDLL() {
  return OvLoadAppLangResourceDLL(AfxGetInstanceHandle());
}

BOOL OrvaPlotStyleEditorApp::InitInstance() {
  CWinApp::InitInstance();
  m_resources = LoadAppLangResourceDLL();
  if (!m_resources) {
    MessageBoxW(nullptr, u"Can't load OrvaPlotStyleEditorRes.dll\nPlot Style Editor commands will be unavailable.",
                u"Orvalis", MB_OK | MB_ICONERROR);
    return FALSE;
  }
  AfxSetResourceHandle(m_resources);
  return TRUE;
}

namespace {
// The application object exists before the library's start runs its InitInstance; the framework owns
// it for the library's life.
struct AppOwner {
  AppOwner() { OrvaPlotStyleEditorApp::instance(); }
  ~AppOwner() { delete OrvaPlotStyleEditorApp::m_instance; }
} g_appOwner;
}  // namespace

ORVA_UI_DLL_ENTRY()

PSEResourceSentry::PSEResourceSentry() : m_previous(AfxGetResourceHandle()) {
  HINSTANCE own = OrvaPlotStyleEditorApp::instance()->resourceInstance();
  if (own && own != m_previous) AfxSetResourceHandle(own);
}

PSEResourceSentry::~PSEResourceSentry() {
  if (AfxGetResourceHandle() != m_previous) AfxSetResourceHandle(m_previous);
}

// ---------------------------------------------------------------- commands

OrvaPSECommand::OrvaPSECommand() : m_groupName(kGroup) {}

void OrvaPSECommand::setNames(const OdString& local, const OdString& global) {
  if (local.isEmpty() || global.isEmpty()) throw OdError(eInvalidInput);
  m_localName = local;
  m_globalName = global;
}

void OrvaPSECommand::setGroup(const OdString& group) {
  if (group.isEmpty()) throw OdError(eInvalidInput);
  m_groupName = group;
}

void OrvaPSECommand::execute(OdEdCommandContext* context) { getServicesManagerInterface(context); }

void OrvaPSECommand::undefine(bool) { throw OdError(eInvalidInput); }

namespace {

// A named argument as a result buffer; null when it is missing. A value that is no result buffer raises
// the kit's not-that-kind-of-class error.
OdResBufPtr argument(OdEdCommandContext* context, const char16_t* name) {
  OdRxObjectPtr value = context->arbitraryData(name);
  if (value.isNull()) return OdResBufPtr();
  OdResBufPtr rb = OdResBuf::cast(value.get());
  if (rb.isNull()) throw OdError(eNotThatKindOfClass);
  return rb;
}

OdResBufPtr newResBuf(int type) { return OdResBuf::newRb(type); }

}  // namespace

PSEStylesManagerCommand::PSEStylesManagerCommand() { setNames(u"STYLESMANAGER", u"_STYLESMANAGER"); }

OdString PSEStylesManagerCommand::folderSetting() {
  IOrvaMainInternal* main = getMainInternalInterface(nullptr);
  IOrvaFilePreferences* preferences = main ? main->filePreferences() : nullptr;
  const char16_t* path = preferences ? preferences->printStylePath() : nullptr;
  if (!path) return OdString();
  // The setting lists the plot-style folders; the first is the one the user keeps tables in.
  std::u16string text(path);
  const size_t end = text.find(u';');
  if (end != std::u16string::npos) text.resize(end);
  return OdString(text.c_str());
}

bool PSEStylesManagerCommand::openFolder(const OdString& setting) {
  if (setting.isEmpty()) return false;
  std::u16string folder(setting.c_str());
  if (folder.back() != u'\\') folder += u'\\';
  // The folder is one argument of its own, in wide text: blanks or quotes in it cannot change what runs.
  std::u16string line = win::buildCommandLine({u"explorer.exe", folder});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

void PSEStylesManagerCommand::execute(OdEdCommandContext*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  PSEResourceSentry sentry;
  openFolder(folderSetting());
}

PSEEditTableCommand::PSEEditTableCommand() {
  setNames(u"PSEEDIT", u"_PSEEDIT");
  setGroup(kHiddenGroup);
}

void PSEEditTableCommand::execute(OdEdCommandContext* context) {
  OdResBufPtr file = argument(context, u"fileName");
  OdResBufPtr window = argument(context, u"pWnd");
  if (file.isNull() || window.isNull()) return;
  const OdString name = file->getString();
  CWnd* owner = reinterpret_cast<CWnd*>(static_cast<intptr_t>(window->getInt64()));
  const bool written = pse::editTableFile(name, owner);
  OdResBufPtr nameOut = newResBuf(5005);
  nameOut->setString(name);
  context->setArbitraryData(u"fileName", nameOut.get());
  OdResBufPtr result = newResBuf(290);
  result->setBool(written);
  context->setArbitraryData(u"result", result.get());
}

PSEAddTableCommand::PSEAddTableCommand() {
  setNames(u"PSEADD", u"_PSEADD");
  setGroup(kHiddenGroup);
}

void PSEAddTableCommand::execute(OdEdCommandContext* context) {
  OdResBufPtr file = argument(context, u"fileName");
  OdResBufPtr path = argument(context, u"path");
  OdResBufPtr inches = argument(context, u"bRegSettingsInches");
  OdResBufPtr pens = argument(context, u"pPensArray");
  if (file.isNull() || path.isNull() || inches.isNull() || pens.isNull()) return;
  OdString fileName = file->getString();
  const auto* penList = reinterpret_cast<const OdArray<PenSettings>*>(static_cast<intptr_t>(pens->getInt64()));
  pse::runAddTableWizard(fileName, path->getString(), penList, inches->getBool());
}

PSECreateTableCommand::PSECreateTableCommand() {
  setNames(u"PSECREATETABLE", u"_PSECREATETABLE");
  setGroup(kHiddenGroup);
}

void PSECreateTableCommand::execute(OdEdCommandContext* context) {
  OdResBufPtr flag = argument(context, u"ctbFlag");
  if (flag.isNull()) return;
  OvPsPlotStyleTablePtr table = pse::createNewTable(flag->getBool());
  // The receiver takes over the table's reference.
  OdResBufPtr out = newResBuf(160);
  out->setInt64(static_cast<OdInt64>(reinterpret_cast<intptr_t>(table.detach())));
  context->setArbitraryData(u"tablePtr", out.get());
}

// ---------------------------------------------------------------- module object

void OrvaPlotStyleModule::initApp() {
  try {
    registerOne(OdRxObjectImpl<PSEStylesManagerCommand>::createObject());
    registerOne(OdRxObjectImpl<PSEEditTableCommand>::createObject());
    registerOne(OdRxObjectImpl<PSEAddTableCommand>::createObject());
    registerOne(OdRxObjectImpl<PSECreateTableCommand>::createObject());
  } catch (...) {
    // Commands registered so far stay; the host goes on without the rest.
  }
}

void OrvaPlotStyleModule::registerOne(const OdRxObjectPtr& object) {
  OdEdCommandPtr command = OdEdCommand::cast(object.get());
  if (command.isNull()) throw OdError(eNotThatKindOfClass);
  CommandUtils::registerCommand(command.get());
}

void OrvaPlotStyleModule::uninitApp() {
  for (const char16_t* group : {OrvaPSECommand::kGroup, OrvaPSECommand::kHiddenGroup}) {
    try {
      odedRegCmds()->removeGroup(group);
    } catch (...) {
      // The other group still goes.
    }
  }
}

ODRX_DEFINE_DYNAMIC_MODULE(OrvaPlotStyleModule)
