// Row layout: positions along the path, the row length, fixed angles, skipped bars and the questions.
#include <cmath>

#include "row_env.h"

namespace {

const double kPi = 3.14159265358979323846;
using Groups = std::vector<std::pair<double, double>>;

// Keeps x alone, which is enough to tell the bars apart on paths that run along X.
std::vector<double> xs(const OdGePoint3dArray& points) {
  std::vector<double> out;
  for (const OdGePoint3d& p : points) out.push_back(p.x);
  return out;
}

// Exposes the protected layout members.
struct LayoutRow : YlRcBarRowReference {
  using YlRcBarRowReference::getAngle;
  Orva::ErrorStatus getInsAtIndexForTest(int index, OdGePoint3d& p, OdGeVector3d& d) const {
    return getInsAtIndex(index, p, d);
  }
  using YlRcBarRowReference::getInsAtDist;
  using YlRcBarRowReference::getInsPointArray;
  using YlRcBarRowReference::getTypeView;
  using YlRcBarRowReference::offsetPnts;
};
LayoutRow* open(const YlRcBarRowReferencePtr& row) { return static_cast<LayoutRow*>(row.get()); }

TEST(BarRowLayout, PositionsAlongThePathAndTheRowLength) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  // The offsets and spaces fill the path exactly: 100 + 4 * 150 + 50 = 750. Four spaces make five
  // bars, one more than the sum of the counts.
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {750, 0}}, 100, {{4, 150}}, 50);
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  ASSERT_EQ(row->createInsArray(points, directions, false), 0);
  EXPECT_EQ(xs(points), std::vector<double>({100, 250, 400, 550, 700}));
  EXPECT_EQ(directions.size(), 5u);
  EXPECT_TRUE(directions[3].isEqualTo(OdGeVector3d::kXAxis));
  row->setLength();
  EXPECT_EQ(row->length, 750);
  EXPECT_EQ(row->getNrBar(false), 5);

  // On a path of 500 two spaces of the group fit; a following group goes whole.
  YlRcBarRowReferencePtr shorter = makeRow(definition, {{0, 0}, {500, 0}}, 100, {{4, 150}, {2, 200}}, 50);
  shorter->setLength();
  // A third space would put a bar at 100 + 3 * 150 = 550, past the end at 500, so the count of the
  // first group drops from 4 to 2.
  EXPECT_EQ(groupsOf(shorter.get()), Groups({{2, 150}}));
  // The length counts both offsets and the spaces that are left: 100 + 2 * 150 + 50 = 450.
  EXPECT_EQ(shorter->length, 450);
  points.clear();
  directions.clear();
  ASSERT_EQ(shorter->createInsArray(points, directions, false), 0);
  EXPECT_EQ(xs(points), std::vector<double>({100, 250, 400}));

  // Positions past the end are dropped without an error, a first position past the end is an error.
  YlRcBarRowReferencePtr past = makeRow(definition, {{0, 0}, {500, 0}}, 600, {{2, 100}}, 0);
  points.clear();
  directions.clear();
  const Orva::ErrorStatus st = past->createInsArray(points, directions, false);
  EXPECT_NE(st, 0);
  EXPECT_TRUE(points.isEmpty());
  EXPECT_TRUE(directions.isEmpty());
  // A point put in beforehand shows that getInsPointArray empties its output on failure and
  // doesn't just leave it alone.
  points.append(OdGePoint3d(1, 1, 1));
  EXPECT_EQ(open(past)->getInsPointArray(points, false), st);
  EXPECT_TRUE(points.isEmpty());
  // The bar count has no way to report the layout error and answers 0.
  EXPECT_EQ(past->getNrBar(false), 0);

  // No path, or a path of one vertex.
  YlRcBarRowReferencePtr none = makeRow(definition, {}, 0, {{2, 100}}, 0);
  EXPECT_EQ(none->createInsArray(points, directions, false), 5);
}

