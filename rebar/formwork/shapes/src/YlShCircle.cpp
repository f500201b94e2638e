/*
 * Stores a circle as a centre, a normal and a radius vector: the vector's length is the radius and
 * its direction fixes where the quadrant points lie. Drawing, filing, grips, snaps, intersection
 * and audit work from these three fields, and code that needs a host circle builds a temporary one
 * from them. The point order produced by getPoints() is shared by the grip, stretch and quadrant
 * snap code, so it must change in all of them together.
 */
#include "YlShCircle.h"

#include "DbCircle.h"
#include "Ge/GeExtents3d.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OvHost.h"
#include "ShapeCommon.h"

using namespace ylsh;

ODRX_DXF_DEFINE_MEMBERS(YlShCircle, YlShEntity, DBOBJECT_CONSTR, 31, 1, 0, u"YRSHCIRCLE",
                        u"YlShCircle | Description: MOBREL+ RC")

YlShCircle::YlShCircle() = default;

// A null source leaves the members at their defaults. The centre and normal must be set before
// invMatrix() is called, because matrix() reads both of them.
YlShCircle::YlShCircle(const OdDbCircle* circle) {
  if (!circle) return;
  m_center = circle->center();
  m_normal = circle->normal();
  // The X vector of the circle's length is turned from the flat frame into the circle's plane.
  // With normal (0, 1, 0) it stays (r, 0, 0); with normal (1, 0, 0) it becomes (0, 0, r).
  m_radiusVector = OdGeVector3d(circle->radius(), 0.0, 0.0).transformBy(invMatrix());
  setParamsFrom(circle);
  setPropertiesFrom(circle, false);
}

YlShCircle::YlShCircle(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& radiusVector)
    : m_center(center), m_normal(normal), m_radiusVector(radiusVector) {}

YlShCircle::YlShCircle(const OdGePoint3d& center, const OdGeVector3d& normal, double radius)
    : m_center(center), m_normal(normal) {
  m_radiusVector = OdGeVector3d(radius, 0.0, 0.0).transformBy(invMatrix());
}

YlShCircle::~YlShCircle() = default;

Orva::ErrorStatus YlShCircle::setCenter(const OdGePoint3d& center) {
  assertWriteEnabled();
  m_center = center;
  return eOk;
}

Orva::ErrorStatus YlShCircle::setNormal(const OdGeVector3d& normal) {
  assertWriteEnabled();
  // A zero normal defines no plane, so it is refused and the old one stays.
  if (normal.length() == 0.0) return eInvalidInput;
  m_normal = normal;
  return eOk;
}

Orva::ErrorStatus YlShCircle::setRadius(double radius) {
  assertWriteEnabled();
  if (radius == 0.0) return eInvalidInput;
  // A zero vector has no direction to keep, so the X axis stands in before the vector is scaled.
  // Otherwise the present direction is kept and the quadrant grips stay on their rays.
  if (m_radiusVector.length() == 0.0) m_radiusVector = OdGeVector3d::kXAxis;
  OdGeVector3d u;
  SafeUnitVector(u, m_radiusVector);
  m_radiusVector = u * radius;
  return eOk;
}

OdGePoint3d YlShCircle::center() const {
  assertReadEnabled();
  return m_center;
}

OdGeVector3d YlShCircle::normal() const {
  assertReadEnabled();
  return m_normal;
}

double YlShCircle::radius() const {
  assertReadEnabled();
  return m_radiusVector.length();
}

// Returns a raw pointer that carries one reference for the caller, or null when the host throws
// OdError. Callers have to attach it with kOdRxObjAttach, as subGetGeomExtents() does, or the
// circle leaks.
OdDbCircle* YlShCircle::createCircle() const {
  try {
    OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
    c->setCenter(m_center);
    c->setNormal(m_normal);
    c->setRadius(m_radiusVector.length());
    OdDbCircle* raw = c.get();
    // The extra reference keeps the circle alive when the local smart pointer releases its own on
    // return.
    raw->addRef();
    return raw;
  } catch (const OdError&) {
    return nullptr;
  }
}

