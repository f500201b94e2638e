// The lightweight polyline. Geometry is worked out in the entity plane (2D), then carried to world
// coordinates by the entity frame (normal, elevation).
#include "DbPolyline.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "DbArc.h"
#include "DbLine.h"
#include "EntCommon.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePolyline3d.h"

using namespace kitent;

namespace {
// One segment in the entity plane: a straight piece or an arc (centre, radius, start angle, signed sweep).
struct Seg2d {
  // For a straight piece only s and e count; the centre, radius and angles hold meaningful values
  // when arc is true.
  bool arc = false;
  OdGePoint2d s, e, c;
  // Angles are in radians, and a positive sweep runs counterclockwise as seen from the normal.
  double r = 0.0, a0 = 0.0, sweep = 0.0;

  // The point at fraction f, with 0 the start and 1 the end. Values outside that range run on
  // along the same line or circle, which extend and getClosestPointTo make use of.
  OdGePoint2d at(double f) const {
    if (!arc) return s + (e - s) * f;
    double a = a0 + sweep * f;
    return OdGePoint2d(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  // The radius times the angle in radians; the absolute value is needed because clockwise arcs
  // have a negative sweep.
  double length() const { return arc ? r * std::fabs(sweep) : s.distanceTo(e); }
  // d point / d f and d2 point / d f2.
  OdGeVector2d d1(double f) const {
    // The derivative is taken by the fraction, not by distance, so its length equals the segment's
    // length. For an arc the sign of the sweep turns it to the direction of travel.
    if (!arc) return e - s;
    double a = a0 + sweep * f;
    return OdGeVector2d(-std::sin(a), std::cos(a)) * (r * sweep);
  }
  OdGeVector2d d2(double f) const {
    // A straight piece does not bend, so its second derivative is zero. For an arc the vector
    // points from the curve to the centre.
    if (!arc) return OdGeVector2d();
    double a = a0 + sweep * f;
    return OdGeVector2d(-std::cos(a), -std::sin(a)) * (r * sweep * sweep);
  }
  // Fraction of the nearest point (clamped to [0, 1] unless unbounded).
  double nearest(const OdGePoint2d& p, bool unbounded = false) const {
    if (!arc) {
      OdGeVector2d d = e - s;
      double l2 = d.lengthSqrd();
      // A segment without length has no direction to project on. Its start answers for it, and the
      // division by zero is avoided.
      if (l2 == 0.0) return 0.0;
      // The projection on the line as a share of its length: for a segment from (0,0) to (4,0),
      // the point (1,3) gives 4 / 16 = 0.25.
      double f = (p - s).dotProduct(d) / l2;
      return unbounded ? f : std::clamp(f, 0.0, 1.0);
    }
    OdGeVector2d v = p - c;
    // The centre is equally far from the whole arc, so there is no nearest point to find and the
    // start is returned.
    if (v.isZeroLength()) return 0.0;
    double a = std::atan2(v.y, v.x);
    // The angle from the start in the sense of the sweep.
    double rel = sweep > 0 ? normAngle(a - a0) : normAngle(a0 - a);
    double total = std::fabs(sweep);
    // Unbounded, the fraction may exceed 1 and then names a place on the rest of the circle.
    if (unbounded) return rel / total;
    if (rel <= total) return rel / total;
    // Beyond the arc: the nearer end.
    return (p.distanceTo(at(0.0)) <= p.distanceTo(at(1.0))) ? 0.0 : 1.0;
  }
};

// Builds a segment from two vertices and the bulge, the tangent of a quarter of the arc's sweep.
// For (0,0) to (2,0) with bulge 1 the sweep is pi, the radius 1, the centre (1,0) and the start
// angle pi; the middle lies at (1,-1), to the right of the chord.
Seg2d makeSeg(const OdGePoint2d& s, const OdGePoint2d& e, double bulge) {
  Seg2d g;
  g.s = s;
  g.e = e;
  // Coincident ends have no chord to build an arc on, so the bulge is ignored and a straight piece
  // of no length results. segType draws the same line when it answers kCoincident.
  if (bulge == 0.0 || s.isEqualTo(e)) return g;
  g.arc = true;
  g.sweep = 4.0 * std::atan(bulge);
  double chord = s.distanceTo(e);
  // Half the chord is the radius times the sine of half the sweep. Neither factor is zero here,
  // since the bulge and the chord have been tested above.
  g.r = chord / (2.0 * std::fabs(std::sin(g.sweep / 2.0)));
  OdGeVector2d u = (e - s) / chord;
  OdGeVector2d left(-u.y, u.x);
  // The centre lies off the chord's middle; its side follows from the sweep.
  double h = g.r * std::cos(g.sweep / 2.0);
  OdGePoint2d m = s + (e - s) * 0.5;
  // A sweep over half a turn makes the cosine, and so h, negative, which puts the centre on the
  // other side of the chord without a separate case.
  g.c = m + left * (bulge > 0 ? h : -h);
  g.a0 = std::atan2(s.y - g.c.y, s.x - g.c.x);
  return g;
}

// The inverse of the conversion in makeSeg. When part of an arc is kept, the bulge has to be
// worked out anew from its sweep, because bulges do not scale in proportion: half of a half circle
// has bulge 0.414, not 0.5.
double bulgeOfSweep(double sweep) { return std::tan(sweep / 4.0); }
}  // namespace

// Vertices appended one by one (a spring's side view has up to 300,000) double their room as they grow.
OdDbPolyline::OdDbPolyline() { m_vertices.setGrowLength(-100); }
OdDbPolyline::~OdDbPolyline() = default;

unsigned int OdDbPolyline::numVerts() const { assertReadEnabled(); return m_vertices.size(); }
// A closed polyline has one segment more than an open one, from the last vertex back to the first:
// four vertices give 4 or 3. Fewer than two vertices give none, closed or not.
unsigned int OdDbPolyline::numSegs() const {
  unsigned int n = m_vertices.size();
  if (n < 2) return 0;
  return m_closed ? n : n - 1;
}
// Index errors are thrown as OdError, not returned, because many of the callers have no result
// code.
void OdDbPolyline::checkIndex(unsigned int i) const {
  if (i >= m_vertices.size()) throw OdError(eInvalidIndex);
}

// With reuse the first n vertices are kept and the rest cut off; the list is not lengthened when
// it holds fewer. Without reuse it is emptied.
void OdDbPolyline::reset(bool reuse, unsigned int n) {
  assertWriteEnabled();
  if (!reuse) m_vertices.clear();
  else if (n < m_vertices.size()) m_vertices.resize(n);
}

void OdDbPolyline::addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge, double startWidth,
                               double endWidth, OdInt32 vertexIdentifier) {
  // An index equal to the count is allowed and appends; a larger one throws.
  if (index > m_vertices.size()) throw OdError(eInvalidIndex);
  if (!isFiniteVal(point) || !isFiniteVal(bulge) || !isFiniteVal(startWidth) || !isFiniteVal(endWidth)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  Vertex v;
  v.point = point;
  v.bulge = bulge;
  // A negative width is a request for the polyline's constant width, not a value to store.
  v.startWidth = startWidth < 0.0 ? m_constantWidth : startWidth;
  v.endWidth = endWidth < 0.0 ? m_constantWidth : endWidth;
  v.id = vertexIdentifier;
  m_vertices.insertAt(index, v);
}

void OdDbPolyline::removeVertexAt(unsigned int index) {
  checkIndex(index);
  assertWriteEnabled();
  m_vertices.removeAt(index);
}

void OdDbPolyline::getPointAt(unsigned int i, OdGePoint2d& p) const {
  assertReadEnabled();
  checkIndex(i);
  p = m_vertices[i].point;
}
// The world point: the stored vertex has only x and y, and the frame of normal and elevation
// supplies the rest.
void OdDbPolyline::getPointAt(unsigned int i, OdGePoint3d& p) const {
  assertReadEnabled();
  checkIndex(i);
  p = ocsToWorld(m_normal, m_elevation) * OdGePoint3d(m_vertices[i].point.x, m_vertices[i].point.y, 0.0);
}
void OdDbPolyline::setPointAt(unsigned int i, const OdGePoint2d& p) {
  checkIndex(i);
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vertices[i].point = p;
}
double OdDbPolyline::getBulgeAt(unsigned int i) const {
  assertReadEnabled();
  checkIndex(i);
  return m_vertices[i].bulge;
}
// The bulge belongs to the segment that leaves vertex i. On the last vertex of an open polyline it
// is stored but shapes nothing until the polyline is closed.
void OdDbPolyline::setBulgeAt(unsigned int i, double b) {
  checkIndex(i);
  if (!isFiniteVal(b)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vertices[i].bulge = b;
}
void OdDbPolyline::getWidthsAt(unsigned int i, double& s, double& e) const {
  assertReadEnabled();
  checkIndex(i);
  s = m_vertices[i].startWidth;
  e = m_vertices[i].endWidth;
}
void OdDbPolyline::setWidthsAt(unsigned int i, double s, double e) {
  checkIndex(i);
  if (!isFiniteVal(s) || !isFiniteVal(e)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vertices[i].startWidth = s;
  m_vertices[i].endWidth = e;
}
OdInt32 OdDbPolyline::getVertexIdentifierAt(unsigned int i) const {
  assertReadEnabled();
  checkIndex(i);
  return m_vertices[i].id;
}
void OdDbPolyline::setVertexIdentifierAt(unsigned int i, OdInt32 id) {
  checkIndex(i);
  assertWriteEnabled();
  m_vertices[i].id = id;
}

// The order of the tests matters. An empty polyline answers kEmpty for an index of any value,
// before the check that would throw; coincident ends are recognised before the bulge is looked at,
// so a segment without length is never called an arc.
OdDbPolyline::SegType OdDbPolyline::segType(unsigned int i) const {
  assertReadEnabled();
  unsigned int n = m_vertices.size();
  if (n == 0) return kEmpty;
  checkIndex(i);
  if (n == 1) return kPoint;
  // The last vertex of an open polyline is a valid index but starts no segment.
  if (i >= numSegs()) return kEmpty;
  const Vertex& a = m_vertices[i];
  const Vertex& b = m_vertices[(i + 1) % n];
  if (a.point.isEqualTo(b.point)) return kCoincident;
  return a.bulge != 0.0 ? kArc : kLine;
}

// Coincident and single points are served as segments of no length. Arcs and the missing segment
// after an open end throw.
void OdDbPolyline::getLineSegAt(unsigned int i, OdGeLineSeg2d& seg) const {
  SegType t = segType(i);
  if (t != kLine && t != kCoincident && t != kPoint) throw OdError(eInvalidInput);
  const OdGePoint2d& a = m_vertices[i].point;
  // A lone vertex has no successor, so it serves as both ends.
  const OdGePoint2d& b = t == kPoint ? a : m_vertices[(i + 1) % m_vertices.size()].point;
  seg.set(a, b);
}

void OdDbPolyline::getLineSegAt(unsigned int i, OdGeLineSeg3d& seg) const {
  OdGeLineSeg2d s2;
  getLineSegAt(i, s2);
  OdGeMatrix3d m = ocsToWorld(m_normal, m_elevation);
  seg.set(m * OdGePoint3d(s2.startPoint().x, s2.startPoint().y, 0.0),
          m * OdGePoint3d(s2.endPoint().x, s2.endPoint().y, 0.0));
}

void OdDbPolyline::getArcSegAt(unsigned int i, OdGeCircArc2d& arc) const {
  if (segType(i) != kArc) throw OdError(eInvalidInput);
  arc.set(m_vertices[i].point, m_vertices[(i + 1) % m_vertices.size()].point, m_vertices[i].bulge);
}

// Gives the arc in world space with angles that start at 0, by taking the direction from the
// centre to the start point as the reference vector.
void OdDbPolyline::getArcSegAt(unsigned int i, OdGeCircArc3d& arc) const {
  if (segType(i) != kArc) throw OdError(eInvalidInput);
  Seg2d g = makeSeg(m_vertices[i].point, m_vertices[(i + 1) % m_vertices.size()].point, m_vertices[i].bulge);
  OdGeMatrix3d m = ocsToWorld(m_normal, m_elevation);
  OdGePoint3d c = m * OdGePoint3d(g.c.x, g.c.y, 0.0);
  OdGeVector3d ref = m * OdGeVector3d(std::cos(g.a0), std::sin(g.a0), 0.0);
  // The 3D arc is always given a positive angle range, so a clockwise segment is expressed by
  // turning the normal round. A bulge of -1 has sweep -pi and becomes an arc from 0 to pi about
  // the opposite normal.
  OdGeVector3d n = g.sweep > 0 ? m_normal : -m_normal;
  arc.set(c, n, ref, g.r, 0.0, std::fabs(g.sweep));
}

// Tells whether a plane point lies on segment i, within tolerance. The parameter is set only when
// the answer is true.
bool OdDbPolyline::onSegAt(unsigned int i, const OdGePoint2d& p, double& param) const {
  SegType t = segType(i);
  if (t != kLine && t != kArc) return false;
  Seg2d g = makeSeg(m_vertices[i].point, m_vertices[(i + 1) % m_vertices.size()].point, m_vertices[i].bulge);
  double f = g.nearest(p);
  if (g.at(f).distanceTo(p) > onTol(OdGePoint3d(p.x, p.y, 0)) * 10) return false;
  // The unit depends on the segment: an angle in radians from the start for an arc, a fraction
  // from 0 to 1 for a line.
  param = g.arc ? std::fabs(g.sweep) * f : f;
  return true;
}

void OdDbPolyline::setClosed(bool c) { assertWriteEnabled(); m_closed = c; }
bool OdDbPolyline::isClosed() const { assertReadEnabled(); return m_closed; }
void OdDbPolyline::setPlinegen(bool p) { assertWriteEnabled(); m_plinegen = p; }
bool OdDbPolyline::hasPlinegen() const { assertReadEnabled(); return m_plinegen; }
bool OdDbPolyline::isOnlyLines() const { return !hasBulges(); }
bool OdDbPolyline::hasBulges() const {
  assertReadEnabled();
  for (const Vertex& v : m_vertices)
    if (v.bulge != 0.0) return true;
  return false;
}
bool OdDbPolyline::hasWidth() const {
  assertReadEnabled();
  for (const Vertex& v : m_vertices)
    if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
  return false;
}
bool OdDbPolyline::hasVertexIdentifiers() const {
  assertReadEnabled();
  for (const Vertex& v : m_vertices)
    if (v.id != 0) return true;
  return false;
}
// Overwrites the widths of all present vertices and also becomes the width that addVertexAt gives
// to later ones when asked with a negative value.
void OdDbPolyline::setConstantWidth(double w) {
  if (!isFiniteVal(w) || w < 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_constantWidth = w;
  for (Vertex& v : m_vertices) v.startWidth = v.endWidth = w;
}
// True only if both widths of all vertices agree exactly. When they differ, w still holds the
// first vertex's start width, so the result must be tested before w is used.
bool OdDbPolyline::getConstantWidth(double& w) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) {
    w = m_constantWidth;
    return true;
  }
  w = m_vertices[0].startWidth;
  for (const Vertex& v : m_vertices)
    if (v.startWidth != w || v.endWidth != w) return false;
  return true;
}
// Mixed widths read as 0 here; a caller that must tell them from a real width of 0 needs the other
// overload.
double OdDbPolyline::getConstantWidth() const {
  double w = 0.0;
  return getConstantWidth(w) ? w : 0.0;
}
double OdDbPolyline::elevation() const { assertReadEnabled(); return m_elevation; }
void OdDbPolyline::setElevation(double e) {
  if (!isFiniteVal(e)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_elevation = e;
}
double OdDbPolyline::thickness() const { assertReadEnabled(); return m_thickness; }
void OdDbPolyline::setThickness(double t) {
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_thickness = t;
}
OdGeVector3d OdDbPolyline::normal() const { assertReadEnabled(); return m_normal; }
void OdDbPolyline::setNormal(const OdGeVector3d& n) {
  // The vector is brought to unit length before write access is asked for, so a failure there
  // leaves the polyline unchanged.
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}

namespace {
// The segments of a polyline in the entity plane, in order.
std::vector<Seg2d> segmentsOf(const OdArray<OdDbPolyline::Vertex>& v, bool closed) {
  std::vector<Seg2d> out;
  unsigned int n = v.size();
  // Segments of no length keep their place in the list. That way segment i starts at vertex i, on
  // which parameters and split curves depend.
  unsigned int segs = n < 2 ? 0 : (closed ? n : n - 1);
  out.reserve(segs);
  for (unsigned int i = 0; i < segs; ++i) out.push_back(makeSeg(v[i].point, v[(i + 1) % n].point, v[i].bulge));
  return out;
}

// The plane point is lifted with z = 0 because the matrix already carries the elevation.
OdGePoint3d to3d(const OdGeMatrix3d& m, const OdGePoint2d& p) { return m * OdGePoint3d(p.x, p.y, 0.0); }
OdGeVector3d to3d(const OdGeMatrix3d& m, const OdGeVector2d& v) { return m * OdGeVector3d(v.x, v.y, 0.0); }
}  // namespace

// The worked-out segments of one state of the polyline, together with what that state was. Queries
// by parameter, distance or point reuse them instead of computing sines and roots for the entire
// list on each call.
struct OdDbPolyline::Segments {
  // A copy of the vertex array, held to recognise it. segments() compares buffer addresses, which
  // relies on array copies sharing a buffer and on a write to a shared buffer moving to a new one.
  // Changing vertices in place behind the array's back would leave old segments in use.
  OdArray<Vertex> from;
  bool closed = false;
  std::vector<Seg2d> all;

  // The entity frame, kept for the normal and elevation it was made for (compared bit for bit).
  struct Frame {
    // Normal x, y, z and the elevation. Comparing bits can at worst rebuild a frame that is
    // numerically equal, as with 0.0 and -0.0.
    double key[4];
    OdGeMatrix3d toWorld, toOcs;
  };
  // Mutable because the frame is filled in on demand from const queries.
  mutable std::optional<Frame> frame;

  // The returned reference points into the kept frame and is overwritten by the next call with
  // another normal or elevation, so it is for use at once.
  const Frame& frameFor(const OdGeVector3d& normal, double elevation) const {
    const double key[4] = {normal.x, normal.y, normal.z, elevation};
    if (!frame || std::memcmp(frame->key, key, sizeof key) != 0) {
      Frame made;
      std::memcpy(made.key, key, sizeof key);
      made.toWorld = ocsToWorld(normal, elevation);
      // Both directions are made together, so that getParamAtPoint and getClosestPointTo need no
      // matrix inversion of their own per call.
      made.toOcs = made.toWorld.inverse();
      frame = made;
    }
    return *frame;
  }
};

const OdDbPolyline::Segments& OdDbPolyline::segments() const {
  // The closed flag is compared separately because it changes the number of segments without
  // touching the vertex array. Normal and elevation are absent here, as they affect only the
  // frame.
  if (!m_segments || m_segments->from.getPtr() != m_vertices.getPtr() || m_segments->closed != m_closed) {
    // A fresh object is built and then swapped in. References from an earlier call may end with
    // the old one, so they must not be held across a change to the vertices.
    auto made = std::make_shared<Segments>();
    made->from = m_vertices;
    made->closed = m_closed;
    made->all = segmentsOf(m_vertices, m_closed);
    m_segments = std::move(made);
  }
  return *m_segments;
}

double OdDbPolyline::length() const {
  assertReadEnabled();
  double l = 0.0;
  for (const Seg2d& g : segments().all) l += g.length();
  return l;
}

OdResult OdDbPolyline::subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const {
  assertReadEnabled();
  // The elevation is measured along the normal from the world origin, so this point lies in the
  // polyline's plane.
  plane.set(OdGePoint3d::kOrigin + m_normal * m_elevation, m_normal);
  planarity = OdDb::kPlanar;
  return eOk;
}

OdResult OdDbPolyline::getStartParam(double& t) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  t = 0.0;
  return eOk;
}

OdResult OdDbPolyline::getEndParam(double& t) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  // Parameters count segments: the whole number names the segment and the fraction the place in
  // it, so the end is the segment count. A single vertex has start and end at 0.
  t = numSegs();
  return eOk;
}

OdResult OdDbPolyline::getStartPoint(OdGePoint3d& p) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  getPointAt(0, p);
  return eOk;
}

OdResult OdDbPolyline::getEndPoint(OdGePoint3d& p) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  // A closed polyline ends where it starts.
  getPointAt(m_closed ? 0 : m_vertices.size() - 1, p);
  return eOk;
}

