// The data of the mark-unification dialog: which pairs are compared, the segment rows with their angles
// and flags, the anchor rows, and a mark's summary.
#include <cmath>
#include <string>
#include <vector>

#include "MarkUnification.h"
#include "variants_env.h"

namespace {

constexpr double kPi = 3.141592653589793;

// What the callbacks delivered, in order of arrival; the int of each entry is the side, 0 for the
// first mark and 1 for the second.
struct Seen {
  std::vector<std::pair<int, UnifySegmentData>> segments;
  std::vector<std::pair<int, std::pair<BarAnchorParams, BarAnchorParams>>> anchors;
};
// Global because the callbacks are plain functions with no argument through which a test could
// hand them its own record.
Seen g_seen;

// The side is read from the low byte of `which` alone. The row is copied, so the record does not
// depend on the pointer after the callback returns.
void onSegment(uint64_t which, UnifySegmentData* s) { g_seen.segments.push_back({int(which & 0xff), *s}); }
void onAnchors(uint64_t which, BarAnchorParams* a, BarAnchorParams* b) {
  g_seen.anchors.push_back({int(which & 0xff), {*a, *b}});
}

// Clears the record first, so the counts in a test belong to the latest comparison only.
// References into g_seen end with the next call.
bool compare(const char16_t* a, const char16_t* b) {
  g_seen = Seen();
  return GetUnifiData(a, b, &onAnchors, &onSegment);
}

YlRcBarDefinitionPtr plain(std::initializer_list<V> points, const char16_t* material = u"B500B") {
  YlRcBarVertexArray a = vertexArray(points);
  YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                    OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, material, 0.01,
                                                    0.01, 0.01, u"1", 0, -1, true, -1, 0, u"P", -1.0, -1.0),
                              kOdRxObjAttach);
  d->solveBar(false, false);  // as a filed definition is
  return d;
}

// The members are constructed before SetUp runs, so the minimum length is already 0 when the
// variants are filed. The tests then use marks 1 to 4 from there and file their own from 10
// upwards.
class Unification : public ::testing::Test {
protected:
  void SetUp() override { fillEveryVariant(drawing.get()); }
  ScratchDrawing drawing;
  NoMinimumLength noMinimum;
};

TEST_F(Unification, OnlyExactPlainBinderAndRingPairsAreComparedAndARefusalCallsNothingBack) {
  fileUnder(plain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get(), u"10", false);
  fileUnder(plain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}).get(), u"11", false);  // one segment more
  fileUnder(makeRing(0.5, kPi).get(), u"12", false);
  struct Case {
    const char16_t *a, *b;
    bool compared;
  } cases[] = {
      {u"2", u"2", false},    // spring
      {u"4", u"4", false},    // spatial
      {u"10", u"3", false},   // plain against binder
      {u"3", u"10", false},
      {u"1", u"2", false},    // ring against spring
      {u"10", u"11", false},  // segment counts differ
      {u"10", u"99", false},  // no such mark
      {u"", u"10", false},
      {u"10", u"10", true},
      {u"3", u"3", true},
      {u"1", u"12", true},
  };
  for (const Case& c : cases) {
    const bool compared = compare(c.a, c.b);
    // The label shows the code of each mark's first character, so "1", "10" and "12" all print as
    // 49.
    const std::string label = std::to_string(int(c.a[0])) + "/" + std::to_string(int(c.b[0]));
    EXPECT_EQ(compared, c.compared) << label;
    if (!c.compared) {
      // The refusal has to come before the first callback; rows of a half-finished comparison
      // would show up here.
      EXPECT_TRUE(g_seen.segments.empty()) << label;
      EXPECT_TRUE(g_seen.anchors.empty()) << label;
    } else {
      // Each side sends its anchors once, the first mark before the second, for rings as well as
      // for bars with segments.
      ASSERT_EQ(g_seen.anchors.size(), 2u) << label;
      EXPECT_EQ(g_seen.anchors[0].first, 0);
      EXPECT_EQ(g_seen.anchors[1].first, 1);
    }
  }
}

