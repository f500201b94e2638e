// The wall generator's records, measures and contour input.
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "OvEd.h"
#include "BarContourLayout.h"
#include "TZBarWall.h"
#include "CKladeniBmData.h"
#include "PvReoBaseExports.h"
#include "RxObjectImpl.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcFormwork.h"
#include "YlRcCutView.h"
#include "formwork_element.h"
#include "input_env.h"
#include "LayerStandardCopy.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Appends a closed rectangle to the host drawing and returns its id. The vertices run from the
// corner at (x, y) along x, up, back and down, so segment 0 is the bottom, 1 the right side, 2 the
// top and 3 the left. The tests key their edge records by these numbers, so a change of the vertex
// order would put the edges on the wrong sides.
OdDbObjectId Box(double width, double height, double x = 0.0, double y = 0.0) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(x, y));
  p->addVertexAt(1, OdGePoint2d(x + width, y));
  p->addVertexAt(2, OdGePoint2d(x + width, y + height));
  p->addVertexAt(3, OdGePoint2d(x, y + height));
  p->setClosed(true);
  return appendToModel(hostDatabase(), p.get());
}

// Counts by stepping through the whole table. The database is a parameter so that a count before
// and one after a command are taken from the same drawing.
int32_t LayerCount(OdDbDatabase* db) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  int32_t n = 0;
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

}  // namespace

TEST(WallRecords, AxisDistancesByTheLayerOutside) {
  // Cover 30, diameter2 10 and diameter0 12 give the numbers. For types 1 and 2 the bars of
  // diameter2 lie outside: 30 + 10/2 = 35, and the others behind them at 30 + 10 + 12/2 = 46. For
  // types 0 and 3 the order turns: 30 + 12/2 = 36 and 30 + 12 + 10/2 = 47. Type 7 is none of the
  // four, and both distances stay at the bare cover.
  struct Case {
    int32_t type;
    double axis2, axis0;
  } cases[] = {{1, 35, 46}, {2, 35, 46}, {0, 47, 36}, {3, 47, 36}, {7, 30, 30}};
  for (const Case& c : cases) {
    CWallBarData record;
    record.cover1 = 30;
    record.diameter2 = 10;
    record.diameter0 = 12;
    TZBarWall wall(nullptr, &record);
    wall.wallType = c.type;
    wall.computeAxisDistances();
    EXPECT_DOUBLE_EQ(wall.axisDistance2, c.axis2) << c.type;
    EXPECT_DOUBLE_EQ(wall.axisDistance0, c.axis0) << c.type;
  }
}

TEST(WallRecords, EdgeChainCopiedDeeplyAndFoundByKey) {
  EXPECT_EQ(CWallEdgeData::copyChain(nullptr), nullptr);
  EXPECT_EQ(CWallEdgeData::findByKey(nullptr, 0), nullptr);
  CWallEdgeData* chain = new CWallEdgeData;
  chain->segmentKey = 3;
  chain->endKind = 2;
  chain->legLength2 = 250;
  chain->next = new CWallEdgeData;
  chain->next->segmentKey = 5;
  chain->next->extensionB = 400;
  chain->next->next = new CWallEdgeData;
  chain->next->next->segmentKey = 3;  // a second record of the same key
  TZBarWall wall(chain, nullptr);
  delete chain;  // the object works on its own copy
  ASSERT_NE(wall.edges, nullptr);
  const CWallEdgeData* three = CWallEdgeData::findByKey(wall.edges, 3);
  // Two records have the key 3, and the lookup must give the first in the chain. Comparing the
  // address with the head proves it, where comparing values alone could pass on another record.
  ASSERT_EQ(three, wall.edges);
  EXPECT_EQ(three->endKind, 2);
  EXPECT_EQ(three->legLength2, 250);
  const CWallEdgeData* five = CWallEdgeData::findByKey(wall.edges, 5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->extensionB, 400);
  EXPECT_EQ(CWallEdgeData::findByKey(wall.edges, 4), nullptr);

  // A chain of one record, here on the stack, is copied to the heap with its end still null. The
  // copy belongs to the caller, who deletes it below.
  CWallEdgeData single;
  single.segmentKey = 9;
  CWallEdgeData* copy = CWallEdgeData::copyChain(&single);
  EXPECT_EQ(copy->segmentKey, 9);
  EXPECT_EQ(copy->next, nullptr);
  delete copy;
}

TEST(WallRecords, NetAreaAndSegmentNumbers) {
  ScratchDrawing drawing;
  TZBarWall wall(nullptr, nullptr);
  OdDbObjectIdArray contours;
  contours.append(Box(4000, 3000));  // 12 m²
  contours.append(Box(1000, 2000, 500, 500));  // an opening of 2 m²
  OdDbLinePtr line = OdDbLine::createObject();
  contours.append(appendToModel(hostDatabase(), line.get()));  // no polyline: left out
  contours.append(Box(100, 100, 2000, 500));
  OdArray<int32_t> first;
  wall.measureContours(contours, first);
  // The first contour counts as the outline and the later ones are taken off. The boxes are in
  // millimetres and the area in square metres: 4000 x 3000 gives 12, 1000 x 2000 gives 2 and 100 x
  // 100 gives 0.01, so 9.99 is left.
  EXPECT_NEAR(wall.netArea, 12.0 - 2.0 - 0.01, 1e-9);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(first[1], 4);
  // The list of first segment numbers stays parallel to the contours, so the line keeps a place,
  // marked -1. It uses up no numbers: the box after it starts at 8, which is 4 + 4 from the two
  // boxes before.
  EXPECT_EQ(first[2], -1);
  EXPECT_EQ(first[3], 8);
}

