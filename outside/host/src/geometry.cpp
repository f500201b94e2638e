// Host geometry conversions.
#include "OvGe.h"
#include "OvGeExtents2d.h"
#include "HostImpl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Ge/GeCurveCurveInt3d.h"

// Converts geometry between the host's OvGe classes and the kit's OdGe classes, and works on
// curves: where two meet, what one looks like without its ends, whether one has shrunk to a point
// or segment, and how a circle projects onto a plane. Intersection splits composites into members,
// trims straight segments to the other member's box, picks a method by the kinds of the pair, then
// sorts and merges the points. Functions that return an entity pointer allocate a new object and
// leave their input unchanged. The host tolerance is a reference to the kit's, so setting either
// one changes both.
OdGeTol& OvGeContext::gTol = OdGeContext::gTol;

namespace {

// A host entity of the kind of a kit entity: a copy through the host class of that kind.
template <class Host, class Kit>
Host* as(const Kit* e) {
  // Copy construction gives an object of its own, independent of e, which the receiver has to
  // delete.
  return new Host(*static_cast<const Kit*>(e));
}

}  // namespace

namespace AsOvGe {

OvGePoint3d point3d(const OdGePoint3d& point) { return OvGePoint3d(point); }
OvGePoint2d point2d(const OdGePoint2d& point) { return OvGePoint2d(point); }
OvGeVector3d vector3d(const OdGeVector3d& vector) { return OvGeVector3d(vector); }
OvGePoint3dArray point3dArray(const OdGePoint3dArray& points) { return points; }
OvGeDoubleArray doubleArray(const OdGeDoubleArray& values) { return values; }
OvGeMatrix3d matrix3d(const OdGeMatrix3d& matrix) { return OvGeMatrix3d(matrix); }

// Dispatches on the exact type() so that each static_cast names the class the entity really has; a
// wrong pairing of case and cast would read a foreign layout. Null gives null, and any other
// result is a new object for the caller to delete.
OvGeEntity3d* entity3d(const OdGeEntity3d* e) {
  if (!e) return nullptr;
  switch (e->type()) {
    case OdGe::kLine3d: return as<OvGeLine3d>(static_cast<const OdGeLine3d*>(e));
    case OdGe::kLineSeg3d: return as<OvGeLineSeg3d>(static_cast<const OdGeLineSeg3d*>(e));
    case OdGe::kRay3d: return as<OvGeRay3d>(static_cast<const OdGeRay3d*>(e));
    case OdGe::kCircArc3d: return as<OvGeCircArc3d>(static_cast<const OdGeCircArc3d*>(e));
    case OdGe::kEllipArc3d: return as<OvGeEllipArc3d>(static_cast<const OdGeEllipArc3d*>(e));
    case OdGe::kNurbCurve3d: return as<OvGeNurbCurve3d>(static_cast<const OdGeNurbCurve3d*>(e));
    case OdGe::kPolyline3d: return as<OvGePolyline3d>(static_cast<const OdGePolyline3d*>(e));
    case OdGe::kCompositeCurve3d: return as<OvGeCompositeCurve3d>(static_cast<const OdGeCompositeCurve3d*>(e));
    case OdGe::kPlane: return as<OvGePlane>(static_cast<const OdGePlane*>(e));
    // Kinds without a case, such as surfaces other than planes, still come back as a copy, made by
    // the entity itself rather than through a host class.
    default: return e->copy();
  }
}

// Works as entity3d does, but singles out just lines, segments and circular arcs; other 2-D kinds,
// elliptical arcs among them, go through copy().
OvGeEntity2d* entity2d(const OdGeEntity2d* e) {
  if (!e) return nullptr;
  switch (e->type()) {
    case OdGe::kLine2d: return as<OvGeLine2d>(static_cast<const OdGeLine2d*>(e));
    case OdGe::kLineSeg2d: return as<OvGeLineSeg2d>(static_cast<const OdGeLineSeg2d*>(e));
    case OdGe::kCircArc2d: return as<OvGeCircArc2d>(static_cast<const OdGeCircArc2d*>(e));
    default: return e->copy();
  }
}

}  // namespace AsOvGe

