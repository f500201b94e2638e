// Circles and arcs: both keep centre, radius, normal and thickness; angles are measured in the entity
// frame (the arbitrary-axis X axis of the normal).
#include <algorithm>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "EntCommon.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"

using namespace kitent;

namespace {
// The angle of a point about the centre in the frame of the normal.
double angleOf(const OdGePoint3d& c, const OdGeVector3d& n, const OdGePoint3d& p) {
  // Dropping the part of the vector along the normal lets a point off the plane still give the
  // angle of its projection. A point on the axis leaves a zero vector, which has no direction, so
  // 0 is returned instead of asking for its angle.
  OdGeVector3d v = (p - c).orthoProject(n);
  if (v.isZeroLength()) return 0.0;
  return ocsXAxis(n).angleTo(v, n);
}

// Zero passes, so a circle of radius 0 can be stored; a negative or non-finite radius throws.
double checkedRadius(double r) {
  if (!isFiniteVal(r) || r < 0.0) throw OdError(eInvalidInput);
  return r;
}

// The reverse of angleOf for points on the circle. The Y axis is normal cross X, so angles grow
// counter-clockwise seen against the normal; this needs a unit normal. With normal Z the X axis is
// world X, and the angle kPi / 2 gives c + (0, r, 0).
OdGePoint3d pointAt(const OdGePoint3d& c, const OdGeVector3d& n, double r, double a) {
  OdGeVector3d x = ocsXAxis(n), y = n.crossProduct(x);
  return c + x * (r * std::cos(a)) + y * (r * std::sin(a));
}

// A circle or arc under a matrix that does not keep its shape: the ellipse it becomes.
OdDbEllipsePtr toEllipse(const OdDbEntity* source, const OdGePoint3d& c, const OdGeVector3d& n, double r,
                         double a0, double a1, const OdGeMatrix3d& m) {
  // Two perpendicular radii are mapped, and the image of the point at angle a is cc + u cos a + v
  // sin a. After a shear u and v need not be perpendicular, so they can't serve as the ellipse
  // axes themselves; principalAxes supplies those and the shift t between the two angle counts.
  OdGeVector3d x = ocsXAxis(n) * r, y = n.crossProduct(ocsXAxis(n)) * r;
  OdGeVector3d u = m * x, v = m * y;
  OdGePoint3d cc = m * c;
  OdGeVector3d major, minor;
  double t = principalAxes(u, v, major, minor);
  // The normal comes from the mapped axes, because a mapped normal need not stay perpendicular to
  // the mapped plane. If the matrix flattens the circle to a line or a point, the cross product
  // vanishes and the throw becomes an error code in subGetTransformedCopy.
  OdGeVector3d nn = major.crossProduct(minor);
  if (nn.isZeroLength() || major.isZeroLength()) throw OdError(eInvalidInput);
  OdDbEllipsePtr e = newLike<OdDbEllipse>(source);
  // The ratio is minor over major: a circle of radius 3 with normal Z, stretched by 2 along X, has
  // half axes 6 and 3 and so the ratio 0.5.
  if (e->set(cc, nn.normal(), major, minor.length() / major.length(), 0.0, k2Pi) != eOk) throw OdError(eInvalidInput);
  // Angles of the source count from u, ellipse parameters from the major axis, so both ends move
  // by the same t and the sweep is unchanged.
  e->setStartParam(a0 - t);
  e->setEndParam(a1 - t);
  return e;
}

// Eight quarter turns are tried, not four, because an arc across the zero angle has an end beyond
// 2 pi. An arc from 270 to 450 degrees takes k = 3, 4 and 5, which are 270, 360 and 450 degrees.
void addQuadrants(const OdGePoint3d& c, const OdGeVector3d& n, double r, double a0, double a1, OdGePoint3dArray& pts) {
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 2;
    if (a >= a0 - 1e-12 && a <= a1 + 1e-12) {
      OdGePoint3d p = pointAt(c, n, r, a);
      bool dup = false;
      // On a full circle k = 0 and k = 4 both lie in the range and give the same point; the
      // comparison keeps one of them.
      for (const OdGePoint3d& q : pts) dup = dup || q.isEqualTo(p);
      if (!dup) pts.append(p);
    }
  }
}

