/*
 * Carries database objects through opening, modifying, erasing and closing, and tells their
 * reactors of these steps. An object in a database hangs from a stub, and its open mode decides
 * which calls are allowed. Opening for write passes the gate, then subOpen, then the undo record
 * and the opened-for-modify notices, while the modified notices wait for a downgrade or for the
 * close that the last pointer's release starts. An erase spreads to the extension dictionary
 * through a work list kept per thread. Persistent reactors, xdata and the dictionary id sit in a
 * side record made on demand, which filing and copying carry along.
 */
#include <deque>

#include "DbDictionary.h"
#include "DbInternal.h"
#include "DbSymbolTable.h"

// ---- the host's write gate (its document locks)

namespace {
// One gate serves all databases of the process. With none set, or for an object without a
// database, writing is allowed.
OdDbWriteGate g_writeGate = nullptr;

// The gate's own result is handed on, so the caller of an open learns why the host refused it.
OdResult writeGate(OdDbDatabase* database) { return g_writeGate && database ? g_writeGate(database) : eOk; }
}  // namespace

void odDbSetWriteGate(OdDbWriteGate gate) { g_writeGate = gate; }

// ---- OdDbObjectReactor -------------------------------------------------------------------------------

void OdDbObjectReactor::cancelled(const OdDbObject*) {}
void OdDbObjectReactor::copied(const OdDbObject*, const OdDbObject*) {}
void OdDbObjectReactor::erased(const OdDbObject*, bool) {}
void OdDbObjectReactor::goodbye(const OdDbObject*) {}
void OdDbObjectReactor::openedForModify(const OdDbObject*) {}
void OdDbObjectReactor::modified(const OdDbObject*) {}
void OdDbObjectReactor::modifiedXData(const OdDbObject*) {}
void OdDbObjectReactor::unappended(const OdDbObject*) {}
void OdDbObjectReactor::reappended(const OdDbObject*) {}
void OdDbObjectReactor::objectClosed(const OdDbObjectId&) {}

// ---- notification helpers -----------------------------------------------------------------------------

namespace {
// Persistent reactors are opened for notify; one that cannot be opened is passed over.
template <class F>
void forPersistent(const OdDbObjectIdArray& ids, F f) {
  // The loop walks a copy, since a reactor may add or remove persistent reactors of the same
  // object while it is being told.
  OdDbObjectIdArray list = ids;
  for (const OdDbObjectId& id : list) {
    OdDbObjectPtr r;
    // Erased reactors are not asked for, so they hear nothing. A reactor that is open already
    // keeps the mode it has, and the pointer is dropped at the end of each turn.
    if (OdDbObjectAccess::open(id.stub(), OdDb::kForNotify, false, r) == eOk) f(r.get());
  }
}

template <class F>
void forDatabase(OdDbObject* o, F f) {
  OdDbDatabase* db = o->database();
  if (db && db->impl()) db->impl()->notify([&](OdDbDatabaseReactor* r) { f(db, r); });
}

// Counts the notices running on one object. It is a counter and not a flag because notices can
// nest, and the destructor lowers it when a reactor throws as well.
struct NotifyingScope {
  short& n;
  explicit NotifyingScope(short& counter) : n(counter) { ++n; }
  ~NotifyingScope() { --n; }
};
}  // namespace

// ---- OdDbObject ---------------------------------------------------------------------------------------

OdDbObject::OdDbObject() = default;
OdDbObject::~OdDbObject() = default;

// Code that only reads tests m_rare itself, because a call here would allocate the record.
OdDbObject::Rare& OdDbObject::rare() {
  if (!m_rare) m_rare = std::make_unique<Rare>();
  return *m_rare;
}

void OdDbObject::addRef() { ++m_refs; }

void OdDbObject::release() {
  // The decremented value is kept and tested, not read again. With the database's reference and
  // one open pointer the count is 2; dropping that pointer leaves 1 and closes the object.
  // m_closing stops pointers that are made and dropped during a close from starting a second one.
  long n = --m_refs;
  if (n == 0) {
    delete this;
    return;
  }
  // Only the database's reference is left: the last pointer of an open went, so the object closes.
  if (n == 1 && m_stub && m_mode != OdDb::kNotOpen && !m_closing) OdDbObjectAccess::close(this);
}

