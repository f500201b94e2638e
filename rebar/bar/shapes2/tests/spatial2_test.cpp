// The TP4 to TP6 bars and the loop bars through the hub: the worked examples of each family as tables,
// and the constructions that do not exist.
#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "ShapeHub.h"
#include "SpatialShapes.h"
#include "definition_env.h"
#include "stirrup_cases.h"
#include "YlRcKeywordArray.h"
#include "win/msgbox.h"

namespace {

// Runs a table in order, so what one case leaves in the global struct is there when the next
// begins. ExpectCase does the comparing. All cases share one drawing, which must outlive the loop.
void ExpectAll(const std::vector<Case>& cases) {
  ScratchDrawing drawing;  // holds the cut views of scaled cases
  for (const Case& c : cases) ExpectCase(c);
}

// The edge P0-P1 is 1000 long and P2 lies 600 to its left, so the picked width is 600. P2's own x
// of 200 does not show in the expected vertices.
const std::vector<Pt> kEdgeUp = {{0, 0}, {1000, 0}, {200, 600}};
// A cover is measured to the bar's surface and the vertices lie on its axis. With the bar of 10
// used here, a cover of 30 puts the axis 30 + 5 = 35 from the edge, while a leg that ends at a
// face stops at 30.
const std::vector<double> k30 = {30, 30, 30, 30, 30, 30};
const std::vector<CoverEntry> kNone4 = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
// About 14.64: how far the middle of the bend lies from each of the two straight lines it joins.
// The loop tables need it because an arc is written as start, middle and end vertex.
const double kBend = 50 * (1 - std::sqrt(0.5));  // a quarter bend of radius 50 at 45 degrees

}  // namespace

// The U-shaped bars. Each case gives seven vertices before trimming and one cover entry for each
// of the six segments between them. The number in arcs is the index of the vertex where the
// semicircle starts, so the two vertices after it are its middle and its end.
TEST(SpatialShapes2, TP4Bars) {
  // The entries of the first three segments, which run along the start side: direction toward the
  // edge at x = 0, and an axis distance of 0 + 5. The case that builds from the end corner expects
  // the same three, although its first leg stands at x = 695.
  const std::vector<CoverEntry> start3 = {{-1, 0, 5}, {-1, 0, 5}, {-1, 0, 5}};
  // Joins the shared head to the rest of a case's entries. The head is taken by value, so start3
  // stays three entries long for the next case.
  auto with = [](std::vector<CoverEntry> head, std::initializer_list<CoverEntry> tail) {
    head.insert(head.end(), tail);
    return head;
  };
  // For type 112 row 0 the axis runs from x = 5 to 995, so the semicircle has radius 495. Its top
  // is at the far cover, 600 - 5 = 595, which leaves arms of 595 - 495 = 100. Row 1 takes arm 100
  // and width 200 from the sizes: 5 + 200 = 205, top at 100 + 100 = 200. Without legs the first
  // and last vertices go, so the arc index drops from 2 to 1. In the 114 case the arm is 150 - 300
  // / 2 = 0, and there the doubled vertices stay.
  ExpectAll({
      {.what = "the U in plan, arms to the far cover", .type = 112, .row = 0, .sizes = {0, 0, 150},
       .covers = {0, 0, 0}, .picks = kEdgeUp,
       .vertices = {{5, 0, -150}, {5, 0, 0}, {5, 100, 0}, {500, 595, 0}, {995, 100, 0}, {995, 0, 0}, {995, 0, -150}},
       .entries = with(start3, {{0, 1, 5}, {1, 0, 5}, {1, 0, 5}}), .arcs = {2}, .code = u"TP4", .number = 51},
      {.what = "arms and width from the sizes, whatever the width picked", .type = 112, .row = 1,
       .sizes = {100, 200, 150}, .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {200, 50}},
       .vertices = {{5, 0, -150}, {5, 0, 0}, {5, 100, 0}, {105, 200, 0}, {205, 100, 0}, {205, 0, 0}, {205, 0, -150}},
       .entries = with(start3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), .arcs = {2}, .code = u"TP4", .number = 51},
      {.what = "legs of no height are trimmed with the marked index", .type = 112, .row = 0, .sizes = {0, 0, 0},
       .covers = {0, 0, 0}, .picks = kEdgeUp,
       .vertices = {{5, 0, 0}, {5, 100, 0}, {500, 595, 0}, {995, 100, 0}, {995, 0, 0}}, .arcs = {1},
       .code = u"TP4", .number = 51},
      {.what = "standing U from the line through P2", .type = 113, .row = 1, .sizes = {200, 300, 100},
       .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {0, -400}},
       .vertices = {{5, -400, 0}, {5, -300, 0}, {5, -300, -200}, {155, -300, -350}, {305, -300, -200},
                    {305, -300, 0}, {305, -400, 0}},
       .entries = with(start3, {{0, 0, 0}, {0, 1, 5}, {1, 0, 0}}), .arcs = {2}, .code = u"TP4", .number = 51},
      {.what = "standing U from the end corner keeps the start side's entries", .type = 113, .row = 2,
       .sizes = {200, 300, 100}, .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {0, -400}},
       .vertices = {{695, -105, 0}, {695, -5, 0}, {695, -5, -200}, {845, -5, -350}, {995, -5, -200},
                    {995, -5, 0}, {995, -105, 0}},
       .entries = with(start3, {{0, 0, 5, -1}, {0, 1, 5}, {1, 0, 0}}), .arcs = {2}, .code = u"TP4", .number = 51},
      {.what = "reach A of half the semicircle: the arm has no length", .type = 114, .row = 1,
       .sizes = {150, 300, 200}, .covers = {25, 25}, .picks = {{0, 0}, {1000, 0}, {300, -500}},
       .vertices = {{230, 0, 0}, {30, 0, 0}, {30, 0, 0}, {30, -150, -150}, {30, 0, -300}, {30, 0, -300},
                    {230, 0, -300}},
       .entries = {{0, 0, 0}, {-1, 0, 30}, {-1, 0, 30}, {0, -1, 30}, {-1, 0, 30}, {-1, 0, 30}}, .arcs = {2},
       .code = u"TP4", .number = 51},
  });
}

