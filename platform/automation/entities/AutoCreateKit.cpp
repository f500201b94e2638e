// The creating members of the containers that build the kit entity first, in the block of the current
// layout (solids, regions, the ellipse, the leader, the hatch, the image and the external reference),
// and InsertBlock, which the host's entity manager places in the container's own block.
#include <cmath>

#include "AutoEntities.h"
#include "AutoValues.h"
#include "../document/DocInternal.h"
#include "Db3dSolid.h"
#include "DbBlockReference.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEllipse.h"
#include "DbHatch.h"
#include "DbLeader.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbRasterVariables.h"
#include "DbRegion.h"
#include "DbXRefMan.h"
#include "EntityUtil.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "RxDynamicLinker.h"
#include "RxRasterServices.h"
#include "sds.h"

using namespace ORVA_AUTOMATION;
using autoent::guarded;

// Failure is thrown and not returned, so a call belongs inside guarded, as in the members below;
// outside it the exception would pass through the COM boundary. The block comes back open for
// writing, ready for an append, and belongs to the current space, which need not be this
// container's block.
OdDbBlockTableRecordPtr CAutoEntities::activeLayoutBlock() const {
  if (!m_document || m_document->currentSpaceId().isNull()) throw OdError(eNullObjectId);
  return m_document->currentSpaceId().safeOpenObject(OdDb::kForWrite);
}

namespace {

// The wrapper of a new entity as the member's interface; a wrap that fails is E_FAIL (the entity stays).
template <class I>
HRESULT handOut(CAutoEntities* container, OdDbEntity* entity, I** pVal) {
  // Callers have already appended the entity and marked the document modified. An E_FAIL from here
  // therefore means that the client has no interface to the entity, not that the drawing is
  // unchanged.
  OdDbObjectPtr object(entity);
  IDispatch* wrapper = nullptr;
  if (FAILED(container->WrapEntity(object, &wrapper)) || !wrapper) return E_FAIL;
  HRESULT hr = wrapper->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(pVal));
  // The interface handed to the client carries a reference of its own from QueryInterface, so the
  // one WrapEntity gave is dropped on both outcomes.
  wrapper->Release();
  return FAILED(hr) ? E_FAIL : hr;
}

// A primitive built about the world origin, then moved so that the placement point takes its place. It joins
// the block only once built: a size the kit refuses is E_FAIL and leaves nothing in the drawing.
template <class Build>
HRESULT solidPrimitive(CAutoEntities* c, IOrvaPoint* at, IOrva3DSolid** pVal, Build&& build) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // A null point reads as the origin, which makes the shift zero and leaves the primitive where
  // the kit built it.
  const OdGeVector3d shift = autoent::readPoint(at).asVector();
  return guarded([&]() -> HRESULT {
    // The block is opened before the solid is made, so a document without a current space fails
    // here, with nothing built.
    OdDbBlockTableRecordPtr block = c->activeLayoutBlock();
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    solid->setDatabaseDefaults(block->database(), false);
    // The move runs only if the build succeeded. A sphere of radius 2 placed at (5,0,0) is built
    // from -2 to 2 along x and then shifted to 3 through 7.
    if (build(solid.get()) != eOk || solid->transformBy(OdGeMatrix3d::translation(shift)) != eOk) return E_FAIL;
    block->appendOdDbEntity(solid);
    if (c->GetDocument()) c->GetDocument()->SetModifiedFlag(true);
    return handOut(c, solid.get(), pVal);
  });
}

// The region a profile wrapper holds; a null profile is E_POINTER, one of another class E_INVALIDARG.
HRESULT profileRegion(IOrvaRegion* profile, OdDbRegionPtr& out) {
  // The error codes tell the cases apart for the client, and solidFromProfile passes them on
  // unchanged. The output is to be used only after S_OK.
  if (!profile) return E_POINTER;
  IOrvaEntity* entity = nullptr;
  if (FAILED(profile->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity))) || !entity)
    return E_INVALIDARG;
  // The cast goes from the interface to the C++ class behind it, so it works for wrappers living
  // in this process. A foreign object that merely implements the interface yields null and is
  // refused.
  CAutoEntity* wrapper = dynamic_cast<CAutoEntity*>(entity);
  // The wrapper is still used after this release. That holds because the caller's reference to the
  // profile keeps the object alive.
  entity->Release();
  if (!wrapper) return E_INVALIDARG;
  // The region is opened anew through its id, so it has to be in a database. An open that throws
  // is turned into a result by the guarded call in solidFromProfile, and the cast gives null for
  // an entity that is no region.
  out = OdDbRegion::cast(wrapper->object()->objectId().safeOpenObject());
  return out.isNull() ? E_INVALIDARG : S_OK;
}

