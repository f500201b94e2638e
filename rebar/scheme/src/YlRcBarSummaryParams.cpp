// The scheme's settings as the scheme dialogs exchange them: a scheme settings record and a line settings
// record read from every selected scheme in turn (each field's bit set where the schemes differ) and
// applied to each but for the fields whose bit is set; the opening of a closed bar; the masks and the
// expanded description.
#include <cmath>
#include <memory>
#include <string>

#include "ClassByName.h"
#include "OdError.h"
#include "OvEd.h"
#include "SchemeAngles.h"
#include "SchemeRecords.h"
#include "SchemeTables.h"
#include "TZConcreteLayer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarSummary.h"
#include "YlShBarDescription.h"
#include "win/text.h"

namespace {
// Slightly above 2*pi as a double, so an opening of exactly one full turn is not folded to 0 by
// setOpenParameters.
constexpr double kFullTurn = 6.28318530718;

// One field of a record read from a scheme: the bit where the record held another value, then the value.
struct Exchange {
  // Refers to the record's own flags. Bits are only added here, never cleared, so a difference
  // found at one scheme survives the schemes read after it.
  uint32_t& varies;
  void flag(bool differs, uint32_t bit) {
    if (differs) varies |= bit;
  }
  template <class T>
  void exact(T& field, const T& value, uint32_t bit) {
    // The comparison must come before the assignment: each scheme is compared with the one read
    // before it. Diameters flags of true, false, false set the bit at the second scheme, and the
    // record ends with the last value.
    flag(field != value, bit);
    field = value;
  }
  void real(double& field, double value, uint32_t bit) {
    flag(std::fabs(field - value) > 1e-6, bit);
    field = value;
  }
  void text(char16_t (&field)[kSchemeTextChars], const char16_t* value, uint32_t bit) {
    // Names differing only in case, such as "Wall" and "WALL", count as equal; a null value reads
    // as an empty text.
    flag(win::compareNoCase(field, value ? value : u"") != 0, bit);
    CopySchemeText(field, value);
  }
  // A filter list: the same ids in any order are the same filter.
  void ids(OdArray<OdDbObjectId>& field, const OdArray<OdDbObjectId>& value, uint32_t bit) {
    bool same = field.size() == value.size();
    // Checked in both directions because a list may hold an id twice: for a,a against a,b the
    // first list lacks b, so they differ.
    for (unsigned i = 0; same && i < value.size(); ++i) same = field.contains(value[i]) && value.contains(field[i]);
    flag(!same, bit);
    field = value;
  }
};

// The record's text into a fixed mask field, 199 characters.
void TakeMask(char16_t (&mask)[kSchemeMaskChars], const char16_t* text) {
  int n = 0;
  for (; text && n < kSchemeMaskChars - 1 && text[n]; ++n) mask[n] = text[n];
  // Clearing the tail terminates the mask and removes what a longer earlier one left behind; a
  // null text gives an empty mask.
  for (int i = n; i < kSchemeMaskChars; ++i) mask[i] = u'\0';
}

// The text height in stored units (the record's) from drawing units, and back.
double ToStored(double height) {
  UnitsAndInputs().rozmerTextuProUlozeniAcad(nullptr, &height);
  return height;
}
double ToDrawing(double height) {
  UnitsAndInputs().rozmerTextuProNacteniAcad(&height, nullptr);
  return height;
}

// The direction of the current UCS's X axis in the world.
OdGeVector3d UcsXDirection() {
  const sds_point unitX = {1.0, 0.0, 0.0};
  sds_point x = {1.0, 0.0, 0.0};
  // The last argument has the point treated as a displacement, so the origin of the UCS does not
  // enter the direction.
  ovdbUcs2Wcs(unitX, x, true);
  return OdGeVector3d(x[0], x[1], x[2]);
}

// Measured counter-clockwise about Z, from 0 up to a full turn: a vector along -Y gives 3*pi/2,
// not -pi/2.
double AngleFromWorldX(const OdGeVector3d& v) { return OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis); }

std::u16string LayerName(const OdDbObjectId& id) {
  char16_t name[kSchemeTextChars] = {};
  GetLayerNameById(&id, name);
  return name;
}
}  // namespace

