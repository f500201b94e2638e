// The documents collection with its enumerator, and the document preferences.
#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "AutoApp.h"
#include "AutoDoc.h"
#include "AutoEntities.h"
#include "AutoWindows.h"
#include "DbDatabase.h"
#include "DocInternal.h"
#include "OvApp.h"
#include "OvHostInterfaces.h"
#include "RxObjectImpl.h"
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

// ---- an item a walk listed

namespace {
// What a wrapper made anew for each Item is known by: a drawing's object by its id (a block by its
// record's), an object in no drawing by itself, a window by its frame.
struct ItemKey {
  OdDbObjectId id;
  OdDbObjectPtr object;
  const void* frame = nullptr;
  bool known() const { return !id.isNull() || !object.isNull() || frame; }
};
ItemKey itemKey(IDispatch* item) {
  ItemKey key;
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

AutoListedItem::AutoListedItem(IDispatch* item) {
  const ItemKey key = itemKey(item);
  m_id = key.id;
  m_object = key.object;
  m_frame = key.frame;
  m_wasErased = !m_id.isNull() && m_id.isErased();
  if (!key.known() && item) item->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&m_identity));
}

AutoListedItem::AutoListedItem(const AutoListedItem& other)
    : m_id(other.m_id), m_object(other.m_object), m_frame(other.m_frame), m_identity(other.m_identity),
      m_wasErased(other.m_wasErased) {
  if (m_identity) m_identity->AddRef();
}

AutoListedItem& AutoListedItem::operator=(const AutoListedItem& other) {
  if (this != &other) {
    if (other.m_identity) other.m_identity->AddRef();
    release();
    m_id = other.m_id;
    m_object = other.m_object;
    m_frame = other.m_frame;
    m_identity = other.m_identity;
    m_wasErased = other.m_wasErased;
  }
  return *this;
}

AutoListedItem::~AutoListedItem() { release(); }

void AutoListedItem::release() {
  if (m_identity) m_identity->Release();
  m_identity = nullptr;
}

const void* AutoListedItem::key() const {
  if (!m_id.isNull()) return m_id.stub();
  if (!m_object.isNull()) return m_object.get();
  return m_frame ? m_frame : m_identity;
}

const void* AutoListedItem::keyOf(IDispatch* item) {
  if (!item) return nullptr;
  const ItemKey key = itemKey(item);
  if (!key.id.isNull()) return key.id.stub();
  if (!key.object.isNull()) return key.object.get();
  if (key.frame) return key.frame;
  IUnknown* identity = nullptr;
  if (FAILED(item->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity) return nullptr;
  identity->Release();  // the collection holds it: the address stays its own while it is read
  return identity;
}

// ---- the walk of the collection enumerators

// Hears from the drawings of the items a walk listed erased which of them are brought back (an undo of the
// erase, an unerase, a redo of the append an undo took back): erased again, such an item was erased since
// the walk began, whenever the two changes fell between its steps. A lookup for each change heard.
class AutoEnumCursor::BroughtBack {
public:
  BroughtBack(std::unordered_set<const void*> watched, std::vector<OdDbDatabase*> databases)
      : m_watched(std::move(watched)), m_databases(std::move(databases)),
        m_hearer(OdRxObjectImpl<Hearer>::createObject()) {
    m_hearer->owner = this;
    for (OdDbDatabase* database : m_databases) database->addReactor(m_hearer.get());
  }
  ~BroughtBack() {
    m_hearer->owner = nullptr;
    for (OdDbDatabase* database : m_databases) database->removeReactor(m_hearer.get());
  }
  BroughtBack(const BroughtBack&) = delete;
  BroughtBack& operator=(const BroughtBack&) = delete;
  bool has(const void* key) const { return m_back.count(key) != 0; }

private:
  class Hearer : public OdDbDatabaseReactor {
  public:
    BroughtBack* owner = nullptr;
    void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) override {
      if (!erased && owner) owner->heard(object);
    }
    void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override {
      if (owner) owner->heard(object);
    }
    // A drawing going away is told no more.
    void goodbye(const OdDbDatabase* database) override {
      if (!owner) return;
      auto& list = owner->m_databases;
      list.erase(std::remove(list.begin(), list.end(), database), list.end());
    }
  };
  void heard(const OdDbObject* object) {
    const void* key = object->objectId().stub();
    if (m_watched.count(key)) m_back.insert(key);
  }
  std::unordered_set<const void*> m_watched;  // the keys of the items listed erased
  std::unordered_set<const void*> m_back;     // those of them brought back since
  std::vector<OdDbDatabase*> m_databases;
  OdSmartPtr<Hearer> m_hearer;
};

