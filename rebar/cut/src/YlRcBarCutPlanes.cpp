// The bar against the view's two planes: its polyline split where it crosses the cut plane and the depth
// plane, its vertices in the slab between them marked, its crossings with the cut plane kept as cut
// points; the scheme line of a bar seen edge-on; and the computed points carried into the view.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "BarCutGeometry.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLine3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarVertex.h"
#include "YlRcFormworkCut.h"

using namespace BarCutGeometry;

namespace {

constexpr double kOnPosition = 1e-10;  // a point this close to a plane lies on it
constexpr double kShortest = 0.001;    // shorter segments are never split
constexpr double kOnPlane = 1e-4;      // the scheme search's points on a plane
constexpr double kExitOnPlane = 1e-6;  // a run whose last vertex lies this close to a plane leaves there

OdGePoint3d workingPoint(const YlRcBarVertexArray* list, int i) { return list->getAt(i)->axisPoint; }

// The angle of a point of the arc's circle from its reference vector about its normal, in [0, 2 pi).
double angleOn(const OdGeCircArc3d& arc, const OdGePoint3d& point) {
  return arc.refVec().angleTo(point - arc.center(), arc.normal());
}

// The arc's parameter at a point the kit found on it, the order the kit gives its crossings in: the angle
// taken into the arc's turn, one past the end but nearer the start (let in by the kit's tolerance just
// before the start) below the start. The angle from the reference vector alone wraps there, and between
// the crossings of an arc whose angles run past a whole turn.
double angleAlong(const OdGeCircArc3d& arc, const OdGePoint3d& point) {
  const double from = arc.startAng(), to = arc.endAng();
  double turn = std::fmod(angleOn(arc, point) - from, Oda2PI);
  if (turn < 0.0) turn += Oda2PI;
  const double a = from + turn;
  return a > to && a - to > from + Oda2PI - a ? a - Oda2PI : a;
}

// The arc's middle: the second of three points the kit samples, which it spaces evenly in the parameter;
// taken at that parameter, with no list of samples made for each split.
OdGePoint3d middleOf(const OdGeCircArc3d& arc) {
  OdGeInterval range;
  arc.getInterval(range);
  if (!range.isBounded()) return arc.startPoint();
  const double from = range.lowerBound(), to = range.upperBound();
  return arc.evalPoint(from + (to - from) / 2.0);
}

// Where the arc meets the line along which its plane meets the other plane, worked out about the arc's
// centre. The kit's line runs through its point nearest the drawing's origin, and its tests of the line
// against the arc's plane are absolute: kilometres away the rounding of the coordinates, swung by that
// distance, would put a crossing off the arc or find none.
bool arcMeetsPlane(const OdGeCircArc3d& arc, const OdGePlane& arcPlane, const OdGePlane& plane, const OdGeTol& tol,
                   int& k, OdGePoint3d& x1, OdGePoint3d& x2) {
  const OdGeVector3d shift = arc.center().asVector();
  const OdGePlane near(arcPlane.pointOnPlane() - shift, arcPlane.normal());
  OdGeLine3d line;
  if (!near.intersectWith(OdGePlane(plane.pointOnPlane() - shift, plane.normal()), line, kT5)) return false;
  OdGeCircArc3d local(arc);
  local.transformBy(OdGeMatrix3d::translation(-shift));
  k = 0;
  if (!local.intersectWith(line, k, x1, x2, tol)) return false;
  x1 += shift;
  x2 += shift;
  return true;
}

OdGeCircArc3d partOf(const OdGeCircArc3d& arc, double from, double to) {
  return OdGeCircArc3d(arc.center(), arc.normal(), arc.refVec(), arc.radius(), from, to);
}

// A unit vector, or the zero vector for a zero one.
OdGeVector3d unitOf(const OdGeVector3d& v) { return v.isZeroLength() ? OdGeVector3d() : v.normal(); }

// Whether the plane crosses the piece of the bar as the scheme search asks it: a piece with both ends,
// 0.001 long at least, and square to the plane. The pieces are the segments between the vertices: an
// unbounded line has no ends, and the test would never pass.
bool crosses(const OdGePlane& plane, const OdGeLinearEnt3d& line) {
  OdGePoint3d start, end;
  if (!line.hasStartPoint(start) || !line.hasEndPoint(end)) return false;
  if (start.distanceTo(end) < kShortest) return false;
  return plane.isPerpendicularTo(line, kT5);
}

bool onPlane(const OdGePlane& plane, const OdGePoint3d& p) { return std::fabs(plane.signedDistanceTo(p)) < kOnPlane; }

// Quick answers for the pieces far from a plane, which are most of a bar: each is a plain no only where
// the kit's own test would surely say no, with a margin far above its tolerances (1e-5) and the rounding
// of coordinates of any size; every other piece goes to the kit as before, so no result changes.
constexpr double kClear = 1e-3;

double sizeOf(const OdGePoint3d& p) { return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z); }

// A plane's origin and normal taken once for many distances, each as the kit's signed distance works it out.
struct PlaneValues {
  explicit PlaneValues(const OdGePlane& plane) : origin(plane.pointOnPlane()), normal(plane.normal()) {}
  double distanceTo(const OdGePoint3d& p) const { return (p - origin).dotProduct(normal); }
  OdGePoint3d origin;
  OdGeVector3d normal;
};