// Can be called for one scheme after another on the same record, which gathers the differences in
// DiffFlags. Height and gap are converted on the way out, and setSchParams undoes both
// conversions.
void YlRcBarSummary::getSchParams(void* record) const {
  assertReadEnabled();
  auto* r = static_cast<SchemeSettings*>(record);
  if (!r) return;
  Exchange x{r->DiffFlags};
  x.exact(r->DrawDiam, drawDiameter, SchemeSettings::kDiffDrawDiam);
  x.real(r->MinDiam, minDiameter, SchemeSettings::kDiffMinDiam);
  x.exact(r->DescObliq, describeOblique, SchemeSettings::kDiffDescObliq);
  x.exact(r->DescArc, describeArcs, SchemeSettings::kDiffDescArc);
  x.text(r->RadMask, radiusMask, SchemeSettings::kDiffRadMask);
  x.text(r->DiamMask, diameterMask, SchemeSettings::kDiffDiamMask);
  x.real(r->Height, ToStored(textHeight), SchemeSettings::kDiffHeight);
  x.real(r->WFactor, textWidthFactor, SchemeSettings::kDiffWFactor);
  x.exact(r->ColACAD, static_cast<int32_t>(textColour), SchemeSettings::kDiffColACAD);
  // Follows the colour index and has no bit of its own, so it shows the colour of the last scheme
  // read.
  r->ColRGB = static_cast<int32_t>(ovedGetRGB(textColour));
  // The gap travels as a multiple of the text height: a gap of 1.75 at height 3.5 is 0.5. A zero
  // height would divide by zero, so the field and its bit then stay as they were.
  if (textHeight != 0.0) x.real(r->GapFactor, textGap / textHeight, SchemeSettings::kDiffGapFactor);
  char16_t name[kSchemeTextChars] = {};
  GetTextStyleNameById(&textStyleId, name);
  x.text(r->SegTStyle, name, SchemeSettings::kDiffSegTStyle);
  const OdString layerName = layer();
  if (!layerName.isEmpty()) x.text(r->SchemeLayer, layerName.c_str(), SchemeSettings::kDiffSchemeLayer);
  // The type and the extra angle are not stored in the scheme; they are reset without touching any
  // bit.
  r->AngType = 0;
  r->AngExtr = 0.0;
  const double bubbleAngle = bubble ? bubble->getAngle() : 0.0;
  // The bubble's angle is given relative to the current UCS: with the UCS turned by 30 degrees and
  // the bubble at 75, the record gets 45. A scheme without a bubble counts as lying along the
  // world X axis.
  x.real(r->AngAxis,
         UcsXDirection().angleTo(OdGeVector3d(std::cos(bubbleAngle), std::sin(bubbleAngle), 0.0), OdGeVector3d::kZAxis),
         SchemeSettings::kDiffAngAxis);
  x.text(r->Mask, mask, SchemeSettings::kDiffMask);
  x.text(r->MaskEx, maskEx, SchemeSettings::kDiffMaskEx);
  if (bubble) {
    OdDbObjectId first, second, third, fourth;
    // The slots are position, one that is not exchanged, number and description, in that order;
    // setSchParams relies on the same order.
    bubble->getLayers(first, second, third, fourth);
    x.text(r->NumLayer, LayerName(third).c_str(), SchemeSettings::kDiffNumLayer);
    x.text(r->PosLayer, LayerName(first).c_str(), SchemeSettings::kDiffPosLayer);
    x.text(r->DescLayer, LayerName(fourth).c_str(), SchemeSettings::kDiffDescLayer);
  }
  x.exact(r->BubMain, bubbleMain, SchemeSettings::kDiffBubMain);
  x.exact(r->BubEx, bubbleEx, SchemeSettings::kDiffBubEx);
  x.exact(r->ArcDescType, arcDescriptionType, SchemeSettings::kDiffArcDescType);
  // Any scheme but a ring has no ring dimension: -1, which differs only from a ring's.
  x.exact(r->RingDimType, IsKindOfNamed(this, u"YlRcBarSummaryRing") ? ringDimensionType : -1,
          SchemeSettings::kDiffRingDimType);
  // The spatial angles are the spatial scheme's own; this level leaves them and their bits alone.
  x.ids(r->ElemFilter, formworkIds, SchemeSettings::kDiffElemFilter);
  x.ids(r->LayerFilter, elementLayerIds, SchemeSettings::kDiffLayerFilter);
}

