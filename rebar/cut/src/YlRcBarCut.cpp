#include "YlRcBarCut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "../../base/src/FilerBounds.h"

#include "BarCutDefinition.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "OdAlloc.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlRcFormworkCut.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarCut, YlRcEntity, DBOBJECT_CONSTR, 31, 6, 125, u"YlRcBarCut",
                        u"YlRcBarCut | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarCutRing, YlRcBarCut, DBOBJECT_CONSTR, 31, 0, 125, u"YLRCBARCUTRING",
                        u"YlRcBarCutRing | Description: MOBREL+ RC")

YLRC_KIT_HEAP_OPERATORS_DEFINE(YlRcBarCut)

bool spatialBarFlag = false;

namespace {
// The bar cut's record version. Readers take every version, a newer one with this layout: 1 added the
// drawing visibility, 2 the working vertices, the computed cut and two more scheme points, 3 the
// dimension list, 4 the visible flag, 5 the id lists as hard pointers.
constexpr OdInt32 kBarCutVersion = 6;

// A count read from the record: refused when negative or promising more items than bytes are left.
OdInt32 readCount(OdDbDwgFiler* filer) {
  const OdInt32 count = filer->rdInt32();
  if (count < 0 || static_cast<OdUInt64>(count) > remainingBytes(filer)) throw OdError(eDwgObjectImproperlyRead);
  return count;
}

}  // namespace

// The filed part of a cut, read whole before it is taken.
struct YlRcBarCutRecord {
  OdDbObjectId defId, refId, formCutId, cutViewId;
  OdGeMatrix3d barMatTransForm, cutMatrix, scaleMatrix;
  OdGePlane cutPlane, depthPlane;
  YlRcReadNormal cutNormal, depthNormal;
  OdGeVector3d projectDir;
  bool trueWidth = false, perpendicular = false;
  OdInt32 drawParams[4] = {0, 0, 0, 0};
  OdArray<OdDbObjectId> descIds, dimIds;
  bool schemeFlag = false;
  double barDiameter = 0.0;
  // Made by startRecord for a record read into a cut; a writer lends the cut's own lists, and a record of
  // the ids alone has none.
  std::unique_ptr<YlRcBarVertexArray> vertices, workVertices;
  OdGePoint3dArray cutPoints;
  bool endFlags[2] = {false, false};
  double unitFactor = 1.0, drawDiameter = 0.0;
  bool erasingWholeCut = false, drawReady = false;
  YlRcBarAnchor anchors[2];
  OdGePoint3d schemePoints[4];
  bool drawingVisibility = true, visibleFlag = true;
};

namespace {
using CutRecord = YlRcBarCutRecord;

// The record's fields in their order, each under the version it came with; the writer and the reader
// walk this one list.
template <class Fields>
void barCutFields(Fields& f, CutRecord& r, OdUInt32 version) {
  f.softId(r.defId);
  f.softId(r.refId);
  f.softId(r.formCutId);
  f.softId(r.cutViewId);
  f.coordSystem(r.barMatTransForm);
  f.coordSystem(r.cutMatrix);
  f.coordSystem(r.scaleMatrix);
  f.plane(r.cutPlane, r.cutNormal);
  f.plane(r.depthPlane, r.depthNormal);
  f.vector(r.projectDir);
  f.boolean(r.trueWidth);
  f.boolean(r.perpendicular);
  for (OdInt32& value : r.drawParams) f.int16(value);
  f.ids(r.descIds, version > 4);
  if (version > 2) f.ids(r.dimIds, version > 4);
  f.boolean(r.schemeFlag);
  f.real(r.barDiameter);
  f.vertices(r.vertices);
  if (version > 1) {
    f.vertices(r.workVertices);
    f.points(r.cutPoints);
    f.boolean(r.endFlags[0]);
    f.boolean(r.endFlags[1]);
    f.real(r.unitFactor);
    f.real(r.drawDiameter);
    f.boolean(r.erasingWholeCut);
    f.boolean(r.drawReady);
  }
  // The first six fields of each anchor, the type as Int16.
  for (YlRcBarAnchor& a : r.anchors) {
    f.int16(a.type);
    f.real(a.bendDiameter);
    f.real(a.bendAngle);
    f.vector(a.direction);
    f.real(a.straightLength);
    f.real(a.straightLengthDiam);
  }
  for (int i = 0; i < (version < 2 ? 2 : 4); ++i) f.point(r.schemePoints[i]);
  if (version > 0) f.boolean(r.drawingVisibility);
  if (version > 3) f.boolean(r.visibleFlag);
}

// A vertex as the record holds it, appended: what the record leaves out keeps a new vertex's value.
YlRcBarVertex* appendFiled(YlRcBarVertexArray& list, const OdGePoint3d& point, const OdGePoint3d& working,
                           double cover, const OdGeVector3d& coverVector) {
  auto* v = new YlRcBarVertex(point, coverVector, cover);
  list.append(v);
  v->axisPoint = working;
  return v;
}

struct FieldWriter {
  OdDbDwgFiler* filer;
  void softId(OdDbObjectId& id) { filer->wrSoftPointerId(id); }
  void coordSystem(OdGeMatrix3d& m) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    filer->wrPoint3d(origin);
    filer->wrVector3d(x);
    filer->wrVector3d(y);
    filer->wrVector3d(z);
  }
  void plane(OdGePlane& p, YlRcReadNormal& read) {
    filer->wrPoint3d(p.pointOnPlane());
    filer->wrVector3d(NormalToFile(p, read));
  }
  void vector(OdGeVector3d& v) { filer->wrVector3d(v); }
  void point(OdGePoint3d& p) { filer->wrPoint3d(p); }
  void boolean(bool& b) { filer->wrBool(b); }
  void int16(OdInt32& v) { filer->wrInt16(static_cast<OdInt16>(v)); }
  void real(double& v) { filer->wrDouble(v); }
  void ids(OdArray<OdDbObjectId>& list, bool) { YlTzEntity::writePtr(&list, filer, 0); }
  // A cut without a list files it empty.
  void vertices(std::unique_ptr<YlRcBarVertexArray>& list) {
    const int count = list ? list->length() : 0;
    filer->wrInt32(count);
    for (int i = 0; i < count; ++i) {
      const YlRcBarVertex* v = list->getAt(i);
      filer->wrPoint3d(v->point);
      filer->wrPoint3d(v->axisPoint);
      filer->wrDouble(v->cover);
      filer->wrVector3d(v->coverVector);
      filer->wrBool(v->arcStart);
      filer->wrBool(v->freeSegment);
      filer->wrDouble(v->fillet);
      filer->wrDouble(v->openAngle);
    }
  }
  void points(OdGePoint3dArray& list) {
    filer->wrInt32(static_cast<OdInt32>(list.length()));
    for (const OdGePoint3d& p : list) filer->wrPoint3d(p);
  }
};