double marginFor(const PlaneValues& plane, double size) { return kClear + 1e-9 * (size + sizeOf(plane.origin)); }

// False when both ends of the segment lie clearly on one side of the plane.
bool segmentMayMeet(const PlaneValues& plane, const OdGePoint3d& a, const OdGePoint3d& b) {
  const double da = plane.distanceTo(a), db = plane.distanceTo(b);
  const double margin = marginFor(plane, std::max(sizeOf(a), sizeOf(b)));
  return !((da > margin && db > margin) || (da < -margin && db < -margin));
}

// The circle through three points, as far as a quick answer needs it; none for points near one line,
// whose circle the rounding moves too far.
struct Circle {
  OdGePoint3d centre;
  OdGeVector3d axis;
  double radius = 0.0;
  bool known = false;
};

Circle circleThrough(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2) {
  Circle c;
  const OdGeVector3d u = p1 - p0, w = p2 - p0;
  const OdGeVector3d n = u.crossProduct(w);
  // Squares compared and one root a length: a quick answer asks this of every arc of every cut.
  const double uu = u.lengthSqrd(), ww = w.lengthSqrd(), nn = n.lengthSqrd();
  if (!(nn > 1e-12 * uu * ww)) return c;
  c.centre = p0 + (w.crossProduct(n) * uu + n.crossProduct(u) * ww) * (0.5 / nn);
  c.axis = n * (1.0 / std::sqrt(nn));
  c.radius = std::sqrt(
      std::max({(c.centre - p0).lengthSqrd(), (c.centre - p1).lengthSqrd(), (c.centre - p2).lengthSqrd()}));
  c.known = std::isfinite(c.radius) && std::isfinite(sizeOf(c.centre));
  return c;
}

// False when the whole circle lies clearly on one side of the plane: no arc of it meets the plane. The
// circle reaches from its centre towards the plane by its radius times the sine of the planes' angle.
bool circleMayMeet(const PlaneValues& plane, const Circle& c) {
  if (!c.known) return true;
  const double reach = c.radius * c.axis.crossProduct(plane.normal).length();
  const double margin = marginFor(plane, sizeOf(c.centre) + c.radius) + 1e-9 * c.radius;
  return !(std::fabs(plane.distanceTo(c.centre)) > reach + margin);
}

// False when the point lies clearly off the line through a and b (the kit's test is within 1e-10).
bool mayBeOnLine(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& p) {
  const OdGeVector3d u = b - a;
  const double limit = kClear + 1e-9 * (sizeOf(a) + sizeOf(b) + sizeOf(p));
  return !(u.crossProduct(p - a).lengthSqrd() > limit * limit * u.lengthSqrd());
}

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(const OdGePoint3d& a, const OdGePoint3d& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }

// What the splits work out of an arc's three points, whichever plane they meet it with: the walk through
// the slab asks each arc once for the cut plane and once for the depth plane. Kept for the last three
// points asked (and the kit's tolerance then); the circle, the kit's arc and its plane only once asked for.
struct ArcSeen {
  OdGePoint3d p[3];
  double pointTol = 0.0, vectorTol = 0.0;
  bool held = false;
  bool straight = false;  // the third point on the line through the first two
  OdGeVector3d across;    // (p1 - p0) x (p2 - p0), square to the points' plane
  double acrossSq = 0.0;
  double diameter = 0.0;  // of the circle through the points; not finite for points on one line
  bool circleMade = false;
  Circle circle;
  int built = 0;  // 1 the kit's arc and its plane are built, -1 the kit builds no arc, 0 not asked yet
  OdGeCircArc3d arc;
  OdGePlane plane;
};

ArcSeen& arcSeen(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2) {
  static ArcSeen seen;
  if (seen.held && same(seen.p[0], p0) && same(seen.p[1], p1) && same(seen.p[2], p2) &&
      same(seen.pointTol, OdGeContext::gTol.equalPoint()) && same(seen.vectorTol, OdGeContext::gTol.equalVector()))
    return seen;
  seen.held = false;
  seen.straight = mayBeOnLine(p0, p1, p2) && OdGeLine3d(p0, p1).isOn(p2);
  const OdGeVector3d u = p1 - p0, w = p2 - p0;
  seen.across = u.crossProduct(w);
  seen.acrossSq = seen.across.lengthSqrd();
  // Its sides' lengths multiplied over twice the triangle's area.
  seen.diameter = std::sqrt(u.lengthSqrd() * w.lengthSqrd() * (p2 - p1).lengthSqrd() / seen.acrossSq);
  seen.circleMade = false;
  seen.built = 0;
  seen.p[0] = p0;
  seen.p[1] = p1;
  seen.p[2] = p2;
  seen.pointTol = OdGeContext::gTol.equalPoint();
  seen.vectorTol = OdGeContext::gTol.equalVector();
  seen.held = true;
  return seen;
}

const Circle& circleOf(ArcSeen& seen) {
  if (!seen.circleMade) {
    seen.circle = circleThrough(seen.p[0], seen.p[1], seen.p[2]);
    seen.circleMade = true;
  }
  return seen.circle;
}

