#include "YlRcBarCut.h"

#include <algorithm>
#include <memory>

#include "../../base/src/FilerBounds.h"

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarCut, YlRcEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARCUT",
                        u"YlRcBarCut | Description: MOBREL+ RC")

namespace {
// The bar cut's record version. Readers take every version, a newer one with this layout: 1 added the
// drawing visibility, 2 the working vertices and the computed cut, 3 the dimension list, 4 the visible
// flag, 5 the id lists as hard pointers.
constexpr OdInt32 kBarCutVersion = 6;

void writeCoordSystem(OdDbDwgFiler* filer, const OdGeMatrix3d& m) {
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  m.getCoordSystem(origin, x, y, z);
  filer->wrPoint3d(origin);
  filer->wrVector3d(x);
  filer->wrVector3d(y);
  filer->wrVector3d(z);
}

OdGeMatrix3d readCoordSystem(OdDbDwgFiler* filer) {
  const OdGePoint3d origin = filer->rdPoint3d();
  const OdGeVector3d x = filer->rdVector3d();
  const OdGeVector3d y = filer->rdVector3d();
  const OdGeVector3d z = filer->rdVector3d();
  OdGeMatrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

// One vertex of the stored lists: the cut keeps its projected point and the two marks.
struct StoredVertex {
  OdGePoint3d projected;
  bool arcStart = false;
  bool inside = false;
};

void writeVertices(OdDbDwgFiler* filer, const OdGePoint3dArray& points, const OdArray<bool>& arcStarts,
                   const OdArray<bool>& inside) {
  filer->wrInt32(static_cast<OdInt32>(points.length()));
  for (unsigned i = 0; i < points.length(); ++i) {
    filer->wrPoint3d(points[i]);  // definition point
    filer->wrPoint3d(points[i]);  // working point: the vertex in the view
    filer->wrDouble(0.0);         // fillet radius
    filer->wrVector3d(OdGeVector3d());
    filer->wrBool(i < arcStarts.length() && arcStarts[i]);
    filer->wrBool(i < inside.length() && inside[i]);
    filer->wrDouble(0.0);  // bend radius
    filer->wrDouble(0.0);  // further value
  }
}

bool readVertices(OdDbDwgFiler* filer, OdArray<StoredVertex>& vertices) {
  const OdInt32 count = filer->rdInt32();
  if (count < 0 || static_cast<OdUInt64>(count) > remainingBytes(filer)) return false;
  for (OdInt32 i = 0; i < count; ++i) {
    StoredVertex v;
    filer->rdPoint3d();
    v.projected = filer->rdPoint3d();
    filer->rdDouble();
    filer->rdVector3d();
    v.arcStart = filer->rdBool();
    v.inside = filer->rdBool();
    filer->rdDouble();
    filer->rdDouble();
    vertices.append(v);
  }
  return true;
}
}  // namespace

YlRcBarCut::YlRcBarCut() = default;
YlRcBarCut::~YlRcBarCut() = default;

OdDbObjectId YlRcBarCut::getRefId() const {
  assertReadEnabled();
  return m_refId;
}

OdDbObjectId YlRcBarCut::getDefId() const {
  assertReadEnabled();
  // The bar's definition as it is now; the one kept last when the bar does not open.
  PvReoDbObjectPointer<YlRcBarReference> reference(m_refId, OdDb::kForRead);
  if (reference.openStatus() == eOk) m_defId = reference.object()->getBarDefinitionId();
  return m_defId;
}

double YlRcBarCut::getBarDiameter() const {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(getDefId(), OdDb::kForRead);
  return definition.openStatus() == eOk ? definition.object()->getBarDiameter() : 0.0;
}

void YlRcBarCut::setRefId(OdDbObjectId id) {
  assertWriteEnabled();
  m_refId = id;
}

OdDbObjectId YlRcBarCut::getFormCutId() const {
  assertReadEnabled();
  return m_formCutId;
}

OdGeMatrix3d YlRcBarCut::getBarMatTransForm() const {
  assertReadEnabled();
  return m_barMatTransForm;
}

OdGeMatrix3d YlRcBarCut::getCutMatrix() const {
  assertReadEnabled();
  return m_cutMatrix;
}

void YlRcBarCut::setCutMatrix(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  m_cutMatrix = matrix;
}

OdGeMatrix3d YlRcBarCut::getScaleMatrix() const {
  assertReadEnabled();
  return m_scaleMatrix;
}

void YlRcBarCut::setScaleMatrix(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  m_scaleMatrix = matrix;
}

const OdArray<OdDbObjectId>* YlRcBarCut::getDimIdArr() const {
  assertReadEnabled();
  return m_dimIds.isEmpty() ? nullptr : &m_dimIds;
}

void YlRcBarCut::setDimIdArray(const OdArray<OdDbObjectId>& ids) {
  // Upgraded for the time of the change when the cut is open for read only.
  const bool upgraded = !isWriteEnabled();
  if (upgraded) upgradeOpen();
  m_dimIds = ids;
  if (upgraded) downgradeOpen();
}

bool YlRcBarCut::isBarCutPerpendicular(double& angle) const {
  const OdGeVector3d barNormal = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(m_barMatTransForm);
  const OdGeVector3d cutNormal = m_cutPlane.normal();
  if (barNormal.isZeroLength() || cutNormal.isZeroLength()) {
    angle = 0.0;
    return false;
  }
  angle = barNormal.angleTo(cutNormal);
  return barNormal.isParallelTo(cutNormal);
}

OdGeMatrix3d YlRcBarCut::getTransMatrix() const {
  assertReadEnabled();
  return m_cutMatrix * m_barMatTransForm;
}

void YlRcBarCut::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  assertWriteEnabled();
  if (!changed) return;
  const auto* first = data && !data->isEmpty() ? static_cast<const OdDbObject*>((*data)[0]) : nullptr;
  const bool firstIsCut = first && first->isKindOf(YlRcFormworkCut::desc());
  if (changed->isKindOf(YlRcBarDefinition::desc())) {
    if (firstIsCut && m_formCutId.isNull()) m_formCutId = first->objectId();
    return;
  }
  const YlRcBarReference* reference = YlRcBarReference::cast(changed).get();
  if (!reference || reference->objectId().isNull()) return;
  m_defId = reference->getBarDefinitionId();
  OdGeMatrix3d placement;
  if (reference->getMatrix(0, placement) == 0) m_barMatTransForm = placement;
  if (firstIsCut && data->size() == 2 && m_formCutId.isNull())
    m_formCutId = first->objectId();
}

