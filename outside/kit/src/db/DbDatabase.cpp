#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "DbBlockTableRecord.h"
#include "DbCurrentUcs.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbHostAppWarnings.h"
#include "DbInternal.h"
#include "../rx/RxInternal.h"
#include "DbLayout.h"
#include "DbMaterial.h"
#include "DbTransactionNotify.h"
#include "DbUndoSteps.h"
#include "DbXRefMan.h"
#include "DbSymbolTable.h"
#include "DbSysVarDesc.h"
#include "../file/FileUtil.h"
#include "RxObjectImpl.h"

// ---- OdDbDatabaseReactor ------------------------------------------------------------------------------

void OdDbDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectUnAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectReAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectModified(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject*, bool) {}
void OdDbDatabaseReactor::headerSysVarWillChange(const OdDbDatabase*, const OdString&) {}
void OdDbDatabaseReactor::headerSysVarChanged(const OdDbDatabase*, const OdString&) {}
void OdDbDatabaseReactor::goodbye(const OdDbDatabase*) {}

OdDbBaseDatabase::~OdDbBaseDatabase() = default;

// ---- objects ------------------------------------------------------------------------------------------

OdDbStub* OdDbDatabaseImpl::newStub(OdUInt64 handle) {
  // New handles come in increasing order: the end is the place to look first.
  cursor = stubs.try_emplace(stubs.end(), handle);
  hasCursor = true;
  OdDbStub& stub = cursor->second;
  stub.handle = handle;
  stub.database = self;
  // A damaged file may name the last handle there is: the seed stays on it rather than wrap to 0.
  if (handle >= seed) seed = handle == UINT64_MAX ? handle : handle + 1;
  return &stub;
}

OdUInt64 OdDbDatabaseImpl::freeHandle() {
  if (!stubs.count(seed)) return seed;
  // The seed is spent (it reached the top): new objects take the gaps from below, never a handle in use,
  // which would put the new object in place of the one there.
  OdUInt64 h = gapCursor;
  for (auto it = stubs.lower_bound(h); it != stubs.end() && it->first == h; ++it) ++h;
  gapCursor = h;
  return h;
}

namespace {
// Every database alive in the process, so that a module's unload can tell whether its objects are still
// held: their code must not go before they do.
// Never destroyed: a database may outlive the static clean-up.
std::mutex& liveLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::unordered_set<OdDbDatabase*>& liveDatabases() {
  static auto* live = new std::unordered_set<OdDbDatabase*>;
  return *live;
}
// Those of them whose destructor has begun: it releases their objects, on its own thread.
std::unordered_set<OdDbDatabase*>& dyingDatabases() {
  static auto* dying = new std::unordered_set<OdDbDatabase*>;
  return *dying;
}
}  // namespace

// Both walk the databases under the lock, so that none is destroyed on another thread meanwhile (a module
// may be unloaded from any thread); one whose destructor has begun is not walked.
bool kitrx::databasesHoldObjectsOf(const ModuleCode& code) {
  std::lock_guard<std::mutex> lock(liveLock());
  // Its objects are being released, and may be the module's: its code must stay until they are gone.
  if (!dyingDatabases().empty()) return true;
  for (OdDbDatabase* db : liveDatabases())
    for (auto& [handle, stub] : db->impl()->stubs)
      if (stub.object && code.defines(stub.object)) return true;
  return false;
}

void kitrx::removeDatabaseReactorsOf(const ModuleCode& code) {
  // The reactors taken off are released after the lock: their release may run code that makes or
  // destroys a database.
  std::vector<OdRxObjectPtr> dropped;
  std::lock_guard<std::mutex> lock(liveLock());
  for (OdDbDatabase* db : liveDatabases()) {
    if (dyingDatabases().count(db)) continue;
    auto& reactors = db->impl()->reactors;
    const auto kept = std::stable_partition(reactors.begin(), reactors.end(), [&](const OdDbDatabaseReactorPtr& r) {
      return !code.holds(*reinterpret_cast<void* const*>(r.get()));
    });
    for (auto it = kept; it != reactors.end(); ++it) dropped.push_back(OdRxObjectPtr(it->get()));
    reactors.erase(kept, reactors.end());
    for (auto& [handle, stub] : db->impl()->stubs) {
      if (!stub.object) continue;
      for (auto& r : stub.object->getTransientReactors())
        if (code.holds(*reinterpret_cast<void* const*>(r.get()))) {
          dropped.push_back(OdRxObjectPtr(r.get()));
          stub.object->removeReactor(r.get());
        }
    }
  }
}

OdDbDatabase::OdDbDatabase() : m_pImpl(std::make_unique<OdDbDatabaseImpl>(this)) {
  kitdb::ensureClasses();
  std::lock_guard<std::mutex> lock(liveLock());
  liveDatabases().insert(this);
}

OdDbDatabase::~OdDbDatabase() {
  {
    std::lock_guard<std::mutex> lock(liveLock());
    dyingDatabases().insert(this);
  }
  for (auto& r : kitdb::eventReactors()) {
    try {
      r->databaseToBeDestroyed(this);
    } catch (...) {
    }
  }
  m_pImpl->notify([&](OdDbDatabaseReactor* r) { r->goodbye(this); });
  kitdb::forgetEntityMarks(this);
  kitdb::forgetTransactionReactors(this);
  m_pImpl->reactors.clear();
  m_pImpl->undoGroups.clear();
  // Objects still held elsewhere live on outside any database.
  std::vector<OdDbObject*> objects;
  for (auto& [handle, stub] : m_pImpl->stubs)
    if (stub.object) objects.push_back(stub.object);
  for (OdDbObject* o : objects) {
    try {
      OdDbObjectAccess::fireGoodbye(o);
    } catch (...) {
    }
  }
  for (auto& [handle, stub] : m_pImpl->stubs) {
    if (OdDbObject* o = stub.object) {
      stub.object = nullptr;
      OdDbObjectAccess::detach(o);
      o->release();
    }
  }
  // It counts as alive to the end: releasing its objects runs their modules' code.
  std::lock_guard<std::mutex> lock(liveLock());
  liveDatabases().erase(this);
  dyingDatabases().erase(this);
}

OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId, const OdDbHandle& handle) {
  if (!object) throw OdError(eNullObjectPointer);
  if (object->isDBRO()) throw OdError(eAlreadyInDb);
  OdDbStub* stub = nullptr;
  if (!handle.isNull()) {
    auto it = m_pImpl->stubs.find(handle.value());
    if (it != m_pImpl->stubs.end()) {
      if (it->second.object) throw OdError(eHandleInUse);
      stub = &it->second;
    } else {
      stub = m_pImpl->newStub(handle.value());
    }
  } else {
    stub = m_pImpl->newStub(m_pImpl->freeHandle());
  }
  object->addRef();
  stub->object = object;
  stub->erased = false;
  OdDbObjectAccess::attach(object, stub, ownerId);
  m_pImpl->written(stub);
  m_pImpl->recordAppend(stub);
  m_pImpl->notify([&](OdDbDatabaseReactor* r) { r->objectAppended(this, object); });
  return OdDbObjectId(stub);
}

void OdDbDatabase::attachObject(const OdDbObjectId& id, OdDbObject* object) {
  OdDbStub* stub = id.stub();
  if (!stub || stub->database != this) throw OdError(eWrongDatabase);
  if (!object) throw OdError(eNullObjectPointer);
  if (stub->object) throw OdError(eHandleInUse);
  if (object->isDBRO()) throw OdError(eAlreadyInDb);
  object->addRef();
  stub->object = object;
  ++m_pImpl->nameStamp;  // a record read before it joined has a name no index has seen
  m_pImpl->written(stub);
  OdDbObjectAccess::attach(object, stub, object->ownerId());
  OdDbObjectAccess::close(object);
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound) {
  if (handle.isNull()) return OdDbObjectId();
  OdDbDatabaseImpl& d = *m_pImpl;
  for (OdDbStub* s : d.recent)
    if (s && s->handle == handle) return OdDbObjectId(s);
  const OdUInt64 h = handle.value();
  // Past the last handle there is nothing to look for (checked first: the step on from the last stub
  // climbs the whole tree).
  if (d.stubs.empty() || h > d.stubs.rbegin()->first)
    return createIfNotFound ? OdDbObjectId(d.newStub(h)) : OdDbObjectId();
  if (d.hasCursor && d.cursor->first < h) {
    auto next = std::next(d.cursor);
    if (next->first == h) {
      d.cursor = next;
      return OdDbObjectId(&next->second);
    }
  }
  auto it = d.stubs.find(h);
  if (it != d.stubs.end()) {
    d.recent[d.nextRecent++ & 3] = &it->second;
    d.cursor = it;
    d.hasCursor = true;
    return OdDbObjectId(&it->second);
  }
  if (!createIfNotFound) return OdDbObjectId();
  return OdDbObjectId(m_pImpl->newStub(h));
}

OdDbHandle OdDbDatabase::handseed() const { return OdDbHandle(m_pImpl->seed); }
void OdDbDatabase::setHandseed(const OdDbHandle& seed) {
  // Never below a handle in use.
  OdUInt64 used = m_pImpl->stubs.empty() ? 0 : m_pImpl->stubs.rbegin()->first;
  m_pImpl->seed = seed.value() > used ? seed.value() : used == UINT64_MAX ? used : used + 1;
}

OdDbObjectIdArray OdDbDatabase::allObjectIds() const {
  OdDbObjectIdArray ids;
  ids.reserve(static_cast<unsigned int>(m_pImpl->stubs.size()));
  for (auto& [handle, stub] : m_pImpl->stubs) ids.push_back(OdDbObjectId(&stub));
  return ids;
}

void OdDbDatabase::addReactor(OdDbDatabaseReactor* reactor) {
  if (!reactor) return;
  for (auto& r : m_pImpl->reactors)
    if (r.get() == reactor) return;
  m_pImpl->reactors.push_back(OdDbDatabaseReactorPtr(reactor));
}

void OdDbDatabase::removeReactor(OdDbDatabaseReactor* reactor) {
  auto& list = m_pImpl->reactors;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == reactor) {
      list.erase(it);
      return;
    }
}

// ---- standard objects ---------------------------------------------------------------------------------

