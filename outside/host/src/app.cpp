// The host's application object as the automation server reaches it.
#include <algorithm>
#include <map>

#include "HostImpl.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "OvApp.h"
#include "OvEd.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

using namespace ovhost;

namespace {

constexpr const char16_t* kMacroGroup = u"ORVA_AUTOMATION_MACROS";

std::map<std::u16string, IDispatch*>& macros() {
  static std::map<std::u16string, IDispatch*> m;
  return m;
}

// A defined macro: its object's default member, called with no arguments.
void runMacro(OdEdCommandContext*) {
  if (host().commandNames.empty()) return;
  auto it = macros().find(win::toUpper(host().commandNames.back()));
  if (it == macros().end()) return;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO excep{};
  const HRESULT hr = it->second->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &none, &result, &excep, nullptr);
  VariantClear(&result);
  SysFreeString(excep.bstrSource), SysFreeString(excep.bstrDescription), SysFreeString(excep.bstrHelpFile);
  if (FAILED(hr)) throw CommandFailure{u"the macro failed"};
}

// The workspace events go to the sinks of the application object's connection point, each through
// IDispatch::Invoke with the event's id.
void raiseWorkspaceEvent(DISPID id, const char16_t* text) {
  IDispatch* app = orvaApp()->m_pAutoApp;
  IConnectionPointContainer* cpc = nullptr;
  if (!app || FAILED(app->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)))) return;
  IEnumConnectionPoints* points = nullptr;
  std::vector<IDispatch*> sinks;
  if (SUCCEEDED(cpc->EnumConnectionPoints(&points))) {
    IConnectionPoint* cp = nullptr;
    ULONG n = 0;
    // The application's one point is the workspace events'.
    if (points->Next(1, &cp, &n) == S_OK) {
      IEnumConnections* e = nullptr;
      if (SUCCEEDED(cp->EnumConnections(&e))) {
        CONNECTDATA cd;
        while (e->Next(1, &cd, &n) == S_OK) sinks.push_back(static_cast<IDispatch*>(cd.pUnk));
        e->Release();
      }
      cp->Release();
    }
    points->Release();
  }
  cpc->Release();
  for (IDispatch* d : sinks) {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(text ? text : u"");
    DISPPARAMS params{&arg, nullptr, 1, 0};
    d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    VariantClear(&arg);
    d->Release();
  }
}

class WorkspaceEvents : public OvEditorReactor {
public:
  void commandWillStart(const char16_t* name) override { raiseWorkspaceEvent(12, name); }
  void commandEnded(const char16_t* name) override { raiseWorkspaceEvent(13, name); }
  void beginSave(OdDbDatabase*, const char16_t* name) override { raiseWorkspaceEvent(10, name); }
  void saveComplete(OdDbDatabase*, const char16_t* name) override { raiseWorkspaceEvent(11, name); }
  void beginOpen(const char16_t* name) override { raiseWorkspaceEvent(25, name); }
  void endOpen(const char16_t* name) override { raiseWorkspaceEvent(26, name); }
  void sysVarChanged(const char16_t* name, bool) override { raiseWorkspaceEvent(19, name); }
};

}  // namespace

namespace ovhost {
void addWorkspaceEvents() {
  static auto* events = new OdStaticRxObject<WorkspaceEvents>;  // lives as long as the process
  ovEditor->addReactor(events);
}
}  // namespace ovhost

struct COrvaApp::Impl {
  std::vector<std::u16string> sds;
  std::map<int32_t, std::u16string> searchPaths;
  int32_t commits = 0;
};

std::u16string COrvaApp::searchPath(OvSearchPath kind) const {
  auto it = m_impl->searchPaths.find(int32_t(kind));
  return it == m_impl->searchPaths.end() ? std::u16string() : it->second;
}

void COrvaApp::setSearchPath(OvSearchPath kind, const std::u16string& text) { m_impl->searchPaths[int32_t(kind)] = text; }

void COrvaApp::commitSearchPaths(int32_t) { ++m_impl->commits; }

