// The spatial bars through the hub: the worked examples of each family as tables, the rows without a
// construction, and points that do not exist.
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
#include "win/msgbox.h"

namespace {

// One scratch drawing spans the whole table, so it is built before the first case and torn down
// after the last. The cases run in table order.
void ExpectAll(const std::vector<Case>& cases) {
  ScratchDrawing drawing;  // holds the cut views of scaled cases
  for (const Case& c : cases) ExpectCase(c);
}

// The picked edge P0-P1 runs 1000 along +X. A bar end held off both faces therefore shows up
// directly in the X values, for example 30 and 970 with the covers below.
const std::vector<Pt> kEdge = {{0, 0}, {1000, 0}};
const std::vector<double> k25 = {25, 25, 25, 25};
// An entry holds the X and Y of a direction from the bar towards the face it is covered from, then
// the distance of the centre line from that face. All zeros mean that the piece is tied to no
// face. A straight-sided bar has one entry per segment, so six vertices go with five entries.
const std::vector<CoverEntry> kNone5 = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

}  // namespace

// Type 100 hangs the spacer on a single picked point, while 101 and 102 fit a hairpin to an edge.
// Row 0 of the hairpins spans both faces. Row 1 measures B from the first face, 30 + 400 = 430,
// and row 2 of type 101 measures it back from the second, 970 - 400 = 570.
TEST(SpatialShapes, D2Spacers) {
  // Sizes 200, 100, 50 are the top, the legs and the feet. The top is centred on the picked point,
  // giving X from -100 to 100, the legs drop to Z = -100, and the feet turn opposite ways along Y.
  const std::vector<Pt> spacer = {{-100, -50, -100}, {-100, 0, -100}, {-100, 0, 0},
                                  {100, 0, 0},       {100, 0, -100},  {100, 50, -100}};
  // With outer set, sizes are converted to the centre line: the spacer's top is 200 - 10 = 190, so
  // X is ±95, its legs are 100 - 10 = 90 and its feet 50 - 5 = 45. The upright hairpin follows the
  // same rule, its B ending at 30 + (400 - 10) = 420. Type 101 is the exception and keeps the full
  // 200 and 50. Feet of no length drop both end vertices and their entries, leaving four vertices
  // and three entries.
  ExpectAll({
      {.what = "along the world axes", .type = 100, .row = 0, .sizes = {200, 100, 50}, .picks = {{0, 0}},
       .vertices = spacer, .entries = kNone5, .code = u"D2", .number = 37},
      {.what = "any row is the same spacer", .type = 100, .row = 7, .sizes = {200, 100, 50}, .picks = {{0, 0}},
       .vertices = spacer, .code = u"D2", .number = 37},
      {.what = "outer dimensions: a diameter off the top and the legs, half off the feet", .type = 100, .row = 0,
       .sizes = {200, 100, 50}, .picks = {{0, 0}},
       .vertices = {{-95, -45, -90}, {-95, 0, -90}, {-95, 0, 0}, {95, 0, 0}, {95, 0, -90}, {95, 45, -90}},
       .code = u"D2", .number = 37, .outer = 1},
      {.what = "feet of no length are trimmed", .type = 100, .row = 0, .sizes = {200, 100, 0}, .picks = {{0, 0}},
       .vertices = {{-100, 0, -100}, {-100, 0, 0}, {100, 0, 0}, {100, 0, -100}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .code = u"D2", .number = 37},
      {.what = "hairpin from both faces; its sizes ignore outer dimensions", .type = 101, .row = 0,
       .sizes = {200, 400, 50}, .covers = k25, .picks = kEdge,
       .vertices = {{30, 100, 50}, {30, 100, 0}, {970, 100, 0}, {970, -100, 0}, {30, -100, 0}, {30, -100, -50}},
       .entries = {{-1, 0, 30}, {0, 0, 0}, {1, 0, 30}, {0, 0, 0}, {-1, 0, 30}}, .code = u"D2", .number = 37,
       .outer = 1},
      {.what = "hairpin B long from the first face", .type = 101, .row = 1, .sizes = {200, 400, 50}, .covers = k25,
       .picks = kEdge,
       .vertices = {{30, 100, 50}, {30, 100, 0}, {430, 100, 0}, {430, -100, 0}, {30, -100, 0}, {30, -100, -50}},
       .entries = {{-1, 0, 30}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-1, 0, 30}}, .code = u"D2", .number = 37},
      {.what = "row 1 reads P1 only for the direction", .type = 101, .row = 1, .sizes = {200, 400, 50},
       .covers = k25, .picks = {{0, 0}, {2000, 0}},
       .vertices = {{30, 100, 50}, {30, 100, 0}, {430, 100, 0}, {430, -100, 0}, {30, -100, 0}, {30, -100, -50}},
       .code = u"D2", .number = 37},
      {.what = "hairpin B long from the second face", .type = 101, .row = 2, .sizes = {200, 400, 50},
       .covers = k25, .picks = kEdge,
       .vertices = {{570, 100, 50}, {570, 100, 0}, {970, 100, 0}, {970, -100, 0}, {570, -100, 0}, {570, -100, -50}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {1, 0, 30}, {0, 0, 0}, {0, 0, 0}}, .code = u"D2", .number = 37},
      {.what = "legs one above the other: the lower hook to +Y, the upper to -Y", .type = 102, .row = 0,
       .sizes = {200, 400, 50}, .covers = k25, .picks = kEdge,
       .vertices = {{30, 50, -200}, {30, 0, -200}, {970, 0, -200}, {970, 0, 0}, {30, 0, 0}, {30, -50, 0}},
       .entries = {{-1, 0, 30}, {0, 0, 0}, {1, 0, 30}, {0, 0, 0}, {-1, 0, 30}}, .code = u"D2", .number = 37},
      {.what = "outer dimensions in the upright hairpin", .type = 102, .row = 1, .sizes = {200, 400, 50},
       .covers = k25, .picks = kEdge,
       .vertices = {{30, 45, -190}, {30, 0, -190}, {420, 0, -190}, {420, 0, 0}, {30, 0, 0}, {30, -45, 0}},
       .code = u"D2", .number = 37, .outer = 1},
  });
}

