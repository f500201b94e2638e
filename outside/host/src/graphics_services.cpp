// The host's services for the graphics system: its active view, global variables, multi-device manager,
// per-database reactors, draw service, registry-variable listeners, and the shared globals it reads.
#include <algorithm>
#include <map>
#include <vector>

#include "DbDatabase.h"
#include "HostImpl.h"
#include "OrvaCommon.h"
#include "OvDoc.h"
#include "OvEdSelectionSet.h"
#include "OvHostInterfaces.h"
#include "OvEdServices.h"
#include "OvView.h"
#include "OvViewState.h"
#include "OvPlotTools.h"
#include "sds.h"
#include "win/text.h"

namespace {

// Keeps the host's side of the graphics system in one state object and serves it through interface
// singletons, C entry points and static accessors. Redraws, updates and layout switches are not
// carried out here but counted, and viewRequests hands the counts out. Changes of variables fan
// out by name: tellRegistryVariable reaches the poll listeners, tellDisplayVariable the reactors
// registered for the current drawing's database, and the changed flag picks the call before or
// after the change. Pointers to surfaces, services, listeners and reactors are held without being
// deleted here.
struct GraphicsState {
  OvGsDrawingSurface* surface = nullptr;
  ovhost::ViewRequests requests;
  std::map<std::u16string, std::u16string> configurations;
  std::u16string searchPath;
  int32_t conflicts = 0;
  IOrvaDrawService* drawService = nullptr;
  std::vector<IOrvaRegVarPollEnv*> listeners;
  std::map<OdDbDatabase*, std::vector<OdDbDatabaseReactor*>> databaseReactors;
  OdUInt32 background = 0;
  bool displayEnabled = true;
  bool insideRealTime = false;
  bool exactColor = false;
  bool resetContainerCacheLists = false;
  int displayOffs = 0;
};
// Built on the first call, so code that runs while other static objects are being set up can use
// it already.
GraphicsState& state() {
  static GraphicsState s;
  return s;
}

class ViewInternal final : public IOrvaViewInternal {
public:
  OvGsDrawingSurface* drawingSurface() override {
    // A surface set with setViewDrawingSurface wins; without one the current frame's surface is
    // used.
    return state().surface ? state().surface : ovhost::currentFrameSurface();
  }
  // A redraw of all views counts in both totals: one call with false and one with true leave
  // redraws at 2 and redrawsAll at 1.
  void redraw(bool all) override {
    ++state().requests.redraws;
    if (all) ++state().requests.redrawsAll;
  }
  void layoutSwitched() override { ++state().requests.layoutSwitches; }
  bool displayEnabled() override { return ovedViewDisplayEnabled(); }
  // Goes through the global function so that switching off by this way is counted in displayOffs
  // as well.
  void setDisplayEnabled(bool on) override { ovedSetViewDisplayEnabled(on); }
  void update(int32_t, bool, int32_t) override { ++state().requests.updates; }
  // A null set is recorded too, as an entry without ids, so the list shows each call in order. It
  // grows until the host's start clears it.
  void highlight(const OvEdSelectionSet* set, int32_t mode) override {
    ovhost::ViewHighlight h{{}, mode};
    if (set)
      for (const OvEdSelectionEntry& e : set->entries()) h.ids.push_back(e.objectId);
    ovhost::host().highlights.push_back(std::move(h));
  }
  OdGsView* gsView() override { return ovGetActiveView(); }
};

class GlobalVariables final : public IOrvaGlobalVariablesInternal {
public:
  // The variable's presence decides, not its value: even an empty one counts as standalone.
  bool isStandalone() override { return std::getenv("ACSTANDALONE") != nullptr; }
};

class MultiDeviceManager final : public IOrvaMultiDeviceManager {
public:
  // Keys are stored in upper case by setDeviceConfigurationName, so the lookup ignores case. With
  // no entry, or an empty one, the caller gets its own name back in the spelling it passed.
  std::u16string configurationName(const std::u16string& gsPrimary) override {
    auto it = state().configurations.find(win::toUpper(gsPrimary));
    return it == state().configurations.end() || it->second.empty() ? gsPrimary : it->second;
  }
};

// The reactors go onto the database itself: the kit tells them of its notices.
class ReactorServices final : public IOrvaReactorServices {
public:
  // The list mirrors what was added to the database through here. The duplicate check keeps a
  // reactor that is registered twice from being told of each notice twice.
  void addDatabaseReactor(OdDbDatabase* database, OdDbDatabaseReactor* reactor) override {
    if (!database || !reactor) return;
    auto& list = state().databaseReactors[database];
    if (std::find(list.begin(), list.end(), reactor) != list.end()) return;
    list.push_back(reactor);
    database->addReactor(reactor);
  }
  void removeDatabaseReactor(OdDbDatabase* database, OdDbDatabaseReactor* reactor) override {
    // Uses find and not the index operator, which would create an empty entry for a database
    // nobody registered with.
    auto it = state().databaseReactors.find(database);
    if (it == state().databaseReactors.end()) return;
    auto& list = it->second;
    auto r = std::find(list.begin(), list.end(), reactor);
    // A reactor that was not added through this service is left on the database untouched.
    if (r == list.end()) return;
    list.erase(r);
    database->removeReactor(reactor);
  }
};

// Compared letter for letter with the name passed in, so entries have to be in upper case.
const char16_t* const kRegistryVariables[] = {u"BKGCOLOR", u"PSPACEPCOLOR", u"SRCHPATH", u"AUTOSNAP"};

}  // namespace