// False when the arc lies clearly on one side of the plane, told from its first point alone, with no root
// or centre worked out: no point of its circle lies farther from that point than the diameter, and along
// the points' plane the distance to the plane changes by the sine of the planes' angle per unit at most.
bool nearEnoughToMeet(const PlaneValues& plane, const ArcSeen& seen) {
  if (!std::isfinite(seen.diameter)) return true;
  const double d = std::fabs(plane.distanceTo(seen.p[0]));
  const double margin = marginFor(plane, sizeOf(seen.p[0]) + 2.0 * seen.diameter) + 1e-9 * seen.diameter;
  if (!(d > margin)) return true;
  const double reachSq =
      seen.diameter * seen.diameter * seen.across.crossProduct(plane.normal).lengthSqrd() / seen.acrossSq;
  return !((d - margin) * (d - margin) > reachSq);
}

// The kit's arc through the three points and its plane; false when the kit builds no arc through them.
bool builtArc(ArcSeen& seen) {
  if (seen.built == 0) {
    if (!arcThrough(seen.p[0], seen.p[1], seen.p[2], seen.arc)) {
      seen.built = -1;
    } else {
      seen.plane = OdGePlane(seen.arc.center(), seen.arc.normal());
      seen.built = 1;
    }
  }
  return seen.built > 0;
}

}  // namespace

OdGePoint3d BarCutGeometry::ArcPointTowardChord(const OdGeCircArc3d& arc, const OdGePoint3d& a, const OdGePoint3d& b,
                                                const OdGePoint3d& centre, double distance) {
  const OdGeVector3d toChord = a + (b - a) * 0.5 - centre;
  if (toChord.isZeroLength()) return middleOf(arc);
  const OdGePoint3d toward = centre + toChord.normal() * distance;
  return arc.isOn(toward, kT5) ? toward : centre - toChord.normal() * distance;
}

namespace {
// The depth plane takes the cut plane's normal when the two are not codirectional: a point between the
// planes then has distances of opposite signs to them. The plane so changed is kept as a read of it gives
// it back, like every other change of it.
void alignDepth(const OdGePlane& cut, OdGePlane& depth, YlRcReadNormal& depthRead) {
  if (depth.normal().isCodirectionalTo(cut.normal())) return;
  depth.set(depth.pointOnPlane(), cut.normal());
  KeepPlaneAsRead(depth, depthRead);
}

// Whether the point at the distance from the plane lies on it.
bool onByPosition(const PlaneValues& plane, double distance, const OdGePoint3d& p) {
  return std::fabs(distance) < kOnPosition + RoundingOf(p, plane.origin);
}

bool insideByPosition(const PlaneValues& cut, const PlaneValues& depth, const OdGePoint3d& p) {
  const double dc = cut.distanceTo(p), dd = depth.distanceTo(p);
  return onByPosition(cut, dc, p) || onByPosition(depth, dd, p) || (dc > 0.0 && dd < 0.0) || (dc < 0.0 && dd > 0.0);
}

// Removes the first cut point equal to the point and appends it.
void moveToEnd(OdGePoint3dArray& points, const OdGePoint3d& p) {
  for (unsigned k = 0; k < points.length(); ++k)
    if (points[k].isEqualTo(p, OdGeTol(OdGeContext::gTol.equalPoint() + RoundingOf(points[k], p)))) {
      points.removeAt(k);
      break;
    }
  points.append(p);
}

// Where the segment p-q crosses the plane of a spatial bar: not when both ends lie within 0.001 of it, nor
// at one of its ends.
bool segmentCrossing(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePlane& plane, OdGePoint3d& x) {
  if (std::fabs(plane.signedDistanceTo(p)) < kShortest && std::fabs(plane.signedDistanceTo(q)) < kShortest)
    return false;
  if (!OdGeLineSeg3d(p, q).intersectWith(plane, x)) return false;
  return !x.isEqualTo(p) && !x.isEqualTo(q);
}

// The points that replace the middle of the arc p0-p1-p2 where it crosses the plane: three for one
// crossing, five for two; none when it does not cross it between its ends.
bool splitArc(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePlane& plane,
              OdGePoint3dArray& out) {
  OdGeCircArc3d arc;
  if (!arcThrough(p0, p1, p2, arc)) return false;
  const OdGePlane arcPlane(arc.center(), arc.normal());
  if (arcPlane.isParallelTo(plane)) return false;
  int k = 0;
  OdGePoint3d x[2];
  if (!arcMeetsPlane(arc, arcPlane, plane, kT5, k, x[0], x[1]) || k == 0) return false;
  const OdGePoint3d s = arc.startPoint(), e = arc.endPoint();
  auto atEnd = [&](const OdGePoint3d& p) { return p.isEqualTo(s) || p.isEqualTo(e); };
  if (k == 1 && atEnd(x[0])) return false;
  if (k >= 2) {
    if (atEnd(x[0]) && atEnd(x[1])) return false;
    if (atEnd(x[0])) {
      x[0] = x[1];
      k = 1;
    } else if (atEnd(x[1])) {
      k = 1;
    }
  }
  const bool forwards = p0.isEqualTo(s);
  const double startAngle = forwards ? arc.startAng() : arc.endAng();
  const double endAngle = forwards ? arc.endAng() : arc.startAng();
  // Each crossing's angle worked out once, for the order and for the parts.
  double a0 = angleAlong(arc, x[0]), a1 = k >= 2 ? angleAlong(arc, x[1]) : 0.0;
  if (k >= 2 && (a0 > a1) == forwards) {
    std::swap(x[0], x[1]);
    std::swap(a0, a1);
  }
  const OdGePoint3d O = arc.center();
  const double R = arc.radius();
  // The middle of the part of the arc between two of its angles.
  auto toward = [&](double a, double b, const OdGePoint3d& from, const OdGePoint3d& to) {
    return ArcPointTowardChord(partOf(arc, std::min(a, b), std::max(a, b)), from, to, O, R);
  };
  out.clear();
  out.append(toward(startAngle, a0, p0, x[0]));
  out.append(x[0]);
  if (k >= 2) {
    out.append(toward(a0, a1, x[0], x[1]));
    out.append(x[1]);
    out.append(toward(a1, endAngle, x[1], p2));
  } else {
    out.append(toward(a0, endAngle, x[0], p2));
  }
  return true;
}

}  // namespace

