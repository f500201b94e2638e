// The circular outlines of the field commands: a ring between two concentric circles and an annular
// sector between two concentric arcs, each drawn as temporary entities with the data of every edge.
#include <cmath>
#include <cwctype>
#include <string>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarJigs.h"
#include "BarPolylines.h"
#include "BarSheetRecords.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "OvEd.h"
#include "TZBarField.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/text.h"

namespace {

// Compared directly with the results of sds_getpoint, so it must stay equal to RTNORM.
constexpr int kDone = 5100;
constexpr int kFailed = -5001;
constexpr double kPi = 3.14159265358979323846;

OdString Prompt(int textId) {
  OdString text;
  GetTextById(text, textId);
  return OdString(u"\n") + text;
}

OdString StepPrompt(int textId, int step) {
  OdString text;
  GetTextById(text, textId);
  return OdString(u"\n") + FormatWithOneInteger(text, step);
}

// A point in the UCS at elevation 0, in world coordinates.
OdGePoint3d FlatWorld(const sds_point p) { return UcsToWcs(OdGePoint3d(p[0], p[1], 0.0)); }

// The base point comes in world coordinates while sds_getpoint wants it in the UCS, hence the
// conversion. An empty answer is refused by the flag, which covers only this one input.
int AskPoint(const OdString& prompt, const OdGePoint3d* base, sds_point out) {
  sds_initget(RSG_NONULL, nullptr);
  if (!base) return sds_getpoint(nullptr, prompt.c_str(), out);
  const OdGePoint3d ucs = WcsToUcs(*base);
  const sds_point b = {ucs.x, ucs.y, ucs.z};
  return sds_getpoint(b, prompt.c_str(), out);
}

// The two picked points; the second is asked again while it equals the first.
int AskTwoPoints(int textId, OdGePoint3d& p1, OdGePoint3d& p2) {
  sds_point a, b;
  int status = AskPoint(StepPrompt(textId, 1), nullptr, a);
  if (status != kDone) return status;
  p1 = FlatWorld(a);
  // The comparison uses the raw UCS input in X and Y only, since FlatWorld drops the elevation:
  // two points that differ just in Z would become one.
  do {
    status = AskPoint(StepPrompt(textId, 2), &p1, b);
    if (status != kDone) return status;
  } while (b[0] == a[0] && b[1] == a[1]);
  p2 = FlatWorld(b);
  return kDone;
}

// Appended on the layer into model space; erased again when that fails.
bool AppendOutline(OdDbEntity* entity, OdDbObjectId layerId, OdDbObjectId& id) {
  if (!layerId.isNull()) entity->setLayer(layerId, true);
  if (AppendEntityToSpace(entity, id, u"*Model_Space", 1) == kAppendOk && !id.isNull()) return true;
  // An entity that did not get into the drawing is erased and its id cleared, so that outlineIds
  // never receives it.
  entity->erase(true);
  id = OdDbObjectId();
  return false;
}

// The unit vector from the foot of the perpendicular dropped from the point onto the line a b, towards
// the point.
OdGeVector3d FromLineTowards(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& point) {
  const OdGeLine3d line(a, b);
  // A point on the line gives a zero vector, which is returned as it is because it has no
  // direction to normalize.
  OdGeVector3d v = point - line.closestPointTo(point);
  return v.isZeroLength() ? v : v.normal();
}

// The angle of the direction about the normal from the OCS X axis of that normal, as an arc entity
// measures it.
double OcsAngle(const OdGeVector3d& direction, const OdGeVector3d& normal) {
  const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(normal);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  plane.getCoordSystem(origin, x, y, z);
  // The result lies between -pi and pi.
  return std::atan2(direction.dotProduct(y), direction.dotProduct(x));
}

}  // namespace

// Puts the value into a text that has exactly one integer conversion. For 3, "Point %2u of 100%%"
// becomes "Point  3 of 100%". A text with no conversion, several or one of another kind is
// returned unchanged, doubled percent signs included.
OdString FormatWithOneInteger(const OdString& format, int value) {
  const std::u16string text(format.c_str());
  size_t conversion = std::u16string::npos, conversionEnd = 0;
  int conversions = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    // A doubled percent sign is plain text, so both characters are passed over and not counted.
    if (i + 1 < text.size() && text[i + 1] == u'%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && (text[j] == u'-' || text[j] == u'+' || text[j] == u' ' || text[j] == u'0' ||
                               text[j] == u'#'))
      ++j;
    while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') ++j;
    ++conversions;
    if (j < text.size() && (text[j] == u'd' || text[j] == u'i' || text[j] == u'u')) {
      conversion = i;
      conversionEnd = j + 1;
    } else {
      conversion = std::u16string::npos;
      conversions = 2;  // anything else than one integer: the text stays as it is
      break;
    }
    i = j;
  }
  if (conversions != 1 || conversion == std::u16string::npos) return format;
  std::u16string out;
  // The parts around the number do not go through the formatter, so their doubled percent signs
  // are reduced here.
  auto unescaped = [&out](const std::u16string& part) {
    for (size_t k = 0; k < part.size(); ++k) {
      out += part[k];
      if (part[k] == u'%' && k + 1 < part.size() && part[k + 1] == u'%') ++k;
    }
  };
  unescaped(text.substr(0, conversion));
  std::u16string one = text.substr(conversion, conversionEnd - conversion);
  // The value is a signed int, so i and u are replaced by d while flags and width stay.
  one.back() = u'd';
  out += win::format(one.c_str(), value);
  unescaped(text.substr(conversionEnd));
  return OdString(out.c_str());
}

