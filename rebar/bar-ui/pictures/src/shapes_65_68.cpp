// Pictures of the narrow shapes with a half-circle bottom of radius 20: the closed link of type 65, whose
// ends meet at the top-right corner, and the open hairpin of type 68, which adds its overall height C.
#include <cmath>

#include "links_kit.h"

using namespace pictures;

namespace {

void drawHalfCircleBottom(CTtBObr& c, CDC* dc, bool closed) {
    const int CX = c.cx, T = c.yt, B = c.yb, TH = c.textHeight;
    const int x1 = CX - 20, x2 = CX + 20, y1 = T + 20, y2 = B - 40, y3 = B - 60;
    {
        auto pen = barPen(dc, c);
        arc(dc, CX - 20, y3 - 20, CX + 20, y3 + 20, {x1, y3}, {x2, y3});
        if (closed) {
            polyline(dc, {{x1, y3}, {x1, y1}, {x2 - 3, y1}});
            line(dc, x2, y1 + 3, x2, y3);
        } else {
            line(dc, x1, y3, x1, y1);
            line(dc, x2, y1, x2, y3);
        }
    }
    {
        auto pen = dimensionPen(dc, c);
        marks(c, dc, {{x1 - 20, y2 + 20}, {x2 + 20, y2 + 20}, {x2, y1 - 20}, {x1 - 20, y3}, {x2 + 20, y3}});
        cornerCovers(c, dc, x1, x2, y1 + 20, {CX, y2, y2 + 20}, {CX, y1, y1 - 20});
        if (!closed) c.drawDimensionV(dc, CX + 60, y1, y2, -1, -1, -1, -1);
        strokes(dc, {{{x1, y2 + 20}, {x1, B + 5}},
                     {{x2, y2 + 20}, {x2, B + 5}},
                     {{x1 - 40, y1}, {x1 - 40, y3}},
                     {{x1, B}, {x2, B}},
                     {{x1 - 60, y1}, {x1 - 30, y1}},
                     {{x1 - 60, y3}, {x1 - 30, y3}}});
        ticks(c, dc, {{x1, B}, {x2, B}, {x1 - 40, y1}, {x1 - 40, y3}});
    }
    std::vector<Label> labels{{u"P1", x1 - 18, y2 + 21}, {u"P2", x2 + 22, y2 + 21}, {u"P3", x2 + 2, y1 - 19},
                              {u"P4", x1 - 19, y3 + 1},  {u"P5", x2 + 21, y3 + 1},  {u"K1", x1 - 18, y1},
                              {u"K2", CX + 2, y2 + 2},   {u"K3", x2 + 2, y1 + 2},   {u"K4", CX + 2, y1 - 19},
                              {u"A", CX, B - TH + 1},    {u"B", x1 - 60, y1 + (y3 - y1) / 2 - TH / 2}};
    if (closed) {
        drawLabels(c, dc, labels,
                   {u"P4 P5 A B", u"P1 P2 K2 A B", u"P4 P5 K3 K4", u"P1 P2 K2 K3 K4", u"P4 P5 K4 A", u"P4 P5 K3 B",
                    u"P1 P2 K2 K3 B"});
        return;
    }
    // C centred on its line: a floating half of the height, an integer half of the text height.
    labels.push_back({u"C", CX + 62, pix((T + 20) + (B - T - 60) / 2.0 - TH / 2)});
    drawLabels(c, dc, labels,
               {u"P4 P5 A B C", u"P1 P2 K2 A B C", u"P4 P5 K4 A B", u"P4 P5 K3 K4 B", u"P4 P5 K3 B C",
                u"P1 P2 K2 K4 A C", u"P1 P2 K2 K3 K4 C", u"P1 P2 K2 K3 B C"});
}

}  // namespace

void CTtBObr::drawShape65(CDC* dc) { drawHalfCircleBottom(*this, dc, true); }
void CTtBObr::drawShape68(CDC* dc) { drawHalfCircleBottom(*this, dc, false); }
