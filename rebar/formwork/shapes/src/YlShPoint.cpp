#include "YlShPoint.h"

#include <cmath>

#include "DbDatabase.h"
#include "DbPoint.h"
#include "DbSymbolTable.h"
#include "Ge/GeExtents3d.h"
#include "GiContext.h"
#include "GiViewport.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ShapeCommon.h"

using namespace ylsh;

ODRX_DXF_DEFINE_MEMBERS(YlShPoint, YlShEntity, DBOBJECT_CONSTR, 31, 1, 0, u"YLSHPOINT",
                        u"YlShPoint | Description: MOBREL+ RC")

namespace {

// The database's Defpoints layer, never created here: the null id when the drawing has none.
OdDbObjectId defpointsLayerId(OdDbDatabase* db) {
  try {
    OdDbObjectPtr table = db->getLayerTableId().openObject(OdDb::kForRead);
    OdDbSymbolTable* layers = OdDbSymbolTable::cast(table).get();
    return layers ? layers->getAt(OdString(u"Defpoints")) : OdDbObjectId();
  } catch (const OdError&) {
    return OdDbObjectId();
  }
}

OdGeVector3d ucsToWorld(const OdGeVector3d& v) {
  const sds_point from = {v.x, v.y, v.z};
  sds_point to = {v.x, v.y, v.z};
  ovdbUcs2Wcs(from, to, true);
  return OdGeVector3d(to[0], to[1], to[2]);
}

}  // namespace

YlShPoint::YlShPoint() = default;
YlShPoint::~YlShPoint() = default;

void YlShPoint::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  m_position = position;
  m_normal = ucsToWorld(OdGeVector3d::kZAxis);
  OdGeVector3d x = OdGeVector3d::kXAxis;
  m_xDir = ucsToWorld(x.rotateBy(0.7853981633974483, OdGeVector3d::kZAxis));
}

void YlShPoint::setNormal(const OdGeVector3d& normal) {
  assertWriteEnabled();
  m_normal = normal;
}

void YlShPoint::setPdmode(int mode) {
  assertWriteEnabled();
  m_pdmode = mode;
}

OdGePoint3d YlShPoint::position() const {
  assertReadEnabled();
  return m_position;
}

OdGeVector3d YlShPoint::normal() const {
  assertReadEnabled();
  return m_normal;
}

OdGeMatrix3d YlShPoint::matrix() const {
  const OdGeVector3d v(0.0, m_normal.y, m_normal.z);
  const double a1 = v.angleTo(OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  OdGeMatrix3d r1;
  r1.setToRotation(a1, OdGeVector3d::kXAxis, m_position);
  OdGeVector3d w = m_normal;
  w.transformBy(r1);
  const double a2 = w.angleTo(OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  OdGeMatrix3d r2;
  r2.setToRotation(a2, OdGeVector3d::kYAxis, m_position);
  return r2 * r1;
}

OdGeMatrix3d YlShPoint::invMatrix() const {
  OdGeMatrix3d m = matrix();
  return m.invert();
}

void YlShPoint::drawPoint(OdGiGeometry& geometry, double size, int) const {
  OdGeVector3d x = m_xDir, across = m_xDir.crossProduct(m_normal), ua, ub;
  const OdGeVector3d a = SafeUnitVector(ua, x) * size;
  const OdGeVector3d b = SafeUnitVector(ub, across) * size;
  const OdGeVector3d arms[4] = {a, -a, b, -b};
  for (const OdGeVector3d& arm : arms) {
    const OdGePoint3d pts[2] = {m_position, m_position + arm};
    geometry.polyline(2, pts, nullptr, -1);
  }
}

// ---- drawing

bool YlShPoint::subWorldDraw(OdGiWorldDraw* wd) const {
  OdDbDatabase* db = database();
  if (!db && wd->context()) db = wd->context()->database();
  int mode = m_pdmode;
  // Without any database there is no Defpoints layer to lie on.
  if (db && layerId() == defpointsLayerId(db)) {
    mode = 0;
    const bool screen =
        wd->regenType() == kOdGiStandardDisplay && !(wd->context() && wd->context()->isPlotGeneration());
    if (!screen) wd->subEntityTraits().setLayer(layerId());
  }
  wd->subEntityTraits().setLineWeight(static_cast<OdDb::LineWeight>(0));
  const OdGePoint3d dot[2] = {m_position, m_position};
  switch (wd->regenType()) {
    case kOdGiStandardDisplay:
    case kOdGiHideOrShadeCommand:
    case kOdGiRenderCommand:
      if (mode == 0) wd->geometry().polyline(2, dot, &m_normal, -1);
      if (mode > 1) return false;
      break;
    case kOdGiSaveWorldDrawForProxy: {
      const double size = db ? db->getPDSIZE() : 0.0;
      if (size > 0.0)
        drawPoint(wd->geometry(), size, mode);
      else
        wd->geometry().polyline(2, dot, &m_normal, -1);
      break;
    }
    case kOdGiForExtents: wd->geometry().polyline(2, dot, &m_normal, -1); break;
    default: break;
  }
  return true;
}

void YlShPoint::subViewportDraw(OdGiViewportDraw* vd) const {
  if (vd->regenAbort()) return;
  OdDbDatabase* db = vd->context() ? vd->context()->database() : nullptr;
  double size = db ? db->getPDSIZE() : 0.0;
  if (std::fabs(size) < 1e-10) size = -5.0;
  if (size < 0.0) {
    // A percentage of the viewport's height.
    OdGePoint2d lo, hi;
    vd->viewport().getViewportDcCorners(lo, hi);
    OdGeVector3d h(0.0, hi.y - lo.y, 0.0);
    h.transformBy(vd->viewport().getEyeToModelTransform());
    size = h.length() * std::fabs(size) / 100.0 / 2.0;
  }
  vd->subEntityTraits().setLineType(nullptr);
  drawPoint(vd->geometry(), size, m_pdmode);
}

void YlShPoint::saveAs(OdGiWorldDraw* wd, int) const { subWorldDraw(wd); }

void YlShPoint::subList() const {
  ovPrintf(u"  Poloha bodu: [%.3f, %.3f, %.3f]\n", m_position.x, m_position.y, m_position.z);
  ovPrintf(u"  Normalovy vektor: (%.3f, %.3f, %.3f)\n", m_normal.x, m_normal.y, m_normal.z);
}

// ---- filing

OdResult YlShPoint::dwgInFields(OdDbDwgFiler*) { return eOk; }
void YlShPoint::dwgOutFields(OdDbDwgFiler*) const {}

void YlShPoint::grDwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShEntity::grDwgOutFields(filer);
  writeFrame(filer, m_version);
  filer->wrPoint3d(m_position);
  filer->wrVector3d(m_normal);
  filer->wrVector3d(m_xDir);
}

OdResult YlShPoint::grDwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  return guarded([&]() -> OdResult {
    OdResult r = YlShEntity::grDwgInFields(filer);
    if (r != eOk) return r;
    r = readFrame(filer, m_version);
    if (r != eOk) return r;
    const OdGePoint3d p = filer->rdPoint3d();
    const OdGeVector3d n = filer->rdVector3d();
    const OdGeVector3d x = filer->rdVector3d();
    m_position = p;
    m_normal = n;
    m_xDir = x;
    return eOk;
  });
}

