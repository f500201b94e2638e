// Pictures of the coils: the coil from the side with its pitches and zone lengths, and end-on as a circle,
// above it (type 103) or below it (type 104). The coil is always 30 by 55; the end lengths follow the
// label height.
#include <cmath>

#include "spatial_kit.h"

using namespace pictures;

namespace {

// The circle about (CX, yc), the coil from y0 to y1 = y0 + 55, and the dimensions both types draw; `marks`
// are the type's point marks, drawn first.
void drawCoil(CTtBObr& c, CDC* dc, int yc, int y0, bool endView103, std::initializer_list<POINT> marks) {
    // The half width of 15 equals the radius of the end view, so both views show the same
    // diameter.
    const int CX = c.cx, TH = c.textHeight, xl = CX - 15, xr = CX + 15, y1 = y0 + 55;
    {
        auto pen = barPen(dc, c);
        circle(dc, CX, yc, 15);
        // The strokes drop 3 each down to y0 + 15, then 6 or 7 each to y0 + 42, then 3 again,
        // which gives the three zones. The zone dimensions below repeat 15 and 42 and must move
        // with these points.
        polyline(dc, {{xl, y0}, {xr, y0 + 3}, {xl, y0 + 6}, {xr, y0 + 9}, {xl, y0 + 12}, {xr, y0 + 15}, {xl, y0 + 22},
                      {xr, y0 + 29}, {xl, y0 + 36}, {xr, y0 + 42}, {xl, y0 + 45}, {xr, y0 + 48}, {xl, y0 + 51},
                      {xr, y0 + 54}});
    }
    {
        auto pen = dimensionPen(dc, c);
        for (POINT p : marks) c.drawPointMark(dc, p.x, p.y);
        c.drawDimensionHOpen(dc, CX - 15, CX - 25, yc);
        c.drawDimensionHOpen(dc, xr, xr + 10, y0 + 29);
        // Type 104 shows this lower end length on the zone chain at CX + 55 instead.
        if (endView103) c.drawDimensionVOpen(dc, CX, y1, y1 + TH);
        c.drawDimensionVOpen(dc, CX + 10, y0, y0 - TH);
        line(dc, xl, y1, xr, y1);
        line(dc, xl, y0, xr, y0);
        line(dc, CX + 60, yc - 15, CX + 80, yc - 15);
        line(dc, CX + 60, yc, CX + 80, yc);
        // The extension lines must reach the outermost dimension they serve: the full coil length
        // at CX + 85 for type 103, the zone chain at CX + 55 for type 104.
        const int e = endView103 ? 85 : 65;
        line(dc, CX + 45, y0, CX + e, y0);
        line(dc, CX + 45, y1, CX + e, y1);
        line(dc, CX + 45, y0 + 15, CX + 60, y0 + 15);
        line(dc, CX + 45, y0 + 42, CX + 60, y0 + 42);
        line(dc, CX + 45, y0 - TH, CX + 115, y0 - TH);
        line(dc, CX + 45, y1 + TH, CX + 115, y1 + TH);
        // Taken in pairs, these are the ends of one pitch in the lower, middle and upper zone: 6,
        // 14 and 6 high. A pitch covers two strokes, from one turn to the next on the same side of
        // the coil.
        const int pitches[] = {y0 + 45, y0 + 51, y0 + 22, y0 + 36, y0 + 9, y0 + 15};
        for (int y : pitches) line(dc, CX - 25, y, CX - 45, y);
        line(dc, CX + 70, yc - 15, CX + 70, yc);
        line(dc, CX - 35, y0 + 45, CX - 35, y0 + 51);
        line(dc, CX - 35, y0 + 22, CX - 35, y0 + 36);
        line(dc, CX - 35, y0 + 9, CX - 35, y0 + 15);
        // For type 104 the chain runs on past the coil by TH, and the last tick of this block
        // closes it.
        line(dc, CX + 55, y0, CX + 55, endView103 ? y1 : y1 + TH);
        if (endView103) line(dc, CX + 85, y0, CX + 85, y1);
        // The overall height adds TH at both ends: with TH 16 it is 55 + 32 = 87.
        line(dc, CX + 115, y0 - TH, CX + 115, y1 + TH);
        c.drawTick(dc, CX + 70, yc - 15);
        c.drawTick(dc, CX + 70, yc);
        for (int y : pitches) c.drawTick(dc, CX - 35, y);
        for (int y : {y0 + 42, y1, y0 + 15, y0}) c.drawTick(dc, CX + 55, y);
        if (endView103) {
            c.drawTick(dc, CX + 85, y0);
            c.drawTick(dc, CX + 85, y1);
        }
        c.drawTick(dc, CX + 115, y0 - TH);
        c.drawTick(dc, CX + 115, y1 + TH);
        if (!endView103) c.drawTick(dc, CX + 55, y1 + TH);
    }
    dc->SetBkMode(TRANSPARENT);
}

// The labels of the pitches and zones, in their drawing order.
void zoneLabels(std::vector<Label>& list, int CX, int y0, int TH) {
    // Appended after the labels already in the list, so these are painted later. D2 is centred on
    // its zone, whose middle lies near y0 + 28.
    list.insert(list.end(), {{u"C1", CX - 65, y0 + 42},
                             {u"C2", CX - 65, y0 + 22},
                             {u"C3", CX - 65, y0 + 6},
                             {u"D1", CX + 59, y0 + 41},
                             {u"D2", CX + 59, y0 + 28 - TH / 2},
                             {u"D3", CX + 59, y0 + 1}});
}

}  // namespace

