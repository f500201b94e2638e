// Rings and springs through the hub: the values they leave for the definition builders, the zone lengths
// the caller gets back, the lengths at a scale other than 1, and the requests they refuse.
#include <cmath>
#include <cstring>
#include <string>

#include "BarGeometry.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeHub.h"
#include "YlRcFormworkCut2d.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "stirrup_cases.h"
#include "win/msgbox.h"

namespace {

constexpr double kTurn = 2 * M_PI;

struct RingCase {
  const char* what;
  int32_t type;
  int32_t row;
  std::vector<double> sizes;
  std::vector<double> covers;
  std::vector<Pt> picks;
  double firstBar = 0;  // the diameter of the first picked bar
  // What the hub leaves: centre, diameter, the three values and the sides. A ring's sides are its two
  // cover sides; a spring's first side is its cover side.
  Pt centre;
  double diameter;
  double a, b, c;
  int32_t side1 = 0;
  int32_t side2 = -1;
  double cover2 = 0;           // rings only
  std::vector<double> zones;   // springs: the caller's sizes 4 to 8 after the hub
  bool ok = true;              // false: a negative zone, told with 5461
};

bool IsSpring(int32_t type) { return type == 103 || type == 104; }

int32_t SpringSide() {
  int32_t side = 0;
  std::memcpy(&side, &TheGlobalStruct().curveCover, sizeof side);
  return side;
}

std::u16string TextOf(int32_t id) {
  win::msgBoxClear();
  ShowMessageById(id, 48);
  const std::u16string text = win::msgBoxLog().at(0).text;
  win::msgBoxClear();
  return text;
}

void ExpectRing(const RingCase& c) {
  SCOPED_TRACE(testing::Message() << c.what << ": type " << c.type << " row " << c.row);
  GlobalStruct& g = TheGlobalStruct();
  PickPoints(c.picks);
  g.pickedBarValue1 = c.firstBar;
  BarDialogParams r = RecordOf({.what = c.what, .type = c.type, .row = c.row, .sizes = c.sizes, .covers = c.covers});
  win::msgBoxClear();
  EXPECT_EQ(SolveTypeShape(&r), c.ok);
  const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
  if (c.ok) {
    EXPECT_TRUE(log.empty());
  } else {
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].type, 48u);
  }
  EXPECT_EQ(g.vertices.length(), 0u);
  EXPECT_NEAR(g.fixedInsertPoint.x, c.centre.x, 1e-9);
  EXPECT_NEAR(g.fixedInsertPoint.y, c.centre.y, 1e-9);
  EXPECT_NEAR(g.curveDiameter, c.diameter, 1e-9);
  EXPECT_NEAR(g.curveValueA, c.a, 1e-9);
  EXPECT_NEAR(g.curveValueB, c.b, 1e-9);
  EXPECT_NEAR(g.curveValueC, c.c, 1e-9);
  if (IsSpring(c.type)) {
    EXPECT_EQ(SpringSide(), c.side1);
    EXPECT_EQ(g.springVectorA, OdGeVector3d(0, 0, -1));
    EXPECT_EQ(g.springVectorB, OdGeVector3d(0, 0, 1));
    ASSERT_EQ(c.zones.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.sideLengths[4 + i], c.zones[i], 1e-9) << "size " << 4 + i;
  } else {
    EXPECT_EQ(g.curveCoverDirA, c.side1);
    EXPECT_EQ(g.curveCoverDirB, c.side2);
    EXPECT_NEAR(g.curveCover, c.cover2, 1e-12);
  }
}

const std::vector<Pt> kHalf = {{100, 0}, {0, 100}, {-100, 0}};
const std::vector<Pt> kHalfAt4 = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 0}, {0, 100}, {-100, 0}};
// P0 and P1 across an edge of 300 and P3 2000 from it.
const std::vector<Pt> kLying = {{0, 0}, {300, 0}, {0, 0}, {0, 2000}};
const std::vector<double> kSpringCovers = {25, 35, 35};  // axis distances 30, 40, 40
const std::vector<Pt> kSmall = {{20, 0}, {0, 20}, {-20, 0}};

}  // namespace

