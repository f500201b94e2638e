/*
 * Draws a small picture of a reinforcement row from a style number. The constructor reads the
 * colours and creates the pens; afterwards OnPaint passes the client size to paint, which derives
 * a grid from it, draws the selection frame and lets drawStyle combine bars, dimension lines,
 * leaders and the description. Bars and divisions are given as bit patterns over seven positions
 * counted from the right. The drawing helpers select the pen they need, and paint restores the
 * device context at the end.
 */
#include "RowStyleSlide.h"

#include <string>

#include "CallFunctions.h"
#include "TZConcreteLayer.h"
#include "ui/gdi.h"

namespace {
// The layer standard's key words whose current layers colour the picture.
constexpr uint16_t kBar = 2, kMarkNumber = 7, kBubble = 8, kDescription = 11, kDimension = 12;
// By layer and by block, and the colour without a layer manager.
constexpr int32_t kStandInIndex = 7;
constexpr int32_t kDimensionText = 6630, kDescriptionText = 6631;

// 7 (and by block, by layer, which stand for it) in the contrast of the picture's background.
COLORREF LayerColour(TZConcreteLayer& layers, uint16_t keyWord, COLORREF background)
{
    // The starting value also serves as the answer when the layer manager is not there, so the
    // colour then falls to the contrast of the background.
    int32_t index = kStandInIndex;
    if (layers.module && layers.GetParamsGroup) {
        char16_t group[260] = {}, linetype[260] = {};
        layers.GetParamsGroup(keyWord, group, &index, linetype);
    }
    if (index == kStandInIndex || index == 0 || index == 256) return ColourSevenOn(background);
    return static_cast<COLORREF>(CallGetRGBColor(index, kStandInIndex));
}

std::u16string SampleText(int32_t id)
{
    // The zeroed buffer and the forced last terminator give a valid string even when nothing is
    // written or the buffer is filled; text() skips an empty one.
    char16_t buffer[256] = {};
    CallTzODBCStringW(13, id, buffer, 256, 0, nullptr, 0);
    buffer[255] = 0;
    return buffer;
}

// Position 1 is the lowest bit: 68 is 4 + 64, positions 3 and 7. The range check lets dimension
// ask for the neighbour of position 7 and get false.
bool Bit(int32_t pattern, int position) { return position >= 1 && position <= 7 && (pattern >> (position - 1)) & 1; }

// Text alignment: the reference point is the text's left, centre or right, top or bottom.
enum : UINT { kLeft = 0, kCentre = 1, kRightEdge = 2, kTop = 0, kBottom = 4 };
}  // namespace

// The grid of one paint: column width s, text height d and bubble radius r, all in whole pixels.
// For 160 by 144 these are 20, 16 and 8; position 1 is then at x 140, position 4 at 80 and
// position 7 at 20.
struct RowStyleSlide::Geometry {
    int W, H, s, d, r;
    int x(int position) const { return W - position * s; }
};

BEGIN_MESSAGE_MAP(RowStyleSlide, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ORVA_AFX_ENTRY(WM_LBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDBLCLK, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, return TRUE;)
END_MESSAGE_MAP()

RowStyleSlide::RowStyleSlide(int32_t style, bool parallel, Owner owner)
    : m_style(style), m_owner(owner), m_parallel(parallel)
{
    int32_t background = 0;
    const bool answered = CallGetAcadBackColorsRGB_Arx(&background, nullptr) != 0;
    // The settings dialogs keep the white the call leaves when the drawing cannot be asked.
    m_background = static_cast<COLORREF>(m_owner == Owner::kDescription && !answered ? 0 : background);
    TZConcreteLayer layers;
    // The background must be known by now, because LayerColour picks the contrast colour against
    // it.
    m_dimension = LayerColour(layers, kDimension, m_background);
    m_description = LayerColour(layers, kDescription, m_background);
    m_mark = LayerColour(layers, kMarkNumber, m_background);
    m_barPen.CreatePen(PS_SOLID, 2, LayerColour(layers, kBar, m_background));
    m_bubblePen.CreatePen(PS_SOLID, 1, LayerColour(layers, kBubble, m_background));
    m_dimensionPen.CreatePen(PS_SOLID, 1, m_dimension);

    // This height is only a starting value; text and describe set their own on a copy, so the
    // member stays unchanged.
    m_font.lfHeight = 17;
    m_font.lfWeight = 400;
    m_font.lfCharSet = ANSI_CHARSET;
    m_font.lfQuality = PROOF_QUALITY;
    m_font.lfPitchAndFamily = 0x31;
    const std::u16string face = u"Arial";
    // copy writes no terminator; the zeroed structure provides it.
    face.copy(reinterpret_cast<char16_t*>(m_font.lfFaceName), face.size());
}

RowStyleSlide::~RowStyleSlide()
{
    m_barPen.DeleteObject();
    m_bubblePen.DeleteObject();
    m_dimensionPen.DeleteObject();
}

void RowStyleSlide::setStyle(int32_t style, bool parallel)
{
    m_style = style;
    m_parallel = parallel;
    if (m_hWnd) Invalidate();
}

void RowStyleSlide::setSelected(bool selected)
{
    m_selected = selected;
    if (m_hWnd) Invalidate();
}

void RowStyleSlide::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    paint(dc, client.Width(), client.Height());
}

