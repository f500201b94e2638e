// The linetype record: its description, pattern length and dashes, dash by dash.
#include "AutoTables.h"
#include "DbDatabase.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;

namespace {
using Ltype = OdDbLinetypeTableRecord;

// A dash index from 0 below the record's dash count; tested before anything is read or changed.
template <class F>
HRESULT atDash(const OdDbObjectPtr& object, int32_t index, bool write, F&& f) {
  return autoent::read<Ltype>(object, [&](Ltype* r) -> HRESULT {
    if (index < 0 || index >= r->numDashes()) return E_INVALIDARG;
    if (write) r->upgradeOpen();
    return f(r);
  });
}

template <class T, class Get>
HRESULT getDash(const OdDbObjectPtr& object, int32_t index, T* pVal, Get get) {
  if (!pVal) return E_POINTER;
  return atDash(object, index, false, [&](Ltype* r) -> HRESULT {
    *pVal = static_cast<T>((r->*get)(index));
    return S_OK;
  });
}
template <class V, class Set>
HRESULT putDash(const OdDbObjectPtr& object, int32_t index, V value, Set set) {
  return atDash(object, index, true, [&](Ltype* r) -> HRESULT {
    (r->*set)(index, value);
    return S_OK;
  });
}

// Element i of a one-dimensional double array; one that cannot be read keeps 0.
double element(SAFEARRAY* array, LONG i) {
  double v = 0.0;
  if (FAILED(SafeArrayGetElement(array, &i, &v))) return 0.0;
  return v;
}
}  // namespace

// Whether the style belongs to the linetype's document; without a document on either side the drawing
// decides alone.
bool CAutoLinetype::sameDocument(IOrvaTextStyle* style) {
  IOrvaDocument* mine = nullptr;
  IOrvaDocument* theirs = nullptr;
  const bool known = SUCCEEDED(get_Document(&mine)) && mine && SUCCEEDED(style->get_Document(&theirs)) && theirs;
  bool same = true;
  if (known) {
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    mine->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    theirs->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    same = a == b;
    if (a) a->Release();
    if (b) b->Release();
  }
  if (mine) mine->Release();
  if (theirs) theirs->Release();
  return same;
}

HRESULT CAutoLinetype::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, Ltype::desc());
}

HRESULT CAutoLinetype::get_Description(BSTR* pVal) { return autoent::getString<Ltype>(m_object, pVal, &Ltype::comments); }
HRESULT CAutoLinetype::put_Description(BSTR value) { return autoent::putString<Ltype>(m_object, value, &Ltype::setComments); }

HRESULT CAutoLinetype::get_NumDashes(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return autoent::read<Ltype>(m_object, [&](Ltype* r) -> HRESULT {
    *pVal = r->numDashes();
    return S_OK;
  });
}
// Passed as it is; a count the kit refuses (below 0, above its limit) is E_FAIL with the dashes kept.
HRESULT CAutoLinetype::put_NumDashes(int32_t value) {
  return autoent::edit<Ltype>(m_object, [&](Ltype* r) -> HRESULT {
    r->setNumDashes(value);
    return S_OK;
  });
}

HRESULT CAutoLinetype::get_TextAt(int32_t index, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return atDash(m_object, index, false, [&](Ltype* r) -> HRESULT {
    *pVal = toBstr(r->textAt(index));
    return S_OK;
  });
}
HRESULT CAutoLinetype::put_TextAt(int32_t index, BSTR value) {
  return putDash(m_object, index, fromBstr(value), &Ltype::setTextAt);
}

HRESULT CAutoLinetype::get_PatternLength(double* pVal) {
  return autoent::getReal<Ltype>(m_object, pVal, &Ltype::patternLength);
}
HRESULT CAutoLinetype::put_PatternLength(double value) {
  return autoent::edit<Ltype>(m_object, [&](Ltype* r) -> HRESULT {
    r->setPatternLength(value);
    return S_OK;
  });
}

