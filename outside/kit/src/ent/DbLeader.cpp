// Leader.
#include "DbLeader.h"

#include <algorithm>

#include "DbBlockReference.h"
#include "DbDatabase.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"

using namespace kitent;

namespace {
// The group of an annotation that is a block record: a soft pointer the leader defines for no reader.
constexpr int kBlockAnnotationCode = 341;

// Gives a null id when there is no database, no dimension style table or no record of that name.
// dxfInFields stores that null as it is, and dimasz then falls back to its default size.
OdDbObjectId dimStyleByName(OdDbDatabase* db, const OdString& name) {
  if (!db) return OdDbObjectId();
  OdDbSymbolTablePtr t = OdDbSymbolTable::cast(db->getDimStyleTableId().openObject());
  return (!t.isNull() && t->has(name)) ? t->getAt(name) : OdDbObjectId();
}

// The record is opened even when erased, so a leader whose style was erased still files that
// style's name. A null id, or one that opens no symbol table record, gives "Standard".
OdString dimStyleName(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
  return r.isNull() ? OdString(u"Standard") : r->getName();
}

constexpr int kSplineSteps = 8;  // points per span of a splined leader's path
}  // namespace

OdDbLeader::OdDbLeader() = default;
OdDbLeader::~OdDbLeader() = default;

int OdDbLeader::numVertices() const { assertReadEnabled(); return static_cast<int>(m_vertices.size()); }
OdGePoint3d OdDbLeader::vertexAt(int i) const {
  assertReadEnabled();
  // A bad index throws here, while setVertexAt reports the same mistake by returning false.
  if (i < 0 || i >= static_cast<int>(m_vertices.size())) throw OdError(eInvalidIndex);
  return m_vertices[static_cast<unsigned>(i)];
}
bool OdDbLeader::setVertexAt(int i, const OdGePoint3d& p) {
  // The index and the point are checked before assertWriteEnabled, so a refused call neither
  // changes the vertex nor marks the leader as modified.
  if (i < 0 || i >= numVertices() || !isFiniteVal(p)) return false;
  assertWriteEnabled();
  m_vertices[static_cast<unsigned>(i)] = p;
  return true;
}
bool OdDbLeader::appendVertex(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) return false;
  assertWriteEnabled();
  m_vertices.append(p);
  return true;
}
void OdDbLeader::removeLastVertex() {
  assertWriteEnabled();
  // On a leader with no vertices this does nothing, so a caller may remove without counting first.
  if (!m_vertices.isEmpty()) m_vertices.removeLast();
}

OdGeVector3d OdDbLeader::normal() const { assertReadEnabled(); return m_normal; }
bool OdDbLeader::hasArrowHead() const { assertReadEnabled(); return m_arrow; }
void OdDbLeader::enableArrowHead() { assertWriteEnabled(); m_arrow = true; }
void OdDbLeader::disableArrowHead() { assertWriteEnabled(); m_arrow = false; }
bool OdDbLeader::isSplined() const { assertReadEnabled(); return m_splined; }
void OdDbLeader::setToSplineLeader() { assertWriteEnabled(); m_splined = true; }
void OdDbLeader::setToStraightLeader() { assertWriteEnabled(); m_splined = false; }

OdDbObjectId OdDbLeader::dimensionStyle() const { assertReadEnabled(); return m_dimStyle; }
void OdDbLeader::setDimensionStyle(const OdDbObjectId& id) { assertWriteEnabled(); m_dimStyle = id; }
OdDbObjectId OdDbLeader::annotationObjId() const { assertReadEnabled(); return m_annotation; }
OdDbLeader::AnnoType OdDbLeader::annoType() const {
  assertReadEnabled();
  // The type is held as a plain integer, and a value outside kMText to kNoAnno is reported as
  // kNoAnno instead of being cast to an enumerator that does not exist.
  return m_annoType >= kMText && m_annoType <= kNoAnno ? static_cast<AnnoType>(m_annoType) : kNoAnno;
}
// Keeps the annotation id and its type in step: a null id is passed on to detachAnnotation, which
// clears both, and any other id sets both.
void OdDbLeader::attachAnnotation(const OdDbObjectId& id) {
  if (id.isNull()) {
    detachAnnotation();
    return;
  }
  OdDbObjectPtr o = id.openObject(OdDb::kForRead, true);
  // A block reference and a block table record both count as kBlockRef. Everything else becomes
  // kMText, including an id that opens no object.
  const bool block = !o.isNull() && (o->isKindOf(OdDbBlockReference::desc()) || o->isKindOf(OdDbBlockTableRecord::desc()));
  assertWriteEnabled();
  m_annotation = id;
  m_annoType = block ? kBlockRef : kMText;
}
void OdDbLeader::detachAnnotation() {
  assertWriteEnabled();
  m_annotation = OdDbObjectId();
  m_annoType = kNoAnno;
}

