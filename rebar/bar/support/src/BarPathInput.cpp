/*
 * Builds a bar path from user input as two parallel arrays, points in UCS coordinates and bulges,
 * and redraws it as a temporary polyline after an accepted step. The input functions ask for a
 * point, distance or radius, let a jig drag the arc where one is needed, work out the tangent
 * angle and bulge, and append the result. A bulge belongs to the segment that starts at its point,
 * so the last entry stays 0 until the next segment sets it. The mode list records 1 for a line and
 * 0 for an arc, which later steps read to choose a direction or the way to close.
 */
#include <cmath>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarJigCommon.h"
#include "BarJigs.h"
#include "Db2dPolyline.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDuplicate = 0.001;

OdString promptText(int32_t id) { return barjigs::text(id, true); }

// Falls back to 0, the X direction, if the variable cannot be read.
double lastAngle() {
  sds_resbuf rb{};
  return sds_getvar(u"LASTANGLE", &rb) == RTNORM ? rb.resval.rreal : 0.0;
}

// Measured in the XY plane from the X axis, between -pi and pi; z is ignored.
double directionAngle(const OdGeVector3d& v) { return std::atan2(v.y, v.x); }

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

// The new arc end appended with the arc's bulge on the segment that leads to it.
int appendArc(OdDbObjectId layerId, const OdGePoint3d& end, double bulge, OdGePoint3dArray& points,
              OdArray<double>& bulges, OdDbObjectId& tempId, int& arcCount, OdArray<int>& modes) {
  points.append(end);
  // The arc starts at the point that was last until now, so its bulge goes there and the new end
  // gets 0. A path A with bulges {0} becomes A, E with bulges {1, 0} after a half circle.
  if (!bulges.isEmpty()) bulges[bulges.size() - 1] = bulge;
  bulges.append(0.0);
  ++arcCount;
  modes.append(0);
  RedrawInputPolyline(layerId, points, bulges, tempId, true, false);
  return RTNORM;
}

}  // namespace

// Replaces the drawn path by a new polyline and stores its id in tempId. The old one is erased
// first, so fewer than two usable points leave nothing drawn, and the result is then 0.
// Flattening, conversion from UCS and the removal of duplicates happen just with fromUcs;
// otherwise the points are taken as world points as they are.
int RedrawInputPolyline(OdDbObjectId layerId, const OdGePoint3dArray& points, const OdArray<double>& bulges,
                        OdDbObjectId& tempId, bool fromUcs, bool closed) {
  OdGeVector3d normal;
  CurrentUcsNormal(normal);
  if (!tempId.isNull()) {
    // The path drawn before, or the polyline taken over as the path (also an old-style one).
    OdDbObjectPtr old = tempId.openObject(OdDb::kForWrite);
    if (!old.isNull() && (OdDbPolyline::cast(old).get() || OdDb2dPolyline::cast(old).get())) old->erase(true);
  }
  if (points.size() < 2) return 0;

  // A point within the tolerance of the one kept before it goes, and its bulge with it: the kept point
  // takes the bulge of the segment that started at the dropped one. The last point is checked against
  // the first, so a path that ends where it began stays open.
  OdGePoint3dArray kept;
  OdArray<double> keptBulges;
  const unsigned n = points.size();
  for (unsigned i = 0; i < n; ++i) {
    const double bulge = i < bulges.size() ? bulges[i] : 0.0;
    OdGePoint3d p = points[i];
    if (fromUcs) {
      p = UcsToWcs(flat(p));
      if (i > 0) {
        const OdGePoint3d& against = i == n - 1 ? kept[0] : kept[kept.size() - 1];
        if (p.distanceTo(against) <= kDuplicate) {
          // For points (0,0), (5,0), (5,0), (9,0) with bulges 0, 0, 0.5, 0 the third point goes
          // and the second takes 0.5, so the arc to (9,0) survives.
          keptBulges[keptBulges.size() - 1] = bulge;
          continue;
        }
      }
    }
    kept.append(p);
    keptBulges.append(bulge);
  }
  if (kept.size() < 2) return 0;

  const OdGeMatrix3d toEcs = OdGeMatrix3d::worldToPlane(normal);
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  double elevation = 0.0;
  for (unsigned i = 0; i < kept.size(); ++i) {
    const OdGePoint3d e = toEcs * kept[i];
    // A lightweight polyline has a single elevation for all its vertices, so the first point
    // supplies it. Points flattened in the UCS share that height anyway.
    if (i == 0) elevation = e.z;
    polyline->addVertexAt(i, OdGePoint2d(e.x, e.y), keptBulges[i], -1.0, -1.0);
  }
  polyline->setElevation(elevation);
  polyline->setNormal(normal);
  if (!layerId.isNull()) polyline->setLayer(layerId, true);
  polyline->setClosed(closed);
  return AppendEntityToSpace(polyline.get(), tempId, u"*Model_Space", 1);
}

