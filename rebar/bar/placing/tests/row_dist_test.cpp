// The row distance editor against a scripted dialog: the test's hook plays the dialog's buttons while
// the editor waits at its prompt. A row of a running-metre mark takes a yard definition of its own, and a
// bar or row filed under another yard by any path leaves the old one's count; a row editor started on a
// row cut adapts its cuts from the cut's view.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "OvEd.h"
#include "ProcAddress.h"
#include "RowDistRecord.h"
#include "TZBarEditDist.h"
#include "TZBarLinearM.h"
#include "BarPlacingCallbacks.h"
#include "YardDefinitions.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "input_env.h"
#include "row_env.h"

namespace {

struct DistDialog {
  HMODULE module = LoadByPath(std::string(BAR_PLACING_MODS) + "/edit/PvReoBarEdit.dll");
  void reset(void (*hook)(RowDistRecord*), int32_t closeAnswer = 5100) const {
    GetProcAs<void (*)(void (*)(RowDistRecord*), int32_t)>(module, "Dist_Reset")(hook, closeAnswer);
  }
  void queue(std::vector<double> values) const {
    GetProcAs<void (*)(const double*, int32_t)>(module, "Dist_Queue")(values.data(), int32_t(values.size()));
  }
  const std::vector<RowDistRecord>& records() const {
    return *GetProcAs<const std::vector<RowDistRecord>* (*)()>(module, "Dist_Records")();
  }
  int32_t closes() const { return GetProcAs<int32_t (*)()>(module, "Dist_Closes")(); }
};

const DistDialog& Dialog() {
  static const DistDialog dialog;
  return dialog;
}

std::vector<double> Shown(int32_t side) {
  static std::vector<double> out;
  out.clear();
  GetDistArray([](double d) { out.push_back(d); }, side);
  return out;
}

OdDbObjectId g_row;
std::vector<std::pair<double, double>> Groups() {
  YlRcBarRowReferencePtr row = g_row.safeOpenObject();
  return groupsOf(row.get());
}
double FirstOffset() {
  YlRcBarRowReferencePtr row = g_row.safeOpenObject(OdDb::kForWrite);
  return row->getPrvOds(false);
}

class RowDist : public ::testing::Test {
protected:
  void SetUp() override {
    LoadEditStandIns();
    UseTexts();
    const OdDbObjectId definition = addStraightBar(db());
    g_row = appendToModel(db(), makeRow(definition, {{0, 0}, {0, 3400}}, 100, {{3, 1000}}, 300).get());
  }
  OdDbDatabase* db() const { return hostDatabase(); }
  ScratchDrawing drawing;
};

// What the hook saw and did, for the test to check after the command.
struct Seen {
  RowDistRecord record;
  std::vector<double> path, perp;
  std::vector<std::pair<double, double>> afterFirst, afterSecond, afterUndo, afterRestore;
  uint8_t first = 0, second = 0, undo = 0, restore = 0;
  double seconds = 0.0;
} g_seen;

}  // namespace

// Bar to bar is measured square to the bars' planes. Bars standing across the row (their planes across the
// path) open the editor on it; bars lying in the row's own plane have no distance across their planes:
// the editor opens on the row line alone, bar to bar giving the path's spacings, not 0.
TEST_F(RowDist, BarsInTheRowsOwnPlaneOpenOnTheRowLine) {
  struct Case {
    const char* name;
    OdGeVector3d x, y, z;
    uint32_t pathOnly;
  } cases[] = {
      // The axes before the row turns them from its reference direction (X) onto the path's (Y).
      {"standing across the row", OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 0},
      {"lying in the row's plane", OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      YlRcBarRowReferencePtr row = g_row.safeOpenObject(OdDb::kForWrite);
      row->xAxis = c.x;
      row->yAxis = c.y;
      row->normal = c.z;
    }
    g_seen = Seen();
    Dialog().reset([](RowDistRecord* record) {
      g_seen.record = *record;
      g_seen.path = Shown(1);
      g_seen.perp = Shown(0);
    });
    Script(u"\n");
    EXPECT_EQ(ChangeRowDist(g_row), 1);
    EXPECT_EQ(g_seen.record.pathOnly, c.pathOnly);
    EXPECT_EQ(g_seen.path, (std::vector<double>{1000, 1000, 1000}));
    ASSERT_EQ(g_seen.perp.size(), 3u);
    for (double d : g_seen.perp) EXPECT_NEAR(d, 1000, 1e-6);
  }
}