long OdDbObject::numRefs() const { return m_refs.load(); }

OdDbObjectId OdDbObject::objectId() const { return OdDbObjectId(m_stub); }
OdDbHandle OdDbObject::getDbHandle() const { return m_stub ? m_stub->handle : OdDbHandle(); }
OdDbDatabase* OdDbObject::database() const { return m_stub ? m_stub->database : nullptr; }

void OdDbObject::setOwnerId(const OdDbObjectId& ownerId) {
  // A change of owner counts as a modification, so the modified notices follow at close.
  assertWriteEnabled(false, true);
  m_ownerId = ownerId;
}

// An object without a stub has no open mode to obey, so these three tests pass for it. Notices may
// reach an object in any mode but closed.
bool OdDbObject::isReadEnabled() const { return !m_stub || m_mode != OdDb::kNotOpen; }
bool OdDbObject::isWriteEnabled() const { return !m_stub || m_mode == OdDb::kForWrite; }
bool OdDbObject::isNotifyEnabled() const { return !m_stub || m_mode != OdDb::kNotOpen; }
bool OdDbObject::isErased() const { return m_stub && m_stub->erased; }

void OdDbObject::assertReadEnabled() const {
  if (m_stub && m_mode == OdDb::kNotOpen) throw OdError(eNotOpenForRead);
}

void OdDbObject::assertWriteEnabled(bool, bool recordModified) {
  // The mode is tested before the flag is set, so a refused call leaves the object unmarked.
  if (m_stub && m_mode != OdDb::kForWrite) throw OdError(eNotOpenForWrite);
  if (recordModified) m_modified = true;
}

void OdDbObject::assertNotifyEnabled() const {
  if (m_stub && m_mode == OdDb::kNotOpen) throw OdError(eNotOpenForNotify);
}

namespace {
// Runs before the first change of a write session, from both open and upgradeOpen. The object
// still holds its old state here, which is what the undo record has to see, and that record is
// made before a reactor can interfere. New objects skip the undo record but are still reported as
// written.
void prepareWrite(OdDbObject* o) {
  OdDbDatabase* db = o->database();
  if (db && !o->isNewObject()) db->impl()->recordModify(o);
  if (db) db->impl()->written(OdDbObjectAccess::stub(o));
  OdDbObjectAccess::forTransient(o, [&](OdDbObjectReactor* r) { r->openedForModify(o); });
  forPersistent(o->getPersistentReactors(), [&](OdDbObject* r) { r->openedForModify(o); });
  forDatabase(o, [&](OdDbDatabase* d, OdDbDatabaseReactor* r) { r->objectOpenedForModify(d, o); });
}

// Sends the notices for a finished change: first the object's own propagation, then transient,
// persistent and database reactors. A change of xdata adds a second notice for the object's
// reactors, while database reactors hear objectModified alone.
void notifyModified(OdDbObject* o, bool xdataChanged) {
  o->xmitPropagateModify();
  OdDbObjectAccess::forTransient(o, [&](OdDbObjectReactor* r) {
    r->modified(o);
    if (xdataChanged) r->modifiedXData(o);
  });
  forPersistent(o->getPersistentReactors(), [&](OdDbObject* r) {
    r->modified(o);
    if (xdataChanged) r->modifiedXData(o);
  });
  forDatabase(o, [&](OdDbDatabase* d, OdDbDatabaseReactor* r) { r->objectModified(d, o); });
}
}  // namespace

void OdDbObject::upgradeOpen() {
  if (!m_stub || m_mode == OdDb::kForWrite) return;
  // Each mode that cannot be upgraded has its own error, so a caller can tell an object open for
  // notify from one that is closed.
  if (m_mode == OdDb::kForNotify) throw OdError(eWasOpenForNotify);
  if (m_mode == OdDb::kNotOpen) throw OdError(eNotOpenForRead);
  OdResult res = writeGate(m_stub->database);
  if (res == eOk) res = subOpen(OdDb::kForWrite);
  if (res != eOk) throw OdError(res);
  // The mode is raised last. A reactor told of the upgrade still finds the object open for read,
  // and a throw from the gate, subOpen or a reactor leaves it in that mode.
  prepareWrite(this);
  m_mode = OdDb::kForWrite;
}