// The hairpins are one shape placed three ways: 115 lies in the plan, 116 stands across the edge
// and 117 lies on its side along it. The sizes are the straight leg, the part that can turn, the
// distance between the two legs and the turning angle in radians.
TEST(SpatialShapes2, TP5Hairpins) {
  // Two points are enough for 115 and 116. Type 117 also needs P2, to know which side of the edge
  // the bar lies on, so its cases bring their own picks.
  const std::vector<Pt> edge = {{0, 0}, {1000, 0}};
  // Leg 400, then the part of 300 up to 700, then a semicircle of radius 200 / 2 = 100 that
  // reaches 800. The legs lie 100 to either side of the edge line. With outer dimensions a third
  // size of 210 less the bar's 10 gives the same points.
  const std::vector<Pt> flat = {{0, -100, 0}, {400, -100, 0}, {700, -100, 0}, {800, 0, 0},
                                {700, 100, 0}, {400, 100, 0},  {0, 100, 0}};
  // Type 115 is placed on the edge line itself and takes no distance from a cover, so each of its
  // six segments has an empty entry.
  const std::vector<CoverEntry> none6 = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  // P2 on the right: the part turns clockwise by 0.5 and the semicircle continues it.
  const double wx = 300 * std::cos(0.5), wy = -300 * std::sin(0.5);
  // The turn acts on the part and on the semicircle together. At a quarter turn the part of 300
  // climbs to z = 300 and the semicircle tops out at 400. At an angle of 0.5 the tip lies 300 +
  // 100 = 400 along the turned direction, which is where the factor 4 / 3 on wx and wy comes from.
  // At scale 0.5 the lengths halve and the angle stays, or the part would no longer stand upright.
  ExpectAll({
      {.what = "lying, not turned", .type = 115, .row = 0, .sizes = {400, 300, 200, 0}, .picks = edge,
       .vertices = flat, .entries = none6, .arcs = {2}, .code = u"TP5", .number = 54},
      {.what = "any row is the same hairpin", .type = 115, .row = 99, .sizes = {400, 300, 200, 0}, .picks = edge,
       .vertices = flat, .arcs = {2}, .code = u"TP5", .number = 54},
      {.what = "outer dimensions: only C loses a diameter", .type = 115, .row = -1, .sizes = {400, 300, 210, 0},
       .picks = edge, .vertices = flat, .arcs = {2}, .code = u"TP5", .number = 54, .outer = 1},
      {.what = "lying, turned up a quarter", .type = 115, .row = 0, .sizes = {400, 300, 200, M_PI / 2},
       .picks = edge,
       .vertices = {{0, -100, 0}, {400, -100, 0}, {400, -100, 300}, {400, 0, 400}, {400, 100, 300}, {400, 100, 0},
                    {0, 100, 0}},
       .arcs = {2}, .code = u"TP5", .number = 54, .tol = 1e-9},
      {.what = "the angle is not scaled", .type = 115, .row = 0, .sizes = {400, 300, 200, M_PI / 2}, .picks = edge,
       .vertices = {{0, -50, 0}, {200, -50, 0}, {200, -50, 150}, {200, 0, 200}, {200, 50, 150}, {200, 50, 0},
                    {0, 50, 0}},
       .arcs = {2}, .code = u"TP5", .number = 54, .scale = 0.5, .tol = 1e-9},
      {.what = "standing", .type = 116, .row = 0, .sizes = {400, 300, 200, 0}, .covers = {0}, .picks = edge,
       .vertices = {{5, 100, -400}, {5, 100, 0}, {5, 100, 300}, {5, 0, 400}, {5, -100, 300}, {5, -100, 0},
                    {5, -100, -400}},
       .entries = {{-1, 0, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-1, 0, 5}}, .arcs = {2}, .code = u"TP5",
       .number = 54, .tol = 1e-9},
      {.what = "on its side toward P2 on the left", .type = 117, .row = 0, .sizes = {400, 300, 200, 0},
       .covers = {0}, .picks = {{0, 0}, {1000, 0}, {500, 300}},
       .vertices = {{0, 5, 0}, {400, 5, 0}, {700, 5, 0}, {800, 5, -100}, {700, 5, -200}, {400, 5, -200},
                    {0, 5, -200}},
       .entries = {{0, -1, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -1, 5}}, .arcs = {2}, .code = u"TP5",
       .number = 54, .tol = 1e-9},
      {.what = "P2 on the right turns the part clockwise", .type = 117, .row = 0, .sizes = {400, 300, 200, 0.5},
       .covers = {0}, .picks = {{0, 0}, {1000, 0}, {500, -300}},
       .vertices = {{0, -5, 0}, {400, -5, 0}, {400 + wx, -5 + wy, 0},
                    {400 + wx * 4 / 3, -5 + wy * 4 / 3, -100}, {400 + wx, -5 + wy, -200}, {400, -5, -200},
                    {0, -5, -200}},
       .entries = {{0, 1, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 5}}, .arcs = {2}, .code = u"TP5",
       .number = 54, .tol = 1e-9},
  });
}

