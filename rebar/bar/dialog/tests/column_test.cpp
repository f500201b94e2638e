// The column generator's set-up: outlines by column type, the cuts taken from the formwork, the zone
// division, marks, material texts and bend values.
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ColumnGenerator.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "PvReoDbObjectPointer.h"
#include "RxObjectImpl.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "LayerStandardCopy.h"

namespace {

std::unique_ptr<ColumnDialogParams> zeroParams() {
  auto p = std::make_unique<ColumnDialogParams>();
  std::memset(p.get(), 0, sizeof(ColumnDialogParams));
  return p;
}

void setText(char16_t* field, const std::u16string& text) { std::memcpy(field, text.data(), text.size() * 2); }

ColumnGenContext frame() {
  ColumnGenContext c;
  c.origin.set(10, 20, 0);
  c.firstDir = OdGeVector3d::kXAxis;
  c.secondDir = OdGeVector3d::kYAxis;
  c.heightDir = OdGeVector3d::kZAxis;
  return c;
}

// The layer manager, found by name once loaded from its folder, for the whole program.
class LayerManagerEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    m_module = StartLayerManager();
    ASSERT_NE(m_module, nullptr);
  }

private:
  HMODULE m_module = nullptr;
};
const auto* const g_layerManager = ::testing::AddGlobalTestEnvironment(new LayerManagerEnvironment);

// Drawing units per stored unit in the working drawing.
double drawingFactor() {
  double f = 1.0;
  UnitsAndInputs().rozmerProNacteni(&f, nullptr, -1, 0);
  return f;
}

}  // namespace

TEST(ColumnSetup, OutlinesByColumnType) {
  // Outlines below in stored units, scaled to drawing units around the origin.
  const double f = drawingFactor();
  const OdGePoint3d o(10, 20, 0);
  struct Case {
    int32_t type;
    double thick, d1, w1;
    OdGePoint3d p, q;
    double wt, dt;
  } cases[] = {
      {0, 0.00001, 0, 0, o, o + OdGeVector3d(0, 0, 3), 0.4, 0.3},
      {0, 0.00002, 0, 0, o + OdGeVector3d(0.4, 0, 0), o + OdGeVector3d(0.4, 0, 3.00002), 0.4, 0.3},
      {1, 0.2, 0, 0, o + OdGeVector3d(0.4, 0, 0), o + OdGeVector3d(0.4, 0, 3.2), 0.4, 0.3},
      // The column above as wide and deep as this one: the outline of type 1.
      {2, 0.2, 0.3, 0.4, o + OdGeVector3d(0.4, 0, 0), o + OdGeVector3d(0.4, 0, 3.2), 0.4, 0.3},
      {2, 0.2, 0.5, 0.2, o + OdGeVector3d(0.25, 0.1, 0), o + OdGeVector3d(0.35, 0, 3.2), 0.2, 0.5},
      {2, 0.2, 0.1, 0.2, o + OdGeVector3d(0.25, 0, 0), o + OdGeVector3d(0.35, 0.1, 3.2), 0.2, 0.1},
      {5, 0.2, 0, 0, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0), 0.4, 0.3},
  };
  for (const Case& k : cases) {
    auto params = zeroParams();
    params->ColDepth = 0.3;
    params->ColWidth = 0.4;
    params->ColHeight = 3.0;
    params->ColThick = k.thick;
    params->ColumnType = k.type;
    params->ColDepthA1 = k.d1;
    params->ColWidthB1 = k.w1;
    ColumnGenContext c = frame();
    ColumnSetGeometry(c, *params);
    ASSERT_DOUBLE_EQ(c.W, 0.4 * f);
    const OdGeTol tol(1e-6);
    const OdGePoint3d bottom[4] = {k.p, k.p + OdGeVector3d(0.4, 0, 0), k.p + OdGeVector3d(0.4, 0.3, 0),
                                   k.p + OdGeVector3d(0, 0.3, 0)};
    const OdGePoint3d top[4] = {k.q, k.q + OdGeVector3d(k.wt, 0, 0), k.q + OdGeVector3d(k.wt, k.dt, 0),
                                k.q + OdGeVector3d(0, k.dt, 0)};
    const OdGePoint3d base = k.type == 5 ? OdGePoint3d(0, 0, 0) : o;
    auto scaled = [&](const OdGePoint3d& p) { return base + (p - base) * f; };
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(c.bottom[i].isEqualTo(scaled(bottom[i]), tol)) << k.type << " " << k.thick << " b" << i;
      EXPECT_TRUE(c.top[i].isEqualTo(scaled(top[i]), tol)) << k.type << " " << k.thick << " t" << i;
    }
  }
}

TEST(ColumnSetup, CutsByType) {
  struct Case {
    CutType::Type types[3];
    int section, side1, side2;  // cut indexes, -1 none
  } cases[] = {
      {{CutType::kPlan, CutType::kFront, CutType::kSide}, 0, 1, 2},
      {{CutType::kFront, CutType::kPlan, CutType::kFront}, 1, 2, -1},  // the later type-1 cut
      {{CutType::kOther, CutType::kPlan, CutType::kPlan}, 1, -1, -1},  // the first type-0 cut
      {{CutType::kOther, CutType::kOther, CutType::kOther}, -1, -1, -1},
  };
  for (const Case& k : cases) {
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
      cut.object()->setType(k.types[i]);
    }
    ColumnGenContext c;
    ColumnReadCuts(c, element.id);
    auto at = [&](int i) { return i < 0 ? OdDbObjectId() : element.cuts[i]; };
    EXPECT_EQ(c.formworkId, element.id);
    EXPECT_EQ(c.sectionCut, at(k.section)) << k.section;
    EXPECT_EQ(c.sideCut1, at(k.side1)) << k.side1;
    EXPECT_EQ(c.sideCut2, at(k.side2)) << k.side2;
    // A formwork that does not open: no cuts.
    ColumnReadCuts(c, element.cuts[0]);
    EXPECT_TRUE(c.sectionCut.isNull() && c.sideCut1.isNull() && c.sideCut2.isNull());
  }
}

