/*
 * Stores an ellipse or elliptical arc as a centre, a normal, two semi-axis vectors in either order
 * of length, and a start and end angle used as curve parameters. Each outline point comes from
 * pointAt(), and the tessellators join such points into a polyline. World drawing leaves the
 * outline to the viewport pass, where the step count follows the zoom. Extents, explosion and most
 * intersections go through a temporary host ellipse that needs the longer axis first.
 */
#include "YlShEllipse.h"

#include <algorithm>
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "GiViewport.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ShapeCommon.h"
#include "YlShArc.h"
#include "YlShCircle.h"

using namespace ylsh;

ODRX_DXF_DEFINE_MEMBERS(YlShEllipse, YlShEntity, DBOBJECT_CONSTR, 31, 1, 0, u"YLSHELLIPSE",
                        u"YlShEllipse | Description: MOBREL+ RC")

namespace {

OdGeVector3d unit(OdGeVector3d v) {
  OdGeVector3d out;
  return SafeUnitVector(out, v);
}

// A huge axis at a close zoom would ask for more points than any screen shows (or memory holds): the step
// count of the zoom formula is kept within [0, kMaxSteps] (NaN gives 0) before it becomes an int.
constexpr int kMaxSteps = 10000;

int stepCount(double n) { return n >= 0.0 ? static_cast<int>(std::min(n, double(kMaxSteps))) : 0; }

}  // namespace

YlShEllipse::YlShEllipse() = default;

// A null source leaves the members at their defaults.
YlShEllipse::YlShEllipse(const OdDbEllipse* ellipse) {
  if (!ellipse) return;
  m_center = ellipse->center();
  m_normal = ellipse->normal();
  m_fAxis = ellipse->majorAxis();
  m_sAxis = ellipse->minorAxis();
  m_startAngle = ellipse->startAngle();
  m_endAngle = ellipse->endAngle();
  setParamsFrom(ellipse);
  setPropertiesFrom(ellipse, false);
}

YlShEllipse::YlShEllipse(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& fAxis,
                         const OdGeVector3d& sAxis, double startAngle, double endAngle)
    : m_center(center),
      m_normal(normal),
      m_fAxis(fAxis),
      m_sAxis(sAxis),
      m_startAngle(startAngle),
      m_endAngle(endAngle) {}

YlShEllipse::~YlShEllipse() = default;

// ---- geometry

OdGeVector3d YlShEllipse::majorAxis() const { return m_sAxis.length() > m_fAxis.length() ? m_sAxis : m_fAxis; }
// Both choosers use the same strict test, so with equal lengths the major axis is the first and
// the minor the second, and one vector cannot serve as both.
OdGeVector3d YlShEllipse::minorAxis() const { return m_sAxis.length() > m_fAxis.length() ? m_fAxis : m_sAxis; }

// Compares the two stored angles as they are. The answer decides between the five grips of a full
// ellipse and the three of an arc.
bool YlShEllipse::isFull() const { return std::fabs(m_endAngle - m_startAngle) < 1e-8; }

// t is the curve parameter, not the angle seen from the centre. With axes (4, 0, 0) and (0, 2, 0),
// t = 45 degrees gives about (2.83, 1.41), which is seen at 26.6 degrees.
OdGePoint3d YlShEllipse::pointAt(double t) const { return m_center + m_fAxis * std::cos(t) + m_sAxis * std::sin(t); }

