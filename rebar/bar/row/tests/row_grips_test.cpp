// Row grips, stretch and transformations: the grips per view, the length grips at both ends (rows without
// spaces too), the redistribution over a new length, the radius of a circular row, mirror and scale.
#include <algorithm>
#include <cmath>

#include "DbBlockTableRecord.h"
#include "Ge/GePlane.h"
#include "OvHost.h"
#include "row_env.h"

namespace {

const double kPi = 3.14159265358979323846;
const OdGeVector3d kPlan = OdGeVector3d::kYAxis;  // bars in the XY plane seen edge-on
const OdGeVector3d kFace = OdGeVector3d::kZAxis;

struct GripRow : YlRcBarRowReference {
  using YlRcBarRowReference::getInsAtIndex;
  using YlRcBarRowReference::gripLengthEnd;
  using YlRcBarRowReference::setLengthEnd;
  using YlRcBarRowReference::setLengthStart;
};

OdDbObjectId addToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::vector<OdGePoint3d> gripsOf(const YlRcBarRowReference* row, OdResult expected = eOk) {
  OdGePoint3dArray grips;
  EXPECT_EQ(row->getGripPoints(grips), expected);
  return std::vector<OdGePoint3d>(grips.begin(), grips.end());
}

void expectPoints(const std::vector<OdGePoint3d>& got, const std::vector<OdGePoint3d>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i].isEqualTo(want[i], OdGeTol(1e-6))) << what << " grip " << i << ": " << got[i].x << ","
                                                            << got[i].y;
}

TEST(BarRowGrips, GripsInPlanFaceOnAndOblique) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
  row->viewVectorStored = kPlan;
  expectPoints(gripsOf(row.get()), {{0, 0, 0}, {1000, 0, 0}, {500, 0, 0}}, "plan");
  row->rowKind = 4;
  expectPoints(gripsOf(row.get()), {{500, 0, 0}}, "kind 4: the middle only");
  row->rowKind = 0;
  // Face-on: bar 0's corners, its segment middle and the middle of them all; the bar lies where it is drawn.
  row->viewVectorStored = kFace;
  expectPoints(gripsOf(row.get()), {{-400, 0, 0}, {600, 0, 0}, {100, 0, 0}, {100, 0, 0}}, "face-on");
  OdGeExtents3d drawn;
  ASSERT_EQ(row->getItemGeomExtents(drawn, nullptr, 0), 0);
  EXPECT_TRUE(drawn.minPoint().isEqualTo(OdGePoint3d(-400, 0, 0)));
  EXPECT_TRUE(drawn.maxPoint().isEqualTo(OdGePoint3d(600, 0, 0)));
  row->viewVectorStored = OdGeVector3d(1, 1, 1);
  EXPECT_TRUE(gripsOf(row.get(), static_cast<OdResult>(3)).empty());

  // A circular row: the centre of its path, then its start.
  YlRcBarRowReferencePtr ring = makeRow(def, {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, 0, {{20, 300}}, 0);
  ring->rowKind = 2;
  ring->viewVectorStored = kPlan;
  expectPoints(gripsOf(ring.get()), {{0, 1000, 0}, {0, 0, 0}}, "circular");
}

