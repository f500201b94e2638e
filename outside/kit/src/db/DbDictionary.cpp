/*
 * Keeps named entries as a list of name and id pairs, with two hash indexes of positions in that
 * list, and files them; result-buffer records are handled further down. The first lookup builds
 * the indexes, later changes to the list keep them in step, and reading from a filer drops them. A
 * removed entry leaves a hole with a null id until the list is squeezed, so a position holds good
 * only until the next removal. An entry whose object is erased is another case: it stays listed,
 * indexed and filed, though getAt treats it as absent.
 */
#include <algorithm>
#include <cstdint>

#include "DbDictionary.h"
#include "DbEntryChanges.h"
#include "DbInternal.h"
#include "DbPlaceHolder.h"
#include "DbXrecord.h"
#include "RxObjectImpl.h"
#include "win/text.h"

OdDbDictionary::OdDbDictionary() = default;
OdDbDictionary::~OdDbDictionary() = default;

namespace {
// Spreads the high bits into the low ones. The tables pick a slot by masking off the low bits, so
// hashes that differ only higher up would otherwise land in the same run of slots.
std::uint32_t mixed(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

// Of the name as lookups compare it (without regard to case), with no folded copy made.
std::uint32_t nameHash(const std::u16string& name) {
  // Must agree with sameName: names equal there have to hash equally here, or a lookup starts in
  // the wrong slot and misses the entry. Both therefore fold one UTF-16 unit at a time with the
  // same win::toLower.
  std::uint32_t h = 2166136261u;
  for (char16_t c : name) h = (h ^ win::toLower(c)) * 16777619u;
  return mixed(h);
}

// Settles what equal hashes only suggest. The units are compared as they are first, so folding is
// paid for only where they differ.
bool sameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && win::toLower(a[i]) != win::toLower(b[i])) return false;
  return true;
}

// Hashes the stub's address, not a handle, so the value means something only within this run. The
// low three bits are dropped, as alignment usually leaves them zero, and the widening to 64 bits
// keeps the shift by 35 defined where pointers have 32 bits.
std::uint32_t idHash(const OdDbObjectId& id) {
  const auto p = reinterpret_cast<std::uintptr_t>(id.stub());
  return mixed(std::uint32_t(p >> 3) ^ std::uint32_t(std::uint64_t(p) >> 35));
}
}  // namespace

// Drops the slots themselves, so the next insert or non-zero reserve allocates afresh.
void OdDbDictionary::Positions::clear() {
  m_slots.clear();
  m_used = m_live = 0;
}

// Makes room for n more inserts at once. On an empty table reserve(100) takes 512 slots, the first
// power of two not below 300, and the hundred inserts then cause no further growth. With n of 0 an
// empty table stays without slots.
void OdDbDictionary::Positions::reserve(std::size_t n) {
  if ((m_used + n) * 2 > m_slots.size()) rehash(m_live + n);
}

// Room for `live` entries at a third of the slots, so that growth comes seldom.
void OdDbDictionary::Positions::rehash(std::size_t live) {
  // The size stays a power of two, since the probes wrap with size - 1 as a mask.
  std::size_t size = 16;
  while (size < live * 3) size *= 2;
  // Despite its name, this vector starts as the new empty table; the swap then puts the previous
  // slots in it.
  std::vector<Slot> old(size, Slot{0, kEmpty});
  old.swap(m_slots);
  const std::size_t mask = size - 1;
  // Only live slots are carried over, so the used count is taken anew while m_live stays as it
  // was.
  m_used = 0;
  for (const Slot& slot : old) {
    if (slot.pos == kEmpty || slot.pos == kGone) continue;
    std::size_t s = std::size_t(slot.hash) & mask;
    while (m_slots[s].pos != kEmpty) s = (s + 1) & mask;
    m_slots[s] = slot;
    ++m_used;
  }
}

