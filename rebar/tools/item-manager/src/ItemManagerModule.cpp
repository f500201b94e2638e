// PvReoItemManager.orx: the module object, the command that opens the window of PvReoItemManager.dll, the
// way the window is closed again and the three reactors that keep an open window current.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "ItemManagerInternal.h"
#include "ItemReactors.h"
#include "OdError.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "YlRcIMFilterData.h"
#include "sds.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/process.h"

namespace {

constexpr char16_t kCommandGroup[] = u"PVREOITEMMANAGER";
constexpr char16_t kShutdownCommand[] = u"YlRcShutdownManager";
constexpr uint32_t kCloseMessage = 0x80C8;

void shutdownCommand(OdEdCommandContext*) { ShutdownManager(); }

// How many commands run now, outermost and nested (CMDNAMES joins their names with "'").
int runningCommands() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return 0;
  const std::u16string names(value.resval.rstring);
  free(value.resval.rstring);
  if (names.empty()) return 0;
  return 1 + int(std::count(names.begin(), names.end(), u'\''));
}

void freeWindowLibrary() {
  ItemManagerState& state = ItemState();
  if (state.windowLibrary) FreeLibrary(static_cast<HMODULE>(state.windowLibrary));
  state.windowLibrary = nullptr;
}

}  // namespace

ItemManagerState& ItemState() {
  static ItemManagerState state;
  return state;
}

void* WindowExport(const char* name) {
  void* library = ItemState().windowLibrary;
  return library ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)) : nullptr;
}

void KnownDefinitionsSet(const OdDbObjectId& id, int32_t mark) { ItemState().knownMarks[id] = mark; }

void KnownDefinitionsRemove(const OdDbObjectId& id) { ItemState().knownMarks.erase(id); }

void AttachDatabaseReactor() {
  ItemManagerState& state = ItemState();
  DetachDatabaseReactor(true);
  OvApDocManager* documents = ovDocManagerPtr();
  OvApDocument* document = documents ? documents->curDocument() : nullptr;
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return;
  state.dbReactor = OdRxObjectImpl<YlRcItemManagerDbReactor>::createObject();
  db->addReactor(state.dbReactor.get());
  state.dbReactorDatabase = db;
}

void DetachDatabaseReactor(bool release) {
  ItemManagerState& state = ItemState();
  DropWindowRows();
  if (!state.dbReactor.isNull() && state.dbReactorDatabase) state.dbReactorDatabase->removeReactor(state.dbReactor.get());
  state.dbReactorDatabase = nullptr;
  if (release) state.dbReactor.release();
}

void InstallReactors() {
  ItemManagerState& state = ItemState();
  if (OvApDocManager* documents = ovDocManagerPtr()) {
    state.docReactor = OdRxObjectImpl<YlRcItemManagerDocReactor>::createObject();
    documents->addReactor(state.docReactor.get());
    state.docReactor->SetDocument(documents->curDocument());
  }
  AttachDatabaseReactor();
  if (OvEditor* editor = ovEditor) {
    state.editorReactor = OdRxObjectImpl<YlRcItemManagerEditorReactor>::createObject();
    editor->addReactor(state.editorReactor.get());
    // The window is mostly opened by a command, whose end the reactor hears without its start.
    state.commandDepth = runningCommands();
  }
}

// The database reactor comes off the database it was put on (the working one may have changed since).
void RemoveReactors() {
  ItemManagerState& state = ItemState();
  if (!state.docReactor.isNull()) {
    if (OvApDocManager* documents = ovDocManagerPtr()) documents->removeReactor(state.docReactor.get());
    state.docReactor.release();
  }
  DetachDatabaseReactor(true);
  if (!state.editorReactor.isNull()) {
    if (OvEditor* editor = ovEditor) editor->removeReactor(state.editorReactor.get());
    state.editorReactor.release();
  }
  state.commandDepth = 0;
  state.awaitingLockRelease = false;
}

// The reactors go whether or not the window library can destroy its window: an open without them would
// attach a second set.
void ShutdownManager() {
  ItemManagerState& state = ItemState();
  if (!state.windowLibrary) return;
  if (auto destroy = WindowFn<void (*)()>("DestroyManager")) destroy();
  freeWindowLibrary();
  RemoveReactors();
}

void RefreshDrawingView() {
  if (OdDbDatabase* db = oddbHostAppServices()->workingDatabase()) db->flushGraphics();
  InvalidateRect(static_cast<HWND>(sds_getviewhwnd()), nullptr, TRUE);
}

bool CallIsPlanarBar(const char16_t* mark) {
  HMODULE bar = LoadLibraryW(u"PvReoBar.orx");
  if (!bar) {
    ShowMessageById(5068, 16);
    return false;
  }
  auto planar = reinterpret_cast<bool (*)(const char16_t*)>(GetProcAddress(bar, "IsPlanarBar"));
  if (!planar) {
    ShowMessageById(5024, 16);
    FreeLibrary(bar);
    return false;
  }
  const bool result = planar(mark);
  FreeLibrary(bar);
  return result;
}

void ItemManager_cmd() {
  try {
    ItemManagerState& state = ItemState();
    if (state.windowLibrary) {
      if (auto show = WindowFn<void (*)()>("ShowManager")) show();
      return;
    }
    state.undo.clear();
    // What an earlier window knew may name objects of drawings closed since (their ids' memory reused).
    state.knownMarks.clear();
    HMODULE library = LoadLibraryW(u"PvReoItemManager.dll");
    if (!library) {
      ShowMessageById(5068, 48);
      return;
    }
    state.windowLibrary = library;
    auto managerDlg = WindowFn<int32_t (*)(void*)>("ManagerDlg");
    if (!managerDlg) {
      freeWindowLibrary();
      return;
    }
    state.filter.reset();
    void* mainWindow = nullptr;
    sds_getmainhwnd(&mainWindow);
    // A window that could not be made leaves the plug-in closed.
    if (managerDlg(mainWindow) == -1) {
      freeWindowLibrary();
      return;
    }
    InstallReactors();
  } catch (...) {
  }
}

void MessageFilter(void* message) {
  const MSG* msg = static_cast<const MSG*>(message);
  if (!msg || msg->message != kCloseMessage) return;
  Sleep(100);
  ShutdownManager();
}

namespace {

class PvReoItemManager : public OdRxModule {
public:
  void initApp() override {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    try {
      if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) linker->loadModule(OdString(u"PvReoBase.orx"), false);
    } catch (const OdError&) {
    }
    if (OdEdCommandStack* commands = odedRegCmds())
      commands->addCommand(OdString(kCommandGroup), OdString(kShutdownCommand), OdString(kShutdownCommand), 0,
                           &shutdownCommand);
    YlRcIMFilterData::rxInit();
    m_started = true;
  }
  // An open window is closed first: nothing of the module may stay reachable once it is gone.
  void uninitApp() override {
    if (!m_started) return;
    ShutdownManager();
    RemoveReactors();
    ItemState().undo.clear();
    if (OdEdCommandStack* commands = odedRegCmds()) commands->removeGroup(OdString(kCommandGroup));
    YlRcIMFilterData::rxUninit();
    m_started = false;
  }

private:
  bool m_started = false;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoItemManager)
