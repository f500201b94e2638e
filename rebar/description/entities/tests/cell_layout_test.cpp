// The cell services: cells around a boundary in a drawing of the host, leaders from anchors to free
// positions, and rows below a path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "CellLayout.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "definition_env.h"

namespace {

// Checks three groups of free functions on small shapes whose results can be worked out by hand.
// Boundary tests put a closed polyline in a scratch drawing, lay cells around it and test points
// against it, watching that the polyline ends unturned. Leader tests pass positions, keys and
// anchors as arrays and read the chosen positions back from the same position array. Row tests do
// the same with a path that the function turns in place. Where drawing is switched on, the
// entities in model space are counted, so those tests need a drawing while most of the array tests
// do without one.
constexpr double kPi = 3.14159265358979323846;

// Answers every other ray with one crossing and the rest with none, far from the vertices: the rays
// never agree three times in a row.
class FlickeringPolyline : public OdDbPolyline {
  // Gives the class its own runtime type, which createObject relies on. That type exists only
  // between rxInit and rxUninit, so the test using it calls both.
  ODRX_DECLARE_MEMBERS(FlickeringPolyline);

public:
  OdResult subIntersectWith(const OdDbEntity*, OdDb::Intersect, OdGePoint3dArray& points, OdGsMarker,
                            OdGsMarker) const override {
    // Ray 1 adds the point (1000, 1001), ray 2 adds none, ray 3 adds (1000, 1003), so the parity
    // of the crossings changes with each call.
    if (++m_rays % 2 == 1) points.append(OdGePoint3d(1000, 1000 + m_rays, 0));
    return eOk;
  }
  // Mutable because the overridden intersection method is const and still has to count its calls.
  mutable int m_rays = 0;
};
ODRX_CONS_DEFINE_MEMBERS(FlickeringPolyline, OdDbPolyline, DBOBJECT_CONSTR)

OdDbObjectId append(OdDbEntity* entity) {
  OdDbObjectId id;
  // A failed append is reported but does not stop the test; the caller then goes on with whatever
  // id is left.
  EXPECT_EQ(AppendEntityToSpace(entity, id, u"*Model_Space", 1), 0);
  return id;
}

// The corners run counter-clockwise from the origin, and the closed flag supplies the fourth side
// without a repeated vertex.
OdDbObjectId square(double side) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(side, 0));
  p->addVertexAt(2, OdGePoint2d(side, side));
  p->addVertexAt(3, OdGePoint2d(0, side));
  p->setClosed(true);
  return append(p.get());
}

// Copies the vertices out, so a state taken before a call can be compared with the polyline after
// it.
OdGePoint2dArray vertices(const OdDbObjectId& id) {
  OdDbPolylinePtr p = OdDbPolyline::cast(id.openObject());
  OdGePoint2dArray out;
  for (unsigned int i = 0; i < p->numVerts(); ++i) {
    OdGePoint2d v;
    p->getPointAt(i, v);
    out.append(v);
  }
  return out;
}

