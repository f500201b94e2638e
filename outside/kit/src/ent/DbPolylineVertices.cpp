// Polylines with separate vertex objects, their vertices, and the conversion to the lightweight kind.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "EntCommon.h"
#include "PolyVertexList.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePolyline3d.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"

using namespace kitent;

// ---------------------------------------------------------------- vertices

OdDbVertex::OdDbVertex() = default;
OdDbVertex::~OdDbVertex() = default;

OdDb2dVertex::OdDb2dVertex() = default;
OdDb2dVertex::~OdDb2dVertex() = default;
OdDb::Vertex2dType OdDb2dVertex::vertexType() const { assertReadEnabled(); return m_type; }
void OdDb2dVertex::setVertexType(OdDb::Vertex2dType t) { assertWriteEnabled(); m_type = t; }
OdGePoint3d OdDb2dVertex::position() const { assertReadEnabled(); return m_position; }
void OdDb2dVertex::setPosition(const OdGePoint3d& p) {
  // The check comes before the write assertion and the assignment, so a refused point leaves the
  // vertex as it was. The point is in the plane of the owning polyline, see
  // OdDb2dPolyline::vertexPosition.
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
double OdDb2dVertex::startWidth() const { assertReadEnabled(); return m_startWidth; }
void OdDb2dVertex::setStartWidth(double w) { assertWriteEnabled(); m_startWidth = w; }
double OdDb2dVertex::endWidth() const { assertReadEnabled(); return m_endWidth; }
void OdDb2dVertex::setEndWidth(double w) { assertWriteEnabled(); m_endWidth = w; }
double OdDb2dVertex::bulge() const { assertReadEnabled(); return m_bulge; }
// A bulge is the tangent of a quarter of the arc's included angle: 0 is a straight segment, 1 a
// half circle, and the sign gives the turning direction. It belongs to the segment that starts at
// this vertex.
void OdDb2dVertex::setBulge(double b) {
  if (!isFiniteVal(b)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_bulge = b;
}
bool OdDb2dVertex::isTangentUsed() const { assertReadEnabled(); return m_tangentUsed; }
double OdDb2dVertex::tangent() const { assertReadEnabled(); return m_tangent; }
// Setting an angle also switches its use on, so a tangent of 0 is a real direction and not "none".
// The angle is in radians; the DXF methods convert from and to degrees.
void OdDb2dVertex::setTangent(double t) { assertWriteEnabled(); m_tangent = t; m_tangentUsed = true; }
void OdDb2dVertex::useTangent() { assertWriteEnabled(); m_tangentUsed = true; }
// Clears the flag alone: the angle stays stored, and useTangent() brings the same one back.
void OdDb2dVertex::ignoreTangent() { assertWriteEnabled(); m_tangentUsed = false; }
OdInt32 OdDb2dVertex::vertexIdentifier() const { assertReadEnabled(); return m_id; }
void OdDb2dVertex::setVertexIdentifier(OdInt32 id) { assertWriteEnabled(); m_id = id; }
// A 2d vertex can't be transformed alone, since its coordinates mean something only together with
// the normal and elevation held by the polyline. OdDb2dPolyline::subTransformBy works out the new
// coordinates and sets them here.
OdResult OdDb2dVertex::subTransformBy(const OdGeMatrix3d&) { return eNotApplicable; }

// Fields: version 1; position, widths, bulge, tangent, tangent used, identifier, type.
OdResult OdDb2dVertex::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  // The values are read into locals, in the order dwgOutFields writes them, so that a bad point or
  // type can be refused before any field of this class has changed.
  OdGePoint3d p = filer->rdPoint3d();
  double sw = filer->rdDouble(), ew = filer->rdDouble(), b = filer->rdDouble(), t = filer->rdDouble();
  bool used = filer->rdBool();
  OdInt32 id = filer->rdInt32();
  OdInt16 type = filer->rdInt16();
  // The type is cast to the enumeration further down, so its range 0 to 3 has to be proved here
  // first.
  if (type < 0 || type > 3 || !isFiniteVal(p)) return eInvalidInput;
  m_position = p;
  // Widths and a bulge that are no numbers keep the defaults, as in DXF.
  m_startWidth = takeFileNumber(filer, sw, m_startWidth, 40);
  m_endWidth = takeFileNumber(filer, ew, m_endWidth, 41);
  m_bulge = takeFileNumber(filer, b, m_bulge, 42);
  m_tangent = t;
  m_tangentUsed = used;
  m_id = id;
  m_type = static_cast<OdDb::Vertex2dType>(type);
  return eOk;
}
// Binary fields carry no names or codes: order and types are the whole format. A field added or
// moved here must be added or moved in dwgInFields as well.
void OdDb2dVertex::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_position);
  filer->wrDouble(m_startWidth);
  filer->wrDouble(m_endWidth);
  filer->wrDouble(m_bulge);
  filer->wrDouble(m_tangent);
  filer->wrBool(m_tangentUsed);
  filer->wrInt32(m_id);
  filer->wrInt16(static_cast<OdInt16>(m_type));
}
void OdDb2dVertex::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbVertex"));
  filer->wrSubclassMarker(OdString(u"AcDb2dVertex"));
  filer->wrPoint3d(10, m_position);
  // A zero width or bulge is written only if the filer asks for default values. The reader leaves
  // a member alone when its group is absent.
  if (filer->includesDefaultValues() || m_startWidth != 0.0) filer->wrDouble(40, m_startWidth);
  if (filer->includesDefaultValues() || m_endWidth != 0.0) filer->wrDouble(41, m_endWidth);
  if (filer->includesDefaultValues() || m_bulge != 0.0) filer->wrDouble(42, m_bulge);
  // One value carries both the kind and the tangent flag: 1 curve fit, 2 tangent used, 8 spline
  // fit, 16 spline control. A control vertex with a tangent gives 16 + 2 = 18, a plain vertex
  // without one gives 0.
  int flags = (m_type == OdDb::k2dCurveFitVertex ? 1 : 0) | (m_tangentUsed ? 2 : 0) |
              (m_type == OdDb::k2dSplineFitVertex ? 8 : 0) | (m_type == OdDb::k2dSplineCtlVertex ? 16 : 0);
  filer->wrInt16(70, static_cast<OdInt16>(flags));
  if (m_tangentUsed) filer->wrDouble(50, toDegrees(m_tangent));
}
// Both subclass markers must be there, in this order. After them the groups may come in any order;
// the loop ends at the first code it does not know.
OdResult OdDb2dVertex::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbVertex")) || !filer->atSubclassData(OdString(u"AcDb2dVertex")))
    return eBadDxfSequence;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 10) filer->rdPoint3d(m_position);
    else if (code == 40) m_startWidth = rdDxfNumber(filer, m_startWidth);
    else if (code == 41) m_endWidth = rdDxfNumber(filer, m_endWidth);
    else if (code == 42) m_bulge = rdDxfNumber(filer, m_bulge);
    else if (code == 50) m_tangent = toRadians(filer->rdDouble());
    else if (code == 70) {
      // The kinds are tested from the highest bit down, so the control bit wins if several are
      // set: 18 gives a control vertex with a tangent, 9 a spline fit vertex without one.
      int f = filer->rdInt16();
      m_tangentUsed = (f & 2) != 0;
      m_type = (f & 16) ? OdDb::k2dSplineCtlVertex
               : (f & 8) ? OdDb::k2dSplineFitVertex
               : (f & 1) ? OdDb::k2dCurveFitVertex
                         : OdDb::k2dVertex;
    } else {
      // The group belongs to whoever reads next, so it has to go back to the filer; otherwise its
      // value would be lost.
      filer->pushBackItem();
      break;
    }
  }
  // Nothing stands in for a place that is no number.
  if (!isFiniteVal(m_position)) return eInvalidInput;
  return eOk;
}