Orva::ErrorStatus YlShEllipse::getStartParam(double& param) const {
  param = m_startAngle;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::getEndParam(double& param) const {
  param = m_endAngle;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::getStartPoint(OdGePoint3d& point) const {
  point = pointAt(m_startAngle);
  return eOk;
}

Orva::ErrorStatus YlShEllipse::getEndPoint(OdGePoint3d& point) const {
  point = pointAt(m_endAngle);
  return eOk;
}

Orva::ErrorStatus YlShEllipse::getPointAtParam(double param, OdGePoint3d& point) const {
  point = pointAt(param);
  return eOk;
}

Orva::ErrorStatus YlShEllipse::getParamAtPoint(const OdGePoint3d& point, double& param) const {
  param = m_fAxis.angleTo(point - m_center, m_normal);
  return eOk;
}

// The order is a contract with the grip and quadrant snap code: 0 and 1 are the ends of the second
// axis, 2 and 3 those of the first with the negative end leading, and 4 is the centre.
OdResult YlShEllipse::getPoints(OdGePoint3dArray& points) const {
  points.append(m_center + m_sAxis);
  points.append(m_center - m_sAxis);
  points.append(m_center - m_fAxis);
  points.append(m_center + m_fAxis);
  points.append(m_center);
  return eOk;
}

Orva::ErrorStatus YlShEllipse::setStartAng(double angle) {
  assertWriteEnabled();
  m_startAngle = angle;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::setEndAng(double angle) {
  assertWriteEnabled();
  m_endAngle = angle;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::setCenter(const OdGePoint3d& center) {
  assertWriteEnabled();
  m_center = center;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::setFAxis(const OdGeVector3d& axis) {
  assertWriteEnabled();
  // A zero axis is refused and the old one stays. The other axis and the normal are not adjusted
  // to the new one.
  if (axis.length() == 0.0) return eInvalidInput;
  m_fAxis = axis;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::setSAxis(const OdGeVector3d& axis) {
  assertWriteEnabled();
  if (axis.length() == 0.0) return eInvalidInput;
  m_sAxis = axis;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::setNormal(const OdGeVector3d& normal) {
  assertWriteEnabled();
  if (normal.length() == 0.0) return eInvalidInput;
  m_normal = normal;
  return eOk;
}

Orva::ErrorStatus YlShEllipse::set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& fAxis,
                                   double length, double startAngle, double endAngle) {
  assertWriteEnabled();
  m_center = center;
  m_normal = normal;
  m_fAxis = fAxis;
  // Only a length is given for the second axis; its direction is normal × first axis, which keeps
  // it in the plane and square to the first. Normal Z, first axis (4, 0, 0) and length 2 give (0,
  // 2, 0).
  m_sAxis = unit(normal.crossProduct(fAxis)) * length;
  m_startAngle = startAngle;
  m_endAngle = endAngle;
  return eOk;
}

// Returns a host ellipse carrying one reference for the caller, or null if both axes are zero, the
// host refuses the values or it throws.
OdDbEllipse* YlShEllipse::makeKitEllipse(bool withProperties) const {
  try {
    // The major axis passed is the second unless the first is strictly longer; the angles go unchanged.
    const bool firstMajor = m_sAxis.length() < m_fAxis.length();
    const OdGeVector3d major = firstMajor ? m_fAxis : m_sAxis;
    const OdGeVector3d minor = firstMajor ? m_sAxis : m_fAxis;
    // The longer axis is zero only when both are; stopping here also keeps the ratio below from
    // dividing by zero.
    if (major.length() == 0.0) return nullptr;
    OdSmartPtr<OdDbEllipse> e = OdDbEllipse::createObject();
    // The host wants the minor axis as a ratio of the major, so the longer one has to be the
    // divisor. Axes of 2 and 4 give 0.5.
    if (e->set(m_center, unit(m_normal), major, minor.length() / major.length(), m_startAngle, m_endAngle) != eOk)
      return nullptr;
    if (withProperties) e->setPropertiesFrom(this, true);
    OdDbEllipse* raw = e.get();
    raw->addRef();
    return raw;
  } catch (const OdError&) {
    return nullptr;
  }
}

OdDbEllipse* YlShEllipse::createEllipse() const { return makeKitEllipse(true); }

// Attaching takes over the reference that makeKitEllipse() added, so the count stays right; a
// failed build gives a null pointer that callers test for.
OdSmartPtr<OdDbEllipse> YlShEllipse::createEllipsePtr() const {
  return OdSmartPtr<OdDbEllipse>(makeKitEllipse(true), kOdRxObjAttach);
}

// ---- filing

OdResult YlShEllipse::dwgInFields(OdDbDwgFiler*) { return eOk; }
void YlShEllipse::dwgOutFields(OdDbDwgFiler*) const {}

// The field order here is the file layout, and grDwgInFields() has to read in exactly this
// sequence.
void YlShEllipse::grDwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  writeCurveBlock(this, filer, m_classVersion, m_center, m_normal);
  filer->wrVector3d(m_fAxis);
  filer->wrVector3d(m_sAxis);
  filer->wrDouble(m_startAngle);
  filer->wrDouble(m_endAngle);
  filer->wrDouble(m_angleIncrement);
}

OdResult YlShEllipse::grDwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  return readCurveBlock(this, filer, m_classVersion, [&](const OdGePoint3d& c, const OdGeVector3d& n) -> OdResult {
    const OdGeVector3d f = filer->rdVector3d();
    const OdGeVector3d s = filer->rdVector3d();
    const double a0 = filer->rdDouble();
    const double a1 = filer->rdDouble();
    const double inc = filer->rdDouble();
    // The angles are checked while all values are still in locals, so a bad record leaves the
    // ellipse's geometry as it was.
    if (!isSaneAngle(a0) || !isSaneAngle(a1)) return eDwgObjectImproperlyRead;
    m_center = c;
    m_normal = n;
    m_fAxis = f;
    m_sAxis = s;
    m_startAngle = a0;
    m_endAngle = a1;
    m_angleIncrement = inc;
    return eOk;
  });
}

void YlShEllipse::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  writeDxfCurve(this, filer, u"YlShEllipse", m_center, m_normal);
  // Codes 12 and 13 hold the first and second axis as stored, whichever is longer; dxfInFields()
  // matches them by code.
  filer->wrVector3d(12, m_fAxis);
  filer->wrVector3d(13, m_sAxis);
}

OdResult YlShEllipse::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return readDxfCurve(this, filer, u"YlShEllipse", m_center, m_normal, [&](int code) {
    if (code == 12) filer->rdVector3d(m_fAxis);
    else if (code == 13) filer->rdVector3d(m_sAxis);
  });
}

// ---- drawing

bool YlShEllipse::subWorldDraw(OdGiWorldDraw* wd) const { return wd->regenAbort(); }

// Picks the number of segments from the size on screen: p is pixels per drawing unit and R the
// longer semi-axis, so p * R is that axis in pixels. Small ellipses get few segments and large
// ones more, but less than in proportion.
void YlShEllipse::subViewportDraw(OdGiViewportDraw* vd) const {
  if (vd->regenAbort()) return;
  OdGePoint2d px;
  vd->viewport().getNumPixelsInUnitSquare(OdGePoint3d(1.0, 1.0, 0.0), px, true);
  const double p = std::min(px.x, px.y);
  const double R = m_fAxis.length() > m_sAxis.length() ? m_fAxis.length() : m_sAxis.length();
  int n = 0;
  if (ovedIsDragging()) {
    // Dragging uses a coarser formula so that redrawing keeps up. With p * R = 200 it gives 19
    // steps, where the normal display below gives 96.
    n = std::max(10, stepCount(6.0 * std::pow(std::max(p * R / 4.0, 6.0), 0.3)));
  } else {
    switch (vd->regenType()) {
      case kOdGiStandardDisplay:
      case kOdGiHideOrShadeCommand:
      case kOdGiRenderCommand:
      case kOdGiSaveWorldDrawForProxy:
        // The lower bound of 11 also catches the 0 that stepCount() returns for NaN, so the
        // tessellator does not divide by zero.
        n = std::max(11, stepCount(4.0 * std::pow(std::max(p * R, 6.0), 0.6)));
        break;
      // Any other kind of regeneration draws nothing.
      default: return;
    }
  }
  tessellateViewport(vd, n);
}

// Spreads the steps evenly over the arc from start to end and draws the points as one polyline.
// Although const, it changes the stored angles and the angle increment, so drawing has a lasting
// effect on the object.
void YlShEllipse::tessellateViewport(OdGiViewportDraw* vd, int steps) const {
  double sweep = m_endAngle - m_startAngle;
  // An arc that passes angle zero has its end below its start: from 270 to 90 degrees the
  // difference is -180, which becomes a sweep of 180.
  if (sweep < 0.0) sweep += kTwoPi;
  const double step = sweep / steps;
  if (m_startAngle > kTwoPi) m_startAngle -= kTwoPi;
  if (m_endAngle > kTwoPi) m_endAngle -= kTwoPi;
  m_angleIncrement = step;
  // The sweep is taken again because either angle may just have dropped by a turn. From 350 to 370
  // degrees the end is now 10, the difference -340, and the sweep again 20.
  double sweepNow = m_endAngle - m_startAngle;
  if (sweepNow < 0.0) sweepNow += kTwoPi;
  OdGePoint3dArray pts;
  double t = m_startAngle;
  for (int i = 0; i < steps; ++i) {
    double rel = t - m_startAngle;
    if (rel < 0.0) rel += kTwoPi;
    // The start is accepted by closeness and later points only strictly inside the sweep. The end
    // is left out here because it is added after the loop, at its exact position.
    if (std::fabs(t - m_startAngle) < 1e-6 || (rel > 0.0 && rel < sweepNow)) pts.append(pointAt(t));
    t += step;
    if (t > kTwoPi) t -= kTwoPi;
  }
  pts.append(pointAt(m_endAngle));
  vd->geometry().polyline(static_cast<OdInt32>(pts.size()), pts.getPtr(), nullptr, -1);
}

// Steps are laid over a full turn from the start angle, and only those inside the arc are kept.
// With 20 steps of 18 degrees, an arc from 0 to 80 degrees gets points at 0, 18, 36, 54 and 72,
// then its end at 80.
void YlShEllipse::tessellateWorld(OdGiWorldDraw* wd, int steps) const {
  wd->subEntityTraits().setLineType(linetypeId());
  wd->subEntityTraits().setLineTypeScale(linetypeScale());
  const double step = kTwoPi / steps;
  m_angleIncrement = step;
  OdGePoint3dArray pts;
  double t = m_startAngle;
  for (int i = 0; i < steps; ++i) {
    if (std::fabs(t - m_startAngle) < 1e-6 || (t > m_startAngle && t < m_endAngle)) pts.append(pointAt(t));
    t += step;
  }
  pts.append(pointAt(m_endAngle));
  wd->geometry().polyline(static_cast<OdInt32>(pts.size()), pts.getPtr(), nullptr, -1);
}

// There is no viewport here to take a scale from, so the step count is fixed.
void YlShEllipse::saveAs(OdGiWorldDraw* wd, int) const { tessellateWorld(wd, 20); }

void YlShEllipse::subList() const {
  ovPrintf(u"  Poloha stredu: [%.3f, %.3f, %.3f]\n", m_center.x, m_center.y, m_center.z);
  ovPrintf(u"  Normalovy vektor: (%.3f, %.3f, %.3f)\n", m_normal.x, m_normal.y, m_normal.z);
  ovPrintf(u"  Prvni poloosa: %f\n", m_fAxis.length());
  ovPrintf(u"  Druha poloosa: %f\n", m_sAxis.length());
}

// ---- edits

OdResult YlShEllipse::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  m_center.transformBy(xform);
  // The normal is reduced to unit length again, since a scaling transform would stretch it.
  OdGeVector3d n = m_normal;
  n.transformBy(xform);
  SafeUnitVector(m_normal, n);
  // The angles need no change: as pointAt() is linear in the axes, the point at a given parameter
  // moves to the same parameter on the transformed axes.
  m_fAxis.transformBy(xform);
  m_sAxis.transformBy(xform);
  return eOk;
}

OdResult YlShEllipse::subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const {
  assertReadEnabled();
  return transformedCopy(this, xform, copy);
}

OdResult YlShEllipse::subExplode(OdRxObjectPtrArray& entitySet) const {
  OdSmartPtr<OdDbEllipse> e = createEllipsePtr();
  if (e.isNull()) return eInvalidInput;
  e->setPropertiesFrom(this, true);
  entitySet.append(OdRxObjectPtr(e.get()));
  return eOk;
}

OdResult YlShEllipse::subGetGeomExtents(OdGeExtents3d& extents) const {
  // Properties have no part in the extents, so they are not copied to the temporary ellipse.
  OdDbEllipse* e = makeKitEllipse(false);
  if (!e) return eInvalidInput;
  OdSmartPtr<OdDbEllipse> hold(e, kOdRxObjAttach);
  e->getGeomExtents(extents);
  return eOk;
}

// Index meaning depends on isFull(): five points in getPoints() order, or start, end and centre
// for an arc. subMoveGripPointsAt() has to branch on the same test.
OdResult YlShEllipse::subGetGripPoints(OdGePoint3dArray& gripPoints) const {
  if (isFull()) return getPoints(gripPoints);
  gripPoints.append(pointAt(m_startAngle));
  gripPoints.append(pointAt(m_endAngle));
  gripPoints.append(m_center);
  return eOk;
}

OdResult YlShEllipse::subGetStretchPoints(OdGePoint3dArray& stretchPoints) const {
  return subGetGripPoints(stretchPoints);
}

OdResult YlShEllipse::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (indices.isEmpty()) return eOk;
  if (isFull()) {
    OdGeVector3d& axis = indices[0] <= 1 ? m_sAxis : m_fAxis;
    if (indices[0] >= 0 && indices[0] <= 3) {
      const double aa = axis.dotProduct(axis);
      if (aa == 0.0) return eInvalidInput;
      // Only the part of the drag along the axis counts. For second axis (0, 2, 0) and offset (1,
      // 1, 0) it is (0, 1, 0): grip 0 makes the axis (0, 3, 0), and grip 1, at the other end,
      // makes it (0, 1, 0).
      const OdGeVector3d proj = axis * (axis.dotProduct(offset) / aa);
      if (indices[0] == 0 || indices[0] == 3)
        axis += proj;
      else
        axis -= proj;
      // After a drag on the first axis its Y is kept from being negative. Reversing it leaves a
      // full outline the same, but grips 2 and 3 change places.
      if (indices[0] >= 2 && m_fAxis.y < 0.0) m_fAxis = -m_fAxis;
    } else if (indices[0] == 4) {
      m_center += offset;
    }
    return eOk;
  }
  const unsigned count = indices.size();
  // A single end grip changes that end's angle. With both ends selected, index 0 moves the centre
  // and index 1 does nothing, so the arc shifts once and not twice. With all three, only the
  // centre grip moves it.
  for (unsigned i = 0; i < count; ++i) {
    if (offset.length() <= 1e-8) continue;
    switch (indices[i]) {
      case 0:
        if (count == 1)
          getParamAtPoint(pointAt(m_startAngle) + offset, m_startAngle);
        else if (count == 2)
          m_center += offset;
        break;
      case 1:
        if (count == 1) getParamAtPoint(pointAt(m_endAngle) + offset, m_endAngle);
        break;
      case 2: m_center += offset; break;
      default: break;
    }
  }
  return eOk;
}

