/*
 * Builds, draws and files the side view of a spring-shaped bar in three sections, each with a
 * length and a pitch, along with their dimensions. createScheme reads the definition, has the
 * dimension records and texts made around the origin, moves them into the scheme and then applies
 * the shifts kept in textOffsets. Grip moves change those shifts and mark the geometry invalid, so
 * they show after the next build. One template dimension is shared by placing, drawing and
 * exploding, and setUpTemplate refreshes it before each of these uses.
 */
#include "YlRcBarSummarySpring.h"

#include <new>

#include "BarUnits.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "FilerBounds.h"
#include "GiSubEntityTraits.h"
#include "GiWorldDraw.h"
#include "OdError.h"
#include "PitchDimension.h"
#include "PvReoBaseExports.h"
#include "SpringGeometry.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionRing.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarSummarySpring, YlRcBarSummaryRing, DBOBJECT_CONSTR, 31, 0, 1, u"YLRCBARSUMMARYSPRING",
                        u"YlRcBarSummarySpring | Description: MOBREL+ RC")

namespace {
constexpr OdGsMarker kOutlineMarker = 10000;
// Text i carries marker 10001 + i, directly after the outline's, so text 2 has 10003.
constexpr OdGsMarker kFirstTextMarker = 10001;
constexpr int kPointsPerTurn = 32;
constexpr unsigned kSections = 3;
// One record on file: three points and a vector.
constexpr OdUInt64 kRecordBytes = 4 * 24;

// Reduces a matrix to what it does in the XY plane. The terms that mix Z with X or Y and the shift
// in Z become 0, and Z takes the overall scale, so the result still scales evenly when the input
// does.
OdGeMatrix3d PlanarPart(const OdGeMatrix3d& m) {
  OdGeMatrix3d r = m;
  r.entry[2][0] = r.entry[2][1] = r.entry[2][3] = r.entry[0][2] = r.entry[1][2] = 0.0;
  r.entry[2][2] = m.scale();
  return r;
}

// Works on a copy, so drawing in other units leaves the stored lengths and pitches as they are.
OdArray<double> Scaled(const OdArray<double>& values, double factor) {
  OdArray<double> r;
  r.reserve(values.size());
  for (double v : values) r.append(v * factor);
  return r;
}

// The spring definition, the open status, or 0 with none for another class.
Orva::ErrorStatus OpenSpring(const OdDbObjectId& id, OdDbObjectPtr& held, YlRcBarDefinitionSpring*& definition) {
  definition = nullptr;
  const OdResult opened = id.openObject(held, OdDb::kForRead);
  if (opened != eOk) return opened;
  // The pointer leads into the object that held keeps open, so it may be used only as long as held
  // lives.
  definition = YlRcBarDefinitionSpring::cast(held).get();
  return 0;
}
}  // namespace

// Each constructor creates the template, because worldDrawSummary relies on its being there.
YlRcBarSummarySpring::YlRcBarSummarySpring() : templateDimension(OdDbAlignedDimension::createObject()) {}

YlRcBarSummarySpring::YlRcBarSummarySpring(const void* settings, const void* lineSettings, const void* placing,
                                           const OdGeMatrix3d& def2Scheme, const OdDbObjectId& textStyleId,
                                           const OdDbObjectId& markLinetypeId, const OdDbObjectId& obliqueTextStyleId,
                                           const OdDbObjectId& obliqueLinetypeId)
    : YlRcBarSummaryRing(settings, lineSettings, placing, def2Scheme, textStyleId, markLinetypeId, obliqueTextStyleId,
                         obliqueLinetypeId),
      templateDimension(OdDbAlignedDimension::createObject()) {}

YlRcBarSummarySpring::YlRcBarSummarySpring(const OdDbObjectId& definitionId)
    : YlRcBarSummaryRing(definitionId), templateDimension(OdDbAlignedDimension::createObject()) {}

YlRcBarSummarySpring::~YlRcBarSummarySpring() { freeRecords(); }