// Order matters: 0 and 1 are the ends of the diameter across the radius vector, 2 and 3 the ends
// along it, 4 the centre. For centre (0, 0, 0), normal Z and radius vector (5, 0, 0) that gives
// (0, 5, 0), (0, -5, 0), (-5, 0, 0), (5, 0, 0), (0, 0, 0).
OdResult YlShCircle::getPoints(OdGePoint3dArray& points) const {
  const OdGeVector3d w = m_normal.crossProduct(m_radiusVector);
  points.append(m_center + w);
  points.append(m_center - w);
  points.append(m_center - m_radiusVector);
  points.append(m_center + m_radiusVector);
  points.append(m_center);
  return eOk;
}

// Builds the rotation about the centre that turns the normal onto +Z, in two steps: about X until
// the normal has no Y part, then about Y onto Z. For normal (0, 1, 0) the first step is 90 degrees
// and the second is zero.
OdGeMatrix3d YlShCircle::matrix() const {
  OdGeVector3d v(0.0, m_normal.y, m_normal.z);
  double a1 = v.angleTo(OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  // A normal along X projects to nothing in the YZ plane, so there is no angle to measure and a
  // half turn is used. That leaves an X-directed normal in place, and the second rotation does the
  // whole work.
  if (std::fabs(v.y) < 1e-8 && std::fabs(v.z) < 1e-8) a1 = 3.141592653589793;
  OdGeMatrix3d r1;
  r1.setToRotation(a1, OdGeVector3d::kXAxis, m_center);
  OdGeVector3d n = m_normal;
  n.transformBy(r1);
  const double a2 = n.angleTo(OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  OdGeMatrix3d r2;
  r2.setToRotation(a2, OdGeVector3d::kYAxis, m_center);
  // With column vectors the right-hand factor acts first, so r1 must stay on the right: a2 was
  // measured on the normal already turned by r1.
  return r2 * r1;
}

OdGeMatrix3d YlShCircle::invMatrix() const {
  OdGeMatrix3d m = matrix();
  return m.invert();
}

// ---- filing

OdResult YlShCircle::dwgInFields(OdDbDwgFiler*) { return eOk; }
// Writes nothing; the circle's data goes through grDwgOutFields().
void YlShCircle::dwgOutFields(OdDbDwgFiler*) const {}

void YlShCircle::grDwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  writeCurveBlock(this, filer, m_classVersion, m_center, m_normal);
  // The vector follows the common curve block, and grDwgInFields() reads in this same order.
  filer->wrVector3d(m_radiusVector);
}

OdResult YlShCircle::grDwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  return readCurveBlock(this, filer, m_classVersion, [&](const OdGePoint3d& c, const OdGeVector3d& n) -> OdResult {
    // The vector is read before any field is assigned, so a filer that throws here leaves the old
    // geometry whole.
    const OdGeVector3d rv = filer->rdVector3d();
    m_center = c;
    m_normal = n;
    m_radiusVector = rv;
    return eOk;
  });
}

void YlShCircle::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  writeDxfCurve(this, filer, u"YlShCircle", m_center, m_normal);
  filer->wrVector3d(12, m_radiusVector);
}

OdResult YlShCircle::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return readDxfCurve(this, filer, u"YlShCircle", m_center, m_normal, [&](int code) {
    // Group 12 is the code dxfOutFields() gives the radius vector; both sides must agree on it.
    if (code == 12) filer->rdVector3d(m_radiusVector);
  });
}

// ---- drawing

bool YlShCircle::subWorldDraw(OdGiWorldDraw* wd) const {
  assertReadEnabled();
  if (wd->regenAbort()) return true;
  wd->subEntityTraits().setLineType(linetypeId());
  wd->subEntityTraits().setLineTypeScale(linetypeScale());
  wd->geometry().circle(m_center, m_radiusVector.length(), m_normal);
  // True tells the graphics system that the world geometry is complete and no viewport-specific
  // drawing is needed.
  return true;
}

void YlShCircle::subViewportDraw(OdGiViewportDraw* vd) const {
  vd->geometry().circle(m_center, m_radiusVector.length(), m_normal);
}

void YlShCircle::saveAs(OdGiWorldDraw* wd, int) const {
  assertReadEnabled();
  wd->geometry().circle(m_center, m_radiusVector.length(), m_normal);
}

void YlShCircle::subList() const {
  assertReadEnabled();
  ovPrintf(u"  Poloha stredu: [%.3f, %.3f, %.3f]\n", m_center.x, m_center.y, m_center.z);
  ovPrintf(u"  Normalovy vektor: (%.3f, %.3f, %.3f)\n", m_normal.x, m_normal.y, m_normal.z);
  ovPrintf(u"  Polomer kruznice: %f\n", m_radiusVector.length());
}

