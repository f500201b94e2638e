/*
 * Turns a bar shaped in three dimensions into a flat, annotated scheme seen under two view angles,
 * and draws, explodes and files it. createScheme is the centre: it fills the base's arrays from
 * the definition, projects them, rounds the corners, adds the hooks, moves the result by
 * def2Scheme and places the texts. Circles collected in pendingArcs are projected into arcs, which
 * this class owns as raw pointers. Exploding walks vertices, bulges and vertexFlags together, with
 * a vertex flagged kArc standing for the next entry of arcs.
 */
#include "YlRcBarSummarySpatial.h"

#include <cmath>
#include <memory>
#include <new>

#include "DbFile.h"
#include "DbFiler.h"
#include "DbPolyline.h"
#include "FilerBounds.h"
#include "Ge/GeCircArc3d.h"
#include "GiSubEntityTraits.h"
#include "GiWorldDraw.h"
#include "OdError.h"
#include "SchemeOutline.h"
#include "SchemeRecords.h"
#include "SchemeSubRecords.h"
#include "SegmentTexts.h"
#include "SpatialArcData.h"
#include "SpatialProjection.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarReference.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarSummarySpatial, YlRcBarSummary, DBOBJECT_CONSTR, 31, 0, 1, u"YLRCBARSUMMARYSPATIAL",
                        u"YlRcBarSummarySpatial | Description: MOBREL+ RC")

namespace {
constexpr double kPi = 3.141592653589793;
constexpr OdGsMarker kOutlineMarker = 10000;
// Segments of an arc in the outline as one polyline.
constexpr int kArcSegments = 32;
// The bytes of the level after the arcs: two angles, a point and three vectors.
constexpr OdUInt64 kTailBytes = 2 * 8 + 4 * 24;

// Drops z, so two vertices that differ in height alone count as the same point when the outline is
// walked.
OdGePoint2d Plan(const OdGePoint3d& p) { return OdGePoint2d(p.x, p.y); }

// The fillet items as the bend rounding takes them.
OdArray<void*> FilletPointers(OdArray<FilletItem>& fillets) {
  // The pointers go straight into the elements of fillets, so that array must neither grow nor go
  // out of scope while they are in use.
  OdArray<void*> pointers;
  for (FilletItem& f : fillets) pointers.append(&f);
  return pointers;
}
}  // namespace

YlRcBarSummarySpatial::YlRcBarSummarySpatial() = default;

YlRcBarSummarySpatial::YlRcBarSummarySpatial(const OdDbObjectId& definitionId) : YlRcBarSummary(definitionId) {}

// The settings give the two view angles and the first referenced bar gives the axes of viewMatrix.
// If that bar can't be opened or is of another class, viewMatrix stays as it was.
YlRcBarSummarySpatial::YlRcBarSummarySpatial(const void* settingsRecord, const void* lineSettings, const void* placing,
                                             const OdGeMatrix3d& placingMatrix, const OdDbObjectId& textStyleId_,
                                             const OdDbObjectId& markLinetypeId_,
                                             const OdDbObjectId& obliqueTextStyleId_,
                                             const OdDbObjectId& obliqueLinetypeId_)
    : YlRcBarSummary(settingsRecord, lineSettings, placing, placingMatrix, textStyleId_, markLinetypeId_,
                     obliqueTextStyleId_, obliqueLinetypeId_) {
  // The scheme starts unrotated whatever the base derived from the placing; the one rotation it
  // can get here is the upright turn for shape 37 below.
  def2Scheme = OdGeMatrix3d::kIdentity;
  if (const auto* settings = static_cast<const SchemeSettings*>(settingsRecord)) {
    azimuth = settings->SpatAxis;
    elevation = settings->SpatPlane;
  }
  if (!references.isEmpty()) {
    OdDbObjectPtr object;
    if (references[0].openObject(object, OdDb::kForRead) == eOk)
      if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
        OdGeVector3d x, y, z;
        bar->getCoordSystem(x, y, z, -1);
        // The bar's origin is left out on purpose of the matrix: only its orientation matters for
        // the view.
        viewMatrix.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
      }
  }
  OdDbObjectPtr object;
  if (definitionId.openObject(object, OdDb::kForRead) == eOk)
    if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get())
      if (definition->getTypeShape() == 37) {
        // The bar's Y shows upright.
        OdGeMatrix3d projection;
        ProjectionMatrix(viewMatrix, elevation, azimuth, projection);
        OdGeVector3d y = OdGeVector3d::kYAxis;
        y.transformBy(projection);
        // The angle runs counterclockwise about Z from the projected Y to the drawing's Y. If the
        // projected Y points along +X, the angle is 90 degrees, and turning by it brings the bar's
        // Y to +Y.
        def2Scheme = OdGeMatrix3d::rotation(y.angleTo(OdGeVector3d::kYAxis, OdGeVector3d::kZAxis), OdGeVector3d::kZAxis);
      }
}

