// The shared pieces of the segment steps: the guard of host variables, the keyword matcher and the numbering
// of segments over a vertex list with the vertices a length change moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EditEngine.h"
#include "HostScript.h"
#include "PvReoDbObjectPointer.h"
#include "edit_scene.h"
#include "sds.h"
#include "win/text.h"

namespace {

// A vertex list from points; arcs marks the vertices that start an arc.
void makeBar(YlRcBarVertexArray& vertices, const std::vector<OdGePoint3d>& points, const std::vector<int>& arcs = {}) {
  vertices.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    const bool arc = std::find(arcs.begin(), arcs.end(), static_cast<int>(i)) != arcs.end();
    vertices.append(new YlRcBarVertex(points[i], OdGeVector3d(0, -1, 0), 0.0, arc));
  }
}

// The y values alternate between 0 and 50, so no three neighbouring vertices lie on one straight
// line. line(4) gives (0,0), (100,50), (200,0), (300,50).
std::vector<OdGePoint3d> line(int n) {
  std::vector<OdGePoint3d> p;
  for (int i = 0; i < n; ++i) p.emplace_back(100.0 * i, (i % 2) * 50.0, 0);
  return p;
}

// Uses EXPECT because the ASSERT macros need a void function. The buffer starts zeroed, and the
// type tag is not checked, so the caller must name a variable that holds a short.
int16_t shortVar(const char16_t* name) {
  sds_resbuf v{};
  EXPECT_EQ(sds_getvar(name, &v), RTNORM) << std::string(name, name + std::char_traits<char16_t>::length(name));
  return v.resval.rint;
}

double realVar(const char16_t* name) {
  sds_resbuf v{};
  EXPECT_EQ(sds_getvar(name, &v), RTNORM);
  return v.resval.rreal;
}

// The type tag and the union member filled must agree, as the host picks the member by the tag. A
// failed ASSERT leaves only this helper; the calling test runs on.
void putShort(const char16_t* name, int16_t value) {
  sds_resbuf v{};
  v.restype = RTSHORT;
  v.resval.rint = value;
  ASSERT_EQ(sds_setvar(name, &v), RTNORM);
}

void putReal(const char16_t* name, double value) {
  sds_resbuf v{};
  v.restype = RTREAL;
  v.resval.rreal = value;
  ASSERT_EQ(sds_setvar(name, &v), RTNORM);
}

TEST(SegmentEdit, VariableGuardWritesBackInOrder) {
  // A guard that has recorded nothing restores nothing and still reports success.
  EXPECT_EQ(AcadVarSetting().restoreAll(), RTNORM);
  // The starting values all differ from the zeros the guard sets below, so a restored variable can
  // be told from one that was left changed.
  putShort(u"ANGDIR", 1);
  putShort(u"AUNITS", 3);
  putReal(u"ANGBASE", 0.5);
  {
    AcadVarSetting guard;
    EXPECT_EQ(guard.setShort(u"ANGDIR", 0), RTNORM);
    EXPECT_EQ(guard.setShort(u"AUNITS", 0), RTNORM);
    EXPECT_EQ(guard.setReal(u"ANGBASE", 0.0), RTNORM);
    EXPECT_EQ(shortVar(u"ANGDIR"), 0);
    EXPECT_EQ(shortVar(u"AUNITS"), 0);
    EXPECT_EQ(realVar(u"ANGBASE"), 0.0);
    // A variable the host does not know: its answer, nothing recorded.
    EXPECT_EQ(guard.setShort(u"NOSUCHVARIABLE", 1), RTERROR);
    // Only the three accepted changes are recorded; the refused name adds no entry that restoreAll
    // would later fail on.
    EXPECT_EQ(guard.count(), 3);
    EXPECT_EQ(guard.restoreAll(), RTNORM);
    // Restoring also empties the record, so a second restoreAll would not write old values over
    // newer ones.
    EXPECT_EQ(guard.count(), 0);
  }
  EXPECT_EQ(shortVar(u"ANGDIR"), 1);
  EXPECT_EQ(shortVar(u"AUNITS"), 3);
  EXPECT_DOUBLE_EQ(realVar(u"ANGBASE"), 0.5);
  {
    // Without restoreAll the variables stay changed.
    AcadVarSetting guard;
    guard.setShort(u"AUNITS", 0);
  }
  // AUNITS was 3 before the block and is still 0 after it: the destructor writes nothing back, so
  // each path out of a command has to call restoreAll itself.
  EXPECT_EQ(shortVar(u"AUNITS"), 0);
  // Host variables outlive the test, so all three are left at zero for whatever runs next in the
  // process.
  putShort(u"ANGDIR", 0);
  putShort(u"AUNITS", 0);
  putReal(u"ANGBASE", 0.0);
}

