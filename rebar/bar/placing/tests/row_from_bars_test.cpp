// Rows made from placed bars: the list of bars and their points turned into one row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "YardDefinitions.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarItems.h"
#include "TZBarEdit.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "input_env.h"
#include "row_env.h"
#include "yard_rings.h"

namespace {

struct BarPlace {
  OdGePoint3d insert;
};

class RowBars : public ::testing::Test {
protected:
  void SetUp() override {
    LoadEditStandIns();
    definition = addStraightBar(db());
    YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
    c->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    cut = appendToModel(db(), c.get());
  }
  OdDbDatabase* db() const { return hostDatabase(); }

  // A straight bar one unit along x (from the insertion point), with the axes given, in the cut (or in none).
  OdDbObjectId bar(const OdGePoint3d& at, bool inCut = true, const OdGeVector3d& x = OdGeVector3d::kXAxis,
                   const OdGeVector3d& y = OdGeVector3d::kYAxis, const OdGeVector3d& z = OdGeVector3d::kZAxis) {
    YlRcBarReferencePtr made(new YlRcBarReference(at, x, y, z, inCut ? cut : OdDbObjectId(), definition,
                                                  YlRcCoverArray({0.0, 0.0}), 1.0),
                             kOdRxObjAttach);
    return appendToModel(db(), made.get());
  }
  // The bars' middle points, the command's frame taken from the first bar.
  OdGePoint3dArray middles(TZBarEdit& edit, const OdDbObjectIdArray& bars) {
    OdGePoint3dArray points;
    for (const OdDbObjectId& id : bars) {
      YlRcBarReferencePtr b = id.safeOpenObject();
      OdGePoint3d m;
      b->getMidPoint(m, -1);
      points.append(m);
    }
    YlRcBarReferencePtr first = bars[0].safeOpenObject();
    first->getCoordSystem(edit.barXAxis, edit.barYAxis, edit.barZAxis, -1);
    return points;
  }
  bool erased(const OdDbObjectId& id) const { return id.isErased(); }

  OdDbObjectId definition, cut;
};

// The row maker works in a drawing of its own.
class RowFromBars : public RowBars {
protected:
  ScratchDrawing drawing;
};

}  // namespace

TEST_F(RowFromBars, BarsInAnyOrderGiveOneRowSortedAlongTheLine) {
  struct Case {
    const char* name;
    std::vector<OdGePoint3d> inserts;
    std::vector<std::pair<double, double>> groups;
    double startY, endY;
  } cases[] = {
      {"two bars, one spacing", {{0, 0, 0}, {0, 1000, 0}}, {{1, 1000}}, 0, 1000},
      {"any order", {{0, 2000, 0}, {0, 0, 0}, {0, 1000, 0}}, {{2, 1000}}, 0, 2000},
      // X differs by less than 1e-5: Y decides.
      {"along Y by Y", {{1e-6, 2000, 0}, {0, 0, 0}, {-1e-6, 1000, 0}}, {{2, 1000}}, 0, 2000},
      {"unequal spacings stay apart", {{0, 0, 0}, {0, 1000, 0}, {0, 2000, 0}, {0, 2500, 0}}, {{2, 1000}, {1, 500}},
       0, 2500},
  };
  for (const Case& c : cases) {
    ScratchDrawing fresh;
    SetUp();
    OdDbObjectIdArray bars;
    for (const OdGePoint3d& at : c.inserts) bars.append(bar(at));
    TZBarEdit edit;
    OdGePoint3dArray points = middles(edit, bars);
    OdDbObjectId rowId;
    ASSERT_TRUE(edit.createRowFromBars(bars, points, rowId, 0.0, false, 0, OdDbObjectId(), false, nullptr)) << c.name;
    YlRcBarRowReferencePtr row = rowId.safeOpenObject();
    EXPECT_EQ(groupsOf(row.get()), c.groups) << c.name;
    const std::vector<PathVertex> path = pathOf(row.get());
    ASSERT_EQ(path.size(), 2u) << c.name;
    EXPECT_NEAR(path[0].y, c.startY, 1e-6) << c.name;
    EXPECT_NEAR(path[1].y, c.endY, 1e-6) << c.name;
    EXPECT_EQ(row->getFormworkCutId(), cut);
    for (const OdDbObjectId& id : bars) EXPECT_TRUE(erased(id)) << c.name;
    YlRcFormworkCutPtr holder = cut.safeOpenObject();
    OdArray<OdDbObjectId> held;
    holder->getReferences(definition, held);
    EXPECT_TRUE(held.contains(rowId)) << c.name;
  }
}

