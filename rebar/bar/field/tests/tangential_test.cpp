// The tangential laying: ring radii of an even laying, distance groups fitted into the annulus, the
// pieces of rings and sector arcs, and the ring and arc bars made in a drawing with an element.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "InsertRecords.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarTangential.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "formwork_element.h"
#include "input_env.h"
#include "win/msgbox.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A command object with its records, the rings about the origin in the world XY plane.
struct Rings {
  explicit Rings(uint8_t segment = 0) : command(segment) {
    command.tangentialRecord = new TangentialLayingData();
    command.layingRecord2 = new CKladeniData();
    command.placeRecord = new FieldPlaceData();
    command.cutPlane = OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis);
  }
  TangentialLayingData& t() { return *command.tangentialRecord; }
  CKladeniData& solved() { return *command.layingRecord2; }
  TZBarTangential command;
};

TEST(TangentialLaying, EvenRingRadii) {
  struct Case {
    double count;
    std::vector<double> radii;
  } cases[] = {{4, {500, 600, 800, 950}}, {3, {750, 850, 950}}, {1, {950}}};
  for (const Case& c : cases) {
    Rings r;
    r.command.outerRadius = 1000;
    r.solved().countBars = c.count;
    r.solved().lastDistance = 50;   // end cover
    r.solved().lastSpacing = 150;
    r.solved().cenDistance = 200;
    r.solved().firstSpacing = 100;
    EXPECT_EQ(r.command.ringRadii(), c.radii) << c.count;
  }
}

TEST(TangentialLaying, GroupsFittedIntoTheAnnulus) {
  UseTexts();
  {
    // One group of 200 x 3 from 1100: 1900 joins it, 100 is left to the outer edge.
    Rings r;
    double distances[] = {200};
    int32_t counts[] = {3};
    r.t().variableDistances = 1;
    r.t().spacing = 1;
    r.t().firstAxis = 100;
    r.t().distances = distances;
    r.t().distanceCounts = counts;
    r.command.innerRadius = 1000;
    r.command.outerRadius = 2000;
    CKladeniData first;
    first.diameter = 10;
    ASSERT_EQ(r.command.solveGroupLaying(&first, &r.solved()), 0);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(r.solved().countBars, 5);
    EXPECT_DOUBLE_EQ(r.solved().lastDistance, 100);
    EXPECT_DOUBLE_EQ(r.solved().firstCover, 95);  // the start cover less half the diameter
    EXPECT_EQ(r.command.ringRadii(), (std::vector<double>{1100, 1300, 1500, 1700, 1900}));
    // Counted from outside inwards.
    r.t().distanceSide = 1;
    r.t().lastAxis = 100;
    counts[0] = 3;
    ASSERT_EQ(r.command.solveGroupLaying(&first, &r.solved()), 0);
    EXPECT_EQ(r.command.ringRadii(), (std::vector<double>{1900, 1700, 1500, 1300, 1100}));
  }
  {
    // The first group reaches the outer edge: it is cut short, the later group gets nothing.
    Rings r;
    double distances[] = {300, 100};
    int32_t counts[] = {5, 2};
    r.t().variableDistances = 1;
    r.t().spacing = 2;
    r.t().firstAxis = 100;
    r.t().distances = distances;
    r.t().distanceCounts = counts;
    r.command.outerRadius = 1000;
    CKladeniData first;
    EXPECT_EQ(r.command.fitDistanceGroups(&first, &r.solved()), 5100);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(first.countBars, 3);
    EXPECT_DOUBLE_EQ(first.lastDistance, 300);
    EXPECT_DOUBLE_EQ(first.length, 1000);
  }
  {
    // No group, or a last group without a positive distance, is refused before fitting.
    double distances[] = {200, 0};
    int32_t counts[] = {2, 2};
    for (int groups : {0, 2}) {
      Rings r;
      r.t().variableDistances = 1;
      r.t().spacing = groups;
      r.t().distances = distances;
      r.t().distanceCounts = counts;
      r.command.outerRadius = 1000;
      CKladeniData first;
      EXPECT_EQ(r.command.solveGroupLaying(&first, &r.solved()), 353) << groups;
      EXPECT_EQ(counts[0], 2);
    }
  }
  {
    // A single group of 250 is the spacing 250.
    Rings r;
    double distances[] = {250};
    int32_t counts[] = {3};
    r.t().variableDistances = 1;
    r.t().spacing = 1;
    r.t().distances = distances;
    r.t().distanceCounts = counts;
    r.command.takeSingleGroupAsSpacing();
    EXPECT_EQ(r.t().variableDistances, 0);
    EXPECT_EQ(r.t().spacing, 250);
    r.command.fillPlacingRecords();
    EXPECT_EQ(r.command.layingRecord->cenDistance, 250);
    EXPECT_EQ(r.command.layingRecord->modify, 0);
    EXPECT_EQ(r.command.layingRecord->fieldKind, 11);
    EXPECT_EQ(r.command.placeRecord->layout, 11);
    EXPECT_TRUE(r.command.evenLaying());
  }
}

