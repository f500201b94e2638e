// Shape types 8 and 21 (lowered middle between flanges) and 9 (raised middle between legs) through the hub.
#include <cmath>

#include "ShapeTypesCranked.h"
#include "definition_env.h"
#include "shape_case.h"

using namespace shape_case;

namespace {

constexpr double kQuarterPi = M_PI / 4;

// P1P2 1000 long, the far face 300 above it; flanges 100 and 120, runs 50, bottom 400, slopes at 45
// degrees, top corners 80 from P3 and 90 from P4, mid-height points 30 from P1 and 150 from P2.
Input Type8(double side = 1) {
  return Input{8, 10, 0, {30, 25, 35, 20}, {100, 50, 400, 120, kQuarterPi, 80, 90, 30, 150},
               {{0, 0}, {1000, 0}, {100, 300 * side}, {900, 300 * side}}};
}

// Legs 200, runs 50, height 100, middle 1200, legs with half slopes 400, slopes at 45 degrees, overhang 100.
Input Type9(double side = 1) {
  return Input{9, 10, 0, {25, 35}, {200, 50, 100, 1200, 400, kQuarterPi, 100}, {{0, 0}, {1000, 0}, {0, 400 * side}}};
}

// As type 8 with the far face 400 above P1P2 and legs of 160 (last) and 150 (first).
Input Type21(double side = 1) {
  return Input{21, 10, 0, {20, 30, 40, 25}, {100, 50, 200, 120, kQuarterPi, 70, 80, 90, 150, 160, 150},
               {{0, 0}, {1000, 0}, {300, 400 * side}, {700, 400 * side}}};
}

// Every row of the far points mirrored in the x axis gives the mirror image of the bar, covers included.
void ExpectMirroredRows(Input (*input)(double), int32_t last) {
  for (int32_t row = 0; row <= last; ++row) {
    SCOPED_TRACE(row);
    BarDialogParams r = Record(input(1), row);
    ASSERT_TRUE(Solve(r));
    const GlobalStruct& g = TheGlobalStruct();
    const OdGePoint3dArray left = g.vertices;
    const OdGeVector3dArray dirs = g.coverDirs;
    const OdArray<double> dists = g.coverDists;
    BarDialogParams mirrored = Record(input(-1), row);
    ASSERT_TRUE(Solve(mirrored));
    ASSERT_EQ(g.vertices.length(), left.length());
    for (unsigned i = 0; i < left.length(); ++i) {
      EXPECT_NEAR(g.vertices[i].x, left[i].x, 1e-9) << "V" << i;
      EXPECT_NEAR(g.vertices[i].y, -left[i].y, 1e-9) << "V" << i;
    }
    for (unsigned i = 0; i < dirs.length(); ++i) {
      EXPECT_NEAR(g.coverDirs[i].x, dirs[i].x, 1e-12) << "entry " << i;
      EXPECT_NEAR(g.coverDirs[i].y, -dirs[i].y, 1e-12) << "entry " << i;
      EXPECT_EQ(g.coverDists[i], dists[i]) << "entry " << i;
    }
    EXPECT_EQ(mirrored.startCover, r.startCover);
    EXPECT_EQ(mirrored.endCover, r.endCover);
  }
}

}  // namespace

TEST(ShapeTypesSlopes, GeneratorsSitInTheirSlots) {
  EXPECT_EQ(GetShapeGenerator(8), SolveType8);
  EXPECT_EQ(GetShapeGenerator(9), SolveType9);
  EXPECT_EQ(GetShapeGenerator(21), SolveType21);
}

TEST(ShapeTypesSlopes, Type8Examples) {
  const std::vector<Entry> entries{{0, 1, 25}, {0, 0, 0}, {0, -1, 30}, {0, 0, 0}, {0, 1, 25}};
  Input flat = Type8();
  flat.lengths[4] = 0;
  RunExamples({
      {"row 0", Type8(), 0, {{30, 275}, {130, 275}, {375, 30}, {600, 30}, {845, 275}, {965, 275}}, entries, 30, 35},
      {"row 0 mirrored", Type8(-1), 0, {{30, -275}, {130, -275}, {375, -30}, {600, -30}, {845, -275}, {965, -275}},
       {{0, -1, 25}, {0, 0, 0}, {0, 1, 30}, {0, 0, 0}, {0, -1, 25}}, 30, 35},
      {"row 8", Type8(), 8, {{30, 275}, {130, 275}, {375, 30}, {775, 30}, {1020, 275}, {1140, 275}}, entries, 30, 0},
      // The slopes turn towards a far face on the right too, instead of folding the bar over itself.
      {"row 8 mirrored", Type8(-1), 8,
       {{30, -275}, {130, -275}, {375, -30}, {775, -30}, {1020, -275}, {1140, -275}}, {}, 30, 0},
      // The second flange is as long as the run.
      {"row 4", Type8(), 4, {{30, 275}, {130, 275}, {180, 30}, {865, 30}, {915, 275}, {965, 275}}, entries, 30, 35},
  });
  // A first slope along the bottom line never meets it.
  BarDialogParams r = Record(flat, 0);
  EXPECT_FALSE(Solve(r));
  EXPECT_EQ(Boxes(), MeetBox());
  EXPECT_EQ(TheGlobalStruct().vertices.length() + TheGlobalStruct().coverDirs.length(), 0u);
}

