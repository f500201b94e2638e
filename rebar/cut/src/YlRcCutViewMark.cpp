/*
 * Implements a cut line mark as a drawing entity: two end points, a symbol and a text label at
 * each end, and a depth vector that tells which side the cut looks to. Inputs, derived directions
 * and label positions sit together in m_filed; the constructor and setCutViewEditData fill the
 * inputs, bind the line types and run solveMark last, since it reads them. Drawing only reads
 * those results, and viewport display, saveAs and explode share makeDraw. The mark also stores the
 * ids of an owner view and a cut view, which subErase keeps informed when the mark is erased or
 * restored.
 */
#include "ExplodeTraits.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewReactors.h"

#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "BarVectors.h"
#include "CCutViewData.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "MeasureTextSize.h"
#include "OdError.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "YlRcCutView.h"
#include "YlRcDraw.h"
#include "YlTzTextStyle.h"
#include "sds.h"

// Proxy flags 125: erase, colour, layer, linetype, linetype scale and visibility may change on a proxy.
ODRX_DXF_DEFINE_MEMBERS(YlRcCutViewMark, YlRcEntity, DBOBJECT_CONSTR, 31, 2, 125, u"YLRCCUTVIEWMARK",
                        u"YlRcCutViewMark | Description: MOBREL+ RC")

namespace {
// Written first in the mark's own part of the record; dwgInFields reads it only to keep its place
// in the stream and doesn't compare it.
constexpr OdInt32 kLevelMarker = 31;
// The newest record layout this code reads: dwgInFields answers a higher number with eMakeMeProxy.
constexpr OdInt32 kMarkVersion = 2;
// The key word of cut line marks in the layer standard.
constexpr int kMarkKeyWord = 14;
// "Object not in Database": a line type the drawing does not hold. Nobody reads it.
constexpr OdResult kLineTypeMissing = static_cast<OdResult>(138);
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
// Wide enough that directions which have passed through sds_polar or an intersection, and carry
// rounding errors, still count as parallel, perpendicular or codirectional in solveMark.
const OdGeTol kSideTol(1e-4, 1e-4);

// A text into a fixed buffer, cut at the buffer's end (a null text is empty).
void copyText(const char16_t* text, char16_t (&buffer)[YlRcCutViewMark::kTextCapacity]) {
  int length = 0;
  if (text)
    while (length < YlRcCutViewMark::kTextCapacity - 1 && text[length]) ++length;
  for (int i = 0; i < length; ++i) buffer[i] = text[i];
  buffer[length] = 0;
}

// A text of an edit record, which need not end within its buffer.
OdString recordText(const char16_t (&text)[CCutViewData::kTextLength]) {
  // The scan stops at the buffer's end, and the length is passed on explicitly, so a text that
  // fills all of its buffer without a terminator is still taken whole.
  int length = 0;
  while (length < CCutViewData::kTextLength && text[length]) ++length;
  return OdString(text, length);
}

// A mark whose line points coincide has no direction: its pieces collapse onto the points.
OdGeVector3d unit(const OdGeVector3d& v) {
  OdGeVector3d copy = v, out;
  return SafeUnitVector(out, copy);
}

// Angle from the X axis about Z, 0 to 2 pi.
double angleAboutZ(const OdGeVector3d& v) { return OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis); }

// Unit vector at an angle in radians from the X axis, found by stepping 1000 units from the point
// and normalising the difference. An angle of kHalfPi gives (0, 1, 0).
OdGeVector3d polarUnit(const OdGePoint3d& from, double angle) {
  sds_point base = {from.x, from.y, from.z}, to;
  sds_polar(base, angle, 1000.0, to);
  return unit(OdGePoint3d(to[0], to[1], to[2]) - from);
}

// True for symbols that drawSymbol places at negative y in its frame, on the side of the line away
// from the depth. solveMark then swaps its label offsets, so that the labels stand on the same
// side as the symbol. A new symbol of that kind needs a case in both places.
bool isFarSideSymbol(OdInt16 symbol) {
  switch (symbol) {
    case TZMark::kArrowFar: case TZMark::kHalfArrowFar: case TZMark::kFilledTriangle: case TZMark::kTriangle:
    case TZMark::kFilledTriangleShaft: case TZMark::kTriangleShaft:
      return true;
    default:
      return false;
  }
}

}  // namespace

YlRcCutViewMark::YlRcCutViewMark() = default;