OdDb3dPolylineVertex::OdDb3dPolylineVertex() = default;
OdDb3dPolylineVertex::~OdDb3dPolylineVertex() = default;
OdDb::Vertex3dType OdDb3dPolylineVertex::vertexType() const { assertReadEnabled(); return m_type; }
void OdDb3dPolylineVertex::setVertexType(OdDb::Vertex3dType t) { assertWriteEnabled(); m_type = t; }
OdGePoint3d OdDb3dPolylineVertex::position() const { assertReadEnabled(); return m_position; }
void OdDb3dPolylineVertex::setPosition(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
// In contrast to a 2d vertex the position is a world point, so the matrix applies to it directly.
// OdDb3dPolyline::subTransformBy relies on this and just passes its matrix on to the vertices.
OdResult OdDb3dPolylineVertex::subTransformBy(const OdGeMatrix3d& m) {
  m_position.transformBy(m);
  return eOk;
}
OdResult OdDb3dPolylineVertex::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d p = filer->rdPoint3d();
  OdInt16 type = filer->rdInt16();
  // Only three kinds exist here, 0 to 2. As in the 2d vertex, nothing is assigned until both
  // values have passed.
  if (type < 0 || type > 2 || !isFiniteVal(p)) return eInvalidInput;
  m_position = p;
  m_type = static_cast<OdDb::Vertex3dType>(type);
  return eOk;
}
void OdDb3dPolylineVertex::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_position);
  filer->wrInt16(static_cast<OdInt16>(m_type));
}
void OdDb3dPolylineVertex::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbVertex"));
  filer->wrSubclassMarker(OdString(u"AcDb3dPolylineVertex"));
  filer->wrPoint3d(10, m_position);
  // Bit 32 marks a vertex of a 3d polyline and is always set. A fit vertex writes 32 + 8 = 40, a
  // control vertex 32 + 16 = 48, a simple one 32.
  int flags = 32 | (m_type == OdDb::k3dFitVertex ? 8 : 0) | (m_type == OdDb::k3dControlVertex ? 16 : 0);
  filer->wrInt16(70, static_cast<OdInt16>(flags));
}
OdResult OdDb3dPolylineVertex::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbVertex")) || !filer->atSubclassData(OdString(u"AcDb3dPolylineVertex")))
    return eBadDxfSequence;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 10) filer->rdPoint3d(m_position);
    else if (code == 70) {
      int f = filer->rdInt16();
      // Bit 32 is not looked at, since the subclass marker has already settled the class. 48 gives
      // a control vertex, 40 a fit vertex, and a value with neither bit a simple one.
      m_type = (f & 16) ? OdDb::k3dControlVertex : (f & 8) ? OdDb::k3dFitVertex : OdDb::k3dSimpleVertex;
    } else {
      filer->pushBackItem();
      break;
    }
  }
  // Group 10 is read straight into the member, so the check has to wait for the end of the loop.
  // When it fails, the object already holds the values read.
  if (!isFiniteVal(m_position)) return eInvalidInput;
  return eOk;
}

// ---------------------------------------------------------------- the vertex list