TEST(ColumnSetup, ZoneDivision) {
  ColumnGenContext c;
  c.tolerance = 0.01;
  const struct {
    double length, pitch, count, used;
  } cases[] = {{1.0, 0.3, 3, 0.3}, {0.005, 0.3, 0, 0}, {0.5, 0, 1, 0.5}, {0, 0, 0, 0}, {1.2, 0.2, 5, 0.2},
               {3.0 - 0.05, 0.25, 11, 0.25}};
  for (const auto& k : cases) {
    double count = -1, used = -1;
    c.zoneDivision(k.length, k.pitch, count, used);
    EXPECT_EQ(count, k.count) << k.length << " " << k.pitch;
    EXPECT_EQ(used, k.used) << k.length << " " << k.pitch;
  }
}

TEST(ColumnSetup, MarksMaterialsAndBends) {
  ScratchDrawing drawing;
  auto params = zeroParams();
  setText(params->BClass, u"B500B");
  setText(params->BMark, u"bars");
  // Full arrays without a terminator: read within the array, and the joined text within its room.
  setText(params->VertClass, std::u16string(50, u'C'));
  setText(params->VertMark, std::u16string(50, u'M'));
  setText(params->BLayer, std::u16string(100, u'L'));
  params->BMainDiam = 0.01;
  params->BStructDiam = 0.02;
  params->BMeasureType = 1;
  ColumnGenContext c;
  EXPECT_EQ(ColumnSetItems(c, *params), 0);
  EXPECT_EQ(c.nextMark, 1);  // an empty drawing
  EXPECT_FALSE(c.toAxis);
  EXPECT_EQ(std::u16string(c.stirrupMaterial), u"B500B,bars");
  EXPECT_EQ(std::u16string(c.verticalMaterial), std::u16string(50, u'C') + u"," + std::u16string(49, u'M'));
  EXPECT_DOUBLE_EQ(c.bendUnder20, 20.0 * 0.01);
  EXPECT_DOUBLE_EQ(c.bendOver20, 20.0 * 0.01);
  EXPECT_DOUBLE_EQ(c.structBendUnder20, 20.0 * 0.02);
  EXPECT_EQ(c.roundingType, -1);
  EXPECT_TRUE(c.tieLayer.isNull());  // no ties asked for

  // Marks go on from the drawing's last one.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->setNrItemSimple(u"7");
  OdDbObjectId id;
  ASSERT_EQ(YlRcBarItems(drawing.get()).mergeDef(d.get(), id), 0);
  params->BMeasureType = 0;
  EXPECT_EQ(ColumnSetItems(c, *params), 0);
  EXPECT_EQ(c.nextMark, 8);
  EXPECT_TRUE(c.toAxis);
}

TEST(ColumnStirrups, ZonesUpTheColumn) {
  struct Case {
    double height, lengths[3], pitches[3];
    double counts[3], start, length;
    std::vector<double> distances;
  } cases[] = {
      {3.0, {0.75, 1.5, 0.75}, {0.125, 0.25, 0.125}, {6, 6, 6}, 0, 3.0, {6, 0.125, 6, 0.25, 6, 0.125}},
      // 0.6 left over: two more stirrups in each outer zone.
      {3.6, {0.75, 1.5, 0.75}, {0.125, 0.25, 0.125}, {8, 6, 8}, 0.05, 3.6, {8, 0.125, 6, 0.25, 8, 0.125}},
      // Floor of a quotient of doubles; a zone without pitch is one spacing; an empty zone is left out.
      {1.7, {1.2, 0.5, 0}, {0.2, 0, 0}, {5, 1, 0}, 0.1, 1.7, {5, 0.2, 1, 0.5}},
  };
  for (const Case& k : cases) {
    ColumnGenContext c;
    c.tolerance = 0.01;
    c.H = k.height;
    for (int i = 0; i < 3; ++i) {
      c.BMainLenD[i] = k.lengths[i];
      c.BMainPitchD[i] = k.pitches[i];
    }
    const ColumnStirrupZones z = ColumnStirrupDivision(c);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(z.count[i], k.counts[i]) << k.height << " zone " << i;
    EXPECT_NEAR(z.start, k.start, 1e-9) << k.height;
    EXPECT_NEAR(z.end, k.start, 1e-9) << k.height;
    EXPECT_NEAR(z.length, k.length, 1e-9) << k.height;
    ASSERT_EQ(z.distances.size(), k.distances.size()) << k.height;
    for (size_t i = 0; i < k.distances.size(); ++i) EXPECT_NEAR(z.distances[i], k.distances[i], 1e-12) << k.height;
  }
}

namespace {

// A column of 0.4 x 0.3 x 3.0 with stirrups of 8 mm at 0.025 cover in three zones.
std::unique_ptr<ColumnDialogParams> stirrupParams() {
  auto p = zeroParams();
  p->ColDepth = 0.3;
  p->ColWidth = 0.4;
  p->ColHeight = 3.0;
  p->ColumnType = 1;
  p->ColThick = 0.2;
  setText(p->BClass, u"B500B");
  setText(p->BMark, u"stirrup");
  p->BMainDiam = 0.008;
  p->BMainCover = 0.025;
  p->BMainLenD1 = p->BMainLenD3 = 0.75;
  p->BMainLenD2 = 1.5;
  p->BMainPitchD1 = p->BMainPitchD3 = 0.125;
  p->BMainPitchD2 = 0.25;
  p->BStructDiam = 0.006;
  p->BStructCover = 0.02;
  p->BStructPos2 = 0.1;
  p->BRoundSeg = p->BRoundAll = 0.005;
  return p;
}

// The bar references of the cut, by class.
int referencesOf(OdDbObjectId cutId, OdRxClass* kind) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  OdArray<OdDbObjectId> ids;
  cut.object()->getReferenceIdArray(ids);
  int n = 0;
  for (const OdDbObjectId& id : ids) n += id.safeOpenObject()->isA() == kind;
  return n;
}

}  // namespace

