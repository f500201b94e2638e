// Every row of every bent catalogue type through the hub: the lists agree, rows outside the table and
// lines that do not meet are refused.
#include <algorithm>
#include <cmath>

#include "bent_shapes.h"
#include "shape_slot.h"

namespace {

using namespace bent;

// The last row is included: 15 gives the sixteen rows 0 to 15, and -1 gives none.
std::vector<int32_t> AllRows(int32_t last) {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r <= last; ++r) rows.push_back(r);
  return rows;
}

// Both tests walk the same table, so an entry has to satisfy both: its own picks must solve in
// each row tried, and coinciding picks must be refused in the rows of needMeet and solved in the
// others.
struct Type {
  int32_t type;
  int32_t lastRow;  // -1: the type reads no row
  std::vector<Xy> picks;
  Bar bar;
  std::vector<int32_t> arcs;  // for type 12 those of the oval; the circle has {1}
  const char16_t* code;
  int32_t number;
  std::vector<int32_t> needMeet;  // rows refused when every pick is one point; for type 20 rows to try

  // AllRows(-1) would be empty and type 20 would pass without a single run, so its rows come from
  // needMeet. Rows -5 and 99 have to behave there just like row 0.
  std::vector<int32_t> rows() const { return lastRow < 0 ? needMeet : AllRows(lastRow); }
  BarDialogParams record(int32_t row) const {
    // The row 0 written in the table's bars is replaced here, on a copy, so the entry can serve
    // the next row.
    Bar b = bar;
    b.row = row;
    return b.record();
  }
  std::string what(int32_t row) const { return "type " + std::to_string(type) + " row " + std::to_string(row); }
};

