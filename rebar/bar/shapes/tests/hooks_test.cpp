// Hooked and cranked bars: types 11 and 15, the bar with two hooks (17) and the closed loop with hooks (19).
#include <cmath>

#include "bent_shapes.h"

namespace {

using namespace bent;

TEST(ShapeType11, CrankedBarWithAHookAndItsMirrorImage) {
  const Bar bar{11, 0, {50, 30, 50, 30}, {200, 0, 0, 0, M_PI / 4, 0, 0, 100}, 20};
  const Result row0{{{50, 160}, {50, 260}, {250, 260}, {470, 40}, {950, 40}},
                    {{-1, 0, 60}, {0, 1, 40}, kNone, {0, -1, 40}}, {}, 0, 50};
  Pick({{0, 0}, {1000, 0}, {0, 300}});
  ExpectBar(bar, row0);
  Pick({{0, 0}, {1000, 0}, {0, -300}});
  ExpectBar(bar, Mirrored(row0));
  // An inclined leg parallel to the legs never meets them; row 4 joins its points and needs no meet.
  Pick({{0, 0}, {1000, 0}, {0, 300}});
  for (double bend : {0.0, M_PI}) {
    Boxes boxes;
    Bar flat = bar;
    flat.L[4] = bend;
    BarDialogParams r = flat.record();
    EXPECT_FALSE(SolveTypeShape(&r)) << bend;
    boxes.expectNoMeet("flat bend");
    flat.row = 4;
    r = flat.record();
    EXPECT_TRUE(SolveTypeShape(&r)) << bend;
  }
}

TEST(ShapeType11, HalfDiameterComesOffAfterScaling) {
  // s = 2, outer dimensions with d = 20 (h = 10): the leg of 100 and the hook of 100 become 190, not 180.
  ScaledView view(2.0);
  Pick({{0, 0}, {1000, 0}, {0, 300}});
  ExpectBar({11, 4, {50, 30, 50, 30}, {100, 0, 0, 200, 0, 0, 0, 100}, 20, 1},
            {{{100, 30}, {100, 220}, {290, 220}, {500, 80}, {900, 80}},
             {{-1, 0, 60}, {0, 1, 40}, kNone, {0, -1, 40}}, {}, 0, 50},
            1e-3, view.id);
}

TEST(ShapeType15, EndLegsToOppositeSides) {
  const Result row0{{{40, 240}, {40, 40}, {960, 40}, {960, -110}}, {{-1, 0, 40}, {0, -1, 40}, {1, 0, 40}}};
  Pick({{0, 0}, {1000, 0}, {0, 300}});
  ExpectBar({15, 0, {30, 30, 30}, {200, 0, 150}, 20}, row0);
  Pick({{0, 0}, {1000, 0}, {0, -300}});
  ExpectBar({15, 0, {30, 30, 30}, {200, 0, 150}, 20}, Mirrored(row0));

  Pick({{0, 0}, {1000, 0}, {0, 300}});
  // Outer dimensions (h = 10): the start and end legs lose half a diameter, the middle leg a whole one,
  // the reach beyond the line nothing.
  ExpectBar({15, 2, {30, 30, 30}, {200, 500, 150, 120}, 20, 1},
            {{{40, 230}, {40, 40}, {520, 40}, {520, -100}}, {{-1, 0, 40}, {0, -1, 40}, kNone}});
  ExpectBar({15, 3, {30, 30, 30}, {200, 500, 150, 120}, 20, 1},
            {{{40, 230}, {40, 40}, {520, 40}, {520, -120}}, {{-1, 0, 40}, {0, -1, 40}, kNone}});
  // Row 4 lays the middle leg at the start cover from the line and records the leg's own cover.
  ExpectBar({15, 4, {30, 50, 30}, {200, 500, 0, 120}, 20},
            {{{460, 240}, {460, 40}, {960, 40}, {960, -80}}, {kNone, {0, -1, 60}, {1, 0, 40}}});
}

TEST(ShapeType17, HooksPlacedByPicksOrByLengths) {
  const std::vector<double> D = {20, 30, 40, 50, 60, 70, 80};
  const std::vector<double> L = {100, 200, 500, 300, 150};
  struct Case {
    int32_t row;
    Result result;
  };
  const Case cases[] = {
      {10,
       {{{225, 235}, {125, 235}, {25, 135}, {125, 35}, {805, 35}, {955, 185}, {805, 335}, {655, 335}},
        {kNone, kNone, {-1, 0, 25}, {0, -1, 35}, {0, -1, 35}, {1, 0, 45}, kNone}, {1, 4}}},
      {14,
       {{{405, 235}, {305, 235}, {205, 135}, {305, 35}, {805, 35}, {955, 185}, {805, 335}, {655, 335}},
        {kNone, kNone, kNone, {0, -1, 35}, {0, -1, 35}, {1, 0, 45}, kNone}, {1, 4}}},
      {0,
       {{{230, 415}, {215, 415}, {25, 225}, {215, 35}, {750, 35}, {955, 240}, {750, 445}, {760, 445}},
        {{0, 1, 85}, {0, 1, 85}, {-1, 0, 25}, {0, -1, 35}, {0, -1, 35}, {1, 0, 45}, {0, 1, 55}}, {1, 4}, 70,
        60}},
  };
  Pick({{0, 0}, {}, {}, {1000, 0}, {300, 500}, {700, 500}});
  for (const Case& c : cases) ExpectBar({17, c.row, D, L}, c.result);
  // The hub drops row 0's last hook leg of 10, which runs straight back along the end hook: it is shorter
  // than a thousandth of the stored diameter taken into drawing units.
  BarDialogParams hooked = Bar{17, 0, D, L}.record();
  ASSERT_TRUE(SolveTypeShape(&hooked));
  ASSERT_EQ(TheGlobalStruct().vertices.length(), 7u);
  EXPECT_TRUE(TheGlobalStruct().vertices[6].isEqualTo(OdGePoint3d(750, 445, 0), OdGeTol(1e-3)));
  // Row 2 builds without meets and reports the apex covers, but no cover at the ends.
  BarDialogParams r = Bar{17, 2, D, L}.record();
  ASSERT_TRUE(SolveTypeShape(&r));
  EXPECT_EQ(r.startCover, 0.0);
  EXPECT_EQ(r.endCover, 0.0);
  EXPECT_NEAR(TheGlobalStruct().coverDists[2], 25, 1e-9);
  EXPECT_NEAR(TheGlobalStruct().coverDists[5], 45, 1e-9);
}

TEST(ShapeType19, ClosedLoopPassesTheStartHookTwice) {
  struct Case {
    int32_t row;
    Result result;
  };
  const Case cases[] = {
      {4,
       {{{275, 35}, {125, 35}, {25, 135}, {125, 235}, {855, 235}, {955, 135}, {855, 35}, {125, 35}, {25, 135},
         {125, 235}, {275, 235}},
        {kNone, kNone, {-1, 0, 25}, kNone, kNone, {1, 0, 45}, {0, -1, 35}, kNone, {-1, 0, 25}, kNone},
        {1, 4, 7}}},
      {0,
       {{{330, 35}, {180, 35}, {25, 190}, {180, 345}, {800, 345}, {955, 190}, {800, 35}, {180, 35}, {25, 190},
         {180, 345}, {330, 345}},
        {kNone, kNone, {-1, 0, 25}, {0, 1, 55}, kNone, {1, 0, 45}, {0, -1, 35}, kNone, {-1, 0, 25}, kNone},
        {1, 4, 7}}},
      {8,
       {{{330, 35}, {180, 35}, {25, 190}, {180, 345}, {780, 345}, {935, 190}, {780, 35}, {180, 35}, {25, 190},
         {180, 345}, {330, 345}},
        {kNone, kNone, {-1, 0, 25}, {0, 1, 55}, kNone, kNone, {0, -1, 35}, kNone, {-1, 0, 25}, kNone},
        {1, 4, 7}}},
  };
  Pick({{0, 0}, {}, {}, {1000, 0}, {500, 400}});
  for (const Case& c : cases) {
    ExpectBar({19, c.row, {20, 30, 40, 50}, {600, 200, 150}}, c.result);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(Vertex(i + 6).x, Vertex(i).x) << c.row;
      EXPECT_EQ(Vertex(i + 6).y, Vertex(i).y) << c.row;
    }
  }
}

}  // namespace