// Types 105 to 107 share a code but differ in how they use P2. Type 105 takes only its distance
// from the edge, whereas type 107 also takes its side, so mirroring P2 leaves the first bar in
// place and moves the other across the edge.
TEST(SpatialShapes, TP1Bars) {
  // P2 is 400 from the edge in both pick sets, and only the sign of Y differs.
  const std::vector<Pt> below = {{0, 0}, {1000, 0}, {500, -400}};
  const std::vector<Pt> above = {{0, 0}, {1000, 0}, {500, 400}};
  // With zero covers each side of the U sits half a diameter inside: X from 5 to 995, Y from -5 to
  // -(400 - 5) = -395. The end legs drop by the second size, 200.
  const std::vector<Pt> tp1 = {{995, -395, -200}, {995, -395, 0}, {995, -5, 0},
                               {5, -5, 0},        {5, -395, 0},   {5, -395, -200}};
  // The directions follow the bar from one end to the other. The last leg repeats the first entry
  // because both legs stand at Y = -395, 5 short of the far side at -400.
  const std::vector<CoverEntry> allFive = {{0, -1, 5}, {1, 0, 5}, {0, 1, 5}, {-1, 0, 5}, {0, -1, 5}};
  // The fourth cover belongs to the far side and is measured to the end of the free leg, so no
  // half diameter is added to it: at full scale the leg stops at -400 + 30 = -370.
  const std::vector<double> far30 = {0, 0, 0, 30};
  // At scale 0.5 the picks are taken as drawn, while sizes, covers and the bar diameter are
  // halved. The half diameter becomes 2.5, the size 200 becomes 100, a length of 600 ends at 2.5 +
  // 300 = 302.5, and the far cover leaves the leg at -400 + 15 = -385. Cover distances in the
  // entries, and the start and end values, stay in full size, 5 and 30. On the second edge the bar
  // lies outside the faces at X = 0 and Y = 0, at -30 and 30, so those directions turn round.
  ExpectAll({
      {.what = "the U in plan", .type = 105, .row = 0, .sizes = {0, 200}, .covers = {0, 0, 0, 0}, .picks = below,
       .vertices = tp1, .entries = allFive, .code = u"TP1", .number = 42},
      {.what = "P2 on the other side: the same bar", .type = 105, .row = 0, .sizes = {0, 200},
       .covers = {0, 0, 0, 0}, .picks = above, .vertices = tp1, .entries = allFive, .code = u"TP1", .number = 42},
      {.what = "width and length from the sizes", .type = 105, .row = 1, .sizes = {300, 200, 600},
       .covers = {0, 0, 0, 0}, .picks = below,
       .vertices = {{605, -305, -200}, {605, -305, 0}, {605, -5, 0}, {5, -5, 0}, {5, -305, 0}, {5, -305, -200}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {0, 1, 5}, {-1, 0, 5}, {0, 0, 0}}, .code = u"TP1", .number = 42},
      {.what = "the standing U at half scale: the free legs end at the far cover", .type = 106, .row = 0,
       .sizes = {200}, .covers = far30, .picks = below,
       .vertices = {{997.5, -385, 0}, {997.5, -2.5, 0}, {997.5, -2.5, -100}, {2.5, -2.5, -100}, {2.5, -2.5, 0},
                    {2.5, -385, 0}},
       .entries = {{1, 0, 5}, {0, 1, 5}, {0, 1, 5}, {0, 1, 5}, {-1, 0, 5}}, .code = u"TP1", .number = 42,
       .start = 30, .end = 30, .scale = 0.5},
      {.what = "the standing U of length C, free legs as in row 0", .type = 106, .row = 2, .sizes = {200, 0, 600},
       .covers = far30, .picks = below,
       .vertices = {{302.5, -385, 0}, {302.5, -2.5, 0}, {302.5, -2.5, -100}, {2.5, -2.5, -100}, {2.5, -2.5, 0},
                    {2.5, -385, 0}},
       .entries = {{0, 0, 0}, {0, 1, 5}, {0, 1, 5}, {0, 1, 5}, {-1, 0, 5}}, .code = u"TP1", .number = 42,
       .start = 30, .end = 30, .scale = 0.5},
      {.what = "two L shapes on P2's side", .type = 107, .row = 0, .sizes = {0, 0, 150}, .covers = {25, 25, 25, 30},
       .picks = below,
       .vertices = {{30, -370, 0}, {30, -30, 0}, {970, -30, 0}, {970, -30, -150}, {30, -30, -150}, {30, -370, -150}},
       .entries = {{-1, 0, 30}, {0, 1, 30}, {1, 0, 30}, {0, 1, 30}, {-1, 0, 30}}, .code = u"TP1", .number = 42,
       .start = 30, .end = 30},
      {.what = "P2 on the other side moves the bar there", .type = 107, .row = 0, .sizes = {0, 0, 150},
       .covers = {25, 25, 25, 30}, .picks = above,
       .vertices = {{30, 370, 0}, {30, 30, 0}, {970, 30, 0}, {970, 30, -150}, {30, 30, -150}, {30, 370, -150}},
       .entries = {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, -1, 30}, {-1, 0, 30}}, .code = u"TP1", .number = 42,
       .start = 30, .end = 30},
      {.what = "the second edge P3-P4", .type = 107, .row = 2, .sizes = {0, 0, 150},
       .covers = {0, 0, 25, 30, 25, 25}, .picks = {{0, 0}, {0, 0}, {500, -400}, {0, 0}, {1000, 0}},
       .vertices = {{-30, -370, 0}, {-30, 30, 0}, {970, 30, 0}, {970, 30, -150}, {-30, 30, -150},
                    {-30, -370, -150}},
       .entries = {{1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, -1, 30}, {1, 0, 30}}, .code = u"TP1", .number = 42,
       .start = 30, .end = 30},
      {.what = "runs of length A at half scale, legs to the far cover", .type = 107, .row = 5,
       .sizes = {300, 0, 100}, .covers = far30, .picks = below,
       .vertices = {{2.5, -385, 0}, {2.5, -2.5, 0}, {152.5, -2.5, 0}, {152.5, -2.5, -50}, {2.5, -2.5, -50},
                    {2.5, -385, -50}},
       .entries = {{-1, 0, 5}, {0, 1, 5}, {0, 0, 0}, {0, 1, 5}, {-1, 0, 5}}, .code = u"TP1", .number = 42,
       .start = 30, .end = 30, .scale = 0.5},
  });
}

