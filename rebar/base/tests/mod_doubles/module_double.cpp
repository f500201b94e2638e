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

#ifdef DOUBLE_DIALOGS
class TZDataStore;
// The settings sheet: answers OK after setting the drawing units to centimetres (first field of the store's
// common part is not reached from here: the test reads the log only).
EXPORT int32_t Dialog(int32_t mode, TZDataStore* target, TZDataStore* source) {
  note(mode == 1 && target && target == source ? "Dialog 1 same" : "Dialog other");
  return 1;
}
EXPORT intptr_t GetDimUnits(char16_t* buffer, uint32_t capacity, TZDataStore*) {
  note("GetDimUnits");
  const char16_t text[] = u"mm";
  if (!buffer || capacity < 3) return 0;
  for (int i = 0; i < 3; ++i) buffer[i] = text[i];
  return reinterpret_cast<intptr_t>(buffer);
}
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
