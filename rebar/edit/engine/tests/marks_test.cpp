// The mark number check of the property sheet and the mark services of the engine: which typed marks pass
// at once, the item manager's question, renames, withdrawals and redraws through PvReoItemManager.orx (and
// an item manager without those exports), the next free mark, and moving the bars of a definition onto
// another.
#include <string>
#include <vector>

#include "YlShBarDescription.h"
#include "YlRcBarItems.h"
#include "edit_scene.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

extern "C" uint8_t ValidItemNumber(int32_t mark, uint8_t unused);

namespace {

class MarkCheck : public EditScene {
protected:
  // A mark of the bar dictionary, where the check looks typed numbers up.
  OdDbObjectId inUse(int32_t number) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
    bar->setNrItemSimple(win::format(u"%d", number).c_str());
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), id), 0);
    EXPECT_EQ(GetBarDefinitionIdByNumber(number, id), 0);
    return id;
  }
  static std::u16string markOf(const OdDbObjectId& id) {
    YlRcBarDefinitionPtr definition = id.safeOpenObject();
    return definition->getNrItem();
  }
  // The real item manager, or the one without its exports.
  void load(bool real) {
    const std::string path = real ? std::string(ORVA_BIN_DIR) + "/PvReoItemManager.orx"
                                  : std::string(EDIT_TEST_MODS) + "/items_bare/PvReoItemManager.orx";
    items = LoadLibraryW(win::utf8ToUtf16(path).c_str());
    ASSERT_NE(items, nullptr);
    win::msgBoxClear();
  }
  // No mark edited: another test's edit leaves its mark as the edited one, whose own number is always valid.
  void SetUp() override {
    EditScene::SetUp();
    EditState().editedMark = -1;
  }
  void TearDown() override {
    EditState().editedMark = -1;
    if (items) FreeLibrary(items);
  }
  HMODULE items = nullptr;
};

