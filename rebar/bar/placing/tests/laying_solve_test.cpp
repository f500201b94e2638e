// Solving laying records: the distributions by style and remainder, the re-solve of short layings, the
// warnings, and input that must not hang or overflow.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CKladeniData.h"
#include "YlRcKeywordArray.h"
#include "input_env.h"
#include "win/msgbox.h"

namespace {

// Runs CKladeniData::solveLaying on small layings worked out by hand and compares the answer, the
// solved record and the warning boxes. A table row fills an input record, starting from BySpacing;
// the solve puts counts, spacings and edges into a second record, but writes the remainder rule it
// settled on back into the input. Boxes collect in a shared log, so it is cleared before each row
// and around each test. The remaining tests cover the record's defaults and copying, and the
// helpers for angles and for the remainder rule.
constexpr double kPi = 3.14159265358979323846;

std::vector<std::u16string> Boxes() {
  std::vector<std::u16string> out;
  for (const win::MsgBoxRecord& box : win::msgBoxLog()) out.push_back(box.text);
  return out;
}

class LayingSolve : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    win::msgBoxClear();
  }
  void TearDown() override { win::msgBoxClear(); }
};

// One row: how to fill the input, then the expected answer and fields of the solved record.
// modifyAfter is the exception, being read from the input record after the solve.
struct Case {
  const char* name;
  std::function<void(CKladeniData&)> fill;
  int32_t result;
  double count, spacing, first, last, firstEdge, lastEdge, length;
  int32_t modifyAfter;
};

// The style stays at its default 0, laying by spacing. modify says where the remainder goes: 0
// spreads it over all spaces, 1 over both end spaces, 2 puts it in the first, 3 in the last, 4
// shares it between the edges and 5 adds it to the start edge.
CKladeniData BySpacing(double length, double spacing, int32_t modify) {
  CKladeniData record;
  record.length = length;
  record.cenDistance = spacing;
  record.distanceKind = 1;
  record.modify = modify;
  return record;
}

