// The application object: start-up, class factory, external connections, and its IOrvaApplication members.
#include "AutoApp.h"
#include "AutoPlotManager.h"

#include "AutoDoc.h"
#include "DbAbstractViewPE.h"
#include "../document/DocInternal.h"
#include "OdError.h"
#include "OvEd.h"

#include <atomic>
#include <cstdlib>

#include "AutoPreferences.h"
#include "AutoValues.h"
#include "AutoWindows.h"
#include "Sysvars.h"
#include "OvApp.h"
#include "sds.h"
#include "ui/user.h"
#include "win/locale.h"
#include "win/resource.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {

BSTR bstr(const std::u16string& s) { return SysAllocStringLen(s.data(), UINT(s.size())); }

// The number of each DefineFunction, counted from the library's load.
std::atomic<int32_t> g_definitions{0};

}  // namespace

HRESULT autoGetApplication(IOrvaApplication** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  COrvaApp* app = orvaApp();
  if (!app || !app->m_pAutoApp) return E_FAIL;
  return app->m_pAutoApp->QueryInterface(ORVA_UUIDOF(IOrvaApplication), reinterpret_cast<void**>(pVal));
}

CAutoApp::CAutoApp() = default;

CAutoApp::~CAutoApp() {
  com::release(m_library);
  m_vec.clear();
}

HRESULT CAutoApp::Init(COrvaApp* app) {
  m_app = app;
  return S_OK;
}

HRESULT CAutoApp::FinalConstruct() {
  com::release(m_library);
  return S_OK;
}

void CAutoApp::FinalRelease() {}

uint32_t CAutoApp::AddConnection(uint32_t kind, uint32_t) {
  if (kind != EXTCONN_STRONG) return 1;
  if (m_strongConnections == 0) ATL::moduleLock();
  return uint32_t(++m_strongConnections);
}

uint32_t CAutoApp::ReleaseConnection(uint32_t kind, uint32_t, BOOL) {
  if (kind != EXTCONN_STRONG) return 0;
  if (--m_strongConnections == 0) ATL::moduleUnlock();
  return uint32_t(m_strongConnections);
}

HRESULT CAutoApp::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  return GetUnknown()->QueryInterface(riid, ppv);
}

HRESULT CAutoApp::LockServer(BOOL) { return S_OK; }

HRESULT CAutoApp::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == ORVA_UUIDOF(IOrvaApplication) ? S_OK : S_FALSE;
}

// The host's frame answers its active document; none: E_ACCESSDENIED.
HRESULT CAutoApp::get_ActiveDocument(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_app) return E_FAIL;
  OvApDocManager* manager = ovDocManagerPtr();
  COrvaDoc* doc = manager ? CastToOrvaDoc(manager->mdiActiveDocument()) : nullptr;
  if (!doc || !doc->m_pAutoDoc) return E_ACCESSDENIED;
  return doc->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::put_ActiveDocument(IOrvaDocument* document) {
  if (!document) return E_POINTER;
  if (!m_app) return E_FAIL;
  // One of this server's documents is activated as its Activate does: an unsaved one is found too, and of
  // two copies of one file the one asked for.
  if (auto* own = dynamic_cast<CAutoDoc*>(document); own && own->document()) return activateDocument(own->document());
  BSTR path = nullptr;
  const HRESULT hr = document->get_FullName(&path);
  if (FAILED(hr)) return hr;
  const HRESULT r = m_app->activateDocument(path ? std::u16string(path, SysStringLen(path)) : std::u16string());
  SysFreeString(path);
  return r;
}

HRESULT CAutoApp::get_ActiveWindow(IOrvaWindow** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const std::vector<HWND> frames = m_app ? m_app->drawingFrames() : std::vector<HWND>();
  if (frames.empty()) return E_ACCESSDENIED;
  ATL::CComObject<CAutoWindow>* w = nullptr;
  if (FAILED(ATL::CComObject<CAutoWindow>::CreateInstance(&w))) return E_FAIL;
  w->init(nullptr, frames.front(), nullptr);
  return w->QueryInterface(ORVA_UUIDOF(IOrvaWindow), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::get_Caption(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  HWND main = m_app ? m_app->mainWindow() : nullptr;
  if (!main) return E_FAIL;
  char16_t text[1024] = {};
  const int n = GetWindowTextW(main, text, 1024);
  *pVal = SysAllocStringLen(text, UINT(n > 0 ? n : 0));
  return S_OK;
}

HRESULT CAutoApp::get_DefaultFilePath(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_app) return E_FAIL;
  return autosys::readText(u"SRCHPATH", pVal);
}

HRESULT CAutoApp::put_DefaultFilePath(BSTR path) {
  if (!path || !*path) return E_INVALIDARG;
  if (!m_app) return E_FAIL;
  return autosys::writeText(u"SRCHPATH", path);
}

HRESULT CAutoApp::get_Documents(IOrvaDocuments** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_app) return E_FAIL;
  COrvaDocTemplate* docTemplate = orvaDocTemplate();
  if (!docTemplate) return E_FAIL;
  ATL::CComObject<CAutoDocuments>* docs = nullptr;
  if (FAILED(ATL::CComObject<CAutoDocuments>::CreateInstance(&docs))) return E_FAIL;
  docs->Init(docTemplate);
  return docs->QueryInterface(ORVA_UUIDOF(IOrvaDocuments), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::get_FullName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_app) return E_FAIL;
  *pVal = bstr(m_app->moduleFileName());
  return S_OK;
}

