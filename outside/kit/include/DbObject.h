// OdDbObject: the root of every object that lives in a drawing database, and OdDbObjectReactor, the
// transient reactor of an object.
//
// Life and open state. An object outside a database is a plain reference-counted object and always
// writable. Added to a database (OdDbDatabase::addOdDbObject) it is held by its id and is open for write
// until the caller's last pointer goes; from then on it is reached by opening its id. An open object stays
// open while any pointer from an open holds it; when the last one goes the object is closed: subClose,
// then (when it was changed while open for write) xmitPropagateModify and the "modified" notifications:
// transient reactors, persistent reactors, database reactors, in the order they were added; last the
// transient reactors' objectClosed.
//
// Classes derived from OdDbObject are created with NEWOBJ_CONSTR / DBOBJECT_CONSTR (their reference count
// is the object's own, so OdRxObjectImpl cannot be used with them).
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "DbEnums.h"
#include "DbObjectId.h"
#include "DbResBuf.h"
#include "GiDrawable.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbIdMapping;
class OdDbAuditInfo;
class OdDbObject;
struct OdDbObjectAccess;

#define DBOBJECT_CONSTR(ClassName) NEWOBJ_CONSTR(ClassName)

class ORVA_KIT_API OdDbObjectReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbObjectReactor);

public:
  virtual void cancelled(const OdDbObject* object);
  virtual void copied(const OdDbObject* object, const OdDbObject* newObject);
  virtual void erased(const OdDbObject* object, bool erasing = true);
  virtual void goodbye(const OdDbObject* object);
  virtual void openedForModify(const OdDbObject* object);
  virtual void modified(const OdDbObject* object);
  virtual void modifiedXData(const OdDbObject* object);
  virtual void unappended(const OdDbObject* object);
  virtual void reappended(const OdDbObject* object);
  virtual void objectClosed(const OdDbObjectId& objectId);
};
typedef OdSmartPtr<OdDbObjectReactor> OdDbObjectReactorPtr;

class ORVA_KIT_API OdDbObject : public OdGiDrawable {
  ODRX_DECLARE_MEMBERS(OdDbObject);

protected:
  OdDbObject();

public:
  ~OdDbObject() override;

  // The object's own reference count; reaching only the database's reference closes the object.
  void addRef() final;
  void release() final;
  long numRefs() const final;

  // ---- identity
  OdDbObjectId objectId() const;
  OdDbHandle getDbHandle() const;
  OdDbHandle handle() const { return getDbHandle(); }
  OdDbDatabase* database() const;
  OdDbObjectId ownerId() const { return m_ownerId; }
  virtual void setOwnerId(const OdDbObjectId& ownerId);
  // Database resident: added to a database.
  bool isDBRO() const { return m_stub != nullptr; }
  virtual bool isAProxy() const { return false; }

  // ---- open state
  OdDb::OpenMode openMode() const { return m_mode; }
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  bool isNotifying() const { return m_notifying > 0; }
  bool isUndoing() const { return m_undoing; }
  // Changes of this object are not recorded for undo while disabled.
  void disableUndoRecording(bool disable) { m_undoDisabled = disable; }
  bool undoRecordingDisabled() const { return m_undoDisabled; }
  // Changed since it was opened for write (assertWriteEnabled with recordModified), or appended during
  // this open: what an objectAppended watcher sees is new to it.
  bool isModified() const { return m_modified || m_new; }
  bool isModifiedXData() const { return m_modifiedXData; }
  // Added to the database during the current open.
  bool isNewObject() const { return m_new; }
  bool isErased() const;
  // Throw OdError(eNotOpenForRead / eNotOpenForWrite / eNotOpenForNotify) when the object is not open so.
  void assertReadEnabled() const;
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  void assertNotifyEnabled() const;
  // From read to write: throws eWasOpenForNotify for an object open for notify, eNotOpenForRead when closed.
  void upgradeOpen();
  // From write to read: the change notifications of a close are sent now.
  void downgradeOpen();

  // ---- erase
  // Erases (or with false unerases): subErase first, which can refuse; then the erased notifications.
  // An object outside a database answers eNotInDatabase.
  OdResult erase(bool erasing = true);

  // ---- reactors
  void addReactor(OdDbObjectReactor* reactor);
  void removeReactor(OdDbObjectReactor* reactor);
  OdArray<OdDbObjectReactorPtr> getTransientReactors() const;
  void addPersistentReactor(const OdDbObjectId& reactorId);
  void removePersistentReactor(const OdDbObjectId& reactorId);
  bool hasPersistentReactor(const OdDbObjectId& reactorId) const;
  OdDbObjectIdArray getPersistentReactors() const { return m_rare ? m_rare->persistentReactors : OdDbObjectIdArray(); }

