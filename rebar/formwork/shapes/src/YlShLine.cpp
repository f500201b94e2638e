#include "YlShLine.h"

#include <memory>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ShapeCommon.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShCurveFallback.h"
#include "YlShEllipse.h"
#include "sds.h"

using namespace ylsh;

ODRX_DXF_DEFINE_MEMBERS(YlShLine, YlShEntity, DBOBJECT_CONSTR, 31, 1, 0, u"YLSHLINE",
                        u"YlShLine | Description: MOBREL+ RC")

YlShLine::YlShLine(const OdDbLine* line) {
  m_points[0] = OdGePoint3d::kOrigin;
  m_points[1] = OdGePoint3d::kOrigin;
  if (!line) return;
  m_points[0] = line->startPoint();
  m_points[1] = line->endPoint();
  m_normal = line->normal();
  setParamsFrom(line);
  setPropertiesFrom(line, false);
}

YlShLine::YlShLine(const OdGePoint3d& start, const OdGePoint3d& end) {
  m_points[0] = start;
  m_points[1] = end;
}

YlShLine::~YlShLine() = default;

void YlShLine::setStartPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  m_points[0] = point;
}

void YlShLine::setEndPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  m_points[1] = point;
}

// ---- filing

OdResult YlShLine::dwgInFields(OdDbDwgFiler*) { return eOk; }
void YlShLine::dwgOutFields(OdDbDwgFiler*) const {}

void YlShLine::grDwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShEntity::grDwgOutFields(filer);
  writeFrame(filer, m_classVersion);
  filer->wrPoint3d(m_points[0]);
  filer->wrPoint3d(m_points[1]);
  filer->wrVector3d(m_normal);
}

OdResult YlShLine::grDwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  return guarded([&]() -> OdResult {
    OdResult r = YlShEntity::grDwgInFields(filer);
    if (r != eOk) return r;
    r = readFrame(filer, m_classVersion);
    if (r != eOk) return r;
    const OdGePoint3d s = filer->rdPoint3d();
    const OdGePoint3d e = filer->rdPoint3d();
    const OdGeVector3d n = filer->rdVector3d();
    m_points[0] = s;
    m_points[1] = e;
    m_normal = n;
    return eOk;
  });
}

void YlShLine::dxfOutFields(OdDbDxfFiler* filer) const {
  YlShEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"YlShLine"));
  filer->wrPoint3d(10, m_points[0]);
  filer->wrPoint3d(11, m_points[1]);
  filer->wrVector3d(210, m_normal);
}

OdResult YlShLine::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"YlShLine"))) return eOk;
  return guarded([&]() -> OdResult {
    while (!filer->atEOF()) {
      switch (filer->nextItem()) {
        case 10: filer->rdPoint3d(m_points[0]); break;
        case 11: filer->rdPoint3d(m_points[1]); break;
        case 210: filer->rdVector3d(m_normal); break;
        case -1: return eOk;
        default: break;
      }
    }
    return eOk;
  });
}

// ---- drawing

bool YlShLine::subWorldDraw(OdGiWorldDraw* wd) const {
  if (ovedIsDragging()) wd->subEntityTraits().setFillType(kOdGiFillNever);
  wd->subEntityTraits().setLineType(linetypeId());
  wd->subEntityTraits().setLineTypeScale(linetypeScale());
  wd->geometry().polyline(2, m_points, &m_normal, -1);
  return true;
}

void YlShLine::subViewportDraw(OdGiViewportDraw* vd) const { vd->geometry().polyline(2, m_points, &m_normal, -1); }

void YlShLine::saveAs(OdGiWorldDraw* wd, int) const { wd->geometry().polyline(2, m_points, &m_normal, -1); }

void YlShLine::subList() const {
  OdDbEntity::subList();
  ovPrintf(u"\t\tStart\tX: %.4f\tY: %.4f\tZ: %.4f\n", m_points[0].x, m_points[0].y, m_points[0].z);
  ovPrintf(u"\t\tEnd\tX: %.4f\tY: %.4f\tZ: %.4f\n", m_points[1].x, m_points[1].y, m_points[1].z);
}

// ---- edits

OdResult YlShLine::subExplode(OdRxObjectPtrArray& entitySet) const {
  return guarded([&]() -> OdResult {
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    line->setStartPoint(m_points[0]);
    line->setEndPoint(m_points[1]);
    line->setPropertiesFrom(this, true);
    line->setNormal(m_normal.isZeroLength() ? OdGeVector3d::kZAxis : m_normal);
    entitySet.append(OdRxObjectPtr(line.get()));
    return eOk;
  });
}