TEST(WallRecords, LengthsConvertedInPlaceOthersKept) {
  CWallBarData record;
  record.cover1 = 0.03;
  record.diameter2 = 0.01;
  record.spacing0 = 0.2;
  record.barRounding = 0.005;
  record.barsPerMetre2 = 4;
  record.linksPerSquareMetre = 4.5;
  record.runningMetreFactor2 = 1.1;
  UnitsAndInputs units;
  ConvertWallLengthsToDrawing(&record, units);
  // The expected values are built from the factor of the same object the conversion used, so the
  // test holds whatever unit is set. Counts per metre, links per area and the running metre factor
  // are not lengths and must come back exactly as they were.
  const double f = units.getUnitFactor();
  EXPECT_NEAR(record.cover1, 0.03 * f, 1e-9);
  EXPECT_NEAR(record.diameter2, 0.01 * f, 1e-9);
  EXPECT_NEAR(record.spacing0, 0.2 * f, 1e-9);
  EXPECT_NEAR(record.barRounding, 0.005 * f, 1e-9);
  EXPECT_EQ(record.barsPerMetre2, 4);
  EXPECT_EQ(record.linksPerSquareMetre, 4.5);
  EXPECT_EQ(record.runningMetreFactor2, 1.1);
}

TEST(WallContours, CancelledAtTheFirstPromptTakesNothingAndLeavesNoLayer) {
  UseTexts();
  ASSERT_NE(StartLayerManager(), nullptr);
  ScratchDrawing drawing;
  // Counted after the layer manager has started and before the prompt, so a difference at the end
  // can come only from the cancelled input.
  const int32_t layers = LayerCount(drawing.get());
  OdDbObjectIdArray contours;
  uint8_t picked = 0;
  Script(u"^C\n");
  EXPECT_EQ(GetContours(&contours, &picked), 0);
  EXPECT_TRUE(contours.isEmpty());
  EXPECT_EQ(activeWall, nullptr);
  EXPECT_EQ(LayerCount(drawing.get()), layers);
}

TEST(WallRecords, CommonExtentsOfTheContours) {
  ScratchDrawing drawing;
  OdDbObjectIdArray contours;
  // Recognizable values are put in first, to show that an empty list returns false and leaves the
  // caller's low point as it was.
  OdGePoint3d low(7, 7, 7), high(8, 8, 8);
  EXPECT_FALSE(GetContoursExtents(contours, low, high));
  EXPECT_EQ(low, OdGePoint3d(7, 7, 7));
  contours.append(Box(4000, 3000, 0, 0));
  OdDbPolylinePtr raised = OdDbPolyline::createObject();
  raised->addVertexAt(0, OdGePoint2d(-500, 100));
  raised->addVertexAt(1, OdGePoint2d(200, 3500));
  // The elevation must not reach the result: both corners are expected at z = 0. The open polyline
  // supplies the lowest x, -500, and the highest y, 3500, while the box supplies y = 0 and x =
  // 4000, so neither contour alone gives the answer.
  raised->setElevation(50);
  contours.append(appendToModel(hostDatabase(), raised.get()));
  ASSERT_TRUE(GetContoursExtents(contours, low, high));
  EXPECT_EQ(low, OdGePoint3d(-500, 0, 0));
  EXPECT_EQ(high, OdGePoint3d(4000, 3500, 0));
}

TEST(WallRecords, LayerCutByTypeAndTheLinkCount) {
  ScratchDrawing drawing;
  FormworkElement element(drawing.get());
  {
    // Two cuts get the same type so that the search below has a choice to make. The block ends
    // before the search, so neither cut is still held open for writing then.
    YlRcFormworkCutPtr side = YlRcFormworkCut::cast(element.cuts[1].openObject(OdDb::kForWrite));
    side->setType(CutType::kSide);
    YlRcFormworkCutPtr also = YlRcFormworkCut::cast(element.cuts[2].openObject(OdDb::kForWrite));
    also->setType(CutType::kSide);
  }
  CWallBarData record;
  record.linksPerSquareMetre = 4.5;
  TZBarWall wall(nullptr, &record);
  OdDbObjectId cut;
  EXPECT_FALSE(wall.findFormworkCut(2, cut));  // no element yet
  wall.formworkId = element.id;
  ASSERT_TRUE(wall.findFormworkCut(2, cut));
  EXPECT_EQ(cut, element.cuts[1]);  // the first of its type
  // No cut was given a type for layer 0 here; the test of a failed layer below sets a plan cut for
  // that layer. A missing cut is reported by the return value.
  EXPECT_FALSE(wall.findFormworkCut(0, cut));
  wall.netArea = 10.9;
  // Both factors lose their fractions before they are multiplied: 4 links x 10 square metres = 40.
  // Multiplying first and cutting afterwards would give 49, from 4.5 x 10.9 = 49.05.
  EXPECT_EQ(wall.linkCount(), 40);
}

