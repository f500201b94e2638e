// Running-metre marks: a shape filed as a yard definition under a base definition made, chosen in the
// selection dialog or joined; the coefficient; yard kinds by source; refiling an edited yard bar; a yard's
// number on the mark lists.
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "LMItemsList.h"
#include "ProcAddress.h"
#include "YardDefinitions.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "bar_dialogs.h"
#include "ui/controls.h"
#include "variants_env.h"
#include "yard_rings.h"
#include "win/module.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The running-metre dialogs of the bar dialog library, answered in turn from a queue: the mark selection
// (template 185) takes the row of the mark answered and keeps the marks its list showed; the equal mark's
// warning (template 184) takes OK for 1 and Cancel for 2. A dialog that finds the queue empty is cancelled.
class Dialogs {
public:
  Dialogs()
      : m_user({185, 184}, [this](HWND dialog, std::u16string& block) { return take(dialog, block); }) {}
  void answer(std::initializer_list<int32_t> answers) { m_answers.assign(answers.begin(), answers.end()); }
  int32_t asked() const { return m_user.shown(); }
  std::vector<int32_t> listed() const { return m_listed; }

private:
  bool take(HWND dialog, std::u16string& block) {
    if (m_answers.empty()) return false;
    const int32_t answer = m_answers.front();
    m_answers.erase(m_answers.begin());
    if (ui::dialogTemplateId(dialog) == 184) {
      block = answer == 1 ? u"ok" : u"cancel";
      return true;
    }
    const HWND list = ::GetDlgItem(dialog, 1317);
    m_listed.clear();
    int row = -1;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[20] = {};
      LVITEMW item{};
      item.iSubItem = 0;
      item.pszText = text;
      item.cchTextMax = 20;
      ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      m_listed.push_back(std::stoi(win::utf16ToUtf8(text)));
      if (m_listed.back() == answer) row = i;
    }
    if (row < 0) return false;
    block = win::format(u"select 1317 %d\nok", row);
    return true;
  }

  BarDialogs m_library;
  DialogAnswers m_user;
  std::vector<int32_t> m_answers;
  std::vector<int32_t> m_listed;
};

YlRcBarBaseDefinitionPtr baseOf(int32_t mark) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) return YlRcBarBaseDefinitionPtr();
  return YlRcBarBaseDefinition::cast(id.openObject());
}

int32_t file(const YlRcBarDefinitionPtr& source, int32_t mark, OdDbObjectId* yard = nullptr, double koef = 1.0,
             int32_t* markOut = nullptr) {
  OdDbObjectId yardId, baseId;
  const int32_t result = AppendYardDefinition(source, &mark, &yardId, &baseId, true, koef, 1);
  if (yard) *yard = yardId;
  if (markOut) *markOut = mark;
  return result;
}

}  // namespace

TEST(YardMarks, ANewMarkThenJoiningItWithoutDialog) {
  ScratchDrawing drawing;
  Dialogs dialogs;
  dialogs.answer({});
  OdDbObjectId first, second;
  EXPECT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 5, &first), 1);
  EXPECT_EQ(file(makeBar({{0, 0, 0}, {3, 0, 0}}, 0.012), 5, &second), 1);
  EXPECT_EQ(dialogs.asked(), 0);
  YlRcBarBaseDefinitionPtr base = baseOf(5);
  ASSERT_FALSE(base.isNull());
  const OdArray<YlRcDefToYard> members = base->getDefArray();
  ASSERT_EQ(members.length(), 2u);
  EXPECT_EQ(members[0].yardId, first);
  EXPECT_EQ(members[1].yardId, second);
  EXPECT_EQ(OdString(YlRcBarYardDefinition::cast(first.openObject())->nrItem), u"1");
  EXPECT_EQ(OdString(YlRcBarYardDefinition::cast(second.openObject())->nrItem), u"2");
  EXPECT_EQ(YlRcBarYardDefinition::cast(second.openObject())->getBaseId(), base->objectId());
}

