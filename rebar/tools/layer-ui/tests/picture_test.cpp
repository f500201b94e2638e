// The key-word picture: its strokes as recorded drawing at scale 1, the pens of each key word's colour, and
// the hit-testing of its rectangles.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LayerPicture.h"
#include "ui/gdi.h"

namespace {

// Key word k drawn in a colour of its own.
COLORREF colourOf(int keyWord) { return RGB(keyWord, 100, 200); }

class PictureWindow : public CWnd {
public:
    PictureWindow() { CreateEx(0, u"Static", u"picture", WS_POPUP | WS_VISIBLE, 0, 0, 600, 480, nullptr, nullptr); }
    ~PictureWindow() override { DestroyWindow(); }
    KeyWordPicture picture;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        DrawKeyWordPicture(dc, picture, colourOf);
        return 0;
    }
};

POINT at(int x, int y) { return POINT{x + 15, y + 15}; }

}  // namespace

TEST(KeyWordPicture, TheFormworkOutlineAndEachKeyWordsPen)
{
    PictureWindow window;
    std::vector<ui::DrawOp> formwork;
    std::map<COLORREF, int> strokes;
    for (const ui::DrawOp& op : ui::paint(window.m_hWnd)) {
        if (op.kind != ui::DrawOp::Line && op.kind != ui::DrawOp::Ellipse) continue;
        ++strokes[op.penColor];
        EXPECT_EQ(op.penWidth, 1);
        EXPECT_EQ(op.penStyle, PS_SOLID);
        if (op.penColor == colourOf(1) && op.kind == ui::DrawOp::Line) formwork.push_back(op);
    }
    // The outline runs from (278,23) round the formwork to (278,271).
    ASSERT_GE(formwork.size(), 7u);
    EXPECT_EQ(formwork[0].from.x, at(278, 23).x);
    EXPECT_EQ(formwork[0].from.y, at(278, 23).y);
    EXPECT_EQ(formwork[0].to.x, at(142, 23).x);
    EXPECT_EQ(formwork[6].to.x, at(278, 271).x);
    EXPECT_EQ(formwork[6].to.y, at(278, 271).y);
    // Every key word of the picture is drawn, and nothing in another colour.
    ASSERT_EQ(strokes.size(), 13u);
    for (int k = 1; k <= 13; ++k) EXPECT_GT(strokes[colourOf(k)], 0) << k;
    // Index 8: three circles.
    int circles = 0;
    for (const ui::DrawOp& op : ui::drawing(window.m_hWnd))
        if (op.kind == ui::DrawOp::Ellipse && op.penColor == colourOf(8)) ++circles;
    EXPECT_EQ(circles, 3);
}

TEST(KeyWordPicture, HitTestingFindsEachElement)
{
    PictureWindow window;
    EXPECT_EQ(HitKeyWordPicture(window.picture, at(200, 23)), 0) << "nothing before the first drawing";
    ui::paint(window.m_hWnd);
    const struct {
        int x, y, keyWord;
    } cases[] = {
        {200, 23, 1},  {205, 80, 1},   {200, 46, 2},   {250, 130, 2},  {100, 150, 3}, {440, 70, 4},
        {220, 326, 5}, {50, 350, 6},   {440, 170, 6},  {192, 344, 7},  {345, 230, 8}, {334, 166, 8},
        {103, 398, 9}, {36, 398, 10},  {220, 343, 11}, {60, 398, 11},  {25, 150, 12}, {150, 290, 12},
        {333, 130, 12}, {400, 300, 13},
        // Index 8's third circle and index 10's second square have no rectangle.
        {182, 344, 0}, {98, 398, 0},
        // Borders are outside: formwork's top edge 142..278 x 21..25.
        {142, 23, 0}, {278, 23, 0}, {200, 21, 0}, {200, 25, 0},
        {520, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitKeyWordPicture(window.picture, at(c.x, c.y)), c.keyWord) << c.x << "," << c.y;

    // Where rectangles of two key words overlap, the lower key word answers.
    KeyWordPicture overlapping;
    overlapping.hits[PictureFirstHit(6)] = RECT{10, 10, 50, 50};
    overlapping.hits[PictureFirstHit(3)] = RECT{30, 30, 70, 70};
    EXPECT_EQ(HitKeyWordPicture(overlapping, POINT{40, 40}), 3);
    EXPECT_EQ(HitKeyWordPicture(overlapping, POINT{20, 20}), 6);
}

TEST(KeyWordPicture, RectanglesFollowTheScale)
{
    KeyWordPicture picture;
    picture.scaleX = 0.5;
    picture.scaleY = 2.0 / 3.0;
    // Truncated toward zero, then offset.
    EXPECT_EQ(picture.map(279, 23).x, 139 + 15);
    EXPECT_EQ(picture.map(279, 23).y, 15 + 15);
    int total = 0;
    for (int k = 1; k <= 13; ++k) total += PictureHitCount(k);
    EXPECT_EQ(total, kPictureHitRects);
    EXPECT_EQ(PictureFirstHit(13), kPictureHitRects - 1);
    EXPECT_EQ(PictureHitCount(14), 0);
}
