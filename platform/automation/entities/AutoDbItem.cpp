// The database-item base and the conversion of client extended data (docs/automation.md, "Wrappers").
#include "AutoApp.h"
#include "AutoEntities.h"
#include "AutoLayouts.h"
#include "AutoDictionaries.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "EntityUtil.h"

#include <unordered_map>
#include <unordered_set>

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::guarded;
using autoent::toBstr;

namespace {
// The wrappers bound to each open document, so that its close reaches every one a client still holds.
std::unordered_map<COrvaDoc*, std::unordered_set<CAutoDbItem*>>& boundWrappers() {
  static std::unordered_map<COrvaDoc*, std::unordered_set<CAutoDbItem*>> wrappers;
  return wrappers;
}
void unbind(COrvaDoc* document, CAutoDbItem* item) {
  if (!document) return;
  auto& all = boundWrappers();
  auto it = all.find(document);
  if (it == all.end()) return;
  it->second.erase(item);
  if (it->second.empty()) all.erase(it);
}
}  // namespace

CAutoDbItem::~CAutoDbItem() {
  unbind(m_document, this);
  if (m_parent) m_parent->Release();
  m_parent = nullptr;
  m_object.release();
}

void CAutoDbItem::detachDocument(COrvaDoc* document) {
  auto& all = boundWrappers();
  auto it = all.find(document);
  if (it == all.end()) return;
  const std::unordered_set<CAutoDbItem*> items = std::move(it->second);
  all.erase(it);
  // The objects go with their drawing; the parents stay counted until the client lets go.
  for (CAutoDbItem* item : items) {
    item->m_document = nullptr;
    item->m_object.release();
  }
}

HRESULT CAutoDbItem::SetOwner(COrvaDoc* document, IDispatch* parent) {
  if (document != m_document) {
    unbind(m_document, this);
    if (document) boundWrappers()[document].insert(this);
  }
  m_document = document;
  if (parent != m_parent) {
    if (parent) parent->AddRef();
    if (m_parent) m_parent->Release();
    m_parent = parent;
  }
  return S_OK;
}

HRESULT CAutoDbItem::bind(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object,
                          OdRxClass* kitClass) {
  SetOwner(document, parent);
  if (object) {
    if (!object->isKindOf(kitClass)) return E_INVALIDARG;
    m_object = object;
  } else {
    OdRxObjectPtr made;
    try {
      made = kitClass->create();
    } catch (...) {
    }
    m_object = OdDbObject::cast(made);
  }
  return m_object ? S_OK : E_FAIL;
}

HRESULT CAutoDbItem::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoDbItem::get_Document(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document || !m_document->m_pAutoDoc) return E_FAIL;
  return m_document->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument), reinterpret_cast<void**>(pVal));
}

namespace {
// A property of the document's automation object by name, late-bound (the document's own interface
// declares its members elsewhere).
HRESULT documentProperty(IDispatch* doc, const char16_t* name, IDispatch** out) {
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(doc->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return E_FAIL;
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = doc->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  if (FAILED(hr) || result.vt != VT_DISPATCH || !result.pdispVal) {
    VariantClear(&result);
    return E_FAIL;
  }
  hr = result.pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  VariantClear(&result);
  return FAILED(hr) ? E_FAIL : S_OK;
}
}  // namespace

HRESULT CAutoDbItem::get_Parent(IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (m_parent) return m_parent->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pVal));
  // No parent: the space the entity lies in, through the document. A non-entity has none.
  OdDbEntityPtr entity = OdDbEntity::cast(m_object);
  if (!entity || !m_document || !m_document->m_pAutoDoc) return E_FAIL;
  IOrvaDocument* doc = nullptr;
  if (FAILED(m_document->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument), reinterpret_cast<void**>(&doc))))
    return E_FAIL;
  OdDbDatabase* db = m_document->database();
  bool paper = db && entity->blockId() == db->getPaperSpaceId();
  HRESULT hr = documentProperty(doc, paper ? u"PaperSpace" : u"ModelSpace", pVal);
  doc->Release();
  return hr;
}

