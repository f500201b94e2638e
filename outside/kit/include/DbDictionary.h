// Dictionaries: objects under names. A dictionary owns its entries; names are compared without regard
// to case (the case given is kept), and iteration is sorted by name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DbObject.h"
#include "RxObject.h"

class ORVA_KIT_API OdDbDictionaryIterator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbDictionaryIterator);

public:
  virtual OdString name() const = 0;
  virtual OdDbObjectId objectId() const = 0;
  virtual OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) = 0;
  virtual bool done() const = 0;
  virtual bool next() = 0;
  virtual bool setPosition(const OdDbObjectId& id) = 0;
};
typedef OdSmartPtr<OdDbDictionaryIterator> OdDbDictionaryIteratorPtr;

class ORVA_KIT_API OdDbDictionary : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbDictionary);

public:
  OdDbDictionary();
  ~OdDbDictionary() override;

  // The id under the name, or the null id. Erased entries are not looked at.
  OdDbObjectId getAt(const OdString& name) const;
  OdResult getAt(const OdString& name, OdDbObjectId& id) const;
  // The object opened (null when the name is not there or the object cannot be opened).
  OdDbObjectPtr getAt(const OdString& name, OdDb::OpenMode mode) const;
  OdResult getAt(const OdString& name, OdDbObjectPtr& object, OdDb::OpenMode mode) const;
  // The name of an entry, empty when the id is not an entry.
  OdString nameAt(const OdDbObjectId& id) const;
  bool has(const OdString& name) const;
  bool has(const OdDbObjectId& id) const;
  OdUInt32 numEntries() const;

  // Sets the object under the name (adding it to the database when it is not in it, and making the
  // dictionary its owner). An entry under that name is replaced and its object erased. Answers the id.
  OdDbObjectId setAt(const OdString& name, OdDbObject* object);
  // Removes the entry (the object stays, without owner); eKeyNotFound when there is none.
  OdResult remove(const OdString& name);
  OdResult remove(const OdString& name, OdDbObjectId& removedId);
  OdResult remove(const OdDbObjectId& id);
  // Renames an entry; false when the old name is not there or the new one is taken (by another entry).
  bool setName(const OdString& oldName, const OdString& newName);
  OdDbDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) const;

  bool isTreatElementsAsHard() const { return m_hard; }
  void setTreatElementsAsHard(bool hard);
  OdDb::DuplicateRecordCloning mergeStyle() const { return m_mergeStyle; }
  void setMergeStyle(OdDb::DuplicateRecordCloning style);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  void goodbye(const OdDbObject* object) override;
  // Erasing a dictionary erases the entries it owns; unerasing brings back those its erase took along.
  OdResult subErase(bool erasing) override;
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;

private:
  int find(const OdString& name) const;
  int findId(const OdDbObjectId& id) const;

  std::vector<std::pair<OdString, OdDbObjectId>> m_entries;  // in the order they were set
  std::size_t m_holes = 0;  // removed entries' places (a null id) not given back yet
  // Positions of the entries by a well-mixed hash, open-addressed: an index of n entries is one array of n to 2n
  // small slots, and neither a lookup nor a removal allocates. The caller compares the entries found.
  class Positions {
  public:
    void clear();
    void reserve(std::size_t n);
    void insert(std::uint32_t hash, std::size_t pos);
    void erase(std::uint32_t hash, std::size_t pos);
    // Every position under the hash (in no particular order).
    template <class F>
    void forEach(std::uint32_t hash, F&& f) const {
      if (m_slots.empty()) return;
      const std::size_t mask = m_slots.size() - 1;
      for (std::size_t s = std::size_t(hash) & mask; m_slots[s].pos != kEmpty; s = (s + 1) & mask)
        if (m_slots[s].hash == hash && m_slots[s].pos != kGone) f(std::size_t(m_slots[s].pos - 1));
    }
    // The positions after removed places are given back: `moved[old]` is each kept entry's new one.
    void renumber(const std::vector<std::uint32_t>& moved);

  private:
    struct Slot {
      std::uint32_t hash;
      std::uint32_t pos;  // position + 1
    };
    static constexpr std::uint32_t kEmpty = 0, kGone = 0xFFFFFFFFu;
        void rehash(std::size_t slots);
    std::vector<Slot> m_slots;  // a power of two long, at most half used (removed slots count as used)
    std::size_t m_used = 0, m_live = 0;
  };
  // Positions of the entries by lower-cased name and by id, made on the first lookup and kept up to date.
  void indexEntries() const;
  void eraseEntry(std::size_t i);
  mutable Positions m_byName;
  mutable Positions m_byId;
  mutable bool m_indexed = false;
  bool m_hard = false;
  OdDb::DuplicateRecordCloning m_mergeStyle = OdDb::kDrcIgnore;
};
typedef OdSmartPtr<OdDbDictionary> OdDbDictionaryPtr;

// A dictionary with a default entry, as the plot-style name dictionary is (DXF ACDBDICTIONARYWDFLT,
// the default under group 340): the default is an id only, not necessarily an entry.
class ORVA_KIT_API OdDbDictionaryWithDefault : public OdDbDictionary {
  ODRX_DECLARE_MEMBERS(OdDbDictionaryWithDefault);

public:
  OdDbDictionaryWithDefault();
  ~OdDbDictionaryWithDefault() override;
  OdDbObjectId defaultId() const;
  void setDefaultId(const OdDbObjectId& id);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdDbObjectId m_defaultId;
};
typedef OdSmartPtr<OdDbDictionaryWithDefault> OdDbDictionaryWithDefaultPtr;
