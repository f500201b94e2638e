/*
 * Builds, draws and files the scheme of a ring-shaped bar. A build reads the ring definition, lays
 * the ring out as three arcs about the origin, adds the hooks, moves everything through def2Scheme
 * and then places the dimension texts on the result. Drawing and exploding work from the stored
 * centre, diameter and two axes together with the outline and texts kept by the base class.
 * Whatever moves or files the scheme therefore has to treat the base part and these ring fields
 * alike, base first.
 */
#include "YlRcBarSummaryRing.h"

#include <cmath>

#include "DbFiler.h"
#include "DbPolyline.h"
#include "GiSubEntityTraits.h"
#include "GiWorldDraw.h"
#include "OdError.h"
#include "SchemeOutline.h"
#include "SegmentTexts.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionRing.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarSummaryRing, YlRcBarSummary, DBOBJECT_CONSTR, 31, 0, 125, u"YLRCBARSUMMARYRING",
                        u"YlRcBarSummaryRing | Description: MOBREL+ RC")

namespace {
// The full turn of the ring texts, a little above two pi.
constexpr double kFullTurn = 6.28318530718;
constexpr OdGsMarker kOutlineMarker = 10000;
constexpr OdGsMarker kFirstTextMarker = 10001;
// The base plug-in writes a value text without a capacity, into a buffer of 260 characters as every caller has.
constexpr int kValueChars = 260;

// Keeps what the matrix does within the XY plane and cuts every exchange with Z, including the Z
// shift. The Z scale is set to the overall scale so the matrix does not become singular.
OdGeMatrix3d PlanarPart(const OdGeMatrix3d& m) {
  OdGeMatrix3d r = m;
  r.entry[2][0] = r.entry[2][1] = r.entry[2][3] = r.entry[0][2] = r.entry[1][2] = 0.0;
  r.entry[2][2] = m.scale();
  return r;
}

OdGeVector3d UnitOrZero(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }
}  // namespace

YlRcBarSummaryRing::YlRcBarSummaryRing() = default;

YlRcBarSummaryRing::YlRcBarSummaryRing(const void* settings, const void* lineSettings, const void* placing,
                                       const OdGeMatrix3d& def2Scheme, const OdDbObjectId& textStyleId,
                                       const OdDbObjectId& markLinetypeId, const OdDbObjectId& obliqueTextStyleId,
                                       const OdDbObjectId& obliqueLinetypeId)
    : YlRcBarSummary(settings, lineSettings, placing, def2Scheme, textStyleId, markLinetypeId, obliqueTextStyleId,
                     obliqueLinetypeId) {
  // Uses the reading direction held by the base part, which is constructed first. The second axis
  // is the first turned a quarter counterclockwise.
  firstAxis = readingDirection;
  secondAxis = OdGeVector3d::kZAxis.crossProduct(firstAxis);
}

YlRcBarSummaryRing::YlRcBarSummaryRing(const OdDbObjectId& definitionId)
    : YlRcBarSummary(definitionId), firstAxis(OdGeVector3d::kXAxis), secondAxis(OdGeVector3d::kYAxis) {}

bool YlRcBarSummaryRing::isDefinitionSuitable(const OdRxClass* cls) const {
  assertReadEnabled();
  // Compares for the exact class, so a class derived from the ring definition is not accepted.
  return cls && cls == YlRcBarDefinitionRing::desc();
}

void YlRcBarSummaryRing::setRingCenter(const OdGePoint3d& centre) {
  assertWriteEnabled();
  ringCenter = centre;
}

void YlRcBarSummaryRing::cleanUp() {
  YlRcBarSummary::cleanUp();
  ringCenter = OdGePoint3d::kOrigin;
}

void YlRcBarSummaryRing::transform2Scheme() {
  YlRcBarSummary::transform2Scheme();
  ringCenter.transformBy(def2Scheme);
  ringDiameter *= def2Scheme.scale();
}

void YlRcBarSummaryRing::getHeadVector(OdGeVector3d& vector) const { vector = ringCenter.asVector(); }

// The head sits where def2Scheme puts the origin of the definition; the axes it also returns are
// not needed.
void YlRcBarSummaryRing::getHeadPosition(OdGePoint3d& point, bool) const {
  OdGeVector3d x, y, z;
  def2Scheme.getCoordSystem(point, x, y, z);
}

