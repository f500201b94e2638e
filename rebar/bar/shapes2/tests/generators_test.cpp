// The stirrup generators through the hub: the worked examples of each family as tables, the failures, and
// a sweep over every type and row.
#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "ShapeHub.h"
#include "StirrupShapes.h"
#include "definition_env.h"
#include "stirrup_cases.h"
#include "win/msgbox.h"

namespace {

// The first two points span the bottom edge, 400 long, and the third gives the height of 600. Its
// x of 130 leaves no trace in the expected rectangles, whose sides stay upright at 30 and 370.
const std::vector<Pt> kOutline = {{0, 0}, {400, 0}, {130, 600}};
// Covers go in the order left, bottom, right, top. With a bar of diameter 10 a cover of 25 puts
// the axis 25 + 5 = 30 inside the outline, which is where the many 30s, 370s and 570s below come
// from.
const std::vector<double> k25 = {25, 25, 25, 25};
const double kW = 30 + 340 * 0.6666666666666666;  // types 57 and 58: two thirds of the span from BL

// One drawing serves the whole table and lives until the last case is checked, so the cut view
// behind a scaled case stays valid while that case is solved.
void ExpectAll(const std::vector<Case>& cases) {
  ScratchDrawing drawing;  // holds the cut views of scaled cases
  for (const Case& c : cases) ExpectCase(c);
}

}  // namespace

// The axis distance is the cover plus half a diameter, but a negative cover moves further out by
// that half: -20 gives -20 - 5 = -25, while 0 counts as inside and gives 5. The entries hold this
// distance in unscaled units, and the vertices hold it multiplied by the scale: cover 30 with
// diameter 8 is stored as 34 and drawn at 34 * 0.5 = 17.
TEST(StirrupRules, CoversAllowanceAndScale) {
  // With outer set, a size is measured over the outside of the bar, so a full diameter comes off
  // before the scale is applied. 300 becomes 290 and the right side lands at 30 + 290 = 320; at
  // scale 0.5 it becomes 145 and lands at 17.5 + 145 = 162.5. A side placed by a size rather than
  // by a cover has a zero entry.
  ExpectAll({
      {.what = "a negative cover puts the axis outside",
       .type = 50, .row = 0, .covers = {-20, 25, 25, 25}, .picks = kOutline,
       .vertices = {{-25, 570}, {-25, 30}, {370, 30}, {370, 570}, {-25, 570}},
       .entries = {{-1, 0, -25}, {0, -1, 30}, {1, 0, 30}, {0, 1, 30}}, .code = u"B1", .number = 19},
      {.what = "the offset is the axis distance over the scale",
       .type = 50, .row = 0, .covers = {30, 30, 30, 30}, .diameter = 8, .picks = kOutline,
       .vertices = {{17, 583}, {17, 17}, {383, 17}, {383, 583}, {17, 583}},
       .entries = {{-1, 0, 34}, {0, -1, 34}, {1, 0, 34}, {0, 1, 34}}, .code = u"B1", .number = 19, .scale = 0.5},
      {.what = "a cover of 0 is half a diameter inside",
       .type = 50, .row = 0, .covers = {0, 0, 0, 0}, .picks = kOutline,
       .vertices = {{5, 595}, {5, 5}, {395, 5}, {395, 595}, {5, 595}}, .code = u"B1", .number = 19},
      {.what = "outer dimensions lose a diameter across",
       .type = 50, .row = 1, .sizes = {300, 200}, .covers = k25, .picks = kOutline,
       .vertices = {{30, 220}, {30, 30}, {320, 30}, {320, 220}, {30, 220}}, .code = u"B1", .number = 19,
       .outer = 1},
      {.what = "outer dimensions then the scale",
       .type = 50, .row = 1, .sizes = {300, 200}, .covers = {30, 30, 30, 30}, .picks = kOutline,
       .vertices = {{17.5, 112.5}, {17.5, 17.5}, {162.5, 17.5}, {162.5, 112.5}, {17.5, 112.5}},
       .entries = {{-1, 0, 35}, {0, -1, 35}, {0, 0, 0}, {0, 0, 0}}, .code = u"B1", .number = 19, .outer = 1,
       .scale = 0.5},
      {.what = "P2 on the bottom line collapses the stirrup onto it, trimmed at its start",
       .type = 50, .row = 0, .covers = k25, .picks = {{0, 0}, {400, 0}, {200, 0}},
       .vertices = {{30, 0}, {370, 0}, {370, 0}, {30, 0}}, .code = u"B1", .number = 19},
  });
}