namespace AsOdGe {

OdGePoint3d point3d(const OvGePoint3d& point) { return point; }
OdGePoint2d point2d(const OvGePoint2d& point) { return point; }
OdGeVector3d vector3d(const OvGeVector3d& vector) { return vector; }
OdGePoint3dArray point3dArray(const OvGePoint3dArray& points) { return points; }
OdGeMatrix3d matrix3d(const OvGeMatrix3d& matrix) { return matrix; }

// The way back: the cast to the kit class comes before the copy, so the new object is a plain kit
// entity holding the kit part of e. A kind added to AsOvGe::entity3d needs its case here too if it
// is to make the round trip this way.
OdGeEntity3d* entity3d(const OvGeEntity3d* e) {
  if (!e) return nullptr;
  switch (e->type()) {
    case OdGe::kLine3d: return new OdGeLine3d(*static_cast<const OdGeLine3d*>(e));
    case OdGe::kLineSeg3d: return new OdGeLineSeg3d(*static_cast<const OdGeLineSeg3d*>(e));
    case OdGe::kRay3d: return new OdGeRay3d(*static_cast<const OdGeRay3d*>(e));
    case OdGe::kCircArc3d: return new OdGeCircArc3d(*static_cast<const OdGeCircArc3d*>(e));
    case OdGe::kEllipArc3d: return new OdGeEllipArc3d(*static_cast<const OdGeEllipArc3d*>(e));
    case OdGe::kNurbCurve3d: return new OdGeNurbCurve3d(*static_cast<const OdGeNurbCurve3d*>(e));
    case OdGe::kPolyline3d: return new OdGePolyline3d(*static_cast<const OdGePolyline3d*>(e));
    case OdGe::kCompositeCurve3d: return new OdGeCompositeCurve3d(*static_cast<const OdGeCompositeCurve3d*>(e));
    case OdGe::kPlane: return new OdGePlane(*static_cast<const OdGePlane*>(e));
    default: return e->copy();
  }
}

}  // namespace AsOdGe

namespace {

bool isLinear(const OdGeCurve3d& c) { return c.isKindOf(OdGe::kLinearEnt3d); }
// Segments are linear as well but have ends, so they are left out here; callers use this test to
// decide whether a curve's own box can serve for clipping.
bool isUnboundedLinear(const OdGeCurve3d& c) { return c.type() == OdGe::kLine3d || c.type() == OdGe::kRay3d; }

// A segment of an unbounded straight curve long enough to cross everything of the box.
OdGeLineSeg3d clipToBox(const OdGeLinearEnt3d& line, const OdGeBoundBlock3d& box) {
  // The reach covers any point of the box seen from the base point: the distance to the box's
  // middle plus the whole diagonal, plus one so that it is not zero for a box of no size. With a
  // diagonal of 10 and a base 50 from the middle it is 61, so a line becomes a segment 122 long
  // and a ray one 61 long. This counts on direction() having unit length.
  OdGePoint3d lo, hi;
  box.getMinMaxPoints(lo, hi);
  const OdGePoint3d mid = lo + (hi - lo) * 0.5;
  const double reach = (hi - lo).length() + line.pointOnLine().distanceTo(mid) + 1.0;
  const OdGeVector3d dir = line.direction();
  const OdGePoint3d base = line.pointOnLine();
  // A ray keeps its own start, since stretching it backwards would yield hits that are not on it.
  const OdGePoint3d from = line.type() == OdGe::kRay3d ? base : base - dir * reach;
  return OdGeLineSeg3d(from, base + dir * reach);
}

// Here n is the hit count the kit reported: with 1 just p1 is meaningful, and with 0 neither point
// is taken.
void append(OdGePoint3dArray& points, int n, const OdGePoint3d& p1, const OdGePoint3d& p2) {
  if (n > 0) points.append(p1);
  if (n > 1) points.append(p2);
}

}  // namespace