HRESULT AutoEnumCursor::list(int32_t total, const Fetch& fetch) {
  std::vector<AutoListedItem> items;
  std::vector<int32_t> places;
  for (int32_t position = 0; position < total; ++position) {
    IDispatch* item = nullptr;
    bool end = false;
    ++m_reads;
    const HRESULT hr = fetch(position, &item, end);
    if (hr == S_FALSE && !item) continue;  // an entry the enumerator passes over
    if (FAILED(hr) || !item) {
      if (item) item->Release();
      if (end || SUCCEEDED(hr)) break;
      return hr;
    }
    items.emplace_back(item);
    places.push_back(position);
    item->Release();
  }
  m_items = std::move(items);
  m_keys.clear();
  m_keys.reserve(m_items.size());
  for (std::size_t k = 0; k < m_items.size(); ++k) m_keys.emplace_back(m_items[k].key(), k);
  std::sort(m_keys.begin(), m_keys.end());
  std::unordered_set<const void*> watched;
  std::vector<OdDbDatabase*> databases;
  for (const AutoListedItem& item : m_items) {
    if (!item.erasedWhenListed()) continue;
    watched.insert(item.key());
    OdDbDatabase* database = item.id().database();
    if (database && std::find(databases.begin(), databases.end(), database) == databases.end())
      databases.push_back(database);
  }
  m_broughtBack = watched.empty() ? nullptr : std::make_shared<BroughtBack>(std::move(watched), std::move(databases));
  m_next = std::size_t(std::lower_bound(places.begin(), places.end(), m_start) - places.begin());
  m_place = m_next < places.size() ? places[m_next] : total;
  m_total = total;
  m_listed = true;
  return S_OK;
}

std::size_t AutoEnumCursor::candidate(const void* key) const {
  if (!key) return SIZE_MAX;
  const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), std::make_pair(key, m_next));
  return at != m_keys.end() && at->first == key ? at->second : SIZE_MAX;
}

bool AutoEnumCursor::broughtBack(std::size_t k) const {
  return m_broughtBack && m_items[k].erasedWhenListed() && m_broughtBack->has(m_items[k].key());
}

bool AutoEnumCursor::gone(std::size_t k, const Holds& holds) const {
  const AutoListedItem& listed = m_items[k];
  const bool back = broughtBack(k);
  return listed.erasedSince(back) || (holds && listed.standing(back) && !holds(listed.key()));
}

