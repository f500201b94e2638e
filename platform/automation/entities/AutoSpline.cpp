// The spline wrapper.
#include "AutoEntities.h"
#include "DbSpline.h"
#include "EntityUtil.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::kitResult;
using autoent::read;

namespace {

// A member of the fit data: a spline without any is E_FAIL.
template <class F>
HRESULT withFit(const OdDbObjectPtr& object, bool write, F&& f) {
  auto body = [&](OdDbSpline* s) -> HRESULT { return s->hasFitData() ? f(s) : E_FAIL; };
  return write ? edit<OdDbSpline>(object, body) : read<OdDbSpline>(object, body);
}

// The points of one description: control points, or fit points.
struct Points {
  int (OdDbSpline::*count)() const;
  OdResult (OdDbSpline::*get)(int, OdGePoint3d&) const;
  OdResult (OdDbSpline::*set)(int, const OdGePoint3d&);
};
const Points kControl{&OdDbSpline::numControlPoints, &OdDbSpline::getControlPointAt, &OdDbSpline::setControlPointAt};
const Points kFit{&OdDbSpline::numFitPoints, &OdDbSpline::getFitPointAt, &OdDbSpline::setFitPointAt};

HRESULT getAll(OdDbSpline* s, const Points& which, IOrvaPoints** pVal) {
  OdGePoint3dArray list;
  for (int i = 0; i < (s->*which.count)(); ++i) {
    OdGePoint3d p;
    (s->*which.get)(i, p);
    list.append(p);
  }
  return autoent::newPoints(list, pVal);
}

// As many points as the spline has, moved in index order; another count changes nothing, and so does a
// collection whose points cannot all be read.
HRESULT putAll(OdDbSpline* s, const Points& which, IOrvaPoints* points) {
  int32_t count = 0;
  if (FAILED(points->get_Count(&count))) return E_FAIL;
  if (count != (s->*which.count)()) return E_INVALIDARG;
  OdGePoint3dArray list;
  if (FAILED(autoent::readPoints(points, list))) return E_FAIL;
  s->upgradeOpen();
  for (int i = 0; i < count; ++i)
    if ((s->*which.set)(i, list[unsigned(i)]) != eOk) return E_FAIL;
  return S_OK;
}

bool inside(int index, int count) { return index >= 0 && index < count; }

HRESULT getOne(OdDbSpline* s, const Points& which, int32_t index, IOrvaPoint** pVal) {
  if (!inside(index, (s->*which.count)())) return E_INVALIDARG;
  OdGePoint3d p;
  if ((s->*which.get)(index, p) != eOk) return E_FAIL;
  return autoent::newPoint(p, pVal);
}

HRESULT setOne(OdDbSpline* s, const Points& which, int32_t index, const OdGePoint3d& p) {
  if (!inside(index, (s->*which.count)())) return E_INVALIDARG;
  s->upgradeOpen();
  return kitResult((s->*which.set)(index, p));
}

// One tangent: a spline without fit data is E_FAIL.
HRESULT getTangent(const OdDbObjectPtr& object, IOrvaVector** pVal, bool start) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGeVector3d t;
  HRESULT hr = withFit(object, false, [&](OdDbSpline* s) -> HRESULT {
    OdGeVector3d a, b;
    if (s->getFitTangents(a, b) != eOk) return E_FAIL;
    t = start ? a : b;
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newVector(t, pVal);
}

// The kit keeps the two tangents as a pair: one is replaced, the other written back as it was.
HRESULT putTangent(const OdDbObjectPtr& object, IOrvaVector* tangent, bool start) {
  if (!tangent) return E_POINTER;
  return withFit(object, true, [&](OdDbSpline* s) -> HRESULT {
    OdGeVector3d a, b;
    s->getFitTangents(a, b);
    OdGeVector3d& t = start ? a : b;
    t = autoent::readVector(tangent, t);
    return kitResult(s->setFitTangents(a, b));
  });
}

}  // namespace

HRESULT CAutoSpline::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbSpline::desc());
}