TEST(WallContours, AnOutlineAndAnOpeningFromPointsLargestFirst) {
  UseTexts();
  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbObjectIdArray contours;
  uint8_t picked = 0;
  // The opening first: the outline drawn second still comes first.
  Script(u"1000,1000\n2000,1000\n2000,2000\nClose\n0,0\n4000,0\n4000,3000\n0,3000\nClose\nX\n");
  ASSERT_EQ(GetContours(&contours, &picked), 1);
  ASSERT_EQ(contours.size(), 2u);
  std::vector<double> areas;
  for (const OdDbObjectId& id : contours) {
    OdDbPolylinePtr p = OdDbPolyline::cast(id.openObject());
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p->isClosed());
    double area = 0;
    p->getArea(area);
    areas.push_back(area);
  }
  // The outline is 4000 x 3000 = 12e6. The opening has three corners, half of a 1000 x 1000
  // square, hence 0.5e6. The order follows the area, not the order of input.
  EXPECT_EQ(areas, (std::vector<double>{12e6, 0.5e6}));
  EXPECT_EQ(picked, 0);
}

namespace {

// A wall object placing into the element's side cut, its view frame the cut's (no scaling).
class WallLayer : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    // Placing tests before may leave a cut's system as the current UCS; a layer lays in the world's.
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    ASSERT_NE(StartLayerManager(), nullptr);
    YlRcFormworkCutPtr side = YlRcFormworkCut::cast(element.cuts[1].openObject(OdDb::kForWrite));
    side->setType(CutType::kSide);
    // Closes the cut here instead of at the end of SetUp; it was opened for writing, and the tests
    // open it again through the layer generator.
    side.release();
    std::u16string grade = u"B500B";
    std::copy(grade.begin(), grade.end(), record.steelGrade);
    record.cover1 = record.cover2 = 30;
    record.diameter2 = record.diameter0 = 10;
    record.placeLayer2 = record.placeLayer0 = 1;
    wall.formworkId = element.id;
    // The fixture owns this record: it is made here and deleted in TearDown, which also clears the
    // pointer so that the wall, destroyed later, does not hold a dangling one.
    wall.layingRecord = new CKladeniBmData;
    wall.layingRecord->diameter = 10;
    wall.layingRecord->distributionRule = 4;
    wall.layingRecord->wallThickness = 200;
    std::copy(grade.begin(), grade.end(), wall.layingRecord->steelGrade);
    // Has to come after the cover and the diameters are set, since the distances are worked out
    // from them.
    wall.computeAxisDistances();
  }
  void TearDown() override {
    delete wall.layingRecord;
    wall.layingRecord = nullptr;
  }
  // An edge record of the kind for the segment, chained in front of the others.
  void Edge(int32_t segment, int32_t kind, double leg = 0.0) {
    CWallEdgeData* e = new CWallEdgeData;
    e->segmentKey = segment;
    e->endKind = kind;
    e->legLength2 = e->legLength0 = leg;
    // New records go to the head of the chain, so of two records for one segment the one added
    // last would be found first. The leg length is set for both layers, so the helper serves tests
    // of either.
    e->next = wall.edges;
    wall.edges = e;
  }
  // Lays layer 2 with the fixture's settings. With the default spacing of 200 and edge distance of
  // 100, a contour 600 wide gets bars at x = 100, 300 and 500.
  int32_t Layer(const OdDbObjectIdArray& contours, double spacing = 200, double edge = 100) {
    return wall.generateLayer(2, contours, wall.bars2, 0, 10, spacing, edge, 1, u"");
  }
  ScratchDrawing drawing;
  FormworkElement element{drawing.get()};
  CWallBarData record;
  // Declared after the record because it takes its address, and members are built in the order of
  // declaration. The wall reads the record through this pointer, so values set later, in SetUp or
  // in a test, still take effect.
  TZBarWall wall{nullptr, &record};
};

// Checks the kind before the count: for an object that is no row the cast gives null, and the
// answer is false instead of a call through a null pointer.
bool IsRow(OdDbObjectId id, int32_t bars) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(id.openObject());
  return !row.isNull() && row->getNrBar(false) == bars;
}

// A row is a bar reference too, so the first cast alone would accept rows; the second one rules
// them out. An id that cannot be opened gives false.
bool IsSingle(OdDbObjectId id) {
  OdDbObjectPtr object = id.openObject();
  return !object.isNull() && YlRcBarReference::cast(object).get() && !YlRcBarRowReference::cast(object).get();
}

}  // namespace