// The box is the ring plus one text height on the left and right and half of one above and below.
// For diameter 100, text height 10, a centre at the origin and plain X and Y directions, size is
// 120 by 110, corner is (-60,-55) and start is (-50,-50).
void YlRcBarSummaryRing::computeExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, OdGePoint2d& size,
                                        OdGeVector3d& corner, OdGePoint3d& start, bool) const {
  const double d = ringDiameter, h = textHeight;
  size = OdGePoint2d(d + 2.0 * h, d + h);
  start = ringCenter - dirX * (d / 2.0) - dirY * (d / 2.0);
  start.z = 0.0;
  corner = OdGeVector3d(ringCenter.x, ringCenter.y, 0.0) - dirX * (d / 2.0 + h) - dirY * (d / 2.0 + h / 2.0);
  corner.z = 0.0;
}

// ---- the build

namespace {
// The ring definition: the open status, 5 for none, the kit's error for another class.
Orva::ErrorStatus openRing(const OdDbObjectId& id, OdDbObjectPtr& held, YlRcBarDefinitionRing*& definition) {
  const OdResult opened = id.openObject(held, OdDb::kForRead);
  if (opened != eOk) return opened;
  if (held.isNull()) return 5;
  // The pointer is borrowed from held, so the caller must keep held alive for as long as it uses
  // the definition.
  definition = YlRcBarDefinitionRing::cast(held).get();
  return definition ? 0 : static_cast<Orva::ErrorStatus>(eNotThatKindOfClass);
}
}  // namespace

void YlRcBarSummaryRing::buildOutline(double a0, double theta, const YlRcBarAnchor (&hooks)[2],
                                      OdArray<double>& values) {
  const double r = ringDiameter / 2.0;
  // A polyline bulge is the tangent of a quarter of the arc's angle, and each arc covers a third
  // of theta. A full turn gives arcs of 120 degrees and a bulge of about 0.577. A single arc could
  // not describe a full turn, as its ends would coincide.
  const double bulge = std::tan(theta / 12.0);
  for (int k = 0; k < 4; ++k) {
    const double a = a0 + theta * k / 3.0;
    vertices.append(ringCenter + OdGeVector3d(r * std::cos(a), r * std::sin(a), 0.0));
    bulges.append(k < 3 ? bulge : 0.0);
    vertexFlags.append(k < 3 ? kArc : kLast);
  }
  hasStartAnchor = hasEndAnchor = false;
  // Hooks go on after the ring vertices exist, because each one is shaped from an end vertex, its
  // neighbour and the bulge between them. Type 0 means no hook.
  if (hooks[0].type != 0) {
    hasStartAnchor = true;
    addStartAnchor(hooks[0], values, false);
  }
  if (hooks[1].type != 0) {
    hasEndAnchor = true;
    addEndAnchor(hooks[1], values, false);
  }
}

