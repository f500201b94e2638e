#include "YlRcCutView.h"

#include "DbFiler.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcCutView, YlRcEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCCUTVIEW",
                        u"YlRcCutView | Description: MOBREL+ RC")

namespace {
// 2 added the formwork and the formwork cut the view is made from, 3 the view's coordinate system.
constexpr OdInt16 kCutViewVersion = 3;
}

YlRcCutView::YlRcCutView() = default;
YlRcCutView::YlRcCutView(OdDbObjectId formworkId, OdDbObjectId formworkCutId)
    : m_formworkId(formworkId), m_formworkCutId(formworkCutId) {}
YlRcCutView::~YlRcCutView() { delete m_barCutIds; }

void YlRcCutView::getBarCutsId(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = m_barCutIds ? *m_barCutIds : OdArray<OdDbObjectId>();
}

void YlRcCutView::appendBarCutId(OdDbObjectId id) {
  assertWriteEnabled();
  if (id.isNull()) return;
  if (!m_barCutIds) m_barCutIds = new OdArray<OdDbObjectId>;
  if (!m_barCutIds->contains(id)) m_barCutIds->append(id);
}

void YlRcCutView::getFormworkId(OdDbObjectId& id) const {
  assertReadEnabled();
  id = m_formworkId;
}

OdDbObjectId YlRcCutView::getFormworkCutId() const {
  assertReadEnabled();
  return m_formworkCutId;
}

double YlRcCutView::getScaleFactor() const {
  assertReadEnabled();
  return m_scaleFactor;
}

void YlRcCutView::setScaleFactor(double factor) {
  assertWriteEnabled();
  m_scaleFactor = factor;
}

void YlRcCutView::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                 const OdGeVector3d& z) {
  assertWriteEnabled();
  m_origin = origin;
  m_axes[0] = x;
  m_axes[1] = y;
  m_axes[2] = z;
}

void YlRcCutView::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  assertReadEnabled();
  origin = m_origin;
  x = m_axes[0];
  y = m_axes[1];
  z = m_axes[2];
}

void YlRcCutView::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (!changed || !changed->isKindOf(YlRcBarDefinition::desc()) || !data || data->size() != 2 || !(*data)[1]) return;
  const OdDbObjectId referenceId = *static_cast<const OdDbObjectId*>((*data)[1]);
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
  if (reference.openStatus() != eOk || !m_barCutIds) return;
  for (const OdDbObjectId& cutId : *m_barCutIds) {
    PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() == eOk && cut.object()->getRefId() == referenceId)
      cut.object()->notifyChange(reference.object(), data);
  }
}

void YlRcCutView::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt16(kCutViewVersion);
  writePtr(m_barCutIds, filer, 1);
  filer->wrSoftPointerId(m_formworkId);
  filer->wrSoftPointerId(m_formworkCutId);
  filer->wrPoint3d(m_origin);
  for (const OdGeVector3d& axis : m_axes) filer->wrVector3d(axis);
}

OdResult YlRcCutView::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  const OdInt16 version = filer->rdInt16();
  if (version > kCutViewVersion) return eMakeMeProxy;
  if ((res = readPtr(m_barCutIds, filer, 1)) != eOk || version < 2) return res;
  m_formworkId = filer->rdSoftPointerId();
  m_formworkCutId = filer->rdSoftPointerId();
  if (version < 3) return eOk;
  m_origin = filer->rdPoint3d();
  for (OdGeVector3d& axis : m_axes) axis = filer->rdVector3d();
  return eOk;
}

OdResult YlRcCutView::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcCutView::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