// The iterator skips erased entities by default, so the count covers what is still present in
// model space.
int modelSpaceCount(OdDbDatabase* db) {
  int n = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

void expectSameVertices(const OdGePoint2dArray& got, const OdGePoint2dArray& want) {
  // A fatal assertion needs a void function and leaves only this helper, which keeps the loop
  // below from indexing past the shorter array.
  ASSERT_EQ(got.size(), want.size());
  for (unsigned int i = 0; i < got.size(); ++i) {
    // The tolerance allows for the rounding left when a boundary is turned and turned back.
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
  }
}

// The angles live as long as the module, so earlier tests' rows have set them: a program started afresh
// for the check has handled no row since loading.
TEST(CellsAroundBoundary, CrossingAnglesStartAtMinusTen) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // In this style the child process runs the program again from its start, so its globals hold
  // their initial values. The fast style would fork and inherit what earlier tests had set.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(firstCrossingAngle == -10.0 && lastCrossingAngle == -10.0 ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  // The flag is global to the program, so the former style is put back for the tests that follow.
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(CellsAroundBoundary, RefusesWhatIsNoPolylineOrHasNoSize) {
  ScratchDrawing drawing;
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(5, 5, 0));
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(3);
  // One centre is there beforehand, so the size checks below show that a refused call neither adds
  // to the caller's array nor clears it.
  OdGePoint2dArray centres;
  centres.append(OdGePoint2d(7, 7));
  for (const OdDbObjectId& id : {append(line.get()), append(circle.get())})
    EXPECT_EQ(layoutCellsAroundBoundary(id, 1, 1, 0, 10, centres, 1), 5);
  EXPECT_EQ(centres.size(), 1u);

  // A size that is no finite positive number never ends the rows: refused before the boundary turns.
  const OdDbObjectId boundary = square(10);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double sizes[][2] = {{0, 1}, {1, 0}, {-2, 1}, {1, -2}, {nan, 1}, {1, nan}, {inf, 1}, {1, inf}};
  for (const auto& s : sizes) {
    // The angle 0.4 is not zero, so a boundary turned before the refusal would show in the vertex
    // comparison. The draw flag is 1, so stray cells would show in the count at the end.
    EXPECT_EQ(layoutCellsAroundBoundary(boundary, s[0], s[1], 0.4, 10, centres, 1), 5);
    expectSameVertices(vertices(boundary), vertices(square(10)));
  }
  EXPECT_EQ(centres.size(), 1u);
  // Line and circle make 2, the boundary 1, and each of the 8 passes appended another square for
  // its comparison: 11 in all, with no cell drawn.
  EXPECT_EQ(modelSpaceCount(drawing.get()), 2 + 1 + static_cast<int>(std::size(sizes)));
}

TEST(CellsAroundBoundary, PointTest) {
  ScratchDrawing drawing;
  const OdDbObjectId boundary = square(10);
  // The result is 1 inside and 0 outside; on an edge it is the third argument, and -1 means that
  // no answer was possible.
  EXPECT_EQ(pointInBoundary(OdGePoint3d(3, 4, 0), boundary, 2), 1);
  EXPECT_EQ(pointInBoundary(OdGePoint3d(13, 4, 0), boundary, 2), 0);
  EXPECT_EQ(pointInBoundary(OdGePoint3d(-1, -1, 0), boundary, 2), 0);
  // On an edge: the value asked for, so a cell may touch the boundary.
  EXPECT_EQ(pointInBoundary(OdGePoint3d(10, 5, 0), boundary, 2), 2);
  // This cell's left side lies on the square's edge x = 10. The next one starts at x = 9, one unit
  // inside, and counts as a hit.
  const OdGePoint3d touching[4] = {OdGePoint3d(10, 2, 0), OdGePoint3d(12, 2, 0), OdGePoint3d(12, 3, 0),
                                   OdGePoint3d(10, 3, 0)};
  EXPECT_EQ(cellHitsBoundary(boundary, touching), 0);
  const OdGePoint3d reaching[4] = {OdGePoint3d(9, 2, 0), OdGePoint3d(11, 2, 0), OdGePoint3d(11, 3, 0),
                                   OdGePoint3d(9, 3, 0)};
  EXPECT_EQ(cellHitsBoundary(boundary, reaching), -1);

  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(5, 5, 0));
  EXPECT_EQ(pointInBoundary(OdGePoint3d(1, 1, 0), append(line.get()), 2), -1);
}

TEST(CellsAroundBoundary, PointTestEndsWhenRaysNeverAgree) {
  ScratchDrawing drawing;
  // The class has to be registered before createObject can make an instance of it.
  FlickeringPolyline::rxInit();
  OdSmartPtr<FlickeringPolyline> p = FlickeringPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(10, 0));
  p->addVertexAt(2, OdGePoint2d(10, 10));
  p->setClosed(true);
  const OdDbObjectId id = append(p.get());
  // The point (3, 2) lies inside this triangle, so a steady count would give 1. The -1 shows that
  // the test gave up after a bounded number of rays.
  EXPECT_EQ(pointInBoundary(OdGePoint3d(3, 2, 0), id, 2), -1);
  FlickeringPolyline::rxUninit();
}