TEST(BarRowLayout, TheWholeRowAtOnceAgreesWithEachBarOnItsOwn) {
  ScratchDrawing drawing;
  // Lines and arcs both ways; the spacing puts bars exactly on the joints too.
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()),
                                       {{0, 0}, {1000, 0, 1.0}, {1000, 600, -0.4}, {0, 600}, {0, 1200}}, 0,
                                       {{40, 100}}, 0);
  // The path is about 3646 long: 1000, a half circle of 942, an arc of 1103 and 600. Of the 41
  // positions asked for, those from 0 to 3600 remain, which makes 37 bars, with one exactly on the
  // joint at 1000.
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  ASSERT_EQ(row->createInsArray(points, directions, false), 0);
  // Guards the loop below, which would pass without checking anything if the layout came back
  // empty.
  ASSERT_GT(points.size(), 20u);
  ASSERT_EQ(points.size(), directions.size());
  for (unsigned k = 0; k < points.size(); ++k) {
    OdGePoint3d p;
    OdGeVector3d d;
    // The single-bar lookup must give the same point and direction as the layout of the whole row,
    // on joints and on arcs turning either way.
    ASSERT_EQ(open(row)->getInsAtIndexForTest(static_cast<int>(k), p, d), 0) << k;
    EXPECT_TRUE(p.isEqualTo(points[k], OdGeTol(1e-9))) << k;
    EXPECT_TRUE(d.isEqualTo(directions[k], OdGeTol(1e-9))) << k;
  }
}

TEST(BarRowLayout, AFixedAngleTurnsThePathsStartDirection) {
  ScratchDrawing drawing;
  // An L-shaped path: along X, then along Y.
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0}, {300, 0}, {300, 300}}, 100, {{3, 150}}, 0);
  // The stored angle is measured so that pi/2 means no turn. What is left, 0.5, is the turn
  // applied to the path's direction.
  row->angleInsert = kPi / 2 + 0.5;
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  ASSERT_EQ(row->createInsArray(points, directions, false), 0);
  ASSERT_EQ(directions.size(), 4u);
  const OdGeVector3d expected = OdGeVector3d(OdGeVector3d::kXAxis).rotateBy(0.5, OdGeVector3d::kZAxis);
  // The bars stand at 100, 250, 400 and 550. The last two are already on the leg along Y, yet they
  // take the same direction as the others, turned from the first leg.
  for (const OdGeVector3d& d : directions) EXPECT_TRUE(d.isEqualTo(expected));
  // At a distance the direction there is turned instead.
  OdGePoint3d at;
  OdGeVector3d d;
  // 450 is the 300 of the first leg plus 150 up the second, hence the point (300, 150).
  ASSERT_EQ(open(row)->getInsAtDist(450, at, d), 0);
  EXPECT_TRUE(at.isEqualTo(OdGePoint3d(300, 150, 0)));
  EXPECT_TRUE(d.isEqualTo(OdGeVector3d(OdGeVector3d::kYAxis).rotateBy(0.5, OdGeVector3d::kZAxis)));
}

TEST(BarRowLayout, AnglesBetweenDirections) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  LayoutRow* r = open(row);
  // A direction of zero length has no angle to measure, and the answer is then pi.
  EXPECT_EQ(r->getAngle(OdGeVector3d(), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, 0), kPi);
  row->angleInsert = -1;
  EXPECT_NEAR(r->getAngle(OdGeVector3d::kXAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, 0), kPi, 1e-12);
  row->angleInsert = 0.3;  // a fixed angle never flips by half a turn
  EXPECT_NEAR(r->getAngle(OdGeVector3d::kXAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, 0), 0.0, 1e-12);
  // Only the half turn is folded to 0. From X to -Y about Z is three quarters of a turn, and it
  // stays so under a fixed angle too.
  EXPECT_NEAR(r->getAngle(OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 0), 3 * kPi / 2, 1e-12);
}