OdDbObjectId OdDbDatabase::getBlockTableId() const { return m_pImpl->blockTable; }
OdDbObjectId OdDbDatabase::getLayerTableId() const { return m_pImpl->layerTable; }
OdDbObjectId OdDbDatabase::getLinetypeTableId() const { return m_pImpl->linetypeTable; }
OdDbObjectId OdDbDatabase::getTextStyleTableId() const { return m_pImpl->textStyleTable; }
OdDbObjectId OdDbDatabase::getViewTableId() const { return m_pImpl->viewTable; }
OdDbObjectId OdDbDatabase::getViewportTableId() const { return m_pImpl->viewportTable; }
OdDbObjectId OdDbDatabase::getUCSTableId() const { return m_pImpl->ucsTable; }
OdDbObjectId OdDbDatabase::getDimStyleTableId() const { return m_pImpl->dimStyleTable; }
OdDbObjectId OdDbDatabase::getRegAppTableId() const { return m_pImpl->regAppTable; }
OdDbObjectId OdDbDatabase::getNamedObjectsDictionaryId() const { return m_pImpl->namedObjects; }
OdDbObjectId OdDbDatabase::getGroupDictionaryId() const { return m_pImpl->groupDict; }
OdDbObjectId OdDbDatabase::getLayoutDictionaryId() const { return m_pImpl->layoutDict; }
OdDbObjectId OdDbDatabase::getMLStyleDictionaryId() const { return m_pImpl->mlStyleDict; }
OdDbObjectId OdDbDatabase::getPlotStyleNameDictionaryId(bool createIfNotFound) const {
  OdDbObjectId& id = m_pImpl->plotStyleDict;
  if (createIfNotFound && (id.isNull() || id.isErased())) {
    OdDbDictionaryPtr nod = OdDbDictionary::cast(m_pImpl->namedObjects.openObject(OdDb::kForWrite));
    if (nod.isNull()) throw OdError(eNotInitializedYet);
    id = nod->setAt(OdString(u"ACAD_PLOTSTYLENAME"), OdDbDictionaryWithDefault::createObject());
  }
  return id.isErased() ? OdDbObjectId() : id;
}
OdDbObjectId OdDbDatabase::getModelSpaceId() const { return m_pImpl->modelSpace; }
OdDbObjectId OdDbDatabase::getPaperSpaceId() const { return m_pImpl->paperSpace; }
OdDbObjectId OdDbDatabase::getLayerZeroId() const { return m_pImpl->layerZero; }
OdDbObjectId OdDbDatabase::getLinetypeByLayerId() const { return m_pImpl->ltByLayer; }
OdDbObjectId OdDbDatabase::getLinetypeByBlockId() const { return m_pImpl->ltByBlock; }
// A Continuous made for a layer and undone with it is none: the next layer made makes it again, and a caller
// that hands its layers this id does not give them an undone record.
OdDbObjectId OdDbDatabase::getLinetypeContinuousId() const {
  const OdDbObjectId id = m_pImpl->ltContinuous;
  return id.isErased() ? OdDbObjectId() : id;
}
OdDbObjectId OdDbDatabase::getTextStyleStandardId() const { return m_pImpl->styleStandard; }
OdDbObjectId OdDbDatabase::getDimStyleStandardId() const { return m_pImpl->dimStandard; }
OdDbObjectId OdDbDatabase::getRegAppAcadId() const { return m_pImpl->regAppAcad; }
OdDbObjectId OdDbDatabase::getActiveLayoutBTRId() const {
  return m_pImpl->vars.TILEMODE ? m_pImpl->modelSpace : m_pImpl->paperSpace;
}

namespace {
OdDbObjectId recordOf(const OdDbObjectId& tableId, const char16_t* name) {
  OdDbSymbolTablePtr t = OdDbSymbolTable::cast(tableId.openObject());
  return t.isNull() ? OdDbObjectId() : t->getAt(OdString(name));
}
OdDbObjectId entryOf(const OdDbObjectId& dictId, const char16_t* name) {
  OdDbDictionaryPtr d = OdDbDictionary::cast(dictId.openObject());
  return d.isNull() ? OdDbObjectId() : d->getAt(OdString(name));
}
}  // namespace

void OdDbDatabase::resolveStandardIds() {
  OdDbDatabaseImpl& d = *m_pImpl;
  d.modelSpace = recordOf(d.blockTable, u"*Model_Space");
  d.paperSpace = recordOf(d.blockTable, u"*Paper_Space");
  d.layerZero = recordOf(d.layerTable, u"0");
  d.ltByLayer = recordOf(d.linetypeTable, u"ByLayer");
  d.ltByBlock = recordOf(d.linetypeTable, u"ByBlock");
  d.ltContinuous = recordOf(d.linetypeTable, u"Continuous");
  d.styleStandard = recordOf(d.textStyleTable, u"Standard");
  d.dimStandard = recordOf(d.dimStyleTable, u"Standard");
  d.regAppAcad = recordOf(d.regAppTable, u"ACAD");
  d.groupDict = entryOf(d.namedObjects, u"ACAD_GROUP");
  d.layoutDict = entryOf(d.namedObjects, u"ACAD_LAYOUT");
  d.mlStyleDict = entryOf(d.namedObjects, u"ACAD_MLINESTYLE");
  d.plotStyleDict = entryOf(d.namedObjects, u"ACAD_PLOTSTYLENAME");
  d.plotSettingsDict = entryOf(d.namedObjects, u"ACAD_PLOTSETTINGS");
  d.materialDict = entryOf(d.namedObjects, u"ACAD_MATERIAL");
}

bool OdDbDatabase::newRegApp(const OdString& appName) {
  OdDbRegAppTablePtr t = OdDbRegAppTable::cast(getRegAppTableId().openObject(OdDb::kForRead));
  if (t.isNull()) throw OdError(eNotInitializedYet);
  if (t->has(appName)) return false;
  t->upgradeOpen();
  OdDbRegAppTableRecordPtr r = OdDbRegAppTableRecord::createObject();
  r->setName(appName);
  t->add(r);
  return true;
}

// ---- creation -----------------------------------------------------------------------------------------

namespace {
template <class T>
OdDbObjectId addTable(OdDbDatabase* db) {
  OdSmartPtr<T> t = T::createObject();
  return db->addOdDbObject(t);
}

template <class R>
OdDbObjectId addRecord(const OdDbObjectId& tableId, const char16_t* name, void (*setUp)(R*) = nullptr) {
  OdDbSymbolTablePtr table = tableId.safeOpenObject(OdDb::kForWrite);
  OdSmartPtr<R> r = R::createObject();
  r->setName(OdString(name));
  if (setUp) setUp(r.get());
  return table->add(r);
}

}  // namespace

OdDbObjectId kitdb::addContinuousLinetype(const OdDbObjectId& linetypeTableId) {
  return addRecord<OdDbLinetypeTableRecord>(
      linetypeTableId, u"Continuous", [](OdDbLinetypeTableRecord* r) { r->setComments(OdString(u"Solid line")); });
}

namespace {
OdDbObjectId addDictionary(const OdDbObjectId& ownerDict, const char16_t* name,
                           OdDbDictionaryPtr d = OdDbDictionary::createObject()) {
  OdDbDictionaryPtr owner = ownerDict.safeOpenObject(OdDb::kForWrite);
  return owner->setAt(OdString(name), d);
}
}  // namespace

kitdb::HeaderVars kitdb::defaultHeaderVars(OdDb::MeasurementValue measurement) {
  bool metric = measurement == OdDb::kMetric;
  kitdb::HeaderVars v;
  v.TILEMODE = true;
  v.MEASUREMENT = measurement;
  v.INSUNITS = metric ? OdDb::kUnitsMillimeters : OdDb::kUnitsInches;
  v.LUNITS = 2;
  v.LUPREC = 4;
  v.AUPREC = 0;
  v.TEXTSIZE = metric ? 2.5 : 0.2;
  v.DIMSCALE = 1.0;
  v.DIMLFAC = 1.0;
  v.LTSCALE = 1.0;
  v.CELTSCALE = 1.0;
  v.CELWEIGHT = OdDb::kLnWtByLayer;
  v.EXTMIN = OdGePoint3d(1e20, 1e20, 1e20);
  v.EXTMAX = OdGePoint3d(-1e20, -1e20, -1e20);
  v.LIMMAX = metric ? OdGePoint2d(420.0, 297.0) : OdGePoint2d(12.0, 9.0);
  v.FILLMODE = true;
  v.LWDISPSCALE = 0.55;
  v.PSLTSCALE = true;
  v.DIMASZ = metric ? 2.5 : 0.18;
  v.DIMTXT = metric ? 2.5 : 0.18;
  v.DIMEXO = metric ? 0.625 : 0.0625;
  v.DIMEXE = metric ? 1.25 : 0.18;
  v.DIMGAP = metric ? 0.625 : 0.09;
  v.DIMDEC = metric ? 2 : 4;
  v.ISOLINES = 4;
  v.SURFTAB1 = 6;
  v.SURFTAB2 = 6;
  return v;
}

