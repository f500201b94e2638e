// The length and angle steps of a segment edit on placed bars: what moves, what stays, and what the prompts
// take (typed values, points, empty answers).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EditEngine.h"
#include "HostScript.h"
#include "PvReoDbObjectPointer.h"
#include "edit_scene.h"
#include "row_env.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;

class SegmentSteps : public EditScene {
protected:
  void TearDown() override {
    ovhost::scriptClear();
    DiscardSavedDefinition();
  }

  // The bar's vertices in the world, drawing units.
  static std::vector<OdGePoint3d> placed(const OdDbObjectId& ref) { return PlacedVertices(ref); }

  // The record of segment s of the reference with the end given fixed, its values read.
  SegmentEditContext context(const OdDbObjectId& ref, const OdDbObjectId& def, int32_t s, int32_t fixedEndIsEnd,
                             SegmentDialogParams& params) {
    SegmentEditContext data;
    data.refId = ref;
    data.defId = def;
    data.segmentNumber = s;
    YlRcBarVertexArray vertices;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> definition(def, OdDb::kForRead);
      definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    int32_t start = 0;
    EXPECT_TRUE(SegmentVertexIndexOf(vertices, s, false, &start));
    data.segmentStartVertex = start;
    data.isArc = vertices[start]->arcStart;
    data.fixedEndIsEnd = fixedEndIsEnd;
    EXPECT_EQ(ReadSegmentValues(params, data), RTNORM);
    const std::vector<OdGePoint3d> p = placed(ref);
    data.fixedPoint = p[fixedEndIsEnd ? start + (data.isArc ? 2 : 1) : start];
    return data;
  }

  static void expectMoved(const std::vector<OdGePoint3d>& before, const std::vector<OdGePoint3d>& after,
                          const std::vector<OdGeVector3d>& moves) {
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_TRUE((after[i] - before[i]).isEqualTo(moves[i], OdGeTol(1e-6)))
          << "vertex " << i << ": " << after[i].x - before[i].x << ", " << after[i].y - before[i].y;
  }

  // A bar of mark 1 from (0, 0) to (1, 0) (storage units) in the scene's formwork cut.
  OdDbObjectId straightBar(OdDbObjectId& def) {
    def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
    return reference(def, home);
  }

  static std::u16string at(const OdGePoint3d& p) { return win::format(u"%.9f,%.9f\n", p.x, p.y); }
};

TEST_F(SegmentSteps, LengthMovesThePartBeyondTheMovingEnd) {
  const double u = ToDrawingUnits(1.0);
  const OdGeVector3d up(0, 100, 0), none;
  const struct {
    int32_t fixedEndIsEnd;
    double parameter;
    std::vector<OdGeVector3d> moves;
  } cases[] = {{0, 0.0, {none, none, up, up}},
               {1, 1.0, {-up, -up, none, none}},
               // Pointed halfway: the segment grows by half at each end.
               {0, 0.5, {-up / 2, -up / 2, up / 2, up / 2}}};
  for (const auto& c : cases) {
    const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    const OdDbObjectId ref = reference(def, home);
    SegmentDialogParams params;
    SegmentEditContext data = context(ref, def, 1, c.fixedEndIsEnd, params);
    data.pickParameter = c.parameter;
    EXPECT_NEAR(data.lengthValue, u, 1e-9 * u);
    const std::vector<OdGePoint3d> before = placed(ref);
    const double old = data.lengthValue;
    data.lengthValue = old + 100.0;
    ASSERT_TRUE(ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, old));
    expectMoved(before, placed(ref), c.moves);
  }
}

