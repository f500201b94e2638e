/*
 * Implements the named tables of a drawing and the records they hold, from layers and linetypes to
 * blocks. A table keeps its record ids in order and finds names through indexes made at lookup; a
 * stamp and a queue of renames in the database tell it whether to rebuild them or just move
 * entries. Records check their open mode before a field is touched, and file themselves through
 * dwgInFields and dwgOutFields, which must agree on order. Layers keep per-viewport values in
 * xrecords. Blocks share their entity list with iterators and the undo filer, so it is changed in
 * place by appending alone.
 */
#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbInternal.h"
#include "DbLayerTransparency.h"
#include "DbXrecord.h"
#include "DbSymbolTable.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"
#include "win/text.h"

// ---- OdDbSymbolTableRecord ----------------------------------------------------------------------------

OdDbSymbolTableRecord::OdDbSymbolTableRecord() = default;
OdDbSymbolTableRecord::~OdDbSymbolTableRecord() = default;

OdString OdDbSymbolTableRecord::getName() const {
  assertReadEnabled();
  return m_name;
}

// Renames the record: refuses an empty name or one that another record of the owner table answers
// to, then tells the name indexes what changed. A name that differs in case alone skips the table
// lookup, so "walls" can become "Walls".
void OdDbSymbolTableRecord::setName(const OdString& name) {
  if (name.isEmpty()) throw OdError(eInvalidInput, OdString(u"A symbol needs a name"));
  assertWriteEnabled(false, false);
  OdDbSymbolTablePtr table;
  if (isDBRO() && !ownerId().isNull() && m_name.iCompare(name.c_str()) != 0) {
    table = OdDbSymbolTable::cast(ownerId().openObject());
    if (!table.isNull()) {
      OdDbObjectId other = table->getAt(name);
      if (!other.isNull() && other != objectId()) throw OdError(eDuplicateKey, name);
    }
  }
  // Both folds are taken before m_name is overwritten, since the index entry is filed under the
  // old one. Where they are equal, as for "Walls" and "WALLS", the indexes already have the right
  // key and nothing is queued.
  std::u16string from = kitdb::foldedName(m_name.c_str()), to = kitdb::foldedName(name.c_str());
  assertWriteEnabled();
  m_name = name;
  OdDbDatabase* db = database();
  if (!db || from == to) return;
  // A live record of its table: only its entry moves. Any other may be in some index: all are made again.
  if (!table.isNull() && table->has(objectId()))
    db->impl()->renamed[table->objectId().stub()].push_back({objectId(), std::move(from), std::move(to)});
  else
    ++db->impl()->nameStamp;
}

bool OdDbSymbolTableRecord::isDependent() const { return getName().find(u'|') >= 0; }

OdResult OdDbSymbolTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk) return res;
  // Kept for the comparison below: a bump of nameStamp makes every table of the database rebuild
  // its indexes at its next lookup, which is worth avoiding when the name did not change.
  const OdString before = m_name;
  m_name = filer->rdString();
  // Read back the same (an undo, the id translation of a copy), it leaves every index as it is.
  if (OdDbDatabase* db = database(); db && m_name != before) ++db->impl()->nameStamp;
  return eOk;
}

void OdDbSymbolTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  filer->wrString(m_name);
}

// Puts object under owner and returns its id. One not yet in a database is added to the owner's;
// one already resident just gets a new owner id. That both belong to the same database is checked
// by the callers, not here.
OdDbObjectId kitdb::adopt(OdDbObject* owner, OdDbObject* object) {
  if (!object->isDBRO()) return owner->database()->addOdDbObject(object, owner->objectId());
  object->setOwnerId(owner->objectId());
  return object->objectId();
}

// ---- OdDbSymbolTable ----------------------------------------------------------------------------------

OdDbSymbolTable::OdDbSymbolTable() = default;
OdDbSymbolTable::~OdDbSymbolTable() = default;

// Makes the key the indexes use, lower-casing one character unit at a time so that the length
// stays the same. A null name gives the empty string.
std::u16string kitdb::foldedName(const OdChar* name) {
  std::u16string folded;
  for (; name && *name; ++name) folded.push_back(win::toLower(*name));
  return folded;
}

// Has to fold as the pointer form does, or keys made by the two would not meet.
std::u16string kitdb::foldedName(const std::u16string& name) {
  std::u16string folded(name.size(), u'\0');
  for (std::size_t i = 0; i < name.size(); ++i) folded[i] = win::toLower(name[i]);
  return folded;
}

namespace {
// The reference a folded record name "<a>|<b>" belongs to ("a"), empty for none.
std::u16string referenceOf(const std::u16string& folded) {
  // Splits at the first bar and wants text on both sides: "a|b" and "a|b|c" give "a", while "ab",
  // "|b" and "a|" give nothing. In "a|" the bar is at 1 and the size is 2, so bar + 1 reaches the
  // end.
  const std::size_t bar = folded.find(u'|');
  return bar == std::u16string::npos || bar == 0 || bar + 1 >= folded.size() ? std::u16string()
                                                                            : folded.substr(0, bar);
}
}  // namespace

// Lists the records whose names begin with the reference and a bar, in table order, erased ones
// included because the index covers them too. The list is empty for a null table, one outside a
// database, an empty reference or one without records.
std::vector<OdDbObjectId> kitdb::recordsOf(const OdDbSymbolTable* table, const OdString& reference) {
  OdDbDatabase* db = table ? table->database() : nullptr;
  if (!db || reference.isEmpty()) return {};
  table->getAt(reference);  // brings the indexes up to date
  const auto indexed = db->impl()->byReference.find(table->objectId().stub());
  if (indexed == db->impl()->byReference.end()) return {};
  const auto found = indexed->second.find(kitdb::foldedName(reference.c_str()));
  std::vector<OdDbObjectId> ids;
  if (found == indexed->second.end()) return ids;
  ids.reserve(found->second.size());
  for (const auto& entry : found->second) ids.push_back(entry.second);
  return ids;
}

// Finds the records of a name after bringing both indexes of this table up to date: m_byName by
// folded name, byReference by the part before the bar. Each list is ordered by place in m_records,
// so a walk over it follows the table. Null means there is no database and so no index; a name
// without records gives an empty map. The result points into m_byName and should be used before
// the table or its names change again.
const std::map<std::size_t, OdDbObjectId>* OdDbSymbolTable::recordsNamed(const OdString& name) const {
  OdDbDatabase* db = database();
  if (!db) return nullptr;
  OdDbDatabaseImpl& impl = *db->impl();
  const OdUInt64 stamp = impl.nameStamp;
  // Held by the database under the table's stub, while m_byName belongs to the table. The one
  // stamp, m_byNameStamp, speaks for both, so they have to be changed together.
  auto& byReference = impl.byReference[objectId().stub()];
  // Moves the record from one list of an index to another, at its place in the table; false when the
  // index does not hold it where it should (it is then made again).
  const auto move = [](std::unordered_map<std::u16string, std::map<std::size_t, OdDbObjectId>>& index,
                       const std::u16string& from, const std::u16string& to, const OdDbObjectId& record,
                       std::size_t place) {
    // Renaming "a|x" to "a|y" ends here for byReference, where both keys are "a", while m_byName
    // does move the record.
    if (from == to) return true;
    // An empty key stands for a record that the index does not hold, such as one without a bar in
    // byReference: there is nothing to take out, or below, nothing to put in.
    if (!from.empty()) {
      const auto list = index.find(from);
      if (list == index.end()) return false;
      const auto at = list->second.find(place);
      if (at == list->second.end() || at->second != record) return false;
      list->second.erase(at);
      if (list->second.empty()) index.erase(list);
    }
    // A place that is already taken makes emplace report false, which ends in a rebuild just as
    // the failed lookups above do.
    return to.empty() || index[to].emplace(place, record).second;
  };
  const auto renamed = impl.renamed.find(objectId().stub());
  // Renames are applied to an index that is otherwise current. A stale one is rebuilt below from
  // the records themselves, whose names already include them.
  if (m_byNameStamp == stamp && renamed != impl.renamed.end()) {
    for (const OdDbDatabaseImpl::Rename& r : renamed->second) {
      const auto member = m_members.find(r.record.stub());
      // A failure can come after m_byName was changed and before byReference was; the rebuild
      // clears both, so a half-done move does not last.
      if (member == m_members.end() || !move(m_byName, r.from, r.to, r.record, member->second) ||
          !move(byReference, referenceOf(r.from), referenceOf(r.to), r.record, member->second)) {
        // Zero marks the indexes as out of date and so leads into the rebuild below, provided the
        // database's own stamp is not zero.
        m_byNameStamp = 0;
        break;
      }
    }
  }
  // Dropped whether applied or not: left in the queue, they would be tried again at the next
  // lookup on entries that have already moved.
  if (renamed != impl.renamed.end()) impl.renamed.erase(renamed);
  if (m_byNameStamp != stamp) {
    m_byName.clear();
    byReference.clear();
    for (std::size_t place = 0; place < m_records.size(); ++place) {
      const OdDbObjectId& id = m_records[place];
      // Erased records are opened too, so that getAt can offer an erased match. An id that does
      // not open as a symbol table record stays out of the indexes but still counts as a place,
      // since places are positions in m_records.
      OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
      if (r.isNull()) continue;
      std::u16string folded = kitdb::foldedName(r->getName().str());
      std::u16string reference = referenceOf(folded);
      // Made in table order: each entry goes last in its lists.
      if (!reference.empty()) {
        auto& ofReference = byReference[reference];
        ofReference.emplace_hint(ofReference.end(), place, id);
      }
      // The folded name is moved away here, so the reference has to be worked out before this
      // line.
      auto& named = m_byName[std::move(folded)];
      named.emplace_hint(named.end(), place, id);
    }
    // This is the stamp read at the start. If opening the records bumped nameStamp meanwhile, the
    // two differ and the next lookup rebuilds, instead of taking this index for current.
    m_byNameStamp = stamp;
  }
  static const std::map<std::size_t, OdDbObjectId> kNone;
  auto it = m_byName.find(kitdb::foldedName(name.c_str()));
  return it == m_byName.end() ? &kNone : &it->second;
}