// The frame for AddExtrudedSolid and AddRevolvedSolid; they differ in the build callback, which
// gets the new solid and the opened region. The region is not erased: it stays in the drawing
// beside the solid.
template <class Build>
HRESULT solidFromProfile(CAutoEntities* c, IOrvaRegion* profile, IOrva3DSolid** pVal, Build&& build) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return guarded([&]() -> HRESULT {
    OdDbRegionPtr region;
    // The profile is checked before the layout block is opened, so a wrong profile gets its own
    // error code even when there is no current space.
    HRESULT hr = profileRegion(profile, region);
    if (FAILED(hr)) return hr;
    OdDbBlockTableRecordPtr block = c->activeLayoutBlock();
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    solid->setDatabaseDefaults(block->database(), false);
    // As for the primitives: an extrusion or revolution the kit refuses leaves no empty solid behind.
    if (build(solid.get(), region.get()) != eOk) return E_FAIL;
    block->appendOdDbEntity(solid);
    if (c->GetDocument()) c->GetDocument()->SetModifiedFlag(true);
    return handOut(c, solid.get(), pVal);
  });
}

// The kit entity a client's object wraps (an entity wrapper of this server), or null.
OdDbEntityPtr wrappedEntity(IUnknown* object) {
  // Unlike profileRegion this hands back the object the wrapper holds, without opening it anew,
  // and says null for every kind of mismatch. entitiesOf turns that null into E_INVALIDARG.
  if (!object) return OdDbEntityPtr();
  IOrvaEntity* entity = nullptr;
  if (FAILED(object->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity))) || !entity)
    return OdDbEntityPtr();
  CAutoEntity* wrapper = dynamic_cast<CAutoEntity*>(entity);
  entity->Release();
  return wrapper ? OdDbEntityPtr(OdDbEntity::cast(wrapper->object())) : OdDbEntityPtr();
}