TEST_F(RowDist, EnterTakesTheWholeRowAndTheDialogEditsIt) {
  g_seen = Seen();
  Dialog().reset([](RowDistRecord* record) {
    g_seen.record = *record;
    g_seen.path = Shown(1);
    g_seen.perp = Shown(0);
    // A range from bar 1 to the last: the new first offset is the dialog's bordering value.
    Dialog().queue({500, 1500, 1000});
    record->pathBefore = 150;
    g_seen.first = ModifyRowDist(record, 0, 1);
    g_seen.afterFirst = Groups();
    Dialog().queue({800, 1200, 1000});
    g_seen.second = ModifyRowDist(record, 0, 1);
    g_seen.afterSecond = Groups();
    // Undo goes back one step only.
    g_seen.undo = UndoRowDist(record, nullptr, nullptr, 1);
    g_seen.afterUndo = Groups();
  });
  Script(u"\n");
  EXPECT_EQ(ChangeRowDist(g_row), 1);
  ASSERT_EQ(Dialog().records().size(), 1u);
  EXPECT_EQ(Dialog().closes(), 1);
  const RowDistRecord& r = g_seen.record;
  EXPECT_EQ(r.barCount, 4);
  EXPECT_DOUBLE_EQ(r.pathBefore, 100);
  EXPECT_DOUBLE_EQ(r.pathAfter, 300);
  EXPECT_DOUBLE_EQ(r.pathTotal, 3400);
  EXPECT_EQ(r.pathOnly, 1u);  // the bars lie in the row's plane: see the next test
  EXPECT_DOUBLE_EQ(r.minDistance, 10);
  EXPECT_EQ(g_seen.path, (std::vector<double>{1000, 1000, 1000}));
  EXPECT_EQ(g_seen.perp.size(), 3u);
  EXPECT_EQ(g_seen.first, 1);
  EXPECT_EQ(g_seen.afterFirst, (std::vector<std::pair<double, double>>{{1, 500}, {1, 1500}, {1, 1000}}));
  EXPECT_EQ(g_seen.second, 1);
  EXPECT_EQ(g_seen.afterSecond, (std::vector<std::pair<double, double>>{{1, 800}, {1, 1200}, {1, 1000}}));
  EXPECT_EQ(g_seen.undo, 1);
  EXPECT_EQ(g_seen.afterUndo, g_seen.afterFirst);
  EXPECT_DOUBLE_EQ(FirstOffset(), 150);
  EXPECT_TRUE(ovDocManagerPtr()->isDocumentActivationEnabled());
}

TEST_F(RowDist, RestoringGivesBackTheRowAsPickedAndTooSmallADistanceIsRefused) {
  g_seen = Seen();
  Dialog().reset([](RowDistRecord* record) {
    Dialog().queue({5, 1000, 1000});
    g_seen.first = ModifyRowDist(record, 0, 1);
    Dialog().queue({500, 1500, 1000});
    g_seen.second = ModifyRowDist(record, 0, 1);
    g_seen.restore = ModifyRowDist(record, 1, 1);
    g_seen.afterRestore = Groups();
  });
  Script(u"\n");
  ChangeRowDist(g_row);
  EXPECT_EQ(g_seen.first, 0);
  EXPECT_EQ(g_seen.second, 1);
  EXPECT_EQ(g_seen.restore, 1);
  EXPECT_EQ(g_seen.afterRestore, (std::vector<std::pair<double, double>>{{3, 1000}}));
  EXPECT_DOUBLE_EQ(FirstOffset(), 100);
}