OdDbDatabasePtr OdDbDatabase::create(bool buildDefaults, OdDb::MeasurementValue measurement) {
  OdDbDatabasePtr db = OdRxObjectImpl<OdDbDatabase>::createObject();
  OdDbDatabaseImpl& d = *db->m_pImpl;
  d.undoDisabled = true;
  d.blockTable = addTable<OdDbBlockTable>(db);
  d.layerTable = addTable<OdDbLayerTable>(db);
  d.textStyleTable = addTable<OdDbTextStyleTable>(db);
  d.linetypeTable = addTable<OdDbLinetypeTable>(db);
  d.viewTable = addTable<OdDbViewTable>(db);
  d.ucsTable = addTable<OdDbUCSTable>(db);
  d.viewportTable = addTable<OdDbViewportTable>(db);
  d.regAppTable = addTable<OdDbRegAppTable>(db);
  d.dimStyleTable = addTable<OdDbDimStyleTable>(db);
  d.namedObjects = addTable<OdDbDictionary>(db);

  kitdb::HeaderVars& v = d.vars;
  v = kitdb::defaultHeaderVars(measurement);

  if (buildDefaults) {
    d.ltByBlock = addRecord<OdDbLinetypeTableRecord>(d.linetypeTable, u"ByBlock");
    d.ltByLayer = addRecord<OdDbLinetypeTableRecord>(d.linetypeTable, u"ByLayer");
    d.ltContinuous = kitdb::addContinuousLinetype(d.linetypeTable);
    {
      OdDbLayerTablePtr layers = d.layerTable.safeOpenObject(OdDb::kForWrite);
      OdDbLayerTableRecordPtr zero = OdDbLayerTableRecord::createObject();
      zero->setName(OdString(u"0"));
      zero->setColorIndex(7);
      zero->setLinetypeObjectId(d.ltContinuous);
      d.layerZero = layers->add(zero);
    }
    d.styleStandard = addRecord<OdDbTextStyleTableRecord>(
        d.textStyleTable, u"Standard", [](OdDbTextStyleTableRecord* r) { r->setFileName(OdString(u"txt")); });
    d.regAppAcad = addRecord<OdDbRegAppTableRecord>(d.regAppTable, u"ACAD");
    d.dimStandard = addRecord<OdDbDimStyleTableRecord>(d.dimStyleTable, u"Standard");
    addRecord<OdDbViewportTableRecord>(d.viewportTable, u"*Active");
    d.modelSpace = addRecord<OdDbBlockTableRecord>(d.blockTable, u"*Model_Space");
    d.paperSpace = addRecord<OdDbBlockTableRecord>(d.blockTable, u"*Paper_Space");
    d.groupDict = addDictionary(d.namedObjects, u"ACAD_GROUP");
    d.layoutDict = addDictionary(d.namedObjects, u"ACAD_LAYOUT");
    d.mlStyleDict = addDictionary(d.namedObjects, u"ACAD_MLINESTYLE");
    d.plotStyleDict = addDictionary(d.namedObjects, u"ACAD_PLOTSTYLENAME", OdDbDictionaryWithDefault::createObject());
    d.plotSettingsDict = addDictionary(d.namedObjects, u"ACAD_PLOTSETTINGS");
    d.materialDict = addDictionary(d.namedObjects, u"ACAD_MATERIAL");
    {
      // The three materials every drawing has.
      OdDbDictionaryPtr materials = d.materialDict.safeOpenObject(OdDb::kForWrite);
      for (const char16_t* name : {u"ByBlock", u"ByLayer", u"Global"}) {
        OdDbMaterialPtr material = OdDbMaterial::createObject();
        material->setName(OdString(name));
        materials->setAt(OdString(name), material);
      }
    }
    v.CLAYER = d.layerZero;
    v.CELTYPE = d.ltByLayer;
    v.TEXTSTYLE = d.styleStandard;
    v.DIMSTYLE = d.dimStandard;
    v.DIMTXSTY = d.styleStandard;
    {
      OdDbDimStyleTableRecordPtr standard = d.dimStandard.safeOpenObject(OdDb::kForWrite);
      db->getDimstyleData(standard);
    }
  }
  d.undoDisabled = false;
  for (auto& r : kitdb::eventReactors()) r->databaseConstructed(db);
  return db;
}

OdDbDatabasePtr oddbCreateDatabase(bool buildDefaults, OdDb::MeasurementValue measurement) {
  return OdDbDatabase::create(buildDefaults, measurement);
}

// ---- header variables ---------------------------------------------------------------------------------

#define KITDB_DEFINE_HEADER_VAR(NAME, type)                                                        \
  type OdDbDatabase::get##NAME() const { return m_pImpl->vars.NAME; }                             \
  void OdDbDatabase::set##NAME(type value) {                                                      \
    const OdString name(u"" #NAME);                                                               \
    m_pImpl->notify([&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(this, name); });      \
    m_pImpl->recordHeader();                                                                      \
    m_pImpl->vars.NAME = value;                                                                   \
    m_pImpl->notify([&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(this, name); });         \
  }
ODDB_HEADER_VARIABLES(KITDB_DEFINE_HEADER_VAR)
#undef KITDB_DEFINE_HEADER_VAR

// ---- undo ---------------------------------------------------------------------------------------------

namespace {
kitdb::UndoGroup& currentGroup(std::vector<kitdb::UndoGroup>& groups) {
  if (groups.empty()) groups.emplace_back();
  return groups.back();
}

// Gives a flag back the value it had when the scope began, however the scope ends.
struct KeptFlag {
  bool& flag;
  const bool was;
  explicit KeptFlag(bool& f) : flag(f), was(f) {}
  KeptFlag(const KeptFlag&) = delete;
  KeptFlag& operator=(const KeptFlag&) = delete;
  ~KeptFlag() { flag = was; }
};
}  // namespace

void OdDbDatabaseImpl::recordAppend(OdDbStub* stub) {
  if (!recording()) return;
  changed();
  kitdb::UndoGroup& group = currentGroup(undoGroups);
  group.records.push_back({kitdb::UndoRecord::kAppend, stub, {}, false, nullptr});
  // Undoing the group takes the object out as it stands by then, so its later changes in the group keep
  // no image (one a transaction kept, joined in at its end, is passed over); the undo keeps the state it
  // finds for a redo instead.
  numberGroup(group);
  stub->savedIn = group.number;
}

void OdDbDatabaseImpl::recordModify(OdDbObject* object) {
  if (!recording() || object->isUndoing() || object->undoRecordingDisabled()) return;
  OdDbStub* stub = OdDbObjectAccess::stub(object);
  kitdb::UndoGroup& group = currentGroup(undoGroups);
  group.unsettled = true;
  if (group.holds(stub)) return;
  try {
    group.records.push_back(savedState(object, stub));
  } catch (const OdError&) {
    return;  // an object that cannot file itself cannot be undone
  }
  numberGroup(group);
  stub->savedIn = group.number;
}

void OdDbDatabaseImpl::numberGroup(kitdb::UndoGroup& group) {
  if (group.number != 0) return;
  if (lastGroupNumber == UINT32_MAX) {
    // Numbers start over (after four billion groups): no stub may still name a group by an old one.
    for (auto& entry : stubs) entry.second.savedIn = 0;
    numberAtTransactions = 0;
    for (auto* list : {&undoGroups, &redoGroups})
      for (kitdb::UndoGroup& g : *list) g.number = 0;
    lastGroupNumber = 0;
  }
  group.number = ++lastGroupNumber;
}

kitdb::UndoRecord OdDbDatabaseImpl::savedState(const OdDbObject* object, OdDbStub* stub) {
  OdSmartPtr<OdDbUndoFiler> filer;
  const bool kept = !stateFilerBusy;
  if (kept && !stateFiler.isNull()) {
    filer = stateFiler;
    filer->reset();
    filer->entities.reset();
    filer->entityCount = 0;
    filer->xrefStatus = OdDb::kXrfUnresolved;
    filer->loadAgain = false;
  } else {
    filer = OdRxObjectImpl<OdDbUndoFiler>::createObject();
    filer->setFilerType(OdDb::kUndoFiler);
    filer->setDatabase(self);
    if (kept) stateFiler = filer;
  }
  const KeptFlag busy{stateFilerBusy};
  if (kept) stateFilerBusy = true;
  object->dwgOutFields(filer);
  kitdb::UndoRecord record{kitdb::UndoRecord::kModify, stub, filer->data(), stub->erased, nullptr};
  record.wasErasedWithOwner = stub->erasedWithOwner;
  record.entities = std::move(filer->entities);
  record.entityCount = filer->entityCount;
  record.xrefStatus = filer->xrefStatus;
  if (kept && filer->length() > (1u << 20)) stateFiler = nullptr;  // not kept as large as its largest object
  return record;
}

void OdDbDatabaseImpl::recordHeader() {
  if (!recording()) return;
  kitdb::UndoGroup& group = currentGroup(undoGroups);
  group.unsettled = true;
  if (group.savedHeader) return;
  group.records.push_back({kitdb::UndoRecord::kHeader, nullptr, {}, false, std::make_shared<kitdb::HeaderVars>(vars)});
  group.savedHeader = true;
}

namespace {
bool sameValue(const OdCmColor& a, const OdCmColor& b) { return a == b; }
bool sameValue(const OdGePoint3d& a, const OdGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool sameValue(const OdGePoint2d& a, const OdGePoint2d& b) { return a.x == b.x && a.y == b.y; }
bool sameValue(const OdGeMatrix3d& a, const OdGeMatrix3d& b) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (a(row, column) != b(row, column)) return false;
  return true;
}
bool sameValue(const std::vector<OdGeMatrix3d>& a, const std::vector<OdGeMatrix3d>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const OdGeMatrix3d& x, const OdGeMatrix3d& y) { return sameValue(x, y); });
}
template <class T>
bool sameValue(const T& a, const T& b) {
  return a == b;
}
}  // namespace