TEST(TangentialLaying, PiecesOfWholeRings) {
  Rings r;
  r.t().maxLength = 12000;
  r.t().minOverlap = 600;
  std::vector<RingBar> bars;
  ASSERT_EQ(r.command.planFullRings({3000}, bars), 0);
  ASSERT_EQ(bars.size(), 2u);
  for (const RingBar& bar : bars) {
    EXPECT_NEAR(bar.length, 10024.8, 0.05);
    EXPECT_FALSE(bar.closed);
  }
  EXPECT_NEAR(bars[0].start, -0.1, 1e-12);
  EXPECT_NEAR(bars[1].start, kPi - 0.1, 1e-12);

  // Stagger 1: the second ring's joints are a half piece further on.
  bars.clear();
  r.t().minCount = 1;
  ASSERT_EQ(r.command.planFullRings({2900, 3000}, bars), 0);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[0].radius, 3000);
  const double unit = ((2 * kPi * 3000 / 2 + 600) / 3000) / 2;
  EXPECT_NEAR(bars[2].start, -600.0 / 2900 / 2 + unit, 1e-12);

  // Small rings inside a large one: several pieces are joined into one bar; its laps close the ring.
  bars.clear();
  r.t().minCount = 0;
  ASSERT_EQ(r.command.planFullRings({10000, 2000}, bars), 0);
  double total = 0;
  int pieces = 0;
  for (const RingBar& bar : bars)
    if (bar.radius == 2000) {
      total += bar.length;
      ++pieces;
    }
  EXPECT_EQ(pieces, 2);
  EXPECT_NEAR(total, 2 * kPi * 2000 + 2 * 600, 1e-6);

  // The largest ring fits into one bar: whole rings; a longest bar not above the lap cuts nothing.
  bars.clear();
  EXPECT_EQ(r.command.planFullRings({1000}, bars), TZBarTangential::kRetryWhole);
  r.t().maxLength = 600;
  EXPECT_EQ(r.command.planFullRings({3000}, bars), 5);
  r.t().maxLength = 400;
  EXPECT_EQ(r.command.planFullRings({3000}, bars), 5);
  EXPECT_TRUE(bars.empty());
}

TEST(TangentialLaying, PiecesOfSectorArcs) {
  Rings r(1);
  r.t().maxLength = 1500;
  r.t().minOverlap = 100;
  r.t().minCount = 1;
  std::vector<RingBar> bars;
  ASSERT_EQ(r.command.planSectorArcs({900, 1000}, 2700, 3000, bars), 0);
  // The outer ring in three pieces; the shifted inner one's short end pieces merged with their neighbours.
  ASSERT_EQ(bars.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(bars[i].length, 2900.0 / 3 + 100, 1e-9);
  EXPECT_NEAR(bars[3].length, 525 + 2600.0 / 3 + 100 - 100, 1e-9);
  EXPECT_NEAR(bars[3].start, 0.0, 1e-12);
  EXPECT_NEAR(bars[4].length, bars[3].length, 1e-9);
  EXPECT_NEAR(bars[4].start, (2600.0 / 3) / 900 + 850.0 / 900 / 2, 1e-9);

  bars.clear();
  EXPECT_EQ(r.command.planSectorArcs({1000}, 1400, 1400, bars), TZBarTangential::kRetryWhole);
  r.t().maxLength = 2000;
  r.t().minOverlap = 2000;
  EXPECT_EQ(r.command.planSectorArcs({1000}, 3000, 3000, bars), 5);
}

// ---- bars in a drawing

class TangentialBars : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    element.reset(new FormworkElement(drawing.get()));
    {
      PvReoDbObjectPointer<YlRcFormworkCut> plan(element->cuts[2], OdDb::kForWrite);
      plan.object()->setType(CutType::kPlan);
    }
    element->remember(-1, -1, -1, 2);
    SetActualFormwork(element->id);
    ASSERT_EQ(rings.command.initFromElement(OdDbObjectId()), 0);
    rings.t().diameter = 10;
    rings.t().maxLength = 12000;
    rings.t().minOverlap = 600;
  }
  void TearDown() override { SetActualFormwork(OdDbObjectId()); }
  OdString shapeOf(OdDbObjectId referenceId) {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return OdString();
    PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.object()->getBarDefinitionId(), OdDb::kForRead);
    return definition.openStatus() == eOk ? OdString(definition.object()->getName()) : OdString();
  }
  OdGeVector3d xAxisOf(OdDbObjectId referenceId) {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    OdGeVector3d x, y, z;
    reference.object()->getCoordSystem(x, y, z, 0);
    return x;
  }
  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
  Rings rings;
};