TEST_F(RowFromBars, AFirstBarWithoutFormworkCutMakesNothing) {
  OdDbObjectIdArray bars;
  bars.append(bar({0, 0, 0}, false));
  bars.append(bar({0, 1000, 0}, false));
  TZBarEdit edit;
  OdGePoint3dArray points = middles(edit, bars);
  OdDbObjectId rowId;
  EXPECT_FALSE(edit.createRowFromBars(bars, points, rowId, 0.0, false, 0, OdDbObjectId(), false, nullptr));
  EXPECT_TRUE(rowId.isNull());
  for (const OdDbObjectId& id : bars) EXPECT_FALSE(erased(id));
}

TEST_F(RowFromBars, ARowAlongTheBarsThirdAxisTakesTheirSecondAxisAsNormal) {
  // The bars' third axis runs along Y, as the row does; their second axis is -Z.
  OdDbObjectIdArray bars;
  for (double y : {0.0, 1000.0, 2000.0})
    bars.append(bar({0, y, 0}, true, OdGeVector3d::kXAxis, -OdGeVector3d::kZAxis, OdGeVector3d::kYAxis));
  TZBarEdit edit;
  OdGePoint3dArray points = middles(edit, bars);
  OdDbObjectId rowId;
  ASSERT_TRUE(edit.createRowFromBars(bars, points, rowId, 0.0, false, 0, OdDbObjectId(), false, nullptr));
  YlRcBarRowReferencePtr row = rowId.safeOpenObject();
  EXPECT_EQ(groupsOf(row.get()), (std::vector<std::pair<double, double>>{{2, 1000}}));
  EXPECT_TRUE(row->poly->normal().isParallelTo(OdGeVector3d::kZAxis));
}