HRESULT AutoEnumCursor::locate(int32_t total, const Fetch& fetch, const Holds& holds, int32_t& position,
                               std::size_t& index, IDispatch*& item, bool& found) {
  found = false;
  item = nullptr;
  while (m_next < m_items.size() && gone(m_next, holds)) ++m_next;
  if (m_next >= m_items.size()) return S_OK;
  // Reads the place: S_OK with what is there still to hand out (index SIZE_MAX: nothing), S_FALSE past
  // the collection's end, or the failure. The item is kept when it is one to hand out.
  const auto read = [&](int32_t place, std::size_t& at, IDispatch*& got) -> HRESULT {
    at = SIZE_MAX;
    got = nullptr;
    bool end = false;
    ++m_reads;
    const HRESULT hr = fetch(place, &got, end);
    if (hr == S_FALSE && !got) return S_OK;
    if (FAILED(hr) || !got) {
      if (got) got->Release();
      got = nullptr;
      return end || SUCCEEDED(hr) ? S_FALSE : hr;
    }
    // One gone (erased since while the collection still holds it) is no item to hand out, wherever it
    // is found: an item before it that the walk cannot place (no drawing's object) does not send the step
    // to the whole collection, whose least candidate would otherwise be it.
    at = candidate(AutoListedItem::keyOf(got));
    if (at != SIZE_MAX && gone(at, holds)) at = SIZE_MAX;
    if (at == SIZE_MAX) {
      got->Release();
      got = nullptr;
    }
    return S_OK;
  };
  const int32_t went = m_total - total;
  const int32_t low = std::max<int32_t>(0, m_place - std::max<int32_t>(went, 0));
  const int32_t high = std::min<int32_t>(total - 1, m_place + std::max<int32_t>(-went, 0) + 1);
  for (int32_t place = low; place <= high && !found; ++place) {
    std::size_t at = SIZE_MAX;
    IDispatch* got = nullptr;
    const HRESULT hr = read(place, at, got);
    if (FAILED(hr)) return hr;
    if (hr == S_FALSE) break;
    if (at != SIZE_MAX) found = true, position = place, index = at, item = got;
  }
  // One found after the first still to hand out: an add and a delete together may have left that one a
  // place further up.
  if (found && index != m_next && low > 0) {
    std::size_t at = SIZE_MAX;
    IDispatch* got = nullptr;
    const HRESULT hr = read(low - 1, at, got);
    if (FAILED(hr)) {
      item->Release();
      item = nullptr;
      return hr;
    }
    item->Release();
    item = nullptr;  // no longer the last one read
    if (at < index)
      position = low - 1, index = at, item = got;
    else if (got)
      got->Release();
  }
  // Those still to hand out before the one found are taken for gone only where they may be: an object
  // still standing and held was moved (renamed in a sorted collection, or more adds and deletes than the
  // window allows), so the whole collection is read for the first one still there.
  if (found)
    for (std::size_t k = m_next; k < index; ++k)
      if (!gone(k, holds) && m_items[k].standing(broughtBack(k))) {
        if (item) item->Release();
        item = nullptr;
        found = false;
        break;
      }
  if (found) return S_OK;
  // Nothing there to hand out: the whole collection, for the first still to hand out.
  for (int32_t place = 0; place < total; ++place) {
    std::size_t at = SIZE_MAX;
    IDispatch* got = nullptr;
    const HRESULT hr = read(place, at, got);
    if (got) got->Release();
    if (FAILED(hr)) return hr;
    if (hr == S_FALSE) break;
    if (at != SIZE_MAX && (!found || at < index)) found = true, position = place, index = at;
  }
  return S_OK;
}

HRESULT AutoEnumCursor::next(int32_t total, const Fetch& fetch, ULONG count, VARIANT* items, ULONG* fetched,
                             const Holds& holds) {
  const auto fail = [&](HRESULT hr) {
    for (ULONG k = 0; k < count; ++k) VariantClear(&items[k]);
    if (fetched) *fetched = 0;
    return hr;
  };
  if (!m_listed)
    if (const HRESULT hr = list(total, fetch); FAILED(hr)) return fail(hr);
  ULONG filled = 0;
  while (filled < count) {
    int32_t position = 0;
    std::size_t index = 0;
    IDispatch* item = nullptr;
    bool found = false;
    if (const HRESULT hr = locate(total, fetch, holds, position, index, item, found); FAILED(hr)) return fail(hr);
    if (!found) break;
    if (!item) {
      // Read again, so that it is the last one the collection was asked for (a delete of it is then the
      // one change since, which the collection's own walk follows without listing again).
      bool end = false;
      ++m_reads;
      const HRESULT hr = fetch(position, &item, end);
      if (FAILED(hr) || !item) {
        if (item) item->Release();
        if (end || SUCCEEDED(hr)) break;
        return fail(hr);
      }
    }
    items[filled].vt = VT_DISPATCH;
    items[filled].pdispVal = item;
    ++filled;
    m_next = index + 1;
    m_place = position + 1;
    m_total = total;
  }
  m_total = total;
  if (fetched) *fetched = filled;
  return filled == count ? S_OK : S_FALSE;
}

HRESULT AutoEnumCursor::skip(int32_t total, const Fetch& fetch, ULONG count, const Holds& holds) {
  if (!m_listed)
    if (const HRESULT hr = list(total, fetch); FAILED(hr)) return hr;
  for (ULONG k = 0; k < count; ++k) {
    int32_t position = 0;
    std::size_t index = 0;
    IDispatch* item = nullptr;
    bool found = false;
    const HRESULT hr = locate(total, fetch, holds, position, index, item, found);
    if (item) item->Release();
    if (FAILED(hr)) return hr;
    if (!found) {
      m_next = m_items.size();
      return S_FALSE;
    }
    m_next = index + 1;
    m_place = position + 1;
    m_total = total;
  }
  m_total = total;
  return S_OK;
}

void AutoEnumCursor::reset() {
  m_listed = false;
  m_start = 0;
  m_items.clear();
  m_keys.clear();
  m_broughtBack = nullptr;
  m_next = 0;
  m_place = 0;
  m_total = 0;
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