// The records are owned here; the list is cleared as well so that no pointer to a deleted record
// remains.
void YlRcBarSummarySpring::freeRecords() {
  for (PitchDimension* r : records) delete r;
  records.clear();
}

// Exact match: a class derived from the spring definition is refused.
bool YlRcBarSummarySpring::isDefinitionSuitable(const OdRxClass* cls) const {
  assertReadEnabled();
  return cls && cls == YlRcBarDefinitionSpring::desc();
}

void YlRcBarSummarySpring::cleanUp() {
  YlRcBarSummaryRing::cleanUp();
  // createScheme appends to both arrays, so values left from an earlier build would come before
  // the new ones.
  pitches.clear();
  lengths.clear();
  freeRecords();
}

void YlRcBarSummarySpring::transform2Scheme() {
  YlRcBarSummaryRing::transform2Scheme();
  // Lengths and pitches are plain numbers, so they take just the scale, while the records take the
  // full matrix. With a scale of 2, a section of 300 becomes 600 however the scheme is turned.
  const double s = def2Scheme.scale();
  for (double& v : lengths) v *= s;
  for (double& v : pitches) v *= s;
  for (PitchDimension* r : records) r->transformBy(def2Scheme);
}

void YlRcBarSummarySpring::computeExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, OdGePoint2d& size,
                                          OdGeVector3d& corner, OdGePoint3d& start, bool) const {
  double total = 0.0;
  // Guards against arrays shorter than three, since createSchemeEx takes them from the definition
  // without filling them up.
  for (unsigned i = 0; i < kSections && i < lengths.size(); ++i) total += lengths[i];
  double w = 0.0, h = 0.0;
  OdGePoint3d box;
  SpringSideViewExtents(dirX, dirY, ringCenter, firstAxis, secondAxis, total, ringDiameter, w, h, box);
  // Leaves room for the dimensions around the view. With a text height of 10, a view of 1000 by
  // 400 asks for 1140 by 450.
  size = OdGePoint2d(w + 14.0 * textHeight, h + 5.0 * textHeight);
  start = OdGePoint3d(box.x, box.y, 0.0);
  // Moves the corner back by one text height along the first axis and two along the second, so
  // part of the margin lies before the view.
  corner = box.asVector() - firstAxis * textHeight - secondAxis * (2.0 * textHeight);
}

// ---- the build

Orva::ErrorStatus YlRcBarSummarySpring::createScheme() {
  UnitsAndInputs units;
  OdDbObjectPtr held;
  YlRcBarDefinitionSpring* definition = nullptr;
  if (const Orva::ErrorStatus status = OpenSpring(definitionId, held, definition)) return status;
  // A definition of another class gives status 0 and, as cleanUp has not run yet, leaves the
  // earlier scheme in place.
  if (!definition) return 0;
  cleanUp();
  ringDiameter = definition->getRingDiameter();
  barDiameter = definition->getBarDiameter();
  for (int32_t i = 0; i < definition->getPitchLen(); ++i) {
    double v = 0.0;
    definition->getPitch(i, v);
    pitches.append(v);
  }
  for (int32_t i = 0; i < definition->getDistLen(); ++i) {
    double v = 0.0;
    definition->getDist(i, v);
    lengths.append(v);
  }
  // Exactly three sections; a definition of fewer gets sections of length and pitch 0 (left out).
  pitches.resize(kSections, 0.0);
  // A definition with one section of length 300 and pitch 50 gives 300, 0, 0 and 50, 0, 0; one
  // with more than three is cut to the first three.
  lengths.resize(kSections, 0.0);
  // The dimensions are built around the origin first; transform2Scheme then brings the records to
  // their place.
  ringCenter = OdGePoint3d::kOrigin;
  BuildSpringDimensions(records, texts, lengths, pitches, ringCenter, firstAxis, secondAxis, ringDiameter, textHeight,
                        1.0, units);
  transform2Scheme();
  headBasePoint = def2Scheme * OdGePoint3d::kOrigin;
  restoreSegParam();
  // placeText works with the template, so its style must be current before the loop. The records
  // are in scheme coordinates by now.
  setUpTemplate();
  const unsigned n = texts.size();
  textPositions.resize(n);
  textDirections.resize(n);
  // Entries that already exist keep their colour; the text colour fills just the added ones.
  textColours.resize(n, textColour);
  // The added entries point at this object's own textStyle, so they are valid no longer than the
  // object itself.
  textStyles.resize(n, &textStyle);
  for (unsigned i = 0; i < n && i < records.size() && i < textOffsets.size(); ++i) {
    if (!records[i] || !texts[i] || !textOffsets[i]) continue;
    // The matrix serves as storage for two shifts, not as a transform: column 3 holds the text's x
    // and y, column 2 the dimension line's. With 20 and 5 in column 3, the text lands 20 to the
    // right of its computed place and 5 above it.
    const OdGeMatrix3d& m = *textOffsets[i];
    OdGePoint3d position;
    OdGeVector3d direction;
    records[i]->placeText(templateDimension.get(), texts[i], readingDirection, textStyle, position, direction);
    textPositions[i] = position + OdGeVector3d(m.entry[0][3], m.entry[1][3], 0.0);
    textDirections[i] = direction;
    // Comes after placeText, so the text's place is worked out from the unmoved line and the two
    // shifts stay independent.
    records[i]->moveDimLine(OdGeVector3d(m.entry[0][2], m.entry[1][2], 0.0));
  }
  return 0;
}