// The object references of an ObjectList: one, or an array of them (of objects or of variants holding
// them). Anything that is no entity wrapper is E_INVALIDARG.
HRESULT entitiesOf(const VARIANT& list, OdRxObjectPtrArray& out) {
  // Script clients pass a variable as a reference to a variant, so one such level is taken off
  // here, and again for the items in take. Other by-reference forms, such as a reference to a
  // single object pointer, are not followed and end in E_INVALIDARG.
  const VARIANT& v = (list.vt & VT_BYREF) && list.vt == (VT_BYREF | VT_VARIANT) ? *list.pvarVal : list;
  auto take = [&](const VARIANT& item) -> HRESULT {
    const VARIANT& e = item.vt == (VT_BYREF | VT_VARIANT) ? *item.pvarVal : item;
    if (e.vt != VT_DISPATCH && e.vt != VT_UNKNOWN) return E_INVALIDARG;
    // Reading punkVal serves both accepted types: the two pointers share the same storage in the
    // variant, and IDispatch derives from IUnknown.
    OdDbEntityPtr entity = wrappedEntity(e.punkVal);
    // An entity without an id is not in a database and could not be opened by the next line, so it
    // is refused here.
    if (entity.isNull() || entity->objectId().isNull()) return E_INVALIDARG;
    out.append(OdRxObjectPtr(entity->objectId().safeOpenObject()));
    return S_OK;
  };
  if (!(v.vt & VT_ARRAY)) return take(v);
  // The mask strips the array and by-reference flags and leaves the element type: VT_ARRAY with
  // VT_DISPATCH is 0x2009 and becomes 9, VT_DISPATCH.
  const VARTYPE vt = VARTYPE(v.vt & VT_TYPEMASK);
  SAFEARRAY* a = autoVectorOf(v, vt);
  if (!a) return E_INVALIDARG;
  // These start values describe an empty range, so the loop does not run if the bounds cannot be
  // read. An empty array gives S_OK with nothing appended.
  LONG lo = 0, hi = -1;
  SafeArrayGetLBound(a, 1, &lo);
  SafeArrayGetUBound(a, 1, &hi);
  // The loop runs between the array's own bounds, because clients may send arrays that start at 1
  // or elsewhere. An entity listed twice is appended twice.
  for (LONG i = lo; i <= hi; ++i) {
    VARIANT item;
    VariantInit(&item);
    if (vt == VT_VARIANT) {
      if (FAILED(SafeArrayGetElement(a, &i, &item))) return E_INVALIDARG;
    } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
      // The type is set by hand because the element is a bare pointer. SafeArrayGetElement adds a
      // reference to it, and VariantClear below releases that reference only if the type says that
      // there is an object.
      item.vt = vt;
      if (FAILED(SafeArrayGetElement(a, &i, &item.punkVal))) return E_INVALIDARG;
    } else {
      return E_INVALIDARG;
    }
    HRESULT hr = take(item);
    // Clearing before the result is tested keeps a refused item from leaking. What take appended
    // is a kit object pointer, which does not depend on the client's reference.
    VariantClear(&item);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

// ---- solids

HRESULT CAutoEntities::AddBox(IOrvaPoint* Origin, double Length, double Width, double Height, IOrva3DSolid** pVal) {
  // The sizes go to the kit unchecked, here as in the other primitives: what it refuses comes back
  // from solidPrimitive as E_FAIL.
  return solidPrimitive(this, Origin, pVal, [&](OdDb3dSolid* s) { return s->createBox(Length, Width, Height); });
}
HRESULT CAutoEntities::AddCone(IOrvaPoint* Center, double BaseRadius, double Height, IOrva3DSolid** pVal) {
  // A cone is a frustum whose top radius is 0; the two equal base radii make its base a circle.
  return solidPrimitive(this, Center, pVal,
                        [&](OdDb3dSolid* s) { return s->createFrustum(Height, BaseRadius, BaseRadius, 0.0); });
}
HRESULT CAutoEntities::AddCylinder(IOrvaPoint* Center, double Radius, double Height, IOrva3DSolid** pVal) {
  return solidPrimitive(this, Center, pVal,
                        [&](OdDb3dSolid* s) { return s->createFrustum(Height, Radius, Radius, Radius); });
}
HRESULT CAutoEntities::AddEllipticalCone(IOrvaPoint* pCenter, double MajorRadius, double MinorRadius, double Height,
                                         IOrva3DSolid** pVal) {
  return solidPrimitive(this, pCenter, pVal,
                        [&](OdDb3dSolid* s) { return s->createFrustum(Height, MajorRadius, MinorRadius, 0.0); });
}
HRESULT CAutoEntities::AddEllipticalCylinder(IOrvaPoint* pCenter, double MajorRadius, double MinorRadius, double Height,
                                             IOrva3DSolid** pVal) {
  return solidPrimitive(this, pCenter, pVal,
                        [&](OdDb3dSolid* s) {
                          // The top radius is the one along the major axis, so it repeats
                          // MajorRadius. With radii 4 and 2 the top gets 4, like the base, and the
                          // sides stay parallel; passing 2 would make them taper.
                          return s->createFrustum(Height, MajorRadius, MinorRadius, MajorRadius);
                        });
}
HRESULT CAutoEntities::AddSphere(IOrvaPoint* Center, double Radius, IOrva3DSolid** pVal) {
  return solidPrimitive(this, Center, pVal, [&](OdDb3dSolid* s) { return s->createSphere(Radius); });
}
HRESULT CAutoEntities::AddTorus(IOrvaPoint* Center, double TorusRadius, double TubeRadius, IOrva3DSolid** pVal) {
  return solidPrimitive(this, Center, pVal, [&](OdDb3dSolid* s) { return s->createTorus(TorusRadius, TubeRadius); });
}
HRESULT CAutoEntities::AddWedge(IOrvaPoint* Origin, double Length, double Width, double Height, IOrva3DSolid** pVal) {
  return solidPrimitive(this, Origin, pVal, [&](OdDb3dSolid* s) { return s->createWedge(Length, Width, Height); });
}

HRESULT CAutoEntities::AddExtrudedSolid(IOrvaRegion* Profile, double Height, double TaperAngle, IOrva3DSolid** pVal) {
  return solidFromProfile(this, Profile, pVal,
                          [&](OdDb3dSolid* s, OdDbRegion* r) { return s->extrude(r, Height, TaperAngle); });
}

HRESULT CAutoEntities::AddExtrudedSolidAlongPath(IOrvaRegion*, IDispatch*, IOrva3DSolid** pVal) {
  return AutoNotImplemented(pVal);
}

HRESULT CAutoEntities::AddRevolvedSolid(IOrvaRegion* Profile, IOrvaPoint* pAxisPoint, IOrvaVector* pAxisDir, double Angle,
                                        IOrva3DSolid** pVal) {
  const OdGePoint3d axisPoint = autoent::readPoint(pAxisPoint);
  // A missing direction is passed on as a default vector, not replaced by an axis of this code's
  // choosing, and revolve decides about it. The axis point, if missing, is the origin.
  const OdGeVector3d axisDir = pAxisDir ? autoent::readVector(pAxisDir, OdGeVector3d()) : OdGeVector3d();
  return solidFromProfile(this, Profile, pVal,
                          [&](OdDb3dSolid* s, OdDbRegion* r) { return s->revolve(r, axisPoint, axisDir, Angle); });
}

// ---- regions and the ellipse

// The curves are checked whole before anything is made; the regions are new entities, the curves stay.
HRESULT CAutoEntities::AddRegion(VARIANT ObjectList, VARIANT* pRegions) {
  if (!pRegions) return E_POINTER;
  return guarded([&]() -> HRESULT {
    OdRxObjectPtrArray curves, regions;
    HRESULT hr = entitiesOf(ObjectList, curves);
    if (FAILED(hr)) return hr;
    if (OdDbRegion::createFromCurves(curves, regions) != eOk) return E_FAIL;
    // One call can yield several regions, so the array is sized by what the kit made and not by
    // the number of curves. Its lower bound is 0.
    SAFEARRAYBOUND bound{ULONG(regions.size()), 0};
    // The array is created before the first region is appended, so running out of memory here
    // leaves the drawing untouched.
    SAFEARRAY* a = SafeArrayCreate(VT_DISPATCH, 1, &bound);
    if (!a) return E_OUTOFMEMORY;
    OdDbBlockTableRecordPtr block = activeLayoutBlock();
    hr = S_OK;
    // The loop stops at the first region that cannot be wrapped. That region and the ones before
    // it are already in the block by then.
    for (LONG i = 0; i < LONG(regions.size()) && SUCCEEDED(hr); ++i) {
      OdDbEntityPtr region = OdDbEntity::cast(regions[unsigned(i)]);
      region->setDatabaseDefaults(block->database(), false);
      block->appendOdDbEntity(region);
      IOrvaRegion* wrapper = nullptr;
      hr = handOut(this, region.get(), &wrapper);
      if (SUCCEEDED(hr)) {
        // SafeArrayPutElement takes its own reference to the wrapper, so the one from handOut is
        // released right after.
        SafeArrayPutElement(a, &i, wrapper);
        wrapper->Release();
      }
    }
    // Set before the result is looked at, because even a failed call may have appended regions by
    // this point.
    if (m_document && !regions.isEmpty()) m_document->SetModifiedFlag(true);
    if (FAILED(hr)) {
      // Destroying the array also releases the wrappers already stored in it, so nothing more has
      // to be released by hand.
      SafeArrayDestroy(a);
      return hr;
    }
    // The client's variant is touched only on success: its former content is freed and ownership
    // of the array passes to it. After an error it still holds what it held before.
    VariantClear(pRegions);
    pRegions->vt = VT_ARRAY | VT_DISPATCH;
    pRegions->parray = a;
    return S_OK;
  });
}

HRESULT CAutoEntities::AddEllipse(IOrvaPoint* Center, IOrvaVector* MajorAxis, double RadiusRatio, IOrvaEllipse** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // Without an axis the default vector goes on to the kit's set, whose refusal is reported as
  // E_INVALIDARG.
  const OdGeVector3d major = MajorAxis ? autoent::readVector(MajorAxis, OdGeVector3d()) : OdGeVector3d();
  const OdGePoint3d center = autoent::readPoint(Center);
  // The ratio as the wrapper's RadiusRatio put takes it; an axis or ratio the kit refuses makes nothing.
  if (!(RadiusRatio > 0.0 && RadiusRatio <= 1.0)) return E_INVALIDARG;
  return guarded([&]() -> HRESULT {
    OdDbBlockTableRecordPtr block = activeLayoutBlock();
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setDatabaseDefaults(block->database(), false);
    // A full ellipse, from 0 to two pi, with the world Z axis as its normal. The length of the
    // major axis vector is the major radius: (4,0,0) with a ratio of 0.5 gives radii of 4 and 2.
    if (ellipse->set(center, OdGeVector3d::kZAxis, major, RadiusRatio, 0.0, 6.283185307179586) != eOk)
      return E_INVALIDARG;
    block->appendOdDbEntity(ellipse);
    if (m_document) m_document->SetModifiedFlag(true);
    return handOut(this, ellipse.get(), pVal);
  });
}

// ---- the leader, the hatch, the image

// Both pointers are checked first and the points read whole; the text is made through this container's
// AddMText. A text that cannot be made ends the member with E_FAIL and leaves nothing behind.
HRESULT CAutoEntities::AddLeader(IOrvaPoints* Points, BSTR Annotation, LeaderType Type, IOrvaLeader** pVal) {
  if (!pVal || !Points) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3dArray vertices;
  if (FAILED(autoent::readPoints(Points, vertices))) return E_FAIL;
  IOrvaPoint* last = nullptr;
  // The annotation is placed at the last vertex. With no vertices there is none, and AddMText
  // receives a null point.
  if (!vertices.isEmpty() && FAILED(autoent::newPoint(vertices.last(), &last))) return E_FAIL;
  IOrvaMText* text = nullptr;
  HRESULT hr = AddMText(last, 0.0, Annotation, &text);
  if (last) last->Release();
  if (FAILED(hr) || !text) return E_FAIL;
  // The leader refers to its annotation by id. That is why the text is made first and already lies
  // in the database when attachAnnotation is called.
  OdDbObjectId textId;
  {
    IOrvaEntity* e = nullptr;
    text->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e));
    if (CAutoEntity* w = e ? dynamic_cast<CAutoEntity*>(e) : nullptr) textId = w->object()->objectId();
    if (e) e->Release();
  }
  // The order matters: Erase needs the wrapper, and after the Release the pointer may no longer be
  // used.
  auto dropText = [&] {
    text->Erase();
    text->Release();
  };
  hr = guarded([&]() -> HRESULT {
    OdDbBlockTableRecordPtr block = activeLayoutBlock();
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    leader->setDatabaseDefaults(block->database(), false);
    for (const OdGePoint3d& p : vertices) leader->appendVertex(p);
    leader->attachAnnotation(textId);
    // Type sets two independent traits: 0 is straight and 1 a spline, both without an arrow head;
    // 2 is straight and 3 a spline, both with one. Another value gives a spline without an arrow
    // head.
    if (Type == 0 || Type == 2) leader->setToStraightLeader();
    else leader->setToSplineLeader();
    if (Type == 2 || Type == 3) leader->enableArrowHead();
    else leader->disableArrowHead();
    block->appendOdDbEntity(leader);
    if (m_document) m_document->SetModifiedFlag(true);
    ATL::CComObject<CAutoLeader>* w = nullptr;
    if (FAILED(ATL::CComObject<CAutoLeader>::CreateInstance(&w))) return E_FAIL;
    w->AddRef();
    IDispatch* self = GetDispatch();
    HRESULT r = w->Init(m_document, self, OdDbObjectPtr(leader));
    if (SUCCEEDED(r)) r = w->QueryInterface(ORVA_UUIDOF(IOrvaLeader), reinterpret_cast<void**>(pVal));
    self->Release();
    w->Release();
    return r;
  });
  // A failure takes the text away together with the reference to it. On success just the reference
  // goes, and the text stays in the drawing as the leader's annotation.
  if (FAILED(hr)) dropText();
  else text->Release();
  return hr;
}

