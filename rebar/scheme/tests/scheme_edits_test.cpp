// The piecewise edits of a built scheme the scheme commands make by marker: hidden segment texts, the
// projection legs of sloped segments, the opening of a closed stirrup and the definition segment picked.
#include <string>

#include "SchemeSubRecords.h"
#include "SegmentTexts.h"
#include "YlRcBarVertex.h"
#include "definition_env.h"
#include "scheme_probe.h"
#include "scheme_record.h"

namespace {

class SchemeEdits : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }

  // Texts with the given words, each with an offset matrix and flags 0.
  static void addTexts(SchemeProbe& s, std::initializer_list<const char16_t*> words) {
    for (const char16_t* w : words) {
      const std::u16string text(w);
      char16_t* copy = new char16_t[text.size() + 1];
      std::copy(text.begin(), text.end(), copy);
      copy[text.size()] = u'\0';
      s.texts.append(copy);
      s.textPositions.append(OdGePoint3d(static_cast<double>(s.texts.size()), 0, 0));
      s.textDirections.append(OdGeVector3d::kXAxis);
      s.textOffsets.append(new OdGeMatrix3d());
      s.textFlags.append(0);
      s.textColours.append(1);
      s.textStyles.append(&s.textStyle);
    }
  }
  static void addLine(SchemeProbe& s, int first, int segment, double x) {
    auto* line = new ObliqueTextRecord();
    line->startPoint = OdGePoint3d(x, 0, 0);
    line->cornerPoint = OdGePoint3d(x, 1, 0);
    line->endPoint = OdGePoint3d(x + 1, 1, 0);
    line->firstText = first;
    line->secondText = first + 1;
    line->segment = segment;
    s.obliqueLines.append(line);
  }
  static void addDirection(SchemeProbe& s, const OdGeVector3d& direction) {
    auto* record = new ObliqueSegmentData();
    record->flags = 1;
    record->direction = direction;
    s.obliqueDirections.append(record);
  }
  static std::u16string words(const SchemeProbe& s) {
    std::u16string all;
    for (const char16_t* t : s.texts) all += std::u16string(t) + u"|";
    return all;
  }
  // Two oblique lines (texts 0-1 on segment 0 and 2-3 on segment 1) and a segment text.
  static SchemeProbePtr withTwoLines() {
    SchemeProbePtr s = NewProbe();
    addTexts(*s, {u"a0", u"a1", u"b0", u"b1", u"seg"});
    addDirection(*s, OdGeVector3d(0, 1, 0));
    addDirection(*s, OdGeVector3d(1, 0, 0));
    addLine(*s, 0, 0, 0.0);
    addLine(*s, 2, 1, 5.0);
    return s;
  }
};

// A marker toggles its text's hidden bit: twice leaves it as it was; markers beyond the texts change nothing.
TEST_F(SchemeEdits, MarkersToggleTheHiddenBitOfTheirTexts) {
  SchemeProbePtr s = NewProbe();
  addTexts(*s, {u"1", u"2", u"3"});
  int first = 0, last = 0;
  s->getMarkersInterval(first, last);
  EXPECT_EQ(first, 10001);
  EXPECT_EQ(last, 10003);
  s->setSegErased({10001, 10002, 10001, 10004, 10000, -7});
  EXPECT_EQ(s->textFlags, OdArray<OdInt32>({0, 1, 0}));
  s->textFlags[2] = 6;
  s->setSegErasedAll(true);
  EXPECT_EQ(s->textFlags, OdArray<OdInt32>({1, 1, 7}));
  s->setSegErasedAll(false);
  EXPECT_EQ(s->textFlags, OdArray<OdInt32>({0, 0, 6}));
  s->setDrawAllSeg(false);
  EXPECT_FALSE(s->drawAllSegments);
}

