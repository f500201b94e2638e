// Shape thumbnails and variant radios in a window of the tests' own that, like the bend type dialog, clears
// every thumbnail's flag on a pick: the worked member 109 stroke by stroke, empty frames, picks and double
// clicks, repaints only on a change, the arrow, and the radio's report. Every thumbnail is also written as a
// PNG for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "TtObr.h"
#include "ui/gdi.h"
#include "ui/raster.h"

namespace {

namespace fs = std::filesystem;

using Ops = std::vector<ui::DrawOp>;

// The expected background of every thumbnail, and the background colour handed to the PNG writer.
const COLORREF kWindow = GetSysColor(COLOR_WINDOW);

// The bend type dialog's part: picks arrive through the pre-translation, radio indexes through the queue.
class PickWindow : public CWnd {
public:
    // The clearing includes the thumbnail being pressed, so that one ends up red only because it
    // sets its own flag after the pick has been delivered. FALSE leaves the message unconsumed.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_SHAPE_TYPE_PICKED) {
            picks.emplace_back(msg->wParam, msg->lParam);
            for (auto& t : thumbs) t->setDisplayFlag(false);
        }
        return FALSE;
    }
    // One pair per pick: wParam is 0 for a press and 1 for a double click, lParam is the shape
    // type.
    std::vector<std::pair<WPARAM, LPARAM>> picks;
    // Held by pointer because a window object must stay at its address while its window exists,
    // even when the vector grows.
    std::vector<std::unique_ptr<CTtObr>> thumbs;
    std::vector<LPARAM> indexes;

protected:
    LRESULT OnIndex(WPARAM wp, LPARAM index) {
        EXPECT_EQ(wp, 0u);
        indexes.push_back(index);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PickWindow, CWnd)
    ON_MESSAGE(WM_TT_INDEX_PICKED, OnIndex)
END_MESSAGE_MAP()

class Thumbnails : public ::testing::Test {
protected:
    // The message queue outlives a test, so leftovers are dropped before they could reach this
    // test's window. Each thumbnail is 100 by 70 with a gap of 10 between neighbours: the third
    // runs from x 230 to 330.
    void SetUp() override {
        ui::clearQueue();
        parent.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr);
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_unique<CTtObr>();
            t->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10 + 110 * i, 10, 110 + 110 * i, 80}, &parent, 1101 + i);
            parent.thumbs.push_back(std::move(t));
        }
    }
    // Destroys the child windows too, while the thumbnail objects in the parent still exist.
    void TearDown() override { parent.DestroyWindow(); }

    CTtObr& thumb(int i) { return *parent.thumbs[i]; }
    // The drawing of a paint after the background and the frame.
    Ops paint(CTtObr& t, int type) {
        // Setting the type first makes the paint show that shape. A paint starts with the
        // background fill and the frame, so fewer than two operations is a failure, and the early
        // return keeps the iterator from passing the end.
        t.setShapeType(type);
        Ops all = ui::paint(t.GetSafeHwnd());
        EXPECT_GE(all.size(), 2u);
        if (all.size() < 2) return {};
        return Ops(all.begin() + 2, all.end());
    }
    COLORREF frameColor(CTtObr& t) {
        for (const ui::DrawOp& o : ui::paint(t.GetSafeHwnd()))
            if (o.kind == ui::DrawOp::Frame) return o.brushColor;
        // Neither black nor red, so a paint without a frame fails either comparison.
        return 0x123456;
    }

    PickWindow parent;
};

// One expected drawing operation. Lines use the end points, arcs also the bounding box; for a
// region only the kind is taken from here, since its corners are checked in the loop.
struct Stroke {
    ui::DrawOp::Kind kind;
    POINT from, to;
    RECT box{};  // arcs
    int style, width;
};

// POINT is a plain C struct without a comparison operator.
bool same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