namespace ovhost {

// The part of a straight piece inside the box (grown by one unit), so that far-reaching pieces meet
// nearby curves without losing precision; false when it misses the box.
bool clipSegment(const OdGeLineSeg3d& seg, const OdGeBoundBlock3d& box, OdGeLineSeg3d& out) {
  // Narrows the parameter range t0..t1 of a + d * t axis by axis. A segment from x = -10 to 10
  // against a box from 0 to 2 has grown limits -1 and 3, so t runs from 9/20 = 0.45 to 13/20 =
  // 0.65 and the piece kept goes from x = -1 to 3. On false, out is left as it was.
  OdGePoint3d lo, hi;
  box.getMinMaxPoints(lo, hi);
  const OdGePoint3d a = seg.startPoint();
  const OdGeVector3d d = seg.endPoint() - a;
  double t0 = 0.0, t1 = 1.0;
  const double from[3] = {a.x, a.y, a.z}, dir[3] = {d.x, d.y, d.z};
  const double mins[3] = {lo.x - 1.0, lo.y - 1.0, lo.z - 1.0}, maxs[3] = {hi.x + 1.0, hi.y + 1.0, hi.z + 1.0};
  for (int k = 0; k < 3; ++k) {
    // With no movement along this axis a division by zero would follow, so the start alone
    // decides. A segment of zero length takes this branch on all three axes.
    if (dir[k] == 0.0) {
      if (from[k] < mins[k] || from[k] > maxs[k]) return false;
      continue;
    }
    double u = (mins[k] - from[k]) / dir[k], v = (maxs[k] - from[k]) / dir[k];
    // A segment running towards smaller coordinates meets the upper limit first, so entry and exit
    // are put in order before the range is narrowed.
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    // Equality passes: a segment that just touches the grown box gives a piece of zero length and
    // still counts as a hit.
    if (t0 > t1) return false;
  }
  out.set(a + d * t0, a + d * t1);
  return true;
}

}  // namespace ovhost

namespace {

// Two pieces that are not composites.
bool intersectPieces(const OdGeCurve3d& curve, const OdGeCurve3d& other, OdGePoint3dArray& points, const OdGeTol& tol) {
  // Goes from the most specific method to the most general: two straight curves, then a conic with
  // a straight curve, then the numeric intersector. Found points are added to what points already
  // holds, and false means that nothing was added.
  if (isLinear(curve) && isLinear(other)) {
    OdGePoint3d p;
    if (!static_cast<const OdGeLinearEnt3d&>(curve).intersectWith(static_cast<const OdGeLinearEnt3d&>(other), p, tol))
      return false;
    points.append(p);
    return true;
  }
  // Conics meet straight curves exactly, bounded or not.
  const OdGeCurve3d* conic = nullptr;
  // Left null together with conic when the pair is not one conic and one straight curve, which
  // sends it on to the general case.
  const OdGeLinearEnt3d* line = nullptr;
  if (isLinear(other) && (curve.type() == OdGe::kCircArc3d || curve.type() == OdGe::kEllipArc3d)) {
    conic = &curve;
    line = static_cast<const OdGeLinearEnt3d*>(&other);
  } else if (isLinear(curve) && (other.type() == OdGe::kCircArc3d || other.type() == OdGe::kEllipArc3d)) {
    conic = &other;
    line = static_cast<const OdGeLinearEnt3d*>(&curve);
  }
  if (conic) {
    int n = 0;
    OdGePoint3d p1, p2;
    bool hit = conic->type() == OdGe::kCircArc3d
                   ? static_cast<const OdGeCircArc3d*>(conic)->intersectWith(*line, n, p1, p2, tol)
                   : static_cast<const OdGeEllipArc3d*>(conic)->intersectWith(*line, n, p1, p2, tol);
    if (!hit || n == 0) return false;
    // The conic reports its points in an order of its own. When the first curve is the straight
    // one, two hits are swapped if needed so that they follow its parameter.
    if (conic == &other && n == 2 && curve.paramOf(p2, tol) < curve.paramOf(p1, tol)) std::swap(p1, p2);
    append(points, n, p1, p2);
    return true;
  }
  // Everything else on bounded curves; an unbounded straight curve is cut to the other's box.
  OdGeLineSeg3d cut1, cut2;
  // At most one of the two is cut below, because a pair of straight curves has already returned.
  // The cut segments are declared outside the branches since c1 and c2 may point at them until the
  // intersector is done.
  const OdGeCurve3d* c1 = &curve;
  const OdGeCurve3d* c2 = &other;
  if (isUnboundedLinear(curve)) {
    cut1 = clipToBox(static_cast<const OdGeLinearEnt3d&>(curve), other.boundBlock());
    c1 = &cut1;
  }
  if (isUnboundedLinear(other)) {
    cut2 = clipToBox(static_cast<const OdGeLinearEnt3d&>(other), curve.boundBlock());
    c2 = &cut2;
  }
  OdGeCurveCurveInt3d inter(*c1, *c2, tol);
  if (inter.numIntPoints() == 0) return false;
  for (int i = 0; i < inter.numIntPoints(); ++i) points.append(inter.intPoint(i));
  return true;
}

// Gives callers one loop for both cases: a plain curve becomes a list of one. The list then points
// at c itself, so c has to outlive it.
void members(const OdGeCurve3d& c, OdArray<const OdGeCurve3d*>& out) {
  if (c.type() == OdGe::kCompositeCurve3d)
    static_cast<const OdGeCompositeCurve3d&>(c).getCurveList(out);
  else
    out.append(&c);
}

}  // namespace