// Z is dropped from both points, so the mark lies in the plane z = 0. Null texts leave the
// defaults of their fields. The line type name has to be copied before setLineTypeId looks it up,
// and solveMark comes last because it needs the points, depth, symbol and text sizes.
YlRcCutViewMark::YlRcCutViewMark(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, double lineLength,
                                 double lineThickness, bool lineContinuous, const OdGeVector3d& depth,
                                 const OdChar* lineType, TZMark::MarkSymbol symbol, double symbolLength,
                                 const OdChar* text, const OdChar* textStyle, double textHeight, double textWidth,
                                 TZMark::TextAngle textAngle, const OdChar* layer, const OdDbObjectId& ownerId) {
  Filed& f = m_filed;
  setMarkLayer(layer, true);
  f.ownerId = ownerId;
  f.linePoints[0] = OdGePoint3d(firstPoint.x, firstPoint.y, 0.0);
  f.linePoints[1] = OdGePoint3d(secondPoint.x, secondPoint.y, 0.0);
  // The line runs from left to right.
  const sds_point from = {f.linePoints[0].x, f.linePoints[0].y, 0.0}, to = {f.linePoints[1].x, f.linePoints[1].y, 0.0};
  const double angle = sds_angle(from, to);
  // Only lines that point strictly left are turned. From (10, 0) to (0, 0) the angle is pi, so the
  // points change places; a line at exactly 90 or 270 degrees keeps its order. The depth is an
  // absolute vector and is not affected.
  if (angle > kHalfPi && angle < 3.0 * kHalfPi) std::swap(f.linePoints[0], f.linePoints[1]);
  f.lineThickness = lineThickness;
  f.lineLength = lineLength;
  f.depth = depth;
  if (lineType) copyText(lineType, f.lineType);
  setLineTypeId();
  f.lineContinuous = lineContinuous;
  f.markSymbol = static_cast<OdInt16>(symbol);
  f.symbolLength = symbolLength;
  if (text) copyText(text, f.text);
  f.textHeight = textHeight;
  f.textWidth = textWidth;
  f.textAngle = static_cast<OdInt16>(textAngle);
  if (textStyle) copyText(textStyle, f.textStyle);
  solveMark(true);
}

double YlRcCutViewMark::getLineLength() const {
  assertReadEnabled();
  return m_filed.lineLength;
}

void YlRcCutViewMark::getLinePoints(OdGePoint3d& first, OdGePoint3d& second) const {
  assertReadEnabled();
  first = m_filed.linePoints[0];
  second = m_filed.linePoints[1];
}

double YlRcCutViewMark::getLineThickness() const {
  assertReadEnabled();
  return m_filed.lineThickness;
}

const OdChar* YlRcCutViewMark::getLineType() const {
  assertReadEnabled();
  return m_filed.lineType;
}

bool YlRcCutViewMark::getMarkNoTransformBy() const { return m_noTransformOnce; }
// The flag lies outside m_filed: it is not written to the record, and neither accessor asks for
// the entity to be open.
void YlRcCutViewMark::setMarkNoTransformBy(bool once) { m_noTransformOnce = once; }

TZMark::MarkSymbol YlRcCutViewMark::getMarkSymbol() const {
  assertReadEnabled();
  return static_cast<TZMark::MarkSymbol>(m_filed.markSymbol);
}

double YlRcCutViewMark::getSymbolLength() const {
  assertReadEnabled();
  return m_filed.symbolLength;
}

TZMark::TextAngle YlRcCutViewMark::getTextAngle() const {
  assertReadEnabled();
  return static_cast<TZMark::TextAngle>(m_filed.textAngle);
}

double YlRcCutViewMark::getTextHeight() const {
  assertReadEnabled();
  return m_filed.textHeight;
}

double YlRcCutViewMark::getTextWidth() const {
  assertReadEnabled();
  return m_filed.textWidth;
}

const OdChar* YlRcCutViewMark::getTextStyle() const {
  assertReadEnabled();
  return m_filed.textStyle;
}

bool YlRcCutViewMark::isLineCont() const {
  assertReadEnabled();
  return m_filed.lineContinuous;
}

// A counter, so calls may nest, each push with its own pop. While it is above zero, subErase skips
// its selection test and lets the mark be erased without its views being selected.
void YlRcCutViewMark::pushEraseCheck() { ++m_eraseCheckDepth; }
void YlRcCutViewMark::popEraseCheck() { --m_eraseCheckDepth; }

OdDbObjectId YlRcCutViewMark::getMarkCutId() const {
  assertReadEnabled();
  return m_filed.cutId;
}

void YlRcCutViewMark::setMarkCutId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_filed.cutId = id;
}

OdDbObjectId YlRcCutViewMark::getMarkOwnerId() const {
  assertReadEnabled();
  return m_filed.ownerId;
}

void YlRcCutViewMark::setMarkOwnerId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_filed.ownerId = id;
}

void YlRcCutViewMark::setVisibility(bool mark, bool symbol, bool text) {
  m_filed.visible = mark;
  m_filed.symbolVisible = symbol;
  m_filed.textVisible = text;
}

// The two part flags are optional outputs and may be null; the return value is the switch for the
// whole mark, which makeDraw tests before either of them.
bool YlRcCutViewMark::getVisibility(bool* symbol, bool* text) const {
  assertReadEnabled();
  if (symbol) *symbol = m_filed.symbolVisible;
  if (text) *text = m_filed.textVisible;
  return m_filed.visible;
}

void YlRcCutViewMark::setText(const OdChar* text) {
  copyText(text, m_filed.text);
  // Only the directions are solved again. The label positions stay where the last full solve put
  // them, even if the new text has another width.
  solveMark(false);
}

const OdChar* YlRcCutViewMark::getText() const {
  assertReadEnabled();
  return m_filed.text;
}