// Rebuilds the whole scheme from its definition. The order matters: the outline is made in the
// definition's frame, transform2Scheme places it, and just then can texts be set against the final
// vertices and axes.
Orva::ErrorStatus YlRcBarSummaryRing::createScheme() {
  OdDbObjectPtr held;
  YlRcBarDefinitionRing* definition = nullptr;
  // Opened before cleanUp, so a definition that is missing or of another class leaves the present
  // scheme as it is.
  if (const Orva::ErrorStatus status = openRing(definitionId, held, definition)) return status;
  UnitsAndInputs units;
  cleanUp();
  double totalStep = 0.0, step = 0.0, rounding = 0.0;
  definition->getBarRounding(totalStep, step, rounding);
  const double a0 = definition->getStartAngle(), theta = definition->getRingAngle();
  // r0 stays in the definition's own units and feeds the written values, while ringDiameter
  // carries the unit factor and feeds the geometry.
  const double r0 = definition->getRingDiameter() / 2.0;
  barDiameter = definition->getBarDiameter();
  ringCenter = OdGePoint3d::kOrigin;
  ringDiameter = definition->getRingDiameter() * units.getUnitFactor();
  YlRcBarAnchor hooks[2];
  definition->getAnchors(hooks);
  // The vertices are still in the definition's frame at the unit factor; the placing scales hooks and ring
  // alike afterwards.
  anchorScale = units.getUnitFactor();
  // The ring's own start and end (a hook takes the place of the end vertex), moved into place as the
  // outline is.
  const double r = ringDiameter / 2.0;
  OdGePoint3d start(r * std::cos(a0), r * std::sin(a0), 0.0);
  OdGePoint3d end(r * std::cos(a0 + theta), r * std::sin(a0 + theta), 0.0);
  OdArray<double> values;
  buildOutline(a0, theta, hooks, values);
  transform2Scheme();
  headBasePoint = def2Scheme * OdGePoint3d::kOrigin;
  // These two points are not in the vertex list, so transform2Scheme does not reach them and they
  // are moved separately.
  start.transformBy(def2Scheme);
  end.transformBy(def2Scheme);
  const unsigned n = vertices.size();
  // The hook's text goes on the first segment, with the third vertex as the neighbour beyond it;
  // the end hook is handled the same way, counted from the back.
  if (hasStartAnchor && n >= 3)
    PlaceSegmentText(units, vertices[0], vertices[1], vertices[2], readingDirection, hooks[0].length, textStyle,
                     textGap, textColour, texts, textPositions, textDirections, textColours, textStyles);
  if (hasEndAnchor && n >= 3)
    PlaceSegmentText(units, vertices[n - 1], vertices[n - 2], vertices[n - 3], readingDirection, hooks[1].length,
                     textStyle, textGap, textColour, texts, textPositions, textDirections, textColours, textStyles);
  // Written lengths are taken along r0 when the definition is dimensioned to the bar's axis, and
  // otherwise half a bar diameter further out.
  const double radius = definition->isBarToAxe() ? r0 : r0 + 0.5 * barDiameter;
  char16_t value[kValueChars];
  // Returns the one shared buffer, so each call overwrites the text of the call before.
  auto lengthText = [&](double length, bool round) {
    if (round) roundSegLength(rounding, length);
    value[0] = u'\0';
    units.rozmerTextuKotyProNacteni(&length, value);
    value[kValueChars - 1] = u'\0';
    return value;
  };
  // The overlap beyond a full turn, or the gap short of one, along the arc from the ring's start to its end.
  double overlapBulge = std::tan((theta - kFullTurn) / 4.0);
  // Multiplying by the Z entry takes the sign of Z out of the determinant, so the test sees just a
  // mirror within the plane, which reverses the arc's sense.
  if (def2Scheme.entry[2][2] * def2Scheme.det() < 0.0) overlapBulge = -overlapBulge;
  arcPosition(start, end, overlapBulge, ringDiameter / 2.0, lengthText(std::fabs((theta - kFullTurn) * radius), true),
              false);
  // One full turn, along the quarter from -second axis to +first axis.
  const double half = ringDiameter / 2.0;
  // 0.41421 is the tangent of 22.5 degrees, the bulge of a quarter circle. Its sign follows the
  // handedness of the two axes, which a mirror can have turned round.
  const double turnBulge = firstAxis.crossProduct(secondAxis).z >= 0.0 ? 0.41421 : -0.41421;
  arcPosition(ringCenter - secondAxis * half, ringCenter + firstAxis * half, turnBulge, half,
              lengthText(kFullTurn * radius, true), true);
  // The diameter, along the diameter line.
  double diameter = 2.0 * r0;
  // For a definition diameter of 200 and a bar of 10, type 0 writes 190, type 2 writes 210 and any
  // other type 200. This value is not rounded, unlike the two arc lengths.
  if (ringDimensionType == 0) diameter -= barDiameter;
  if (ringDimensionType == 2) diameter += barDiameter;
  linearPosition(ringCenter - firstAxis * half, ringCenter + firstAxis * half, lengthText(diameter, false), nullptr);
  restoreSegParam();
  return 0;
}