// A text marker finds the first line naming the text, a line marker its line; segment texts, markers beyond
// the lines and a line whose segment has no direction record find nothing.
TEST_F(SchemeEdits, ObliqueLineOfAMarker) {
  SchemeProbePtr s = withTwoLines();
  addLine(*s, 0, 7, 9.0);  // a third line naming a segment without a record
  const struct {
    int marker;
    int line;  // -1 none
  } cases[] = {{10001, 0}, {10002, 0}, {10003, 1}, {10004, 1}, {10005, -1}, {10006, 0},
               {10007, 1}, {10008, -1}, {10009, -1}, {10000, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    int line = 99;
    OdGePoint3d start, end;
    OdGeVector3d direction;
    EXPECT_EQ(s->getObliqueFromMarker(c.marker, line, start, end, direction), c.line >= 0);
    EXPECT_EQ(line, c.line);
    if (c.line < 0) continue;
    EXPECT_EQ(start, OdGePoint3d(c.line * 5.0, 0, 0));
    EXPECT_EQ(end, OdGePoint3d(c.line * 5.0 + 1, 1, 0));
    EXPECT_EQ(direction, c.line == 0 ? OdGeVector3d(0, 1, 0) : OdGeVector3d(1, 0, 0));
  }
}

// One direction is normalised and rebuilds; all directions stay as given and are re-evaluated.
TEST_F(SchemeEdits, ObliqueDirectionsSetOneOrAll) {
  SchemeProbePtr s = withTwoLines();
  s->invalidFlags = 0;
  EXPECT_TRUE(s->setObliqueParam(1, OdGeVector3d(0, 3, 0)));
  EXPECT_EQ(s->obliqueDirections[1]->direction, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(s->invalidFlags, YlRcBarSummary::kInvalidGeometry);
  s->invalidFlags = 0;
  EXPECT_FALSE(s->setObliqueParam(2, OdGeVector3d(0, 3, 0)));
  EXPECT_EQ(s->invalidFlags, YlRcBarSummary::kInvalidGeometry);
  s->setObliqueAll(OdGeVector3d(2, 2, 0));
  for (const ObliqueSegmentData* record : s->obliqueDirections) {
    EXPECT_EQ(record->direction, OdGeVector3d(2, 2, 0));
    EXPECT_EQ(record->flags, 3);
  }
  EXPECT_EQ(s->invalidFlags, YlRcBarSummary::kInvalidGeometry | YlRcBarSummary::kInvalidOblique);
}

// Removing the first of two lines takes its two texts from every list; the other line's texts and the
// segment texts move down by two; its segment is no longer oblique.
TEST_F(SchemeEdits, RemovingALineRenumbersTheTexts) {
  SchemeProbePtr s = withTwoLines();
  EXPECT_FALSE(s->removeObliqueData(0));
  EXPECT_EQ(words(*s), u"b0|b1|seg|");
  ASSERT_EQ(s->obliqueLines.size(), 1u);
  EXPECT_EQ(s->obliqueLines[0]->firstText, 0);
  EXPECT_EQ(s->obliqueLines[0]->secondText, 1);
  for (unsigned n : {s->textPositions.size(), s->textDirections.size(), s->textOffsets.size(), s->textFlags.size(),
                     s->textColours.size(), s->textStyles.size()})
    EXPECT_EQ(n, 3u);
  EXPECT_EQ(s->textPositions[0], OdGePoint3d(3, 0, 0));
  EXPECT_EQ(s->obliqueDirections[0]->flags, 0);
  EXPECT_EQ(s->obliqueDirections[1]->flags, 1);
  EXPECT_FALSE(s->removeObliqueData(5));
  EXPECT_EQ(s->obliqueLines.size(), 1u);
  s->removeObliqueAll();
  EXPECT_TRUE(s->obliqueLines.isEmpty());
  EXPECT_EQ(words(*s), u"seg|");
}

// A closed stirrup of five main vertices (bends between them are not counted): the counts on either side
// of the picked vertex, at least one each.
TEST_F(SchemeEdits, OpeningAtThePickedMainVertex) {
  SchemeProbePtr s = NewProbe();
  using V = YlRcBarSummary;
  const struct {
    OdGePoint3d p;
    OdInt32 flags;
  } outline[] = {{{0, 0, 0}, V::kStraight}, {{0.9, 0, 0}, V::kBend},     {{1, 0.1, 0}, V::kStraight},
                 {{1, 1, 0}, V::kStraight}, {{0, 1, 0}, V::kStraight},  {{0, 0.2, 0}, V::kLast}};
  for (const auto& v : outline) {
    s->vertices.append(v.p);
    s->vertexFlags.append(v.flags);
    s->bulges.append(0.0);
  }
  const struct {
    OdGePoint3d pick;
    int before, after;
  } cases[] = {{{-0.1, -0.1, 0}, 1, 3}, {{1.1, 0.2, 0}, 1, 3}, {{1, 1.1, 0}, 2, 2},
               {{0, 1, 0}, 3, 1},       {{0, 0.3, 0}, 3, 1}};
  for (const auto& c : cases) {
    int before = -1, after = -1;
    s->getOpenIndex(c.pick, before, after);
    EXPECT_EQ(before, c.before) << c.pick.x << "," << c.pick.y;
    EXPECT_EQ(after, c.after) << c.pick.x << "," << c.pick.y;
  }
  // Fewer than three main vertices: the nearest one and nothing after.
  s->vertices.resize(2);
  s->vertexFlags.resize(2);
  int before = -1, after = -1;
  s->getOpenIndex(OdGePoint3d(2, 0, 0), before, after);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 0);
}

// The definition segment of a pick: a bend counts with the segment before it; a pick far from the scheme
// finds none; a straight bar of two vertices is segment 0 wherever it is picked.
TEST_F(SchemeEdits, DefinitionSegmentOfAPick) {
  SchemeProbePtr s = NewProbe();
  using V = YlRcBarSummary;
  const struct {
    OdGePoint3d p;
    OdInt32 flags;
    double bulge;
  } outline[] = {{{0, 0, 0}, V::kStraight, 0.0},
                 {{0.9, 0, 0}, V::kBend, 0.41421356},
                 {{1, 0.1, 0}, V::kStraight, 0.0},
                 {{1, 1, 0}, V::kLast, 0.0}};
  for (const auto& v : outline) {
    s->vertices.append(v.p);
    s->vertexFlags.append(v.flags);
    s->bulges.append(v.bulge);
  }
  const struct {
    OdGePoint3d pick;
    int segment;
  } cases[] = {{{0.4, 0.01, 0}, 0}, {{0.975, 0.03, 0}, 0}, {{1.02, 0.7, 0}, 1}, {{5, 5, 0}, -1}, {{1.2, 1.2, 0}, 1}};
  for (const auto& c : cases) EXPECT_EQ(s->getDefSegment(c.pick, 0), c.segment) << c.pick.x << "," << c.pick.y;
  s->vertices.resize(2);
  s->vertexFlags.resize(2);
  s->bulges.resize(2);
  EXPECT_EQ(s->getDefSegment(OdGePoint3d(50, 50, 0), 0), 0);
}

}  // namespace
