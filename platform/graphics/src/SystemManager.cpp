// The graphics system manager, its choice of the device module and the registry-variable reactor.
#include "OvGsSystemManager.h"

#include <algorithm>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "OrvaCommon.h"
#include "OvGsGridManager.h"
#include "RxDynamicLinker.h"
#include "win/text.h"

namespace {
// The success code of the variable manager's reads; any other result is treated as a failed read.
constexpr int32_t kRtNorm = 5100;
}  // namespace

OvGsSystemManagerImpl* OvGsSystemManagerImpl::m_pSystemManagerImpl = nullptr;

// Creates the manager on first use, so after destroy() the next call builds a new one. Code that
// must not bring it to life asks exists() first.
OvGsSystemManagerImpl* OvGsSystemManagerImpl::object() {
  if (!m_pSystemManagerImpl) m_pSystemManagerImpl = new OvGsSystemManagerImpl;
  return m_pSystemManagerImpl;
}
bool OvGsSystemManagerImpl::exists() { return m_pSystemManagerImpl != nullptr; }
void OvGsSystemManagerImpl::destroy() {
  // The pointer is cleared only after the destructor has run, so a call to object() during
  // teardown still gets this instance and does not create a second one.
  delete m_pSystemManagerImpl;
  m_pSystemManagerImpl = nullptr;
}

OvGsSystemManagerImpl::OvGsSystemManagerImpl() {
  // The display manager's class must be registered first (255 otherwise).
  m_displayManager = OvGsGraphicManager::createObject();
  m_regVarReactor = new OvGsRegVarReactor;
  // Comes last, so the display manager and the reactor already exist when this object becomes
  // known as the draw service.
  OvRegisterDrawService(this);
}

// Undoes the constructor and releases what was gathered since. The order matters: the service is
// withdrawn first, surfaces are closed next, and modules are unloaded only after the surfaces and
// the grid manager are gone.
OvGsSystemManagerImpl::~OvGsSystemManagerImpl() {
  OvUnregisterDrawService(this);
  delete m_regVarReactor;
  m_regVarReactor = nullptr;
  // Works on a copy, because closing a surface may take it out of m_surfaces through
  // removeDrawingSurface.
  for (OvGsDrawingSurface* surface : std::vector<OvGsDrawingSurface*>(m_surfaces)) surface->close();
  m_surfaces.clear();
  // The grid manager was built with a device module, so it has to go before the modules are
  // unloaded below.
  delete m_gridManager;
  m_gridManager = nullptr;
  for (OdSmartPtr<OdGsModule>& module : m_modules) {
    if (OvGsModule* own = dynamic_cast<OvGsModule*>(module.get())) own->aboutToBeUnloaded();
    // The name is fetched while the module pointer is still valid; after the release it is the
    // only handle left for the unload.
    const OdString name = module->moduleName();
    // This reference is dropped before the unload, so no smart pointer in the list still refers to
    // the module when its code may leave memory.
    module.release();
    odrxDynamicLinker()->unloadModule(name);
  }
  // The entries are already null here, so clearing the list touches no unloaded module.
  m_modules.clear();
  m_layered.clear();
  m_processes.clear();
  m_displayManager.release();
  while (!m_reactors.isEmpty()) m_reactors.removeLast();
  m_cachedStates.clear();
}