TEST_F(SegmentSteps, LengthByValueAndByPoint) {
  const double u = ToDrawingUnits(1.0);
  OdDbObjectId def;
  const OdDbObjectId ref = straightBar(def);
  SegmentDialogParams params;
  SegmentEditContext data = context(ref, def, 0, 0, params);
  const std::vector<OdGePoint3d> before = placed(ref);
  // A negative length puts the moving end on the far side; 0 is refused and changes nothing.
  data.lengthValue = -0.5 * u;
  ASSERT_TRUE(ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, u));
  EXPECT_TRUE(placed(ref)[1].isEqualTo(before[0] - (before[1] - before[0]) / 2, OdGeTol(1e-6)));
  ReadSegmentValues(params, data);
  data.lengthValue = 0.0;
  const std::vector<OdGePoint3d> reversed = placed(ref);
  EXPECT_FALSE(ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, 0.5 * u));
  expectMoved(reversed, placed(ref), {OdGeVector3d(), OdGeVector3d()});

  // The old length given: the change is new - old along the segment, whatever the vertices' distance.
  const OdDbObjectId def2 = mark(u"2", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId ref2 = reference(def2, home);
  SegmentEditContext given = context(ref2, def2, 0, 0, params);
  const std::vector<OdGePoint3d> start = placed(ref2);
  const OdGeVector3d along = (start[1] - start[0]).normal();
  given.lengthValue = 300.0;
  ASSERT_TRUE(ApplySegmentLength(given, OdGePoint3d::kOrigin, params, true, 200.0));
  expectMoved(start, placed(ref2), {OdGeVector3d(), along * 100.0});

  // A point: its foot on the segment's line becomes the moving end, and the shown length.
  const std::vector<OdGePoint3d> now = placed(ref2);
  const OdGePoint3d target = now[0] + along * (2 * u) + along.crossProduct(OdGeVector3d::kZAxis) * 50.0;
  ASSERT_TRUE(ApplySegmentLength(given, target, params, false, -1.0));
  EXPECT_NEAR(given.lengthValue, 2 * u, 1e-6);
  EXPECT_TRUE(placed(ref2)[1].isEqualTo(now[0] + along * (2 * u), OdGeTol(1e-6)));
}

// A row takes the new length in every bar, whichever way it is seen: edge-on its stretch points start with
// the ends of its path, which a bar's vertex number must not be taken for.
TEST_F(SegmentSteps, LengthOfARowSeenFaceOnOrEdgeOn) {
  const double u = ToDrawingUnits(1.0);
  for (const bool edgeOn : {false, true}) {
    SCOPED_TRACE(edgeOn ? "edge-on" : "face-on");
    const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
    YlRcBarRowReferencePtr made = makeRow(def, {{0, 0}, {0, 800}}, 0.0, {{4, 200}}, 0.0);
    made->refDirection = OdGeVector3d::kYAxis;  // turned from the path's own direction: not at all, bars across it
    made->formworkCutId = home;
    // Looking along the path's plane (as a cut view across it shows the row), or onto it.
    made->viewVectorStored = edgeOn ? OdGeVector3d::kXAxis : OdGeVector3d::kZAxis;
    const OdDbObjectId rowId = append(made.get());
    made.release();
    const auto ends = [&] {
      PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForRead);
      std::vector<std::pair<OdGePoint3d, OdGePoint3d>> out;
      PvReoDbObjectPointer<YlRcBarDefinition> definition(row.object()->getBarDefinitionId(), OdDb::kForRead);
      YlRcBarVertexArray vertices;
      definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
      for (int32_t i = 0; i < row.object()->getNrBar(false); ++i) {
        OdGeMatrix3d m;
        row.object()->getMatrix(i, m);
        const auto at = [&](int32_t k) {
          const OdGePoint3d p = vertices[k]->point;
          return OdGePoint3d(ToDrawingUnits(p.x), ToDrawingUnits(p.y), ToDrawingUnits(p.z)).transformBy(m);
        };
        out.emplace_back(at(0), at(vertices.length() - 1));
      }
      return out;
    };
    const auto before = ends();
    ASSERT_EQ(before.size(), 5u);
    SegmentDialogParams params;
    SegmentEditContext data = context(rowId, def, 0, 0, params);
    data.lengthValue = 1.5 * u;
    ASSERT_TRUE(ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, -1.0));
    const auto after = ends();
    ASSERT_EQ(after.size(), 5u);
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_NEAR(after[i].first.distanceTo(after[i].second), 1.5 * u, 1e-6) << "bar " << i;
      EXPECT_TRUE(after[i].first.isEqualTo(before[i].first, OdGeTol(1e-6)))
          << "bar " << i << " starts at " << after[i].first.x << "," << after[i].first.y;
    }
    // Turned by 30 degrees about the kept start: every bar, its start still where it was.
    SegmentEditContext turn = context(rowId, def, 0, 0, params);
    turn.angleValue = kPi / 6;
    ASSERT_TRUE(ApplySegmentAngle(params, turn, false));
    const auto turned = ends();
    for (size_t i = 0; i < turned.size(); ++i) {
      const OdGeVector3d along = turned[i].second - turned[i].first;
      EXPECT_NEAR(along.length(), 1.5 * u, 1e-6) << "bar " << i;
      EXPECT_NEAR(std::atan2(along.y, along.x), kPi / 6, 1e-9) << "bar " << i;
      EXPECT_TRUE(turned[i].first.isEqualTo(before[i].first, OdGeTol(1e-6)))
          << "bar " << i << " starts at " << turned[i].first.x << "," << turned[i].first.y;
    }
  }
}

