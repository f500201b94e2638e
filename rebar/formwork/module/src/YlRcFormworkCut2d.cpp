#include "YlRcFormworkCut2d.h"

#include "DbFiler.h"
#include "OdError.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "ShapeCommon.h"
#include "YlRcFormworkCut.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcFormworkCut2d, YlRcEntity, DBOBJECT_CONSTR, 31, 1, 125, u"YLRCFORMWORKCUT2D",
                        u"YlRcFormworkCut2d | Description: MOBREL+ RC")

namespace {
constexpr OdInt32 kCut2dLevel = 31;
constexpr OdInt32 kCut2dVersion = 1;
}  // namespace

YlRcFormworkCut2d::YlRcFormworkCut2d() = default;

YlRcFormworkCut2d::YlRcFormworkCut2d(OdDbObjectId cut3d, double scale)
    : m_formworkCutId(cut3d), m_scaleVector(scale, 0, 0) {}

YlRcFormworkCut2d::~YlRcFormworkCut2d() { destroyObjArray(); }

void YlRcFormworkCut2d::destroyObjArray() {
  while (!m_shapes.isEmpty()) {
    if (!m_shapes.last().isNull()) {
      try {
        m_shapes.last()->erase(true);
      } catch (const OdError&) {
      }
    }
    m_shapes.removeLast();
  }
}

void YlRcFormworkCut2d::notifyChange(const OdDbObject*, const OdArray<void*>*) { assertWriteEnabled(); }

void YlRcFormworkCut2d::getFormworkId(OdDbObjectId& id) const {
  id = OdDbObjectId();
  PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutId, OdDb::kForRead);
  if (cut.openStatus() == eOk) id = cut.object()->getFormworkId();
}

OdDbObjectId YlRcFormworkCut2d::formworkId() const {
  OdDbObjectId id;
  getFormworkId(id);
  return id;
}

void YlRcFormworkCut2d::getCutViewId(OdArray<OdDbObjectId>& ids) const { ids.append(m_cutViewId); }
OdDbObjectId YlRcFormworkCut2d::getCutViewId() const { return m_cutViewId; }
void YlRcFormworkCut2d::setCutViewId(OdDbObjectId id) { m_cutViewId = id; }
void YlRcFormworkCut2d::set3dCut(OdDbObjectId id) { m_formworkCutId = id; }
OdDbObjectId YlRcFormworkCut2d::get3dCut() const { return m_formworkCutId; }

void YlRcFormworkCut2d::setScale(const double& scale) {
  assertWriteEnabled();
  if (!m_scaleVector.isZeroLength()) m_scaleVector.normalize();
  m_scaleVector *= scale;
}

double YlRcFormworkCut2d::getScale() const { return m_scaleVector.length(); }

void YlRcFormworkCut2d::setCoordSys(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                    const OdGeVector3d& z) {
  m_origin = origin;
  m_xAxis = x;
  m_yAxis = y;
  m_zAxis = z;
}

void YlRcFormworkCut2d::getCoordSys(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  origin = m_origin;
  x = m_xAxis;
  y = m_yAxis;
  z = m_zAxis;
}

void YlRcFormworkCut2d::setUcs() const {
  assertReadEnabled();
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(m_origin, m_xAxis, m_yAxis, m_zAxis);
  ovedSetCurrentUCS(ucs);
}

// ---- records

void YlRcFormworkCut2d::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kCut2dLevel);
  filer->wrInt32(m_classVersion);
  filer->wrSoftPointerId(m_formworkCutId);
  filer->wrPoint3d(m_origin);
  filer->wrVector3d(m_xAxis);
  filer->wrVector3d(m_yAxis);
  filer->wrVector3d(m_zAxis);
  filer->wrVector3d(m_scaleVector);
  filer->wrHardPointerId(m_cutViewId);
  // Only an in-memory copy carries the picture with it.
  if (filer->filerType() != OdDb::kCopyFiler) return;
  filer->wrInt32(static_cast<OdInt32>(m_gripCounts.size()));
  for (OdInt32 n : m_gripCounts) filer->wrInt32(n);
  filer->wrInt32(static_cast<OdInt32>(m_shapes.size()));
  for (const YlShEntityPtr& shape : m_shapes) {
    filer->wrString(shape->isA()->name());
    shape->grDwgOutFields(filer);
  }
}

OdResult YlRcFormworkCut2d::dwgInFields(OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kIdXlateFiler) assertWriteEnabled();
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  return ylsh::guarded([&]() -> OdResult {
    filer->rdInt32();
    m_classVersion = filer->rdInt32();
    if (m_classVersion > kCut2dVersion) return eMakeMeProxy;
    m_formworkCutId = filer->rdSoftPointerId();
    m_origin = filer->rdPoint3d();
    m_xAxis = filer->rdVector3d();
    m_yAxis = filer->rdVector3d();
    m_zAxis = filer->rdVector3d();
    m_scaleVector = filer->rdVector3d();
    m_cutViewId = filer->rdHardPointerId();
    if (filer->filerType() != OdDb::kCopyFiler) return eOk;
    destroyObjArray();
    const OdInt32 n = filer->rdInt32();
    if (n < 0 || static_cast<OdUInt64>(n) * 4 > ylsh::remainingBytes(filer)) return eInvalidInput;
    if (n > 0) {
      m_gripCounts.clear();
      for (OdInt32 i = 0; i < n; ++i) m_gripCounts.append(filer->rdInt32());
    }
    const OdInt32 m = filer->rdInt32();
    if (m < 0 || static_cast<OdUInt64>(m) > ylsh::remainingBytes(filer)) return eInvalidInput;
    OdRxDictionaryPtr classes = odrxClassDictionary();
    for (OdInt32 i = 0; i < m; ++i) {
      const OdString name = filer->rdString();
      OdRxClass* c = classes.isNull() ? nullptr : OdRxClass::cast(classes->getAt(name)).get();
      OdRxObjectPtr instance = c ? c->create() : OdRxObjectPtr();
      YlShEntityPtr shape = YlShEntity::cast(instance);
      // A block of an unknown class cannot be stepped over: the rest of the picture stays unread.
      if (shape.isNull()) break;
      if ((res = shape->grDwgInFields(filer)) != eOk) return res;
      m_shapes.append(shape);
    }
    return eOk;
  });
}

void YlRcFormworkCut2d::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dxfOutFields(filer);
}

OdResult YlRcFormworkCut2d::dxfInFields(OdDbDxfFiler*) { return eOk; }
