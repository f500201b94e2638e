// What a built scheme does: the mask codes it fills and the bar counts behind them, the settings it
// exchanges with the dialogs, its links to its definition and references, and its explode, grips, snaps and
// transforms.
#include <cmath>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbSymbolTable.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "DbTextStyleTableRecord.h"
#include "GiRecorder.h"
#include "LayerStandardCopy.h"
#include "FreeLenData.h"
#include "SchemeRecords.h"
#include "UnitsAndInputs.h"
#include "SchemeSubRecords.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "TZDataIteming.h"
#include "YlShBarDescription.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "scheme_probe.h"
#include "scheme_record.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::u16string Text(const char16_t* t) { return t ? std::u16string(t) : std::u16string(u"<none>"); }

OdDbObjectId ToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

class SchemeOps : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoFormwork.orx"), false).isNull());
    RegisterSchemeProbe();
  }
  OdDbDatabase* db() const { return m_drawing.get(); }

  OdDbObjectId addDefinition(const char16_t* mark = u"5") {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
    bar->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), id), 0);
    return id;
  }
  // A single bar of the definition in model space, on the layer when given, placed in the element cut when
  // given.
  OdDbObjectId place(const OdDbObjectId& definition, const OdDbObjectId& layer = OdDbObjectId(),
                     const OdDbObjectId& cut = OdDbObjectId()) {
    OdSmartPtr<YlRcBarReference> r(new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                                        OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cut,
                                                        definition, YlRcCoverArray(), 1.0),
                                   kOdRxObjAttach);
    if (!layer.isNull()) r->setLayer(layer);
    return ToModel(db(), r.get());
  }
  OdDbObjectId addLayer(const char16_t* name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    OdDbSymbolTablePtr table = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    return table->add(layer.get());
  }
  // A formwork element of the multiplier whose one cut holds the bars.
  OdDbObjectId addElement(double multiplier, const OdArray<OdDbObjectId>& bars) {
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    OdDbObjectId cutId = ToModel(db(), cut.get());
    for (const OdDbObjectId& bar : bars) EXPECT_EQ(cut->appendBarReference(bar), 0);
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    const OdDbObjectId id = ToModel(db(), element.get());
    element->setCount(multiplier);
    EXPECT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    return id;
  }
  OdArray<OdDbObjectId> placeMany(const OdDbObjectId& definition, int n) {
    OdArray<OdDbObjectId> ids;
    for (int i = 0; i < n; ++i) ids.append(place(definition));
    return ids;
  }
  // The expanded mask of a scheme of the definition counting the elements.
  std::u16string expanded(SchemeProbe& s, const char16_t* maskText) {
    SetSchemeMask(s.mask, maskText);
    char16_t out[kSchemeMaskChars] = {};
    s.getMaskString(out);
    return out;
  }

  ScratchDrawing m_drawing;
};

// ---- mask codes

TEST_F(SchemeOps, CountCodesOverTheElementLists) {
  SchemeProbePtr s = NewProbe();
  const OdArray<double> m{2.0, 1.0};
  const OdArray<int> n{5, 3};
  const std::u16string long198(198, u'x');
  const struct {
    const char16_t* code;
    std::u16string source, expected;
    OdArray<double> multipliers;
    OdArray<int> counts;
  } cases[] = {
      {u"T", u"&T ks", u"13 ks", m, n},
      {u"T", u"&T1|&T2|&T3|&T", u"13|8|133|13", m, n},
      {u"T", long198 + u"&T", long198 + u"1", m, n},  // cut at 199
      {u"U", u"(&U)", u"(2*5+1*3)", m, n},
      {u"U", u"(&U)", u"()", {0.5}, {3}},  // one element
      {u"U", u"(&U)", u"()", {2.0, 1.0}, {5}},
      {u"U", u"&U", u"0.5*3+2.25*1", {0.5, 2.25}, {3, 1}},
      {u"E", u"(&E)", u"(10+3)", m, n},
      {u"E", u"(&E)", u"()", {0.5}, {3}},
      {u"E", u"&E", u"1.5+2.25", {0.5, 2.25}, {3, 1}},
  };
  for (const auto& c : cases) {
    char16_t out[kSchemeMaskChars] = {};
    if (c.code == std::u16string(u"T"))
      s->replaceMaskT(c.source.c_str(), out, 13.0, c.multipliers, c.counts);
    else if (c.code == std::u16string(u"U"))
      s->replaceMaskU(c.source.c_str(), out, c.multipliers, c.counts);
    else
      s->replaceMaskE(c.source.c_str(), out, c.multipliers, c.counts);
    EXPECT_EQ(Text(out), c.expected) << win::utf16ToUtf8(c.source);
  }
  // The plain form writes the total for every "&T" and keeps what follows it.
  char16_t out[kSchemeMaskChars] = {};
  s->replaceMaskT(u"&T ks &T1", out, 2.5);
  EXPECT_EQ(Text(out), u"2.5 ks 2.51");
}

TEST_F(SchemeOps, BarsOfTheOwnReferences) {
  const OdDbObjectId def = addDefinition();
  SchemeProbePtr s = NewProbe();
  const OdDbObjectId gone = place(def);
  gone.safeOpenObject(OdDb::kForWrite)->erase();
  const struct {
    const char* what;
    OdArray<OdDbObjectId> references;
    bool base;
    const char16_t* expected;
  } cases[] = {
      {"two bars", {place(def), place(def)}, false, u"[2]"},
      {"none", {}, false, u"[]"},
      {"one that does not open", {gone, OdDbObjectId()}, false, u"[]"},
      {"a base definition", {place(def)}, true, u"[]"},
  };
  for (const auto& c : cases) {
    s->references = c.references;
    s->fromBaseDefinition = c.base;
    char16_t out[kSchemeMaskChars] = {};
    s->replaceMaskN(u"[&N]", out);
    EXPECT_EQ(Text(out), c.expected) << c.what;
  }
}