struct FieldReader {
  OdDbDwgFiler* filer;
  void softId(OdDbObjectId& id) { id = filer->rdSoftPointerId(); }
  void coordSystem(OdGeMatrix3d& m) {
    const OdGePoint3d origin = filer->rdPoint3d();
    const OdGeVector3d x = filer->rdVector3d();
    const OdGeVector3d y = filer->rdVector3d();
    const OdGeVector3d z = filer->rdVector3d();
    m.setCoordSystem(origin, x, y, z);
  }
  void plane(OdGePlane& p, YlRcReadNormal& read) {
    const OdGePoint3d origin = filer->rdPoint3d();
    const OdGeVector3d normal = filer->rdVector3d();
    SetPlaneAsRead(p, read, origin, normal);
  }
  void vector(OdGeVector3d& v) { v = filer->rdVector3d(); }
  void point(OdGePoint3d& p) { p = filer->rdPoint3d(); }
  void boolean(bool& b) { b = filer->rdBool(); }
  void int16(OdInt32& v) { v = filer->rdInt16(); }  // sign-extended
  void real(double& v) { v = filer->rdDouble(); }
  void ids(OdArray<OdDbObjectId>& list, bool hard) {
    // The reader makes a heap array only for a list that holds ids; an empty one leaves it unmade.
    std::unique_ptr<OdArray<OdDbObjectId>> read;
    OdArray<OdDbObjectId>* made = nullptr;
    const OdResult status = YlTzEntity::readPtr(made, filer, hard ? 0 : 1);
    read.reset(made);
    if (status != eOk) throw OdError(eDwgObjectImproperlyRead);
    list = read ? *read : OdArray<OdDbObjectId>();
  }
  void vertices(std::unique_ptr<YlRcBarVertexArray>& held) {
    YlRcBarVertexArray& list = *held;
    const OdInt32 count = readCount(filer);
    for (OdInt32 i = 0; i < count; ++i) {
      const OdGePoint3d definitionPoint = filer->rdPoint3d();
      const OdGePoint3d workingPoint = filer->rdPoint3d();
      const double filletRadius = filer->rdDouble();
      const OdGeVector3d direction = filer->rdVector3d();
      YlRcBarVertex* v = appendFiled(list, definitionPoint, workingPoint, filletRadius, direction);
      v->arcStart = filer->rdBool();
      v->freeSegment = filer->rdBool();
      v->fillet = filer->rdDouble();
      v->openAngle = filer->rdDouble();
    }
  }
  void points(OdGePoint3dArray& list) {
    const OdInt32 count = readCount(filer);
    list.clear();
    for (OdInt32 i = 0; i < count; ++i) list.append(filer->rdPoint3d());
  }
};

// The record's ids alone, for the translation of a copy's ids: the rest of the copy was filed in whole
// from its source a moment before, and filing it again would give it back unchanged.
template <class Base>
struct IdsOnly : Base {
  void coordSystem(OdGeMatrix3d&) {}
  void plane(OdGePlane&, YlRcReadNormal&) {}
  void vector(OdGeVector3d&) {}
  void point(OdGePoint3d&) {}
  void boolean(bool&) {}
  void int16(OdInt32&) {}
  void real(double&) {}
  void vertices(std::unique_ptr<YlRcBarVertexArray>&) {}
  void points(OdGePoint3dArray&) {}
};