TEST(ColumnStirrups, RowInTheSectionCutAndTheUpperStirrup) {
  for (int32_t struct2 : {0, 1}) {
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
      cut.object()->setType(static_cast<CutType::Type>(i));
    }
    auto params = stirrupParams();
    params->BStruct2 = struct2;
    ColumnGenContext c = frame();
    ColumnReadCuts(c, element.id);
    ColumnSetGeometry(c, *params);
    ColumnSetItems(c, *params);
    EXPECT_EQ(ColumnCreateStirrups(c, *params), 0);
    ASSERT_FALSE(c.stirrupDef.isNull());
    EXPECT_EQ(c.upperStirrupDef.isNull(), struct2 == 0);  // no upper stirrup asked for: no definition
    EXPECT_EQ(c.nextMark, struct2 ? 3 : 2);
    OdDbObjectId byMark;
    ASSERT_EQ(GetBarDefinitionIdByNumber(1, byMark), 0);
    EXPECT_EQ(byMark, c.stirrupDef);
    {
      PvReoDbObjectPointer<YlRcBarDefinition> stirrup(c.stirrupDef, OdDb::kForRead);
      EXPECT_TRUE(stirrup.object()->isKindOf(YlRcBarDefinitionBinder::desc()));
    }
    EXPECT_EQ(referencesOf(element.cuts[0], YlRcBarRowReference::desc()), 1);
    EXPECT_EQ(referencesOf(element.cuts[0], YlRcBarReference::desc()), struct2);
    EXPECT_EQ(referencesOf(element.cuts[1], YlRcBarRowReference::desc()), 0);
    // Six covers each: the row's of the stirrups, the upper stirrup's its own.
    PvReoDbObjectPointer<YlRcFormworkCut> section(element.cuts[0], OdDb::kForRead);
    OdArray<OdDbObjectId> placed;
    section.object()->getReferenceIdArray(placed);
    for (const OdDbObjectId& id : placed) {
      PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForWrite);
      const bool row = bar.object()->isA() == YlRcBarRowReference::desc();
      ASSERT_EQ(bar.object()->lengthCovering(), 6) << row;
      for (double v : bar.object()->getCovering())
        EXPECT_NEAR(v, (row ? 0.025 : 0.02) * drawingFactor(), 1e-9) << row;
    }
  }
}

TEST(ColumnStirrups, WithoutASectionCutNothingIsPlaced) {
  ScratchDrawing drawing;
  FormworkElement element(drawing.get());
  auto params = stirrupParams();
  params->BStruct1 = 1;
  ColumnGenContext c = frame();
  ColumnReadCuts(c, element.id);  // every cut of type "other"
  ColumnSetGeometry(c, *params);
  ColumnSetItems(c, *params);
  EXPECT_EQ(ColumnCreateStirrups(c, *params), 0);
  EXPECT_FALSE(c.stirrupDef.isNull());  // the definitions stay
  EXPECT_FALSE(c.upperStirrupDef.isNull());
  for (const OdDbObjectId& cut : element.cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> open(cut, OdDb::kForRead);
    EXPECT_EQ(open.object()->lengthReference(), 0u);
  }
}

namespace {

// A column 0.4 wide and 0.3 deep, 3.0 high under a slab of 0.2, stirrups of 0.01 at 0.02 cover and the
// same for the column above: the crank offsets are half the outline differences.
std::unique_ptr<ColumnDialogParams> verticalParams(int32_t columnType, double dA, double dB) {
  auto p = zeroParams();
  p->ColDepth = 0.3;
  p->ColWidth = 0.4;
  p->ColHeight = 3.0;
  p->ColThick = 0.2;
  p->ColumnType = columnType;
  p->ColDepthA1 = 0.3 - 2 * dA;
  p->ColWidthB1 = 0.4 - 2 * dB;
  p->BMainDiam = p->BStructDiam = 0.01;
  p->BMainCover = p->BStructCover = 0.02;
  p->BRoundSeg = 0.01;
  p->BottomCover = 0.05;
  p->CornerDiam = 0.02;
  p->CornerCover = 0.03;
  p->CornerLen = 0.5;
  p->CornerType = 2;
  return p;
}

std::vector<ColumnSlot> slotsOf(const ColumnVerticalShapes& v) {
  std::vector<ColumnSlot> s;
  for (const ColumnBarShape& shape : v.shapes) s.push_back(shape.slot);
  return s;
}

}  // namespace