HRESULT CAutoEntities::AddHatch(HatchType PatternType, BSTR PatternName, VARIANT_BOOL Associativity,
                                VARIANT HatchObjectType, IOrvaHatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  bool gradient = false;
  // An optional argument the client leaves out arrives as VT_ERROR, so both that and an empty
  // variant mean an ordinary hatch.
  if (HatchObjectType.vt != VT_ERROR && HatchObjectType.vt != VT_EMPTY) {
    VARIANT n;
    VariantInit(&n);
    // The conversion accepts other number types and numeric strings. A value that cannot be
    // converted is not an error here: it leads to an ordinary hatch as well.
    gradient = SUCCEEDED(VariantChangeType(&n, &HatchObjectType, 0, VT_I4)) && n.lVal == vovGradientObject;
  }
  const OdString name = autoent::fromBstr(PatternName);
  // The pattern types of the wrapper's PatternType put; a gradient reads its type as the gradient's.
  if (!gradient && (PatternType < 0 || PatternType > 2)) return E_INVALIDARG;
  // A user-defined pattern needs a name that begins with _U. The test is case sensitive: _USER
  // passes, while _user, U and an empty name are refused before a hatch is made.
  if (!gradient && PatternType == vovHatchPatternTypeUserDefined &&
      !(name.getLength() >= 2 && name.c_str()[0] == u'_' && name.c_str()[1] == u'U'))
    return E_INVALIDARG;
  return guarded([&]() -> HRESULT {
    OdDbBlockTableRecordPtr block = activeLayoutBlock();
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setDatabaseDefaults(block->database(), false);
    if (gradient) {
      // For a gradient the client's name is the name of the gradient, so the pattern underneath is
      // fixed as SOLID.
      hatch->setPattern(OdDbHatch::kPreDefined, OdString(u"SOLID"));
      hatch->setHatchObjectType(OdDbHatch::kGradientObject);
      hatch->setGradient(OdDbHatch::GradientPatternType(PatternType), name);
      OdCmColor colors[2];
      colors[0].setRGB(255, 255, 255);
      colors[1].setRGB(0, 0, 0);
      // The two stops run from white at 0.0 to black at 1.0. Both arrays must have as many entries
      // as the count passed in the next call.
      const double values[2] = {0.0, 1.0};
      hatch->setGradientColors(2, colors, values);
    } else {
      hatch->setHatchObjectType(OdDbHatch::kHatchObject);
      hatch->setPattern(OdDbHatch::HatchPatternType(PatternType), name);
    }
    // VARIANT_TRUE alone makes the hatch associative. No boundary loops are added in this member,
    // so the client gets a hatch without any.
    hatch->setAssociative(Associativity == VARIANT_TRUE);
    const OdDbObjectId id = block->appendOdDbEntity(hatch);
    if (m_document) m_document->SetModifiedFlag(true);
    // The pointer used for writing is let go before the hatch is opened again by its id, and the
    // wrapper binds to that second opening. The id was kept above for this purpose.
    hatch.release();
    ATL::CComObject<CAutoHatch>* w = nullptr;
    if (FAILED(ATL::CComObject<CAutoHatch>::CreateInstance(&w))) return E_FAIL;
    w->AddRef();
    IDispatch* self = GetDispatch();
    HRESULT r = w->Init(m_document, self, id.safeOpenObject());
    if (SUCCEEDED(r)) r = w->QueryInterface(ORVA_UUIDOF(IOrvaHatch), reinterpret_cast<void**>(pVal));
    self->Release();
    w->Release();
    return r;
  });
}