TEST_F(SchemeOps, LengthCodesOfABaseDefinition) {
  SchemeProbePtr s = NewProbe();
  char16_t out[kSchemeMaskChars] = {};
  // Neither free lengths nor a base definition: the codes stay for the bubble.
  s->replaceMaskL(u"&L1 &L2", out);
  EXPECT_EQ(Text(out), u"&L1 &L2");
  s->fromBaseDefinition = true;
  s->baseDefinitionLength = 1.25;
  const struct {
    const char16_t* source;
    const char16_t* expected;
  } cases[] = {
      {u"&L2 m", u"1.25 m"},
      {u"&L1|&L4|&L3", u"1250|125|49"},
      // "&L1" is looked for first: the "&L2" before it is passed over with the text before it.
      {u"&L2&L1", u"&L21250"},
  };
  for (const auto& c : cases) {
    s->replaceMaskL(c.source, out);
    EXPECT_EQ(Text(out), c.expected) << win::utf16ToUtf8(c.source);
  }
  // A free-length bar: the whole bar's range in the code's unit, with its step.
  SchemeProbePtr free = NewProbe();
  free->freeLengthData = new freeLenData;
  free->freeLengthData->addItem(1.5, 3.0, 0);
  free->freeLengthData->setStep(0.5);
  UnitsAndInputs units;
  const std::u16string millimetres = free->freeLengthData->rangeText(&units, 1, -1).get();
  const std::u16string metres = free->freeLengthData->rangeText(&units, 0, -1).get();
  EXPECT_NE(millimetres.find(u"1500"), std::u16string::npos) << win::utf16ToUtf8(millimetres);
  free->replaceMaskL(u"[&L1|&L2]", out);
  EXPECT_EQ(Text(out), u"[" + millimetres + u"|" + metres + u"]");
}

TEST_F(SchemeOps, CountOfTheMarkOverTheElements) {
  const OdDbObjectId def = addDefinition(), other = addDefinition(u"6");
  SchemeProbePtr s = NewProbe();
  s->definitionId = def;
  const char16_t* mask = u"&T ks|&T2|&U|&E";
  // One element twice over with 5 bars (and a bar of another mark), one once with 3.
  OdArray<OdDbObjectId> five = placeMany(def, 5);
  five.append(place(other));
  s->formworkIds = {addElement(2.0, five), addElement(1.0, placeMany(def, 3))};
  EXPECT_EQ(expanded(*s, mask), u"13 ks|8|2*5+1*3|10+3");
  OdArray<double> multipliers;
  OdArray<int> counts;
  bool all = true;
  EXPECT_EQ(s->getCountDef(multipliers, counts, all), 13.0);
  EXPECT_FALSE(all);
  EXPECT_EQ(counts, (OdArray<int>{5, 3}));

  // A bar listed by two cuts of the element, or twice by one, counts once.
  {
    const OdArray<OdDbObjectId> four = placeMany(def, 4);
    const OdDbObjectId twoCuts = addElement(1.0, four);
    YlRcFormworkCutPtr second(new YlRcFormworkCut(), kOdRxObjAttach);
    ToModel(db(), second.get());
    for (unsigned i : {1u, 2u, 2u}) second->appendBarReference(four[i]);
    YlRcFormworkPtr(twoCuts.safeOpenObject(OdDb::kForWrite))->appendFormworkCut(second.get(), false);
    s->formworkIds = {twoCuts};
    multipliers.clear();
    counts.clear();
    EXPECT_EQ(s->getCountDef(multipliers, counts, all), 4.0);
    EXPECT_EQ(counts, (OdArray<int>{4}));
  }

  // Half an element of 3 bars: 1.5 rounds up; one element gives no lists.
  s->formworkIds = {addElement(0.5, placeMany(def, 3))};
  EXPECT_EQ(expanded(*s, mask), u"2 ks|3||");

  // The element's own count of the mark when the definition lets it overwrite; 0 counts the bars again.
  const OdDbObjectId overwritten = addElement(1.0, placeMany(def, 3));
  s->formworkIds = {overwritten};
  YlRcBarDefinition::cast(def.openObject(OdDb::kForWrite))->setCountOverwrite(true);
  for (const auto& [own, expected] : {std::pair{7, u"7"}, std::pair{0, u"3"}}) {
    YlRcFormwork::cast(overwritten.openObject(OdDb::kForWrite))->SetDefOverCount(def, own);
    EXPECT_EQ(expanded(*s, u"&T"), expected) << own;
  }
  YlRcBarDefinition::cast(def.openObject(OdDb::kForWrite))->setCountOverwrite(false);

  // A layer filter counts the bars on its layers only.
  const OdDbObjectId counted = addLayer(u"COUNTED"), elsewhere = addLayer(u"ELSEWHERE");
  s->formworkIds = {addElement(1.0, {place(def, counted), place(def, counted), place(def, elsewhere)})};
  s->elementLayerIds = {counted};
  EXPECT_EQ(expanded(*s, u"&T"), u"2");
  s->elementLayerIds.clear();

  // An element that does not open adds nothing and no entry.
  s->formworkIds = {addDefinition(u"7")};
  EXPECT_EQ(expanded(*s, u"[&T|&U]"), u"[0|]");
}

