// The host program's core: output, start and stop, modules, the command loop and its reactors.
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "DbCommandContext.h"
#include "DbHostAppWarnings.h"
#include "DbUndoSteps.h"
#include "HostImpl.h"
#include "OvOutput.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "HostScript.h"
#include "OdaKit.h"
#include "OrvaCommon.h"
#include "OvRxModule.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "win/msgbox.h"
#include "win/process.h"
#include "win/registry.h"
#include "win/text.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OvEditorReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OvApDocManagerReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OvEdInputPointMonitor, OdRxObject)

void OvEditorReactor::databaseToBeDestroyed(OdDbDatabase*) {}
void OvEditorReactor::beginSave(OdDbDatabase*, const char16_t*) {}
void OvEditorReactor::saveComplete(OdDbDatabase*, const char16_t*) {}
void OvEditorReactor::beginDeepClone(OdDbDatabase*, OdDbIdMapping&) {}
void OvEditorReactor::abortDeepClone(OdDbIdMapping&) {}
void OvEditorReactor::endDeepClone(OdDbIdMapping&) {}
void OvEditorReactor::commandCancelled(const char16_t*) {}
void OvEditorReactor::commandEnded(const char16_t*) {}
void OvEditorReactor::commandFailed(const char16_t*) {}
void OvEditorReactor::commandWillStart(const char16_t*) {}
void OvEditorReactor::beginDeepCloneXlation(OdDbIdMapping&, OdResult*) {}
void OvEditorReactor::unknownCommand(const char16_t*) {}
void OvEditorReactor::beginOpen(const char16_t*) {}
void OvEditorReactor::endOpen(const char16_t*) {}
void OvEditorReactor::databaseConstructed(OdDbDatabase*) {}
void OvEditorReactor::beginClose(OdDbDatabase*) {}
void OvEditorReactor::beginDxfIn(OdDbDatabase*) {}
void OvEditorReactor::beginDxfOut(OdDbDatabase*) {}
void OvEditorReactor::dxfOutComplete(OdDbDatabase*) {}
void OvEditorReactor::beginQuit() {}
void OvEditorReactor::sysVarWillChange(const char16_t*) {}
void OvEditorReactor::sysVarChanged(const char16_t*, bool) {}

OdResult OvEdInputPointMonitor::monitorInputPoint(bool&, char16_t*&, const OdGePoint3d&, const OdGePoint3d&,
                                                  const OdGePoint3d&, bool) {
  return eOk;
}
OdResult OvEdInputPointMonitor::onInputPoint(bool, int32_t, const OdGePoint3d&, const OdDbObjectIdArray&) {
  return eOk;
}

OvEditor* ovEditorPtr() {
  static OvEditor editor;
  return &editor;
}

namespace {
std::vector<OvOutputHook>& outputHooks() {
  static std::vector<OvOutputHook> hooks;
  return hooks;
}
}  // namespace

void ovedAddOutputHook(OvOutputHook hook) {
  std::vector<OvOutputHook>& hooks = outputHooks();
  if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void ovedRemoveOutputHook(OvOutputHook hook) {
  std::vector<OvOutputHook>& hooks = outputHooks();
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

void ovedOutputBegins(OdDbDatabase* database) {
  if (!database) return;
  // Over a copy, each hook still added when its turn comes: a hook may load or unload a plug-in.
  const std::vector<OvOutputHook> hooks = outputHooks();
  for (OvOutputHook hook : hooks) {
    const std::vector<OvOutputHook>& now = outputHooks();
    if (std::find(now.begin(), now.end(), hook) != now.end()) hook(database);
  }
}

void OvEditor::addReactor(OvEditorReactor* reactor) {
  if (!reactor) return;
  for (auto& r : ovhost::host().editorReactors)
    if (r.get() == reactor) return;
  ovhost::host().editorReactors.push_back(reactor);
}

void OvEditor::removeReactor(OvEditorReactor* reactor) {
  auto& list = ovhost::host().editorReactors;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == reactor) {
      list.erase(it);
      return;
    }
}

OdResult ovedAddInputPointMonitor(OvEdInputPointMonitor* monitor) {
  if (!monitor) return eNullObjectPointer;
  ovhost::host().monitors.push_back(monitor);
  return eOk;
}

OdResult ovedRemoveInputPointMonitor(OvEdInputPointMonitor* monitor) {
  auto& list = ovhost::host().monitors;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == monitor) {
      list.erase(it);
      return eOk;
    }
  return eKeyNotFound;
}

