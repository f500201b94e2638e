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

double toDrawing(double stored) {
  UnitsAndInputs units;
  units.rozmerTextuProNacteniAcad(&stored, nullptr);
  return stored;
}

double toStored(double drawing) {
  UnitsAndInputs units;
  units.rozmerTextuProUlozeniAcad(nullptr, &drawing);
  return drawing;
}

}  // namespace

void YlShBarRowDimension::readSettings() {
  const TZDataBarDraw* draw = CallGetDataBarDraw();
  const TZDataConcrete* concrete = CallGetDataConcrete();
  if (concrete) extLinesAlways = concrete->dataConcreteDim.ExtendLinealways;
  if (!draw) return;
  outerMark = draw->BoundaryMarkSide;
  innerMark = draw->BoundaryMarkMidl;
  dimTextStyle = draw->RowDimStyle;
  descType = draw->BarRowStyle;
  descDimParallel = draw->DescParallel == 0;
  dimAllBars = draw->BarRowDim == 1 && descType != 8 && descType != 9;
  dimFirstAndLast = draw->RowDimFirstAndLast;
  dimFirstAndLastDist = draw->RowDimFirstAndLastDist;
  if (!concrete) return;
  const TZDataConcreteDim& dim = concrete->dataConcreteDim;
  textHeight = toDrawing(dim.TextHeight);
  widthFactor = dim.WidthFactor;
  textAbove = dim.TextOverDimLine;
  textShift = toDrawing(dim.OffTextOverDimLine);
  markSize = toDrawing(dim.BoundaryMarkSize);
  extLineLen = toDrawing(dim.ExtensionLineLength);
  overLen = toDrawing(dim.ExtensionLineOver);
  minBounce = toDrawing(dim.ExtensionLineMinOff);
  textColor = static_cast<OdUInt16>(dim.TextColor);
  dimLineColor = static_cast<OdUInt16>(dim.DimLineColor);
  markColor = static_cast<OdUInt16>(dim.BoundaryMarkColor);
  extLineColor = static_cast<OdUInt16>(dim.ExtensionLineColor);
  GetTextStyleIdByName(dim.getDimTextStyle(), textStyleId);
}

void YlShBarRowDimension::changeSettings() const {
  assertReadEnabled();
  TZDataConcrete record;
  CallGetConcreteSettings(record);
  TZDataBarDraw& draw = record.dataBarDraw;
  draw.BoundaryMarkSide = outerMark;
  draw.BoundaryMarkMidl = innerMark;
  draw.RowDimStyle = dimTextStyle;
  draw.BarRowStyle = descType;
  draw.DescParallel = descDimParallel ? 0 : 1;
  draw.BarRowDim = dimAllBars ? 1 : 0;
  TZDataConcreteDim& dim = record.dataConcreteDim;
  dim.TextHeight = toStored(textHeight);
  dim.WidthFactor = widthFactor;
  dim.TextOverDimLine = textAbove;
  dim.OffTextOverDimLine = toStored(textShift);
  dim.BoundaryMarkSize = toStored(markSize);
  dim.ExtensionLineLength = toStored(extLineLen);
  dim.ExtensionLineOver = toStored(overLen);
  dim.ExtensionLineMinOff = toStored(minBounce);
  dim.TextColor = textColor;
  dim.DimLineColor = dimLineColor;
  dim.BoundaryMarkColor = markColor;
  dim.ExtensionLineColor = extLineColor;
  OdDbObjectPtr object;
  if (textStyleId.openObject(object, OdDb::kForRead) == eOk)
    if (const OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(object).get())
      dim.setDimTextStyle(style->getName().c_str());
  CallSetConcreteSettings(record);
}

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

void YlShBarRowDimension::makeTextStyle() {
  textStyle = OdGiTextStyle();
  if (!textStyleId.isNull()) {
    giFromDbTextStyle(textStyleId, textStyle);
  } else if (OdDbHostAppServices* services = oddbHostAppServices()) {
    if (OdDbDatabase* db = services->workingDatabase()) giFromDbTextStyle(db->getTextStyleStandardId(), textStyle);
  }
  textStyle.setXScale(widthFactor);
  textStyle.setTextSize(textHeight);
}

