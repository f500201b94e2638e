// The 3D polyline wrapper and the explode every exploding wrapper shares.
#include <vector>

#include "AutoEntities.h"
#include "AutoSelection.h"
#include "Db3dPolyline.h"
#include "DbVertex.h"
#include "EntityUtil.h"

using namespace ORVA_AUTOMATION;
using autoent::guarded;
using autoent::kitAs;

namespace {

// An iterator entry that casts to no 3D polyline vertex arrives as null and counts as not
// defining, so both coordinate methods step over it just as they do over fit vertices.
bool isDefining(const OdDb3dPolylineVertex* v) { return v && v->vertexType() != OdDb::k3dFitVertex; }

// A new vertex of the kind the polyline's own points have: control vertices on a spline-fit polyline.
void appendAt(OdDb3dPolyline* poly, const OdGePoint3d& at) {
  OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
  v->setPosition(at);
  v->setVertexType(poly->polyType() == OdDb::k3dSimplePoly ? OdDb::k3dSimpleVertex : OdDb::k3dControlVertex);
  poly->appendVertex(v);
}

}  // namespace

HRESULT CAuto3DPolyline::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDb3dPolyline::desc());
}

HRESULT CAuto3DPolyline::get_Closed(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  OdDb3dPolyline* poly = kitAs<OdDb3dPolyline>(m_object);
  if (!poly) return E_FAIL;
  return guarded([&]() -> HRESULT {
    *pVal = poly->isClosed() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

// Only the automation True closes it.
HRESULT CAuto3DPolyline::put_Closed(VARIANT_BOOL Closed) {
  OdDb3dPolyline* poly = kitAs<OdDb3dPolyline>(m_object);
  if (!poly) return E_FAIL;
  return guarded([&]() -> HRESULT {
    poly->upgradeOpen();
    // VARIANT_TRUE is -1, so a caller that passes 1 opens the polyline.
    if (Closed == VARIANT_TRUE) poly->makeClosed();
    else poly->makeOpen();
    return S_OK;
  });
}

HRESULT CAuto3DPolyline::get_Coordinates(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDb3dPolyline* poly = kitAs<OdDb3dPolyline>(m_object);
  if (!poly) return E_FAIL;
  ATL::CComObject<CAutoPoints>* points = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoints>::CreateInstance(&points))) return E_OUTOFMEMORY;
  // CreateInstance leaves the count at zero. This reference holds the collection while it is
  // filled, and the Release at the end leaves only the caller's, or frees the collection after a
  // failure.
  points->AddRef();
  points->Init(nullptr);
  HRESULT hr = guarded([&]() -> HRESULT {
    for (OdDbObjectIteratorPtr it = poly->vertexIterator(); !it->done(); it->step()) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(it->entity());
      // Fit vertices are left out, so position i here is the vertex that put_Coordinates moves
      // with point i.
      if (!isDefining(v.get())) continue;
      const OdGePoint3d p = v->position();
      IOrvaPoint* added = nullptr;
      if (FAILED(points->Add(p.x, p.y, p.z, 0, &added))) return E_OUTOFMEMORY;
      added->Release();
    }
    return S_OK;
  });
  if (SUCCEEDED(hr)) hr = points->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(pVal));
  points->Release();
  return hr;
}

// The simple and control vertices take the points in order; fit vertices take none and stay. Vertices
// past the last point go, points past the last vertex come as new vertices.
HRESULT CAuto3DPolyline::put_Coordinates(IOrvaPoints* Coordinates) {
  if (!Coordinates) return E_POINTER;
  OdDb3dPolyline* poly = kitAs<OdDb3dPolyline>(m_object);
  if (!poly) return E_FAIL;
  int32_t count = 0;
  // A negative count has to stop here: cast to size_t for the reserve, -1 would become a huge
  // number.
  if (FAILED(Coordinates->get_Count(&count)) || count < 0) return E_INVALIDARG;
  // All points are read before the polyline is opened for writing, so an item that cannot be had
  // returns E_INVALIDARG with the drawing unchanged.
  std::vector<OdGePoint3d> list;
  list.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    IOrvaPoint* p = nullptr;
    if (FAILED(Coordinates->Item(i, &p)) || !p) return E_INVALIDARG;
    list.push_back(autoent::readPoint(p));
    p->Release();
  }
  return guarded([&]() -> HRESULT {
    poly->upgradeOpen();
    size_t next = 0;
    for (OdDbObjectIteratorPtr it = poly->vertexIterator(); !it->done(); it->step()) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(it->entity());
      if (!isDefining(v.get())) continue;
      // Each vertex is a database object of its own; opening the polyline for writing does not
      // open its vertices.
      v->upgradeOpen();
      // With five defining vertices and three points, the first three move and the last two are
      // erased. With three vertices and five points, all three move, next stops at 3, and the loop
      // below appends points 3 and 4. An empty collection erases every defining vertex.
      if (next < list.size()) v->setPosition(list[next++]);
      else v->erase(true);
    }
    for (; next < list.size(); ++next) appendAt(poly, list[next]);
    return S_OK;
  });
}