std::vector<Type> Types() {
  const std::vector<Xy> corner = {{-100, 0}, {0, 0}, {0, -100}, {400, 300}};
  const std::vector<Xy> line = {{0, 0}, {1000, 0}, {0, 300}};
  const std::vector<Xy> frame = {{0, 0}, {0, 10}, {1000, 10}, {1000, 0}, {300, 500}, {700, 500}};
  return {
      {10, 15, {{0, 0}, {100, 0}, {100, 0}, {100, -100}, {0, 10}, {100, 10}, {100, 0}, {100, -100}},
       {10, 0, {30, 20, 20, 40, 20, 20}, {10, 0, 50, 50}}, {1}, u"E2", 8, AllRows(15)},
      {11, 14, line, {11, 0, {50, 30, 50, 30}, {200, 100, 250, 300, M_PI / 4, 300, 400, 100}, 20}, {}, u"T1", 9,
       {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {12, 9, corner, {12, 0, {30, 20, 20, 40, 20, 20}, {100, 80, 200, 300}}, {1, 4}, u"T2", 10, {}},
      {13, 9, corner, {13, 0, {30, 20, 20, 40, 20, 20}, {100, 80, 200, 300}}, {}, u"T3", 11, {1, 3, 4, 6, 7, 8}},
      {15, 5, line, {15, 0, {30, 30, 30}, {200, 500, 150, 100}, 20}, {}, u"T5", 13, {4, 5}},
      {16, 13,
       {{1000, 0}, {707.1068, 707.1068}, {0, 1000}, {1000, 0}, {707.1068, 707.1068}, {0, 1000}, {0, 500}, {0, 0}},
       {16, 0, {100, 30, 20, 50}, {500, 0.3, 200, 100}}, {0}, u"T6", 14, {0, 1, 2, 4, 5, 6, 7, 8, 9, 12, 13}},
      {17, 15, frame, {17, 0, {20, 30, 40, 50, 60, 70, 80}, {100, 200, 500, 300, 150}}, {1, 4}, u"T7", 15,
       {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {18, 2, {{0, 0}, {1000, 0}, {1200, 0}}, {18, 0, {20, 30, 40}, {150, 800, 600, 200}}, {2}, u"T8", 16,
       AllRows(2)},
      {19, 11, {{0, 0}, {0, 10}, {1000, 10}, {1000, 0}, {500, 400}}, {19, 0, {20, 30, 40, 50}, {600, 200, 150}},
       {1, 4, 7}, u"T9", 17, AllRows(11)},
      {20, -1, {{0, 0}, {1000, 0}}, {20, 0, {20}, {300, 100, 200}}, {2}, u"T10", 18, {-5, 0, 99}},
  };
}

// Points past the end of picks keep their earlier values: type 11 after type 10 sets points 0 to 2
// and leaves 3 to 7 alone.
void PickAll(const std::vector<Xy>& picks) {
  for (size_t i = 0; i < picks.size(); ++i) TheGlobalStruct().refPoints[i] = OdGePoint3d(picks[i].x, picks[i].y, 0);
}

void ExpectEmpty(const std::string& what) {
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(g.vertices.length(), 0u) << what;
  EXPECT_EQ(g.coverDirs.length(), 0u) << what;
  EXPECT_EQ(g.coverDists.length(), 0u) << what;
  EXPECT_EQ(g.arcIndices.length(), 0u) << what;
}

TEST(BentShapes, EveryRowGivesOneCoverPerSegmentAndItsArcs) {
  for (const Type& t : Types()) {
    PickAll(t.picks);
    for (int32_t row : t.rows()) {
      const std::string what = t.what(row);
      Boxes boxes;
      BarDialogParams r = t.record(row);
      ASSERT_TRUE(SolveTypeShape(&r)) << what;
      const GlobalStruct& g = TheGlobalStruct();
      const unsigned n = g.vertices.length();
      EXPECT_GE(n, 3u) << what;
      // n vertices bound n - 1 segments. The one is added on the left because n is unsigned and n
      // - 1 would wrap round for an empty list.
      EXPECT_EQ(g.coverDirs.length() + 1, n) << what;
      EXPECT_EQ(g.coverDists.length() + 1, n) << what;
      // Type 12 gives a circle in some rows and an oval in others, told apart by the vertex count:
      // 5 vertices mean the single arc at 1, while the oval of row 0 has 8 vertices and arcs at 1
      // and 4.
      const std::vector<int32_t> arcs = t.type == 12 && n == 5 ? std::vector<int32_t>{1} : t.arcs;
      // Stops the test on a wrong count, since the loop below indexes both lists.
      ASSERT_EQ(g.arcIndices.length(), arcs.size()) << what;
      for (size_t i = 0; i < arcs.size(); ++i) EXPECT_EQ(g.arcIndices[i], arcs[i]) << what;
      EXPECT_EQ(std::u16string(g.shapeCode), t.code) << what;
      EXPECT_EQ(g.shapeNumber, t.number) << what;
      EXPECT_EQ(boxes.count(), 0u) << what;
    }
    if (t.lastRow < 0) continue;
    // The nearest rows outside the table, -1 and 16 for type 10. Row -1 runs right after a solved
    // row has filled the lists, so finding them empty shows that a refusal also clears the
    // previous bar.
    for (int32_t row : {-1, t.lastRow + 1}) {
      const std::string what = t.what(row);
      Boxes boxes;
      BarDialogParams r = t.record(row);
      EXPECT_FALSE(SolveTypeShape(&r)) << what;
      ExpectEmpty(what);
      EXPECT_EQ(boxes.count(), 0u) << what;
    }
  }
}

TEST(BentShapes, LinesThatDoNotMeetShowOneBoxAndLeaveNothing) {
  for (const Type& t : Types()) {
    // Eight points cover the longest pick list of the table, so no point from another type can
    // make the lines meet.
    PickAll(std::vector<Xy>(8, Xy{50, 50}));
    for (int32_t row : t.rows()) {
      const std::string what = t.what(row);
      Boxes boxes;
      BarDialogParams r = t.record(row);
      // A marker value: a refused row must hand the record back with its start cover untouched.
      r.startCover = r.endCover = 3.0;
      const bool refused = std::find(t.needMeet.begin(), t.needMeet.end(), row) != t.needMeet.end();
      EXPECT_EQ(SolveTypeShape(&r), !refused) << what;
      if (refused) {
        boxes.expectNoMeet(what);
        ExpectEmpty(what);
        EXPECT_EQ(r.startCover, 3.0) << what;
      } else {
        EXPECT_EQ(boxes.count(), 0u) << what;
      }
    }
  }
}

// An arc whose second half has no length, as a huge picked arc can give.
bool ArcEndingInAPoint(BarDialogParams&) {
  GlobalStruct& g = TheGlobalStruct();
  // Vertices 1 and 2 coincide, so the last segment has length 0 and the hub trims it.
  for (double x : {0.0, 100.0, 100.0}) g.vertices.append(OdGePoint3d(x, 0, 0));
  // Two entries for the two segments of three vertices.
  AppendNoCover();
  AppendNoCover();
  g.arcIndices.append(0);
  return true;
}

TEST(BentShapes, TrimmedArcEndTakesItsArcAlong) {
  Slot slot(123, ArcEndingInAPoint);
  BarDialogParams r = Bar{123, 0}.record();
  ASSERT_TRUE(SolveTypeShape(&r));
  // The arc from vertex 0 runs through 1 to 2. With vertex 2 trimmed away it has no end, so its
  // index must go too and a plain segment of 100 remains.
  EXPECT_EQ(TheGlobalStruct().vertices.length(), 2u);
  EXPECT_EQ(TheGlobalStruct().arcIndices.length(), 0u);
}

}  // namespace
