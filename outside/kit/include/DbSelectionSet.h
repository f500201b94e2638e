// A selection of a drawing's entities as the kit keeps it, in the order they were selected, each once,
// with its iterator.
#pragma once

#include <vector>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "RxObject.h"

class ORVA_KIT_API OdDbSelectionSetIterator : public OdRxObject {
public:
  bool done() const { return m_at >= m_ids.size(); }
  void next() { ++m_at; }
  OdDbObjectId objectId() const { return done() ? OdDbObjectId() : m_ids[m_at]; }

  std::vector<OdDbObjectId> m_ids;
  size_t m_at = 0;
};
typedef OdSmartPtr<OdDbSelectionSetIterator> OdDbSelectionSetIteratorPtr;

class ORVA_KIT_API OdDbSelectionSet : public OdRxObject {
public:
  static OdSmartPtr<OdDbSelectionSet> createObject(OdDbDatabase* database);

  OdDbDatabase* database() const { return m_database; }
  int numEntities() const { return static_cast<int>(m_ids.size()); }
  // False for a null id or one held already.
  bool append(const OdDbObjectId& id);
  bool isMember(const OdDbObjectId& id) const;
  OdDbObjectIdArray objectIdArray() const;
  OdDbSelectionSetIteratorPtr newIterator() const;

private:
  OdDbDatabase* m_database = nullptr;
  std::vector<OdDbObjectId> m_ids;
};
typedef OdSmartPtr<OdDbSelectionSet> OdDbSelectionSetPtr;