// A scheme of a base definition in a drawing takes the length of its bars in the counted elements when it
// is built, only those on the filtered layers when it filters by layers; outside a drawing it keeps the
// length it has. The base's member is a bar of its real length, 3 of its bars on layer 0 and 2 on another.
TEST_F(SchemeOps, BaseDefinitionLengthOverTheElements) {
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {1.2, 0, 0}});
  plain->setLengthArr();  // as solving the bar would
  plain->setNrItemSimple(u"8");
  OdDbObjectId plainId, def;
  ASSERT_EQ(YlRcBarItems(db()).mergeDef(plain.get(), plainId), 0);
  YlRcBarBaseDefinitionPtr base(new YlRcBarBaseDefinition(), kOdRxObjAttach);
  base->setNrItemSimple(u"9");
  base->barDiameter = plain->barDiameter;
  ASSERT_EQ(YlRcBarItems(db()).mergeDef(base.get(), def), 0);
  OdDbObjectId member = plainId;
  {
    YlRcBarBaseDefinitionPtr opened = YlRcBarBaseDefinition::cast(def.openObject(OdDb::kForWrite));
    OdGeMatrix3d identity;
    ASSERT_EQ(opened->addDefIntoYard(member, 1, &identity), 0);
  }
  ASSERT_NE(member, plainId);
  const double length = YlRcBarDefinition::cast(member.openObject())->getLength(true, true, false, 0);
  ASSERT_NEAR(length, 1.2, 1e-9);
  const OdDbObjectId other = addLayer(u"OTHER");
  YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
  const OdDbObjectId cutId = ToModel(db(), cut.get());
  for (const OdDbObjectId& layer : {db()->getLayerZeroId(), db()->getLayerZeroId(), db()->getLayerZeroId(), other, other})
    EXPECT_EQ(cut->appendBarReference(place(member, layer, cutId)), 0);
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  const OdDbObjectId element = ToModel(db(), formwork.get());
  ASSERT_EQ(formwork->appendFormworkCut(cut.get(), false), 0);
  formwork.release();
  cut.release();
  const struct {
    bool inDrawing;
    OdArray<OdDbObjectId> layers;
    double expected;
  } cases[] = {{false, {}, 1.25}, {true, {}, 5 * length}, {true, {db()->getLayerZeroId()}, 3 * length},
               {true, {other}, 2 * length}};
  for (const auto& c : cases) {
    SchemeProbePtr s = NewProbe();
    s->definitionId = def;
    s->formworkIds = {element};
    s->elementLayerIds = c.layers;
    s->baseDefinitionLength = 1.25;
    if (c.inDrawing) ToModel(db(), s.get());
    s->createScheme();
    EXPECT_TRUE(s->fromBaseDefinition);
    EXPECT_NEAR(s->baseDefinitionLength, c.expected, 1e-9) << c.inDrawing << c.layers.size();
  }
}

TEST_F(SchemeOps, ExpansionOfABaseDefinitionAndTheMasksInUse) {
  const OdDbObjectId def = addDefinition();
  SchemeProbePtr s = NewProbe();
  s->definitionId = def;
  s->references = {place(def), place(def)};
  s->formworkIds = {addElement(2.0, placeMany(def, 5)), addElement(1.0, placeMany(def, 3))};
  SetSchemeMask(s->maskEx, u"extended &T");
  // An extended scheme shows its own mask unless it filters by layers.
  s->extended = true;
  EXPECT_EQ(expanded(*s, u"main &N &T"), u"extended 13");
  s->elementLayerIds = {addLayer(u"EMPTY")};
  EXPECT_EQ(expanded(*s, u"main &N &T"), u"main 2 0");
  s->elementLayerIds.clear();
  // A base definition is one bar of its own length, in the main mask.
  s->fromBaseDefinition = true;
  s->baseDefinitionLength = 1.25;
  EXPECT_EQ(expanded(*s, u"&N&T|&T2|&U|&E|&L2"), u"1|1|||1.25");
  // A mask whose expansion outgrows the field is cut at 199.
  s->fromBaseDefinition = false;
  s->extended = false;
  const std::u16string longMask(195, u'x');
  EXPECT_EQ(expanded(*s, (longMask + u"&T&T").c_str()), longMask + u"1313");
  EXPECT_EQ(expanded(*s, (longMask + u"&T&T&T").c_str()), (longMask + u"131313").substr(0, 199));
}

// ---- settings of the dialogs

TEST_F(SchemeOps, OpeningAndMasks) {
  SchemeProbePtr s = NewProbe();
  SumOpenParam open;
  open.opened = true;
  open.startCount = 2;
  open.startAngle = -7.0;
  open.endAngle = 1.5;
  s->invalidFlags = 0;
  s->setOpenParameters(&open);
  SumOpenParam back;
  s->getOpenParameters(&back);
  EXPECT_TRUE(back.opened);
  EXPECT_EQ(back.startCount, 2);
  EXPECT_DOUBLE_EQ(back.startAngle, 7.0 - 6.28318530718);
  EXPECT_DOUBLE_EQ(back.endAngle, 1.5);
  EXPECT_EQ(s->invalidFlags, YlRcBarSummary::kInvalidGeometry);

  // The mask in use is the extended one on an extended scheme; a long one is cut to 199, none refused.
  const std::u16string long250(250, u'm');
  EXPECT_TRUE(s->setCurrentMaskAndInvalidate(long250.c_str()));
  EXPECT_EQ(Text(s->getCurrentMask()), long250.substr(0, 199));
  EXPECT_TRUE(s->invalidFlags & YlRcBarSummary::kInvalidTexts);
  s->setExtended(true);
  EXPECT_TRUE(s->setCurrentMask(u"ex"));
  EXPECT_EQ(Text(s->getCurrentMask()), u"ex");
  EXPECT_EQ(Text(s->mask), long250.substr(0, 199));
  EXPECT_FALSE(s->setCurrentMask(nullptr));
  EXPECT_EQ(Text(s->getCurrentMask()), u"ex");
}

TEST_F(SchemeOps, SettingsReadFromSchemesAndAppliedButForTheVaryingFields) {
  SchemeProbePtr a = NewProbe(), b = NewProbe();
  for (SchemeProbe* s : {a.get(), b.get()}) {
    s->textHeight = 2.5;  // drawing units: the record holds it stored, under the unit factor
    s->textGap = 1.0;
    s->ringDimensionType = 3;
  }
  SetSchemeMask(a->mask, u"one");
  SetSchemeMask(b->mask, u"two");
  SchemeSettings r;
  a->getSchParams(&r);
  r.DiffFlags = 0;
  b->getSchParams(&r);
  EXPECT_FALSE(r.DiffFlags & SchemeSettings::kDiffHeight);
  EXPECT_FALSE(r.DiffFlags & SchemeSettings::kDiffGapFactor);
  EXPECT_TRUE(r.DiffFlags & SchemeSettings::kDiffMask);
  // Not a ring scheme: -1, which applied leaves the scheme's own.
  EXPECT_EQ(r.RingDimType, -1);
  EXPECT_DOUBLE_EQ(r.GapFactor, 0.4);

  SchemeProbePtr c = NewProbe();
  c->ringDimensionType = 5;
  SetSchemeMask(c->mask, u"own");
  r.WFactor = 0.8;
  r.DiffFlags |= SchemeSettings::kDiffSchemeLayer;  // no layer manager here
  c->setSchParams(&r);
  EXPECT_EQ(c->ringDimensionType, 5);
  EXPECT_EQ(Text(c->mask), u"own");  // varies: kept
  EXPECT_DOUBLE_EQ(c->textHeight, 2.5);
  EXPECT_DOUBLE_EQ(c->textGap, 1.0);
  EXPECT_DOUBLE_EQ(c->textWidthFactor, 0.8);
  EXPECT_TRUE((c->invalidFlags & (YlRcBarSummary::kInvalidGeometry | YlRcBarSummary::kInvalidTexts)) ==
              (YlRcBarSummary::kInvalidGeometry | YlRcBarSummary::kInvalidTexts));
}

