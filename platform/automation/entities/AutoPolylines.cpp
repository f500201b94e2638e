// The wrappers of the polylines and meshes: lightweight polyline, 2D polyline, polyface and polygon mesh.
#include <climits>
#include <vector>

#include "AutoEntities.h"
#include "Db2dPolyline.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbPolyline.h"
#include "EntityUtil.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::getArea;
using autoent::getLength;
using autoent::getReal;
using autoent::kitAs;
using autoent::putReal;
using autoent::read;

namespace {

// A thickness put: below 0 or no finite number changes nothing.
template <class K>
HRESULT putThickness(const OdDbObjectPtr& object, double value) {
  return putReal<K>(object, value, value >= 0.0, &K::setThickness);
}

template <class K>
HRESULT getNormal(const OdDbObjectPtr& object, IOrvaVector** pVal) {
  return autoent::getVector(object, pVal, &K::normal);
}
template <class K>
HRESULT putNormal(const OdDbObjectPtr& object, IOrvaVector* normal) {
  return autoent::putVector(object, normal, OdGeVector3d(0, 0, 1), &K::setNormal);
}

// The vertices of a polyline or mesh of kind V in iterator order (erased ones and other kinds passed
// over), opened as asked.
template <class V, class K>
std::vector<OdSmartPtr<V>> vertices(const K* owner, OdDb::OpenMode mode = OdDb::kForRead) {
  std::vector<OdSmartPtr<V>> out;
  for (OdDbObjectIteratorPtr it = owner->vertexIterator(); !it->done(); it->step())
    if (OdSmartPtr<V> v = V::cast(it->entity(mode)); !v.isNull()) out.push_back(v);
  return out;
}

// The positions of the vertices of kind V that the test takes.
template <class V, class K, class Test>
HRESULT getPositions(const OdDbObjectPtr& object, IOrvaPoints** pVal, Test take) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3dArray list;
  HRESULT hr = read<K>(object, [&](K* k) -> HRESULT {
    for (const OdSmartPtr<V>& v : vertices<V>(k))
      if (take(v.get())) list.append(v->position());
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoints(list, pVal);
}

// The points of a client collection for a put; a collection whose points cannot be read changes nothing.
HRESULT pointsOf(IOrvaPoints* points, OdGePoint3dArray& list) {
  if (!points) return E_POINTER;
  return FAILED(autoent::readPoints(points, list)) ? E_INVALIDARG : S_OK;
}

// Mesh vertices take the points in order; vertices past the last point keep their places, points past the
// last vertex are not used.
template <class V, class K>
HRESULT putPositions(const OdDbObjectPtr& object, IOrvaPoints* points) {
  OdGePoint3dArray list;
  HRESULT hr = pointsOf(points, list);
  if (FAILED(hr)) return hr;
  return edit<K>(object, [&](K* k) -> HRESULT {
    unsigned next = 0;
    for (const OdSmartPtr<V>& v : vertices<V>(k, OdDb::kForWrite)) {
      if (next == list.size()) break;
      v->setPosition(list[next++]);
    }
    return S_OK;
  });
}

template <class K>
HRESULT getClosed(const OdDbObjectPtr& object, VARIANT_BOOL* pVal) {
  return autoent::getBool<K>(object, pVal, &K::isClosed);
}

}  // namespace

// ---- the lightweight polyline

HRESULT CAutoLWPolyline::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbPolyline::desc());
}

HRESULT CAutoLWPolyline::get_Area(double* pVal) { return getArea(m_object, pVal); }
HRESULT CAutoLWPolyline::get_Length(double* pVal) { return getLength(m_object, pVal); }
HRESULT CAutoLWPolyline::get_Closed(VARIANT_BOOL* pVal) { return getClosed<OdDbPolyline>(m_object, pVal); }
HRESULT CAutoLWPolyline::put_Closed(VARIANT_BOOL Closed) {
  return edit<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    p->setClosed(Closed == VARIANT_TRUE);
    return S_OK;
  });
}

// World points of the vertices.
HRESULT CAutoLWPolyline::get_Coordinates(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3dArray list;
  HRESULT hr = read<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    for (unsigned i = 0; i < p->numVerts(); ++i) {
      OdGePoint3d q;
      p->getPointAt(i, q);
      list.append(q);
    }
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoints(list, pVal);
}