void YlShPoint::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"YlShPoint"));
  filer->wrPoint3d(10, m_position);
  filer->wrVector3d(210, m_normal);
  filer->wrVector3d(50, m_xDir);
}

OdResult YlShPoint::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"YlShPoint"))) return eOk;
  return guarded([&]() -> OdResult {
    while (!filer->atEOF()) {
      switch (filer->nextItem()) {
        case 10: filer->rdPoint3d(m_position); break;
        case 50: filer->rdVector3d(m_xDir); break;
        case 210: filer->rdVector3d(m_normal); break;
        case -1: return eOk;
        default: break;
      }
    }
    return eOk;
  });
}

// ---- edits

OdResult YlShPoint::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  m_position.transformBy(xform);
  OdGeVector3d n = m_normal;
  n.transformBy(xform);
  SafeUnitVector(m_normal, n);
  return eOk;
}

OdResult YlShPoint::subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const {
  assertReadEnabled();
  return transformedCopy(this, xform, copy);
}

OdResult YlShPoint::subGetGeomExtents(OdGeExtents3d& extents) const {
  extents.addPoint(m_position);
  return eOk;
}

OdResult YlShPoint::subGetGripPoints(OdGePoint3dArray& gripPoints) const {
  gripPoints.append(m_position);
  return eOk;
}

OdResult YlShPoint::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (!indices.isEmpty() && indices[0] == 0) {
    assertWriteEnabled();
    m_position += offset;
  }
  return eOk;
}

OdResult YlShPoint::subGetStretchPoints(OdGePoint3dArray& stretchPoints) const {
  stretchPoints.append(m_position);
  return eOk;
}

OdResult YlShPoint::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}

OdResult YlShPoint::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                      const OdGeMatrix3d&, OdGePoint3dArray& snaps, OdIntArray&) const {
  if (mode == OdDb::kOsModeNode || mode == OdDb::kOsModeNear) snaps.append(m_position);
  return eOk;
}

OdResult YlShPoint::subExplode(OdRxObjectPtrArray& entitySet) const {
  return guarded([&]() -> OdResult {
    OdSmartPtr<OdDbPoint> p = OdDbPoint::createObject();
    if (p.isNull()) return eInvalidInput;
    p->setPropertiesFrom(this, true);
    p->setPosition(m_position);
    p->setNormal(m_normal);
    entitySet.append(OdRxObjectPtr(p.get()));
    return eOk;
  });
}

OdDbObjectPtr YlShPoint::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return OdDbEntity::subDeepClone(idMap, owner, isPrimary);
}

OdDbObjectPtr YlShPoint::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return OdDbEntity::subWblockClone(idMap, owner, isPrimary);
}

OdResult YlShPoint::audit(OdDbAuditInfo*) { return eOk; }
void YlShPoint::subClose() { OdDbEntity::subClose(); }
OdResult YlShPoint::subErase(bool erasing) { return OdDbEntity::subErase(erasing); }
OdResult YlShPoint::ifcOutFields(IFCFiler*) const { return eOk; }
OdResult YlShPoint::ifcInFields(IFCFiler*) { return eOk; }
void YlShPoint::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShPoint::notifyErase(const OdDbObject*, bool) {}
