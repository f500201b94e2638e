// The description mask preview and its sample rule.
#include "MaskSlide.h"

#include "CallFunctions.h"
#include "DllArray.h"
#include "ProcAddress.h"
#include "TZConcreteLayer.h"
#include "UnitsAndInputs.h"
#include "ui/gdi.h"

namespace {
constexpr uint16_t kDescriptionKeyWord = 11;
constexpr int32_t kFallbackColourIndex = 7;

// The design code, or -1 when the base plug-in cannot tell it: the steel sample then stays empty rather
// than showing the first code's class.
int32_t concreteStandard()
{
    HINSTANCE base = GetDllHandle(u"PvReoBase.orx");
    if (!base || !GetProcAs<int32_t (*)()>(base, "getConcreteStandard")) return -1;
    return CallGetConcreteStandard();
}

double lengthSample(char16_t letter)
{
    switch (letter) {
    case u'A': return 0.25;
    case u'D': return 0.008;
    case u'H': return 2.4;
    case u'L': return 4.9;
    default: return 6.0;  // V
    }
}

// The value in the unit of a mask digit (1 mm, 2 m, 3 in, 4 cm) through the shared formatter, whose unit
// codes differ: 1 m, 2 cm, 3 mm, 4 in. Nothing when the formatter cannot be bound.
void appendLength(CString& sample, UnitsAndInputs& units, double metres, char16_t digit)
{
    static constexpr int kUnit[] = {3, 1, 4, 2};
    static constexpr int kDecimals[] = {0, 3, 4, 1};
    const int i = digit - u'1';
    char16_t buffer[64] = {};
    double value = metres;
    units.rozmerProNacteni(&value, buffer, kDecimals[i], kUnit[i]);
    buffer[63] = 0;
    sample += buffer;
}

bool isUnitDigit(char16_t c) { return c >= u'1' && c <= u'4'; }
}  // namespace

void BuildMaskSample(const char16_t* mask, CString& sample)
{
    sample.Empty();
    if (!mask) return;
    UnitsAndInputs units;
    const int32_t standard = concreteStandard();
    const char16_t* steel = standard == 0 ? u"V" : standard == 2 ? u"III" : u"";
    for (const char16_t* p = mask; *p;) {
        if (*p != u'&') {
            sample += *p++;
            continue;
        }
        const char16_t code = p[1];
        if (!code) {
            sample += u'&';
            break;
        }
        switch (code) {
        case u'A': case u'D': case u'H': case u'L': case u'V':
            // Without its unit digit the code is shown as written, as the drawing's descriptions show it.
            if (isUnitDigit(p[2])) {
                appendLength(sample, units, lengthSample(code), p[2]);
                p += 3;
                continue;
            }
            break;
        case u'B': sample += u"4"; p += 2; continue;
        case u'F': sample += u"5"; p += 2; continue;
        case u'N': sample += u"2"; p += 2; continue;
        case u'T':
            sample += u"6";
            p += (p[2] == u'1' || p[2] == u'2') ? 3 : 2;
            continue;
        case u'M': sample += u"KZ - 02"; p += 2; continue;
        case u'S': sample += steel; p += 2; continue;
        case u'P': sample += u'\u00D8'; p += 2; continue;
        default: break;
        }
        // Unknown codes, "&&", "&" before a lower-case letter, a digit or a blank: both characters as written.
        sample += u'&';
        sample += code;
        p += 2;
    }
}

BEGIN_MESSAGE_MAP(MaskSlide, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

MaskSlide::MaskSlide()
{
    // Without the layer manager or a layer standard the description colour is index 7's.
    int32_t index = kFallbackColourIndex;
    {
        TZConcreteLayer layers;
        if (layers.module && layers.GetParamsGroup) {
            char16_t group[260] = {}, linetype[260] = {};
            int32_t colour = kFallbackColourIndex;
            if (layers.GetParamsGroup(kDescriptionKeyWord, group, &colour, linetype)) index = colour;
        }
    }
    textColour = static_cast<COLORREF>(CallGetRGBColor(index, kFallbackColourIndex));
    int32_t background = 0xFFFFFF;
    CallGetAcadBackColorsRGB_Arx(&background, nullptr);
    backgroundColour = static_cast<COLORREF>(background);

    font.lfHeight = 17;
    font.lfWeight = 400;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 0x31;
    const char16_t face[] = u"Arial";
    for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i) font.lfFaceName[i] = face[i];
}

void MaskSlide::setMask(const char16_t* text)
{
    maskText = text ? text : u"";
    BuildMaskSample(maskText.GetString(), sampleText);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void MaskSlide::OnPaint()
{
    CPaintDC dc(this);
    if (sampleText.IsEmpty()) return;
    CRect client;
    GetClientRect(&client);
    const int height = client.Height();
    LOGFONTW paintFont = font;
    paintFont.lfHeight = static_cast<LONG>(height * 0.75);
    CFont created;
    created.CreateFontIndirect(&paintFont);
    CFont* old = dc.SelectObject(&created);
    dc.SetTextColor(textColour);
    dc.SetBkMode(TRANSPARENT);
    ::SetTextAlign(dc.GetSafeHdc(), TA_LEFT | TA_TOP);
    // One line from (3, an eighth of the height), cut at the client edge: never wrapped, never shrunk.
    RECT box{3, static_cast<LONG>(height * 0.125), client.right, client.bottom};
    dc.DrawText(sampleText, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
}

BOOL MaskSlide::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return FALSE;
    CRect client;
    GetClientRect(&client);
    CBrush brush(backgroundColour);
    dc->FillRect(&client, &brush);
    return TRUE;
}
