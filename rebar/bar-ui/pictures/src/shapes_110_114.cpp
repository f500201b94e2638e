// Pictures of the bars with two hanging legs, types 110 to 114: on the left an oblique sketch whose arms are
// joined by a 45° member (110, 111) or a 180° bend (112 to 114), its legs swung up dotted; on the right a
// portal (110, 113), a hook (111, 114) or an arch (112). Dotted strokes come before the dimensions, and the
// labels stand without a background.
#include "spatial_kit.h"

using namespace pictures;

namespace {

enum class Join { Member, Bend };
enum class Right { Portal, Hook, Arch };

struct HangingLegs {
    CTtBObr& c;
    CDC* dc;
    int CX, CY, B, TH, r, fx, fy, kx, ky, g, h, w;
    Join join;
    Right right;
    // The ends of the left view's dimension B: along the member, or beside the bend's square.
    OdGePoint2d b0, b1;
    Label leftA, leftB, leftC;

    HangingLegs(CTtBObr& control, CDC* d, Join j, Right rv)
        : c(control), dc(d), CX(control.cx), CY(control.cy), B(control.yb), TH(control.textHeight), join(j), right(rv) {
        r = CY / 2;
        fy = CY - 10;
        fx = CX / 2 + (join == Join::Member ? 0 : 5);
        kx = fx + 20;
        ky = fy - 20;
        g = CX + 20;
        h = g + r + 10;
        w = (h - g) / 2;
        if (join == Join::Member) {
            b0 = at(fx - r, fy) - side(20);
            b1 = at(kx - r, ky) - side(20);
        } else {
            b0 = at(fx - r - 10, fy) - side(30);
            b1 = at(fx - r + 10, fy - 20) - side(30);
        }
        leftA = {u"A", pix(fx - r / 2.0), B - TH};
        leftB = {u"B", pix(b0.x), pix(b0.y - TH - 5)};
        leftC = {u"C", fx - r - 34, pix(fy + r / 2.0 - TH / 2)};
    }

    // The member's direction turned a quarter, toward its lower right, and scaled; its dimension B stands
    // the other way off.
    OdGeVector2d side(double length) const { return sideOffset(at(fx, fy), at(kx, ky), length); }

    void draw(const std::vector<Label>& labels, std::initializer_list<const char16_t*> variants) {
        {
            auto pen = barPen(dc, c);
            polyline(dc, {{fx, fy + r}, {fx, fy}, {fx - r, fy}});
            if (join == Join::Member) {
                polyline(dc, {{fx - r, fy}, {kx - r, ky}, {kx, ky}, {kx, ky + r}});
            } else {
                polyline(dc, {{fx - r, fy - 20}, {kx, ky}, {kx, ky + r}});
                arc(dc, fx - r - 10, fy - 20, fx - r + 10, fy, {fx - r, fy - 20}, {fx - r, fy});
            }
            rightBar();
        }
        dc->SetBkMode(TRANSPARENT);
        {
            PenScope pen(dc, PS_DOT, 1, c.barColor);
            line(dc, fx, fy, fx + r, fy);
            line(dc, kx, ky, kx + r, ky);
            line(dc, fx, fy + 1, fx + r, fy + 1);
            line(dc, kx, ky + 1, kx + r, ky + 1);
            if (right == Right::Arch)
                for (int x : {g, g - 1, h, h - 1}) line(dc, x, fy + 20, x, fy + 20 + r);
        }
        {
            PenScope pen(dc, PS_DOT, 1, c.dimensionColor);
            arc(dc, fx - r, fy - r, fx + r, fy + r, {fx, fy + r}, {fx + r, fy});
            arc(dc, kx - r, ky - r, kx + r, ky + r, {kx, ky + r}, {kx + r, ky});
        }
        {
            auto pen = dimensionPen(dc, c);
            line(dc, fx, B - 20, fx, B + 5);
            line(dc, fx - r, B - 20, fx - r, B + 5);
            line(dc, fx - r, B, fx, B);
            c.drawTick(dc, fx - r, B);
            c.drawTick(dc, fx, B);
            if (join == Join::Member) {
                polyline(dc, {{fx - r, fy}, P(b0), P(b1), {kx - r, ky}});
            } else {
                // Extension lines from 20 to 30 off the corners of the bend's square.
                const OdGeVector2d e20 = side(20);
                polyline(dc, {P(at(fx - r - 10, fy) - e20), P(b0), P(b1), P(at(fx - r + 10, fy - 20) - e20)});
            }
            c.drawFlatTick(dc, pix(b0.x), pix(b0.y));
            c.drawFlatTick(dc, pix(b1.x), pix(b1.y));
            const int m = fx - r - 20;
            line(dc, m - 10, fy, m + 10, fy);
            line(dc, m - 10, fy + r, m + 10, fy + r);
            line(dc, m, fy, m, fy + r);
            c.drawTick(dc, m, fy);
            c.drawTick(dc, m, fy + r);
            rightDimensions();
        }
        drawLabels(c, dc, labels, variants);
    }

    void rightBar() const {
        if (right == Right::Portal) polyline(dc, {{g, fy + r}, {g, ky}, {h, ky}, {h, fy + r}});
        if (right == Right::Hook) polyline(dc, {{g, ky}, {h, ky}, {h, fy + 20}});
        if (right == Right::Arch) {
            // One pixel flatter than wide where h − g is odd.
            arc(dc, g, fy - w, h, fy + w, {h, fy}, {g, fy});
            line(dc, g, fy + 20, g, fy);
            line(dc, h, fy + 20, h, fy);
        }
    }

