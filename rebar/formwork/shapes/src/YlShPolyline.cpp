/*
 * Implements a drawing entity that keeps a polyline as its own world-space vertices, bulges,
 * normal and closed flag, and borrows the kit's OdDbPolyline for the geometry work. Most geometric
 * services follow one path: CreatePoly builds a temporary kit polyline from the members, the kit
 * answers or edits it, and after an edit the result is copied back, mainly through setParams.
 * Coincident neighbouring vertices are merged on the way out, so an edit can leave the entity with
 * fewer vertices than before. Grip editing also depends on m_gripCount, which marks where kit
 * grips end and the entity's own segment grips begin.
 */
#include "YlShPolyline.h"

#include <algorithm>
#include <cmath>

#include "Ge/GeExtents3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GePlane.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OvEd.h"
#include "ShapeCommon.h"
#include "YlShCurveFallback.h"

using namespace ylsh;

ODRX_DXF_DEFINE_MEMBERS(YlShPolyline, YlShEntity, DBOBJECT_CONSTR, 31, 1, 0, u"YLSHPOLYLINENEW",
                        u"YlShPolyline | Description: MOBREL+ RC")

namespace {

// Which vertices the kit polyline keeps: the first, and each one whose plan point differs from the
// point of the vertex just before it.
std::vector<bool> keptVertices(const OdGePoint3dArray& vertices, const OdGeVector3d& normal,
                               std::vector<OdGePoint2d>* plan, double* elevation) {
  // Both outputs run parallel to the input: plan receives a point for dropped vertices too, so
  // kept[i] and plan[i] share the index of vertices[i].
  std::vector<bool> kept(vertices.size(), false);
  const sds_point n = {normal.x, normal.y, normal.z};
  OdGePoint2d previous;
  for (unsigned i = 0; i < vertices.size(); ++i) {
    const sds_point w = {vertices[i].x, vertices[i].y, vertices[i].z};
    sds_point e = {0.0, 0.0, 0.0};
    ovdbWcs2Ecs(w, e, n, false);
    // The kit polyline is planar and has a single elevation, so the first vertex supplies it and
    // the plane heights of later ones are not used.
    if (i == 0 && elevation) *elevation = e[2];
    const OdGePoint2d p(e[0], e[1]);
    // The first vertex has no predecessor and is always kept, so a non-empty input yields at least
    // one kept vertex.
    kept[i] = i == 0 || !p.isEqualTo(previous, OdGeContext::gTol);
    if (plan) plan->push_back(p);
    previous = p;
  }
  return kept;
}

}  // namespace

YlShPolyline::YlShPolyline() = default;

YlShPolyline::YlShPolyline(const OdDbPolyline& polyline) {
  for (unsigned i = 0; i < polyline.numVerts(); ++i) {
    OdGePoint3d p;
    polyline.getPointAt(i, p);
    m_vertices.append(p);
    m_bulges.append(polyline.getBulgeAt(i));
  }
  m_normal = polyline.normal();
  m_closed = polyline.isClosed();
  setParamsFrom(&polyline);
}

YlShPolyline::~YlShPolyline() = default;

// ---- the kit polyline

OdDbPolyline* YlShPolyline::CreatePoly() const {
  // An empty shape gives null, as does an OdError thrown by the kit below; the callers here test
  // for null before they use the result.
  if (m_vertices.isEmpty()) return nullptr;
  try {
    std::vector<OdGePoint2d> plan;
    double elevation = 0.0;
    const std::vector<bool> kept = keptVertices(m_vertices, m_normal, &plan, &elevation);
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    // j numbers the kit vertices and i the stored ones. They part as soon as one is dropped: for
    // points A, A, B the kit polyline has A at 0 and B at 1, while B is stored at 2.
    unsigned j = 0;
    for (unsigned i = 0; i < m_vertices.size(); ++i) {
      if (!kept[i]) continue;
      // The bulge array may be shorter than the vertex array; a vertex without an entry starts a
      // straight segment.
      const double bulge = i < m_bulges.size() ? m_bulges[i] : 0.0;
      pl->addVertexAt(j++, plan[i], bulge, -1.0, -1.0, 0);
    }
    // This has to come before setNormal. While the plane is still the XY plane, a shift along Z
    // changes only the elevation; once the polyline is tilted, the same shift would also move it
    // within its plane.
    if (pl->normal().isEqualTo(OdGeVector3d::kZAxis))
      pl->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, elevation)));
    pl->setNormal(m_normal);
    pl->setClosed(m_closed);
    OdDbPolyline* raw = pl.get();
    // The local smart pointer drops its reference on return, so an extra one is added for the
    // caller, who then owns it.
    raw->addRef();
    return raw;
  } catch (const OdError&) {
    return nullptr;
  }
}

