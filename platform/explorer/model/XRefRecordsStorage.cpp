#include "XRefRecordsStorage.h"
#include "BlockTableStorage.h"

#include "DbBlockTableRecord.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbSymbolTable.h"
#include "DbUnderlayDefinition.h"
#include "DbUnderlayReference.h"
#include "DbXRefMan.h"
#include "OdError.h"
#include "OvHost.h"
#include "RenameBlockRecord.h"

namespace {

// What the loads made within the scope left unresolved inside the references, or refused, in the lines a
// reload on the command line prints.
void tell(const OdDbXRefLoadScope& scope) {
  for (const OdString& line : scope.messages()) ovPrintf(u"%s\n", line.c_str());
}

// The object, or null for a null id or one that does not open so.
OdDbObjectPtr tryOpen(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  if (id.isNull()) return OdDbObjectPtr();
  try {
    return id.safeOpenObject(mode);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

bool isDrawingReference(const OdDbObject* object) {
  const OdDbBlockTableRecord* record = OdDbBlockTableRecord::cast(object).get();
  return record && record->xrefStatus() != OdDb::kXrfNotAnXref;
}

// The underlay kind of a definition (2 to 4), else -1.
int underlayKind(const OdDbObject* object) {
  if (OdDbDwfDefinition::cast(object).get()) return XRefRecordsStorage::kDwf;
  if (OdDbDgnDefinition::cast(object).get()) return XRefRecordsStorage::kDgn;
  if (OdDbPdfDefinition::cast(object).get()) return XRefRecordsStorage::kPdf;
  return -1;
}

const OdRxClass* underlayClass(int kind) {
  switch (kind) {
    case XRefRecordsStorage::kDwf: return OdDbDwfDefinition::desc();
    case XRefRecordsStorage::kDgn: return OdDbDgnDefinition::desc();
    default: return OdDbPdfDefinition::desc();
  }
}

// The persistent reactors of a definition but its owner, not null.
OdDbObjectIdArray reactorsOf(const OdDbObject* definition) {
  OdDbObjectIdArray out;
  for (const OdDbObjectId& id : definition->getPersistentReactors())
    if (!id.isNull() && id != definition->ownerId()) out.append(id);
  return out;
}

// The images of an image definition: the owners of its reactors, in the reactors' order.
OdDbObjectIdArray imagesOf(const OdDbObject* definition) {
  OdDbObjectIdArray images;
  for (const OdDbObjectId& id : reactorsOf(definition))
    if (OdDbObjectPtr reactor = tryOpen(id); !reactor.isNull() && !reactor->ownerId().isNull())
      images.append(reactor->ownerId());
  return images;
}

void showImages(const OdDbObject* definition, bool show) {
  for (const OdDbObjectId& id : imagesOf(definition)) {
    OdDbRasterImagePtr image = OdDbRasterImage::cast(tryOpen(id, OdDb::kForWrite));
    if (!image.isNull()) image->setDisplayOpt(OdDbRasterImage::kShow, show);
  }
}

void turnUnderlays(const OdDbObject* definition, bool on) {
  for (const OdDbObjectId& id : reactorsOf(definition)) {
    if (id.isErased()) continue;
    OdDbUnderlayReferencePtr reference = OdDbUnderlayReference::cast(tryOpen(id, OdDb::kForWrite));
    if (!reference.isNull()) reference->setIsOn(on);
  }
}

}  // namespace

void ReloadImageDefinition(OdDbObjectPtr definition) {
  OdDbRasterImageDefPtr def = definition;
  definition.release();
  def->upgradeOpen();
  def->load();
  showImages(def.get(), true);
}

void UnloadImageDefinition(OdDbObjectPtr definition) {
  OdDbRasterImageDefPtr def = definition;
  definition.release();
  showImages(def.get(), false);
  def->upgradeOpen();
  def->unload();
}

void ReloadUnderlayDefinition(OdDbObjectPtr definition) {
  OdDbUnderlayDefinitionPtr def = definition;
  definition.release();
  def->upgradeOpen();
  def->assertWriteEnabled();
  def->load(OdString());
  turnUnderlays(def.get(), true);
}

void UnloadUnderlayDefinition(OdDbObjectPtr definition) {
  OdDbUnderlayDefinitionPtr def = definition;
  definition.release();
  turnUnderlays(def.get(), false);
  def->upgradeOpen();
  def->unload();
}

void EraseImageReferences(OdDbObjectPtr definition) {
  const OdDbObjectIdArray images = imagesOf(definition.get());
  definition.release();
  for (const OdDbObjectId& id : images) {
    OdDbObjectPtr image = tryOpen(id, OdDb::kForWrite);
    if (!image.isNull() && OdDbRasterImage::cast(image).get()) image->erase(true);
  }
}

void EraseUnderlayReferences(OdDbObjectPtr definition) {
  const OdDbObjectIdArray reactors = reactorsOf(definition.get());
  definition.release();
  for (const OdDbObjectId& id : reactors) {
    if (id.isErased()) continue;
    OdDbObjectPtr reference = tryOpen(id, OdDb::kForWrite);
    if (!reference.isNull() && OdDbUnderlayReference::cast(reference).get()) reference->erase(true);
  }
}

void SplitReferencesByKind(const OdDbObjectIdArray& ids, OdDbObjectIdArray& drawings, OdDbObjectIdArray& images,
                           OdDbObjectIdArray& dwf, OdDbObjectIdArray& dgn, OdDbObjectIdArray& pdf) {
  drawings.clear();
  images.clear();
  dwf.clear();
  dgn.clear();
  pdf.clear();
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = tryOpen(id);
    if (object.isNull()) continue;
    if (OdDbSymbolTableRecord::cast(object).get()) drawings.append(id);
    else if (OdDbRasterImageDef::cast(object).get()) images.append(id);
    else if (OdDbDwfDefinition::cast(object).get()) dwf.append(id);
    else if (OdDbDgnDefinition::cast(object).get()) dgn.append(id);
    else if (OdDbPdfDefinition::cast(object).get()) pdf.append(id);
  }
}

XRefRecordsStorage::XRefRecordsStorage(OdDbDatabasePtr database, int categoryIndex)
    : OrvaRecordsStorage(std::move(database), categoryIndex) {
  refreshContainers(this->database.get());
}

XRefRecordsStorage::~XRefRecordsStorage() {
  containers.clear();
  containerIds.clear();
}

void XRefRecordsStorage::refreshContainers(OdDbDatabase* db) {
  containerIds.clear();
  containers.clear();
  auto add = [&](const OdDbObjectId& id) {
    containerIds.append(id);
    containers.append(tryOpen(id));
  };
  add(db->getBlockTableId());
  add(OdDbRasterImageDef::imageDictionary(db));
  OdDbDictionaryPtr named = OdDbDictionary::cast(tryOpen(db->getNamedObjectsDictionaryId()));
  for (int kind = kDwf; kind <= kPdf; ++kind)
    add(named.isNull() ? OdDbObjectId() : named->getAt(OdDbUnderlayDefinition::dictionaryKey(underlayClass(kind))));
}

void XRefRecordsStorage::onRecordAppended(OdDbObjectPtr object) {
  if (object.isNull()) return;
  int kind = -1;
  if (OdDbRasterImageDef::cast(object).get()) kind = kImages;
  else kind = underlayKind(object.get());
  object.release();
  if (kind < 0 || !containerIds[kind].isNull()) return;
  if (kind == kImages) {
    containerIds[kind] = OdDbRasterImageDef::imageDictionary(database.get());
  } else {
    OdDbDictionaryPtr named = OdDbDictionary::cast(tryOpen(database->getNamedObjectsDictionaryId()));
    if (named.isNull()) return;
    containerIds[kind] = named->getAt(OdDbUnderlayDefinition::dictionaryKey(underlayClass(kind)));
  }
  if (!containerIds[kind].isNull()) containers[kind] = tryOpen(containerIds[kind]);
}

OdDbObjectId XRefRecordsStorage::getRecordIdStub(const OdString&) { return OdDbObjectId(); }

void XRefRecordsStorage::doNothing() {}

OdDbObjectId XRefRecordsStorage::getRecordIdOfKind(const OdString& name, int kind) {
  if (kind < 0 || unsigned(kind) >= containers.size()) throw OdError_InvalidIndex();
  if (containers[kind].isNull()) return OdDbObjectId();
  if (kind != kDrawings) return OdDbDictionary::cast(containers[kind])->getAt(name);
  const OdDbObjectId id = OdDbSymbolTable::cast(containers[kind])->getAt(name);
  OdDbObjectPtr record = tryOpen(id);
  return !record.isNull() && isDrawingReference(record.get()) ? id : OdDbObjectId();
}

int XRefRecordsStorage::getRecordIdsOfKind(OdDbObjectIdArray& ids, int kind) {
  ids.clear();
  if (kind < 0 || kind >= kKinds || unsigned(kind) >= containers.size() || containers[kind].isNull()) return 0;
  if (kind != kDrawings) {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(containers[kind]);
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted); !it->done(); it->next())
      if (!it->objectId().isNull() && !it->objectId().isErased()) ids.append(it->objectId());
    return int(dict->numEntries());
  }
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(containers[kind]);
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
    const OdDbObjectId id = it->getRecordId();
    if (id.isNull() || id.isErased()) continue;
    OdDbObjectPtr record = tryOpen(id);
    if (!record.isNull() && isDrawingReference(record.get())) ids.append(id);
  }
  return int(ids.size());
}

