// Bars with one arc: the two legs joined by an arc (type 10), the arc bar (type 16) and the loop (type 20).
#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "bent_shapes.h"

namespace {

using namespace bent;

TEST(ShapeType10, LegsJoinedByTheMiddleOfTheShorterArc) {
  // The legs turn clockwise in the first case and counter-clockwise in its mirror image.
  struct Case {
    Xy p4;
    Result result;
  };
  const Case cases[] = {
      {{100, -100},
       {{{30, 25}, {115, 25}, {122.071, 22.071}, {125, 15}, {125, -60}},
        {{0, -1, 25}, {0, -1, 25}, kNone, {-1, 0, 25}}, {1}, 30, 40}},
      {{100, 100},
       {{{30, -25}, {115, -25}, {122.071, -22.071}, {125, -15}, {125, 60}},
        {{0, 1, 25}, {0, 1, 25}, kNone, {-1, 0, 25}}, {1}, 30, 40}},
  };
  for (const Case& c : cases) {
    Pick({{0, 0}, {100, 0}, {100, 0}, c.p4});
    ExpectBar({10, 0, {30, 20, 20, 40}, {10}}, c.result);
  }
}

TEST(ShapeType10, ArcIsTangentToBothLegsWhicheverWayAndHowFarTheyTurn) {
  // End pairs P3 P4 turning the bar by a quarter, three eighths and one eighth of a turn, both ways.
  const std::pair<Xy, Xy> ends[] = {{{100, 0}, {100, -100}}, {{100, 0}, {100, 100}},  {{300, 100}, {200, 0}},
                                    {{300, -100}, {200, 0}}, {{200, 100}, {300, 0}},  {{200, -100}, {300, 0}}};
  for (const auto& [p3, p4] : ends) {
    Pick({{0, 0}, {100, 0}, p3, p4});
    BarDialogParams r = Bar{10, 0, {30, 20, 20, 40}, {10}}.record();
    ASSERT_TRUE(SolveTypeShape(&r)) << p3.x << "," << p3.y;
    const OdGePoint3d v1 = Vertex(1), v2 = Vertex(2), v3 = Vertex(3);
    const OdGeCircArc3d arc(v1, v2, v3);
    // Through V1, V2, V3 runs the shorter arc, tangent to the start leg at V1 and to the end leg at V3,
    // with V2 half way.
    EXPECT_LT(arc.endAng() - arc.startAng(), M_PI) << p3.x << "," << p3.y;
    EXPECT_NEAR((arc.center() - v1).dotProduct(v1 - Vertex(0)), 0.0, 1e-6);
    EXPECT_NEAR((arc.center() - v3).dotProduct(Vertex(4) - v3), 0.0, 1e-6);
    EXPECT_NEAR(v1.distanceTo(v2), v3.distanceTo(v2), 1e-9);
  }
}

TEST(ShapeType10, EndLegsFromTheSecondPairAndSquareToTheFirstLeg) {
  // Rows 1 and 7 put V4 at D[3] to either side of the base point (75, -100) of the pair P7 P8.
  Pick({{0, 0}, {100, 0}, {100, 0}, {100, -100}, {}, {}, {100, 0}, {100, -100}});
  const std::vector<Xy> arc = {{65, 25}, {72.071, 22.071}, {75, 15}};
  ExpectBar({10, 1, {30, 20, 20, 40, 0, 20}, {10, 0, 50}},
            {{{30, 25}, arc[0], arc[1], arc[2], {75, -60}}, {{0, -1, 25}, {0, -1, 25}, kNone, {1, 0, 25}}, {1}, 30,
             40});
  ExpectBar({10, 7, {30, 20, 20, 40, 0, 20}, {10, 0, 50}},
            {{{15, 25}, arc[0], arc[1], arc[2], {75, -140}}, {{0, -1, 25}, {0, -1, 25}, kNone, {1, 0, 25}}, {1}, 0,
             40});
  // Row 5 turns the end leg square to the start leg, wherever P3 lies.
  for (Xy p3 : {Xy{100, 0}, Xy{-500, 700}}) {
    Pick({{0, 0}, {100, 0}, p3, {100, -100}});
    ExpectBar({10, 5, {30, 20, 20, 40}, {10, 0, 0, 50}},
              {{{30, 25}, arc[0], arc[1], arc[2], {75, -35}}, {{0, -1, 25}, {0, -1, 25}, kNone, {-1, 0, 25}}, {1},
               30, 0});
  }
}

TEST(ShapeType16, ArcInsideOutsideOrAtARadius) {
  Pick({{1000, 0}, {707.1068, 707.1068}, {0, 1000}});
  ExpectBar({16, 0, {100, 30, 0, 50}},
            {{{99.821, 959.823}, {699.805, 664.453}, {963.705, 49.978}},
             {{0.1034, 0.9946, 35}, {0.7252, 0.6886, 35}}, {0}, 100, 50}, 2e-3);
  // Row 9: the circle of radius L[0] about the picked arc's centre, without covers.
  auto on = [](double radius, double angle) { return Xy{radius * std::cos(angle), radius * std::sin(angle)}; };
  const double t0 = M_PI / 2 - 100.0 / 500, t2 = 50.0 / 500, tm = t2 + (t0 - t2) / 2;
  ExpectBar({16, 9, {100, 30, 0, 50}, {500}},
            {{on(500, t0), on(500, tm), on(500, t2)}, {kNone, kNone}, {0}, 100, 50}, 2e-3);
  // Row 4: outside the arc through P4, P5, P6 (radius 1000 + 25), covers pointing in to the picked face.
  Pick({{}, {}, {}, {1000, 0}, {707.1068, 707.1068}, {0, 1000}});
  const double u0 = M_PI / 2 - 100.0 / 1025, u2 = 50.0 / 1025, um = u2 + (u0 - u2) / 2;
  ExpectBar({16, 4, {100, 30, 20, 50}},
            {{on(1025, u0), on(1025, um), on(1025, u2)},
             {{-std::cos(u0), -std::sin(u0), 25}, {-std::cos(um), -std::sin(um), 25}}, {0}, 100, 50}, 2e-3);
  // Row 3: on the circle about P8 through P7, from the direction of P3 onwards and past P7.
  Pick({{}, {}, {0, 1000}, {}, {}, {}, {-500, 0}, {0, 0}});
  const double w0 = M_PI + 100.0 / 500, w2 = M_PI / 2 + 50.0 / 500, wm = w2 + (w0 - w2) / 2;
  ExpectBar({16, 3, {100, 30, 20, 50}, {0, 0, 0, 100}},
            {{on(500, w0), on(500, wm), on(500, w2)}, {kNone, kNone}, {0}, 0, 50}, 1e-6);
}

TEST(ShapeType16, AngleOfTheBarScalesWithTheDrawing) {
  Pick({{1000, 0}, {707.1068, 707.1068}, {0, 1000}});
  for (double scale : {1.0, 2.0}) {
    ScaledView view(scale);
    BarDialogParams r = Bar{16, 7, {100, 30, 0, 50}, {0, 0.3}}.record();
    r.cutViewId = view.id;
    ASSERT_TRUE(SolveTypeShape(&r));
    const OdGeVector3d start = Vertex(0).asVector(), end = Vertex(2).asVector();
    EXPECT_NEAR(start.angleTo(end), 0.3 * scale, 1e-6) << scale;
    EXPECT_NEAR(start.length(), 1000 - (30 + 5) * scale, 1e-3) << scale;
    EXPECT_EQ(r.startCover, 100);
  }
}

TEST(ShapeType16, RowsWithoutAConstructionAndArcsTheKitCannotMake) {
  for (int32_t row : {-1, 14, 15, 16, 17}) {
    Pick({{1000, 0}, {707.1068, 707.1068}, {0, 1000}});
    Boxes boxes;
    BarDialogParams r = Bar{16, row, {100, 30, 0, 50}}.record();
    EXPECT_FALSE(SolveTypeShape(&r)) << row;
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 0u) << row;
    EXPECT_EQ(TheGlobalStruct().coverDirs.length(), 0u) << row;
    EXPECT_EQ(boxes.count(), 0u) << row;
  }
  struct Case {
    const char* what;
    std::vector<Xy> picks;
    Bar bar;
  };
  const std::vector<Xy> arc = {{1000, 0}, {707.1068, 707.1068}, {0, 1000}};
  const Case cases[] = {
      {"collinear", {{0, 0}, {500, 0}, {1000, 0}}, {16, 0, {100, 30, 0, 50}}},
      {"coincident", {{0, 0}, {0, 0}, {1000, 0}}, {16, 1, {100, 30, 0, 50}, {0, 0, 200}}},
      {"cover deeper than the radius", arc, {16, 0, {100, 1000, 0, 50}}},
      {"negative radius", arc, {16, 9, {100, 30, 0, 50}, {-5}}},
      {"collinear outer arc", {{}, {}, {}, {0, 0}, {500, 0}, {1000, 0}}, {16, 4, {100, 30, 20, 50}}},
  };
  for (const Case& c : cases) {
    int i = 0;
    for (const Xy& p : c.picks) TheGlobalStruct().refPoints[i++] = OdGePoint3d(p.x, p.y, 0);
    Boxes boxes;
    BarDialogParams r = c.bar.record();
    EXPECT_FALSE(SolveTypeShape(&r)) << c.what;
    boxes.expectNoMeet(c.what);
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 0u) << c.what;
    EXPECT_EQ(TheGlobalStruct().coverDirs.length(), 0u) << c.what;
    EXPECT_EQ(TheGlobalStruct().arcIndices.length(), 0u) << c.what;
  }
}

