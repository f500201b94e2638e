// Shape types 6 and 7: cranked bars of four vertices through the hub.
#include <cmath>

#include "ShapeTypesCranked.h"
#include "definition_env.h"
#include "shape_case.h"

using namespace shape_case;

namespace {

constexpr double kQuarterPi = M_PI / 4;
constexpr double k = 0.7071067811865476;

// Legs 1000 and 800, crank run 400, height 300, angle 45 degrees, upper vertex 200 from P3, crank 1500
// from P1; a face P1P2 4000 long and the far face 500 above it.
Input Type6(XY p3 = {2000, 500}) {
  return Input{6, 12, 0, {50, 30, 60, 40}, {1000, 400, 300, 800, kQuarterPi, 200, 1500}, {{0, 0}, {4000, 0}, p3}};
}

// An inclined face P2P3 falling at 45 degrees and a face P6P7 rising at 45 degrees.
Input Type7() {
  return Input{7, 12, 0, {50, 30, 35, 40, 60, 45, 25}, {600, 400, 300, 700, kQuarterPi},
               {{0, 0}, {2000, 0}, {2400, -400}, {4000, -400}, {0, 0}, {2000, 300}, {2500, 800}, {4000, 1200}}};
}

}  // namespace

TEST(ShapeTypesCrank, Type6Examples) {
  Input negative = Type6();
  negative.dims[1] = -30;
  const std::vector<Entry> usual{{0, 1, 46}, {0, 0, 0}, {0, -1, 36}};
  RunExamples(
      {
          {"row 0", Type6(), 0, {{50, 454}, {1050, 454}, {1468, 36}, {3940, 36}}, usual, 50, 60},
          {"row 1", Type6(), 1, {{50, 454}, {2722, 454}, {3140, 36}, {3940, 36}}, usual, 50, 60},
          {"row 2", Type6(), 2, {{1200, 454}, {2200, 454}, {2618, 36}, {3418, 36}}, usual, 0, 0},
          {"row 12", Type6(), 12, {{1200, 454}, {2200, 454}, {2618, 36}, {3418, 36}}, usual, 0, 0},
          {"row 3", Type6(), 3, {{50, 454}, {1291, 454}, {1709, 36}, {3940, 36}}, usual, 50, 60},
          {"row 4", Type6(), 4, {{50, 454}, {1050, 454}, {3140, 36}, {3940, 36}}, usual, 50, 60},
          {"row 7", Type6(), 7, {{50, 336}, {1050, 336}, {1450, 36}, {3940, 36}}, {{0, 0, 0}, {0, 0, 0}, {0, -1, 36}},
           50, 60},
          {"row 10", Type6(), 10, {{1722, 454}, {2722, 454}, {3140, 36}, {3940, 36}}, usual, 0, 60},
          {"row 11", Type6(), 11, {{1200, 454}, {2200, 454}, {2600, 36}, {3400, 36}}, usual, 0, 0},
          {"row 14", Type6(), 14, {{50, 454}, {1291, 454}, {1709, 36}, {2509, 36}}, usual, 50, 0},
          // P3 on the right of P1 -> P2: the crank turns towards it and the bar is the mirror image.
          {"mirrored", Type6({2000, -500}), 0, {{50, -454}, {1050, -454}, {1468, -36}, {3940, -36}},
           {{0, -1, 46}, {0, 0, 0}, {0, 1, 36}}, 50, 60},
          {"D[1] -30", negative, 4, {{50, 454}, {1050, 454}, {3140, -36}, {3940, -36}},
           {{0, 1, 46}, {0, 0, 0}, {0, -1, -36}}, 50, 60},
      },
      1e-9);
}

TEST(ShapeTypesCrank, Type6ScaledKeepsTheCrankPointAsEntered) {
  // Scale 2: the hub doubles the dimensions and the diameter; the lengths are scaled here, all but
  // the distance of the crank point from P1.
  ScratchDrawing drawing;
  Input in = Type6();
  in.dims = {25, 15, 30, 20};
  in.outer = 1;
  BarDialogParams r = Record(in, 3);
  r.cutViewId = CutViewOfScale(drawing.get(), 2.0);
  ASSERT_TRUE(Solve(r));
  ExpectVertices({{50, 448}, {1297, 448}, {1703, 42}, {3940, 42}});
  ExpectCovers({{0, 1, 26}, {0, 0, 0}, {0, -1, 21}});
  EXPECT_EQ(r.startCover, 25);
  EXPECT_EQ(r.endCover, 30);
}

