// The explorer's records storages: one per drawing and category, answering every query from the drawing
// at the time of the call. The explorer model owns them; the lists and record operations go through them.
#pragma once

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "OdString.h"

// The host's normal and error results, as the paste operations answer them.
constexpr int kStorageNormal = 5100;
constexpr int kStorageError = -5001;

class OrvaRecordsStorage {
public:
  // Takes over the database reference.
  OrvaRecordsStorage(OdDbDatabasePtr database, int categoryIndex);
  OrvaRecordsStorage(const OrvaRecordsStorage&) = delete;
  OrvaRecordsStorage& operator=(const OrvaRecordsStorage&) = delete;

  virtual OdDbDatabasePtr getDatabase() const;
  virtual int getCategory() const;
  // A record not yet in a database into the storage's container: its new id, or null.
  virtual OdDbObjectId addRecord(OdDbObject* record) = 0;
  virtual OdDbObjectId createNamedRecord(const OdString& name) = 0;
  virtual OdDbObjectId getRecordId(const OdString& name) = 0;
  // The record's display name; empty for null. The reference given is released.
  virtual OdString getRecordName(OdDbObjectPtr record) = 0;
  virtual int getRecordIds(OdDbObjectIdArray& ids) = 0;
  virtual bool hasRecordName(const OdString& name) = 0;
  virtual bool hasRecord(const OdDbObjectId& id) = 0;
  virtual void deleteRecordByName(const OdString& name) = 0;
  virtual void deleteRecord(const OdDbObjectId& id) = 0;
  virtual int deleteRecords(const OdDbObjectIdArray& ids) = 0;
  virtual int getRecordCount() = 0;
  virtual void renameRecord(const OdDbObjectId& id, const OdString& name) = 0;
  virtual void renameRecordByName(const OdString& oldName, const OdString& newName) = 0;
  // Records of one other drawing into this one: kStorageNormal or kStorageError.
  virtual int copyRecords(const OdDbObjectIdArray& ids) = 0;
  // Erases the records nothing references.
  virtual void purgeRecords() = 0;
  // Owned by the model, destroyed whole through this base.
  virtual ~OrvaRecordsStorage();

protected:
  OdDbDatabasePtr database;
  int32_t categoryIndex;
};

// The storage of a category whose records live in one symbol table, held open for read.
class SymbolTableStorage : public OrvaRecordsStorage {
public:
  // Throws OdError_NotThatKindOfClass when the id names no symbol table; open errors pass.
  SymbolTableStorage(OdDbDatabasePtr database, int categoryIndex, const OdDbObjectId& tableId);
  ~SymbolTableStorage() override;

  OdDbObjectId addRecord(OdDbObject* record) override;
  OdDbObjectId createNamedRecord(const OdString& name) override;
  OdDbObjectId getRecordId(const OdString& name) override;
  OdString getRecordName(OdDbObjectPtr record) override;
  int getRecordIds(OdDbObjectIdArray& ids) override;
  bool hasRecordName(const OdString& name) override;
  bool hasRecord(const OdDbObjectId& id) override;
  void deleteRecordByName(const OdString& name) override;
  void deleteRecord(const OdDbObjectId& id) override;
  int deleteRecords(const OdDbObjectIdArray& ids) override;
  int getRecordCount() override;
  void renameRecord(const OdDbObjectId& id, const OdString& name) override;
  void renameRecordByName(const OdString& oldName, const OdString& newName) override;
  int copyRecords(const OdDbObjectIdArray& ids) override;
  void purgeRecords() override;
  virtual OdDbObjectId getTableId() const;

protected:
  // The ids of the records nothing references, erased each (an id that no longer opens is skipped).
  static void eraseUnreferenced(OdDbDatabase* database, OdDbObjectIdArray& ids);

  OdDbObjectId tableId;
  OdDbSymbolTablePtr table;
};

// Clones the records of source, one by one and skipping names the target has, under owner in target;
// the ids the cloning touched go to newIds when given. kStorageNormal, or kStorageError when any clone
// failed (the others stay). Nothing is copied when target is source.
int CloneRecordsIntoDatabase(OdDbDatabase* source, const OdDbObjectIdArray& ids, OdDbDatabase* target,
                             OdDbObjectIdArray* newIds, const OdDbObjectId& ownerId);
