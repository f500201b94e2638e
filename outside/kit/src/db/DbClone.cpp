// Copy operations: the id mapping, the event reactors, deep clone and wblock clone with their id
// translation pass, wblock and insert.
#include <set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbInternal.h"
#include "DbMaterial.h"
#include "DbSymbolTable.h"
#include "RxObjectImpl.h"

// ---- OdDbIdMapping ------------------------------------------------------------------------------------

OdDbIdMapping::OdDbIdMapping(OdDb::DeepCloneType context) : m_context(context) {}
OdDbIdMapping::~OdDbIdMapping() = default;

OdDbIdMappingPtr OdDbIdMapping::createObject(OdDb::DeepCloneType context) {
  return OdDbIdMappingPtr(new OdDbIdMapping(context), kOdRxObjAttach);
}

void OdDbIdMapping::assign(const OdDbIdPair& idPair) {
  auto it = m_index.find(idPair.key().stub());
  if (it != m_index.end()) {
    m_pairs[it->second] = idPair;
    return;
  }
  m_index[idPair.key().stub()] = m_pairs.size();
  m_pairs.push_back(idPair);
}

bool OdDbIdMapping::compute(OdDbIdPair& idPair) const {
  auto it = m_index.find(idPair.key().stub());
  if (it == m_index.end()) return false;
  idPair = m_pairs[it->second];
  return true;
}

bool OdDbIdMapping::del(const OdDbObjectId& key) {
  auto it = m_index.find(key.stub());
  if (it == m_index.end()) return false;
  m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(it->second));
  m_index.clear();
  for (std::size_t i = 0; i < m_pairs.size(); ++i) m_index[m_pairs[i].key().stub()] = i;
  return true;
}

namespace {
class MappingIter : public OdDbIdMappingIter {
public:
  std::vector<OdDbIdPair> pairs;
  std::size_t pos = 0;
  void start() override { pos = 0; }
  bool done() override { return pos >= pairs.size(); }
  bool next() override {
    if (pos < pairs.size()) ++pos;
    return pos < pairs.size();
  }
  bool getMap(OdDbIdPair& idPair) override {
    if (done()) return false;
    idPair = pairs[pos];
    return true;
  }
};
}  // namespace

OdDbIdMappingIterPtr OdDbIdMapping::newIterator() const {
  OdSmartPtr<OdRxObjectImpl<MappingIter>> it = OdRxObjectImpl<MappingIter>::createObject();
  it->pairs = m_pairs;
  return OdDbIdMappingIterPtr(it.get());
}

// ---- events -------------------------------------------------------------------------------------------

void OdRxEventReactor::databaseConstructed(OdDbDatabase*) {}
void OdRxEventReactor::databaseToBeDestroyed(OdDbDatabase*) {}
void OdRxEventReactor::beginDeepClone(OdDbDatabase*, OdDbIdMapping&) {}
void OdRxEventReactor::beginDeepCloneXlation(OdDbIdMapping&) {}
void OdRxEventReactor::abortDeepClone(OdDbIdMapping&) {}
void OdRxEventReactor::endDeepClone(OdDbIdMapping&) {}
void OdRxEventReactor::beginWblock(OdDbDatabase*, OdDbDatabase*) {}
void OdRxEventReactor::otherWblock(OdDbDatabase*, OdDbIdMapping&, OdDbDatabase*) {}
void OdRxEventReactor::abortWblock(OdDbDatabase*) {}
void OdRxEventReactor::endWblock(OdDbDatabase*) {}
void OdRxEventReactor::beginInsert(OdDbDatabase*, const OdString&, OdDbDatabase*) {}
void OdRxEventReactor::otherInsert(OdDbDatabase*, OdDbIdMapping&, OdDbDatabase*) {}
void OdRxEventReactor::abortInsert(OdDbDatabase*) {}
void OdRxEventReactor::endInsert(OdDbDatabase*) {}