HRESULT CAutoSpline::get_Area(double* pVal) { return autoent::getArea(m_object, pVal); }
HRESULT CAutoSpline::get_Length(double* pVal) { return autoent::getLength(m_object, pVal); }
HRESULT CAutoSpline::get_Closed(VARIANT_BOOL* pVal) {
  return autoent::getBool<OdDbSpline>(m_object, pVal, &OdDbSpline::isClosed);
}
HRESULT CAutoSpline::put_Closed(VARIANT_BOOL) { return E_NOINTERFACE; }
HRESULT CAutoSpline::get_Degree(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT {
    *pVal = s->degree();
    return S_OK;
  });
}
HRESULT CAutoSpline::get_EndTangent(IOrvaVector** pVal) { return getTangent(m_object, pVal, false); }
HRESULT CAutoSpline::put_EndTangent(IOrvaVector* EndTangent) { return putTangent(m_object, EndTangent, false); }
HRESULT CAutoSpline::get_FitTolerance(double* pVal) {
  return autoent::getReal<OdDbSpline>(m_object, pVal, &OdDbSpline::fitTolerance);
}
HRESULT CAutoSpline::put_FitTolerance(double FitTolerance) {
  if (!std::isfinite(FitTolerance) || FitTolerance < 0.0) return E_INVALIDARG;
  return edit<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT { return kitResult(s->setFitTol(FitTolerance)); });
}
HRESULT CAutoSpline::get_IsRational(VARIANT_BOOL* pVal) {
  return autoent::getBool<OdDbSpline>(m_object, pVal, &OdDbSpline::isRational);
}
HRESULT CAutoSpline::get_StartTangent(IOrvaVector** pVal) { return getTangent(m_object, pVal, true); }
HRESULT CAutoSpline::put_StartTangent(IOrvaVector* StartTangent) { return putTangent(m_object, StartTangent, true); }
HRESULT CAutoSpline::get_NumberOfControlPoints(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT {
    *pVal = s->numControlPoints();
    return S_OK;
  });
}
HRESULT CAutoSpline::get_NumberOfFitPoints(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT {
    *pVal = s->numFitPoints();
    return S_OK;
  });
}

HRESULT CAutoSpline::get_ControlPoints(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT { return getAll(s, kControl, pVal); });
}
HRESULT CAutoSpline::put_ControlPoints(IOrvaPoints* ControlPoints) {
  if (!ControlPoints) return E_POINTER;
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT { return putAll(s, kControl, ControlPoints); });
}
HRESULT CAutoSpline::get_FitPoints(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return withFit(m_object, false, [&](OdDbSpline* s) -> HRESULT { return getAll(s, kFit, pVal); });
}
HRESULT CAutoSpline::put_FitPoints(IOrvaPoints* FitPoints) {
  if (!FitPoints) return E_POINTER;
  return withFit(m_object, false, [&](OdDbSpline* s) -> HRESULT { return putAll(s, kFit, FitPoints); });
}

// A negative Index counts as 0, one past the fit points as an append.
HRESULT CAutoSpline::AddFitPoint(int32_t Index, IOrvaPoint* FitPoint) {
  if (!FitPoint) return E_POINTER;
  const OdGePoint3d p = autoent::readPoint(FitPoint);
  return withFit(m_object, true, [&](OdDbSpline* s) -> HRESULT {
    const int at = Index < 0 ? 0 : Index > s->numFitPoints() ? s->numFitPoints() : Index;
    return kitResult(s->insertFitPointAt(at, p));
  });
}
HRESULT CAutoSpline::DeleteFitPoint(int32_t Index) {
  return withFit(m_object, true, [&](OdDbSpline* s) -> HRESULT {
    if (!inside(Index, s->numFitPoints())) return E_INVALIDARG;
    return kitResult(s->removeFitPointAt(Index));
  });
}
HRESULT CAutoSpline::GetControlPoint(int32_t Index, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT { return getOne(s, kControl, Index, pVal); });
}
HRESULT CAutoSpline::GetFitPoint(int32_t Index, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return withFit(m_object, false, [&](OdDbSpline* s) -> HRESULT { return getOne(s, kFit, Index, pVal); });
}
HRESULT CAutoSpline::GetWeight(int32_t Index, double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT {
    if (!s->isRational() || !inside(Index, s->numControlPoints())) return E_INVALIDARG;
    *pVal = s->weightAt(Index);
    return S_OK;
  });
}
HRESULT CAutoSpline::PurgeFitData() {
  return withFit(m_object, true, [&](OdDbSpline* s) -> HRESULT {
    s->purgeFitData();
    return S_OK;
  });
}
HRESULT CAutoSpline::Reverse() {
  return edit<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT {
    s->reverseCurve();
    return S_OK;
  });
}
HRESULT CAutoSpline::SetControlPoint(int32_t Index, IOrvaPoint* ControlPoint) {
  if (!ControlPoint) return E_POINTER;
  const OdGePoint3d p = autoent::readPoint(ControlPoint);
  return read<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT { return setOne(s, kControl, Index, p); });
}
HRESULT CAutoSpline::SetFitPoint(int32_t Index, IOrvaPoint* FitPoint) {
  if (!FitPoint) return E_POINTER;
  const OdGePoint3d p = autoent::readPoint(FitPoint);
  return withFit(m_object, false, [&](OdDbSpline* s) -> HRESULT { return setOne(s, kFit, Index, p); });
}
// A weight the kit refuses (not above 0) is E_FAIL.
HRESULT CAutoSpline::SetWeight(int32_t Index, double Weight) {
  if (!std::isfinite(Weight)) return E_INVALIDARG;
  return edit<OdDbSpline>(m_object, [&](OdDbSpline* s) -> HRESULT {
    if (!s->isRational() || !inside(Index, s->numControlPoints())) return E_INVALIDARG;
    return kitResult(s->setWeightAt(Index, Weight));
  });
}
