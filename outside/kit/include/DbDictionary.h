// Dictionaries: objects under names. A dictionary owns its entries; names are compared without regard
// to case (the case given is kept), and iteration is sorted by name.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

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
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;

private:
  int find(const OdString& name) const;
  int findId(const OdDbObjectId& id) const;

  std::vector<std::pair<OdString, OdDbObjectId>> m_entries;  // in the order they were set
  std::size_t m_holes = 0;  // removed entries' places (a null id) not given back yet
  // Positions of the entries by lower-cased name and by id, made on the first lookup and kept up to date.
  void indexEntries() const;
  void unindexName(std::size_t i) const;
  void eraseEntry(std::size_t i);
  mutable std::unordered_map<std::u16string, std::vector<std::size_t>> m_byName;
  mutable std::unordered_map<OdDbStub*, std::size_t> m_byId;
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
