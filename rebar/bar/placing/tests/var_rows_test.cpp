// Rows of varying bars from new bars: the groups of kindred bars in parallel planes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarEdit.h"
#include "TZBarLinearM.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "input_env.h"
#include "placing_fixture.h"
#include "row_env.h"
#include "win/msgbox.h"

namespace {

class VarRows : public ::testing::Test {
protected:
  void SetUp() override {
    LoadEditStandIns();
    UseTexts();
    win::msgBoxClear();
    YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
    c->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    cut = appendToModel(db(), c.get());
  }
  OdDbDatabase* db() const { return hostDatabase(); }
  OdDbObjectId bar(OdDbObjectId definition, double z) {
    return appendToModel(db(), new YlRcBarReference(OdGePoint3d(0, 0, z), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                    OdGeVector3d::kZAxis, cut, definition,
                                                    YlRcCoverArray({0.0, 0.0, 0.0}), 1.0));
  }
  std::vector<OdDbObjectId> rowsOf() const {
    std::vector<OdDbObjectId> out;
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcBarRowReference::cast(it->objectId().openObject()).get()) out.push_back(it->objectId());
    return out;
  }
  bool boxShown(int32_t id) const {
    OdString text;
    GetTextById(text, id);
    for (const win::MsgBoxRecord& box : win::msgBoxLog())
      if (OdString(box.text.c_str()) == text) return true;
    return false;
  }

  ScratchDrawing drawing;
  OdDbObjectId cut;
};

}  // namespace

TEST_F(VarRows, ASingleBarStaysSingle) {
  const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
  OdDbObjectIdArray bars;
  bars.append(bar(definition, 0));
  TZBarEdit edit;
  OdDbObjectId mark;
  EXPECT_TRUE(edit.makeRowsFromBars(bars, mark, OdDbObjectId(), false));
  EXPECT_TRUE(bars.isEmpty());
  EXPECT_TRUE(rowsOf().empty());
}

TEST_F(VarRows, BarsOfOneMarkStaySingleWithAWarning) {
  const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
  OdDbObjectIdArray bars;
  const OdDbObjectId a = bar(definition, 0), b = bar(definition, 200);
  bars.append(a);
  bars.append(b);
  TZBarEdit edit;
  OdDbObjectId mark;
  EXPECT_TRUE(edit.makeRowsFromBars(bars, mark, OdDbObjectId(), false));
  EXPECT_TRUE(boxShown(6638));
  EXPECT_FALSE(a.isErased());
  EXPECT_FALSE(b.isErased());
  for (const OdDbObjectId& row : rowsOf()) EXPECT_TRUE(row.isErased());
}

TEST_F(VarRows, ABarOfAnotherMarkInTheListMakesTheRowVary) {
  // Three vertices: three free polylines, the first flagged 0.
  const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, u"1", 0.01));
  const OdDbObjectId other = Store(Bar({{0, 0, 0}, {2, 0, 0}}, u"2", 0.012));
  OdDbObjectIdArray bars;
  bars.append(bar(definition, 0));
  bars.append(bar(definition, 200));
  bars.append(bar(other, 1000));
  TZBarEdit edit;
  OdDbObjectId mark;
  EXPECT_TRUE(edit.makeRowsFromBars(bars, mark, OdDbObjectId(), false));
  EXPECT_FALSE(boxShown(6638));
  std::vector<OdDbObjectId> live;
  for (const OdDbObjectId& row : rowsOf())
    if (!row.isErased()) live.push_back(row);
  ASSERT_EQ(live.size(), 1u);
  YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::cast(live[0].openObject());
  ASSERT_FALSE(row.isNull());
  // A 3D polyline per vertex: the one flagged false (the first) is the row's first edge, those flagged
  // true its second edges; fillers come back null.
  OdArray<int32_t> firstKinds, secondKinds;
  const OdArray<OdDbEntity*> first = row->getPolyArray(firstKinds, true);
  const OdArray<OdDbEntity*> second = row->getPolyArray(secondKinds, false);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_TRUE(first[0] && !first[1] && !first[2]);
  EXPECT_TRUE(!second[0] && second[1] && second[2]);
  EXPECT_EQ(std::vector<int32_t>(secondKinds.begin(), secondKinds.end()),
            (std::vector<int32_t>{0, YlRcBarRowVarReference::kSecondEdge, YlRcBarRowVarReference::kSecondEdge}));
  // The row took a new free-length mark.
  EXPECT_FALSE(mark.isNull());
}