// Takes over each field whose bit is clear. The order matters: the height must be set before the
// gap that is computed from it, and the geometry and texts are marked invalid at the end.
void YlRcBarSummary::setSchParams(const void* record) {
  assertWriteEnabled();
  const auto* r = static_cast<const SchemeSettings*>(record);
  if (!r) return;
  updateVersionMinor();
  const uint32_t keep = r->DiffFlags;
  // A set bit means that the schemes differed in the field, so each keeps its own value.
  auto apply = [keep](uint32_t bit) { return (keep & bit) == 0; };
  if (apply(SchemeSettings::kDiffDrawDiam)) drawDiameter = r->DrawDiam;
  if (apply(SchemeSettings::kDiffMinDiam)) minDiameter = r->MinDiam;
  // Acts only on a real change, because the rebuild throws away the directions held per segment,
  // including those the user has set.
  if (apply(SchemeSettings::kDiffDescObliq) && r->DescObliq != describeOblique) {
    describeOblique = r->DescObliq;
    for (ObliqueSegmentData* record_ : obliqueDirections) delete record_;
    // obliquePrepare rebuilds only when the list's size does not match the segments, so the list
    // must be emptied first. It also reads describeOblique, which therefore is set before.
    obliqueDirections.clear();
    obliquePrepare();
  }
  if (apply(SchemeSettings::kDiffDescArc)) describeArcs = r->DescArc;
  if (apply(SchemeSettings::kDiffRadMask)) TakeMask(radiusMask, r->RadMask);
  if (apply(SchemeSettings::kDiffDiamMask)) TakeMask(diameterMask, r->DiamMask);
  if (apply(SchemeSettings::kDiffHeight)) textHeight = ToDrawing(r->Height);
  if (apply(SchemeSettings::kDiffWFactor)) textWidthFactor = r->WFactor;
  if (apply(SchemeSettings::kDiffColACAD)) textColour = static_cast<OdInt16>(r->ColACAD);
  // Uses the height just applied or, where the height's bit is set, the scheme's own. A factor of
  // 0.5 thus gives 1.75 at height 3.5 and 2.5 at height 5.
  if (apply(SchemeSettings::kDiffGapFactor)) textGap = r->GapFactor * textHeight;
  if (apply(SchemeSettings::kDiffSegTStyle)) {
    OdDbObjectId style;
    // Zero is success; on any other result the scheme keeps its style.
    if (FindTextStyleOrStandard(r->SegTStyle, &style) == 0) setTStyle(style);
  }
  initAcGiTextStyle();
  // The layer manager is bound only when a layer is to be taken.
  std::unique_ptr<TZConcreteLayer> manager;
  auto makeLayer = [&manager](const char16_t* name, int keyWord) {
    if (!manager) manager = std::make_unique<TZConcreteLayer>();
    return manager->makeConcreteLayer(name, keyWord, 0, nullptr);
  };
  if (apply(SchemeSettings::kDiffSchemeLayer)) {
    const OdDbObjectId id = makeLayer(r->SchemeLayer, 5);
    // A null id means that no layer was obtained, and the present one stays.
    if (!id.isNull()) setLayer(id);
  }
  if (bubble && apply(SchemeSettings::kDiffAngType)) {
    // Type 2 turns the bubble along the scheme; type 0 sets it at an angle to the current UCS and
    // needs the angle's bit clear as well. Any other type leaves the angle alone.
    if (r->AngType == 2) {
      OdGeVector3d direction;
      getSchemeDir(direction);
      bubble->setAngle(AngleFromWorldX(direction));
    } else if (r->AngType == 0 && apply(SchemeSettings::kDiffAngAxis)) {
      // Adds back the UCS direction that getSchParams took off: 30 degrees of the UCS and 45 of
      // the record give 75.
      bubble->setAngle(AngleFromWorldX(UcsXDirection()) + r->AngAxis);
    }
  }
  if (bubble) {
    OdDbObjectId first, second, third, fourth;
    // All four are read first because setLayers writes all four; the second, and any slot not
    // applied below, go back unchanged.
    bubble->getLayers(first, second, third, fourth);
    const struct {
      uint32_t bit;
      const char16_t* name;
      int keyWord;
      // A reference to one of the four ids above, so assigning through a slot changes what
      // setLayers receives.
      OdDbObjectId& layer;
    } slots[] = {{SchemeSettings::kDiffPosLayer, r->PosLayer, 8, first},
                 {SchemeSettings::kDiffNumLayer, r->NumLayer, 7, third},
                 {SchemeSettings::kDiffDescLayer, r->DescLayer, 11, fourth}};
    for (const auto& slot : slots) {
      if (!apply(slot.bit)) continue;
      const OdDbObjectId id = makeLayer(slot.name, slot.keyWord);
      if (!id.isNull()) slot.layer = id;
    }
    bubble->setLayers(first, second, third, fourth);
    // The bubble entity itself lies on the position layer.
    if (!first.isNull()) bubble->setLayer(first);
  }
  if (apply(SchemeSettings::kDiffMask)) TakeMask(mask, r->Mask);
  if (apply(SchemeSettings::kDiffMaskEx)) TakeMask(maskEx, r->MaskEx);
  if (apply(SchemeSettings::kDiffBubMain)) bubbleMain = r->BubMain;
  if (apply(SchemeSettings::kDiffBubEx)) bubbleEx = r->BubEx;
  if (apply(SchemeSettings::kDiffArcDescType)) arcDescriptionType = r->ArcDescType;
  if (apply(SchemeSettings::kDiffElemFilter)) formworkIds = r->ElemFilter;
  if (apply(SchemeSettings::kDiffLayerFilter)) elementLayerIds = r->LayerFilter;
  // -1 is a record about schemes that are no rings: it names no dimension to take.
  if (apply(SchemeSettings::kDiffRingDimType) && r->RingDimType != -1) ringDimensionType = r->RingDimType;
  // Added with "or", so that reasons for a rebuild already pending are kept.
  invalidFlags |= kInvalidGeometry | kInvalidTexts;
}

