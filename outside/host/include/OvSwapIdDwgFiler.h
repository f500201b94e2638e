// The host's swap-id filer: an object written into it tells whether its stored data refers to an id
// (hard and soft pointers; ownership is no reference), and read back from it takes a new id wherever the
// old one stood.
#pragma once

#include "DbMemoryFiler.h"
#include "OvHost.h"

class ORVA_HOST_API OvSwapIdDwgFiler : public OdDbMemoryFiler {
public:
  static OdSmartPtr<OvSwapIdDwgFiler> createObject();

  void setObjectSwapId(const OdDbObjectId& oldId, const OdDbObjectId& newId);
  void setNewObjectId(const OdDbObjectId& newId) { m_newId = newId; }
  // Whether a pointer to the old id was written since the ids were set.
  bool isReferenced() const { return m_referenced; }

  void wrHardPointerId(const OdDbObjectId& value) override;
  void wrSoftPointerId(const OdDbObjectId& value) override;
  OdDbObjectId rdHardPointerId() override;
  OdDbObjectId rdSoftPointerId() override;

private:
  OdDbObjectId m_oldId, m_newId;
  bool m_referenced = false;
};

// Every object of the drawing (erased ones left out), opened for read in handle order and handed to the
// callback with the context, until it answers false. How many were handed.
ORVA_HOST_API int OvEnumerateDatabaseObjects(OdDbDatabase* database, bool (*callback)(OdDbObject* object, void* context),
                                             void* context);
