// The pictures of the first shape group and type 200: worked examples, the label passes of every variant,
// small client areas, and the GDI objects a paint leaves behind; every picture of the dispatch is also
// written as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "fixture.h"
#include "ui/raster.h"

using namespace recording;
using pictures_test::Host;

namespace {

namespace fs = std::filesystem;

// This serves twice: as the text colour expected of a label that is drawn but must not be seen,
// and as the background of the PNG files.
const COLORREF kWindow = GetSysColor(COLOR_WINDOW);

// Lists the recorded lines and arcs, one per row, to be streamed into a failed check so that the
// wrong coordinate can be read off. Texts are left out. GoogleTest evaluates the streamed part
// only when the check fails, so passing checks don't pay for it.
std::string where(const Ops& ops) {
    std::ostringstream s;
    for (const ui::DrawOp& o : ops) {
        if (o.kind == ui::DrawOp::Line) s << "line " << o.from.x << "," << o.from.y << " " << o.to.x << "," << o.to.y << "\n";
        if (o.kind == ui::DrawOp::Arc)
            s << "arc " << o.rect.left << "," << o.rect.top << "," << o.rect.right << "," << o.rect.bottom << " " << o.from.x
              << "," << o.from.y << " " << o.to.x << "," << o.to.y << "\n";
    }
    return s.str();
}

TEST(ShapePictures, StraightBarShowsLengthOrEndCoverByVariant) {
    Host host(300, 200, 0);
    // Index 0 and flag 1 clear: "A" in the window colour, so invisible; "K3" red.
    Ops ops = host.paint(1, 0);
    // The label is still recorded, at its usual place, and only its colour hides it. A test for
    // absence would therefore be wrong for the indices 0 and 1.
    EXPECT_TRUE(findText(ops, u"A", {150, 63}, kWindow));
    EXPECT_TRUE(findText(ops, u"K3", {267, 63}, RGB(255, 0, 0)));
    EXPECT_TRUE(hasLine(ops, {35, 100}, {265, 100}, kBar));
    ops = host.paint(1, 1);
    EXPECT_TRUE(findText(ops, u"A", {150, 63}, RGB(255, 0, 0)));
    EXPECT_TRUE(findText(ops, u"K3", {267, 63}, kWindow));
    // The straight bar has the variants 0 and 1, so 2 and -1 lie just outside on either side.
    // There neither A nor K3 is drawn at all, in contrast to the window colour above, and P1
    // appears once because no second pass repeats it.
    for (int index : {2, -1}) {
        ops = host.paint(1, index);
        EXPECT_TRUE(texts(ops, u"A").empty() && texts(ops, u"K3").empty()) << index;
        EXPECT_EQ(texts(ops, u"P1").size(), 1u);
    }
    // Type 200: the same bar, its labels black whatever the label colour.
    host.control.setLabelColors(RGB(0, 128, 0), RGB(1, 2, 3));
    ops = host.paint(200, 0);
    // The label text colour was just set to green, so black here shows that type 200 does not use
    // it.
    EXPECT_TRUE(findText(ops, u"P2", {152, 127}, RGB(0, 0, 0)));
    EXPECT_TRUE(hasLine(ops, {240, 100}, {240, 120}, kDimension));
}

TEST(ShapePictures, ReturnsOfType4FollowTheWidth) {
    Host host(300, 200);
    // The bar's corners stand at x 90 and 210, which is the w of 120. The returns run inwards from
    // there: 90 + 17 = 107 and 210 - 24 = 186.
    Ops ops = host.paint(4);
    // w = 120: a left return of 17, a right one of 24.
    EXPECT_TRUE(hasLine(ops, {107, 40}, {90, 40}, kBar)) << where(ops);
    EXPECT_TRUE(hasLine(ops, {210, 40}, {186, 40}, kBar));
    // A and E stand over the middle of their returns: (90 + 107) / 2 cut to 98, and (186 + 210) /
    // 2 = 198.
    EXPECT_TRUE(findText(ops, u"A", {98, 3}));
    EXPECT_TRUE(findText(ops, u"E", {198, 3}));
}

TEST(ShapePictures, InclinedLegOfType5) {
    Host host(400, 260);
    Ops ops = host.paint(5);
    // S (40, 120), B (200, 120), E (330, 220); the lower offset 16, the upper 18.
    EXPECT_TRUE(hasLine(ops, {40, 120}, {200, 120}, kBar));
    EXPECT_TRUE(hasLine(ops, {200, 120}, {330, 220}, kBar));
    // Both points lie 20 beyond E along the leg, P3 16 to its lower side and P6 18 to its upper
    // side, so the edge is square to the leg and 34 long.
    EXPECT_TRUE(hasLine(ops, {336, 244}, {356, 217}, kDimension)) << "the end edge from P3 to P6\n" << where(ops);
    // The leg is (130, 100), about 164 long. A third of it leads from B to (243.3, 153.3), and 16
    // along the lower normal (-0.61, 0.79) to (233.6, 166.0). The coordinates are cut, not
    // rounded, giving (233, 166).
    EXPECT_TRUE(hasLine(ops, {243, 153}, {233, 166}, kDimension)) << "K3 at a third of the leg";
    // Twice 18 is 36 along the upper normal, which moves B by (21.9, -28.5) to (221, 91) and E to
    // (351, 191) after cutting.
    EXPECT_TRUE(hasLine(ops, {221, 91}, {351, 191}, kDimension)) << "D at twice the upper offset";
    EXPECT_TRUE(findText(ops, u"K3", {243, 210}));
}

TEST(ShapePictures, CrankedBarsAt300By200) {
    Host host(300, 200);
    // The corners of the bar in drawing order; each neighbouring pair must be joined by a bar
    // line. Types 8 and 21 share this outline.
    const std::vector<POINT> v8 = {{30, 100}, {80, 100}, {120, 170}, {173, 170}, {213, 100}, {250, 100}};
    for (int type : {8, 21}) {
        Ops ops = host.paint(type);
        for (size_t i = 0; i + 1 < v8.size(); ++i) EXPECT_TRUE(hasLine(ops, v8[i], v8[i + 1], kBar)) << type << " " << i;
        // The circle has radius 3 about (100, 135), the middle of the incline from (80, 100) to
        // (120, 170). GDI draws a full ellipse when an arc's start and end coincide, hence the
        // same point twice.
        EXPECT_TRUE(findArc(ops, {97, 132, 103, 138}, {97, 135}, {97, 135})) << "the circle on the first incline";
        EXPECT_TRUE(findArc(ops, {190, 132, 196, 138}, {190, 135}, {190, 135}));
        // Legs down to ym in type 21 only.
        EXPECT_EQ(hasLine(ops, {30, 135}, {30, 100}, kBar), type == 21);
        EXPECT_EQ(hasLine(ops, {250, 100}, {250, 135}, kBar), type == 21);
        EXPECT_TRUE(findText(ops, u"I", {55, type == 21 ? 150 : 125}));
    }
    Ops ops = host.paint(9);
    const std::vector<POINT> v9 = {{10, 160}, {60, 160}, {80, 100}, {213, 100}, {233, 160}, {270, 160}};
    for (size_t i = 0; i + 1 < v9.size(); ++i) EXPECT_TRUE(hasLine(ops, v9[i], v9[i + 1], kBar)) << i;
    // E's slant runs parallel to the right incline, 30 to its left: the incline's middle (223,
    // 130) moves to (194, 139). It is extended until it meets the level y 180 at x 208, where the
    // next line takes over. E stands at 239, halfway from 208 to 270.
    EXPECT_TRUE(hasLine(ops, {194, 139}, {208, 180}, kDimension)) << where(ops);
    EXPECT_TRUE(hasLine(ops, {208, 180}, {270, 180}, kDimension));
    EXPECT_TRUE(findText(ops, u"E", {239, 162}));
}

TEST(ShapePictures, Type9OnALowClientDrawsNoDimensionLineToTheOrigin) {
    // 80 high: the raised run and the lower runs lie on one level, so E's slant never meets its level line.
    Host host(300, 80);
    Ops ops = host.paint(9);
    // Parallel lines have no intersection, and a meeting point left at its zero value would show
    // as a line running to the corner of the client. Both ends of every line are checked for that.
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Line) EXPECT_FALSE(same(o.from, {0, 0}) || same(o.to, {0, 0})) << where(ops);
    // M (223, 40), n (0, 1): the extension line across the incline and the tick at S stay.
    EXPECT_TRUE(hasLine(ops, {223, 50}, {223, 80}, kDimension)) << where(ops);
    // The tick is centred 30 from M along n, at (223, 70), and reaches 5 each way; the extension
    // line runs from 10 to 40 from M.
    EXPECT_TRUE(hasLine(ops, {218, 75}, {228, 65}, kDimension));
}