// Finds a record by name, ignoring case. The first live one in table order wins; failing that, the
// last erased one is returned if getErasedRecord is set, else a null id. With erased records at
// places 2 and 5 and a live one at 7, the answer is the one at 7; without it, the one at 5 or
// null.
OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const {
  assertReadEnabled();
  OdDbObjectId erasedMatch;
  if (const std::map<std::size_t, OdDbObjectId>* named = recordsNamed(name)) {
    for (const auto& [place, id] : *named) {
      if (!id.isErased()) return id;
      erasedMatch = id;
    }
    return getErasedRecord ? erasedMatch : OdDbObjectId();
  }
  // Without a database there is no index, so the records are opened one by one and compared, with
  // the same preference for a live one.
  for (const OdDbObjectId& id : m_records) {
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
    if (r.isNull() || r->getName().iCompare(name.c_str()) != 0) continue;
    if (!id.isErased()) return id;
    erasedMatch = id;
  }
  return getErasedRecord ? erasedMatch : OdDbObjectId();
}

// getErasedRecord serves twice: it lets an erased record be found and then lets it be opened.
OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord) const {
  OdDbObjectId id = getAt(name, getErasedRecord);
  return OdDbSymbolTableRecord::cast(id.openObject(mode, getErasedRecord));
}

bool OdDbSymbolTable::has(const OdString& name) const { return !getAt(name).isNull(); }

// Looks the stub up without opening the record. An erased record counts as absent here, although
// it keeps its place in m_records.
bool OdDbSymbolTable::has(const OdDbObjectId& recordId) const {
  assertReadEnabled();
  return !recordId.isErased() && m_members.count(recordId.stub()) != 0;
}

// Appends an id unless it is already listed. The place stored is the size before the push, which
// is the index the id is about to get; has, add and the rename step rely on m_members and
// m_records agreeing.
void OdDbSymbolTable::listRecord(const OdDbObjectId& id) {
  if (m_members.emplace(id.stub(), m_records.size()).second) m_records.push_back(id);
}

// Adds a record under the name it already has and returns its id. The class, name and database
// checks come before the record is adopted, so a refused one does not change owner. A record
// already resident in this database may be added too; it then gets this table as its owner.
OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* record) {
  if (!record) throw OdError(eNullObjectPointer);
  assertWriteEnabled(false, false);
  if (!record->isKindOf(recordClass())) throw OdError(eWrongObjectType);
  OdString name = record->getName();
  if (name.isEmpty()) throw OdError(eInvalidInput, OdString(u"A symbol needs a name"));
  // This lookup also brings the indexes up to date, which is what lets the new entry be put in
  // below without a rebuild.
  if (has(name)) throw OdError(eDuplicateKey, name);
  if (record->isDBRO() && record->database() != database()) throw OdError(eWrongDatabase);
  assertWriteEnabled();
  if (!record->isDBRO() && !database()) throw OdError(eNotInDatabase);
  // Completing may write to the record, so a resident one that is not open for writing is left as
  // it is.
  if (!record->isDBRO() || record->isWriteEnabled()) completeRecord(record);
  // Asked before adopt, after which the record is resident in either case.
  bool fresh = !record->isDBRO();
  // Also read before adopt: if adopting bumps nameStamp, the stamps no longer agree and the
  // indexes are marked stale instead of being added to.
  OdUInt64 stamp = database() ? database()->impl()->nameStamp : 0;
  OdDbObjectId id = kitdb::adopt(this, record);
  // A record new to the database is in no table yet.
  if (fresh || !m_members.count(id.stub())) {
    listRecord(id);
    if (m_byNameStamp == stamp && database() && database()->impl()->nameStamp == stamp) {
      // Puts the one entry into both indexes, so that filling a table does not rebuild them for
      // each record. "A|Walls" goes into m_byName under "a|walls" and into byReference under "a".
      std::u16string folded = kitdb::foldedName(name.str());
      std::u16string reference = referenceOf(folded);
      const std::size_t place = m_members.at(id.stub());
      if (!reference.empty()) database()->impl()->byReference[objectId().stub()][reference].emplace(place, id);
      m_byName[std::move(folded)].emplace(place, id);
    } else
      m_byNameStamp = 0;
  }
  return id;
}

// A hook that add calls before it adopts a record, for tables that have to fill something in. The
// base has nothing to fill in.
void OdDbSymbolTable::completeRecord(OdDbSymbolTableRecord*) {}

// Gives a layer without a linetype the Continuous one, looked up or made if the database does not
// know it yet. The cast relies on add having checked the record against recordClass. Without a
// database, or with a linetype already set, nothing happens.
void OdDbLayerTable::completeRecord(OdDbSymbolTableRecord* record) {
  OdDbLayerTableRecord* layer = static_cast<OdDbLayerTableRecord*>(record);
  OdDbDatabase* db = database();
  if (!db || !layer->linetypeObjectId().isNull()) return;
  OdDbObjectId continuous = db->getLinetypeContinuousId();
  if (continuous.isNull()) {
    // Not known yet (a file being read) or undone (the getter answers none for an erased one): the
    // table's own record of the name, else a new one.
    OdDbSymbolTablePtr linetypes = OdDbSymbolTable::cast(db->getLinetypeTableId().openObject(OdDb::kForWrite));
    if (linetypes.isNull()) return;
    continuous = linetypes->getAt(OdString(u"Continuous"));
    if (continuous.isNull()) {
      // The table is let go first, because addContinuousLinetype is handed its id and not this
      // pointer, which holds it open for writing.
      linetypes.release();
      continuous = kitdb::addContinuousLinetype(db->getLinetypeTableId());
    }
    db->impl()->ltContinuous = continuous;
  }
  layer->setLinetypeObjectId(continuous);
}

// Lists an id without opening the record, so class, name and owner are not looked at. As the name
// is unknown here, the indexes are marked stale and the next lookup reads it.
void OdDbSymbolTable::appendRecordId(const OdDbObjectId& recordId) {
  assertWriteEnabled();
  listRecord(recordId);
  m_byNameStamp = 0;
}

namespace {
// Walks an owner's id list as it was when the walk started, either way, optionally over erased ids. The
// table and block iterators differ only in the list they hold and how they hand out the current object.
template <class Base, class List = OdDbObjectIdArray>
class IdArrayIterator : public Base {
public:
  // Has to be filled before start is called, which reads its size and entries.
  List ids;
  // Ranges from -1 to the size of ids, and either end means the walk is over. An empty list is
  // therefore done at once both ways: at 0 forwards, at -1 backwards.
  int pos = 0;

  bool visible(int i, bool skipErased) const { return !skipErased || !ids[i].isErased(); }
  // Stands on the first visible entry from the chosen end. With three ids of which the last is
  // erased, a backward start that skips erased ones tries 2 and settles on 1.
  void start(bool atBeginning, bool skipErased) override {
    int n = static_cast<int>(ids.size());
    if (atBeginning) {
      pos = 0;
      while (pos < n && !visible(pos, skipErased)) ++pos;
    } else {
      pos = n - 1;
      while (pos >= 0 && !visible(pos, skipErased)) --pos;
    }
  }
  bool done() const override { return pos < 0 || pos >= static_cast<int>(ids.size()); }
  // Moves by at least one entry and then on past hidden ones. A finished walk stays finished even
  // if the direction is reversed; it takes start or a successful seek to go on.
  void step(bool forward, bool skipErased) override {
    int n = static_cast<int>(ids.size());
    if (done()) return;
    do pos += forward ? 1 : -1;
    while (pos >= 0 && pos < n && !visible(pos, skipErased));
  }
  OdDbObjectId currentId() const { return done() ? OdDbObjectId() : ids[pos]; }
  // Goes to the id even if it is erased. If the id is not in the list, the position stays as it
  // was.
  bool seek(const OdDbObjectId& id) override {
    for (int i = 0, n = static_cast<int>(ids.size()); i < n; ++i)
      if (ids[i] == id) {
        pos = i;
        return true;
      }
    return false;
  }
};

class TableIterator : public IdArrayIterator<OdDbSymbolTableIterator> {
public:
  OdDbObjectId getRecordId() const override { return currentId(); }
  OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode, bool openErased) const override {
    // Past the end this throws, whereas the block's EntityIterator answers null there.
    if (done()) throw OdError(eInvalidIndex);
    return OdDbSymbolTableRecord::cast(ids[pos].safeOpenObject(mode, openErased));
  }
};
}  // namespace