// ---- edits

OdResult YlShCircle::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  m_center.transformBy(xform);
  // The normal is brought back to unit length after the transform, so scaling does not stretch it
  // and with it the cross product that getPoints() uses for two of the quadrants.
  OdGeVector3d n = m_normal;
  n.transformBy(xform);
  SafeUnitVector(m_normal, n);
  // The radius follows from the transformed vector: scaling by 2 turns (5, 0, 0) into (10, 0, 0),
  // hence radius 10. A pure move leaves the vector alone.
  m_radiusVector.transformBy(xform);
  return eOk;
}

OdResult YlShCircle::subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const {
  assertReadEnabled();
  return transformedCopy(this, xform, copy);
}

OdResult YlShCircle::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  try {
    OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
    if (c.isNull()) return eInvalidInput;
    c->setCenter(m_center);
    c->setNormal(m_normal);
    c->setRadius(m_radiusVector.length());
    c->setPropertiesFrom(this, true);
    entitySet.append(OdRxObjectPtr(c.get()));
    return eOk;
  } catch (const OdError&) {
    return eInvalidInput;
  }
}

OdResult YlShCircle::subGetGeomExtents(OdGeExtents3d& extents) const {
  OdDbCircle* c = createCircle();
  if (!c) return eInvalidInput;
  // Takes over the reference from createCircle(), so the temporary circle is released on return.
  OdSmartPtr<OdDbCircle> hold(c, kOdRxObjAttach);
  c->getGeomExtents(extents);
  return eOk;
}

OdResult YlShCircle::subGetGripPoints(OdGePoint3dArray& gripPoints) const {
  assertReadEnabled();
  return getPoints(gripPoints);
}

OdResult YlShCircle::subGetStretchPoints(OdGePoint3dArray& stretchPoints) const {
  getPoints(stretchPoints);
  return eOk;
}

// Only the first index counts. Quadrant grips change the radius by the part of the drag that lies
// along their own diameter, and the centre grip moves the circle.
OdResult YlShCircle::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (indices.isEmpty()) return eOk;
  OdGeVector3d w = m_normal.crossProduct(m_radiusVector);
  const OdGeVector3d& r = m_radiusVector;
  switch (indices[0]) {
    case 0:
    case 1: {
      // No axis to measure the drag along (zero radius vector, or one along the normal).
      const double ww = w.dotProduct(w);
      if (ww == 0.0) return eInvalidInput;
      // k is the drag along w as a fraction of w. With w = (0, 5, 0) and offset (1, 2, 0), k = 10
      // / 25 = 0.4: grip 0 makes the radius 7, and grip 1, on the opposite side, makes it 3.
      const double k = w.dotProduct(offset) / ww;
      w += (indices[0] == 0 ? k : -k) * w;
      OdGeVector3d u = m_radiusVector, unitR;
      SafeUnitVector(unitR, u);
      // Only the length is taken from w; the radius vector keeps its direction, so the circle does
      // not turn.
      m_radiusVector = unitR * w.length();
      break;
    }
    case 2:
    case 3: {
      const double rr = r.dotProduct(r);
      if (rr == 0.0) return eInvalidInput;
      const double k = r.dotProduct(offset) / rr;
      // The sign is reversed for grip 2 because it sits at the tip of the negated vector. Dragging
      // grip 3 of (5, 0, 0) by (2, 0, 0) gives (7, 0, 0).
      m_radiusVector += (indices[0] == 3 ? k : -k) * r;
      break;
    }
    case 4: m_center += offset; break;
    default: break;
  }
  return eOk;
}

OdResult YlShCircle::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // More than four indices means that all five points of getPoints() are caught, which the base
  // class handles. Fewer go to the grip code.
  if (indices.size() > 4) return OdDbEntity::subMoveStretchPointsAt(indices, offset);
  return moveGripPointsAt(indices, offset);
}