// Both entities snap through this one function. A circle has no ends and no middle, so with isArc
// false those two modes add nothing, although the curve passed in does have a start and an end
// angle.
void circleOsnap(OdDb::OsnapMode mode, const OdGeCircArc3d& arc, bool isArc, const OdGePoint3d& pick,
                 const OdGePoint3d& last, OdGePoint3dArray& points) {
  switch (mode) {
    case OdDb::kOsModeEnd:
      if (isArc) {
        points.append(arc.startPoint());
        points.append(arc.endPoint());
      }
      break;
    case OdDb::kOsModeMid:
      // Halving the sum works across the zero angle because the end angle is kept above the start:
      // 270 and 450 degrees give 360, while 270 and 90 would give 180, on the wrong side.
      if (isArc) points.append(arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())));
      break;
    case OdDb::kOsModeCen: points.append(arc.center()); break;
    case OdDb::kOsModeQuad: {
      double a0 = arc.startAng(), a1 = arc.endAng();
      OdGePoint3dArray pts;
      addQuadrants(arc.center(), arc.normal(), arc.radius(), a0, a1, pts);
      points.append(pts);
      break;
    }
    case OdDb::kOsModeNear: points.append(arc.closestPointTo(pick)); break;
    case OdDb::kOsModePerp: {
      OdGeCircArc3d full(arc.center(), arc.normal(), arc.refVec(), arc.radius(), 0.0, k2Pi);
      // The perpendicular feet lie where the line from the last point through the centre, seen in
      // the plane, meets the circle. From a point on the axis all directions are equal, so no foot
      // is offered.
      OdGeVector3d v = (last - arc.center()).orthoProject(arc.normal());
      if (v.isZeroLength()) break;
      v = v.normal() * arc.radius();
      // The two feet are opposite each other. A circle takes both; an arc keeps a foot only if it
      // falls within its own sweep, so it may get none, one or two.
      for (OdGePoint3d p : {arc.center() + v, arc.center() - v})
        if (!isArc || arc.isOn(p, OdGeTol(onTol(p)))) points.append(p);
      break;
    }
    default: break;
  }
}

// An arc with the source's properties on the given circle.
OdDbArcPtr newArc(const OdDbEntity* source, const OdGePoint3d& c, const OdGeVector3d& n, double r, double thickness,
                  double a0, double a1) {
  // Going through the setters means the radius is checked and the angles are brought back into one
  // turn, so callers may pass an end angle above 2 pi. A setter may throw OdError.
  OdDbArcPtr a = newLike<OdDbArc>(source);
  a->setCenter(c);
  a->setNormal(n);
  a->setRadius(r);
  a->setThickness(thickness);
  a->setStartAngle(a0);
  a->setEndAngle(a1);
  return a;
}

// The change of a circle's centre, radius, thickness and normal under a uniform matrix.
void transformCircle(const OdGeMatrix3d& m, OdGePoint3d& c, double& r, double& thickness, OdGeVector3d& normal) {
  // The new normal is held apart until the end, since the thickness needs the old and the new one
  // together. Multiplying the radius by a single scale is right only for a uniform matrix, so the
  // callers test isUniform first.
  OdGeVector3d n = transformNormal(m, normal);
  c.transformBy(m);
  r *= m.scale();
  thickness = transformThickness(m, normal, thickness, n);
  normal = n;
}

// The DWG fields both share: centre, radius, thickness, normal. Read into locals first, so that a
// failed read leaves the entity as it was.
struct CircleFields {
  // Used in three steps: read, then valid, then store. The entity's own members are touched only
  // in store.
  OdGePoint3d center;
  double radius = 0.0;
  double thickness = 0.0;
  OdGeVector3d normal;

  // The order of these reads is the file layout and has to match writeCircleFields.
  void read(OdDbDwgFiler* filer) {
    center = filer->rdPoint3d();
    radius = filer->rdDouble();
    thickness = filer->rdDouble();
    normal = filer->rdVector3d();
  }
  // A radius past the numbers is no circle, as one that is no number.
  bool valid() const {
    // A radius that is not a number fails the first comparison, since comparisons with NaN are
    // false. A zero radius is accepted, as in the setter.
    return radius >= 0.0 && std::isfinite(radius) && !normal.isZeroLength() && isFiniteVal(center) && isFiniteVal(normal);
  }
  // To be called only after valid has passed, because the radius and centre are copied here
  // without another check. The thickness the entity already has is handed in along with the one
  // read.
  void store(OdDbDwgFiler* filer, OdGePoint3d& c, double& r, double& t, OdGeVector3d& n) const {
    c = center;
    r = radius;
    t = takeFileNumber(filer, thickness, t, 39);
    n = keepUnit(normal);
  }
};

