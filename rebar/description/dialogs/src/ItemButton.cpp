/*
 * Draws an owner-drawn button that previews a description mark: a circle with the item number and
 * up to two lines of text beside it. setTexts and setColours only store what to show; DrawItem
 * passes the owner-draw context on to paint, which does the drawing. Colours are kept as indexes
 * and turned into RGB while painting. Each text line goes through drawLine, which decodes the
 * diameter code and doubled dots character by character.
 */
#include "ItemButton.h"

#include "CallFunctions.h"
#include "DescDialogsFrame.h"
#include "DescriptionExports.h"
#include "TZConcreteLayer.h"
#include "ui/gdi.h"

namespace {
constexpr int32_t kWithoutManagerColour = 7;

COLORREF Rgb(int32_t index) { return static_cast<COLORREF>(CallGetRGBColor(index, 7)); }

void MakeFont(CFont& font, const LOGFONTW& base, const char16_t* face, LONG weight)
{
    LOGFONTW f = base;
    f.lfWidth = 0;
    f.lfWeight = weight;
    f.lfQuality = PROOF_QUALITY;
    f.lfCharSet = ANSI_CHARSET;
    f.lfPitchAndFamily = 0x31;
    // The copied base font may carry a longer face name, so the terminator is set right behind the
    // new one: for "Arial" at index 5. A face name has to fit the 32 characters of lfFaceName,
    // terminator included.
    std::u16string(face).copy(reinterpret_cast<char16_t*>(f.lfFaceName), 31);
    f.lfFaceName[std::u16string(face).size()] = 0;
    font.CreateFontIndirect(&f);
}
}  // namespace

// A layer name is looked up through the description plug-in; a null name asks the layer manager
// for the key word's own colour, or gives 7 when the manager or its export is missing.
int32_t PreviewLayerColour(const char16_t* layerName, int32_t keyWord)
{
    if (layerName)
        return CallByName<GetLayerColorFunction>(nullptr, kDescPluginFile, "GetLayerColor", int32_t{0}, layerName,
                                                 static_cast<uint16_t>(keyWord));
    TZConcreteLayer layers;
    if (!layers.module || !layers.GetParamsGroup) return kWithoutManagerColour;
    char16_t group[260] = {}, linetype[260] = {};
    int32_t colour = 0;
    layers.GetParamsGroup(static_cast<uint16_t>(keyWord), group, &colour, linetype);
    return colour;
}

BEGIN_MESSAGE_MAP(CItemButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CItemButton::CItemButton() { setColours(nullptr, nullptr, nullptr); }

void CItemButton::setTexts(const char16_t* upper, const char16_t* lower)
{
    upperText = upper ? upper : u"";
    lowerText = lower ? lower : u"";
}

void CItemButton::setColours(const char16_t* mainLayer, const char16_t* thirdLayer, const char16_t* fourthLayer)
{
    bubbleColour = PreviewLayerColour(mainLayer, 8);
    numberColour = PreviewLayerColour(thirdLayer, 7);
    textColour = PreviewLayerColour(fourthLayer, 11);
}

void CItemButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC& dc = *CDC::FromHandle(item->hDC);
    paint(dc, CRect(item->rcItem));
}

void CItemButton::paint(CDC& dc, const CRect& r)
{
    int32_t back = 0xFFFFFF, second = 0xFFFFFF;
    CallGetAcadBackColorsRGB_Arx(&back, &second);
    dc.FillSolidRect(&r, static_cast<COLORREF>(back));
    dc.SetBkMode(TRANSPARENT);
    const int h = r.bottom - r.top;
    // The circle takes three quarters of the height and is centred vertically: for h = 50, d = 37
    // and m = 6, so it spans 6 to 43.
    const int d = static_cast<int>(0.75 * h);
    const int m = (h - d) / 2;
    const CRect bubble(r.left, r.top + m, r.left + d, r.top + m + d);
    CPen pen;
    pen.CreatePen(PS_SOLID, 0, Rgb(bubbleColour));
    CPen* previousPen = dc.SelectObject(&pen);
    if (showBubble) {
        const CPoint start(bubble.left, bubble.top + bubble.Height() / 2);
        // GDI draws the whole ellipse when the start and end points of an arc coincide.
        dc.Arc(&bubble, start, start);
        CString number;
        number.Format(u"%d", itemNumber);
        const CSize size = dc.GetTextExtent(number);
        dc.SetTextColor(Rgb(numberColour));
        dc.TextOut(bubble.left + (bubble.Width() - size.cx) / 2, bubble.top + (bubble.Height() - size.cy) / 2,
                   number.GetString(), number.GetLength());
    }
    const CSize upper = dc.GetTextExtent(upperText.c_str(), static_cast<int>(upperText.size()));
    const CSize lower = dc.GetTextExtent(lowerText.c_str(), static_cast<int>(lowerText.size()));
    dc.SetTextColor(Rgb(textColour));
    // The lower line appears only together with an upper one.
    if (!upperText.empty()) {
        const int x = showBubble ? bubble.right + 1 : r.left;
        const CRect v = showBubble ? bubble : r;
        if (lowerText.empty()) {
            drawLine(dc, x, v.top + (v.Height() - upper.cy) / 2, upperText);
        } else {
            // Both lines move half a text height away from the centre: in a circle 30 high with
            // texts 10 high they start at 5 and 15, so they touch without overlapping.
            drawLine(dc, x, v.top + (v.Height() - upper.cy) / 2 - upper.cy / 2, upperText);
            drawLine(dc, x, v.top + (v.Height() - lower.cy) / 2 + lower.cy / 2, lowerText);
        }
    }
    // The local pen must be out of the context before its destructor deletes it.
    dc.SelectObject(previousPen);
}

void CItemButton::drawLine(CDC& dc, int x, int y, const std::u16string& text)
{
    LOGFONTW base = {};
    if (CFont* own = GetFont()) own->GetLogFont(&base);
    else base = ui::defaultFont();
    CFont symbol, plain;
    MakeFont(symbol, base, u"Symbol", 700);
    MakeFont(plain, base, u"Arial", 400);
    CFont* previous = dc.SelectObject(&plain);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        CFont* font = &plain;
        // A bar followed by another bar is drawn as it is, and the second bar may then open a code
        // of its own. A bar at the end of the text is also plain.
        if (c == u'|' && i + 1 < text.size() && text[i + 1] != u'|') {
            // The diameter code: the next character, one byte of the symbol font.
            c = static_cast<char16_t>(text[++i] & 0xFF);
            font = &symbol;
        } else if (c == u'.' && i + 1 < text.size() && text[i + 1] == u'.') {
            // Skips a dot while another follows, so a run of dots leaves one: "12..5" shows 12.5.
            continue;
        }
        const char16_t one[2] = {c, 0};
        dc.SelectObject(font);
        dc.TextOut(x, y, one, 1);
        x += dc.GetTextExtent(one, 1).cx;
    }
    dc.SelectObject(previous);
}