TEST_F(TangentialBars, ClosedRingsWithStaggeredLaps) {
  rings.t().unlimited = 1;
  rings.t().minOverlap = 0;
  rings.command.contactAngle = 0.25;
  for (int stagger : {1, 2}) {
    rings.t().minCount = stagger;
    rings.command.createdReferences.clear();
    ASSERT_EQ(rings.command.layFullRings({1000, 1200, 1400, 1600}, -1), 0);
    ASSERT_EQ(rings.command.createdReferences.size(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
      const double angle = 2 * kPi / (stagger + 1) * (i % (stagger + 1)) + 0.25;
      const OdGeVector3d expected = (-rings.command.activeXAxis()).rotateBy(angle, rings.command.activeNormal());
      EXPECT_TRUE(xAxisOf(rings.command.createdReferences[i]).isEqualTo(expected, OdGeTol(1e-9)))
          << stagger << " " << i;
      EXPECT_EQ(shapeOf(rings.command.createdReferences[i]), OdString(u"TT12"));
    }
  }
}

TEST_F(TangentialBars, RingsThatFitBecomeClosedRings) {
  // The solved laying gives the rings 1000 and 1500.
  rings.command.outerRadius = 1500;
  rings.solved().countBars = 2;
  rings.solved().firstSpacing = 500;
  ASSERT_EQ(rings.command.ringRadii(), (std::vector<double>{1000, 1500}));
  ASSERT_EQ(rings.command.layRings(-1), 0);
  EXPECT_EQ(rings.t().unlimited, 1);  // the dialog shows the toggle when it opens again
  ASSERT_EQ(rings.command.createdReferences.size(), 2u);
  EXPECT_EQ(shapeOf(rings.command.createdReferences[0]), OdString(u"TT12"));
  EXPECT_EQ(rings.command.createdDefinitions.size(), 2u);
}

TEST_F(TangentialBars, CreatedRingsBecomeOneRunningMetreItemUnderThePassFirstMark) {
  // Two closed rings of marks 1 and 2 made running metre: the item takes mark 1, which the rings give up
  // with mark 2, since no bar is left on them.
  rings.command.nextMark = 1;
  rings.command.outerRadius = 1500;
  rings.solved().countBars = 2;
  rings.solved().firstSpacing = 500;
  ASSERT_EQ(rings.command.layRings(-1), 0);
  ASSERT_EQ(rings.command.createdDefinitions.size(), 2u);
  const OdDbObjectIdArray made = rings.command.createdDefinitions;
  rings.command.convertRingsToRunningMetre();
  OdDbObjectId item;
  ASSERT_EQ(GetBarDefinitionIdByName(u"1", item), 0);
  EXPECT_FALSE(made.contains(item));
  for (const OdDbObjectId& id : rings.command.createdReferences) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    ASSERT_EQ(reference.openStatus(), eOk);
    PvReoDbObjectPointer<YlRcBarYardDefinition> yard(reference.object()->getBarDefinitionId(), OdDb::kForRead);
    ASSERT_EQ(yard.openStatus(), eOk);
    EXPECT_EQ(yard.object()->getBaseId(), item);
  }
  for (const OdDbObjectId& id : made) EXPECT_TRUE(id.isErased());
  EXPECT_FALSE(YlRcBarItems().isItem(2));
  int32_t last = 0;
  ASSERT_EQ(YlRcBarItems().getLastItem(last), 0);
  EXPECT_EQ(last, 1);
}

