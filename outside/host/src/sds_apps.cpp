// SDS applications (sds_app.h): each runs SDS_EntryPoint on a stack of its own and hands control back to
// the host at every sds_link, so the host drives it request by request on its own thread.
#include <sys/mman.h>
#include <ucontext.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "DbDictionary.h"
#include "DbRasterImageDef.h"
#include "DbSymbolTable.h"
#include "HostImpl.h"
#include "OvRxModule.h"
#include "ResbufKind.h"
#include "sds_app.h"
#include "win/file.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_start_switch_fiber(void** fakeStackSave, const void* bottom, size_t size);
extern "C" void __sanitizer_finish_switch_fiber(void* fakeStackSave, const void** bottomOld, size_t* sizeOld);
#endif

namespace ovhost {
namespace {

// Room for what an application runs between two links: dialogs, commands it starts, the kit.
constexpr size_t kStackSize = size_t(16) << 20;

// SdsState holds these by unique_ptr, so `running`, the trampoline and the two contexts keep their
// addresses when the list grows.
struct SdsApplication {
  std::u16string path;
  HMODULE module = nullptr;
  void (*entry)() = nullptr;
  // `own` keeps the place where the application stopped, `caller` the place where resume waits.
  // Each switch saves into one and continues from the other.
  ucontext_t own{};
  ucontext_t caller{};
  void* stack = nullptr;
  // Once set, resume answers RSERR without switching and findApplication passes the entry over.
  // The entry keeps its stack and library until unloadSdsApplications.
  bool ended = false;
  int32_t request = 0;  // the request handed over by the last resume
  int32_t reply = RSERR;
  // The caller's stack while the application runs (for the sanitizer's bookkeeping).
  const void* callerBottom = nullptr;
  size_t callerSize = 0;
};

struct SdsState {
  std::vector<std::unique_ptr<SdsApplication>> apps;
  // Null while no application runs. The exported calls below read it to learn which application is
  // calling them.
  SdsApplication* running = nullptr;
  std::vector<EntityRedraw> redraws;
  int32_t vectors = 0;
};

SdsState& sds() {
  static SdsState state;
  return state;
}

// Saves the current point in `from` and continues at `to`; the call returns when something later
// switches back to `from`. `bottom` and `size` describe the stack being entered. Under the address
// sanitizer, `oldBottom` and `oldSize` receive the stack that control came back from.
void switchTo(ucontext_t* from, ucontext_t* to, const void* bottom, size_t size, const void** oldBottom,
              size_t* oldSize) {
#if defined(__SANITIZE_ADDRESS__)
  void* fake = nullptr;
  __sanitizer_start_switch_fiber(&fake, bottom, size);
  swapcontext(from, to);
  __sanitizer_finish_switch_fiber(fake, oldBottom, oldSize);
#else
  (void)bottom, (void)size, (void)oldBottom, (void)oldSize;
  swapcontext(from, to);
#endif
}

// From the application back to the host that resumed it.
void yieldToHost(SdsApplication* app) {
  // The caller's bounds are passed by value for the way out and written again on the way back in,
  // because the next resume may come from another stack, such as that of another application.
  switchTo(&app->own, &app->caller, app->callerBottom, app->callerSize, &app->callerBottom, &app->callerSize);
}

void trampoline() {
  // makecontext passes no argument here, so the application is found through `running`, which
  // resume sets before it switches.
  SdsApplication* app = sds().running;
#if defined(__SANITIZE_ADDRESS__)
  // A first entry has no earlier switch to complete, hence the null fake stack. It also records
  // the host's stack bounds, which the first yieldToHost needs.
  __sanitizer_finish_switch_fiber(nullptr, &app->callerBottom, &app->callerSize);
#endif
  try {
    app->entry();
  } catch (...) {
    // Nothing may unwind past the entry: the host's stack is not below it.
  }
  app->ended = true;
  app->reply = RSERR;
  for (;;) yieldToHost(app);  // never resumed once ended
}

// Hands the request to the application and runs it to its next sds_link (or its end): the reply.
int32_t resume(SdsApplication* app, int32_t request) {
  if (app->ended) return RSERR;
  // Resumes can nest: an application may call the host, which resumes another one. Putting the
  // outer one back afterwards lets its next sds_link find the right entry.
  SdsApplication* outer = sds().running;
  sds().running = app;
  app->request = request;
  // Stands as the answer unless sds_link overwrites it before control comes back.
  app->reply = RSERR;
  const void* bottom = nullptr;
  size_t size = 0;
  switchTo(&app->caller, &app->own, app->stack, kStackSize, &bottom, &size);
  sds().running = outer;
  return app->reply;
}

SdsApplication* findApplication(const std::u16string& path) {
  // Ended entries are skipped, so an application started again under the same path is found by its
  // new entry.
  for (auto& app : sds().apps)
    if (!app->ended && win::sameFile(app->path, path)) return app.get();
  return nullptr;
}

std::u16string fileNameOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The LISP names the profile gives the application, in function-code order.
std::vector<std::u16string> profileLispNames(const std::u16string& file) {
  std::vector<std::u16string> names;
  const std::u16string keyName = hostUserKey() + u"\\Profiles\\" + host().profileName + u"\\Applications\\" + file;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  // The first query asks for the length alone. `size` counts bytes, so it is halved wherever
  // UTF-16 units are meant.
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, u"LispFunctions", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_MULTI_SZ && size >= 2) {
    std::vector<char16_t> data(size / 2 + 2, 0);
    if (RegQueryValueExW(key, u"LispFunctions", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
        ERROR_SUCCESS) {
      // Each name ends at its terminator; the list at an empty one (or the data's end).
      const size_t count = size / 2;
      size_t start = 0;
      // With the units A B 0 C 0 0, i = 2 yields "AB", i = 4 yields "C", and at i = 5 the empty
      // name stops the loop. Running up to i == count also closes a last name that has no
      // terminator.
      for (size_t i = 0; i <= count; ++i) {
        if (i < count && data[i] != 0) continue;
        if (i == start) break;
        names.emplace_back(data.data() + start, i - start);
        start = i + 1;
      }
    }
  }
  RegCloseKey(key);
  return names;
}

void freeApplication(SdsApplication* app) {
  // A suspended application is never resumed: its stack and library go together.
  if (app->stack) munmap(app->stack, kStackSize);
  app->stack = nullptr;
  if (app->module) FreeLibrary(app->module);
  app->module = nullptr;
}

}  // namespace

// Starts the library as an application and registers its LISP names. NotApplication means that it
// did not load or has no SDS_EntryPoint; `error` is filled in only for Failed.
SdsStart startSdsApplication(const std::u16string& path, std::u16string& error) {
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return SdsStart::NotApplication;
  auto entry = reinterpret_cast<void (*)()>(GetProcAddress(module, "SDS_EntryPoint"));
  if (!entry) {
    FreeLibrary(module);
    return SdsStart::NotApplication;
  }
  auto app = std::make_unique<SdsApplication>();
  char16_t full[1024] = {};
  // The module's full name becomes the key that findApplication compares; the given path serves
  // when the system reports none.
  app->path = GetModuleFileNameW(module, full, 1024) ? std::u16string(full) : path;
  app->module = module;
  app->entry = entry;
  app->stack = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (app->stack == MAP_FAILED) {
    // MAP_FAILED is not null, so without this freeApplication would try to unmap it.
    app->stack = nullptr;
    freeApplication(app.get());
    error = u"no stack for the application";
    return SdsStart::Failed;
  }
  // makecontext works on a context that getcontext has filled in, and the stack and link must be
  // set between the two calls.
  getcontext(&app->own);
  app->own.uc_stack.ss_sp = app->stack;
  app->own.uc_stack.ss_size = kStackSize;
  // With no link, returning from trampoline would end the thread, which is why its last loop keeps
  // yielding.
  app->own.uc_link = nullptr;
  makecontext(&app->own, trampoline, 0);
  SdsApplication* started = app.get();
  sds().apps.push_back(std::move(app));
  // To its first link, then the load request.
  resume(started, 0);
  if (!started->ended) resume(started, SDS_RQXLOAD);
  if (started->ended) {
    error = u"the application ended while it was loaded";
    return SdsStart::Failed;
  }
  const std::vector<std::u16string> names = profileLispNames(fileNameOf(started->path));
  // A name's place in the profile list is its function code: the first gets 0, the second 1.
  for (size_t i = 0; i < names.size(); ++i) defineSdsLispFunction(names[i], started->path, int32_t(i));
  return SdsStart::Started;
}

int32_t callSdsApplication(const std::u16string& path) { return sdsRequest(path, SDS_RQSUBR); }

int32_t sdsRequest(const std::u16string& path, int32_t request) {
  SdsApplication* app = findApplication(path);
  // -1 tells that no live application has this path; otherwise the answer is whatever the
  // application passes to its next sds_link, or RSERR if it ends.
  return app ? resume(app, request) : -1;
}

bool sdsCallRunning() { return sds().running != nullptr; }

void quitSdsApplications() {
  for (auto& app : sds().apps) resume(app.get(), SDS_RQQUIT);
}

// Sends no request itself, so quitSdsApplications has to come first if the applications are to
// hear of the end. Libraries are released in the reverse order of their start.
void unloadSdsApplications() {
  for (auto it = sds().apps.rbegin(); it != sds().apps.rend(); ++it) freeApplication(it->get());
  sds().apps.clear();
  sds().redraws.clear();
  sds().vectors = 0;
}

void recordEntityRedraw(const sds_name entity, int32_t mode) {
  char16_t handle[32] = {};
  // A name that gives no handle is still recorded, with an empty handle, so the number of redraws
  // stays right.
  if (sds_enthandle(entity, handle, 32) != RTNORM) handle[0] = 0;
  sds().redraws.push_back({handle, mode});
}

std::vector<std::u16string> sdsApplications() {
  std::vector<std::u16string> paths;
  for (auto& app : sds().apps)
    if (!app->ended) paths.push_back(app->path);
  return paths;
}

std::vector<EntityRedraw> entityRedraws() { return sds().redraws; }
void clearEntityRedraws() { sds().redraws.clear(); }
int32_t temporaryVectors() { return sds().vectors; }

}  // namespace ovhost