// Both lists own what they point to. pendingArcs can still hold circles here, and also null
// entries, which delete accepts.
YlRcBarSummarySpatial::~YlRcBarSummarySpatial() {
  releaseArcs();
  for (OdGeCircArc3d* arc : pendingArcs) delete arc;
}

void YlRcBarSummarySpatial::releaseArcs() {
  for (SpatialArcData* arc : arcs) delete arc;
  arcs.clear();
}

// The class has to match exactly; one derived from the spatial definition is refused.
bool YlRcBarSummarySpatial::isDefinitionSuitable(const OdRxClass* cls) const {
  assertReadEnabled();
  return cls && cls == YlRcBarDefinitionSpatial::desc();
}

// True for a level view with the azimuth at a quarter or three quarters of a turn, each within
// 1e-6 radians. createScheme uses it to choose the flattened form of shape 54.
bool YlRcBarSummarySpatial::isPlanarView() const {
  const bool side = std::fabs(azimuth - 1.5707963267948966) <= 1e-6 || std::fabs(azimuth - 4.71238898038469) <= 1e-6;
  return side && std::fabs(elevation) <= 1e-6;
}

// ---- settings

void YlRcBarSummarySpatial::getSchParams(void* record) const {
  auto* r = static_cast<SchemeSettings*>(record);
  if (!r) return;
  YlRcBarSummary::getSchParams(record);
  // The view angles are this level's own.
  if (std::fabs(azimuth - r->SpatAxis) > 1e-6) r->DiffFlags |= kDiffAzimuth;
  r->SpatAxis = azimuth;
  if (std::fabs(elevation - r->SpatPlane) > 1e-6) r->DiffFlags |= kDiffElevation;
  r->SpatPlane = elevation;
}

void YlRcBarSummarySpatial::setSchParams(const void* record) {
  YlRcBarSummary::setSchParams(record);
  const auto* r = static_cast<const SchemeSettings*>(record);
  if (!r) return;
  // A raised flag means the objects that filled the record disagreed, so this one keeps its own
  // angle instead of taking the last one written.
  if (!(r->DiffFlags & kDiffAzimuth)) azimuth = r->SpatAxis;
  if (!(r->DiffFlags & kDiffElevation)) elevation = r->SpatPlane;
}

void YlRcBarSummarySpatial::getSchObliqueParams(void* record) const { YlRcBarSummary::getSchObliqueParams(record); }
void YlRcBarSummarySpatial::setSchObliqueParams(const void* record) { YlRcBarSummary::setSchObliqueParams(record); }

// ---- the build

void YlRcBarSummarySpatial::cleanUp() {
  YlRcBarSummary::cleanUp();
  // Arcs and pending circles of an earlier build have to go before the next fill, or they would be
  // paired with the new vertices.
  releaseArcs();
  for (OdGeCircArc3d* arc : pendingArcs) delete arc;
  pendingArcs.clear();
}

// The base knows nothing of the arcs, so they are moved here by the same matrix as the rest. It
// must run once per build: with a scale of 2, a second pass would draw the arcs four times as
// large.
void YlRcBarSummarySpatial::transform2Scheme() {
  YlRcBarSummary::transform2Scheme();
  for (SpatialArcData* arc : arcs)
    if (arc) arc->transformBy(def2Scheme);
}