// The row decides which sides come from the outline and which from the sizes. In types 50 and 51,
// row 1 takes width and height from the sizes, row 2 only the width and row 3 only the height. The
// 999 stands in the size that the row must ignore, so a generator reading it would miss the
// expected corner by hundreds of units.
TEST(StirrupShapes, ClosedStirrups) {
  // One entry per side in drawing order: the outward unit direction, then the axis distance. In
  // the two thirds case the right entry keeps its 30 although the bar's right side stands at kW
  // and not at 370, because the entry describes the outline side it was measured from.
  const std::vector<CoverEntry> allFour = {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, 1, 30}};
  // Type 53 starts and ends on the top side: with sizes 100 and 80 the run begins at 370 - 80 =
  // 290 and finishes at 30 + 100 = 130, so the top appears twice in the entries. In type 57 row 1
  // the two thirds are taken of the size itself and counted from P0, so 300 gives x = 200 and not
  // 30 + 200.
  ExpectAll({
      {.what = "left and bottom", .type = 50, .row = 1, .sizes = {300, 200}, .covers = k25, .picks = kOutline,
       .vertices = {{30, 230}, {30, 30}, {330, 30}, {330, 230}, {30, 230}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}, {0, 0, 0}}, .code = u"B1", .number = 19},
      {.what = "the same bar under its own code", .type = 51, .row = 1, .sizes = {300, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 230}, {30, 30}, {330, 30}, {330, 230}, {30, 230}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}, {0, 0, 0}}, .code = u"B2", .number = 20},
      {.what = "left, bottom and top", .type = 50, .row = 2, .sizes = {300, 999}, .covers = k25, .picks = kOutline,
       .vertices = {{30, 570}, {30, 30}, {330, 30}, {330, 570}, {30, 570}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}, {0, 1, 30}}, .code = u"B1", .number = 19},
      {.what = "left, bottom and right", .type = 51, .row = 3, .sizes = {999, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 230}, {30, 30}, {370, 30}, {370, 230}, {30, 230}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, 0, 0}}, .code = u"B2", .number = 20},
      {.what = "ends overlapping along the top", .type = 53, .row = 0, .sizes = {100, 0, 0, 80}, .covers = k25,
       .picks = kOutline, .vertices = {{290, 570}, {370, 570}, {370, 30}, {30, 30}, {30, 570}, {130, 570}},
       .entries = {{0, 1, 30}, {1, 0, 30}, {0, -1, 30}, {-1, 0, 30}, {0, 1, 30}}, .code = u"B4", .number = 22},
      {.what = "overlap from the sizes", .type = 53, .row = 1, .sizes = {100, 200, 300, 80}, .covers = k25,
       .picks = kOutline, .vertices = {{250, 230}, {330, 230}, {330, 30}, {30, 30}, {30, 230}, {130, 230}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {0, -1, 30}, {-1, 0, 30}, {0, 0, 0}}, .code = u"B4", .number = 22},
      {.what = "the top run twice", .type = 55, .row = 0, .covers = k25, .picks = kOutline,
       .vertices = {{370, 570}, {30, 570}, {30, 30}, {370, 30}, {370, 570}, {30, 570}},
       .entries = {{0, 1, 30}, {-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, 1, 30}}, .code = u"TT1", .number = 24},
      {.what = "sides from sizes keep their direction", .type = 55, .row = 1, .sizes = {300, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{330, 230}, {30, 230}, {30, 30}, {330, 30}, {330, 230}, {30, 230}},
       .entries = {{0, 1, 0}, {-1, 0, 30}, {0, -1, 30}, {1, 0, 0}, {0, 1, 0}}, .code = u"TT1", .number = 24},
      {.what = "two thirds of the span", .type = 57, .row = 0, .covers = k25, .picks = kOutline,
       .vertices = {{30, 570}, {30, 30}, {kW, 30}, {kW, 570}, {30, 570}}, .entries = allFour, .code = u"TT3",
       .number = 26},
      {.what = "two thirds of A from P0", .type = 57, .row = 1, .sizes = {300, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 230}, {30, 30}, {200, 30}, {200, 230}, {30, 230}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}, {0, 0, 0}}, .code = u"TT3", .number = 26},
      {.what = "two thirds of A, up to the top", .type = 58, .row = 2, .sizes = {300}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 570}, {30, 30}, {200, 30}, {200, 570}, {30, 570}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}, {0, 1, 30}}, .code = u"TT4", .number = 27},
      {.what = "the span measured from the bar", .type = 57, .row = 3, .sizes = {0, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 230}, {30, 30}, {kW, 30}, {kW, 230}, {30, 230}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, 0, 0}}, .code = u"TT3", .number = 26},
      {.what = "the span measured from the outline", .type = 58, .row = 3, .sizes = {0, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 230}, {30, 30}, {kW - 30, 30}, {kW - 30, 230}, {30, 230}},
       .code = u"TT4", .number = 27},
  });
}

// The sides may slope here, so an offset is measured square to the side and the corner is where
// the offset lines meet. The left side from (0, 0) to (60, 600) moves 30 / 0.995037 = 30.150 in x;
// at height 30 the outline itself is at 3, which gives 33.150, and at height 570 it is at 57,
// which gives 87.150.
TEST(StirrupShapes, OpenStirrupOnFourPoints) {
  // In row 1 the first and last sizes are sideways leans: the left top is 30 - 40 = -10 and the
  // right top 330 + 40 = 370. In row 4 the right leg follows P1 to P3, which moves 100 across in
  // 600 of height, so a leg 300 high ends 50 further right, at 280. The trapezoid needs the looser
  // tolerance because its expected values are rounded to three decimals.
  ExpectAll({
      {.what = "a trapezoid", .type = 52, .row = 0, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {60, 600}, {360, 600}},
       .vertices = {{87.150, 570}, {33.150, 30}, {367.933, 30}, {331.933, 570}},
       .entries = {{-0.995037, 0.099504, 30}, {0, -1, 30}, {0.997785, 0.066519, 30}}, .code = u"B3", .number = 21,
       .tol = 1e-3},
      {.what = "the bottom left corner and sizes", .type = 52, .row = 1, .sizes = {40, 500, 300, 40},
       .covers = k25, .picks = {{0, 0}, {400, 0}, {0, 600}, {400, 600}},
       .vertices = {{-10, 530}, {30, 30}, {330, 30}, {370, 530}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}}, .code = u"B3", .number = 21},
      {.what = "the right leg up to P3", .type = 52, .row = 3, .sizes = {0, 0, 300}, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {0, 600}, {400, 700}},
       .vertices = {{30, 570}, {30, 30}, {330, 30}, {330, 670}}, .code = u"B3", .number = 21},
      {.what = "legs B high, the right one along the picked side", .type = 52, .row = 4,
       .sizes = {0, 300, 200}, .covers = k25, .picks = {{0, 0}, {400, 0}, {0, 600}, {500, 600}},
       .vertices = {{30, 330}, {30, 30}, {230, 30}, {280, 330}}, .code = u"B3", .number = 21},
  });
}