// Takes over the ring diameter, pitches and lengths alone, with no dimensions or texts and without
// filling the arrays to three, so readers of the arrays have to check their size.
Orva::ErrorStatus YlRcBarSummarySpring::createSchemeEx() {
  OdDbObjectPtr held;
  YlRcBarDefinitionSpring* definition = nullptr;
  if (const Orva::ErrorStatus status = OpenSpring(definitionId, held, definition)) return status;
  if (!definition) return 0;
  ringDiameter = definition->getRingDiameter();
  pitches = definition->getPitchArray();
  lengths = definition->getDistArray();
  return 0;
}

// Brings the template up to date with this object's layer, line properties, text style and colour.
// It can be const because it writes through the pointer and leaves the members alone.
void YlRcBarSummarySpring::setUpTemplate() const {
  OdDbAlignedDimension* t = templateDimension.get();
  if (!t) return;
  OdDbDatabase* db = database();
  // An object not yet in a database borrows the style of the working one.
  if (!db && oddbHostAppServices()) db = oddbHostAppServices()->workingDatabase();
  if (db) {
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    db->getDimstyleData(style.get());
    // Has to come first: the style data replaces the dimension settings, and the calls below then
    // override single values.
    t->setDimstyleData(style.get());
  }
  if (!layerId().isNull()) t->setLayer(layerId());
  if (!linetypeId().isNull()) t->setLinetype(linetypeId());
  t->setLinetypeScale(linetypeScale());
  t->setLineWeight(lineWeight());
  const double h = textHeight, g = textGap;
  // Colour 0 would be ByBlock, which depends on what contains the dimension, so 7 is used instead;
  // other values are kept.
  const OdUInt16 c = static_cast<OdUInt16>(textColour == 0 ? 7 : textColour);
  t->setDimtxsty(textStyleId);
  t->setDimasz(h);
  t->setDimtxt(h);
  // Value 2 lets the text be moved freely, without a leader and without dragging the dimension
  // line along.
  t->setDimtmove(2);
  t->setDimgap(g);
  t->setDimexo(h);
  t->setDimexe(g + h);
  t->setColorIndex(c);
  OdCmColor colour;
  colour.setColorIndex(static_cast<OdInt16>(c));
  t->setDimclrd(colour);
  t->setDimclre(colour);
  t->setDimclrt(colour);
  t->setDimblk(FindBlockByName(u"_Open30", db));
  // The sizes set above are final drawing sizes, so no overall scale may enlarge them again.
  t->setDimscale(1.0);
  t->setDimalt(false);
  t->setDimsah(false);
  t->setDimtix(true);
  // With both of these off, the text follows the direction of the dimension line, inside and
  // outside the extension lines.
  t->setDimtih(false);
  t->setDimtoh(false);
  // Where concrete data exists, its mark size and extension overrun replace the values derived
  // from the text. They are scaled to the drawing: a size of 2 with a factor of 50 gives 100.
  if (const TZDataConcrete* concrete = getDataConcrete()) {
    UnitsAndInputs units;
    const double f = units.getUnitFactor() * GetDrawingScale(units);
    t->setDimasz(concrete->dataConcreteDim.BoundaryMarkSize * f);
    t->setDimexe(concrete->dataConcreteDim.ExtensionLineOver * f);
  }
}