void OdDbObject::downgradeOpen() {
  if (!m_stub || m_mode != OdDb::kForWrite) return;
  // The extra reference keeps the object alive while reactors run, and m_closing keeps the
  // pointers they drop from closing it.
  OdDbObjectPtr keep(this);
  m_closing = true;
  try {
    if ((m_modified || m_modifiedXData) && !m_new) {
      NotifyingScope scope(m_notifying);
      notifyModified(this, m_modifiedXData);
    }
  } catch (...) {
    // The object stays open for write with its flags set, so a later close can still send the
    // notices.
    m_closing = false;
    throw;
  }
  m_closing = false;
  m_mode = OdDb::kForRead;
  // With m_new cleared, the next open for write is recorded for undo and reported as modified like
  // that of an older object.
  m_modified = m_modifiedXData = m_new = false;
}

namespace {
// One pending erase or unerase. The owner travels with it because ownership may have changed by
// the time the entry's turn comes.
struct OwnedErase {
  OdDbObjectId id, owner;
  bool erasing;
};
// The list of the outermost eraseOwned running on this thread: what the objects it erases own joins it
// rather than a deeper call, so that a chain of dictionaries as deep as a hostile file holds needs no stack.
thread_local std::deque<OwnedErase>* t_ownedErases = nullptr;
// Whether the erase running is one of that list's own (what an owner's erase takes along). One a reactor
// starts while it hears of an erase is the reactor's own: it runs whole there and then, so that a
// transaction the reactor opens and aborts takes it back whole.
thread_local bool t_cascade = false;
// Puts the earlier value back at the end, so scopes can nest: true while an owned object is
// erased, false while its reactors hear of it, then true again for what it owns in turn.
struct CascadeScope {
  explicit CascadeScope(bool cascade) : was(t_cascade) { t_cascade = cascade; }
  ~CascadeScope() { t_cascade = was; }
  bool was;
};

void eraseOwnedNow(const OwnedErase& o) {
  OdDbStub* stub = o.id.stub();
  // Passes over objects that are gone or already in the wanted state. An unerase also passes over
  // what was not erased along with its owner: a dictionary erased by itself beforehand has no
  // mark, so it stays erased when the owner comes back.
  if (!stub || !stub->object || stub->erased == o.erasing || (!o.erasing && !stub->erasedWithOwner)) return;
  OdDbObjectPtr object;
  // Erased objects are opened too, as an unerase has to reach them.
  const OdResult opened = OdDbObjectAccess::open(stub, OdDb::kForWrite, true, object);
  // An object open for notify cannot be written now, so the request is left on the stub, 1 for an
  // erase and 2 for an unerase, and OdDbObjectAccess::close takes it up.
  if (opened == eWasOpenForNotify && stub->object->ownerId() == o.owner) stub->ownedEraseOnClose = o.erasing ? 1 : 2;
  if (opened != eOk || object->ownerId() != o.owner) return;
  CascadeScope cascade(true);
  // The mark is set after erase returns, because erase clears it on its way.
  if (object->erase(o.erasing) == eOk) stub->erasedWithOwner = o.erasing;
}
}  // namespace

