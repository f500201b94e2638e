// Small conversions the wrappers share.
#pragma once

#include <cmath>
#include <string>

#include "AutoValues.h"
#include "DbCurve.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdString.h"

namespace autoent {

inline BSTR toBstr(const OdString& s) { return SysAllocStringLen(s.c_str(), UINT(s.getLength())); }
inline OdString fromBstr(BSTR s) { return s ? OdString(s, int(SysStringLen(s))) : OdString(); }

// The thread's error information for the failure a member is about to answer: its text, of the interface.
inline void setErrorInfo(const IID& iid, const std::u16string& description) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create)) || !create) return;
  create->SetGUID(iid);
  create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    info->Release();
  }
  create->Release();
}

// A point argument's coordinates; null reads as the origin.
inline OdGePoint3d readPoint(ORVA_AUTOMATION::IOrvaPoint* p) {
  OdGePoint3d r;
  if (p) {
    p->get_x(&r.x);
    p->get_y(&r.y);
    p->get_z(&r.z);
  }
  return r;
}

// A new free point (no library, no collection); E_FAIL when none can be made.
inline HRESULT newPoint(const OdGePoint3d& at, ORVA_AUTOMATION::IOrvaPoint** out) {
  *out = nullptr;
  ATL::CComObject<CAutoPoint>* p = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoint>::CreateInstance(&p))) return E_FAIL;
  p->Init(nullptr, nullptr, at.x, at.y, at.z);
  HRESULT hr = p->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaPoint), reinterpret_cast<void**>(out));
  return FAILED(hr) ? E_FAIL : S_OK;
}

// A vector argument's coordinates over a start value; a failing read keeps that coordinate.
inline OdGeVector3d readVector(ORVA_AUTOMATION::IOrvaVector* v, OdGeVector3d r) {
  v->get_x(&r.x);
  v->get_y(&r.y);
  v->get_z(&r.z);
  return r;
}

// A new free vector (no library); E_FAIL when none can be made.
inline HRESULT newVector(const OdGeVector3d& v, ORVA_AUTOMATION::IOrvaVector** out) {
  *out = nullptr;
  ATL::CComObject<CAutoVector>* w = nullptr;
  if (FAILED(ATL::CComObject<CAutoVector>::CreateInstance(&w))) return E_FAIL;
  w->Init(nullptr, v.x, v.y, v.z);
  HRESULT hr = w->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaVector), reinterpret_cast<void**>(out));
  return FAILED(hr) ? E_FAIL : S_OK;
}

// The held object as its kit class (null when it is of another).
template <class K>
K* kitAs(const OdDbObjectPtr& object) {
  return static_cast<K*>(K::cast(object).get());
}

// The kit's lineweights: the standard widths and ByLayer, ByBlock, Default; 33 is none of them. Every
// lineweight put (entity, layer, group) refuses another number.
inline bool isLineweight(int32_t value) {
  static const int32_t kWeights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,  53, 60,
                                     70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
  for (int32_t w : kWeights)
    if (w == value) return true;
  return false;
}

// The kit's answer to a call as the wrappers give it: anything but eOk, a refused edit among them, is
// E_FAIL. An edit the object refuses leaves it as it was, so the caller must not be told it took.
inline HRESULT kitResult(OdResult r) { return r == eOk ? S_OK : E_FAIL; }

// Runs a member body; an error the kit raises leaves as E_FAIL, never as an exception.
template <class F>
HRESULT guarded(F&& f) {
  try {
    return f();
  } catch (...) {
    return E_FAIL;
  }
}

// The objects a member put into the drawing for a client that, as the member fails, gets none of them:
// erased again, each as far as it can be.
inline void eraseAll(const OdDbObjectIdArray& ids) {
  for (const OdDbObjectId& id : ids)
    guarded([&]() -> HRESULT {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      if (object) object->erase(true);
      return S_OK;
    });
}

// A kit call on the held object of class K; an error the kit raises is E_FAIL, and an erased object
// answers nothing.
template <class K, class F>
HRESULT read(const OdDbObjectPtr& object, F&& f) {
  if (object && object->isErased()) return E_FAIL;
  K* k = kitAs<K>(object);
  if (!k) return E_FAIL;
  return guarded([&]() -> HRESULT { return f(k); });
}

// The same, opened for write first.
template <class K, class F>
HRESULT edit(const OdDbObjectPtr& object, F&& f) {
  return read<K>(object, [&](K* k) -> HRESULT {
    k->upgradeOpen();
    return f(k);
  });
}

template <class K, class V>
HRESULT getReal(const OdDbObjectPtr& object, double* pVal, V value) {
  if (!pVal) return E_POINTER;
  return read<K>(object, [&](K* k) -> HRESULT {
    *pVal = (k->*value)();
    return S_OK;
  });
}

// Radius and thickness: a negative value, or one that is no finite number, changes nothing.
template <class K>
HRESULT putLength(const OdDbObjectPtr& object, double value, void (K::*set)(double)) {
  if (!std::isfinite(value) || value < 0.0) return E_INVALIDARG;
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(value);
    return S_OK;
  });
}

