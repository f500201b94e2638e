// Dictionaries, extended records and the collection of the named-objects dictionary.
#include "AutoDictionaries.h"

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbLayout.h"
#include "DbXrecord.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;

namespace {
using Dictionary = OdDbDictionary;

// The owner of the object when it is a dictionary, opened in mode; null otherwise.
OdDbDictionaryPtr ownerDictionary(OdDbObject* object, OdDb::OpenMode mode) {
  // The owner's id is tested before it is opened, and the cast gives null for an owner of another
  // class, so callers need only one isNull test.
  const OdDbObjectId owner = object->ownerId();
  return owner.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(owner.openObject(mode));
}

// The database an entry's token is looked up in: the dictionary's own, else the document's.
OdDbDatabase* databaseOf(const OdDbObjectPtr& object, COrvaDoc* document) {
  // A wrapper without an object, or an object not yet in a database, falls back to the document's
  // database. The result is null when neither has one.
  OdDbDatabase* db = object ? object->database() : nullptr;
  return db ? db : (document ? document->database() : nullptr);
}

// The drawing's layouts are added, removed and re-keyed only by the layout manager: an entry taken out
// of the layout dictionary, or the layout dictionary taken out of the root, leaves the spaces' blocks
// naming layouts that are gone, the model layout too, also once saved.
bool holdsLayouts(OdDbDictionary* d, const OdString& key) {
  OdDbDatabase* db = d->database();
  // The first test covers the entries of the layout dictionary whatever their key, the second the
  // entry that leads to that dictionary. An object outside a database holds no layouts.
  return db && (d->objectId() == db->getLayoutDictionaryId() || d->getAt(key) == db->getLayoutDictionaryId());
}

// Makes a wrapper of class W and returns its interface I. The reference taken before Init keeps
// the object alive through both steps, and the Release at the end either leaves the caller's
// reference as the only one or, after a failure, destroys the wrapper.
template <class W, class I>
HRESULT newWrapper(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object, I** pVal) {
  ATL::CComObject<W>* w = nullptr;
  if (FAILED(ATL::CComObject<W>::CreateInstance(&w)) || !w) return E_FAIL;
  w->AddRef();
  HRESULT hr = w->Init(document, parent, object);
  if (SUCCEEDED(hr)) hr = w->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(pVal));
  w->Release();
  return hr;
}
}  // namespace

// ---- dictionary

HRESULT CAutoDictionary::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, Dictionary::desc());
}

// Picks the wrapper by the entry's class: an extended record gets CAutoXRecord, while anything
// else, a nested dictionary included, gets the general CAutoDbItem. The parent of both is this
// dictionary.
HRESULT CAutoDictionary::wrapEntry(const OdDbObjectPtr& entry, IDispatch** pVal) {
  if (!pVal) return E_INVALIDARG;
  *pVal = nullptr;
  if (entry.isNull()) return E_INVALIDARG;
  if (!OdDbXrecord::cast(entry).isNull()) return newWrapper<CAutoXRecord>(m_document, self(), entry, pVal);
  ATL::CComObject<CAutoDbItem>* item = nullptr;
  if (FAILED(ATL::CComObject<CAutoDbItem>::CreateInstance(&item)) || !item) return E_FAIL;
  item->AddRef();
  HRESULT hr = item->SetOwner(m_document, self());
  if (SUCCEEDED(hr)) {
    item->setObject(entry);
    hr = item->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pVal));
  }
  item->Release();
  return hr;
}

// The dictionary's name is the key under which its owner lists it, so it is looked up there by id.
// The root dictionary has no owner and therefore answers E_FAIL.
HRESULT CAutoDictionary::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    OdDbDictionaryPtr owner = ownerDictionary(d, OdDb::kForRead);
    if (owner.isNull()) return E_FAIL;
    const OdString key = owner->nameAt(d->objectId());
    if (key.isEmpty()) return E_FAIL;
    *pVal = toBstr(key);
    return S_OK;
  });
}

HRESULT CAutoDictionary::put_Name(BSTR Name) {
  const OdString name = fromBstr(Name);
  // Reading is enough for this object, because the key belongs to the owner, which is the one
  // opened for writing.
  return autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    OdDbDictionaryPtr owner = ownerDictionary(d, OdDb::kForWrite);
    if (owner.isNull()) return E_FAIL;
    // A key another entry has is refused; a change of case of its own is a rename.
    const OdDbObjectId other = owner->getAt(name);
    if (!other.isNull() && other != d->objectId()) return E_FAIL;
    // setName works from the present key, so that key is looked up first; an empty one means the
    // owner does not list this object.
    const OdString key = owner->nameAt(d->objectId());
    return !key.isEmpty() && owner->setName(key, name) ? S_OK : E_FAIL;
  });
}

