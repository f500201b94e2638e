// The bars that follow an edit: a reshaped mark's other bars moved with the edited one, the bar put back
// onto its saved shape when the sheet is left, the scheme edit that keeps its bars, and the change commands'
// target and pick.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "YardDefinitions.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarYardDefinition.h"
#include "edit_scene.h"
#include "module_log.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

extern "C" void AnchorChangeItem_cmd();
extern "C" void LengthChangeItem_cmd();
extern "C" void LengthChangeScheme();
extern "C" void RingOverlap();

namespace {

class EditFollow : public ModuleScene {
protected:
  void SetUp() override {
    ModuleScene::SetUp();
    ovhost::scriptClear();
  }
  OdDbObjectId placed(const OdDbObjectId& definition, const OdGePoint3d& at,
                      const OdGeVector3d& x = OdGeVector3d::kXAxis, const OdGeVector3d& y = OdGeVector3d::kYAxis) {
    const OdDbObjectId id = reference(definition, home);
    YlRcBarReferencePtr bar = YlRcBarReference::cast(id.safeOpenObject(OdDb::kForWrite));
    bar->setCoordSystem(x, y, x.crossProduct(y), false);
    bar->setInsPoint(at);
    return id;
  }
  static YlRcBarReferencePtr bar(const OdDbObjectId& id) { return YlRcBarReference::cast(id.safeOpenObject()); }
  enum class Kind { kPlain, kBinder, kSpatial };
  // A straight 2 m bar of diameter d of the kind, outside the drawing.
  static YlRcBarDefinitionPtr straight(Kind kind, double d) {
    YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {2, 0, 0}}, d);
    if (kind == Kind::kBinder) return YlRcBarDefinitionPtr(new YlRcBarDefinitionBinder(*plain, u"1"), kOdRxObjAttach);
    if (kind == Kind::kSpatial)
      return YlRcBarDefinitionPtr(new YlRcBarDefinitionSpatial(*plain, u"1"), kOdRxObjAttach);
    return plain;
  }
  static std::string text(const OdString& s) { return win::utf16ToUtf8(s.c_str()); }
  static std::string className(const OdDbObjectId& id) {
    return text(id.openObject(OdDb::kForRead, true)->isA()->name());
  }
  std::vector<int32_t> barList() const { return ListedMarks(YlRcBarItems(db())); }
  std::vector<int32_t> yardList() const { return ListedMarks(YlRcBarYardItems(db())); }
  std::string yardKey(const OdDbObjectId& id) const { return YardKeyOf(db(), id); }
  static std::string numberOf(const OdDbObjectId& id) {
    return text(YlRcBarDefinition::cast(id.openObject(OdDb::kForRead, true))->getNrItem());
  }
  // A yard mark of straight 2 m bars of diameter d (a base of its own) and its bars in side views of an
  // element away from the origin.
  void yardBars(int32_t number, double d, int count, OdDbObjectId& yard, OdDbObjectId& base,
                std::vector<OdDbObjectId>& bars, Kind kind = Kind::kPlain) {
    ASSERT_EQ(AppendYardDefinition(straight(kind, d), &number, &yard, &base, true, 1.0, 0), YardRequest::kFiled);
    for (int i = 0; i < count; ++i)
      bars.push_back(placed(yard, OdGePoint3d(8000 + 500.0 * i, 3000, 1000), OdGeVector3d::kXAxis,
                            OdGeVector3d::kZAxis));
  }
  // A live segment step on the bar as the edit takes it: the bar read, its definition's copy saved, then its
  // end dragged 1 m along it.
  void stepOn(const OdDbObjectId& edited, BarEditWork& work) {
    ASSERT_TRUE(ReadBarGeometry(work.verticesBefore, work, edited, true));
    ASSERT_TRUE(SaveDefinitionCopy(edited));
    YlRcBarReferencePtr open = YlRcBarReference::cast(edited.safeOpenObject(OdDb::kForWrite));
    ASSERT_EQ(open->moveGripPointsAt(OdIntArray({1}), OdGeVector3d(1000, 0, 0)), eOk);
  }
};

