// The hub's scaling, dispatch, failure paths and trimming, and the generators of types 1, 2, 14 and 200.
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "BarDialogParams.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "definition_env.h"
#include "shape_slot.h"

// The anchor part as the dialog library lays it out inside the record.
static_assert(offsetof(BarDialogParams, anchor) + offsetof(BarAnchorParams, anchorAngle) == 152);
// Each sum adds the anchor part's offset in the record to the member's offset inside that part. A
// member inserted or resized ahead of one of them stops the build here, before a test could read a
// wrong field.
static_assert(offsetof(BarDialogParams, anchor) + offsetof(BarAnchorParams, anchorLength) == 160);
static_assert(offsetof(BarDialogParams, anchor) + offsetof(BarAnchorParams, anchorLengthFactor) == 168);
static_assert(offsetof(BarDialogParams, anchor) + offsetof(BarAnchorParams, anchorBendValue) == 176);
// The side lengths start 160 bytes before the shape dimensions, so resizing the first array moves
// the second and fails this check.
static_assert(offsetof(BarDialogParams, sideLengths) == 224 && offsetof(BarDialogParams, shapeDims) == 384);

namespace {

struct Pt {
  double x, y;
};

// Values fill both arrays from index 0, and whatever is not given keeps the record's default. The
// tests count on that when they expect an untouched side length to read 0.
BarDialogParams Record(int32_t type, int32_t row, double d, std::initializer_list<double> dims,
                       std::initializer_list<double> lengths = {}, int32_t outer = 0) {
  BarDialogParams r;
  r.shapeType = type;
  r.shapeRow = row;
  r.diameter = d;
  r.outerDimensions = outer;
  int i = 0;
  for (double v : dims) r.shapeDims[i++] = v;
  i = 0;
  for (double v : lengths) r.sideLengths[i++] = v;
  return r;
}

// Overwrites only as many reference points as it is given. The picks live in the global struct and
// stay for later calls, so each test sets its own before solving.
void Picks(std::initializer_list<Pt> points) {
  int i = 0;
  for (const Pt& p : points) TheGlobalStruct().refPoints[i++] = OdGePoint3d(p.x, p.y, 0.0);
}

// The count must match exactly, so a vertex left over from trimming fails too. A failed ASSERT
// leaves only this helper, and the calling test runs on.
void ExpectVertices(std::initializer_list<Pt> expected) {
  const GlobalStruct& g = TheGlobalStruct();
  ASSERT_EQ(g.vertices.length(), expected.size());
  int i = 0;
  for (const Pt& p : expected) {
    EXPECT_NEAR(g.vertices[i].x, p.x, 1e-9) << "vertex " << i;
    EXPECT_NEAR(g.vertices[i].y, p.y, 1e-9) << "vertex " << i;
    ++i;
  }
}

void ExpectCover(int i, double x, double y, double dist) {
  const GlobalStruct& g = TheGlobalStruct();
  // The cast turns a negative index into a huge one, so it fails here before the array is read.
  ASSERT_LT(static_cast<unsigned>(i), g.coverDirs.length());
  EXPECT_TRUE(g.coverDirs[i].isEqualTo(OdGeVector3d(x, y, 0.0), OdGeTol(1e-9)))
      << g.coverDirs[i].x << " " << g.coverDirs[i].y;
  EXPECT_NEAR(g.coverDists[i], dist, 1e-9);
}

int g_calls = 0;
BarDialogParams g_seen;
// Stands in for a real generator: it copies the record as the hub hands it over, before changing
// anything, then returns three vertices with one cover entry for each of the two segments. The
// distances 1 and 2 differ so that a test can tell which entry survived trimming.
bool Recording(BarDialogParams& work) {
  ++g_calls;
  g_seen = work;
  GlobalStruct& g = TheGlobalStruct();
  for (int i = 0; i < 3; ++i) g.vertices.append(g.refPoints[i]);
  g.coverDirs.append(OdGeVector3d::kYAxis);
  g.coverDirs.append(OdGeVector3d::kXAxis);
  g.coverDists.append(1.0);
  g.coverDists.append(2.0);
  g.arcIndices.append(1);
  work.startCover = 11.0;
  work.endCover = 12.0;
  // A marker that shows whether the hub copies side lengths back to the caller.
  work.sideLengths[3] = 99.0;
  return true;
}
// Leaves a vertex, a cover and a side length behind before answering false, so the tests can see
// which of these partial results reach the caller.
bool Failing(BarDialogParams& work) {
  TheGlobalStruct().vertices.append(OdGePoint3d(1, 2, 3));
  work.startCover = 5.0;
  work.sideLengths[1] = 42.0;
  return false;
}
bool Throwing(BarDialogParams&) { throw std::runtime_error("kit error"); }
// Answers true, so the refusal the test expects has to come from the hub, which must notice the
// NaN coordinate.
bool NotFinite(BarDialogParams&) {
  TheGlobalStruct().vertices.append(OdGePoint3d(NAN, 0, 0));
  TheGlobalStruct().vertices.append(OdGePoint3d(1, 0, 0));
  AppendNoCover();
  return true;
}


const Pt kP1{0, 0}, kP2{1000, 0}, kP3{500, 400};

}  // namespace