int XRefRecordsStorage::getRecordCountOfKind(int kind) {
  if (kind < 0 || kind >= kKinds || unsigned(kind) >= containers.size() || containers[kind].isNull()) return 0;
  if (kind != kDrawings) return int(OdDbDictionary::cast(containers[kind])->numEntries());
  int count = 0;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(containers[kind]);
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step())
    if (OdDbObjectPtr record = tryOpen(it->getRecordId()); !record.isNull() && isDrawingReference(record.get()))
      ++count;
  return count;
}

OdDbObjectId XRefRecordsStorage::getRecordId(const OdString& name) {
  for (int kind = kDrawings; kind < kKinds; ++kind)
    if (OdDbObjectId id = getRecordIdOfKind(name, kind); !id.isNull()) return id;
  return OdDbObjectId();
}

OdString XRefRecordsStorage::getRecordName(OdDbObjectPtr record) {
  if (record.isNull()) return OdString();
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record).get())
    return isDrawingReference(block) ? block->getName() : OdString();
  int kind = OdDbRasterImageDef::cast(record).get() ? int(kImages) : underlayKind(record.get());
  if (kind < 0 || containers[kind].isNull()) return OdString();
  return OdDbDictionary::cast(containers[kind])->nameAt(record->objectId());
}

int XRefRecordsStorage::getRecordIds(OdDbObjectIdArray& ids) {
  int total = 0;
  for (int kind = kDrawings; kind < kKinds; ++kind) {
    OdDbObjectIdArray ofKind;
    total += getRecordIdsOfKind(ofKind, kind);
    ids.append(ofKind);
  }
  return total;
}