BOOL RowStyleSlide::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_background);
    if (m_owner == Owner::kDescription) return CButton::OnEraseBkgnd(dc);
    return TRUE;
}

BOOL RowStyleSlide::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (m_owner != Owner::kDescription) return CButton::OnSetCursor(window, hitTest, message);
    ::SetCursor(m_cursor);
    // TRUE ends the handling, so the default processing does not put another cursor in place of
    // this one.
    return TRUE;
}

// The click is not handed on to the button, so the posted message is what tells the parent. For
// the description dialogs the high word of wParam is 0, as in an ordinary BN_CLICKED command.
// Posting lets this handler return before the parent reacts.
void RowStyleSlide::OnLButtonDown(UINT, CPoint)
{
    const HWND parent = ::GetParent(m_hWnd);
    if (m_owner == Owner::kDescription)
        ::PostMessageW(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(parent));
    else
        ::PostMessageW(parent, kPictureMessage, 0, reinterpret_cast<LPARAM>(m_hWnd));
}

// Windows sends a button-down before the double click, so the parent gets the single click's
// message first and then this one.
void RowStyleSlide::OnLButtonDblClk(UINT, CPoint)
{
    const UINT message = m_owner == Owner::kDescription ? WM_USER : kPictureMessage;
    ::PostMessageW(::GetParent(m_hWnd), message, 0, reinterpret_cast<LPARAM>(m_hWnd));
}

void RowStyleSlide::paint(CDC& dc, int width, int height)
{
    const Geometry g{width, height, width / 8, height / 9, height / 18};
    // The restore at the end takes the last selected pen out of the device context before the
    // local frame pen is destroyed.
    const int saved = dc.SaveDC();
    // A pen width of 0 gives one pixel. The frame is drawn when not selected too, in the window
    // colour.
    CPen frame(PS_SOLID, 0, m_selected ? RGB(255, 0, 0) : ::GetSysColor(COLOR_WINDOW));
    dc.SelectObject(&frame);
    const POINT outline[5] = {{1, 1}, {1, height - 1}, {width - 1, height - 1}, {width - 1, 1}, {1, 1}};
    ::Polyline(dc.GetSafeHdc(), outline, 5);
    dc.SetBkMode(TRANSPARENT);
    drawStyle(dc, g);
    dc.RestoreDC(saved);
}