namespace ovhost {

Host& host() {
  static Host h;
  return h;
}

namespace {
// The drawing explorer's commands open a modeless window and touch no waiting command's input, so they
// run transparently too, though their flags say modal.
bool runsTransparently(const OdEdCommand* command) {
  return (command->flags() & OdEdCommand::kTransparent) || command->groupName() == OdString(u"ORVA_COMMAND_ORVAEXPLORER");
}

// SAVE, SAVEAS and QSAVE: commands that write the drawing to its file and change nothing in it.
bool savesTheDrawing(const std::u16string& globalName) {
  return globalName == u"SAVE" || globalName == u"SAVEAS" || globalName == u"QSAVE";
}

// The host's text-style command STYLE is the drawing explorer on text styles: once the explorer's fonts
// command has run, the editor's reactors are told STYLE started, and that it ended when the explorer is
// closed (at once when no window stayed open). A plug-in that made a style current for the user to change
// waits for that end.
bool g_styleRunning = false;
}  // namespace

void endStyleOnceTheExplorerIsClosed() {
  if (!g_styleRunning || OrvaSharedGlobals::GetExplorerWindowIsOpen()) return;
  g_styleRunning = false;
  forEachEditorReactor([](OvEditorReactor* r) { r->commandEnded(u"STYLE"); });
}

namespace {
void noteCommandOver(const std::u16string& globalName) {
  if (globalName == u"_EXPFONTS" && !g_styleRunning) {
    g_styleRunning = true;
    forEachEditorReactor([](OvEditorReactor* r) { r->commandWillStart(u"STYLE"); });
  }
  endStyleOnceTheExplorerIsClosed();
}
}  // namespace

namespace {

struct Output {
  std::u16string text;
  std::string logPath;
  std::ofstream log;
};

Output& out() {
  static Output o;
  return o;
}

void write(const std::u16string& text) {
  out().text += text;
  std::string utf8 = win::utf16ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
  if (out().log.is_open()) {
    out().log << utf8;
    out().log.flush();
  }
}

namespace {
// The drawings' host services: warnings of operations that go on after a failure (the DGN export's) are
// shown on the command line.
class HostAppServices : public OdDbHostAppServices, public OdDbHostAppWarnings {
public:
  void warning(const OdString& message) override { write(std::u16string(message.c_str()) + u"\n"); }
};

OdDbHostAppServices* hostServices() {
  static OdStaticRxObject<HostAppServices> services;
  return &services;
}
}  // namespace

std::u16string stripCommandPrefix(const std::u16string& name, bool& global) {
  size_t i = 0;
  global = false;
  while (i < name.size() && (name[i] == u'_' || name[i] == u'.' || name[i] == u'\'')) {
    if (name[i] == u'_') global = true;
    ++i;
  }
  return name.substr(i);
}

// What commands get: the script as user input and the current database.
class HostUserIO : public OdEdUserIO {
public:
  OdString getString(const OdString& prompt, int, const OdString& defaultValue, const OdString&) override {
    std::u16string answer;
    if (!readAnswer(std::u16string(prompt.c_str()), answer)) throw OdEdCancel();
    if (answer.empty()) return defaultValue;
    return OdString(answer);
  }
  void putString(const OdString& text) override { write(std::u16string(text.c_str()) + u"\n"); }
};

// The host's own context class, as plug-ins that check for it expect of a typed command.
class HostCommandContext : public OrvaEdCommandContext {
public:
  HostCommandContext() { m_interfaces = getOrvaInterfaces(); }
  OdEdUserIO* userIO() override { return &m_io; }
  OdRxObject* baseDatabase() override {
    return host().current ? static_cast<OdRxObject*>(host().current->database.get()) : nullptr;
  }

private:
  OdStaticRxObject<HostUserIO> m_io;
};

// Keeps CMDNAMES and passes the kit's command notifications on to the editor reactors.
class StackReactor : public OdEdCommandStackReactor {
public:
  void commandWillStart(OdEdCommand* command, OdEdCommandContext*) override {
    std::u16string name = command->globalName().c_str();
    const bool undoCommand = name == u"U" || name == u"UNDO" || name == u"REDO";
    if (host().commandNames.empty()) commandStepsStart(undoCommand);
    host().commandTransparent.push_back(!host().commandNames.empty() && runsTransparently(command));
    host().commandNames.push_back(name);
    host().commandSerials.push_back(++host().lastCommandSerial);
    // A reactor that throws here (the lock's, an editor reactor) fails the command before it runs, and the
    // kit tells no end of it: what it pushed goes again, or the next command would run nested in it.
    try {
      started(name, undoCommand);
    } catch (...) {
      if (host().commandNames.size() == 1) undoInBlockOver();
      unwind(name);
      throw;
    }
  }
  void commandEnded(OdEdCommand* command, OdEdCommandContext*) override {
    finish(command, [](OvEditorReactor* r, const char16_t* n) { r->commandEnded(n); });
  }
  void commandCancelled(OdEdCommand* command, OdEdCommandContext*) override {
    finish(command, [](OvEditorReactor* r, const char16_t* n) { r->commandCancelled(n); });
  }
  void commandFailed(OdEdCommand* command, OdEdCommandContext*) override {
    finish(command, [](OvEditorReactor* r, const char16_t* n) { r->commandFailed(n); });
  }

private:
  void started(const std::u16string& name, bool undoCommand) {
    if (host().current && host().commandNames.size() == 1) {
      host().current->command = name;
      // The lock comes first: what the drawing's reactors left to bring up to date when the last command
      // ended is done as the lock changes, and it belongs to that command's step.
      takeCommandLock(host().commandSerials.back(), name);
      OdDbDatabase* db = host().current->database.get();
      resumeUndoRecording();
      // Each command is one undo step, or every command of an open UNDO group together. U, UNDO and REDO
      // make no step of their own: what the reactors bring up to date after them, up to the next command's
      // lock, is neither recorded nor drops the redo list. Nor does a save: what plug-ins write into the
      // drawing as it is saved (their settings) joins the step before, so that U takes it back with the
      // command before the save and REDO brings both. With no step before it, it is a step of its own
      // that goes back to the drawing as opened.
      if (db && undoCommand) {
        host().undoPaused = db;
        host().undoPausedWas = db->undoRecordingDisabled();
        db->disableUndoRecording(true);
      } else if (db && savesTheDrawing(name) && saveJoinsStepBefore(host().current) &&
                 oddbContinueLastUndoRecord(db)) {
        // the save goes on in the last step
      } else if (db && commandStartsUndoStep(host().current)) {
        db->startUndoRecord();
      }
    }
    forEachEditorReactor([&](OvEditorReactor* r) { r->commandWillStart(name.c_str()); });
  }
  template <class F>
  void finish(OdEdCommand* command, F f) {
    std::u16string name = command->globalName().c_str();
    // What the reactors write as they hear of the end of a U that took nothing back is the block's.
    if (host().commandNames.size() == 1) undoInBlockOver();
    forEachEditorReactor([&](OvEditorReactor* r) { f(r, name.c_str()); });
    unwind(name);
  }
  // What the command's start pushed and took, given back as it ends.
  void unwind(const std::u16string& name) {
    if (!host().commandNames.empty()) host().commandNames.pop_back();
    if (!host().commandTransparent.empty()) host().commandTransparent.pop_back();
    if (!host().commandSerials.empty()) {
      // A lock the command took and did not give back ends with it.
      const uint64_t serial = host().commandSerials.back();
      host().commandSerials.pop_back();
      releaseDocumentLocks(serial, name);
    }
    if (host().commandNames.empty())
      for (auto& d : host().docs) d->command.clear();
    // What the end sets off (STYLE's end once the explorer is closed, and what its reactors write then)
    // still belongs to the command's step.
    noteCommandOver(name);
    if (host().commandNames.empty()) commandStepsEnd();
  }
};

// The library whose code an object's class is: the one holding its table of virtual operations.
const void* codeBase(const void* object) {
  Dl_info info{};
  const void* vtable = *static_cast<const void* const*>(object);
  return dladdr(vtable, &info) ? info.dli_fbase : nullptr;
}

// Drops the host's references to reactors and monitors of a module that goes, so that none is released
// after its code is unloaded.
class ModuleWatch : public OdRxDLinkerReactor {
public:
  void rxAppWillBeUnloaded(OdRxModule* module) override {
    const void* base = codeBase(module);
    if (!base) return;
    auto drop = [&](auto& list) {
      for (auto it = list.begin(); it != list.end();) it = codeBase(it->get()) == base ? list.erase(it) : std::next(it);
    };
    drop(host().editorReactors);
    drop(host().docReactors);
    drop(host().monitors);
  }
};

void loadProfile(const std::u16string& requested) {
  Host& h = host();
  h.profile.clear();
  std::u16string root = hostUserKey() + u"\\Profiles";
  HKEY profiles = nullptr;
  std::u16string name = requested;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, root.c_str(), 0, KEY_READ, &profiles) != ERROR_SUCCESS) {
    h.profileName = name.empty() ? u"<<Unnamed Profile>>" : name;
    return;
  }
  if (name.empty()) {
    char16_t buffer[512] = {};
    DWORD size = sizeof(buffer) - sizeof(char16_t);
    DWORD type = 0;
    if (RegQueryValueExW(profiles, u"", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS)
      name = buffer;
  }
  h.profileName = name.empty() ? u"<<Unnamed Profile>>" : name;
  auto readKey = [&](const std::u16string& sub, const std::u16string& prefix) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(profiles, sub.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    for (DWORD i = 0;; ++i) {
      char16_t valueName[256];
      DWORD nameLength = 256;
      BYTE data[8192];
      DWORD dataSize = sizeof(data) - 2;
      DWORD type = 0;
      LONG rc = RegEnumValueW(key, i, valueName, &nameLength, nullptr, &type, data, &dataSize);
      if (rc == ERROR_MORE_DATA) {
        // One value too long for the buffers must not hide the values after it.
        write(u"A value of profile key \"" + sub + u"\" is too long and is ignored.\n");
        continue;
      }
      if (rc != ERROR_SUCCESS) break;
      std::u16string value;
      if (type == REG_SZ || type == REG_EXPAND_SZ) {
        value.assign(reinterpret_cast<const char16_t*>(data), dataSize / 2);
        while (!value.empty() && value.back() == 0) value.pop_back();
      } else if (type == REG_DWORD && dataSize == 4) {
        uint32_t v;
        std::memcpy(&v, data, 4);
        value = win::utf8ToUtf16(std::to_string(v));
      }
      h.profile[prefix + std::u16string(valueName, nameLength)] = value;
    }
    RegCloseKey(key);
    return true;
  };
  if (!name.empty() && readKey(name, u"")) {
    readKey(name + u"\\Config", u"Config\\");
  } else if (!name.empty()) {
    write(u"Profile \"" + name + u"\" not found; the default settings are used.\n");
  }
  RegCloseKey(profiles);
}

}  // namespace