int32_t COrvaApp::searchPathCommits() const { return m_impl->commits; }

COrvaApp::COrvaApp() : m_impl(new Impl) {}

COrvaApp::~COrvaApp() {
  com::release(m_pWorkspace);
  com::release(m_pAutoApp);
  delete m_impl;
}

HWND COrvaApp::mainWindow() const {
  void* h = nullptr;
  sds_getmainhwnd(&h);
  return static_cast<HWND>(h);
}

HWND COrvaApp::mainFrame() const { return mainWindow(); }

std::vector<HWND> COrvaApp::drawingFrames() const { return {}; }

HWND COrvaApp::mdiClient() const { return nullptr; }

std::u16string COrvaApp::moduleFileName() const {
  char16_t path[260] = {};
  GetModuleFileNameW(nullptr, path, 260);
  std::u16string p = path;
  for (auto& c : p)
    if (c == u'/') c = u'\\';
  return p;
}

HRESULT COrvaApp::runCommand(const std::u16string& text) {
  return ovhost::runCommand(text) ? S_OK : E_FAIL;
}

HRESULT COrvaApp::defineCommand(const std::u16string& name, IDispatch* macro, const std::u16string& globalName,
                                int32_t) {
  if (!macro || name.empty()) return E_INVALIDARG;
  const std::u16string key = win::toUpper(globalName);
  try {
    odedRegCmds()->removeCmd(OdString(kMacroGroup), OdString(globalName));
    odedRegCmds()->addCommand(OdString(kMacroGroup), OdString(globalName), OdString(name), OdEdCommand::kModal,
                              runMacro);
  } catch (const OdError&) {
    return E_FAIL;
  }
  macro->AddRef();
  auto it = macros().find(key);
  if (it != macros().end()) it->second->Release();
  macros()[key] = macro;
  return S_OK;
}

HRESULT COrvaApp::undefineCommand(const std::u16string&, const std::u16string& globalName, int32_t) {
  const std::u16string key = win::toUpper(globalName);
  auto it = macros().find(key);
  if (it == macros().end()) return E_FAIL;
  it->second->Release();
  macros().erase(it);
  try {
    odedRegCmds()->removeCmd(OdString(kMacroGroup), OdString(globalName));
  } catch (const OdError&) {
  }
  return S_OK;
}

HRESULT COrvaApp::help(const std::u16string& file, const std::u16string& topic, int32_t command) {
  appendToLog("Help " + win::utf16ToUtf8(file) + " \"" + win::utf16ToUtf8(topic) + "\" " + std::to_string(command));
  return S_OK;
}

HRESULT COrvaApp::loadApplication(const std::u16string& name, int32_t kind, int32_t action) {
  if (kind != 1) return E_FAIL;  // LISP files are not evaluated by the headless host
  auto& list = m_impl->sds;
  auto it = std::find(list.begin(), list.end(), name);
  try {
    if (action == 1) {
      if (odrxDynamicLinker()->loadModule(OdString(name), false).isNull()) return E_FAIL;
      if (it == list.end()) list.push_back(name);
      return S_OK;
    }
    if (it == list.end() || !odrxDynamicLinker()->unloadModule(OdString(name))) return E_FAIL;
  } catch (const OdError&) {
    return E_FAIL;
  }
  list.erase(it);
  return S_OK;
}

std::vector<std::u16string> COrvaApp::loadedSdsApplications() const { return m_impl->sds; }

bool COrvaApp::isFunctionLoaded(const std::u16string& name) const {
  return !odedRegCmds()->lookupCmd(OdString(name)).isNull();
}

HRESULT COrvaApp::activateDocument(const std::u16string&) { return E_FAIL; }

HRESULT COrvaApp::closeAll() { return S_OK; }

COrvaApp* orvaApp() {
  static COrvaApp* app = new COrvaApp;  // lives as long as the process
  return app;
}

void* ovedGetOrvaWinApp() { return orvaApp(); }