HRESULT CAutoDbItem::get_Handle(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_object) return E_FAIL;
  *pVal = toBstr(m_object->objectId().getHandle().ascii());
  return S_OK;
}

// The token is the low 32 bits of the handle: turned back through the drawing's handle lookup, never
// into an address.
HRESULT CAutoDbItem::_handitem(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = 0;
  if (!m_object) return E_FAIL;
  *pVal = static_cast<int32_t>(static_cast<uint64_t>(m_object->objectId().getHandle()) & 0xFFFFFFFFu);
  return S_OK;
}

HRESULT ResBufToXDataVariants(const OdResBuf* chain, VARIANT* TypeArray, VARIANT* DataArray) {
  VariantClear(TypeArray);
  VariantClear(DataArray);
  if (!chain) return S_OK;
  ULONG n = 0;
  for (const OdResBuf* b = chain; b; b = b->next().get()) ++n;
  SAFEARRAY* types = SafeArrayCreateVector(VT_I2, 0, n);
  SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, n);
  auto fail = [&] {
    if (types) SafeArrayDestroy(types);
    if (values) SafeArrayDestroy(values);
    return E_FAIL;
  };
  if (!types || !values) return fail();
  int32_t i = 0;
  for (const OdResBuf* b = chain; b; b = b->next().get(), ++i) {
    int16_t code = static_cast<int16_t>(b->restype());
    VARIANT v;
    VariantInit(&v);
    switch (OdDxfCode::_getType(b->restype())) {
      case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName:
        v.vt = VT_BSTR;
        v.bstrVal = toBstr(b->getString());
        break;
      case OdDxfCode::Handle:
        v.vt = VT_BSTR;
        v.bstrVal = toBstr(b->getHandle().ascii());
        break;
      case OdDxfCode::Integer16:
        v.vt = VT_I4;
        v.lVal = b->getInt16();
        break;
      case OdDxfCode::Integer32:
        v.vt = VT_I4;
        v.lVal = b->getInt32();
        break;
      case OdDxfCode::Double: case OdDxfCode::Angle:
        v.vt = VT_R8;
        v.dblVal = b->getDouble();
        break;
      case OdDxfCode::Point: {
        IOrvaPoint* p = nullptr;
        if (FAILED(autoent::newPoint(b->getPoint3d(), &p))) return fail();
        v.vt = VT_DISPATCH;
        v.pdispVal = p;
        break;
      }
      default: break;
    }
    HRESULT hr = SafeArrayPutElement(types, &i, &code);
    if (SUCCEEDED(hr)) hr = SafeArrayPutElement(values, &i, &v);
    VariantClear(&v);
    if (FAILED(hr)) return fail();
  }
  TypeArray->vt = VT_ARRAY | VT_I2;
  TypeArray->parray = types;
  DataArray->vt = VT_ARRAY | VT_VARIANT;
  DataArray->parray = values;
  return S_OK;
}

HRESULT CAutoDbItem::GetXData(BSTR, VARIANT* TypeArray, VARIANT* DataArray) {
  if (!TypeArray || !DataArray) return E_POINTER;
  if (!m_object || m_object->isErased()) return E_FAIL;
  return guarded([&]() -> HRESULT {
    OdResBufPtr chain = m_object->xData();
    return ResBufToXDataVariants(chain.get(), TypeArray, DataArray);
  });
}

HRESULT CAutoDbItem::SetXData(VARIANT TypeArray, VARIANT DataArray) {
  if (!m_object || m_object->isErased()) return E_FAIL;
  OdDbDatabase* db = m_document ? m_document->database() : m_object->database();
  OdResBufPtr chain;
  if (FAILED(XDataVariantsToResBuf(TypeArray, DataArray, db, chain)) || !chain) return E_INVALIDARG;
  if (chain->restype() != 1001) return E_INVALIDARG;
  return guarded([&]() -> HRESULT {
    OdDbDatabase* target = m_object->database() ? m_object->database() : db;
    for (OdResBuf* b = chain.get(); b; b = b->next().get())
      if (b->restype() == 1001 && target) target->newRegApp(b->getString());
    m_object->upgradeOpen();
    m_object->setXData(chain.get());
    return S_OK;
  });
}

