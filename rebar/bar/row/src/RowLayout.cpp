// Row layout: the positions and directions of the bars along the path, the turn of each bar, the bar
// count with skipped bars, the row length, the end offsets and the row and view questions.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"

namespace {

const double kPi = 3.14159265358979323846;

bool finitePoint(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// An empty target takes the whole list by one assignment; otherwise the space is reserved first,
// so the loop does not grow the array step by step.
template <class T>
void appendAll(OdArray<T>& to, const OdArray<T>& from) {
  if (to.isEmpty()) {
    to = from;
    return;
  }
  to.reserve(to.size() + from.size());
  for (const T& v : from) to.push_back(v);
}

// A zero vector has no direction to scale to length one, so it passes through unchanged and
// callers may still receive zero.
void normaliseOrKeep(OdGeVector3d& v) {
  if (!v.isZeroLength()) v.normalize();
}


// The path's segments in its own plane, walked forward once for a whole row: the same points and
// derivatives the path's own queries give, without rebuilding the segments for every bar. Points at a
// joint of two segments are left to the path's own queries.
class PathWalk {
public:
  // A path of fewer than two vertices leaves the segment list empty, which usable() reports. The
  // modulo lets a closed path take its closing segment from the last vertex back to the first:
  // four vertices give four segments when closed and three when open.
  explicit PathWalk(const OdDbPolyline* path) {
    const unsigned n = path->numVerts();
    if (n < 2) return;
    const unsigned count = path->isClosed() ? n : n - 1;
    for (unsigned i = 0; i < count; ++i) {
      OdGePoint2d a, b;
      path->getPointAt(i, a);
      path->getPointAt((i + 1) % n, b);
      segments_.push_back(makeSegment(a, b, path->getBulgeAt(i)));
      total_ += segments_.back().length;
    }
    // The polyline's 2D vertices are given in its own plane system, so the frame takes its X from
    // perpVector, as that system does. The elevation sits in the origin, which is why at() can
    // pass a z of 0.
    const OdGeVector3d z = path->normal().normal();
    const OdGeVector3d x = z.perpVector().normal();
    toWorld_.setCoordSystem(OdGePoint3d::kOrigin + z * path->elevation(), x, z.crossProduct(x), z);
  }

  bool usable() const { return !segments_.empty(); }
  double length() const { return total_; }

  // False beyond the path's ends; joint tells that the point is a vertex between two segments.
  bool at(double d, OdGePoint3d& point, OdGeVector3d& derivative, bool& joint) {
    // Callers must check usable() first, because a segment is read below without a test, and must
    // ask for distances that do not decrease, because start_ and index_ move forward only. NaN
    // needs its own test since it would pass both comparisons. A distance up to 1e-9 outside the
    // path still counts as on it.
    if (!std::isfinite(d) || d < -1e-9 || d > total_ + 1e-9) return false;
    double left = std::max(0.0, d) - start_;
    // With segments of 100 and 50, a distance of 120 leaves 20 in segment 1, so f becomes 0.4. A
    // distance of exactly 100 stays at the end of segment 0 with f = 1, and is then reported as a
    // joint.
    while (left > segments_[index_].length && index_ + 1 < segments_.size()) {
      left -= segments_[index_].length;
      start_ += segments_[index_].length;
      ++index_;
    }
    const Segment& g = segments_[index_];
    // The cap at 1 absorbs the tolerance past the path's end, and a segment of no length gets 0
    // instead of a division by zero.
    const double f = g.length > 0.0 ? std::min(1.0, left / g.length) : 0.0;
    // The path's very first and last points are not joints, as no other segment meets them in this
    // list. A segment of no length counts as one because its derivative would be zero.
    joint = (f < 1e-9 && index_ > 0) || (f > 1.0 - 1e-9 && index_ + 1 < segments_.size()) || g.length == 0.0;
    OdGePoint2d p;
    OdGeVector2d v;
    if (!g.arc) {
      p = g.s + (g.e - g.s) * f;
      // The derivative is taken over the whole segment and so has the segment's length, not length
      // one; callers normalise it.
      v = g.e - g.s;
    } else {
      const double a = g.a0 + g.sweep * f;
      p = OdGePoint2d(g.c.x + g.r * std::cos(a), g.c.y + g.r * std::sin(a));
      // The sign of the sweep turns the tangent into the direction of travel, so a clockwise arc
      // needs no case of its own.
      v = OdGeVector2d(-std::sin(a), std::cos(a)) * (g.r * g.sweep);
    }
    point = toWorld_ * OdGePoint3d(p.x, p.y, 0.0);
    derivative = toWorld_ * OdGeVector3d(v.x, v.y, 0.0);
    return true;
  }

private:
  struct Segment {
    bool arc = false;
    OdGePoint2d s, e, c;
    double r = 0.0, a0 = 0.0, sweep = 0.0, length = 0.0;
  };
  // The bulge is the tangent of a quarter of the arc's angle. A bulge of 1 over a chord of 10
  // gives a sweep of pi, a radius of 5, a centre at the middle of the chord and a length of about
  // 15.7.
  static Segment makeSegment(const OdGePoint2d& s, const OdGePoint2d& e, double bulge) {
    Segment g;
    g.s = s;
    g.e = e;
    // Coincident ends are treated as a line whatever the bulge, since the arc formulas divide by
    // the chord.
    if (bulge == 0.0 || s.isEqualTo(e)) {
      g.length = s.distanceTo(e);
      return g;
    }
    g.arc = true;
    g.sweep = 4.0 * std::atan(bulge);
    const double chord = s.distanceTo(e);
    g.r = chord / (2.0 * std::fabs(std::sin(g.sweep / 2.0)));
    const OdGeVector2d u = (e - s) / chord;
    const OdGeVector2d left(-u.y, u.x);
    const double h = g.r * std::cos(g.sweep / 2.0);
    // A positive bulge runs counter-clockwise and has its centre to the left of the chord. For an
    // arc of more than half a circle the cosine makes h negative, which moves the centre to the
    // other side without a further case.
    g.c = s + (e - s) * 0.5 + left * (bulge > 0 ? h : -h);
    g.a0 = std::atan2(s.y - g.c.y, s.x - g.c.x);
    g.length = g.r * std::fabs(g.sweep);
    return g;
  }

  std::vector<Segment> segments_;
  double total_ = 0.0;
  // Distance along the path at which segments_[index_] begins; the two must advance together.
  double start_ = 0.0;
  size_t index_ = 0;
  OdGeMatrix3d toWorld_;
};

}  // namespace

// The row's stored axes, turned by insAngle about the normal. The normal itself stays, and with a
// zero normal there is nothing to turn about, so the axes are returned as stored.
void YlRcBarRowReference::referenceAxes(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  x = xAxis;
  y = yAxis;
  z = normal;
  if (insAngle != 0.0 && !z.isZeroLength()) {
    x.rotateBy(insAngle, z);
    y.rotateBy(insAngle, z);
  }
}

void YlRcBarRowReference::turnAxes(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, double angle) const {
  // Each axis turned as rotateBy turns it (Rodrigues' formula), the axis and the angle's sine and cosine
  // taken once for the three.
  const OdGeVector3d k = rowAxis.normal(OdGeTol(0.0));
  // For a row axis along Z and an angle of 90 degrees, c is 0 and s is 1, so X (1,0,0) becomes k x
  // X = (0,1,0). A part along the row axis is kept by the last term.
  const double c = std::cos(angle), s = std::sin(angle);
  for (OdGeVector3d* v : {&x, &y, &z}) *v = *v * c + k.crossProduct(*v) * s + k * (k.dotProduct(*v) * (1.0 - c));
}

// One direction for the whole row, taken from the path at distance 0 and turned about the row
// axis. An angleInsert of pi/2 gives a turn of 0 and so the path's own direction. The result is
// not normalised; callers do that.
Orva::ErrorStatus YlRcBarRowReference::fixedStartDirection(OdGeVector3d& direction) const {
  OdGePoint3d start;
  const OdResult st = poly->getPointAtDist(0.0, start);
  if (st != eOk) return st;
  const Orva::ErrorStatus ds = getInsAngle(poly, start, 0.0, direction, false);
  if (ds != 0) return ds;
  direction.rotateBy(angleInsert - kPi / 2.0, rowAxis);
  return 0;
}

double YlRcBarRowReference::turnAngle(const OdGePoint3d& position, const OdGeVector3d& direction,
                                      bool withFanQuarter) const {
  // In a row of kind 3 the turn follows the ray from fanCenter to the bar and the direction
  // argument is not used. Projecting along rowAxis drops any height of the bar above the centre.
  // withFanQuarter has an effect in this branch alone.
  if (rowKind == 3) {
    OdGeVector3d r = position - fanCenter;
    normaliseOrKeep(r);
    r = r.orthoProject(rowAxis);
    double angle = refDirection.angleTo(r, rowAxis);
    if (withFanQuarter) angle += kPi / 2.0;
    return angle;
  }
  return getAngle(refDirection, direction, rowAxis, 0);
}

// ---- positions and directions

Orva::ErrorStatus YlRcBarRowReference::getInsAngle(OdSmartPtr<OdDbPolyline> path, const OdGePoint3d& point, double,
                                                   OdGeVector3d& direction, bool) const {
  if (path.isNull()) return 5;
  // A zero direction becomes X before the path is asked, so it is no longer zero even if the
  // closest point query fails.
  if (direction.isZeroLength()) direction = OdGeVector3d::kXAxis;
  // The derivative is asked for at a point of the path, so the given point is first brought onto
  // it. The result has the derivative's own length, not length one.
  OdGePoint3d onPath;
  OdResult st = path->getClosestPointTo(point, onPath, false);
  if (st != eOk) return st;
  return path->getFirstDeriv(onPath, direction);
}

// The first segment that holds the point decides, so a point on a shared vertex gets the direction
// of the segment before it. The direction has the segment's length; a point on no segment gives 5.
Orva::ErrorStatus YlRcBarRowReference::getInsAngle(OdDb3dPolyline* path, const OdGePoint3d& point, double,
                                                   OdGeVector3d& direction) const {
  OdGePoint3dArray vertices;
  if (!Get3dPolylinePoints(path, vertices)) return 5;
  for (unsigned i = 0; i + 1 < vertices.size(); ++i) {
    const OdGeLineSeg3d segment(vertices[i], vertices[i + 1]);
    if (segment.isOn(point)) {
      direction = vertices[i + 1] - vertices[i];
      return 0;
    }
  }
  return 5;
}

double YlRcBarRowReference::getAngle(const OdGeVector3d& from, const OdGeVector3d& to, const OdGeVector3d& axis,
                                     int) const {
  if (from.isZeroLength()) return kPi;
  double a = from.angleTo(to, axis);
  // A bar pointing exactly backwards counts as not turned, unless angleInsert is exactly -1. From
  // X to -X about Z the angle is pi, which becomes 0 here; with -1 it stays pi.
  if (angleInsert != -1.0 && std::fabs(a - kPi) < 1e-6) a -= kPi;
  return NormalizeAngle(a);
}

Orva::ErrorStatus YlRcBarRowReference::getInsPointArray(OdArray<OdGePoint3d>& points, bool startOnly) const {
  if (poly.isNull()) return 5;
  // With prvOds 50 and spaces of 200 and 200, the bars stand at 50, 250 and 450: one bar more than
  // there are spaces.
  double s = startOnly ? 0.0 : prvOds;
  OdGePoint3d p;
  OdResult st = poly->getPointAtDist(s, p);
  // A first bar off the path fails the whole query and empties the list, while later bars off the
  // path are merely left out and the answer is still 0.
  if (st != eOk) {
    points.clear();
    return st;
  }
  if (startOnly) {
    points.append(p);
    return 0;
  }
  OdArray<double> spaces;
  spaceList(spaces);
  for (double space : spaces) {
    if (st == eOk) points.append(p);
    s += space;
    st = poly->getPointAtDist(s, p);
  }
  if (st == eOk) points.append(p);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getInsAngleArray(OdArray<OdGeVector3d>& directions, bool startOnly,
                                                        bool passOn) const {
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  double s = startOnly ? 0.0 : prvOds;
  OdGePoint3d p;
  OdResult st = poly->getPointAtDist(s, p);
  if (st != eOk) return st;
  // Status 8 marks a point that is not finite; createInsArray passes it straight on.
  if (!finitePoint(p)) return 8;
  const bool fixed = angleInsert >= 0.0;
  OdGeVector3d fixedDirection;
  if (fixed) {
    const Orva::ErrorStatus ds = fixedStartDirection(fixedDirection);
    if (ds != 0) return ds;
  }
  auto appendAt = [&](const OdGePoint3d& at, double distance) -> Orva::ErrorStatus {
    OdGeVector3d d = fixedDirection;
    if (!fixed) {
      const Orva::ErrorStatus ds = getInsAngle(poly, at, distance, d, passOn);
      if (ds != 0) return ds;
    }
    normaliseOrKeep(d);
    directions.append(d);
    return 0;
  };
  if (startOnly) return appendAt(p, s);
  OdArray<double> spaces;
  spaceList(spaces);
  for (double space : spaces) {
    const Orva::ErrorStatus ds = appendAt(p, s);
    if (ds != 0) return ds;
    s += space;
    // Unlike getInsPointArray, this ends with an error at the first bar off the path. The
    // directions appended up to then stay in the list, and createInsArray relies on that.
    if ((st = poly->getPointAtDist(s, p)) != eOk) return st;
  }
  return appendAt(p, s);
}

Orva::ErrorStatus YlRcBarRowReference::createInsArray(OdArray<OdGePoint3d>& points,
                                                      OdArray<OdGeVector3d>& directions, bool startOnly) const {
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  // The walk leaves both lists untouched when it answers false, so the slower queries below can
  // fill them from the same state.
  if (!startOnly && fastInsArray(points, directions)) return 0;
  // Errors other than 8 are not returned here. A row that runs off its path yields as many
  // directions as points up to its last bar, and that is a good answer; unequal counts give 8.
  if (getInsAngleArray(directions, startOnly, false) == 8) return 8;
  const Orva::ErrorStatus st = getInsPointArray(points, startOnly);
  return points.size() == directions.size() ? st : 8;
}

bool YlRcBarRowReference::fastInsArray(OdArray<OdGePoint3d>& points, OdArray<OdGeVector3d>& directions) const {
  PathWalk walk(poly.get());
  if (!walk.usable()) return false;
  OdArray<double> spaces;
  spaceList(spaces);
  // A first bar off the path, or one not finite, is answered by the path's own queries.
  double s = prvOds;
  OdGePoint3d p;
  OdGeVector3d derivative;
  bool joint = false;
  if (!walk.at(s, p, derivative, joint) || !finitePoint(p)) return false;
  const bool fixed = angleInsert >= 0.0;
  OdGeVector3d fixedDirection;
  if (fixed) {
    if (fixedStartDirection(fixedDirection) != 0) return false;
    normaliseOrKeep(fixedDirection);
  }
  // Results are gathered apart from the caller's lists, because a failure at a joint can still
  // send the row back to the path's own queries.
  OdArray<OdGePoint3d> newPoints;
  OdArray<OdGeVector3d> newDirections;
  newPoints.reserve(spaces.size() + 1);
  newDirections.reserve(spaces.size() + 1);
  for (unsigned k = 0;; ++k) {
    OdGeVector3d d = fixedDirection;
    if (!fixed) {
      // At a joint two segments offer two directions, so the path itself is asked which one holds;
      // elsewhere the walk's derivative serves.
      if (joint && getInsAngle(poly, p, s, d, false) != 0) return false;
      if (!joint) d = derivative;
      normaliseOrKeep(d);
    }
    newPoints.append(p);
    newDirections.append(d);
    // The test stands after the append, so the last bar is stored before the loop ends and no
    // space is read past the list.
    if (k == spaces.size()) break;
    s += spaces[k];
    if (!walk.at(s, p, derivative, joint)) break;  // the row ends at the last bar on the path
  }
  // The kit's array inserts element by element: whole lists are handed over instead.
  appendAll(points, newPoints);
  appendAll(directions, newDirections);
  return true;
}

Orva::ErrorStatus YlRcBarRowReference::getInsAtIndex(int index, OdGePoint3d& point, OdGeVector3d& direction) const {
  if (poly.isNull()) return 5;
  const bool fixed = angleInsert >= 0.0;
  OdGeVector3d fixedDirection;
  if (fixed) {
    const Orva::ErrorStatus ds = fixedStartDirection(fixedDirection);
    if (ds != 0) return ds;
  }
  // Bars past the last stand at the last.
  const std::vector<double>& at = distancesOfBars();
  // Negative indices give the first bar. With five bars, index 9 becomes 4 and index -2 becomes 0.
  // The list must hold at least one distance for size() - 1 to make sense.
  const size_t k = index > 0 ? std::min(static_cast<size_t>(index), at.size() - 1) : 0;
  return insAtDistance(at[k], fixed ? &fixedDirection : nullptr, point, direction);
}

// A null fixedDirection means that the bar follows the path at s. The direction is normalised only
// when it was found.
Orva::ErrorStatus YlRcBarRowReference::insAtDistance(double s, const OdGeVector3d* fixedDirection, OdGePoint3d& point,
                                                     OdGeVector3d& direction) const {
  OdResult st;
  double param = 0.0;
  if ((st = poly->getParamAtDist(s, param)) != eOk) return st;
  if ((st = poly->getPointAtParam(param, point)) != eOk) return st;
  if (!finitePoint(point)) return 8;
  Orva::ErrorStatus ds = 0;
  if (fixedDirection) direction = *fixedDirection;
  else ds = getInsAngle(poly, point, s, direction, false);
  if (ds == 0) normaliseOrKeep(direction);
  return ds;
}

void YlRcBarRowReference::insAtDistances(const OdArray<double>& distances, const OdGeVector3d* fixedDirection,
                                          OdArray<OdGePoint3d>& points, OdArray<OdGeVector3d>& directions,
                                          OdArray<Orva::ErrorStatus>& statuses) const {
  // The three lists are resized to match the distances and written entry by entry, so a distance
  // that fails is reported in its own status and does not stop the others.
  const unsigned n = distances.size();
  points.resize(n);
  directions.resize(n);
  statuses.resize(n);
  // The walk only goes forward.
  const bool forward = std::is_sorted(distances.begin(), distances.end());
  PathWalk walk(poly.get());
  for (unsigned i = 0; i < n; ++i) {
    const double s = distances[i];
    OdGePoint3d p;
    OdGeVector3d d;
    bool joint = false;
    // The bounds here are stricter than the walk's own tolerance: a distance outside them, a joint
    // or an unsorted list goes to insAtDistance, so the path itself gives the point or the error.
    // Testing the order of the list first keeps the walk from being asked to go back.
    if (forward && walk.usable() && s >= 0.0 && s <= walk.length() && walk.at(s, p, d, joint) && !joint &&
        finitePoint(p)) {
      if (fixedDirection) d = *fixedDirection;
      normaliseOrKeep(d);
      points[i] = p;
      directions[i] = d;
      statuses[i] = 0;
      continue;
    }
    statuses[i] = insAtDistance(s, fixedDirection, points[i], directions[i]);
  }
}

Orva::ErrorStatus YlRcBarRowReference::getInsAtDist(const double& distance, OdGePoint3d& point,
                                                    OdGeVector3d& direction) const {
  if (poly.isNull()) return 5;
  double param = 0.0;
  OdResult st = poly->getParamAtDist(distance, param);
  if (st != eOk) return st;
  if ((st = poly->getPointAtParam(param, point)) != eOk) return st;
  const Orva::ErrorStatus ds = getInsAngle(poly, point, distance, direction, false);
  if (ds != 0) return ds;
  // The turn is applied to the path's direction at this distance, whereas getInsAtIndex turns the
  // direction at the path's start. On a curved path the two can differ.
  if (angleInsert >= 0.0) direction.rotateBy(angleInsert - kPi / 2.0, rowAxis);
  normaliseOrKeep(direction);
  return 0;
}

// ---- bar count

Orva::ErrorStatus YlRcBarRowReference::offsetPnts(OdArray<OdGePoint3d>& outline, const OdGePoint3d& position,
                                                  const OdGeMatrix3d& turn) const {
  OdGeExtents3d e;
  getGeomExtentsDef(e);
  const bool valid = e.isValidExtents();
  // Without valid extents the bar shrinks to the origin and the outline is made by the skip
  // distance alone.
  const OdGePoint3d low = valid ? e.minPoint() : OdGePoint3d::kOrigin, high = valid ? e.maxPoint() : OdGePoint3d::kOrigin;
  const double h = halfSkipDist;
  OdGePoint3d c;
  const Orva::ErrorStatus st = getCenterDefBar(c);
  if (st != 0) return st;
  // The bar as the row axis sees it: its length along X widened by the skip distance at both ends, and
  // across it the bar's own axis that lies in the row's plane: Z for a bar standing across the row, Y
  // for one lying flat in it (its Z along the row axis), each widened likewise.
  const bool flat = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(turn).isParallelTo(rowAxis);
  const double across0 = (flat ? low.y : low.z) - h, across1 = (flat ? high.y : high.z) + h;
  const auto corner = [flat](double x, double across) {
    return flat ? OdGePoint3d(x, across, 0.0) : OdGePoint3d(x, 0.0, across);
  };
  OdGePoint3dArray corners;
  corners.append(corner(low.x - h, across1));
  corners.append(corner(high.x + h, across1));
  // The corners are listed in order round the rectangle, so that the closed polyline built from
  // them does not cross itself. With no width across, two corners describe the bar as a line.
  if (across1 != across0) {
    corners.append(corner(high.x + h, across0));
    corners.append(corner(low.x - h, across0));
  }
  const OdGePlane plane(OdGePoint3d::kOrigin, rowAxis);
  for (const OdGePoint3d& corner : corners) {
    // Corners are taken relative to the bar's centre, turned, set at the bar's position and then
    // dropped along the row axis onto one plane through the origin. Sharing that plane is what
    // lets keptBars intersect the outlines of different bars.
    OdGeVector3d v = corner - c;
    v.transformBy(turn);
    OdGePoint3d onPlane;
    IntersectLineWithPlane(onPlane, plane, rowAxis, position + v);
    // Corners that fall together on the plane are entered once, so the outline has no edge of zero
    // length.
    bool known = false;
    for (const OdGePoint3d& q : outline) known = known || q.isEqualTo(onPlane);
    if (!known) outline.append(onPlane);
  }
  return 0;
}

int32_t YlRcBarRowReference::getNrBar(bool countSkipped) const {
  RevisionKey definitionKey;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    // Status 92 still lets the bars be counted, with definitionKey left as constructed; other
    // failures answer 0.
    if (def.openStatus() != eOk && def.openStatus() != 92) return 0;
    if (def.openStatus() == eOk) definitionKey = RevisionKey::of(def.object());
  }
  // The count solves the whole row: an unchanged row and definition answer as before.
  const RevisionKey rowKey = RevisionKey::of(this);
  if (definitionKey.holds() && countedBars.row == rowKey && countedBars.definition == definitionKey)
    return countSkipped ? countedBars.all : countedBars.kept;
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  if (createInsArray(points, directions, false) != 0) return 0;
  OdArray<bool> kept;
  keptBars(points, directions, kept);
  int32_t count = 0;
  for (bool k : kept) count += k ? 1 : 0;
  // Both counts are stored together, so a later call with the other flag needs no new solving. Of
  // 10 bars with 3 skipped, kept is 7 and all is 10. A failed solve returns earlier and stores
  // nothing.
  countedBars.row = rowKey;
  countedBars.definition = definitionKey;
  countedBars.kept = count;
  countedBars.all = static_cast<int32_t>(kept.size());
  return countSkipped ? countedBars.all : count;
}

void YlRcBarRowReference::keptBars(const OdGePoint3dArray& points, const OdGeVector3dArray& directions,
                                   OdArray<bool>& kept) const {
  kept.clear();
  kept.resize(points.size(), true);
  // With skipping off, all bars stay marked as kept and no outlines are built.
  if (!skipBars) return;
  OdGeVector3d x, y, z;
  referenceAxes(x, y, z);
  const OdGePlane plane(OdGePoint3d::kOrigin, rowAxis);
  OdDbEntityPtr last;
  for (unsigned k = 0; k < points.size(); ++k) {
    OdGeVector3d tx = x, ty = y, tz = z;
    // Bars of a row of kind 1 keep the reference axes; in other kinds the outline must be turned
    // as the bar is, or the crossings would be tested on the wrong shape.
    if (rowKind != 1) turnAxes(tx, ty, tz, turnAngle(points[k], directions[k], true));
    const OdGeMatrix3d turn = OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                                          OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                                          OdGePoint3d::kOrigin, tx, ty, tz);
    OdGePoint3dArray outline;
    offsetPnts(outline, points[k], turn);
    // The smart pointer takes over the new polyline, which is freed once neither current nor last
    // refers to it.
    OdDbEntityPtr current(Make2dPolyline(OdDb::k2dSimplePoly, outline, 0.0, true), kOdRxObjAttach);
    if (k == 0) {
      last = current;
      continue;
    }
    OdGePoint3dArray crossings;
    OdResult st = eOk;
    // An exception from the intersection becomes a failed status, so it ends in the bar being kept
    // and not in the count being lost.
    try {
      st = current->intersectWith(last.get(), OdDb::kOnBothOperands, plane, crossings);
    } catch (const OdError&) {
      st = eInvalidInput;
    }
    // A bar is compared with the last kept bar, not with its neighbour. If bar 1 crosses bar 0 it
    // is dropped and last stays, so bar 2 is tested against bar 0. A failed test or an empty
    // outline keeps the bar.
    if (st != eOk || crossings.isEmpty() || outline.isEmpty()) last = current;
    else kept[k] = false;
  }
}

