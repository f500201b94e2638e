/*
 * Supplies the steps the shape classes have in common: filing a block to a drawing or DXF,
 * copying, intersecting and reporting to an audit. A curve's drawing block is the base entity's
 * fields, a marker and version, then centre and normal; the reader takes them in that same order,
 * so both halves have to change together. Nothing is kept between calls: results travel through
 * reference arguments and status codes.
 */
#include "ShapeCommon.h"

#include "DbArc.h"
#include "DbCircle.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "Ge/GeLineSeg3d.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"

// Normalises v itself as well as filling out, so the caller's vector changes too: (3, 0, 4) leaves
// both at (0.6, 0, 0.8). A zero-length vector has no direction and is passed on unchanged.
OdGeVector3d& SafeUnitVector(OdGeVector3d& out, OdGeVector3d& v) {
  if (!v.isZeroLength()) v.normalize();
  out = v;
  return out;
}

// A matrix whose determinant is below tol in size comes back as itself, not inverted. The test is
// absolute: a uniform scale of 0.001 has determinant 1e-9 and counts as singular for a tol of
// 1e-6.
OdGeMatrix3d& SafeInverse(OdGeMatrix3d& out, const OdGeMatrix3d& m, double tol) {
  if (std::fabs(m.det()) < tol)
    out = m;
  else
    out = m.inverse();
  return out;
}

namespace ylsh {

// Measures by seeking to the end and back, so the read position is restored. When the filer throws
// on tell or seek the answer is the largest 64-bit value, meaning the size is unknown.
OdUInt64 remainingBytes(OdDbDwgFiler* filer) {
  try {
    const OdUInt64 here = filer->tell();
    filer->seek(0, OdDb::kSeekFromEnd);
    const OdUInt64 end = filer->tell();
    filer->seek(static_cast<OdInt64>(here), OdDb::kSeekFromStart);
    return end > here ? end - here : 0;
  } catch (...) {
    return ~OdUInt64(0);
  }
}

void writeFrame(OdDbDwgFiler* filer, OdInt32 version) {
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(version);
}

OdResult readFrame(OdDbDwgFiler* filer, OdInt32& version) {
  filer->rdInt32();  // the marker; older writers put other values here
  version = filer->rdInt32();
  // The unsigned comparison refuses negative versions along with newer ones: -1 becomes
  // 4294967295, above 1, while 0 and 1 pass. The caller's version is already set when the block is
  // refused.
  return static_cast<OdUInt32>(version) > static_cast<OdUInt32>(kYlShClassVersion) ? eMakeMeProxy : eOk;
}

OdResult readCurveBlock(YlShEntity* self, OdDbDwgFiler* filer, OdInt32& version,
                        const std::function<OdResult(const OdGePoint3d& center, const OdGeVector3d& normal)>& rest) {
  return guarded([&]() -> OdResult {
    // The qualified call runs the base reader only; a virtual call would enter the shape's own
    // override again.
    OdResult r = self->YlShEntity::grDwgInFields(filer);
    if (r != eOk) return r;
    r = readFrame(filer, version);
    if (r != eOk) return r;
    const OdGePoint3d c = filer->rdPoint3d();
    const OdGeVector3d n = filer->rdVector3d();
    return rest(c, n);
  });
}

void writeCurveBlock(const YlShEntity* self, OdDbDwgFiler* filer, OdInt32 version, const OdGePoint3d& center,
                     const OdGeVector3d& normal) {
  self->YlShEntity::grDwgOutFields(filer);
  writeFrame(filer, version);
  filer->wrPoint3d(center);
  filer->wrVector3d(normal);
}

void writeDxfCurve(const OdDbEntity* self, OdDbDxfFiler* filer, const char16_t* name, const OdGePoint3d& center,
                   const OdGeVector3d& normal) {
  self->OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(name));
  filer->wrPoint3d(10, center);
  filer->wrVector3d(11, normal);
}

OdResult readDxfCurve(OdDbEntity* self, OdDbDxfFiler* filer, const char16_t* name, OdGePoint3d& center,
                      OdGeVector3d& normal, const std::function<void(int code)>& item,
                      const std::function<OdResult()>& done) {
  OdResult r = self->OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  // Without the subclass marker the read still succeeds, but done is not called and centre and
  // normal keep their values.
  if (!filer->atSubclassData(OdString(name))) return eOk;
  const auto finish = [&]() { return done ? done() : eOk; };
  return guarded([&]() -> OdResult {
    while (!filer->atEOF()) {
      switch (const int code = filer->nextItem()) {
        case 10: filer->rdPoint3d(center); break;
        case 11: filer->rdVector3d(normal); break;
        case -1: return finish();
        default: item(code); break;
      }
    }
    return finish();
  });
}

bool hasNaN(const OdGePoint3d& p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); }

bool lineEnds(const OdDbEntity* other, OdGePoint3d& start, OdGePoint3d& end) {
  if (const YlShLine* l = YlShLine::cast(other).get()) {
    start = l->startPoint();
    end = l->endPoint();
    return true;
  }
  if (const OdDbLine* l = OdDbLine::cast(other).get()) {
    start = l->startPoint();
    end = l->endPoint();
    return true;
  }
  return false;
}

namespace {

// No hit is not an error: the status is eOk and points stays as it was.
OdResult appendHits(bool hit, int n, const OdGePoint3d& p1, const OdGePoint3d& p2, OdGePoint3dArray& points) {
  if (hit && n > 0) points.append(p1);
  if (hit && n > 1) points.append(p2);
  return eOk;
}

}  // namespace

