// The polyline-based meshes: the polyface mesh with its vertices and face records, and the polygon mesh.
#include <vector>
#include <cstdlib>

#include "DbFace.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"
#include "PolyVertexList.h"

using namespace kitent;

namespace {

// Vertex flags of the format (group 70 of a VERTEX).
constexpr int kMeshVertexFlag = 64, kFaceFlag = 128;

// Opens the vertices for write one after another and hands each its own transformBy. The first one
// that fails ends the walk and its result goes back to the caller, so eOk means that the whole
// list was moved.
OdResult transformAll(const OdDbObject* owner, Vertices& v, const OdGeMatrix3d& m) {
  for (const OdDbEntityPtr& e : open(owner, v, OdDb::kForWrite)) {
    OdResult r = e->transformBy(m);
    if (r != eOk) return r;
  }
  return eOk;
}

OdResult extentsOf(const OdGePoint3dArray& pts, OdGeExtents3d& ext) {
  ext = OdGeExtents3d();
  // The box is reset before this test, so a mesh without points gives the caller an empty box
  // together with eInvalidExtents, not a box left from earlier use.
  if (pts.isEmpty()) return eInvalidExtents;
  for (const OdGePoint3d& p : pts) ext.addPoint(p);
  return eOk;
}

// Grip i moves position i of the list the owner's vertices give.
template <class V>
OdResult moveVertices(const OdDbObject* owner, Vertices& v, const OdIntArray& indices, const OdGeVector3d& offset) {
  // Entities that do not cast to V are left out here just as getShape and positions() leave them
  // out. The grip numbers handed out by those methods fit this list only while both sides skip
  // alike.
  std::vector<OdSmartPtr<V>> vs;
  for (const OdDbEntityPtr& e : open(owner, v, OdDb::kForWrite))
    if (OdSmartPtr<V> x = V::cast(e); !x.isNull()) vs.push_back(x);
  // A full pass over the indices comes before the first move, so one bad index refuses the request
  // with no vertex moved. An index that is listed twice is moved twice.
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= vs.size()) return eInvalidIndex;
  for (int i : indices) vs[i]->setPosition(vs[i]->position() + offset);
  return eOk;
}

void drawEdge(OdGiWorldDraw* wd, const OdGePoint3d& a, const OdGePoint3d& b) {
  OdGePoint3d pts[2] = {a, b};
  wd->geometry().polyline(2, pts);
}

// The format's mesh VERTEX groups: position, then the flags. A face record is no vertex of a place: it
// has its own marker alone (AcDbVertex is read when another writer puts it first).
void wrMeshVertex(OdDbDxfFiler* filer, const char16_t* marker, const OdGePoint3d& p, int flags) {
  // The test is for the face flag alone. A polyface vertex carries 64 and 128 together, which
  // makes 192, and so still gets the AcDbVertex marker; a face record carries just 128 and goes
  // straight to its own marker.
  if (flags != kFaceFlag) filer->wrSubclassMarker(OdString(u"AcDbVertex"));
  filer->wrSubclassMarker(OdString(marker));
  filer->wrPoint3d(10, p);
  filer->wrInt16(70, static_cast<OdInt16>(flags));
}
// The counterpart of wrMeshVertex. A caller that passes corners is reading a face record, one that
// passes null is reading a vertex; that choice decides which markers are required. The arguments
// change only when the whole read succeeds.
OdResult rdMeshVertex(OdDbDxfFiler* filer, const char16_t* marker, OdGePoint3d& p, int& flags, OdInt16* corners) {
  const bool face = corners != nullptr;
  // The AcDbVertex test stands first so that the marker is consumed when it is there, even for a
  // face. For a face its absence is accepted, but the class's own marker must follow in either
  // case.
  if ((!filer->atSubclassData(OdString(u"AcDbVertex")) && !face) || !filer->atSubclassData(OdString(marker)))
    return eBadDxfSequence;
  // Work goes on in locals that start from the caller's values, so a group the file leaves out
  // keeps what the caller had. Corners are the exception: they start at 0, which names no vertex.
  OdGePoint3d position = p;
  int f = flags;
  OdInt16 c[4] = {0, 0, 0, 0};
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 10) filer->rdPoint3d(position);
    else if (code == 70) f = filer->rdInt16();
    else if (code >= 71 && code <= 74) c[code - 71] = filer->rdInt16();
    else {
      // The first foreign group ends the record. It is put back because it belongs to whatever is
      // read next, such as another subclass or the following entity.
      filer->pushBackItem();
      break;
    }
  }
  // A coordinate that is not finite refuses the record before anything is copied out, so the
  // entity keeps its former position.
  if (!isFiniteVal(position)) return eInvalidInput;
  p = position;
  flags = f;
  if (corners)
    for (int i = 0; i < 4; ++i) corners[i] = c[i];
  return eOk;
}

}  // namespace

