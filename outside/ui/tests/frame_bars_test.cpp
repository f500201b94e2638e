// Frames with a menu bar, toolbars docked side by side, size-state notices, modal-state counts, toolbar
// strips cut into images, and the scripted user's menu-bar commands.
#include <gtest/gtest.h>

#include <vector>

#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "win/module.h"

namespace {

// Puts frame windows through scripts, docking and ShowWindow calls and checks what they report.
// Frame notes command ids and WM_SIZE states before passing the message to CFrameWnd, so a test
// can compare the lists afterwards. FrameBars points the resource handle at the test dialog module
// while a test runs, which lets a menu load by id. Frames are made with new and end with
// DestroyWindow, where CFrameWnd deletes itself, so the pointer must not be used or deleted after
// that.
class Frame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<WPARAM> sizes;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The high word is the notification code: 0 for a menu item or button click, 1 for an
        // accelerator. Larger codes stay out of the list.
        if (HIWORD(wParam) <= 1) commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE) sizes.push_back(wParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class FrameBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources = reinterpret_cast<HINSTANCE>(LoadLibraryW(u"UiTestDlg.tzr"));
        ASSERT_NE(resources, nullptr);
        // Read before the swap, so that TearDown can put it back for later tests.
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
    }
    void TearDown() override { AfxSetResourceHandle(previous); }
    static CRect rectOf(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
    HINSTANCE resources = nullptr, previous = nullptr;
};

}  // namespace

TEST_F(FrameBars, TheMenuBarTakesCommandsAndRefusesGrayedOnes)
{
    auto* frame = new Frame;
    ASSERT_TRUE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr,
                              MAKEINTRESOURCEW(IDR_POPUP)));
    ASSERT_NE(frame->GetMenu(), nullptr);
    EXPECT_EQ(frame->GetMenu()->GetSafeHmenu(), frame->m_hMenuDefault);
    EXPECT_EQ(frame->GetMenu()->GetSubMenu(0)->GetMenuItemID(0), static_cast<UINT>(ID_ADD));
    frame->DrawMenuBar();
    frame->DrawMenuBar();
    // Exactly 2 also shows that creating the frame with its menu added nothing to the count.
    EXPECT_EQ(ui::menuBarRedraws(frame->GetSafeHwnd()), 2);

    std::string error;
    ASSERT_TRUE(ui::script::runOnWindow(frame->GetSafeHwnd(), u"command " + std::u16string(u"40001") + u"\n", &error)) << error;
    EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_ADD}));
    // An item of a drop-down's drop-down is found; a grayed or unknown one is refused.
    ASSERT_TRUE(ui::script::runOnWindow(frame->GetSafeHwnd(), u"command 40003\n", &error)) << error;
    EXPECT_EQ(frame->commands.back(), static_cast<UINT>(ID_SORT));
    // The error count runs on across scripts, so it is compared with its earlier value. Two more
    // errors from one script show that the second line still runs after the first is refused.
    const size_t errors = ui::script::errorCount();
    ui::script::runOnWindow(frame->GetSafeHwnd(), u"command 40002\ncommand 40999\n", &error);
    EXPECT_EQ(ui::script::errorCount(), errors + 2);
    EXPECT_EQ(frame->commands.size(), 2u);
    frame->DestroyWindow();
}

TEST_F(FrameBars, BarsDockedBesideOthersShareTheirRow)
{
    auto* frame = new Frame;
    ASSERT_TRUE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    CToolBar first, second, third;
    CStatusBar status;
    // Button 3 goes on second and third but not on first, so the click at the end has to look past
    // first.
    const UINT two[] = {1, 2}, one[] = {3};
    for (CToolBar* bar : {&first, &second, &third}) ASSERT_TRUE(bar->CreateEx(frame));
    first.SetButtons(two, 2);
    second.SetButtons(one, 1);
    third.SetButtons(one, 1);
    const UINT pane = ID_SEPARATOR;
    ASSERT_TRUE(status.CreateEx(frame));
    status.SetIndicators(&pane, 1);
    frame->DockControlBar(&first);
    frame->DockControlBar(&second);
    frame->DockControlBar(&third);
    // Each in a row of its own, the whole width.
    EXPECT_EQ(rectOf(second).top, rectOf(first).bottom);
    EXPECT_EQ(rectOf(first).Width(), 600);
    // A rectangle on first's row, one pixel to the right: second joins that row and starts where
    // first ends. First then shrinks from 600 to its own BarWidth, and third moves up below it.
    CRect at = rectOf(first);
    at.OffsetRect(1, 0);
    frame->DockControlBar(&second, AFX_IDW_TOOLBAR, &at);
    EXPECT_EQ(rectOf(second).top, rectOf(first).top);
    EXPECT_EQ(rectOf(second).left, rectOf(first).right);
    EXPECT_EQ(rectOf(first).Width(), first.BarWidth());
    EXPECT_EQ(rectOf(third).top, rectOf(first).bottom);
    // A hidden bar leaves its row; shown again it comes back to it.
    frame->ShowControlBar(&second, FALSE, FALSE);
    EXPECT_EQ(rectOf(first).Width(), 600);
    frame->ShowControlBar(&second, TRUE, FALSE);
    EXPECT_EQ(rectOf(second).left, rectOf(first).right);
    EXPECT_EQ(rectOf(status).bottom, rectOf(*frame).bottom);
    // The bars share the framework's id: a click finds the shown one with the button.
    std::string error;
    ASSERT_TRUE(ui::script::runOnWindow(frame->GetSafeHwnd(), u"click 59392 3\n", &error)) << error;
    EXPECT_EQ(frame->commands, (std::vector<UINT>{3}));
    frame->DestroyWindow();
}

TEST_F(FrameBars, SizeStatesAreToldAndModalStatesCounted)
{
    auto* frame = new Frame;
    ASSERT_TRUE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE, CRect(0, 0, 400, 300)));
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    frame->GetWindowPlacement(&placement);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // Creation may have sent WM_SIZE too; the list must start empty here.
    frame->sizes.clear();
    frame->ShowWindow(SW_MINIMIZE);
    // Expected to give SIZE_RESTORED, although the frame was maximized before it was minimized.
    frame->ShowWindow(SW_RESTORE);
    frame->ShowWindow(SW_RESTORE);  // no change, no notice
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_EQ(frame->sizes, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED, SIZE_MAXIMIZED}));
    frame->BeginModalState();
    frame->EndModalState();
    // One End more than Begins: the two counters count calls and are not paired off.
    frame->EndModalState();
    EXPECT_EQ(ui::modalStateBegins(frame->GetSafeHwnd()), 1);
    EXPECT_EQ(ui::modalStateEnds(frame->GetSafeHwnd()), 2);
    frame->DestroyWindow();
}

TEST_F(FrameBars, AStripIsCutIntoImagesOfTheListsWidth)
{
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
    HDC screen = GetDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(screen, 48, 16);
    HBITMAP single = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    // The result is the index of the first image added. 48 / 16 gives images 0 to 2, so the single
    // bitmap below becomes image 3.
    EXPECT_EQ(ImageList_AddMasked(list.GetSafeHandle(), strip, RGB(192, 192, 192)), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(ImageList_AddMasked(list.GetSafeHandle(), single, RGB(192, 192, 192)), 3);
    EXPECT_EQ(list.GetImageCount(), 4);
    // The list holds copies, so the bitmaps are still the caller's to delete.
    DeleteObject(strip);
    DeleteObject(single);
}
