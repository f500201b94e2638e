// Pictures of the frames with a slanted top: on the left the legs joined to a raised top run by two 45°
// bends, with the slanted dimension along the left bend; on the right the bar as an inverted U (types 105
// and 106) or an inverted L (type 107) with its point marks and covers. Labels stand without a background.
#include "spatial_kit.h"

using namespace pictures;

namespace {

struct SlantedFrame {
    int CX, CY, L, B, TH, x1, x2, x3, x4, yt;
    // `top` is the height of the right view's top run.
    int top;
    Slant slant{};
    SlantedFrame(const CTtBObr& c, int rightTop) : CX(c.cx), CY(c.cy), L(c.xl), B(c.yb), TH(c.textHeight) {
        x1 = L + CX / 4;
        x2 = x1 + CX / 3;
        x3 = CX;
        x4 = CX + CX / 3;
        yt = c.yt + CY / 4;
        top = yt + rightTop;
    }

    void leftBar(CDC* dc) const {
        polyline(dc, {{x1, B - 20}, {x1, yt + 20}, {x1 + 20, yt}, {x2 + 20, yt}, {x2, yt + 20}, {x2, B - 20}});
    }

    // The left leg's height, the widths of both views and the slanted dimension of the left bend.
    void leftDimensions(CTtBObr& c, CDC* dc) {
        line(dc, x1 - 20, yt + 20, x1 - 20, B - 20);
        for (int x : {x1, x2, x3, x4}) line(dc, x, B - 15, x, B + 5);
        line(dc, x1 - 30, yt + 20, x1 - 5, yt + 20);
        line(dc, x1 - 30, B - 20, x1 - 5, B - 20);
        c.drawTick(dc, x1 - 20, yt + 20);
        c.drawTick(dc, x1 - 20, B - 20);
        line(dc, x1, B, x2, B);
        line(dc, x3, B, x4, B);
        for (int x : {x1, x2, x3, x4}) c.drawTick(dc, x, B);
        const OdGePoint2d s0 = at(x1, yt + 20), s1 = at(x1 + 20, yt);
        slant = slantDimension(c, dc, s0, s1, sideOffset(s1, s0, 20));
    }

    // The right view's height from its top run down to B − 40, its ends marked with steep ticks.
    void rightHeight(CTtBObr& c, CDC* dc) const {
        line(dc, x4 + 20, top, x4 + 45, top);
        line(dc, x4 + 20, B - 40, x4 + 45, B - 40);
        line(dc, x4 + 40, top, x4 + 40, B - 40);
        c.drawSteepTick(dc, x4 + 40, top);
        c.drawSteepTick(dc, x4 + 40, B - 40);
    }

    // Point marks P1 to P3 and the four covers of the inverted U.
    void uCovers(CTtBObr& c, CDC* dc) const {
        for (POINT p : {POINT{x3 - 20, top - 20}, POINT{x4 + 20, top - 20}, POINT{x3 + 20, B - 20}})
            c.drawPointMark(dc, p.x, p.y);
        c.drawDimensionHOpen(dc, x3, x3 - 20, top + 20);
        c.drawDimensionVOpen(dc, x3 + 20, top, top - 20);
        c.drawDimensionHOpen(dc, x4, x4 + 20, top + 20);
        c.drawDimensionVOpen(dc, x4 - 20, B - 40, B - 20);
    }