// Attaching takes over the reference that CreatePoly added instead of adding another, so the
// temporary polyline is freed with the last smart pointer.
OdDbPolylinePtr YlShPolyline::CreatePolyPtr() const { return OdDbPolylinePtr(CreatePoly(), kOdRxObjAttach); }

void YlShPolyline::set(OdGePoint3dArray vertices, OdGeDoubleArray bulges, OdGeVector3d normal, bool closed) {
  m_vertices = vertices;
  m_bulges = bulges;
  m_normal = normal;
  m_closed = closed;
}

// Replaces the whole geometry with that of a kit polyline, which must not be null. Callers pass
// one they have just edited, so vertices merged in CreatePoly disappear from the members here. It
// does no write check itself; the editing methods do that before they call it.
void YlShPolyline::setParams(const OdDbPolyline* pl) {
  OdGePoint3dArray vertices;
  OdGeDoubleArray bulges;
  for (unsigned i = 0; i < pl->numVerts(); ++i) {
    OdGePoint3d p;
    pl->getPointAt(i, p);
    vertices.append(p);
    bulges.append(pl->getBulgeAt(i));
  }
  set(vertices, bulges, pl->normal(), pl->isClosed());
}

// ---- access

unsigned int YlShPolyline::numVerts() const {
  assertReadEnabled();
  return m_vertices.size();
}

double YlShPolyline::getBulgeAt(unsigned int index) const {
  assertReadEnabled();
  return m_bulges[index];
}

void YlShPolyline::getPointAt(unsigned int index, OdGePoint3d& point) const {
  assertReadEnabled();
  point = m_vertices[index];
}

OdGeVector3d YlShPolyline::normal() const {
  assertReadEnabled();
  return m_normal;
}

bool YlShPolyline::isClosed() const {
  assertReadEnabled();
  return m_closed;
}

// The index goes to the kit polyline unchanged, so it counts vertices after merging. If no kit
// polyline can be built, arc is left as the caller passed it.
void YlShPolyline::getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const {
  assertReadEnabled();
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (!pl.isNull()) pl->getArcSegAt(index, arc);
}

void YlShPolyline::getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const {
  assertReadEnabled();
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (!pl.isNull()) pl->getLineSegAt(index, line);
}

// A shape that yields no kit polyline reports kEmpty, the same as a segment type rather than an
// error.
OdDbPolyline::SegType YlShPolyline::segType(unsigned int index) const {
  assertReadEnabled();
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return OdDbPolyline::kEmpty;
  return pl->segType(index);
}

// ---- filing

OdResult YlShPolyline::dwgInFields(OdDbDwgFiler*) { return eOk; }
// The standard DWG and DXF filers carry no data and the readers report success; the geometry
// travels through grDwgOutFields and grDwgInFields instead.
void YlShPolyline::dwgOutFields(OdDbDwgFiler*) const {}
OdResult YlShPolyline::dxfInFields(OdDbDxfFiler*) { return eOk; }
void YlShPolyline::dxfOutFields(OdDbDxfFiler*) const {}

// The order of the fields is the format: base data, frame, grip count, vertex count, one point and
// bulge per vertex, normal, closed flag. grDwgInFields reads the same sequence, so a change on one
// side needs the same change on the other.
void YlShPolyline::grDwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShEntity::grDwgOutFields(filer);
  writeFrame(filer, m_version);
  filer->wrInt32(m_gripCount);
  filer->wrInt32(static_cast<OdInt32>(m_vertices.size()));
  for (unsigned i = 0; i < m_vertices.size(); ++i) {
    filer->wrPoint3d(m_vertices[i]);
    // A missing bulge is written as zero, so the stream holds exactly one bulge for each point and
    // the reader needs no second count.
    filer->wrDouble(i < m_bulges.size() ? m_bulges[i] : 0.0);
  }
  filer->wrVector3d(m_normal);
  filer->wrBool(m_closed);
}

