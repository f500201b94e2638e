// The scheme of a bar definition fitted into a caller's rectangle: its state and cell data, the geometry
// taken from the definition, the placing of its texts, the fit and the output.
#include "SchemeSketch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "DbDatabase.h"
#include "DbFiler.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTableRecord.h"
#include "DrawingWatch.h"
#include "FreeItemAverage.h"
#include "FreeLenData.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GePlane.h"
#include "GiWorldDraw.h"
#include "MaskCodes.h"
#include "MeasureTextSize.h"
#include "ObliqueDirections.h"
#include "OdError.h"
#include "PitchDimension.h"
#include "ReadsBackward.h"
#include "SchemeOutline.h"
#include "SchemeSubRecords.h"
#include "SchemeTables.h"
#include "SegmentTexts.h"
#include "SpatialArcData.h"
#include "SpatialProjection.h"
#include "SpringGeometry.h"
#include "StirrupOpening.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlTzException.h"

namespace {
constexpr double kFullTurn = 6.28318530718;
constexpr double kPi = 3.141592653589793;
// Room for one formatted value. Callers write a terminator into the last place after formatting,
// so a longer text is cut at 99 characters.
constexpr int kValueChars = 100;
const OdGeVector3d kZ = OdGeVector3d::kZAxis;

// Bytes of one filed primitive in the memory filer: its type tag and the value.
constexpr OdUInt64 kInt32Bytes = 5;
// One tag byte and two doubles of 8 bytes: 1 + 16.
constexpr OdUInt64 kPoint2dBytes = 17;

// The angle of a direction in the XY plane, brought from atan2's range to one without negatives:
// (0, -1) gives -pi/2, which becomes 3 pi/2. The z part is ignored.
double DirectionAngle(const OdGeVector3d& d) {
  double a = std::atan2(d.y, d.x);
  if (a < 0.0) a += 2.0 * kPi;
  return a;
}
bool ReversedForReading(const OdGeVector3d& d) {
  return ReadsBackward(DirectionAngle(d));
}
OdGePoint3d Flat(const OdGePoint3d& p) { return OdGePoint3d(p.x, p.y, 0.0); }
// A vector too short to have a direction yields the fallback instead of a division by almost zero.
// The constructor passes a zero vector as fallback, so a cell side without length gives a zero
// unit vector.
OdGeVector3d UnitOr(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  return v.length() > 1e-12 ? v / v.length() : fallback;
}

// Returns a new[] array that the caller owns, or null when memory runs out. A null text is copied
// as an empty one.
char16_t* CopyText(const char16_t* text) {
  size_t n = 0;
  while (text && text[n]) ++n;
  char16_t* copy = new (std::nothrow) char16_t[n + 1];
  if (!copy) return nullptr;
  std::copy(text, text + n, copy);
  copy[n] = u'\0';
  return copy;
}

template <class T>
void DeleteAll(OdArray<T*>& list) {
  for (T* p : list) delete p;
  list.clear();
}

// Finds the length by seeking to the end and puts the position back, so it can be called in the
// middle of reading.
OdUInt64 StreamLength(OdDbDwgFiler* filer) {
  const OdUInt64 here = filer->tell();
  filer->seek(0, OdDb::kSeekFromEnd);
  const OdUInt64 length = filer->tell();
  filer->seek(static_cast<OdInt64>(here), OdDb::kSeekFromStart);
  return length;
}

// The stored count at the position, or -1 when it is cut short, negative or promises more points than the
// stream holds; the position is kept.
int32_t StoredCount(OdDbDwgFiler* filer) {
  const OdUInt64 here = filer->tell();
  const OdUInt64 length = StreamLength(filer);
  int32_t n = -1;
  try {
    // The lengths are unsigned: taking the smaller of length and position keeps the subtraction
    // from wrapping when the position lies past the end.
    if (length - std::min(length, here) >= kInt32Bytes) n = filer->rdInt32();
  } catch (const OdError&) {
    n = -1;
  }
  const OdUInt64 after = filer->tell();
  // With 40 bytes left there is room for 40 / 17 = 2 points, so a stored count of 3 is refused.
  // This keeps a damaged count from driving a read loop.
  if (n >= 0 && static_cast<OdUInt64>(n) > (length - std::min(length, after)) / kPoint2dBytes) n = -1;
  filer->seek(static_cast<OdInt64>(here), OdDb::kSeekFromStart);
  return n;
}

// The arc bulge of vertex P through Q to R and the radius; as the schemes take it from three points.
void ArcThrough(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& r, double& bulge, double& radius) {
  // Alpha at P and beta at R are inscribed angles over the two parts of the arc, so their sum is
  // half the sweep and the bulge, the tangent of a quarter sweep, is tan((alpha + beta) / 2). For
  // a quarter circle the sum is 45 degrees and the bulge 0.414.
  const double alpha = (q - p).angleTo(r - p);
  const double beta = (q - r).angleTo(p - r);
  radius = alpha > 1e-6 ? q.distanceTo(r) / (2.0 * std::sin(alpha)) : q.distanceTo(p) / (2.0 * std::sin(beta));
  bulge = std::tan((alpha + beta) / 2.0);
  // A clockwise run through the three points gets a negative bulge, as polylines expect.
  if ((q - p).crossProduct(r - p).dotProduct(kZ) < 0.0) bulge = -bulge;
}

// The first placed bar of every mark in one drawing's model space, found by one walk and kept until a bar
// is placed, changed or removed there. A table draws its shape cells on every regeneration, and a closed
// stirrup that no bar places would otherwise walk the drawing for each draw of its cell.
class PlacedBarWatch : public DrawingWatch {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { touch(object); }
  // Only a bar reference can change the list, so edits to other entities do not cost a new walk.
  void touch(const OdDbObject* object) {
    if (object && object->isKindOf(YlRcBarReference::desc())) stale = true;
  }
  bool stale = true;
  std::map<OdDbObjectId, OdDbObjectId> firstPlaced;

protected:
  // The ids belong to the drawing that was walked, so they go together with the flag that says
  // they hold.
  void drop() override {
    stale = true;
    firstPlaced.clear();
  }
};

// The one watch shared by all sketches. It is null until first followed, hence the test in
// StopWatchingPlacedBars.
OdSmartPtr<PlacedBarWatch>& placedBarWatch() {
  static OdSmartPtr<PlacedBarWatch> watch;
  return watch;
}

// As FindDefinitionReference, from the watch's list of the definition's own drawing (a table's cell may be
// drawn in a drawing that is not the working one); 20 when model space cannot be walked.
int PlacedBarOf(const OdDbObjectId& definition, OdDbObjectId& reference) {
  reference = OdDbObjectId();
  OdDbDatabase* db = definition.database();
  if (!db) return FindDefinitionReference(definition, reference);
  PlacedBarWatch* watch = FollowDrawing(placedBarWatch(), db);
  if (watch->stale) {
    std::map<OdDbObjectId, OdDbObjectId> found;
    const int walked = WalkModelSpace(db, [&](const OdDbEntity& entity) {
      if (const YlRcBarReference* bar = YlRcBarReference::cast(&entity).get())
        found.emplace(bar->getBarDefinitionId(), bar->objectId());
      return true;
    });
    // A failed walk leaves stale set and the old list alone, so the next call tries again.
    if (walked != 0) return walked;
    watch->firstPlaced.swap(found);
    watch->stale = false;
  }
  // A definition that no bar places is not an error: the result is 0 and the reference stays null,
  // so callers must test the reference.
  const auto it = watch->firstPlaced.find(definition);
  if (it != watch->firstPlaced.end()) reference = it->second;
  return 0;
}
}  // namespace

void StopWatchingPlacedBars() {
  if (!placedBarWatch().isNull()) placedBarWatch()->stop();
}

bool isFreeLengthDefinition(const OdDbObjectId& barDefinition) {
  OdDbObjectPtr held;
  if (barDefinition.isNull() || barDefinition.openObject(held, OdDb::kForRead) != eOk) return false;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(held).get();
  return definition && definition->isFreeLengthItem();
}

// ---- state

SchemeSketch::SchemeSketch(const OdDbObjectId& definition, const OdGePoint3d& corner, const OdGeVector3d& xSide,
                           const OdGeVector3d& ySide, double height, bool flat)
    : gap(0.25 * height),
      textHeight(height),
      origin(corner),
      xUnit(UnitOr(xSide, OdGeVector3d())),
      yUnit(UnitOr(ySide, OdGeVector3d())),
      xAxis(xSide),
      yAxis(ySide),
      barDefinition(definition),
      layFlat(flat) {
  // A width factor of 0.8 holds until setTextStyle supplies another.
  textStyle.setTextSize(textHeight);
  textStyle.setXScale(0.8);
  // A single dimension entity serves every spring dimension, both for drawing it and for finding
  // where its text stands. Its points start on the cell's corner.
  scratchDimension = OdDbAlignedDimension::createObject();
  if (!scratchDimension.isNull()) {
    scratchDimension->setXLine1Point(origin);
    scratchDimension->setXLine2Point(origin);
    scratchDimension->setDimLinePoint(origin);
  }
  readBarFlags();
}

SchemeSketch::~SchemeSketch() { clearAll(); }

// Created on first use and then kept, so a sketch that formats no values never builds it.
UnitsAndInputs& SchemeSketch::units() const {
  if (!boundUnits) boundUnits = std::make_unique<UnitsAndInputs>();
  return *boundUnits;
}