// ---------------------------------------------------------------- polyface mesh vertex

OdDbPolyFaceMeshVertex::OdDbPolyFaceMeshVertex() = default;
OdDbPolyFaceMeshVertex::~OdDbPolyFaceMeshVertex() = default;
OdGePoint3d OdDbPolyFaceMeshVertex::position() const { assertReadEnabled(); return m_position; }
// The value is checked before write access is asked for, so a refused point throws without
// touching the object.
void OdDbPolyFaceMeshVertex::setPosition(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
// Just a point is stored, so a matrix of unequal scales is no obstacle here.
OdResult OdDbPolyFaceMeshVertex::subTransformBy(const OdGeMatrix3d& m) {
  m_position.transformBy(m);
  return eOk;
}
// Fields: version 1; position.
OdResult OdDbPolyFaceMeshVertex::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d p = filer->rdPoint3d();
  if (!isFiniteVal(p)) return eInvalidInput;
  // The member is set last, after the base fields, the version and the point have passed, so a
  // failed read leaves the old position.
  m_position = p;
  return eOk;
}
void OdDbPolyFaceMeshVertex::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_position);
}
void OdDbPolyFaceMeshVertex::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  // Both flags are set, giving 192. That is what tells a vertex with a place from a face record,
  // whose value is 128.
  wrMeshVertex(filer, u"AcDbPolyFaceMeshVertex", m_position, kMeshVertexFlag | kFaceFlag);
}
OdResult OdDbPolyFaceMeshVertex::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  int flags = 0;
  // The flags are read to get past them and then dropped, since this class has no field for them.
  // The position is passed directly because rdMeshVertex writes to it only on success.
  return rdMeshVertex(filer, u"AcDbPolyFaceMeshVertex", m_position, flags, nullptr);
}

// ---------------------------------------------------------------- face record

OdDbFaceRecord::OdDbFaceRecord() = default;
OdDbFaceRecord::~OdDbFaceRecord() = default;
// A corner packs two facts into one number: the size is the vertex number, counted from 1 with 0
// for no vertex, and a minus sign hides the edge that starts there. This gives back the number
// alone, so a stored -5 reads as 5.
OdResult OdDbFaceRecord::getVertexAt(OdUInt16 i, OdInt16& n) const {
  assertReadEnabled();
  if (i > 3) return eInvalidIndex;
  n = static_cast<OdInt16>(std::abs(m_corners[i]));
  return eOk;
}
// Negative numbers are refused because the sign belongs to the edge's visibility, which has
// methods of its own.
OdResult OdDbFaceRecord::setVertexAt(OdUInt16 i, OdInt16 n) {
  if (i > 3) return eInvalidIndex;
  if (n < 0) return eInvalidInput;
  assertWriteEnabled();
  // The old sign is carried over to the new number: a corner holding -5 that is set to 7 becomes
  // -7, and its edge stays hidden. A corner set to 0 has no sign left to carry.
  m_corners[i] = m_corners[i] < 0 ? static_cast<OdInt16>(-n) : n;
  return eOk;
}
OdResult OdDbFaceRecord::isEdgeVisibleAt(OdUInt16 i, bool& visible) const {
  assertReadEnabled();
  if (i > 3) return eInvalidIndex;
  // An unused corner holds 0 and so counts as visible.
  visible = m_corners[i] >= 0;
  return eOk;
}
OdResult OdDbFaceRecord::makeEdgeVisibleAt(OdUInt16 i) {
  if (i > 3) return eInvalidIndex;
  assertWriteEnabled();
  m_corners[i] = static_cast<OdInt16>(std::abs(m_corners[i]));
  return eOk;
}
// Set the corner's number before hiding its edge. Zero has no negative, so hiding the edge of an
// unused corner changes nothing.
OdResult OdDbFaceRecord::makeEdgeInvisibleAt(OdUInt16 i) {
  if (i > 3) return eInvalidIndex;
  assertWriteEnabled();
  m_corners[i] = static_cast<OdInt16>(-std::abs(m_corners[i]));
  return eOk;
}
// A face record is a list of numbers: nothing to move.
OdResult OdDbFaceRecord::subTransformBy(const OdGeMatrix3d&) { return eOk; }
// Fields: version 1; the four signed corners.
OdResult OdDbFaceRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  // The four corners go into a local array first and are read in the order dwgOutFields writes
  // them, signs included.
  OdInt16 c[4];
  for (OdInt16& k : c) k = filer->rdInt16();
  for (int i = 0; i < 4; ++i) m_corners[i] = c[i];
  return eOk;
}
void OdDbFaceRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  for (OdInt16 k : m_corners) filer->wrInt16(k);
}
void OdDbFaceRecord::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  // A face has no place of its own, so the position group is filled with the origin.
  wrMeshVertex(filer, u"AcDbFaceRecord", OdGePoint3d::kOrigin, kFaceFlag);
  // Groups 71 to 74 stand for corners 0 to 3. Unused corners are left out, and the reader puts 0
  // back for them, so a triangle in the first three corners writes 71, 72 and 73 only.
  for (int i = 0; i < 4; ++i)
    if (m_corners[i] != 0) filer->wrInt16(71 + i, m_corners[i]);
}
OdResult OdDbFaceRecord::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  OdGePoint3d p;
  int flags = 0;
  OdInt16 c[4];
  // Position and flags are needed by the shared reader but mean nothing to a face, so they land in
  // locals that are thrown away. Passing c is what selects the face form of the record.
  if ((r = rdMeshVertex(filer, u"AcDbFaceRecord", p, flags, c)) != eOk) return r;
  for (int i = 0; i < 4; ++i) m_corners[i] = c[i];
  return eOk;
}

