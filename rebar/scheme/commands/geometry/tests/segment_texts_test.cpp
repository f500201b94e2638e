// Segment texts and the projection texts of oblique segments: which way they read, on which side they
// stand, when they are lifted by their height, and the lengths of the projections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FreeLenData.h"
#include "SchemeSubRecords.h"
#include "SegmentTexts.h"
#include "UnitsAndInputs.h"
#include "YlRcBarVertex.h"
#include "definition_env.h"
#include "win/text.h"

namespace {
constexpr double kPi = 3.141592653589793;

// The drawing's dimension texts: four decimals.
void DimensionText(double* value, char16_t* buffer) { win::formatToBuffer(buffer, 260, u"%.4f", *value); }

OdGeVector3d polar(double degrees) {
  return OdGeVector3d(std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180), 0);
}

// The kit's font in a style of text size 0 (measured as 1): digits 0.6 wide and 1 high, "." 0.3.
class Texts : public ::testing::Test {
protected:
  void SetUp() override { m_units.RozmerTextuKotyProNacteni = &DimensionText; }
  void TearDown() override { FreeSchemeTexts(texts); }
  void segment(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, double value,
               const OdGeVector3d& t = OdGeVector3d::kXAxis) {
    PlaceSegmentText(m_units, p0, p1, p2, t, value, style, 0.5, 7, texts, positions, directions, colours, styles, &flags);
  }
  std::u16string text(unsigned i) const { return texts[i]; }

  ScratchDrawing m_drawing;  // the measuring context
  UnitsAndInputs m_units;
  OdGiTextStyle style;
  SchemeTextList texts;
  OdGePoint3dArray positions;
  OdGeVector3dArray directions;
  SchemeColourList colours;
  SchemeStyleList styles;
  SchemeFlagList flags;
};
}  // namespace

