// The documents collection with its enumerator, and the document preferences.
#include <algorithm>
#include <filesystem>

#include "AutoApp.h"
#include "AutoDoc.h"
#include "AutoEntities.h"
#include "AutoWindows.h"
#include "DocInternal.h"
#include "OvApp.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {
std::u16string text(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }

HRESULT documentInterface(COrvaDoc* doc, IOrvaDocument** pVal) { return autoDocumentOf(doc, pVal); }

COrvaDoc* currentDocument() {
  OvApDocManager* manager = ovDocManagerPtr();
  return manager ? CastToOrvaDoc(manager->curDocument()) : nullptr;
}
}  // namespace

HRESULT CAutoDocuments::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }
HRESULT CAutoDocuments::get_Parent(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoDocuments::get_Count(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = m_template ? int32_t(m_template->documents().size()) : 0;
  return S_OK;
}

HRESULT CAutoDocuments::get__NewEnum(IUnknown** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumDocuments>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumDocuments>::CreateInstance(&e))) return E_FAIL;
  e->Init(static_cast<IOrvaDocuments*>(this));
  return e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}

HRESULT CAutoDocuments::Add(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  COrvaApp* app = orvaApp();
  if (!app || app->openDocumentFile(u"", false) < 0) return E_FAIL;
  COrvaDoc* doc = currentDocument();
  return doc ? documentInterface(doc, pVal) : E_FAIL;
}

HRESULT CAutoDocuments::CloseAll(VARIANT_BOOL askSave) {
  if (!m_template) return E_FAIL;
  if (askSave == VARIANT_TRUE) m_template->SaveAllModified();
  m_template->CloseAllDocuments(false);
  return S_OK;
}

HRESULT CAutoDocuments::Item(VARIANT index, IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_template) return E_FAIL;
  const std::vector<COrvaDoc*> docs = m_template->documents();
  int32_t position = -1;
  std::u16string name;
  const HRESULT hr = autoCollectionIndex(index, int32_t(docs.size()), position, name);
  if (FAILED(hr)) return hr;
  if (position >= 0) return documentInterface(docs[size_t(position)], pVal);
  for (COrvaDoc* d : docs)
    if (win::compareNoCase(d->GetTitle(), name) == 0) return documentInterface(d, pVal);
  return E_FAIL;
}

HRESULT autoCollectionIndex(const VARIANT& index, int32_t count, int32_t& position, std::u16string& name) {
  position = -1;
  if (index.vt == VT_BSTR) {
    name = text(index.bstrVal);
    return S_OK;
  }
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(VariantChangeType(&v, &index, 0, VT_I4))) {
    if (v.lVal < 0 || v.lVal >= count) return E_INVALIDARG;
    position = v.lVal;
    return S_OK;
  }
  if (FAILED(VariantChangeType(&v, &index, 0, VT_BSTR))) return E_FAIL;
  name = text(v.bstrVal);
  VariantClear(&v);
  return S_OK;
}

HRESULT CAutoDocuments::Open(BSTR file, VARIANT_BOOL readOnly, IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const std::u16string path = text(file);
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(win::utf16ToUtf8(path), error)) return E_INVALIDARG;
  COrvaApp* app = orvaApp();
  if (!app) return E_FAIL;
  if (app->checkPath(path) != 0) return E_INVALIDARG;
  try {
    if (app->openDocumentFile(path, readOnly == VARIANT_TRUE) < 0) return E_FAIL;
  } catch (...) {
    return E_ACCESSDENIED;
  }
  COrvaDoc* doc = currentDocument();
  return doc ? documentInterface(doc, pVal) : E_FAIL;
}

HRESULT CAutoDocuments::SaveAll() {
  if (!m_template) return E_FAIL;
  return m_template->SaveAll() ? S_OK : E_FAIL;
}

// ---- what an enumerator handed out last

