// The entity containers: model space, paper space and blocks, with their walks.
#include "AutoApp.h"
#include "AutoEntities.h"
#include "AutoLayouts.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbDatabase.h"
#include "EntityUtil.h"

using namespace ORVA_AUTOMATION;
using autoent::guarded;

// ---- cursor

OdDbObjectId AutoEntityCursor::at(COrvaDoc* document, const OdDbObjectId& record, int32_t index) {
  if (record.isNull() || index < 0) return OdDbObjectId();
  // Without a document erasures are not heard of: every walk starts from the first entity then.
  const uint64_t changes = document ? document->entityListChanges() : 0;
  // The one change since is the erasure of the entity the walk stands on (a client's Delete of what it was
  // handed): nothing before it moved, and the next live entity takes its place and position. A walk that
  // deletes as it goes so costs a step per entity, not a walk from the first one.
  if (document && record == m_record && m_iterator && !m_iterator->done() && changes == m_changes + 1 &&
      m_iterator->objectId().isErased()) {
    m_iterator->step(true, true);
    m_changes = changes;
  }
  const bool restart = !document || record != m_record || !m_iterator || changes != m_changes ||
                       m_position < 0 || index < m_position || m_iterator->done();
  if (restart) {
    m_changes = changes;
    if (!walkFromFirst(record)) return OdDbObjectId();
  }
  while (m_position < index && !m_iterator->done()) {
    m_iterator->step(true, true);
    ++m_position;
  }
  return m_iterator->done() ? OdDbObjectId() : m_iterator->objectId();
}

OdDbObjectId AutoEntityCursor::after(const OdDbObjectId& record, const OdDbObjectId& entity) {
  if (record.isNull() || entity.isNull()) return OdDbObjectId();
  // A deleted entity is only flagged and appends come at the end, so the place of one the walk stands on
  // holds whatever the drawing did since.
  if (record != m_record || !m_iterator || m_iterator->done() || m_iterator->objectId() != entity) {
    if (!walkFromFirst(record)) return OdDbObjectId();
    if (!m_iterator->seek(entity)) {
      m_position = -1;
      return OdDbObjectId();
    }
  }
  m_position = -1;  // the live entities before it are not counted on this walk
  m_iterator->step(true, true);
  return m_iterator->done() ? OdDbObjectId() : m_iterator->objectId();
}

bool AutoEntityCursor::walkFromFirst(const OdDbObjectId& record) {
  m_iterator.release();
  m_recordObject.release();
  m_record = record;
  m_position = 0;
  ++m_walks;
  OdDbObjectPtr object;
  if (record.openObject(object) != eOk) return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
  if (!block) return false;
  m_recordObject = object;
  m_iterator = block->newIterator(true, true);
  return true;
}

int32_t AutoEntityCursor::count(COrvaDoc* document, const OdDbObjectId& record) {
  OdDbObjectPtr object;
  if (record.isNull() || record.openObject(object) != eOk) return 0;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
  if (!block) return 0;
  const uint64_t changes = document ? document->entityListChanges() : 0;
  // The record's last entity, erased or not: an append puts another one there, and what else changes the
  // list (erasures, undos) is counted in the drawing's changes.
  OdDbObjectIteratorPtr last = block->newIterator(false, false);
  const OdDbObjectId tail = last->done() ? OdDbObjectId() : last->objectId();
  if (document && m_count >= 0 && record == m_countRecord && changes == m_countChanges) {
    if (tail == m_countTail) return m_count;
    // Appends only: the live ones back from the end to the last one counted.
    int32_t added = 0;
    for (; !last->done() && last->objectId() != m_countTail; last->step(false, false))
      if (!last->objectId().isErased()) ++added;
    if (!last->done() || m_countTail.isNull()) {
      m_count += added;
      m_countTail = tail;
      return m_count;
    }
  }
  m_countRecord = record;
  m_countChanges = changes;
  m_countTail = tail;
  m_count = count(record);
  return m_count;
}

int32_t AutoEntityCursor::count(const OdDbObjectId& record) {
  OdDbObjectPtr object;
  if (record.isNull() || record.openObject(object) != eOk) return 0;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
  if (!block) return 0;
  int32_t n = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step(true, true)) ++n;
  return n;
}

// ---- the container base

CAutoEntities::CAutoEntities() {
  m_document.onClose = [this] { documentClosed(); };
}

CAutoEntities::~CAutoEntities() = default;

void CAutoEntities::documentClosed() { m_cursor = AutoEntityCursor(); }

HRESULT CAutoEntities::AppendEntity(OdDbEntity* entity) {
  if (!entity) return E_INVALIDARG;
  OdDbObjectId id = GetBlockRecordId();
  if (id.isNull()) return E_FAIL;
  return guarded([&]() -> HRESULT {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.safeOpenObject(OdDb::kForWrite));
    if (!block) return E_FAIL;
    block->appendOdDbEntity(entity);
    if (m_document) m_document->SetModifiedFlag(true);
    return S_OK;
  });
}

HRESULT CAutoEntities::WrapEntity(OdDbObjectPtr& object, IDispatch** out) {
  if (!object) {
    if (out) *out = nullptr;
    return E_INVALIDARG;
  }
  IDispatch* self = GetDispatch();
  HRESULT hr = CreateAutoObject(GetDocument(), self, object, out);
  self->Release();
  return hr;
}