using namespace ovhost;

extern "C" {

int32_t SDS_GetGlobals(char16_t* appName, int32_t capacity) {
  SdsApplication* app = sds().running;
  if (!app || !appName || capacity < 1) return RTERROR;
  // A long path is cut to fit, terminator included: with capacity 4, three characters are copied.
  const size_t n = std::min(app->path.size(), size_t(capacity - 1));
  std::memcpy(appName, app->path.data(), n * sizeof(char16_t));
  appName[n] = 0;
  return RTNORM;
}

int32_t sds_init(int32_t, char16_t**) { return sds().running ? RTNORM : RTERROR; }

// Hands `reply` to the waiting resume and suspends here. The value returned is the request stored
// by the resume that wakes the application, so it is read after the switch.
int32_t sds_link(int32_t reply) {
  SdsApplication* app = sds().running;
  if (!app) return RTERROR;
  app->reply = reply;
  yieldToHost(app);
  return app->request;
}

void sds_exit(int32_t) {
  SdsApplication* app = sds().running;
  if (!app) return;
  app->ended = true;
  app->reply = RSERR;
  // Keeps control from returning to the code that called sds_exit; resume does not switch back in
  // once `ended` is set.
  for (;;) yieldToHost(app);
}

int32_t sds_fail(const char16_t* message) {
  ovPrintf(u"\n; error: %s\n", message ? message : u"");
  return RTNORM;
}

int32_t sds_ssgetwithprompt(const char16_t* prompt, const sds_resbuf* filter, sds_name result) {
  if (prompt && *prompt) sds_prompt(prompt);
  return sds_ssget(nullptr, nullptr, nullptr, filter, result);
}

// Draws nothing: it counts the vector for temporaryVectors and ignores the last two arguments.
int32_t sds_grdraw(const sds_point from, const sds_point to, int32_t, int32_t) {
  if (!from || !to) return RTERROR;
  ++sds().vectors;
  return RTNORM;
}

int32_t sds_isuiqueueempty() { return scriptExhausted() && host().pendingLines.empty() ? 1 : 0; }

int32_t sds_isvalid(const sds_name entity) {
  // idFromName yields a null id for a name that was not handed out or whose drawing has been
  // forgotten, so such names answer 0 without being dereferenced.
  const OdDbObjectId id = idFromName(entity);
  return !id.isNull() && !id.isErased() ? 1 : 0;
}

int32_t sds_tblobjname(const char16_t* table, const char16_t* name, sds_name result) {
  if (!table || !name || !result) return RTERROR;
  // The working database is searched here, whereas sds_namedobjdict and sds_entnext use the
  // current document's.
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return RTERROR;
  const std::u16string t = win::toUpper(table);
  OdDbObjectId tableId = t == u"LAYER"      ? db->getLayerTableId()
                         : t == u"BLOCK"    ? db->getBlockTableId()
                         : t == u"LTYPE"    ? db->getLinetypeTableId()
                         : t == u"STYLE"    ? db->getTextStyleTableId()
                         : t == u"VIEW"     ? db->getViewTableId()
                         : t == u"UCS"      ? db->getUCSTableId()
                         : t == u"VPORT"    ? db->getViewportTableId()
                         : t == u"APPID"    ? db->getRegAppTableId()
                         : t == u"DIMSTYLE" ? db->getDimStyleTableId()
                                            : OdDbObjectId();
  OdDbSymbolTablePtr symbols = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForRead));
  if (symbols.isNull()) return RTERROR;
  const OdDbObjectId record = symbols->getAt(OdString(name));
  if (record.isNull() || record.isErased()) return RTERROR;
  // nameFromId also registers the id as issued; idFromName would reject the name otherwise.
  nameFromId(record, result);
  return RTNORM;
}