// The x and y of each point become the plane position of the vertex of its index; vertices past the last
// point go, points past the last vertex come with bulge 0 and the default widths. Bulges and widths of
// the vertices that stay are kept.
HRESULT CAutoLWPolyline::put_Coordinates(IOrvaPoints* Coordinates) {
  OdGePoint3dArray list;
  HRESULT hr = pointsOf(Coordinates, list);
  if (FAILED(hr)) return hr;
  return edit<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    for (unsigned i = 0; i < list.size(); ++i) {
      const OdGePoint2d at(list[i].x, list[i].y);
      if (i < p->numVerts()) p->setPointAt(i, at);
      else p->addVertexAt(i, at, 0.0, -1.0, -1.0, 0);
    }
    while (p->numVerts() > list.size()) p->removeVertexAt(p->numVerts() - 1);
    return S_OK;
  });
}

HRESULT CAutoLWPolyline::get_Normal(IOrvaVector** pVal) { return getNormal<OdDbPolyline>(m_object, pVal); }
HRESULT CAutoLWPolyline::put_Normal(IOrvaVector* Normal) { return putNormal<OdDbPolyline>(m_object, Normal); }
HRESULT CAutoLWPolyline::get_Thickness(double* pVal) {
  return getReal<OdDbPolyline>(m_object, pVal, &OdDbPolyline::thickness);
}
HRESULT CAutoLWPolyline::put_Thickness(double Thickness) { return putThickness<OdDbPolyline>(m_object, Thickness); }

// The point's x and y in the polyline's plane become a new vertex at Index (widths and bulge 0); the other
// vertices keep their places, widths and bulges. Index past the last vertex leaves no place: E_FAIL.
HRESULT CAutoLWPolyline::AddVertex(int32_t Index, IOrvaPoint* Point) {
  if (!Point) return E_INVALIDARG;
  const OdGePoint3d at = autoent::readPoint(Point);
  return edit<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    if (p->numVerts() == 0) return E_INVALIDARG;
    if (Index < 0 || unsigned(Index) > p->numVerts()) return E_FAIL;
    p->addVertexAt(unsigned(Index), OdGePoint2d(at.x, at.y), 0.0, 0.0, 0.0, 0);
    return S_OK;
  });
}

namespace {
bool outside(const OdDbPolyline* p, int32_t index) { return index < 0 || unsigned(index) >= p->numVerts(); }
}  // namespace

HRESULT CAutoLWPolyline::GetBulge(int32_t Index, double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    if (outside(p, Index)) return E_INVALIDARG;
    *pVal = p->getBulgeAt(unsigned(Index));
    return S_OK;
  });
}

HRESULT CAutoLWPolyline::GetWidth(int32_t Index, double* StartWidth, double* EndWidth) {
  if (!StartWidth || !EndWidth) return E_POINTER;
  return read<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    if (outside(p, Index)) return E_INVALIDARG;
    p->getWidthsAt(unsigned(Index), *StartWidth, *EndWidth);
    return S_OK;
  });
}

HRESULT CAutoLWPolyline::SetBulge(int32_t Index, double Bulge) {
  if (!std::isfinite(Bulge)) return E_INVALIDARG;
  return edit<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    if (outside(p, Index)) return E_INVALIDARG;
    p->setBulgeAt(unsigned(Index), Bulge);
    return S_OK;
  });
}

// Widths as given, negative ones included.
HRESULT CAutoLWPolyline::SetWidth(int32_t SegmentIndex, double StartWidth, double EndWidth) {
  if (!std::isfinite(StartWidth) || !std::isfinite(EndWidth)) return E_INVALIDARG;
  return edit<OdDbPolyline>(m_object, [&](OdDbPolyline* p) -> HRESULT {
    if (outside(p, SegmentIndex)) return E_INVALIDARG;
    p->setWidthsAt(unsigned(SegmentIndex), StartWidth, EndWidth);
    return S_OK;
  });
}

// ---- the 2D polyline