TEST_F(Thumbnails, WorkedMember109StrokeByStroke) {
    // 100 x 70: cx 50, cy 35, xl 10, xr 90, yt 10, yb 60.
    Ops ops = ui::paint(thumb(0).GetSafeHwnd());
    thumb(0).setShapeType(109);
    ops = ui::paint(thumb(0).GetSafeHwnd());
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Fill);
    EXPECT_EQ(ops[0].brushColor, kWindow);
    EXPECT_EQ(ops[1].kind, ui::DrawOp::Frame);
    EXPECT_EQ(ops[1].brushColor, RGB(0, 0, 0));
    using K = ui::DrawOp::Kind;
    // The order is the drawing order and is part of the check. Each arc is a quarter circle of
    // radius 20 about a corner of the sketch: box (10,20)-(50,60) has its centre at (30,40), and
    // the arc runs counterclockwise from (30,60) below it to (50,40) on its right.
    const Stroke want[] = {
        // The corner sketch and the main figure with the thumbnail pen.
        {K::Line, {30, 60}, {30, 40}, {}, PS_SOLID, 3}, {K::Line, {30, 40}, {10, 40}, {}, PS_SOLID, 3},
        {K::Line, {10, 40}, {20, 30}, {}, PS_SOLID, 3}, {K::Line, {20, 30}, {40, 30}, {}, PS_SOLID, 3},
        {K::Line, {40, 30}, {40, 50}, {}, PS_SOLID, 3},
        {K::Line, {70, 35}, {70, 15}, {}, PS_SOLID, 3}, {K::Line, {70, 15}, {90, 15}, {}, PS_SOLID, 3},
        {K::Line, {90, 15}, {90, 35}, {}, PS_SOLID, 3},
        // The arrow at the top pointing down: its stem, then its head.
        {K::Line, {20, 10}, {20, 20}, {}, PS_SOLID, 3}, {K::Region, {}, {}, {15, 15, 25, 20}, PS_SOLID, 3},
        // Dotted: the doubled legs of the sketch, their swing arcs, the doubled legs of the main figure.
        {K::Line, {30, 40}, {50, 40}, {}, PS_DOT, 1}, {K::Line, {30, 39}, {50, 39}, {}, PS_DOT, 1},
        {K::Line, {40, 30}, {60, 30}, {}, PS_DOT, 1}, {K::Line, {40, 29}, {60, 29}, {}, PS_DOT, 1},
        {K::Arc, {30, 60}, {50, 40}, {10, 20, 50, 60}, PS_DOT, 1}, {K::Arc, {40, 50}, {60, 30}, {20, 10, 60, 50}, PS_DOT, 1},
        {K::Line, {70, 35}, {70, 55}, {}, PS_DOT, 1}, {K::Line, {69, 35}, {69, 55}, {}, PS_DOT, 1},
        {K::Line, {89, 35}, {89, 55}, {}, PS_DOT, 1}, {K::Line, {90, 35}, {90, 55}, {}, PS_DOT, 1},
    };
    // Fill and frame plus 20 strokes make 22. A wrong count must stop the test here, because the
    // loop indexes by the table.
    ASSERT_EQ(ops.size(), 2 + std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const ui::DrawOp& o = ops[2 + i];
        const Stroke& w = want[i];
        EXPECT_EQ(o.kind, w.kind) << i;
        // The arrow head is a filled triangle: its tip at (20,20), and two corners 5 pixels back
        // along the stem and 5 to either side, (25,15) and (15,15).
        if (w.kind == K::Region) {
            EXPECT_EQ(o.points.size(), 3u);
            EXPECT_TRUE(same(o.points[0], {20, 20}) && same(o.points[1], {25, 15}) && same(o.points[2], {15, 15})) << "head";
            EXPECT_EQ(o.format, static_cast<UINT>(WINDING));
            EXPECT_EQ(o.brushColor, RGB(0, 0, 0));
            continue;
        }
        EXPECT_TRUE(same(o.from, w.from) && same(o.to, w.to)) << i << ": " << o.from.x << "," << o.from.y << " " << o.to.x << "," << o.to.y;
        EXPECT_EQ(o.penStyle, w.style) << i;
        EXPECT_EQ(o.penWidth, w.width) << i;
        EXPECT_EQ(o.penColor, RGB(0, 0, 0)) << i;
        if (w.kind == K::Arc)
            EXPECT_TRUE(o.rect.left == w.box.left && o.rect.top == w.box.top && o.rect.right == w.box.right &&
                        o.rect.bottom == w.box.bottom) << i;
        // With an opaque background the gaps of a dotted line would be filled with the background
        // colour.
        if (w.style == PS_DOT) EXPECT_EQ(o.bkMode, TRANSPARENT) << i;
    }
}