// ---- links to the definition and the references

TEST_F(SchemeOps, ErasedReferencesAndTheEndOfAScheme) {
  const OdDbObjectId def = addDefinition();
  const OdDbObjectId bar = place(def);
  const struct {
    bool extended;
    int result;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    SchemeProbePtr s = NewProbe();
    s->definitionId = def;
    s->extended = c.extended;
    s->references = {bar};
    EXPECT_EQ(s->rfrWasErased(bar, {}, {}), c.result) << c.extended;
    EXPECT_TRUE(s->references.isEmpty());
    // Counted over an element with bars of the mark, only the extended one without references ends.
    s->formworkIds = {addElement(1.0, placeMany(def, 2))};
    bool all = true;
    EXPECT_EQ(s->shouldBeErased(all), c.extended) << c.extended;
  }
  // A definition that is gone ends the scheme; one that is there without bars counted ends it too.
  SchemeProbePtr s = NewProbe();
  bool all = false;
  EXPECT_TRUE(s->shouldBeErased(all));
  s->definitionId = def;
  s->formworkIds = {addElement(1.0, {})};
  EXPECT_TRUE(s->shouldBeErased(all));
}

// A count of 0 ends only a scheme whose own bars are gone: over an element counted 0 times or one that
// lists no cuts, a scheme of live bars stays, its counts reading 0, and a refresh rebuilds it.
TEST_F(SchemeOps, ACountOfZeroEndsOnlyASchemeWhoseBarsAreGone) {
  const OdDbObjectId def = addDefinition();
  const OdDbObjectId gone = place(def);
  gone.safeOpenObject(OdDb::kForWrite)->erase();
  enum Element { kCountedZeroTimes, kWithoutCuts, kWithTheBars };
  const struct {
    const char* what;
    Element element;
    bool ownBars, extended, erased;
  } cases[] = {
      {"an element counted 0 times", kCountedZeroTimes, true, false, false},
      {"an element without cuts", kWithoutCuts, true, false, false},
      {"an extended scheme over an element counted 0 times", kCountedZeroTimes, true, true, false},
      {"its bars erased", kWithoutCuts, false, false, true},
      {"an extended scheme whose set is empty", kWithTheBars, false, true, true},
  };
  for (const auto& c : cases) {
    const OdArray<OdDbObjectId> bars = placeMany(def, 2);
    SchemeProbePtr s = NewProbe();
    s->definitionId = def;
    s->extended = c.extended;
    s->references = c.ownBars ? bars : OdArray<OdDbObjectId>{gone};
    if (!c.ownBars && c.extended) s->references.clear();
    OdDbObjectId element;
    switch (c.element) {
      case kCountedZeroTimes: element = addElement(0.0, bars); break;
      case kWithoutCuts: {
        YlRcFormworkPtr empty = YlRcFormwork::createObject();
        element = ToModel(db(), empty.get());
        break;
      }
      case kWithTheBars: element = addElement(1.0, bars); break;
    }
    s->formworkIds = {element};
    bool all = true;
    EXPECT_EQ(s->shouldBeErased(all), c.erased) << c.what;
    EXPECT_FALSE(all) << c.what;
    if (!c.erased && !c.extended && c.element == kCountedZeroTimes) EXPECT_EQ(expanded(*s, u"&T"), u"0") << c.what;
  }
}

// The references follow another definition only all together, and only to one a scheme can show.
TEST_F(SchemeOps, ReferencesMovedToAnotherDefinition) {
  const OdDbObjectId a = addDefinition(u"5"), b = addDefinition(u"6");
  OdDbObjectId ring;
  {
    YlRcBarDefinitionPtr r(new YlRcBarDefinitionRing(), kOdRxObjAttach);
    r->setNrItemSimple(u"7");
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(r.get(), ring), 0);
  }
  auto moveTo = [](const OdDbObjectId& bar, const OdDbObjectId& definition) {
    YlRcBarReference::cast(bar.openObject(OdDb::kForWrite))->setBarDefinitionIdNoNotify(definition);
  };
  const OdArray<OdDbObjectId> bars = placeMany(a, 3);
  const struct {
    const char* what;
    OdDbObjectId to[3];  // each bar's new definition
    std::vector<int> listed;
  } cases[] = {
      // The scheme stays; the two moved leave it.
      {"two of three to B", {b, a, b}, {1}},
      // Not a definition a scheme shows: the scheme stays with its own and keeps them listed.
      {"all to a ring", {ring, ring, ring}, {0, 1, 2}},
      // They do not agree: each moved one leaves.
      {"to B and to a ring", {b, ring, ring}, {}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) moveTo(bars[i], c.to[i]);
    SchemeProbePtr s = NewProbe();
    s->definitionId = a;
    s->references = bars;
    s->referenceModify();
    EXPECT_EQ(s->getBarDefId(), a) << c.what;
    OdArray<OdDbObjectId> listed;
    for (int i : c.listed) listed.append(bars[i]);
    EXPECT_EQ(s->references, listed) << c.what;
  }
  // All of them to B: the scheme goes with them and registers there.
  for (const OdDbObjectId& bar : bars) moveTo(bar, b);
  const OdDbObjectId scheme = addScheme(db(), a, bars);
  {
    YlRcBarSummaryPtr followed = scheme.safeOpenObject(OdDb::kForWrite);
    followed->referenceModify();
    EXPECT_EQ(followed->getBarDefId(), b);
  }
  EXPECT_TRUE(YlRcBarDefinition::cast(b.openObject())->getBarSummary()->contains(scheme));
  EXPECT_FALSE(YlRcBarDefinition::cast(a.openObject())->getBarSummary()->contains(scheme));

  // The only bar a scheme lists edited into a mark of its own while the mark's other bars stay in the
  // element the scheme counts: the scheme stays with the mark it shows.
  const OdArray<OdDbObjectId> more = placeMany(a, 3);
  const OdDbObjectId element = addElement(1.0, more);
  moveTo(more[0], b);
  SchemeProbePtr kept = NewProbe();
  kept->definitionId = a;
  kept->references = {more[0]};
  kept->formworkIds = {element};
  kept->referenceModify();
  EXPECT_EQ(kept->getBarDefId(), a);
}