HRESULT CAutoApp::get_Path(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_app) return E_FAIL;
  const std::u16string full = m_app->moduleFileName();
  const size_t slash = full.rfind(u'\\');
  *pVal = bstr(slash == std::u16string::npos ? std::u16string() : full.substr(0, slash));
  return S_OK;
}

// 0 left, 1 top, 2 width, 3 height.
HRESULT CAutoApp::readMainRect(int which, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  HWND main = m_app ? m_app->mainWindow() : nullptr;
  RECT r{};
  if (!main || !GetWindowRect(main, &r)) return E_FAIL;
  const int32_t values[4] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  *pVal = values[which];
  return S_OK;
}

HRESULT CAutoApp::moveMainWindow(int which, int32_t value) {
  if (value < 0) return E_INVALIDARG;
  HWND main = m_app ? m_app->mainWindow() : nullptr;
  RECT r{};
  if (!main || !GetWindowRect(main, &r)) return E_FAIL;
  int32_t v[4] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  v[which] = value;
  SetWindowPos(main, nullptr, v[0], v[1], v[2], v[3], SWP_FRAMECHANGED);
  return S_OK;
}

HRESULT CAutoApp::get_Height(int32_t* pVal) { return readMainRect(3, pVal); }
HRESULT CAutoApp::put_Height(int32_t v) { return moveMainWindow(3, v); }
HRESULT CAutoApp::get_Left(int32_t* pVal) { return readMainRect(0, pVal); }
HRESULT CAutoApp::put_Left(int32_t v) { return moveMainWindow(0, v); }
HRESULT CAutoApp::get_Top(int32_t* pVal) { return readMainRect(1, pVal); }
HRESULT CAutoApp::put_Top(int32_t v) { return moveMainWindow(1, v); }
HRESULT CAutoApp::get_Width(int32_t* pVal) { return readMainRect(2, pVal); }
HRESULT CAutoApp::put_Width(int32_t v) { return moveMainWindow(2, v); }

HRESULT CAutoApp::get_LocaleID(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = GetSystemDefaultLangID() & 0x3ff;
  return S_OK;
}

HRESULT CAutoApp::get_Library(IOrvaLibrary** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_library) {
    ATL::CComObject<CAutoLibrary>* lib = nullptr;
    if (FAILED(ATL::CComObject<CAutoLibrary>::CreateInstance(&lib))) return E_FAIL;
    if (FAILED(lib->QueryInterface(ORVA_UUIDOF(IOrvaLibrary), reinterpret_cast<void**>(&m_library)))) return E_FAIL;
  }
  return m_library->QueryInterface(ORVA_UUIDOF(IOrvaLibrary), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  HMODULE module = ATL::_pAtlModule ? ATL::_pAtlModule->moduleHandle() : nullptr;
  const char16_t* text = nullptr;
  const int n = module ? LoadStringW(module, 1, reinterpret_cast<LPWSTR>(&text), 0) : 0;
  if (n > 0 && text) *pVal = SysAllocStringLen(text, UINT(n));
  return S_OK;
}