namespace {
// The vertices the points stand for: simple and spline control vertices; fit vertices are the kit's.
bool isDefining(const OdDb2dVertex* v) {
  return v->vertexType() == OdDb::k2dVertex || v->vertexType() == OdDb::k2dSplineCtlVertex;
}

// The vertex at Index counting every kind, opened as asked; E_INVALIDARG outside the vertices.
template <class F>
HRESULT atVertex(const OdDbObjectPtr& object, int32_t index, OdDb::OpenMode mode, F&& f) {
  return read<OdDb2dPolyline>(object, [&](OdDb2dPolyline* p) -> HRESULT {
    if (index < 0) return E_INVALIDARG;
    if (mode == OdDb::kForWrite) p->upgradeOpen();
    std::vector<OdDb2dVertexPtr> vs = vertices<OdDb2dVertex>(p, mode);
    if (std::size_t(index) >= vs.size()) return E_INVALIDARG;
    return f(vs[std::size_t(index)].get());
  });
}
}  // namespace

HRESULT CAutoPolyline::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDb2dPolyline::desc());
}

// A failing query is E_FAIL, as the lightweight polyline's (not whatever the out value held).
HRESULT CAutoPolyline::get_Area(double* pVal) { return getArea(m_object, pVal); }
HRESULT CAutoPolyline::get_Length(double* pVal) { return getLength(m_object, pVal); }
HRESULT CAutoPolyline::get_Closed(VARIANT_BOOL* pVal) { return getClosed<OdDb2dPolyline>(m_object, pVal); }
HRESULT CAutoPolyline::put_Closed(VARIANT_BOOL Closed) {
  return autoent::putFlag<OdDb2dPolyline>(m_object, Closed, &OdDb2dPolyline::makeClosed, &OdDb2dPolyline::makeOpen);
}

// Plane positions as the vertices keep them (the elevation as z).
HRESULT CAutoPolyline::get_Coordinates(IOrvaPoints** pVal) {
  return getPositions<OdDb2dVertex, OdDb2dPolyline>(m_object, pVal, isDefining);
}

// The simple and control vertices take the points in order, all at the z of the first point; other
// vertices take none and stay. Vertices past the last point go, points past the last vertex come as new
// vertices (control vertices on a fitted or spline polyline).
HRESULT CAutoPolyline::put_Coordinates(IOrvaPoints* Coordinates) {
  OdGePoint3dArray list;
  HRESULT hr = pointsOf(Coordinates, list);
  if (FAILED(hr)) return hr;
  const double z = list.isEmpty() ? 0.0 : list[0].z;
  for (OdGePoint3d& p : list) p.z = z;
  return edit<OdDb2dPolyline>(m_object, [&](OdDb2dPolyline* p) -> HRESULT {
    unsigned next = 0;
    for (const OdDb2dVertexPtr& v : vertices<OdDb2dVertex>(p, OdDb::kForWrite)) {
      if (!isDefining(v.get())) continue;
      if (next < list.size()) v->setPosition(list[next++]);
      else v->erase();
    }
    for (; next < list.size(); ++next) {
      OdDb2dVertexPtr v = OdDb2dVertex::createObject();
      v->setPosition(list[next]);
      v->setVertexType(p->polyType() == OdDb::k2dSimplePoly ? OdDb::k2dVertex : OdDb::k2dSplineCtlVertex);
      p->appendVertex(v);
    }
    return S_OK;
  });
}

HRESULT CAutoPolyline::get_Normal(IOrvaVector** pVal) { return getNormal<OdDb2dPolyline>(m_object, pVal); }
HRESULT CAutoPolyline::put_Normal(IOrvaVector* Normal) { return putNormal<OdDb2dPolyline>(m_object, Normal); }
HRESULT CAutoPolyline::get_Thickness(double* pVal) {
  return getReal<OdDb2dPolyline>(m_object, pVal, &OdDb2dPolyline::thickness);
}
HRESULT CAutoPolyline::put_Thickness(double Thickness) { return putThickness<OdDb2dPolyline>(m_object, Thickness); }

HRESULT CAutoPolyline::get_Type(PolylineType* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDb2dPolyline>(m_object, [&](OdDb2dPolyline* p) -> HRESULT {
    *pVal = PolylineType(p->polyType());
    return S_OK;
  });
}