// A record's fields in the list's order, for a copy to read back as from a filer. Room for them all in
// place: a copy of each of 10,000 cuts collects them.
struct Collect {
  std::array<const void*, 96> fields{};
  std::size_t count = 0;
  void put(const void* field) { fields.at(count++) = field; }
  void softId(OdDbObjectId& id) { put(&id); }
  void coordSystem(OdGeMatrix3d& m) { put(&m); }
  void plane(OdGePlane& p, YlRcReadNormal& read) {
    put(&p);
    put(&read);
  }
  void vector(OdGeVector3d& v) { put(&v); }
  void point(OdGePoint3d& p) { put(&p); }
  void boolean(bool& b) { put(&b); }
  void int16(OdInt32& v) { put(&v); }
  void real(double& v) { put(&v); }
  void ids(OdArray<OdDbObjectId>& list, bool) { put(&list); }
  void vertices(std::unique_ptr<YlRcBarVertexArray>& list) { put(list.get()); }
  void points(OdGePoint3dArray& list) { put(&list); }
};

// What the reader makes of the fields the writer files, taken from the collected fields of another record
// with no filer between: a copy made in one round holds exactly what the two rounds gave it, and what the
// record leaves out keeps the new cut's values. Walked over the same list, so each field finds its own.
struct ReadBack {
  const Collect& from;
  size_t next = 0;
  // Inlined into each field's read (41 a cut); the throw is out of line.
  const void* takeField() {
    if (next >= from.count) [[unlikely]]
      noMoreFields();
    return from.fields[next++];
  }
  [[noreturn]] static void noMoreFields() { throw std::out_of_range("the record's fields"); }
  template <class T>
  const T& take() {
    return *static_cast<const T*>(takeField());
  }
  void softId(OdDbObjectId& id) { id = take<OdDbObjectId>(); }
  void coordSystem(OdGeMatrix3d& m) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    take<OdGeMatrix3d>().getCoordSystem(origin, x, y, z);
    m.setCoordSystem(origin, x, y, z);
  }
  void plane(OdGePlane& p, YlRcReadNormal& read) {
    const OdGePlane& source = take<OdGePlane>();
    const YlRcReadNormal& sourceRead = take<YlRcReadNormal>();
    SetPlaneAsRead(p, read, source.pointOnPlane(), NormalToFile(source, sourceRead));
  }
  void vector(OdGeVector3d& v) { v = take<OdGeVector3d>(); }
  void point(OdGePoint3d& p) { p = take<OdGePoint3d>(); }
  void boolean(bool& b) { b = take<bool>(); }
  void int16(OdInt32& v) { v = static_cast<OdInt16>(take<OdInt32>()); }
  void real(double& v) { v = take<double>(); }
  void ids(OdArray<OdDbObjectId>& list, bool) { list = take<OdArray<OdDbObjectId>>(); }
  void vertices(std::unique_ptr<YlRcBarVertexArray>& held) {
    YlRcBarVertexArray& list = *held;
    // A source without a list hands an empty one.
    const auto* source = static_cast<const YlRcBarVertexArray*>(takeField());
    const int count = source ? source->length() : 0;
    list.reserve(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) {
      const YlRcBarVertex* v = source->getAt(i);
      YlRcBarVertex* c = appendFiled(list, v->point, v->axisPoint, v->cover, v->coverVector);
      c->arcStart = v->arcStart;
      c->freeSegment = v->freeSegment;
      c->fillet = v->fillet;
      c->openAngle = v->openAngle;
    }
  }
  void points(OdGePoint3dArray& list) { list = take<OdGePoint3dArray>(); }
};

// The cut's own vertex list lent to a record while it is filed.
struct LentList {
  std::unique_ptr<YlRcBarVertexArray>& slot;
  bool lent;
  LentList(std::unique_ptr<YlRcBarVertexArray>& into, YlRcBarVertexArray* list) : slot(into), lent(list != nullptr) {
    if (lent) slot.reset(list);
  }
  ~LentList() {
    if (lent) slot.release();
  }
  LentList(const LentList&) = delete;
  LentList& operator=(const LentList&) = delete;
};

YlRcBarVertexArray* copyOf(const YlRcBarVertexArray* list) {
  return list ? new YlRcBarVertexArray(*list) : new YlRcBarVertexArray;
}
}  // namespace

YlRcBarCut::YlRcBarCut()
    : descIdArr(new OdArray<OdDbObjectId>), dimIdArr(new OdArray<OdDbObjectId>), vertices(new YlRcBarVertexArray),
      workVertices(new YlRcBarVertexArray) {}

YlRcBarCut::YlRcBarCut(OdDbObjectId definitionId, OdDbObjectId referenceId, OdDbObjectId formworkCutId,
                       const OdGeMatrix3d* barMatrix, OdGePlane cut, OdGePlane depth, OdGeVector3d direction,
                       OdDbObjectId layerId)
    : YlRcBarCut() {
  defId = definitionId;
  refId = referenceId;
  formCutId = formworkCutId;
  if (barMatrix) barMatTransForm = *barMatrix;
  cutPlane = cut;
  depthPlane = depth;
  keepPlanesAsRead();
  projectDir = direction;
  // A cut without a layer stays on the entity's own.
  if (!layerId.isNull()) setLayer(layerId, false);
}