namespace {
// The segment and fraction of a parameter; false outside [0, segs].
bool splitParam(double t, unsigned int segs, unsigned int& i, double& f) {
  // A slack of 1e-9 lets values through that rounding has pushed just past an end; the clamp then
  // brings them back into range.
  if (!std::isfinite(t) || t < -1e-9 || t > segs + 1e-9) return false;
  t = std::clamp(t, 0.0, double(segs));
  i = static_cast<unsigned int>(std::floor(t));
  // The end parameter has no segment of its own and becomes the end of the last one: with 3
  // segments, t = 3 gives i = 2 and f = 1. With no segments, i and f are both 0 and the caller
  // must not index the list.
  if (i >= segs) i = segs ? segs - 1 : 0;
  f = t - i;
  return true;
}
}  // namespace

OdResult OdDbPolyline::getPointAtParam(double t, OdGePoint3d& p) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  const Segments& kept = segments();
  const std::vector<Seg2d>& segs = kept.all;
  unsigned int i;
  double f;
  if (!splitParam(t, segs.size(), i, f)) return eInvalidInput;
  const OdGeMatrix3d& m = kept.frameFor(m_normal, m_elevation).toWorld;
  // A lone vertex has no segments, so the vertex itself is the curve at parameter 0.
  p = segs.empty() ? to3d(m, m_vertices[0].point) : to3d(m, segs[i].at(f));
  return eOk;
}