namespace {
// After the last backslash and before the last dot behind it; a dot before the last backslash is none.
OdString imageName(const OdString& file) {
  // C:\plans\site.v2.png gives site.v2, and C:\plans.old\site gives site, as its only dot lies
  // before the last backslash. A forward slash does not count as a separator and stays in the
  // name.
  const std::u16string f(file.c_str());
  const size_t slash = f.find_last_of(u'\\');
  const size_t from = slash == std::u16string::npos ? 0 : slash + 1;
  size_t dot = f.find_last_of(u'.');
  if (dot == std::u16string::npos || dot < from) dot = f.size();
  return OdString(f.substr(from, dot - from));
}

// The picture's size in pixels from the raster services; 1 by 1 without them or for a file they can't read.
OdGeVector2d pixelSize(const OdString& file) {
  OdRxRasterServicesPtr services = OdRxRasterServices::cast(odrxDynamicLinker()->loadModule(RX_RASTER_SERVICES_APPNAME, true));
  if (!services.isNull()) {
    OdGiRasterImagePtr image = services->loadRasterImage(file);
    // A width of 0 is treated like an unreadable file, because AddImage divides the height by the
    // width. The 1 by 1 answer makes such a picture square.
    if (!image.isNull() && image->pixelWidth() != 0) return OdGeVector2d(image->pixelWidth(), image->pixelHeight());
  }
  return OdGeVector2d(1.0, 1.0);
}
}  // namespace

