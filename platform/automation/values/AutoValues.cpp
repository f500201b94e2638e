// Points, vectors, matrices, point collections and their enumerator.
#include <map>

#include "AutoApp.h"
#include "AutoValues.h"

using namespace ORVA_AUTOMATION;

namespace {

template <class T>
void replaceRef(T*& field, T* value) {
  if (field == value) return;
  if (value) value->AddRef();
  T* old = field;
  field = value;
  if (old) old->Release();
}

// The collections alive in this module, by interface: a point names its collection through a weak link.
std::map<IOrvaPoints*, std::weak_ptr<void>>& livePoints() {
  // Keys are plain addresses and hold no reference. An entry lives from the collection's
  // constructor to its destructor, which must erase it, or a later collection at the same address
  // would be confused with it.
  static std::map<IOrvaPoints*, std::weak_ptr<void>> m;
  return m;
}

// Parent of a value object: its library, else the application's.
HRESULT parentLibrary(IOrvaLibrary* held, IOrvaLibrary** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // A held library is returned with an added reference for the caller. Without one the application
  // is asked, and its temporary reference is released before returning.
  if (held) {
    held->AddRef();
    *pVal = held;
    return S_OK;
  }
  IOrvaApplication* app = nullptr;
  if (FAILED(autoGetApplication(&app)) || !app) return E_FAIL;
  HRESULT hr = app->get_Library(pVal);
  app->Release();
  return hr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// CAutoPoint

CAutoPoint::CAutoPoint(const CAutoPoint& other) : CComObjectRootEx(), CComCoClass(), IDispatchImpl() { *this = other; }

// The copy gets its own reference to the library but only the weak link to the collection. It
// names the same collection as its source without being one of that collection's items.
CAutoPoint& CAutoPoint::operator=(const CAutoPoint& other) {
  if (this == &other) return *this;
  replaceRef(m_library, other.m_library);
  m_owner = other.m_owner;
  m_ownerAlive = other.m_ownerAlive;
  for (int i = 0; i < 3; ++i) m_xyz[i] = other.m_xyz[i];
  return *this;
}

CAutoPoint::~CAutoPoint() { com::release(m_library); }

void CAutoPoint::setOwner(IOrvaPoints* owner) {
  // The owner is stored without AddRef, since the collection holds references to its points and a
  // counted link back would keep both alive for good. The weak pointer taken from the map tells
  // later whether the raw one may still be used; an owner missing from the map leaves it empty,
  // which counts as gone.
  m_owner = owner;
  m_ownerAlive.reset();
  if (owner) {
    auto it = livePoints().find(owner);
    if (it != livePoints().end()) m_ownerAlive = it->second;
  }
}

void CAutoPoint::Init(IOrvaLibrary* library, IOrvaPoints* owner, double x, double y, double z) {
  // Library and owner are treated differently: the library is counted, the owner is not. Calling
  // Init again is fine, because the old library reference is released in the exchange.
  replaceRef(m_library, library);
  setOwner(owner);
  m_xyz[0] = x, m_xyz[1] = y, m_xyz[2] = z;
}

void CAutoPoint::Init(const double xyz[3], IOrvaLibrary* library, IOrvaPoints* owner) {
  Init(library, owner, xyz[0], xyz[1], xyz[2]);
}

void CAutoPoint::getPoint(double xyz[3]) const {
  for (int i = 0; i < 3; ++i) xyz[i] = m_xyz[i];
}

void CAutoPoint::setPoint(const double xyz[3]) {
  for (int i = 0; i < 3; ++i) m_xyz[i] = xyz[i];
}

HRESULT CAutoPoint::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }
HRESULT CAutoPoint::get_Parent(IOrvaLibrary** pVal) { return parentLibrary(m_library, pVal); }

HRESULT CAutoPoint::get_PointsCollection(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // A collection that is gone answers nothing.
  if (m_owner && !m_ownerAlive.expired()) {
    m_owner->AddRef();
    *pVal = m_owner;
  }
  return S_OK;
}

// Defines the getter and setter of one coordinate for a class that has an m_xyz array; i is the
// index into it. Setters store the value unchecked, and a getter fails only on a null output
// pointer.
#define ORVA_COORD(cls, name, i)                   \
  HRESULT cls::get_##name(double* pVal) {          \
    if (!pVal) return E_POINTER;                   \
    *pVal = m_xyz[i];                              \
    return S_OK;                                   \
  }                                                \
  HRESULT cls::put_##name(double v) {              \
    m_xyz[i] = v;                                  \
    return S_OK;                                   \
  }