void YlRcBarCut::solveSegmentCuts(YlRcBarVertexArray* list) {
  if (!list) list = vertices;
  if (!list || list->length() == 0) return;
  const bool singleArc = list->length() == 3 && list->getAt(0)->arcStart;
  cutPoints.clear();
  alignDepth(cutPlane, depthPlane, depthNormalRead);
  const PlaneValues cut(cutPlane), depth(depthPlane);
  list->getAt(0)->freeSegment = false;
  bool inside = insideByPosition(cut, depth, workingPoint(list, 0));
  // A single arc is first split where it passes its centre's level.
  if (singleArc) {
    OdGeCircArc3d arc;
    if (arcThrough(workingPoint(list, 0), workingPoint(list, 1), workingPoint(list, 2), arc))
      solveInterPlane(OdGePlane(arc.center(), cutPlane.normal()), 0, list, false);
  }
  // A split changes sides once per crossing: an arc split at two points (four records more) leaves the
  // walk on the side it came from.
  auto split = [list](bool done, int before) { return done && list->length() - before != 4; };
  for (int i = 0; i < list->length(); ++i) {
    YlRcBarVertex* v = list->getAt(i);
    const bool last = i == list->length() - 1;
    const double dc = cut.distanceTo(v->axisPoint), dd = depth.distanceTo(v->axisPoint);
    const int before = list->length();
    if (!inside) {
      v->freeSegment = false;
      if (!last) {
        const bool atCut = std::fabs(dd) > std::fabs(dc);
        const bool done = solveInterPlane(atCut ? cutPlane : depthPlane, i, list, atCut);
        if (split(done, before))
          inside = true;
        else
          v->freeSegment = onByPosition(cut, dc, v->axisPoint) || onByPosition(depth, dd, v->axisPoint);
      }
    } else {
      v->freeSegment = true;
      if (!last &&
          split(solveInterPlane(cutPlane, i, list, true) || solveInterPlane(depthPlane, i, list, false), before))
        inside = false;
    }
    // An arc's middle goes with its start.
    if (v->arcStart && i < list->length() - 2) {
      ++i;
      list->getAt(i)->freeSegment = v->freeSegment;
    }
  }
  if (singleArc)
    for (int i = 0; i < list->length(); ++i)
      list->getAt(i)->freeSegment = insideByPosition(cut, depth, workingPoint(list, i));
  // A scheme line of a bar seen edge-on has no gaps between its first and its last vertex in the slab.
  if (drawCutType == Mobrel::kDrawCutScheme && perpendicular) {
    int first = -1, last = -1;
    for (int i = 0; i < list->length(); ++i)
      if (list->getAt(i)->freeSegment) {
        if (first < 0) first = i;
        last = i;
      }
    if (first >= 0)
      for (int i = 0; i < list->length(); ++i) list->getAt(i)->freeSegment = i >= first && i <= last;
  }
}

bool YlRcBarCut::solveInterPlane(OdGePlane plane, int i, YlRcBarVertexArray* list, bool record) {
  if (!list) list = vertices;
  if (!list || list->length() == 0 || i < 0 || i >= list->length()) return false;
  const int n = list->length();
  YlRcBarVertex* v = list->getAt(i);
  const PlaneValues values(plane);
  if (i < n - 2 && v->arcStart) {
    ArcSeen& seen = arcSeen(workingPoint(list, i), workingPoint(list, i + 1), workingPoint(list, i + 2));
    // Three points on one line make no arc.
    if (seen.straight) {
      v->arcStart = false;
    } else {
      if (!nearEnoughToMeet(values, seen) || !circleMayMeet(values, circleOf(seen)) || !builtArc(seen))
        return false;
      if (seen.plane.isParallelTo(plane, kT5)) return false;
      return solveInterArcPlane(plane, i, seen.arc, seen.plane, list, record);
    }
  }
  if (i + 1 >= n) return false;
  if (!segmentMayMeet(values, list->getAt(i)->axisPoint, list->getAt(i + 1)->axisPoint)) return false;
  const OdGeLineSeg3d segment(workingPoint(list, i), workingPoint(list, i + 1));
  if (segment.length() < kShortest || segment.isParallelTo(plane, kT5)) return false;
  return solveInterLinePlane(plane, i, segment, list, record);
}

