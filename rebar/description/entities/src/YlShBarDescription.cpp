/*
 * Holds a bar description: inner texts with entities of their own, outer texts kept as masks, and
 * reference lines to the bars described. All masks lie in one array, inner ones first, and
 * m_innerCount marks the border; the accessors and the filer rely on that order. Settings flow
 * into the fields through readSettings, and makeTextStyle must follow to carry height and width
 * factor on to the inner text entities. Those entities are raw pointers that this class releases
 * itself.
 */
#include "YlShBarDescription.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "../../../base/src/FilerBounds.h"
#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbFiler.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DescTextAngle.h"
#include "YlShBarRowDimension.h"
#include "DescMask.h"
#include "DescMaskEval.h"
#include "DescTextHelpers.h"
#include "OdError.h"
#include "OvResbuf.h"
#include "PvReoBaseExports.h"
#include "TZDataIteming.h"
#include "UnitsAndInputs.h"
#include "sds.h"

#include "win/text.h"

ODRX_DXF_DEFINE_MEMBERS(YlShBarDescription, YlShDescription, DBOBJECT_CONSTR, 31, 7, 1, u"YlShBarDESCRIPTION",
                        u"YlShBarDescription | Description: MOBREL+ RC")

const int MAX_INNER_TEXTS = 2;
// The add methods return false at these limits, and dwgInFields refuses a record with more inner
// texts than allowed.
const int MAX_OUTER_TEXTS = 2;

namespace {

constexpr OdInt32 kLevelVersion = 7;
// Group 60 carries a 16-bit integer; the bar range is two of them in a row, first bar and then
// last.
constexpr OdInt16 kBarRangeGroup = 60;

OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// Text entities are reference counted, so they are released and never deleted directly. Null is
// accepted.
void releaseText(OdDbText* text) {
  if (text) text->release();
}

bool isFinite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The conversion works in place on the by-value parameter, so the caller's number is untouched.
// toSheet serves the other direction: getSettings gives out sheet sizes, and setupDescription
// takes them back through this function.
double toDrawing(UnitsAndInputs& units, double value) {
  units.rozmerTextuProNacteniAcad(&value, nullptr);
  return value;
}

double toSheet(UnitsAndInputs& units, double value) {
  units.rozmerTextuProUlozeniAcad(nullptr, &value);  // no text: the value itself is converted
  return value;
}

// Gives an empty name for a null id, an object that does not open or one that is no symbol table
// record; getSettings then leaves the name in its record alone.
OdString styleName(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return OdString();
  const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(object).get();
  return record ? record->getName() : OdString();
}

}  // namespace

// ---- construction

YlShBarDescription::YlShBarDescription() {
  // The other constructors delegate to this one, so each description has its bar range record.
  // dwgOutFields uses it without a null check.
  m_barRange = OdDbXrecord::createObject();
  commonInit();
}

YlShBarDescription::YlShBarDescription(const OdGePoint3d& insertPoint, const OdGePoint3d& refPoint, OdInt32 marker,
                                       const OdDbObjectId& objectId, const char16_t* upper, const char16_t* lower,
                                       bool circular)
    : YlShBarDescription() {
  m_isCircular = circular;
  m_autoMode = true;
  addInnerText(u"&I");
  if (upper) addOuterText(upper);
  if (lower) addOuterText(lower);
  setInsertPoint(insertPoint);
  auto* line = new YlShRefLine();
  line->appendPoint(refPoint);
  // m_descObjectId stays null in this constructor: describedObject() finds the object through this
  // line instead.
  line->setObjectId(objectId);
  line->setMarker(marker);
  auto* node = new YlShRefLineNode();
  node->append(line);
  m_refLineNodes.appendNode(node);
}

YlShBarDescription::YlShBarDescription(const OdGePoint3d& insertPoint, const OdGePoint3dArray& points,
                                       const OdArray<OdInt32>& markers, const OdDbObjectId& objectId,
                                       const char16_t* upper, const char16_t* lower, bool circular)
    : YlShBarDescription() {
  m_isCircular = circular;
  m_autoMode = true;
  addInnerText(u"&I");
  if (upper) addOuterText(upper);
  if (lower) addOuterText(lower);
  setInsertPoint(insertPoint);
  m_descObjectId = objectId;
  auto* node = new YlShRefLineNode();
  // Each point gets a reference line of its own, and all of them hang on one node. Fewer markers
  // than points is allowed: with 3 points and 2 markers the third line gets marker 0.
  for (unsigned i = 0; i < points.length(); ++i) {
    auto* line = new YlShRefLine();
    line->appendPoint(points[i]);
    line->setObjectId(objectId);
    line->setMarker(i < markers.length() ? markers[i] : 0);
    node->append(line);
  }
  m_refLineNodes.appendNode(node);
}

