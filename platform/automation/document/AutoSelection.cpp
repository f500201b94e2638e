// Selection sets: the items, the host's selections with their filters, the common values and the
// operations on all items; the document's collection of sets and the enumerators.
#include "AutoSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "AutoApp.h"
#include "AutoColor.h"
#include "AutoEntities.h"
#include "DbSelectionSet.h"
#include "DocInternal.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvResbuf.h"
#include "sds.h"

using namespace ORVA_AUTOMATION;

namespace {
constexpr const char16_t* kActive = u"*ACTIVE";

std::u16string text(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }

// The object id an entity wrapper of this server stands for; null for anything else.
OdDbObjectId entityId(IDispatch* item) {
  if (!item) return OdDbObjectId();
  IOrvaEntity* e = nullptr;
  if (FAILED(item->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e))) || !e) return OdDbObjectId();
  auto* wrapper = dynamic_cast<CAutoDbItem*>(e);
  OdDbObjectId id = wrapper && wrapper->object() ? wrapper->object()->objectId() : OdDbObjectId();
  e->Release();
  return id;
}

bool isEntity(IDispatch* item) {
  IOrvaEntity* e = nullptr;
  if (!item || FAILED(item->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e))) || !e) return false;
  e->Release();
  return true;
}

// One element of a one-dimensional array as a variant.
HRESULT element(SAFEARRAY* array, int32_t index, VARIANT& out) {
  VariantInit(&out);
  VARTYPE vt = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(array, &vt))) return E_INVALIDARG;
  if (vt == VT_VARIANT) return SafeArrayGetElement(array, &index, &out);
  if (vt == VT_BSTR) {
    BSTR b = nullptr;
    const HRESULT hr = SafeArrayGetElement(array, &index, &b);
    if (FAILED(hr)) return hr;
    out.vt = VT_BSTR;
    out.bstrVal = b;
    return S_OK;
  }
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    IUnknown* u = nullptr;
    const HRESULT hr = SafeArrayGetElement(array, &index, &u);
    if (FAILED(hr)) return hr;
    out.vt = vt;
    out.punkVal = u;
    return S_OK;
  }
  out.vt = vt;
  return SafeArrayGetElement(array, &index, &out.llVal);
}

// The array a variant holds (by reference too), one-dimensional, with its bounds.
bool arrayOf(const VARIANT& v, SAFEARRAY*& array, int32_t& low, int32_t& high) {
  if (!(v.vt & VT_ARRAY)) return false;
  array = (v.vt & VT_BYREF) ? (v.pparray ? *v.pparray : nullptr) : v.parray;
  return array && SafeArrayGetDim(array) == 1 && SUCCEEDED(SafeArrayGetLBound(array, 1, &low)) &&
         SUCCEEDED(SafeArrayGetUBound(array, 1, &high));
}

sds_resbuf* pointList(const std::vector<OdGePoint3d>& points) {
  sds_resbuf *head = nullptr, *tail = nullptr;
  for (const OdGePoint3d& p : points) {
    sds_resbuf* rb = sds_newrb(RT3DPOINT);
    rb->resval.rpoint[0] = p.x, rb->resval.rpoint[1] = p.y, rb->resval.rpoint[2] = p.z;
    (tail ? tail->rbnext : head) = rb;
    tail = rb;
  }
  return head;
}

HRESULT newSet(COrvaDoc* document, const std::u16string& name, ATL::CComObject<CAutoSelectionSet>** out) {
  *out = nullptr;
  if (FAILED(ATL::CComObject<CAutoSelectionSet>::CreateInstance(out))) return E_FAIL;
  (*out)->AddRef();
  (*out)->setDocument(document);
  (*out)->setName(name);
  return S_OK;
}
}  // namespace