HRESULT CAutoEntities::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoEntities::get_Count(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  OdDbObjectId id = GetBlockRecordId();
  if (id.isNull()) return E_FAIL;
  return guarded([&]() -> HRESULT {
    *pVal = m_cursor.count(m_document, id);
    return S_OK;
  });
}

HRESULT CAutoEntities::get_Parent(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document || !m_document->m_pAutoDoc) return E_FAIL;
  return m_document->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument), reinterpret_cast<void**>(pVal));
}

// A block tests the index before the out pointer; the spaces the other way round.
HRESULT CAutoEntities::Item(int32_t Index, IDispatch** pVal) {
  if (IsBlock() && Index < 0) return E_INVALIDARG;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (Index < 0) return E_INVALIDARG;
  if (GetBlockRecordId().isNull()) return E_FAIL;
  return guarded([&]() -> HRESULT {
    OdDbObjectId id = entityAt(Index);
    if (id.isNull()) return E_INVALIDARG;
    OdDbObjectPtr entity = OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite));
    IDispatch* wrapper = nullptr;
    if (FAILED(WrapEntity(entity, &wrapper))) return E_FAIL;
    HRESULT hr = wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pVal));
    wrapper->Release();
    return hr;
  });
}

namespace {
template <class Enum>
HRESULT makeEnum(CAutoEntities* container, IUnknown** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (container->closed()) return E_FAIL;
  ATL::CComObject<Enum>* e = nullptr;
  if (FAILED(ATL::CComObject<Enum>::CreateInstance(&e))) return E_FAIL;
  e->Init(container, 0);
  return e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}
template <class I, class T>
IDispatch* dispatchOf(T* self) {
  IDispatch* d = static_cast<I*>(self);
  d->AddRef();
  return d;
}
}  // namespace

// ---- model space

IDispatch* CAutoMSpace::GetDispatch() { return dispatchOf<IOrvaModelSpace>(this); }
OdDbObjectId CAutoMSpace::GetBlockRecordId() const {
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  return db ? db->getModelSpaceId() : OdDbObjectId();
}
HRESULT CAutoMSpace::newEnum(IUnknown** pVal) { return makeEnum<CAutoEnumMSpaceEnts>(this, pVal); }
namespace {
// Either space answers the drawing's current layout, opened for read, its parent the document object.
HRESULT currentLayout(COrvaDoc* document, IOrvaLayout** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db || !document->m_pAutoDoc) return E_FAIL;
  IOrvaDocument* parent = nullptr;
  if (FAILED(document->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument), reinterpret_cast<void**>(&parent))))
    return E_FAIL;
  OdDbObjectId id;
  HRESULT hr = autoent::guarded([&]() -> HRESULT {
    if (OdDbLayoutManager* manager = db->appServices()->layoutManager()) manager->ensureLayouts(db);
    id = db->currentLayoutId();
    return S_OK;
  });
  if (SUCCEEDED(hr)) hr = autoWrapLayout(document, parent, id, OdDb::kForRead, pVal);
  parent->Release();
  return hr;
}
}  // namespace

HRESULT CAutoMSpace::get_Layout(IOrvaLayout** pVal) { return currentLayout(m_document, pVal); }

// ---- paper space

IDispatch* CAutoPSpace::GetDispatch() { return dispatchOf<IOrvaPaperSpace>(this); }
OdDbObjectId CAutoPSpace::GetBlockRecordId() const {
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  return db ? db->getPaperSpaceId() : OdDbObjectId();
}
HRESULT CAutoPSpace::newEnum(IUnknown** pVal) { return makeEnum<CAutoEnumPSpaceEnts>(this, pVal); }
HRESULT CAutoPSpace::get_Layout(IOrvaLayout** pVal) { return currentLayout(m_document, pVal); }

// ---- blocks

CAutoBlock::~CAutoBlock() {
  if (m_parent) m_parent->Release();
}

HRESULT CAutoBlock::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& record) {
  m_document = document;
  if (parent != m_parent) {
    if (parent) parent->AddRef();
    if (m_parent) m_parent->Release();
    m_parent = parent;
  }
  if (record) {
    if (!OdDbBlockTableRecord::cast(record)) return E_INVALIDARG;
    m_record = record;
  } else {
    m_record = OdDbBlockTableRecord::createObject();
  }
  return m_record ? S_OK : E_FAIL;
}

IDispatch* CAutoBlock::GetDispatch() { return dispatchOf<IOrvaBlock>(this); }
OdDbObjectId CAutoBlock::GetBlockRecordId() const { return m_record ? m_record->objectId() : OdDbObjectId(); }
HRESULT CAutoBlock::newEnum(IUnknown** pVal) { return makeEnum<CAutoEnumBlockEnts>(this, pVal); }

// A record in no drawing has no id to append to.
HRESULT CAutoBlock::AppendEntity(OdDbEntity* entity) {
  if (!entity) return E_INVALIDARG;
  if (GetBlockRecordId().isNull()) return E_FAIL;
  return CAutoEntities::AppendEntity(entity);
}

HRESULT CAutoMSpace::create(ATL::CComObject<CAutoMSpace>** out) { return ATL::CComObject<CAutoMSpace>::CreateInstance(out); }
HRESULT CAutoPSpace::create(ATL::CComObject<CAutoPSpace>** out) { return ATL::CComObject<CAutoPSpace>::CreateInstance(out); }
HRESULT CAutoBlock::create(ATL::CComObject<CAutoBlock>** out) { return ATL::CComObject<CAutoBlock>::CreateInstance(out); }