// Gives the direction at the end of the path. No point leaves angle untouched, and a single point
// has no segment, so LASTANGLE is used. For a straight last segment it is the segment's direction:
// (0,0) to (0,5) gives pi/2. centre is handed on for an arc alone, so do not read it after a
// straight segment.
void PolylineInputEndAngle(const OdGePoint3dArray& points, const OdArray<double>& bulges, OdGePoint3d& centre,
                           double& angle, bool atStart) {
  const unsigned n = points.size();
  if (n == 0) return;
  if (n == 1) {
    angle = lastAngle();
    return;
  }
  // The last segment starts at the last point but one, hence n - 2; the entry at n - 1 belongs to
  // a segment that does not exist yet.
  const double b = n - 2 < bulges.size() ? bulges[n - 2] : 0.0;
  if (IsNearlyEqual(b, 0.0, 1e-6)) {
    angle = directionAngle(points[n - 1] - points[n - 2]);
    return;
  }
  angle = BulgeTangentAngle(points[n - 2], points[n - 1], b, atStart, centre);
}

// Arc through the path's last point, a typed second point and a dragged end. A cancelled prompt or
// drag returns its status before points, bulges and modes are touched.
int PolylineInputArcSecondPoint(OdDbObjectId layerId, OdGePoint3d& pointBuffer, bool jigFlag,
                                OdGePoint3dArray& points, OdArray<double>& bulges, double& angle,
                                OdDbObjectId& tempId, int& arcCount, OdArray<int>& modes) {
  if (points.isEmpty()) return -5001;
  // Bit 1 refuses an empty answer, so RTNORM comes with a real point.
  sds_initget(1, nullptr);
  sds_point p{};
  int status = sds_getpoint(nullptr, promptText(5283).c_str(), p);
  if (status != RTNORM) return status;
  pointBuffer.set(p[0], p[1], 0.0);

  TZBarRowJig jig(jigFlag);
  OdGePoint3d start = points[points.size() - 1], second = pointBuffer, end, centre;
  const OdString prompt = promptText(5277);
  status = jig.dragArc(&start, &end, &second, &centre, nullptr, nullptr, nullptr, 1, prompt.c_str(), nullptr);
  if (status != RTNORM) return status;

  OdGePoint3d s = flat(points[points.size() - 1]), m = flat(pointBuffer), e = flat(end), c = flat(centre);
  const OvGeCircArc3d arc = MakeOvArcThroughPoints(s, m, e);
  OdGeTol tol = GetDefaultTol();
  // The arc's computed start rarely meets the entered point to the default precision, so the
  // comparison that decides the direction uses a tolerance 10000 times wider.
  tol.setEqualPoint(tol.equalPoint() * 10000.0);
  OdGeVector3d direction;
  const OdGePoint3d arcStart = arc.startPoint();
  const OdGeVector3d normal = GetOvArcNormal(arc);
  if (arcStart.isEqualTo(s, tol)) {
    // The normal crossed with the radius gives the tangent in the arc's running direction: with
    // centre (0,0), start (1,0) and normal +Z it is (0,1), an angle of pi/2.
    direction = normal.crossProduct(s - GetOvArcCenter(arc));
  } else {
    // The host's arc runs from the far end: the path leaves its last point against the arc's direction
    // at that end, and the appended point stays the far end.
    direction = -normal.crossProduct(s - GetOvArcCenter(arc));
  }
  angle = directionAngle(direction);
  double bulge = 0.0;
  BulgeFromArcPoints(s, e, c, angle, bulge, false);
  return appendArc(layerId, e, bulge, points, bulges, tempId, arcCount, modes);
}