// The second scheme of a definition is an extended one; taking the main one off makes it the main one.
TEST_F(SchemeOps, MainAndExtendedSchemeOfADefinition) {
  const OdDbObjectId def = addDefinition();
  OdDbObjectId ids[2];
  for (OdDbObjectId& id : ids) {
    SchemeProbePtr s = NewProbe();
    s->definitionId = def;
    id = ToModel(db(), s.get());
    s->invalidFlags = 0;
    EXPECT_EQ(s->appendToDefinition(true), eOk);
  }
  auto scheme = [](const OdDbObjectId& id) { return YlRcBarSummary::cast(id.openObject()); };
  EXPECT_FALSE(scheme(ids[0])->getExtended());
  EXPECT_TRUE(scheme(ids[1])->getExtended());
  EXPECT_EQ(scheme(ids[0])->removeFromDefinition(), eOk);
  EXPECT_FALSE(scheme(ids[1])->getExtended());
  EXPECT_TRUE(scheme(ids[1])->getInvalidFlags() & YlRcBarSummary::kInvalidTexts);
  EXPECT_EQ(*YlRcBarDefinition::cast(def.openObject())->getBarSummary(), (OdArray<OdDbObjectId>{ids[1]}));
  // A scheme outside any drawing cannot register.
  EXPECT_EQ(NewProbe()->appendToDefinition(true), static_cast<OdResult>(21));
}

TEST_F(SchemeOps, ARowOfAnotherMarkLeavesOnlyItsId) {
  const OdDbObjectId def = addDefinition(), other = addDefinition(u"6");
  SchemeProbePtr s = NewProbe();
  s->definitionId = def;
  const OdDbObjectId row = place(def);
  s->references = {row};
  EXPECT_TRUE(s->rowExploded(row, {place(other), place(other)}));
  EXPECT_TRUE(s->references.isEmpty());
  EXPECT_FALSE(s->rowExploded(row, {place(def)}));
  const OdDbObjectId again = place(def);
  s->references = {again};
  const OdDbObjectId piece = place(def);
  EXPECT_TRUE(s->rowExploded(again, {piece, place(other), piece}));
  EXPECT_EQ(s->references, (OdArray<OdDbObjectId>{piece}));
}

TEST_F(SchemeOps, RedefinedMarkTakesTheScheme) {
  const OdDbObjectId def = addDefinition(u"8");
  const OdDbObjectId scheme = addScheme(db(), def, {place(def)});
  ASSERT_FALSE(scheme.isNull());
  // The old definition of mark 8, in the same dictionary under a key of its own.
  YlRcBarDefinitionPtr old = makeBar({{0, 0, 0}, {2, 0, 0}});
  old->setNrItemSimple(u"8");
  {
    OdDbDictionaryPtr dictionary = def.safeOpenObject()->ownerId().safeOpenObject(OdDb::kForWrite);
    dictionary->setAt(u"old 8", old.get());
  }
  YlRcBarSummaryPtr s = scheme.safeOpenObject(OdDb::kForWrite);
  s->setBarDefId(old->objectId());
  // The definition now under the mark lists the scheme: it takes the scheme.
  EXPECT_TRUE(s->defWasErased(old.get()));
  EXPECT_EQ(s->getBarDefId(), def);
  EXPECT_TRUE(s->getInvalidFlags() & YlRcBarSummary::kInvalidReplaced);
  // The one under the mark itself, none, or a mark that is no number: no replacement.
  YlRcBarDefinitionPtr d = def.safeOpenObject(OdDb::kForWrite);
  EXPECT_FALSE(s->defWasErased(d.get()));
  EXPECT_FALSE(s->defWasErased(nullptr));
  for (const char16_t* mark : {u"0", u"x"}) {
    old->setNrItemSimple(mark);
    s->setBarDefId(old->objectId());
    EXPECT_FALSE(s->defWasErased(old.get())) << win::utf16ToUtf8(mark);
    EXPECT_EQ(s->getBarDefId(), old->objectId());
  }
}

// ---- explode, grips, snaps and transforms