HRESULT CAutoDictionary::AddObject(BSTR Keyword, BSTR ObjectName, IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const OdString key = fromBstr(Keyword), className = fromBstr(ObjectName);
  OdDbObjectPtr entry;
  HRESULT hr = autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    OdDbObjectPtr made;
    // An exception for an unknown class name leaves made null, so it ends in the same E_INVALIDARG
    // as a class that is no database object.
    try {
      made = OdDbObject::cast(odrxCreateObject(className));
    } catch (...) {
    }
    // Entities are refused because they belong to block records, not to dictionaries.
    if (made.isNull() || !OdDbEntity::cast(made).isNull()) return E_INVALIDARG;
    // Upgraded only after the class has been checked, so a refused call never opens the dictionary
    // for writing.
    d->upgradeOpen();
    const OdDbObjectId id = d->setAt(key, made);
    // Lets go of the pointer to the new object before its id is opened again for reading. Should
    // setAt have given a null id, that opening yields null and the call fails.
    made.release();
    entry = id.openObject(OdDb::kForRead);
    return entry.isNull() ? E_FAIL : S_OK;
  });
  if (FAILED(hr)) return hr;
  return wrapEntry(entry, pVal);
}

HRESULT CAutoDictionary::GetName(IDispatch* Object, BSTR* pVal) {
  if (!Object || !pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId id;
  // The client's object is first resolved to a database id. An item that resolves but is no entry
  // of this dictionary has no key here and fails in the lookup below.
  if (FAILED(IdOfDbItem(Object, databaseOf(m_object, m_document), id))) return E_FAIL;
  return autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    const OdString key = d->nameAt(id);
    if (key.isEmpty()) return E_FAIL;
    *pVal = toBstr(key);
    return S_OK;
  });
}

HRESULT CAutoDictionary::GetObject(BSTR Name, IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const OdString key = fromBstr(Name);
  OdDbObjectPtr entry;
  const HRESULT hr = autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    entry = d->getAt(key, OdDb::kForRead);
    return entry.isNull() ? E_FAIL : S_OK;
  });
  return FAILED(hr) ? hr : wrapEntry(entry, pVal);
}

HRESULT CAutoDictionary::Remove(BSTR Name, IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const OdString key = fromBstr(Name);
  OdDbObjectPtr entry;
  const HRESULT hr = autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    // Both tests run before the upgrade, so a missing key or a protected layout entry leaves the
    // dictionary unchanged.
    if (!d->has(key) || holdsLayouts(d, key)) return E_FAIL;
    d->upgradeOpen();
    OdDbObjectId removed;
    if (d->remove(key, removed) != eOk) return E_FAIL;
    // The id that remove hands back is opened without asking for erased objects, so the caller
    // gets a wrapper only for an entry that still lives after being taken out.
    entry = removed.openObject(OdDb::kForRead);
    return entry.isNull() ? E_FAIL : S_OK;
  });
  return FAILED(hr) ? hr : wrapEntry(entry, pVal);
}

// A page setup or a layout carries its name beside its key, and is found by either (the page setups by
// the key, the layout manager by the name): it is renamed as its own Name puts it, so that the two stay
// one. A layout's key apart from its name let a later Layouts.Add of that key erase the layout.
HRESULT CAutoDictionary::Rename(BSTR OldName, BSTR NewName) {
  const OdString from = fromBstr(OldName), to = fromBstr(NewName);
  OdDbObjectPtr named;
  const HRESULT hr = autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    OdDbObjectPtr entry = d->getAt(from, OdDb::kForWrite);
    // Layouts derive from plot settings, so this one cast catches page setups and layouts alike.
    // The owner test leaves out an entry that this dictionary merely refers to; such an entry has
    // just its key changed.
    if (!OdDbPlotSettings::cast(entry).isNull() && entry->ownerId() == d->objectId()) {
      // The object is carried out of the lambda, and its rename runs once the read of this
      // dictionary is over.
      named = entry;
      return S_OK;
    }
    d->upgradeOpen();
    return d->setName(from, to) ? S_OK : E_FAIL;
  });
  if (FAILED(hr) || named.isNull()) return hr;
  return FAILED(autoRenamePlotSettings(m_document, named, NewName)) ? E_FAIL : S_OK;
}

