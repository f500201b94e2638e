// The mark bubble of a scheme: made with the description line and laid out beside the scheme clear of its
// texts, moved, measured into a box, and its item settings exchanged with the scheme editor.
#include <cmath>
#include <string>

#include "DbHostAppServices.h"
#include "OdError.h"
#include "SchemeAngles.h"
#include "SchemeRecords.h"
#include "TZDataIteming.h"
#include "YlRcBarSummary.h"
#include "YlShBarDescription.h"
#include "win/text.h"

namespace {
// The angle is taken counter-clockwise about +Z, so a direction below the X axis gives a value
// above pi, not a negative one.
double AngleFromWorldX(const OdGeVector3d& v) { return OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis); }

// The bubble's item settings and their bits in the editor's exchange.
constexpr OdUInt32 kNumStyle = 0x1, kNumHeight = 0x2, kNumWidth = 0x4, kDiaType = 0x8, kDiaCircle = 0x10,
                   kDiaMult = 0x20, kDescStyle = 0x40, kDescHeight = 0x80, kDescWidth = 0x100;

// A null text counts as empty and case is ignored, so null against "" or "Arial" against "ARIAL"
// is no difference.
bool DiffersText(const char16_t* a, const char16_t* b) { return win::compareNoCase(a ? a : u"", b ? b : u"") != 0; }
bool DiffersReal(double a, double b) { return std::fabs(a - b) > 1e-6; }
}  // namespace

// The caller's angle counts for AngType 1 alone; the other types compute their own. size returns
// the measured width and height of the description. The result is 9 when no bubble could be made,
// and the scheme's present bubble then stays.
Orva::ErrorStatus YlRcBarSummary::addBubble(const void* settingsRecord, TZDataItemingBar* itemSettings, double angle,
                                            OdGePoint2d& size, const OdDbObjectId& thirdLayer,
                                            const OdDbObjectId& mainLayer, const OdDbObjectId& fourthLayer) {
  const auto* settings = static_cast<const SchemeSettings*>(settingsRecord);
  const SchemeSettings defaults;
  if (!settings) settings = &defaults;
  OdSmartPtr<YlShBarDescription> made;
  try {
    made = YlShBarDescription::createObject();
  } catch (const OdError&) {
  }
  if (made.isNull()) return 9;
  if (OdDbHostAppServices* services = oddbHostAppServices())
    if (OdDbDatabase* db = services->workingDatabase()) made->setDatabaseDefaults(db);
  const TZDataItemingBar noSettings;
  made->setSummaryData(itemSettings ? *itemSettings : noSettings, settings->Mask, definitionId);
  made->setLayers(mainLayer, mainLayer, thirdLayer, fourthLayer);
  if (!mainLayer.isNull()) made->setLayer(mainLayer);
  // The description line, split at its last backslash into the two lines of the bubble.
  char16_t description[kSchemeMaskChars] = {};
  getMaskString(description);
  // With "A\B\C" the upper line becomes "A\B" and the lower "C"; without a backslash the lower
  // line is passed as null, not as an empty text.
  std::u16string upper(description), lower;
  const size_t cut = upper.rfind(u'\\');
  if (cut != std::u16string::npos) {
    lower = upper.substr(cut + 1);
    upper.resize(cut);
  }
  made->setMaskStrings(upper.c_str(), cut != std::u16string::npos ? lower.c_str() : nullptr);
  double width = 0.0, height = 0.0;
  made->getDescExtents(width, height);
  size.set(width, height);
  const OdGeVector3d dirX = readingDirection, dirY = OdGeVector3d::kZAxis.crossProduct(readingDirection);
  bool along = true;
  // True when angle a lies within 45 degrees of the reading line, in either sense. Reading along
  // X, a = 170 degrees gives true and a = 90 or 270 gives false.
  auto alongOf = [this](double a) {
    const double d = readingDirection.angleTo(OdGeVector3d(std::cos(a), std::sin(a), 0.0), OdGeVector3d::kZAxis);
    if (d > 0.7853981633974483 && d < 2.356194490192345) return false;
    return d <= 3.9269908169872414 || d >= 5.497787143782138;
  };
  if (settings->AngType == 0) {
    angle = AngleFromWorldX(readingDirection) + settings->AngAxis;
    NormalizeTextAngle(angle);
  } else if (settings->AngType == 1) {
    angle = settings->AngExtr + angle;
    NormalizeTextAngle(angle);
    along = alongOf(angle);
  } else {
    OdGeVector3d direction;
    getSchemeDir(direction);
    angle = AngleFromWorldX(direction);
    NormalizeTextAngle(angle);
    along = alongOf(angle);
  }
  // The old bubble is let go only now that the new one is complete. detach hands over the
  // reference without releasing it, so the scheme owns exactly one.
  if (bubble) bubble->release();
  bubble = made.detach();
  // The first try measures the outline without its texts, which keeps the bubble close. Only if it
  // then lies in a text is it placed again from the larger box with the texts; that second place
  // is final.
  for (bool withoutTexts : {true, false}) {
    OdGePoint2d box;
    OdGeVector3d corner;
    OdGePoint3d start;
    computeExtents(dirX, dirY, box, corner, start, withoutTexts);
    bubblePosition(box, OdGePoint3d::kOrigin + corner, dirX, dirY, angle, along);
    if (!bubbleInText()) break;
  }
  bubble->setAngle(angle);
  return 0;
}

// Takes over the caller's reference without adding one, so the caller must not release it
// afterwards. Null removes the bubble. Passing the present bubble changes nothing, as releasing it
// first could destroy the object being kept.
void YlRcBarSummary::setBubble(YlShBarDescription* given) {
  assertWriteEnabled();
  if (given == bubble) return;
  // The caller's reference becomes the scheme's.
  if (bubble) bubble->release();
  bubble = given;
}