TEST(RingsAndSprings, Rings) {
  const double beta = 2 * std::asin(0.1);
  for (const RingCase& c : std::vector<RingCase>{
           {.what = "inside the picked circle", .type = 66, .row = 0, .sizes = {0, 300}, .covers = {0, 20},
            .picks = kHalf, .diameter = 150, .a = 0, .b = kTurn + 4, .c = 25, .side1 = -1},
           {.what = "the first cover turns the start back and is the second cover", .type = 66, .row = 0,
            .sizes = {0, 300}, .covers = {0.1, 20}, .picks = kHalf, .diameter = 150, .a = -0.1, .b = kTurn + 4,
            .c = 25, .side1 = -1, .cover2 = 0.1},
           {.what = "outside the picked circle", .type = 66, .row = 2, .sizes = {0, 300}, .covers = {0, 0, 20},
            .picks = kHalfAt4, .diameter = 260, .a = 0, .b = kTurn + 300.0 / 130, .c = 25, .side1 = 1},
           {.what = "a given radius about P3, starting toward P0", .type = 66, .row = 1, .sizes = {200, 300},
            .picks = {{100, 100}, {0, 0}, {0, 0}, {0, 0}}, .diameter = 400, .a = M_PI / 4, .b = kTurn + 1.5,
            .c = 0},
           {.what = "a given radius about P3, starting toward P4", .type = 66, .row = 4, .sizes = {200, 300},
            .picks = {{100, 100}, {0, 0}, {0, 0}, {0, 0}, {0, -50}}, .diameter = 400, .a = 1.5 * M_PI,
            .b = kTurn + 1.5, .c = 0},
           {.what = "a given radius about the picked circle's centre", .type = 66, .row = 3, .sizes = {200, 300},
            .covers = {0, 20}, .picks = kHalf, .diameter = 400, .a = 0, .b = kTurn + 1.5, .c = 0},
           {.what = "bars 270 degrees apart change places", .type = 67, .row = 1,
            .picks = {{100, 0}, {0, -100}, {0, 0}, {0, 0}}, .diameter = 210, .a = 1.5 * M_PI,
            .b = kTurn + M_PI / 2, .c = 0, .side1 = -1},
           {.what = "a first bar of no diameter: the ring starts at it", .type = 67, .row = 0, .picks = kHalf,
            .diameter = 210, .a = 0, .b = kTurn + M_PI / 2, .c = 0, .side1 = -1},
           {.what = "the ring starts the first bar's angle before it", .type = 67, .row = 0, .picks = kHalf,
            .firstBar = 20, .diameter = 230, .a = kTurn - beta, .b = kTurn + M_PI / 2 + 2 * beta, .c = 0,
            .side1 = -1},
       }) {
    ExpectRing(c);
  }
  EXPECT_EQ(std::u16string(TheGlobalStruct().shapeCode), u"TT13");
  EXPECT_EQ(TheGlobalStruct().shapeNumber, 36);
}