// Frees everything the sketch owns through raw pointers. Besides the destructor, prepare calls it
// after failed geometry, so the lists must be left empty and the table pointer null;
// buildFreeLengthTable does nothing while that pointer is set.
void SchemeSketch::clearAll() {
  FreeSchemeTexts(texts);
  DeleteAll(obliqueFlags);
  DeleteAll(obliqueMarks);
  DeleteAll(radiusMarks);
  DeleteAll(spatialArcs);
  DeleteAll(projectedArcs);
  DeleteAll(springDimensions);
  delete freeLengthTable;
  freeLengthTable = nullptr;
  points.clear();
  bulges.clear();
  vertexKinds.clear();
  textPositions.clear();
  textDirections.clear();
  textFlags.clear();
  textStyles.clear();
  textColors.clear();
}

// Call this before setObliqueTextStyle, which takes its text size from the height stored here.
void SchemeSketch::setObliqueSettings(double height, uint16_t textColour, const OdDbObjectId& styleId,
                                      int32_t lineWeight, const OdDbObjectId& linetype, uint16_t lineColour) {
  obliqueTextHeight = height;
  obliqueTextColor = textColour;
  obliqueTextStyleId = styleId;
  obliqueLineWeight = lineWeight;
  obliqueLinetype = linetype;
  obliqueLineColor = lineColour;
}

namespace {
// Size and width factor are set last because loading the database style brings its own values. A
// null style id changes nothing but these two.
void FillTextStyle(OdGiTextStyle& style, const OdDbObjectId& styleId, double size, double widthFactor) {
  if (!styleId.isNull()) {
    giFromDbTextStyle(styleId, style);
    OdDbObjectPtr held;
    if (styleId.openObject(held, OdDb::kForRead) == eOk)
      if (OdDbTextStyleTableRecord* record = OdDbTextStyleTableRecord::cast(held).get())
        if (!record->fileName().isEmpty()) style.setFileName(record->fileName());
    if (OdDbDatabase* db = styleId.database()) style.loadStyleRec(db);
  }
  style.setTextSize(size);
  style.setXScale(widthFactor);
}
}  // namespace

void SchemeSketch::setTextStyle(const OdDbObjectId& styleId, double widthFactor) {
  FillTextStyle(textStyle, styleId, textHeight, widthFactor);
  // Cached sizes were measured with the previous style and would misplace every text laid out from
  // now on.
  measuredSizes.clear();
  textStyleId = styleId;
}

void SchemeSketch::setObliqueTextStyle(const OdDbObjectId& styleId, double widthFactor) {
  FillTextStyle(obliqueTextStyle, styleId, obliqueTextHeight, widthFactor);
}

void SchemeSketch::readBarFlags() {
  // Until the caller sets them the oblique marks look like the scheme's own texts and line.
  obliqueTextHeight = textHeight;
  obliqueTextColor = textColor;
  obliqueLineColor = lineColor;
  obliqueLineWeight = textLineWeight;
  obliqueTextStyle.setTextSize(textHeight);
  OdDbObjectPtr held;
  if (barDefinition.isNull() || barDefinition.openObject(held, OdDb::kForRead) != eOk) return;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(held).get();
  if (!definition) return;
  // The same test on getBarClosing sets closedBar in collectGeometry. This value is only a start:
  // readCellData replaces it with the stored one when the cell already has data.
  openStirrup = definition->getBarClosing() == 0;
  countOverwritten = definition->getCountOverwrite();
}

// ---- cell data

OdGePoint2d SchemeSketch::fraction(const OdGePoint3d& p) const {
  // Projects the point on each side of the cell and divides by the squared length, which gives a
  // share of that side: 50 along a side of 200 is 50 * 200 / 40000 = 0.25. Stored this way,
  // positions follow the cell when it is resized. fromFraction reverses it for perpendicular sides
  // and points in the cell's plane; a side without length gives 0.
  const OdGeVector3d v = p - origin;
  const double xx = xAxis.lengthSqrd(), yy = yAxis.lengthSqrd();
  return OdGePoint2d(xx > 0.0 ? v.dotProduct(xAxis) / xx : 0.0, yy > 0.0 ? v.dotProduct(yAxis) / yy : 0.0);
}

OdGePoint3d SchemeSketch::fromFraction(const OdGePoint2d& f) const { return origin + xAxis * f.x + yAxis * f.y; }

// Sets the opening state from the cell's header, or writes a header when the stream is empty.
// Either way a result of 0 leaves the filer just behind the header, where syncTextPositions
// expects the count of the text positions.
int32_t SchemeSketch::readCellData(OdDbDwgFiler* cellData) {
  const OdUInt64 length = StreamLength(cellData);
  if (length == 0) {
    newCellData = true;
    status = kDataWritten;
    if (openStirrup) {
      OdDbObjectId reference;
      PlacedBarOf(barDefinition, reference);
      if (!reference.isNull()) {
        int32_t atStart = 1, openingType = 0;
        if (OpenAtStart(barDefinition, reference, atStart, openingType) == 0) openAtStart = atStart != 0;
      } else if (!countOverwritten) {
        // Nothing has been written at this point, so the stream stays empty and a later call can
        // try again once a bar has been placed.
        status = kDrawn;
        newCellData = false;
        return kNoReference;
      }
    }
    openingAngle = kDefaultOpeningAngle;
    angleIsDirection = false;
    cellData->seek(0, OdDb::kSeekFromStart);
    cellData->wrInt8(1);
    cellData->wrInt8(2);
    cellData->wrBool(openStirrup);
    cellData->wrBool(openAtStart);
    cellData->wrBool(angleIsDirection);
    cellData->wrDouble(openingAngle);
    return 0;
  }
  newCellData = false;
  cellData->seek(0, OdDb::kSeekFromStart);
  // A header cut short or of another make reads as an old format: the caller draws nothing.
  try {
    cellData->rdInt8();
    if (cellData->rdInt8() < 2) return kOldFormat;
    const bool open = cellData->rdBool();
    const bool atStart = cellData->rdBool();
    const bool isDirection = cellData->rdBool();
    const double angle = cellData->rdDouble();
    // The members are set only after the whole header has been read, so one that breaks off
    // halfway leaves them unchanged.
    openStirrup = open;
    openAtStart = atStart;
    angleIsDirection = isDirection;
    // An infinite or undefined angle would spread into every turned point, so the default replaces
    // it.
    openingAngle = std::isfinite(angle) ? angle : kDefaultOpeningAngle;
  } catch (const OdError&) {
    return kOldFormat;
  }
  return 0;
}

bool SchemeSketch::storedCountDiffers(OdDbDwgFiler* cellData) {
  // A count cut short, negative or beyond the stream is a changed count.
  const int32_t n = StoredCount(cellData);
  if (n < 0) return true;
  switch (kind) {
    case kOrdinary:
    case kRing:
    case kSpatial:
      return static_cast<unsigned>(n) != textPositions.size();
    // A spring stores two points for each dimension, so 3 texts go with a count of 6.
    case kSpring:
      return static_cast<unsigned>(n / 2) != texts.size();
    default:
      return false;
  }
}

// Writes at the filer's current position and sets the status that tells the caller its cell data
// has changed. A negative kind writes nothing.
void SchemeSketch::writeTextPositions(OdDbDwgFiler* cellData) {
  if (kind < 0) return;
  status = kDataWritten;
  if (kind == kSpring) {
    cellData->wrInt32(static_cast<int32_t>(2 * springDimensions.size()));
    for (const PitchDimension* d : springDimensions) {
      // An absent dimension still takes its two places, otherwise the points after it would be
      // read into the wrong dimensions.
      if (!d) {
        cellData->wrPoint2d(OdGePoint2d());
        cellData->wrPoint2d(OdGePoint2d());
        continue;
      }
      cellData->wrPoint2d(fraction(d->dimLinePoint));
      cellData->wrPoint2d(fraction(d->textPoint(scratchDimension.get())));
    }
    return;
  }
  cellData->wrInt32(static_cast<int32_t>(textPositions.size()));
  for (const OdGePoint3d& p : textPositions) cellData->wrPoint2d(fraction(p));
}

// Replaces the computed positions with the stored ones. A count that does not match the present
// layout leaves the computed ones in place.
void SchemeSketch::readTextPositions(OdDbDwgFiler* cellData) {
  const int32_t n = StoredCount(cellData);
  if (n < 0) return;
  try {
    cellData->rdInt32();
    if (kind == kSpring) {
      if (static_cast<unsigned>(n / 2) != springDimensions.size()) return;
      for (PitchDimension* d : springDimensions) {
        const OdGePoint3d line = fromFraction(cellData->rdPoint2d());
        const OdGePoint3d text = fromFraction(cellData->rdPoint2d());
        // The test follows both reads on purpose: the points of an absent dimension must be
        // consumed to keep the stream in step.
        if (!d) continue;
        d->setDimLineAt(line);
        d->setTextOffsetAt(scratchDimension.get(), text);
      }
      return;
    }
    if (static_cast<unsigned>(n) != textPositions.size()) return;
    for (OdGePoint3d& p : textPositions) p = fromFraction(cellData->rdPoint2d());
  } catch (const OdError&) {
  }
}

// Needs the header handled by readCellData and the texts laid out by prepare, since the stored
// count is compared with that layout. StoredCount restores the position, so a new list is written
// over the old one.
void SchemeSketch::syncTextPositions(OdDbDwgFiler* cellData) {
  if (newCellData || storedCountDiffers(cellData))
    writeTextPositions(cellData);
  else
    readTextPositions(cellData);
}

// ---- geometry

double SchemeSketch::springDistance(unsigned i) const { return i < springDistances.size() ? springDistances[i] : 0.0; }
// A section that is not there counts as 0, which lets callers loop over three without checking.
double SchemeSketch::springPitch(unsigned i) const { return i < springPitches.size() ? springPitches[i] : 0.0; }

