/*
 * Computes the geometry that bar commands share: where polylines meet lines and planes, tangents
 * and bulges of arc segments, planes and axes, and how an arc follows its dragged grips. It also
 * makes simple entities and converts points, arcs and jig flags for the host. Polyline functions
 * walk the segments by index and mostly stop at the first hit, reporting failure by their return
 * value. The selection queries share one snapshot, reread when the host's selection serial
 * changes, so they must go through SelectionSnapshot::current() and not hold on to its contents.
 */
#include "BarGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "BarPolylines.h"
#include "BarVectors.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "DbVertex.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "sds.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kPi = 3.14159265358979323846;

// Angle of the vector from X counter-clockwise about Z, in [0, 2π).
double angleOf(const OdGeVector3d& v) {
  double a = std::atan2(v.y, v.x);
  // atan2 answers in (-π, π]; adding a turn to negatives gives one range, so (0,-1) yields 3π/2
  // and not -π/2.
  if (a < 0) a += kTwoPi;
  return a;
}

// A quarter turn counter-clockwise seen from +Z, with Z dropped: (1,0) becomes (0,1).
OdGeVector3d turnLeft(const OdGeVector3d& v) { return OdGeVector3d(-v.y, v.x, 0.0); }

// A closed polyline has one more segment, from its last vertex back to the first: four vertices
// make four segments closed and three open. Fewer than two vertices make none.
unsigned int segmentCount(const OdDbPolyline* polyline) {
  unsigned int n = polyline->numVerts();
  if (n < 2) return 0;
  return polyline->isClosed() ? n : n - 1;
}

// Appends where the segment meets the line: straight segments as infinite lines.
int segmentHits(const OdDbPolyline* polyline, unsigned int i, const OdGeLinearEnt3d& line, OdGePoint3d& a,
                OdGePoint3d& b) {
  switch (polyline->segType(i)) {
    case OdDbPolyline::kLine: {
      OdGeLineSeg3d seg;
      polyline->getLineSegAt(i, seg);
      OdGeLine3d infinite(seg.startPoint(), seg.endPoint());
      return line.intersectWith(infinite, a) ? 1 : 0;
    }
    case OdDbPolyline::kArc: {
      OdGeCircArc3d arc;
      polyline->getArcSegAt(i, arc);
      int n = 0;
      if (!arc.intersectWith(line, n, a, b)) return 0;
      return n;
    }
    default:
      return 0;
  }
}

void toPoint(const OdGePoint3d& p, sds_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// The last argument false converts a position, not a displacement. If the host refuses, the point
// comes back unchanged.
OdGePoint3d wcsToEcs(const OdGePoint3d& p, const OdGeVector3d& normal) {
  sds_point in, out, n;
  toPoint(p, in);
  n[0] = normal.x;
  n[1] = normal.y;
  n[2] = normal.z;
  if (!ovdbWcs2Ecs(in, out, n, false)) return p;
  return OdGePoint3d(out[0], out[1], out[2]);
}

OdGePoint3d wcsToUcs(const OdGePoint3d& p) {
  sds_point in, out;
  toPoint(p, in);
  if (!ovdbWcs2Ucs(in, out, false)) return p;
  return OdGePoint3d(out[0], out[1], out[2]);
}

// The point of the line whose projection along the normal onto the plane through origin is hit.
OdGePoint3d liftToLine(const OdGeLinearEnt3d& line, const OdGePoint3d& hit, const OdGeVector3d& normal) {
  // Both the line's direction and the way to hit are stripped of their part along the normal; the
  // parameter that matches them in the plane is then used on the full line. With the line through
  // the origin along (1,0,1), normal Z and hit (3,0,0), the result is (3,0,3).
  OdGeVector3d n = normal.normal();
  OdGePoint3d p0 = line.pointOnLine();
  OdGeVector3d d = line.direction();
  OdGeVector3d dp = d - n * n.dotProduct(d);
  OdGeVector3d w = hit - p0;
  w -= n * n.dotProduct(w);
  double len2 = dp.dotProduct(dp);
  // A line along the normal projects to one point, so no parameter can be found and its base point
  // is returned.
  if (len2 <= 0) return p0;
  return p0 + d * (w.dotProduct(dp) / len2);
}

}  // namespace

// ---- intersections

bool IntersectPolylineWithLine(const OdGeLinearEnt3d& line, const OdDbPolyline* polyline, OdGePoint3d& point,
                               OdGePoint3d& secondPoint, int* count) {
  // The first segment in vertex order with a hit decides, even if a later one is nearer. As
  // straight segments count as infinite, the point may lie beyond the segment's ends. secondPoint
  // is written only for an arc met twice.
  if (!polyline) return false;
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) {
    OdGePoint3d a, b;
    int n = segmentHits(polyline, i, line, a, b);
    if (n == 0) continue;
    point = a;
    if (n > 1) secondPoint = b;
    if (count) *count = n;
    return true;
  }
  return false;
}

bool IntersectPolylineIdWithLine(const OdGeLinearEnt3d& line, const OdDbObjectId& polylineId, OdGePoint3d& point,
                                 OdGePoint3d& secondPoint) {
  if (polylineId.isNull()) return false;
  // The true also opens an erased polyline; an id of another entity type fails the cast and gives
  // false.
  OdDbPolylinePtr polyline = OdDbPolyline::cast(polylineId.openObject(OdDb::kForRead, true));
  if (polyline.isNull()) return false;
  return IntersectPolylineWithLine(line, polyline.get(), point, secondPoint, nullptr);
}