// Closes the path back to its first point, with an arc if the last segment was one and straight
// otherwise. At least two lines or one arc must exist; below that a message is printed and RTNORM
// returned with the path unchanged. After closing the result is -5005, which sets it apart from an
// ordinary step.
int PolylineInputClose(OdDbObjectId layerId, int lineCount, int arcCount, OdGePoint3dArray& points,
                       OdArray<double>& bulges, double& angle, OdDbObjectId& tempId, OdArray<int>& modes) {
  if (lineCount < 2 && arcCount < 1) {
    OdString s;
    GetTextById(s, 5279);
    sds_printf(u"\n-> %s", s.c_str());
    return RTNORM;
  }
  const OdGePoint3d first = points[0], last = points[points.size() - 1];
  if (!modes.isEmpty() && modes[modes.size() - 1] != 1) {
    OdGePoint3d centre;
    PolylineInputEndAngle(points, bulges, centre, angle, false);
    // The closing arc continues the path's end direction, so its centre lies on the normal at the
    // last point and also on the perpendicular bisector of the chord. With last (0,2), first (0,0)
    // and angle 0 the lines x = 0 and y = 1 meet at (0,1), one unit from both points. If the lines
    // do not meet, the stored bulge is left as it is.
    const OdGeLine3d normalLine(last, OdGeVector3d(std::cos(angle + kPi / 2), std::sin(angle + kPi / 2), 0.0));
    const OdGeVector3d chord = last - first;
    const OdGeLine3d bisector(first + chord * 0.5, OdGeVector3d(-chord.y, chord.x, 0.0));
    OdGePoint3d c;
    if (normalLine.intersectWith(bisector, c)) {
      double bulge = 0.0;
      BulgeFromArcPoints(last, first, c, angle, bulge, false);
      bulges[bulges.size() - 1] = bulge;
    }
  }
  // The redraw leaves this repeated first point out, so the closing segment is held in the arrays
  // and not in the drawn path.
  points.append(first);
  bulges.append(0.0);
  RedrawInputPolyline(layerId, points, bulges, tempId, true, false);
  return -5005;
}

int PolylineInputLength(OdDbObjectId layerId, OdGePoint3dArray& points, OdArray<double>& bulges,
                        OdDbObjectId& tempId, int& lineCount, OdArray<int>& modes) {
  if (points.isEmpty()) return -5001;
  // Bits 1, 2 and 4 together refuse empty, zero and negative answers; the radius prompt uses the
  // same value.
  sds_initget(7, nullptr);
  const OdGePoint3d last = points[points.size() - 1];
  const sds_point base{last.x, last.y, last.z};
  double d = 0.0;
  const int status = sds_getdist(base, promptText(5280).c_str(), &d);
  if (status != RTNORM) {
    if (!modes.isEmpty()) modes.removeLast();
    return status;
  }
  if (d != 0.0) {
    double a = 0.0;
    if (points.size() == 1) a = lastAngle();
    else if (!modes.isEmpty() && modes[modes.size() - 1] == 1) a = directionAngle(last - points[points.size() - 2]);
    points.append(last + OdGeVector3d(std::cos(a), std::sin(a), 0.0) * d);
    bulges.append(0.0);
    ++lineCount;
    modes.append(1);
    RedrawInputPolyline(layerId, points, bulges, tempId, true, false);
  }
  return RTNORM;
}

