// The storage of the layout category: the entries of the drawing's layout dictionary, created and deleted
// through the layout manager; layouts pasted under a free "Copy of" name.
#pragma once

#include "DbDictionary.h"
#include "OrvaRecordsStorage.h"

class LayoutDictionaryStorage : public OrvaRecordsStorage {
public:
  // A drawing holds at most this many layouts through createNamedRecord, the model layout included.
  static constexpr int kMaxLayouts = 255;

  LayoutDictionaryStorage(OdDbDatabasePtr database, int categoryIndex);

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
  ~LayoutDictionaryStorage() override;

private:
  // Opened for read per call: the dictionary may be made by the first call.
  OdDbDictionaryPtr dictionary() const;
};