OdResult OdDbObject::erase(bool erasing) {
  if (!m_stub) return eNotInDatabase;
  assertWriteEnabled();
  if (m_stub->erased == erasing) return eOk;
  // The class can refuse here, before the stub changes or anyone is told.
  OdResult res = subErase(erasing);
  if (res != eOk) return res;
  // What the object owns is there while what hears of the owner's change looks: back before an unerase
  // is told, gone only after an erase was. An undo restores what is owned, and whether an owner's erase
  // took it along, from their own records: it neither follows ownership nor forgets the mark.
  const OdDbObjectId xdict = isUndoing() ? OdDbObjectId() : extensionDictionary();
  // A null id makes eraseOwned return at once, so an object without a dictionary, or one being
  // undone, needs no test of its own here.
  if (!erasing) kitdb::eraseOwned(xdict, objectId(), false);
  m_stub->erased = erasing;
  // This erase counts as the object's own until eraseOwnedNow says otherwise.
  if (!isUndoing()) m_stub->erasedWithOwner = false;
  {
    // The block ends before the erase of owned objects below, so the earlier cascade value is back
    // by then and that call can join an outer list.
    CascadeScope heard(false);
    OdDbObjectAccess::fireErased(this, erasing);
  }
  if (erasing) kitdb::eraseOwned(xdict, objectId(), true);
  return eOk;
}

void kitdb::eraseOwned(const OdDbObjectId& id, const OdDbObjectId& owner, bool erasing) {
  if (id.isNull()) return;
  // Both conditions are needed: a list alone may belong to an erase whose reactor called in here.
  // Suppose an object has dictionary A, and A has dictionary B. Erasing the object starts a list
  // with A; erasing A adds B and returns; the loop then takes B at the same stack depth.
  if (t_ownedErases && t_cascade) {
    t_ownedErases->push_back({id, owner, erasing});
    return;
  }
  std::deque<OwnedErase> list{{id, owner, erasing}};
  // Publishes the local list to this thread and puts the earlier one back on leaving. The pointer
  // must not outlive the list, so this also has to happen when an erase throws.
  struct Running {
    explicit Running(std::deque<OwnedErase>* l) : was(t_ownedErases) { t_ownedErases = l; }
    ~Running() { t_ownedErases = was; }
    std::deque<OwnedErase>* was;
  } running(&list);
  while (!list.empty()) {
    // The entry is copied out before it is popped, since eraseOwnedNow still needs it while new
    // entries are added behind.
    const OwnedErase o = list.front();
    list.pop_front();
    eraseOwnedNow(o);
  }
}

// Hooks for derived classes. Any result but eOk from subOpen or subErase stops the open or the
// erase with the mode and the erased flag unchanged.
OdResult OdDbObject::subOpen(OdDb::OpenMode) { return eOk; }
void OdDbObject::subClose() {}
OdResult OdDbObject::subErase(bool) { return eOk; }
void OdDbObject::xmitPropagateModify() const {}

void OdDbObject::addReactor(OdDbObjectReactor* reactor) {
  if (!reactor) return;
  // A reactor is kept once however often it is added. No open mode is asked for, unlike with
  // persistent reactors.
  for (auto& r : rare().reactors)
    if (r.get() == reactor) return;
  rare().reactors.push_back(OdDbObjectReactorPtr(reactor));
}

void OdDbObject::removeReactor(OdDbObjectReactor* reactor) {
  if (!m_rare) return;
  auto& list = m_rare->reactors;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == reactor) {
      list.erase(it);
      return;
    }
}

OdArray<OdDbObjectReactorPtr> OdDbObject::getTransientReactors() const {
  // Callers get a list of their own, so reactors may detach themselves during a notice, and the
  // smart pointers in it hold them until the loop ends.
  OdArray<OdDbObjectReactorPtr> list;
  if (m_rare)
    for (auto& r : m_rare->reactors) list.push_back(r);
  return list;
}

void OdDbObject::addPersistentReactor(const OdDbObjectId& reactorId) {
  assertWriteEnabled();
  // Null and duplicate ids are passed over without an error.
  if (!reactorId.isNull() && !hasPersistentReactor(reactorId)) rare().persistentReactors.push_back(reactorId);
}

void OdDbObject::removePersistentReactor(const OdDbObjectId& reactorId) {
  assertWriteEnabled();
  if (m_rare) m_rare->persistentReactors.remove(reactorId);
}

bool OdDbObject::hasPersistentReactor(const OdDbObjectId& reactorId) const {
  return m_rare && m_rare->persistentReactors.contains(reactorId);
}

// ---- extension dictionary -----------------------------------------------------------------------------

