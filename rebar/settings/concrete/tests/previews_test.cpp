// The pictures of the bar and mesh settings pages on a window of the test's own, read as the drawing calls
// they record, in the host the program starts. The layer manager is the description dialog tests' double,
// which answers a layer group's number as its colour index; the base plug-in of bin turns an index into the
// host's palette colour (red in the low byte: 2 yellow 0x00FFFF, 3 green 0x00FF00, 7 white, 8 grey
// 0x808080, 9 light grey 0xC0C0C0, 10 red 0x0000FF); the formwork plug-in of bin answers the host's
// background. Its own binary: the layer manager stays loaded for the whole process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BarPreviews.h"
#include "DimensionSlide.h"
#include "NetPreviews.h"
#include "base_host.h"
#include "settings_fixture.h"
#include "ui/gdi.h"

namespace {

using namespace settings_test;
using Ops = std::vector<ui::DrawOp>;

const auto* const g_host = ::testing::AddGlobalTestEnvironment(new BaseHost);

Ops ofKind(const Ops& ops, ui::DrawOp::Kind kind)
{
    Ops out;
    for (const ui::DrawOp& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

bool fullCircle(const ui::DrawOp& op) { return op.kind == ui::DrawOp::Arc && op.from.x == op.to.x && op.from.y == op.to.y; }

class Previews : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
        ASSERT_NE(layers, nullptr) << win::moduleLoadError();
        loadFormwork();
    }
    // A white background unless the test sets another.
    void SetUp() override
    {
        setBackground(0xFFFFFF);
        ASSERT_TRUE(host.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    void TearDown() override
    {
        MSG msg;
        while (::PeekMessageW(&msg, host.m_hWnd, 0, 0, PM_REMOVE)) {
        }
        host.DestroyWindow();
    }
    // The style notifications posted to the host since the last call.
    int notifications()
    {
        int count = 0;
        MSG msg;
        while (::PeekMessageW(&msg, host.m_hWnd, BarInCutSld::kStyleChanged, BarInCutSld::kStyleChanged, PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, BarInCutSld::kStyleChangedCode);
            EXPECT_EQ(msg.lParam, 0);
            ++count;
        }
        return count;
    }
    void place(CButton& control, int w, int h)
    {
        ASSERT_TRUE(control.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 10 + w, 10 + h), &host, 1100));
    }
    void place(CStatic& control, int w, int h)
    {
        ASSERT_TRUE(control.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + w, 10 + h), &host, 1100));
    }
    static void click(CWnd& control) { ::SendMessageW(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0); }
    // The raised border: its dark outer and light inner edges (the highlight is the background's white).
    static size_t borderFills(const Ops& ops)
    {
        size_t n = 0;
        for (const ui::DrawOp& op : ofKind(ops, ui::DrawOp::Fill))
            if (op.brushColor == ::GetSysColor(COLOR_3DDKSHADOW) || op.brushColor == ::GetSysColor(COLOR_3DLIGHT)) ++n;
        return n;
    }
    CWnd host;
};

TEST_F(Previews, ColoursComeFromTheLayerGroupsAndTheBackgroundFromTheDrawing)
{
    BarInCutSld cut(true, nullptr);
    BarThick thick;
    CircSlide circle;
    BoxSlide box;
    EXPECT_EQ(cut.background(), 0xFFFFFFu);
    EXPECT_EQ(cut.colour(), 0x00FFFFu);
    EXPECT_EQ(circle.markColour(), 0x808080u);
    EXPECT_EQ(circle.textColour(), 0x000000u);  // group 7, index 7: black on the white background
    EXPECT_EQ(box.markColour(), 0x0000FFu);
    EXPECT_EQ(box.textColour(), 0xC0C0C0u);
    place(thick, 80, 40);
    thick.setWidth(3);
    const Ops ops = ui::paint(thick.m_hWnd);
    const Ops fills = ofKind(ops, ui::DrawOp::Fill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().brushColor, 0xFFFFFFu);
    const Ops lines = ofKind(ops, ui::DrawOp::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from.x, 4);
    EXPECT_EQ(lines[0].to.x, 20);
    EXPECT_EQ(lines[1].to.x, 40);
    EXPECT_EQ(lines[1].to.y, 36);
    EXPECT_EQ(lines[2].to.x, 76);
    for (const ui::DrawOp& line : lines) {
        EXPECT_EQ(line.penWidth, 3);
        EXPECT_EQ(line.penColor, 0x00FFFFu);
    }
}