OdResult OdDbPolyline::getParamAtPoint(const OdGePoint3d& p, double& t) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  if (!isFiniteVal(p)) return eInvalidInput;
  const Segments& kept = segments();
  OdGePoint3d q = kept.frameFor(m_normal, m_elevation).toOcs * p;
  double tol = onTol(p) * 10;
  // In plane coordinates z is the distance from the polyline's plane. A point too far off is
  // refused, not projected.
  if (std::fabs(q.z) > tol) return eInvalidInput;
  OdGePoint2d q2(q.x, q.y);
  const std::vector<Seg2d>& segs = kept.all;
  if (segs.empty()) {
    if (m_vertices[0].point.distanceTo(q2) > tol) return eInvalidInput;
    t = 0.0;
    return eOk;
  }
  // The first segment within tolerance wins. A corner between segments 0 and 1 is found as the end
  // of segment 0, which gives t = 1, and where the polyline crosses itself the lower parameter is
  // returned.
  for (std::size_t i = 0; i < segs.size(); ++i) {
    double f = segs[i].nearest(q2);
    if (segs[i].at(f).distanceTo(q2) <= tol) {
      t = i + f;
      return eOk;
    }
  }
  return eInvalidInput;
}

OdResult OdDbPolyline::getDistAtParam(double t, double& d) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  const std::vector<Seg2d>& segs = segments().all;
  unsigned int i;
  double f;
  if (!splitParam(t, segs.size(), i, f)) return eInvalidInput;
  d = 0.0;
  for (unsigned int k = 0; k < i && k < segs.size(); ++k) d += segs[k].length();
  // Speed along a segment is even, for arcs too, so the fraction of the parameter is also the
  // fraction of the length.
  if (!segs.empty()) d += segs[i].length() * f;
  return eOk;
}