// Makes just the outline, centred on the origin and without texts. As transform2Scheme is not
// called, the scale of def2Scheme is worked straight into the ring diameter and the hook scale.
Orva::ErrorStatus YlRcBarSummaryRing::createSchemeEx() {
  OdDbObjectPtr held;
  YlRcBarDefinitionRing* definition = nullptr;
  if (const Orva::ErrorStatus status = openRing(definitionId, held, definition)) return status;
  UnitsAndInputs units;
  ringCenter = OdGePoint3d::kOrigin;
  double shown = definition->getRingDiameter();
  // The value is converted in place through its address; no text is asked for.
  units.rozmerProNacteni(&shown, nullptr, -1, 0);
  ringDiameter = shown * def2Scheme.scale();
  barDiameter = definition->getBarDiameter();
  YlRcBarAnchor hooks[2];
  definition->getAnchors(hooks);
  anchorScale = units.getUnitFactor() * def2Scheme.scale();
  OdArray<double> values;
  buildOutline(definition->getStartAngle(), definition->getRingAngle(), hooks, values);
  return 0;
}

void YlRcBarSummaryRing::addStartAnchor(YlRcBarAnchor hook, OdArray<double>& values, bool mirrored) {
  addAnchor(hook, values, mirrored, true);
}

void YlRcBarSummaryRing::addEndAnchor(YlRcBarAnchor hook, OdArray<double>& values, bool mirrored) {
  addAnchor(hook, values, mirrored, false);
}

// Serves both ends of the outline with one shape routine. The hook is taken by value because its
// direction is rewritten here to a plain +Y or -Y.
void YlRcBarSummaryRing::addAnchor(YlRcBarAnchor hook, OdArray<double>& values, bool mirrored, bool atStart) {
  const unsigned n = vertices.size();
  if (n < 2) return;
  const bool up = hook.direction.y > 0.0;
  // The end hook is built looking backward along the outline, so left and right change places: its
  // direction is flipped and its bulge negated. A bulge belongs to the vertex where its arc
  // starts, hence index n - 2 for the last arc.
  hook.direction = OdGeVector3d(0.0, (atStart ? up : !up) ? 1.0 : -1.0, 0.0);
  const double bulge = atStart ? bulges[0] : -bulges[n - 2];
  const OdGePoint3d& end = atStart ? vertices[0] : vertices[n - 1];
  const OdGePoint3d& neighbour = atStart ? vertices[1] : vertices[n - 2];
  // The shape goes into its own array first, since end and neighbour refer into vertices, which
  // the insertion then changes.
  OdGePoint3dArray points;
  double hookBulge = 0.0;
  HookShape(hook).buildPoints(end, neighbour, bulge, barDiameter, anchorScale, mirrored, points, hookBulge);
  if (points.size() < 3) return;
  if (atStart)
    insertStartHook(points, hookBulge, hook.length, values);
  else
    appendEndHook(points, hookBulge, hook.length, values);
}

// ---- drawing

bool YlRcBarSummaryRing::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  // Nothing ready to draw still counts as handled, so true is returned.
  if (!prepareDraw()) return true;
  worldDrawSummary(worldDraw);
  worldDrawBubble(worldDraw);
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  // Set after the texts, which leave their own markers behind. The colour read further down is the
  // entity's again, because worldDrawSummary restores it.
  traits.setSelectionMarker(kOutlineMarker);
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  if (polyline.isNull()) return false;
  explodePline(polyline);
  UnitsAndInputs units;
  polyline->setConstantWidth(barDiamDraw(units));
  if (!layerId().isNull()) polyline->setLayer(layerId());
  polyline->setColorIndex(traits.color());
  polyline->setLineWeight(traits.lineWeight());
  worldDraw->geometry().draw(polyline.get());
  return true;
}

// Draws the diameter line with an arrowhead at each end, then the texts. Positions and directions
// must exist for a text to be drawn, while offsets and flags may be shorter arrays and then mean
// no offset and not hidden.
void YlRcBarSummaryRing::worldDrawSummary(OdGiWorldDraw* worldDraw) const {
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  const OdUInt16 keptColour = traits.color();
  traits.setColor(static_cast<OdUInt16>(textColour));
  const double half = ringDiameter / 2.0;
  const OdGePoint3d a = ringCenter + firstAxis * half, b = ringCenter - firstAxis * half;
  DrawArrowHead(worldDraw, a, firstAxis, textHeight);
  DrawArrowHead(worldDraw, b, -firstAxis, textHeight);
  const OdGePoint3d line[2] = {a, b};
  worldDraw->geometry().polyline(2, line);
  for (unsigned i = 0; i < texts.size() && i < textPositions.size() && i < textDirections.size(); ++i) {
    OdGePoint3d position = textPositions[i];
    OdGeVector3d direction = textDirections[i];
    if (i < textOffsets.size() && textOffsets[i]) {
      position.transformBy(*textOffsets[i]);
      direction.transformBy(*textOffsets[i]);
    }
    traits.setSelectionMarker(kFirstTextMarker + static_cast<OdGsMarker>(i));
    // Bit 1 hides a text unless drawAllSegments is on. The marker still follows the index, so
    // hidden texts do not shift the markers of the others.
    const bool hidden = i < textFlags.size() && (textFlags[i] & 1);
    if (texts[i] && (!hidden || drawAllSegments))
      worldDraw->geometry().text(position, OdGeVector3d::kZAxis, direction, texts[i], -1, true, &textStyle);
  }
  traits.setColor(keptColour);
}

