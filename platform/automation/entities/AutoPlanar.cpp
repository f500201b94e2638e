// The wrappers of the point entity, ray, solid, trace, region and paper-space viewport.
#include "AutoEntities.h"
#include "Db3dSolid.h"
#include "DbPoint.h"
#include "DbRay.h"
#include "DbRegion.h"
#include "DbSolid.h"
#include "DbTrace.h"
#include "DbViewport.h"
#include "EntityUtil.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::getReal;
using autoent::putReal;
using autoent::read;

namespace {
template <class K>
HRESULT putThickness(const OdDbObjectPtr& object, double value) {
  // The comparison is the acceptance test handed on with the value: NaN >= 0.0 is false, so NaN
  // falls with the negatives, and 0.0 passes.
  return putReal<K>(object, value, value >= 0.0, &K::setThickness);
}
}  // namespace

// ---- the point entity

HRESULT CAutoPointEnt::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbPoint::desc());
}

HRESULT CAutoPointEnt::get_Coordinates(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // A list of one, so that the point entity answers with the same collection type as the solid and
  // the trace.
  OdGePoint3dArray list;
  HRESULT hr = read<OdDbPoint>(m_object, [&](OdDbPoint* p) -> HRESULT {
    list.append(p->position());
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoints(list, pVal);
}

// Exactly one point: none, or two and more, change nothing.
HRESULT CAutoPointEnt::put_Coordinates(IOrvaPoints* Coordinates) {
  if (!Coordinates) return E_INVALIDARG;
  int32_t count = 0;
  // The count is settled before any item is fetched, so a collection of two is refused without
  // reading a point.
  if (FAILED(Coordinates->get_Count(&count)) || count != 1) return E_INVALIDARG;
  IOrvaPoint* point = nullptr;
  if (FAILED(Coordinates->Item(0, &point)) || !point) return E_FAIL;
  // Copied out so that the client's point can be released before the entity is edited.
  const OdGePoint3d at = autoent::readPoint(point);
  point->Release();
  return edit<OdDbPoint>(m_object, [&](OdDbPoint* p) -> HRESULT {
    p->setPosition(at);
    return S_OK;
  });
}

HRESULT CAutoPointEnt::get_Normal(IOrvaVector** pVal) { return autoent::getVector(m_object, pVal, &OdDbPoint::normal); }
HRESULT CAutoPointEnt::put_Normal(IOrvaVector* Normal) {
  // The vector passed beside Normal is the class's own: (0, 0, 1) here, (1, 0, 0) for the ray, (1,
  // 1, 1) for the solid and the trace. Merging these setters must keep the three apart.
  return autoent::putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbPoint::setNormal);
}
HRESULT CAutoPointEnt::get_Thickness(double* pVal) { return getReal<OdDbPoint>(m_object, pVal, &OdDbPoint::thickness); }
HRESULT CAutoPointEnt::put_Thickness(double Thickness) { return putThickness<OdDbPoint>(m_object, Thickness); }

// ---- the ray

HRESULT CAutoRay::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbRay::desc());
}

HRESULT CAutoRay::get_BasePoint(IOrvaPoint** pVal) { return autoent::getPoint(m_object, pVal, &OdDbRay::basePoint); }
HRESULT CAutoRay::put_BasePoint(IOrvaPoint* BasePoint) {
  return autoent::putPoint(m_object, BasePoint, &OdDbRay::setBasePoint);
}
HRESULT CAutoRay::get_DirectionVector(IOrvaVector** pVal) {
  return autoent::getVector(m_object, pVal, &OdDbRay::unitDir);
}
HRESULT CAutoRay::put_DirectionVector(IOrvaVector* DirectionVector) {
  return autoent::putVector(m_object, DirectionVector, OdGeVector3d(1, 0, 0), &OdDbRay::setUnitDir);
}

// ---- the solid and the trace

