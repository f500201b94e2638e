// Pictures of the open link with hooked feet: beside it a stepped bar (type 100), a second view of the link
// (type 101) or an inverted T (type 102). Labels stand without a background, so a highlight only recolours.
#include <functional>

#include "spatial_kit.h"

using namespace pictures;

namespace {

struct HookedLink {
    int CX, CY, L, T, B, TH;
    int x0, xa, xb, xm1, xr, xm2;
    explicit HookedLink(const CTtBObr& c) : CX(c.cx), CY(c.cy), L(c.xl), T(c.yt), B(c.yb), TH(c.textHeight) {
        x0 = CX - CX / 2;
        xa = x0 + 30;
        xb = xa + CX / 4;
        xm1 = xa + (xb - xa) / 2;
        xr = CX + CX / 3 + 20;
        xm2 = xr + (CX / 4) / 2;
    }

    void bar(CDC* dc) const {
        polyline(dc, {{x0, CY + 20}, {xa, CY}, {xa, T + 20}, {xb, T + 30}, {xb, CY}, {xb + 30, CY - 20}});
    }

    // The width A, the left leg B and the slanted C along the right hook; `joining` is drawn after the
    // extension lines of B and before the ticks.
    void dimensions(CTtBObr& c, CDC* dc, const std::function<void()>& joining = {}) const {
        line(dc, xa, CY + 10, xa, B + 5);
        line(dc, xb, CY + 10, xb, B + 5);
        line(dc, xa, B, xb, B);
        line(dc, L + 40, CY, L + 40, T + 20);
        line(dc, L + 10, T + 20, xa - 5, T + 20);
        line(dc, L + 10, CY, xa - 5, CY);
        if (joining) joining();
        c.drawTick(dc, xa, B);
        c.drawTick(dc, xb, B);
        c.drawTick(dc, L + 40, T + 20);
        c.drawTick(dc, L + 40, CY);
        const OdGePoint2d h0 = at(xb, CY), h1 = at(xb + 30, CY - 20);
        slantDimension(c, dc, h0, h1, sideOffset(h0, h1, 20));
    }

    void labels(std::vector<Label>& list) const {
        const int mB = (T + 20) + (CY - (T + 20)) / 2;
        list.push_back({u"A", xm1, B - TH});
        list.push_back({u"B", L + 42, mB - TH / 2});
        list.push_back({u"C", xb + 20, CY - 10});
    }

    // The covers K1 below the foot level and K2 above the top of the left leg.
    void covers(CTtBObr& c, CDC* dc) const {
        c.drawDimensionVOpen(dc, L + 20, CY, CY + 20);
        c.drawDimensionVOpen(dc, L + 20, T + 20, T);
    }
};

}  // namespace

void CTtBObr::drawShape100(CDC* dc) {
    const HookedLink k(*this);
    {
        auto pen = barPen(dc, *this);
        k.bar(dc);
        polyline(dc, {{k.xr, k.CY + k.CY / 2}, {k.xr, k.CY}, {k.xr + k.CX / 4, k.CY}, {k.xr + k.CX / 4, k.CY - k.CY / 2}});
        // The cross goes with the bar: 2 wide, in the bar colour.
        drawCrossMark(dc, k.xm2, k.CY);
    }
    {
        auto pen = dimensionPen(dc, *this);
        k.dimensions(*this, dc);
    }
    dc->SetBkMode(TRANSPARENT);
    std::vector<Label> labels = {{u"P", k.xm2, k.CY + 10}};
    k.labels(labels);
    drawLabels(*this, dc, labels, {});
}

void CTtBObr::drawShape101(CDC* dc) {
    const HookedLink k(*this);
    const int CY = k.CY, T = k.T;
    {
        auto pen = barPen(dc, *this);
        k.bar(dc);
        polyline(dc, {{k.xr, CY}, {k.xr, T + 20}, {k.xr + k.CX / 4, T + 20}, {k.xr + k.CX / 4, CY}});
    }
    {
        auto pen = dimensionPen(dc, *this);
        for (POINT p : {POINT{k.xm1, CY + 20}, POINT{k.xm1, T}, POINT{k.xm2, CY + 20}, POINT{k.xm2, T}})
            drawPointMark(dc, p.x, p.y);
        k.covers(*this, dc);
        k.dimensions(*this, dc, [&] {
            line(dc, k.xb + 5, T, k.xr - 5, T);
            line(dc, k.xb + 5, CY + 20, k.xr - 5, CY + 20);
        });
    }
    // The axes of both views, their gaps left unpainted.
    dc->SetBkMode(TRANSPARENT);
    {
        PenScope pen(dc, PS_DASHDOT, 1, dimensionColor);
        line(dc, k.xm1, T, k.xm1, CY + 20);
        line(dc, k.xm2, T, k.xm2, CY + 20);
    }
    std::vector<Label> labels = {{u"P1", k.xm1 + 2, CY + 22}, {u"P1", k.xm2 + 2, CY + 22}, {u"P2", k.xm1 + 2, T + 2},
                                 {u"P2", k.xm2 + 2, T + 2},   {u"K1", k.L + 22, CY + 2},   {u"K2", k.L + 22, T + 2}};
    k.labels(labels);
    drawLabels(*this, dc, labels, {u"B", u"K2", u"K1"});
}

void CTtBObr::drawShape102(CDC* dc) {
    const HookedLink k(*this);
    const int CY = k.CY, T = k.T;
    {
        auto pen = barPen(dc, *this);
        k.bar(dc);
        line(dc, k.xr, CY, k.xr + k.CX / 4, CY);
        line(dc, k.xm2, CY, k.xm2, T + 20);
    }
    {
        auto pen = dimensionPen(dc, *this);
        drawPointMark(dc, k.xm2, CY + 20);
        drawPointMark(dc, k.xm2, T);
        k.covers(*this, dc);
        k.dimensions(*this, dc);
    }
    dc->SetBkMode(TRANSPARENT);
    std::vector<Label> labels = {
        {u"P1", k.xm2 + 2, CY + 22}, {u"P2", k.xm2 + 2, T + 2}, {u"K1", k.L + 22, CY + 2}, {u"K2", k.L + 22, T + 2}};
    k.labels(labels);
    drawLabels(*this, dc, labels, {u"B", u"K2", u"K1"});
}