TEST(ShapeHub, RefusesNullUnknownTypesAndEmptySlots) {
  Picks({kP1, kP2, kP3});
  BarDialogParams r = Record(1, 0, 12, {25, 30, 35});
  // Two vertices have to be in the lists first; otherwise the null call below could not show that
  // it leaves them alone.
  ASSERT_TRUE(SolveTypeShape(&r));
  // A null record leaves the previous bar in place.
  EXPECT_FALSE(SolveTypeShape(nullptr));
  EXPECT_EQ(TheGlobalStruct().vertices.length(), 2u);
  for (int32_t type : {0, 22, 49, 70, 99, 124, 199, 201, 1000, 1003, -1}) {
    BarDialogParams bad = Record(type, 0, 12, {25, 30, 35});
    EXPECT_FALSE(SolveTypeShape(&bad)) << type;
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 0u) << type;
    EXPECT_EQ(SetShapeGenerator(type, Recording), nullptr) << type;
    EXPECT_EQ(GetShapeGenerator(type), nullptr) << type;
  }
  // A catalogue type whose slot is empty answers false.
  const ShapeGenerator held = SetShapeGenerator(123, nullptr);
  BarDialogParams empty = Record(123, 0, 12, {});
  EXPECT_FALSE(SolveTypeShape(&empty));
  // The slot table outlives this test, so the held generator goes back for whatever runs next.
  SetShapeGenerator(123, held);
}

// Only slot 1002 is filled, yet type 56 is expected to reach the same generator. Half the diameter
// is stored only with outer dimensions: 10 gives 5, and without them 0.
TEST(ShapeHub, ScalesCopiesBackAndTrims) {
  Slot slot(1002, Recording);
  GlobalStruct& g = TheGlobalStruct();
  struct Case {
    int32_t type;
    int32_t outer;
    double scale;  // the scale left by an earlier call (no cut view here: always 1)
    double expectedHalf;
  };
  const Case cases[] = {{56, 1, 1.0, 5.0}, {1002, 0, 1.0, 0.0}, {56, 1, 0.0, 5.0}, {56, 1, -3.0, 5.0}};
  for (const Case& c : cases) {
    // Plants a stale scale, even 0 or negative, which the hub must replace with 1 before it uses
    // it.
    g.scaleFactor = c.scale;
    Picks({{0, 0}, {0, 0}, {100, 0}});  // a first segment of length 0 is trimmed
    BarDialogParams r = Record(c.type, 0, 10, {3, 4}, {}, c.outer);
    g_calls = 0;
    ASSERT_TRUE(SolveTypeShape(&r)) << c.type;
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g.scaleFactor, 1.0);
    EXPECT_EQ(g.halfDiameter, c.expectedHalf);
    EXPECT_EQ(g_seen.shapeDims[0], 3.0);
    EXPECT_EQ(g_seen.startCover, 0.0);
    EXPECT_EQ(r.startCover, 11.0);
    EXPECT_EQ(r.endCover, 12.0);
    EXPECT_EQ(r.sideLengths[3], 0.0);  // only types 103 and 104 take side lengths back
    ExpectVertices({{0, 0}, {100, 0}});
    ASSERT_EQ(g.coverDists.length(), 1u);
    // Distance 2 remains, so the entry of the trimmed first segment went with its vertex. The arc
    // index drops from 1 to 0 for the same reason.
    EXPECT_EQ(g.coverDists[0], 2.0);
    ASSERT_EQ(g.arcIndices.length(), 1u);
    EXPECT_EQ(g.arcIndices[0], 0);
  }
}

