// The host's application object as the automation server reaches it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "HostImpl.h"
#include "HostWindows.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "OvApp.h"
#include "OvDoc.h"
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
  // The application's one point is the workspace events'.
  std::vector<IDispatch*> sinks = eventSinks(orvaApp()->m_pAutoApp);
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

// A document event with one text argument (none: no argument).
void raiseDocumentText(COrvaDoc* doc, DISPID id, const char16_t* text) {
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BSTR;
  arg.bstrVal = SysAllocString(text ? text : u"");
  raiseDocumentEvent(doc, id, &arg, 1);
  VariantClear(&arg);
}

COrvaDoc* documentOf(OdDbDatabase* db) { return CastToOrvaDoc(ovDocManagerPtr()->document(db)); }

class WorkspaceEvents : public OvEditorReactor {
public:
  void commandWillStart(const char16_t* name) override {
    raiseWorkspaceEvent(12, name);
    raiseDocumentText(CastToOrvaDoc(curDoc()), 6, name);
  }
  void commandEnded(const char16_t* name) override {
    raiseWorkspaceEvent(13, name);
    raiseDocumentText(CastToOrvaDoc(curDoc()), 7, name);
  }
  void beginSave(OdDbDatabase* db, const char16_t* name) override {
    raiseWorkspaceEvent(10, name);
    raiseDocumentText(documentOf(db), 4, name);
  }
  void saveComplete(OdDbDatabase* db, const char16_t* name) override {
    raiseWorkspaceEvent(11, name);
    raiseDocumentText(documentOf(db), 5, name);
  }
  void beginOpen(const char16_t* name) override { raiseWorkspaceEvent(25, name); }
  void endOpen(const char16_t* name) override { raiseWorkspaceEvent(26, name); }
  void sysVarChanged(const char16_t* name, bool) override {
    raiseWorkspaceEvent(19, name);
    // A new current layout tab.
    if (name && win::toUpper(name) == u"CTAB") {
      sds_resbuf tab{};
      if (sds_getvar(u"CTAB", &tab) == RTNORM && tab.restype == RTSTR) {
        raiseDocumentText(CastToOrvaDoc(curDoc()), 17, tab.resval.rstring);
        std::free(tab.resval.rstring);
      }
    }
  }
};

// Activation of a document window.
class DocumentEvents : public OvApDocManagerReactor {
public:
  void documentActivated(OvApDocument* d) override { raiseDocumentEvent(CastToOrvaDoc(d), 12, nullptr, 0); }
  void documentToBeDeactivated(OvApDocument* d) override { raiseDocumentEvent(CastToOrvaDoc(d), 13, nullptr, 0); }
};

}  // namespace

namespace ovhost {
void addWorkspaceEvents() {
  static auto* events = new OdStaticRxObject<WorkspaceEvents>;  // lives as long as the process
  ovEditor->addReactor(events);
  static auto* documents = new OdStaticRxObject<DocumentEvents>;
  ovDocManagerPtr()->addReactor(documents);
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

std::vector<HWND> COrvaApp::drawingFrames() const {
  std::vector<HWND> frames;
  if (ovhost::frameHooks().list)
    for (void* f : ovhost::frameHooks().list()) frames.push_back(static_cast<HWND>(f));
  return frames;
}

HWND COrvaApp::mdiClient() const {
  return ovhost::frameHooks().client ? static_cast<HWND>(ovhost::frameHooks().client()) : nullptr;
}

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
    if (it == list.end()) return E_FAIL;
    if (!odrxDynamicLinker()->unloadModule(OdString(name))) {
      if (odrxDynamicLinker()->loadCount(OdString(name)) > 0)
        ovPrintf(u"%s is in use by a drawing and stays loaded.\n", name.c_str());
      return E_FAIL;
    }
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

HRESULT COrvaApp::activateDocument(const std::u16string& path) {
  for (auto& d : host().docs)
    if (!path.empty() && win::compareNoCase(d->fileName, path) == 0)
      return ovDocManagerPtr()->activateDocument(d->doc.get()) == eOk ? S_OK : E_FAIL;
  return E_FAIL;
}

int32_t COrvaApp::openDocumentFile(const std::u16string& path, bool readOnly) {
  if (path.empty()) {
    makeCurrent(newDocument());
    return 0;
  }
  std::u16string error;
  OvApDocument::Impl* d = openDocument(path, error);
  if (!d) {
    ovPrintf(u"%s\n", error.c_str());
    return -1;
  }
  if (COrvaDoc* doc = CastToOrvaDoc(d->doc.get())) doc->setReadOnly(readOnly);
  return 0;
}

int32_t COrvaApp::checkPath(const std::u16string& path) const {
  const std::filesystem::path wanted = std::filesystem::absolute(win::utf16ToUtf8(path)).lexically_normal();
  for (auto& d : host().docs)
    if (d->named && std::filesystem::path(win::utf16ToUtf8(d->fileName)) == wanted) return 1;
  return 0;
}

namespace {
// Each drawing has its own LISP variables (null: the current drawing's); without any drawing there is none.
std::map<std::u16string, ovhost::LispValue>* lispVariablesOf(void* document) {
  OvApDocument::Impl* d = document ? static_cast<COrvaDoc*>(document)->impl() : host().current;
  return d ? &d->lispVariables : nullptr;
}
std::vector<std::u16string>& lispLog() {
  static std::vector<std::u16string> v;
  return v;
}
// The symbol of "(Setq NAME ...": the word after the first blank.
std::u16string assignedName(const std::u16string& expression) {
  const size_t start = expression.find(u' ');
  if (start == std::u16string::npos) return {};
  const size_t from = expression.find_first_not_of(u' ', start);
  const size_t end = expression.find(u' ', from);
  return from == std::u16string::npos ? std::u16string() : expression.substr(from, end - from);
}
}  // namespace

int32_t COrvaApp::getLispVariable(void* document, const std::u16string& name, sds_resbuf* value) const {
  const auto* variables = lispVariablesOf(document);
  if (!variables || !value) return RTERROR;
  auto it = variables->find(win::toUpper(name));
  if (it == variables->end()) return RTERROR;
  *value = it->second.value;
  value->rbnext = nullptr;
  if (value->restype == RTSTR) {
    const std::u16string& t = it->second.text;
    value->resval.rstring = static_cast<char16_t*>(std::malloc((t.size() + 1) * sizeof(char16_t)));
    std::copy(t.c_str(), t.c_str() + t.size() + 1, value->resval.rstring);
  }
  return RTNORM;
}

int32_t COrvaApp::setLispVariable(void* document, const std::u16string& expression, sds_resbuf* value) {
  lispLog().push_back(expression);
  const std::u16string name = win::toUpper(assignedName(expression));
  auto* variables = lispVariablesOf(document);
  if (value) {
    ovhost::LispValue v;
    v.value = *value;
    v.value.rbnext = nullptr;
    if (value->restype == RTSTR) {
      v.text = value->resval.rstring ? value->resval.rstring : u"";
      v.value.resval.rstring = nullptr;
    }
    if (!name.empty() && variables) (*variables)[name] = v;
    sds_relrb(value);
  }
  return variables ? RTNORM : RTERROR;
}

std::vector<std::u16string> COrvaApp::lispAssignments() const { return lispLog(); }

HRESULT COrvaApp::closeAll() { return S_OK; }

COrvaApp* orvaApp() {
  static COrvaApp* app = new COrvaApp;  // lives as long as the process
  return app;
}

void* ovedGetOrvaWinApp() { return orvaApp(); }