namespace kitent {

// Vertices keeps its entries in two lists: held has the objects themselves while the polyline is
// outside a database, ids has the object ids once it is inside. This moves the held ones into the
// owner's database as its children, in order. The other functions here that take a Vertices call
// it first, reading ones included, so even a const call such as vertexIterator() may add objects
// to the database.
void settle(const OdDbObject* owner, Vertices& v) {
  if (!owner->isDBRO() || v.held.isEmpty()) return;
  for (OdDbEntityPtr& e : v.held) {
    // A vertex that already resides in a database gives only its id; adding it a second time would
    // be wrong.
    if (e->isDBRO()) v.ids.append(e->objectId());
    else v.ids.append(owner->database()->addOdDbObject(e.get(), owner->objectId()));
  }
  // Without this each vertex would stand in both lists, and open() would return it twice.
  v.held.clear();
}

// Returns the vertex's id, or a null id while the owner is outside a database; the vertex then
// gets its id later, through settle().
OdDbObjectId append(OdDbObject* owner, Vertices& v, OdDbEntity* vertex) {
  if (!vertex) throw OdError(eNullObjectPointer);
  owner->assertWriteEnabled();
  // Earlier vertices must get their ids before the new one. With A and B held and the owner added
  // to a database since, appending C gives the ids A, B, C; without this step C would come first.
  settle(owner, v);
  if (owner->isDBRO()) {
    OdDbObjectId id = vertex->isDBRO() ? vertex->objectId() : owner->database()->addOdDbObject(vertex, owner->objectId());
    v.ids.append(id);
    return id;
  }
  // The smart pointer shares ownership, so the vertex lives on when a caller such as
  // setFromOdGeCurve lets go of its own pointer.
  v.held.append(OdDbEntityPtr(vertex));
  return OdDbObjectId();
}

// Gives the vertices in curve order. An id that yields no entity is left out, so a position in the
// result need not be the position in v.ids.
std::vector<OdDbEntityPtr> open(const OdDbObject* owner, Vertices& v, OdDb::OpenMode mode) {
  settle(owner, v);
  std::vector<OdDbEntityPtr> out;
  for (const OdDbObjectId& id : v.ids) {
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject(mode));
    if (!e.isNull()) out.push_back(e);
  }
  for (const OdDbEntityPtr& e : v.held) out.push_back(e);
  return out;
}

// Walks over copies of the two lists, so changes to the polyline during the walk do not disturb
// it. It uses the ids if there are any and the held objects otherwise. Being past the end is
// expressed in both directions by pos == count().
class VertexIterator : public OdDbObjectIterator {
public:
  std::vector<OdDbObjectId> ids;
  std::vector<OdDbEntityPtr> held;
  std::size_t pos = 0;

  std::size_t count() const { return ids.empty() ? held.size() : ids.size(); }
  // A backward walk begins at the last entry. For an empty list both directions give 0, which
  // equals count(), so done() is true at once.
  void start(bool atBeginning, bool) override { pos = atBeginning ? 0 : (count() ? count() - 1 : 0); }
  bool done() const override { return pos >= count(); }
  // pos is unsigned, so a step back from 0 can't go below it and jumps to count() instead, which
  // is the finished state. With three vertices a backward walk visits 2, 1, 0 and then stands at
  // 3.
  void step(bool forward, bool) override {
    if (forward) ++pos;
    else pos = pos == 0 ? count() : pos - 1;
  }
  OdDbObjectId objectId() const override { return (!ids.empty() && pos < ids.size()) ? ids[pos] : OdDbObjectId(); }
  // Null does not only mean the end: an id that can't be opened in the given mode gives null too
  // while done() is still false. Loops should therefore end on done(). A held object is returned
  // as it is, whatever the mode.
  OdDbEntityPtr entity(OdDb::OpenMode mode, bool openErased) override {
    if (done()) return OdDbEntityPtr();
    if (!ids.empty()) return OdDbEntity::cast(ids[pos].openObject(mode, openErased));
    return held[pos];
  }
  // Only ids can be found, so for a polyline with held vertices the answer is false. A failed
  // search leaves the position unchanged.
  bool seek(const OdDbObjectId& id) override {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) {
        pos = i;
        return true;
      }
    return false;
  }
};

// Serves erasing and its reversal alike. Held vertices are not touched, since they are in no
// database.
OdResult eraseAll(const OdDbObject* owner, Vertices& v, bool erasing) {
  settle(owner, v);
  for (const OdDbObjectId& id : v.ids) {
    // The second argument opens erased objects too; without it, unerasing could not reach the
    // vertices it has to bring back.
    OdDbObjectPtr o = id.openObject(OdDb::kForWrite, true);
    // A vertex already in the wanted state is skipped, for instance one that was erased on its own
    // before the polyline.
    if (!o.isNull() && o->isErased() != erasing) o->erase(erasing);
  }
  return eOk;
}

OdDbObjectIteratorPtr iterate(const OdDbObject* owner, Vertices& v) {
  settle(owner, v);
  OdSmartPtr<VertexIterator> it = OdRxObjectImpl<VertexIterator>::createObject();
  it->ids.assign(v.ids.begin(), v.ids.end());
  it->held.assign(v.held.begin(), v.held.end());
  return OdDbObjectIteratorPtr(it);
}