TEST(ShapeHub, FailuresKeepTheCallersCovers) {
  Picks({kP1, kP2, kP3});
  const ShapeGenerator failing[] = {Failing, Throwing, NotFinite};
  for (ShapeGenerator gen : failing) {
    for (int32_t type : {50, 103}) {
      Slot slot(type, gen);
      BarDialogParams r = Record(type, 0, 10, {});
      r.startCover = 7.0;
      EXPECT_FALSE(SolveTypeShape(&r));
      // The caller's 7 must survive although Failing wrote 5 into the working record.
      EXPECT_EQ(r.startCover, 7.0);
      // The spring types take the generator's side lengths even when it failed.
      EXPECT_EQ(r.sideLengths[1], gen == Failing && type == 103 ? 42.0 : 0.0);
    }
  }
}

TEST(ShapeHub, FrameOfCoincidentPicksIsZeroNotNaN) {
  const ShapeFrame f = StandardShapeFrame(OdGePoint3d(5, 5, 0), OdGePoint3d(5, 5, 0), OdGePoint3d(9, 9, 0));
  EXPECT_TRUE(f.x.isZeroLength());
  EXPECT_TRUE(f.y.isZeroLength());
  EXPECT_EQ(f.w, 0.0);
  // P3 on the line: w 0 and y zero.
  const ShapeFrame g = StandardShapeFrame(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(3, 0, 0));
  EXPECT_EQ(g.w, 0.0);
  EXPECT_TRUE(g.y.isZeroLength());
  // Half the diameter is added away from the line on the side of the sign: -30 - 6 = -36. Zero
  // counts as positive and gives 6.
  EXPECT_EQ(AxisOffset(-30, 12), -36.0);
  EXPECT_EQ(AxisOffset(0, 12), 6.0);
}

TEST(ShapeTypes, StraightAndL) {
  Picks({kP1, kP2, kP3});
  BarDialogParams r = Record(1, 0, 12, {25, 30, 35, 40});
  ASSERT_TRUE(SolveTypeShape(&r));
  // With d = 12 the axis lies at 30 + 6 = 36, and the end at 1000 - 35 = 965.
  ExpectVertices({{25, 36}, {965, 36}});
  ExpectCover(0, 0, -1, 36);
  EXPECT_EQ(r.startCover, 25.0);
  EXPECT_EQ(r.endCover, 35.0);
  EXPECT_EQ(std::u16string(TheGlobalStruct().shapeCode), u"A1");
  EXPECT_EQ(TheGlobalStruct().shapeNumber, 1);

  // The negative cover puts the bar on the other side of the line. The cover direction stays the
  // same and the distance turns negative instead.
  r = Record(1, 1, 12, {25, -30}, {0});
  ASSERT_TRUE(SolveTypeShape(&r));
  ExpectVertices({{25, -36}, {25, -36}});  // two vertices are never trimmed
  ExpectCover(0, 0, -1, -36);
  EXPECT_EQ(r.endCover, 0.0);

  r = Record(2, 0, 12, {25, 30, 35, 40});
  ASSERT_TRUE(SolveTypeShape(&r));
  // The upright leg stands at 25 + 6 = 31 and stops 40 below P3, at 400 - 40 = 360. That 40 is the
  // start cover.
  ExpectVertices({{31, 360}, {31, 36}, {965, 36}});
  ExpectCover(0, -1, 0, 31);
  ExpectCover(1, 0, -1, 36);
  EXPECT_EQ(r.startCover, 40.0);
  EXPECT_EQ(r.endCover, 35.0);
  EXPECT_EQ(TheGlobalStruct().shapeNumber, 2);

  struct Row {
    int32_t row;
    Pt v0, v2;
    double start, end;
  };
  // A leg set by length reports cover 0 at its end. Outer dimensions take off half a diameter: 36
  // + 300 - 6 = 330 and 31 + 500 - 6 = 525.
  const Row rows[] = {{1, {31, 330}, {525, 36}, 0, 0},
                      {2, {31, 360}, {525, 36}, 40, 0},
                      {3, {31, 330}, {965, 36}, 0, 35}};
  for (const Row& row : rows) {
    r = Record(2, row.row, 12, {25, 30, 35, 40}, {300, 500}, 1);
    ASSERT_TRUE(SolveTypeShape(&r)) << row.row;
    ExpectVertices({row.v0, {31, 36}, row.v2});
    EXPECT_EQ(r.startCover, row.start) << row.row;
    EXPECT_EQ(r.endCover, row.end) << row.row;
  }
  // Rows just past the last one of each type, and a negative row, must be refused with empty
  // lists.
  for (auto [type, row] : {std::pair{1, 2}, {1, -1}, {2, 4}, {14, 3}}) {
    r = Record(type, row, 12, {25, 30});
    EXPECT_FALSE(SolveTypeShape(&r)) << type << " " << row;
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 0u);
  }
}

