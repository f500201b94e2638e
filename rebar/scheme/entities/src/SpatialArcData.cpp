/*
 * Describes an elliptical arc in plan by centre, major axis, axis ratio and two angles, and turns
 * it into polyline vertices, a text position or stored bytes. The usual source is a circular arc
 * in space, flattened onto the XY plane. The angles are measured from the major axis and run
 * counterclockwise from start to end, passing through zero when the end is the smaller one. Vertex
 * building converts them to ellipse parameters first, since the two differ on a squeezed ellipse.
 */
#include "SpatialArcData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DbFiler.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeMatrix3d.h"
#include "GiWorldDraw.h"
#include "SchemeAngles.h"
#include "SchemeRecordFiling.h"

namespace {
constexpr double kTol = 1e-6;

double AngleOfAxis(const OdGeVector3d& axis) { return OdGeVector3d::kXAxis.angleTo(axis, OdGeVector3d::kZAxis); }
}  // namespace

void SpatialArcData::transformBy(const OdGeMatrix3d& matrix) {
  center.transformBy(matrix);
  majorAxis.transformBy(matrix);
  // A mirror reverses the sense of rotation, so the angles are negated and exchanged to keep the
  // arc counterclockwise: 30 to 100 degrees becomes 260 to 330.
  if (matrix.det() < 0.0) {
    const double start = startAngle;
    startAngle = kFullAngle - endAngle;
    endAngle = kFullAngle - start;
  }
}

void SpatialArcData::draw(OdGiWorldDraw* worldDraw, double width) const {
  if (!worldDraw) return;
  int n = kMaxSegments;
  const double a = majorAxis.length();
  if (a > kTol) {
    // The step in radians follows from the allowed deviation: with a 100 and a deviation of 0.01
    // it is 0.01, so a sweep of 1.57 asks for 157 segments before the limit of kMaxSegments. An
    // axis or step too small to divide by keeps that limit.
    const double step = std::sqrt(worldDraw->deviation(kOdGiMaxDevForCurve, center) / a);
    if (step > kTol) {
      double start = startAngle, end = endAngle;
      NormalizeAngle(start);
      NormalizeAngle(end);
      const double sweep = AngleSpan(start, end);
      // Counted in doubles: a step of no finite size gives the fewest segments.
      const double count = std::ceil(sweep / step);
      n = count >= kMaxSegments ? kMaxSegments : count >= 2.0 ? static_cast<int>(count) : 2;
    }
  }
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  const OdDbObjectId layer(worldDraw->subEntityTraits().layer());
  if (!layer.isNull()) polyline->setLayer(layer);
  appendPoints(polyline.get(), n);
  polyline->setConstantWidth(width);
  worldDraw->geometry().draw(polyline.get());
}

void SpatialArcData::appendPoints(OdDbPolyline* polyline, int segments) const {
  if (!polyline || segments <= 1) return;
  const double a = majorAxis.length();
  const double b = a * radiusRatio;
  const double phi = AngleOfAxis(majorAxis);
  const double t0 = EllipseParameterOfAngle(startAngle, radiusRatio);
  const double sweep = AngleSpan(t0, EllipseParameterOfAngle(endAngle, radiusRatio));
  const double c = std::cos(phi), s = std::sin(phi);
  // All points are gathered before the first vertex is added, so an early return leaves the
  // polyline untouched.
  OdGePoint2dArray points;
  points.reserve(static_cast<unsigned>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const double t = t0 + i * sweep / segments;
    const double x = a * std::cos(t), y = b * std::sin(t);
    const OdGePoint2d point(center.x + c * x - s * y, center.y + s * x + c * y);
    // An arc too large for a number: the polyline would refuse the point.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    points.append(point);
  }
  bool reversed = false;
  // On a polyline that already has vertices, the arc is added from whichever end lies nearer to
  // the last vertex. That vertex is kept, so a shared joint appears twice.
  if (const unsigned count = polyline->numVerts()) {
    OdGePoint2d last;
    polyline->getPointAt(count - 1, last);
    reversed = last.distanceTo(points.first()) > last.distanceTo(points.last());
  }
  for (int i = 0; i <= segments; ++i)
    polyline->addVertexAt(polyline->numVerts(), points[reversed ? segments - i : i]);
}