// Does not look for an equal hash or position: names may repeat, so one hash can have several
// slots. The caller must not add the same position twice, because erase would take out only one of
// them.
void OdDbDictionary::Positions::insert(std::uint32_t hash, std::size_t pos) {
  // Counts removed slots as well as live ones, so at least half the slots stay empty and every
  // probe meets an end. With 16 slots, 8 used and 2 live, 9 * 2 exceeds 16, and rehash(3) stays at
  // 16 slots but sheds the 6 removed ones.
  if ((m_used + 1) * 2 > m_slots.size()) rehash(m_live + 1);
  const std::size_t mask = m_slots.size() - 1;
  std::size_t s = std::size_t(hash) & mask;
  while (m_slots[s].pos != kEmpty && m_slots[s].pos != kGone) s = (s + 1) & mask;
  // A reused slot was already counted when it was first filled.
  if (m_slots[s].pos == kEmpty) ++m_used;
  // Positions are stored one higher than they are; erase and renumber undo the shift.
  m_slots[s] = Slot{hash, static_cast<std::uint32_t>(pos + 1)};
  ++m_live;
}

// The hash only says where to start; the position decides the match. It must be the hash the
// position was inserted under, so callers erase before they change the name or id. A position that
// is not found is ignored.
void OdDbDictionary::Positions::erase(std::uint32_t hash, std::size_t pos) {
  // Without slots the mask would wrap to the largest value and the loop would read past the
  // vector.
  if (m_slots.empty()) return;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t s = std::size_t(hash) & mask; m_slots[s].pos != kEmpty; s = (s + 1) & mask)
    if (m_slots[s].pos == pos + 1) {
      // Marked as removed rather than empty: an empty slot ends a probe, and entries placed beyond
      // this one would no longer be found. It goes on counting in m_used until it is reused or the
      // table is made again.
      m_slots[s].pos = kGone;
      --m_live;
      return;
    }
}

// Made again from the slots' own hashes: no name is read, and the removed slots go.
void OdDbDictionary::Positions::renumber(const std::vector<std::uint32_t>& moved) {
  for (Slot& slot : m_slots)
    if (slot.pos != kEmpty && slot.pos != kGone) slot.pos = moved[slot.pos - 1] + 1;
  rehash(m_live);
}

// Runs before each lookup and costs nothing once the indexes stand. It is const because lookups
// are, and changes only the indexes, not the entries.
void OdDbDictionary::indexEntries() const {
  if (m_indexed) return;
  m_byName.clear();
  m_byId.clear();
  m_byName.reserve(m_entries.size() - m_holes);
  m_byId.reserve(m_entries.size() - m_holes);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].second.isNull()) continue;  // a removed entry's place
    m_byName.insert(nameHash(m_entries[i].first.str()), i);
    m_byId.insert(idHash(m_entries[i].second), i);
  }
  m_indexed = true;
}

namespace {
// One count for all dictionaries: a different value says that some entry list has changed, not
// which one.
OdUInt64 entryChangeCount = 0;
}  // namespace

void kitdb::entriesChanged() { ++entryChangeCount; }
OdUInt64 oddbEntryChanges() { return entryChangeCount; }

// A removed entry leaves its place empty, so that no position after it moves: removing every entry of
// a dictionary one by one is linear. The places are given back once they are half of the list, and the
// indexes renumbered with them.
void OdDbDictionary::eraseEntry(std::size_t i) {
  kitdb::entriesChanged();
  // The name and id are needed to find their slots, so the indexes are updated before the place is
  // emptied.
  if (m_indexed) {
    m_byName.erase(nameHash(m_entries[i].first.str()), i);
    m_byId.erase(idHash(m_entries[i].second), i);
  }
  m_entries[i] = {OdString(), OdDbObjectId()};
  // In a list of 100 the first 49 removals return here; the fiftieth makes 50 * 2 equal to 100 and
  // squeezes the list. Lists of 16 places or fewer are squeezed at every removal.
  if (++m_holes * 2 < m_entries.size() && m_entries.size() > 16) return;
  // Maps old positions to new ones: with a hole at 1 among three places, moved[0] is 0 and
  // moved[2] is 1. A hole's own value is not read, as its slots have already left the indexes.
  std::vector<std::uint32_t> moved(m_indexed ? m_entries.size() : 0);
  std::size_t kept = 0;
  for (std::size_t j = 0; j < m_entries.size(); ++j) {
    if (m_entries[j].second.isNull()) continue;
    if (m_indexed) moved[j] = static_cast<std::uint32_t>(kept);
    if (kept != j) m_entries[kept] = std::move(m_entries[j]);
    ++kept;
  }
  m_entries.resize(kept);
  m_holes = 0;
  if (m_indexed) {
    m_byName.renumber(moved);
    m_byId.renumber(moved);
  }
}