void resumeUndoRecording() {
  Host& h = host();
  if (!h.undoPaused) return;
  // Only a drawing still open: one closed since has no database to give its recording back.
  for (auto& d : h.docs)
    if (d->database.get() == h.undoPaused) h.undoPaused->disableUndoRecording(h.undoPausedWas);
  h.undoPaused = nullptr;
}

void echo(const std::u16string& text) { write(text); }

std::u16string cmdnames() {
  std::u16string s;
  for (auto& n : host().commandNames) {
    if (!s.empty()) s += u"'";
    s += n;
  }
  return s;
}

int cmdactive() {
  int bits = host().commandNames.empty() ? 0 : 1;
  for (bool transparent : host().commandTransparent)
    if (transparent) bits |= 2;
  return bits;
}

std::u16string output() { return out().text; }
void clearOutput() { out().text.clear(); }

void setLogFile(const std::string& path) {
  if (out().log.is_open()) out().log.close();
  out().logPath = path;
  if (!path.empty()) out().log.open(path, std::ios::binary | std::ios::app);
}

void appendToLog(const std::string& line) {
  if (!out().log.is_open()) return;
  out().log << line << "\n";
  out().log.flush();
}

std::u16string hostUserKey() {
  const char* env = std::getenv("ORVA_HOST_USER_KEY");
  if (env && *env) return win::utf8ToUtf16(env);
  return u"Software\\Pelvare\\Orva";
}