TEST(StirrupShapes, PairAndUBar) {
  // The top side has no entry, since the bar is open there: four vertices make three segments, and
  // the entries follow the segments.
  const std::vector<CoverEntry> threeSides = {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}};
  // Types 1002 and 56 must both produce this bar, so they share one expected list.
  const std::vector<Pt> u = {{30, 570}, {30, 30}, {370, 30}, {370, 570}};
  // The start and end values are the plain top cover, without half a diameter and without the
  // scale. With cover 40 at scale 0.5 the legs stop at 600 - 45 * 0.5 = 577.5, yet both values
  // stay 40. Where the leg height comes from a size, as in row 1, the ends meet no cover and the
  // values stay unset. The mark becomes the part of the code after the semicolon.
  ExpectAll({
      {.what = "the cap", .type = 1001, .row = 0, .sizes = {0, 0, 200}, .covers = k25, .picks = kOutline,
       .vertices = {{30, 370}, {30, 570}, {370, 570}, {370, 370}},
       .entries = {{-1, 0, 30}, {0, 1, 30}, {1, 0, 30}}, .code = u"TT2", .number = 25},
      {.what = "the cap B above the bottom", .type = 1001, .row = 1, .sizes = {300, 200, 100}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 130}, {30, 230}, {330, 230}, {330, 130}},
       .entries = {{-1, 0, 30}, {0, 0, 0}, {0, 0, 0}}, .code = u"TT2", .number = 25},
      {.what = "the U up to the top cover", .type = 1002, .row = 0, .covers = k25, .picks = kOutline,
       .vertices = u, .entries = threeSides, .code = u"TT2;12", .number = 25, .start = 25, .end = 25, .mark = 12},
      {.what = "56 is the U", .type = 56, .row = 0, .covers = k25, .picks = kOutline, .vertices = u,
       .entries = threeSides, .code = u"TT2;12", .number = 25, .start = 25, .end = 25, .mark = 12},
      {.what = "the U from sizes ends nowhere", .type = 1002, .row = 1, .sizes = {300, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 230}, {30, 30}, {330, 30}, {330, 230}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}}, .code = u"TT2;7", .number = 25, .mark = 7},
      {.what = "the end values are the top cover as the dialog holds it", .type = 1002, .row = 2,
       .sizes = {300}, .covers = {25, 25, 25, 40}, .picks = kOutline,
       .vertices = {{15, 577.5}, {15, 15}, {165, 15}, {165, 577.5}}, .code = u"TT2;3", .number = 25,
       .start = 40, .end = 40, .scale = 0.5, .mark = 3},
      {.what = "legs A and C on the right", .type = 59, .row = 2, .sizes = {300, 300, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{70, 330}, {70, 30}, {370, 30}, {370, 230}},
       .entries = {{0, 0, 0}, {0, -1, 30}, {1, 0, 30}}, .code = u"TT5", .number = 28},
      {.what = "legs A and C on the outline", .type = 59, .row = 0, .sizes = {300, 0, 200}, .covers = k25,
       .picks = kOutline, .vertices = {{30, 330}, {30, 30}, {370, 30}, {370, 230}}, .entries = threeSides,
       .code = u"TT5", .number = 28},
  });
}

namespace {

// The distance of point p from the line through a and b.
double DistanceFromLine(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
  // For points in one z plane, the z of the cross product with a unit direction is the signed
  // distance from the line. The sign is dropped, so the result does not say on which side the
  // point lies. The points a and b must differ, or there is no direction to measure against.
  const OdGeVector3d d = (b - a).normal();
  return std::fabs((p - a).crossProduct(d).z);
}

}  // namespace

// The tie is checked by hand instead of through the case tables because its work area has its own
// layout: two vertices, one distance, and three directions of which the last two are the hook
// directions at its ends.
TEST(StirrupShapes, Tie) {
  ScratchDrawing drawing;
  GlobalStruct& g = TheGlobalStruct();
  // Row 0 on two bars picked 300 apart, at scale 1 and drawn at scale 2 in a cut.
  struct Picked {
    // The scale shows in the result only with a cut view set, which is why the second case sets
    // both.
    double scale;
    bool inCut;
    Pt v0, v1, hook;
  };
  // The tie crosses between the bars and passes both centres at 15, so the sine of its slope is 30
  // / 300 = 0.1 and the hook direction is (-0.995, -0.100). At scale 2 the clearance doubles while
  // the picked points stay put, giving 60 / 300 = 0.2 and (-0.980, -0.200). Measured along the
  // tie, each end lies 20 beyond its bar centre, or 40 at scale 2.
  const Picked picked[] = {{1, false, {-18.400, -16.925}, {318.400, 16.925}, {-0.995, -0.100}},
                           {2, true, {-33.192, -37.394}, {333.192, 37.394}, {-0.980, -0.200}}};
  for (const Picked& p : picked) {
    // Both diameters are set again for each case, since solving a tie can overwrite the second
    // one, as the placed rows further down show.
    g.pickedBarValue1 = 20;
    g.pickedBarValue2 = 16;
    PickPoints({{0, 0}, {300, 0}});
    BarDialogParams r = RecordOf({.what = "", .type = 54, .row = 0, .scale = p.scale});
    // Any object stands for the 2D cut: the tie only asks whether there is one.
    if (p.inCut) r.formworkCut2dId = r.cutViewId;
    ASSERT_TRUE(SolveTypeShape(&r)) << p.scale;
    // The length checks are assertions because the lines after them index into the arrays; a short
    // array ends the test here instead of being read past its end.
    ASSERT_EQ(g.vertices.length(), 2u);
    EXPECT_NEAR(g.vertices[0].x, p.v0.x, 1e-3);
    EXPECT_NEAR(g.vertices[0].y, p.v0.y, 1e-3);
    EXPECT_NEAR(g.vertices[1].x, p.v1.x, 1e-3);
    EXPECT_NEAR(g.vertices[1].y, p.v1.y, 1e-3);
    ASSERT_EQ(g.coverDirs.length(), 3u);
    ASSERT_EQ(g.coverDists.length(), 1u);
    // The single segment of the tie has an empty entry: no side of the outline holds it, so
    // direction and distance are both zero.
    EXPECT_TRUE(g.coverDirs[0].isZeroLength());
    EXPECT_EQ(g.coverDists[0], 0.0);
    EXPECT_NEAR(g.coverDirs[1].x, p.hook.x, 1e-3);
    EXPECT_NEAR(g.coverDirs[1].y, p.hook.y, 1e-3);
    // On two picked bars the hooks point in opposite directions, each away from the middle of the
    // tie.
    EXPECT_TRUE(g.coverDirs[2].isEqualTo(-g.coverDirs[1]));
    // Bars that were picked have no cover to the outline, so both end values must be zero.
    EXPECT_EQ(r.startCover, 0.0);
    EXPECT_EQ(r.endCover, 0.0);
    // Row 0 uses the second bar as it was picked and must leave its diameter alone.
    EXPECT_EQ(g.pickedBarValue2, 16.0);
    EXPECT_EQ(std::u16string(g.shapeCode), u"D1");
    EXPECT_EQ(g.shapeNumber, 23);
  }

  // Rows 1 to 3 place the bars from the outline: the tie passes each centre at half a bar and half a tie
  // diameter, crossing between them; the hooks point back along the tie where a bar was placed.
  struct Placed {
    int32_t row;
    // The expected centres of the two bars, from which the tie line is then checked.
    Pt e1, e2;
    // The covers expected in the record: the cover at an end that was placed from the outline, and
    // 0 elsewhere.
    double start, end;
    double startHook, endHook;  // along the tie (+1) or against it (-1)
  };
  // A centre placed from the outline lies a cover, a tie diameter and half a bar inside: 25 + 10 +
  // 10 = 45 at the bottom and 400 - 30 - 20 = 350 at the top. Row 2 sets the second bar 300 below
  // the first, and row 3 sets the first 300 above the placed one, at 45 + 300 = 345.
  const Placed placed[] = {{1, {0, 350}, {0, 45}, 30, 25, 1, -1},
                           {2, {0, 0}, {0, -300}, 0, 0, -1, -1},
                           {3, {0, 345}, {0, 45}, 0, 25, 1, -1}};
  for (const Placed& p : placed) {
    g.pickedBarValue1 = 20;
    // A value other than 20 is needed here, so that the check at the end of the loop can tell
    // whether the second diameter was written.
    g.pickedBarValue2 = 16;
    PickPoints({{0, 0}, {500, 500}, {0, 0}, {0, 400}});
    BarDialogParams r = RecordOf({.what = "", .type = 54, .row = p.row, .sizes = {300}, .covers = {25, 30}});
    ASSERT_TRUE(SolveTypeShape(&r)) << p.row;
    ASSERT_EQ(g.vertices.length(), 2u);
    const OdGePoint3d v0 = g.vertices[0], v1 = g.vertices[1];
    const OdGePoint3d e1(p.e1.x, p.e1.y, 0), e2(p.e2.x, p.e2.y, 0);
    // The midpoint check proves the crossing, which the unsigned distances cannot. A tie passing
    // both bars on the same side would also be 15 from each centre, but it would run parallel to
    // the line between them and miss their midpoint.
    EXPECT_TRUE((v0 + (v1 - v0) / 2).isEqualTo(e1 + (e2 - e1) / 2, OdGeTol(1e-9))) << p.row;
    EXPECT_NEAR(DistanceFromLine(e1, v0, v1), 15, 1e-9) << p.row;
    EXPECT_NEAR(DistanceFromLine(e2, v0, v1), 15, 1e-9) << p.row;
    // The hooks are compared with the direction of the solved tie itself, so only their sense
    // along it has to be listed in the table.
    const OdGeVector3d e = (v1 - v0).normal();
    EXPECT_TRUE(g.coverDirs[1].isEqualTo(e * p.startHook, OdGeTol(1e-9))) << p.row;
    EXPECT_TRUE(g.coverDirs[2].isEqualTo(e * p.endHook, OdGeTol(1e-9))) << p.row;
    EXPECT_EQ(r.startCover, p.start);
    EXPECT_EQ(r.endCover, p.end);
    // A bar placed by the program takes the diameter of the first bar, so the 16 set above is
    // replaced by 20.
    EXPECT_EQ(g.pickedBarValue2, 20.0);
  }
}

