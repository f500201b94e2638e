// The row dimension's look from the drawing's settings and back, its accessors and the small rules the
// calculation, drawing and texts ask.
#include <cmath>
#include <cstdio>

#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbTextStyleTableRecord.h"
#include "DescTextHelpers.h"
#include "TZDataBarDraw.h"
#include "TZDataConcrete.h"
#include "TZDataConcreteDim.h"
#include "UnitsAndInputs.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "win/text.h"

namespace {

// The routine converts in place, so it works on the by-value parameter and the caller's number
// stays as it was.
double toDrawing(double stored) {
  UnitsAndInputs units;
  units.rozmerTextuProNacteniAcad(&stored, nullptr);
  return stored;
}

// The way back of toDrawing. This routine takes the length through its second argument, where the
// loading one takes it through the first.
double toStored(double drawing) {
  UnitsAndInputs units;
  units.rozmerTextuProUlozeniAcad(nullptr, &drawing);
  return drawing;
}

}  // namespace

// The looks the drawing's defaults hold, each with the member that holds it here: readSettings and
// changeSettings go through these lists, so a look that is read is written back. Bar drawing record.
#define ROW_DIMENSION_DRAW_FIELDS(X)                                                                       \
  X(BoundaryMarkSide, outerMark) X(BoundaryMarkMidl, innerMark) X(RowDimStyle, dimTextStyle)              \
  X(BarRowStyle, descType) X(RowDimFirstAndLast, dimFirstAndLast) X(RowDimFirstAndLastDist, dimFirstAndLastDist)
// The dimension record, as stored.
#define ROW_DIMENSION_DIM_FIELDS(X)                                                                        \
  X(WidthFactor, widthFactor) X(TextOverDimLine, textAbove) X(ExtendLinealways, extLinesAlways)           \
  X(TextColor, textColor) X(DimLineColor, dimLineColor) X(BoundaryMarkColor, markColor)                   \
  X(ExtensionLineColor, extLineColor)
// The dimension record's lengths, stored in the settings' units.
#define ROW_DIMENSION_DIM_LENGTHS(X)                                                                       \
  X(TextHeight, textHeight) X(OffTextOverDimLine, textShift) X(BoundaryMarkSize, markSize)                \
  X(ExtensionLineLength, extLineLen) X(ExtensionLineOver, overLen) X(ExtensionLineMinOff, minBounce)

// Either record may be absent, and the members it feeds then keep their values. Only textStyleId
// is set for the text style: textStyle itself is built by makeTextStyle, which has to run after
// this to pick up the new style, height and width factor.
void YlShBarRowDimension::readSettings() {
  const TZDataBarDraw* draw = CallGetDataBarDraw();
  const TZDataConcrete* concrete = CallGetDataConcrete();
// Both macros expect a local named record, so each part below binds that name to its own source
// before it expands a list.
#define READ_FIELD(field, member) member = static_cast<decltype(member)>(record.field);
#define READ_LENGTH(field, member) member = toDrawing(record.field);
  if (draw) {
    const TZDataBarDraw& record = *draw;
    ROW_DIMENSION_DRAW_FIELDS(READ_FIELD)
    descDimParallel = draw->DescParallel == 0;
    // This needs descType, which the field list above has just read, so it cannot move ahead of
    // the list. BarRowDim 1 gives true with descType 6 but false with descType 8.
    dimAllBars = draw->BarRowDim == 1 && descType != 8 && descType != 9;
  }
  // The bar drawing members are already set at this point; colours, lengths and the text style
  // stay as they were.
  if (!concrete) return;
  const TZDataConcreteDim& record = concrete->dataConcreteDim;
  // Plain fields are copied as stored, while the lengths go through toDrawing, so textHeight,
  // markSize and the other lengths are held in drawing units from here on.
  ROW_DIMENSION_DIM_FIELDS(READ_FIELD)
  ROW_DIMENSION_DIM_LENGTHS(READ_LENGTH)
#undef READ_FIELD
#undef READ_LENGTH
  GetTextStyleIdByName(record.getDimTextStyle(), textStyleId);
}