void YlRcBarSummarySpatial::fillFromDefArc(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end) {
  // Three points in a line make no arc: its entry stays empty, and the projection gives it no record.
  std::unique_ptr<OdGeCircArc3d> arc;
  try {
    arc = std::make_unique<OdGeCircArc3d>(start, middle, end);
  } catch (const OdError&) {
  }
  // The append also runs for a null, so the entries keep the number and order of the arcs handed
  // in. Ownership passes to pendingArcs, which cleanUp and the destructor free.
  pendingArcs.append(arc.release());
}

// Rebuilds the scheme from the definition. cleanUp comes after the open and the cast, so a
// definition that can't be opened, or one of another class, leaves the earlier scheme as it was.
// The returned status is the one from fillFromDef.
Orva::ErrorStatus YlRcBarSummarySpatial::createScheme() {
  OdDbObjectPtr held;
  const OdResult opened = definitionId.openObject(held, OdDb::kForRead);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(held).get();
  if (!definition) return 0;
  YlRcBarAnchor hooks[2];
  OdArray<double> lengths, arcRadii, bendRadii, bendAngles;
  OdArray<FilletItem> fillets;
  cleanUp();
  double totalStep = 0.0, rounding = 0.0, arcStep = 0.0;
  definition->getBarRounding(totalStep, rounding, arcStep);
  const Orva::ErrorStatus result = fillFromDef(definition, hooks, lengths, arcRadii, bendRadii, bendAngles);
  bool mirror = false;
  ProjectSpatialScheme(viewMatrix, elevation, azimuth, def2Scheme.scale(), vertices, bulges, vertexFlags, bendRadii,
                       pendingArcs, arcs, fillets, mirror);
  bool transformed = false;
  // The later lines index up to vertices[2] and lengths[2], hence the size tests.
  if (definition->getTypeShape() == 54 && isPlanarView() && vertices.size() >= 3 && lengths.size() >= 3) {
    // Seen from the side the spatial hook is a straight leg as long as its run and a third of its turn.
    transform2Scheme();
    transformed = true;
    // A turn of length 314.16 adds 314.16 / pi = 100, so a run of 500 becomes 600. The end point
    // is then set 600 times the unit factor and the scheme's scale away from vertices[1], which is
    // why the points were moved into the scheme first.
    lengths[1] += lengths[2] / kPi;
    UnitsAndInputs units;
    const OdGeVector3d along = vertices[2] - vertices[1];
    if (!along.isZeroLength())
      vertices[2] = vertices[1] + along.normal() * (lengths[1] * units.getUnitFactor() * def2Scheme.scale());
    // What is left is two legs with one bend between them: three vertices, two lengths, one bend
    // radius and one bend angle. The arrays have to be cut together, and the new last vertex needs
    // its end flag.
    vertices.resize(3);
    bulges.resize(3);
    vertexFlags.resize(3);
    vertexFlags[2] = kLast;
    lengths.resize(2);
    if (bendRadii.size() > 1) bendRadii.resize(1);
    if (bendAngles.size() > 1) bendAngles.resize(1);
    // The oblique texts are built from the shortened lengths and the moved vertices, so this can't
    // go before the trimming.
    obliquePrepare();
    BuildObliqueTexts(units, lengths, vertices, obliqueDirections, obliqueLines, readingDirection, obliqueTextStyle,
                      obliqueTextGap, obliqueTextColour, texts, textPositions, textDirections, textColours, textStyles,
                      definition->isBarToAxe(), definition->getBarDiameter(), nullptr, freeLengthData);
  }
  // A bar exactly at minDiameter is drawn without rounded bends, and without bends no arcs are
  // described either.
  const bool bends = barDiameter > minDiameter;
  const bool roundArcs = bends && describeArcs;
  // A hook of type 0 means that the end has none.
  hasStartAnchor = hooks[0].type != 0;
  hasEndAnchor = hooks[1].type != 0;
  const OdArray<void*> fixed = FilletPointers(fillets);
  computeRound(bends, lengths, bendRadii, bendAngles, rounding, &fixed);
  if (hasStartAnchor) addStartAnchor(hooks[0], lengths, mirror);
  if (hasEndAnchor) addEndAnchor(hooks[1], lengths, mirror);
  // The flattened shape 54 was moved above; moving it again would apply the scale and rotation of
  // def2Scheme twice.
  if (!transformed) transform2Scheme();
  // The point of the scheme that the definition's origin falls on.
  headBasePoint = def2Scheme * OdGePoint3d::kOrigin;
  arcRoundPrepare(roundArcs);
  // Comes after the move, because the arc texts are placed from the entries of arcs, which have to
  // be in scheme coordinates by then.
  computeDescription(roundArcs, bends, lengths, arcRadii, bendRadii, rounding);
  restoreSegParam();
  return result;
}