TEST(ColumnShapes, CornerCranksByTheOffsets) {
  using S = ColumnSlot;
  struct Case {
    int32_t columnType;
    double dA, dB;
    std::vector<ColumnSlot> slots;
    bool crankA, crankB;
    double lastOffset;  // y of the last shape's top end
  } cases[] = {
      {2, 0.03, 0, {S::kCornerCrankedSecond, S::kCornerPlain}, true, false, 0},
      {2, 0.005, 0.005, {S::kCornerPlain}, false, false, 0},
      {2, 0.03, -0.04, {S::kCornerCrankedSecond, S::kCornerCrankedFirst, S::kCornerCrankedBoth}, true, false, 0.05},
      // Another column type laps without a crank whatever the outline above holds.
      {1, 0.03, -0.04, {S::kCornerPlain}, false, false, 0},
  };
  for (const Case& k : cases) {
    auto p = verticalParams(k.columnType, k.dA, k.dB);
    ColumnGenContext c = frame();
    c.toAxis = true;
    const ColumnVerticalShapes v = ColumnBuildShapes(c, *p);
    EXPECT_EQ(slotsOf(v), k.slots) << k.dA << " " << k.dB;
    EXPECT_EQ(v.crankA, k.crankA) << k.dA;
    EXPECT_EQ(v.crankB, k.crankB) << k.dB;
    EXPECT_NEAR(v.shapes.last().points.last().y, k.lastOffset, 1e-12) << k.dA << " " << k.dB;
  }
  // The uncranked lap: H + T - BC + g.
  auto p = verticalParams(1, 0.03, -0.04);
  const ColumnVerticalShapes v = ColumnBuildShapes(frame(), *p);
  EXPECT_NEAR(v.shapes[0].points.last().x, 3.0 + 0.2 - 0.05 + 0.5, 1e-12);
  // Both cranks: the diagonal points along dB u + dA v.
  auto both = verticalParams(2, 0.03, -0.04);
  const ColumnVerticalShapes d = ColumnBuildShapes(frame(), *both);
  EXPECT_TRUE(d.diagonal.isEqualTo(OdGeVector3d(-0.8, 0.6, 0), OdGeTol(1e-9)));
}

TEST(ColumnShapes, HooksStraightBarsAndTies) {
  auto p = verticalParams(1, 0, 0);
  p->CornerType = 0;  // straight
  p->InterX = 1;
  p->InterXType = 1;  // hooked
  p->InterXDiam = 0.016;
  p->InterXCover = 0.03;
  p->InterXLen = 0.4;
  p->Clasp = 1;
  p->ClaspDiam = 0.008;
  for (bool toAxis : {true, false}) {
    ColumnGenContext c = frame();
    c.toAxis = toAxis;
    const ColumnVerticalShapes v = ColumnBuildShapes(c, *p);
    ASSERT_EQ(v.shapes.size(), 3u);
    // The straight corner bar keeps its own end cover; the hooked X bar has none.
    EXPECT_NEAR(v.shapes[0].points.last().x, 3.0 + 0.2 - 0.1, 1e-12);
    EXPECT_EQ(v.shapes[0].endCover, 0.05);
    EXPECT_EQ(v.shapes[0].endCoverVector, OdGeVector3d::kXAxis);
    EXPECT_EQ(v.shapes[1].endCover, 0.0);
    EXPECT_EQ(v.shapes[1].endCoverVector, OdGeVector3d());
    EXPECT_NEAR(v.shapes[1].points[1].x, 3.0 + 0.2 - (0.05 + 0.03 + 0.008), 1e-12);
    EXPECT_NEAR(v.shapes[1].points[2].y, toAxis ? 0.4 : 0.4 - 0.008, 1e-12);
    // The X tie: ratio 2, free length 0.3 - 0.06 - 0.016, reach 0.012 + 0.004.
    EXPECT_EQ(v.shapes[2].slot, ColumnSlot::kTieX);
    EXPECT_DOUBLE_EQ(v.tieRatioX, 2.0);
    EXPECT_NEAR(v.shapes[2].points[1].x, 0.224 + 2 * 0.016, 1e-12);
    EXPECT_NEAR(v.tiltX, std::atan2(0.024, 0.224), 1e-12);
    EXPECT_EQ(std::u16string(v.shapes[2].code), u"D1");
  }
  // A tie of diameter 0 has ratio 1; ties without intermediate bars are none.
  p->ClaspDiam = 0;
  EXPECT_DOUBLE_EQ(ColumnBuildShapes(frame(), *p).tieRatioX, 1.0);
  p->InterX = 0;
  EXPECT_EQ(ColumnBuildShapes(frame(), *p).shapes.size(), 1u);
}

TEST(ColumnShapes, OneDefinitionPerShapeUnderTheNextMarks) {
  ScratchDrawing drawing;
  auto p = verticalParams(2, 0.03, -0.04);
  p->InterX = 1;
  p->InterXType = 2;
  p->InterXDiam = 0.016;
  p->InterXLen = 0.4;
  p->Clasp = 1;
  p->ClaspDiam = 0.008;
  setText(p->VertClass, u"B500B");
  ColumnGenContext c = frame();
  ColumnSetItems(c, *p);
  c.nextMark = 4;
  const ColumnVerticalShapes v = ColumnBuildShapes(c, *p);
  ASSERT_EQ(v.shapes.size(), 5u);  // three corner shapes, the X set, the X tie
  EXPECT_TRUE(v.crankX);
  ColumnCreateShapeDefinitions(c, *p, v);
  EXPECT_EQ(c.nextMark, 9);
  const OdDbObjectId expected[] = {c.cornerCrankedSecondDef, c.cornerCrankedFirstDef, c.cornerCrankedBothDef,
                                   c.interXDef, c.tieXDef};
  for (int m = 4; m < 9; ++m) {
    OdDbObjectId id;
    ASSERT_EQ(GetBarDefinitionIdByNumber(m, id), 0) << m;
    EXPECT_EQ(id, expected[m - 4]) << m;
  }
  EXPECT_TRUE(c.cornerPlainDef.isNull());
  EXPECT_TRUE(c.interYDef.isNull());
}