// Shared by circle and arc; a change in order or type here must be made in CircleFields::read as
// well, or the fields after it are read out of step.
void writeCircleFields(OdDbDwgFiler* filer, const OdGePoint3d& c, double r, double thickness, const OdGeVector3d& n) {
  filer->wrPoint3d(c);
  filer->wrDouble(r);
  filer->wrDouble(thickness);
  filer->wrVector3d(n);
}

void writeCircleDxf(OdDbDxfFiler* filer, double thickness, const OdGePoint3d& c, double r, const OdGeVector3d& n) {
  filer->wrSubclassMarker(OdString(u"AcDbCircle"));
  if (thickness != 0.0) filer->wrDouble(39, thickness);  // as other writers: only when there is one
  // The centre is in the entity's coordinate system.
  filer->wrPoint3d(10, worldToOcs(n) * c);
  filer->wrDouble(40, r);
  wrNormal(filer, n);
}

// Reads the AcDbCircle groups; the centre is converted once the normal is known.
OdResult readCircleDxf(OdDbDxfFiler* filer, double& thickness, OdGePoint3d& c, double& r, OdGeVector3d& n) {
  // The groups may come in any order, so the centre is held as read and turned into world
  // coordinates only after the loop, when the normal can no longer change. A group that is absent
  // leaves the caller's thickness, radius or normal as it was; an absent centre counts as the
  // origin.
  if (!filer->atSubclassData(OdString(u"AcDbCircle"))) return eBadDxfSequence;
  OdGePoint3d ocs;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 39) thickness = rdDxfNumber(filer, thickness);
    else if (code == 10) filer->rdPoint3d(ocs);
    else if (code == 40) r = filer->rdDouble();
    else if (code == 210) {
      OdGeVector3d v;
      filer->rdVector3d(v);
      // A zero vector has no direction, so the normal already present is kept.
      if (!v.isZeroLength()) n = v.normal();
    } else {
      // The first group that is not ours ends the section. It is pushed back so that the next
      // reader meets it, which OdDbArc::dxfInFields relies on to find its own subclass.
      filer->pushBackItem();
      break;
    }
  }
  // Written as a negated comparison so that NaN is refused too; r < 0.0 would let it through.
  if (!(r >= 0.0) || !std::isfinite(r)) return eInvalidInput;
  c = ocsToWorld(n) * ocs;
  // Nothing stands in for a centre that is no point.
  if (!isFiniteVal(c) || !isFiniteVal(n)) return eInvalidInput;
  return eOk;
}
}  // namespace

// ---------------------------------------------------------------- circle

OdDbCircle::OdDbCircle() = default;
OdDbCircle::~OdDbCircle() = default;

// Circles and arcs keep the same centre, radius, normal and thickness, checked alike.
#define KITENT_CIRCLE_PROPERTIES(Class)                                         \
  OdGePoint3d Class::center() const { assertReadEnabled(); return m_center; }   \
  void Class::setCenter(const OdGePoint3d& c) {                                 \
    if (!isFiniteVal(c)) throw OdError(eInvalidInput);                          \
    assertWriteEnabled();                                                       \
    m_center = c;                                                               \
  }                                                                             \
  double Class::radius() const { assertReadEnabled(); return m_radius; }        \
  void Class::setRadius(double r) {                                             \
    checkedRadius(r);                                                           \
    assertWriteEnabled();                                                       \
    m_radius = r;                                                               \
  }                                                                             \
  OdGeVector3d Class::normal() const { assertReadEnabled(); return m_normal; }  \
  void Class::setNormal(const OdGeVector3d& n) {                                \
    OdGeVector3d u = unitNormal(n);                                             \
    assertWriteEnabled();                                                       \
    m_normal = u;                                                               \
  }                                                                             \
  double Class::thickness() const { assertReadEnabled(); return m_thickness; }  \
  void Class::setThickness(double t) {                                          \
    if (!isFiniteVal(t)) throw OdError(eInvalidInput);                          \
    assertWriteEnabled();                                                       \
    m_thickness = t;                                                            \
  }

// The setters test the value before they ask for write access and assign last, so a refused value
// leaves the field alone. Only a unit normal is stored, which pointAt and the extents depend on.
KITENT_CIRCLE_PROPERTIES(OdDbCircle)
double OdDbCircle::circumference() const { return k2Pi * radius(); }