TEST_F(SegmentSteps, ArcLengthIsANewSweep) {
  // A half circle of radius 10 (drawing units) from (0, 0) over (-10, 10) to (-20, 0), then a straight end.
  const double r = ToStorageUnits(10.0);
  const OdDbObjectId def = mark(u"1", {{0, 0, 0, true}, {-r, r, 0}, {-2 * r, 0, 0}, {-2 * r, -r, 0}});
  const OdDbObjectId ref = reference(def, home);
  SegmentDialogParams params;
  SegmentEditContext data = context(ref, def, 0, 0, params);
  ASSERT_TRUE(data.isArc);
  const std::vector<OdGePoint3d> before = placed(ref);
  data.lengthValue = 70.0;  // 7 radians: more than a full turn
  EXPECT_FALSE(ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, -1.0));
  data.lengthValue = 31.4;
  ASSERT_TRUE(ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, -1.0));
  EXPECT_NEAR(data.angleValue, 3.14, 1e-12);
  const std::vector<OdGePoint3d> after = placed(ref);
  EXPECT_TRUE(after[0].isEqualTo(before[0], OdGeTol(1e-6)));
  // The end lies 3.14 radians round the same circle from the start.
  const OdGePoint3d centre = before[0] + (before[2] - before[0]) / 2;
  EXPECT_NEAR(after[2].distanceTo(centre), 10.0, 1e-6);
  const OdGeVector3d a = before[0] - centre, b = after[2] - centre;
  EXPECT_NEAR(a.angleTo(b), 3.14, 1e-6);
}