// The reduced build: the orientation is worked out from the shape's own vertices instead of
// viewMatrix, the corners are not rounded as bends, the hooks are added unmirrored, and neither
// the move into the scheme nor the texts follow.
Orva::ErrorStatus YlRcBarSummarySpatial::createSchemeEx() {
  OdDbObjectPtr held;
  const OdResult opened = definitionId.openObject(held, OdDb::kForRead);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(held).get();
  if (!definition) return 0;
  definitionId = definition->objectId();
  double totalStep = 0.0, rounding = 0.0, arcStep = 0.0;
  definition->getBarRounding(totalStep, rounding, arcStep);
  YlRcBarAnchor hooks[2];
  OdArray<double> lengths, arcRadii, bendRadii, bendAngles;
  OdArray<FilletItem> fillets;
  const Orva::ErrorStatus result = fillFromDef(definition, hooks, lengths, arcRadii, bendRadii, bendAngles);
  OdGeMatrix3d orientation;
  SpatialOrientationMatrix(definition->getTypeShape(), vertices, orientation);
  bool mirror = false;
  ProjectSpatialScheme(orientation, elevation, azimuth, def2Scheme.scale(), vertices, bulges, vertexFlags, bendRadii,
                       pendingArcs, arcs, fillets, mirror);
  hasStartAnchor = hooks[0].type != 0;
  hasEndAnchor = hooks[1].type != 0;
  const OdArray<void*> fixed = FilletPointers(fillets);
  computeRound(false, lengths, bendRadii, bendAngles, rounding, &fixed);
  if (hasStartAnchor) addStartAnchor(hooks[0], lengths, false);
  if (hasEndAnchor) addEndAnchor(hooks[1], lengths, false);
  return result;
}

// Appends a text in each case. Without a projected arc at the index, the text gets a default
// position and direction.
void YlRcBarSummarySpatial::computeDescriptionArc(const OdGePoint3d& p1, const OdGePoint3d& p2, double, double,
                                                  const char16_t* text, int arcIndex) {
  // Records a chord that has shrunk to a point, which happens when the arc's ends coincide in the
  // scheme.
  if (p1.distanceTo(p2) < 1e-6) schemeType |= kZeroSegment;
  OdGePoint3d position;
  OdGeVector3d direction;
  if (arcIndex >= 0 && static_cast<unsigned>(arcIndex) < arcs.size() && arcs[static_cast<unsigned>(arcIndex)]) {
    const OdGePoint2d size = measureText(text);
    OdGeVector3d along;
    getSchemeDir(along);
    arcs[static_cast<unsigned>(arcIndex)]->placeText(along, size.x, size.y, textGap, position, direction);
  }
  appendText(text, position, direction);
}

// Gives the diameter mark for a projected arc, or null for an index out of range, an empty entry
// or exhausted memory. The object is newly allocated and passes to the caller.
arcDiamData* YlRcBarSummarySpatial::getArcDiamDesc(const OdGePoint3d&, const OdGePoint3d&, double, double drawnDiameter,
                                                   const OdGePoint2d& textSize, double gap, OdGePoint3d& textPosition,
                                                   OdGeVector3d& textDirection, int arcIndex) {
  if (arcIndex < 0 || static_cast<unsigned>(arcIndex) >= arcs.size() || !arcs[static_cast<unsigned>(arcIndex)])
    return nullptr;
  const SpatialArcData& arc = *arcs[static_cast<unsigned>(arcIndex)];
  auto* mark = new (std::nothrow) arcDiamData();
  if (!mark) return nullptr;
  mark->center = arc.center;
  // Half the drawn bar is taken off: a major axis of 100 and a drawn diameter of 10 give 95.
  mark->radius = arc.majorAxis.length() - drawnDiameter / 2.0;
  // Measured counterclockwise from X about Z, so a major axis along -Y gives three quarters of a
  // turn, not minus a quarter.
  mark->angle = OdGeVector3d::kXAxis.angleTo(arc.majorAxis, OdGeVector3d::kZAxis);
  mark->radiusRatio = arc.radiusRatio;
  mark->placeDiameterText(textSize.x, textSize.y, gap, textPosition, textDirection);
  return mark;
}