TEST(YardMarks, TheSelectionDialogListsCandidatesAndTheNewBar) {
  for (int32_t choice : {5, 7}) {
    ScratchDrawing drawing;
    Dialogs dialogs;
    dialogs.answer({});
    ASSERT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 5), 1);
    // Keeping the new mark is then asked about the equal (empty) running-metre mark 5: keep it too.
    dialogs.answer({choice, 2});
    int32_t mark = 0;
    EXPECT_EQ(file(makeBar({{0, 0, 0}, {3, 0, 0}}, 0.012), 7, nullptr, 1.0, &mark), 1);
    EXPECT_EQ(dialogs.listed(), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(mark, choice);
    EXPECT_EQ(baseOf(5)->getDefArray().length(), choice == 5 ? 2u : 1u);
    EXPECT_EQ(baseOf(7).isNull(), choice == 5);
  }
}

TEST(YardMarks, AMarkOfAnotherDiameterRefusesTheBar) {
  ScratchDrawing drawing;
  Dialogs dialogs;
  dialogs.answer({});
  ASSERT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.016), 5), 1);
  EXPECT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 5), -2);
  EXPECT_EQ(baseOf(5)->getDefArray().length(), 1u);
  EXPECT_DOUBLE_EQ(baseOf(5)->getBarDiameter(), 0.016);
}

TEST(YardMarks, CoefficientAndYardMarkZero) {
  struct Case {
    double koef, stored;
  } cases[] = {{1.0005, 1.0005}, {0.99, 1.0}, {2.0, 2.0}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    ASSERT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 5, nullptr, c.koef), 1);
    EXPECT_DOUBLE_EQ(baseOf(5)->getBaseKoef(), c.stored) << c.koef;
  }
  ScratchDrawing drawing;
  OdDbObjectId yard;
  ASSERT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 0, &yard), 1);
  EXPECT_EQ(OdString(YlRcBarYardDefinition::cast(yard.openObject())->nrItem), u"0");
}

TEST(YardMarks, RingsAndSpringsBecomeTheirYardKinds) {
  NoMinimumLength noMinimum;
  ScratchDrawing drawing;
  OdDbObjectId ring, spring;
  ASSERT_EQ(file(makeRing(0.4, kPi), 5, &ring), 1);
  ASSERT_EQ(file(makeSpring(0.4, {0.1}, {0.3}), 5, &spring), 1);
  EXPECT_TRUE(ring.openObject()->isA() == YlRcBarYardDefinitionRing::desc());
  YlRcBarYardDefinitionSpringPtr yardSpring = YlRcBarYardDefinitionSpring::cast(spring.openObject());
  ASSERT_FALSE(yardSpring.isNull());
  EXPECT_EQ(yardSpring->getPitchArray(), OdArray<double>({0.1}));
  EXPECT_DOUBLE_EQ(YlRcBarYardDefinitionRing::cast(ring.openObject())->ringDiameter, 0.4);
}