YlShBarDescription::YlShBarDescription(const YlShBarDescription& source, OdInt32 lineIndex) : YlShBarDescription() {
  setPropertiesFrom(&source);
  m_textStyle = source.m_textStyle;
  m_auxId = source.m_auxId;
  m_insertPoint = source.m_insertPoint;
  m_ucsXAxis = source.m_ucsXAxis;
  m_textDirection = source.m_textDirection;
  m_textSize = source.m_textSize;
  m_widthFactor = source.m_widthFactor;
  m_distFromEdge = source.m_distFromEdge;
  m_attachLinePerpToText = source.m_attachLinePerpToText;
  m_attachLen = source.attachLen();
  m_attachLineExists = source.m_attachLineExists;
  m_bubbleStyle = source.m_bubbleStyle;
  m_fixedSize = source.m_fixedSize;
  m_descObjectId = source.m_descObjectId;
  m_autoMode = source.m_autoMode;
  m_attachSide = source.m_attachSide;
  m_flipped = source.m_flipped;
  m_sizeFactor = source.m_sizeFactor;
  m_innerTextStyle = source.m_innerTextStyle;
  m_innerTextSize = source.m_innerTextSize;
  m_innerWidthFactor = source.m_innerWidthFactor;
  for (int i = 0; i < 4; ++i) m_layerIds[i] = source.m_layerIds[i];
  m_radius = source.m_radius;
  m_isCircular = source.m_isCircular;
  m_schemeIds = source.m_schemeIds;
  m_suppressFlag = source.m_suppressFlag;
  m_boxWidthAlongText = source.m_boxWidthAlongText;
  m_halfBoxWidth = source.m_halfBoxWidth;
  // The texts by their masks only: no shifts, kinds or angles.
  for (int i = 0; i < source.length(); ++i) {
    // Inner strings come first in the source too, so walking up the index rebuilds the same order
    // and the same m_innerCount.
    if (i < source.m_innerCount) addInnerText(source[i].getString());
    else addOuterText(source[i].getString());
  }
  // The line as removeLine counts it: over node 0, then node 1.
  if (lineIndex < 0) return;
  for (OdInt32 n = 0; n < 2 && n < source.lengthRefLineNode(); ++n) {
    const YlShRefLineNode* node = source.refLineNode(n);
    const OdInt32 count = node ? node->length() : 0;
    if (lineIndex < count) {
      auto* copy = new YlShRefLineNode();
      // The line is copied, so the new description does not share it with the source.
      copy->append(new YlShRefLine(*node->lineAt(lineIndex)));
      m_refLineNodes.appendNode(copy);
      return;
    }
    // With 3 lines on node 0, index 4 becomes 1 here and picks the second line of node 1. An index
    // beyond both nodes leaves the description without reference lines.
    lineIndex -= count;
  }
}

YlShBarDescription::~YlShBarDescription() { clearInnerTexts(); }

// Goes over the whole array and not just up to m_innerCount, because deleteTexts leaves entities
// behind for reuse and these must be released as well.
void YlShBarDescription::clearInnerTexts() {
  for (unsigned i = 0; i < m_innerTexts.length(); ++i) releaseText(m_innerTexts[i]);
  m_innerTexts.clear();
}

void YlShBarDescription::commonInit() {
  YlShDescription::commonInit();
  m_attachSide = false;
  m_fixedSize = false;
  m_innerCount = 0;
  m_descObjectId = OdDbObjectId();
  m_suppressFlag = false;
  // The settings choose the style, height and width factor that makeTextStyle works with, so they
  // have to be read first.
  readSettings();
  makeTextStyle();
  m_reservedFlag = false;
}

void YlShBarDescription::makeTextStyle() {
  YlShDescription::makeTextStyle();
  OdDbDatabase* db = workingDatabase();
  // A description without an inner style falls back to the drawing's current text style; without a
  // drawing the style object is left as it was.
  const OdDbObjectId style = !m_innerTextStyle.isNull() ? m_innerTextStyle : db ? db->getTEXTSTYLE() : OdDbObjectId();
  if (!style.isNull()) GiTextStyleFromId(m_innerTextStyleObj, style);
  // The inner factor is not filed: a description read where no settings are current has none, and a 0 may
  // be set. A text takes no such factor: the inner texts keep the one they were filed with.
  const bool widthUsable = std::isfinite(m_innerWidthFactor) && m_innerWidthFactor > 0.0;
  // A factor of 0 with one inner text filed at 0.8 gives 0.8 for the style object, and 1.0 if
  // there is no text. The entities are then given only the new height below.
  const double width = widthUsable ? m_innerWidthFactor
                       : m_innerTexts.isEmpty() ? 1.0
                                                : m_innerTexts[0]->widthFactor();
  m_innerTextStyleObj.setXScale(width);
  m_innerTextStyleObj.setTextSize(m_innerTextSize.length());
  if (db) m_innerTextStyleObj.loadStyleRec(db);
  // Spare entities are brought up to date too, so one that addInnerText reuses already has the
  // right size.
  for (unsigned i = 0; i < m_innerTexts.length(); ++i) {
    m_innerTexts[i]->setHeight(m_innerTextSize.length());
    if (widthUsable) m_innerTexts[i]->setWidthFactor(width);
  }
}

// ---- record

