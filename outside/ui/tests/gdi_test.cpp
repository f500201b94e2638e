// Recording device contexts: what painting and owner drawing draw, and text extents from the fixed table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ui/afx.h"
#include "ui/afxext.h"
#include "ui/bitmap.h"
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

TEST(Gdi, GetObjectCopiesNoMoreThanTheSizeGiven) {
    LOGFONTW f = ui::defaultFont();
    f.lfHeight = -17;
    HFONT font = CreateFontIndirectW(&f);
    constexpr int kFull = static_cast<int>(sizeof(LOGFONTW));
    EXPECT_EQ(GetObjectW(font, 0, nullptr), kFull);
    struct Case {
        int size;
        int copied;
    };
    for (Case c : {Case{-1, 0}, Case{-kFull, 0}, Case{0, 0}, Case{4, 4}, Case{kFull, kFull}, Case{kFull + 8, kFull}}) {
        std::vector<unsigned char> out(sizeof(LOGFONTW) + 16, 0xAB);
        EXPECT_EQ(GetObjectW(font, c.size, out.data()), c.copied) << c.size;
        for (size_t i = static_cast<size_t>(c.copied); i < out.size(); ++i) ASSERT_EQ(out[i], 0xAB) << c.size << " byte " << i;
        if (c.copied >= 4) {
            LONG height;
            std::memcpy(&height, out.data(), sizeof height);
            EXPECT_EQ(height, -17);
        }
    }
    DeleteObject(font);
}

TEST(Gdi, HatchedBrushesKeepTheirStyleInWhatTheyFill) {
    EXPECT_EQ(CreateHatchBrush(HS_DIAGCROSS + 1, 0), nullptr);
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(255, 0, 255));
    LOGBRUSH b{};
    ASSERT_EQ(GetObjectW(hatch, sizeof b, &b), static_cast<int>(sizeof b));
    EXPECT_EQ(b.lbStyle, BS_HATCHED);
    EXPECT_EQ(b.lbHatch, static_cast<ULONG_PTR>(HS_BDIAGONAL));
    HBRUSH solid = CreateSolidBrush(RGB(1, 2, 3));
    HDC dc = CreateCompatibleDC(nullptr);
    const RECT r{0, 0, 20, 10};
    FillRect(dc, &r, hatch);
    FillRect(dc, &r, solid);
    const auto ops = ui::takeOps(dc);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].brushHatch, HS_BDIAGONAL);
    EXPECT_EQ(ops[0].brushColor, RGB(255, 0, 255));
    EXPECT_EQ(ops[1].brushHatch, -1);
    DeleteDC(dc);
    DeleteObject(hatch);
    DeleteObject(solid);
}

TEST(Gdi, GlyphOutlinesAreTheCellWithARoundedTop) {
    HDC dc = GetDC(nullptr);
    LOGFONTW f = ui::defaultFont();
    f.lfHeight = -20;  // 'W' is 18 wide, the ascent 20
    HFONT font = CreateFontIndirectW(&f);
    SelectObject(dc, font);
    auto fixed = [](double v) {
        FIXED x;
        auto raw = static_cast<int32_t>(v * 65536);
        x.value = static_cast<short>(raw >> 16);
        x.fract = static_cast<WORD>(raw & 0xFFFF);
        return x;
    };
    auto value = [](FIXED x) { return x.value + x.fract / 65536.0; };
    const MAT2 identity{fixed(1), fixed(0), fixed(0), fixed(1)};
    GLYPHMETRICS gm{};

    DWORD size = GetGlyphOutlineW(dc, u'W', GGO_NATIVE, &gm, 0, nullptr, &identity);
    ASSERT_EQ(size, sizeof(TTPOLYGONHEADER) + 3 * (4 + 2 * sizeof(POINTFX)));
    std::vector<unsigned char> buffer(size);
    EXPECT_EQ(GetGlyphOutlineW(dc, u'W', GGO_NATIVE, &gm, size - 1, buffer.data(), &identity), GDI_ERROR);
    ASSERT_EQ(GetGlyphOutlineW(dc, u'W', GGO_NATIVE, &gm, size, buffer.data(), &identity), size);
    EXPECT_EQ(gm.gmCellIncX, 18);
    EXPECT_EQ(gm.gmBlackBoxX, 16u);
    auto* header = reinterpret_cast<TTPOLYGONHEADER*>(buffer.data());
    EXPECT_EQ(header->cb, size);
    EXPECT_EQ(header->dwType, TT_POLYGON_TYPE);
    EXPECT_EQ(value(header->pfxStart.x), 1);
    // The records: a line up the right side, then two quadratic pieces over the top to the left side.
    std::vector<std::pair<WORD, std::vector<double>>> records;
    for (size_t at = sizeof(TTPOLYGONHEADER); at < size;) {
        auto* curve = reinterpret_cast<TTPOLYCURVE*>(buffer.data() + at);
        std::vector<double> coords;
        for (WORD i = 0; i < curve->cpfx; ++i) coords.push_back(value(curve->apfx[i].x)), coords.push_back(value(curve->apfx[i].y));
        records.emplace_back(curve->wType, coords);
        at += 4 + curve->cpfx * sizeof(POINTFX);
    }
    using R = std::pair<WORD, std::vector<double>>;
    EXPECT_EQ(records, (std::vector<R>{{TT_PRIM_LINE, {17, 0, 17, 10}},
                                       {TT_PRIM_QSPLINE, {17, 20, 9, 20}},
                                       {TT_PRIM_QSPLINE, {1, 20, 1, 10}}}));

    // A matrix scales the outline and the advance; a space has metrics but no outline.
    const MAT2 twice{fixed(2), fixed(0), fixed(0), fixed(2)};
    ASSERT_EQ(GetGlyphOutlineA(dc, 'W', GGO_NATIVE, &gm, size, buffer.data(), &twice), size);
    EXPECT_EQ(gm.gmCellIncX, 36);
    EXPECT_EQ(value(reinterpret_cast<TTPOLYGONHEADER*>(buffer.data())->pfxStart.x), 2);
    EXPECT_EQ(GetGlyphOutlineW(dc, u' ', GGO_NATIVE, &gm, 0, nullptr, &identity), 0u);
    EXPECT_GT(gm.gmCellIncX, 0);
    EXPECT_EQ(GetGlyphOutlineW(dc, u'W', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineW(dc, u'W', GGO_BITMAP, &gm, 0, nullptr, &identity), GDI_ERROR);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
}

}  // namespace