TEST_F(VarRows, ArcBarsWithoutAPlaneThroughAVertexComeBackSingle) {
  // Arc bars stacked along their normal: their points give no plane (a zero normal once threw out of
  // the command).
  const OdDbObjectId definition = Store(Bar({{0, 0, 0, true}, {0.5, 0.5, 0}, {1, 0, 0}}, u"1", 0.01));
  const OdDbObjectId other = Store(Bar({{0, 0, 0}, {2, 0, 0}}, u"2", 0.012));
  OdDbObjectIdArray bars;
  const OdDbObjectId a = bar(definition, 0), b = bar(definition, 200);
  const OdDbObjectId single = bar(other, 1000);
  bars.append(a);
  bars.append(b);
  bars.append(single);
  TZBarEdit edit;
  OdDbObjectId mark;
  // The row of the group cannot be made (5562): the group's bars come back, the next group goes on.
  EXPECT_TRUE(edit.makeRowsFromBars(bars, mark, OdDbObjectId(), false));
  EXPECT_TRUE(boxShown(5562));
  EXPECT_FALSE(a.isErased());
  EXPECT_FALSE(b.isErased());
  EXPECT_FALSE(single.isErased());
  EXPECT_TRUE(bars.isEmpty());
  for (const OdDbObjectId& row : rowsOf()) EXPECT_TRUE(row.isErased());
}

namespace {
// The same in a document of the host, whose commands U takes back.
class VarRowsInADocument : public VarRows {
protected:
  ScratchDocument document;
};
}  // namespace

// Bars of running-metre marks of one item made into a row of varying bars: the row, of one of those marks,
// counts once in the item, as a bar placed in a cut does, and the bars it replaced count no more. U takes
// the row back and gives the item its counts again. Counted again by the conversion the row asks for, it
// counted 2.
TEST_F(VarRowsInADocument, ARowOfRunningMetreBarsCountsOnceInItsItem) {
  const OdDbObjectId first = Store(Bar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, u"1", 0.01));
  const OdDbObjectId second = Store(Bar({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, u"2", 0.01));
  OdDbObjectIdArray bars;
  for (const auto& [definition, z] : {std::pair{first, 0.0}, {first, 200.0}, {second, 1000.0}}) {
    bars.append(bar(definition, z));
    PvReoDbObjectPointer<YlRcFormworkCut> c(cut, OdDb::kForWrite);
    c.object()->appendBarReference(bars.last());
  }
  TZBarLinearM running;
  int32_t mark = 0;
  ASSERT_EQ(running.convertToRunningMetre(OdDbObjectIdArray(), bars, mark), 1);
  OdDbObjectId item;
  {
    YlRcBarReferencePtr placed = bars[0].safeOpenObject();
    YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(placed->getBarDefinitionId().safeOpenObject());
    ASSERT_FALSE(yard.isNull());
    item = yard->getBaseId();
  }
  auto counts = [&item] {
    std::vector<int32_t> out;
    YlRcBarBaseDefinitionPtr base = item.safeOpenObject();
    for (const YlRcDefToYard& m : base->getMembers()) out.push_back(m.count);
    return out;
  };
  const std::vector<int32_t> before = counts();
  static OdDbObjectIdArray* s_bars = nullptr;
  OdDbObjectIdArray grouped = bars;
  s_bars = &grouped;
  odedRegCmds()->addCommand(u"VAR_ROWS_TEST", u"VARROWS", u"VARROWS", 0, [](OdEdCommandContext*) {
    TZBarEdit edit;
    OdDbObjectId made;
    EXPECT_TRUE(edit.makeRowsFromBars(*s_bars, made, OdDbObjectId(), false));
  });
  EXPECT_TRUE(ovhost::runCommand(u"VARROWS"));
  odedRegCmds()->removeGroup(u"VAR_ROWS_TEST");
  s_bars = nullptr;
  std::vector<OdDbObjectId> live;
  for (const OdDbObjectId& row : rowsOf())
    if (!row.isErased()) live.push_back(row);
  ASSERT_EQ(live.size(), 1u);
  YlRcBarReferencePtr row = live[0].safeOpenObject();
  YlRcBarBaseDefinitionPtr base = item.safeOpenObject();
  const OdArray<YlRcDefToYard> members = base->getMembers();
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].yardId, row->getBarDefinitionId());
  EXPECT_EQ(members[0].count, 1);
  row.release();
  base.release();
  EXPECT_TRUE(ovhost::runCommand(u"U"));
  EXPECT_TRUE(live[0].openObject(OdDb::kForRead, true)->isErased());
  EXPECT_EQ(counts(), before);
}