TEST(ColumnShapes, EveryVertexBentAndASecondColumnJoinsTheMarks) {
  // Each kind of shape: the corner cranked and lapped, the X set hooked, the Y set straight, both ties.
  ScratchDrawing drawing;
  auto p = verticalParams(2, 0.03, 0);
  p->InterX = 1;
  p->InterXType = 1;
  p->InterXDiam = 0.016;
  p->InterXCover = 0.03;
  p->InterXLen = 0.4;
  p->InterY = 1;
  p->InterYDiam = 0.012;
  p->Clasp = 1;
  p->ClaspDiam = 0.008;
  ColumnGenContext c = frame();
  ColumnSetItems(c, *p);
  c.nextMark = 1;
  const ColumnVerticalShapes v = ColumnBuildShapes(c, *p);
  ASSERT_EQ(v.shapes.size(), 6u);
  ColumnCreateShapeDefinitions(c, *p, v);
  ASSERT_EQ(c.nextMark, 7);
  const struct {
    OdDbObjectId id;
    unsigned vertices;
    double radius;  // half of 3.5 diameters of the set; the ties', of the Y set
  } cases[] = {{c.cornerCrankedSecondDef, 4, 0.035}, {c.cornerPlainDef, 2, 0.035}, {c.interXDef, 3, 0.028},
               {c.interYDef, 2, 0.021}, {c.tieXDef, 2, 0.021}, {c.tieYDef, 2, 0.021}};
  for (const auto& k : cases) {
    PvReoDbObjectPointer<YlRcBarDefinition> d(k.id, OdDb::kForWrite);
    ASSERT_EQ(d.openStatus(), eOk) << k.vertices;
    OdArray<double> fillets;
    d.object()->getFillet(fillets);
    ASSERT_EQ(fillets.size(), k.vertices);
    for (unsigned i = 0; i < k.vertices; ++i) EXPECT_NEAR(fillets[i], k.radius, 1e-12) << k.vertices << " " << i;
    // What a drawing made before holds: the bend at every vertex.
    for (unsigned i = 0; i < k.vertices; ++i) d.object()->vertices->getAt(i)->fillet = k.radius;
  }
  // The same column again, into that drawing: every bar joins its mark, none is made anew.
  ColumnGenContext again = frame();
  ColumnSetItems(again, *p);
  again.nextMark = c.nextMark;
  ColumnCreateShapeDefinitions(again, *p, ColumnBuildShapes(again, *p));
  EXPECT_EQ(again.nextMark, c.nextMark);
  const OdDbObjectId joined[] = {again.cornerCrankedSecondDef, again.cornerPlainDef, again.interXDef,
                                 again.interYDef, again.tieXDef, again.tieYDef};
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(joined[i], cases[i].id) << i;
}

TEST(ColumnPlacement, CornerPlanMirroredToFourCorners) {
  struct Case {
    int32_t xNum, yNum, cornerType, columnType;
    double d1;
    size_t planned;
    OdGeVector3d firstY;  // y axis of the first planned bar
  } cases[] = {
      {1, 1, 0, 1, 0.3, 4, -OdGeVector3d::kYAxis},
      {2, 3, 0, 1, 0.3, 16, -OdGeVector3d::kYAxis},
      // Hooked corners under a column of the same depth: the X row leaves its bar out, the Y row places it.
      {1, 1, 1, 2, 0.3, 4, -OdGeVector3d::kXAxis},
      {0, 0, 0, 1, 0.3, 0, OdGeVector3d()},
  };
  for (const Case& k : cases) {
    auto p = zeroParams();
    p->CornerXNum = k.xNum;
    p->CornerYNum = k.yNum;
    p->CornerType = k.cornerType;
    p->ColumnType = k.columnType;
    ColumnGenContext c = frame();
    c.W = 0.4;
    c.D = 0.3;
    c.D1 = k.d1;
    c.tolerance = 0.01;
    c.CornerXPitch = c.CornerYPitch = 0.05;
    c.bottom[0] = c.origin;
    c.bottom[1] = c.origin + OdGeVector3d(0.4, 0, 0);
    c.bottom[3] = c.origin + OdGeVector3d(0, 0.3, 0);
    const OdArray<ColumnBarPlacement> plan = ColumnCornerPlan(c, *p, ColumnVerticalShapes());
    ASSERT_EQ(plan.size(), k.planned) << k.xNum << "/" << k.yNum;
    if (plan.isEmpty()) continue;
    EXPECT_EQ(plan[0].y, k.firstY);
    // The four images of the first bar sit at the four corners, symmetric about the middle.
    const size_t quarter = k.planned / 4;
    OdGeVector3d sum;
    for (int i = 0; i < 4; ++i) sum += plan[i * quarter].point - (c.origin + OdGeVector3d(0.2, 0.15, 0));
    EXPECT_TRUE(sum.isZeroLength(OdGeTol(1e-9)));
  }
}

namespace {

// A whole column: corner bars 2 x 2, three intermediate bars on each X face, one on each Y face, ties.
std::unique_ptr<ColumnDialogParams> columnParams() {
  auto p = stirrupParams();
  setText(p->VertClass, u"B500B");
  setText(p->VertMark, u"main");
  p->CornerDiam = 0.02;
  p->CornerXNum = p->CornerYNum = 2;
  p->CornerXPitch = p->CornerYPitch = 0.05;
  p->CornerType = 0;
  p->InterX = p->InterY = 1;
  p->InterXDiam = 0.016;
  p->InterYDiam = 0.012;
  p->InterXNum = 3;
  p->InterYNum = 1;
  p->Clasp = 1;
  p->ClaspDiam = 0.008;
  p->ClaspPitch = 0.25;
  p->BottomCover = 0.05;
  return p;
}

struct Column : ScratchDrawing, FormworkElement {
  explicit Column(std::vector<CutType::Type> types) : FormworkElement(get()) {
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForWrite);
      cut.object()->setType(types[i]);
    }
  }
  int32_t generate(const ColumnDialogParams& p) {
    const OdGePoint3d origin(10, 20, 0);
    return ColumnCreateBars(&p, &id, &origin, &OdGeVector3d::kXAxis, &OdGeVector3d::kYAxis, &OdGeVector3d::kZAxis);
  }
};

