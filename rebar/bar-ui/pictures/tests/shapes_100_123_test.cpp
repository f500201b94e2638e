// The pictures of the third shape group (hooked links, coils, slanted frames, arc bars, hairpins and the
// bars with an oblique view, types 100 to 123): worked examples, labels that stand twice, labels no variant
// marks, degenerate clients, and clicking through the group.
#include <gtest/gtest.h>

#include <cmath>

#include "worked.h"

using namespace recording;
using namespace pictures_test;

namespace {

// Checks the pictures of types 100 to 123 against tables of hand-worked pixels and label rules.
// Each row here gives a title, the type, the client size and the font height, then the points, the
// lines with their pens, the arcs and the label positions to look for. A row names just part of
// its picture, and several types have extra rows for odd sizes or narrow clients where truncation
// shows. The later tables cover which labels the variants mark, and the last tests cover
// background modes, a slanted run of no length and clicking through the group. All of them read
// recorded drawing operations, not a bitmap.
const Worked kWorked[] = {
    {"100 on 300x200: the slanted C 20 below the right hook", 100, 300, 200, -12,
     {},
     {{{75, 120}, {105, 100}, kBar}, {{142, 100}, {172, 80}, kBar}, {{233, 95}, {243, 105}, kBar},
      {{142, 100}, {153, 116}, kDimension}, {{153, 116}, {183, 96}, kDimension}, {{183, 96}, {172, 80}, kDimension},
      {{148, 116}, {158, 116}, kDimension}, {{178, 96}, {188, 96}, kDimension}, {{50, 100}, {50, 30}, kDimension}},
     {},
     {{u"P", {238, 110}}, {u"A", {123, 174}}, {u"B", {52, 57}}, {u"C", {162, 90}}}},
    {"100 on 200x120: the same C, moved", 100, 200, 120, -12, {},
     {{{105, 60}, {116, 76}, kDimension}, {{116, 76}, {146, 56}, kDimension}}, {}, {}},
    {"101 on 300x200", 101, 300, 200, -12,
     {{123, 120}, {123, 10}, {238, 120}, {238, 10}},
     {{{147, 10}, {215, 10}, kDimension}, {{147, 120}, {215, 120}, kDimension}, {{123, 10}, {123, 120}, kDashDot},
      {{238, 10}, {238, 120}, kDashDot}, {{220, 100}, {220, 30}, kBar}, {{30, 100}, {30, 120}, kDimension}},
     {},
     {{u"P1", {125, 122}}, {u"P1", {240, 122}}, {u"P2", {125, 12}}, {u"K1", {32, 102}}, {u"K2", {32, 12}}}},
    {"102 on 300x200", 102, 300, 200, -12,
     {{238, 120}, {238, 10}},
     {{{220, 100}, {257, 100}, kBar}, {{238, 100}, {238, 30}, kBar}},
     {},
     {{u"P1", {240, 122}}, {u"P2", {240, 12}}}},
    {"103 on 300x200: P1, P2, P3 on the circle of radius 25", 103, 300, 200, -12,
     {{128, 7}, {174, 15}, {172, 30}, {150, 20}},
     {{{135, 84}, {165, 87}, kBar}, {{135, 135}, {165, 138}, kBar}, {{150, 139}, {150, 155}, kDimension},
      {{265, 68}, {265, 155}, kDimension}, {{235, 84}, {235, 139}, kDimension}, {{115, 129}, {115, 135}, kDimension}},
     {{{135, 5, 165, 35}, {135, 20}, {135, 20}}},
     {{u"P1", {108, 7}}, {u"P2", {181, 10}}, {u"P3", {179, 25}}, {u"K1", {105, 22}}, {u"K1", {167, 88}},
      {u"D", {238, 103}}, {u"H", {268, 103}}}},
    {"104 on 300x200: the end view below the coil", 104, 300, 200, -12,
     {{125, 101}, {175, 101}, {140, 14}, {150, 166}, {150, 101}},
     {{{205, 30}, {205, 101}, kDimension}, {{200, 106}, {210, 96}, kDimension}, {{195, 30}, {215, 30}, kDimension}},
     {{{135, 151, 165, 181}, {135, 166}, {135, 166}}},
     {{u"P5", {145, 152}}, {u"P5", {135, 87}}, {u"K1", {105, 150}}, {u"A", {227, 152}}, {u"K2", {209, 87}}}},
    {"105 on 300x200: the bend's dimension at (x1 - 15, yt + 5), (x1 + 5, yt - 15)", 105, 300, 200, -12,
     {{130, 35}, {220, 35}, {170, 170}},
     {{{47, 55}, {32, 40}, kDimension}, {{32, 40}, {52, 20}, kDimension}, {{52, 20}, {67, 35}, kDimension},
      {{150, 150}, {150, 55}, kBar}, {{150, 55}, {200, 55}, kBar}, {{238, 60}, {242, 50}, kDimension},
      {{47, 170}, {47, 55}, kBar}, {{67, 35}, {117, 35}, kBar}},
     {},
     {{u"A", {32, 19}}, {u"A", {243, 94}}, {u"B", {17, 104}}, {u"C", {72, 174}}, {u"C", {175, 174}}, {u"K1", {132, 55}}}},
    {"105 with yt 14: q1.y truncates toward zero, to 0", 105, 300, 36, -12, {},
     {{{32, 19}, {52, 0}, kDimension}, {{47, 0}, {57, 0}, kDimension}}, {}, {}},
    {"106 on 300x200", 106, 300, 200, -12,
     {{130, 15}, {220, 15}, {170, 170}},
     {{{32, 40}, {52, 20}, kDimension}, {{150, 35}, {200, 35}, kBar}, {{240, 35}, {240, 150}, kDimension}},
     {},
     {{u"A", {32, 19}}, {u"B", {243, 84}}, {u"K1", {132, 35}}, {u"K3", {202, 37}}}},
    {"107 on 300x200: K3 at CY", 107, 300, 200, -12,
     {{170, 55}, {220, 55}},
     {{{200, 100}, {220, 100}, kDimension}, {{150, 35}, {200, 35}, kBar}},
     {},
     {{u"K3", {202, 84}}, {u"A", {175, 174}}, {u"K5", {152, 124}}}},
    {"107 on 300x160: K3 follows CY, the top run stays", 107, 300, 160, -12, {},
     {{{200, 80}, {220, 80}, kDimension}, {{200, 75}, {200, 85}, kDimension}}, {}, {{u"K3", {202, 64}}}},
    {"108 on 300x200: the angle arc ends at s80 = (c1.x + 3, c1.y - 10); b = 37.5 truncated in the box", 108, 300, 200,
     -12, {{165, 158}},
     {{{43, 96}, {43, 81}, kBar}, {{105, 133}, {105, 118}, kBar}},
     {{{0, 103, 60, 163}, {60, 133}, {33, 123}}, {{-45, 95, 105, 170}, {105, 133}, {43, 96}}},
     {}},
    {"109 on 300x200: the connection's dimension at (xm - h - 15, CY - 25)", 109, 300, 200, -12,
     {{150, 90}, {250, 90}, {180, 50}},
     {{{25, 90}, {10, 75}, kDimension}, {{10, 75}, {30, 55}, kDimension}, {{30, 55}, {45, 70}, kDimension},
      {{75, 90}, {125, 90}, kDotted}, {{75, 91}, {125, 91}, kDotted}},
     {{{25, 40, 125, 140}, {75, 140}, {125, 90}}},
     {{u"B", {10, 54}}, {u"A", {50, 174}}}},
    {"109 with an odd h: A at xm - h/2 truncated", 109, 300, 206, -12, {}, {}, {}, {{u"A", {49, 180}}}},
    {"110 with fx 75 and r 31: A at x 59", 110, 300, 124, -12, {}, {}, {}, {{u"A", {59, 98}}}},
    {"112 on 400x200: the bend's B at (fx - r - 32, fy - TH - 27)", 112, 400, 200, -12, {},
     {{{30, 75}, {23, 68}, kDimension}, {{23, 68}, {43, 48}, kDimension}, {{43, 48}, {50, 55}, kDimension}},
     {{{45, 70, 65, 90}, {55, 70}, {55, 90}}},
     {{u"B", {23, 47}}}},
    {"112 with r + 10 odd: the arch one pixel flatter than wide", 112, 300, 124, -12, {}, {},
     {{{170, 32, 211, 72}, {211, 52}, {170, 52}}}, {}},
    {"115 at CX 150, CY 60: u2 - u1 = (27, -40), c 21, hc 10", 115, 300, 120, -12,
     {{170, 53}, {240, 53}},
     {{{50, 75}, {100, 75}, kBar}, {{100, 75}, {127, 35}, kBar}, {{35, 60}, {85, 60}, kBar},
      {{100, 75}, {124, 91}, kDimension}, {{124, 91}, {151, 51}, kDimension}, {{100, 75}, {127, 75}, kDotted},
      {{170, 60}, {260, 60}, kBar}},
     {{{110, 18, 130, 38}, {127, 35}, {112, 20}}, {{70, 45, 130, 105}, {130, 75}, {116, 50}},
      {{253, 45, 267, 60}, {260, 60}, {260, 45}}},
     {{u"B", {141, 71}}, {u"D", {115, 59}}, {u"C", {10, 65}}}},
    {"116 at CX 150, CY 60", 116, 300, 120, -12, {{232, 95}, {232, 50}},
     {{{225, 75}, {225, 30}, kBar}, {{240, 75}, {240, 30}, kBar}},
     {{{225, 23, 240, 37}, {240, 30}, {225, 30}}},
     {{u"C", {227, 94}}, {u"K1", {207, 77}}}},
    {"117 at CX 150, CY 60: B+C/2 20 above the leg", 117, 300, 120, -12, {},
     {{{220, 75}, {203, 63}, kDimension}, {{203, 63}, {230, 23}, kDimension}, {{220, 75}, {247, 75}, kDotted}},
     {{{190, 45, 250, 105}, {250, 75}, {236, 50}}},
     {{u"B+C/2", {173, 23}}, {u"D", {235, 59}}, {u"A", {195, 94}}}},
    {"118 at CX 150, CY 60", 118, 300, 120, -12, {},
     {{{50, 45}, {100, 45}, kBar}, {{100, 45}, {127, 65}, kBar}, {{57, 60}, {107, 60}, kBar}, {{107, 60}, {134, 80}, kBar},
      {{134, 80}, {127, 65}, kBar}, {{180, 45}, {270, 45}, kBar}, {{270, 71}, {180, 71}, kBar},
      {{111, 28}, {138, 48}, kDimension}},
     {},
     {{u"D", {128, 28}}, {u"E", {194, 50}}, {u"A+B", {215, 94}}, {u"C", {89, 62}}}},
    {"118 with label height 20: the right view 30 high", 118, 300, 120, -15, {},
     {{{270, 75}, {180, 75}, kBar}, {{190, 45}, {190, 75}, kDimension}}, {}, {{u"E", {194, 50}}}},
    {"119 on 300x200", 119, 300, 200, -12, {{205, 45}, {275, 45}, {235, 135}},
     {{{62, 100}, {112, 100}, kBar}, {{139, 140}, {127, 115}, kBar}, {{225, 65}, {225, 115}, kBar},
      {{62, 190}, {139, 190}, kDimension}},
     {},
     {{u"E", {52, 84}}, {u"E", {240, 174}}, {u"C", {94, 112}}}},
    {"120 on 300x200: k1 16, k2 17 from the slope and the square root of 500", 120, 300, 200, -12,
     {{254, 185}, {276, 160}, {119, 120}},
     {{{254, 185}, {276, 160}, kDimension}, {{139, 100}, {181, 100}, kBar}, {{181, 100}, {250, 160}, kBar}},
     {},
     {{u"P6", {271, 84}}, {u"P3", {240, 182}}, {u"K4", {250, 160}}}},
    {"120 on 600x300: k1 18, k2 21", 120, 600, 300, -12, {{559, 285}, {577, 250}}, {}, {}, {{u"P6", {572, 134}}}},
    {"120 on a narrow client: the run points left, k1 -10, k2 -11", 120, 140, 120, -12, {{88, 102}, {70, 91}},
     {{{102, 60}, {90, 80}, kBar}},
     {},
     {{u"P6", {65, 44}}}},
    {"121 with CY/2 odd: the arch box one pixel less high than wide", 121, 300, 102, -12, {},
     {{{170, 66}, {170, 41}, kBar}},
     {{{170, 24, 205, 58}, {205, 41}, {170, 41}}},
     {}},
    {"121 on 300x200: the oblique B left of the client, truncated toward zero", 121, 300, 200, -12,
     {{150, 40}, {250, 40}, {185, 160}, {150, 90}, {250, 90}},
     {{{30, 90}, {72, 90}, kBar}, {{88, 106}, {88, 140}, kBar}, {{72, 90}, {72, 106}, kDotted},
      {{270, 60}, {270, 140}, kDimension}, {{230, 140}, {280, 140}, kDimension}, {{72, 140}, {88, 140}, kDimension},
      {{72, 130}, {72, 150}, kDimension}},
     {{{56, 90, 88, 122}, {88, 106}, {72, 90}}, {{20, 70, 40, 90}, {30, 70}, {30, 90}},
      {{170, 60, 230, 120}, {230, 90}, {170, 90}}},
     {{u"A", {55, 174}}, {u"B", {-1, 47}}, {u"C", {-4, 107}}, {u"R", {78, 124}}, {u"A", {273, 92}}, {u"B", {200, 174}}}},
    {"122 on 300x200", 122, 300, 200, -12, {{150, 50}, {250, 50}, {180, 158}},
     {{{170, 138}, {170, 70}, kBar}, {{230, 70}, {230, 138}, kBar}, {{208, 138}, {208, 158}, kDimension}},
     {},
     {{u"C", {273, 96}}, {u"B", {200, 176}}, {u"B", {-1, 47}}}},
    {"123 on 300x200", 123, 300, 200, -12, {{150, 50}, {250, 50}, {220, 130}},
     {{{170, 70}, {214, 70}, kBar}, {{230, 86}, {230, 110}, kBar}, {{214, 70}, {214, 86}, kDotted},
      {{214, 95}, {214, 108}, kDimension}, {{214, 105}, {230, 105}, kDimension}},
     {{{198, 70, 230, 102}, {230, 86}, {214, 70}}},
     {{u"K1", {212, 52}}, {u"R", {218, 89}}, {u"C", {273, 82}}, {u"R", {78, 124}}}},

};

// Paints every row with dimension index 0 and flag 1. The client size and font are fixed when a
// Host is built, so each row needs its own.
TEST(ThirdGroupPictures, WorkedExamples) {
    // The slanted dimension of type 100 can be followed by hand with sideOffset and a length of
    // 20. Its stroke runs from (142, 100) to (172, 80), a direction of (30, -20) or about (0.832,
    // -0.555) as a unit. The quarter turn times 20 is (11.09, 16.64), so the ends land at (153.09,
    // 116.64) and (183.09, 96.64), truncated to (153, 116) and (183, 96).
    for (const Worked& w : kWorked) {
        // The font height matters to the geometry as well as to the labels. For type 118 the right
        // view is the label height plus 10: font height -12 gives 16 and a view from y 45 to 71,
        // while -15 gives 20 and a view from 45 to 75.
        Host host(w.width, w.height, 1, w.font);
        // Coordinates are truncated toward zero, not rounded down, and the 36 pixel high row of
        // type 105 depends on it. A 45 degree offset of length 20 is 14.14 each way, so from (67,
        // 14) the end is (52.86, -0.14) and becomes (52, 0); rounding down would give y -1. On the
        // 200 high client the same offset from (67, 35) gives (52, 20).
        expectDrawn(host.paint(w.type), w);
    }
}

// Labels that stand in two places, with a variant that marks them: both places are marked.
struct Twice {
    // The index is the active dimension handed to paint, counted from 0, and selects the variant
    // whose labels are marked.
    int type, index;
    std::vector<std::u16string> labels;
};
// Type 104 has two rows because its two doubled labels are marked by different variants: K1 by
// index 11 and P5 by index 0. A label listed here for a type must not appear for that type in
// kUnmarked.
const Twice kTwice[] = {
    {103, 7, {u"K1"}},
    {104, 11, {u"K1"}},
    {104, 0, {u"P5"}},
    {105, 0, {u"A", u"C"}},
    {106, 0, {u"B", u"C"}},
    {107, 0, {u"A", u"B"}},
    {108, 0, {u"A", u"B", u"C"}},
    {109, 0, {u"A", u"B"}},
    {110, 0, {u"B"}},
    {111, 0, {u"A"}},
    {112, 0, {u"A", u"B"}},
    {113, 0, {u"B"}},
    {114, 0, {u"A"}},
    {119, 0, {u"E"}},
    {120, 0, {u"A", u"B"}},
    {121, 0, {u"A", u"B"}},
    {122, 0, {u"B", u"C"}},
    {123, 0, {u"A", u"C"}},
};

// A marked label is drawn twice at its place, once in the ordinary colour and once more in the
// active colour. Two places with both marked therefore give four texts, two of them black. If one
// place were missed there would be three texts and one black, as with B in the last variant of
// type 108.
TEST(ThirdGroupPictures, LabelsThatStandTwiceAreMarkedInBothPlaces) {
    // The default flag 1 matters here: it makes the active colour black, which the count below
    // looks for. Without it the active labels take the window colour.
    Host host(300, 200);
    for (const Twice& t : kTwice) {
        // Kept in a variable because texts returns pointers into this list, which must outlive
        // them.
        Ops ops = host.paint(t.type, t.index);
        for (const std::u16string& label : t.labels) {
            std::vector<const ui::DrawOp*> drawn = texts(ops, label);
            // Counts by text colour, since the ordinary and the marked drawing of a label share
            // the same text and position.
            size_t marked = std::count_if(drawn.begin(), drawn.end(),
                                          [](const ui::DrawOp* o) { return o->textColor == RGB(0, 0, 0); });
            EXPECT_EQ(drawn.size(), 4u) << t.type << " " << name(label);
            EXPECT_EQ(marked, 2u) << t.type << " " << name(label);
        }
    }
}

// Every label that no variant marks, as each picture lists them.
struct Unmarked {
    // The number of variants, not the last index: type 108 has 14, and its last one is index 13.
    // The labels form a set, so one that stands in two places is listed once.
    int type, variants;
    std::set<std::u16string> labels;
};
// The lists are exact. With type 108 every label but E is marked by at least one of its 14
// variants, and with type 120 every label but C by one of 17. When a mark list of a picture
// changes, its row here has to change with it, in both the count and the set.
const Unmarked kUnmarked[] = {
    {100, 1, {u"P", u"A", u"B", u"C"}},
    {101, 3, {u"P1", u"P2", u"A", u"C"}},
    {102, 3, {u"P1", u"P2", u"A", u"C"}},
    {103, 14, {u"K2", u"C1", u"C2", u"C3"}},
    {104, 14, {u"K2", u"K3", u"C1", u"C2", u"C3"}},
    {105, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"B"}},
    {106, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"A"}},
    {107, 8, {u"P3", u"C"}},
    {108, 14, {u"E"}},
    {109, 4, {u"P1", u"P2", u"P3", u"K1", u"C"}},
    {110, 4, {u"P1", u"P2", u"P3", u"K1", u"A", u"C"}},
    {111, 2, {u"P1", u"P2", u"P3", u"K1", u"B", u"C"}},
    {112, 4, {u"P1", u"P2", u"P3", u"K1", u"C"}},
    {113, 4, {u"P1", u"P2", u"P3", u"K1", u"A", u"C"}},
    {114, 2, {u"P1", u"P2", u"P3", u"K1", u"B", u"C"}},
    {115, 1, {u"P1", u"P2", u"A", u"B", u"C", u"D"}},
    {116, 1, {u"P1", u"P2", u"K1", u"A", u"B", u"C", u"D"}},
    {117, 1, {u"P1", u"P2", u"P3", u"K1", u"A", u"B", u"B+C/2", u"C", u"D"}},
    {118, 12, {u"P1", u"P2", u"P3", u"K1", u"K2", u"A+B"}},
    {119, 6, {u"P1", u"P2", u"P3", u"K1", u"K2", u"A", u"B"}},
    {120, 17, {u"C"}},
    {121, 6, {u"P3", u"K2", u"C", u"R"}},
    {122, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"A", u"R"}},
    {123, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"B", u"R"}},
};