void OvGsSystemManagerImpl::setSystemInfo(const OvGsSystemInfo&) {}
// No system information is kept, so a caller has to accept null.
OvGsSystemInfo* OvGsSystemManagerImpl::getSystemInfo() { return nullptr; }
void OvGsSystemManagerImpl::setCurrDisplayMode(OvGs::DisplayMode mode) { m_displayMode = mode; }
OvGs::DisplayMode OvGsSystemManagerImpl::currDisplayMode() { return m_displayMode; }
void OvGsSystemManagerImpl::setGraphicsType(OvGs::GraphicsType) {}
OvGs::GraphicsType OvGsSystemManagerImpl::graphicsType() { return m_graphicsType; }
void OvGsSystemManagerImpl::setAutomaticUpdate(bool on) { m_automaticUpdate = on; }
bool OvGsSystemManagerImpl::automaticUpdate() { return m_automaticUpdate; }
OvGsGraphicsSelector* OvGsSystemManagerImpl::getGraphicsSelector() { return nullptr; }
IOrvaRegVarPollEnv* OvGsSystemManagerImpl::getRegVarReactor() { return m_regVarReactor; }
// Stores the pointer, not the colours, so the caller's array must outlive its use here.
void OvGsSystemManagerImpl::setCurrentPalette(unsigned long* palette) { m_palette = palette; }
unsigned long* OvGsSystemManagerImpl::currentPalette() { return m_palette; }
unsigned long OvGsSystemManagerImpl::getGsThreadId() { return m_gsThreadId; }
void OvGsSystemManagerImpl::setGsThreadId(unsigned long id) { m_gsThreadId = id; }

// Kept without ownership: the destructor does not delete it. Until it is set, the accessors below
// that go through it return null, and their callers have to test for that.
void OvGsSystemManagerImpl::setIOrvaInterfaces(IOrvaInterfaces* interfaces) { m_interfaces = interfaces; }
IOrvaInterfaces* OvGsSystemManagerImpl::getIOrvaInterfaces() const { return m_interfaces; }
IOrvaDocInternal* OvGsSystemManagerImpl::activeDoc() { return m_interfaces ? m_interfaces->getDocInternalInterface() : nullptr; }
IOrvaViewInternal* OvGsSystemManagerImpl::activeView() { return m_interfaces ? m_interfaces->getViewInternalInterface() : nullptr; }
IOrvaServicesManager* OvGsSystemManagerImpl::getOrvaServicesManager() {
  return m_interfaces ? m_interfaces->getServicesManagerInterface() : nullptr;
}
IOrvaSysvarManager* OvGsSystemManagerImpl::sysVarMgr() { return m_interfaces ? m_interfaces->getSysvarManagerInterface() : nullptr; }
IOrvaGlobalVariablesInternal* OvGsSystemManagerImpl::globalVarService() {
  return m_interfaces ? m_interfaces->getOrvaGlobalVariablesInternal() : nullptr;
}
IOrvaMultiDeviceManager* OvGsSystemManagerImpl::multiDeviceManager() {
  return m_interfaces ? m_interfaces->getOrvaMultiDeviceManagerInterface() : nullptr;
}
IOrvaReactorServices* OvGsSystemManagerImpl::reactorServices() {
  return m_interfaces ? m_interfaces->getReactorServicesInterface() : nullptr;
}

// ---------------------------------------------------------------- drawing surfaces

