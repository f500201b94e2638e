// The wrappers of circular curves and construction lines: arc, circle, infinite line.
#include <cmath>

#include "AutoEntities.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbXline.h"
#include "EntityUtil.h"
#include "OvGe.h"

using namespace ORVA_AUTOMATION;
using autoent::guarded;
using autoent::kitAs;

namespace {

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
HRESULT getPoint(const OdDbObjectPtr& object, IOrvaPoint** pVal, OdGePoint3d (K::*value)() const) {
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
HRESULT getCurvePoint(const OdDbObjectPtr& object, IOrvaPoint** pVal, bool end) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3d p;
  HRESULT hr = read<OdDbCurve>(object, [&](OdDbCurve* c) -> HRESULT {
    return (end ? c->getEndPoint(p) : c->getStartPoint(p)) == eOk ? S_OK : E_FAIL;
  });
  return FAILED(hr) ? hr : autoent::newPoint(p, pVal);
}

template <class K>
HRESULT putPoint(const OdDbObjectPtr& object, IOrvaPoint* point, void (K::*set)(const OdGePoint3d&)) {
  if (!point) return E_POINTER;
  const OdGePoint3d p = autoent::readPoint(point);
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(p);
    return S_OK;
  });
}

template <class K>
HRESULT getVector(const OdDbObjectPtr& object, IOrvaVector** pVal, OdGeVector3d (K::*value)() const) {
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
HRESULT putVector(const OdDbObjectPtr& object, IOrvaVector* vector, const OdGeVector3d& start,
                  void (K::*set)(const OdGeVector3d&)) {
  if (!vector) return E_POINTER;
  const OdGeVector3d v = autoent::readVector(vector, start);
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return E_INVALIDARG;
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(v);
    return S_OK;
  });
}

HRESULT getArea(const OdDbObjectPtr& object, double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbCurve>(object, [&](OdDbCurve* c) -> HRESULT {
    double area = 0.0;
    if (c->getArea(area) != eOk) return E_FAIL;
    *pVal = area;
    return S_OK;
  });
}

// An angle put: the other angle is read before the change, so an angle equal to it makes a full turn;
// the pair is normalised by the host. An angle that is no finite number changes nothing.
HRESULT putAngle(const OdDbObjectPtr& object, double value, bool start) {
  if (!std::isfinite(value)) return E_INVALIDARG;
  return edit<OdDbArc>(object, [&](OdDbArc* arc) -> HRESULT {
    double s = start ? value : arc->startAngle();
    double e = start ? arc->endAngle() : value;
    if (s == e) e += 2.0 * M_PI;
    normalizeAngle(s, e);
    arc->setStartAngle(s);
    arc->setEndAngle(e);
    return S_OK;
  });
}

}  // namespace

// ---- the arc

HRESULT CAutoArc::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbArc::desc());
}

HRESULT CAutoArc::get_Area(double* pVal) { return getArea(m_object, pVal); }
HRESULT CAutoArc::get_Center(IOrvaPoint** pVal) { return getPoint(m_object, pVal, &OdDbArc::center); }
HRESULT CAutoArc::put_Center(IOrvaPoint* Center) { return putPoint(m_object, Center, &OdDbArc::setCenter); }
HRESULT CAutoArc::get_EndAngle(double* pVal) { return getReal<OdDbArc>(m_object, pVal, &OdDbArc::endAngle); }
HRESULT CAutoArc::put_EndAngle(double EndAngle) { return putAngle(m_object, EndAngle, false); }
HRESULT CAutoArc::get_EndPoint(IOrvaPoint** pVal) { return getCurvePoint(m_object, pVal, true); }
HRESULT CAutoArc::get_Normal(IOrvaVector** pVal) { return getVector(m_object, pVal, &OdDbArc::normal); }
HRESULT CAutoArc::put_Normal(IOrvaVector* Normal) {
  return putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbArc::setNormal);
}

