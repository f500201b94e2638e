// The id mapping of a copy operation (deep clone, wblock, insert): pairs of a source id (key) and the id
// of its copy (value), in the order they were assigned.
#pragma once

#include <atomic>
#include <map>
#include <vector>

#include "DbEnums.h"
#include "DbObjectId.h"
#include "RxObject.h"

class OdDbDatabase;

class ORVA_KIT_API OdDbIdPair {
public:
  OdDbIdPair() = default;
  explicit OdDbIdPair(const OdDbObjectId& key) : m_key(key) {}
  OdDbIdPair(const OdDbObjectId& key, const OdDbObjectId& value, bool isCloned, bool isPrimary = false,
             bool isOwnerXlated = true)
      : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated) {}

  OdDbObjectId key() const { return m_key; }
  OdDbObjectId value() const { return m_value; }
  bool isCloned() const { return m_cloned; }
  bool isPrimary() const { return m_primary; }
  bool isOwnerXlated() const { return m_ownerXlated; }
  OdDbIdPair& setKey(const OdDbObjectId& key) { m_key = key; return *this; }
  OdDbIdPair& setValue(const OdDbObjectId& value) { m_value = value; return *this; }
  OdDbIdPair& setIsCloned(bool cloned) { m_cloned = cloned; return *this; }
  OdDbIdPair& setIsPrimary(bool primary) { m_primary = primary; return *this; }
  OdDbIdPair& setIsOwnerXlated(bool xlated) { m_ownerXlated = xlated; return *this; }

private:
  OdDbObjectId m_key;
  OdDbObjectId m_value;
  bool m_cloned = false;
  bool m_primary = false;
  bool m_ownerXlated = true;
};

class ORVA_KIT_API OdDbIdMappingIter : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbIdMappingIter);

public:
  virtual void start() = 0;
  virtual bool done() = 0;
  virtual bool next() = 0;
  virtual bool getMap(OdDbIdPair& idPair) = 0;
};
typedef OdSmartPtr<OdDbIdMappingIter> OdDbIdMappingIterPtr;

class OdDbIdMapping;
typedef OdSmartPtr<OdDbIdMapping> OdDbIdMappingPtr;

// Made by createObject (held by smart pointers) or as a plain object on the stack or in a member: the
// count starts at one for its maker, so an object on the stack is never deleted by a pointer to it.
class ORVA_KIT_API OdDbIdMapping : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbIdMapping);

public:
  explicit OdDbIdMapping(OdDb::DeepCloneType context = OdDb::kDcObjects);
  ~OdDbIdMapping() override;
  OdDbIdMapping(const OdDbIdMapping&) = delete;
  OdDbIdMapping& operator=(const OdDbIdMapping&) = delete;
  static OdDbIdMappingPtr createObject(OdDb::DeepCloneType context);

  void addRef() override { ++m_refs; }
  void release() override {
    if (--m_refs == 0) delete this;
  }
  long numRefs() const override { return m_refs.load(); }

  // Adds the pair, or replaces the pair of the same key (keeping its place).
  virtual void assign(const OdDbIdPair& idPair);
  // Fills in the pair of idPair's key; false when there is none.
  virtual bool compute(OdDbIdPair& idPair) const;
  virtual bool del(const OdDbObjectId& key);
  virtual OdDbIdMappingIterPtr newIterator() const;
  OdUInt32 numPairs() const { return static_cast<OdUInt32>(m_pairs.size()); }

  OdDbDatabase* destDb() const { return m_destDb; }
  void setDestDb(OdDbDatabase* database) { m_destDb = database; }
  OdDbDatabase* origDb() const { return m_origDb; }
  void setOrigDb(OdDbDatabase* database) { m_origDb = database; }
  OdDb::DeepCloneType deepCloneContext() const { return m_context; }
  void setDeepCloneContext(OdDb::DeepCloneType context) { m_context = context; }
  OdDb::DuplicateRecordCloning duplicateRecordCloning() const { return m_drc; }
  void setDuplicateRecordCloning(OdDb::DuplicateRecordCloning drc) { m_drc = drc; }

  // The pairs in assignment order.
  const std::vector<OdDbIdPair>& pairs() const { return m_pairs; }

private:
  std::atomic<long> m_refs{1};
  std::vector<OdDbIdPair> m_pairs;
  std::map<OdDbStub*, std::size_t> m_index;
  OdDbDatabase* m_destDb = nullptr;
  OdDbDatabase* m_origDb = nullptr;
  OdDb::DeepCloneType m_context;
  OdDb::DuplicateRecordCloning m_drc = OdDb::kDrcIgnore;
};