OdResult YlRcBarSummaryRing::subExplode(OdRxObjectPtrArray& entities) const {
  assertReadEnabled();
  explodePline(entities);
  explodeText(entities);
  const double half = ringDiameter / 2.0;
  const OdGePoint3d a = ringCenter - firstAxis * half, b = ringCenter + firstAxis * half;
  auto made = [&]() {
    OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
    if (polyline.isNull()) return polyline;
    polyline->setPropertiesFrom(this);
    // Index 256 is ByLayer. It is set after the properties are copied, so it replaces the colour
    // taken from the scheme.
    polyline->setColorIndex(256);
    if (!layerId().isNull()) polyline->setLayer(layerId());
    return polyline;
  };
  if (OdSmartPtr<OdDbPolyline> line = made(); !line.isNull()) {
    line->addVertexAt(0, OdGePoint2d(a.x, a.y));
    line->addVertexAt(1, OdGePoint2d(b.x, b.y));
    entities.append(line);
  }
  for (const auto& [tip, direction] : {std::pair{a, -firstAxis}, std::pair{b, firstAxis}}) {
    OdSmartPtr<OdDbPolyline> head = made();
    if (head.isNull()) continue;
    AppendArrowHeadVertices(head.get(), tip, direction, textHeight);
    entities.append(head);
  }
  explodeBubble(entities);
  return eOk;
}

// ---- grips and transforms

OdResult YlRcBarSummaryRing::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  getGripPointsBubble(points);
  // Grips are known by their index in this array, so the centre has to stay between the bubble's
  // grips and those of the texts.
  points.append(ringCenter);
  appendTextGrips(points);
  return eOk;
}

OdResult YlRcBarSummaryRing::subTransformBy(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  // The scheme takes the planar part itself, and refuses what it cannot follow before anything changes.
  const OdResult res = YlRcBarSummary::subTransformBy(matrix);
  if (res != eOk) return res;
  const OdGeMatrix3d flat = PlanarPart(matrix);
  ringCenter.transformBy(flat);
  ringDiameter *= matrix.scale();
  // The matrix may scale, so both axes are brought back to unit length. The second is transformed
  // rather than derived from the first, which lets a mirror show in their handedness; createScheme
  // reads this for its full-turn arc.
  firstAxis = UnitOrZero(firstAxis.transformBy(flat));
  secondAxis = UnitOrZero(secondAxis.transformBy(flat));
  return eOk;
}

// ---- filing

void YlRcBarSummaryRing::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcBarSummary::dwgOutFields(filer);
  filer->wrPoint3d(ringCenter);
  filer->wrDouble(ringDiameter);
  filer->wrVector3d(firstAxis);
  filer->wrVector3d(secondAxis);
}

OdResult YlRcBarSummaryRing::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcBarSummary::dwgInFields(filer);
  if (res != eOk) return res;
  // The ring fields follow the base fields in the order dwgOutFields writes them. They go into
  // locals and are taken over only if the filer reports no error, so a short stream does not leave
  // the ring fields half replaced.
  const OdGePoint3d centre = filer->rdPoint3d();
  const double diameter = filer->rdDouble();
  const OdGeVector3d first = filer->rdVector3d();
  const OdGeVector3d second = filer->rdVector3d();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  ringCenter = centre;
  ringDiameter = diameter;
  firstAxis = first;
  secondAxis = second;
  return eOk;
}

void YlRcBarSummaryRing::dxfOutFields(OdDbDxfFiler* filer) const { YlRcBarSummary::dxfOutFields(filer); }