bool IntersectPolylineWithLineAll(const OdGeLinearEnt3d& line, const OdDbPolyline* polyline,
                                  OdGePoint3dArray& points) {
  if (!polyline) return false;
  bool found = false;
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) {
    OdGePoint3d a, b;
    int n = segmentHits(polyline, i, line, a, b);
    if (n == 0) continue;
    found = true;
    if (n > 1) {
      OdGePoint3d start;
      polyline->getPointAt(i, start);
      // The two hits on an arc are put in order of distance from the segment's first vertex, so
      // that they follow the polyline's run. New points are added behind those already in the
      // array.
      if (b.distanceTo(start) < a.distanceTo(start)) std::swap(a, b);
      points.append(a);
      points.append(b);
    } else {
      points.append(a);
    }
  }
  return found;
}

// Here the line and the polyline may lie at different heights: they meet if they cross when seen
// along the polyline's normal. The point returned lies on the line, not on the polyline. Unlike
// segmentHits, a straight segment counts only between its ends.
bool IntersectLineWithPolyline(const OdGeLinearEnt3d& line, const OdDbPolyline* polyline, OdGePoint3d& point) {
  if (!polyline) return false;
  const OdGeVector3d normal = polyline->normal();
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) {
    if (polyline->segType(i) == OdDbPolyline::kLine) {
      OdGeLineSeg3d seg;
      polyline->getLineSegAt(i, seg);
      OdGeVector3d across = (seg.endPoint() - seg.startPoint()).crossProduct(normal);
      // A segment without length, or one along the normal, spans no plane to cut the line with.
      if (across.isZeroLength()) continue;
      // The plane stands on the segment and contains the normal, so cutting it with the line finds
      // the crossing at any height.
      OdGePlane plane(seg.startPoint(), across);
      OdGePoint3d hit;
      if (!line.intersectWith(plane, hit)) continue;
      OdGeLine3d infinite(seg.startPoint(), seg.endPoint());
      // The plane is endless; the hit counts only if its foot on the segment's line falls within
      // the segment.
      if (!seg.isOn(infinite.closestPointTo(hit))) continue;
      point = hit;
      return true;
    }
    if (polyline->segType(i) == OdDbPolyline::kArc) {
      OdGeCircArc3d arc;
      polyline->getArcSegAt(i, arc);
      // The line flattened onto the arc's plane along the polyline's normal.
      OdGePlane plane(arc.center(), normal);
      OdGePoint3d p0 = plane.closestPointTo(line.pointOnLine());
      OdGePoint3d p1 = plane.closestPointTo(line.pointOnLine() + line.direction());
      // A line along the normal flattens to a single point and gives no direction for the flat
      // line.
      if (p0.isEqualTo(p1)) continue;
      OdGeLine3d flat(p0, p1);
      OdGePoint3d a, b;
      int n = 0;
      if (!arc.intersectWith(flat, n, a, b) || n == 0) continue;
      // The hit was found in the arc's plane; it is carried back along the normal to the line
      // itself.
      point = liftToLine(line, a, normal);
      return true;
    }
  }
  return false;
}

// With extend, just one segment is treated as endless: the first when atStart is true, otherwise
// the last. The others must reach the plane between their own ends.
bool IntersectPolylineWithPlane(const OdDb3dPolyline* polyline, const OdGePlane& plane, OdGePoint3d& point,
                                bool atStart, bool extend) {
  OdGePoint3dArray points;
  if (!Get3dPolylinePoints(polyline, points) || points.length() < 2) return false;
  const unsigned int last = points.length() - 2;
  for (unsigned int i = 0; i <= last; ++i) {
    // Repeated points give a segment no direction, so it is passed over.
    if (points[i].isEqualTo(points[i + 1])) continue;
    const bool infinite = extend && ((atStart && i == 0) || (!atStart && i == last));
    if (infinite) {
      if (OdGeLine3d(points[i], points[i + 1]).intersectWith(plane, point)) return true;
    } else if (OdGeLineSeg3d(points[i], points[i + 1]).intersectWith(plane, point)) {
      return true;
    }
  }
  return false;
}

// A 3D polyline is extended only at its start. Other polylines are tried segment by segment, and
// extend then merely accepts an end vertex close to the plane. An arc can give two points, with
// count telling whether secondPoint is filled.
bool IntersectCurveWithPlane(const OdDbEntity* curve, const OdGePlane& plane, OdGePoint3d& point,
                             OdGePoint3d& secondPoint, int& count, bool extend) {
  if (const OdDb3dPolyline* poly3d = OdDb3dPolyline::cast(curve).get()) {
    if (!IntersectPolylineWithPlane(poly3d, plane, point, true, extend)) return false;
    count = 1;
    return true;
  }
  const OdDbPolyline* polyline = OdDbPolyline::cast(curve).get();
  if (!polyline) return false;
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) {
    if (polyline->segType(i) == OdDbPolyline::kLine) {
      OdGeLineSeg3d seg;
      polyline->getLineSegAt(i, seg);
      if (seg.intersectWith(plane, point)) {
        count = 1;
        return true;
      }
    } else if (polyline->segType(i) == OdDbPolyline::kArc) {
      OdGeCircArc3d arc;
      polyline->getArcSegAt(i, arc);
      int n = 0;
      if (arc.intersectWith(plane, n, point, secondPoint) && n > 0) {
        count = n;
        return true;
      }
    }
  }
  if (!extend || polyline->numVerts() == 0) return false;
  OdGePoint3d first, last;
  polyline->getPointAt(0, first);
  polyline->getPointAt(polyline->numVerts() - 1, last);
  for (const OdGePoint3d& end : {first, last}) {
    OdGePoint3d foot = plane.closestPointTo(end);
    // An end up to 0.1 away counts as touching, and the result is its foot on the plane, not the
    // vertex. If both ends are that close, the first vertex wins.
    if (foot.distanceTo(end) <= 0.1) {
      point = foot;
      count = 1;
      return true;
    }
  }
  return false;
}