TEST_F(WallLayer, EqualBarsAtTheSpacingJoinOneRowAnotherDistanceStartsANewBar) {
  // createBar is called directly here, so the test must supply what a layer run would have set up,
  // among it the row spacing and the cut, which generateLayer fills in itself.
  wall.rowSpacing = 200;
  wall.formworkCutId = element.cuts[1];
  wall.endPoint = OdGePoint3d(0, 0, 0);
  wall.startPoint = OdGePoint3d(0, 3000, 0);
  int32_t counter = 1;
  OdDbObjectId definition;
  // The first three bars are 200 apart, equal to the row spacing, and become one row. The fourth
  // is 300 from the third, so it starts a reference of its own, with the same definition since its
  // length is unchanged.
  for (double x : {0.0, 200.0, 400.0, 700.0})
    ASSERT_EQ(wall.createBar(counter, OdGePoint3d(x, 30, -35), OdGePoint3d(x, 2970, -35), OdGeMatrix3d::kIdentity,
                             wall.barIds, wall.barDefIds, definition, OdGeVector3d(), OdGeVector3d(), -1, nullptr),
              0)
        << x;
  ASSERT_EQ(wall.barIds.size(), 2u);
  EXPECT_TRUE(IsRow(wall.barIds[0], 3));
  EXPECT_TRUE(IsSingle(wall.barIds[1]));
  EXPECT_EQ(wall.barDefIds, OdDbObjectIdArray({definition, definition}));
  EXPECT_EQ(counter, 2);  // one definition made, the others joined it
}

// A wall drawn in a scaled cut view moves its bars into the element by the view's scale and frame; a bar
// must take that move (a uniform scale with a turn), or it lands at the view's paper coordinates.
TEST_F(WallLayer, ABarLaidThroughAScaledViewLandsWhereTheViewMovesIt) {
  wall.rowSpacing = 200;
  wall.formworkCutId = element.cuts[1];
  wall.endPoint = OdGePoint3d(0, 0, 0);
  wall.startPoint = OdGePoint3d(0, 3000, 0);
  const OdGePoint3d viewOrigin(2e5, -1e5, 300);
  const struct {
    const char* name;
    double scale;
    double turn;
  } cases[] = {{"1:1", 1.0, 0.0}, {"1:50", 0.02, 0.0}, {"1:50 turned", 0.02, 0.5}, {"1:20 turned back", 0.05, -2.0}};
  int32_t counter = 1;
  double x = 55;
  for (const auto& c : cases) {
    // The rightmost factor acts first: the shift, then the turn about the view's origin, then the
    // enlargement about the same point. A scale of 0.02 enlarges by 1 / 0.02 = 50.
    const OdGeMatrix3d viewToCut = OdGeMatrix3d::scaling(1.0 / c.scale, viewOrigin) *
                                   OdGeMatrix3d::rotation(c.turn, OdGeVector3d::kZAxis, viewOrigin) *
                                   OdGeMatrix3d::translation(OdGeVector3d(-1500, 700, 0));
    OdDbObjectId definition;
    const OdGePoint3d from(x, 30, -35), to(x, 2970, -35);
    // The step keeps the bars of successive cases well away from the row spacing of 200. Were they
    // 200 apart they could join a row, and the check for single bars below would fail.
    x += 1130;
    ASSERT_EQ(wall.createBar(counter, from, to, OdGeMatrix3d::kIdentity, wall.barIds, wall.barDefIds, definition,
                             OdGeVector3d(), OdGeVector3d(), -1, nullptr),
              0)
        << c.name;
    const OdDbObjectId plain = wall.barIds.last();
    ASSERT_EQ(wall.createBar(counter, from, to, viewToCut, wall.barIds, wall.barDefIds, definition, OdGeVector3d(),
                             OdGeVector3d(), -1, nullptr),
              0)
        << c.name;
    ASSERT_TRUE(IsSingle(plain) && IsSingle(wall.barIds.last())) << c.name;
    YlRcBarReferencePtr first = YlRcBarReference::cast(plain.openObject());
    YlRcBarReferencePtr moved = YlRcBarReference::cast(wall.barIds.last().openObject());
    // The expected point is the unmoved bar's insertion point sent through the same matrix, so the
    // test does not depend on where along the bar that point lies.
    EXPECT_TRUE(moved->getInsPoint(0).isEqualTo(viewToCut * first->getInsPoint(0), OdGeTol(1e-6))) << c.name;
  }
}