TEST_F(Texts, SegmentTextsReadFromLeftToRightOutsideTheShape) {
  // "10.0000" is 3.9 wide: its middle sits on the segment's.
  struct Case {
    const char* what;
    OdGePoint3d p0, p1, p2;
    OdGePoint3d position;
    OdGeVector3d direction;
    int32_t lifted;
  } cases[] = {
      {"next turns left: text on the right, lifted", {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {3.05, -1.5, 0}, {1, 0, 0}, 1},
      {"next turns right: on the left at the offset", {0, 0, 0}, {10, 0, 0}, {10, -5, 0}, {3.05, 0.5, 0}, {1, 0, 0}, 0},
      {"drawn from right to left: read the other way", {10, 0, 0}, {0, 0, 0}, {0, 5, 0}, {3.05, -1.5, 0}, {1, 0, 0}, 1},
      {"a zero next segment counts as +X", {0, 0, 0}, {0, 10, 0}, {0, 10, 0}, {-0.5, 3.05, 0}, {0, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    segment(c.p0, c.p1, c.p2, 10);
    const unsigned i = texts.size() - 1;
    EXPECT_EQ(text(i), u"10.0000") << c.what;
    EXPECT_TRUE(positions[i].isEqualTo(c.position)) << c.what;
    EXPECT_TRUE(directions[i].isEqualTo(c.direction)) << c.what;
    EXPECT_EQ(flags[i], c.lifted) << c.what;
    EXPECT_EQ(colours[i], 7);
    EXPECT_EQ(styles[i], &style);
  }
  // A length whose text is long still fits the text buffer.
  segment(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), 1e200);
  EXPECT_EQ(text(texts.size() - 1).size(), 205u);  // 201 digits, the point and four decimals
  // A zero segment reads along +X.
  segment(OdGePoint3d(2, 2, 0), OdGePoint3d(2, 2, 0), OdGePoint3d(2, 5, 0), 0);
  EXPECT_TRUE(directions.last().isEqualTo(OdGeVector3d::kXAxis));
}

TEST_F(Texts, TheTurnOfTheReadingDirection) {
  // Read along v up to 95 degrees from the reading direction and from 275 on; turned between.
  struct Case {
    double degrees;
    bool along;
  } cases[] = {{0, true}, {95, true}, {95.001, false}, {180, false}, {274.999, false}, {275, true}, {275.001, true}, {300, true}};
  for (const Case& c : cases) {
    const OdGeVector3d v = polar(c.degrees) * 10;
    segment(OdGePoint3d::kOrigin, OdGePoint3d::kOrigin + v, OdGePoint3d::kOrigin + v * 2, 1);
    EXPECT_TRUE(directions.last().isEqualTo(c.along ? v.normal() : -v.normal())) << c.degrees;
  }
}

namespace {
struct Oblique {
  OdArray<double> values;
  OdGePoint3dArray points;
  OdArray<ObliqueSegmentData*> obliques;
  OdArray<ObliqueTextRecord*> records;
  ~Oblique() {
    for (auto* r : obliques) delete r;
    for (auto* r : records) delete r;
  }
  // Points, with segment i oblique against u.
  Oblique(std::initializer_list<OdGePoint3d> list, std::initializer_list<int> oblique, OdGeVector3d u = OdGeVector3d::kXAxis) {
    for (const OdGePoint3d& p : list) points.append(p);
    for (unsigned i = 0; i + 1 < points.size(); ++i) {
      auto* r = new ObliqueSegmentData;
      for (int k : oblique)
        if (k == static_cast<int>(i)) {
          r->flags = 1;
          r->direction = u;
        }
      obliques.append(r);
      values.append(points[i].distanceTo(points[i + 1]));
    }
  }
};
}  // namespace

TEST_F(Texts, ObliqueSegmentsGetTheirTwoProjections) {
  Oblique o({{0, 0, 0}, {10, 10, 0}}, {0});
  o.values[0] = 100;
  BuildObliqueTexts(m_units, o.values, o.points, o.obliques, o.records, OdGeVector3d::kXAxis, style, 0.5, 2, texts,
                    positions, directions, colours, styles, true, 0.0, &flags);
  ASSERT_EQ(o.records.size(), 1u);
  const ObliqueTextRecord& r = *o.records[0];
  EXPECT_TRUE(r.cornerPoint.isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_EQ(r.firstText, 0);
  EXPECT_EQ(r.secondText, 1);
  EXPECT_EQ(r.segment, 0);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(text(0), u"70.7107");
  EXPECT_EQ(text(1), u"70.7107");
  // The leg B-A below it, read left to right; the leg B-C beside it, read upwards; both lifted.
  EXPECT_TRUE(positions[0].isEqualTo(OdGePoint3d(3.05, -1.5, 0)));
  EXPECT_TRUE(directions[0].isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(positions[1].isEqualTo(OdGePoint3d(11.5, 3.05, 0)));
  EXPECT_TRUE(directions[1].isEqualTo(OdGeVector3d::kYAxis));
  EXPECT_EQ(flags[0] + flags[1], 2);

  // As many records as points: nothing.
  Oblique full({{0, 0, 0}, {10, 10, 0}}, {0});
  full.obliques.append(new ObliqueSegmentData);
  BuildObliqueTexts(m_units, full.values, full.points, full.obliques, full.records, OdGeVector3d::kXAxis, style, 0.5, 2,
                    texts, positions, directions, colours, styles, true, 0.0);
  EXPECT_TRUE(full.records.isEmpty());
}

TEST_F(Texts, OuterFacesCorrectTheProjections) {
  const double e = 0.5, length = std::sqrt(50.0), theta = kPi / 4;
  struct Case {
    const char* what;
    OdGePoint3d last;
    bool measuredToAxis;
    double x, y;
  } cases[] = {
      {"neighbours along u", {25, 5, 0}, false, (length - e) * std::cos(theta), length * std::sin(theta) + e * std::cos(theta)},
      {"neighbours not parallel", {15, 15, 0}, false, length * std::cos(theta), length * std::sin(theta)},
      {"measured to the axis", {25, 5, 0}, true, length * std::cos(theta), length * std::sin(theta)},
  };
  for (const Case& c : cases) {
    Oblique o({{0, 0, 0}, {10, 0, 0}, {15, 5, 0}, c.last}, {1});
    const unsigned first = texts.size();
    BuildObliqueTexts(m_units, o.values, o.points, o.obliques, o.records, OdGeVector3d::kXAxis, style, 0.5, 2, texts,
                      positions, directions, colours, styles, c.measuredToAxis, e);
    ASSERT_EQ(texts.size(), first + 2) << c.what;
    EXPECT_EQ(text(first), win::format(u"%.4f", c.x)) << c.what;
    EXPECT_EQ(text(first + 1), win::format(u"%.4f", c.y)) << c.what;
  }
  // A leg across u: its neighbour at a right angle to u gives the other correction.
  Oblique across({{0, 0, 0}, {5, 5, 0}, {5, 15, 0}}, {0});
  BuildObliqueTexts(m_units, across.values, across.points, across.obliques, across.records, OdGeVector3d::kXAxis,
                    style, 0.5, 2, texts, positions, directions, colours, styles, false, e);
  EXPECT_EQ(text(texts.size() - 2), win::format(u"%.4f", length * std::cos(theta) + e * std::sin(theta)));
  EXPECT_EQ(text(texts.size() - 1), win::format(u"%.4f", (length - e) * std::sin(theta)));
}

TEST_F(Texts, FreeLengthLabelsAndMissingValues) {
  Oblique o({{0, 0, 0}, {10, 0, 0}, {20, 10, 0}}, {1});
  freeLenData free;
  free.addItem(1, 2, 0);
  free.addItem(1, 1, 0);
  free.addItem(1, 2, 1);
  free.setObliqueFlag(1, true);
  BuildObliqueTexts(m_units, o.values, o.points, o.obliques, o.records, OdGeVector3d::kXAxis, style, 0.5, 2, texts,
                    positions, directions, colours, styles, true, 0.0, nullptr, &free);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(text(0), u"X2");
  EXPECT_EQ(text(1), u"X3");

  // A segment without its value gets neither record nor texts.
  o.values.removeLast();
  OdArray<ObliqueTextRecord*> none;
  BuildObliqueTexts(m_units, o.values, o.points, o.obliques, none, OdGeVector3d::kXAxis, style, 0.5, 2, texts,
                    positions, directions, colours, styles, true, 0.0);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(texts.size(), 2u);
}

TEST(AxisAngle, BetweenZeroAndARightAngle) {
  EXPECT_NEAR(AxisAngle(OdGeVector3d::kXAxis, polar(30)), kPi / 6, 1e-12);
  EXPECT_NEAR(AxisAngle(OdGeVector3d::kXAxis, polar(150)), kPi / 6, 1e-12);
  EXPECT_NEAR(AxisAngle(OdGeVector3d::kXAxis, polar(90)), kPi / 2, 1e-12);
}

namespace {
// Copies made while the texts of a build before are reused hold the texts asked for, whether a spare is
// longer, shorter, missing or one too few; spares stay in their order, and the copies made after the reuse
// ends are fresh.
TEST(SchemeTextReuse, CopiesHoldTheirTextsWhateverTheSparesHeld) {
  auto list = [](std::initializer_list<const char16_t*> from) {
    SchemeTextList made;
    for (const char16_t* t : from) made.append(t ? CopySchemeText(t, win::length(t)) : nullptr);
    return made;
  };
  SchemeTextList old = list({u"1250", u"R40", nullptr, u"7"});
  const char16_t* const kept = old[0];
  // A spare holds only its old text's room, whatever its buffer has: "R400" must not go into the buffer
  // of "R40" (past its end), nor "75" into that of "7". Roomy buffers keep a wrong reuse from hiding
  // behind an allocation at the same address.
  char16_t* const roomy[] = {new char16_t[64](), new char16_t[64]()};
  std::copy_n(u"R40", 3, roomy[0]);
  roomy[1][0] = u'7';
  delete[] old[1];
  delete[] old[3];
  old[1] = roomy[0];
  old[3] = roomy[1];
  const char16_t* const asked[] = {u"940", u"R400", u"12", u"75", u"", u"extra"};
  SchemeTextList copies;
  {
    const SchemeTextReuse reuse(old);
    EXPECT_TRUE(old.isEmpty());
    for (const char16_t* t : asked) copies.append(CopySchemeText(t, win::length(t)));
  }
  ASSERT_EQ(copies.size(), std::size(asked));
  for (unsigned i = 0; i < copies.size(); ++i) EXPECT_EQ(std::u16string(copies[i]), asked[i]) << i;
  EXPECT_EQ(copies[0], kept);  // "940" in the buffer of "1250"
  EXPECT_NE(copies[1], roomy[0]);
  EXPECT_NE(copies[3], roomy[1]);
  char16_t* after = CopySchemeText(u"1250", 4);
  EXPECT_EQ(std::u16string(after), u"1250");
  delete[] after;
  FreeSchemeTexts(copies);
}

// A spare that holds the very text, or a longer text beginning with it, or one that differs only at its
// end, gives its buffer ending where the new text ends.
TEST(SchemeTextReuse, ASpareEndsWhereItsNewTextEnds) {
  const char16_t* const held[] = {u"355", u"1250", u"1250", u"R40"};
  const char16_t* const asked[] = {u"355", u"12", u"1255", u"R4"};
  SchemeTextList old;
  for (const char16_t* t : held) old.append(CopySchemeText(t, win::length(t)));
  const SchemeTextList buffers = old;  // the same pointers, before the reuse empties the list
  SchemeTextList copies;
  {
    const SchemeTextReuse reuse(old);
    for (const char16_t* t : asked) copies.append(CopySchemeText(t, win::length(t)));
  }
  ASSERT_EQ(copies.size(), std::size(asked));
  for (unsigned i = 0; i < copies.size(); ++i) {
    EXPECT_EQ(copies[i], buffers[i]) << i;
    EXPECT_EQ(std::u16string(copies[i]), asked[i]) << i;
  }
  FreeSchemeTexts(copies);
}
}  // namespace