bool YlRcBarCut::solveInterLinePlane(OdGePlane plane, int i, OdGeLineSeg3d segment, YlRcBarVertexArray* list,
                                     bool record) {
  if (!list) list = vertices;
  if (!list || i < 0 || i >= list->length()) return false;
  OdGePoint3d x;
  if (!segment.intersectWith(plane, x)) return false;
  // A crossing at the vertex itself splits nothing; as a cut point it is the latest.
  if (x.isEqualTo(workingPoint(list, i), kTP)) {
    if (record) moveToEnd(cutPoints, x);
    return false;
  }
  list->insertAt(i + 1, newRecord(x));
  if (record) cutPoints.append(x);
  return true;
}

bool YlRcBarCut::solveInterArcPlane(OdGePlane plane, int i, OdGeCircArc3d arc, OdGePlane arcPlane,
                                    YlRcBarVertexArray* list, bool record) {
  if (!list) list = vertices;
  if (!list || i < 0 || i + 2 >= list->length()) return false;
  if (arcPlane.isParallelTo(cutPlane)) return false;
  int k = 0;
  OdGePoint3d x1, x2;
  if (!arcMeetsPlane(arc, arcPlane, plane, kTP, k, x1, x2) || k == 0) return false;
  const OdGePoint3d start = workingPoint(list, i);
  if (k > 1) {
    auto atVertex = [&](const OdGePoint3d& x) {
      for (int j = 0; j <= i; ++j)
        if (x.isEqualTo(workingPoint(list, j), kTP)) return true;
      return false;
    };
    if (atVertex(x1) && atVertex(x2)) return false;
    if (x1.isEqualTo(start, kTP)) {
      x1 = x2;
      k = 1;
    } else if (x2.isEqualTo(start, kTP)) {
      k = 1;
    }
  }
  // Each crossing's angle worked out once, for the order and for the parts.
  double a1 = 0.0, a2 = 0.0;
  if (k >= 2) {
    a1 = angleAlong(arc, x1);
    a2 = angleAlong(arc, x2);
    if (a1 > a2) {
      std::swap(x1, x2);
      std::swap(a1, a2);
    }
  }
  if (x1.isEqualTo(start, kTP)) {
    if (record) moveToEnd(cutPoints, x1);
    return false;
  }
  const OdGePoint3d s = arc.startPoint(), e = arc.endPoint();
  auto atEnd = [&](const OdGePoint3d& x) { return x.isEqualTo(s, kTP) || x.isEqualTo(e, kTP); };
  if ((k == 1 && atEnd(x1)) || (k >= 2 && (atEnd(x1) || atEnd(x2)))) {
    if (record) {
      moveToEnd(cutPoints, x1);
      if (k >= 2) moveToEnd(cutPoints, x2);
    }
    return false;
  }
  // S, middle of S..X1, X1, middle of X1..X2 (or of X1..E), and for two crossings X2, middle of X2..E, E.
  if (k < 2) {
    a1 = angleAlong(arc, x1);
    a2 = arc.endAng();
  }
  // The parts differ from the arc only in their angles: one part made, then moved along.
  OdGeCircArc3d part = partOf(arc, arc.startAng(), a1);
  renewRecord(*list->getAt(i + 1), middleOf(part));
  YlRcBarVertex* first = newRecord(x1);
  first->arcStart = true;
  list->insertAt(i + 2, first);
  part.setAngles(a1, a2);
  list->insertAt(i + 3, newRecord(middleOf(part)));
  if (k >= 2) {
    // The new end record keeps the arc-start mark of the end vertex it replaces: a straight segment after
    // the arc stays straight.
    YlRcBarVertex* second = list->getAt(i + 4);
    const bool endStartsArc = second->arcStart;
    renewRecord(*second, x2);
    second->arcStart = true;
    part.setAngles(a2, arc.endAng());
    list->insertAt(i + 5, newRecord(middleOf(part)));
    YlRcBarVertex* end = newRecord(e);
    end->arcStart = endStartsArc;
    list->insertAt(i + 6, end);
  }
  if (record) {
    cutPoints.append(x1);
    if (k > 1) cutPoints.append(x2);
  }
  return true;
}