namespace {
// One filter node from a group code and its value, by the code's kind; null for codes of no kind.
HRESULT filterNode(int32_t g, const VARIANT& v, sds_resbuf*& rb) {
  rb = nullptr;
  VARIANT x;
  VariantInit(&x);
  HRESULT hr = S_OK;
  if ((g >= 0 && g <= 9) || (g >= 1000 && g <= 1009) || g < 0) {
    if (FAILED(hr = VariantChangeType(&x, &v, 0, VT_BSTR))) return hr;
    const std::u16string t = text(x.bstrVal);
    VariantClear(&x);
    rb = sds_newrb(g == 0 ? RTDXF0 : g);
    // Codes whose buffers hold no text in the host (entity names, binary chunks) keep only their code.
    if (ovResbufHoldsText(rb->restype)) {
      rb->resval.rstring = static_cast<char16_t*>(std::malloc((t.size() + 1) * sizeof(char16_t)));
      std::copy(t.c_str(), t.c_str() + t.size() + 1, rb->resval.rstring);
    }
  } else if ((g >= 10 && g <= 33) || (g >= 1010 && g <= 1033)) {
    if (FAILED(hr = VariantChangeType(&x, &v, 0, VT_DISPATCH))) return hr;
    IOrvaPoint* p = nullptr;
    if (!x.pdispVal || FAILED(x.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&p))) || !p) {
      VariantClear(&x);
      return E_FAIL;
    }
    const OdGePoint3d at = autoent::readPoint(p);
    p->Release();
    VariantClear(&x);
    rb = sds_newrb(g);
    rb->resval.rpoint[0] = at.x, rb->resval.rpoint[1] = at.y, rb->resval.rpoint[2] = at.z;
  } else if ((g >= 34 && g <= 59) || (g >= 1034 && g <= 1059)) {
    if (FAILED(hr = VariantChangeType(&x, &v, 0, VT_R8))) return hr;
    rb = sds_newrb(g);
    rb->resval.rreal = x.dblVal;
  } else if ((g >= 60 && g <= 79) || (g >= 1060 && g <= 1070)) {
    if (FAILED(hr = VariantChangeType(&x, &v, 0, VT_I2))) return hr;
    rb = sds_newrb(g);
    rb->resval.rint = x.iVal;
  } else if (g == 1071) {
    if (FAILED(hr = VariantChangeType(&x, &v, 0, VT_I4))) return hr;
    rb = sds_newrb(g);
    rb->resval.rlong = x.lVal;
  }
  return S_OK;
}
}  // namespace

HRESULT autoFilterToResbuf(const VARIANT& filterType, const VARIANT& filterData, sds_resbuf** list) {
  *list = nullptr;
  if (!(filterType.vt & VT_ARRAY)) return S_OK;  // no filter
  SAFEARRAY *codes = nullptr, *values = nullptr;
  int32_t lo = 0, hi = -1, vlo = 0, vhi = -1;
  if (!arrayOf(filterType, codes, lo, hi) || !arrayOf(filterData, values, vlo, vhi) || lo != vlo || hi != vhi)
    return E_INVALIDARG;
  sds_resbuf *head = nullptr, *tail = nullptr;
  for (int32_t i = lo; i <= hi; ++i) {
    VARIANT c, code, v;
    VariantInit(&code);
    HRESULT hr = element(codes, i, c);
    if (SUCCEEDED(hr)) {
      hr = VariantChangeType(&code, &c, 0, VT_I4);
      VariantClear(&c);
    }
    if (SUCCEEDED(hr)) hr = element(values, i, v);
    sds_resbuf* rb = nullptr;
    if (SUCCEEDED(hr)) {
      hr = filterNode(code.lVal, v, rb);
      VariantClear(&v);
    }
    if (FAILED(hr)) {
      sds_relrb(head);
      return hr;
    }
    if (rb) {
      (tail ? tail->rbnext : head) = rb;
      tail = rb;
    }
  }
  *list = head;
  return S_OK;
}

// ---- the list of items
namespace {
std::size_t lowBit(std::size_t i) { return i & (0 - i); }
}  // namespace

IDispatch* AutoSetItems::at(std::size_t position) const {
  if (position >= m_count) return nullptr;
  if (m_count == m_slots.size()) return m_slots[position];
  // The slot holding the (position + 1)-th item: down the tree from its widest span.
  std::size_t slot = 0, left = position + 1, step = 1;
  while (step * 2 <= m_tree.size()) step *= 2;
  for (; step > 0; step /= 2)
    if (slot + step <= m_tree.size() && m_tree[slot + step - 1] < left) {
      slot += step;
      left -= m_tree[slot - 1];
    }
  return m_slots[slot];
}

uint32_t AutoSetItems::heldBefore(std::size_t end) const {
  uint32_t sum = 0;
  for (std::size_t i = end; i > 0; i -= lowBit(i)) sum += m_tree[i - 1];
  return sum;
}

bool AutoSetItems::add(IDispatch* item, OdDbStub* id) {
  if (!m_slotOfId.emplace(id, m_slots.size()).second) return false;
  m_slotOf[item] = m_slots.size();
  // The new slot's span holds it and the slots held before it in the span.
  const std::size_t i = m_slots.size() + 1;
  m_tree.push_back(1 + heldBefore(i - 1) - heldBefore(i - lowBit(i)));
  m_slots.push_back(item);
  m_ids.push_back(id);
  ++m_count;
  return true;
}

void AutoSetItems::takeSlot(std::size_t slot, std::vector<IDispatch*>& taken) {
  ++m_steps;
  taken.push_back(m_slots[slot]);
  m_slotOf.erase(m_slots[slot]);
  m_slotOfId.erase(m_ids[slot]);
  m_slots[slot] = nullptr;
  for (std::size_t i = slot + 1; i <= m_tree.size(); i += lowBit(i)) --m_tree[i - 1];
  --m_count;
}

