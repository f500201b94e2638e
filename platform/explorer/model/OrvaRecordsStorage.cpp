/*
 * Reads, adds, renames, erases and copies the named records of one symbol table, and clones
 * records from one drawing into another. The table is opened for read on construction and stays
 * open until destruction, so lookups and walks use it directly, and only adding raises it to write
 * for a moment. Operations by name first resolve the name to an id and then work on the record.
 * Copying passes the table's id as owner to the cloning function, which also serves callers
 * without a storage.
 */
#include "OrvaRecordsStorage.h"

#include "DbIdMapping.h"
#include "OdError.h"

OrvaRecordsStorage::OrvaRecordsStorage(OdDbDatabasePtr database, int categoryIndex)
    : database(std::move(database)), categoryIndex(categoryIndex) {}

OrvaRecordsStorage::~OrvaRecordsStorage() = default;

OdDbDatabasePtr OrvaRecordsStorage::getDatabase() const { return database; }

int OrvaRecordsStorage::getCategory() const { return categoryIndex; }

SymbolTableStorage::SymbolTableStorage(OdDbDatabasePtr database, int categoryIndex, const OdDbObjectId& tableId)
    : OrvaRecordsStorage(std::move(database), categoryIndex), tableId(tableId) {
  // The pointer's conversion throws OdError_NotThatKindOfClass for another class.
  table = tableId.safeOpenObject();
}

SymbolTableStorage::~SymbolTableStorage() { table.release(); }

// The table must be back in read mode however the add ends, so a failure lowers it again before
// the exception goes on. An object that is not a symbol table record throws too.
OdDbObjectId SymbolTableStorage::addRecord(OdDbObject* record) {
  table->upgradeOpen();
  OdDbObjectId id;
  try {
    id = table->add(OdDbSymbolTableRecordPtr(record).get());
  } catch (...) {
    table->downgradeOpen();
    throw;
  }
  table->downgradeOpen();
  return id;
}

// Creates nothing here: callers get a null id and must not take it for a new record.
OdDbObjectId SymbolTableStorage::createNamedRecord(const OdString&) { return OdDbObjectId(); }

OdDbObjectId SymbolTableStorage::getRecordId(const OdString& name) { return table->getAt(name); }

OdString SymbolTableStorage::getRecordName(OdDbObjectPtr record) {
  if (record.isNull()) return OdString();
  OdDbSymbolTableRecordPtr named = record;
  return named->getName();
}

int SymbolTableStorage::getRecordIds(OdDbObjectIdArray& ids) {
  ids.clear();
  int appended = 0;
  // The iterator starts at the beginning and skips erased records, as in getRecordCount, so both
  // give the same number.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
    ids.append(it->getRecordId());
    ++appended;
  }
  return appended;
}

bool SymbolTableStorage::hasRecordName(const OdString& name) { return table->has(name); }

bool SymbolTableStorage::hasRecord(const OdDbObjectId& id) { return table->has(id); }

// An unknown name yields a null id, which deleteRecord ignores.
void SymbolTableStorage::deleteRecordByName(const OdString& name) { deleteRecord(getRecordId(name)); }

void SymbolTableStorage::deleteRecord(const OdDbObjectId& id) {
  if (id.isNull() || id.isErased()) return;
  id.safeOpenObject(OdDb::kForWrite)->erase(true);
}

// Counts only what this call erased: five ids with one null and one already erased give 3.
int SymbolTableStorage::deleteRecords(const OdDbObjectIdArray& ids) {
  int erased = 0;
  for (const OdDbObjectId& id : ids) {
    if (id.isNull() || id.isErased()) continue;
    id.safeOpenObject(OdDb::kForWrite)->erase(true);
    ++erased;
  }
  return erased;
}

int SymbolTableStorage::getRecordCount() {
  int count = 0;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) ++count;
  return count;
}

void SymbolTableStorage::renameRecord(const OdDbObjectId& id, const OdString& name) {
  if (id.isNull()) return;
  OdDbSymbolTableRecordPtr record = id.safeOpenObject(OdDb::kForWrite);
  record->setName(name);
}

void SymbolTableStorage::renameRecordByName(const OdString& oldName, const OdString& newName) {
  renameRecord(getRecordId(oldName), newName);
}

int SymbolTableStorage::copyRecords(const OdDbObjectIdArray& ids) {
  // The source drawing is taken from the first id, so the list must not be empty and its ids must
  // belong to one drawing.
  if (ids.isEmpty()) return kStorageError;
  OdDbObjectIdArray newIds;
  return CloneRecordsIntoDatabase(ids[0].database(), ids, database.get(), &newIds, tableId);
}

// purge removes from the array the ids still referenced, and what is left is erased. The caller's
// array is changed by this. An id that does not open is passed over.
void SymbolTableStorage::eraseUnreferenced(OdDbDatabase* database, OdDbObjectIdArray& ids) {
  database->purge(ids);
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    object->erase(true);
  }
}

void SymbolTableStorage::purgeRecords() {
  // The ids are collected first, so nothing is erased while the iterator is still on the table.
  OdDbObjectIdArray ids;
  // A reference's own records ("PLAN|Walls") belong to its drawing, whatever this drawing uses.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step())
    if (!OdDbSymbolTableRecordPtr(it->getRecord())->isDependent()) ids.append(it->getRecordId());
  eraseUnreferenced(database.get(), ids);
}

OdDbObjectId SymbolTableStorage::getTableId() const { return tableId; }

// Clones record by record through one shared mapping, so that references among them can be
// resolved. If target and source are the same, it reports success without cloning.
int CloneRecordsIntoDatabase(OdDbDatabase* source, const OdDbObjectIdArray& ids, OdDbDatabase* target,
                             OdDbObjectIdArray* newIds, const OdDbObjectId& ownerId) {
  int result = kStorageNormal;
  if (target == source) return result;
  OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcWblkObjects);
  mapping->setDestDb(target);
  for (unsigned i = 0; i < ids.size(); ++i) {
    // Opening serves as a check: a bad id throws here, outside the try, and ends the whole call.
    OdDbObjectPtr record = ids[i].safeOpenObject();
    record.release();
    OdDbObjectIdArray one;
    one.append(ids[i]);
    // The references of all clones are translated once, after the last one.
    const bool defer = i + 1 < ids.size();
    // A record that fails marks the result as an error, but the following ones are still tried.
    // Where a name already exists, kDrcIgnore keeps the target's record.
    try {
      // The kit clones across drawings from the side of the owner's drawing.
      target->wblockCloneObjects(one, ownerId, *mapping, OdDb::kDrcIgnore, defer);
    } catch (const OdError&) {
      result = kStorageError;
    }
  }
  // newIds is filled only if no clone failed.
  if (result == kStorageNormal) {
    for (OdDbIdMappingIterPtr it = mapping->newIterator(); !it->done(); it->next()) {
      try {
        OdDbIdPair pair;
        if (!it->getMap(pair) || pair.value().isNull()) {
          result = kStorageError;
          continue;
        }
        if (newIds) newIds->append(pair.value());
      } catch (const OdError&) {
        result = kStorageError;
      }
    }
  }
  return result;
}
