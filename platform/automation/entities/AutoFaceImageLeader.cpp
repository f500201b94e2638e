// The wrappers of the 3D face, the raster image and the leader.
#include <cmath>
#include <vector>

#include "AutoEntities.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFace.h"
#include "DbLeader.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbSymbolTable.h"
#include "EntityUtil.h"
#include "OvDoc.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::guarded;
using autoent::kitAs;
using autoent::read;

namespace {

// A new free points collection holding the points; E_OUTOFMEMORY when it or a point cannot be made.
HRESULT newPoints(const std::vector<OdGePoint3d>& list, IOrvaPoints** out) {
  *out = nullptr;
  ATL::CComObject<CAutoPoints>* points = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoints>::CreateInstance(&points))) return E_OUTOFMEMORY;
  points->AddRef();
  points->Init(nullptr);
  HRESULT hr = S_OK;
  for (const OdGePoint3d& p : list) {
    IOrvaPoint* added = nullptr;
    if (FAILED(points->Add(p.x, p.y, p.z, 0, &added)) || !added) {
      hr = E_OUTOFMEMORY;
      break;
    }
    added->Release();
  }
  if (SUCCEEDED(hr)) hr = points->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(out));
  points->Release();
  return hr;
}

// Point i of a collection; false when the collection cannot give it.
bool pointAt(IOrvaPoints* points, int32_t i, OdGePoint3d& at) {
  IOrvaPoint* p = nullptr;
  if (!points || FAILED(points->Item(i, &p)) || !p) return false;
  at = autoent::readPoint(p);
  p->Release();
  return true;
}

// The name of the symbol table record an id names (erased ones too), else empty.
OdString recordName(const OdDbObjectId& id) {
  OdDbObjectPtr o;
  if (id.isNull() || id.openObject(o, OdDb::kForRead, true) != eOk) return OdString();
  OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(o);
  return r.isNull() ? OdString() : r->getName();
}

}  // namespace

// ---- the 3D face

HRESULT CAuto3DFace::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbFace::desc());
}