void AutoSetItems::take(IDispatch* item, OdDbStub* id, std::vector<IDispatch*>& taken) {
  if (const auto at = m_slotOf.find(item); at != m_slotOf.end()) takeSlot(at->second, taken);
  if (id)
    if (const auto at = m_slotOfId.find(id); at != m_slotOfId.end()) takeSlot(at->second, taken);
  // Closed up once the empty places outnumber the items: each item moves after as many removals as there
  // are items, so a removal costs a few moves however large the set.
  if (m_slots.size() - m_count > std::max<std::size_t>(m_count, 32)) closeUp();
}

void AutoSetItems::closeUp() {
  std::size_t kept = 0;
  for (std::size_t k = 0; k < m_slots.size(); ++k) {
    ++m_steps;
    if (!m_slots[k]) continue;
    m_slots[kept] = m_slots[k];
    m_ids[kept] = m_ids[k];
    m_slotOf[m_slots[kept]] = kept;
    m_slotOfId[m_ids[kept]] = kept;
    ++kept;
  }
  m_slots.resize(kept);
  m_ids.resize(kept);
  m_tree.resize(kept);
  for (std::size_t i = 1; i <= kept; ++i) m_tree[i - 1] = uint32_t(lowBit(i));  // every slot held
}

std::vector<IDispatch*> AutoSetItems::list() const {
  std::vector<IDispatch*> items;
  items.reserve(m_count);
  for (IDispatch* d : m_slots)
    if (d) items.push_back(d);
  return items;
}

std::vector<IDispatch*> AutoSetItems::clear() {
  std::vector<IDispatch*> items = list();
  m_slots.clear();
  m_ids.clear();
  m_tree.clear();
  m_slotOf.clear();
  m_slotOfId.clear();
  m_count = 0;
  return items;
}

// ---- the set's items
CAutoSelectionSet::~CAutoSelectionSet() { dropItems(); }

void CAutoSelectionSet::dropItems() {
  for (IDispatch* d : m_items.clear()) d->Release();
}

HRESULT CAutoSelectionSet::addItem(IDispatch* item) {
  if (!isEntity(item)) return E_FAIL;
  return m_items.add(item, entityId(item).stub()) ? S_OK : E_FAIL;
}

HRESULT CAutoSelectionSet::updateActiveSelection() {
  if (m_name != kActive || !m_document) return 0;
  std::vector<OdDbObjectId>& current = m_document->currentSelection();
  current.clear();
  for (IDispatch* d : m_items.list())
    if (isEntity(d)) current.push_back(entityId(d));
  return 0;
}

// The entities of a host set wrapped into the items, each once.
// The wrapper of an entity of the set's drawing added to the items (once).
void CAutoSelectionSet::addEntity(OdDbObjectPtr& object) {
  if (!m_document || object->database() != m_document->database()) return;
  IDispatch* wrapper = nullptr;
  if (FAILED(CreateAutoObject(m_document, nullptr, object, &wrapper)) || !wrapper) return;
  IDispatch* d = nullptr;
  wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
  wrapper->Release();
  if (d && FAILED(addItem(d))) d->Release();
}

HRESULT CAutoSelectionSet::collect(const int64_t hostSet[2]) {
  sds_name name;
  for (int64_t i = 0; ovSSetGetName(hostSet, i, name) == RTNORM; ++i) {
    OdDbObjectId id;
    if (ovdbGetObjectId(id, name) != eOk || id.isNull() || !id.isValid()) return RTERROR;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (OdDbEntity::cast(object)) addEntity(object);  // a selection holds entities only
  }
  return S_OK;
}

HRESULT CAutoSelectionSet::loadFromHostSet(const int64_t hostSet[2]) {
  int64_t length = 0;
  if (ovSSetLength(hostSet, &length) != RTNORM || length == 0) return E_INVALIDARG;
  if (m_name == kActive) dropItems();
  else Clear();
  return autoent::guarded([&] { return collect(hostSet); });
}

HRESULT CAutoSelectionSet::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoSelectionSet::get_Count(int32_t* pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = int32_t(m_items.size());
  return S_OK;
}

HRESULT CAutoSelectionSet::get_Document(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoDocumentOf(m_document, pVal);
}

HRESULT CAutoSelectionSet::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = SysAllocStringLen(m_name.data(), UINT(m_name.size()));
  return S_OK;
}

HRESULT CAutoSelectionSet::get__NewEnum(IUnknown** pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumSelSetEnts>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumSelSetEnts>::CreateInstance(&e))) return E_FAIL;
  e->Init(static_cast<IOrvaSelectionSet*>(this));
  return e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}

