// Small conversions the wrappers share.
#pragma once

#include "AutoValues.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdString.h"

namespace autoent {

inline BSTR toBstr(const OdString& s) { return SysAllocStringLen(s.c_str(), UINT(s.getLength())); }
inline OdString fromBstr(BSTR s) { return s ? OdString(s, int(SysStringLen(s))) : OdString(); }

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

// Runs a member body; an error the kit raises leaves as E_FAIL, never as an exception.
template <class F>
HRESULT guarded(F&& f) {
  try {
    return f();
  } catch (...) {
    return E_FAIL;
  }
}

// A kit call on the held object of class K; an error the kit raises is E_FAIL.
template <class K, class F>
HRESULT read(const OdDbObjectPtr& object, F&& f) {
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

}  // namespace autoent