namespace {
class EventSource : public OdRxEvent {
public:
  std::vector<OdRxEventReactorPtr> reactors;
  void addReactor(OdRxEventReactor* reactor) override {
    if (!reactor) return;
    for (auto& r : reactors)
      if (r.get() == reactor) return;
    reactors.push_back(OdRxEventReactorPtr(reactor));
  }
  void removeReactor(OdRxEventReactor* reactor) override {
    for (auto it = reactors.begin(); it != reactors.end(); ++it)
      if (it->get() == reactor) {
        reactors.erase(it);
        return;
      }
  }
};

// Never destroyed: a database that a static of another library holds may go after this library's
// statics at exit, and asks for the reactors as it goes.
EventSource& eventSource() {
  static auto* source = new OdStaticRxObject<EventSource>;
  return *source;
}

template <class F>
void tellEvents(F f) {
  for (auto& r : kitdb::eventReactors()) f(r.get());
}
}  // namespace

OdRxEventPtr odrxEvent() { return OdRxEventPtr(&eventSource()); }
std::vector<OdRxEventReactorPtr> kitdb::eventReactors() { return eventSource().reactors; }

// ---- cloning ------------------------------------------------------------------------------------------

namespace {
// A name that the container does not hold yet: the name itself, else the name with "$n".
template <class Has>
OdString freeName(const OdString& name, Has has) {
  if (!has(name)) return name;
  for (int n = 0;; ++n) {
    OdString candidate;
    candidate.format(u"%ls$%d", name.c_str(), n);
    if (!has(candidate)) return candidate;
  }
}

// What an object being copied owns is copied after it, owned by its copy.
struct OwnedClone {
  OdDbObjectId source;
  OdDbObjectPtr owner;  // the copy that owns it
  bool wblock;
};
// The owned objects the outermost copy running on this thread has still to make, the next at the back:
// an owned object's copy adds what it owns there rather than copying it in a deeper call, so that a chain
// of dictionaries as deep as a hostile file holds needs no stack. The order is the one a call a level
// made: each object, then what it owns, in the order its fields list them.
thread_local std::vector<OwnedClone>* t_ownedClones = nullptr;
// The object whose copy the list asked for last: that copy is the list's own. Any other (one an override
// or a reactor makes while it is told) is whole when it returns, as its caller expects.
thread_local OdDbStub* t_ownedSource = nullptr;

void cloneOwned(const std::vector<OdDbObjectId>& ids, const OdDbObjectPtr& clone, bool wblock, bool deferred,
                OdDbIdMapping& idMap) {
  std::vector<OwnedClone> list;
  std::vector<OwnedClone>& pending = deferred ? *t_ownedClones : list;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) pending.push_back({*it, clone, wblock});
  if (deferred) return;
  struct Running {
    explicit Running(std::vector<OwnedClone>* l) : was(t_ownedClones) { t_ownedClones = l; }
    ~Running() {
      t_ownedClones = was;
      t_ownedSource = nullptr;
    }
    std::vector<OwnedClone>* was;
  } running(&list);
  while (!list.empty()) {
    const OwnedClone o = list.back();
    list.pop_back();
    OdDbObjectPtr owned = o.source.openObject(OdDb::kForRead);
    if (owned.isNull()) continue;
    t_ownedSource = o.source.stub();
    if (o.wblock) owned->wblockClone(idMap, o.owner, false);
    else owned->deepClone(idMap, o.owner, false);
    t_ownedSource = nullptr;
  }
}

