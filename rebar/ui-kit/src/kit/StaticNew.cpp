// Static texts with inline markup, drawn one character at a time.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "StaticControls.h"
#include "ui/gdi.h"

namespace {

// The reported length includes the terminator: "ab" gives 3. The caller owns the copy and frees it
// with delete[].
char16_t* copyOf(const char16_t* source, int32_t* length)
{
    size_t n = 0;
    while (source[n]) ++n;
    auto* copy = new char16_t[n + 1];
    std::memcpy(copy, source, (n + 1) * sizeof(char16_t));
    if (length) *length = static_cast<int32_t>(n) + 1;
    return copy;
}

void setFace(LOGFONTW& font, const char16_t* face)
{
    // Zeroing the whole field first guarantees a terminator after at most 31 copied characters.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    for (size_t i = 0; face[i] && i < 31; ++i) font.lfFaceName[i] = face[i];
}

int wideWidth(CDC& dc, char16_t c)
{
    // Stays 0 if the width cannot be read, so the pen then does not move.
    INT w = 0;
    ::GetCharWidth32W(dc, c, c, &w);
    return w;
}

int byteWidth(CDC& dc, unsigned char c)
{
    INT w = 0;
    ::GetCharWidthA(dc, c, c, &w);
    return w;
}

// A character drawn at the pen; a disabled control embosses it: white one unit right and down, grey on top.
template <class Draw>
void drawCharacter(CDC& dc, bool enabled, int x, Draw draw)
{
    if (enabled) {
        draw(x, 0);
        return;
    }
    const COLORREF previous = dc.SetTextColor(0xFFFFFF);
    draw(x + 1, 1);
    dc.SetTextColor(0x808080);
    draw(x, 0);
    dc.SetTextColor(previous);
}

}  // namespace

BEGIN_MESSAGE_MAP(CStaticNew, CStatic)
    ON_WM_PAINT()
    ON_WM_ENABLE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CStaticNew::~CStaticNew()
{
    delete[] text;
    delete[] params;
    delete logFont;
    delete customFont;
}

// Null keeps the present text. The old buffer is freed before the copy is made, so markup must not
// point into it.
void CStaticNew::setText(const char16_t* markup)
{
    if (!markup) return;
    delete[] text;
    text = copyOf(markup, &textLength);
}

void CStaticNew::setParams(const int32_t* values, int32_t count)
{
    // Null or an empty list keeps the earlier parameters, so they cannot be cleared through this
    // method.
    if (!values || count <= 0) return;
    delete[] params;
    params = new int32_t[count];
    std::memcpy(params, values, sizeof(int32_t) * static_cast<size_t>(count));
    paramCount = count;
}

// The caption the window already has becomes the first markup, so a text set in a dialog template
// needs no setText call.
void CStaticNew::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    CString current;
    GetWindowText(current);
    setText(current);
}

// The index moves on even when no parameter is left; the value is then 0, and present tells that
// apart from a real 0.
int32_t CStaticNew::nextParam(int32_t& index, bool* present) const
{
    const bool there = params && index >= 0 && index < paramCount;
    const int32_t value = there ? params[index] : 0;
    ++index;
    if (present) *present = there;
    return value;
}

