// The DIN bond-zone sketch: a member in elevation with the zones of bond zone I and II for members up to
// and above 550 mm, bar directions with their angle limits and the dimension texts of the zone limits.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EditDllApp.h"
#include "LengthDialogs.h"
#include "ui/gdi.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// The sketch's coordinates, all integer pixels as the layout gives them.
struct DinLayout {
    // W, H and th are the client size and the height of one text line, and the rest follows from
    // them. A client of 400 by 200 with th = 16 serves as the example below.
    int W, H, th;
    int L, T, R, B, w, h, a;
    int X1, X2, Y1, Y2, h2, m;
    int Xa, Xb, X5, X6, X8, X9, Yb, Ys;

    DinLayout(int width, int height, int textHeight) : W(width), H(height), th(textHeight)
    {
        // Each assignment uses results of the ones before it, so their order must stay. The
        // example gives the outline L = 40, T = 22, R = 380, B = 168 and the inner box X1 = 48, X2
        // = 372, Y1 = 40, Y2 = 152.
        L = W / 10, T = H / 9, R = W - W / 20, B = H - 2 * th;
        w = R - L, h = B - T, a = h / 8;
        X1 = L + 8, X2 = R - 8, Y1 = T + a, Y2 = B - th;
        h2 = Y2 - Y1, m = Y1 + h2 / 2;
        // Xa lies one inner box height plus 5 right of X1, and Xb about half that height back to
        // the left, so the border from (Xa, Y1) to (Xb, m) falls at about 45 degrees: from (165,
        // 40) to (112, 96) in the example.
        Xa = X1 + h2 + 5;
        Xb = Xa - (h2 - 5) / 2;
        X5 = L + w / 2;
        X6 = L + int(0.6 * w), X8 = L + int(0.8 * w), X9 = L + int(0.9 * w);
        Yb = T + h / 2 - th;
        Ys = H - (H - B) / 2;
    }
};

// A filled arrowhead 8 long and 8 wide with its apex at the point, pointing along (dx, dy).
void arrowhead(CDC& dc, POINT apex, double dx, double dy, COLORREF color)
{
    const double length = std::hypot(dx, dy);
    // Without a direction the divisions below would give NaN, which has no valid conversion to
    // LONG.
    if (length == 0) return;
    const double ux = dx / length, uy = dy / length;
    // The base corners lie 8 back and 4 to either side: an apex at (100, 50) pointing along (1, 0)
    // gives (92, 54) and (92, 46).
    const POINT points[] = {apex,
                            {LONG(apex.x - 8 * ux - 4 * uy), LONG(apex.y - 8 * uy + 4 * ux)},
                            {LONG(apex.x - 8 * ux + 4 * uy), LONG(apex.y - 8 * uy - 4 * ux)}};
    CPen pen(PS_SOLID, 1, color);
    CBrush brush;
    brush.CreateSolidBrush(color);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    ::Polygon(dc.GetSafeHdc(), points, 3);
    // GDI must not delete a pen or brush that is still selected, and both locals are destroyed on
    // return.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void text(CDC& dc, int x, int y, const std::u16string& s, COLORREF color)
{
    dc.SetTextColor(color);
    ::TextOutW(dc.GetSafeHdc(), x, y, s.c_str(), int(s.size()));
}

// The width holds for the font selected in dc at the time of the call.
int textWidth(CDC& dc, const std::u16string& s)
{
    SIZE size{};
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), s.c_str(), int(s.size()), &size);
    return size.cx;
}

