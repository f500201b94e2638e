/*
 * Draws arrow and cross markers as filled faces that lie in the plane of a given normal. The shape
 * is laid out flat around the origin, then turned, mapped into the plane and moved to the position
 * by one matrix. Crosses and simple arrows take their size from the view height at each redraw, so
 * they keep their size on screen; arrows of style 2 and 3 span two stored points. World drawing
 * returns false, which leads to a subViewportDraw call per viewport. The factories fill in the
 * fields, and the setters change them afterwards.
 */
#include "YlTzMarkers.h"

#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "GiGeometry.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "sds.h"

ODRX_DXF_DEFINE_MEMBERS(YlTzArrow, OdDbEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLQBARROW",
                        u"YlTzArrow | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlTzCross, OdDbEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLQBCROSS",
                        u"YlTzCross | Description: MOBREL+ RC")

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The host's view height, read at every redraw; whatever the host answers is drawn.
double viewSize() {
  sds_resbuf rb{};
  // If the variable cannot be read the size is 0 and the marker shrinks to a point.
  return sds_getvar(u"VIEWSIZE", &rb) == RTNORM ? rb.resval.rreal : 0.0;
}

// The frame of a marker's plane: x the normal's perpendicular, y = normal x x.
OdGeMatrix3d planeFrame(const OdGeVector3d& normal) {
  const OdGeVector3d x = normal.perpVector();
  const OdGeVector3d y = normal.crossProduct(x);
  return OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                     OdGeVector3d::kZAxis, OdGePoint3d::kOrigin, x, y, normal);
}

// The angle of a direction in the plane of the normal, from the plane's x axis (0 .. 2π).
double angleInPlane(const OdGeVector3d& normal, const OdGeVector3d& direction) {
  // Must use the same x axis as planeFrame: the arrow is later rotated by this angle from that
  // axis.
  const OdGeVector3d x = normal.perpVector();
  const OdGeVector3d y = normal.crossProduct(x);
  // Maps the plane's axes onto the world axes, so the direction can be measured in plane
  // coordinates.
  const OdGeMatrix3d toWorld = OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, x, y, normal, OdGePoint3d::kOrigin,
                                                           OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                           OdGeVector3d::kZAxis);
  OdGeVector3d v = direction;
  v.transformBy(toWorld);
  return OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis);
}

// Filled faces, each in the marker's colour.
void drawFilledShell(OdGiViewportDraw* draw, OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                     const OdInt32* faces, OdInt32 faceCount, OdInt16 colour) {
  // Room for three faces, so faceCount must not exceed 3.
  OdUInt16 colours[3];
  for (OdInt32 i = 0; i < faceCount; ++i) colours[i] = static_cast<OdUInt16>(colour);
  OdGiFaceData faceData;
  faceData.setColors(colours);
  draw->subEntityTraits().setFillType(kOdGiFillAlways);
  draw->geometry().shell(count, points, faceListSize, faces, nullptr, &faceData, nullptr);
}

}  // namespace

// ---- arrow

YlTzArrow::YlTzArrow() = default;
YlTzArrow::~YlTzArrow() = default;

// Returns a new arrow that the caller owns. The second point equals the position, so styles 2 and
// 3 have no length until a second point is given, as createBetweenPtr does.
YlTzArrow* YlTzArrow::createPtr(const OdGePoint3d& position, const OdGeVector3d& normal, const double& angle,
                                const int16_t& colour, const int32_t& style) {
  YlTzArrow* arrow = new YlTzArrow;
  arrow->m_position = position;
  arrow->m_secondPoint = position;
  arrow->m_normal = normal;
  arrow->m_angle = angle;
  arrow->m_colour = colour;
  arrow->m_style = style;
  return arrow;
}

YlTzArrowPtr YlTzArrow::create(const OdGePoint3d& position, const OdGeVector3d& normal, const double& angle,
                               const int16_t& colour, const int32_t& style) {
  // Attaching takes over the reference of the new object instead of adding another, which would
  // keep it alive for good.
  return YlTzArrowPtr(createPtr(position, normal, angle, colour, style), kOdRxObjAttach);
}

YlTzArrow* YlTzArrow::createAlongPtr(const OdGePoint3d& position, const OdGeVector3d& normal,
                                     const OdGeVector3d& direction, const int16_t& colour, const int32_t& style) {
  return createPtr(position, normal, angleInPlane(normal, direction), colour, style);
}

YlTzArrowPtr YlTzArrow::createAlong(const OdGePoint3d& position, const OdGeVector3d& normal,
                                    const OdGeVector3d& direction, const int16_t& colour, const int32_t& style) {
  return YlTzArrowPtr(createAlongPtr(position, normal, direction, colour, style), kOdRxObjAttach);
}