int32_t sds_dictdel(const sds_name dict, const char16_t* key) {
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(idFromName(dict).openObject(OdDb::kForWrite));
  if (dictionary.isNull() || !key || !dictionary->has(OdString(key))) return RTERROR;
  OdDbObjectId removed;
  // Removal only detaches the key and reports the object's id; the object itself is erased in a
  // second step. If it cannot be opened, the call still answers RTNORM.
  if (dictionary->remove(OdString(key), removed) != eOk) return RTERROR;
  OdDbObjectPtr object = removed.openObject(OdDb::kForWrite);
  if (!object.isNull()) object->erase();
  return RTNORM;
}

// Zero counts and sizes are raised to 1, so a null result means a failed allocation: sds_calloc(0,
// 8) asks for 8 bytes.
void* sds_calloc(size_t count, size_t size) { return std::calloc(count ? count : 1, size ? size : 1); }

// Mode 0 unloads, 1 loads the image unless it is loaded already, and 2 unloads first and so reads
// the file again.
int32_t sds_imageLoad(const sds_name definition, int32_t mode) {
  if (mode < 0 || mode > 2) return RTERROR;
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(idFromName(definition).openObject(OdDb::kForWrite));
  if (def.isNull()) return RTERROR;
  try {
    if (mode != 1) def->unload();
    // A file that cannot be read leaves the definition unloaded (280 answers 0).
    if (mode != 0 && !def->isLoaded() && def->load() != eOk) return RTERROR;
  } catch (const OdError&) {
    return RTERROR;
  }
  return RTNORM;
}

int32_t sds_angtof(const char16_t* text, int32_t unit, sds_real* result) {
  IOrvaServicesManager* services = getServicesManagerInterface(nullptr);
  if (!services || !text || !result) return RTERROR;
  // A negative unit stands for the drawing's AUNITS setting, or 0 if that cannot be read.
  if (unit < 0) {
    sds_resbuf value{};
    unit = sds_getvar(u"AUNITS", &value) == RTNORM ? value.resval.rint : 0;
  }
  return services->angleToReal(text, unit, result);
}

int32_t sds_angtos(sds_real angle, int32_t unit, int32_t precision, char16_t* result, int32_t capacity) {
  IOrvaServicesManager* services = getServicesManagerInterface(nullptr);
  if (!services || !result || capacity < 1 || !std::isfinite(angle)) return RTERROR;
  const std::u16string text = services->angleToString(angle, unit, precision);
  // Unlike SDS_GetGlobals, this does not cut the text: eight characters need a capacity of 9, and
  // with less the buffer is left untouched.
  if (text.size() + 1 > size_t(capacity)) return RTERROR;
  std::memcpy(result, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return RTNORM;
}

}  // extern "C"
