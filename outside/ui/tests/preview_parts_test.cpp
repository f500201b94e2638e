// What a print preview stands on: mapping modes and a recorded drawing played through them, dialog bars
// with their command states, single-document templates, and a message loop's wait with the scripted user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testdlg/testdlg_ids.h"
#include "ui/afxdlgbar.h"
#include "ui/mapping.h"
#include "ui/msgwait.h"
#include "ui/script.h"
#include "win/module.h"

namespace {

TEST(Mapping, PointsGoBetweenLogicalAndDeviceUnits) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    POINT p{10, 20};
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, 10);  // MM_TEXT: one unit a pixel
    EXPECT_EQ(p.y, 20);
    EXPECT_FALSE(SetWindowExtEx(dc, 2, 2, nullptr)) << "extents count only in the anisotropic mode";
    EXPECT_EQ(SetMapMode(dc, 7), 0) << "the isotropic mode is not kept";
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr)) << "a zero extent";

    struct Case {
        SIZE window, viewport;
        POINT windowOrg, viewportOrg, logical, device;
    } cases[] = {
        {{600, 600}, {96, 96}, {0, 0}, {0, 0}, {600, 1200}, {96, 192}},      // printer pixels to the screen
        {{600, 600}, {96, 96}, {0, 0}, {20, 30}, {300, 0}, {68, 30}},        // from a page's corner
        {{100, -100}, {50, 50}, {10, 10}, {0, 0}, {30, 30}, {10, -10}},      // a reversed axis and a window origin
        {{3, 3}, {1, 1}, {0, 0}, {0, 0}, {1, 2}, {0, 1}},                    // rounded to the nearest pixel
        {{2, 2}, {4, -4}, {1, 1}, {5, 5}, {3, 2}, {9, 3}},                   // enlarged, and back exactly
    };
    for (const Case& c : cases) {
        SetWindowExtEx(dc, c.window.cx, c.window.cy, nullptr);
        SetViewportExtEx(dc, c.viewport.cx, c.viewport.cy, nullptr);
        SetWindowOrgEx(dc, c.windowOrg.x, c.windowOrg.y, nullptr);
        SetViewportOrgEx(dc, c.viewportOrg.x, c.viewportOrg.y, nullptr);
        POINT q = c.logical;
        ASSERT_TRUE(LPtoDP(dc, &q, 1));
        EXPECT_EQ(q.x, c.device.x) << c.logical.x;
        EXPECT_EQ(q.y, c.device.y) << c.logical.y;
        if (c.viewport.cx % c.window.cx == 0 && c.viewport.cy % c.window.cy == 0) {
            ASSERT_TRUE(DPtoLP(dc, &q, 1));
            EXPECT_EQ(q.x, c.logical.x);
            EXPECT_EQ(q.y, c.logical.y);
        }
    }
    // The mapping is part of the saved state; MM_TEXT resets the extents.
    SetWindowExtEx(dc, 4, 4, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SIZE ext{};
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    RestoreDC(dc, saved);
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 4);
    EXPECT_FALSE(LPtoDP(reinterpret_cast<HDC>(0x5), &p, 1)) << "no such context";
    DeleteDC(dc);
}

TEST(Mapping, ARecordedDrawingIsPlayedThroughTheMapping) {
    HDC page = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 10, 0x0000FF);
    SelectObject(page, pen);
    MoveToEx(page, 0, 0, nullptr);
    LineTo(page, 600, 300);
    Rectangle(page, 60, 60, 120, 180);
    const std::vector<ui::DrawOp> ops = ui::takeOps(page);
    ASSERT_EQ(ops.size(), 2u);

    HDC screen = CreateCompatibleDC(nullptr);
    SetMapMode(screen, MM_ANISOTROPIC);
    SetWindowExtEx(screen, 600, 600, nullptr);
    SetViewportExtEx(screen, 96, 96, nullptr);
    SetViewportOrgEx(screen, 9, 9, nullptr);
    ASSERT_TRUE(ui::playOps(screen, ops));
    const std::vector<ui::DrawOp> shown = ui::takeOps(screen);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].from.x, 9);
    EXPECT_EQ(shown[0].to.x, 9 + 96);
    EXPECT_EQ(shown[0].to.y, 9 + 48);
    EXPECT_EQ(shown[0].penWidth, 2) << "10 printer pixels at 96 of 600";
    EXPECT_EQ(shown[1].rect.left, 9 + 10);
    EXPECT_EQ(shown[1].rect.bottom, 9 + 29);
    EXPECT_FALSE(ui::playOps(reinterpret_cast<HDC>(0x5), ops));
    DeleteObject(pen);
    DeleteDC(page);
    DeleteDC(screen);
}