OdResult YlShEllipse::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  return subMoveGripPointsAt(indices, offset);
}

OdResult YlShEllipse::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick, const OdGePoint3d&,
                                        const OdGeMatrix3d&, OdGePoint3dArray& snaps, OdIntArray&) const {
  switch (mode) {
    case OdDb::kOsModeEnd: {
      const OdGePoint3d s = pointAt(m_startAngle), e = pointAt(m_endAngle);
      // At equal distance the end point is chosen.
      snaps.append(s.distanceTo(pick) < e.distanceTo(pick) ? s : e);
      break;
    }
    case OdDb::kOsModeCen: snaps.append(m_center); break;
    case OdDb::kOsModeQuad: {
      OdGePoint3dArray pts;
      getPoints(pts);
      unsigned best = 0;
      // The bound of 4 leaves out the centre at index 4.
      for (unsigned i = 1; i < 4; ++i)
        if (pts[i].distanceTo(pick) < pts[best].distanceTo(pick)) best = i;
      snaps.append(pts[best]);
      break;
    }
    case OdDb::kOsModeNear:
      // The point is sought on the line through the centre and the pick, where it crosses the full
      // ellipse. The guarded result is dropped, so a failure or a miss simply adds no snap.
      guarded([&]() -> OdResult {
        const bool firstMajor = m_fAxis.length() >= m_sAxis.length();
        const OdGeVector3d major = firstMajor ? m_fAxis : m_sAxis;
        const OdGeVector3d minor = firstMajor ? m_sAxis : m_fAxis;
        const OdGeEllipArc3d ell(m_center, major, minor, major.length(), minor.length());
        const OdGeLine3d line(m_center, pick);
        int n = 0;
        OdGePoint3d p1, p2;
        if (ell.intersectWith(line, n, p1, p2, OdGeTol(1e-6, 1e-6))) {
          if (n == 2)
            snaps.append(p2);
          else if (n == 1)
            snaps.append(p1);
        }
        return eOk;
      });
      break;
    default: break;
  }
  return eOk;
}

