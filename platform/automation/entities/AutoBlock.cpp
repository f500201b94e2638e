// The block definition's own members: origin, name, its external-reference state and operations,
// copying entities into it, its extended data, deleting it and reading a drawing in as a block.
#include <filesystem>
#include <unordered_set>

#include "AutoEntities.h"
#include "AutoLayouts.h"
#include "AutoValues.h"
#include "DbDatabase.h"
#include "DbField.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "EntityUtil.h"
#include "OdError.h"

using namespace ORVA_AUTOMATION;
using autoent::guarded;

namespace {
// The record's own members need one, and a record of the class.
template <class F>
HRESULT onRecord(const OdDbObjectPtr& record, F&& f) {
  if (!record) return E_FAIL;
  return guarded([&]() -> HRESULT {
    OdDbBlockTableRecord* r = static_cast<OdDbBlockTableRecord*>(OdDbBlockTableRecord::cast(record).get());
    if (!r) return E_INVALIDARG;
    return f(r);
  });
}

// The database-item bodies (extended data) on the record: a wrapper of its own for the call.
template <class F>
HRESULT asDbItem(COrvaDoc* document, const OdDbObjectPtr& record, F&& f) {
  if (!record) return E_FAIL;
  ATL::CComObject<CAutoDbItem>* item = nullptr;
  if (FAILED(ATL::CComObject<CAutoDbItem>::CreateInstance(&item))) return E_FAIL;
  item->AddRef();
  item->SetOwner(document, nullptr);
  item->setObject(record);
  HRESULT hr = f(item);
  item->Release();
  return hr;
}
}  // namespace