int XRefRecordsStorage::getRecordCount() {
  int total = 0;
  for (int kind = kDrawings; kind < kKinds; ++kind) total += getRecordCountOfKind(kind);
  return total;
}

bool XRefRecordsStorage::hasRecordName(const OdString& name) { return !getRecordId(name).isNull(); }

bool XRefRecordsStorage::hasRecord(const OdDbObjectId& id) {
  if (id.isNull() || id.isErased()) return false;
  OdDbObjectPtr object = tryOpen(id);
  return !object.isNull() && !getRecordName(object).isEmpty();
}

OdString XRefRecordsStorage::getRecordPath(const OdDbObjectId& id) {
  OdDbObjectPtr object = tryOpen(id);
  if (object.isNull()) return OdString();
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) return block->pathName();
  if (OdDbRasterImageDef* image = OdDbRasterImageDef::cast(object).get()) return image->sourceFileName();
  if (OdDbUnderlayDefinition* underlay = OdDbUnderlayDefinition::cast(object).get()) return underlay->getSourceFileName();
  return OdString();
}

unsigned XRefRecordsStorage::getReferenceCount(const OdDbObjectId& id) {
  OdDbObjectPtr object = tryOpen(id);
  if (object.isNull()) return 0;
  unsigned count = 0;
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) {
    OdDbObjectIdArray references;
    block->getBlockReferenceIds(references);
    for (const OdDbObjectId& ref : references) {
      if (ref.isNull() || ref.isErased()) continue;
      OdDbObjectPtr reference = tryOpen(ref);
      if (!reference.isNull() && !reference->ownerId().isErased()) ++count;
    }
    return count;
  }
  if (!OdDbRasterImageDef::cast(object).get() && !OdDbUnderlayDefinition::cast(object).get()) return 0;
  for (const OdDbObjectId& reactorId : reactorsOf(object.get())) {
    if (reactorId.isErased()) continue;
    OdDbObjectPtr reactor = tryOpen(reactorId);
    // An image's reactor is owned by the image: an erased image no longer counts.
    if (!reactor.isNull() && !reactor->isErased() && !reactor->ownerId().isErased()) ++count;
  }
  return count;
}

