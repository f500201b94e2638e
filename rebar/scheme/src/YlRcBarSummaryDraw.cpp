// A scheme in the kit's entity protocol: its drawing (the lazy rebuild first), proxy graphics, explode into
// plain entities, snaps, grips and its transform in the drawing plane.
#include <cmath>

#include "DbBaseDatabasePE.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "DbTextStyleTableRecord.h"
#include "DbText.h"
#include "GiFastExtCalc.h"
#include "GiRecorder.h"
#include "GiWorldDraw.h"
#include "KeepsShapes.h"
#include "MeasureTextSize.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "SchemeAngles.h"
#include "SchemeOutline.h"
#include "SchemeSubRecords.h"
#include "TZExplodeDraw.h"
#include "UnitsAndInputs.h"
#include "YlRcBarSummary.h"
#include "YlRcBarVertex.h"
#include "YlShBarDescription.h"

namespace {
constexpr OdGsMarker kOutlineMarker = 10000;
constexpr OdGsMarker kFirstTextMarker = 10001;
// The kit's largest lineweight.
constexpr int kLargestWeight = 211;

// The planar part of a matrix: no Z in its axes or translation, its scale on the Z axis.
OdGeMatrix3d PlanarPart(const OdGeMatrix3d& m) {
  OdGeMatrix3d r = m;
  r.entry[2][3] = r.entry[2][1] = r.entry[2][0] = r.entry[1][2] = r.entry[0][2] = 0.0;
  r.entry[2][2] = m.scale();
  return r;
}

OdGePoint3d Flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

// A mark hidden in 2D hides its schemes, on screen and in a file's graphics alike.
bool MarkHidden(const OdDbObjectId& definitionId) {
  OdDbObjectPtr object;
  if (definitionId.isNull() || definitionId.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  return definition && definition->get2DVisibility() == OdDb::kInvisible;
}
}  // namespace

bool YlRcBarSummary::bubbleShown() const {
  return bubble && definitionId.isValid() && !definitionId.isErased() && drawBubble();
}

void YlRcBarSummary::tieBubble() const {
  bubble->setColorIndex(colorIndex(), true);
  bubble->setDescObjectId(definitionId);
}

void YlRcBarSummary::layOutBubble() {
  tieBubble();
  OdGiRecorder unseen;
  unseen.setDatabase(database());
  unseen.draw(bubble);
}

// The bubble is filed with the scheme, and its draw lays it out anew (its box and lines fit the mark's
// texts), takes the scheme's colour and reads the mark: done first by a draw, all of it would be a write
// outside any step. Done here, as the scheme's write ends, it belongs to the step, and the draws after it
// find it as they lay it out. The reader's close is left alone: marks with later handles are not read yet,
// nor the standard ids resolved, and the working drawing is another one; `settleRead` lays it out then.
void YlRcBarSummary::subClose() {
  const bool read = justRead;
  justRead = false;
  if (!read && isWriteEnabled() && isModified() && !isUndoing() && !isErased() && bubbleShown()) tryLayOutBubble();
  OdDbEntity::subClose();
}

void YlRcBarSummary::tryLayOutBubble() {
  try {
    layOutBubble();
  } catch (const OdError&) {
    // A bubble that cannot be laid out now is left to its draw.
  }
}

void YlRcBarSummary::settleRead() {
  upgradeInvalidParts();
  // A scheme the rebuild wrote has laid its bubble out as that write closes.
  if (!isModified() && !isErased() && bubbleShown()) tryLayOutBubble();
}

// ---- drawing

bool YlRcBarSummary::prepareDraw() const {
  YlRcBarSummary* self = const_cast<YlRcBarSummary*>(this);
  self->initAcGiTextStyle();
  if (!measuringExtents && invalidFlags != 0) {
    // A scheme still invalid here was read so from a file (the reactors' update rebuilds what a command
    // marks in its step), or the update could not build it; the step that left it so holds it as it was.
    // Recorded now, the rebuild would be a step of its own (or join the step of whatever draws: a save, a
    // picture), which U would take back in place of the edit, and after which the next draw rebuilds
    // again and ends the redo list.
    // One that moves the scheme to another definition stays recorded: that step may hold neither
    // definition, and U of the definitions' lists alone would leave them naming the scheme wrongly.
    const bool wasOff = undoRecordingDisabled();
    if (!rebuildRelinks()) self->disableUndoRecording(true);
    try {
      self->upgradeInvalidParts();
    } catch (...) {
      self->disableUndoRecording(wasOff);
      throw;
    }
    self->disableUndoRecording(wasOff);
  }
  return !isErased() && !MarkHidden(definitionId);
}

bool YlRcBarSummary::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  if (!prepareDraw()) return true;
  worldDrawSummary(worldDraw);
  worldDrawBubble(worldDraw);
  worldDraw->subEntityTraits().setSelectionMarker(kOutlineMarker);
  if (vertices.size() < 2) return true;
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  explodePline(polyline);
  UnitsAndInputs units;
  polyline->setConstantWidth(barDiamDraw(units));
  if (!layerId().isNull()) polyline->setLayer(layerId());
  worldDraw->subEntityTraits().setColor(256);
  worldDraw->geometry().draw(polyline.get());
  return true;
}