YlRcBarCut::YlRcBarCut(OdDbObjectId definitionId, OdDbObjectId formworkCutId, const OdGeMatrix3d* barMatrix,
                       OdGePlane cut, OdGePlane depth, OdGeVector3d direction, OdDbObjectId layerId)
    : YlRcBarCut(definitionId, OdDbObjectId(), formworkCutId, barMatrix, cut, depth, direction, layerId) {}

YlRcBarCut::YlRcBarCut(const YlRcBarCut& s)
    : YlRcEntity(), version(s.version), defId(s.defId), formCutId(s.formCutId), cutViewId(s.cutViewId),
      refId(s.refId), descIdArr(s.descIdArr ? new OdArray<OdDbObjectId>(*s.descIdArr) : nullptr),
      dimIdArr(s.dimIdArr ? new OdArray<OdDbObjectId>(*s.dimIdArr) : nullptr), barMatTransForm(s.barMatTransForm),
      cutMatrix(s.cutMatrix), scaleMatrix(s.scaleMatrix), refMatrix(s.refMatrix), cutPlane(s.cutPlane),
      depthPlane(s.depthPlane), cutNormalRead(s.cutNormalRead), depthNormalRead(s.depthNormalRead),
      projectDir(s.projectDir), vertices(copyOf(s.vertices)),
      workVertices(copyOf(s.workVertices)), barDiameter(s.barDiameter), drawDiameter(s.drawDiameter),
      perpendicular(s.perpendicular), schemeFlag(s.schemeFlag), trueWidth(s.trueWidth), drawCutType(s.drawCutType),
      drawCutDiameter(s.drawCutDiameter), drawCutChoice(s.drawCutChoice), drawCutChoice2(s.drawCutChoice2),
      drawReady(s.drawReady), erasingWholeCut(s.erasingWholeCut), cutPoints(s.cutPoints), insPoint(s.insPoint),
      justCloned(s.justCloned), snapFlag(s.snapFlag), unitFactor(s.unitFactor),
      drawingVisibility(s.drawingVisibility), editMode(s.editMode) {
  anchors[0] = s.anchors[0];
  anchors[1] = s.anchors[1];
  for (int i = 0; i < 4; ++i) {
    schemePoints[i] = s.schemePoints[i];
    schemePointKinds[i] = s.schemePointKinds[i];
  }
  endFlags[0] = s.endFlags[0];
  endFlags[1] = s.endFlags[1];
  exitVertices = s.exitVertices;
  exitPoints = s.exitPoints;
  m_computedWith = s.m_computedWith;
  // visibleFlag, isCutViewCloned, clonedByInsert, oblique and the drawn points keep their defaults.
}

YlRcBarCut::~YlRcBarCut() {
  delete vertices;
  delete workVertices;
  delete descIdArr;
  delete dimIdArr;
  vertices = workVertices = nullptr;
  descIdArr = dimIdArr = nullptr;
}

OdDbObjectId YlRcBarCut::getRefId() const {
  assertReadEnabled();
  return refId;
}

OdDbObjectId YlRcBarCut::getDefId() const {
  assertReadEnabled();
  // Kept only by a cut open for write, which the undo records: kept by a read, it would outlive the undo of
  // the bar's change.
  const OdDbObjectId current = definitionInForce();
  if (isWriteEnabled()) defId = current;
  return current;
}

OdDbObjectId YlRcBarCut::definitionInForce() const {
  // As it was, for a bar erased with its cut.
  PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead, true);
  return reference.openStatus() == eOk ? BarCutDefinition::inForce(defId, *reference.object()) : defId;
}

OdDbObjectId YlRcBarCut::formCutInForce() const {
  if (BarCutDefinition::holdsElementCut(formCutId)) return formCutId;
  PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead, true);
  return reference.openStatus() == eOk ? BarCutDefinition::elementCutInForce(formCutId, *reference.object())
                                       : formCutId;
}

double YlRcBarCut::getBarDiameter() const {
  // The definition's as it is now, which a computation takes; the one taken last when it does not open.
  PvReoDbObjectPointer<YlRcBarDefinition> definition(getDefId(), OdDb::kForRead);
  return definition.openStatus() == eOk ? definition.object()->getBarDiameter() : barDiameter;
}

void YlRcBarCut::setRefId(OdDbObjectId id) {
  assertWriteEnabled();
  refId = id;
}

OdDbObjectId YlRcBarCut::getFormCutId() const { return formCutId; }
void YlRcBarCut::setFormCutId(OdDbObjectId id) { formCutId = id; }

OdGeMatrix3d YlRcBarCut::getBarMatTransForm() const { return barMatTransForm; }
void YlRcBarCut::setBarMatTransForm(OdGeMatrix3d matrix) { barMatTransForm = matrix; }
void YlRcBarCut::setFormMatrix(const OdGeMatrix3d& matrix) { barMatTransForm = matrix; }

OdGeMatrix3d YlRcBarCut::getCutMatrix() const { return cutMatrix; }
void YlRcBarCut::setCutMatrix(const OdGeMatrix3d& matrix) { cutMatrix = scaleMatrix * matrix; }