TEST(ShapeTypesSlopes, Type8ScaledWithOuterDimensions) {
  // Scale 2 with outer dimensions: the half diameter (5) comes off after scaling.
  ScratchDrawing drawing;
  Input in = Type8();
  in.outer = 1;
  BarDialogParams r = Record(in, 0);
  r.cutViewId = CutViewOfScale(drawing.get(), 2.0);
  ASSERT_TRUE(Solve(r));
  ExpectVertices({{60, 250}, {255, 250}, {445, 60}, {505, 60}, {695, 250}, {930, 250}});
  ExpectCovers({{0, 1, 25}, {0, 0, 0}, {0, -1, 30}, {0, 0, 0}, {0, 1, 25}});
  EXPECT_EQ(r.startCover, 30);
  EXPECT_EQ(r.endCover, 35);
}

TEST(ShapeTypesSlopes, EveryRowOfType8) {
  const RowSet start{0, 1, 3, 4, 5, 6, 7, 8, 11, 14, 15}, end{0, 3, 4, 5, 6, 9, 14, 15};
  ExpectEveryRow(Type8(), 15, u"C3", 7, [&](int32_t row) {
    // In rows 3 and 14 the second slope reaches the top 7.5 past the end at the cover: the hub drops that
    // short last segment, no longer than a thousandth of the stored diameter in drawing units.
    const bool trimmed = row == 3 || row == 14;
    return RowFacts{trimmed ? 5u : 6u, start.count(row) ? 30.0 : 0.0, end.count(row) ? 35.0 : 0.0,
                    row == 1 ? "00c00" : trimmed ? "c0c0" : "c0c0c"};
  });
  ExpectMirroredRows(Type8, 15);
}

TEST(ShapeTypesSlopes, Type9Examples) {
  const std::vector<Entry> underP3{{0, -1, 30}, {0, 0, 0}, {0, 1, 40}, {0, 0, 0}, {0, -1, 30}};
  const std::vector<Entry> free{{0, -1, 30}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -1, 30}};
  const std::vector<XY> row8{{-400, 30}, {-200, 30}, {-100, 130}, {1100, 130}, {1200, 30}, {1400, 30}};
  Input outer = Type9();
  outer.outer = 1;
  RunExamples(
      {
          {"row 0", Type9(), 0, {{-630, 30}, {-430, 30}, {-100, 360}, {1100, 360}, {1430, 30}, {1630, 30}}, underP3, 0,
           0},
          {"row 0 mirrored", Type9(-1), 0,
           {{-630, -30}, {-430, -30}, {-100, -360}, {1100, -360}, {1430, -30}, {1630, -30}},
           {{0, 1, 30}, {0, 0, 0}, {0, -1, 40}, {0, 0, 0}, {0, 1, 30}}, 0, 0},
          {"row 1", Type9(), 1,
           {{-596.6548, 30}, {-430, 30}, {-100, 360}, {1100, 360}, {1430, 30}, {1596.6548, 30}}, underP3, 0, 0},
          // Both ends of the middle measured from P1.
          {"row 2", Type9(), 2, {{-529.2893, 30}, {-200, 30}, {-100, 130}, {100, 130}, {200, 30}, {529.2893, 30}},
           free, 0, 0},
          {"row 7", Type9(), 7, {{-350, 30}, {-150, 30}, {-100, 80}, {1100, 80}, {1150, 30}, {1350, 30}}, free, 0, 0},
          {"row 8", Type9(), 8, row8, free, 0, 0},
          // Rows with y turned from x do not read P3.
          {"row 8 mirrored", Type9(-1), 8, row8, free, 0, 0},
          {"row 12", Type9(), 12, row8, free, 0, 0},
          {"row 13", Type9(), 13,
           {{-494.0983, 30}, {-150, 30}, {-100, 130}, {1100, 130}, {1150, 30}, {1494.0983, 30}}, free, 0, 0},
          {"row 0 outer", outer, 0, {{-620, 30}, {-425, 30}, {-95, 360}, {1095, 360}, {1425, 30}, {1620, 30}},
           underP3, 0, 0},
      },
      1e-4);
}