void YlRcBarCut::solveSegmentCutsSpatial(YlRcBarVertexArray* list) {
  if (!list) list = vertices;
  if (!list || list->length() == 0) return;
  cutPoints.clear();
  alignDepth(cutPlane, depthPlane, depthNormalRead);
  list->getAt(0)->freeSegment = false;
  // A crossing lies on its plane, so in the slab; far from the origin the kit's point lands up to about
  // 1e-12 of its coordinates off the plane, more than the on-plane test allows, so it is marked as made.
  std::vector<const YlRcBarVertex*> crossings;
  for (const OdGePlane* plane : {&cutPlane, &depthPlane}) {
    int v = 0;
    while (v < list->length()) {
      const int m = list->length();
      const bool arc = list->getAt(v)->arcStart;
      if (arc && v < m - 2) {
        OdGePoint3dArray split;
        if (splitArc(workingPoint(list, v), workingPoint(list, v + 1), workingPoint(list, v + 2), *plane, split) &&
            (split.length() == 3 || split.length() == 5)) {
          list->removeAt(v + 1);
          for (unsigned k = 0; k < split.length(); ++k) {
            YlRcBarVertex* record = newRecord(split[k]);
            record->arcStart = k == 1 || k == 3;
            if (record->arcStart) crossings.push_back(record);
            list->insertAt(v + 1 + static_cast<int>(k), record);
          }
          v += 1 + static_cast<int>(split.length());  // the vertex that ended the arc
        } else {
          v += 2;
        }
      } else if (arc) {
        v += 2;
      } else if (v < m - 1) {
        OdGePoint3d x;
        if (segmentCrossing(workingPoint(list, v), workingPoint(list, v + 1), *plane, x)) {
          YlRcBarVertex* record = newRecord(x);
          crossings.push_back(record);
          list->insertAt(v + 1, record);
          v += 2;
        } else {
          v += 1;
        }
      } else {
        v += 1;
      }
    }
  }
  const PlaneValues cut(cutPlane), depth(depthPlane);
  std::sort(crossings.begin(), crossings.end());
  for (int i = 0; i < list->length(); ++i) {
    YlRcBarVertex* v = list->getAt(i);
    v->freeSegment = insideByPosition(cut, depth, v->axisPoint) ||
                     std::binary_search(crossings.begin(), crossings.end(), v);
  }
}

void YlRcBarCut::setSchemeFlag(YlRcBarVertexArray* list) {
  schemeFlag = false;
  if (!list) list = vertices;
  const int m = list ? list->length() : 0;
  if (m <= 0) return;
  // The hooks' three vertices at each end are left out.
  SchemeLineLen(list, anchors[1].type > 0 ? m - 4 : m - 1, anchors[0].type > 0 ? 3 : 0);
}

void YlRcBarCut::setSchemeFlagDP(YlRcBarVertexArray* list) {
  schemeFlag = false;
  if (!list) list = vertices;
  if (!list || list->length() == 0) return;
  const int lastIndex = list->length() - 1;
  const int from = anchors[0].type > 0 ? 3 : 0;
  const int to = anchors[1].type > 0 ? lastIndex - 3 : lastIndex;
  for (int i = 0; i < 4; ++i) {
    schemePoints[i] = OdGePoint3d::kOrigin;
    schemePointKinds[i] = 0;
  }
  alignDepth(cutPlane, depthPlane, depthNormalRead);
  auto projected = [this](OdGePoint3d p) {
    OdGePoint3d on;
    if (OdGeLine3d(p, projectDir).intersectWith(cutPlane, on)) p = on;
    return p;
  };
  OdGePoint3dArray crossings, depthCrossings, points;
  OdArray<OdInt32> codes;
  OdArray<double> distances;
  for (int j = from; j < to; ++j) {
    const YlRcBarVertex* v = list->getAt(j);
    if (v->arcStart && j + 2 <= to) {
      OdGeCircArc3d arc;
      if (arcThrough(v->axisPoint, workingPoint(list, j + 1), workingPoint(list, j + 2), arc)) {
        int k = 0;
        OdGePoint3d x[2];
        if (arc.intersectWith(cutPlane, k, x[0], x[1]))
          for (int q = 0; q < k; ++q) crossings.append(x[q]);
        if (arc.intersectWith(depthPlane, k, x[0], x[1]))
          for (int q = 0; q < k; ++q) depthCrossings.append(projected(x[q]));
      }
      ++j;  // past the arc's middle
      continue;
    }
    points.append(projected(v->axisPoint));
    if (j == to - 1) points.append(projected(workingPoint(list, j + 1)));
    const OdGeLineSeg3d segment(v->axisPoint, workingPoint(list, j + 1));
    OdInt32 code = 1;
    OdGePoint3d measured = segment.midPoint();
    if (segment.length() <= OdGeContext::gTol.equalPoint()) {
      code = 2;
      measured = segment.startPoint();
    } else if (cutPlane.isPerpendicularTo(segment, kT5)) {
      code = 2;
    } else if (segment.isParallelTo(cutPlane, kT5)) {
      code = 0;
    }
    codes.append(code);
    distances.append(cutPlane.signedDistanceTo(measured));
    OdGePoint3d x;
    if (segment.intersectWith(cutPlane, x)) crossings.append(x);
    if (segment.intersectWith(depthPlane, x)) depthCrossings.append(projected(x));
  }
  // The two points of a list farthest apart (of equally far pairs the first found).
  auto farthest = [](const OdGePoint3dArray& list, int& a, int& b) {
    double best = -1.0;
    for (int p = 0; p < static_cast<int>(list.length()); ++p)
      for (int q = p + 1; q < static_cast<int>(list.length()); ++q) {
        const double d = list[p].distanceTo(list[q]);
        if (d > best) {
          best = d;
          a = p;
          b = q;
        }
      }
    return best >= 0.0;
  };
  int k1 = 0, k2 = 0, l1 = 0, l2 = 0, v1 = 0, v2 = 0;
  const bool kPair = farthest(crossings, k1, k2);
  const bool lPair = farthest(depthCrossings, l1, l2);
  const bool vPair = points.length() == distances.length() + 1 && farthest(points, v1, v2);
  // A point of the vertex chain takes the code of the adjacent segment lying nearer the cut plane.
  auto codeAt = [&](int p) {
    int best = -1;
    for (int s : {p - 1, p})
      if (s >= 0 && s < static_cast<int>(distances.length()) &&
          (best < 0 || std::fabs(distances[s]) < std::fabs(distances[best])))
        best = s;
    return best < 0 ? 0 : codes[best];
  };
  int filled = 0;
  auto put = [&](const OdGePoint3d& p, OdInt32 kind) {
    if (filled >= 4) return;
    schemePoints[filled] = p;
    schemePointKinds[filled] = kind;
    ++filled;
  };
  if (kPair && lPair) {
    put(crossings[k1], 2);
    put(crossings[k2], 2);
    put(depthCrossings[l1], 1);
    put(depthCrossings[l2], 1);
  } else if (!lPair && vPair) {
    put(points[v1], codeAt(v1) + 256);
    put(points[v2], codeAt(v2) + 256);
    if (kPair) {
      put(crossings[k1], 258);
      put(crossings[k2], 258);
    }
    schemeFlag = true;
  } else if (!lPair && kPair) {
    put(crossings[k1], 258);
    if (!crossings[k2].isEqualTo(crossings[k1])) put(crossings[k2], 258);
    schemeFlag = true;
  }
}

