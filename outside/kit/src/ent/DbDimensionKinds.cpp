// The dimension kinds beside the aligned one: rotated, the two angular kinds, radial, diametric and
// ordinate, each with its defining points, its pieces and its filing.
#include <cmath>

#include "DbDimension.h"
#include "DbFiler.h"
#include "DimensionPieces.h"
#include "EntCommon.h"
#include "Ge/GeMatrix3d.h"

namespace {
// A zero vector has no direction to normalise, so zero comes back. Adding a multiple of it moves
// nothing, which lets the ordinate kind still place its text when its leader has no length.
OdGeVector3d unitOrZero(const OdGeVector3d& v) { return v.isZeroLength() ? OdGeVector3d() : v.normal(); }
bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
// Throws for a NaN or infinite coordinate. The point setters call it first, so a refused point
// leaves the stored one as it was.
void checked(const OdGePoint3d& p) {
  if (!finite(p)) throw OdError(eInvalidInput);
}
// Reads n points; eOk and the points, or the filer's failure.
template <std::size_t N>
OdResult readPoints(OdDbDwgFiler* filer, OdGePoint3d (&points)[N]) {
  // Every point is read before the status is asked, so after a failure the array may hold values
  // that mean nothing. Callers read into a local array and copy to members only on eOk.
  for (OdGePoint3d& p : points) p = filer->rdPoint3d();
  return filer->filerStatus();
}
}  // namespace

// Expands to a getter that asserts read access and a setter that checks the point, then asserts
// write access, then stores. The check comes first so that bad input throws before the object is
// touched.
#define KITDIM_POINT(Class, getter, setter, member)                                    \
  OdGePoint3d Class::getter() const { assertReadEnabled(); return member; }            \
  void Class::setter(const OdGePoint3d& p) { checked(p); assertWriteEnabled(); member = p; }

// ---- rotated -------------------------------------------------------------------------------------------

