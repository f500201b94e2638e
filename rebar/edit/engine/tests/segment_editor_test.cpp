// The modeless segment editor over the tests' segment dialog, which plays the user's side from the script's
// window blocks; the anchorage step, the walk along the formwork outline and the shift step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DbLine.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "HostWindows.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcFormworkCut.h"
#include "edit_scene.h"
#include "factory_texts.h"
#include "module_log.h"
#include "sds.h"
#include "ui/user.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;

void expectSame(const std::vector<OdGePoint3d>& a, const std::vector<OdGePoint3d>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    EXPECT_TRUE(a[i].isEqualTo(b[i], OdGeTol(1e-6))) << "vertex " << i << ": " << b[i].x << "," << b[i].y
                                                      << " expected " << a[i].x << "," << a[i].y;
}

std::u16string at(double x, double y) { return win::format(u"%.9f,%.9f\n", x, y); }

// A block of the segment dialog's actions, done while the step waits.
std::u16string dialog(const char16_t* actions) { return std::u16string(u"!window 138\n") + actions + u"\n!end\n"; }

LRESULT viewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR) {
    ovhost::typeIntoPrompt(static_cast<char16_t>(wp));
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// The editor runs inside a command, as from the property sheet: the undo lines it sends act at once there.
OdDbObjectId g_target;
bool g_kept = false;
void editorCommand(OdEdCommandContext*) { g_kept = RunSegmentEditor(g_target); }

void pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

// The scene in the host's current document (picks, undo) with the tests' dialogs; the view window takes the
// dialog's line feed as the user's Enter, and the script's window blocks act in the segment dialog.
class SegmentEditor : public ModuleScene {
protected:
  void SetUp() override {
    ASSERT_NE(document.get(), nullptr);
    scene = document.get();
    ModuleScene::SetUp();
    WNDCLASSEXW viewClass{};
    viewClass.cbSize = sizeof viewClass;
    viewClass.lpfnWndProc = viewProc;
    viewClass.lpszClassName = u"SegmentEditorTestView";
    RegisterClassExW(&viewClass);
    mainWindow = CreateWindowExW(0, u"Static", u"main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    view = CreateWindowExW(0, u"SegmentEditorTestView", u"", WS_CHILD, 0, 0, 100, 100, mainWindow, nullptr, nullptr,
                           nullptr);
    ovhost::setHostWindows(mainWindow, view);
    ovhost::scriptSetMessagePump(pump);
    const auto act = procOf<int32_t (*)(const char*)>(dialogs, "EditDlg_SegmentAct");
    ovhost::scriptSetWindowRunner([act](int templateId, const std::vector<std::u16string>& lines) {
      if (templateId != 138) return;
      for (const auto& line : lines) EXPECT_EQ(act(win::utf16ToUtf8(line).c_str()), 1) << win::utf16ToUtf8(line);
      pump();
    });
    EditState().addedAtStart = EditState().addedAtEnd = 0;
    odedRegCmds()->addCommand(u"SEGMENT_EDITOR_TEST", u"SEGEDITTEST", u"SEGEDITTEST", OdEdCommand::kModal,
                              editorCommand);
  }
  void TearDown() override {
    odedRegCmds()->removeGroup(u"SEGMENT_EDITOR_TEST");
    ovhost::scriptClear();
    ovhost::scriptSetWindowRunner(nullptr);
    ovhost::scriptSetMessagePump(nullptr);
    ovhost::setHostWindows(nullptr, nullptr);
    DestroyWindow(view);
    DestroyWindow(mainWindow);
    ModuleScene::TearDown();
  }

  // The editor on the bar, its answers from the script.
  static bool runEditor(const OdDbObjectId& id) {
    g_target = id;
    g_kept = false;
    ovhost::runCommand(u"SEGEDITTEST");
    return g_kept;
  }

  bool segmentsOpen() { return procOf<int32_t (*)()>(dialogs, "EditDlg_SegmentsOpen")() != 0; }

  // The flags the dialog was shown with, one per refresh.
  std::vector<uint32_t> shownFlags() {
    std::vector<uint32_t> out;
    for (const std::string& line : dialogCalls()) {
      if (line.rfind("UpdateSegmentsDlg ", 0) != 0) continue;
      const std::string hex = line.substr(18);
      uint32_t flags = 0;
      for (int b = 3; b >= 0; --b) flags = flags << 8 | std::stoul(hex.substr((104 + b) * 2, 2), nullptr, 16);
      out.push_back(flags);
    }
    return out;
  }

  // An L of mark 1: (0, 0) - (1, 0) - (1, 1) storage units, in the scene's formwork cut.
  OdDbObjectId bentBar() {
    const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    return reference(def, home);
  }

  // A wall of the formwork cut's outline, drawing units.
  void wall(const OdGePoint3d& a, const OdGePoint3d& b) {
    YlRcFormworkCutPtr cut = home.safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    cut->appendEntity(line.get());
  }

  ScratchDocument document;
  HWND mainWindow = nullptr;
  HWND view = nullptr;
};

// One editor run: a length, an angle, a straight anchorage at the end and one along the formwork at the start,
// back to the length, then OK keeps it all or Cancel takes all of it back.
TEST_F(SegmentEditor, OneRunKeptWithOkOrTakenBackWithCancel) {
  const double u = ToDrawingUnits(1.0);
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    const OdDbObjectId ref = bentBar();
    // A wall left of the start, the first segment running into it once turned.
    wall(OdGePoint3d(-100, -10 * u, 0), OdGePoint3d(-100, 10 * u, 0));
    const std::vector<OdGePoint3d> before = PlacedVertices(ref);
    std::u16string script = at(0.5 * u, 0) + at(0, 0);  // segment 0, its start stays
    script += win::format(u"%.6f\n", 1.5 * u);                  // the length
    script += dialog(u"kind 1");
    script += u"30\n";  // the angle, degrees
    script += dialog(u"kind 2 variant 0 anchorage 200");
    script += u"drag " + at(1.4 * u, 0.9 * u) + at(1.5 * u, 0.9 * u);  // near the end
    script += dialog(u"variant 1 cover 20 anchorage 400");
    script += at(0.1 * u, 0.05 * u);  // near the start
    script += dialog(u"kind 0");       // the jig ends, the length prompt asks, all in the same group
    script += dialog(ok ? u"ok" : u"cancel");
    ovhost::scriptAppend(script);
    EXPECT_TRUE(runEditor(ref));
    EXPECT_TRUE(ovhost::scriptExhausted());
    EXPECT_FALSE(segmentsOpen());
    const std::vector<OdGePoint3d> after = PlacedVertices(ref);
    if (!ok) {
      expectSame(before, after);
      EXPECT_EQ(EditState().addedAtStart, 0);
      EXPECT_EQ(EditState().addedAtEnd, 0);
    } else {
      // Turned by 30 degrees about the start, 1.5 u long to the second segment's line; the end 200 longer;
      // the start on along the first segment until 30 before the wall, then down the wall by one bend.
      EXPECT_EQ(EditState().addedAtStart, 1);
      EXPECT_EQ(EditState().addedAtEnd, 0);
      ASSERT_EQ(after.size(), 4u);
      const double c = std::cos(kPi / 6), t = std::tan(kPi / 6);
      EXPECT_TRUE(after[2].isEqualTo(OdGePoint3d(1.5 * u, 1.5 * u * t, 0), OdGeTol(1e-6)));
      EXPECT_TRUE(after[3].isEqualTo(OdGePoint3d(1.5 * u, u + 200, 0), OdGeTol(1e-6)));
      EXPECT_NEAR(after[1].x, -100 + 30 * c, 1e-6);
      EXPECT_NEAR(after[1].y, after[1].x * t, 1e-6);
      EXPECT_NEAR(after[0].x, after[1].x, 1e-6);
      const double hit = 100 / c;  // along the first segment's line to the wall
      EXPECT_NEAR(after[1].y - after[0].y, 400 - (hit - 30), 1e-6);
    }
    // OK stays off in the anchorage kind until an anchorage is applied.
    const std::vector<uint32_t> flags = shownFlags();
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.front() & SegmentDialogParams::kOkAllowed, SegmentDialogParams::kOkAllowed);
    DiscardSavedDefinition();
    EditState().addedAtStart = EditState().addedAtEnd = 0;
  }
}