TEST_F(Unification, TwoRingsGiveOneRowEachComparedByTheirLength) {
  fileUnder(makeRing(0.5, kPi).get(), u"12", false);
  fileUnder(makeRing(0.5, kPi).get(), u"13", false);
  // Mark 13 equals mark 12, while mark 1 is the ring of diameter 0.4 from fillEveryVariant. Over
  // the angle π the arcs are about 0.785 and 0.628, far more than the tolerance of 1e-5 apart.
  for (const char16_t* other : {u"13", u"1"}) {
    ASSERT_TRUE(compare(u"12", other));
    ASSERT_EQ(g_seen.segments.size(), 2u);
    const UnifySegmentData& a = g_seen.segments[0].second;
    const UnifySegmentData& b = g_seen.segments[1].second;
    EXPECT_EQ(g_seen.segments[0].first, 0);
    EXPECT_EQ(g_seen.segments[1].first, 1);
    EXPECT_EQ(a.number, 1);
    EXPECT_GT(a.length, 0.5);
    EXPECT_EQ(a.angle, 0.0);
    EXPECT_EQ(a.extra2, 0.0);
    // This ties the flag to the reported lengths; the check against ring 1 below then fixes which
    // way it must come out, so the flag cannot be constant.
    EXPECT_EQ(a.differs, std::fabs(a.length - b.length) > 1e-5);
    EXPECT_EQ(b.differs, a.differs);
    EXPECT_EQ(a.differs, std::u16string(other) == u"1");  // ring 1 is smaller
    EXPECT_EQ(g_seen.anchors.size(), 2u);
  }
}

TEST_F(Unification, SegmentRowsTakeTheirAngleFromTheFirstSegmentAndAnArcByItsChord) {
  fileUnder(plain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get(), u"30", false);
  fileUnder(plain({{0, 0, 0}, {1, 0, 0}, {1, -1, 0}}).get(), u"31", false);
  ASSERT_TRUE(compare(u"30", u"31"));
  // Rows come in pairs, segment by segment: entries 0 and 1 are segment 1 of both marks, entries 2
  // and 3 are segment 2. Entry 2k is therefore always the first mark.
  ASSERT_EQ(g_seen.segments.size(), 4u);
  EXPECT_EQ(g_seen.segments[0].second.number, 1);
  EXPECT_NEAR(g_seen.segments[0].second.angle, 0.0, 1e-9);
  EXPECT_FALSE(g_seen.segments[0].second.differs);
  EXPECT_EQ(g_seen.segments[2].second.number, 2);
  EXPECT_EQ(g_seen.segments[2].first, 0);
  EXPECT_EQ(g_seen.segments[3].first, 1);
  EXPECT_NEAR(g_seen.segments[2].second.angle, 90.0, 1e-6);
  // Angles run counterclockwise from the first segment through the full circle, so the turn down
  // to (1,-1) is 270 and not -90. The lengths are equal, so the angle alone sets the flag.
  EXPECT_NEAR(g_seen.segments[3].second.angle, 270.0, 1e-6);
  EXPECT_TRUE(g_seen.segments[2].second.differs);
  EXPECT_TRUE(g_seen.segments[3].second.differs);
  EXPECT_NEAR(g_seen.segments[2].second.length, 1.0, 1e-9);
  EXPECT_EQ(g_seen.segments[2].second.direction, 1);
  EXPECT_EQ(g_seen.segments[2].second.anchorByType, 1);

  // A quarter arc from (1,0) to (2,1) between two lines: reported by its chord at 45°, not by the
  // direction to its middle vertex.
  const double s = std::sqrt(0.5);
  // The arc has centre (1,1) and radius 1, and s places its middle vertex at 45° on it. The
  // direction from (1,0) to that vertex would be 22.5°, which tells a wrong choice from the
  // chord's 45°. Five vertices make three segments, since the arc takes three of them.
  fileUnder(plain({{0, 0, 0}, {1, 0, 0, true}, {1 + s, 1 - s, 0}, {2, 1, 0}, {2, 2, 0}}).get(), u"32", false);
  ASSERT_TRUE(compare(u"32", u"32"));
  ASSERT_EQ(g_seen.segments.size(), 6u);
  const double expected[3] = {0.0, 45.0, 90.0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(g_seen.segments[2 * k].second.number, k + 1);
    EXPECT_NEAR(g_seen.segments[2 * k].second.angle, expected[k], 1e-6) << k;
    EXPECT_FALSE(g_seen.segments[2 * k].second.differs);
  }
  // The length is that of the arc, π/2 or about 1.571, and not of the chord, about 1.414, although
  // the angle is the chord's.
  EXPECT_NEAR(g_seen.segments[2].second.length, kPi / 2, 0.01);  // rounded to the step
}