// A copy gets the vertices' fields, so that it owns vertices of its own.
void writeVertices(OdDbDwgFiler* filer, const OdDbObject* owner, Vertices& v) {
  // The layout is a count, then for each vertex a flag: true is followed by the vertex's fields,
  // false by its hard ownership id. The count covers both lists, so every entry must write its
  // flag, or the reader loses its place.
  settle(owner, v);
  filer->wrInt32(static_cast<OdInt32>(v.ids.size() + v.held.size()));
  bool copy = filer->filerType() == OdDb::kCopyFiler;
  for (const OdDbObjectId& id : v.ids) {
    // Only a copy filer opens the vertices; for other filers e stays null and the id is written. A
    // copy falls back to the id as well if the vertex can't be opened.
    OdDbEntityPtr e = copy ? OdDbEntity::cast(id.openObject(OdDb::kForRead)) : OdDbEntityPtr();
    filer->wrBool(!e.isNull());
    if (e.isNull()) filer->wrHardOwnershipId(id);
    else e->dwgOutFields(filer);
  }
  // These have no id yet, so their fields are the only way to store them, whatever the kind of
  // filer.
  for (const OdDbEntityPtr& e : v.held) {
    filer->wrBool(true);
    e->dwgOutFields(filer);
  }
}

}  // namespace

// ---------------------------------------------------------------- 2d polyline

namespace {
// The polyline with the source entity's properties, for the entities an operation hands out.
OdDbPolylinePtr withProperties(OdDbPolylinePtr p, const OdDbEntity* source) {
  // The pointer is passed by value but the object is shared, so the properties land on the very
  // polyline that the caller handed in.
  p->setPropertiesFrom(source);
  return p;
}
}  // namespace

OdDb2dPolyline::OdDb2dPolyline() = default;
OdDb2dPolyline::~OdDb2dPolyline() = default;

OdDb::Poly2dType OdDb2dPolyline::polyType() const { assertReadEnabled(); return m_type; }
// A kind the format does not have could not be read back: refused.
void OdDb2dPolyline::setPolyType(OdDb::Poly2dType t) {
  if (t < OdDb::k2dSimplePoly || t > OdDb::k2dCubicSplinePoly) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_type = t;
}
double OdDb2dPolyline::elevation() const { assertReadEnabled(); return m_elevation; }
void OdDb2dPolyline::setElevation(double e) {
  if (!isFiniteVal(e)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_elevation = e;
}
OdGeVector3d OdDb2dPolyline::normal() const { assertReadEnabled(); return m_normal; }
void OdDb2dPolyline::setNormal(const OdGeVector3d& n) {
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}
double OdDb2dPolyline::thickness() const { assertReadEnabled(); return m_thickness; }
void OdDb2dPolyline::setThickness(double t) { assertWriteEnabled(); m_thickness = t; }
double OdDb2dPolyline::defaultStartWidth() const { assertReadEnabled(); return m_defaultStartWidth; }
void OdDb2dPolyline::setDefaultStartWidth(double w) { assertWriteEnabled(); m_defaultStartWidth = w; }
double OdDb2dPolyline::defaultEndWidth() const { assertReadEnabled(); return m_defaultEndWidth; }
void OdDb2dPolyline::setDefaultEndWidth(double w) { assertWriteEnabled(); m_defaultEndWidth = w; }
void OdDb2dPolyline::setClosed(bool c) { assertWriteEnabled(); m_closed = c; }
bool OdDb2dPolyline::isClosed() const { assertReadEnabled(); return m_closed; }

OdDbObjectId OdDb2dPolyline::appendVertex(OdDb2dVertex* vertex) { return append(this, m_vertices, vertex); }
OdDbObjectIteratorPtr OdDb2dPolyline::vertexIterator() const {
  assertReadEnabled();
  return iterate(this, m_vertices);
}
// The vertex's own z is ignored: height and direction come from the polyline. With the normal
// along Z and an elevation of 5, a vertex stored as (1, 2, 9) lies at (1, 2, 5).
OdGePoint3d OdDb2dPolyline::vertexPosition(const OdDb2dVertex& v) const {
  assertReadEnabled();
  OdGePoint3d p = v.position();
  return ocsToWorld(m_normal, m_elevation) * OdGePoint3d(p.x, p.y, 0.0);
}

// Builds a temporary lightweight polyline, on which the curve queries, drawing and transformation
// of this class are based. With all set, every vertex is taken; otherwise only those that define
// the curve for the current type.
OdDbPolylinePtr OdDb2dPolyline::toPolyline(bool all) const {
  assertReadEnabled();
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->setNormal(m_normal);
  p->setElevation(m_elevation);
  p->setThickness(m_thickness);
  p->setClosed(m_closed);
  bool spline = m_type == OdDb::k2dQuadSplinePoly || m_type == OdDb::k2dCubicSplinePoly;
  unsigned int k = 0;
  for (const OdDbEntityPtr& e : open(this, m_vertices)) {
    OdDb2dVertexPtr v = OdDb2dVertex::cast(e);
    if (v.isNull()) continue;
    bool control = v->vertexType() == OdDb::k2dSplineCtlVertex;
    // A spline type keeps its control vertices only, the other types keep all but the control
    // vertices. With 4 control and 20 fit vertices, a cubic polyline gives 4 points here.
    if (!all && control != spline) continue;
    OdGePoint3d q = v->position();
    // k counts only the vertices taken, so the indices have no gaps. For a spline type the bulges
    // are dropped, and the control points are joined by straight segments.
    p->addVertexAt(k++, OdGePoint2d(q.x, q.y), spline ? 0.0 : v->bulge(), v->startWidth(), v->endWidth(),
                   v->vertexIdentifier());
  }
  return p;
}

// This and the queries below build a new polyline on each call, which opens all vertices again;
// for many queries it is cheaper to call toPolyline() once and ask the result. Parameters count
// the vertices toPolyline takes, which need not match the numbering of vertexIterator().
double OdDb2dPolyline::length() const { return toPolyline()->length(); }
OdResult OdDb2dPolyline::getStartParam(double& t) const { return toPolyline()->getStartParam(t); }
OdResult OdDb2dPolyline::getEndParam(double& t) const { return toPolyline()->getEndParam(t); }
OdResult OdDb2dPolyline::getStartPoint(OdGePoint3d& p) const { return toPolyline()->getStartPoint(p); }
OdResult OdDb2dPolyline::getEndPoint(OdGePoint3d& p) const { return toPolyline()->getEndPoint(p); }
OdResult OdDb2dPolyline::getPointAtParam(double t, OdGePoint3d& p) const { return toPolyline()->getPointAtParam(t, p); }
OdResult OdDb2dPolyline::getParamAtPoint(const OdGePoint3d& p, double& t) const {
  return toPolyline()->getParamAtPoint(p, t);
}
OdResult OdDb2dPolyline::getDistAtParam(double t, double& d) const { return toPolyline()->getDistAtParam(t, d); }
OdResult OdDb2dPolyline::getParamAtDist(double d, double& t) const { return toPolyline()->getParamAtDist(d, t); }
OdResult OdDb2dPolyline::getFirstDeriv(double t, OdGeVector3d& v) const { return toPolyline()->getFirstDeriv(t, v); }
OdResult OdDb2dPolyline::getSecondDeriv(double t, OdGeVector3d& v) const { return toPolyline()->getSecondDeriv(t, v); }
OdResult OdDb2dPolyline::getClosestPointTo(const OdGePoint3d& g, OdGePoint3d& p, bool extend) const {
  return toPolyline()->getClosestPointTo(g, p, extend);
}
OdResult OdDb2dPolyline::getArea(double& a) const { return toPolyline()->getArea(a); }
OdResult OdDb2dPolyline::getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const {
  // The temporary polyline needs this entity's properties here, because new entities are made from
  // it and handed to the caller.
  OdDbPolylinePtr p = withProperties(toPolyline(), this);
  return p->getSplitCurves(params, curves);
}
OdResult OdDb2dPolyline::getOffsetCurves(double d, OdRxObjectPtrArray& curves) const {
  OdDbPolylinePtr p = withProperties(toPolyline(), this);
  return p->getOffsetCurves(d, curves);
}
OdResult OdDb2dPolyline::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol) const {
  return toPolyline()->getOdGeCurve(curve, tol);
}
OdGeCurve3d* OdDb2dPolyline::intersectionCurve(bool extend) const { return toPolyline()->intersectionCurve(extend); }