TEST(ShapePictures, ObtuseBendOfType10) {
    Host host(400, 240);  // CX 200, CY 120
    Ops ops = host.paint(10);
    EXPECT_TRUE(hasLine(ops, {36, 191}, {184, 88}, kBar));
    EXPECT_TRUE(hasLine(ops, {235, 88}, {334, 156}, kBar));
    // The arc has centre (210, 125) and radius 45. GDI arcs run counterclockwise by default, so
    // from the right contact point to the left one it passes over the top and joins the ends of
    // the two legs.
    EXPECT_TRUE(findArc(ops, {165, 80, 255, 170}, {235, 88}, {184, 88}));
    EXPECT_TRUE(hasLine(ops, {210, 125}, {184, 88}, kDotted)) << "radius lines";
    // Each label occurs once in this picture, so the text can serve as the key.
    const std::map<std::u16string, POINT> labels = {
        {u"P1", {38, 196}},  {u"P2", {184, 118}}, {u"P3", {235, 108}}, {u"P4", {334, 196}}, {u"P5", {6, 171}},
        {u"P6", {184, 66}},  {u"P7", {215, 66}},  {u"P8", {364, 136}}, {u"K1", {26, 196}},  {u"K2", {66, 178}},
        {u"K3", {314, 156}}, {u"K4", {334, 158}}, {u"K5", {100, 98}},  {u"K6", {265, 93}},  {u"A", {147, 139}},
        {u"C", {66, 68}},    {u"D", {334, 68}}};
    for (auto& [text, at] : labels) {
        const ui::DrawOp* o = findText(ops, text, at);
        // Leaves the test if the label is missing, because the next line reads through the
        // pointer. The conversion to a narrow string for the message works as the labels are plain
        // ASCII.
        ASSERT_TRUE(o) << std::string(text.begin(), text.end());
        EXPECT_EQ(o->bkMode, TRANSPARENT);
    }
}