// ---- length and offsets

void YlRcBarRowReference::setLength() {
  // A row in the database that is not open for write is upgraded for this call and put back at the
  // end; a row already open for write stays so.
  const bool upgraded = !objectId().isNull() && !isWriteEnabled();
  if (upgraded) upgradeOpen();
  assertWriteEnabled();
  length = prvOds;
  if (distArray && !poly.isNull()) {
    // The path gives a point at every distance from 0 to its length (the kit's own bounds), so a space
    // fits when the row stays within them.
    const double pathLength = poly->numVerts() > 0 ? poly->length() : -1.0;
    auto onPath = [&](double d) { return std::isfinite(d) && d >= -1e-9 && d <= pathLength + 1e-9; };
    uint32_t g = 0;
    while (g < lengthVarDist()) {
      const double spacing = (*distArray)[2 * g + 1];
      // This refers into distArray itself, so it must not be used once removeDistAt has changed
      // the array.
      double& count = (*distArray)[2 * g];
      const int64_t n = static_cast<int64_t>(count);
      int64_t fitted = 0;
      for (int64_t k = 0; k < n; ++k) {
        // With prvOds 50, a group of 5 spaces of 200 and a path of 900, the row reaches 250, 450,
        // 650 and 850, and 1050 no longer fits. The group's count becomes 4. Later groups are
        // still tried, as a smaller spacing may fit.
        if (!onPath(length + spacing)) break;
        length += spacing;
        ++fitted;
      }
      if (fitted == 0) {
        // The next group slides into this place, so g does not advance. The loop ends because the
        // number of groups falls with the removal.
        removeDistAt(2 * g);
        continue;
      }
      if (fitted < n) count = static_cast<double>(fitted);
      ++g;
    }
  } else if (distArray) {
    // Without a path there is nothing to measure against, so the groups are summed as they stand
    // and none is shortened.
    for (uint32_t g = 0; g < lengthVarDist(); ++g) length += (*distArray)[2 * g] * (*distArray)[2 * g + 1];
  }
  length += posOds;
  if (upgraded) downgradeOpen();
}

