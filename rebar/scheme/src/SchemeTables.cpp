/*
 * Turns names into symbol table records and record ids back into names, and walks the entities of
 * model space. The lookups open the table for read, try the name, and then either take a fixed
 * fallback record or load the linetype from a file. Results leave through pointers that may be
 * null, while the return value is a status code with 0 for success. The found id is nulled before
 * the first step that can fail, so a caller never reads a stale one.
 */
#include "SchemeTables.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "OvEd.h"

namespace {
OdDbDatabase* WorkingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// The table's record of that name; null when the name is empty or missing.
OdDbObjectId RecordNamed(const OdDbSymbolTable& table, const char16_t* name) {
  return name && *name ? table.getAt(OdString(name)) : OdDbObjectId();
}

// The symbol table behind the id, opened for read; null when it does not open.
OdSmartPtr<OdDbSymbolTable> OpenTable(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return nullptr;
  return OdDbSymbolTable::cast(object);
}

// The table comes as a member function pointer, so text styles and linetypes share one path. A
// missing text style name, for instance, gives the id of STANDARD. Code 20 means there was no
// drawing or table to search. Zero only says that the table was read: when the fallback is missing
// too, the id stays null, so callers that need a record test the id.
int LookUpOrFallback(OdDbObjectId (OdDbDatabase::*table)() const, const char16_t* name, const char16_t* fallback,
                     OdDbObjectId* out) {
  if (out) *out = OdDbObjectId();
  OdDbDatabase* db = WorkingDatabase();
  OdSmartPtr<OdDbSymbolTable> records = db ? OpenTable((db->*table)()) : nullptr;
  if (records.isNull()) return 20;
  OdDbObjectId id = RecordNamed(*records, name);
  if (id.isNull()) id = records->getAt(OdString(fallback));
  if (out) *out = id;
  return 0;
}

// The caller's buffer must hold 300 characters: at most 299 are copied and the terminator follows.
// A name of 310 characters is cut to its first 299, with the terminator in out[299]. With a record
// of another class the buffer is left untouched.
template <class Record>
int NameOfRecord(const OdDbObjectId* record, char16_t* out) {
  if (!record || record->isNull()) return eNullObjectId;
  OdDbObjectPtr object;
  const OdResult status = record->openObject(object, OdDb::kForRead);
  if (status != eOk) return status;
  const Record* r = Record::cast(object).get();
  if (r && out) {
    const OdString name = r->getName();
    int n = 0;
    for (; n < 299 && n < name.getLength(); ++n) out[n] = name.c_str()[n];
    out[n] = u'\0';
  }
  return eOk;
}
}  // namespace

int FindTextStyleOrStandard(const char16_t* name, OdDbObjectId* out) {
  return LookUpOrFallback(&OdDbDatabase::getTextStyleTableId, name, u"STANDARD", out);
}

int FindLinetypeOrDashed(const char16_t* name, OdDbObjectId* out) {
  return LookUpOrFallback(&OdDbDatabase::getLinetypeTableId, name, u"DASHED", out);
}

int FindOrLoadLinetype(const char16_t* name, OdDbObjectId* out) { return FindOrLoadLinetype(WorkingDatabase(), name, out); }

// Returns 5 when the table does not open, the loader's own code when the load fails, and 26 when
// the name is still not found after the load.
int FindOrLoadLinetype(OdDbDatabase* db, const char16_t* name, OdDbObjectId* out) {
  if (out) *out = OdDbObjectId();
  OdSmartPtr<OdDbSymbolTable> table = db ? OpenTable(db->getLinetypeTableId()) : nullptr;
  if (table.isNull()) return 5;
  OdDbObjectId id = RecordNamed(*table, name);
  if (!id.isNull()) {
    if (out) *out = id;
    return 0;
  }
  // The table is closed before the load, which has to write new records into this same table, and
  // is opened afresh afterwards to find them.
  table.release();
  const char16_t* file = db->getMEASUREMENT() != OdDb::kEnglish ? u"Orvaiso.lin" : u"Orva.lin";
  if (const int loaded = ovdbLoadLineTypeFile(name, file, db)) return loaded;
  table = OpenTable(db->getLinetypeTableId());
  if (table.isNull()) return 26;
  id = RecordNamed(*table, name);
  if (id.isNull()) return 26;
  if (out) *out = id;
  return 0;
}

int GetTextStyleNameById(const OdDbObjectId* record, char16_t* out) {
  return NameOfRecord<OdDbTextStyleTableRecord>(record, out);
}
int GetLinetypeNameById(const OdDbObjectId* record, char16_t* out) {
  return NameOfRecord<OdDbLinetypeTableRecord>(record, out);
}
int GetLayerNameById(const OdDbObjectId* record, char16_t* out) { return NameOfRecord<OdDbLayerTableRecord>(record, out); }

// The visitor returns false to stop early, which still counts as success. Entities that do not
// open are passed over. Each one is held open for read during its visit, so a caller that wants to
// change entities collects their ids first and opens them for write after the walk.
int WalkModelSpace(OdDbDatabase* db, const std::function<bool(const OdDbEntity&)>& visit) {
  if (!db) return 20;
  OdDbObjectPtr object;
  if (db->getModelSpaceId().openObject(object, OdDb::kForRead) != eOk) return 20;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(object);
  if (space.isNull()) return 20;
  OdDbObjectIteratorPtr it = space->newIterator();
  if (it.isNull()) return 20;
  for (; !it->done(); it->step()) {
    OdDbObjectPtr entity;
    if (it->objectId().openObject(entity, OdDb::kForRead) != eOk) continue;
    const OdDbEntity* e = OdDbEntity::cast(entity).get();
    if (e && !e->isErased() && !visit(*e)) break;
  }
  return 0;
}