TEST(ShapePictures, SmallAndOddClientsFollowTheirIntegerRules) {
    {
        Host host(300, 200);  // CX 150, B 190
        Ops ops = host.paint(11);
        // The arc's centre is (170, 170). The start (141, 141) lies off the circle: GDI takes only
        // the direction from the centre, here up and to the left at 45 degrees, so the arc covers
        // an eighth of the circle down to its leftmost point.
        EXPECT_TRUE(findArc(ops, {150, 150, 190, 190}, {141, 141}, {150, 170})) << where(ops);
    }
    {
        Host host(170, 200);  // CX = L + 75: "A" at L + 58
        // The client is inset by 10, so L is 10 and 170 / 2 = 85 is exactly L + 75. A then stands
        // at 10 + 58 = 68.
        EXPECT_TRUE(findText(host.paint(11), u"A", {68, 5}));
    }
    {
        Host host(86, 200);  // R - L = 66: xk at R - 40 + 1
        // R is 86 - 10 = 76, and 76 - 40 + 1 = 37.
        EXPECT_TRUE(hasLine(host.paint(13), {37, 50}, {37, 70}, kDimension));
    }
    {
        Host host(155, 200);  // R - L = 135: "B" at L + 58
        EXPECT_TRUE(findText(host.paint(15), u"B", {68, 170}));
    }
    Host odd(303, 200);  // CX 151: the halves stand at 76 and 226
    // 303 / 2 is cut to 151, and both halves lie 75 from it: 76 and 226. Taking half of the width
    // directly would put one of them a pixel off.
    EXPECT_TRUE(hasLine(odd.paint(14), {226, 20}, {226, 170}, kDimension));
    EXPECT_TRUE(hasLine(odd.paint(18), {76, 20}, {76, 110}, kBar));
    Ops ring = odd.paint(19);
    EXPECT_TRUE(hasLine(ring, {76, 80}, {226, 80}, kBar));
    EXPECT_TRUE(findText(ring, u"A", {131, 175}));
    Ops hairpin = odd.paint(20);
    // The hairpin's two lower runs leave a gap of 20 on either side of CX, from 131 to 171, and
    // the dash-dot axis stands in the middle at 151.
    EXPECT_TRUE(hasLine(hairpin, {76, 140}, {131, 140}, kBar));
    EXPECT_TRUE(hasLine(hairpin, {171, 140}, {226, 140}, kBar));
    EXPECT_TRUE(hasLine(hairpin, {151, 15}, {151, 160}, kDashDot));
}