OdDbObjectPtr cloneObject(const OdDbObject* source, OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary,
                          bool wblock) {
  const bool ownedClone = t_ownedClones && source->objectId().stub() == t_ownedSource;
  t_ownedSource = nullptr;
  if (!owner || !owner->database()) return OdDbObjectPtr();
  OdDbIdPair pair(source->objectId());
  if (idMap.compute(pair) && pair.isCloned()) return pair.value().openObject(OdDb::kForRead, true);

  // Across drawings, ignoring duplicates: a primary record whose name the table has already is not
  // copied; the existing record stands in for it.
  if (wblock && isPrimary && idMap.duplicateRecordCloning() == OdDb::kDrcIgnore)
    if (const OdDbSymbolTableRecord* named = OdDbSymbolTableRecord::cast(source).get())
      if (OdDbSymbolTable* table = OdDbSymbolTable::cast(owner).get(); table && table->has(named->getName())) {
        const OdDbObjectId existing = table->getAt(named->getName());
        idMap.assign(OdDbIdPair(source->objectId(), existing, false, isPrimary, true));
        return existing.openObject(OdDb::kForRead, true);
      }

  OdDbObjectPtr clone = OdDbObject::cast(source->isA()->create());
  if (clone.isNull()) return clone;
  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
  filer->setFilerType(wblock ? OdDb::kWblockCloneFiler : OdDb::kDeepCloneFiler);
  filer->setDatabase(source->database());
  source->dwgOutFields(filer);
  filer->rewind();
  OdResult res = clone->dwgInFields(filer);
  if (res != eOk) throw OdError(res);
  clone->setOdDbObjectIdsInFlux();

  OdDbDatabase* dest = owner->database();
  OdDbObjectId id;
  OdDbBlockTableRecord* block = isPrimary ? OdDbBlockTableRecord::cast(owner).get() : nullptr;
  OdDbDictionary* dict = isPrimary ? OdDbDictionary::cast(owner).get() : nullptr;
  OdDbSymbolTable* table = isPrimary ? OdDbSymbolTable::cast(owner).get() : nullptr;
  OdDbEntity* entity = OdDbEntity::cast(clone).get();
  OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(clone).get();
  if (block && entity) {
    id = block->appendOdDbEntity(entity);
  } else if (dict) {
    OdString name;
    OdDbDictionaryPtr sourceDict = OdDbDictionary::cast(source->ownerId().openObject());
    if (!sourceDict.isNull()) name = sourceDict->nameAt(source->objectId());
    if (name.isEmpty()) name = OdString(u"*A") + source->getDbHandle().ascii();
    id = dict->setAt(freeName(name, [&](const OdString& n) { return dict->has(n); }), clone);
  } else if (table && record) {
    record->setName(freeName(record->getName(), [&](const OdString& n) { return table->has(n); }));
    id = table->add(record);
  } else {
    id = dest->addOdDbObject(clone, owner->objectId());
  }
  idMap.assign(OdDbIdPair(source->objectId(), id, true, isPrimary, true));
  OdDbObjectAccess::fireCopied(source, clone);

  // What the source owns comes along, owned by the clone.
  std::vector<OdDbObjectId> owned;
  OdDbObjectId ownedId;
  while (filer->getNextOwnedObject(ownedId)) owned.push_back(ownedId);
  cloneOwned(owned, clone, wblock, ownedClone, idMap);
  return clone;
}

// The table of the destination that matches the table that owns a record of the source.
OdDbObjectId destTableFor(const OdDbSymbolTableRecord* record, OdDbDatabase* dest) {
  OdDbObjectPtr table = record->ownerId().openObject();
  if (table.isNull()) return OdDbObjectId();
  const OdDbObjectId candidates[] = {dest->getBlockTableId(),   dest->getLayerTableId(),    dest->getLinetypeTableId(),
                                     dest->getTextStyleTableId(), dest->getViewTableId(),   dest->getViewportTableId(),
                                     dest->getUCSTableId(),     dest->getDimStyleTableId(), dest->getRegAppTableId()};
  for (const OdDbObjectId& id : candidates) {
    OdDbObjectPtr t = id.openObject();
    if (!t.isNull() && t->isA() == table->isA()) return id;
  }
  return OdDbObjectId();
}

// A record of another database: the destination's record of the same name, or a copy of the record.
OdDbObjectId mapRecord(const OdDbObjectId& sourceId, OdDbIdMapping& idMap) {
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(sourceId.openObject(OdDb::kForRead, true));
  OdDbDatabase* dest = idMap.destDb();
  if (record.isNull() || !dest) return OdDbObjectId();
  OdDbObjectId tableId = destTableFor(record, dest);
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite));
  if (table.isNull()) return OdDbObjectId();
  OdDbObjectId existing = table->getAt(record->getName());
  if (!existing.isNull()) {
    idMap.assign(OdDbIdPair(sourceId, existing, false, false, true));
    return existing;
  }
  OdDbObjectPtr clone = record->wblockClone(idMap, table, true);
  return clone.isNull() ? OdDbObjectId() : clone->objectId();
}
}  // namespace

OdDbObjectPtr OdDbObject::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  return cloneObject(this, idMap, owner, isPrimary, false);
}

OdDbObjectPtr OdDbObject::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  return cloneObject(this, idMap, owner, isPrimary, true);
}