YlTzArrow* YlTzArrow::createBetweenPtr(const OdGePoint3d& position, const OdGePoint3d& secondPoint,
                                       const OdGeVector3d& normal, const double& angle, const int16_t& colour,
                                       const int32_t& style) {
  double turn = angle;
  // Style 3 ignores the given angle and points from position to secondPoint. Other styles keep the
  // angle, even though style 2 takes its length from the two points.
  if (style == 3) {
    OdGeVector3d span = secondPoint - position;
    if (!span.isZeroLength()) span.normalize();
    turn = angleInPlane(normal, span);
  }
  YlTzArrow* arrow = createPtr(position, normal, turn, colour, style);
  arrow->m_secondPoint = secondPoint;
  return arrow;
}

YlTzArrowPtr YlTzArrow::createBetween(const OdGePoint3d& position, const OdGePoint3d& secondPoint,
                                      const OdGeVector3d& normal, const double& angle, const int16_t& colour,
                                      const int32_t& style) {
  return YlTzArrowPtr(createBetweenPtr(position, secondPoint, normal, angle, colour, style), kOdRxObjAttach);
}

// The second point stays where it is, so an arrow of style 2 or 3 changes its length with the
// move.
void YlTzArrow::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  m_position = position;
}

void YlTzArrow::setAngle(double angle) {
  assertWriteEnabled();
  m_angle = angle;
}

double YlTzArrow::getAngle() const {
  assertReadEnabled();
  return m_angle;
}

void YlTzArrow::turnAround() {
  assertWriteEnabled();
  // Half a turn, brought back below 2π: 3π/2 becomes 5π/2 and then π/2.
  m_angle += kTwoPi / 2;
  if (m_angle >= kTwoPi) m_angle -= kTwoPi;
}

bool YlTzArrow::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlTzArrow::subViewportDraw(OdGiViewportDraw* draw) const {
  double a, length;
  // Arrows between two points have heads a third of the distance long. Otherwise a view height of
  // 350 gives a head of 10 and a total length of 20.
  if (m_style == 2 || m_style == 3) {
    length = m_position.distanceTo(m_secondPoint);
    a = length / 3.0;
  } else {
    a = viewSize() / 35.0;
    length = 2.0 * a;
  }
  // Head 0-1-2, shaft 3-4-5-6; style 2 has a second head 7-8-9 at the other end.
  OdGePoint3d p[12];
  // Point 0 keeps its default at the origin and is the tip; the arrow extends towards negative x.
  p[1].set(-a, 0.6 * a, 0);
  p[2].set(-a, -0.6 * a, 0);
  p[3].set(-a, -0.1 * a, 0);
  p[4].set(-a, 0.1 * a, 0);
  if (m_style == 2) {
    // For a length of 30 the head size is 10, so the shaft runs from -10 to -20 and the second
    // head from -20 to its tip at -30.
    p[5].set(a - length, 0.1 * a, 0);
    p[6].set(a - length, -0.1 * a, 0);
    p[7].set(a - length, -0.6 * a, 0);
    p[8].set(a - length, 0.6 * a, 0);
    p[9].set(-length, 0, 0);
  } else if (m_style == 3) {
    p[5].set(-length, 0.1 * a, 0);
    p[6].set(-length, -0.1 * a, 0);
  } else {
    p[5].set(-2 * a, 0.1 * a, 0);
    p[6].set(-2 * a, -0.1 * a, 0);
  }
  // Style 2 passes the full array, though its faces use just points 0 to 9.
  const OdInt32 count = m_style == 2 ? 12 : 7;

  OdGeMatrix3d place;
  // Style 0 has its tip on the position. Styles above 0 are pushed forward by their length, so
  // that the tail sits there instead.
  if (m_style > 0) place = OdGeMatrix3d::translation(OdGeVector3d(length, 0, 0));
  // Each further matrix is multiplied from the left and so acts after the earlier ones. The
  // rotation has to come before the move to the position; otherwise the arrow would swing about
  // the world origin.
  place = planeFrame(m_normal) * place;
  if (!m_normal.isZeroLength()) place = OdGeMatrix3d::rotation(m_angle, m_normal) * place;
  place = OdGeMatrix3d::translation(m_position.asVector()) * place;
  for (OdInt32 i = 0; i < count; ++i) p[i].transformBy(place);

  // Each face is a corner count followed by its point indexes: triangle, shaft, second triangle.
  // The first 9 numbers form the first two faces, so the other styles pass the same list with a
  // shorter length.
  static const OdInt32 kFaces[] = {3, 0, 1, 2, 4, 3, 4, 5, 6, 3, 7, 8, 9};
  if (m_style == 2) drawFilledShell(draw, count, p, 13, kFaces, 3, m_colour);
  else drawFilledShell(draw, count, p, 9, kFaces, 2, m_colour);
}