HRESULT CAutoSelectionSet::get_Parent(IOrvaSelectionSets** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  IOrvaDocument* doc = nullptr;
  const HRESULT hr = get_Document(&doc);
  if (FAILED(hr)) return hr;
  const HRESULT r = doc->get_SelectionSets(pVal);
  doc->Release();
  return r;
}

template <class F>
void CAutoSelectionSet::eachEntity(F f) {
  const std::vector<IDispatch*> items = m_items.list();  // an entity's member may change the set
  for (IDispatch* d : items) {
    IOrvaEntity* e = nullptr;
    if (FAILED(d->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e))) || !e) continue;
    f(e);
    e->Release();
  }
}

HRESULT CAutoSelectionSet::get_color(IOrvaColor** pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoColor>* colour = nullptr;
  if (FAILED(ATL::CComObject<CAutoColor>::CreateInstance(&colour))) return E_FAIL;
  colour->AddRef();
  bool first = true, various = false;
  int32_t value = 0;
  eachEntity([&](IOrvaEntity* e) {
    if (various) return;
    IOrvaColor* c = nullptr;
    int32_t v = 0;
    if (SUCCEEDED(e->get_color(&c)) && c) {
      c->get_EntityColor(&v);
      c->Release();
    }
    if (first) value = v, first = false;
    else if (v != value) various = true;
  });
  if (various) {
    // By index, the index vovVariousColors: no colour the kit would take, only a packed value.
    colour->put_EntityColor(int32_t((uint32_t(OdCmEntityColor::kByACI) << 24) | uint16_t(vovVariousColors)));
  } else if (!first) {
    colour->put_EntityColor(value);
  }
  const HRESULT hr = colour->QueryInterface(ORVA_UUIDOF(IOrvaColor), reinterpret_cast<void**>(pVal));
  colour->Release();
  return hr;
}

HRESULT CAutoSelectionSet::put_color(IOrvaColor* colour) {
  if (m_document.closed()) return E_FAIL;
  if (!colour) return E_POINTER;
  eachEntity([&](IOrvaEntity* e) { e->put_color(colour); });
  return S_OK;
}

namespace {
// The common text of a property over the items: empty when they differ or there are none.
template <class Get>
std::u16string common(const std::vector<IDispatch*>& items, Get get) {
  bool first = true;
  std::u16string value;
  for (IDispatch* d : items) {
    IOrvaEntity* e = nullptr;
    if (FAILED(d->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e))) || !e) continue;
    BSTR b = nullptr;
    get(e, &b);
    e->Release();
    const std::u16string v = text(b);
    SysFreeString(b);
    if (first) value = v, first = false;
    else if (v != value) return {};
  }
  return value;
}
}  // namespace

HRESULT CAutoSelectionSet::get_Layer(BSTR* pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  const std::u16string v = common(m_items.list(), [](IOrvaEntity* e, BSTR* b) { e->get_Layer(b); });
  *pVal = SysAllocStringLen(v.data(), UINT(v.size()));
  return S_OK;
}

HRESULT CAutoSelectionSet::put_Layer(BSTR layer) {
  if (m_document.closed()) return E_FAIL;
  if (text(layer).empty()) return E_INVALIDARG;
  eachEntity([&](IOrvaEntity* e) { e->put_Layer(layer); });
  return S_OK;
}

HRESULT CAutoSelectionSet::get_Linetype(BSTR* pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  const std::u16string v = common(m_items.list(), [](IOrvaEntity* e, BSTR* b) { e->get_Linetype(b); });
  *pVal = SysAllocStringLen(v.data(), UINT(v.size()));
  return S_OK;
}

HRESULT CAutoSelectionSet::put_Linetype(BSTR linetype) {
  if (m_document.closed()) return E_FAIL;
  if (text(linetype).empty()) return E_INVALIDARG;
  eachEntity([&](IOrvaEntity* e) { e->put_Linetype(linetype); });
  return S_OK;
}

// -2 when the items differ.
HRESULT CAutoSelectionSet::get_Visible(VARIANT_BOOL* pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  bool first = true;
  VARIANT_BOOL value = VARIANT_FALSE;
  eachEntity([&](IOrvaEntity* e) {
    if (value == -2) return;
    VARIANT_BOOL v = VARIANT_FALSE;
    e->get_Visible(&v);
    if (first) value = v, first = false;
    else if (v != value) value = -2;
  });
  *pVal = value;
  return S_OK;
}

HRESULT CAutoSelectionSet::put_Visible(VARIANT_BOOL visible) {
  if (m_document.closed()) return E_FAIL;
  eachEntity([&](IOrvaEntity* e) { e->put_Visible(visible); });
  return S_OK;
}

