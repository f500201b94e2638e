// The id of a database object: a small, copyable reference to the object's entry in its database. An id
// stays the same for the life of its database, also while the object is erased; the object itself is
// reached by opening the id (openObject / safeOpenObject), which answers a smart pointer.
#pragma once

#include "DbEnums.h"
#include "DbHandle.h"
#include "DbResultCodes.h"
#include "OdArray.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbObject;
class OdDbStub;
typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;

class ORVA_KIT_API OdDbObjectId {
public:
  OdDbObjectId() = default;
  OdDbObjectId(OdDbStub* stub) : m_id(stub) {}

  static const OdDbObjectId kNull;

  bool isNull() const { return m_id == nullptr; }
  void setNull() { m_id = nullptr; }
  // Not null, in a database and not permanently erased (an erased object's id stays valid).
  bool isValid() const;
  bool isErased() const;
  // Erased, or owned (directly or through its owners) by an erased object.
  bool isEffectivelyErased() const;
  OdDbHandle getHandle() const;
  OdDbDatabase* database() const;
  // The database the id was made in before it was translated elsewhere (the same database here).
  OdDbDatabase* originalDatabase() const { return database(); }

  // eOk with the object, or the failure with a null pointer: eNullObjectId, eWasErased (erased and
  // openErasedOne false), eWasPermanentlyErased, eWasOpenForNotify...
  OdResult openObject(OdDbObjectPtr& object, OdDb::OpenMode mode = OdDb::kForRead, bool openErasedOne = false) const;
  // The object, or a null pointer on any failure.
  OdDbObjectPtr openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErasedOne = false) const;
  // The object, or OdError with the failure's code.
  OdDbObjectPtr safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErasedOne = false) const;

  OdDbStub* stub() const { return m_id; }
  operator OdDbStub*() const { return m_id; }

  bool operator==(const OdDbObjectId& id) const { return m_id == id.m_id; }
  bool operator!=(const OdDbObjectId& id) const { return m_id != id.m_id; }
  // Ids order by handle; ids of different databases by the database.
  bool operator<(const OdDbObjectId& id) const;
  bool operator>(const OdDbObjectId& id) const { return id < *this; }
  bool operator<=(const OdDbObjectId& id) const { return !(id < *this); }
  bool operator>=(const OdDbObjectId& id) const { return !(*this < id); }
  bool operator!() const { return isNull(); }

protected:
  OdDbStub* m_id = nullptr;
};

// Ids with the kind of reference they make when filed; they convert freely to and from OdDbObjectId.
class ORVA_KIT_API OdDbHardOwnershipId : public OdDbObjectId {
public:
  OdDbHardOwnershipId() = default;
  OdDbHardOwnershipId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};
class ORVA_KIT_API OdDbSoftOwnershipId : public OdDbObjectId {
public:
  OdDbSoftOwnershipId() = default;
  OdDbSoftOwnershipId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};
class ORVA_KIT_API OdDbHardPointerId : public OdDbObjectId {
public:
  OdDbHardPointerId() = default;
  OdDbHardPointerId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};
class ORVA_KIT_API OdDbSoftPointerId : public OdDbObjectId {
public:
  OdDbSoftPointerId() = default;
  OdDbSoftPointerId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;
typedef OdArray<OdDbHardPointerId> OdDbHardPointerIdArray;
typedef OdArray<OdDbSoftPointerId> OdDbSoftPointerIdArray;