TEST_F(MarkCheck, UsableWithoutAQuestion) {
  inUse(5);
  load(true);
  // No mark, a free mark, and the edited mark's own number.
  EditState().editedMark = 5;
  for (int32_t typed : {0, -3, 12, 5}) EXPECT_EQ(ValidItemNumber(typed, 0), 1) << typed;
  EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(MarkCheck, MarkInUseAsksTheItemManager) {
  inUse(5);
  inUse(6);
  EditState().editedMark = 6;
  load(true);
  // The user's answer to the shift question is the check's answer.
  for (int32_t yes : {1, 0}) {
    win::msgBoxClear();
    win::msgBoxPushAnswer(yes ? IDYES : IDNO);
    EXPECT_EQ(ValidItemNumber(5, 0), yes);
    const std::vector<win::MsgBoxRecord> asked = win::msgBoxLog();
    ASSERT_EQ(asked.size(), 1u) << yes;
    EXPECT_EQ(asked[0].type, 36u);
  }
  // The edited mark's number is no longer its own once another mark is edited.
  EditState().editedMark = -1;
  win::msgBoxClear();
  win::msgBoxPushAnswer(IDYES);
  EXPECT_EQ(ValidItemNumber(6, 0), 1);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
}

TEST_F(MarkCheck, ItemManagerWithoutItsQuestionRefuses) {
  inUse(5);
  load(false);
  EXPECT_EQ(ValidItemNumber(5, 0), 0);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(MarkCheck, FirstFreeMark) {
  EXPECT_EQ(FirstFreeItemNumber(), 1);
  inUse(4);
  inUse(9);
  EXPECT_EQ(FirstFreeItemNumber(), 10);
}

TEST_F(MarkCheck, RenamesThroughTheItemManager) {
  const OdDbObjectId d = inUse(7);
  load(true);
  // Nothing to rename: the pending mark already is the target, or nothing pending and the mark kept.
  EXPECT_FALSE(RenameItemNumber(d, 5, 7, 5, false));
  EXPECT_FALSE(RenameItemNumber(d, 7, 7, -1, true));
  EXPECT_EQ(markOf(d), u"7");
  // The current mark to a free target; then the pending mark (the definition's 9) back to the current 7.
  EXPECT_TRUE(RenameItemNumber(d, 9, 7, -1, false));
  EXPECT_EQ(markOf(d), u"9");
  EXPECT_TRUE(RenameItemNumber(d, -1, 7, 9, false));
  EXPECT_EQ(markOf(d), u"7");
  // A target in use shifts the marks from it on, without asking.
  const OdDbObjectId e = inUse(8);
  EXPECT_TRUE(RenameItemNumber(d, 8, 7, -1, false));
  EXPECT_EQ(markOf(d), u"8");
  EXPECT_EQ(markOf(e), u"9");
  EXPECT_TRUE(win::msgBoxLog().empty());
  // A refused rename with a pending mark: the definition gets the current mark's text back.
  const OdDbObjectId pending = inUse(12);
  EXPECT_TRUE(RenameItemNumber(pending, 0, 11, 12, false));
  EXPECT_EQ(markOf(pending), u"11");
  EXPECT_FALSE(RenameItemNumber(d, 0, 8, -1, false));
  EXPECT_EQ(markOf(d), u"8");
  // Without the export: false, and no message.
  FreeLibrary(items);
  load(false);
  EXPECT_FALSE(RenameItemNumber(d, 10, 8, -1, false));
  EXPECT_EQ(markOf(d), u"8");
  EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(MarkCheck, WithdrawAndRedraw) {
  const OdDbObjectId d = inUse(3);
  load(true);
  // The item manager's window is closed: nothing to withdraw from it, nothing said.
  EraseItemNumber(3);
  EXPECT_TRUE(RedrawDefinitionDescriptions(d));
  EXPECT_FALSE(RedrawDefinitionDescriptions(OdDbObjectId()));
  EXPECT_TRUE(win::msgBoxLog().empty());
  // A missing export says so (5024, as the text database words it when a test loaded one) once per call.
  FreeLibrary(items);
  load(false);
  EraseItemNumber(3);
  EXPECT_FALSE(RedrawDefinitionDescriptions(d));
  const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
  ASSERT_EQ(shown.size(), 2u);
  for (const win::MsgBoxRecord& box : shown) {
    EXPECT_NE(box.text.find(SaidForText(5024)), std::u16string::npos) << win::utf16ToUtf8(box.text);
    EXPECT_EQ(box.type, 16u);
  }
}

TEST_F(MarkCheck, BarsOfADefinitionAndTheirRelinking) {
  const OdDbObjectId a = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId b = mark(u"6", {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId first = reference(a, home), second = reference(a, home), erased = reference(a, home);
  const OdDbObjectId other = reference(b, home);
  // In no formwork cut: found after those of the cuts, so that a relinked mark leaves none behind.
  const OdDbObjectId loose = reference(a);
  YlRcBarReferencePtr(erased.safeOpenObject(OdDb::kForWrite))->erase(true);

  OdArray<OdDbObjectId> found;
  ASSERT_TRUE(CollectDefinitionReferences(found, a));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], first);
  EXPECT_EQ(found[1], second);
  EXPECT_EQ(found[2], loose);
  found.clear();
  EXPECT_FALSE(CollectDefinitionReferences(found, OdDbObjectId()));
  EXPECT_FALSE(RelinkReferences(OdDbObjectId(), b, nullptr, nullptr, nullptr));

  const OdDbObjectId alone = store(makeBar({{0, 0, 0}, {3, 0, 0}}), u"8", u"B500B", u"21;x", false);
  ASSERT_TRUE(CollectDefinitionReferences(found, alone));
  EXPECT_TRUE(found.isEmpty());

  ASSERT_TRUE(RelinkReferences(a, b, nullptr, nullptr, nullptr));
  for (const OdDbObjectId& id : {first, second, other, loose})
    EXPECT_EQ(YlRcBarReferencePtr(id.safeOpenObject())->getBarDefinitionId(), b);
  EXPECT_FALSE(RemovingSuspended());
  // Through the base matrices the bars move back and stay where they were drawn.
  const OdGeMatrix3d identity;
  ASSERT_TRUE(RelinkReferences(b, a, &identity, &identity, &identity));
  for (const OdDbObjectId& id : {first, second, other})
    EXPECT_EQ(YlRcBarReferencePtr(id.safeOpenObject())->getBarDefinitionId(), a);
  EXPECT_EQ(SetReferenceDefinition(OdDbObjectId(), a), 0);
}

}  // namespace