// An erased object answers an error for everything but its identity (Handle, _handitem): the wrapper
// stays bound to it, and a second Delete is refused like any other change.
HRESULT CAutoDbItem::Delete() {
  if (!m_object || m_object->isErased()) return E_FAIL;
  return guarded([&]() -> HRESULT {
    // A symbol-table record the drawing uses (layer 0, Continuous, a current record, one an object refers
    // to) stays: erased, it would leave its users on a record that is gone. The kit's purge tells, in one
    // walk of the drawing.
    // A layout goes as LAYOUT deletes it; the model layout and the last sheet stay.
    if (OdDbLayout* layout = static_cast<OdDbLayout*>(OdDbLayout::cast(m_object).get()); layout && layout->database()) {
      OdDbDatabase* db = layout->database();
      const OdString name = layout->getLayoutName();
      const HRESULT hr =
          autoChangeLayouts(db, [&](OdDbLayoutManager* manager) { return manager->deleteLayout(db, name); });
      if (SUCCEEDED(hr) && m_document) m_document->SetModifiedFlag(true);
      return hr;
    }
    // The drawing's root and layout dictionaries stay: erased, they take every layout along, the model
    // layout too, and leave the spaces' blocks naming layouts that are gone, also once saved.
    if (OdDbDatabase* db = m_object->database(); db && (m_object->objectId() == db->getNamedObjectsDictionaryId() ||
                                                        m_object->objectId() == db->getLayoutDictionaryId()))
      return E_FAIL;
    if (!OdDbSymbolTableRecord::cast(m_object).isNull() && m_object->database()) {
      OdDbObjectIdArray unused{m_object->objectId()};
      m_object->database()->purge(unused);
      if (unused.isEmpty()) return E_FAIL;
    }
    OdDbObjectPtr hold = m_object;
    hold->upgradeOpen();
    hold->erase(true);
    return S_OK;
  });
}

HRESULT CAutoDbItem::get_HasExtensionDictionary(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = (m_object && m_object->extensionDictionary().isValid()) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Made when the object has none; handed out opened for read with this wrapper as parent.
HRESULT CAutoDbItem::GetExtensionDictionary(IOrvaDictionary** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_object || m_object->isErased()) return E_FAIL;
  OdDbObjectId id;
  HRESULT hr = guarded([&]() -> HRESULT {
    if (!m_object->extensionDictionary().isValid()) {
      m_object->upgradeOpen();
      m_object->createExtensionDictionary();
    }
    id = m_object->extensionDictionary();
    return id.isValid() ? S_OK : E_FAIL;
  });
  if (FAILED(hr)) return hr;
  return autotab::wrapRecord<CAutoDictionary>(m_document, static_cast<IOrvaDbItem*>(this), id, OdDb::kForRead, S_OK,
                                              pVal);
}

HRESULT IdOfDbItem(IDispatch* object, OdDbDatabase* database, OdDbObjectId& id) {
  id = OdDbObjectId();
  if (!object || !database) return E_FAIL;
  IOrvaDbItem* item = nullptr;
  if (FAILED(object->QueryInterface(ORVA_UUIDOF(IOrvaDbItem), reinterpret_cast<void**>(&item))) || !item) return E_FAIL;
  // A token is a handle only within one drawing: a wrapper of another drawing's object must not name the
  // object of this one that happens to have its handle.
  const auto* wrapper = dynamic_cast<CAutoDbItem*>(item);
  if (wrapper && wrapper->object() && wrapper->object()->database() != database) {
    item->Release();
    return E_FAIL;
  }
  int32_t token = 0;
  const HRESULT hr = item->_handitem(&token);
  item->Release();
  if (FAILED(hr) || token == 0) return E_FAIL;
  return guarded([&]() -> HRESULT {
    id = database->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(static_cast<uint32_t>(token))));
    return id.isNull() ? E_FAIL : S_OK;
  });
}

// ---- extended data from client arrays