TEST(RowPoints, ComparedByXThenYThenZWithinTolerance) {
  struct Case {
    OdGePoint3d a, b;
    int expected;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, -1}, {{1, 0, 0}, {0, 5, 5}, 1}, {{0, 1, 0}, {5e-6, 0, 0}, 1},
      {{0, 0, 1}, {0, 0, 2}, -1}, {{1, 2, 3}, {1 + 5e-6, 2 - 5e-6, 3}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(compareRowPoints(c.a, c.b), c.expected) << c.a.x << "," << c.a.y;
}

namespace {

std::u16string Handles(std::initializer_list<OdDbObjectId> ids) {
  std::u16string out;
  for (const OdDbObjectId& id : ids) out += u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n";
  return out;
}

// The command through the description plug-in's crossing pick and the host's selection of further bars,
// both answered from the host script in a document of the test's own. The bars are laid along Y, their
// third axis, so that each is picked on its own.
class RowFromBarsCommand : public RowBars {
protected:
  void SetUp() override {
    RowBars::SetUp();
    UseTexts();
    element.reset(new FormworkElement(db()));
    SetActualFormwork(element->id);
    YlRcBarItems(db()).appendItem(1);
  }
  void TearDown() override { SetActualFormwork(nullptr); }
  // A bar across Y at y (its second axis -Z, its third Y), x off the line.
  OdDbObjectId across(double y, double x = 0, bool turned = false) {
    return turned ? bar({x, y, 0}, true, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis)
                  : bar({x, y, 0}, true, OdGeVector3d::kXAxis, -OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  }
  // The rows of the drawing's model space with their bar counts.
  std::vector<int32_t> rows() const {
    std::vector<int32_t> out;
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(it->objectId().openObject());
      if (!row.isNull()) out.push_back(row->getNrBar(false));
    }
    return out;
  }

  ScratchDocument document;
  std::unique_ptr<FormworkElement> element;
};

}  // namespace

TEST_F(RowFromBarsCommand, EnterAtTheSelectionJoinsTheTwoPickedBars) {
  // The row runs along the bars' third axis: picked bars in one plane are refused.
  const OdDbObjectId a = across(0), b = across(1000);
  across(2000);  // on the line but not selected
  Script(PickOn(a) + PickOn(b) + u"\n");
  CreateRowFromBars_cmd();
  EXPECT_EQ(rows(), (std::vector<int32_t>{2}));
  EXPECT_TRUE(a.isErased() && b.isErased());
}

TEST_F(RowFromBarsCommand, SelectedBarsJoinWithinATenthOfTheLine) {
  const OdDbObjectId a = across(0), b = across(1000);
  // 0.1 itself is not a binary number: just inside it and just outside.
  const OdDbObjectId near = across(2000, 0.0999), far = across(3000, 0.1001);
  // Facing the other way: parallel is enough for the selection.
  const OdDbObjectId turned = across(4000, 0, true);
  // The turned bar cannot be the second pick: the pick is asked again.
  Script(PickOn(a) + PickOn(turned) + PickOn(b) + Handles({near, far, turned}) + u"\n");
  CreateRowFromBars_cmd();
  EXPECT_TRUE(ovhost::scriptExhausted());
  // The bar just off the line sorts last by X, but the row still runs from the first to the turned bar.
  EXPECT_EQ(rows(), (std::vector<int32_t>{4}));
  EXPECT_TRUE(near.isErased());
  EXPECT_TRUE(turned.isErased());
  EXPECT_FALSE(far.isErased());
}

namespace {

// The base's members with their filed counts.
std::vector<std::pair<int32_t, OdDbObjectId>> Members(OdDbObjectId baseId) {
  std::vector<std::pair<int32_t, OdDbObjectId>> out;
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(baseId.openObject());
  if (base.isNull()) return out;
  for (const YlRcDefToYard& m : base->getDefArray()) out.emplace_back(m.count, m.yardId);
  return out;
}

}  // namespace

// A row made of the bars of a running-metre mark counts once in the base, as a recount finds it (one row
// names the yard), and the yard goes with the row, its last bar. U gives back the bars and their count,
// REDO the row. Counted twice, the yard outlived the row with a count of 1.
TEST_F(RowFromBarsCommand, ARowOfAYardMarksBarsCountsOnceInTheBase) {
  int32_t mark = 7;
  OdDbObjectId yard, base;
  YlRcBarDefinitionPtr shape = definition.safeOpenObject();
  ASSERT_EQ(AppendYardDefinition(shape, &mark, &yard, &base, true, 1.0, 0), YardRequest::kFiled);
  shape.release();
  definition = yard;
  YlRcBarDefinition::cast(yard.openObject(OdDb::kForWrite))->appendFormworkCut(cut);
  const OdDbObjectId a = across(2500, 4000), b = across(3500, 4000), c = across(4500, 4000);
  // Placed as the cut takes them in: each counts once.
  for (const OdDbObjectId& id : {a, b, c})
    EXPECT_EQ(YlRcFormworkCut::cast(cut.openObject(OdDb::kForWrite))->appendBarReference(id), 0);
  using Counts = std::vector<std::pair<int32_t, OdDbObjectId>>;
  ASSERT_EQ(Members(base), (Counts{{3, yard}}));
  Script(PickOn(a) + PickOn(b) + Handles({c}) + u"\n");
  odedRegCmds()->addCommand(u"ROW_FROM_BARS_TEST", u"ROWFROMBARS", u"ROWFROMBARS", 0,
                            [](OdEdCommandContext*) { CreateRowFromBars_cmd(); });
  EXPECT_TRUE(ovhost::runCommand(u"ROWFROMBARS"));
  odedRegCmds()->removeGroup(u"ROW_FROM_BARS_TEST");
  ASSERT_EQ(rows(), (std::vector<int32_t>{3}));
  EXPECT_EQ(Members(base), (Counts{{1, yard}}));
  EXPECT_TRUE(ovhost::runCommand(u"U"));
  EXPECT_EQ(rows(), std::vector<int32_t>());
  for (const OdDbObjectId& id : {a, b, c}) EXPECT_FALSE(id.openObject(OdDb::kForRead, true)->isErased());
  EXPECT_EQ(Members(base), (Counts{{3, yard}}));
  EXPECT_TRUE(ovhost::runCommand(u"REDO"));
  ASSERT_EQ(rows(), (std::vector<int32_t>{3}));
  EXPECT_EQ(Members(base), (Counts{{1, yard}}));
  // The row is the yard's last bar.
  OdDbObjectId rowId;
  {
    YlRcFormworkCutPtr holder = cut.safeOpenObject();
    OdArray<OdDbObjectId> held;
    holder->getReferences(yard, held);
    ASSERT_EQ(held.size(), 1u);
    rowId = held[0];
  }
  ASSERT_EQ(rowId.safeOpenObject(OdDb::kForWrite)->erase(true), eOk);
  EXPECT_TRUE(yard.openObject(OdDb::kForRead, true)->isErased());
  EXPECT_EQ(Members(base), Counts());
}

// The second pick takes a bar of the first bar's mark: a yard ring of the same base, or the same ring when
// no base lists it. Read back, the rings' records name no base, and after U of a join the ring still names
// the base in memory: either way every ring took every other for one mark.
TEST_F(RowFromBars, TheSecondPickTakesTheRingsOfTheFirstRingsBase) {
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId a = yardrings::fileBase(db, u"12"), b = yardrings::fileBase(db, u"13");
  const OdDbObjectId inA = yardrings::fileRing(db, u"1", a), alsoInA = yardrings::fileRing(db, u"2", a),
                     inB = yardrings::fileRing(db, u"3", b), loose = yardrings::fileRing(db, u"4"),
                     otherLoose = yardrings::fileRing(db, u"5");
  const auto placed = [&](const OdDbObjectId& ring) {
    definition = ring;
    return bar({4000, 2500, 0});
  };
  const OdDbObjectId barA = placed(inA), barAlsoA = placed(alsoInA), barB = placed(inB), barLoose = placed(loose),
                     barLooseToo = placed(loose), barOtherLoose = placed(otherLoose);
  const struct {
    OdDbObjectId first, second;
    bool taken;
  } picks[] = {{inA, barAlsoA, true},     {inA, barA, true},           {alsoInA, barA, true},
               {inA, barB, false},        {inB, barA, false},          {inA, barLoose, false},
               {loose, barA, false},      {loose, barLooseToo, true},  {loose, barOtherLoose, false}};
  const auto check = [&](OdDbDatabase* in, const char* state) {
    SCOPED_TRACE(state);
    for (const auto& pick : picks) {
      OdDbObjectId first = yardrings::in(in, pick.first);
      OdDbEntityPtr second = OdDbEntity::cast(yardrings::in(in, pick.second).openObject());
      ASSERT_FALSE(second.isNull());
      EXPECT_EQ(TZBarEdit::acceptSecondBar(second.get(), &first), pick.taken)
          << OdUInt64(pick.first.getHandle()) << " " << OdUInt64(pick.second.getHandle());
    }
  };
  check(db, "as placed");
  OdDbDatabasePtr back = yardrings::readBack(db);
  check(back.get(), "read back");
  yardrings::joinAndUndo(a, loose);
  check(db, "after U of a join");
}