Orva::ErrorStatus YlRcBarCut::pointTransformBy(const OdGeMatrix3d& matrix) {
  if (vertices)
    for (int i = 0; i < vertices->length(); ++i) vertices->getAt(i)->axisPoint.transformBy(matrix);
  if (drawCutType == Mobrel::kDrawCutScheme && schemeFlag)
    for (OdGePoint3d& p : schemePoints) p.transformBy(matrix);
  for (OdGePoint3d& p : cutPoints) p.transformBy(matrix);
  for (OdGePoint3d& p : exitPoints) p.transformBy(matrix);
  return 0;
}

void YlRcBarCut::findExits(const YlRcBarVertexArray* list, OdArray<OdInt32>& indices, OdGePoint3dArray& points) const {
  indices.clear();
  points.clear();
  const int n = list ? list->length() : 0;
  auto onBoundary = [this](const OdGePoint3d& p) {
    return std::fabs(cutPlane.signedDistanceTo(p)) < kExitOnPlane || std::fabs(depthPlane.signedDistanceTo(p)) < kExitOnPlane;
  };
  for (int k = 1; k < n; ++k) {
    if (list->getAt(k)->freeSegment || !list->getAt(k - 1)->freeSegment) continue;
    const OdGePoint3d before = workingPoint(list, k - 1), after = workingPoint(list, k);
    OdGePoint3d exit;
    bool found = false;
    if (k > 1 && list->getAt(k - 2)->arcStart) {
      // The end of an arc: split where it crossed, its start lies on the boundary and the run ends there.
      exit = workingPoint(list, k - 2);
      found = onBoundary(exit);
    } else if (onBoundary(before)) {
      exit = before;
      found = true;
    } else if (!before.isEqualTo(after)) {
      // The crossing of the last segment nearest its start.
      const OdGeLineSeg3d segment(before, after);
      double nearest = DBL_MAX;
      for (const OdGePlane* plane : {&cutPlane, &depthPlane}) {
        OdGePoint3d x;
        if (!segment.intersectWith(*plane, x) || x.distanceTo(before) >= nearest) continue;
        nearest = x.distanceTo(before);
        exit = x;
        found = true;
      }
    }
    if (!found) continue;
    indices.append(k);
    points.append(exit);
  }
}

bool YlRcBarCut::isPointsOnLine() {
  const int n = vertices ? vertices->length() : 0;
  if (n == 0) return false;
  if (n == 2) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(formCutInForce(), OdDb::kForRead);
    if (cut.openStatus() != eOk) return false;
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    cut.object()->getCoordSystem(origin, x, y, z);
    return x.crossProduct(y).isPerpendicularTo(cutPlane.normal());
  }
  // One vertex lies on any line through it.
  if (n == 1) return true;
  const OdGeLine3d line(workingPoint(vertices, 0), workingPoint(vertices, 1));
  for (int i = 2; i < n; ++i)
    if (!line.isOn(workingPoint(vertices, i))) return false;
  return true;
}

int YlRcBarCut::NumbOfInters(const YlRcBarVertexArray* list, OdGePlane plane) const {
  int count = 0;
  const int n = list ? list->length() : 0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(plane.signedDistanceTo(workingPoint(list, i))) < kOnPlane) ++count;
  return count;
}