// ---------------------------------------------------------------- polyface mesh

OdDbPolyFaceMesh::OdDbPolyFaceMesh() = default;
OdDbPolyFaceMesh::~OdDbPolyFaceMesh() = default;

// The vertices live in two lists, ids and held, and the count is the sum of both. The lists are
// settled first so that the sum is taken from their current state.
OdInt16 OdDbPolyFaceMesh::numVertices() const {
  assertReadEnabled();
  settle(this, m_vertices);
  return static_cast<OdInt16>(m_vertices.ids.size() + m_vertices.held.size());
}
OdInt16 OdDbPolyFaceMesh::numFaces() const {
  assertReadEnabled();
  settle(this, m_faces);
  return static_cast<OdInt16>(m_faces.ids.size() + m_faces.held.size());
}
OdDbObjectId OdDbPolyFaceMesh::appendVertex(OdDbPolyFaceMeshVertex* vertex) { return append(this, m_vertices, vertex); }
OdDbObjectId OdDbPolyFaceMesh::appendFaceRecord(OdDbFaceRecord* face) { return append(this, m_faces, face); }

// Walks the vertices first and the face records after them, in one sequence. The DXF output relies
// on this order, as a face names its vertices by their place in the list.
OdDbObjectIteratorPtr OdDbPolyFaceMesh::vertexIterator() const {
  assertReadEnabled();
  settle(this, m_vertices);
  settle(this, m_faces);
  // The faces are added to a copy, so the mesh's own vertex list keeps vertices only.
  Vertices all = m_vertices;
  all.ids.append(m_faces.ids);
  all.held.append(m_faces.held);
  return iterate(this, all);
}

// Collects the mesh as plain numbers for extents, grips, drawing and exploding. Positions come in
// vertex order and corners as four signed numbers per face, so face f starts at index f * 4. Both
// arrays are added to, not cleared.
void OdDbPolyFaceMesh::getShape(OdGePoint3dArray& positions, OdArray<OdInt16>& corners) const {
  assertReadEnabled();
  for (const OdDbEntityPtr& e : open(this, m_vertices))
    if (OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::cast(e); !v.isNull()) positions.append(v->position());
  for (const OdDbEntityPtr& e : open(this, m_faces)) {
    OdDbFaceRecordPtr f = OdDbFaceRecord::cast(e);
    // An entity that is no face record is passed over with all four of its corners, which keeps
    // the array a multiple of four.
    if (f.isNull()) continue;
    for (OdUInt16 i = 0; i < 4; ++i) {
      OdInt16 n = 0;
      bool visible = true;
      f->getVertexAt(i, n);
      f->isEdgeVisibleAt(i, visible);
      // Number and visibility are packed again into the signed form that faceCorners and
      // subWorldDraw take apart.
      corners.append(visible ? n : static_cast<OdInt16>(-n));
    }
  }
}