TEST(ShapePictures, QuarterCircleOfType16) {
    {
        Host host(300, 201);  // d = 151: r = 75.5
        Ops ops = host.paint(16);
        // The rectangle keeps the full odd size, 255 - 104 = 151. The centre falls on halves,
        // (179.5, 160.5), and the arc's ends are rounded up to 180 and 161. Counterclockwise from
        // the top to the left gives the upper left quarter.
        EXPECT_TRUE(findArc(ops, {104, 85, 255, 236}, {180, 85}, {104, 161})) << where(ops);
    }
    // 50 high: d = 0, the stems and crossbars shrink to the centre.
    Host host(300, 50);
    Ops ops = host.paint(16);
    // The count is a lower bound, as several stems and crossbars fall on the same point and their
    // exact number is not what is tested.
    EXPECT_GE(countLines(ops, {180, 10}, {180, 10}, kDimension), 4u) << where(ops);
}

TEST(ShapePictures, ZeroLengthLegOfType5StaysAPoint) {
    Host host(140, 60);  // B = E = (70, 20)
    Ops ops = host.paint(5);
    // A leg without length has no direction to derive a normal from, and dividing by its length
    // would be dividing by zero. The mark must still come out as a tick of 5 each way about (70,
    // 20).
    EXPECT_TRUE(hasLine(ops, {70, 15}, {70, 25}, kDimension)) << "P3's mark at the end itself\n" << where(ops);
}

