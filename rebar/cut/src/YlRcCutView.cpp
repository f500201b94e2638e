#include "YlRcCutView.h"

#include "DbFiler.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcCutView, YlRcEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCCUTVIEW",
                        u"YlRcCutView | Description: MOBREL+ RC")

namespace {
constexpr OdInt16 kCutViewVersion = 1;
}

YlRcCutView::YlRcCutView() = default;
YlRcCutView::~YlRcCutView() { delete m_barCutIds; }

void YlRcCutView::getBarCutsId(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = m_barCutIds ? *m_barCutIds : OdArray<OdDbObjectId>();
}

void YlRcCutView::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt16(kCutViewVersion);
  writePtr(m_barCutIds, filer, 1);
}

OdResult YlRcCutView::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  if (filer->rdInt16() > kCutViewVersion) return eMakeMeProxy;
  return readPtr(m_barCutIds, filer, 1);
}

OdResult YlRcCutView::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcCutView::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