// A straight row of 150 spaces dragged at its ends: whole spaces are added or taken, the offsets take the
// rest; a row without spaces lets its offsets take all of it.
TEST(BarRowGrips, LengthGripsAtBothEnds) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> groups;
    double first, last;           // set values
    double firstNow, lastNow;     // held now
    int grip;
    double dx;
    std::vector<std::pair<double, double>> groupsAfter;
    double firstAfter, lastAfter, startAfter, endAfter;
  };
  const double t = 0.001;  // 1e-6 of the unit factor
  const Case cases[] = {
      {"+320 at the end", {{6, 150}}, 50, 50, 50, 50, 1, 320, {{8, 150}}, 60, 60, 0, 1320},
      {"+320 at the start", {{6, 150}}, 50, 50, 50, 50, 0, -320, {{8, 150}}, 60, 60, -320, 1000},
      {"-30 within the slack", {{6, 150}}, 50, 50, 70, 70, 1, -30, {{6, 150}}, 55, 55, 0, 1010 + t},
      {"-200 takes two spaces", {{6, 150}}, 50, 50, 50, 50, 1, -200, {{4, 150}}, 100, 100, 0, 800 + t},
      {"no spaces, +320", {}, 50, 50, 50, 50, 1, 320, {}, 210, 210, 0, 420},
      {"no spaces, -40", {}, 50, 50, 50, 50, 1, -40, {}, 30, 30, 0, 60 + t},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    const double length = c.firstNow + c.lastNow + (c.groups.empty() ? 0.0 : c.groups[0].first * c.groups[0].second);
    YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {length, 0}}, c.first, {}, c.last);
    for (const auto& g : c.groups) row->appendDist(g.first, g.second);
    row->prvOds = c.firstNow;
    row->posOds = c.lastNow;
    row->viewVectorStored = kPlan;
    addToModel(drawing.get(), row.get());
    OdIntArray grip;
    grip.append(c.grip);
    ASSERT_EQ(row->moveGripPointsAt(grip, OdGeVector3d(c.dx, 0, 0)), eOk) << c.what;
    EXPECT_EQ(groupsOf(row.get()), c.groupsAfter) << c.what;
    EXPECT_NEAR(row->prvOds, c.firstAfter, 1e-9) << c.what;
    EXPECT_NEAR(row->posOds, c.lastAfter, 1e-9) << c.what;
    const std::vector<PathVertex> path = pathOf(row.get());
    EXPECT_NEAR(path.front().x, c.startAfter, 1e-9) << c.what;
    EXPECT_NEAR(path.back().x, c.endAfter, 1e-9) << c.what;
  }
}

// On a path of several segments the end vertex follows the whole drag and the end section's change of
// length is laid out in spaces from that end, a rest space of its own where no whole space fits.
TEST(BarRowGrips, EndGripsOfACurvedPath) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}, {1000, 1000}}, 50, {{13, 150}}, 0);
  row->viewVectorStored = OdGeVector3d(1, 1, 0);
  addToModel(drawing.get(), row.get());
  ASSERT_EQ(row->moveGripPointsAt(OdIntArray({1}), OdGeVector3d(0, 300, 0)), eOk);
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{15, 150}}));
  ASSERT_EQ(row->moveGripPointsAt(OdIntArray({0}), OdGeVector3d(-100, 0, 0)), eOk);
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{1, 100}, {15, 150}}));
  const std::vector<PathVertex> path = pathOf(row.get());
  EXPECT_NEAR(path.front().x, -100, 1e-9);
  EXPECT_NEAR(path.back().y, 1300, 1e-9);
}