void CTtBObr::drawShape103(CDC* dc) {
    using namespace radians;
    // With CY 90, y0 is 75 and y1 is 130.
    const int CX = cx, CY = cy, TH = textHeight, yc = yt + 10, y0 = CY - CY / 6, y1 = y0 + 55;
    // With CX 100 and yc 30, P1 falls at 78.35, 17.5 and is truncated to 78, 17. The labels are
    // placed from the truncated points, so they keep their distance from the marks.
    const double r = 15.0 + 10;
    // On a construction circle 10 outside the end view: P1 at 150°, P2 at 10°, P3 at −25°.
    const POINT p1 = P(CX - std::cos(k30) * r, yc - std::sin(k30) * r),
                p2 = P(CX + std::cos(k10) * r, yc - std::sin(k10) * r),
                p3 = P(CX + std::cos(k25) * r, yc + std::sin(k25) * r);
    drawCoil(*this, dc, yc, y0, true, {p1, p2, p3, {CX, yc}});
    // K1 stands twice, at the end view and at the coil, and neither entry has a name of its own,
    // so a variant naming K1 highlights both.
    std::vector<Label> labels = {{u"P1", p1.x - 20, p1.y},
                                 {u"P2", p2.x + 7, p2.y - 5},
                                 {u"P3", p3.x + 7, p3.y - 5},
                                 {u"P5", CX - 5, yc - TH + 2},
                                 {u"K1", CX - 45, yc + 2},
                                 {u"K1", CX + 17, y0 - TH + 20},
                                 {u"K2", CX + 5, y1 + 2},
                                 {u"K3", CX + 14, y0 - TH + 1},
                                 {u"A", CX + 77, yc - 13}};
    zoneLabels(labels, CX, y0, TH);
    labels.insert(labels.end(), {{u"D", CX + 88, y0 + 27 - TH / 2}, {u"H", CX + 118, y0 + 27 - TH / 2}});
    // Indices 7 to 13 repeat 0 to 6 with P1 P2 P3 K1 in place of P5 and A. Within each half the
    // zones come in the order D3, D1, D2, first with D and later with K3 and H; the fourth entry
    // has D and H without a zone.
    drawLabels(*this, dc, labels,
               {u"P5 A D3 D", u"P5 A D1 D", u"P5 A D2 D", u"P5 A D H", u"P5 K3 A D3 H", u"P5 K3 A D1 H",
                u"P5 K3 A D2 H", u"P1 P2 P3 K1 D3 D", u"P1 P2 P3 K1 D1 D", u"P1 P2 P3 K1 D2 D", u"P1 P2 P3 K1 D H",
                u"P1 P2 P3 K1 K3 D3 H", u"P1 P2 P3 K1 K3 D1 H", u"P1 P2 P3 K1 K3 D2 H"});
}

void CTtBObr::drawShape104(CDC* dc) {
    // CY / 3 is truncated before doubling: CY 101 gives 33, then 66, so yc is 167.
    const int CX = cx, CY = cy, TH = textHeight, yc = CY + 2 * (CY / 3), y0 = yt + CY / 5, y1 = y0 + 55;
    // Three marks lie at the lower end of the chain, y1 + TH, and P4 lies at the upper end, y0 -
    // TH. P5 is marked both there below the coil and at the circle centre, hence its two labels.
    drawCoil(*this, dc, yc, y0, false, {{CX - 25, y1 + TH}, {CX + 25, y1 + TH}, {CX - 10, y0 - TH}, {CX, yc}, {CX, y1 + TH}});
    std::vector<Label> labels = {{u"P1", CX - 45, y1 + 1},
                                 {u"P2", CX + 27, y1 + 1},
                                 {u"P4", CX - 30, y0 - TH + 1},
                                 {u"P5", CX - 5, yc - TH + 2},
                                 {u"P5", CX - 15, y1 + 2},
                                 {u"K1", CX - 45, yc - TH},
                                 {u"K1", CX + 17, y0 - TH + 20},
                                 {u"K2", CX + 59, y1 + 2},
                                 {u"K3", CX + 14, y0 - TH + 1},
                                 {u"A", CX + 77, yc - 14}};
    zoneLabels(labels, CX, y0, TH);
    // No D here, because drawCoil draws the full coil length for type 103 alone.
    labels.push_back({u"H", CX + 118, y0 + 27 - TH / 2});
    // Fourteen variants in runs of 3, 4, 4 and 3, with the zones again ordered D3, D1, D2. The two
    // middle runs, which include P4, end with an entry that has H in place of a zone.
    drawLabels(*this, dc, labels,
               {u"P5 A D3 H", u"P5 A D1 H", u"P5 A D2 H", u"P4 P5 A D3", u"P4 P5 A D1", u"P4 P5 A D2", u"P4 P5 A H",
                u"P4 P5 D3", u"P4 P5 D1", u"P4 P5 D2", u"P4 P5 H", u"P1 P2 K1 D3 H", u"P1 P2 K1 D1 H",
                u"P1 P2 K1 D2 H"});
}