// The inverse of getDistAtParam. With segments of length 3 and 4, a distance of 5 leaves 2 after
// the first, and 2 / 4 gives t = 1.5.
OdResult OdDbPolyline::getParamAtDist(double d, double& t) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  const std::vector<Seg2d>& segs = segments().all;
  double total = 0.0;
  for (const Seg2d& g : segs) total += g.length();
  if (!isFiniteVal(d) || d < -1e-9 || d > total + 1e-9) return eInvalidInput;
  double left = std::max(0.0, d);
  for (std::size_t i = 0; i < segs.size(); ++i) {
    double l = segs[i].length();
    // The last segment takes whatever is left, so a remainder that rounding makes slightly too
    // long still ends there, capped at fraction 1.
    if (left <= l || i + 1 == segs.size()) {
      // A segment without length is entered at its start, which avoids dividing by zero.
      t = i + (l > 0.0 ? std::min(1.0, left / l) : 0.0);
      return eOk;
    }
    left -= l;
  }
  // Reached only when there are no segments; the one vertex lies at parameter 0.
  t = 0.0;
  return eOk;
}

namespace {
// The first or second derivative at a parameter.
// The frame is asked for only once the parameter is known to lie on a segment.
template <class ToWorld>
OdResult derivAt(bool noVertices, const std::vector<Seg2d>& segs, const ToWorld& toWorld, double t, int order,
                 OdGeVector3d& v) {
  if (noVertices) return eDegenerateGeometry;
  unsigned int i;
  double f;
  if (!splitParam(t, segs.size(), i, f)) return eInvalidInput;
  // At a corner the derivative is that of the segment that begins there, since splitParam rounds
  // down; only the end parameter uses the segment before it. A lone vertex has a zero derivative.
  v = segs.empty() ? OdGeVector3d()
                   : to3d(toWorld(), order == 1 ? segs[i].d1(f) : segs[i].d2(f));
  return eOk;
}
}  // namespace

OdResult OdDbPolyline::getFirstDeriv(double t, OdGeVector3d& v) const {
  assertReadEnabled();
  const Segments& kept = segments();
  // The frame is passed as a function so that a refused parameter does not cause a frame to be
  // built.
  return derivAt(
      m_vertices.isEmpty(), kept.all, [&]() -> const OdGeMatrix3d& { return kept.frameFor(m_normal, m_elevation).toWorld; },
      t, 1, v);
}

OdResult OdDbPolyline::getSecondDeriv(double t, OdGeVector3d& v) const {
  assertReadEnabled();
  const Segments& kept = segments();
  return derivAt(
      m_vertices.isEmpty(), kept.all, [&]() -> const OdGeMatrix3d& { return kept.frameFor(m_normal, m_elevation).toWorld; },
      t, 2, v);
}

// Drops the given point into the polyline's plane, asks each segment for its nearest point and
// keeps the best. The given point may be at any height above the plane.
OdResult OdDbPolyline::getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& onCurve, bool extend) const {
  assertReadEnabled();
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  if (!isFiniteVal(given)) return eInvalidInput;
  // The nearest point in the plane is the nearest in space: the offset along the normal is common.
  const Segments& kept = segments();
  const Segments::Frame& frame = kept.frameFor(m_normal, m_elevation);
  OdGePoint3d q = frame.toOcs * given;
  OdGePoint2d q2(q.x, q.y);
  const std::vector<Seg2d>& segs = kept.all;
  const OdGeMatrix3d& m = frame.toWorld;
  if (segs.empty()) {
    onCurve = to3d(m, m_vertices[0].point);
    return eOk;
  }
  double best = -1;
  OdGePoint2d at;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    // Only the two outer segments of an open polyline may run on. Inner segments and closed
    // polylines have no free end to extend.
    bool ext = extend && !m_closed && (i == 0 || i + 1 == segs.size());
    double f = segs[i].nearest(q2, ext);
    if (ext && !segs[i].arc) {
      // The first segment may run backwards past its start but not forwards over its end, and the
      // last one the other way round. A single segment is free at both ends. Arcs are left out of
      // this and run on as full circles.
      if (segs.size() > 1 && i == 0) f = std::min(f, 1.0);
      if (segs.size() > 1 && i + 1 == segs.size()) f = std::max(f, 0.0);
    }
    OdGePoint2d p = segs[i].at(f);
    double d = p.distanceTo(q2);
    // A strict comparison, so that among equally near points the one on the earlier segment is
    // kept; a negative best means that none has been seen yet.
    if (best < 0 || d < best) {
      best = d;
      at = p;
    }
  }
  onCurve = to3d(m, at);
  return eOk;
}

// Adds up the signed area of the polygon through the vertices and then corrects it by the slice
// between each arc and its chord. An open polyline is measured as if a straight line closed it.
OdResult OdDbPolyline::getArea(double& area) const {
  assertReadEnabled();
  unsigned int n = m_vertices.size();
  double a = 0.0;
  for (unsigned int i = 0; i < n; ++i) {
    const OdGePoint2d& p = m_vertices[i].point;
    const OdGePoint2d& q = m_vertices[(i + 1) % n].point;
    a += p.x * q.y - q.x * p.y;
  }
  a *= 0.5;
  for (const Seg2d& g : segments().all) {
    if (!g.arc) continue;
    double th = std::fabs(g.sweep);
    // The area between an arc and its chord. Two vertices joined by two half circles of radius 1
    // have a polygon of area 0 and two slices of pi / 2, which makes the full circle's pi.
    double seg = 0.5 * g.r * g.r * (th - std::sin(th));
    // A counterclockwise arc bulges to the right of its chord, which is outward on a
    // counterclockwise outline, so its sign agrees with that of the polygon sum. The absolute
    // value is taken only after both are added.
    a += g.sweep > 0 ? seg : -seg;
  }
  area = std::fabs(a);
  return eOk;
}

OdResult OdDbPolyline::getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  const std::vector<Seg2d>& segs = segments().all;
  if (segs.empty()) return eDegenerateGeometry;
  double end = segs.size();
  std::vector<double> cuts;
  for (double t : params) {
    // All parameters are checked before the first curve is made, so a bad one leaves the result
    // array as it was.
    if (!isFiniteVal(t) || t < -1e-9 || t > end + 1e-9) return eInvalidInput;
    // Cuts at the very ends would give empty pieces and are dropped; the ends are put back as
    // fixed limits below.
    if (t > 1e-9 && t < end - 1e-9) cuts.push_back(t);
  }
  std::sort(cuts.begin(), cuts.end());
  // Needs the sorted order, since it only compares neighbours. Parameters that are equal within
  // 1e-9 become one cut.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= 1e-9; }), cuts.end());
  cuts.insert(cuts.begin(), 0.0);
  // The list now runs from 0 to the end, and each neighbouring pair is one piece. With 4 segments
  // and cuts at 2.5 and 1 the pieces are 0 to 1, 1 to 2.5 and 2.5 to 4.
  cuts.push_back(end);
  unsigned int n = m_vertices.size();
  auto widthAt = [&](unsigned int i, double f, double& w) {
    const Vertex& v = m_vertices[i];
    // The width changes evenly from the start of a segment to its end, so a cut inside takes the
    // value in between.
    w = v.startWidth + (v.endWidth - v.startWidth) * f;
  };
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    double a = cuts[k], b = cuts[k + 1];
    OdDbPolylinePtr pl = newLike<OdDbPolyline>(this);
    pl->setNormal(m_normal);
    pl->setElevation(m_elevation);
    pl->setThickness(m_thickness);
    pl->setPlinegen(m_plinegen);
    unsigned int i0 = static_cast<unsigned int>(std::floor(a));
    double pos = a;
    unsigned int idx = 0;
    // Walks the piece segment by segment and adds one vertex for each part, cut short at the first
    // and last. The piece from 1 to 2.5 gets a vertex at 1 and one at 2, then the closing vertex
    // at 2.5.
    while (pos < b - 1e-12) {
      // The small addition keeps a position a hair below a whole number from being taken for the
      // segment before it.
      unsigned int i = std::min<unsigned int>(static_cast<unsigned int>(std::floor(pos + 1e-12)), segs.size() - 1);
      (void)i0;
      double f0 = pos - i;
      double next = std::min(b, double(i + 1));
      double f1 = next - i;
      const Seg2d& g = segs[i];
      double w0, w1;
      widthAt(i, f0, w0);
      widthAt(i, f1, w1);
      // The kept part of an arc has the matching share of its sweep, from which the bulge is
      // derived: a half circle cut in the middle gives two arcs of bulge 0.414.
      double bulge = g.arc ? bulgeOfSweep(g.sweep * (f1 - f0)) : 0.0;
      pl->addVertexAt(idx++, g.at(f0), bulge, w0, w1, m_vertices[i].id);
      pos = next;
    }
    unsigned int last;
    double fl;
    splitParam(b, segs.size(), last, fl);
    OdGePoint2d pe = segs[last].at(fl);
    double we = 0.0;
    // At a whole vertex the width is the start width stored there; elsewhere it is interpolated on
    // the segment being cut.
    if (fl >= 1.0 - 1e-12) we = m_vertices[(last + 1) % n].startWidth;
    else widthAt(last, fl, we);
    // The closing vertex starts no segment, so its bulge is 0. The piece stays open, and a closed
    // polyline cut once gives two pieces that also meet at vertex 0.
    pl->addVertexAt(idx, pe, 0.0, we, we, 0);
    curves.append(OdRxObjectPtr(pl));
  }
  return eOk;
}