// Bars 300 apart along a path along X, standing across it or lying flat in the row's plane: seen along the
// row axis each is a segment as long as the bar, or with a skip distance a box that much wider and longer.
// Boxes 400 wide: the second and the fourth bar cross the box of the bar kept before them, either way.
TEST(BarRowLayout, SkipOutlinesOfNeighboursThatCrossSkipTheBar) {
  ScratchDrawing drawing;
  struct Case {
    const char* name;
    OdGeVector3d x, y, z;
  } cases[] = {
      {"standing across the row", OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis},
      {"lying flat in the row's plane", OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {2000, 0}}, 100, {{3, 300}}, 0);
    row->xAxis = c.x;
    row->yAxis = c.y;
    row->normal = c.z;
    // Skipping is on but has no width, so each outline is the bare segment of the bar. Parallel
    // segments 300 apart don't cross, and all four bars stay.
    row->setSkipBars(true, 0.0);
    OdGePoint3dArray outline;
    // Turns the world axes onto the bar's own, so that the outline asked for directly lies as it
    // does for the bars of this row.
    const OdGeMatrix3d turn = OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                                          OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                                          OdGePoint3d::kOrigin, c.x, c.y, c.z);
    ASSERT_EQ(open(row)->offsetPnts(outline, OdGePoint3d(0, 0, 0), turn), 0);
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_NEAR(outline[0].distanceTo(outline[1]), 1000, 1e-6);  // the bar's length, not less
    EXPECT_EQ(row->getNrBar(false), 4);
    row->setSkipBars(true, 400.0);
    outline.clear();
    ASSERT_EQ(open(row)->offsetPnts(outline, OdGePoint3d(0, 0, 0), turn), 0);
    ASSERT_EQ(outline.size(), 4u);
    // Half the skip distance is added at each end: 1000 + 200 + 200 = 1400.
    EXPECT_NEAR(outline[0].distanceTo(outline[1]), 1400, 1e-6);
    // The boxes reach 200 to either side of bars at 100, 400, 700 and 1000. The one at 400 starts
    // at 200, inside the first box, which ends at 300, and is skipped. The one at 700 starts at
    // 500 and stays, and the one at 1000 starts at 800, before 900, and is skipped.
    EXPECT_EQ(row->getNrBar(false), 2);
    // With true the skipped bars are counted as well.
    EXPECT_EQ(row->getNrBar(true), 4);
  }
}

