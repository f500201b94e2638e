// The storage of the external-reference category: five kinds of records in four kinds of containers,
// found once and kept open for read. Kinds: 0 drawings (block records of the block table), 1 raster images
// (the image dictionary), 2 DWF, 3 DGN and 4 PDF underlays (a dictionary each).
#pragma once

#include "DbDictionary.h"
#include "OrvaRecordsStorage.h"

class XRefRecordsStorage : public OrvaRecordsStorage {
public:
  enum Kind { kDrawings = 0, kImages = 1, kDwf = 2, kDgn = 3, kPdf = 4, kKinds = 5 };

  XRefRecordsStorage(OdDbDatabasePtr database, int categoryIndex);
  ~XRefRecordsStorage() override;

  OdDbObjectId addRecord(OdDbObject* record) override;
  OdDbObjectId createNamedRecord(const OdString& name) override;
  OdDbObjectId getRecordId(const OdString& name) override;
  OdString getRecordName(OdDbObjectPtr record) override;
  // Appends (the array is not emptied).
  int getRecordIds(OdDbObjectIdArray& ids) override;
  bool hasRecordName(const OdString& name) override;
  bool hasRecord(const OdDbObjectId& id) override;
  void deleteRecordByName(const OdString& name) override;
  void deleteRecord(const OdDbObjectId& id) override;
  // Detaches each reference; answers the array's length.
  int deleteRecords(const OdDbObjectIdArray& ids) override;
  int getRecordCount() override;
  void renameRecord(const OdDbObjectId& id, const OdString& name) override;
  void renameRecordByName(const OdString& oldName, const OdString& newName) override;
  int copyRecords(const OdDbObjectIdArray& ids) override;
  void purgeRecords() override;

  virtual OdDbObjectId getRecordIdStub(const OdString& text);
  // Throws OdError_InvalidIndex for a kind beyond the containers.
  virtual OdDbObjectId getRecordIdOfKind(const OdString& name, int kind);
  // Empties the array first.
  virtual int getRecordIdsOfKind(OdDbObjectIdArray& ids, int kind);
  virtual void setRecordPath(const OdDbObjectId& id, const OdString& path);
  virtual OdString getRecordPath(const OdDbObjectId& id);
  virtual void reloadRecords(const OdDbObjectIdArray& ids);
  virtual void unloadRecords(const OdDbObjectIdArray& ids);
  virtual unsigned getReferenceCountByName(const OdString& name);
  virtual unsigned getReferenceCount(const OdDbObjectId& id);
  virtual int getRecordCountOfKind(int kind);
  virtual void doNothing();
  // Learns a container that came into being with the object (the first image or underlay of a kind).
  virtual void onRecordAppended(OdDbObjectPtr object);
  virtual void refreshContainers(OdDbDatabase* database);

private:
  void loadRecords(const OdDbObjectIdArray& ids, bool reload);
  void purgeDefinitions(int kind, bool (*used)(const OdDbObject* definition));

  OdDbObjectIdArray containerIds;
  OdArray<OdDbObjectPtr> containers;
};

// Sorts the ids by kind (each array emptied first): symbol table records to drawings, raster image
// definitions to images, then DWF, DGN and PDF definitions; null ids, ids that do not open and other
// objects are skipped.
void SplitReferencesByKind(const OdDbObjectIdArray& ids, OdDbObjectIdArray& drawings, OdDbObjectIdArray& images,
                           OdDbObjectIdArray& dwf, OdDbObjectIdArray& dgn, OdDbObjectIdArray& pdf);

// The routines on definitions; each takes the definition and releases it.
void ReloadImageDefinition(OdDbObjectPtr definition);
void UnloadImageDefinition(OdDbObjectPtr definition);
void ReloadUnderlayDefinition(OdDbObjectPtr definition);
void UnloadUnderlayDefinition(OdDbObjectPtr definition);
void EraseImageReferences(OdDbObjectPtr definition);
void EraseUnderlayReferences(OdDbObjectPtr definition);