void OdDbObject::createExtensionDictionary() {
  if (!m_stub) throw OdError(eNotInDatabase);
  assertWriteEnabled();
  OdDbObjectId current = extensionDictionary();
  // A live dictionary is kept, while an erased one is replaced by a new one.
  if (!current.isNull() && !current.isErased()) return;
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  // Hard ownership makes the dictionary the owner of its entries, not a mere list of references.
  dict->setTreatElementsAsHard(true);
  // This object is registered as the owner, and eraseOwnedNow later compares against that id.
  rare().xDictionary = database()->addOdDbObject(dict, objectId());
}

// Returns true once the link is gone, and false when there was none or the dictionary still has
// entries.
bool OdDbObject::releaseExtensionDictionary() {
  assertWriteEnabled();
  if (extensionDictionary().isNull()) return false;
  // Opened even if erased, so that a link to an erased dictionary can be cleared as well.
  OdDbDictionaryPtr dict = OdDbDictionary::cast(m_rare->xDictionary.openObject(OdDb::kForWrite, true));
  if (dict.isNull()) {
    m_rare->xDictionary.setNull();
    return true;
  }
  if (dict->numEntries() > 0) return false;
  if (!dict->isErased()) dict->erase();
  m_rare->xDictionary.setNull();
  return true;
}

// ---- xdata --------------------------------------------------------------------------------------------

namespace {
struct XGroup {
  OdString app;
  OdResBufPtr head;  // the 1001 buffer, its items linked after it
};

// Splits a chain into application groups (copies; the source is not touched).
std::vector<XGroup> splitXData(const OdResBuf* chain) {
  std::vector<XGroup> groups;
  OdResBufPtr copy = OdResBuf::copyChain(chain);
  OdResBufPtr prev;
  // The next link is read first, because the chain may be cut at this buffer.
  for (OdResBufPtr rb = copy; !rb.isNull();) {
    OdResBufPtr next = rb->next();
    if (rb->restype() == 1001) {
      // Ends the previous group where a new one starts. The chain 1001 A, 1000 x, 1001 B, 1070 5
      // is cut after x and gives group A with x and group B with 5.
      if (!prev.isNull()) prev->setNext(nullptr);
      groups.push_back({rb->getString(), rb});
    } else if (groups.empty()) {
      // An item ahead of the first 1001 belongs to no application.
      throw OdError_InvalidResBuf();
    }
    prev = rb;
    rb = next;
  }
  return groups;
}

// The reverse of splitXData: links the groups' own buffers together without copying them. No
// groups give a null chain.
OdResBufPtr joinXData(const std::vector<XGroup>& groups) {
  OdResBufPtr head, tail;
  for (const XGroup& g : groups) {
    if (head.isNull()) head = g.head;
    else tail->setNext(g.head);
    tail = g.head->last();
  }
  return head;
}
}  // namespace

// An empty name asks for the whole chain, any other for that group with its 1001 buffer, compared
// without regard to case. The caller gets copies and may change them freely; an unknown
// application gives null.
OdResBufPtr OdDbObject::xData(const OdString& regappName) const {
  assertReadEnabled();
  const OdResBuf* chain = m_rare ? m_rare->xdata.get() : nullptr;
  if (regappName.isEmpty()) return OdResBuf::copyChain(chain);
  for (const XGroup& g : splitXData(chain))
    if (g.app.iCompare(regappName.c_str()) == 0) return g.head;
  return OdResBufPtr();
}