std::u16string profileValue(const std::u16string& name) {
  auto& p = host().profile;
  for (auto& [k, v] : p)
    if (win::compareNoCase(k, name) == 0) return v;
  return {};
}

bool parseCommandLine(const std::vector<std::u16string>& args, Options& options, std::u16string& error) {
  options = Options();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string& a = args[i];
    bool isSwitch = a.size() > 1 && (a[0] == u'/' || a[0] == u'-') && a.find(u'/', 1) == std::u16string::npos &&
                    a.find(u'\\') == std::u16string::npos;
    std::u16string sw = isSwitch ? win::toLower(a.substr(1)) : u"";
    auto value = [&](std::u16string& target) {
      if (i + 1 >= args.size()) {
        error = u"The switch " + a + u" needs a value.";
        return false;
      }
      target = args[++i];
      return true;
    };
    if (sw == u"p") {
      if (!value(options.profile)) return false;
    } else if (sw == u"b") {
      if (!value(options.script)) return false;
    } else if (sw == u"ld") {
      std::u16string m;
      if (!value(m)) return false;
      options.modules.push_back(m);
    } else if (sw == u"nologo") {
      options.nologo = true;
    } else if (!isSwitch && options.drawing.empty()) {
      options.drawing = a;
    } else {
      options.ignored.push_back(a);
    }
  }
  return true;
}