// The entry of the name (erased or not): the first live one, else the last erased one.
int OdDbDictionary::find(const OdString& name) const {
  // Positions arrive in the order of the slots, not of the list, so the lowest live and the
  // highest erased one are tracked. If a name is erased at 2 and live at 5 and 7 the result is 5;
  // if all three are erased it is 7. Without a match it is -1.
  indexEntries();
  const std::u16string& key = name.str();
  std::size_t live = m_entries.size();
  int erased = -1;
  m_byName.forEach(nameHash(key), [&](std::size_t i) {
    if (!sameName(m_entries[i].first.str(), key)) return;
    if (!m_entries[i].second.isErased()) live = std::min(live, i);
    else erased = std::max(erased, static_cast<int>(i));
  });
  return live < m_entries.size() ? static_cast<int>(live) : erased;
}

// The lowest position holding the id, erased or not, or -1. Holes are not indexed, so a null id
// does not match one.
int OdDbDictionary::findId(const OdDbObjectId& id) const {
  indexEntries();
  std::size_t first = m_entries.size();
  m_byId.forEach(idHash(id), [&](std::size_t i) {
    if (m_entries[i].second == id) first = std::min(first, i);
  });
  return first < m_entries.size() ? static_cast<int>(first) : -1;
}

OdDbObjectId OdDbDictionary::getAt(const OdString& name) const {
  assertReadEnabled();
  int i = find(name);
  if (i < 0 || m_entries[i].second.isErased()) return OdDbObjectId();
  return m_entries[i].second;
}

OdResult OdDbDictionary::getAt(const OdString& name, OdDbObjectId& id) const {
  id = getAt(name);
  return id.isNull() ? eKeyNotFound : eOk;
}

OdDbObjectPtr OdDbDictionary::getAt(const OdString& name, OdDb::OpenMode mode) const {
  OdDbObjectId id = getAt(name);
  return id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
}

OdResult OdDbDictionary::getAt(const OdString& name, OdDbObjectPtr& object, OdDb::OpenMode mode) const {
  OdDbObjectId id = getAt(name);
  if (id.isNull()) {
    // Lets go of what the caller's pointer held, so that a failed lookup leaves no earlier object
    // in it.
    object.release();
    return eKeyNotFound;
  }
  return id.openObject(object, mode);
}

// Unlike getAt, this also answers for an entry whose object is erased.
OdString OdDbDictionary::nameAt(const OdDbObjectId& id) const {
  assertReadEnabled();
  int i = findId(id);
  return i < 0 ? OdString() : m_entries[i].first;
}

bool OdDbDictionary::has(const OdString& name) const { return !getAt(name).isNull(); }

bool OdDbDictionary::has(const OdDbObjectId& id) const {
  assertReadEnabled();
  return !id.isErased() && findId(id) >= 0;
}

// Counted afresh on each call: whether an object is erased is asked of its id, and the dictionary
// keeps no tally of it.
OdUInt32 OdDbDictionary::numEntries() const {
  assertReadEnabled();
  OdUInt32 n = 0;
  for (auto& e : m_entries)
    if (!e.second.isNull() && !e.second.isErased()) ++n;
  return n;
}