TEST(RingsAndSprings, Springs) {
  ScratchDrawing drawing;
  const std::u16string negative = TextOf(5461);
  for (const RingCase& c : std::vector<RingCase>{
           {.what = "the third zone from the overall length less the end covers", .type = 103, .row = 0,
            .sizes = {0, 0, 0, 0, 200, 300, 0, 0, 1200}, .covers = kSpringCovers, .picks = kHalf,
            .diameter = 140, .a = 30, .b = 40, .c = 0, .side1 = -1, .zones = {200, 300, 620, 0, 1200}},
           {.what = "the third zone from the height, no cover", .type = 103, .row = 4,
            .sizes = {0, 0, 0, 0, 200, 300, 0, 1000}, .covers = kSpringCovers, .picks = kHalf, .diameter = 140,
            .a = 30, .b = 40, .c = 0, .side1 = -1, .zones = {200, 300, 500, 1000, 0}},
           {.what = "zones longer than the height", .type = 103, .row = 4, .sizes = {0, 0, 0, 0, 600, 500, 0, 1000},
            .covers = kSpringCovers, .picks = kHalf, .diameter = 140, .a = 30, .b = 40, .c = 0, .side1 = -1,
            .zones = {600, 500, -100, 1000, 0}, .ok = false},
           {.what = "a given radius about P4", .type = 103, .row = 7, .sizes = {100, 0, 0, 0, 200, 300, 0, 1000, 1500},
            .covers = kSpringCovers, .picks = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 60}}, .centre = {50, 60},
            .diameter = 200, .a = 0, .b = 40, .c = 0, .side1 = 0, .zones = {200, 300, 920, 1000, 1500}},
           {.what = "lying across the edge, as long as the picked extent", .type = 104, .row = 0,
            .sizes = {0, 0, 0, 0, 500, 500}, .covers = kSpringCovers, .picks = kLying, .centre = {150, 0},
            .diameter = 240, .a = 30, .b = 40, .c = 40, .side1 = 0, .zones = {500, 500, 920, 2000, 2000}},
           {.what = "lying, the given length less both end covers", .type = 104, .row = 3,
            .sizes = {0, 0, 0, 0, 300, 400, 0, 1500}, .covers = kSpringCovers, .picks = kLying, .centre = {150, 0},
            .diameter = 240, .a = 30, .b = 40, .c = 0, .side1 = 0, .zones = {300, 400, 720, 1500, 1500}},
           {.what = "lying, all zones given, the length picked", .type = 104, .row = 6,
            .sizes = {0, 0, 0, 0, 500, 500, 900}, .covers = kSpringCovers, .picks = kLying, .centre = {150, 0},
            .diameter = 240, .a = 30, .b = 40, .c = 0, .side1 = 0, .zones = {500, 500, 900, 2000, 2000}},
           {.what = "lying, of a given radius", .type = 104, .row = 7, .sizes = {100, 0, 0, 0, 300, 400, 0, 1500},
            .covers = kSpringCovers, .picks = kLying, .centre = {150, 0}, .diameter = 200, .a = 30, .b = 40,
            .c = 0, .side1 = 0, .zones = {300, 400, 720, 1500, 1500}},
           {.what = "lying about P4, the extent from P4 to P3 across the last edge", .type = 104, .row = 11,
            .sizes = {120, 0, 0, 0, 500, 500}, .covers = kSpringCovers,
            .picks = {{0, 0}, {300, 0}, {0, 0}, {0, 2000}, {100, 50}}, .centre = {100, 50}, .diameter = 240, .a = 0,
            .b = 40, .c = 40, .side1 = -1, .zones = {500, 500, 870, 1950, 1950}},
           {.what = "lying, zones longer than the extent", .type = 104, .row = 0, .sizes = {0, 0, 0, 0, 1500, 500},
            .covers = kSpringCovers, .picks = kLying, .centre = {150, 0}, .diameter = 240, .a = 30, .b = 40,
            .c = 40, .side1 = 0, .zones = {1500, 500, -80, 2000, 2000}, .ok = false},
       }) {
    ExpectRing(c);
    if (!c.ok) EXPECT_EQ(win::msgBoxLog().at(0).text, negative);
  }
  EXPECT_EQ(std::u16string(TheGlobalStruct().shapeCode), u"E1;2");
  EXPECT_EQ(TheGlobalStruct().shapeNumber, 41);
}

