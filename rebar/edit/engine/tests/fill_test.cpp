// Filling the edit record from a selection: what the selected bars share, their mixed values, what the
// sheet may offer, the anchors and bends of the first bar, the ring fields, and the entity colours.
#include <cmath>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "OvEd.h"
#include "sds.h"
#include "win/text.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarSummary.h"
#include "edit_scene.h"
#include "yard_rings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using FillEdit = EditScene;

TEST_F(FillEdit, MarksDiametersGradesAndScales) {
  const OdDbObjectId five = mark(u"5", {{0, 0, 0}, {1, 0, 0}}, 0.01, 0.0, u"B500,a");
  const OdDbObjectId seven = mark(u"7", {{0, 0, 0}, {2, 0, 0}}, 0.012, 0.0, u"B500,a");
  const OdDbObjectId fiveThick = mark(u"5", {{0, 0, 0}, {1, 0, 0}}, 0.016);
  const OdDbObjectId a = reference(five), b = reference(seven), c = reference(fiveThick);
  const OdDbObjectId single = reference(five, OdDbObjectId(), u"0", 256, 1.0);
  const OdDbObjectId doubled = reference(five, OdDbObjectId(), u"0", 256, 2.0);

  BarEditParams p = fill({a, b});
  EXPECT_EQ(p.itemNumber, -1);
  EXPECT_EQ(p.canEditBends, 0);
  EXPECT_EQ(p.barDiameter, 0.0);
  // The same grade text with a comma twice: the part before the comma, not mixed.
  EXPECT_EQ(std::u16string(p.steelGrade), u"B500");
  EXPECT_EQ(p.canEditLengths, 0);

  p = fill({a, c});  // one mark, two diameters
  EXPECT_EQ(p.itemNumber, 5);
  EXPECT_EQ(p.barDiameter, 0.0);
  EXPECT_EQ(std::u16string(p.steelGrade), u"");  // B500 and B500B differ

  p = fill({single, doubled});
  EXPECT_EQ(p.linetypeScale, 0.0);
  p = fill({single, a});
  EXPECT_EQ(p.linetypeScale, 1.0);
  EXPECT_EQ(p.barDiameter, 10.0);
  EXPECT_EQ(p.itemNumber, 5);
  EXPECT_EQ(std::u16string(p.layer), u"0");
  EXPECT_EQ(p.colorIndex, 256);
  EXPECT_EQ(p.objectId, single);
}

// Texts longer than their fields arrive cut to the field less one character, terminated, the next field intact.
TEST_F(FillEdit, LongTexts) {
  const std::u16string longName(150, u'N'), longGrade(80, u'G');
  const OdDbObjectId def = store(makeBar({{0, 0, 0}, {1, 0, 0}}), u"6", longGrade.c_str(), longName.c_str());
  const BarEditParams p = fill({reference(def, formworkCut(std::u16string(70, u'C').c_str()))});
  EXPECT_EQ(std::u16string(p.definitionName), longName.substr(0, 99));
  EXPECT_EQ(std::u16string(p.steelGrade), longGrade.substr(0, 49));
  EXPECT_EQ(std::u16string(p.concreteClass), std::u16string(49, u'C'));
  EXPECT_EQ(p.faceDimensions, 0);
  EXPECT_EQ(std::u16string(p.steelName), u"");
}

TEST_F(FillEdit, OneBarOfFiveVertices) {
  const OdDbObjectId def = mark(u"3", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, 0.01, 0.02);
  const OdDbObjectId cut = formworkCut(u"C25/30");
  const OdDbObjectId ref = reference(def, cut, u"Bars", 3, 1.0);
  const BarEditParams p = fill({ref});
  EXPECT_EQ(p.bendDiameterCount, 3);
  ASSERT_NE(p.bendDiameters, nullptr);
  EXPECT_EQ(p.bendDiameters, work.bendDiameters.asArrayPtr());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.bendDiameters[i], ToDrawingUnits(2 * 0.02 - 0.01), 1e-9) << i;
  EXPECT_EQ(work.bendDiametersBefore.size(), 3u);
  EXPECT_EQ(p.canEditLengths, 1);
  EXPECT_EQ(p.canEditBends, 1);
  EXPECT_EQ(p.definitionKind, 0);
  EXPECT_EQ(std::u16string(p.definitionName), u"21;x");
  EXPECT_EQ(std::u16string(p.concreteClass), u"C25/30");
  EXPECT_EQ(std::u16string(p.layer), u"Bars");
  EXPECT_EQ(p.colorIndex, 3);
  EXPECT_EQ(p.faceDimensions, 0);
  EXPECT_EQ(p.cutKind, 0);
  EXPECT_EQ(EditState().editedMark, 3);
  // A straight bar: no inner vertex, no bends to edit.
  const BarEditParams straight = fill({reference(mark(u"4", {{0, 0, 0}, {1, 0, 0}}))});
  EXPECT_EQ(straight.bendDiameterCount, 0);
  EXPECT_EQ(straight.bendDiameters, nullptr);
  EXPECT_EQ(straight.canEditBends, 0);
}