// What a layer's references hold, exactly: kind, bars, length, path and first insertion point.
std::vector<double> Held(const OdDbObjectIdArray& ids) {
  std::vector<double> out;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject();
    const YlRcBarReference* reference = YlRcBarReference::cast(object).get();
    if (!reference) {
      // An id that is no bar reference still leaves a mark in the list, so a lost object shows up
      // as a difference instead of vanishing from the comparison.
      out.push_back(-1);
      continue;
    }
    const OdGePoint3d at = reference->getInsPoint(0);
    out.insert(out.end(), {at.x, at.y, at.z});
    // A single bar contributes its insertion point alone, while a row adds its bar count, length
    // and path points. A single bar in one run and a row in the other therefore cannot compare
    // equal.
    YlRcBarRowReference* row = YlRcBarRowReference::cast(object).get();
    if (!row) continue;
    out.insert(out.end(), {double(row->getNrBar(false)), row->getLength()});
    OdSmartPtr<OdDbPolyline> path = row->getPoly();
    for (unsigned k = 0; !path.isNull() && k < path->numVerts(); ++k) {
      OdGePoint3d p;
      path->getPointAt(k, p);
      out.insert(out.end(), {p.x, p.y, p.z});
    }
  }
  return out;
}

TEST_F(WallLayer, RowsHeldOpenWhileALayerLaysEndAsRowsExtendedBarByBar) {
  struct Bar {
    double x, from, to;
  };
  // The cases cover how a bar finds its row: growing forwards, growing backwards, breaking at a
  // gap (200 to 500 is 300, not 200), and two rows fed alternately. In the last, the bar to join
  // is not the one placed just before, so looking at the latest reference alone would not do.
  const struct Case {
    const char* name;
    std::vector<Bar> bars;
  } cases[] = {
      {"one row", {{0, 30, 2970}, {200, 30, 2970}, {400, 30, 2970}, {600, 30, 2970}, {800, 30, 2970}}},
      {"laid back along x", {{800, 30, 2970}, {600, 30, 2970}, {400, 30, 2970}, {200, 30, 2970}}},
      {"a gap starts another row", {{0, 30, 2970}, {200, 30, 2970}, {500, 30, 2970}, {700, 30, 2970}, {900, 30, 2970}}},
      // Below and above an opening: two rows grow in turn.
      {"two rows in turn",
       {{0, 30, 1000}, {0, 2000, 2970}, {200, 30, 1000}, {200, 2000, 2970}, {400, 30, 1000}, {400, 2000, 2970}}},
  };
  for (const Case& c : cases) {
    std::vector<double> made[2];
    // Each case runs twice, first extending the rows bar by bar and then holding them open, each
    // time in a fresh drawing with its own element. The flag also serves as the index, so made[0]
    // is the reference result and made[1] the one under test.
    for (const bool hold : {false, true}) {
      ScratchDrawing scratch;
      FormworkElement here(scratch.get());
      TZBarWall w(nullptr, &record);
      w.layingRecord = new CKladeniBmData(*wall.layingRecord);
      w.rowSpacing = 200;
      w.formworkCutId = here.cuts[1];
      w.endPoint = OdGePoint3d(0, 0, 0);
      w.startPoint = OdGePoint3d(0, 3000, 0);
      w.holdRows = hold;
      int32_t counter = 1;
      OdDbObjectId definition;
      for (const Bar& b : c.bars)
        ASSERT_EQ(w.createBar(counter, OdGePoint3d(b.x, b.from, -35), OdGePoint3d(b.x, b.to, -35),
                              OdGeMatrix3d::kIdentity, w.barIds, w.barDefIds, definition, OdGeVector3d(),
                              OdGeVector3d(), -1, nullptr),
                  0)
            << c.name;
      // Must come before the references are read: with holdRows set, the rows are finished only
      // here. It is called in both runs, so the two take the same steps.
      w.closeRows();
      made[hold] = Held(w.barIds);
      delete w.layingRecord;
      w.layingRecord = nullptr;
    }
    // Guards the comparison below, which two empty results would also pass.
    EXPECT_FALSE(made[0].empty()) << c.name;
    EXPECT_EQ(made[1], made[0]) << c.name;
  }
}

TEST_F(WallLayer, ABarWithAnEndOnNoEdgeRecordIsNotPlacedTheOthersJoinARowAndAMirror) {
  OdDbObjectIdArray contours;
  contours.append(Box(600, 1000));
  Edge(0, 0);  // bottom and top: plain ends at the cover; the sides have no records
  Edge(2, 0);
  ASSERT_EQ(Layer(contours), 1);
  EXPECT_DOUBLE_EQ(wall.rowSpacing, 200.0);
  EXPECT_EQ(wall.formworkCutId, element.cuts[1]);
  ASSERT_EQ(wall.barIds.size(), 2u);  // one row of the three bars and its mirrored copy
  EXPECT_TRUE(IsRow(wall.barIds[0], 3));
  EXPECT_TRUE(IsRow(wall.barIds[1], 3));
  EXPECT_TRUE(wall.closureIds.isEmpty());
  ASSERT_FALSE(wall.barDefIds.isEmpty());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(element.cuts[1].openObject());
  OdArray<OdDbObjectId> registered;
  cut->getReferences(wall.barDefIds[0], registered);
  // The cut lists references and not bars: one row and its mirrored copy make 2, although they
  // stand for six bars.
  EXPECT_EQ(registered.size(), 2u);
}