namespace OvGeCurves {

// The result is ordered by member of the first curve and, within a member, by its parameter.
// Swapping the two arguments therefore can change the order of the points.
bool intersectWith(const OvGeCurve3d& curve, const OvGeCurve3d& other, OvGePoint3dArray& points,
                   const OvGeTol& tol) {
  // Piece by piece along the first curve; straight pieces are cut to the other piece's surroundings first.
  OdArray<const OdGeCurve3d*> first, second;
  members(curve, first);
  members(other, second);
  // Collected apart from the caller's array, so duplicates are dropped among the new points only;
  // what points held before is neither compared nor removed.
  OdGePoint3dArray found;
  for (const OdGeCurve3d* a : first) {
    OdGePoint3dArray here;
    for (const OdGeCurve3d* b : second) {
      OdGeLineSeg3d ca, cb;
      const OdGeCurve3d* pa = a;
      const OdGeCurve3d* pb = b;
      // Clipping needs a box of finite size, which a line or ray does not have, so against those
      // the segment stays whole. A segment that misses the box cannot meet b, and the pair is
      // skipped.
      if (a->type() == OdGe::kLineSeg3d && !isUnboundedLinear(*b)) {
        if (!ovhost::clipSegment(*static_cast<const OdGeLineSeg3d*>(a), b->boundBlock(), ca)) continue;
        pa = &ca;
      }
      if (b->type() == OdGe::kLineSeg3d && !isUnboundedLinear(*a)) {
        if (!ovhost::clipSegment(*static_cast<const OdGeLineSeg3d*>(b), a->boundBlock(), cb)) continue;
        pb = &cb;
      }
      intersectPieces(*pa, *pb, here, tol);
    }
    // Along this piece, in its own parameter order.
    std::sort(here.begin(), here.end(),
              [&](const OdGePoint3d& p, const OdGePoint3d& q) { return a->paramOf(p, tol) < a->paramOf(q, tol); });
    for (const OdGePoint3d& p : here) {
      bool seen = false;
      // A corner shared by two members is hit once for each of them. A line through the joint of
      // two segments would otherwise be reported twice at the same place.
      for (const OdGePoint3d& q : found) seen = seen || p.isEqualTo(q, tol);
      if (!seen) found.append(p);
    }
  }
  if (found.isEmpty()) return false;
  points.append(found);
  return true;
}

// Returns a new curve in every case, also when there is nothing to extend, so the caller deletes
// it without asking which case applied.
OvGeCurve3d* getInfiniteCurve(const OvGeCurve3d& curve) {
  switch (curve.type()) {
    case OdGe::kLine3d:
    case OdGe::kLineSeg3d:
    case OdGe::kRay3d: {
      const auto& l = static_cast<const OdGeLinearEnt3d&>(curve);
      return new OvGeLine3d(l.pointOnLine(), l.direction());
    }
    case OdGe::kCircArc3d: {
      const auto& a = static_cast<const OdGeCircArc3d&>(curve);
      // The start and end angles of the arc are not passed on, which is what turns a partial arc
      // into the whole circle; the elliptical case does the same.
      return new OvGeCircArc3d(a.center(), a.normal(), a.refVec(), a.radius());
    }
    case OdGe::kEllipArc3d: {
      const auto& e = static_cast<const OdGeEllipArc3d&>(curve);
      return new OvGeEllipArc3d(e.center(), e.majorAxis(), e.minorAxis(), e.majorRadius(), e.minorRadius());
    }
    case OdGe::kCompositeCurve3d: {
      const auto& c = static_cast<const OdGeCompositeCurve3d&>(curve);
      OdArray<OdGeCurve3d*> members;
      // Copies, because the end segments are changed in place below and the source curve is const.
      for (int i = 0; i < c.numCurves(); ++i) members.append(c.curveAt(i).copy());
      if (members.isEmpty()) return new OvGeCompositeCurve3d();
      const OdGeBoundBlock3d box = c.boundBlock();
      OdGePoint3d lo, hi;
      box.getMinMaxPoints(lo, hi);
      // A composite cannot hold an unbounded member next to others in a useful way, so its
      // straight ends are made very long instead. For a diagonal of 9 the reach is 1e6 * 10 = 1e7.
      const double reach = 1e6 * ((hi - lo).length() + 1.0);
      OdGeCurve3d* first = members[0];
      OdGeCurve3d* last = members[members.size() - 1];
      if (first->type() == OdGe::kLineSeg3d) {
        auto* s = static_cast<OdGeLineSeg3d*>(first);
        const OdGePoint3d a = s->startPoint(), b = s->endPoint();
        // A segment of zero length has no direction to extend along and is kept as it is.
        if (!(b - a).isZeroLength()) s->set(a - (b - a).normal() * reach, b);
      }
      if (last->type() == OdGe::kLineSeg3d) {
        auto* s = static_cast<OdGeLineSeg3d*>(last);
        // The end points are read afresh: with a single member, first and last are the same
        // segment, whose start was moved just above. A segment from 0 to 1 first becomes -2e6 to 1
        // and then -2e6 to 2000001.
        const OdGePoint3d a = s->startPoint(), b = s->endPoint();
        if (!(b - a).isZeroLength()) s->set(a, b + (b - a).normal() * reach);
      }
      return new OvGeCompositeCurve3d(members);
    }
    default:
      return curve.copy();
  }
}

}  // namespace OvGeCurves