bool isRunning() { return host().running; }
std::u16string lastFailure() { return host().lastFailure; }

namespace {
// A box that asks (more than an OK) and found no answer in the script: the run took the default without
// anyone choosing it, and its output says so where it happened.
void noteUnansweredBox(const win::MsgBoxRecord& box) {
  if ((box.type & MB_TYPEMASK) == MB_OK) return;
  write(u"Message box \"" + box.caption + u"\" found no answer in the script (\"!msgbox\"): \"" + box.text +
        u"\" took its default " + msgBoxAnswerName(box.answer) + u".\n");
}
}  // namespace

bool start(const Options& options) {
  Host& h = host();
  if (h.running) return false;
  if (const char* log = std::getenv("ORVA_HOST_LOG"); log && *log) setLogFile(log);
  h.quit = false;
  h.lastFailure.clear();
  h.drawingCounter = 0;
  h.progress.clear();
  h.highlights.clear();
  h.undoPaused = nullptr;
  resetLisp();
  loadProfile(options.profile);
  if (!options.nologo) write(u"Orva host (headless)\n");
  win::msgBoxSetUnansweredHook(&noteUnansweredBox);
  odInitialize(nullptr, hostServices());
  h.running = true;
  registerSysvarDefaults();
  h.stackReactor = OdRxObjectImpl<StackReactor>::createObject();
  odedRegCmds()->addReactor(h.stackReactor.get());
  odDbSetWriteGate(&documentWriteGate);
  h.moduleWatch = OdRxObjectImpl<ModuleWatch>::createObject();
  odrxDynamicLinker()->addReactor(h.moduleWatch.get());
  registerBuiltins();
  registerInputClasses();
  // Modules derive their editor reactors' classes from it.
  if (!OvEditorReactor::desc()) OvEditorReactor::rxInit();
  hookCloneEvents();
  bool ok = true;
  if (!h.current) makeCurrent(newDocument());
  for (const auto& m : options.modules) {
    try {
      OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(m), false);
      if (module.isNull()) throw OdError(eCantOpenFile);
      h.modules.push_back(m);
    } catch (const OdError& e) {
      // Not a kit module: an SDS application runs beside them.
      std::u16string sdsError;
      const SdsStart sdsStart = startSdsApplication(m, sdsError);
      if (sdsStart == SdsStart::Started) continue;
      std::u16string msg = sdsStart == SdsStart::Failed
                               ? u"Cannot load the application " + m + u": " + sdsError
                               : u"Cannot load the module " + m + u": " + std::u16string(e.description().c_str());
      std::fprintf(stderr, "%s\n", win::utf16ToUtf8(msg).c_str());
      write(msg + u"\n");
      h.lastFailure = msg;
      ok = false;
    }
  }
  // The named drawing is read once the plug-ins are loaded, so their objects are read as theirs and not
  // kept as proxies; it opens as OPEN opens it.
  if (!options.drawing.empty()) {
    std::u16string error;
    if (!openDocument(options.drawing, error)) {
      std::fprintf(stderr, "%s\n", win::utf16ToUtf8(error).c_str());
      ok = false;
    }
  }
  addWorkspaceEvents();
  return ok;
}