HRESULT CAutoSelectionSet::AddItems(VARIANT entities) {
  if (m_document.closed()) return E_FAIL;
  SAFEARRAY* array = nullptr;
  int32_t lo = 0, hi = -1;
  VARTYPE vt = VT_EMPTY;
  if (!arrayOf(entities, array, lo, hi) || FAILED(SafeArrayGetVartype(array, &vt)) ||
      (vt != VT_VARIANT && vt != VT_DISPATCH))
    return E_INVALIDARG;
  // The whole array is read before the set changes: an element refused part-way adds none of the others.
  std::vector<IDispatch*> taken;
  auto drop = [&taken] {
    for (IDispatch* d : taken) d->Release();
    return E_INVALIDARG;
  };
  OdDbDatabase* own = m_document ? m_document->database() : nullptr;
  for (int32_t i = lo; i <= hi; ++i) {
    VARIANT v;
    if (FAILED(element(array, i, v))) return drop();
    const bool missing = ((v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && !v.punkVal) ||
                         (vt == VT_VARIANT && v.vt == VT_EMPTY);
    IDispatch* d = nullptr;
    if (!missing && v.vt == VT_DISPATCH) v.pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    VariantClear(&v);
    if (missing) return drop();
    if (!d) continue;
    taken.push_back(d);
    // An erased entity, or one of another drawing, is no item of this set: the drawing's current selection
    // would carry it.
    IOrvaEntity* e = nullptr;
    if (FAILED(d->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e))) || !e) continue;
    const auto* wrapper = dynamic_cast<CAutoDbItem*>(e);
    const OdDbObject* object = wrapper ? wrapper->object().get() : nullptr;
    e->Release();
    if (object && (object->isErased() || (own && object->database() != own))) return drop();
  }
  for (IDispatch* d : taken)
    if (FAILED(addItem(d))) d->Release();
  return updateActiveSelection(), S_OK;
}

HRESULT CAutoSelectionSet::RemoveItems(VARIANT entities) {
  if (m_document.closed()) return E_FAIL;
  SAFEARRAY* array = nullptr;
  int32_t lo = 0, hi = -1;
  if (!arrayOf(entities, array, lo, hi)) return E_INVALIDARG;
  // Each entity is looked up, as the item itself or by the entity it stands for (a client's wrapper is
  // seldom the one the set holds): the cost is the entities given, not the items held.
  std::vector<IDispatch*> taken;
  for (int32_t i = lo; i <= hi; ++i) {
    VARIANT v;
    if (FAILED(element(array, i, v))) continue;
    IDispatch* d = nullptr;
    if ((v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && v.punkVal)
      v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    VariantClear(&v);
    if (!d) continue;
    m_items.take(d, entityId(d).stub(), taken);
    d->Release();
  }
  for (IDispatch* d : taken) d->Release();
  return updateActiveSelection(), S_OK;
}

HRESULT CAutoSelectionSet::Clear() {
  if (m_document.closed()) return E_FAIL;
  dropItems();
  updateActiveSelection();
  return S_OK;
}

HRESULT CAutoSelectionSet::Delete() {
  if (m_document.closed()) return E_FAIL;
  eachEntity([](IOrvaEntity* e) { e->Delete(); });
  return Clear();
}

HRESULT CAutoSelectionSet::Erase() { return Delete(); }

HRESULT CAutoSelectionSet::Highlight(VARIANT_BOOL flag) {
  if (m_document.closed()) return E_FAIL;
  eachEntity([&](IOrvaEntity* e) { e->Highlight(flag); });
  return S_OK;
}

HRESULT CAutoSelectionSet::Update() {
  if (m_document.closed()) return E_FAIL;
  eachEntity([](IOrvaEntity* e) { e->Update(); });
  return S_OK;
}

HRESULT CAutoSelectionSet::Item(int32_t index, IDispatch** pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (index < 0 || size_t(index) >= m_items.size()) return E_INVALIDARG;
  return m_items.at(size_t(index))->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pVal));
}

// ---- the host's selections
namespace {
// The automation's points are world points; the host's selection reads its points in the current UCS.
OdGePoint3d readUcsPoint(IOrvaPoint* point) {
  const OdGePoint3d world = autoent::readPoint(point);
  const sds_point from = {world.x, world.y, world.z};
  sds_point to = {world.x, world.y, world.z};
  if (!ovdbWcs2Ucs(from, to, false)) return world;
  return OdGePoint3d(to[0], to[1], to[2]);
}
}  // namespace

