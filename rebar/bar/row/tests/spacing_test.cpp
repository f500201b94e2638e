// Row spacing edits: the end-length change, scaling with the spacing checks, re-division, offsets and
// groups from arrays, perpendicular and projected spacings, and the re-sort of sub-definitions.
#include <cmath>

#include "DbBlockTableRecord.h"
#include "OvHost.h"
#include "win/msgbox.h"
#include "row_env.h"

namespace {

using Groups = std::vector<std::pair<double, double>>;

struct SpacingRow : YlRcBarRowReference {
  using YlRcBarRowReference::getDist3Pnt;
  using YlRcBarRowReference::projectDist;
  using YlRcBarRowReference::scaleDist;
  using YlRcBarRowReference::setLength;
};
SpacingRow* open(const YlRcBarRowReferencePtr& row) { return static_cast<SpacingRow*>(row.get()); }

// Bars standing across the path: their planes square to a path along X.
void standUp(YlRcBarRowReference* row) {
  row->xAxis = OdGeVector3d::kYAxis;
  row->yAxis = OdGeVector3d::kZAxis;
  row->normal = OdGeVector3d::kXAxis;
}

TEST(BarRowSpacing, EndLengthChangesWithARestSpace) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->appendDist(5, 150);
  unsigned atEnd = 1;
  ASSERT_EQ(open(row)->setLength(atEnd, 400), 0);
  EXPECT_EQ(groupsOf(row.get()), Groups({{7, 150}, {1, 100}}));
  EXPECT_EQ(row->restEnd, 100);
  ASSERT_EQ(open(row)->setLength(atEnd, 50), 0);  // the rest space is taken back
  EXPECT_EQ(groupsOf(row.get()), Groups({{8, 150}}));
  EXPECT_EQ(row->restEnd, 0);

  YlRcBarRowReferencePtr shorter = YlRcBarRowReference::createObject();
  shorter->appendDist(5, 150);
  ASSERT_EQ(open(shorter)->setLength(atEnd, -400), 0);
  EXPECT_EQ(groupsOf(shorter.get()), Groups({{2, 150}, {1, 50}}));
  EXPECT_EQ(shorter->restEnd, 50);
  unsigned atStart = 0;
  ASSERT_EQ(open(shorter)->setLength(atStart, 100), 0);
  EXPECT_EQ(groupsOf(shorter.get()), Groups({{1, 100}, {2, 150}, {1, 50}}));
  EXPECT_EQ(shorter->restStart, 100);

  // Shortening past the whole row, an empty list and a zero spacing change nothing.
  const Groups before = groupsOf(shorter.get());
  EXPECT_EQ(open(shorter)->setLength(atEnd, -5000), 5);
  EXPECT_EQ(groupsOf(shorter.get()), before);
  YlRcBarRowReferencePtr empty = YlRcBarRowReference::createObject();
  EXPECT_EQ(open(empty)->setLength(atEnd, 100), 5);
  empty->setOffsetAndDist(0, OdArray<int>({3}), OdArray<double>({0.0}), 0, 0, 1);
  EXPECT_EQ(open(empty)->setLength(atEnd, 100), 5);
  EXPECT_EQ(groupsOf(empty.get()), Groups({{3, 0}}));
}

TEST(BarRowSpacing, ScalingAsksOnceAndARefusalRegroupsUnscaled) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {2000, 0}}, 40, {{3, 150}}, 60);
  row->setSkipBars(true, 100);
  double factor = 3.0;
  win::msgBoxClear();
  win::msgBoxPushAnswer(7);  // No
  EXPECT_EQ(open(row)->scaleDist(factor, true), 368);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(groupsOf(row.get()), Groups({{3, 150}}));
  EXPECT_EQ(row->prvOds, 40);
  win::msgBoxClear();
  win::msgBoxPushAnswer(6);  // Yes, once for every space
  EXPECT_EQ(open(row)->scaleDist(factor, true), 0);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(groupsOf(row.get()), Groups({{3, 450}}));
  EXPECT_EQ(row->prvOds, 120);
  EXPECT_EQ(row->halfSkipDist, 150);
  factor = 0.01;  // below the bar's diameter
  win::msgBoxClear();
  EXPECT_EQ(open(row)->scaleDist(factor, true), 353);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  win::msgBoxClear();
}