void stop() {
  Host& h = host();
  if (!h.running) return;
  win::msgBoxSetUnansweredHook(nullptr);
  forEachEditorReactor([](OvEditorReactor* r) { r->beginQuit(); });
  quitSdsApplications();
  while (!h.docs.empty()) closeDocument(h.docs.back().get());
  for (auto it = h.modules.rbegin(); it != h.modules.rend(); ++it) {
    try {
      odrxDynamicLinker()->unloadModule(OdString(*it));
    } catch (const OdError&) {
    }
  }
  h.modules.clear();
  unloadSdsApplications();
  unregisterBuiltins();
  unregisterInputClasses();
  if (OvEditorReactor::desc()) OvEditorReactor::rxUninit();
  unhookCloneEvents();
  odedRegCmds()->removeReactor(h.stackReactor.get());
  h.stackReactor.release();
  odDbSetWriteGate(nullptr);
  h.editorReactors.clear();
  h.docReactors.clear();
  h.monitors.clear();
  h.commandNames.clear();
  g_styleRunning = false;
  h.commandTransparent.clear();
  h.commandSerials.clear();
  h.pickFirst.clear();
  selectionChanged();
  resetLisp();
  odUninitialize();
  h.moduleWatch.release();
  h.running = false;
}

namespace {
// A typed name's command; a plug-in whose global name keeps its leading "_" (as "_QSELECT") answers to the
// name without it too, and the name becomes that global name.
OdEdCommandPtr lookupTyped(std::u16string& name, int& flags) {
  if (name.empty()) return OdEdCommandPtr();
  OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(name), flags);
  if (command.isNull() && name[0] != u'_') {
    command = odedRegCmds()->lookupCmd(OdString(u"_" + name), OdEdCommandStack::kGlobalNames);
    if (!command.isNull()) {
      name = u"_" + name;
      flags = OdEdCommandStack::kGlobalNames;
    }
  }
  return command;
}
}  // namespace