OdResult YlShLine::subGetGripPoints(OdGePoint3dArray& gripPoints) const {
  gripPoints.append(m_points[0]);
  gripPoints.append(OdGePoint3d((m_points[0].x + m_points[1].x) / 2.0, (m_points[0].y + m_points[1].y) / 2.0,
                                (m_points[0].z + m_points[1].z) / 2.0));
  gripPoints.append(m_points[1]);
  return eOk;
}

OdResult YlShLine::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  for (unsigned i = 0; i < indices.size(); ++i) {
    switch (indices[i]) {
      case 0: m_points[0] += offset; break;
      case 1:
        m_points[0] += offset;
        m_points[1] += offset;
        break;
      case 2: m_points[1] += offset; break;
      default: break;
    }
  }
  return eOk;
}

OdResult YlShLine::subGetStretchPoints(OdGePoint3dArray& stretchPoints) const {
  stretchPoints.append(m_points[0]);
  stretchPoints.append(m_points[1]);
  return eOk;
}

OdResult YlShLine::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  for (unsigned i = 0; i < indices.size(); ++i) {
    if (indices[i] == 0) m_points[0] += offset;
    if (indices[i] == 1) m_points[1] += offset;
  }
  return eOk;
}

OdResult YlShLine::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  m_points[0].transformBy(xform);
  m_points[1].transformBy(xform);
  m_normal.transformBy(xform);
  return eOk;
}

OdResult YlShLine::subGetGeomExtents(OdGeExtents3d& extents) const {
  extents.addPoint(m_points[0]);
  extents.addPoint(m_points[1]);
  return eOk;
}

OdResult YlShLine::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick, const OdGePoint3d& last,
                                     const OdGeMatrix3d&, OdGePoint3dArray& snaps, OdIntArray&) const {
  const OdGePoint3d& s = m_points[0];
  const OdGePoint3d& e = m_points[1];
  switch (mode) {
    case OdDb::kOsModeEnd:
      snaps.append(s);
      snaps.append(e);
      return eOk;
    case OdDb::kOsModeMid:
      snaps.append(OdGePoint3d((s.x + e.x) / 2.0, (s.y + e.y) / 2.0, (s.z + e.z) / 2.0));
      return eOk;
    case OdDb::kOsModePerp: {
      OdGeVector3d u = s - e;
      const OdGeVector3d w = s - last;
      OdGeVector3d n = u.crossProduct(w);
      OdGeVector3d v = u.crossProduct(n);
      if (v.length() < 1e-6) return eOk;
      OdGeVector3d uu, vv, nn;
      SafeUnitVector(uu, u);
      SafeUnitVector(vv, v);
      SafeUnitVector(nn, n);
      return guarded([&]() -> OdResult {
        OdGeMatrix3d toWorld;
        toWorld.setToAlignCoordSys(s, uu, vv, nn, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                   OdGeVector3d::kZAxis);
        OdGePoint3d ms = s, me = e, ml = last;
        ms.transformBy(toWorld);
        me.transformBy(toWorld);
        ml.transformBy(toWorld);
        const sds_point a = {ms.x, ms.y, ms.z};
        const sds_point b = {me.x, me.y, me.z};
        const sds_point from = {ml.x, ml.y, ml.z};
        sds_point aux = {0.0, 0.0, 0.0};
        sds_polar(from, sds_angle(a, b) - 3.141592653589793 / 2.0, 1.0, aux);
        const OdGeLine3d l1(ms, me);
        const OdGeLine3d l2(ml, OdGePoint3d(aux[0], aux[1], aux[2]));
        OdGePoint3d hit;
        if (!l1.intersectWith(l2, hit)) return eNotApplicable;
        hit.transformBy(toWorld.inverse());
        snaps.append(hit);
        return eOk;
      });
    }
    case OdDb::kOsModeNear: snaps.append(OdGeLineSeg3d(s, e).closestPointTo(pick)); return eOk;
    default: return eInvalidInput;
  }
}