// The arc is stored as three vertices, its start, a middle point and its end, with an upright leg
// at either side. The entries after the first leg are the radial directions at those three points.
// Expected points come from square roots and pi, hence the tolerance of 1e-9.
TEST(SpatialShapes, TP2ArcBar) {
  // These three points lie on a circle of radius 1000 about the origin. The bar inside it has
  // radius 1000 - 0 - 5 = 995, while row 4, outside its arc, gets 1000 + 5 = 1005 with the
  // directions turned inward.
  const std::vector<Pt> half = {{1000, 0}, {0, 1000}, {-1000, 0}};
  // The middle vertex of a quarter turn lies at 45 degrees, so its X and Y are equal.
  const double q = 995 * std::sqrt(0.5);
  const std::vector<Pt> quarter = {{995, 0, 100}, {995, 0, 0}, {q, q, 0}, {0, 995, 0}, {0, 995, 100}};
  const std::vector<CoverEntry> quarterOut = {{0, 0, 0}, {1, 0, 5}, {std::sqrt(0.5), std::sqrt(0.5), 5}, {0, 1, 5}};
  // The length is taken along the bar's own radius of 995, not the picked 1000. Dividing by 995
  // gives back a central angle of pi / 2, which is why the length and angle rows expect the same
  // quarter.
  const double quarterLength = 995 * M_PI / 2;
  // In row 3 the radius is the 500 from the centre to P6. P2, 800 away, gives only the direction
  // of the end, so the bar stops at (0, 500).
  const double r2 = 500 * std::sqrt(0.5);
  // The value in arcs is the index of the vertex where the arc begins. It is 1 behind a leg and
  // must drop to 0 when a leg of no height is trimmed, or it would mark the wrong vertex. A radius
  // given as a size is used as it stands: 500 with an inner cover of 40 stays 500, and its entries
  // are all zero.
  ExpectAll({
      {.what = "inside the picked half circle", .type = 108, .row = 0, .sizes = {0, 0, 0, 0, 100},
       .covers = {0, 0, 0, 0}, .picks = half,
       .vertices = {{995, 0, 100}, {995, 0, 0}, {0, 995, 0}, {-995, 0, 0}, {-995, 0, 100}},
       .entries = {{0, 0, 0}, {1, 0, 5}, {0, 1, 5}, {-1, 0, 5}}, .arcs = {1}, .code = u"TP2", .number = 45,
       .tol = 1e-9},
      {.what = "a central angle B from the start", .type = 108, .row = 7, .sizes = {0, M_PI / 2, 0, 0, 100},
       .covers = {0, 0, 0, 0}, .picks = half, .vertices = quarter, .entries = quarterOut, .arcs = {1},
       .code = u"TP2", .number = 45, .tol = 1e-9},
      {.what = "an arc length C from the start", .type = 108, .row = 1, .sizes = {0, 0, quarterLength, 0, 100},
       .covers = {0, 0, 0, 0}, .picks = half, .vertices = quarter, .entries = quarterOut, .arcs = {1},
       .code = u"TP2", .number = 45, .tol = 1e-9},
      {.what = "row 2 builds what row 1 builds", .type = 108, .row = 2, .sizes = {0, 0, quarterLength, 0, 100},
       .covers = {0, 0, 0, 0}, .picks = half, .vertices = quarter, .entries = quarterOut, .arcs = {1},
       .code = u"TP2", .number = 45, .tol = 1e-9},
      {.what = "about a picked centre, from P6 to the ray through P2", .type = 108, .row = 3,
       .sizes = {0, 0, 0, 0, 100}, .covers = {0, 0, 0, 0},
       .picks = {{0, 0}, {0, 0}, {0, 800}, {0, 0}, {0, 0}, {0, 0}, {500, 0}, {0, 0}},
       .vertices = {{500, 0, 100}, {500, 0, 0}, {r2, r2, 0}, {0, 500, 0}, {0, 500, 100}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .arcs = {1}, .code = u"TP2", .number = 45,
       .tol = 1e-9},
      {.what = "a given radius ignores the inner cover", .type = 108, .row = 9, .sizes = {500, 0, 0, 0, 100},
       .covers = {0, 40, 0, 0}, .picks = half,
       .vertices = {{500, 0, 100}, {500, 0, 0}, {0, 500, 0}, {-500, 0, 0}, {-500, 0, 100}},
       .entries = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .arcs = {1}, .code = u"TP2", .number = 45,
       .tol = 1e-9},
      {.what = "outside the picked arc, inward to it", .type = 108, .row = 4, .sizes = {0, 0, 0, 0, 100},
       .covers = {0, 0, 0, 0}, .picks = {{0, 0}, {0, 0}, {0, 0}, {1000, 0}, {0, 1000}, {-1000, 0}},
       .vertices = {{1005, 0, 100}, {1005, 0, 0}, {0, 1005, 0}, {-1005, 0, 0}, {-1005, 0, 100}},
       .entries = {{0, 0, 0}, {-1, 0, 5}, {0, -1, 5}, {1, 0, 5}}, .arcs = {1}, .code = u"TP2", .number = 45,
       .tol = 1e-9},
      {.what = "legs of no height are trimmed with the marked index", .type = 108, .row = 0,
       .sizes = {0, 0, 0, 0, 0}, .covers = {0, 0, 0, 0}, .picks = half,
       .vertices = {{995, 0, 0}, {0, 995, 0}, {-995, 0, 0}}, .arcs = {0}, .code = u"TP2", .number = 45,
       .tol = 1e-9},
  });
}

// Sizes mean different things in each type: type 109 takes arm, width and drop, type 110 takes
// drop, width and free leg, and type 111 takes reach, drop and arm. Mixing up the order would
// still give a plausible bar, so the tables use distinct lengths.
TEST(SpatialShapes, TP3Bars) {
  // P2 is 500 from the edge, so the far run lies at 500 - 5 = 495. This type builds to the left of
  // the direction P0 to P1, here +Y, whichever side P2 is on.
  const std::vector<Pt> tp3 = {{5, 0, -150}, {5, 0, 0}, {5, 495, 0}, {995, 495, 0}, {995, 0, 0}, {995, 0, -150}};
  const std::vector<CoverEntry> plan = {{0, 0, 0}, {-1, 0, 5}, {0, 1, 5}, {1, 0, 5}, {0, 0, 0}};
  // Type 110 starts its free legs either at the edge, from -5 to -105, or in rows 1 and 3 at the
  // line through P2, from -400 back to -300. For type 111, outer dimensions turn A = 300 into 290,
  // B = 100 into 90 and C = 200 into 195, so the arm ends at 30 + 195 = 225 instead of 230.
  ExpectAll({
      {.what = "the U in plan", .type = 109, .row = 0, .sizes = {0, 0, 150}, .covers = {0, 0, 0},
       .picks = {{0, 0}, {1000, 0}, {300, 500}}, .vertices = tp3, .entries = plan, .code = u"TP3", .number = 48},
      {.what = "P2 on the other side: still on the left", .type = 109, .row = 0, .sizes = {0, 0, 150},
       .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {300, -500}}, .vertices = tp3, .entries = plan,
       .code = u"TP3", .number = 48},
      {.what = "width and length from the sizes", .type = 109, .row = 1, .sizes = {300, 600, 150},
       .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {300, 500}},
       .vertices = {{5, 0, -150}, {5, 0, 0}, {5, 300, 0}, {605, 300, 0}, {605, 0, 0}, {605, 0, -150}},
       .entries = {{0, 0, 0}, {-1, 0, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .code = u"TP3", .number = 48},
      {.what = "free legs from the line through P2", .type = 110, .row = 1, .sizes = {200, 600, 100},
       .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {0, -400}},
       .vertices = {{5, -400, 0}, {5, -300, 0}, {5, -300, -200}, {605, -300, -200}, {605, -300, 0}, {605, -400, 0}},
       .entries = {{-1, 0, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, .code = u"TP3", .number = 48},
      {.what = "both free legs from the line through P2", .type = 110, .row = 3, .sizes = {200, 0, 100},
       .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {0, -400}},
       .vertices = {{5, -400, 0}, {5, -300, 0}, {5, -300, -200}, {995, -300, -200}, {995, -300, 0}, {995, -400, 0}},
       .entries = {{-1, 0, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 5}}, .code = u"TP3", .number = 48},
      {.what = "the standing U with free legs away from the edge", .type = 110, .row = 0, .sizes = {200, 0, 100},
       .covers = {0, 0, 0}, .picks = {{0, 0}, {1000, 0}, {0, -400}},
       .vertices = {{5, -105, 0}, {5, -5, 0}, {5, -5, -200}, {995, -5, -200}, {995, -5, 0}, {995, -105, 0}},
       .entries = {{-1, 0, 5}, {0, 1, 5}, {0, 1, 5}, {0, 1, 5}, {1, 0, 5}}, .code = u"TP3", .number = 48},
      {.what = "two L shapes to the far side", .type = 111, .row = 0, .sizes = {0, 100, 200}, .covers = {25, 25},
       .picks = {{0, 0}, {1000, 0}, {300, -500}},
       .vertices = {{230, 0, 0}, {30, 0, 0}, {30, -470, 0}, {30, -470, -100}, {30, 0, -100}, {230, 0, -100}},
       .entries = {{0, 0, 0}, {-1, 0, 30}, {0, -1, 30}, {-1, 0, 30}, {0, 0, 0}}, .code = u"TP3", .number = 48},
      {.what = "arms of reach A", .type = 111, .row = 1, .sizes = {300, 100, 200}, .covers = {25, 25},
       .picks = {{0, 0}, {1000, 0}, {300, -500}},
       .vertices = {{230, 0, 0}, {30, 0, 0}, {30, -300, 0}, {30, -300, -100}, {30, 0, -100}, {230, 0, -100}},
       .entries = {{0, 0, 0}, {-1, 0, 30}, {0, 0, 0}, {-1, 0, 30}, {0, 0, 0}}, .code = u"TP3", .number = 48},
      {.what = "outer dimensions: A and B lose a diameter, C half of one", .type = 111, .row = 1,
       .sizes = {300, 100, 200}, .covers = {25, 25}, .picks = {{0, 0}, {1000, 0}, {300, -500}},
       .vertices = {{225, 0, 0}, {30, 0, 0}, {30, -290, 0}, {30, -290, -90}, {30, 0, -90}, {225, 0, -90}},
       .code = u"TP3", .number = 48, .outer = 1},
  });
}

namespace {

// Picks come before sizes and covers so that a row can be written with positional values and leave
// the last two at their defaults.
struct Refused {
  const char* what;
  int32_t type;
  int32_t row;
  std::vector<Pt> picks;
  // Positive in every place, so a refused row cannot be put down to a missing length.
  std::vector<double> sizes = {100, 100, 100, 100, 100};
  std::vector<double> covers = {0, 0, 0, 0};
};

}  // namespace

// Rows outside a type's table or without a construction, and points the kit cannot make: nothing is
// appended and the shape code stays; a missing point tells the user (5303), a row only the trace.
TEST(SpatialShapes, RowsAndPointsThatDoNotExist) {
  ScratchDrawing drawing;
  win::msgBoxClear();
  // The message is raised once here to capture its wording, so the test compares with whatever
  // text the program has for 5303 and holds no copy. The log was cleared just before, which makes
  // entry 0 this message.
  ShowMessageById(5303, 48);
  const std::u16string text = win::msgBoxLog().at(0).text;
  // Neither P0 to P2 nor P3 to P5 lie on one line, so both arc constructions could be made from
  // these picks and the row number remains the reason for refusal.
  const std::vector<Pt> picks = {{0, 0}, {1000, 0}, {300, -400}, {0, 0}, {1000, 0}, {500, 400}, {500, 0}, {0, 0}};
  // Both triples are collinear because row 0 of type 108 reads P0 to P2 and row 4 reads P3 to P5.
  // No circle passes through three such points.
  const std::vector<Pt> line = {{0, 0}, {500, 0}, {1000, 0}, {0, 0}, {500, 0}, {1000, 0}};
  // The values sit just outside each table, at -1 or one past the last row, where an off-by-one in
  // a range check would show.
  const Refused rows[] = {
      {"101 has rows 0 to 2", 101, 3, picks},   {"102 has rows 0 to 2", 102, -1, picks},
      {"105 has rows 0 to 3", 105, 4, picks},   {"106 has rows 0 to 3", 106, 4, picks},
      {"107 has rows 0 to 7", 107, 8, picks},   {"108 row 14 has no construction", 108, 14, picks},
      {"108 row 15", 108, 15, picks},           {"108 row 16", 108, 16, picks},
      {"109 has rows 0 to 3", 109, 4, picks},   {"110 has rows 0 to 3", 110, -1, picks},
      {"111 has rows 0 and 1", 111, 2, picks},
  };
  // The circle through the first three picks has a radius of about 504, so an inner cover of 2000
  // takes it far below zero. For type 110, rows 1 and 3 bring the free legs to the line through
  // P2. With P2 at Z = 50 that line no longer lies in the plane of the edge, and the lines meant
  // to cross never meet.
  const Refused points[] = {
      {"108: three arc points on one line", 108, 0, line},
      {"108: the outer arc's points on one line", 108, 4, line},
      {"108: a cover that makes the radius negative", 108, 0, picks, {0, 0, 0, 0, 100}, {0, 2000, 0, 0}},
      {"108: a negative given radius", 108, 9, picks, {-50, 0, 0, 0, 100}},
      {"110: P2 above the picked plane makes skew lines", 110, 3,
       {{0, 0}, {1000, 0}, {0, -400, 50}}, {200, 0, 100}},
      {"110 row 1: the same", 110, 1, {{0, 0}, {1000, 0}, {0, -400, 50}}, {200, 600, 100}},
  };
  GlobalStruct& g = TheGlobalStruct();
  // The flag picks the channel that must carry the refusal: a message box for points, the debug
  // trace for rows.
  auto run = [&](const Refused& c, bool told) {
    // All failures inside the lambda report the same lines, so the trace is what tells the cases
    // apart.
    SCOPED_TRACE(c.what);
    PickPoints(c.picks);
    // A code that no table here expects serves as a marker: if it is still there afterwards, the
    // refused call did not write its own.
    SetShapeCode(u"XX", 999);
    // Both logs are emptied immediately before the call, so a message or trace left by the
    // previous case cannot satisfy the checks.
    win::msgBoxClear();
    ClearDebugTrace();
    BarDialogParams r = RecordOf({.what = c.what, .type = c.type, .row = c.row, .sizes = c.sizes, .covers = c.covers});
    EXPECT_FALSE(SolveTypeShape(&r));
    // Half-built output counts as a failure too: a construction that breaks off at a later vertex
    // must leave all four arrays empty.
    EXPECT_EQ(g.vertices.length(), 0u);
    EXPECT_EQ(g.coverDirs.length(), 0u);
    EXPECT_EQ(g.coverDists.length(), 0u);
    EXPECT_EQ(g.arcIndices.length(), 0u);
    EXPECT_EQ(std::u16string(g.shapeCode), u"XX");
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    if (told) {
      // The assertion guards the indexing of log[0]. Inside a lambda it leaves only this call, so
      // the remaining cases still run.
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].text, text);
      EXPECT_EQ(log[0].type, 48u);
    } else {
      EXPECT_TRUE(log.empty());
      // The pointer has to be checked before a string is built from it, since constructing one
      // from null is undefined.
      ASSERT_NE(LastDebugTrace(), nullptr);
      EXPECT_EQ(std::u16string(LastDebugTrace()), u"Invalid row");
    }
  };
  for (const Refused& c : rows) run(c, false);
  for (const Refused& c : points) run(c, true);
  // Leaves no message from the last refused case in the shared log for a later test.
  win::msgBoxClear();
}