OdDbObjectPtr OdDbSymbolTable::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return OdDbObject::subDeepClone(idMap, owner, isPrimary);
}
OdDbObjectPtr OdDbSymbolTable::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return OdDbObject::subWblockClone(idMap, owner, isPrimary);
}
OdDbObjectPtr OdDbDictionary::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return OdDbObject::subDeepClone(idMap, owner, isPrimary);
}
OdDbObjectPtr OdDbDictionary::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return OdDbObject::subWblockClone(idMap, owner, isPrimary);
}

OdDbObjectId OdDbIdXlateFiler::readId(FieldType type, const OdDbObjectId& stored) {
  if (stored.isNull() || !map) return stored;
  OdDbIdPair pair(stored);
  if (map->compute(pair) && !pair.value().isNull()) return pair.value();
  if (dropped && dropped->count(stored.stub())) return OdDbObjectId();
  if (stored.database() == map->destDb()) return stored;
  // Across databases: a symbol is found by name (or copied), a material by name (its ByLayer, ByBlock
  // and Global are in every drawing); anything else not copied is dropped.
  if (type == kHardPointerId || type == kSoftPointerId) {
    if (OdDbMaterialPtr material = OdDbMaterial::cast(stored.openObject()); !material.isNull() && map->destDb()) {
      OdDbDictionaryPtr materials = OdDbDictionary::cast(map->destDb()->getMaterialDictionaryId().openObject());
      return materials.isNull() ? OdDbObjectId() : materials->getAt(material->name());
    }
    return mapRecord(stored, *map);
  }
  return OdDbObjectId();
}

void kitdb::translateIds(OdDbIdMapping& idMap, const std::unordered_set<OdDbStub*>* dropped) {
  std::set<OdDbStub*> done;
  bool progress = true;
  while (progress) {
    progress = false;
    for (std::size_t i = 0; i < idMap.pairs().size(); ++i) {
      OdDbIdPair pair = idMap.pairs()[i];
      if (!pair.isCloned() || pair.value().isNull() || done.count(pair.value().stub())) continue;
      done.insert(pair.value().stub());
      progress = true;
      OdDbObjectPtr clone = pair.value().openObject(OdDb::kForWrite, true);
      if (clone.isNull()) continue;
      OdSmartPtr<OdRxObjectImpl<OdDbIdXlateFiler>> filer = OdRxObjectImpl<OdDbIdXlateFiler>::createObject();
      filer->map = &idMap;
      filer->dropped = dropped;
      filer->setFilerType(OdDb::kIdXlateFiler);
      filer->setDatabase(idMap.destDb());
      clone->dwgOutFields(filer);
      filer->rewind();
      OdResult res = clone->dwgInFields(filer);
      if (res != eOk) throw OdError(res);
      OdDbObjectAccess::clearIdsInFlux(clone.get());
    }
  }
}

// ---- database operations ------------------------------------------------------------------------------

namespace {
void cloneAll(OdDbDatabase* dest, const OdDbObjectIdArray& ids, const OdDbObjectId& ownerId, OdDbIdMapping& idMap,
              bool wblock, bool deferXlation) {
  tellEvents([&](OdRxEventReactor* r) { r->beginDeepClone(dest, idMap); });
  try {
    OdDbObjectPtr owner = ownerId.safeOpenObject(OdDb::kForWrite);
    if (owner->database() != dest) throw OdError(eWrongDatabase);
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr source = id.safeOpenObject(OdDb::kForRead);
      if (wblock) source->wblockClone(idMap, owner, true);
      else source->deepClone(idMap, owner, true);
    }
    owner.release();
    kitdb::renumberCopiedViewports(ids, ownerId, idMap);
    if (!deferXlation) {
      tellEvents([&](OdRxEventReactor* r) { r->beginDeepCloneXlation(idMap); });
      kitdb::translateIds(idMap);
    }
  } catch (...) {
    tellEvents([&](OdRxEventReactor* r) { r->abortDeepClone(idMap); });
    throw;
  }
  tellEvents([&](OdRxEventReactor* r) { r->endDeepClone(idMap); });
}

OdDbObjectIdArray modelSpaceEntities(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  OdDbObjectIdArray ids;
  if (ms.isNull()) return ids;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
  return ids;
}
}  // namespace