OdResult YlShPolyline::grDwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  return guarded([&]() -> OdResult {
    OdResult r = YlShEntity::grDwgInFields(filer);
    if (r != eOk) return r;
    r = readFrame(filer, m_version);
    if (r != eOk) return r;
    const OdInt32 grips = filer->rdInt32();
    const OdInt32 n = filer->rdInt32();
    // A count the stream cannot hold is damage, not a polyline: every vertex takes more than a byte.
    if (n < 0 || static_cast<OdUInt64>(n) > remainingBytes(filer)) return eInvalidInput;
    // Points and bulges are collected in locals first, so a read that throws halfway leaves the
    // stored geometry and grip count as they were.
    OdGePoint3dArray vertices;
    OdGeDoubleArray bulges;
    for (OdInt32 i = 0; i < n; ++i) {
      vertices.append(filer->rdPoint3d());
      bulges.append(filer->rdDouble());
    }
    const OdGeVector3d normal = filer->rdVector3d();
    const bool closed = filer->rdBool();
    m_gripCount = grips;
    m_vertices.append(vertices);
    m_bulges.append(bulges);
    m_normal = normal;
    m_closed = closed;
    return eOk;
  });
}

// ---- drawing

namespace {

// A template because world and viewport drawing hand over different geometry classes that take the
// same calls. Each vertex i stands for the segment that starts there, and the last one has a
// segment only when the polyline is closed.
template <class Geometry>
void drawSegments(const YlShPolyline* shape, const OdGePoint3dArray& v, const OdGeDoubleArray& b, bool closed,
                  Geometry& geometry) {
  const unsigned n = v.size();
  for (unsigned i = 0; i < n; ++i) {
    const double bulge = i < b.size() ? b[i] : 0.0;
    const bool hasSegment = i + 1 < n || closed;
    if (bulge != 0.0) {  // NaN counts as an arc
      if (!hasSegment) continue;
      try {
        OdGeCircArc3d arc;
        shape->getArcSegAt(i, arc);
        OdGeInterval range(1e-12);
        arc.getInterval(range);
        // The kit is given an arc as three points, so the middle one is evaluated halfway through
        // the parameter range; a range from 0 to 2 gives parameter 1.
        const OdGePoint3d mid = arc.evalPoint(range.lowerBound() + (range.upperBound() - range.lowerBound()) / 2.0);
        geometry.circularArc(arc.startPoint(), mid, arc.endPoint(), kOdGiArcSimple);
      } catch (const OdError&) {
        // The kit polyline has no arc there (its vertices were merged): nothing to draw.
      }
      continue;
    }
    if (i + 1 < n) {
      const OdGePoint3d seg[2] = {v[i], v[i + 1]};
      geometry.polyline(2, seg, nullptr, -1);
    } else if (closed) {
      const OdGePoint3d seg[2] = {v[i], v[0]};
      geometry.polyline(2, seg, nullptr, -1);
    }
  }
}

}  // namespace

bool YlShPolyline::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGiSubEntityTraits& traits = wd->subEntityTraits();
  // Traits apply to geometry issued after them, so all four are set before the first segment is
  // drawn.
  traits.setColor(colorIndex());
  traits.setLayer(layerId());
  traits.setLineType(linetypeId());
  traits.setLineTypeScale(linetypeScale());
  drawSegments(this, m_vertices, m_bulges, m_closed, wd->geometry());
  return true;
}

void YlShPolyline::subViewportDraw(OdGiViewportDraw* vd) const {
  drawSegments(this, m_vertices, m_bulges, m_closed, vd->geometry());
}

void YlShPolyline::saveAs(OdGiWorldDraw* wd, int) const { worldDraw(wd); }

void YlShPolyline::subList() const {}

// ---- grips and stretch

OdResult YlShPolyline::findGripCount() const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  OdGePoint3dArray grips;
  const OdResult r = pl->getGripPoints(grips);
  if (r != eOk) return r;
  m_gripCount = static_cast<OdInt32>(grips.size());
  return eOk;
}