namespace {

// The variant a by-reference source stands for, read through.
const VARIANT& deref(const VARIANT& v) {
  if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal) return *v.pvarVal;
  return v;
}

HRESULT toType(const VARIANT& v, VARTYPE vt, VARIANT& out) {
  VariantInit(&out);
  return VariantChangeType(&out, const_cast<VARIANT*>(&v), 0, vt);
}

SAFEARRAY* arrayOf(const VARIANT& v) {
  if (!(v.vt & VT_ARRAY)) return nullptr;
  if (v.vt & VT_BYREF) return v.pparray ? *v.pparray : nullptr;
  return v.parray;
}

// A point: a one-dimensional array of exactly three numbers.
HRESULT readPoint(const VARIANT& v, OdGePoint3d& point) {
  SAFEARRAY* a = arrayOf(v);
  if (!a || SafeArrayGetDim(a) != 1) return E_INVALIDARG;
  int32_t lo = 0, hi = -1;
  SafeArrayGetLBound(a, 1, &lo);
  SafeArrayGetUBound(a, 1, &hi);
  if (int64_t(hi) - lo + 1 != 3) return E_INVALIDARG;
  VARTYPE vt = VT_EMPTY;
  SafeArrayGetVartype(a, &vt);
  double xyz[3];
  for (int32_t k = 0; k < 3; ++k) {
    int32_t i = lo + k;
    VARIANT e;
    VariantInit(&e);
    if (vt == VT_VARIANT) {
      if (FAILED(SafeArrayGetElement(a, &i, &e))) return E_INVALIDARG;
    } else if (vt == VT_R8) {
      e.vt = VT_R8;
      if (FAILED(SafeArrayGetElement(a, &i, &e.dblVal))) return E_INVALIDARG;
    } else {
      return E_INVALIDARG;
    }
    VARIANT d;
    HRESULT hr = toType(e, VT_R8, d);
    VariantClear(&e);
    if (FAILED(hr)) return E_INVALIDARG;
    xyz[k] = d.dblVal;
  }
  point.set(xyz[0], xyz[1], xyz[2]);
  return S_OK;
}

// One element of a one-dimensional array as a variant of the array's element type.
HRESULT elementAt(SAFEARRAY* a, int32_t index, VARIANT& out) {
  VariantInit(&out);
  VARTYPE vt = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(a, &vt))) return E_INVALIDARG;
  if (vt == VT_VARIANT) return SafeArrayGetElement(a, &index, &out);
  switch (vt) {
    case VT_I2: case VT_I4: case VT_R8: case VT_R4: case VT_BOOL: case VT_UI1: case VT_I1: case VT_UI2:
    case VT_UI4: case VT_BSTR: break;
    default: return E_INVALIDARG;
  }
  out.vt = vt;
  HRESULT hr = SafeArrayGetElement(a, &index, &out.llVal);
  if (FAILED(hr)) out.vt = VT_EMPTY;
  return hr;
}

}  // namespace