OdDbSymbolTableIteratorPtr OdDbSymbolTable::newIterator(bool atBeginning, bool skipErased) const {
  assertReadEnabled();
  OdSmartPtr<OdRxObjectImpl<TableIterator>> it = OdRxObjectImpl<TableIterator>::createObject();
  it->ids = m_records;
  it->start(atBeginning, skipErased);
  return OdDbSymbolTableIteratorPtr(it.get());
}

// Reads a count and that many ids, dropping null ones. They go to a local list first, so that a
// negative count or a filer error leaves the table's records as they were.
OdResult OdDbSymbolTable::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk) return res;
  OdInt32 n = filer->rdInt32();
  if (n < 0) return eInvalidInput;
  OdDbObjectIdArray ids;
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    OdDbObjectId id = filer->rdSoftOwnershipId();
    if (!id.isNull()) ids.push_back(id);
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_records = ids;
  // The places have to be made anew to match the list just read; an id filed twice keeps the first
  // of its places. The indexes still describe the old list, hence the cleared stamp below.
  m_members.clear();
  for (std::size_t place = 0; place < m_records.size(); ++place)
    m_members.emplace(m_records[place].stub(), place);
  m_byNameStamp = 0;
  return eOk;
}

void OdDbSymbolTable::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  filer->wrInt32(static_cast<OdInt32>(m_records.size()));
  for (const OdDbObjectId& id : m_records) filer->wrSoftOwnershipId(id);
}

// Defines construction and recordClass for each table type. The class returned is the one that add
// demands of a record, which keeps a linetype out of the layer table, for example.
#define KITDB_DEFINE_TABLE(Table, Record)                                    \
  Table::Table() = default;                                                  \
  Table::~Table() = default;                                                 \
  OdRxClass* Table::recordClass() const { return Record::desc(); }
KITDB_DEFINE_TABLE(OdDbBlockTable, OdDbBlockTableRecord)
KITDB_DEFINE_TABLE(OdDbLayerTable, OdDbLayerTableRecord)
KITDB_DEFINE_TABLE(OdDbLinetypeTable, OdDbLinetypeTableRecord)
KITDB_DEFINE_TABLE(OdDbTextStyleTable, OdDbTextStyleTableRecord)
KITDB_DEFINE_TABLE(OdDbViewTable, OdDbViewTableRecord)
KITDB_DEFINE_TABLE(OdDbViewportTable, OdDbViewportTableRecord)
KITDB_DEFINE_TABLE(OdDbUCSTable, OdDbUCSTableRecord)
KITDB_DEFINE_TABLE(OdDbDimStyleTable, OdDbDimStyleTableRecord)
KITDB_DEFINE_TABLE(OdDbRegAppTable, OdDbRegAppTableRecord)
#undef KITDB_DEFINE_TABLE

// ---- records ------------------------------------------------------------------------------------------

#define KITDB_GET(Class, type, name, member) \
  type Class::name() const {                 \
    assertReadEnabled();                     \
    return member;                           \
  }
#define KITDB_SET(Class, type, name, member) \
  void Class::name(type value) {             \
    assertWriteEnabled();                    \
    member = value;                          \
  }

OdDbLayerTableRecord::OdDbLayerTableRecord() { m_color.setColorIndex(7); }
OdDbLayerTableRecord::~OdDbLayerTableRecord() = default;
// Each getter made by these macros asserts that the record is open for reading, and each setter
// that it is open for writing before it assigns. Values are stored as given, with no range check.
KITDB_GET(OdDbLayerTableRecord, OdCmColor, color, m_color)
KITDB_SET(OdDbLayerTableRecord, const OdCmColor&, setColor, m_color)
void OdDbLayerTableRecord::setColorIndex(OdInt16 index) {
  // Goes through setColor, which holds the write check.
  OdCmColor c;
  c.setColorIndex(index);
  setColor(c);
}
KITDB_GET(OdDbLayerTableRecord, bool, isOff, m_off)
KITDB_SET(OdDbLayerTableRecord, bool, setIsOff, m_off)
KITDB_GET(OdDbLayerTableRecord, bool, isFrozen, m_frozen)
KITDB_SET(OdDbLayerTableRecord, bool, setIsFrozen, m_frozen)
KITDB_GET(OdDbLayerTableRecord, bool, isLocked, m_locked)
KITDB_SET(OdDbLayerTableRecord, bool, setIsLocked, m_locked)
KITDB_GET(OdDbLayerTableRecord, bool, isPlottable, m_plottable)
KITDB_SET(OdDbLayerTableRecord, bool, setIsPlottable, m_plottable)
KITDB_GET(OdDbLayerTableRecord, bool, isHidden, m_hidden)
KITDB_SET(OdDbLayerTableRecord, bool, setIsHidden, m_hidden)
KITDB_GET(OdDbLayerTableRecord, OdDbObjectId, linetypeObjectId, m_linetypeId)
KITDB_SET(OdDbLayerTableRecord, const OdDbObjectId&, setLinetypeObjectId, m_linetypeId)
KITDB_GET(OdDbLayerTableRecord, OdDb::LineWeight, lineWeight, m_lineWeight)
KITDB_SET(OdDbLayerTableRecord, OdDb::LineWeight, setLineWeight, m_lineWeight)
KITDB_GET(OdDbLayerTableRecord, OdString, description, m_description)
KITDB_SET(OdDbLayerTableRecord, const OdString&, setDescription, m_description)
KITDB_GET(OdDbLayerTableRecord, bool, VPDFLT, m_vpdflt)
KITDB_SET(OdDbLayerTableRecord, bool, setVPDFLT, m_vpdflt)
KITDB_GET(OdDbLayerTableRecord, OdString, plotStyleName, m_plotStyleName)
KITDB_SET(OdDbLayerTableRecord, const OdString&, setPlotStyleName, m_plotStyleName)

// ---- viewport overrides: xrecord `key` of the extension dictionary holds, per viewport, the groups
// 102 "{app", 335 viewport, `code` value, 102 "}".
namespace {
// One kind of override: the dictionary key of its xrecord, the string that opens each group, and
// the group code of the value.
struct LayerOverride {
  const char16_t* key;
  const char16_t* app;
  int code;
};
// The codes in these constants must equal the ones the setters below pass to newRb: overrideValue
// looks for kind.code and would walk past a value filed under another.
constexpr LayerOverride kColorOverride{u"ADSK_XREC_LAYER_COLOR_OVR", u"{ADSK_LYR_COLOR_OVERRIDE", 420};
constexpr LayerOverride kLinetypeOverride{u"ADSK_XREC_LAYER_LINETYPE_OVR", u"{ADSK_LYR_LINETYPE_OVERRIDE", 343};
constexpr LayerOverride kLineweightOverride{u"ADSK_XREC_LAYER_LINEWT_OVR", u"{ADSK_LYR_LINEWT_OVERRIDE", 91};
constexpr LayerOverride kAlphaOverride{u"ADSK_XREC_LAYER_ALPHA_OVR", u"{ADSK_LYR_ALPHA_OVERRIDE", 440};
constexpr LayerOverride kPlotStyleOverride{u"ADSK_XREC_LAYER_PSTYLE_OVR", u"{ADSK_LYR_PSTYLE_OVERRIDE", 390};
// hasOverrides goes through this list, so a kind left out of it would not be noticed there.
constexpr const LayerOverride* kLayerOverrides[] = {&kColorOverride, &kLinetypeOverride, &kLineweightOverride,
                                                    &kAlphaOverride, &kPlotStyleOverride};

// Finds the xrecord of one kind, or null when the layer has no extension dictionary or no such
// entry. Nothing is created here; setOverrideValue does that.
OdDbXrecordPtr overrideRecord(const OdDbObject& layer, const LayerOverride& kind, OdDb::OpenMode mode) {
  OdDbDictionaryPtr dict = OdDbDictionary::cast(layer.extensionDictionary().openObject());
  if (dict.isNull()) return OdDbXrecordPtr();
  return OdDbXrecord::cast(dict->getAt(OdString(kind.key), mode));
}

// The value a viewport's pair holds, or null.
OdResBufPtr overrideValue(const OdDbObject& layer, const LayerOverride& kind, const OdDbObjectId& viewport) {
  if (viewport.isNull()) return OdResBufPtr();
  OdDbXrecordPtr record = overrideRecord(layer, kind, OdDb::kForRead);
  if (record.isNull()) return OdResBufPtr();
  // True while the walk is inside the group of the viewport asked for. With groups for A and then
  // B, and B asked for, 335 A leaves it false and A's value is passed over; 335 B sets it and the
  // next value with kind.code is returned. A 102 resets it, whether it opens or closes a group.
  bool ours = false;
  for (OdResBufPtr rb = record->rbChain(); !rb.isNull(); rb = rb->next()) {
    if (rb->restype() == 102) ours = false;
    else if (rb->restype() == 335) ours = rb->getObjectId(layer.database()) == viewport;
    else if (ours && rb->restype() == kind.code) return rb;
  }
  return OdResBufPtr();
}

// Keeps value as the viewport's pair, in place of the one it had.
void setOverrideValue(OdDbObject& layer, const LayerOverride& kind, const OdDbObjectId& viewport, OdResBuf* value) {
  // Reading treats a null viewport as having no override, but a value to be written needs a
  // viewport to be filed under, and a database to hold the extension dictionary.
  if (viewport.isNull()) throw OdError(eNullObjectId);
  if (!layer.database()) throw OdError(eNotInDatabase);
  layer.assertWriteEnabled();
  // Comes before the lookup so that there is a dictionary for a new xrecord to go into.
  layer.createExtensionDictionary();
  OdDbXrecordPtr record = overrideRecord(layer, kind, OdDb::kForWrite);
  if (record.isNull()) {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(layer.extensionDictionary().openObject(OdDb::kForWrite));
    record = OdDbXrecord::createObject();
    dict->setAt(OdString(kind.key), record);
  }
  // The pairs of other viewports are kept as they are; this one's goes to the end.
  std::vector<OdResBufPtr> kept, pair;
  // pair gathers one group at a time and ours tells whether its 335 names this viewport. A group
  // is judged when the next one opens or the chain ends. With A and B filed and A being set, the
  // old A is dropped, B is kept and the new A is appended, giving B, A.
  bool ours = false;
  for (OdResBufPtr rb = record->rbChain(); !rb.isNull(); rb = rb->next()) {
    // A closing 102 still belongs to the group it ends, so just an opening one starts a new group.
    if (rb->restype() == 102 && rb->getString() != OdString(u"}")) {
      if (!pair.empty() && !ours) kept.insert(kept.end(), pair.begin(), pair.end());
      pair.clear();
      ours = false;
    }
    if (rb->restype() == 335) ours = ours || rb->getObjectId(layer.database()) == viewport;
    pair.push_back(rb);
  }
  if (!pair.empty() && !ours) kept.insert(kept.end(), pair.begin(), pair.end());
  OdResBufPtr viewportRb = OdResBuf::newRb(335);
  viewportRb->setObjectId(viewport);
  for (OdResBufPtr rb : {OdResBuf::newRb(102, OdString(kind.app)), viewportRb, OdResBufPtr(value), OdResBuf::newRb(102, OdString(u"}"))})
    kept.push_back(rb);
  // The kept buffers still carry links from the chain they were read from, which may lead into the
  // dropped group. All are linked again in their new order, after the walk over the old chain is
  // over.
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) kept[i]->setNext(kept[i + 1]);
  kept.back()->setNext(OdResBufPtr());
  record->setFromRbChain(kept.front().get());
}