unsigned XRefRecordsStorage::getReferenceCountByName(const OdString& name) { return getReferenceCount(getRecordId(name)); }

OdDbObjectId XRefRecordsStorage::addRecord(OdDbObject* record) {
  if (!record || !isDrawingReference(record) || containers[kDrawings].isNull()) return OdDbObjectId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(containers[kDrawings]);
  table->upgradeOpen();
  OdDbObjectId id;
  try {
    id = table->add(OdDbSymbolTableRecord::cast(record).get());
  } catch (...) {
    table->downgradeOpen();
    throw;
  }
  table->downgradeOpen();
  return id;
}

OdDbObjectId XRefRecordsStorage::createNamedRecord(const OdString&) { return OdDbObjectId(); }
void XRefRecordsStorage::deleteRecordByName(const OdString&) {}
void XRefRecordsStorage::deleteRecord(const OdDbObjectId&) {}

int XRefRecordsStorage::deleteRecords(const OdDbObjectIdArray& ids) {
  for (const OdDbObjectId& id : ids) {
    if (id.isNull() || id.isErased()) continue;
    OdDbObjectPtr object = tryOpen(id, OdDb::kForWrite);
    if (object.isNull()) continue;
    if (OdDbBlockTableRecord::cast(object).get()) {
      object->erase(true);
    } else if (OdDbRasterImageDef::cast(object).get()) {
      EraseImageReferences(object);
      object->erase(true);
    } else if (OdDbUnderlayDefinition::cast(object).get()) {
      EraseUnderlayReferences(object);
      object->erase(true);
    }
  }
  return int(ids.size());
}

void XRefRecordsStorage::renameRecord(const OdDbObjectId& id, const OdString& name) {
  if (id.isNull()) return;
  OdDbObjectPtr object = id.safeOpenObject(OdDb::kForWrite);
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) {
    if (containers[kDrawings].isNull()) return;
    // The table refuses its own names; a dynamic block's true name is guarded as the block list guards it.
    if (!FindOtherBlockNamed(OdDbSymbolTable::cast(containers[kDrawings]).get(), name, id).isNull())
      throw OdError(eDuplicateKey, name);
    containers[kDrawings]->upgradeOpen();
    try {
      RenameBlockRecord(block, name);
    } catch (...) {
      // A refused rename (a dependent record's new name taken) leaves the table as it found it.
      containers[kDrawings]->downgradeOpen();
      throw;
    }
    containers[kDrawings]->downgradeOpen();
    return;
  }
  const int kind = OdDbRasterImageDef::cast(object).get() ? int(kImages) : underlayKind(object.get());
  if (kind < 0 || containers[kind].isNull()) return;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(containers[kind]);
  dict->upgradeOpen();
  dict->setName(dict->nameAt(id), name);
  dict->downgradeOpen();
}

void XRefRecordsStorage::renameRecordByName(const OdString& oldName, const OdString& newName) {
  renameRecord(getRecordId(oldName), newName);
}

void XRefRecordsStorage::setRecordPath(const OdDbObjectId& id, const OdString& path) {
  if (id.isNull() || path.isEmpty()) return;
  OdDbObjectPtr object = id.safeOpenObject(OdDb::kForWrite);
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) {
    block->setPathName(path);
    const OdDbXRefLoadScope scope;
    OdDbXRefMan::load(block);
    tell(scope);
  } else if (OdDbRasterImageDef* image = OdDbRasterImageDef::cast(object).get()) {
    image->setSourceFileName(path);
  } else if (OdDbUnderlayDefinition* underlay = OdDbUnderlayDefinition::cast(object).get()) {
    underlay->setSourceFileName(path);
  }
}

// Reloads (or unloads) each reference by its kind; ids that do not open for write are passed over.
void XRefRecordsStorage::loadRecords(const OdDbObjectIdArray& ids, bool reload) {
  const OdDbXRefLoadScope scope;  // one bound for the selection
  for (const OdDbObjectId& id : ids) {
    if (id.isNull() || id.isErased()) continue;
    OdDbObjectPtr object = tryOpen(id, OdDb::kForWrite);
    if (object.isNull()) continue;
    if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) {
      OdDbXRefMan::unload(block);
      if (reload) OdDbXRefMan::load(block);
    } else if (OdDbRasterImageDef::cast(object).get()) {
      reload ? ReloadImageDefinition(object) : UnloadImageDefinition(object);
    } else if (underlayKind(object.get()) >= 0) {
      reload ? ReloadUnderlayDefinition(object) : UnloadUnderlayDefinition(object);
    }
  }
  tell(scope);  // once for the selection, as a reload of all on the command line
}