// One definition per image name in the drawing's image dictionary; the image is ScaleFactor units wide.
HRESULT CAutoEntities::AddImage(BSTR ImageFile, IOrvaPoint* InsertionPoint, double ScaleFactor, double RotationAngle,
                                IOrvaImage** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const OdString file = autoent::fromBstr(ImageFile);
  if (file.isEmpty()) return E_INVALIDARG;
  // The width is ScaleFactor units: none, a negative one or one that is no number makes no image.
  if (!(ScaleFactor > 0.0) || !std::isfinite(ScaleFactor) || !std::isfinite(RotationAngle)) return E_INVALIDARG;
  const OdGePoint3d origin = autoent::readPoint(InsertionPoint);
  return guarded([&]() -> HRESULT {
    OdDbBlockTableRecordPtr block = activeLayoutBlock();
    OdDbDatabase* db = block->database();
    // The dictionary is opened for writing from the start, since a name not yet in it is added
    // below.
    OdDbDictionaryPtr images = OdDbRasterImageDef::createImageDictionary(db).safeOpenObject(OdDb::kForWrite);
    const OdString name = imageName(file);
    const OdGeVector2d pixels = pixelSize(file);
    // A name found here keeps its definition as it is, source file included. Two files of the same
    // name in different folders therefore share the definition of the one that came first.
    OdDbObjectId defId = images->getAt(name);
    if (defId.isNull()) {
      OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
      defId = images->setAt(name, def);
      def->setSourceFileName(file);
      def->setSize(pixels);
      OdDbRasterVariablesPtr vars = OdDbRasterVariables::openRasterVariables(db, OdDb::kForWrite);
      // These settings apply to the drawing as a whole, so they are made along with a new
      // definition and only while the user scale is still 0. A drawing that has a scale keeps its
      // frame and quality settings.
      if (!vars.isNull() && vars->userScale() == 0) {
        vars->setUserScale(1);
        vars->setImageFrame(OdDbRasterVariables::kImageFrameAbove);
        vars->setImageQuality(OdDbRasterVariables::kImageQualityHigh);
      }
    }
    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setDatabaseDefaults(db, false);
    block->appendOdDbEntity(image);
    image->setImageDefId(defId);
    const OdGeVector2d size = image->imageSize();
    // The size known to the image comes first, and the one read from the file fills in when that
    // is not positive. Either way w is above 0 for the division below.
    const double w = size.x > 0 ? size.x : pixels.x, h = size.y > 0 ? size.y : pixels.y;
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(RotationAngle, OdGeVector3d::kZAxis);
    // The two vectors span the whole picture. With 200 by 100 pixels, a ScaleFactor of 10 and no
    // rotation, u is (10,0,0) and v is (0,5,0); turned by a quarter they become (0,10,0) and
    // (-5,0,0).
    const OdGeVector3d u = (turn * OdGeVector3d::kXAxis) * ScaleFactor;
    const OdGeVector3d v = (turn * OdGeVector3d(0.0, h / w, 0.0)) * ScaleFactor;
    image->setOrientation(origin, u, v);
    image->setDisplayOpt(OdDbRasterImage::kShow, true);
    image->setDisplayOpt(OdDbRasterImage::kShowUnAligned, true);
    image->setBrightness(50);
    image->setContrast(50);
    OdGePoint2dArray clip;
    clip.append(OdGePoint2d(0.0, 0.0));
    // A rectangular clip is given by two opposite corners in pixels, so this one covers the full
    // picture and cuts nothing away.
    clip.append(OdGePoint2d(w, h));
    image->setClipBoundary(OdDbRasterImage::kRect, clip);
    if (m_document) m_document->SetModifiedFlag(true);
    return handOut(this, image.get(), pVal);
  });
}

