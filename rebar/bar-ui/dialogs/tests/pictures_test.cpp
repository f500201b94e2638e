// The fixed pictures and the end treatment picture: the worked points of their drawings, what a control
// too small or a bar without a diameter draws, and PNG files for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KuObr.h"
#include "Obraz.h"
#include "ui/gdi.h"
#include "ui/raster.h"

namespace {

// POINT is a plain struct without an equality operator of its own.
bool same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The direction counts: a line drawn from b to a is not found. A negative width accepts any pen
// width, but the colour is always compared, with black as the default.
bool hasLine(const std::vector<ui::DrawOp>& ops, POINT a, POINT b, int width = -1, COLORREF color = 0)
{
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Line && same(o.from, a) && same(o.to, b) && (width < 0 || o.penWidth == width) &&
            o.penColor == color)
            return true;
    return false;
}

// The result points into ops, so it must be used before that vector is assigned the next picture's
// operations.
const ui::DrawOp* findArc(const std::vector<ui::DrawOp>& ops, RECT box, POINT from, POINT to)
{
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Arc && o.rect.left == box.left && o.rect.top == box.top &&
            o.rect.right == box.right && o.rect.bottom == box.bottom && same(o.from, from) && same(o.to, to))
            return &o;
    return nullptr;
}

std::string pictureFile(const std::string& name)
{
    // Created on each call, so a test that writes a picture needs no set-up and no order among the
    // tests.
    std::filesystem::create_directories(PICTURE_DIR);
    return std::string(PICTURE_DIR) + "/" + name + ".png";
}

// A picture control of a given client size in a window of its own.
template <class Control>
struct Host {
    Host(int width, int height, const char16_t* className, DWORD style)
    {
        // The parent is 20 larger each way and the control sits at (10, 10), which leaves a margin
        // of 10 on each side.
        parent.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, width + 20, height + 20, nullptr, nullptr);
        HWND window = ::CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                                        parent.GetSafeHwnd(), reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        // The window is made with a stock class first and the control attached afterwards, so its
        // handlers take part from here on.
        control.SubclassWindow(window);
    }
    ~Host()
    {
        // The child goes first, since destroying the parent would destroy the child's window along
        // with it.
        control.DestroyWindow();
        parent.DestroyWindow();
    }
    std::vector<ui::DrawOp> paint() { return ui::paint(control.GetSafeHwnd()); }
    CWnd parent;
    Control control;
};

struct Picture : Host<CObraz> {
    Picture(int number, int width, int height) : Host(width, height, u"Static", 0) { control.pictureNumber = number; }
};

}  // namespace

TEST(BendPictures, WorkedPointsOfTheDrawings)
{
    Picture corner(1, 200, 150);
    auto ops = corner.paint();
    EXPECT_TRUE(hasLine(ops, {5, 75}, {54, 124}, 2)) << "the first concrete edge, turned";
    EXPECT_TRUE(hasLine(ops, {54, 124}, {157, 22}, 2)) << "the second edge runs as far as the picture is high";
    // Half of 200 and half of 150, kept by the control from its paint.
    EXPECT_EQ(corner.control.halfWidth, 100);
    EXPECT_EQ(corner.control.halfHeight, 75);

    Picture half(9, 200, 150);
    ops = half.paint();
    // Arcs run counterclockwise by default in GDI, so going from the right end to the left end
    // gives the upper half. The box spans 10 to 190, the client width less 10 on either side.
    const ui::DrawOp* arc = findArc(ops, {10, 41, 190, 170}, {190, 105}, {10, 105});
    // Asserted rather than expected, because the pointer is read next.
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->penColor, RGB(255, 0, 0));
    EXPECT_EQ(arc->penWidth, 4);
    EXPECT_NE(findArc(ops, {10, 40, 190, 80}, {190, 60}, {10, 60}), nullptr) << "the arch's top";

    Picture broken(8, 200, 150);
    ops = broken.paint();
    // The two red pieces mirror each other about the centre at x 100: one stops at 145, the other
    // starts at 55, which leaves the top of the arch open between them.
    EXPECT_NE(findArc(ops, {10, 36, 190, 165}, {190, 100}, {145, 41}), nullptr) << "the right red piece";
    EXPECT_NE(findArc(ops, {10, 36, 190, 165}, {55, 41}, {10, 100}), nullptr) << "the left red piece";

    // One pixel more each way halves to the same centre: only the terms in W and H move.
    Picture bend(4, 200, 150), wider(4, 201, 151);
    const auto a = bend.paint(), b = wider.paint();
    EXPECT_TRUE(hasLine(a, {75, 10}, {75, 75}) && hasLine(b, {75, 10}, {75, 75})) << "the tail's dimension";
    EXPECT_TRUE(hasLine(a, {150, 95}, {180, 95}));
    // 201 / 2 is still 100, so the start stays at 150, while the end follows the width: 200 gives
    // 180 and 201 gives 181.
    EXPECT_TRUE(hasLine(b, {150, 95}, {181, 95}));
    bool ds = false;
    for (const ui::DrawOp& o : b)
        if (o.kind == ui::DrawOp::Text && o.text == u"ds" && o.rect.left == 148 && o.rect.top == 100) ds = true;
    EXPECT_TRUE(ds) << "the bar diameter's label";
    // Equal start and end points make GDI draw the whole ellipse, here 40 across.
    EXPECT_NE(findArc(a, {50, 55, 90, 95}, {50, 75}, {50, 75}), nullptr) << "the dotted mandrel, a full circle";
}