namespace {
// The corners of face f that name a vertex, each with whether the edge from it is shown.
struct FaceCorner {
  OdGePoint3d point;
  bool visible;
};
// Corners that are 0 or point past the vertex list are dropped and the rest close up. With three
// points, the corners 1, -2, 3, 0 give three entries, of which the second is hidden.
std::vector<FaceCorner> faceCorners(const OdGePoint3dArray& pts, const OdArray<OdInt16>& corners, unsigned f) {
  std::vector<FaceCorner> out;
  for (unsigned i = 0; i < 4; ++i) {
    // The number is widened to int before abs, so that the smallest 16-bit value has a positive
    // counterpart too.
    const int n = std::abs(int(corners[f * 4 + i]));
    // Vertex numbers count from 1 and the array from 0, hence n - 1.
    if (n >= 1 && unsigned(n) <= pts.size()) out.push_back({pts[n - 1], corners[f * 4 + i] >= 0});
  }
  return out;
}
}  // namespace

// Moving the vertices moves the faces too, because a face refers to them by number. The face
// records are therefore left alone.
OdResult OdDbPolyFaceMesh::subTransformBy(const OdGeMatrix3d& m) { return transformAll(this, m_vertices, m); }
// The extents cover all vertices, including those that no face uses.
OdResult OdDbPolyFaceMesh::subGetGeomExtents(OdGeExtents3d& ext) const {
  OdGePoint3dArray pts;
  OdArray<OdInt16> corners;
  getShape(pts, corners);
  return extentsOf(pts, ext);
}
OdResult OdDbPolyFaceMesh::subExplode(OdRxObjectPtrArray& set) const {
  OdGePoint3dArray pts;
  OdArray<OdInt16> corners;
  getShape(pts, corners);
  for (unsigned f = 0; f * 4 < corners.size(); ++f) {
    std::vector<FaceCorner> c = faceCorners(pts, corners, f);
    // Three usable corners are the least that make a face, so points and single edges add nothing
    // to the result.
    if (c.size() < 3) continue;
    OdDbFacePtr face = newLike<OdDbFace>(this);
    for (OdUInt16 i = 0; i < 4; ++i) {
      // An OdDbFace has four corners. For a triangle the index is held at the last entry, so i = 3
      // takes c[2] again.
      face->setVertexAt(i, c[std::min<std::size_t>(i, c.size() - 1)].point);
      if (i < c.size() && !c[i].visible) face->makeEdgeInvisibleAt(i);
    }
    set.append(OdRxObjectPtr(face));
  }
  return eOk;
}
// Grips are the vertex positions in list order, which is the numbering that subMoveGripPointsAt
// expects back. Faces have no grips.
OdResult OdDbPolyFaceMesh::subGetGripPoints(OdGePoint3dArray& grips) const {
  OdArray<OdInt16> corners;
  getShape(grips, corners);
  return eOk;
}
OdResult OdDbPolyFaceMesh::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return moveVertices<OdDbPolyFaceMeshVertex>(this, m_vertices, indices, offset);
}
// The faces as one shell whose hidden edges are marked so; a face of two corners is its edge alone.
bool OdDbPolyFaceMesh::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGePoint3dArray pts;
  OdArray<OdInt16> corners;
  getShape(pts, corners);
  // The shell's list holds, for each face, its corner count and then its vertex indices from 0;
  // visibility holds one entry per listed corner and none for the count. The corners 1, -2, 3, 0
  // add 3, 0, 1, 2 to the first and 1, 0, 1 to the second.
  std::vector<OdInt32> faceList;
  std::vector<OdUInt8> visibility;
  for (unsigned f = 0; f * 4 < corners.size(); ++f) {
    std::vector<FaceCorner> c = faceCorners(pts, corners, f);
    if (c.size() == 2) {
      if (c[0].visible) drawEdge(wd, c[0].point, c[1].point);
      continue;
    }
    if (c.size() < 3) continue;
    faceList.push_back(static_cast<OdInt32>(c.size()));
    for (unsigned i = 0; i < 4; ++i) {
      const int n = std::abs(int(corners[f * 4 + i]));
      // This must drop the same corners as faceCorners does. The count already pushed comes from
      // there, and a difference would shift the reading of every later face.
      if (n < 1 || unsigned(n) > pts.size()) continue;
      faceList.push_back(n - 1);
      visibility.push_back(corners[f * 4 + i] >= 0 ? 1 : 0);  // shown, hidden
    }
  }
  // A mesh with no face of three or more corners sends no shell; its two-corner edges have been
  // drawn by then.
  if (faceList.empty()) return true;
  // The edge data is given a bare pointer into the vector, which stays alive and unchanged until
  // the shell call has returned.
  OdGiEdgeData edges;
  edges.setVisibility(visibility.data());
  wd->geometry().shell(pts.size(), pts.getPtr(), static_cast<OdInt32>(faceList.size()), faceList.data(), &edges);
  return true;
}
// The mesh itself goes first, then its vertices, then its faces, and each step runs only if the
// one before succeeded. With erasing false the same path brings them all back.
OdResult OdDbPolyFaceMesh::subErase(bool erasing) {
  OdResult r = OdDbEntity::subErase(erasing);
  if (r == eOk) r = eraseAll(this, m_vertices, erasing);
  return r == eOk ? eraseAll(this, m_faces, erasing) : r;
}

