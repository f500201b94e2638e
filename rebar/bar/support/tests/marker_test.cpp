// Marker entities drawn into the kit's recorder with the host's view height: sizes, placement, faces and
// colours, snap points, and the arrow's angles.
#include <cmath>

#include "YlTzMarkers.h"
#include "bar_env.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Returns a reference into the caller's records. A temporary vector lasts to the end of one
// expression, but a loop over the points needs a named one. With no shell drawn the test is marked
// failed and the empty static record comes back, so check the point count before indexing.
const OdGiRecord& onlyShell(const std::vector<OdGiRecord>& records) {
  static const OdGiRecord none;
  for (const auto& r : records)
    if (r.kind == OdGiRecord::kShell) return r;
  ADD_FAILURE() << "no shell drawn";
  return none;
}

void expectPoint(const OdGePoint3d& got, double x, double y, double z = 0) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
  EXPECT_NEAR(got.z, z, 1e-9);
}

TEST(CrossMarker, SizedByTheViewHeight) {
  // Sets the scale of the numbers below: at height 70 an arm is 1 long, a bar reaches 0.1 to each
  // side of its axis and a rounded end stands 0.05 beyond the arm.
  setViewSize(70);
  YlTzCrossPtr cross = YlTzCross::create(OdGePoint3d(5, 5, 0), OdGeVector3d::kZAxis, 3, false);
  const auto records = recordDrawing(cross.get());
  const OdGiRecord& shell = onlyShell(records);
  ASSERT_EQ(shell.points.size(), 16u);
  expectPoint(shell.points[0], 4, 5.1);   // left arm ends 1 from the position
  expectPoint(shell.points[7], 5.1, 6);   // top of the vertical bar
  expectPoint(shell.points[15], 6.05, 5); // rounded end
  // Each face is its corner count followed by point indexes, so three quads take 3 * (1 + 4) = 15
  // entries. They use points 0 to 11; points 12 to 15 are in no face.
  EXPECT_EQ(shell.faceList, (std::vector<OdInt32>{4, 0, 1, 3, 2, 4, 4, 5, 6, 7, 4, 8, 9, 11, 10}));
  EXPECT_EQ(shell.faceColors, (std::vector<OdUInt16>{3, 3, 3}));
  EXPECT_EQ(shell.traits.fillType, kOdGiFillAlways);
  int arcs = 0;
  for (const auto& r : records) {
    if (r.kind != OdGiRecord::kCircularArc) continue;
    ++arcs;
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_NEAR(r.points[1].distanceTo(OdGePoint3d(5, 5, 0)), 1.05, 1e-9);
    EXPECT_EQ(r.arcType, kOdGiArcChord);
  }
  EXPECT_EQ(arcs, 4);

  // Turned by 45 degrees; in the plane of another normal.
  YlTzCrossPtr turned = YlTzCross::create(OdGePoint3d(), OdGeVector3d::kZAxis, 1, true);
  const double s = std::sqrt(0.5);
  // The rounded end on the x axis, 1.05 out, turns to 1.05 * 0.7071 = 0.7425 in both x and y.
  expectPoint(onlyShell(recordDrawing(turned.get())).points[15], 1.05 * s, 1.05 * s);
  YlTzCrossPtr upright = YlTzCross::create(OdGePoint3d(), OdGeVector3d::kXAxis, 1, false);
  // Kept in a variable because the loop below holds a reference into it.
  const auto uprightRecords = recordDrawing(upright.get());
  for (const OdGePoint3d& p : onlyShell(uprightRecords).points) EXPECT_NEAR(p.x, 0.0, 1e-12);
}

TEST(CrossMarker, SnapsToItsPositionForTheListedModes) {
  YlTzCrossPtr cross = YlTzCross::create(OdGePoint3d(2, 3, 0), OdGeVector3d::kZAxis, 1, false);
  for (int mode = 1; mode <= 13; ++mode) {
    OdGePoint3dArray points;
    OdIntArray ids;
    // The answer is eInvalidInput in all 13 modes, listed or not, so the length of the point array
    // is what tells a snap point from none.
    EXPECT_EQ(cross->subGetOsnapPoints(OdDb::OsnapMode(mode), 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points,
                                       ids),
              eInvalidInput);
    const bool listed = mode <= 5 || mode == 7 || mode == 10;
    ASSERT_EQ(points.size(), listed ? 1u : 0u) << mode;
    if (listed) expectPoint(points[0], 2, 3);
  }
}