// Bars in elements of different concrete classes carry no class, whichever comes first; bars of one
// class carry it, also from two cuts of that class.
TEST_F(FillEdit, ConcreteClassOnlyWhenTheBarsShareIt) {
  const OdDbObjectId def = mark(u"7", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId c25 = formworkCut(u"C25/30"), c30 = formworkCut(u"C30/37"), other25 = formworkCut(u"C25/30");
  const OdDbObjectId a = reference(def, c25), b = reference(def, c30), c = reference(def, other25);
  EXPECT_EQ(std::u16string(fill({a, b}).concreteClass), u"");
  EXPECT_EQ(std::u16string(fill({b, a}).concreteClass), u"");
  EXPECT_EQ(std::u16string(fill({a, b, c}).concreteClass), u"");
  EXPECT_EQ(std::u16string(fill({a, c}).concreteClass), u"C25/30");
}

TEST_F(FillEdit, CutsDefinitionsAndSchemes) {
  const OdDbObjectId def = mark(u"2", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  const OdDbObjectId formwork = formworkCut();
  const OdDbObjectId ref = reference(def, formwork, u"Bars", 1, 2.0);
  const OdDbObjectId inPlane = barCut(ref, formwork);
  const OdDbObjectId endOn = barCut(ref, formwork, OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis));
  BarEditParams p = fill({inPlane});
  EXPECT_EQ(p.cutKind, 1);
  EXPECT_EQ(p.canEditLengths, 1);
  p = fill({endOn});
  EXPECT_EQ(p.cutKind, 1);
  EXPECT_EQ(p.canEditLengths, 0);  // the bar is seen end-on: no length or angle edits

  // A definition picked itself: nothing of the entities is known.
  p = fill({def});
  EXPECT_EQ(p.canEditLengths, 0);
  EXPECT_EQ(p.colorIndex, -1);
  EXPECT_EQ(p.layer[0], 0);
  EXPECT_EQ(p.linetype[0], 0);
  EXPECT_EQ(p.linetypeScale, 0.0);
  EXPECT_EQ(p.concreteClass[0], 0);
  EXPECT_EQ(p.itemNumber, 2);
  EXPECT_EQ(work.definitionSelected, 1);

  YlRcBarSummaryPtr scheme = YlRcBarSummary::createObject();
  scheme->setBarDefId(def);
  const OdDbObjectId schemeId = append(scheme.get());
  scheme.release();
  BarEditWork other;
  BarEditParams q;
  OdArray<OdDbObjectId> ids;
  ids.append(schemeId);
  FillEditParams(ids, 0, q, other, true);
  EXPECT_EQ(other.definitionId, def);
  EXPECT_EQ(other.definitionSelected, 1);
  EXPECT_EQ(q.itemNumber, 2);
  EXPECT_EQ(q.canEditLengths, 0);
  EXPECT_EQ(q.canEditRowDistances, 0);
  EXPECT_EQ(q.colorIndex, -1);
  // Two references: no length edits.
  EXPECT_EQ(fill({ref, reference(def)}).canEditLengths, 0);
}

TEST_F(FillEdit, Anchors) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  YlRcBarAnchor anchors[2];
  anchors[1] = YlRcBarAnchor(OdGeVector3d(0, -1, 0), 6, 0.04, 1.5, 0.25, 20.0);
  bar->setAnchorsSimple(anchors);
  const OdDbObjectId def = store(bar, u"8");
  const BarEditParams p = fill({reference(def)});
  // The end anchor is the one shown, the start has none.
  EXPECT_EQ(p.anchor.anchorChoice, 2);
  EXPECT_EQ(p.anchor.anchorEnds, 2);
  EXPECT_DOUBLE_EQ(p.anchor.anchorAngle, 1.5);
  EXPECT_NEAR(p.anchor.anchorLength, ToDrawingUnits(0.25), 1e-9);
  EXPECT_DOUBLE_EQ(p.anchor.anchorLengthFactor, 20.0);
  EXPECT_DOUBLE_EQ(p.anchor.anchorBendValue, 0.04);
  EXPECT_FALSE(p.anchor.anchorFlagA);
  EXPECT_GE(p.anchor.startAnchorAngle, 0.0);
  EXPECT_LT(p.anchor.endAnchorAngle, 2 * kPi);
}