HRESULT CAutoSelectionSet::selectWithHost(const char16_t* mode, const void* point1, const void* point2,
                                          const VARIANT& filterType, const VARIANT& filterData) {
  // The host selects in the current drawing only: a set of another one would be handed its entities.
  OvApDocument* current = curDoc();
  if (!m_document || !current || current->database() != m_document->database()) return E_FAIL;
  sds_resbuf* filter = nullptr;
  // A filter that does not convert selects nothing: an unfiltered set could be erased by mistake.
  const HRESULT hr = autoFilterToResbuf(filterType, filterData, &filter);
  if (FAILED(hr)) return hr;
  sds_name set = {0, 0};
  const int32_t rc = ovedSSGet(mode, point1, point2, filter, set);
  sds_relrb(filter);
  HRESULT result = S_OK;
  if (rc == RTNORM) {
    result = autoent::guarded([&] { return collect(set); });
    ovedSSFree(set);
  }
  updateActiveSelection();
  return result;
}

HRESULT CAutoSelectionSet::Select(SelectionSetType type, IOrvaPoint* point1, IOrvaPoint* point2, VARIANT filterType,
                                  VARIANT filterData) {
  if (m_document.closed()) return E_FAIL;
  static const char16_t* const modes[] = {u"CP", u"OP", u"WP", u"CC", u"OC", u"WC", u"C",
                                          u"O",  u"W",  u"P",  u"L",  u"X",  u"F"};
  const int32_t t = int32_t(type);
  if (t == vovSelectionSetFence || (t >= 0 && t <= 2)) return E_INVALIDARG;
  const bool twoPoints = t >= 3 && t <= 8;
  if (twoPoints && (!point1 || !point2)) return E_INVALIDARG;
  const char16_t* mode = t >= 0 && t <= 12 ? modes[t] : nullptr;
  const OdGePoint3d a = readUcsPoint(point1), b = readUcsPoint(point2);
  const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  if (t >= 3 && t <= 5) {
    // A circle: the centre and the distance to the second point.
    sds_resbuf* circle = pointList({a});
    circle->rbnext = sds_newrb(RTREAL);
    circle->rbnext->resval.rreal = a.distanceTo(b);
    const HRESULT hr = selectWithHost(mode, circle, nullptr, filterType, filterData);
    sds_relrb(circle);
    return hr;
  }
  return selectWithHost(mode, point1 ? pa : nullptr, point2 ? pb : nullptr, filterType, filterData);
}

HRESULT CAutoSelectionSet::SelectAtPoint(IOrvaPoint* point, VARIANT filterType, VARIANT filterData) {
  if (m_document.closed()) return E_FAIL;
  if (!point) return E_INVALIDARG;
  const OdGePoint3d a = readUcsPoint(point);
  const double p[3] = {a.x, a.y, a.z};
  return selectWithHost(nullptr, p, nullptr, filterType, filterData);
}

HRESULT CAutoSelectionSet::SelectByPolygon(SelectionSetType type, IOrvaPoints* polygon, VARIANT filterType,
                                           VARIANT filterData) {
  if (m_document.closed()) return E_FAIL;
  int32_t n = 0;
  if (!polygon || FAILED(polygon->get_Count(&n)) || n < 2) return E_INVALIDARG;
  const char16_t* mode = type == vovSelectionSetCrossingPolygon  ? u"CP"
                         : type == vovSelectionSetOutsidePolygon ? u"OP"
                         : type == vovSelectionSetInsidePolygon  ? u"WP"
                         : type == vovSelectionSetFence          ? u"F"
                                                                 : nullptr;
  if (!mode) return E_INVALIDARG;
  std::vector<OdGePoint3d> points;
  for (int32_t i = 0; i < n; ++i) {
    IOrvaPoint* p = nullptr;
    if (SUCCEEDED(polygon->Item(i, &p)) && p) {
      points.push_back(readUcsPoint(p));
      p->Release();
    }
  }
  sds_resbuf* list = pointList(points);
  const HRESULT hr = selectWithHost(mode, list, nullptr, filterType, filterData);
  sds_relrb(list);
  return hr;
}

// The user's selection from the script's lines, as the host document hands it over: a kit selection set.
HRESULT CAutoSelectionSet::SelectOnScreen(VARIANT filterType, VARIANT filterData) {
  if (m_document.closed()) return E_FAIL;
  sds_resbuf* filter = nullptr;
  const HRESULT hr = autoFilterToResbuf(filterType, filterData, &filter);
  if (FAILED(hr)) return hr;
  if (!m_document) {
    sds_relrb(filter);
    return E_FAIL;
  }
  // The entity type travels as group 0 in the kit's form.
  for (sds_resbuf* rb = filter; rb; rb = rb->rbnext)
    if (rb->restype == RTDXF0) rb->restype = 0;
  const OdResBufPtr kitFilter = ConvertResbufSDSToOd(filter, m_document->database());
  sds_relrb(filter);
  HRESULT result = S_OK;
  OdDbSelectionSetPtr set = m_document->selectOnScreen(kitFilter.get());
  if (!set.isNull()) {
    result = autoent::guarded([&]() -> HRESULT {
      for (OdDbSelectionSetIteratorPtr it = set->newIterator(); !it->done(); it->next()) {
        OdDbObjectPtr object = it->objectId().openObject(OdDb::kForRead);
        if (!OdDbEntity::cast(object)) return RTERROR;
        addEntity(object);
      }
      return S_OK;
    });
  }
  updateActiveSelection();
  return result;
}