OdResult YlRcBarSummary::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  // Texts are measured in their drawing's fonts, as the draw shows them.
  OdRxObject* db = database() ? static_cast<OdRxObject*>(database()) : oddbHostAppServices()->workingDatabase();
  OdGiContextPtr context;
  if (OdDbBaseDatabasePEPtr pe = OdDbBaseDatabasePE::cast(db); !pe.isNull()) context = pe->createGiContext(db);
  OdStaticRxObject<OdGiFastExtCalc> calc;
  calc.setContext(context.get());
  // What the scheme draws as it stands: the lazy rebuild is left to the next draw.
  struct Measuring {
    bool& flag;
    ~Measuring() { flag = false; }
  } measuring{measuringExtents};
  measuringExtents = true;
  try {
    calc.draw(this);
  } catch (const OdError&) {
    return eInvalidExtents;
  }
  OdGeExtents3d drawn;
  calc.getExtents(drawn);
  // The bubble by its own extents: drawing it would lay it out again.
  if (bubbleShown()) {
    OdGeExtents3d own;
    if (bubble->getGeomExtents(own, false) == eOk && own.isValidExtents()) drawn.addExt(own);
  }
  if (!drawn.isValidExtents()) return eInvalidExtents;
  extents.addExt(drawn);
  return eOk;
}

void YlRcBarSummary::worldDrawSummary(OdGiWorldDraw* worldDraw) const {
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  const OdUInt16 keptColour = traits.color();
  OdGsMarker marker = kFirstTextMarker;
  for (unsigned i = 0; i < texts.size(); ++i, ++marker) {
    if (i >= textPositions.size() || i >= textDirections.size()) break;
    OdGePoint3d position = textPositions[i];
    OdGeVector3d direction = textDirections[i];
    // A text whose offset matrix is missing stands where it was placed.
    if (i < textOffsets.size() && textOffsets[i]) {
      position.transformBy(*textOffsets[i]);
      direction.transformBy(*textOffsets[i]);
    }
    traits.setColor(static_cast<OdUInt16>(i < textColours.size() ? textColours[i] : textColour));
    traits.setSelectionMarker(marker);
    const bool hidden = i < textFlags.size() && (textFlags[i] & 1);
    if (texts[i] && (!hidden || drawAllSegments))
      worldDraw->geometry().text(position, OdGeVector3d::kZAxis, direction, texts[i], -1, true,
                                 i < textStyles.size() && textStyles[i] ? textStyles[i] : &textStyle);
  }
  OdDbStub* const ownLinetype = traits.lineType();
  traits.setSelectionMarker(0);
  traits.setColor(static_cast<OdUInt16>(textColour));
  for (const OdArray<arcRoundData*>* marks : {&arcMarks, &bendMarks})
    for (const arcRoundData* mark : *marks) {
      if (!mark) continue;
      if (markLinetypeId.isValid()) traits.setLineType(markLinetypeId);
      mark->draw(worldDraw);
    }
  // The oblique lines are numbered after the texts.
  marker = kFirstTextMarker + static_cast<OdGsMarker>(texts.size());
  for (const ObliqueTextRecord* line : obliqueLines) {
    traits.setSelectionMarker(marker++);
    if (!line) continue;
    if (obliqueLinetypeId.isValid()) traits.setLineType(obliqueLinetypeId);
    traits.setColor(static_cast<OdUInt16>(obliqueLineColour));
    if (obliqueLineWeight <= kLargestWeight) traits.setLineWeight(static_cast<OdDb::LineWeight>(obliqueLineWeight));
    const OdGePoint3d points[3] = {line->startPoint, line->cornerPoint, line->endPoint};
    worldDraw->geometry().polyline(3, points);
  }
  traits.setLineType(ownLinetype);
  for (const arcDiamData* mark : arcDiameterMarks)
    if (mark) mark->draw(worldDraw, markLinetypeId, textHeight);
  traits.setColor(keptColour);
}