// A row of 20,000 arc bars: each bar's arc middle is taken for the free bars, the row counted once (counted
// per bar, the row open for write laid all its bars out 20,000 times, minutes instead of a second).
TEST_F(RowDist, ARowOfManyArcBarsIsEditedInTimeLinearInItsBars) {
  const OdDbObjectId arc = db()->addOdDbObject(makeBar({{0, 0, 0, true}, {0.5, 0.2, 0}, {1, 0, 0}}).get());
  g_row = appendToModel(db(), makeRow(arc, {{0, 0}, {0, 2000100}}, 50, {{19999, 100}}, 50).get());
  g_seen = Seen();
  Dialog().reset([](RowDistRecord* record) {
    std::vector<double> spaces(19999, 100.0);
    spaces[0] = 150.0;
    spaces[1] = 50.0;
    Dialog().queue(spaces);
    const auto start = std::chrono::steady_clock::now();
    g_seen.first = ModifyRowDist(record, 0, 1);
    g_seen.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_seen.afterFirst = Groups();
  });
  Script(u"\n");
  EXPECT_EQ(ChangeRowDist(g_row), 1);
  EXPECT_EQ(g_seen.first, 1);
  EXPECT_EQ(g_seen.afterFirst, (std::vector<std::pair<double, double>>{{1, 150}, {1, 50}, {19997, 100}}));
  EXPECT_LT(g_seen.seconds, 30.0);
}

TEST_F(RowDist, AnObjectThatIsNoRowEndsAtOnce) {
  Dialog().reset(nullptr);
  EXPECT_EQ(ChangeRowDist(OdDbObjectId()), 0);
  EXPECT_TRUE(Dialog().records().empty());
  RowDistPart();
}

TEST(RowDistRecordPreparation, SkippedPositionsMergeIntoTheDrawnGaps) {
  TZBarEditDist editor;
  // Five positions, the third skipped: four bars drawn, the whole row picked.
  for (OdArray<double>* lists : {editor.pathDistances, editor.perpDistances})
    lists[1] = OdArray<double>({1000, 500, 500, 1000});
  editor.firstBar = 1;
  editor.secondBar = editor.barCount = 4;
  editor.firstPathOffset = editor.firstPerpOffset = 100;
  editor.lastPathOffset = editor.lastPerpOffset = 300;
  RowDistRecord record;
  editor.prepareRecord(&record, OdArray<int>({0, 0, 1, 0, 0}));
  EXPECT_EQ(record.barCount, 4);
  EXPECT_DOUBLE_EQ(record.pathBefore, 100);
  EXPECT_DOUBLE_EQ(record.pathAfter, 300);
  EXPECT_DOUBLE_EQ(record.pathTotal, 3400);
  EXPECT_EQ(std::vector<double>(editor.pathDistances[1].begin(), editor.pathDistances[1].end()),
            (std::vector<double>{1000, 1000, 1000}));
  // Bars 4 and 3 of six, picked downwards: the gap before bar 2 and the one after bar 5 are kept aside,
  // the one between the picked bars is the only one inside.
  editor.pathDistances[1] = OdArray<double>({100, 200, 300, 400, 500});
  editor.perpDistances[1] = editor.pathDistances[1];
  editor.barCount = 6;
  editor.firstBar = 4;
  editor.secondBar = 3;
  editor.reversed = true;
  editor.prepareRecord(&record, OdArray<int>());
  EXPECT_EQ(record.barCount, 2);
  EXPECT_EQ(std::vector<double>(editor.pathDistances[3].begin(), editor.pathDistances[3].end()),
            (std::vector<double>{100}));
  EXPECT_EQ(std::vector<double>(editor.pathDistances[4].begin(), editor.pathDistances[4].end()),
            (std::vector<double>{500}));
  EXPECT_EQ(std::vector<double>(editor.pathDistances[1].begin(), editor.pathDistances[1].end()),
            (std::vector<double>{300}));
  // In pick order: pathBefore borders bar 4, the higher-numbered end.
  EXPECT_DOUBLE_EQ(record.pathBefore, 400);
  EXPECT_DOUBLE_EQ(record.pathAfter, 200);
}

