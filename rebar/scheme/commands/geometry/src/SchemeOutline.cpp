/*
 * Turns a computed bar outline into strokes: hook points at a bar end, arrow heads, and line or
 * arc segments sent to the drawing interface. Points and bulges travel as parallel arrays, where
 * bulge i belongs to the segment from point i to point i + 1 and a missing bulge reads as
 * straight. Arcs are drawn through three points, the middle one worked out from the bulge. The
 * arrow head variants share one three-point construction and differ in where the triangle ends up.
 */
#include "SchemeOutline.h"

#include <cmath>

#include "DbEntity.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "GiWorldDraw.h"
#include "OdError.h"
#include "SchemeAngles.h"
#include "SchemeTables.h"
#include "SpatialArcData.h"
#include "YlRcBarReference.h"

namespace {
constexpr double kPi = 3.141592653589793;

OdGeVector3d Turned(OdGeVector3d v, double angle) { return v.rotateBy(angle, OdGeVector3d::kZAxis); }

double BulgeAt(const OdArray<double>& bulges, unsigned i) { return i < bulges.size() ? bulges[i] : 0.0; }

// A segment as a line, or as the arc through its middle.
void DrawSegment(OdGiWorldDraw* worldDraw, const OdGePoint3d& start, const OdGePoint3d& end, double bulge,
                 bool straight) {
  if (straight) {
    const OdGePoint3d line[2] = {start, end};
    worldDraw->geometry().polyline(2, line, nullptr, -1);
  } else {
    worldDraw->geometry().circularArc(start, ArcMidPoint(start, end, bulge, OdGeVector3d::kZAxis), end);
  }
}
}  // namespace

void HookShape::buildPoints(const OdGePoint3d& end, const OdGePoint3d& neighbour, double bulge, double diameter,
                            double scale, bool mirror, OdGePoint3dArray& points, double& bendBulge) const {
  OdGeVector3d s = neighbour - end;
  // Along the arc's tangent at the end rather than its chord.
  if (std::fabs(bulge) > 1e-6) s = Turned(s, -2.0 * std::atan(bulge));
  s = UnitOrZero(s);
  // The sign of direction.y alone picks the side the hook turns to, mirror swaps it, and zero
  // counts as positive.
  const double side = mirror ? -direction.y : direction.y;
  const double sigma = side < 0.0 ? -1.0 : 1.0;
  const double alpha = bendAngle;
  // bendDiameter counts bar diameters, and the extra one moves the measure to the bar's
  // centreline. With diameter 10 and bendDiameter 4 this is 50, so h0 lies 30 * scale in from the
  // end, which leaves the outer face of a right-angle hook level with the end.
  const double bend = diameter * (bendDiameter + 1.0);
  const OdGePoint3d h0 = end + s * ((bend + diameter) * scale / 2.0);
  // The bend sweeps pi - alpha, so its chord is bend * cos(alpha / 2): at alpha = pi / 2 and a
  // bend of 50 that is 35.4, laid at 135 degrees to s.
  const OdGePoint3d h1 = h0 + Turned(s, sigma * (alpha + kPi) / 2.0) * (scale * bend * std::cos(alpha / 2.0));
  const OdGePoint3d h2 = h1 + Turned(s, sigma * alpha) * (scale * straightLength);
  points.append(h0);
  points.append(h1);
  points.append(h2);
  // Tangent of a quarter of the sweep: 0.414 in size for a right-angle hook, 1 for one folded
  // right back. The sign fits the arc walked from h1 to h0, towards the bar.
  bendBulge = std::tan(sigma * (kPi - alpha) / 4.0);
}

void BuildArrowHead(OdGePoint3d points[3], const OdGePoint3d& tip, const OdGeVector3d& direction, double size) {
  OdGeVector3d v = -direction;
  // Dropped before the vector is scaled, so a sloping direction still gives barbs of full size in
  // plan. They open 15 degrees to each side.
  v.z = 0.0;
  v = UnitOrZero(v) * size;
  points[0] = tip + Turned(v, 0.2617993877991494);
  points[1] = tip;
  points[2] = tip + Turned(v, -0.2617993877991494);
}

void DrawArrowHead(OdGiWorldDraw* worldDraw, const OdGePoint3d& tip, const OdGeVector3d& direction, double size) {
  if (!worldDraw) return;
  OdGePoint3d points[3];
  BuildArrowHead(points, tip, direction, size);
  worldDraw->geometry().polyline(3, points, nullptr, -1);
}

