/*
 * Holds an arc as centre, normal, radius, a reference direction and two angles measured from that
 * direction about the normal. Start, middle and end points are computed from these fields, and
 * transforms and grip edits go the other way: they move the points and derive the fields from a
 * circle through them. Exploding and measuring go through a temporary kit arc, while drawing,
 * snapping and intersection use the fields directly. The two angles are aligned as a pair, because
 * the middle point and the sweep depend on their order.
 */
#include "YlShArc.h"

#include "DbArc.h"
#include "Ge/GeExtents3d.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "ArcGeometry.h"
#include "ShapeCommon.h"

using namespace ylsh;

ODRX_DXF_DEFINE_MEMBERS(YlShArc, YlShEntity, DBOBJECT_CONSTR, 31, 1, 0, u"YLSHARC",
                        u"YlShArc | Description: MOBREL+ RC")

namespace {

// Rotation about a zero axis is no rotation (a broken normal must not throw out of drawing).
OdGeVector3d rotated(OdGeVector3d v, double angle, const OdGeVector3d& axis) {
  if (axis.isZeroLength()) return v;
  return v.rotateBy(angle, axis);
}

OdGeVector3d unit(OdGeVector3d v) {
  // SafeUnitVector normalises its argument in place, so v is taken by value to spare the caller's
  // vector. A zero vector comes back as zero.
  OdGeVector3d out;
  return SafeUnitVector(out, v);
}

// An angle that is not finite or beyond a million turns is damage: false, and nothing changed.
bool align(double& s, double& e) { return isSaneAngle(s) && isSaneAngle(e) && AlignArcAngles(s, e); }

}  // namespace

YlShArc::YlShArc() = default;

YlShArc::YlShArc(const OdDbArc* arc) {
  if (!arc) return;
  m_center = arc->center();
  m_normal = arc->normal();
  m_radius = arc->radius();
  OdGePoint3d s, e;
  arc->getStartPoint(s);
  arc->getEndPoint(e);
  // The reference points at the start, so the start angle is 0 and the end angle is the whole
  // sweep about the normal. A quarter arc gives 0 and pi/2. The centre and normal must be set
  // before this.
  m_refVec = unit(s - m_center);
  m_startAngle = 0.0;
  m_endAngle = m_refVec.angleTo(e - m_center, m_normal);
  alignAngles();
  setParamsFrom(arc);
  setPropertiesFrom(arc, false);
}

YlShArc::YlShArc(const OdGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_center(center), m_radius(radius), m_startAngle(startAngle), m_endAngle(endAngle) {
  // A constructor has no result to return, so angles that alignment refuses stay as they were
  // passed.
  alignAngles();
}

YlShArc::YlShArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, double startAngle,
                 double endAngle)
    : m_center(center), m_normal(normal), m_radius(radius), m_startAngle(startAngle), m_endAngle(endAngle) {
  alignAngles();
}

YlShArc::YlShArc(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& startVector,
                 const OdGeVector3d& endVector)
    : m_center(center), m_normal(normal), m_radius(startVector.length()), m_refVec(startVector) {
  // The radius comes from the start vector's length; the end vector gives only a direction. The
  // reference keeps its full length, which getPointAt evens out.
  m_startAngle = 0.0;
  m_endAngle = startVector.angleTo(endVector, normal);
  alignAngles();
}

YlShArc::YlShArc(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {
  // The kit circle supplies the centre and the normal. The sweep is then measured from p1 to p3
  // about that normal, so p2 decides which way round the arc runs.
  const OdGeCircArc3d g(p1, p2, p3);
  m_center = g.center();
  m_normal = g.normal();
  m_refVec = unit(p1 - m_center);
  m_radius = (p1 - m_center).length();
  m_startAngle = 0.0;
  m_endAngle = m_refVec.angleTo(p3 - m_center, m_normal);
  alignAngles();
}

YlShArc::YlShArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                 double startAngle, double endAngle)
    : m_center(center),
      m_normal(normal),
      m_radius(radius),
      m_startAngle(startAngle),
      m_endAngle(endAngle),
      m_refVec(refVec) {
  alignAngles();
}

YlShArc::~YlShArc() = default;

// ---- geometry

Orva::ErrorStatus YlShArc::setCenter(const OdGePoint3d& center) {
  assertWriteEnabled();
  m_center = center;
  return eOk;
}

Orva::ErrorStatus YlShArc::setRadius(double radius) {
  assertWriteEnabled();
  if (radius == 0.0) return eInvalidInput;
  m_radius = radius;
  return eOk;
}