// The counterpart of getSchParams for the texts and lines of oblique segments, with the same
// gathering of differences over several calls.
void YlRcBarSummary::getSchObliqueParams(void* record) const {
  assertReadEnabled();
  auto* r = static_cast<SchemeLineSettings*>(record);
  if (!r) return;
  Exchange x{r->DiffFlags};
  x.real(r->Height, ToStored(obliqueTextHeight), SchemeLineSettings::kDiffHeight);
  x.real(r->WFactor, obliqueWidthFactor, SchemeLineSettings::kDiffWFactor);
  x.exact(r->ColACAD, static_cast<int32_t>(obliqueTextColour), SchemeLineSettings::kDiffColACAD);
  r->ColRGB = static_cast<int32_t>(ovedGetRGB(obliqueTextColour));
  // As with the main texts, a zero height leaves the factor and its bit untouched.
  if (obliqueTextHeight != 0.0)
    x.real(r->GapFactor, obliqueTextGap / obliqueTextHeight, SchemeLineSettings::kDiffGapFactor);
  char16_t name[kSchemeTextChars] = {};
  GetTextStyleNameById(&obliqueTextStyleId, name);
  x.text(r->SegTStyle, name, SchemeLineSettings::kDiffSegTStyle);
  char16_t linetype[kSchemeTextChars] = {};
  GetLinetypeNameById(&obliqueLinetypeId, linetype);
  x.text(r->LineType, linetype, SchemeLineSettings::kDiffLineType);
  x.exact(r->LColACAD, static_cast<int32_t>(obliqueLineColour), SchemeLineSettings::kDiffLColACAD);
  r->LColRGB = static_cast<int32_t>(ovedGetRGB(obliqueLineColour));
  x.exact(r->LWEIGHT, obliqueLineWeight, SchemeLineSettings::kDiffLWEIGHT);
}

// Fields whose bit is set are left as they are. The height again goes before the gap, which is a
// multiple of it.
void YlRcBarSummary::setSchObliqueParams(const void* record) {
  assertWriteEnabled();
  const auto* r = static_cast<const SchemeLineSettings*>(record);
  if (!r) return;
  const uint32_t keep = r->DiffFlags;
  auto apply = [keep](uint32_t bit) { return (keep & bit) == 0; };
  if (apply(SchemeLineSettings::kDiffHeight)) obliqueTextHeight = ToDrawing(r->Height);
  if (apply(SchemeLineSettings::kDiffWFactor)) obliqueWidthFactor = r->WFactor;
  if (apply(SchemeLineSettings::kDiffColACAD)) obliqueTextColour = static_cast<OdInt16>(r->ColACAD);
  if (apply(SchemeLineSettings::kDiffGapFactor)) obliqueTextGap = r->GapFactor * obliqueTextHeight;
  if (apply(SchemeLineSettings::kDiffSegTStyle)) {
    OdDbObjectId style;
    if (FindTextStyleOrStandard(r->SegTStyle, &style) == 0) setObliqueTStyle(style);
  }
  initAcGiTextStyle();
  if (apply(SchemeLineSettings::kDiffLineType)) {
    OdDbObjectId linetype;
    // The linetype changes only when the lookup reports success with 0.
    if (FindLinetypeOrDashed(r->LineType, &linetype) == 0) setObliqueLType(linetype);
  }
  if (apply(SchemeLineSettings::kDiffLColACAD)) obliqueLineColour = static_cast<OdInt16>(r->LColACAD);
  if (apply(SchemeLineSettings::kDiffLWEIGHT)) obliqueLineWeight = r->LWEIGHT;
}