// A dialog that refuses to open ends the editor at once, inside no undo group: a later Cancel of another run
// takes back its own changes only.
TEST_F(SegmentEditor, ARefusedDialogEndsTheEditorAtOnce) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId ref = bentBar();
  const std::vector<OdGePoint3d> before = PlacedVertices(ref);
  procOf<void (*)(int32_t)>(dialogs, "EditDlg_RefuseSegments")(1);
  ovhost::scriptAppend(at(0.5 * u, 0) + at(0, 0));
  EXPECT_FALSE(runEditor(ref));
  EXPECT_TRUE(ovhost::scriptExhausted());
  expectSame(before, PlacedVertices(ref));
  DiscardSavedDefinition();

  procOf<void (*)(int32_t)>(dialogs, "EditDlg_RefuseSegments")(0);
  ovhost::scriptAppend(at(0.5 * u, 0) + at(0, 0) + win::format(u"%.6f\n", 2 * u) + dialog(u"ok"));
  EXPECT_TRUE(runEditor(ref));
  const std::vector<OdGePoint3d> longer = PlacedVertices(ref);
  EXPECT_NEAR(longer[1].x, 2 * u, 1e-6);
  DiscardSavedDefinition();
  ovhost::scriptAppend(at(0.5 * u, 0) + at(0, 0) + win::format(u"%.6f\n", 3 * u) + dialog(u"cancel"));
  EXPECT_TRUE(runEditor(ref));
  expectSame(longer, PlacedVertices(ref));
  EXPECT_TRUE(ovhost::scriptExhausted());
}