TEST_F(FillEdit, Ring) {
  const double D = 0.3, d = 0.01, angle = 2 * kPi + 0.5;
  const OdDbObjectId def = ring(u"9", D, angle, d);
  const BarEditParams p = fill({reference(def)});
  EXPECT_EQ(p.overlapPosition, 1);
  EXPECT_EQ(p.definitionKind, 1);
  EXPECT_EQ(p.mandrelDiameter, 0.0);
  EXPECT_EQ(p.canKeepCover, 0);
  EXPECT_EQ(p.canChangeMandrel, 0);
  EXPECT_EQ(p.canEditBends, 0);
  EXPECT_EQ(std::u16string(p.definitionName), u"TT12");  // cut at the first ";"
  for (int32_t i = 0; i < p.bendDiameterCount; ++i) EXPECT_EQ(p.bendDiameters[i], 0.0) << i;
  EXPECT_DOUBLE_EQ(p.ringAngle, angle);
  const double c = D;  // dimensioned to the axis
  EXPECT_NEAR(p.overlapLength, 0.5 * 0.5 * c, 1e-12);
  EXPECT_NEAR(p.overlapLengthMax, kPi * c, 1e-12);
  EXPECT_NEAR(p.ringLengthMin, p.ringLength - 0.5 * 0.5 * c, 1e-12);
  EXPECT_NEAR(p.ringLengthMax, p.ringLength + (2 * kPi - 0.5) * 0.5 * c, 1e-12);
  EXPECT_GT(p.ringLength, 0.0);
  EXPECT_EQ(p.ringCounterClockwise, 1);
  EXPECT_EQ(p.ringStartAngle, 0.0);
  EXPECT_EQ(p.overlapShiftCode(), 5);
}

// The kinds of definition: a binder 1, a spatial bar 2, a spring as the ring it is 1, with the ring's limits.
TEST_F(FillEdit, DefinitionKinds) {
  const struct {
    YlRcBarDefinitionPtr definition;
    int32_t kind;
    bool ring;
  } cases[] = {
      {makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), 0, false},
      {YlRcBarDefinitionBinder::createObject(), 1, false},
      {YlRcBarDefinitionSpatial::createObject(), 2, false},
      {YlRcBarDefinitionRing::createObject(), 1, true},
      {YlRcBarDefinitionSpring::createObject(), 1, true},
  };
  for (const auto& c : cases) {
    const BarEditParams p = fill({store(c.definition, u"12", u"B500B", u"S;1")});
    EXPECT_EQ(p.definitionKind, c.kind) << win::utf16ToUtf8(c.definition->isA()->name().c_str());
    EXPECT_EQ(p.overlapPosition, c.ring ? 1 : 0);
    EXPECT_EQ(p.canKeepCover, c.ring ? 0 : 1);
    EXPECT_EQ(p.canChangeMandrel, c.ring ? 0 : 1);
    EXPECT_EQ(std::u16string(p.definitionName), c.ring ? u"S" : u"S;1");
    EXPECT_EQ(p.itemNumber, 12);
  }
}