// ---- external references and inserts

HRESULT CAutoEntities::AttachExternalReference(BSTR PathName, BSTR Name, IOrvaPoint* InsertionPoint, double XScale,
                                               double YScale, double ZScale, double Rotation, VARIANT_BOOL bOverlay,
                                               IOrvaExternalReference** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const OdGePoint3d at = autoent::readPoint(InsertionPoint);
  return guarded([&]() -> HRESULT {
    OdDbBlockTableRecordPtr block = activeLayoutBlock();
    // The definition has to exist before the reference, which points to it by id below. Overlay is
    // chosen by VARIANT_TRUE alone; another value attaches.
    OdDbBlockTableRecordPtr xref = OdDbXRefManExt::addNewXRefDefBlock(
        block->database(), autoent::fromBstr(PathName), autoent::fromBstr(Name), bOverlay == VARIANT_TRUE);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    block->appendOdDbEntity(ref);
    ref->setBlockTableRecord(xref->objectId());
    ref->setScaleFactors(OdGeScale3d(XScale, YScale, ZScale));
    ref->setPosition(at);
    ref->setRotation(Rotation);
    if (m_document) m_document->SetModifiedFlag(true);
    // The kit entity is an ordinary block reference, so the wrapper class is named here and not
    // left to WrapEntity as in handOut.
    ATL::CComObject<CAutoExternalReference>* w = nullptr;
    if (FAILED(ATL::CComObject<CAutoExternalReference>::CreateInstance(&w))) return E_FAIL;
    w->AddRef();
    IDispatch* self = GetDispatch();
    HRESULT r = w->Init(m_document, self, OdDbObjectPtr(ref));
    if (SUCCEEDED(r)) r = w->QueryInterface(ORVA_UUIDOF(IOrvaExternalReference), reinterpret_cast<void**>(pVal));
    self->Release();
    w->Release();
    return r;
  });
}