template <class K>
HRESULT getPoint(const OdDbObjectPtr& object, ORVA_AUTOMATION::IOrvaPoint** pVal, OdGePoint3d (K::*value)() const) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3d p;
  HRESULT hr = read<K>(object, [&](K* k) -> HRESULT {
    p = (k->*value)();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoint(p, pVal);
}

// A curve's end point by the kit's query; a refusal is E_FAIL.
inline HRESULT getCurvePoint(const OdDbObjectPtr& object, ORVA_AUTOMATION::IOrvaPoint** pVal, bool end) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3d p;
  HRESULT hr = read<OdDbCurve>(object, [&](OdDbCurve* c) -> HRESULT {
    return kitResult(end ? c->getEndPoint(p) : c->getStartPoint(p));
  });
  return FAILED(hr) ? hr : autoent::newPoint(p, pVal);
}

template <class K>
HRESULT putPoint(const OdDbObjectPtr& object, ORVA_AUTOMATION::IOrvaPoint* point, void (K::*set)(const OdGePoint3d&)) {
  if (!point) return E_POINTER;
  const OdGePoint3d p = autoent::readPoint(point);
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(p);
    return S_OK;
  });
}

template <class K>
HRESULT getVector(const OdDbObjectPtr& object, ORVA_AUTOMATION::IOrvaVector** pVal, OdGeVector3d (K::*value)() const) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGeVector3d v;
  HRESULT hr = read<K>(object, [&](K* k) -> HRESULT {
    v = (k->*value)();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newVector(v, pVal);
}

// The vector's coordinates over a start value (what a failing read keeps), handed to the kit as they are;
// a vector the kit refuses (zero, not finite) is E_FAIL with nothing changed.
template <class K>
HRESULT putVector(const OdDbObjectPtr& object, ORVA_AUTOMATION::IOrvaVector* vector, const OdGeVector3d& start,
                  void (K::*set)(const OdGeVector3d&)) {
  if (!vector) return E_POINTER;
  const OdGeVector3d v = autoent::readVector(vector, start);
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return E_INVALIDARG;
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(v);
    return S_OK;
  });
}

inline HRESULT getArea(const OdDbObjectPtr& object, double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbCurve>(object, [&](OdDbCurve* c) -> HRESULT {
    double area = 0.0;
    if (c->getArea(area) != eOk) return E_FAIL;
    *pVal = area;
    return S_OK;
  });
}

// The distance along the curve from its start to its end parameter; the out value is kept on a refusal.
inline HRESULT getLength(const OdDbObjectPtr& object, double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbCurve>(object, [&](OdDbCurve* c) -> HRESULT {
    double end = 0.0, dist = 0.0;
    if (c->getEndParam(end) != eOk || c->getDistAtParam(end, dist) != eOk) return E_FAIL;
    *pVal = dist;
    return S_OK;
  });
}


// A real put: a value that is no finite number, or that the check refuses, is E_INVALIDARG with nothing
// changed.
template <class K, class V>
HRESULT putReal(const OdDbObjectPtr& object, double value, bool accepted, void (K::*set)(V)) {
  if (!std::isfinite(value) || !accepted) return E_INVALIDARG;
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(value);
    return S_OK;
  });
}

template <class K>
HRESULT getBool(const OdDbObjectPtr& object, VARIANT_BOOL* pVal, bool (K::*value)() const) {
  if (!pVal) return E_POINTER;
  return read<K>(object, [&](K* k) -> HRESULT {
    *pVal = (k->*value)() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

// Only the automation True turns it on; every other value (1 included) off.
template <class K>
HRESULT putFlag(const OdDbObjectPtr& object, VARIANT_BOOL value, void (K::*on)(), void (K::*off)()) {
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*(value == VARIANT_TRUE ? on : off))();
    return S_OK;
  });
}

template <class K>
HRESULT getString(const OdDbObjectPtr& object, BSTR* pVal, OdString (K::*value)() const) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return read<K>(object, [&](K* k) -> HRESULT {
    *pVal = toBstr((k->*value)());
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}

template <class K>
HRESULT putString(const OdDbObjectPtr& object, BSTR value, void (K::*set)(const OdString&)) {
  const OdString s = fromBstr(value);
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(s);
    return S_OK;
  });
}

// A new free points collection (no library) of the points in order; E_OUTOFMEMORY when it or a point
// cannot be made.
inline HRESULT newPoints(const OdGePoint3dArray& list, ORVA_AUTOMATION::IOrvaPoints** out) {
  *out = nullptr;
  ATL::CComObject<CAutoPoints>* points = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoints>::CreateInstance(&points))) return E_OUTOFMEMORY;
  points->AddRef();
  points->Init(nullptr);
  HRESULT hr = S_OK;
  for (const OdGePoint3d& p : list) {
    ORVA_AUTOMATION::IOrvaPoint* added = nullptr;
    if (FAILED(points->Add(p.x, p.y, p.z, 0, &added)) || !added) {
      hr = E_OUTOFMEMORY;
      break;
    }
    added->Release();
  }
  if (SUCCEEDED(hr) && FAILED(points->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaPoints),
                                                     reinterpret_cast<void**>(out))))
    hr = E_OUTOFMEMORY;
  points->Release();
  return hr;
}

// The points of a client collection, read whole before anything changes: E_FAIL when the count or an item
// cannot be read.
inline HRESULT readPoints(ORVA_AUTOMATION::IOrvaPoints* points, OdGePoint3dArray& out) {
  int32_t count = 0;
  if (FAILED(points->get_Count(&count)) || count < 0) return E_FAIL;
  out.reserve(unsigned(count));
  for (int32_t i = 0; i < count; ++i) {
    ORVA_AUTOMATION::IOrvaPoint* p = nullptr;
    if (FAILED(points->Item(i, &p)) || !p) return E_FAIL;
    out.append(readPoint(p));
    p->Release();
  }
  return S_OK;
}

}  // namespace autoent