TEST(ShapeTypesSlopes, EveryRowOfType9) {
  // Type 9 writes neither end cover; the middle carries a cover where it is placed under P3's face.
  const RowSet underP3{0, 1, 4, 5};
  ExpectEveryRow(Type9(), 15, u"C3", 7,
                 [&](int32_t row) { return RowFacts{6, 0, 0, underP3.count(row) ? "c0c0c" : "c000c"}; });
  // Slopes along the legs' line, and slopes along y where a run meets them.
  Input flat = Type9();
  flat.lengths[5] = 0;
  ExpectFailingRows(flat, 15, {0, 1, 2, 4, 5, 8, 12, 15});
  Input steep = Type9();
  steep.lengths[5] = M_PI / 2;
  ExpectFailingRows(steep, 15, {7, 10, 11, 14});
}

TEST(ShapeTypesSlopes, Type21Examples) {
  Input thick = Type21();
  thick.outer = 1;
  RunExamples({
      {"row 0", Type21(), 0, {{20, 35}, {20, 370}, {120, 370}, {455, 35}, {505, 35}, {840, 370}, {960, 370}, {960, 35}},
       {{-1, 0, 25}, {0, 1, 30}, {0, 0, 0}, {0, -1, 35}, {0, 0, 0}, {0, 1, 30}, {1, 0, 45}}, 0, 0},
      {"row 0 mirrored", Type21(-1), 0,
       {{20, -35}, {20, -370}, {120, -370}, {455, -35}, {505, -35}, {840, -370}, {960, -370}, {960, -35}},
       {{-1, 0, 25}, {0, -1, 30}, {0, 0, 0}, {0, 1, 35}, {0, 0, 0}, {0, -1, 30}, {1, 0, 45}}, 0, 0},
      {"row 9 h 5", thick, 9,
       {{20, 220}, {20, 370}, {115, 370}, {165, 35}, {360, 35}, {410, 370}, {960, 370}, {960, 210}}, {}, 0, 0},
      // The only row with a start cover; its first leg keeps the direction -x with distance 0.
      {"row 15", Type21(), 15,
       {{20, 220}, {20, 370}, {120, 370}, {455, 35}, {285, 35}, {620, 370}, {740, 370}, {740, 210}},
       {{-1, 0, 0}, {0, 1, 30}, {0, 0, 0}, {0, -1, 35}, {0, 0, 0}, {0, 1, 30}, {1, 0, 0}}, 20, 0},
  });
}

TEST(ShapeTypesSlopes, EveryRowOfType21) {
  ExpectEveryRow(Type21(), 19, u"C4", 60, [&](int32_t row) {
    return RowFacts{8, row == 15 ? 20.0 : 0.0, 0, row == 1 ? "c00c00c" : row == 5 ? "c00c0cc" : "cc0c0cc"};
  });
  // Legs placed by D[0] and D[2] carry them; the others keep the direction with distance 0.
  const RowSet firstLegFree{2, 6, 13, 14, 15, 16, 17}, lastLegByCover{0, 3, 4, 7, 8, 9, 10, 13, 18, 19};
  for (int32_t row = 0; row <= 19; ++row) {
    BarDialogParams r = Record(Type21(), row);
    ASSERT_TRUE(Solve(r));
    EXPECT_EQ(TheGlobalStruct().coverDists[0], firstLegFree.count(row) ? 0 : 25) << row;
    EXPECT_EQ(TheGlobalStruct().coverDists[6], lastLegByCover.count(row) ? 45 : 0) << row;
  }
  ExpectMirroredRows(Type21, 19);
}

TEST(ShapeTypesSlopes, Type21LegMeetsFailBeforeAnythingIsAppended) {
  // The far point on the line P1P2 leaves no direction for the legs: rows 0, 2 and 3 fail at a leg meet,
  // row 1 already at its middle; all with one box and empty lists.
  Input inLine = Type21();
  inLine.picks[2] = {300, 0};
  ExpectFailingRows(inLine, 3, {0, 1, 2, 3});
}