    Label slantLabel(const char16_t* text) const { return {text, pix(slant.q0.x), pix(slant.q0.y - TH - 5)}; }
    Label leftHeightLabel(const char16_t* text) const {
        return {text, x1 - 30, (yt + 20) + ((B - 20) - (yt + 20)) / 2 - TH / 2};
    }
    Label rightHeightLabel(const char16_t* text) const { return {text, x4 + 43, top + ((B - 40) - top) / 2 - TH / 2}; }
    Label leftWidthLabel(const char16_t* text) const { return {text, x1 + (x2 - x1) / 2, B - TH}; }
    Label rightWidthLabel(const char16_t* text) const { return {text, x3 + (x4 - x3) / 2, B - TH}; }
};

// Types 105 and 106: the right view an inverted U whose top stands `rightTop` below the slanted top run;
// they differ in that and in the letter of the right view's height.
void drawSlantedFrameAndU(CTtBObr& c, CDC* dc, int rightTop, const char16_t* rightHeight, bool heightFirst,
                          std::initializer_list<const char16_t*> variants) {
    SlantedFrame f(c, rightTop);
    {
        auto pen = barPen(dc, c);
        f.leftBar(dc);
        polyline(dc, {{f.x3, f.B - 40}, {f.x3, f.top}, {f.x4, f.top}, {f.x4, f.B - 40}});
    }
    {
        auto pen = dimensionPen(dc, c);
        f.leftDimensions(c, dc);
        f.uCovers(c, dc);
        f.rightHeight(c, dc);
        line(dc, f.x4 - 5, f.B - 40, f.x4 - 25, f.B - 40);
    }
    dc->SetBkMode(TRANSPARENT);
    const int x3 = f.x3, x4 = f.x4, top = f.top, B = f.B;
    std::vector<Label> labels = {{u"P1", x3 - 18, top - 18}, {u"P2", x4 + 22, top - 18}, {u"P3", x3 + 2, B - 38},
                                 {u"K1", x3 - 18, top},      {u"K2", x3 + 22, top - 18}, {u"K3", x4 + 2, top + 2},
                                 {u"K4", x4 - 18, B - 38}};
    if (heightFirst)
        labels.insert(labels.end(), {f.rightHeightLabel(rightHeight), f.slantLabel(u"A"), f.leftHeightLabel(u"B")});
    else
        labels.insert(labels.end(), {f.slantLabel(u"A"), f.leftHeightLabel(u"B"), f.rightHeightLabel(rightHeight)});
    labels.insert(labels.end(), {f.leftWidthLabel(u"C"), f.rightWidthLabel(u"C")});
    drawLabels(c, dc, labels, variants);
}

}  // namespace

void CTtBObr::drawShape105(CDC* dc) {
    drawSlantedFrameAndU(*this, dc, 20, u"A", true, {u"A C", u"K3 K4", u"K3 A", u"K4 C"});
}

void CTtBObr::drawShape106(CDC* dc) {
    drawSlantedFrameAndU(*this, dc, 0, u"B", false, {u"B C", u"K3 K4", u"K3 B", u"K4 C"});
}

void CTtBObr::drawShape107(CDC* dc) {
    SlantedFrame f(*this, 0);
    const int CY = f.CY, B = f.B, TH = f.TH, x3 = f.x3, x4 = f.x4, yt = f.yt;
    {
        auto pen = barPen(dc, *this);
        f.leftBar(dc);
        polyline(dc, {{x3, B - 40}, {x3, yt}, {x4, yt}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        f.leftDimensions(*this, dc);
        for (POINT p : {POINT{x3 - 20, yt - 20}, POINT{x4 + 20, yt - 20}, POINT{x3 + 20, B - 20}, POINT{x3 + 20, yt + 20},
                        POINT{x4 + 20, yt + 20}})
            drawPointMark(dc, p.x, p.y);
        drawDimensionHOpen(dc, x3, x3 - 20, yt + 20);
        drawDimensionVOpen(dc, x3 + 20, yt, yt - 20);
        // K3 at the height CY, whatever the top run.
        drawDimensionHOpen(dc, x4, x4 + 20, CY);
        drawDimensionVOpen(dc, x4 - 10, B - 40, B - 20);
        drawDimensionHOpen(dc, x3, x3 + 20, B - 50);
        drawDimensionVOpen(dc, x4 - 10, yt, yt + 20);
        f.rightHeight(*this, dc);
        line(dc, x4, CY - 5, x4, CY + 5);
        line(dc, x4 - 5, B - 40, x4 - 25, B - 40);
    }
    dc->SetBkMode(TRANSPARENT);
    drawLabels(*this, dc,
               {{u"P1", x3 - 18, yt - 18},
                {u"P2", x4 + 22, yt - 18},
                {u"P3", x3 + 2, B - 38},
                {u"P4", x3 + 22, yt + 22},
                {u"P5", x4 + 22, yt + 2},
                {u"K1", x3 - 18, yt},
                {u"K2", x3 + 22, yt - 18},
                {u"K3", x4 + 2, CY - TH},
                {u"K4", x4 - 8, B - 38},
                {u"K5", x3 + 2, B - 50 - TH},
                {u"K6", x4 - 8, yt + 2},
                f.slantLabel(u"A"),
                f.rightWidthLabel(u"A"),
                f.leftHeightLabel(u"B"),
                f.rightHeightLabel(u"B"),
                f.leftWidthLabel(u"C")},
               {u"P4 P5 K5 K6 A B", u"P4 P5 K3 K4 K5 K6", u"P1 P2 K1 K2 A B", u"P1 P2 K1 K2 K3 K4",
                u"P4 P5 K4 K5 K6 A", u"P4 P5 K3 K5 K6 B", u"P1 P2 K1 K2 K4 A", u"P1 P2 K1 K2 K3 B"});
}
