// The laying solver as the field commands use it: one laying of 1000 with covers of 50 and a spacing of
// 200 under every distribution, whole multiples, re-solved short layings, single bars, bars per length
// and skewed layings.
#include <cmath>
#include <functional>

#include "CKladeniData.h"
#include "YlRcKeywordArray.h"
#include "input_env.h"
#include "win/msgbox.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

CKladeniData Laying(double length, double cover, double spacing, int32_t distribution) {
  CKladeniData r;
  r.length = length;
  r.firstDistance = r.lastDistance = cover;
  r.diameter = 10;
  r.firstCover = r.lastCover = cover - 5;
  r.distanceKind = 1;
  r.cenDistance = spacing;
  r.modify = distribution;
  return r;
}

std::vector<int> BoxIds() {
  std::vector<int> ids;
  for (const win::MsgBoxRecord& box : win::msgBoxLog())
    for (int id : {5202, 5204, 5720}) {
      OdString text;
      GetTextById(text, id);
      if (box.text == std::u16string(text.c_str())) ids.push_back(id);
    }
  return ids;
}

class FieldSolve : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    win::msgBoxClear();
  }
  void TearDown() override { win::msgBoxClear(); }
};

TEST_F(FieldSolve, OneLayingUnderEveryDistribution) {
  struct Case {
    int32_t distribution;
    double count, spacing, first, last, startCover, endCover;
  };
  // net 900: five spaces of 180, or spaces of 200 with the rest of 100 where the distribution puts it.
  const Case cases[] = {
      {0, 6, 180, 180, 180, 50, 50},  {1, 6, 200, 150, 150, 50, 50},  {2, 6, 200, 100, 200, 50, 50},
      {3, 6, 200, 200, 100, 50, 50},  {4, 5, 200, 200, 200, 100, 100}, {5, 5, 200, 200, 200, 150, 50},
      {6, 5, 200, 200, 200, 50, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distribution);
    CKladeniData in = Laying(1000, 50, 200, c.distribution), out;
    EXPECT_EQ(in.solveLaying(out, false), 1);
    EXPECT_EQ(out.countBars, c.count);
    EXPECT_NEAR(out.cenDistance, c.spacing, 1e-9);
    EXPECT_NEAR(out.firstSpacing, c.first, 1e-9);
    EXPECT_NEAR(out.lastSpacing, c.last, 1e-9);
    EXPECT_NEAR(out.firstDistance, c.startCover, 1e-9);
    EXPECT_NEAR(out.lastDistance, c.endCover, 1e-9);
    EXPECT_NEAR(out.firstCover, c.startCover - 5, 1e-9);
    EXPECT_NEAR(out.lastCover, c.endCover - 5, 1e-9);
    EXPECT_EQ(out.length, 1000.0);
    EXPECT_EQ(in.modify, c.distribution);
  }
  EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(FieldSolve, ShortAndEdgeLayings) {
  struct Case {
    const char* name;
    std::function<void(CKladeniData&)> fill;
    bool force;
    int32_t result;
    double count, spacing;
    int32_t distributionAfter;
    std::vector<int> boxes;
  };
  const Case cases[] = {
      // 800 / 200 is whole to nine digits: four spaces, no fifth one for the rounding.
      {"whole multiple", [](CKladeniData& r) { r = Laying(1000.0000000001, 100, 200, 0); }, false, 1, 5, 200, 0, {}},
      {"just past a multiple", [](CKladeniData& r) { r = Laying(1000.001, 100, 200, 0); }, false, 1, 6,
       800.001 / 5, 0, {}},
      // Two bars with the rest spread: solved again with the rest in the first space.
      {"two bars", [](CKladeniData& r) { r = Laying(300, 50, 250, 0); }, false, 1, 2, 0, 2, {}},
      {"one bar", [](CKladeniData& r) { r = Laying(100, 50, 200, 4); }, false, 0, 1, 0, 4, {5204}},
      {"one bar forced", [](CKladeniData& r) { r = Laying(100, 50, 200, 4); }, true, 1, 1, 0, 4, {}},
      // Count and spacing make their own length: never a fit warning.
      {"style 1 past its covers",
       [](CKladeniData& r) {
         r = Laying(10, 50, 100, 0);
         r.style = 1;
         r.countBars = 4;
       },
       false, 1, 4, 100, 0, {}},
      {"bars that do not fit",
       [](CKladeniData& r) {
         r = Laying(100, 50, 100, 0);
         r.countBars = 4;
       },
       false, 0, 4, 0, 0, {5720}},
      {"no spacing", [](CKladeniData& r) { r = Laying(1000, 50, 0, 0); }, true, 0, 0, 0, 0, {5202}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win::msgBoxClear();
    CKladeniData in, out;
    c.fill(in);
    EXPECT_EQ(in.solveLaying(out, c.force), c.result);
    if (c.boxes != std::vector<int>{5720}) {
      EXPECT_EQ(out.countBars, c.count);
      EXPECT_NEAR(out.cenDistance, c.spacing, 1e-9);
    }
    EXPECT_EQ(in.modify, c.distributionAfter);
    EXPECT_EQ(BoxIds(), c.boxes);
  }
}

TEST_F(FieldSolve, BarsPerLengthWithoutAFactorLayAtOneStoredUnit) {
  // 1 / 0 stands for a spacing of 1 stored unit: 1000 drawing units, written into the given spacing.
  CKladeniData in = Laying(3100, 50, 0, 0), out;
  in.style = 3;
  in.countBarsM = 0;
  EXPECT_EQ(in.solveLaying(out, false), 1);
  EXPECT_EQ(in.cenDistance, 1000.0);
  EXPECT_EQ(out.countBars, 4.0);
  EXPECT_NEAR(out.cenDistance, 1000.0, 1e-9);
  // Written where the given spacing is chosen, nowhere else.
  CKladeniData atMax = Laying(3100, 50, 0, 0);
  atMax.style = 3;
  atMax.distanceKind = 2;
  atMax.countBarsM = 2;
  EXPECT_EQ(atMax.solveLaying(out, false), 1);
  EXPECT_EQ(atMax.maxDistance, 500.0);
  EXPECT_EQ(atMax.cenDistance, 0.0);
}

TEST_F(FieldSolve, SkewedLayings) {
  // Bars at 30 degrees to a line of 2000: the square distance is half the length.
  auto skewed = [](int32_t style) {
    CKladeniData r = Laying(2000, 0, 200, 0);
    r.style = style;
    r.flags = CKladeniData::kAngleGiven;
    r.angle = kPi / 6;
    r.countBars = 6;
    return r;
  };
  CKladeniData out;
  CKladeniData bySpacing = skewed(0);
  EXPECT_EQ(bySpacing.solveLaying(out, false), 1);
  EXPECT_EQ(out.countBars, 6.0);
  EXPECT_NEAR(out.length, 1000.0, 1e-9);  // the projected length stays
  CKladeniData byCount = skewed(2);
  EXPECT_EQ(byCount.solveLaying(out, false), 1);
  EXPECT_NEAR(out.cenDistance, 200.0, 1e-9);
  EXPECT_NEAR(out.length, 2000.0, 1e-9);  // the length as given
  CKladeniData byCountAndSpacing = skewed(1);
  EXPECT_EQ(byCountAndSpacing.solveLaying(out, false), 1);
  EXPECT_NEAR(out.length, 2000.0, 1e-9);  // 1000 square to the bars, along the line twice that
  // Bit 1 with bit 0: spacings along the line, nothing projected.
  CKladeniData along = skewed(0);
  along.flags |= CKladeniData::kAlongLine;
  EXPECT_EQ(along.solveLaying(out, false), 1);
  EXPECT_EQ(out.countBars, 11.0);
}

}  // namespace