// Colour index 7 takes the contrast of the drawing's background, as the drawing draws it: a mark's text
// in group 7 is never the background's own colour.
TEST_F(Previews, ColourSevenShowsOnEveryBackground)
{
    const struct {
        COLORREF background, seven;
    } cases[] = {{0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0x202020, 0xFFFFFF}, {0xE0E0E0, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        setBackground(c.background);
        CircSlide circle;
        BoxSlide box;
        EXPECT_EQ(circle.textColour(), c.seven);
        EXPECT_EQ(box.textColour(), 0xC0C0C0u);  // other indices keep their colour
    }
}

TEST_F(Previews, AStyleChooserCyclesThroughTheFourSymbolsAndTellsOnlyAnOwner)
{
    BarInCutSld cut(true, &host);
    place(cut, 60, 80);
    // Symbol by style at the centre (30, 40), radius 10: circle, disc, cross, cross and circle.
    struct Case {
        int32_t style;
        size_t arcs, ellipses, lines;
    };
    const Case cases[] = {{1, 0, 1, 0}, {2, 0, 0, 2}, {3, 1, 0, 2}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        click(cut);
        EXPECT_EQ(cut.getStyle(), c.style);
        EXPECT_EQ(notifications(), 1) << c.style;
        const Ops ops = ui::paint(cut.m_hWnd);
        EXPECT_EQ(ofKind(ops, ui::DrawOp::Arc).size(), c.arcs) << c.style;
        EXPECT_EQ(ofKind(ops, ui::DrawOp::Ellipse).size(), c.ellipses) << c.style;
        EXPECT_EQ(ofKind(ops, ui::DrawOp::Line).size(), c.lines) << c.style;
        EXPECT_EQ(borderFills(ops), 4u) << c.style;
    }
    const Ops circle = ofKind(ui::paint(cut.m_hWnd), ui::DrawOp::Arc);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_TRUE(fullCircle(circle[0]));
    EXPECT_EQ(circle[0].rect.left, 20);
    EXPECT_EQ(circle[0].rect.bottom, 50);

    cut.setParams(0, 0, 0, nullptr);
    for (int i = 0; i < 4; ++i) click(cut);
    EXPECT_EQ(cut.getStyle(), 0);
    EXPECT_EQ(notifications(), 0);
    // The other mouse messages do nothing and never reach the host as a click.
    for (UINT m : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) ::SendMessageW(cut.m_hWnd, m, 0, 0);
    EXPECT_EQ(cut.getStyle(), 0);
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, host.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

TEST_F(Previews, ABarAlongTheCutTogglesItsEndsOnlyAsAnOpenCircle)
{
    BarInCutSld cut(true, &host);
    place(cut, 60, 80);  // r 10, cx 30
    cut.setParams(1, 2, 0, &host);
    Ops ops = ui::paint(cut.m_hWnd);
    EXPECT_EQ(borderFills(ops), 0u);
    EXPECT_EQ(ofKind(ops, ui::DrawOp::Ellipse).size(), 2u);  // a disc at each end
    click(cut);
    EXPECT_EQ(cut.getFlag(), 0);
    EXPECT_EQ(notifications(), 0);

    cut.setParams(0, 2, 0, &host);
    ops = ui::paint(cut.m_hWnd);
    EXPECT_EQ(borderFills(ops), 4u);
    Ops arcs = ofKind(ops, ui::DrawOp::Arc);
    ASSERT_EQ(arcs.size(), 2u);  // round end caps: the upper and the lower half circle
    EXPECT_EQ(arcs[0].from.x, 40);
    EXPECT_EQ(arcs[0].to.x, 20);
    EXPECT_EQ(arcs[0].rect.top, 10);
    EXPECT_EQ(arcs[1].rect.bottom, 70);
    EXPECT_FALSE(arcs[0].clockwise);
    const Ops sides = ofKind(ops, ui::DrawOp::Line);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].from.x, 20);
    EXPECT_EQ(sides[1].from.x, 40);
    EXPECT_EQ(sides[0].from.y, 20);
    EXPECT_EQ(sides[0].to.y, 60);

    click(cut);
    EXPECT_EQ(cut.getFlag(), 1);
    EXPECT_EQ(notifications(), 0);
    arcs = ofKind(ui::paint(cut.m_hWnd), ui::DrawOp::Arc);
    ASSERT_EQ(arcs.size(), 2u);  // a circle at each end instead
    EXPECT_TRUE(fullCircle(arcs[0]));
    EXPECT_TRUE(fullCircle(arcs[1]));
    click(cut);
    EXPECT_EQ(cut.getFlag(), 0);
}