// The distance along the arc from its start to its end parameter; the out value is kept on a refusal.
HRESULT CAutoArc::get_Length(double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbCurve>(m_object, [&](OdDbCurve* c) -> HRESULT {
    double end = 0.0, dist = 0.0;
    if (c->getEndParam(end) != eOk || c->getDistAtParam(end, dist) != eOk) return E_FAIL;
    *pVal = dist;
    return S_OK;
  });
}

HRESULT CAutoArc::get_Radius(double* pVal) { return getReal<OdDbArc>(m_object, pVal, &OdDbArc::radius); }
HRESULT CAutoArc::put_Radius(double Radius) { return putLength(m_object, Radius, &OdDbArc::setRadius); }
HRESULT CAutoArc::get_StartAngle(double* pVal) { return getReal<OdDbArc>(m_object, pVal, &OdDbArc::startAngle); }
HRESULT CAutoArc::put_StartAngle(double StartAngle) { return putAngle(m_object, StartAngle, true); }
HRESULT CAutoArc::get_StartPoint(IOrvaPoint** pVal) { return getCurvePoint(m_object, pVal, false); }
HRESULT CAutoArc::get_Thickness(double* pVal) { return getReal<OdDbArc>(m_object, pVal, &OdDbArc::thickness); }
HRESULT CAutoArc::put_Thickness(double Thickness) {
  return putLength(m_object, Thickness, &OdDbArc::setThickness);
}

// ---- the circle

HRESULT CAutoCircle::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbCircle::desc());
}

HRESULT CAutoCircle::get_Area(double* pVal) { return getArea(m_object, pVal); }

HRESULT CAutoCircle::get_Circumference(double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbCircle>(m_object, [&](OdDbCircle* c) -> HRESULT {
    *pVal = c->radius() * 3.141592653589793 * 2.0;
    return S_OK;
  });
}

HRESULT CAutoCircle::get_Center(IOrvaPoint** pVal) { return getPoint(m_object, pVal, &OdDbCircle::center); }
HRESULT CAutoCircle::put_Center(IOrvaPoint* Center) { return putPoint(m_object, Center, &OdDbCircle::setCenter); }
HRESULT CAutoCircle::get_Normal(IOrvaVector** pVal) { return getVector(m_object, pVal, &OdDbCircle::normal); }
HRESULT CAutoCircle::put_Normal(IOrvaVector* Normal) {
  return putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbCircle::setNormal);
}
HRESULT CAutoCircle::get_Radius(double* pVal) { return getReal<OdDbCircle>(m_object, pVal, &OdDbCircle::radius); }
HRESULT CAutoCircle::put_Radius(double Radius) { return putLength(m_object, Radius, &OdDbCircle::setRadius); }
HRESULT CAutoCircle::get_Thickness(double* pVal) {
  return getReal<OdDbCircle>(m_object, pVal, &OdDbCircle::thickness);
}
HRESULT CAutoCircle::put_Thickness(double Thickness) {
  return putLength(m_object, Thickness, &OdDbCircle::setThickness);
}

// ---- the infinite line

HRESULT CAutoInfLine::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbXline::desc());
}

HRESULT CAutoInfLine::get_BasePoint(IOrvaPoint** pVal) { return getPoint(m_object, pVal, &OdDbXline::basePoint); }
HRESULT CAutoInfLine::put_BasePoint(IOrvaPoint* BasePoint) {
  return putPoint(m_object, BasePoint, &OdDbXline::setBasePoint);
}
HRESULT CAutoInfLine::get_DirectionVector(IOrvaVector** pVal) {
  return getVector(m_object, pVal, &OdDbXline::unitDir);
}
HRESULT CAutoInfLine::put_DirectionVector(IOrvaVector* DirectionVector) {
  return putVector(m_object, DirectionVector, OdGeVector3d(1, 0, 0), &OdDbXline::setUnitDir);
}
