// The bar location page's preview: a click in no mouse mode names the edge under it (the edge or its
// label) to the page, nothing on empty space; the menu's modes and their checks; the wheel consumed even
// when it may not zoom; labels share the scene's first text style.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GLLines.h"
#include "GLScene.h"
#include "GlSheetView.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "win/module.h"
#include "win/text.h"

using namespace FormworkDialogs;

namespace {

// The page: keeps the edges the view names.
class Page : public CWnd {
public:
    Page() { CreateEx(0, u"Static", u"page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }
    ~Page() override { DestroyWindow(); }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kEdgePicked) picked.push_back(msg->lParam);
        return CWnd::PreTranslateMessage(msg);
    }
    std::vector<LPARAM> picked;
};

class SheetPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.tzr").c_str());
        ASSERT_NE(resources, nullptr);
    }
    void SetUp() override
    {
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(static_cast<HINSTANCE>(resources));
        view = std::make_unique<GlSheetView>();
        HWND button = CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 300, 200,
                                      page.m_hWnd, reinterpret_cast<HMENU>(1106), nullptr, nullptr);
        ASSERT_TRUE(view->SubclassWindow(button));
        ASSERT_TRUE(view->isGlReady());
        ui::popupClear();
    }
    void TearDown() override
    {
        view->DestroyWindow();
        view.reset();
        AfxSetResourceHandle(previous);
    }
    // Three horizontal edges, 50 apart, as the page fills the view, or only an unnamed diagonal; labels
    // (inside the fitted extents) only when asked.
    void fill(bool edges, bool labels)
    {
        view->clearScene(false);
        for (int i = 0; i < 3 && edges; ++i)
            view->addNamedEntity(new GLLine(GLVector(0, 50.0 * i, 0), GLVector(100, 50.0 * i, 0), 2), i + 1);
        if (!edges) view->addNamedEntity(new GLLine(GLVector(0, 0, 0), GLVector(100, 100, 0), 2), 0);
        view->zoomExtents(true, 1.2);
        for (int i = 0; i < 3 && labels; ++i)
            view->addLabel(win::intToText(i + 1).c_str(), GLVector(edges ? 50 : 10, 50.0 * i + 10, 0), 20, i + 1);
        ui::paint(view->m_hWnd);
    }
    // A point of the view that picks the name, looked for column by column.
    std::optional<POINT> pointPicking(int32_t name)
    {
        for (int x = 0; x < 300; x += 3)
            for (int y = 0; y < 200; ++y)
                if (view->getScene()->pickName(x, y) == name) return POINT{x, y};
        return std::nullopt;
    }
    void click(POINT p)
    {
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    void command(UINT id)
    {
        view->SendMessage(WM_COMMAND, id, 0);
    }
    // Item states of the menu the last right click showed.
    bool checkedAfterRightClick(UINT item)
    {
        view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
        const std::vector<ui::PopupRecord> shown = ui::popupLog();
        EXPECT_FALSE(shown.empty());
        return !shown.empty() && (GetMenuState(shown.back().menu, item, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    static inline HMODULE resources = nullptr;
    HINSTANCE previous = nullptr;
    Page page;
    std::unique_ptr<GlSheetView> view;
};

}  // namespace

TEST_F(SheetPreview, ClickNamesTheEdgeOrItsLabel)
{
    fill(true, false);
    const std::optional<POINT> third = pointPicking(3);
    ASSERT_TRUE(third);
    click(*third);
    EXPECT_EQ(page.picked, std::vector<LPARAM>{2});
    page.picked.clear();
    click(POINT{295, 195});
    EXPECT_TRUE(page.picked.empty()) << "empty space names nothing";

    fill(false, true);
    const std::optional<POINT> label = pointPicking(3);
    ASSERT_TRUE(label) << "the label of edge 3 picks its name";
    click(*label);
    EXPECT_EQ(page.picked, std::vector<LPARAM>{2});
}

TEST_F(SheetPreview, ModesOfTheMenu)
{
    fill(true, false);
    const std::optional<POINT> first = pointPicking(1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(checkedAfterRightClick(GlSheetView::kPanMode));
    command(GlSheetView::kPanMode);
    int32_t mode = -1;
    view->getMouseMode(mode);
    EXPECT_EQ(mode, 1);
    EXPECT_NE(view->panHover, nullptr) << "cursor 158 of the resource library";
    EXPECT_TRUE(checkedAfterRightClick(GlSheetView::kPanMode));
    click(*first);
    EXPECT_TRUE(page.picked.empty()) << "a pan drag, no pick";
    command(GlSheetView::kZoomMode);
    EXPECT_NE(view->zoomHover, nullptr) << "cursor 160";
    EXPECT_TRUE(checkedAfterRightClick(GlSheetView::kZoomMode));
    EXPECT_FALSE(checkedAfterRightClick(GlSheetView::kPanMode));
    command(GlSheetView::kNoMode);
    EXPECT_FALSE(checkedAfterRightClick(GlSheetView::kPanMode));
    EXPECT_FALSE(checkedAfterRightClick(GlSheetView::kZoomMode));
    click(*first);
    EXPECT_EQ(page.picked, std::vector<LPARAM>{0}) << "picks again";
}

TEST_F(SheetPreview, WheelConsumedAndLabelsShareAStyle)
{
    fill(true, true);
    EXPECT_EQ(view->getScene()->getTextStyleCount(), 1u) << "the second and third label take the first style";
    const std::optional<POINT> before = pointPicking(1);
    EXPECT_EQ(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    ui::paint(view->m_hWnd);
    EXPECT_EQ(pointPicking(1).has_value(), before.has_value());
    if (before) EXPECT_EQ(pointPicking(1)->y, before->y) << "the wheel does not zoom without its flag";
}