// The leg sizes run along the top from the side they hang on. With 100 and 80, type 61 turns
// inwards to 35 + 100 = 135 and 965 - 80 = 885, and type 62 outwards to 35 - 100 = -65 and 965 +
// 80 = 1045.
TEST(StirrupShapes, OpenStirrupsWithLegs) {
  const std::vector<Pt> wide = {{0, 0}, {1000, 0}, {500, 400}};
  // P2 and P3 have different heights, 500 and 300, so the two tops come out at 465 and 265 and a
  // mix-up of the points would show.
  const std::vector<Pt> twoParts = {{0, 0}, {1000, 0}, {100, 500}, {900, 300}};
  // Types 61 and 62 have a cover for each of their two tops, hence five values. With diameter 10
  // each 30 becomes an axis distance of 35.
  const std::vector<double> c30 = {30, 30, 30, 30, 30};
  const std::vector<CoverEntry> fiveSides = {{0, 1, 35}, {-1, 0, 35}, {0, -1, 35}, {1, 0, 35}, {0, 1, 35}};
  // The fifth cover belongs to the left top alone: -20 gives -25 and lifts that leg to 500 + 25 =
  // 525, while the right one stays at 300 - 35 = 265. In the case with P3 at -300 the right side
  // must come out as it does for +300. For type 60, by contrast, a P2 below the base turns the
  // whole bar over, entry directions included.
  ExpectAll({
      {.what = "one leg", .type = 60, .row = 0, .sizes = {100}, .covers = c30, .picks = wide,
       .vertices = {{135, 365}, {35, 365}, {35, 35}, {965, 35}, {965, 365}},
       .entries = {{0, 1, 35}, {-1, 0, 35}, {0, -1, 35}, {1, 0, 35}}, .code = u"TT6", .number = 29},
      {.what = "mirrored by P2", .type = 60, .row = 0, .sizes = {100}, .covers = c30,
       .picks = {{0, 0}, {1000, 0}, {500, -400}},
       .vertices = {{135, -365}, {35, -365}, {35, -35}, {965, -35}, {965, -365}},
       .entries = {{0, -1, 35}, {-1, 0, 35}, {0, 1, 35}, {1, 0, 35}}, .code = u"TT6", .number = 29},
      {.what = "at the right side", .type = 60, .row = 5, .sizes = {100, 200, 300}, .covers = c30, .picks = wide,
       .vertices = {{765, 235}, {665, 235}, {665, 35}, {965, 35}, {965, 235}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {0, -1, 35}, {1, 0, 35}}, .code = u"TT6", .number = 29},
      {.what = "legs in", .type = 61, .row = 0, .sizes = {100, 0, 0, 0, 80}, .covers = c30, .picks = twoParts,
       .vertices = {{135, 465}, {35, 465}, {35, 35}, {965, 35}, {965, 265}, {885, 265}}, .entries = fiveSides,
       .code = u"TT7", .number = 30},
      {.what = "legs out", .type = 62, .row = 0, .sizes = {100, 0, 0, 0, 80}, .covers = c30, .picks = twoParts,
       .vertices = {{-65, 465}, {35, 465}, {35, 35}, {965, 35}, {965, 265}, {1045, 265}}, .entries = fiveSides,
       .code = u"TT8", .number = 31},
      {.what = "P3 below the base still rises anticlockwise", .type = 61, .row = 0, .sizes = {100, 0, 0, 0, 80},
       .covers = c30, .picks = {{0, 0}, {1000, 0}, {100, 500}, {900, -300}},
       .vertices = {{135, 465}, {35, 465}, {35, 35}, {965, 35}, {965, 265}, {885, 265}}, .entries = fiveSides,
       .code = u"TT7", .number = 30},
      {.what = "left top from P2 whatever B", .type = 61, .row = 3, .sizes = {100, 999, 0, 200, 80},
       .covers = c30, .picks = twoParts,
       .vertices = {{135, 465}, {35, 465}, {35, 35}, {965, 35}, {965, 235}, {885, 235}},
       .entries = {{0, 1, 35}, {-1, 0, 35}, {0, -1, 35}, {1, 0, 35}, {0, 0, 0}}, .code = u"TT7", .number = 30},
      {.what = "right top a3 below P3 whatever B", .type = 62, .row = 4, .sizes = {100, 200, 500, 0, 80},
       .covers = c30, .picks = twoParts,
       .vertices = {{-65, 235}, {35, 235}, {35, 35}, {535, 35}, {535, 265}, {615, 265}},
       .entries = {{0, 0, 0}, {-1, 0, 35}, {0, -1, 35}, {0, 0, 0}, {0, 1, 35}}, .code = u"TT8", .number = 31},
      {.what = "left top from P2 whatever the bottom cover", .type = 61, .row = 5, .sizes = {100, 0, 500, 200, 80},
       .covers = {30, 80, 30, 30, 30}, .picks = twoParts,
       .vertices = {{135, 465}, {35, 465}, {35, 85}, {535, 85}, {535, 285}, {455, 285}},
       .entries = {{0, 1, 35}, {-1, 0, 35}, {0, -1, 85}, {0, 0, 0}, {0, 0, 0}}, .code = u"TT7", .number = 30},
      {.what = "a negative top cover lifts the left leg", .type = 61, .row = 0, .sizes = {100, 0, 0, 0, 80},
       .covers = {30, 30, 30, 30, -20}, .picks = twoParts,
       .vertices = {{135, 525}, {35, 525}, {35, 35}, {965, 35}, {965, 265}, {885, 265}},
       .entries = {{0, 1, -25}, {-1, 0, 35}, {0, -1, 35}, {1, 0, 35}, {0, 1, 35}}, .code = u"TT7", .number = 30},
  });
}

