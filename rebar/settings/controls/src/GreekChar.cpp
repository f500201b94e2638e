/*
 * Prepares the text once in the constructor, as bytes or as wide characters, and paints whichever
 * of the two is present. The font description is kept as a member and its height is fitted to the
 * control at each paint.
 */
#include "GreekChar.h"

#include <algorithm>

namespace {
constexpr int32_t kSymbol = 1;

const char16_t* faceOf(int32_t type)
{
    static const char16_t* const faces[] = {u"Times New Roman", u"Symbol", u"Garamond", u"Courier new",
                                            u"Bookman Old Style"};
    return type >= 0 && type <= 4 ? faces[type] : u"";
}
}  // namespace

BEGIN_MESSAGE_MAP(GreekChar, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

GreekChar::GreekChar(const char16_t* text, int32_t type)
{
    m_font.lfHeight = 17;
    m_font.lfWeight = FW_NORMAL;
    m_font.lfCharSet = type == kSymbol ? SYMBOL_CHARSET : 0;
    m_font.lfQuality = PROOF_QUALITY;
    m_font.lfPitchAndFamily = 0x31;
    const std::u16string_view face = faceOf(type);
    // No terminator is copied; the zeroed structure supplies it, as the longest face name has 17
    // of the 32 characters.
    std::copy(face.begin(), face.end(), m_font.lfFaceName);
    if (!text) return;
    const std::u16string_view source(text);
    if (type == kSymbol) {
        // The Symbol face is addressed by byte: U+00C6 is its diameter sign 0xC6.
        std::string bytes;
        for (char16_t c : source) bytes += static_cast<char>(c & 0xFF);
        m_narrow = std::move(bytes);
    } else {
        m_wide = greekText(source);
    }
}

GreekChar::~GreekChar() = default;

std::u16string GreekChar::greekText(std::u16string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'.' && i + 1 < text.size()) {
            // The character after the stop is consumed with it, so "..a" gives ".a" and not alpha.
            // For ".c", 0x63 + 0x350 is 0x3B3, gamma. The next character is not checked to be a
            // letter, so a decimal point must be doubled: "1..5" gives "1.5".
            const char16_t next = text[++i];
            out += next == u'.' ? u'.' : static_cast<char16_t>(next + 0x350);
        } else {
            out += text[i];
        }
    }
    return out;
}

BOOL GreekChar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return static_cast<BOOL>(Default());
}

void GreekChar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // A positive height is the full cell height, so accents and descenders fit in the control too.
    m_font.lfHeight = client.Height();
    CFont font;
    font.CreateFontIndirect(&m_font);
    CFont* old = dc.SelectObject(&font);
    if (m_narrow) ::TextOutA(dc, 0, 0, m_narrow->data(), static_cast<int>(m_narrow->size()));
    if (m_wide) dc.TextOut(0, 0, m_wide->c_str(), static_cast<int>(m_wide->size()));
    dc.SelectObject(old);
}