OdResult YlRcCutViewMark::setMarkLayer(const OdChar* layerName, bool doSubents) {
  OdDbObjectId layer;
  {
    // Turns the name and the key word into a concrete layer. The inner block ends the helper's
    // life before the entity's layer is set.
    TZConcreteLayer standard;
    layer = standard.makeConcreteLayer(layerName, kMarkKeyWord, 0, nullptr);
  }
  try {
    // The qualified call goes straight to the base class, past this class's own setLayer and its
    // write check. An error thrown here reaches the caller as a result code.
    OdDbEntity::setLayer(layer, doSubents);
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}

// Takes over the appearance from an edit record; end points, depth and label text are not touched.
// As in the constructor, the line type is bound after its name is copied, and the labels are
// placed last.
void YlRcCutViewMark::setCutViewEditData(const CCutViewData* data) {
  assertWriteEnabled();
  Filed& f = m_filed;
  setVisibility(data->markVisible, data->markVisible2, data->markVisible3);
  f.lineContinuous = data->markLineContinuous;
  copyText(recordText(data->markLineType).c_str(), f.lineType);
  setMarkLayer(recordText(data->markLayer).c_str(), true);
  f.lineThickness = data->markLineThickness;
  f.lineLength = data->markLineLength;
  f.markSymbol = static_cast<OdInt16>(data->markSymbol);
  f.symbolLength = data->markSymbolLength;
  f.textAngle = static_cast<OdInt16>(data->markTextAngle);
  copyText(recordText(data->markTextStyle).c_str(), f.textStyle);
  f.textHeight = data->markTextHeight;
  f.textWidth = data->markTextWidth;
  setLineTypeId();
  solveMark(true);
}

// ---- solving

OdGeVector3d YlRcCutViewMark::uprightDirection() const {
  // The line's direction, turned so that text along it can be read. It is first made to point
  // upward, then turned round if it leans 95 degrees or more from the X axis, so results lie from
  // -85 up to just under 95 degrees. From (0, 10) to (10, 0): (10, -10) becomes (-10, 10), which
  // is at 135 degrees, and so returns to (10, -10). The length stays that of the line.
  const OdGePoint3d& p1 = m_filed.linePoints[0];
  const OdGePoint3d& p2 = m_filed.linePoints[1];
  OdGeVector3d up(p2.x - p1.x, p2.y - p1.y, 0.0);
  if (p1.y > p2.y) up.negate();
  if (up.angleTo(OdGeVector3d::kXAxis) >= 1.6580627893946132) up.negate();
  return up;
}

void YlRcCutViewMark::setTextDirection(TZMark::TextAngle) {
  // The choice rests on the stored m_filed.textAngle, not on the argument, so the field must be
  // set before the call. The default case also needs the line points. Its vector is not
  // normalised, unlike the two axes.
  switch (m_filed.textAngle) {
    case TZMark::kTextHorizontal: m_filed.textDirection = OdGeVector3d::kXAxis; break;
    case TZMark::kTextVertical: m_filed.textDirection = OdGeVector3d::kYAxis; break;
    default: m_filed.textDirection = uprightDirection(); break;
  }
}

OdDbDatabase* YlRcCutViewMark::drawingDatabase() const {
  // A mark that is still being built or placed belongs to no drawing yet; its line types are then
  // looked up in the working one.
  OdDbDatabase* db = database();
  return db ? db : oddbHostAppServices()->workingDatabase();
}

OdResult YlRcCutViewMark::setLineTypeId() { return bindLineTypes(drawingDatabase()); }

OdResult YlRcCutViewMark::bindLineTypes(OdDbDatabase* db) {
  if (!db) return eNullObjectPointer;
  OdDbObjectPtr object;
  const OdResult opened = db->getLinetypeTableId().openObject(object, OdDb::kForRead);
  // The raw pointer stays valid because object holds the open table until the function returns.
  OdDbLinetypeTable* table = OdDbLinetypeTable::cast(object).get();
  if (opened != eOk || !table) return opened != eOk ? opened : eNotThatKindOfClass;
  // While the table's ids are being remapped a lookup by name can't be relied on, so the ids held
  // so far are kept and this counts as success.
  if (table->isOdDbObjectIdsInFlux()) return eOk;
  OdResult result = eOk;
  const OdDbObjectId continuous = table->getAt(OdString(u"CONTINUOUS"));
  // Both lookups run even if the first one fails. A name that isn't found leaves the id held
  // before in place and only changes the result.
  if (continuous.isNull()) result = kLineTypeMissing;
  else m_continuousLineTypeId = continuous;
  const OdDbObjectId lineType = table->getAt(OdString(m_filed.lineType));
  if (lineType.isNull()) result = kLineTypeMissing;
  else m_filed.lineTypeId = lineType;
  return result;
}

// Without placeTexts only the line and text directions are refreshed. With it, the labels are
// placed in steps: measure the text, find the side of the line, choose an offset across it, shift
// along it past the symbol, and finally let keepLabelsAtTheirEnds deal with short lines.
void YlRcCutViewMark::solveMark(bool placeTexts) {
  Filed& f = m_filed;
  const OdGePoint3d p1 = f.linePoints[0], p2 = f.linePoints[1];
  f.lineDirection = p2 - p1;
  setTextDirection(static_cast<TZMark::TextAngle>(f.textAngle));
  if (!placeTexts) return;
  // Measured with the kit's default font: the style names its record but loads no font from it.
  OdGiTextStyle measuring;
  measuring.setTextSize(f.textHeight);
  measuring.setXScale(f.textWidth);
  measuring.setStyleName(OdString(f.textStyle));

  f.textPositions[0] = p1;
  f.textPositions[1] = p2;
  const double a = angleAboutZ(f.textDirection);
  const OdGeVector3d textUp = polarUnit(p1, a + kHalfPi);

  OdGePoint2d size;
  MeasureTextSize(size, measuring, f.text, true, -1, false);
  const int length = static_cast<int>(std::char_traits<char16_t>::length(f.text));
  // Mean width of one character, the unit for gaps along the line: a text of 4 characters
  // measuring 10 gives 2.5. An empty text has no characters to divide by and takes the measured
  // width as it is.
  const double w = length > 0 ? size.x / length : size.x;
  const double hm = size.y;
  const double h = f.textHeight;
  const bool acrossLine = f.textAngle == TZMark::kTextHorizontal || f.textAngle == TZMark::kTextVertical;

  // The side of the labels: the normal of the line on the side of textUp.
  OdGeVector3d side = textUp;
  if (acrossLine) {
    // Drops a perpendicular from a point one text height above p1 onto the line; from its foot
    // back to the point is the line's normal on the text's upper side. Both lines are extended, so
    // a foot beyond the end still counts. If there is no crossing, side remains textUp.
    const OdGePoint3d q = p1 + textUp * h;
    const sds_point from = {p1.x, p1.y, p1.z}, to = {p2.x, p2.y, p2.z};
    const OdGeVector3d across = polarUnit(q, sds_angle(from, to) + kHalfPi);
    OdDbLinePtr cutLine = OdDbLine::createObject();
    cutLine->setStartPoint(p1);
    cutLine->setEndPoint(p2);
    OdDbLinePtr perpendicular = OdDbLine::createObject();
    perpendicular->setStartPoint(q);
    perpendicular->setEndPoint(q + across * 1000.0);
    OdGePoint3dArray crossings;
    if (cutLine->intersectWith(perpendicular.get(), OdDb::kExtendBoth, crossings) == eOk && !crossings.isEmpty()) {
      const OdGeVector3d towards = q - crossings[0];
      // When the text's up direction runs along the line, as with horizontal text on a vertical
      // line, the point lies on the line and gives no normal. The text direction itself then
      // serves as the side.
      side = towards.length() > 0.001 ? towards.normal() : polarUnit(p1, a);
    }
  }
  // A text position is the label's lower left corner. Above the line a gap of 0.3 heights is
  // enough; below it the text's own height is added. With h = 2.5 the offsets are 0.75 and -3.25,
  // and both leave 0.75 between text and line.
  OdGeVector3d nearSide = side * h * 0.3, farSide = side * h * -1.3;
  // On a slanted line, level or upright text would cut the line with a corner at the small gap, so
  // the near offset grows by one text height.
  if (acrossLine && !f.depth.isParallelTo(textUp, kSideTol) && !f.depth.isPerpendicularTo(textUp, kSideTol))
    nearSide = side * h * 1.3;
  if (isFarSideSymbol(f.markSymbol)) std::swap(nearSide, farSide);
  // Picks the offset that puts the labels on the depth side, whichever way the text's up direction
  // points; for far side symbols the swap above reverses this.
  const OdGeVector3d offset = f.depth.isCodirectionalTo(side, kSideTol) ? nearSide : farSide;

  const OdGeVector3d u = unit(f.textPositions[1] - f.textPositions[0]);
  const double s = f.symbolLength;
  const double lineAngle = angleAboutZ(f.lineDirection);
  const bool alongUpright = u.isCodirectionalTo(uprightDirection());
  if (f.textAngle == TZMark::kTextVertical) {
    // The spacing uses the text dimension that lies along the line: character width if the line
    // runs within 22.5 degrees of straight up, otherwise text height.
    const double c = lineAngle > 1.1780972450961724 && lineAngle < 1.9634954084936207 ? w : hm;
    const OdGeVector3d shift = u * (s / 2.0 + 1.5 * c);
    f.textPositions[0] = p1 + shift + offset;
    f.textPositions[1] = p2 - shift + offset;
  } else if (f.textAngle == TZMark::kTextHorizontal) {
    const double c = lineAngle > 0.7853981633974483 && lineAngle < 2.356194490192345 ? hm : w;
    // The shift clears half the symbol plus two characters; back makes up for text growing from
    // its left corner. On a level line to the right with s = 10 and c = 2, the first label starts
    // 7 after p1 and the second 9 before p2, so a label one character wide leaves 7 free at either
    // end.
    const OdGeVector3d shift = u * (s / 2.0 + 2.0 * c), back = u * c;
    f.textPositions[0] = alongUpright ? p1 - back + shift + offset : p1 + shift + offset;
    f.textPositions[1] = alongUpright ? p2 - shift + offset : p2 + back - shift + offset;
  } else {
    const OdGeVector3d shift = u * (s / 2.0 + 2.0 * w), back = unit(f.textDirection) * w;
    f.textPositions[0] = alongUpright ? p1 - back + shift + offset : p1 + shift + offset;
    f.textPositions[1] = alongUpright ? p2 - shift + offset : p2 - back - shift + offset;
  }
  keepLabelsAtTheirEnds(u, w > 0.0 ? w : h, OdGePoint2d(size.x, hm));
}

void YlRcCutViewMark::keepLabelsAtTheirEnds(const OdGeVector3d& u, double gap, const OdGePoint2d& size) {
  // On a line too short for the shift beside its symbols each label would pass the middle and lie on the
  // other, or cross it: the labels then stand beyond the line's ends, each at its own.
  Filed& f = m_filed;
  // With coinciding end points there is no direction to move along, so the labels stay as solved.
  if (u.isZeroLength()) return;
  const OdGePoint3d& p1 = f.linePoints[0];
  const double length = (f.linePoints[1] - p1).dotProduct(u);
  const OdGeVector3d along = unit(f.textDirection);
  const OdGeVector3d up = OdGeVector3d::kZAxis.crossProduct(along);
  // Projects the four corners of a label's box onto the line and gives their range as distances
  // from p1. Taking all corners makes this right for text at any angle to the line.
  auto span = [&](const OdGePoint3d& at, double& low, double& high) {
    low = HUGE_VAL, high = -HUGE_VAL;
    for (const OdGeVector3d& corner : {OdGeVector3d(), along * size.x, up * size.y, along * size.x + up * size.y}) {
      const double v = (at + corner - p1).dotProduct(u);
      low = std::min(low, v), high = std::max(high, v);
    }
  };
  double low0, high0, low1, high1;
  span(f.textPositions[0], low0, high0);
  span(f.textPositions[1], low1, high1);
  // Nothing moves if each label stays within its own half; the small tolerance lets one touch the
  // middle. Labels 2 wide at 7 to 9 and 11 to 13 fit on a line of 20.
  if (high0 <= low1 && high0 <= length / 2.0 + 1e-9 && low1 >= length / 2.0 - 1e-9) return;
  // Moves along the line only, so the offset across it is kept. On a line of 16 with gap 2, both
  // labels span 7 to 9 and pass the middle at 8: the first goes to -4 to -2, the second to 18 to
  // 20.
  f.textPositions[0] -= u * (high0 + gap);
  f.textPositions[1] += u * (length + gap - low1);
}

// ---- drawing

void YlRcCutViewMark::makeDraw(YlRcDraw* draw) const {
  assertReadEnabled();
  if (!m_filed.visible) return;
  // Numbers are given to visible parts only: symbol, text and line get 1, 2 and 3, but the line
  // gets 1 if the other two are hidden. Code that interprets a picked marker has to take the
  // visibility flags into account.
  OdGsMarker marker = 1;
  if (m_filed.symbolVisible) {
    draw->subEntityTraits().setSelectionMarker(marker);
    drawSymbol(draw);
    ++marker;
  }
  if (m_filed.textVisible) {
    draw->subEntityTraits().setSelectionMarker(marker);
    drawText(draw);
    ++marker;
  }
  // Only while it is placed, before it is in a drawing.
  if (objectId().isNull()) drawDepth(draw);
  draw->subEntityTraits().setSelectionMarker(marker);
  drawLine(draw);
}

void YlRcCutViewMark::drawLine(YlRcDraw* draw) const {
  const Filed& f = m_filed;
  OdDbPolylinePtr stroke = OdDbPolyline::createObject();
  stroke->setConstantWidth(f.lineThickness);
  stroke->setNormal(OdGeVector3d::kZAxis);
  stroke->setLinetypeScale(f.linetypeScale);
  if (!layerId().isNull()) stroke->setLayer(layerId());
  // A drawable drawn inside another sets its own traits: the stroke carries the line type itself.
  if (!f.lineTypeId.isNull()) stroke->setLinetype(f.lineTypeId);
  draw->subEntityTraits().setLineType(f.lineTypeId);
  draw->subEntityTraits().setFillType(kOdGiFillAlways);
  const OdGePoint3d& p1 = f.linePoints[0];
  const OdGePoint3d& p2 = f.linePoints[1];
  if (f.lineContinuous) {
    stroke->addVertexAt(0, OdGePoint2d(p1.x, p1.y), 0.0, -1.0, -1.0);
    stroke->addVertexAt(1, OdGePoint2d(p2.x, p2.y), 0.0, -1.0, -1.0);
    draw->draw(stroke.get());
    return;
  }
  // A line that is not continuous is drawn as two strokes, each running inward from its end. With
  // end points at 0 and 100 and a line length of 10 they cover 0 to 10 and 90 to 100.
  const OdGeVector3d along = unit(f.lineDirection) * f.lineLength;
  const OdGePoint3d firstEnd = p1 + along, secondStart = p2 - along;
  stroke->addVertexAt(0, OdGePoint2d(p1.x, p1.y), 0.0, -1.0, -1.0);
  stroke->addVertexAt(1, OdGePoint2d(firstEnd.x, firstEnd.y), 0.0, -1.0, -1.0);
  draw->draw(stroke.get());
  // The clone takes over width, normal, layer and line type, so only its two vertices have to be
  // moved.
  OdDbPolylinePtr second = OdDbPolyline::cast(stroke->clone());
  second->setPointAt(0, OdGePoint2d(secondStart.x, secondStart.y));
  second->setPointAt(1, OdGePoint2d(p2.x, p2.y));
  draw->draw(second.get());
}

void YlRcCutViewMark::drawSymbol(YlRcDraw* draw) const {
  const Filed& f = m_filed;
  // Symbols keep a continuous line, whatever line type the mark has, so that their short strokes
  // are not broken up.
  draw->subEntityTraits().setLineType(m_continuousLineTypeId);
  const double s = f.symbolLength;
  const OdGeVector3d u = unit(f.lineDirection);
  const OdGePoint3d firstAnchor = f.linePoints[0] + u * (s / 2.0);
  const OdGePoint3d secondAnchor = f.linePoints[1] - u * (s / 2.0);
  // The shape's frame: x along the line, y to the depth side (mirrored across the line when the depth lies
  // on its right), the second end's mirrored along the line so that half arrows face outward at both ends.
  // The signed angle: a line pointing left (as its grips allow) turns the frame past a half turn.
  OdGeMatrix3d frame = OdGeMatrix3d::rotation(
      kHalfPi - f.lineDirection.angleTo(OdGeVector3d::kYAxis, OdGeVector3d::kZAxis), OdGeVector3d::kZAxis);
  if (!f.lineDirection.crossProduct(f.depth).isCodirectionalTo(OdGeVector3d::kZAxis))
    frame *= OdGeMatrix3d::rotation(kPi, OdGeVector3d::kXAxis);
  // The matrices act from right to left: shape to frame, then to its anchor. The second end is
  // first turned about its own Y axis, which reverses x and leaves y on the same side of the line.
  const OdGeMatrix3d first = OdGeMatrix3d::translation(firstAnchor - OdGePoint3d::kOrigin) * frame;
  const OdGeMatrix3d second = OdGeMatrix3d::translation(secondAnchor - OdGePoint3d::kOrigin) * frame *
                              OdGeMatrix3d::rotation(kPi, OdGeVector3d::kYAxis);

  // Heads are s/3 long and s/6 to each side. c is half the line's thickness and keeps shapes that
  // touch the line at its edge instead of its axis.
  const double a = s / 6.0, b = s / 3.0, c = f.lineThickness / 2.0;
  // Half the side of an equilateral triangle of height s/3. For s = 6 the height is 2 and r about
  // 1.155, which gives a side of 2.309.
  const double r = std::sqrt(4.0 * s * s / 27.0) / 2.0;
  OdGePoint3d shape[3];
  OdGePoint3d shaft[2];
  bool hasShaft = false, polygon = false;
  OdGiFillType fill = kOdGiFillAlways;
  switch (f.markSymbol) {
    case TZMark::kOpenArrow:
      shape[0].set(-a, -a - c, 0); shape[1].set(0, s + c, 0); shape[2].set(a, -a - c, 0);
      break;
    case TZMark::kArrow:
      shape[0].set(-a, s - b, 0); shape[1].set(0, s, 0); shape[2].set(a, s - b, 0);
      shaft[0].set(0, s, 0); shaft[1].set(0, 0, 0);
      hasShaft = true;
      break;
    case TZMark::kArrowFar:
      shape[0].set(-a, -b - c, 0); shape[1].set(0, -c, 0); shape[2].set(a, -b - c, 0);
      shaft[0].set(0, -s - c, 0); shaft[1].set(0, -c, 0);
      hasShaft = true;
      break;
    case TZMark::kHalfArrow:
      // Barb, tip and shaft form one polyline, so no separate shaft is needed.
      shape[0].set(-a, s - b, 0); shape[1].set(0, s, 0); shape[2].set(0, 0, 0);
      break;
    case TZMark::kHalfArrowFar:
      shape[0].set(-a, -b - c, 0); shape[1].set(0, -c, 0); shape[2].set(0, -s - c, 0);
      break;
    case TZMark::kFilledTriangle: case TZMark::kTriangle:
    case TZMark::kFilledTriangleShaft: case TZMark::kTriangleShaft:
      shape[0].set(-r, -b - c, 0); shape[1].set(0, -c, 0); shape[2].set(r, -b - c, 0);
      polygon = true;
      fill = f.markSymbol == TZMark::kFilledTriangle || f.markSymbol == TZMark::kFilledTriangleShaft ? kOdGiFillAlways
                                                                                                    : kOdGiFillNever;
      hasShaft = f.markSymbol == TZMark::kFilledTriangleShaft || f.markSymbol == TZMark::kTriangleShaft;
      // The shaft stops at the triangle's base, so it does not show inside a triangle without
      // fill.
      shaft[0].set(0, -s - c, 0); shaft[1].set(0, -b - c, 0);
      break;
    default:  // all three at the anchor: nothing to see
      break;
  }
  for (const OdGeMatrix3d* end : {&first, &second}) {
    OdGePoint3d placed[3];
    for (int i = 0; i < 3; ++i) placed[i] = *end * shape[i];
    if (polygon) {
      // The fill stays set for what is drawn next.
      draw->subEntityTraits().setFillType(fill);
      draw->polygon(3, placed);
    } else {
      draw->polyline(3, placed);
    }
  }
  if (!hasShaft) return;
  for (const OdGeMatrix3d* end : {&first, &second}) {
    const OdGePoint3d placed[2] = {*end * shaft[0], *end * shaft[1]};
    draw->polyline(2, placed);
  }
}

void YlRcCutViewMark::drawText(YlRcDraw* draw) const {
  const Filed& f = m_filed;
  // Drawn in the style record's font, with the record's id.
  const OdDbObjectId styleId = TextStyleIdOrNull(f.textStyle, oddbHostAppServices()->workingDatabase());
  OdGiTextStyle style;
  GiTextStyleFromId(style, styleId);
  // Set after the style record has been loaded, so that the mark's own height and width factor
  // hold.
  style.setTextSize(f.textHeight);
  style.setXScale(f.textWidth);
  const OdString text(f.text);
  for (const OdGePoint3d& at : f.textPositions)
    draw->text(at, OdGeVector3d::kZAxis, f.textDirection, text, -1, false, &style, styleId);
}

void YlRcCutViewMark::drawDepth(YlRcDraw* draw) const {
  const Filed& f = m_filed;
  draw->subEntityTraits().setLineType(m_continuousLineTypeId);
  draw->subEntityTraits().setColor(2);
  // Three sides of the area the cut covers; the fourth is the mark's own line.
  const OdGePoint3d outline[4] = {f.linePoints[0], f.linePoints[0] + f.depth, f.linePoints[1] + f.depth,
                                  f.linePoints[1]};
  draw->polyline(4, outline);
}

OdDbObjectId TextStyleIdOrNull(const OdChar* name, OdDbDatabase* database) {
  // A null database means the working one. A null name, no database at all or a table that can't
  // be opened gives a null id instead of an error.
  OdDbDatabase* db = database ? database : oddbHostAppServices()->workingDatabase();
  if (!name || !db) return OdDbObjectId();
  OdDbObjectPtr object;
  if (db->getTextStyleTableId().openObject(object, OdDb::kForRead) != eOk) return OdDbObjectId();
  const OdDbTextStyleTable* table = OdDbTextStyleTable::cast(object).get();
  return table ? table->getAt(OdString(name)) : OdDbObjectId();
}

// ---- the entity protocol

bool YlRcCutViewMark::subWorldDraw(OdGiWorldDraw*) const { return false; }

// The kit calls this for each viewport because subWorldDraw returns false.
void YlRcCutViewMark::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  YlRcDraw draw(viewportDraw);
  makeDraw(&draw);
}