namespace ovhost {
IOrvaViewInternal* viewInternal() {
  static ViewInternal v;
  return &v;
}
IOrvaGlobalVariablesInternal* globalVariables() {
  static GlobalVariables g;
  return &g;
}
IOrvaMultiDeviceManager* multiDeviceManager() {
  static MultiDeviceManager m;
  return &m;
}
IOrvaReactorServices* reactorServices() {
  static ReactorServices r;
  return &r;
}

// Expects the name already in upper case; a name outside the table is dropped without notice.
void tellRegistryVariable(const std::u16string& upperName, bool changed) {
  if (std::none_of(std::begin(kRegistryVariables), std::end(kRegistryVariables),
                   [&](const char16_t* n) { return upperName == n; }))
    return;
  // A listener may leave the list while it is told.
  const std::vector<IOrvaRegVarPollEnv*> listeners = state().listeners;
  for (IOrvaRegVarPollEnv* l : listeners) {
    if (changed) l->varChanged(upperName.c_str());
    else l->varWillChange(upperName.c_str());
  }
}

// The display variables the drawing does not keep itself (its own variables notify when they are set).
const char16_t* const kDisplayVariables[] = {u"GRIDMODE", u"GRIDUNIT", u"SNAPANG", u"UCSORG", u"UCSXDIR",
                                             u"UCSYDIR", u"VIEWDIR", u"CVPORT", u"CTAB"};

void tellDisplayVariable(const std::u16string& upperName, bool changed) {
  if (std::none_of(std::begin(kDisplayVariables), std::end(kDisplayVariables),
                   [&](const char16_t* n) { return upperName == n; }))
    return;
  // With no current document the database is null, and nobody is told.
  OdDbDatabase* db = curDoc() ? CastToOrvaDoc(curDoc())->database() : nullptr;
  auto it = state().databaseReactors.find(db);
  if (!db || it == state().databaseReactors.end()) return;
  // Converted once, after the early returns, and shared by all the calls below.
  const OdString name(upperName.c_str());
  // A reactor may leave the list while it is told.
  const std::vector<OdDbDatabaseReactor*> reactors = it->second;
  for (OdDbDatabaseReactor* r : reactors) {
    if (changed) r->headerSysVarChanged(db, name);
    else r->headerSysVarWillChange(db, name);
  }
}

// Passing null goes back to the current frame's surface.
void setViewDrawingSurface(OvGsDrawingSurface* surface) { state().surface = surface; }
// Returned by value: the caller holds a snapshot that later requests do not change.
ViewRequests viewRequests() { return state().requests; }
std::vector<ViewHighlight> viewHighlights() { return host().highlights; }
int viewDisplayOffs() { return state().displayOffs; }
// Setting an empty name has the effect of removing the entry, since configurationName then falls
// back to the name asked for.
void setDeviceConfigurationName(const std::u16string& gsPrimary, const std::u16string& name) {
  state().configurations[win::toUpper(gsPrimary)] = name;
}
std::u16string searchPathEnvironment() { return state().searchPath; }
int32_t conflictResolutions() { return state().conflicts; }
}  // namespace ovhost