void YlRcBarCut::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(31);
  filer->wrInt32(kBarCutVersion);
  filer->wrSoftPointerId(m_defId);
  filer->wrSoftPointerId(m_refId);
  filer->wrSoftPointerId(m_formCutId);
  filer->wrSoftPointerId(m_cutViewId);
  writeCoordSystem(filer, m_barMatTransForm);
  writeCoordSystem(filer, m_cutMatrix);
  writeCoordSystem(filer, m_scaleMatrix);
  filer->wrPoint3d(m_cutPlane.pointOnPlane());
  filer->wrVector3d(m_cutPlane.normal());
  // What the cut does not keep goes with its defaults: the depth plane (the cut plane), the projection
  // direction, the true-width and perpendicular flags.
  filer->wrPoint3d(m_cutPlane.pointOnPlane());
  filer->wrVector3d(m_cutPlane.normal());
  filer->wrVector3d(OdGeVector3d());
  filer->wrBool(false);
  filer->wrBool(false);
  for (OdInt32 value : m_drawParams) filer->wrInt16(static_cast<OdInt16>(value));
  writePtr(&m_descIds, filer, 0);
  writePtr(&m_dimIds, filer, 0);
  filer->wrBool(false);  // scheme flag
  filer->wrDouble(0.0);  // bar diameter: asked of the definition
  writeVertices(filer, m_projected, m_arcStarts, m_inside);
  writeVertices(filer, m_projected, m_arcStarts, m_inside);
  filer->wrInt32(static_cast<OdInt32>(m_cutPoints.length()));
  for (const OdGePoint3d& p : m_cutPoints) filer->wrPoint3d(p);
  filer->wrBool(false);
  filer->wrBool(false);  // end flags
  filer->wrDouble(1.0);  // unit factor
  filer->wrDouble(m_drawDiameter);
  filer->wrBool(false);  // erasing the whole cut
  filer->wrBool(false);  // drawing ready
  for (int anchor = 0; anchor < 2; ++anchor) {
    filer->wrInt16(0);
    filer->wrDouble(0.0);
    filer->wrDouble(0.0);
    filer->wrVector3d(OdGeVector3d());
    filer->wrDouble(0.0);
    filer->wrDouble(0.0);
  }
  for (int i = 0; i < 4; ++i) filer->wrPoint3d(OdGePoint3d());  // scheme points
  filer->wrBool(true);  // drawing visibility
  filer->wrBool(true);  // visible flag
}

OdResult YlRcBarCut::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  try {
    filer->rdInt32();  // level marker
    const OdUInt32 version = static_cast<OdUInt32>(filer->rdInt32());
    return readCutData(filer, version);
  } catch (const OdError& e) {
    return e.code();
  }
}