TEST(BarRowSpacing, ReDivisionAndGroupsFromArrays) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->appendDist(3, 200);
  EXPECT_EQ(row->chgDistByDim(0.5), 0);
  EXPECT_EQ(groupsOf(row.get()), Groups({{6, 100}}));
  row->releaseDist();
  row->appendDist(4, 150);
  EXPECT_EQ(row->chgDistByDim(1.5), 0);
  EXPECT_EQ(groupsOf(row.get()), Groups({{3, 200}}));

  row->setOffsetAndDist(10, OdArray<int>({2, 3}), OdArray<double>({100, 150}), 20, 5, 2);
  EXPECT_EQ(row->prvOds, 20);
  EXPECT_EQ(row->posOds, 10);
  EXPECT_EQ(groupsOf(row.get()), Groups({{3, 150}, {2, 100}}));
  row->setOffsetAndDist(10, OdArray<int>({2, 3, 4}), OdArray<double>({100, 150}), 20, 2, 5);
  EXPECT_EQ(row->prvOds, 10);
  EXPECT_EQ(row->posOds, 20);
  EXPECT_EQ(groupsOf(row.get()), Groups({{2, 100}, {3, 150}}));
}

// A ratio near 0 would lay more bars than a row can count (an endless count for the smallest), and a ratio
// not above 0 divides nothing: each is refused, the row as it was.
TEST(BarRowSpacing, AReDivisionPastTheBarsARowHoldsIsRefused) {
  const struct {
    double ratio;
    bool told;
  } cases[] = {{1e-12, true}, {1e-320, true}, {0.0, false}, {-0.5, false}, {std::nan(""), false}};
  for (const auto& c : cases) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->appendDist(3, 200);
    row->appendDist(2, 150);
    ovhost::clearOutput();
    EXPECT_EQ(row->chgDistByDim(c.ratio), 5) << c.ratio;
    EXPECT_EQ(groupsOf(row.get()), Groups({{3, 200}, {2, 150}})) << c.ratio;
    EXPECT_EQ(ovhost::output().find(u"The row would hold more than 2147483647 bars") != std::u16string::npos, c.told)
        << c.ratio;
  }
}

TEST(BarRowSpacing, SpacesMeasuredSquareToTheBars) {
  ScratchDrawing drawing;
  const double kPi = 3.14159265358979323846;
  // Standing bars whose planes meet a path along X at 60 degrees: their normals turned 30 degrees from it.
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {2000, 0}}, 100, {{3, 200}}, 0);
  standUp(row.get());
  row->angleInsert = kPi / 2 + kPi / 6;
  OdArray<double> spaces;
  row->fillDistArray(spaces, true);
  ASSERT_EQ(spaces.size(), 3u);
  for (double s : spaces) EXPECT_NEAR(s, 200 * std::sin(kPi / 3), 1e-9);
  // Without a first offset the ratio is taken at the first bar itself.
  row->prvOds = 0;
  spaces.clear();
  row->fillDistArray(spaces, true);
  ASSERT_EQ(spaces.size(), 3u);
  EXPECT_NEAR(spaces[0], 200 * std::sin(kPi / 3), 1e-9);
  OdArray<double> along, square;
  row->fillDistArray(along, square);
  ASSERT_EQ(square.size(), 3u);
  EXPECT_NEAR(square[1], 200 * std::sin(kPi / 3), 1e-9);
  EXPECT_NEAR(row->getPrvOds(true), 0.0, 1e-9);
}