void OdDbDatabaseImpl::restoreHeader(const kitdb::HeaderVars& old) {
  // Only the variables that change back are told about.
#define KITDB_RESTORE_VAR(NAME, type)                                                          \
  if (!sameValue(vars.NAME, old.NAME)) {                                                       \
    const OdString name(u"" #NAME);                                                            \
    notify([&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(self, name); });            \
    vars.NAME = old.NAME;                                                                      \
    notify([&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(self, name); });               \
  }
  ODDB_HEADER_VARIABLES(KITDB_RESTORE_VAR)
  KITDB_NAMED_HEADER_VARIABLES(KITDB_RESTORE_VAR)
  KITDB_RESTORE_VAR(UCS, OdGeMatrix3d)
#undef KITDB_RESTORE_VAR
  vars.previousUcs = old.previousUcs;  // no variable: nobody is told
}

bool OdDbDatabaseImpl::asNow(const kitdb::UndoRecord& record, bool evenOpen) {
  bool same = false;
  const auto sameAs = [&](const OdDbObject* object) {
    try {
      const kitdb::UndoRecord now = savedState(object, record.stub);
      same = now.state == record.state && now.entities == record.entities && now.entityCount == record.entityCount;
    } catch (...) {
    }
  };
  if (record.kind == kitdb::UndoRecord::kModify && record.stub && !record.stub->erased && !record.wasErased &&
      record.stub->object && (evenOpen || !record.stub->object->isReadEnabled())) {
    OdDbObjectPtr object;
    if (record.stub->object->isReadEnabled()) sameAs(record.stub->object);
    else if (OdDbObjectAccess::open(record.stub, OdDb::kForRead, false, object) == eOk) sameAs(object);
  } else if (record.kind == kitdb::UndoRecord::kHeader && record.vars) {
    same = true;
    const kitdb::HeaderVars& old = *record.vars;
#define KITDB_SAME_VAR(NAME, type) same = same && sameValue(vars.NAME, old.NAME);
    ODDB_HEADER_VARIABLES(KITDB_SAME_VAR)
    KITDB_NAMED_HEADER_VARIABLES(KITDB_SAME_VAR)
    KITDB_SAME_VAR(UCS, OdGeMatrix3d)
    KITDB_SAME_VAR(previousUcs, std::vector<OdGeMatrix3d>)
#undef KITDB_SAME_VAR
  }
  return same;
}

void OdDbDatabaseImpl::settle(kitdb::UndoGroup& group) {
  if (!group.unsettled) return;
  group.unsettled = false;
  bool changes = false;
  std::vector<kitdb::UndoRecord> kept;
  kept.reserve(group.records.size());
  // An object holding several states (a transaction's joined in, or one filed again after an abort) is
  // judged by its oldest, the one undo ends on: the same as now, every state goes; else every one stays.
  std::unordered_set<const OdDbStub*> judged, dropped;
  for (std::size_t i = 0; i < group.records.size(); ++i) {
    kitdb::UndoRecord& record = group.records[i];
    if (i < group.judgedRecords) {
      if (record.stub) judged.insert(record.stub);
      kept.push_back(std::move(record));
      continue;
    }
    // What a redo inside a transaction overwrote is the redo's to take back, no change of the step.
    if (record.redone) {
      kept.push_back(std::move(record));
      continue;
    }
    if (group.mayRepeat && record.kind == kitdb::UndoRecord::kModify && record.stub &&
        !judged.insert(record.stub).second) {
      if (!dropped.count(record.stub)) kept.push_back(std::move(record));
      continue;
    }
    const bool same = asNow(record);
    if (same) {
      if (record.kind == kitdb::UndoRecord::kHeader) group.savedHeader = false;
      else if (group.holds(record.stub)) record.stub->savedIn = 0;
      if (group.mayRepeat && record.kind == kitdb::UndoRecord::kModify) dropped.insert(record.stub);
      continue;
    }
    if (record.kind == kitdb::UndoRecord::kModify || record.kind == kitdb::UndoRecord::kHeader) changes = true;
    kept.push_back(std::move(record));
  }
  group.records = std::move(kept);
  if (changes) changed();
}

void OdDbDatabaseImpl::settleLast() {
  judgeHeldOpen();
  while (!undoGroups.empty()) {
    settle(undoGroups.back());
    const kitdb::UndoGroup& last = undoGroups.back();
    if (!last.records.empty() || last.mark || last.keptEmpty || !transactions.empty()) return;
    undoGroups.pop_back();
  }
}

bool OdDbDatabaseImpl::judgeHeldOpen(std::vector<kitdb::UndoRecord>* letGo) {
  std::vector<kitdb::UndoRecord> held = std::move(heldOpen);
  heldOpen.clear();
  const bool listed = !redoGroups.empty() || !redoBeforeChange.empty();
  if (!listed && !letGo) return false;
  for (kitdb::UndoRecord& record : held) {
    const OdDbObject* object = record.stub->object;
    if (!transactions.empty() && record.stub->savedIn > numberAtTransactions) {
      heldOpen.push_back(std::move(record));
      continue;
    }
    if (listed && !asNow(record, true)) {
      dropRedo();
      return true;
    }
    if (object && object->isWriteEnabled()) (letGo ? *letGo : heldOpen).push_back(std::move(record));
  }
  return false;
}

void OdDbDatabaseImpl::refileHeldOpen(std::vector<kitdb::UndoRecord>& letGo) {
  for (kitdb::UndoRecord& record : letGo) {
    const OdDbObject* object = record.stub->object;
    if (!object || !object->isWriteEnabled()) continue;
    try {
      heldOpen.push_back(savedState(object, record.stub));
    } catch (const OdError&) {
    }
  }
  letGo.clear();
}

void OdDbDatabaseImpl::dropRedo() {
  redoGroups.clear();
  redoBeforeChange.clear();
  changedInTransactions = 0;
  heldOpen.clear();
}

void OdDbDatabaseImpl::changed() {
  if (transactions.empty()) {
    redoGroups.clear();
    heldOpen.clear();
    return;
  }
  // Inside a transaction the change may yet be aborted, and the list with it fit the drawing again.
  if (!redoGroups.empty() && redoBeforeChange.empty()) {
    redoBeforeChange = std::move(redoGroups);
    changedInTransactions = transactions.size();
  }
  redoGroups.clear();
}

void OdDbDatabaseImpl::undoGroup(kitdb::UndoGroup& group, kitdb::UndoGroup* inverse) {
  // An undo run inside another (a reactor aborting a transaction while a step is restored) gives the
  // outer one back its state: the rest of the outer undo is still an undo.
  const KeptFlag outer{undoing};
  undoing = true;
  placements = Placements();  // objects are read back in place, not opened for write
  // An object the group appends is taken off as it stands: any image of it the group holds (a
  // transaction's, or a redo's of the state an undo's notices left) is moot, and reading it back first
  // would show what hears of the unappend a state the step never left.
  std::unordered_set<OdDbStub*> appended;
  // An object the group reappends reads its kept state before it is announced, so that what hears of the
  // reappend sees it as the step left it.
  std::unordered_map<OdDbStub*, const kitdb::UndoRecord*> reappendedState;
  for (const kitdb::UndoRecord& record : group.records)
    if (record.kind == kitdb::UndoRecord::kAppend) appended.insert(record.stub);
    else if (record.kind == kitdb::UndoRecord::kReappend) reappendedState.emplace(record.stub, nullptr);
  auto skipped = [&](const kitdb::UndoRecord& record) {
    return record.kind == kitdb::UndoRecord::kModify &&
           (appended.count(record.stub) || reappendedState.count(record.stub));
  };
  for (const kitdb::UndoRecord& record : group.records)
    if (record.kind == kitdb::UndoRecord::kModify && reappendedState.count(record.stub))
      reappendedState[record.stub] = &record;
  // What each object of the group is before any is restored: restoring one may tell another, which is
  // then changed before its own record comes; the step that takes this one back must bring it back as it
  // stood, not as that told it.
  std::vector<std::optional<kitdb::UndoRecord>> before(inverse ? group.records.size() : 0);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const kitdb::UndoRecord& record = group.records[i];
    const bool kept = (record.kind == kitdb::UndoRecord::kModify && !skipped(record)) ||
                      record.kind == kitdb::UndoRecord::kAppend;
    if (!kept || !record.stub || !record.stub->object || !record.stub->database) continue;
    OdDbObject* object = record.stub->object;
    try {
      OdDbObjectAccess::readInPlace(object, [&] { before[i] = savedState(object, record.stub); });
    } catch (...) {
    }
  }
  std::vector<OdDbStub*> loadAgain;  // references that come back loaded
  auto readBack = [&](OdDbObject* object, const kitdb::UndoRecord& record) {
    OdSmartPtr<OdRxObjectImpl<OdDbUndoFiler>> filer = OdRxObjectImpl<OdDbUndoFiler>::createObject();
    filer->setFilerType(OdDb::kUndoFiler);
    filer->setDatabase(self);
    filer->setView(record.state.data(), record.state.size());  // the record outlives the read
    filer->entities = record.entities;
    filer->entityCount = record.entityCount;
    filer->xrefStatus = record.xrefStatus;
    object->dwgInFields(filer);
    OdDbObjectAccess::setModified(object);
    if (filer->loadAgain) loadAgain.push_back(record.stub);
  };
  auto keep = [&](kitdb::UndoRecord overwritten) { inverse->records.push_back(std::move(overwritten)); };
  // The references the step finds, by name: one it takes away (erased, or bound) takes its dependent records
  // with it, those a load in an earlier undo made unrecorded among them.
  std::unordered_map<OdDbStub*, OdString> references;
  for (auto it = group.records.rbegin(); it != group.records.rend(); ++it) {
    if (it->kind == kitdb::UndoRecord::kHeader) {
      if (inverse)
        keep({kitdb::UndoRecord::kHeader, nullptr, {}, false, std::make_shared<kitdb::HeaderVars>(vars)});
      try {
        restoreHeader(*it->vars);
      } catch (...) {
      }
      continue;
    }
    if (skipped(*it)) continue;
    OdDbObjectPtr object;
    if (OdDbObjectAccess::open(it->stub, OdDb::kForWrite, true, object) != eOk) continue;
    OdDbObjectAccess::setUndoing(object, true);
    if (!it->stub->erased && !references.count(it->stub))
      if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()))
        if (block->isFromExternalReference()) references.emplace(it->stub, block->getName());
    try {
      if (it->kind == kitdb::UndoRecord::kModify) {
        if (inverse) {
          std::optional<kitdb::UndoRecord>& kept = before[std::size_t(group.records.rend() - it) - 1];
          keep(kept ? std::move(*kept) : savedState(object, it->stub));
        }
        readBack(object, *it);
        if (it->stub->erased != it->wasErased) object->erase(it->wasErased);
        it->stub->erasedWithOwner = it->wasErasedWithOwner;
      } else if (it->kind == kitdb::UndoRecord::kReappend) {
        // The undo kept the state it found the object in: that counts as there, not erased.
        if (const kitdb::UndoRecord* state = reappendedState[it->stub]) {
          try {
            readBack(object, *state);
          } catch (...) {
            // Back as the undo's notices left it, but back.
          }
        }
        if (it->stub->erased) {
          it->stub->erased = false;
          OdDbObjectAccess::fireReappended(object);
        }
        if (inverse) keep({kitdb::UndoRecord::kAppend, it->stub, {}, false, nullptr});
      } else {
        // The redo brings the object back, then as it stood here.
        if (inverse)
          if (std::optional<kitdb::UndoRecord>& kept = before[std::size_t(group.records.rend() - it) - 1])
            keep(std::move(*kept));
        if (!it->stub->erased) {
          it->stub->erased = true;
          OdDbObjectAccess::fireUnappended(object);
          if (inverse) keep({kitdb::UndoRecord::kReappend, it->stub, {}, false, nullptr});
        }
      }
    } catch (...) {
      // One object that cannot be restored does not stop the others.
    }
    // Closed while still undoing, so that what hears of the change at its close knows it is an undo;
    // the database keeps the object.
    OdDbObject* restored = object.get();
    object = nullptr;
    OdDbObjectAccess::setUndoing(restored, false);
  }
  // Once every record of the step is back (the dependent records among them), still undoing: the load is
  // part of the restore, not a change of its own. A file not found leaves the reference not found. What
  // the loads left unresolved inside them, or refused, is told once for the step, as a reload tells it.
  const OdDbXRefLoadScope scope;
  for (OdDbStub* stub : loadAgain) {
    if (stub->erased) continue;
    OdDbObjectPtr object;
    if (OdDbObjectAccess::open(stub, OdDb::kForWrite, false, object) != eOk) continue;
    OdDbBlockTableRecordPtr reference = OdDbBlockTableRecord::cast(object);
    try {
      if (!reference.isNull() && !reference->xrefDatabase()) OdDbXRefMan::load(reference.get());
    } catch (...) {
      // The load dropped what it had made and left the reference as a failed reload does.
    }
  }
  for (const OdString& line : scope.messages()) odDbHostAppWarning(self->appServices(), line);
  std::vector<OdString> takenAway;
  for (const auto& [stub, name] : references) {
    OdDbBlockTableRecordPtr now = OdDbBlockTableRecord::cast(OdDbObjectId(stub).openObject());
    if (!now.isNull() && now->isFromExternalReference()) continue;
    now = nullptr;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(self->getBlockTableId().openObject());
    OdDbBlockTableRecordPtr named =
        blocks.isNull() ? OdDbBlockTableRecordPtr() : OdDbBlockTableRecord::cast(blocks->getAt(name).openObject());
    if (!named.isNull() && named->isFromExternalReference()) continue;  // the name is another reference's now
    takenAway.push_back(name);
  }
  // One walk of the tables for all of them: a step binding many references stays linear.
  for (const std::vector<OdDbObjectId>& ids : kitdb::dependentRecordsOf(self, takenAway)) {
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr dependent;
      if (OdDbObjectAccess::open(id.stub(), OdDb::kForWrite, false, dependent) != eOk) continue;
      OdDbObjectAccess::setUndoing(dependent, true);
      try {
        if (inverse) keep(savedState(dependent, id.stub()));
        dependent->erase();
      } catch (...) {
      }
      OdDbObject* erased = dependent.get();
      dependent = nullptr;
      OdDbObjectAccess::setUndoing(erased, false);
    }
  }
}