// What each of the element's cuts holds, by handle so that a drawing read back answers the same: per
// reference its layer, its class, its definition and, for a row, its distance list.
std::vector<std::vector<std::string>> cutContents(OdDbDatabase* db, const OdDbObjectId* cuts) {
  std::vector<std::vector<std::string>> out;
  for (int i = 0; i < 3; ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(db->getOdDbObjectId(cuts[i].getHandle()), OdDb::kForRead);
    OdArray<OdDbObjectId> ids;
    cut.object()->getReferenceIdArray(ids);
    std::vector<std::string> entries;
    for (const OdDbObjectId& id : ids) {
      PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForRead);
      std::string entry = win::utf16ToUtf8(bar.object()->layer().c_str()) + " " +
                          win::utf16ToUtf8(bar.object()->isA()->name().c_str()) + " " +
                          win::utf16ToUtf8(bar.object()->getBarDefinitionId().getHandle().ascii().c_str());
      if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(bar.object()).get(); row && row->distArray)
        for (double v : *row->distArray) entry += " " + std::to_string(v);
      entries.push_back(entry);
    }
    out.push_back(entries);
  }
  return out;
}

double pathLength(const YlRcBarRowReference& row) {
  double length = 0;
  row.computeLength(length);
  return length;
}

// The rows of the cut whose definition is the one given.
std::vector<OdSmartPtr<YlRcBarRowReference>> rowsOf(OdDbObjectId cutId, OdDbObjectId definition) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  OdArray<OdDbObjectId> ids;
  cut.object()->getReferenceIdArray(ids);
  std::vector<OdSmartPtr<YlRcBarRowReference>> rows;
  for (const OdDbObjectId& id : ids) {
    OdSmartPtr<YlRcBarRowReference> row = YlRcBarRowReference::cast(id.safeOpenObject());
    if (!row.isNull() && row->getBarDefinitionId() == definition) rows.push_back(row);
  }
  return rows;
}

}  // namespace

