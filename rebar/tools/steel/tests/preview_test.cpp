// The preview: the fit of a record's extents into the pane, the pens of the line kinds, arcs and full
// circles, and what it draws for IPE 200 and a channel's side view.
#include <cmath>

#include "YlSPreview.h"
#include "pane_fixture.h"

namespace {

using tzMFC::tzSplitterLayout;

// Holds how many recorded operations there are of each of these four kinds; an operation of
// another kind is not counted.
struct Counts {
    int lines = 0, arcs = 0, ellipses = 0, fills = 0;
};
Counts count(const std::vector<ui::DrawOp>& ops)
{
    Counts c;
    for (const ui::DrawOp& op : ops) {
        if (op.kind == ui::DrawOp::Line) ++c.lines;
        else if (op.kind == ui::DrawOp::Arc) ++c.arcs;
        else if (op.kind == ui::DrawOp::Ellipse) ++c.ellipses;
        else if (op.kind == ui::DrawOp::Fill) ++c.fills;
    }
    return c;
}

// Runs each test on a frame whose root holds the preview as its one pane. The document's four
// styles get different colours and widths, so the colour and width of a recorded operation tell
// its style.
class SteelPreviewTest : public SteelPaneTest {
protected:
    void SetUp() override
    {
        SteelPaneTest::SetUp();
        // One colour per style, so that each line kind shows which pen drew it.
        document.backgroundColour = 0x102030;
        const int32_t colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
        // Style i is i + 1 wide, so the tests below look for style 1 with width 2 and style 3 with
        // width 4.
        for (int i = 0; i < 4; ++i) {
            document.styleRgb[i] = colours[i];
            document.stylePenWidth[i] = i + 1;
        }
        frame = makeFrame(new tzSplitterLayout(RUNTIME_CLASS(YlSPreview), 0));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use frame
        // and preview without checking them.
        ASSERT_NE(frame, nullptr);
        preview = frame->getRoot()->m_pane;
        ASSERT_NE(preview, nullptr);
    }
    // Gives the operations of one paint alone: a second call does not repeat those of the first,
    // which the check for a single fill relies on.
    std::vector<ui::DrawOp> paint() { return ui::paint(preview->GetSafeHwnd()); }

    tzMFC::tzSplitterFrame* frame = nullptr;
    CWnd* preview = nullptr;
};

}  // namespace