// Reads what follows "_f" at position at and returns the first position it did not use. For
// "_f3_h_wText" with parameters 20 and 700 it selects Arial with height -20 and weight 700, and
// returns 7, the position of the T.
int32_t CStaticNew::changeFont(CDC& dc, int32_t at, int32_t& paramIndex)
{
    const int32_t length = textLength - 1;
    // The font of an earlier change is let go only once the control's own font is selected again.
    dc.SelectObject(windowFont);
    if (!customFont)
        customFont = new CFont;
    else
        customFont->DeleteObject();
    if (!logFont) logFont = new LOGFONTW{};
    // Each change starts from the control's own font, so sizes and weights of earlier changes do
    // not add up.
    windowFont->GetLogFont(logFont);

    const char16_t digit = at < length ? text[at] : u'0';
    // Digit 0, or a text that ends right after "_f", goes back to the control's font, which is
    // already selected above.
    if (digit == u'0') {
        delete customFont;
        customFont = nullptr;
        delete logFont;
        logFont = nullptr;
        return std::min(at + 1, length);
    }
    // With any character other than 0 to 4, next stays on it, so the paint loop treats it as
    // ordinary text.
    int32_t next = at;
    if (digit >= u'1' && digit <= u'4') {
        next = at + 1;
        while (params && paramCount > 0 && next + 1 < length && text[next] == u'_') {
            const char16_t code = text[next + 1];
            // An unknown letter is left in place for the paint loop, so a "_u" right after the
            // font code still draws its character.
            if (code != u'a' && code != u'h' && code != u'm' && code != u'p' && code != u'w') break;
            bool present = false;
            const int32_t value = nextParam(paramIndex, &present);
            // The sign is dropped for the sums and put back after: from height 16 and parameter 4,
            // "_m" gives -12 and "_p" gives -20. A missing parameter counts as 0 there, which
            // keeps the size.
            const LONG height = std::labs(logFont->lfHeight);
            switch (code) {
            case u'a':
                if (present) logFont->lfCharSet = static_cast<BYTE>(value & 0xFF);
                break;
            case u'h':
                if (present) logFont->lfHeight = -value;
                break;
            case u'm': logFont->lfHeight = -(height - value); break;
            case u'p': logFont->lfHeight = -(height + value); break;
            case u'w':
                if (present) logFont->lfWeight = value;
                break;
            }
            next += 2;
        }
        static const char16_t* const faces[] = {u"Symbol", u"Times New Roman", u"Arial", u"Courier New"};
        setFace(*logFont, faces[digit - u'1']);
    }
    // If the font cannot be made, drawing goes on in the control's own font.
    if (customFont->CreateFontIndirect(logFont)) dc.SelectObject(customFont);
    return std::min(next, length);
}

// Walks the markup with i and the parameters with j, while x is the pen. Each character is
// measured in the font selected at that moment, so a font change affects only what follows it.
void CStaticNew::OnPaint()
{
    // Made before the early return, because it marks the window as painted; otherwise Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    windowFont = GetFont();
    if (!text || !windowFont || !windowFont->GetSafeHandle()) return;
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(windowFont);
    RECT client;
    GetClientRect(&client);
    const bool enabled = IsWindowEnabled();
    const int32_t length = textLength - 1;
    int32_t i = 0, j = 0;
    int x = 0, step = 0;
    while (i < length) {
        const char16_t c = text[i];
        if (c == u'_') {
            // A single underscore at the very end is not drawn.
            if (i + 1 >= length) break;
            const char16_t code = text[i + 1];
            if (code == u'f') {
                // j goes by reference, as the font code may use up parameters; the pen stays where
                // it is.
                i = changeFont(dc, i + 2, j);
                continue;
            }
            if (code == u'_') {
                step = wideWidth(dc, u'_');
                drawCharacter(dc, enabled, x, [&](int px, int py) { dc.TextOut(px, py, u"_", 1); });
            } else if (code == u'c') {
                // The low byte is drawn through the ANSI call, so the character set of the
                // selected font decides what it shows.
                const char byte = static_cast<char>(nextParam(j) & 0xFF);
                step = byteWidth(dc, static_cast<unsigned char>(byte));
                drawCharacter(dc, enabled, x, [&](int px, int py) { ::TextOutA(dc, px, py, &byte, 1); });
            } else if (code == u'u') {
                const char16_t wide = static_cast<char16_t>(nextParam(j) & 0xFFFF);
                step = wideWidth(dc, wide);
                drawCharacter(dc, enabled, x, [&](int px, int py) { dc.TextOut(px, py, &wide, 1); });
            }
            // Any other letter is taken without drawing; the pen moves by the previous step.
            i += 2;
        } else {
            step = wideWidth(dc, c);
            drawCharacter(dc, enabled, x, [&](int px, int py) { dc.TextOut(px, py, &c, 1); });
            i += 1;
        }
        x += step;
        // The last step serves as a guess for the next character: at x = 98 with step 8 and right
        // edge 100, 106 is too far and drawing stops.
        if (x + step > client.right) break;
    }
    // The custom font must not stay selected, since the next font change deletes it.
    dc.SelectObject(windowFont);
}

