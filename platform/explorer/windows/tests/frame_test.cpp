// The explorer window's opening, rectangle, state and position, panes, caption and closing.
#include "OvRegen.h"
#include "frame_fixture.h"
#include "ui/afx.h"

TEST_F(ExplorerWindow, FirstUseCoversTheMainWindowLessAnEighthAndTheTreeIs200) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(rectOf(*frame), CRect(160, 100, 1120, 700));
  EXPECT_EQ(frame->GetOwner(), main);
  int width = 0, minimum = 0;
  frame->splitter().GetColumnInfo(0, width, minimum);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(intVar(u"WNDBTEXP"), 200);
  // The panes are the two views, each with the explorer context of the frame.
  ASSERT_NE(frame->treePane(), nullptr);
  ASSERT_NE(frame->detailPane(), nullptr);
  EXPECT_TRUE(frame->treePane()->IsKindOf(RUNTIME_CLASS(OEXP_CItemListView)));
  EXPECT_TRUE(frame->detailPane()->IsKindOf(RUNTIME_CLASS(OEXP_CDetailView)));
  const OrvaExplorerContext& c = frame->treePane()->context();
  EXPECT_EQ(c.model, frame->model());
  EXPECT_EQ(c.frame, static_cast<void*>(frame));
  EXPECT_EQ(c.statusBar, static_cast<void*>(&frame->statusBar()));
  EXPECT_EQ(c.resources, resources);
  EXPECT_EQ(c.commandContext, context());
  EXPECT_NE(c.sysvarManager, nullptr);
  EXPECT_EQ(static_cast<IOrvaExplorerCharHandler*>(c.globalCharHandler)->onChar('a', 1, 0), 0);
  // The model shows the opening drawing on the category asked for; the caption names it.
  EXPECT_EQ(frame->model()->getDatabase().get(), first);
  EXPECT_EQ(frame->model()->getCategory(), 0);
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_EQ(std::u16string(caption.GetString()), AppIdentity::getAppName().c_str() + std::u16string(u" Explorer - Layers"));
  // The host hears that a modeless window opens from its showing until its next completed position
  // change: the showing itself is one, so the opening is over once the window shows.
  EXPECT_FALSE(OrvaSharedGlobals::getNonModalDialogOpening());
  frame->SendMessage(WM_SHOWWINDOW, TRUE);
  EXPECT_TRUE(OrvaSharedGlobals::getNonModalDialogOpening());
  frame->MoveWindow(170, 110, 900, 600);
  EXPECT_FALSE(OrvaSharedGlobals::getNonModalDialogOpening());
}

TEST_F(ExplorerWindow, StoredRectangleAndItsFaults) {
  struct Case {
    OdGePoint3d upperLeft, lowerRight;
    CRect expected;
  };
  const CRect defaults(CFrameWnd::rectDefault);
  for (const Case& c : {Case{{30, 40, 0}, {830, 640, 0}, CRect(30, 40, 830, 640)},
                        Case{{0, 0, 0}, {500, 500, 0}, CRect(160, 100, 1120, 700)},  // no stored corner yet
                        Case{{300, 300, 0}, {200, 500, 0}, defaults},                   // right of left
                        Case{{300, 300, 0}, {500, 200, 0}, defaults}}) {                // below the top
    SCOPED_TRACE(c.expected.left);
    IOrvaSysvarManager* vars = getSysvarManagerInterface(nullptr);
    vars->setPoint3d(u"WNDPTEXP", c.upperLeft);
    vars->setPoint3d(u"WNDSTEXP", c.lowerRight);
    EXPECT_EQ(InitialExplorerRect(vars, nullptr, main), c.expected);
  }
  EXPECT_EQ(InitialExplorerRect(nullptr, nullptr, nullptr), CRect(CFrameWnd::rectDefault));
}