// The value goes to the kit unchecked; a kind the kit does not have it refuses (E_FAIL, nothing changed).
HRESULT CAutoPolyline::put_Type(PolylineType Type) {
  return edit<OdDb2dPolyline>(m_object, [&](OdDb2dPolyline* p) -> HRESULT {
    p->setPolyType(OdDb::Poly2dType(Type));
    return S_OK;
  });
}

HRESULT CAutoPolyline::AppendVertex(IOrvaPoint* Vertex) {
  if (!Vertex) return E_POINTER;
  const OdGePoint3d at = autoent::readPoint(Vertex);
  return edit<OdDb2dPolyline>(m_object, [&](OdDb2dPolyline* p) -> HRESULT {
    OdDb2dVertexPtr v = OdDb2dVertex::createObject();
    v->setPosition(at);
    p->appendVertex(v);
    return S_OK;
  });
}

HRESULT CAutoPolyline::GetBulge(int32_t Index, double* pVal) {
  if (!pVal) return E_POINTER;
  return atVertex(m_object, Index, OdDb::kForRead, [&](OdDb2dVertex* v) -> HRESULT {
    *pVal = v->bulge();
    return S_OK;
  });
}

HRESULT CAutoPolyline::GetWidth(int32_t Index, double* StartWidth, double* EndWidth) {
  if (!StartWidth || !EndWidth) return E_POINTER;
  return atVertex(m_object, Index, OdDb::kForRead, [&](OdDb2dVertex* v) -> HRESULT {
    *StartWidth = v->startWidth();
    *EndWidth = v->endWidth();
    return S_OK;
  });
}

HRESULT CAutoPolyline::SetBulge(int32_t Index, double Bulge) {
  if (!std::isfinite(Bulge)) return E_INVALIDARG;
  return atVertex(m_object, Index, OdDb::kForWrite, [&](OdDb2dVertex* v) -> HRESULT {
    v->setBulge(Bulge);
    return S_OK;
  });
}

HRESULT CAutoPolyline::SetWidth(int32_t SegmentIndex, double StartWidth, double EndWidth) {
  if (!std::isfinite(StartWidth) || !std::isfinite(EndWidth)) return E_INVALIDARG;
  return atVertex(m_object, SegmentIndex, OdDb::kForWrite, [&](OdDb2dVertex* v) -> HRESULT {
    v->setStartWidth(StartWidth);
    v->setEndWidth(EndWidth);
    return S_OK;
  });
}

// ---- the polyface mesh

HRESULT CAutoPolyfaceMesh::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbPolyFaceMesh::desc());
}

HRESULT CAutoPolyfaceMesh::get_Coordinates(IOrvaPoints** pVal) {
  return getPositions<OdDbPolyFaceMeshVertex, OdDbPolyFaceMesh>(m_object, pVal,
                                                                [](const OdDbPolyFaceMeshVertex*) { return true; });
}
HRESULT CAutoPolyfaceMesh::put_Coordinates(IOrvaPoints* Coordinates) {
  return putPositions<OdDbPolyFaceMeshVertex, OdDbPolyFaceMesh>(m_object, Coordinates);
}

namespace {
template <class K>
HRESULT getCount(const OdDbObjectPtr& object, int32_t* pVal, OdInt16 (K::*value)() const) {
  if (!pVal) return E_POINTER;
  return read<K>(object, [&](K* k) -> HRESULT {
    *pVal = (k->*value)();
    return S_OK;
  });
}
// A 16-bit value of the kit from a 32-bit one: its low 16 bits, unchecked.
template <class K>
HRESULT putCount(const OdDbObjectPtr& object, int32_t value, void (K::*set)(OdInt16)) {
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(static_cast<OdInt16>(static_cast<uint16_t>(value & 0xFFFF)));
    return S_OK;
  });
}
}  // namespace

HRESULT CAutoPolyfaceMesh::get_NumberOfVertices(int32_t* pVal) {
  return getCount(m_object, pVal, &OdDbPolyFaceMesh::numVertices);
}
HRESULT CAutoPolyfaceMesh::get_NumberOfFaces(int32_t* pVal) {
  return getCount(m_object, pVal, &OdDbPolyFaceMesh::numFaces);
}

// ---- the polygon mesh

