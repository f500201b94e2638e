// The view and viewport records: their viewing parameters, and the viewport's grid, snap and icon.
#include <cmath>

#include "AutoTables.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;

namespace {
using Abstract = OdDbAbstractViewTableRecord;

// K is named at each call instead of deduced, so a getter that K inherits converts to a member
// pointer of K. The plane point is copied out inside the read; the client's object is made
// afterwards with z 0, and pVal stays null when the read fails.
template <class K>
HRESULT getPoint2d(const OdDbObjectPtr& object, IOrvaPoint** pVal, OdGePoint2d (K::*value)() const) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint2d p;
  const HRESULT hr = autoent::read<K>(object, [&](K* k) -> HRESULT {
    p = (k->*value)();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoint(OdGePoint3d(p.x, p.y, 0.0), pVal);
}
// x and y of the point, z dropped; no point sets the origin.
template <class K>
HRESULT putPoint2d(const OdDbObjectPtr& object, IOrvaPoint* point, void (K::*set)(const OdGePoint2d&)) {
  // The argument is read before the edit begins, so no call into the client's point object happens
  // while the record is being edited.
  const OdGePoint3d p = autoent::readPoint(point);
  return autoent::edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(OdGePoint2d(p.x, p.y));
    return S_OK;
  });
}
// No point sets the origin.
template <class K>
HRESULT putPoint3d(const OdDbObjectPtr& object, IOrvaPoint* point, void (K::*set)(const OdGePoint3d&)) {
  const OdGePoint3d p = autoent::readPoint(point);
  return autoent::edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(p);
    return S_OK;
  });
}
// No vector sets the zero vector: the kit is given what the client gave.
template <class K>
HRESULT putDirection(const OdDbObjectPtr& object, IOrvaVector* vector) {
  const OdGeVector3d v = vector ? autoent::readVector(vector, OdGeVector3d()) : OdGeVector3d();
  return autoent::edit<K>(object, [&](K* k) -> HRESULT {
    // The direction is handed on with its length: (0, 0, 5) is passed as (0, 0, 5), not as a unit
    // vector.
    k->setViewDirection(v);
    return S_OK;
  });
}
// A size must be above 0 (a value that is no number is refused as well: it would be no size).
template <class K>
HRESULT putSize(const OdDbObjectPtr& object, double value, void (Abstract::*set)(double)) {
  // The negated comparison matters: NaN > 0.0 is false, so NaN is refused along with 0 and -1,
  // while a test for value <= 0.0 would let it through. The test comes before the object is looked
  // at.
  if (!(value > 0.0)) return E_INVALIDARG;
  return autoent::edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(value);
    return S_OK;
  });
}
// VARIANT_TRUE is -1, so the comparison takes 1 and other nonzero values for false. Setters such
// as put_GridOn and put_SnapOn therefore rely on the client passing a proper VARIANT_BOOL.
template <class K>
HRESULT putBool(const OdDbObjectPtr& object, VARIANT_BOOL value, void (K::*set)(bool)) {
  return autoent::edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(value == VARIANT_TRUE);
    return S_OK;
  });
}
HRESULT getSpacing(const OdDbObjectPtr& object, double* x, double* y,
                   OdGeVector2d (OdDbViewportTableRecord::*value)() const) {
  // Both pointers are needed, even by a client that wants one value. They are written inside the
  // read, so if that body does not run, x and y keep what the caller had in them, unlike the point
  // getters, which null their output first.
  if (!x || !y) return E_POINTER;
  return autoent::read<OdDbViewportTableRecord>(object, [&](OdDbViewportTableRecord* r) -> HRESULT {
    const OdGeVector2d v = (r->*value)();
    *x = v.x;
    *y = v.y;
    return S_OK;
  });
}
HRESULT setSpacing(const OdDbObjectPtr& object, double x, double y,
                   void (OdDbViewportTableRecord::*set)(const OdGeVector2d&)) {
  // The pair is accepted or refused as a whole: (5, 0) is E_INVALIDARG and leaves the 5 unwritten
  // too. NaN fails the comparison as in putSize.
  if (!(x > 0.0) || !(y > 0.0)) return E_INVALIDARG;
  return autoent::edit<OdDbViewportTableRecord>(object, [&](OdDbViewportTableRecord* r) -> HRESULT {
    (r->*set)(OdGeVector2d(x, y));
    return S_OK;
  });
}
}  // namespace

