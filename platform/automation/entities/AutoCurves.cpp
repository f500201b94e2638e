// The wrappers of the curves with angles or axes: arc, circle, ellipse, infinite line.
#include <cmath>

#include "AutoEntities.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbXline.h"
#include "EntityUtil.h"
#include "OvGe.h"

using namespace ORVA_AUTOMATION;
using autoent::guarded;
using autoent::edit;
using autoent::getReal;
using autoent::kitAs;
using autoent::read;
using autoent::getArea;
using autoent::getCurvePoint;
using autoent::getLength;
using autoent::getPoint;
using autoent::getVector;
using autoent::putLength;
using autoent::putPoint;
using autoent::putVector;

namespace {

// An angle put of an arc or ellipse: the other angle is read before the change, so an angle equal to it
// makes a full turn; the pair is normalised by the host. An angle that is no finite number changes nothing.
template <class K>
HRESULT putAngle(const OdDbObjectPtr& object, double value, bool start) {
  if (!std::isfinite(value)) return E_INVALIDARG;
  return edit<K>(object, [&](K* k) -> HRESULT {
    double s = start ? value : k->startAngle();
    double e = start ? k->endAngle() : value;
    if (s == e) e += 2.0 * M_PI;
    normalizeAngle(s, e);
    k->setStartAngle(s);
    k->setEndAngle(e);
    return S_OK;
  });
}

// A parameter read through the curve's query; a refusal is E_FAIL.
HRESULT getParam(const OdDbObjectPtr& object, double* pVal, bool end) {
  if (!pVal) return E_POINTER;
  return read<OdDbCurve>(object, [&](OdDbCurve* c) -> HRESULT {
    double t = 0.0;
    if ((end ? c->getEndParam(t) : c->getStartParam(t)) != eOk) return E_FAIL;
    *pVal = t;
    return S_OK;
  });
}

// The ellipse defined anew with one of its vectors changed; a definition the kit refuses is E_INVALIDARG,
// nothing changed.
HRESULT redefine(OdDbEllipse* e, const OdGeVector3d* normal, const OdGeVector3d* major, double ratio) {
  OdGePoint3d c;
  OdGeVector3d n, m;
  double r = 0.0, a0 = 0.0, a1 = 0.0;
  e->get(c, n, m, r, a0, a1);
  return e->set(c, normal ? *normal : n, major ? *major : m, ratio, a0, a1) == eOk ? S_OK : E_INVALIDARG;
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
HRESULT CAutoArc::put_EndAngle(double EndAngle) { return putAngle<OdDbArc>(m_object, EndAngle, false); }
HRESULT CAutoArc::get_EndPoint(IOrvaPoint** pVal) { return getCurvePoint(m_object, pVal, true); }
HRESULT CAutoArc::get_Normal(IOrvaVector** pVal) { return getVector(m_object, pVal, &OdDbArc::normal); }
HRESULT CAutoArc::put_Normal(IOrvaVector* Normal) {
  return putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbArc::setNormal);
}

HRESULT CAutoArc::get_Length(double* pVal) { return getLength(m_object, pVal); }
HRESULT CAutoArc::get_Radius(double* pVal) { return getReal<OdDbArc>(m_object, pVal, &OdDbArc::radius); }
// A radius of 0 (also an empty value) makes no arc or circle: refused as the host's commands refuse it.
HRESULT CAutoArc::put_Radius(double Radius) {
  if (Radius == 0.0) return E_INVALIDARG;
  return putLength(m_object, Radius, &OdDbArc::setRadius);
}
HRESULT CAutoArc::get_StartAngle(double* pVal) { return getReal<OdDbArc>(m_object, pVal, &OdDbArc::startAngle); }
HRESULT CAutoArc::put_StartAngle(double StartAngle) { return putAngle<OdDbArc>(m_object, StartAngle, true); }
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
HRESULT CAutoCircle::put_Radius(double Radius) {
  if (Radius == 0.0) return E_INVALIDARG;
  return putLength(m_object, Radius, &OdDbCircle::setRadius);
}
HRESULT CAutoCircle::get_Thickness(double* pVal) {
  return getReal<OdDbCircle>(m_object, pVal, &OdDbCircle::thickness);
}
HRESULT CAutoCircle::put_Thickness(double Thickness) {
  return putLength(m_object, Thickness, &OdDbCircle::setThickness);
}

// ---- the ellipse

HRESULT CAutoEllipse::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbEllipse::desc());
}