HRESULT CAuto3DPolyline::get_Length(double* pVal) {
  if (!pVal) return E_POINTER;
  OdDb3dPolyline* poly = kitAs<OdDb3dPolyline>(m_object);
  if (!poly) return E_FAIL;
  return guarded([&]() -> HRESULT {
    double end = 0.0, dist = 0.0;
    // The length is the distance along the curve at its end parameter; pVal is written only when
    // both calls succeed.
    if (poly->getEndParam(end) != eOk || poly->getDistAtParam(end, dist) != eOk) return E_FAIL;
    *pVal = dist;
    return S_OK;
  });
}

HRESULT CAuto3DPolyline::AppendVertex(IOrvaPoint* Vertex) {
  if (!Vertex) return E_POINTER;
  OdDb3dPolyline* poly = kitAs<OdDb3dPolyline>(m_object);
  if (!poly) return E_FAIL;
  const OdGePoint3d at = autoent::readPoint(Vertex);
  return guarded([&]() -> HRESULT {
    poly->upgradeOpen();
    // On a spline-fit polyline the point becomes a control vertex, so get_Coordinates reports it
    // too.
    appendAt(poly, at);
    return S_OK;
  });
}

// ---- explode

HRESULT explodeEntity(COrvaDoc* document, const OdDbObjectPtr& held, IOrvaSelectionSet** out) {
  // The pieces go into the block that owns the entity, and the entity itself is not erased here.
  // On failure the pieces are erased again.
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!held || held->objectId().isNull()) return E_FAIL;
  // Both live outside the guarded body so that the cleanup below can reach whatever was made
  // before a failure halfway.
  SAFEARRAY* array = nullptr;
  OdDbObjectIdArray ids;
  HRESULT hr = guarded([&]() -> HRESULT {
    OdDbEntityPtr entity = OdDbEntity::cast(held->objectId().safeOpenObject(OdDb::kForWrite));
    if (!entity || entity->ownerId().isNull()) return E_FAIL;
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(entity->ownerId().safeOpenObject(OdDb::kForWrite));
    if (!owner) return E_FAIL;
    if (entity->explodeToBlock(owner.get(), &ids) != eOk) return E_FAIL;
    // The lower bound is 0, so the loop's i serves as index into both ids and the array.
    array = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(ids.size()));
    if (!array) return E_FAIL;
    for (int32_t i = 0; i < int32_t(ids.size()); ++i) {
      OdDbObjectPtr piece = OdDbEntity::cast(ids[size_t(i)].safeOpenObject());
      IDispatch* wrapper = nullptr;
      if (!piece || FAILED(CreateAutoObject(document, nullptr, piece, &wrapper))) return E_FAIL;
      // The array holds its own reference.
      HRESULT put = SafeArrayPutElement(array, &i, wrapper);
      // Released before the result is tested, so a failed put does not leak the wrapper.
      wrapper->Release();
      if (FAILED(put)) return E_FAIL;
    }
    return S_OK;
  });
  ATL::CComObject<CAutoSelectionSet>* set = nullptr;
  if (SUCCEEDED(hr) && FAILED(ATL::CComObject<CAutoSelectionSet>::CreateInstance(&set))) hr = E_FAIL;
  if (FAILED(hr)) {
    // Destroying the array also releases the wrappers already stored in it; slots not yet filled
    // are null.
    if (array) SafeArrayDestroy(array);
    autoent::eraseAll(ids);  // no set: the pieces go again
    return hr;
  }
  set->AddRef();
  set->setDocument(document);
  set->setName(u"_INTERNAL");
  VARIANT items;
  VariantInit(&items);
  items.vt = VT_ARRAY | VT_DISPATCH;
  // The variant owns the array from here: VariantClear destroys it and releases its wrappers, so
  // the later failure path erases only the pieces.
  items.parray = array;
  hr = set->AddItems(items);
  VariantClear(&items);
  if (SUCCEEDED(hr)) hr = set->QueryInterface(ORVA_UUIDOF(IOrvaSelectionSet), reinterpret_cast<void**>(out));
  set->Release();
  if (FAILED(hr)) autoent::eraseAll(ids);
  return hr;
}