// A drag that would lay more bars than a row can count is refused and leaves the row as it was, at either
// end of a straight path, at the end of a path of several segments or of an arc, and at a circular row's
// radius, gripped or stretched; a long drag within the bound lays its bars, each bar where the whole row's
// layout puts it.
TEST(BarRowGrips, ADragPastTheBarsARowHoldsIsRefused) {
  struct Case {
    const char* what;
    std::initializer_list<PathVertex> path;
    OdGeVector3d view;
    int grip;
    OdGeVector3d offset;
    uint8_t kind = 0;
    bool stretch = false;
    bool told = true;  // a drag of no number is no count to tell of
  };
  const Case cases[] = {
      {"straight, end", {{0, 0}, {1000, 0}}, kPlan, 1, OdGeVector3d(1e18, 0, 0)},
      {"straight, start", {{0, 0}, {1000, 0}}, kPlan, 0, OdGeVector3d(-1e18, 0, 0)},
      {"straight, end, no number", {{0, 0}, {1000, 0}}, kPlan, 1, OdGeVector3d(HUGE_VAL, 0, 0), 0, false, false},
      {"two segments, end", {{0, 0}, {1000, 0}, {1000, 1000}}, OdGeVector3d(1, 1, 0), 1, OdGeVector3d(0, 1e18, 0)},
      {"two segments, just past the bound", {{0, 0}, {1000, 0}, {1000, 1000}}, OdGeVector3d(1, 1, 0), 1,
       OdGeVector3d(0, 2147483647.0 * 150, 0)},
      {"two segments, start", {{0, 0}, {1000, 0}, {1000, 1000}}, OdGeVector3d(1, 1, 0), 0, OdGeVector3d(-1e18, 0, 0)},
      {"an arc, end", {{0, 0, 0.5}, {1000, 0}}, kPlan, 1, OdGeVector3d(1e18, 0, 0)},
      {"two segments, end, stretched", {{0, 0}, {1000, 0}, {1000, 1000}}, OdGeVector3d(1, 1, 0), 1,
       OdGeVector3d(0, 1e18, 0), 0, true},
      {"circular, radius", {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, OdGeVector3d::kXAxis, 1, OdGeVector3d(0, -1e18, 0), 2},
      {"circular, radius, stretched", {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, OdGeVector3d::kXAxis, 1,
       OdGeVector3d(0, -1e18, 0), 2, true},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), c.path, 50, {{6, 150}}, 50);
    row->rowKind = c.kind;
    row->viewVectorStored = c.view;
    addToModel(drawing.get(), row.get());
    const auto groups = groupsOf(row.get());
    const std::vector<PathVertex> path = pathOf(row.get());
    const double first = row->prvOds, last = row->posOds, restStart = row->restStart, restEnd = row->restEnd;
    const OdIntArray grip({c.grip});
    ovhost::clearOutput();
    EXPECT_NE(c.stretch ? row->moveStretchPointsAt(grip, c.offset) : row->moveGripPointsAt(grip, c.offset), eOk)
        << c.what;
    EXPECT_EQ(ovhost::output().find(u"The row would hold more than 2147483647 bars") != std::u16string::npos, c.told)
        << c.what;
    EXPECT_EQ(groupsOf(row.get()), groups) << c.what;
    EXPECT_EQ(row->prvOds, first) << c.what;
    EXPECT_EQ(row->posOds, last) << c.what;
    EXPECT_EQ(row->restStart, restStart) << c.what;
    EXPECT_EQ(row->restEnd, restEnd) << c.what;
    const std::vector<PathVertex> after = pathOf(row.get());
    ASSERT_EQ(after.size(), path.size()) << c.what;
    for (size_t i = 0; i < path.size(); ++i) {
      EXPECT_EQ(after[i].x, path[i].x) << c.what << " vertex " << i;
      EXPECT_EQ(after[i].y, path[i].y) << c.what << " vertex " << i;
      EXPECT_EQ(after[i].bulge, path[i].bulge) << c.what << " vertex " << i;
    }
  }

  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 50, {{6, 150}}, 50);
  row->viewVectorStored = kPlan;
  addToModel(drawing.get(), row.get());
  ASSERT_EQ(row->moveGripPointsAt(OdIntArray({1}), OdGeVector3d(1.5e6, 0, 0)), eOk);
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{10006, 150}}));
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  ASSERT_EQ(row->createInsArray(points, directions, false), 0);
  ASSERT_EQ(points.size(), 10007u);
  for (int k : {0, 1, 5000, 10006, 10007}) {
    OdGePoint3d p;
    OdGeVector3d d;
    ASSERT_EQ(static_cast<GripRow*>(row.get())->getInsAtIndex(k, p, d), 0) << k;
    EXPECT_TRUE(p.isEqualTo(points[std::min(k, 10006)])) << k << ": " << p.x;
  }
}

// A grip or stretch of several points is taken whole or not at all: where one point is refused (a drag past
// the bars a row holds) after another would be taken, the row, its path, spaces, offsets, insertion point
// and fan centre and its bar stay as they were. A circular row's stretch points are its centre, its radius
// point (the path's start) and the shown bar's grips, and stretching the radius point puts it where it was
// dragged.
// An edit of points of a row of 6 spaces of 150 between offsets of 50, by grips or by stretch points; when
// taken, the whole row moves by `moved`.
struct PointsEdit {
  const char* what;
  std::initializer_list<PathVertex> path;
  uint8_t kind;
  OdGeVector3d view;
  bool stretch;
  std::vector<int> points;
  OdGeVector3d offset, moved = OdGeVector3d();
};