void OvGsSystemManagerImpl::addDrawingSurface(OvGsDrawingSurface* surface) {
  // Null and repeated registrations are ignored, so a surface appears once in the list and is
  // refreshed once per pass.
  if (surface && std::find(m_surfaces.begin(), m_surfaces.end(), surface) == m_surfaces.end()) m_surfaces.push_back(surface);
}
// Only forgets the surface, without closing it; false tells that it was not registered.
bool OvGsSystemManagerImpl::removeDrawingSurface(OvGsDrawingSurface* surface) {
  auto it = std::find(m_surfaces.begin(), m_surfaces.end(), surface);
  if (it == m_surfaces.end()) return false;
  m_surfaces.erase(it);
  return true;
}
// Asks the host's current view, not m_surfaces, so the answer follows the host. It is null without
// a host, without a current view or when that view has no surface.
OvGsDrawingSurface* OvGsSystemManagerImpl::activeDrawingSurface() {
  IOrvaViewInternal* view = m_interfaces ? activeView() : nullptr;
  return view ? view->drawingSurface() : nullptr;
}
// The active surface is tried first as the likely owner, then the registered ones in order; null
// means that no surface knows the view.
OvGsDrawingSurface* OvGsSystemManagerImpl::getDrawingSurfaceByGsView(OdGsView* view) {
  OvGsDrawingSurface* active = activeDrawingSurface();
  if (active && active->deviceViewOf(view)) return active;
  for (OvGsDrawingSurface* surface : m_surfaces)
    if (surface->deviceViewOf(view)) return surface;
  return nullptr;
}
void OvGsSystemManagerImpl::updateDisplay(OdDbDatabase* database) {
  // A null database stands for the one on the active surface; if there is none, nothing is
  // updated.
  if (!database) {
    OvGsDrawingSurface* active = activeDrawingSurface();
    if (!active || !active->database()) return;
    database = active->database();
  }
  // Several surfaces may show the same database, so all of them are refreshed. The copy keeps the
  // loop valid if the list changes meanwhile.
  for (OvGsDrawingSurface* surface : std::vector<OvGsDrawingSurface*>(m_surfaces))
    if (surface->database() == database) surface->refresh(nullptr, true, 0);
}
IOrvaDraw* OvGsSystemManagerImpl::getOrvaDraw() {
  OvGsDrawingSurface* surface = activeDrawingSurface();
  return surface ? static_cast<IOrvaDraw*>(surface) : nullptr;
}
// TILEMODE 1 gives model space. TILEMODE 0 with CVPORT 1 gives paper space, and TILEMODE 0 with
// CVPORT 2 gives model space again, seen through a viewport of the layout.
OvGs::SpaceType OvGsSystemManagerImpl::activeSpace() {
  IOrvaSysvarManager* vars = sysVarMgr();
  if (!vars) return OvGs::kSpaceUnknown;
  // The read results are not checked, so a variable that cannot be read counts as 0; with both at
  // 0 the answer is model space.
  int32_t tilemode = 0, cvport = 0;
  vars->getInt(u"TILEMODE", tilemode);
  if (tilemode != 0) return OvGs::kModelSpace;
  vars->getInt(u"CVPORT", cvport);
  return cvport == 1 ? OvGs::kPaperSpace : OvGs::kModelSpace;
}
// Returns a null id when there is no active surface, database, current layout or layout manager;
// switchToActiveLayout relies on this to do nothing.
OdDbObjectId OvGsSystemManagerImpl::getActiveLayout() {
  OvGsDrawingSurface* surface = activeDrawingSurface();
  OdDbDatabase* db = surface ? surface->database() : nullptr;
  if (!db) return OdDbObjectId();
  // The current layout by its name, as the layout manager finds it.
  OdDbLayoutPtr current = OdDbLayout::cast(db->currentLayoutId().openObject().get());
  OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
  return current.isNull() || !layouts ? OdDbObjectId() : layouts->findLayoutNamed(db, current->getLayoutName());
}

// ---------------------------------------------------------------- reactors, processes, windows

int OvGsSystemManagerImpl::addReactor(OvGsReactor* reactor) {
  // Duplicates are not filtered: a reactor added twice is held twice and has to be removed twice.
  // The result is 0 whatever the position, so it is not an index.
  m_reactors.append(OvGsReactorPtr(reactor));
  return 0;
}
// Removes the first match and returns the index it had, or -1 if there is none. Later reactors
// move down by one, so indexes held by a caller become outdated.
int OvGsSystemManagerImpl::removeReactor(OvGsReactor* reactor) {
  for (unsigned i = 0; i < m_reactors.size(); ++i) {
    if (m_reactors[i].get() != reactor) continue;
    m_reactors.removeAt(i);
    return int(i);
  }
  return -1;
}
OvGsReactorPtr OvGsSystemManagerImpl::getReactor(int index) {
  // A bad index throws here, unlike getGraphicManager, which answers with a null pointer.
  if (index < 0 || unsigned(index) >= m_reactors.size()) throw OdError_InvalidIndex();
  return m_reactors[unsigned(index)];
}
OvGsReactorPtr OvGsSystemManagerImpl::removeReactor(int index) {
  // Does the range check, and the pointer it returns keeps hold of the reactor while its entry is
  // removed.
  OvGsReactorPtr reactor = getReactor(index);
  m_reactors.removeAt(unsigned(index));
  return reactor;
}
void OvGsSystemManagerImpl::removeAllReactors() {
  while (!m_reactors.isEmpty()) m_reactors.removeLast();
}
int OvGsSystemManagerImpl::numOfReactors() { return int(m_reactors.size()); }