// Arc from the path's last point with a typed radius; the drag supplies the end and the centre.
int PolylineInputArcRadius(OdDbObjectId layerId, bool jigFlag, OdGePoint3dArray& points, OdArray<double>& bulges,
                           double& angle, OdDbObjectId& tempId, int& arcCount, OdArray<int>& modes) {
  if (points.isEmpty()) return -5001;
  sds_initget(7, nullptr);
  double r = 0.0;
  int status = sds_getdist(nullptr, promptText(5284).c_str(), &r);
  if (status != RTNORM) return status;
  TZBarRowJig jig(jigFlag);
  OdGePoint3d start = points[points.size() - 1], end, centre;
  const OdString prompt = promptText(5277);
  status = jig.dragArc(&start, &end, nullptr, &centre, nullptr, nullptr, &r, 3, prompt.c_str(), nullptr);
  if (status != RTNORM) return status;
  const OdGePoint3d s = points[points.size() - 1];
  // The tangent is a quarter turn clockwise from the direction to the centre, which puts the
  // centre on the left, as for a counterclockwise arc. With s (0,0) and centre (0,2) the path
  // leaves along +X, angle 0.
  angle = directionAngle(centre - s) - kPi / 2;
  double bulge = 0.0;
  BulgeFromArcPoints(s, end, centre, angle, bulge, false);
  return appendArc(layerId, end, bulge, points, bulges, tempId, arcCount, modes);
}

// Arc about a typed centre. The unnamed argument has no effect: the jig is constructed with true
// whatever the caller passes.
int PolylineInputArcCenter(OdDbObjectId layerId, OdGePoint3d& pointBuffer, int, OdGePoint3dArray& points,
                           OdArray<double>& bulges, double& angle, OdDbObjectId& tempId, int& arcCount,
                           OdArray<int>& modes) {
  if (points.isEmpty()) return -5001;
  sds_initget(1, nullptr);
  sds_point p{};
  int status = sds_getpoint(nullptr, promptText(5281).c_str(), p);
  if (status != RTNORM) return status;
  pointBuffer.set(p[0], p[1], 0.0);
  const OdGePoint3d c = pointBuffer;
  TZBarRowJig jig(true);
  const OdGePoint3d last = points[points.size() - 1];
  OdGePoint3d a = last, b, centre = c;
  const OdString prompt = promptText(5277);
  status = jig.dragArc(&a, &b, nullptr, &centre, nullptr, nullptr, nullptr, 0, prompt.c_str(), nullptr);
  if (status != RTNORM) return status;
  // Of the two ends the one away from the path's end, whichever way the user dragged.
  points.append(a.distanceTo(last) > b.distanceTo(last) ? a : b);
  const OdGePoint3d before = points[points.size() - 2], added = points[points.size() - 1];
  // The chosen end was appended just to be read back; it is removed again because appendArc
  // appends it itself, and would otherwise double it.
  points.removeLast();
  // Counterclockwise tangent at the start: from (2,0) about (0,0) it is pi/2, so the path leaves
  // along +Y.
  angle = directionAngle(before - c) + kPi / 2;
  double bulge = 0.0;
  BulgeFromArcPoints(before, added, c, angle, bulge, false);
  return appendArc(layerId, added, bulge, points, bulges, tempId, arcCount, modes);
}

void BulgeFromSweepAngles(double fromAngle, double toAngle, double& bulge) {
  const double d = toAngle - fromAngle;
  // The sweep is taken counterclockwise, so a difference that is not positive goes on through the
  // zero direction. From 270 to 90 degrees d is -180, the sweep 360 - 180 = 180 and the bulge
  // tan(45) = 1. This holds for angles less than one full turn apart.
  const double sweep = d > 0.0 ? d : 2.0 * kPi - std::fabs(d);
  bulge = std::tan(sweep / 4.0);
}