TEST(CellsAroundBoundary, CellsLieOutsideAndTheBoundaryEndsAsItWas) {
  ScratchDrawing drawing;
  const OdDbObjectId boundary = square(10);
  const OdGePoint2dArray before = vertices(boundary);
  // Angle 0 covers the plain case; 0.3 makes the boundary turn and come back, which the vertex
  // comparison then checks.
  for (double angle : {0.0, 0.3}) {
    OdGePoint2dArray centres;
    ASSERT_EQ(layoutCellsAroundBoundary(boundary, 2, 1, angle, 0, centres, 0), 0);
    expectSameVertices(vertices(boundary), before);
    EXPECT_GT(centres.size(), 8u);
    // With 2 as the edge value, a centre lying on the boundary fails here as well as one inside
    // it.
    for (const OdGePoint2d& c : centres) EXPECT_EQ(pointInBoundary(OdGePoint3d(c.x, c.y, 0), boundary, 2), 0);
  }
}

TEST(CellsAroundBoundary, WantedCountsAndCallersCentres) {
  ScratchDrawing drawing;
  const OdDbObjectId boundary = square(10);
  OdGePoint2dArray found;
  // A wanted count of 0 gives the natural number of cells, which the rest of this test uses as its
  // measure.
  ASSERT_EQ(layoutCellsAroundBoundary(boundary, 2, 1, 0, 0, found, 0), 0);
  const int n = static_cast<int>(found.size());

  // A wanted count not above what was found adds nothing.
  OdGePoint2dArray same;
  ASSERT_EQ(layoutCellsAroundBoundary(boundary, 2, 1, 0, n, same, 0), 0);
  EXPECT_EQ(static_cast<int>(same.size()), n);

  OdGePoint2dArray more;
  ASSERT_EQ(layoutCellsAroundBoundary(boundary, 2, 1, 0, n + 25, more, 0), 0);
  // At least the wanted number is required, not exactly that number. The first n centres must stay
  // the same, so the extra ones come after them.
  EXPECT_GE(static_cast<int>(more.size()), n + 25);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(more[i].isEqualTo(found[i]));

  // The caller's centres stay; a computed centre equal to one of them is not added again.
  OdGePoint2dArray again = found;
  again.append(OdGePoint2d(100, 100));
  // The array already holds all n computed centres and a foreign one, so nothing is added: the
  // size stays n + 1 and the foreign centre keeps index n.
  ASSERT_EQ(layoutCellsAroundBoundary(boundary, 2, 1, 0, 0, again, 0), 0);
  ASSERT_EQ(static_cast<int>(again.size()), n + 1);
  EXPECT_TRUE(again[n].isEqualTo(OdGePoint2d(100, 100)));
}

TEST(CellsAroundBoundary, DrawsOnlyForFlagOne) {
  ScratchDrawing drawing;
  const OdDbObjectId boundary = square(10);
  OdGePoint2dArray centres;
  // The boundary is the only entity before and after flag 2. Flag 1 below adds one entity for each
  // centre.
  ASSERT_EQ(layoutCellsAroundBoundary(boundary, 2, 1, 0, 0, centres, 2), 0);
  EXPECT_EQ(modelSpaceCount(drawing.get()), 1);
  OdGePoint2dArray drawn;
  ASSERT_EQ(layoutCellsAroundBoundary(boundary, 2, 1, 0, 0, drawn, 1), 0);
  EXPECT_EQ(modelSpaceCount(drawing.get()), 1 + static_cast<int>(drawn.size()));
}

// ---- leaders

