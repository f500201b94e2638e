// The sides of the catalogue's pictures: the fixed tables, the appended end directions, and that every
// offered side points inside what its type's generator produces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BarGeometry.h"
#include "CatalogueSides.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "definition_env.h"
#include "stirrup_cases.h"

TEST(CatalogueSides, Tables) {
  const struct {
    int32_t type, side, direction, vertex;
    bool traced;
  } cases[] = {
      {1, 0, 1, 0, false},    {1, 1, 0, 1, false},   {1, 2, 2, 1, false},   {1, 3, 0, 0, false},
      {66, 0, 0, 0, false},   {66, 2, 0, 0, false},  {57, 0, 0, 0, true},   {57, 4, 0, 4, true},
      {58, 5, 0, 5, true},    {58, 6, 0, 0, true},   {12, 0, 7, 0, false},   {120, 5, 0, 0, false}, {120, 0, 5, 0, false}, {118, 2, 4, 5, false},
      {103, 5, 0, 0, false},  {5, 6, 0, 0, false},   {5, -1, 0, 0, false},  {115, 0, 0, 0, true},
      {121, 1, 0, 0, true},   {123, 0, 0, 0, true},  {1001, 0, 0, 0, true}, {999, 2, 0, 0, true},
      // Type 7's end cover (K5) along the end direction, from the last of its four vertices.
      {7, 4, 4, 3, false},    {7, 0, 3, 0, false},
  };
  // The closed stirrups' sides are their segments and vertices in order.
  for (int32_t type : {50, 51, 52, 56})
    for (int32_t side = 0; side <= 3; ++side) {
      EXPECT_EQ(SideDirectionIndex(type, side), side) << type;
      EXPECT_EQ(SideVertexIndex(type, side), side) << type;
    }
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " side " << c.side);
    ClearDebugTrace();
    EXPECT_EQ(SideDirectionIndex(c.type, c.side), c.direction);
    const char16_t* trace = LastDebugTrace();
    if (c.traced) {
      ASSERT_NE(trace, nullptr);
      EXPECT_EQ(std::u16string(trace), u"Bad type shape");
    } else {
      EXPECT_TRUE(trace == nullptr || *trace == u'\0');
    }
    ClearDebugTrace();
    EXPECT_EQ(SideVertexIndex(c.type, c.side), c.vertex);
    EXPECT_TRUE(LastDebugTrace() == nullptr || *LastDebugTrace() == u'\0');
  }
}

TEST(CatalogueSides, EndDirections) {
  GlobalStruct& g = TheGlobalStruct();
  const struct {
    int32_t type;
    std::vector<Pt> points;
    std::vector<int32_t> arcs;
    OdGeVector3d start, end;
  } cases[] = {
      {1, {{0, 0}, {300, 0}}, {}, {-1, 0, 0}, {1, 0, 0}},
      {67, {{0, 0}, {0, 200}, {100, 200}}, {}, {0, -1, 0}, {1, 0, 0}},
      {66, {{0, 0}, {300, 0}}, {}, {0, -1, 0}, {0, 0, 0}},
      {103, {}, {}, {0, 0, -1}, {0, 0, 0}},
      {104, {{0, 0}, {300, 0}}, {}, {0, 0, -1}, {0, 0, 0}},
      {50, {{0, 0}}, {}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    g.vertices.setLogicalLength(0);
    g.arcIndices.setLogicalLength(0);
    g.coverDirs.setLogicalLength(0);
    for (const Pt& p : c.points) g.vertices.append(OdGePoint3d(p.x, p.y, p.z));
    for (int32_t i : c.arcs) g.arcIndices.append(i);
    g.coverDirs.append(OdGeVector3d(9, 9, 9));
    BarDialogParams r;
    r.shapeType = c.type;
    EXPECT_TRUE(AppendEndCoverDirections(&r));
    ASSERT_EQ(g.coverDirs.length(), 3u);
    EXPECT_TRUE(g.coverDirs[1].isEqualTo(c.start)) << g.coverDirs[1].x << " " << g.coverDirs[1].y;
    EXPECT_TRUE(g.coverDirs[2].isEqualTo(c.end));
  }
  EXPECT_FALSE(AppendEndCoverDirections(nullptr));
  EXPECT_EQ(g.coverDirs.length(), 3u);
}

// Every offered side of a type with a generator points into the lists that the type's widest row
// produces, so the cover selection never reads past them. Rings and springs append no vertex; their
// sides all answer 0.
TEST(CatalogueSides, SidesLieInsideTheGeneratedLists) {
  ScratchDrawing drawing;
  const std::vector<Pt> picks = {{0, 0},     {1000, 0},  {1000, 600}, {0, 600},
                                 {200, 300}, {800, 300}, {500, 100},  {500, 500}};
  const int32_t types[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,  17,  18,  19,
                           20, 50, 51, 52, 53, 54, 55, 56, 59, 60, 61, 62, 63, 64, 65, 101, 102, 105, 106,
                           107, 108, 109, 110, 111, 112, 113, 114, 116, 117, 118, 119, 120};
  GlobalStruct& g = TheGlobalStruct();
  for (int32_t type : types) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    if (GetShapeGenerator(type) == nullptr) continue;
    unsigned vertices = 0, directions = 0;
    // The fifth size is an angle for some types and a length for others.
    for (double fifth : {2.4, 250.0})
      for (int32_t row = 0; row <= 16; ++row) {
        PickPoints(picks);
        BarDialogParams r = RecordOf({.what = "", .type = type, .row = row,
                                      .sizes = {300, 200, 150, 100, fifth, 100, 100, 100},
                                      .covers = {25, 25, 25, 25, 25, 25}});
        if (!SolveTypeShape(&r)) continue;
        AppendEndCoverDirections(&r);
        vertices = std::max(vertices, g.vertices.length());
        directions = std::max(directions, g.coverDirs.length());
      }
    ASSERT_GT(vertices, 0u) << "no row was produced";
    for (int32_t side = 0; side <= 5; ++side) {
      EXPECT_LT(static_cast<unsigned>(SideDirectionIndex(type, side)), directions) << "side " << side;
      EXPECT_LT(static_cast<unsigned>(SideVertexIndex(type, side)), vertices) << "side " << side;
    }
  }
}