// The order of the result is a contract with subMoveGripPointsAt: the kit's grips first, then one
// midpoint for each straight segment in vertex order. An open, straight polyline of three vertices
// whose kit lists one grip per vertex gets indices 0 to 2 from the kit and midpoints at 3 and 4.
OdResult YlShPolyline::subGetGripPoints(OdGePoint3dArray& gripPoints) const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  OdGePoint3dArray kit;
  const OdResult r = pl->getGripPoints(kit);
  if (r != eOk) return r;
  m_gripCount = static_cast<OdInt32>(kit.size());
  gripPoints.append(kit);
  const unsigned n = m_vertices.size();
  for (unsigned i = 0; i < n; ++i) {
    // Arc segments get no midpoint here, so they must not be counted when a segment grip is mapped
    // back to its vertices.
    if ((i < m_bulges.size() ? m_bulges[i] : 0.0) != 0.0) continue;
    if (i + 1 < n) {
      gripPoints.append(m_vertices[i] + (m_vertices[i + 1] - m_vertices[i]) * 0.5);
    } else if (m_closed) {
      gripPoints.append(m_vertices[i] + (m_vertices[0] - m_vertices[i]) * 0.5);
    }
  }
  return eOk;
}

OdResult YlShPolyline::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (m_vertices.isEmpty()) return eInvalidInput;
  // The value -1 means the grips have not been counted yet. Without the count, an index cannot be
  // classed as a kit grip or a segment grip.
  if (m_gripCount == -1) {
    const OdResult r = findGripCount();
    if (r != eOk) return r;
  }
  // Several grips are moved one at a time, each on a kit polyline rebuilt from the previous
  // result. A failure therefore stops the loop but leaves the earlier moves in place; an empty
  // list changes nothing and returns eOk.
  if (indices.size() != 1) {
    for (unsigned i = 0; i < indices.size(); ++i) {
      OdDbPolylinePtr pl = CreatePolyPtr();
      if (pl.isNull()) return eInvalidInput;
      OdIntArray one;
      one.append(indices[i]);
      const OdResult r = pl->moveGripPointsAt(one, offset);
      if (r != eOk) return r;
      setParams(pl.get());
    }
    return eOk;
  }
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  const int k = indices[0];
  if (k <= m_gripCount - 1) {
    const OdResult r = pl->moveGripPointsAt(indices, offset);
    if (r == eOk) setParams(pl.get());
    return r;
  }
  // A segment grip: the s-th straight segment. Kits that list an extra grip per arc segment number vertex i
  // as i + (arcs before it); a kit with one grip per vertex numbers it i.
  const int s = k - m_gripCount;
  const bool arcGrips = static_cast<unsigned>(m_gripCount) != pl->numVerts();
  const unsigned n = m_vertices.size();
  int arcs = 0;
  int t = -1;
  // Take four open vertices with an arc from 1 to 2. With arc grips the kit lists five, so k = 6
  // gives s = 1. Vertex 0 makes t = 0, vertex 1 makes arcs = 1, vertex 2 makes t = 1, and base is
  // 2 + 1 = 3, so kit grips 3 and 4 move. With one grip per vertex, the same segment is k = 5 and
  // grips 2 and 3 move.
  for (unsigned i = 0; i < n; ++i) {
    const double bulge = i < m_bulges.size() ? m_bulges[i] : 0.0;
    const bool last = i + 1 == n;
    if (bulge != 0.0) {
      if (!last || m_closed) ++arcs;
      continue;
    }
    if (!last || m_closed) ++t;
    if (t != s || (last && !m_closed)) continue;
    const int base = static_cast<int>(i) + (arcGrips ? arcs : 0);
    OdIntArray pair;
    pair.append(base);
    // The closing segment ends at the first vertex, whose grip is 0 in either numbering. Moving
    // both ends by the same offset shifts the segment without turning it.
    pair.append(last ? 0 : base + 1);
    const OdResult r = pl->moveGripPointsAt(pair, offset);
    if (r == eOk) setParams(pl.get());
    return r;
  }
  // An index beyond the last segment grip matches nothing: the shape stays unchanged and the
  // result is still eOk.
  return eOk;
}

OdResult YlShPolyline::subGetStretchPoints(OdGePoint3dArray& stretchPoints) const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  return pl->getStretchPoints(stretchPoints);
}

OdResult YlShPolyline::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  OdGePoint3dArray pts;
  OdResult r = pl->getStretchPoints(pts);
  if (r != eOk) return r;
  unsigned nonNegative = 0;
  int largest = 0;
  for (unsigned i = 0; i < indices.size(); ++i) {
    // Negative indices are left out of the count and of the maximum.
    if (indices[i] < 0) continue;
    ++nonNegative;
    largest = std::max(largest, indices[i]);
  }
  // When the selection is as large as the set of stretch points, the move is a plain translation
  // of the entity. With four points and indices 0 to 3, the count is 4 and the largest index 3, so
  // the kit's stretch is bypassed.
  if (nonNegative == pts.size() && static_cast<unsigned>(largest) < pts.size()) {
    transformBy(OdGeMatrix3d::translation(offset));
    return eOk;
  }
  r = pl->moveStretchPointsAt(indices, offset);
  if (r == eOk) {
    assertWriteEnabled();
    setParams(pl.get());
  }
  return r;
}

