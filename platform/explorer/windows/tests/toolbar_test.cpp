// The explorer window's toolbars, the menu items of the current category, the command table's paste
// switch, the help texts of menus and buttons and the selection messages of the detail view.
#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "frame_fixture.h"
#include "record_editor_stub.h"
#include "ui/tooltips.h"

namespace {
// A record editor whose selection the test sets.
class Selection : public RecordEditorStub {
public:
  OdDbObjectIdArray selected;
  // With nothing selected the answer is a null id, otherwise the first of the selected ids. The
  // int argument plays no part in either method.
  void getSelectedId(OdDbObjectId& id, int) override { id = selected.isEmpty() ? OdDbObjectId() : selected[0]; }
  void getSelectedIds(int, OdDbObjectIdArray& ids) override { ids = selected; }
};

// The table stays open for writing until the function returns, so a caller can read the new layer
// straight away.
OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  return table->add(layer);
}

bool hasLayer(OdDbDatabase* db, const char16_t* name) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
  return table->has(name);
}
}  // namespace

// The tests drive the frame by commands, messages and changes of the model, then read the result
// back from its menus and bars. The two menus are found by their place in the menu bar, 0 and 1,
// so a menu inserted before them would shift both.
class ExplorerToolBars : public ExplorerWindow {
protected:
  CMenu* firstMenu(OEXP_Explorer* frame) { return frame->GetMenu()->GetSubMenu(0); }
  CMenu* secondMenu(OEXP_Explorer* frame) { return frame->GetMenu()->GetSubMenu(1); }
  // Whether the bar is shown in the row of the other one, after it.
  static bool beside(CWnd& bar, CWnd& other) {
    // Equal tops mean the same row. A gap is allowed: next to a bar that ends at 300, a left edge
    // of 300 or 320 passes and 299 does not.
    return shown(bar) && rectOf(bar).top == rectOf(other).top && rectOf(bar).left >= rectOf(other).right;
  }
  static bool enabled(COrvaToolBar& bar, UINT id) { return bar.GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id)); }
};

TEST_F(ExplorerToolBars, TheSixToolbarsTheirButtonsAndImages) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  struct Case {
    OEXP_Explorer::ToolBar bar;
    int buttons, images;
    const char16_t* title;
  };
  // A toolbar control counts separators as buttons although they have no image, so the two numbers
  // can differ, as 12 and 9 do for the main bar.
  for (const Case& c : {Case{OEXP_Explorer::kMain, 12, 9, u"Explorer"}, Case{OEXP_Explorer::kBlocks, 8, 6, u"Blocks"},
                        Case{OEXP_Explorer::kReferences, 9, 6, u"External References"},
                        Case{OEXP_Explorer::kUcs, 1, 0, u"Coordinate Systems"}, Case{OEXP_Explorer::kViews, 1, 1, u"Views"},
                        Case{OEXP_Explorer::kHelp, 1, 1, u"Help"}}) {
    SCOPED_TRACE(c.bar);
    COrvaToolBar& bar = frame->toolBar(c.bar);
    EXPECT_EQ(bar.GetToolBarCtrl().GetButtonCount(), c.buttons);
    EXPECT_EQ(bar.imageList().GetImageCount(), c.images);
    CString title;
    bar.GetWindowText(title);
    EXPECT_EQ(std::u16string(title.GetString()), c.title);
    // The bars share one control id, so code that looks for a bar by id cannot tell them apart.
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
  }
  COrvaToolBar& blocks = frame->toolBar(OEXP_Explorer::kBlocks);
  // No block is selected yet, so the two buttons that depend on a selection start disabled while
  // 41008 does not.
  EXPECT_FALSE(enabled(blocks, 41004));
  EXPECT_FALSE(enabled(blocks, 41006));
  EXPECT_TRUE(enabled(blocks, 41008));
  // TBBS_CHECKGROUP is made of several style bits. Comparing with the whole mask fails when just
  // one of them is set, which a test for non-zero would let through.
  EXPECT_EQ(blocks.GetButtonStyle(0) & TBBS_CHECKGROUP, static_cast<UINT>(TBBS_CHECKGROUP));
  EXPECT_FALSE(enabled(frame->toolBar(OEXP_Explorer::kReferences), 43004));
  EXPECT_TRUE(enabled(frame->toolBar(OEXP_Explorer::kReferences), 43010));
  // At first only the main and help toolbars show, side by side; REGENMODE 1 presses 40120.
  EXPECT_TRUE(shown(frame->toolBar(OEXP_Explorer::kMain)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kHelp), frame->toolBar(OEXP_Explorer::kMain)));
  for (OEXP_Explorer::ToolBar hidden : {OEXP_Explorer::kBlocks, OEXP_Explorer::kReferences, OEXP_Explorer::kUcs, OEXP_Explorer::kViews})
    EXPECT_FALSE(shown(frame->toolBar(hidden))) << hidden;
  EXPECT_TRUE(frame->toolBar(OEXP_Explorer::kMain).GetToolBarCtrl().IsButtonPressed(40120));
  EXPECT_TRUE(frame->regenerationFlag());
  // The regeneration switch writes REGENMODE.
  frame->runCommand(40120);
  // The command toggles: the button was pressed for 1, so one run releases it and leaves REGENMODE
  // at 0.
  EXPECT_FALSE(frame->toolBar(OEXP_Explorer::kMain).GetToolBarCtrl().IsButtonPressed(40120));
  EXPECT_EQ(intVar(u"REGENMODE"), 0);
}