namespace {
HRESULT edgeVisible(const OdDbObjectPtr& object, int32_t index, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbFace>(object, [&](OdDbFace* f) -> HRESULT {
    bool visible = false;
    if (f->isEdgeVisibleAt(static_cast<OdUInt16>(index), visible) != eOk) return E_INVALIDARG;
    *pVal = visible ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
HRESULT setEdgeVisible(const OdDbObjectPtr& object, int32_t index, bool visible) {
  return edit<OdDbFace>(object, [&](OdDbFace* f) -> HRESULT {
    const OdUInt16 i = static_cast<OdUInt16>(index);
    const OdResult r = visible ? f->makeEdgeVisibleAt(i) : f->makeEdgeInvisibleAt(i);
    return r == eOk ? S_OK : E_INVALIDARG;
  });
}
}  // namespace

// The edge properties take any non-zero value as visible.
#define AUTO_FACE_EDGE_BODY(N)                                                                  \
  HRESULT CAuto3DFace::get_VisibilityEdge##N(VARIANT_BOOL* pVal) { return edgeVisible(m_object, N - 1, pVal); } \
  HRESULT CAuto3DFace::put_VisibilityEdge##N(VARIANT_BOOL v) { return setEdgeVisible(m_object, N - 1, v != 0); }
AUTO_FACE_EDGE_BODY(1)
AUTO_FACE_EDGE_BODY(2)
AUTO_FACE_EDGE_BODY(3)
AUTO_FACE_EDGE_BODY(4)
#undef AUTO_FACE_EDGE_BODY

// Index outside 0 .. 3 (its low 16 bits): E_INVALIDARG.
HRESULT CAuto3DFace::GetInvisibleEdge(int32_t Index, VARIANT_BOOL* pVal) { return edgeVisible(m_object, Index, pVal); }
// Only the automation True makes the edge visible.
HRESULT CAuto3DFace::SetInvisibleEdge(int32_t Index, VARIANT_BOOL State) {
  return setEdgeVisible(m_object, Index, State == VARIANT_TRUE);
}

HRESULT CAuto3DFace::get_Coordinates(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  std::vector<OdGePoint3d> corners(4);
  HRESULT hr = read<OdDbFace>(m_object, [&](OdDbFace* f) -> HRESULT {
    for (OdUInt16 i = 0; i < 4; ++i) f->getVertexAt(i, corners[i]);
    return S_OK;
  });
  return FAILED(hr) ? hr : newPoints(corners, pVal);
}

// The first four points; a missing one (a short or null collection) puts its corner at the origin.
HRESULT CAuto3DFace::put_Coordinates(IOrvaPoints* Coordinates) {
  OdGePoint3d corners[4];
  for (int32_t i = 0; i < 4; ++i)
    if (!pointAt(Coordinates, i, corners[i])) corners[i] = OdGePoint3d();
  for (const OdGePoint3d& p : corners)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return E_INVALIDARG;
  return edit<OdDbFace>(m_object, [&](OdDbFace* f) -> HRESULT {
    for (OdUInt16 i = 0; i < 4; ++i) f->setVertexAt(i, corners[i]);
    return S_OK;
  });
}

// ---- the raster image

HRESULT CAutoImage::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbRasterImage::desc());
}

namespace {
// The image's definition opened as asked; E_FAIL without one.
template <class F>
HRESULT withDefinition(const OdDbObjectPtr& object, OdDb::OpenMode mode, F&& f) {
  return read<OdDbRasterImage>(object, [&](OdDbRasterImage* image) -> HRESULT {
    OdDbObjectPtr o;
    const OdDbObjectId id = image->imageDefId();
    if (id.isNull() || id.openObject(o, mode) != eOk) return E_FAIL;
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(o);
    if (def.isNull()) return E_FAIL;
    return f(def.get());
  });
}

// Reads the placement, lets f change it and writes it back; a placement the kit refuses is E_FAIL.
template <class F>
HRESULT changePlacement(const OdDbObjectPtr& object, F&& f) {
  return edit<OdDbRasterImage>(object, [&](OdDbRasterImage* image) -> HRESULT {
    OdGePoint3d origin;
    OdGeVector3d u, v;
    image->getOrientation(origin, u, v);
    f(origin, u, v);
    return image->setOrientation(origin, u, v) ? S_OK : E_FAIL;
  });
}

HRESULT axisLength(const OdDbObjectPtr& object, double* pVal, bool height) {
  if (!pVal) return E_POINTER;
  return read<OdDbRasterImage>(object, [&](OdDbRasterImage* image) -> HRESULT {
    OdGePoint3d origin;
    OdGeVector3d u, v;
    image->getOrientation(origin, u, v);
    *pVal = (height ? v : u).length();
    return S_OK;
  });
}

// The axis keeps its direction and takes the length; a negative one turns it round. No finite number:
// E_INVALIDARG; 0 (a null axis, which the kit refuses): E_FAIL, nothing changed.
HRESULT setAxisLength(const OdDbObjectPtr& object, double value, bool height) {
  if (!std::isfinite(value)) return E_INVALIDARG;
  return changePlacement(object, [&](OdGePoint3d&, OdGeVector3d& u, OdGeVector3d& v) {
    OdGeVector3d& axis = height ? v : u;
    axis.normalize();
    axis *= value;
  });
}

HRESULT pixels(const OdDbObjectPtr& object, double* pVal, bool height) {
  if (!pVal) return E_POINTER;
  return read<OdDbRasterImage>(object, [&](OdDbRasterImage* image) -> HRESULT {
    const OdGeVector2d size = image->imageSize(false);
    *pVal = height ? size.y : size.x;
    return S_OK;
  });
}
}  // namespace

HRESULT CAutoImage::get_ImageFile(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return withDefinition(m_object, OdDb::kForRead, [&](OdDbRasterImageDef* def) -> HRESULT {
    *pVal = autoent::toBstr(def->sourceFileName());
    return S_OK;
  });
}
// The name only: the picture is not read again, the placement stays.
HRESULT CAutoImage::put_ImageFile(BSTR ImageFile) {
  const OdString name = autoent::fromBstr(ImageFile);
  return withDefinition(m_object, OdDb::kForWrite, [&](OdDbRasterImageDef* def) -> HRESULT {
    def->setSourceFileName(name);
    return S_OK;
  });
}
HRESULT CAutoImage::get_ImageVisibility(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbRasterImage>(m_object, [&](OdDbRasterImage* image) -> HRESULT {
    *pVal = image->isSetDisplayOpt(OdDbRasterImage::kShow) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
// Only the automation True shows it.
HRESULT CAutoImage::put_ImageVisibility(VARIANT_BOOL ImageVisibility) {
  return edit<OdDbRasterImage>(m_object, [&](OdDbRasterImage* image) -> HRESULT {
    image->setDisplayOpt(OdDbRasterImage::kShow, static_cast<int16_t>(ImageVisibility) == -1);
    return S_OK;
  });
}
HRESULT CAutoImage::get_Origin(IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3d origin;
  HRESULT hr = read<OdDbRasterImage>(m_object, [&](OdDbRasterImage* image) -> HRESULT {
    OdGeVector3d u, v;
    image->getOrientation(origin, u, v);
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoint(origin, pVal);
}
// A null point changes nothing.
HRESULT CAutoImage::put_Origin(IOrvaPoint* Origin) {
  if (!Origin) return read<OdDbRasterImage>(m_object, [](OdDbRasterImage*) -> HRESULT { return S_OK; });
  const OdGePoint3d at = autoent::readPoint(Origin);
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return E_INVALIDARG;
  return changePlacement(m_object, [&](OdGePoint3d& origin, OdGeVector3d&, OdGeVector3d&) { origin = at; });
}
HRESULT CAutoImage::get_ImageHeight(double* pVal) { return axisLength(m_object, pVal, true); }
HRESULT CAutoImage::put_ImageHeight(double ImageHeight) { return setAxisLength(m_object, ImageHeight, true); }
HRESULT CAutoImage::get_ImageWidth(double* pVal) { return axisLength(m_object, pVal, false); }
HRESULT CAutoImage::put_ImageWidth(double ImageWidth) { return setAxisLength(m_object, ImageWidth, false); }
HRESULT CAutoImage::get_Height(double* pVal) { return pixels(m_object, pVal, true); }
HRESULT CAutoImage::get_Width(double* pVal) { return pixels(m_object, pVal, false); }

// ---- the leader

HRESULT CAutoLeader::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbLeader::desc());
}

namespace {
// The drawing the names are looked up in: the document's, else the leader's own.
OdDbDatabase* drawingOf(COrvaDoc* document, const OdDbObjectPtr& object) {
  if (document && document->database()) return document->database();
  return object ? object->database() : nullptr;
}

OdDbSymbolTablePtr tableOf(OdDbDatabase* db, OdDbObjectId (OdDbDatabase::*table)() const) {
  if (!db) return OdDbSymbolTablePtr();
  return OdDbSymbolTable::cast((db->*table)().safeOpenObject());
}
}  // namespace

HRESULT CAutoLeader::get_Annotation(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId id;
  HRESULT hr = read<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    id = l->annotationObjId();
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return guarded([&]() -> HRESULT {
    *pVal = autoent::toBstr(recordName(id));
    return S_OK;
  });
}

// The block of that name becomes the annotation; no block of that name (an empty name too) detaches it.
HRESULT CAutoLeader::put_Annotation(BSTR Annotation) {
  const OdString name = autoent::fromBstr(Annotation);
  OdDbDatabase* db = drawingOf(m_document, m_object);
  if (!db) return E_FAIL;
  return edit<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    OdDbSymbolTablePtr blocks = tableOf(db, &OdDbDatabase::getBlockTableId);
    if (blocks.isNull()) return E_FAIL;
    OdDbObjectId record;
    if (!name.isEmpty() && blocks->has(name)) {
      OdDbObjectPtr o;
      if (blocks->getAt(name).openObject(o) == eOk && OdDbBlockTableRecord::cast(o).get()) record = o->objectId();
    }
    if (record.isNull()) l->detachAnnotation();
    else l->attachAnnotation(record);
    return S_OK;
  });
}

HRESULT CAutoLeader::get_Coordinates(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  std::vector<OdGePoint3d> vertices;
  HRESULT hr = read<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    for (int i = 0; i < l->numVertices(); ++i) vertices.push_back(l->vertexAt(i));
    return S_OK;
  });
  return FAILED(hr) ? hr : newPoints(vertices, pVal);
}