Orva::ErrorStatus YlShArc::setNormal(const OdGeVector3d& normal) {
  assertWriteEnabled();
  if (normal.length() == 0.0) return eInvalidInput;
  m_normal = normal;
  return eOk;
}

Orva::ErrorStatus YlShArc::setStartAngle(double angle) {
  assertWriteEnabled();
  // Alignment may move either angle, so it works on copies and both are stored together. A refused
  // value leaves the pair as it was.
  double s = angle, e = m_endAngle;
  if (!align(s, e)) return eInvalidInput;
  m_startAngle = s;
  m_endAngle = e;
  return eOk;
}

Orva::ErrorStatus YlShArc::setEndAngle(double angle) {
  assertWriteEnabled();
  double s = m_startAngle, e = angle;
  if (!align(s, e)) return eInvalidInput;
  m_startAngle = s;
  m_endAngle = e;
  return eOk;
}

Orva::ErrorStatus YlShArc::setRefVec(const OdGeVector3d& refVec) {
  // kIdentity is the zero vector, which has no direction to measure from. The angles keep their
  // values here, so the arc turns with its new reference; alignToRefVec is the call that leaves
  // the arc where it lies.
  if (refVec.isEqualTo(OdGeVector3d::kIdentity)) return eInvalidInput;
  m_refVec = refVec;
  return eOk;
}

Orva::ErrorStatus YlShArc::alignToRefVec(const OdGeVector3d& refVec) {
  if (refVec.isEqualTo(OdGeVector3d::kIdentity)) return eInvalidInput;
  // Both directions must be taken while the old reference is in place. With reference X and angles
  // pi/2 and pi about Z, aligning to Y gives 0 and pi/2: the same arc, measured from elsewhere.
  const OdGeVector3d startDir = rotated(m_refVec, m_startAngle, m_normal);
  const OdGeVector3d endDir = rotated(m_refVec, m_endAngle, m_normal);
  m_refVec = refVec;
  m_startAngle = refVec.angleTo(startDir, m_normal);
  m_endAngle = refVec.angleTo(endDir, m_normal);
  alignAngles();
  return eOk;
}

Orva::ErrorStatus YlShArc::alignAngles() { return align(m_startAngle, m_endAngle) ? eOk : eInvalidInput; }

OdGePoint3d& YlShArc::getPointAt(OdGePoint3d& point, double angle) const {
  // The direction is normalised before scaling because m_refVec may have any length. Centre (10,
  // 0, 0), reference (3, 0, 0), radius 5 and angle pi/2 about Z give (10, 5, 0). A zero reference
  // gives the centre itself.
  point = m_center + unit(rotated(m_refVec, angle, m_normal)) * m_radius;
  return point;
}

OdGePoint3d YlShArc::startPoint() const {
  assertReadEnabled();
  OdGePoint3d p;
  return getPointAt(p, m_startAngle);
}

OdGePoint3d YlShArc::midPoint() const {
  assertReadEnabled();
  OdGePoint3d p;
  // Halfway along the sweep, so the end angle must not lie below the start: pi/2 to 3pi/2 gives
  // pi, which is on the arc, but 3pi/2 to pi/2 would give pi as well, on the side the arc leaves
  // out.
  return getPointAt(p, m_startAngle + (m_endAngle - m_startAngle) / 2.0);
}

OdGePoint3d YlShArc::endPoint() const {
  assertReadEnabled();
  OdGePoint3d p;
  return getPointAt(p, m_endAngle);
}

OdResult YlShArc::getPoints(OdGePoint3dArray& points) const {
  // The order start, middle, end is a contract: subMoveGripPointsAt takes indices 0, 1 and 2 in
  // this sense.
  points.append(startPoint());
  points.append(midPoint());
  points.append(endPoint());
  return eOk;
}

// ---- the kit's arc