void YlRcBarRowReference::setLength(const double& first, const double& last) {
  assertWriteEnabled();
  // The set values (the Base pair) and the current offsets are made equal, so gripLength finds no
  // slack until a later edit changes the offsets. Signs are dropped.
  prvOds = prvOdsBase = std::fabs(first);
  posOds = posOdsBase = std::fabs(last);
  setLength();
}

void YlRcBarRowReference::setOdskok(const double& offset, bool atStart) {
  assertWriteEnabled();
  if (atStart) prvOds = prvOdsBase = std::fabs(offset);
  else posOds = posOdsBase = std::fabs(offset);
  setLength();
}

// The current and the set offsets scale together, which scales the slack between them alike.
// Neither the spaces nor the length are touched here.
void YlRcBarRowReference::scaleOdskok(const double& factor) {
  assertWriteEnabled();
  prvOds *= factor;
  prvOdsBase *= factor;
  posOds *= factor;
  posOdsBase *= factor;
}

double YlRcBarRowReference::getDistSection(unsigned int segment) const {
  switch (poly->segType(segment)) {
    case OdDbPolyline::kLine: {
      OdGeLineSeg3d line;
      poly->getLineSegAt(segment, line);
      return line.length();
    }
    case OdDbPolyline::kArc: {
      OdGeCircArc3d arc;
      poly->getArcSegAt(segment, arc);
      // Radius times swept angle: a quarter arc of radius 100 gives about 157.08.
      return arc.radius() * std::fabs(arc.startAng() - arc.endAng());
    }
    // Segments that are neither line nor arc, such as coincident vertices, add no length.
    default:
      return 0.0;
  }
}

