/*
 * Serves the layouts of a drawing as records of the explorer, reading them from the layout
 * dictionary and making, cloning and deleting them through the layout manager. Reads go through
 * dictionary(), which has the manager ensure the layouts before it opens the dictionary. Deletion
 * by id is turned into deletion by name, where the database's errors are swallowed, while errors
 * in creating, renaming and copying reach the caller.
 */
#include "LayoutDictionaryStorage.h"

#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "OdError.h"

namespace {

// The database's own services come first, the global ones only when it has none. Callers never see
// null: a missing manager is thrown as eNotInitializedYet.
OdDbLayoutManager* layoutManagerOf(OdDbDatabase* database) {
  OdDbHostAppServices* services = database->appServices();
  if (!services) services = oddbHostAppServices();
  OdDbLayoutManager* manager = services ? services->layoutManager() : nullptr;
  if (!manager) throw OdError(eNotInitializedYet);
  return manager;
}

// The deletion of a layout of the database; one the database refuses changes nothing and says nothing.
void deleteLayoutNamed(OdDbDatabase* database, const OdString& name) {
  try {
    // The manager is looked up inside the try as well, so a missing one is as silent as a refused
    // deletion.
    layoutManagerOf(database)->deleteLayout(database, name);
  } catch (const OdError&) {
  }
}

}  // namespace

LayoutDictionaryStorage::LayoutDictionaryStorage(OdDbDatabasePtr database, int categoryIndex)
    : OrvaRecordsStorage(std::move(database), categoryIndex) {}

LayoutDictionaryStorage::~LayoutDictionaryStorage() = default;

OdDbDictionaryPtr LayoutDictionaryStorage::dictionary() const {
  // This must come before the id is read, since safeOpenObject throws on the null id of a
  // dictionary not yet made.
  layoutManagerOf(database.get())->ensureLayouts(database.get());
  return OdDbDictionaryPtr(database->getLayoutDictionaryId().safeOpenObject());
}

OdDbObjectId LayoutDictionaryStorage::addRecord(OdDbObject*) { return OdDbObjectId(); }

OdDbObjectId LayoutDictionaryStorage::createNamedRecord(const OdString& name) {
  // With 254 entries one more layout is made; with 255 the answer is a null id and the manager is
  // not called.
  if (getRecordCount() >= kMaxLayouts) return OdDbObjectId();
  OdDbObjectId id;
  layoutManagerOf(database.get())->createLayout(database.get(), name, &id);
  return id;
}

OdDbObjectId LayoutDictionaryStorage::getRecordId(const OdString& name) { return dictionary()->getAt(name); }

OdString LayoutDictionaryStorage::getRecordName(OdDbObjectPtr record) {
  if (record.isNull()) return OdString();
  OdDbLayoutPtr layout = record;
  return layout->getLayoutName();
}

int LayoutDictionaryStorage::getRecordIds(OdDbObjectIdArray& ids) {
  ids.clear();
  OdDbDictionaryPtr dict = dictionary();
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) ids.append(it->objectId());
  return int(ids.size());
}

bool LayoutDictionaryStorage::hasRecordName(const OdString& name) { return dictionary()->has(name); }

bool LayoutDictionaryStorage::hasRecord(const OdDbObjectId& id) {
  if (id.isNull() || id.isErased()) return false;
  return dictionary()->has(id);
}

void LayoutDictionaryStorage::deleteRecordByName(const OdString& name) { deleteLayoutNamed(database.get(), name); }

void LayoutDictionaryStorage::deleteRecord(const OdDbObjectId& id) {
  OdDbLayoutPtr layout = OdDbLayout::cast(id.safeOpenObject());
  if (layout.isNull()) return;
  const OdString name = layout->getLayoutName();
  OdDbDatabase* owner = id.database();
  // The name and database are taken first, then the layout is closed, so that it is not held open
  // here while the manager deletes it.
  layout.release();
  deleteLayoutNamed(owner, name);
}

int LayoutDictionaryStorage::deleteRecords(const OdDbObjectIdArray& ids) {
  for (const OdDbObjectId& id : ids)
    if (!id.isNull() && !id.isErased()) deleteRecord(id);
  // This is the number of ids passed in; skipped and refused ones count too.
  return int(ids.size());
}

int LayoutDictionaryStorage::getRecordCount() { return int(dictionary()->numEntries()); }

void LayoutDictionaryStorage::renameRecord(const OdDbObjectId& id, const OdString& name) {
  if (id.isNull()) return;
  OdDbLayoutPtr layout = id.safeOpenObject(OdDb::kForWrite);
  layout->setLayoutName(name);
  // The entry's key follows, so that lookups by the new name find the layout.
  OdDbDictionaryPtr dict = OdDbDictionary::cast(layout->ownerId().openObject(OdDb::kForWrite));
  if (!dict.isNull()) {
    const OdString key = dict->nameAt(id);
    if (!key.isEmpty() && key != name) dict->setName(key, name);
  }
}

void LayoutDictionaryStorage::renameRecordByName(const OdString& oldName, const OdString& newName) {
  const OdDbObjectId id = getRecordId(oldName);
  if (!id.isNull()) renameRecord(id, newName);
}

int LayoutDictionaryStorage::copyRecords(const OdDbObjectIdArray& ids) {
  if (ids.isEmpty()) return kStorageError;
  OdDbLayoutManager* manager = layoutManagerOf(database.get());
  OdDbDictionaryPtr dict = dictionary();
  for (const OdDbObjectId& id : ids) {
    // Erased layouts are opened too, so that one in the list is skipped below instead of throwing
    // and ending the whole copy.
    OdDbLayoutPtr layout = id.safeOpenObject(OdDb::kForRead, true);
    if (layout->isErased()) continue;
    const OdString own = layout->getLayoutName();
    OdString candidate = own;
    // A free name is kept as it is. If "A4" and "Copy of A4 (1)" are both taken, n reaches 2 and
    // the clone is named "Copy of A4 (2)".
    for (int n = 1; dict->has(candidate); ++n) candidate = OdString().format(u"Copy of %s (%d)", own.c_str(), n);
    manager->cloneLayout(database.get(), layout.get(), candidate, 0);
  }
  return kStorageNormal;
}

void LayoutDictionaryStorage::purgeRecords() {}