TEST_F(Previews, BarsInASchemeDrawTheirLinesDottedUntilToggledAndGreyWhileDisabled)
{
    BarInCutSld cut(false, nullptr);
    place(cut, 60, 80);
    cut.setParams(0, 3, 0, nullptr);
    Ops ops = ui::paint(cut.m_hWnd);
    EXPECT_EQ(ofKind(ops, ui::DrawOp::Arc).size(), 3u);
    Ops lines = ofKind(ops, ui::DrawOp::Line);
    ASSERT_EQ(lines.size(), 4u);  // the arrowhead's two segments, the two bars
    EXPECT_EQ(lines[2].penStyle, PS_DOT);
    EXPECT_EQ(lines[3].penStyle, PS_DOT);
    EXPECT_EQ(lines[0].penStyle, PS_SOLID);
    click(cut);
    lines = ofKind(ui::paint(cut.m_hWnd), ui::DrawOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].penStyle, PS_SOLID);

    cut.setParams(1, 1, 0, nullptr);
    cut.EnableWindow(FALSE);
    ops = ui::paint(cut.m_hWnd);
    const Ops discs = ofKind(ops, ui::DrawOp::Ellipse);
    ASSERT_EQ(discs.size(), 3u);
    for (const ui::DrawOp& disc : discs) {
        EXPECT_EQ(disc.penColor, BarInCutSld::kDisabled);
        EXPECT_EQ(disc.brushColor, BarInCutSld::kDisabled);
    }
    cut.EnableWindow(TRUE);
    for (const ui::DrawOp& disc : ofKind(ui::paint(cut.m_hWnd), ui::DrawOp::Ellipse))
        EXPECT_EQ(disc.brushColor, 0x00FFFFu);
}

// A bar mark's values as the numbering page keeps them.
struct CircleValues {
    double diaCircle = 2, mult = 1.5, text = 1, leader = 1;
    int attach = 0, perp = 1, diaType = 1, rotated = 0;
    void bind(CircSlide& slide)
    {
        slide.setValues(&diaCircle, &mult, &text, &leader, &attach, &perp, &diaType, &rotated);
    }
};

TEST_F(Previews, ABarMarkScalesIntoNinetyPerCentAndLeadsTowardsTheLowerLeft)
{
    CircSlide slide;
    place(slide, 100, 100);
    // Unbound: the background alone.
    EXPECT_TRUE(ofKind(ui::paint(slide.m_hWnd), ui::DrawOp::Arc).empty());
    CircleValues v;
    v.bind(slide);

    // The circle's size by DiaType: the multiple of the text height, or its own size whatever the text.
    struct Size {
        int diaType;
        double text;
        int diameter, textHeight;
    };
    const Size sizes[] = {{0, 2, 90, 60}, {1, 1, 90, 45}, {1, 1.5, 90, 67}, {1, 4, 45, 90}};
    for (const Size& s : sizes) {
        v.diaType = s.diaType;
        v.text = s.text;
        const Ops ops = ui::paint(slide.m_hWnd);
        EXPECT_EQ(slide.diameter(), s.diameter) << s.diaType << " " << s.text;
        EXPECT_EQ(slide.textHeight(), s.textHeight) << s.diaType << " " << s.text;
        const Ops circles = ofKind(ops, ui::DrawOp::Arc);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0].rect.right - circles[0].rect.left, s.diameter / 2 * 2);
    }

    // The leader: from 45 degrees below-left, or straight from the circle by its length, down or left by
    // the text's direction; then to (5, 95).
    struct Leader {
        int attach, perp, rotated;
        POINT start, bend;
        bool bent;
    };
    v.diaType = 1;
    v.text = 1;
    const Leader leaders[] = {
        {0, 1, 0, {19, 81}, {}, false},     // D 2, M 2: r 45
        {1, 1, 0, {50, 72}, {50, 94}, true},  // H 4: k 22.5, r 22, leader 22
        {1, 1, 1, {28, 50}, {6, 50}, true},
        {1, 0, 1, {50, 72}, {50, 94}, true},
    };
    for (const Leader& c : leaders) {
        v.attach = c.attach;
        v.perp = c.perp;
        v.rotated = c.rotated;
        const Ops lines = ofKind(ui::paint(slide.m_hWnd), ui::DrawOp::Line);
        ASSERT_EQ(lines.size(), c.bent ? 2u : 1u) << c.attach << c.perp << c.rotated;
        EXPECT_EQ(lines[0].from.x, c.start.x) << c.attach << c.perp << c.rotated;
        EXPECT_EQ(lines[0].from.y, c.start.y) << c.attach << c.perp << c.rotated;
        if (c.bent) {
            EXPECT_EQ(lines[0].to.x, c.bend.x);
            EXPECT_EQ(lines[0].to.y, c.bend.y);
        }
        EXPECT_EQ(lines.back().to.x, 5);
        EXPECT_EQ(lines.back().to.y, 95);
        EXPECT_EQ(lines.back().penColor, 0x808080u);
    }

    // The number: turned with the text, its capitals as tall as the text height.
    v.attach = 0;
    for (int rotated : {0, 1}) {
        v.rotated = rotated;
        const Ops texts = ofKind(ui::paint(slide.m_hWnd), ui::DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, u"1");
        EXPECT_EQ(texts[0].fontEscapement, rotated ? 900 : 0);
        EXPECT_EQ(texts[0].face, u"Arial");
        EXPECT_GT(texts[0].fontHeight, slide.textHeight());
        EXPECT_EQ(texts[0].textColor, 0x000000u);  // group 7, index 7: black on the white background
        EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
    }
}