AutoHandedItem::AutoHandedItem(const AutoHandedItem& other)
    : m_id(other.m_id), m_object(other.m_object), m_frame(other.m_frame), m_identity(other.m_identity),
      m_position(other.m_position), m_count(other.m_count) {
  if (m_identity) m_identity->AddRef();
}

AutoHandedItem& AutoHandedItem::operator=(const AutoHandedItem& other) {
  if (this != &other) {
    if (other.m_identity) other.m_identity->AddRef();
    clear();
    m_id = other.m_id;
    m_object = other.m_object;
    m_frame = other.m_frame;
    m_identity = other.m_identity;
    m_position = other.m_position;
    m_count = other.m_count;
  }
  return *this;
}

AutoHandedItem::~AutoHandedItem() { clear(); }

void AutoHandedItem::clear() {
  if (m_identity) m_identity->Release();
  m_identity = nullptr;
  m_id = OdDbObjectId();
  m_object = nullptr;
  m_frame = nullptr;
  m_position = -1;
  m_count = 0;
}

namespace {
// What a wrapper made anew for each Item is known by: a drawing's object by its id (a block by its
// record's), an object in no drawing by itself, a window by its frame.
struct HandedKey {
  OdDbObjectId id;
  OdDbObjectPtr object;
  const void* frame = nullptr;
  bool known() const { return !id.isNull() || !object.isNull() || frame; }
};
HandedKey handedKey(IDispatch* item) {
  HandedKey key;
  if (const auto* wrapper = dynamic_cast<CAutoDbItem*>(item)) {
    if (wrapper->object()) {
      key.id = wrapper->object()->objectId();
      if (key.id.isNull()) key.object = wrapper->object();
    }
  } else if (const auto* block = dynamic_cast<CAutoEntities*>(item)) {
    key.id = block->GetBlockRecordId();
  } else if (const auto* window = dynamic_cast<CAutoWindow*>(item)) {
    key.frame = window->boundFrame();
  }
  return key;
}
}  // namespace

void AutoHandedItem::set(IDispatch* item, int32_t position, int32_t count) {
  clear();
  m_position = position;
  m_count = count;
  const HandedKey key = handedKey(item);
  m_id = key.id;
  m_object = key.object;
  m_frame = key.frame;
  if (!key.known() && item) item->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&m_identity));
}