// Puts an existing database object under the key. setAt both adds and replaces, so a key that is
// not there yet gets a new entry.
HRESULT CAutoDictionary::Replace(BSTR OldName, IDispatch* pObj) {
  if (!pObj) return E_POINTER;
  const OdString key = fromBstr(OldName);
  OdDbObjectId id;
  if (FAILED(IdOfDbItem(pObj, databaseOf(m_object, m_document), id))) return E_FAIL;
  return autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    // Neither this dictionary nor one above it: ownership would close on itself. A damaged drawing's
    // owners may run in a circle: the walk ends after as many steps as any drawing nests.
    OdDbObjectId up = d->objectId();
    // Climbs from this dictionary through its owners. With A holding B, putting A into B tests B
    // first, then A, which matches and gives E_INVALIDARG. Owners are opened even when erased, so
    // that an erased one does not end the climb early.
    for (int depth = 0; !up.isNull() && depth < 256; ++depth) {
      if (up == id) return E_INVALIDARG;
      OdDbObjectPtr above = up.openObject(OdDb::kForRead, true);
      up = above.isNull() ? OdDbObjectId() : above->ownerId();
    }
    if (holdsLayouts(d, key)) return E_FAIL;
    // Opened for writing because setAt makes this dictionary the object's owner.
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (object.isNull()) return E_FAIL;
    d->upgradeOpen();
    return d->setAt(key, object).isNull() ? E_FAIL : S_OK;
  });
}

HRESULT CAutoDictionary::Item(VARIANT Index, IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  bool byName = false;
  OdString name;
  int32_t position = 0;
  // Sorts the index into a key or a position; one that is neither fails before the dictionary is
  // read.
  if (!autotab::classifyIndex(Index, byName, name, position)) return E_FAIL;
  OdDbObjectId id;
  const HRESULT hr = autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    if (byName) {
      id = d->getAt(name);
      return id.isNull() ? E_FAIL : S_OK;
    }
    // Positions come from the same kind of walk that get_Count counts with, so the two agree. The
    // local walk must stay alive until the lookup is done.
    AutoEntryWalk own;
    id = autotab::entryWalkOf(m_document, d->objectId(), own).at(m_document, d, position);
    // A position without an entry gives E_INVALIDARG, whereas an unknown key gives E_FAIL.
    return id.isNull() ? E_INVALIDARG : S_OK;
  });
  if (FAILED(hr)) return hr;
  OdDbObjectPtr entry;
  const HRESULT opened = autoent::guarded([&]() -> HRESULT {
    // Item opens the entry for writing, unlike GetObject, which opens it for reading.
    entry = id.openObject(OdDb::kForWrite);
    return entry.isNull() ? E_FAIL : S_OK;
  });
  return FAILED(opened) ? opened : wrapEntry(entry, pVal);
}

HRESULT CAutoDictionary::get__NewEnum(IUnknown** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumDictionaryObjs>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumDictionaryObjs>::CreateInstance(&e)) || !e) return E_FAIL;
  // Holds the enumerator while it is set up; the Release below leaves the client's reference
  // alone, or frees the object if the query failed.
  e->AddRef();
  e->Init(static_cast<IOrvaDictionary*>(this), 0);
  const HRESULT hr = e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
  e->Release();
  return hr;
}

HRESULT CAutoDictionary::get_Count(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return autoent::read<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    AutoEntryWalk own;
    *pVal = autotab::entryWalkOf(m_document, d->objectId(), own).count(m_document, d);
    return S_OK;
  });
}

HRESULT CAutoDictionary::AddXRecord(BSTR Keyword, IOrvaXRecord** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const OdString key = fromBstr(Keyword);
  OdDbObjectPtr record;
  // The record is made and entered in one edit of the dictionary. setAt replaces what the key held
  // before, so adding under a key already in use takes the place of the old entry.
  const HRESULT hr = autoent::edit<Dictionary>(m_object, [&](Dictionary* d) -> HRESULT {
    OdDbXrecordPtr made = OdDbXrecord::createObject();
    const OdDbObjectId id = d->setAt(key, made);
    made.release();
    record = id.openObject(OdDb::kForRead);
    return record.isNull() ? E_FAIL : S_OK;
  });
  if (FAILED(hr)) return hr;
  return newWrapper<CAutoXRecord>(m_document, self(), record, pVal);
}

HRESULT CAutoEnumDictionaryObjs::fetch(IOrvaDictionary* dictionary, int32_t position, IDispatch** item, bool& end) {
  VARIANT index;
  VariantInit(&index);
  // The index holds a plain integer and owns nothing, so it needs no clearing. Item fails for a
  // position past the last entry, and that failure comes back as E_FAIL.
  index.vt = VT_I4;
  index.lVal = position;
  end = false;
  return SUCCEEDED(dictionary->Item(index, item)) && *item ? S_OK : E_FAIL;
}

// ---- extended record

HRESULT CAutoXRecord::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbXrecord::desc());
}