// True means that the chain had at least two points, not that anything was hit; look at result for
// that. Hits are added behind existing entries, and a plane through an inner point can give that
// point twice, once from each neighbouring segment.
bool IntersectPointChainWithPlane(const OdGePoint3dArray& points, const OdGePlane& plane, OdGePoint3dArray& result) {
  if (points.length() < 2) return false;
  for (unsigned int i = 0; i + 1 < points.length(); ++i) {
    if (points[i].isEqualTo(points[i + 1])) continue;
    OdGePoint3d hit;
    if (OdGeLineSeg3d(points[i], points[i + 1]).intersectWith(plane, hit)) result.append(hit);
  }
  return true;
}

void IntersectLineWithPlane(OdGePoint3d& result, const OdGePlanarEnt& plane, const OdGeVector3d& direction,
                            const OdGePoint3d& point) {
  // The point itself is the answer whenever the direction is zero or the line does not reach the
  // plane, so result is set in every case.
  result = point;
  if (direction.isZeroLength()) return;
  OdGePoint3d hit;
  if (OdGeLine3d(point, direction).intersectWith(plane, hit)) result = hit;
}

// ---- tangents and bulges

bool IsPointOnPolylineSegment(const OdDbPolyline* polyline, unsigned int segment, const OdGePoint3d& point,
                              double tolerance) {
  return PolylineSegmentTest(polyline, segment, tolerance).contains(point);
}

// Reads the segment once so that many points can be tested against it. A tolerance not above the
// global one is replaced by the global one, so 0 asks for the default.
PolylineSegmentTest::PolylineSegmentTest(const OdDbPolyline* polyline, unsigned int segment, double tolerance)
    : tol(tolerance > OdGeContext::gTol.equalPoint() ? OdGeTol(tolerance) : OdGeContext::gTol) {
  if (!polyline || segment >= segmentCount(polyline)) return;
  try {
    switch (polyline->segType(segment)) {
      case OdDbPolyline::kLine:
        polyline->getLineSegAt(segment, line);
        kind = Kind::kLine;
        break;
      case OdDbPolyline::kArc:
        polyline->getArcSegAt(segment, arc);
        kind = Kind::kArc;
        break;
      case OdDbPolyline::kCoincident:
      case OdDbPolyline::kPoint:
        // A segment shrunk to a point is tested as its vertex.
        polyline->getPointAt(segment, vertex);
        kind = Kind::kPoint;
        break;
      default:
        break;
    }
  } catch (const OdError&) {
    kind = Kind::kNone;
  }
  if (kind == Kind::kLine) {
    const OdGePoint2d a = line.startPoint(), b = line.endPoint();
    low.set(std::min(a.x, b.x), std::min(a.y, b.y));
    high.set(std::max(a.x, b.x), std::max(a.y, b.y));
    boxed = true;
  } else if (kind == Kind::kArc) {
    // The box encloses the full circle, not just the arc: larger than needed, but cheap and never
    // too small.
    const OdGePoint2d c = arc.center();
    const double r = std::fabs(arc.radius());
    low.set(c.x - r, c.y - r);
    high.set(c.x + r, c.y + r);
    boxed = true;
  }
  if (boxed) {
    // Twice the tolerance and a rounding allowance for the size of the coordinates.
    const double size = std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(high.x), std::fabs(high.y), 1.0});
    // With a tolerance of 0.01 and coordinates up to 1000000 the margin is 0.02 + 0.001 = 0.021.
    const double margin = 2 * tol.equalPoint() + 1e-9 * size;
    // A margin that is not finite switches the box off and leaves the decision to the exact test.
    boxed = std::isfinite(margin);
    low.x -= margin;
    low.y -= margin;
    high.x += margin;
    high.y += margin;
  }
}

// Only X and Y are compared, so the point must be given in the polyline's own coordinate system;
// its height plays no part.
bool PolylineSegmentTest::contains(const OdGePoint3d& point) const {
  const OdGePoint2d p(point.x, point.y);
  // The box turns away distant points without the costlier curve test; inside the box the curve
  // still decides.
  if (boxed && (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y)) return false;
  try {
    switch (kind) {
      case Kind::kLine:
        return line.isOn(p, tol);
      case Kind::kArc:
        return arc.isOn(p, tol);
      case Kind::kPoint:
        return vertex.isEqualTo(p, tol);
      default:
        return false;
    }
  } catch (const OdError&) {
    return false;
  }
}