bool AutoHandedItem::is(IDispatch* item) const {
  if (!item || empty()) return false;
  const HandedKey key = handedKey(item);
  if (!m_id.isNull()) return key.id == m_id;
  if (!m_object.isNull()) return key.object.get() == m_object.get();
  if (m_frame) return key.frame == m_frame;
  IUnknown* identity = nullptr;
  if (FAILED(item->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity) return false;
  identity->Release();
  return identity == m_identity;
}

// ---- the walk of the collection enumerators

HRESULT AutoEnumCursor::next(int32_t total, const Fetch& fetch, ULONG count, VARIANT* items, ULONG* fetched) {
  if (m_end < 0) m_end = total;
  follow(total, fetch);
  ULONG filled = 0;
  while (m_position < total && m_position < m_end && filled < count) {
    IDispatch* item = nullptr;
    bool end = false;
    const HRESULT hr = fetch(m_position, &item, end);
    if (hr == S_FALSE && !item) {  // an entry the enumerator passes over
      ++m_position;
      continue;
    }
    if (FAILED(hr)) {
      if (end) break;
      for (ULONG k = 0; k < count; ++k) VariantClear(&items[k]);
      if (fetched) *fetched = 0;
      return hr;
    }
    items[filled].vt = VT_DISPATCH;
    items[filled].pdispVal = item;
    m_handed.set(item, m_position, total);
    ++filled;
    ++m_position;
  }
  if (fetched) *fetched = filled;
  return filled == count ? S_OK : S_FALSE;
}

HRESULT AutoEnumCursor::skip(int32_t total, ULONG count) {
  const int64_t p = int64_t(m_position) + count;
  if (p > total) {
    m_position = total;
    return S_FALSE;
  }
  m_position = int32_t(p);
  return S_OK;
}

void AutoEnumCursor::reset() {
  m_position = 0;
  m_end = -1;
  m_handed.clear();
}

void AutoEnumCursor::follow(int32_t total, const Fetch& fetch) {
  if (m_handed.empty()) return;
  const auto holds = [&](int32_t position) {
    if (position < 0) return false;
    IDispatch* item = nullptr;
    bool end = false;
    const HRESULT hr = fetch(position, &item, end);
    const bool same = hr == S_OK && item && m_handed.is(item);
    if (item) item->Release();
    return same;
  };
  const int32_t at = m_handed.position();
  // It went up no further than the number of items that went since.
  const int32_t went = std::max<int32_t>(m_handed.count() - total, 1);
  int32_t shift = -1;  // gone: the rest moved up one
  if (holds(at)) {
    shift = 0;
  } else if (!m_handed.erased()) {
    bool found = false;
    for (int32_t up = 1; up <= went && !found; ++up)
      if (holds(at - up)) shift = -up, found = true;
    if (!found && holds(at + 1)) shift = 1;
  }
  m_handed.clear();
  m_position = m_position + shift < 0 ? 0 : m_position + shift;
  m_end += shift;
}

HRESULT CAutoEnumDocuments::fetch(IOrvaDocuments* documents, int32_t position, IDispatch** item, bool& end) {
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_I4;
  index.lVal = position;
  IOrvaDocument* doc = nullptr;
  if (FAILED(documents->Item(index, &doc)) || !doc) {
    end = true;
    return E_FAIL;
  }
  const HRESULT hr = doc->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(item));
  doc->Release();
  return hr;
}

// ---- document preferences: variables of the active drawing.
namespace {
IOrvaSysvarManager* manager() { return getSysvarManagerInterface(nullptr); }

HRESULT readNumber(const char16_t* name, double& value) {
  IOrvaSysvarManager* m = manager();
  if (!m) return E_FAIL;
  sds_resbuf rb{};
  if (m->getVar(name, &rb) != RTNORM) return E_FAIL;
  switch (rb.restype) {
    case RTSHORT: value = rb.resval.rint; return S_OK;
    case RTLONG: value = rb.resval.rlong; return S_OK;
    case RTREAL: value = rb.resval.rreal; return S_OK;
    default:
      if (rb.restype == RTSTR) std::free(rb.resval.rstring);
      return E_FAIL;
  }
}

HRESULT writeNumber(const char16_t* name, double value, bool real) {
  IOrvaSysvarManager* m = manager();
  if (!m) return E_FAIL;
  sds_resbuf rb{};
  if (real) {
    rb.restype = RTREAL;
    rb.resval.rreal = value;
  } else {
    // Written in the variable's own width.
    sds_resbuf current{};
    if (m->getVar(name, &current) == RTNORM && current.restype == RTLONG) {
      rb.restype = RTLONG;
      rb.resval.rlong = int32_t(value);
    } else {
      if (current.restype == RTSTR) std::free(current.resval.rstring);
      // A number the variable's 16 bits cannot hold is refused, not wrapped: OSMODE 70000 is no 4464.
      // Written as an in-range test so that a NaN is refused too.
      if (!(value >= INT16_MIN && value <= INT16_MAX)) return E_INVALIDARG;
      rb.restype = RTSHORT;
      rb.resval.rint = int16_t(value);
    }
  }
  return m->setVar(name, &rb) == RTNORM ? S_OK : E_FAIL;
}

HRESULT getInteger(const char16_t* name, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  double v = 0;
  const HRESULT hr = readNumber(name, v);
  if (SUCCEEDED(hr)) *pVal = int32_t(v);
  return hr;
}

// A flag starts from its default; no manager counts as a failed read.
HRESULT getFlag(const char16_t* name, int32_t defaultValue, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  double v = defaultValue;
  const HRESULT hr = readNumber(name, v);
  *pVal = v == 1 ? VARIANT_TRUE : VARIANT_FALSE;
  return hr;
}

HRESULT putFlag(const char16_t* name, VARIANT_BOOL value) { return writeNumber(name, value == VARIANT_TRUE ? 1 : 0, false); }

HRESULT putInteger(const char16_t* name, int32_t value, int64_t low, int64_t high) {
  if (value < low || value > high) return E_INVALIDARG;
  return writeNumber(name, value, false);
}
}  // namespace