HRESULT XDataPairToResBuf(const VARIANT& codeIn, const VARIANT& valueIn, OdDbDatabase* database,
                          OdResBufPtr& buffer) {
  buffer.release();
  const VARIANT& codeV = deref(codeIn);
  const VARIANT& value = deref(valueIn);
  VARIANT code;
  if (FAILED(toType(codeV, VT_I2, code))) return E_INVALIDARG;
  return guarded([&]() -> HRESULT {
    OdResBufPtr rb = OdResBuf::newRb(code.iVal);
    VARIANT n;
    VariantInit(&n);
    switch (OdDxfCode::_getType(code.iVal)) {
      case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName:
        if (value.vt == VT_BSTR) rb->setString(fromBstr(value.bstrVal));
        else if (value.vt == (VT_BSTR | VT_BYREF) && value.pbstrVal) rb->setString(fromBstr(*value.pbstrVal));
        break;
      case OdDxfCode::Bool:
        if (FAILED(toType(value, VT_I2, n))) return E_INVALIDARG;
        rb->setBool(n.iVal == 1);
        break;
      case OdDxfCode::Integer8:
        if (FAILED(toType(value, VT_I2, n))) return E_INVALIDARG;
        rb->setInt8(static_cast<OdInt8>(n.iVal & 0xFF));
        break;
      case OdDxfCode::Integer16:
        if (FAILED(toType(value, VT_I2, n))) return E_INVALIDARG;
        rb->setInt16(n.iVal);
        break;
      case OdDxfCode::Integer32:
        if (FAILED(toType(value, VT_I4, n))) return E_INVALIDARG;
        rb->setInt32(n.lVal);
        break;
      case OdDxfCode::Double: case OdDxfCode::Angle:
        if (FAILED(toType(value, VT_R8, n))) return E_INVALIDARG;
        rb->setDouble(n.dblVal);
        break;
      case OdDxfCode::Point: {
        OdGePoint3d p;
        if (FAILED(readPoint(value, p))) return E_INVALIDARG;
        rb->setPoint3d(p);
        break;
      }
      case OdDxfCode::Handle: case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId:
      case OdDxfCode::HardPointerId: case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId: {
        if (value.vt == VT_BSTR || (value.vt == (VT_BSTR | VT_BYREF) && value.pbstrVal)) {
          BSTR text = value.vt == VT_BSTR ? value.bstrVal : *value.pbstrVal;
          rb->setHandle(OdDbHandle(fromBstr(text)));
          break;
        }
        SAFEARRAY* a = arrayOf(value);
        VARTYPE vt = VT_EMPTY;
        if (!a || SafeArrayGetDim(a) != 1 || FAILED(SafeArrayGetVartype(a, &vt)) || vt != VT_I4)
          return E_INVALIDARG;
        int32_t lo = 0;
        SafeArrayGetLBound(a, 1, &lo);
        int32_t token = 0;
        if (FAILED(SafeArrayGetElement(a, &lo, &token))) return E_INVALIDARG;
        OdDbObjectId id = database ? database->getOdDbObjectId(OdDbHandle(static_cast<uint32_t>(token)))
                                   : OdDbObjectId();
        if (id.isNull()) return E_INVALIDARG;
        if (OdDxfCode::_getType(code.iVal) == OdDxfCode::Handle) rb->setHandle(id.getHandle());
        else rb->setObjectId(id);
        break;
      }
      default: break;
    }
    buffer = rb;
    return S_OK;
  });
}

HRESULT XDataVariantsToResBuf(const VARIANT& typesIn, const VARIANT& dataIn, OdDbDatabase* database,
                              OdResBufPtr& chain) {
  chain.release();
  const VARIANT& types = deref(typesIn);
  const VARIANT& data = deref(dataIn);
  if (!(types.vt & VT_ARRAY)) return XDataPairToResBuf(types, data, database, chain);
  SAFEARRAY* ta = arrayOf(types);
  SAFEARRAY* da = arrayOf(data);
  if (!ta || !da || SafeArrayGetDim(ta) != 1 || SafeArrayGetDim(da) != 1) return E_INVALIDARG;
  int32_t tlo = 0, thi = -1, dlo = 0, dhi = -1;
  SafeArrayGetLBound(ta, 1, &tlo);
  SafeArrayGetUBound(ta, 1, &thi);
  SafeArrayGetLBound(da, 1, &dlo);
  SafeArrayGetUBound(da, 1, &dhi);
  if (tlo != dlo || thi != dhi) return E_INVALIDARG;
  OdResBufPtr head, tail;
  for (int32_t i = dlo; i <= dhi; ++i) {
    VARIANT code, value;
    HRESULT hr = elementAt(ta, i, code);
    if (SUCCEEDED(hr)) hr = elementAt(da, i, value);
    else VariantInit(&value);
    OdResBufPtr rb;
    if (SUCCEEDED(hr)) hr = XDataPairToResBuf(code, value, database, rb);
    VariantClear(&code);
    VariantClear(&value);
    if (FAILED(hr)) return E_INVALIDARG;
    if (!head) head = rb;
    else tail->setNext(rb.get());
    tail = rb;
  }
  chain = head;
  return S_OK;
}