// Bars of six vertices and five straight segments, without arcs. Type 118 drops toward the end
// side and comes back at the same heights; type 119 rises toward the far side. The rows differ in
// which measures come from the sizes and which from the picked outline.
TEST(SpatialShapes2, TP6Bars) {
  // The picked width is 300, so with axis distances of 35 the two long sides lie at y = 35 and y =
  // 300 - 35 = 265.
  const std::vector<Pt> picks = {{0, 0}, {1000, 0}, {0, 300}};
  // All segments are held by an edge: two by the near one, the cross piece by the end, two by the
  // far one. Each direction points from the bar toward the edge that its distance is measured
  // from.
  const std::vector<CoverEntry> fitted = {{0, -1, 35}, {0, -1, 35}, {1, 0, 35}, {0, 1, 35}, {0, 1, 35}};
  // When the width is a size, here 150, the far side lies at 35 + 150 = 185 and no longer follows
  // the far edge. Its two segments therefore have empty entries.
  const std::vector<CoverEntry> nearOnly = {{0, -1, 35}, {0, -1, 35}, {1, 0, 35}, {0, 0, 0}, {0, 0, 0}};
  // The sloped leg of 118 can be given in several ways. Row 1 gives its run: 965 - 300 = 665. Row
  // 2 gives its length: over a run of 965 - 430 = 535, a length of 668.75 drops by the root of
  // 668.75² - 535², which is 401.25, and of the points above and below the lower is taken. Row 5
  // gives length 250 and drop 200, so the run is 150; the circle meets the near line at 815 and
  // 1115, and 815 is taken.
  ExpectAll({
      {.what = "118: legs of length A, then down to the end side", .type = 118, .row = 0, .sizes = {400, 0, 200},
       .covers = k30, .picks = picks,
       .vertices = {{30, 35, 0}, {430, 35, 0}, {965, 35, -200}, {965, 265, -200}, {430, 265, 0}, {30, 265, 0}},
       .entries = fitted, .code = u"TP6", .number = 57, .start = 30, .end = 30},
      {.what = "118: the width E from the sizes", .type = 118, .row = 6, .sizes = {400, 0, 200, 0, 150},
       .covers = k30, .picks = picks,
       .vertices = {{30, 35, 0}, {430, 35, 0}, {965, 35, -200}, {965, 185, -200}, {430, 185, 0}, {30, 185, 0}},
       .entries = nearOnly, .code = u"TP6", .number = 57, .start = 30, .end = 30},
      {.what = "118: the sloped leg's run B", .type = 118, .row = 1, .sizes = {0, 300, 200}, .covers = k30,
       .picks = picks,
       .vertices = {{30, 35, 0}, {665, 35, 0}, {965, 35, -200}, {965, 265, -200}, {665, 265, 0}, {30, 265, 0}},
       .entries = fitted, .code = u"TP6", .number = 57, .start = 30, .end = 30},
      {.what = "118: the lower of the circle's points", .type = 118, .row = 2, .sizes = {400, 0, 0, 668.75},
       .covers = k30, .picks = picks,
       .vertices = {{30, 35, 0}, {430, 35, 0}, {965, 35, -401.25}, {965, 265, -401.25}, {430, 265, 0}, {30, 265, 0}},
       .code = u"TP6", .number = 57, .start = 30, .end = 30, .tol = 1e-9},
      {.what = "118: from the end corner straight down", .type = 118, .row = 4, .sizes = {400, 0, 200},
       .covers = k30, .picks = picks,
       .vertices = {{565, 35, 0}, {965, 35, 0}, {965, 35, -200}, {965, 265, -200}, {965, 265, 0}, {565, 265, 0}},
       .entries = fitted, .code = u"TP6", .number = 57},
      {.what = "118: of two points on the near line the one less far along u", .type = 118, .row = 5,
       .sizes = {400, 0, 200, 250}, .covers = k30, .picks = picks,
       .vertices = {{415, 35, 0}, {815, 35, 0}, {965, 35, -200}, {965, 265, -200}, {815, 265, 0}, {415, 265, 0}},
       .code = u"TP6", .number = 57, .tol = 1e-9},
      {.what = "119: raised legs to the far cover", .type = 119, .row = 0, .sizes = {100, 150}, .covers = k30,
       .picks = picks,
       .vertices = {{35, 35, -100}, {35, 35, 0}, {35, 265, 150}, {965, 265, 150}, {965, 35, 0}, {965, 35, -100}},
       .entries = {{0, 0, 0}, {-1, 0, 35}, {0, 1, 35}, {1, 0, 35}, {0, 0, 0}}, .code = u"TP6", .number = 57},
      {.what = "119: width C and length E from the sizes", .type = 119, .row = 4, .sizes = {100, 150, 200, 0, 500},
       .covers = k30, .picks = picks,
       .vertices = {{35, 35, -100}, {35, 35, 0}, {35, 235, 150}, {535, 235, 150}, {535, 35, 0}, {535, 35, -100}},
       .entries = {{0, 0, 0}, {-1, 0, 35}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .code = u"TP6", .number = 57},
  });
}

// Type 120 follows two edges that meet at a corner, drops by the third size and returns below. The
// second half of each vertex list is thus the first half backwards at z = -200, and the entries
// read the same from both ends.
TEST(SpatialShapes2, TP6AlongTwoEdges) {
  // The first edge runs along x and the second turns left at (1000, 0). A leg inside this corner
  // has positive y and x below 1000.
  const std::vector<Pt> corner = {{0, 0}, {1000, 0}, {1000, 500}};
  // The same corner picked as P3, P4 and P5. The first three points only fill the places before
  // them.
  const std::vector<Pt> second = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 0}, {1000, 500}};
  // The signs show which side of each edge the bar takes: x = 965 or 1035 beside the second edge,
  // y = 35 or -35 beside the first. A leg of given length is counted from the crossing of the
  // axes: row 6 starts at 965 - 400 = 565, and row 13 ends at 35 + 300 = 335. The middle entry is
  // empty when the second leg's length is a size, because no edge then holds that end.
  ExpectAll({
      {.what = "first leg of length A, the end from the outline", .type = 120, .row = 6, .sizes = {400, 0, 200},
       .covers = k30, .picks = corner,
       .vertices = {{565, -35, 0}, {965, -35, 0}, {965, 465, 0}, {965, 465, -200}, {965, -35, -200},
                    {565, -35, -200}},
       .entries = {{0, 1, 35}, {1, 0, 35}, {0, 1, 35}, {1, 0, 35}, {0, 1, 35}}, .code = u"TP6", .number = 57},
      {.what = "both ends from the outline, inside the corner", .type = 120, .row = 0, .sizes = {0, 0, 200},
       .covers = k30, .picks = corner,
       .vertices = {{30, 35, 0}, {1035, 35, 0}, {1035, 535, 0}, {1035, 535, -200}, {1035, 35, -200},
                    {30, 35, -200}},
       .entries = {{0, -1, 35}, {-1, 0, 35}, {0, -1, 35}, {-1, 0, 35}, {0, -1, 35}}, .code = u"TP6", .number = 57,
       .start = 30, .end = 30},
      {.what = "both lengths from the sizes, no crossing", .type = 120, .row = 4, .sizes = {400, 300, 200},
       .covers = k30, .picks = corner,
       .vertices = {{30, -35, 0}, {430, -35, 0}, {430, 265, 0}, {430, 265, -200}, {430, -35, -200},
                    {30, -35, -200}},
       .entries = {{0, 1, 35}, {1, 0, 35}, {0, 0, 0}, {1, 0, 35}, {0, 1, 35}}, .code = u"TP6", .number = 57,
       .start = 30, .end = 30},
      {.what = "the edges P3-P4 and P4-P5", .type = 120, .row = 2, .sizes = {0, 0, 200}, .covers = k30,
       .picks = second,
       .vertices = {{30, 35, 0}, {1035, 35, 0}, {1035, 465, 0}, {1035, 465, -200}, {1035, 35, -200},
                    {30, 35, -200}},
       .entries = {{0, 1, 35}, {-1, 0, 35}, {0, 1, 35}, {-1, 0, 35}, {0, 1, 35}}, .code = u"TP6", .number = 57,
       .start = 30, .end = 30},
      {.what = "row 13 measures the second leg's side along the first edge", .type = 120, .row = 13,
       .sizes = {400, 300, 200}, .covers = k30, .picks = second,
       .vertices = {{565, 35, 0}, {965, 35, 0}, {965, 335, 0}, {965, 335, -200}, {965, 35, -200}, {565, 35, -200}},
       .entries = {{0, -1, 35}, {1, 0, 35}, {0, 0, 0}, {1, 0, 35}, {0, -1, 35}}, .code = u"TP6", .number = 57},
  });
}