OdResult YlShCircle::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick, const OdGePoint3d&,
                                       const OdGeMatrix3d&, OdGePoint3dArray& snaps, OdIntArray&) const {
  assertReadEnabled();
  switch (mode) {
    case OdDb::kOsModeCen: snaps.append(m_center); break;
    case OdDb::kOsModeQuad: {
      OdGePoint3dArray pts;
      getPoints(pts);
      unsigned best = 0;
      // The bound of 4 leaves out the centre, which getPoints() puts last. On equal distances the
      // lower index wins.
      for (unsigned i = 1; i < 4; ++i)
        if (pts[i].distanceTo(pick) < pts[best].distanceTo(pick)) best = i;
      snaps.append(pts[best]);
      break;
    }
    case OdDb::kOsModeNear:
      return guarded([&]() -> OdResult {
        const OdGeCircArc3d g(m_center, m_normal, m_radiusVector.length());
        snaps.append(g.closestPointTo(pick));
        return eOk;
      });
    default: break;
  }
  return eOk;
}

OdResult YlShCircle::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                      OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  // The exact circle serves the geometric route, while the callback hands over a referenced host
  // circle if the helper asks for one.
  return guarded([&]() -> OdResult {
    const OdGeCircArc3d self(m_center, m_normal, m_radiusVector.length());
    return intersectCircular(self, other, intType, points, thisMarker, otherMarker,
                             [this]() -> OdDbEntity* { return createCircle(); });
  });
}

OdResult YlShCircle::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& plane,
                                      OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  return intersectProjected(this, other, intType, plane, points, thisMarker, otherMarker);
}

// ---- audit and the rest

OdResult YlShCircle::audit(OdDbAuditInfo* info) {
  assertWriteEnabled();
  if (!info) return eInvalidInput;
  // Errors are counted whether or not fixing is on; the fields change only when it is.
  const bool fix = info->fixErrors();
  if (m_normal.length() != 0.0) {
    if (m_radiusVector.length() != 0.0) return eOk;
    info->errorsFound(1);
    if (!fix) return eOk;
    reportAudit(info, u"YlShCircle", u"0.000", u"poloměr = 0", OdString(u"poloměr = 1"));
    const OdGeVector3d n = m_normal;
    // Each branch builds a unit vector at right angles to the normal, dividing only by a component
    // known to be non-zero. For n = (3, 4, 0), a = 0.8 and the vector is (0.8, -0.6, 0), whose
    // product with n is 2.4 - 2.4 = 0.
    if (n.x != 0.0 && n.y != 0.0) {
      const double a = std::sqrt(n.y * n.y / (n.x * n.x + n.y * n.y));
      m_radiusVector = OdGeVector3d(a, -a * n.x / n.y, 0.0);
    } else if (n.y != 0.0 && n.z != 0.0) {
      const double b = std::sqrt(n.z * n.z / (n.y * n.y + n.z * n.z));
      m_radiusVector = OdGeVector3d(0.0, b, -b * n.y / n.z);
    } else if (n.x != 0.0 && n.z != 0.0) {
      const double c = std::sqrt(n.z * n.z / (n.x * n.x + n.z * n.z));
      m_radiusVector = OdGeVector3d(c, 0.0, -c * n.x / n.z);
    } else {
      // Along a coordinate axis: the axis's arbitrary-axis direction.
      OdGeVector3d p = n.perpVector(), u;
      m_radiusVector = SafeUnitVector(u, p);
    }
    info->errorsFixed(1);
    return eOk;
  }
  // Without a normal the old radius vector cannot be trusted to lie in the plane, so both are
  // reset to a unit circle in the XY plane and two errors are counted, even if the radius was not
  // zero.
  info->errorsFound(2);
  if (!fix) return eOk;
  reportAudit(info, u"YlShCircle", u"0.000", u"normál. vektor = 0", OdString(u"normál. vektor = 1"));
  m_normal = OdGeVector3d::kZAxis;
  reportAudit(info, u"YlShCircle", u"0.000", u"poloměr = 0", OdString(u"poloměr = 1"));
  m_radiusVector = OdGeVector3d::kXAxis;
  info->errorsFixed(2);
  return eOk;
}

void YlShCircle::subClose() { OdDbEntity::subClose(); }
OdResult YlShCircle::subErase(bool erasing) { return OdDbEntity::subErase(erasing); }
OdResult YlShCircle::ifcOutFields(IFCFiler*) const { return eOk; }
OdResult YlShCircle::ifcInFields(IFCFiler*) { return eOk; }
void YlShCircle::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShCircle::notifyErase(const OdDbObject*, bool) {}