void YlShBarDescription::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShDescription::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(kLevelVersion);
  filer->wrBool(m_fixedSize);
  filer->wrSoftPointerId(m_descObjectId);
  filer->wrBool(m_attachSide);
  filer->wrBool(m_autoMode);
  filer->wrInt32(m_innerCount);
  // The count filed is m_innerCount, so the spare entities behind it are not written; the reader
  // expects exactly that many texts.
  for (OdInt32 i = 0; i < m_innerCount; ++i) m_innerTexts[static_cast<unsigned>(i)]->dwgOutFields(filer);
  filer->wrDouble(m_sizeFactor);
  filer->wrHardPointerId(m_innerTextStyle);
  filer->wrVector3d(m_innerTextSize);
  for (const OdDbObjectId& id : m_layerIds) filer->wrHardPointerId(id);
  m_barRange->dwgOutFields(filer);
  filer->wrDouble(m_radius);
  filer->wrBool(m_isCircular);
  filer->wrInt32(static_cast<OdInt32>(m_schemeIds.length()));
  for (unsigned i = 0; i < m_schemeIds.length(); ++i) filer->wrSoftPointerId(m_schemeIds[i]);
  filer->wrBool(m_suppressFlag);
  filer->wrBool(m_boxWidthAlongText);
  filer->wrDouble(m_halfBoxWidth);
  filer->wrBool(m_reservedFlag);
  filer->wrBool(m_isDescPerPart);
}

OdResult YlShBarDescription::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult res = YlShDescription::dwgInFields(filer);
  if (res != eOk) return res;
  filer->rdInt32();  // level marker, not checked
  const OdInt32 version = filer->rdInt32();
  // Levels 4 to 7 can be read. Anything else makes the object a proxy, so the data of an unknown
  // level is not misread as these fields.
  if (version < 4 || version > kLevelVersion) return eMakeMeProxy;
  auto refuse = [filer] {
    filer->setFilerStatus(eInvalidInput);
    return eInvalidInput;
  };
  // Everything is read aside and replaces the fields only when the whole level was read.
  const bool fixedSize = filer->rdBool();
  const OdDbObjectId descObject = filer->rdSoftPointerId();
  const bool attachSide = filer->rdBool();
  const bool autoMode = filer->rdBool();
  const OdInt32 innerCount = filer->rdInt32();
  // The inner strings are the first innerCount entries of the string array, so a count above
  // length() would promise strings that do not exist. It is checked before the first text is
  // created.
  if (innerCount < 0 || innerCount > MAX_INNER_TEXTS || innerCount > length()) return refuse();
  OdArray<OdDbText*> texts;
  auto dropTexts = [&texts] {
    for (unsigned i = 0; i < texts.length(); ++i) releaseText(texts[i]);
    texts.clear();
  };
  for (OdInt32 i = 0; i < innerCount; ++i) {
    OdDbText* text = newInnerText();
    // Stored before it is read, so that dropTexts releases this one as well when its own read
    // fails.
    texts.append(text);
    if ((res = text->dwgInFields(filer)) != eOk) {
      dropTexts();
      return res;
    }
    // A position with an infinite or NaN coordinate is replaced by the same placeholder point that
    // addInnerText gives a new text for its alignment.
    if (!isFinite(text->position())) text->setPosition(OdGePoint3d(1, 1, 0));
  }
  const double sizeFactor = filer->rdDouble();
  const OdDbObjectId innerStyle = filer->rdHardPointerId();
  const OdGeVector3d innerSize = filer->rdVector3d();
  OdDbObjectId layers[4];
  for (OdDbObjectId& id : layers) id = filer->rdHardPointerId();
  OdDbXrecordPtr range = OdDbXrecord::createObject();
  if ((res = range->dwgInFields(filer)) != eOk) {
    dropTexts();
    return res;
  }
  const double radius = filer->rdDouble();
  const bool circular = filer->rdBool();
  const OdInt32 schemes = filer->rdInt32();
  // Each id takes up room in the record, so a count above the bytes left is refused before the
  // loop starts to collect ids.
  if (schemes < 0 || static_cast<OdUInt64>(schemes) > remainingBytes(filer)) {
    dropTexts();
    return refuse();
  }
  OdDbObjectIdArray schemeIds;
  for (OdInt32 i = 0; i < schemes; ++i) schemeIds.append(filer->rdSoftPointerId());
  const bool suppress = filer->rdBool();
  const bool boxAlong = filer->rdBool();
  const double halfBox = filer->rdDouble();
  // Two flags came with later levels. A level 5 record has neither: the reserved flag keeps its
  // present value and the per-part flag becomes false. A level 6 record has just the first.
  const bool reserved = version >= 6 ? filer->rdBool() : m_reservedFlag;
  const bool perPart = version >= 7 ? filer->rdBool() : false;
  // The single reads above are not checked one by one; the filer's status answers for all of them,
  // and nothing has been stored yet.
  if (filer->filerStatus() != eOk) {
    dropTexts();
    return filer->filerStatus();
  }

  m_fixedSize = fixedSize;
  m_descObjectId = descObject;
  m_attachSide = attachSide;
  m_autoMode = autoMode;
  // The entities read replace the old ones, which are released, not dropped.
  clearInnerTexts();
  // Ownership passes here: from now on the member's entities are released by clearInnerTexts, and
  // dropTexts must not be called any more.
  m_innerTexts = texts;
  m_innerCount = innerCount;
  m_sizeFactor = sizeFactor;
  m_innerTextStyle = innerStyle;
  m_innerTextSize = innerSize;
  for (int i = 0; i < 4; ++i) m_layerIds[i] = layers[i];
  m_barRange = range;
  m_radius = radius;
  m_isCircular = circular;
  m_schemeIds = schemeIds;
  m_suppressFlag = suppress;
  m_boxWidthAlongText = boxAlong;
  m_halfBoxWidth = halfBox;
  m_reservedFlag = reserved;
  m_isDescPerPart = perPart;
  // Kept for derived classes: YlShBarArcDescription decides by it whether its own level follows in
  // the record.
  m_levelVersionRead = version;
  return eOk;
}