// The entity frame's X axis is passed as the reference vector, so angles on the returned curve are
// the same numbers as the entity's parameters.
OdGeCircArc3d OdDbCircle::geCircle() const {
  assertReadEnabled();
  return OdGeCircArc3d(m_center, m_normal, ocsXAxis(m_normal), m_radius, 0.0, k2Pi);
}

OdResult OdDbCircle::getStartParam(double& t) const { assertReadEnabled(); t = 0.0; return eOk; }
OdResult OdDbCircle::getEndParam(double& t) const { assertReadEnabled(); t = k2Pi; return eOk; }
OdResult OdDbCircle::getArea(double& a) const { assertReadEnabled(); a = kPi * m_radius * m_radius; return eOk; }

// A closed curve cut at n distinct places gives n arcs, the last one running over the zero angle.
// Cuts at 1, 2 and 4 give 1 to 2, 2 to 4 and 4 to 1. No parameters at all is an error, as is a
// non-finite one.
OdResult OdDbCircle::getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  if (m_radius == 0.0) return eDegenerateGeometry;
  std::vector<double> cuts;
  for (double t : params) {
    if (!isFiniteVal(t)) return eInvalidInput;
    cuts.push_back(normAngle(t));
  }
  if (cuts.empty()) return eInvalidInput;
  std::sort(cuts.begin(), cuts.end());
  // Cuts closer than 1e-9 count as one, otherwise a sliver arc would come out between them.
  // Sorting first is needed because unique compares neighbours only.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= 1e-9; }), cuts.end());
  // The same test across the zero angle: a cut at 0 and one just below 2 pi are neighbours on the
  // circle but stand at opposite ends of the sorted list.
  if (cuts.size() > 1 && cuts.back() - cuts.front() >= k2Pi - 1e-9) cuts.pop_back();
  // The modulo joins the last cut to the first. With a single cut the arc starts and ends at the
  // same angle, which OdDbArc::totalAngle takes as a full turn.
  for (std::size_t i = 0; i < cuts.size(); ++i)
    curves.append(OdRxObjectPtr(newArc(this, m_center, m_normal, m_radius, m_thickness, cuts[i], cuts[(i + 1) % cuts.size()])));
  return eOk;
}

OdResult OdDbCircle::getOffsetCurves(double d, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  if (!isFiniteVal(d)) return eInvalidInput;
  // A positive distance grows the circle. With radius 3, a distance of -2 gives radius 1, while -3
  // is refused because nothing would be left.
  if (m_radius + d <= 0.0) return eInvalidInput;
  OdDbCirclePtr c = newLike<OdDbCircle>(this);
  c->setCenter(m_center);
  c->setNormal(m_normal);
  c->setRadius(m_radius + d);
  c->setThickness(m_thickness);
  curves.append(OdRxObjectPtr(c));
  return eOk;
}

OdResult OdDbCircle::reverseCurve() {
  assertWriteEnabled();
  m_normal = -m_normal;
  return eOk;
}

// The curve is a new object behind a raw pointer, so whoever receives it has to delete it.
OdResult OdDbCircle::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  curve = new OdGeCircArc3d(geCircle());
  return eOk;
}

OdResult OdDbCircle::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal, const OdGeTol&) {
  // The type test must come before the cast. An open arc is refused here, since a circle has no
  // angles to hold its ends.
  if (curve.type() != OdGe::kCircArc3d || !curve.isClosed()) return eNotApplicable;
  const auto& a = static_cast<const OdGeCircArc3d&>(curve);
  assertWriteEnabled();
  m_center = a.center();
  m_radius = a.radius();
  m_normal = a.normal();
  // The given normal only chooses the side: if it points against the curve's own normal, that one
  // is flipped. Its exact direction is not stored.
  if (normal && !normal->isZeroLength() && normal->dotProduct(m_normal) < 0) m_normal = -m_normal;
  return eOk;
}

OdGeCurve3d* OdDbCircle::intersectionCurve(bool) const { return new OdGeCircArc3d(geCircle()); }

// A circle can't hold the result of a non-uniform matrix, so it is left unchanged and the caller
// is told; subGetTransformedCopy handles that case by making an ellipse.
OdResult OdDbCircle::subTransformBy(const OdGeMatrix3d& m) {
  if (!isUniform(m)) return eNotApplicable;
  transformCircle(m, m_center, m_radius, m_thickness, m_normal);
  return eOk;
}