OdResult YlShEllipse::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                       OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  if (!other) return eInvalidInput;
  return guarded([&]() -> OdResult {
    OdGePoint3d s, e;
    if (lineEnds(other, s, e)) {
      // Points that are not numbers are turned away before they reach the geometry library.
      if (hasNaN(s) || hasNaN(e)) return eInvalidInput;
      const OdGeVector3d major = majorAxis(), minor = minorAxis();
      const OdGeEllipArc3d self(m_center, major, minor, major.length(), minor.length());
      int n = 0;
      OdGePoint3d p1, p2;
      if (self.intersectWith(OdGeLineSeg3d(s, e), n, p1, p2, OdGeTol(1e-6, 1e-6))) {
        if (n > 0) points.append(p1);
        if (n > 1) points.append(p2);
      }
      return eOk;
    }
    // For anything but a line, both sides are host entities where possible: this ellipse is
    // replaced by a temporary one, and so is an arc, ellipse or circle of this library. Other
    // types are used as they come.
    OdDbEntityPtr mine(createEllipse(), kOdRxObjAttach);
    if (mine.isNull()) return eInvalidInput;
    OdDbEntityPtr theirs;
    // target only borrows the pointer, while theirs holds the reference, so theirs has to live
    // until the intersection is done.
    const OdDbEntity* target = other;
    if (const YlShArc* a = YlShArc::cast(other).get()) {
      theirs = OdDbEntityPtr(a->CreateArc(), kOdRxObjAttach);
      if (theirs.isNull()) return eInvalidInput;
      target = theirs.get();
    } else if (const YlShEllipse* el = YlShEllipse::cast(other).get()) {
      theirs = OdDbEntityPtr(el->createEllipse(), kOdRxObjAttach);
      if (theirs.isNull()) return eInvalidInput;
      target = theirs.get();
    } else if (const YlShCircle* c = YlShCircle::cast(other).get()) {
      theirs = OdDbEntityPtr(c->createCircle(), kOdRxObjAttach);
      if (theirs.isNull()) return eInvalidInput;
      target = theirs.get();
    }
    return mine->intersectWith(target, intType, points, thisMarker, otherMarker);
  });
}