void XRefRecordsStorage::reloadRecords(const OdDbObjectIdArray& ids) { loadRecords(ids, true); }

void XRefRecordsStorage::unloadRecords(const OdDbObjectIdArray& ids) { loadRecords(ids, false); }

// Erases the definitions of a kind's dictionary, walked by name, that `used` does not keep.
void XRefRecordsStorage::purgeDefinitions(int kind, bool (*used)(const OdDbObject* definition)) {
  if (kind < kImages || kind >= kKinds || containers[kind].isNull()) return;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(containers[kind]);
  dict->upgradeOpen();
  OdDbObjectIdArray entries;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted); !it->done(); it->next())
    entries.append(it->objectId());
  for (const OdDbObjectId& id : entries) {
    OdDbObjectPtr object = tryOpen(id, OdDb::kForWrite);
    const bool ofKind = kind == kImages ? OdDbRasterImageDef::cast(object).get() != nullptr
                                        : OdDbUnderlayDefinition::cast(object).get() != nullptr;
    if (ofKind && !used(object.get())) object->erase(true);
  }
  dict->downgradeOpen();
}

void XRefRecordsStorage::purgeRecords() {
  OdDbObjectIdArray drawings;
  getRecordIdsOfKind(drawings, kDrawings);
  database->purge(drawings);
  for (const OdDbObjectId& id : drawings)
    if (OdDbObjectPtr object = tryOpen(id, OdDb::kForWrite); !object.isNull()) object->erase(true);
  // An image is used while a reactor of its definition belongs to a live image; an underlay while a live
  // reference is among its definition's reactors.
  purgeDefinitions(kImages, [](const OdDbObject* definition) {
    for (const OdDbObjectId& reactorId : reactorsOf(definition)) {
      OdDbObjectPtr reactor = tryOpen(reactorId);
      const OdDbObjectId owner = reactor.isNull() ? OdDbObjectId() : reactor->ownerId();
      if (owner.isValid() && !owner.isErased()) return true;
    }
    return false;
  });
  for (int kind = kDwf; kind <= kPdf; ++kind)
    purgeDefinitions(kind, [](const OdDbObject* definition) {
      for (const OdDbObjectId& reactorId : reactorsOf(definition))
        if (!reactorId.isErased()) return true;
      return false;
    });
}

int XRefRecordsStorage::copyRecords(const OdDbObjectIdArray& ids) {
  if (ids.isEmpty()) return kStorageError;
  OdDbDatabase* source = ids[0].database();
  OdDbObjectIdArray byKind[kKinds];
  SplitReferencesByKind(ids, byKind[kDrawings], byKind[kImages], byKind[kDwf], byKind[kDgn], byKind[kPdf]);
  // Every kind that failed makes the answer an error: a caller that cuts deletes only what was pasted.
  bool pasted = false, failed = false;
  for (int kind : {int(kDrawings), int(kImages), int(kDgn), int(kDwf), int(kPdf)}) {
    if (byKind[kind].isEmpty()) continue;
    OdDbObjectId owner;
    if (kind == kDrawings) {
      owner = containerIds[kDrawings];
    } else if (kind == kImages) {
      owner = containerIds[kImages].isNull() ? OdDbRasterImageDef::createImageDictionary(database.get())
                                             : containerIds[kImages];
    } else if (!containerIds[kind].isNull()) {
      owner = containerIds[kind];
    } else {
      const OdString key = OdDbUnderlayDefinition::dictionaryKey(underlayClass(kind));
      OdDbDictionaryPtr named = OdDbDictionary::cast(tryOpen(database->getNamedObjectsDictionaryId(), OdDb::kForWrite));
      if (named.isNull()) return kStorageError;
      owner = named->getAt(key);
      if (owner.isNull()) {
        OdDbDictionaryPtr created = OdDbDictionary::createObject();
        if (created.isNull()) return kStorageError;
        owner = named->setAt(key, created);
      }
    }
    OdDbObjectIdArray newIds;
    const int result = CloneRecordsIntoDatabase(source, byKind[kind], database.get(), &newIds, owner);
    pasted = true;
    if (result != kStorageNormal) failed = true;
  }
  return pasted && !failed ? kStorageNormal : kStorageError;
}
