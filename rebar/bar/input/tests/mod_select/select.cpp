// The description plug-in's crossing selection answering from a script: each call takes the next entry;
// an entry with result 0 hands back its id, pick point and marker when the caller's filter accepts the
// object (16, nothing selected, when it does not).
#include <cstdint>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "select_entry.h"

class OdRxClass;


namespace {
std::vector<SelectEntry> entries;
size_t next = 0;
std::vector<std::u16string> prompts;
}  // namespace

// The first entity of the working drawing's model space that the filter accepts: an entry without an
// object picks what the caller drew for the pick (a temporary polyline).
static OdDbObjectId firstAccepted(bool (*filter)(OdDbEntity*, void*), void* data) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return OdDbObjectId();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForRead);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (!entity.isNull() && filter(entity.get(), data)) return it->objectId();
  }
  return OdDbObjectId();
}

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void SelectScript(const SelectEntry* script, int32_t count) {
  entries.assign(script, script + count);
  next = 0;
  prompts.clear();
}

EXPORT int32_t SelectCalls() { return static_cast<int32_t>(next); }

// The prompt of call i (from 0), or null.
EXPORT const char16_t* SelectPrompt(int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < prompts.size() ? prompts[i].c_str() : nullptr;
}

EXPORT int32_t SelectByCrossing(const char16_t* prompt, OdDbObjectIdArray* ids, OdGePoint3d* point,
                                bool (*filter)(OdDbEntity*, void*), void* filterData, int32_t, OdRxClass*, int32_t,
                                int32_t, OdArray<OdRxClass*>*, const char16_t*, char16_t* keywordTyped, OdArray<int32_t>* markers,
                                int32_t, int32_t*, int32_t) {
  prompts.push_back(prompt ? prompt : u"");
  if (next >= entries.size()) return 372;
  const SelectEntry e = entries[next++];
  if (e.result == 23 && e.keyword && keywordTyped) {
    size_t n = 0;
    for (; e.keyword[n] && n < 100; ++n) keywordTyped[n] = e.keyword[n];
    keywordTyped[n] = 0;
  }
  if (e.result != 0) return e.result;
  OdDbObjectId id = e.id;
  if (id.isNull() && filter) id = firstAccepted(filter, filterData);
  if (filter) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull() || !filter(entity.get(), filterData)) return 16;
  }
  if (ids) ids->append(id);
  if (point) *point = e.point;
  if (markers) markers->append(e.marker);
  return 0;
}