// Asks for a circle through three points and then a second radius, and fills the edge arrays with
// the first circle at index 0 and the second at 1. A status other than kDone can come back after
// the first circle was drawn; its id is then already in outlineIds.
int TZBarField::pickRingOutline(double firstCover, double secondCover, OdGePoint3d& centre, double& firstRadius,
                                double& secondRadius) {
  OdGePoint3d p1, p2;
  int status = AskTwoPoints(5382, p1, p2);
  if (status != kDone) return status;
  TZBarFieldJigD jig(activePlane());
  status = DragBarFieldCircleThroughPoints(jig, p1, p2, StepPrompt(5382, 3).c_str(), tempLayerId, centre, firstRadius);
  if (status != kDone) return status;

  // The point of the circle highest along the laying cut's Y axis, in the working coordinates.
  const OdGeVector3d normal = activeNormal().normal();
  OdGeVector3d up = OdGeVector3d(cutFrame.y).transformBy(cutToView);
  // Takes out the part along the normal so that the direction lies in the plane of the circle. If
  // nothing is left, because the cut's Y axis runs along the normal, the active Y axis is used.
  up -= normal * up.dotProduct(normal);
  if (up.isZeroLength()) up = activeYAxis();
  up.normalize();
  const OdGePoint3d top = centre + up * firstRadius;

  OdGePoint3dArray points;
  points.append(top);
  points.append(top + (centre - top) * 2.0);
  points.append(top);
  OdGeDoubleArray bulges;
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. With radius 500
  // the polyline runs from 500 above the centre to 500 below it and back.
  bulges.append(1.0);
  bulges.append(1.0);
  bulges.append(0.0);
  OdDbPolylinePtr first;
  if (MakePolylineFromPoints(points, &bulges, normal, first) != 0 || first.isNull()) return kFailed;
  OdDbObjectId firstId;
  if (!AppendOutline(first.get(), tempLayerId, firstId)) return kFailed;
  outlineIds.append(firstId);
  edgeMidpoints.append(top);
  // Assumes for now that the second circle will be the larger one; the direction is reversed below
  // if it turns out smaller.
  edgeInwardDirs.append(up);
  edgeCovers.append(secondCover);

  status = DragBarFieldCircle(jig, centre, firstRadius, Prompt(5383).c_str(), tempLayerId, secondRadius);
  if (status != kDone) return status;
  if (secondRadius == firstRadius) return kFailed;
  double inward = -1.0;
  // Keeps both directions pointing into the ring. For radii 500 and 300 the first circle points to
  // the centre and the second away from it; for 500 and 700 it is the other way round.
  if (secondRadius < firstRadius) {
    inward = 1.0;
    edgeInwardDirs[0] = -edgeInwardDirs[0];
  }
  OdDbCirclePtr second = CreateCircle(centre, normal, secondRadius);
  OdDbObjectId secondId;
  if (second.isNull() || !AppendOutline(second.get(), tempLayerId, secondId)) return kFailed;
  const OdGePoint3d s = centre + up * secondRadius;
  outlineIds.append(secondId);
  edgeMidpoints.append(s);
  edgeInwardDirs.append(up * inward);
  edgeCovers.append(firstCover);

  firstBarStart = firstCorner = top;
  firstBarEnd = s;
  const OdGeVector3d u = (s - top).normal();
  // The bar line runs radially between the circles and is shortened at both ends. With radii 500
  // and 300, firstCover 30 and secondCover 40, it goes from radius 460 to 330.
  firstBarEndInset = s - u * firstCover;
  firstBarStartInset = top + u * secondCover;
  return kDone;
}

