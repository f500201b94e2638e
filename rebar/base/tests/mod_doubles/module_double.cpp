// Stand-ins of the modules the base plug-in calls by name, built under their real file names into the
// test module folder. Each call is appended as a line "<module> <call>" to the file BASE_TEST_LOG names.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
[[maybe_unused]] void note(const char* call) {
  if (const char* path = std::getenv("BASE_TEST_LOG")) std::ofstream(path, std::ios::app) << DOUBLE_NAME << ' ' << call << '\n';
}
}  // namespace

#ifdef DOUBLE_NOTIFIED
EXPORT int32_t PvReoLoadDwg() {
  note("PvReoLoadDwg");
  return 0;
}
EXPORT int32_t PvReoUnloadDwg() {
  note("PvReoUnloadDwg");
  return 0;
}
#endif

#ifdef DOUBLE_TABLES
EXPORT void changeDocTbl() { note("changeDocTbl"); }
#endif

#ifdef DOUBLE_FORMWORK
// The first live entity of model space of the working drawing.
EXPORT OdDbStub* FindActualElement() {
  note("FindActualElement");
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return nullptr;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = ms->newIterator();
  return it->done() ? nullptr : it->objectId().stub();
}
#endif

EXPORT int32_t ModuleDouble_Present() { return 1; }