// The sketch takes over the text, which clearAll frees later, while the style is only pointed to
// and must live as long as the entry. Position, direction and flag are added by the caller, and
// the lists are matched by index.
void SchemeSketch::appendText(const char16_t* text, const OdGiTextStyle* style, int32_t colour) {
  texts.append(const_cast<char16_t*>(text));
  textStyles.append(style);
  textColors.append(colour);
}

// Formats a value in the caller's units and adds it as a text. The result 9 stands for memory
// running out, as it does in prepare.
int32_t SchemeSketch::appendLengthText(UnitsAndInputs& units, double value) {
  char16_t text[kValueChars] = {};
  units.rozmerTextuKotyProNacteni(&value, text);
  text[kValueChars - 1] = u'\0';
  char16_t* copy = CopyText(text);
  if (!copy) return 9;
  appendText(copy, &textStyle, textColor);
  return 0;
}

// Fills points, bulges, vertex kinds and the segment texts for the definition's kind, in drawing
// units but not yet fitted to the cell. Segment lengths and radii are returned in the definition's
// own units because the texts are made from them. Any result but 0 makes prepare discard what was
// gathered.
int32_t SchemeSketch::collectGeometry(YlRcBarAnchor (&anchors)[2], double& barDiameter,
                                      OdArray<double>& segmentLengths, OdArray<double>& radii) {
  OdDbObjectPtr held;
  const OdResult opened = barDefinition.openObject(held, OdDb::kForRead);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(held).get();
  if (!definition) return eNotThatKindOfClass;
  kind = kOrdinary;
  if (definition->isKindOf(YlRcBarDefinitionSpatial::desc()))
    kind = kSpatial;
  else if (definition->isKindOf(YlRcBarDefinitionSpring::desc()))
    kind = kSpring;
  else if (definition->isKindOf(YlRcBarDefinitionRing::desc()))
    kind = kRing;
  double unit = units().getUnitFactor();
  // A factor of 0 would collapse the whole scheme to a point.
  if (unit == 0.0) unit = 1000.0;
  barDiameter = definition->getBarDiameter();
  if (definition->isFreeLengthItem()) {
    try {
      // A free-length item takes its anchors from a temporary definition built for item 0 instead
      // of from the definition itself.
      YlRcBarDefinition first(*definition, 0);
      first.getAnchors(anchors);
    } catch (const YlTzException&) {
    } catch (const OdError&) {
    } catch (const std::bad_alloc&) {
    }
  } else {
    definition->getAnchors(anchors);
  }
  closedBar = definition->getBarClosing() == 0;
  int32_t result = 0;
  switch (kind) {
    case kRing:
      result = collectRing(*YlRcBarDefinitionRing::cast(definition), unit, barDiameter);
      break;
    case kSpring: {
      YlRcBarDefinitionSpring* spring = YlRcBarDefinitionSpring::cast(definition);
      ringDiameter = spring->getRingDiameter();
      springPitches.clear();
      springDistances.clear();
      for (int32_t i = 0; i < std::min<int32_t>(3, spring->getPitchLen()); ++i) {
        double v = 0.0;
        spring->getPitch(i, v);
        springPitches.append(v);
      }
      for (int32_t i = 0; i < std::min<int32_t>(3, spring->getDistLen()); ++i) {
        double v = 0.0;
        spring->getDist(i, v);
        springDistances.append(v);
      }
      // Three sections are always read: a missing one counts as 0.
      while (springPitches.size() < 3) springPitches.append(0.0);
      while (springDistances.size() < 3) springDistances.append(0.0);
      break;
    }
    case kSpatial:
      result = collectSpatial(*definition, unit, segmentLengths, radii);
      break;
    default:
      result = collectOrdinary(*definition, unit, segmentLengths, radii);
      break;
  }
  if (result != 0) return result;
  // A stirrup is drawn opened so that its ends do not lie on each other. This comes after the
  // points are complete but before any text is placed, so the texts follow the opened shape.
  if (openStirrup && points.size() > 2) {
    // The opening turns the first three points about vertex 3 for shape 17, else one end's point.
    int32_t startCount = 0, endCount = 0;
    if (definition->getTypeShape() == 17)
      startCount = 3;
    else if (openAtStart)
      startCount = 1;
    else
      endCount = 1;
    bool startAbsolute = angleIsDirection, endAbsolute = angleIsDirection;
    double startAngle = openingAngle, endAngle = openingAngle;
    ApplyOpening(points, startCount, startAbsolute, startAngle, endCount, endAbsolute, endAngle);
  }
  return 0;
}

// Describes the ring by four points a third of its angle apart, and adds three texts in the order
// that placeSegmentTexts relies on. The drawn diameter is scaled to drawing units, while the texts
// use the unscaled one.
int32_t SchemeSketch::collectRing(YlRcBarDefinitionRing& ring, double unit, double barDiameter) {
  const double a0 = ring.getStartAngle();
  const double phi = ring.getRingAngle();
  ringAngle = phi;
  const double d0 = ring.getRingDiameter();
  ringDiameter = d0 * unit;
  const double r = ringDiameter / 2.0;
  // Each arc sweeps phi / 3 and a bulge is the tangent of a quarter sweep, hence phi / 12. A full
  // turn gives points at 0, 120, 240 and 360 degrees with a bulge of tan(30 degrees) = 0.577.
  const double b = std::tan(phi / 12.0);
  for (int k = 0; k < 4; ++k) {
    const double a = a0 + phi * k / 3.0;
    points.append(ringCentre + OdGeVector3d(r * std::cos(a), r * std::sin(a), 0.0));
    bulges.append(k < 3 ? b : 0.0);
    vertexKinds.append(k < 3 ? 2 : 32);
  }
  UnitsAndInputs& units = this->units();
  const bool toAxis = ring.isBarToAxe();
  // The first value is an arc length, radius times the angle by which the ring differs from a full
  // turn: diameter 1 and 0.5 radians beyond the turn give 0.25. The third is the circumference on
  // the same diameter.
  double values[3] = {std::fabs(0.5 * (phi - kFullTurn) * (toAxis ? d0 : d0 + barDiameter)), d0 - barDiameter,
                      kPi * (toAxis ? d0 : d0 + barDiameter)};
  for (double v : values)
    if (const int32_t e = appendLengthText(units, v)) return e;
  return 0;
}

// Turns the vertices of a bar bent in space into points with one length text per segment, then
// projects them for the flat view. Here l runs over vertices and j over segments; they drift apart
// because an arc uses up an extra vertex.
int32_t SchemeSketch::collectSpatial(YlRcBarDefinition& definition, double unit, OdArray<double>& segmentLengths,
                                     OdArray<double>& radii) {
  YlRcBarVertexArray vertices;
  definition.getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int nv = vertices.length();
  const int32_t m = definition.getSegNr();
  UnitsAndInputs& units = this->units();
  double current = 0.0;
  int j = 0;
  auto lengthText = [&]() -> int32_t { return appendLengthText(units, current); };
  for (int l = 0; l < nv; ++l, ++j) {
    if (j < m) {
      current = definition.getSegLength(j, true, -1);
      segmentLengths.append(current);
    }
    const YlRcBarVertex* v = vertices[l];
    if (v->arcStart && l + 2 < nv) {
      const OdGePoint3d& p = v->axisPoint;
      const OdGePoint3d& q = vertices[l + 1]->axisPoint;
      const OdGePoint3d& r = vertices[l + 2]->axisPoint;
      OdGeCircArc3d* arc = nullptr;
      try {
        arc = new OdGeCircArc3d(p, q, r);
      } catch (const std::bad_alloc&) {
        return 9;
      }
      spatialArcs.append(arc);
      radii.append(arc->radius());
      const double alpha = (q - p).angleTo(r - p), beta = (q - r).angleTo(p - r);
      double bulge = std::tan((alpha + beta) / 2.0);
      if ((q - p).crossProduct(r - p).dotProduct(kZ) < 0.0) bulge = -bulge;
      if (const int32_t e = lengthText()) return e;
      points.append(p);
      bulges.append(bulge);
      vertexKinds.append(64);
      // The arc's middle vertex is skipped. Its end vertex is handled by the next pass as the
      // start of the following segment.
      ++l;
      continue;
    }
    if (l < nv - 1)
      if (const int32_t e = lengthText()) return e;
    points.append(v->axisPoint);
    bulges.append(0.0);
    vertexKinds.append(1);
  }
  // Scaling comes after lengths and radii were recorded, so the texts show the bar's own measures.
  // The arcs are scaled with the points to stay joined to them.
  const OdGeMatrix3d u = OdGeMatrix3d::scaling(unit);
  for (OdGePoint3d& p : points) p.transformBy(u);
  for (OdGeCircArc3d* arc : spatialArcs) arc->transformBy(u);
  OdGeMatrix3d orientation;
  SpatialOrientationMatrix(definition.getTypeShape(), points, orientation);
  ProjectSchemeGeometry(orientation, 0.5235987755982988, 5.759586531581287, points, bulges, spatialArcs,
                        projectedArcs, viewMirrored);
  return 0;
}

