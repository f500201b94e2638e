// The pictures of the second shape group (the links, loops, U shapes and rings, types 50 to 69): worked
// examples, the labels no variant marks, degenerate client sizes, and clicking through the group.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "worked.h"

using namespace recording;
using namespace pictures_test;

namespace {

// Each row gives a title, the type, the client's width and height, the font height, then points,
// lines with their pen, arcs and labels. A row names a selection: type 58 lists no labels although
// its picture draws some. Font -12 gives a label height of 16 and -15 gives 20, which moves frames
// sized by it. In type 64 the left side runs from 10 + 2 * 16 = 42 to 190 - 3 * 16 = 142, and with
// height 20 from 50 to 130. Halves are cut: width 303 gives CX 151, so type 53's long line moves
// by 1, not 1.5.
const Worked kWorked[] = {
    {"50 on 300x200: h 115, w 80, q 20",
     50, 300, 200, -12,
     {{50, 170}, {250, 170}, {230, 15}},
     {{{70, 35}, {230, 35}, kBar}, {{70, 150}, {70, 35}, kBar}, {{90, 35}, {110, 55}, kBar}, {{70, 55}, {90, 75}, kBar},
      {{70, 190}, {230, 190}, kDimension}, {{-10, 35}, {-10, 150}, kDimension}},
     {},
     {{u"A", {145, 175}}, {u"B", {-30, 87}}, {u"P3", {240, 15}}}},
    {"51 on 300x200: hh 57", 51, 300, 200, -12,
     {{78, 170}, {222, 170}, {202, 15}},
     {{{98, 35}, {98, 150}, kBar}, {{202, 150}, {202, 35}, kBar}, {{189, 38}, {199, 38}, kBar}, {{199, 38}, {199, 48}, kBar}},
     {},
     {{u"B", {38, 92}}, {u"K2", {184, 153}}}},
    {"52 on 300x200", 52, 300, 200, -12,
     {{110, 190}, {190, 190}, {77, 30}, {246, 30}},
     {{{110, 50}, {130, 170}, kBar}, {{130, 170}, {170, 170}, kBar}, {{170, 170}, {210, 50}, kBar},
      {{126, 150}, {98, 154}, kDimension}, {{97, 145}, {100, 164}, kDimension},
      {{176, 151}, {203, 159}, kDimension}, {{206, 150}, {199, 169}, kDimension},
      {{57, 50}, {57, 170}, kDimension}, {{47, 50}, {67, 50}, kDimension}},
     {},
     {{u"P3", {80, 32}}, {u"P4", {249, 32}}, {u"B", {37, 110}}}},
    {"53 on 300x200", 53, 300, 200, -12,
     {{35, 170}, {265, 170}, {263, 30}},
     {{{282, 50}, {55, 50}, kBar}, {{245, 150}, {245, 53}, kBar}, {{245, 53}, {182, 53}, kBar},
      {{182, 75}, {245, 75}, kDimension}, {{55, 20}, {282, 20}, kDimension}},
     {},
     {{u"A", {168, 3}}, {u"D", {210, 58}}}},
    {"53 with CX 151: x3 = x2 + 37", 53, 303, 200, -12, {}, {{{283, 50}, {56, 50}, kBar}}, {}, {}},
    {"54 on 300x200", 54, 300, 200, -12,
     {{150, 40}, {150, 160}, {150, 10}, {150, 190}},
     {{{160, 40}, {140, 160}, kBar}, {{140, 40}, {140, 50}, kBar}, {{160, 160}, {160, 150}, kBar},
      {{100, 30}, {100, 170}, kDimension}},
     {{{140, 30, 160, 50}, {160, 40}, {140, 40}}, {{140, 150, 160, 170}, {140, 160}, {160, 160}}},
     {{u"A", {80, 100}}, {u"P2", {170, 160}}}},
    {"55 on a client 120 high", 55, 200, 120, -12,
     {{68, 90}, {132, 90}, {112, 15}},
     {{{112, 35}, {88, 35}, kBar}, {{88, 70}, {112, 70}, kBar}, {{112, 38}, {93, 38}, kBar}, {{48, 35}, {48, 70}, kDimension}},
     {},
     {{u"B", {28, 52}}, {u"A", {100, 93}}}},
    {"56 on a client 120 high", 56, 200, 120, -12, {},
     {{{88, 38}, {88, 70}, kBar}, {{85, 45}, {85, 35}, kBar}, {{85, 35}, {115, 35}, kBar}, {{115, 35}, {115, 45}, kBar},
      {{152, 35}, {152, 45}, kDimension}, {{142, 45}, {162, 45}, kDimension}},
     {},
     {{u"C", {172, 35}}}},
    {"57 on a client 120 high, CX 100: k 3", 57, 200, 120, -12,
     {{43, 90}, {157, 90}, {112, 15}},
     {{{63, 35}, {63, 70}, kBar}, {{112, 70}, {112, 35}, kBar}, {{88, 37}, {88, 72}, kBar}, {{137, 72}, {137, 37}, kBar},
      {{66, 35}, {69, 38}, kBar}, {{63, 38}, {66, 41}, kBar}, {{134, 37}, {131, 40}, kBar}, {{137, 40}, {134, 43}, kBar},
      {{3, 35}, {43, 35}, kDimension}},
     {},
     {{u"K2", {90, 73}}, {u"P2", {164, 85}}}},
    {"58 on a client 120 high, CX 100", 58, 200, 120, -12, {},
     {{{64, 41}, {64, 35}, kBar}, {{64, 35}, {69, 36}, kBar}, {{130, 38}, {136, 38}, kBar}, {{136, 38}, {136, 43}, kBar},
      {{63, 35}, {112, 35}, kBar}},
     {},
     {}},
    {"59 at CX 100 on a client 120 high: t 33", 59, 200, 120, -12,
     {{47, 90}, {153, 90}, {100, 40}},
     {{{67, 40}, {67, 70}, kBar}, {{67, 70}, {133, 70}, kBar}, {{133, 70}, {133, 20}, kBar}, {{173, 20}, {173, 70}, kDimension}},
     {},
     {{u"B", {100, 93}}, {u"A", {7, 50}}}},
    {"60 at CX 100 on a client 120 high", 60, 200, 120, -12,
     {{100, 30}},
     {{{80, 50}, {67, 50}, kBar}, {{67, 50}, {67, 70}, kBar}, {{133, 70}, {133, 50}, kBar}, {{67, 20}, {80, 20}, kDimension}},
     {},
     {{u"C", {100, 90}}, {u"A", {73, 5}}}},
    {"61 at CX 100 on a client 120 high: feet at 55 and 60", 61, 200, 120, -12,
     {{90, 35}, {128, 40}},
     {{{80, 55}, {67, 55}, kBar}, {{133, 60}, {110, 60}, kBar}, {{110, 20}, {133, 20}, kDimension},
      {{173, 60}, {173, 70}, kDimension}},
     {},
     {{u"E", {121, 5}}, {u"D", {176, 60}}}},
    {"62 on 300x200", 62, 300, 200, -12,
     {{80, 170}, {220, 170}, {50, 60}, {280, 10}},
     {{{70, 80}, {100, 80}, kBar}, {{100, 80}, {100, 150}, kBar}, {{200, 30}, {237, 30}, kBar},
      {{30, 80}, {30, 150}, kDimension}, {{277, 30}, {247, 30}, kDimension}},
     {},
     {{u"A", {85, 5}}, {u"E", {218, 5}}, {u"B", {10, 110}}, {u"D", {260, 85}}}},
    {"63 on 300x200: k 21", 63, 300, 200, -12,
     {{200, 10}},
     {{{121, 30}, {100, 150}, kBar}, {{200, 150}, {179, 30}, kBar}, {{121, 130}, {179, 130}, kDimension},
      {{140, 30}, {160, 30}, kDimension}},
     {},
     {{u"C", {150, 110}}, {u"A", {40, 90}}}},
    {"64 on 300x200, label height 16", 64, 300, 200, -12,
     {{80, 158}, {220, 158}, {150, 26}},
     {{{134, 92}, {130, 42}, kBar}, {{100, 42}, {100, 142}, kBar}, {{170, 42}, {166, 92}, kBar},
      {{170, 42}, {189, 43}, kDimension}, {{166, 92}, {185, 93}, kDimension}, {{189, 43}, {185, 93}, kDimension},
      {{187, 48}, {191, 38}, kDimension}},
     {},
     {{u"A", {40, 84}}, {u"G", {172, 65}}, {u"C", {115, 4}}, {u"C", {185, 4}}, {u"D", {117, 159}}, {u"D", {183, 159}}}},
    {"64 with label height 20: the frame moves", 64, 300, 200, -15, {},
     {{{100, 50}, {100, 130}, kBar}, {{166, 90}, {170, 50}, kBar}},
     {},
     {{u"B", {150, 171}}}},
    {"65 on 300x200", 65, 300, 200, -12,
     {{110, 170}, {190, 170}, {170, 10}, {110, 130}, {190, 130}},
     {{{130, 130}, {130, 30}, kBar}, {{130, 30}, {167, 30}, kBar}, {{170, 33}, {170, 130}, kBar}},
     {{{130, 110, 170, 150}, {130, 130}, {170, 130}}},
     {{u"A", {150, 175}}, {u"B", {70, 72}}}},
    {"65 with label height 20: only A and B move", 65, 300, 200, -15, {},
     {{{130, 130}, {130, 30}, kBar}},
     {{{130, 110, 170, 150}, {130, 130}, {170, 130}}},
     {{u"A", {150, 171}}, {u"B", {70, 70}}, {u"K1", {112, 30}}}},
    {"66 at CX 100, CY 60", 66, 200, 120, -12,
     {{51, 82}, {125, 26}, {149, 61}, {100, 70}, {87, 77}, {102, 55}, {114, 75}},
     {{{70, 18}, {89, 52}, kDimension}, {{65, 18}, {75, 18}, kDimension},
      {{75, 45}, {64, 34}, kDimension}, {{110, 59}, {123, 44}, kDimension}, {{118, 44}, {128, 44}, kDimension},
      {{41, 82}, {41, 70}, kDimension}, {{61, 70}, {30, 70}, kDimension}, {{65, 110}, {100, 110}, kDimension}},
     {{{65, 35, 135, 105}, {65, 70}, {65, 70}}, {{62, 38, 132, 108}, {79, 42}, {65, 70}},
      {{40, 10, 160, 130}, {70, 18}, {40, 70}}, {{85, 55, 115, 85}, {114, 75}, {87, 77}},
      {{50, 20, 150, 120}, {149, 61}, {51, 82}}},
     {{u"P1", {53, 84}}, {u"P2", {127, 10}}, {u"P6", {97, 34}}, {u"K1", {21, 72}}, {u"K2", {56, 45}},
      {u"K3", {117, 59}}, {u"A", {75, 94}}, {u"B", {31, 35}}}},
    {"66 on 300x200: cos 60 degrees lies above one half, so the start of B's arc truncates to x 99", 66, 300, 200, -12,
     {},
     {{{94, 23}, {104, 23}, kDimension}},
     {{{50, 10, 250, 210}, {99, 23}, {50, 110}}},
     {}},
    {"67 at CX 100, CY 60: r 45", 67, 200, 120, -12,
     {{55, 52}, {68, 28}, {138, 37}, {100, 60}},
     {{{47, 52}, {60, 28}, kBar}},
     {{{50, 10, 150, 110}, {50, 60}, {50, 60}}, {{50, 47, 60, 57}, {50, 52}, {50, 52}}, {{133, 32, 143, 42}, {133, 37}, {133, 37}},
      {{47, 44, 63, 60}, {47, 52}, {63, 52}}, {{60, 20, 76, 36}, {76, 28}, {60, 28}}},
     {{u"P1", {65, 52}}, {u"P3", {128, 44}}, {u"P4", {95, 67}}}},
    {"68 at CX 100, T 10, B 110", 68, 200, 120, -12,
     {{60, 90}, {140, 90}, {120, 10}, {60, 50}, {140, 50}},
     {{{80, 50}, {80, 30}, kBar}, {{120, 30}, {120, 50}, kBar}, {{160, 30}, {160, 70}, kDimension},
      {{150, 70}, {170, 70}, kDimension}, {{40, 30}, {40, 50}, kDimension}},
     {{{80, 30, 120, 70}, {80, 50}, {120, 50}}},
     {{u"A", {100, 95}}, {u"B", {20, 32}}, {u"C", {162, 42}}}},
    {"69 at CX 100, T 10, B 110", 69, 200, 120, -12,
     {{60, 110}, {140, 110}, {18, 30}, {220, 30}},
     {{{160, 50}, {60, 50}, kBar}, {{60, 50}, {80, 90}, kBar}, {{120, 90}, {160, 50}, kBar},
      {{71, 72}, {45, 84}, kDimension}, {{41, 75}, {50, 93}, kDimension},
      {{134, 75}, {154, 95}, kDimension}, {{161, 88}, {147, 102}, kDimension},
      {{-1, 50}, {-1, 90}, kDimension}, {{-11, 90}, {8, 90}, kDimension}},
     {},
     {{u"B", {-21, 70}}, {u"P3", {21, 32}}, {u"P4", {223, 32}}}},
    {"69 at CX 131, B 131", 69, 262, 141, -12, {{54, 30}, {237, 30}}, {}, {}, {{u"B", {14, 80}}}},
};

// Each row gets its own Host, because client size and font belong to the window and the row's
// coordinates hold for that pair only. The whole row goes to expectDrawn along with the recorded
// operations.
TEST(SecondGroupPictures, WorkedExamples) {
    for (const Worked& w : kWorked) {
        Host host(w.width, w.height, 1, w.font);
        expectDrawn(host.paint(w.type), w);
    }
}

TEST(SecondGroupPictures, SmallAndDegenerateClients) {
    {
        // 50 with T 10, B 70: h -5, w -3, q 0, so x1 = CX + 3 lies right of x2 and the rectangle runs from
        // right to left; both hook ends shrink to points.
        Host host(300, 80);
        // The top side stands at the fixed height 35 and the bottom at B - 40. With B 70 that is
        // 30, hence the height of -5, where the 200 high client gives 150 - 35 = 115.
        Ops ops = host.paint(50);
        // The rectangle's top side is the first line drawn, so this test also depends on the
        // drawing order: a line added ahead of the rectangle would be picked up instead. The
        // iterator points into ops, which therefore has to be a named variable.
        auto first = std::find_if(ops.begin(), ops.end(), [](const ui::DrawOp& o) { return o.kind == ui::DrawOp::Line; });
        // This has to be an ASSERT: it leaves the test when no line was drawn, and the next check
        // dereferences the iterator.
        ASSERT_NE(first, ops.end());
        // With w -3 the ends are 150 + 3 = 153 and 150 - 3 = 147, so the side is recorded from
        // right to left and is not swapped into order.
        EXPECT_TRUE(same(first->from, {153, 35}) && same(first->to, {147, 35}));
        // Both hook ends start at the upper left corner, now (153, 35). With q 0 each ends where
        // it starts, so the same point is drawn twice.
        EXPECT_EQ(countLines(ops, {153, 35}, {153, 35}, kBar), 2u);
    }
    {
        // 52 and 69 with B - T of 60: the sides run level with the lines they should meet, P3 and P4 stay
        // at the origin, and the height B stands 20 left of it.
        Host host(300, 80);
        // Both types put the upper level at T + 40 and the lower at B - 20. For T 10 and B 70 both
        // come to 50, so the sides have no slope and parallel lines give no intersection for P3
        // and P4. At this width the two pictures share the coordinates checked below.
        for (int type : {52, 69}) {
            Ops ops = host.paint(type);
            // P3 and P4 each carry a tick reaching 5 to either side. With both points at (0, 0)
            // the two ticks coincide, which is why the count is 2 and a plain search would not do.
            EXPECT_EQ(countLines(ops, {0, -5}, {0, 5}, kDimension), 2u) << type;
            // The dimension B keeps its distance from P3: on the 200 high client type 52 has P3 at
            // x 77 and B at 57, here 0 and -20. Its two ends share y 50, so it is a point.
            EXPECT_TRUE(hasLine(ops, {-20, 50}, {-20, 50}, kDimension)) << type;
            EXPECT_TRUE(findText(ops, u"B", {-40, 50})) << type;
            // A label stands 3 right of and 2 below its point, as in the row for type 52, where P3
            // at (77, 30) is labelled at (80, 32). From the origin both labels land on (3, 2).
            EXPECT_TRUE(findText(ops, u"P3", {3, 2}) && findText(ops, u"P4", {3, 2})) << type;
            EXPECT_TRUE(hasLine(ops, {130, 50}, {110, 50}, kBar)) << type << ": the left side, level";
        }
    }
    {
        // 64 on 270 x 100 with label height 16: x8 = x7 = 150 and y1 = ym = 42. The right end has no
        // length and its dimension G collapses onto it.
        Host host(270, 100);
        Ops ops = host.paint(64);
        // G consists of two extension lines and the line joining them, as the row for type 64 on
        // 300x200 shows. When the right end has no length all three shrink to (150, 42), hence 3.
        EXPECT_EQ(countLines(ops, {150, 42}, {150, 42}, kDimension), 3u);
        // The two end ticks of G keep their size and slant even though the dimension has none:
        // from (150, 42) they reach 2 across and 5 up or down, just as (187, 48) to (191, 38) does
        // about (189, 43) in the worked row.
        EXPECT_EQ(countLines(ops, {148, 47}, {152, 37}, kDimension), 2u);
    }
    // A client 70 high for the links sized by it: every coordinate stays near the client.
    Host host(300, 70);
    // Types 52 and 54 are not in this list. The sizes of those that are follow the height, so 70
    // leaves them with zero or negative lengths.
    for (int type : {50, 51, 53, 55, 56, 57, 58}) {
        Ops ops = host.paint(type);
        EXPECT_FALSE(ops.empty()) << type;
        // The limit of 400 is loose on purpose of the check: coordinates slightly outside the
        // 300x70 client pass, while a value blown up by a tiny or negative length does not.
        for (POINT p : points(ops)) EXPECT_TRUE(std::abs(p.x) < 400 && std::abs(p.y) < 400) << type;
    }
}

// Every label that no variant marks, as each picture lists them.
struct Unmarked {
    // The variants count tells unmarkedLabels how many indices to paint. It has to agree with the
    // count for the same type in kVariants of shapes_test.cpp; type 64, for instance, has 8 in
    // both tables.
    int type, variants;
    // Being a set, it ignores the order of the labels and holds a repeated one once, such as the
    // two C of type 64 if they were unmarked.
    std::set<std::u16string> labels;
};
// An empty set, as for type 54, means that each label is marked by at least one variant. A label
// listed here must not appear in the type's row of kVariants: type 67 has P1 and P2 here and P3
// there.
const Unmarked kUnmarked[] = {
    {50, 4, {u"P1", u"P2", u"P3", u"K1", u"K2"}},
    {51, 4, {u"P1", u"P2", u"P3", u"K1", u"K2"}},
    {52, 7, {u"P1", u"P2", u"P3", u"K1", u"K2"}},
    {53, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"A", u"D"}},
    {54, 4, {}},
    {55, 4, {u"P1", u"P2", u"P3", u"K1", u"K2"}},
    {56, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"C"}},
    {57, 4, {u"P1", u"P2", u"P3", u"K1", u"K2"}},
    {58, 4, {u"P1", u"P2", u"P3", u"K1", u"K2"}},
    {59, 3, {u"P1", u"P2", u"P3", u"K2", u"A", u"C"}},
    {60, 6, {u"P1", u"P2", u"P3", u"K2", u"A"}},
    {61, 7, {u"P1", u"P2", u"K1", u"K2", u"A", u"E"}},
    {62, 7, {u"P1", u"P2", u"K1", u"K2", u"A", u"E"}},
    {63, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"C"}},
    {64, 8, {u"P1", u"P2", u"P3", u"K1", u"K2", u"G"}},
    {65, 7, {u"P3", u"K1"}},
    {66, 5, {u"K1", u"B"}},
    {67, 2, {u"P1", u"P2"}},
    {68, 8, {u"P3", u"K1"}},
    {69, 7, {u"P1", u"P2", u"P3", u"K1", u"K2"}},
};