TEST_F(ExplorerToolBars, FromBlocksToReferencesMenusToolbarsAndTexts) {
  OEXP_Explorer* frame = open(6);
  ASSERT_NE(frame, nullptr);
  CMenu* first = firstMenu(frame);
  CMenu* second = secondMenu(frame);
  // Read while blocks are shown. The delete text is compared again after the trip through
  // references, which proves that "Detach" was lent to the item for that category only.
  const std::u16string currentText = itemText(first, 9527), deleteText = itemText(first, 9529);
  EXPECT_EQ(currentText, u"Insert");
  for (UINT id : {1138u, 1139u, 1140u, 1141u, 41000u}) EXPECT_GE(positionOf(second, id), 0) << id;
  // Thumbnails of size 0 are the model's first display of blocks.
  EXPECT_EQ(second->GetMenuState(1138, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // The list item and the thumbnail sizes exclude each other: with size 0 checked, 41000 must be
  // clear, and the toolbar shows the same state by checking 41002.
  EXPECT_EQ(second->GetMenuState(41000, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_TRUE(frame->toolBar(OEXP_Explorer::kBlocks).GetToolBarCtrl().IsButtonChecked(41002));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kBlocks), frame->toolBar(OEXP_Explorer::kMain)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kHelp), frame->toolBar(OEXP_Explorer::kBlocks)));
  const int itemsAt = frame->categoryMenuPosition(6);
  // The category's part of the menu begins one entry before its first size item, so the position
  // found for 1138 is one more than the part's own.
  EXPECT_EQ(itemsAt, positionOf(second, 1138) - 1);

  // The category is changed on the model and not through a command, so the frame has to follow the
  // model by itself.
  frame->model()->setCategory(8);
  for (UINT id : {1138u, 1139u, 1140u, 1141u, 41000u}) EXPECT_EQ(positionOf(second, id), -1) << id;
  for (UINT id : {1144u, 1145u, 1146u, 1147u, 43000u}) EXPECT_GE(positionOf(second, id), 0) << id;
  for (UINT id : {1149u, 1150u, 1151u, 1152u}) EXPECT_GE(positionOf(first, id), 0) << id;
  // A category whose items are not in the menu has the position -1. The references' part takes the
  // very place the blocks' part had, so the entries before it have not moved.
  EXPECT_EQ(frame->categoryMenuPosition(6), -1);
  EXPECT_EQ(frame->categoryMenuPosition(8), itemsAt);
  EXPECT_EQ(itemText(first, 9527), u"Insert");
  EXPECT_EQ(itemText(first, 9529), u"Detach");
  EXPECT_EQ(itemText(second, 1144), u"Small Thumbnails");
  // References start as a list.
  EXPECT_EQ(second->GetMenuState(43000, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_FALSE(shown(frame->toolBar(OEXP_Explorer::kBlocks)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kReferences), frame->toolBar(OEXP_Explorer::kMain)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kHelp), frame->toolBar(OEXP_Explorer::kReferences)));

  // Back on layers: the menu's own texts, the layers' item, the references' items gone.
  frame->model()->setCategory(0);
  EXPECT_EQ(itemText(first, 9527), u"Set &Current");
  EXPECT_EQ(itemText(first, 9529), deleteText);
  EXPECT_EQ(itemText(first, 9529), u"&Delete");
  for (UINT id : {1144u, 1149u, 1152u, 43000u}) EXPECT_EQ(positionOf(frame->GetMenu(), id), -1) << id;
  EXPECT_EQ(second->GetMenuState(1137, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // The item starts checked, so one run switches dependent layers off in the model and clears the
  // mark.
  frame->runCommand(1137);
  EXPECT_FALSE(frame->model()->showDependentLayers());
  EXPECT_EQ(second->GetMenuState(1137, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_FALSE(shown(frame->toolBar(OEXP_Explorer::kReferences)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kHelp), frame->toolBar(OEXP_Explorer::kMain)));

  // The display commands follow into the check marks.
  frame->model()->setCategory(6);
  frame->runCommand(1140);
  // The sizes count from 0 at 1138, so 1140 is index 2. Choosing it must also take the mark from
  // 1138.
  EXPECT_EQ(frame->model()->blocksSizeIndex(), 2);
  EXPECT_EQ(second->GetMenuState(1140, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(second->GetMenuState(1138, MF_BYCOMMAND) & MF_CHECKED, 0u);
  frame->runCommand(41000);
  EXPECT_EQ(frame->model()->blocksDisplayMode(), 1);
  EXPECT_TRUE(frame->toolBar(OEXP_Explorer::kBlocks).GetToolBarCtrl().IsButtonChecked(41000));
  // Display mode 1 shows no thumbnails, so the size chosen a moment ago loses its mark.
  EXPECT_EQ(second->GetMenuState(1140, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(ExplorerToolBars, CoordinateSystemsAndViewsHaveTheirToolbars) {
  OdDbDatabase* db = first;
  {
    // The inner block releases the table, open for writing, before the frame is opened and reads
    // it.
    OdDbUCSTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    for (const char16_t* name : {u"North", u"East"}) {
      OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
      ucs->setName(name);
      table->add(ucs);
    }
  }
  OEXP_Explorer* frame = open(3);
  ASSERT_NE(frame, nullptr);
  CComboBox& box = frame->ucsToolBar().box();
  // An ASSERT, since the entries are read by index below. The three are the world system and the
  // two added ones, in the order they were added: North is 1 and East is 2, although East sorts
  // first.
  ASSERT_EQ(box.GetCount(), 3);
  CString entry;
  box.GetLBText(0, entry);
  EXPECT_EQ(std::u16string(entry.GetString()), u"*WORLD*");
  box.GetLBText(1, entry);
  EXPECT_EQ(std::u16string(entry.GetString()), u"North");
  EXPECT_EQ(box.GetCurSel(), 0);
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kUcs), frame->toolBar(OEXP_Explorer::kMain)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kHelp), frame->toolBar(OEXP_Explorer::kUcs)));
  // A choice confirmed in the box becomes the drawing's base system.
  box.SetCurSel(2);
  // SetCurSel sends no notification to the parent, so the test sends the one a user's confirmed
  // choice would cause.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(CUCSToolBar::kBoxId, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
  EXPECT_EQ(frame->model()->getUcsBaseName(db), OvString(u"East"));

  frame->model()->setCategory(4);
  EXPECT_FALSE(shown(frame->toolBar(OEXP_Explorer::kUcs)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kViews), frame->toolBar(OEXP_Explorer::kMain)));
  frame->model()->setCategory(3);
  // The box still stands on East after its toolbar was hidden for the views and shown again.
  EXPECT_EQ(box.GetCurSel(), 2);
}

TEST_F(ExplorerToolBars, SwitchedOffToolbarsLeaveMenusAloneUntilSwitchedOn) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  CMenu* second = secondMenu(frame);
  // 9533 toggles the toolbars as a whole; they start shown, so the first run hides them and clears
  // the item's mark.
  frame->runCommand(9533);
  for (OEXP_Explorer::ToolBar bar : {OEXP_Explorer::kMain, OEXP_Explorer::kHelp}) EXPECT_FALSE(shown(frame->toolBar(bar)));
  EXPECT_EQ(second->GetMenuState(9533, MF_BYCOMMAND) & MF_CHECKED, 0u);
  frame->model()->setCategory(6);
  // While the bars are off a change of category leaves the menu as it was: the layers' item 1137
  // stays and the blocks' 1138 is not put in.
  EXPECT_GE(positionOf(second, 1137), 0);
  EXPECT_EQ(positionOf(second, 1138), -1);
  EXPECT_FALSE(shown(frame->toolBar(OEXP_Explorer::kBlocks)));

  // Switching on catches up with the category set meanwhile, so the blocks' items and toolbar
  // arrive without another setCategory.
  frame->runCommand(9533);
  EXPECT_EQ(second->GetMenuState(9533, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(positionOf(second, 1137), -1);
  EXPECT_GE(positionOf(second, 1138), 0);
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kBlocks), frame->toolBar(OEXP_Explorer::kMain)));
  EXPECT_TRUE(beside(frame->toolBar(OEXP_Explorer::kHelp), frame->toolBar(OEXP_Explorer::kBlocks)));
}

TEST_F(ExplorerToolBars, PasteIsEnabledOnlyWhileTheClipboardHoldsRecords) {
  const OdDbObjectId walls = addLayer(first, u"WALLS");
  OdDbDatabase* second = openSecond();
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  Selection selection;
  COrvaExplorerModel& model = *frame->model();
  // The model is given the address of a local object, so the pointer has to be taken back before
  // the test body ends and the object goes.
  model.setRecordEditor(&selection);
  model.setCategoryAndDatabase(0, first);
  CMenu* menu = firstMenu(frame);
  // Menu item, toolbar button and the frame's own flag must agree each time it is asked.
  // GetMenuState returns all bits set for an item that does not exist, so a missing item would
  // count as greyed.
  auto pasteEnabled = [&] {
    const bool item = (menu->GetMenuState(40087, MF_BYCOMMAND) & MF_GRAYED) == 0;
    EXPECT_EQ(item, frame->toolBar(OEXP_Explorer::kMain).GetToolBarCtrl().IsButtonEnabled(40087) != 0);
    EXPECT_EQ(item, frame->pasteAvailable());
    return item;
  };
  EXPECT_FALSE(pasteEnabled());
  frame->runCommand(40091);  // nothing selected
  EXPECT_FALSE(pasteEnabled());
  // Taken after the copy that did nothing, so the rise checked below comes from the copy that
  // filled the clipboard.
  const int redraws = ui::menuBarRedraws(frame->GetSafeHwnd());

  selection.selected.push_back(walls);
  frame->runCommand(40091);
  EXPECT_TRUE(pasteEnabled());
  EXPECT_GT(ui::menuBarRedraws(frame->GetSafeHwnd()), redraws);
  // Paste goes into the drawing the model shows, so the target is set before the command.
  model.setCategoryAndDatabase(0, second);
  frame->runCommand(40087);
  EXPECT_TRUE(hasLayer(second, u"WALLS"));
  EXPECT_TRUE(pasteEnabled());  // a copy stays for another paste

  // A cut pasted into another drawing empties the clipboard.
  const OdDbObjectId doors = addLayer(first, u"DOORS");
  model.setCategoryAndDatabase(0, first);
  // Replaced and not added to, so that the cut takes DOORS alone and WALLS stays out of it.
  selection.selected = OdDbObjectIdArray();
  selection.selected.push_back(doors);
  frame->runCommand(40089);
  model.setCategoryAndDatabase(0, second);
  frame->runCommand(40087);
  EXPECT_TRUE(hasLayer(second, u"DOORS"));
  // The cut is complete only if the layer has also left its source; this is checked after the
  // paste, not between cut and paste.
  EXPECT_FALSE(hasLayer(first, u"DOORS"));
  EXPECT_FALSE(pasteEnabled());
  model.setRecordEditor(nullptr);
}

TEST_F(ExplorerToolBars, StatusAndToolTipTexts) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  auto status = [&] { return std::u16string(frame->statusBar().GetPaneText(0).GetString()); };
  // A menu item's text up to its line break; an item without text empties the pane.
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(40091, MF_STRING), 0);
  EXPECT_EQ(status(), u"Copies the selected records to the clipboard");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(1137, MF_STRING), 0);
  EXPECT_EQ(status(), u"");

  struct Case {
    UINT id;
    HWND from;
    const char16_t *tip, *status;
  };
  COrvaToolBar& main = frame->toolBar(OEXP_Explorer::kMain);
  for (const Case& c : {Case{40091, main.GetSafeHwnd(), u"Copy", u"Copies the selected records to the clipboard"},
                        // The box has no texts of its own: those of the toolbar's id.
                        Case{CUCSToolBar::kBoxId, frame->ucsToolBar().GetSafeHwnd(), u"Toolbar", u"Explorer toolbar"}}) {
    SCOPED_TRACE(c.id);
    // Filled as a tooltip control fills it when it needs a text: idFrom names the tool and
    // hwndFrom the sender. The status pane was emptied just before, so the text found for Copy was
    // put there by this notification.
    NMTTDISPINFOW info{};
    info.hdr.code = TTN_NEEDTEXTW;
    info.hdr.idFrom = c.id;
    info.hdr.hwndFrom = c.from;
    EXPECT_TRUE(frame->SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&info)));
    // lpszText may point into info or into a buffer of the frame, so it is copied and compared
    // before the next message is sent.
    EXPECT_EQ(std::u16string(info.lpszText), c.tip);
    EXPECT_EQ(status(), c.status);
  }
  // The toolbar asks its frame for the tip of a button.
  EXPECT_TRUE(main.GetStyle() & TBSTYLE_TOOLTIPS);
}