TEST(ColumnGenerator, AColumnInItsCuts) {
  Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
  // Marks go on from the drawing's last one.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->setNrItemSimple(u"4");
  OdDbObjectId first;
  ASSERT_EQ(YlRcBarItems(column.get()).mergeDef(d.get(), first), 0);
  auto p = columnParams();
  setText(p->BLayer, u"stirrups");
  setText(p->VertLayer, u"main");
  setText(p->ClaspLayer, u"ties");
  EXPECT_EQ(column.generate(*p), 0);
  // Stirrup 5; corner 6, X set 7, Y set 8, X tie 9, Y tie 10.
  OdDbObjectId id;
  EXPECT_EQ(GetBarDefinitionIdByNumber(10, id), 0);
  EXPECT_NE(GetBarDefinitionIdByNumber(11, id), 0);
  const OdDbObjectId* cuts = column.cuts;
  // Section: the stirrup row and one tie row per X bar of the first face and per Y bar.
  EXPECT_EQ(referencesOf(cuts[0], YlRcBarRowReference::desc()), 1 + 3 + 1);
  // Type-2 side: the X corner rows (2 bars, mirrored 4 times) and the two X rows; type 1: the Y corner
  // bars (bar 0 left to the X row) and the two single Y bars.
  EXPECT_EQ(referencesOf(cuts[2], YlRcBarReference::desc()), 8);
  EXPECT_EQ(referencesOf(cuts[2], YlRcBarRowReference::desc()), 2);
  EXPECT_EQ(referencesOf(cuts[1], YlRcBarReference::desc()), 4 + 2);

  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(column.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(YlRcBarItems(back.get()).items(), YlRcBarItems(column.get()).items());
  // Each on the layer the layer manager gives its name under the bars' key word.
  const auto held = cutContents(column.get(), cuts);
  for (size_t i = 0; i < held[0].size(); ++i)
    EXPECT_EQ(held[0][i].rfind(i == 0 ? "BAR_stirrups " : "BAR_ties ", 0), 0u) << held[0][i];
  for (int c : {1, 2})
    for (const std::string& entry : held[c]) EXPECT_EQ(entry.rfind("BAR_main ", 0), 0u) << entry;
  EXPECT_EQ(cutContents(back.get(), cuts), held);
}

// The element's cut views hear of a bar only through its changes, and a new bar's first close tells none:
// every bar the column lays, rows and single bars in all three cuts, is told as changed after its append.
TEST(ColumnGenerator, EveryBarLaidIsToldToTheElementsViews) {
  Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
  OdSmartPtr<ChangesAfterAppend> notes = OdRxObjectImpl<ChangesAfterAppend>::createObject();
  column.get()->addReactor(notes.get());
  const int32_t made = column.generate(*columnParams());
  column.get()->removeReactor(notes.get());
  ASSERT_EQ(made, 0);
  size_t listed = 0;
  for (int i = 0; i < 3; ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(column.cuts[i], OdDb::kForRead);
    OdArray<OdDbObjectId> ids;
    cut.object()->getReferenceIdArray(ids);
    for (const OdDbObjectId& id : ids) {
      ++listed;
      EXPECT_TRUE(notes->changed.count(id)) << "cut " << i << ", bar " << win::utf16ToUtf8(id.getHandle().ascii().c_str());
    }
  }
  EXPECT_GT(listed, 10u);
}

TEST(ColumnGenerator, IntermediateRowsAndTieRowsUpTheColumn) {
  // Three X bars per face over a span of 0.8 between the corner rows: 0.986 - 2 (0.043 + 0.05).
  Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
  auto p = columnParams();
  p->ColWidth = 0.986;
  p->InterY = 0;
  ASSERT_EQ(column.generate(*p), 0);
  const double f = drawingFactor(), tol = 1e-9 * f;
  // Marks in a fresh drawing: stirrup 1, corner 2, X set 3, X tie 4.
  OdDbObjectId interX, tieX;
  ASSERT_EQ(GetBarDefinitionIdByNumber(3, interX), 0);
  ASSERT_EQ(GetBarDefinitionIdByNumber(4, tieX), 0);
  const auto faces = rowsOf(column.cuts[2], interX);
  ASSERT_EQ(faces.size(), 2u);
  for (const auto& row : faces) {
    EXPECT_NEAR(pathLength(*row), 0.4 * f, tol);
    ASSERT_EQ(row->distArray->size(), 2u);
    EXPECT_EQ((*row->distArray)[0], 2.0);
    EXPECT_NEAR((*row->distArray)[1], 0.2 * f, tol);
  }
  // One tie row per X bar of the first face, up H = 3.0 above BC = 0.05 at 0.25: 11 ties, 0.125 free
  // at each end.
  const auto ties = rowsOf(column.cuts[0], tieX);
  ASSERT_EQ(ties.size(), 3u);
  for (const auto& row : ties) {
    ASSERT_EQ(row->distArray->size(), 2u);
    EXPECT_EQ((*row->distArray)[0], 11.0);
    EXPECT_NEAR((*row->distArray)[1], 0.25 * f, tol);
    EXPECT_NEAR(row->getPrvOds(false), 0.125 * f, tol);
    EXPECT_NEAR(row->getPosOds(false), 0.125 * f, tol);
    EXPECT_NEAR(pathLength(*row), 3.0 * f, tol);
  }
}

TEST(ColumnGenerator, RefusesRecordsBeyondItsBound) {
  // Each case would make more than 100,000 pieces, divides by a length that is no measure or has sizes
  // beyond the geometry: answer 1, nothing made.
  const struct Case {
    const char* what;
    void (*set)(ColumnDialogParams&);
  } cases[] = {
      {"huge InterXNum", [](ColumnDialogParams& p) { p.InterXNum = 2000000000; }},
      {"corner rows", [](ColumnDialogParams& p) { p.CornerXNum = 30000; }},
      {"corner counts whose sum overflows", [](ColumnDialogParams& p) { p.CornerXNum = p.CornerYNum = 2000000000; }},
      // Pitches above the tolerance of 0.01, which counts as one bar.
      {"tiny pitch over a long column",
       [](ColumnDialogParams& p) { p.ColHeight = p.BMainLenD2 = 10000.0, p.BMainPitchD2 = 0.02, p.Clasp = 0; }},
      {"ties at a tiny pitch", [](ColumnDialogParams& p) { p.ColHeight = 1000.0, p.ClaspPitch = 0.02; }},
      {"NaN pitch", [](ColumnDialogParams& p) { p.BMainPitchD1 = std::nan(""); }},
      {"infinite height", [](ColumnDialogParams& p) { p.ColHeight = INFINITY; }},
      {"negative zone length", [](ColumnDialogParams& p) { p.BMainLenD3 = -1e300; }},
      {"NaN tie pitch", [](ColumnDialogParams& p) { p.ClaspPitch = std::nan(""); }},
      {"NaN width under intermediate bars", [](ColumnDialogParams& p) { p.ColWidth = std::nan(""); }},
      // Finite, but the cranks' squares overflow: what was made before the kit gave up is taken back.
      {"sizes the geometry cannot hold",
       [](ColumnDialogParams& p) {
         p.ColumnType = p.CornerType = 2, p.ColDepthA1 = 0.24, p.ColWidthB1 = 0.48, p.BStructDiam = 4e303;
       }},
  };
  for (const Case& k : cases) {
    Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
    auto p = columnParams();
    k.set(*p);
    EXPECT_EQ(column.generate(*p), 1) << k.what;
    OdDbObjectId id;
    EXPECT_NE(GetBarDefinitionIdByNumber(1, id), 0) << k.what;
    for (const OdDbObjectId& cut : column.cuts) {
      PvReoDbObjectPointer<YlRcFormworkCut> open(cut, OdDb::kForRead);
      EXPECT_EQ(open.object()->lengthReference(), 0u) << k.what;
    }
  }
  // Within the bound: a long column at a fine pitch still generates.
  Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
  auto p = columnParams();
  p->ColHeight = p->BMainLenD2 = 100.0;
  p->BMainPitchD2 = 0.02;
  p->Clasp = 0;
  EXPECT_EQ(column.generate(*p), 0);
}

TEST(ColumnGenerator, WithoutATypeTwoCutNoXBarIsPlaced) {
  Column column({CutType::kPlan, CutType::kFront, CutType::kOther});
  auto p = columnParams();
  EXPECT_EQ(column.generate(*p), 0);
  PvReoDbObjectPointer<YlRcFormworkCut> other(column.cuts[2], OdDb::kForRead);
  EXPECT_EQ(other.object()->lengthReference(), 0u);
  EXPECT_EQ(referencesOf(column.cuts[1], YlRcBarReference::desc()), 6);
}

TEST(ColumnGenerator, MissingArgumentsAndAFormworkThatDoesNotOpen) {
  Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
  auto p = columnParams();
  const OdGePoint3d origin;
  EXPECT_EQ(ColumnCreateBars(nullptr, &column.id, &origin, &OdGeVector3d::kXAxis, &OdGeVector3d::kYAxis,
                             &OdGeVector3d::kZAxis),
            1);
  EXPECT_EQ(ColumnCreateBars(p.get(), &column.id, &origin, nullptr, &OdGeVector3d::kYAxis, &OdGeVector3d::kZAxis), 1);
  OdDbObjectId id;
  EXPECT_NE(GetBarDefinitionIdByNumber(1, id), 0);  // nothing done
  const OdDbObjectId notAFormwork = column.cuts[0];
  EXPECT_EQ(ColumnCreateBars(p.get(), &notAFormwork, &origin, &OdGeVector3d::kXAxis, &OdGeVector3d::kYAxis,
                             &OdGeVector3d::kZAxis),
            2);
  EXPECT_EQ(GetBarDefinitionIdByNumber(1, id), 0);  // the definitions are made
  for (const OdDbObjectId& cut : column.cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> open(cut, OdDb::kForRead);
    EXPECT_EQ(open.object()->lengthReference(), 0u);
  }
}

TEST(ColumnGenerator, EmptyCornerRowsKeepIntermediateBarsInside) {
  // No corner bars with intermediate bars: they stay in the column, in the middle of each face.
  auto p = columnParams();
  p->CornerXNum = p->CornerYNum = 0;
  p->InterXNum = 1;
  Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
  EXPECT_EQ(column.generate(*p), 0);
  PvReoDbObjectPointer<YlRcFormworkCut> side(column.cuts[2], OdDb::kForRead);
  OdArray<OdDbObjectId> ids;
  side.object()->getReferenceIdArray(ids);
  ASSERT_EQ(ids.size(), 2u);
  const double f = drawingFactor();
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForRead);
    const double x = bar.object()->getInsPoint(0).x;
    // A column of type 1 stands beside the origin.
    EXPECT_GT(x, 10 + 0.4 * f);
    EXPECT_LT(x, 10 + 0.8 * f);
  }
}