TEST(YardMarks, CreatingNeedsTwoVerticesAndLeavesNoTemporaryBar) {
  ScratchDrawing drawing;
  auto create = [](YlRcBarVertexArray& v, int32_t mark) {
    OdDbObjectId yard, base;
    return CreateYardBarDefinition(&mark, &yard, &base, true, &v, nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, 0.012,
                                   u"B500B", 0.0, 0.0, 0.0, 0, -1, true, -1.0, -1.0, 0, 1.0, nullptr, nullptr);
  };
  YlRcBarVertexArray one = vertexArray({{0, 0, 0}});
  EXPECT_EQ(create(one, 5), -1);
  YlRcBarVertexArray two = vertexArray({{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(create(two, 5), 1);
  EXPECT_EQ(baseOf(5)->getDefArray().length(), 1u);
  OdDbObjectId temporary;
  EXPECT_NE(GetBarDefinitionIdByNumber(1, temporary), 0);  // the temporary mark "1" never stayed
}

TEST(YardMarks, RefilingAnEditedYardBar) {
  struct Case {
    double length, diameter;
    bool refiled;
    // false: the edit matched a mark already in the drawing, which must outlive the refiling.
    bool madeByEdit;
  } cases[] = {{2.0, 0.012, false, true}, {3.0, 0.012, true, true}, {3.0, 0.016, false, true},
               {3.0, 0.012, true, false}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    OdDbObjectId old;
    ASSERT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 5, &old), 1);
    // The edit's temporary copy of the yard definition with the new shape.
    const OdGePoint3dArray points({OdGePoint3d(0, 0, 0), OdGePoint3d(c.length, 0, 0)});
    YlRcBarYardDefinitionPtr edited(
        new YlRcBarYardDefinition(*YlRcBarYardDefinition::cast(old.openObject()), u"0", &points), kOdRxObjAttach);
    edited->barDiameter = c.diameter;
    edited->solveBar(true, false);
    const OdDbObjectId editedId = drawing.get()->addOdDbObject(edited.get());
    edited.release();
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = old;
    RefileYardDefinition(editedId, old, bar.get(), c.madeByEdit);
    // The old yard's one bar left it: the yard goes, as with its last bar's erase.
    const OdArray<YlRcDefToYard> members = baseOf(5)->getDefArray();
    ASSERT_EQ(members.length(), 1u) << c.length;
    EXPECT_EQ(bar->barDefinitionId == old, !c.refiled);
    EXPECT_EQ(editedId.openObject(OdDb::kForRead, true)->isErased(), c.refiled && c.madeByEdit);
    EXPECT_EQ(old.isErased(), c.refiled);
    EXPECT_EQ(members[0].count, 1);
    EXPECT_EQ(bar->barDefinitionId, members[0].yardId);
  }
}

// A yard made for placing is filed with no count, and bars placed in no cut add none: the erase of the
// last of them takes the yard off its base, which then lists no yard; U gives back the bar and the yard.
TEST(YardMarks, AMadeYardGoesWithItsLastBarInNoCut) {
  ScratchDrawing drawing;
  Dialogs dialogs;
  dialogs.answer({});
  YlRcBarVertexArray vertices = vertexArray({{0, 0, 0}, {2, 0, 0}});
  int32_t mark = 5;
  OdDbObjectId yardId, baseId;
  ASSERT_EQ(CreateYardBarDefinition(&mark, &yardId, &baseId, true, &vertices, nullptr, nullptr, nullptr, nullptr, 0.0,
                                    0.0, 0.012, u"B500B", 0.0, 0.0, 0.0, 0, -1, true, -1.0, -1.0, 0, 1.0, nullptr,
                                    nullptr),
            1);
  OdDbObjectId bars[2];
  for (OdDbObjectId& id : bars) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = yardId;
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(bar.get());
  }
  const auto erased = [](OdDbObjectId id) { return id.openObject(OdDb::kForRead, true)->isErased(); };
  const auto listed = [&] { return YlRcBarBaseDefinition::cast(baseId.openObject())->getDefArray().length(); };
  ASSERT_EQ(listed(), 1u);
  bars[0].openObject(OdDb::kForWrite)->erase(true);
  EXPECT_FALSE(erased(yardId));
  drawing.get()->startUndoRecord();
  bars[1].openObject(OdDb::kForWrite)->erase(true);
  EXPECT_TRUE(erased(yardId));
  EXPECT_EQ(listed(), 0u);
  drawing.get()->undo();
  EXPECT_FALSE(erased(bars[1]));
  EXPECT_FALSE(erased(yardId));
  EXPECT_EQ(listed(), 1u);
}

// A yard ring read back files no base: an edit of one of its bars files the new shape under the base
// listing the ring all the same, and the bar takes the new yard ring. It kept the temporary shape before.
TEST(YardMarks, RefilingAnEditedBarOfAYardRingReadBack) {
  ScratchDrawing drawing;
  OdDbObjectId old;
  ASSERT_EQ(file(makeRing(0.4, 2 * kPi), 5, &old), 1);
  OdDbDatabasePtr back = yardrings::readBack(drawing.get());
  OdDbDatabase* previous = hostDatabase();
  oddbHostAppServices()->setWorkingDatabase(back.get());
  const OdDbObjectId oldBack = yardrings::in(back.get(), old);
  ASSERT_TRUE(YlRcBarYardDefinition::cast(oldBack.openObject())->getBaseId().isNull());
  YlRcBarDefinitionRingPtr edited = makeRing(0.5, 2 * kPi);
  edited->solveBar(true, false);
  const OdDbObjectId editedId = back->addOdDbObject(edited.get());
  edited.release();
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = oldBack;
  RefileYardDefinition(editedId, oldBack, bar.get());
  YlRcBarYardDefinitionPtr refiled = YlRcBarYardDefinition::cast(bar->barDefinitionId.openObject());
  const YlRcBarBaseDefinitionPtr base = baseOf(5);
  oddbHostAppServices()->setWorkingDatabase(previous);
  ASSERT_FALSE(refiled.isNull());
  EXPECT_NE(refiled->objectId(), oldBack);
  ASSERT_FALSE(base.isNull());
  EXPECT_EQ(refiled->resolvedBaseId(), base->objectId());
  EXPECT_TRUE(editedId.openObject(OdDb::kForRead, true)->isErased());
}