ORVA_COORD(CAutoPoint, x, 0)
ORVA_COORD(CAutoPoint, y, 1)
ORVA_COORD(CAutoPoint, z, 2)

// ---------------------------------------------------------------------------------------------------
// CAutoVector

CAutoVector::CAutoVector(const CAutoVector& other) : CComObjectRootEx(), CComCoClass(), IDispatchImpl() {
  *this = other;
}

// A vector has no owning collection, so the library reference and three numbers are its whole
// copied state.
CAutoVector& CAutoVector::operator=(const CAutoVector& other) {
  if (this == &other) return *this;
  replaceRef(m_library, other.m_library);
  for (int i = 0; i < 3; ++i) m_xyz[i] = other.m_xyz[i];
  return *this;
}

CAutoVector::~CAutoVector() { com::release(m_library); }

HRESULT CAutoVector::Init(IOrvaLibrary* library, double x, double y, double z) {
  replaceRef(m_library, library);
  m_xyz[0] = x, m_xyz[1] = y, m_xyz[2] = z;
  return S_OK;
}

HRESULT CAutoVector::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }
HRESULT CAutoVector::get_Parent(IOrvaLibrary** pVal) { return parentLibrary(m_library, pVal); }
ORVA_COORD(CAutoVector, x, 0)
ORVA_COORD(CAutoVector, y, 1)
ORVA_COORD(CAutoVector, z, 2)

// ---------------------------------------------------------------------------------------------------
// CAutoMatrix

CAutoMatrix::CAutoMatrix(const CAutoMatrix& other) : CComObjectRootEx(), CComCoClass(), IDispatchImpl() {
  *this = other;
}

// The sixteen values are copied one by one, so later changes to either matrix do not show in the
// other.
CAutoMatrix& CAutoMatrix::operator=(const CAutoMatrix& other) {
  if (this == &other) return *this;
  replaceRef(m_library, other.m_library);
  for (int i = 0; i < 16; ++i) m_values[i] = other.m_values[i];
  return *this;
}

CAutoMatrix::~CAutoMatrix() { com::release(m_library); }

// Sets the library alone; the values stay as they are, and the caller fills them in through
// SetValue or directly.
void CAutoMatrix::Init(IOrvaLibrary* library) { replaceRef(m_library, library); }

HRESULT CAutoMatrix::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }
HRESULT CAutoMatrix::get_Parent(IOrvaLibrary** pVal) { return parentLibrary(m_library, pVal); }

HRESULT CAutoMatrix::GetValue(int32_t row, int32_t column, double* pVal) {
  if (!pVal) return E_POINTER;
  // Indices count from 0 to 3. The values are stored row after row, so row 1, column 3 is element
  // 1 * 4 + 3 = 7.
  if (row < 0 || row > 3 || column < 0 || column > 3) return E_INVALIDARG;
  *pVal = m_values[row * 4 + column];
  return S_OK;
}

HRESULT CAutoMatrix::SetValue(int32_t row, int32_t column, double value) {
  if (row < 0 || row > 3 || column < 0 || column > 3) return E_INVALIDARG;
  m_values[row * 4 + column] = value;
  return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// CAutoPoints

CAutoPoints::CAutoPoints() : m_alive(std::make_shared<char>(0)) {
  // The key is the IOrvaPoints pointer, not the object's own address, because the two can differ
  // under multiple inheritance. setOwner looks up by that same interface pointer, which is why Add
  // casts the same way.
  livePoints()[static_cast<IOrvaPoints*>(this)] = m_alive;
}

CAutoPoints::CAutoPoints(const CAutoPoints& other) : CAutoPoints() { *this = other; }

CAutoPoints& CAutoPoints::operator=(const CAutoPoints& other) {
  // Needed for correctness, not just speed: RemoveAll below would empty the source if it were this
  // same object.
  if (this == &other) return *this;
  replaceRef(m_library, other.m_library);
  RemoveAll();
  for (IOrvaPoint* p : other.m_items) {
    // The copy is shallow: both collections hold the same point objects, so a coordinate changed
    // through one shows in the other. The points go on naming the collection they were created in.
    p->AddRef();
    m_items.push_back(p);
  }
  return *this;
}

CAutoPoints::~CAutoPoints() {
  // Points that a client still holds survive this release. Erasing the map entry and dropping
  // m_alive makes their weak links expire, so get_PointsCollection answers null from then on.
  RemoveAll();
  com::release(m_library);
  livePoints().erase(static_cast<IOrvaPoints*>(this));
  m_alive.reset();
}

void CAutoPoints::Init(IOrvaLibrary* library) { replaceRef(m_library, library); }

HRESULT CAutoPoints::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }
HRESULT CAutoPoints::get_Parent(IOrvaLibrary** pVal) { return parentLibrary(m_library, pVal); }