// Builds the outline of a planar bar from the solved vertices, one text per segment, then applies
// the definition's matrix and finds the oblique segments. The matrix must come first, because the
// oblique test compares the points with the cell's X direction.
int32_t SchemeSketch::collectOrdinary(YlRcBarDefinition& definition, double unit, OdArray<double>& segmentLengths,
                                      OdArray<double>& radii) {
  YlRcBarVertexArray solved;
  AverageFreeItem(definition, solved, segmentLengths);
  const int nv = solved.length();
  flipStartHook = flipEndHook = false;
  if (nv >= 2) {
    const OdGePoint3d& e = solved[nv - 1]->axisPoint;
    const OdGePoint3d& e1 = solved[nv - 2]->axisPoint;
    const OdGePoint3d e2 = nv > 2 ? solved[nv - 3]->axisPoint : definition.getSpacePoint();
    // The sign tells on which side of the last segment the bar goes on; a negative one makes
    // addHooks reverse the end hook. With only two vertices the space point stands in for the
    // third.
    flipEndHook = kZ.crossProduct(e1 - e).dotProduct(e2 - e) < 0.0;
  }
  const bool base = YlRcBarBaseDefinition::cast(&definition) != nullptr;
  UnitsAndInputs& units = this->units();
  int32_t freeNumber = 0;
  int j = 0;
  // Chooses the text of segment j: a free segment gets a running label, a base definition the
  // fixed "lx", and any other its formatted length. A segment without a length gets no text and no
  // error.
  auto segmentText = [&](int vertex) -> int32_t {
    if (j >= static_cast<int>(segmentLengths.size())) return 0;
    std::unique_ptr<char16_t[]> label;
    const char16_t* text = nullptr;
    char16_t value[kValueChars] = {};
    // The free marking sits on the segment's last vertex.
    const int last = std::min(vertex + 1, nv - 1);
    if (solved[last]->freeSegment) {
      label = MakeFreeSegmentLabel(freeNumber++, freeLabelStyle);
      if (!label) return 9;
      text = label.get();
    } else if (base) {
      text = u"lx";
    } else {
      double v = segmentLengths[j];
      units.rozmerTextuKotyProNacteni(&v, value);
      value[kValueChars - 1] = u'\0';
      text = value;
    }
    char16_t* copy = CopyText(text);
    if (!copy) return 9;
    appendText(copy, &textStyle, textColor);
    return 0;
  };
  for (int l = 0; l < nv; ++l) {
    const OdGePoint3d& p = solved[l]->axisPoint;
    if (solved[l]->arcStart && l + 2 < nv) {
      double bulge = 0.0, radius = 0.0;
      ArcThrough(p, solved[l + 1]->axisPoint, solved[l + 2]->axisPoint, bulge, radius);
      radii.append(radius);
      // An arc passes l + 1 so that the free marking is looked up on its end vertex l + 2, the
      // middle one lying between.
      if (const int32_t e = segmentText(l + 1)) return e;
      ++j;
      points.append(p);
      bulges.append(bulge);
      vertexKinds.append(2);
      ++l;
      continue;
    }
    if (l < nv - 1) {
      if (const int32_t e = segmentText(l)) return e;
      ++j;
    }
    points.append(p);
    bulges.append(0.0);
    vertexKinds.append(1);
  }
  OdGeMatrix3d m = OdGeMatrix3d::scaling(unit) * definition.getBaseMatrix();
  const double s = std::fabs(m.scale());
  // Only the XY part of the matrix is wanted, so the terms mixing z with x and y are cleared. With
  // the absolute scale on the z diagonal, the sign of the determinant tells whether the outline is
  // mirrored in its plane.
  m.entry[2][0] = m.entry[2][1] = m.entry[0][2] = m.entry[1][2] = 0.0;
  m.entry[2][2] = s;
  for (OdGePoint3d& p : points) p.transformBy(m);
  if (layFlat && nv == 2) {
    const OdGeVector3d d = (solved[1]->axisPoint - solved[0]->axisPoint).transformBy(m);
    // A straight bar that runs more up than across is turned a quarter, so that it lies along the
    // cell's width.
    if (std::fabs(d.x) < std::fabs(d.y)) {
      const OdGeMatrix3d turn = OdGeMatrix3d::rotation(kPi / 2.0, kZ);
      for (OdGePoint3d& p : points) p.transformBy(turn);
    }
  }
  // A mirrored outline runs the other way round: without new signs the arcs would bow to the wrong
  // side, and the hooks likewise.
  if (m.det() < 0.0) {
    for (double& b : bulges) b = -b;
    flipStartHook = !flipStartHook;
    flipEndHook = !flipEndHook;
  }
  FindObliqueSegments(points, bulges, xUnit, obliqueFlags, openStirrup && openAtStart, openStirrup && !openAtStart);
  buildFreeLengthTable(definition);
  diameter = definition.getBarDiameter();
  barToAxis = definition.isBarToAxe();
  return 0;
}

// Must run after FindObliqueSegments, whose flags it copies. Without memory the table stays null
// and the sketch goes on without it.
void SchemeSketch::buildFreeLengthTable(YlRcBarDefinition& definition) {
  if (freeLengthTable || !definition.isFreeLengthItem()) return;
  OdArray<int32_t> marks;
  definition.markFreeSegments(marks);
  freeLenData* table = new (std::nothrow) freeLenData();
  if (!table) return;
  // One empty item leads the table, so mark i becomes item i + 1.
  table->addItem(0.0, 0.0, 0);
  for (int32_t mark : marks) table->addItem(0.0, 0.0, mark);
  for (unsigned j = 0; j < obliqueFlags.size(); ++j)
    table->setObliqueFlag(static_cast<int>(j), obliqueFlags[j] && (obliqueFlags[j]->flags & 1));
  freeLengthTable = table;
}

// ---- layout

OdGePoint2d SchemeSketch::measure(const char16_t* text) const {
  // Sizes are cached because the search for a scale in prepare asks for every text again at each
  // scale it tries. The result holds for textStyle only; a null text has no size.
  OdGePoint2d size;
  if (!text) return size;
  const auto known = measuredSizes.find(text);
  if (known != measuredSizes.end()) return known->second;
  MeasureTextSize(size, textStyle, text, true, -1, true);
  measuredSizes.emplace(text, size);
  return size;
}

// Centres a text along a line, a gap away from it. The position is the text's lower left corner,
// and flipped reports that it hangs below the line, which KeepTextAtItsLine needs to know. For a
// line from (0, 0) to (10, 0), a text of 4 by 2 and a gap of 0.5, the position is (3, 0.5).
void SchemeSketch::placeLineText(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint2d& size,
                                 OdGePoint3d& position, OdGeVector3d& direction, const OdGeVector3d* outside,
                                 bool& flipped) const {
  OdGeVector3d d = UnitOr(Flat(p2) - Flat(p1), OdGeVector3d::kXAxis);
  if (ReversedForReading(d)) d = -d;
  OdGeVector3d n = kZ.crossProduct(d);
  const OdGePoint3d m = Flat(p1 + (p2 - p1) / 2.0);
  double g = gap;
  flipped = false;
  if (outside && n.dotProduct(*outside) < 0.0) {
    n = -n;
    // The text still rises towards the line, so its own height is added: in the example above an
    // outside pointing down gives (3, -2.5), and the top of the text stays 0.5 off the line.
    g = gap + size.y;
    flipped = true;
  }
  position = m + n * g - d * (size.x / 2.0);
  direction = d;
}

// Places a text at the crown of an arc given by its chord and bulge, on the outer side or, with
// inside set, on the inner one. The text runs parallel to the chord, turned round if it would read
// backwards.
void SchemeSketch::placeArcText(const OdGePoint3d& p1, const OdGePoint3d& p2, double b, const OdGePoint2d& size,
                                OdGePoint3d& position, OdGeVector3d& direction, bool& flipped, bool inside) const {
  OdGeVector3d c = Flat(p2) - Flat(p1);
  const double l = c.length();
  const OdGePoint3d m = Flat(p1 + (p2 - p1) / 2.0);
  c = UnitOr(c, OdGeVector3d::kXAxis);
  OdGeVector3d d;
  if (ReversedForReading(c)) {
    d = -c;
    flipped = b < 0.0;
  } else {
    d = c;
    flipped = b >= 0.0;
  }
  // A positive bulge bows to the right of the chord, which is where the cross product with Z
  // points.
  OdGeVector3d p = c.crossProduct(kZ);
  if (b < 0.0) p = -p;
  b = std::fabs(b);
  double distance;
  if (!inside) {
    // Bulge times half the chord is the height of the arc over its chord: a half circle on a chord
    // of 10 has bulge 1 and height 5. With a gap of 0.5 and a text 2 high hanging below, the
    // distance is 7.5.
    distance = b * l / 2.0 + gap + (flipped ? size.y : 0.0);
  } else {
    distance = b * (l - size.x) / 2.0 - gap - (flipped ? 0.0 : size.y);
    flipped = !flipped;
  }
  position = m - d * (size.x / 2.0) + p * distance;
  direction = d;
}

