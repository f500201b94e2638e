// Memory contexts over bitmaps of their own that carry what was drawn into them, the mix of pens, tabbed
// text extents, scroll bars telling their parent and modal loops of any window.
#include <gtest/gtest.h>

#include <cstdint>

#include "ui/afx.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/script.h"

namespace {

TEST(MemoryCanvas, BlitsCarryWhatWasDrawnIntoACompatibleBitmap)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 300, 200, 60, 40, nullptr, nullptr));
    HDC screen = GetDC(w.GetSafeHwnd());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT left{0, 0, 10, 10};
    FillRect(memory, &left, red);
    BitBlt(screen, 5, 5, 20, 10, memory, 0, 0, SRCCOPY);
    // Drawn after the blit: the blit keeps what the bitmap held then.
    const RECT all{0, 0, 20, 10};
    FillRect(memory, &all, red);
    ReleaseDC(w.GetSafeHwnd(), screen);
    auto ops = ui::drawing(w.GetSafeHwnd());
    ASSERT_FALSE(ops.empty());
    const ui::DrawOp& blit = ops.back();
    ASSERT_EQ(blit.kind, ui::DrawOp::Blit);
    ASSERT_NE(blit.image, nullptr);
    ASSERT_EQ(blit.image->width, 20);
    ASSERT_EQ(blit.image->height, 10);
    EXPECT_EQ(blit.image->pixels[5 * 20 + 2] & 0xFFFFFFu, 0xFF0000u);   // red on the left
    EXPECT_EQ(blit.image->pixels[5 * 20 + 15] & 0xFFFFFFu, 0x000000u);  // still black on the right
    SelectObject(memory, old);
    DeleteObject(red);
    DeleteObject(bitmap);
    DeleteDC(memory);
    w.DestroyWindow();
}

TEST(MemoryCanvas, PenMixAndTabbedTextExtents)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(GetROP2(dc), R2_XORPEN);
    EXPECT_EQ(SetROP2(dc, 99), 0);  // no such mix: unchanged
    EXPECT_EQ(GetROP2(dc), R2_XORPEN);
    const DWORD plain = GetTabbedTextExtentA(dc, "ab", 2, 0, nullptr);
    // A tab goes to the next stop: listed stops in turn, one stop as a step.
    const int stops[] = {40, 90};
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "a\tb", 3, 2, stops)), 40 + LOWORD(plain) / 2);
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "a\t\tb", 4, 2, stops)), 90 + LOWORD(plain) / 2);
    const int step = 25;
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(dc, "a\t\tb", 4, 1, &step)), 50 + LOWORD(plain) / 2);
    EXPECT_GT(HIWORD(plain), 0);
    EXPECT_EQ(GetTabbedTextExtentA(nullptr, "a", 1, 0, nullptr), 0u);
    DeleteDC(dc);
}

struct ScrollHost : CWnd {
    int codes = 0, lastCode = -1, lastPosition = -1;
    HWND lastBar = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VSCROLL || message == WM_HSCROLL) {
            ++codes;
            lastCode = LOWORD(wParam);
            lastPosition = HIWORD(wParam);
            lastBar = reinterpret_cast<HWND>(lParam);
            if (lastCode == SB_ENDSCROLL) EndModalLoop(7);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(MemoryCanvas, ScriptedScrollsReachTheBarsParentInAModalLoop)
{
    ScrollHost host;
    ASSERT_TRUE(host.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{10, 10, 30, 90}, &host, 1201));
    bar.SetScrollRange(0, 50);
    bar.SetScrollPos(20);
    EXPECT_EQ(bar.GetScrollPos(), 20);
    std::string error;
    ASSERT_TRUE(ui::script::load(u"scroll 1201 thumbposition 30\nscroll 1201 endscroll", &error)) << error;
    EXPECT_EQ(host.RunModalLoop(MLF_NOIDLEMSG), 7);
    EXPECT_FALSE(host.ContinueModal());
    EXPECT_EQ(host.codes, 2);
    EXPECT_EQ(host.lastCode, SB_ENDSCROLL);
    EXPECT_EQ(host.lastBar, bar.GetSafeHwnd());
    // A bad action is refused with its form.
    EXPECT_FALSE(ui::script::load(u"scroll 1201 sideways", &error));
    EXPECT_NE(error.find("scroll <id> <code> [<position>]"), std::string::npos) << error;
    ui::script::clear();
    host.DestroyWindow();
}

}  // namespace