// ---- cross

YlTzCross::YlTzCross() = default;

YlTzCross::YlTzCross(const OdGePoint3d& position, const OdGeVector3d& normal, int16_t colour, bool turned)
    : m_position(position), m_normal(normal), m_colour(colour), m_turned(turned) {}

YlTzCross::~YlTzCross() = default;

YlTzCrossPtr YlTzCross::create(const OdGePoint3d& position, const OdGeVector3d& normal, const int16_t& colour,
                               const bool& turned) {
  // The pseudo-constructor makes a cross whether or not the class is registered at the moment.
  OdRxObjectPtr made = pseudoConstructor();
  // The cast relies on this class's own pseudo-constructor having made the object. cross holds its
  // own reference, so the object survives when made goes out of scope.
  YlTzCrossPtr cross(static_cast<YlTzCross*>(made.get()));
  cross->m_position = position;
  cross->m_normal = normal;
  cross->m_colour = colour;
  cross->m_turned = turned;
  return cross;
}

void YlTzCross::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  m_position = position;
}

OdGePoint3d YlTzCross::getPosition() const {
  assertReadEnabled();
  return m_position;
}

bool YlTzCross::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlTzCross::subViewportDraw(OdGiViewportDraw* draw) const {
  const double a = viewSize() / 70.0;
  // The arms are a tenth as wide as they are long. r lies slightly beyond a and gives the ends
  // their bulge: a view height of 700 makes a 10, t 1 and r 10.5.
  const double t = 0.1 * a, r = 1.05 * a;
  OdGePoint3d p[16] = {
      OdGePoint3d(-a, t, 0), OdGePoint3d(-a, -t, 0), OdGePoint3d(-t, t, 0), OdGePoint3d(-t, -t, 0),
      OdGePoint3d(-t, a, 0), OdGePoint3d(-t, -a, 0), OdGePoint3d(t, -a, 0), OdGePoint3d(t, a, 0),
      OdGePoint3d(t, t, 0),  OdGePoint3d(t, -t, 0),  OdGePoint3d(a, t, 0),  OdGePoint3d(a, -t, 0),
      OdGePoint3d(-r, 0, 0), OdGePoint3d(0, r, 0),   OdGePoint3d(0, -r, 0), OdGePoint3d(r, 0, 0)};
  OdGeMatrix3d place;
  // An eighth of a turn makes a diagonal cross of the upright one. It is done in the flat layout,
  // where Z is still the marker's normal.
  if (m_turned) place = OdGeMatrix3d::rotation(kTwoPi / 8, OdGeVector3d::kZAxis);
  place = OdGeMatrix3d::translation(m_position.asVector()) * planeFrame(m_normal) * place;
  for (OdGePoint3d& point : p) point.transformBy(place);

  // Left arm, vertical bar, right arm; then the four rounded ends in the entity's own colour.
  static const OdInt32 kFaces[] = {4, 0, 1, 3, 2, 4, 4, 5, 6, 7, 4, 8, 9, 11, 10};
  drawFilledShell(draw, 16, p, 15, kFaces, 3, m_colour);
  // Each end is an arc through three points: one corner, the point at r, the other corner.
  draw->geometry().circularArc(p[0], p[12], p[1], kOdGiArcChord);
  draw->geometry().circularArc(p[4], p[13], p[7], kOdGiArcChord);
  draw->geometry().circularArc(p[5], p[14], p[6], kOdGiArcChord);
  draw->geometry().circularArc(p[10], p[15], p[11], kOdGiArcChord);
}

OdResult YlTzCross::subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                      const OdGeMatrix3d&, OdGePoint3dArray& snapPoints, OdIntArray&) const {
  assertReadEnabled();
  // The cross stands for a single point, so all the listed modes offer its position.
  switch (osnapMode) {
    case OdDb::kOsModeEnd:
    case OdDb::kOsModeMid:
    case OdDb::kOsModeCen:
    case OdDb::kOsModeNode:
    case OdDb::kOsModeQuad:
    case OdDb::kOsModeIns:
    case OdDb::kOsModeNear:
      snapPoints.append(m_position);
      break;
    default:
      break;
  }
  return eInvalidInput;
}

void MakeBarMarker(YlTzArrowPtr& marker, const OdGePoint3d& point, const OdGeVector3d& normal, const double* angle,
                   const int16_t* colour, const int32_t* style) {
  // Each null argument gets a default: angle 0, colour 7 and style 0, the arrow whose tip touches
  // the point.
  marker = YlTzArrow::create(point, normal, angle ? *angle : 0.0, colour ? *colour : int16_t(7), style ? *style : 0);
}
