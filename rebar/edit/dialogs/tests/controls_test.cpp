// The edit dialogs' own controls and the DIN bond-zone sketch in the test's own process, on windows of a
// plain pop-up, over the real base plug-in with the host running there: the units, text sizes, design code
// and SizeTextScale are the current drawing's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "EditDialogControls.h"
#include "EditDllApp.h"
#include "LengthDialogs.h"
#include "MaskSlide.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include "TZDataConcrete.h"
#include "definition_env.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

class EditControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        setSizeTextScale(1);
        parent = CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(parent); }
    static void setSizeTextScale(uint8_t on)
    {
        TZDataConcrete* settings = getDataConcrete();
        ASSERT_NE(settings, nullptr);
        settings->Standard = 0;
        settings->SizeTextScale = on;
    }
    HWND child(const char16_t* cls, DWORD style, int id, int w = 60, int h = 24)
    {
        return CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    static std::vector<ui::DrawOp> lines(const std::vector<ui::DrawOp>& ops)
    {
        std::vector<ui::DrawOp> out;
        for (const auto& op : ops)
            if (op.kind == ui::DrawOp::Line) out.push_back(op);
        return out;
    }
    static bool hasLine(const std::vector<ui::DrawOp>& ops, POINT from, POINT to)
    {
        return std::any_of(ops.begin(), ops.end(), [&](const ui::DrawOp& op) {
            return op.kind == ui::DrawOp::Line && op.from.x == from.x && op.from.y == from.y && op.to.x == to.x &&
                   op.to.y == to.y;
        });
    }

    HWND parent = nullptr;
};

// Seven clicks come back to the first state, double clicks count, other buttons do nothing; a state
// outside 0 to 6 paints the face alone and the next click starts at 0.
TEST_F(EditControls, BoundarySignStepsAndPaints)
{
    BoundarySign sign;
    ASSERT_TRUE(sign.SubclassWindow(child(u"Button", BS_OWNERDRAW, 1001)));
    for (int i = 0; i < 7; ++i) SendMessageW(sign.m_hWnd, i == 3 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(sign.getState(), 0);
    for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_LBUTTONUP}) SendMessageW(sign.m_hWnd, message, 0, 0);
    EXPECT_EQ(sign.getState(), 0);

    // 24 pixels high: q 6, s 4, m 12.
    struct Case {
        int32_t state;
        int x0;
    } cases[] = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 30}, {5, 30}, {6, 18}};
    for (const Case& c : cases) {
        sign.setState(c.state);
        const auto ops = ui::paint(sign.m_hWnd);
        EXPECT_TRUE(hasLine(ops, POINT{c.x0, 12}, POINT{54, 12})) << c.state;
        EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [](const ui::DrawOp& op) { return op.kind == ui::DrawOp::FrameControl; }));
    }
    sign.setState(2);
    auto ops = ui::paint(sign.m_hWnd);
    EXPECT_TRUE(hasLine(ops, POINT{6, 12}, POINT{24, 24}));
    EXPECT_TRUE(hasLine(ops, POINT{6, 12}, POINT{24, 0}));
    sign.setState(5);
    ops = ui::paint(sign.m_hWnd);
    const auto circle = std::find_if(ops.begin(), ops.end(), [](const ui::DrawOp& op) { return op.kind == ui::DrawOp::Region; });
    ASSERT_NE(circle, ops.end());
    EXPECT_EQ(circle->points.size(), 21u);
    EXPECT_EQ(circle->rect.left, 6);
    EXPECT_EQ(circle->rect.right, 30);
    EXPECT_EQ(circle->points[0].x, 30);
    EXPECT_EQ(circle->points[0].y, 12);
    EXPECT_EQ(circle->brushColor, RGB(0, 0, 0));

    sign.setState(-1);
    EXPECT_TRUE(lines(ui::paint(sign.m_hWnd)).empty());
    SendMessageW(sign.m_hWnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(sign.getState(), 0);
    sign.UnsubclassWindow();
}