int PolylineTangentAtPoint(const OdDbPolyline* polyline, const OdGePoint3d& point, OdGeVector3d& direction) {
  if (!polyline) return eNoTangent;
  // The on-segment test works in the polyline's plane coordinates, whereas the arcs and lines
  // below are in world coordinates; both forms of the point are therefore needed.
  const OdGePoint3d local = wcsToEcs(point, polyline->normal());
  for (unsigned int i = 0; i < segmentCount(polyline); ++i) {
    // At a vertex shared by two segments the earlier segment gives the tangent.
    if (!IsPointOnPolylineSegment(polyline, i, local, 0.0)) continue;
    if (polyline->segType(i) == OdDbPolyline::kLine) {
      OdGeLineSeg3d seg;
      polyline->getLineSegAt(i, seg);
      direction = seg.endPoint() - seg.startPoint();
      return eOk;
    }
    // A segment that is neither line nor arc has no direction, and the search ends there without
    // trying the next one.
    if (polyline->segType(i) != OdDbPolyline::kArc) return eNoTangent;
    OdGeCircArc3d arc;
    polyline->getArcSegAt(i, arc);
    OdGeVector3d reversed;
    if (ArcTangentAtPoint(reversed, arc, point, 0.0)) {
      // ArcTangentAtPoint answers against the arc's own direction, so it is negated again here.
      direction = -reversed;
      return eOk;
    }
    // The point passed the flat test but not the one in space, so the nearest point on the arc is
    // tried with a looser tolerance.
    const OdGeTol near(1e-6, 1e-10);
    const OdGePoint3d closest = arc.closestPointTo(point, near);
    OdGeLine3d tangent;
    if (arc.tangent(closest, tangent, near)) {
      direction = tangent.direction();
    } else {
      // As a last resort the radius, turned a quarter about the polyline's normal, serves as the
      // tangent.
      direction = (closest - arc.center()).rotateBy(kPi / 2, polyline->normal());
    }
    return eOk;
  }
  return eNoTangent;
}

// The direction is the reverse of the arc's tangent line; callers that need the forward one negate
// it. A point off the arc gives false and leaves direction alone.
bool ArcTangentAtPoint(OdGeVector3d& direction, const OdGeCircArc3d& arc, const OdGePoint3d& point,
                       double tolerance) {
  const OdGeTol tol = tolerance > OdGeContext::gTol.equalPoint() ? OdGeTol(tolerance) : OdGeContext::gTol;
  OdGeLine3d line;
  if (!arc.isOn(point, tol) || !arc.tangent(point, line, tol)) return false;
  direction = -line.direction();
  return true;
}

void BulgeFromArcPoints(OdGePoint3d start, OdGePoint3d end, OdGePoint3d centre, double tangentAngle, double& bulge,
                        bool toUcs) {
  // The tangent angle is not converted: with toUcs it must already be measured in the UCS.
  if (toUcs) {
    start = wcsToUcs(start);
    end = wcsToUcs(end);
    centre = wcsToUcs(centre);
  }
  double a = angleOf(end - centre) - angleOf(start - centre);
  double d = tangentAngle - angleOf(centre - start);
  d = std::fmod(d, kTwoPi);
  if (d < 0) d += kTwoPi;
  // d is the tangent's angle measured from the line start to centre. Below π the centre lies to
  // the left's opposite side and the arc runs clockwise, so the sweep must be negative; otherwise
  // it must be positive. Start (1,0), end (0,1), centre (0,0): tangent π/2 gives sweep π/2,
  // tangent 3π/2 gives -3π/2.
  if (d < kPi) {
    if (a >= 0) a = -(kTwoPi - std::fabs(a));
  } else if (a <= 0) {
    a = kTwoPi - std::fabs(a);
  }
  // A bulge is the tangent of a quarter of the sweep: π/2 gives about 0.414, -3π/2 about -2.414.
  bulge = std::tan(a / 4);
}

// The centre lies on the chord's perpendicular bisector and on the perpendicular to the tangent at
// the start. From (0,0) to (2,0) with tangent π/2 they cross at (1,0), a clockwise half circle
// with bulge -1.
void TangentArcBulge(const OdGePoint3d& start, const OdGePoint3d& end, double tangentAngle, double& bulge) {
  const OdGePoint3d mid = start + (end - start) / 2;
  const OdGeVector3d bisector = turnLeft(end - start);
  const OdGeVector3d radial(std::cos(tangentAngle + kPi / 2), std::sin(tangentAngle + kPi / 2), 0.0);
  OdGePoint3d centre;
  if (bisector.isZeroLength() ||
      !OdGeLine3d(mid, bisector).intersectWith(OdGeLine3d(start, radial), centre)) {
    bulge = 0.0;  // the direction runs along the chord: no arc leaves start that way
    return;
  }
  BulgeFromArcPoints(start, end, centre, tangentAngle, bulge, false);
}

double BulgeTangentAngle(const OdGePoint3d& start, const OdGePoint3d& end, double bulge, bool atStart,
                         OdGePoint3d& centre) {
  // A straight segment has its chord's angle at both ends, and centre is not written.
  if (bulge == 0.0) return angleOf(end - start);
  const double h = start.distanceTo(end) / 2;
  // h * bulge is the arc's signed height over the chord, and the radius takes the bulge's sign.
  // From (0,0) to (2,0) with bulge 0.4142: h is 1, r is 1.4142 and the centre (1,1); the tangent
  // at the start is 7π/4.
  const double r = (h * bulge + h / bulge) / 2;
  OdGeVector3d u = turnLeft(start - end);
  if (!u.isZeroLength()) u.normalize();
  centre = start + (end - start) / 2 + u * (h * bulge - r);
  const double beta = angleOf((atStart ? start : end) - centre);
  double result;
  // The tangent is a quarter turn ahead of the radius on a counter-clockwise arc and a quarter
  // turn behind on a clockwise one.
  if (bulge > 0) {
    result = beta + kPi / 2;
    if (result > kTwoPi) result -= kTwoPi;
  } else {
    result = beta - kPi / 2;
    if (result < 0) result += kTwoPi;
  }
  return result;
}