// ---- drawing

bool YlRcBarSummarySpatial::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  // True is returned here too, which tells the platform that no separate drawing per viewport is
  // needed.
  if (!prepareDraw()) return true;
  worldDrawSummary(worldDraw);
  worldDrawBubble(worldDraw);
  // With fewer than two vertices there is no outline, yet the texts and the bubble have been drawn
  // by now.
  if (vertices.size() < 2) return true;
  OdSmartPtr<OdDbPolyline> run = OdDbPolyline::createObject();
  if (!layerId().isNull()) run->setLayer(layerId());
  worldDraw->subEntityTraits().setSelectionMarker(kOutlineMarker);
  UnitsAndInputs units;
  const double width = barDiamDraw(units);
  // The straight runs between the arcs, each a polyline of its own.
  auto drawRun = [&]() {
    run->setConstantWidth(width);
    worldDraw->geometry().draw(run.get());
    // Empties the polyline so that the same object can gather the next run.
    run->reset(false, 0);
  };
  // A vertex flagged kArc closes the current run, and the next vertex opens a new one. For A, B
  // (kArc), C, D the runs are A-B and C-D, and the projected arc fills the gap from B to C.
  for (unsigned i = 0; i < vertices.size(); ++i) {
    const OdGePoint2d p = Plan(vertices[i]);
    const double bulge = i < bulges.size() ? bulges[i] : 0.0;
    const unsigned n = run->numVerts();
    OdGePoint2d last;
    if (n > 0) run->getPointAt(n - 1, last);
    // Coinciding neighbours within a run are added once, which avoids segments of no length.
    if (n == 0 || !p.isEqualTo(last)) run->addVertexAt(n, p, bulge);
    if (i < vertexFlags.size() && vertexFlags[i] == kArc) drawRun();
  }
  drawRun();
  for (const SpatialArcData* arc : arcs)
    if (arc) arc->draw(worldDraw, width);
  return true;
}

void YlRcBarSummarySpatial::saveAs(OdGiWorldDraw* worldDraw, int version) const {
  assertReadEnabled();
  DrawSchemePolyline(worldDraw, vertices, bulges, vertexFlags, kArc, arcs);
  worldDrawSummary(worldDraw);
  saveAsBubble(worldDraw, version);
}

// Puts the whole outline into one polyline, with each projected arc as short chords. An arc vertex
// gets bulge 0, because the arc's own points follow it.
void YlRcBarSummarySpatial::walkOutline(OdDbPolyline* polyline) const {
  unsigned k = 0;
  for (unsigned j = 0; j < vertices.size(); ++j) {
    const bool arc = j < vertexFlags.size() && vertexFlags[j] == kArc;
    const OdGePoint2d p = Plan(vertices[j]);
    if (j == 0 || !p.isEqualTo(Plan(vertices[j - 1])))
      polyline->addVertexAt(polyline->numVerts(), p, arc || j >= bulges.size() ? 0.0 : bulges[j]);
    if (!arc) continue;
    if (k < arcs.size() && arcs[k]) arcs[k]->appendPoints(polyline, kArcSegments);
    // Counted even where the entry is null, so a missing arc doesn't shift the later ones: with
    // arcs[1] empty, the third arc vertex still gets arcs[2].
    ++k;
  }
}

void YlRcBarSummarySpatial::explodePline(OdSmartPtr<OdDbPolyline>& polyline) const { walkOutline(polyline.get()); }