TEST_F(SegmentSteps, SingleUseLengthPrompt) {
  const double u = ToDrawingUnits(1.0);
  OdDbObjectId def;
  const OdDbObjectId ref = straightBar(def);
  SegmentDialogParams params;
  SegmentEditContext data = context(ref, def, 0, 0, params);
  const std::vector<OdGePoint3d> before = placed(ref);
  // Empty: ended, nothing changed.
  ovhost::scriptAppend(u"\n");
  EXPECT_EQ(RunSegmentLengthStep(params, data, true), 0);
  expectMoved(before, placed(ref), {OdGeVector3d(), OdGeVector3d()});
  // 0, a text or a negative length cannot make the bar: refused (with the length field's message, which
  // the host test reads) and asked again, the bar kept; the Esc that follows is taken by that second prompt
  // and ends the step.
  for (const char16_t* typed : {u"0\n", u"abc\n", u"-5\n"}) {
    params.segmentLength = u;
    ovhost::scriptAppend(typed);
    ovhost::scriptAppend(u"<ESC>\n");
    EXPECT_EQ(RunSegmentLengthStep(params, data, true), 0) << win::utf16ToUtf8(typed);
    EXPECT_TRUE(ovhost::scriptExhausted()) << win::utf16ToUtf8(typed);
    expectMoved(before, placed(ref), {OdGeVector3d(), OdGeVector3d()});
  }
  params.dialogState = SegmentDialogParams::kNone;
  // A typed length, then a point taken as its distance from the fixed end; Esc cancels.
  ReadSegmentValues(params, data);
  ovhost::scriptAppend(win::format(u"%.6f\n", 2 * u));
  EXPECT_EQ(RunSegmentLengthStep(params, data, true), 1);
  EXPECT_NEAR(placed(ref)[0].distanceTo(placed(ref)[1]), 2 * u, 1e-6);
  ReadSegmentValues(params, data);
  ovhost::scriptAppend(at(data.fixedPoint + OdGeVector3d(0, 3 * u, 0)));
  EXPECT_EQ(RunSegmentLengthStep(params, data, true), 1);
  EXPECT_NEAR(placed(ref)[0].distanceTo(placed(ref)[1]), 3 * u, 1e-6);
  ovhost::scriptAppend(u"<ESC>\n");
  EXPECT_EQ(RunSegmentLengthStep(params, data, true), 0);
  EXPECT_EQ(params.dialogState, SegmentDialogParams::kClosed);
  EXPECT_TRUE(ovhost::scriptExhausted());

  // A length or an angle the bar cannot take (an arc of radius 10 swept past a full turn) is said, and
  // nothing is applied: the step does not end as if it had changed the bar.
  const double r = ToStorageUnits(10.0);
  const OdDbObjectId arcDef = mark(u"2", {{0, 0, 0, true}, {-r, r, 0}, {-2 * r, 0, 0}});
  const OdDbObjectId arc = reference(arcDef, home);
  SegmentEditContext onArc = context(arc, arcDef, 0, 0, params);
  const std::vector<OdGePoint3d> arcBefore = placed(arc);
  const struct {
    const char16_t* typed;
    int32_t (*step)(SegmentDialogParams&, SegmentEditContext&, bool);
    int32_t text;
  } refused[] = {{u"70\n", RunSegmentLengthStep, 6055}, {u"400\n", RunSegmentAngleStep, 6036}};
  for (const auto& c : refused) {
    win::msgBoxClear();
    ovhost::scriptAppend(c.typed);
    EXPECT_EQ(c.step(params, onArc, true), 0) << c.text;
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    const std::u16string said = SaidForText(c.text);
    EXPECT_NE(win::msgBoxLog()[0].text.find(said), std::u16string::npos) << win::utf16ToUtf8(said);
    expectMoved(arcBefore, placed(arc), {OdGeVector3d(), OdGeVector3d(), OdGeVector3d()});
  }
  EXPECT_TRUE(ovhost::scriptExhausted());
}