double YlRcBarRowReference::computeLength() const {
  if (poly.isNull() || poly->numVerts() < 2) return 0.0;
  // A closed path has as many segments as vertices, since the last runs back to the first.
  const unsigned segments = poly->isClosed() ? poly->numVerts() : poly->numVerts() - 1;
  double total = 0.0;
  for (unsigned i = 0; i < segments; ++i) total += getDistSection(i);
  return total;
}

void YlRcBarRowReference::computeLength(double& pathLength) const { pathLength = computeLength(); }

// ---- questions

TZBarRow::TZTypeRow YlRcBarRowReference::getRowType(TZBarRow::TZTypeRow question) const {
  using namespace TZBarRow;
  // The argument names the question and the answer comes from the same enumeration; a value that
  // is not a question gives eRowTypeInvalid.
  switch (question) {
    case eRowPath: {
      if (poly.isNull() || poly->numVerts() < 2) return eRowTypeNone;
      const unsigned n = poly->numVerts();
      if (!poly->isClosed() && n == 2) return poly->getBulgeAt(0) == 0.0 ? eRowPathStraight : eRowPathCurved;
      if (!poly->isClosed() && n == 3) {
        OdGePoint3d p0, p1, p2;
        poly->getPointAt(0, p0);
        poly->getPointAt(1, p1);
        poly->getPointAt(2, p2);
        // A middle vertex on a straight run does not make the path curved. The directions must
        // agree, so a path that folds back on itself is not straight.
        if ((p1 - p0).isCodirectionalTo(p2 - p1) && poly->getBulgeAt(0) == 0.0 && poly->getBulgeAt(1) == 0.0)
          return eRowPathStraight;
      }
      // Anything else answers curved, including a closed path or one of straight segments with
      // corners. movePathEnd relies on this to choose between its two ways.
      return eRowPathCurved;
    }
    case eRowSpacing:
      if (!distArray || distArray->isEmpty()) return eRowTypeNone;
      // One spacing group still counts as various when the path has more than two vertices.
      return (lengthVarDist() > 1 || (!poly.isNull() && poly->numVerts() > 2)) ? eRowSpacingVarious
                                                                              : eRowSpacingEqual;
    case eRowTurn:
      return (rowKind == 1 || rowKind == 3) ? eRowTurnFixed : eRowTurnAlong;
    case eRowAngle:
      return angleInsert >= 0.0 ? eRowAngleSet : eRowAngleFree;
    case eRowDefinition: {
      PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
      if (def.openStatus() != eOk) return eRowTypeNone;
      return def.object()->isFreeLengthItem() ? eRowDefFreeLength : eRowDefCommon;
    }
    case eRowParallel: {
      OdGePoint3dArray points;
      OdGeVector3dArray directions;
      if (createInsArray(points, directions, false) != 0) return eRowTypeNone;
      PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
      if (def.openStatus() != eOk) return eRowTypeNone;
      OdGeVector3d first;
      for (unsigned k = 0; k < points.size(); ++k) {
        OdGeMatrix3d frame;
        OdGeVector3d z;
        if (getMatrix(def.object(), static_cast<int32_t>(k), frame, nullptr, nullptr, nullptr, &z) != 0) continue;
        if (k == 0) first = z;
        else if (!z.isParallelTo(first)) return eRowBarsSkew;
      }
      return eRowBarsParallel;
    }
    case eRowKind:
      switch (rowKind) {
        case 0: return eRowKindAlong;
        case 1: return eRowKindFixed;
        case 2: return eRowKindCircle;
        case 3: return eRowKindFan;
        // Kind 4, which the grip code treats apart, has no answer of its own and lands here.
        default: return eRowTypeInvalid;
      }
    default:
      return eRowTypeInvalid;
  }
}