// ---- angles, tolerances, planes

double NormalizeAngle(double& angle) {
  // One turn at most is added or taken, so angles from -2π up to 4π end within one turn; 5π would
  // become 3π. The argument itself is changed.
  if (angle >= kTwoPi) angle -= kTwoPi;
  else if (angle < 0) angle += kTwoPi;
  return angle;
}

// The bound is exclusive here and inclusive in AreNearlyEqual: with tolerance 0, equal numbers
// fail this test and pass that one.
bool IsNearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

bool AreNearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

OdGeTol GetDefaultTol() { return OdGeTol(1e-5, 1e-5); }

bool PlaneFromPointsOrView(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3dArray& points, bool useView,
                           OdGeVector3d& normal, double pointTolerance) {
  const unsigned int n = points.length();
  if (n < 2) return false;
  const OdGeVector3d chord = points[n - 1] - points[0];
  // Two points fix no plane. The normal is then perpendicular to the chord and to either the view
  // direction or the line from q to p.
  if (n == 2) {
    if (useView) {
      OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
      GetActiveViewportRecord(record.get());
      normal = record->viewDirection().crossProduct(chord);
    } else {
      normal = (p - q).crossProduct(chord);
    }
    return true;
  }
  const OdGeTol tol(pointTolerance, 1e-10);
  bool fixed = false;
  OdGePlane plane;
  if (!chord.isZeroLength()) {
    const OdGeLine3d line(points[n - 1], points[0]);
    for (unsigned int i = 1; i + 2 < n; ++i) {
      if (line.isOn(points[i], tol)) continue;
      if (!fixed) {
        // The chord and the first tested point off it span the plane; a later tested point outside
        // it makes the function fail with normal unchanged.
        plane.set(points[0], line.direction().crossProduct(points[i] - points[0]));
        fixed = true;
      } else if (!plane.isOn(points[i], tol)) {
        return false;
      }
    }
  }
  // Without such a point the normal again comes from p and q, and is zero when their line is
  // parallel to the chord.
  normal = fixed ? plane.normal() : (p - q).crossProduct(chord);
  return true;
}

OdGeVector3d& CurrentUcsNormal(OdGeVector3d& normal) {
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(origin, x, y, z);
  OdGeVector3d cross = x.crossProduct(y);
  return SafeUnitVector(normal, cross);
}

// The X axis is the line in which the plane of the normal cuts the world XY plane, and the Y axis
// is perpendicular to it and to the normal. The normal is an input and an output: it may be
// reversed or replaced.
void AxesFromNormal(OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& normal) {
  OdGeLine3d line;
  const OdGePlane xy(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  // A plane parallel to XY has no such line, so the world axes are used; a normal along -Z also
  // comes back as +Z.
  if (normal.isZeroLength() || normal.isParallelTo(OdGeVector3d::kZAxis) ||
      !xy.intersectWith(OdGePlane(OdGePoint3d::kOrigin, normal), line)) {
    xAxis = OdGeVector3d::kXAxis;
    yAxis = OdGeVector3d::kYAxis;
    normal = OdGeVector3d::kZAxis;
    return;
  }
  if (normal.y > 0) normal = -normal;
  // The cut is taken again because the direction of the line found earlier belongs to the normal
  // before its reversal.
  xy.intersectWith(OdGePlane(OdGePoint3d::kOrigin, normal), line);
  xAxis = line.direction();
  yAxis = xAxis.crossProduct(normal);
}

void MakeRotationMatrix(OdGeMatrix3d& matrix, double angle, const OdGeVector3d& axis, const OdGePoint3d& centre) {
  // A zero axis leaves the matrix as the caller passed it.
  if (axis.isZeroLength()) return;
  matrix.setToRotation(angle, axis, centre);
}

OdGeVector3d ProjectVectorOnto(const OdGeVector3d& v, const OdGeVector3d& onto) {
  // Dividing by the squared length lets onto have any length except zero: (3,4,0) onto (2,0,0) is
  // 6/4 times (2,0,0), which is (3,0,0).
  return onto * (onto.dotProduct(v) / onto.dotProduct(onto));
}

// A motion composed with a bar's own frame carries that frame's error: a frame read from a file written
// with fewer digits, or left by an older build, is off square by far more than the rounding of a matrix.
// An unequal scaling or a shear anyone means is far larger still.
bool KeepsShapes(const OdGeMatrix3d& m) { return m.isUniScaledOrtho(OdGeTol(1e-6, 1e-6)); }

// The comparisons are exact. The scale may be negative, such as -2, but 1, -1 and 0 answer false;
// the translation column is not looked at.
bool ScalesUniformly(const OdGeMatrix3d& m) {
  if (m(3, 3) != 1.0) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r != c && m(r, c) != 0.0) return false;
  const double s = m(0, 0);
  return s == m(1, 1) && s == m(2, 2) && std::fabs(s) != 1.0 && s != 0.0;
}