void OdDbDatabase::deepCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                    OdDbIdMapping& idMap, bool deferXlation) {
  for (const OdDbObjectId& id : objectIds)
    if (id.database() != this) throw OdError(eWrongDatabase);
  idMap.setOrigDb(this);
  idMap.setDestDb(this);
  // A copy within one drawing meets no records of the same name.
  idMap.setDuplicateRecordCloning(OdDb::kDrcNotApplicable);
  cloneAll(this, objectIds, ownerId, idMap, false, deferXlation);
}

void OdDbDatabase::wblockCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                      OdDbIdMapping& idMap, OdDb::DuplicateRecordCloning drc, bool deferXlation) {
  OdDbDatabase* source = objectIds.isEmpty() ? nullptr : objectIds[0].database();
  for (const OdDbObjectId& id : objectIds)
    if (id.database() != source) throw OdError(eWrongDatabase);
  idMap.setOrigDb(source);
  idMap.setDestDb(this);
  idMap.setDuplicateRecordCloning(drc);
  cloneAll(this, objectIds, ownerId, idMap, true, deferXlation);
}

OdDbDatabasePtr OdDbDatabase::wblock(const OdDbObjectIdArray& objectIds, const OdGePoint3d& basePoint) {
  OdDbDatabasePtr dest = OdDbDatabase::create(true, getMEASUREMENT());
  tellEvents([&](OdRxEventReactor* r) { r->beginWblock(dest, this); });
  try {
    OdDbIdMapping idMap(OdDb::kDcWblkObjects);
    dest->wblockCloneObjects(objectIds, dest->getModelSpaceId(), idMap, OdDb::kDrcIgnore);
    dest->setINSBASE(basePoint);
    tellEvents([&](OdRxEventReactor* r) { r->otherWblock(dest, idMap, this); });
  } catch (...) {
    tellEvents([&](OdRxEventReactor* r) { r->abortWblock(dest); });
    throw;
  }
  tellEvents([&](OdRxEventReactor* r) { r->endWblock(dest); });
  return dest;
}

OdDbDatabasePtr OdDbDatabase::wblock() { return wblock(modelSpaceEntities(this), getINSBASE()); }

OdDbObjectId OdDbDatabase::insert(const OdString& blockName, OdDbDatabase* source, bool) {
  if (!source) throw OdError(eNullObjectPointer);
  if (source == this) throw OdError(eWrongDatabase);
  tellEvents([&](OdRxEventReactor* r) { r->beginInsert(this, blockName, source); });
  OdDbObjectId blockId;
  try {
    {
      OdDbBlockTablePtr blocks = getBlockTableId().safeOpenObject(OdDb::kForWrite);
      if (blocks->has(blockName)) throw OdError(eDuplicateKey, blockName);
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(blockName);
      block->setOrigin(source->getINSBASE());
      blockId = blocks->add(block);
    }
    OdDbIdMapping idMap(OdDb::kDcInsert);
    wblockCloneObjects(modelSpaceEntities(source), blockId, idMap, OdDb::kDrcIgnore);
    tellEvents([&](OdRxEventReactor* r) { r->otherInsert(this, idMap, source); });
  } catch (...) {
    tellEvents([&](OdRxEventReactor* r) { r->abortInsert(this); });
    throw;
  }
  tellEvents([&](OdRxEventReactor* r) { r->endInsert(this); });
  return blockId;
}

void OdDbDatabase::insert(const OdGeMatrix3d& xform, OdDbDatabase* source, bool) {
  if (!source) throw OdError(eNullObjectPointer);
  if (source == this) throw OdError(eWrongDatabase);
  tellEvents([&](OdRxEventReactor* r) { r->beginInsert(this, OdString(u"*Model_Space"), source); });
  try {
    OdDbIdMapping idMap(OdDb::kDcInsert);
    wblockCloneObjects(modelSpaceEntities(source), getModelSpaceId(), idMap, OdDb::kDrcIgnore);
    for (const OdDbIdPair& pair : idMap.pairs()) {
      if (!pair.isPrimary() || !pair.isCloned()) continue;
      OdDbEntityPtr entity = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite));
      if (!entity.isNull()) entity->transformBy(xform);
    }
    tellEvents([&](OdRxEventReactor* r) { r->otherInsert(this, idMap, source); });
  } catch (...) {
    tellEvents([&](OdRxEventReactor* r) { r->abortInsert(this); });
    throw;
  }
  tellEvents([&](OdRxEventReactor* r) { r->endInsert(this); });
}