OdResult OdDbCircle::subGetTransformedCopy(const OdGeMatrix3d& m, OdDbEntityPtr& copy) const {
  if (isUniform(m)) return OdDbCurve::subGetTransformedCopy(m, copy);
  try {
    copy = toEllipse(this, m_center, m_normal, m_radius, 0.0, k2Pi, m);
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

OdResult OdDbCircle::subExplode(OdRxObjectPtrArray&) const { return eNotApplicable; }

// With normal Z the half sizes are r, r and 0. The max guards against rounding: a component
// slightly over 1 would make the root's argument negative and the extents NaN.
OdResult OdDbCircle::subGetGeomExtents(OdGeExtents3d& ext) const {
  // Per axis the circle reaches r * sqrt(1 - n_i^2) from the centre.
  OdGeVector3d d(m_radius * std::sqrt(std::max(0.0, 1 - m_normal.x * m_normal.x)),
                 m_radius * std::sqrt(std::max(0.0, 1 - m_normal.y * m_normal.y)),
                 m_radius * std::sqrt(std::max(0.0, 1 - m_normal.z * m_normal.z)));
  ext.set(m_center - d, m_center + d);
  // Thickness sweeps the circle along its normal, so the box of the far rim is enough to cover the
  // whole wall; a negative thickness puts it on the other side.
  if (m_thickness != 0.0) {
    OdGeExtents3d top(m_center - d + m_normal * m_thickness, m_center + d + m_normal * m_thickness);
    ext.addExt(top);
  }
  return eOk;
}

// The order fixes the indices that subMoveGripPointsAt expects: 0 is the centre, 1 to 4 the points
// at 0, 90, 180 and 270 degrees.
OdResult OdDbCircle::subGetGripPoints(OdGePoint3dArray& pts) const {
  pts.append(m_center);
  for (int k = 0; k < 4; ++k) pts.append(pointAt(m_center, m_normal, m_radius, k * kPi / 2));
  return eOk;
}

// The centre grip wins wherever it stands in the list, which is why it is searched for first.
// Moving it carries the whole circle, so quadrant grips picked with it must not change the radius
// too.
OdResult OdDbCircle::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  for (int i : indices) {
    if (i == 0) {
      m_center += offset;
      return eOk;
    }
  }
  for (int i : indices) {
    if (i >= 1 && i <= 4) {
      // The centre stays and the radius becomes the dragged point's distance from it within the
      // plane. With normal Z and radius 5, moving grip 1 by (2, 0, 0) gives 7; a move along the
      // normal alone changes nothing. Only the first quadrant grip in the list counts.
      OdGePoint3d q = pointAt(m_center, m_normal, m_radius, (i - 1) * kPi / 2) + offset;
      m_radius = (q - m_center).orthoProject(m_normal).length();
      return eOk;
    }
  }
  return eOk;
}

OdResult OdDbCircle::subGetStretchPoints(OdGePoint3dArray& pts) const {
  pts.append(m_center);
  return eOk;
}

// The centre is the single stretch point, so any index given moves the circle as a whole.
OdResult OdDbCircle::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (!indices.isEmpty()) m_center += offset;
  return eOk;
}

OdResult OdDbCircle::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick, const OdGePoint3d& last,
                                       const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const {
  circleOsnap(mode, geCircle(), false, pick, last, points);
  return eOk;
}

// Fields: version 1; centre, radius, thickness, normal.
OdResult OdDbCircle::dwgInFields(OdDbDwgFiler* filer) {
  // The base class fields come first, then the version, just as dwgOutFields writes them; any
  // error ends the read before the circle's members are touched.
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  CircleFields f;
  f.read(filer);
  if (!f.valid()) return eInvalidInput;
  f.store(filer, m_center, m_radius, m_thickness, m_normal);
  return eOk;
}

void OdDbCircle::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  writeCircleFields(filer, m_center, m_radius, m_thickness, m_normal);
}

void OdDbCircle::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  writeCircleDxf(filer, m_thickness, m_center, m_radius, m_normal);
}

OdResult OdDbCircle::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  return readCircleDxf(filer, m_thickness, m_center, m_radius, m_normal);
}

// ---------------------------------------------------------------- arc

OdDbArc::OdDbArc() = default;
OdDbArc::~OdDbArc() = default;