void YlRcCutViewMark::saveAs(OdGiWorldDraw* worldDraw, int) const {
  // Draws the mark itself, since subWorldDraw supplies no geometry to fall back on.
  YlRcDraw draw(worldDraw);
  makeDraw(&draw);
}

OdResult YlRcCutViewMark::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  YlRcDraw draw(&entitySet);
  // The entity's traits are taken over before drawing starts, so the pieces collected in entitySet
  // begin with the mark's own properties. Hidden parts leave no pieces.
  TakeEntityTraits(draw.subEntityTraits(), *this);
  makeDraw(&draw);
  return eOk;
}

// The mark reports no box of its own; a caller that collects extents gets an error code here and
// has to go on without it.
OdResult YlRcCutViewMark::subGetGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }

void YlRcCutViewMark::subList() const {
  ovPrintf(u"\n----------------------------- YlRcCutViewMark -----------------------------");
  OdDbEntity::subList();
}

OdResult YlRcCutViewMark::audit(OdDbAuditInfo* auditInfo) { return OdDbEntity::audit(auditInfo); }

OdResult YlRcCutViewMark::subSetVisibility(OdDb::Visibility visibility, bool doSubents) {
  return OdDbEntity::subSetVisibility(visibility, doSubents);
}

OdResult YlRcCutViewMark::subErase(bool erasing) {
  const Filed& f = m_filed;
  // A mark tied to both views can't be erased alone: one of the views must be in the selection,
  // unless an undo is running or pushEraseCheck is in force. Restoring an erased mark is not
  // restricted.
  if (m_eraseCheckDepth <= 0 && f.ownerId.isValid() && f.cutId.isValid() && erasing) {
    const PickfirstOrPreviousSelection selected;
    if (!selected.contains(f.ownerId) && !selected.contains(f.cutId) && !IsUndoing(this)) return eInvalidInput;
  }
  // The base class goes first, so that the views are not told of an erase that was refused.
  const OdResult erased = OdDbEntity::subErase(erasing);
  if (erased != eOk) return erased;
  // Undo and redo bring both views back as they were by themselves, whoever runs them: told again, the owner
  // would list the mark twice.
  if (IsUndoing(this)) return eOk;
  const OdDbObjectId self = objectId();
  if (!f.ownerId.isNull()) {
    PvReoDbObjectPointer<YlRcCutView> owner(f.ownerId, OdDb::kForWrite, true);
    // A view that can't be opened is passed over, and the erase still succeeds.
    if (owner.openStatus() == eOk) {
      if (erasing) owner.object()->removeCutLine(self);
      else owner.object()->restoreCutLine(self);
    }
  }
  if (!f.cutId.isNull()) {
    PvReoDbObjectPointer<YlRcCutView> cut(f.cutId, OdDb::kForWrite, true);
    if (cut.openStatus() == eOk) {
      if (erasing) cut.object()->removeOwnerLine();
      else cut.object()->appendOwnerLine(self);
    }
  }
  return eOk;
}