TEST_F(TangentialBars, ArcsOfARingTooLongForOneBar) {
  ASSERT_EQ(rings.command.layFullRings({3000}, -1), 0);
  ASSERT_EQ(rings.command.createdReferences.size(), 2u);
  EXPECT_EQ(shapeOf(rings.command.createdReferences[0]), OdString(u"TT6"));
  // Equal pieces share one definition; each starts on the ring, the second half a turn on.
  EXPECT_EQ(rings.command.createdDefinitions.size(), 1u);
  OdGePoint3d starts[2];
  for (int i = 0; i < 2; ++i) {
    PvReoDbObjectPointer<YlRcBarReference> r(rings.command.createdReferences[i], OdDb::kForRead);
    starts[i] = r.object()->getInsPoint(0);
    EXPECT_NEAR(starts[i].distanceTo(rings.command.centre), 3000, 1e-6) << i;
  }
  const OdGeVector3d x = rings.command.activeXAxis();
  const OdGeVector3d n = rings.command.activeNormal();
  EXPECT_TRUE(Near(starts[0], rings.command.centre + OdGeVector3d(x).rotateBy(-0.1, n) * 3000, 1e-6));
  EXPECT_TRUE(Near(starts[1], rings.command.centre + OdGeVector3d(x).rotateBy(kPi - 0.1, n) * 3000, 1e-6));
}

// A longest bar not above the lap cuts no piece: the user is told why, for whole rings and sector arcs,
// and nothing is laid.
TEST_F(TangentialBars, ALongestBarWithinTheLapIsRefusedWithItsReason) {
  for (double maximum : {0.0, 600.0}) {
    for (bool sectors : {false, true}) {
      SCOPED_TRACE(std::to_string(maximum) + (sectors ? " sectors" : " rings"));
      win::msgBoxClear();
      rings.t().maxLength = maximum;
      rings.command.segmentMode = sectors ? 1 : 0;
      rings.command.ringOutlines.clear();
      if (sectors) {
        OdDbPolylinePtr outline = OdDbPolyline::createObject();
        outline->addVertexAt(0, OdGePoint2d(0, 0));
        outline->addVertexAt(1, OdGePoint2d(5000, 0));
        rings.command.ringOutlines.append(appendToModel(drawing.get(), outline.get()));
      }
      const int laid = sectors ? rings.command.laySectorArcs({3000}) : rings.command.layFullRings({3000}, -1);
      EXPECT_EQ(laid, 5);
      EXPECT_TRUE(rings.command.createdReferences.isEmpty());
      ASSERT_EQ(win::msgBoxLog().size(), 1u);
      OdString expected;
      GetTextById(expected, 6648);
      EXPECT_EQ(win::msgBoxLog()[0].text, std::u16string(expected.c_str()));
    }
  }
  rings.command.segmentMode = 0;
}

TEST_F(TangentialBars, ShortArcsAreSkipped) {
  // Lap 600, diameter 10: 610 is made, anything shorter counts as made without a bar.
  EXPECT_EQ(rings.command.createRingArc(1000, 609.9, 0.0, nullptr), 1);
  EXPECT_EQ(rings.command.createRingArc(1000, 600, 0.0, nullptr), 1);
  EXPECT_TRUE(rings.command.createdReferences.isEmpty());
  EXPECT_EQ(rings.command.createRingArc(1000, 610, 0.0, nullptr), 1);
  EXPECT_EQ(rings.command.createdReferences.size(), 1u);
}

}  // namespace

namespace {

TEST_F(TangentialBars, BarDialogRoundingOnTheNewDefinitions) {
  ASSERT_EQ(rings.command.createRingArc(1000, 2000, 0.0, nullptr), 1);
  ASSERT_EQ(rings.command.createdDefinitions.size(), 1u);
  BarDialogParams record;
  record.barRounding[0] = 10;  // line
  record.barRounding[1] = 20;  // total
  record.barRounding[2] = 30;  // arc
  record.roundingType = 1;
  record.outerDimensions = 1;  // outer dimensions: not to the axis
  record.anchorRoundFlag2 = true;
  rings.command.setRadArcData(&record);
  PvReoDbObjectPointer<YlRcBarDefinition> d(rings.command.createdDefinitions[0], OdDb::kForRead);
  double total = 0, line = 0, arc = 0;
  d.object()->getBarRounding(total, line, arc);
  const double u = rings.command.unitsAndInputs.getUnitFactor();
  EXPECT_NEAR(total, 20 / u, 1e-12);
  EXPECT_NEAR(line, 10 / u, 1e-12);
  EXPECT_NEAR(arc, 30 / u, 1e-12);
  TZBar::TzRoundTypes type = 0;
  TZBar::TzRoundAnchorTypes anchor = 0;
  d.object()->getBarRoundingType(type, anchor);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(anchor, 3);
  EXPECT_FALSE(d.object()->isBarToAxe());
}

}  // namespace