TEST_F(EditFollow, TheOtherBarsOfAReshapedMarkFollowTheEditedOne) {
  const OdDbObjectId five = dictMark(5, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId reshaped = dictMark(6, {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId edited = placed(five, {0, 0, 0});
  const OdDbObjectId others[] = {placed(five, {0, 1, 0}), placed(five, {0, 2, 0}),
                                 placed(five, {5, 5, 0}, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis)};
  BarEditWork work;
  ASSERT_TRUE(ReadBarGeometry(work.verticesBefore, work, edited, true));
  // The edited bar took the reshaped definition and moved by (1, 0, 0).
  {
    YlRcBarReferencePtr e = YlRcBarReference::cast(edited.safeOpenObject(OdDb::kForWrite));
    e->setBarDefinitionId(reshaped, false);
    e->setInsPoint({1, 0, 0});
  }
  OdDbObjectId movedTo;
  ASSERT_TRUE(MoveReferencesToDefinition(edited, work, 5, nullptr, &movedTo));
  EXPECT_EQ(movedTo, reshaped);
  const OdGePoint3d expected[] = {{1, 1, 0}, {1, 2, 0}, {5, 6, 0}};  // the last bar's x axis is +Y
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar(others[i])->getBarDefinitionId(), reshaped) << i;
    EXPECT_TRUE(bar(others[i])->getInsPoint(0).isEqualTo(expected[i])) << i;
  }
  // The old definition goes, the reshaped one takes the mark.
  EXPECT_TRUE(erased(five));
  EXPECT_EQ(markOf(reshaped), u"5");
  // Nothing moves when the edited bar kept its definition.
  BarEditWork same;
  ASSERT_TRUE(ReadBarGeometry(same.verticesBefore, same, edited, true));
  EXPECT_TRUE(MoveReferencesToDefinition(edited, same, 5, nullptr, nullptr));
  EXPECT_TRUE(bar(others[0])->getInsPoint(0).isEqualTo({1, 1, 0}));
}

TEST_F(EditFollow, TheSheetLeftPutsTheSavedShapeBack) {
  const OdDbObjectId five = dictMark(5, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId a = placed(five, {0, 0, 0}), b = placed(five, {0, 1, 0});
  BarEditWork work;
  ASSERT_TRUE(ReadBarGeometry(work.verticesBefore, work, a, true));
  // The segment step changed the bar live; the copy holds its shape before.
  YlRcBarDefinitionPtr before = makeBar({{0, 0, 0}, {3, 0, 0}});
  EditState().savedDefinition = new YlRcBarDefinition(*before, u"5");
  {
    YlRcBarReferencePtr moved = YlRcBarReference::cast(a.safeOpenObject(OdDb::kForWrite));
    moved->setInsPoint({4, 4, 0});
  }
  OdDbObjectId restored = five;
  ASSERT_TRUE(RestoreSavedDefinition(restored));
  work.definitionId = restored;
  ASSERT_TRUE(RestorePlacement(a, work));
  EXPECT_NE(restored, five);
  EXPECT_TRUE(erased(five));
  EXPECT_EQ(markOf(restored), u"5");
  EXPECT_EQ(bar(a)->getBarDefinitionId(), restored);
  EXPECT_EQ(bar(b)->getBarDefinitionId(), restored);
  EXPECT_TRUE(bar(a)->getInsPoint(0).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_EQ(EditState().savedDefinition, nullptr);
  OdDbObjectId zero;
  EXPECT_NE(GetBarDefinitionIdByName(u"0", zero), 0);  // no definition "0" is left

  // A definition "0" in the way: nothing is restored.
  const OdDbObjectId blocking = dictMark(0, {{0, 0, 0}, {7, 0, 0}});
  ASSERT_EQ(GetBarDefinitionIdByName(u"0", zero), 0);
  EditState().savedDefinition = new YlRcBarDefinition(*before, u"5");
  OdDbObjectId again = restored;
  EXPECT_FALSE(RestoreSavedDefinition(again));
  EXPECT_EQ(again, restored);
  EXPECT_FALSE(erased(restored));
  (void)blocking;
}

// The sheet left after a segment step took a bar of a running-metre mark onto a shape of its own: the bar goes
// back onto its yard and its old shape, of its class, under its number and dictionary key, the yard the step
// made goes, and the counts, the schedule's metres and both mark lists are as before the step; the yard's other
// bar stays where it was. U and REDO give each state back whole. The step's yard kept counting a bar that was
// not there, and the bars came back on a plain mark; a yard reshaped in place came back a plain yard under the
// next yard number, and its erase took its base's mark off the bar list.
TEST_F(EditFollow, TheSheetLeftPutsAYardBarBackOnItsYard) {
  const struct {
    const char* what;
    int bars;
  } kCases[] = {{"one of two bars", 2}, {"the yard's only bar", 1}};
  const struct {
    const char* what;
    Kind kind;
  } kKinds[] = {{"plain", Kind::kPlain}, {"binder", Kind::kBinder}, {"spatial", Kind::kSpatial}};
  int32_t next = 70;
  for (const auto& k : kKinds)
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(k.what) + ", " + c.what);
      OdDbObjectId yard, base;
      std::vector<OdDbObjectId> bars;
      next += 10;
      ASSERT_NO_FATAL_FAILURE(yardBars(next, 0.006 + 0.002 * (next - 70) / 10, c.bars, yard, base, bars, k.kind));
      const OdDbObjectId edited = bars[0];
      ASSERT_EQ(YardCountOf(base, yard), c.bars);
      const double metres = BaseMetresOf(base);
      const std::string yardMark = numberOf(yard), yardClass = className(yard);
      const std::vector<int32_t> barMarks = barList(), yardMarks = yardList();
      const OdGePoint3d at = bar(edited)->getInsPoint(0);
      db()->startUndoRecord();
      BarEditWork work;
      ASSERT_NO_FATAL_FAILURE(stepOn(edited, work));
      // One of two bars leaves for a yard of its own; the only bar reshapes its yard in place.
      const OdDbObjectId stepped = bar(edited)->getBarDefinitionId();
      ASSERT_EQ(stepped == yard, c.bars == 1);
      // The sheet left, as the edit entry puts the bar back.
      OdDbObjectId restored = work.definitionId;
      ASSERT_TRUE(RestoreSavedDefinition(restored));
      work.definitionId = restored;
      ASSERT_TRUE(RestorePlacement(edited, work));
      const OdDbObjectId back = bar(edited)->getBarDefinitionId();
      const auto asBefore = [&](const char* when) {
        SCOPED_TRACE(when);
        YlRcBarYardDefinitionPtr onYard =
            YlRcBarYardDefinition::cast(bar(edited)->getBarDefinitionId().openObject());
        ASSERT_FALSE(onYard.isNull());
        EXPECT_EQ(onYard->resolvedBaseId(), base);
        EXPECT_EQ(className(onYard->objectId()), yardClass);
        EXPECT_EQ(numberOf(onYard->objectId()), yardMark);
        EXPECT_EQ(yardKey(onYard->objectId()), yardMark);
        EXPECT_EQ(barList(), barMarks);
        EXPECT_EQ(yardList(), yardMarks);
        EXPECT_EQ(YardCountOf(base, onYard->objectId()), c.bars);
        for (const OdDbObjectId& other : bars) EXPECT_EQ(bar(other)->getBarDefinitionId(), onYard->objectId());
        if (stepped != onYard->objectId()) EXPECT_EQ(YardCountOf(base, stepped), -1);
        EXPECT_DOUBLE_EQ(BaseMetresOf(base), metres);
        EXPECT_TRUE(bar(edited)->getInsPoint(0).isEqualTo(at));
        OdDbObjectId zero;
        EXPECT_NE(GetBarDefinitionIdByName(u"0", zero), 0);
      };
      asBefore("left");
      db()->undo();
      asBefore("U");
      EXPECT_EQ(bar(edited)->getBarDefinitionId(), yard);
      db()->redo();
      asBefore("REDO");
      EXPECT_EQ(bar(edited)->getBarDefinitionId(), back);
    }
}

// The copy a step saves and the yard filed of a yard's copy keep the class, for every kind and its yard; a ring
// stands for the kinds with fields of their own. The copy of a yard was a plain definition, the yard filed of a
// binder, spatial or ring yard's copy a plain yard.
TEST_F(EditFollow, CopiesAndTheYardsFiledOfThemKeepTheirClass) {
  const struct {
    const char* what;
    std::function<YlRcBarDefinitionPtr()> make;
    OdRxClass* yardClass;
  } kCases[] = {
      {"plain", [] { return straight(Kind::kPlain, 0.02); }, YlRcBarYardDefinition::desc()},
      {"binder", [] { return straight(Kind::kBinder, 0.022); }, YlRcBarYardDefinitionBinder::desc()},
      {"spatial", [] { return straight(Kind::kSpatial, 0.024); }, YlRcBarYardDefinitionSpatial::desc()},
      {"ring",
       [] {
         return YlRcBarDefinitionPtr(new YlRcBarDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 3.0, 0, 0, nullptr,
                                                               nullptr, 0.0, 0.0, 0.026, u"B500B", 0.0, u"1", 0, 0,
                                                               true, -1, 0, u"TT12;ring", -1.0, -1.0),
                                     kOdRxObjAttach);
       },
       YlRcBarYardDefinitionRing::desc()},
  };
  int32_t number = 200;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const YlRcBarDefinitionPtr source = c.make();
    const YlRcBarDefinitionPtr plainCopy(CopyDefinitionOfKind(*source, u"0"), kOdRxObjAttach);
    ASSERT_FALSE(plainCopy.isNull());
    EXPECT_EQ(plainCopy->isA(), source->isA());
    OdDbObjectId yard, again;
    int32_t mark = ++number;
    ASSERT_EQ(AppendYardDefinition(source, &mark, &yard, nullptr, true, 1.0, 0), YardRequest::kFiled);
    EXPECT_EQ(className(yard), text(c.yardClass->name()));
    YlRcBarDefinitionPtr yardCopy(CopyDefinitionOfKind(*YlRcBarDefinition::cast(yard.openObject()), u"0"),
                                  kOdRxObjAttach);
    ASSERT_FALSE(yardCopy.isNull());
    EXPECT_EQ(yardCopy->isA(), c.yardClass);
    ASSERT_EQ(AppendYardDefinition(yardCopy, &mark, &again, nullptr, false, 1.0, 0), YardRequest::kFiled);
    EXPECT_EQ(className(again), text(c.yardClass->name()));
  }
}

