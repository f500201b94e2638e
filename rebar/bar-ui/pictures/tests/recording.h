// Looking things up in recorded drawing: lines, arcs and texts by their points, pens and colours.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ui/gdi.h"

namespace recording {

using Ops = std::vector<ui::DrawOp>;

struct Pen {
    int style = PS_SOLID;
    int width = 1;
};
constexpr Pen kBar{PS_SOLID, 2}, kDimension{PS_SOLID, 1}, kDotted{PS_DOT, 1}, kDashDot{PS_DASHDOT, 1};

inline bool same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// Lines from a to b, in either direction; with a pen, only lines drawn with it.
inline size_t countLines(const Ops& ops, POINT a, POINT b, std::optional<Pen> pen = std::nullopt) {
    return std::count_if(ops.begin(), ops.end(), [&](const ui::DrawOp& o) {
        return o.kind == ui::DrawOp::Line && ((same(o.from, a) && same(o.to, b)) || (same(o.from, b) && same(o.to, a))) &&
               (!pen || (o.penStyle == pen->style && o.penWidth == pen->width));
    });
}
inline bool hasLine(const Ops& ops, POINT a, POINT b, std::optional<Pen> pen = std::nullopt) {
    return countLines(ops, a, b, pen) > 0;
}

inline const ui::DrawOp* findArc(const Ops& ops, RECT box, POINT from, POINT to) {
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Arc && o.rect.left == box.left && o.rect.top == box.top && o.rect.right == box.right &&
            o.rect.bottom == box.bottom && same(o.from, from) && same(o.to, to))
            return &o;
    return nullptr;
}

inline std::vector<const ui::DrawOp*> texts(const Ops& ops, std::u16string_view text) {
    std::vector<const ui::DrawOp*> found;
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Text && o.text == text) found.push_back(&o);
    return found;
}

// A text drawn at its top-left point, with the given text colour when one is asked for.
inline const ui::DrawOp* findText(const Ops& ops, std::u16string_view text, POINT at,
                                  std::optional<COLORREF> color = std::nullopt) {
    for (const ui::DrawOp* o : texts(ops, text))
        if (o->rect.left == at.x && o->rect.top == at.y && (!color || o->textColor == *color)) return o;
    return nullptr;
}

// Every point handed to a drawing call: line ends, arc boxes and points, text corners.
inline std::vector<POINT> points(const Ops& ops) {
    std::vector<POINT> all;
    for (const ui::DrawOp& o : ops) {
        all.push_back(POINT{o.rect.left, o.rect.top});
        all.push_back(POINT{o.rect.right, o.rect.bottom});
        all.push_back(o.from);
        all.push_back(o.to);
    }
    return all;
}

}  // namespace recording