// ---- drawing

bool YlRcBarSummarySpring::textShown(unsigned i) const {
  // Bit 0 of the flag hides a text, and drawAllSegments overrides it. An index beyond the flags
  // counts as shown.
  return !(i < textFlags.size() && (textFlags[i] & 1)) || drawAllSegments;
}

bool YlRcBarSummarySpring::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  if (!prepareDraw()) return true;
  UnitsAndInputs units;
  const double f = units.getUnitFactor();
  worldDraw->subEntityTraits().setSelectionMarker(kOutlineMarker);
  // The stored sizes are multiplied by the unit factor just for the drawing.
  DrawSpringSideView(worldDraw, Scaled(lengths, f), Scaled(pitches, f), ringCenter, firstAxis, secondAxis,
                     ringDiameter * f);
  worldDrawSummary(worldDraw);
  worldDrawBubble(worldDraw);
  return true;
}

void YlRcBarSummarySpring::worldDrawSummary(OdGiWorldDraw* worldDraw) const {
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  // The caller's colour is kept and put back at the end, since the loop works in the text colour.
  const OdUInt16 keptColour = traits.color();
  setUpTemplate();
  // Only the lines and arrowheads: the number is the scheme's text.
  templateDimension->setDimensionText(u" ");
  traits.setColor(static_cast<OdUInt16>(textColour));
  for (unsigned i = 0; i < records.size(); ++i) {
    // The marker depends on the index and not on how many texts were drawn, so a hidden text
    // doesn't renumber those after it.
    traits.setSelectionMarker(kFirstTextMarker + static_cast<OdGsMarker>(i));
    if (!records[i] || i >= texts.size() || !texts[i] || i >= textOffsets.size() || !textOffsets[i] || !textShown(i))
      continue;
    // A text without position or direction is left out, yet its dimension lines are still drawn.
    if (i < textPositions.size() && i < textDirections.size())
      worldDraw->geometry().text(textPositions[i], OdGeVector3d::kZAxis, textDirections[i], texts[i], -1, true,
                                 &textStyle);
    // Drawing the dimension can change these traits. They are saved before it and restored after
    // it, or the next text would come out in the dimension's layer, colour or linetype.
    const OdDbStub* layer = traits.layer();
    const OdUInt16 colour = traits.color();
    const OdDbStub* linetype = traits.lineType();
    const double linetypeScale = traits.lineTypeScale();
    const OdDb::LineWeight weight = traits.lineWeight();
    const OdGiFillType fill = traits.fillType();
    records[i]->draw(worldDraw, templateDimension.get());
    traits.setLayer(const_cast<OdDbStub*>(layer));
    traits.setColor(colour);
    traits.setLineType(const_cast<OdDbStub*>(linetype));
    traits.setLineTypeScale(linetypeScale);
    traits.setLineWeight(weight);
    traits.setFillType(fill);
  }
  traits.setColor(keptColour);
}