namespace {

struct Kept {
  const char* what;
  int32_t type;
  int32_t row;
  std::vector<Pt> picks;
  double firstBar = 0;
  int32_t message = 5303;  // 0: only "Invalid row" to the trace
  double radius = 100;     // the given radius, sizes[0]
};

void SetPreviousRing() {
  GlobalStruct& g = TheGlobalStruct();
  g.fixedInsertPoint = OdGePoint3d(1, 2, 3);
  g.curveDiameter = 777;
  g.curveValueA = 1;
  g.curveValueB = 2;
  g.curveValueC = 3;
  g.curveCover = 4;
  g.curveCoverDirA = 5;
  g.curveCoverDirB = 6;
  g.springVectorA = OdGeVector3d(1, 0, 0);
  g.springVectorB = OdGeVector3d(0, 1, 0);
  SetShapeCode(u"XX", 999);
}

void ExpectPreviousRing() {
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(g.fixedInsertPoint, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(g.curveDiameter, 777.0);
  EXPECT_EQ(g.curveValueA, 1.0);
  EXPECT_EQ(g.curveValueB, 2.0);
  EXPECT_EQ(g.curveValueC, 3.0);
  EXPECT_EQ(g.curveCover, 4.0);
  EXPECT_EQ(g.curveCoverDirA, 5);
  EXPECT_EQ(g.curveCoverDirB, 6);
  EXPECT_EQ(g.springVectorA, OdGeVector3d(1, 0, 0));
  EXPECT_EQ(g.springVectorB, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(std::u16string(g.shapeCode), u"XX");
  EXPECT_EQ(g.shapeNumber, 999);
}

}  // namespace

// A ring or spring that cannot be made leaves the previous one's values and the caller's sizes as they
// were: a row without a construction says so only to the trace, a point that does not exist tells the
// user.
TEST(RingsAndSprings, RefusedRequestsKeepThePreviousValues) {
  const std::u16string noPoint = TextOf(5303);
  const std::vector<Pt> line = {{0, 0}, {50, 0}, {100, 0}, {0, 0}, {0, 0}, {50, 0}, {100, 0}};
  std::vector<Kept> cases = {
      {"type 67 row 2 has no construction", 67, 2, kHalf, 0, 0},
      {"a row past type 104's table", 104, 14, kLying, 0, 0},
      {"the first bar wider than its distance from the centre", 67, 1, {{5, 0}, {0, 100}, {0, 0}, {0, 0}}, 20},
      {"the first bar on the centre", 67, 1, {{0, 0}, {0, -100}, {0, 0}, {0, 0}}},
      {"bars on one line", 67, 0, line},
      {"a picked circle through points on one line", 66, 0, line},
      {"an outer circle through points on one line", 66, 2, line},
      {"a given radius about no centre", 66, 3, line},
      // No axis circle: a cover deeper than the circle, an edge narrower than both covers, no radius.
      {"a ring inside a circle smaller than its cover", 66, 0, kSmall},
      {"a spring inside a circle smaller than its cover", 103, 0, kSmall},
      {"a lying spring across an edge narrower than its covers", 104, 0, {{0, 0}, {50, 0}, {0, 0}, {0, 2000}}},
      {"a ring of no radius", 66, 1, {{100, 100}, {0, 0}, {0, 0}, {0, 0}}, 0, 5303, 0},
      {"a standing spring of no radius", 103, 7, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 60}}, 0, 5303, 0},
      {"a lying spring of no radius", 104, 7, kLying, 0, 5303, 0},
  };
  for (int32_t row = 0; row <= 6; ++row) cases.push_back({"a spring circle through points on one line", 103, row, line});
  for (const Kept& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ": type " << c.type << " row " << c.row);
    PickPoints(c.picks);
    TheGlobalStruct().pickedBarValue1 = c.firstBar;
    SetPreviousRing();
    ClearDebugTrace();
    BarDialogParams r = RecordOf({.what = c.what, .type = c.type, .row = c.row,
                                  .sizes = {c.radius, 10, 10, 10, 200, 300, 400, 1000, 1200}, .covers = kSpringCovers});
    const BarDialogParams before = r;
    win::msgBoxClear();
    EXPECT_FALSE(SolveTypeShape(&r));
    ExpectPreviousRing();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.sideLengths[i], before.sideLengths[i]) << "size " << i;
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    if (c.message == 0) {
      EXPECT_TRUE(log.empty());
      ASSERT_NE(LastDebugTrace(), nullptr);
      EXPECT_EQ(std::u16string(LastDebugTrace()), u"Invalid row");
    } else {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].text, noPoint);
      EXPECT_EQ(log[0].type, 48u);
    }
  }
  win::msgBoxClear();
}

// The dialog's radius is not the hub's to change: with outer dimensions the spring's radius loses half a
// diameter, but only where it is used.
TEST(RingsAndSprings, TheGivenRadiusGoesBackAsTheDialogHoldsIt) {
  BarDialogParams r = RecordOf({.what = "", .type = 103, .row = 7, .sizes = {100, 0, 0, 0, 200, 300, 0, 1000, 1500},
                                .covers = kSpringCovers, .outer = 1});
  PickPoints({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 60}});
  for (int call = 0; call < 3; ++call) {
    ASSERT_TRUE(SolveTypeShape(&r));
    EXPECT_EQ(r.sideLengths[0], 100.0) << call;
    EXPECT_NEAR(TheGlobalStruct().curveDiameter, 190, 1e-9) << call;
  }
}

namespace {

// A ring or spring whose sizes enter its geometry, with the diameter and zone lengths the dialog means.
struct UnitCase {
  int32_t type;
  int32_t row;
  std::vector<double> sizes;
  std::vector<Pt> picks;  // at scale 1
  double diameter;        // of the ring or spring's axis, as the dialog means it
  std::vector<double> zones;  // sizes 4 to 8 after the hub; empty for rings
};

}  // namespace