// The number of dimensioning variants of each picture, and one variant's labels.
struct Variants {
    // The index picks the one variant whose labels are spelled out, and lies below count wherever
    // count is not zero. With count 0 no labels are compared, and the picture must never make a
    // second pass.
    int type, count, index;
    // A vector and not a set: the order is the drawing order, and a label that stands in two
    // places is listed twice, like B in type 8.
    std::vector<std::u16string> labels;
};
// The later tests also take their list of types from this table, so a picture added here is
// covered by the object and small client checks too.
const Variants kVariants[] = {
    {1, 2, 1, {u"K3"}},
    {2, 4, 3, {u"B", u"K4"}},
    {3, 8, 7, {u"A", u"K3"}},
    {4, 8, 5, {u"B", u"D", u"K3"}},
    {5, 17, 16, {u"P1", u"P6", u"K1", u"K2", u"K4", u"K5"}},
    {6, 15, 14, {u"K3", u"A", u"B", u"C", u"F"}},
    {7, 18, 17, {u"P5", u"P6", u"P7", u"P8", u"K3", u"K4", u"K5", u"K6", u"K7", u"B"}},
    {8, 16, 15, {u"P4", u"A", u"B", u"B", u"D", u"G", u"H", u"J"}},
    {9, 16, 3, {u"P3", u"K2", u"E", u"F", u"F", u"G", u"G"}},
    {10, 16, 14, {u"P1", u"P2", u"P7", u"P8", u"K2", u"K4", u"K6", u"C"}},
    {11, 15, 14, {u"K3", u"A", u"B", u"C", u"F"}},
    {12, 10, 9, {u"K5", u"K6", u"A", u"B"}},
    {13, 10, 7, {u"K6", u"A", u"B", u"C"}},
    {14, 2, 1, {u"K1"}},
    {15, 6, 5, {u"K1", u"C"}},
    {16, 14, 13, {u"P1", u"P2", u"P3", u"P7", u"P8", u"K1", u"K2", u"A", u"C", u"D"}},
    {17, 16, 15, {u"P2", u"P4", u"P5", u"P6", u"K1", u"K3", u"K4", u"K5", u"K6", u"K7"}},
    {18, 3, 2, {u"P3", u"K3"}},
    {19, 12, 11, {u"P1", u"P3", u"K1", u"K3", u"K4"}},
    {20, 0, 0, {}},
    {21, 20, 13, {u"P4", u"K1", u"B", u"B", u"D", u"H", u"I", u"J", u"R", u"Q"}},
    // The second group.
    {50, 4, 3, {u"A", u"K4"}},
    {51, 4, 3, {u"K4", u"A"}},
    {52, 7, 6, {u"P4", u"K3", u"A", u"B"}},
    {53, 4, 3, {u"K4", u"C"}},
    {54, 4, 0, {u"P3", u"P4", u"K1", u"K2", u"A"}},
    {55, 4, 3, {u"K4", u"A"}},
    {56, 4, 2, {u"K3", u"B"}},
    {57, 4, 1, {u"K3", u"K4"}},
    {58, 4, 3, {u"K4", u"A"}},
    {59, 3, 2, {u"K1"}},
    {60, 6, 5, {u"K1", u"K4"}},
    {61, 7, 4, {u"P3", u"K3", u"K5", u"D"}},
    {62, 7, 6, {u"P4", u"K3", u"K4", u"K5"}},
    {63, 4, 2, {u"K3", u"A"}},
    {64, 8, 7, {u"K3", u"K4", u"C", u"C", u"D", u"D"}},
    {65, 7, 6, {u"P1", u"P2", u"K2", u"K3", u"B"}},
    {66, 5, 4, {u"P1", u"P2", u"P3", u"P6", u"P7", u"K2", u"K3"}},
    {67, 2, 1, {u"P3"}},
    {68, 8, 5, {u"P1", u"P2", u"K2", u"K4", u"A", u"C"}},
    {69, 7, 1, {u"P4", u"K3", u"K4"}},
    // The third group.
    {100, 0, 0, {}},
    {101, 3, 0, {u"B"}},
    {102, 3, 2, {u"K1"}},
    {103, 14, 7, {u"P1", u"P2", u"P3", u"K1", u"K1", u"D3", u"D"}},
    {104, 14, 0, {u"P5", u"P5", u"A", u"D3", u"H"}},
    {105, 4, 0, {u"A", u"A", u"C", u"C"}},
    {106, 4, 0, {u"B", u"B", u"C", u"C"}},
    {107, 8, 0, {u"P4", u"P5", u"K5", u"K6", u"A", u"A", u"B", u"B"}},
    {108, 14, 13, {u"P1", u"P2", u"P3", u"P7", u"P8", u"K1", u"K2", u"A", u"A", u"B", u"C", u"C", u"D"}},
    {109, 4, 0, {u"A", u"A", u"B", u"B"}},
    {110, 4, 3, {u"K2", u"B", u"B"}},
    {111, 2, 0, {u"A", u"A"}},
    {112, 4, 0, {u"A", u"A", u"B", u"B"}},
    {113, 4, 2, {u"K3"}},
    {114, 2, 1, {u"K2"}},
    {115, 0, 0, {}},
    {116, 0, 0, {}},
    {117, 0, 0, {}},
    {118, 12, 0, {u"B", u"D", u"E", u"E"}},
    {119, 6, 0, {u"C", u"D", u"E", u"E"}},
    {120, 17, 0, {u"P4", u"P5", u"P6", u"K5", u"K6", u"A", u"A", u"B", u"B"}},
    {121, 6, 0, {u"P4", u"P5", u"A", u"A", u"B", u"B"}},
    {122, 4, 0, {u"B", u"B", u"C", u"C"}},
    {123, 4, 0, {u"A", u"A", u"C", u"C"}},
    {200, 0, 0, {}},
};