TEST_F(WallLayer, PlaceFlagZeroKeepsTheDefinitionsAndNoReferences) {
  record.placeLayer2 = 0;
  OdDbObjectIdArray contours;
  contours.append(Box(600, 1000));
  Edge(0, 0);
  Edge(2, 0);
  ASSERT_EQ(Layer(contours), 1);
  EXPECT_TRUE(wall.barIds.isEmpty());
  ASSERT_FALSE(wall.barDefIds.isEmpty());
  OdDbObjectId mark;
  // The definition must be found by its mark even though nothing was placed, and it must be the
  // same one the wall recorded. Success is returned as 0.
  EXPECT_EQ(GetBarDefinitionIdByName(u"1", mark), 0);
  EXPECT_EQ(mark, wall.barDefIds[0]);
  OdArray<OdDbObjectId> registered;
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(element.cuts[1].openObject());
  cut->getReferences(mark, registered);
  EXPECT_TRUE(registered.isEmpty());
}

TEST_F(WallLayer, EndClosures) {
  // The legs are given in drawing units but the closures are checked in metres, so 5000 becomes
  // 5.0. In the clipped case the contour's height of 1 m less a cover of 0.03 at both ends leaves
  // 0.94. With legs of 300 the straight bar remains, and it and its mirrored copy make 2.
  struct Case {
    const char* name;
    int32_t bottom, top;
    double leg;
    size_t bars;  // straight bars with their mirrored copies
    double closureDiameter;  // 0: no closure
    double closureLeg;
  } cases[] = {
      // The U bar's leg is longer than the bar with an extension at the other end: the U bar alone.
      {"U bar alone", 2, 1, 5000, 0, 0.010, 5.0},
      // Both ends closed but the leg reaches past the far cover: one closed link of 8 mm.
      {"clipped closed link", 2, 2, 5000, 0, 0.008, 1.0 - 0.03 - 0.03},
      {"two U bars", 2, 2, 300, 2, 0.010, 0.3},
  };
  for (const Case& c : cases) {
    ScratchDrawing scratch;
    FormworkElement here(scratch.get());
    {
      YlRcFormworkCutPtr side = YlRcFormworkCut::cast(here.cuts[1].openObject(OdDb::kForWrite));
      side->setType(CutType::kSide);
    }
    TZBarWall w(nullptr, &record);
    w.formworkId = here.id;
    w.layingRecord = new CKladeniBmData(*wall.layingRecord);
    w.computeAxisDistances();
    for (auto [segment, kind] : {std::pair{0, c.bottom}, std::pair{2, c.top}}) {
      CWallEdgeData* e = new CWallEdgeData;
      e->segmentKey = segment;
      e->endKind = kind;
      e->legLength2 = c.leg;
      e->next = w.edges;
      w.edges = e;
    }
    OdDbObjectIdArray contours;
    contours.append(Box(200, 1000));  // one bar at x = 100
    // Attached just before the layer is laid and removed right after, so the changes noted come
    // from the generator and not from the setup or the checks that follow.
    OdSmartPtr<ChangesAfterAppend> notes = OdRxObjectImpl<ChangesAfterAppend>::createObject();
    scratch.get()->addReactor(notes.get());
    const int32_t laid = w.generateLayer(2, contours, w.bars2, 0, 10, 200, 100, 1, u"");
    scratch.get()->removeReactor(notes.get());
    ASSERT_EQ(laid, 1) << c.name;
    EXPECT_EQ(w.barIds.size(), c.bars) << c.name;
    // Each closure, laid once and never written again, is still told to the element's views.
    ASSERT_FALSE(w.closureIds.isEmpty()) << c.name;
    for (const OdDbObjectId& id : w.closureIds) EXPECT_TRUE(notes->changed.count(id)) << c.name;
    ASSERT_FALSE(w.closureDefIds.isEmpty()) << c.name;
    YlRcBarDefinitionPtr closure = YlRcBarDefinition::cast(w.closureDefIds[0].openObject());
    ASSERT_FALSE(closure.isNull()) << c.name;
    EXPECT_NEAR(closure->getBarDiameter(), c.closureDiameter, 1e-9) << c.name;
    YlRcBarVertexArray vertices;
    ASSERT_EQ(closure->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << c.name;
    ASSERT_GE(vertices.size(), 2u) << c.name;
    // The first leg is the distance between the first two vertices. The tolerance of 0.02 m is
    // coarse, but it still keeps 0.3, 0.94 and 5.0 clearly apart.
    EXPECT_NEAR(vertices.getAt(0)->axisPoint.distanceTo(vertices.getAt(1)->axisPoint), c.closureLeg, 0.02) << c.name;
    delete w.layingRecord;
    w.layingRecord = nullptr;
  }
}

namespace {

// The element's cuts as a wall meets them: front, side (the contours' cut) and plan.
void WallCuts(const FormworkElement& element) {
  // The variable names do not match the types set: cuts[1] becomes the front cut and cuts[2] the
  // side cut. SetUp had made cuts[1] the side cut, and since the search takes the first cut of a
  // type, that setting has to be replaced for cuts[2] to be found.
  YlRcFormworkCutPtr side = YlRcFormworkCut::cast(element.cuts[1].openObject(OdDb::kForWrite));
  side->setType(CutType::kFront);
  YlRcFormworkCutPtr face = YlRcFormworkCut::cast(element.cuts[2].openObject(OdDb::kForWrite));
  face->setType(CutType::kSide);
  YlRcFormworkCutPtr plan = YlRcFormworkCut::cast(element.cuts[0].openObject(OdDb::kForWrite));
  plan->setType(CutType::kPlan);
}

// Both layers of a 10 mm mesh at 200 laid by the export into the element's side cut over a 600 x 1000
// contour; the record is converted in place.
int32_t LayMesh(const FormworkElement& element, CWallBarData& stored) {
  // The export works on the current element, so it is set before the call and cleared again before
  // returning.
  SetActualFormwork(element.id);
  std::copy_n(u"B500B", 5, stored.steelGrade);
  // The lengths are entered in metres, because the export converts the record to drawing units
  // itself: 0.03 comes back as 30. A record already converted must not go in a second time without
  // being refilled, as is done here.
  stored.cover1 = stored.cover2 = 0.03;
  stored.diameter2 = stored.diameter0 = 0.01;
  stored.spacing2 = stored.spacing0 = 0.2;
  stored.edgeDistance2 = stored.edgeDistance0 = 0.1;
  stored.placeLayer2 = stored.placeLayer0 = 1;
  CWallEdgeData* chain = nullptr;
  // Counts down because each record is put in front of the last, so the finished chain reads 0, 1,
  // 2, 3. All four sides get a record, since a bar ending on a side without one is not placed.
  for (int32_t segment = 3; segment >= 0; --segment) {
    CWallEdgeData* e = new CWallEdgeData;
    e->segmentKey = segment;
    e->next = chain;
    chain = e;
  }
  OdDbObjectIdArray contours;
  contours.append(Box(600, 1000));
  const int32_t laid = CreateWallBars(chain, &stored, &contours, element.cuts[2], 200, 0);
  delete chain;
  SetActualFormwork(nullptr);
  return laid;
}

}  // namespace

TEST_F(WallLayer, CreateWallBarsLaysBothLayersIntoTheirCuts) {
  WallCuts(element);
  CWallBarData stored;
  EXPECT_EQ(LayMesh(element, stored), 1);
  EXPECT_EQ(activeWall, nullptr);
  EXPECT_NEAR(stored.cover1, 30.0, 1e-9);  // converted in place
  // Vertical bars into the side cut, horizontal ones into the plan cut, each with its mirrored copy.
  for (int i : {2, 0}) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(element.cuts[i].openObject());
    OdArray<OdDbObjectId> all;
    // The marks given to the two layers are not fixed here, so the first four numbers are tried
    // and those without a definition skipped. A fresh array takes the references of each mark, and
    // they are added up, so the total does not depend on whether the call clears its array.
    for (int32_t mark = 1; mark <= 4; ++mark) {
      OdDbObjectId definition;
      if (GetBarDefinitionIdByNumber(mark, definition) != 0) continue;
      OdArray<OdDbObjectId> some;
      cut->getReferences(definition, some);
      all.append(some);
    }
    EXPECT_EQ(all.size(), 2u) << i;
  }
}