OdResult YlShBarDescription::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlShDescription::dxfInFields(filer);
}

void YlShBarDescription::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlShDescription::dxfOutFields(filer);
}

OdResult YlShBarDescription::audit(OdDbAuditInfo* info) { return YlShDescription::audit(info); }

void YlShBarDescription::subList() const {
  assertReadEnabled();
  YlShDescription::subList();
}

// A hidden description (its mark hidden) shows nothing on screen, so nothing has laid it out since the
// settings last changed: a file's graphics must not lay it out either, which would change what it files
// outside any undo step.
void YlShBarDescription::saveAs(OdGiWorldDraw* wd, int) const {
  if (visibility() == OdDb::kInvisible) return;
  worldDraw(wd);
}

// ---- described objects and points

void YlShBarDescription::getBarNumbers(OdArray<OdInt32>& numbers) const { m_refLineNodes.getBarNumbers(numbers); }

void YlShBarDescription::getAttachPoints(OdGePoint3dArray& points) const { m_refLineNodes.getAttachPoints(points); }

OdInt32 YlShBarDescription::numLines() const { return m_refLineNodes.numLines(); }

// Inner texts answer with the position of their entity, the others with the point kept in the
// attach lines. An index out of range gives the origin.
OdGePoint3d YlShBarDescription::getStringInsertPoint(int index) const {
  if (index >= 0 && index < m_innerCount) return m_innerTexts[static_cast<unsigned>(index)]->position();
  OdGePoint3d p;
  if (index >= 0 && index < m_attachLines.textCount()) m_attachLines.pointAt(index, p);
  return p;
}

// An explicit object id wins over the object of the first reference line. getQuantities asks in
// the opposite order.
OdDbObjectId YlShBarDescription::describedObject() const {
  return !m_descObjectId.isNull() ? m_descObjectId : m_refLineNodes.getFirstObjectId();
}

// ---- look

YlShBarDescription::BStyle YlShBarDescription::getBubbleStyle() const { return BStyle(m_bubbleStyle); }

void YlShBarDescription::setBubbleStyle(BStyle style) {
  assertWriteEnabled();
  m_bubbleStyle = style;
}

void YlShBarDescription::setSuppressFlag(bool value) {
  assertWriteEnabled();
  m_suppressFlag = value;
}

void YlShBarDescription::setIsCircular(bool value) {
  assertWriteEnabled();
  m_isCircular = value;
}

bool YlShBarDescription::getIsDescPerPart() const {
  assertReadEnabled();
  return m_isDescPerPart;
}

void YlShBarDescription::setIsDescPerPart(bool value) {
  assertWriteEnabled();
  m_isDescPerPart = value;
}

OdDbObjectId YlShBarDescription::getDescObjectId() const {
  assertReadEnabled();
  return m_descObjectId;
}

void YlShBarDescription::setDescObjectId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_descObjectId = id;
}

// Appends without looking for duplicates; the ids are filed in this order as soft pointers, so the
// description does not own the schemes.
void YlShBarDescription::appendSchemeId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_schemeIds.append(id);
}

// ---- texts and masks

const OdDbText* YlShBarDescription::innerText(int index) const {
  // Tests against m_innerCount and not the array length, so a spare entity is never handed out.
  return index >= 0 && index < m_innerCount ? m_innerTexts[static_cast<unsigned>(index)] : nullptr;
}