void YlRcBarCut::setCutMatrix(const OdGePoint3d& viewOrigin, const OdGeVector3d& viewX, const OdGeVector3d& viewY,
                              const OdGeVector3d& viewZ, const OdGePoint3d& modelOrigin, const OdGeVector3d& modelX,
                              const OdGeVector3d& modelY, const OdGeVector3d& modelZ) {
  OdGeMatrix3d align;
  align.setToAlignCoordSys(modelOrigin, modelX, modelY, modelZ, viewOrigin, viewX, viewY, viewZ);
  cutMatrix = scaleMatrix * align;
}

void YlRcBarCut::setCutMatrixC(OdGeMatrix3d matrix) { cutMatrix = matrix; }

OdGeMatrix3d YlRcBarCut::getScaleMatrix() const { return scaleMatrix; }
void YlRcBarCut::setScaleMatrix(const OdGeMatrix3d& matrix) { scaleMatrix = matrix; }
void YlRcBarCut::setScaleMatrix(double scale) { scaleMatrix = OdGeMatrix3d::scaling(scale, insPoint); }

void YlRcBarCut::setInsPoint(OdGePoint3d point) {
  assertWriteEnabled();
  insPoint = point;
}

const OdArray<OdDbObjectId>* YlRcBarCut::getDimIdArr() const { return dimIdArr; }

void YlRcBarCut::FillObjectIdArray(const OdArray<OdDbObjectId>* source, OdArray<OdDbObjectId>* target) {
  if (!target) return;
  // The target is emptied first: a list given as both ends up empty.
  target->clear();
  if (source && source != target) target->append(*source);
}

bool YlRcBarCut::isPerpendicular() const { return perpendicular; }

const YlRcBarVertexArray* YlRcBarCut::getVertices() const { return vertices; }

void YlRcBarCut::transCutPointArray(OdGeMatrix3d matrix) {
  if (!vertices) return;
  for (int i = 0; i < vertices->length(); ++i) vertices->getAt(i)->transformBy(matrix);
  for (OdGePoint3d& p : exitPoints) p.transformBy(matrix);
}

int YlRcBarCut::getIsCutViewCloned() const { return isCutViewCloned; }
void YlRcBarCut::setIsCutViewCloned(int value) { isCutViewCloned = value; }

OdGePlane YlRcBarCut::getDepthPlane() const { return depthPlane; }
void YlRcBarCut::setDepthPlane(OdGePlane plane) {
  depthPlane = plane;
  keepPlanesAsRead();
}

void YlRcBarCut::keepPlanesAsRead() {
  KeepPlaneAsRead(cutPlane, cutNormalRead);
  KeepPlaneAsRead(depthPlane, depthNormalRead);
}

bool YlRcBarCut::getDrawingVisibility() const { return drawingVisibility; }

void YlRcBarCut::getDrawingParams(Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                                  Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2,
                                  bool& width) const {
  getDrawingParams(type, diameter, choice, choice2);
  width = trueWidth;
}

void YlRcBarCut::getDrawingParams(Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                                  Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2) const {
  type = drawCutType;
  diameter = drawCutDiameter;
  choice = drawCutChoice;
  choice2 = drawCutChoice2;
}

bool YlRcBarCut::isBarCutPerpendicular(double& angle) const {
  angle = 0.0;
  if (perpendicular) angle = std::acos(std::max(-1.0, std::min(1.0, barMatTransForm.entry[0][0])));
  return perpendicular;
}

OdGeMatrix3d YlRcBarCut::getTransMatrix() const {
  assertReadEnabled();
  return cutMatrix * barMatTransForm;
}

// The cut is brought up to date before it is filed. An undo record keeps it as it is, and so does the
// translation of a copy's ids: the copy holds what its source, just brought up to date, filed into it.
bool YlRcBarCut::updateForFiling(OdDb::FilerType type) const {
  if (type == OdDb::kUndoFiler || type == OdDb::kIdXlateFiler) return false;
  YlRcBarCut* self = const_cast<YlRcBarCut*>(this);
  self->takeBarFromReference();
  if (type == OdDb::kFileFiler) self->m_followBar = false;
  if (self->setCutPointArray(-1, nullptr) == 0) self->setDraw();
  return true;
}

void YlRcBarCut::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  const bool upToDate = updateForFiling(filer->filerType());
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(kBarCutVersion);
  CutRecord r;
  if (filer->filerType() == OdDb::kIdXlateFiler) {
    fillIds(r);
    IdsOnly<FieldWriter> writer{{filer}};
    barCutFields(writer, r, kBarCutVersion);
    return;
  }
  fillRecord(r);
  // The definition and element cut the computation took, which a cut only read does not keep.
  if (upToDate) {
    r.defId = definitionInForce();
    r.formCutId = formCutInForce();
  }
  // The vertex lists are written from the cut itself, lent to the record for the writing.
  const LentList lentVertices(r.vertices, vertices), lentWork(r.workVertices, workVertices);
  FieldWriter writer{filer};
  barCutFields(writer, r, kBarCutVersion);
}