KITENT_CIRCLE_PROPERTIES(OdDbArc)
#undef KITENT_CIRCLE_PROPERTIES
double OdDbArc::startAngle() const { assertReadEnabled(); return m_startAngle; }
double OdDbArc::endAngle() const { assertReadEnabled(); return m_endAngle; }
// Stored angles are brought into one turn, so the end may be smaller than the start; totalAngle
// sorts that out.
void OdDbArc::setStartAngle(double a) {
  double v = normAngle(a);
  assertWriteEnabled();
  m_startAngle = v;
}
void OdDbArc::setEndAngle(double a) {
  double v = normAngle(a);
  assertWriteEnabled();
  m_endAngle = v;
}
// The sweep from start to end in the direction of growing angle. From 270 to 90 degrees the
// difference is -180, so a turn is added and the sweep is 180. Equal angles mean a full turn,
// never an empty arc.
double OdDbArc::totalAngle() const {
  assertReadEnabled();
  double d = m_endAngle - m_startAngle;
  return d > 0.0 ? d : d + k2Pi;
}

// The end is given as start plus sweep rather than the stored end angle, so it lies above the
// start even when the arc crosses zero.
OdGeCircArc3d OdDbArc::geArc() const {
  assertReadEnabled();
  return OdGeCircArc3d(m_center, m_normal, ocsXAxis(m_normal), m_radius, m_startAngle, m_startAngle + totalAngle());
}

OdResult OdDbArc::getStartParam(double& t) const { assertReadEnabled(); t = m_startAngle; return eOk; }
OdResult OdDbArc::getEndParam(double& t) const { assertReadEnabled(); t = m_startAngle + totalAngle(); return eOk; }

// The area between the arc and its chord: the sector less the triangle on the chord. A half turn
// gives half the disc, and a full turn the whole disc since the sine is then 0.
OdResult OdDbArc::getArea(double& a) const {
  assertReadEnabled();
  double th = totalAngle();
  a = 0.5 * m_radius * m_radius * (th - std::sin(th));
  return eOk;
}

OdResult OdDbArc::getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  double s = m_startAngle, e = m_startAngle + totalAngle();
  std::vector<double> cuts;
  for (double t : params) {
    if (!isFiniteVal(t)) return eInvalidInput;
    // Parameters may be given in any turn: bring them into the arc's range.
    double u = s + normAngle(t - s);
    // A parameter beyond the end lies in the gap of the arc and is refused. For an arc from 270 to
    // 450 degrees, 0 becomes 360 and is a valid cut, while 180 becomes 540 and is an error.
    if (u > e + 1e-9) return eInvalidInput;
    // A parameter at either end is valid but makes no cut, as it would split off an empty piece
    // that totalAngle would read as a full turn.
    if (u > s + 1e-9 && u < e - 1e-9) cuts.push_back(u);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= 1e-9; }), cuts.end());
  // The two ends frame the cuts, so n inner cuts give n + 1 arcs, and none gives one copy of the
  // whole arc.
  cuts.insert(cuts.begin(), s);
  cuts.push_back(e);
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
    curves.append(OdRxObjectPtr(newArc(this, m_center, m_normal, m_radius, m_thickness, cuts[i], cuts[i + 1])));
  return eOk;
}

OdResult OdDbArc::getOffsetCurves(double d, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  if (!isFiniteVal(d)) return eInvalidInput;
  if (m_radius + d <= 0.0) return eInvalidInput;
  curves.append(OdRxObjectPtr(newArc(this, m_center, m_normal, m_radius + d, m_thickness, m_startAngle, m_endAngle)));
  return eOk;
}

// The parameter is taken as given, not brought into one turn, because its side of the range tells
// which end to move. An arc from 30 to 90 degrees extended to -30 starts at 330 and sweeps 120. A
// parameter inside the arc is refused, so this doesn't shorten it, and the sweep may not exceed a
// full turn.
OdResult OdDbArc::extend(double t) {
  assertReadEnabled();
  if (!isFiniteVal(t)) return eInvalidInput;
  double s = m_startAngle, e = m_startAngle + totalAngle();
  if (t < s) {
    if (e - t > k2Pi) return eInvalidInput;
    assertWriteEnabled();
    m_startAngle = normAngle(t);
  } else if (t > e) {
    if (t - s > k2Pi) return eInvalidInput;
    assertWriteEnabled();
    m_endAngle = normAngle(t);
  } else {
    return eInvalidInput;
  }
  return eOk;
}