// The current settings are fetched whole and just the listed fields are overwritten, so that what
// the dimension does not know of survives the write.
void YlShBarRowDimension::changeSettings() const {
  assertReadEnabled();
  TZDataConcrete settings;
  CallGetConcreteSettings(settings);
// The cast goes to the record field's type, the reverse of readSettings, and lengths return to the
// settings' units through toStored.
#define WRITE_FIELD(field, member) record.field = static_cast<decltype(record.field)>(member);
#define WRITE_LENGTH(field, member) record.field = toStored(member);
  {
    // The braces end the life of this record, so the same name can stand for the dimension record
    // below.
    TZDataBarDraw& record = settings.dataBarDraw;
    ROW_DIMENSION_DRAW_FIELDS(WRITE_FIELD)
    record.DescParallel = descDimParallel ? 0 : 1;
    record.BarRowDim = dimAllBars ? 1 : 0;
  }
  TZDataConcreteDim& record = settings.dataConcreteDim;
  ROW_DIMENSION_DIM_FIELDS(WRITE_FIELD)
  ROW_DIMENSION_DIM_LENGTHS(WRITE_LENGTH)
#undef WRITE_FIELD
#undef WRITE_LENGTH
  OdDbObjectPtr object;
  // When the style cannot be opened or is no text style, the style name fetched with the settings
  // stays.
  if (textStyleId.openObject(object, OdDb::kForRead) == eOk)
    if (const OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(object).get())
      record.setDimTextStyle(style->getName().c_str());
  // Until this call the changes live in the local copy alone.
  CallSetConcreteSettings(settings);
}

// The first description that opens and has the right class answers for the whole dimension; ids
// that fail either test are passed over. On false, bar and net have not been touched.
bool YlShBarRowDimension::getSettings(TZDataItemingBar& bar, TZDataItemingNet& net) const {
  assertReadEnabled();
  for (const OdDbObjectId& id : descIds) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    const YlShBarDescription* description = YlShBarDescription::cast(object).get();
    if (!description) continue;
    description->getSettings(bar, net);
    return true;
  }
  return false;
}

// The setters of the style id, width factor and height only store their value, so textStyle
// follows them after this has run again. Without an own style the working database's standard
// style is taken, and without a database the default one.
void YlShBarRowDimension::makeTextStyle() {
  textStyle = OdGiTextStyle();
  if (!textStyleId.isNull()) {
    giFromDbTextStyle(textStyleId, textStyle);
  } else if (OdDbHostAppServices* services = oddbHostAppServices()) {
    if (OdDbDatabase* db = services->workingDatabase()) giFromDbTextStyle(db->getTextStyleStandardId(), textStyle);
  }
  // These two come last because loading a style fills in its own width and size, which would
  // replace the dimension's values.
  textStyle.setXScale(widthFactor);
  textStyle.setTextSize(textHeight);
}

// ---- accessors ----

#define ROW_DIMENSION_SETTER(name, type, member, stored) \
  void YlShBarRowDimension::name(type value) {           \
    assertWriteEnabled();                                \
    member = stored;                                     \
  }