TEST_F(LayingSolve, WorkedExamples) {
  const Case cases[] = {
      {"L 1000 s 200", [](CKladeniData& r) { r = BySpacing(1000, 200, 0); }, 1, 6, 200, 200, 200, 0, 0, 1000, 0},
      {"s 300 equal", [](CKladeniData& r) { r = BySpacing(1000, 300, 0); }, 1, 5, 250, 250, 250, 0, 0, 1000, 0},
      {"s 300 first", [](CKladeniData& r) { r = BySpacing(1000, 300, 2); }, 1, 5, 300, 100, 300, 0, 0, 1000, 2},
      {"s 300 ends", [](CKladeniData& r) { r = BySpacing(1000, 300, 1); }, 1, 5, 300, 200, 200, 0, 0, 1000, 1},
      {"s 300 last", [](CKladeniData& r) { r = BySpacing(1000, 300, 3); }, 1, 5, 300, 300, 100, 0, 0, 1000, 3},
      {"3.0000000001 spaces", [](CKladeniData& r) { r = BySpacing(300.00000001, 100, 0); }, 1, 4, 300.00000001 / 3,
       300.00000001 / 3, 300.00000001 / 3, 0, 0, 300.00000001, 0},
      {"3.001 spaces", [](CKladeniData& r) { r = BySpacing(300.1, 100, 0); }, 1, 5, 300.1 / 4, 300.1 / 4, 300.1 / 4, 0,
       0, 300.1, 0},
      {"edges share",
       [](CKladeniData& r) {
         // The edge rules round down instead: 1100 less the two edges of 50 leaves 1000, which
         // holds 3 full spaces of 300. The 100 left over is split, making each edge 50 + 50 = 100.
         r = BySpacing(1100, 300, 4);
         r.firstDistance = r.lastDistance = 50;
       },
       1, 4, 300, 300, 300, 100, 100, 1100, 4},
      {"start edge",
       [](CKladeniData& r) {
         // The same 100 left over goes to the start edge alone: 50 + 100 = 150, and the end edge
         // keeps 50.
         r = BySpacing(1100, 300, 5);
         r.firstDistance = r.lastDistance = 50;
       },
       1, 4, 300, 300, 300, 150, 50, 1100, 5},
      {"count and spacing",
       [](CKladeniData& r) {
         // Count and spacing are both given, so the length is the result: 3 spaces of 150 plus
         // edges of 40 and 60 make 550.
         r = BySpacing(0, 150, 0);
         r.style = 1;
         r.countBars = 4;
         r.firstDistance = 40;
         r.lastDistance = 60;
         r.firstCover = r.lastCover = 100;  // would not fit: the length is computed
         r.diameter = 10;
       },
       1, 4, 150, 150, 150, 40, 60, 550, 0},
      {"count", [](CKladeniData& r) { r = BySpacing(500, 0, 2); r.style = 2; r.countBars = 3; }, 1, 3, 250, 250, 0, 0,
       0, 500, 2},
      {"count of five",
       [](CKladeniData& r) {
         // 900 less the edges of 50 leaves 800 for the 4 spaces between 5 bars, so 200 each.
         r = BySpacing(900, 0, 0);
         r.style = 2;
         r.countBars = 5;
         r.firstDistance = r.lastDistance = 50;
       },
       1, 5, 200, 200, 200, 50, 50, 900, 0},
      {"inclined 30",
       [](CKladeniData& r) {
         // The bars are inclined to the laying line, so the length is measured square to them:
         // 1000 times the sine of 30 degrees is 500, or 5 spaces of 100. At a right angle the sine
         // is 1 and nothing changes.
         r = BySpacing(1000, 100, 0);
         r.flags = CKladeniData::kAngleGiven;
         r.angle = kPi / 6;
       },
       1, 6, 100, 100, 100, 0, 0, 500, 0},
      {"inclined square",
       [](CKladeniData& r) {
         r = BySpacing(1000, 200, 0);
         r.flags = CKladeniData::kAngleGiven;
         r.angle = kPi / 2;
       },
       1, 6, 200, 200, 200, 0, 0, 1000, 0},
      {"inclined along the line",
       [](CKladeniData& r) {
         // kAlongLine switches that reduction off: the full 1000 is divided although the angle is
         // 30 degrees.
         r = BySpacing(1000, 200, 0);
         r.flags = CKladeniData::kAngleGiven | CKladeniData::kAlongLine;
         r.angle = kPi / 6;
       },
       1, 6, 200, 200, 200, 0, 0, 1000, 0},
      {"two bars solved again", [](CKladeniData& r) { r = BySpacing(150, 200, 0); }, 1, 2, 0, 150, 0, 0, 0, 150, 2},
      {"three bars solved again", [](CKladeniData& r) { r = BySpacing(300, 200, 1); }, 1, 3, 200, 100, 0, 0, 0, 300, 2},
      {"bars per metre",
       [](CKladeniData& r) {
         // Five bars per metre mean a spacing of 1000 / 5 = 200, and then 1000 / 200 gives 5
         // spaces and 6 bars.
         r = BySpacing(1000, 0, 0);
         r.style = 3;
         r.countBarsM = 5;
       },
       1, 6, 200, 200, 200, 0, 0, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win::msgBoxClear();
    CKladeniData in, out;
    c.fill(in);
    EXPECT_EQ(in.solveLaying(out, false), c.result);
    EXPECT_DOUBLE_EQ(out.countBars, c.count);
    EXPECT_NEAR(out.cenDistance, c.spacing, 1e-9);
    EXPECT_NEAR(out.firstSpacing, c.first, 1e-9);
    EXPECT_NEAR(out.lastSpacing, c.last, 1e-9);
    EXPECT_NEAR(out.firstDistance, c.firstEdge, 1e-9);
    EXPECT_NEAR(out.lastDistance, c.lastEdge, 1e-9);
    EXPECT_NEAR(out.length, c.length, 1e-9);
    // Two or three bars cannot carry every rule, so the solve changes modify to 2 and starts
    // again. With length 300 and spacing 200 the first space becomes 100, the other stays 200 and
    // lastSpacing is 0.
    EXPECT_EQ(in.modify, c.modifyAfter);
    // Edges run to the bar's axis and covers to its surface: an edge of 40 with diameter 10 gives
    // a cover of 35.
    EXPECT_DOUBLE_EQ(out.firstCover, out.firstDistance - in.diameter / 2);
    EXPECT_TRUE(win::msgBoxLog().empty());
  }
}

// A warned solve answers 0 and shows a single box. Force lets a poor fit or a lone bar through,
// but not values that cannot be computed, such as a spacing that is not a number or a count beyond
// 32 bits.
TEST_F(LayingSolve, WarningsFailTheSolve) {
  struct Warned {
    const char* name;
    std::function<void(CKladeniData&)> fill;
    bool force;
    int32_t result;
    std::vector<int> boxes;
  };
  // Static, so that the lambdas below can use them without a capture.
  static const double inf = std::numeric_limits<double>::infinity();
  static const double nan = std::numeric_limits<double>::quiet_NaN();
  const Warned cases[] = {
      {"do not fit",
       [](CKladeniData& r) {
         // Covers of 40 + 40 and three bars of 10 need 110, more than the length of 100.
         r = BySpacing(100, 20, 0);
         r.firstCover = r.lastCover = 40;
         r.countBars = 3;
         r.diameter = 10;
       },
       false, 0, {5720}},
      {"forced past the fit", [](CKladeniData& r) {
         r = BySpacing(100, 20, 0);
         r.firstCover = r.lastCover = 40;
         r.countBars = 3;
         r.diameter = 10;
       },
       true, 1, {}},
      {"single bar", [](CKladeniData& r) { r = BySpacing(0, 200, 0); }, false, 0, {5204}},
      {"single bar forced", [](CKladeniData& r) { r = BySpacing(0, 200, 4); }, true, 1, {}},
      // Re-solved by the edge rule without force: the warning all the same.
      {"single bar forced, solved again", [](CKladeniData& r) { r = BySpacing(0, 200, 0); }, true, 0, {5204}},
      {"zero spacing", [](CKladeniData& r) { r = BySpacing(1000, 0, 0); }, false, 0, {5202}},
      {"negative spacing at an edge", [](CKladeniData& r) { r = BySpacing(1000, -100, 4); }, false, 0, {5202}},
      {"spacing not a number", [](CKladeniData& r) { r = BySpacing(1000, nan, 4); }, false, 0, {5202}},
      {"length infinite", [](CKladeniData& r) { r = BySpacing(inf, 100, 5); }, true, 0, {5202}},
      {"spaces past 32 bits", [](CKladeniData& r) { r = BySpacing(1e12, 0.1, 4); }, false, 0, {5202}},
      {"count past 32 bits", [](CKladeniData& r) { r = BySpacing(1000, 0, 0); r.style = 2; r.countBars = 1e12; }, true,
       0, {5202}},
      {"count not a number", [](CKladeniData& r) { r = BySpacing(1000, 10, 0); r.style = 1; r.countBars = nan; }, true,
       0, {5202}},
      {"length overflows", [](CKladeniData& r) { r = BySpacing(0, 1e308, 0); r.style = 1; r.countBars = 1e9; }, true,
       0, {5202}},
      {"no style", [](CKladeniData& r) { r = BySpacing(1000, 100, 4); r.style = 9; }, true, 0, {}},
  };
  for (const Warned& c : cases) {
    SCOPED_TRACE(c.name);
    win::msgBoxClear();
    CKladeniData in, out;
    c.fill(in);
    EXPECT_EQ(in.solveLaying(out, c.force), c.result);
    const std::vector<std::u16string> boxes = Boxes();
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      OdString text;
      // The expected text is looked up by its id, so the check holds whatever the wording of the
      // loaded texts.
      GetTextById(text, c.boxes[i]);
      EXPECT_EQ(boxes[i], std::u16string(text.c_str()));
    }
    // The masked bits select the icon of a Windows message box; 48 is the warning icon.
    for (const win::MsgBoxRecord& box : win::msgBoxLog()) EXPECT_EQ(box.type & 0xF0u, 48u);
    // After this warning the spacings are zeroed, so a caller that ignores the answer finds no
    // stale or infinite values in them.
    if (c.result == 0 && !c.boxes.empty() && c.boxes[0] == 5202) {
      EXPECT_EQ(out.cenDistance, 0.0);
      EXPECT_EQ(out.firstSpacing, 0.0);
      EXPECT_EQ(out.lastSpacing, 0.0);
    }
  }
}