OdResult YlRcBarCut::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // Read whole into a record first: a damaged one leaves the cut as it was, and the kit keeps it as stored.
  // What an older record does not hold keeps the cut's values, but for the dimension list (empty) and the
  // working vertices (a copy of the first list).
  const bool idsOnly = filer->filerType() == OdDb::kIdXlateFiler;
  CutRecord r;
  if (idsOnly)
    startIds(r);
  else
    startRecord(r);
  OdUInt32 readVersion = 0;
  try {
    filer->rdInt32();  // level marker
    readVersion = static_cast<OdUInt32>(filer->rdInt32());
    if (idsOnly) {
      IdsOnly<FieldReader> reader{{filer}};
      barCutFields(reader, r, readVersion);
    } else {
      FieldReader reader{filer};
      barCutFields(reader, r, readVersion);
    }
    if (filer->filerStatus() != eOk) return eDwgObjectImproperlyRead;
  } catch (const OdError&) {
    return eDwgObjectImproperlyRead;
  }
  // A translation changes the ids alone; the computed exits stay too.
  if (idsOnly) {
    takeIds(r);
    return eOk;
  }
  if (readVersion <= 1) r.workVertices->copyFrom(*r.vertices);
  // Two scheme points below version 2: each is also the point two places further.
  if (readVersion < 2) {
    r.schemePoints[2] = r.schemePoints[0];
    r.schemePoints[3] = r.schemePoints[1];
  }
  takeRead(r, readVersion);
  // An old record holds no computed cut: it is computed afresh.
  if (readVersion < 2 && setCutPointArray(-1, nullptr) == 0) setDraw();
  return eOk;
}

void YlRcBarCut::startRecord(YlRcBarCutRecord& r) const {
  fillRecord(r);
  r.dimIds.clear();
  r.vertices = std::make_unique<YlRcBarVertexArray>();
  r.workVertices = std::make_unique<YlRcBarVertexArray>();
}

void YlRcBarCut::startIds(YlRcBarCutRecord& r) const {
  fillIds(r);
  r.dimIds.clear();
}

void YlRcBarCut::takeRead(YlRcBarCutRecord& r, OdUInt32 readVersion) {
  version = static_cast<OdInt32>(readVersion);
  takeRecord(r);
  m_computedWith = OdDbObjectId();
  // Vertices read are drawn as they are.
  exitVertices.clear();
  exitPoints.clear();
}

void YlRcBarCut::takeFiledCopyOf(const YlRcBarCut& source) {
  // The source's record as its writer fills it, its own vertex lists lent.
  CutRecord filed;
  source.fillRecord(filed);
  // As its writer files them once up to date: the definition and element cut the computation took.
  filed.defId = source.definitionInForce();
  filed.formCutId = source.formCutInForce();
  const LentList lentVertices(filed.vertices, source.vertices), lentWork(filed.workVertices, source.workVertices);
  Collect fields;
  barCutFields(fields, filed, kBarCutVersion);
  // Read into a record of this cut, as dwgInFields reads.
  CutRecord r;
  startRecord(r);
  ReadBack reader{fields};
  barCutFields(reader, r, kBarCutVersion);
  takeRead(r, kBarCutVersion);
}

void YlRcBarCut::fillIds(YlRcBarCutRecord& r) const {
  r.defId = defId;
  r.refId = refId;
  r.formCutId = formCutId;
  r.cutViewId = cutViewId;
  r.descIds = descIdArr ? *descIdArr : OdArray<OdDbObjectId>();
  r.dimIds = dimIdArr ? *dimIdArr : OdArray<OdDbObjectId>();
}

void YlRcBarCut::fillRecord(YlRcBarCutRecord& r) const {
  fillIds(r);
  r.barMatTransForm = barMatTransForm;
  r.cutMatrix = cutMatrix;
  r.scaleMatrix = scaleMatrix;
  r.cutPlane = cutPlane;
  r.depthPlane = depthPlane;
  r.cutNormal = cutNormalRead;
  r.depthNormal = depthNormalRead;
  r.projectDir = projectDir;
  r.trueWidth = trueWidth;
  r.perpendicular = perpendicular;
  r.drawParams[0] = drawCutType;
  r.drawParams[1] = drawCutDiameter;
  r.drawParams[2] = drawCutChoice;
  r.drawParams[3] = drawCutChoice2;
  r.schemeFlag = schemeFlag;
  r.barDiameter = barDiameter;
  r.cutPoints = cutPoints;
  r.endFlags[0] = endFlags[0];
  r.endFlags[1] = endFlags[1];
  r.unitFactor = unitFactor;
  r.drawDiameter = drawDiameter;
  r.erasingWholeCut = erasingWholeCut;
  r.drawReady = drawReady;
  r.anchors[0] = anchors[0];
  r.anchors[1] = anchors[1];
  for (int i = 0; i < 4; ++i) r.schemePoints[i] = schemePoints[i];
  r.drawingVisibility = drawingVisibility;
  r.visibleFlag = visibleFlag;
}

void YlRcBarCut::takeComputedState(const YlRcBarCut& source) {
  oblique = source.oblique;
  exitVertices = source.exitVertices;
  exitPoints = source.exitPoints;
  for (int i = 0; i < 4; ++i) schemePointKinds[i] = source.schemePointKinds[i];
}

