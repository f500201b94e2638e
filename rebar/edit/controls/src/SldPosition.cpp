/*
 * Paints a static control as a sample of one or two characters inside a rectangle or an ellipse.
 * Colours, frame pen and font template are set at construction; setText replaces the characters
 * and requests a repaint. OnPaint asks square() each time, so a change of shape shows only at the
 * next paint.
 */
#include "SldPosition.h"

#include "LayerColours.h"
#include "ui/gdi.h"

namespace {
constexpr uint16_t kMarkKeyWord = 8, kNumberKeyWord = 7;
}  // namespace

BEGIN_MESSAGE_MAP(SldPosition, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

SldPosition::SldPosition(int32_t* shapeFlag)
    : m_background(DrawingBackground()), m_frameColour(KeyWordColour(kMarkKeyWord)),
      m_textColour(KeyWordColour(kNumberKeyWord)), m_shapeFlag(shapeFlag), m_text(u"1")
{
    m_framePen.CreatePen(PS_SOLID, 1, m_frameColour);
    m_font.lfHeight = 17;
    m_font.lfWeight = 400;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 49;
    const char16_t face[] = u"Arial";
    // The count includes the terminator, so six elements are copied for "Arial".
    for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i) m_font.lfFaceName[i] = face[i];
}

SldPosition::~SldPosition() = default;

void SldPosition::setText(const char16_t* text)
{
    CString value(text ? text : u"");
    // Only the last two characters are kept: "123" becomes "23".
    m_text = value.GetLength() > 2 ? value.Right(2) : value;
    // The window's text too, so that what the sample shows can be read like any static's.
    if (GetSafeHwnd()) {
        SetWindowText(m_text);
        Invalidate();
    }
}

BOOL SldPosition::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return FALSE;
    CRect client;
    GetClientRect(&client);
    CBrush brush(m_background);
    dc->FillRect(&client, &brush);
    return TRUE;
}

void SldPosition::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush brush(m_background);
    dc.FillRect(&client, &brush);
    CPen* oldPen = dc.SelectObject(&m_framePen);
    if (square()) {
        const int l = client.left + 2, t = client.top + 2, r = client.right - 2, b = client.bottom - 2;
        dc.MoveTo(l, t);
        dc.LineTo(l, b);
        dc.LineTo(r, b);
        dc.LineTo(r, t);
        dc.LineTo(l, t);
    } else {
        // Start and end at the same point: the whole ellipse, its inside left unpainted.
        dc.Arc(client.left, client.top, client.right, client.bottom, 1, 0, 1, 0);
    }
    dc.SelectObject(oldPen);

    LOGFONTW font = m_font;
    // One character gets the full client height, any other length 4 less: at height 24, "1" gets
    // 24 and "12" gets 20.
    font.lfHeight = m_text.GetLength() == 1 ? client.Height() : client.Height() - 4;
    CFont created;
    created.CreateFontIndirect(&font);
    CFont* oldFont = dc.SelectObject(&created);
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    ::SetTextAlign(dc.GetSafeHdc(), TA_BOTTOM | TA_CENTER);
    dc.TextOut(client.Width() / 2, client.bottom, m_text);
    // The local font must leave the device context before its destructor deletes it.
    dc.SelectObject(oldFont);
}
