// Worked examples as tables: the marks, strokes, arcs and labels a picture draws on a given client, and the
// labels that no variant of a picture marks.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture.h"

namespace pictures_test {

using namespace recording;

struct Stroke {
    POINT from, to;
    Pen pen;
};
struct ArcAt {
    RECT box;
    POINT from, to;
};
struct TextAt {
    std::u16string text;
    POINT at;
};
struct Worked {
    const char* what;
    int type, width, height;
    LONG font;  // -12 gives a label height of 16, -15 one of 20
    std::vector<POINT> marks;
    std::vector<Stroke> lines;
    std::vector<ArcAt> arcs;
    std::vector<TextAt> texts;
};

inline std::string name(std::u16string_view text) { return std::string(text.begin(), text.end()); }

inline void expectDrawn(const Ops& ops, const Worked& w) {
    for (POINT p : w.marks)
        EXPECT_TRUE(hasLine(ops, {p.x, p.y - 5}, {p.x, p.y + 5}, kDimension) &&
                    hasLine(ops, {p.x - 5, p.y}, {p.x + 5, p.y}, kDimension))
            << w.what << ": mark at " << p.x << "," << p.y;
    for (const Stroke& s : w.lines)
        EXPECT_TRUE(hasLine(ops, s.from, s.to, s.pen))
            << w.what << ": line " << s.from.x << "," << s.from.y << " " << s.to.x << "," << s.to.y;
    for (const ArcAt& a : w.arcs)
        EXPECT_TRUE(findArc(ops, a.box, a.from, a.to)) << w.what << ": arc " << a.box.left << "," << a.box.top;
    for (const TextAt& t : w.texts)
        EXPECT_TRUE(findText(ops, t.text, t.at)) << w.what << ": " << name(t.text) << " at " << t.at.x << "," << t.at.y;
}

// The texts of the labels that none of the first `variants` indexes draws in the active colour (black).
inline std::set<std::u16string> unmarkedLabels(Host& host, int type, int variants) {
    std::set<std::u16string> all, marked;
    for (int index = 0; index < variants; ++index)
        for (const ui::DrawOp& o : host.paint(type, index))
            if (o.kind == ui::DrawOp::Text) (o.textColor == RGB(0, 0, 0) ? marked : all).insert(o.text);
    std::set<std::u16string> unmarked;
    for (const std::u16string& t : all)
        if (!marked.count(t)) unmarked.insert(t);
    return unmarked;
}

// Left clicks from `first` once round the group to `first` again, each type painted on the way; then a right
// click back to `last`.
inline void expectClicksRunThrough(int group, int first, int last) {
    Host host(300, 200, 2);
    host.control.setShapeGroup(group);
    host.control.setShapeType(first);
    std::vector<int> visited, expected;
    for (int type = first + 1; type <= last; ++type) expected.push_back(type);
    expected.push_back(first);
    for (size_t i = 0; i < expected.size(); ++i) {
        host.control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        visited.push_back(host.control.shapeType);
        EXPECT_FALSE(host.paint(host.control.shapeType).empty()) << host.control.shapeType;
    }
    EXPECT_EQ(visited, expected);
    host.control.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, 0);
    EXPECT_EQ(host.control.shapeType, last);
}

}  // namespace pictures_test