// Inline markup: "__" an underscore, "_c" the next number of the list as a character, "_f1" the Symbol
// face, "_f0" the dialog font again; any other code is skipped. Each character advances by its own width.
void markupText(CDC& dc, int x, int y, const std::u16string& s, const std::vector<int>& list, HFONT dialogFont)
{
    // Non-null while the Symbol face is selected, so a repeated "_f1" or a stray "_f0" changes
    // nothing.
    HFONT symbol = nullptr;
    size_t next = 0;
    // Moves the parameter x itself, so the next character starts where this one ends, even across
    // a change of font.
    auto put = [&](char16_t c) {
        ::TextOutW(dc.GetSafeHdc(), x, y, &c, 1);
        SIZE size{};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), &c, 1, &size);
        x += size.cx;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'_') {
            put(s[i]);
            continue;
        }
        // A single underscore at the end of the string draws nothing.
        if (++i >= s.size()) break;
        if (s[i] == u'_') {
            put(u'_');
        } else if (s[i] == u'c') {
            if (next < list.size()) put(char16_t(list[next++]));
        } else if (s[i] == u'f' && i + 1 < s.size()) {
            // Exactly one digit belongs to the code: "_f00" switches back to the dialog font and
            // then draws a 0.
            const char16_t which = s[++i];
            if (which == u'1' && !symbol) {
                // Starting from the dialog font's description keeps its height and weight, and
                // only the face and character set change.
                LOGFONTW font{};
                ::GetObjectW(dialogFont ? dialogFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
                // Seven characters are the six letters and the terminating zero.
                std::char_traits<char16_t>::copy(font.lfFaceName, u"Symbol", 7);
                font.lfCharSet = SYMBOL_CHARSET;
                symbol = ::CreateFontIndirectW(&font);
                ::SelectObject(dc.GetSafeHdc(), symbol);
            } else if (which == u'0' && symbol) {
                ::SelectObject(dc.GetSafeHdc(), dialogFont ? dialogFont : ::GetStockObject(DEFAULT_GUI_FONT));
                ::DeleteObject(symbol);
                symbol = nullptr;
            }
        }
    }
    // A string may end while the Symbol face is still on. The other font is selected first because
    // a selected font must not be deleted.
    if (symbol) {
        ::SelectObject(dc.GetSafeHdc(), dialogFont ? dialogFont : ::GetStockObject(DEFAULT_GUI_FONT));
        ::DeleteObject(symbol);
    }
}

// An arc of the radius about the centre from 0 to 45 degrees (counter-clockwise on the screen), ending in an
// arrowhead, with its text beside the end.
void angleMark(CDC& dc, int cx, int cy, int radius, const std::u16string& label)
{
    // Screen y grows downwards, hence the minus: a radius of 40 ends the arc at (cx + 28, cy -
    // 28).
    const int ex = cx + int(radius * std::cos(kPi / 4)), ey = cy - int(radius * std::sin(kPi / 4));
    dc.Arc(cx - radius, cy - radius, cx + radius, cy + radius, cx + radius, cy, ex, ey);
    // Up and to the left is the tangent of a counter-clockwise arc at 45 degrees.
    arrowhead(dc, POINT{ex, ey}, -1, -1, RGB(0, 0, 0));
    text(dc, cx + radius + 2, ey - 2, label, RGB(0, 0, 0));
}
}  // namespace