// Vertex i takes point i's x and y and point 0's z; the leader keeps its number of vertices (points past
// its last vertex are left over). Every point is read before any vertex moves: a collection that cannot
// give one of its points, or an empty or null one, is E_INVALIDARG with nothing changed.
HRESULT CAutoLeader::put_Coordinates(IOrvaPoints* Coordinates) {
  if (!Coordinates) return E_INVALIDARG;
  int32_t count = 0;
  if (FAILED(Coordinates->get_Count(&count)) || count < 1) return E_INVALIDARG;
  std::vector<OdGePoint3d> list(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (!pointAt(Coordinates, i, list[size_t(i)])) return E_INVALIDARG;
    const OdGePoint3d& p = list[size_t(i)];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (i == 0 && !std::isfinite(p.z))) return E_INVALIDARG;
  }
  const double z = list[0].z;
  return edit<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    const int n = std::min(l->numVertices(), count);
    for (int i = 0; i < n; ++i) l->setVertexAt(i, OdGePoint3d(list[size_t(i)].x, list[size_t(i)].y, z));
    return S_OK;
  });
}

HRESULT CAutoLeader::get_Normal(IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGeVector3d n;
  HRESULT hr = read<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    n = l->normal();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newVector(n, pVal);
}
// A leader's normal is its plane's: not to be set alone.
HRESULT CAutoLeader::put_Normal(IOrvaVector*) { return E_NOINTERFACE; }