OdDbArc* YlShArc::makeKitArc(bool withProperties) const {
  try {
    OdGeMatrix3d align;
    // A kit arc measures its angles from an X axis derived from its normal, not from a free
    // reference. The shape's frame is therefore turned onto the world axes, where that axis is
    // plain X, the kit arc is built there, and the result is turned back.
    OdGeVector3d ref = unit(m_refVec);
    OdGeVector3d y = unit(m_normal.crossProduct(m_refVec));
    OdGeVector3d z = unit(m_normal);
    align.setToAlignCoordSys(OdGePoint3d::kOrigin, ref, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                             OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    // The work is done on a copy, since this method is const and the transform rewrites the
    // fields.
    YlShArcPtr temp = YlShArc::createObject();
    if (copyShape(this, temp.get()) != eOk) return nullptr;
    if (temp->subTransformBy(align) != eOk) return nullptr;
    // The transform leaves the start at angle 0 from its own reference; measuring again from X
    // gives the angles the kit arc expects.
    temp->alignToRefVec(OdGeVector3d::kXAxis);
    OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
    arc->setCenter(temp->center());
    arc->setNormal(temp->normal());
    arc->setRadius(temp->radius());
    arc->setStartAngle(temp->startAngle());
    arc->setEndAngle(temp->endAngle());
    if (withProperties) arc->setPropertiesFrom(this, true);
    OdGeMatrix3d back;
    arc->transformBy(SafeInverse(back, align, 1e-10));
    OdDbArc* raw = arc.get();
    // The smart pointer gives up its reference on return. This extra one keeps the arc alive and
    // belongs to the caller, who must release it or attach it to a smart pointer.
    raw->addRef();
    return raw;
  } catch (const OdError&) {
    return nullptr;
  }
}

OdDbArc* YlShArc::CreateArc() const { return makeKitArc(false); }

// Attaching takes over the reference from makeKitArc without adding another. Unlike CreateArc,
// this arc also carries the shape's entity properties.
OdSmartPtr<OdDbArc> YlShArc::CreateArcPtr() const { return OdSmartPtr<OdDbArc>(makeKitArc(true), kOdRxObjAttach); }

// ---- filing

OdResult YlShArc::dwgInFields(OdDbDwgFiler*) { return eOk; }
// The plain drawing fields hold nothing; the arc's data travels in grDwgOutFields and
// grDwgInFields.
void YlShArc::dwgOutFields(OdDbDwgFiler*) const {}

void YlShArc::grDwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  writeCurveBlock(this, filer, m_classVersion, m_center, m_normal);
  // After the common block come reference, radius, start and end. grDwgInFields reads them by
  // position, so both must change together.
  filer->wrVector3d(m_refVec);
  filer->wrDouble(m_radius);
  filer->wrDouble(m_startAngle);
  filer->wrDouble(m_endAngle);
}

OdResult YlShArc::grDwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  return readCurveBlock(this, filer, m_classVersion, [&](const OdGePoint3d& c, const OdGeVector3d& n) -> OdResult {
    // The values wait in locals until the angles are accepted; a refusal, or a filer that throws,
    // leaves the arc's geometry as it was.
    const OdGeVector3d ref = filer->rdVector3d();
    const double rad = filer->rdDouble();
    double s = filer->rdDouble();
    double e = filer->rdDouble();
    if (!align(s, e)) return eDwgObjectImproperlyRead;
    m_center = c;
    m_normal = n;
    m_refVec = ref;
    m_radius = rad;
    m_startAngle = s;
    m_endAngle = e;
    return eOk;
  });
}

void YlShArc::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  writeDxfCurve(this, filer, u"YlShArc", m_center, m_normal);
  filer->wrVector3d(12, m_refVec);
  filer->wrDouble(140, m_radius);
  filer->wrDouble(141, m_startAngle);
  filer->wrDouble(142, m_endAngle);
}

OdResult YlShArc::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // The angles start from the present values, so a missing 141 or 142 keeps that angle. They are
  // held back to the end because they can only be aligned as a pair, while the other codes go
  // straight into their fields.
  double s = m_startAngle, e = m_endAngle;
  return readDxfCurve(
      this, filer, u"YlShArc", m_center, m_normal,
      [&](int code) {
        switch (code) {
          case 12: filer->rdVector3d(m_refVec); break;
          case 140: m_radius = filer->rdDouble(); break;
          case 141: s = filer->rdDouble(); break;
          case 142: e = filer->rdDouble(); break;
          default: break;
        }
      },
      [&]() -> OdResult {
        if (!align(s, e)) return eDwgObjectImproperlyRead;
        m_startAngle = s;
        m_endAngle = e;
        return eOk;
      });
}

// ---- drawing

bool YlShArc::subWorldDraw(OdGiWorldDraw* wd) const {
  assertReadEnabled();
  if (wd->regenAbort()) return true;
  wd->subEntityTraits().setLineType(linetypeId());
  wd->subEntityTraits().setLineTypeScale(linetypeScale());
  double sweep = m_endAngle - m_startAngle;
  if (sweep >= kTwoPi) sweep -= kTwoPi;
  // The drawing call wants a start direction and a sweep, not two angles, so the reference is
  // turned to the start angle first.
  wd->geometry().circularArc(m_center, m_radius, m_normal, rotated(m_refVec, m_startAngle, m_normal), sweep,
                             kOdGiArcSimple);
  return true;
}