BEGIN_MESSAGE_MAP(CDinView, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CDinView::CDinView() { scaleCaption = EditDbString(6002); }

CDinView::~CDinView()
{
    // The view owns the region, and computeHitAreas has already deleted the earlier ones.
    if (hitTriangle) ::DeleteObject(hitTriangle);
}

void CDinView::setViewType(int32_t value)
{
    viewType = value;
    // Before the window exists the value is just stored, and the first paint uses it.
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void CDinView::computeHitAreas(int w, int h, int th)
{
    const DinLayout d(w, h, th);
    // The areas come from the same layout as the drawing, so a click matches what is seen. In the
    // example hitA is (165, 40) to (244, 96) and hitB (244, 40) to (372, 79); the triangle fills
    // the slanted part between Xb and Xa.
    hitA = CRect(d.Xa, d.Y1, d.X6, d.m);
    hitB = CRect(d.X6, d.Y1, d.X2, d.Yb);
    if (hitTriangle) ::DeleteObject(hitTriangle);
    const POINT triangle[] = {{d.Xa, d.Y1}, {d.Xa, d.m}, {d.Xb, d.m}};
    hitTriangle = ::CreatePolygonRgn(triangle, 3, ALTERNATE);
}

bool CDinView::inZoneTwo(POINT p) const
{
    // The region is tested first because its creation can fail; the two rectangles still answer
    // then.
    return hitA.PtInRect(p) || hitB.PtInRect(p) || (hitTriangle && ::PtInRegion(hitTriangle, p.x, p.y));
}

void CDinView::OnLButtonDown(UINT, CPoint point)
{
    // Every point outside zone II counts as zone I, the margins and dimension texts included.
    viewType = inZoneTwo(point) ? 1 : 0;
    Invalidate(TRUE);
    // Notification code 0 is BN_CLICKED, so the parent sees an ordinary button click. It is posted
    // after viewType is set, so its handler finds the new choice.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CDinView::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    paint(dc, client.Width(), client.Height());
}

void CDinView::paint(CDC& dc, int W, int H)
{
    CWnd* parent = GetParent();
    // WM_GETFONT returns null for a dialog in the system font, and the stock GUI font stands in
    // then.
    HFONT font = parent ? reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT)) : nullptr;
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    // Measured after the font is selected, since the whole layout depends on this height.
    const int th = std::max<int>(1, [&] {
        SIZE s{};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), u"I", 1, &s);
        return int(s.cy);
    }());
    // Renewed at each paint, so the hit areas follow a change of size or font.
    computeHitAreas(W, H, th);
    const DinLayout d(W, H, th);
    const COLORREF black = RGB(0, 0, 0);
    // A viewType other than 0 or 1 leaves both zones in the plain colour.
    const COLORREF zone1 = viewType == 0 ? selectionColor : plainColor;
    const COLORREF zone2 = viewType == 1 ? selectionColor : plainColor;

    // GDI draws dotted and dash-dot pens only at width 1; a wider one would come out solid.
    CPen thin(PS_SOLID, 1, black), thick(PS_SOLID, 2, black), dotted(PS_DOT, 1, black), dashDot(PS_DASHDOT, 1, black);
    CPen thick1(PS_SOLID, 2, zone1), thick2(PS_SOLID, 2, zone2);
    CPen* oldPen = dc.SelectObject(&thin);
    ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);

    // 1. The frame.
    CBrush frame;
    frame.CreateSolidBrush(black);
    const RECT all{0, 0, W, H};
    ::FrameRect(dc.GetSafeHdc(), &all, static_cast<HBRUSH>(frame.GetSafeHandle()));

    // 2. The height dimension.
    const int xd = W / 16;
    line(dc, xd, d.T + d.a, xd, d.B - d.a);
    line(dc, xd - 4, d.T + d.a, xd + 4, d.T + d.a);
    line(dc, xd - 4, d.B - d.a, xd + 4, d.B - d.a);
    arrowhead(dc, POINT{xd, d.T + d.a}, 0, -1, black);
    arrowhead(dc, POINT{xd, d.B - d.a}, 0, 1, black);
    text(dc, xd - textWidth(dc, u"d") - 2, (d.T + d.B) / 2 - th / 2, u"d", black);

    // 3. The inner box's edges.
    line(dc, d.X1, d.Y1, d.X2, d.Y1);
    line(dc, d.X1, d.Y2, d.X2, d.Y2);

    // 4. The member outline with corners of radius 8: zone I from the top edge at Xa round to the right edge
    // at Yb, zone II from there back to Xa.
    constexpr int r = 8;
    dc.SelectObject(&thick1);
    line(dc, d.Xa, d.T, d.L + r, d.T);
    // Arc runs counter-clockwise from its first point to its second by default. The outline is
    // walked the same way round, so each corner starts where the previous line ended; swapping the
    // points would draw the other three quarters of the circle.
    dc.Arc(d.L, d.T, d.L + 2 * r, d.T + 2 * r, d.L + r, d.T, d.L, d.T + r);
    line(dc, d.L, d.T + r, d.L, d.B - r);
    dc.Arc(d.L, d.B - 2 * r, d.L + 2 * r, d.B, d.L, d.B - r, d.L + r, d.B);
    line(dc, d.L + r, d.B, d.R - r, d.B);
    dc.Arc(d.R - 2 * r, d.B - 2 * r, d.R, d.B, d.R - r, d.B, d.R, d.B - r);
    line(dc, d.R, d.B - r, d.R, d.Yb);
    dc.SelectObject(&thick2);
    line(dc, d.R, d.Yb, d.R, d.T + r);
    dc.Arc(d.R - 2 * r, d.T, d.R, d.T + 2 * r, d.R, d.T + r, d.R - r, d.T);
    line(dc, d.R - r, d.T, d.Xa, d.T);

    // 5. The inner box's sides, dotted.
    dc.SelectObject(&dotted);
    line(dc, d.X1, d.Y1, d.X1, d.Y2);
    line(dc, d.X2, d.Y1, d.X2, d.Y2);

    // 6. The zone limits on the outline.
    dc.SelectObject(&thin);
    line(dc, d.Xa, d.T - 6, d.Xa, d.T + 6);
    // The two apexes meet at the limit and each head lies on its own side: the one pointing right
    // has its body to the left, in zone I, and takes that zone's colour.
    arrowhead(dc, POINT{d.Xa, d.T}, 1, 0, zone1);
    arrowhead(dc, POINT{d.Xa, d.T}, -1, 0, zone2);
    line(dc, d.R - 6, d.Yb, d.R + 6, d.Yb);
    arrowhead(dc, POINT{d.R, d.Yb}, 0, 1, zone2);
    arrowhead(dc, POINT{d.R, d.Yb}, 0, -1, zone1);

    // 7. The scale line.
    line(dc, d.L + d.w / 16, d.Ys, d.R, d.Ys);
    for (int x : {d.Xb, d.X6}) {
        line(dc, x, d.Ys - 4, x, d.Ys + 4);
        arrowhead(dc, POINT{x, d.Ys}, 1, 0, black);
        arrowhead(dc, POINT{x, d.Ys}, -1, 0, black);
    }
    arrowhead(dc, POINT{d.R, d.Ys}, 1, 0, black);

    // 8. The zone borders inside the member.
    dc.SelectObject(&dotted);
    // These lines follow the edges of the hit areas: the slanted side of the triangle, the lower
    // edge at m as far as X6, and the lower edge at Yb from there to X2.
    line(dc, d.Xa, d.Y1, d.Xb, d.m);
    line(dc, d.Xb, d.m, d.Xb, d.Y2);
    dc.SelectObject(&dashDot);
    line(dc, d.Xb, d.m, d.X6, d.m);
    line(dc, d.X6, d.Y1, d.X6, d.Y2);
    line(dc, d.X6, d.Yb, d.X2, d.Yb);

    // 9. The bar directions.
    dc.SelectObject(&thick);
    const int fx = d.X1 + 5, fy = d.Y2 - 5, top = d.Y1 + d.h / 10;
    // The last bar of this fan is at exactly 45 degrees, as it runs h2 - 15 both across and up
    // from (fx, fy).
    for (POINT to : {POINT{fx, top}, POINT{fx + d.w / 20, top}, POINT{fx + d.w / 10, top},
                     POINT{d.X1 + d.h2 - 10, d.Y1 + 10}})
        line(dc, fx, fy, to.x, to.y);
    const int span = d.X2 - d.X1;
    for (POINT to : {POINT{d.Xb + int(0.3 * span), d.Y2 - 5}, POINT{d.Xb + int(0.3 * span), d.Y2 - 5 - d.h2 / 5},
                     POINT{d.Xb + int(0.25 * span), d.m}, POINT{d.Xb + (d.Y2 - 5 - (d.Y1 + 10)), d.Y1 + 10}})
        line(dc, d.Xb, d.Y2 - 5, to.x, to.y);
    // The drop of the last bar below is also its run to the left, which makes it 45 degrees: in
    // the example 79 both ways, from (312, 45) to (233, 124).
    const int down = (d.Y2 - d.h2 / 4) - (d.Y1 + 5);
    for (POINT to : {POINT{d.X6, d.Y1 + 5}, POINT{d.X6, d.Y1 + d.h2 / 4}, POINT{d.X6, d.m},
                     POINT{d.X8 - down, d.Y2 - d.h2 / 4}})
        line(dc, d.X8, d.Y1 + 5, to.x, to.y);

    // 10. The zone labels.
    dc.SelectObject(&thin);
    text(dc, d.L + (d.Xa - d.L) / 2, d.T - th, u"I", zone1);
    text(dc, d.X5, d.B - th, u"I", zone1);
    text(dc, d.L - textWidth(dc, u"I") - 2, (d.T + d.B) / 2 - th / 2, u"I", zone1);
    text(dc, d.R + 2, d.B - d.h / 4 - th, u"I", zone1);
    text(dc, d.L + 5 * (d.w / 8), d.T - th, u"II", zone2);
    text(dc, d.R + 2, d.T + d.h / 4 - th, u"II", zone2);

    // 11. The scale texts, the two limits on the button face.
    text(dc, 10, d.Ys - th / 2, std::u16string(u"d ") + scaleCaption.GetString(), black);
    ::SetBkMode(dc.GetSafeHdc(), OPAQUE);
    ::SetBkColor(dc.GetSafeHdc(), ::GetSysColor(COLOR_BTNFACE));
    // The opaque background set above blanks the scale line behind the two limit texts. markupText
    // sets no colour of its own, so it is set here.
    dc.SetTextColor(black);
    markupText(dc, d.L + d.w / 4, d.Ys - th / 2, u" d _f1_c_f0 550 mm ", {163}, font);
    text(dc, d.L + int(0.7 * d.w), d.Ys - th / 2, u" d > 550 mm ", black);
    ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);

    // 12. The angle marks.
    const int wide = textWidth(dc, u"<45\u00B0");
    angleMark(dc, d.Xb, d.m, 2 * wide, u"45\u00B0");
    angleMark(dc, d.Xa, d.m, wide, u"<45\u00B0");
    angleMark(dc, d.X8 - d.h2 / 2 + th + 8, d.m - th, wide, u"<45\u00B0");

    // 13. The left dimension.
    line(dc, d.X5, d.Y1, d.X5, d.Y2);
    // The outer heads point at the ends, and the two heads at m meet there and split the height
    // into an upper and a lower part.
    arrowhead(dc, POINT{d.X5, d.Y1}, 0, -1, black);
    arrowhead(dc, POINT{d.X5, d.Y2}, 0, 1, black);
    arrowhead(dc, POINT{d.X5, d.m}, 0, 1, black);
    arrowhead(dc, POINT{d.X5, d.m}, 0, -1, black);
    text(dc, d.X5 - textWidth(dc, u"(d-250)") - 2, d.Y1 + d.h2 / 4 - th / 2, u"(d-250)", black);
    dc.SetTextColor(black);
    markupText(dc, d.X5 + 3, d.Y1 + d.h2 / 8, u"_f1_c_f0300", {163}, font);
    markupText(dc, d.X5 + 3, d.Y1 + d.h2 / 8 + th, u"_f1_c_f00", {179}, font);
    markupText(dc, d.X5 + 3, d.m + d.h2 / 4 - th / 2, u"_f1_c_f0250", {163}, font);

    // 14. The right dimension.
    line(dc, d.X9, d.Y1, d.X9, d.Y2);
    arrowhead(dc, POINT{d.X9, d.Y1}, 0, -1, black);
    arrowhead(dc, POINT{d.X9, d.Y2}, 0, 1, black);
    // This dimension splits one text line above m, close to the level of Yb: 80 against 79 in the
    // example.
    arrowhead(dc, POINT{d.X9, d.m - th}, 0, 1, black);
    arrowhead(dc, POINT{d.X9, d.m - th}, 0, -1, black);
    text(dc, d.X9 + 3, d.Y1 + (d.m - th - d.Y1) / 2 - th / 2, u"300", black);
    text(dc, d.X9 - textWidth(dc, u"(d-300>250)") - 2, d.m + (d.Y2 - d.m) / 2 - th / 2, u"(d-300>250)", black);

    // 15. The previous pen and font.
    dc.SelectObject(oldPen);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}