TEST(ShapePictures, SecondPassRedrawsTheVariantsLabelsOnly) {
    // The first pass draws labels on this colour and the second on the control's own background,
    // which is how the loop below tells the passes apart. It must therefore differ from backColor.
    const COLORREF labelBack = RGB(255, 255, 200);
    for (const Variants& v : kVariants) {
        Host host(300, 200, 1);
        host.control.setLabelColors(RGB(200, 0, 0), labelBack);
        std::vector<std::pair<std::u16string, POINT>> firstOfIndexZero;
        Ops figureOfIndexZero;
        // Runs from one below the valid indices to one above them: -1 to 4 for a count of 4. The
        // maximum with 1 gives pictures without variants an index above 0 as well, to compare with
        // index 0.
        for (int index = -1; index <= std::max(v.count, 1); ++index) {
            Ops ops = host.paint(v.type, index);
            std::vector<std::pair<std::u16string, POINT>> first, second;
            Ops figure;
            for (const ui::DrawOp& o : ops) {
                if (o.kind != ui::DrawOp::Text) {
                    figure.push_back(o);
                    continue;
                }
                POINT at{o.rect.left, o.rect.top};
                if (o.bkColor == labelBack) {
                    first.emplace_back(o.text, at);
                } else {
                    EXPECT_EQ(o.bkColor, host.control.backColor);
                    EXPECT_EQ(o.textColor, RGB(0, 0, 0));
                    second.emplace_back(o.text, at);
                }
            }
            const std::string what = "type " + std::to_string(v.type) + " index " + std::to_string(index);
            // The second pass repeats labels of the first, text and point.
            for (auto& [text, at] : second) {
                // Text and position must both match, so a label drawn in two places is checked for
                // each place. Type 1 is let off because its A and K3 come and go with the index.
                bool repeated = false;
                for (auto& [t, p] : first) repeated |= t == text && same(p, at);
                EXPECT_TRUE(repeated || v.type == 1) << what;
            }
            // Checks both directions: a valid index marks at least one label, and an index outside
            // the range marks none.
            EXPECT_EQ(second.empty(), index < 0 || index >= v.count) << what;
            if (index == v.index && v.count > 0) {
                std::vector<std::u16string> names;
                for (auto& [text, at] : second) names.push_back(text);
                EXPECT_EQ(names, v.labels) << what;
            }
            // The figure and, but for the straight bar's variant labels, the first pass are the same for
            // every index.
            if (index == 0) {
                firstOfIndexZero = first;
                figureOfIndexZero = figure;
            } else if (index > 0) {
                EXPECT_EQ(figure.size(), figureOfIndexZero.size()) << what;
                // The loop stops at the shorter list because a difference in size was only
                // reported above and does not end the test; the excess elements must not be
                // indexed.
                for (size_t i = 0; i < std::min(figure.size(), figureOfIndexZero.size()); ++i)
                    EXPECT_TRUE(same(figure[i].from, figureOfIndexZero[i].from) && same(figure[i].to, figureOfIndexZero[i].to))
                        << what;
                if (v.type != 1) {
                    EXPECT_EQ(first.size(), firstOfIndexZero.size()) << what;
                    for (size_t i = 0; i < std::min(first.size(), firstOfIndexZero.size()); ++i)
                        EXPECT_TRUE(first[i].first == firstOfIndexZero[i].first &&
                                    same(first[i].second, firstOfIndexZero[i].second))
                            << what;
                }
            }
        }
    }
}