void YlRcBarSummarySpring::saveAs(OdGiWorldDraw* worldDraw, int version) const {
  assertReadEnabled();
  UnitsAndInputs units;
  const double f = units.getUnitFactor();
  OdSmartPtr<OdDbPolyline> view = OdDbPolyline::createObject();
  // Writes the spring as a plain line with 32 points per turn.
  AppendSchemeVertices(view.get(), Scaled(lengths, f), Scaled(pitches, f), ringCenter, firstAxis, secondAxis,
                       ringDiameter * f, kPointsPerTurn);
  OdGePoint3dArray points;
  points.reserve(view->numVerts());
  for (unsigned i = 0; i < view->numVerts(); ++i) {
    OdGePoint3d p;
    view->getPointAt(i, p);
    points.append(p);
  }
  // A single point makes no line, so nothing is drawn for it.
  if (points.size() > 1) worldDraw->geometry().polyline(points.size(), points.getPtr());
  worldDrawSummary(worldDraw);
  saveAsBubble(worldDraw, version);
}

void YlRcBarSummarySpring::explodePline(OdSmartPtr<OdDbPolyline>& polyline) const {
  if (polyline.isNull()) return;
  AppendSchemeVertices(polyline.get(), lengths, pitches, ringCenter, firstAxis, secondAxis, ringDiameter,
                       kPointsPerTurn);
}

void YlRcBarSummarySpring::explodePline(OdRxObjectPtrArray& entities) const {
  OdSmartPtr<OdDbPolyline> view = OdDbPolyline::createObject();
  if (view.isNull()) return;
  UnitsAndInputs units;
  const double f = units.getUnitFactor();
  // Colour 256 is ByLayer, so the exploded outline follows the layer set next.
  view->setColorIndex(256);
  if (!layerId().isNull()) view->setLayer(layerId());
  view->setConstantWidth(barDiamDraw(units));
  AppendSchemeVertices(view.get(), Scaled(lengths, f), Scaled(pitches, f), ringCenter, firstAxis, secondAxis,
                       ringDiameter * f, kPointsPerTurn);
  entities.append(view);
}

OdResult YlRcBarSummarySpring::subExplode(OdRxObjectPtrArray& entities) const {
  assertReadEnabled();
  explodePline(entities);
  // explodeForm builds on the template, so it needs the current style even if nothing has been
  // drawn yet.
  setUpTemplate();
  // A text without a flag is shown, as in drawing: a scheme just built has no flags yet.
  for (unsigned i = 0; i < records.size() && i < texts.size() && i < textPositions.size() && i < textDirections.size();
       ++i) {
    if (!records[i] || !texts[i] || !textShown(i)) continue;
    OdDbAlignedDimensionPtr d =
        records[i]->explodeForm(templateDimension.get(), texts[i], textStyle, textPositions[i], textDirections[i]);
    // The text goes into the dimension itself; no separate text entity is added for it here.
    if (!d.isNull()) entities.append(d);
  }
  explodeBubble(entities);
  return eOk;
}

// ---- grips and transforms

OdResult YlRcBarSummarySpring::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  // The order is a contract with subMoveGripPointsAt: the bubble's grips, then the ring centre,
  // then two for a record, first its dimension line and then its text.
  getGripPointsBubble(points);
  points.append(ringCenter);
  for (unsigned i = 0; i < records.size(); ++i) {
    if (!records[i]) continue;
    points.append(records[i]->dimLinePoint);
    // Without a text position the line's point stands in, so that a record still adds two grips.
    points.append(i < textPositions.size() ? textPositions[i] : records[i]->dimLinePoint);
  }
  return eOk;
}