std::u16string thrownText() {
  try {
    throw;
  } catch (const CommandFailure& f) {
    return f.message;
  } catch (const OdError& e) {
    return std::u16string(e.description().c_str());
  } catch (const std::exception& e) {
    return win::utf8ToUtf16(e.what());
  } catch (...) {
    return u"an unexpected error";
  }
}

bool runCommand(const std::u16string& typed) {
  Host& h = host();
  h.lastFailure.clear();
  h.cancelledByExhaustion = false;
  h.promptsAfterScript = 0;
  bool global = false;
  std::u16string name = stripCommandPrefix(typed, global);
  // A double-click is no command: what its edit sends runs next, as after a command.
  if (std::u16string pick; splitDoubleClickLine(name, pick)) {
    const bool ok = doubleClick(pick);
    if (!ok) write(h.lastFailure + u"\n");
    if (h.commandNames.empty() && !h.pendingLines.empty()) {
      scriptPushFront(h.pendingLines);
      h.pendingLines.clear();
    }
    resetInputState();
    return ok;
  }
  std::u16string gripName;
  std::vector<std::u16string> gripAnswers;
  if (splitGripLine(name, gripName, gripAnswers) || splitRclickLine(name, gripName, gripAnswers)) {
    scriptPushFront(gripAnswers);
    name = gripName;
  }
  int flags = global ? OdEdCommandStack::kGlobalNames : OdEdCommandStack::kBothNames;
  OdEdCommandPtr command = lookupTyped(name, flags);
  if (command.isNull()) {
    forEachEditorReactor([&](OvEditorReactor* r) { r->unknownCommand(name.c_str()); });
    h.lastFailure = u"Unknown command \"" + win::toUpper(name) + u"\".";
    write(h.lastFailure + u"\n");
    return false;
  }
  OdStaticRxObject<HostCommandContext> context;
  bool ok = true;
  try {
    odedRegCmds()->executeCommand(OdString(name), &context, flags);
  } catch (const OdEdCancel&) {
    write(u"*Cancel*\n");
  } catch (...) {
    h.lastFailure = thrownText();
    ok = false;
  }
  // A prompt left without an answer: the script is incomplete, whatever the command made of the Escape.
  if (ok && h.cancelledByExhaustion) {
    h.lastFailure = u"The script ended inside the command " + std::u16string(command->globalName().c_str()) + u".";
    ok = false;
  }
  // What the command queued (sds_command, sds_sendmessage) runs next.
  if (h.commandNames.empty() && !h.pendingLines.empty()) {
    scriptPushFront(h.pendingLines);
    h.pendingLines.clear();
  }
  if (!ok) {
    h.lastFailure = u"Command " + std::u16string(command->globalName().c_str()) + u" failed: " + h.lastFailure;
    write(h.lastFailure + u"\n");
  }
  resetInputState();
  return ok;
}

bool runTransparentCommand(const std::u16string& typed) {
  if (typed.empty() || typed[0] != u'\'') return false;
  bool global = false;
  std::u16string name = stripCommandPrefix(typed, global);
  int flags = global ? OdEdCommandStack::kGlobalNames : OdEdCommandStack::kBothNames;
  OdEdCommandPtr command = lookupTyped(name, flags);
  if (command.isNull() || !runsTransparently(command.get())) return false;
  OdStaticRxObject<HostCommandContext> context;
  try {
    odedRegCmds()->executeCommand(OdString(name), &context, flags);
  } catch (const OdEdCancel&) {
    write(u"*Cancel*\n");
  } catch (const CommandFailure& f) {
    write(u"Command " + std::u16string(command->globalName().c_str()) + u" failed: " + f.message + u"\n");
  } catch (const OdError& e) {
    write(u"Command " + std::u16string(command->globalName().c_str()) + u" failed: " +
          std::u16string(e.description().c_str()) + u"\n");
  } catch (...) {
    write(u"Command " + std::u16string(command->globalName().c_str()) + u" failed: an unexpected error\n");
  }
  return true;
}