// The setters call assertWriteEnabled before they assign, so the object is open for write and its
// old state can be recorded for undo. None of them recalculates the dimension. The colour setters
// cut the value to 16 bits first: 256 stays 256, -1 is cast to 65535.
ROW_DIMENSION_SETTER(setDimTextStyle, OdInt32, dimTextStyle, value)
ROW_DIMENSION_SETTER(setInnerMark, OdInt32, innerMark, value)
ROW_DIMENSION_SETTER(setOuterMark, OdInt32, outerMark, value)
ROW_DIMENSION_SETTER(setMarkColor, OdInt32, markColor, static_cast<OdUInt16>(value))
ROW_DIMENSION_SETTER(setTextColor, OdInt32, textColor, static_cast<OdUInt16>(value))
ROW_DIMENSION_SETTER(setExtLineColor, OdInt32, extLineColor, static_cast<OdUInt16>(value))
ROW_DIMENSION_SETTER(setDimLineColor, OdInt32, dimLineColor, static_cast<OdUInt16>(value))
ROW_DIMENSION_SETTER(setMarkSize, double, markSize, value)
ROW_DIMENSION_SETTER(setExtLineLen, double, extLineLen, value)
ROW_DIMENSION_SETTER(setMinBounce, double, minBounce, value)
ROW_DIMENSION_SETTER(setOverLen, double, overLen, value)
ROW_DIMENSION_SETTER(setTextShift, double, textShift, value)
ROW_DIMENSION_SETTER(setWidthFactor, double, widthFactor, value)
ROW_DIMENSION_SETTER(setTextStyleId, const OdDbObjectId&, textStyleId, value)
ROW_DIMENSION_SETTER(setTextHeight, double, textHeight, value)
ROW_DIMENSION_SETTER(setTextAbove, bool, textAbove, value)
ROW_DIMENSION_SETTER(setIsStraightArc, bool, isStraightArc, value)
ROW_DIMENSION_SETTER(setDimDirection, bool, dimDirection, value)
ROW_DIMENSION_SETTER(setSuppressFirst, bool, suppressFirst, value)
ROW_DIMENSION_SETTER(setSuppressLast, bool, suppressLast, value)
ROW_DIMENSION_SETTER(setDescWholeDimension, bool, descWholeDimension, value)
ROW_DIMENSION_SETTER(setRatedDist, OdInt32, ratedDist, value)
ROW_DIMENSION_SETTER(setExtLinesAlways, bool, extLinesAlways, value)
ROW_DIMENSION_SETTER(setDescDimParallel, bool, descDimParallel, value)
#undef ROW_DIMENSION_SETTER

void YlShBarRowDimension::setIsRegular(bool regular) { isRegular = regular; }

// The value may be an expression, worked out at the call: the scaled extension vector, the test
// for schemes and the insert point below are made this way.
#define ROW_DIMENSION_GETTER(name, type, value) \
  type YlShBarRowDimension::name() const {      \
    assertReadEnabled();                        \
    return value;                               \
  }
// getInsertPoint answers the origin when no points have been calculated, so its answer alone does
// not tell an empty dimension from one placed at the origin.
ROW_DIMENSION_GETTER(getDimTextStyle, OdInt32, dimTextStyle)
ROW_DIMENSION_GETTER(getDimStyle, OdInt32, dimTextStyle)
ROW_DIMENSION_GETTER(getDimAllBars, bool, dimAllBars)
ROW_DIMENSION_GETTER(getIsARow, bool, isARow)
ROW_DIMENSION_GETTER(getFirstDescribedBar, OdInt32, firstDescribedBar)
ROW_DIMENSION_GETTER(getLastDescribedBar, OdInt32, lastDescribedBar)
ROW_DIMENSION_GETTER(getTextAngle, double, textAngle)
ROW_DIMENSION_GETTER(getOuterMark, OdInt32, outerMark)
ROW_DIMENSION_GETTER(getInnerMark, OdInt32, innerMark)
ROW_DIMENSION_GETTER(getMarkSize, double, markSize)
ROW_DIMENSION_GETTER(getMarkColor, OdInt32, markColor)
ROW_DIMENSION_GETTER(getTextColor, OdInt32, textColor)
ROW_DIMENSION_GETTER(getDimLineColor, OdInt32, dimLineColor)
ROW_DIMENSION_GETTER(getExtLineColor, OdInt32, extLineColor)
ROW_DIMENSION_GETTER(getExtLineLen, double, extLineLen)
ROW_DIMENSION_GETTER(getMinBounce, double, minBounce)
ROW_DIMENSION_GETTER(getOverLen, double, overLen)
ROW_DIMENSION_GETTER(getTextShift, double, textShift)
ROW_DIMENSION_GETTER(getTextHeight, double, textHeight)
ROW_DIMENSION_GETTER(getWidthFactor, double, widthFactor)
ROW_DIMENSION_GETTER(getTextAbove, bool, textAbove)
ROW_DIMENSION_GETTER(pvReoGetTextStyleId, OdDbObjectId, textStyleId)
ROW_DIMENSION_GETTER(getExtLinesAlways, bool, extLinesAlways)
ROW_DIMENSION_GETTER(getDescDimParallel, bool, descDimParallel)
ROW_DIMENSION_GETTER(dimDirectionBar, bool, dimDirection)
ROW_DIMENSION_GETTER(getIsRegular, bool, isRegular)
ROW_DIMENSION_GETTER(getRatedDist, OdInt32, ratedDist)
ROW_DIMENSION_GETTER(getSuppressFirst, bool, suppressFirst)
ROW_DIMENSION_GETTER(getSuppressLast, bool, suppressLast)
ROW_DIMENSION_GETTER(schemeReclined, bool, !schemeIds.isEmpty())
ROW_DIMENSION_GETTER(getScaledExtLineVec, OdGeVector3d, extLineVec * extLineRatio)
ROW_DIMENSION_GETTER(getInsertPoint, OdGePoint3d, insertPoints.isEmpty() ? OdGePoint3d::kOrigin : insertPoints[0])
#undef ROW_DIMENSION_GETTER