OdResult OdDb2dPolyline::subTransformBy(const OdGeMatrix3d& m) {
  // All vertices are asked for, so that the k-th point of p belongs to the k-th vertex in the loop
  // below. The shorter selection would leave fit or control vertices behind. If the transformation
  // is refused, nothing has been changed yet.
  OdDbPolylinePtr p = toPolyline(true);
  OdResult r = p->transformBy(m);
  if (r != eOk) return r;
  unsigned int k = 0;
  for (const OdDbEntityPtr& e : open(this, m_vertices, OdDb::kForWrite)) {
    OdDb2dVertexPtr v = OdDb2dVertex::cast(e);
    // Entries that are no 2d vertex are skipped without advancing k, just as toPolyline passes
    // over them. The two rules must stay the same, or coordinates would go to the wrong vertex.
    if (v.isNull() || k >= p->numVerts()) continue;
    OdGePoint2d q;
    p->getPointAt(k, q);
    double sw, ew;
    p->getWidthsAt(k++, sw, ew);
    v->setPosition(OdGePoint3d(q.x, q.y, p->elevation()));
    v->setStartWidth(sw);
    v->setEndWidth(ew);
  }
  // The default widths are not part of p, so they are scaled by hand: at a scale of 2, a default
  // width of 0.5 becomes 1.
  double s = m.scale();
  m_defaultStartWidth *= s;
  m_defaultEndWidth *= s;
  // The new vertex coordinates are only valid in p's plane, so normal and elevation must be taken
  // over along with them.
  m_normal = p->normal();
  m_elevation = p->elevation();
  m_thickness = p->thickness();
  return eOk;
}
OdResult OdDb2dPolyline::subGetGeomExtents(OdGeExtents3d& ext) const { return toPolyline()->getGeomExtents(ext); }
OdResult OdDb2dPolyline::subExplode(OdRxObjectPtrArray& set) const {
  OdDbPolylinePtr p = withProperties(toPolyline(), this);
  return p->explode(set);
}
// Grips are given for all vertices, fit and control alike, while extents and drawing use only
// those that toPolyline selects.
OdResult OdDb2dPolyline::subGetGripPoints(OdGePoint3dArray& pts) const { return toPolyline(true)->getGripPoints(pts); }
OdResult OdDb2dPolyline::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
bool OdDb2dPolyline::subWorldDraw(OdGiWorldDraw* wd) const { return toPolyline()->subWorldDraw(wd); }

OdResult OdDb2dPolyline::subErase(bool erasing) {
  // The base class goes first: if it refuses, the vertices keep their state and the polyline is
  // not left without them.
  OdResult r = OdDbCurve::subErase(erasing);
  return r == eOk ? eraseAll(this, m_vertices, erasing) : r;
}