// Produces the points that the extents, the explosion and the drawing all work from, so the three
// agree on the leader's shape. The previous contents of pts are replaced. Grips do not use it:
// they work on the stored vertices.
void OdDbLeader::path(OdGePoint3dArray& pts) const {
  const unsigned n = m_vertices.size();
  // With fewer than three vertices there is nothing to bend, so a splined leader is then treated
  // as straight. This also covers the empty leader, and it guarantees that the m_vertices[n - 1]
  // at the end exists.
  if (!m_splined || n < 3) {
    pts = m_vertices;
    return;
  }
  // A Catmull-Rom curve: it passes through every vertex, as the fit points of a spline leader do.
  pts.clear();
  // Each span contributes its start and seven points inside it, but not its end, which is the
  // start of the next span. Three vertices give 2 * 8 points and the last vertex appended after
  // the loop, 17 in all.
  for (unsigned i = 0; i + 1 < n; ++i) {
    const OdGePoint3d& p1 = m_vertices[i];
    const OdGePoint3d& p2 = m_vertices[i + 1];
    // The curve needs a neighbour on both sides of a span. The first and last spans have only one,
    // so the end vertex stands in for its own missing neighbour.
    const OdGePoint3d& p0 = i == 0 ? p1 : m_vertices[i - 1];
    const OdGePoint3d& p3 = i + 2 < n ? m_vertices[i + 2] : p2;
    for (int s = 0; s < kSplineSteps; ++s) {
      const double t = static_cast<double>(s) / kSplineSteps, t2 = t * t, t3 = t2 * t;
      auto c = [&](double a, double b, double c2, double d) {
        // At t = 0 only 0.5 * 2b is left, so a span starts exactly on its vertex. For x values 0,
        // 10, 20 the first span has a = b = 0, c2 = 10, d = 20, and t = 0.5 gives 0.5 * (0 + 5 + 5
        // - 1.25) = 4.375.
        return 0.5 * (2 * b + (-a + c2) * t + (2 * a - 5 * b + 4 * c2 - d) * t2 + (-a + 3 * b - 3 * c2 + d) * t3);
      };
      pts.append(OdGePoint3d(c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y), c(p0.z, p1.z, p2.z, p3.z)));
    }
  }
  pts.append(m_vertices[n - 1]);
}

OdGeVector3d OdDbLeader::annotationXDir() const { assertReadEnabled(); return m_horizontal; }
bool OdDbLeader::hasHookLine() const { assertReadEnabled(); return m_hook; }
bool OdDbLeader::isHookLineOnXDir() const { assertReadEnabled(); return m_hookOnXDir; }
void OdDbLeader::setHookLine(bool hasHook, bool onXDir) {
  assertWriteEnabled();
  m_hook = hasHook;
  m_hookOnXDir = onXDir;
}

// The arrowhead size as drawn: the style's size times its overall scale, so 0.18 at a scale of 2
// gives 0.36. An erased style still counts; without a style the size is 2.5.
double OdDbLeader::dimasz() const {
  assertReadEnabled();
  OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::cast(m_dimStyle.openObject(OdDb::kForRead, true));
  if (s.isNull()) return 2.5;
  // A scale of zero or less would make the arrowhead vanish or turn round, so it is taken as 1.
  const double scale = s->dimscale() > 0.0 ? s->dimscale() : 1.0;
  return s->dimasz() * scale;
}