// ---- view

HRESULT CAutoView::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbViewTableRecord::desc());
}

using View = OdDbViewTableRecord;
HRESULT CAutoView::get_Center(IOrvaPoint** pVal) { return getPoint2d<View>(m_object, pVal, &View::centerPoint); }
// The setter takes a plane point, so after putting (3, 4, 5) the client reads back (3, 4, 0).
HRESULT CAutoView::put_Center(IOrvaPoint* value) { return putPoint2d<View>(m_object, value, &View::setCenterPoint); }
HRESULT CAutoView::get_Direction(IOrvaVector** pVal) {
  return autoent::getVector<View>(m_object, pVal, &View::viewDirection);
}
HRESULT CAutoView::put_Direction(IOrvaVector* value) { return putDirection<View>(m_object, value); }
HRESULT CAutoView::get_Height(double* pVal) { return autoent::getReal<View>(m_object, pVal, &View::height); }
// The setter is named through the abstract base because putSize takes a member pointer of that
// class; a pointer to a base member can be called on a View as well as on a Vp.
HRESULT CAutoView::put_Height(double value) { return putSize<View>(m_object, value, &Abstract::setHeight); }
HRESULT CAutoView::get_LensLength(double* pVal) { return autoent::getReal<View>(m_object, pVal, &View::lensLength); }
HRESULT CAutoView::get_Target(IOrvaPoint** pVal) { return autoent::getPoint<View>(m_object, pVal, &View::target); }
// Unlike the centre, the target is a point in space, so its z is passed on.
HRESULT CAutoView::put_Target(IOrvaPoint* value) { return putPoint3d<View>(m_object, value, &View::setTarget); }
HRESULT CAutoView::get_Width(double* pVal) { return autoent::getReal<View>(m_object, pVal, &View::width); }
HRESULT CAutoView::put_Width(double value) { return putSize<View>(m_object, value, &Abstract::setWidth); }

// ---- viewport record

HRESULT CAutoViewport::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbViewportTableRecord::desc());
}