bool YlShBarDescription::addInnerText(const char16_t* mask) {
  assertWriteEnabled();
  if (m_innerCount >= MAX_INNER_TEXTS) return false;
  // The entity left from earlier texts serves again; a new one only when there is none.
  OdDbText* text = static_cast<unsigned>(m_innerCount) < m_innerTexts.length()
                       ? m_innerTexts[static_cast<unsigned>(m_innerCount)]
                       : nullptr;
  if (!text) {
    text = newInnerText();
    m_innerTexts.append(text);
  }
  text->setHorizontalMode(OdDb::kTextCenter);
  text->setVerticalMode(OdDb::kTextVertMid);
  // Just a starting value: a centred, middle-aligned text is placed by its alignment point.
  text->setAlignmentPoint(OdGePoint3d(1, 1, 0));
  text->setTextStyle(m_innerTextStyle);
  // Inserted at the border, so a new inner string lands behind the inner ones and in front of any
  // outer ones: with one inner and two outer strings it takes index 1 and the outer ones move to 2
  // and 3.
  m_strings.insertAt(m_innerCount, DescString(mask, 0));
  ++m_innerCount;
  return true;
}

bool YlShBarDescription::addOuterText(const char16_t* mask) {
  assertWriteEnabled();
  // Only the strings behind m_innerCount are outer ones, so inner texts do not use up this limit.
  if (length() - m_innerCount >= MAX_OUTER_TEXTS) return false;
  m_strings.appendCopy(DescString(mask, 0));
  return true;
}

void YlShBarDescription::deleteTexts() {
  assertWriteEnabled();
  // The text entities stay in m_innerTexts, where addInnerText picks them up again. The count goes
  // to 0 together with the strings, or the border would point past the end of the array.
  m_innerCount = 0;
  m_strings.removeAll();
}

void YlShBarDescription::setMaskStrings(const char16_t* upper, const char16_t* lower) {
  assertWriteEnabled();
  // A null upper mask changes nothing, even if a lower one is given. With a valid upper and a null
  // lower the description ends up with one outer text.
  if (!upper) return;
  while (length() > m_innerCount) m_strings.removeAt(length() - 1);
  addOuterText(upper);
  if (lower) addOuterText(lower);
}

void YlShBarDescription::getMasks(OdString& upper, OdString& lower) const {
  // In OdString empty() clears the text and is not a test. Both results therefore start blank and
  // stay so where no mask exists.
  upper.empty();
  lower.empty();
  if (length() > m_innerCount && (*this)[m_innerCount].getString()) upper = (*this)[m_innerCount].getString();
  if (length() > m_innerCount + 1 && (*this)[m_innerCount + 1].getString())
    lower = (*this)[m_innerCount + 1].getString();
}

// Joins the outer masks with a backslash, the separator at which setSummaryData splits them again.
int YlShBarDescription::getDescriptionMask(char16_t* buffer, int size) const {
  std::u16string joined;
  for (int i = m_innerCount; i < length(); ++i) {
    if (i > m_innerCount) joined += u'\\';
    if (const char16_t* s = (*this)[i].getString()) joined += s;
  }
  // The terminating zero needs a place too: 9 characters require a size of at least 10. On refusal
  // the buffer is not touched; nothing is cut short.
  if (!buffer || static_cast<OdInt64>(joined.size()) >= size) return eInvalidInput;
  joined.copy(buffer, joined.size());
  buffer[joined.size()] = 0;
  return eOk;
}

// An index out of range is ignored without notice.
void YlShBarDescription::addShiftVec(int index, const OdGeVector3d& vector) {
  if (index >= 0 && index < length()) setShiftVectorAt(index, vector);
}

bool YlShBarDescription::containsB() const {
  for (int i = 0; i < length(); ++i) {
    const char16_t* s = (*this)[i].getString();
    if (s && std::u16string_view(s).find(u"&B") != std::u16string_view::npos) return true;
  }
  return false;
}

// Answers the count symbols of a mask with a number as text. A buffer that is not null must hold
// Mobrel::kDescTextSize characters, since that is the limit given to lstrcpynW; with a null one
// only the status is of use. Symbols not handled here return eNotImplementedYet.
Orva::ErrorStatus YlShBarDescription::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  if (code == Mobrel::kPointedCount) {
    // This count comes from the reference lines alone, without asking the described object.
    const std::u16string n = win::utf8ToUtf16(std::to_string(m_refLineNodes.countDescribedBars()));
    if (text) lstrcpynW(text, n.c_str(), Mobrel::kDescTextSize);
    return eOk;
  }
  if (code != Mobrel::kTotalCount && code != Mobrel::kElementCount && code != Mobrel::kPieceCount)
    return eNotImplementedYet;
  // Asked again while the object turns out erased: the answer dropped it, the next object serves.
  int count = 0;
  Orva::ErrorStatus status;
  while ((status = getNumBarsInElement(describedObject(), count)) == eWasErased) {
  }
  if (status != eOk) return status;
  const std::u16string n = win::utf8ToUtf16(std::to_string(count));
  if (text) lstrcpynW(text, n.c_str(), Mobrel::kDescTextSize);
  return eOk;
}

Orva::ErrorStatus YlShBarDescription::getNumItem(OdInt32& item) const {
  char16_t* text = nullptr;
  // The item number is obtained by evaluating the inner mask, so it follows the same way as the
  // text shown. The text returned is freed here on both paths.
  BuildMaskTextForId(u"&I", text, describedObject(), const_cast<YlShBarDescription*>(this), nullptr, false);
  if (!text || !*text) {
    std::free(text);
    return eNotApplicable;
  }
  // strtol stops at the first character that is no digit: "12a" gives 12, and a text that starts
  // with a letter gives 0 with eOk.
  item = static_cast<OdInt32>(std::strtol(win::utf16ToUtf8(text).c_str(), nullptr, 10));
  std::free(text);
  return eOk;
}