// The isOverride argument of the getters below may be null when the caller does not need the
// answer.
void tell(bool* isOverride, bool value) {
  if (isOverride) *isOverride = value;
}
}  // namespace

OdCmColor OdDbLayerTableRecord::color(const OdDbObjectId& viewportId, bool* isOverride) const {
  // Without an override for this viewport the layer's own color is returned. Otherwise the group
  // holds the packed value that setColor took from color.color(), stored signed and cast back
  // here.
  OdResBufPtr rb = overrideValue(*this, kColorOverride, viewportId);
  tell(isOverride, !rb.isNull());
  if (rb.isNull()) return color();
  OdCmColor c;
  c.setColor(OdUInt32(rb->getInt32()));
  return c;
}

void OdDbLayerTableRecord::setColor(const OdCmColor& color, const OdDbObjectId& viewportId) {
  setOverrideValue(*this, kColorOverride, viewportId, OdResBuf::newRb(420, OdInt32(color.color())).get());
}

OdDbObjectId OdDbLayerTableRecord::linetypeObjectId(const OdDbObjectId& viewportId, bool* isOverride) const {
  OdResBufPtr rb = overrideValue(*this, kLinetypeOverride, viewportId);
  tell(isOverride, !rb.isNull());
  return rb.isNull() ? linetypeObjectId() : rb->getObjectId(database());
}

void OdDbLayerTableRecord::setLinetypeObjectId(const OdDbObjectId& linetypeId, const OdDbObjectId& viewportId) {
  OdResBufPtr rb = OdResBuf::newRb(343);
  // The linetype is filed as an id and not as a name, so the override survives a renaming of the
  // linetype.
  rb->setObjectId(linetypeId);
  setOverrideValue(*this, kLinetypeOverride, viewportId, rb.get());
}

OdDb::LineWeight OdDbLayerTableRecord::lineWeight(const OdDbObjectId& viewportId, bool* isOverride) const {
  OdResBufPtr rb = overrideValue(*this, kLineweightOverride, viewportId);
  // A weight the format has no value for reads as the layer's own.
  const OdInt32 weight = rb.isNull() ? 0 : rb->getInt32();
  // An out-of-range weight is reported as no override, although hasOverrides still counts it, as
  // it looks just for the group.
  const bool valid = !rb.isNull() && weight >= OdDb::kLnWtByLwDefault && weight <= OdDb::kLnWt211;
  tell(isOverride, valid);
  return valid ? OdDb::LineWeight(weight) : lineWeight();
}

void OdDbLayerTableRecord::setLineWeight(OdDb::LineWeight lineWeight, const OdDbObjectId& viewportId) {
  setOverrideValue(*this, kLineweightOverride, viewportId, OdResBuf::newRb(91, OdInt32(lineWeight)).get());
}

OdCmTransparency OdDbLayerTableRecord::transparency(const OdDbObjectId& viewportId, bool* isOverride) const {
  OdResBufPtr rb = overrideValue(*this, kAlphaOverride, viewportId);
  tell(isOverride, !rb.isNull());
  // The layer's own value and the override are in the same packed form, so one conversion serves
  // both. The setter below uses its counterpart, oddbTransparencyValue.
  return oddbTransparencyOf(rb.isNull() ? oddbLayerTransparencyValue(*this) : OdUInt32(rb->getInt32()));
}

void OdDbLayerTableRecord::setTransparency(const OdCmTransparency& transparency, const OdDbObjectId& viewportId) {
  setOverrideValue(*this, kAlphaOverride, viewportId, OdResBuf::newRb(440, OdInt32(oddbTransparencyValue(transparency))).get());
}

OdString OdDbLayerTableRecord::plotStyleName(const OdDbObjectId& viewportId, bool* isOverride) const {
  OdResBufPtr rb = overrideValue(*this, kPlotStyleOverride, viewportId);
  // The name is that of the placeholder's entry; one gone meanwhile leaves the layer's own.
  OdString name;
  // The override holds the id of a dictionary entry, and its name is looked up at each call, so an
  // entry that was renamed shows under its new name.
  if (!rb.isNull())
    if (OdDbDictionaryPtr names = OdDbDictionary::cast(database()->getPlotStyleNameDictionaryId().openObject()); !names.isNull())
      name = names->nameAt(rb->getObjectId(database()));
  tell(isOverride, !name.isEmpty());
  return name.isEmpty() ? plotStyleName() : name;
}

OdResult OdDbLayerTableRecord::setPlotStyleName(const OdString& name, const OdDbObjectId& viewportId) {
  // Checked here as well as in setOverrideValue, because the database is used before that call. A
  // name the dictionary does not know is reported as eKeyNotFound instead of thrown, and nothing
  // is written.
  if (viewportId.isNull()) throw OdError(eNullObjectId);
  if (!database()) throw OdError(eNotInDatabase);
  OdDbDictionaryPtr names = OdDbDictionary::cast(database()->getPlotStyleNameDictionaryId().openObject());
  const OdDbObjectId entry = names.isNull() ? OdDbObjectId() : names->getAt(name);
  if (entry.isNull()) return eKeyNotFound;
  OdResBufPtr rb = OdResBuf::newRb(390);
  rb->setObjectId(entry);
  setOverrideValue(*this, kPlotStyleOverride, viewportId, rb.get());
  return eOk;
}

// True as soon as one kind has a value filed for the viewport, whether or not its getter would
// still accept it. A null viewport gives false.
bool OdDbLayerTableRecord::hasOverrides(const OdDbObjectId& viewportId) const {
  for (const LayerOverride* kind : kLayerOverrides)
    if (!overrideValue(*this, *kind, viewportId).isNull()) return true;
  return false;
}

OdResult OdDbLayerTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbSymbolTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  // The fields come in the order in which dwgOutFields writes them, with no tags between them, so
  // the two methods have to change together.
  m_color.dwgIn(filer);
  m_linetypeId = filer->rdHardPointerId();
  const OdInt16 lw = filer->rdInt16();
  if (lw < OdDb::kLnWtByLwDefault || lw > OdDb::kLnWt211) return eInvalidInput;  // no such weight: damage
  m_lineWeight = static_cast<OdDb::LineWeight>(lw);
  m_description = filer->rdString();
  m_plotStyleName = filer->rdString();
  // One bit for each switch, as packed by dwgOutFields: 9 is 1 + 8, a layer that is off and
  // plottable with the other four switches false.
  OdInt16 flags = filer->rdInt16();
  m_off = flags & 1;
  m_frozen = flags & 2;
  m_locked = flags & 4;
  m_plottable = flags & 8;
  m_hidden = flags & 16;
  m_vpdflt = flags & 32;
  return eOk;
}

void OdDbLayerTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::dwgOutFields(filer);
  m_color.dwgOut(filer);
  filer->wrHardPointerId(m_linetypeId);
  filer->wrInt16(static_cast<OdInt16>(m_lineWeight));
  filer->wrString(m_description);
  filer->wrString(m_plotStyleName);
  filer->wrInt16(static_cast<OdInt16>((m_off ? 1 : 0) | (m_frozen ? 2 : 0) | (m_locked ? 4 : 0) |
                                      (m_plottable ? 8 : 0) | (m_hidden ? 16 : 0) | (m_vpdflt ? 32 : 0)));
}

OdDbLinetypeTableRecord::OdDbLinetypeTableRecord() = default;
OdDbLinetypeTableRecord::~OdDbLinetypeTableRecord() = default;
KITDB_GET(OdDbLinetypeTableRecord, OdString, comments, m_comments)
KITDB_SET(OdDbLinetypeTableRecord, const OdString&, setComments, m_comments)
KITDB_GET(OdDbLinetypeTableRecord, double, patternLength, m_patternLength)
KITDB_SET(OdDbLinetypeTableRecord, double, setPatternLength, m_patternLength)
KITDB_GET(OdDbLinetypeTableRecord, bool, isScaledToFit, m_scaledToFit)
KITDB_SET(OdDbLinetypeTableRecord, bool, setIsScaledToFit, m_scaledToFit)
int OdDbLinetypeTableRecord::numDashes() const {
  assertReadEnabled();
  return static_cast<int>(m_dashes.size());
}
// Takes 0 to 12 dashes, the limit that dwgInFields also applies to filed linetypes. Shrinking
// drops dashes from the end; growing adds ones with the default values of Dash.
void OdDbLinetypeTableRecord::setNumDashes(int count) {
  if (count < 0 || count > 12) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_dashes.resize(static_cast<std::size_t>(count));
}
// The reference leads into m_dashes, so it should not be held across setNumDashes or dwgInFields,
// which resize or replace the vector.
const OdDbLinetypeTableRecord::Dash& OdDbLinetypeTableRecord::dashAt(int index) const {
  assertReadEnabled();
  if (index < 0 || index >= static_cast<int>(m_dashes.size())) throw OdError_InvalidIndex();
  return m_dashes[static_cast<std::size_t>(index)];
}
OdDbLinetypeTableRecord::Dash& OdDbLinetypeTableRecord::dashForWrite(int index) {
  // The index is checked before the write assertion, so a bad one is refused without getting that
  // far.
  if (index < 0 || index >= static_cast<int>(m_dashes.size())) throw OdError_InvalidIndex();
  assertWriteEnabled();
  return m_dashes[static_cast<std::size_t>(index)];
}
// These pairs hold no checks of their own: reading goes through dashAt and writing through
// dashForWrite, which check both the index and the open mode.
double OdDbLinetypeTableRecord::dashLengthAt(int i) const { return dashAt(i).length; }
void OdDbLinetypeTableRecord::setDashLengthAt(int i, double v) { dashForWrite(i).length = v; }
OdDbObjectId OdDbLinetypeTableRecord::shapeStyleAt(int i) const { return dashAt(i).shapeStyle; }
void OdDbLinetypeTableRecord::setShapeStyleAt(int i, const OdDbObjectId& v) { dashForWrite(i).shapeStyle = v; }
OdUInt16 OdDbLinetypeTableRecord::shapeNumberAt(int i) const { return dashAt(i).shapeNumber; }
void OdDbLinetypeTableRecord::setShapeNumberAt(int i, OdUInt16 v) { dashForWrite(i).shapeNumber = v; }
OdGeVector2d OdDbLinetypeTableRecord::shapeOffsetAt(int i) const { return dashAt(i).shapeOffset; }
void OdDbLinetypeTableRecord::setShapeOffsetAt(int i, const OdGeVector2d& v) { dashForWrite(i).shapeOffset = v; }
double OdDbLinetypeTableRecord::shapeScaleAt(int i) const { return dashAt(i).shapeScale; }
void OdDbLinetypeTableRecord::setShapeScaleAt(int i, double v) { dashForWrite(i).shapeScale = v; }
double OdDbLinetypeTableRecord::shapeRotationAt(int i) const { return dashAt(i).shapeRotation; }
void OdDbLinetypeTableRecord::setShapeRotationAt(int i, double v) { dashForWrite(i).shapeRotation = v; }
OdString OdDbLinetypeTableRecord::textAt(int i) const { return dashAt(i).text; }
void OdDbLinetypeTableRecord::setTextAt(int i, const OdString& v) { dashForWrite(i).text = v; }

OdResult OdDbLinetypeTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbSymbolTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  // Everything is read into locals and assigned at the end, so a dash count outside 0 to 12 leaves
  // the pattern as it was. The name has been read by the base class by then.
  OdString comments = filer->rdString();
  double patternLength = filer->rdDouble();
  bool scaledToFit = filer->rdBool();
  OdInt32 n = filer->rdInt32();
  if (n < 0 || n > 12) return eInvalidInput;
  std::vector<Dash> dashes(static_cast<std::size_t>(n));
  for (Dash& d : dashes) {
    d.length = filer->rdDouble();
    d.shapeStyle = filer->rdHardPointerId();
    // Filed as a signed 16-bit value and cast back: 40000 is written as -25536 and reads as 40000
    // again.
    d.shapeNumber = static_cast<OdUInt16>(filer->rdInt16());
    d.shapeOffset = filer->rdVector2d();
    d.shapeScale = filer->rdDouble();
    d.shapeRotation = filer->rdDouble();
    d.text = filer->rdString();
  }
  m_comments = comments;
  m_patternLength = patternLength;
  m_scaledToFit = scaledToFit;
  m_dashes = std::move(dashes);
  return eOk;
}

void OdDbLinetypeTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::dwgOutFields(filer);
  filer->wrString(m_comments);
  filer->wrDouble(m_patternLength);
  filer->wrBool(m_scaledToFit);
  filer->wrInt32(static_cast<OdInt32>(m_dashes.size()));
  for (const Dash& d : m_dashes) {
    filer->wrDouble(d.length);
    filer->wrHardPointerId(d.shapeStyle);
    filer->wrInt16(static_cast<OdInt16>(d.shapeNumber));
    filer->wrVector2d(d.shapeOffset);
    filer->wrDouble(d.shapeScale);
    filer->wrDouble(d.shapeRotation);
    filer->wrString(d.text);
  }
}

OdDbTextStyleTableRecord::OdDbTextStyleTableRecord() = default;
OdDbTextStyleTableRecord::~OdDbTextStyleTableRecord() = default;
KITDB_GET(OdDbTextStyleTableRecord, double, textSize, m_textSize)
KITDB_SET(OdDbTextStyleTableRecord, double, setTextSize, m_textSize)
KITDB_GET(OdDbTextStyleTableRecord, double, xScale, m_xScale)
KITDB_SET(OdDbTextStyleTableRecord, double, setXScale, m_xScale)
KITDB_GET(OdDbTextStyleTableRecord, double, obliquingAngle, m_oblique)
KITDB_SET(OdDbTextStyleTableRecord, double, setObliquingAngle, m_oblique)
KITDB_GET(OdDbTextStyleTableRecord, double, priorSize, m_priorSize)
KITDB_SET(OdDbTextStyleTableRecord, double, setPriorSize, m_priorSize)
KITDB_GET(OdDbTextStyleTableRecord, OdString, fileName, m_fileName)
KITDB_SET(OdDbTextStyleTableRecord, const OdString&, setFileName, m_fileName)
KITDB_GET(OdDbTextStyleTableRecord, OdString, bigFontFileName, m_bigFontFileName)
KITDB_SET(OdDbTextStyleTableRecord, const OdString&, setBigFontFileName, m_bigFontFileName)
KITDB_GET(OdDbTextStyleTableRecord, bool, isShapeFile, m_shapeFile)
KITDB_SET(OdDbTextStyleTableRecord, bool, setIsShapeFile, m_shapeFile)
KITDB_GET(OdDbTextStyleTableRecord, bool, isVertical, m_vertical)
KITDB_SET(OdDbTextStyleTableRecord, bool, setIsVertical, m_vertical)
KITDB_GET(OdDbTextStyleTableRecord, OdUInt8, flagBits, m_flagBits)
KITDB_SET(OdDbTextStyleTableRecord, OdUInt8, setFlagBits, m_flagBits)

bool OdDbTextStyleTableRecord::isBackwards() const { return (flagBits() & 2) != 0; }
// Bit 2 of the flag byte means backwards and bit 4 upside down. setFlagBits replaces the whole
// byte, so the other bits are read and passed along: from 4, setting backwards gives 6, and
// clearing it gives 4 again.
void OdDbTextStyleTableRecord::setIsBackwards(bool backwards) {
  setFlagBits(static_cast<OdUInt8>(backwards ? flagBits() | 2 : flagBits() & ~2));
}
bool OdDbTextStyleTableRecord::isUpsideDown() const { return (flagBits() & 4) != 0; }
void OdDbTextStyleTableRecord::setIsUpsideDown(bool upsideDown) {
  setFlagBits(static_cast<OdUInt8>(upsideDown ? flagBits() | 4 : flagBits() & ~4));
}