// Only the routing from type number to generator is checked here, by comparing function pointers;
// no bar is built. Two swapped slots would fail on both types, and the streamed number names each
// of them.
TEST(SpatialShapes, EveryTypeTakesItsSlot) {
  const struct {
    int32_t type;
    ShapeGenerator generator;
  } slots[] = {{66, SolveShapeTT12},      {67, SolveShapeTT13},      {100, SolveShapeType100},
               {101, SolveShapeType101},  {102, SolveShapeType102},  {103, SolveShapeType103},
               {104, SolveShapeType104},  {105, SolveShapeType105},  {106, SolveShapeType106},
               {107, SolveShapeType107},  {108, SolveShapeType108},  {109, SolveShapeType109},
               {110, SolveShapeType110},  {111, SolveShapeType111},  {112, SolveShapeType112},
               {113, SolveShapeType113},  {114, SolveShapeType114},  {115, SolveShapeType115},
               {116, SolveShapeType116},  {117, SolveShapeType117},  {118, SolveShapeType118},
               {119, SolveShapeType119},  {120, SolveShapeType120},  {121, SolveShapeType121},
               {122, SolveShapeType122},  {123, SolveShapeType123}};
  for (const auto& slot : slots) EXPECT_EQ(GetShapeGenerator(slot.type), slot.generator) << slot.type;
}