// With one inner and two outer texts, marker 1 is the bubble, 2 and 3 are outer texts, and 4 lies
// beyond the texts. With a second inner text, marker 2 becomes the inner one.
YlShBarDescription::MarkerType YlShBarDescription::getMarkerType(OdInt32 marker) const {
  if (marker <= 0) return kNoMarker;
  if (marker == 1) return kBubble;
  if (marker <= m_innerCount) return kInnerText;
  if (marker > length()) return kBeyondTexts;
  return kOuterText;
}

bool YlShBarDescription::getRefLineFromMarker(OdInt32 marker, OdInt32& lineIndex) const {
  const OdInt32 texts = m_attachLines.textCount();
  if (marker <= texts + 1) return false;
  lineIndex = marker - texts - 2;
  return true;
}

double YlShBarDescription::getMaxTextHeight() const {
  return std::max(m_textSize.length(), m_innerTextSize.length());
}

// ---- quantities

void YlShBarDescription::getQuantities(bool onlyUnanswered, OdArray<FillMaskExchange>& records,
                                       const char16_t* mask) const {
  const OdDbObjectId first = m_refLineNodes.getFirstObjectId();
  // The first reference line's object comes first here, and m_descObjectId serves only when no
  // line has one.
  const OdDbObjectId object = !first.isNull() ? first : m_descObjectId;
  // Without outer texts the records are left as they were, even when a mask is passed in.
  if (length() <= m_innerCount) return;
  std::u16string joined;
  if (mask) {
    joined = mask;
  } else {
    // The masks are joined without a separator, unlike in getDescriptionMask: this string is only
    // searched for symbols to fill in the table.
    for (int i = m_innerCount; i < length(); ++i)
      if (const char16_t* s = (*this)[i].getString()) joined += s;
  }
  FillMaskTableForId(onlyUnanswered, joined.c_str(), records, object, const_cast<YlShBarDescription*>(this));
}

void YlShBarDescription::setQuantities(const OdArray<FillMaskExchange>& records) {
  assertWriteEnabled();
  // Works on the stored strings themselves, and on the outer ones only; the inner masks keep their
  // text.
  for (int i = m_innerCount; i < length(); ++i) ApplyMaskTableToString(m_strings.partAt(i), records);
}

// Compares from cheap to costly: the number of strings, the item number, the masks and last the
// number of quantity records. Of the quantities only their count is compared, not their values.
bool YlShBarDescription::compatibleDescriptions(const YlShBarDescription& other) const {
  if (length() != other.length()) return false;
  OdInt32 a = 0, b = 0;
  // A description without an item number counts as 0, so two such descriptions can still match.
  if (getNumItem(a) != eOk) a = 0;
  if (other.getNumItem(b) != eOk) b = 0;
  if (a != b) return false;
  for (int i = 0; i < length(); ++i) {
    const char16_t* s = (*this)[i].getString();
    const char16_t* t = other[i].getString();
    // A missing string and an empty one are taken as equal.
    if (std::u16string_view(s ? s : u"") != std::u16string_view(t ? t : u"")) return false;
  }
  OdArray<FillMaskExchange> mine, theirs;
  getQuantities(false, mine, nullptr);
  other.getQuantities(false, theirs, nullptr);
  return mine.length() == theirs.length();
}

// ---- settings

void YlShBarDescription::getSettings(TZDataItemingBar& bar) const {
  assertReadEnabled();
  UnitsAndInputs units;
  bar.AttachLine = m_attachLineExists;
  bar.AttachLineLength = toSheet(units, attachLen());
  bar.AttachLinePerpToText = m_attachLinePerpToText;
  bar.BoundMark = m_refLineNodes.unitaryMark();
  bar.BoundMarkAlongPos = m_refLineNodes.diffTypes();
  bar.BoundMarkFree = m_refLineNodes.looseMark();
  bar.BoundMarkOnObject = m_refLineNodes.objectMark();
  bar.BoundMarkSize = toSheet(units, m_refLineNodes.markSize());
  // Settings speak of diameters, the description keeps a radius: a radius of 4 is given out as 8
  // before conversion, and takeCircleSize halves it again.
  bar.DiaCircle = toSheet(units, 2.0 * m_radius);
  bar.DiaType = m_fixedSize ? 1 : 0;
  // With a fixed diameter the multiple of the text height plays no part, and the settings get 1.5
  // instead of the stored factor.
  bar.DiaCircleMultHeight = m_fixedSize ? 1.5 : m_sizeFactor;
  bar.DistDescFromEdge = toSheet(units, m_distFromEdge);
  // Measured from the stored X axis of the user coordinate system, not from world X.
  bar.TextAngle = m_ucsXAxis.angleTo(m_textDirection, OdGeVector3d::kZAxis);
  bar.TextHeightDescItem = toSheet(units, m_textSize.length());
  bar.TextHeightNumItem = toSheet(units, m_innerTextSize.length());
  bar.WidthFactorDescItem = m_widthFactor;
  bar.WidthFactorNumItem = m_innerWidthFactor;
  const OdString outer = styleName(m_textStyle), inner = styleName(m_innerTextStyle);
  // A style that cannot be named leaves the entry in bar as it was instead of blanking it.
  if (!outer.isEmpty()) bar.setTextStyleDescItem(outer.c_str());
  if (!inner.isEmpty()) bar.setTextStyleNumItem(inner.c_str());
}

