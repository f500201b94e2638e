/*
 * Paints a captioned group frame, check and radio buttons and a static text in settable colours
 * and fonts instead of leaving the painting to Windows. The box and the buttons measure a
 * rectangle free of window edges when the window is attached, and their OnPaint places everything
 * relative to it; the static text is placed from the control's origin. The colour setters store a
 * value and can ask for a repaint, so a colour may be chosen before the window exists. CColorCheck
 * and CColorRadio share CColorButton's painting and differ only in the frame control type they
 * pass.
 */
#include "ColorControls.h"

#include <algorithm>
#include <iterator>

#include "ui/controls.h"

namespace {

// DT_NOCLIP is needed because CColorStatic centres its text in a box lower than half the text's
// height; with clipping most of the letters would be cut off.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;

void makeFont(CFont& font, const LOGFONTW* given)
{
    // A font object holds one GDI handle, so the previous font has to go before another can be
    // created in the same object; this lets setFont be called repeatedly.
    font.DeleteObject();
    const LOGFONTW standard = ColorControlsDefaultFont();
    font.CreatePointFontIndirect(given ? given : &standard);
}

// The control's window rectangle in its own client coordinates, less the edges its extended style draws.
CRect edgeFreeRect(const CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    control.ScreenToClient(&r);
    const DWORD ex = control.GetExStyle();
    const int cxEdge = GetSystemMetrics(SM_CXEDGE), cyEdge = GetSystemMetrics(SM_CYEDGE);
    // The insets add up, and the left side gets one pixel back each time. With 2-pixel edges a
    // modal frame takes 3 on the left and 4 on the right, a client edge 2 and 3. With both styles
    // the right also regains a pixel, which makes 5 on the left and 6 on the right.
    if (ex & WS_EX_DLGMODALFRAME) {
        r.DeflateRect(2 * cxEdge, 2 * cyEdge);
        r.left -= 1;
    }
    if (ex & WS_EX_CLIENTEDGE) {
        r.DeflateRect(cxEdge + 1, cyEdge + 1);
        r.left -= 1;
        if (ex & WS_EX_DLGMODALFRAME) r.right += 1;
    }
    if (ex & WS_EX_STATICEDGE) {
        r.DeflateRect(2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
        r.left -= 1;
    }
    return r;
}

// The caption with a blank on each side, or "X" to measure an empty one by.
CString paddedCaption(const CString& caption)
{
    // An empty string has no height to measure, and CColorBox needs the height to place its top
    // line even without a caption.
    if (caption.IsEmpty()) return CString(u"X");
    CString padded;
    padded.Format(u" %s ", caption.GetString());
    return padded;
}

}  // namespace

LOGFONTW ColorControlsDefaultFont()
{
    LOGFONTW font{};
    // CreatePointFontIndirect reads the height in tenths of a point, so 80 is 8 points. A font
    // passed to setFont must use the same unit.
    font.lfHeight = 80;
    font.lfWeight = FW_NORMAL;
    font.lfOutPrecision = 3;   // OUT_STROKE_PRECIS
    font.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
    font.lfQuality = PROOF_QUALITY;
    const char16_t face[] = u"MS Sans Serif";
    static_assert(sizeof face <= sizeof font.lfFaceName);
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

// ---------------------------------------------------------------- CColorBox

// The reflected WM_CTLCOLOR would answer no brush, which leaves the colours to the parent: no entry.
BEGIN_MESSAGE_MAP(CColorBox, CButton)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CColorBox::CColorBox(uint8_t withCheck)
    : m_withCheck(withCheck), m_frameColor(GetSysColor(COLOR_BTNSHADOW)), m_frameDefault(GetSysColor(COLOR_BTNSHADOW)),
      m_secondColor(GetSysColor(COLOR_BTNHIGHLIGHT)), m_secondDefault(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_textColor(GetSysColor(COLOR_WINDOWTEXT))
{
    makeFont(m_font, nullptr);
}

CColorBox::~CColorBox() = default;

void CColorBox::setFrameColor(COLORREF frame, COLORREF second, bool repaint)
{
    // Zero selects the default taken from the system colours at construction, so black, which is
    // also 0 as a COLORREF, cannot be set through here.
    m_frameColor = frame ? frame : m_frameDefault;
    m_secondColor = second ? second : m_secondDefault;
    if (repaint && m_hWnd) Invalidate(FALSE);
}

void CColorBox::frameColors(COLORREF* frame, COLORREF* second) const
{
    if (frame) *frame = m_frameColor;
    if (second) *second = m_secondColor;
}

void CColorBox::setTextColor(COLORREF color, bool repaint)
{
    m_textColor = color;
    repaintIf(repaint);
}

void CColorBox::setBackColor(COLORREF color, bool repaint)
{
    m_backColor = color;
    repaintIf(repaint);
}

void CColorBox::setAlignment(int32_t alignment)
{
    m_alignment = alignment == kAlignRight || alignment == kAlignCenter ? alignment : kAlignLeft;
}

void CColorBox::setTextOffsets(int32_t indent, int32_t verticalOffset)
{
    m_indent = indent;
    m_verticalOffset = verticalOffset;
}

void CColorBox::setFont(const LOGFONTW* font) { makeFont(m_font, font); }

void CColorBox::PreSubclassWindow()
{
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so the masked value must be compared as
    // a whole; testing single bits would take centred for right. The window's style replaces an
    // alignment set before the window was attached.
    const UINT align = GetStyle() & 0x300u;
    m_alignment = align == BS_RIGHT ? kAlignRight : align == BS_CENTER ? kAlignCenter : kAlignLeft;
    m_frame = edgeFreeRect(*this);
    CButton::PreSubclassWindow();
}

void CColorBox::OnSize(UINT, int, int)
{
    // OnPaint draws from the stored rectangle, so it has to follow each change of size.
    m_frame = edgeFreeRect(*this);
    Default();
}

void CColorBox::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    CFont* oldFont = dc.SelectObject(&m_font);

    CString caption;
    GetWindowText(caption);
    const CString padded = paddedCaption(caption);
    const CSize extent = dc.GetTextExtent(padded);
    const int width = caption.IsEmpty() ? 0 : extent.cx;
    const int y = m_frame.top + extent.cy / 2 - 1;

    int x1, x2;
    if (m_alignment == kAlignRight) {
        x2 = m_frame.right - m_indent;
        x1 = x2 - width;
    } else if (m_alignment == kAlignCenter) {
        x1 = (m_frame.right - m_frame.left - width) / 2;
        x2 = x1 + width;
    } else {
        x1 = m_frame.left + m_indent;
        x2 = x1 + width;
    }

    if (m_withCheck) {
        // The check box goes in front of the caption and pushes the caption and its gap to the
        // right. With a menu check 15 wide, m is 3: the box covers x1 + 6 to x1 + 21, and the
        // caption then starts at x1 + 21.
        const int b = GetSystemMetrics(SM_CXMENUCHECK), m = (b - 8) / 2;
        CRect box(x1 + 2 * m, 0, x1 + 2 * m + b, b);
        dc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (GetCheck() == BST_CHECKED ? DFCS_CHECKED : 0u));
        x1 += b + 2 * m;
        x2 += b + 2 * m;
    }

    const bool enabled = IsWindowEnabled() != FALSE;
    // A disabled box falls back to the default frame colour, whatever colour was set.
    const LOGBRUSH brush{BS_SOLID, enabled ? m_frameColor : m_frameDefault, 0};
    CPen pen;
    pen.CreatePen(static_cast<int>(PS_GEOMETRIC | PS_ENDCAP_SQUARE), m_lineWidth, &brush);
    CPen* oldPen = dc.SelectObject(&pen);

    // One path round the frame, open between x1 and x2 for the caption; the corners are arcs of the r × r
    // square in each corner.
    const int L = m_frame.left, R = m_frame.right - 2, B = m_frame.bottom - 2, r = m_radius;
    // Arc neither uses nor moves the current position, so MoveTo puts it where the next side
    // begins. GDI draws arcs counterclockwise by default, the same way round as this path;
    // swapping from and to would draw the rest of the circle instead. A radius of 0 leaves plain
    // square corners.
    auto corner = [&](int left, int top, POINT from, POINT to) {
        if (r > 0) dc.Arc(left, top, left + r, top + r, from.x, from.y, to.x, to.y);
        dc.MoveTo(to.x, to.y);
    };
    // The path starts at the caption's left end, goes left, down, right and up, and comes back
    // along the top only as far as x2.
    dc.MoveTo(x1, y);
    dc.LineTo(L + r, y);
    corner(L, y, POINT{L + r, y}, POINT{L, y + r});
    dc.LineTo(L, B - r);
    corner(L, B - r, POINT{L, B - r}, POINT{L + r, B});
    dc.LineTo(R - r, B);
    corner(R - r, B - r, POINT{R - r, B}, POINT{R, B - r});
    dc.LineTo(R, y + r);
    corner(R - r, y, POINT{R, y + r}, POINT{R - r, y});
    dc.LineTo(x2, y);

    if (!caption.IsEmpty()) {
        const COLORREF oldText = dc.SetTextColor(m_textColor);
        dc.SetBkMode(TRANSPARENT);
        if (enabled) {
            // Centred on the top line: the box runs from below the line up to it.
            CRect box(x1, y - m_verticalOffset, x2, y);
            dc.DrawText(padded, &box, kTextFormat);
        } else {
            // DrawState takes the text's top left corner, so half the height is subtracted to
            // centre the greyed caption on the line. The set text colour is for enabled text.
            dc.DrawState(CPoint(x1, y - extent.cy / 2), CSize(width, extent.cy), padded, DSS_DISABLED, TRUE, 0,
                         nullptr);
        }
        dc.SetTextColor(oldText);
    }
    // The pen must be out of the device context before its destructor runs, as GDI does not delete
    // a selected pen.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    dc.RestoreDC(saved);
}

// ---------------------------------------------------------------- CColorButton

BEGIN_MESSAGE_MAP(CColorButton, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CColorButton::CColorButton(int32_t frameControlType) : m_type(frameControlType) { makeFont(m_font, nullptr); }

CColorButton::~CColorButton() = default;

void CColorButton::setTextColor(COLORREF color, bool repaint)
{
    m_textColor = color;
    // Before the window is attached there is nothing to invalidate; the stored colour is used at
    // the first paint.
    if (repaint && m_hWnd) Invalidate(TRUE);
}

void CColorButton::setBackColor(COLORREF color, bool repaint)
{
    m_backColor = color;
    if (repaint && m_hWnd) Invalidate(TRUE);
}

void CColorButton::setFont(const LOGFONTW* font) { makeFont(m_font, font); }

void CColorButton::PreSubclassWindow()
{
    m_rect = edgeFreeRect(*this);
    CButton::PreSubclassWindow();
}

void CColorButton::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    CFont* oldFont = dc.SelectObject(&m_font);
    CString caption;
    GetWindowText(caption);
    const CSize extent = dc.GetTextExtent(caption);
    const int b = GetSystemMetrics(SM_CXMENUCHECK);
    const int m = caption.IsEmpty() ? 0 : (b - 8) / 2;

    // The fill covers the mark, the caption and margins of m. With b 15, m 3, a left edge of 0 and
    // a caption 40 wide it runs from -3 to 64, the mark from 0 to 15 and the text from 18 to 58.
    // Without a caption m is 0 and only the mark's width is filled.
    CRect back(m_rect.left - m, m_rect.top, m_rect.left + extent.cx + b + 3 * m, m_rect.bottom);
    dc.FillSolidRect(&back, m_backColor);

    const int mid = (m_rect.top + m_rect.bottom) / 2;
    CRect mark(m_rect.left, mid - b / 2, m_rect.left + b, mid + b / 2);
    // The frame type and the checked flag are combined bits, so one call draws a box or a round
    // mark, set or clear.
    dc.DrawFrameControl(&mark, DFC_BUTTON,
                        static_cast<UINT>(m_type) | (GetCheck() == BST_CHECKED ? DFCS_CHECKED : 0u));

    if (!caption.IsEmpty()) {
        const COLORREF oldText = dc.SetTextColor(m_textColor);
        dc.SetBkMode(TRANSPARENT);
        CRect text = m_rect;
        text.OffsetRect(b + m, 0);
        dc.DrawText(caption, &text, kTextFormat);
        dc.SetTextColor(oldText);
    }
    dc.SelectObject(oldFont);
    dc.RestoreDC(saved);
}

CColorCheck::CColorCheck() : CColorButton(static_cast<int32_t>(DFCS_BUTTONCHECK)) {}
CColorCheck::~CColorCheck() = default;
CColorRadio::CColorRadio() : CColorButton(static_cast<int32_t>(DFCS_BUTTONRADIO)) {}
CColorRadio::~CColorRadio() = default;

// ---------------------------------------------------------------- CColorStatic

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() : m_textColor(GetSysColor(COLOR_WINDOWTEXT)) { makeFont(m_font, nullptr); }

CColorStatic::~CColorStatic() = default;

void CColorStatic::setTextColor(COLORREF color, bool repaint)
{
    m_textColor = color;
    if (repaint && m_hWnd) Invalidate(TRUE);
}

void CColorStatic::setBackColor(COLORREF color, bool repaint)
{
    m_backColor = color;
    if (repaint && m_hWnd) Invalidate(TRUE);
}

void CColorStatic::setFont(const LOGFONTW* font) { makeFont(m_font, font); }

void CColorStatic::PreSubclassWindow() { CStatic::PreSubclassWindow(); }

void CColorStatic::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    CFont* oldFont = dc.SelectObject(&m_font);
    CString caption;
    GetWindowText(caption);
    // An empty caption draws nothing at all, not even the background colour.
    if (!caption.IsEmpty()) {
        const CString padded = paddedCaption(caption);
        const CSize extent = dc.GetTextExtent(padded);
        const int width = extent.cx, y = extent.cy / 2 - 1;
        // For a text 13 high y is 5: the background reaches from -4 to 10, and the text is centred
        // in a box only 5 high, so it extends above and below that box.
        CRect back(0, -4, width, 2 * y);
        dc.FillSolidRect(&back, m_backColor);
        const COLORREF oldText = dc.SetTextColor(m_textColor);
        dc.SetBkMode(TRANSPARENT);
        if (IsWindowEnabled()) {
            CRect box(-2, 0, width, y);
            dc.DrawText(padded, &box, kTextFormat);
        } else {
            dc.DrawState(CPoint(-2, 0), CSize(width, extent.cy), padded, DSS_DISABLED, TRUE, 0, nullptr);
        }
        dc.SetTextColor(oldText);
    }
    dc.SelectObject(oldFont);
    dc.RestoreDC(saved);
}