TEST_F(ExplorerWindow, MaximizedReopensMaximizedAndMinimizedKeepsTheRectangle) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(10, 20, 500, 400);
  EXPECT_EQ(pointVar(u"WNDPTEXP"), OdGePoint3d(10, 20, 0));
  EXPECT_EQ(pointVar(u"WNDSTEXP"), OdGePoint3d(510, 420, 0));
  EXPECT_EQ(intVar(u"WNDLTEXP"), 0);

  frame->ShowWindow(SW_MINIMIZE);
  EXPECT_EQ(intVar(u"WNDLTEXP"), 1);
  EXPECT_EQ(pointVar(u"WNDPTEXP"), OdGePoint3d(10, 20, 0));
  EXPECT_EQ(pointVar(u"WNDSTEXP"), OdGePoint3d(510, 420, 0));

  frame->ShowWindow(SW_SHOWMAXIMIZED);
  EXPECT_EQ(intVar(u"WNDLTEXP"), 2);
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(OEXP_Explorer::instance(), nullptr);
  EXPECT_EQ(intVar(u"WNDLTEXP"), 2);

  frame = open(0);
  ASSERT_NE(frame, nullptr);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(frame->GetWindowPlacement(&placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(rectOf(*frame), CRect(10, 20, 510, 420));
}

// The window variables as the window keeps them: its state and rectangle from the opening on, after a
// move and a new size, hidden while a host command runs, and as they stay after closing.
TEST_F(ExplorerWindow, WindowVariablesFollowTheOpenWindowAndStayAfterClosing) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(intVar(u"WNDLTEXP"), 0) << "shown normally";
  EXPECT_EQ(pointVar(u"WNDPTEXP"), OdGePoint3d(160, 100, 0));
  EXPECT_EQ(pointVar(u"WNDSTEXP"), OdGePoint3d(1120, 700, 0));
  frame->SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(pointVar(u"WNDPTEXP"), OdGePoint3d(200, 150, 0));
  EXPECT_EQ(pointVar(u"WNDSTEXP"), OdGePoint3d(1160, 750, 0));
  frame->SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(pointVar(u"WNDPTEXP"), OdGePoint3d(200, 150, 0));
  EXPECT_EQ(pointVar(u"WNDSTEXP"), OdGePoint3d(900, 650, 0));
  EXPECT_EQ(intVar(u"WNDLTEXP"), 0);
  frame->model()->beginHostCommand();
  EXPECT_EQ(intVar(u"WNDLTEXP"), 1) << "hidden";
  frame->model()->endHostCommand();
  EXPECT_EQ(intVar(u"WNDLTEXP"), 0);
  frame->SendMessage(WM_CLOSE);
  ASSERT_EQ(OEXP_Explorer::instance(), nullptr);
  EXPECT_EQ(intVar(u"WNDLTEXP"), 0);
  EXPECT_EQ(pointVar(u"WNDPTEXP"), OdGePoint3d(200, 150, 0));
  EXPECT_EQ(pointVar(u"WNDSTEXP"), OdGePoint3d(900, 650, 0));
  frame = open(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(rectOf(*frame), CRect(200, 150, 900, 650));
}

TEST_F(ExplorerWindow, ASecondOpeningBringsTheWindowForwardOnItsCategory) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  frame->ShowWindow(SW_MINIMIZE);
  EXPECT_EQ(open(6), frame);
  EXPECT_EQ(frame->model()->getCategory(), 0);
  EXPECT_TRUE(frame->IsWindowVisible());
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  frame->GetWindowPlacement(&placement);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

TEST_F(ExplorerWindow, EscapeClosesAndRegenModeZeroRegeneratesAtClose) {
  struct Case {
    int regenMode;
    int regens;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.regenMode);
    setIntVar(u"REGENMODE", c.regenMode);
    OEXP_Explorer* frame = open(2);
    ASSERT_NE(frame, nullptr);
    OrvaSharedGlobals::SetExplorerWindowIsOpen(true);
    const int endsBefore = ui::modalStateEnds(main->GetSafeHwnd());
    const int before = ovRegenCount();
    // Escape in a view comes to the frame's character handler.
    auto* handler = static_cast<IOrvaExplorerCharHandler*>(frame->treePane()->context().globalCharHandler);
    EXPECT_EQ(handler->onChar(27, 1, 0), 1);
    EXPECT_EQ(OEXP_Explorer::instance(), nullptr);
    EXPECT_EQ(ovRegenCount() - before, c.regens);
    EXPECT_FALSE(OrvaSharedGlobals::GetExplorerWindowIsOpen());
    EXPECT_EQ(ui::modalStateEnds(main->GetSafeHwnd()), endsBefore + 1);
  }
}

namespace {
// Counts the refreshes the model's reactors are asked for.
class Refreshes : public IOrvaExplorerModelReactor {
public:
  int forced = 0;
  void currentChanged(bool force) override { forced += force ? 1 : 0; }
  void idleChanged(int) override {}
  void blocksDisplayChanged(bool) override {}
  void referencesDisplayChanged(bool) override {}
  void layoutsDisplayChanged(bool) override {}
  void recordsChanged() override {}
};
}  // namespace

TEST_F(ExplorerWindow, TheFirstShowingOnBlocksForcesOneRefresh) {
  for (int category : {6, 0}) {
    SCOPED_TRACE(category);
    // Made hidden, so that a reactor can listen before the window first shows.
    auto* frame = new OEXP_Explorer(main);
    OrvaExplorerFrameContext made;
    made.commandContext = context();
    made.hostMainWindow = main;
    made.resources = resources;
    made.category = category;
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(resources);
    ASSERT_TRUE(frame->Create(nullptr, u"Explorer", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), main,
                              MAKEINTRESOURCEW(10048), 0, &made));
    AfxSetResourceHandle(previous);
    Refreshes refreshes;
    frame->model()->addReactor(&refreshes);
    frame->ShowWindow(SW_SHOW);
    frame->ShowWindow(SW_HIDE);
    frame->ShowWindow(SW_SHOW);
    EXPECT_EQ(refreshes.forced, category == 6 ? 1 : 0);
    frame->model()->removeReactor(&refreshes);
    frame->DestroyWindow();
  }
}