namespace {
// The closed arrowhead at the path's start: its tip on the first vertex, pointing away from the second.
bool arrowHead(const OdGePoint3dArray& pts, const OdGeVector3d& normal, double size, OdGePoint3d (&tri)[3]) {
  // Written as !(size > 0.0) so that a NaN size is refused along with zero and negative ones. When
  // the function returns false, tri must not be used.
  if (pts.size() < 2 || !(size > 0.0)) return false;
  OdGeVector3d back = pts[1] - pts[0];
  if (back.isZeroLength()) return false;
  back.normalize();
  // The arrowhead lies in the plane of the normal. If the first segment runs along the normal, the
  // product is zero, there is no sideways direction, and no arrowhead is made.
  OdGeVector3d side = normal.crossProduct(back);
  if (side.isZeroLength()) return false;
  side.normalize();
  tri[0] = pts[0];
  // The base is a third as wide as the arrowhead is long. With size 3, the tip at the origin, the
  // path along X and the normal along Z, the corners are (3, 0.5, 0) and (3, -0.5, 0).
  tri[1] = pts[0] + back * size + side * (size / 6.0);
  tri[2] = pts[0] + back * size - side * (size / 6.0);
  return true;
}
}  // namespace

OdResult OdDbLeader::subTransformBy(const OdGeMatrix3d& m) {
  OdGeVector3d n;
  // The normal is worked out first because it is the step that can fail; returning here leaves the
  // leader untouched, with no vertices already moved.
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;
  for (OdGePoint3d& p : m_vertices) p.transformBy(m);
  OdGeVector3d h = m * m_horizontal;
  // A matrix that flattens the horizontal direction to nothing leaves the old direction in place,
  // since a zero vector cannot be normalised.
  if (!h.isZeroLength()) m_horizontal = h.normal();
  m_blockOffset = m * m_blockOffset;
  m_annoOffset = m * m_annoOffset;
  m_normal = n;
  return eOk;
}
OdResult OdDbLeader::subGetGeomExtents(OdGeExtents3d& ext) const {
  ext = OdGeExtents3d();
  if (m_vertices.isEmpty()) return eInvalidExtents;
  OdGePoint3dArray pts;
  // The path is measured, not the vertices, because a splined leader can bulge past them. With
  // vertices (0,0), (10,0), (10,10) the middle of the second span lies at x = 10.625.
  path(pts);
  for (const OdGePoint3d& p : pts) ext.addPoint(p);
  OdGePoint3d tri[3];
  // The corners of the arrowhead lie beside the path, so the path's points alone would give a box
  // that is too small.
  if (m_arrow && arrowHead(pts, m_normal, dimasz(), tri))
    for (const OdGePoint3d& p : tri) ext.addPoint(p);
  return eOk;
}
OdResult OdDbLeader::subExplode(OdRxObjectPtrArray& set) const {
  OdGePoint3dArray pts;
  path(pts);
  for (unsigned i = 0; i + 1 < pts.size(); ++i) {
    // Repeated points would give lines of zero length, so those spans are skipped.
    if (pts[i].isEqualTo(pts[i + 1])) continue;
    OdDbLinePtr l = newLike<OdDbLine>(this);
    l->setStartPoint(pts[i]);
    l->setEndPoint(pts[i + 1]);
    set.append(OdRxObjectPtr(l));
  }
  OdGePoint3d tri[3];
  if (m_arrow && arrowHead(pts, m_normal, dimasz(), tri)) {
    OdDbSolidPtr s = newLike<OdDbSolid>(this);
    s->setNormal(m_normal);
    s->setPointAt(0, tri[0]);
    s->setPointAt(1, tri[1]);
    s->setPointAt(2, tri[2]);
    // A solid has four corners; repeating the third one makes it a triangle.
    s->setPointAt(3, tri[2]);
    set.append(OdRxObjectPtr(s));
  }
  return eOk;
}
OdResult OdDbLeader::subGetGripPoints(OdGePoint3dArray& pts) const {
  for (const OdGePoint3d& p : m_vertices) pts.append(p);
  return eOk;
}
OdResult OdDbLeader::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // All indices are checked before the first vertex moves, so one bad index leaves the whole
  // leader unchanged. An index listed twice is moved twice.
  for (int i : indices)
    if (i < 0 || i >= static_cast<int>(m_vertices.size())) return eInvalidIndex;
  for (int i : indices) m_vertices[static_cast<unsigned>(i)] += offset;
  return eOk;
}
OdResult OdDbLeader::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbLeader::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}