// OK while the jig waits ends the editing with the change kept; a pick with no anchorage length does
// nothing.
TEST_F(SegmentEditor, AnchorageStepEndsThroughTheDialog) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId ref = bentBar();
  const std::vector<OdGePoint3d> before = PlacedVertices(ref);
  std::u16string script = at(0.5 * u, 0) + at(0, 0) + dialog(u"kind 2 anchorage 0");
  script += at(1.0 * u, 0.9 * u);  // no length: nothing
  script += dialog(u"anchorage 150");
  script += at(1.0 * u, 0.9 * u) + dialog(u"ok");
  ovhost::scriptAppend(script);
  EXPECT_TRUE(runEditor(ref));
  EXPECT_TRUE(ovhost::scriptExhausted());
  std::vector<OdGePoint3d> expected = before;
  expected[2].y += 150;  // only the last vertex, along the last segment
  expectSame(expected, PlacedVertices(ref));
  // OK is off from the switch to the anchorage until the anchorage was applied.
  const std::vector<uint32_t> flags = shownFlags();
  ASSERT_GE(flags.size(), 3u);
  EXPECT_NE(flags[0] & SegmentDialogParams::kOkAllowed, 0u);
  bool offSeen = false, onAfter = false;
  for (uint32_t f : flags) {
    if (!(f & SegmentDialogParams::kOkAllowed)) offSeen = true;
    else if (offSeen) onAfter = true;
  }
  EXPECT_TRUE(offSeen);
  EXPECT_TRUE(onAfter);
}