HRESULT CAutoLeader::get_StyleName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId id;
  HRESULT hr = read<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    id = l->dimensionStyle();
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return guarded([&]() -> HRESULT {
    *pVal = autoent::toBstr(recordName(id));
    return S_OK;
  });
}

// A name no dimension style has is E_INVALIDARG, the style unchanged.
HRESULT CAutoLeader::put_StyleName(BSTR StyleName) {
  const OdString name = autoent::fromBstr(StyleName);
  OdDbDatabase* db = drawingOf(m_document, m_object);
  if (!db) return E_FAIL;
  return edit<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    OdDbSymbolTablePtr styles = tableOf(db, &OdDbDatabase::getDimStyleTableId);
    if (styles.isNull()) return E_FAIL;
    const OdDbObjectId style = name.isEmpty() ? OdDbObjectId() : styles->getAt(name);
    if (style.isNull()) return E_INVALIDARG;
    l->setDimensionStyle(style);
    return S_OK;
  });
}

HRESULT CAutoLeader::get_Type(LeaderType* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    *pVal = static_cast<LeaderType>((l->isSplined() ? 1 : 0) + (l->hasArrowHead() ? 2 : 0));
    return S_OK;
  });
}

// Any bit but bit 1 makes it splined; 2 and 3 give the arrowhead. No value is refused.
HRESULT CAutoLeader::put_Type(LeaderType Type) {
  const int t = static_cast<int>(Type);
  return edit<OdDbLeader>(m_object, [&](OdDbLeader* l) -> HRESULT {
    if ((t & ~2) != 0) l->setToSplineLeader();
    else l->setToStraightLeader();
    if (t == 2 || t == 3) l->enableArrowHead();
    else l->disableArrowHead();
    return S_OK;
  });
}