// Fields: version 1; type, closed, elevation, normal, thickness, default widths, vertices.
OdResult OdDb2dPolyline::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdInt16 type = filer->rdInt16();
  bool closed = filer->rdBool();
  double elev = filer->rdDouble();
  OdGeVector3d n = filer->rdVector3d();
  double th = filer->rdDouble(), sw = filer->rdDouble(), ew = filer->rdDouble();
  // A zero normal defines no plane and is refused. This check and the reading of the vertices come
  // before the first assignment, so a failure leaves this class's fields as they were.
  if (type < 0 || type > 3 || n.isZeroLength() || !isFiniteVal(n)) return eInvalidInput;
  Vertices v;
  if ((r = readVertices<OdDb2dVertex>(filer, v)) != eOk) return r;
  m_type = static_cast<OdDb::Poly2dType>(type);
  m_closed = closed;
  // Numbers that are no numbers keep the defaults, as in DXF (the elevation is its point's z there).
  m_elevation = takeFileNumber(filer, elev, m_elevation, 30);
  m_normal = keepUnit(n);
  m_thickness = takeFileNumber(filer, th, m_thickness, 39);
  m_defaultStartWidth = takeFileNumber(filer, sw, m_defaultStartWidth, 40);
  m_defaultEndWidth = takeFileNumber(filer, ew, m_defaultEndWidth, 41);
  m_vertices = v;
  return eOk;
}
// The order must match dwgInFields exactly. The vertices come last, as their number varies.
void OdDb2dPolyline::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrInt16(static_cast<OdInt16>(m_type));
  filer->wrBool(m_closed);
  filer->wrDouble(m_elevation);
  filer->wrVector3d(m_normal);
  filer->wrDouble(m_thickness);
  filer->wrDouble(m_defaultStartWidth);
  filer->wrDouble(m_defaultEndWidth);
  writeVertices(filer, this, m_vertices);
}
// The POLYLINE groups only: the VERTEX entities and SEQEND follow from the vertex iterator.
void OdDb2dPolyline::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDb2dPolyline"));
  filer->wrInt16(66, 1);
  // Only z has a meaning in this point: it carries the elevation, and the reader takes nothing
  // else from it.
  filer->wrPoint3d(10, OdGePoint3d(0, 0, m_elevation));
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);  // as other writers: only when there is one
  // Both spline types share bit 4, and group 75 below tells them apart. A closed cubic polyline
  // writes 1 + 4 = 5 and then 6 in group 75; types without a spline write no group 75.
  int flags = (m_closed ? 1 : 0) | (m_type == OdDb::k2dFitCurvePoly ? 2 : 0) |
              (m_type == OdDb::k2dQuadSplinePoly || m_type == OdDb::k2dCubicSplinePoly ? 4 : 0);
  filer->wrInt16(70, static_cast<OdInt16>(flags));
  if (filer->includesDefaultValues() || m_defaultStartWidth != 0.0) filer->wrDouble(40, m_defaultStartWidth);
  if (filer->includesDefaultValues() || m_defaultEndWidth != 0.0) filer->wrDouble(41, m_defaultEndWidth);
  if (m_type == OdDb::k2dQuadSplinePoly) filer->wrInt16(75, 5);
  if (m_type == OdDb::k2dCubicSplinePoly) filer->wrInt16(75, 6);
  wrNormal(filer, m_normal);
}
OdResult OdDb2dPolyline::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDb2dPolyline"))) return eBadDxfSequence;
  // Flags and curve kind are collected first and evaluated after the loop, because the type
  // depends on both and the result must not depend on which group comes first.
  int flags = 0, curve = 0;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 66: filer->rdInt16(); break;
      case 10: {
        OdGePoint3d p;
        filer->rdPoint3d(p);
        if (isFiniteVal(p.z)) m_elevation = p.z;
        else refuseDxfValue(filer, 30);
        break;
      }
      case 39: m_thickness = rdDxfNumber(filer, m_thickness); break;
      case 70: flags = filer->rdInt16(); break;
      case 40: m_defaultStartWidth = rdDxfNumber(filer, m_defaultStartWidth); break;
      case 41: m_defaultEndWidth = rdDxfNumber(filer, m_defaultEndWidth); break;
      case 75: curve = filer->rdInt16(); break;
      case 210: m_normal = rdNormal(filer, m_normal); break;
      // The goto leaves the loop and the switch together; a break would end only the switch and
      // read the same group again.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // Nothing stands in for a plane that is no number.
  if (!isFiniteVal(m_normal)) return eInvalidInput;
  // Evaluated only now, with both values known. If bit 4 is set, any curve value but 5 means
  // cubic, also the 0 that remains when group 75 is absent. Flags 5 with curve 5 give a closed
  // quadratic polyline.
  m_closed = (flags & 1) != 0;
  m_type = (flags & 4) ? (curve == 5 ? OdDb::k2dQuadSplinePoly : OdDb::k2dCubicSplinePoly)
           : (flags & 2) ? OdDb::k2dFitCurvePoly
                         : OdDb::k2dSimplePoly;
  return eOk;
}

// ---------------------------------------------------------------- 3d polyline

OdDb3dPolyline::OdDb3dPolyline() = default;
OdDb3dPolyline::~OdDb3dPolyline() = default;

OdDb::Poly3dType OdDb3dPolyline::polyType() const { assertReadEnabled(); return m_type; }
void OdDb3dPolyline::setPolyType(OdDb::Poly3dType t) { assertWriteEnabled(); m_type = t; }
void OdDb3dPolyline::setClosed(bool c) { assertWriteEnabled(); m_closed = c; }
bool OdDb3dPolyline::isClosed() const { assertReadEnabled(); return m_closed; }
OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex) { return append(this, m_vertices, vertex); }
OdDbObjectIteratorPtr OdDb3dPolyline::vertexIterator() const {
  assertReadEnabled();
  return iterate(this, m_vertices);
}

// World positions in curve order, without a repeated first point even if the polyline is closed;
// callers that need the closing segment add it themselves. Spline types leave out their fit
// vertices.
OdGePoint3dArray OdDb3dPolyline::points() const {
  assertReadEnabled();
  OdGePoint3dArray pts;
  bool spline = m_type != OdDb::k3dSimplePoly;
  for (const OdDbEntityPtr& e : open(this, m_vertices)) {
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(e);
    if (v.isNull() || (spline && v->vertexType() == OdDb::k3dFitVertex)) continue;
    pts.append(v->position());
  }
  return pts;
}