TEST_F(Previews, AWideWindowScalesByItsHeight)
{
    CircSlide slide;
    place(slide, 300, 100);
    CircleValues v;
    v.bind(slide);
    ui::paint(slide.m_hWnd);
    EXPECT_EQ(slide.diameter(), 90);
    EXPECT_EQ(slide.leaderLength(), 45);
}

TEST_F(Previews, MarksWithNothingToScaleShowTheBackgroundAlone)
{
    CircSlide circle;
    place(circle, 100, 100);
    CircleValues v;
    v.diaCircle = v.text = v.leader = 0;
    v.bind(circle);
    Ops ops = ui::paint(circle.m_hWnd);
    EXPECT_EQ(ofKind(ops, ui::DrawOp::Fill).size(), 1u);
    EXPECT_TRUE(ofKind(ops, ui::DrawOp::Arc).empty());
    EXPECT_TRUE(ofKind(ops, ui::DrawOp::Text).empty());
    EXPECT_TRUE(ofKind(ops, ui::DrawOp::Line).empty());

    // A font without height above its internal leading cannot give capitals a height.
    TEXTMETRICW flat{};
    flat.tmAscent = flat.tmInternalLeading = 4;
    double f = -1;
    EXPECT_FALSE(MarkSlide::capitalFactor(20, flat, &f));
    TEXTMETRICW tm{};
    tm.tmAscent = 16;
    tm.tmInternalLeading = 6;
    ASSERT_TRUE(MarkSlide::capitalFactor(20, tm, &f));
    EXPECT_DOUBLE_EQ(f, 2.0);

    BoxSlide box;
    box.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 120, 110, 220), &host, 1101);
    double w = 0, h = 0, mult = 0, text = 0, leader = 0;
    int attach = 1, perp = 1, along = 0, multHeight = 0, rotated = 0;
    box.setValues(&w, &h, &mult, &text, &leader, &attach, &perp, &along, &multHeight, &rotated);
    ops = ui::paint(box.m_hWnd);
    EXPECT_EQ(ofKind(ops, ui::DrawOp::Fill).size(), 1u);
    EXPECT_TRUE(ofKind(ops, ui::DrawOp::Line).empty());
    EXPECT_TRUE(ofKind(ops, ui::DrawOp::Text).empty());
}