OdResult YlRcBarSummarySpring::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  OdGePoint3dArray bubbleGrips;
  getGripPointsBubble(bubbleGrips);
  // Splits the indices by the order of subGetGripPoints. With 4 bubble grips, index 4 is the
  // centre, 5 and 6 are the line and text of record 0, and 7 is the line of record 1.
  const int nb = static_cast<int>(bubbleGrips.size());
  OdIntArray ofBubble;
  bool centre = false;
  for (int k : indices) {
    if (k < nb) ofBubble.append(k);
    if (k == nb) centre = true;
  }
  if (!ofBubble.isEmpty()) moveGripPointsAtBubble(ofBubble, offset);
  if (centre) {
    // Moving the centre moves the whole object, so the shifts of single texts and lines are
    // skipped; applying them too would move those parts twice.
    transformBy(OdGeMatrix3d::translation(offset));
  } else {
    for (int k : indices) {
      const int b = k - nb - 1;
      if (b < 0) continue;
      const int c = b / 2;
      if (c >= static_cast<int>(textOffsets.size()) || !textOffsets[c]) continue;
      OdGeMatrix3d& m = *textOffsets[c];
      // Odd: the text's offset; even: the dimension line's.
      const int column = b % 2 ? 3 : 2;
      // Just the stored shift grows here; the records and text positions follow when createScheme
      // runs again.
      m.entry[0][column] += offset.x;
      m.entry[1][column] += offset.y;
    }
  }
  invalidFlags |= kInvalidGeometry;
  return eOk;
}

OdResult YlRcBarSummarySpring::subTransformBy(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  const OdResult res = YlRcBarSummaryRing::subTransformBy(matrix);
  if (res != eOk) return res;
  // The shifts are flat, so just the planar part of the matrix may act on them.
  const OdGeMatrix3d flat = PlanarPart(matrix);
  for (OdGeMatrix3d* m : textOffsets) {
    if (!m) continue;
    // Treated as a vector, so a plain move leaves it unchanged, while a quarter turn takes the
    // dimension line's shift from (10, 0) to (0, 10).
    OdGeVector3d v(m->entry[0][2], m->entry[1][2], 0.0);
    v.transformBy(flat);
    m->entry[0][2] = v.x;
    m->entry[1][2] = v.y;
  }
  return eOk;
}

// ---- filing

void YlRcBarSummarySpring::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcBarSummaryRing::dwgOutFields(filer);
  // Length and pitch alternate, always three pairs, with 0 for a missing one. dwgInFields relies
  // on this fixed number, as no count is written for them.
  for (unsigned i = 0; i < kSections; ++i) {
    filer->wrDouble(i < lengths.size() ? lengths[i] : 0.0);
    filer->wrDouble(i < pitches.size() ? pitches[i] : 0.0);
  }
  filer->wrInt32(static_cast<OdInt32>(records.size()));
  for (const PitchDimension* r : records) r->writeDwg(filer);
}

OdResult YlRcBarSummarySpring::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcBarSummaryRing::dwgInFields(filer);
  if (res != eOk) return res;
  // Read into local arrays first, so a failure further on leaves this level's lengths, pitches and
  // records unchanged.
  OdArray<double> readLengths, readPitches;
  for (unsigned i = 0; i < kSections; ++i) {
    readLengths.append(filer->rdDouble());
    readPitches.append(filer->rdDouble());
  }
  const OdInt32 n = filer->rdInt32();
  // A count from a failed read means nothing, so the status comes first. A record takes 96 bytes:
  // with 960 left, a count of 10 passes and 11 is refused.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // The count is never taken on trust: its records must fit in what is left of the record.
  if (n < 0 || static_cast<OdUInt64>(n) * kRecordBytes > remainingBytes(filer)) return eDwgObjectImproperlyRead;
  OdArray<PitchDimension*> read;
  auto release = [&read] {
    for (PitchDimension* r : read) delete r;
  };
  for (OdInt32 i = 0; i < n; ++i) {
    auto* r = new (std::nothrow) PitchDimension();
    if (!r) {
      release();
      return static_cast<OdResult>(9);
    }
    // Entered in the list before reading, so that release frees it too if its own read fails.
    read.append(r);
    const OdResult recordRead = r->readDwg(filer);
    if (recordRead != eOk) {
      release();
      return recordRead == eInvalidInput ? eDwgObjectImproperlyRead : recordRead;
    }
  }
  // The old records are freed before the new list takes their place; after that the member owns
  // the new ones.
  freeRecords();
  records = read;
  lengths = readLengths;
  pitches = readPitches;
  return eOk;
}

void YlRcBarSummarySpring::dxfOutFields(OdDbDxfFiler* filer) const { YlRcBarSummaryRing::dxfOutFields(filer); }