TEST(SegmentEdit, KeywordIndex) {
  // The index is the zero-based position of a whole word, compared with case. Runs of spaces do
  // not count as empty words: "  Base   Segment " still puts Segment at 1. Abbreviations, longer
  // words, two words at once, empty input and null on either side give -1.
  const struct {
    const char16_t* list;
    const char16_t* input;
    int32_t index;
  } cases[] = {{u"Base Segment End", u"Segment", 1}, {u"Base Segment End", u"Seg", -1},
               {u"Base Segment End", u"segment", -1}, {u"Base Segment End", u"", -1},
               {u"Base Segment End", u"Base", 0},     {u"Base Segment End", u"End", 2},
               {u"Base Segment End", u"EndX", -1},    {u"  Base   Segment ", u"Segment", 1},
               {u"Base Segment End", u"Base Segment", -1}, {u"", u"Base", -1},
               {nullptr, u"Base", -1},                {u"Base", nullptr, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(KeywordIndex(c.list, c.input), c.index)
        << (c.input ? std::string(c.input, c.input + std::char_traits<char16_t>::length(c.input)) : "null");
}

TEST(SegmentEdit, CopyTextOrEmptyFitsItsBuffer) {
  // Filled with non-zero characters, so the empty string expected first can only come from a
  // terminator that the call wrote.
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  CopyTextOrEmpty(buffer, 4, nullptr);
  EXPECT_EQ(std::u16string(buffer), u"");
  CopyTextOrEmpty(buffer, 4, u"ab");
  EXPECT_EQ(std::u16string(buffer), u"ab");
  // The size counts the terminator: a buffer of 4 keeps three characters, and "abcdef" is cut to
  // "abc".
  CopyTextOrEmpty(buffer, 4, u"abcdef");
  EXPECT_EQ(std::u16string(buffer), u"abc");
}

TEST(SegmentEdit, TypedNumbers) {
  // The leading number counts and trailing text is ignored, so "31.4mm" reads 31.4. Text without a
  // number, null, infinities, NaN and values too large for a double give 0, which a caller cannot
  // tell from a typed "0".
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {{u"250", 250.0}, {u" -12.5", -12.5}, {u"31.4mm", 31.4}, {u"abc", 0.0}, {u"", 0.0},
               {nullptr, 0.0}, {u"inf", 0.0},      {u"nan", 0.0},    {u"1e400", 0.0}, {u"0", 0.0}};
  for (const auto& c : cases) EXPECT_EQ(ReadTypedNumber(c.text), c.value);
}

TEST(SegmentEdit, PromptsTakeTheirValueOnlyThroughOneText) {
  // The text acts as a format only if its single conversion is one %s, with %% folding to one
  // percent sign. Otherwise it is kept literally and the value is put after it, so a stray %d, %n
  // or second %s never reaches a formatter without an argument. A line break always leads.
  const struct {
    const char16_t* text;
    const char16_t* prompt;
  } cases[] = {{u"Length <%s>: ", u"\nLength <12.500000>: "},
               {u"100%% <%s>: ", u"\n100% <12.500000>: "},
               {u"Length: ", u"\nLength: 12.500000"},
               {u"Length <%d>: ", u"\nLength <%d>: 12.500000"},
               {u"<%s> <%s>", u"\n<%s> <%s>12.500000"},
               {u"%n%s", u"\n%n%s12.500000"},
               {u"end %", u"\nend %12.500000"},
               {nullptr, u"\n12.500000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSegmentPrompt(c.text, 12.5), std::u16string(c.prompt));
}

TEST(SegmentEdit, SegmentVertexIndex) {
  // An arc takes three vertices but counts as one segment. In arcFirst, segment 0 therefore covers
  // vertices 0 to 2, segment 1 starts at 2, and five vertices make three segments, not four.
  YlRcBarVertexArray open4, arcFirst, oneArc;
  makeBar(open4, line(4));
  makeBar(arcFirst, line(5), {0});  // arc over 0, 1, 2, then 2-3, 3-4
  makeBar(oneArc, line(3), {0});
  const struct {
    const YlRcBarVertexArray* bar;
    int32_t segment;
    bool atEnd;
    bool ok;
    int32_t index;
  } cases[] = {
      {&open4, 0, false, true, 0}, {&open4, 1, false, true, 1}, {&open4, 2, true, true, 3},  // last: n - 1
      {&open4, 3, false, false, 0}, {&open4, 3, true, false, 0}, {&open4, 4, true, false, 0},  // no such segment
      {&open4, -1, false, false, 0},
      {&arcFirst, 0, false, true, 0}, {&arcFirst, 0, true, true, 2}, {&arcFirst, 1, false, true, 2},
      {&arcFirst, 2, true, true, 4}, {&arcFirst, 3, false, false, 0},
      {&oneArc, 0, true, true, 2}, {&oneArc, 1, false, false, 0},
  };
  for (const auto& c : cases) {
    // The index is compared only on success; what a refused call leaves in it is not fixed here.
    int32_t index = -7;
    EXPECT_EQ(SegmentVertexIndexOf(*c.bar, c.segment, c.atEnd, &index), c.ok) << c.segment << " " << c.atEnd;
    if (c.ok) {
      EXPECT_EQ(index, c.index) << c.segment << " " << c.atEnd;
    }
  }
}

TEST(SegmentEdit, StretchIndices) {
  // In an open bar every vertex on the moving side of the segment shifts. The rectangle repeats
  // its first point as vertex 4, so 0 and 4 must move together, and only the side next to the
  // moving end goes along: lengthening segment 0 moves 1 and 2, which keeps the shape a rectangle.
  YlRcBarVertexArray open4, rectangle;
  makeBar(open4, line(4));
  makeBar(rectangle, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}, {0, 0, 0}});
  const struct {
    const YlRcBarVertexArray* bar;
    bool closed;
    int32_t segment;
    bool movingAfter;
    std::vector<int32_t> moved;
  } cases[] = {
      {&open4, false, 1, true, {2, 3}},         {&open4, false, 1, false, {0, 1}},
      {&open4, false, 0, true, {1, 2, 3}},      {&open4, false, 2, false, {0, 1, 2}},
      {&rectangle, true, 0, true, {1, 2}},      {&rectangle, true, 3, true, {0, 1, 4}},
      {&rectangle, true, 0, false, {0, 3, 4}},  {&rectangle, true, 2, true, {0, 3, 4}},
      {&rectangle, true, 1, false, {0, 1, 4}},  {&rectangle, true, 2, false, {1, 2}},
      {&open4, false, 3, true, {}},
  };
  for (const auto& c : cases) {
    OdArray<int32_t> out;
    const bool ok = SegmentStretchIndicesOf(*c.bar, c.segment, c.movingAfter, c.closed, out);
    // An empty expected list stands for a segment that does not exist, where the call must return
    // false and give no indices.
    EXPECT_EQ(ok, !c.moved.empty()) << c.segment;
    EXPECT_EQ(std::vector<int32_t>(out.begin(), out.end()), c.moved) << c.segment << " " << c.movingAfter;
  }
}

}  // namespace

namespace {

using SegmentValues = EditScene;

TEST_F(SegmentValues, StraightAndArcSegmentsOfAPlacedBar) {
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  const OdDbObjectId ref = reference(def, home);
  // The saved copy is shared state that outlives a test, and saving keeps a copy that is already
  // there. One left from earlier would hide whether this call made its own.
  DiscardSavedDefinition();
  ASSERT_TRUE(SaveDefinitionCopy(ref));
  YlRcBarDefinition* first = EditState().savedDefinition;
  EXPECT_TRUE(SaveDefinitionCopy(ref));  // a second call keeps the first copy
  EXPECT_EQ(EditState().savedDefinition, first);
  DiscardSavedDefinition();
  EXPECT_FALSE(SaveDefinitionCopy(def));  // neither cut, reference nor scheme

  SegmentEditContext data;
  data.refId = ref;
  data.defId = def;
  // Segment 1 runs from (1, 0) to (1, 2), so its length is 2 in storage units; the dialog value is
  // expected in drawing units.
  data.segmentNumber = 1;
  data.segmentStartVertex = 1;
  SegmentDialogParams params;
  ASSERT_EQ(ReadSegmentValues(params, data), RTNORM);
  const double two = ToDrawingUnits(2.0);
  EXPECT_NEAR(params.segmentLength, two, 1e-9 * two);
  EXPECT_EQ(data.lengthValue, params.segmentLength);
  OdGeMatrix3d placement;
  ASSERT_EQ(GetObjectMatrix(data, placement), RTNORM);
  // The test never set refMatrix, so the equality shows that reading the values also refreshed the
  // matrix in the context.
  EXPECT_TRUE(placement == data.refMatrix);
  OdGeVector3d up(0, 1, 0);
  up.transformBy(data.refMatrix);
  // atan2 gives negative angles for the lower half plane; adding a full turn brings the expected
  // angle into the range from 0 to 2 pi.
  EXPECT_NEAR(params.segmentAngle, std::atan2(up.y, up.x) < 0 ? std::atan2(up.y, up.x) + 2 * 3.141592653589793
                                                               : std::atan2(up.y, up.x), 1e-9);
  EXPECT_TRUE(data.direction.isCodirectionalTo(up));
  data.fixedEndIsEnd = 1;  // from the fixed end: the other way
  ASSERT_EQ(ReadSegmentValues(params, data), RTNORM);
  EXPECT_TRUE(data.direction.isCodirectionalTo(-up));
  // A segment the bar does not have, and a reference that is gone.
  data.segmentNumber = 2;
  // Three vertices have only segments 0 and 1; vertex 2 is the last and starts nothing.
  data.segmentStartVertex = 2;
  EXPECT_EQ(ReadSegmentValues(params, data), RTERROR);
  data.refId = def;
  EXPECT_EQ(GetObjectMatrix(data, placement), RTERROR);
  EXPECT_NE(RefreshMatrices(data), 0);

  // Picked in a cut view: the cut's matrix, and the copy of the definition through the cut's reference.
  data.refId = ref;
  data.pickedInCut = 1;
  data.cutId = barCut(ref, home, OdGeMatrix3d::translation(OdGeVector3d(500, 0, 0)));
  ASSERT_EQ(GetObjectMatrix(data, placement), RTNORM);
  {
    PvReoDbObjectPointer<YlRcBarCut> cut(data.cutId, OdDb::kForRead);
    ASSERT_EQ(cut.openStatus(), eOk);
    EXPECT_TRUE(placement == cut.object()->getTransMatrix());
  }
  ASSERT_EQ(RefreshMatrices(data), 0);
  EXPECT_TRUE(data.cutMatrix == placement);
  ASSERT_TRUE(SaveDefinitionCopy(data.cutId));
  YlRcBarVertexArray copied;
  EditState().savedDefinition->getVertices(copied, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(copied.length(), 3);
  DiscardSavedDefinition();

  // A quarter arc of radius 1 counterclockwise from (1, 0) to (0, 1), then a straight end.
  const double h = std::sqrt(0.5);
  // (h, h) lies on the unit circle at 45 degrees and serves as the arc's middle vertex. The four
  // vertices make two segments.
  const OdDbObjectId arcDef = mark(u"2", {{1, 0, 0, true}, {h, h, 0}, {0, 1, 0}, {-1, 1, 0}});
  // Edited without the segment question: two vertices, or one arc of three.
  const struct {
    OdDbObjectId definition;
    bool single;
  } bars[] = {{mark(u"3", {{0, 0, 0}, {1, 0, 0}}), true},
              {mark(u"4", {{1, 0, 0, true}, {h, h, 0}, {0, 1, 0}}), true},
              {def, false},
              {arcDef, false}};
  for (const auto& b : bars) {
    // Starts as the opposite of the expected answer, so the check passes only if the call writes
    // the flag.
    bool single = !b.single;
    EXPECT_EQ(IsSingleSegmentBar(single, b.definition), 0);
    EXPECT_EQ(single, b.single);
  }
  bool single = false;
  EXPECT_NE(IsSingleSegmentBar(single, ref), 0);  // not a definition
  SegmentEditContext arc;
  arc.refId = reference(arcDef, home);
  arc.defId = arcDef;
  arc.isArc = 1;
  ASSERT_EQ(ReadSegmentValues(params, arc), RTNORM);
  // For an arc the angle is the sweep, here a quarter turn, not a direction as for a straight
  // segment.
  EXPECT_NEAR(params.segmentAngle, 3.141592653589793 / 2, 1e-9);
}

}  // namespace

namespace {

using LocateSegmentTest = EditScene;

TEST_F(LocateSegmentTest, TheFixedEndIsTheNearerOne) {
  // Straight segment 1 from (1, 0) to (1, 2) in storage units: the points below are in drawing units.
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  SegmentEditContext data;
  data.refId = reference(def, home);
  data.defId = def;
  ASSERT_EQ(RefreshMatrices(data), 0);
  // Takes storage units along the bar to the placed position in drawing units. It reads refMatrix
  // at each call, so RefreshMatrices has to come first.
  const auto at = [&](double x, double y) {
    OdGePoint3d p(ToDrawingUnits(x), ToDrawingUnits(y), 0);
    return p.transformBy(data.refMatrix);
  };
  // The parameter is the pick projected onto the segment and held within 0 to 1: y = 1.5 of length
  // 2 gives 0.75 whatever x is, and y = 3 gives 1. At exactly 0.5 the start is the fixed end.
  const struct {
    double x, y;  // storage units along the bar
    int32_t fixedEndIsEnd;
    double parameter;
  } picks[] = {{1, 1, 0, 0.5}, {1, 0.5, 0, 0.25}, {1.2, 1.5, 1, 0.75}, {1, 3, 1, 1.0}, {1, -1, 0, 0.0},
               {1, 1.9999999, 1, 1.0}};
  for (const auto& c : picks) {
    data.segmentNumber = 1;
    const OdGePoint3d p = at(c.x, c.y);
    // The answer must be queued before LocateSegment asks for it.
    ovhost::scriptAppend(win::format(u"%.9f,%.9f\n", p.x, p.y));
    ASSERT_EQ(LocateSegment(data, true), RTNORM) << c.y;
    EXPECT_EQ(data.segmentStartVertex, 1);
    EXPECT_EQ(data.fixedEndIsEnd, c.fixedEndIsEnd) << c.y;
    EXPECT_NEAR(data.pickParameter, c.parameter, 1e-6) << c.y;
    EXPECT_TRUE(data.fixedPoint.isEqualTo(at(1, c.fixedEndIsEnd ? 2 : 0), OdGeTol(1e-6))) << c.y;
  }
  // Single use: an empty answer is passed on; in the editor it is asked again.
  ovhost::scriptAppend(u"\n");
  EXPECT_EQ(LocateSegment(data, true), RTNONE);
  const OdGePoint3d p = at(1, 0.1);
  ovhost::scriptAppend(win::format(u"\n%.9f,%.9f\n", p.x, p.y));
  EXPECT_EQ(LocateSegment(data, false), RTNORM);
  EXPECT_EQ(data.fixedEndIsEnd, 0);
  data.segmentNumber = 2;  // the bar has two segments
  EXPECT_EQ(LocateSegment(data, true), RTERROR);

  // An arc first in a longer bar fixes its end, a later arc its start, without a question.
  const double h = std::sqrt(0.5);
  const OdDbObjectId arcs = mark(u"2", {{1, 0, 0, true}, {h, h, 0}, {0, 1, 0}, {-1, 1, 0, true}, {-1.5, 1.5, 0},
                                        {-2, 1, 0}});
  SegmentEditContext arc;
  arc.refId = reference(arcs, home);
  arc.defId = arcs;
  // Nothing is queued for this call, so it succeeds only if the arc needs no pick.
  ASSERT_EQ(LocateSegment(arc, true), RTNORM);
  EXPECT_EQ(arc.fixedEndIsEnd, 1);
  EXPECT_TRUE(arc.isArc);
  arc.segmentNumber = 2;
  ASSERT_EQ(LocateSegment(arc, true), RTNORM);
  // The first arc uses vertices 0 to 2 and the straight piece 2 to 3, so segment 2 starts at
  // vertex 3.
  EXPECT_EQ(arc.segmentStartVertex, 3);
  EXPECT_EQ(arc.fixedEndIsEnd, 0);
  EXPECT_TRUE(ovhost::scriptExhausted());
}

}  // namespace