TEST(ShapePictures, PaintsLeaveGdiObjectsAndSelectionsAsTheyFoundThem) {
    Host host(300, 200);
    // Must come before the first count, or objects made while the reference values are set up
    // would look like a leak of the first picture.
    host.paint(0);  // sets the reference values
    for (const Variants& v : kVariants) {
        ui::GdiCounts before = ui::liveGdiObjects();
        host.paint(v.type, v.index);
        EXPECT_EQ(ui::liveGdiObjects(), before) << v.type;

        HWND w = host.control.GetSafeHwnd();
        HDC h = GetDC(w);
        // The object types 1, 2 and 6 are GDI's pen, brush and font. The picture function is
        // called directly on this DC, because what is selected can only be compared on a DC the
        // test holds both before and after drawing.
        HGDIOBJ pen = GetCurrentObject(h, 1), brush = GetCurrentObject(h, 2), font = GetCurrentObject(h, 6);
        (host.control.*CTtBObr::pictureOf(v.type))(CDC::FromHandle(h));
        EXPECT_EQ(GetCurrentObject(h, 1), pen) << v.type;
        EXPECT_EQ(GetCurrentObject(h, 2), brush) << v.type;
        EXPECT_EQ(GetCurrentObject(h, 6), font) << v.type;
        ReleaseDC(w, h);
        // Counted again after the DC is released, this time for the direct call rather than for a
        // whole paint.
        EXPECT_EQ(ui::liveGdiObjects(), before) << v.type;
    }
}

TEST(ShapePictures, SmallClientsGiveOnlyReasonableCoordinates) {
    // Some of these sizes hit special cases tested above: at 300x50 the diameter of type 16 is 0,
    // at 300x80 the runs of type 9 are level, and at 140x60 the leg of type 5 has no length. The
    // first is an empty client.
    const std::pair<int, int> sizes[] = {{0, 0}, {20, 20}, {300, 50}, {300, 80}, {140, 60}};
    for (auto [w, h] : sizes) {
        Host host(w, h);
        for (const Variants& v : kVariants) {
            Ops ops = host.paint(v.type, v.index);
            EXPECT_FALSE(ops.empty()) << v.type;
            for (POINT p : points(ops))
                EXPECT_TRUE(std::abs(p.x) < 1000 && std::abs(p.y) < 1000) << v.type << " " << w << "x" << h;
        }
    }
}

// Every picture of the dispatch, as a person sees it.
TEST(ShapePictures, EveryPictureIsWrittenAsAPng) {
    // Places the pictures next to the test program, whatever directory it is started from.
    fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "shape-pictures";
    fs::create_directories(dir);
    const std::pair<int, int> sizes[] = {{300, 200}, {300, 120}, {200, 120}};
    // Takes the types from the dispatch and not from kVariants, so a newly added picture is
    // written even before it has a row in that table.
    for (int type : CTtBObr::typesWithPictures()) {
        for (auto [w, h] : sizes) {
            Host host(w, h, 1, -12);
            Ops ops = host.paint(type, 0);
            EXPECT_FALSE(ops.empty()) << type;
            fs::path file = dir / (std::to_string(type) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
            // Without this a file from an earlier run could satisfy the size check below.
            fs::remove(file);
            std::string error;
            // An ASSERT, because file_size throws when the file does not exist.
            ASSERT_TRUE(ui::renderPng(host.all, w, h, file.string(), kWindow, &error)) << error;
            // A PNG's signature, header and end chunk alone take 45 bytes, so more than 100 means
            // that there is image data as well.
            EXPECT_GT(fs::file_size(file), 100u);
        }
    }
}

}  // namespace