YlRcBarRowReferencePtr rowOf(OdDbDatabase* db, const OdDbObjectId& definition, const PointsEdit& c) {
  YlRcBarRowReferencePtr row = makeRow(definition, c.path, 50, {{6, 150}}, 50);
  row->rowKind = c.kind;
  row->viewVectorStored = c.view;
  row->fanCenter = OdGePoint3d(0, 1000, 0);
  addToModel(db, row.get());
  return row;
}

OdResult edit(YlRcBarRowReference* row, const PointsEdit& c) {
  OdIntArray points;
  for (int p : c.points) points.append(p);
  return c.stretch ? row->moveStretchPointsAt(points, c.offset) : row->moveGripPointsAt(points, c.offset);
}

void expectPathMoved(const std::vector<PathVertex>& after, const std::vector<PathVertex>& before,
                     const OdGeVector3d& by, double tol) {
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(after[i].x, before[i].x + by.x, tol) << "vertex " << i;
    EXPECT_NEAR(after[i].y, before[i].y + by.y, tol) << "vertex " << i;
  }
}

TEST(BarRowGrips, AnEditOfSeveralPointsIsTakenWholeOrNotAtAll) {
  const OdGeVector3d far(1e18, 0, 0), down(0, -1e18, 0);
  const OdGeVector3d oblique(1, 1, 0);
  const PointsEdit cases[] = {
      {"straight, grips 0 and 1", {{0, 0}, {1000, 0}}, 0, kPlan, false, {0, 1}, far},
      {"straight, stretch 0 and 1", {{0, 0}, {1000, 0}}, 0, kPlan, true, {0, 1}, far},
      {"straight, middle then end", {{0, 0}, {1000, 0}}, 0, kPlan, false, {2, 1}, far},
      {"straight, stretch 0, 1 and the bar's start", {{0, 0}, {1000, 0}}, 0, kPlan, true, {0, 1, 2}, far},
      {"two segments, middle then end", {{0, 0}, {1000, 0}, {1000, 1000}}, 0, oblique, false, {2, 1},
       OdGeVector3d(0, 1e18, 0)},
      {"circular, stretch the radius and the bar", {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, 2, OdGeVector3d::kXAxis, true,
       {1, 2}, down},
  };
  for (const PointsEdit& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing drawing;
    const OdDbObjectId def = addStraightBar(drawing.get());
    YlRcBarRowReferencePtr row = rowOf(drawing.get(), def, c);
    OdGePoint3dArray barBefore;
    YlRcBarDefinition::cast(def.openObject())->getVertexArray(barBefore, 0, true);
    const auto groups = groupsOf(row.get());
    const std::vector<PathVertex> path = pathOf(row.get());
    const double first = row->prvOds, last = row->posOds, restStart = row->restStart, restEnd = row->restEnd;
    const OdGePoint3d insPoint = row->insPoint;
    ovhost::clearOutput();
    EXPECT_EQ(edit(row.get(), c), static_cast<OdResult>(5));
    EXPECT_NE(ovhost::output().find(u"The row would hold more than 2147483647 bars"), std::u16string::npos);
    EXPECT_EQ(groupsOf(row.get()), groups);
    EXPECT_EQ(row->prvOds, first);
    EXPECT_EQ(row->posOds, last);
    EXPECT_EQ(row->restStart, restStart);
    EXPECT_EQ(row->restEnd, restEnd);
    EXPECT_TRUE(row->insPoint.isEqualTo(insPoint, OdGeTol(0.0)));
    EXPECT_TRUE(row->fanCenter.isEqualTo(OdGePoint3d(0, 1000, 0), OdGeTol(0.0)));
    expectPathMoved(pathOf(row.get()), path, OdGeVector3d(), 0.0);
    OdGePoint3dArray barAfter;
    YlRcBarDefinition::cast(def.openObject())->getVertexArray(barAfter, 0, true);
    EXPECT_EQ(std::vector<OdGePoint3d>(barAfter.begin(), barAfter.end()),
              std::vector<OdGePoint3d>(barBefore.begin(), barBefore.end()));
  }

  ScratchDrawing drawing;
  YlRcBarRowReferencePtr ring =
      makeRow(addStraightBar(drawing.get()), {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, 50, {{6, 150}}, 50);
  ring->rowKind = 2;
  ring->viewVectorStored = OdGeVector3d::kXAxis;
  addToModel(drawing.get(), ring.get());
  OdGePoint3dArray grips, stretch;
  ASSERT_EQ(ring->getGripPoints(grips), eOk);
  ASSERT_EQ(ring->getStretchPoints(stretch), eOk);
  ASSERT_GE(stretch.size(), 3u);
  expectPoints({stretch[0], stretch[1]}, {{0, 1000, 0}, {0, 0, 0}}, "the centre and the radius point");
  expectPoints({stretch.begin(), stretch.begin() + 2}, {grips.begin(), grips.end()}, "as the grips");
  ASSERT_EQ(ring->moveStretchPointsAt(OdIntArray({1}), OdGeVector3d(0, -100, 0)), eOk);
  const std::vector<PathVertex> circle = pathOf(ring.get());
  ASSERT_EQ(circle.size(), 3u);
  EXPECT_NEAR(circle[0].y, -100, 1e-6);
  EXPECT_NEAR(circle[1].y, 2100, 1e-6);
}

// A circular row dragged by its centre and its radius point together, and a row of kind 4 by the middle it
// alone shows, move whole: the path's shape, the spaces and the offsets stay. A kind 4 row's stretch
// points are the shown bar's grips only, none of them a path end.
TEST(BarRowGrips, PointsThatMoveTheWholeRowKeepItsShape) {
  const OdGeVector3d down(0, -100, 0);
  const PointsEdit cases[] = {
      {"circular, grips 0 and 1", {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, 2, OdGeVector3d::kXAxis, false, {0, 1}, down,
       down},
      {"circular, stretch 0 and 1", {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, 2, OdGeVector3d::kXAxis, true, {0, 1}, down,
       down},
      {"kind 4, its middle grip", {{0, 0}, {1000, 0}}, 4, kPlan, false, {0}, OdGeVector3d(-300, 50, 0),
       OdGeVector3d(-300, 0, 0)},
  };
  for (const PointsEdit& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing drawing;
    YlRcBarRowReferencePtr row = rowOf(drawing.get(), addStraightBar(drawing.get()), c);
    const auto groups = groupsOf(row.get());
    const std::vector<PathVertex> path = pathOf(row.get());
    const double first = row->prvOds, last = row->posOds;
    const OdGePoint3d insPoint = row->insPoint;
    ASSERT_EQ(edit(row.get(), c), eOk);
    EXPECT_EQ(groupsOf(row.get()), groups);
    EXPECT_EQ(row->prvOds, first);
    EXPECT_EQ(row->posOds, last);
    EXPECT_TRUE(row->insPoint.isEqualTo(insPoint + c.moved, OdGeTol(1e-6)));
    expectPathMoved(pathOf(row.get()), path, c.moved, 1e-6);
  }

  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 50, {{6, 150}}, 50);
  row->rowKind = 4;
  row->viewVectorStored = kPlan;
  addToModel(drawing.get(), row.get());
  OdGePoint3dArray stretch;
  ASSERT_EQ(row->getStretchPoints(stretch), eOk);
  // Stretching the shown bar's first grip edits the bar, not the path's start.
  ASSERT_EQ(row->moveStretchPointsAt(OdIntArray({0}), OdGeVector3d(-300, 0, 0)), eOk);
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{6, 150}}));
  EXPECT_NEAR(pathOf(row.get()).back().x - pathOf(row.get())[0].x, 1000, 1e-6);
  OdGePoint3dArray after;
  ASSERT_EQ(row->getStretchPoints(after), eOk);
  ASSERT_EQ(after.size(), stretch.size());
  EXPECT_FALSE(after[0].isEqualTo(stretch[0])) << "the bar's grip stayed";
}