// Esc while the anchorage or the shift step waits ends the editing as cancelled, the bar as it was and the
// dialog told; a script that runs out there gets the host's Escape and so ends too, the command failing
// instead of asking for ever.
TEST_F(SegmentEditor, EscOrAScriptRunOutEndsTheAnchorageAndShiftSteps) {
  const double u = ToDrawingUnits(1.0);
  const struct Case {
    const char* what;
    const char16_t* kind;
    bool escape;  // else the script ends there
  } cases[] = {{"Esc in the anchorage step", u"kind 2 anchorage 150", true},
               {"the script ends in the anchorage step", u"kind 2 anchorage 150", false},
               {"Esc in the shift step", u"kind 3", true},
               {"the script ends in the shift step", u"kind 3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OdDbObjectId ref = bentBar();
    const std::vector<OdGePoint3d> before = PlacedVertices(ref);
    // A length first, which the cancel takes back with the rest.
    std::u16string script = at(0.5 * u, 0) + at(0, 0) + win::format(u"%.6f\n", 1.5 * u) + dialog(c.kind);
    if (c.escape) script += u"<ESC>\n";
    ovhost::scriptAppend(script);
    g_target = ref;
    g_kept = false;
    EXPECT_EQ(ovhost::runCommand(u"SEGEDITTEST"), c.escape);
    EXPECT_TRUE(g_kept);  // the editor ended by itself
    EXPECT_TRUE(ovhost::scriptExhausted());
    expectSame(before, PlacedVertices(ref));
    EXPECT_FALSE(segmentsOpen());
    ovhost::scriptClear();
  }
}

// A first segment that is an arc is not lengthened at the start, but the anchorage counts as applied.
TEST_F(SegmentEditor, StraightAnchorageAtAnArcEnd) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {0.3, 0.3, 0}, {1, 0.4, 0}, {2, 0.4, 0}});
  {
    YlRcBarDefinitionPtr d = def.safeOpenObject(OdDb::kForWrite);
    d->vertices->getAt(0)->arcStart = true;
  }
  const OdDbObjectId ref = reference(def, home);
  SegmentEditContext data;
  data.refId = ref;
  data.defId = def;
  data.refresh = NoRefresh;
  ASSERT_EQ(RefreshMatrices(data), 0);
  const std::vector<OdGePoint3d> before = PlacedVertices(ref);
  EXPECT_EQ(ExtendBarEnd(100.0, data, true), RTNORM);
  expectSame(before, PlacedVertices(ref));
  EXPECT_EQ(ExtendBarEnd(100.0, data, false), RTNORM);
  EXPECT_NEAR(PlacedVertices(ref)[3].x, 2 * u + 100, 1e-6);
}