void YlRcBarSummary::worldDrawBubble(OdGiWorldDraw* worldDraw) const {
  if (!bubbleShown() || measuringExtents) return;
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  tieBubble();
  const OdUInt16 keptColour = traits.color();
  OdDbObjectId first, second, third, fourth;
  bubble->getLayers(first, second, third, fourth);
  OdDbStub* const keptLayer = traits.layer();
  traits.setLayer(first);
  worldDraw->geometry().draw(bubble);
  traits.setLayer(keptLayer);
  traits.setColor(keptColour);
}

void YlRcBarSummary::saveAs(OdGiWorldDraw* worldDraw, int version) const {
  assertReadEnabled();
  // A file keeps what the scheme shows now, and the save changes nothing the scheme files: one that a change
  // left invalid is drawn from a copy rebuilt as the next draw rebuilds it. A hidden one shows nothing, and
  // its bubble, never laid out on screen, must not be laid out by the save either.
  if (MarkHidden(definitionId)) return;
  if (invalidFlags != 0 && !isErased() && !measuringExtents) {
    YlRcBarSummaryPtr copy = YlRcBarSummary::cast(clone());
    if (!copy.isNull() && copy.get() != this) {
      copy->rebuildInvalidParts();
      copy->saveAs(worldDraw, version);
      return;
    }
  }
  DrawSchemeSegments(worldDraw, vertices, bulges);
  worldDrawSummary(worldDraw);
  saveAsBubble(worldDraw, version);
}

void YlRcBarSummary::saveAsBubble(OdGiWorldDraw* worldDraw, int version) const {
  if (!bubbleShown()) return;
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  const OdUInt16 keptColour = traits.color();
  const OdGiFillType keptFill = traits.fillType();
  traits.setColor(256);
  traits.setFillType(kOdGiFillNever);
  // The bubble reads its mark's texts as it does on screen.
  bubble->setDescObjectId(definitionId);
  bubble->saveAs(worldDraw, version);
  traits.setFillType(keptFill);
  traits.setColor(keptColour);
}

void YlRcBarSummary::initAcGiTextStyle() {
  const struct {
    OdGiTextStyle& style;
    const OdDbObjectId& id;
    double height, widthFactor;
  } styles[] = {{textStyle, textStyleId, textHeight, textWidthFactor},
                {obliqueTextStyle, obliqueTextStyleId, obliqueTextHeight, obliqueWidthFactor}};
  for (const auto& s : styles) {
    try {
      OdGiTextStyle loaded;
      if (!s.id.isNull()) giFromDbTextStyle(s.id, loaded);
      s.style = loaded;
    } catch (const OdError&) {
      // A record that cannot be taken (an id of a damaged drawing) leaves the style as it was.
    }
    s.style.setTextSize(s.height);
    s.style.setXScale(s.widthFactor);
  }
}

// ---- explode

OdResult YlRcBarSummary::subExplode(OdRxObjectPtrArray& entities) const {
  assertReadEnabled();
  explodePline(entities);
  explodeText(entities);
  explodeArcRound(entities);
  for (const ObliqueTextRecord* line : obliqueLines) {
    if (!line) continue;
    OdSmartPtr<OdDbPolyline> legs = OdDbPolyline::createObject();
    if (legs.isNull()) return eOutOfMemory;
    legs->setPropertiesFrom(this);
    legs->setColorIndex(static_cast<OdUInt16>(obliqueLineColour));
    // Without a linetype of their own, or with a lineweight the kit does not know, the legs keep the
    // scheme's, as they are drawn.
    if (!obliqueLinetypeId.isNull()) legs->setLinetype(obliqueLinetypeId);
    if (obliqueLineWeight <= kLargestWeight) legs->setLineWeight(static_cast<OdDb::LineWeight>(obliqueLineWeight));
    unsigned k = 0;
    for (const OdGePoint3d& p : {line->startPoint, line->cornerPoint, line->endPoint})
      legs->addVertexAt(k++, OdGePoint2d(p.x, p.y));
    entities.append(legs);
  }
  explodeBubble(entities);
  return eOk;
}