// A bitmap that neither the system nor the resource library has: false and no window; the combo arrow of
// the system: a button of its size that tells its parent of a click.
TEST_F(EditControls, BitmapButton)
{
    CWnd owner;
    owner.Attach(parent);
    CButtonNew missing;
    EXPECT_FALSE(missing.createWithBitmap(&owner, 31999, RECT{0, 0, 20, 20}, 10000));
    EXPECT_EQ(GetDlgItem(parent, 10000), nullptr);
    CButtonNew arrow;
    ASSERT_TRUE(arrow.createWithBitmap(&owner, OBM_COMBO, RECT{0, 0, 20, 20}, 10000));
    EXPECT_EQ(GetDlgItem(parent, 10000), arrow.m_hWnd);
    EXPECT_EQ(arrow.bitmapWidth, 16);
    EXPECT_EQ(arrow.bitmapHeight, 16);
    arrow.DestroyWindow();
    owner.Detach();
}

// A pair of text-size edits: a paper size typed and left rewrites the drawing size (x the drawing's scale 50,
// in its millimetres) in its own format (the default settings: text sizes with one decimal, lengths with
// none), an emptied one empties both; the edit that SizeTextScale fixes stays disabled.
TEST_F(EditControls, TextSizePair)
{
    CEditAcadUnit drawing(true), paper(false);
    CString drawingText, paperText;
    ASSERT_TRUE(drawing.SubclassWindow(child(u"Edit", 0, 1002)));
    ASSERT_TRUE(paper.SubclassWindow(child(u"Edit", 0, 1003)));
    drawing.attach(&paper, &drawingText, &paperText);
    paper.attach(&drawing, &drawingText, &paperText);
    EXPECT_FALSE(drawing.IsWindowEnabled());
    drawing.EnableWindow(TRUE);
    EXPECT_FALSE(drawing.IsWindowEnabled());
    EXPECT_TRUE(paper.IsWindowEnabled());

    paper.SetWindowText(u"2.5");
    SendMessageW(paper.m_hWnd, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(std::u16string(paperText.GetString()), u"2.5");
    EXPECT_EQ(std::u16string(drawingText.GetString()), u"125");
    EXPECT_DOUBLE_EQ(drawing.value(), 125.0);
    CString shown;
    drawing.GetWindowText(shown);
    EXPECT_EQ(std::u16string(shown.GetString()), u"125");
    drawing.setDrawingValue(250);
    EXPECT_EQ(std::u16string(paperText.GetString()), u"5.0");
    // An emptied size (the selected objects' sizes differ) stays empty in both, not 0.
    paper.SetWindowText(u"");
    SendMessageW(paper.m_hWnd, WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(paperText.IsEmpty());
    EXPECT_TRUE(drawingText.IsEmpty());
    drawing.GetWindowText(shown);
    EXPECT_TRUE(shown.IsEmpty());
    drawing.UnsubclassWindow();
    paper.UnsubclassWindow();

    setSizeTextScale(0);
    CEditAcadUnit freeDrawing(true), fixedPaper(false);
    ASSERT_TRUE(freeDrawing.SubclassWindow(child(u"Edit", 0, 1004)));
    ASSERT_TRUE(fixedPaper.SubclassWindow(child(u"Edit", 0, 1005)));
    EXPECT_TRUE(freeDrawing.IsWindowEnabled());
    EXPECT_FALSE(fixedPaper.IsWindowEnabled());
    freeDrawing.UnsubclassWindow();
    fixedPaper.UnsubclassWindow();
}

TEST_F(EditControls, DrawDataAndComboFill)
{
    CDrawData data;
    EXPECT_TRUE(data.setDefaultLayerText(u"various"));
    EXPECT_TRUE(data.setLayer(nullptr));
    EXPECT_EQ(std::u16string(data.layerOrDefault()), u"various");
    EXPECT_TRUE(data.setLayer(u"RC"));
    EXPECT_EQ(std::u16string(data.layerOrDefault()), u"RC");
    EXPECT_EQ(data.linetype(), nullptr);
    EXPECT_TRUE(data.loadDefaultLayerText());  // no text database loaded: empty
    EXPECT_EQ(std::u16string(data.defaultLayerText), u"");

    CComboBox combo;
    combo.Attach(child(u"ComboBox", CBS_DROPDOWNLIST, 1006));
    AddToFillCombo(u"lost");
    fillComboTarget = &combo;
    AddToFillCombo(u"first");
    AddToFillCombo(nullptr);
    fillComboTarget = nullptr;
    EXPECT_EQ(combo.GetCount(), 1);
    combo.Detach();
}

// The sketch's zone II areas follow its size; a click there selects zone II, anywhere else zone I, and tells
// the parent; the selected zone's part of the outline is red.
TEST_F(EditControls, BondZoneSketch)
{
    CDinView sketch;
    ASSERT_TRUE(sketch.SubclassWindow(child(u"Button", BS_OWNERDRAW, 1054, 360, 243)));
    ui::paint(sketch.m_hWnd);
    const CRect b = sketch.hitB;
    EXPECT_GT(b.Width(), 0);
    const POINT inB{b.left + 2, b.top + 2}, inA{sketch.hitA.left + 2, sketch.hitA.bottom - 2};
    EXPECT_TRUE(sketch.inZoneTwo(inB));
    EXPECT_TRUE(sketch.inZoneTwo(inA));
    EXPECT_FALSE(sketch.inZoneTwo(POINT{5, 5}));         // the margin
    EXPECT_FALSE(sketch.inZoneTwo(POINT{60, 200}));      // lower left
    SendMessageW(sketch.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(inB.x, inB.y));
    EXPECT_EQ(sketch.getViewType(), 1);
    MSG posted{};
    EXPECT_TRUE(PeekMessageW(&posted, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(posted.wParam), 1054);

    auto outline = [&](int32_t zone) {
        sketch.setViewType(zone);
        const auto ops = ui::paint(sketch.m_hWnd);
        COLORREF left = 1, upperRight = 1;
        for (const auto& op : ops) {
            if (op.kind != ui::DrawOp::Line || op.penWidth != 2) continue;
            if (op.from.x == op.to.x && op.from.x == 36) left = op.penColor;          // the left edge, L = 36
            if (op.from.x == op.to.x && op.from.x == 342 && op.to.y < op.from.y) upperRight = op.penColor;
        }
        return std::make_pair(left, upperRight);
    };
    EXPECT_EQ(outline(0), std::make_pair(RGB(255, 0, 0), RGB(0, 0, 0)));
    EXPECT_EQ(outline(1), std::make_pair(RGB(0, 0, 0), RGB(255, 0, 0)));
    SendMessageW(sketch.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(sketch.getViewType(), 0);
    sketch.UnsubclassWindow();
}

}  // namespace

namespace {

// The application object: a resource library that cannot be loaded is told once (text 5102) and refused on
// every later call; the two records are made on first request and kept; equal values need one at least.
TEST(EditApplication, ResourcesRecordsAndEqualValues)
{
    win::msgBoxClear();
    CYlRcEditDllApp app(u"PvReoEditMissing.tzr");
    EXPECT_FALSE(app.ensureResources());
    EXPECT_FALSE(app.ensureResources());
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(app.icon, nullptr);

    AnchorLengthData* anchor = app.getAnchorLengthData();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->diameter, 0);
    anchor->diameter = 12;
    EXPECT_EQ(app.getAnchorLengthData()->diameter, 12);
    BarStartParams* mandrel = app.getBarStartParams();
    ASSERT_NE(mandrel, nullptr);
    EXPECT_EQ(mandrel->scale, 1.0);
    EXPECT_EQ(app.getBarStartParams(), mandrel);

    const double same[] = {2.5, 2.5, 2.5}, differ[] = {2.5, 2.5000001}, nan[] = {std::nan(""), std::nan("")};
    EXPECT_TRUE(CYlRcEditDllApp::allValuesEqual(same, 3));
    EXPECT_FALSE(CYlRcEditDllApp::allValuesEqual(differ, 2));
    EXPECT_FALSE(CYlRcEditDllApp::allValuesEqual(nan, 2));
    EXPECT_FALSE(CYlRcEditDllApp::allValuesEqual(same, 0));
    EXPECT_FALSE(CYlRcEditDllApp::allValuesEqual(nullptr, 1));
}

}  // namespace

namespace {

void setStandard(int32_t standard)
{
    TZDataConcrete* settings = getDataConcrete();
    ASSERT_NE(settings, nullptr);
    settings->Standard = standard;
    settings->SizeTextScale = 1;
}

// The sample rule over the design codes: the worked masks, the unit digits, the codes shown as written and
// the length codes without a unit digit, which stay unexpanded ("&L " once gave "4900L ").
TEST(MaskSample, ExpandsWithTheSampleValues)
{
    struct Case {
        int32_t standard;
        const char16_t* mask;
        const char16_t* sample;
    } cases[] = {
        {0, u"&N&P&S&D1 á &A1 mm", u"2ØV8 á 250 mm"},
        {0, u"&B&P&S&D1", u"4ØV8"},
        {0, u"&N&P&S&D1/&L1 - &T ks", u"2ØV8/4900 - 6 ks"},
        {0, u"&M &V2 x &H2", u"KZ - 02 6.000 x 2.400"},
        {0, u"&N&P&D1\\&L2", u"2Ø8\\4.900"},
        {2, u"&N&P&S&D1 á &A1 mm", u"2ØIII8 á 250 mm"},
        {1, u"&N&P&S&D1 á &A1 mm", u"2Ø8 á 250 mm"},
        {3, u"&N&P&S&D1 á &A1 mm", u"2Ø8 á 250 mm"},
        {1, u"&S&D1", u"8"},
        {3, u"&S&D1", u"8"},
        {4, u"&S&D1", u"8"},
        {0, u"&L1|&L2|&L3|&L4", u"4900|4.900|192.9134|490.0"},
        {0, u"&A3 &D4 &F", u"9.8425 0.8 5"},
        {0, u"&T|&T1|&T2|&T3", u"6|6|6|63"},
        {0, u"&I &&N &n &C&U &1& ", u"&I &&N &n &C&U &1& "},
        {0, u"&B&", u"4&"},
        {0, u"&L &A&D5&H0&V", u"&L &A&D5&H0&V"},
        {0, u"", u""},
    };
    for (const Case& c : cases) {
        setStandard(c.standard);
        CString sample(u"old");
        BuildMaskSample(c.mask, sample);
        EXPECT_EQ(sample.str(), std::u16string(c.sample)) << win::utf16ToUtf8(c.mask) << " / " << c.standard;
    }
    CString sample(u"old");
    BuildMaskSample(nullptr, sample);
    EXPECT_TRUE(sample.IsEmpty());
    setStandard(0);
}

// The control: the description colour of the layer standard, or index 7's without one (white, on the host's
// black drawing background); an empty mask leaves only the background; a sample is one line at (3, h/8) in
// a font of 3/4 of the height, cut at the right edge.
TEST(MaskSample, SlidePaintsOneLineOnTheBackground)
{
    setStandard(0);
    HWND parent = CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND window = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent, nullptr,
                                  nullptr, nullptr);
    MaskSlide slide;
    EXPECT_EQ(slide.textColour, RGB(255, 255, 255));
    EXPECT_EQ(slide.backgroundColour, RGB(0, 0, 0));
    EXPECT_EQ(slide.font.lfHeight, 17);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(slide.font.lfFaceName)), u"Arial");
    ASSERT_TRUE(slide.SubclassWindow(window));

    slide.setMask(nullptr);
    EXPECT_EQ(std::u16string(slide.mask()), u"");
    SendMessageW(window, WM_ERASEBKGND, 0, 0);  // without a device context: nothing, and no fault
    auto ops = ui::paint(window);
    EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [](const ui::DrawOp& op) { return op.kind == ui::DrawOp::Fill; }));
    EXPECT_TRUE(std::none_of(ops.begin(), ops.end(), [](const ui::DrawOp& op) { return op.kind == ui::DrawOp::Text; }));

    slide.setMask(u"&N&P&S&D1/&L1 - &T ks and a long tail");
    EXPECT_EQ(slide.sample().str(), u"2ØV8/4900 - 6 ks and a long tail");
    ops = ui::paint(window);
    const auto fill = std::find_if(ops.begin(), ops.end(), [](const ui::DrawOp& op) { return op.kind == ui::DrawOp::Fill; });
    ASSERT_NE(fill, ops.end());
    EXPECT_EQ(fill->brushColor, RGB(0, 0, 0));
    const auto text = std::find_if(ops.begin(), ops.end(), [](const ui::DrawOp& op) { return op.kind == ui::DrawOp::Text; });
    ASSERT_NE(text, ops.end());
    EXPECT_EQ(text->text, u"2ØV8/4900 - 6 ks and a long tail");
    EXPECT_EQ(text->rect.left, 3);
    EXPECT_EQ(text->rect.top, 3);
    EXPECT_GT(text->rect.right, 80);  // runs on past the edge, where the window cuts it
    EXPECT_EQ(text->fontHeight, 18);
    EXPECT_EQ(text->face, u"Arial");
    EXPECT_EQ(text->textColor, RGB(255, 255, 255));
    EXPECT_EQ(text->bkMode, TRANSPARENT);
    EXPECT_EQ(text->format & (DT_SINGLELINE | DT_NOCLIP | DT_WORDBREAK), DT_SINGLELINE);
    slide.UnsubclassWindow();
    DestroyWindow(parent);
}

}  // namespace