void CStaticNew::OnEnable(BOOL)
{
    // The embossed look depends on the enabled state. The background is erased too, because the
    // text is drawn transparently over whatever is there.
    Invalidate(TRUE);
}

BOOL CStaticNew::OnEraseBkgnd(CDC* dc)
{
    RECT area;
    GetClientRect(&area);
    area.left -= 1, area.top -= 1, area.right += 1, area.bottom += 1;
    ::FillRect(*dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    // TRUE tells Windows that the background is done.
    return TRUE;
}

BEGIN_MESSAGE_MAP(CSymbolStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSymbolStatic::~CSymbolStatic()
{
    delete[] text;
    delete logFont;
    delete symbolFont;
}

void CSymbolStatic::setText(const char16_t* value)
{
    if (!value) return;
    delete[] text;
    text = copyOf(value, nullptr);
}

// Goes over the text twice, first to measure it and then to draw it, as right and centred
// alignment need the full width. Both loops must read '|' in the same way or the text will be
// misplaced.
void CSymbolStatic::OnPaint()
{
    CPaintDC dc(this);
    windowFont = GetFont();
    if (!text || !windowFont || !windowFont->GetSafeHandle()) return;

    // The Symbol font is remade at every paint; the one before goes first (none of ours is selected now).
    if (!logFont) logFont = new LOGFONTW{};
    // The height comes from the control's font; the fields set below replace the rest of what
    // matters for Symbol.
    windowFont->GetLogFont(logFont);
    logFont->lfWeight = 400;
    logFont->lfWidth = 0;
    logFont->lfQuality = 2;
    logFont->lfCharSet = 2;
    logFont->lfPitchAndFamily = 0x31;
    setFace(*logFont, u"Symbol");
    if (symbolFont)
        symbolFont->DeleteObject();
    else
        symbolFont = new CFont;
    symbolFont->CreateFontIndirect(logFont);

    size_t length = 0;
    while (text[length]) ++length;
    // Width first: '|' c counts c in the Symbol font ("||" a '|' of the control's font).
    int width = 0;
    // In "|a=5" the a is measured in the Symbol font and "=5" in the control's own. A lone '|' at
    // the end is ignored.
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == u'|') {
            if (i + 1 >= length) break;
            const char16_t c = text[++i];
            dc.SelectObject(c == u'|' ? windowFont : symbolFont);
            width += byteWidth(dc, static_cast<unsigned char>(c));
        } else {
            dc.SelectObject(windowFont);
            width += wideWidth(dc, text[i]);
        }
    }

    RECT client;
    GetClientRect(&client);
    const DWORD style = GetStyle();
    int y = 0;
    // A client height of 30 gives y = 9; low controls are held at 0.
    if (style & SS_CENTERIMAGE) y = std::max(0, static_cast<int>((client.bottom - 10) / 2 - 1));
    int x = 0;
    if (style & SS_RIGHT)
        x = client.right - width;
    else if (style & SS_CENTER)
        x = (client.right - width) / 2;
    // A text wider than the control starts at the left edge, so its beginning stays visible.
    x = std::max(0, x);

    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < length; ++i) {
        int step = 0;
        if (text[i] == u'|') {
            if (i + 1 >= length) break;
            const char byte = static_cast<char>(text[++i] & 0xFF);
            dc.SelectObject(byte == '|' ? windowFont : symbolFont);
            step = byteWidth(dc, static_cast<unsigned char>(byte));
            ::TextOutA(dc, x, y, &byte, 1);
        } else {
            dc.SelectObject(windowFont);
            step = wideWidth(dc, text[i]);
            dc.TextOut(x, y, &text[i], 1);
        }
        x += step;
        if (x + step > client.right) break;
    }
    dc.SelectObject(windowFont);
}
