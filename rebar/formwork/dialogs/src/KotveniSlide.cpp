/*
 * Paints a small diagram of two overlapping open outlines with the dimensions A and B beneath
 * them. The constructor fetches the background colour, setLineColour adjusts the line colour
 * against it, and OnPaint scales everything to the client area and calls dimension once per
 * letter.
 */
#include "KotveniSlide.h"

#include <cstdint>
#include <cstring>

#include "CallFunctions.h"
#include "ui/gdi.h"

namespace FormworkDialogs {

namespace {

// COLORREF holds blue in the high byte and red in the low one, so 0xFF8000 is a blue, not an
// orange.
constexpr COLORREF kOutline = 0xFF00FF, kLetters = 0xFF8000, kWhite = 0xFFFFFF, kNearBlack = 0x000001;

}  // namespace

BEGIN_MESSAGE_MAP(KotveniSlide, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

KotveniSlide::KotveniSlide()
{
    int32_t background = static_cast<int32_t>(kWhite);
    CallGetAcadBackColorsRGB_Arx(&background, nullptr);
    backgroundColour = static_cast<COLORREF>(background);
    font.lfHeight = 17;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 0x31;
    std::memcpy(font.lfFaceName, u"Arial", sizeof(u"Arial"));
}

void KotveniSlide::setLineColour(COLORREF colour)
{
    // White lines on a white background would vanish, so that one pair turns into near-black;
    // other colours pass unchanged.
    lineColour = backgroundColour == kWhite && colour == kWhite ? kNearBlack : colour;
}

void KotveniSlide::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    dc.FillSolidRect(&client, backgroundColour);
    // The layout is a grid of 15 by 20 cells in whole pixels. A 150 by 100 client gives u = 10 and
    // v = 5, so the first outline runs from x 30 to 140 and y 20 to 50, open on the left.
    const int u = W / 15, v = H / 20;

    CPen outline, inner;
    outline.CreatePen(PS_SOLID, 3, kOutline);
    inner.CreatePen(PS_SOLID, 2, lineColour);
    CPen* previous = dc.SelectObject(&outline);
    const POINT first[4] = {{3 * u, 4 * v}, {W - u, 4 * v}, {W - u, 10 * v}, {3 * u, 10 * v}};
    ::Polyline(dc.GetSafeHdc(), first, 4);
    dc.SelectObject(&inner);
    const POINT second[4] = {{u, 2 * v}, {W - 4 * u, 2 * v}, {W - 4 * u, 12 * v}, {u, 12 * v}};
    ::Polyline(dc.GetSafeHdc(), second, 4);
    dimension(dc, RECT{3 * u, 6 * v, W - 4 * u, H - v}, u"A");
    dimension(dc, RECT{W - 4 * u, 6 * v, W - u, H - v}, u"B");
    // The pens must leave the DC before their destructors run, as GDI does not delete a selected
    // pen.
    dc.SelectObject(previous);
}

void KotveniSlide::dimension(CDC& dc, const RECT& over, const char16_t* text)
{
    const int l = over.left, t = over.top, r = over.right, b = over.bottom;
    const int s = (b - t) / 6, h = s / 2, m = (r - l) / 2;
    CPen thin;
    thin.CreatePen(PS_SOLID, 0, lineColour);
    CPen* previous = dc.SelectObject(&thin);
    dc.MoveTo(l, b);
    dc.LineTo(l, t + 2 * s);
    dc.MoveTo(r, b);
    dc.LineTo(r, t + 2 * s);
    dc.MoveTo(l, b - s);
    dc.LineTo(r, b - s);
    const POINT left[3] = {{l + h, b - s - h}, {l, b - s}, {l + h, b - s + h}};
    const POINT right[3] = {{r - h, b - s - h}, {r, b - s}, {r - h, b - s + h}};
    ::Polyline(dc.GetSafeHdc(), left, 3);
    ::Polyline(dc.GetSafeHdc(), right, 3);
    dc.SelectObject(previous);

    font.lfHeight = 2 * s;
    CFont letters;
    letters.CreateFontIndirect(&font);
    CFont* previousFont = dc.SelectObject(&letters);
    dc.SetBkMode(TRANSPARENT);
    ::SetTextAlign(dc.GetSafeHdc(), TA_BOTTOM | TA_CENTER);
    dc.SetTextColor(kLetters);
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    // Sets the bottom of the text cell so that the letter stands just above the dimension line.
    // With b = 95, s = 10, ascent 16, internal leading 3 and descent 4, y is 75 + 6 + 3 = 84, and
    // the line lies at 85.
    const int y = (b - 2 * s) + (metrics.tmAscent - metrics.tmInternalLeading) / 2 +
                  static_cast<int>(0.8 * metrics.tmDescent);
    dc.TextOut(l + m + 2, y, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
    dc.SelectObject(previousFont);
}

}  // namespace FormworkDialogs