bool OdDbLeader::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGePoint3dArray pts;
  path(pts);
  // An empty leader or a single vertex has no line to draw.
  if (pts.size() > 1) wd->geometry().polyline(static_cast<OdInt32>(pts.size()), pts.getPtr(), &m_normal);
  OdGePoint3d tri[3];
  if (m_arrow && arrowHead(pts, m_normal, dimasz(), tri)) {
    wd->subEntityTraits().setFillType(kOdGiFillAlways);
    wd->geometry().polygon(3, tri);
    // Filling is switched on for the arrowhead alone and off again afterwards, so that it does not
    // carry over to whatever is drawn next with the same traits.
    wd->subEntityTraits().setFillType(kOdGiFillNever);
  }
  return true;
}

// Fields: version 2; the vertices, normal, horizontal direction, the two offsets, arrowhead, spline,
// annotation type, text height and width, dimension style, annotation; then (version 2 on) the hook line
// and whether it lies on the horizontal direction. Version 1 has no hook line.
OdResult OdDbLeader::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // The layout of an unknown version cannot be guessed, so reading stops before the first field.
  if (version != 1 && version != 2) return eMakeMeProxy;
  OdGePoint3dArray vertices;
  const OdInt32 count = filer->rdInt32();
  if (count < 0) return eInvalidInput;
  // The filer's status is tested on every turn, so a damaged count larger than the data ends at
  // the first failed read instead of running to the full count.
  for (OdInt32 i = 0; i < count && filer->filerStatus() == eOk; ++i) vertices.append(filer->rdPoint3d());
  const OdGeVector3d n = filer->rdVector3d(), h = filer->rdVector3d();
  const OdGeVector3d blockOffset = filer->rdVector3d(), annoOffset = filer->rdVector3d();
  const bool arrow = filer->rdBool(), splined = filer->rdBool();
  const OdInt16 annoType = filer->rdInt16();
  const double height = filer->rdDouble(), width = filer->rdDouble();
  const OdDbObjectId style = filer->rdHardPointerId();
  const OdDbObjectId annotation = filer->rdSoftPointerId();
  // These values stand for a version 1 leader, which has no such fields to read.
  bool hook = false, hookOnXDir = true;
  if (version >= 2) hook = filer->rdBool(), hookOnXDir = filer->rdBool();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (n.isZeroLength() || annoType < kMText || annoType > kNoAnno) return eInvalidInput;
  for (const OdGePoint3d& p : vertices)
    if (!isFiniteVal(p)) return eInvalidInput;
  // Everything was read into locals and checked first, so a failed read leaves the leader's own
  // fields as they were.
  m_vertices = vertices;
  m_normal = keepUnit(n);
  m_horizontal = h.isZeroLength() ? OdGeVector3d::kXAxis : h;
  m_blockOffset = blockOffset;
  m_annoOffset = annoOffset;
  m_arrow = arrow;
  m_splined = splined;
  m_annoType = annoType;
  m_textHeight = height;
  m_textWidth = width;
  m_dimStyle = style;
  m_annotation = annotation;
  m_hook = hook;
  m_hookOnXDir = hookOnXDir;
  return eOk;
}
void OdDbLeader::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  // The version and the order below must match dwgInFields field for field, as the data carries no
  // tags. A new field needs a new version number there and here.
  writeVersion(filer, 2);
  writeCounted(filer, m_vertices, &OdDbDwgFiler::wrPoint3d);
  filer->wrVector3d(m_normal);
  filer->wrVector3d(m_horizontal);
  filer->wrVector3d(m_blockOffset);
  filer->wrVector3d(m_annoOffset);
  filer->wrBool(m_arrow);
  filer->wrBool(m_splined);
  filer->wrInt16(m_annoType);
  filer->wrDouble(m_textHeight);
  filer->wrDouble(m_textWidth);
  filer->wrHardPointerId(m_dimStyle);
  filer->wrSoftPointerId(m_annotation);
  filer->wrBool(m_hook);
  filer->wrBool(m_hookOnXDir);
}

