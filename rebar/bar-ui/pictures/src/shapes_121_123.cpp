// Pictures of the hairpin whose runs bend down into legs, types 121 to 123: the same oblique view on the
// left, and the view from above (121), from the end (122) or from the side (123). The bend radii are
// dotted in opaque mode, before any background colour is set, and the labels stand on their background.
#include <functional>

#include "spatial_kit.h"

using namespace pictures;

namespace {

struct BentRuns {
    CTtBObr& c;
    CDC* dc;
    int CX, CY, B, TH, xa, xk, y0, yb, xl, xr, rho;
    OdGeVector2d e20, e30;  // toward the lower right of the shift between the runs

    BentRuns(CTtBObr& control, CDC* d) : c(control), dc(d), CX(control.cx), CY(control.cy), B(control.yb), TH(control.textHeight) {
        xa = CX / 2 - CY / 2 + 5;
        xk = CX / 2 - 3;
        y0 = CY - 10;
        yb = y0 + CY / 2;
        xl = CX + 20;
        xr = CX + CY / 2 + 30;
        rho = (xr - xl) / 2;
        e20 = sideOffset(at(xa - 10, y0), at(xa + 10, y0 - 20), 20);
        e30 = sideOffset(at(xa - 10, y0), at(xa + 10, y0 - 20), 30);
    }

    // The oblique view's bar, then the right-hand figure's; the dotted radii; the dimensions of both; the
    // labels.
    void draw(const std::function<void()>& rightBar, const std::function<void()>& rightRadii,
              const std::function<void()>& rightDimensions, const std::vector<Label>& labels,
              std::initializer_list<const char16_t*> variants) {
        {
            auto pen = barPen(dc, c);
            line(dc, xa, y0, xk, y0);
            line(dc, xk + 16, y0 + 16, xk + 16, yb);
            arc(dc, xk - 16, y0, xk + 16, y0 + 32, {xk + 16, y0 + 16}, {xk, y0});
            line(dc, xa, y0 - 20, xk + 20, y0 - 20);
            line(dc, xk + 36, y0 - 4, xk + 36, yb - 20);
            arc(dc, xk + 4, y0 - 20, xk + 36, y0 + 12, {xk + 36, y0 - 4}, {xk + 20, y0 - 20});
            arc(dc, xa - 10, y0 - 20, xa + 10, y0, {xa, y0 - 20}, {xa, y0});
            rightBar();
        }
        {
            PenScope pen(dc, PS_DOT, 1, c.dimensionColor);
            line(dc, xk, y0, xk, y0 + 16);
            line(dc, xk, y0 + 16, xk + 16, y0 + 16);
            if (rightRadii) rightRadii();
        }
        {
            auto pen = dimensionPen(dc, c);
            line(dc, xk + 16, B - 20, xk + 16, B + 5);
            line(dc, xa - 10, B - 20, xa - 10, B + 5);
            line(dc, xa - 10, B, xk + 16, B);
            c.drawTick(dc, xa - 10, B);
            c.drawTick(dc, xk + 16, B);
            // B along the shift between the runs, 30 to its upper left.
            const OdGePoint2d z1 = at(xa - 10, y0), z2 = at(xa + 10, y0 - 20);
            polyline(dc, {P(z1 - e20), P(z1 - e30), P(z2 - e30), P(z2 - e20)});
            c.drawFlatTick(dc, pix((z1 - e30).x), pix((z1 - e30).y));
            c.drawFlatTick(dc, pix((z2 - e30).x), pix((z2 - e30).y));
            line(dc, xa - 30, y0, xa - 10, y0);
            line(dc, xa - 30, yb, xa - 10, yb);
            line(dc, xa - 20, y0, xa - 20, yb);
            c.drawTick(dc, xa - 20, y0);
            c.drawTick(dc, xa - 20, yb);
            c.drawDimensionH(dc, xk, xk + 16, yb, -1, -1, 0, 0);
            rightDimensions();
        }
        drawLabels(c, dc, labels, variants);
    }

    Label A() const { return {u"A", pix(xa + (CY / 2) / 2.0), B - TH}; }
    Label Bo() const { return {u"B", pix(xa - 10 - e30.x), pix(y0 - e30.y - TH - 5)}; }
    Label C() const { return {u"C", xa - 34, pix(y0 + (CY / 2) / 2.0 - TH / 2)}; }
    Label R() const { return {u"R", xk + 6, yb - TH}; }

    // A vertical dimension at xr + 40 from y1 to y2, its extension lines from xr + 30 to xr + 50.
    void height(int y1, int y2) const { c.drawDimensionV(dc, xr + 40, y1, y2, 10, 10, 10, 10); }
    // The width from xl to xr along the bottom, its extension lines down from yl and yr.
    void width(int yl, int yr) const { bottomWidth(c, dc, xl, yl, xr, yr, B); }
    void marks(std::initializer_list<POINT> points) const {
        for (POINT p : points) c.drawPointMark(dc, p.x, p.y);
    }
};

}  // namespace