void YlRcBarCut::takeIds(YlRcBarCutRecord& r) {
  defId = r.defId;
  refId = r.refId;
  formCutId = r.formCutId;
  cutViewId = r.cutViewId;
  // Refilled in place: a copy takes its ids twice, once filed in and once translated.
  auto refill = [](OdArray<OdDbObjectId>*& list, const OdArray<OdDbObjectId>& ids) {
    if (list)
      *list = ids;
    else
      list = new OdArray<OdDbObjectId>(ids);
  };
  refill(descIdArr, r.descIds);
  refill(dimIdArr, r.dimIds);
}

void YlRcBarCut::takeRecord(YlRcBarCutRecord& r) {
  takeIds(r);
  barMatTransForm = r.barMatTransForm;
  cutMatrix = r.cutMatrix;
  scaleMatrix = r.scaleMatrix;
  cutPlane = r.cutPlane;
  depthPlane = r.depthPlane;
  cutNormalRead = r.cutNormal;
  depthNormalRead = r.depthNormal;
  projectDir = r.projectDir;
  trueWidth = r.trueWidth;
  perpendicular = r.perpendicular;
  drawCutType = static_cast<Mobrel::TzDrawCutType>(r.drawParams[0]);
  drawCutDiameter = static_cast<Mobrel::TzDrawCutDiameter>(r.drawParams[1]);
  drawCutChoice = static_cast<Mobrel::TzDrawCutChoice>(r.drawParams[2]);
  drawCutChoice2 = static_cast<Mobrel::TzDrawCutChoice>(r.drawParams[3]);
  schemeFlag = r.schemeFlag;
  barDiameter = r.barDiameter;
  delete vertices;
  vertices = r.vertices.release();
  delete workVertices;
  workVertices = r.workVertices.release();
  cutPoints = r.cutPoints;
  endFlags[0] = r.endFlags[0];
  endFlags[1] = r.endFlags[1];
  unitFactor = r.unitFactor;
  drawDiameter = r.drawDiameter;
  erasingWholeCut = r.erasingWholeCut;
  drawReady = r.drawReady;
  anchors[0] = r.anchors[0];
  anchors[1] = r.anchors[1];
  for (int i = 0; i < 4; ++i) schemePoints[i] = r.schemePoints[i];
  drawingVisibility = r.drawingVisibility;
  visibleFlag = r.visibleFlag;
}

OdResult YlRcBarCut::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcBarCut::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }

YlRcBarCutRing::YlRcBarCutRing() = default;
YlRcBarCutRing::YlRcBarCutRing(OdDbObjectId definitionId, OdDbObjectId referenceId, OdDbObjectId formworkCutId,
                               const OdGeMatrix3d* barMatrix, OdGePlane cut, OdGePlane depth,
                               OdGeVector3d direction, OdDbObjectId layerId)
    : YlRcBarCut(definitionId, referenceId, formworkCutId, barMatrix, cut, depth, direction, layerId) {}
YlRcBarCutRing::YlRcBarCutRing(const YlRcBarCutRing& source) : YlRcBarCut(source) {}
YlRcBarCutRing::~YlRcBarCutRing() = default;

ODRX_DXF_DEFINE_MEMBERS(YlRcBarRowCut, YlRcBarCut, DBOBJECT_CONSTR, 31, 1, 125, u"YLRCBARROWCUT",
                        u"YlRcBarRowCut | Description: MOBREL+ RC")

YlRcBarRowCut::YlRcBarRowCut() = default;

YlRcBarRowCut::YlRcBarRowCut(OdDbObjectId definitionId, OdDbObjectId referenceId, OdDbObjectId formworkCutId,
                             OdArray<void*> matrices, OdGePlane cut, OdGePlane depth, OdGeVector3d direction,
                             OdDbObjectId layerId)
    : YlRcBarCut(definitionId, referenceId, formworkCutId,
                 matrices.isEmpty() ? nullptr : static_cast<const OdGeMatrix3d*>(matrices[0]), cut, depth, direction,
                 layerId) {
  setMatrixArray(matrices);
}

YlRcBarRowCut::~YlRcBarRowCut() = default;

OdResult YlRcBarRowCut::subOpen(OdDb::OpenMode mode) { return OdDbEntity::subOpen(mode); }

void YlRcBarRowCut::getTransMatrixArray(OdArray<void*>& matrices) const {
  assertReadEnabled();
  OdArray<const OdGeMatrix3d*> placements;
  getTransMatrixArray(placements);
  matrices.clear();
  matrices.reserve(placements.length());
  for (const OdGeMatrix3d* m : placements) matrices.append(const_cast<OdGeMatrix3d*>(m));
}

void YlRcBarRowCut::setMatrixArray(const OdArray<void*>& matrices) {
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  placements.reserve(matrices.length());
  inCut.reserve(matrices.length());
  for (const void* m : matrices) {
    placements.append(m ? *static_cast<const OdGeMatrix3d*>(m) : OdGeMatrix3d::kIdentity);
    inCut.append(m != nullptr);
  }
  m_matrices = placements;
  m_inCut = inCut;
}