OdDbRotatedDimension::OdDbRotatedDimension() = default;
OdDbRotatedDimension::~OdDbRotatedDimension() = default;
KITDIM_POINT(OdDbRotatedDimension, xLine1Point, setXLine1Point, m_xLine1)
KITDIM_POINT(OdDbRotatedDimension, xLine2Point, setXLine2Point, m_xLine2)
KITDIM_POINT(OdDbRotatedDimension, dimLinePoint, setDimLinePoint, m_dimLine)
double OdDbRotatedDimension::rotation() const { assertReadEnabled(); return m_rotation; }
// The angle is in radians and is stored as given, without being brought into one turn. Only the
// sine and cosine of it are used for geometry, so whole turns make no difference there.
void OdDbRotatedDimension::setRotation(double a) {
  if (!std::isfinite(a)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_rotation = a;
}

namespace {
// A direction of the dimension's plane (an angle from its X axis) in the world.
OdGeVector3d inWorld(double angle, const OdGeVector3d& normal) {
  // The direction is built in plane coordinates and then turned to the world. With the normal +Z,
  // an angle of pi/2 gives (0, 1, 0).
  OdGeVector3d dir(std::cos(angle), std::sin(angle), 0);
  return dir.transformBy(OdGeMatrix3d::planeToWorld(normal));
}
}  // namespace

// The distance between the extension points along the dimension line's direction (an angle in the
// dimension's plane).
double OdDbRotatedDimension::computeMeasurement() const {
  // Only the part of the offset along the dimension line counts, and its sign is dropped, so the
  // order of the extension points does not matter. Points (0, 0) and (10, 5) with rotation 0 and
  // normal +Z measure 10, with rotation pi/2 they measure 5.
  return std::fabs((m_xLine2 - m_xLine1).dotProduct(inWorld(m_rotation, m_common.normal)));
}

// Drops both extension points square onto the line through m_dimLine along the rotation. With
// rotation 0, points (0, 0) and (10, 5) and a dimension-line point (4, 8), the ends become (0, 8)
// and (10, 8). The x of m_dimLine has no influence here, since only its distance from the points
// places the line.
void OdDbRotatedDimension::buildPieces(Pieces& p, OdGePoint3d& textAt) const {
  const OdGeVector3d dir(std::cos(m_rotation), std::sin(m_rotation), 0);
  const OdGePoint3d a = m_dimLine + dir * (m_xLine1 - m_dimLine).dotProduct(dir);
  const OdGePoint3d b = m_dimLine + dir * (m_xLine2 - m_dimLine).dotProduct(dir);
  p.linear(m_xLine1, m_xLine2, a, b, textAt);
}

// The angle follows the direction into the plane the normal is carried to.
void OdDbRotatedDimension::transformPoints(const OdGeMatrix3d& xform) {
  // Both vectors are taken with the old rotation and normal before anything moves. A quarter turn
  // about +Z carries the direction of rotation 0 to (0, 1, 0), which gives pi/2 as the new angle.
  OdGeVector3d dir = inWorld(m_rotation, m_common.normal), n = m_common.normal;
  dir.transformBy(xform);
  n.transformBy(xform);
  // A transform that flattens the direction or the normal to zero leaves no angle to compute, so
  // the old rotation stays while the points still move.
  if (!dir.isZeroLength() && !n.isZeroLength()) {
    dir.transformBy(OdGeMatrix3d::worldToPlane(n.normal()));
    m_rotation = std::atan2(dir.y, dir.x);
  }
  m_xLine1.transformBy(xform);
  m_xLine2.transformBy(xform);
  m_dimLine.transformBy(xform);
}

// Fields: the two extension points, the dimension-line point, the rotation.
OdResult OdDbRotatedDimension::dwgInKind(OdDbDwgFiler* filer) {
  // The values go into locals and reach the members only after the filer status and the rotation
  // have been checked, so a failed read leaves the dimension's own fields unchanged.
  OdGePoint3d pts[3];
  OdResult r = readPoints(filer, pts);
  const double rotation = filer->rdDouble();
  if (r != eOk || (r = filer->filerStatus()) != eOk) return r;
  if (!std::isfinite(rotation)) return eInvalidInput;
  m_xLine1 = pts[0];
  m_xLine2 = pts[1];
  m_dimLine = pts[2];
  m_rotation = rotation;
  return eOk;
}

// The order must match dwgInKind: the points as that method indexes them, then the rotation in
// radians.
void OdDbRotatedDimension::dwgOutKind(OdDbDwgFiler* filer) const {
  for (const OdGePoint3d& p : {m_xLine1, m_xLine2, m_dimLine}) filer->wrPoint3d(p);
  filer->wrDouble(m_rotation);
}

// The rotation goes into g50 in radians, and fromDxf takes it back without conversion. Only
// dxfOutKind turns it into degrees.
void OdDbRotatedDimension::toDxf(DxfPoints& p) const {
  p.p10 = m_dimLine;
  p.p13 = m_xLine1;
  p.p14 = m_xLine2;
  p.g50 = m_rotation;
}

void OdDbRotatedDimension::fromDxf(const DxfPoints& p) {
  m_dimLine = p.p10;
  m_xLine1 = p.p13;
  m_xLine2 = p.p14;
  m_rotation = p.g50;
}

// The extension points and the angle go under the aligned marker, as DXF files a rotated dimension
// as a special aligned one. The rotated marker closes the record with no groups after it.
void OdDbRotatedDimension::dxfOutKind(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(OdString(u"AcDbAlignedDimension"));
  filer->wrPoint3d(13, m_xLine1);
  filer->wrPoint3d(14, m_xLine2);
  filer->wrDouble(50, kitent::toDegrees(m_rotation));
  filer->wrSubclassMarker(OdString(u"AcDbRotatedDimension"));
}

// ---- angular between two lines ---------------------------------------------------------------------------

OdDb2LineAngularDimension::OdDb2LineAngularDimension() = default;
OdDb2LineAngularDimension::~OdDb2LineAngularDimension() = default;
KITDIM_POINT(OdDb2LineAngularDimension, xLine1Start, setXLine1Start, m_l1s)
KITDIM_POINT(OdDb2LineAngularDimension, xLine1End, setXLine1End, m_l1e)
KITDIM_POINT(OdDb2LineAngularDimension, xLine2Start, setXLine2Start, m_l2s)
KITDIM_POINT(OdDb2LineAngularDimension, xLine2End, setXLine2End, m_l2e)
KITDIM_POINT(OdDb2LineAngularDimension, arcPoint, setArcPoint, m_arc)

namespace {
// Where two lines (in the XY plane) meet; false for parallel or degenerate lines.
bool meet(const OdGePoint3d& a1, const OdGePoint3d& a2, const OdGePoint3d& b1, const OdGePoint3d& b2,
          OdGePoint3d& at) {
  // The cross product of the directions is zero for parallel lines. The bound scales with both
  // lengths, so the test judges the angle and not the size, and the tiny added term keeps the
  // bound above zero for a line of no length.
  const OdGeVector3d u = a2 - a1, v = b2 - b1;
  const double den = u.x * v.y - u.y * v.x;
  if (std::fabs(den) < 1e-12 * (u.length() * v.length() + 1e-300)) return false;
  // The parameter is not limited to 0..1, so the lines may meet beyond their ends. For (0, 0)-(2,
  // 0) and (1, 1)-(1, 3), den is 4 and t is 0.5, which gives (1, 0).
  const double t = ((b1.x - a1.x) * v.y - (b1.y - a1.y) * v.x) / den;
  at = a1 + u * t;
  return true;
}
// The ray from the centre towards the farther end of a line, with the length to that end.
OdGeVector3d rayOf(const OdGePoint3d& center, const OdGePoint3d& s, const OdGePoint3d& e, double& length) {
  // A centre at (0, 0) with ends (1, 0) and (5, 0) gives the ray (5, 0) and length 5. Equal
  // distances go to the line's end. The ray is not a unit vector.
  const OdGeVector3d vs = s - center, ve = e - center;
  const OdGeVector3d v = ve.length() >= vs.length() ? ve : vs;
  length = v.length();
  return v;
}
// An angle to a zero vector is undefined, so a degenerate line or arm measures 0.
double angleBetween(const OdGeVector3d& a, const OdGeVector3d& b) {
  return a.isZeroLength() || b.isZeroLength() ? 0.0 : a.angleTo(b);
}
}  // namespace

// Each line counts in the direction from its start to its end. Swapping the ends of one line
// therefore turns an angle of 60 degrees into 120.
double OdDb2LineAngularDimension::computeMeasurement() const {
  return angleBetween(m_l1e - m_l1s, m_l2e - m_l2s);
}

// Parallel lines have no vertex, so the first line's end stands in for it. The arc passes through
// m_arc; when that point lies on the centre, the shorter ray gives the radius. The negated
// comparison also sends a NaN radius to that fallback.
void OdDb2LineAngularDimension::buildPieces(Pieces& p, OdGePoint3d& textAt) const {
  OdGePoint3d center;
  if (!meet(m_l1s, m_l1e, m_l2s, m_l2e, center)) center = m_l1e;
  double len1 = 0, len2 = 0;
  const OdGeVector3d r1 = rayOf(center, m_l1s, m_l1e, len1), r2 = rayOf(center, m_l2s, m_l2e, len2);
  double radius = center.distanceTo(m_arc);
  if (!(radius > 0.0)) radius = std::min(len1, len2);
  p.angular(center, r1, len1, r2, len2, radius, textAt);
}

void OdDb2LineAngularDimension::transformPoints(const OdGeMatrix3d& xform) {
  for (OdGePoint3d* q : {&m_l1s, &m_l1e, &m_l2s, &m_l2e, &m_arc}) q->transformBy(xform);
}

// Fields: the first line's start and end, the second line's start and end, the arc point.
OdResult OdDb2LineAngularDimension::dwgInKind(OdDbDwgFiler* filer) {
  OdGePoint3d pts[5];
  if (OdResult r = readPoints(filer, pts); r != eOk) return r;
  m_l1s = pts[0];
  m_l1e = pts[1];
  m_l2s = pts[2];
  m_l2e = pts[3];
  m_arc = pts[4];
  return eOk;
}

void OdDb2LineAngularDimension::dwgOutKind(OdDbDwgFiler* filer) const {
  for (const OdGePoint3d& q : {m_l1s, m_l1e, m_l2s, m_l2e, m_arc}) filer->wrPoint3d(q);
}

// The second line's end travels in p10 and the arc point in p16. fromDxf must use the same slots,
// or the lines would come back with mixed ends.
void OdDb2LineAngularDimension::toDxf(DxfPoints& p) const {
  p.p13 = m_l1s;
  p.p14 = m_l1e;
  p.p15 = m_l2s;
  p.p10 = m_l2e;
  p.p16 = m_arc;
}

void OdDb2LineAngularDimension::fromDxf(const DxfPoints& p) {
  m_l1s = p.p13;
  m_l1e = p.p14;
  m_l2s = p.p15;
  m_l2e = p.p10;
  m_arc = p.p16;
}

void OdDb2LineAngularDimension::dxfOutKind(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(OdString(u"AcDb2LineAngularDimension"));
  filer->wrPoint3d(13, m_l1s);
  filer->wrPoint3d(14, m_l1e);
  filer->wrPoint3d(15, m_l2s);
  filer->wrPoint3d(16, m_arc);
}

// ---- angular by three points -------------------------------------------------------------------------------

OdDb3PointAngularDimension::OdDb3PointAngularDimension() = default;
OdDb3PointAngularDimension::~OdDb3PointAngularDimension() = default;
KITDIM_POINT(OdDb3PointAngularDimension, centerPoint, setCenterPoint, m_center)
KITDIM_POINT(OdDb3PointAngularDimension, xLine1Point, setXLine1Point, m_x1)
KITDIM_POINT(OdDb3PointAngularDimension, xLine2Point, setXLine2Point, m_x2)
OdGePoint3d OdDb3PointAngularDimension::arcPoint() const { assertReadEnabled(); return m_arc; }
// Written out and not made by the macro because it also raises m_arcSet, which tells buildPieces
// that the stored arc point was given and may set the radius.
void OdDb3PointAngularDimension::setArcPoint(const OdGePoint3d& p) {
  checked(p);
  assertWriteEnabled();
  m_arc = p;
  m_arcSet = true;
}

double OdDb3PointAngularDimension::computeMeasurement() const { return angleBetween(m_x1 - m_center, m_x2 - m_center); }

// Without a set arc point, or with one on the vertex, the radius falls back to the shorter arm.
// Arms of length 3 and 5 then give an arc of radius 3, which meets both of them.
void OdDb3PointAngularDimension::buildPieces(Pieces& p, OdGePoint3d& textAt) const {
  const OdGeVector3d r1 = m_x1 - m_center, r2 = m_x2 - m_center;
  double radius = m_arcSet ? m_center.distanceTo(m_arc) : 0.0;
  if (!(radius > 0.0)) radius = std::min(r1.length(), r2.length());
  p.angular(m_center, r1, r1.length(), r2, r2.length(), radius, textAt);
}

void OdDb3PointAngularDimension::transformPoints(const OdGeMatrix3d& xform) {
  for (OdGePoint3d* q : {&m_center, &m_x1, &m_x2, &m_arc}) q->transformBy(xform);
}

// Fields: the vertex, the two extension-line points, the arc point and whether it was set.
OdResult OdDb3PointAngularDimension::dwgInKind(OdDbDwgFiler* filer) {
  // The flag is read even when a point failed, and the status is then asked again to cover it.
  // Members change only after both checks.
  OdGePoint3d pts[4];
  OdResult r = readPoints(filer, pts);
  const bool arcSet = filer->rdBool();
  if (r != eOk || (r = filer->filerStatus()) != eOk) return r;
  m_center = pts[0];
  m_x1 = pts[1];
  m_x2 = pts[2];
  m_arc = pts[3];
  m_arcSet = arcSet;
  return eOk;
}

void OdDb3PointAngularDimension::dwgOutKind(OdDbDwgFiler* filer) const {
  for (const OdGePoint3d& q : {m_center, m_x1, m_x2, m_arc}) filer->wrPoint3d(q);
  filer->wrBool(m_arcSet);
}

// The arc point is handed over whether or not it was set, and no flag goes with it. fromDxf marks
// it as set, so a dimension that had none uses the point it reads from then on.
void OdDb3PointAngularDimension::toDxf(DxfPoints& p) const {
  p.p10 = m_arc;
  p.p13 = m_x1;
  p.p14 = m_x2;
  p.p15 = m_center;
}

void OdDb3PointAngularDimension::fromDxf(const DxfPoints& p) {
  m_arc = p.p10;
  m_arcSet = true;
  m_x1 = p.p13;
  m_x2 = p.p14;
  m_center = p.p15;
}

void OdDb3PointAngularDimension::dxfOutKind(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(OdString(u"AcDb3PointAngularDimension"));
  filer->wrPoint3d(13, m_x1);
  filer->wrPoint3d(14, m_x2);
  filer->wrPoint3d(15, m_center);
}

// ---- radial and diametric ------------------------------------------------------------------------------

namespace {
// The dimension line from one point to the chord point, the arrow there, the leader beyond it; the text
// at the leader's end (or the line's middle without a leader).
void radialPieces(OdDbDimension::Pieces& p, const OdGePoint3d& from, const OdGePoint3d& chord, double leader,
                  OdGePoint3d& textAt) {
  // From (0, 0) to a chord point (5, 0), a leader of 2 puts the text at (7, 0); without one it
  // sits at (2.5, 0). A negative leader counts as none. When both points coincide there is no
  // direction, so the leader is left out and the text falls on the point itself.
  const OdGeVector3d out = unitOrZero(chord - from);
  p.line(from, chord, p.d.dimclrd());
  p.arrow(chord, out, 1);
  if (leader > 0.0 && !out.isZeroLength()) {
    p.line(chord, chord + out * leader, p.d.dimclrd());
    textAt = chord + out * leader;
  } else {
    textAt = from + (chord - from) / 2.0;
  }
  p.textDirection = out;
}
// Refuses only NaN and infinity. Zero and negative lengths pass, and radialPieces draws no leader
// for them.
void checkedLength(double length) {
  if (!std::isfinite(length)) throw OdError(eInvalidInput);
}
// The stream of the radial and diametric kinds: two points and the leader length.
OdResult readTwoAndLeader(OdDbDwgFiler* filer, OdGePoint3d& a, OdGePoint3d& b, double& leader) {
  // The references are the dimension's own members, so they are assigned only once the whole
  // record has been read and the length found finite.
  OdGePoint3d pts[2];
  OdResult r = readPoints(filer, pts);
  const double length = filer->rdDouble();
  if (r != eOk || (r = filer->filerStatus()) != eOk) return r;
  if (!std::isfinite(length)) return eInvalidInput;
  a = pts[0];
  b = pts[1];
  leader = length;
  return eOk;
}
// Keeps the order readTwoAndLeader expects. The callers choose what the points mean: centre and
// chord for the radial kind, chord and far chord for the diametric one.
void writeTwoAndLeader(OdDbDwgFiler* filer, const OdGePoint3d& a, const OdGePoint3d& b, double leader) {
  filer->wrPoint3d(a);
  filer->wrPoint3d(b);
  filer->wrDouble(leader);
}
void writeChordAndLeader(OdDbDxfFiler* filer, const char16_t* subclass, const OdGePoint3d& chord, double leader) {
  filer->wrSubclassMarker(OdString(subclass));
  filer->wrPoint3d(15, chord);
  filer->wrDouble(40, leader);
}
}  // namespace

OdDbRadialDimension::OdDbRadialDimension() = default;
OdDbRadialDimension::~OdDbRadialDimension() = default;
KITDIM_POINT(OdDbRadialDimension, center, setCenter, m_center)
KITDIM_POINT(OdDbRadialDimension, chordPoint, setChordPoint, m_chord)
double OdDbRadialDimension::leaderLength() const { assertReadEnabled(); return m_leader; }
void OdDbRadialDimension::setLeaderLength(double length) {
  checkedLength(length);
  assertWriteEnabled();
  m_leader = length;
}

double OdDbRadialDimension::computeMeasurement() const { return m_center.distanceTo(m_chord); }

// The stored leader length is multiplied by p.s only while drawing, so the filed value stays
// unscaled. The measured radius also sizes the centre mark.
void OdDbRadialDimension::buildPieces(Pieces& p, OdGePoint3d& textAt) const {
  p.centerMark(m_center, computeMeasurement());
  radialPieces(p, m_center, m_chord, m_leader * p.s, textAt);
}

void OdDbRadialDimension::transformPoints(const OdGeMatrix3d& xform) {
  m_center.transformBy(xform);
  m_chord.transformBy(xform);
}

// Fields: the centre, the chord point, the leader length.
OdResult OdDbRadialDimension::dwgInKind(OdDbDwgFiler* filer) { return readTwoAndLeader(filer, m_center, m_chord, m_leader); }
void OdDbRadialDimension::dwgOutKind(OdDbDwgFiler* filer) const { writeTwoAndLeader(filer, m_center, m_chord, m_leader); }

void OdDbRadialDimension::toDxf(DxfPoints& p) const {
  p.p10 = m_center;
  p.p15 = m_chord;
  p.g40 = m_leader;
}

void OdDbRadialDimension::fromDxf(const DxfPoints& p) {
  m_center = p.p10;
  m_chord = p.p15;
  m_leader = p.g40;
}

void OdDbRadialDimension::dxfOutKind(OdDbDxfFiler* filer) const {
  writeChordAndLeader(filer, u"AcDbRadialDimension", m_chord, m_leader);
}

OdDbDiametricDimension::OdDbDiametricDimension() = default;
OdDbDiametricDimension::~OdDbDiametricDimension() = default;
KITDIM_POINT(OdDbDiametricDimension, chordPoint, setChordPoint, m_chord)
KITDIM_POINT(OdDbDiametricDimension, farChordPoint, setFarChordPoint, m_far)
double OdDbDiametricDimension::leaderLength() const { assertReadEnabled(); return m_leader; }
void OdDbDiametricDimension::setLeaderLength(double length) {
  checkedLength(length);
  assertWriteEnabled();
  m_leader = length;
}

double OdDbDiametricDimension::computeMeasurement() const { return m_chord.distanceTo(m_far); }

// The centre is not stored but taken as the middle of the two chord points. Far (0, 0) and chord
// (10, 0) give (5, 0) and a mark radius of 5. The far arrow is added here because radialPieces
// only makes the one at the chord point, where the leader leaves.
void OdDbDiametricDimension::buildPieces(Pieces& p, OdGePoint3d& textAt) const {
  const OdGePoint3d center = m_far + (m_chord - m_far) / 2.0;
  p.centerMark(center, computeMeasurement() / 2.0);
  p.arrow(m_far, m_far - m_chord, 2);
  radialPieces(p, m_far, m_chord, m_leader * p.s, textAt);
}

void OdDbDiametricDimension::transformPoints(const OdGeMatrix3d& xform) {
  m_chord.transformBy(xform);
  m_far.transformBy(xform);
}

// Fields: the chord point, the far chord point, the leader length.
OdResult OdDbDiametricDimension::dwgInKind(OdDbDwgFiler* filer) { return readTwoAndLeader(filer, m_chord, m_far, m_leader); }
void OdDbDiametricDimension::dwgOutKind(OdDbDwgFiler* filer) const { writeTwoAndLeader(filer, m_chord, m_far, m_leader); }

// The far point takes slot p10 and the chord point p15, the reverse of the order in the binary
// stream. Swapping them would move the leader and its text to the other side.
void OdDbDiametricDimension::toDxf(DxfPoints& p) const {
  p.p10 = m_far;
  p.p15 = m_chord;
  p.g40 = m_leader;
}

void OdDbDiametricDimension::fromDxf(const DxfPoints& p) {
  m_far = p.p10;
  m_chord = p.p15;
  m_leader = p.g40;
}

void OdDbDiametricDimension::dxfOutKind(OdDbDxfFiler* filer) const {
  writeChordAndLeader(filer, u"AcDbDiametricDimension", m_chord, m_leader);
}

// ---- ordinate ------------------------------------------------------------------------------------------

OdDbOrdinateDimension::OdDbOrdinateDimension() = default;
OdDbOrdinateDimension::~OdDbOrdinateDimension() = default;
KITDIM_POINT(OdDbOrdinateDimension, origin, setOrigin, m_origin)
KITDIM_POINT(OdDbOrdinateDimension, definingPoint, setDefiningPoint, m_defining)
KITDIM_POINT(OdDbOrdinateDimension, leaderEndPoint, setLeaderEndPoint, m_leaderEnd)
bool OdDbOrdinateDimension::isUsingXAxis() const { assertReadEnabled(); return m_xAxis; }
// Both questions are answered from one flag, so exactly one axis is in use at a time.
bool OdDbOrdinateDimension::isUsingYAxis() const { assertReadEnabled(); return !m_xAxis; }
void OdDbOrdinateDimension::useXAxis() { assertWriteEnabled(); m_xAxis = true; }
void OdDbOrdinateDimension::useYAxis() { assertWriteEnabled(); m_xAxis = false; }

// Along the X or Y axis of the dimension's plane.
double OdDbOrdinateDimension::computeMeasurement() const {
  // The offset is turned into the plane before a component is picked. For normal +Z, origin (1, 1)
  // and feature (4, 6), the X ordinate is 3 and the Y ordinate 5. The sign is dropped, so features
  // on either side of the origin read alike.
  OdGeVector3d v = m_defining - m_origin;
  v.transformBy(OdGeMatrix3d::worldToPlane(m_common.normal));
  return std::fabs(m_xAxis ? v.x : v.y);
}

// A leader from the feature (DIMEXO off it) to the leader's end, the text beyond that end.
void OdDbOrdinateDimension::buildPieces(Pieces& p, OdGePoint3d& textAt) const {
  // A leader no longer than the extension offset gets no line, yet the text is still placed one
  // text height beyond its end. When both points coincide, the text sits right at the leader's
  // end.
  const OdGeVector3d v = m_leaderEnd - m_defining;
  const OdGeVector3d u = unitOrZero(v);
  const double exo = p.d.dimexo() * p.s;
  if (v.length() > exo) p.line(m_defining + u * exo, m_leaderEnd, p.d.dimclre());
  textAt = m_leaderEnd + u * (p.d.dimtxt() * p.s);
  p.textDirection = u;
}

void OdDbOrdinateDimension::transformPoints(const OdGeMatrix3d& xform) {
  for (OdGePoint3d* q : {&m_origin, &m_defining, &m_leaderEnd}) q->transformBy(xform);
}

// Fields: the origin, the feature, the leader's end, whether the X ordinate is shown.
OdResult OdDbOrdinateDimension::dwgInKind(OdDbDwgFiler* filer) {
  OdGePoint3d pts[3];
  OdResult r = readPoints(filer, pts);
  const bool xAxis = filer->rdBool();
  if (r != eOk || (r = filer->filerStatus()) != eOk) return r;
  m_origin = pts[0];
  m_defining = pts[1];
  m_leaderEnd = pts[2];
  m_xAxis = xAxis;
  return eOk;
}

void OdDbOrdinateDimension::dwgOutKind(OdDbDwgFiler* filer) const {
  for (const OdGePoint3d& q : {m_origin, m_defining, m_leaderEnd}) filer->wrPoint3d(q);
  filer->wrBool(m_xAxis);
}

void OdDbOrdinateDimension::toDxf(DxfPoints& p) const {
  p.p10 = m_origin;
  p.p13 = m_defining;
  p.p14 = m_leaderEnd;
  // Bit 64 stands for the X ordinate. The reader tests this bit alone, so other bits in the same
  // value do not change the axis.
  p.flags = m_xAxis ? 64 : 0;
}

void OdDbOrdinateDimension::fromDxf(const DxfPoints& p) {
  m_origin = p.p10;
  m_defining = p.p13;
  m_leaderEnd = p.p14;
  m_xAxis = (p.flags & 64) != 0;
}

void OdDbOrdinateDimension::dxfOutKind(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(OdString(u"AcDbOrdinateDimension"));
  filer->wrPoint3d(13, m_defining);
  filer->wrPoint3d(14, m_leaderEnd);
}