// Gives segment i's text its place beside points i and i + 1. It must run before addHooks, which
// inserts points at the front and would shift this pairing, and after prepare has set turning.
void SchemeSketch::placeSegmentTexts() {
  const unsigned count = texts.size();
  textFlags.resize(count, 0);
  textPositions.resize(count, OdGePoint3d());
  textDirections.resize(count, OdGeVector3d::kXAxis);
  if (kind == kSpring) return;
  bool flipped = false;
  if (kind == kRing) {
    const double r = ringDiameter / 2.0;
    // The first text belongs to the piece between the ring's two ends. Its sweep is the ring angle
    // less a full turn, and a quarter of that gives the bulge.
    if (count >= 1 && points.size() >= 2)
      placeArcText(points[0], points[points.size() - 1], std::tan((ringAngle - kFullTurn) / 4.0), measure(texts[0]),
                   textPositions[0], textDirections[0], flipped, false);
    if (count >= 2)
      placeLineText(ringCentre - xUnit * r, ringCentre + xUnit * r, measure(texts[1]), textPositions[1],
                    textDirections[1], nullptr, flipped);
    // The circumference is written inside a quarter circle, whose bulge is the tangent of 22.5
    // degrees.
    if (count >= 3)
      placeArcText(ringCentre - yUnit * r, ringCentre + xUnit * r, std::tan(0.39269908169872414), measure(texts[2]),
                   textPositions[2], textDirections[2], flipped, true);
    for (unsigned i = 0; i < std::min(count, 3u); ++i) textFlags[i] = 0;
    return;
  }
  unsigned arc = 0;
  for (unsigned i = 0; i + 1 < points.size() && i < count; ++i) {
    const OdGePoint2d size = measure(texts[i]);
    flipped = false;
    if (vertexKinds[i] == 2 || vertexKinds[i] == 64) {
      placeArcText(points[i], points[i + 1], bulges[i], size, textPositions[i], textDirections[i], flipped, false);
      // A projected arc is no longer a circle in the view, so its own record corrects the place
      // found from the bulge.
      if (vertexKinds[i] == 64 && arc < projectedArcs.size() && projectedArcs[arc])
        projectedArcs[arc]->placeText(xUnit, size.x, size.y, gap, textPositions[i], textDirections[i]);
      if (vertexKinds[i] == 64) ++arc;
    } else {
      OdGeVector3d outside;
      const bool known = closedBar && (turning == 0 || turning == 1);
      if (known) {
        // The cross product points to the right of travel, which is outside for a counterclockwise
        // stirrup; a clockwise one needs the opposite side.
        outside = (points[i + 1] - points[i]).crossProduct(kZ);
        if (turning == 0) outside = -outside;
      }
      placeLineText(points[i], points[i + 1], size, textPositions[i], textDirections[i], known ? &outside : nullptr,
                    flipped);
    }
    textFlags[i] = flipped ? 1 : 0;
  }
}

// Extends the outline by the hooks at its ends and adds a text for each. Hook vertices get the
// kinds 8, 16 and 32, so that addRadiusTexts passes over their arcs.
void SchemeSketch::addHooks(YlRcBarAnchor (&anchors)[2], double barDiameter) {
  if (kind == kSpring || points.size() < 2) return;
  // The directions are put back at the end, so the caller's anchors come out as they went in.
  const OdGeVector3d saved[2] = {anchors[0].direction, anchors[1].direction};
  UnitsAndInputs& units = this->units();
  const double q = units.getUnitFactor();
  const bool mirror = kind == kRing ? false : viewMirrored;
  // Of the returned flags only the lowest bit, text below its line, is kept; the others have a
  // different use in textFlags.
  auto hookText = [&](const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, double value) {
    OdArray<int32_t> flags;
    PlaceSegmentText(units, a, b, c, OdGeVector3d::kXAxis, value, textStyle, gap, textColor, texts, textPositions,
                     textDirections, textColors, textStyles, &flags);
    for (int32_t f : flags) textFlags.append((f & 1) ? 1 : 0);
    // The text lists grow together; a text that could not be copied leaves the flags short.
    while (textFlags.size() < texts.size()) textFlags.append(0);
  };
  if (anchors[0].type != 0) {
    HookShape hook(anchors[0]);
    if (kind == kRing)
      hook.direction = OdGeVector3d(0.0, 1.0, 0.0);
    else if (flipStartHook)
      hook.direction = -hook.direction;
    OdGePoint3dArray h;
    double hb = 0.0;
    hook.buildPoints(points[0], points[1], bulges[0], barDiameter, q, mirror, h, hb);
    if (h.size() >= 3) {
      // The bend replaces the old first point by h[0], and the other two go in front one by one,
      // giving the order h[2], h[1], h[0]. Every index after them grows by two.
      points[0] = h[0];
      points.insertAt(0, h[1]);
      bulges.insertAt(0, hb);
      vertexKinds.insertAt(0, 16);
      points.insertAt(0, h[2]);
      bulges.insertAt(0, 0.0);
      vertexKinds.insertAt(0, 8);
      hookText(points[0], points[1], points[2], anchors[0].length);
    }
  }
  if (anchors[1].type != 0) {
    // Counted afresh, since a start hook may have added points.
    const unsigned n = points.size();
    HookShape hook(anchors[1]);
    if (kind == kRing)
      hook.direction = OdGeVector3d(0.0, -1.0, 0.0);
    else if (flipEndHook)
      hook.direction = -hook.direction;
    OdGePoint3dArray h;
    double hb = 0.0;
    // The hook is built as seen from the end looking back, so the last segment runs in reverse and
    // its bulge changes sign.
    hook.buildPoints(points[n - 1], points[n - 2], -bulges[n - 2], barDiameter, q, mirror, h, hb);
    if (h.size() >= 3) {
      points[n - 1] = h[0];
      // At the start the bend is drawn from h[1] to h[0], here from h[0] to h[1], hence the
      // opposite bulge.
      bulges[n - 1] = -hb;
      vertexKinds[n - 1] = 16;
      points.append(h[1]);
      bulges.append(0.0);
      vertexKinds.append(8);
      points.append(h[2]);
      bulges.append(0.0);
      vertexKinds.append(32);
      const unsigned m = points.size();
      hookText(points[m - 1], points[m - 2], points[m - 3], anchors[1].length);
    }
  }
  anchors[0].direction = saved[0];
  anchors[1].direction = saved[1];
}

void SchemeSketch::placeRadiusText(const OdGePoint3d& centre, const OdGePoint3d& a, const OdGePoint3d& b,
                                   const OdGePoint2d& size, OdGePoint3d& position, OdGeVector3d& direction,
                                   int32_t& flags) const {
  const OdGeVector3d r = UnitOr(centre - a, OdGeVector3d::kXAxis);
  // The sign says on which side of the radius the arc's other end lies. The text goes to the
  // opposite side, so that it stays out of the arc's own sector.
  const double side = (b - a).crossProduct(r).dotProduct(kZ);
  OdGeVector3d n = kZ.crossProduct(r);
  double along, across;
  if (ReversedForReading(r)) {
    direction = -r;
    // Flags 2 and 4 record whether the text runs from the arc towards the centre or back towards
    // the arc; bit 1 records that it lies below the radius line. KeepTextAtItsLine uses them to
    // restore the gaps after scaling.
    flags = 4;
    along = size.x + gap;
    if (side < 0.0) {
      across = gap;
      n = -n;
    } else {
      across = gap + textHeight;
      flags |= 1;
    }
  } else {
    direction = r;
    flags = 2;
    along = gap;
    if (side < 0.0) {
      across = gap + textHeight;
      flags |= 1;
      n = -n;
    } else {
      across = gap;
    }
  }
  position = a + n * across + r * along;
}

// Adds an "R=" text and a mark line for each bend of the bar. It pairs radii with arcs purely by
// order, so it depends on both having been gathered in the same pass over the vertices.
void SchemeSketch::addRadiusTexts(const OdArray<double>& radii) {
  if (kind != kOrdinary && kind != kSpatial) return;
  UnitsAndInputs& units = this->units();
  unsigned next = 0;
  for (unsigned i = 0; i + 1 < points.size(); ++i) {
    if (vertexKinds[i] != 2 && vertexKinds[i] != 64) continue;
    if (next >= radii.size()) break;
    // The radius is taken before the checks that may skip this arc, otherwise the next arc would
    // get the wrong one.
    double r = radii[next++];
    char16_t value[kValueChars] = u"R=";
    units.rozmerTextuKotyProNacteni(&r, value + 2);
    value[kValueChars - 1] = u'\0';
    const OdGePoint2d size = measure(value);
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[i + 1];
    const OdGeVector3d c = b - a;
    const double bulge = bulges[i];
    if (std::fabs(bulge) <= 1e-6 || c.isZeroLength()) continue;
    const OdGeVector3d n = UnitOr(kZ.crossProduct(c), OdGeVector3d());
    // The centre lies on the chord's left normal at (1 - b * b) / (4 * b) chords from its middle.
    // A quarter circle with b = 0.414 gives 0.5, half a chord; a half circle with b = 1 gives 0,
    // the middle itself.
    const OdGePoint3d centre = a + c / 2.0 + n * (((1.0 - bulge * bulge) / (4.0 * bulge)) * c.length());
    arcRoundData* mark = new (std::nothrow) arcRoundData();
    char16_t* copy = CopyText(value);
    if (!mark || !copy) {
      delete mark;
      delete[] copy;
      continue;
    }
    mark->firstPoint = a;
    mark->secondPoint = b;
    mark->targetPoint = centre;
    // The mark has to carry the text with a gap before and after it.
    mark->minLength = size.x + 2.0 * gap;
    mark->setLength(size.x + 2.0 * gap);
    radiusMarks.append(mark);
    OdGePoint3d position;
    OdGeVector3d direction;
    int32_t flags = 0;
    placeRadiusText(centre, a, b, size, position, direction, flags);
    appendText(copy, &textStyle, textColor);
    textPositions.append(position);
    textDirections.append(direction);
    textFlags.append(flags);
  }
}