// Puts the object under the name, replacing in place the entry found or appending a new one. The
// checks come before write access is asked for and before the object is adopted, so a refused call
// changes nothing.
OdDbObjectId OdDbDictionary::setAt(const OdString& name, OdDbObject* object) {
  if (!object) throw OdError(eNullObjectPointer);
  if (name.isEmpty()) throw OdError(eInvalidInput, OdString(u"A dictionary entry needs a name"));
  if (!isDBRO()) throw OdError(eNotInDatabase);
  if (object->isDBRO() && object->database() != database()) throw OdError(eWrongDatabase);
  assertWriteEnabled();
  OdDbObjectId id = kitdb::adopt(this, object);
  int i = find(name);
  if (i >= 0) {
    OdDbObjectId old = m_entries[i].second;
    // Setting the same object again is no change: the count stays, and so does the spelling of the
    // name already stored.
    if (old == id) return id;
    kitdb::entriesChanged();
    if (m_indexed) {
      // The name folds as the one found, so it hashes the same: only the id's index changes.
      m_byId.erase(idHash(old), static_cast<std::size_t>(i));
      m_byId.insert(idHash(id), static_cast<std::size_t>(i));
    }
    m_entries[i] = {name, id};
    // The old object is erased only after its entry names the new one, so whatever reacts to the
    // erase finds the list already updated. An entry whose object was erased before is simply
    // taken over.
    if (!old.isErased()) {
      OdDbObjectPtr oldObject = old.openObject(OdDb::kForWrite);
      if (!oldObject.isNull()) oldObject->erase();
    }
  } else {
    int other = findId(id);  // the same object under another name moves
    if (other >= 0) eraseEntry(static_cast<std::size_t>(other));
    // Appended after the removal above, which may squeeze the list; the position for the indexes
    // is therefore read from the size afterwards.
    m_entries.emplace_back(name, id);
    kitdb::entriesChanged();
    if (m_indexed) {
      m_byName.insert(nameHash(name.str()), m_entries.size() - 1);
      m_byId.insert(idHash(id), m_entries.size() - 1);
    }
  }
  return id;
}

OdResult OdDbDictionary::remove(const OdString& name) {
  OdDbObjectId id;
  return remove(name, id);
}

namespace {
// The removed entry's object no longer names the dictionary its owner.
void disown(const OdDbObjectId& id, const OdDbObjectId& dictionary) {
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
  // An object that has meanwhile been given another owner is left alone.
  if (!object.isNull() && object->ownerId() == dictionary) object->setOwnerId(OdDbObjectId());
}
}  // namespace

// By name the entry found is the one removed: no second lookup by its id.
OdResult OdDbDictionary::remove(const OdString& name, OdDbObjectId& removedId) {
  assertReadEnabled();
  int i = find(name);
  if (i < 0 || m_entries[i].second.isErased()) return eKeyNotFound;
  removedId = m_entries[i].second;
  // Write access is asked for only once there is something to remove, so an unknown name gives
  // eKeyNotFound even on a dictionary open for reading.
  assertWriteEnabled();
  eraseEntry(static_cast<std::size_t>(i));
  disown(removedId, objectId());
  return eOk;
}

// Takes the first entry with the id, including one whose object is erased, which removal by name
// refuses.
OdResult OdDbDictionary::remove(const OdDbObjectId& id) {
  int i = findId(id);
  if (i < 0) return eKeyNotFound;
  assertWriteEnabled();
  eraseEntry(static_cast<std::size_t>(i));
  disown(id, objectId());
  return eOk;
}

bool OdDbDictionary::setName(const OdString& oldName, const OdString& newName) {
  if (newName.isEmpty()) return false;
  assertReadEnabled();
  int i = find(oldName);
  if (i < 0 || m_entries[i].second.isErased()) return false;
  int j = find(newName);
  // Finding the entry itself is allowed, so "abc" can become "ABC". A name held only by an erased
  // entry is free too; both entries then share it, and find prefers the live one.
  if (j >= 0 && j != i && !m_entries[j].second.isErased()) return false;
  assertWriteEnabled();
  // The old name's slot goes while the old name can still be hashed. The id and position stay the
  // same, so the index by id is untouched.
  if (m_indexed) m_byName.erase(nameHash(m_entries[i].first.str()), static_cast<std::size_t>(i));
  m_entries[i].first = newName;
  kitdb::entriesChanged();
  if (m_indexed) m_byName.insert(nameHash(newName.str()), static_cast<std::size_t>(i));
  return true;
}

OdResult OdDbDictionary::subErase(bool erasing) {
  OdResult res = OdDbObject::subErase(erasing);
  if (res != eOk || isUndoing()) return res;  // an undo restores each entry from its own record
  std::vector<OdDbObjectId> ids;  // what hears of an entry's erase may change the list
  ids.reserve(m_entries.size() - m_holes);
  for (auto& e : m_entries)
    if (!e.second.isNull()) ids.push_back(e.second);
  // The flag is passed on, so bringing the dictionary back reaches its entries as erasing it does.
  for (const OdDbObjectId& id : ids) kitdb::eraseOwned(id, objectId(), erasing);
  return eOk;
}