namespace {
template <class K>
HRESULT getCorners(const OdDbObjectPtr& object, IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3dArray list;
  HRESULT hr = read<K>(object, [&](K* k) -> HRESULT {
    // Four points are listed whatever the shape, in the kit's index order, so index i means the
    // same corner here and in putCorners.
    for (int i = 0; i < 4; ++i) {
      OdGePoint3d p;
      k->getPointAt(i, p);
      list.append(p);
    }
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoints(list, pVal);
}

// Corner i takes point i; a corner without a point (a short collection, or none) goes to the origin.
template <class K>
HRESULT putCorners(const OdDbObjectPtr& object, IOrvaPoints* points) {
  // All four start at the origin. Points (1, 1, 0) and (5, 1, 0) alone give those two corners and
  // (0, 0, 0) twice.
  OdGePoint3d corners[4];
  for (int i = 0; points && i < 4; ++i) {
    IOrvaPoint* p = nullptr;
    // A failed item does not end the loop: if item 1 cannot be had, corner 1 stays at the origin
    // and corners 2 and 3 are still read.
    if (SUCCEEDED(points->Item(i, &p)) && p) {
      corners[i] = autoent::readPoint(p);
      p->Release();
    }
  }
  // The client's points have all been read by now, so the entity is edited in one go, with no
  // calls to the client in between.
  return edit<K>(object, [&](K* k) -> HRESULT {
    for (int i = 0; i < 4; ++i) k->setPointAt(i, corners[i]);
    return S_OK;
  });
}
}  // namespace

// The solid and the trace are separate classes with the same members, and a template cannot define
// the members of both, so a macro does. Each line but the last ends in a backslash: a // comment
// inside would swallow everything after it. Kit must offer desc, getPointAt, setPointAt and the
// getters and setters of normal and thickness.
#define AUTO_QUAD_BODIES(Class, Kit)                                                                   \
  HRESULT Class::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {             \
    return bind(document, parent, object, Kit::desc());                                                \
  }                                                                                                    \
  HRESULT Class::get_Coordinates(IOrvaPoints** pVal) { return getCorners<Kit>(m_object, pVal); }       \
  HRESULT Class::put_Coordinates(IOrvaPoints* Coordinates) { return putCorners<Kit>(m_object, Coordinates); } \
  HRESULT Class::get_Normal(IOrvaVector** pVal) { return autoent::getVector(m_object, pVal, &Kit::normal); } \
  HRESULT Class::put_Normal(IOrvaVector* Normal) {                                                     \
    return autoent::putVector(m_object, Normal, OdGeVector3d(1, 1, 1), &Kit::setNormal);               \
  }                                                                                                    \
  HRESULT Class::get_Thickness(double* pVal) { return getReal<Kit>(m_object, pVal, &Kit::thickness); } \
  HRESULT Class::put_Thickness(double Thickness) { return putThickness<Kit>(m_object, Thickness); }

AUTO_QUAD_BODIES(CAutoSolid, OdDbSolid)
AUTO_QUAD_BODIES(CAutoTrace, OdDbTrace)

// ---- the region

HRESULT CAutoRegion::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbRegion::desc());
}

// The region's pieces go into the block that owns it (the region stays) and come back as an array of
// their wrappers. A region in no block is E_INVALIDARG; a piece no wrapper takes is E_FAIL and no array
// (the pieces are erased again). No pieces leave the variant as it was.
HRESULT CAutoRegion::Explode(VARIANT* pArrayObjs) {
  if (!pArrayObjs) return E_POINTER;
  OdDbRegion* region = autoent::kitAs<OdDbRegion>(m_object);
  if (!region) return E_FAIL;
  // Declared outside the guarded block, as ids is, so that the cleanup below can see how far the
  // work got.
  SAFEARRAY* array = nullptr;
  OdDbObjectIdArray ids;
  HRESULT hr = autoent::guarded([&]() -> HRESULT {
    if (region->ownerId().isNull()) return E_INVALIDARG;
    // Opened for writing because the pieces are added to it. The pointer is local to the guarded
    // block, so it is released before the cleanup erases anything.
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(region->ownerId().safeOpenObject(OdDb::kForWrite));
    if (owner.isNull()) return E_INVALIDARG;
    region->explodeToBlock(owner.get(), &ids);
    // S_FALSE is a private signal for no pieces. FAILED takes it for success, so it is tested by
    // name after the block and turned into S_OK.
    if (ids.isEmpty()) return S_FALSE;
    // The elements start as null, so an array filled only in part can still be destroyed.
    array = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(ids.size()));
    if (!array) return E_OUTOFMEMORY;
    for (int32_t i = 0; i < int32_t(ids.size()); ++i) {
      OdDbObjectPtr piece = ids[unsigned(i)].safeOpenObject();
      IDispatch* wrapper = nullptr;
      if (FAILED(CreateAutoObject(m_document, m_parent, piece, &wrapper)) || !wrapper) return E_FAIL;
      // The array adds its own reference, so the one held here is given back at once, before the
      // result is tested; a failed put then leaks no wrapper.
      const HRESULT put = SafeArrayPutElement(array, &i, wrapper);
      wrapper->Release();
      if (FAILED(put)) return E_FAIL;
    }
    return S_OK;
  });
  if (hr == S_FALSE) return S_OK;
  if (FAILED(hr)) {
    // Destroying the array releases the wrappers already in it, so they let go before their pieces
    // are erased. With five pieces and a failure at the third, two wrappers are released and all
    // five pieces erased.
    if (array) SafeArrayDestroy(array);
    autoent::eraseAll(ids);  // no array: the pieces go again
    return hr;
  }
  // Reached only on success, so a failed call leaves the client's variant alone. VariantClear
  // frees what the variant held, so it must have been initialised before the call. From here on
  // the client owns the array.
  VariantClear(pArrayObjs);
  pArrayObjs->vt = VT_ARRAY | VT_DISPATCH;
  pArrayObjs->parray = array;
  return S_OK;
}