void RowStyleSlide::drawStyle(CDC& dc, const Geometry& g)
{
    const int W = g.W, H = g.H, s = g.s, r = g.r;
    // Three heights for the dimension line. For a height of 144 the bars end at 72, yU is 63 and
    // crosses them near their lower ends, yM is 90 and yL is 108, both below the bars.
    const int yU = H / 2 - H / 16, yL = H / 2 + H / 4, yM = H / 2 + H / 8, cx = W / 2;
    const bool vertical = m_parallel;
    switch (m_style) {
    case 0:
        bars(dc, g, 127);
        dimension(dc, g, 0, s / 2, W - s / 2, yL, true, false);
        describe(dc, g, cx, yL + H / 8, kCentred, false);
        break;
    case 1:
        // Only the bars at 3 and 7 are drawn, while the dimension line is still divided at all
        // seven positions.
        bars(dc, g, 68);
        dimension(dc, g, 127, W - 7 * s, W - s, yU, false, true);
        describe(dc, g, cx, yM, kCentred, false);
        break;
    case 2:
        bars(dc, g, 124);
        dimension(dc, g, 124, s + 1, W - 3 * s, yU, false, false);
        // The leader runs from the bubble's left edge to the end of the dimension line at position
        // 3. The description is placed r lower than the line because describe takes the bubble's
        // bottom, which brings the bubble's middle to the line.
        leader(dc, {{W - 2 * s - r, yU}, {W - 3 * s, yU}});
        describe(dc, g, W - 2 * s, yU + r, kRight, vertical);
        break;
    case 3: {
        const int yB = H / 2 + static_cast<int>(H / 2.5);
        bars(dc, g, 127);
        dimension(dc, g, 127, W - 7 * s, W - s, yU, false, false);
        // From the middle of the dimension line down to the height of the bubble's centre and
        // along to its left edge.
        leader(dc, {{cx, yU}, {cx + s, yB - r}, {W - 2 * s - r, yB - r}});
        describe(dc, g, W - 2 * s, yB, kRight, vertical);
        break;
    }
    case 4: {
        bars(dc, g, 127);
        dimension(dc, g, 0, s / 2, W - s / 2, yM, true, false);
        const int around = m_parallel ? cx + s : cx;
        const int yE = m_parallel ? static_cast<int>(H / 1.1) : H - H / 4;
        // The leader drops from both ends of the dimension line and runs inwards at yE, leaving a
        // gap of 2 * r in which the bubble fits.
        leader(dc, {{s / 2, yM}, {s / 2, yE}});
        leader(dc, {{W - s / 2, yM}, {W - s / 2, yE}, {around + r, yE}});
        leader(dc, {{around - r, yE}, {s / 2, yE}});
        if (m_parallel) describe(dc, g, cx + s, yE, kRight, true);
        else describe(dc, g, cx, yE, kBelow, false);
        break;
    }
    case 5:
        bars(dc, g, 68);
        dimension(dc, g, 124, W - 7 * s, W - 3 * s, yU, false, true);
        leader(dc, {{W - 2 * s - r, yL - r}, {W - 3 * s, yU}});
        describe(dc, g, W - 2 * s, yL, kRight, vertical);
        break;
    case 6:
    case 7: {
        // 93 is positions 1, 3, 4, 5 and 7; 28 is the inner 3, 4 and 5 alone.
        const int32_t pattern = m_style == 6 ? 93 : 28;
        bars(dc, g, pattern);
        dimension(dc, g, pattern, s + 1, W - s, yL, true, true);
        totalDimension(dc, g, s + 1, W - s, yL + H / 8);
        describe(dc, g, cx, yL + H / 8, kCentred, false);
        break;
    }
    case 8:
    case 9:
        if (m_style == 8) {
            bars(dc, g, 8);
            dimension(dc, g, 8, s + 1, W - s, yU, true, false);
        } else {
            bars(dc, g, 73);
            // The pattern names only the middle bar, as the outer two stand at the ends of the
            // line, where the arrowheads are.
            dimension(dc, g, 8, W - 7 * s + 1, W - s, yU, false, false);
        }
        // The upright description stands in the empty column next to the middle bar: for a width
        // of 160 at x 90, between position 4 at 80 and position 3 at 100.
        if (m_parallel) describe(dc, g, cx + s / 2, yU, kRight, true);
        else describe(dc, g, cx, yM, kCentred, false);
        break;
    case 10:
    case 11:
        if (m_style == 10) {
            bars(dc, g, 28);
            dimension(dc, g, 28, s + 1, W - s, yU, true, false);
        } else {
            bars(dc, g, 93);
            dimension(dc, g, 93, W - 7 * s, W - s, yU, false, false);
        }
        // Position 6 has no bar in either pattern, so the upright text goes between 5 and 6: for a
        // width of 160 at 80 - 30 = 50, with the positions at 60 and 40.
        if (m_parallel) describe(dc, g, cx - static_cast<int>(s * 1.5), yU, kRight, true);
        else describe(dc, g, cx, yM, kCentred, false);
        break;
    // An unknown style leaves just the frame.
    default: break;
    }
}