void OdDbDictionary::setTreatElementsAsHard(bool hard) {
  assertWriteEnabled();
  m_hard = hard;
}

void OdDbDictionary::setMergeStyle(OdDb::DuplicateRecordCloning style) {
  assertWriteEnabled();
  m_mergeStyle = style;
}

namespace {
// Walks its own copy of the entries, so later changes to the dictionary neither disturb it nor
// show in it. At the end, name, objectId and getObject give empty results instead of reading past
// the list.
class DictIterator : public OdDbDictionaryIterator {
public:
  std::vector<std::pair<OdString, OdDbObjectId>> entries;
  std::size_t pos = 0;
  OdString name() const override { return done() ? OdString() : entries[pos].first; }
  OdDbObjectId objectId() const override { return done() ? OdDbObjectId() : entries[pos].second; }
  OdDbObjectPtr getObject(OdDb::OpenMode mode) override {
    return done() ? OdDbObjectPtr() : entries[pos].second.openObject(mode);
  }
  bool done() const override { return pos >= entries.size(); }
  bool next() override {
    if (!done()) ++pos;
    return !done();
  }
  // A linear search; when the id is missing the position stays where it was.
  bool setPosition(const OdDbObjectId& id) override {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].second == id) {
        pos = i;
        return true;
      }
    return false;
  }
};
}  // namespace

OdDbDictionaryIteratorPtr OdDbDictionary::newIterator(OdRx::DictIterType type) const {
  assertReadEnabled();
  OdSmartPtr<OdRxObjectImpl<DictIterator>> it = OdRxObjectImpl<DictIterator>::createObject();
  for (auto& e : m_entries)
    if (!e.second.isNull() && !e.second.isErased()) it->entries.push_back(e);
  if (type == OdRx::kDictSorted)
    std::stable_sort(it->entries.begin(), it->entries.end(), [](const auto& a, const auto& b) {
      int c = a.first.iCompare(b.first.c_str());
      // Names that differ only in case are ordered by an exact comparison, so their order does not
      // depend on the list. Identical names keep the list's order through the stable sort.
      return c != 0 ? c < 0 : a.first.compare(b.first.c_str()) < 0;
    });
  return OdDbDictionaryIteratorPtr(it.get());
}

OdResult OdDbDictionary::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk) return res;
  bool hard = filer->rdBool();
  OdInt16 style = filer->rdInt16();
  OdInt32 n = filer->rdInt32();
  if (n < 0 || style < OdDb::kDrcNotApplicable || style > OdDb::kDrcUnmangleName) return eInvalidInput;
  // Read into a local list, so a stream that fails part way leaves the current entries in place.
  // No space is reserved from the count, which a damaged stream could make huge.
  std::vector<std::pair<OdString, OdDbObjectId>> entries;
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    OdString name = filer->rdString();
    OdDbObjectId id = hard ? filer->rdHardOwnershipId() : filer->rdSoftOwnershipId();
    // A null id marks a hole in the list, so such an entry cannot be kept.
    if (!id.isNull()) entries.emplace_back(name, id);
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_hard = hard;
  m_mergeStyle = static_cast<OdDb::DuplicateRecordCloning>(style);
  m_entries = std::move(entries);
  m_holes = 0;
  m_indexed = false;
  kitdb::entriesChanged();
  return eOk;
}

void OdDbDictionary::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  filer->wrBool(m_hard);
  filer->wrInt16(static_cast<OdInt16>(m_mergeStyle));
  // The count must equal the number of entries the loop writes, so holes are left out of both; the
  // reader takes exactly this many name and id pairs.
  filer->wrInt32(static_cast<OdInt32>(m_entries.size() - m_holes));
  for (auto& e : m_entries) {
    if (e.second.isNull()) continue;
    filer->wrString(e.first);
    if (m_hard) filer->wrHardOwnershipId(e.second);
    else filer->wrSoftOwnershipId(e.second);
  }
}

void OdDbDictionary::goodbye(const OdDbObject* object) { OdDbObject::goodbye(object); }

// ---- OdDbXrecord --------------------------------------------------------------------------------------

OdDbXrecord::OdDbXrecord() = default;
OdDbXrecord::~OdDbXrecord() = default;