HRESULT CAutoPoints::get_Count(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = int32_t(m_items.size());
  return S_OK;
}

HRESULT CAutoPoints::get__NewEnum(IUnknown** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumPoints>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumPoints>::CreateInstance(&e))) return E_FAIL;
  // The enumerator takes its own reference to the collection, so the collection outlives a client
  // that releases it in mid-walk. The enumerator itself gets its first reference from the query
  // below.
  e->Init(static_cast<IOrvaPoints*>(this), 0);
  return e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}

HRESULT CAutoPoints::Add(double x, double y, double z, int32_t index, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // An index equal to the count is allowed and appends. Zero and negative values pass as well and
  // also append, since the shifting below runs for a positive index only.
  if (index > int32_t(m_items.size())) return E_INVALIDARG;
  ATL::CComObject<CAutoPoint>* p = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoint>::CreateInstance(&p))) return E_FAIL;
  p->Init(m_library, static_cast<IOrvaPoints*>(this), x, y, z);
  IOrvaPoint* point = nullptr;
  // This reference is the one that the item list keeps. If the list cannot grow, it is released
  // and the new point goes away with it.
  p->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&point));
  try {
    m_items.push_back(point);
  } catch (...) {
    point->Release();
    return E_FAIL;
  }
  // Example with x values 1, 2, 3 and Add of 9 at index 1: the new object goes to the end, then
  // the values become 1, 9, 2, 3. A client that held the second point now reads 9 from it, and
  // that second object, not the new one, is returned.
  if (index > 0) {
    // The coordinate triples move one place towards the end; the objects keep their places.
    double carried[3] = {x, y, z};
    for (size_t i = size_t(index); i < m_items.size(); ++i) {
      double read[3];
      // The old triple is read before it is overwritten, then carried to the next place. The last
      // pass writes into the appended object, whose own values are read but no longer needed.
      m_items[i]->get_x(&read[0]), m_items[i]->get_y(&read[1]), m_items[i]->get_z(&read[2]);
      m_items[i]->put_x(carried[0]), m_items[i]->put_y(carried[1]), m_items[i]->put_z(carried[2]);
      for (int k = 0; k < 3; ++k) carried[k] = read[k];
    }
    // The point that now holds the requested coordinates is the one handed back.
    point = m_items[size_t(index)];
  }
  // A second reference for the caller, on top of the one the list holds.
  point->AddRef();
  *pVal = point;
  return S_OK;
}

HRESULT CAutoPoints::Item(int32_t index, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // Positions count from 0 here, and the enumerator passes its positions on to this same method.
  if (index < 0 || index >= int32_t(m_items.size())) return E_INVALIDARG;
  m_items[size_t(index)]->AddRef();
  *pVal = m_items[size_t(index)];
  return S_OK;
}

HRESULT CAutoPoints::Remove(int32_t index, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  if (index < 0 || index >= int32_t(m_items.size())) return E_INVALIDARG;
  *pVal = m_items[size_t(index)];
  // The list's reference moves to the caller with no AddRef or Release. The caller therefore owns
  // the removed point and must release it, and later items move down by one.
  m_items.erase(m_items.begin() + index);
  return S_OK;
}