TEST(SecondGroupPictures, SomeLabelsAreNeverMarked) {
    Host host(300, 200);
    for (const Unmarked& u : kUnmarked) {
        // The sets are compared for equality, so the test fails both when a label loses its last
        // variant and when a variant begins to mark a label listed here.
        std::set<std::u16string> unmarked = unmarkedLabels(host, u.type, u.variants);
        EXPECT_EQ(unmarked, u.labels) << u.type;
    }
}

TEST(SecondGroupPictures, RingLabelsStandWithoutBackground) {
    // The size matters, because the arcs are told apart below by their left edge. On 300x200 the
    // edge 50 belongs to B's dimension arc, which is solid, and not to a construction arc.
    Host host(200, 120);
    Ops ops = host.paint(66, 0);
    for (const ui::DrawOp* o : texts(ops, u"P4")) EXPECT_EQ(o->bkMode, TRANSPARENT);
    // The construction arcs are dotted; the ring and its dimension arc are not.
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Arc) {
            // About the centre (100, 70) the construction arcs have radii 15 and 50, hence the
            // left edges 85 and 50. The ring's arcs begin at 65 and 62 and the dimension arc at
            // 40. Comparing the two conditions checks both directions: those two are dotted and no
            // other arc is.
            EXPECT_EQ(o.penStyle == PS_DOT, o.rect.left == 85 || o.rect.left == 50) << o.rect.left;
        }
    // The other rings and links keep their labels on the label background.
    for (int type : {65, 67, 68}) {
        // These three types are the counterpart to type 66: every text they record is checked, not
        // one label alone.
        Ops other = host.paint(type, 0);
        for (const ui::DrawOp& o : other)
            if (o.kind == ui::DrawOp::Text) {
                EXPECT_NE(o.bkMode, TRANSPARENT) << type;
            }
    }
}

TEST(SecondGroupPictures, ClicksRunThroughTheGroupWithoutItsLastTwo) {
    // The range stops at 67, so clicking does not reach 68 and 69; they are painted directly below
    // to show that their pictures exist all the same.
    expectClicksRunThrough(1, 50, 67);
    Host host(200, 120, 2);
    // 68 and 69 have pictures, drawn when they are set.
    EXPECT_FALSE(host.paint(68).empty());
    EXPECT_FALSE(host.paint(69).empty());
}

}  // namespace