// Returns two boxes: that of the line alone, which scales, and that of the line with its texts,
// which keep their size. prepare uses the difference for rings and springs and only the line's box
// for the other kinds.
void SchemeSketch::measureExtents(OdGePoint2d& lineSize, OdGePoint3d& lineMin, OdGePoint2d& totalSize,
                                  OdGePoint3d& totalMin) const {
  if (kind == kRing) {
    lineSize = totalSize = OdGePoint2d(ringDiameter, ringDiameter);
    lineMin = totalMin = Flat(ringCentre - OdGeVector3d(ringDiameter / 2.0, ringDiameter / 2.0, 0.0));
    return;
  }
  if (kind == kSpring) {
    lineMin = totalMin = Flat(ringCentre - xUnit * (ringDiameter / 2.0));
    const double l = springDistance(0) + springDistance(1) + springDistance(2);
    lineSize = OdGePoint2d(ringDiameter, l);
    // A spring's dimensions are not built yet, so fixed room in text heights is reserved for them.
    totalSize = OdGePoint2d(ringDiameter + 12.0 * textHeight, l + 2.0 * textHeight);
    return;
  }
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  auto add = [&](const OdGePoint3d& p) {
    // One undefined coordinate would spoil the whole box, so such points are left out.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!any) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      any = true;
      return;
    }
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  };
  for (const OdGePoint3d& p : points) add(p);
  for (unsigned i = 0; i + 1 < points.size() && i < vertexKinds.size(); ++i) {
    if (vertexKinds[i] != 2 || std::fabs(bulges[i]) <= 1e-6) continue;
    const OdGePoint3d a = Flat(points[i]), b = Flat(points[i + 1]);
    const OdGeVector3d c = b - a;
    if (c.isZeroLength()) continue;
    // The arc's box: its ends and each quadrant point it passes.
    const double bulge = bulges[i];
    const OdGeVector3d n = UnitOr(kZ.crossProduct(c), OdGeVector3d());
    const OdGePoint3d centre = a + c / 2.0 + n * (((1.0 - bulge * bulge) / (4.0 * bulge)) * c.length());
    const double radius = centre.distanceTo(a);
    const double start = DirectionAngle(a - centre);
    double sweep = 4.0 * std::atan(bulge);
    for (int k = 0; k < 4; ++k) {
      // For an arc from 45 to 135 degrees the sweep is 90: the quadrant at 90 lies 45 past the
      // start and is added, while the one at 0 lies 315 past it and is not.
      const double q = k * kPi / 2.0;
      double rel = sweep >= 0.0 ? q - start : start - q;
      while (rel < 0.0) rel += 2.0 * kPi;
      while (rel >= 2.0 * kPi) rel -= 2.0 * kPi;
      if (rel <= std::fabs(sweep)) add(centre + OdGeVector3d(radius * std::cos(q), radius * std::sin(q), 0.0));
    }
  }
  for (const ObliqueTextRecord* r : obliqueMarks)
    if (r) add(r->cornerPoint);
  lineMin = OdGePoint3d(x0, y0, 0.0);
  lineSize = OdGePoint2d(x1 - x0, y1 - y0);
  const unsigned n = std::min({texts.size(), textPositions.size(), textDirections.size()});
  for (unsigned i = 0; i < n; ++i) {
    const OdGePoint2d size = measure(texts[i]);
    const OdGeVector3d d = UnitOr(textDirections[i], OdGeVector3d::kXAxis);
    const OdGeVector3d up = kZ.crossProduct(d) * size.y;
    const OdGePoint3d& p = textPositions[i];
    const OdGePoint3d a = p - d * (size.x / 2.0), b = p + d * size.x;
    add(a);
    add(b);
    add(a + up);
    add(b + up);
  }
  totalMin = OdGePoint3d(x0, y0, 0.0);
  totalSize = OdGePoint2d(x1 - x0, y1 - y0);
}

namespace {
// A text keeps its size and its gap to its line while the line scales about it: the correction of its
// position for a scaling of 1 - k, along its direction d, on the side its flags say.
void KeepTextAtItsLine(OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint2d& size, int32_t flags, double k,
                       double gap) {
  // Scaling by s shrinks a distance g to s * g, and adding k * g with k = 1 - s makes it g again.
  // A centred text 10 wide starts 5 before the middle; at s = 0.5 that becomes 2.5, and the
  // correction of 0.5 * 10 / 2 restores 5.
  const OdGeVector3d nn = kZ.crossProduct(d);
  if (flags & 1)
    p -= nn * (k * (size.y + gap));
  else
    p += nn * (k * gap);
  if (flags & 2)
    p += d * (k * gap);
  else if (flags & 4)
    p -= d * (k * (gap + size.x));
  else
    p -= d * (k * size.x / 2.0);
}
}  // namespace

// Moves the finished layout into the cell. Lines and marks take the whole matrix, while texts move
// with it but keep their size and their gap to the line.
void SchemeSketch::applyTransform(const OdGeMatrix3d& m) {
  const double a = m.scale();
  for (OdGePoint3d& p : points) p.transformBy(m);
  if (m.det() < 0.0)
    for (double& b : bulges) b = -b;
  for (ObliqueTextRecord* r : obliqueMarks)
    if (r) r->transformBy(m);
  for (arcRoundData* r : radiusMarks)
    if (r) r->transformBy(m);
  if (kind != kSpring) {
    const double k = 1.0 - a;
    const unsigned n = std::min({texts.size(), textPositions.size(), textDirections.size()});
    for (unsigned i = 0; i < n; ++i) {
      const OdGePoint2d size = measure(texts[i]);
      OdGePoint3d& p = textPositions[i];
      p.transformBy(m);
      OdGeVector3d& d = textDirections[i];
      d.transformBy(m);
      // The transformed direction carries the scale, and the corrections along it need a unit
      // length.
      d = UnitOr(d, OdGeVector3d::kXAxis);
      KeepTextAtItsLine(p, d, size, i < textFlags.size() ? textFlags[i] : 0, k, gap);
    }
  }
  if (kind == kSpring) {
    ringCentre.transformBy(m);
    const double unit = units().getUnitFactor();
    const double q = unit != 0.0 ? a / unit : a;
    // The dimensions are made anew rather than transformed, and the scratch dimension must have
    // its style first.
    setupDimension();
    UnitsAndInputs& units = this->units();
    OdArray<double> distances, pitches;
    for (unsigned i = 0; i < 3; ++i) {
      distances.append(springDistance(i));
      pitches.append(springPitch(i));
    }
    FreeSchemeTexts(texts);
    DeleteAll(springDimensions);
    BuildSpringDimensions(springDimensions, texts, distances, pitches, ringCentre, xUnit, yUnit, ringDiameter,
                          textHeight, q, units);
    // The members are scaled only now, because the dimensions are built from the unscaled values
    // together with the factor q.
    ringDiameter *= a;
    for (double& v : springDistances) v *= a;
    for (double& v : springPitches) v *= a;
    return;
  }
  if (kind == kSpatial)
    for (SpatialArcData* arc : projectedArcs)
      if (arc) arc->transformBy(m);
  ringDiameter *= a;
  ringCentre.transformBy(m);
}