namespace {
// Intersections of two unbounded 2D primitives (lines through s, e; circles about c with r).
void meet(const Seg2d& a, const Seg2d& b, std::vector<OdGePoint2d>& out) {
  // The foot of the perpendicular from the centre to the line is found first; the meeting points
  // lie at equal distances h on both sides of it.
  auto lineCircle = [&](const Seg2d& l, const Seg2d& c) {
    OdGeVector2d d = l.e - l.s;
    double dd = d.lengthSqrd();
    if (dd == 0.0) return;
    double t = (c.c - l.s).dotProduct(d) / dd;
    OdGePoint2d foot = l.s + d * t;
    double h2 = c.r * c.r - foot.distanceTo(c.c) * foot.distanceTo(c.c);
    // A line that misses by no more than rounding counts as touching; the root below is then taken
    // of 0.
    if (h2 < -1e-12 * c.r * c.r) return;
    double h = std::sqrt(std::max(0.0, h2));
    OdGeVector2d u = d / std::sqrt(dd);
    out.push_back(foot + u * h);
    // With h equal to 0 the line touches the circle and the second point would repeat the first.
    if (h > 0) out.push_back(foot - u * h);
  };
  if (!a.arc && !b.arc) {
    OdGeVector2d d1 = a.e - a.s, d2 = b.e - b.s;
    double den = d1.crossProduct(d2);
    // The cross product is compared with the product of the lengths, so the test is for the angle
    // between the lines and works alike for short and long segments.
    if (std::fabs(den) <= 1e-12 * d1.length() * d2.length()) return;
    double t = (b.s - a.s).crossProduct(d2) / den;
    out.push_back(a.s + d1 * t);
  } else if (!a.arc) {
    lineCircle(a, b);
  } else if (!b.arc) {
    lineCircle(b, a);
  } else {
    double d = a.c.distanceTo(b.c);
    // Circles with the same centre, too far apart or one inside the other have no meeting point.
    // This also keeps the division by d valid.
    if (d == 0.0 || d > a.r + b.r + 1e-12 || d < std::fabs(a.r - b.r) - 1e-12) return;
    // The distance from the first centre to the line through both meeting points. Radii 3 and 4
    // with centres 5 apart give x = 1.8 and h = 2.4.
    double x = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
    double h = std::sqrt(std::max(0.0, a.r * a.r - x * x));
    OdGeVector2d u = (b.c - a.c) / d;
    OdGePoint2d m = a.c + u * x;
    OdGeVector2d p(-u.y, u.x);
    out.push_back(m + p * h);
    if (h > 0) out.push_back(m - p * h);
  }
}

// The signed sweep of an arc about c from s to e in the turning sense of sign.
double sweepBetween(const OdGePoint2d& c, const OdGePoint2d& s, const OdGePoint2d& e, double sign) {
  double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
  // The angle is measured in the given sense of turning, so a clockwise result comes out negative,
  // as Seg2d expects.
  double sw = sign > 0 ? normAngle(a1 - a0) : -normAngle(a0 - a1);
  return sw;
}
}  // namespace

OdResult OdDbPolyline::getOffsetCurves(double dist, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  if (!isFiniteVal(dist)) return eInvalidInput;
  std::vector<Seg2d> segs;
  std::vector<unsigned int> from;
  const std::vector<Seg2d>& all = segments().all;
  // Segments of no length have no direction to offset and are left out. The list from remembers
  // the vertex each remaining one came from, for its widths and identifier.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].length() > 1e-12) {
      segs.push_back(all[i]);
      from.push_back(static_cast<unsigned int>(i));
    }
  if (segs.empty()) return eDegenerateGeometry;
  // Each segment moved to the right of its direction (seen from the normal) by dist.
  std::vector<Seg2d> off;
  for (const Seg2d& g : segs) {
    Seg2d o = g;
    if (!g.arc) {
      OdGeVector2d d = (g.e - g.s) / g.length();
      // For a segment running along (1,0) the right-hand side is (0,-1). A negative dist therefore
      // moves the curve to the left.
      OdGeVector2d right(d.y, -d.x);
      o.s = g.s + right * dist;
      o.e = g.e + right * dist;
    } else {
      // The centre of a counterclockwise arc is on its left, so a move to the right enlarges it; a
      // clockwise arc shrinks. Radius 2 and dist 0.5 give 2.5 or 1.5.
      double r = g.sweep > 0 ? g.r + dist : g.r - dist;
      // An arc that would shrink to nothing refuses the entire offset.
      if (r <= 1e-12) return eInvalidInput;
      o.r = r;
      o.s = g.c + (g.s - g.c) * (r / g.r);
      o.e = g.c + (g.e - g.c) * (r / g.r);
    }
    off.push_back(o);
  }
  // Joints: where neighbours meet nearest to the original corner; a gap is bridged by a straight piece.
  std::size_t m = off.size();
  // The trimmed ends are kept apart from off, because meet needs the untrimmed lines and circles
  // of both neighbours at each joint.
  std::vector<OdGePoint2d> starts(m), ends(m);
  for (std::size_t i = 0; i < m; ++i) {
    starts[i] = off[i].s;
    ends[i] = off[i].e;
  }
  std::vector<bool> bridge(m, false);
  // A closed polyline has one more joint, between its last segment and its first.
  std::size_t joints = m_closed ? m : m - 1;
  for (std::size_t k = 0; k < joints; ++k) {
    std::size_t a = k, b = (k + 1) % m;
    // Neighbours that still touch, as after a smooth transition, need no trimming.
    if (off[a].e.isEqualTo(off[b].s, OdGeTol(1e-9))) continue;
    std::vector<OdGePoint2d> cand;
    // The primitives are unbounded, so segments are lengthened or shortened as needed. For (0,0),
    // (10,0), (10,10) and dist 1 the moved lines end at (10,-1) and start at (11,0), and both are
    // taken to (11,-1).
    meet(off[a], off[b], cand);
    OdGePoint2d corner = segs[a].e;
    double best = -1;
    OdGePoint2d pick;
    for (const OdGePoint2d& c : cand) {
      double d = c.distanceTo(corner);
      if (best < 0 || d < best) {
        best = d;
        pick = c;
      }
    }
    // A meeting point far from the corner (nearly parallel neighbours) counts as none.
    if (best < 0 || best > 4 * std::fabs(dist) + 1e-6) {
      // Both ends stay where they are, and the flag makes the output loop add a vertex at the end
      // of segment a, from which a straight piece leads to the next start.
      bridge[a] = true;
      continue;
    }
    ends[a] = pick;
    starts[b] = pick;
  }
  OdDbPolylinePtr pl = newLike<OdDbPolyline>(this);
  pl->setNormal(m_normal);
  pl->setElevation(m_elevation);
  pl->setThickness(m_thickness);
  unsigned int idx = 0;
  for (std::size_t i = 0; i < m; ++i) {
    double bulge = 0.0;
    // Trimming has changed the arc's ends, so its sweep is measured again about the unchanged
    // centre; the old sweep only supplies the sense of turning.
    if (off[i].arc) bulge = bulgeOfSweep(sweepBetween(off[i].c, starts[i], ends[i], off[i].sweep));
    const Vertex& v = m_vertices[from[i]];
    pl->addVertexAt(idx++, starts[i], bulge, v.startWidth, v.endWidth, v.id);
    if (bridge[i]) pl->addVertexAt(idx++, ends[i], 0.0, v.endWidth, v.endWidth, 0);
  }
  // An open result needs a vertex for its far end. When closed, the last segment ends at the first
  // vertex and nothing is added.
  if (!m_closed) {
    const Vertex& v = m_vertices[m_vertices.size() - 1];
    pl->addVertexAt(idx, ends[m - 1], 0.0, v.startWidth, v.endWidth, v.id);
  }
  pl->setClosed(m_closed);
  curves.append(OdRxObjectPtr(pl));
  return eOk;
}