    // A vertical dimension at h + 40 from y1 to y2, its extension lines from h + 30 to h + 50.
    void height(int y1, int y2) const { c.drawDimensionV(dc, h + 40, y1, y2, 10, 10, 10, 10); }
    // The width from g to h along the bottom, its extension lines down from fromG and fromH.
    void width(int fromG, int fromH) const { bottomWidth(c, dc, g, fromG, h, fromH, B); }

    void rightDimensions() const {
        if (right == Right::Portal) {
            for (POINT p : {POINT{g - 20, ky - 20}, POINT{h + 20, ky - 20}, POINT{g + 10, fy + r - 10}})
                c.drawPointMark(dc, p.x, p.y);
            c.drawDimensionHOpen(dc, g, g - 20, ky + 10);
            c.drawDimensionVOpen(dc, h - 20, ky, ky - 20);
            c.drawDimensionHOpen(dc, h, h + 20, ky + 10);
            height(ky, fy + r);
            width(fy + r + 5, fy + r + 5);
        } else if (right == Right::Hook) {
            for (POINT p : {POINT{h, ky - 20}, POINT{h, fy + 20 + TH}, POINT{g - 20, ky + 30}}) c.drawPointMark(dc, p.x, p.y);
            c.drawDimensionVOpen(dc, g + 20, ky, ky - 20);
            c.drawDimensionHOpen(dc, g, g - 20, ky + 10);
            line(dc, g, ky + 5, g, ky + 15);
            height(ky, fy + 20);
            width(fy + 40, fy + 50);
        } else {
            for (POINT p : {POINT{g - 20, fy + 20}, POINT{h + 20, fy + 20}, POINT{g + 10, fy - w - 20}})
                c.drawPointMark(dc, p.x, p.y);
            c.drawDimensionHOpen(dc, g, g - 20, fy + 10);
            c.drawDimensionVOpen(dc, h - 20, fy - w, fy - w - 20);
            c.drawDimensionHOpen(dc, h, h + 20, fy + 10);
            // The chain of the legs and their dotted continuation, its last part drawn after the width.
            line(dc, h + 40, fy, h + 40, fy + 20 + r);
            line(dc, h + 30, fy, h + 50, fy);
            line(dc, h + 30, fy + 20, h + 50, fy + 20);
            c.drawTick(dc, h + 40, fy);
            c.drawTick(dc, h + 40, fy + 20);
            width(fy + 25 + r, fy + 25 + r);
            line(dc, h + 30, fy + 20 + r, h + 50, fy + 20 + r);
            c.drawTick(dc, h + 40, fy + 20 + r);
        }
    }
};

void drawPortal(CTtBObr& c, CDC* dc, Join join) {
    HangingLegs v(c, dc, join, Right::Portal);
    const int g = v.g, h = v.h, ky = v.ky, fy = v.fy, r = v.r, TH = v.TH;
    v.draw({{u"P1", g - 13, ky - 25},
            {u"P2", h + 27, ky - 25},
            {u"P3", g + 12, fy + r - 8},
            {u"K1", g - 18, ky + 10 - TH},
            {u"K2", h - 18, ky - 18},
            {u"K3", h + 2, ky + 10 - TH},
            v.leftA,
            v.leftB,
            {u"B", g + (h - g) / 2, v.B - TH},
            v.leftC,
            {u"C", h + 43, ky + (fy + r - ky) / 2 - TH / 2}},
           {u"B", u"K2 K3", u"K3", u"K2 B"});
}

void drawHook(CTtBObr& c, CDC* dc, Join join) {
    HangingLegs v(c, dc, join, Right::Hook);
    const int g = v.g, h = v.h, ky = v.ky, fy = v.fy, TH = v.TH;
    v.draw({{u"P1", h + 7, ky - 25},
            {u"P2", h + 2, fy + 22 + TH},
            {u"P3", g - 18, ky + 32},
            {u"K1", h - 18, ky - 18},
            {u"K2", g - 18, ky + 10 - TH},
            v.leftA,
            {u"A", g + (h - g) / 2, v.B - TH},
            v.leftB,
            v.leftC,
            {u"C", h + 43, ky + 20 - TH / 2}},
           {u"A", u"K2"});
}

}  // namespace

void CTtBObr::drawShape110(CDC* dc) { drawPortal(*this, dc, Join::Member); }
void CTtBObr::drawShape111(CDC* dc) { drawHook(*this, dc, Join::Member); }

void CTtBObr::drawShape112(CDC* dc) {
    HangingLegs v(*this, dc, Join::Bend, Right::Arch);
    const int g = v.g, h = v.h, w = v.w, fy = v.fy, r = v.r, TH = v.TH;
    v.draw({{u"P1", g - 18, fy + 22},
            {u"P2", h + 2, fy + 22},
            {u"P3", g + 2, fy - w - 13},
            {u"K1", g - 18, fy + 10 - TH},
            {u"K2", h - 18, fy - w - 18},
            {u"K3", h + 2, fy + 10 - TH},
            v.leftA,
            {u"A", h + 43, fy + 10 - TH / 2},
            v.leftB,
            {u"B", g + w, v.B - TH},
            v.leftC,
            {u"C", h + 43, pix(fy + 20 + r / 2.0 - TH / 2)}},
           {u"A B", u"K2 K3", u"K3 A", u"K2 B"});
}

void CTtBObr::drawShape113(CDC* dc) { drawPortal(*this, dc, Join::Bend); }
void CTtBObr::drawShape114(CDC* dc) { drawHook(*this, dc, Join::Bend); }