// Processes are kept as plain pointers and are not deleted here, so the caller must remove a
// process before destroying it.
void OvGsSystemManagerImpl::addProcess(OvGsProcess* process) { m_processes.push_back(process); }
void OvGsSystemManagerImpl::removeProcess(OvGsProcess* process) {
  auto it = std::find(m_processes.begin(), m_processes.end(), process);
  if (it == m_processes.end()) return;
  // Erased before the process is told, so a second removal from inside removedFromSystem finds
  // nothing and returns.
  m_processes.erase(it);
  process->removedFromSystem();
}

// Keyed by the owner window: a second layered window for the same owner replaces the first entry.
void OvGsSystemManagerImpl::addLayeredHWND(HWND layered, HWND owner) { m_layered[owner] = layered; }
// Hands the layered window back without destroying it; null means that the owner had none.
HWND OvGsSystemManagerImpl::removeLayeredHWND(HWND owner) {
  auto it = m_layered.find(owner);
  if (it == m_layered.end()) return nullptr;
  HWND layered = it->second;
  m_layered.erase(it);
  return layered;
}

OvGsGraphicManagerPtr OvGsSystemManagerImpl::getOrvaDisplayManager() { return m_displayManager; }
int OvGsSystemManagerImpl::numOfGraphicManagers() const { return int(m_graphicManagers.size()); }
OvGsGraphicManagerPtr OvGsSystemManagerImpl::getGraphicManager(int index) {
  if (index < 0 || index >= numOfGraphicManagers()) return OvGsGraphicManagerPtr();
  return m_graphicManagers[size_t(index)];
}
OvGsGridManager* OvGsSystemManagerImpl::gridManager() const { return m_gridManager; }
void OvGsSystemManagerImpl::setGridVisibility(OvGsView* view, bool visible) {
  // The grid manager is created by getGraphicsDeviceModule once a module has been found; before
  // that the request is dropped.
  if (m_gridManager) m_gridManager->setGridVisibility(view, visible);
}

// ---------------------------------------------------------------- device module

OdSmartPtr<OvGsModule> OvGsSystemManagerImpl::getGraphicsDeviceModule() {
  // Picks the device module from ORVABASEGS, with fallbacks. For "s" the upper-case form is "S",
  // so the server device is tried first, then the multi device, then the plain one. Any other
  // value, or a failed read, leaves only the plain device.
  std::u16string value;
  if (IOrvaSysvarManager* vars = sysVarMgr())
    if (vars->getString(u"ORVABASEGS", value) != kRtNorm) value.clear();
  const std::u16string upper = win::toUpper(value);
  std::vector<const char16_t*> files;
  if (upper == u"SERVER" || upper == u"S") files = {u"OrvaGsServerDevice.txv", u"OrvaGsMultiDevice.txv", u"OrvaGsDevice.txv"};
  else if (upper == u"MULTI" || upper == u"M") files = {u"OrvaGsMultiDevice.txv", u"OrvaGsDevice.txv"};
  else files = {u"OrvaGsDevice.txv"};
  for (const char16_t* file : files) {
    OdSmartPtr<OdGsModule> module = getDeviceModule(OdString(file));
    // A candidate that cannot be loaded is passed over, and the next one in the list is tried.
    if (module.isNull()) continue;
    // The device modules implement OvGsModule.
    OdSmartPtr<OvGsModule> own(static_cast<OvGsModule*>(module.get()));
    // Created with the first module found and then kept, so a later call that picks another module
    // leaves the grid manager as it is.
    if (!m_gridManager) m_gridManager = new OvGsGridManager(own);
    return own;
  }
  return OdSmartPtr<OvGsModule>();
}