// Type 0 is an empty slot: a press sends nothing and leaves the frame black. Types 22, 70 and 124
// also draw nothing inside the frame, yet they can be picked and turn red.
TEST_F(Thumbnails, EmptyFramesAndPicks) {
    struct Case {
        int type;
        bool picks;
    } cases[] = {{0, false}, {22, true}, {70, true}, {124, true}};
    for (const Case& c : cases) {
        parent.picks.clear();
        CTtObr& t = thumb(1);
        t.setDisplayFlag(false);
        EXPECT_TRUE(paint(t, c.type).empty()) << c.type << ": the frame and nothing else";
        t.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        t.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        if (c.picks) {
            EXPECT_EQ(parent.picks, (std::vector<std::pair<WPARAM, LPARAM>>{{0, c.type}})) << c.type;
        } else {
            EXPECT_TRUE(parent.picks.empty());
        }
        EXPECT_EQ(t.displayFlag, c.picks) << c.type;
        EXPECT_EQ(frameColor(t), c.picks ? RGB(255, 0, 0) : RGB(0, 0, 0)) << c.type;
    }
    // Keys do nothing.
    thumb(1).SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    // The one pick left is that of type 124, as the list is cleared at the start of each case.
    EXPECT_EQ(parent.picks.size(), 1u);
}

TEST_F(Thumbnails, DoubleClickSendsPressThenDoubleAndOnlyThePressedIsRed) {
    const int types[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) thumb(i).setShapeType(types[i]);
    // The first thumbnail starts red, so its black frame at the end shows that the pick cleared
    // it.
    thumb(0).setDisplayFlag(true);
    CTtObr& t = thumb(2);
    // The order in which Windows reports a double click: the second press arrives as the double
    // click message, not as another button down. That gives exactly two picks, {0, 3} and then {1,
    // 3}.
    t.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    t.SendMessage(WM_LBUTTONUP, 0, 0);
    t.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    t.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(parent.picks, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 3}, {1, 3}}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frameColor(thumb(i)), i == 2 ? RGB(255, 0, 0) : RGB(0, 0, 0)) << i;
    EXPECT_EQ(t.SendMessage(BM_GETSTATE) & BST_PUSHED, 0) << "never pushed";

    // Without a parent nothing is sent, and the flag is still set.
    CTtObr alone;
    // A child window can't be created without a parent, so it is made under the test window and
    // detached afterwards.
    ASSERT_TRUE(alone.Create(u"", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 100, 70}, &parent, 1200));
    ::SetParent(alone.GetSafeHwnd(), nullptr);
    ASSERT_EQ(alone.GetParent(), nullptr);
    alone.setShapeType(5);
    alone.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(alone.displayFlag);
    EXPECT_EQ(parent.picks.size(), 2u);
    // Destroyed here because it is no longer a child that TearDown would take along.
    alone.DestroyWindow();
}

TEST_F(Thumbnails, RepaintOnlyOnAChange) {
    CTtObr& t = thumb(0);
    HWND h = t.GetSafeHwnd();
    // Creating the window may already have invalidated it, so the counts are taken relative to
    // this one.
    const size_t start = ui::invalidationCount(h);
    // 0 and false are the values a new thumbnail starts with, so neither call may cause a repaint.
    t.setShapeType(0);
    t.setDisplayFlag(false);
    EXPECT_EQ(ui::invalidationCount(h), start) << "equal values";
    t.setShapeType(7);
    EXPECT_EQ(ui::invalidationCount(h), start + 1);
    t.setShapeType(7);
    t.setDisplayFlag(true);
    // One for the type going from 0 to 7 and one for the flag; the repeated 7 adds nothing.
    EXPECT_EQ(ui::invalidationCount(h), start + 2);
    t.setDisplayFlag(true);
    EXPECT_EQ(ui::invalidationCount(h), start + 2);
    EXPECT_EQ(t.getShapeType(), 7);
}

TEST_F(Thumbnails, ArrowIsTenPixelsWhereverItsTargetLies) {
    CTtObr& t = thumb(0);
    auto draw = [&](OdGePoint2d p, OdGePoint2d q) {
        // Drops the strokes of the previous call, so the result holds one arrow only.
        ui::clearDrawing(t.GetSafeHwnd());
        CDC* dc = t.GetDC();
        CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        t.drawArrow(dc, p, q);
        // The old pen goes back before the local one is destroyed, since a pen must not be deleted
        // while selected in a device context.
        dc->SelectObject(old);
        t.ReleaseDC(dc);
        return ui::drawing(t.GetSafeHwnd());
    };
    // Targets 100 pixels and 1 pixel away give the same arrow: only the direction counts. The stem
    // ends 10 pixels on, at (40,40), and the head's corners lie 5 back and 5 aside, at (35,35) and
    // (35,45).
    const Ops far = draw({30, 40}, {130, 40}), near = draw({30, 40}, {31, 40});
    ASSERT_EQ(far.size(), 2u);
    ASSERT_EQ(near.size(), 2u);
    for (const Ops* ops : {&far, &near}) {
        EXPECT_TRUE(same((*ops)[0].from, {30, 40}) && same((*ops)[0].to, {40, 40}));
        EXPECT_EQ((*ops)[0].penWidth, 3);
        ASSERT_EQ((*ops)[1].points.size(), 3u);
        EXPECT_TRUE(same((*ops)[1].points[0], {40, 40}) && same((*ops)[1].points[1], {35, 35}) && same((*ops)[1].points[2], {35, 45}));
    }
    // Slanted up and right, every point truncated toward zero: tip (33.94, 45.53), head corners
    // (27.24, 43.29) and (31.71, 52.24).
    const Ops slanted = draw({25, 50}, {35, 45});
    // The direction (10,-5) has length 11.18, so ten pixels along it lead to (25 + 8.94, 50 -
    // 4.47). Rounding instead of truncating would give (34,46).
    EXPECT_TRUE(same(slanted[0].to, {33, 45}));
    EXPECT_TRUE(same(slanted[1].points[1], {27, 43}) && same(slanted[1].points[2], {31, 52}));
    // Toward its own point: no direction, a stem and a head of no length.
    const Ops none = draw({25, 50}, {25, 50});
    // The distance is 0 here, so dividing by it would give no usable direction; the tip has to
    // stay at the start point.
    EXPECT_TRUE(same(none[0].to, {25, 50}));
}

