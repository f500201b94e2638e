// The row distance command: which rows it takes against the current UCS, the pick-first row or the prompt,
// the editor's answer and the rows put back, and the end of the command on a cancel or a failed pick.
#include <vector>

#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowVarReference.h"
#include "command_scene.h"
#include "row_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The editor and the pick the command is given: what they were handed and what they answer.
std::vector<OdDbObjectId> g_edited;
int32_t g_editorAnswer = 0;
std::vector<OdDbObjectId> g_picks;  // answered in order; none left: a cancel
std::vector<int32_t> g_pickStatus;
int32_t g_pickCalls = 0;

int32_t fakeEditor(OdDbObjectId id) {
  g_edited.push_back(id);
  return g_editorAnswer;
}

int32_t fakePick(const char16_t*, OdDbObjectId& picked) {
  const size_t at = static_cast<size_t>(g_pickCalls++);
  if (at >= g_pickStatus.size()) return -5002;
  if (g_pickStatus[at] == 5100) picked = g_picks[at];
  return g_pickStatus[at];
}

class RowDistances : public CommandScene {
protected:
  void SetUp() override {
    CommandScene::SetUp();
    g_edited.clear();
    g_picks.clear();
    g_pickStatus.clear();
    g_pickCalls = 0;
    g_editorAnswer = 0;
    def = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  }
  void TearDown() override {
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    CommandScene::TearDown();
  }
  // A row whose bars lie in the plane across its normal.
  OdDbObjectId row(const OdGeVector3d& normal, bool varying = false, const OdDbObjectId& definition = {}) {
    YlRcBarRowReferencePtr made = makeRow(definition.isNull() ? def : definition, {{0, 0}, {0, 800}}, 0.0, {{4, 200}}, 0.0);
    made->refDirection = OdGeVector3d::kYAxis;  // turned from the path's own direction: not at all
    made->normal = normal;
    made->xAxis = normal.isParallelTo(OdGeVector3d::kZAxis) ? OdGeVector3d::kXAxis : OdGeVector3d::kYAxis;
    made->yAxis = normal.crossProduct(made->xAxis).normal();
    if (varying) {
      YlRcBarRowVarReferencePtr var(new YlRcBarRowVarReference(*made), kOdRxObjAttach);
      return append(var.get());
    }
    return append(made.get());
  }
  // A cut of the row whose bars stand edge-on (turned a quarter about X), some of them hidden.
  OdDbObjectId edgeOnCut(const OdDbObjectId& rowId, bool hideSome) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(rowId);
    OdArray<OdGeMatrix3d> matrices;
    OdArray<bool> inCut;
    for (int i = 0; i < 5; ++i) {
      matrices.append(OdGeMatrix3d::translation(OdGeVector3d(0, 200.0 * i, 0)) *
                      OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis));
      inCut.append(true);
    }
    cut->setTransMatrixArray(matrices, inCut);
    const OdDbObjectId id = append(cut.get());
    if (hideSome) {
      OdArray<OdInt32> shown;
      for (const OdInt32 v : {1, 0, 1, 1, 1}) shown.append(v);
      cut->setBarVisibility(&shown);
    }
    return id;
  }
  static bool showsAll(const OdDbObjectId& cutId) {
    PvReoDbObjectPointer<YlRcBarRowCut> cut(cutId, OdDb::kForRead);
    const OdArray<OdInt32>* shown = cut.object()->getBarVisibility();
    return !shown || shown->isEmpty();
  }

  OdDbObjectId def;
};