void DrawFilledArrowHead(OdGiWorldDraw* worldDraw, const OdGePoint3d& tip, const OdGeVector3d& direction,
                         double size) {
  if (!worldDraw) return;
  OdGePoint3d points[3];
  BuildArrowHead(points, tip, direction, size);
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  // The traits outlive this call, so the fill type is put back for whatever is drawn next.
  const OdGiFillType saved = traits.fillType();
  traits.setFillType(kOdGiFillAlways);
  worldDraw->geometry().polygon(3, points);
  traits.setFillType(saved);
}

void AppendArrowHeadVertices(OdDbPolyline* polyline, const OdGePoint3d& tip, const OdGeVector3d& direction,
                             double size) {
  if (!polyline) return;
  OdGePoint3d points[3];
  BuildArrowHead(points, tip, direction, size);
  for (const OdGePoint3d& p : points) polyline->addVertexAt(polyline->numVerts(), OdGePoint2d(p.x, p.y), 0.0, -1.0, -1.0);
}

void AppendArrowHeadSolid(OdRxObjectPtrArray& entities, const OdDbEntity* templateEntity, OdUInt16 colorIndex,
                          const OdGePoint3d& tip, const OdGeVector3d& direction, double size) {
  OdGePoint3d points[3];
  BuildArrowHead(points, tip, direction, size);
  try {
    OdSmartPtr<OdDbSolid> solid = OdDbSolid::createObject();
    solid->setPointAt(0, points[0]);
    // A solid takes four corners; giving the tip twice makes it a triangle.
    solid->setPointAt(1, points[2]);
    solid->setPointAt(2, points[1]);
    solid->setPointAt(3, points[1]);
    // The template's properties come first, since they would otherwise overwrite the colour set
    // next.
    if (templateEntity) solid->setPropertiesFrom(templateEntity, true);
    solid->setColorIndex(colorIndex, true);
    entities.append(solid.get());
  } catch (const OdError&) {
    // A solid that cannot be made is left out.
  }
}

OdGePoint3d ArcMidPoint(const OdGePoint3d& start, const OdGePoint3d& end, double bulge, const OdGeVector3d& normal) {
  const OdGeVector3d chord = end - start;
  const OdGeVector3d side = UnitOrZero(chord).crossProduct(normal);
  // Half the chord times the bulge is the arc's height. From (0,0) to (10,0) with bulge 1 and
  // normal +Z, the middle is (5,-5): a positive bulge lies to the right of the chord.
  return start + chord / 2.0 + side * (bulge * chord.length() / 2.0);
}

void DrawSchemeSegments(OdGiWorldDraw* worldDraw, const OdGePoint3dArray& points, const OdArray<double>& bulges) {
  if (!worldDraw) return;
  for (unsigned i = 0; i + 1 < points.size(); ++i) {
    const double bulge = BulgeAt(bulges, i);
    DrawSegment(worldDraw, points[i], points[i + 1], bulge, std::fabs(bulge) <= 1e-6);
  }
}

void DrawSchemePolyline(OdGiWorldDraw* worldDraw, const OdGePoint3dArray& points, const OdArray<double>& bulges,
                        const OdArray<int32_t>& codes, int32_t bendCode, const OdArray<SpatialArcData*>& arcs) {
  if (!worldDraw) return;
  // A scratch polyline collects the plain vertices and the points of the projected arcs, so that
  // the second loop can draw them as one run of segments.
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  unsigned arc = 0;
  for (unsigned i = 0; i < points.size(); ++i) {
    const bool bend = i < codes.size() && codes[i] == bendCode;
    outline->addVertexAt(outline->numVerts(), OdGePoint2d(points[i].x, points[i].y), bend ? 0.0 : BulgeAt(bulges, i));
    if (!bend) continue;
    // Arcs pair with bend points by order of appearance, so a null arc still uses up its turn and
    // later bends keep their own.
    if (arc < arcs.size() && arcs[arc]) arcs[arc]->appendPoints(outline.get(), 32);
    ++arc;
  }
  for (unsigned i = 0; i + 1 < outline->numVerts(); ++i) {
    OdGePoint3d start, end;
    outline->getPointAt(i, start);
    outline->getPointAt(i + 1, end);
    const double bulge = outline->getBulgeAt(i);
    DrawSegment(worldDraw, start, end, bulge, std::fabs(bulge) < 1e-6);
  }
}

int FindDefinitionReference(const OdDbObjectId& definition, OdDbObjectId& reference) {
  // Cleared first, so the id stays null when no bar of this definition is met.
  reference = OdDbObjectId();
  return WalkModelSpace(definition.database(), [&](const OdDbEntity& entity) {
    const YlRcBarReference* bar = YlRcBarReference::cast(&entity).get();
    if (!bar || bar->getBarDefinitionId() != definition) return true;
    reference = bar->objectId();
    return false;
  });
}