using Vp = OdDbViewportTableRecord;
HRESULT CAutoViewport::get_Name(BSTR* pVal) { return autoent::getString<Vp>(m_object, pVal, &Vp::getName); }
HRESULT CAutoViewport::put_Name(BSTR value) {
  // Narrower than CAutoTableItem::put_Name, which renames a symbol-table record of any class: an
  // object that kitAs does not take for a viewport is left alone with S_OK. The check of the name
  // itself and the opening for write are left to putRecordName.
  if (!autoent::kitAs<Vp>(m_object)) return S_OK;
  return putRecordName(m_object, value);
}
HRESULT CAutoViewport::get_Center(IOrvaPoint** pVal) { return getPoint2d<Vp>(m_object, pVal, &Vp::centerPoint); }
HRESULT CAutoViewport::put_Center(IOrvaPoint* value) { return putPoint2d<Vp>(m_object, value, &Vp::setCenterPoint); }
HRESULT CAutoViewport::get_Direction(IOrvaVector** pVal) {
  return autoent::getVector<Vp>(m_object, pVal, &Vp::viewDirection);
}
HRESULT CAutoViewport::put_Direction(IOrvaVector* value) { return putDirection<Vp>(m_object, value); }
HRESULT CAutoViewport::get_GridOn(VARIANT_BOOL* pVal) { return autoent::getBool<Vp>(m_object, pVal, &Vp::gridEnabled); }
HRESULT CAutoViewport::put_GridOn(VARIANT_BOOL value) { return putBool<Vp>(m_object, value, &Vp::setGridEnabled); }
HRESULT CAutoViewport::get_Height(double* pVal) { return autoent::getReal<Vp>(m_object, pVal, &Vp::height); }
HRESULT CAutoViewport::put_Height(double value) { return putSize<Vp>(m_object, value, &Abstract::setHeight); }
HRESULT CAutoViewport::get_LowerLeftCorner(IOrvaPoint** pVal) {
  return getPoint2d<Vp>(m_object, pVal, &Vp::lowerLeftCorner);
}
// Each corner is written by itself and is not compared here with the other, so keeping the lower
// left below the upper right is up to the client.
HRESULT CAutoViewport::put_LowerLeftCorner(IOrvaPoint* value) {
  return putPoint2d<Vp>(m_object, value, &Vp::setLowerLeftCorner);
}
// A null pointer is reported ahead of E_NOTIMPL. With a valid pointer nothing is written through
// it, so the client must look at the result before using the value.
HRESULT CAutoViewport::get_OrthoOn(VARIANT_BOOL* pVal) { return pVal ? E_NOTIMPL : E_POINTER; }
HRESULT CAutoViewport::put_OrthoOn(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT CAutoViewport::get_SnapBasePoint(IOrvaPoint** pVal) { return getPoint2d<Vp>(m_object, pVal, &Vp::snapBase); }
HRESULT CAutoViewport::put_SnapBasePoint(IOrvaPoint* value) { return putPoint2d<Vp>(m_object, value, &Vp::setSnapBase); }
HRESULT CAutoViewport::get_SnapOn(VARIANT_BOOL* pVal) { return autoent::getBool<Vp>(m_object, pVal, &Vp::snapEnabled); }
HRESULT CAutoViewport::put_SnapOn(VARIANT_BOOL value) { return putBool<Vp>(m_object, value, &Vp::setSnapEnabled); }
HRESULT CAutoViewport::get_SnapRotationAngle(double* pVal) { return autoent::getReal<Vp>(m_object, pVal, &Vp::snapAngle); }
// The angle is handed on without a range test: 0 and negative values reach the setter, unlike in
// SetSnapSpacing.
HRESULT CAutoViewport::put_SnapRotationAngle(double value) {
  return autoent::edit<Vp>(m_object, [&](Vp* r) -> HRESULT {
    r->setSnapAngle(value);
    return S_OK;
  });
}
HRESULT CAutoViewport::get_Target(IOrvaPoint** pVal) { return autoent::getPoint<Vp>(m_object, pVal, &Vp::target); }
HRESULT CAutoViewport::put_Target(IOrvaPoint* value) { return putPoint3d<Vp>(m_object, value, &Vp::setTarget); }
HRESULT CAutoViewport::get_UCSIconAtOrigin(VARIANT_BOOL* pVal) {
  return autoent::getBool<Vp>(m_object, pVal, &Vp::iconAtOrigin);
}
HRESULT CAutoViewport::put_UCSIconAtOrigin(VARIANT_BOOL value) { return putBool<Vp>(m_object, value, &Vp::setIconAtOrigin); }
HRESULT CAutoViewport::get_UCSIconOn(VARIANT_BOOL* pVal) { return autoent::getBool<Vp>(m_object, pVal, &Vp::iconEnabled); }
HRESULT CAutoViewport::put_UCSIconOn(VARIANT_BOOL value) { return putBool<Vp>(m_object, value, &Vp::setIconEnabled); }
HRESULT CAutoViewport::get_UpperRightCorner(IOrvaPoint** pVal) {
  return getPoint2d<Vp>(m_object, pVal, &Vp::upperRightCorner);
}
HRESULT CAutoViewport::put_UpperRightCorner(IOrvaPoint* value) {
  return putPoint2d<Vp>(m_object, value, &Vp::setUpperRightCorner);
}
HRESULT CAutoViewport::get_Width(double* pVal) { return autoent::getReal<Vp>(m_object, pVal, &Vp::width); }
HRESULT CAutoViewport::put_Width(double value) { return putSize<Vp>(m_object, value, &Abstract::setWidth); }
HRESULT CAutoViewport::GetGridSpacing(double* x, double* y) { return getSpacing(m_object, x, y, &Vp::gridIncrements); }
HRESULT CAutoViewport::GetSnapSpacing(double* x, double* y) { return getSpacing(m_object, x, y, &Vp::snapIncrements); }
// Grid and snap differ in the member pointer alone, so both follow the rule of setSpacing: x and y
// above 0, written as one vector.
HRESULT CAutoViewport::SetGridSpacing(double x, double y) { return setSpacing(m_object, x, y, &Vp::setGridIncrements); }
HRESULT CAutoViewport::SetSnapSpacing(double x, double y) { return setSpacing(m_object, x, y, &Vp::setSnapIncrements); }
// Answers without looking at its argument or at the object, so a null view gives E_NOTIMPL as well
// and the record is unchanged.
HRESULT CAutoViewport::SetView(IOrvaView*) { return E_NOTIMPL; }
HRESULT CAutoViewport::Split(ViewportSplitType) { return E_NOTIMPL; }
