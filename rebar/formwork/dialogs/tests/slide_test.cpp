// The anchorage sketch as recorded drawing calls: its outlines and dimensions scaled to the control, the
// letters' font following the dimension, white lines turned to colour 1 on a white background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KotveniSlide.h"
#include "ui/gdi.h"

using namespace FormworkDialogs;

namespace {

struct Sketch {
    std::vector<ui::DrawOp> ops;
    std::vector<const ui::DrawOp*> lines(COLORREF colour) const
    {
        std::vector<const ui::DrawOp*> found;
        for (const ui::DrawOp& op : ops)
            if (op.kind == ui::DrawOp::Line && op.penColor == colour) found.push_back(&op);
        return found;
    }
};

// The sketch of a control of that size, its lines set white by the page (no drawing background is known
// here: white).
Sketch paint(int width, int height)
{
    HWND parent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    KotveniSlide slide;
    slide.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), CWnd::FromHandle(parent), 1117);
    slide.setLineColour(0xFFFFFF);
    Sketch s{ui::paint(slide.m_hWnd)};
    slide.DestroyWindow();
    DestroyWindow(parent);
    return s;
}

}  // namespace

TEST(AnchorageSlide, OutlinesAndDimensionsScaledToTheControl)
{
    const Sketch s = paint(150, 100);
    const std::vector<const ui::DrawOp*> magenta = s.lines(0xFF00FF);
    ASSERT_EQ(magenta.size(), 3u);
    const POINT outline[4] = {{30, 20}, {140, 20}, {140, 50}, {30, 50}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(magenta[i]->from.x, outline[i].x) << i;
        EXPECT_EQ(magenta[i]->from.y, outline[i].y) << i;
        EXPECT_EQ(magenta[i]->to.x, outline[i + 1].x) << i;
        EXPECT_EQ(magenta[i]->to.y, outline[i + 1].y) << i;
        EXPECT_EQ(magenta[i]->penWidth, 3) << i;
    }
    EXPECT_TRUE(s.lines(0xFFFFFF).empty()) << "white lines on a white background would not show";
    bool dimensionLineA = false;
    for (const ui::DrawOp* op : s.lines(0x000001))
        if (op->from.x == 30 && op->to.x == 110 && op->from.y == 85 && op->to.y == 85) dimensionLineA = true;
    EXPECT_TRUE(dimensionLineA) << "dimension A from 30 to 110 at y 85";
    std::vector<const ui::DrawOp*> texts;
    for (const ui::DrawOp& op : s.ops)
        if (op.kind == ui::DrawOp::Text) texts.push_back(&op);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, u"A");
    EXPECT_EQ(texts[0]->fontHeight, 20) << "twice the dimension's step of 10";
    EXPECT_EQ(texts[0]->textColor, 0xFF8000u);
    EXPECT_EQ(texts[1]->text, u"B");
}

TEST(AnchorageSlide, NarrowerThanFifteenPixels)
{
    // u = 0: the outlines start on the left edge and end on the right one.
    const Sketch s = paint(10, 100);
    const std::vector<const ui::DrawOp*> magenta = s.lines(0xFF00FF);
    ASSERT_EQ(magenta.size(), 3u);
    EXPECT_EQ(magenta[0]->from.x, 0);
    EXPECT_EQ(magenta[0]->to.x, 10);
    EXPECT_EQ(magenta[2]->to.x, 0);
}

TEST(AnchorageSlide, LineColourOnlyReplacedForWhiteOnWhite)
{
    KotveniSlide slide;
    slide.setLineColour(0x00FF00);
    EXPECT_EQ(slide.lineColour, 0x00FF00u);
    slide.backgroundColour = 0;
    slide.setLineColour(0xFFFFFF);
    EXPECT_EQ(slide.lineColour, 0xFFFFFFu) << "white lines on a black drawing background";
}
