// Classes registered by their styles, activation changes and the list-box line under a point.
#include <gtest/gtest.h>

#include <vector>

#include "ui/popup.h"

namespace {

std::vector<std::pair<HWND, WPARAM>> g_activations;

class Activated : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ACTIVATE) g_activations.push_back({m_hWnd, wParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// The same styles give the same class; the class keeps them; different styles give another class.
TEST(Popup, ClassesRegisteredByTheirStyles)
{
    const char16_t* popup = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS), popup);
    WNDCLASSEXW known{};
    ASSERT_TRUE(GetClassInfoExW(nullptr, popup, &known));
    EXPECT_EQ(known.style, CS_DBLCLKS | CS_SAVEBITS);
    const char16_t* other = AfxRegisterWndClass(CS_DBLCLKS);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(std::u16string(other), std::u16string(popup));

    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, popup, u"", WS_POPUP | WS_BORDER, 0, 0, 10, 10, nullptr, nullptr));
    window.DestroyWindow();
}

// A change of the active window tells the old one it is inactive and the new one it is active; setting
// the same window again tells nobody.
TEST(Popup, ActivationChangesTellBothWindows)
{
    Activated first, second;
    const char16_t* name = AfxRegisterWndClass(CS_SAVEBITS);
    ASSERT_TRUE(first.CreateEx(0, name, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(second.CreateEx(0, name, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    SetActiveWindow(first.m_hWnd);
    g_activations.clear();
    SetActiveWindow(second.m_hWnd);
    SetActiveWindow(second.m_hWnd);
    ASSERT_EQ(g_activations.size(), 2u);
    EXPECT_EQ(g_activations[0], std::make_pair(first.m_hWnd, WPARAM(WA_INACTIVE)));
    EXPECT_EQ(g_activations[1], std::make_pair(second.m_hWnd, WPARAM(WA_ACTIVE)));
    first.DestroyWindow();
    second.DestroyWindow();
}

// Lines are 16 pixels high from the top line; below the last line or outside the client area the line
// nearest is answered as outside.
TEST(Popup, ListBoxLineUnderAPoint)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 80, 100), &parent, 10002));
    BOOL outside = FALSE;
    EXPECT_EQ(ListBoxItemFromPoint(list, POINT{5, 5}, outside), 0u);
    EXPECT_TRUE(outside);  // no lines at all
    for (const char16_t* text : {u"8", u"10", u"12", u"16"}) list.AddString(text);
    struct Case {
        POINT point;
        UINT line;
        BOOL outside;
    } cases[] = {{{5, 5}, 0, FALSE}, {{5, 40}, 2, FALSE}, {{5, 90}, 3, TRUE}, {{90, 20}, 1, TRUE}, {{5, -3}, 0, TRUE}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListBoxItemFromPoint(list, c.point, outside), c.line) << c.point.x << " " << c.point.y;
        EXPECT_EQ(outside, c.outside) << c.point.x << " " << c.point.y;
    }
    list.SetTopIndex(1);
    EXPECT_EQ(ListBoxItemFromPoint(list, POINT{5, 5}, outside), 1u);
    parent.DestroyWindow();
}