TEST(ThirdGroupPictures, SomeLabelsAreNeverMarked) {
    Host host(300, 200);
    // Comparing whole sets fails in both directions: when a listed label becomes marked, and when
    // a label that used to be marked no longer is.
    for (const Unmarked& u : kUnmarked) EXPECT_EQ(unmarkedLabels(host, u.type, u.variants), u.labels) << u.type;
}

// Two separate rules of background are checked: the mode the labels are drawn in, and the colour
// behind the gaps of dotted lines. The second depends on the order of drawing, because the device
// context keeps the last background colour set.
TEST(ThirdGroupPictures, LabelsStandWithoutBackgroundWhereThePicturesSaySo) {
    Host host(300, 200);
    for (int type = 100; type <= 123; ++type) {
        // Type 120 stays transparent although its neighbours 119 and 121 are opaque, so the
        // condition cannot be shortened to a single range from 118.
        const bool opaque = type == 118 || type == 119 || type >= 121;
        Ops ops = host.paint(type, 0);
        size_t labels = 0;
        for (const ui::DrawOp& o : ops)
            if (o.kind == ui::DrawOp::Text) {
                // Counted so that a picture without any text cannot pass, as the mode check would
                // then never run.
                ++labels;
                EXPECT_EQ(o.bkMode, opaque ? OPAQUE : TRANSPARENT) << type;
            }
        EXPECT_GT(labels, 0u) << type;
    }
    // The dotted radii of 121 to 123 come before any background colour is set: their gaps take the white
    // the device context starts with, not the label background.
    host.control.setLabelColors(RGB(255, 0, 0), RGB(200, 200, 255));
    // The label background was just changed to (200, 200, 255). With a white one, a dotted line
    // drawn after the labels would look the same as one drawn before them.
    for (int type : {121, 122, 123}) {
        size_t dotted = 0;
        for (const ui::DrawOp& o : host.paint(type, 0))
            if (o.kind == ui::DrawOp::Line && o.penStyle == PS_DOT) {
                ++dotted;
                // GDI fills the gaps of a dotted pen with the background colour in opaque mode
                // alone, so the colour checked next has an effect only together with this mode.
                EXPECT_EQ(o.bkMode, OPAQUE) << type;
                EXPECT_EQ(o.bkColor, RGB(255, 255, 255)) << type;
            }
        // Two dotted radii belong to each rounded bend. Type 123 has two such bends, matching the
        // two places of R in its worked row, and so four lines. The exact count also keeps the
        // colour checks from passing over an empty set.
        EXPECT_EQ(dotted, type == 123 ? 4u : 2u) << type;
    }
}