bool YlRcBarCut::SchemeLineLen(const YlRcBarVertexArray* list, int last, int first) {
  if (!list) list = vertices;
  const int n = list ? list->length() : 0;
  if (n == 0) return false;
  const OdGePlane C = cutPlane, D = depthPlane;
  auto P = [list](int j) { return workingPoint(list, j); };
  auto IN = [list](int j) { return list->getAt(j)->freeSegment; };
  auto line = [&P](int a, int b) { return OdGeLineSeg3d(P(a), P(b)); };
  auto setLine = [this](const OdGePoint3d& x, const OdGePoint3d& y) {
    schemeFlag = true;
    schemePoints[0] = x;
    schemePoints[1] = y;
  };
  const int L = std::min(last, n - 1);
  bool R = true;
  double best = DBL_MAX;
  OdGePoint3d E[4];
  for (int a = std::max(first, 0); a <= L;) {
    while (a <= L && !IN(a)) ++a;
    enum { kFour, kGap, kEnd } kind;
    if (a < L - 2) {
      kind = kFour;
      if (!IN(a) || !IN(a + 1) || !IN(a + 2)) {
        kind = kGap;
        if (!IN(a) || !IN(a + 1)) R = false;
      }
    } else if (a == L - 2) {
      kind = kEnd;
    } else {
      return false;
    }
    bool stop = false;
    if (kind == kFour) {
      const OdGeLineSeg3d S0 = line(a, a + 1), S1 = line(a + 1, a + 2), S2 = line(a + 2, a + 3);
      for (int k = 0; k < 4; ++k) E[k] = P(a + k);
      const bool continuing = a > 0 && line(a - 1, a).isParallelTo(S0, kT5);
      if (!crosses(C, S0)) {
        if (onPlane(D, E[0])) {
          if (continuing) setLine(onPlane(C, E[1]) ? E[1] : onPlane(C, E[2]) ? E[2] : E[3], E[0]);
        } else if (onPlane(C, E[0]) && continuing) {
          setLine(E[0], onPlane(D, E[1]) ? E[1] : onPlane(D, E[2]) ? E[2] : E[3]);
        }
      }
      if (!crosses(C, S2) && !crosses(C, S1) &&
          S2.isParallelTo(S1, TolWithRounding(E[1], E[3], std::min(S1.length(), S2.length())))) {
        if (onPlane(C, E[2])) {
          setLine(onPlane(D, E[1]) ? E[1] : E[2], E[0]);
        } else {
          schemeFlag = true;
          if (onPlane(D, E[2])) setLine(E[0], E[2]);
        }
      }
      stop = S0.isParallelTo(S1, kT5) || !S0.isParallelTo(S2, kT5) || !crosses(C, S0);
      if (!stop)
        for (int k = 0; k < 4; ++k) E[k] = P(a + k);
    } else if (kind == kGap) {
      const OdGeLineSeg3d L1 = line(a, a + 1), L2 = line(a + 1, a + 2);
      const OdGeLine3d Lb;
      if (crosses(C, L1)) {
        if (crosses(C, L2)) {
          R = true;
          stop = true;
        } else if (a >= n - 4) {
          stop = true;
        } else {
          const OdGePoint3d X = P(a + 2) + unitOf(P(a + 4) - P(a + 3)) * kShortest;
          E[0] = P(a);
          E[1] = P(a + 1);
          E[2] = P(a + 2);
          E[3] = X;
          stop = L1.isParallelTo(L2, kT5) || !L1.isParallelTo(Lb, kT5);
        }
      } else if (!crosses(C, L2) || a < 2) {
        stop = true;
      } else {
        const OdGePoint3d X = P(a) - unitOf(P(a - 1) - P(a - 2)) * kShortest;
        E[0] = X;
        E[1] = P(a);
        E[2] = P(a + 1);
        E[3] = P(a + 2);
      }
    } else {
      if (P(a).distanceTo(P(a + 1)) < kShortest || P(a + 1).distanceTo(P(a + 2)) < kShortest ||
          crosses(C, line(a, a + 1)) || !crosses(C, line(a + 1, a + 2)) || a < 2) {
        stop = true;
      } else {
        E[0] = P(a) - unitOf(P(a - 1) - P(a - 2)) * kShortest;
        E[1] = P(a);
        E[2] = P(a + 1);
        E[3] = P(a + 2);
      }
    }
    if (stop) break;
    // The choice among the runs: the one nearest the cut plane.
    double d[4], sum = 0.0;
    for (int k = 0; k < 4; ++k) sum += d[k] = std::fabs(C.signedDistanceTo(E[k]));
    if (sum > best) return R;
    best = sum;
    if (projectDir.angleTo(E[0] - E[1]) < OdaPI) {
      schemePoints[0] = E[2];
      schemePoints[1] = E[1];
    } else {
      schemePoints[0] = E[1];
      schemePoints[1] = E[2];
    }
    // Distances that differ by no more than their rounding are equal: a run parallel to the plane keeps
    // its equal distances kilometres from the origin.
    const double rounding = RoundingOf(E[0], C.pointOnPlane());
    auto below = [rounding](double x, double y) { return x < y - rounding; };
    bool found = false;
    if (below(d[3], d[0])) {
      found = below(d[3], d[1]) && !below(d[1], d[2]) && below(d[2], d[0]);
    } else {
      schemePoints[0] = E[1];
      schemePoints[1] = E[2];
      found = below(d[0], d[2]) && !below(d[2], d[1]) && below(d[1], d[3]);
    }
    if (found) schemeFlag = true;
    R = !found;
    a += 2;
  }
  return NumbOfInters(list, C) > 1 || NumbOfInters(list, D) > 1;
}