// The record the column sheet leaves after OK makes the bars of the same values set by name: the sheet
// and the generator agree on where each value lies.
TEST(ColumnGenerator, TheColumnSheetsRecordMakesTheBarsOfItsValues) {
  // The column sheet's record after OK as the formwork dialogs leave it: offset=bytes lines.
  auto fromSheet = zeroParams();
  auto* bytes = reinterpret_cast<uint8_t*>(fromSheet.get());
  std::ifstream in(COLUMN_RECORD_AFTER_OK);
  int words = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    ASSERT_TRUE(equals != std::string::npos && line.size() == equals + 17) << line;
    const size_t offset = std::stoul(line.substr(0, equals));
    ASSERT_LE(offset + 8, sizeof(ColumnDialogParams)) << line;
    for (size_t i = 0; i < 8; ++i)
      bytes[offset + i] = static_cast<uint8_t>(std::stoul(line.substr(equals + 1 + 2 * i, 2), nullptr, 16));
    ++words;
  }
  ASSERT_GT(words, 0) << COLUMN_RECORD_AFTER_OK;

  auto direct = zeroParams();
  setText(direct->BClass, u"B500A");
  setText(direct->BLayer, u"Set A");
  setText(direct->VertClass, u"B500A");
  setText(direct->VertLayer, u"Set A");
  setText(direct->ClaspLayer, u"Set A");
  direct->ColDepth = 0.3, direct->ColWidth = 0.4, direct->ColHeight = 3.0;
  direct->BMainDiam = 0.008, direct->BMainCover = 0.03;
  direct->BMainLenD1 = 0.5, direct->BMainLenD2 = 2.0, direct->BMainLenD3 = 0.5, direct->BMainPitchD2 = 0.2;
  direct->BStructDiam = 0.006;
  direct->CornerDiam = 0.02, direct->CornerXNum = 1, direct->CornerYNum = 1;
  direct->InterX = 1, direct->InterXDiam = 0.016, direct->InterXNum = 2, direct->InterXType = 2, direct->InterXLen = 0.6;
  direct->InterYDiam = 0.006, direct->ClaspDiam = 0.006;
  direct->BottomCover = 0.05;
  // Only the header (the sheet's own fields) may differ.
  EXPECT_EQ(std::memcmp(bytes + sizeof direct->header, reinterpret_cast<const uint8_t*>(direct.get()) + sizeof direct->header,
                        sizeof(ColumnDialogParams) - sizeof direct->header),
            0);

  // Each in a drawing of its own, one after the other: the cuts' contents by handle, each with its
  // definition's length with anchorages, and the mark list.
  const auto bars = [](const ColumnDialogParams& p) {
    Column column({CutType::kPlan, CutType::kFront, CutType::kSide});
    EXPECT_EQ(column.generate(p), 0);
    auto held = cutContents(column.get(), column.cuts);
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(column.cuts[i], OdDb::kForRead);
      OdArray<OdDbObjectId> ids;
      cut.object()->getReferenceIdArray(ids);
      for (size_t k = 0; k < ids.size() && k < held[i].size(); ++k) {
        PvReoDbObjectPointer<YlRcBarReference> bar(ids[k], OdDb::kForRead);
        PvReoDbObjectPointer<YlRcBarDefinition> definition(bar.object()->getBarDefinitionId(), OdDb::kForRead);
        held[i][k] += " " + std::to_string(definition.object()->getLength(false, true, false, 0));
      }
    }
    return std::make_pair(held, YlRcBarItems(column.get()).items());
  };
  const auto made = bars(*fromSheet);
  // The stirrup row in the section, the corner and X bars on the side (with one corner bar each way the
  // front shows none).
  EXPECT_FALSE(made.first[0].empty());
  EXPECT_FALSE(made.first[2].empty());
  EXPECT_EQ(made, bars(*direct));
}