TEST(AssignLeaders, NoAnchorsAndSurplusPositions) {
  OdGePoint2dArray p = {OdGePoint2d(0, 5), OdGePoint2d(10, 5)}, q;
  OdIntArray keys;
  // The position array is also the result and shrinks to one entry per anchor, so no anchors leave
  // it empty.
  EXPECT_EQ(assignLeaders(p, keys, q, 0, 1, 1, 1, 0), 0);
  EXPECT_TRUE(p.isEmpty());

  p = {OdGePoint2d(-20, 5), OdGePoint2d(0, 5), OdGePoint2d(30, 5), OdGePoint2d(10, 5)};
  q = {OdGePoint2d(0, 0), OdGePoint2d(10, 0)};
  keys = {1, 2};
  EXPECT_EQ(assignLeaders(p, keys, q, 0, 1, 1, 1, 0), 0);
  ASSERT_EQ(p.size(), 2u);
  // Entry i is the position for anchor i. From the shuffled four, the anchors at x = 0 and 10 get
  // the positions straight above them, and those at -20 and 30 are dropped.
  for (unsigned int i = 0; i < 2; ++i) EXPECT_TRUE(p[i].isEqualTo(OdGePoint2d(q[i].x, 5)));
}

TEST(AssignLeaders, CrossedLeadersAreSwapped) {
  const OdGePoint2dArray q = {OdGePoint2d(0, 0), OdGePoint2d(1, 0)};
  OdGePoint2dArray p = {OdGePoint2d(1, 1), OdGePoint2d(0, 1)};
  // The leaders (0, 0) to (1, 1) and (1, 0) to (0, 1) cross at (0.5, 0.5). The return value 0
  // reports a swap; 1 on the second call reports that nothing crossed any more.
  EXPECT_EQ(uncrossLeaders(2, q, p), 0);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint2d(0, 1)));
  EXPECT_EQ(uncrossLeaders(2, q, p), 1);

  // Two anchors at one point always meet there: the rounds are bounded.
  OdGePoint2dArray same = {OdGePoint2d(0, 0), OdGePoint2d(0, 0)}, positions = {OdGePoint2d(0, 4), OdGePoint2d(4, 4)};
  OdIntArray keys = {1, 2};
  EXPECT_EQ(assignLeaders(positions, keys, same, 0, 1, 1, 0, 0), 0);
  EXPECT_EQ(positions.size(), 2u);
}

TEST(AssignLeaders, NeighboursOfOneKeyShareAPosition) {
  OdGePoint2dArray q = {OdGePoint2d(0, 0), OdGePoint2d(1, 0)}, p = {OdGePoint2d(0, 2), OdGePoint2d(1, 2)};
  OdIntArray keys = {7, 7};
  // The seventh argument switches the grouping by key. The same input is run again below with 0
  // there.
  EXPECT_EQ(assignLeaders(p, keys, q, 0, 1, 1, 1, 0), 0);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(p[0].isEqualTo(p[1]));

  // Without grouping each keeps its own.
  q = {OdGePoint2d(0, 0), OdGePoint2d(1, 0)};
  p = {OdGePoint2d(0, 2), OdGePoint2d(1, 2)};
  keys = {7, 7};
  EXPECT_EQ(assignLeaders(p, keys, q, 0, 1, 1, 0, 0), 0);
  EXPECT_FALSE(p[0].isEqualTo(p[1]));
}

TEST(AssignLeaders, AFreePositionMayBeTakenTwice) {
  // Wide cells make the positions to the left look nearer; the free one to the right is shorter for both.
  OdGePoint2dArray q = {OdGePoint2d(0, 0), OdGePoint2d(0, 1)};
  OdGePoint2dArray p = {OdGePoint2d(-6, 0), OdGePoint2d(-6, 1), OdGePoint2d(3, 0.5)};
  OdIntArray keys = {1, 2};
  // The lengths decide: each anchor is about 3.04 from (3, 0.5) and 6 from the position to its
  // left, so both end on the right-hand one although their keys differ.
  EXPECT_EQ(assignLeaders(p, keys, q, 0, 0, 10, 1, 0), 0);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint2d(3, 0.5)));
  EXPECT_TRUE(p[1].isEqualTo(OdGePoint2d(3, 0.5)));
}