TEST(BarRowGrips, MiddleGripMovesTheRowAndCircularGripsKeepTheCentre) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
  row->viewVectorStored = kPlan;
  row->insPoint = OdGePoint3d(-400, 0, 0);
  addToModel(drawing.get(), row.get());
  // The view looks along Y: only the part of the drag across it counts.
  ASSERT_EQ(row->moveGripPointsAt(OdIntArray({2}), OdGeVector3d(30, 50, 70)), eOk);
  const std::vector<PathVertex> moved = pathOf(row.get());
  EXPECT_NEAR(moved[0].x, 30, 1e-9);
  EXPECT_NEAR(moved[1].x, 1030, 1e-9);
  EXPECT_TRUE(row->insPoint.isEqualTo(OdGePoint3d(-370, 0, 70)));
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{4, 200}}));
  // Face-on, the middle of all of a one-segment bar moves the row across the view, its shape unchanged.
  row->viewVectorStored = kFace;
  ASSERT_EQ(row->moveGripPointsAt(OdIntArray({3}), OdGeVector3d(10, 20, 5)), eOk);
  EXPECT_NEAR(pathOf(row.get())[0].x, 40, 1e-9);
  EXPECT_NEAR(pathOf(row.get())[0].y, 20, 1e-9);
  EXPECT_TRUE(row->insPoint.isEqualTo(OdGePoint3d(-360, 20, 70)));
  expectPoints(gripsOf(row.get()), {{-360, 20, 70}, {640, 20, 70}, {140, 20, 70}, {140, 20, 70}}, "moved");

  // Circular: grip 0 moves the row with its fan centre, grip 1 the radius about the same centre.
  YlRcBarRowReferencePtr ring = makeRow(def, {{0, 0, 1}, {0, 2000, 1}, {0, 0}}, 0, {{20, 300}}, 2000 * kPi - 6000);
  ring->rowKind = 2;
  ring->fanCenter = OdGePoint3d(0, 1000, 0);
  ring->viewVectorStored = OdGeVector3d::kXAxis;
  addToModel(drawing.get(), ring.get());
  ASSERT_EQ(ring->moveGripPointsAt(OdIntArray({0}), OdGeVector3d(0, 10, 0)), eOk);
  EXPECT_TRUE(ring->fanCenter.isEqualTo(OdGePoint3d(0, 1010, 0)));
  ASSERT_EQ(ring->moveGripPointsAt(OdIntArray({1}), OdGeVector3d(0, -500, 0)), eOk);
  const std::vector<PathVertex> circle = pathOf(ring.get());
  ASSERT_EQ(circle.size(), 3u);
  EXPECT_NEAR(circle[0].y, -490, 1e-6);
  EXPECT_NEAR(circle[1].y, 2510, 1e-6);
  EXPECT_NEAR(circle[2].y, -490, 1e-6);
  // The bars are laid over the new circumference: the added length in whole spaces and a rest at the start.
  const auto groups = groupsOf(ring.get());
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_NEAR(groups[0].second, 1000 * kPi - 3000, 1e-6);
  EXPECT_EQ(groups[1], std::make_pair(30.0, 300.0));
}