OdDbObjectPtr YlRcCutViewMark::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  const PickfirstOrPreviousSelection selected;
  const OdDbObjectId self = objectId();
  // If the mark is selected but its cut view is not, no copy is made and a null pointer is
  // returned. A mark copied without being selected itself is cloned as usual.
  if (!self.isNull() && selected.contains(self) && !selected.contains(m_filed.cutId)) return OdDbObjectPtr();
  return OdDbEntity::subDeepClone(idMap, owner, isPrimary);
}

void YlRcCutViewMark::setPropertiesFrom(const OdDbEntity* entity, bool doSubents) {
  assertWriteEnabled();
  OdDbEntity::setPropertiesFrom(entity, doSubents);
}

void YlRcCutViewMark::setColor(const OdCmColor& color, bool doSubents) {
  assertWriteEnabled();
  OdDbEntity::setColor(color, doSubents);
}

void YlRcCutViewMark::setColorIndex(OdUInt16 colorIndex, bool doSubents) {
  assertWriteEnabled();
  OdDbEntity::setColorIndex(colorIndex, doSubents);
}

void YlRcCutViewMark::setLayer(const OdDbObjectId& layerId, bool doSubents) {
  assertWriteEnabled();
  OdDbEntity::setLayer(layerId, doSubents);
}