void OdDbDatabase::flushGraphics() { ++m_pImpl->graphicsFlushes; }
int OdDbDatabase::flushGraphicsCount() const { return m_pImpl->graphicsFlushes; }

void OdDbDatabase::startUndoRecord() {
  m_pImpl->settleLast();
  auto& groups = m_pImpl->undoGroups;
  // Kept while empty: asking whether there is an undo before the step writes leaves its writes its own.
  if (groups.empty() || !groups.back().records.empty() || groups.back().mark) groups.emplace_back();
  groups.back().keptEmpty = true;
}

bool oddbContinueLastUndoRecord(OdDbDatabase* database) {
  auto& d = *database->impl();
  if (!d.transactions.empty()) return true;  // what is written goes to their groups, joined as they end
  d.settleLast();
  auto& groups = d.undoGroups;
  while (!groups.empty() && groups.back().records.empty() && !groups.back().mark) groups.pop_back();
  if (groups.empty()) return false;
  groups.back().judgedRecords = groups.back().records.size();
  return true;
}

void OdDbDatabase::setUndoMark() {
  auto& groups = m_pImpl->undoGroups;
  if (!groups.empty() && groups.back().records.empty()) groups.back().mark = true;
  else {
    groups.emplace_back();
    groups.back().mark = true;
  }
}

bool OdDbDatabase::hasUndoMark() const {
  for (auto& g : m_pImpl->undoGroups)
    if (g.mark) return true;
  return false;
}

bool OdDbDatabase::hasUndo() const {
  m_pImpl->settleLast();
  for (auto& g : m_pImpl->undoGroups)
    if (!g.records.empty()) return true;
  return false;
}

void OdDbDatabase::undo() {
  m_pImpl->settleLast();
  auto& groups = m_pImpl->undoGroups;
  while (!groups.empty() && groups.back().records.empty() && !groups.back().mark) groups.pop_back();
  if (groups.empty()) throw OdError(eNoUndo);
  std::vector<kitdb::UndoRecord> held;
  m_pImpl->judgeHeldOpen(&held);  // as the undo finds them; filed again as it leaves them
  kitdb::UndoGroup group = std::move(groups.back());
  groups.pop_back();
  kitdb::UndoGroup inverse;
  inverse.mark = group.mark;
  // Written by open transactions (but for a step a redo in them brought back): what it brings back again is
  // theirs to abort.
  if (!std::all_of(group.records.begin(), group.records.end(),
                   [](const kitdb::UndoRecord& r) { return r.redone != nullptr; }))
    for (std::size_t first : m_pImpl->transactions)
      if (first <= groups.size()) ++inverse.ofTransactions;
  m_pImpl->undoGroup(group, &inverse);
  m_pImpl->redoGroups.push_back(std::move(inverse));
  m_pImpl->refileHeldOpen(held);
  m_pImpl->afterUndo();
  // A transaction whose groups the undo took (its own was still empty, and the step before it went) goes
  // on in a group after the one for what follows the undo: what it writes from now on is still its own to
  // roll back, and at its end joins that group, not the step before.
  for (std::size_t& first : m_pImpl->transactions)
    if (first >= groups.size()) {
      groups.emplace_back();
      first = groups.size() - 1;
    }
}

bool OdDbDatabase::hasRedo() const {
  m_pImpl->settleLast();
  return !m_pImpl->redoGroups.empty();
}

void OdDbDatabase::redo() {
  m_pImpl->settleLast();
  auto& redo = m_pImpl->redoGroups;
  if (redo.empty()) throw OdError(eNoUndo);
  std::vector<kitdb::UndoRecord> held;
  m_pImpl->judgeHeldOpen(&held);  // as the redo finds them; filed again as it leaves them
  m_pImpl->dropEmptyAfterUndo();
  kitdb::UndoGroup group = std::move(redo.back());
  redo.pop_back();
  kitdb::UndoGroup inverse;
  inverse.mark = group.mark;
  m_pImpl->undoGroup(group, &inverse);
  // A step from before the open transactions is no change of theirs; one they wrote and undid is.
  std::shared_ptr<const kitdb::UndoGroup> step;
  if (!m_pImpl->transactions.empty() && group.ofTransactions == 0)
    step = std::make_shared<const kitdb::UndoGroup>(std::move(group));
  for (kitdb::UndoRecord& r : inverse.records) r.redone = step;
  // Back on the undo list without starting over the redo list: the next redo still fits.
  m_pImpl->undoGroups.push_back(std::move(inverse));
  m_pImpl->refileHeldOpen(held);
  m_pImpl->afterUndo();
}

void OdDbDatabase::undoBack() {
  auto& groups = m_pImpl->undoGroups;
  m_pImpl->dropEmptyAfterUndo();
  if (groups.empty()) throw OdError(eNoUndo);
  m_pImpl->redoGroups.clear();
  m_pImpl->redoBeforeChange.clear();
  m_pImpl->heldOpen.clear();
  while (!groups.empty()) {
    kitdb::UndoGroup group = std::move(groups.back());
    groups.pop_back();
    m_pImpl->undoGroup(group);
    if (group.mark) break;
  }
}

bool OdDbDatabase::isUndoing() const { return m_pImpl->undoing; }
void OdDbDatabase::disableUndoRecording(bool disable) { m_pImpl->undoDisabled = disable; }
bool OdDbDatabase::undoRecordingDisabled() const { return m_pImpl->undoDisabled; }
void OdDbDatabase::clearUndo() {
  m_pImpl->undoGroups.clear();
  m_pImpl->redoGroups.clear();
  m_pImpl->redoBeforeChange.clear();
  m_pImpl->heldOpen.clear();
}

// The changes of the innermost transaction join the group it started in.
static void joinInnermostTransaction(OdDbDatabaseImpl& d) {
  const std::size_t depth = d.transactions.size();
  std::size_t first = d.transactions.back();
  d.transactions.pop_back();
  // What the transaction wrote is now the one's around it (or done with).
  for (kitdb::UndoGroup& g : d.redoGroups) g.ofTransactions = std::min(g.ofTransactions, depth - 1);
  if (d.changedInTransactions >= depth) {
    d.changedInTransactions = depth - 1;
    if (depth == 1) d.redoBeforeChange.clear();
  }
  auto& groups = d.undoGroups;
  if (first > groups.size()) first = groups.size();
  if (d.undoDisabled && d.transactions.empty()) {
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(first), groups.end());
    return;
  }
  // A change the outermost transaction made drops the redo list, as any recorded change does (each object
  // judged by its oldest state in the transaction; what a redo in it overwrote is no change of its own).
  // Its records stay: a step that only a transaction wrote stays a step, changed or not. An object still
  // open for write and the same may change yet through the pointer held: it is judged again later.
  if (d.transactions.empty() && !d.redoGroups.empty()) {
    std::unordered_set<const OdDbStub*> judged;
    for (std::size_t i = first; i < groups.size() && !d.redoGroups.empty(); ++i)
      for (const kitdb::UndoRecord& r : groups[i].records) {
        const bool state = r.kind == kitdb::UndoRecord::kModify || r.kind == kitdb::UndoRecord::kHeader;
        if (!state || r.redone || !judged.insert(r.stub).second) continue;
        if (!d.asNow(r, true)) {
          d.changed();
          break;
        }
        if (r.stub && r.stub->object && r.stub->object->isWriteEnabled()) d.heldOpen.push_back(r);
      }
  }
  // The changes join the group the transaction started in, so one "U" takes them back with it.
  std::size_t into = first > 0 ? first - 1 : first;
  // Once no transaction is open no abort hands a redone step back: the step kept for one is let go, and a
  // shared empty one still marks what the redo overwrote.
  static const auto redoneOutside = std::make_shared<const kitdb::UndoGroup>();
  if (d.transactions.empty())
    for (std::size_t i = into; i < groups.size(); ++i)
      for (auto& r : groups[i].records)
        if (r.redone) r.redone = redoneOutside;
  for (std::size_t i = into + 1; i < groups.size(); ++i) {
    for (auto& r : groups[i].records) {
      // What the joined group holds, the one it joins holds.
      if ((r.kind == kitdb::UndoRecord::kModify || r.kind == kitdb::UndoRecord::kAppend) && r.stub &&
          groups[i].holds(r.stub)) {
        d.numberGroup(groups[into]);
        r.stub->savedIn = groups[into].number;
      }
      groups[into].records.push_back(std::move(r));
    }
    groups[into].mayRepeat = true;
    groups[into].savedHeader = groups[into].savedHeader || groups[i].savedHeader;
    groups[into].mark = groups[into].mark || groups[i].mark;
  }
  if (into + 1 < groups.size()) groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(into + 1), groups.end());
}