// A wall laid through the element's cut view works in the view's frame, but the points the user gives
// next (the next element's outline) must land where typed: the UCS the export found is the UCS it leaves,
// wherever the view lies. A view at the origin under the world UCS hid this.
TEST_F(WallLayer, CreateWallBarsLeavesTheUcsItFound) {
  UseCutViews();
  WallCuts(element);
  OdDbObjectId viewId;
  {
    // The attach flag makes the smart pointer take over the reference the new object was born
    // with; without it the count would stay one too high and the view would never be freed.
    YlRcCutViewPtr view(new YlRcCutView(element.id, element.cuts[1]), kOdRxObjAttach);
    view->setScaleFactor(1.0);
    view->appendCutCuts2d(element.cut2d);
    viewId = appendToModel(hostDatabase(), view.get());
    YlRcFormworkPtr e = YlRcFormwork::cast(element.id.openObject(OdDb::kForWrite));
    e->appendCutView(viewId);
  }
  OdDbObjectId named;
  {
    OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
    // Origin and axes must equal those of the named case in the table below, since the UCS left by
    // the export is compared with that matrix.
    record->setName(u"Wall side");
    record->setOrigin(OdGePoint3d(300, 400, 0));
    record->setXAxis(OdGeVector3d::kYAxis);
    record->setYAxis(-OdGeVector3d::kXAxis);
    OdDbSymbolTablePtr table = curDoc()->database()->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    named = table->add(record);
  }
  const OdGeMatrix3d front = OdGeMatrix3d().setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                                           OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  // Tells which call sets the case's UCS. The distinction matters because a UCS carries a name or
  // an orthographic kind besides its matrix, and both are checked afterwards.
  enum class Kind { plain, named, front };
  const struct {
    const char* name;
    OdGePoint3d viewOrigin;
    Kind kind;
    OdGeMatrix3d ucs;
  } cases[] = {
      {"view at the origin, world UCS", OdGePoint3d::kOrigin, Kind::plain, OdGeMatrix3d::kIdentity},
      {"view far off, world UCS", OdGePoint3d(2e6, 2e6, 0), Kind::plain, OdGeMatrix3d::kIdentity},
      {"view at the origin, UCS moved", OdGePoint3d::kOrigin, Kind::plain,
       OdGeMatrix3d::translation(OdGeVector3d(500, -300, 0))},
      {"view far off, UCS turned", OdGePoint3d(2e6, 2e6, 0), Kind::plain,
       OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis, OdGePoint3d(10, 20, 0))},
      {"view far off, named UCS", OdGePoint3d(2e6, 2e6, 0), Kind::named,
       OdGeMatrix3d().setCoordSystem(OdGePoint3d(300, 400, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis,
                                     OdGeVector3d::kZAxis)},
      {"view far off, front UCS", OdGePoint3d(2e6, 2e6, 0), Kind::front, front},
  };
  // UCS P after the generator must land here, the UCS before the caller's, not in the view's frame.
  const OdGeMatrix3d before = OdGeMatrix3d::translation(OdGeVector3d(7, 8, 0));
  for (const auto& c : cases) {
    {
      // All cases share one image of the cut and just move its origin. The block closes it before
      // the wall is laid.
      YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(element.cut2d.openObject(OdDb::kForWrite));
      image->setCoordSys(c.viewOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
    }
    // Set first, so that it becomes the previous UCS once the case's own is set. The order carries
    // the last check, which steps back once and expects to find this one.
    ovedSetCurrentUCS(before);
    if (c.kind == Kind::named) ASSERT_TRUE(ovedSetCurrentNamedUCS(named)) << c.name;
    if (c.kind == Kind::front) ASSERT_TRUE(ovedSetCurrentOrthographicUCS(3, front)) << c.name;
    if (c.kind == Kind::plain) ovedSetCurrentUCS(c.ucs);
    CWallBarData stored;
    EXPECT_EQ(LayMesh(element, stored), 1) << c.name;
    OdGeMatrix3d after;
    ASSERT_TRUE(ovedGetCurrentUCS(after)) << c.name;
    EXPECT_TRUE(after.isEqualTo(c.ucs)) << c.name << ": the UCS origin went to " << (after * OdGePoint3d::kOrigin).x
                                        << "," << (after * OdGePoint3d::kOrigin).y;
    // An equal matrix is not enough: a UCS put back by its axes alone would lose its name or its
    // orthographic kind. For the other cases a null id and 0 are expected.
    EXPECT_EQ(ovedCurrentNamedUCS(nullptr), c.kind == Kind::named ? named : OdDbObjectId()) << c.name;
    EXPECT_EQ(ovedUcsOrthographicKind(nullptr), c.kind == Kind::front ? 3 : 0) << c.name;
    // Steps back exactly once. If the export left an entry of its own among the previous systems,
    // this would land there and not on the caller's.
    ASSERT_TRUE(ovedRestorePreviousUCS()) << c.name;
    ASSERT_TRUE(ovedGetCurrentUCS(after)) << c.name;
    EXPECT_TRUE(after.isEqualTo(before)) << c.name << ": UCS P went to " << (after * OdGePoint3d::kOrigin).x << ","
                                         << (after * OdGePoint3d::kOrigin).y;
  }
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

TEST_F(WallLayer, AFailedLayerTakesOnlyTheUnusedDefinitionsItMadeFromTheMarkList) {
  {
    YlRcFormworkCutPtr plan = YlRcFormworkCut::cast(element.cuts[0].openObject(OdDb::kForWrite));
    plan->setType(CutType::kPlan);
  }
  record.makeLinks = 1;
  record.linkDiameter = 8;
  record.linksPerSquareMetre = 4.5;  // no link layer named: the link cannot be placed
  OdDbObjectIdArray contours;
  contours.append(Box(1000, 600));
  // For layer 0 the bars run horizontally, so their ends meet the right and left sides, segments 1
  // and 3, instead of the bottom and top.
  Edge(1, 0);
  Edge(3, 0);
  // The straight bars are laid and take mark 1 before the link fails, so the layer returns 0 with
  // work already done. Cleaning up must go by use: mark 1 is referenced and stays, while mark 2,
  // made for the link and placed nowhere, goes, and its number is no longer an item.
  EXPECT_EQ(wall.generateLayer(0, contours, wall.bars0, 0, 10, 200, 100, 1, u""), 0);
  ASSERT_FALSE(wall.barDefIds.isEmpty());
  OdDbObjectId bars, link;
  EXPECT_EQ(GetBarDefinitionIdByNumber(1, bars), 0);  // the straight bars' definition is used by them
  EXPECT_EQ(bars, wall.barDefIds[0]);
  EXPECT_NE(GetBarDefinitionIdByNumber(2, link), 0);  // the link's made definition went again
  EXPECT_FALSE(YlRcBarItems().isItem(2));
}