TEST_F(SegmentSteps, AngleTurnsAboutTheFixedEnd) {
  const double u = ToDrawingUnits(1.0);
  // The last segment, start fixed, turned to 135 degrees: it has no neighbour beyond, so only its end
  // vertex moves and the length stays.
  {
    const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const OdDbObjectId ref = reference(def, home);
    SegmentDialogParams params;
    SegmentEditContext data = context(ref, def, 1, 0, params);
    const std::vector<OdGePoint3d> before = placed(ref);
    data.angleValue = 3 * kPi / 4;
    ASSERT_TRUE(ApplySegmentAngle(params, data, false));
    const std::vector<OdGePoint3d> after = placed(ref);
    EXPECT_TRUE(after[0].isEqualTo(before[0], OdGeTol(1e-6)));
    EXPECT_TRUE(after[1].isEqualTo(before[1], OdGeTol(1e-6)));
    EXPECT_TRUE(after[2].isEqualTo(before[1] + OdGeVector3d(-u, u, 0) * std::sqrt(0.5), OdGeTol(1e-6)));
    EXPECT_NEAR(params.segmentAngle, 3 * kPi / 4, 1e-9);
  }
  // The first segment, end fixed, turned to 90 degrees (from the fixed end): nothing lies before it, so only
  // vertex 0 moves, the length kept, and the rest of the bar stays where it was drawn.
  {
    const OdDbObjectId def = mark(u"4", {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}});
    const OdDbObjectId ref = reference(def, home);
    SegmentDialogParams params;
    SegmentEditContext data = context(ref, def, 0, 1, params);
    const std::vector<OdGePoint3d> before = placed(ref);
    data.angleValue = kPi / 2;
    ASSERT_TRUE(ApplySegmentAngle(params, data, false));
    expectMoved(before, placed(ref), {OdGeVector3d(0, u, 0) + (before[1] - before[0]), OdGeVector3d(), OdGeVector3d()});
  }
  // An inner segment, start fixed: its end slides along the next segment's line, whose far end stays.
  {
    const OdDbObjectId def = mark(u"2", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {2, 2, 0}});
    const OdDbObjectId ref = reference(def, home);
    SegmentDialogParams params;
    SegmentEditContext data = context(ref, def, 0, 0, params);
    const std::vector<OdGePoint3d> before = placed(ref);
    data.angleValue = kPi / 4;  // 45 degrees from (0, 0): meets the line x = 1 at (1, 1)
    ASSERT_TRUE(ApplySegmentAngle(params, data, false));
    const std::vector<OdGePoint3d> after = placed(ref);
    EXPECT_TRUE(after[1].isEqualTo(OdGePoint3d(u, u, 0), OdGeTol(1e-6)));
    EXPECT_TRUE(after[2].isEqualTo(before[2], OdGeTol(1e-6)));
    EXPECT_TRUE(after[3].isEqualTo(before[3], OdGeTol(1e-6)));
    // Parallel to the neighbour's line: the old length along the new direction.
    ReadSegmentValues(params, data);
    const double length = after[0].distanceTo(after[1]);
    data.angleValue = kPi / 2;
    ASSERT_TRUE(ApplySegmentAngle(params, data, false));
    const std::vector<OdGePoint3d> parallel = placed(ref);
    EXPECT_TRUE(parallel[1].isEqualTo(parallel[0] + OdGeVector3d(0, length, 0), OdGeTol(1e-6)));
  }
  // An arc, start fixed, given a quarter turn: its end a quarter circle from the start.
  {
    const double r = ToStorageUnits(10.0);
    const OdDbObjectId def = mark(u"3", {{0, 0, 0, true}, {-r, r, 0}, {-2 * r, 0, 0}, {-2 * r, -r, 0}});
    const OdDbObjectId ref = reference(def, home);
    SegmentDialogParams params;
    SegmentEditContext data = context(ref, def, 0, 0, params);
    const std::vector<OdGePoint3d> before = placed(ref);
    data.angleValue = kPi / 2;
    ASSERT_TRUE(ApplySegmentAngle(params, data, false));
    const std::vector<OdGePoint3d> after = placed(ref);
    const OdGePoint3d centre = before[0] + (before[2] - before[0]) / 2;
    EXPECT_TRUE(after[0].isEqualTo(before[0], OdGeTol(1e-6)));
    EXPECT_NEAR(after[2].distanceTo(centre), 10.0, 1e-6);
    EXPECT_NEAR((before[0] - centre).angleTo(after[2] - centre), kPi / 2, 1e-6);
    EXPECT_NEAR(params.segmentAngle, kPi / 2, 1e-6);
  }
}

