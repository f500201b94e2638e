#include <algorithm>

#include "DbDictionary.h"
#include "DbInternal.h"
#include "DbPlaceHolder.h"
#include "DbXrecord.h"
#include "RxObjectImpl.h"

OdDbDictionary::OdDbDictionary() = default;
OdDbDictionary::~OdDbDictionary() = default;

void OdDbDictionary::indexEntries() const {
  if (m_indexed) return;
  m_byName.clear();
  m_byId.clear();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].second.isNull()) continue;  // a removed entry's place
    m_byName[kitdb::foldedName(m_entries[i].first.str())].push_back(i);
    m_byId.emplace(m_entries[i].second.stub(), i);
  }
  m_indexed = true;
}

// The indexes follow each change in place: a change that cleared them made every later lookup fold and
// hash every name again, so renumbering n marks of a dictionary cost n².
void OdDbDictionary::unindexName(std::size_t i) const {
  auto it = m_byName.find(kitdb::foldedName(m_entries[i].first.str()));
  if (it == m_byName.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), i), list.end());
  if (list.empty()) m_byName.erase(it);
}

// A removed entry leaves its place empty, so that no position after it moves: removing every entry of
// a dictionary one by one is linear. The places are given back once they are half of the list.
void OdDbDictionary::eraseEntry(std::size_t i) {
  if (m_indexed) {
    unindexName(i);
    auto byId = m_byId.find(m_entries[i].second.stub());
    if (byId != m_byId.end() && byId->second == i) m_byId.erase(byId);
  }
  m_entries[i] = {OdString(), OdDbObjectId()};
  if (++m_holes * 2 < m_entries.size() && m_entries.size() > 16) return;
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e.second.isNull(); }),
                  m_entries.end());
  m_holes = 0;
  m_indexed = false;
}

// The entry of the name (erased or not; a live one first).
int OdDbDictionary::find(const OdString& name) const {
  indexEntries();
  auto it = m_byName.find(kitdb::foldedName(name.c_str()));
  if (it == m_byName.end()) return -1;
  int erasedAt = -1;
  for (std::size_t i : it->second) {
    if (!m_entries[i].second.isErased()) return static_cast<int>(i);
    erasedAt = static_cast<int>(i);
  }
  return erasedAt;
}

int OdDbDictionary::findId(const OdDbObjectId& id) const {
  indexEntries();
  auto it = m_byId.find(id.stub());
  return it == m_byId.end() ? -1 : static_cast<int>(it->second);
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
    object.release();
    return eKeyNotFound;
  }
  return id.openObject(object, mode);
}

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

OdUInt32 OdDbDictionary::numEntries() const {
  assertReadEnabled();
  OdUInt32 n = 0;
  for (auto& e : m_entries)
    if (!e.second.isNull() && !e.second.isErased()) ++n;
  return n;
}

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
    if (old == id) return id;
    if (m_indexed) {
      // The name folds as the one found: only the id's index changes.
      auto byId = m_byId.find(old.stub());
      if (byId != m_byId.end() && byId->second == static_cast<std::size_t>(i)) m_byId.erase(byId);
      m_byId[id.stub()] = static_cast<std::size_t>(i);
    }
    m_entries[i] = {name, id};
    if (!old.isErased()) {
      OdDbObjectPtr oldObject = old.openObject(OdDb::kForWrite);
      if (!oldObject.isNull()) oldObject->erase();
    }
  } else {
    int other = findId(id);  // the same object under another name moves
    if (other >= 0) eraseEntry(static_cast<std::size_t>(other));
    m_entries.emplace_back(name, id);
    if (m_indexed) {
      m_byName[kitdb::foldedName(name.str())].push_back(m_entries.size() - 1);
      m_byId.emplace(id.stub(), m_entries.size() - 1);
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
  if (!object.isNull() && object->ownerId() == dictionary) object->setOwnerId(OdDbObjectId());
}
}  // namespace

// By name the entry found is the one removed: no second lookup by its id.
OdResult OdDbDictionary::remove(const OdString& name, OdDbObjectId& removedId) {
  assertReadEnabled();
  int i = find(name);
  if (i < 0 || m_entries[i].second.isErased()) return eKeyNotFound;
  removedId = m_entries[i].second;
  assertWriteEnabled();
  eraseEntry(static_cast<std::size_t>(i));
  disown(removedId, objectId());
  return eOk;
}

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
  if (j >= 0 && j != i && !m_entries[j].second.isErased()) return false;
  assertWriteEnabled();
  if (m_indexed) unindexName(static_cast<std::size_t>(i));
  m_entries[i].first = newName;
  if (m_indexed) m_byName[kitdb::foldedName(newName.str())].push_back(static_cast<std::size_t>(i));
  return true;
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
  std::vector<std::pair<OdString, OdDbObjectId>> entries;
  for (OdInt32 i = 0; i < n; ++i) {
    OdString name = filer->rdString();
    OdDbObjectId id = hard ? filer->rdHardOwnershipId() : filer->rdSoftOwnershipId();
    if (!id.isNull()) entries.emplace_back(name, id);
  }
  m_hard = hard;
  m_mergeStyle = static_cast<OdDb::DuplicateRecordCloning>(style);
  m_entries = std::move(entries);
  m_holes = 0;
  m_indexed = false;
  return eOk;
}

void OdDbDictionary::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  filer->wrBool(m_hard);
  filer->wrInt16(static_cast<OdInt16>(m_mergeStyle));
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

OdResBufPtr OdDbXrecord::rbChain(OdDbDatabase*) const {
  assertReadEnabled();
  return OdResBuf::copyChain(m_chain);
}

OdDbXrecordIteratorPtr OdDbXrecord::newIterator(OdDbDatabase*) const {
  assertReadEnabled();
  OdDbXrecordIteratorPtr it = OdRxObjectImpl<OdDbXrecordIterator>::createObject();
  it->m_first = it->m_current = m_chain;
  return it;
}

void OdDbXrecordIterator::start() { m_current = m_first; }
bool OdDbXrecordIterator::done() const { return m_current.isNull(); }
bool OdDbXrecordIterator::next() {
  if (!m_current.isNull()) m_current = m_current->next();
  return !m_current.isNull();
}
int OdDbXrecordIterator::curRestype() const { return m_current.isNull() ? 0 : m_current->restype(); }
OdResBufPtr OdDbXrecordIterator::getCurResbuf(OdDbDatabase*) const {
  if (m_current.isNull()) return OdResBufPtr();
  OdResBufPtr single = OdResBuf::newRb(m_current->restype());
  single->copyFrom(m_current.get());
  return single;
}

OdResult OdDbXrecord::setFromRbChain(const OdResBuf* chain, OdDbDatabase*) {
  assertWriteEnabled();
  m_chain = OdResBuf::copyChain(chain);
  return eOk;
}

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
  m_defaultId = filer->rdHardPointerId();
  return eOk;
}

void OdDbDictionaryWithDefault::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbDictionary::dwgOutFields(filer);
  filer->wrHardPointerId(m_defaultId);
}

OdDbPlaceHolder::OdDbPlaceHolder() = default;
OdDbPlaceHolder::~OdDbPlaceHolder() = default;