TEST_F(LayingSolve, EdgesBeyondTheLengthForcedLeaveNoBar) {
  // One bar whose start edge lies past the length: spaces lowered below zero, the filled edge 0.
  CKladeniData in = BySpacing(100, 300, 5);
  // The end edge alone exceeds the length: 100 - 250 = -150. The forced solve still answers 1, but
  // with a count of 0, so callers must be ready for a solved laying without bars.
  in.lastDistance = 250;
  CKladeniData out;
  EXPECT_EQ(in.solveLaying(out, true), 1);
  EXPECT_EQ(out.firstDistance, 0.0);
  EXPECT_EQ(out.lastDistance, 250.0);
  EXPECT_EQ(out.countBars, 0.0);
}

TEST_F(LayingSolve, FreshRecordAndCopy) {
  const CKladeniData fresh;
  EXPECT_EQ(fresh.flags, 1);
  EXPECT_EQ(fresh.countBars, 1.0);
  EXPECT_EQ(fresh.scale, 1.0);
  EXPECT_EQ(fresh.fieldKind, -1);
  EXPECT_EQ(fresh.mainWindow, nullptr);
  // Joined by OR, the fields give 0 only if each of them is 0.
  EXPECT_EQ(fresh.layingKind | fresh.style | fresh.modify | fresh.distanceKind | fresh.continueRow, 0);
  EXPECT_EQ(fresh.length + fresh.cenDistance + fresh.angle + fresh.diameter + fresh.skipWidth, 0.0);
  EXPECT_EQ(fresh.layerName[0], u'\0');

  CKladeniData empty;
  empty.cenDistance = 7;
  CKladeniData copy;
  copy = empty;
  EXPECT_EQ(copy.layerName[0], u'\0');
  EXPECT_EQ(copy.cenDistance, 7.0);

  // A record from a dialog library whose name fills the buffer with no terminator.
  CKladeniData written;
  // Reading this name as a string would run past the buffer, so only the copy is compared. It
  // keeps the first 99 units and ends with a terminator of its own.
  for (char16_t& c : written.layerName) c = u'L';
  written.skipWidth = 3;
  const CKladeniData taken(written);
  EXPECT_EQ(std::u16string(taken.layerName), std::u16string(99, u'L'));
  EXPECT_EQ(taken.skipWidth, 3.0);
}