TEST_F(ExplorerWindow, StatusBarHiddenByWndlstatAndTheNoDrawingCaption) {
  setIntVar(u"WNDLSTAT", 0);
  OEXP_Explorer* frame = open(-1);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(shown(frame->statusBar()));
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_EQ(std::u16string(caption.GetString()), AppIdentity::getAppName().c_str() + std::u16string(u" Explorer"));
  // The status bar switch shows it and checks its item.
  CMenu* second = frame->GetMenu()->GetSubMenu(1);
  EXPECT_EQ(second->GetMenuState(9534, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  frame->runCommand(9534);
  EXPECT_TRUE(shown(frame->statusBar()));
  frame->runCommand(9534);
  EXPECT_FALSE(shown(frame->statusBar()));
  EXPECT_EQ(second->GetMenuState(9534, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(ExplorerWindow, WhileAHostCommandRunsTheWindowHides) {
  OEXP_Explorer* frame = open(0);
  ASSERT_NE(frame, nullptr);
  frame->model()->beginHostCommand();
  EXPECT_FALSE(frame->IsWindowVisible());
  frame->model()->endHostCommand();
  EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(ExplorerWindow, AWindowThatCannotBeMadeLeavesNoFrameAndSaysSo) {
  // Without the resource library there is no menu to make the window with.
  const int endsBefore = ui::modalStateEnds(main->GetSafeHwnd());
  ovhost::clearOutput();
  EXPECT_FALSE(OpenExplorerWindow(context(), main, nullptr, 0));
  EXPECT_EQ(OEXP_Explorer::instance(), nullptr);
  EXPECT_EQ(intVar(u"WNDLTEXP"), 1);
  EXPECT_EQ(ui::modalStateEnds(main->GetSafeHwnd()), endsBefore + 1);
  EXPECT_NE(out().find("The explorer window could not be opened."), std::string::npos) << out();
  // The next opening tries again.
  EXPECT_NE(open(0), nullptr);
}

// The tree beside the list: opened on a category, the current drawing's node of that category is selected;
// a second opening brings the window forward and moves neither the list nor the tree; on a sheet, layers
// open as the sheet's layers (9), which have no node of their own.
TEST_F(ExplorerWindow, OpenedOnACategoryTheTreeSelectsItsNodeOfTheCurrentDrawing) {
  auto nodeOf = [](CTreeCtrl& t, DWORD_PTR drawing, int category) -> HTREEITEM {
    for (HTREEITEM root = t.GetRootItem(); root; root = t.GetNextSiblingItem(root)) {
      if (t.GetItemData(root) != drawing) continue;
      if (category == -1) return root;
      for (HTREEITEM child = t.GetChildItem(root); child; child = t.GetNextSiblingItem(child))
        if (t.GetItemData(child) == DWORD_PTR(category)) return child;
    }
    return nullptr;
  };
  auto selected = [](OEXP_Explorer* frame) { return frame->treePane()->tree().GetSelectedItem(); };
  openSecond();  // drawing 101, current
  for (int category = -1; category <= 8; ++category) {
    OEXP_Explorer* frame = open(category);
    ASSERT_NE(frame, nullptr) << category;
    CTreeCtrl& t = frame->treePane()->tree();
    EXPECT_EQ(frame->model()->getCategory(), category);
    ASSERT_NE(nodeOf(t, 101, category), nullptr) << category;
    EXPECT_EQ(selected(frame), nodeOf(t, 101, category)) << "opened on " << category;
    const int other = category == 6 ? 2 : 6;
    EXPECT_EQ(open(other), frame);
    EXPECT_EQ(frame->model()->getCategory(), category);
    EXPECT_EQ(selected(frame), nodeOf(t, 101, category)) << "opened on " << category << ", then " << other;
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(OEXP_Explorer::instance(), nullptr);
  }

  // The first drawing made current again: its nodes, not the second's.
  ASSERT_EQ(ovDocManagerPtr()->activateDocument(ovDocManagerPtr()->documentAt(0)), eOk);
  OEXP_Explorer* frame = open(4);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->model()->getDatabase().get(), first);
  EXPECT_EQ(selected(frame), nodeOf(frame->treePane()->tree(), 100, 4));
  frame->SendMessage(WM_CLOSE);

  // On a sheet: the list beside shows the sheet's layers, which have no node; the layers node chosen at
  // the opening stays selected in the opened drawing node.
  ASSERT_EQ(first->appServices()->layoutManager()->setCurrentLayout(first, u"Layout1"), eOk);
  frame = open(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->model()->getCategory(), 9);
  CTreeCtrl& t = frame->treePane()->tree();
  EXPECT_TRUE(t.GetItemState(nodeOf(t, 100, -1), TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_EQ(selected(frame), nodeOf(t, 100, 0));
}