// A yard no base lists (its base gone) has none to go back under: nothing is restored, and no definition "0" is
// left in either dictionary.
TEST_F(EditFollow, TheSheetLeftPutsNoYardWithoutABaseBack) {
  YlRcBarYardDefinitionPtr lone(new YlRcBarYardDefinition(*makeBar({{0, 0, 0}, {2, 0, 0}}), u"3"), kOdRxObjAttach);
  lone->appendFormworkCut(home);
  ASSERT_EQ(lone->appendToDatabase(nullptr, nullptr, nullptr, nullptr, true), 0);
  const OdDbObjectId yard = lone->objectId();
  lone.release();
  const OdDbObjectId edited = placed(yard, OdGePoint3d(8000, 3000, 1000), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  ASSERT_TRUE(YlRcBarYardDefinition::cast(yard.openObject())->resolvedBaseId().isNull());
  const std::vector<int32_t> barMarks = barList(), yardMarks = yardList();
  BarEditWork work;
  ASSERT_NO_FATAL_FAILURE(stepOn(edited, work));
  OdDbObjectId restored = work.definitionId;
  EXPECT_FALSE(RestoreSavedDefinition(restored));
  EXPECT_EQ(restored, work.definitionId);
  DiscardSavedDefinition();
  OdDbObjectId zero;
  EXPECT_NE(GetBarDefinitionIdByName(u"0", zero), 0);
  EXPECT_NE(GetBarDefinitionIdByName(u"0", zero, YlRcBarDefinition::m_barYardDefDictName), 0);
  EXPECT_EQ(barList(), barMarks);
  EXPECT_EQ(yardList(), yardMarks);
}

// The sheet left after a segment step on the only bar of a binder or spatial mark: the mark comes back of its
// class under its number, the bar list as before the step. It came back a plain mark.
TEST_F(EditFollow, TheSheetLeftPutsAMarkBackOfItsClass) {
  int32_t number = 40;
  for (const Kind kind : {Kind::kBinder, Kind::kSpatial}) {
    SCOPED_TRACE(kind == Kind::kBinder ? "binder" : "spatial");
    YlRcBarDefinitionPtr shape = straight(kind, 0.01);
    const std::u16string mark = win::format(u"%d", ++number);
    shape->setNrItemSimple(mark.c_str());
    shape->appendFormworkCut(home);
    OdDbObjectId filed;
    ASSERT_EQ(YlRcBarItems(db()).mergeDef(shape.get(), filed), 0);
    const std::string markClass = className(filed);
    const OdDbObjectId edited =
        placed(filed, OdGePoint3d(8000, 3000, 1000), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    const std::vector<int32_t> barMarks = barList();
    db()->startUndoRecord();
    BarEditWork work;
    ASSERT_NO_FATAL_FAILURE(stepOn(edited, work));
    OdDbObjectId restored = work.definitionId;
    ASSERT_TRUE(RestoreSavedDefinition(restored));
    work.definitionId = restored;
    ASSERT_TRUE(RestorePlacement(edited, work));
    const auto asBefore = [&](const char* when) {
      SCOPED_TRACE(when);
      const OdDbObjectId now = bar(edited)->getBarDefinitionId();
      EXPECT_EQ(className(now), markClass);
      EXPECT_EQ(markOf(now), mark);
      EXPECT_EQ(barList(), barMarks);
    };
    asBefore("left");
    db()->undo();
    asBefore("U");
    db()->redo();
    asBefore("REDO");
  }
}

// A whole-mark step took one bar of a running-metre mark onto a yard of the new shape; the yard's other bars
// follow it there and are counted there, and the yard they left goes with its last, its number off the yard
// list; the new yard keeps its number and key, the base its mark on the bar list. U and REDO give each state
// back whole. The followers came uncounted: the new yard counted one bar of several; the new yard's key took
// the base's mark, and the yard left took that mark off the bar list.
TEST_F(EditFollow, TheOtherBarsOfAReshapedYardFollowAndAreCountedThere) {
  int32_t next = 90;
  for (const int bars : {2, 3}) {
    SCOPED_TRACE(bars);
    const int32_t number = next += 2;
    OdDbObjectId yard, base;
    std::vector<OdDbObjectId> placedBars;
    ASSERT_NO_FATAL_FAILURE(yardBars(number, 0.012 + 0.002 * bars, bars, yard, base, placedBars));
    const OdDbObjectId edited = placedBars[0];
    const double metres = BaseMetresOf(base);
    const std::string yardMark = numberOf(yard);
    const std::vector<int32_t> barMarks = barList(), yardMarks = yardList();
    db()->startUndoRecord();
    BarEditWork work;
    // The step takes the bar onto a yard of its own.
    ASSERT_NO_FATAL_FAILURE(stepOn(edited, work));
    const OdDbObjectId stepped = bar(edited)->getBarDefinitionId();
    ASSERT_NE(stepped, yard);
    const std::string steppedMark = numberOf(stepped);
    ASSERT_TRUE(MoveReferencesToDefinition(edited, work, number, nullptr, nullptr));
    DiscardSavedDefinition();
    // The yard left takes its number off the yard list, the stepped yard's stays; the base's mark stays.
    std::vector<int32_t> yardsAfter;
    for (const int32_t m : yardMarks)
      if (m != std::stoi(yardMark)) yardsAfter.push_back(m);
    yardsAfter.push_back(std::stoi(steppedMark));
    std::sort(yardsAfter.begin(), yardsAfter.end());
    const auto followed = [&](const char* when) {
      SCOPED_TRACE(when);
      for (const OdDbObjectId& b : placedBars) EXPECT_EQ(bar(b)->getBarDefinitionId(), stepped);
      EXPECT_EQ(YardCountOf(base, stepped), bars);
      EXPECT_EQ(YardCountOf(base, yard), -1);
      EXPECT_TRUE(erased(yard));
      EXPECT_DOUBLE_EQ(BaseMetresOf(base), metres * 1.5);
      EXPECT_EQ(numberOf(stepped), steppedMark);
      EXPECT_EQ(yardKey(stepped), steppedMark);
      EXPECT_EQ(barList(), barMarks);
      EXPECT_EQ(yardList(), yardsAfter);
    };
    followed("followed");
    db()->undo();
    for (const OdDbObjectId& b : placedBars) EXPECT_EQ(bar(b)->getBarDefinitionId(), yard);
    EXPECT_EQ(YardCountOf(base, yard), bars);
    EXPECT_FALSE(erased(yard));
    EXPECT_DOUBLE_EQ(BaseMetresOf(base), metres);
    EXPECT_EQ(yardKey(yard), yardMark);
    EXPECT_EQ(barList(), barMarks);
    EXPECT_EQ(yardList(), yardMarks);
    db()->redo();
    followed("REDO");
  }
}

// Runs body inside a host command of that name.
void during(const char16_t* command, std::function<void()> body) {
  static std::function<void()>* current = nullptr;
  current = &body;
  odedRegCmds()->addCommand(u"EDIT_FOLLOW_TEST", command, command, 0, [](OdEdCommandContext*) { (*current)(); });
  EXPECT_TRUE(ovhost::runCommand(command));
  odedRegCmds()->removeGroup(u"EDIT_FOLLOW_TEST");
  current = nullptr;
}

TEST_F(EditFollow, InTheSchemeEditANewMarkLeavesTheBarsOnTheirDefinition) {
  // A free-length mark is never matched to an equal shape: its edited copy comes as a new mark.
  YlRcBarDefinitionPtr free = makeBar({{0, 0, 0}, {1, 0, 0}});
  free->setNrItemSimple(u"5");
  free->setFreeLengthItem(true);
  free->appendFormworkCut(home);
  OdDbObjectId five;
  ASSERT_EQ(YlRcBarItems(db()).mergeDef(free.get(), five), 0);
  const OdDbObjectId a = placed(five, {0, 0, 0}), b = placed(five, {0, 1, 0});
  const int32_t candidate = FirstFreeItemNumber() + 1;
  BarEditParams params;
  BarEditWork work;
  FillEditParams(list({a}), 4, params, work, false);
  work.untouched = params;
  during(u"YLRCBARSUMMARYEDIT", [&] { ChangeRefItems(params, work, list({a})); });
  EXPECT_EQ(bar(a)->getBarDefinitionId(), five);
  EXPECT_EQ(bar(b)->getBarDefinitionId(), five);
  EXPECT_FALSE(erased(five));
  OdDbObjectId left;
  if (GetBarDefinitionIdByNumber(candidate, left) == 0) EXPECT_TRUE(erased(left));
}

// The change commands pick in the host's current document.
class ChangeCommand : public ::testing::Test {
protected:
  static void SetUpTestSuite() { odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false); }
  void SetUp() override {
    dialogs = LoadLibraryW(win::utf8ToUtf16(std::string(EDIT_TEST_MODS) + "/full/PvReoEdit.dll").c_str());
    ASSERT_NE(dialogs, nullptr);
    procOf<void (*)()>(dialogs, "EditDlg_Clear")();
    procOf<void (*)(int32_t)>(dialogs, "EditDlg_SetAnswer")(-1);
    ovhost::scriptClear();
    YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}});
    definition->setNrItemSimple(u"5");
    ASSERT_EQ(YlRcBarItems(doc.get()).mergeDef(definition.get(), five), 0);
  }
  void TearDown() override {
    sds_sssetfirst(nullptr, nullptr);
    ovhost::scriptClear();
    if (dialogs) FreeLibrary(dialogs);
  }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = doc.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId bar(const OdGeVector3d& y) {
    YlRcBarReferencePtr made = YlRcBarReference::createObject();
    made->barDefinitionId = five;
    made->setCoordSystem(OdGeVector3d::kXAxis, y, OdGeVector3d::kXAxis.crossProduct(y), false);
    const OdDbObjectId id = append(made.get());
    made.release();
    return id;
  }
  void pickFirst(std::initializer_list<OdDbObjectId> ids) {
    sds_name set = {0, 0};
    bool first = true;
    for (const OdDbObjectId& id : ids) {
      sds_name entity;
      ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
      ASSERT_EQ(sds_ssadd(entity, first ? nullptr : set, set), RTNORM);
      first = false;
    }
    ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
    sds_ssfree(set);
  }
  std::vector<std::string> dialogCalls() { return takeModuleLog(dialogs, "EditDlg_Log", "EditDlg_Clear"); }

  ScratchDocument doc;
  OdDbObjectId five;
  HMODULE dialogs = nullptr;
};