// Does the whole layout in a fixed order: geometry, direction of turning, segment texts, oblique
// texts, hooks, radius texts, extents, scale and finally the transform into the cell. Each step
// reads lists the earlier ones filled. A failure is reported through status: kFailed for geometry
// that cannot be used, kNoRoom when no scale fits.
void SchemeSketch::prepare() {
  YlRcBarAnchor anchors[2];
  const double w = xAxis.length(), h = yAxis.length();
  double barDiameter = 0.0;
  OdArray<double> segmentLengths, radii;
  int32_t result = 0;
  try {
    result = collectGeometry(anchors, barDiameter, segmentLengths, radii);
  } catch (const OdError&) {
    result = 3;
  } catch (const YlTzException&) {
    result = 3;
  } catch (const std::bad_alloc&) {
    result = 9;
  }
  // Later steps index the three lists by the same vertex number, so lists of different lengths
  // cannot be used.
  if (result != 0 || points.size() != bulges.size() || points.size() != vertexKinds.size()) {
    clearAll();
    status = kFailed;
    return;
  }
  // 2 stands for a turning that is not known, 1 for counterclockwise and 0 for clockwise. The sum
  // of the turns between segments decides, so single corners bent the other way do no harm.
  turning = 2;
  if (closedBar && points.size() > 2) {
    OdGeVector3d d1 = points[1] - points[0];
    double sum = 0.0;
    for (unsigned i = 2; i < points.size(); ++i) {
      const OdGeVector3d d2 = points[i] - points[i - 1];
      if (d2.isZeroLength()) continue;
      double angle = d1.angleTo(d2, kZ);
      // The angle about Z runs up to a full turn: a right-hand corner comes as 270 degrees and is
      // folded to -90.
      if (angle > kPi) angle -= kFullTurn;
      sum += angle;
      d1 = d2;
    }
    turning = sum > 0.0 ? 1 : 0;
  }
  placeSegmentTexts();
  if (kind == kOrdinary) {
    UnitsAndInputs& units = this->units();
    // The oblique texts join the end of the lists but their flags come back numbered from 0, hence
    // the offset by the earlier count.
    const unsigned before = texts.size();
    OdArray<int32_t> flags;
    BuildObliqueTexts(units, segmentLengths, points, obliqueFlags, obliqueMarks, xUnit, obliqueTextStyle, gap,
                      obliqueTextColor, texts, textPositions, textDirections, textColors, textStyles, barToAxis,
                      diameter, &flags, freeLengthTable);
    for (unsigned i = before; i < texts.size(); ++i) {
      const unsigned k = i - before;
      textFlags.append(k < flags.size() && (flags[k] & 1) ? 1 : 0);
    }
  }
  addHooks(anchors, barDiameter);
  addRadiusTexts(radii);
  OdGePoint2d lineSize, totalSize;
  OdGePoint3d lineMin, totalMin;
  measureExtents(lineSize, lineMin, totalSize, totalMin);
  const double w0 = lineSize.x, h0 = lineSize.y;
  // An outline that collapses to a point has no scale that fits it.
  if (!(w0 > 1e-12 || h0 > 1e-12) || !std::isfinite(w0) || !std::isfinite(h0)) {
    status = kFailed;
    return;
  }
  std::vector<OdGeVector3d> shifts;
  double s = 0.0;
  OdGeVector3d t;
  if (kind == kOrdinary || kind == kSpatial) {
    // The texts keep their size while the line scales, so the room beside the line measured at the bar's
    // own size is not the room they take in the cell: the scale is searched at which the line and its texts,
    // none on another, fit the cell, and the whole is centred in it. An upright line is still drawn at half
    // the scale that fits it.
    auto fits = [&](double scale) {
      const OdGeExtents3d box = fittedBox(scale, lineMin, lineSize, nullptr);
      return box.maxPoint().x - box.minPoint().x <= w && box.maxPoint().y - box.minPoint().y <= h;
    };
    // A hair inside the line's own fit, so that rounding never puts it past the cell's edge.
    const double high = std::min(w0 > 1e-12 ? w / w0 : HUGE_VAL, h0 > 1e-12 ? h / h0 : HUGE_VAL) * (1.0 - 1e-9);
    double low = 0.0;
    if (fits(high)) {
      low = high;
    } else {
      double up = high;
      // Bisection keeps low at a scale that fits, or 0, and up at one that does not. It stops once
      // they agree to a billionth, with 60 rounds as the upper limit; a low still at 0 means that
      // there is no room.
      for (int k = 0; k < 60 && up - low > up * 1e-9; ++k) {
        const double mid = (low + up) / 2.0;
        (fits(mid) ? low : up) = mid;
      }
    }
    if (!(low > 1e-12) || !fits(low)) {
      status = kNoRoom;
      return;
    }
    const double widthFit = w0 > 1e-12 ? w / w0 : HUGE_VAL, heightFit = h0 > 1e-12 ? h / h0 : HUGE_VAL;
    // A larger fit by width means that the height is what limits the line, so it counts as
    // upright.
    s = widthFit > heightFit ? low / 2.0 : low;
    // Texts moved apart at the smaller scale may take more room than at the fitting one.
    if (s < low && !fits(s)) {
      double up = s;
      low = 0.0;
      for (int k = 0; k < 60 && up - low > up * 1e-9; ++k) {
        const double mid = (low + up) / 2.0;
        (fits(mid) ? low : up) = mid;
      }
      if (!(low > 1e-12)) {
        status = kNoRoom;
        return;
      }
      s = low;
    }
    // Run once more at the final scale, this time to collect the moves that keep the texts apart.
    const OdGeExtents3d box = fittedBox(s, lineMin, lineSize, &shifts);
    const OdGeVector3d corner = box.minPoint() - lineMin;
    const double bw = box.maxPoint().x - box.minPoint().x, bh = box.maxPoint().y - box.minPoint().y;
    // The box's corner, turned about the line's corner as the sketch is, goes to the cell's corner, centred.
    t = (origin - lineMin) - xUnit * corner.x - yUnit * corner.y + xUnit * ((w - bw) / 2.0) +
        yUnit * ((h - bh) / 2.0);
  } else {
    // Rings and springs need no search: the room beside the line is a fixed amount, taken off the
    // cell before the line is scaled to the rest.
    const double e = w - (totalSize.x - w0), f = h - (totalSize.y - h0);
    if (e < 1e-6 || f < 1e-6) {
      status = kNoRoom;
      return;
    }
    const double rW = w0 > 1e-12 ? e / w0 : HUGE_VAL, rH = h0 > 1e-12 ? f / h0 : HUGE_VAL;
    s = rH > rW ? rW : rH;
    t = (origin - totalMin) + xUnit * ((w - totalSize.x + w0 * (1.0 - s)) / 2.0) +
        yUnit * ((h - totalSize.y + h0 * (1.0 - s)) / 2.0);
    if (rW > rH) s /= 2.0;
  }
  // Scaling, turning and mirroring all leave lineMin in place, so the translation worked out from
  // that corner still holds when it is applied last.
  OdGeMatrix3d m = OdGeMatrix3d::scaling(s, lineMin);
  m = OdGeMatrix3d::rotation(DirectionAngle(xUnit), kZ, lineMin) * m;
  // In a cell whose Y side lies clockwise from its X side, the turned sketch would point away from
  // the cell; mirroring across the X direction brings it back.
  if (xUnit.crossProduct(yUnit).dotProduct(kZ) < 0.0) m = OdGeMatrix3d::mirroring(OdGePlane(lineMin, yUnit)) * m;
  m = OdGeMatrix3d::translation(t) * m;
  applyTransform(m);
  // The moves that keep texts off each other, turned with the sketch but not scaled.
  for (unsigned i = 0; i < shifts.size() && i < textPositions.size(); ++i)
    if (!shifts[i].isZeroLength()) textPositions[i] += OdGeVector3d(shifts[i]).transformBy(m) / s;
}

// Computes the box of line and texts at a trial scale without changing the sketch, in its own axes
// before it is turned into the cell. The texts are placed by the same rule as in applyTransform,
// and the two must stay alike or a scale that fits here would not fit in the drawing.
OdGeExtents3d SchemeSketch::fittedBox(double s, const OdGePoint3d& lineMin, const OdGePoint2d& lineSize,
                                      std::vector<OdGeVector3d>* shifts) const {
  // Where applyTransform puts each text for a scaling by s about the line's corner, as corner, direction and
  // the side away from its line.
  struct Placed {
    OdGePoint3d corners[4];
    OdGeVector3d away;
    bool flat = false;  // its sides lie in the XY plane
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, margin = 0;  // its box along X and Y, as its corners stand
    void bound() {
      x0 = x1 = corners[0].x, y0 = y1 = corners[0].y;
      for (int c = 1; c < 4; ++c) {
        x0 = std::min(x0, corners[c].x), x1 = std::max(x1, corners[c].x);
        y0 = std::min(y0, corners[c].y), y1 = std::max(y1, corners[c].y);
      }
      // The tolerance grows with the coordinates: at about 1000 it is 0.001, which stays above
      // their rounding.
      margin = 1e-6 * (1.0 + std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));
    }
  };
  const unsigned n = std::min({texts.size(), textPositions.size(), textDirections.size()});
  std::vector<Placed> placed(n);
  if (shifts) shifts->assign(n, OdGeVector3d());
  const double k = 1.0 - s;
  for (unsigned i = 0; i < n; ++i) {
    const OdGePoint2d size = measure(texts[i]);
    const OdGeVector3d d = UnitOr(textDirections[i], OdGeVector3d::kXAxis);
    const OdGeVector3d nn = kZ.crossProduct(d);
    const int32_t flags = i < textFlags.size() ? textFlags[i] : 0;
    OdGePoint3d p = lineMin + (textPositions[i] - lineMin) * s;
    KeepTextAtItsLine(p, d, size, flags, k, gap);
    Placed& q = placed[i];
    q.corners[0] = p;
    q.corners[1] = p + d * size.x;
    q.corners[2] = q.corners[1] + nn * size.y;
    q.corners[3] = p + nn * size.y;
    // A text below its line moves further down, one above it further up, so that it never crosses
    // the line it belongs to.
    q.away = (flags & 1) ? -nn : nn;
    q.flat = d.z == 0.0;
    q.bound();
  }
  auto along = [](const Placed& q, const OdGeVector3d& u, double& low, double& high) {
    low = high = q.corners[0].asVector().dotProduct(u);
    for (const OdGePoint3d& c : q.corners) {
      const double v = c.asVector().dotProduct(u);
      low = std::min(low, v), high = std::max(high, v);
    }
  };
  // Two texts overlap when they overlap along both axes of either: a text that lies on an earlier one moves
  // away from its line until it is clear of all of them.
  // Texts of the XY plane whose boxes along X or Y lie well apart cannot overlap along any of their own
  // axes either: the search below meets every pair of texts at every scale tried, most of them far apart.
  auto apart = [](const Placed& a, const Placed& b) {
    if (!a.flat || !b.flat) return false;
    const double margin = std::max(a.margin, b.margin);
    return a.x1 + margin < b.x0 || b.x1 + margin < a.x0 || a.y1 + margin < b.y0 || b.y1 + margin < a.y0;
  };
  auto overlap = [&](const Placed& a, const Placed& b) {
    if (apart(a, b)) return false;
    // Separating axis test on the sides of both rectangles: a gap along any one of them proves
    // that the texts do not overlap.
    const OdGeVector3d axes[4] = {a.corners[1] - a.corners[0], a.corners[3] - a.corners[0],
                                  b.corners[1] - b.corners[0], b.corners[3] - b.corners[0]};
    for (const OdGeVector3d& axis : axes) {
      if (axis.isZeroLength()) continue;
      const OdGeVector3d u = axis.normal();
      double a0, a1, b0, b1;
      along(a, u, a0, a1);
      along(b, u, b0, b1);
      // Texts that merely touch count as clear, otherwise rounding could keep the loop moving
      // them.
      if (a1 <= b0 + 1e-9 || b1 <= a0 + 1e-9) return false;
    }
    return true;
  };
  // Text i is tested only against earlier ones, which no longer move, so the first text always
  // keeps its place.
  for (unsigned i = 1; i < n; ++i) {
    // Moving off one text can push it onto another, so the pass is repeated until nothing moves,
    // at most n times.
    for (unsigned round = 0; round < n; ++round) {
      bool moved = false;
      for (unsigned j = 0; j < i; ++j) {
        if (!texts[i] || !texts[j] || !overlap(placed[i], placed[j])) continue;
        double i0, i1, j0, j1;
        along(placed[i], placed[i].away, i0, i1);
        along(placed[j], placed[i].away, j0, j1);
        // Puts the near edge of this text one gap beyond the far edge of the other: with i0 = 2,
        // j1 = 5 and a gap of 1 it moves by 4 and then begins at 6.
        const OdGeVector3d move = placed[i].away * (j1 - i0 + gap);
        for (OdGePoint3d& c : placed[i].corners) c += move;
        // The quick test in apart reads this box, so it must be renewed after every move.
        placed[i].bound();
        if (shifts) (*shifts)[i] += move;
        moved = true;
      }
      if (!moved) break;
    }
  }
  OdGeExtents3d box;
  box.addPoint(lineMin);
  box.addPoint(lineMin + OdGeVector3d(lineSize.x * s, lineSize.y * s, 0.0));
  for (const Placed& q : placed)
    for (const OdGePoint3d& c : q.corners) box.addPoint(OdGePoint3d(c.x, c.y, 0.0));
  return box;
}