// ---- operations on every item
// Each item is transformed by its own call: one that refuses (an entity that cannot take the transform)
// stays as it was while the others move, as MOVE leaves it, and the first refusal is the answer, so the
// caller learns that the set did not move whole. Items erased since they joined are no longer in the
// drawing and are passed over.
HRESULT CAutoSelectionSet::eachTransformed(const std::function<HRESULT(IOrvaEntity*)>& op) {
  if (m_document.closed()) return E_FAIL;
  HRESULT result = S_OK;
  eachEntity([&](IOrvaEntity* e) {
    if (entityId(e).isErased()) return;
    const HRESULT hr = op(e);
    if (SUCCEEDED(result) && FAILED(hr)) result = hr;
  });
  return result;
}

HRESULT CAutoSelectionSet::Move(IOrvaPoint* a, IOrvaPoint* b) {
  return eachTransformed([&](IOrvaEntity* e) { return e->Move(a, b); });
}
HRESULT CAutoSelectionSet::Rotate(IOrvaPoint* base, double angle) {
  return eachTransformed([&](IOrvaEntity* e) { return e->Rotate(base, angle); });
}
HRESULT CAutoSelectionSet::Rotate3D(IOrvaPoint* a, IOrvaPoint* b, double angle) {
  return eachTransformed([&](IOrvaEntity* e) { return e->Rotate3D(a, b, angle); });
}
HRESULT CAutoSelectionSet::ScaleEntity(IOrvaPoint* base, double factor) {
  return eachTransformed([&](IOrvaEntity* e) { return e->ScaleEntity(base, factor); });
}
HRESULT CAutoSelectionSet::TransformBy(IOrvaMatrix* matrix) {
  return eachTransformed([&](IOrvaEntity* e) { return e->TransformBy(matrix); });
}

// A new "_INTERNAL" set of what the operation made of each item (copies). An item refused fails the call
// with its error and no set: the copies made so far are erased again, as a failed copy of one entity leaves
// none the client was not given. An operation that makes nothing (mirroring the items themselves) goes on
// over the rest as the transforms above do.
HRESULT CAutoSelectionSet::transformed(const char16_t*, IOrvaSelectionSet** pVal,
                                       const std::function<HRESULT(IOrvaEntity*, IOrvaEntity**)>& op) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoSelectionSet>* out = nullptr;
  if (FAILED(newSet(m_document, u"_INTERNAL", &out))) return E_FAIL;
  OdDbObjectIdArray copies;
  HRESULT result = S_OK;
  eachEntity([&](IOrvaEntity* e) {
    if (entityId(e).isErased()) return;
    IOrvaEntity* made = nullptr;
    const HRESULT hr = op(e, &made);
    if (FAILED(hr)) {
      if (made) made->Release();
      if (SUCCEEDED(result)) result = hr;
      return;
    }
    if (!made) return;
    IDispatch* d = nullptr;
    made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    made->Release();
    if (!d) return;
    copies.append(entityId(d));
    if (FAILED(out->addItem(d))) d->Release();
  });
  if (FAILED(result)) {
    out->Release();
    autoent::eraseAll(copies);
    return result;
  }
  const HRESULT hr = out->QueryInterface(ORVA_UUIDOF(IOrvaSelectionSet), reinterpret_cast<void**>(pVal));
  out->Release();
  return hr;
}

HRESULT CAutoSelectionSet::Copy(IOrvaSelectionSet** pVal) {
  return transformed(u"Copy", pVal, [](IOrvaEntity* e, IOrvaEntity** made) { return e->Copy(made); });
}

// Only copies join the new set; MakeCopy False mirrors the items themselves.
HRESULT CAutoSelectionSet::Mirror(IOrvaPoint* a, IOrvaPoint* b, VARIANT_BOOL makeCopy, IOrvaSelectionSet** pVal) {
  return transformed(u"Mirror", pVal, [&](IOrvaEntity* e, IOrvaEntity** made) {
    const HRESULT hr = e->Mirror(a, b, makeCopy, made);
    if (makeCopy != VARIANT_TRUE && *made) (*made)->Release(), *made = nullptr;
    return hr;
  });
}

