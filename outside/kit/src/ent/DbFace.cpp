// 3D face.
#include "DbFace.h"
#include "DbLine.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"

using namespace kitent;

OdDbFace::OdDbFace() = default;
OdDbFace::~OdDbFace() = default;

OdResult OdDbFace::getVertexAt(OdUInt16 i, OdGePoint3d& p) const {
  assertReadEnabled();
  // The index is unsigned, so this one upper bound covers the whole range 0 to 3.
  if (i > 3) return eInvalidIndex;
  p = m_points[i];
  return eOk;
}
OdResult OdDbFace::setVertexAt(OdUInt16 i, const OdGePoint3d& p) {
  // Both checks come before assertWriteEnabled, so a rejected call changes nothing.
  if (i > 3) return eInvalidIndex;
  if (!isFiniteVal(p)) return eInvalidInput;
  assertWriteEnabled();
  m_points[i] = p;
  return eOk;
}
OdResult OdDbFace::isEdgeVisibleAt(OdUInt16 i, bool& visible) const {
  assertReadEnabled();
  if (i > 3) return eInvalidIndex;
  // Bit i set means edge i is hidden; edge i runs from corner i to corner (i + 1) % 4. A mask of 5
  // hides edges 0 and 2.
  visible = (m_invisible & (1u << i)) == 0;
  return eOk;
}
OdResult OdDbFace::makeEdgeVisibleAt(OdUInt16 i) {
  if (i > 3) return eInvalidIndex;
  assertWriteEnabled();
  m_invisible = static_cast<OdUInt16>(m_invisible & ~(1u << i));
  return eOk;
}
OdResult OdDbFace::makeEdgeInvisibleAt(OdUInt16 i) {
  if (i > 3) return eInvalidIndex;
  assertWriteEnabled();
  // Since i is at most 3, the mask stays within 0 to 15, the range dwgInFields accepts.
  m_invisible = static_cast<OdUInt16>(m_invisible | (1u << i));
  return eOk;
}

OdResult OdDbFace::subTransformBy(const OdGeMatrix3d& m) {
  for (OdGePoint3d& p : m_points) p.transformBy(m);
  return eOk;
}
OdResult OdDbFace::subGetGeomExtents(OdGeExtents3d& ext) const {
  // Starts from fresh extents, so whatever the caller passed in is replaced, not enlarged.
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : m_points) ext.addPoint(p);
  return eOk;
}

namespace {
// The visible edges that have a length, as point pairs (a triangle's closing edge from 3 to 0 once).
template <class F>
void eachVisibleEdge(const OdGePoint3d (&p)[4], OdUInt16 invisible, F f) {
  for (int i = 0; i < 4; ++i) {
    if (invisible & (1u << i)) continue;
    const OdGePoint3d& a = p[i];
    const OdGePoint3d& b = p[(i + 1) % 4];
    // When corner 3 equals corner 2, edge 2 has no length and drops out, while edge 3 closes the
    // triangle back to corner 0.
    if (!a.isEqualTo(b)) f(a, b);
  }
}
}  // namespace

OdResult OdDbFace::subExplode(OdRxObjectPtrArray& set) const {
  eachVisibleEdge(m_points, m_invisible, [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = newLike<OdDbLine>(this);
    l->setStartPoint(a);
    l->setEndPoint(b);
    set.append(OdRxObjectPtr(l));
  });
  return eOk;
}
OdResult OdDbFace::subGetGripPoints(OdGePoint3dArray& pts) const {
  for (const OdGePoint3d& p : m_points) pts.append(p);
  return eOk;
}
OdResult OdDbFace::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // All indices are checked before any corner moves, so one bad index leaves the face as it was.
  for (int i : indices)
    if (i < 0 || i > 3) return eInvalidIndex;
  // An index listed twice moves its corner twice. A triangle's corners 2 and 3 are separate grips,
  // so moving just one of them makes a quadrilateral.
  for (int i : indices) m_points[i] += offset;
  return eOk;
}
OdResult OdDbFace::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbFace::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}

// Wireframe: each visible edge, with its edge index + 1 as the marker.
bool OdDbFace::subWorldDraw(OdGiWorldDraw* wd) const {
  for (int i = 0; i < 4; ++i) {
    if (m_invisible & (1u << i)) continue;
    OdGePoint3d e[2] = {m_points[i], m_points[(i + 1) % 4]};
    if (e[0].isEqualTo(e[1])) continue;  // a triangle repeats its third corner
    // The marker follows the edge index, not the count of edges drawn: a triangle with all edges
    // visible gets 1, 2 and 4.
    wd->geometry().polyline(2, e, nullptr, static_cast<OdGsMarker>(i + 1));
  }
  return true;
}

// Fields: version 1; four corners, the invisible edges.
OdResult OdDbFace::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  // Reads into locals first, so a failed read or bad mask leaves the corners and mask unchanged,
  // though the base class fields are already read.
  OdGePoint3d p[4];
  for (OdGePoint3d& q : p) q = filer->rdPoint3d();
  const OdUInt16 invisible = static_cast<OdUInt16>(filer->rdInt16());
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // A negative stored value is caught too: -1 becomes 65535 after the cast.
  if (invisible > 15) return eInvalidInput;
  for (int i = 0; i < 4; ++i) m_points[i] = p[i];
  m_invisible = invisible;
  return eOk;
}
void OdDbFace::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  // The order of writes here must match the order of reads in dwgInFields.
  writeVersion(filer, 1);
  for (const OdGePoint3d& p : m_points) filer->wrPoint3d(p);
  filer->wrInt16(static_cast<OdInt16>(m_invisible));
}
// World corners (a face has no coordinate system of its own).
void OdDbFace::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbFace"));
  for (int i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, m_points[i]);
  // A zero mask may be omitted because dxfInFields starts from 0.
  if (filer->includesDefaultValues() || m_invisible != 0) filer->wrInt16(70, static_cast<OdInt16>(m_invisible));
}
OdResult OdDbFace::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbFace"))) return eBadDxfSequence;
  OdGePoint3d p[4];
  bool had[4] = {false, false, false, false};
  OdUInt16 invisible = 0;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code >= 10 && code <= 13) {
      filer->rdPoint3d(p[code - 10]);
      had[code - 10] = true;
    } else if (code == 70) {
      // Keeps the low four bits instead of rejecting larger values as dwgInFields does: 17 becomes
      // 1.
      invisible = static_cast<OdUInt16>(filer->rdInt16() & 15);
    } else {
      // The first foreign group code ends the face's data and is put back for whoever reads next.
      filer->pushBackItem();
      break;
    }
  }
  for (const OdGePoint3d& q : p)
    if (!isFiniteVal(q)) return eInvalidInput;
  // Repeating corner 2 gives edge 2 zero length, which drawing and exploding skip.
  if (!had[3]) p[3] = p[2];  // a triangle written with three corners
  for (int i = 0; i < 4; ++i) m_points[i] = p[i];
  m_invisible = invisible;
  return eOk;
}