OdResult YlRcBarCut::readCutData(OdDbDwgFiler* filer, OdUInt32 version) {
  // Read whole into locals first: a damaged record leaves the cut as it was.
  const OdDbObjectId defId = filer->rdSoftPointerId();
  const OdDbObjectId refId = filer->rdSoftPointerId();
  const OdDbObjectId formCutId = filer->rdSoftPointerId();
  const OdDbObjectId cutViewId = filer->rdSoftPointerId();
  const OdGeMatrix3d barMatTransForm = readCoordSystem(filer);
  const OdGeMatrix3d cutMatrix = readCoordSystem(filer);
  const OdGeMatrix3d scaleMatrix = readCoordSystem(filer);
  const OdGePoint3d planePoint = filer->rdPoint3d();
  const OdGeVector3d normal = filer->rdVector3d();
  filer->rdPoint3d();  // depth plane
  filer->rdVector3d();
  filer->rdVector3d();  // projection direction
  filer->rdBool();
  filer->rdBool();
  OdInt32 params[4];
  for (OdInt32& value : params) value = filer->rdInt16();
  const int idKind = version > 4 ? 0 : 1;
  auto descIds = std::make_unique<OdArray<OdDbObjectId>>();
  OdArray<OdDbObjectId>* read = descIds.release();
  OdResult listed = readPtr(read, filer, idKind);
  descIds.reset(read);
  if (listed != eOk) return eDwgObjectImproperlyRead;
  auto dimIds = std::make_unique<OdArray<OdDbObjectId>>();
  if (version > 2) {
    read = dimIds.release();
    listed = readPtr(read, filer, idKind);
    dimIds.reset(read);
    if (listed != eOk) return eDwgObjectImproperlyRead;
  }
  filer->rdBool();    // scheme flag
  filer->rdDouble();  // bar diameter
  OdArray<StoredVertex> vertices, working;
  if (!readVertices(filer, vertices)) return eDwgObjectImproperlyRead;
  if (version > 1 && !readVertices(filer, working)) return eDwgObjectImproperlyRead;
  OdGePoint3dArray cutPoints = m_cutPoints;
  double drawDiameter = m_drawDiameter;
  if (version > 1) {
    const OdInt32 count = filer->rdInt32();
    if (count < 0 || static_cast<OdUInt64>(count) > remainingBytes(filer)) return eDwgObjectImproperlyRead;
    cutPoints.clear();
    for (OdInt32 i = 0; i < count; ++i) cutPoints.append(filer->rdPoint3d());
    filer->rdBool();
    filer->rdBool();    // end flags
    filer->rdDouble();  // unit factor
    drawDiameter = filer->rdDouble();
    filer->rdBool();
    filer->rdBool();
  }
  for (int anchor = 0; anchor < 2; ++anchor) {
    filer->rdInt16();
    filer->rdDouble();
    filer->rdDouble();
    filer->rdVector3d();
    filer->rdDouble();
    filer->rdDouble();
  }
  for (int i = 0; i < (version < 2 ? 2 : 4); ++i) filer->rdPoint3d();  // scheme points
  if (version > 0) filer->rdBool();  // drawing visibility
  if (version > 3) filer->rdBool();  // visible flag
  if (filer->filerStatus() != eOk) return filer->filerStatus();

  m_defId = defId;
  m_refId = refId;
  m_formCutId = formCutId;
  m_cutViewId = cutViewId;
  m_barMatTransForm = barMatTransForm;
  m_cutMatrix = cutMatrix;
  m_scaleMatrix = scaleMatrix;
  // A zero normal cannot make a plane: the default plane stays.
  if (!normal.isZeroLength()) m_cutPlane.set(planePoint, normal);
  for (int i = 0; i < 4; ++i) m_drawParams[i] = params[i];
  m_descIds = *descIds;
  m_dimIds = *dimIds;
  // The working vertices are the ones the cut draws; an old record has only the first list.
  const OdArray<StoredVertex>& drawn = version > 1 ? working : vertices;
  m_projected.clear();
  m_arcStarts.clear();
  m_inside.clear();
  for (const StoredVertex& v : drawn) {
    m_projected.append(v.projected);
    m_arcStarts.append(v.arcStart);
    m_inside.append(v.inside);
  }
  m_cutPoints = cutPoints;
  m_drawDiameter = drawDiameter;
  return eOk;
}

OdResult YlRcBarCut::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcBarCut::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }

ODRX_DXF_DEFINE_MEMBERS(YlRcBarRowCut, YlRcBarCut, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARROWCUT",
                        u"YlRcBarCut | Description: MOBREL+ RC")

YlRcBarRowCut::YlRcBarRowCut() = default;
YlRcBarRowCut::~YlRcBarRowCut() = default;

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
    piece->m_defId = m_defId;
    piece->m_formCutId = m_formCutId;
    piece->m_cutMatrix = m_cutMatrix;
    piece->m_scaleMatrix = m_scaleMatrix;
    if (singles)
      piece->m_barMatTransForm = matrices[0];
    else
      static_cast<YlRcBarRowCut*>(piece.get())->setTransMatrixArray(matrices, inCut);
    newIds.append(owner->appendOdDbEntity(piece.get()));
  }
  return eOk;
}