TEST(BendPictures, NumbersWithoutAPictureDrawNothingAndPensAreGiveBack)
{
    // For these numbers not even a background is recorded.
    for (int number : {0, 2, 3, 11, -1}) {
        Picture none(number, 200, 150);
        EXPECT_TRUE(none.paint().empty()) << number;
    }
    const ui::GdiCounts before = ui::liveGdiObjects();
    // Each picture is a temporary that dies at the end of its statement, so its windows are gone
    // before the counts are compared.
    for (int number : {1, 4, 5, 6, 7, 8, 9, 10}) Picture(number, 200, 150).paint();
    EXPECT_EQ(ui::liveGdiObjects(), before) << "every pen and brush of a picture is deleted";
}

TEST(BendPictures, PicturesForAPersonToLookAt)
{
    for (int number : {1, 4, 5, 6, 7, 8, 9, 10}) {
        // Pictures 6 and 7 are drawn in a flat control 60 high. The test checks that the files can
        // be written, not what they show.
        Picture picture(number, 240, number == 6 || number == 7 ? 60 : 150);
        std::string error;
        EXPECT_TRUE(ui::renderWindowPng(picture.control.GetSafeHwnd(), pictureFile("picture-" + std::to_string(number)),
                                        &error))
            << error;
    }
}

namespace {

struct EndPicture : Host<CKuObr> {
    EndPicture(int width, int height, double degrees, double diameter = 12)
        : Host(width, height, u"Button", BS_OWNERDRAW)
    {
        control.barDiameter = diameter;
        control.tailLength = 36;
        control.mandrelDiameter = 48;
        // The control takes radians, so 90 degrees become about 1.571. The tail of 36 and the
        // mandrel of 48 are 3 and 4 times the default diameter of 12 and stay as they are when a
        // case passes another one.
        control.angle = degrees * 3.141592653589793 / 180;
    }
};

}  // namespace

// The arc joins the two lines: it starts where the tail starts and ends where the bar starts. At
// 90 degrees the tail goes straight up by 14 pixels; at 30 it goes 13 across and 7 up, back over
// the bar.
TEST(EndTreatmentPicture, WorkedEndsAt90And30Degrees)
{
    const COLORREF magenta = RGB(255, 0, 255);
    struct Case {
        double degrees;
        POINT tailFrom, tailTo, barFrom, barTo;
        RECT box;
        POINT arcFrom, arcTo;
    } cases[] = {
        {90, {20, 52}, {20, 38}, {29, 61}, {180, 61}, {19, 42, 39, 61}, {20, 52}, {29, 61}},
        {30, {24, 44}, {37, 37}, {29, 62}, {180, 62}, {19, 43, 39, 62}, {24, 44}, {29, 62}},
    };
    for (const Case& c : cases) {
        EndPicture picture(200, 100, c.degrees);
        // Checked ahead of the first paint call here, so the size must already be known from the
        // subclassing.
        EXPECT_EQ(picture.control.clientRect.right, 200) << "taken when subclassed";
        const auto ops = picture.paint();
        // front() needs at least one operation, hence the assertion.
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().kind, ui::DrawOp::Fill) << "the black background";
        EXPECT_EQ(ops.front().brushColor, RGB(0, 0, 0));
        EXPECT_TRUE(hasLine(ops, c.tailFrom, c.tailTo, 4, magenta)) << c.degrees;
        EXPECT_TRUE(hasLine(ops, c.barFrom, c.barTo, 4, magenta)) << c.degrees;
        EXPECT_NE(findArc(ops, c.box, c.arcFrom, c.arcTo), nullptr) << c.degrees;
        std::string error;
        EXPECT_TRUE(ui::renderWindowPng(picture.control.GetSafeHwnd(),
                                        pictureFile("end-treatment-" + std::to_string(int(c.degrees))), &error))
            << error;
    }
}

// Without 40 pixels of margin, or without a bar diameter, the scale is infinite or negative: nothing but
// the background is drawn.
TEST(EndTreatmentPicture, NoScaleDrawsNothing)
{
    struct Case {
        int width, height;
        double diameter;
    } cases[] = {{39, 100, 12}, {40, 100, 12}, {200, 40, 12}, {200, 20, 12}, {200, 100, 0}};
    // A side of 40 leaves exactly no room and a smaller one less than none, so both sides of the
    // limit are tried for width and height.
    for (const Case& c : cases) {
        EndPicture picture(c.width, c.height, 90, c.diameter);
        const auto ops = picture.paint();
        for (const ui::DrawOp& o : ops)
            EXPECT_TRUE(o.kind == ui::DrawOp::Fill) << c.width << "x" << c.height << " d " << c.diameter;
    }
}

TEST(EndTreatmentPicture, DegenerateSizesAndClicks)
{
    EndPicture noTail(200, 100, 90);
    noTail.control.tailLength = 0;
    auto ops = noTail.paint();
    // Compared with the 90 degree case, the lost 14 pixel tail moves the drawing up by half of
    // that: the tail point from 52 to 45 and the bar from 61 to 54.
    EXPECT_TRUE(hasLine(ops, {20, 45}, {20, 45}, 4, RGB(255, 0, 255))) << "a tail of no length";
    EXPECT_TRUE(hasLine(ops, {29, 54}, {180, 54}, 4, RGB(255, 0, 255))) << "the bar is still drawn";

    EndPicture noMandrel(200, 100, 90);
    noMandrel.control.mandrelDiameter = 0;
    ops = noMandrel.paint();
    const ui::DrawOp* arc = nullptr;
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Arc) arc = &o;
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->rect.left, arc->rect.right) << "radius 0";

    // The order Windows sends for a double click: down, up, double click in place of the second
    // down, up.
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        noMandrel.control.SendMessage(m, MK_LBUTTON, 0);
    EXPECT_EQ(noMandrel.control.SendMessage(BM_GETSTATE) & BST_PUSHED, 0) << "never pressed";
}