void YlShBarDescription::getSettings(TZDataItemingBar& bar, TZDataItemingNet&) const { getSettings(bar); }

// Sets fields only. The text entities and the style object take over the new height, width factor
// and style when makeTextStyle runs.
void YlShBarDescription::setupDescription(const TZDataItemingBar& bar) {
  assertWriteEnabled();
  UnitsAndInputs units;
  m_attachLineExists = bar.AttachLine;
  m_attachLen = toDrawing(units, bar.AttachLineLength);
  m_attachLenOfDrawing = false;
  m_attachLinePerpToText = bar.AttachLinePerpToText;
  m_refLineNodes.setUnitaryMark(bar.BoundMark);
  m_refLineNodes.setObjectMark(bar.BoundMarkOnObject);
  m_refLineNodes.setLooseMark(bar.BoundMarkFree);
  m_refLineNodes.setMarkSize(toDrawing(units, bar.BoundMarkSize));
  takeCircleSize(bar);
  m_distFromEdge = toDrawing(units, bar.DistDescFromEdge);
  m_textDirection = OdGeVector3d::kXAxis;
  m_textDirection.rotateBy(bar.TextAngle, OdGeVector3d::kZAxis);
  // A text size is a vector whose length is the height; its direction is reset to X here.
  m_textSize.set(toDrawing(units, bar.TextHeightDescItem), 0.0, 0.0);
  m_innerTextSize.set(toDrawing(units, bar.TextHeightNumItem), 0.0, 0.0);
  m_widthFactor = bar.WidthFactorDescItem;
  m_innerWidthFactor = bar.WidthFactorNumItem;
  GetTextStyleIdByName(bar.getTextStyleNumItem(), m_innerTextStyle);
  GetTextStyleIdByName(bar.getTextStyleDescItem(), m_textStyle);
}

void YlShBarDescription::takeCircleSize(const TZDataItemingBar& bar) {
  UnitsAndInputs& units = BoundUnits();
  // Only the value that applies is replaced. Type 1 with a diameter of 8 stores a converted 4 as
  // radius and leaves m_sizeFactor alone; any other type stores the factor and leaves m_radius.
  if (bar.DiaType == 1) {
    m_radius = toDrawing(units, bar.DiaCircle / 2.0);
    m_fixedSize = true;
  } else {
    m_sizeFactor = bar.DiaCircleMultHeight;
    m_fixedSize = false;
  }
}

void YlShBarDescription::readSettings(const TZDataIteming& settings) {
  assertWriteEnabled();
  UnitsAndInputs& units = BoundUnits();
  if (YlShBarRowDimension::rescaling()) {
    // A row dimension renewing its descriptions: they keep the inner height they had.
    const double height = YlShBarRowDimension::rescalingInnerHeight();
    // Only the length changes and the direction is kept. A zero vector has no direction to
    // normalise, so it starts from the X axis.
    m_innerTextSize = m_innerTextSize.isZeroLength() ? OdGeVector3d::kXAxis * height : m_innerTextSize.normal() * height;
  } else {
    m_innerTextSize.set(toDrawing(units, settings.TextHeightNumItem), 0.0, 0.0);
  }
  m_innerWidthFactor = settings.WidthFactorNumItem;
  GetTextStyleIdByName(settings.getTextStyleNumItem(), m_innerTextStyle);
  YlShDescription::readSettings(settings);
}

void YlShBarDescription::readSettings(const TZDataItemingBar* bar, const TZDataItemingNet* mesh) {
  // Without bar settings all fields stay as they are, mesh settings included.
  if (!bar) return;
  UnitsAndInputs& units = BoundUnits();
  // A round bubble takes its size from the bar settings. Other descriptions take a box size from
  // the mesh settings, if there are any.
  if (m_isCircular) {
    takeCircleSize(*bar);
  } else if (mesh) {
    m_boxWidthAlongText = mesh->BoxWidthAlongText;
    // The fixed half width is stored only when the box does not follow the text; otherwise the old
    // value stays.
    if (!m_boxWidthAlongText) m_halfBoxWidth = toDrawing(units, mesh->BoxWidth / 2.0);
    if (mesh->BoxHeightMultHeight) {
      m_sizeFactor = mesh->BoxHeightMult;
    } else {
      m_radius = toDrawing(units, mesh->BoxHeight / 2.0);
      m_fixedSize = true;
    }
  }
  readSettings(static_cast<const TZDataIteming&>(*bar));
}