// ---- output

void SchemeSketch::drawTexts(OdGiWorldDraw* worldDraw) const {
  // Colour and line weight are left as set for the last text; draw restores them afterwards.
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  traits.setLineWeight(static_cast<OdDb::LineWeight>(textLineWeight));
  const unsigned n = std::min({texts.size(), textPositions.size(), textDirections.size()});
  for (unsigned i = 0; i < n; ++i) {
    if (!texts[i]) continue;
    traits.setColor(static_cast<OdUInt16>(i < textColors.size() ? textColors[i] : textColor));
    const OdGiTextStyle* style = i < textStyles.size() && textStyles[i] ? textStyles[i] : &textStyle;
    worldDraw->geometry().text(textPositions[i], kZ, textDirections[i], texts[i], -1, true, style);
  }
}

// Draws the angle lines of the oblique segments and the dashed radius lines, and puts linetype,
// colour and weight back, since the caller goes on drawing with the same traits.
void SchemeSketch::drawMarks(OdGiWorldDraw* worldDraw) const {
  if (obliqueMarks.isEmpty() && radiusMarks.isEmpty()) return;
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  OdDbStub* linetype = traits.lineType();
  const OdUInt16 colour = traits.color();
  const OdDb::LineWeight weight = traits.lineWeight();
  traits.setColor(obliqueLineColor);
  traits.setLineWeight(static_cast<OdDb::LineWeight>(obliqueLineWeight));
  for (const ObliqueTextRecord* r : obliqueMarks) {
    if (!r) continue;
    traits.setLineType(obliqueLinetype);
    const OdGePoint3d corner[3] = {r->startPoint, r->cornerPoint, r->endPoint};
    worldDraw->geometry().polyline(3, corner);
  }
  OdDbObjectId dashed;
  FindOrLoadLinetype(barDefinition.database(), u"DASHED", &dashed);
  traits.setColor(textColor);
  traits.setLineWeight(static_cast<OdDb::LineWeight>(textLineWeight));
  for (const arcRoundData* r : radiusMarks) {
    if (!r) continue;
    traits.setLineType(dashed);
    r->draw(worldDraw);
  }
  traits.setLineType(linetype);
  traits.setColor(colour);
  traits.setLineWeight(weight);
}

// Draws the horizontal diameter through the centre that the ring's second text was placed along.
void SchemeSketch::drawRingDiameter(OdGiWorldDraw* worldDraw) const {
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  const OdUInt16 colour = traits.color();
  traits.setColor(textColor);
  traits.setLineWeight(static_cast<OdDb::LineWeight>(textLineWeight));
  const OdGePoint3d a = ringCentre + xUnit * (ringDiameter / 2.0);
  const OdGePoint3d b = ringCentre - xUnit * (ringDiameter / 2.0);
  DrawArrowHead(worldDraw, a, xUnit, textStyle.textSize());
  DrawArrowHead(worldDraw, b, -xUnit, textStyle.textSize());
  const OdGePoint3d line[2] = {a, b};
  worldDraw->geometry().polyline(2, line);
  traits.setColor(colour);
}

// Dimension i shows text i. All share the scratch entity, whose text is replaced before each draw,
// so its style must already have been set by setupDimension.
void SchemeSketch::drawSpringDimensions(OdGiWorldDraw* worldDraw) const {
  if (scratchDimension.isNull()) return;
  for (unsigned i = 0; i < springDimensions.size(); ++i) {
    if (!springDimensions[i] || i >= texts.size() || !texts[i]) continue;
    scratchDimension->setDimensionText(texts[i]);
    springDimensions[i]->draw(worldDraw, scratchDimension.get());
  }
}

void SchemeSketch::setupDimension() {
  OdDbAlignedDimension* t = scratchDimension.get();
  if (!t) return;
  // The cell's table lies in the definition's drawing, which need not be the working one.
  OdDbDatabase* db = barDefinition.database();
  if (db) {
    t->setDatabaseDefaults(db);
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    db->getDimstyleData(style.get());
    t->setDimstyleData(style.get());
  }
  // These settings come after the drawing's dimension style was applied, which would otherwise
  // overwrite them.
  const double h = textHeight;
  // Colour index 0 is replaced by 7.
  const OdUInt16 c = static_cast<OdUInt16>(textColor == 0 ? 7 : textColor);
  t->setDimtxsty(textStyleId);
  t->setDimasz(h / 2.0);
  t->setDimtxt(h / 2.0);
  t->setDimgap(gap / 2.0);
  t->setDimtmove(2);
  t->setDimtix(true);
  t->setDimexo(h / 2.0);
  t->setDimexe(h);
  t->setColorIndex(c);
  OdCmColor colour;
  colour.setColorIndex(static_cast<OdInt16>(c));
  t->setDimclrt(colour);
  t->setDimclrd(colour);
  t->setDimclre(colour);
  if (db) t->setDimblk(FindBlockByName(u"_Open30", db));
  // An overall scale of 1 keeps the style's own factor from multiplying the sizes set above.
  t->setDimscale(1.0);
  t->setDimalt(false);
  t->setDimsah(false);
}

// Draws the prepared sketch and restores the colour and weight it found. A spring has no points,
// so its loop draws nothing and the side view is made from the distances and pitches.
void SchemeSketch::draw(OdGiWorldDraw* worldDraw) {
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  const OdUInt16 colour = traits.color();
  const OdDb::LineWeight weight = traits.lineWeight();
  traits.setColor(lineColor);
  traits.setLineWeight(static_cast<OdDb::LineWeight>(lineLineWeight));
  OdDbPolylinePtr line = OdDbPolyline::createObject();
  line->setColorIndex(lineColor, true);
  line->setLineWeight(static_cast<OdDb::LineWeight>(lineLineWeight), true);
  unsigned at = 0;
  for (unsigned i = 0; i < points.size(); ++i) {
    line->addVertexAt(at++, OdGePoint2d(points[i].x, points[i].y), bulges[i], -1.0, -1.0);
    // A spatial bar's line breaks at each of its arcs, which are drawn from their own records.
    if (vertexKinds[i] == 64) {
      worldDraw->geometry().draw(line.get());
      line->reset(false, 0);
      at = 0;
    }
  }
  if (at > 0) worldDraw->geometry().draw(line.get());
  line->reset(false, 0);
  switch (kind) {
    case kOrdinary:
      drawMarks(worldDraw);
      break;
    case kRing:
      drawRingDiameter(worldDraw);
      break;
    case kSpring: {
      OdArray<double> distances, pitches;
      for (unsigned i = 0; i < 3; ++i) {
        distances.append(springDistance(i));
        pitches.append(springPitch(i));
      }
      DrawSpringSideView(worldDraw, distances, pitches, ringCentre, xUnit, yUnit, ringDiameter);
      drawSpringDimensions(worldDraw);
      break;
    }
    case kSpatial:
      for (const SpatialArcData* arc : projectedArcs)
        if (arc) arc->draw(worldDraw, 0.0);
      drawMarks(worldDraw);
      break;
    default:
      break;
  }
  // A spring's texts are already drawn as part of its dimensions.
  if (kind != kSpring) drawTexts(worldDraw);
  traits.setColor(colour);
  traits.setLineWeight(weight);
}

// Gives out the same sketch through helper functions and plain point lists instead of drawing a
// polyline entity. Unlike draw, it leaves colour and line weight changed.
void SchemeSketch::saveAs(OdGiWorldDraw* worldDraw) {
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  traits.setColor(lineColor);
  traits.setLineWeight(static_cast<OdDb::LineWeight>(lineLineWeight));
  switch (kind) {
    case kOrdinary:
      DrawSchemeSegments(worldDraw, points, bulges);
      drawMarks(worldDraw);
      drawTexts(worldDraw);
      break;
    case kRing:
      DrawSchemeSegments(worldDraw, points, bulges);
      drawRingDiameter(worldDraw);
      drawTexts(worldDraw);
      break;
    case kSpring: {
      OdArray<double> distances, pitches;
      for (unsigned i = 0; i < 3; ++i) {
        distances.append(springDistance(i));
        pitches.append(springPitch(i));
      }
      OdDbPolylinePtr view = OdDbPolyline::createObject();
      AppendSchemeVertices(view.get(), distances, pitches, ringCentre, xUnit, yUnit, ringDiameter, 16);
      // The vertices are copied into a point array so that the side view goes out as a simple
      // polyline; with fewer than two there is nothing to draw.
      OdGePoint3dArray wave;
      for (unsigned i = 0; i < view->numVerts(); ++i) {
        OdGePoint3d p;
        view->getPointAt(i, p);
        wave.append(p);
      }
      if (wave.size() >= 2) worldDraw->geometry().polyline(static_cast<OdInt32>(wave.size()), wave.asArrayPtr());
      drawSpringDimensions(worldDraw);
      break;
    }
    case kSpatial:
      DrawSchemePolyline(worldDraw, points, bulges, vertexKinds, 64, projectedArcs);
      drawTexts(worldDraw);
      break;
    default:
      break;
  }
}