// Sets the five typeface properties together under one write check. The font file names are
// separate fields and stay as they are.
void OdDbTextStyleTableRecord::setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitch) {
  assertWriteEnabled();
  m_typeface = typeface;
  m_bold = bold;
  m_italic = italic;
  m_charset = charset;
  m_pitchAndFamily = pitch;
}

void OdDbTextStyleTableRecord::font(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitch) const {
  assertReadEnabled();
  typeface = m_typeface;
  bold = m_bold;
  italic = m_italic;
  charset = m_charset;
  pitch = m_pitchAndFamily;
}

OdResult OdDbTextStyleTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbSymbolTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  // Same order as in dwgOutFields: the numbers, the three strings, the four switches, then flag
  // bits, charset and pitch.
  m_textSize = filer->rdDouble();
  m_xScale = filer->rdDouble();
  m_oblique = filer->rdDouble();
  m_priorSize = filer->rdDouble();
  m_fileName = filer->rdString();
  m_bigFontFileName = filer->rdString();
  m_typeface = filer->rdString();
  m_shapeFile = filer->rdBool();
  m_vertical = filer->rdBool();
  m_bold = filer->rdBool();
  m_italic = filer->rdBool();
  // The flag byte passes through a signed 8-bit value; the cast brings back bits above 127, so 200
  // is filed as -56 and read as 200.
  m_flagBits = static_cast<OdUInt8>(filer->rdInt8());
  m_charset = filer->rdInt32();
  m_pitchAndFamily = filer->rdInt32();
  return eOk;
}

void OdDbTextStyleTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::dwgOutFields(filer);
  filer->wrDouble(m_textSize);
  filer->wrDouble(m_xScale);
  filer->wrDouble(m_oblique);
  filer->wrDouble(m_priorSize);
  filer->wrString(m_fileName);
  filer->wrString(m_bigFontFileName);
  filer->wrString(m_typeface);
  filer->wrBool(m_shapeFile);
  filer->wrBool(m_vertical);
  filer->wrBool(m_bold);
  filer->wrBool(m_italic);
  filer->wrInt8(static_cast<OdInt8>(m_flagBits));
  filer->wrInt32(m_charset);
  filer->wrInt32(m_pitchAndFamily);
}

OdDbAbstractViewTableRecord::OdDbAbstractViewTableRecord() = default;
OdDbAbstractViewTableRecord::~OdDbAbstractViewTableRecord() = default;
KITDB_GET(OdDbAbstractViewTableRecord, OdGePoint2d, centerPoint, m_center)
KITDB_SET(OdDbAbstractViewTableRecord, const OdGePoint2d&, setCenterPoint, m_center)
KITDB_GET(OdDbAbstractViewTableRecord, double, height, m_height)
KITDB_SET(OdDbAbstractViewTableRecord, double, setHeight, m_height)
KITDB_GET(OdDbAbstractViewTableRecord, double, width, m_width)
KITDB_SET(OdDbAbstractViewTableRecord, double, setWidth, m_width)
KITDB_GET(OdDbAbstractViewTableRecord, OdGePoint3d, target, m_target)
KITDB_SET(OdDbAbstractViewTableRecord, const OdGePoint3d&, setTarget, m_target)
KITDB_GET(OdDbAbstractViewTableRecord, OdGeVector3d, viewDirection, m_direction)
KITDB_SET(OdDbAbstractViewTableRecord, const OdGeVector3d&, setViewDirection, m_direction)
KITDB_GET(OdDbAbstractViewTableRecord, double, viewTwist, m_twist)
KITDB_SET(OdDbAbstractViewTableRecord, double, setViewTwist, m_twist)
KITDB_GET(OdDbAbstractViewTableRecord, double, lensLength, m_lens)
KITDB_SET(OdDbAbstractViewTableRecord, double, setLensLength, m_lens)

OdResult OdDbAbstractViewTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbSymbolTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  // OdDbViewportTableRecord reads its own fields right after these, so a field added or moved here
  // shifts its data as well.
  m_center = filer->rdPoint2d();
  m_height = filer->rdDouble();
  m_width = filer->rdDouble();
  m_target = filer->rdPoint3d();
  m_direction = filer->rdVector3d();
  m_twist = filer->rdDouble();
  m_lens = filer->rdDouble();
  return eOk;
}

void OdDbAbstractViewTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::dwgOutFields(filer);
  filer->wrPoint2d(m_center);
  filer->wrDouble(m_height);
  filer->wrDouble(m_width);
  filer->wrPoint3d(m_target);
  filer->wrVector3d(m_direction);
  filer->wrDouble(m_twist);
  filer->wrDouble(m_lens);
}

OdDbViewTableRecord::OdDbViewTableRecord() = default;
OdDbViewTableRecord::~OdDbViewTableRecord() = default;

OdDbViewportTableRecord::OdDbViewportTableRecord() = default;
OdDbViewportTableRecord::~OdDbViewportTableRecord() = default;
KITDB_GET(OdDbViewportTableRecord, OdGePoint2d, lowerLeftCorner, m_lowerLeft)
KITDB_SET(OdDbViewportTableRecord, const OdGePoint2d&, setLowerLeftCorner, m_lowerLeft)
KITDB_GET(OdDbViewportTableRecord, OdGePoint2d, upperRightCorner, m_upperRight)
KITDB_SET(OdDbViewportTableRecord, const OdGePoint2d&, setUpperRightCorner, m_upperRight)
KITDB_GET(OdDbViewportTableRecord, OdGeVector2d, snapIncrements, m_snapIncrements)
KITDB_SET(OdDbViewportTableRecord, const OdGeVector2d&, setSnapIncrements, m_snapIncrements)
KITDB_GET(OdDbViewportTableRecord, bool, snapEnabled, m_snapEnabled)
KITDB_SET(OdDbViewportTableRecord, bool, setSnapEnabled, m_snapEnabled)
KITDB_GET(OdDbViewportTableRecord, OdGePoint2d, snapBase, m_snapBase)
KITDB_SET(OdDbViewportTableRecord, const OdGePoint2d&, setSnapBase, m_snapBase)
KITDB_GET(OdDbViewportTableRecord, double, snapAngle, m_snapAngle)
KITDB_SET(OdDbViewportTableRecord, double, setSnapAngle, m_snapAngle)
KITDB_GET(OdDbViewportTableRecord, OdGeVector2d, gridIncrements, m_gridIncrements)
KITDB_SET(OdDbViewportTableRecord, const OdGeVector2d&, setGridIncrements, m_gridIncrements)
KITDB_GET(OdDbViewportTableRecord, bool, gridEnabled, m_gridEnabled)
KITDB_SET(OdDbViewportTableRecord, bool, setGridEnabled, m_gridEnabled)
KITDB_GET(OdDbViewportTableRecord, bool, iconEnabled, m_iconEnabled)
KITDB_SET(OdDbViewportTableRecord, bool, setIconEnabled, m_iconEnabled)
KITDB_GET(OdDbViewportTableRecord, bool, iconAtOrigin, m_iconAtOrigin)
KITDB_SET(OdDbViewportTableRecord, bool, setIconAtOrigin, m_iconAtOrigin)

OdResult OdDbViewportTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbAbstractViewTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  // Both increments come before the snap base and angle, in the order dwgOutFields writes them and
  // not the order of the accessors above.
  m_lowerLeft = filer->rdPoint2d();
  m_upperRight = filer->rdPoint2d();
  m_snapIncrements = filer->rdVector2d();
  m_gridIncrements = filer->rdVector2d();
  m_snapBase = filer->rdPoint2d();
  m_snapAngle = filer->rdDouble();
  // Packed as in dwgOutFields: 5 is 1 + 4, snap and icon on, grid and icon at origin off.
  OdInt16 flags = filer->rdInt16();
  m_snapEnabled = flags & 1;
  m_gridEnabled = flags & 2;
  m_iconEnabled = flags & 4;
  m_iconAtOrigin = flags & 8;
  return eOk;
}

void OdDbViewportTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbAbstractViewTableRecord::dwgOutFields(filer);
  filer->wrPoint2d(m_lowerLeft);
  filer->wrPoint2d(m_upperRight);
  filer->wrVector2d(m_snapIncrements);
  filer->wrVector2d(m_gridIncrements);
  filer->wrPoint2d(m_snapBase);
  filer->wrDouble(m_snapAngle);
  filer->wrInt16(static_cast<OdInt16>((m_snapEnabled ? 1 : 0) | (m_gridEnabled ? 2 : 0) | (m_iconEnabled ? 4 : 0) |
                                      (m_iconAtOrigin ? 8 : 0)));
}