void YlRcBarRowCut::setCMatrixArray(OdArray<void*> matrices) {
  assertWriteEnabled();
  setMatrixArray(matrices);
}

YlRcBarCutPtr YlRcBarRowCut::makeSingleBarCut(unsigned barIndex) const {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(defId, OdDb::kForRead);
  if (definition.openStatus() != eOk || barIndex >= m_matrices.length()) return YlRcBarCutPtr();
  const OdGeMatrix3d* placement = &m_matrices[barIndex];
  YlRcBarCutPtr single;
  if (definition.object()->isKindOf(YlRcBarDefinitionRing::desc()))
    single = YlRcBarCutPtr(new YlRcBarCutRing(defId, refId, formCutId, placement, cutPlane, depthPlane, projectDir,
                                              layerId()),
                           kOdRxObjAttach);
  else
    single = YlRcBarCutPtr(new YlRcBarCut(defId, refId, formCutId, placement, cutPlane, depthPlane, projectDir,
                                          layerId()),
                           kOdRxObjAttach);
  single->setCutViewId(cutViewId);
  single->setProjectStyle(trueWidth, static_cast<Mobrel::TzDrawCutType>(drawCutType),
                          static_cast<Mobrel::TzDrawCutDiameter>(drawCutDiameter),
                          static_cast<Mobrel::TzDrawCutChoice>(drawCutChoice),
                          static_cast<Mobrel::TzDrawCutChoice>(drawCutChoice2));
  single->setCutPointArray(static_cast<int>(barIndex), nullptr);
  single->setCutMatrix(cutMatrix);
  single->setDraw();
  return single;
}

void YlRcBarRowCut::getTransMatrixArray(OdArray<const OdGeMatrix3d*>& matrices) const {
  assertReadEnabled();
  // Asked many times per refit: filled in place, not bar by bar.
  const unsigned n = m_matrices.length(), flags = m_inCut.length();
  matrices.resize(n);
  const OdGeMatrix3d* placements = m_matrices.getPtr();
  const bool* inCut = m_inCut.getPtr();
  const OdGeMatrix3d** out = matrices.data();
  for (unsigned i = 0; i < n; ++i) out[i] = i < flags && inCut[i] ? placements + i : nullptr;
}

void YlRcBarRowCut::setTransMatrixArray(const OdArray<OdGeMatrix3d>& matrices, const OdArray<bool>& inCut) {
  assertWriteEnabled();
  m_matrices = matrices;
  m_inCut = inCut;
}

OdResult YlRcBarRowCut::explode(OdArray<OdDbObjectId>& newIds, const OdArray<int>& counts) const {
  assertReadEnabled();
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForWrite).get());
  if (owner.isNull()) return eNotInDatabase;
  const unsigned bars = m_matrices.length();
  const bool singles = counts.isEmpty();
  const unsigned pieces = singles ? bars : counts.length();
  unsigned first = 0;
  for (unsigned k = 0; k < pieces; ++k) {
    const unsigned n = singles ? 1u : static_cast<unsigned>(counts[k] > 0 ? counts[k] : 0);
    const unsigned end = std::min(bars, first + n);
    OdArray<OdGeMatrix3d> matrices;
    OdArray<bool> inCut;
    bool any = false;
    for (unsigned i = first; i < end; ++i) {
      const bool in = i < m_inCut.length() && m_inCut[i];
      matrices.append(m_matrices[i]);
      inCut.append(in);
      any = any || in;
    }
    first = end;
    if (!any) {
      newIds.append(OdDbObjectId::kNull);
      continue;
    }
    YlRcBarCutPtr piece = singles ? YlRcBarCut::createObject() : YlRcBarCutPtr(YlRcBarRowCut::createObject());
    piece->setPropertiesFrom(this);
    piece->defId = definitionInForce();
    piece->formCutId = formCutInForce();
    piece->cutMatrix = cutMatrix;
    piece->scaleMatrix = scaleMatrix;
    // The piece is shown in the row cut's view as the row cut was: its view, planes and drawing.
    piece->cutViewId = cutViewId;
    piece->refMatrix = refMatrix;
    piece->cutPlane = cutPlane;
    piece->depthPlane = depthPlane;
    piece->cutNormalRead = cutNormalRead;  // the pieces file the planes' normals as the row cut does
    piece->depthNormalRead = depthNormalRead;
    piece->projectDir = projectDir;
    piece->insPoint = insPoint;
    piece->unitFactor = unitFactor;
    piece->trueWidth = trueWidth;
    piece->drawCutType = drawCutType;
    piece->drawCutDiameter = drawCutDiameter;
    piece->drawCutChoice = drawCutChoice;
    piece->drawCutChoice2 = drawCutChoice2;
    if (singles)
      piece->barMatTransForm = matrices[0];
    else
      static_cast<YlRcBarRowCut*>(piece.get())->setTransMatrixArray(matrices, inCut);
    const OdDbObjectId id = owner->appendOdDbEntity(piece.get());
    newIds.append(id);
    if (id.isNull() || cutViewId.isNull()) continue;
    // The view lists it, or moving or erasing the view would leave it behind.
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForWrite);
    if (view.openStatus() == eOk) view.object()->appendBarCutId(id);
  }
  return eOk;
}