TEST(ArrowMarker, Styles) {
  setViewSize(35);
  // At view height 35 the head is 1 long and 0.6 to each side, the shaft 0.1 to each side, and
  // styles 0 and 1 are 2 long over all. In the quarter turn (x, y) becomes (-y, x), so the head
  // corner (-1, 0.6) goes to (-0.6, -1) and, moved by (1, 1), ends at (0.4, 0).
  struct Case {
    const char* what;
    YlTzArrowPtr arrow;
    size_t count;
    std::vector<OdGePoint3d> expected;  // tip, head corner, shaft end
  } cases[] = {
      {"style 0 points at the position", YlTzArrow::create(OdGePoint3d(), OdGeVector3d::kZAxis, 0.0, 1, 0), 7,
       {OdGePoint3d(0, 0, 0), OdGePoint3d(-1, 0.6, 0), OdGePoint3d(-2, 0.1, 0)}},
      {"style 1 starts at the position", YlTzArrow::create(OdGePoint3d(), OdGeVector3d::kZAxis, 0.0, 1, 1), 7,
       {OdGePoint3d(2, 0, 0), OdGePoint3d(1, 0.6, 0), OdGePoint3d(0, 0.1, 0)}},
      {"style 3 spans the two points",
       YlTzArrow::createBetween(OdGePoint3d(), OdGePoint3d(3, 0, 0), OdGeVector3d::kZAxis, 1.0, 1, 3), 7,
       {OdGePoint3d(3, 0, 0), OdGePoint3d(2, 0.6, 0), OdGePoint3d(0, 0.1, 0)}},
      {"style 2 has two heads",
       YlTzArrow::createBetween(OdGePoint3d(), OdGePoint3d(3, 0, 0), OdGeVector3d::kZAxis, 0.0, 1, 2), 12,
       {OdGePoint3d(3, 0, 0), OdGePoint3d(2, 0.6, 0), OdGePoint3d(1, 0.1, 0)}},
      {"turned a quarter", YlTzArrow::create(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, kPi / 2, 1, 0), 7,
       {OdGePoint3d(1, 1, 0), OdGePoint3d(0.4, 0, 0), OdGePoint3d(0.9, -1, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto records = recordDrawing(c.arrow.get());
    const OdGiRecord& shell = onlyShell(records);
    ASSERT_EQ(shell.points.size(), c.count);
    expectPoint(shell.points[0], c.expected[0].x, c.expected[0].y);
    expectPoint(shell.points[1], c.expected[1].x, c.expected[1].y);
    // Point 5 is a shaft corner at the end away from the tip; with style 2 it stops at x = 1,
    // where the second head begins.
    expectPoint(shell.points[5], c.expected[2].x, c.expected[2].y);
    // A triangle and a quad take (1 + 3) + (1 + 4) = 9 entries; the second head adds 1 + 3 for 13,
    // and one more colour.
    EXPECT_EQ(shell.faceList.size(), c.count == 12 ? 13u : 9u);
    EXPECT_EQ(shell.faceColors.size(), c.count == 12 ? 3u : 2u);
  }
  // The second head of style 2 ends at the position.
  YlTzArrowPtr both = YlTzArrow::createBetween(OdGePoint3d(), OdGePoint3d(3, 0, 0), OdGeVector3d::kZAxis, 0.0, 1, 2);
  expectPoint(onlyShell(recordDrawing(both.get())).points[9], 0, 0);
}

TEST(ArrowMarker, AnglesInThePlaneAndTurningAround) {
  // Start and expected angle. Turning around moves by pi and stays inside one turn: 3 pi / 2 comes
  // to 5 pi / 2, less a full turn pi / 2, and pi gives 0, not 2 pi.
  const double angles[][2] = {{3 * kPi / 2, kPi / 2}, {kPi / 2, 3 * kPi / 2}, {kPi, 0}, {0, kPi}};
  for (const auto& a : angles) {
    YlTzArrowPtr arrow = YlTzArrow::create(OdGePoint3d(), OdGeVector3d::kZAxis, a[0], 1, 0);
    arrow->turnAround();
    EXPECT_NEAR(arrow->getAngle(), a[1], 1e-12) << a[0];
  }
  EXPECT_EQ(YlTzArrow::createAlong(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, 0)->getAngle(), 0.0);
  EXPECT_NEAR(YlTzArrow::createAlong(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 1, 0)->getAngle(),
              kPi / 2, 1e-12);
  // The plane's own x axis gives 0 whatever the normal.
  const OdGeVector3d normal(0, 1, 1);
  EXPECT_NEAR(YlTzArrow::createAlong(OdGePoint3d(), normal, normal.perpVector(), 1, 0)->getAngle(), 0.0, 1e-12);
  // Style 3 takes the angle of the span, the others the angle given.
  EXPECT_NEAR(YlTzArrow::createBetween(OdGePoint3d(), OdGePoint3d(0, 2, 0), OdGeVector3d::kZAxis, 1.0, 1, 3)->getAngle(),
              kPi / 2, 1e-12);
  EXPECT_EQ(YlTzArrow::createBetween(OdGePoint3d(), OdGePoint3d(0, 2, 0), OdGeVector3d::kZAxis, 1.0, 1, 2)->getAngle(),
            1.0);
}

TEST(ArrowMarker, BarMarkerIsAnArrowOutsideADatabase) {
  YlTzArrowPtr marker;
  const double angle = 0.5;
  const int16_t colour = 2;
  const int32_t style = 1;
  MakeBarMarker(marker, OdGePoint3d(1, 2, 3), OdGeVector3d::kZAxis, &angle, &colour, &style);
  ASSERT_FALSE(marker.isNull());
  // No object id: the marker is in no drawing and lives as long as a smart pointer holds it.
  EXPECT_TRUE(marker->objectId().isNull());
  EXPECT_EQ(marker->getAngle(), 0.5);
  EXPECT_EQ(marker->colour(), 2);
  EXPECT_EQ(marker->style(), 1);
  expectPoint(marker->position(), 1, 2, 3);
  // With one point given, the second point equals the position, z included.
  expectPoint(marker->secondPoint(), 1, 2, 3);
}

}  // namespace