// Merges the given groups into those present and leaves other applications alone. The checks come
// before the first change, so a throw leaves the stored xdata as it was. Null is ignored.
void OdDbObject::setXData(const OdResBuf* xdata) {
  assertWriteEnabled();
  if (!xdata) return;
  if (xdata->restype() != 1001) throw OdError_InvalidResBuf();
  std::vector<XGroup> incoming = splitXData(xdata);
  OdDbDatabase* db = database();
  for (const XGroup& g : incoming) {
    if (g.app.isEmpty()) throw OdError_InvalidResBuf();
    // Names can be checked against the registered applications only through a database, so an
    // object outside one skips this.
    if (db) {
      OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject());
      if (apps.isNull() || !apps->has(g.app))
        throw OdError(eKeyNotFound, OdString(u"Application not registered: ") + g.app);
    }
  }
  std::vector<XGroup> current = splitXData(m_rare ? m_rare->xdata.get() : nullptr);
  for (const XGroup& g : incoming) {
    // A 1001 buffer with no items asks for removal. With A and B stored, a bare A followed by C
    // with items leaves B and C. If one application comes twice, the later group decides.
    bool removeOnly = g.head->next().isNull();
    bool found = false;
    for (auto it = current.begin(); it != current.end(); ++it)
      if (it->app.iCompare(g.app.c_str()) == 0) {
        found = true;
        if (removeOnly) current.erase(it);
        else *it = g;
        // Leaving at once matters, as the erase has invalidated the iterator.
        break;
      }
    if (!found && !removeOnly) current.push_back(g);
  }
  rare().xdata = joinXData(current);
  // Kept apart from m_modified so that reactors also get the modifiedXData notice.
  m_modifiedXData = true;
}

OdArray<OdString> OdDbObject::xDataApplications() const {
  OdArray<OdString> names;
  for (const XGroup& g : splitXData(m_rare ? m_rare->xdata.get() : nullptr)) names.push_back(g.app);
  return names;
}

// ---- filing -------------------------------------------------------------------------------------------

namespace {
// Filers that carry the whole state of the object, owner included; copies get their owner elsewhere.
bool filesOwner(OdDb::FilerType t) {
  return t != OdDb::kCopyFiler && t != OdDb::kDeepCloneFiler && t != OdDb::kWblockCloneFiler &&
         t != OdDb::kIdXlateFiler;
}
}  // namespace

// Writes owner (where the filer takes it), reactor count and ids, dictionary id and xdata, in the
// order dwgInFields reads them.
void OdDbObject::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  if (filesOwner(filer->filerType())) filer->wrSoftPointerId(m_ownerId);
  if (!m_rare) {
    // Without a side record the same fields go out empty, so the reader needs no flag to tell the
    // cases apart.
    filer->wrInt32(0);
    filer->wrHardOwnershipId(OdDbObjectId());
    OdResBuf::dwgOutChain(filer, nullptr);
    return;
  }
  filer->wrInt32(static_cast<OdInt32>(m_rare->persistentReactors.size()));
  for (const OdDbObjectId& id : m_rare->persistentReactors) filer->wrSoftPointerId(id);
  filer->wrHardOwnershipId(m_rare->xDictionary);
  OdResBuf::dwgOutChain(filer, m_rare->xdata);
}

OdResult OdDbObject::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  // A copying filer carries no owner, so the object keeps the one it has.
  OdDbObjectId owner = m_ownerId;
  if (filesOwner(filer->filerType())) owner = filer->rdSoftPointerId();
  OdInt32 n = filer->rdInt32();
  if (n < 0) return eInvalidInput;
  OdDbObjectIdArray reactors;
  for (OdInt32 i = 0; i < n; ++i) {
    OdDbObjectId id = filer->rdSoftPointerId();
    // Null ids are dropped only after being read, which keeps the stream in step.
    if (!id.isNull()) reactors.push_back(id);
  }
  OdDbObjectId xdict = filer->rdHardOwnershipId();
  OdResBufPtr xdata = OdResBuf::dwgInChain(filer);
  // Assignment starts once everything has been read, so a bad count or a throw from the xdata
  // leaves these fields untouched.
  m_ownerId = owner;
  if (reactors.isEmpty() && xdict.isNull() && xdata.isNull()) {
    // The record is emptied, not freed, because it also holds the transient reactors, which are
    // not filed.
    if (m_rare) {
      m_rare->persistentReactors.clear();
      m_rare->xDictionary.setNull();
      m_rare->xdata.release();
    }
    return eOk;
  }
  rare().persistentReactors = reactors;
  rare().xDictionary = xdict;
  rare().xdata = xdata;
  return eOk;
}