void YlShBarRowDimension::getOuterIndices(OdArray<OdInt32>& indices) const {
  // The caller gets an array of its own: changing it does not change the dimension's indices.
  assertReadEnabled();
  indices = outerIndices;
}

void YlShBarRowDimension::getVisibilyArray(OdArray<OdInt32>& states) const {
  assertReadEnabled();
  states = visibilityArray;
}

// The caller gets the member itself, with no check of the open mode, and may write into it. The
// reference lives no longer than the dimension.
RowDimTempParam& YlShBarRowDimension::DP_getDimTempPar() { return dimTempPar; }

// Only the points move. segmentVecs, barExtentVecs and realDirVec keep their values, which suits a
// pure move; a matrix that turns or scales leaves them as they were.
void YlShBarRowDimension::transInsertPoints(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  for (OdGePoint3d& p : insertPoints) p.transformBy(matrix);
}

namespace {
// The loop does not stop at the first hit, so an id that occurs twice is replaced in both places.
// The order of the list is kept, which matters for barIds, where a single cut is found by its
// place.
bool replaceId(OdDbObjectIdArray& ids, const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  bool replaced = false;
  for (OdDbObjectId& id : ids)
    if (id == oldId) {
      id = newId;
      replaced = true;
    }
  return replaced;
}
}  // namespace

// The replacement is made in barIds, the list from which the calculation opens its cuts. False
// means the old id was not among them.
bool YlShBarRowDimension::changeDescriptionObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  assertWriteEnabled();
  return replaceId(barIds, oldId, newId);
}

// The number of ids stays the same, so schemeReclined answers as before the change.
bool YlShBarRowDimension::changeSummaryObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  assertWriteEnabled();
  return replaceId(schemeIds, oldId, newId);
}

// ---- description mask parts ----

DescString* YlShBarRowDimension::at(int index) {
  // The pointer leads to the part itself, not to a copy, and is null for an index outside the
  // mask.
  return index >= 0 && index < strings.length() ? &strings.partAt(index) : nullptr;
}
void YlShBarRowDimension::appendString(const DescString& part) { strings.appendCopy(part); }
// The index goes on unchecked and the list's own answer is returned, whereas setString and
// removeString test the range themselves and pass over a bad index in silence.
bool YlShBarRowDimension::InsertString(int index, const DescString& part) { return strings.insertAt(index, part); }
void YlShBarRowDimension::setString(int index, const DescString& part) {
  if (index >= 0 && index < strings.length()) strings.setAt(index, part);
}
void YlShBarRowDimension::removeString(int index) {
  if (index >= 0 && index < strings.length()) strings.removeAt(index);
}
void YlShBarRowDimension::removeAllStrings() { strings.removeAll(); }
int YlShBarRowDimension::stringCount() const { return strings.length(); }

// ---- small rules ----