namespace {
// A section's memory is what a blit from it copies: 24-bit rows of four-byte multiples, bottom row first.
TEST(Gdi, DibSectionPixelsAreReadWhenBlitted) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = reinterpret_cast<void*>(1);
    for (auto bad : {std::pair<int, int>{32, 2}, {24, 0}}) {
        BITMAPINFO b = info;
        b.bmiHeader.biBitCount = WORD(bad.first);
        b.bmiHeader.biHeight = bad.second;
        EXPECT_EQ(CreateDIBSection(nullptr, &b, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    auto* p = static_cast<uint8_t*>(bits);
    const uint8_t bottomLeft[3] = {1, 2, 3}, topLeft[3] = {4, 5, 6};  // blue, green, red
    std::memcpy(p, bottomLeft, 3);
    std::memcpy(p + 12, topLeft, 3);  // the second row starts at 12 bytes (9 rounded up)
    HWND w = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(w);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, 3, 2, memory, 0, 0, SRCCOPY);
    ReleaseDC(w, dc);
    auto ops = ui::drawing(w);
    ASSERT_EQ(ops.size(), 1u);
    ASSERT_TRUE(ops[0].image);
    EXPECT_EQ(ops[0].image->pixels[0], 0xFF060504u);  // the top row first
    EXPECT_EQ(ops[0].image->pixels[3], 0xFF030201u);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    DestroyWindow(w);
}
}  // namespace

namespace {
// A null object where the kit takes one (a context like the screen's, no brush, no source, no list) is told
// apart before any call on it: a call on a null pointer is undefined, and an optimised build had dropped the
// handle getters' test of it and read through null.
TEST(Gdi, NullObjectsTheKitTakesAreNoCallThroughNull) {
    Swatch w;
    ASSERT_TRUE(w.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, nullptr, nullptr));
    CDC memory;
    EXPECT_TRUE(memory.CreateCompatibleDC(nullptr));
    EXPECT_NE(memory.GetSafeHdc(), nullptr);
    CBitmap* noBitmap = nullptr;
    EXPECT_EQ(memory.SelectObject(noBitmap), nullptr);
    CDC* dc = w.GetDC();
    ASSERT_NE(dc, nullptr);
    CRect r(0, 0, 10, 10);
    dc->FillRect(&r, nullptr);
    dc->FrameRect(&r, nullptr);
    EXPECT_FALSE(dc->FillRgn(nullptr, nullptr));
    dc->BitBlt(0, 0, 2, 2, nullptr, 0, 0, BLACKNESS);
    dc->StretchBlt(0, 0, 2, 2, nullptr, 0, 0, 1, 1, BLACKNESS);
    CImageList images;
    ASSERT_TRUE(images.Create(4, 4, ILC_COLOR24, 1, 0));
    EXPECT_FALSE(images.Draw(nullptr, 0, CPoint(0, 0), ILD_NORMAL));
    w.ReleaseDC(dc);
    EXPECT_EQ(w.ReleaseDC(nullptr), 0);
    CGdiObject none;
    EXPECT_EQ(none.GetSafeHandle(), nullptr);
    CMenu noMenu;
    EXPECT_EQ(noMenu.GetSafeHmenu(), nullptr);
}
}  // namespace