void YlShArc::subViewportDraw(OdGiViewportDraw* vd) const {
  double sweep = m_endAngle - m_startAngle;
  if (sweep >= kTwoPi) sweep -= kTwoPi;
  vd->geometry().circularArc(m_center, m_radius, m_normal, rotated(m_refVec, m_startAngle, m_normal), sweep,
                             kOdGiArcSimple);
}

void YlShArc::saveAs(OdGiWorldDraw* wd, int) const {
  assertReadEnabled();
  // Here the sweep is passed as stored, without taking off a turn.
  wd->geometry().circularArc(m_center, m_radius, m_normal, rotated(m_refVec, m_startAngle, m_normal),
                             m_endAngle - m_startAngle, kOdGiArcSimple);
}

void YlShArc::subList() const {}

// ---- edits

OdResult YlShArc::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  // All three points are taken before a field changes, since each is computed from the fields. A
  // circle through the moved points also settles a mirror: the quarter from (1, 0) to (0, 1) about
  // Z, mirrored to run from (-1, 0) to (0, 1), gets the normal -Z and keeps its sweep of pi/2.
  OdGePoint3d s = startPoint(), m = midPoint(), e = endPoint();
  s.transformBy(xform);
  m.transformBy(xform);
  e.transformBy(xform);
  try {
    const OdGeCircArc3d g(s, m, e);
    m_center = g.center();
    m_normal = g.normal();
    m_radius = g.radius();
  } catch (const OdError&) {
    // A full arc (start and end coincide) has no arc through its three points: it follows the matrix as
    // a circle would, its reference direction taken along.
    OdGePoint3d c = m_center;
    c.transformBy(xform);
    OdGeVector3d n = m_normal;
    n.transformBy(xform);
    const OdGeVector3d radial = s - c;
    // Tested before the fields are set, so a matrix that flattens the radius or the normal to
    // nothing is refused with the arc unchanged.
    if (radial.isZeroLength() || n.isZeroLength()) return eDegenerateGeometry;
    m_center = c;
    m_normal = unit(n);
    m_radius = radial.length();
  }
  // The reference now runs from the centre to the moved start, as long as the radius, and the
  // angles begin again from 0.
  m_refVec = s - m_center;
  m_startVector = m_refVec;
  m_endVector = e - m_center;
  m_startAngle = 0.0;
  m_endAngle = m_refVec.angleTo(m_endVector, m_normal);
  // Coinciding ends measure as 0, which would turn a full arc into an empty one; the full turn is
  // put back.
  if (m_endAngle == 0.0 && s.isEqualTo(e)) m_endAngle = kTwoPi;
  return eOk;
}

OdResult YlShArc::subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const {
  assertReadEnabled();
  return transformedCopy(this, xform, copy);
}

OdResult YlShArc::subExplode(OdRxObjectPtrArray& entitySet) const {
  // The kit arc comes with the shape's properties, and the array's own reference keeps it alive
  // after this pointer goes.
  OdSmartPtr<OdDbArc> arc = CreateArcPtr();
  if (arc.isNull()) return eInvalidInput;
  entitySet.append(OdRxObjectPtr(arc.get()));
  return eOk;
}

OdResult YlShArc::subGetGeomExtents(OdGeExtents3d& extents) const {
  OdDbArc* arc = CreateArc();
  // No kit arc (a broken arc or an unregistered class): nothing to measure.
  if (!arc) return eInvalidInput;
  // CreateArc hands over a reference; attaching it here releases the arc on return.
  OdSmartPtr<OdDbArc> hold(arc, kOdRxObjAttach);
  arc->getGeomExtents(extents);
  return eOk;
}

OdResult YlShArc::subGetGripPoints(OdGePoint3dArray& gripPoints) const { return getPoints(gripPoints); }
OdResult YlShArc::subGetStretchPoints(OdGePoint3dArray& stretchPoints) const { return getPoints(stretchPoints); }

OdResult YlShArc::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (indices.isEmpty()) return eOk;
  OdGePoint3dArray pts;
  getPoints(pts);
  // Only the first index counts. One outside 0 to 2 moves no point, and the arc is rebuilt through
  // its own three points.
  const int k = indices[0];
  if (k >= 0 && k <= 2) pts[k] += offset;
  return guarded([&]() -> OdResult {
    // If no circle passes through the three points, the throw comes before the first assignment
    // and guarded turns it into a result code.
    const OdGeCircArc3d g(pts[0], pts[1], pts[2]);
    m_center = g.center();
    m_normal = g.normal();
    m_radius = g.radius();
    // The reference direction is kept here, unlike in subTransformBy, and both angles are measured
    // from it again.
    m_startAngle = m_refVec.angleTo(g.startPoint() - m_center, m_normal);
    m_endAngle = m_refVec.angleTo(g.endPoint() - m_center, m_normal);
    alignAngles();
    return eOk;
  });
}