void YlRcBarSummary::explodePline(OdRxObjectPtrArray& entities) const {
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  polyline->setPropertiesFrom(this);
  UnitsAndInputs units;
  polyline->setConstantWidth(barDiamDraw(units));
  explodePline(polyline);
  entities.append(polyline);
}

void YlRcBarSummary::explodePline(OdSmartPtr<OdDbPolyline>& polyline) const {
  for (unsigned i = 0; i < vertices.size(); ++i)
    polyline->addVertexAt(polyline->numVerts(), OdGePoint2d(vertices[i].x, vertices[i].y),
                          i < bulges.size() ? bulges[i] : 0.0);
}

void YlRcBarSummary::explodeText(OdRxObjectPtrArray& entities) const {
  for (unsigned i = 0; i < texts.size() && i < textPositions.size() && i < textDirections.size(); ++i) {
    const bool hidden = i < textFlags.size() && (textFlags[i] & 1);
    if (!texts[i] || (hidden && !drawAllSegments)) continue;
    OdGePoint3d position = textPositions[i];
    OdGeVector3d direction = textDirections[i];
    if (i < textOffsets.size() && textOffsets[i]) {
      position.transformBy(*textOffsets[i]);
      direction.transformBy(*textOffsets[i]);
    }
    if (direction.isZeroLength()) continue;
    const OdGiTextStyle* style = i < textStyles.size() && textStyles[i] ? textStyles[i] : &textStyle;
    // The look of the style the text is drawn with: the oblique one for the texts of the oblique lines.
    const bool oblique = style == &obliqueTextStyle;
    OdDbObjectId record;
    DbTextStyleFromGiTextStyle(*style, record);
    OdDbTextPtr text = OdDbText::createObject();
    text->setNormal(OdGeVector3d::kZAxis);
    // A working scheme outside any drawing has no layer to give.
    if (!layerId().isNull()) text->setLayer(layerId());
    text->setTextString(OdString(texts[i]));
    text->setPosition(position);
    text->setRotation(OdGeVector3d::kXAxis.angleTo(direction, OdGeVector3d::kZAxis));
    if (!record.isNull()) text->setTextStyle(record);
    text->setColorIndex(static_cast<OdUInt16>(oblique ? obliqueTextColour : textColour));
    // A scheme made without its settings has no height or width factor yet (0): the text keeps its own
    // rather than a value no text can take, and the explode goes on.
    const double widthFactor = oblique ? obliqueWidthFactor : textWidthFactor;
    const double height = oblique ? obliqueTextHeight : textHeight;
    if (std::isfinite(widthFactor) && widthFactor > 0.0) text->setWidthFactor(widthFactor);
    if (std::isfinite(height) && height > 0.0) text->setHeight(height);
    entities.append(text);
  }
}

void YlRcBarSummary::explodeArcRound(OdRxObjectPtrArray& entities) const {
  for (const OdArray<arcRoundData*>* marks : {&arcMarks, &bendMarks})
    for (const arcRoundData* mark : *marks) {
      if (!mark) continue;
      OdGePoint2d lines[2][2];
      mark->firstLine(lines[0][0], lines[0][1]);
      mark->secondLine(lines[1][0], lines[1][1]);
      for (const auto& line : lines) {
        OdSmartPtr<OdDbPolyline> stroke = OdDbPolyline::createObject();
        stroke->setPropertiesFrom(this);
        stroke->setColorIndex(static_cast<OdUInt16>(textColour));
        if (!markLinetypeId.isNull()) stroke->setLinetype(markLinetypeId);
        stroke->addVertexAt(0, line[0]);
        stroke->addVertexAt(1, line[1]);
        entities.append(stroke);
      }
    }
  for (const arcDiamData* mark : arcDiameterMarks)
    if (mark) mark->explode(entities, this, markLinetypeId, static_cast<OdUInt16>(textColour), textHeight);
}

void YlRcBarSummary::explodeBubble(OdRxObjectPtrArray& entities) const {
  if (bubbleShown()) bubble->explode(entities);
}

// ---- snaps and grips

