// PvReoLog.orx: the module on the static module frame. Loading makes the logger, unloading destroys it;
// the base plug-in's document reactor calls the two exports whether the module is loaded or not.
#include <memory>

#include "CBaseModuleOdrx.h"
#include "CommandLog.h"
#include "DbHostAppServices.h"
#include "RxModule.h"
#include "win/types.h"

#define PVREOLOG_API __attribute__((visibility("default")))

namespace {

HMODULE g_instance = nullptr;
std::unique_ptr<CommandLog> g_log;

void InitModule() {
  if (g_log) return;
  try {
    g_log = std::make_unique<CommandLog>(std::u16string(odrxModuleFileName(g_instance).c_str()));
  } catch (...) {
    g_log.reset();
  }
}

void TermModule() {
  try {
    g_log.reset();
  } catch (...) {
  }
}

void Nothing() {}
void UnloadDocument();
int32_t IgnoreNotification(OvRxModule*, int32_t, void*) { return 0; }

}  // namespace

// The base plug-in's document reactor calls both as int32_t(); the answer is 0.
extern "C" PVREOLOG_API int32_t PvReoLoadDwg() {
  try {
    if (!g_log) return 0;
    OvApDocManager* documents = ovDocManagerPtr();
    OvApDocument* document = documents ? documents->curDocument() : nullptr;
    g_log->registerDocument(document);
    g_log->makeActive(document);
  } catch (...) {
  }
  return 0;
}

namespace {
// The drawing that goes is the working database's: the base plug-in makes the closing drawing working for
// the call, and the module frame makes each drawing current in turn. The current document would be another
// one when a background drawing closes, and its log would end instead.
void forgetUnloadedDocument() {
  try {
    if (!g_log) return;
    OvApDocManager* documents = ovDocManagerPtr();
    OdDbHostAppServices* services = oddbHostAppServices();
    OdDbDatabase* working = services ? services->workingDatabase() : nullptr;
    g_log->unregisterDocument(documents && working ? documents->document(working) : nullptr);
  } catch (...) {
  }
}
// Not through the export: other plug-ins export PvReoUnloadDwg too.
void UnloadDocument() { forgetUnloadedDocument(); }
}  // namespace

extern "C" PVREOLOG_API int32_t PvReoUnloadDwg() {
  forgetUnloadedDocument();
  return 0;
}

extern "C" PVREOLOG_API OdRxModule* odrxCreateModuleObject(HMODULE& module) {
  try {
    g_instance = module;
    return static_cast<OdRxModule*>(getRxModule(module, InitModule, TermModule, Nothing, UnloadDocument, Nothing,
                                                reinterpret_cast<OvRxModule::Callback>(&IgnoreNotification),
                                                reinterpret_cast<OvRxModule::Callback>(&IgnoreNotification)));
  } catch (...) {
    return nullptr;
  }
}

extern "C" PVREOLOG_API void odrxGetAPIVersion(int32_t& major, int32_t& minor, int32_t& majorBuild,
                                              int32_t& minorBuild) {
  major = 3;
  minor = 8;
  majorBuild = 1;
  minorBuild = 0;
}