TEST(ShapeTypes, Cranked) {
  Picks({{0, 0}, {1000, 0}, {1000, 500}});
  struct Row {
    int32_t row;
    int32_t outer;
    std::vector<Pt> v;
    double start;
  };
  // In rows 0 and 1 the slope ends at x = 1000, where P2 and P3 lie, and starts 200 before it; row
  // 1 then counts 300 back to 500. Row 2 adds its lengths from the start cover: 50, 350, 550, 950.
  // Outer dimensions take a whole diameter off the rise, so 175 becomes 165.
  const Row rows[] = {{0, 0, {{50, 25}, {800, 25}, {1000, 175}, {1400, 175}}, 50},
                      {1, 0, {{500, 25}, {800, 25}, {1000, 175}, {1400, 175}}, 0},
                      {2, 0, {{50, 25}, {350, 25}, {550, 175}, {950, 175}}, 50},
                      {2, 1, {{50, 25}, {350, 25}, {550, 165}, {950, 165}}, 50}};
  for (const Row& row : rows) {
    BarDialogParams r = Record(14, row.row, 10, {50, 20}, {300, 200, 400, 150}, row.outer);
    ASSERT_TRUE(SolveTypeShape(&r)) << row.row;
    const GlobalStruct& g = TheGlobalStruct();
    ASSERT_EQ(g.vertices.length(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(g.vertices[i].x, row.v[i].x, 1e-9) << row.row << " " << i;
      EXPECT_NEAR(g.vertices[i].y, row.v[i].y, 1e-9) << row.row << " " << i;
    }
    ExpectCover(0, 0, -1, 25);
    ExpectCover(1, 0, 0, 0);
    ExpectCover(2, 0, 0, 0);
    EXPECT_EQ(r.startCover, row.start);
    EXPECT_EQ(r.endCover, 0.0);
    EXPECT_EQ(std::u16string(g.shapeCode), u"T4");
    // The shape number is the catalogue's own and differs from the record's type, 14.
    EXPECT_EQ(g.shapeNumber, 12);
  }
  // P1, P2 and P3 on one line: the slope never meets the runs.
  Picks({{0, 0}, {1000, 0}, {2000, 0}});
  for (int32_t row : {0, 1}) {
    BarDialogParams r = Record(14, row, 10, {50, 20}, {300, 200, 400, 150});
    EXPECT_FALSE(SolveTypeShape(&r));
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 0u);
  }
  // Row 2 adds up lengths from the start and needs no intersection, so the same picks still give a
  // bar.
  BarDialogParams r = Record(14, 2, 10, {50, 20}, {300, 200, 400, 150});
  EXPECT_TRUE(SolveTypeShape(&r));
}

TEST(ShapeTypes, FromDefinitionZeroNeedsIt) {
  ScratchDrawing drawing;
  // Dimensions alone do not give this type a bar: the call answers false and leaves no vertices.
  BarDialogParams r = Record(200, 5, 12, {25, 30});
  EXPECT_FALSE(SolveTypeShape(&r));
  EXPECT_EQ(TheGlobalStruct().vertices.length(), 0u);
}