// The spaces laid anew over a new length by the shares of the last plan grip query; a share list of
// another row, or a group that would become negative, gives 5 and leaves the row as it was.
TEST(BarRowGrips, LengthRedistributionChecksBeforeWriting) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr made = makeRow(def, {{0, 0}, {1100, 0}}, 50, {{4, 150}, {2, 200}}, 50);
  GripRow* row = static_cast<GripRow*>(made.get());
  row->viewVectorStored = kPlan;
  gripsOf(row);
  // The path was drawn longer: the shares of the old length lay the spaces over the new one.
  row->poly->setPointAt(1, OdGePoint2d(1400, 0));
  ASSERT_EQ(row->setLengthEnd(1400), 0);
  EXPECT_EQ(groupsOf(row), (std::vector<std::pair<double, double>>{{6, 150}, {2, 200}}));
  EXPECT_NEAR(row->prvOds, 50, 1e-9);
  EXPECT_NEAR(row->posOds, 50, 1e-9);
  EXPECT_NEAR(row->length, 1400, 1e-9);
  gripsOf(row);
  ASSERT_EQ(row->setLengthStart(1400), 0);
  EXPECT_EQ(groupsOf(row), (std::vector<std::pair<double, double>>{{6, 150}, {2, 200}}));

  const auto before = groupsOf(row);
  EXPECT_EQ(row->setLengthEnd(50), 5);
  EXPECT_EQ(groupsOf(row), before);

  YlRcBarRowReferencePtr other = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
  other->viewVectorStored = kPlan;
  gripsOf(other.get());
  EXPECT_EQ(row->setLengthEnd(1400), 5);  // the shares are the other row's
  EXPECT_EQ(groupsOf(row), before);
}