// The scale is the smaller of (width - 16) / extent width and (height - 16) / extent height, with
// 8 pixels left at each edge. For 200 x 100 in 416 x 416 that is min(400 / 200, 400 / 100) = 2. A
// zero extent drops out of the choice; two zero extents, or a side of 16 pixels, give false.
TEST(SteelPreviewFit, ScaleAndCentreOfTheExtents)
{
    struct Case {
        const char* name;
        OdGePoint2d low, high;
        CRect client;
        bool fits;
        double scale, centreX, centreY;  // where the extents' centre lands
    } cases[] = {
        {"200 x 100 in 416 x 416: the width decides", {0, 0}, {200, 100}, {0, 0, 416, 416}, true, 2.0, 208, 208},
        {"off the origin, in an offset pane", {-50, 10}, {150, 110}, {10, 20, 426, 436}, true, 2.0, 218, 228},
        {"tall: the height decides", {0, 0}, {100, 400}, {0, 0, 416, 216}, true, 0.5, 208, 108},
        {"16 x 16 has no room inside the margin", {0, 0}, {200, 100}, {0, 0, 16, 16}, false, 0, 0, 0},
        {"17 wide but 16 high", {0, 0}, {200, 100}, {0, 0, 17, 16}, false, 0, 0, 0},
        {"no width fits by the height", {5, 0}, {5, 100}, {0, 0, 416, 216}, true, 2.0, 208, 108},
        {"no height fits by the width", {0, 7}, {200, 7}, {0, 0, 416, 216}, true, 2.0, 208, 108},
        {"a point (no outline) has nothing to fit", {0, 0}, {0, 0}, {0, 0, 416, 416}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        OdGeMatrix2d m;
        ASSERT_EQ(YlSPreview::fitExtents(c.low, c.high, c.client, m), c.fits) << c.name;
        if (!c.fits) continue;
        const OdGePoint2d centre = m * OdGePoint2d((c.low.x + c.high.x) / 2, (c.low.y + c.high.y) / 2);
        EXPECT_NEAR(centre.x, c.centreX, 1e-9) << c.name;
        EXPECT_NEAR(centre.y, c.centreY, 1e-9) << c.name;
        // Subtracting the mapped corner removes the shift and leaves scale and axis directions. In
        // the first case (0, 0) goes to (8, 308) and (1, 1) to (10, 306), so the difference is (2,
        // -2).
        const OdGePoint2d right = m * OdGePoint2d(c.low.x + 1, c.low.y + 1) - (m * c.low).asVector();
        EXPECT_NEAR(right.x, c.scale, 1e-9) << c.name;
        EXPECT_NEAR(right.y, -c.scale, 1e-9) << c.name << ": the model's y axis points up";
    }
}

// With the identity matrix one model unit is one pixel, so the expected pixels can be read off the
// record. Seven segments go in and five operations come out.
TEST_F(SteelPreviewTest, ArcsFullCirclesAndArcsTooSmallToDraw)
{
    YlSShapeRecord record;
    record.addLine({0, 0}, {10, 0}, kLineOutline);
    record.addCircle({50, 50}, 10, kLineAxis);                   // start and end on one pixel
    // The bulge is the tangent of a quarter of the included angle, positive when
    // counter-clockwise: 90 / 4 = 22.5 degrees is M_PI / 8. Both ends lie 20 from the origin,
    // which is the centre.
    record.addArc({20, 0}, {0, 20}, std::tan(M_PI / 8), 0);      // a quarter turn counter-clockwise
    record.addArc({0, 20}, {20, 0}, -std::tan(M_PI / 8), 1);     // the same quarter, clockwise
    // Both small arcs have kind 0, while the arc drawn before them has kind 1. The colour of the
    // final line therefore shows whether a skipped arc still chooses its pen.
    record.addArc({0, 0.5}, {0.5, 0}, -std::tan(M_PI / 8), 0);   // radius 0.5 pixel
    record.addArc({0, 1}, {1, 0}, -std::tan(M_PI / 8), 0);       // radius exactly 1 pixel
    record.segments.push_back(YlSCurve{});                       // a segment of an unknown kind: the pen stays
    // segments and kinds run in parallel, so a segment pushed by hand needs its kind pushed too. 9
    // lies outside the table of four pens.
    record.kinds.push_back(9);
    OdGeMatrix2d identity;
    CPen pens[4];
    const COLORREF colours[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
    CPen* table[4];
    // The table is indexed by line kind: the checks expect entry 2 for an outline, 3 for an axis
    // and 1 for a hidden edge.
    for (int i = 0; i < 4; ++i) {
        pens[i].CreatePen(PS_SOLID, 1, colours[i]);
        table[i] = &pens[i];
    }
    // Anything recorded on the host window earlier would shift the indexes checked below.
    ui::clearDrawing(host.GetSafeHwnd());
    {
        CClientDC dc(&host);
        YlSPreview::drawShape(dc, record, identity, table);
    }
    const auto ops = ui::drawing(host.GetSafeHwnd());
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Line);
    EXPECT_EQ(ops[0].penColor, colours[2]) << "a section outline";
    EXPECT_EQ(ops[1].kind, ui::DrawOp::Ellipse) << "a full circle";
    EXPECT_TRUE(ops[1].hollow);
    EXPECT_EQ(ops[1].rect.left, 40);
    EXPECT_EQ(ops[1].rect.bottom, 60);
    EXPECT_EQ(ops[1].penColor, colours[3]);
    // Both quarters are drawn counter-clockwise from (20, 0) to (0, 20), in the square of the circle.
    for (int i : {2, 3}) {
        EXPECT_EQ(ops[i].kind, ui::DrawOp::Arc);
        EXPECT_FALSE(ops[i].clockwise);
        EXPECT_EQ(ops[i].from.x, 20);
        EXPECT_EQ(ops[i].from.y, 0);
        EXPECT_EQ(ops[i].to.x, 0);
        EXPECT_EQ(ops[i].to.y, 20);
        EXPECT_EQ(ops[i].rect.right, 20);
    }
    EXPECT_EQ(ops[2].penColor, colours[0]);
    EXPECT_EQ(ops[3].penColor, colours[1]) << "a hidden edge";
    // The arcs of 0.5 and 1 pixel are left out (their pen is chosen all the same); the last segment is a
    // line of the pen before it.
    EXPECT_EQ(ops[4].kind, ui::DrawOp::Line);
    EXPECT_EQ(ops[4].penColor, colours[0]);
}

TEST_F(SteelPreviewTest, Ipe200CrossSectionFillsThePaneWithItsOutlineAndAxes)
{
    frame->MoveWindow(0, 0, 416, 416);
    frame->RecalcLayout();
    YlSHandleItem* ipe = item(u"EXT_IPE", u"IPE 200");
    ASSERT_NE(ipe, nullptr);
    chooseView(ipe, 0);
    frame->updateAllViews(nullptr);
    const YlSShapeRecord* record = getShape(ipe, 0);
    ASSERT_NE(record, nullptr);

    const auto ops = paint();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Fill);
    EXPECT_EQ(ops[0].brushColor, 0x102030u) << "the drawing's background";
    int outline = 0, axes = 0, other = 0;
    // The bounds start far outside the pane on the wrong side, so the first outline line replaces
    // them all.
    LONG minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (size_t i = 1; i < ops.size(); ++i) {
        const ui::DrawOp& op = ops[i];
        if (op.penColor == 0x00FF00u && op.penWidth == 2) ++outline;
        else if (op.penColor == 0x00FFFFu && op.penWidth == 4) ++axes;
        else ++other;
        // Lines alone give the bounds: the root fillets lie inside the flanges, and the axes have
        // another colour.
        if (op.kind == ui::DrawOp::Line && op.penColor == 0x00FF00u) {
            minX = std::min({minX, op.from.x, op.to.x});
            maxX = std::max({maxX, op.from.x, op.to.x});
            minY = std::min({minY, op.from.y, op.to.y});
            maxY = std::max({maxY, op.from.y, op.to.y});
        }
    }
    int outlineSegments = 0, axisSegments = 0;
    // The conditional picks the counter that ++ then raises; each kind except kLineAxis counts as
    // outline.
    for (int32_t kind : record->kinds) (kind == kLineAxis ? axisSegments : outlineSegments)++;
    EXPECT_EQ(other, 0);
    // Every outline segment must give one operation, arcs included, so a segment left out or drawn
    // twice shows here.
    EXPECT_EQ(outline, outlineSegments);
    EXPECT_EQ(axes, axisSegments);
    EXPECT_GT(axisSegments, 0) << "the centre lines";
    EXPECT_EQ(count(ops).arcs, 4) << "the four root fillets";
    // 200 high and 100 wide: the height decides, 8 pixels clear of the edges, centred across.
    CRect client;
    preview->GetClientRect(&client);
    // The scale is (client height - 16) / 200, so the section spans the client height less 8
    // pixels at each end.
    EXPECT_EQ(minY, client.top + 8);
    EXPECT_EQ(maxY, client.bottom - 8);
    EXPECT_NEAR(minX + maxX, client.left + client.right, 1);

    // A profile chosen: nothing but the background.
    document.setCurrentHandle(ipe->getProfile());
    frame->updateAllViews(nullptr);
    const auto empty = paint();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].kind, ui::DrawOp::Fill);
    frame->DestroyWindow();
}