OdResult YlShArc::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // All three points stretched: the whole arc moves (the kit's own stretch of an entity does nothing).
  if (indices.size() > 2) {
    assertWriteEnabled();
    m_center += offset;
    return eOk;
  }
  // One or two indices are treated as a grip move, so the arc is reshaped through its points.
  return moveGripPointsAt(indices, offset);
}

OdResult YlShArc::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick, const OdGePoint3d&,
                                    const OdGeMatrix3d&, OdGePoint3dArray& snaps, OdIntArray&) const {
  assertReadEnabled();
  switch (mode) {
    case OdDb::kOsModeEnd: {
      const OdGePoint3d s = startPoint(), e = endPoint();
      // Only the end nearer to the pick is offered; at equal distance the start wins.
      snaps.append(s.distanceTo(pick) <= e.distanceTo(pick) ? s : e);
      break;
    }
    case OdDb::kOsModeMid: snaps.append(midPoint()); break;
    case OdDb::kOsModeCen: snaps.append(m_center); break;
    case OdDb::kOsModeNear:
      return guarded([&]() -> OdResult {
        // The curve is bounded by both angles, so the nearest point lies on the arc and not
        // elsewhere on its circle.
        const OdGeCircArc3d g(m_center, m_normal, m_refVec, m_radius, m_startAngle, m_endAngle);
        snaps.append(g.closestPointTo(pick));
        return eOk;
      });
    default: break;
  }
  return eOk;
}

OdResult YlShArc::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                   OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  return guarded([&]() -> OdResult {
    // The arc's own curve is tried first; the callback builds a kit arc only for the kinds of
    // entity that need one.
    const OdGeCircArc3d self(m_center, m_normal, m_refVec, m_radius, m_startAngle, m_endAngle);
    return intersectCircular(self, other, intType, points, thisMarker, otherMarker,
                             [this]() -> OdDbEntity* { return CreateArc(); });
  });
}

OdResult YlShArc::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& plane,
                                   OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  return intersectProjected(this, other, intType, plane, points, thisMarker, otherMarker);
}

// ---- audit and the rest

OdResult YlShArc::audit(OdDbAuditInfo* info) {
  assertReadEnabled();
  if (!info) return eInvalidInput;
  const bool fix = info->fixErrors();
  // Write access is asked for only when fixing; a plain check counts the errors and changes
  // nothing.
  if (fix) assertWriteEnabled();
  int found = 0;
  if (m_normal.length() == 0.0) {
    ++found;
    if (fix) {
      // The normal is mended before the reference because each is derived from the other. With
      // both zero, the normal becomes Z and the reference a unit vector perpendicular to it.
      if (m_refVec.length() != 0.0)
        m_normal = unit(m_refVec.perpVector());
      else
        m_normal = OdGeVector3d::kZAxis;
      reportAudit(info, u"YlShArc", u"0.000", u"normál. vektor = (0, 0, 0)",
                  fmt3(u"normál. vektor = (%.3f, %.3f, %.3f)", m_normal));
    }
  }
  if (m_refVec.length() == 0.0) {
    ++found;
    if (fix) {
      // By now the normal is not zero when fixing, so a perpendicular direction can be found.
      m_refVec = unit(m_normal.perpVector());
      reportAudit(info, u"YlShArc", u"0.000", u"ref. vektor = (0, 0, 0)",
                  fmt3(u"ref. vektor = (%.3f, %.3f, %.3f)", m_refVec));
    }
  }
  if (m_radius == 0.0) {
    ++found;
    if (fix) {
      m_radius = 1.0;
      reportAudit(info, u"YlShArc", u"0.000", u"poloměr = 0.0", OdString(u"poloměr 1.0"));
    }
  }
  info->errorsFound(found);
  // Each error counted above is also mended when fixing, so one number serves both. A zero normal,
  // reference and radius together report 3 found and 3 fixed.
  if (fix) info->errorsFixed(found);
  return eOk;
}

void YlShArc::subClose() { OdDbEntity::subClose(); }
OdResult YlShArc::subErase(bool erasing) { return OdDbEntity::subErase(erasing); }
OdResult YlShArc::ifcOutFields(IFCFiler*) const { return eOk; }
OdResult YlShArc::ifcInFields(IFCFiler*) { return eOk; }
void YlShArc::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShArc::notifyErase(const OdDbObject*, bool) {}