OdResult YlShEllipse::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& plane,
                                       OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  return intersectProjected(this, other, intType, plane, points, thisMarker, otherMarker);
}

// ---- audit and the rest

OdResult YlShEllipse::audit(OdDbAuditInfo* info) {
  assertWriteEnabled();
  if (!info) return eInvalidInput;
  const bool fix = info->fixErrors();
  // The number of zero vectors decides the repair. One can be rebuilt from the other two; with two
  // or three gone there is too little left. Each case counts as one error and is reported even
  // when fixing is off.
  const int zeros = (m_normal.length() == 0.0) + (m_fAxis.length() == 0.0) + (m_sAxis.length() == 0.0);
  if (zeros >= 2) {
    reportAudit(info, u"YlShEllipse", u"0.000, 0.000", u"Neplatné hodnoty velikostí poloos a n. v.",
                OdString(u"Velikosti poloos = (2, 1)"));
    info->errorsFound(1);
    if (fix) {
      // Falls back to a 2 by 1 ellipse in the XY plane; the centre and angles are kept.
      m_normal = OdGeVector3d::kZAxis;
      m_fAxis = OdGeVector3d(2.0, 0.0, 0.0);
      m_sAxis = OdGeVector3d(0.0, 1.0, 0.0);
      info->errorsFixed(1);
    }
  } else if (m_fAxis.length() == 0.0) {
    reportAudit(info, u"YlShEllipse", u"0.000", u"První poloosa = 0", OdString(u"První poloosa = 2 * druhá poloosa"));
    info->errorsFound(1);
    if (fix) {
      // Second axis × normal points along the first axis in a right-handed set. A second axis (0,
      // 1, 0) and normal Z give (2, 0, 0).
      m_fAxis = unit(m_sAxis.crossProduct(m_normal)) * (2.0 * m_sAxis.length());
      info->errorsFixed(1);
    }
  } else if (m_sAxis.length() == 0.0) {
    reportAudit(info, u"YlShEllipse", u"0.000", u"Druhá poloosa = 0", OdString(u"Druhá poloosa = první poloosa / 2"));
    info->errorsFound(1);
    if (fix) {
      // The mirror case, with half the length: normal Z and first axis (4, 0, 0) give (0, 2, 0).
      m_sAxis = unit(m_normal.crossProduct(m_fAxis)) * (m_fAxis.length() / 2.0);
      info->errorsFixed(1);
    }
  } else if (m_normal.length() == 0.0) {
    reportAudit(info, u"YlShEllipse", u"0.000", u"Norm. vektor = 0", OdString(u"Norm. vektor = 1"));
    info->errorsFound(1);
    if (fix) {
      // Takes the normal from the axes in the order first × second, the same handedness that set()
      // and the two repairs above use.
      m_normal = unit(m_fAxis.crossProduct(m_sAxis));
      info->errorsFixed(1);
    }
  }
  return eOk;
}

void YlShEllipse::subClose() { OdDbEntity::subClose(); }
OdResult YlShEllipse::subErase(bool erasing) { return OdDbEntity::subErase(erasing); }
OdResult YlShEllipse::ifcOutFields(IFCFiler*) const { return eOk; }
OdResult YlShEllipse::ifcInFields(IFCFiler*) { return eOk; }
void YlShEllipse::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShEllipse::notifyErase(const OdDbObject*, bool) {}