OdDbUCSTableRecord::OdDbUCSTableRecord() = default;
OdDbUCSTableRecord::~OdDbUCSTableRecord() = default;
KITDB_GET(OdDbUCSTableRecord, OdGePoint3d, origin, m_origin)
KITDB_SET(OdDbUCSTableRecord, const OdGePoint3d&, setOrigin, m_origin)
KITDB_GET(OdDbUCSTableRecord, OdGeVector3d, xAxis, m_xAxis)
KITDB_SET(OdDbUCSTableRecord, const OdGeVector3d&, setXAxis, m_xAxis)
KITDB_GET(OdDbUCSTableRecord, OdGeVector3d, yAxis, m_yAxis)
KITDB_SET(OdDbUCSTableRecord, const OdGeVector3d&, setYAxis, m_yAxis)

OdResult OdDbUCSTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbSymbolTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  m_origin = filer->rdPoint3d();
  // The axes are taken as filed, and the setters do not check them either: whether they are unit
  // vectors and perpendicular is up to whoever sets them.
  m_xAxis = filer->rdVector3d();
  m_yAxis = filer->rdVector3d();
  return eOk;
}

void OdDbUCSTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::dwgOutFields(filer);
  filer->wrPoint3d(m_origin);
  filer->wrVector3d(m_xAxis);
  filer->wrVector3d(m_yAxis);
}

OdDbRegAppTableRecord::OdDbRegAppTableRecord() = default;
OdDbRegAppTableRecord::~OdDbRegAppTableRecord() = default;

// ---- OdDbBlockTableRecord -----------------------------------------------------------------------------

OdDbBlockTableRecord::OdDbBlockTableRecord() = default;
OdDbBlockTableRecord::~OdDbBlockTableRecord() = default;

// The string is made at the first call and lives as long as the program, so the reference may be
// kept. isLayout compares names with it, ignoring case.
const OdString& OdDbBlockTableRecord::modelSpaceStr() {
  static const OdString s(u"*Model_Space");
  return s;
}
const OdString& OdDbBlockTableRecord::paperSpaceStr() {
  static const OdString s(u"*Paper_Space");
  return s;
}