// Fields: version 1; vertices, faces.
OdResult OdDbPolyFaceMesh::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  // Both lists are read into locals and assigned together at the end, so a failure among the faces
  // does not leave new vertices beside old faces. Vertices come first, as dwgOutFields writes
  // them.
  Vertices v, f;
  if ((r = readVertices<OdDbPolyFaceMeshVertex>(filer, v)) != eOk) return r;
  if ((r = readVertices<OdDbFaceRecord>(filer, f)) != eOk) return r;
  m_vertices = v;
  m_faces = f;
  return eOk;
}
void OdDbPolyFaceMesh::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  writeVertices(filer, this, m_vertices);
  writeVertices(filer, this, m_faces);
}
// The POLYLINE groups only: the VERTEX entities and SEQEND follow from the vertex iterator.
void OdDbPolyFaceMesh::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbPolyFaceMesh"));
  filer->wrInt16(66, 1);
  filer->wrPoint3d(10, OdGePoint3d::kOrigin);
  // The 64 in group 70 marks the POLYLINE as a polyface mesh, and the counts in 71 and 72 tell a
  // reader how many of the following entities are vertices and how many are faces.
  filer->wrInt16(70, 64);
  filer->wrInt16(71, numVertices());
  filer->wrInt16(72, numFaces());
}
OdResult OdDbPolyFaceMesh::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbPolyFaceMesh"))) return eBadDxfSequence;
  // The counts follow from the vertices the file lists.
  while (!filer->atEOF()) {
    // The groups known for a POLYLINE are read and dropped, each with the call for its value type
    // so that the filer stays in step. A group outside this set is put back and ends the loop.
    int code = filer->nextItem();
    if (code == 10) {
      OdGePoint3d p;
      filer->rdPoint3d(p);
    } else if (code == 66 || code == 70 || (code >= 71 && code <= 75)) {
      filer->rdInt16();
    } else if (code == 39 || code == 40 || code == 41) {
      filer->rdDouble();
    } else if (code == 210) {
      rdNormal(filer, OdGeVector3d::kZAxis);
    } else {
      filer->pushBackItem();
      break;
    }
  }
  return eOk;
}

// ---------------------------------------------------------------- polygon mesh vertex