OdResult OdDbPolyline::extend(double t) {
  assertReadEnabled();
  // A list of its own, not the kept one from segments(), because the vertices are written below
  // while g still refers to an element of it.
  std::vector<Seg2d> segs = segmentsOf(m_vertices, m_closed);
  if (segs.empty() || m_closed || !isFiniteVal(t)) return eInvalidInput;
  unsigned int n = m_vertices.size();
  if (t < 0.0) {
    const Seg2d& g = segs.front();
    // The lengthened arc has to stay below a full turn, as a bulge cannot express one.
    if (g.arc && std::fabs(g.sweep) * (1 - t) >= k2Pi) return eInvalidInput;
    OdGePoint2d p = g.at(t);
    assertWriteEnabled();
    m_vertices[0].point = p;
    // Going back by -t adds that share to the segment: t = -0.5 makes one and a half times the old
    // sweep. The far end is unchanged.
    if (g.arc) m_vertices[0].bulge = bulgeOfSweep(g.sweep * (1 - t));
  } else if (t > segs.size()) {
    const Seg2d& g = segs.back();
    // The fraction on the last segment, above 1 here: with 2 segments, t = 2.5 gives f = 1.5.
    double f = t - (segs.size() - 1);
    if (g.arc && std::fabs(g.sweep) * f >= k2Pi) return eInvalidInput;
    OdGePoint2d p = g.at(f);
    assertWriteEnabled();
    m_vertices[n - 1].point = p;
    // The last segment's bulge is stored at the vertex where it begins, the last but one.
    if (g.arc) m_vertices[n - 2].bulge = bulgeOfSweep(g.sweep * f);
  } else {
    // A parameter inside the present range is no extension and is refused.
    return eInvalidInput;
  }
  return eOk;
}

OdResult OdDbPolyline::extend(bool extendStart, const OdGePoint3d& to) {
  assertReadEnabled();
  std::vector<Seg2d> segs = segmentsOf(m_vertices, m_closed);
  if (segs.empty() || m_closed || !isFiniteVal(to)) return eInvalidInput;
  OdGePoint3d q = worldToOcs(m_normal, m_elevation) * to;
  double tol = onTol(to) * 10;
  if (std::fabs(q.z) > tol) return eInvalidInput;
  OdGePoint2d q2(q.x, q.y);
  const Seg2d& g = extendStart ? segs.front() : segs.back();
  // Looks for the point on the full line or circle of the end segment. If the target is not on it
  // within tolerance, the extension would bend the segment, and the request is refused.
  double f = g.nearest(q2, true);
  if (g.at(f).distanceTo(q2) > tol) return eInvalidInput;
  unsigned int n = m_vertices.size();
  assertWriteEnabled();
  if (extendStart) {
    m_vertices[0].point = q2;
    // Centre and sense of turning stay, so the new bulge follows from the angle between the new
    // start and the old end.
    if (g.arc) m_vertices[0].bulge = bulgeOfSweep(sweepBetween(g.c, q2, g.e, g.sweep));
  } else {
    m_vertices[n - 1].point = q2;
    if (g.arc) m_vertices[n - 2].bulge = bulgeOfSweep(sweepBetween(g.c, g.s, q2, g.sweep));
  }
  return eOk;
}

OdResult OdDbPolyline::reverseCurve() {
  assertWriteEnabled();
  unsigned int n = m_vertices.size();
  if (n < 2) return eOk;
  OdArray<Vertex> r;
  for (unsigned int i = 0; i < n; ++i) {
    Vertex v = m_vertices[n - 1 - i];
    // A vertex carries the data of the segment after it, so reversing shifts that data by one
    // against the points. With four vertices, new vertex 0 is old 3 and takes the segment of old
    // 2; new vertex 3 is old 0 and takes the closing segment of old 3.
    const Vertex& s = m_vertices[(2 * n - 2 - i) % n];  // the segment now starting at this vertex
    // Seen from the other end the arc turns the other way, and the widths change places. The
    // identifier stays with its point.
    v.bulge = -s.bulge;
    v.startWidth = s.endWidth;
    v.endWidth = s.startWidth;
    r.append(v);
  }
  m_vertices = r;
  return eOk;
}

// Builds a new 3D curve from the segments, which the caller receives as a plain pointer. Segments
// of no length are left out, so its members can be fewer than the polyline's segments.
OdGeCompositeCurve3d* OdDbPolyline::compositeCurve() const {
  assertReadEnabled();
  OdArray<OdGeCurve3d*> list;
  for (unsigned int i = 0; i < numSegs(); ++i) {
    SegType t = segType(i);
    if (t == kLine) {
      OdGeLineSeg3d* s = new OdGeLineSeg3d;
      getLineSegAt(i, *s);
      list.append(s);
    } else if (t == kArc) {
      OdGeCircArc3d* a = new OdGeCircArc3d;
      getArcSegAt(i, *a);
      list.append(a);
    }
  }
  return new OdGeCompositeCurve3d(list);
}

OdResult OdDbPolyline::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  assertReadEnabled();
  // With no segments there is no curve to build, and the caller's pointer is left as it was.
  if (numSegs() == 0) return eDegenerateGeometry;
  curve = compositeCurve();
  return eOk;
}

