#include "YlRcBarCut.h"

#include "DbFiler.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarCut, YlRcEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARCUT",
                        u"YlRcBarCut | Description: MOBREL+ RC")

namespace {
// 2 added the formwork cut and the bar's placement.
constexpr OdInt16 kBarCutVersion = 2;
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