// Running-metre marks: the sheet offers nothing of the nine, and the base coefficients are compared.
TEST_F(FillEdit, BaseDefinitions) {
  auto base = [&](double coefficient) {
    YlRcBarBaseDefinitionPtr definition = YlRcBarBaseDefinition::createObject();
    definition->setBaseKoef(coefficient);
    return store(definition, u"20");
  };
  const OdDbObjectId a = base(1.5), b = base(1.5005), c = base(1.6);
  BarEditParams p = fill({a, b});
  for (const uint8_t* flag = &p.canEditLengths; flag <= &p.canRename; ++flag)
    EXPECT_EQ(*flag, 0) << flag - &p.canEditLengths;
  EXPECT_EQ(p.baseCoefficientKnown, 1);
  EXPECT_EQ(p.baseCoefficientMixed, 0);
  EXPECT_EQ(p.baseCoefficient, 1.5);
  p = fill({a, c});
  EXPECT_EQ(p.baseCoefficientMixed, 1);
  EXPECT_EQ(fill({reference(mark(u"21", {{0, 0, 0}, {1, 0, 0}}))}).baseCoefficientKnown, 0);
}

TEST_F(FillEdit, EntityTrueColor) {
  OdDbLinePtr line = OdDbLine::createObject();
  append(line.get());
  // By layer: a layer in a true colour gives it red in the low byte; one in an index colour its palette colour.
  const OdDbObjectId trueLayer = layer(u"True");
  {
    OdDbLayerTableRecordPtr record = trueLayer.safeOpenObject(OdDb::kForWrite);
    OdCmColor color;
    color.setRGB(0x12, 0x34, 0x56);
    record->setColor(color);
  }
  line->setLayer(trueLayer);
  line->setColorIndex(256);
  EXPECT_EQ(EntityTrueColor(line.get()), 0x563412u);
  line->setLayer(layer(u"Green", false, 3));
  EXPECT_EQ(EntityTrueColor(line.get()), ovedGetRGB(3));
  // An index of its own.
  line->setColorIndex(1);
  EXPECT_EQ(EntityTrueColor(line.get()), 0x0000FFu);
  line->setColorIndex(5);
  EXPECT_EQ(EntityTrueColor(line.get()), 0xFF0000u);
  // No entity: index 7's colour.
  EXPECT_EQ(EntityTrueColor(nullptr), ovedGetRGB(7));
}

TEST_F(FillEdit, BackgroundColors) {
  EXPECT_EQ(GetCurrentColors(nullptr), 0);
  uint32_t colors[2] = {1, 1};
  ASSERT_EQ(GetCurrentColors(colors), 1);
  EXPECT_EQ(colors[0], 0x000000u);  // the host's black model space
  EXPECT_EQ(colors[1], 0xFFFFFFu);
  sds_resbuf saved{};
  ASSERT_EQ(sds_getvar(u"BKGCOLOR", &saved), RTNORM);
  for (const auto& c : {std::pair<OdCmEntityColor, uint32_t>{OdCmEntityColor(255, 0, 0), 255u},
                        {OdCmEntityColor(0, 0, 255), 255u << 16}}) {
    sds_resbuf value{};
    value.restype = RTLONG;
    value.resval.rlong = static_cast<int32_t>(c.first.color());
    ASSERT_EQ(sds_setvar(u"BKGCOLOR", &value), RTNORM);
    GetCurrentColors(colors);
    EXPECT_EQ(colors[0], c.second);
  }
  sds_setvar(u"BKGCOLOR", &saved);
}

}  // namespace

namespace {

// The record of a yard ring's bar is filled from the base listing the ring: read back, where the ring's
// record names no base, and not once U took back its join, where the ring still names the base in memory.
TEST_F(FillEdit, AYardRingsBarIsFilledFromTheBaseListingTheRing) {
  const OdDbObjectId base = yardrings::fileBase(db(), u"20");
  const OdDbObjectId listed = yardrings::fileRing(db(), u"1", base), loose = yardrings::fileRing(db(), u"2");
  const OdDbObjectId listedBar = reference(listed, home), looseBar = reference(loose, home);
  ASSERT_EQ(fill({listedBar}).itemNumber, 20);
  // A ring no base lists is filled as a mark of its own (it was skipped).
  const int32_t looseBefore = fill({looseBar}).itemNumber;
  EXPECT_EQ(looseBefore, 2);
  OdDbDatabasePtr back = yardrings::readBack(db());
  EXPECT_EQ(fill({yardrings::in(back.get(), listedBar)}).itemNumber, 20);
  yardrings::joinAndUndo(base, loose);
  EXPECT_EQ(fill({looseBar}).itemNumber, looseBefore);
}

}  // namespace