TEST_F(RowDistances, RowsTheCommandTakes) {
  YlRcBarDefinitionPtr free = makeBar({{0, 0, 0}, {1, 0, 0}});
  free->barFreeLengthItem = true;
  const OdDbObjectId freeDef = store(free, u"6");
  const OdDbObjectId upright = row(OdGeVector3d::kXAxis), flat = row(OdGeVector3d::kZAxis);
  const OdDbObjectId freeRow = row(OdGeVector3d::kXAxis, false, freeDef);
  const OdDbObjectId freeVarying = row(OdGeVector3d::kXAxis, true, freeDef);
  const OdDbObjectId edgeOn = edgeOnCut(upright, false);
  const OdDbObjectId plainCut = rowCut(upright, 3, 200.0);  // its bars lie flat in the view
  YlRcBarRowCutPtr bare = YlRcBarRowCut::createObject();
  bare->setRefId(upright);
  const OdDbObjectId withoutBars = append(bare.get());
  bare.release();
  const OdDbObjectId other = line();
  // Each refusal names its reason (the text told at the prompt): not a row 6091, flat in the view 6092,
  // free lengths 6093.
  const struct {
    const char* what;
    OdDbObjectId id;
    bool taken;
    int32_t reason;
  } cases[] = {
      {"a row whose third axis is parallel to the UCS z", flat, false, 6092},
      {"a row whose third axis is perpendicular to it", upright, true, 0},
      {"a free-length row", freeRow, false, 6093},
      {"a free-length row of varying bars", freeVarying, true, 0},
      {"a row cut showing its bars edge-on", edgeOn, true, 0},
      {"a row cut showing its bars flat", plainCut, false, 6092},
      {"a row cut without any placed bar", withoutBars, true, 0},
      {"a line", other, false, 6091},
      {"nothing", OdDbObjectId(), false, 6091},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsRowForDistances(c.id), c.taken) << c.what;
    EXPECT_EQ(RowDistancesRefusal(c.id), c.reason) << c.what;
  }
  // The UCS z in world coordinates decides: turned onto world X, the flat row passes and the upright not.
  ASSERT_TRUE(ovedSetCurrentUCS(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kYAxis)));
  EXPECT_TRUE(IsRowForDistances(flat));
  EXPECT_FALSE(IsRowForDistances(upright));
}

TEST_F(RowDistances, PickFirstPromptAndTheEditorsAnswer) {
  const OdDbObjectId rowId = row(OdGeVector3d::kXAxis);
  const OdDbObjectId cutId = edgeOnCut(rowId, true);
  // One row cut picked first: no prompt; the editor answers 0, so the hidden bars come back.
  pickFirst({cutId});
  RunRowDistances(fakeEditor, fakePick);
  EXPECT_EQ(g_pickCalls, 0);
  ASSERT_EQ(g_edited.size(), 1u);
  EXPECT_EQ(g_edited[0], cutId);
  EXPECT_FALSE(showsAll(cutId));
  // Answered 1: the distances changed, the cut keeps showing all its bars.
  g_edited.clear();
  g_editorAnswer = 1;
  pickFirst({cutId});
  RunRowDistances(fakeEditor, fakePick);
  ASSERT_EQ(g_edited.size(), 1u);
  EXPECT_TRUE(showsAll(cutId));
  // Two entities picked first are no candidate: the prompt asks; a refused row asks again.
  g_edited.clear();
  const OdDbObjectId flat = row(OdGeVector3d::kZAxis);
  pickFirst({cutId, rowId});
  g_pickStatus = {5100, 5100};
  g_picks = {flat, rowId};
  RunRowDistances(fakeEditor, fakePick);
  EXPECT_EQ(g_pickCalls, 2);
  ASSERT_EQ(g_edited.size(), 1u);
  EXPECT_EQ(g_edited[0], rowId);
}

// A cancel ends the command, and so does a pick that cannot be made (before, it asked again for ever);
// any other answer asks again.
TEST_F(RowDistances, CancelAndFailedPickEndTheCommand) {
  const OdDbObjectId rowId = row(OdGeVector3d::kXAxis);
  const struct {
    const char* what;
    std::vector<int32_t> status;
    int32_t calls;
    size_t edited;
  } cases[] = {
      {"cancel", {-5002, 5100}, 1, 0},
      {"the pick cannot be made", {-5001, 5100}, 1, 0},
      {"another answer, then the row", {5000, 5100}, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_edited.clear();
    g_pickCalls = 0;
    g_pickStatus = c.status;
    g_picks = {rowId, rowId};
    RunRowDistances(fakeEditor, fakePick);
    EXPECT_EQ(g_pickCalls, c.calls);
    EXPECT_EQ(g_edited.size(), c.edited);
  }
  // Through the real pick: the plug-in's crossing selection with an empty script is a cancel.
  g_edited.clear();
  RunRowDistances(fakeEditor);
  EXPECT_TRUE(g_edited.empty());
}

}  // namespace