void YlRcBarSummary::getOpenParameters(SumOpenParam* r) const {
  if (!r) return;
  assertReadEnabled();
  r->opened = open;
  r->startCount = openStartCount;
  r->startAbsolute = openStartAbsolute;
  r->startAngle = openStartAngle;
  r->endCount = openEndCount;
  r->endAbsolute = openEndAbsolute;
  r->endAngle = openEndAngle;
}

void YlRcBarSummary::setOpenParameters(const SumOpenParam* r) {
  if (!r) return;
  updateVersionMinor();
  assertWriteEnabled();
  // Drops the sign and folds angles beyond a full turn: -1.5 becomes 1.5, and 7.0 becomes about
  // 0.717.
  auto turn = [](double angle) {
    angle = std::fabs(angle);
    return angle > kFullTurn ? std::fmod(angle, kFullTurn) : angle;
  };
  open = r->opened;
  openStartCount = r->startCount;
  openStartAbsolute = r->startAbsolute;
  openStartAngle = turn(r->startAngle);
  openEndCount = r->endCount;
  openEndAbsolute = r->endAbsolute;
  openEndAngle = turn(r->endAngle);
  // The opening changes the drawn shape, so the geometry has to be built again.
  invalidFlags |= kInvalidGeometry;
}

// Points into the scheme's own buffer: the text changes with the next setCurrentMask and must not
// be used after the scheme is closed or gone.
const char16_t* YlRcBarSummary::getCurrentMask() const {
  assertReadEnabled();
  return extended ? maskEx : mask;
}

// Writes the mask that getCurrentMask returns. A null text changes nothing and gives false; a text
// over 199 characters is cut and still gives true. The texts are not marked invalid here.
bool YlRcBarSummary::setCurrentMask(const char16_t* text) {
  if (!text) return false;
  assertWriteEnabled();
  TakeMask(extended ? maskEx : mask, text);
  return true;
}

// For callers that need the texts rebuilt; a refused null text leaves the flags alone.
bool YlRcBarSummary::setCurrentMaskAndInvalidate(const char16_t* text) {
  const bool done = setCurrentMask(text);
  if (done) setInvalidFlag(kInvalidTexts);
  return done;
}

// Runs the mask through the replacements in turn, each reading the previous one's buffer. With
// elements of 2 times 10 and 1 times 6 bars, "&T (&U)" becomes "26 (2*10+1*6)". The output must
// hold kSchemeMaskChars characters.
void YlRcBarSummary::getMaskString(char16_t* out) const {
  assertReadEnabled();
  if (!out) return;
  // Emptied before any object is opened, so the buffer holds a valid text from the start.
  out[0] = u'\0';
  char16_t counted[kSchemeMaskChars] = {}, numbered[kSchemeMaskChars] = {}, units[kSchemeMaskChars] = {},
           each[kSchemeMaskChars] = {};
  OdArray<double> multipliers;
  OdArray<int> counts;
  if (fromBaseDefinition) {
    // A base definition counts as one bar; its lists do not go on to the element codes.
    multipliers.append(1.0);
    counts.append(1);
    replaceMaskT(mask, counted, 1.0, multipliers, counts);
    multipliers.clear();
    counts.clear();
  } else {
    bool allElements = false;
    const double total = getCountDef(multipliers, counts, allElements);
    // A layer filter forces the main mask even on an extended scheme, unlike getCurrentMask, which
    // looks only at the extended state.
    replaceMaskT(extended && elementLayerIds.isEmpty() ? maskEx : mask, counted, total, multipliers, counts);
  }
  replaceMaskN(counted, numbered);
  replaceMaskU(numbered, units, multipliers, counts);
  replaceMaskE(units, each, multipliers, counts);
  // Goes last and writes straight to the caller's buffer; codes that no step handles are still in
  // the text then.
  replaceMaskL(each, out);
}