// Three texts are expected for B: one at the unmarked place, then two at the other, where the
// ordinary drawing is followed by the marked one. That is why the second and third share a
// position and the third is black.
TEST(ThirdGroupPictures, OnlyTheRightBOfType108IsMarkedByItsLastVariant) {
    Host host(300, 200);
    Ops ops = host.paint(108, 13);
    std::vector<const ui::DrawOp*> b = texts(ops, u"B");
    // Stops the test on another count, because the checks below index the first three entries
    // directly.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[2]->textColor, RGB(0, 0, 0));
    EXPECT_TRUE(same({b[2]->rect.left, b[2]->rect.top}, {b[1]->rect.left, b[1]->rect.top})) << "the right view's B";
    EXPECT_FALSE(same({b[0]->rect.left, b[0]->rect.top}, {b[1]->rect.left, b[1]->rect.top}));
}

TEST(ThirdGroupPictures, Type120WithASlantedRunOfNoLength) {
    // CX 77, CY 40: a1 = (84 + 77/3.5, 40) = (106, 40); with R 146 and B 70, a2 is the same point. The run has
    // no direction: every offset vanishes and nothing reaches a pixel that is not finite.
    Host host(154, 80);
    // Type 0 has no picture, so this paint just sets the reference values from the client: cx 77,
    // cy 40, yb 70 and xr 144.
    host.paint(0);
    // Two pixels more than the client gives, which is what brings both ends of the slanted run
    // together at (106, 40).
    host.control.xr = 146;
    HWND w = host.control.GetSafeHwnd();
    HDC h = GetDC(w);
    // Called directly instead of through a paint, so that the picture is drawn with the xr forced
    // above.
    host.control.drawShape120(CDC::FromHandle(h));
    ReleaseDC(w, h);
    Ops ops = ui::drawing(w);
    // The bound of 400 leaves room for strokes that reach outside the 154 by 80 client. With a run
    // of no length, sideOffset turns a zero vector, which SafeUnitVector2d leaves at zero, and the
    // offset ends are the stroke's own ends.
    for (POINT p : points(ops)) EXPECT_TRUE(std::abs(p.x) < 400 && std::abs(p.y) < 400) << p.x << "," << p.y;
    // P3 and P6 both at the end of the run; the line between them, the two distances with their strokes,
    // the upper dimension with its extension lines and the overhang all shrink to that point.
    EXPECT_EQ(countLines(ops, {106, 35}, {106, 45}, kDimension), 2u);
    // The nine are the line between the marks, two for each of the two distances, three for the
    // upper dimension with its extension lines, and the overhang: 1 + 4 + 3 + 1. A change to the
    // number of strokes in the picture changes this sum.
    EXPECT_EQ(countLines(ops, {106, 40}, {106, 40}, kDimension), 9u);
    // The label stands 5 left of its mark and 16 above CY, so (106, 40) gives (101, 24). The
    // worked rows follow the same rule: x 276 with CY 100 gives (271, 84).
    EXPECT_TRUE(findText(ops, u"P6", {101, 24}));
}

// The wrap of group 2 lies at 120, so a click there returns to 100 and stepping on from 100 does
// not come to 121, 122 or 123.
TEST(ThirdGroupPictures, ClicksRunThroughTheGroupWithoutItsLastThree) {
    expectClicksRunThrough(2, 100, 120);
    Host host(300, 200, 2);
    // 121 to 123 have pictures, drawn when they are set.
    for (int type : {121, 122, 123}) EXPECT_FALSE(host.paint(type).empty()) << type;
}

}  // namespace