void RowStyleSlide::bars(CDC& dc, const Geometry& g, int32_t pattern)
{
    // Each known style calls bars first, so the geometry accessors describe the last picture
    // drawn; before that they are 0.
    m_width = g.W;
    m_height = g.H;
    m_column = g.s;
    m_half = g.H / 2;
    dc.SelectObject(&m_barPen);
    for (int i = 1; i <= 7; ++i) {
        if (!Bit(pattern, i)) continue;
        dc.MoveTo(g.x(i), 2);
        dc.LineTo(g.x(i), g.H / 2);
    }
}

void RowStyleSlide::arrows(CDC& dc, const Geometry& g, int x1, int x2, int y)
{
    const int h = g.d / 2;
    CBrush fill(m_dimension);
    // The tips lie exactly on the line's ends and the heads point outwards, so they stay within
    // the measured length. With h 8 and x1 20 the left head covers 20 to 28.
    const POINT heads[2][3] = {{{x1, y}, {x1 + h, y - h}, {x1 + h, y + h}}, {{x2, y}, {x2 - h, y + h}, {x2 - h, y - h}}};
    for (const auto& head : heads) {
        CRgn region;
        region.CreatePolygonRgn(head, 3, ALTERNATE);
        dc.FillRgn(&region, &fill);
    }
}

void RowStyleSlide::dimension(CDC& dc, const Geometry& g, int32_t pattern, int x1, int x2, int y, bool endTicks,
                              bool positionTicks)
{
    const int h = g.d / 2;
    dc.SelectObject(&m_dimensionPen);
    dc.MoveTo(x1, y);
    dc.LineTo(x2, y);
    arrows(dc, g, x1, x2, y);
    const std::u16string sample = SampleText(kDimensionText);
    const int middle = x1 + (x2 - x1) / 2;
    // Pattern 0 is an undivided line with one label in the middle. Pattern 8 has a bar in the
    // middle, so its label ends just left of it: for a line from 21 to 140 and s 20 the middle is
    // 80 and the text ends at 78.
    if (pattern == 0) text(dc, g.d, false, m_dimension, middle, y, sample, kCentre | kBottom);
    else if (pattern == 8) text(dc, g.d, false, m_dimension, middle - g.s / 10, y, sample, kRightEdge | kBottom);
    dc.SelectObject(&m_dimensionPen);
    if (endTicks)
        for (int x : {x1, x2}) {
            dc.MoveTo(x, y - h);
            dc.LineTo(x, y + h);
        }
    for (int i = 1; i <= 7; ++i) {
        if (!Bit(pattern, i)) continue;
        const int x = g.x(i);
        // A label goes only between two neighbouring positions that are both set, centred half a
        // column left of the right one. So 127 gets six labels, 124 four, and 93 two, between 3
        // and 4 and between 4 and 5.
        if (Bit(pattern, i + 1)) {
            text(dc, g.d, false, m_dimension, x - g.s / 2, y, sample, kCentre | kBottom);
            dc.SelectObject(&m_dimensionPen);
        }
        // The slanted tick is left out at the line's ends, where it would run into the arrowheads.
        if (x != x1 && x != x2) {
            dc.MoveTo(x - h, y + h);
            dc.LineTo(x + h, y - h);
        }
        if (positionTicks) {
            dc.MoveTo(x, y - h);
            dc.LineTo(x, y + h);
        }
    }
}

void RowStyleSlide::totalDimension(CDC& dc, const Geometry& g, int x1, int x2, int y)
{
    dc.SelectObject(&m_dimensionPen);
    dc.MoveTo(x1, y);
    dc.LineTo(x2, y);
    for (int x : {x1, x2}) {
        // The end ticks reach further up than down, to join those of the divided line above. For a
        // height of 144 that line is at 108 with ticks down to 116, and this one at 126 has ticks
        // from 110 to 134.
        dc.MoveTo(x, y - g.d);
        dc.LineTo(x, y + g.d / 2);
    }
    arrows(dc, g, x1, x2, y);
}