bool YlShBarRowDimension::getCountPrefix(char16_t* text, int capacity) const {
  assertReadEnabled();
  // Three ids in a row give "3x". A single id, or a dimension of separate cuts, has no prefix and
  // leaves text untouched.
  if (!isARow || barIds.length() < 2 || !text || capacity <= 0) return false;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%dx", static_cast<int>(barIds.length()));
  // At most capacity - 1 characters are copied and a terminator is added, so "12x" with a capacity
  // of 3 becomes "12".
  lstrcpynW(text, win::utf8ToUtf16(buffer).c_str(), capacity);
  return true;
}

bool YlShBarRowDimension::drawTextDim() const {
  // Style 0 has no texts of its own, except when all bars are dimensioned with descType 6 or 7.
  return dimTextStyle > 0 || (dimAllBars && (descType == 6 || descType == 7));
}

// Styles 0 and 1 are also the ones for which DP_calculateSubRowSomeBars may put a point half way
// between two bars.
bool YlShBarRowDimension::dimIsAlternating() const { return dimTextStyle < 2; }

bool YlShBarRowDimension::drawStraightArc() const { return isStraightArc && !dimDirection; }

bool YlShBarRowDimension::includeBounces() const {
  // With all bars dimensioned the stretches count only if both first-and-last switches are on.
  // Otherwise they count by default: style 1 with both switches off gives true, style 3 with both
  // off gives false.
  if (dimAllBars && !(dimFirstAndLast && dimFirstAndLastDist)) return false;
  // The forced call does not ask includeBounces again, which keeps the two methods from calling
  // each other without end.
  if (dimTextStyle == 3 && !appendBounces(true)) return false;
  if (dimFirstAndLast && !dimFirstAndLastDist) return false;
  return true;
}

// True means the stretches become steps of their own; when includeBounces is true and this is
// false, they are added to the first and last step. With force only the switches are asked.
bool YlShBarRowDimension::appendBounces(bool force) const {
  return (force || includeBounces()) && (dimAllBars || (dimFirstAndLast && dimFirstAndLastDist));
}

bool YlShBarRowDimension::includeFirstBounce() const { return includeBounces() && firstDescribedBar == 0; }
// The far end goes by lastBarIsLast, while the near end compares the bar index with 0.
bool YlShBarRowDimension::includeLastBounce() const { return includeBounces() && lastBarIsLast; }

// The angle is changed in place by half a turn at most, so it is expected between 0 and 360
// degrees: 200 becomes 20, 130 becomes -50, and 90 stays.
void YlShBarRowDimension::correctTextAngle(double& angle) {
  // Between 120.5 and 300.5 degrees a text would read upside down.
  if (angle > 2.103121748653167 && angle < 5.244714402242961) angle -= M_PI;
}

// With textShift 2, textHeight 3 and an extension vector along +y, shift is (0, 2), half is (0,
// -1.5) and far is (0, -5). The last two point against the shift, and either may be null when it
// is not wanted.
void YlShBarRowDimension::getTextShiftVectors(OdGeVector3d& shift, OdGeVector3d* far, OdGeVector3d* half) const {
  OdGeVector3d v = extLineVec;
  // In an irregular row the extension lines need not stand square to the laying direction, so the
  // shift is taken across realDirVec, which has to be calculated by then.
  if (!isRegular) v = ProjectVectorOnDirection(v, TurnLeftAboutZ(realDirVec));
  if (!v.isZeroLength()) v.normalize();
  shift = v * textShift;
  // The shift keeps to the side on which the texts read upright.
  const double angle = OdGeVector3d::kXAxis.angleTo(shift, OdGeVector3d::kZAxis);
  // The limits are 30.5 and 210.5 degrees: a shift at 90 stays, while one at 0 or 270 is turned
  // round.
  if (angle < 0.5323254218582705 || angle > 3.673918075448064) shift = -shift;
  OdGeVector3d back = -shift;
  // A zero shift has no direction to normalise; half and far are then zero vectors too.
  if (!back.isZeroLength()) back.normalize();
  if (half) *half = back * (textHeight / 2.0);
  if (far) *far = back * (shift.length() + textHeight);
}