// The loops have eleven vertices and three arcs: a quarter bend, the semicircle that joins the two
// legs, and a second quarter bend. The fourth size is the bend radius, 50 throughout.
TEST(SpatialShapes2, LoopBars) {
  const std::vector<Pt> picks = {{0, 0}, {1000, 0}, {0, 600}};
  // Middle of the quarter bend between (565, -50) and (515, 0) in y and z. Measured from its
  // centre (515, -50) it is 50 times the root of one half, about 35.36, along each axis, giving
  // about 550.36 and -14.64.
  const double y2 = 565 - kBend, z2 = -kBend;
  // The upright legs stand at y = 600 - 35 = 565 and reach down 400. The spacing of 200 makes a
  // semicircle of radius 100, from y = 135 to its top at 35, and puts the return leg at x = 235.
  const std::vector<Pt> loop121 = {{35, 565, -400}, {35, 565, -50}, {35, y2, z2},       {35, 515, 0},
                                   {35, 135, 0},    {135, 35, 0},   {235, 135, 0},      {235, 515, 0},
                                   {235, y2, z2},   {235, 565, -50}, {235, 565, -400}};
  // Only the sixth entry faces the near edge. The first five belong to the start side, and the
  // last four are empty because the return leg is placed by the spacing.
  const std::vector<CoverEntry> entries121 = {{-1, 0, 35}, {-1, 0, 35}, {-1, 0, 35}, {-1, 0, 35}, {-1, 0, 35},
                                              {0, -1, 35}, {0, 0, 0},   {0, 0, 0},   {0, 0, 0},   {0, 0, 0}};
  // Mirrors a loop across the edge for a P2 on the right, working on a copy so the original table
  // can be used again. The mirrored middle vertices matter: start and end alone would also fit the
  // other three quarters of the bend's circle.
  auto turned = [](std::vector<Pt> points) {
    for (Pt& p : points) p.y = -p.y;
    return points;
  };
  std::vector<CoverEntry> entriesRight = entries121;
  // This is the only entry with a direction along y, so it is the only one that changes when the
  // loop is mirrored.
  entriesRight[5] = {0, 1, 35};
  // Here the legs lie flat and the loop hangs down. The flat leg runs from y = 35 + 300 = 335 to
  // the bend. The depth of 500 includes the semicircle, so the straight part ends at -400 and the
  // radius of 100 covers the rest.
  const std::vector<Pt> loop122 = {{35, 335, 0},   {35, 85, 0},       {35, 35 + kBend, -kBend}, {35, 35, -50},
                                   {35, 35, -400}, {135, 35, -500},   {235, 35, -400},          {235, 35, -50},
                                   {235, 35 + kBend, -kBend}, {235, 85, 0}, {235, 335, 0}};
  const std::vector<CoverEntry> entries122 = {{-1, 0, 35}, {-1, 0, 35}, {-1, 0, 35}, {0, -1, 35}, {0, -1, 35},
                                              {0, -1, 35}, {0, 0, 0},   {0, 0, 0},   {0, 0, 0},   {0, 0, 0}};
  std::vector<CoverEntry> entries122Right = entries122;
  // Three segments of this loop face the near edge, from the end of the first bend to the end of
  // the semicircle, so three directions change sign.
  for (int i = 3; i < 6; ++i) entries122Right[i] = {0, 1, 35};
  // Each case runs after a generator that wrote another code: the loops write none of their own.
  SetShapeCode(u"TT2;12", 12);
  // The scale 2 case reaches the same points because its sizes are drawing lengths already, while
  // cover and diameter are multiplied: (15 + 2.5) * 2 = 35. With a leg of 50, equal to the bend
  // radius, the first two vertices coincide, as do the last two. The outer ones are dropped and
  // each arc index moves down by one. For 123 the cross leg ends at 35 + 600 = 635 and its bend
  // begins 50 before that, at 585.
  ExpectAll({
      {.what = "121: spacing B from the sizes", .type = 121, .row = 1, .sizes = {0, 200, 400, 50}, .covers = k30,
       .picks = picks, .vertices = loop121, .entries = entries121, .arcs = {1, 4, 7}, .code = u"", .number = 58},
      {.what = "121: P2 on the right keeps quarter bends", .type = 121, .row = 1, .sizes = {0, 200, 400, 50},
       .covers = k30, .picks = {{0, 0}, {1000, 0}, {0, -600}}, .vertices = turned(loop121),
       .entries = entriesRight, .arcs = {1, 4, 7}, .code = u"", .number = 58},
      {.what = "121 at scale 2: sizes unscaled, entries as drawing lengths", .type = 121, .row = 1,
       .sizes = {0, 200, 400, 50}, .covers = {15, 15, 15, 15}, .diameter = 5, .picks = picks,
       .vertices = loop121, .entries = entries121, .arcs = {1, 4, 7}, .code = u"", .number = 58, .scale = 2},
      {.what = "121: legs as deep as the bend are dropped through the hub", .type = 121, .row = 1,
       .sizes = {0, 200, 50, 50}, .covers = k30, .picks = picks,
       .vertices = {loop121.begin() + 1, loop121.end() - 1}, .arcs = {0, 3, 6}, .code = u"", .number = 58},
      {.what = "122: legs of length C bent down", .type = 122, .row = 2, .sizes = {500, 200, 300, 50},
       .covers = k30, .picks = picks, .vertices = loop122, .entries = entries122, .arcs = {1, 4, 7}, .code = u"",
       .number = 58},
      {.what = "122: P2 on the right keeps quarter bends", .type = 122, .row = 2, .sizes = {500, 200, 300, 50},
       .covers = k30, .picks = {{0, 0}, {1000, 0}, {0, -600}}, .vertices = turned(loop122),
       .entries = entries122Right, .arcs = {1, 4, 7}, .code = u"", .number = 58},
      {.what = "122: the spacing and the legs from the outline", .type = 122, .row = 0,
       .sizes = {500, 0, 0, 50}, .covers = {50, 30, 30, 30}, .picks = picks,
       .vertices = {{35, 565, 0}, {35, 105, 0}, {35, 55 + kBend, -kBend}, {35, 55, -50}, {35, 55, -35},
                    {500, 55, -500}, {965, 55, -35}, {965, 55, -50}, {965, 55 + kBend, -kBend}, {965, 105, 0},
                    {965, 565, 0}},
       .entries = {{-1, 0, 35}, {-1, 0, 35}, {-1, 0, 35}, {0, -1, 55}, {0, -1, 55}, {0, -1, 55}, {1, 0, 35},
                   {1, 0, 35}, {1, 0, 35}, {1, 0, 35}},
       .arcs = {1, 4, 7}, .code = u"", .number = 58, .start = 30, .end = 30, .tol = 1e-9},
      {.what = "123: cross legs A along the edge", .type = 123, .row = 2, .sizes = {600, 200, 300, 50},
       .covers = k30, .picks = picks,
       .vertices = {{635, 335, 0}, {635, 85, 0}, {585 + 50 - kBend, 35 + kBend, 0}, {585, 35, 0}, {135, 35, 0},
                    {35, 35, -100}, {135, 35, -200}, {585, 35, -200}, {585 + 50 - kBend, 35 + kBend, -200},
                    {635, 85, -200}, {635, 335, -200}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {0, -1, 35}, {0, -1, 35}, {0, -1, 35}, {0, -1, 35}, {0, 0, 0},
                   {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       .arcs = {1, 4, 7}, .code = u"", .number = 58, .tol = 1e-9},
  });
}

namespace {

// A request the hub has to turn down, with the way it must say so.
struct Refused {
  const char* what;
  int32_t type;
  int32_t row;
  std::vector<Pt> picks;
  std::vector<double> sizes;
  // The cases are filled in by position, so one that expects a text has to write its covers out
  // first. The cases for rows outside the table can leave both away.
  std::vector<double> covers = {0, 0, 0, 0};
  int32_t text = 0;  // the text shown; 0: only "Invalid row" traced
};

}  // namespace

// Nothing is appended and the code, number and end values stay; a missing point tells the user, a row
// only the trace.
TEST(SpatialShapes2, RowsAndPointsThatDoNotExist) {
  ScratchDrawing drawing;
  // Holds valid edges both in P0 to P2 and in P3 to P5, so a case that tests a row number is not
  // refused for its points instead.
  const std::vector<Pt> picks = {{0, 0}, {1000, 0}, {0, 300}, {0, 0}, {1000, 0}, {1000, 500}};
  // P2 lies on the line through P0 and P1. It therefore gives no side to build toward, and the
  // edges P0-P1 and P1-P2 are parallel and have no single crossing.
  const std::vector<Pt> onLine = {{0, 0}, {1000, 0}, {500, 0}};
  const std::vector<double> sizes = {100, 100, 100, 100, 100};
  // The numbers are chosen to miss. For 112 the semicircle needs a radius of 495, but the far
  // cover is at 400 - 5 = 395, so the arms would be -100 long. For 118 row 2 the sloped length of
  // 500 is shorter than the run of 535 it has to span. For 114 row 0 the picked depth of 100 is
  // less than the semicircle's 150.
  const Refused cases[] = {
      {"112 has rows 0 to 3", 112, 4, picks, sizes},
      {"113 has rows 0 to 3", 113, -1, picks, sizes},
      {"114 has rows 0 and 1", 114, 2, picks, sizes},
      {"118 has rows 0 to 11", 118, 12, picks, sizes},
      {"119 has rows 0 to 5", 119, 6, picks, sizes},
      {"120 has rows 0 to 16", 120, 17, picks, sizes},
      {"120 row -1", 120, -1, picks, sizes},
      {"121 has rows 0 to 5", 121, 6, picks, sizes},
      {"122 has rows 0 to 3", 122, 4, picks, sizes},
      {"123 has rows 0 to 3", 123, -1, picks, sizes},
      {"112: the semicircle does not fit the picked width", 112, 0, {{0, 0}, {1000, 0}, {200, 400}}, {0, 0, 150},
       {0, 0, 0}, 5336},
      // The arm would run back from the leg (A - B/2 = -50); row 0 takes A from the picked depth.
      {"114: a reach shorter than half the semicircle", 114, 1, {{0, 0}, {1000, 0}, {300, -500}}, {100, 300, 200},
       {25, 25}, 5336},
      {"114: a depth shorter than half the semicircle", 114, 0, {{0, 0}, {1000, 0}, {300, -100}}, {0, 300, 200},
       {25, 25}, 5336},
      {"113: P2 above the picked plane", 113, 1, {{0, 0}, {1000, 0}, {0, -400, 50}}, sizes, {0, 0, 0}, 5303},
      {"118: the circle misses its line", 118, 2, {{0, 0}, {1000, 0}, {0, 300}}, {400, 0, 0, 500}, {30, 30, 30, 30},
       5303},
      {"118: the kit refuses a circle of negative radius", 118, 3, picks, {100, 100, 100, -100}, {0, 0, 0, 0},
       5303},
      {"119: the circle misses its line", 119, 1, picks, {100, 150, 0, 100}, {0, 0, 0, 0}, 5303},
      {"120: parallel edges", 120, 5, onLine, sizes, {0, 0, 0, 0}, 5303},
      {"115: a turned part of no length leaves the semicircle no plane", 115, 0, picks, {100, 0, 100, 0},
       {0, 0, 0, 0}, 5303},
      {"121: P2 on the picked line", 121, 0, onLine, sizes, {0, 0, 0, 0}, 5303},
      {"122: P2 on the picked line", 122, 3, onLine, sizes, {0, 0, 0, 0}, 5303},
      {"123: P2 on the picked line", 123, 1, onLine, sizes, {0, 0, 0, 0}, 5303},
  };
  GlobalStruct& g = TheGlobalStruct();
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected text is obtained by showing the message once and reading it from the log, so
    // the test holds no wording of its own. It stays empty for the cases that only trace.
    std::u16string text;
    if (c.text != 0) {
      win::msgBoxClear();
      // 5303 is shown by its id. The other text is looked up first and then shown as a string.
      if (c.text == 5303) {
        ShowMessageById(5303, 48);
      } else {
        OdString t;
        GetTextById(t, c.text);
        ShowMessageText(t.c_str(), 48);
      }
      text = win::msgBoxLog().at(0).text;
    }
    PickPoints(c.picks);
    // Values that none of the tables expect, so a generator that writes its code or number before
    // it refuses is noticed.
    SetShapeCode(u"XX", 999);
    // The log still holds the message shown to get the expected text. Without this the count of
    // one below would fail.
    win::msgBoxClear();
    // Row cases follow one another, so an "Invalid row" left by the previous case would otherwise
    // pass for this one.
    ClearDebugTrace();
    BarDialogParams r = RecordOf({.what = c.what, .type = c.type, .row = c.row, .sizes = c.sizes, .covers = c.covers});
    // A marker: successful cases set the end values to covers such as 30, so a 7 afterwards means
    // the refused request left the value alone.
    r.startCover = r.endCover = 7;
    EXPECT_FALSE(SolveTypeShape(&r));
    EXPECT_EQ(g.vertices.length(), 0u);
    EXPECT_EQ(g.coverDirs.length(), 0u);
    EXPECT_EQ(g.arcIndices.length(), 0u);
    EXPECT_EQ(std::u16string(g.shapeCode), u"XX");
    EXPECT_EQ(g.shapeNumber, 999);
    EXPECT_EQ(r.startCover, 7);
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    if (c.text != 0) {
      // ASSERT leaves the whole test when it fails, so the entry below is never read from an empty
      // log, and the remaining cases do not run.
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].text, text);
      EXPECT_EQ(log[0].type, 48u);
    } else {
      EXPECT_TRUE(log.empty());
      // Checked first because a string cannot be built from a null pointer.
      ASSERT_NE(LastDebugTrace(), nullptr);
      EXPECT_EQ(std::u16string(LastDebugTrace()), u"Invalid row");
    }
  }
  // Leaves no message behind for a test that expects an empty log.
  win::msgBoxClear();
}