void OdDbDatabase::startTransaction() {
  kitdb::notifyTransaction(this, &OdDbTransactionReactor::transactionAboutToStart);
  if (m_pImpl->transactions.empty()) m_pImpl->numberAtTransactions = m_pImpl->lastGroupNumber;
  m_pImpl->undoGroups.emplace_back();
  m_pImpl->transactions.push_back(m_pImpl->undoGroups.size() - 1);
  kitdb::notifyTransaction(this, &OdDbTransactionReactor::transactionStarted);
}

void OdDbDatabase::endTransaction() {
  auto& d = *m_pImpl;
  if (d.transactions.empty()) throw OdError(eNotApplicable, OdString(u"No transaction is active"));
  if (d.transactions.size() == 1) kitdb::notifyTransaction(this, &OdDbTransactionReactor::endCalledOnOutermostTransaction);
  kitdb::notifyTransaction(this, &OdDbTransactionReactor::transactionAboutToEnd);
  joinInnermostTransaction(d);
  kitdb::notifyTransaction(this, &OdDbTransactionReactor::transactionEnded);
}

void OdDbDatabase::abortTransaction() {
  auto& d = *m_pImpl;
  if (d.transactions.empty()) throw OdError(eNotApplicable, OdString(u"No transaction is active"));
  kitdb::notifyTransaction(this, &OdDbTransactionReactor::transactionAboutToAbort);
  // As the abort finds them (what the transactions filed still theirs), filed again as it leaves them; a
  // change found ends the list for good.
  std::vector<kitdb::UndoRecord> held;
  const bool dropped = d.judgeHeldOpen(&held);
  const std::size_t depth = d.transactions.size();
  std::size_t first = d.transactions.back();
  d.transactions.pop_back();
  // The redo list as the transaction found it: what a change in it ended comes back, and a step it wrote
  // and undid goes (what it would bring back is aborted).
  if (!d.redoBeforeChange.empty() && d.changedInTransactions >= depth) {
    std::vector<kitdb::UndoGroup> found = std::move(d.redoBeforeChange);
    d.redoBeforeChange.clear();
    d.changedInTransactions = 0;
    for (kitdb::UndoGroup& g : d.redoGroups) found.push_back(std::move(g));
    d.redoGroups = std::move(found);
  }
  auto& redo = d.redoGroups;
  redo.erase(std::remove_if(redo.begin(), redo.end(),
                            [&](const kitdb::UndoGroup& g) { return g.ofTransactions >= depth; }),
             redo.end());
  // A step a redo in the transaction brought back goes back to the redo list as the redo found it, newest
  // redone first (so the first redone is again the next).
  std::vector<std::shared_ptr<const kitdb::UndoGroup>> redoneSteps;
  while (d.undoGroups.size() > first) {
    kitdb::UndoGroup group = std::move(d.undoGroups.back());
    d.undoGroups.pop_back();
    const kitdb::UndoGroup* last = nullptr;  // a step's records lie together
    for (auto it = group.records.rbegin(); it != group.records.rend(); ++it)
      if (it->redone && it->redone.get() != last) {
        last = it->redone.get();
        if (std::find(redoneSteps.begin(), redoneSteps.end(), it->redone) == redoneSteps.end())
          redoneSteps.push_back(it->redone);
      }
    d.undoGroup(group);
  }
  if (!dropped)
    for (const auto& step : redoneSteps) redo.push_back(*step);
  d.refileHeldOpen(held);
  // What the transaction held, its stubs still name: the group it started in may file them again.
  if (!d.undoGroups.empty()) d.undoGroups.back().mayRepeat = true;
  kitdb::notifyTransaction(this, &OdDbTransactionReactor::transactionAborted);
}

int OdDbDatabase::numActiveTransactions() const { return static_cast<int>(m_pImpl->transactions.size()); }

// ---- further standard objects and properties -----------------------------------------------------------

OdDbObjectId OdDbDatabase::getPlotSettingsDictionaryId() const { return m_pImpl->plotSettingsDict; }
OdDbObjectId OdDbDatabase::getMaterialDictionaryId() const { return m_pImpl->materialDict; }

OdDbObjectId OdDbDatabase::currentLayoutId() const {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(getActiveLayoutBTRId().openObject());
  return block.isNull() ? OdDbObjectId() : block->getLayoutId();
}

OdDbHostAppServices* OdDbDatabase::appServices() const { return oddbHostAppServices(); }
const OdString& OdDbDatabase::getFilename() const { return m_pImpl->fileName; }
void OdDbDatabase::setFilename(const OdString& fileName) { m_pImpl->fileName = fileName; }

// ---- header variables by name ------------------------------------------------------------------------

namespace {
OdResBufPtr toRb(bool v) { return OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(v ? 1 : 0)); }
OdResBufPtr toRb(OdInt16 v) { return OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(v)); }
OdResBufPtr toRb(double v) { return OdResBuf::newRb(OdResBufType::kRtReal, v); }
OdResBufPtr toRb(const OdGePoint3d& v) { return OdResBuf::newRb(OdResBufType::kRt3dPoint, v); }
OdResBufPtr toRb(const OdGePoint2d& v) { return OdResBuf::newRb(OdResBufType::kRtPoint, OdGePoint3d(v.x, v.y, 0.0)); }
OdResBufPtr toRb(const OdCmColor& v) {
  OdResBufPtr rb = OdResBuf::newRb(OdResBufType::kRtColor);
  rb->setColor(v);
  return rb;
}
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
OdResBufPtr toRb(E v) {
  return OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(v));
}
OdResBufPtr toRb(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
  return OdResBuf::newRb(OdResBufType::kRtString, r.isNull() ? OdString() : r->getName());
}

void wrongKind() { throw OdError(eInvalidInput, OdString(u"A header variable of another kind")); }
OdInt32 whole(const OdResBuf* rb) {
  OdDxfCode::Type t = OdDxfCode::_getType(rb->restype());
  if (t != OdDxfCode::Integer8 && t != OdDxfCode::Integer16 && t != OdDxfCode::Integer32 && t != OdDxfCode::Bool)
    wrongKind();
  return t == OdDxfCode::Bool ? (rb->getBool() ? 1 : 0) : rb->getInt32();
}
void fromRb(const OdResBuf* rb, bool& v, OdDbDatabase*, const OdDbObjectId&) { v = whole(rb) != 0; }
void fromRb(const OdResBuf* rb, OdInt16& v, OdDbDatabase*, const OdDbObjectId&) { v = static_cast<OdInt16>(whole(rb)); }
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void fromRb(const OdResBuf* rb, E& v, OdDbDatabase*, const OdDbObjectId&) {
  v = static_cast<E>(whole(rb));
}
void fromRb(const OdResBuf* rb, double& v, OdDbDatabase*, const OdDbObjectId&) {
  OdDxfCode::Type t = OdDxfCode::_getType(rb->restype());
  if (t == OdDxfCode::Double || t == OdDxfCode::Angle) v = rb->getDouble();
  else v = whole(rb);
}
void fromRb(const OdResBuf* rb, OdGePoint3d& v, OdDbDatabase*, const OdDbObjectId&) {
  if (OdDxfCode::_getType(rb->restype()) != OdDxfCode::Point) wrongKind();
  v = rb->getPoint3d();
}
void fromRb(const OdResBuf* rb, OdGePoint2d& v, OdDbDatabase*, const OdDbObjectId&) {
  if (OdDxfCode::_getType(rb->restype()) != OdDxfCode::Point) wrongKind();
  v = OdGePoint2d(rb->getPoint3d().x, rb->getPoint3d().y);
}
void fromRb(const OdResBuf* rb, OdCmColor& v, OdDbDatabase*, const OdDbObjectId&) {
  if (rb->restype() != OdResBufType::kRtColor) {
    v.setColorIndex(static_cast<OdInt16>(whole(rb)));
    return;
  }
  v = rb->getColor();
}
void fromRb(const OdResBuf* rb, OdDbObjectId& v, OdDbDatabase*, const OdDbObjectId& tableId) {
  OdDxfCode::Type t = OdDxfCode::_getType(rb->restype());
  if (t != OdDxfCode::String && t != OdDxfCode::Name) wrongKind();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(rb->getString());
  if (id.isNull()) throw OdError(eInvalidInput, OdString(u"No symbol named ") + rb->getString());
  v = id;
}

// A number outside the variable's range is refused before anything changes.
template <class T>
void checkRange(const OdString& name, const T& v) {
  if constexpr (std::is_enum_v<T>) {
    checkRange(name, static_cast<long long>(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (!odDbSysVarTakes(name, static_cast<double>(v)))
      throw OdError(eInvalidInput, name + OdString(u" does not take that value"));
  } else if constexpr (std::is_same_v<T, OdGePoint3d>) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      throw OdError(eInvalidInput, name + OdString(u" takes finite coordinates only"));
  } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
      throw OdError(eInvalidInput, name + OdString(u" takes finite coordinates only"));
  }
}