// ---- the paper-space viewport

HRESULT CAutoPViewport::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  SetOwner(document, parent);
  // Unlike bind in the other wrappers, this names no class: a null object is replaced by a new
  // viewport and any other object is taken as it is. The class is tested later, at each use, by
  // viewport().
  setObject(object.isNull() ? OdDbObjectPtr(OdDbViewport::createObject()) : object);
  return m_object.isNull() ? E_FAIL : S_OK;
}

namespace {
// The held object as a viewport: one of another class (the binding takes any) is E_INVALIDARG.
template <class F>
HRESULT viewport(const OdDbObjectPtr& object, bool write, F&& f) {
  // Tested before the object is read or edited, so the members that come through here give one
  // answer for a wrong class. If an out pointer is null as well, E_POINTER wins, since the getters
  // look at that first.
  if (OdDbViewport::cast(object).isNull()) return E_INVALIDARG;
  return write ? edit<OdDbViewport>(object, f) : read<OdDbViewport>(object, f);
}

HRESULT getVpPoint(const OdDbObjectPtr& object, IOrvaPoint** pVal, OdGePoint3d (OdDbViewport::*value)() const) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // The value leaves the lambda by capture and is wrapped after the read, so a failure of newPoint
  // itself also reaches the caller.
  OdGePoint3d p;
  HRESULT hr = viewport(object, false, [&](OdDbViewport* v) -> HRESULT {
    p = (v->*value)();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoint(p, pVal);
}

HRESULT getVpReal(const OdDbObjectPtr& object, double* pVal, double (OdDbViewport::*value)() const) {
  if (!pVal) return E_POINTER;
  return viewport(object, false, [&](OdDbViewport* v) -> HRESULT {
    *pVal = (v->*value)();
    return S_OK;
  });
}
// Any finite value goes to the kit as it is.
HRESULT putVpReal(const OdDbObjectPtr& object, double value, void (OdDbViewport::*set)(double)) {
  // Height, width, lens length and angles come through here unconverted; 0 and -1 pass, NaN and
  // infinity do not.
  if (!std::isfinite(value)) return E_INVALIDARG;
  return viewport(object, true, [&](OdDbViewport* v) -> HRESULT {
    (v->*set)(value);
    return S_OK;
  });
}

HRESULT getVpBool(const OdDbObjectPtr& object, VARIANT_BOOL* pVal, bool (OdDbViewport::*value)() const) {
  if (!pVal) return E_POINTER;
  return viewport(object, false, [&](OdDbViewport* v) -> HRESULT {
    *pVal = (v->*value)() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
// Only the automation True turns the option on.
HRESULT putVpBool(const OdDbObjectPtr& object, VARIANT_BOOL value, void (OdDbViewport::*on)(),
                  void (OdDbViewport::*off)()) {
  // The kit has a pair of methods in place of one setter with a flag. The value picks one of them:
  // -1 picks on, 0 and also 1 pick off.
  return viewport(object, true, [&](OdDbViewport* v) -> HRESULT {
    (v->*(value == VARIANT_TRUE ? on : off))();
    return S_OK;
  });
}

HRESULT getSpacing(const OdDbObjectPtr& object, double* x, double* y, OdGeVector2d (OdDbViewport::*value)() const) {
  // Both pointers are checked first, so the client never gets an x without its y.
  if (!x || !y) return E_POINTER;
  return viewport(object, false, [&](OdDbViewport* v) -> HRESULT {
    const OdGeVector2d s = (v->*value)();
    *x = s.x;
    *y = s.y;
    return S_OK;
  });
}
// Zero and negative spacings pass.
HRESULT putSpacing(const OdDbObjectPtr& object, double x, double y, void (OdDbViewport::*set)(const OdGeVector2d&)) {
  // Both are checked before the edit, so (10, NaN) does not change x alone.
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  return viewport(object, true, [&](OdDbViewport* v) -> HRESULT {
    (v->*set)(OdGeVector2d(x, y));
    return S_OK;
  });
}
}  // namespace

HRESULT CAutoPViewport::get_Center(IOrvaPoint** pVal) { return getVpPoint(m_object, pVal, &OdDbViewport::centerPoint); }
// No point: the centre goes to the origin.
HRESULT CAutoPViewport::put_Center(IOrvaPoint* Center) {
  // The three point setters treat null differently: here it means the origin, put_Target answers
  // E_POINTER, and put_SnapBasePoint does nothing. Keep the difference when sharing code.
  const OdGePoint3d at = autoent::readPoint(Center);
  return viewport(m_object, true, [&](OdDbViewport* v) -> HRESULT {
    v->setCenterPoint(at);
    return S_OK;
  });
}
HRESULT CAutoPViewport::get_Direction(IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGeVector3d d;
  HRESULT hr = viewport(m_object, false, [&](OdDbViewport* v) -> HRESULT {
    d = v->viewDirection();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newVector(d, pVal);
}
HRESULT CAutoPViewport::put_Direction(IOrvaVector* Direction) {
  if (!Direction) return E_POINTER;
  // A coordinate that cannot be read counts as 0: an unreadable x with y = 0 and z = 1 gives (0,
  // 0, 1).
  const OdGeVector3d d = autoent::readVector(Direction, OdGeVector3d());
  return viewport(m_object, true, [&](OdDbViewport* v) -> HRESULT {
    v->setViewDirection(d);
    return S_OK;
  });
}
HRESULT CAutoPViewport::get_GridOn(VARIANT_BOOL* pVal) { return getVpBool(m_object, pVal, &OdDbViewport::isGridOn); }
HRESULT CAutoPViewport::put_GridOn(VARIANT_BOOL GridOn) {
  // On comes before off. Both pointers have the same type, so the compiler accepts them swapped.
  return putVpBool(m_object, GridOn, &OdDbViewport::setGridOn, &OdDbViewport::setGridOff);
}
HRESULT CAutoPViewport::get_Height(double* pVal) { return getVpReal(m_object, pVal, &OdDbViewport::height); }
HRESULT CAutoPViewport::put_Height(double Height) { return putVpReal(m_object, Height, &OdDbViewport::setHeight); }
HRESULT CAutoPViewport::get_LensLength(double* pVal) { return getVpReal(m_object, pVal, &OdDbViewport::lensLength); }
HRESULT CAutoPViewport::put_LensLength(double LensLength) {
  return putVpReal(m_object, LensLength, &OdDbViewport::setLensLength);
}
HRESULT CAutoPViewport::get_RemoveHiddenLines(VARIANT_BOOL* pVal) {
  return getVpBool(m_object, pVal, &OdDbViewport::hiddenLinesRemoved);
}
HRESULT CAutoPViewport::put_RemoveHiddenLines(VARIANT_BOOL RemoveHiddenLines) {
  return putVpBool(m_object, RemoveHiddenLines, &OdDbViewport::removeHiddenLines, &OdDbViewport::showHiddenLines);
}
// The kit's point is 2D: z is 0.
HRESULT CAutoPViewport::get_SnapBasePoint(IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint2d p;
  HRESULT hr = viewport(m_object, false, [&](OdDbViewport* v) -> HRESULT {
    p = v->snapBasePoint();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoint(OdGePoint3d(p.x, p.y, 0.0), pVal);
}
// No point changes nothing (S_OK); only x and y are read.
HRESULT CAutoPViewport::put_SnapBasePoint(IOrvaPoint* SnapBasePoint) {
  // The class is still tested, so a held object that is not a viewport is not reported as success.
  if (!SnapBasePoint) return OdDbViewport::cast(m_object).isNull() ? E_INVALIDARG : S_OK;
  const OdGePoint3d at = autoent::readPoint(SnapBasePoint);
  return viewport(m_object, true, [&](OdDbViewport* v) -> HRESULT {
    v->setSnapBasePoint(OdGePoint2d(at.x, at.y));
    return S_OK;
  });
}
HRESULT CAutoPViewport::get_SnapOn(VARIANT_BOOL* pVal) { return getVpBool(m_object, pVal, &OdDbViewport::isSnapOn); }
HRESULT CAutoPViewport::put_SnapOn(VARIANT_BOOL SnapOn) {
  return putVpBool(m_object, SnapOn, &OdDbViewport::setSnapOn, &OdDbViewport::setSnapOff);
}
HRESULT CAutoPViewport::get_SnapRotationAngle(double* pVal) {
  return getVpReal(m_object, pVal, &OdDbViewport::snapAngle);
}
HRESULT CAutoPViewport::put_SnapRotationAngle(double SnapRotationAngle) {
  return putVpReal(m_object, SnapRotationAngle, &OdDbViewport::setSnapAngle);
}
HRESULT CAutoPViewport::get_Target(IOrvaPoint** pVal) { return getVpPoint(m_object, pVal, &OdDbViewport::viewTarget); }
HRESULT CAutoPViewport::put_Target(IOrvaPoint* Target) {
  if (!Target) return E_POINTER;
  const OdGePoint3d at = autoent::readPoint(Target);
  return viewport(m_object, true, [&](OdDbViewport* v) -> HRESULT {
    v->setViewTarget(at);
    return S_OK;
  });
}
HRESULT CAutoPViewport::get_TwistAngle(double* pVal) { return getVpReal(m_object, pVal, &OdDbViewport::twistAngle); }
HRESULT CAutoPViewport::put_TwistAngle(double TwistAngle) {
  return putVpReal(m_object, TwistAngle, &OdDbViewport::setTwistAngle);
}
HRESULT CAutoPViewport::get_UCSIconAtOrigin(VARIANT_BOOL* pVal) {
  return getVpBool(m_object, pVal, &OdDbViewport::isUcsIconAtOrigin);
}
HRESULT CAutoPViewport::put_UCSIconAtOrigin(VARIANT_BOOL UCSIconAtOrigin) {
  // False moves the icon to the corner and does not hide it; showing and hiding belong to
  // put_UCSIconOn.
  return putVpBool(m_object, UCSIconAtOrigin, &OdDbViewport::setUcsIconAtOrigin, &OdDbViewport::setUcsIconAtCorner);
}
HRESULT CAutoPViewport::get_UCSIconOn(VARIANT_BOOL* pVal) {
  return getVpBool(m_object, pVal, &OdDbViewport::isUcsIconVisible);
}
HRESULT CAutoPViewport::put_UCSIconOn(VARIANT_BOOL UCSIconOn) {
  return putVpBool(m_object, UCSIconOn, &OdDbViewport::setUcsIconVisible, &OdDbViewport::setUcsIconInvisible);
}
HRESULT CAutoPViewport::get__ViewportID(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return viewport(m_object, false, [&](OdDbViewport* v) -> HRESULT {
    *pVal = v->number();
    return S_OK;
  });
}
HRESULT CAutoPViewport::get_Width(double* pVal) { return getVpReal(m_object, pVal, &OdDbViewport::width); }
HRESULT CAutoPViewport::put_Width(double Width) { return putVpReal(m_object, Width, &OdDbViewport::setWidth); }
HRESULT CAutoPViewport::Display(VARIANT_BOOL Status) {
  // The rule of the on/off properties holds here too: only VARIANT_TRUE turns the viewport on, and
  // a 1 turns it off.
  return putVpBool(m_object, Status, &OdDbViewport::setOn, &OdDbViewport::setOff);
}
HRESULT CAutoPViewport::GetGridSpacing(double* Xspacing, double* Yspacing) {
  // Grid and snap share getSpacing and differ only in the kit member named.
  return getSpacing(m_object, Xspacing, Yspacing, &OdDbViewport::gridIncrement);
}
HRESULT CAutoPViewport::GetSnapSpacing(double* Xspacing, double* Yspacing) {
  return getSpacing(m_object, Xspacing, Yspacing, &OdDbViewport::snapIncrement);
}
HRESULT CAutoPViewport::SetGridSpacing(double Xspacing, double Yspacing) {
  return putSpacing(m_object, Xspacing, Yspacing, &OdDbViewport::setGridIncrement);
}
HRESULT CAutoPViewport::SetSnapSpacing(double Xspacing, double Yspacing) {
  return putSpacing(m_object, Xspacing, Yspacing, &OdDbViewport::setSnapIncrement);
}

// ---- the 3D solid

HRESULT CAuto3DSolid::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  // Unlike the viewport's Init, this one hands the kit's class descriptor to bind.
  return bind(document, parent, object, OdDb3dSolid::desc());
}
