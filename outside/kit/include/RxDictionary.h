// Dictionaries of kit objects by name, and iterators over kit collections.
#pragma once

#include "RxObject.h"

class ORVA_KIT_API OdRxIterator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxIterator);

public:
  virtual bool done() const = 0;
  virtual bool next() = 0;
  virtual OdRxObjectPtr object() const = 0;
};
typedef OdSmartPtr<OdRxIterator> OdRxIteratorPtr;

class ORVA_KIT_API OdRxDictionaryIterator : public OdRxIterator {
  ODRX_DECLARE_MEMBERS(OdRxDictionaryIterator);

public:
  virtual OdString getKey() const = 0;
  virtual OdUInt32 id() const = 0;
};
typedef OdSmartPtr<OdRxDictionaryIterator> OdRxDictionaryIteratorPtr;

// Entries have a key and an id; ids stay with their entry until it is removed. Keys are compared with
// regard to case.
class ORVA_KIT_API OdRxDictionary : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxDictionary);

public:
  virtual void reserve(OdUInt32 minSize);
  virtual OdRxObjectPtr getAt(const OdString& key) const = 0;
  virtual OdRxObjectPtr getAt(OdUInt32 id) const = 0;
  // Answers the object the key held before (null when the key is new).
  virtual OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, OdUInt32* resultId = nullptr) = 0;
  virtual OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* object) = 0;
  virtual bool resetKey(OdUInt32 id, const OdString& newKey) = 0;
  virtual OdRxObjectPtr remove(const OdString& key) = 0;
  virtual OdRxObjectPtr remove(OdUInt32 id) = 0;
  virtual bool has(const OdString& key) const = 0;
  virtual bool has(OdUInt32 id) const = 0;
  // idAt answers 0xFFFFFFFF for a key that is not there.
  virtual OdUInt32 idAt(const OdString& key) const = 0;
  virtual OdString keyAt(OdUInt32 id) const = 0;
  virtual OdUInt32 numEntries() const = 0;
  // kDictSorted: by key; kDictCollated: in the order the entries were made.
  virtual OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) = 0;
  virtual bool isCaseSensitive() const = 0;
};

ORVA_KIT_API OdRxDictionaryPtr odrxCreateRxDictionary();