TZBarRow::TZTypeView YlRcBarRowReference::getTypeView(int&) const {
  using namespace TZBarRow;
  const OdGeVector3d v = viewVector();
  const OdGeVector3d z = normal;
  if (!v.isZeroLength() && !z.isZeroLength()) {
    // The view direction lies in the plane square to the normal: with a normal along Z, a view
    // along X is edge-on and a view along Z is face-on.
    if (OdGePlane(OdGePoint3d::kOrigin, z).isParallelTo(OdGeLine3d(OdGePoint3d::kOrigin, v))) return eViewEdgeOn;
    if (v.isParallelTo(z, OdGeTol(1e-10, 0.001))) return eViewFaceOn;
  }
  // Turned bars may face the viewer although the row's stored normal does not, so each bar's
  // turned normal is tried and one match is enough. This solves the whole row and therefore comes
  // after the cheap tests.
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  if (createInsArray(points, directions, false) != 0) return eViewOther;
  for (unsigned k = 0; k < points.size(); ++k) {
    OdGeVector3d n = z;
    n.rotateBy(getAngle(refDirection, directions[k], rowAxis, 0), rowAxis);
    if (!v.isZeroLength() && v.isParallelTo(n)) return eViewFaceOn;
  }
  return eViewOther;
}

// The kind is taken as given and not forced to 3, although turnAngle reads fanCenter for kind 3
// alone.
void YlRcBarRowReference::createFanRow(const OdGePoint3d& centre, unsigned char kind) {
  assertWriteEnabled();
  fanCenter = centre;
  rowKind = kind;
}
