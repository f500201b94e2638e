/*
 * Swaps one object id for another while an object's pointers pass through a memory filer, and
 * walks a database's objects with a callback. The pair is set first; writes then store each id
 * unchanged but note a meeting with the old one, and reads hand out the new id in its place.
 */
#include "OvSwapIdDwgFiler.h"

#include "DbDatabase.h"
#include "DbObject.h"
#include "RxObjectImpl.h"

OdSmartPtr<OvSwapIdDwgFiler> OvSwapIdDwgFiler::createObject() {
  return OdSmartPtr<OvSwapIdDwgFiler>(new OdRxObjectImpl<OvSwapIdDwgFiler>(), kOdRxObjAttach);
}

void OvSwapIdDwgFiler::setObjectSwapId(const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  m_oldId = oldId;
  m_newId = newId;
  m_referenced = false;
}

void OvSwapIdDwgFiler::wrHardPointerId(const OdDbObjectId& value) {
  // The null test keeps null pointers from matching while no old id is set.
  if (!value.isNull() && value == m_oldId) m_referenced = true;
  OdDbMemoryFiler::wrHardPointerId(value);
}

void OvSwapIdDwgFiler::wrSoftPointerId(const OdDbObjectId& value) {
  if (!value.isNull() && value == m_oldId) m_referenced = true;
  OdDbMemoryFiler::wrSoftPointerId(value);
}

OdDbObjectId OvSwapIdDwgFiler::rdHardPointerId() {
  const OdDbObjectId value = OdDbMemoryFiler::rdHardPointerId();
  return !value.isNull() && value == m_oldId ? m_newId : value;
}

OdDbObjectId OvSwapIdDwgFiler::rdSoftPointerId() {
  const OdDbObjectId value = OdDbMemoryFiler::rdSoftPointerId();
  return !value.isNull() && value == m_oldId ? m_newId : value;
}

int OvEnumerateDatabaseObjects(OdDbDatabase* database, bool (*callback)(OdDbObject*, void*), void* context) {
  if (!database || !callback) return 0;
  int handed = 0;
  const OdDbObjectIdArray ids = database->allObjectIds();
  for (unsigned i = 0; i < ids.size(); ++i) {
    OdDbObjectPtr object;
    if (ids[i].isErased() || ids[i].openObject(object, OdDb::kForRead) != eOk || object.isNull()) continue;
    // Counted before the call, so the object that stops the walk is included.
    ++handed;
    if (!callback(object.get(), context)) break;
  }
  return handed;
}