// At any scale the drawing is that scale times the dialog: the same bar picked at scale 2 hands the
// builders (which divide the diameter and the covers by the scale) the same diameter and covers, the
// ring the same start, and the caller the same zones.
TEST(RingsAndSprings, SizesAreDialogLengthsAtAnyScale) {
  ScratchDrawing drawing;
  const std::vector<double> spring7 = {100, 0, 0, 0, 200, 300, 0, 1000, 1500};
  const std::vector<double> lying3 = {0, 0, 0, 0, 300, 400, 0, 1500};
  const UnitCase cases[] = {
      {66, 1, {200, 300}, {{100, 100}, {0, 0}, {0, 0}, {0, 0}}, 390, {}},
      {66, 3, {200, 300}, kHalf, 390, {}},
      {66, 4, {200, 300}, {{100, 100}, {0, 0}, {0, 0}, {0, 0}, {0, -50}}, 390, {}},
      {103, 0, {0, 0, 0, 0, 200, 300, 0, 0, 1200}, kHalf, 140, {200, 300, 620, 0, 1200}},
      {103, 4, {0, 0, 0, 0, 200, 300, 0, 1000}, kHalf, 140, {200, 300, 500, 1000, 0}},
      {103, 7, spring7, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 60}}, 190, {200, 300, 920, 1000, 1500}},
      {104, 0, {0, 0, 0, 0, 500, 500}, kLying, 240, {500, 500, 920, 2000, 2000}},
      {104, 3, lying3, kLying, 240, {300, 400, 720, 1500, 1500}},
      {104, 7, {100, 0, 0, 0, 300, 400, 0, 1500}, kLying, 200, {300, 400, 720, 1500, 1500}},
  };
  GlobalStruct& g = TheGlobalStruct();
  for (const UnitCase& c : cases) {
    double angle = 0;
    std::vector<double> atOne;
    for (double scale : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " row " << c.row << " at scale " << scale);
      std::vector<Pt> picks = c.picks;
      for (Pt& p : picks) p = {p.x * scale, p.y * scale};
      PickPoints(picks);
      BarDialogParams r = RecordOf({.what = "", .type = c.type, .row = c.row, .sizes = c.sizes,
                                    .covers = kSpringCovers, .outer = 1, .scale = scale});
      ASSERT_TRUE(SolveTypeShape(&r));
      EXPECT_NEAR(g.curveDiameter / g.scaleFactor, c.diameter, 1e-9);
      // A ring's start angle and its covers, a spring's three covers, as the builders take them.
      const std::vector<double> kept =
          c.zones.empty() ? std::vector<double>{g.curveValueA, g.curveValueC / scale, g.curveCover / scale}
                          : std::vector<double>{g.curveValueA / scale, g.curveValueB / scale, g.curveValueC / scale};
      if (scale == 1.0) atOne = kept;
      for (size_t i = 0; i < kept.size(); ++i) EXPECT_NEAR(kept[i], atOne[i], 1e-9) << "value " << i;
      for (size_t i = 0; i < c.zones.size(); ++i)
        EXPECT_NEAR(r.sideLengths[4 + i], c.zones[i], 1e-9) << "size " << 4 + i;
      if (!c.zones.empty()) continue;
      // The ring's overlap turns the same angle.
      if (scale == 1.0) angle = g.curveValueB;
      EXPECT_NEAR(g.curveValueB, angle, 1e-12);
    }
  }
}

// A ring about bars drawn in a 2D formwork cut: its insertion point goes into the model from its own
// centre, not from the centre of the ring or spring made before it.
TEST(RingsAndSprings, TheRingInACutIsInsertedAtItsOwnCentre) {
  ScratchDrawing drawing;
  FormworkElement element(drawing.get());
  {
    // The 2D cut lies at (1000, 0) turned a quarter; its cut's plane has X along world Y, Y along Z.
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(element.cut2d, OdDb::kForWrite);
    cut2d.object()->setCoordSys(OdGePoint3d(1000, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0),
                                OdGeVector3d(0, 0, 1));
  }
  GlobalStruct& g = TheGlobalStruct();
  g.pickedBarValue1 = 0;
  // A spring elsewhere first.
  PickPoints({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {5000, 5000}});
  BarDialogParams spring = RecordOf({.what = "", .type = 103, .row = 10, .sizes = {100}});
  ASSERT_TRUE(SolveTypeShape(&spring));
  PickPoints({{1110, 20}, {1010, 120}, {0, 0}, {1010, 20}});
  BarDialogParams ring = RecordOf({.what = "", .type = 67, .row = 1});
  ring.formworkCut2dId = element.cut2d;
  ASSERT_TRUE(SolveTypeShape(&ring));
  EXPECT_TRUE(g.insertPoint.isEqualTo(OdGePoint3d(100, 20, -10), OdGeTol(1e-9))) << g.insertPoint.x << " "
                                                                                 << g.insertPoint.y << " "
                                                                                 << g.insertPoint.z;
  const OdGePoint3d model(100, 20, -10);
  EXPECT_TRUE((g.insertMatrix * model).isEqualTo(model, OdGeTol(1e-9)));
}