void YlShBarDescription::readSettings() { readSettings(getDataItemingBar(), getDataItemingNet()); }

// Returns false without current settings and leaves length as it was, so the caller needs a value
// of its own for that case.
bool YlShBarDescription::attachLenOfSettings(double& length) const {
  const TZDataItemingBar* bar = getDataItemingBar();
  if (!bar) return false;
  length = toDrawing(BoundUnits(), bar->AttachLineLength);
  return true;
}

void YlShBarDescription::readCurrentSettings(bool keepDirection) {
  assertWriteEnabled();
  // Saved before the settings are read, because reading may replace the direction; it is put back
  // last so that a text the user has turned stays turned.
  const OdGeVector3d direction = m_textDirection;
  readSettings();
  makeTextStyle();
  if (keepDirection) m_textDirection = direction;
}

void YlShBarDescription::setSummaryData(const TZDataItemingBar& bar, const char16_t* mask,
                                        const OdDbObjectId& objectId) {
  assertWriteEnabled();
  // Old texts must go first: otherwise the limits in addInnerText and addOuterText would turn the
  // new ones away.
  deleteTexts();
  addInnerText(u"&I");
  if (mask) {
    const std::u16string whole(mask);
    // Only the first backslash splits: a\b\c gives a as upper mask and b\c as lower one. A mask
    // without a backslash becomes the upper text alone.
    const size_t cut = whole.find(u'\\');
    if (cut == std::u16string::npos) {
      addOuterText(whole.c_str());
    } else {
      addOuterText(whole.substr(0, cut).c_str());
      addOuterText(whole.substr(cut + 1).c_str());
    }
  }
  takeCircleSize(bar);
  UnitsAndInputs units;
  m_innerTextSize.set(toDrawing(units, bar.TextHeightNumItem), 0.0, 0.0);
  m_innerWidthFactor = bar.WidthFactorNumItem;
  m_descObjectId = objectId;
  readSettings(static_cast<const TZDataIteming&>(bar));
  m_autoMode = false;
}

// ---- layers

void YlShBarDescription::setLayers(const OdDbObjectId& own, const OdDbObjectId& refLines,
                                   const OdDbObjectId& innerText, const OdDbObjectId& outerText) {
  assertWriteEnabled();
  // A null id leaves that layer as it is, so a caller can change one of the four without knowing
  // the others. The own layer is also set on the description entity itself.
  if (!own.isNull()) {
    m_layerIds[0] = own;
    setLayer(own, true);
  }
  if (!refLines.isNull()) m_layerIds[1] = refLines;
  if (!innerText.isNull()) m_layerIds[2] = innerText;
  if (!outerText.isNull()) {
    m_layerIds[3] = outerText;
    // A plain description shows nothing but its outer text.
    for (OdRxClass* c = isA(); c; c = c->myParent())
      if (c->name() == OdString(u"YlShBarDescriptionPlain")) {
        // Runs after the own layer was set, so for a plain description the outer text's layer
        // wins. The loop climbs the parents, so classes derived from the plain one are caught as
        // well.
        setLayer(outerText, true);
        break;
      }
  }
}

void YlShBarDescription::getLayers(OdDbObjectId& own, OdDbObjectId& refLines, OdDbObjectId& innerText,
                                   OdDbObjectId& outerText) const {
  own = m_layerIds[0];
  refLines = m_layerIds[1];
  innerText = m_layerIds[2];
  outerText = m_layerIds[3];
}

// ---- first and last bar

void YlShBarDescription::setFirstLastBar(OdInt32 first, OdInt32 last) {
  assertWriteEnabled();
  // Each bar number is kept as a 16-bit value, as the group asks.
  sds_resbuf* chain = sds_buildlist(kBarRangeGroup, static_cast<int>(static_cast<OdInt16>(first)), kBarRangeGroup,
                                    static_cast<int>(static_cast<OdInt16>(last)), 0);
  // The narrowing above keeps the low 16 bits: a bar number of 70000 would be filed as 4464, so
  // numbers must stay within -32768 to 32767.
  OdDbDatabase* db = workingDatabase();
  const OdResBufPtr kitChain = ConvertResbufSDSToOd(chain, db);
  m_barRange->setFromRbChain(kitChain.get(), db);
  // The SDS chain has to be released by hand, and only after the record has been filled; the kit's
  // chain is held by a smart pointer.
  sds_relrb(chain);
}

bool YlShBarDescription::getFirstLastBar(OdInt32& first, OdInt32& last) const {
  const OdResBufPtr chain = m_barRange->rbChain();
  // A description that never got a range has an empty record and gives false. Both groups are
  // checked before either result is written, so first and last are set together or not at all.
  if (chain.isNull() || chain->restype() != kBarRangeGroup) return false;
  const OdResBufPtr second = chain->next();
  if (second.isNull() || second->restype() != kBarRangeGroup) return false;
  first = chain->getInt16();
  last = second->getInt16();
  return true;
}