// The walk along the outline: pieces, bends and where it ends.
TEST(AnchorageWalkTest, AlongTheOutline) {
  const auto line = [](double x0, double y0, double x1, double y1) {
    return OutlineLine{OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y1, 0)};
  };
  const struct Case {
    const char* name;
    std::vector<OutlineLine> lines;
    double length, minPiece;
    std::vector<OdGePoint3d> points;
  } cases[] = {
      {"no lines: one piece", {}, 500, 10, {{500, 0, 0}}},
      {"shorter than the least piece", {}, 5, 40, {{40, 0, 0}}},
      // A wall across at x = 300: the bend 30 before it, towards the side with more room.
      {"perpendicular wall, room below",
       {line(300, -800, 300, 800), line(-10, 100, 400, 100), line(-10, -600, 400, -600)}, 500, 10,
       {{270, 0, 0}, {270, -230, 0}}},
      {"perpendicular wall, room above",
       {line(300, -800, 300, 800), line(-10, 600, 400, 600), line(-10, -100, 400, -100)}, 500, 10,
       {{270, 0, 0}, {270, 230, 0}}},
      // Nothing either way: the turn is a quarter turn to the left.
      {"perpendicular wall alone", {line(300, -800, 300, 800)}, 500, 10, {{270, 0, 0}, {270, 230, 0}}},
      // A slanted wall: along it, away from where the bar came from.
      {"slanted wall", {line(200, -200, 400, 200)}, 500, 10, {{270, 0, 0}}},
      // Hit at exactly the pull-back distance: nothing would be used up; the walk ends with its last piece.
      {"hit at the pull-back distance", {line(30, -100, 30, 100)}, 500, 10, {{500, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdArray<OutlineLine> lines;
    for (const OutlineLine& l : c.lines) lines.append(l);
    AnchorageWalk walk;
    ASSERT_TRUE(WalkAlongOutline(lines, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, c.length, c.minPiece, 30.0,
                                 0.03, walk));
    if (std::string(c.name) == "slanted wall") {
      // The pull-back point lies 30 before the hit at (300, 0), the next piece runs up the wall.
      ASSERT_EQ(walk.points.size(), 2u);
      const OdGeVector3d along = (walk.points[1] - walk.points[0]).normal();
      EXPECT_TRUE(along.isParallelTo(OdGeVector3d(200, 400, 0).normal(), OdGeTol(1e-9)));
      EXPECT_GT(along.y, 0.0);
      EXPECT_NEAR(walk.points[0].distanceTo(walk.points[1]), 500 - 270, 1e-9);
      EXPECT_NEAR(walk.covers[0], 0.03, 1e-12);
      EXPECT_EQ(walk.covers[1], 0.0);
      continue;
    }
    ASSERT_EQ(walk.points.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i)
      EXPECT_TRUE(walk.points[i].isEqualTo(c.points[i], OdGeTol(1e-9)))
          << i << ": " << walk.points[i].x << "," << walk.points[i].y;
  }
  // A pocket narrower than the pull-back uses up next to nothing each pass: the walk still ends.
  OdArray<OutlineLine> pocket;
  for (const OutlineLine& l : {line(20, -20, 20, 20), line(20, 20, -20, 20), line(-20, 20, -20, -20),
                               line(-20, -20, 20, -20)})
    pocket.append(l);
  AnchorageWalk walk;
  EXPECT_TRUE(WalkAlongOutline(pocket, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, 1e9, 1.0, 25.0, 0.025, walk));
  EXPECT_LT(walk.points.size(), 1000u);
  // Nothing to walk from: no walk.
  EXPECT_FALSE(WalkAlongOutline(pocket, OdGePoint3d::kOrigin, OdGeVector3d(), 100, 1, 25, 0.025, walk));
  EXPECT_FALSE(WalkAlongOutline(pocket, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, NAN, 1, 25, 0.025, walk));
}

// The walk's vertices go before the start or after the end; a bar of fewer than two vertices takes none.
TEST(AnchorageWalkTest, BuiltVertices) {
  YlRcBarVertexArray bar;
  bar.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.02));
  bar.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.02));
  AnchorageWalk walk;
  walk.points = {OdGePoint3d(-0.2, 0, 0), OdGePoint3d(-0.2, 0.3, 0)};
  walk.directions = {OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 1, 0)};
  walk.covers = {0.03, 0.0};
  YlRcBarVertexArray out;
  int32_t added = -1;
  ASSERT_TRUE(BuildAnchoredVertices(bar, walk, true, 0.05, out, added));
  ASSERT_EQ(out.length(), 3);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(out[0]->point, OdGePoint3d(-0.2, 0.3, 0));
  EXPECT_EQ(out[0]->fillet, 0.0);  // the new free end
  EXPECT_EQ(out[1]->point, OdGePoint3d(-0.2, 0, 0));
  EXPECT_NEAR(out[1]->fillet, 0.025, 1e-12);
  EXPECT_EQ(out[2]->point, OdGePoint3d(1, 0, 0));
  ASSERT_TRUE(BuildAnchoredVertices(bar, walk, false, 0.05, out, added));
  ASSERT_EQ(out.length(), 3);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(out[0]->point, OdGePoint3d(0, 0, 0));
  EXPECT_EQ(out[2]->point, OdGePoint3d(-0.2, 0.3, 0));
  YlRcBarVertexArray one;
  one.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
  EXPECT_FALSE(BuildAnchoredVertices(one, walk, false, 0.05, out, added));
  EXPECT_FALSE(BuildAnchoredVertices(bar, AnchorageWalk(), false, 0.05, out, added));
}