HRESULT CAutoEllipse::get_Area(double* pVal) { return getArea(m_object, pVal); }
HRESULT CAutoEllipse::get_Length(double* pVal) { return getLength(m_object, pVal); }
HRESULT CAutoEllipse::get_Center(IOrvaPoint** pVal) { return getPoint(m_object, pVal, &OdDbEllipse::center); }
HRESULT CAutoEllipse::put_Center(IOrvaPoint* Center) {
  return putPoint(m_object, Center, &OdDbEllipse::setCenter);
}
HRESULT CAutoEllipse::get_EndAngle(double* pVal) {
  return getReal<OdDbEllipse>(m_object, pVal, &OdDbEllipse::endAngle);
}
HRESULT CAutoEllipse::put_EndAngle(double EndAngle) { return putAngle<OdDbEllipse>(m_object, EndAngle, false); }
HRESULT CAutoEllipse::get_EndParameter(double* pVal) { return getParam(m_object, pVal, true); }
HRESULT CAutoEllipse::put_EndParameter(double EndParameter) {
  if (!std::isfinite(EndParameter)) return E_INVALIDARG;
  return edit<OdDbEllipse>(m_object, [&](OdDbEllipse* e) -> HRESULT {
    e->setEndParam(EndParameter);
    return S_OK;
  });
}
HRESULT CAutoEllipse::get_EndPoint(IOrvaPoint** pVal) { return getCurvePoint(m_object, pVal, true); }
HRESULT CAutoEllipse::get_Normal(IOrvaVector** pVal) { return getVector(m_object, pVal, &OdDbEllipse::normal); }

// The ellipse defined anew about the new normal; one not perpendicular to the major axis is refused.
HRESULT CAutoEllipse::put_Normal(IOrvaVector* Normal) {
  if (!Normal) return E_POINTER;
  const OdGeVector3d n = autoent::readVector(Normal, OdGeVector3d(0, 0, 1));
  return edit<OdDbEllipse>(m_object, [&](OdDbEllipse* e) -> HRESULT { return redefine(e, &n, nullptr, e->radiusRatio()); });
}

HRESULT CAutoEllipse::get_MajorAxis(IOrvaVector** pVal) {
  return getVector(m_object, pVal, &OdDbEllipse::majorAxis);
}

// The new major axis with the minor axis's length kept: the ratio becomes minor / major. A vector shorter
// than 1e-10, one not perpendicular to the normal, or one shorter than the minor axis (a ratio past 1) is
// E_INVALIDARG, nothing changed.
HRESULT CAutoEllipse::put_MajorAxis(IOrvaVector* MajorAxis) {
  if (!MajorAxis) return E_POINTER;
  const OdGeVector3d m = autoent::readVector(MajorAxis, OdGeVector3d());
  const double c = m.length();
  if (!std::isfinite(c) || c < 1e-10) return E_INVALIDARG;
  return edit<OdDbEllipse>(m_object, [&](OdDbEllipse* e) -> HRESULT {
    const double ratio = e->minorAxis().length() / c;
    if (!(ratio > 0.0 && ratio <= 1.0)) return E_INVALIDARG;
    return redefine(e, nullptr, &m, ratio);
  });
}

HRESULT CAutoEllipse::get_MinorAxis(IOrvaVector** pVal) {
  return getVector(m_object, pVal, &OdDbEllipse::minorAxis);
}
HRESULT CAutoEllipse::get_RadiusRatio(double* pVal) {
  return getReal<OdDbEllipse>(m_object, pVal, &OdDbEllipse::radiusRatio);
}

// A ratio outside (0, 1], not-a-number included, changes nothing.
HRESULT CAutoEllipse::put_RadiusRatio(double RadiusRatio) {
  if (!(RadiusRatio > 0.0 && RadiusRatio <= 1.0)) return E_INVALIDARG;
  return edit<OdDbEllipse>(m_object, [&](OdDbEllipse* e) -> HRESULT {
    e->setRadiusRatio(RadiusRatio);
    return S_OK;
  });
}

HRESULT CAutoEllipse::get_StartAngle(double* pVal) {
  return getReal<OdDbEllipse>(m_object, pVal, &OdDbEllipse::startAngle);
}
HRESULT CAutoEllipse::put_StartAngle(double StartAngle) {
  return putAngle<OdDbEllipse>(m_object, StartAngle, true);
}
HRESULT CAutoEllipse::get_StartParameter(double* pVal) { return getParam(m_object, pVal, false); }
HRESULT CAutoEllipse::put_StartParameter(double StartParameter) {
  if (!std::isfinite(StartParameter)) return E_INVALIDARG;
  return edit<OdDbEllipse>(m_object, [&](OdDbEllipse* e) -> HRESULT {
    e->setStartParam(StartParameter);
    return S_OK;
  });
}
HRESULT CAutoEllipse::get_StartPoint(IOrvaPoint** pVal) { return getCurvePoint(m_object, pVal, false); }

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