// A yard goes with the last of its bars: its own number leaves the yard list, its base's mark stays on the
// bar list while the base is there; the bar brought back (OOPS) brings the yard's number back, U and REDO
// give each list back. The yard's erase took its base's mark off the bar list, for a new mark to take, and
// left its own number listed.
TEST(YardMarks, AYardGoneWithItsBarsLeavesItsBaseOnTheBarList) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  OdDbObjectId kept, gone;
  ASSERT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 5, &kept), 1);
  ASSERT_EQ(file(makeBar({{0, 0, 0}, {3, 0, 0}}, 0.012), 5, &gone), 1);
  OdDbObjectId bar;
  {
    YlRcBarReferencePtr placed = YlRcBarReference::createObject();
    placed->barDefinitionId = gone;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    bar = space->appendOdDbEntity(placed.get());
  }
  const std::vector<int32_t> bars = ListedMarks(YlRcBarItems(db)), yards = ListedMarks(YlRcBarYardItems(db));
  ASSERT_EQ(bars, std::vector<int32_t>({5}));
  ASSERT_EQ(yards, std::vector<int32_t>({1, 2}));
  const auto isGone = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(gone.isErased());
    EXPECT_EQ(ListedMarks(YlRcBarItems(db)), bars);
    EXPECT_EQ(ListedMarks(YlRcBarYardItems(db)), std::vector<int32_t>({1}));
  };
  const auto isBack = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(gone.isErased());
    EXPECT_EQ(ListedMarks(YlRcBarItems(db)), bars);
    EXPECT_EQ(ListedMarks(YlRcBarYardItems(db)), yards);
    EXPECT_EQ(YardKeyOf(db, gone), "2");
  };
  db->startUndoRecord();
  bar.openObject(OdDb::kForWrite)->erase(true);
  isGone("erased");
  db->undo();
  isBack("U");
  db->redo();
  isGone("REDO");
  bar.openObject(OdDb::kForWrite, true)->erase(false);
  isBack("OOPS");
}

// A yard's number changes on the yard list and in its dictionary key together, its base's mark stays on the
// bar list, and U and REDO take both; refused (its number not on the yard list), nothing changes. The yard's
// number was looked for as its base's mark, so every change was refused after its key had moved.
TEST(YardMarks, AYardsNumberChangesWholeOrNotAtAll) {
  const struct {
    const char* what;
    bool listed;
    Orva::ErrorStatus status;
  } cases[] = {{"listed", true, 0}, {"not listed", false, 138}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    OdDbObjectId first, second;
    ASSERT_EQ(file(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012), 5, &first), 1);
    ASSERT_EQ(file(makeBar({{0, 0, 0}, {3, 0, 0}}, 0.012), 5, &second), 1);
    if (!c.listed) ASSERT_EQ(YlRcBarYardItems(db).removeItem(2), 0);
    const std::vector<int32_t> yards = ListedMarks(YlRcBarYardItems(db));
    db->startUndoRecord();
    {
      YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(second.openObject(OdDb::kForWrite));
      EXPECT_EQ(yard->setNrItem(u"7", false), c.status);
    }
    const auto as = [&](const char* when, bool changed) {
      SCOPED_TRACE(when);
      YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(second.openObject(OdDb::kForRead, true));
      ASSERT_FALSE(yard.isNull());
      EXPECT_FALSE(yard->isErased());
      EXPECT_EQ(OdString(yard->getNrItem()), changed ? u"7" : u"2");
      EXPECT_EQ(YardKeyOf(db, second), changed ? "7" : "2");
      EXPECT_EQ(ListedMarks(YlRcBarYardItems(db)), changed ? std::vector<int32_t>({1, 7}) : yards);
      EXPECT_EQ(ListedMarks(YlRcBarItems(db)), std::vector<int32_t>({5}));
      EXPECT_EQ(YardKeyOf(db, first), "1");
    };
    as("set", c.status == 0);
    if (c.status != 0) continue;  // a refusal records nothing to undo
    db->undo();
    as("U", false);
    db->redo();
    as("REDO", true);
  }
}