// Along the formwork: a mark with another bar gets a definition of its own for the edited bar, which stays
// where it was; the other bar keeps the old shape.
TEST_F(SegmentEditor, AlongTheFormworkOfAMarkWithSeveralBars) {
  const double u = ToDrawingUnits(1.0);
  // A mark of the bar dictionary, where the new mark is numbered.
  const OdDbObjectId def = dictMark(1, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId ref = reference(def, home), other = reference(def, home);
  wall(OdGePoint3d(1.2 * u, -u, 0), OdGePoint3d(1.2 * u, 0.5 * u, 0));
  const std::vector<OdGePoint3d> before = PlacedVertices(ref);
  SegmentEditContext data;
  data.refId = ref;
  data.defId = def;
  data.refresh = NoRefresh;
  ASSERT_EQ(RefreshMatrices(data), 0);
  SegmentDialogParams params;
  params.anchorageLength = 500;
  params.cover = 20;
  params.anchorageVariant = 1;
  EXPECT_EQ(ApplyAnchorage(params, data), RTNORM);
  {
    PvReoDbObjectPointer<YlRcBarReference> edited(ref, OdDb::kForRead);
    EXPECT_NE(edited.object()->getBarDefinitionId(), def);
    EXPECT_EQ(data.defId, edited.object()->getBarDefinitionId());  // the record follows the bar
  }
  const std::vector<OdGePoint3d> after = PlacedVertices(ref);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_TRUE(after[0].isEqualTo(before[0], OdGeTol(1e-6)));
  EXPECT_TRUE(after[1].isEqualTo(OdGePoint3d(1.2 * u - 30, 0, 0), OdGeTol(1e-6)));
  EXPECT_NEAR(after[2].x, after[1].x, 1e-6);
  EXPECT_NEAR(after[2].y, 500 - 170, 1e-6);  // a quarter turn left, nothing hit either way
  EXPECT_EQ(EditState().addedAtEnd, 1);
  expectSame(before, PlacedVertices(other));
  // At the start the new vertices come before the picked segment, which stays the one picked.
  wall(OdGePoint3d(-0.2 * u, -u, 0), OdGePoint3d(-0.2 * u, 0.5 * u, 0));
  data.startEndPicked = 1;
  EXPECT_EQ(ApplyAnchorage(params, data), RTNORM);
  EXPECT_EQ(EditState().addedAtStart, 1);
  EXPECT_EQ(data.segmentStartVertex, 1);
  EXPECT_EQ(data.segmentNumber, 1);
  const std::vector<OdGePoint3d> both = PlacedVertices(ref);
  ASSERT_EQ(both.size(), 4u);
  EXPECT_TRUE(both[1].isEqualTo(OdGePoint3d(-0.2 * u + 30, 0, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(both[2].isEqualTo(after[1], OdGeTol(1e-6)));
  // A bar of one vertex has no end segment to walk from.
  const OdDbObjectId lone = mark(u"2", {{0, 0, 0}});
  SegmentEditContext single;
  single.refId = reference(lone, home);
  single.defId = lone;
  ASSERT_EQ(RefreshMatrices(single), 0);
  EXPECT_EQ(AnchorAlongFormwork(params, single), RTERROR);
}

// The shift step on a straight bar whose segment faces +Y: typed, from the dialog, to a point; it ends only
// through the dialog, also while its first pick waits.
TEST_F(SegmentEditor, ShiftKeepsTheClearDistance) {
  const double u = ToDrawingUnits(1.0), h = ToDrawingUnits(0.005);
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  {
    YlRcBarDefinitionPtr d = def.safeOpenObject(OdDb::kForWrite);
    d->vertices->getAt(0)->coverVector = OdGeVector3d(0, 1, 0);
  }
  const OdDbObjectId ref = reference(def, home);
  const auto record = [&](SegmentDialogParams& params) {
    SegmentEditContext data;
    data.refId = ref;
    data.defId = def;
    data.refresh = NoRefresh;
    EXPECT_EQ(ReadSegmentValues(params, data), RTNORM);
    data.fixedPoint = PlacedVertices(ref)[0];
    return data;
  };
  const auto y = [&] { return PlacedVertices(ref)[0].y; };
  // Mend: OK, Cancel and another kind end the first pick.
  const struct {
    const char16_t* action;
    int32_t result;
  } ends[] = {{u"ok", 1}, {u"cancel", 0}, {u"kind 1", 2}};
  for (const auto& e : ends) {
    SCOPED_TRACE(win::utf16ToUtf8(e.action));
    SegmentDialogParams params;
    SegmentEditContext data = record(params);
    params.editKind = SegmentDialogParams::kShift;
    ASSERT_EQ(procOf<int32_t (*)(SegmentDialogParams*)>(dialogs, "EditBarSegmentsDlg")(&params), 1);
    params.viewWindow = view;
    ovhost::scriptAppend(dialog(e.action));
    EXPECT_EQ(RunSegmentShiftStep(params, data), e.result);
    EXPECT_TRUE(ovhost::scriptExhausted());
    if (segmentsOpen()) {
      params.dialogState = SegmentDialogParams::kClosed;
      procOf<void (*)()>(dialogs, "UpdateSegmentsDlg")();
    }
  }
  SegmentDialogParams params;
  SegmentEditContext data = record(params);
  params.editKind = SegmentDialogParams::kShift;
  ASSERT_EQ(procOf<int32_t (*)(SegmentDialogParams*)>(dialogs, "EditBarSegmentsDlg")(&params), 1);
  params.viewWindow = view;
  std::u16string script = at(0.5 * u, 300);  // the point the distance is kept from
  script += u"0\n";                         // the surface on the point's level
  script += dialog(u"shift 100");            // at once, 100 clear of the point
  script += at(0.5 * u, 600);                // the surface touching the point, from beyond it
  script += dialog(u"ok");
  ovhost::scriptAppend(script);
  std::vector<double> levels;
  EXPECT_EQ(RunSegmentShiftStep(params, data), 1);
  EXPECT_TRUE(ovhost::scriptExhausted());
  EXPECT_NEAR(y(), 600 + h, 1e-6);
  EXPECT_NEAR(params.shiftDistance, 300, 1e-6);
  EXPECT_NE(params.flags & SegmentDialogParams::kShiftEditable, 0u);
}

// Each shift moves the segment's two vertices only; the last segment of a closed bar takes its first vertex
// along, which it ends on.
TEST_F(SegmentEditor, MoveSegmentOfAClosedBar) {
  const double u = ToDrawingUnits(1.0);
  YlRcBarDefinitionPtr made = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 0.01, 0.01, 0);
  const OdDbObjectId def = store(made, u"1");
  const OdDbObjectId ref = reference(def, home);
  SegmentDialogParams params;
  SegmentEditContext data;
  data.refId = ref;
  data.defId = def;
  data.segmentNumber = 3;
  data.segmentStartVertex = 3;
  ASSERT_EQ(ReadSegmentValues(params, data), RTNORM);
  ASSERT_TRUE(data.closed);
  const std::vector<OdGePoint3d> before = PlacedVertices(ref);
  ASSERT_TRUE(MoveSegment(OdGeVector3d(-100, 0, 0), data));
  std::vector<OdGePoint3d> expected = before;
  for (int i : {0, 3, 4}) expected[i].x -= 100;
  expectSame(expected, PlacedVertices(ref));
  EXPECT_TRUE(data.fixedPoint.isEqualTo(OdGePoint3d(-100, u, 0), OdGeTol(1e-6)));
}

// Aligning to another bar lying along the segment: the segment's surface moves onto the other bar's, on the
// side picked. The other bar is picked as a reference, or in a cut view as its bar cut, which stands for its
// reference.
TEST_F(SegmentEditor, ShiftAlignsToAnotherBar) {
  // The keywords of the distance prompt come from the text database.
  ASSERT_TRUE(LoadTextDatabase());
  const double u = ToDrawingUnits(1.0);
  for (const bool inCut : {false, true}) {
    SCOPED_TRACE(inCut ? "picked in a cut view" : "picked on the bars");
    const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
    {
      YlRcBarDefinitionPtr d = def.safeOpenObject(OdDb::kForWrite);
      d->vertices->getAt(0)->coverVector = OdGeVector3d(0, 1, 0);
    }
    const OdDbObjectId ref = reference(def, home);
    const OdDbObjectId otherDef = mark(u"2", {{0, 0.5, 0}, {1, 0.5, 0}});
    const OdDbObjectId other = reference(otherDef, home);
    // The cuts of both bars in a view drawn where the bars lie.
    const auto cutOf = [&](const OdDbObjectId& definition, const OdDbObjectId& bar) {
      const OdGeMatrix3d placement;
      YlRcBarCutPtr cut(new YlRcBarCut(definition, bar, home, &placement,
                                       OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis),
                                       OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                                       OdDbObjectId()),
                        kOdRxObjAttach);
      const OdDbObjectId id = append(cut.get());
      cut->setDraw(1.0, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                   OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
      return id;
    };
    SegmentDialogParams params;
    SegmentEditContext data;
    data.refId = ref;
    data.defId = def;
    if (inCut) {
      data.pickedInCut = 1;
      data.cutId = cutOf(def, ref);
      cutOf(otherDef, other);
    }
    data.refresh = NoRefresh;
    ASSERT_EQ(ReadSegmentValues(params, data), RTNORM);
    data.fixedPoint = PlacedVertices(ref)[0];
    params.editKind = SegmentDialogParams::kShift;
    ASSERT_EQ(procOf<int32_t (*)(SegmentDialogParams*)>(dialogs, "EditBarSegmentsDlg")(&params), 1);
    params.viewWindow = view;
    // Near the segment, then Align: the other bar, and below it.
    ovhost::scriptAppend(at(0.5 * u, 300) + u"Align\n" + at(0.5 * u, 0.5 * u) + at(0.5 * u, 400) + dialog(u"ok"));
    EXPECT_EQ(RunSegmentShiftStep(params, data), 1);
    EXPECT_TRUE(ovhost::scriptExhausted());
    // Both 10 mm bars touch: the axes 10 apart.
    const std::vector<OdGePoint3d> after = PlacedVertices(ref);
    EXPECT_NEAR(after[0].y, 0.5 * u - 10, 1e-6);
    EXPECT_NEAR(after[1].y, 0.5 * u - 10, 1e-6);
    DiscardSavedDefinition();
  }
}

// For a bar picked in a cut view the jig offers the ends where the cut draws them: a pick beside the drawn
// start lengthens the start, however near the bar's own end it lies.
TEST_F(SegmentEditor, AnchorageOfABarPickedInACut) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId def = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId ref = reference(def, home);
  const OdGeVector3d shift(5 * u, 0, 0);
  const OdGeMatrix3d placement;
  YlRcBarCutPtr cut(new YlRcBarCut(def, ref, home, &placement, OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis),
                                   OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                                   OdDbObjectId()),
                    kOdRxObjAttach);
  const OdDbObjectId cutId = append(cut.get());
  cut->setDraw(1.0, OdGePoint3d::kOrigin + shift, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
               OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  cut.release();
  SegmentDialogParams params;
  SegmentEditContext data;
  data.refId = ref;
  data.defId = def;
  data.cutId = cutId;
  data.pickedInCut = 1;
  data.refresh = NoRefresh;
  ASSERT_EQ(RefreshMatrices(data), 0);
  params.editKind = SegmentDialogParams::kAnchorage;
  params.anchorageLength = 100;
  ASSERT_EQ(procOf<int32_t (*)(SegmentDialogParams*)>(dialogs, "EditBarSegmentsDlg")(&params), 1);
  params.viewWindow = view;
  const std::vector<OdGePoint3d> before = PlacedVertices(ref);
  ovhost::scriptAppend(at(5.05 * u, 0.01 * u) + dialog(u"ok"));
  EXPECT_EQ(RunAnchorageStep(params, data), 1);
  EXPECT_TRUE(ovhost::scriptExhausted());
  std::vector<OdGePoint3d> expected = before;
  expected[0].x -= 100;
  expectSame(expected, PlacedVertices(ref));
  EXPECT_EQ(params.pickedEnd, 1);
}

}  // namespace