// The top ends of type 63 are centred over the bottom run, C apart. In row 0 the middle is 500, so
// 600 gives 200 and 800; in row 1 the bottom runs from 35 to 435, its middle is 235, and the ends
// land at -65 and 535.
TEST(StirrupShapes, SplayedAndHooked) {
  const std::vector<Pt> wide = {{0, 0}, {1000, 0}, {500, 400}};
  const std::vector<Pt> high = {{0, 0}, {1000, 0}, {500, 600}};
  const std::vector<double> c30 = {30, 30, 30, 30};
  // The hook is the long side of a right triangle: it is 150 long, reaches 100 sideways and so
  // drops by the square root of 150² - 100², about 111.8, below the top axis at 565.
  const double hookY = 565 - std::sqrt(150.0 * 150.0 - 100.0 * 100.0);  // 453.1966011250105
  // The hooks themselves follow no side of the outline, so the first and last entries are zero.
  const std::vector<CoverEntry> hooked = {{0, 0, 0},   {0, 1, 35}, {-1, 0, 35}, {0, -1, 35},
                                          {1, 0, 35},  {0, 1, 35}, {0, 0, 0}};
  // The reach is the leg less the distance to the hook tip, 200 - 100, or half the difference of
  // the two gaps, (330 - 130) / 2, so rows 0 and 1 share the same drop. In row 4 the top falls
  // from 565 to 435, which moves the hook tips down by 130 as well. When the reach equals the hook
  // length the drop is a root near 0, which magnifies rounding, hence the tolerance of that case.
  ExpectAll({
      {.what = "top ends C apart", .type = 63, .row = 0, .sizes = {0, 0, 600}, .covers = c30, .picks = wide,
       .vertices = {{200, 365}, {35, 35}, {965, 35}, {800, 365}},
       .entries = {{0, 0, 0}, {0, -1, 35}, {0, 0, 0}}, .code = u"TT9", .number = 32},
      {.what = "top ends spread outward", .type = 63, .row = 1, .sizes = {300, 400, 600}, .covers = c30,
       .picks = wide, .vertices = {{-65, 335}, {35, 35}, {435, 35}, {535, 335}}, .code = u"TT9", .number = 32},
      {.what = "hooks from given legs", .type = 64, .row = 0, .sizes = {0, 0, 200, 100, 0, 0, 150}, .covers = c30,
       .picks = high,
       .vertices = {{135, hookY}, {235, 565}, {35, 565}, {35, 35}, {965, 35}, {965, 565}, {765, 565}, {865, hookY}},
       .entries = hooked, .code = u"TT10", .number = 33},
      {.what = "legs and hooks from the gaps", .type = 64, .row = 1, .sizes = {0, 0, 0, 0, 330, 130, 150},
       .covers = c30, .picks = high,
       .vertices = {{335, hookY}, {435, 565}, {35, 565}, {35, 35}, {965, 35}, {965, 565}, {565, 565}, {665, hookY}},
       .entries = hooked, .code = u"TT10", .number = 33},
      {.what = "from the sizes", .type = 64, .row = 4, .sizes = {400, 700, 200, 100, 0, 0, 150}, .covers = c30,
       .picks = high,
       .vertices = {{135, hookY - 130}, {235, 435}, {35, 435}, {35, 35}, {735, 35}, {735, 435}, {535, 435},
                    {635, hookY - 130}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {-1, 0, 35}, {0, -1, 35}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       .code = u"TT10", .number = 33},
      {.what = "a hook as long as its reach lies flat", .type = 64, .row = 0,
       .sizes = {0, 0, 200, 50, 0, 0, 150}, .covers = c30, .picks = high,
       .vertices = {{85, 565}, {235, 565}, {35, 565}, {35, 35}, {965, 35}, {965, 565}, {765, 565}, {915, 565}},
       .code = u"TT10", .number = 33, .tol = 1e-6},
  });
}

// A half circle is stored as three vertices: its start, its lowest point and its end. The arc
// index names the first of them, and its two halves have an entry each. With the sides at 30 and
// 370 the radius is 170, so the lowest point at 30 puts the centre at height 200.
TEST(StirrupShapes, HalfCirclesAndTrapezoid) {
  const std::vector<Pt> tall = {{0, 0}, {400, 0}, {0, 600}};
  const std::vector<Pt> box = {{0, 0}, {400, 0}, {0, 600}, {400, 600}};
  // In the hanging rows the centre lies on the line P3-P4 at height 300 instead, so the lowest
  // point is 300 - 170 = 130, and the bottom cover plays no part and has zero entries. At scale 2
  // the axis distances double, with 30 drawn as 60 and the top at 1200 - 70 = 1130, while the
  // start and end values stay 30.
  ExpectAll({
      {.what = "closed, on the outline", .type = 65, .row = 0, .covers = k25, .picks = tall,
       .vertices = {{370, 570}, {30, 570}, {30, 200}, {200, 30}, {370, 200}, {370, 570}},
       .entries = {{0, 1, 30}, {-1, 0, 30}, {-1, 0, 30}, {0, -1, 30}, {1, 0, 30}}, .arcs = {2}, .code = u"TT11",
       .number = 34},
      {.what = "hanging below P3-P4", .type = 65, .row = 1, .covers = k25,
       .picks = {{0, 0}, {0, 0}, {0, 600}, {0, 300}, {400, 300}},
       .vertices = {{370, 570}, {30, 570}, {30, 300}, {200, 130}, {370, 300}, {370, 570}},
       .entries = {{0, 1, 30}, {-1, 0, 30}, {0, 0, 0}, {0, 0, 0}, {1, 0, 30}}, .arcs = {2}, .code = u"TT11",
       .number = 34},
      {.what = "open, on the outline", .type = 68, .row = 0, .covers = {25, 25, 25, 30}, .picks = tall,
       .vertices = {{30, 565}, {30, 200}, {200, 30}, {370, 200}, {370, 565}},
       .entries = {{-1, 0, 30}, {-1, 0, 30}, {0, -1, 30}, {1, 0, 30}}, .arcs = {1}, .code = u"TT14", .number = 61,
       .start = 30, .end = 30},
      {.what = "open at scale 2: the end values stay dialog lengths", .type = 68, .row = 0,
       .covers = {25, 25, 25, 30}, .picks = {{0, 0}, {800, 0}, {0, 1200}},
       .vertices = {{60, 1130}, {60, 400}, {400, 60}, {740, 400}, {740, 1130}},
       .entries = {{-1, 0, 30}, {-1, 0, 30}, {0, -1, 30}, {1, 0, 30}}, .arcs = {1}, .code = u"TT14", .number = 61,
       .start = 30, .end = 30, .scale = 2},
      {.what = "open, legs B long below P3-P4", .type = 68, .row = 6, .sizes = {200, 100}, .covers = k25,
       .picks = {{0, 0}, {0, 0}, {0, 600}, {0, 300}, {400, 300}},
       .vertices = {{30, 400}, {30, 300}, {130, 200}, {230, 300}, {230, 400}},
       .entries = {{-1, 0, 30}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .arcs = {1}, .code = u"TT14", .number = 61},
      {.what = "open, legs from the outline's height below P3-P4", .type = 68, .row = 7, .sizes = {200},
       .covers = k25, .picks = {{0, 0}, {0, 0}, {0, 600}, {0, 300}, {400, 300}},
       .vertices = {{30, 540}, {30, 300}, {130, 200}, {230, 300}, {230, 540}},
       .entries = {{-1, 0, 30}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .arcs = {1}, .code = u"TT14", .number = 61,
       .start = 25, .end = 25},
      {.what = "a rectangle", .type = 69, .row = 0, .covers = k25, .picks = box,
       .vertices = {{30, 570}, {30, 30}, {370, 30}, {370, 570}, {30, 570}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, 1, 30}}, .code = u"TT15", .number = 62},
      {.what = "a rectangle at scale 2", .type = 69, .row = 0, .covers = k25,
       .picks = {{0, 0}, {800, 0}, {0, 1200}, {800, 1200}},
       .vertices = {{60, 1140}, {60, 60}, {740, 60}, {740, 1140}, {60, 1140}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, 1, 30}}, .code = u"TT15", .number = 62, .scale = 2},
      {.what = "a trapezoid from sizes", .type = 69, .row = 1, .sizes = {20, 500, 300, 40}, .covers = k25,
       .picks = box, .vertices = {{10, 530}, {30, 30}, {330, 30}, {370, 530}, {10, 530}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {0, 0, 0}, {0, 0, 0}}, .code = u"TT15", .number = 62},
  });
}

// Removing a vertex at the front shifts everything after it, so the arc index must follow: type 68
// has its half circle at 1 with legs and at 0 without. Removing one at the back leaves the index
// alone, as in type 65. Only the ends are tidied; the repeated vertex (30, 130) inside that bar
// stays, and its entry with it.
TEST(StirrupShapes, TidyUpOfDegenerateEnds) {
  ExpectAll({
      // A leg of 5 less half the diameter is no leg: the first vertex and entry go.
      {.what = "type 60 without its leg", .type = 60, .row = 1, .sizes = {5, 200, 500},
       .covers = {30, 30, 30, 30}, .picks = {{0, 0}, {1000, 0}, {500, 400}},
       .vertices = {{35, 225}, {35, 35}, {525, 35}, {525, 225}},
       .entries = {{-1, 0, 35}, {0, -1, 35}, {0, 0, 0}}, .code = u"TT6", .number = 29, .outer = 1},
      // Legs of length 0 on both ends: both go and the half circle starts the bar.
      {.what = "type 68 without legs", .type = 68, .row = 3, .sizes = {200, 0, 100}, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {0, 600}}, .vertices = {{30, 130}, {130, 30}, {230, 130}},
       .entries = {{-1, 0, 30}, {0, -1, 30}}, .arcs = {0}, .code = u"TT14", .number = 61},
      // Type 65 without legs closes on its last vertex, which goes.
      {.what = "type 65 without legs", .type = 65, .row = 2, .sizes = {200, 0}, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {0, 600}},
       .vertices = {{230, 130}, {30, 130}, {30, 130}, {130, 30}, {230, 130}},
       .entries = {{0, 1, 0}, {-1, 0, 30}, {-1, 0, 30}, {0, -1, 30}}, .arcs = {2}, .code = u"TT11", .number = 34},
  });
}