TEST(ShapeTypesCrank, EveryRowOfType6) {
  const RowSet start{0, 1, 3, 4, 5, 6, 7, 8, 9, 14}, end{0, 1, 3, 4, 7, 8, 9, 10, 13}, free{7, 8, 9};
  ExpectEveryRow(Type6(), 14, u"C2", 6, [&](int32_t row) {
    return RowFacts{4, start.count(row) ? 50.0 : 0.0, end.count(row) ? 60.0 : 0.0, free.count(row) ? "00c" : "c0c"};
  });
  // A crank along the legs: the rows that meet along u fail.
  Input flat = Type6();
  flat.lengths[4] = M_PI;
  ExpectFailingRows(flat, 14, {0, 1, 2, 3, 5, 9, 10, 12, 13, 14});
}

TEST(ShapeTypesCrank, Type7Examples) {
  const Entry down{0, -1, 46}, up{0, 1, 36}, inclined{-k, -k, 41}, inclined2{-k, k, 31};
  const std::vector<XY> viaP2P3{{50, 36}, {2021.98, 36}, {2411.98, -354}, {3940, -354}};
  RunExamples(
      {
          {"row 0", Type7(), 0, viaP2P3, {{0, -1, 36}, inclined, down}, 50, 60},
          // The same bar here (T equals r); the end cover stays unwritten.
          {"row 7", Type7(), 7, viaP2P3, {up, inclined, down}, 50, 0},
          {"row 8", Type7(), 8, {{1421.98, 36}, {2021.98, 36}, {2411.98, -354}, {3940, -354}}, {up, inclined, down}, 0,
           60},
          {"row 2", Type7(), 2, {{50, 36}, {1779.84, 36}, {2892.84, 1149}, {3940, 1149}}, {up, inclined2, {0, 1, 51}},
           50, 60},
          {"row 11", Type7(), 11, {{50, 36}, {1779.84, 36}, {2892.84, 1149}, {3592.84, 1149}},
           {up, inclined2, {0, 1, 51}}, 50, 0},
          {"row 13", Type7(), 13, {{50, 36}, {1779.84, 36}, {1389.84, -354}, {2089.84, -354}}, {up, inclined2, down},
           50, 0},
          {"row 4", Type7(), 4, {{50, 36}, {650, 36}, {1050, -264}, {1750, -264}}, {up, {0, 0, 0}, {0, 0, 0}}, 50, 0},
          {"row 5", Type7(), 5, {{50, 36}, {650, 36}, {1050, -364}, {1750, -364}}, {up, {0, 0, 0}, {0, 0, 0}}, 50, 0},
          {"row 6", Type7(), 6, {{50, 36}, {650, 36}, {950, -264}, {1650, -264}}, {up, {0, 0, 0}, {0, 0, 0}}, 50, 0},
      },
      0.005);
}

TEST(ShapeTypesCrank, EveryRowOfType7) {
  const RowSet start{0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 16, 17}, end{0, 1, 2, 3, 8, 10, 12, 14},
      free{4, 5, 6, 15, 16, 17};
  ExpectEveryRow(Type7(), 17, u"C2", 6, [&](int32_t row) {
    return RowFacts{4, start.count(row) ? 50.0 : 0.0, end.count(row) ? 60.0 : 0.0, free.count(row) ? "c00" : "ccc"};
  });
  // Rows 15, 16 and 17 build the bars of rows 4, 5 and 6.
  for (int32_t row : {4, 5, 6}) {
    BarDialogParams r = Record(Type7(), row);
    ASSERT_TRUE(Solve(r));
    const OdGePoint3dArray bar = TheGlobalStruct().vertices;
    r = Record(Type7(), row + 11);
    ASSERT_TRUE(Solve(r));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(TheGlobalStruct().vertices[i].isEqualTo(bar[i])) << row;
  }

  Input flat = Type7();
  flat.lengths[4] = M_PI;
  ExpectFailingRows(flat, 17, {6, 17});
  Input along = Type7();
  along.picks[2] = {2400, 0};
  ExpectFailingRows(along, 17, {0, 1, 7, 8, 9, 10});
}

TEST(ShapeTypesCrank, GeneratorsSitInTheirSlots) {
  EXPECT_EQ(GetShapeGenerator(6), SolveType6);
  EXPECT_EQ(GetShapeGenerator(7), SolveType7);
}