// ---- new entities

OdDb3dPolylinePtr Create3dPolyline(OdDb::Poly3dType type, const OdGePoint3dArray& points) {
  OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
  polyline->setPolyType(type);
  for (const OdGePoint3d& p : points) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
    vertex->setPosition(p);
    polyline->appendVertex(vertex.get());
  }
  return polyline;
}

OdDbLinePtr CreateLine(const OdGePoint3d& start, const OdGePoint3d& end) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(start);
  line->setEndPoint(end);
  return line;
}

OdDbCirclePtr CreateCircle(const OdGePoint3d& centre, const OdGeVector3d& normal, double radius) {
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(centre);
  circle->setNormal(normal);
  circle->setRadius(radius);
  return circle;
}

// The segment is allocated with new and the caller has to delete it.
OdGeLineSeg3d* CreateLineSegFromLine(const OdDbLine* line) {
  return new OdGeLineSeg3d(line->startPoint(), line->endPoint());
}

// ---- host services

namespace {
// The ids of the set's entities that convert; entities that do not are left out.
void appendSetIds(const sds_name set, OdDbObjectIdArray& ids) {
  int64_t length = 0;
  if (sds_sslength(set, &length) != RTNORM) return;
  // Reserved: the array grows by a few entries at a time.
  ids.reserve(ids.length() + static_cast<unsigned>(length));
  for (int64_t i = 0; i < length; ++i) {
    sds_name entity;
    OdDbObjectId id;
    if (sds_ssname(set, i, entity) == RTNORM && ovdbGetObjectId(id, entity) == eOk) ids.append(id);
  }
}

// The host's pick-first or previous selection as last read, kept while the host's selection serial stays.
// Meanwhile nothing comes back into the previous set (an unerase changes the serial) but its entities may
// be erased: they are left out when asked, as "_P" leaves them out. The pick-first set keeps them.
class SelectionSnapshot {
public:
  // Each call refreshes first. The reference points to the one shared object, whose contents a
  // later call may replace.
  static SelectionSnapshot& current() {
    static SelectionSnapshot snapshot;
    snapshot.refresh();
    return snapshot;
  }

  bool contains(const OdDbObjectId& id) const {
    return m_places.count(id.stub()) != 0 && (m_pickfirst || !id.isErased());
  }
  // The place of the n-th entry (0 or 1) still there; the entries' count when there is none.
  size_t entry(int n) {
    // The place found last time is where the search resumes. It only moves forward, since entities
    // do not come back while the serial stays.
    size_t& at = m_entry[n];
    // The second entry must lie behind the first. For A, B, C with A erased the places are 1 and
    // 2; if B is erased too, the first becomes 2 and the second 3, the count.
    if (n == 1 && at <= entry(0)) at = entry(0) + 1;
    while (at < m_ids.size() && !m_pickfirst && m_ids[at].isErased()) ++at;
    return at;
  }
  bool fromPickfirst() const { return m_pickfirst; }
  const OdDbObjectId& at(size_t place) const { return m_ids[place]; }
  size_t size() const { return m_ids.size(); }
  void copy(OdDbObjectIdArray& ids) const {
    ids.reserve(static_cast<unsigned>(m_ids.size()));
    for (const OdDbObjectId& id : m_ids)
      if (m_pickfirst || !id.isErased()) ids.append(id);
  }

private:
  void refresh() {
    // A reactor of the selection query that asks meanwhile finds an empty selection, not a stale one.
    if (m_reading || (m_serial != 0 && m_serial == ovedSelectionSerial())) return;
    m_ids.clear();
    m_places.clear();
    m_entry[0] = m_entry[1] = 0;
    OdDbObjectIdArray ids;
    // The flag stands before the host is asked, so that a nested query does not start a second
    // reading.
    m_reading = true;
    read(ids);
    m_reading = false;
    // The flag is taken over only after the reading; until then a nested query still sees the
    // former one.
    m_pickfirst = m_fromPickfirst;
    m_ids.assign(ids.begin(), ids.end());
    // emplace keeps an existing key, so an entity listed twice stays at its first place.
    for (size_t i = 0; i < m_ids.size(); ++i) m_places.emplace(m_ids[i].stub(), i);
    // Reading the previous set makes it the previous set again: the serial after the reading is its key.
    m_serial = ovedSelectionSerial();
  }

  void read(OdDbObjectIdArray& ids) {
    m_fromPickfirst = false;
    sds_resbuf* grips = nullptr;
    sds_resbuf* picked = nullptr;
    // The pick-first set comes first. Its name is copied out of the result buffer, and the set and
    // both buffers are released here after use.
    if (sds_ssgetfirst(&grips, &picked) == RTNORM && picked && picked->restype == RTPICKS) {
      sds_name first = {picked->resval.rlname[0], picked->resval.rlname[1]};
      appendSetIds(first, ids);
      sds_ssfree(first);
    }
    if (grips) sds_relrb(grips);
    if (picked) sds_relrb(picked);
    // A pick-first set of which no entity converts to an id counts as empty, and the previous set
    // is read in its place.
    if (!ids.isEmpty()) {
      m_fromPickfirst = true;
      return;
    }
    // Without a previous set there is nothing to read or free.
    sds_name previous = {0, 0};
    if (sds_ssget(u"_P", nullptr, nullptr, nullptr, previous) != RTNORM) return;
    appendSetIds(previous, ids);
    sds_ssfree(previous);
  }