TEST_F(Unification, AnchorRowsNumberTheKindsAsTheDialogsAndFlagDifferences) {
  struct Kind {
    // Types 1, 2, 6, 7 and 0 have choices of their own, 0 to 4; types 5 and 3 fall back to choice
    // 0.
    int32_t type, choice;
  } kinds[] = {{1, 0}, {2, 1}, {6, 2}, {7, 3}, {0, 4}, {5, 0}, {3, 0}};
  for (const Kind& k : kinds) EXPECT_EQ(DialogAnchorChoice(k.type), k.choice) << k.type;

  YlRcBarDefinitionPtr a = plain({{0, 0, 0}, {1, 0, 0}});
  YlRcBarAnchor hook(OdGeVector3d::kYAxis, 2, 4.0, kPi / 2, 0.1, 10.0);
  hook.length = 0.15;
  a->setAnchorStart(hook);
  a->setCoverStart(0.03);
  fileUnder(a.get(), u"40", false);
  YlRcBarDefinitionPtr b = plain({{0, 0, 0}, {1, 0, 0}});
  // Only the bend angle changes between the two marks, so a set flag can come from nothing else.
  // Mark 40 must keep its 90 degrees although the same hook object is used again.
  hook.bendAngle = kPi / 4;
  b->setAnchorStart(hook);
  b->setCoverStart(0.03);
  fileUnder(b.get(), u"41", false);
  ASSERT_TRUE(compare(u"40", u"41"));
  ASSERT_EQ(g_seen.anchors.size(), 2u);
  const BarAnchorParams& start = g_seen.anchors[0].second.first;
  const BarAnchorParams& end = g_seen.anchors[0].second.second;
  EXPECT_EQ(start.anchorChoice, 1);
  EXPECT_NEAR(start.anchorAngle, 90.0, 1e-9);
  EXPECT_DOUBLE_EQ(start.anchorLength, 0.15);
  EXPECT_DOUBLE_EQ(start.anchorLengthFactor, 0.15);
  // 0.01 × 4.0 = 0.04.
  EXPECT_NEAR(start.anchorBendValue, 0.04, 1e-12);  // bar diameter × the anchor's factor
  EXPECT_DOUBLE_EQ(start.anchorValueD, 0.03);
  EXPECT_EQ(start.anchorEnds, 0);
  EXPECT_TRUE(start.anchorFlagC);  // the angles differ
  EXPECT_TRUE(g_seen.anchors[1].second.first.anchorFlagC);
  EXPECT_NEAR(g_seen.anchors[1].second.first.anchorAngle, 45.0, 1e-9);
  // No anchor was set at this end of either bar: it shows as choice 4, and the difference at the
  // start must not flag it.
  EXPECT_EQ(end.anchorChoice, 4);
  EXPECT_FALSE(end.anchorFlagC);
}

TEST_F(Unification, SummaryOfAMarkWithTheSteelGradeCutToTheDialogsBuffer) {
  const std::u16string longGrade(60, u'G');
  fileUnder(plain({{0, 0, 0}, {2, 0, 0}}, longGrade.c_str()).get(), u"50", false);
  double diameter = 0, length = 0;
  char16_t grade[60];
  // The filler makes any write beyond the expected 50 characters visible.
  std::fill(std::begin(grade), std::end(grade), u'#');
  ASSERT_TRUE(GetUnifiBarData(u"50", &diameter, grade, &length));
  EXPECT_DOUBLE_EQ(diameter, 0.01);
  EXPECT_NEAR(length, 2.0, 1e-9);
  // 49 characters and the terminator fill the 50; without the terminator at index 49 this string
  // would run on into the filler.
  EXPECT_EQ(std::u16string(grade), std::u16string(49, u'G'));
  for (int i = 50; i < 60; ++i) EXPECT_EQ(grade[i], u'#') << i;  // nothing written past 50 characters

  // The shorter grade goes into the same buffer, so it must bring its own terminator or the old
  // G's would follow it.
  ASSERT_TRUE(GetUnifiBarData(u"3", &diameter, grade, &length));
  EXPECT_EQ(std::u16string(grade), u"B500B");
  EXPECT_FALSE(GetUnifiBarData(u"99", &diameter, grade, &length));
  EXPECT_FALSE(GetUnifiBarData(u"", &diameter, grade, &length));
  EXPECT_FALSE(GetUnifiBarData(nullptr, &diameter, grade, &length));
}

}  // namespace