OdDbObjectId symbolTableOf(const OdDbDatabase* db, const OdString& name) {
  if (name == u"CLAYER") return db->getLayerTableId();
  if (name == u"CELTYPE") return db->getLinetypeTableId();
  if (name == u"TEXTSTYLE") return db->getTextStyleTableId();
  if (name == u"DIMSTYLE") return db->getDimStyleTableId();
  if (name == u"DIMTXSTY") return db->getTextStyleTableId();
  return OdDbObjectId();
}
}  // namespace

OdDbObjectId kitdb::currentMaterial(const OdDbDatabase* db) {
  if (!db) return OdDbObjectId();
  const OdDbObjectId id = const_cast<OdDbDatabase*>(db)->impl()->vars.CMATERIAL;
  if (id.isNull() || id.database() != db) return OdDbObjectId();
  return OdDbMaterial::cast(id.openObject()).isNull() ? OdDbObjectId() : id;
}

namespace {
// The id when it names a live coordinate system of the database, else null.
OdDbObjectId liveUcsRecord(const OdDbDatabase* db, const OdDbObjectId& id) {
  if (id.isNull() || id.isErased() || id.database() != db) return OdDbObjectId();
  return OdDbUCSTableRecord::cast(id.openObject()).isNull() ? OdDbObjectId() : id;
}
}  // namespace

OdDbObjectId kitdb::ucsBase(const OdDbDatabase* db) {
  return db ? liveUcsRecord(db, const_cast<OdDbDatabase*>(db)->impl()->vars.UCSBASE) : OdDbObjectId();
}

kitdb::UcsAxes kitdb::ucsFromAxes(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                  OdGeMatrix3d& ucs) {
  ucs.setToIdentity();
  const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                      std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z) && std::isfinite(y.x) &&
                      std::isfinite(y.y) && std::isfinite(y.z);
  const double xLength = x.length(), yLength = y.length();
  if (!finite || xLength < 1e-10 || yLength < 1e-10) return UcsAxes::kNoPlane;
  // Gram-Schmidt from X: the file's X direction stands, Y is turned in the plane of the two to be square to it.
  const OdGeVector3d xAxis = x / xLength;
  OdGeVector3d zAxis = xAxis.crossProduct(y / yLength);
  const double sine = zAxis.length();
  if (!std::isfinite(sine) || sine < 1e-10) return UcsAxes::kNoPlane;
  zAxis /= sine;
  const OdGeVector3d yAxis = zAxis.crossProduct(xAxis);
  // Axes written in full come back as they were and are kept so; axes written with fewer digits are off by
  // their rounding, which is mended without a word.
  const double off = std::max({std::fabs(xLength - 1), std::fabs(yLength - 1), std::fabs(x.dotProduct(y))});
  if (off <= 1e-12) ucs.setCoordSystem(origin, x, y, x.crossProduct(y));
  else ucs.setCoordSystem(origin, xAxis, yAxis, zAxis);
  return off <= 1e-6 ? UcsAxes::kAsFiled : UcsAxes::kMadeOrthonormal;
}

namespace {
OdDbObjectId namedUcs(const OdDbDatabase* db) {
  return liveUcsRecord(db, const_cast<OdDbDatabase*>(db)->impl()->vars.UCSNAME);
}
}  // namespace

OdDbCurrentUcs odDbCurrentUcs(const OdDbDatabase* database) {
  OdDbCurrentUcs ucs;
  if (!database) return ucs;
  const kitdb::HeaderVars& vars = const_cast<OdDbDatabase*>(database)->impl()->vars;
  ucs.toWorld = vars.UCS;
  ucs.named = namedUcs(database);
  ucs.orthographic = vars.UCSORTHOVIEW;
  return ucs;
}

void odDbSetCurrentUcs(OdDbDatabase* database, const OdDbCurrentUcs& ucs) {
  if (!database) return;
  OdDbDatabaseImpl& d = *database->impl();
  const OdInt16 orthographic = static_cast<OdInt16>(ucs.orthographic >= 1 && ucs.orthographic <= 6 ? ucs.orthographic : 0);
  if (sameValue(d.vars.UCS, ucs.toWorld) && d.vars.UCSNAME == ucs.named && d.vars.UCSORTHOVIEW == orthographic) return;
  // The name's own notice too: what marks the current coordinate system listens for it.
  const OdString name(u"UCS"), named(u"UCSNAME");
  const bool renamed = d.vars.UCSNAME != ucs.named;
  d.notify([&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(database, name); });
  if (renamed) d.notify([&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(database, named); });
  d.recordHeader();
  d.vars.UCS = ucs.toWorld;
  d.vars.UCSNAME = ucs.named;
  d.vars.UCSORTHOVIEW = orthographic;
  if (renamed) d.notify([&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(database, named); });
  d.notify([&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(database, name); });
}

std::vector<OdGeMatrix3d> odDbPreviousUcs(const OdDbDatabase* database) {
  return database ? const_cast<OdDbDatabase*>(database)->impl()->vars.previousUcs : std::vector<OdGeMatrix3d>();
}

void odDbSetPreviousUcs(OdDbDatabase* database, const std::vector<OdGeMatrix3d>& previous) {
  if (!database) return;
  OdDbDatabaseImpl& d = *database->impl();
  if (sameValue(d.vars.previousUcs, previous)) return;
  d.recordHeader();
  d.vars.previousUcs = previous;
}

bool odDbSysVarReadOnly(const OdString& name) {
  OdString key(name);
  key.makeUpper();
  for (const char16_t* readOnly : {u"EXTMIN", u"EXTMAX", u"UCSORG", u"UCSXDIR", u"UCSYDIR", u"UCSNAME", u"UCSORTHOVIEW"})
    if (key == readOnly) return true;
  return false;
}