TEST_F(Previews, AMeshMarkIsABoxThatTurnsWithItsText)
{
    BoxSlide slide;
    place(slide, 100, 100);
    double width = 3, height = 5, mult = 2, text = 1, leader = 1;
    int attach = 0, perp = 1, along = 0, multHeight = 1, rotated = 0;
    slide.setValues(&width, &height, &mult, &text, &leader, &attach, &perp, &along, &multHeight, &rotated);
    // Height twice the text height (2, not BoxHeight), width 3: M 3, k 30.
    struct Case {
        int rotated;
        int hx, hy;
    };
    const Case cases[] = {{0, 45, 30}, {1, 30, 45}};
    for (const Case& c : cases) {
        rotated = c.rotated;
        const Ops ops = ui::paint(slide.m_hWnd);
        EXPECT_EQ(slide.boxWidth(), 90);
        EXPECT_EQ(slide.boxHeight(), 60);
        const Ops lines = ofKind(ops, ui::DrawOp::Line);
        ASSERT_EQ(lines.size(), 5u);  // the outline, then the leader from the box's corner
        EXPECT_EQ(lines[0].from.x, 50 - c.hx);
        EXPECT_EQ(lines[0].from.y, 50 - c.hy);
        EXPECT_EQ(lines[1].from.x, 50 + c.hx);
        EXPECT_EQ(lines[2].from.y, 50 + c.hy);
        EXPECT_EQ(lines[3].to.x, 50 - c.hx);
        EXPECT_EQ(lines[4].from.x, 50 - c.hx);
        EXPECT_EQ(lines[4].from.y, 50 + c.hy);
        EXPECT_EQ(lines[4].to.x, 5);
        EXPECT_EQ(lines[0].penColor, 0x0000FFu);
        const Ops texts = ofKind(ops, ui::DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, u"10");
        EXPECT_EQ(texts[0].fontHeight, 30);
        EXPECT_EQ(texts[0].fontEscapement, c.rotated ? 900 : 0);
        EXPECT_EQ(texts[0].textColor, 0xC0C0C0u);
    }
    // The box's own sizes, and the leader straight down from it by its length first.
    multHeight = 0;
    along = 1;
    attach = 1;
    rotated = 0;
    const Ops lines = ofKind(ui::paint(slide.m_hWnd), ui::DrawOp::Line);
    // H = 5 + 2: k 90 / 7.
    EXPECT_EQ(slide.boxHeight(), 64);
    EXPECT_EQ(slide.boxWidth(), 12);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4].from.x, 50);
    EXPECT_EQ(lines[4].from.y, 50 + 32);
    EXPECT_EQ(lines[4].to.y, 50 + 32 + 12);
}

TEST_F(Previews, ADimensionStyleStandsOnAHatchedEdgeWithItsSizesLettered)
{
    setBackground(0x303030);
    DimensionSlide slide;
    EXPECT_EQ(slide.background(), 0x303030u);
    EXPECT_EQ(slide.style(), 1);
    slide.setText(u"1250");
    place(slide, 150, 120);
    slide.setTextColor(0x0000FF);
    slide.setPen1Color(0x00FF00);
    slide.setPen2Color(0xFF0000);
    slide.setPen3Color(0x00FFFF);

    Ops ops = ui::paint(slide.m_hWnd);
    const Ops fills = ofKind(ops, ui::DrawOp::Fill);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0].brushColor, 0x303030u);
    // a 10, h20 6, c 108, base 114: the band from (30, 87) to (140, 114).
    const ui::DrawOp& band = fills[1];
    EXPECT_EQ(band.brushHatch, HS_BDIAGONAL);
    EXPECT_EQ(band.brushColor, DimensionSlide::kEdge);
    EXPECT_EQ(band.rect.left, 30);
    EXPECT_EQ(band.rect.top, 87);
    EXPECT_EQ(band.rect.right, 140);
    EXPECT_EQ(band.rect.bottom, 114);
    const Ops lines = ofKind(ops, ui::DrawOp::Line);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].penWidth, 4);
    EXPECT_EQ(lines[0].penColor, DimensionSlide::kEdge);
    // R from y 6 to 87: u 13, q 6; extension lines from 74 up to 32, the dimension line at 45.
    EXPECT_EQ(lines[3].from.x, 30);
    EXPECT_EQ(lines[3].from.y, 74);
    EXPECT_EQ(lines[3].to.y, 32);
    EXPECT_EQ(lines[3].penColor, 0x00FFFFu);
    EXPECT_EQ(lines[5].from.y, 45);
    EXPECT_EQ(lines[5].to.x, 140);
    EXPECT_EQ(lines[5].penColor, 0x00FF00u);
    EXPECT_EQ(lines[6].penColor, 0xFF0000u);
    EXPECT_EQ(lines[6].from.x, 43);  // the left arrowhead from (43, 39)
    EXPECT_EQ(lines[6].from.y, 39);

    auto texts = [&](const Ops& drawn) {
        std::u16string all;
        for (const ui::DrawOp& t : ofKind(drawn, ui::DrawOp::Text)) all += t.text + u" ";
        return all;
    };
    EXPECT_EQ(texts(ops), u"1250 B A F D E C ");
    const Ops written = ofKind(ops, ui::DrawOp::Text);
    EXPECT_EQ(written[0].textColor, 0x0000FFu);
    EXPECT_EQ(written[0].rect.bottom, 32);  // over the line
    EXPECT_EQ((written[0].rect.left + written[0].rect.right) / 2, 85);
    EXPECT_EQ(written[0].fontHeight, 13);
    EXPECT_EQ(written[1].textColor, DimensionSlide::kLetter);

    slide.setStyle(0);
    ops = ui::paint(slide.m_hWnd);
    EXPECT_EQ(texts(ops), u"1250 A F D E C ");
    EXPECT_EQ(ofKind(ops, ui::DrawOp::Text)[0].rect.bottom, 51);  // under it
}