TEST_F(SegmentSteps, AnglePrompts) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId ref = reference(def, home);
  SegmentDialogParams params;
  SegmentEditContext data = context(ref, def, 0, 0, params);
  // A base of 30 degrees while 45 is shown: 15 shown, the segment still.
  data.angleValue = kPi / 4;
  const std::vector<OdGePoint3d> before = placed(ref);
  ovhost::scriptAppend(u"30\n");
  ASSERT_TRUE(AskBaseAngle(data));
  EXPECT_NEAR(data.baseAngle, kPi / 6, 1e-12);
  EXPECT_NEAR(data.angleValue, kPi / 12, 1e-12);
  expectMoved(before, placed(ref), {OdGeVector3d(), OdGeVector3d()});
  data.baseAngle = 0.0;

  // Typed 90 is a quarter turn whatever the user's angle settings, which are theirs again afterwards.
  sds_resbuf v{};
  v.restype = RTSHORT;
  v.resval.rint = 1;
  sds_setvar(u"ANGDIR", &v);
  v.resval.rint = 3;
  sds_setvar(u"AUNITS", &v);
  v.restype = RTREAL;
  v.resval.rreal = 0.5;
  sds_setvar(u"ANGBASE", &v);
  double angle = 0.0;
  ovhost::scriptAppend(u"90\n");
  EXPECT_EQ(GetAngleInput(nullptr, 0.0, u"\nAngle: ", &angle, nullptr, nullptr, 0), RTNORM);
  EXPECT_NEAR(angle, kPi / 2, 1e-12);
  sds_getvar(u"ANGDIR", &v);
  EXPECT_EQ(v.resval.rint, 1);
  sds_getvar(u"AUNITS", &v);
  EXPECT_EQ(v.resval.rint, 3);
  sds_getvar(u"ANGBASE", &v);
  EXPECT_DOUBLE_EQ(v.resval.rreal, 0.5);

  // Single use: empty asks again; a point due north of the fixed end is a quarter turn.
  ovhost::scriptAppend(u"\n");
  ovhost::scriptAppend(at(data.fixedPoint + OdGeVector3d(0, 2 * u, 0)));
  EXPECT_EQ(RunSegmentAngleStep(params, data, true), 1);
  EXPECT_NEAR(data.angleValue, kPi / 2, 1e-9);
  const std::vector<OdGePoint3d> after = placed(ref);
  EXPECT_TRUE(after[1].isEqualTo(after[0] + OdGeVector3d(0, u, 0), OdGeTol(1e-6)));
  // Typed: 180 degrees.
  ovhost::scriptAppend(u"180\n");
  EXPECT_EQ(RunSegmentAngleStep(params, data, true), 1);
  EXPECT_TRUE(placed(ref)[1].isEqualTo(after[0] - OdGeVector3d(u, 0, 0), OdGeTol(1e-6)));
  // By two points: 45 degrees from the base direction of 15.
  data.baseAngle = kPi / 12;
  ovhost::scriptAppend(u"0,0\n5,5\n");
  ASSERT_TRUE(AngleFromTwoPoints(data));
  EXPECT_NEAR(data.angleValue, kPi / 4 - kPi / 12, 1e-9);
  ovhost::scriptAppend(u"0,0\n\n");
  EXPECT_FALSE(AngleFromTwoPoints(data));
  data.baseAngle = 0.0;
  ovhost::scriptAppend(u"<ESC>\n");
  EXPECT_EQ(RunSegmentAngleStep(params, data, true), 0);
  EXPECT_TRUE(ovhost::scriptExhausted());
}

}  // namespace

namespace {

using SegmentCollection = SegmentSteps;

TEST_F(SegmentCollection, PickedBarsAndTheLengthCommand) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId single = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId ref = reference(single, home);
  // One segment: no segment question, the fixed end asked, the values read.
  SegmentEditContext data;
  data.refId = ref;
  SegmentDialogParams params;
  const std::vector<OdGePoint3d> p = placed(ref);
  ovhost::scriptAppend(at(p[1] + OdGeVector3d(-0.1 * u, 0, 0)));
  ASSERT_EQ(CollectSegmentEdit(params, data, true), 1);
  EXPECT_EQ(data.defId, single);
  EXPECT_EQ(data.segmentNumber, 0);
  EXPECT_EQ(data.fixedEndIsEnd, 1);
  EXPECT_NEAR(params.segmentLength, u, 1e-9 * u);
  // Esc at the fixed end: cancelled.
  SegmentEditContext again;
  again.refId = ref;
  ovhost::scriptAppend(u"<ESC>\n");
  EXPECT_EQ(CollectSegmentEdit(params, again, true), 0);
  // A bar without a formwork cut, and an object that is no bar, are refused before any question; an id that
  // does not open fails.
  SegmentEditContext loose;
  loose.refId = reference(single);
  EXPECT_EQ(CollectSegmentEdit(params, loose, true), 0);
  // Gone again: a second bar of the mark would send the edits below to a new mark, which this scene files
  // nowhere.
  OdDbEntityPtr(loose.refId.safeOpenObject(OdDb::kForWrite))->erase();
  SegmentEditContext notBar;
  notBar.refId = single;
  EXPECT_EQ(CollectSegmentEdit(params, notBar, true), 0);
  SegmentEditContext none;
  EXPECT_EQ(CollectSegmentEdit(params, none, true), -1);
  // Picked in a cut view: the cut, its reference and definition.
  SegmentEditContext cut;
  cut.refId = barCut(ref, home, OdGeMatrix3d::translation(OdGeVector3d(5 * u, 0, 0)));
  ovhost::scriptAppend(at(p[0] + OdGeVector3d(5 * u, 0, 0)));
  ASSERT_EQ(CollectSegmentEdit(params, cut, true), 1);
  EXPECT_TRUE(cut.pickedInCut);
  EXPECT_EQ(cut.refId, ref);
  EXPECT_EQ(cut.fixedEndIsEnd, 0);