TEST(AssignLeaders, DebugLinesInModelSpace) {
  ScratchDrawing drawing;
  OdGePoint2dArray q = {OdGePoint2d(0, 0), OdGePoint2d(10, 0)}, p = {OdGePoint2d(0, 5), OdGePoint2d(10, 5)};
  OdIntArray keys = {1, 2};
  // The last argument set to 1 draws one entity per leader, hence two. The other leader tests pass
  // 0 and so need no drawing.
  assignLeaders(p, keys, q, 0, 1, 1, 0, 1);
  EXPECT_EQ(modelSpaceCount(drawing.get()), 2);
}

// ---- rows below a path

TEST(CellRowsBelowPath, ThreeRowsBeyondTheSpan) {
  // The scan lines meet the path at x = 0, 4.5 and 9: points from -5 on while below 14.
  OdGePoint3dArray path = {OdGePoint3d(0, 0, 0), OdGePoint3d(9, 2, 0)}, result;
  ASSERT_EQ(layoutCellRowsBelowPath(0, 2, 1, path, result, false), 0);
  // The x values -5, -3 and so on up to 13 make 10 points, since 15 would pass the limit of 14;
  // three rows give 30. Rows are stored one after another from the lowest, at y = -2.5, -1.5 and
  // -0.5, so the top row's centres lie half a cell height below the path's lowest point.
  ASSERT_EQ(result.size(), 30u);
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 10; ++k) {
      const OdGePoint3d& p = result[row * 10 + k];
      EXPECT_NEAR(p.x, -5 + 2 * k, 1e-9);
      EXPECT_NEAR(p.y, -2.5 + row, 1e-9);
    }

  // Turned a quarter: the same block, turned back.
  OdGePoint3dArray turnedPath = {OdGePoint3d(0, 0, 0), OdGePoint3d(-2, 9, 0)}, turned;
  ASSERT_EQ(layoutCellRowsBelowPath(kPi / 2, 2, 1, turnedPath, turned, false), 0);
  ASSERT_EQ(turned.size(), 30u);
  for (unsigned int i = 0; i < 30; ++i) {
    EXPECT_NEAR(turned[i].x, -result[i].y, 1e-9);
    EXPECT_NEAR(turned[i].y, result[i].x, 1e-9);
  }
  EXPECT_NEAR(turnedPath[1].x, 9, 1e-9);  // the path stays turned
}

TEST(CellRowsBelowPath, FlatPathAndBadSizes) {
  // Upright, so flat once turned a quarter back.
  OdGePoint3dArray path = {OdGePoint3d(3, 0, 0), OdGePoint3d(3, 10, 0)}, result;
  // The path turns to (0, -3) and (10, -3), which has no height, so no scan line can cross it.
  // This is found only after the turn, so the caller's path stays turned although the call fails.
  EXPECT_EQ(layoutCellRowsBelowPath(kPi / 2, 2, 1, path, result, false), 5);
  EXPECT_TRUE(result.isEmpty());
  EXPECT_NEAR(path[1].x, 10, 1e-9);  // turned nevertheless
  EXPECT_NEAR(path[1].y, -3, 1e-9);

  OdGePoint3dArray high = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 20, 0)};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& s : {std::pair{0.0, 1.0}, {2.0, 0.0}, {-1.0, 1.0}, {nan, 1.0}, {2.0, nan}}) {
    EXPECT_EQ(layoutCellRowsBelowPath(0.5, s.first, s.second, high, result, false), 5);
    // Compared exactly, because a bad size is refused before the turn and the path must not have
    // been touched at all.
    EXPECT_EQ(high[1].y, 20.0);
  }
  EXPECT_TRUE(result.isEmpty());
}

TEST(CellRowsBelowPath, DrawsOneRectanglePerPoint) {
  ScratchDrawing drawing;
  OdGePoint3dArray path = {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 2, 0)}, result;
  ASSERT_EQ(layoutCellRowsBelowPath(0, 2, 1, path, result, true), 0);
  // The path is a plain array and not an entity, so the count must equal the number of points with
  // nothing added.
  EXPECT_EQ(modelSpaceCount(drawing.get()), static_cast<int>(result.size()));
}

}  // namespace