OdResult YlRcBarSummary::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                           const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const {
  assertReadEnabled();
  if (mode == OdDb::kOsModeEnd) {
    for (const OdGePoint3d& p : vertices) points.append(p);
    for (const ObliqueTextRecord* line : obliqueLines)
      if (line)
        for (const OdGePoint3d& p : {line->startPoint, line->cornerPoint, line->endPoint}) points.append(p);
  } else if (mode == OdDb::kOsModeMid) {
    for (unsigned i = 1; i < vertices.size(); ++i) {
      const OdGePoint3d& a = vertices[i - 1];
      const OdGePoint3d& b = vertices[i];
      OdGePoint3d middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0);
      const double bulge = i - 1 < bulges.size() ? bulges[i - 1] : 0.0;
      if (std::fabs(bulge) > 1e-6) {
        const OdGeVector3d chord = b - a;
        middle += UnitOrZero(chord).crossProduct(OdGeVector3d::kZAxis) * (bulge * chord.length() / 2.0);
      }
      points.append(middle);
    }
    for (const ObliqueTextRecord* line : obliqueLines)
      if (line) {
        points.append(Flat(line->startPoint + (line->cornerPoint - line->startPoint) / 2.0));
        points.append(Flat(line->cornerPoint + (line->endPoint - line->cornerPoint) / 2.0));
      }
  }
  return eOk;
}

void YlRcBarSummary::getGripPointsBubble(OdGePoint3dArray& points) const {
  if (bubbleShown()) bubble->getGripPoints(points);
}

void YlRcBarSummary::moveGripPointsAtBubble(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (bubbleShown()) bubble->moveGripPointsAt(indices, offset);
}

OdResult YlRcBarSummary::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  getGripPointsBubble(points);
  const unsigned n = vertices.size();
  const unsigned hooks = (hasStartAnchor ? 1 : 0) + (hasEndAnchor ? 1 : 0);
  if (n < 2 + 2 * hooks) return eOk;
  const unsigned first = hasStartAnchor ? 2 : 0, last = hasEndAnchor ? n - 2 : n;
  double x = 0.0, y = 0.0;
  for (unsigned i = first; i < last; ++i) {
    x += vertices[i].x;
    y += vertices[i].y;
  }
  const double count = last > first ? last - first : 1;
  points.append(OdGePoint3d(x / count, y / count, 0.0));
  appendTextGrips(points);
  return eOk;
}

void YlRcBarSummary::appendTextGrips(OdGePoint3dArray& points) const {
  for (unsigned i = 0; i < textPositions.size(); ++i) {
    OdGePoint3d p = textPositions[i];
    if (i < textOffsets.size() && textOffsets[i]) p.transformBy(*textOffsets[i]);
    points.append(p);
  }
}

OdResult YlRcBarSummary::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  OdGePoint3dArray bubbleGrips;
  getGripPointsBubble(bubbleGrips);
  const int nB = static_cast<int>(bubbleGrips.size());
  OdIntArray ofBubble;
  bool centre = false;
  for (int k : indices) {
    if (k < nB) ofBubble.append(k);
    if (k == nB) centre = true;
  }
  if (!ofBubble.isEmpty()) moveGripPointsAtBubble(ofBubble, offset);
  if (centre) {
    transformBy(OdGeMatrix3d::translation(offset));
    invalidFlags |= kInvalidGeometry;
    return eOk;
  }
  for (int k : indices) {
    const int text = k - nB - 1;
    // A text without its offset matrix does not move.
    if (text < 0 || text >= static_cast<int>(textOffsets.size()) || !textOffsets[text]) continue;
    OdGeMatrix3d& m = *textOffsets[text];
    m.entry[0][3] += offset.x;
    m.entry[1][3] += offset.y;
    m.entry[2][3] = 0.0;
  }
  return eOk;
}

OdResult YlRcBarSummary::subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) {
  assertWriteEnabled();
  return eOk;
}

// ---- transforms

