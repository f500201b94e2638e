#include "YlRcBarCut.h"

#include <algorithm>
#include <memory>

#include "../../base/src/FilerBounds.h"

#include "DbBlockTableRecord.h"
#include "DbFiler.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarCut, YlRcEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARCUT",
                        u"YlRcBarCut | Description: MOBREL+ RC")

namespace {
// 2 added the formwork cut and the bar's placement; 3 the description list, the cut view, the cut
// plane, the drawing choices and the computed cut.
constexpr OdInt16 kBarCutVersion = 3;
}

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
  filer->wrInt16(kBarCutVersion);
  filer->wrSoftPointerId(m_refId);
  filer->wrSoftPointerId(m_defId);
  filer->wrSoftPointerId(m_formCutId);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) filer->wrDouble(m_barMatTransForm(row, col));
  writePtr(&m_descIds, filer, 0);
  filer->wrSoftPointerId(m_cutViewId);
  filer->wrPoint3d(m_cutPlane.pointOnPlane());
  filer->wrVector3d(m_cutPlane.normal());
  for (OdInt32 value : m_drawParams) filer->wrInt16(static_cast<OdInt16>(value));
  filer->wrDouble(m_drawDiameter);
  filer->wrInt32(static_cast<OdInt32>(m_cutPoints.length()));
  for (const OdGePoint3d& p : m_cutPoints) filer->wrPoint3d(p);
  filer->wrInt32(static_cast<OdInt32>(m_projected.length()));
  for (unsigned i = 0; i < m_projected.length(); ++i) {
    filer->wrPoint3d(m_projected[i]);
    filer->wrBool(m_arcStarts[i]);
    filer->wrBool(m_inside[i]);
  }
}

OdResult YlRcBarCut::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  const OdInt16 version = filer->rdInt16();
  if (version > kBarCutVersion) return eMakeMeProxy;
  m_refId = filer->rdSoftPointerId();
  m_defId = filer->rdSoftPointerId();
  if (version < 2) return eOk;
  m_formCutId = filer->rdSoftPointerId();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) m_barMatTransForm(row, col) = filer->rdDouble();
  if (version < 3) return eOk;
  return readCutData(filer);
}

OdResult YlRcBarCut::readCutData(OdDbDwgFiler* filer) {
  // Read whole into locals first: a damaged record leaves the cut as it was.
  auto descIds = std::make_unique<OdArray<OdDbObjectId>>();
  OdArray<OdDbObjectId>* read = descIds.release();
  const OdResult listed = readPtr(read, filer, 0);
  descIds.reset(read);
  if (listed != eOk) return listed;
  const OdDbObjectId cutViewId = filer->rdSoftPointerId();
  const OdGePoint3d planePoint = filer->rdPoint3d();
  const OdGeVector3d normal = filer->rdVector3d();
  OdInt32 params[4];
  for (OdInt32& value : params) value = filer->rdInt16();
  const double drawDiameter = filer->rdDouble();
  const auto countFits = [filer](OdInt32 n) { return n >= 0 && static_cast<OdUInt64>(n) <= remainingBytes(filer); };
  const OdInt32 cutCount = filer->rdInt32();
  if (!countFits(cutCount)) return eInvalidInput;
  OdGePoint3dArray cutPoints;
  for (OdInt32 i = 0; i < cutCount; ++i) cutPoints.append(filer->rdPoint3d());
  const OdInt32 vertexCount = filer->rdInt32();
  if (!countFits(vertexCount)) return eInvalidInput;
  OdGePoint3dArray projected;
  OdArray<bool> arcStarts, inside;
  for (OdInt32 i = 0; i < vertexCount; ++i) {
    projected.append(filer->rdPoint3d());
    arcStarts.append(filer->rdBool());
    inside.append(filer->rdBool());
  }
  m_descIds = *descIds;
  m_cutViewId = cutViewId;
  // A zero normal cannot make a plane: the default plane stays.
  if (!normal.isZeroLength()) m_cutPlane.set(planePoint, normal);
  for (int i = 0; i < 4; ++i) m_drawParams[i] = params[i];
  m_drawDiameter = drawDiameter;
  m_cutPoints = cutPoints;
  m_projected = projected;
  m_arcStarts = arcStarts;
  m_inside = inside;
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
  matrices.clear();
  for (unsigned int i = 0; i < m_matrices.length(); ++i)
    matrices.append(i < m_inCut.length() && m_inCut[i] ? &m_matrices[i] : nullptr);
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
