// The colour button (its colour kept, a pick from the colour dialog, the parent told of the click, the
// swatch painted) and sliders telling their parent scripted scroll codes.
#include <gtest/gtest.h>

#include "ui/afx.h"
#include "ui/afxcolorbutton.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/script.h"

namespace {

struct ButtonHost : CWnd {
    int clicks = 0;
    COLORREF seen = 0;
    CMFCColorButton* button = nullptr;
    std::vector<std::pair<int, int>> scrolls;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 1035) {
            // The button takes the reflected click first: the parent then sees the picked colour.
            const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
            ++clicks;
            seen = button->GetColor();
            return result;
        }
        if (message == WM_HSCROLL) {
            scrolls.emplace_back(LOWORD(wParam), HIWORD(wParam));
            if (LOWORD(wParam) == SB_ENDSCROLL) EndModalLoop(3);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(ColorButton, KeepsItsColourTakesAPickAndTellsTheParentAfterwards)
{
    ButtonHost host;
    ASSERT_TRUE(host.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr));
    CMFCColorButton button;
    host.button = &button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30}, &host, 1035));
    button.SetColor(RGB(10, 20, 30));
    EXPECT_EQ(button.GetColor(), RGB(10, 20, 30));
    // A pick, then a cancelled dialog: the colour stays; the parent hears both clicks.
    auto click = [&] {
        SendMessageW(host.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1035, BN_CLICKED), reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    };
    ASSERT_TRUE(ui::script::load(u"color 200 100 50"));
    click();
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(host.seen, RGB(200, 100, 50));
    ASSERT_TRUE(ui::script::load(u"color cancel"));
    click();
    EXPECT_EQ(host.clicks, 2);
    EXPECT_EQ(button.GetColor(), RGB(200, 100, 50));
    // Disabled, the swatch is grey; enabled, the colour.
    auto swatchFilled = [&](COLORREF colour) {
        for (const ui::DrawOp& op : ui::paint(button.GetSafeHwnd()))
            if (op.kind == ui::DrawOp::Fill && op.brushColor == colour && op.rect.left == 3) return true;
        return false;
    };
    EXPECT_TRUE(swatchFilled(RGB(200, 100, 50)));
    button.EnableWindow(FALSE);
    EXPECT_TRUE(swatchFilled(GetSysColor(COLOR_GRAYTEXT)));
    ui::script::clear();
    host.DestroyWindow();
}

TEST(ColorButton, SlidersTellTheirParentTheScriptedCodeAndPositionWithoutMoving)
{
    ButtonHost host;
    ASSERT_TRUE(host.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 100, nullptr, nullptr));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.CreateEx(0, u"msctls_trackbar32", u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, host.GetSafeHwnd(),
                                reinterpret_cast<HMENU>(1014)));
    slider.SetRange(0, 100);
    slider.SetPos(40);
    std::string error;
    ASSERT_TRUE(ui::script::load(u"scroll 1014 0\nscroll 1014 1\nscroll 1014 5 73\nscroll 1014 endscroll", &error)) << error;
    EXPECT_EQ(host.RunModalLoop(MLF_NOIDLEMSG), 3);
    EXPECT_EQ(host.scrolls, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {5, 73}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(slider.GetPos(), 40);
    ui::script::clear();
    host.DestroyWindow();
}

}  // namespace