TEST(BarRowLayout, RowQuestions) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  using namespace TZBarRow;
  YlRcBarRowReferencePtr straight = makeRow(definition, {{0, 0}, {500, 0}}, 0, {{2, 100}}, 0);
  YlRcBarRowReferencePtr bent = makeRow(definition, {{0, 0}, {500, 0}, {500, 500}}, 0, {{2, 100}}, 0);
  YlRcBarRowReferencePtr onLine = makeRow(definition, {{0, 0}, {200, 0}, {500, 0}}, 0, {{2, 100}}, 0);
  YlRcBarRowReferencePtr arc = makeRow(definition, {{0, 0, 0.3}, {500, 0}}, 0, {}, 0);
  YlRcBarRowReferencePtr closed = makeRow(definition, {{0, 0}, {500, 0}}, 0, {}, 0);
  // Closing adds a segment back to the start, so a path of two vertices on a line no longer counts
  // as straight.
  closed->poly->setClosed(true);
  YlRcBarRowReferencePtr bare = YlRcBarRowReference::createObject();
  bare->angleInsert = -1;
  struct Case {
    const char* what;
    // A plain pointer into the rows above, which stay alive through their smart pointers until the
    // test ends.
    const YlRcBarRowReference* row;
    // Questions and answers are values of one enumeration, so a single function can answer them
    // all. A value that is no question gives eRowTypeInvalid.
    TZTypeRow question, answer;
  };
  const Case cases[] = {
      {"straight", straight.get(), eRowPath, eRowPathStraight},
      {"bent", bent.get(), eRowPath, eRowPathCurved},
      {"three points on a line", onLine.get(), eRowPath, eRowPathStraight},
      {"arc", arc.get(), eRowPath, eRowPathCurved},
      {"closed two vertices", closed.get(), eRowPath, eRowPathCurved},
      {"no path", bare.get(), eRowPath, eRowTypeNone},
      {"one group on two vertices", straight.get(), eRowSpacing, eRowSpacingEqual},
      {"one group on three vertices", bent.get(), eRowSpacing, eRowSpacingVarious},
      {"no groups", arc.get(), eRowSpacing, eRowTypeNone},
      {"kind 0 turns along", straight.get(), eRowTurn, eRowTurnAlong},
      {"free angle", straight.get(), eRowAngle, eRowAngleFree},
      {"common definition", straight.get(), eRowDefinition, eRowDefCommon},
      {"parallel bars on a straight path", straight.get(), eRowParallel, eRowBarsParallel},
      {"kind along", straight.get(), eRowKind, eRowKindAlong},
      {"no question", straight.get(), static_cast<TZTypeRow>(42), eRowTypeInvalid},
  };
  for (const Case& c : cases) EXPECT_EQ(c.row->getRowType(c.question), c.answer) << c.what;
  // A kind outside the known ones is reported as invalid and not taken for one of them.
  straight->rowKind = 4;
  EXPECT_EQ(straight->getRowType(eRowKind), eRowTypeInvalid);
  straight->rowKind = 3;
  EXPECT_EQ(straight->getRowType(eRowTurn), eRowTurnFixed);
  EXPECT_EQ(straight->getRowType(eRowKind), eRowKindFan);
  // Zero is a set angle like any other. That is why a free one is marked with -1, and why a row
  // must not be reset to 0 to free it.
  straight->angleInsert = 0;
  EXPECT_EQ(straight->getRowType(eRowAngle), eRowAngleSet);
}

TEST(BarRowLayout, ViewTypes) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {500, 0}}, 0, {{2, 100}}, 0);
  // A value given beforehand, to show that none of the three calls writes to the index for these
  // views.
  int index = 7;
  row->viewVectorStored = OdGeVector3d(0.0005, 0, 1);  // within 0.001 of the bars' Z axis
  EXPECT_EQ(open(row)->getTypeView(index), TZBarRow::eViewFaceOn);
  row->viewVectorStored = OdGeVector3d::kXAxis;  // in the bars' plane
  EXPECT_EQ(open(row)->getTypeView(index), TZBarRow::eViewEdgeOn);
  // Halfway between the two, at 45 degrees to the bars' Z axis, the view is neither face-on nor
  // edge-on.
  row->viewVectorStored = OdGeVector3d(1, 0, 1);
  EXPECT_EQ(open(row)->getTypeView(index), TZBarRow::eViewOther);
  EXPECT_EQ(index, 7);
}

TEST(BarRowLayout, FanRowsAndPathLengths) {
  ScratchDrawing drawing;
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means a half circle, with a
  // radius of half the chord, 500.
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0, 1.0}, {1000, 0}, {1000, 500}}, 0, {{2, 100}}, 0);
  // Making a fan stores the centre as given, height included, and switches the row to kind 3.
  row->createFanRow(OdGePoint3d(1, 2, 3), 3);
  EXPECT_EQ(row->fanCenter, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(row->rowKind, 3);
  double length = 0;
  row->computeLength(length);
  EXPECT_NEAR(length, 500 * kPi + 500, 1e-9);  // a half circle on a 1000 chord, then a line
  // The first offset is 0 here, so scaling leaves it at 0. The factor isn't remembered either: the
  // 30 set next is not doubled.
  row->scaleOdskok(2);
  // The sign is dropped, so -30 is stored as 30, both in the offset in use and in the base value
  // that reversing a row leaves alone.
  row->setOdskok(-30, true);
  EXPECT_EQ(row->prvOds, 30);
  EXPECT_EQ(row->prvOdsBase, 30);
}

}  // namespace