void SpatialArcData::placeText(const OdGeVector3d& textDirection, double width, double height, double gap,
                               OdGePoint3d& position, OdGeVector3d& direction) const {
  const double a = majorAxis.length();
  const double b = a * radiusRatio;
  // An arc that passes through zero needs the extra turn: 300 and 40 degrees give 350, not 170.
  const double m = endAngle >= startAngle ? (startAngle + endAngle) / 2.0
                                          : (startAngle + endAngle + kFullAngle) / 2.0;
  const double phi = AngleOfAxis(majorAxis);
  OdGeVector3d p(a * std::cos(m), b * std::sin(m), 0.0);
  OdGeVector3d t(-a * std::sin(m), b * std::cos(m), 0.0);
  p.rotateBy(phi, OdGeVector3d::kZAxis);
  t.rotateBy(phi, OdGeVector3d::kZAxis);
  const double turn = textDirection.angleTo(t, OdGeVector3d::kZAxis);
  if (ReadsBackward(turn)) t.negate();
  t = UnitOrZero(t);
  // An arc seen edge-on at its middle has no radial direction: the text then sits on the arc.
  const double length = p.length();
  p = UnitOrZero(p);
  // If the outward direction is on the upper side of the text, its baseline faces the arc and gap
  // is enough. Otherwise its top faces the arc and the height is added: length 100, gap 2 and
  // height 5 give 102 or 107.
  p *= t.crossProduct(p).dotProduct(OdGeVector3d::kZAxis) >= 0.0 ? length + gap : length + gap + height;
  direction = t;
  position = center + p - t * (width / 2.0);
}

void SpatialArcData::fromProjectedArc(const OdGeCircArc3d& arc) {
  center = arc.center();
  center.z = 0.0;
  const OdGeVector3d n = arc.normal();
  const double r = arc.radius();
  // The horizontal line in the arc's plane keeps its full length in plan and so becomes the major
  // axis. Across it the radius shrinks by the cosine of the tilt: a normal 60 degrees from Z gives
  // a ratio of 0.5.
  const OdGeVector3d side = n.crossProduct(OdGeVector3d::kZAxis);
  if (n.isParallelTo(OdGeVector3d::kZAxis) || side.isZeroLength()) {
    majorAxis = OdGeVector3d::kXAxis * r;
    radiusRatio = 1.0;
  } else {
    majorAxis = side.normal() * r;
    radiusRatio = std::fabs(n.z) / n.length();
  }
  OdGeVector3d from = arc.startPoint() - arc.center();
  OdGeVector3d to = arc.endPoint() - arc.center();
  from.z = 0.0;
  to.z = 0.0;
  // Seen from above, an arc whose normal points down runs clockwise, so its ends are exchanged.
  if (n.z < 0.0) std::swap(from, to);
  startAngle = majorAxis.angleTo(from, OdGeVector3d::kZAxis);
  endAngle = majorAxis.angleTo(to, OdGeVector3d::kZAxis);
}

// Files the object as its memory image, which makes the order and size of its fields part of the
// stored format.
void SpatialArcData::toBytes(uint8_t* bytes) const { std::memcpy(bytes, this, kBytes); }

OdResult SpatialArcData::fromBytes(const uint8_t* bytes, size_t size) {
  if (!bytes || size != kBytes) return eInvalidInput;
  SpatialArcData read;
  std::memcpy(&read, bytes, kBytes);
  if (!AllFinite({read.center}) || !AllFinite(read.majorAxis) ||
      !AllFinite({read.radiusRatio, read.startAngle, read.endAngle}))
    return eInvalidInput;
  *this = read;
  return eOk;
}

void SpatialArcData::writeDwg(OdDbDwgFiler* filer) const {
  uint8_t bytes[kBytes];
  toBytes(bytes);
  filer->wrBytes(bytes, kBytes);
}

OdResult SpatialArcData::readDwg(OdDbDwgFiler* filer) {
  uint8_t bytes[kBytes];
  filer->rdBytes(bytes, kBytes);
  return fromBytes(bytes, kBytes);
}
