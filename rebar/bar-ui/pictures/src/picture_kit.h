// What every picture routine shares: truncation to pixels, the pens of the scheme, and the two label
// passes.
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "TtBObr.h"

namespace pictures {

// A floating coordinate becomes a pixel toward zero where it is drawn. The constructions keep their values
// finite; a value that is not stays off the conversion, whose result would be undefined.
inline int pix(double v) { return std::isfinite(v) ? static_cast<int>(v) : 0; }

// A pen selected for the length of a scope: the previous pen comes back and the pen is deleted.
class PenScope {
public:
    PenScope(CDC* dc, int style, int width, COLORREF color) : m_dc(dc), m_pen(style, width, color) {
        m_old = dc->SelectObject(&m_pen);
    }
    ~PenScope() {
        m_dc->SelectObject(m_old);
        m_pen.DeleteObject();
    }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

// The bar pen (solid, 2 wide) and the dimension pen (solid, 1 wide) of the control.
inline PenScope barPen(CDC* dc, const CTtBObr& c) { return PenScope(dc, PS_SOLID, 2, c.barColor); }
inline PenScope dimensionPen(CDC* dc, const CTtBObr& c) { return PenScope(dc, PS_SOLID, 1, c.dimensionColor); }

// Plain strokes: a move to the first point and a line to each following one.
inline void line(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}
inline void line(CDC* dc, const OdGePoint2d& a, const OdGePoint2d& b) { line(dc, pix(a.x), pix(a.y), pix(b.x), pix(b.y)); }
void polyline(CDC* dc, std::initializer_list<POINT> points);
inline POINT P(double x, double y) { return POINT{pix(x), pix(y)}; }
inline POINT P(const OdGePoint2d& p) { return P(p.x, p.y); }

// GDI arc by its bounding box and the points on its start and end rays, counterclockwise on the screen.
inline void arc(CDC* dc, int l, int t, int r, int b, POINT from, POINT to) { dc->Arc(l, t, r, b, from.x, from.y, to.x, to.y); }
// A full circle: start and end at the left of it.
inline void circle(CDC* dc, int x, int y, int radius) {
    arc(dc, x - radius, y - radius, x + radius, y + radius, POINT{x - radius, y}, POINT{x - radius, y});
}

// The label passes of a picture. Without a font nothing is drawn; otherwise the font is selected for the
// length of the scope and the label colours are set.
class LabelPass {
public:
    LabelPass(CTtBObr& control, CDC* dc);
    ~LabelPass();
    LabelPass(const LabelPass&) = delete;
    LabelPass& operator=(const LabelPass&) = delete;
    explicit operator bool() const { return m_font != nullptr; }
    void text(const char16_t* text, int x, int y);
    // Switches to the active-label colours.
    void active();

private:
    CTtBObr& m_control;
    CDC* m_dc;
    CFont* m_font = nullptr;
    CFont* m_old = nullptr;
};

struct Label {
    const char16_t* text;
    int x, y;
    // The name a variant uses for this label alone, where the same text stands twice and a variant marks
    // only one of them; a label without one answers to its text.
    const char16_t* name = nullptr;
};

// Every label in the label colours, in the order given; then the labels that variants[activeDimension]
// names (space-separated, in its order; a name stands for every label of that text or of that name) in the
// active-label colours. An index outside the table draws nothing more.
void drawLabels(CTtBObr& control, CDC* dc, const std::vector<Label>& labels, std::initializer_list<const char16_t*> variants);

}  // namespace pictures