namespace {

// Every point of a bounded curve within tol of its box's first corner.
template <class Curve>
bool collapsesToPoint(const Curve& curve, const OdGeTol& tol) {
  OdGeInterval iv;
  curve.getInterval(iv);
  // Tested before the box is asked for, since an endless curve has no finite box to measure.
  if (!iv.isBounded()) return false;
  const auto box = curve.boundBlock();
  return box.minPoint().distanceTo(box.maxPoint()) <= tol.equalPoint();
}

}  // namespace

namespace OvGeCurves {

// Sets degenerateType just when it returns true; on false the caller's value stays. Circles are
// judged by radius alone, so an arc with a large radius and a tiny sweep is not degenerate here.
bool isDegenerate(const OdGeEntity3d& entity, OdGe::EntityId& degenerateType, const OdGeTol& tol) {
  switch (entity.type()) {
    case OdGe::kCircArc3d:
      if (static_cast<const OdGeCircArc3d&>(entity).radius() > tol.equalPoint()) return false;
      break;
    case OdGe::kEllipArc3d: {
      const auto& e = static_cast<const OdGeEllipArc3d&>(entity);
      const bool major = std::fabs(e.majorRadius()) > tol.equalPoint();
      const bool minor = std::fabs(e.minorRadius()) > tol.equalPoint();
      if (major && minor) return false;
      // One radius gone leaves the ellipse flat, both gone leave a point. With a point tolerance
      // of 0.001, radii 5 and 0.0002 give kLineSeg3d, while 0.0005 and 0.0002 fall through to
      // kPointEnt3d.
      if (major || minor) {
        degenerateType = OdGe::kLineSeg3d;
        return true;
      }
      break;
    }
    case OdGe::kLine3d:
    case OdGe::kRay3d:
    case OdGe::kPlane:
      return false;
    default:
      if (!entity.isKindOf(OdGe::kCurve3d) || !collapsesToPoint(static_cast<const OdGeCurve3d&>(entity), tol))
        return false;
  }
  degenerateType = OdGe::kPointEnt3d;
  return true;
}

// The kind test stands before the cast to OdGeCurve2d in the condition, so that entities which are
// not curves never reach it.
bool isDegenerate(const OdGeEntity2d& entity, OdGe::EntityId& degenerateType, const OdGeTol& tol) {
  if (entity.type() == OdGe::kCircArc2d) {
    if (static_cast<const OdGeCircArc2d&>(entity).radius() > tol.equalPoint()) return false;
  } else if (!entity.isKindOf(OdGe::kCurve2d) || entity.type() == OdGe::kLine2d ||
             !collapsesToPoint(static_cast<const OdGeCurve2d&>(entity), tol)) {
    return false;
  }
  degenerateType = OdGe::kPointEnt2d;
  return true;
}

}  // namespace OvGeCurves