int runCommands() {
  Host& h = host();
  int failures = 0;
  ScriptLine line;
  while (!h.quit) {
    write(u"Command: ");
    const bool more = scriptNext(line);
    runPostedCommands();
    if (!more) {
      write(u"\n");
      break;
    }
    write(line.text + u"\n");
    if (line.text.empty() || isEscape(line.text)) continue;
    // A cursor sample at the command prompt: "hover x,y[,z]" moves the cursor there.
    if (win::toUpper(line.text).rfind(u"HOVER ", 0) == 0) {
      OdGePoint3d at;
      if (parsePoint(line.text.substr(6), h.current ? h.current->lastPoint : OdGePoint3d(), at)) {
        monitorPoint(at, false);
      } else {
        ++failures;
        h.lastFailure = u"hover x,y: " + line.text.substr(6);
        write(h.lastFailure + u"\n");
      }
      continue;
    }
    // A LISP call "(NAME ...)" of a function a module defined.
    const bool lispLine = line.text.find_first_not_of(u" \t") != std::u16string::npos &&
                          line.text[line.text.find_first_not_of(u" \t")] == u'(';
    h.refusedAnswers.clear();
    if (lispLine ? !evaluateLisp(line.text) : !runCommand(line.text)) {
      ++failures;
      std::fprintf(stderr, "%s:%d: %s\n", win::utf16ToUtf8(line.source).c_str(), line.line,
                   win::utf16ToUtf8(h.lastFailure).c_str());
    }
    // A refused answer is a script line that did not do what it was written for, as an unknown command.
    for (const ScriptLine& refused : h.refusedAnswers) {
      ++failures;
      h.lastFailure = refused.text;
      std::fprintf(stderr, "%s:%d: %s\n", win::utf16ToUtf8(refused.source).c_str(), refused.line,
                   win::utf16ToUtf8(refused.text).c_str());
    }
    h.refusedAnswers.clear();
  }
  return failures;
}

namespace {
// A program that started the host without waiting for it (a launcher) learns its result from this file.
void writeExitFile(int code) {
  if (const char* exitFile = std::getenv("ORVA_HOST_EXIT_FILE"); exitFile && *exitFile) {
    std::ofstream f(exitFile, std::ios::binary | std::ios::trunc);
    f << code << "\n";
  }
}
}  // namespace

void endStuckRun(const std::u16string& why) {
  write(u"\n" + why + u"\n");
  std::fprintf(stderr, "%s\n", win::utf16ToUtf8(why).c_str());
  std::fflush(stderr);
  writeExitFile(1);
  // Not exit(): the command is still on the stack, and nothing of it may run on.
  std::_Exit(1);
}

int runHost(const Options& options) {
  if (!options.script.empty()) {
    std::u16string error;
    if (!scriptAppendFile(options.script, error)) {
      std::fprintf(stderr, "%s\n", win::utf16ToUtf8(error).c_str());
      return 2;
    }
  } else {
    scriptSetFeeder([](std::u16string& line) {
      std::string s;
      if (!std::getline(std::cin, s)) return false;
      line = win::utf8ToUtf16(s);
      return true;
    });
  }
  bool started = start(options);
  win::signalInputIdle();
  int failures = runCommands();
  stop();
  failures += scriptDirectiveFailures();
  const bool badScript = scriptWasBad();
  scriptClear();
  int code = badScript ? 2 : (started && failures == 0) ? 0 : 1;
  writeExitFile(code);
  return code;
}

}  // namespace ovhost

namespace {
int32_t writeFormatted(const char16_t* format, va_list args) {
  if (!format) return 0;
  const std::u16string text = win::formatV(format, args);
  ovhost::write(text);
  return int32_t(text.size());
}
}  // namespace

extern "C" int32_t ovPrintf(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int32_t written = writeFormatted(format, args);
  va_end(args);
  return written;
}

extern "C" int32_t ovPrintfAsync(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int32_t written = writeFormatted(format, args);
  va_end(args);
  return written;
}