HRESULT CAutoApp::get_Parent(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoApp::get_PlotManager(IOrvaPlotManager** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ORVA_AUTOMATION::PlotManager* manager = autoPlotManagerPtr();
  if (!manager) return E_FAIL;
  return static_cast<IOrvaPlotManager*>(manager)->QueryInterface(ORVA_UUIDOF(IOrvaPlotManager),
                                                                reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::get_Preferences(IOrvaApplicationPreferences** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoAppPreferences>* prefs = nullptr;
  if (FAILED(ATL::CComObject<CAutoAppPreferences>::CreateInstance(&prefs))) return E_FAIL;
  return prefs->QueryInterface(ORVA_UUIDOF(IOrvaApplicationPreferences), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::get_StatusBar(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return E_FAIL;  // the headless host has no message bar
}

HRESULT CAutoApp::put_StatusBar(BSTR) { return S_OK; }

HRESULT CAutoApp::get_VBE(IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return E_FAIL;
}

HRESULT CAutoApp::get_Version(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_app) return E_FAIL;
  return autosys::readText(u"_VERNUM", pVal);
}

HRESULT CAutoApp::get_Visible(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = m_visible;
  return S_OK;
}

HRESULT CAutoApp::put_Visible(VARIANT_BOOL visible) {
  if (HWND main = m_app ? m_app->mainWindow() : nullptr) ShowWindow(main, visible == VARIANT_TRUE ? SW_SHOW : SW_HIDE);
  m_visible = visible;
  return S_OK;
}

HRESULT CAutoApp::get_Windows(IOrvaWindows** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoWindows>* windows = nullptr;
  if (FAILED(ATL::CComObject<CAutoWindows>::CreateInstance(&windows))) return E_FAIL;
  if (m_app) windows->fill(m_app->drawingFrames());
  return windows->QueryInterface(ORVA_UUIDOF(IOrvaWindows), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::get_Workspace(IOrvaWorkspace** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_app || !m_app->m_pWorkspace) return E_FAIL;
  return m_app->m_pWorkspace->QueryInterface(ORVA_UUIDOF(IOrvaWorkspace), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::DefineFunction(BSTR name, VARIANT function) {
  // The macro is an object whose default member the command invokes; a number is never taken for a
  // code address.
  VARIANT copy;
  VariantInit(&copy);
  HRESULT hr = VariantCopyInd(&copy, &function);
  if (FAILED(hr)) return hr;
  if (copy.vt != VT_DISPATCH || !copy.pdispVal || !name || !*name) {
    VariantClear(&copy);
    return E_INVALIDARG;
  }
  const int32_t number = ++g_definitions;
  if (m_app) m_app->defineCommand(com::text(name), copy.pdispVal, com::text(name), number);
  VariantClear(&copy);
  return S_OK;
}

HRESULT CAutoApp::UndefineFunction(BSTR name) {
  if (m_app) m_app->undefineCommand(com::text(name), com::text(name), 0);
  return S_OK;
}

HRESULT CAutoApp::Help(BSTR file, BSTR topic, int32_t command) {
  if (command == 0) command = 3;
  if (command != 3 && command != 4 && command != 261) return E_INVALIDARG;
  if (!m_app) return E_FAIL;
  return m_app->help(com::text(file), com::text(topic), command);
}

HRESULT CAutoApp::Quit() {
  if (HWND frame = m_app ? m_app->mainFrame() : nullptr) SendMessageW(frame, WM_COMMAND, 4011, 0);
  return S_OK;
}

HRESULT CAutoApp::ListSDS(VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_app) return E_FAIL;
  const std::vector<std::u16string> names = m_app->loadedSdsApplications();
  SAFEARRAY* a = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(names.size()));
  if (!a) return E_OUTOFMEMORY;
  for (int32_t i = 0; i < int32_t(names.size()); ++i) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = bstr(names[size_t(i)]);
    SafeArrayPutElement(a, &i, &v);
    VariantClear(&v);
  }
  VariantInit(pVal);
  pVal->vt = VT_ARRAY | VT_VARIANT;
  pVal->parray = a;
  return S_OK;
}

HRESULT CAutoApp::LoadSDS(BSTR name) {
  if (!name || !*name) return E_INVALIDARG;
  return m_app ? m_app->loadApplication(com::text(name), 1, 1) : E_FAIL;
}

HRESULT CAutoApp::UnloadSDS(BSTR name) {
  if (!name || !*name) return E_INVALIDARG;
  return m_app ? m_app->loadApplication(com::text(name), 1, 0) : E_FAIL;
}

HRESULT CAutoApp::LoadLISP(BSTR name) {
  if (!name || !*name) return E_INVALIDARG;
  return m_app ? m_app->loadApplication(com::text(name), 0, 1) : E_FAIL;
}

HRESULT CAutoApp::RunCommand(BSTR command) {
  if (!command || !*command) return E_INVALIDARG;
  return m_app ? m_app->runCommand(com::text(command)) : E_FAIL;
}

HRESULT CAutoApp::RunScript(BSTR scriptName) {
  if (!scriptName || !*scriptName) return E_INVALIDARG;
  std::u16string name = com::text(scriptName);
  // A name reaches the command line as one answer: quoted when it holds a blank; a line break or a
  // quote would end it early or start another input.
  if (name.find_first_of(u"\"\r\n") != std::u16string::npos) return E_INVALIDARG;
  if (name.find_first_of(u" \t") != std::u16string::npos) name = u"\"" + name + u"\"";
  return m_app ? m_app->runCommand(u"_script " + name) : E_FAIL;
}

HRESULT CAutoApp::GetInterfaceObject(BSTR progId, IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  CLSID clsid{};
  if (!progId || FAILED(CLSIDFromProgID(progId, &clsid))) return E_FAIL;
  return CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(pVal));
}

HRESULT CAutoApp::IsFunctionLoaded(BSTR name, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  if (!name || !*name) return E_INVALIDARG;
  *pVal = m_app && m_app->isFunctionLoaded(com::text(name)) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// The zooms drive the view of the active drawing's active viewport ("*Active"), in eye coordinates.
namespace {
template <class F>
HRESULT zoomActiveViewport(F zoom) {
  OvApDocManager* manager = ovDocManagerPtr();
  OvApDocument* doc = manager ? manager->curDocument() : nullptr;
  OdDbDatabase* db = doc ? doc->database() : nullptr;
  if (!db) return E_FAIL;
  try {
    OdDbSymbolTablePtr table = db->getViewportTableId().openObject(OdDb::kForRead);
    if (table.isNull()) return E_FAIL;
    OdDbObjectPtr viewport = table->getAt(OdString(u"*Active"), OdDb::kForWrite);
    if (viewport.isNull()) return E_FAIL;
    OdAbstractViewPEPtr pe = OdAbstractViewPE::cast(viewport.get());
    if (pe.isNull()) return E_FAIL;
    return zoom(pe.get(), viewport.get(), db);
  } catch (const OdError&) {
    return E_FAIL;
  }
}

OdGePoint3d pointOf(IOrvaPoint* p) {
  OdGePoint3d r;
  p->get_x(&r.x), p->get_y(&r.y), p->get_z(&r.z);
  return r;
}

// The box of two world points, in eye coordinates.
HRESULT zoomToCorners(const OdGePoint3d& a, const OdGePoint3d& b) {
  return zoomActiveViewport([&](OdAbstractViewPE* pe, OdRxObject* view, OdDbDatabase*) {
    const OdGeMatrix3d toEye = pe->worldToEye(view);
    OdGePoint3d ea = a, eb = b;
    OdGeBoundBlock3d box(ea.transformBy(toEye), eb.transformBy(toEye));
    pe->zoomExtents(view, &box, 1.02);
    return S_OK;
  });
}
}  // namespace

// To the drawing's extents, which become EXTMIN and EXTMAX.
HRESULT CAutoApp::ZoomExtents() {
  return zoomActiveViewport([](OdAbstractViewPE* pe, OdRxObject* view, OdDbDatabase* db) {
    OdGeBoundBlock3d box;
    if (!pe->viewExtents(view, box)) return E_FAIL;
    pe->zoomExtents(view, &box, 1.02);
    box.transformBy(pe->eyeToWorld(view));
    box.setToBox(true);
    db->setEXTMIN(box.minPoint());
    db->setEXTMAX(box.maxPoint());
    return S_OK;
  });
}
HRESULT CAutoApp::ZoomAll() { return ZoomExtents(); }

HRESULT CAutoApp::ZoomWindow(IOrvaPoint* lowerLeft, IOrvaPoint* upperRight) {
  if (!lowerLeft || !upperRight) return E_POINTER;
  return zoomToCorners(pointOf(lowerLeft), pointOf(upperRight));
}

// The corners are taken in eye coordinates around the converted centre (not converted a second time).
HRESULT CAutoApp::ZoomCenter(IOrvaPoint* center, double magnify) {
  if (!center) return E_POINTER;
  // The new field height divides by the magnification.
  if (!(magnify > 0)) return E_INVALIDARG;
  const OdGePoint3d world = pointOf(center);
  return zoomActiveViewport([&](OdAbstractViewPE* pe, OdRxObject* view, OdDbDatabase*) {
    OdGePoint3d c = world;
    c.transformBy(pe->worldToEye(view));
    const double height = pe->fieldHeight(view);
    const double newHeight = height / magnify;
    const double newWidth = height > 0 ? pe->fieldWidth(view) * (newHeight / height) : newHeight;
    OdGeBoundBlock3d box(OdGePoint3d(c.x - newWidth / 2, c.y - newHeight / 2, 0),
                         OdGePoint3d(c.x + newWidth / 2, c.y + newHeight / 2, 0));
    pe->zoomExtents(view, &box, 1.02);
    return S_OK;
  });
}

// Two corners from the user.
HRESULT CAutoApp::ZoomPickWimdow() {
  sds_point a, b;
  if (sds_getpoint(nullptr, u"Specify first corner: ", a) != RTNORM) return E_FAIL;
  if (sds_getcorner(a, u"Specify opposite corner: ", b) != RTNORM) return E_FAIL;
  return zoomToCorners(OdGePoint3d(a[0], a[1], a[2]), OdGePoint3d(b[0], b[1], b[2]));
}