HRESULT CAutoPolygonMesh::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbPolygonMesh::desc());
}

HRESULT CAutoPolygonMesh::get_Coordinates(IOrvaPoints** pVal) {
  return getPositions<OdDbPolygonMeshVertex, OdDbPolygonMesh>(m_object, pVal,
                                                              [](const OdDbPolygonMeshVertex*) { return true; });
}
HRESULT CAutoPolygonMesh::put_Coordinates(IOrvaPoints* Coordinates) {
  return putPositions<OdDbPolygonMeshVertex, OdDbPolygonMesh>(m_object, Coordinates);
}
HRESULT CAutoPolygonMesh::get_MClose(VARIANT_BOOL* pVal) {
  return autoent::getBool<OdDbPolygonMesh>(m_object, pVal, &OdDbPolygonMesh::isMClosed);
}
HRESULT CAutoPolygonMesh::put_MClose(VARIANT_BOOL MClose) {
  return autoent::putFlag<OdDbPolygonMesh>(m_object, MClose, &OdDbPolygonMesh::makeMClosed, &OdDbPolygonMesh::makeMOpen);
}
HRESULT CAutoPolygonMesh::get_MDensity(int32_t* pVal) {
  return getCount(m_object, pVal, &OdDbPolygonMesh::mSurfaceDensity);
}
HRESULT CAutoPolygonMesh::put_MDensity(int32_t MDensity) {
  return putCount(m_object, MDensity, &OdDbPolygonMesh::setMSurfaceDensity);
}
HRESULT CAutoPolygonMesh::get_MVertexCount(int32_t* pVal) { return getCount(m_object, pVal, &OdDbPolygonMesh::mSize); }
HRESULT CAutoPolygonMesh::get_NClose(VARIANT_BOOL* pVal) {
  return autoent::getBool<OdDbPolygonMesh>(m_object, pVal, &OdDbPolygonMesh::isNClosed);
}
HRESULT CAutoPolygonMesh::put_NClose(VARIANT_BOOL NClose) {
  return autoent::putFlag<OdDbPolygonMesh>(m_object, NClose, &OdDbPolygonMesh::makeNClosed, &OdDbPolygonMesh::makeNOpen);
}
HRESULT CAutoPolygonMesh::get_NDensity(int32_t* pVal) {
  return getCount(m_object, pVal, &OdDbPolygonMesh::nSurfaceDensity);
}
HRESULT CAutoPolygonMesh::put_NDensity(int32_t NDensity) {
  return putCount(m_object, NDensity, &OdDbPolygonMesh::setNSurfaceDensity);
}
HRESULT CAutoPolygonMesh::get_NVertexCount(int32_t* pVal) { return getCount(m_object, pVal, &OdDbPolygonMesh::nSize); }

HRESULT CAutoPolygonMesh::get_Type(PolygonMeshType* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbPolygonMesh>(m_object, [&](OdDbPolygonMesh* m) -> HRESULT {
    *pVal = PolygonMeshType(m->polyMeshType());
    return S_OK;
  });
}

// Only the four kinds of the type library.
HRESULT CAutoPolygonMesh::put_Type(PolygonMeshType Type) {
  if (Type != vovSimpleMesh && Type != vovQuadSurfaceMesh && Type != vovCubicSurfaceMesh &&
      Type != vovBezierSurfaceMesh)
    return E_INVALIDARG;
  return edit<OdDbPolygonMesh>(m_object, [&](OdDbPolygonMesh* m) -> HRESULT {
    m->setPolyMeshType(OdDb::PolyMeshType(Type));
    return S_OK;
  });
}

// New simple vertices at the points, in order; the M and N sizes stay.
HRESULT CAutoPolygonMesh::AppendVertex(IOrvaPoints* Vertices) {
  OdGePoint3dArray list;
  HRESULT hr = pointsOf(Vertices, list);
  if (FAILED(hr)) return hr;
  return edit<OdDbPolygonMesh>(m_object, [&](OdDbPolygonMesh* m) -> HRESULT {
    for (const OdGePoint3d& p : list) {
      OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
      v->setPosition(p);
      v->setVertexType(OdDb::k3dSimpleVertex);
      m->appendVertex(v);
    }
    return S_OK;
  });
}