TEST_F(Previews, ADimensionStyleKeepsBlackVisibleOnABlackBackground)
{
    DimensionSlide onWhite;
    onWhite.setTextColor(0);
    EXPECT_EQ(onWhite.background(), 0xFFFFFFu);
    EXPECT_EQ(onWhite.textColor(), 0u);
    setBackground(0);
    DimensionSlide onBlack;
    onBlack.setTextColor(0);
    onBlack.setPen1Color(0);
    onBlack.setPen2Color(0);
    onBlack.setPen3Color(0x000001);
    EXPECT_EQ(onBlack.textColor(), 0xFFFFFFu);
    EXPECT_EQ(onBlack.pen1Color(), 0xFFFFFFu);
    EXPECT_EQ(onBlack.pen2Color(), 0xFFFFFFu);
    EXPECT_EQ(onBlack.pen3Color(), 0x000001u);
}

// ---------------------------------------------------------------- mesh pictures

std::vector<ui::DrawOp> linesOf(const Ops& ops, int penStyle)
{
    Ops out;
    for (const ui::DrawOp& op : ofKind(ops, ui::DrawOp::Line))
        if (op.penStyle == penStyle) out.push_back(op);
    return out;
}

// Which parts of a mesh outline each mode draws: outline and diagonal solid, extents dotted; a binder mesh's
// two bands and its open profile.
TEST_F(Previews, MeshOutlineByKindAndMode)
{
    struct Case {
        int32_t kind, mode;
        size_t solid, dotted;
    } const cases[] = {
        {0, 0, 5, 2}, {0, 1, 5, 0}, {0, 2, 0, 2}, {0, 5, 0, 0}, {0, -1, 0, 0},
        {1, 0, 13, 0}, {1, 1, 13, 0}, {1, 2, 10, 0}, {1, 3, 3, 0}, {1, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
        NetDrawSld slide(c.kind);
        place(slide, 84, 60);
        EXPECT_EQ(slide.lineColour(), 0x00FF00u);
        slide.setMode(c.mode);
        const Ops ops = ui::paint(slide.m_hWnd);
        EXPECT_EQ(linesOf(ops, PS_SOLID).size(), c.solid);
        EXPECT_EQ(linesOf(ops, PS_DOT).size(), c.dotted);
        slide.DestroyWindow();
    }
    // The extents: along the bottom and the right edge, inside the outline's reach.
    NetDrawSld mesh(0);
    place(mesh, 84, 60);
    mesh.setMode(2);
    const Ops extents = linesOf(ui::paint(mesh.m_hWnd), PS_DOT);
    ASSERT_EQ(extents.size(), 2u);
    EXPECT_EQ(extents[0].from.y, 55);
    EXPECT_EQ(extents[0].to.x, 63);
    EXPECT_EQ(extents[1].from.x, 79);
    EXPECT_EQ(extents[1].to.y, 45);
    // Modes 0 and 1 of a binder mesh draw the same picture.
    NetDrawSld binder(1);
    place(binder, 84, 60);
    binder.setMode(0);
    const Ops zero = ofKind(ui::paint(binder.m_hWnd), ui::DrawOp::Line);
    binder.setMode(1);
    const Ops one = ofKind(ui::paint(binder.m_hWnd), ui::DrawOp::Line);
    ASSERT_EQ(zero.size(), one.size());
    for (size_t i = 0; i < zero.size(); ++i) {
        EXPECT_EQ(zero[i].from.x, one[i].from.x);
        EXPECT_EQ(zero[i].to.y, one[i].to.y);
    }
}

// A row of meshes: the frame, one diagonal per mesh drawn apart (kind 1) or one for the whole row with short
// marks at the overlaps (kind 0); a single mesh has no joints.
TEST_F(Previews, MeshRowJoints)
{
    struct Case {
        int32_t kind, count;
        size_t lines;
        std::vector<int> joints;  // x of the full-height lines
    } const cases[] = {
        {1, 1, 5, {}},
        {0, 1, 5, {}},
        {1, 5, 17, {22, 26, 42, 46, 62, 66, 82, 86}},
        {0, 5, 21, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " count " << c.count);
        NetRowInViewSld row(c.kind, c.count);
        place(row, 104, 50);
        const Ops lines = ofKind(ui::paint(row.m_hWnd), ui::DrawOp::Line);
        EXPECT_EQ(lines.size(), c.lines);
        std::vector<int> joints;
        for (const ui::DrawOp& op : lines)
            if (op.from.x == op.to.x && op.from.y == 2 && op.to.y == 48 && op.from.x != 2 && op.from.x != 102)
                joints.push_back(op.from.x);
        EXPECT_EQ(joints, c.joints);
        row.DestroyWindow();
    }
}

// The mark along the diagonal of a square turns by 45 degrees (escapement 450, kept in the font); the mark
// in a circle stops the diagonal at the circle and hooks a leader on each side.
TEST_F(Previews, MeshMarkInView)
{
    NetInViewSld diagonal(0);
    place(diagonal, 80, 80);
    const Ops ops = ui::paint(diagonal.m_hWnd);
    EXPECT_EQ(diagonal.font().lfEscapement, 450);
    EXPECT_EQ(diagonal.font().lfHeight, 20);
    const Ops texts = ofKind(ops, ui::DrawOp::Text);
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"1");
    EXPECT_EQ(texts[0].fontEscapement, 450);
    EXPECT_EQ(texts[0].textColor, 0x000000u);  // the number: group 7, index 7, black on the white background
    // The frame and the diagonal, then the mark's square in the frame colour.
    size_t frameLines = 0;
    for (const ui::DrawOp& op : ofKind(ops, ui::DrawOp::Line))
        if (op.penColor == 0x808080u) ++frameLines;
    EXPECT_EQ(frameLines, 4u);

    NetInViewSld circle(1);
    place(circle, 80, 80);
    const Ops circled = ui::paint(circle.m_hWnd);
    const Ops arcs = ofKind(circled, ui::DrawOp::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_TRUE(fullCircle(arcs[0]));
    EXPECT_EQ(arcs[0].rect.left, 40 - 13);
    EXPECT_EQ(arcs[0].rect.right, 40 + 13);
    EXPECT_EQ(arcs[0].penColor, 0x808080u);
    // No stroke of the diagonal inside the circle.
    for (const ui::DrawOp& op : ofKind(circled, ui::DrawOp::Line)) {
        if (op.from.x - op.to.x != op.to.y - op.from.y) continue;  // only the diagonal's pieces
        for (const POINT p : {op.from, op.to}) {
            const int dx = p.x - 40, dy = p.y - 40;
            EXPECT_GE(dx * dx + dy * dy, 12 * 12) << p.x << "," << p.y;
        }
    }
}

// Thin and thick: the same stroke, only the pen differs.
TEST_F(Previews, MeshInCutWidths)
{
    for (const int32_t kind : {0, 1}) {
        NetInCutSld thin(0, kind), thick(3, kind);
        place(thin, 60, 30);
        const Ops a = ofKind(ui::paint(thin.m_hWnd), ui::DrawOp::Line);
        thin.DestroyWindow();
        place(thick, 60, 30);
        const Ops b = ofKind(ui::paint(thick.m_hWnd), ui::DrawOp::Line);
        ASSERT_EQ(a.size(), kind == 0 ? 1u : 3u);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].from.x, b[i].from.x);
            EXPECT_EQ(a[i].to.y, b[i].to.y);
            EXPECT_EQ(b[i].penWidth, 3);
            EXPECT_LE(a[i].penWidth, 1);
        }
        thick.DestroyWindow();
    }
}

}  // namespace