OdResult YlShLine::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                    OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  if (!other) return eInvalidInput;
  const OdGeTol tol(1e-6, 1e-6);
  const bool extendThis = intType == OdDb::kExtendThis || intType == OdDb::kExtendBoth;
  const bool extendArg = intType == OdDb::kExtendArg || intType == OdDb::kExtendBoth;
  return guarded([&]() -> OdResult {
    const OdGeLineSeg3d seg(m_points[0], m_points[1]);
    const OdGeLine3d inf(m_points[0], m_points[1] - m_points[0]);
    const OdGeLinearEnt3d& self = extendThis ? static_cast<const OdGeLinearEnt3d&>(inf) : seg;
    int n = 0;
    OdGePoint3d p1, p2;
    OdGePoint3d s, e;
    if (lineEnds(other, s, e)) {
      if (hasNaN(s) || hasNaN(e)) return eInvalidInput;
      const OdGeLineSeg3d oseg(s, e);
      const OdGeLine3d oinf(s, e - s);
      const OdGeLinearEnt3d& o = extendArg ? static_cast<const OdGeLinearEnt3d&>(oinf) : oseg;
      if (self.intersectWith(o, p1, tol)) points.append(p1);
      return eOk;
    }
    bool hit = false;
    if (const YlShCircle* c = YlShCircle::cast(other).get()) {
      hit = OdGeCircArc3d(c->center(), c->normal(), c->radius()).intersectWith(self, n, p1, p2, tol);
    } else if (const OdDbCircle* c = OdDbCircle::cast(other).get()) {
      hit = OdGeCircArc3d(c->center(), c->normal(), c->radius()).intersectWith(self, n, p1, p2, tol);
    } else if (const YlShArc* a = YlShArc::cast(other).get()) {
      const OdGeCircArc3d g =
          extendArg ? OdGeCircArc3d(a->center(), a->normal(), a->radius())
                    : OdGeCircArc3d(a->center(), a->normal(), a->refVec(), a->radius(), a->startAngle(), a->endAngle());
      hit = g.intersectWith(self, n, p1, p2, tol);
    } else if (const OdDbArc* a = OdDbArc::cast(other).get()) {
      double sp = 0.0, ep = 0.0;
      a->getStartParam(sp);
      a->getEndParam(ep);
      OdGePoint3d q1, q2, q3;
      a->getPointAtParam(sp, q1);
      a->getPointAtParam(sp + (ep - sp) / 2.0, q2);
      a->getPointAtParam(ep, q3);
      OdGeCircArc3d g(q1, q2, q3);
      if (extendArg) g = OdGeCircArc3d(g.center(), g.normal(), g.radius());
      hit = g.intersectWith(self, n, p1, p2, tol);
    } else if (const YlShEllipse* el = YlShEllipse::cast(other).get()) {
      const OdGeVector3d ma = el->majorAxis(), mi = el->minorAxis();
      hit = OdGeEllipArc3d(el->center(), ma, mi, ma.length(), mi.length()).intersectWith(self, n, p1, p2, tol);
    } else if (const OdDbEllipse* el = OdDbEllipse::cast(other).get()) {
      const OdGeVector3d ma = el->majorAxis(), mi = el->minorAxis();
      hit = OdGeEllipArc3d(el->center(), ma, mi, ma.length(), mi.length()).intersectWith(self, n, p1, p2, tol);
    } else {
      OdSmartPtr<OdDbLine> temp = OdDbLine::createObject();
      temp->setStartPoint(m_points[0]);
      temp->setEndPoint(m_points[1]);
      return temp->intersectWith(other, intType, points, thisMarker, otherMarker);
    }
    if (hit && n > 0) points.append(p1);
    if (hit && n > 1) points.append(p2);
    return eOk;
  });
}

OdResult YlShLine::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane&,
                                    OdGePoint3dArray& points, OdGsMarker, OdGsMarker) const {
  if (!other) return eInvalidInput;
  return guarded([&]() -> OdResult {
    OdRxObjectPtrArray pieces;
    other->explode(pieces);
    if (pieces.isEmpty()) return eNotImplementedYet;
    OdResult result = eOk;
    for (unsigned i = 0; i < pieces.size(); ++i) {
      OdDbEntityPtr piece = OdDbEntity::cast(pieces[i]);
      if (piece.isNull()) continue;
      OdGePoint3dArray found;
      result = intersectWithCurveFallback(intType, this, piece.get(), found, new OvGeTol(OvGeContext::gTol), -1, -1);
      if (result == eOk) points.append(found);
    }
    return result;
  });
}

// ---- audit and the rest

OdResult YlShLine::audit(OdDbAuditInfo* info) {
  if (!info) return eInvalidInput;
  if (m_normal.length() == 0.0) {
    assertWriteEnabled();
    m_normal = OdGeVector3d::kZAxis;
  }
  if (m_points[0].isEqualTo(m_points[1])) {
    info->errorsFound(1);
    if (info->fixErrors()) {
      assertWriteEnabled();
      reportAudit(info, u"YlShLine", u"start == end", u"Start point is identical wit end point",
                  OdString(u"Now is end point = pt + 10"));
      m_points[1] += OdGeVector3d(10.0, 10.0, 10.0);
      info->errorsFixed(1);
    }
  }
  return eOk;
}

void YlShLine::subClose() { OdDbEntity::subClose(); }
OdResult YlShLine::subErase(bool erasing) { return OdDbEntity::subErase(erasing); }
OdResult YlShLine::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlShLine::ifcInFields(IFCFiler*) { return eNotImplementedYet; }
void YlShLine::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShLine::notifyErase(const OdDbObject*, bool) {}
