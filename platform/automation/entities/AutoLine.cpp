// The line wrapper.
#include "AutoEntities.h"
#include "DbLine.h"
#include "EntityUtil.h"

using namespace ORVA_AUTOMATION;
using autoent::guarded;
using autoent::readPoint;

namespace {
// The raw pointer outlives the temporary smart pointer only because the caller's object still
// holds the line, so it must not be kept beyond the call. Another class gives null, which the
// callers answer with E_FAIL.
OdDbLine* lineOf(const OdDbObjectPtr& object) { return static_cast<OdDbLine*>(OdDbLine::cast(object).get()); }
}  // namespace

HRESULT CAutoLine::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbLine::desc());
}

namespace {
using Getter = OdResult (OdDbLine::*)(OdGePoint3d&) const;
using Setter = void (OdDbLine::*)(const OdGePoint3d&);

HRESULT getPoint(const OdDbObjectPtr& object, Getter get, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbLine* line = lineOf(object);
  if (!line) return E_FAIL;
  OdGePoint3d p;
  // The kit reports through a status and fills p; a point object is made only after eOk.
  if ((line->*get)(p) != eOk) return E_FAIL;
  return autoent::newPoint(p, pVal);
}

HRESULT putPoint(const OdDbObjectPtr& object, Setter set, IOrvaPoint* point) {
  if (!point) return E_POINTER;
  OdDbLine* line = lineOf(object);
  if (!line) return E_FAIL;
  return guarded([&]() -> HRESULT {
    // The line must be open for writing before the setter runs.
    line->upgradeOpen();
    (line->*set)(readPoint(point));
    return S_OK;
  });
}
}  // namespace

HRESULT CAutoLine::get_EndPoint(IOrvaPoint** pVal) { return getPoint(m_object, &OdDbLine::getEndPoint, pVal); }
HRESULT CAutoLine::put_EndPoint(IOrvaPoint* EndPoint) { return putPoint(m_object, &OdDbLine::setEndPoint, EndPoint); }
HRESULT CAutoLine::get_StartPoint(IOrvaPoint** pVal) { return getPoint(m_object, &OdDbLine::getStartPoint, pVal); }
HRESULT CAutoLine::put_StartPoint(IOrvaPoint* StartPoint) {
  return putPoint(m_object, &OdDbLine::setStartPoint, StartPoint);
}

HRESULT CAutoLine::get_Normal(IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbLine* line = lineOf(m_object);
  if (!line) return E_FAIL;
  return autoent::newVector(line->normal(), pVal);
}

// A zero vector is refused by the kit: E_FAIL, the normal unchanged.
HRESULT CAutoLine::put_Normal(IOrvaVector* Normal) {
  if (!Normal) return E_POINTER;
  OdDbLine* line = lineOf(m_object);
  if (!line) return E_FAIL;
  // Unreadable coordinates count as 0 here, not 1 as in the hatch, so (0, 0, unreadable) ends as
  // the refused zero vector.
  OdGeVector3d n = autoent::readVector(Normal, OdGeVector3d());
  return guarded([&]() -> HRESULT {
    line->upgradeOpen();
    line->setNormal(n);
    return S_OK;
  });
}

HRESULT CAutoLine::get_Length(double* pVal) {
  if (!pVal) return E_POINTER;
  OdDbLine* line = lineOf(m_object);
  if (!line) return E_FAIL;
  // Worked out from the two ends at each call and not stored: (0, 0, 0) to (3, 4, 0) gives 5.
  OdGePoint3d a, b;
  line->getStartPoint(a);
  line->getEndPoint(b);
  *pVal = a.distanceTo(b);
  return S_OK;
}

HRESULT CAutoLine::get_Thickness(double* pVal) {
  if (!pVal) return E_POINTER;
  OdDbLine* line = lineOf(m_object);
  if (!line) return E_FAIL;
  *pVal = line->thickness();
  return S_OK;
}

HRESULT CAutoLine::put_Thickness(double Thickness) {
  // Written as a negated >= so that NaN, for which >= is false, is refused with the negatives; a
  // test for Thickness < 0 would let it through. Zero is accepted.
  if (!(Thickness >= 0)) return E_INVALIDARG;
  OdDbLine* line = lineOf(m_object);
  if (!line) return E_FAIL;
  return guarded([&]() -> HRESULT {
    line->upgradeOpen();
    line->setThickness(Thickness);
    return S_OK;
  });
}

HRESULT CAutoLine::Offset(double, VARIANT* pVal) { return AutoNotImplemented(pVal); }

// A null out pointer is reported ahead of E_NOTIMPL, and nothing is written through a valid one.
HRESULT AutoNotImplemented(const void* out) { return out ? E_NOTIMPL : E_POINTER; }