OdResult OdDbObject::dxfInFields(OdDbDxfFiler*) {
  assertWriteEnabled();
  return eOk;
}

void OdDbObject::dxfOutFields(OdDbDxfFiler*) const { assertReadEnabled(); }

OdResult OdDbObject::audit(OdDbAuditInfo*) { return eOk; }

void OdDbObject::copyFrom(const OdRxObject* source) {
  const OdDbObject* src = dynamic_cast<const OdDbObject*>(source);
  // The classes must match exactly, not merely derive from one another, since one side reads just
  // what the other wrote. A null source is refused too.
  if (!src || src->isA() != isA()) throw OdError_NotThatKindOfClass(source ? source->isA() : nullptr, isA());
  OdSmartPtr<OdDbMemoryFiler> filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kCopyFiler);
  filer->setDatabase(src->database());
  src->dwgOutFields(filer);
  // The filer now stands at the end of what was written, and reading has to start from the
  // beginning.
  filer->rewind();
  dwgInFields(filer);
}

OdDbObjectPtr OdDbObject::deepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return subDeepClone(idMap, owner, isPrimary);
}

OdDbObjectPtr OdDbObject::wblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return subWblockClone(idMap, owner, isPrimary);
}

// An object can itself be a persistent reactor of others; by default it ignores what it is told.
void OdDbObject::cancelled(const OdDbObject*) {}
void OdDbObject::copied(const OdDbObject*, const OdDbObject*) {}
void OdDbObject::erased(const OdDbObject*, bool) {}
void OdDbObject::goodbye(const OdDbObject*) {}
void OdDbObject::openedForModify(const OdDbObject*) {}
void OdDbObject::modified(const OdDbObject*) {}
void OdDbObject::modifiedXData(const OdDbObject*) {}

bool OdDbObject::subWorldDraw(OdGiWorldDraw*) const { return true; }
void OdDbObject::subViewportDraw(OdGiViewportDraw*) const {}

// ---- OdDbObjectAccess ---------------------------------------------------------------------------------


OdResult OdDbObjectAccess::open(OdDbStub* stub, OdDb::OpenMode mode, bool openErased, OdDbObjectPtr& result) {
  // The refusals go from a null id to a missing object, an erased one, the gate, a notify conflict
  // and subOpen. The result is assigned only on success, so a refused open leaves the caller's
  // pointer as it came.
  if (!stub) return eNullObjectId;
  if (!stub->object || !stub->database) return eWasPermanentlyErased;
  if (stub->erased && !openErased) return eWasErased;
  if (mode == OdDb::kForWrite) {
    const OdResult gate = writeGate(stub->database);
    if (gate != eOk) return gate;
  }
  OdDbObject* o = stub->object;
  if (mode == OdDb::kForWrite && o->m_mode == OdDb::kForNotify) return eWasOpenForNotify;
  OdResult res = o->subOpen(mode);
  if (res != eOk) return res;
  // Held before the notices go out. Without it, a pointer dropped by a reactor could bring the
  // count to 1 and close the object halfway through its opening.
  OdDbObjectPtr keep(o);
  if (mode == OdDb::kForWrite && o->m_mode != OdDb::kForWrite) {
    if (o->m_mode == OdDb::kNotOpen) o->m_mode = OdDb::kForRead;  // readable while reactors look at it
    prepareWrite(o);
    o->m_mode = OdDb::kForWrite;
  } else if (mode == OdDb::kForWrite) {
    // Still open for write because someone holds a pointer (a view holds the space it shows): the undo
    // step that writes it now keeps its state all the same (once a step).
    OdDbDatabase* db = o->database();
    if (db && !o->isNewObject()) db->impl()->recordModify(o);
    if (db) db->impl()->written(stub);
  } else if (o->m_mode == OdDb::kNotOpen) {
    // Read and notify opens set the mode only on a closed object, so reading one that is open for
    // write does not lower it.
    o->m_mode = mode;
  }
  // Close sets this back to 0 in one step, as the last pointer's release ends all opens together.
  ++o->m_openCount;
  result = keep;
  return eOk;
}