OdDbPolygonMeshVertex::OdDbPolygonMeshVertex() = default;
OdDbPolygonMeshVertex::~OdDbPolygonMeshVertex() = default;
OdDb::Vertex3dType OdDbPolygonMeshVertex::vertexType() const { assertReadEnabled(); return m_type; }
void OdDbPolygonMeshVertex::setVertexType(OdDb::Vertex3dType t) { assertWriteEnabled(); m_type = t; }
OdGePoint3d OdDbPolygonMeshVertex::position() const { assertReadEnabled(); return m_position; }
void OdDbPolygonMeshVertex::setPosition(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
OdResult OdDbPolygonMeshVertex::subTransformBy(const OdGeMatrix3d& m) {
  m_position.transformBy(m);
  return eOk;
}
// Fields: version 1; position, type.
OdResult OdDbPolygonMeshVertex::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d p = filer->rdPoint3d();
  OdInt16 type = filer->rdInt16();
  // The range is tested before the cast, so m_type gets one of the three values 0 to 2.
  if (!isFiniteVal(p) || type < 0 || type > 2) return eInvalidInput;
  m_position = p;
  m_type = static_cast<OdDb::Vertex3dType>(type);
  return eOk;
}
void OdDbPolygonMeshVertex::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_position);
  filer->wrInt16(static_cast<OdInt16>(m_type));
}
void OdDbPolygonMeshVertex::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  // The mesh flag 64 is joined by 16 for a control vertex or 8 for a fit vertex, giving 80, 72, or
  // plain 64 for a simple one.
  wrMeshVertex(filer, u"AcDbPolygonMeshVertex", m_position,
               kMeshVertexFlag | (m_type == OdDb::k3dControlVertex ? 16 : m_type == OdDb::k3dFitVertex ? 8 : 0));
}
OdResult OdDbPolygonMeshVertex::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  int flags = 0;
  if ((r = rdMeshVertex(filer, u"AcDbPolygonMeshVertex", m_position, flags, nullptr)) != eOk) return r;
  // The control bit is looked at first and wins if a file sets both; with neither bit the vertex
  // is a simple one.
  m_type = (flags & 16) ? OdDb::k3dControlVertex : (flags & 8) ? OdDb::k3dFitVertex : OdDb::k3dSimpleVertex;
  return eOk;
}

// ---------------------------------------------------------------- polygon mesh

namespace {
// The accepted values have gaps, so a range test would let 1 to 4 and 7 through. The setter and
// both readers ask here before a number becomes a PolyMeshType.
bool isMeshType(int t) { return t == 0 || t == 5 || t == 6 || t == 8; }
}  // namespace

