/*
 * Paints the small preview pictures of the bar settings: bar symbols and projections, a bar line
 * of a given width, and the numbered circle and box marks with their leaders. Colours are looked
 * up once, when a preview is built, and the erase handlers fill the background before the paint
 * handlers draw on it. The bar symbol preview also takes mouse presses, changes its own style or
 * flag and can tell an owner. The marks instead keep pointers to the caller's values, read them at
 * every paint and scale the drawing to fit the control.
 */
#include "BarPreviews.h"

#include <algorithm>
#include <cmath>

#include "CallFunctions.h"
#include "LayerColours.h"
#include "TZConcreteLayer.h"
#include "ui/gdi.h"

namespace bar_previews {

COLORREF LayerColour(uint16_t group) { return KeyWordColour(group); }

COLORREF Background() { return DrawingBackground(); }

}  // namespace bar_previews

namespace {
// Shared by the erase handlers of all the previews. It covers the whole client area, so the paint
// handlers need not clear anything from the previous picture.
void FillBackground(CWnd& window, CDC* dc, COLORREF colour)
{
    CRect client;
    window.GetClientRect(&client);
    dc->FillSolidRect(&client, colour);
}
}  // namespace

// ---------------------------------------------------------------- BarInCutSld

// A press acts; releases, double clicks and the other buttons are swallowed, so the button never reports
// a click to its parent.
BEGIN_MESSAGE_MAP(BarInCutSld, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ORVA_AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_LBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDBLCLK, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, return TRUE;)
END_MESSAGE_MAP()

BarInCutSld::BarInCutSld(bool frame, CWnd* owner)
    : m_background(bar_previews::Background()), m_colour(bar_previews::LayerColour(bar_previews::kBar)),
      m_frame(frame), m_owner(owner)
{
}

BarInCutSld::~BarInCutSld() = default;

void BarInCutSld::setParams(int32_t style, int32_t mode, int32_t flag, CWnd* owner)
{
    m_style = style;
    m_mode = mode;
    m_flag = flag;
    m_owner = owner;
    // The pages set the parameters in their constructors, before the control has a window, so a
    // repaint is asked for only once there is one.
    if (m_hWnd) Invalidate();
}

void BarInCutSld::setStyle(int32_t style)
{
    m_style = style;
    if (m_hWnd) Invalidate();
}

BOOL BarInCutSld::OnEraseBkgnd(CDC* dc)
{
    FillBackground(*this, dc, m_background);
    return TRUE;
}

// Draws one bar symbol of radius r around (x, y) with the pen and brush the caller has selected.
// Style 0 is an open circle, 1 a filled one, 2 a cross and 3 a cross inside a circle; other values
// draw nothing. An Arc whose start and end points are equal is a full circle and, unlike Ellipse,
// is not filled.
void BarInCutSld::symbol(CDC& dc, int x, int y, int r) const
{
    switch (m_style) {
    case 0: dc.Arc(x - r, y - r, x + r, y + r, x + r, y, x + r, y); break;
    case 1: dc.Ellipse(x - r, y - r, x + r, y + r); break;
    case 2:
    case 3:
        dc.MoveTo(x - r, y);
        dc.LineTo(x + r, y);
        dc.MoveTo(x, y - r);
        dc.LineTo(x, y + r);
        if (m_style == 3) dc.Arc(x - r, y - r, x + r, y + r, x + r, y, x + r, y);
        break;
    default: break;
    }
}