void OdDbObjectAccess::close(OdDbObject* o) {
  // Remembered now, because the mode is reset before the postponed erase is looked at.
  const bool notified = o->m_mode == OdDb::kForNotify;
  o->m_closing = true;
  try {
    o->subClose();
    if (o->m_mode == OdDb::kForWrite && (o->m_modified || o->m_modifiedXData) && !o->m_new) {
      NotifyingScope scope(o->m_notifying);
      notifyModified(o, o->m_modifiedXData);
    }
    // Reactors get the id and not the object, and they hear of closes after reading too.
    OdDbObjectId id = o->objectId();
    OdDbObjectAccess::forTransient(o, [&](OdDbObjectReactor* r) { r->objectClosed(id); });
  } catch (...) {
    // A close runs from a pointer's release and cannot report; the object still closes.
  }
  o->m_mode = OdDb::kNotOpen;
  o->m_openCount = 0;
  o->m_modified = o->m_modifiedXData = o->m_new = false;
  o->m_closing = false;
  // What its owner's erase or unerase could not do while it was open for notify, unless the owner has
  // changed back since (an abort, an undo).
  OdDbStub* stub = o->m_stub;
  if (notified && stub && stub->ownedEraseOnClose) {
    const bool erasing = stub->ownedEraseOnClose == 1;
    // Cleared first, so the request is carried out once. The object is closed by now, which lets
    // eraseOwned open it for write.
    stub->ownedEraseOnClose = 0;
    const OdDbObjectId owner = o->ownerId();
    try {
      if (!owner.isNull() && owner.isErased() == erasing) kitdb::eraseOwned(o->objectId(), owner, erasing);
    } catch (...) {
      // As above: a close cannot report.
    }
  }
}

// Sets the object's side of the link and leaves it open for write. As m_new holds until the first
// downgrade or close, filling in a new object sends no modified notices.
void OdDbObjectAccess::attach(OdDbObject* o, OdDbStub* stub, const OdDbObjectId& owner) {
  o->m_stub = stub;
  o->m_ownerId = owner;
  o->m_mode = OdDb::kForWrite;
  o->m_new = true;
  o->m_openCount = 1;
}

// Called after the stub's flag has changed, so a reactor that asks isErased sees the new state.
void OdDbObjectAccess::fireErased(OdDbObject* o, bool erasing) {
  NotifyingScope scope(o->m_notifying);
  for (auto& r : o->getTransientReactors()) r->erased(o, erasing);
  forPersistent(o->getPersistentReactors(), [&](OdDbObject* r) { r->erased(o, erasing); });
  forDatabase(o, [&](OdDbDatabase* d, OdDbDatabaseReactor* r) { r->objectErased(d, o, erasing); });
}

// Unappending and reappending are told to transient and database reactors, not to persistent ones.
void OdDbObjectAccess::fireUnappended(OdDbObject* o) {
  NotifyingScope scope(o->m_notifying);
  for (auto& r : o->getTransientReactors()) r->unappended(o);
  forDatabase(o, [&](OdDbDatabase* d, OdDbDatabaseReactor* r) { r->objectUnAppended(d, o); });
}

void OdDbObjectAccess::fireReappended(OdDbObject* o) {
  NotifyingScope scope(o->m_notifying);
  for (auto& r : o->getTransientReactors()) r->reappended(o);
  forDatabase(o, [&](OdDbDatabase* d, OdDbDatabaseReactor* r) { r->objectReAppended(d, o); });
}

// Told to the source's reactors, transient and persistent; the database's reactors are left out.
void OdDbObjectAccess::fireCopied(const OdDbObject* o, const OdDbObject* clone) {
  for (auto& r : o->getTransientReactors()) r->copied(o, clone);
  forPersistent(o->getPersistentReactors(), [&](OdDbObject* r) { r->copied(o, clone); });
}

// Only transient reactors are told, so no other object is opened here.
void OdDbObjectAccess::fireGoodbye(OdDbObject* o) {
  for (auto& r : o->getTransientReactors()) r->goodbye(o);
}