// Takes a line segment, an arc, a 3D polyline or a composite of these. Each member gives its start
// points only, so members are expected to follow one another end to end. The polyline is changed
// only after all checks have passed.
OdResult OdDbPolyline::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal, const OdGeTol&) {
  std::vector<const OdGeCurve3d*> members;
  if (curve.type() == OdGe::kCompositeCurve3d) {
    OdArray<const OdGeCurve3d*> list;
    static_cast<const OdGeCompositeCurve3d&>(curve).getCurveList(list);
    for (const OdGeCurve3d* c : list) members.push_back(c);
  } else {
    members.push_back(&curve);
  }
  OdGePoint3dArray pts;
  OdGeDoubleArray bulges;
  // The normal is chosen in this order: the caller's, the first arc's, the plane through the
  // points, and at last the Z axis.
  OdGeVector3d n = normal && !normal->isZeroLength() ? normal->normal() : OdGeVector3d();
  for (const OdGeCurve3d* c : members)
    if (n.isZeroLength() && c->type() == OdGe::kCircArc3d) n = static_cast<const OdGeCircArc3d*>(c)->normal();
  OdGePoint3d endPt;
  for (const OdGeCurve3d* c : members) {
    if (c->type() == OdGe::kLineSeg3d) {
      const auto* s = static_cast<const OdGeLineSeg3d*>(c);
      pts.append(s->startPoint());
      bulges.append(0.0);
      endPt = s->endPoint();
    } else if (c->type() == OdGe::kCircArc3d) {
      const auto* a = static_cast<const OdGeCircArc3d*>(c);
      double sweep = a->endAng() - a->startAng();
      pts.append(a->startPoint());
      // An arc's angles count about its own normal. When that points away from the chosen one, the
      // same arc turns the other way in the polyline's plane, so the bulge changes sign.
      bulges.append(a->normal().dotProduct(n) >= 0 ? bulgeOfSweep(sweep) : -bulgeOfSweep(sweep));
      endPt = a->endPoint();
    } else if (c->type() == OdGe::kPolyline3d) {
      const auto* p = static_cast<const OdGePolyline3d*>(c);
      // The last fit point is held back, since it is either the start of the next member or the
      // end kept in endPt.
      for (int k = 0; k + 1 < p->numFitPoints(); ++k) {
        pts.append(p->fitPointAt(k));
        bulges.append(0.0);
      }
      if (p->numFitPoints() == 0) return eInvalidInput;
      endPt = p->fitPointAt(p->numFitPoints() - 1);
    } else {
      return eNotApplicable;
    }
  }
  if (pts.isEmpty()) return eInvalidInput;
  // When the curve returns to its start the end point is not stored again; the last member's
  // segment becomes the closing one.
  bool closed = endPt.isEqualTo(pts[0], OdGeTol(onTol(endPt)));
  if (!closed) {
    pts.append(endPt);
    bulges.append(0.0);
  }
  if (n.isZeroLength()) {
    // The plane through the points (or Z when they are on a line).
    for (unsigned int i = 1; i + 1 < pts.size() && n.isZeroLength(); ++i) {
      // Tries neighbouring points until three are found that are not on one line. For points on a
      // line the loop ends without a normal.
      OdGeVector3d c = (pts[i] - pts[0]).crossProduct(pts[i + 1] - pts[0]);
      if (c.length() > 1e-12) n = c.normal();
    }
    if (n.isZeroLength()) n = OdGeVector3d::kZAxis;
  }
  OdGeMatrix3d w2o = worldToOcs(n);
  // This frame has no elevation of its own, so the z of the first point is the elevation, and the
  // remaining points must share it within tolerance.
  double elev = (w2o * pts[0]).z;
  for (const OdGePoint3d& p : pts)
    if (std::fabs((w2o * p).z - elev) > onTol(p) * 10) return eNotApplicable;
  assertWriteEnabled();
  m_vertices.clear();
  for (unsigned int i = 0; i < pts.size(); ++i) {
    OdGePoint3d q = w2o * pts[i];
    Vertex v;
    v.point.set(q.x, q.y);
    v.bulge = bulges[i];
    m_vertices.append(v);
  }
  m_normal = n;
  m_elevation = elev;
  m_closed = closed;
  return eOk;
}

OdGeCurve3d* OdDbPolyline::intersectionCurve(bool) const {
  if (numSegs() == 0) return nullptr;
  return compositeCurve();
}

OdResult OdDbPolyline::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                        OdGsMarker a, OdGsMarker b) const {
  // An empty polyline is refused here, before the general curve code is asked.
  if (m_vertices.isEmpty()) return eInvalidInput;
  return OdDbCurve::subIntersectWith(other, intType, points, a, b);
}

OdResult OdDbPolyline::subTransformBy(const OdGeMatrix3d& m) {
  // Unequal scales would turn arcs into ellipses, which a bulge cannot describe.
  if (!isUniform(m)) return eNotApplicable;
  OdGeVector3d n;
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;
  // The old frame is needed to read the stored points, so it is taken before the normal and
  // elevation are replaced at the end.
  OdGeMatrix3d o2w = ocsToWorld(m_normal, m_elevation);
  OdGeMatrix3d w2o = worldToOcs(n);
  double s = m.scale();
  // The new elevation is the height of the old plane's origin after the move, measured along the
  // new normal.
  double elev = (w2o * (m * (o2w * OdGePoint3d::kOrigin))).z;
  for (Vertex& v : m_vertices) {
    OdGePoint3d q = w2o * (m * to3d(o2w, v.point));
    v.point.set(q.x, q.y);
    // Widths and thickness are lengths and follow the scale. A bulge stands for an angle and is
    // not scaled.
    v.startWidth *= s;
    v.endWidth *= s;
  }
  m_constantWidth *= s;
  m_thickness *= s;
  m_elevation = elev;
  m_normal = n;
  return eOk;
}

OdResult OdDbPolyline::subGetGeomExtents(OdGeExtents3d& ext) const {
  if (m_vertices.isEmpty()) return eInvalidExtents;
  ext = OdGeExtents3d();
  OdGeMatrix3d m = ocsToWorld(m_normal, m_elevation);
  for (const Vertex& v : m_vertices) ext.addPoint(to3d(m, v.point));
  // The vertices bound straight segments fully, but an arc can reach beyond its ends and is added
  // by itself.
  for (unsigned int i = 0; i < numSegs(); ++i) {
    if (segType(i) != kArc) continue;
    OdGeCircArc3d a;
    getArcSegAt(i, a);
    addArcExtents(a, ext);
  }
  // This comes last, because it works on the finished box of the flat curve.
  addThicknessExtents(m_normal, m_thickness, ext);
  return eOk;
}

// Each line or arc becomes an entity of its own with the polyline's thickness. Segments without
// length give nothing, and widths have no counterpart in the result.
OdResult OdDbPolyline::subExplode(OdRxObjectPtrArray& set) const {
  if (m_vertices.isEmpty()) return eInvalidInput;
  for (unsigned int i = 0; i < numSegs(); ++i) {
    SegType t = segType(i);
    if (t == kLine) {
      OdGeLineSeg3d s;
      getLineSegAt(i, s);
      OdDbLinePtr l = newLike<OdDbLine>(this);
      l->setStartPoint(s.startPoint());
      l->setEndPoint(s.endPoint());
      l->setNormal(m_normal);
      l->setThickness(m_thickness);
      set.append(OdRxObjectPtr(l));
    } else if (t == kArc) {
      OdGeCircArc3d a;
      getArcSegAt(i, a);
      OdDbArcPtr e = newLike<OdDbArc>(this);
      // The polyline's normal is handed over with the arc; the cast is needed because the
      // parameter is a pointer to non-const.
      e->setFromOdGeCurve(a, const_cast<OdGeVector3d*>(&m_normal));
      e->setThickness(m_thickness);
      set.append(OdRxObjectPtr(e));
    }
  }
  return eOk;
}

// One grip per vertex in vertex order, so grip i is vertex i for the move methods as well.
OdResult OdDbPolyline::subGetGripPoints(OdGePoint3dArray& pts) const {
  OdGeMatrix3d m = ocsToWorld(m_normal, m_elevation);
  for (const Vertex& v : m_vertices) pts.append(to3d(m, v.point));
  return eOk;
}

OdResult OdDbPolyline::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveStretchPointsAt(indices, offset);
}

OdResult OdDbPolyline::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }

OdResult OdDbPolyline::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // The move seen in the plane; the part along the normal is dropped.
  OdGeVector3d d = worldToOcs(m_normal) * offset;
  for (int i : indices) {
    if (i < 0 || static_cast<unsigned int>(i) >= m_vertices.size()) return eInvalidIndex;
    // Bulges are not touched, so an arc whose end moves keeps its sweep and changes its radius.
    m_vertices[i].point += OdGeVector2d(d.x, d.y);
  }
  return eOk;
}

OdResult OdDbPolyline::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick,
                                         const OdGePoint3d& last, const OdGeMatrix3d&, OdGePoint3dArray& points,
                                         OdIntArray&) const {
  OdGeMatrix3d m = ocsToWorld(m_normal, m_elevation);
  const std::vector<Seg2d>& segs = segments().all;
  switch (mode) {
    case OdDb::kOsModeEnd:
      for (const Vertex& v : m_vertices) points.append(to3d(m, v.point));
      break;
    case OdDb::kOsModeMid:
      // The middle is taken at half the fraction, so for an arc it lies on the arc and not on the
      // chord. Segments without length are passed over.
      for (const Seg2d& g : segs)
        if (g.length() > 0) points.append(to3d(m, g.at(0.5)));
      break;
    case OdDb::kOsModeCen:
      for (const Seg2d& g : segs)
        if (g.arc) points.append(to3d(m, g.c));
      break;
    case OdDb::kOsModeNear: {
      OdGePoint3d p;
      if (getClosestPointTo(pick, p) == eOk) points.append(p);
      break;
    }
    // The feet of perpendiculars from the last point, which is brought into the plane first.
    case OdDb::kOsModePerp: {
      OdGePoint3d q = worldToOcs(m_normal, m_elevation) * last;
      OdGePoint2d q2(q.x, q.y);
      for (const Seg2d& g : segs) {
        if (g.length() == 0) continue;
        double f = g.nearest(q2, true);
        if (g.arc) {
          // Both feet on the circle: towards and away from the point.
          OdGeVector2d v = q2 - g.c;
          // From the centre, all directions are perpendicular to the circle, so there is no
          // particular foot to offer.
          if (v.isZeroLength()) continue;
          for (OdGePoint2d p : {g.c + v.normal() * g.r, g.c - v.normal() * g.r}) {
            // The foot is on the circle but perhaps not on the arc. Asking for the nearest point
            // on the arc and comparing the two settles that.
            double h = g.nearest(p);
            if (g.at(h).distanceTo(p) < 1e-9 * (1 + g.r)) points.append(to3d(m, p));
          }
        } else if (f >= -1e-12 && f <= 1 + 1e-12) {
          points.append(to3d(m, g.at(f)));
        }
      }
      break;
    }
    default: break;
  }
  return eOk;
}