HRESULT CAutoPoints::RemoveAll() {
  std::vector<IOrvaPoint*> items;
  // The list is emptied before the releases, so code that runs during a release sees an empty
  // collection rather than pointers to freed points.
  items.swap(m_items);
  for (IOrvaPoint* p : items) p->Release();
  return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// Enumerators

namespace {

// Reads Count through IDispatch by name, so one routine serves collections of differing
// interfaces. The result is converted to a 32-bit integer whatever numeric type the property
// returns; on failure count is 0 and the error is returned.
HRESULT countOf(IDispatch* collection, int32_t& count) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT r;
  VariantInit(&r);
  LPOLESTR name = const_cast<LPOLESTR>(u"Count");
  DISPID id = 0;
  HRESULT hr = collection->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
  if (SUCCEEDED(hr)) hr = collection->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr);
  if (SUCCEEDED(hr)) hr = VariantChangeType(&r, &r, 0, VT_I4);
  count = SUCCEEDED(hr) ? r.lVal : 0;
  VariantClear(&r);
  return hr;
}

// Item of a position from the collection (its default member): one that fails ends the walk; one that
// gives no object is the call's failure.
AutoEnumCursor::Fetch itemOf(IDispatch* collection) {
  // The lambda captures the bare pointer without a reference, so it must not outlive the call it
  // was made for. autoEnumSkip and autoEnumNext build it anew each time, while their caller holds
  // the collection.
  return [collection](int32_t position, IDispatch** out, bool& end) -> HRESULT {
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = position;
    DISPPARAMS args{&index, nullptr, 1, 0};
    VARIANT got;
    VariantInit(&got);
    if (FAILED(collection->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &args, &got,
                                  nullptr, nullptr))) {
      // The flag separates the two failures: a call that fails sets end, while an item that is no
      // object leaves it unset and returns just the error.
      end = true;
      return E_FAIL;
    }
    // The query adds the caller's reference before VariantClear drops the one in the variant. Both
    // object types are read through punkVal, since an IDispatch pointer is an IUnknown pointer
    // too.
    const HRESULT hr = (got.vt == VT_DISPATCH || got.vt == VT_UNKNOWN) && got.punkVal
                           ? got.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out))
                           : E_NOINTERFACE;
    VariantClear(&got);
    return hr;
  };
}

}  // namespace

HRESULT autoEnumSkip(IDispatch* collection, AutoEnumCursor& cursor, ULONG n) {
  // Without a collection, a request for zero items still succeeds; anything more is S_FALSE, the
  // enumerator's answer for fewer items than asked.
  if (!collection) return n ? S_FALSE : S_OK;
  int32_t count = 0;
  // A collection that cannot count (its drawing closed) ends the walk before the cursor reads its items.
  if (FAILED(countOf(collection, count))) return n ? S_FALSE : S_OK;
  return cursor.skip(count, itemOf(collection), n);
}

HRESULT autoEnumNext(IDispatch* collection, AutoEnumCursor& cursor, ULONG n, VARIANT* items, ULONG* fetched) {
  if (!items) return E_POINTER;
  if (fetched) *fetched = 0;
  // The whole output array is initialised before the early exits, so a caller can clear its n
  // entries even when fewer were fetched. Former contents are overwritten, not released.
  for (ULONG i = 0; i < n; ++i) VariantInit(&items[i]);
  if (!collection) return n ? S_FALSE : S_OK;
  // The count is read anew on each call, so items added or removed between two calls are taken
  // into account.
  int32_t count = 0;
  if (FAILED(countOf(collection, count))) return n ? S_FALSE : S_OK;
  return cursor.next(count, itemOf(collection), n, items, fetched);
}

CAutoEnumPoints::~CAutoEnumPoints() { com::release(m_collection); }

void CAutoEnumPoints::Init(IDispatch* collection, int32_t position) {
  // The collection is kept as a counted reference, which the destructor releases; a null one is
  // accepted and makes the walk empty.
  replaceRef(m_collection, collection);
  m_cursor.start(position);
}

HRESULT CAutoEnumPoints::Next(ULONG n, VARIANT* items, ULONG* fetched) {
  return autoEnumNext(m_collection, m_cursor, n, items, fetched);
}

HRESULT CAutoEnumPoints::Skip(ULONG n) { return autoEnumSkip(m_collection, m_cursor, n); }

HRESULT CAutoEnumPoints::Reset() {
  m_cursor.reset();
  return S_OK;
}

HRESULT CAutoEnumPoints::Clone(IEnumVARIANT** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumPoints>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumPoints>::CreateInstance(&e))) return E_FAIL;
  // The clone goes on from where this one is.
  e->Init(m_collection);
  // Replaces the starting position that Init has just set. The clone shares the collection through
  // a reference of its own.
  e->m_cursor = m_cursor;
  return e->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(pVal));
}
