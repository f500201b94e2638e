/*
 * Draws a scaled picture of a dimension whose sizes are fractions of the client area at each
 * paint. The constructor fetches the background and the sample text, and later changes go through
 * the setters. OnPaint clears the area, draws the edge at the bottom and hands the space above it
 * to drawDimension, which calls measure for each lettered size. The letters use the font that
 * drawDimension has selected.
 */
#include "DimensionSlide.h"

#include "CallFunctions.h"
#include "ui/gdi.h"

namespace {
constexpr int32_t kSampleText = 6630;
}

BEGIN_MESSAGE_MAP(DimensionSlide, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

DimensionSlide::DimensionSlide()
{
    int32_t background = 0xFFFFFF;
    CallGetAcadBackColorsRGB_Arx(&background, nullptr);
    // The colour setters compare with this value through visible(), so it must be known before the
    // first of them runs.
    m_background = static_cast<COLORREF>(background);
    m_font.lfHeight = 17;
    m_font.lfWeight = 400;
    m_font.lfCharSet = ANSI_CHARSET;
    m_font.lfQuality = PROOF_QUALITY;
    m_font.lfPitchAndFamily = 0x31;
    const std::u16string face = u"Arial";
    // copy() writes no terminator; the name ends because m_font starts zeroed.
    face.copy(reinterpret_cast<char16_t*>(m_font.lfFaceName), face.size());
    char16_t buffer[256] = {};
    CallTzODBCStringW(13, kSampleText, buffer, 256, 0, nullptr, 0);
    buffer[255] = 0;
    m_sample = buffer;
}

DimensionSlide::~DimensionSlide() = default;

void DimensionSlide::setText(const std::u16string& text)
{
    m_sample = text;
    if (m_hWnd) Invalidate(TRUE);
}

void DimensionSlide::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_background);
    // For a client of 300 x 200, a is 20, h20 10 and c 180: the edge spans (60, 145) to (280, 190)
    // and the dimension gets (60, 10) to (280, 145). The wide left margin holds the measures F, D
    // and E.
    const int a = client.Width() / 15, h20 = client.Height() / 20, c = client.Height() - 2 * h20;
    const int base = client.bottom - h20;
    const CRect edge(3 * a, base - c / 4, client.right - a, base);
    CBrush hatch;
    hatch.CreateHatchBrush(HS_BDIAGONAL, kEdge);
    dc.FillRect(&edge, &hatch);
    CPen outline(PS_SOLID, 4, kEdge);
    CPen* previous = dc.SelectObject(&outline);
    const POINT line[4] = {{edge.left, base}, {edge.left, edge.top}, {edge.right, edge.top}, {edge.right, base}};
    ::Polyline(dc.GetSafeHdc(), line, 4);
    drawDimension(dc, CRect(3 * a, client.top + h20, client.right - a, base - c / 4));
    dc.SelectObject(previous);
}

void DimensionSlide::drawDimension(CDC& dc, const CRect& r)
{
    // In that example the height is 135, so u is 22 and q 11: the extension lines run from 123 up
    // to 54 and the dimension line lies at 76.
    const int u = r.Height() / 6, q = r.Height() / 12;
    CPen pen1(PS_SOLID, 0, m_pen1), pen2(PS_SOLID, 0, m_pen2), pen3(PS_SOLID, 0, m_pen3);
    dc.SelectObject(&pen3);
    for (int x : {r.left, r.right}) {
        dc.MoveTo(x, r.bottom - u);
        dc.LineTo(x, r.top + 2 * u);
    }
    const int y = r.top + 3 * u;
    dc.SelectObject(&pen1);
    dc.MoveTo(r.left, y);
    dc.LineTo(r.right, y);
    dc.SelectObject(&pen2);
    const POINT left[3] = {{r.left + u, y - q}, {r.left, y}, {r.left + u, y + q}};
    const POINT right[3] = {{r.right - u, y - q}, {r.right, y}, {r.right - u, y + q}};
    ::Polyline(dc.GetSafeHdc(), left, 3);
    ::Polyline(dc.GetSafeHdc(), right, 3);

    LOGFONTW f = m_font;
    f.lfHeight = u;
    CFont font;
    font.CreateFontIndirect(&f);
    CFont* previous = dc.SelectObject(&font);
    ::SetTextAlign(dc.GetSafeHdc(), TA_CENTER | TA_BOTTOM);
    dc.SetTextColor(m_text);
    dc.SetBkMode(TRANSPARENT);
    const int middle = r.left + (r.right - r.left) / 2, e = u + q;
    const int count = static_cast<int>(m_sample.size());
    // The sample text has to go out before the first measure, which changes the text colour and
    // alignment without putting them back.
    if (m_style == 1) {
        dc.TextOut(middle, r.top + 2 * u, m_sample.c_str(), count);
        measure(dc, true, r.right - e, y, r.right - e, r.top + 2 * u, q, u"B", true);
        measure(dc, true, r.right - e, r.top + 2 * u, r.right - e, r.top + u, q, u"A", false);
    } else {
        dc.TextOut(middle, y + q, m_sample.c_str(), count);
        measure(dc, true, r.right - e, y + q, r.right - e, y - q, q, u"A", true);
    }
    // F, D and E stand end to end. Only F marks its first end, since D and E each begin at a point
    // already marked.
    measure(dc, true, r.left - u, r.bottom, r.left - u, r.bottom - u, q, u"F", true);
    measure(dc, true, r.left - u, r.bottom - u, r.left - u, y, q, u"D", false);
    measure(dc, true, r.left - u, y, r.left - u, r.top + 2 * u, q, u"E", false);
    measure(dc, false, r.left, r.top + 4 * u, r.left + u, r.top + 4 * u, q, u"C", true);
    dc.SelectObject(previous);
}

// A grey measure with its letter beside (vertical) or under (horizontal) its middle, ticked and slashed at
// the second end, and at the first when it is marked.
void DimensionSlide::measure(CDC& dc, bool upright, int x1, int y1, int x2, int y2, int q, const char16_t* letter,
                             bool firstMarked)
{
    CPen grey(PS_SOLID, 0, kMeasure);
    CPen* previous = dc.SelectObject(&grey);
    dc.SetTextColor(kLetter);
    if (upright) {
        ::SetTextAlign(dc.GetSafeHdc(), TA_RIGHT | TA_BOTTOM);
        TEXTMETRICW tm{};
        dc.GetTextMetrics(&tm);
        // With ascent 18, internal leading 2 and descent 4 the cell's bottom lies 8 + 3 = 11 under
        // the middle, which roughly centres the capital itself, not its cell.
        dc.TextOut(x1, (y1 + y2) / 2 + (tm.tmAscent - tm.tmInternalLeading) / 2 + static_cast<int>(0.8 * tm.tmDescent),
                   letter, 1);
    } else {
        ::SetTextAlign(dc.GetSafeHdc(), TA_CENTER | TA_TOP);
        dc.TextOut((x1 + x2) / 2, y1, letter, 1);
    }
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    const int h = q / 2;
    auto ends = [&](int x, int y) {
        if (upright) {
            dc.MoveTo(x - h, y);
            dc.LineTo(x + h, y);
            dc.MoveTo(x - h, y - h);
            dc.LineTo(x + h, y + h);
        } else {
            dc.MoveTo(x, y - h);
            dc.LineTo(x, y + h);
            dc.MoveTo(x - h, y + h);
            dc.LineTo(x + h, y - h);
        }
    };
    ends(x2, y2);
    if (firstMarked) ends(x1, y1);
    dc.SelectObject(previous);
}