namespace {
// A null window where a call takes one (the screen's context and coordinates, no parent, no control to
// start from) is told apart before any call on it: a call on a null pointer is undefined, and an optimised
// build drops the window getters' test of it and reads through null.
TEST(Gdi, NullWindowsTheCallsTakeAreNoCallThroughNull) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 100, 50, 100, 40, nullptr, nullptr));
    CWnd* none = nullptr;
    EXPECT_EQ(CWnd::SafeHwndOf(none), nullptr);
    EXPECT_EQ(CWnd::SafeHwndOf(&w), w.GetSafeHwnd());
    {
        CClientDC screen(none);
        EXPECT_NE(screen.GetSafeHdc(), nullptr);
    }
    POINT onScreen{3, 4};
    ASSERT_TRUE(::ClientToScreen(w.GetSafeHwnd(), &onScreen));
    CPoint p(3, 4);
    w.MapWindowPoints(none, &p, 1);
    EXPECT_EQ(p, CPoint(onScreen.x, onScreen.y));
    CRect r(3, 4, 5, 6);
    w.MapWindowPoints(none, &r);
    EXPECT_EQ(r.TopLeft(), CPoint(onScreen.x, onScreen.y));
    EXPECT_FALSE(w.IsChild(none));
    EXPECT_EQ(w.GetNextDlgTabItem(none), nullptr);  // no control in it
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, WC_STATIC, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, w.GetSafeHwnd(), nullptr));
    EXPECT_TRUE(w.IsChild(&child));
    child.SetParent(none);
    EXPECT_EQ(::GetParent(child.GetSafeHwnd()), nullptr);
    CDialog dialog;
    dialog.GotoDlgCtrl(none);
}
}  // namespace

namespace {
// FromHandle's wrappers go with their handles: contexts and objects are never handed out twice, so a window
// repainted all session long, its parts owner drawn and its pens and fonts made afresh each time, would
// otherwise keep one wrapper per round for the life of the process.
TEST(Gdi, TemporaryWrappersGoWithTheirHandles) {
    Owner parent;
    ASSERT_TRUE(parent.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    HWND button = CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5, 5, 50, 20,
                                  parent.GetSafeHwnd(), reinterpret_cast<HMENU>(77), nullptr, nullptr);
    const size_t before = ui::temporaryWrappers();
    constexpr int kRounds = 500;
    for (int i = 0; i < kRounds; ++i) {
        CDC* dc = parent.GetDC();
        ASSERT_NE(dc, nullptr);
        const HDC h = dc->GetSafeHdc();
        EXPECT_EQ(CDC::FromHandle(h), dc);  // one wrapper while the context lives
        CPen pen(PS_SOLID, 1, RGB(i % 256, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        EXPECT_EQ(dc->SelectObject(old)->GetSafeHandle(), pen.GetSafeHandle());
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(90, u"Arial"));
        CFont* oldFont = dc->SelectObject(&font);
        dc->SelectObject(oldFont);
        CFont::FromHandle(static_cast<HFONT>(font.GetSafeHandle()));
        // Deleted through its own wrapper: the wrapper goes while its call runs.
        EXPECT_TRUE(CBrush::FromHandle(CreateSolidBrush(RGB(0, i % 256, 0)))->DeleteObject());
        EXPECT_TRUE(CDC::FromHandle(CreateCompatibleDC(h))->DeleteDC());
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(dc));
        CDC::FromHandle(memory.GetSafeHdc())->SelectStockObject(WHITE_PEN);
        // A second context of the window: its release leaves the first one's wrapper as it was.
        CDC* other = parent.GetDC();
        ASSERT_NE(other, dc);
        parent.ReleaseDC(other);
        EXPECT_EQ(CDC::FromHandle(h), dc);
        EXPECT_EQ(dc->GetSafeHdc(), h);
        parent.ReleaseDC(dc);
        ui::paint(button);  // the owner's drawing wraps the context the kit hands it
    }
    EXPECT_EQ(parent.drawn.size(), static_cast<size_t>(kRounds));
    // What stays: the stock objects selected back, a few whatever the rounds.
    EXPECT_LE(ui::temporaryWrappers(), before + 4);
    // A stock object outlives its DeleteObject, and so does its wrapper.
    HPEN stock = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    CPen* stockPen = CPen::FromHandle(stock);
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(CPen::FromHandle(stock), stockPen);
    EXPECT_EQ(stockPen->GetSafeHandle(), stock);
    parent.DestroyWindow();
}
}  // namespace