OdDbPolygonMesh::OdDbPolygonMesh() = default;
OdDbPolygonMesh::~OdDbPolygonMesh() = default;
OdDb::PolyMeshType OdDbPolygonMesh::polyMeshType() const { assertReadEnabled(); return m_type; }
void OdDbPolygonMesh::setPolyMeshType(OdDb::PolyMeshType t) {
  if (!isMeshType(t)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_type = t;
}
OdInt16 OdDbPolygonMesh::mSize() const { assertReadEnabled(); return m_m; }
// Sizes are stored as given and not matched against the vertices, so sizes and vertices may be set
// in either order. The match is tested when cells are made or the mesh is drawn.
void OdDbPolygonMesh::setMSize(OdInt16 s) { assertWriteEnabled(); m_m = s; }
OdInt16 OdDbPolygonMesh::nSize() const { assertReadEnabled(); return m_n; }
void OdDbPolygonMesh::setNSize(OdInt16 s) { assertWriteEnabled(); m_n = s; }
bool OdDbPolygonMesh::isMClosed() const { assertReadEnabled(); return m_mClosed; }
void OdDbPolygonMesh::makeMClosed() { assertWriteEnabled(); m_mClosed = true; }
void OdDbPolygonMesh::makeMOpen() { assertWriteEnabled(); m_mClosed = false; }
bool OdDbPolygonMesh::isNClosed() const { assertReadEnabled(); return m_nClosed; }
void OdDbPolygonMesh::makeNClosed() { assertWriteEnabled(); m_nClosed = true; }
void OdDbPolygonMesh::makeNOpen() { assertWriteEnabled(); m_nClosed = false; }
OdInt16 OdDbPolygonMesh::mSurfaceDensity() const { assertReadEnabled(); return m_mDensity; }
// Densities are kept and written to files but play no part in the cells, the extents or the
// drawing here.
void OdDbPolygonMesh::setMSurfaceDensity(OdInt16 d) { assertWriteEnabled(); m_mDensity = d; }
OdInt16 OdDbPolygonMesh::nSurfaceDensity() const { assertReadEnabled(); return m_nDensity; }
void OdDbPolygonMesh::setNSurfaceDensity(OdInt16 d) { assertWriteEnabled(); m_nDensity = d; }

OdDbObjectId OdDbPolygonMesh::appendVertex(OdDbPolygonMeshVertex* vertex) { return append(this, m_vertices, vertex); }
OdDbObjectIteratorPtr OdDbPolygonMesh::vertexIterator() const {
  assertReadEnabled();
  return iterate(this, m_vertices);
}
// The points come row by row: with N columns, row i and column j are at index i * N + j.
// Exploding, drawing and grips count on this order.
OdGePoint3dArray OdDbPolygonMesh::positions() const {
  assertReadEnabled();
  OdGePoint3dArray pts;
  for (const OdDbEntityPtr& e : open(this, m_vertices))
    if (OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::cast(e); !v.isNull()) pts.append(v->position());
  return pts;
}

namespace {
// The grid's cells as corner index quadruples (rows i, i + 1 and columns j, j + 1, the closing ones too);
// a grid whose sizes do not match its vertices has none.
template <class F>
void forEachCell(const OdGePoint3dArray& pts, int m, int n, bool mClosed, bool nClosed, F&& f) {
  // The sizes are found positive before they are cast to unsigned, so a negative size cannot pass
  // as a huge one. Two 16-bit sizes multiply without overflow.
  if (m < 1 || n < 1 || unsigned(m) * unsigned(n) != pts.size()) return;
  // An open direction has one strip fewer than it has lines; a closed one has an extra strip back
  // to the start. A grid of 3 by 4, open both ways, has 2 * 3 = 6 cells, the first being 0, 1, 5,
  // 4. Closed in M, it gains a row whose first cell is 8, 9, 1, 0.
  const int rows = mClosed ? m : m - 1, cols = nClosed ? n : n - 1;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      f(i * n + j, i * n + (j + 1) % n, ((i + 1) % m) * n + (j + 1) % n, ((i + 1) % m) * n + j);
}
}  // namespace

OdResult OdDbPolygonMesh::subTransformBy(const OdGeMatrix3d& m) { return transformAll(this, m_vertices, m); }
OdResult OdDbPolygonMesh::subGetGeomExtents(OdGeExtents3d& ext) const { return extentsOf(positions(), ext); }
OdResult OdDbPolygonMesh::subExplode(OdRxObjectPtrArray& set) const {
  const OdGePoint3dArray pts = positions();
  // The four corners run round the cell, so each face is a plain quadrilateral and not a crossed
  // one. If the sizes do not fit the vertices, the callback is not called and the result is empty
  // with eOk.
  forEachCell(pts, m_m, m_n, m_mClosed, m_nClosed, [&](int a, int b, int c, int d) {
    OdDbFacePtr face = newLike<OdDbFace>(this);
    face->setVertexAt(0, pts[a]);
    face->setVertexAt(1, pts[b]);
    face->setVertexAt(2, pts[c]);
    face->setVertexAt(3, pts[d]);
    set.append(OdRxObjectPtr(face));
  });
  return eOk;
}
OdResult OdDbPolygonMesh::subGetGripPoints(OdGePoint3dArray& grips) const {
  grips.append(positions());
  return eOk;
}
OdResult OdDbPolygonMesh::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return moveVertices<OdDbPolygonMeshVertex>(this, m_vertices, indices, offset);
}
// The grid lines, the closing ones too; vertices that fill no grid are joined in their order.
bool OdDbPolygonMesh::subWorldDraw(OdGiWorldDraw* wd) const {
  const OdGePoint3dArray pts = positions();
  const int m = m_m, n = m_n;
  // The same test as in forEachCell, but here a failed match still shows something: two or more
  // points are drawn as a polyline.
  if (m < 1 || n < 1 || unsigned(m) * unsigned(n) != pts.size()) {
    if (pts.size() > 1) wd->geometry().polyline(pts.size(), pts.getPtr());
    return true;
  }
  // One grid; where the mesh is closed its first row (column) comes again at the end, so that a reader of
  // the grid sees it wrap.
  const int rows = m + (m_mClosed ? 1 : 0), columns = n + (m_nClosed ? 1 : 0);
  std::vector<OdGePoint3d> grid;
  grid.reserve(std::size_t(rows) * std::size_t(columns));
  // The remainders bring the extra row or column back to index 0. A grid of 3 by 4 that is closed
  // in M yields 4 rows, 16 points, and its last row repeats points 0 to 3.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) grid.push_back(pts[(i % m) * n + j % n]);
  wd->geometry().mesh(rows, columns, grid.data());
  return true;
}
OdResult OdDbPolygonMesh::subErase(bool erasing) {
  OdResult r = OdDbEntity::subErase(erasing);
  return r == eOk ? eraseAll(this, m_vertices, erasing) : r;
}