// Puts an entity into this block and returns its id. The block itself must be resident. An entity
// already resident is accepted if it belongs to the same database and has no owner or this block
// as owner; one owned by another block is refused with eAlreadyInDb.
OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity) {
  if (!entity) throw OdError(eNullObjectPointer);
  if (!isDBRO()) throw OdError(eNotInDatabase);
  assertWriteEnabled();
  if (entity->isDBRO()) {
    if (entity->database() != database()) throw OdError(eWrongDatabase);
    if (!entity->ownerId().isNull() && entity->ownerId() != objectId()) throw OdError(eAlreadyInDb);
  }
  OdDbObjectId id = kitdb::adopt(this, entity);
  // The listed mark on the stub spares a search of the whole list for a new entity. It says that
  // the id was put into some list, not which one, so a marked id still has to be searched for
  // here.
  OdDbStub* stub = id.stub();
  std::vector<OdDbObjectId>& list = entityList();
  // Only an id that was ever listed can be in the list already (appended twice, read from a file).
  if (!stub->listed || std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  stub->listed = true;
  return id;
}

// Makes the vector when it is first needed. Iterators and the undo filer may hold the same vector
// along with a count of its first entries, so add at the end only: removing or reordering in place
// would change what they see. To replace the contents, give m_entities a new vector as dwgInFields
// does.
std::vector<OdDbObjectId>& OdDbBlockTableRecord::entityList() {
  if (!m_entities) m_entities = std::make_shared<std::vector<OdDbObjectId>>();
  return *m_entities;
}

// Returns a copy of the ids, erased entities included.
OdDbObjectIdArray OdDbBlockTableRecord::entityIds() const {
  OdDbObjectIdArray ids;
  if (!m_entities) return ids;
  ids.reserve(static_cast<unsigned int>(m_entities->size()));
  for (const OdDbObjectId& id : *m_entities) ids.push_back(id);
  return ids;
}

namespace {
// The first entities of a record's list, shared with the record: the ones appended later are not walked.
struct EntityPrefix {
  // Shares ownership, so the ids stay alive for a walk even if the record gets another vector.
  // Entries are reached through the vector at each access, so its growing and moving its storage
  // does not matter.
  std::shared_ptr<const std::vector<OdDbObjectId>> list;
  // Fixed when the walk begins. Zero, as for a block without a list, also keeps the null list from
  // being read.
  std::size_t count = 0;
  std::size_t size() const { return count; }
  const OdDbObjectId& operator[](int i) const { return (*list)[static_cast<std::size_t>(i)]; }
};

class EntityIterator : public IdArrayIterator<OdDbObjectIterator, EntityPrefix> {
public:
  OdDbObjectId objectId() const override { return currentId(); }
  OdDbEntityPtr entity(OdDb::OpenMode mode, bool openErased) override {
    if (done()) return OdDbEntityPtr();
    return OdDbEntity::cast(ids[pos].openObject(mode, openErased));
  }
};
}  // namespace

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const {
  assertReadEnabled();
  OdSmartPtr<OdRxObjectImpl<EntityIterator>> it = OdRxObjectImpl<EntityIterator>::createObject();
  // Takes a pointer and a count instead of copying the ids, so starting a walk costs the same for
  // a large block. It has to precede start, which reads them.
  if (m_entities) it->ids = {m_entities, m_entities->size()};
  it->start(atBeginning, skipErased);
  return OdDbObjectIteratorPtr(it.get());
}

KITDB_GET(OdDbBlockTableRecord, OdGePoint3d, origin, m_origin)
KITDB_SET(OdDbBlockTableRecord, const OdGePoint3d&, setOrigin, m_origin)
KITDB_GET(OdDbBlockTableRecord, OdString, comments, m_comments)
KITDB_SET(OdDbBlockTableRecord, const OdString&, setComments, m_comments)
KITDB_GET(OdDbBlockTableRecord, OdString, pathName, m_pathName)
KITDB_SET(OdDbBlockTableRecord, const OdString&, setPathName, m_pathName)
KITDB_GET(OdDbBlockTableRecord, OdDbObjectId, getLayoutId, m_layoutId)
KITDB_SET(OdDbBlockTableRecord, const OdDbObjectId&, setLayoutId, m_layoutId)
KITDB_GET(OdDbBlockTableRecord, OdDb::UnitsValue, blockInsertUnits, m_insertUnits)
KITDB_SET(OdDbBlockTableRecord, OdDb::UnitsValue, setBlockInsertUnits, m_insertUnits)
KITDB_GET(OdDbBlockTableRecord, bool, isFromOverlayReference, m_overlaid)
KITDB_SET(OdDbBlockTableRecord, bool, setOverlaid, m_overlaid)
KITDB_GET(OdDbBlockTableRecord, bool, isUnloaded, m_unloaded)
KITDB_SET(OdDbBlockTableRecord, bool, setIsUnloaded, m_unloaded)

OdDbDatabase* OdDbBlockTableRecord::xrefDatabase(bool) const {
  // A database still held is not handed out once the block no longer counts as an external
  // reference. The bool argument has no effect. The record keeps its own hold on the database
  // behind the pointer.
  assertReadEnabled();
  return isFromExternalReference() ? m_xrefDb.get() : nullptr;
}

OdDb::XrefStatus OdDbBlockTableRecord::xrefStatus() const {
  assertReadEnabled();
  if (!isFromExternalReference()) return OdDb::kXrfNotAnXref;
  // The order matters: unloaded wins even if a drawing is held, and a held drawing then means
  // resolved. With no drawing, a stored kXrfResolved is out of date and is answered as
  // kXrfUnresolved, while other stored states pass through.
  if (m_unloaded) return OdDb::kXrfUnloaded;
  return m_xrefDb.isNull() ? (m_xrefStatus == OdDb::kXrfResolved ? OdDb::kXrfUnresolved : m_xrefStatus)
                           : OdDb::kXrfResolved;
}

bool OdDbBlockTableRecord::hasPreviewIcon() const {
  assertReadEnabled();
  return !m_previewIcon.isEmpty();
}
void OdDbBlockTableRecord::getPreviewIcon(OdUInt8Array& icon) const {
  assertReadEnabled();
  icon = m_previewIcon;
}
void OdDbBlockTableRecord::setPreviewIcon(const OdUInt8Array& icon) {
  assertWriteEnabled();
  m_previewIcon = icon;
}

bool OdDbBlockTableRecord::subWorldDraw(OdGiWorldDraw* wd) const {
  assertReadEnabled();
  // A loaded reference is drawn as the model space of its own drawing, and the entities listed in
  // this record are not visited.
  if (m_xrefDb && isFromExternalReference()) {
    OdDbObjectPtr model = m_xrefDb->getModelSpaceId().openObject(OdDb::kForRead);
    if (!model.isNull() && wd) wd->geometry().draw(model.get());
    return true;
  }
  // The list as it is now: what a drawn entity appends is not met.
  const std::shared_ptr<std::vector<OdDbObjectId>> entities = m_entities;
  if (!wd || !entities) return true;
  // The count is taken once, and each id below is copied out of the vector, because an append made
  // during drawing may move its storage. The local shared pointer keeps the vector alive if the
  // record gets another.
  const size_t count = entities->size();
  for (size_t i = 0; i < count; ++i) {
    const OdDbObjectId id = (*entities)[i];
    // An aborted regeneration ends the loop early, but the method still returns true.
    if (wd->regenAbort()) break;
    if (id.isErased()) continue;
    OdDbObjectPtr e = id.openObject();
    if (!e.isNull()) wd->geometry().draw(e.get());
  }
  return true;
}

// Opens the live entities in turn until it meets a definition. The class name is compared exactly,
// so an object of a derived class does not count.
bool OdDbBlockTableRecord::hasAttributeDefinitions() const {
  assertReadEnabled();
  if (!m_entities) return false;
  for (const OdDbObjectId& id : *m_entities) {
    if (id.isErased()) continue;
    OdDbObjectPtr e = id.openObject();
    if (!e.isNull() && e->isA()->name() == u"OdDbAttributeDefinition") return true;
  }
  return false;
}

void OdDbBlockTableRecord::getBlockReferenceIds(OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  ids = kitdb::placementsOf(this);
}

// A star followed by at least one more character, unless the block is a layout: "*U12" is
// anonymous, while "*" and "*Model_Space" are not.
bool OdDbBlockTableRecord::isAnonymous() const {
  OdString name = getName();
  return name.getLength() > 1 && name[0] == u'*' && !isLayout();
}

// A layout id is enough by itself; otherwise the name decides. Model space has to match in full,
// but paper space by its first 12 characters, the length of "*Paper_Space", so "*Paper_Space3" is
// a layout too.
bool OdDbBlockTableRecord::isLayout() const {
  OdString name = getName();
  if (!m_layoutId.isNull()) return true;
  return name.iCompare(modelSpaceStr().c_str()) == 0 || name.left(12).iCompare(paperSpaceStr().c_str()) == 0;
}

namespace {
// The reference part of a block record: version 1, then bit 1 overlay and bit 2 unloaded.
struct ReferenceFlags {
  bool overlaid = false;
  bool unloaded = false;
  // Refuses any version but 1 and any bit beyond the two known ones: 3 sets both, while 4 leaves 4
  // & ~3 = 4 and fails. The fields are assigned after that check.
  bool read(OdDbDwgFiler* filer) {
    const OdInt16 version = filer->rdInt16();
    const OdInt16 bits = filer->rdInt16();
    if (version != 1 || (bits & ~3) != 0) return false;
    overlaid = (bits & 1) != 0;
    unloaded = (bits & 2) != 0;
    return true;
  }
  // Kept apart from read so that the caller can hold the flags back until the rest of the record
  // has been accepted.
  void assignTo(bool& overlaidOut, bool& unloadedOut) const {
    overlaidOut = overlaid;
    unloadedOut = unloaded;
  }
  static void write(OdDbDwgFiler* filer, bool overlaid, bool unloaded) {
    filer->wrInt16(1);
    filer->wrInt16(static_cast<OdInt16>((overlaid ? 1 : 0) | (unloaded ? 2 : 0)));
  }
};
}  // namespace

OdResult OdDbBlockTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbSymbolTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  m_origin = filer->rdPoint3d();
  m_comments = filer->rdString();
  // Compared with the filed path further down, to tell whether a drawing now held still belongs to
  // the reference being restored.
  const OdString pathBefore = m_pathName;
  m_pathName = filer->rdString();
  m_layoutId = filer->rdSoftPointerId();
  const OdInt16 units = filer->rdInt16();
  if (units < OdDb::kUnitsUndefined || units > OdDb::kUnitsKilometers) return eInvalidInput;  // no such units
  m_insertUnits = static_cast<OdDb::UnitsValue>(units);
  OdInt32 iconSize = filer->rdInt32();
  // The limit is 16,777,216 bytes, tested before the buffer is made.
  if (iconSize < 0 || iconSize > (1 << 24)) return eInvalidInput;  // a damaged size is not allocated
  std::vector<OdUInt8> icon(static_cast<std::size_t>(iconSize));
  filer->rdBytes(icon.data(), static_cast<OdUInt32>(iconSize));
  m_previewIcon.clear();
  for (OdUInt8 b : icon) m_previewIcon.push_back(b);
  // From here the data has two layouts. The undo filer carries the entity list beside the stream,
  // as a shared vector and a count, so just the flags follow; other filers go on with the ids and
  // then the flags.
  if (auto* undo = dynamic_cast<OdDbUndoFiler*>(filer)) {
    // Suppose 3 entities were in the list when it was filed and 2 were appended since: the size 5
    // differs from the count 3, so the record gets a new vector with the first 3. The longer one
    // is not cut, since iterators or other undo steps may still share it.
    ReferenceFlags flags;
    if (!flags.read(filer)) return eInvalidInput;
    // The vector itself while nothing was appended to it since; else a copy of the entries there were.
    if (!undo->entities || undo->entities->size() == undo->entityCount)
      m_entities = undo->entities;
    else
      m_entities = std::make_shared<std::vector<OdDbObjectId>>(
          undo->entities->begin(), undo->entities->begin() + static_cast<std::ptrdiff_t>(undo->entityCount));
    flags.assignTo(m_overlaid, m_unloaded);
    // A reference loaded then comes back loaded as its file now is, as a reload reads it (the history holds
    // no drawing); one loaded since from the same path stays. One whose file was not found then is looked
    // for again: the file may be back. Not found until the load finds it, so that a load that never runs
    // leaves it to be looked for again.
    if (m_pathName.isEmpty() || m_unloaded) {
      m_xrefDb = nullptr;
      if (m_unloaded) m_xrefStatus = OdDb::kXrfUnloaded;
    } else if (m_xrefDb.isNull() || m_pathName.iCompare(pathBefore) != 0) {
      // Reached when no drawing is held, or the one held came from another path, compared without
      // case. A held drawing with the same path skips this branch and keeps its status as well.
      m_xrefDb = nullptr;
      // loadAgain is left on the filer as a request; no loading happens in this method. Other
      // filed states, such as kXrfUnresolved, are put back as they were without a load.
      undo->loadAgain = undo->xrefStatus == OdDb::kXrfResolved || undo->xrefStatus == OdDb::kXrfFileNotFound;
      m_xrefStatus = undo->loadAgain ? OdDb::kXrfFileNotFound : undo->xrefStatus;
    }
    return eOk;
  }
  OdInt32 n = filer->rdInt32();
  if (n < 0) return eInvalidInput;
  // A new vector, because the present one may be shared with iterators and undo steps.
  auto ids = std::make_shared<std::vector<OdDbObjectId>>();
  // A damaged count reserves little: the list grows as the ids are read.
  ids->reserve(static_cast<std::size_t>(std::min<OdInt32>(n, 4096)));
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    OdDbObjectId id = filer->rdHardOwnershipId();
    if (id.isNull()) continue;
    ids->push_back(id);
    // Without the mark, appendOdDbEntity would take the id for a new one, skip its search and list
    // the entity twice.
    id.stub()->listed = true;
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // Records filed before references were loaded end with their entities.
  ReferenceFlags flags;
  // A memory filer already at its end means that the record has no flags, and both stay false.
  // With any other filer the flags have to be there.
  auto* memory = dynamic_cast<OdDbMemoryFiler*>(filer);
  if ((!memory || !memory->atEnd()) && !flags.read(filer)) return eInvalidInput;
  // Assigned after the ids and the flags were both read, so a failure in either leaves the old
  // list and flags in place.
  m_entities = std::move(ids);
  flags.assignTo(m_overlaid, m_unloaded);
  return eOk;
}

void OdDbBlockTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  // The order from here on is the one dwgInFields expects, including the split for the undo filer,
  // so both methods have to be changed together.
  OdDbSymbolTableRecord::dwgOutFields(filer);
  filer->wrPoint3d(m_origin);
  filer->wrString(m_comments);
  filer->wrString(m_pathName);
  filer->wrSoftPointerId(m_layoutId);
  filer->wrInt16(static_cast<OdInt16>(m_insertUnits));
  filer->wrInt32(static_cast<OdInt32>(m_previewIcon.size()));
  filer->wrBytes(m_previewIcon.getPtr(), m_previewIcon.size());
  if (auto* undo = dynamic_cast<OdDbUndoFiler*>(filer)) {
    ReferenceFlags::write(filer, m_overlaid, m_unloaded);
    // The vector is handed over instead of its ids, so an undo step costs the same however many
    // entities the block has. The count goes with it because later appends grow this same vector.
    undo->entities = m_entities;
    undo->entityCount = m_entities ? m_entities->size() : 0;
    // Files the status as xrefStatus would report it: resolved without a drawing becomes
    // unresolved, so that undoing does not ask for the load of a reference that was not loaded
    // then.
    undo->xrefStatus = m_xrefDb.isNull() && m_xrefStatus == OdDb::kXrfResolved ? OdDb::kXrfUnresolved : m_xrefStatus;
    return;
  }
  filer->wrInt32(m_entities ? static_cast<OdInt32>(m_entities->size()) : 0);
  if (m_entities)
    for (const OdDbObjectId& id : *m_entities) filer->wrHardOwnershipId(id);
  // The flags stay last, since dwgInFields takes the end of the data after the ids to mean that
  // there are none.
  ReferenceFlags::write(filer, m_overlaid, m_unloaded);
}