OdResult OdDb3dPolyline::getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  OdGePoint3dArray pts = points();
  if (pts.size() < 2) return eDegenerateGeometry;
  // The repeated first point turns the closing segment into an ordinary one, so a closed triangle
  // has parameters from 0 to 3.
  if (m_closed) pts.append(OdGePoint3d(pts[0]));
  const double last = double(pts.size() - 1);
  std::vector<double> cuts;
  for (double t : params) {
    // All parameters are checked before the first piece is made, so an error leaves curves
    // untouched. The tolerance lets through values that rounding has pushed just past an end.
    if (!isFiniteVal(t) || t < -1e-9 || t > last + 1e-9) return eInvalidInput;
    // A cut at either end would make a piece without length, so it is dropped. If no cut remains,
    // the result is one piece covering the whole curve.
    if (t > 1e-9 && t < last - 1e-9) cuts.push_back(t);
  }
  std::sort(cuts.begin(), cuts.end());
  // std::unique compares neighbours only, so the sorting has to come first. Cuts that nearly
  // coincide would otherwise leave a tiny piece between them.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return std::fabs(a - b) <= 1e-9; }),
             cuts.end());
  // The end counts as the final cut, so that the loop below also produces the last piece.
  cuts.push_back(last);
  auto at = [&](double t) {
    // The limit matters at the very end: with four points and t = 3, i becomes 2 and the fraction
    // 1, which gives the last point. Without it, pts[i + 1] would be read past the array.
    unsigned int i = std::min(unsigned(t), unsigned(pts.size() - 2));
    return pts[i] + (pts[i + 1] - pts[i]) * (t - i);
  };
  double from = 0.0;
  for (double to : cuts) {
    OdDb3dPolylinePtr piece = OdDb3dPolyline::createObject();
    piece->setPropertiesFrom(this);
    OdGePoint3dArray chain;
    chain.append(at(from));
    // Adds the vertices strictly between the two cuts. If from is exactly 1, at(from) has already
    // given point 1 and the loop starts at 2; the tolerance likewise keeps a vertex lying at the
    // end cut from being added twice.
    for (unsigned int i = unsigned(std::floor(from)) + 1; double(i) < to - 1e-9; ++i) chain.append(pts[i]);
    chain.append(at(to));
    for (const OdGePoint3d& p : chain) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      v->setPosition(p);
      // The piece is in no database yet, so it holds its vertices until the caller adds it to one.
      piece->appendVertex(v.get());
    }
    curves.append(piece);
    from = to;
  }
  return eOk;
}

// Only the order of the lists changes; the vertices themselves are neither opened nor modified. A
// closed polyline A, B, C becomes C, B, A and so starts at its former last vertex.
OdResult OdDb3dPolyline::reverseCurve() {
  assertWriteEnabled();
  settle(this, m_vertices);
  std::reverse(m_vertices.ids.begin(), m_vertices.ids.end());
  std::reverse(m_vertices.held.begin(), m_vertices.held.end());
  return eOk;
}

// The curve is allocated with new and passes to the caller. A closed polyline gets its first point
// again at the end, as the closing is expressed by points alone. Without points, curve is not
// assigned.
OdResult OdDb3dPolyline::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  OdGePoint3dArray pts = points();
  if (pts.isEmpty()) return eDegenerateGeometry;
  if (m_closed && pts.size() > 1) pts.append(pts[0]);
  curve = new OdGePolyline3d(pts);
  return eOk;
}

OdResult OdDb3dPolyline::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d*, const OdGeTol&) {
  // This test is what makes the static_cast below valid.
  if (curve.type() != OdGe::kPolyline3d) return eNotApplicable;
  const auto& g = static_cast<const OdGePolyline3d&>(curve);
  // An empty curve has to be refused before the old vertices are erased further down.
  if (g.numFitPoints() == 0) return eInvalidInput;
  assertWriteEnabled();
  // Vertices in a database must be erased there. Held ones need no erasing, since replacing the
  // list releases them.
  for (const OdDbEntityPtr& e : open(this, m_vertices, OdDb::kForWrite))
    if (e->isDBRO()) e->erase();
  // The list has to be emptied before appending, or the ids of the erased vertices would stay
  // ahead of the new ones.
  m_vertices = Vertices();
  for (int i = 0; i < g.numFitPoints(); ++i) {
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
    v->setPosition(g.fitPointAt(i));
    appendVertex(v.get());
  }
  // The points describe the whole course: if the last one repeats the first, it is a vertex of its
  // own and already draws the closing segment.
  m_closed = false;
  return eOk;
}

// Goes over all vertices, including the fit vertices that points() leaves out for spline types, so
// that they stay in place relative to the curve.
OdResult OdDb3dPolyline::subTransformBy(const OdGeMatrix3d& m) {
  for (const OdDbEntityPtr& e : open(this, m_vertices, OdDb::kForWrite)) {
    OdResult r = e->transformBy(m);
    if (r != eOk) return r;
  }
  return eOk;
}

OdResult OdDb3dPolyline::subExplode(OdRxObjectPtrArray& set) const {
  OdGePoint3dArray pts = points();
  // Two points get no closing segment, as it would only run back over the first. A closed polyline
  // of three distinct points gives three lines.
  if (m_closed && pts.size() > 2) pts.append(pts[0]);
  for (unsigned int i = 0; i + 1 < pts.size(); ++i) {
    // Coinciding neighbours would give a line without length.
    if (pts[i].isEqualTo(pts[i + 1])) continue;
    OdDbLinePtr l = newLike<OdDbLine>(this);
    l->setStartPoint(pts[i]);
    l->setEndPoint(pts[i + 1]);
    set.append(OdRxObjectPtr(l));
  }
  return eOk;
}