  uint64_t m_serial = 0;
  bool m_pickfirst = false, m_fromPickfirst = false, m_reading = false;
  std::vector<OdDbObjectId> m_ids;
  std::unordered_map<OdDbStub*, size_t> m_places;  // each entity's first place
  size_t m_entry[2] = {0, 0};  // where the first two entries still there were found
};
}  // namespace

void GetPickfirstOrPreviousIds(OdDbObjectIdArray& ids) {
  ids.clear();
  SelectionSnapshot::current().copy(ids);
}

// With m_pickfirstOnly set, ids that came from the previous set count as no selection.
bool PickfirstOrPreviousSelection::none() const {
  return m_none || (m_pickfirstOnly && !SelectionSnapshot::current().fromPickfirst());
}

bool PickfirstOrPreviousSelection::contains(const OdDbObjectId& id) const {
  return !id.isNull() && !none() && SelectionSnapshot::current().contains(id);
}

bool PickfirstOrPreviousSelection::containsAfterFirst(const OdDbObjectId& id) const {
  if (!contains(id)) return false;
  SelectionSnapshot& s = SelectionSnapshot::current();
  // contains() has just confirmed an entry that is still there, so entry(0) is a valid place.
  return s.at(s.entry(0)) != id;
}

OdDbObjectId PickfirstOrPreviousSelection::single() const {
  if (none()) return OdDbObjectId();
  SelectionSnapshot& s = SelectionSnapshot::current();
  const size_t first = s.entry(0);
  // There must be a first entry and no second one; none or several give a null id.
  return first < s.size() && s.entry(1) >= s.size() ? s.at(first) : OdDbObjectId();
}

namespace {
std::u16string& LastTrace() {
  static std::u16string text;
  return text;
}
}  // namespace

// Nothing is shown; the last text is kept for the tests.
void DebugTrace(const char16_t* text) { LastTrace() = text ? text : u""; }

// The pointer refers to the stored text and holds only until the next trace or clearing.
const char16_t* LastDebugTrace() { return LastTrace().c_str(); }

void ClearDebugTrace() { LastTrace().clear(); }

OvGeCircArc3d MakeOvArcThroughPoints(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) {
  OvGeCircArc3d arc;
  arc.set(AsOvGe::point3d(first), AsOvGe::point3d(second), AsOvGe::point3d(third));
  return arc;
}

OdGePoint3d GetOvArcCenter(const OvGeCircArc3d& arc) { return AsOdGe::point3d(arc.center()); }
OdGeVector3d GetOvArcNormal(const OvGeCircArc3d& arc) { return AsOdGe::vector3d(arc.normal()); }
OdGeVector3d GetOvArcRefVec(const OvGeCircArc3d& arc) { return AsOdGe::vector3d(arc.refVec()); }

// Host bit 1 is set from the start and only 0x2 removes it; the other known bits are added, and
// unknown ones are dropped. 0x61 gives 1 + 2 + 0x100 + 4 = 0x107.
int ConvertJigInputControls(int moduleFlags) {
  int host = 1;
  if (moduleFlags & 0x2) host &= ~1;
  if (moduleFlags & 0x20) host |= 2;
  if (moduleFlags & 0x1) host |= 0x100;
  if (moduleFlags & 0x800) host |= 0x80;
  if (moduleFlags & 0x80) host |= 0x10;
  if (moduleFlags & 0x40) host |= 4;
  return host;
}

int ConvertJigCursorType(int moduleType) {
  switch (moduleType) {
    case 0: return 0;
    case 1: return 1;
    case 5: return 2;
    case 7: return 3;
    // A type without a counterpart gives -1.
    default: return -1;
  }
}

// ---- grips

namespace {

// False also covers lines that are parallel or pass each other in space; zero directions are
// refused before a line is made from them.
bool meet(const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& q, const OdGeVector3d& v,
          OdGePoint3d& result) {
  if (u.isZeroLength() || v.isZeroLength()) return false;
  return OdGeLine3d(p, u).intersectWith(OdGeLine3d(q, v), result);
}

// Keeps the arc tangent at the fixed end while the other end moves by its displacement.
void stretchOneEnd(OdGePoint3d& moved, OdGePoint3d& middle, const OdGePoint3d& fixed, const OdGeVector3d& move,
                   OdGeVector3d& middleMove, const OdGePoint3d& centre, const OdGeVector3d& normal) {
  // The tangent at the fixed end stays if the new centre remains on the line of this radius. Fixed
  // (1,0), centre (0,0) and an end moved to (-1,1) give the new centre (-0.25,0) and radius 1.25.
  const OdGeVector3d radius = centre - fixed;
  const OdGeVector3d tangent = radius.crossProduct(normal);
  OdGePoint3d foot;
  if (!meet(middle, tangent, fixed, radius, foot)) return;
  // Remembers on which side of the fixed radius the middle lies; it decides later between the two
  // possible middles.
  const OdGeVector3d side = middle - foot;
  moved += move;
  const OdGeVector3d across = (moved - fixed).crossProduct(normal);
  OdGePoint3d newCentre;
  // The new centre is as far from both ends, so it is where the fixed radius line meets the
  // perpendicular bisector of the new chord.
  if (!meet(fixed, radius, moved + (fixed - moved) / 2, across, newCentre)) return;
  const double r = fixed.distanceTo(newCentre);
  OdGePoint3d newMiddle = newCentre + across.normal() * r;
  OdGePoint3d newFoot;
  // The bisector cuts the new circle on both sides of the chord. If the first candidate has
  // changed sides against the old middle, the opposite one is taken.
  if (meet(newMiddle, tangent, fixed, radius, newFoot) && !(newMiddle - newFoot).isCodirectionalTo(side))
    newMiddle = newCentre - across.normal() * r;
  middleMove = newMiddle - middle;
  middle = newMiddle;
}

}  // namespace