// Returns a module that is already loaded, or else loads it and keeps it. For "OrvaGsDevice.txv"
// the key becomes "orvagsdevice": the text is lowered, then v, x, t and the dot are cut from the
// end until the e stops the loop.
OdSmartPtr<OdGsModule> OvGsSystemManagerImpl::getDeviceModule(const OdString& fileName) {
  std::u16string key = win::toLower(fileName.c_str());
  while (!key.empty() && (key.back() == u'.' || key.back() == u't' || key.back() == u'x' || key.back() == u'v')) key.pop_back();
  for (const OdSmartPtr<OdGsModule>& module : m_modules) {
    const std::u16string name = win::toLower(module->moduleName().c_str());
    const size_t cut = name.find_last_of(u"\\/");
    if (cut == std::u16string::npos) continue;
    // Only the start of the file name after the last slash is compared, over the length of the
    // key, so an extension or a suffix in the loaded name does not matter.
    if (name.substr(cut + 1, key.size()) == key) return module;
  }
  // Errors of this library become a null result, which lets getGraphicsDeviceModule go on to its
  // next candidate.
  try {
    OdRxModulePtr loaded = odrxDynamicLinker()->loadModule(fileName, true);
    if (loaded.isNull()) return OdSmartPtr<OdGsModule>();
    OdSmartPtr<OdGsModule> module = dynamic_cast<OdGsModule*>(loaded.get());
    // Caught just below, so a module of the wrong kind ends as null too and is not added to the
    // list.
    if (module.isNull()) throw OdError_NotThatKindOfClass(loaded->isA(), OdGsModule::desc());
    // Keeping it here lets the next request find it without loading and lets the destructor unload
    // it.
    m_modules.push_back(module);
    return module;
  } catch (const OdError&) {
    return OdSmartPtr<OdGsModule>();
  }
}

bool OvGsSystemManagerImpl::useGsModel() {
  IOrvaSysvarManager* vars = sysVarMgr();
  int32_t value = 0;
  // A missing manager, a failed read or a value other than 1 all mean that no model is used.
  return vars && vars->getInt(u"GSMODEL", value) == kRtNorm && value == 1;
}

// ---------------------------------------------------------------- cached states

void OvGsSystemManagerImpl::addCachedState(const OdString& name, OdSmartPtr<OdResBuf> value) {
  // Appends without replacing, so two changes of one variable in flight leave two entries;
  // getCachedState returns the older one first.
  m_cachedStates.emplace_back(name, value);
}
OdSmartPtr<OdResBuf> OvGsSystemManagerImpl::getCachedState(const OdString& name, bool remove) {
  for (auto it = m_cachedStates.begin(); it != m_cachedStates.end(); ++it) {
    if (it->first.iCompare(name) != 0) continue;
    // Copied out before the erase, which destroys the entry and the pointer in it.
    OdSmartPtr<OdResBuf> value = it->second;
    if (remove) m_cachedStates.erase(it);
    return value;
  }
  return OdSmartPtr<OdResBuf>();
}

// The reactions to display variables: SysVarReactions.cpp.

// ---------------------------------------------------------------- registry-variable reactor

void OvGsRegVarReactor::varWillChange(const char16_t* name) {
  // The null database tells the manager that the variable does not belong to a drawing. A null
  // name is replaced because OdString and the comparisons need text.
  OvGsSystemManagerImpl::object()->sysVarWillChange(nullptr, OdString(name ? name : u""));
}

void OvGsRegVarReactor::varChanged(const char16_t* name) {
  const std::u16string upper = win::toUpper(name ? name : u"");
  if (upper == u"SRCHPATH") {
    IOrvaInterfaces* interfaces = getOrvaInterfaces();
    IOrvaSysvarManager* vars = interfaces ? interfaces->getSysvarManagerInterface() : nullptr;
    std::u16string path;
    // The path is passed on only after a successful read, so a failure leaves the environment
    // variable untouched.
    if (vars && vars->getString(u"SRCHPATH", path) == kRtNorm) GlobalSearch::UpdatePathEnvironmentVariable(path);
  } else if (upper == u"AUTOSNAP") {
    SysVarsTool::checkAndResolveConflict(1);
  }
  // Sent for all names, but with a null database the manager reacts only to BKGCOLOR and
  // PSPACEPCOLOR and drops the rest.
  OvGsSystemManagerImpl::object()->sysVarChanged(nullptr, OdString(name ? name : u""));
}

bool OvGsRegVarReactor::isPolling() { return true; }