// Fields: version 1; type, M and N sizes, densities, closings, vertices.
OdResult OdDbPolygonMesh::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdInt16 type = filer->rdInt16();
  // The declarations are evaluated from left to right, so their order is the order in the file: M
  // size, N size, M density, N density. Rearranging the names would swap the values.
  OdInt16 m = filer->rdInt16(), n = filer->rdInt16(), md = filer->rdInt16(), nd = filer->rdInt16();
  bool mc = filer->rdBool(), nc = filer->rdBool();
  if (!isMeshType(type)) return eInvalidInput;
  // The vertices are read before any member is set, so a bad type or a failed vertex list leaves
  // the mesh as it was.
  Vertices v;
  if ((r = readVertices<OdDbPolygonMeshVertex>(filer, v)) != eOk) return r;
  m_type = static_cast<OdDb::PolyMeshType>(type);
  m_m = m;
  m_n = n;
  m_mDensity = md;
  m_nDensity = nd;
  m_mClosed = mc;
  m_nClosed = nc;
  m_vertices = v;
  return eOk;
}
void OdDbPolygonMesh::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrInt16(static_cast<OdInt16>(m_type));
  filer->wrInt16(m_m);
  filer->wrInt16(m_n);
  filer->wrInt16(m_mDensity);
  filer->wrInt16(m_nDensity);
  filer->wrBool(m_mClosed);
  filer->wrBool(m_nClosed);
  writeVertices(filer, this, m_vertices);
}
// The POLYLINE groups only: the VERTEX entities and SEQEND follow from the vertex iterator.
void OdDbPolygonMesh::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbPolygonMesh"));
  filer->wrInt16(66, 1);
  filer->wrPoint3d(10, OdGePoint3d::kOrigin);
  // Group 70 is a sum of bits: 16 for a polygon mesh, 1 if closed in M, 32 if closed in N, 4 if
  // the type is not the simple one. A smoothed mesh closed both ways writes 16 + 1 + 32 + 4 = 53.
  filer->wrInt16(70, static_cast<OdInt16>(16 | (m_mClosed ? 1 : 0) | (m_nClosed ? 32 : 0) |
                                          (m_type != OdDb::kSimpleMesh ? 4 : 0)));
  filer->wrInt16(71, m_m);
  filer->wrInt16(72, m_n);
  filer->wrInt16(73, m_mDensity);
  filer->wrInt16(74, m_nDensity);
  filer->wrInt16(75, static_cast<OdInt16>(m_type));
}
OdResult OdDbPolygonMesh::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbPolygonMesh"))) return eBadDxfSequence;
  // These defaults stand for groups the file omits. Sizes left at 0 fit no vertices, so such a
  // mesh has no cells and is drawn as a polyline.
  int flags = 16, type = 0;
  OdInt16 m = 0, n = 0, md = 0, nd = 0;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 10: { OdGePoint3d p; filer->rdPoint3d(p); break; }
      case 66: filer->rdInt16(); break;
      case 70: flags = filer->rdInt16(); break;
      case 71: m = filer->rdInt16(); break;
      case 72: n = filer->rdInt16(); break;
      case 73: md = filer->rdInt16(); break;
      case 74: nd = filer->rdInt16(); break;
      case 75: type = filer->rdInt16(); break;
      case 39: case 40: case 41: filer->rdDouble(); break;
      case 210: rdNormal(filer, OdGeVector3d::kZAxis); break;
      // A break would leave the switch only, so the jump is what ends the loop once the foreign
      // group has been put back.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // A type the format does not have reads as a plain mesh.
  m_type = (flags & 4) && isMeshType(type) ? static_cast<OdDb::PolyMeshType>(type) : OdDb::kSimpleMesh;
  m_m = m;
  m_n = n;
  m_mDensity = md;
  m_nDensity = nd;
  // The closings are taken from the same bits that dxfOutFields sets, 1 for M and 32 for N.
  m_mClosed = (flags & 1) != 0;
  m_nClosed = (flags & 32) != 0;
  return eOk;
}
