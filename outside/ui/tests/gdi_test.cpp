// Recording device contexts: what painting and owner drawing draw, and text extents from the fixed table.
#include <gtest/gtest.h>

#include "ui/afx.h"
#include "ui/gdi.h"

namespace {

class Swatch : public CWnd {
public:
    COLORREF color = RGB(10, 20, 30);

protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, color);
        CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 0);
        dc.LineTo(r.right, r.bottom);
        dc.SelectObject(old);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(CString(u"&Ok"), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Swatch, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class Owner : public CWnd {
public:
    std::vector<UINT> drawn;

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
        drawn.push_back(static_cast<UINT>(id));
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->Rectangle(&dis->rcItem);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST(Gdi, PaintingIsRecordedWithPenBrushAndTextPlace) {
    Swatch w;
    ASSERT_TRUE(w.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, nullptr, nullptr));
    auto ops = ui::paint(w.GetSafeHwnd());
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Fill);
    EXPECT_EQ(ops[0].brushColor, RGB(10, 20, 30));
    EXPECT_EQ(ops[1].kind, ui::DrawOp::Line);
    EXPECT_EQ(ops[1].penColor, RGB(255, 0, 0));
    EXPECT_EQ(ops[1].penWidth, 2);
    EXPECT_EQ(ops[1].to.x, 100);
    EXPECT_EQ(ops[2].kind, ui::DrawOp::Text);
    EXPECT_EQ(ops[2].text, u"Ok");  // the '&' marks the mnemonic
    EXPECT_EQ(ops[2].bkMode, TRANSPARENT);
    // Default font: characters 11 high; 'O' 68 % and 'k' 56 % of that, a cell of 14.
    LONG width = ops[2].rect.right - ops[2].rect.left;
    EXPECT_EQ(width, 7 + 6);
    EXPECT_EQ(ops[2].rect.left, (100 - width) / 2);
    EXPECT_EQ(ops[2].rect.top, (40 - 14) / 2);
    w.DestroyWindow();
}

TEST(Gdi, OwnerDrawnButtonDrawsThroughItsParent) {
    Owner parent;
    ASSERT_TRUE(parent.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    HWND b = CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5, 5, 50, 20,
                             parent.GetSafeHwnd(), reinterpret_cast<HMENU>(77), nullptr, nullptr);
    auto ops = ui::paint(b);
    EXPECT_EQ(parent.drawn, std::vector<UINT>{77});
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Rectangle);
    EXPECT_EQ(ops[0].rect.right, 50);
    parent.DestroyWindow();
}

TEST(Gdi, TextExtentsFollowTheFontTable) {
    HDC dc = GetDC(nullptr);
    LOGFONTW f = ui::defaultFont();
    f.lfHeight = -20;
    HFONT font = CreateFontIndirectW(&f);
    SelectObject(dc, font);
    struct Case {
        const char16_t* text;
        LONG width;
    };
    for (Case c : {Case{u"i", 6}, Case{u"W", 18}, Case{u"x", 11}, Case{u"", 0}, Case{u"Wix", 35}}) {
        SIZE s;
        ASSERT_TRUE(GetTextExtentPoint32W(dc, c.text, static_cast<int>(std::char_traits<char16_t>::length(c.text)), &s));
        EXPECT_EQ(s.cx, c.width) << static_cast<int>(c.width);
        EXPECT_EQ(s.cy, 25);
    }
    RECT r{0, 0, 60, 0};
    EXPECT_EQ(DrawTextW(dc, u"aa bb cc dd", -1, &r, DT_WORDBREAK | DT_CALCRECT), 50);  // two lines of 25
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
}

}  // namespace
