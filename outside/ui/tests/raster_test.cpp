// The raster back end: recorded drawing painted into PNG files.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ui/afx.h"
#include "png_reader.h"
#include "ui/raster.h"

// Fontconfig keeps its caches (loaded through cairo's text) until the process ends; the leak checker of the
// sanitizer builds is told so.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;

// Draws a small owner-drawn button: a frame of lines, a quarter arc, a curve, a filled box and its text.
class Painter : public CWnd {
protected:
    void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect r(dis->rcItem);
        dc->FillSolidRect(&r, RGB(255, 255, 224));
        CPen blue(PS_SOLID, 2, RGB(0, 0, 200));
        CPen* old = dc->SelectObject(&blue);
        dc->MoveTo(r.left + 2, r.top + 2);
        dc->LineTo(r.right - 3, r.top + 2);
        dc->LineTo(r.right - 3, r.bottom - 3);
        dc->Arc(r.left + 4, r.top + 4, r.left + 44, r.top + 44, r.left + 44, r.top + 24, r.left + 24, r.top + 4);
        POINT curve[] = {{r.left + 60, r.bottom - 20}, {r.left + 80, r.bottom - 5}, {r.left + 100, r.bottom - 5}};
        dc->MoveTo(r.left + 50, r.bottom - 5);
        dc->PolyBezierTo(curve, 3);
        dc->SelectObject(old);
        CBrush red(RGB(220, 0, 0));
        CRect box(r.right - 30, r.top + 8, r.right - 10, r.top + 28);
        dc->FillRect(&box, &red);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        CRect text(r.left + 30, r.top + 10, r.right - 40, r.top + 30);
        dc->DrawText(CString(u"Bar 12"), &text, DT_LEFT | DT_SINGLELINE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Painter, CWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class Raster : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ui-raster-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Raster, OwnerDrawnButtonBecomesAPictureOfItsDrawing) {
    Painter parent;
    ASSERT_TRUE(parent.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 90, nullptr, nullptr));
    HWND button = CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 10, 160, 60,
                                  parent.GetSafeHwnd(), reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    ASSERT_TRUE(button);
    // Kept beside the test binary (build/tests/ui-pictures/) so that a person can look at it.
    fs::path kept = fs::read_symlink("/proc/self/exe").parent_path() / "ui-pictures";
    fs::create_directories(kept);
    fs::path file = kept / "owner-drawn-button.png";
    fs::remove(file);
    std::string error;
    ASSERT_TRUE(ui::renderWindowPng(parent.GetSafeHwnd(), file.string(), &error)) << error;
    ASSERT_TRUE(fs::exists(file));
    if (const char* sample = std::getenv("ORVA_UI_RASTER_SAMPLE")) fs::copy_file(file, sample, fs::copy_options::overwrite_existing);

    Picture p = readPng(file.string());
    ASSERT_EQ(p.width, 200);
    ASSERT_EQ(p.height, 90);
    auto at = [&](int x, int y) { return p.at(x, y); };
    DWORD c = GetSysColor(COLOR_BTNFACE);  // 0xBBGGRR
    const uint32_t background = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    EXPECT_EQ(at(5, 5), background);                // outside the button
    EXPECT_EQ(at(20 + 80, 10 + 50), 0xFFFFE0u);     // the button's filled face
    EXPECT_EQ(at(20 + 140, 10 + 18), 0xDC0000u);    // the red box
    EXPECT_EQ(at(20 + 80, 10 + 2), 0x0000C8u);      // the top line
    int textPixels = 0;
    for (int y = 10 + 10; y < 10 + 30; ++y)
        for (int x = 20 + 30; x < 20 + 120; ++x) textPixels += at(x, y) == 0;
    EXPECT_GT(textPixels, 10);
    parent.DestroyWindow();
}