TEST_F(ExplorerToolBars, BlockSelectionFromAnotherDrawingEnablesWritingOnly) {
  OdDbDatabase* second = openSecond();  // the active document
  OEXP_Explorer* frame = open(6);
  ASSERT_NE(frame, nullptr);
  COrvaToolBar& blocks = frame->toolBar(OEXP_Explorer::kBlocks);
  struct Case {
    OdDbDatabase* shown;
    int category;
    LPARAM selected;
    bool insert, write;
  };
  // Insert needs the blocks of the active drawing, while writing accepts another drawing's: first
  // gives false and true, second gives true for both. With nothing selected, or in the layers
  // category, both stay off even though the last case announces a selection.
  for (const Case& c : {Case{first, 6, 1, false, true}, Case{second, 6, 1, true, true}, Case{second, 6, 0, false, false},
                        Case{second, 0, 1, false, false}}) {
    SCOPED_TRACE(c.selected);
    // Both are switched off by hand, so that a button found enabled was enabled within this case
    // and not left over from the one before.
    blocks.GetToolBarCtrl().EnableButton(41004, FALSE);
    blocks.GetToolBarCtrl().EnableButton(41006, FALSE);
    frame->model()->setCategoryAndDatabase(c.category, c.shown);
    EXPECT_EQ(frame->SendMessage(WM_BLOCKSELCHANGE, reinterpret_cast<WPARAM>(frame->detailPane()->GetSafeHwnd()), c.selected), 1);
    EXPECT_EQ(enabled(blocks, 41004), c.insert);
    EXPECT_EQ(enabled(blocks, 41006), c.write);
  }
  frame->model()->setCategoryAndDatabase(8, second);
  EXPECT_EQ(frame->SendMessage(WM_XREFSELCHANGE, 0, 1), 1);
  EXPECT_TRUE(enabled(frame->toolBar(OEXP_Explorer::kReferences), 43004));
  // For layouts only the answer 1, which tells that the frame handled the message, is checked.
  EXPECT_EQ(frame->SendMessage(WM_LAYOUTSELCHANGE, 0, 1), 1);
}