// As with a dictionary, the name is the owner's key for this object. Here only a null string
// counts as a failure, reported as E_OUTOFMEMORY.
HRESULT CAutoXRecord::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoent::read<OdDbXrecord>(m_object, [&](OdDbXrecord* r) -> HRESULT {
    OdDbDictionaryPtr owner = ownerDictionary(r, OdDb::kForRead);
    if (owner.isNull()) return E_FAIL;
    *pVal = toBstr(owner->nameAt(r->objectId()));
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT CAutoXRecord::put_Name(BSTR Name) {
  const OdString name = fromBstr(Name);
  return autoent::read<OdDbXrecord>(m_object, [&](OdDbXrecord* r) -> HRESULT {
    OdDbDictionaryPtr owner = ownerDictionary(r, OdDb::kForWrite);
    if (owner.isNull()) return E_FAIL;
    // The owner's present key is the old name that setName needs; whether the new one can be used
    // is left to setName.
    return owner->setName(owner->nameAt(r->objectId()), name) ? S_OK : E_FAIL;
  });
}

HRESULT CAutoXRecord::GetXRecordData(VARIANT* XRecordDataType, VARIANT* XRecordDataValue) {
  if (!XRecordDataType || !XRecordDataValue) return E_POINTER;
  return autoent::read<OdDbXrecord>(m_object, [&](OdDbXrecord* r) -> HRESULT {
    // The smart pointer keeps the chain alive while it is converted into the two variants, one for
    // the types and one for the values.
    OdResBufPtr chain = r->rbChain();
    return ResBufToXDataVariants(chain.get(), XRecordDataType, XRecordDataValue);
  });
}

HRESULT CAutoXRecord::SetXRecordData(VARIANT XRecordDataType, VARIANT XRecordDataValue) {
  OdResBufPtr chain;
  // The arrays are converted before the record is opened for change, so unusable input leaves its
  // data as it was. The new chain then replaces the whole content instead of adding to it.
  if (FAILED(XDataVariantsToResBuf(XRecordDataType, XRecordDataValue, databaseOf(m_object, m_document), chain)))
    return E_INVALIDARG;
  return autoent::edit<OdDbXrecord>(m_object, [&](OdDbXrecord* r) -> HRESULT {
    r->setFromRbChain(chain.get());
    return S_OK;
  });
}

HRESULT CAutoXRecord::get_TranslateIDs(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return autoent::read<OdDbXrecord>(m_object, [&](OdDbXrecord* r) -> HRESULT {
    *pVal = r->isXlateReferences() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
HRESULT CAutoXRecord::put_TranslateIDs(VARIANT_BOOL value) {
  return autoent::edit<OdDbXrecord>(m_object, [&](OdDbXrecord* r) -> HRESULT {
    // Only VARIANT_TRUE switches translation on; a 1 from a client switches it off.
    r->setXlateReferences(value == VARIANT_TRUE);
    return S_OK;
  });
}

// ---- the named-objects dictionary's dictionaries

OdDbObjectId CAutoDictionariesTraits::dictionaryId(OdDbDatabase* database) {
  return database->getNamedObjectsDictionaryId();
}

// An entry that is no dictionary is passed over.
HRESULT CAutoEnumDictionaries::fetch(IOrvaDictionaries* collection, int32_t position, IDispatch** item, bool& end) {
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_I4;
  index.lVal = position;
  IOrvaDictionary* dictionary = nullptr;
  const HRESULT hr = collection->Item(index, &dictionary);
  // S_FALSE with end left alone marks a position to pass over, and any other failure sets end to
  // stop the walk. The two must stay apart, or the first entry of another class would hide the
  // dictionaries after it.
  if (hr == E_INVALIDARG) return S_FALSE;
  if (FAILED(hr) || !dictionary) {
    end = true;
    return E_FAIL;
  }
  const HRESULT asked = dictionary->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(item));
  // Gives back the reference Item returned; the one from the query stays with the caller.
  dictionary->Release();
  return asked;
}

HRESULT CAutoDictionaries::Add(BSTR Name, IOrvaDictionary** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectPtr made;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    if (named.isNull()) return E_FAIL;
    OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
    OdDbObjectId id;
    // The result of addEntry goes to the caller unchanged, and on failure nothing is opened or
    // marked as modified.
    if (const HRESULT added = autotab::addEntry(named, fromBstr(Name), dictionary, id); FAILED(added)) return added;
    // The new dictionary's pointer is dropped before the same object is opened again for reading.
    dictionary.release();
    made = id.openObject(OdDb::kForRead);
    return made.isNull() ? E_FAIL : S_OK;
  });
  if (FAILED(hr)) return hr;
  // Set only after the entry exists, so a refused name does not mark the drawing as changed.
  m_document->SetModifiedFlag(true);
  return newWrapper<CAutoDictionary>(m_document, static_cast<IOrvaDictionaries*>(this), made, pVal);
}