namespace {

// A row of running-metre mark 7 (a yard definition under base 7) placed in a formwork cut. The yard is
// filed with no count, as placing files it: the cut's taking the row in counts it.
struct YardRow {
  OdDbObjectId yard, base, row;
};

YardRow MakeYardRow(OdDbDatabase* db) {
  YardRow made;
  int32_t mark = 7;
  YlRcBarDefinitionPtr shape = addStraightBar(db).safeOpenObject();
  EXPECT_EQ(AppendYardDefinition(shape, &mark, &made.yard, &made.base, true, 1.0, 0), YardRequest::kFiled);
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  const OdDbObjectId formworkId = appendToModel(db, formwork.get());
  OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
  const OdDbObjectId cutId = db->addOdDbObject(cut.get());
  cut->setFormworkId(formworkId);
  YlRcBarRowReferencePtr row = makeRow(made.yard, {{0, 0}, {0, 3400}}, 100, {{3, 1000}}, 300);
  row->setFormworkCutId(cutId);
  made.row = appendToModel(db, row.get());
  EXPECT_EQ(cut->appendBarReference(made.row), 0);
  YlRcBarDefinition::cast(made.yard.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
  return made;
}

// The row's distances changed to 500, 1500 and 1000 through the editor; the change's answer.
uint8_t NewYardDistances(OdDbObjectId rowId) {
  g_row = rowId;
  g_seen = Seen();
  Dialog().reset([](RowDistRecord* record) {
    Dialog().queue({500, 1500, 1000});
    g_seen.first = ModifyRowDist(record, 0, 1);
  });
  Script(u"\n");
  ChangeRowDist(g_row);
  return g_seen.first;
}

}  // namespace

TEST_F(RowDist, ARowOfARunningMetreMarkTakesAYardDefinitionOfItsOwnUnderTheMark) {
  struct Case {
    const char* what;
    double yardDiameter;  // the base keeps 0.01: another diameter cannot join it
    uint8_t changed;
  };
  for (const Case& c : {Case{"same bar", 0.01, 1}, Case{"the base of another diameter", 0.012, 0}}) {
    SCOPED_TRACE(c.what);
    ScratchDrawing scratch;
    const YardRow yardRow = MakeYardRow(db());
    YlRcBarDefinition::cast(yardRow.yard.openObject(OdDb::kForWrite))->barDiameter = c.yardDiameter;
    EXPECT_EQ(NewYardDistances(yardRow.row), c.changed);
    YlRcBarRowReferencePtr row = g_row.safeOpenObject();
    YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(row->getBarDefinitionId().openObject());
    ASSERT_FALSE(yard.isNull());
    EXPECT_EQ(yard->objectId() != yardRow.yard, c.changed == 1);
    EXPECT_EQ(yard->getBaseId(), yardRow.base);
    EXPECT_EQ(yard->getNrItemInt(), 7);
    EXPECT_EQ(groupsOf(row.get()), c.changed ? (std::vector<std::pair<double, double>>{{1, 500}, {1, 1500}, {1, 1000}})
                                             : (std::vector<std::pair<double, double>>{{3, 1000}}));
    // The base lists the row's yard definition only: the one the row left, placed by nothing else, goes.
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(yardRow.base.openObject());
    ASSERT_FALSE(base.isNull());
    const OdArray<YlRcDefToYard> members = base->getDefArray();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].yardId, yard->objectId());
    EXPECT_EQ(yardRow.yard.isErased(), c.changed == 1);
  }
}