Orva::ErrorStatus YlRcBarSummary::setBubbleOffset(const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (bubble) bubble->setInsertPoint(bubble->insertPoint() + offset);
  return 0;
}

bool YlRcBarSummary::bubbleInsertPoint(OdGePoint3d& point) const {
  if (!bubble) return false;
  point = bubble->insertPoint();
  return true;
}

// corner and size go in as the scheme's box and come out widened by the bubble. dirX and dirY must
// be perpendicular unit vectors, because the box is measured by dot products and rebuilt from
// them.
void YlRcBarSummary::bubbleExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, const OdGePoint2d& bubbleSize,
                                   OdGeVector3d& corner, OdGePoint2d& size) const {
  double minX = corner.dotProduct(dirX), minY = corner.dotProduct(dirY);
  double maxX = minX + size.x, maxY = minY + size.y;
  OdGePoint3d p;
  OdGeVector3d u;
  if (bubble) {
    p = bubble->insertPoint();
    const double a = bubble->getAngle();
    u.set(std::cos(a), std::sin(a), 0.0);
  }
  const OdGeVector3d n = OdGeVector3d::kZAxis.crossProduct(u);
  const double w = bubbleSize.x, h = bubbleSize.y;
  // The insertion point sits half a height in from the left end and from the bottom. With p at
  // (10, 10), angle 0, width 30 and height 8 the box runs from (6, 6) to (36, 14).
  const OdGePoint3d c0 = p - u * (h / 2.0) - n * (h / 2.0);
  for (const OdGePoint3d& c : {c0, c0 + u * w, c0 + u * w + n * h, c0 + n * h}) {
    const double x = c.asVector().dotProduct(dirX), y = c.asVector().dotProduct(dirY);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  corner = dirX * minX + dirY * minY;
  corner.z = 0.0;
  size.set(maxX - minX, maxY - minY);
}

// Bits are only added to varies, and data leaves with this bubble's values. Called for several
// schemes in turn, each is compared with the one before it, and the bits of all differences
// gather. Without a bubble neither argument changes.
void YlRcBarSummary::getDescParams(TZDataItemingBar* data, OdUInt32& varies) const {
  assertReadEnabled();
  if (!bubble || !data) return;
  TZDataItemingBar own;
  bubble->getSettings(own);
  if (DiffersText(data->getTextStyleNumItem(), own.getTextStyleNumItem())) varies |= kNumStyle;
  data->setTextStyleNumItem(own.getTextStyleNumItem());
  if (DiffersReal(data->TextHeightNumItem, own.TextHeightNumItem)) varies |= kNumHeight;
  data->TextHeightNumItem = own.TextHeightNumItem;
  if (DiffersReal(data->WidthFactorNumItem, own.WidthFactorNumItem)) varies |= kNumWidth;
  data->WidthFactorNumItem = own.WidthFactorNumItem;
  if (data->DiaType != own.DiaType) varies |= kDiaType;
  data->DiaType = own.DiaType;
  if (DiffersReal(data->DiaCircle, own.DiaCircle)) varies |= kDiaCircle;
  data->DiaCircle = own.DiaCircle;
  if (DiffersReal(data->DiaCircleMultHeight, own.DiaCircleMultHeight)) varies |= kDiaMult;
  data->DiaCircleMultHeight = own.DiaCircleMultHeight;
  if (DiffersText(data->getTextStyleDescItem(), own.getTextStyleDescItem())) varies |= kDescStyle;
  data->setTextStyleDescItem(own.getTextStyleDescItem());
  if (DiffersReal(data->TextHeightDescItem, own.TextHeightDescItem)) varies |= kDescHeight;
  data->TextHeightDescItem = own.TextHeightDescItem;
  if (DiffersReal(data->WidthFactorDescItem, own.WidthFactorDescItem)) varies |= kDescWidth;
  data->WidthFactorDescItem = own.WidthFactorDescItem;
}

// A set bit in keep protects the bubble's own value: keep = 0x82 leaves both text heights alone
// and takes the other seven settings from data.
void YlRcBarSummary::setDescParams(TZDataItemingBar* data, OdUInt32 keep) {
  assertWriteEnabled();
  if (!bubble || !data) return;
  TZDataItemingBar own;
  bubble->getSettings(own);
  // The text angle has no bit in the exchange, so it is carried over from the bubble itself.
  own.TextAngle = bubble->getTextAngle();
  auto take = [keep](OdUInt32 bit) { return (keep & bit) == 0; };
  if (take(kNumStyle)) own.setTextStyleNumItem(data->getTextStyleNumItem());
  if (take(kNumHeight)) own.TextHeightNumItem = data->TextHeightNumItem;
  if (take(kNumWidth)) own.WidthFactorNumItem = data->WidthFactorNumItem;
  if (take(kDiaType)) own.DiaType = data->DiaType;
  if (take(kDiaCircle)) own.DiaCircle = data->DiaCircle;
  if (take(kDiaMult)) own.DiaCircleMultHeight = data->DiaCircleMultHeight;
  if (take(kDescStyle)) own.setTextStyleDescItem(data->getTextStyleDescItem());
  if (take(kDescHeight)) own.TextHeightDescItem = data->TextHeightDescItem;
  if (take(kDescWidth)) own.WidthFactorDescItem = data->WidthFactorDescItem;
  // The whole record goes back, which is why it was first filled with the bubble's own settings:
  // the kept ones are written again unchanged.
  bubble->setupDescription(own);
}