TEST(LayingAngles, AbsoluteAndRelative) {
  CKladeniData record;
  record.angle = 1.5 * kPi;
  record.baseAngle = kPi;
  // The sum 2.5 pi is brought back by one full turn to 0.5 pi.
  EXPECT_NEAR(record.getAbsoluteAngle(), 0.5 * kPi, 1e-12);

  double field = 0;
  EXPECT_NEAR(SetRelativeAngle(&field, 0.25 * kPi, 0.5 * kPi), 0.25 * kPi, 1e-12);
  EXPECT_NEAR(field, 0.25 * kPi, 1e-12);
  // Past a right angle the supplement is answered; the field keeps the difference.
  EXPECT_NEAR(SetRelativeAngle(&field, 0.0, 0.75 * kPi), 0.25 * kPi, 1e-12);
  EXPECT_NEAR(field, 0.75 * kPi, 1e-12);
  // A negative difference is answered as it is, neither wrapped nor replaced by its supplement:
  // 0.5 pi - 1.5 pi = -pi.
  EXPECT_NEAR(SetRelativeAngle(&field, 1.5 * kPi, 0.5 * kPi), -kPi, 1e-12);

  int32_t modify = 0;
  // The answer is true when the rule suits the number of bars. On false the rule has already been
  // replaced, here 0 by 4 as a single bar has no space to adjust, so a second call answers true.
  EXPECT_FALSE(AdjustModifyForCount(1, modify));
  EXPECT_EQ(modify, 4);
  EXPECT_TRUE(AdjustModifyForCount(1, modify));
  modify = 3;
  EXPECT_FALSE(AdjustModifyForCount(3, modify));
  EXPECT_EQ(modify, 2);
  modify = 5;
  EXPECT_TRUE(AdjustModifyForCount(2, modify));
  modify = 0;
  EXPECT_TRUE(AdjustModifyForCount(4, modify));
}

}  // namespace