class StateView : public CView, public CCmdUIHandler {
    DECLARE_DYNCREATE(StateView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { ++initialUpdates; }
    // OK is this view's and disabled; the others are not its commands.
    BOOL OnUpdateCmdUI(CCmdUI* cmdUI) override {
        if (cmdUI->m_nID != IDOK) return FALSE;
        cmdUI->Enable(FALSE);
        return TRUE;
    }
    void OnCancelCommand() { ++cancels; }
    int initialUpdates = 0, cancels = 0;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(StateView, CView)
BEGIN_MESSAGE_MAP(StateView, CView)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

TEST(DialogBar, ATemplateBarDocksInItsFrameAndHandsItsCommandsToTheView) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));

    CSingleDocTemplate wrong(0, nullptr, RUNTIME_CLASS(StateView), RUNTIME_CLASS(StateView));
    EXPECT_EQ(wrong.CreateNewFrame(nullptr, nullptr), nullptr) << "a view class is no frame";
    CSingleDocTemplate tpl(0, nullptr, RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(StateView));
    CFrameWnd* frame = tpl.CreateNewFrame(nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<StateView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(frame->IsWindowVisible());
    tpl.InitialUpdateFrame(frame, nullptr, TRUE);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_TRUE(frame->IsWindowVisible());

    CDialogBar missing;
    EXPECT_FALSE(missing.Create(frame, 31000, CBRS_TOP, 0xE803));
    auto* bar = new CDialogBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame, IDD_CHILD, 0x2800, 0xE802));
    EXPECT_EQ(bar->GetDlgCtrlID(), 0xE802);
    EXPECT_FALSE(bar->GetStyle() & WS_CAPTION);
    EXPECT_EQ(bar->GetBarStyle(), DWORD(CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM));
    ASSERT_GT(bar->BarHeight(), 0);
    CRect viewRect;
    view->GetWindowRect(&viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect.top, bar->BarHeight()) << "the view lies below the bar";

    HWND cancel = ::GetDlgItem(bar->GetSafeHwnd(), IDCANCEL), ok = ::GetDlgItem(bar->GetSafeHwnd(), IDOK);
    ASSERT_TRUE(cancel && ok);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    EXPECT_EQ(view->cancels, 1);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(IsWindowEnabled(ok));
    EXPECT_TRUE(IsWindowEnabled(cancel)) << "a command nobody answers for keeps its state";
    frame->DestroyWindow();  // the bar goes with it
    AfxSetResourceHandle(previous);
    FreeLibrary(resources);
}

TEST(WaitMessage, TheScriptedUserActsOnTheActiveWindowThenHasNothingLeft) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 160, 30), &window, 42));
    SetActiveWindow(window.GetSafeHwnd());
    ui::script::clear();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {}

    PostMessageW(window.GetSafeHwnd(), WM_USER, 0, 0);
    EXPECT_TRUE(WaitMessage());
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "the message waits still";
    EXPECT_EQ(m.message, UINT(WM_USER));

    ASSERT_TRUE(ui::script::load(u"type 42 \"Went\"\n"));
    EXPECT_TRUE(WaitMessage());
    char16_t text[16] = {};
    GetWindowTextW(edit.GetSafeHwnd(), text, 16);
    EXPECT_EQ(std::u16string(text), u"Went");
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    EXPECT_FALSE(WaitMessage()) << "nothing can arrive and the user has nothing to do";
    window.DestroyWindow();
}

}  // namespace