HRESULT CAutoSelectionSet::Mirror3D(IOrvaPoint* a, IOrvaPoint* b, IOrvaPoint* c, VARIANT_BOOL makeCopy,
                                    IOrvaSelectionSet** pVal) {
  return transformed(u"Mirror3D", pVal, [&](IOrvaEntity* e, IOrvaEntity** made) {
    const HRESULT hr = e->Mirror3D(a, b, c, makeCopy, made);
    if (makeCopy != VARIANT_TRUE && *made) (*made)->Release(), *made = nullptr;
    return hr;
  });
}

// ---- the document's collection
CAutoSelectionSets::~CAutoSelectionSets() {
  for (IOrvaSelectionSet* s : m_sets) s->Release();
}

HRESULT CAutoSelectionSets::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoSelectionSets::get_Count(int32_t* pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = int32_t(m_sets.size());
  return S_OK;
}

HRESULT CAutoSelectionSets::get_Parent(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoDocumentOf(m_document, pVal);
}

HRESULT CAutoSelectionSets::get__NewEnum(IUnknown** pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumSelectionSets>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumSelectionSets>::CreateInstance(&e))) return E_FAIL;
  e->Init(static_cast<IOrvaSelectionSets*>(this));
  return e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}

HRESULT CAutoSelectionSets::Add(BSTR name, IOrvaSelectionSet** pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoSelectionSet>* set = nullptr;
  if (FAILED(newSet(m_document, text(name), &set))) return E_FAIL;
  IOrvaSelectionSet* itf = nullptr;
  set->QueryInterface(ORVA_UUIDOF(IOrvaSelectionSet), reinterpret_cast<void**>(&itf));
  set->Release();
  try {
    itf->AddRef();
    m_sets.push_back(itf);
  } catch (...) {
    itf->Release();  // not held: handed out only
  }
  *pVal = itf;
  return S_OK;
}

HRESULT CAutoSelectionSets::Item(VARIANT index, IOrvaSelectionSet** pVal) {
  if (m_document.closed()) return E_FAIL;
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  int32_t position = -1;
  std::u16string name;
  const HRESULT hr = autoCollectionIndex(index, int32_t(m_sets.size()), position, name);
  if (FAILED(hr)) return hr;
  IOrvaSelectionSet* found = nullptr;
  if (position >= 0) found = m_sets[size_t(position)];
  for (size_t i = 0; !found && i < m_sets.size(); ++i)
    if (static_cast<CAutoSelectionSet*>(m_sets[i])->name() == name) found = m_sets[i];  // case counts
  if (!found) return E_FAIL;
  found->AddRef();
  *pVal = found;
  return S_OK;
}

HRESULT CAutoEnumSelectionSets::fetch(IOrvaSelectionSets* sets, int32_t position, IDispatch** item, bool&) {
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_I4;
  index.lVal = position;
  IOrvaSelectionSet* set = nullptr;
  HRESULT hr = sets->Item(index, &set);
  if (FAILED(hr)) return hr;
  hr = set->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(item));
  set->Release();
  return hr;
}

HRESULT CAutoEnumSelSetEnts::fetch(IOrvaSelectionSet* set, int32_t position, IDispatch** item, bool&) {
  return FAILED(set->Item(position, item)) ? E_FAIL : S_OK;
}

AutoEnumCursor::Holds CAutoEnumSelSetEnts::holder() {
  const auto* set = dynamic_cast<const CAutoSelectionSet*>(m_collection);
  if (!set) return {};
  return [set](const void* key) { return set->holds(static_cast<const OdDbStub*>(key)); };
}

// ---- the host set of an automation set, for Export and WBlock
// Entities erased since they joined the set, and entities of another drawing (a set of another document), are
// passed over: the operation is the document's, on its own drawing. None left is E_INVALIDARG, as an empty set.
HRESULT CAutoDoc::buildHostSelectionSet(IOrvaSelectionSet* set, int64_t hostSet[2], COrvaDoc* document) {
  hostSet[0] = hostSet[1] = 0;
  int32_t n = 0;
  if (!set || FAILED(set->get_Count(&n)) || n == 0) return E_INVALIDARG;
  if (ovedSSAdd(nullptr, nullptr, hostSet) != RTNORM) return E_FAIL;
  OdDbDatabase* own = document ? document->database() : nullptr;
  int32_t added = 0;
  for (int32_t i = 0; i < n; ++i) {
    IDispatch* d = nullptr;
    if (FAILED(set->Item(i, &d)) || !d) continue;
    const OdDbObjectId id = entityId(d);
    d->Release();
    sds_name name;
    if (id.isNull() || id.isErased() || (own && id.database() != own) || ovdbGetSdsName(name, id) != eOk) continue;
    if (ovedSSAdd(name, hostSet, hostSet) == RTNORM) ++added;
  }
  if (added) return S_OK;
  sds_ssfree(hostSet);
  hostSet[0] = hostSet[1] = 0;
  return E_INVALIDARG;
}