class SchemeGeometry : public SchemeOps {
protected:
  // An outline with hooks at both ends (six vertices), a segment text and an oblique text.
  SchemeProbePtr withTexts() {
    SchemeProbePtr s = NewProbe();
    s->vertices = {{0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {30, 10, 0}};
    s->bulges = {0, 0, 0, 0, 0, 0};
    s->vertexFlags = {8, 16, 1, 1, 16, 32};
    s->hasStartAnchor = s->hasEndAnchor = true;
    s->readingDirection = OdGeVector3d::kXAxis;
    s->textHeight = 2.0;
    s->textWidthFactor = 0.9;
    s->textColour = 3;
    s->obliqueTextHeight = 5.0;
    s->obliqueWidthFactor = 0.6;
    s->obliqueTextColour = 4;
    // The usual case: both kinds of text in one style record.
    s->textStyleId = s->obliqueTextStyleId = db()->getTextStyleStandardId();
    s->initAcGiTextStyle();
    for (const char16_t* t : {u"10", u"oblique"}) {
      const size_t n = win::length(t);
      char16_t* copy = new char16_t[n + 1];
      std::copy(t, t + n + 1, copy);
      s->texts.append(copy);
    }
    s->textPositions = {{5, 1, 0}, {25, 1, 0}};
    s->textDirections = {OdGeVector3d::kXAxis, OdGeVector3d::kXAxis};
    s->textFlags = {0, 0};
    s->textColours = {3, 4};
    s->textStyles = {&s->textStyle, &s->obliqueTextStyle};
    s->textOffsets = {new OdGeMatrix3d, new OdGeMatrix3d};
    return s;
  }
};

TEST_F(SchemeGeometry, ExplodedTextsTakeTheLookOfTheStyleTheyAreDrawnWith) {
  SchemeProbePtr s = withTexts();
  OdRxObjectPtrArray entities;
  ASSERT_EQ(s->explode(entities), eOk);
  ASSERT_GE(entities.size(), 3u);
  OdDbPolylinePtr bar = OdDbPolyline::cast(entities[0]);
  ASSERT_FALSE(bar.isNull());
  EXPECT_EQ(bar->numVerts(), 6u);
  struct Seen {
    std::u16string text;
    double height, widthFactor;
    OdUInt16 colour;
  };
  std::vector<Seen> seen;
  for (const auto& e : entities)
    if (OdDbTextPtr t = OdDbText::cast(e); !t.isNull())
      seen.push_back({t->textString().c_str(), t->height(), t->widthFactor(), t->colorIndex()});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, u"10");
  EXPECT_EQ(seen[0].height, 2.0);
  EXPECT_EQ(seen[0].widthFactor, 0.9);
  EXPECT_EQ(seen[0].colour, 3);
  EXPECT_EQ(seen[1].text, u"oblique");
  EXPECT_EQ(seen[1].height, 5.0);
  EXPECT_EQ(seen[1].widthFactor, 0.6);
  EXPECT_EQ(seen[1].colour, 4);
}

// A scheme made without a text style record (createObject, then its definition) draws its texts with the
// kit's nameless default style: its pieces take the drawing's standard style, and no record is added. Made
// so, it has no text height or width factor either: those texts keep a text's own.
TEST_F(SchemeGeometry, ExplodedTextsOfASchemeWithoutAStyleTakeTheStandardOne) {
  SchemeProbePtr s = withTexts();
  s->textStyleId = s->obliqueTextStyleId = OdDbObjectId();
  s->textHeight = s->textWidthFactor = 0.0;
  s->initAcGiTextStyle();
  const auto records = [&] {
    int n = 0;
    OdDbSymbolTablePtr table = db()->getTextStyleTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) ++n;
    return n;
  };
  const int before = records();
  OdRxObjectPtrArray entities;
  ASSERT_EQ(s->explode(entities), eOk);
  std::vector<OdDbTextPtr> texts;
  for (const auto& e : entities)
    if (OdDbTextPtr t = OdDbText::cast(e); !t.isNull()) {
      texts.push_back(t);
      EXPECT_EQ(t->textStyle(), db()->getTextStyleStandardId());
    }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->height(), OdDbText::createObject()->height());
  EXPECT_EQ(texts[0]->widthFactor(), 1.0);
  EXPECT_EQ(texts[1]->height(), 5.0);
  EXPECT_EQ(texts[1]->widthFactor(), 0.6);
  EXPECT_EQ(records(), before);
}