HRESULT CAutoBlock::get_Origin(IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onRecord(m_record, [&](OdDbBlockTableRecord* r) { return autoent::newPoint(r->origin(), pVal); });
}
HRESULT CAutoBlock::put_Origin(IOrvaPoint* Origin) {
  if (!Origin) return E_FAIL;
  const OdGePoint3d at = autoent::readPoint(Origin);
  return onRecord(m_record, [&](OdDbBlockTableRecord* r) -> HRESULT {
    r->upgradeOpen();
    r->setOrigin(at);
    return S_OK;
  });
}
HRESULT CAutoBlock::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onRecord(m_record, [&](OdDbBlockTableRecord* r) -> HRESULT {
    *pVal = autoent::toBstr(r->getName());
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}
// A name the host's commands would not take is E_INVALIDARG, the block keeps its own.
HRESULT CAutoBlock::put_Name(BSTR Name) {
  if (!Name) return E_POINTER;
  const OdString name = autoent::fromBstr(Name);
  return onRecord(m_record, [&](OdDbBlockTableRecord* r) -> HRESULT {
    if (!autotab::isRecordRename(r->getName(), name)) return E_INVALIDARG;
    r->upgradeOpen();
    r->setName(name);
    return S_OK;
  });
}
HRESULT CAutoBlock::get_IsXRef(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return onRecord(m_record, [&](OdDbBlockTableRecord* r) -> HRESULT {
    *pVal = r->isDependent() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
HRESULT CAutoBlock::get_IsLayout(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return onRecord(m_record, [&](OdDbBlockTableRecord* r) -> HRESULT {
    *pVal = !r->getLayoutId().isNull() && !r->isDependent() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
// Opened for read, its parent the block's own parent; a block of no layout is E_FAIL.
HRESULT CAutoBlock::get_Layout(IOrvaLayout** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId layout;
  const HRESULT hr = onRecord(m_record, [&](OdDbBlockTableRecord* r) -> HRESULT {
    layout = r->getLayoutId();
    return layout.isNull() ? E_FAIL : S_OK;
  });
  if (FAILED(hr)) return hr;
  return autoWrapLayout(m_document, m_parent, layout, OdDb::kForRead, pVal);
}

// Copies of the set's entities (one that is no entity of a drawing, or erased, is passed over); S_OK when
// one at least was copied. They are copied together, as BLOCK copies them: one by one, an entity copied
// along with another (a view's bar cut) was copied twice, and copies naming one another named the
// originals. A copy that fails takes back every copy it made: half made, they would name the originals.
HRESULT CAutoBlock::AddItems(IOrvaSelectionSet* Entities, VARIANT_BOOL DeleteOriginals) {
  int32_t count = 0;
  if (!Entities || FAILED(Entities->get_Count(&count)) || count <= 0) return E_INVALIDARG;
  const OdDbObjectId blockId = GetBlockRecordId();
  OdDbDatabase* db = m_record ? m_record->database() : nullptr;
  if (blockId.isNull() || !db) return E_FAIL;
  // The wrappers are held until the originals are deleted.
  std::vector<IOrvaEntity*> entities;
  struct Released {
    std::vector<IOrvaEntity*>& held;
    ~Released() {
      for (IOrvaEntity* entity : held) entity->Release();
    }
  } released{entities};
  std::vector<CAutoEntity*> wrappers;
  OdDbObjectIdArray sources;
  std::unordered_set<OdDbStub*> seen;
  for (int32_t i = 0; i < count; ++i) {
    IDispatch* item = nullptr;
    if (FAILED(Entities->Item(i, &item)) || !item) continue;
    IOrvaEntity* entity = nullptr;
    item->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity));
    item->Release();
    if (!entity) continue;
    entities.push_back(entity);
    CAutoEntity* wrapper = dynamic_cast<CAutoEntity*>(entity);
    const OdDbObjectId source = wrapper && wrapper->object() ? wrapper->object()->objectId() : OdDbObjectId();
    if (source.isNull() || source.isErased() || !seen.insert(source.stub()).second) continue;
    sources.append(source);
    wrappers.push_back(wrapper);
  }
  if (sources.isEmpty()) return E_FAIL;
  // The clone goes straight into this block: the kit appends a primary clone to a record owner.
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcObjects);
  if (FAILED(guarded([&]() -> HRESULT {
        db->deepCloneObjects(sources, blockId, *map, false);
        return S_OK;
      }))) {
    OdDbObjectIdArray made;
    OdDbIdMappingIterPtr it = map->newIterator();
    for (it->start(); !it->done(); it->next()) {
      OdDbIdPair pair;
      if (it->getMap(pair) && pair.isCloned() && pair.value().isValid() && pair.value().database() == db)
        made.append(pair.value());
    }
    autoent::eraseAll(made);
    return E_FAIL;
  }
  std::vector<CAutoEntity*> copied;
  for (std::size_t i = 0; i < wrappers.size(); ++i) {
    OdDbIdPair pair(sources[static_cast<unsigned>(i)]);
    if (map->compute(pair) && !pair.value().isNull()) copied.push_back(wrappers[i]);
  }
  if (copied.empty()) return E_FAIL;
  if (m_document) m_document->SetModifiedFlag(true);
  // The originals go once every copy is made: an original erased along with another is left as it is.
  if (DeleteOriginals == VARIANT_TRUE)
    for (CAutoEntity* wrapper : copied)
      if (!wrapper->object()->objectId().isErased()) wrapper->Delete();
  return S_OK;
}

HRESULT CAutoBlock::GetXData(BSTR AppName, VARIANT* TypeArray, VARIANT* DataArray) {
  if (!TypeArray || !DataArray) return E_POINTER;
  return asDbItem(m_document, m_record, [&](CAutoDbItem* d) { return d->GetXData(AppName, TypeArray, DataArray); });
}
HRESULT CAutoBlock::SetXData(VARIANT TypeArray, VARIANT DataArray) {
  return asDbItem(m_document, m_record, [&](CAutoDbItem* d) { return d->SetXData(TypeArray, DataArray); });
}

HRESULT CAutoBlock::Delete() {
  if (!m_document) return E_FAIL;
  return m_document->deleteBlock(GetBlockRecordId());
}
HRESULT CAutoBlock::Bind() { return m_document ? m_document->xrefOperation(3, u"", GetBlockRecordId()) : E_FAIL; }
HRESULT CAutoBlock::Detach() { return m_document ? m_document->xrefOperation(4, u"", GetBlockRecordId()) : E_FAIL; }
HRESULT CAutoBlock::Unload() { return m_document ? m_document->xrefOperation(2, u"", GetBlockRecordId()) : E_FAIL; }
HRESULT CAutoBlock::Reload() { return m_document ? m_document->xrefOperation(1, u"", GetBlockRecordId()) : E_FAIL; }

// The drawing read in as a new block named after the file's base name; this block gives only the drawing.
HRESULT CAutoBlock::WBlock(BSTR FileName) {
  const OdString file = autoent::fromBstr(FileName);
  OdDbDatabase* db = m_record ? m_record->database() : nullptr;
  if (!db) return E_FAIL;
  std::u16string base(file.c_str());
  if (const size_t slash = base.find_last_of(u"\\/"); slash != std::u16string::npos) base = base.substr(slash + 1);
  if (const size_t dot = base.find_last_of(u'.'); dot != std::u16string::npos) base = base.substr(0, dot);
  return guarded([&]() -> HRESULT {
    OdDbDatabasePtr source = odDbReadFile(file);
    if (source.isNull()) return E_FAIL;
    const OdDbObjectId id = db->insert(OdString(base), source.get(), false);
    OdDbObjectIdArray ids;
    ids.append(id);
    oddbEvaluateFields(db, 1, &ids, nullptr, OdString(), 1);
    if (m_document) m_document->SetModifiedFlag(true);
    return S_OK;
  });
}