TEST_F(Raster, EveryRecordedKindIsPainted) {
    HDC dc = nullptr;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // Each figure alone on a white square of 40 x 40, which must not stay white.
    struct Case {
        const char* what;
        std::function<void(int)> draw;  // x of the figure
    };
    RECT box;
    std::vector<Case> cases = {
        {"line", [&](int x) { MoveToEx(dc, x, 0, nullptr), LineTo(dc, x + 39, 39); }},
        {"rectangle", [&](int x) { Rectangle(dc, x + 5, 5, x + 35, 35); }},
        {"ellipse", [&](int x) { Ellipse(dc, x + 5, 5, x + 35, 35); }},
        {"arc", [&](int x) { Arc(dc, x + 5, 5, x + 35, 35, x + 35, 20, x + 5, 20); }},
        {"fill", [&](int x) { box = RECT{x + 5, 5, x + 35, 35}, FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
        {"frame", [&](int x) { box = RECT{x + 5, 5, x + 35, 35}, FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
        {"focus", [&](int x) { box = RECT{x + 5, 5, x + 35, 35}, DrawFocusRect(dc, &box); }},
        {"text", [&](int x) { TextOutW(dc, x + 2, 10, u"Wm", 2); }},
        {"blit", [&](int x) { BitBlt(dc, x + 5, 5, 30, 30, nullptr, 0, 0, 0); }},
        {"bezier", [&](int x) {
             POINT pts[] = {{x + 2, 38}, {x + 10, 0}, {x + 30, 0}, {x + 38, 38}};
             PolyBezier(dc, pts, 4);
         }},
        {"region", [&](int x) {
             POINT pts[] = {{x + 5, 35}, {x + 20, 5}, {x + 35, 35}};
             HRGN rgn = CreatePolygonRgn(pts, 3, WINDING);
             FillRgn(dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
             DeleteObject(rgn);
         }},
    };
    HWND w = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    for (size_t i = 0; i < cases.size(); ++i) {
        ui::clearDrawing(w);
        dc = GetDC(w);
        SelectObject(dc, pen);
        cases[i].draw(0);
        ReleaseDC(w, dc);
        fs::path file = dir / (std::string(cases[i].what) + ".png");
        ASSERT_TRUE(ui::renderPng(ui::drawing(w), 40, 40, file.string())) << cases[i].what;
        Picture p = readPng(file.string());
        ASSERT_EQ(p.width, 40) << cases[i].what;
        size_t marked = 0;
        for (uint32_t px : p.pixels) marked += px != 0xFFFFFF;
        EXPECT_GT(marked, 10u) << cases[i].what;
    }
    DestroyWindow(w);
    DeleteObject(pen);
}

TEST_F(Raster, RegionsFillByTheirMode) {
    // A pentagram: its centre lies inside twice, so only the winding rule fills it.
    const POINT star[] = {{20, 2}, {31, 37}, {2, 15}, {38, 15}, {9, 37}};
    HWND w = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    for (int mode : {WINDING, ALTERNATE}) {
        ui::clearDrawing(w);
        HDC dc = GetDC(w);
        CRgn region;
        ASSERT_TRUE(region.CreatePolygonRgn(star, 5, mode));
        CBrush red(RGB(255, 0, 0));
        EXPECT_TRUE(CDC::FromHandle(dc)->FillRgn(&region, &red));
        ReleaseDC(w, dc);
        const auto ops = ui::drawing(w);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].kind, ui::DrawOp::Region);
        EXPECT_EQ(ops[0].format, static_cast<UINT>(mode));
        EXPECT_EQ(ops[0].points.size(), 5u);
        EXPECT_EQ(ops[0].brushColor, RGB(255, 0, 0));
        EXPECT_EQ(ops[0].rect.left, 2);
        EXPECT_EQ(ops[0].rect.bottom, 37);
        fs::path file = dir / ("star" + std::to_string(mode) + ".png");
        ASSERT_TRUE(ui::renderPng(ops, 40, 40, file.string()));
        Picture p = readPng(file);
        EXPECT_EQ(p.pixels[20 * 40 + 20] != 0xFFFFFF, mode == WINDING) << mode;
        EXPECT_NE(p.pixels[8 * 40 + 20], 0xFFFFFFu) << "a point of the star";
    }
    DestroyWindow(w);
    const POINT two[] = {{0, 0}, {5, 5}};
    EXPECT_EQ(CreatePolygonRgn(two, 2, WINDING), nullptr);
    EXPECT_EQ(CreatePolygonRgn(star, 5, 3), nullptr);
    EXPECT_FALSE(FillRgn(nullptr, nullptr, nullptr));
}

TEST_F(Raster, BadRequestsAreRefusedWithAReason) {
    struct Case {
        int width, height;
        std::string path;
    };
    for (const Case& c : {Case{0, 10, (dir / "a.png").string()}, Case{10, -1, (dir / "b.png").string()},
                          Case{100000, 10, (dir / "c.png").string()}, Case{10, 10, (dir / "missing" / "d.png").string()}}) {
        std::string error;
        EXPECT_FALSE(ui::renderPng({}, c.width, c.height, c.path, 0xFFFFFF, &error)) << c.path;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(c.path));
    }
    std::string error;
    EXPECT_FALSE(ui::renderWindowPng(reinterpret_cast<HWND>(0x7ffffff0), (dir / "e.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

// The Symbol face has its own encoding: its characters are painted as what they stand for, so a Symbol
// text paints exactly as the mapped text in the dialog face.
TEST_F(Raster, SymbolFaceCharactersArePaintedAsTheirSymbols) {
    struct Case {
        char16_t code, symbol;
    } cases[] = {{198, u'\u2300'}, {u'a', u'\u03B1'}, {u'D', u'\u0394'}, {0xB0, u'\u00B0'}, {0xB1, u'\u00B1'},
                 {0xA5, u'\u221E'}, {u'1', u'1'}, {u' ', u' '}, {0xF3, 0xF3}};
    for (const Case& c : cases) EXPECT_EQ(ui::symbolFaceCharacter(c.code), c.symbol) << int(c.code);

    auto text = [](std::u16string face, std::u16string value) {
        ui::DrawOp o;
        o.kind = ui::DrawOp::Text;
        o.rect = {2, 2, 38, 22};
        o.text = std::move(value);
        o.face = std::move(face);
        o.fontHeight = -16;
        o.bkMode = TRANSPARENT;
        return std::vector<ui::DrawOp>{o};
    };
    auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path symbol = dir / "symbol.png", mapped = dir / "mapped.png", plain = dir / "plain.png";
    ASSERT_TRUE(ui::renderPng(text(u"Symbol", u"\u00C6a"), 40, 24, symbol.string()));
    ASSERT_TRUE(ui::renderPng(text(u"MS Shell Dlg", u"\u2300\u03B1"), 40, 24, mapped.string()));
    ASSERT_TRUE(ui::renderPng(text(u"MS Shell Dlg", u"\u00C6a"), 40, 24, plain.string()));
    EXPECT_EQ(bytes(symbol), bytes(mapped));
    EXPECT_NE(bytes(symbol), bytes(plain));
}