TEST_F(RowDist, AYardDefinitionAnotherBarPlacesStaysWhenTheRowLeavesIt) {
  ScratchDrawing scratch;
  const YardRow yardRow = MakeYardRow(db());
  // A second row of the same yard definition in the same cut.
  YlRcBarRowReferencePtr other = makeRow(yardRow.yard, {{500, 0}, {500, 3400}}, 100, {{3, 1000}}, 300);
  YlRcBarRowReferencePtr first = yardRow.row.safeOpenObject();
  other->setFormworkCutId(first->getFormworkCutId());
  const OdDbObjectId otherId = appendToModel(db(), other.get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(first->getFormworkCutId().openObject(OdDb::kForWrite));
  first.release();
  ASSERT_FALSE(cut.isNull());
  EXPECT_EQ(cut->appendBarReference(otherId), 0);
  cut.release();
  other.release();
  EXPECT_EQ(NewYardDistances(yardRow.row), 1);
  EXPECT_FALSE(yardRow.yard.isErased());
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(yardRow.base.openObject());
  ASSERT_FALSE(base.isNull());
  EXPECT_EQ(base->getDefArray().size(), 2u);
}

TEST_F(RowDist, StartedOnARowCutTheRowAdaptsItsCutsFromTheCutsView) {
  UseCutViews();
  const OdDbObjectId view = appendToModel(db(), YlRcCutView::createObject().get());
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(g_row);
  cut->setCutViewId(view);
  const OdDbObjectId cutId = appendToModel(db(), cut.get());
  g_seen = Seen();
  Dialog().reset([](RowDistRecord* record) {
    Dialog().queue({500, 1500, 1000});
    g_seen.first = ModifyRowDist(record, 0, 1);
    g_seen.afterFirst = Groups();
  });
  Script(u"\n");
  EXPECT_EQ(ChangeRowDist(cutId), 1);
  EXPECT_EQ(g_seen.first, 1);
  EXPECT_EQ(g_seen.afterFirst, (std::vector<std::pair<double, double>>{{1, 500}, {1, 1500}, {1, 1000}}));
  EXPECT_EQ(YlRcBarRowReferencePtr(g_row.safeOpenObject())->getRowRefId(), view);
}


namespace {

// Bars (or rows) of one yard definition of running-metre mark 5 in the side view of an element away from
// the origin, each counted in the base as its placing counts it.
struct PlacedYard {
  OdDbObjectId base, yard;
  std::vector<OdDbObjectId> placed, inNoCut;
};

// T9 without end legs (shape type 17): three bends joined by straights along X, in metres. Its grip edits
// keep the bends' legs.
YlRcBarDefinitionPtr MakeT9() {
  return makeBar({{0, 0, 0, true}, {-0.5, 0.5, 0}, {0, 1, 0}, {2, 1, 0, true}, {2.5, 0.5, 0}, {2, 0, 0},
                  {1, 0, 0, true}, {0.5, -0.5, 0}, {1, -1, 0}},
                 0.01, 0.01, -2, 17);
}

PlacedYard PlaceYard(OdDbDatabase* db, const FormworkElement& element, bool rows, int n, int inNoCut = 0,
                     bool t9 = false) {
  PlacedYard made;
  int32_t mark = 5;
  YlRcBarDefinitionPtr shape = t9 ? MakeT9() : YlRcBarDefinitionPtr(addStraightBar(db).safeOpenObject());
  EXPECT_EQ(AppendYardDefinition(shape, &mark, &made.yard, &made.base, true, 1.0, 0), YardRequest::kFiled);
  const OdDbObjectId cutId = element.cuts[1];
  YlRcBarDefinition::cast(made.yard.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
  for (int i = 0; i < n; ++i) {
    YlRcBarReferencePtr placed;
    if (rows) {
      placed = makeRow(made.yard, {{500.0 * i, 0}, {500.0 * i, 3400}}, 100, {{3, 1000}}, 300);
      placed->setFormworkCutId(cutId);
    } else {
      placed = YlRcBarReferencePtr(new YlRcBarReference(OdGePoint3d(500.0 * i, 200, 1000), OdGeVector3d::kXAxis,
                                                        OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, cutId,
                                                        made.yard, YlRcCoverArray(), 1.0),
                                   kOdRxObjAttach);
    }
    const OdDbObjectId id = appendToModel(db, placed.get());
    placed.release();
    EXPECT_EQ(YlRcFormworkCut::cast(cutId.openObject(OdDb::kForWrite))->appendBarReference(id), 0);
    made.placed.push_back(id);
  }
  // Bars in no cut add no count when placed.
  for (int i = 0; i < inNoCut; ++i)
    made.inNoCut.push_back(appendToModel(
        db, YlRcBarReferencePtr(new YlRcBarReference(OdGePoint3d(0, 5000, 0), OdGeVector3d::kXAxis,
                                                     OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdDbObjectId(),
                                                     made.yard, YlRcCoverArray(), 1.0),
                                kOdRxObjAttach)
                .get()));
  return made;
}

OdDbObjectId DefinitionOf(OdDbObjectId placed) {
  YlRcBarReferencePtr reference = placed.openObject(OdDb::kForRead, true);
  return reference->getBarDefinitionId();
}

}  // namespace

// Every path that files a placed bar of a running-metre mark under another yard definition takes it off the
// count of the one it leaves, which goes with its last bar, a bar in no cut being one; U gives both yards
// back, REDO takes them again. The old yard counted the bar still, and outlived its last bar; the edited bar
// went with the temporary definition of its new shape; the row's yard went with a bar in no cut still
// naming it; a T9 bar's grip edit left the running-metre mark for a plain mark.
TEST_F(RowDist, ABarFiledUnderAnotherYardLeavesTheOldYardsCount) {
  UseCutViews();
  struct Case {
    const char* what;
    bool rows;
    int placed, inNoCut;
    bool moves;  // a conversion passes a bar of a yard mark over: its placing counted it
    int left;    // the old yard's count after, -1 gone
    bool t9 = false;
  };
  const Case cases[] = {{"a grip edit of one of two bars", false, 2, 0, true, 1},
                        {"new distances of one of two rows", true, 2, 0, true, 1},
                        {"new distances of the only row", true, 1, 0, true, -1},
                        {"new distances of the only row in a cut", true, 1, 1, true, 1},
                        {"a running-metre conversion of a bar of the mark", false, 2, 0, false, 2},
                        {"a grip edit of one of two T9 bars", false, 2, 0, true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing scratch;
    FormworkElement element(db());
    const PlacedYard yard = PlaceYard(db(), element, c.rows, c.placed, c.inNoCut, c.t9);
    ASSERT_EQ(YardCountOf(yard.base, yard.yard), c.placed);
    const OdDbObjectId moved = yard.placed[0];
    db()->startUndoRecord();
    if (c.rows) {
      EXPECT_EQ(NewYardDistances(moved), 1);
    } else if (c.t9) {
      // The second bend's middle: the shape's own rule; a shared bar takes a new definition (118).
      YlRcBarReferencePtr bar = moved.openObject(OdDb::kForWrite);
      EXPECT_EQ(bar->moveGripPointsAt(OdIntArray({8}), OdGeVector3d(100, 0, 0)), static_cast<OdResult>(118));
    } else if (c.moves) {
      YlRcBarReferencePtr bar = moved.openObject(OdDb::kForWrite);
      EXPECT_EQ(bar->moveGripPointsAt(OdIntArray({1}), OdGeVector3d(1000, 0, 0)), eOk);
    } else {
      TZBarLinearM running;
      OdDbObjectIdArray bars;
      bars.append(moved);
      int32_t mark = 0;
      EXPECT_EQ(running.convertToRunningMetre(OdDbObjectIdArray(), bars, mark), 0);  // nothing converted
    }
    const OdDbObjectId now = DefinitionOf(moved);
    const auto asMoved = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_FALSE(moved.isErased());
      for (const OdDbObjectId& free : yard.inNoCut) EXPECT_FALSE(free.isErased());
      EXPECT_EQ(DefinitionOf(moved), now);
      EXPECT_EQ(now != yard.yard, c.moves);
      EXPECT_EQ(YardCountOf(yard.base, yard.yard), c.left);
      EXPECT_EQ(yard.yard.isErased(), c.left < 0);
      if (c.moves) EXPECT_EQ(YardCountOf(yard.base, now), 1);
    };
    asMoved("moved");
    if (!c.moves) continue;
    db()->undo();
    EXPECT_EQ(DefinitionOf(moved), yard.yard);
    EXPECT_FALSE(yard.yard.isErased());
    EXPECT_EQ(YardCountOf(yard.base, yard.yard), c.placed);
    EXPECT_EQ(YardCountOf(yard.base, now), -1);
    db()->redo();
    asMoved("REDO");
    if (c.placed < 2) continue;
    // The other bar's erase, the old yard's last, takes the yard along.
    OdDbEntityPtr(yard.placed[1].openObject(OdDb::kForWrite))->erase();
    EXPECT_TRUE(yard.yard.isErased());
    EXPECT_EQ(YardCountOf(yard.base, yard.yard), -1);
    EXPECT_EQ(YardCountOf(yard.base, now), 1);
  }
}