TEST_F(SteelPreviewTest, ChannelSideViewShowsEdgesAndHiddenEdgesWithTheirPens)
{
    frame->MoveWindow(0, 0, 400, 300);
    frame->RecalcLayout();
    YlSHandleItem* upn = item(u"EXT_Channels", u"UPN 200");
    ASSERT_NE(upn, nullptr);
    chooseView(upn, 3);
    ASSERT_EQ(document.getCurrentViewNumber(), 3);
    const YlSShapeRecord* record = getShape(upn, 3);
    ASSERT_NE(record, nullptr);
    int byKind[4] = {};
    for (int32_t kind : record->kinds)
        if (kind >= 0 && kind < 4) ++byKind[kind];
    const auto ops = paint();
    int drawn[4] = {};
    for (const ui::DrawOp& op : ops) {
        if (op.kind != ui::DrawOp::Line) continue;
        for (int k = 0; k < 4; ++k) {
            // Kinds 1 and 2 are drawn with styles 2 and 1, so the two middle colours stand in the
            // opposite order to those in SetUp.
            static const COLORREF colourOfKind[4] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF};
            if (op.penColor == colourOfKind[k]) ++drawn[k];
        }
    }
    // byKind counts segments of any shape but drawn counts lines only, so equality also means that
    // this view has no arcs or circles.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(drawn[k], byKind[k]) << "kind " << k;
    // Without this, a record with no segment of kind 0 would pass the comparison as 0 == 0.
    EXPECT_GT(byKind[0], 0);
    frame->DestroyWindow();
}