OdResult OdDbArc::extend(bool extendStart, const OdGePoint3d& to) {
  assertReadEnabled();
  if (!isFiniteVal(to)) return eInvalidInput;
  OdGeCircArc3d full(m_center, m_normal, ocsXAxis(m_normal), m_radius, 0.0, k2Pi);
  // The point is tested against the full circle, since it normally lies outside the present sweep;
  // the tolerance is ten times the usual one.
  if (!full.isOn(to, OdGeTol(onTol(to) * 10))) return eInvalidInput;
  double a = angleOf(m_center, m_normal, to);
  assertWriteEnabled();
  (extendStart ? m_startAngle : m_endAngle) = normAngle(a);
  return eOk;
}

OdResult OdDbArc::reverseCurve() {
  assertWriteEnabled();
  // Both ends are taken as points before the normal flips, because the flip also changes the X
  // axis from which angles count. An arc from 0 to 90 degrees about Z becomes 90 to 180 about -Z:
  // the same points, run the other way.
  OdGePoint3d s = pointAt(m_center, m_normal, m_radius, m_startAngle);
  OdGePoint3d e = pointAt(m_center, m_normal, m_radius, m_endAngle);
  m_normal = -m_normal;
  m_startAngle = normAngle(angleOf(m_center, m_normal, e));
  m_endAngle = normAngle(angleOf(m_center, m_normal, s));
  return eOk;
}

OdResult OdDbArc::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  curve = new OdGeCircArc3d(geArc());
  return eOk;
}

OdResult OdDbArc::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal, const OdGeTol&) {
  if (curve.type() != OdGe::kCircArc3d) return eNotApplicable;
  // A copy is taken because reverseParam changes the curve, and the caller's is const.
  OdGeCircArc3d a = static_cast<const OdGeCircArc3d&>(curve);
  if (normal && !normal->isZeroLength() && normal->dotProduct(a.normal()) < 0) a.reverseParam();
  assertWriteEnabled();
  m_center = a.center();
  m_radius = a.radius();
  m_normal = a.normal();
  // The curve may count its angles from another reference vector, so the start is measured again
  // from its point. The sweep doesn't depend on that vector and is simply added to get the end.
  m_startAngle = normAngle(angleOf(m_center, m_normal, a.startPoint()));
  m_endAngle = normAngle(m_startAngle + (a.endAng() - a.startAng()));
  return eOk;
}

OdGeCurve3d* OdDbArc::intersectionCurve(bool extend) const {
  OdGeCircArc3d a = geArc();
  if (extend) a.setAngles(a.startAng(), a.startAng());
  return new OdGeCircArc3d(a);
}

OdResult OdDbArc::subTransformBy(const OdGeMatrix3d& m) {
  if (!isUniform(m)) return eNotApplicable;
  // The mapped ends must be computed before transformCircle overwrites the fields. The angles are
  // then measured afresh, since the new normal can bring a different X axis.
  OdGePoint3d s = m * pointAt(m_center, m_normal, m_radius, m_startAngle);
  OdGePoint3d e = m * pointAt(m_center, m_normal, m_radius, m_endAngle);
  transformCircle(m, m_center, m_radius, m_thickness, m_normal);
  m_startAngle = normAngle(angleOf(m_center, m_normal, s));
  m_endAngle = normAngle(angleOf(m_center, m_normal, e));
  return eOk;
}