// Fields: version 1; closed, plinegen, constant width, elevation, thickness, normal, vertex count, then
// per vertex point, bulge, start width, end width, identifier.
OdResult OdDbPolyline::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  // The values must be read in the order in which dwgOutFields writes them; declarators in one
  // statement are evaluated from left to right, which keeps that order.
  bool closed = filer->rdBool(), plinegen = filer->rdBool();
  double cw = filer->rdDouble(), elev = filer->rdDouble(), th = filer->rdDouble();
  OdGeVector3d n = filer->rdVector3d();
  OdInt32 count = filer->rdInt32();
  // What cannot be replaced by a default refuses the read: a negative count, a normal that gives
  // no direction, an elevation that is not finite.
  if (count < 0 || n.isZeroLength() || !isFiniteVal(n) || !std::isfinite(elev)) return eInvalidInput;
  // Widths, bulges and a thickness the setters refuse keep the defaults, as in DXF.
  cw = takeFileNumber(filer, cw, 0.0, 43, DxfRange::kNotNegative);
  th = takeFileNumber(filer, th, m_thickness, 39);
  // A damaged count reserves little. The list grows as a new polyline's does (doubling), not by 8.
  OdArray<Vertex> verts(static_cast<unsigned int>(count < 4096 ? count : 4096), -100);
  // The filer's status is tested on each round, so a count larger than the data stops at the first
  // failed read.
  for (OdInt32 i = 0; i < count && filer->filerStatus() == eOk; ++i) {
    Vertex v;
    v.point = filer->rdPoint2d();
    v.bulge = takeFileNumber(filer, filer->rdDouble(), 0.0, 42);
    // A width that cannot be used falls back to the constant width read before, which is why cw
    // has to be settled ahead of this loop.
    v.startWidth = takeFileNumber(filer, filer->rdDouble(), cw, 40);
    v.endWidth = takeFileNumber(filer, filer->rdDouble(), cw, 41);
    v.id = filer->rdInt32();
    if (!isFiniteVal(v.point)) return eInvalidInput;
    verts.append(v);
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // From here on nothing can refuse the data, so the members change together or not at all.
  m_closed = closed;
  m_plinegen = plinegen;
  m_constantWidth = cw;
  m_elevation = elev;
  m_thickness = th;
  m_normal = keepUnit(n);
  m_vertices = std::move(verts);
  return eOk;
}

void OdDbPolyline::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrBool(m_closed);
  filer->wrBool(m_plinegen);
  filer->wrDouble(m_constantWidth);
  filer->wrDouble(m_elevation);
  filer->wrDouble(m_thickness);
  filer->wrVector3d(m_normal);
  filer->wrInt32(static_cast<OdInt32>(m_vertices.size()));
  for (const Vertex& v : m_vertices) {
    filer->wrPoint2d(v.point);
    filer->wrDouble(v.bulge);
    filer->wrDouble(v.startWidth);
    filer->wrDouble(v.endWidth);
    filer->wrInt32(v.id);
  }
}

void OdDbPolyline::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbPolyline"));
  filer->wrInt32(90, static_cast<OdInt32>(m_vertices.size()));
  // Group 70 adds 1 for closed and 128 for the linetype running through the vertices, so both
  // together write 129.
  filer->wrInt16(70, static_cast<OdInt16>((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)));
  double cw = 0.0;
  // If all widths agree, a single group 43 stands for them and groups 40 and 41 are left out for
  // each vertex.
  bool constant = getConstantWidth(cw);
  if (constant) filer->wrDouble(43, cw);
  if (filer->includesDefaultValues() || m_elevation != 0.0) filer->wrDouble(38, m_elevation);
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);  // as other writers: only when there is one
  // Identifiers are written for all vertices as soon as one differs from 0, and otherwise for
  // none.
  bool ids = hasVertexIdentifiers();
  for (const Vertex& v : m_vertices) {
    filer->wrPoint2d(10, v.point);
    if (!constant) {
      filer->wrDouble(40, v.startWidth);
      filer->wrDouble(41, v.endWidth);
    }
    if (v.bulge != 0.0 || filer->includesDefaultValues()) filer->wrDouble(42, v.bulge);
    if (ids) filer->wrInt32(91, v.id);
  }
  wrNormal(filer, m_normal);
}

OdResult OdDbPolyline::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbPolyline"))) return eBadDxfSequence;
  OdArray<Vertex> verts;
  double cw = 0.0;
  bool haveCw = false;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 90: {
        // The vertex count: room for them at once (a damaged count reserves no more than a little).
        OdInt32 n = filer->rdInt32();
        if (n > 0 && verts.isEmpty()) verts.reserve(static_cast<unsigned int>(n < 4096 ? n : 4096));
        break;
      }
      case 70: {
        int f = filer->rdInt16();
        m_closed = (f & 1) != 0;
        m_plinegen = (f & 128) != 0;
        break;
      }
      // Numbers the polyline's setters refuse leave it at its defaults.
      case 43:
        cw = rdDxfNumber(filer, 0.0, DxfRange::kNotNegative);
        haveCw = true;
        break;
      case 38: m_elevation = rdDxfNumber(filer, m_elevation); break;
      case 39: m_thickness = rdDxfNumber(filer, m_thickness); break;
      // Group 10 opens a new vertex, and the groups 40, 41, 42 and 91 that follow belong to it.
      // Its widths start as the constant width known by now, so 43 takes effect on vertices that
      // come after it.
      case 10: {
        Vertex v;
        filer->rdPoint2d(v.point);
        v.startWidth = v.endWidth = cw;
        verts.append(v);
        break;
      }
      // A width ahead of the first vertex has no owner. It is still read, so that the filer moves
      // on to the next group.
      case 40: if (!verts.isEmpty()) verts.last().startWidth = rdDxfNumber(filer, cw); else filer->rdDouble(); break;
      case 41: if (!verts.isEmpty()) verts.last().endWidth = rdDxfNumber(filer, cw); else filer->rdDouble(); break;
      case 42: if (!verts.isEmpty()) verts.last().bulge = rdDxfNumber(filer, 0.0); else filer->rdDouble(); break;
      case 91: if (!verts.isEmpty()) verts.last().id = filer->rdInt32(); else filer->rdInt32(); break;
      case 210: m_normal = rdNormal(filer, m_normal); break;
      default:
        filer->pushBackItem();
        // Leaves both the switch and the loop; the group put back belongs to the next reader.
        goto done;
    }
  }
done:
  // Nothing stands in for a vertex or a normal that is no number.
  if (!isFiniteVal(m_normal)) return eInvalidInput;
  for (const Vertex& v : verts)
    if (!isFiniteVal(v.point)) return eInvalidInput;
  // Without a group 43 the polyline keeps the constant width it had.
  if (haveCw) m_constantWidth = cw;
  // The list then grows as a new polyline's does (doubling), not by 8 at a time.
  m_vertices = std::move(verts);
  // The moved list brings its own growth setting with it, so the constructor's value has to be set
  // again.
  m_vertices.setGrowLength(-100);
  return eOk;
}