  // The length command of the edit entry on the bar: the start fixed, a typed length.
  BarEditParams edit;
  edit.objectId = ref;
  edit.canEditLengths = 1;
  ovhost::scriptAppend(at(p[0]) + win::format(u"%.6f\n", 3 * u));
  EXPECT_EQ(RunEditDialog(edit, 6, -1), kEditSelectedBars);
  const std::vector<OdGePoint3d> longer = placed(ref);
  EXPECT_TRUE(longer[0].isEqualTo(p[0], OdGeTol(1e-6)));
  EXPECT_NEAR(longer[0].distanceTo(longer[1]), 3 * u, 1e-6);
  DiscardSavedDefinition();
  // Esc at the length: nothing to apply.
  ovhost::scriptAppend(at(p[0]) + u"<ESC>\n");
  EXPECT_EQ(RunEditDialog(edit, 2, -1), kEditNothing);
  DiscardSavedDefinition();
  // The angle command: the base direction kept (empty), then 90 degrees.
  ovhost::scriptAppend(at(p[0]) + u"0\n90\n");
  EXPECT_EQ(RunEditDialog(edit, 3, -1), kEditWholeMark);
  const std::vector<OdGePoint3d> turned = placed(ref);
  EXPECT_TRUE(turned[1].isEqualTo(turned[0] + OdGeVector3d(0, 3 * u, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(ovhost::scriptExhausted());
}

// A row picked through its cut in a cut view (the bars seen in their plane, the row's path across the view's
// depth): the row's reference is edited, and the typed length reaches every bar of the row.
TEST_F(SegmentCollection, ARowPickedThroughItsCut) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  YlRcBarRowReferencePtr made = makeRow(def, {{0, 0}, {0, 800}}, 0.0, {{4, 200}}, 0.0);
  made->refDirection = OdGeVector3d::kYAxis;  // the bars across the path, not turned
  made->formworkCutId = home;
  made->viewVectorStored = OdGeVector3d::kXAxis;
  const OdDbObjectId rowId = append(made.get());
  made.release();
  const OdDbObjectId cutId = rowCut(rowId, 5, 200.0);
  SegmentEditContext data;
  data.refId = cutId;
  SegmentDialogParams params;
  // The start kept (a point before it), then the length typed.
  ovhost::scriptAppend(at(OdGePoint3d(-0.5 * u, 0, 0)));
  ASSERT_EQ(CollectSegmentEdit(params, data, true), 1);
  EXPECT_TRUE(data.pickedInCut);
  EXPECT_EQ(data.refId, rowId);
  EXPECT_EQ(data.fixedEndIsEnd, 0);
  const std::vector<OdGePoint3d> before = placed(rowId);
  ovhost::scriptAppend(win::format(u"%.6f\n", 1.5 * u));
  EXPECT_EQ(RunSegmentLengthStep(params, data, true), 1);
  const std::vector<OdGePoint3d> after = placed(rowId);
  EXPECT_NEAR(after[0].distanceTo(after[1]), 1.5 * u, 1e-6);
  EXPECT_TRUE(after[0].isEqualTo(before[0], OdGeTol(1e-6)));
  // Longer along the same line, not turned.
  EXPECT_TRUE((after[1] - after[0]).isCodirectionalTo(before[1] - before[0], OdGeTol(1e-6)))
      << before[0].x << "," << before[0].y << " " << before[1].x << "," << before[1].y << " -> " << after[1].x << ","
      << after[1].y;
  EXPECT_TRUE(ovhost::scriptExhausted());
}

// Segment picks, made in the host's current document where the crossing pick looks.
class SegmentPick : public SegmentSteps {
protected:
  void SetUp() override {
    SegmentSteps::SetUp();
    ASSERT_NE(document.get(), nullptr);
    scene = document.get();
  }
  ScratchDocument document;
};

// A pick in a cut view names the drawn piece of the cut, not the segment: the bar plug-in maps it back, so
// each segment picked on the cut is the segment of the bar itself.
TEST_F(SegmentPick, OnTheCutOrOnTheBar) {
  const double u = ToDrawingUnits(1.0);
  // Bent at the inner vertices: the cut draws each bend as a piece of its own.
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, 0.01, 0.05);
  const OdDbObjectId ref = reference(def, home);
  const OdGeVector3d shift(5 * u, 0, 0);
  // The bar's plan in a cut view, laid out beside the bar.
  OdDbObjectId cutId;
  {
    const OdGeMatrix3d placement;
    YlRcBarCutPtr cut(new YlRcBarCut(def, ref, home, &placement, OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis),
                                     OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                                     OdDbObjectId()),
                      kOdRxObjAttach);
    cutId = append(cut.get());
    cut->setDraw(1.0, OdGePoint3d::kOrigin + shift, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                 OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  }
  const std::vector<OdGePoint3d> p = placed(ref);
  for (int32_t s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    const OdGePoint3d middle = p[s] + (p[s + 1] - p[s]) / 2;
    for (const bool onCut : {false, true}) {
      SegmentEditContext data;
      data.refId = onCut ? cutId : ref;
      SegmentDialogParams params;
      // The segment picked at its middle, then a point near its end: the end stays.
      const OdGeVector3d offset = onCut ? shift : OdGeVector3d();
      ovhost::scriptAppend(at(middle + offset) + at(p[s + 1] + offset + (p[s] - p[s + 1]) / 10));
      ASSERT_EQ(CollectSegmentEdit(params, data, true), 1);
      EXPECT_EQ(data.pickedInCut, onCut ? 1 : 0);
      EXPECT_EQ(data.refId, ref);
      EXPECT_EQ(data.defId, def);
      EXPECT_EQ(data.segmentNumber, s) << (onCut ? "on the cut" : "on the bar");
      EXPECT_EQ(data.segmentStartVertex, s);
      EXPECT_EQ(data.fixedEndIsEnd, 1);
      EXPECT_NEAR(params.segmentLength, u, 1e-9 * u);
      DiscardSavedDefinition();
    }
  }
  EXPECT_TRUE(ovhost::scriptExhausted());
}

TEST_F(SegmentCollection, SegmentPickEndsWithoutASelection) {
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  SegmentEditContext data;
  data.refId = reference(def, home);
  data.defId = def;
  // An empty answer or Esc: cancelled, the segment number kept.
  data.segmentNumber = 7;
  for (const char16_t* answer : {u"\n", u"<ESC>\n"}) {
    ovhost::scriptAppend(answer);
    EXPECT_EQ(PickSegment(data), RTCAN);
    EXPECT_EQ(data.segmentNumber, 7);
  }
  EXPECT_TRUE(ovhost::scriptExhausted());
}

// The row for the spacing command: a bar of a row picked (a click on it, where the formwork's outline also
// runs) is its row; an empty answer and Esc end the pick without one, not as a failure.
TEST_F(SegmentPick, TheRowForTheSpacingCommand) {
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  YlRcBarRowReferencePtr made = makeRow(def, {{0, 0}, {0, 800}}, 0.0, {{4, 200}}, 0.0);
  const OdDbObjectId rowId = append(made.get());
  made.release();
  const std::vector<OdGePoint3d> bar = placed(rowId);
  const std::u16string click = u"#" + std::u16string(rowId.getHandle().ascii().c_str()) + u" ";
  const struct {
    std::u16string answer;
    int32_t result;
  } cases[] = {{click + at(bar[0] + (bar[1] - bar[0]) / 2), 5100}, {u"\n", -5002}, {u"<ESC>\n", -5002}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    ovhost::scriptAppend(c.answer);
    OdDbObjectId picked;
    EXPECT_EQ(PickRowForDistances(u"\nRow: ", picked), c.result);
    EXPECT_EQ(picked, c.result == 5100 ? rowId : OdDbObjectId());
  }
  EXPECT_TRUE(ovhost::scriptExhausted());
}

}  // namespace