void CTtBObr::drawShape121(CDC* dc) {
    BentRuns v(*this, dc);
    const int xl = v.xl, xr = v.xr, rho = v.rho, yb = v.yb, ys = v.CY - 10, TH = v.TH;
    v.draw(
        [&] {
            // One pixel less high than wide where xr − xl is odd.
            arc(dc, xl, ys - rho, xr, ys + rho, {xr, ys}, {xl, ys});
            line(dc, xl, yb, xl, ys);
            line(dc, xr, yb, xr, ys);
        },
        {},
        [&] {
            v.marks({{xl - 20, ys - rho - 20}, {xr + 20, ys - rho - 20}, {pix(xl + rho / 2.0), yb + 20}, {xl - 20, ys},
                     {xr + 20, ys}});
            drawDimensionVOpen(dc, xr - 20, ys - rho, ys - rho - 20);
            drawDimensionHOpen(dc, xl, xl - 20, yb - 10);
            drawDimensionHOpen(dc, xr, xr + 20, yb - 10);
            drawDimensionVOpen(dc, xr + 20, yb, yb + 20);
            drawDimensionV(dc, xr + 40, ys - rho, yb, -1, -1, 40, -1);
            v.width(yb + 25, yb + 25);
        },
        {{u"P1", xl - 18, ys - rho - 18},
         {u"P2", xr + 22, ys - rho - 18},
         {u"P3", pix(xl + rho / 2.0 + 2), yb + 20 - TH},
         {u"P4", xl - 18, ys - TH - 2},
         {u"P5", xr + 2, ys - TH - 2},
         {u"K1", xr - 18, ys - rho - 18},
         {u"K2", xl - 18, yb - TH - 10},
         {u"K3", xr + 2, yb - TH - 10},
         {u"K4", xr + 22, yb + 2},
         v.A(),
         {u"A", xr + 43, v.CY - TH / 2},
         v.Bo(),
         {u"B", xl + rho, v.B - TH},
         v.C(),
         v.R()},
        {u"P4 P5 A B", u"P4 P5 K3 A", u"P1 P2 K1 A B", u"P1 P2 K1 K3 A", u"P4 P5 K3 K4", u"P1 P2 K1 K3 K4"});
}

void CTtBObr::drawShape122(CDC* dc) {
    BentRuns v(*this, dc);
    const int xl = v.xl, xr = v.xr, TH = v.TH, top = v.CY - 30, ye = v.CY + v.CY / 2 - 12;
    v.draw([&] { polyline(dc, {{xl, ye}, {xl, top}, {xr, top}, {xr, ye}}); }, {},
           [&] {
               v.marks({{xl - 20, top - 20}, {xr + 20, top - 20}, {xl + 10, ye + 20}});
               drawDimensionVOpen(dc, xr - 20, top, top - 20);
               drawDimensionHOpen(dc, xl, xl - 20, top + 10);
               drawDimensionHOpen(dc, xr, xr + 20, top + 10);
               drawDimensionV(dc, xr - 22, ye, ye + 20, -1, -1, -1, -1);
               v.height(top, ye);
               v.width(ye + 5, ye + 5);
           },
           {{u"P1", xl - 13, top - 25},
            {u"P2", xr + 27, top - 25},
            {u"P3", xl + 2, ye + 2},
            {u"K1", xr - 18, top - 18},
            {u"K2", xl - 18, top + 10 - TH},
            {u"K3", xr + 2, top + 10 - TH},
            {u"K4", xr - 20, ye + 2},
            v.A(),
            v.Bo(),
            {u"B", xl + v.rho, v.B - TH + 2},
            v.C(),
            {u"C", xr + 43, top + (ye - top) / 2 - TH / 2},
            v.R()},
           {u"B C", u"K4 B", u"K3 K4", u"K3 C"});
}

void CTtBObr::drawShape123(CDC* dc) {
    BentRuns v(*this, dc);
    const int xl = v.xl, xr = v.xr, TH = v.TH, CY = v.CY, top = CY - 30, ye = CY + 10;
    v.draw(
        [&] {
            line(dc, xl, top, xr - 16, top);
            line(dc, xr, top + 16, xr, ye);
            arc(dc, xr - 32, top, xr, top + 32, {xr, top + 16}, {xr - 16, top});
        },
        [&] {
            line(dc, xr - 16, top, xr - 16, top + 16);
            line(dc, xr - 16, top + 16, xr, top + 16);
        },
        [&] {
            v.marks({{xl - 20, top - 20}, {xr + 20, top - 20}, {xr - 10, ye + 20}});
            drawDimensionVOpen(dc, xl + 20, top, top - 20);
            drawDimensionHOpen(dc, xl, xl - 20, top + 10);
            drawDimensionHOpen(dc, xr, xr + 20, CY);
            drawDimensionV(dc, xl + 20, ye, ye + 20, 20, 20, -1, -1);
            drawDimensionH(dc, xr - 16, xr, CY + 5, -1, 3, 0, 0);
            line(dc, xl, top + 5, xl, top + 15);
            v.height(top, ye);
            v.width(ye + 20, ye + 30);
        },
        {{u"P1", xl - 18, top - 20 - TH},
         {u"P2", xr + 22, top - 20 - TH},
         {u"P3", xr - 8, ye + 5},
         // K1 stands at the right end of the run, away from its dimension line.
         {u"K1", xr - 18, top - 18},
         {u"K2", xl - 18, top + 10 - TH},
         {u"K3", xr + 2, CY - TH},
         {u"K4", xl, ye + 2},
         v.A(),
         {u"A", xl + v.rho, v.B - TH},
         v.Bo(),
         v.C(),
         {u"C", xr + 43, CY - 10 - TH / 2},
         v.R(),
         {u"R", xr - 12, CY + 5 - TH}},
        {u"A C", u"K4 A", u"K3 K4", u"K3 C"});
}