// Points and displacements are both input and output: the grips are moved, and the displacements
// are rewritten to what each grip really did. Moving both ends shifts the arc, one end keeps the
// tangent at the other, and the middle alone keeps both tangent directions. Displacements that are
// all zero change nothing.
void StretchArcGrips(OdGePoint3d& start, OdGePoint3d& middle, OdGePoint3d& end, OdGeVector3d& startMove,
                     OdGeVector3d& middleMove, OdGeVector3d& endMove) {
  const bool s = !startMove.isZeroLength();
  const bool m = !middleMove.isZeroLength();
  const bool e = !endMove.isZeroLength();
  if (!s && !m && !e) return;

  OdGeCircArc3d arc;
  bool circle = true;
  try {
    arc.set(start, middle, end);
  } catch (const OdError&) {
    // Grips in line have no circle; they can still be shifted as a whole, but not bent.
    circle = false;
  }
  OdGePoint3d centre;
  OdGeVector3d normal;
  if (circle) {
    centre = arc.center();
    normal = arc.normal();
    const double radius = arc.radius();
    // The stretching below needs the middle grip halfway along the arc, so one that is off by more
    // than 1e-8 is first moved there.
    if (std::fabs(start.distanceTo(middle) - middle.distanceTo(end)) > 1e-8) {
      const OdGePoint3d mid = start + (end - start) / 2;
      // No point of the circle is farther than two radii from the chord's midpoint, so four radii
      // each way reach across it.
      const OdGeVector3d across = (end - start).crossProduct(normal).normal() * (4 * radius);
      OdGePoint3d a, b;
      int n = 0;
      if (arc.intersectWith(OdGeLineSeg3d(mid - across, mid + across), n, a, b) && n > 0) {
        // Of two crossings, the one with the smaller sum of distances to the ends is taken.
        if (n == 2 && b.distanceTo(start) + b.distanceTo(end) > a.distanceTo(start) + a.distanceTo(end)) a = b;
        middle = a;
      }
    }
  }

  if (s && e) {  // both ends: the arc moves
    // startMove rules: endMove and middleMove are overwritten with it, even if they differed.
    const OdGeVector3d shift = startMove;
    start += shift;
    middle += shift;
    end += shift;
    middleMove = endMove = shift;
    return;
  }
  if (!circle) return;
  if (s) {
    stretchOneEnd(start, middle, end, startMove, middleMove, centre, normal);
    return;
  }
  if (e) {
    stretchOneEnd(end, middle, start, endMove, middleMove, centre, normal);
    return;
  }

  // The middle: the end tangents are kept.
  const OdGeVector3d startTangent = (start - centre).crossProduct(normal);
  const OdGeVector3d endTangent = (end - centre).crossProduct(normal);
  // The end tangents of a half circle are parallel and have no common point, so this case is
  // treated apart.
  const bool halfCircle = startTangent.isParallelTo(endTangent);
  OdGePoint3d apex;
  OdGeVector3d axis;
  if (halfCircle) {
    axis = startTangent;
  } else {
    if (!meet(start, startTangent, end, endTangent, apex)) return;
    // The arc is symmetrical about the line from its centre to the meeting point of the end
    // tangents; the middle grip may move only along it.
    axis = apex - centre;
  }
  OdGePoint3d onAxis;
  // Drops the part of the displacement across the axis: the perpendicular through the displaced
  // centre meets the axis at the permitted move.
  if (meet(centre + middleMove, axis.crossProduct(normal), centre, axis, onAxis)) middleMove = onAxis - centre;
  if (halfCircle) {
    // A half circle keeps its size and slides along its end tangents.
    startMove = endMove = middleMove;
    start += middleMove;
    middle += middleMove;
    end += middleMove;
    return;
  }
  const double dS = start.distanceTo(apex);
  const double dM = middle.distanceTo(apex);
  const double dE = end.distanceTo(apex);
  if (dM <= 0 || dE <= 0) return;
  // The move is cut to 0.01 less than the distance to the apex, so the arc cannot shrink to
  // nothing there. The limit also holds away from the apex: with dM 5 a move of 7 becomes 4.99.
  if (middleMove.length() > dM - 0.01) middleMove = middleMove.normal() * (dM - 0.01);
  // The arc is scaled about the apex, which leaves the tangents on their lines. With dM 5 and a
  // move of 1 towards the apex k is 0.8, so an end 10 away moves 2 towards it.
  const double k = apex.distanceTo(middle + middleMove) / dM;
  startMove = (apex - start) - (apex - start).normal() * (dS * k);
  endMove = (apex - end) - (apex - end).normal() * (dE * k);
  start += startMove;
  middle += middleMove;
  end += endMove;
}
