// Pictures of the rectangular loops that share one dimension scheme: the nearly square link of type 51,
// the link with a doubled top of type 55, the U with a cap of type 56, and the two overlapping links of
// types 57 and 58.
#include "links_kit.h"

using namespace pictures;

namespace {

void drawLoop(CTtBObr& c, CDC* dc, int type) {
    const int CX = c.cx, T = c.yt, B = c.yb;
    const int y1 = T + 25, y2 = B - 40, h = (B - T - 65) / 2;
    // Types 57 and 58 are a pair of links as wide as CX allows; the single ones are as wide as they are high.
    const bool pair = type == 57 || type == 58;
    const int q = CX / 4, s = q / 2, k = (B - T - 65) / 10, m = k / 2;
    const int xL = pair ? CX - q - s : CX - h + 5, xR = pair ? CX + q + s : CX + h - 5, xb = CX + s, xc = CX - s;
    {
        auto pen = barPen(dc, c);
        switch (type) {
            case 51:
                polyline(dc, {{xL, y1}, {xL, y2}, {xR, y2}, {xR, y1}, {xL, y1}});
                polyline(dc, {{xR - 13, y1 + 3}, {xR - 3, y1 + 3}, {xR - 3, y1 + 13}});
                break;
            case 55:
                polyline(dc, {{xR, y1}, {xL, y1}, {xL, y2}, {xR, y2}, {xR, y1 + 3}, {xL + 5, y1 + 3}});
                break;
            case 56:
                polyline(dc, {{xL, y1 + 3}, {xL, y2}, {xR, y2}, {xR, y1 + 3}});
                polyline(dc, {{xL - 3, y1 + 10}, {xL - 3, y1}, {xR + 3, y1}, {xR + 3, y1 + 10}});
                break;
            default:
                // The right link stands 2 lower than the left one.
                polyline(dc, {{xL, y1}, {xL, y2}, {xb, y2}, {xb, y1}, {xL, y1}});
                polyline(dc, {{xc, y1 + 2}, {xc, y2 + 2}, {xR, y2 + 2}, {xR, y1 + 2}, {xc, y1 + 2}});
                if (type == 57) {
                    line(dc, xL + k, y1, xL + 2 * k, y1 + k);
                    line(dc, xL, y1 + k, xL + k, y1 + 2 * k);
                    line(dc, xR - k, y1 + 2, xR - 2 * k, y1 + 2 + k);
                    line(dc, xR, y1 + 2 + k, xR - k, y1 + 2 + 2 * k);
                } else {
                    // The ends as one angle in each outer corner; the left top falls by 1 over its length and
                    // the right one reaches 1 further left than the mirror image.
                    polyline(dc, {{xL + m, y1 + 2 * k}, {xL + m, y1 + m - 1}, {xL + 2 * k, y1 + m}});
                    polyline(dc, {{xR - 2 * k - 1, y1 + 2 + m}, {xR - m, y1 + 2 + m}, {xR - m, y1 + 2 + 2 * k}});
                }
        }
    }
    const bool cap = type == 56;
    {
        auto pen = dimensionPen(dc, c);
        const int yA = pair ? y2 + 25 : y2 + 30, e = pair ? 60 : 50, f = pair ? 20 : 30;
        marks(c, dc, {{xL - 20, y2 + 20}, {xR + 20, y2 + 20}, {pair ? xb : xR, y1 - 20}});
        cornerCovers(c, dc, xL, xR, y2 - 20, {pair ? xc : xR - 20, y2, y2 + 20}, {pair ? xc : CX, y1, y1 - 20});
        strokes(dc, {{{xL, yA}, {xL, B + 5}}, {{xR, yA}, {xR, B + 5}}, {{xL - 40, y1}, {xL - 40, y2}}});
        if (cap) line(dc, xR + 40, y1, xR + 40, y1 + 10);
        strokes(dc, {{{xL, B}, {xR, B}}, {{xL - e, y1}, {xL - f, y1}}, {{xL - e, y2}, {xL - f, y2}}});
        if (cap) strokes(dc, {{{xR + 30, y1}, {xR + 50, y1}}, {{xR + 30, y1 + 10}, {xR + 50, y1 + 10}}});
        ticks(c, dc, {{xL, B}, {xR, B}, {xL - 40, y1}, {xL - 40, y2}});
        if (cap) ticks(c, dc, {{xR + 40, y1}, {xR + 40, y1 + 10}});
    }
    std::vector<Label> labels;
    if (pair)
        labels = {{u"P1", xL - 13, y2 + 15}, {u"P2", xR + 27, y2 + 15}, {u"P3", xb + 3, y1 - 18},
                  {u"K1", xL - 18, y2 - 18}, {u"K2", xc + 2, y2 + 3},   {u"K3", xR + 2, y2 - 18},
                  {u"K4", xc + 2, y1 - 18}};
    else
        labels = {{u"P1", xL - 20, y2 + 30}, {u"P2", xR + 20, y2 + 30}, {u"P3", xR + 3, y1 - 18},
                  {u"K1", xL - 18, y2 - 18}, {u"K2", xR - 18, y2 + 3},  {u"K3", xR + 2, y2 - 18},
                  {u"K4", CX + 2, y1 - 18}};
    labels.insert(labels.end(), {{u"A", CX, B - 17}, {u"B", xL - 60, y1 + h}});
    if (cap) labels.push_back({u"C", xR + 60, y1});
    drawLabels(c, dc, labels, {u"A B", u"K3 K4", u"K3 B", u"K4 A"});
}

}  // namespace

void CTtBObr::drawShape51(CDC* dc) { drawLoop(*this, dc, 51); }
void CTtBObr::drawShape55(CDC* dc) { drawLoop(*this, dc, 55); }
void CTtBObr::drawShape56(CDC* dc) { drawLoop(*this, dc, 56); }
void CTtBObr::drawShape57(CDC* dc) { drawLoop(*this, dc, 57); }
void CTtBObr::drawShape58(CDC* dc) { drawLoop(*this, dc, 58); }