OdResBufPtr OdDbDatabase::getSysVar(const OdString& name) const {
  OdString key(name);
  key.makeUpper();
  // The current UCS: its origin and unit axes in world coordinates, the coordinate system it was set from
  // (empty: none) and its orthographic kind.
  const OdGeMatrix3d& ucs = m_pImpl->vars.UCS;
  if (key == u"UCSORG") return toRb(ucs.getCsOrigin());
  if (key == u"UCSXDIR") return toRb(OdGePoint3d::kOrigin + ucs.getCsXAxis().normal());
  if (key == u"UCSYDIR") return toRb(OdGePoint3d::kOrigin + ucs.getCsYAxis().normal());
  if (key == u"UCSNAME") return toRb(namedUcs(this));
  if (key == u"UCSORTHOVIEW") return toRb(m_pImpl->vars.UCSORTHOVIEW);
  // CMATERIAL by the material's name (empty when it names none), DEFAULTLIGHTING as 0 or 1.
  if (key == u"CMATERIAL") {
    OdDbMaterialPtr material = OdDbMaterial::cast(kitdb::currentMaterial(this).openObject());
    return OdResBuf::newRb(OdResBufType::kRtString, material.isNull() ? OdString() : material->name());
  }
  if (key == u"DEFAULTLIGHTING") return toRb(m_pImpl->vars.DEFAULTLIGHTING);
  if (key == u"PSTYLEMODE") return toRb(m_pImpl->vars.PSTYLEMODE);
  // UCSBASE by the coordinate system's name; empty for the world.
  if (key == u"UCSBASE") return toRb(kitdb::ucsBase(this));
  // CTAB by the drawing's own current layout's name, whether or not it is the drawing being edited.
  if (key == u"CTAB") {
    OdDbHostAppServices* services = appServices();
    if (OdDbLayoutManager* layouts = services ? services->layoutManager() : nullptr)
      return OdResBuf::newRb(OdResBufType::kRtString, layouts->getActiveLayoutName(const_cast<OdDbDatabase*>(this)));
  }
#define KITDB_GET_SYSVAR(NAME, type) \
  if (key == u"" #NAME) return toRb(get##NAME());
  ODDB_HEADER_VARIABLES(KITDB_GET_SYSVAR)
#undef KITDB_GET_SYSVAR
  throw OdError(eKeyNotFound, OdString(u"No header variable ") + name);
}

void OdDbDatabase::setSysVar(const OdString& name, const OdResBuf* value) {
  if (!value) throw OdError(eNullObjectPointer);
  OdString key(name);
  key.makeUpper();
  // Worked out by the drawing (its extents), or changed with the UCS as a whole: never set by name.
  if (odDbSysVarReadOnly(key)) throw OdError(eInvalidInput, key + OdString(u" is read-only"));
#define KITDB_SET_SYSVAR(NAME, type)                            \
  if (key == u"" #NAME) {                                       \
    type v = get##NAME();                                       \
    fromRb(value, v, this, symbolTableOf(this, key));           \
    checkRange(key, v);                                         \
    set##NAME(v);                                               \
    return;                                                     \
  }
  ODDB_HEADER_VARIABLES(KITDB_SET_SYSVAR)
#undef KITDB_SET_SYSVAR
  // The variables reached by name only: a material of the drawing's material dictionary by its name; 0
  // or 1. Anything else is refused and changes nothing.
  auto set = [&](auto apply) {
    m_pImpl->notify([&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(this, key); });
    m_pImpl->recordHeader();
    apply(m_pImpl->vars);
    m_pImpl->notify([&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(this, key); });
  };
  if (key == u"CMATERIAL") {
    const OdDxfCode::Type t = OdDxfCode::_getType(value->restype());
    if (t != OdDxfCode::String && t != OdDxfCode::Name) wrongKind();
    OdDbDictionaryPtr materials = OdDbDictionary::cast(getMaterialDictionaryId().openObject());
    const OdDbObjectId id = materials.isNull() ? OdDbObjectId() : materials->getAt(value->getString());
    if (id.isNull() || OdDbMaterial::cast(id.openObject()).isNull())
      throw OdError(eInvalidInput, OdString(u"No material named ") + value->getString());
    set([&](kitdb::HeaderVars& vars) { vars.CMATERIAL = id; });
    return;
  }
  if (key == u"UCSBASE") {
    // A coordinate system of the drawing by its name, or its id; the empty name for the world.
    const OdDxfCode::Type t = OdDxfCode::_getType(value->restype());
    OdDbObjectId id;
    if (t == OdDxfCode::String || t == OdDxfCode::Name) {
      if (!value->getString().isEmpty()) {
        OdDbSymbolTablePtr ucs = getUCSTableId().safeOpenObject();
        id = ucs->getAt(value->getString());
        if (id.isNull()) throw OdError(eInvalidInput, OdString(u"No coordinate system named ") + value->getString());
      }
    } else if (t == OdDxfCode::ObjectId || t == OdDxfCode::SoftPointerId || t == OdDxfCode::HardPointerId ||
               t == OdDxfCode::SoftOwnershipId || t == OdDxfCode::HardOwnershipId ||
               value->restype() == OdResBufType::kRtEntName) {
      id = value->getObjectId(this);
      if (!id.isNull() && (id.isErased() || id.database() != this || OdDbUCSTableRecord::cast(id.openObject()).isNull()))
        throw OdError(eInvalidInput, OdString(u"UCSBASE names a coordinate system of the drawing"));
    } else {
      wrongKind();
    }
    set([&](kitdb::HeaderVars& vars) { vars.UCSBASE = id; });
    return;
  }
  if (key == u"DEFAULTLIGHTING") {
    const OdInt32 on = whole(value);
    if (on != 0 && on != 1) throw OdError(eInvalidInput, OdString(u"DEFAULTLIGHTING is 0 or 1"));
    set([&](kitdb::HeaderVars& vars) { vars.DEFAULTLIGHTING = on == 1; });
    return;
  }
  if (key == u"PSTYLEMODE") {
    const OdInt32 mode = whole(value);
    if (mode != 0 && mode != 1) throw OdError(eInvalidInput, OdString(u"PSTYLEMODE is 0 or 1"));
    set([&](kitdb::HeaderVars& vars) { vars.PSTYLEMODE = mode == 1; });
    return;
  }
  throw OdError(eKeyNotFound, OdString(u"No header variable ") + name);
}

// ---- purge --------------------------------------------------------------------------------------------

std::set<OdDbStub*> kitdb::hardReferencesOf(const OdDbObject* object) {
  std::set<OdDbStub*> found;
  OdSmartPtr<OdRxObjectImpl<OdDbReferenceFiler>> filer = OdRxObjectImpl<OdDbReferenceFiler>::createObject();
  filer->found = &found;
  filer->setFilerType(OdDb::kPurgeFiler);
  try {
    object->dwgOutFields(filer);
  } catch (const OdError&) {
  }
  return found;
}

OdDbObjectIdArray kitdb::placementsOf(const OdDbObject* object) {
  OdDbObjectIdArray ids;
  OdDbDatabase* db = object->database();
  if (!db) return ids;
  OdDbDatabaseImpl::Placements& p = db->impl()->placements;
  // Files the entity's references again (none for an object that is no entity or not there); one that
  // does not open now is filed again next time.
  const auto file = [&p](OdDbStub* stub) {
    const auto was = p.referencesOf.find(stub);
    if (was != p.referencesOf.end()) {
      for (OdDbStub* target : was->second) {
        const auto held = p.heldBy.find(target);
        if (held == p.heldBy.end()) continue;
        held->second.erase(stub);
        if (held->second.empty()) p.heldBy.erase(held);
      }
      p.referencesOf.erase(was);
    }
    OdDbObjectPtr object = OdDbObjectId(stub).openObject(OdDb::kForRead, true);
    if (object.isNull() && stub->object) p.written.insert(stub);
    OdDbEntityPtr e = OdDbEntity::cast(object);
    if (e.isNull()) return;
    // Only the block records an entity refers to are kept: the layer, linetype and style every entity
    // refers to would hold an entry per entity for nothing (only block records are asked for).
    std::vector<OdDbStub*> blocks;
    for (OdDbStub* target : kitdb::hardReferencesOf(e))
      if (target->object && OdDbBlockTableRecord::cast(target->object).get()) blocks.push_back(target);
    if (blocks.empty()) return;
    for (OdDbStub* target : blocks) p.heldBy[target].insert(stub);
    p.referencesOf.emplace(stub, std::move(blocks));
  };
  if (!p.made) {
    p = OdDbDatabaseImpl::Placements();
    p.made = true;
    for (auto& [handle, stub] : db->impl()->stubs) {
      file(&stub);
      if (stub.object && stub.object->isWriteEnabled()) p.written.insert(&stub);
    }
  } else {
    // One still open for write may change yet: it is filed again next time too.
    std::vector<OdDbStub*> written(p.written.begin(), p.written.end());
    p.written.clear();
    for (OdDbStub* stub : written) {
      file(stub);
      if (stub->object && stub->object->isWriteEnabled()) p.written.insert(stub);
    }
  }
  const OdDbStub* self = object->objectId().stub();
  const auto held = p.heldBy.find(const_cast<OdDbStub*>(self));
  if (held == p.heldBy.end()) return ids;
  std::vector<OdDbStub*> found;
  for (OdDbStub* stub : held->second)
    if (stub != self && !stub->erased && stub->object) found.push_back(stub);
  std::sort(found.begin(), found.end(), [](const OdDbStub* a, const OdDbStub* b) { return a->handle < b->handle; });
  for (OdDbStub* stub : found) ids.push_back(OdDbObjectId(stub));
  return ids;
}

void OdDbDatabase::purge(OdDbObjectIdArray& ids) const {
  std::set<OdDbStub*> used;
  const OdDbDatabaseImpl& d = *m_pImpl;
  for (const OdDbObjectId& id : {d.layerZero, d.ltByLayer, d.ltByBlock, d.ltContinuous, d.styleStandard,
                                 d.dimStandard, d.regAppAcad, d.modelSpace, d.paperSpace, d.vars.CLAYER,
                                 d.vars.CELTYPE, d.vars.TEXTSTYLE, d.vars.DIMSTYLE})
    used.insert(id.stub());
  for (auto& [handle, stub] : m_pImpl->stubs) {
    if (!stub.object || stub.erased) continue;
    OdDbObjectPtr o;
    if (OdDbObjectAccess::open(&stub, OdDb::kForRead, false, o) != eOk) continue;
    std::set<OdDbStub*> refs = kitdb::hardReferencesOf(o);
    used.insert(refs.begin(), refs.end());
  }
  OdDbObjectIdArray left;
  for (const OdDbObjectId& id : ids)
    if (!used.count(id.stub())) left.push_back(id);
  ids = left;
}

// ---- dimension variables -------------------------------------------------------------------------------

void OdDbDatabase::getDimstyleData(OdDbDimStyleTableRecord* record) const {
  if (!record) throw OdError(eNullObjectPointer);
  const kitdb::HeaderVars& v = m_pImpl->vars;
  record->setDimscale(v.DIMSCALE);
  record->setDimasz(v.DIMASZ);
  record->setDimtxt(v.DIMTXT);
  record->setDimexo(v.DIMEXO);
  record->setDimexe(v.DIMEXE);
  record->setDimgap(v.DIMGAP);
  record->setDimdec(v.DIMDEC);
  record->setDimtxsty(v.DIMTXSTY);
  record->setDimlfac(v.DIMLFAC);
}

void OdDbDatabase::setDimstyleData(const OdDbDimStyleTableRecord* record) {
  if (!record) throw OdError(eNullObjectPointer);
  setDIMSCALE(record->dimscale());
  setDIMASZ(record->dimasz());
  setDIMTXT(record->dimtxt());
  setDIMEXO(record->dimexo());
  setDIMEXE(record->dimexe());
  setDIMGAP(record->dimgap());
  setDIMDEC(record->dimdec());
  setDIMTXSTY(record->dimtxsty());
  setDIMLFAC(record->dimlfac());
}

void OdDbDatabase::setDimstyleData(const OdDbObjectId& dimStyleId) {
  OdDbDimStyleTableRecordPtr record = dimStyleId.safeOpenObject();
  setDimstyleData(record);
}

// ---- line type files -----------------------------------------------------------------------------------

namespace {
std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

struct LinetypeDef {
  std::string name, description;
  std::vector<double> dashes;
};

// Simple dashes only: a complex element in brackets keeps its dash and is otherwise passed over.
std::vector<LinetypeDef> parseLin(std::istream& in) {
  std::vector<LinetypeDef> defs;
  std::string line;
  while (std::getline(in, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      LinetypeDef d;
      std::size_t comma = line.find(',');
      d.name = trimmed(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
      if (comma != std::string::npos) d.description = trimmed(line.substr(comma + 1));
      defs.push_back(d);
    } else if (!defs.empty() && (line[0] == 'A' || line[0] == 'a')) {
      int depth = 0;
      std::string item;
      auto flush = [&] {
        std::string t = trimmed(item);
        item.clear();
        if (t.empty() || t == "A" || t == "a") return;
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (end && *end == '\0') defs.back().dashes.push_back(v);
      };
      for (char c : line) {
        if (c == '[') { ++depth; continue; }
        if (c == ']') { --depth; continue; }
        if (depth > 0) continue;
        if (c == ',') flush();
        else item += c;
      }
      flush();
    }
  }
  return defs;
}
}  // namespace

OdResult OdDbDatabase::loadLineTypeFile(const OdString& linetypeName, const OdString& fileName, int, int) {
  OdDbHostAppServices* services = appServices();
  OdString path = services ? services->findFile(fileName, this) : fileName;
  if (path.isEmpty()) path = fileName;
  // The services answer in the system's own form (a drive, backslashes): the file layer maps it.
  std::ifstream in(kitfile::hostFilePath(path), std::ios::binary);
  if (!in) return eCantOpenFile;
  std::vector<LinetypeDef> defs = parseLin(in);
  bool all = linetypeName == u"*";
  bool found = false;
  OdDbLinetypeTablePtr table = getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
  for (const LinetypeDef& d : defs) {
    OdString name(d.name.c_str());
    if (!all && name.iCompare(linetypeName.c_str()) != 0) continue;
    found = true;
    if (table->has(name) || d.dashes.size() > 12) continue;
    OdDbLinetypeTableRecordPtr r = OdDbLinetypeTableRecord::createObject();
    r->setName(name);
    r->setComments(OdString(d.description.c_str()));
    r->setNumDashes(static_cast<int>(d.dashes.size()));
    double length = 0.0;
    for (std::size_t i = 0; i < d.dashes.size(); ++i) {
      r->setDashLengthAt(static_cast<int>(i), d.dashes[i]);
      length += std::fabs(d.dashes[i]);
    }
    r->setPatternLength(length);
    table->add(r);
  }
  return found ? eOk : eKeyNotFound;
}