HRESULT CAutoLinetype::get_DashLengthAt(int32_t i, double* pVal) { return getDash(m_object, i, pVal, &Ltype::dashLengthAt); }
HRESULT CAutoLinetype::put_DashLengthAt(int32_t i, double v) { return putDash(m_object, i, v, &Ltype::setDashLengthAt); }
HRESULT CAutoLinetype::get_ShapeScaleAt(int32_t i, double* pVal) { return getDash(m_object, i, pVal, &Ltype::shapeScaleAt); }
HRESULT CAutoLinetype::put_ShapeScaleAt(int32_t i, double v) { return putDash(m_object, i, v, &Ltype::setShapeScaleAt); }
HRESULT CAutoLinetype::get_ShapeRotationAt(int32_t i, double* pVal) {
  return getDash(m_object, i, pVal, &Ltype::shapeRotationAt);
}
HRESULT CAutoLinetype::put_ShapeRotationAt(int32_t i, double v) {
  return putDash(m_object, i, v, &Ltype::setShapeRotationAt);
}
// The kit's unsigned 16 bits, bit for bit both ways: a shape above 32767 reads negative.
HRESULT CAutoLinetype::get_ShapeNumberAt(int32_t i, int16_t* pVal) {
  return getDash(m_object, i, pVal, &Ltype::shapeNumberAt);
}
HRESULT CAutoLinetype::put_ShapeNumberAt(int32_t i, int16_t v) {
  return putDash(m_object, i, static_cast<OdUInt16>(v), &Ltype::setShapeNumberAt);
}

// A new array of two doubles from 0: x, y. The former content of the variant is overwritten.
HRESULT CAutoLinetype::get_ShapeOffsetAt(int32_t index, VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  OdGeVector2d offset;
  const HRESULT hr = atDash(m_object, index, false, [&](Ltype* r) -> HRESULT {
    offset = r->shapeOffsetAt(index);
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 2);
  if (!array) return E_OUTOFMEMORY;
  LONG i = 0;
  SafeArrayPutElement(array, &i, &offset.x);
  i = 1;
  SafeArrayPutElement(array, &i, &offset.y);
  pVal->vt = VT_ARRAY | VT_R8;
  pVal->parray = array;
  return S_OK;
}

// A double array (or one by reference) of one dimension gives x and y from its indices 0 and 1; more
// dimensions, or an array that holds other elements than the doubles it names, are E_INVALIDARG; anything
// else stores (0, 0).
HRESULT CAutoLinetype::put_ShapeOffsetAt(int32_t index, VARIANT value) {
  OdGeVector2d offset;
  const HRESULT hr = atDash(m_object, index, false, [&](Ltype*) -> HRESULT {
    if ((value.vt & (VT_ARRAY | VT_R8)) != (VT_ARRAY | VT_R8) || (value.vt & VT_TYPEMASK) != VT_R8) return S_OK;
    if ((value.vt & VT_BYREF) ? !value.pparray || !*value.pparray : !value.parray) return S_OK;
    SAFEARRAY* array = autoVectorOf(value, VT_R8);
    if (!array) return E_INVALIDARG;
    offset.x = element(array, 0);
    offset.y = element(array, 1);
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return putDash(m_object, index, offset, &Ltype::setShapeOffsetAt);
}

// The dash's text style, opened for read, with no parent; a dash without one is E_FAIL.
HRESULT CAutoLinetype::get_ShapeStyleAt(int32_t index, IOrvaTextStyle** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId style;
  const HRESULT hr = atDash(m_object, index, false, [&](Ltype* r) -> HRESULT {
    style = r->shapeStyleAt(index);
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  if (style.isNull()) return E_FAIL;
  return autotab::wrapRecord<CAutoTextStyle>(m_document, nullptr, style, OdDb::kForRead, S_OK, pVal);
}

// The style's token names an object of the linetype's own drawing, which must be one of its text styles
// (E_INVALIDARG otherwise, nothing changed); a token of 0 is E_FAIL, a linetype in no drawing E_FAIL.
HRESULT CAutoLinetype::put_ShapeStyleAt(int32_t index, IOrvaTextStyle* value) {
  if (!value) return E_POINTER;
  return atDash(m_object, index, false, [&](Ltype* r) -> HRESULT {
    int32_t token = 0;
    if (FAILED(value->_handitem(&token)) || token == 0) return E_FAIL;
    OdDbDatabase* db = r->database();
    if (!db) return E_FAIL;
    // A token is a handle only within one drawing: a style of another document is refused before its
    // handle can name an object of this one.
    if (!sameDocument(value)) return E_INVALIDARG;
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(static_cast<uint32_t>(token))));
    if (id.isNull()) return E_INVALIDARG;
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(id.openObject(OdDb::kForRead));
    if (style.isNull()) return E_INVALIDARG;
    r->upgradeOpen();
    r->setShapeStyleAt(index, id);
    return S_OK;
  });
}