TEST(BarRowSpacing, PerpendicularAndProjectedSpacings) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {2000, 0}}, 100, {{2, 200}}, 0);
  standUp(row.get());
  OdArray<double> along;
  double rest = 0;
  ASSERT_EQ(row->perpDistArray(OdArray<double>({300, 200}), along, rest), 0);
  EXPECT_EQ(along, OdArray<double>({300, 200}));
  EXPECT_NEAR(rest, 1500, 1e-9);

  // A row of one bar has no direction from bar to bar.
  YlRcBarRowReferencePtr single = makeRow(definition, {{0, 0}, {2000, 0}}, 100, {}, 0);
  standUp(single.get());
  EXPECT_EQ(single->perpDistArray(OdArray<double>({300}), along, rest), 5);

  // Crossings with a target that no bar reaches keep the groups.
  OdDbPolylinePtr far = OdDbPolyline::createObject();
  far->addVertexAt(0, OdGePoint2d(0, 5000));
  far->addVertexAt(1, OdGePoint2d(2000, 5000));
  EXPECT_EQ(open(row)->projectDist(far, OdGeVector3d(0, 100, 0)), 5);
  EXPECT_EQ(groupsOf(row.get()), Groups({{2, 200}}));
  // A target beside the row: the spacings are measured along it from its first crossing.
  OdDbPolylinePtr target = OdDbPolyline::createObject();
  target->addVertexAt(0, OdGePoint2d(0, 100));
  target->addVertexAt(1, OdGePoint2d(2000, 100));
  ASSERT_EQ(open(row)->projectDist(target, OdGeVector3d(0, 500, 0)), 0);
  EXPECT_EQ(groupsOf(row.get()), Groups({{2, 200}}));

  YlRcBarRowReferencePtr segment = makeRow(definition, {{0, 0}, {500, 0, 1.0}, {500, 400}}, 0, {}, 0);
  EXPECT_EQ(open(segment)->getDist3Pnt(segment->poly, 0, OdGePoint3d(200, 0, 0), true), 300);
  EXPECT_EQ(open(segment)->getDist3Pnt(segment->poly, 0, OdGePoint3d(200, 0, 0), false), 200);
  // On an arc: the arc from the segment's start through its middle to the point, here the half circle.
  EXPECT_NEAR(open(segment)->getDist3Pnt(segment->poly, 1, OdGePoint3d(500, 400, 0), true),
              200 * 3.14159265358979323846, 1e-9);
}

TEST(BarRowSpacing, SubDefinitionsAreReSortedThroughTheDefinition) {
  ScratchDrawing drawing;
  registerRecordingDefinition();
  OdSmartPtr<RecordingDefinition> def(new RecordingDefinition, kOdRxObjAttach);
  const OdDbObjectId id = drawing.get()->addOdDbObject(def.get());
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = id;
  row->setIndDefArray(OdArray<int>({7, 9, 5, 3}));
  OdArray<int> newIndexes, oldIndexes;
  EXPECT_EQ(row->sortIndDefArrayBase(newIndexes, oldIndexes), 0);
  EXPECT_EQ(row->indDefArray, OdArray<int>({0, 1, 0, 3}));
  def->answer = 353;
  EXPECT_EQ(row->sortIndDefArray(), 353);
  EXPECT_TRUE(row->indDefArray.isEmpty());
  EXPECT_TRUE(def->removedAll);
  EXPECT_TRUE(def->cancelled);
  // A definition of no free length changes nothing.
  def->free = false;
  row->setIndDefArray(OdArray<int>({4}));
  EXPECT_EQ(row->sortIndDefArray(), 0);
  EXPECT_EQ(row->indDefArray, OdArray<int>({4}));
  // A definition that does not open: the re-sort reports it and changes nothing.
  {
    OdDbObjectPtr erased = id.safeOpenObject(OdDb::kForWrite);
    erased->erase();
  }
  def->free = true;
  EXPECT_NE(row->sortIndDefArray(), 0);
  EXPECT_EQ(row->indDefArray, OdArray<int>({4}));
}

}  // namespace