void RowStyleSlide::leader(CDC& dc, std::initializer_list<POINT> points)
{
    dc.SelectObject(&m_dimensionPen);
    ::Polyline(dc.GetSafeHdc(), points.begin(), static_cast<int>(points.size()));
}

void RowStyleSlide::describe(CDC& dc, const Geometry& g, int x, int y, Placement placement, bool vertical)
{
    const int d = g.d, r = g.r;
    const std::u16string sample = SampleText(kDescriptionText);
    dc.SelectObject(&m_bubblePen);
    // The hollow brush keeps the ellipse from painting over the lines and the background beneath
    // it.
    dc.SelectStockObject(NULL_BRUSH);
    if (vertical) {
        // The number is centred along the bubble's height and the description starts at the
        // bubble's top, so both read upwards as one line.
        dc.Ellipse(x - r, y - d, x + r, y);
        text(dc, d, true, m_mark, x - r, y - d + r, u"1", kCentre | kTop);
        text(dc, d, true, m_description, x - r, y - d, sample, kLeft | kTop);
        return;
    }
    if (placement == kBelow) {
        // Here y is the bubble's centre, so that it sits in the gap of the leader; in the other
        // placements y is its bottom.
        dc.Ellipse(x - r, y - r, x + r, y + r);
        text(dc, d, false, m_mark, x, y + r, u"1", kCentre | kBottom);
        text(dc, d, false, m_description, x, y + r, sample, kCentre | kTop);
        return;
    }
    if (placement == kCentred) {
        CFont font;
        LOGFONTW f = m_font;
        // The width must be measured at the height text() will use, or the shift would not match
        // the drawn text.
        f.lfHeight = d;
        font.CreateFontIndirect(&f);
        CFont* previous = dc.SelectObject(&font);
        const int w = dc.GetTextExtent(sample.c_str(), static_cast<int>(sample.size())).cx;
        dc.SelectObject(previous);
        // Moves the bubble left to make room for the text after it. With x 80, r 8 and a text 40
        // wide the bubble's centre goes to 56 and the text runs from 64 to 104.
        x -= (r + w) / 2;
    }
    dc.Ellipse(x - r, y - d, x + r, y);
    text(dc, d, false, m_mark, x, y, u"1", kCentre | kBottom);
    text(dc, d, false, m_description, x + r, y, sample, kLeft | kBottom);
}

// A text in "Arial" of that height, its reference point at (x, y); vertical texts run upwards (the
// alignment then along and across the turned text).
void RowStyleSlide::text(CDC& dc, int height, bool vertical, COLORREF colour, int x, int y, const std::u16string& t,
                         UINT align)
{
    if (t.empty()) return;
    LOGFONTW f = m_font;
    f.lfHeight = height;
    // Escapement counts in tenths of a degree, so 900 is a quarter turn, upwards. The orientation
    // has to match it in GDI's default graphics mode.
    f.lfEscapement = vertical ? 900 : 0;
    f.lfOrientation = f.lfEscapement;
    CFont font;
    font.CreateFontIndirect(&f);
    CFont* previous = dc.SelectObject(&font);
    dc.SetTextColor(colour);
    // The extent is that of the unturned text, so for vertical text its width is applied to y and
    // its height to x.
    const CSize size = dc.GetTextExtent(t.c_str(), static_cast<int>(t.size()));
    const int along = (align & kRightEdge) ? -size.cx : (align & kCentre) ? -size.cx / 2 : 0;
    const int across = (align & kBottom) ? -size.cy : 0;
    // Upwards means falling y, hence the minus: a text 40 wide centred on y 100 starts at 120 and
    // ends at 80.
    if (vertical) dc.TextOut(x + across, y - along, t.c_str(), static_cast<int>(t.size()));
    else dc.TextOut(x + along, y + across, t.c_str(), static_cast<int>(t.size()));
    dc.SelectObject(previous);
}
