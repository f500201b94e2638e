#include "YlRcBarCut.h"

#include "DbFiler.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarReference.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarCut, YlRcEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARCUT",
                        u"YlRcBarCut | Description: MOBREL+ RC")

namespace {
constexpr OdInt16 kBarCutVersion = 1;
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

void YlRcBarCut::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt16(kBarCutVersion);
  filer->wrSoftPointerId(m_refId);
  filer->wrSoftPointerId(m_defId);
}

OdResult YlRcBarCut::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  if (filer->rdInt16() > kBarCutVersion) return eMakeMeProxy;
  m_refId = filer->rdSoftPointerId();
  m_defId = filer->rdSoftPointerId();
  return eOk;
}

OdResult YlRcBarCut::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcBarCut::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