TEST(BarRowGrips, StretchOfEveryPointMovesTheRowOfOnePathEndLengthensIt) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 50, {{6, 150}}, 50);
  row->viewVectorStored = kPlan;
  addToModel(drawing.get(), row.get());
  OdGePoint3dArray points;
  ASSERT_EQ(row->getStretchPoints(points), eOk);
  OdIntArray all;
  for (unsigned i = 0; i < points.size(); ++i) all.append(static_cast<int>(i));
  ASSERT_EQ(row->moveStretchPointsAt(all, OdGeVector3d(0, 0, 25)), eOk);
  EXPECT_EQ(row->getModifyFlag(), 0);
  OdGePoint3d start;
  row->poly->getPointAt(0, start);
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(0, 0, 25)));
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{6, 150}}));

  ASSERT_EQ(row->moveStretchPointsAt(OdIntArray({1}), OdGeVector3d(320, 0, 0)), eOk);
  EXPECT_EQ(row->getModifyFlag(), 1);
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{8, 150}}));
  EXPECT_NEAR(pathOf(row.get()).back().x, 1320, 1e-9);
}

// A mirror turns a fixed insertion angle the other way and reverses a fan row's reference direction; a
// row whose bars follow the path keeps -1.
TEST(BarRowTransform, MirrorTurnsTheFixedAngle) {
  struct Case {
    double angle;
    uint8_t kind;
    double angleAfter;
    OdGeVector3d directionAfter;
  } cases[] = {
      {0.5, 0, 2 * kPi - 0.5, -OdGeVector3d::kXAxis},
      {-1.0, 0, -1.0, -OdGeVector3d::kXAxis},
      {0.5, 3, 2 * kPi - 0.5, OdGeVector3d::kXAxis},
      {0.0, 0, 0.0, -OdGeVector3d::kXAxis},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{100, 0}, {1000, 0}}, 50, {{6, 150}}, 50);
    row->angleInsert = c.angle;
    row->rowKind = c.kind;
    addToModel(drawing.get(), row.get());
    const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
    ASSERT_EQ(row->transformBy(mirror), eOk);
    EXPECT_NEAR(row->angleInsert, c.angleAfter, 1e-12) << c.angle << " " << int(c.kind);
    EXPECT_TRUE(row->refDirection.isEqualTo(c.directionAfter)) << c.angle << " " << int(c.kind);
    EXPECT_NEAR(pathOf(row.get()).front().x, -100, 1e-9);
  }
}

TEST(BarRowTransform, ScaleChangesSpacingsOnlyBeyondItsTolerance) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  for (const double s : {1.000001, 2.0}) {
    YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 50, {{6, 150}}, 50);
    row->length = 1000;
    row->tempScale = 3.0;
    ASSERT_EQ(row->transformByScale(OdGeMatrix3d::scaling(s)), 0);
    const double f = s == 2.0 ? 2.0 : 1.0;
    EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{6, 150 * f}})) << s;
    EXPECT_EQ(row->prvOds, 50 * f) << s;
    EXPECT_EQ(row->length, 1000 * f) << s;
    EXPECT_EQ(row->tempScale, s == 2.0 ? 1.0 : 3.0) << s;
    EXPECT_NEAR(pathOf(row.get()).back().x, 1000 * s, 1e-9) << s;
  }
  // The kit's uniform scaling is refused and changes nothing.
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 50, {{6, 150}}, 50);
  addToModel(drawing.get(), row.get());
  EXPECT_EQ(row->transformBy(OdGeMatrix3d::scaling(2.0)), static_cast<OdResult>(3));
  EXPECT_NEAR(pathOf(row.get()).back().x, 1000, 1e-12);
}

}  // namespace