namespace {
OdGeVector3d sysvarVector(IOrvaSysvarManager* vars, const char16_t* name, const OdGeVector3d& otherwise) {
  sds_resbuf rb{};
  // A missing manager, a variable that cannot be read and one that is no point all give the
  // fallback. A two-dimensional point is accepted, with z taken as 0.
  if (!vars || vars->getVar(name, &rb) != RTNORM || (rb.restype != RT3DPOINT && rb.restype != RTPOINT)) return otherwise;
  return OdGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0);
}

// The z axis of the UCS of the document's own drawing. The host's variables are the current drawing's;
// another open drawing keeps a UCS of its own, which the host hands out by the drawing.
OdGeVector3d ucsNormal(IOrvaSysvarManager* vars, COrvaDoc* document) {
  OdGeMatrix3d ucs;
  // If the host has no UCS for the other drawing, the code falls through to the current drawing's
  // variables. A null document takes that way too.
  if (document && !isCurrentDocument(document) && ovedGetUCSOf(document->database(), ucs))
    return ucs.getCsXAxis().crossProduct(ucs.getCsYAxis());
  const OdGeVector3d x = sysvarVector(vars, u"UCSXDIR", OdGeVector3d::kXAxis);
  const OdGeVector3d y = sysvarVector(vars, u"UCSYDIR", OdGeVector3d::kYAxis);
  // With the axes (1,0,0) and (0,0,1) the normal is (0,-1,0). If neither variable can be read, the
  // fallbacks give (0,0,1), the world Z axis.
  return x.crossProduct(y);
}
}  // namespace

// Into this container's own block, whichever layout is current; the block is resolved (and read in from
// a file) first.
HRESULT CAutoEntities::InsertBlock(IOrvaPoint* InsertionPoint, BSTR BlockName, double XScale, double YScale, double ZScale,
                                   double Rotation, IOrvaBlockInsert** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const OdString argument = autoent::fromBstr(BlockName);
  if (argument.isEmpty()) return E_INVALIDARG;
  void* context = nullptr;
  IOrvaEntityManager* entities = getEntityManagerInterface(context);
  IOrvaSysvarManager* vars = getSysvarManagerInterface(context);
  if (!entities || !vars) return E_FAIL;
  OdString name;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  HRESULT hr = ResolveInsertBlockSource(context, db, argument, name);
  // Success codes other than S_OK are turned into E_INVALIDARG. Returned as they are, they would
  // tell the client that the call worked while its pointer is null.
  if (hr != S_OK) return FAILED(hr) ? hr : E_INVALIDARG;
  InsertParameters p;
  // The insert stands in the plane of the drawing's UCS: its extrusion is the z axis of that UCS
  // and not the world's.
  p.setExtrusion(ucsNormal(vars, m_document));
  p.setInsertName(name);
  p.setInsertionPoint(autoent::readPoint(InsertionPoint));
  p.setScale3d(OdGeScale3d(XScale, YScale, ZScale));
  p.setRotation(Rotation);
  p.setSpaceID(GetBlockRecordId());
  OdDbObjectId id;
  // Both signs of success are required, since the id is opened below and a null one would have
  // nothing behind it.
  if (entities->insertBlock(context, p, id) != RTNORM || id.isNull()) return E_FAIL;
  // Marked at once, because the insert is in the drawing from here on, even if wrapping it then
  // fails.
  if (m_document) m_document->SetModifiedFlag(true);
  return guarded([&]() -> HRESULT {
    OdDbObjectPtr ref = id.safeOpenObject(OdDb::kForWrite);
    ATL::CComObject<CAutoBlockInsert>* w = nullptr;
    if (FAILED(ATL::CComObject<CAutoBlockInsert>::CreateInstance(&w))) return E_FAIL;
    w->AddRef();
    IDispatch* self = GetDispatch();
    HRESULT r = w->Init(m_document, self, ref);
    if (SUCCEEDED(r)) r = w->QueryInterface(ORVA_UUIDOF(IOrvaBlockInsert), reinterpret_cast<void**>(pVal));
    self->Release();
    w->Release();
    return r;
  });
}