  // ---- extension dictionary and xdata
  // Creates it when there is none (the object must be in a database and open for write).
  void createExtensionDictionary();
  OdDbObjectId extensionDictionary() const { return m_rare ? m_rare->xDictionary : OdDbObjectId(); }
  // Erases an empty extension dictionary; false when there is none or it is not empty.
  bool releaseExtensionDictionary();
  // The xdata of one registered application (its 1001 buffer first), or of all with an empty name.
  OdResBufPtr xData(const OdString& regappName = OdString::kEmpty) const;
  // The chain is groups each headed by a 1001 buffer with a registered application name; each group
  // replaces the application's xdata (a group of only the 1001 buffer removes it). Throws
  // OdError_InvalidResBuf for a chain that does not start with 1001 or names an unregistered application
  // (when the object is in a database).
  void setXData(const OdResBuf* xdata);
  // The names of the applications that have xdata on the object.
  OdArray<OdString> xDataApplications() const;

  // ---- filing
  virtual OdResult dwgInFields(OdDbDwgFiler* filer);
  virtual void dwgOutFields(OdDbDwgFiler* filer) const;
  virtual OdResult dxfInFields(OdDbDxfFiler* filer);
  virtual void dxfOutFields(OdDbDxfFiler* filer) const;
  OdResult dwgIn(OdDbDwgFiler* filer) { return dwgInFields(filer); }
  void dwgOut(OdDbDwgFiler* filer) const { dwgOutFields(filer); }
  virtual OdResult audit(OdDbAuditInfo* auditInfo);

  // ---- copying
  // Copies the filed state of an object of the same class (through a copy filer).
  void copyFrom(const OdRxObject* source) override;
  // The clone of this object, added under owner (the primary objects of the operation with isPrimary).
  OdDbObjectPtr deepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary = true) const;
  OdDbObjectPtr wblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary = true) const;
  // A clone's ids still name the source's objects until the copy's translation pass has run over it.
  void setOdDbObjectIdsInFlux() { m_idsInFlux = true; }
  bool isOdDbObjectIdsInFlux() const { return m_idsInFlux; }

  // ---- notifications received as a persistent reactor of another object (opened for notify)
  virtual void cancelled(const OdDbObject* object);
  virtual void copied(const OdDbObject* object, const OdDbObject* newObject);
  virtual void erased(const OdDbObject* object, bool erasing = true);
  virtual void goodbye(const OdDbObject* object);
  virtual void openedForModify(const OdDbObject* object);
  virtual void modified(const OdDbObject* object);
  virtual void modifiedXData(const OdDbObject* object);

  // Drawing (graphics interface); objects without graphics draw nothing.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  // A database resident object is persistent, its id is its entry.
  bool isPersistent() const override { return m_stub != nullptr; }
  OdDbStub* id() const override { return m_stub; }

  // Hooks: subOpen may refuse an open with a result; subClose runs on every close; subErase may refuse an
  // erase or unerase. Overrides call the parent's.
  virtual OdResult subOpen(OdDb::OpenMode mode);
  virtual void subClose();
  virtual OdResult subErase(bool erasing);
  // Called at the close of a changed object, before the notifications, to tell an owner of the change.
  virtual void xmitPropagateModify() const;
  // The clone itself: create the object of the same class, copy its state through a clone filer, add it
  // under owner and record the pair in idMap; then the owned objects follow.
  virtual OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const;
  virtual OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const;

private:
  friend struct OdDbObjectAccess;
  friend class OdDbDatabase;

  // What few objects have, kept apart so that a drawing of many plain objects stays small; made when
  // first needed.
  struct Rare {
    OdDbObjectId xDictionary;
    OdDbObjectIdArray persistentReactors;
    std::vector<OdDbObjectReactorPtr> reactors;
    OdResBufPtr xdata;  // groups, each headed by its 1001 buffer
  };
  Rare& rare();

  std::atomic<int> m_refs{1};
  int m_openCount = 0;
  OdDbStub* m_stub = nullptr;
  OdDbObjectId m_ownerId;
  std::unique_ptr<Rare> m_rare;
  // The state in four bytes, so that a derived class starts its members right after.
  short m_notifying = 0;
  OdDb::OpenMode m_mode : 8 = OdDb::kNotOpen;
  bool m_modified : 1 = false;
  bool m_modifiedXData : 1 = false;
  bool m_new : 1 = false;
  bool m_undoing : 1 = false;
  bool m_undoDisabled : 1 = false;
  bool m_closing : 1 = false;
  bool m_idsInFlux : 1 = false;
};

typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;
