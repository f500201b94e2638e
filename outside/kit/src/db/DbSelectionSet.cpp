/*
 * Keeps a selection as a list of distinct, non-null object ids in the order they were appended,
 * and hands them out as an array or through an iterator.
 */
#include "DbSelectionSet.h"

#include <algorithm>

#include "RxObjectImpl.h"

OdDbSelectionSetPtr OdDbSelectionSet::createObject(OdDbDatabase* database) {
  OdDbSelectionSetPtr set = OdRxObjectImpl<OdDbSelectionSet>::createObject();
  set->m_database = database;
  return set;
}

bool OdDbSelectionSet::append(const OdDbObjectId& id) {
  if (id.isNull() || isMember(id)) return false;
  m_ids.push_back(id);
  return true;
}

bool OdDbSelectionSet::isMember(const OdDbObjectId& id) const {
  // A linear search, run by each append, so filling a large set takes quadratic time.
  return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

OdDbObjectIdArray OdDbSelectionSet::objectIdArray() const {
  OdDbObjectIdArray out;
  for (const OdDbObjectId& id : m_ids) out.push_back(id);
  return out;
}

OdDbSelectionSetIteratorPtr OdDbSelectionSet::newIterator() const {
  OdDbSelectionSetIteratorPtr it = OdRxObjectImpl<OdDbSelectionSetIterator>::createObject();
  it->m_ids = m_ids;
  return it;
}