// ---- transformation and the rest of the kit services

OdResult YlShPolyline::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  const OdResult r = pl->transformBy(xform);
  if (r != eOk) return r;
  OdGePoint3dArray vertices;
  OdGeDoubleArray bulges;
  for (unsigned i = 0; i < pl->numVerts(); ++i) {
    OdGePoint3d p;
    pl->getPointAt(i, p);
    vertices.append(p);
    // Merged vertices leave with their bulges, so every arc stays on its own segment.
    bulges.append(pl->getBulgeAt(i));
  }
  m_vertices = vertices;
  m_bulges = bulges;
  m_normal.transformBy(xform);
  return eOk;
}

OdResult YlShPolyline::subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const {
  assertReadEnabled();
  OdRxObjectPtr c = clone();
  YlShPolylinePtr p = YlShPolyline::cast(c);
  if (p.isNull()) return eNotImplementedYet;
  YlShPolylinePtr fresh = YlShPolyline::createObject();
  // The clone's geometry is set explicitly from a second object filled by copyShape, and this must
  // happen before the transform, which works on the clone's members.
  copyShape(this, fresh.get());
  p->set(fresh->m_vertices, fresh->m_bulges, fresh->m_normal, fresh->m_closed);
  const OdResult r = p->transformBy(xform);
  if (r != eOk) return r;
  copy = p.get();
  // The extra reference keeps the copy alive after p goes out of scope, and the caller takes it
  // over. On the failure paths copy is not touched.
  copy->addRef();
  return eOk;
}

OdResult YlShPolyline::subExplode(OdRxObjectPtrArray& entitySet) const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  // The exploded piece is one kit polyline, and without this step it would not take over the
  // entity's own properties.
  pl->setPropertiesFrom(this, true);
  entitySet.append(OdRxObjectPtr(pl.get()));
  return eOk;
}

OdResult YlShPolyline::subGetGeomExtents(OdGeExtents3d& extents) const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  return pl->getGeomExtents(extents);
}

OdResult YlShPolyline::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                         const OdGePoint3d& last, const OdGeMatrix3d& view, OdGePoint3dArray& snaps,
                                         OdIntArray& geomIds) const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  return pl->getOsnapPoints(mode, marker, pick, last, view, snaps, geomIds);
}

OdResult YlShPolyline::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                        OdGsMarker, OdGsMarker) const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  return intersectWithCurveFallback(intType, pl.get(), other, points, new OvGeTol(OvGeContext::gTol), -1, -1);
}

OdResult YlShPolyline::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& plane,
                                        OdGePoint3dArray& points, OdGsMarker, OdGsMarker) const {
  OdDbPolylinePtr pl = CreatePolyPtr();
  if (pl.isNull()) return eInvalidInput;
  // Hits are gathered separately and then projected onto the plane, so points gains nothing if the
  // intersection fails, and entries already in it are kept.
  OdGePoint3dArray found;
  const OdResult r =
      intersectWithCurveFallback(intType, pl.get(), other, found, new OvGeTol(OvGeContext::gTol), -1, -1);
  if (r != eOk) return r;
  for (unsigned i = 0; i < found.size(); ++i) points.append(plane.closestPointTo(found[i], OdGeContext::gTol));
  return eOk;
}

// Both clone hooks return a null pointer, so a caller has to test the result before using it.
OdDbObjectPtr YlShPolyline::subDeepClone(OdDbIdMapping&, OdDbObject*, bool) const { return OdDbObjectPtr(); }
OdDbObjectPtr YlShPolyline::subWblockClone(OdDbIdMapping&, OdDbObject*, bool) const { return OdDbObjectPtr(); }

OdResult YlShPolyline::audit(OdDbAuditInfo*) { return eOk; }
void YlShPolyline::subClose() {}
OdResult YlShPolyline::subErase(bool) { return eOk; }
OdResult YlShPolyline::ifcOutFields(IFCFiler*) const { return eOk; }
OdResult YlShPolyline::ifcInFields(IFCFiler*) { return eOk; }
void YlShPolyline::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShPolyline::notifyErase(const OdDbObject*, bool) {}