void OdDbLeader::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbLeader"));
  filer->wrString(3, dimStyleName(m_dimStyle));
  filer->wrInt16(71, m_arrow ? 1 : 0);
  filer->wrInt16(72, m_splined ? 1 : 0);
  filer->wrInt16(73, m_annoType);
  filer->wrInt16(74, m_hookOnXDir ? 1 : 0);
  filer->wrInt16(75, m_hook ? 1 : 0);
  filer->wrDouble(40, m_textHeight);
  filer->wrDouble(41, m_textWidth);
  // The count is a signed 16-bit group, so both it and the loop stop at 32767 and the number
  // written agrees with the points that follow.
  filer->wrInt16(76, static_cast<OdInt16>(std::min<unsigned>(m_vertices.size(), 32767)));
  for (unsigned i = 0; i < m_vertices.size() && i < 32767; ++i) filer->wrPoint3d(10, m_vertices[i]);
  // Only an entity can be the annotation other readers know (340); a block record named by a client is
  // ours and goes in a group the leader does not define for them, which they pass over.
  OdDbObjectPtr anno = m_annotation.openObject();
  if (!anno.isNull() && anno->isKindOf(OdDbEntity::desc())) filer->wrObjectId(340, m_annotation);
  else if (!anno.isNull() && anno->isKindOf(OdDbBlockTableRecord::desc())) filer->wrObjectId(kBlockAnnotationCode, m_annotation);
  filer->wrVector3d(210, m_normal);
  filer->wrVector3d(211, m_horizontal);
  filer->wrVector3d(212, m_blockOffset);
  filer->wrVector3d(213, m_annoOffset);
}
OdResult OdDbLeader::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbLeader"))) return eBadDxfSequence;
  OdGePoint3dArray vertices;
  // The normal and horizontal direction start from the leader's present values, which remain if
  // groups 210 and 211 are absent. The other locals start from fixed defaults, for example an
  // arrowhead and no annotation.
  OdGeVector3d n = m_normal, h = m_horizontal, blockOffset, annoOffset;
  bool arrow = true, splined = false, hook = false, hookOnXDir = true;
  OdInt16 annoType = kNoAnno;
  double height = 0.0, width = 0.0;
  OdDbObjectId style, annotation;
  // A leader that is still being read may not belong to a database yet; the filer's database then
  // serves to look up the style name.
  OdDbDatabase* db = database() ? database() : filer->database();
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 3: style = dimStyleByName(db, filer->rdString()); break;
      case 71: arrow = filer->rdInt16() != 0; break;
      case 72: splined = filer->rdInt16() == 1; break;
      case 73: annoType = filer->rdInt16(); break;
      case 74: hookOnXDir = filer->rdInt16() != 0; break;
      case 75: hook = filer->rdInt16() != 0; break;
      case 40: height = filer->rdDouble(); break;
      case 41: width = filer->rdDouble(); break;
      case 10: {
        OdGePoint3d p;
        filer->rdPoint3d(p);
        if (!isFiniteVal(p)) return eInvalidInput;
        vertices.append(p);
        break;
      }
      case 340: annotation = filer->rdObjectId(); break;
      case kBlockAnnotationCode: annotation = filer->rdObjectId(); break;
      case 210: n = rdNormal(filer, n); break;
      case 211: filer->rdVector3d(h); break;
      case 212: filer->rdVector3d(blockOffset); break;
      case 213: filer->rdVector3d(annoOffset); break;
      default: break;  // 76, 77: derived or cosmetic
    }
  }
  // Unlike the DWG reader, this one repairs a type out of range: it becomes kMText if an
  // annotation was named and kNoAnno if not. It has to wait for the end of the loop, as the groups
  // may come in any order.
  if (annoType < kMText || annoType > kNoAnno) annoType = annotation.isNull() ? kNoAnno : kMText;
  m_vertices = vertices;
  m_normal = n;
  m_horizontal = h.isZeroLength() ? OdGeVector3d::kXAxis : h;
  m_blockOffset = blockOffset;
  m_annoOffset = annoOffset;
  m_arrow = arrow;
  m_splined = splined;
  m_annoType = annoType;
  m_textHeight = height;
  m_textWidth = width;
  m_dimStyle = style;
  m_annotation = annotation;
  m_hook = hook;
  m_hookOnXDir = hookOnXDir;
  return eOk;
}