// ---- accessors ----

#define ROW_DIMENSION_SETTER(name, type, member, stored) \
  void YlShBarRowDimension::name(type value) {           \
    assertWriteEnabled();                                \
    member = stored;                                     \
  }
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

#define ROW_DIMENSION_GETTER(name, type, value) \
  type YlShBarRowDimension::name() const {      \
    assertReadEnabled();                        \
    return value;                               \
  }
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
  assertReadEnabled();
  indices = outerIndices;
}

void YlShBarRowDimension::getVisibilyArray(OdArray<OdInt32>& states) const {
  assertReadEnabled();
  states = visibilityArray;
}

RowDimTempParam& YlShBarRowDimension::DP_getDimTempPar() { return dimTempPar; }

void YlShBarRowDimension::transInsertPoints(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  for (OdGePoint3d& p : insertPoints) p.transformBy(matrix);
}

namespace {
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

bool YlShBarRowDimension::changeDescriptionObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  assertWriteEnabled();
  return replaceId(barIds, oldId, newId);
}

bool YlShBarRowDimension::changeSummaryObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  assertWriteEnabled();
  return replaceId(schemeIds, oldId, newId);
}

// ---- description mask parts ----

DescString* YlShBarRowDimension::at(int index) {
  return index >= 0 && index < strings.length() ? &strings.partAt(index) : nullptr;
}
void YlShBarRowDimension::appendString(const DescString& part) { strings.appendCopy(part); }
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
  if (!isARow || barIds.length() < 2 || !text || capacity <= 0) return false;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%dx", static_cast<int>(barIds.length()));
  lstrcpynW(text, win::utf8ToUtf16(buffer).c_str(), capacity);
  return true;
}

bool YlShBarRowDimension::drawTextDim() const {
  return dimTextStyle > 0 || (dimAllBars && (descType == 6 || descType == 7));
}

bool YlShBarRowDimension::dimIsAlternating() const { return dimTextStyle < 2; }

bool YlShBarRowDimension::drawStraightArc() const { return isStraightArc && !dimDirection; }

bool YlShBarRowDimension::includeBounces() const {
  if (dimAllBars && !(dimFirstAndLast && dimFirstAndLastDist)) return false;
  if (dimTextStyle == 3 && !appendBounces(true)) return false;
  if (dimFirstAndLast && !dimFirstAndLastDist) return false;
  return true;
}

bool YlShBarRowDimension::appendBounces(bool force) const {
  return (force || includeBounces()) && (dimAllBars || (dimFirstAndLast && dimFirstAndLastDist));
}

bool YlShBarRowDimension::includeFirstBounce() const { return includeBounces() && firstDescribedBar == 0; }
bool YlShBarRowDimension::includeLastBounce() const { return includeBounces() && lastBarIsLast; }

void YlShBarRowDimension::correctTextAngle(double& angle) {
  // Between 120.5 and 300.5 degrees a text would read upside down.
  if (angle > 2.103121748653167 && angle < 5.244714402242961) angle -= M_PI;
}

void YlShBarRowDimension::getTextShiftVectors(OdGeVector3d& shift, OdGeVector3d* far, OdGeVector3d* half) const {
  OdGeVector3d v = extLineVec;
  if (!isRegular) v = ProjectVectorOnDirection(v, TurnLeftAboutZ(realDirVec));
  if (!v.isZeroLength()) v.normalize();
  shift = v * textShift;
  // The shift keeps to the side on which the texts read upright.
  const double angle = OdGeVector3d::kXAxis.angleTo(shift, OdGeVector3d::kZAxis);
  if (angle < 0.5323254218582705 || angle > 3.673918075448064) shift = -shift;
  OdGeVector3d back = -shift;
  if (!back.isZeroLength()) back.normalize();
  if (half) *half = back * (textHeight / 2.0);
  if (far) *far = back * (shift.length() + textHeight);
}