OdResult OdDbArc::subGetTransformedCopy(const OdGeMatrix3d& m, OdDbEntityPtr& copy) const {
  if (isUniform(m)) return OdDbCurve::subGetTransformedCopy(m, copy);
  try {
    copy = toEllipse(this, m_center, m_normal, m_radius, m_startAngle, m_startAngle + totalAngle(), m);
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

OdResult OdDbArc::subExplode(OdRxObjectPtrArray&) const { return eNotApplicable; }

OdResult OdDbArc::subGetGeomExtents(OdGeExtents3d& ext) const {
  OdGeCircArc3d a = geArc();
  // Starting from empty extents keeps whatever the caller had in ext out of the result.
  ext = OdGeExtents3d();
  addArcExtents(a, ext);
  addThicknessExtents(m_normal, m_thickness, ext);
  return eOk;
}

// The order is the index order of subMoveGripPointsAt: start, middle, end, centre. The first three
// also define the arc when it is rebuilt there.
OdResult OdDbArc::subGetGripPoints(OdGePoint3dArray& pts) const {
  OdGeCircArc3d a = geArc();
  pts.append(a.startPoint());
  pts.append(a.evalPoint(0.5 * (a.startAng() + a.endAng())));
  pts.append(a.endPoint());
  pts.append(m_center);
  return eOk;
}

OdResult OdDbArc::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  OdGePoint3dArray g;
  subGetGripPoints(g);
  bool moved[4] = {false, false, false, false};
  for (int i : indices)
    if (i >= 0 && i < 4) moved[i] = true;
  // The centre grip, or all three points on the arc together, shifts the arc without changing its
  // shape. Flags rather than a count are used so that a repeated index doesn't matter.
  if (moved[3] || (moved[0] && moved[1] && moved[2])) {
    m_center += offset;
    return eOk;
  }
  for (int i = 0; i < 3; ++i)
    if (moved[i]) g[i] += offset;
  try {
    // Otherwise the arc is rebuilt through the three points, those not picked staying where they
    // are. Members are assigned only after this has succeeded, so an OdError from the construction
    // leaves the arc unchanged.
    OdGeCircArc3d a(g[0], g[1], g[2]);
    OdGeVector3d n = a.normal();
    // Three points may yield a circle with the opposite normal, for instance when the middle is
    // dragged across the chord. Reversing it keeps the normal on its former side, and the start
    // and end angles are taken from the curve after that.
    if (n.dotProduct(m_normal) < 0) a.reverseParam();
    m_center = a.center();
    m_radius = a.radius();
    m_normal = a.normal();
    m_startAngle = normAngle(angleOf(m_center, m_normal, a.startPoint()));
    m_endAngle = normAngle(angleOf(m_center, m_normal, a.endPoint()));
  } catch (const OdError&) {
    return eInvalidInput;
  }
  return eOk;
}

OdResult OdDbArc::subGetStretchPoints(OdGePoint3dArray& pts) const {
  OdGeCircArc3d a = geArc();
  pts.append(a.startPoint());
  pts.append(a.endPoint());
  return eOk;
}

OdResult OdDbArc::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  OdIntArray g;
  // Stretch points are numbered 0 for the start and 1 for the end, but the end is grip 2, as grip
  // 1 is the middle. With both ends selected the arc moves as a whole.
  for (int i : indices) g.append(i == 0 ? 0 : 2);
  if (g.size() == 2) {
    m_center += offset;
    return eOk;
  }
  return subMoveGripPointsAt(g, offset);
}

OdResult OdDbArc::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick, const OdGePoint3d& last,
                                    const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const {
  circleOsnap(mode, geArc(), true, pick, last, points);
  return eOk;
}

// Fields: version 1; centre, radius, thickness, normal, start and end angle.
OdResult OdDbArc::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  CircleFields f;
  f.read(filer);
  // The angles follow the shared fields, start before end. They are checked together with them
  // before anything is stored, so a bad angle also keeps the centre and radius from changing.
  double a0 = filer->rdDouble(), a1 = filer->rdDouble();
  if (!f.valid() || !isFiniteVal(a0) || !isFiniteVal(a1)) return eInvalidInput;
  f.store(filer, m_center, m_radius, m_thickness, m_normal);
  m_startAngle = normAngle(a0);
  m_endAngle = normAngle(a1);
  return eOk;
}

void OdDbArc::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  writeCircleFields(filer, m_center, m_radius, m_thickness, m_normal);
  filer->wrDouble(m_startAngle);
  filer->wrDouble(m_endAngle);
}

// The AcDbCircle section has to come before AcDbArc, as dxfInFields asks for them in that order.
// Angles are radians in the entity and degrees in the file.
void OdDbArc::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  writeCircleDxf(filer, m_thickness, m_center, m_radius, m_normal);
  filer->wrSubclassMarker(OdString(u"AcDbArc"));
  filer->wrDouble(50, toDegrees(m_startAngle));
  filer->wrDouble(51, toDegrees(m_endAngle));
}

OdResult OdDbArc::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if ((r = readCircleDxf(filer, m_thickness, m_center, m_radius, m_normal)) != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbArc"))) return eBadDxfSequence;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    // Angles in the file may lie outside one turn: 450 degrees is stored as 90. If a group is
    // absent, that angle keeps its present value.
    if (code == 50) m_startAngle = normAngle(toRadians(filer->rdDouble()));
    else if (code == 51) m_endAngle = normAngle(toRadians(filer->rdDouble()));
    else {
      filer->pushBackItem();
      break;
    }
  }
  return eOk;
}