namespace {

struct TypeOf {
  int32_t type;
  // The highest valid row, inclusive. The sweep solves rows 0 up to this one, and the failure test
  // expects the next one to be refused, so a new row in a generator needs this number raised.
  int32_t lastRow;
  const char16_t* code;  // 1002 and 56 add ';' and the mark
  int32_t number;
};
// Types 1001, 1002 and 56 share one code and number, because the cap and the U are two bars of the
// same shape.
const TypeOf kTypes[] = {{50, 3, u"B1", 19},    {51, 3, u"B2", 20},    {52, 6, u"B3", 21},   {53, 3, u"B4", 22},
                         {54, 3, u"D1", 23},    {55, 3, u"TT1", 24},   {56, 3, u"TT2", 25},  {57, 3, u"TT3", 26},
                         {58, 3, u"TT4", 27},   {59, 2, u"TT5", 28},   {60, 5, u"TT6", 29},  {61, 6, u"TT7", 30},
                         {62, 6, u"TT8", 31},   {63, 3, u"TT9", 32},   {64, 7, u"TT10", 33}, {65, 6, u"TT11", 34},
                         {68, 7, u"TT14", 61},  {69, 6, u"TT15", 62},  {1001, 3, u"TT2", 25}, {1002, 3, u"TT2", 25}};

// One outline that every row of every type can be made on: P3-P4 is the base line of the hanging half
// circles, P2 and P3 the tops of the sloping sides.
const std::vector<Pt> kSweepPicks = {{0, 0}, {1000, 0}, {100, 600}, {900, 500}, {1000, 300}};

// The sizes must suit every type at once. For the hooks of type 64 the length 150 exceeds the
// reach both ways: 150 - 100 = 50 from the legs and (640 - 640) / 2 = 0 from the gaps. For the
// tie, 300 leaves ample room between the bars. The mark 4 returns in the expected code of the
// paired types.
BarDialogParams SweepRecord(int32_t type, int32_t row) {
  return RecordOf({.what = "", .type = type, .row = row, .sizes = {300, 700, 150, 100, 640, 640, 150},
                   .covers = {25, 25, 25, 25, 25}, .mark = 4});
}

// Covers just the four arrays that a solve fills. The shape code and number are left out because a
// failed solve must keep them, and the tests compare them separately.
bool WorkAreaEmpty() {
  const GlobalStruct& g = TheGlobalStruct();
  return g.vertices.isEmpty() && g.coverDirs.isEmpty() && g.coverDists.isEmpty() && g.arcIndices.isEmpty();
}

}  // namespace