void YlRcCutViewMark::setLayer(const OdString& layerName, bool doSubents) {
  assertWriteEnabled();
  OdDbEntity::setLayer(layerName, doSubents);
}

void YlRcCutViewMark::setLinetype(const OdString& linetypeName, bool doSubents) {
  assertWriteEnabled();
  // drawLine uses the mark's own line type id, not the entity's, so the name is stored and bound
  // here as well as passed to the base class.
  copyText(linetypeName.c_str(), m_filed.lineType);
  setLineTypeId();
  OdDbEntity::setLinetype(linetypeName, doSubents);
}

void YlRcCutViewMark::setLinetype(const OdDbObjectId& linetypeId, bool doSubents) {
  assertWriteEnabled();
  m_filed.lineTypeId = linetypeId;
  OdDbEntity::setLinetype(linetypeId, doSubents);
}

void YlRcCutViewMark::setLinetypeScale(double scale, bool doSubents) {
  assertWriteEnabled();
  // Kept in m_filed too, because drawLine puts it on the strokes and the mark's record carries it.
  m_filed.linetypeScale = scale;
  OdDbEntity::setLinetypeScale(scale, doSubents);
}

// ---- the record

void YlRcCutViewMark::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  const Filed& f = m_filed;
  // From here on the order and types must match dwgInFields step by step, as the record holds no
  // field names. A change in one needs the same change in the other, and a new version number if
  // older records are still to be read.
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(kMarkVersion);
  // Soft pointers: the links to the views don't keep those views alive. The line type further down
  // is a hard pointer, which protects it from being purged.
  filer->wrSoftPointerId(f.ownerId);
  filer->wrSoftPointerId(f.cutId);
  filer->wrBool(f.visible);
  filer->wrPoint3d(f.linePoints[0]);
  filer->wrPoint3d(f.linePoints[1]);
  filer->wrPoint3d(f.textPositions[0]);
  filer->wrPoint3d(f.textPositions[1]);
  filer->wrDouble(f.lineThickness);
  filer->wrDouble(f.lineLength);
  filer->wrString(OdString(f.lineType));
  filer->wrVector3d(f.lineDirection);
  filer->wrHardPointerId(f.lineTypeId);
  filer->wrBool(f.lineContinuous);
  filer->wrInt16(f.markSymbol);
  filer->wrDouble(f.symbolLength);
  filer->wrBool(f.symbolVisible);
  filer->wrString(OdString(f.text));
  filer->wrString(OdString(f.textStyle));
  filer->wrVector3d(f.textDirection);
  filer->wrDouble(f.textHeight);
  filer->wrDouble(f.textWidth);
  filer->wrInt16(f.textAngle);
  filer->wrBool(f.textVisible);
  filer->wrVector3d(f.depth);
  filer->wrDouble(f.linetypeScale);
}

