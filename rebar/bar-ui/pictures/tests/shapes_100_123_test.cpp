// The pictures of the third shape group (hooked links, coils, slanted frames, arc bars, hairpins and the
// bars with an oblique view, types 100 to 123): worked examples, labels that stand twice, labels no variant
// marks, degenerate clients, and clicking through the group.
#include <gtest/gtest.h>

#include <cmath>

#include "worked.h"

using namespace recording;
using namespace pictures_test;

namespace {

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
};

TEST(ThirdGroupPictures, WorkedExamples) {
    for (const Worked& w : kWorked) {
        Host host(w.width, w.height, 1, w.font);
        expectDrawn(host.paint(w.type), w);
    }
}

// Labels that stand in two places, with a variant that marks them: both places are marked.
struct Twice {
    int type, index;
    std::vector<std::u16string> labels;
};
const Twice kTwice[] = {
    {103, 7, {u"K1"}},
    {104, 11, {u"K1"}},
    {104, 0, {u"P5"}},
    {105, 0, {u"A", u"C"}},
    {106, 0, {u"B", u"C"}},
    {107, 0, {u"A", u"B"}},
};

TEST(ThirdGroupPictures, LabelsThatStandTwiceAreMarkedInBothPlaces) {
    Host host(300, 200);
    for (const Twice& t : kTwice) {
        Ops ops = host.paint(t.type, t.index);
        for (const std::u16string& label : t.labels) {
            std::vector<const ui::DrawOp*> drawn = texts(ops, label);
            size_t marked = std::count_if(drawn.begin(), drawn.end(),
                                          [](const ui::DrawOp* o) { return o->textColor == RGB(0, 0, 0); });
            EXPECT_EQ(drawn.size(), 4u) << t.type << " " << name(label);
            EXPECT_EQ(marked, 2u) << t.type << " " << name(label);
        }
    }
}

// Every label that no variant marks, as each picture lists them.
struct Unmarked {
    int type, variants;
    std::set<std::u16string> labels;
};
const Unmarked kUnmarked[] = {
    {100, 1, {u"P", u"A", u"B", u"C"}},
    {101, 3, {u"P1", u"P2", u"A", u"C"}},
    {102, 3, {u"P1", u"P2", u"A", u"C"}},
    {103, 14, {u"K2", u"C1", u"C2", u"C3"}},
    {104, 14, {u"K2", u"K3", u"C1", u"C2", u"C3"}},
    {105, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"B"}},
    {106, 4, {u"P1", u"P2", u"P3", u"K1", u"K2", u"A"}},
    {107, 8, {u"P3", u"C"}},
};

TEST(ThirdGroupPictures, SomeLabelsAreNeverMarked) {
    Host host(300, 200);
    for (const Unmarked& u : kUnmarked) EXPECT_EQ(unmarkedLabels(host, u.type, u.variants), u.labels) << u.type;
}

TEST(ThirdGroupPictures, LabelsStandWithoutBackgroundWhereThePicturesSaySo) {
    Host host(300, 200);
    for (int type : {100, 101, 102, 103, 104, 105, 106, 107}) {
        Ops ops = host.paint(type, 0);
        size_t labels = 0;
        for (const ui::DrawOp& o : ops)
            if (o.kind == ui::DrawOp::Text) {
                ++labels;
                EXPECT_EQ(o.bkMode, TRANSPARENT) << type;
            }
        EXPECT_GT(labels, 0u) << type;
    }
}

}  // namespace