extern "C" {
void OvRegisterDrawService(IOrvaDrawService* service) { state().drawService = service; }
void OvUnregisterDrawService(IOrvaDrawService* service) {
  // Clears the slot just for the service that holds it, so one that was replaced can unregister
  // late without removing its successor.
  if (state().drawService == service) state().drawService = nullptr;
}
IOrvaDrawService* OvGetDrawService() { return state().drawService; }
void ovRegisterRegVarPollEnv(IOrvaRegVarPollEnv* listener) {
  auto& l = state().listeners;
  // Null and repeated registrations are ignored, so a single unregister is enough to end the
  // notices.
  if (listener && std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}
void ovUnregisterRegVarPollEnv(IOrvaRegVarPollEnv* listener) {
  auto& l = state().listeners;
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}
}  // extern "C"

OdUInt16 OrvaSharedGlobals::Get_XorColorIndex() { return 7; }

// Starts from 0, which stays when the variable cannot be read or has another type. The database
// argument plays no part.
void OrvaSharedGlobals::updateCachedBkgColor(OdDbDatabase*) {
  sds_resbuf rb{};
  OdUInt32 rgb = 0;
  if (sds_getvar(u"BKGCOLOR", &rb) == RTNORM) {
    OdCmEntityColor c;
    // The result type tells the two forms apart: a long holds a packed colour value, a short holds
    // a colour index.
    if (rb.restype == RTLONG) c.setColor(OdUInt32(rb.resval.rlong));
    else if (rb.restype == RTSHORT) c.setColorIndex(rb.resval.rint);
    // The mask drops the top byte, which holds the colour method, and keeps the RGB part. An index
    // is looked up only from 1 to 255, because 0 and 256 mean by block and by layer and have no
    // colour of their own.
    if (c.isByColor()) rgb = c.color() & 0xFFFFFF;
    else if (c.isByACI() && c.colorIndex() > 0 && c.colorIndex() < 256) rgb = OdCmEntityColor::lookUpRGB(OdUInt8(c.colorIndex()));
  }
  state().background = rgb;
}
// Does not read the variable again: after a change the old colour stays until updateCachedBkgColor
// runs.
OdUInt32 OrvaSharedGlobals::cachedBkgColor() { return state().background; }
namespace {
bool g_inputPending = false, g_endMultipleCommand = false;
}  // namespace
bool OrvaSharedGlobals::GetIsInputPending() { return g_inputPending; }
void OrvaSharedGlobals::SetIsInputPending(bool pending) { g_inputPending = pending; }
bool OrvaSharedGlobals::GetEndMultipleCommand() { return g_endMultipleCommand; }
void OrvaSharedGlobals::SetEndMultipleCommand(bool end) { g_endMultipleCommand = end; }
bool OrvaSharedGlobals::GetIsInsideRealTime() { return state().insideRealTime; }
void OrvaSharedGlobals::SetIsInsideRealTime(bool inside) { state().insideRealTime = inside; }
void OrvaSharedGlobals::SetResetContainerCacheLists(bool reset) { state().resetContainerCacheLists = reset; }
bool OrvaSharedGlobals::GetResetContainerCacheLists() { return state().resetContainerCacheLists; }
bool OrvaSharedGlobals::getUseExactColorFlag() { return state().exactColor; }
void OrvaSharedGlobals::setUseExactColorFlag(bool exact) { state().exactColor = exact; }

// Weighs the channels by perceived brightness, with weights that add up to 1000. Red, index 1,
// gives 299 * 255 / 1000 = 76 and so 7; yellow, index 2, gives 225 and so 250. Indexes outside 1
// to 255 come back unchanged.
OdInt16 PvCommonUtils::getInverseColorIndex(OdInt16 index) {
  if (index < 1 || index > 255) return index;
  OdCmEntityColor c;
  c.setColorIndex(index);
  const int luminance = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
  return luminance >= 128 ? 250 : 7;
}

void SysVarsTool::checkAndResolveConflict(int kind) {
  // Other kinds are accepted and leave the count as it is.
  if (kind == 1) ++state().conflicts;
}

void GlobalSearch::UpdatePathEnvironmentVariable(const std::u16string& searchPath) { state().searchPath = searchPath; }

int CUserPreference::SnapMarkerSizePreference = 5;

bool ovedViewDisplayEnabled() { return state().displayEnabled; }
void ovedSetViewDisplayEnabled(bool on) {
  // Counts the change from on to off, so switching off twice in a row adds one. The old value has
  // to be read before the next line overwrites it.
  if (!on && state().displayEnabled) ++state().displayOffs;
  state().displayEnabled = on;
}