TEST_F(ChangeCommand, WhatTheCommandsTake) {
  const OdDbObjectId flat = bar(OdGeVector3d::kYAxis), upright = bar(OdGeVector3d::kZAxis);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint({1, 1, 0});
  const OdDbObjectId lineId = append(line.get());
  line.release();
  struct Case {
    const char* what;
    OdDbObjectId id;
    bool inPlane, taken;
  } cases[] = {
      {"a bar in the UCS plane, length", flat, true, true},
      {"a bar off the plane, length", upright, true, false},
      {"a bar off the plane, anchors", upright, false, true},
      {"a line", lineId, false, false},
      {"nothing", OdDbObjectId(), false, false},
  };
  for (const Case& k : cases) EXPECT_EQ(IsChangeTarget(k.id, k.inPlane), k.taken) << k.what;

  // Pick-first of one bar: the anchorage dialog at once, no prompt (an empty script would cancel it).
  pickFirst({flat});
  AnchorChangeItem_cmd();
  std::vector<std::string> calls = dialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("AnchorDlg ", 0), 0u);
  // Pick-first of two: the prompt asks; a line is refused and asked again, then the bar is taken.
  pickFirst({flat, upright});
  ovhost::scriptAppend(u"#" + std::u16string(lineId.getHandle().ascii().c_str()) + u"\n#" +
                       std::u16string(upright.getHandle().ascii().c_str()) + u"\n");
  AnchorChangeItem_cmd();
  EXPECT_EQ(dialogCalls().size(), 1u);
  EXPECT_TRUE(ovhost::scriptExhausted());
  // Escape at the prompt ends the command; a bar off the plane is refused for the length.
  sds_sssetfirst(nullptr, nullptr);
  AnchorChangeItem_cmd();
  pickFirst({upright});
  LengthChangeItem_cmd();
  EXPECT_TRUE(dialogCalls().empty());
  LengthChangeScheme();
  RingOverlap();
}

}  // namespace