TEST(ShapeType20, LoopOfAnyRow) {
  struct Case {
    Xy p1, p2;
    Bar bar;
    Result result;
  };
  const Case cases[] = {
      {{0, 0}, {1000, 0}, {20, -1, {20}, {300, 100, 200}},
       {{{25, -350}, {25, -50}, {1150, -50}, {1200, 0}, {1150, 50}, {25, 50}, {25, 350}},
        {{-1, 0, 25}, kNone, kNone, kNone, kNone, {-1, 0, 25}}, {2}}},
      {{0, 0}, {1000, 0}, {20, 99, {-20}, {300, 100, 200}, 10, 1},
       {{{-25, -342.5}, {-25, -47.5}, {1147.5, -47.5}, {1195, 0}, {1147.5, 47.5}, {-25, 47.5}, {-25, 342.5}},
        {{-1, 0, -25}, kNone, kNone, kNone, kNone, {-1, 0, -25}}, {2}}},
      {{100, 100}, {100, 1100}, {20, 3, {20}, {300, 100, 200}},
       {{{450, 125}, {150, 125}, {150, 1250}, {100, 1300}, {50, 1250}, {50, 125}, {-250, 125}},
        {{0, -1, 25}, kNone, kNone, kNone, kNone, {0, -1, 25}}, {2}}},
  };
  for (const Case& c : cases) {
    Pick({c.p1, c.p2});
    ExpectBar(c.bar, c.result);
    EXPECT_EQ(std::u16string(TheGlobalStruct().shapeCode), u"T10");
  }
  // Coincident P1 and P2 leave no centre for the half circle.
  Pick({{100, 100}, {100, 100}});
  Boxes boxes;
  BarDialogParams r = Bar{20, 0, {20}, {300, 100, 200}}.record();
  EXPECT_FALSE(SolveTypeShape(&r));
  boxes.expectNoMeet("P1 = P2");
  EXPECT_EQ(TheGlobalStruct().vertices.length(), 0u);
}

}  // namespace