// Lines, circles and arcs are solved directly as geometry, where intType and the markers play no
// part. Other kinds go to the kit entity from makeTemp, which does receive them.
OdResult intersectCircular(const OdGeCircArc3d& self, const OdDbEntity* other, OdDb::Intersect intType,
                           OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker,
                           const std::function<OdDbEntity*()>& makeTemp) {
  if (!other) return eInvalidInput;
  const OdGeTol tol(1e-6, 1e-6);
  return guarded([&]() -> OdResult {
    int n = 0;
    OdGePoint3d p1, p2;
    OdGePoint3d s, e;
    if (lineEnds(other, s, e)) {
      if (hasNaN(s) || hasNaN(e)) return eInvalidInput;
      const OdGeLineSeg3d seg(s, e);
      const bool hit = self.intersectWith(seg, n, p1, p2, tol);
      return appendHits(hit, n, p1, p2, points);
    }
    if (const YlShCircle* c = YlShCircle::cast(other).get()) {
      const OdGeCircArc3d g(c->center(), c->normal(), c->radius());
      const bool hit = self.intersectWith(g, n, p1, p2, tol);
      return appendHits(hit, n, p1, p2, points);
    }
    if (const OdDbCircle* c = OdDbCircle::cast(other).get()) {
      const OdGeCircArc3d g(c->center(), c->normal(), c->radius());
      const bool hit = self.intersectWith(g, n, p1, p2, tol);
      return appendHits(hit, n, p1, p2, points);
    }
    if (const YlShArc* a = YlShArc::cast(other).get()) {
      const OdGeCircArc3d g(a->center(), a->normal(), a->refVec(), a->radius(), a->startAngle(), a->endAngle());
      const bool hit = self.intersectWith(g, n, p1, p2, tol);
      return appendHits(hit, n, p1, p2, points);
    }
    if (const OdDbArc* a = OdDbArc::cast(other).get()) {
      double sp = 0.0, ep = 0.0;
      a->getStartParam(sp);
      a->getEndParam(ep);
      OdGePoint3d q1, q2, q3;
      a->getPointAtParam(sp, q1);
      // The middle parameter tells which of the two arcs between the ends is meant: for 0 to 3 it
      // is 1.5.
      a->getPointAtParam(sp + (ep - sp) / 2.0, q2);
      a->getPointAtParam(ep, q3);
      const OdGeCircArc3d g(q1, q2, q3);
      const bool hit = self.intersectWith(g, n, p1, p2, tol);
      return appendHits(hit, n, p1, p2, points);
    }
    OdDbEntity* temp = makeTemp();
    if (!temp) return eInvalidInput;
    // Takes over the reference makeTemp handed out, so the temporary is released on return and on
    // an exception.
    OdDbEntityPtr hold(temp, kOdRxObjAttach);
    return temp->intersectWith(other, intType, points, thisMarker, otherMarker);
  });
}

namespace {

bool isExplodedShape(const OdDbEntity* e) {
  return e->isKindOf(YlShArc::desc()) || e->isKindOf(YlShCircle::desc()) || e->isKindOf(YlShEllipse::desc()) ||
         e->isKindOf(YlShLine::desc());
}

}  // namespace

// Only the first exploded piece of each shape takes part; an entity of another kind is used whole.
OdResult intersectProjected(const OdDbEntity* self, const OdDbEntity* other, OdDb::Intersect intType,
                            const OdGePlane& plane, OdGePoint3dArray& points, OdGsMarker thisMarker,
                            OdGsMarker otherMarker) {
  if (!other) return eInvalidInput;
  return guarded([&]() -> OdResult {
    OdRxObjectPtrArray mine;
    self->explode(mine);
    if (mine.isEmpty()) return eNotImplementedYet;
    OdDbEntityPtr first = OdDbEntity::cast(mine[0]);
    if (first.isNull()) return eNotImplementedYet;
    OdRxObjectPtrArray theirs;
    const OdDbEntity* target = other;
    // Declared outside the block below so that the piece target points to lives until the
    // intersection is done.
    OdDbEntityPtr otherFirst;
    if (isExplodedShape(other)) {
      other->explode(theirs);
      if (theirs.isEmpty()) return eNotImplementedYet;
      otherFirst = OdDbEntity::cast(theirs[0]);
      if (otherFirst.isNull()) return eNotImplementedYet;
      target = otherFirst.get();
    }
    return first->intersectWith(target, intType, plane, points, thisMarker, otherMarker);
  });
}

OdResult copyShape(const YlShEntity* source, YlShEntity* target) {
  return guarded([&]() -> OdResult {
    OdDbIdMapping idMap;
    OdSmartPtr<OdDbDeepCloneFiler> filer = OdDbDeepCloneFiler::createObject(idMap);
    source->grDwgOutFields(filer.get());
    // Writing leaves the position at the end, so the filer is rewound before the target reads the
    // same fields.
    filer->seek(0, OdDb::kSeekFromStart);
    return target->grDwgInFields(filer.get());
  });
}

void reportAudit(OdDbAuditInfo* info, const char16_t* name, const char16_t* value, const char16_t* validation,
                 const OdString& defaultValue) {
  info->printError(OdString(name), OdString(value), OdString(validation), defaultValue);
}

OdString fmt3(const char16_t* format, const OdGeVector3d& v) {
  OdString s;
  s.format(format, v.x, v.y, v.z);
  return s;
}

}  // namespace ylsh