OdResult YlRcBarSummary::subTransformBy(const OdGeMatrix3d& matrix) {
  // The scheme takes the part in the drawing plane. Skewed (an unequal scaling, a shear, a tilt out of the
  // plane), it would draw its bar with other angles and lengths than the bar has.
  const OdGeMatrix3d r = PlanarPart(matrix);
  if (!KeepsShapes(r)) return eNotApplicable;
  assertWriteEnabled();
  const double s = matrix.scale();
  textHeight *= s;
  obliqueTextHeight *= s;
  textGap *= s;
  obliqueTextGap *= s;
  textStyle.setTextSize(textHeight);
  obliqueTextStyle.setTextSize(obliqueTextHeight);
  def2Scheme = r * def2Scheme;
  for (OdGeMatrix3d* offset : textOffsets) {
    if (!offset) continue;
    OdGeVector3d t(offset->entry[0][3], offset->entry[1][3], 0.0);
    t.transformBy(r);
    offset->entry[0][3] = t.x;
    offset->entry[1][3] = t.y;
  }
  for (ObliqueSegmentData* record : obliqueDirections) {
    if (!record) continue;
    record->direction.transformBy(r);
    record->direction = UnitOrZero(record->direction);
  }
  if (bubble && !inEditTransform) {
    if (bubble->getTextAngleFlip(r)) {
      double w = 0.0, h = 0.0;
      bubble->getDescExtents(w, h);
      const double a = bubble->getAngle();
      bubble->setInsertPoint(bubble->insertPoint() + OdGeVector3d(std::cos(a), std::sin(a), 0.0) * (w - h));
    }
    OdArray<void*> data;
    data.append(const_cast<OdGeMatrix3d*>(&r));
    bubble->notifyChange(this, &data);
  }
  invalidFlags |= kInvalidGeometry;
  return eOk;
}

Orva::ErrorStatus YlRcBarSummary::transformByYlRcEdit(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  inEditTransform = true;
  const OdResult res = transformBy(matrix);
  inEditTransform = false;
  return res;
}

void YlRcBarSummary::setOffset(const OdGeVector3d& offset) {
  assertWriteEnabled();
  def2Scheme = OdGeMatrix3d::translation(OdGeVector3d(offset.x, offset.y, 0.0)) * def2Scheme;
  invalidFlags |= kInvalidGeometry;
}

// ---- the bubble beside the scheme

void YlRcBarSummary::bubblePosition(const OdGePoint2d& extents, const OdGePoint3d& base, const OdGeVector3d& dirX,
                                    const OdGeVector3d& dirY, double angle, bool along) {
  double bw = 0.0, bh = 0.0;
  if (bubble) bubble->getDescExtents(bw, bh);
  const OdGeVector3d a(std::cos(angle), std::sin(angle), 0.0);
  const OdGeVector3d s = along ? dirX : dirY;
  const OdGeVector3d t = along ? dirY : -dirX;
  const OdGePoint3d r = along ? base : base + dirX * (extents.x - textHeight);
  const double e = along ? extents.x : extents.y;
  const double theta = s.angleTo(a, OdGeVector3d::kZAxis);
  const double pi = 3.141592653589793;
  const double across = theta <= pi ? (bw - bh / 2.0) * std::fabs(std::sin(theta)) + bh * (std::fabs(std::cos(theta)) / 2.0 + 0.2)
                                    : bh * (std::fabs(std::sin(theta)) / 2.0 + std::fabs(std::cos(theta)) / 2.0 + 0.2);
  const double alongDistance = theta > pi / 2.0 && theta < 3.0 * pi / 2.0
                                   ? e / 2.0 + (bw - bh) * std::fabs(std::cos(theta)) / 2.0
                                   : e / 2.0 - (bw - bh) * std::fabs(std::cos(theta)) / 2.0;
  if (bubble) bubble->setInsertPoint(r + s * alongDistance - t * across);
}

bool YlRcBarSummary::bubbleInText() const {
  if (!bubble || texts.size() != textPositions.size() || texts.size() != textDirections.size()) return false;
  const double a = bubble->getAngle();
  double w = 0.0, h = 0.0;
  bubble->getDescExtents(w, h);
  const OdGeVector3d u(std::cos(a), std::sin(a), 0.0), v(-std::sin(a), std::cos(a), 0.0);
  const OdGePoint3d origin = bubble->insertPoint() - u * (h / 2.0) - v * (h / 2.0);
  for (unsigned i = 0; i < texts.size(); ++i) {
    OdGePoint2d size;
    MeasureTextSize(size, textStyle, texts[i], true, -1, false);
    const OdGePoint3d& p = textPositions[i];
    const OdGeVector3d& d = textDirections[i];
    const OdGeVector3d n = OdGeVector3d::kZAxis.crossProduct(d);
    for (const OdGePoint3d& c : {p, p + d * size.x, p + d * size.x + n * size.y, p + n * size.y}) {
      const double x = (c - origin).dotProduct(u), y = (c - origin).dotProduct(v);
      if (x >= 0.0 && x <= w && y >= 0.0 && y <= h) return true;
    }
  }
  return false;
}
