// Stirrups beside a corner: round and oval (type 12), rectangular (type 13), and the hooked hairpin (18).
#include <cmath>

#include "bent_shapes.h"
#include "settings_scope.h"

namespace {

using namespace bent;

const double kR = std::sqrt(0.5);

// The corner P2 at the origin, P1 before it along x, P3 below it, P4 the far corner; mirrored in the x
// axis for the second set.
void PickCorner(bool mirrored) {
  const double m = mirrored ? -1.0 : 1.0;
  Pick({{-100, 0}, {0, 0}, {0, -100 * m}, {400, 300 * m}});
}

TEST(ShapeType12, WideTallAndRoundStirrups) {
  struct Case {
    const char* what;
    Bar bar;
    Result result;
  };
  const Case cases[] = {
      {"wide, sides from the picks",
       {12, 0, {0, 20, 20, 0, 20, 20}, {100, 80}},
       {{{-100, 25}, {250, 25}, {375, 150}, {250, 275}, {150, 275}, {61.612, 238.388}, {25, 150}, {25, -80}},
        {{0, -1, 25}, {0, -1, 25}, {1, 0, 25}, {0, 1, 25}, {0, 1, 25}, {-kR, kR, 25}, {-1, 0, 25}},
        {1, 4}}},
      {"circle",
       {12, 1, {0, 20, 20, 0, 20, 20}, {100, 80, 200, 200}},
       {{{-100, 25}, {125, 25}, {125, 225}, {25, 125}, {25, -80}}, {{0, -1, 25}, {0, -1, 25}, kNone, {-1, 0, 25}},
        {1}}},
      {"tall",
       {12, 1, {0, 20, 20, 0, 20, 20}, {100, 80, 300, 200}},
       {{{-100, 25}, {125, 25}, {195.711, 54.289}, {225, 125}, {225, 225}, {125, 325}, {25, 225}, {25, -80}},
        {{0, -1, 25}, {0, -1, 25}, {kR, -kR, 25}, kNone, kNone, kNone, {-1, 0, 25}},
        {1, 4}}},
  };
  // The quarter bends keep to their corners whichever way P3 turns from x.
  for (bool mirrored : {false, true}) {
    PickCorner(mirrored);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mirrored ? ", mirrored" : ""));
      ExpectBar(c.bar, mirrored ? Mirrored(c.result) : c.result);
      EXPECT_EQ(std::u16string(TheGlobalStruct().shapeCode), u"T2");
      EXPECT_EQ(TheGlobalStruct().shapeNumber, 10);
    }
  }
}

TEST(ShapeType12, NearlyEqualSidesMakeACircleOfTheSmaller) {
  PickCorner(false);
  const Bar bar{12, 1, {0, 20, 20, 0, 20, 20}, {100, 80, 200, 220}};
  {
    // Below the settings' shortest segment the difference of 20 goes into the covers D[1] and D[5].
    ShortSegmentWarning tolerance(50.0);
    ExpectBar(bar, {{{-100, 35}, {125, 35}, {125, 235}, {25, 135}, {25, -80}},
                    {{0, -1, 35}, {0, -1, 35}, kNone, {-1, 0, 25}}, {1}});
  }
  // Without a tolerance only equal sides are round.
  BarDialogParams r = bar.record();
  ASSERT_TRUE(SolveTypeShape(&r));
  EXPECT_EQ(TheGlobalStruct().vertices.length(), 8u);
}

TEST(ShapeType13, RectangularStirrupFromCoversOrLengths) {
  PickCorner(false);
  const std::vector<double> D = {30, 20, 20, 40, 20, 20};
  const std::vector<double> L = {100, 80, 200, 300};
  ExpectBar({13, 0, D, L}, {{{-100, 25}, {375, 25}, {375, 275}, {25, 275}, {25, -80}},
                            {{0, -1, 25}, {1, 0, 25}, {0, 1, 25}, {-1, 0, 25}}});
  ExpectBar({13, 9, D, L}, {{{-70, 25}, {325, 25}, {325, 225}, {25, 225}, {25, -60}},
                            {{0, -1, 25}, kNone, kNone, {-1, 0, 25}}, {}, 30, 40});
}

TEST(BentShapes, StirrupSidesLoseTheDiameterAfterScaling) {
  // s = 2 and outer dimensions with d = 10: inner sides of 200 and 300 become 390 and 590, not 380 and 580.
  ScaledView view(2.0);
  PickCorner(false);
  for (int32_t type : {12, 13}) {
    BarDialogParams r = Bar{type, 9, {30, 20, 20, 40, 20, 20}, {100, 80, 200, 300}, 10, 1}.record();
    r.cutViewId = view.id;
    ASSERT_TRUE(SolveTypeShape(&r)) << type;
    // Type 12 is wide: V1 to V3 spans the height; type 13: V1 V2 is the height, V2 V3 the width.
    EXPECT_NEAR(Vertex(1).distanceTo(Vertex(type == 12 ? 3 : 2)), 390, 1e-9) << type;
    if (type == 13) EXPECT_NEAR(Vertex(2).distanceTo(Vertex(3)), 590, 1e-9);
  }
}

TEST(ShapeType18, HairpinWithAHook) {
  Pick({{0, 0}, {1000, 0}, {1200, 0}});
  const std::vector<double> D = {20, 30, 40};
  const std::vector<double> L = {150, 800, 600, 200};
  ExpectBar({18, 1, D, L}, {{{25, 185}, {25, 35}, {1000, 35}, {1100, 135}, {1000, 235}, {400, 235}},
                            {{-1, 0, 25}, {0, -1, 35}, {0, -1, 35}, kNone, kNone}, {2}});
  ExpectBar({18, 0, D, L}, {{{25, 185}, {25, 35}, {1055, 35}, {1155, 135}, {1055, 235}, {455, 235}},
                            {{-1, 0, 25}, {0, -1, 35}, {0, -1, 35}, {1, 0, 45}, kNone}, {2}});
  ExpectBar({18, 2, D, L}, {{{25, 185}, {25, 35}, {800, 35}, {900, 135}, {800, 235}, {200, 235}},
                            {{-1, 0, 25}, {0, -1, 35}, {0, -1, 35}, kNone, kNone}, {2}});
  // Outer dimensions (h = 5): the hook and the row's distance lose half a diameter, the half circle a whole.
  ExpectBar({18, 2, D, L, 10, 1}, {{{25, 180}, {25, 35}, {795, 35}, {890, 130}, {795, 225}, {195, 225}},
                                   {{-1, 0, 25}, {0, -1, 35}, {0, -1, 35}, kNone, kNone}, {2}});
}

}  // namespace