// Draws the sector in the order first arc, end line, second arc, start line, and outlineIds and
// the edge arrays follow that order. A new edge must be added to all of them at the same place.
int TZBarField::pickSectorOutline(double startCover, double endCover, OdGePoint3d& centre, double& firstRadius,
                                  double& secondRadius) {
  OdGePoint3d p1, p2, p3;
  int status = AskTwoPoints(5384, p1, p2);
  if (status != kDone) return status;
  TZBarFieldJigE jig(activePlane());
  for (;;) {
    status = DragBarFieldArc(jig, p1, p2, StepPrompt(5384, 3).c_str(), tempLayerId, centre, p3, firstRadius);
    if (status != kDone) return status;
    // A third point on the line of the first two makes no arc: the drag starts again.
    if (!OdGeLine3d(p1, p2).isOn(p3, OdGeTol(1e-9, 1e-9))) break;
  }
  const OdGeCircArc3d arc(p1, p2, p3);
  const OdGeVector3d normal = arc.normal();
  // The angles are measured about the arc's own normal, as CreateArc below gets the same normal
  // together with them.
  const double startAngle = OcsAngle(p1 - arc.center(), normal);
  const double endAngle = OcsAngle(p3 - arc.center(), normal);
  centre = arc.center();
  firstRadius = arc.radius();

  OdGeVector3d tangent;
  if (!ArcTangentAtPoint(tangent, arc, p1, 1e-6)) return kFailed;
  tangent = -tangent;
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  const OdGeVector3d inUcs = OdGeVector3d(tangent).transformBy(ucs.inverse());
  double bulge = 0.0;
  BulgeFromArcPoints(p1, p3, centre, std::atan2(inUcs.y, inUcs.x), bulge, true);
  OdGePoint3dArray points;
  points.append(p1);
  points.append(p3);
  OdGeDoubleArray bulges;
  bulges.append(bulge);
  bulges.append(0.0);
  OdDbPolylinePtr first;
  if (MakePolylineFromPoints(points, &bulges, activeNormal(), first) != 0 || first.isNull()) return kFailed;
  OdDbObjectId firstId;
  if (!AppendOutline(first.get(), tempLayerId, firstId)) return kFailed;
  firstCorner = p1;
  outlineIds.append(firstId);

  // Equal radii would leave a sector without width, so the radius is asked again; pickRingOutline
  // ends with kFailed in that case.
  do {
    status = DragBarFieldArcRadius(jig, arc, Prompt(5385).c_str(), tempLayerId, secondRadius);
    if (status != kDone) return status;
  } while (secondRadius == firstRadius);
  // The sign turns the arcs' directions into the sector: with the second arc outside, the first
  // arc's points away from the centre and the second's towards it. Both keep the length of their
  // radius, unlike the unit vectors of the straight edges.
  const double side = secondRadius > firstRadius ? 1.0 : -1.0;

  const OdGePoint3d m1 = arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0);
  firstBarStart = arc.startPoint();
  firstBarEnd = centre + (firstBarStart - centre).normal() * secondRadius;
  edgeMidpoints.append(m1);
  edgeInwardDirs.append((centre - m1) * -side);

  // The corners on the second arc lie on the same rays from the centre as p1 and p3, so both end
  // lines are radial.
  const OdGePoint3d u = centre + (p1 - centre).normal() * secondRadius;
  const OdGePoint3d v = centre + (p3 - centre).normal() * secondRadius;
  OdDbLinePtr endLine = CreateLine(p3, v);
  OdDbObjectId endId;
  if (!AppendOutline(endLine.get(), tempLayerId, endId)) return kFailed;
  outlineIds.append(endId);
  edgeMidpoints.append(p3 + (v - p3) / 2.0);
  // The middle of an arc always lies on the sector's side of an end line, so the direction towards
  // it points inwards.
  edgeInwardDirs.append(FromLineTowards(p3, v, m1));

  OdSmartPtr<OdDbArc> second = CreateArc(centre, normal, secondRadius, startAngle, endAngle);
  OdDbObjectId secondId;
  if (!AppendOutline(second.get(), tempLayerId, secondId)) return kFailed;
  const OdGeVector3d towardsM1 = (m1 - centre).normal();
  const OdGePoint3d m2 = centre + towardsM1 * secondRadius;
  outlineIds.append(secondId);
  edgeMidpoints.append(m2);
  edgeInwardDirs.append(towardsM1 * secondRadius * -side);

  OdDbLinePtr startLine = CreateLine(u, p1);
  OdDbObjectId startId;
  if (!AppendOutline(startLine.get(), tempLayerId, startId)) return kFailed;
  outlineIds.append(startId);
  edgeMidpoints.append(u + (p1 - u) / 2.0);
  edgeInwardDirs.append(FromLineTowards(u, p1, m2));

  const double cover1 = placeRecord ? placeRecord->extraCover1 : 0.0;
  const double cover2 = placeRecord ? placeRecord->extraCover2 : 0.0;
  // Same order as the edges above: the first arc takes cover2, the end line endCover, the second
  // arc cover1 and the start line startCover. The two arc covers are 0 without a place record.
  edgeCovers.append(cover2);
  edgeCovers.append(endCover);
  edgeCovers.append(cover1);
  edgeCovers.append(startCover);
  const OdGeVector3d along = (firstBarEnd - firstBarStart).normal();
  // The first bar line follows the start line from the first arc to the second. With radii 1000
  // and 1400, cover1 30 and cover2 50, it is shortened to run from radius 1050 to 1370.
  firstBarEndInset = firstBarEnd - along * cover1;
  firstBarStartInset = firstBarStart + along * cover2;
  return kDone;
}