void BarInCutSld::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // In mode 2 a press has an effect only with style 0, so the raised frame is left out for the
    // other styles there.
    if (m_frame && !(m_mode == 2 && m_style != 0)) {
        const CRect outer(0, 0, w, h), inner(1, 1, w - 1, h - 1);
        dc.Draw3dRect(&outer, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        dc.Draw3dRect(&inner, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
    // All distances are multiples of r, which is an eighth of the height in whole pixels. A
    // control 80 high gives r = 10, one 87 high also 10, because 87 / 4 is 21 and half of that is
    // 10.
    const int r = (h / 4) / 2, cx = w / 2, cy = h / 2;
    // The grey colour comes from the window's enabled state, so whoever enables or disables a
    // preview also has to invalidate it.
    const COLORREF colour = IsWindowEnabled() ? m_colour : kDisabled;
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    CPen* previousPen = dc.SelectObject(&pen);
    CBrush* previousBrush = dc.SelectObject(&brush);
    switch (m_mode) {
    case 0: symbol(dc, cx, cy, r); break;
    case 1:
        symbol(dc, 2 * r, h - 2 * r, r);
        symbol(dc, w - 2 * r, 2 * r, r);
        symbol(dc, w - 2 * r, h - 2 * r, r);
        break;
    case 2:
        // Two vertical edges, one r to each side of the centre. With h = 80 and r = 10 they run
        // from y = 20 to y = 60, which leaves room for the symbols or the rounded ends centred on
        // those heights.
        for (int x : {cx - r, cx + r}) {
            dc.MoveTo(x, 2 * r);
            dc.LineTo(x, h - 2 * r);
        }
        // For style 0 the flag chooses the ends: 1 gives full circles, 0 the half circles below.
        // The other styles draw their symbol whatever the flag is.
        if (m_style != 0 || m_flag == 1) {
            symbol(dc, cx, 2 * r, r);
            symbol(dc, cx, h - 2 * r, r);
        }
        if (m_style == 1) dc.FillSolidRect(cx - r, 2 * r, 2 * r, h - 4 * r, colour);
        // Arc runs counterclockwise by default. From the right point to the left it gives the
        // upper half circle, and from left to right the lower one, so the two edges become a
        // closed long shape. Style 2 gets these ends around its crosses too.
        if ((m_flag == 0 && m_style == 0) || m_style == 2) {
            dc.Arc(cx - r, r, cx + r, 3 * r, cx + r, 2 * r, cx - r, 2 * r);
            dc.Arc(cx - r, h - 3 * r, cx + r, h - r, cx - r, h - 2 * r, cx + r, h - 2 * r);
        }
        break;
    // Three corners get a symbol and the upper right one an arrow head with its tip at (w - 2r,
    // r). The two vertical lines join the arrow and the upper left symbol to the symbols below
    // them. Flag 0 draws these lines dotted, any other value solid.
    case 3: {
        symbol(dc, 2 * r, h - 2 * r, r);
        symbol(dc, 2 * r, 2 * r, r);
        symbol(dc, w - 2 * r, h - 2 * r, r);
        const POINT arrow[3] = {{w - 3 * r, 3 * r}, {w - 2 * r, r}, {w - r, 3 * r}};
        ::Polyline(dc.GetSafeHdc(), arrow, 3);
        dc.SetBkMode(TRANSPARENT);
        CPen dotted(PS_DOT, 1, colour);
        if (m_flag == 0) dc.SelectObject(&dotted);
        dc.MoveTo(w - 2 * r, r);
        dc.LineTo(w - 2 * r, h - 3 * r);
        dc.MoveTo(2 * r, 3 * r);
        dc.LineTo(2 * r, h - 3 * r);
        // The dotted pen is local to this case, so the solid pen goes back into the device context
        // before the dotted one is destroyed. GDI does not delete a pen that is still selected.
        dc.SelectObject(&pen);
        break;
    }
    default: break;
    }
    dc.SelectObject(previousPen);
    dc.SelectObject(previousBrush);
}

// Acts on the press according to the mode. Mode 0 steps the style 0, 1, 2, 3 and back to 0, and a
// stored style above 3 also goes to 0. Modes 2 and 3 switch the flag between 0 and 1. Mode 1 has
// nothing to change and is only repainted.
void BarInCutSld::OnLButtonDown(UINT, CPoint)
{
    switch (m_mode) {
    case 0:
        m_style = m_style >= 3 ? 0 : m_style + 1;
        // Posted and not sent, so the owner handles it after this press is finished and reads the
        // new style through getStyle. A preview without an owner changes silently.
        if (m_owner && m_owner->m_hWnd) ::PostMessageW(m_owner->m_hWnd, kStyleChanged, kStyleChangedCode, 0);
        break;
    case 2:
        // With any other style the flag makes no difference to the picture, so it is kept as it
        // is.
        if (m_style == 0) m_flag = m_flag ? 0 : 1;
        break;
    case 3: m_flag = m_flag ? 0 : 1; break;
    default: break;
    }
    Invalidate();
}

// ---------------------------------------------------------------- BarThick

BEGIN_MESSAGE_MAP(BarThick, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BarThick::BarThick()
    : m_background(bar_previews::Background()), m_colour(bar_previews::LayerColour(bar_previews::kBar))
{
}

BarThick::~BarThick() = default;

BOOL BarThick::OnEraseBkgnd(CDC* dc)
{
    FillBackground(*this, dc, m_background);
    return TRUE;
}

void BarThick::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    CPen pen(PS_SOLID, m_width, m_colour);
    CPen* previous = dc.SelectObject(&pen);
    // A cranked bar: flat at the top left, sloping down, then flat at the bottom right. In a
    // control of 80 by 40 the points are (4, 4), (20, 4), (40, 36) and (76, 36). The margin of 4
    // keeps a thick pen inside the control.
    const POINT line[4] = {{4, 4}, {w / 4, 4}, {w / 2, h - 4}, {w - 4, h - 4}};
    ::Polyline(dc.GetSafeHdc(), line, 4);
    dc.SelectObject(previous);
}

// ---------------------------------------------------------------- the marks

BEGIN_MESSAGE_MAP(MarkSlide, CStatic)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

MarkSlide::MarkSlide(uint16_t markGroup, uint16_t textGroup)
    : m_background(bar_previews::Background()), m_markColour(bar_previews::LayerColour(markGroup)),
      m_textColour(bar_previews::LayerColour(textGroup))
{
    m_markPen.CreatePen(PS_SOLID, 1, m_markColour);
    m_leaderPen.CreatePen(PS_SOLID, 1, m_markColour);
    // A pattern for the number's font. font() copies it and replaces the height and the direction,
    // so the 17 here does not reach the drawn number.
    m_font.lfHeight = 17;
    m_font.lfWeight = 400;
    m_font.lfCharSet = ANSI_CHARSET;
    m_font.lfQuality = PROOF_QUALITY;
    m_font.lfPitchAndFamily = 49;
    const std::u16string face = u"Arial";
    // copy() writes the five letters without a terminating zero, so the rest of lfFaceName has to
    // be zero beforehand.
    face.copy(reinterpret_cast<char16_t*>(m_font.lfFaceName), face.size());
}

MarkSlide::~MarkSlide()
{
    m_markPen.DeleteObject();
    m_leaderPen.DeleteObject();
}

BOOL MarkSlide::OnEraseBkgnd(CDC* dc)
{
    FillBackground(*this, dc, m_background);
    return TRUE;
}

// Finds how much to enlarge a font so that its capitals, and not its whole cell, get the wanted
// height. If a font of height 24 has an ascent of 19 and an internal leading of 3, its capitals
// are 16 high and the factor is 1.5; a font of height 36 then gives capitals of about 24. On false
// the factor is left unset, and the caller must not use it.
bool MarkSlide::capitalFactor(int textHeight, const TEXTMETRICW& metrics, double* factor)
{
    const LONG capitals = metrics.tmAscent - metrics.tmInternalLeading;
    if (capitals <= 0) return false;
    *factor = static_cast<double>(textHeight) / capitals;
    return true;
}

CRect MarkSlide::frame() const
{
    // The window rectangle arrives in screen coordinates and is converted to the control's own. It
    // includes a border if the control has one, so left and top can be negative.
    CRect rect;
    GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

bool MarkSlide::scale(const CRect& frame, double size, double* k)
{
    // Written as !(size > 0) so that NaN is refused together with zero and negative sizes. A frame
    // of 200 by 100 gives s = 90 from the shorter side, and a mark of size 15 then gets 6 pixels
    // per unit.
    if (!(size > 0) || !std::isfinite(size)) return false;
    const int s = std::min(static_cast<int>(0.9 * frame.Height()), static_cast<int>(0.9 * frame.Width()));
    *k = s / size;
    return true;
}

LOGFONTW MarkSlide::font(int height, bool rotated) const
{
    LOGFONTW f = m_font;
    f.lfHeight = height;
    // The escapement is in tenths of a degree, so 900 turns the text a quarter turn
    // counterclockwise.
    f.lfEscapement = rotated ? 900 : 0;
    return f;
}

// Draws from the mark to a point near the lower left corner of the frame, 5 percent in from both
// sides. A frame of 200 by 100 starting at (0, 0) ends the line at (10, 95). With a bend the line
// first goes to that point; null gives one straight line.
void MarkSlide::leader(CDC& dc, const CRect& frame, POINT start, const POINT* bend) const
{
    CPen* previous = dc.SelectObject(const_cast<CPen*>(&m_leaderPen));
    dc.MoveTo(start.x, start.y);
    if (bend) dc.LineTo(bend->x, bend->y);
    dc.LineTo(frame.left + static_cast<int>(0.05 * frame.Width()),
              frame.bottom - static_cast<int>(0.05 * frame.Height()));
    dc.SelectObject(previous);
}

namespace {
// A size in drawing units as pixels, truncated toward zero and kept within what a pixel value can hold.
int Pixels(double value, double k)
{
    // The values come from the caller and may be anything. Converting a double that an int cannot
    // hold is undefined, so the product is limited first, and an infinite or NaN product becomes
    // 0.
    const double p = value * k;
    if (!std::isfinite(p)) return 0;
    return static_cast<int>(std::clamp(p, -1e6, 1e6));
}
}  // namespace

BEGIN_MESSAGE_MAP(CircSlide, MarkSlide)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CircSlide::CircSlide() : MarkSlide(bar_previews::kBarMark, bar_previews::kBarNumber) {}

// Keeps the addresses only. The values must live as long as the control can paint, and after
// changing one the caller just invalidates the control. Until all eight are set, OnPaint draws the
// background alone.
void CircSlide::setValues(double* diaCircle, double* diaCircleMultHeight, double* textHeightNumItem,
                          double* attachLineLength, int* attachLine, int* attachLinePerpToText, int* diaType,
                          int* textRotated)
{
    m_diaCircle = diaCircle;
    m_diaCircleMultHeight = diaCircleMultHeight;
    m_textHeight_ = textHeightNumItem;
    m_attachLineLength = attachLineLength;
    m_attachLine = attachLine;
    m_attachLinePerpToText = attachLinePerpToText;
    m_diaType = diaType;
    m_rotated = textRotated;
}

void CircSlide::OnPaint()
{
    CPaintDC dc(this);
    if (!m_diaCircle || !m_diaCircleMultHeight || !m_textHeight_ || !m_attachLineLength || !m_attachLine ||
        !m_attachLinePerpToText || !m_diaType || !m_rotated)
        return;
    const double T = *m_textHeight_, L = *m_attachLineLength;
    // The diameter is either given directly or a multiple of the text height: with T = 3 and a
    // factor of 2, D is 6.
    const double D = *m_diaType != 0 ? *m_diaCircle : T * *m_diaCircleMultHeight;
    double H = std::max(D, T), W = D;
    // The attached line leaves the mark on one side only, but its length is counted twice because
    // the mark stays centred. With D = 6 and L = 2 the picture needs 10 units in that direction.
    if (*m_attachLine == 1) (*m_attachLinePerpToText == 1 ? H : W) += 2 * L;
    const CRect rect = frame();
    double k = 0;
    // Nothing to scale: the background alone.
    if (!scale(rect, std::max(H, W), &k)) return;
    m_diameter = Pixels(D, k);
    m_leader = Pixels(L, k);
    m_textHeight = Pixels(T, k);
    const bool rotated = *m_rotated != 0;

    // The number's font first: a font without capitals' height cannot be scaled, and then the mark is
    // left out whole rather than drawn with a number of no size.
    LOGFONTW f = font(m_textHeight, rotated);
    CFont first;
    first.CreateFontIndirect(&f);
    CFont* previousFont = dc.SelectObject(&first);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    double factor = 0;
    if (!capitalFactor(m_textHeight, tm, &factor)) {
        dc.SelectObject(previousFont);
        return;
    }
    f.lfHeight = Pixels(m_textHeight, factor);
    CFont scaled;
    scaled.CreateFontIndirect(&f);
    dc.SelectObject(&scaled);
    // The measures are read again because the scaled font has its own ascent and descent, and the
    // number is placed by them.
    dc.GetTextMetrics(&tm);

    const int cx = rect.Width() / 2, cy = rect.Height() / 2, r = m_diameter / 2;
    CPen* previousPen = dc.SelectObject(&m_markPen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Arc(cx - r, cy - r, cx + r, cy + r, cx + r, cy, cx + r, cy);

    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    ::SetTextAlign(dc.GetSafeHdc(), TA_CENTER | TA_BOTTOM);
    // The text is aligned by the bottom of its cell, so it is moved by half the capitals' height
    // plus most of the descent to bring the digit's middle near the centre. Capitals of 24 and a
    // descent of 5 give c = 12 and d = 4, a shift of 16. For rotated text the bottom of the cell
    // faces right, so the shift goes into x.
    const int c = (tm.tmAscent - tm.tmInternalLeading) / 2, d = static_cast<int>(0.8 * tm.tmDescent);
    if (rotated) dc.TextOut(cx + c + d, cy, u"1", 1);
    else dc.TextOut(cx, cy + c + d, u"1", 1);

    if (*m_attachLine == 1) {
        // The setting is relative to the text, so turning the text turns the line: perpendicular
        // to level text or parallel to rotated text goes down, the other two cases go left.
        const bool down = (*m_attachLinePerpToText == 1 && !rotated) || (*m_attachLinePerpToText == 0 && rotated);
        const POINT start = down ? POINT{cx, cy + r} : POINT{cx - r, cy};
        const POINT end = down ? POINT{cx, cy + r + m_leader} : POINT{cx - r - m_leader, cy};
        leader(dc, rect, start, &end);
    } else {
        // An angle of 45 degrees. Without an attached line the leader starts on the circle at its
        // lower left; for r = 20 that is 14 pixels left of and below the centre.
        const double a = std::acos(-1.0) / 4;
        leader(dc, rect, POINT{cx - static_cast<int>(r * std::cos(a)), cy + static_cast<int>(r * std::sin(a))},
               nullptr);
    }
    // The original font and pen go back before the local fonts are destroyed at the end of the
    // function.
    dc.SelectObject(previousFont);
    dc.SelectObject(previousPen);
}

BEGIN_MESSAGE_MAP(BoxSlide, MarkSlide)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BoxSlide::BoxSlide() : MarkSlide(bar_previews::kMeshMark, bar_previews::kMeshNumber) {}

// As with the circle, only the addresses are kept, here ten of them, and all must be set before
// anything but the background is painted.
void BoxSlide::setValues(double* boxWidth, double* boxHeight, double* boxHeightMult, double* textHeightNumItem,
                         double* attachLineLength, int* attachLine, int* attachLinePerpToText,
                         int* boxWidthAlongText, int* boxHeightMultHeight, int* textRotated)
{
    m_boxWidth_ = boxWidth;
    m_boxHeight_ = boxHeight;
    m_boxHeightMult = boxHeightMult;
    m_textHeight_ = textHeightNumItem;
    m_attachLineLength = attachLineLength;
    m_attachLine = attachLine;
    m_attachLinePerpToText = attachLinePerpToText;
    m_boxWidthAlongText = boxWidthAlongText;
    m_boxHeightMultHeight = boxHeightMultHeight;
    m_rotated = textRotated;
}

void BoxSlide::OnPaint()
{
    CPaintDC dc(this);
    if (!m_boxWidth_ || !m_boxHeight_ || !m_boxHeightMult || !m_textHeight_ || !m_attachLineLength ||
        !m_attachLine || !m_attachLinePerpToText || !m_boxWidthAlongText || !m_boxHeightMultHeight || !m_rotated)
        return;
    const double T = *m_textHeight_, L = *m_attachLineLength;
    // The height is a multiple of the text height or a fixed value, and the width is the text
    // height itself or a fixed value. Each choice takes the first form only when its switch is
    // exactly 1.
    const double Hb = *m_boxHeightMultHeight == 1 ? T * *m_boxHeightMult : *m_boxHeight_;
    const double Wb = *m_boxWidthAlongText == 1 ? T : *m_boxWidth_;
    double H = std::max(Hb, T), W = Wb;
    if (*m_attachLine == 1) (*m_attachLinePerpToText == 1 ? H : W) += 2 * L;
    const CRect rect = frame();
    double k = 0;
    if (!scale(rect, std::max(H, W), &k)) return;
    m_boxWidth = Pixels(Wb, k);
    m_boxHeight = Pixels(Hb, k);
    m_leader = Pixels(L, k);
    m_textHeight = Pixels(T, k);
    const bool rotated = *m_rotated != 0;

    const int cx = rect.Width() / 2, cy = rect.Height() / 2;
    int hx = m_boxWidth / 2, hy = m_boxHeight / 2;
    // For rotated text the box turns with it, so the half width and half height change places. The
    // outline and the start of the leader below both use the swapped values.
    if (rotated) std::swap(hx, hy);
    CPen* previousPen = dc.SelectObject(&m_markPen);
    const POINT outline[5] = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy},
                              {cx - hx, cy - hy}};
    ::Polyline(dc.GetSafeHdc(), outline, 5);

    // Unlike the circle's number, this one is not corrected for the capitals' height: m_textHeight
    // is the height of the whole cell. Half of it is therefore enough to centre the text.
    const LOGFONTW f = font(m_textHeight, rotated);
    CFont number;
    number.CreateFontIndirect(&f);
    CFont* previousFont = dc.SelectObject(&number);
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    ::SetTextAlign(dc.GetSafeHdc(), TA_CENTER | TA_BOTTOM);
    if (rotated) dc.TextOut(cx + m_textHeight / 2, cy, u"10", 2);
    else dc.TextOut(cx, cy + m_textHeight / 2, u"10", 2);

    if (*m_attachLine == 1) {
        const bool down = (*m_attachLinePerpToText == 1 && !rotated) || (*m_attachLinePerpToText == 0 && rotated);
        const POINT start = down ? POINT{cx, cy + hy} : POINT{cx - hx, cy};
        const POINT end = down ? POINT{cx, cy + hy + m_leader} : POINT{cx - hx - m_leader, cy};
        leader(dc, rect, start, &end);
    } else {
        // Without an attached line the leader starts at the lower left corner of the box, the
        // corner nearest to where it ends.
        leader(dc, rect, POINT{cx - hx, cy + hy}, nullptr);
    }
    dc.SelectObject(previousFont);
    dc.SelectObject(previousPen);
}