TEST_F(Thumbnails, EveryRoutineDrawsInsideItsThumbnailAndIsWrittenAsAPng) {
    const std::vector<int32_t> types = CTtObr::typesWithRoutines();
    // Pins the number of types that have a drawing routine; adding or removing one means changing
    // this number.
    EXPECT_EQ(types.size(), 65u);
    // The pictures go beside the test executable, whatever the working directory, and stay there
    // after the run.
    fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "shape-thumbnails";
    fs::create_directories(dir);
    // Counted after the windows exist, so a difference at the end comes from the paints.
    const ui::GdiCounts before = ui::liveGdiObjects();
    CTtObr& t = thumb(0);
    for (int32_t type : types) {
        t.setShapeType(type);
        const Ops all = ui::paint(t.GetSafeHwnd());
        EXPECT_GT(all.size(), 2u) << type;
        // Starts after the fill and the frame, whose pens and extents are not the routine's own.
        // The bounds below allow one pixel beyond the 100 by 70 area on each side.
        for (size_t i = 2; i < all.size(); ++i) {
            const ui::DrawOp& o = all[i];
            EXPECT_TRUE(o.penColor == RGB(0, 0, 0) && o.kind != ui::DrawOp::Text) << type;
            // Within the client area (the thin lines of types 8, 9 and 21 run to its edges).
            for (POINT p : {o.from, o.to})
                EXPECT_TRUE(p.x >= -1 && p.x <= 101 && p.y >= -1 && p.y <= 71) << type << ": " << p.x << "," << p.y;
        }
        fs::path file = dir / (std::to_string(type) + ".png");
        std::string error;
        // Renders the complete paint, fill and frame included, at the thumbnail's own size.
        ASSERT_TRUE(ui::renderPng(all, 100, 70, file.string(), kWindow, &error)) << error;
    }
    EXPECT_TRUE(ui::liveGdiObjects() == before) << "pens and brushes are deleted within each paint";
}

// The radio posts its index from the press, so the parent sees it only once the queue is pumped.
TEST_F(Thumbnails, RadioPostsItsIndexOncePerPress) {
    CTtRadio radios[2];
    for (int i = 0; i < 2; ++i) {
        // Only the first radio has WS_GROUP, which puts both in one group: checking one then
        // unchecks the other automatically.
        radios[i].Create(u"", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                         RECT{10, 100 + 20 * i, 100, 115 + 20 * i}, &parent, 5000 + i);
        radios[i].setIndex(i);
    }
    radios[1].SetCheck(BST_CHECKED);
    // The second press of radio 1 finds it already checked and must still report its index.
    for (int pressed : {0, 1, 1}) {
        radios[pressed].SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        EXPECT_TRUE(parent.indexes.empty()) << "posted, not sent";
        radios[pressed].SendMessage(WM_LBUTTONUP, 0, 0);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        // Exactly one entry, so neither the release nor the change of check state may post a
        // second index.
        EXPECT_EQ(parent.indexes, (std::vector<LPARAM>{pressed})) << pressed;
        EXPECT_EQ(radios[pressed].GetCheck(), BST_CHECKED);
        EXPECT_EQ(radios[1 - pressed].GetCheck(), BST_UNCHECKED);
        // Emptied so that the next press is counted alone and the check before its release starts
        // from nothing.
        parent.indexes.clear();
    }
}

}  // namespace