// The projection is affine, so the circle c + r (u cos a + v sin a) goes to c' + A cos a + B sin a with
// the conjugate half-diameters A and B; the ellipse's axes are the extremes of that over a.
OdGeEntity3d* OvGeCircArc3d::project(const OdGePlane& projectionPlane, const OdGeVector3d& projectDirection,
                                     const OdGeTol& tol) const {
  const OdGeVector3d n = projectionPlane.normal().normal();
  const double across = projectDirection.dotProduct(n);
  // The division by across below needs a direction that leaves the plane. The limit is scaled by
  // the direction's length, so the test depends on the angle and not on how long the vector is.
  if (projectDirection.isZeroLength(tol) || std::fabs(across) <= tol.equalVector() * projectDirection.length())
    return nullptr;
  const OdGePoint3d origin = projectionPlane.pointOnPlane();
  // Removes the part of w along the normal by moving along the projection direction. With normal
  // (0,0,1) and direction (1,0,1), w = (0,0,2) becomes (0,0,2) - (2,0,2) = (-2,0,0), which lies in
  // the plane.
  auto alongToPlane = [&](const OdGeVector3d& w) { return w - projectDirection * (w.dotProduct(n) / across); };
  const OdGePoint3d c = center() - projectDirection * ((center() - origin).dotProduct(n) / across);
  const OdGeVector3d u = refVec(), v = normal().crossProduct(refVec());
  const OdGeVector3d a = alongToPlane(u) * radius(), b = alongToPlane(v) * radius();
  // Half-diameters of length 1 and 2 at right angles give atan2(0, -3) = pi, so t0 is pi/2 and the
  // longer one becomes the major axis. The angles of the arc have to shift by the same t0 to name
  // the same points.
  const double t0 = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.dotProduct(a) - b.dotProduct(b));
  const OdGeVector3d major = a * std::cos(t0) + b * std::sin(t0);
  const OdGeVector3d minor = b * std::cos(t0) - a * std::sin(t0);
  if (major.isZeroLength(tol)) return nullptr;
  if (minor.length() > tol.equalPoint())
    return new OvGeEllipArc3d(c, major.normal(), minor.normal(), major.length(), minor.length(),
                              startAng() - t0, endAng() - t0);
  // Flat: the arc's points run to and fro along the major axis, as far as cos(angle - t0) goes over it.
  const double from = startAng() - t0, to = endAng() - t0;
  double lo = std::min(std::cos(from), std::cos(to)), hi = std::max(std::cos(from), std::cos(to));
  const double pi = 3.14159265358979323846;
  // Between its ends the cosine turns only at multiples of pi, so those inside the sweep are
  // checked as well. From -pi/4 to pi/4 both ends give 0.707, but k = 0 raises hi to 1.
  for (double k = std::ceil(from / pi); k * pi <= to; k += 1.0) {
    const double extreme = std::cos(k * pi);
    lo = std::min(lo, extreme);
    hi = std::max(hi, extreme);
  }
  return new OvGeLineSeg3d(c + major * lo, c + major * hi);
}

// Brings start into 0 up to a full turn and end to more than start, by at most one turn. From
// -pi/2 and pi/2 it makes 3pi/2 and 5pi/2. Equal angles become a full turn, not an empty arc, and
// values that are not finite are left alone.
void normalizeAngle(double& start, double& end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  const double turn = 2.0 * M_PI;
  double span = std::fmod(end - start, turn);
  if (span <= 0.0) span += turn;
  start = std::fmod(start, turn);
  if (start < 0.0) start += turn;
  // Adding a turn to a tiny negative start can round to exactly one turn, which lies outside the
  // range.
  if (start >= turn) start = 0.0;
  end = start + span;
}

// ---- 2-D extents

OvGeExtents2d::OvGeExtents2d(const OvGePoint2d& first, const OvGePoint2d& second)
    : m_min(std::min(first.x, second.x), std::min(first.y, second.y)),
      m_max(std::max(first.x, second.x), std::max(first.y, second.y)) {}

// Borders count as inside, so extents contain themselves.
bool OvGeExtents2d::IsOtherInside(const OvGeExtents2d& other) const {
  return other.m_min.x >= m_min.x && other.m_min.y >= m_min.y && other.m_max.x <= m_max.x && other.m_max.y <= m_max.y;
}

// Touching is enough: x ranges 0 to 2 and 2 to 4 intersect if the y ranges meet too.
bool OvGeExtents2d::isIntersecting(const OvGeExtents2d& other) const {
  return other.m_min.x <= m_max.x && other.m_max.x >= m_min.x && other.m_min.y <= m_max.y && other.m_max.y >= m_min.y;
}