// Compares the function pointers themselves, so two types whose bars look alike, such as 50 and
// 51, cannot be swapped unnoticed. Types 56 and 1002 are expected to share one generator.
TEST(StirrupShapes, EveryTypeTakesItsSlot) {
  const struct {
    int32_t type;
    ShapeGenerator generator;
  } slots[] = {{50, SolveShapeB1},   {51, SolveShapeB2},         {52, SolveShapeB3},          {53, SolveShapeB4},
               {54, SolveShapeD1},   {55, SolveShapeTT1},        {56, SolveShapeTT2Second},   {57, SolveShapeTT3},
               {58, SolveShapeTT4},  {59, SolveShapeTT5},        {60, SolveShapeTT6},         {61, SolveShapeTT7},
               {62, SolveShapeTT8},  {63, SolveShapeTT9},        {64, SolveShapeTT10},        {65, SolveShapeTT11},
               {68, SolveShapeTT14}, {69, SolveShapeTT15},       {1001, SolveShapeTT2First},  {1002, SolveShapeTT2Second}};
  for (const auto& slot : slots) EXPECT_EQ(GetShapeGenerator(slot.type), slot.generator) << slot.type;
}

// Checks what must hold for any row whatever its numbers: a direction and a distance for each
// segment, finite coordinates in the plane z = 0, and the code and number of the type.
TEST(StirrupShapes, EveryRowOfEveryTypeOnOneOutline) {
  GlobalStruct& g = TheGlobalStruct();
  for (const TypeOf& t : kTypes) {
    for (int32_t row = 0; row <= t.lastRow; ++row) {
      SCOPED_TRACE(testing::Message() << "type " << t.type << " row " << row);
      PickPoints(kSweepPicks);
      // The tie needs a bar diameter to work out its clearance; the other types are given it too,
      // so the loop stays the same for all.
      g.pickedBarValue1 = 20;
      BarDialogParams r = SweepRecord(t.type, row);
      ASSERT_TRUE(SolveTypeShape(&r));
      const unsigned int n = g.vertices.length();
      // The tie is the exception to one entry per segment, since its hook directions are stored
      // behind the segment's own.
      if (t.type == 54) {
        EXPECT_EQ(n, 2u);
        EXPECT_EQ(g.coverDirs.length(), 3u);
        EXPECT_EQ(g.coverDists.length(), 1u);
      } else {
        EXPECT_EQ(g.coverDirs.length() + 1, n);
        EXPECT_EQ(g.coverDists.length() + 1, n);
      }
      for (unsigned int i = 0; i < n; ++i)
        EXPECT_TRUE(std::isfinite(g.vertices[i].x) && std::isfinite(g.vertices[i].y) && g.vertices[i].z == 0.0);
      // A direction is either a unit vector or zero. Anything between would point to a direction
      // that was not normalised before it was stored.
      for (unsigned int i = 0; i < g.coverDirs.length(); ++i)
        EXPECT_TRUE(g.coverDirs[i].isZeroLength() || std::fabs(g.coverDirs[i].length() - 1.0) < 1e-9);
      const bool paired = t.type == 56 || t.type == 1002;
      // The paired types append the mark from the sweep record, so the table's bare code cannot be
      // used for them.
      EXPECT_EQ(std::u16string(g.shapeCode), paired ? u"TT2;4" : std::u16string(t.code));
      EXPECT_EQ(g.shapeNumber, t.number);
    }
  }
}