HRESULT CAutoDocPreferences::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoDocPreferences::get_Parent(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return documentInterface(m_document, pVal);
}

HRESULT CAutoDocPreferences::get_ContourLinesPerSurface(int32_t* pVal) { return getInteger(u"ISOLINES", pVal); }
HRESULT CAutoDocPreferences::put_ContourLinesPerSurface(int32_t v) { return putInteger(u"ISOLINES", v, 0, 2047); }
HRESULT CAutoDocPreferences::get_DisplaySilhouette(VARIANT_BOOL* pVal) { return getFlag(u"DISPSILH", 0, pVal); }
HRESULT CAutoDocPreferences::put_DisplaySilhouette(VARIANT_BOOL v) { return putFlag(u"DISPSILH", v); }
HRESULT CAutoDocPreferences::get_MaxActiveViewports(int32_t* pVal) { return getInteger(u"MAXACTVP", pVal); }
HRESULT CAutoDocPreferences::put_MaxActiveViewports(int32_t v) { return putInteger(u"MAXACTVP", v, 2, 48); }

HRESULT CAutoDocPreferences::get_ObjectSnapMode(ObjectSnapMode* pVal) {
  if (!pVal) return E_POINTER;
  double v = 0;
  const HRESULT hr = readNumber(u"OSMODE", v);
  *pVal = ObjectSnapMode(int32_t(v));
  return hr;
}
HRESULT CAutoDocPreferences::put_ObjectSnapMode(ObjectSnapMode v) {
  return putInteger(u"OSMODE", int32_t(v), 0, INT32_MAX);
}

HRESULT CAutoDocPreferences::get_RenderSmoothness(double* pVal) {
  if (!pVal) return E_POINTER;
  return readNumber(u"FACETRES", *pVal);
}
HRESULT CAutoDocPreferences::put_RenderSmoothness(double v) {
  if (!(v >= 0.01 && v <= 10)) return E_INVALIDARG;
  return writeNumber(u"FACETRES", v, true);
}

HRESULT CAutoDocPreferences::get_SegmentPerPolyline(int32_t* pVal) { return getInteger(u"SPLINESEGS", pVal); }
HRESULT CAutoDocPreferences::put_SegmentPerPolyline(int32_t v) { return putInteger(u"SPLINESEGS", v, -32768, 32767); }
HRESULT CAutoDocPreferences::get_SolidFill(VARIANT_BOOL* pVal) { return getFlag(u"FILLMODE", 1, pVal); }
HRESULT CAutoDocPreferences::put_SolidFill(VARIANT_BOOL v) { return putFlag(u"FILLMODE", v); }
HRESULT CAutoDocPreferences::get_TextFrameDisplay(VARIANT_BOOL* pVal) { return getFlag(u"QTEXTMODE", 0, pVal); }
HRESULT CAutoDocPreferences::put_TextFrameDisplay(VARIANT_BOOL v) { return putFlag(u"QTEXTMODE", v); }
HRESULT CAutoDocPreferences::get_XRefLayerVisibility(VARIANT_BOOL* pVal) { return getFlag(u"VISRETAIN", 1, pVal); }
HRESULT CAutoDocPreferences::put_XRefLayerVisibility(VARIANT_BOOL v) { return putFlag(u"VISRETAIN", v); }