// Hands out a copy, so the caller can edit it without changing the record.
OdResBufPtr OdDbXrecord::rbChain(OdDbDatabase*) const {
  assertReadEnabled();
  return OdResBuf::copyChain(m_chain);
}

OdDbXrecordIteratorPtr OdDbXrecord::newIterator(OdDbDatabase*) const {
  assertReadEnabled();
  OdDbXrecordIteratorPtr it = OdRxObjectImpl<OdDbXrecordIterator>::createObject();
  // The iterator walks the record's own chain, not a copy as rbChain gives.
  it->m_first = it->m_current = m_chain;
  return it;
}

void OdDbXrecordIterator::start() { m_current = m_first; }
bool OdDbXrecordIterator::done() const { return m_current.isNull(); }
// Stays at the end once there; start() goes back to the head.
bool OdDbXrecordIterator::next() {
  if (!m_current.isNull()) m_current = m_current->next();
  return !m_current.isNull();
}
int OdDbXrecordIterator::curRestype() const { return m_current.isNull() ? 0 : m_current->restype(); }
OdResBufPtr OdDbXrecordIterator::getCurResbuf(OdDbDatabase*) const {
  if (m_current.isNull()) return OdResBufPtr();
  // A new item filled from the current one, so edits to it do not reach the record.
  OdResBufPtr single = OdResBuf::newRb(m_current->restype());
  single->copyFrom(m_current.get());
  return single;
}

OdResult OdDbXrecord::setFromRbChain(const OdResBuf* chain, OdDbDatabase*) {
  assertWriteEnabled();
  m_chain = OdResBuf::copyChain(chain);
  return eOk;
}

// Takes the chain as it is, without the copy setFromRbChain makes: changes made later through the
// caller's pointer show in the record.
void OdDbXrecord::adoptRbChain(OdResBufPtr chain) {
  assertWriteEnabled();
  m_chain = chain;
}

void OdDbXrecord::setMergeStyle(OdDb::DuplicateRecordCloning style) {
  assertWriteEnabled();
  m_mergeStyle = style;
}

void OdDbXrecord::setXlateReferences(bool translate) {
  assertWriteEnabled();
  m_xlateReferences = translate;
}

OdResult OdDbXrecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk) return res;
  OdInt16 style = filer->rdInt16();
  bool xlate = filer->rdBool();
  OdResBufPtr chain = OdResBuf::dwgInChain(filer);
  // A merge style with no enumerator is damage (it could not become one).
  if (style < OdDb::kDrcNotApplicable || style > OdDb::kDrcUnmangleName) return eInvalidInput;
  // The members are set only after the style has passed, so a refused record keeps its former
  // chain and flags.
  m_mergeStyle = static_cast<OdDb::DuplicateRecordCloning>(style);
  m_xlateReferences = xlate;
  m_chain = chain;
  return eOk;
}

void OdDbXrecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  filer->wrInt16(static_cast<OdInt16>(m_mergeStyle));
  filer->wrBool(m_xlateReferences);
  OdResBuf::dwgOutChain(filer, m_chain);
}

// ---- OdDbDictionaryWithDefault, OdDbPlaceHolder -------------------------------------------------------

OdDbDictionaryWithDefault::OdDbDictionaryWithDefault() = default;
OdDbDictionaryWithDefault::~OdDbDictionaryWithDefault() = default;

OdDbObjectId OdDbDictionaryWithDefault::defaultId() const {
  assertReadEnabled();
  return m_defaultId;
}

void OdDbDictionaryWithDefault::setDefaultId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_defaultId = id;
}

OdResult OdDbDictionaryWithDefault::dwgInFields(OdDbDwgFiler* filer) {
  const OdResult res = OdDbDictionary::dwgInFields(filer);
  if (res != eOk) return res;
  // Follows the dictionary's own fields, as in dwgOutFields. It is filed as a pointer, not as
  // ownership, unlike the entries.
  m_defaultId = filer->rdHardPointerId();
  return eOk;
}

void OdDbDictionaryWithDefault::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbDictionary::dwgOutFields(filer);
  filer->wrHardPointerId(m_defaultId);
}

OdDbPlaceHolder::OdDbPlaceHolder() = default;
OdDbPlaceHolder::~OdDbPlaceHolder() = default;