// A row outside the table is not something to tell the user about, so it leaves a debug trace and
// no message box. The work area must end up empty, while the code, the number and the record keep
// what they held.
TEST(StirrupShapes, RowsOutsideTheTableFailQuietly) {
  GlobalStruct& g = TheGlobalStruct();
  for (const TypeOf& t : kTypes) {
    // The nearest invalid row on either side, which catches a bound that is off by one.
    for (int32_t row : {-1, t.lastRow + 1}) {
      SCOPED_TRACE(testing::Message() << "type " << t.type << " row " << row);
      PickPoints(kSweepPicks);
      // A code and number that no type in the table has, so that any write by the failed solve
      // shows. The 7 in startCover below serves the same purpose.
      SetShapeCode(u"XX", 999);
      win::msgBoxClear();
      // Without this a trace left by the previous row would satisfy the check at the end of the
      // loop.
      ClearDebugTrace();
      BarDialogParams r = SweepRecord(t.type, row);
      r.startCover = 7;
      EXPECT_FALSE(SolveTypeShape(&r));
      EXPECT_TRUE(WorkAreaEmpty());
      EXPECT_EQ(std::u16string(g.shapeCode), u"XX");
      EXPECT_EQ(g.shapeNumber, 999);
      EXPECT_EQ(r.startCover, 7.0);
      EXPECT_TRUE(win::msgBoxLog().empty());
      // Must stop the test when there is no trace, because the next line builds a string from the
      // pointer.
      ASSERT_NE(LastDebugTrace(), nullptr);
      EXPECT_EQ(std::u16string(LastDebugTrace()), u"Invalid row");
    }
  }
}

TEST(StirrupShapes, PointsThatDoNotExistAreRefusedWithAMessage) {
  ScratchDrawing drawing;
  win::msgBoxClear();
  // The expected text is fetched by showing the message once and reading it back from the log, so
  // the test does not repeat the wording.
  ShowMessageById(5303, 48);
  const std::u16string text = win::msgBoxLog().at(0).text;
  const std::vector<double> c30 = {30, 30, 30, 30};
  // Each case fails at another step. A point on the base line makes a side parallel to the bottom,
  // so there is no corner. A hook of 90 cannot span a reach of 100, as 90² - 100² is negative. A
  // hook of -150 would pass that test once squared, so its sign must be refused by itself. A tie
  // with clearance 15 at both bars needs more room than the 20, 0 or 25 given.
  const std::vector<Case> cases = {
      {.what = "the left side parallel to the bottom", .type = 52, .row = 0, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {-300, 0}, {400, 600}}},
      {.what = "the right side parallel to the bottom, after the left corner was found", .type = 52, .row = 2,
       .sizes = {0, 300}, .covers = k25, .picks = {{0, 0}, {400, 0}, {0, 600}, {800, 0}}},
      {.what = "P2 on the base line: no centre of the half circle", .type = 65, .row = 0, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {200, 0}}},
      {.what = "P3 on P4: no base line for the half circle", .type = 68, .row = 1, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {0, 600}, {0, 300}, {0, 300}}},
      {.what = "the right side parallel to the bottom", .type = 69, .row = 0, .covers = k25,
       .picks = {{0, 0}, {400, 0}, {0, 600}, {800, 0}}},
      {.what = "a hook that cannot reach its line", .type = 64, .row = 0, .sizes = {0, 0, 200, 100, 0, 0, 90},
       .covers = c30, .picks = {{0, 0}, {1000, 0}, {500, 600}}},
      {.what = "a hook of negative length", .type = 64, .row = 0, .sizes = {0, 0, 200, 100, 0, 0, -150},
       .covers = c30, .picks = {{0, 0}, {1000, 0}, {500, 600}}},
      {.what = "bars closer than a tie can pass between", .type = 54, .row = 0, .picks = {{0, 0}, {20, 0}}},
      {.what = "one bar picked twice", .type = 54, .row = 0, .picks = {{50, 50}, {50, 50}}},
      {.what = "bars placed closer than a tie can pass between", .type = 54, .row = 2, .sizes = {25},
       .picks = {{0, 0}}},
  };
  GlobalStruct& g = TheGlobalStruct();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickPoints(c.picks);
    g.pickedBarValue1 = 20;
    // A placed row that succeeds overwrites this with the first diameter, so finding 16 afterwards
    // shows that a refused tie wrote nothing back.
    g.pickedBarValue2 = 16;
    SetShapeCode(u"XX", 999);
    win::msgBoxClear();
    BarDialogParams r = RecordOf(c);
    EXPECT_FALSE(SolveTypeShape(&r));
    // This matters most for the cases that fail late, such as type 52 row 2: corners found before
    // the failure must not stay behind for the caller to draw.
    EXPECT_TRUE(WorkAreaEmpty());
    EXPECT_EQ(std::u16string(g.shapeCode), u"XX");
    EXPECT_EQ(g.shapeNumber, 999);
    EXPECT_EQ(g.pickedBarValue2, 16.0);
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    // Exactly one message per failure. The assertion also guards the indexing below.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, text);
    EXPECT_EQ(log[0].type, 48u);
  }
  // Leaves the shared message log empty for whichever test runs next.
  win::msgBoxClear();
}

// Solves the same row twice, first with a usable P3 and then with a spoiled one, and demands the
// same vertices. NaN carries through arithmetic, so a vertex computed from P3 would no longer
// match.
TEST(StirrupShapes, RowsWithoutP3NeverReadIt) {
  GlobalStruct& g = TheGlobalStruct();
  for (int32_t type : {52, 69}) {
    // These are the rows of types 52 and 69 that must manage without P3.
    for (int32_t row : {1, 5, 6}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " row " << row);
      PickPoints(kSweepPicks);
      BarDialogParams r = SweepRecord(type, row);
      ASSERT_TRUE(SolveTypeShape(&r));
      // Kept as a separate array because the second solve refills the shared one.
      const OdGePoint3dArray picked = g.vertices;
      // Whatever an earlier pick left in the slot.
      g.refPoints[3] = OdGePoint3d(NAN, NAN, 0);
      // The record is built afresh because a solve writes to it. The points are not picked again,
      // so the spoiled slot is still in place for the second run.
      r = SweepRecord(type, row);
      ASSERT_TRUE(SolveTypeShape(&r));
      ASSERT_EQ(g.vertices.length(), picked.length());
      for (unsigned int i = 0; i < picked.length(); ++i) EXPECT_EQ(g.vertices[i], picked[i]) << i;
    }
  }
}
