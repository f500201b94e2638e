/*
 * Clones an object by replaying its record: the new object is placed under its owner first, then
 * reads what the source wrote into a deep-clone filer. The pair goes into the mapping next, and
 * last the objects the source owns are cloned under the new one. A clone that finds no place ends
 * the run with a null id, before anything is copied or mapped.
 */
#include "FormworkClone.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"

bool HasValidClone(const OdDbIdMapping& idMap, const OdDbObjectId& id) {
  OdDbIdPair pair(id);
  return idMap.compute(pair) && pair.isCloned() && pair.value().isValid();
}

OdDbObjectId PlaceClone(OdDbObject* clone, OdDbObject* owner, bool refuseOwned) {
  if (!clone || !owner || !owner->database()) return OdDbObjectId();
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner).get()) {
    OdDbEntity* entity = OdDbEntity::cast(clone).get();
    if (!entity) return OdDbObjectId();
    if (!block->isWriteEnabled()) block->upgradeOpen();
    return block->appendOdDbEntity(entity);
  }
  if (OdDbBlockTable::cast(owner).get()) return owner->database()->addOdDbObject(clone);
  if (refuseOwned) return OdDbObjectId();
  return owner->database()->addOdDbObject(clone, owner->objectId());
}

OdDbDeepCloneFilerPtr FillClone(const OdDbObject* source, OdDbObject* clone, OdDbIdMapping& idMap) {
  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(source->database());
  source->dwgOutFields(filer.get());
  // The source's writing leaves the filer at its end; the clone has to read from the start of the
  // record.
  filer->rewind();
  clone->dwgInFields(filer.get());
  return filer;
}

OdDbObjectId CloneRecordInto(const OdDbObject* source, OdDbObject* clone, OdDbObject* owner, OdDbIdMapping& idMap,
                             bool isPrimary, bool refuseOwned) {
  const OdDbObjectId cloneId = PlaceClone(clone, owner, refuseOwned);
  if (cloneId.isNull()) return cloneId;
  OdDbDeepCloneFilerPtr filer = FillClone(source, clone, idMap);
  // The ids just read still name the source's references until the mapping translates them.
  clone->setOdDbObjectIdsInFlux();
  idMap.assign(OdDbIdPair(source->objectId(), cloneId, true, isPrimary, true));
  OdDbObjectId ownedId;
  while (filer->getNextOwnedObject(ownedId)) {
    OdDbObjectPtr owned = ownedId.openObject(OdDb::kForRead);
    if (!owned.isNull()) owned->deepClone(idMap, clone, isPrimary);
  }
  return cloneId;
}