OdResult OdDb3dPolyline::subGetGripPoints(OdGePoint3dArray& pts) const {
  pts.append(points());
  return eOk;
}
OdResult OdDb3dPolyline::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  std::vector<OdDbEntityPtr> vs = open(this, m_vertices, OdDb::kForWrite);
  for (int i : indices) {
    if (i < 0 || static_cast<std::size_t>(i) >= vs.size()) return eInvalidIndex;
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(vs[i]);
    v->setPosition(v->position() + offset);
  }
  return eOk;
}
OdResult OdDb3dPolyline::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDb3dPolyline::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}
// Draws the same chain of points that subExplode turns into lines. An empty polyline or a single
// point draws nothing.
bool OdDb3dPolyline::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGePoint3dArray pts = points();
  if (m_closed && pts.size() > 2) pts.append(pts[0]);
  if (pts.size() > 1) wd->geometry().polyline(pts.size(), pts.getPtr());
  // True tells the caller that the drawing is complete and does not depend on the viewport.
  return true;
}

// The vertices are erased and brought back together with the polyline, but only after the base
// class has agreed.
OdResult OdDb3dPolyline::subErase(bool erasing) {
  OdResult r = OdDbCurve::subErase(erasing);
  return r == eOk ? eraseAll(this, m_vertices, erasing) : r;
}

// Fields: version 1; type, closed, vertices.
OdResult OdDb3dPolyline::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdInt16 type = filer->rdInt16();
  bool closed = filer->rdBool();
  if (type < 0 || type > 2) return eInvalidInput;
  // The vertices are read into a local list, so that a failure in the middle leaves the current
  // ones in place.
  Vertices v;
  if ((r = readVertices<OdDb3dPolylineVertex>(filer, v)) != eOk) return r;
  m_type = static_cast<OdDb::Poly3dType>(type);
  m_closed = closed;
  m_vertices = v;
  return eOk;
}
void OdDb3dPolyline::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrInt16(static_cast<OdInt16>(m_type));
  filer->wrBool(m_closed);
  writeVertices(filer, this, m_vertices);
}
void OdDb3dPolyline::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDb3dPolyline"));
  filer->wrInt16(66, 1);
  // A 3d polyline has no elevation, so this point is always the origin; the reader skips it.
  filer->wrPoint3d(10, OdGePoint3d::kOrigin);
  // Bit 8 marks a 3d polyline and is always set. A closed quadratic one writes 8 + 1 + 4 = 13,
  // followed by 5 in group 75.
  int flags = 8 | (m_closed ? 1 : 0) | (m_type != OdDb::k3dSimplePoly ? 4 : 0);
  filer->wrInt16(70, static_cast<OdInt16>(flags));
  if (m_type == OdDb::k3dQuadSplinePoly) filer->wrInt16(75, 5);
  if (m_type == OdDb::k3dCubicSplinePoly) filer->wrInt16(75, 6);
}
OdResult OdDb3dPolyline::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDb3dPolyline"))) return eBadDxfSequence;
  int flags = 0, curve = 0;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 66: filer->rdInt16(); break;
      // The value is not used, but the point still has to be taken from the filer before the next
      // group can be read.
      case 10: { OdGePoint3d p; filer->rdPoint3d(p); break; }
      case 70: flags = filer->rdInt16(); break;
      case 75: curve = filer->rdInt16(); break;
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // As in the 2d polyline, the type waits for both groups: bit 4 with curve 5 is quadratic, with
  // any other or no curve value cubic, and without the bit the polyline is simple.
  m_closed = (flags & 1) != 0;
  m_type = (flags & 4) ? (curve == 5 ? OdDb::k3dQuadSplinePoly : OdDb::k3dCubicSplinePoly) : OdDb::k3dSimplePoly;
  return eOk;
}

// ---------------------------------------------------------------- conversion

OdResult OdDbPolyline::convertFrom(OdDbEntity* entity, bool) {
  OdDb2dPolylinePtr src = OdDb2dPolyline::cast(entity);
  if (!entity) return eInvalidInput;
  if (src.isNull()) return eNotThatKindOfClass;
  OdDb::Poly2dType t = src->polyType();
  // The spline types are refused, because this class would keep only their control points and lose
  // the curve.
  if (t != OdDb::k2dSimplePoly && t != OdDb::k2dFitCurvePoly) return eNotApplicable;
  // The source is read completely into a separate polyline before anything here changes. All
  // refusals lie above, so an error leaves this object as it was. The source keeps its vertices
  // and is not erased.
  OdDbPolylinePtr p = src->toPolyline();
  assertWriteEnabled();
  setPropertiesFrom(src.get());
  m_vertices.clear();
  for (unsigned int i = 0; i < p->numVerts(); ++i) {
    Vertex v;
    p->getPointAt(i, v.point);
    v.bulge = p->getBulgeAt(i);
    p->getWidthsAt(i, v.startWidth, v.endWidth);
    v.id = p->getVertexIdentifierAt(i);
    m_vertices.append(v);
  }
  // The points copied above are coordinates in the source's plane, so its normal and elevation
  // have to come with them.
  m_normal = p->normal();
  m_elevation = p->elevation();
  m_thickness = p->thickness();
  m_closed = p->isClosed();
  return eOk;
}