TEST_F(SchemeGeometry, GripsOfTheCentreAndTheTexts) {
  SchemeProbePtr s = withTexts();
  OdGePoint3dArray grips;
  ASSERT_EQ(s->getGripPoints(grips), eOk);
  // No bubble: the centre of vertices 2 and 3, then the texts.
  ASSERT_EQ(grips.size(), 3u);
  EXPECT_EQ(grips[0], OdGePoint3d(15, 0, 0));
  EXPECT_EQ(grips[1], OdGePoint3d(5, 1, 0));
  // A text grip moved by (3, 4, 5): its offset takes (3, 4) only.
  ASSERT_EQ(s->moveGripPointsAt(OdIntArray{1}, OdGeVector3d(3, 4, 5)), eOk);
  EXPECT_EQ(OdGePoint3d(5, 1, 0).transformBy(*s->textOffsets[0]), OdGePoint3d(8, 5, 0));
  // The centre with a text: the whole scheme moves, the text keeps its offset.
  ASSERT_EQ(s->moveGripPointsAt(OdIntArray{0, 2}, OdGeVector3d(1, 0, 0)), eOk);
  EXPECT_EQ(s->textOffsets[1]->getCsOrigin(), OdGePoint3d::kOrigin);
  EXPECT_TRUE(s->invalidFlags & YlRcBarSummary::kInvalidGeometry);
  // A text without its offset matrix stays where it was placed, in the drawing and under its grip.
  delete s->textOffsets[0];
  s->textOffsets[0] = nullptr;
  EXPECT_EQ(s->moveGripPointsAt(OdIntArray{1}, OdGeVector3d(3, 4, 0)), eOk);
  grips.clear();
  s->getGripPoints(grips);
  EXPECT_EQ(grips[1], OdGePoint3d(5, 1, 0));
  OdGiRecorder recorder;
  s->nullInvalidFlag();
  s->worldDrawSummary(recorder.worldDraw());
  int textsDrawn = 0;
  for (const OdGiRecord& r : recorder.records())
    if (r.kind == OdGiRecord::kText && r.text == OdString(u"10")) {
      ++textsDrawn;
      EXPECT_EQ(r.points[0], OdGePoint3d(5, 1, 0));
      EXPECT_EQ(r.traits.selectionMarker, 10001);
    }
  EXPECT_EQ(textsDrawn, 1);

  // Four vertices with both hooks: no grips at all.
  s->vertices = {{0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  grips.clear();
  s->getGripPoints(grips);
  EXPECT_TRUE(grips.isEmpty());
}

// Drawn on the kit's recorder: a hidden text is left out but keeps its marker, the oblique lines number on
// after the texts, a lineweight beyond the kit's keeps the current one, strokes without a linetype of their
// own keep the entity's, and the traits are as before afterwards. Exploded without any linetype set, the
// strokes and legs keep the scheme's.
TEST_F(SchemeGeometry, DrawnTextsMarkersAndTraits) {
  SchemeProbePtr s = withTexts();
  for (OdInt32& f : s->textFlags) f = 1;
  s->textFlags[1] = 0;
  s->drawAllSegments = false;
  auto* line = new ObliqueTextRecord;
  line->startPoint.set(0, 0, 0);
  line->cornerPoint.set(10, 0, 0);
  line->endPoint.set(10, 5, 0);
  s->obliqueLines.append(line);
  s->obliqueLineWeight = 212;
  s->obliqueLineColour = 6;
  auto* mark = new arcRoundData;
  mark->firstPoint.set(0, 0, 0);
  mark->secondPoint.set(0, 2, 0);
  mark->targetPoint.set(5, 1, 0);
  mark->length = 1;
  s->arcMarks.append(mark);
  s->arcMarks.append(nullptr);

  OdGiRecorder recorder;
  OdGiSubEntityTraits& traits = recorder.traits();
  traits.setLineWeight(OdDb::kLnWt050);
  traits.setColor(2);
  const OdGiRecordedTraits before = recorder.currentTraits();
  s->worldDrawSummary(recorder.worldDraw());
  std::vector<std::pair<std::u16string, OdGsMarker>> texts;
  int strokes = 0;
  for (const OdGiRecord& r : recorder.records()) {
    if (r.kind == OdGiRecord::kText) texts.push_back({r.text.c_str(), r.traits.selectionMarker});
    if (r.kind == OdGiRecord::kPolyline && r.points.size() == 2) {
      ++strokes;
      EXPECT_EQ(r.traits.lineType, before.lineType);
    }
    if (r.kind == OdGiRecord::kPolyline && r.points.size() == 3) {
      EXPECT_EQ(r.traits.selectionMarker, 10003);
      EXPECT_EQ(r.traits.lineWeight, OdDb::kLnWt050);
      EXPECT_EQ(r.traits.color, 6);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::pair<std::u16string, OdGsMarker>>{{u"oblique", 10002}}));
  EXPECT_EQ(strokes, 2);
  EXPECT_EQ(recorder.currentTraits().color, 2);
  EXPECT_EQ(recorder.currentTraits().lineType, before.lineType);
  // Every text drawn with drawAllSegments.
  recorder.clear();
  s->drawAllSegments = true;
  s->worldDrawSummary(recorder.worldDraw());
  int drawn = 0;
  for (const OdGiRecord& r : recorder.records()) drawn += r.kind == OdGiRecord::kText;
  EXPECT_EQ(drawn, 2);

  s->drawAllSegments = false;
  OdRxObjectPtrArray entities;
  ASSERT_EQ(s->explode(entities), eOk);
  int texts2 = 0, legs = 0, lines = 0;
  for (const auto& e : entities) {
    if (!OdDbText::cast(e).isNull()) ++texts2;
    if (OdDbPolylinePtr p = OdDbPolyline::cast(e); !p.isNull()) {
      if (p->numVerts() == 3) {
        ++legs;
        EXPECT_EQ(p->colorIndex(), 6);
      }
      if (p->numVerts() == 2) ++lines;
    }
  }
  EXPECT_EQ(texts2, 1);
  EXPECT_EQ(legs, 1);
  EXPECT_EQ(lines, 2);
  // No bubble: none drawn, none in the texts.
  EXPECT_FALSE(s->bubbleInText());
}

// The bubble of a scheme: its description line (one line without a backslash, two split at the last),
// where it is laid out beside the scheme's box, and its settings exchanged with the editor.
TEST_F(SchemeGeometry, BubbleLinesPlaceAndSettings) {
  const OdDbObjectId def = addDefinition();
  struct Placed {
    OdGePoint3d at;
    double angle;
    OdString upper, lower;
  };
  auto made = [&](int32_t angleType, double extreme, const char16_t* maskText) {
    SchemeProbePtr s = withTexts();
    s->definitionId = def;
    SetSchemeMask(s->mask, maskText);
    SchemeSettings settings;
    settings.AngType = angleType;
    settings.AngExtr = extreme;
    OdGePoint2d size;
    EXPECT_EQ(s->addBubble(&settings, nullptr, 0.0, size, OdDbObjectId(), OdDbObjectId(), OdDbObjectId()), 0);
    EXPECT_GT(size.x, 0.0);
    Placed p;
    EXPECT_TRUE(s->bubbleInsertPoint(p.at));
    p.angle = s->getBubblePtr()->getAngle();
    s->getBubblePtr()->getMasks(p.upper, p.lower);
    return std::make_pair(s, p);
  };
  // The box of the outline and texts runs from x -2 to 32 (widened by the text height), y 0 to about 12.
  // At right angles to the reading direction the bubble stands beside the box's end; along it, below.
  const auto [beside, side] = made(1, kPi / 2.0, u"first\\second\\third");
  EXPECT_GT(side.at.x, 28.0);
  EXPECT_EQ(side.upper, OdString(u"first\\second"));
  EXPECT_EQ(side.lower, OdString(u"third"));
  const auto [below, under] = made(1, 0.0, u"one line");
  EXPECT_LT(under.at.y, 0.0);
  EXPECT_LT(under.at.x, 28.0);
  EXPECT_EQ(under.upper, OdString(u"one line"));
  EXPECT_TRUE(under.lower.isEmpty());

  // Two bubbles that differ only in their description height: that bit alone varies; keeping every bit
  // changes nothing.
  TZDataItemingBar own;
  below->getBubblePtr()->getSettings(own);
  own.TextHeightDescItem *= 2.0;
  beside->getBubblePtr()->setupDescription(own);
  TZDataItemingBar record;
  OdUInt32 varies = 0;
  below->getDescParams(&record, varies);
  varies = 0;
  beside->getDescParams(&record, varies);
  EXPECT_EQ(varies, 0x80u);
  TZDataItemingBar other;
  other.TextHeightDescItem = 1.0;
  other.TextHeightNumItem = 1.0;
  below->setDescParams(&other, 0x1FF);
  TZDataItemingBar after;
  below->getBubblePtr()->getSettings(after);
  EXPECT_EQ(after.TextHeightDescItem, own.TextHeightDescItem / 2.0);
  EXPECT_NE(after.TextHeightNumItem, 1.0);

  // A bubble handed over replaces the one held; moving it moves its insertion point.
  OdSmartPtr<YlShBarDescription> given = YlShBarDescription::createObject();
  below->setBubble(given.detach());
  OdGePoint3d at;
  below->bubbleInsertPoint(at);
  EXPECT_EQ(below->setBubbleOffset(OdGeVector3d(1, 2, 0)), 0);
  OdGePoint3d moved;
  below->bubbleInsertPoint(moved);
  EXPECT_EQ(moved, at + OdGeVector3d(1, 2, 0));
  // Its definition erased, a scheme draws no bubble.
  OdGiRecorder recorder;
  below->worldDrawBubble(recorder.worldDraw());
  EXPECT_FALSE(recorder.records().empty());
  recorder.clear();
  def.safeOpenObject(OdDb::kForWrite)->erase();
  below->worldDrawBubble(recorder.worldDraw());
  EXPECT_TRUE(recorder.records().empty());
  OdRxObjectPtrArray entities;
  below->explodeBubble(entities);
  EXPECT_TRUE(entities.isEmpty());
}

// The layers of the settings come from the layer manager by their key words: the scheme's 5, the bubble's
// position 8, number 7 and description 11 (in the delivered standard BARSCHEME_, BARMARK_, BARNUM_, DESC_).
TEST_F(SchemeGeometry, LayersOfTheSettingsThroughTheLayerManager) {
  ASSERT_NE(StartLayerManager(), nullptr);
  SchemeProbePtr s = withTexts();
  s->definitionId = addDefinition();
  OdGePoint2d size;
  ASSERT_EQ(s->addBubble(nullptr, nullptr, 0.0, size, OdDbObjectId(), OdDbObjectId(), OdDbObjectId()), 0);
  SchemeSettings r;
  for (auto [field, name] : {std::pair{&r.SchemeLayer, u"S"}, std::pair{&r.PosLayer, u"P"},
                             std::pair{&r.NumLayer, u"N"}, std::pair{&r.DescLayer, u"D"}})
    CopySchemeText(*field, name);
  s->setSchParams(&r);
  auto name = [](const OdDbObjectId& id) {
    return id.isNull() ? std::u16string(u"<none>") : std::u16string(OdDbSymbolTableRecord::cast(id.openObject())->getName().c_str());
  };
  EXPECT_EQ(std::u16string(s->layer().c_str()), u"BARSCHEME_S");
  OdDbObjectId first, second, third, fourth;
  s->getBubblePtr()->getLayers(first, second, third, fourth);
  EXPECT_EQ(name(first), u"BARMARK_P");
  EXPECT_EQ(name(third), u"BARNUM_N");
  EXPECT_EQ(name(fourth), u"DESC_D");
  EXPECT_EQ(name(s->getBubblePtr()->layerId()), u"BARMARK_P");
  // Read back, the record names them.
  SchemeSettings back;
  s->getSchParams(&back);
  EXPECT_EQ(std::u16string(back.SchemeLayer), u"BARSCHEME_S");
  EXPECT_EQ(std::u16string(back.PosLayer), u"BARMARK_P");
  EXPECT_EQ(std::u16string(back.DescLayer), u"DESC_D");
}

// A mirror that would turn the bubble's reading moves its insertion point by its width less its height
// along its angle before the bubble mirrors itself; a transform of the bar editing leaves the bubble alone.
TEST_F(SchemeGeometry, MirrorAndEditTransformOfTheBubble) {
  SchemeProbePtr s = withTexts();
  s->definitionId = addDefinition();
  SchemeSettings settings;
  settings.AngType = 0;
  settings.AngAxis = 0.0;
  OdGePoint2d size;
  ASSERT_EQ(s->addBubble(&settings, nullptr, 0.0, size, OdDbObjectId(), OdDbObjectId(), OdDbObjectId()), 0);
  OdGePoint3d at;
  s->bubbleInsertPoint(at);
  ASSERT_EQ(s->transformByYlRcEdit(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0))), 0);
  OdGePoint3d kept;
  s->bubbleInsertPoint(kept);
  EXPECT_EQ(kept, at);
  double w = 0.0, h = 0.0;
  s->getBubblePtr()->getDescExtents(w, h);
  ASSERT_EQ(s->getBubblePtr()->getAngle(), 0.0);
  ASSERT_EQ(s->transformBy(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis))), eOk);
  OdGePoint3d mirrored;
  s->bubbleInsertPoint(mirrored);
  EXPECT_NEAR(mirrored.x, -(at.x + w - h), 1e-9);
  EXPECT_NEAR(mirrored.y, at.y, 1e-9);
}

TEST_F(SchemeGeometry, SnapsAndScaling) {
  SchemeProbePtr s = NewProbe();
  s->vertices = {{0, 0, 0}, {2, 0, 0}};
  s->bulges = {1.0, 0.0};
  OdGePoint3dArray points;
  OdIntArray ids;
  ASSERT_EQ(s->getOsnapPoints(OdDb::kOsModeMid, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points, ids), eOk);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(1, -1, 0)));
  points.clear();
  s->getOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points, ids);
  EXPECT_EQ(points.size(), 2u);

  // Scaling by 2 doubles the heights and gaps; the width factors stay.
  s->textHeight = 2.0;
  s->textGap = 0.5;
  s->obliqueTextHeight = 3.0;
  s->obliqueTextGap = 1.0;
  s->textWidthFactor = 0.9;
  ASSERT_EQ(s->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_EQ(s->textHeight, 4.0);
  EXPECT_EQ(s->textGap, 1.0);
  EXPECT_EQ(s->obliqueTextHeight, 6.0);
  EXPECT_EQ(s->obliqueTextGap, 2.0);
  EXPECT_EQ(s->textWidthFactor, 0.9);
}

}  // namespace