OdResult YlRcCutViewMark::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // Read whole into a copy: a record that ends early leaves the mark as it was.
  Filed f = m_filed;
  try {
    filer->rdInt32();  // level marker
    f.version = filer->rdInt32();
    // The unsigned comparison also catches negative numbers: -1 becomes 4294967295 and is refused
    // like a version that is too new. m_filed is still untouched at this point.
    if (static_cast<OdUInt32>(f.version) > static_cast<OdUInt32>(kMarkVersion)) return eMakeMeProxy;
    f.ownerId = filer->rdSoftPointerId();
    f.cutId = filer->rdSoftPointerId();
    f.visible = filer->rdBool();
    f.linePoints[0] = filer->rdPoint3d();
    f.linePoints[1] = filer->rdPoint3d();
    f.textPositions[0] = filer->rdPoint3d();
    f.textPositions[1] = filer->rdPoint3d();
    f.lineThickness = filer->rdDouble();
    f.lineLength = filer->rdDouble();
    copyText(filer->rdString().c_str(), f.lineType);
    f.lineDirection = filer->rdVector3d();
    f.lineTypeId = filer->rdHardPointerId();
    f.lineContinuous = filer->rdBool();
    f.markSymbol = filer->rdInt16();
    f.symbolLength = filer->rdDouble();
    f.symbolVisible = filer->rdBool();
    copyText(filer->rdString().c_str(), f.text);
    copyText(filer->rdString().c_str(), f.textStyle);
    f.textDirection = filer->rdVector3d();
    f.textHeight = filer->rdDouble();
    f.textWidth = filer->rdDouble();
    f.textAngle = filer->rdInt16();
    f.textVisible = filer->rdBool();
    f.depth = filer->rdVector3d();
    f.linetypeScale = filer->rdDouble();
  } catch (const OdError&) {
    return eDwgObjectImproperlyRead;
  }
  // Some failures show only in the filer's status and not as an exception, so it is checked before
  // the copy replaces the mark's data.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_filed = f;
  // The ids of the line types of the drawing just read. The kit's reader adds the mark to that drawing only
  // once its fields are read: until then the drawing is the filer's, never the working one.
  if (filer->filerType() == OdDb::kFileFiler) {
    OdDbDatabase* read = database() ? database() : filer->database();
    // The continuous line type's id is not in the record, so this lookup supplies it. The result
    // is ignored: a line type missing from the drawing does not make the mark unreadable.
    bindLineTypes(read ? read : drawingDatabase());
  }
  return eOk;
}

// The entity part its writer writes (layer, colour, ...) is read back; the mark's own data has no DXF form.
OdResult YlRcCutViewMark::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlRcEntity::dxfInFields(filer);
}
void YlRcCutViewMark::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