void YlRcBarSummarySpatial::explodePline(OdRxObjectPtrArray& entities) const {
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  if (polyline.isNull()) return;
  polyline->setPropertiesFrom(this);
  // Colour 256 is ByLayer. It has to follow setPropertiesFrom, which would bring this object's
  // colour back.
  polyline->setColorIndex(256);
  if (!layerId().isNull()) polyline->setLayer(layerId());
  UnitsAndInputs units;
  polyline->setConstantWidth(barDiamDraw(units));
  walkOutline(polyline.get());
  entities.append(polyline);
}

OdResult YlRcBarSummarySpatial::subExplode(OdRxObjectPtrArray& entities) const {
  assertReadEnabled();
  explodePline(entities);
  explodeText(entities);
  explodeArcRound(entities);
  explodeBubble(entities);
  return eOk;
}

void YlRcBarSummarySpatial::setOffset(const OdGeVector3d& offset) {
  assertWriteEnabled();
  YlRcBarSummary::setOffset(offset);
}

OdResult YlRcBarSummarySpatial::subTransformBy(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  return YlRcBarSummary::subTransformBy(matrix);
}

// ---- filing

void YlRcBarSummarySpatial::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcBarSummary::dwgOutFields(filer);
  // dwgInFields reads in exactly this order: the count, the arcs, two angles, then the origin and
  // axes of viewMatrix. A change here needs the same change there and in kTailBytes, now 16 + 96 =
  // 112.
  filer->wrInt32(static_cast<OdInt32>(arcs.size()));
  const SpatialArcData none;
  // An empty entry is written as a default record, so the number of records equals the count; it
  // comes back as an object, not as null.
  for (const SpatialArcData* arc : arcs) (arc ? *arc : none).writeDwg(filer);
  filer->wrDouble(azimuth);
  filer->wrDouble(elevation);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  viewMatrix.getCoordSystem(origin, x, y, z);
  filer->wrPoint3d(origin);
  filer->wrVector3d(x);
  filer->wrVector3d(y);
  filer->wrVector3d(z);
}

OdResult YlRcBarSummarySpatial::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcBarSummary::dwgInFields(filer);
  if (res != eOk) return res;
  const OdInt32 n = filer->rdInt32();
  // Checked before the count is used, as a failed read gives no meaningful number. With a count of
  // 0, the 112 bytes of the tail still have to be there.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // The count is never taken on trust: the arcs and the tail must fit in what is left of the record.
  if (n < 0 || static_cast<OdUInt64>(n) * SpatialArcData::kBytes + kTailBytes > remainingBytes(filer))
    return eDwgObjectImproperlyRead;
  OdArray<SpatialArcData*> read;
  auto release = [&read] {
    for (SpatialArcData* arc : read) delete arc;
  };
  for (OdInt32 i = 0; i < n; ++i) {
    auto* arc = new (std::nothrow) SpatialArcData();
    if (!arc) {
      release();
      return static_cast<OdResult>(9);
    }
    // Appended before it is read, so release also frees an arc whose reading fails halfway.
    read.append(arc);
    const OdResult arcRead = arc->readDwg(filer);
    if (arcRead != eOk) {
      release();
      return arcRead == eInvalidInput ? eDwgObjectImproperlyRead : arcRead;
    }
  }
  const double az = filer->rdDouble();
  const double el = filer->rdDouble();
  const OdGePoint3d origin = filer->rdPoint3d();
  const OdGeVector3d x = filer->rdVector3d(), y = filer->rdVector3d(), z = filer->rdVector3d();
  // One check covers the whole tail. Until it has passed, this level's members are untouched.
  if (filer->filerStatus() != eOk) {
    release();
    return filer->filerStatus();
  }
  // The old arcs are freed before the list is replaced. From the assignment on, the member owns
  // the new ones, so release must not run any more.
  releaseArcs();
  arcs = read;
  azimuth = az;
  elevation = el;
  viewMatrix.setCoordSystem(origin, x, y, z);
  return eOk;
}

OdResult YlRcBarSummarySpatial::dxfInFields(OdDbDxfFiler* filer) { return YlRcBarSummary::dxfInFields(filer); }

void YlRcBarSummarySpatial::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcBarSummary::dxfOutFields(filer);
}
