// Preview polylines and end arrows of the bar being defined.
#include <cmath>

#include "BarPreviewLines.h"
#include "GlobalStruct.h"
#include "definition_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Points 0..4 with an arc through 1, 2, 3 (centre (2, 0)).
const OdGePoint3dArray kArcShape = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 1, 0),
                                    OdGePoint3d(3, 0, 0), OdGePoint3d(4, 0, 0)};

struct Work {
  Work() { ClearDialogWorkArrays(); }
  ~Work() { ClearDialogWorkArrays(); }
};

}  // namespace

TEST(PreviewLines, EnteredAndCatalogueBars) {
  struct Case {
    bool catalogue;
    OdGePoint3dArray points;
    OdArray<int32_t> arcs;
    int expected;
  } cases[] = {
      {false, {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0)}, {}, 2},
      {false, kArcShape, {1}, 1 + 33 + 1 + 1},  // the arc's end is met again as a vertex
      {true, kArcShape, {1}, 1 + 33 + 1},
      {true, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 1, 0)}, {2}, 3},  // no two points after
      {false, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 1, 0)}, {1}, 3},
      {false, {OdGePoint3d(0, 0, 0)}, {}, 0},
  };
  for (const Case& c : cases) {
    Work work;
    GlobalStruct& g = TheGlobalStruct();
    (c.catalogue ? g.vertices : g.barPoints) = c.points;
    (c.catalogue ? g.arcIndices : g.arcStarts) = c.arcs;
    BarDialogParams r;
    double start = -1, end = -1;
    OdGePoint3dArray list;
    EXPECT_TRUE(c.catalogue ? PreviewCatalogueShape(PreviewFrame(), &r, start, end, list, false, false)
                            : PreviewEnteredBar(PreviewFrame(), &r, start, end, list, false, OdDbObjectId(), false));
    EXPECT_EQ(static_cast<int>(list.length()), c.expected) << c.catalogue << " " << c.points.length();
    if (c.expected > 0) EXPECT_EQ(list.last(), c.points.last());
    if (c.points.length() < 2) EXPECT_EQ(start, -1);
  }
}

TEST(PreviewLines, EndAngles) {
  const OdGePoint3dArray straight = {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0)};
  double start = -1, end = -1;
  BarStartAngle(straight, {}, {}, start, false, false, OdGeMatrix3d::kIdentity);
  BarEndAngle(straight, {}, {}, end, false, false, OdGeMatrix3d::kIdentity);
  EXPECT_NEAR(start, kPi / 2, 1e-12);
  EXPECT_NEAR(end, 3 * kPi / 2, 1e-12);
  // A zero direction falls through to the geometry; a given one is reversed.
  BarStartAngle(straight, {OdGeVector3d()}, {}, start, false, false, OdGeMatrix3d::kIdentity);
  EXPECT_NEAR(start, kPi / 2, 1e-12);
  BarStartAngle(straight, {OdGeVector3d(1, 0, 0)}, {}, start, false, false, OdGeMatrix3d::kIdentity);
  EXPECT_NEAR(start, kPi, 1e-12);
  // An arc at the start points to its centre.
  const OdGePoint3dArray arc = {OdGePoint3d(-1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(1, 0, 0)};
  BarStartAngle(arc, {}, {0}, start, false, false, OdGeMatrix3d::kIdentity);
  EXPECT_NEAR(start, 0.0, 1e-12);
  BarStartAngle({OdGePoint3d()}, {}, {}, start, false, false, OdGeMatrix3d::kIdentity);
  EXPECT_EQ(start, 0.0);
}

TEST(PreviewLines, RingsSpringsAndStirrups) {
  Work work;
  TheGlobalStruct().curveDiameter = 80;
  TheGlobalStruct().fixedInsertPoint = OdGePoint3d(0, 0, 0);
  BarDialogParams r;
  double start = 0, end = 0;
  OdGePoint3dArray ring;
  EXPECT_TRUE(PreviewRing(PreviewFrame(), &r, start, end, ring));
  ASSERT_EQ(ring.length(), 51u);
  EXPECT_TRUE(ring.first().isEqualTo(ring.last()));

  struct Case {
    double diameter, pitch, length;
    int expected;
  } cases[] = {
      // base, zone start and six pairs (t = 0 ... 100), then two empty zones: a start and a pair each
      {80, 10, 100, 1 + 1 + 12 + 3 + 3},
      // a step that cannot move on: every zone is one pair at its end
      {0, 0, 100, 1 + 3 + 3 + 3},
      // a zone of far more steps than a preview shows (a damaged drawing): one pair at its end
      {80, 10, 1e12, 1 + 3 + 3 + 3},
  };
  for (const Case& c : cases) {
    TheGlobalStruct().curveDiameter = c.diameter;
    r.sideLengths[1] = r.sideLengths[2] = r.sideLengths[3] = c.pitch;
    r.sideLengths[4] = c.length;
    r.sideLengths[5] = r.sideLengths[6] = 0;
    OdGePoint3dArray spring;
    EXPECT_TRUE(PreviewSpringSide(PreviewFrame(), &r, start, end, spring));
    EXPECT_EQ(static_cast<int>(spring.length()), c.expected) << c.diameter;
    EXPECT_EQ(r.sideLengths[7], c.length);
    EXPECT_NEAR(spring[spring.length() - 3].y - spring[1].y, c.length, 1e-9 * c.length) << c.diameter;
  }

  // The pair's outline needs four points.
  TheGlobalStruct().vertices = {OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(2, 1, 0)};
  OdGePoint3dArray pair;
  start = end = 7;
  EXPECT_FALSE(PreviewStirrupPair(PreviewFrame(), &r, start, end, pair, false, false));
  EXPECT_TRUE(pair.isEmpty());
  EXPECT_EQ(start, 7);
  EXPECT_FALSE(PreviewDoubleStirrup(PreviewFrame(), &r, start, end, pair, false, false));
  TheGlobalStruct().vertices.append(OdGePoint3d(2, 0, 0));
  EXPECT_TRUE(PreviewStirrupPair(PreviewFrame(), &r, start, end, pair, false, false));
  EXPECT_EQ(pair.length(), 5u);
  EXPECT_EQ(pair.first(), pair.last());
  pair.clear();
  EXPECT_TRUE(PreviewDoubleStirrup(PreviewFrame(), &r, start, end, pair, false, false));
  EXPECT_EQ(pair.length(), 9u);
}
