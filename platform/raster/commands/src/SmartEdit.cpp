/*
 * Turns the edit's text into an in-range value and a slider position, and a slider movement back
 * into text. Typed characters, the setters and the slider all change the window text; the edit's
 * update notification then leads to OnTextUpdate, which parses, clamps, stores the value and moves
 * the slider. In real mode the value is held twice, as a double and as a position on the 0..1000
 * scale. A slider has to be linked before the setup calls, since they configure only one that is
 * already there.
 */
#include "SmartEdit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ui/controls.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

constexpr size_t kPlaceholderCapacity = 15;  // 14 characters and the terminator
constexpr int kTextCapacity = 512;

std::u16string& placeholder()
{
    static std::u16string text;
    return text;
}

uint16_t classesOf(char16_t c)
{
    // Control characters pass any nonempty filter, so Backspace and the Ctrl shortcuts reach the
    // edit even in digits-only mode.
    if (c < 32) return CSmartEdit::kAllClasses;
    if (c >= u'0' && c <= u'9')
        return CSmartEdit::kInteger | CSmartEdit::kReal | CSmartEdit::kSignedInteger | CSmartEdit::kHexadecimal;
    const char16_t upper = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    if (upper >= u'A' && upper <= u'Z') {
        uint16_t classes = CSmartEdit::kLetters;
        if (upper == u'E') classes |= CSmartEdit::kReal;
        // X is let through for the 0x prefix.
        if ((upper >= u'A' && upper <= u'F') || upper == u'X') classes |= CSmartEdit::kHexadecimal;
        return classes;
    }
    // Not in kInteger, so the mode of SetupInteger refuses a minus sign.
    if (c == u'-') return CSmartEdit::kReal | CSmartEdit::kSignedInteger;
    if (c == u'.') return CSmartEdit::kReal;
    if (c == u'_') return CSmartEdit::kOther | CSmartEdit::kUnderscore;
    return CSmartEdit::kOther;
}

// The leading number of a text as _wtoi reads it, saturated at the 64-bit range; 0 for none.
long long integerOf(const std::u16string& text)
{
    const std::string narrow = win::utf16ToUtf8(text);
    return std::strtoll(narrow.c_str(), nullptr, 10);  // saturated on overflow
}

double realOf(const std::u16string& text)
{
    const std::string narrow = win::utf16ToUtf8(text);
    const double value = std::strtod(narrow.c_str(), nullptr);
    // NaN compares false with both limits and would slip past the clamp in OnTextUpdate; an
    // infinity is left to be clamped there.
    return std::isnan(value) ? 0.0 : value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSmartEdit, CEdit)
ON_WM_CHAR()
ON_CONTROL_REFLECT(EN_UPDATE, OnTextUpdate)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CSmartEdit::CSmartEdit()
{
    // One text serves all edits; while it is still empty, each new edit tries to load it again.
    if (!placeholder().empty()) return;
    char16_t buffer[kPlaceholderCapacity] = {};
    if (HINSTANCE resources = AfxGetResourceHandle())
        if (LoadStringW(resources, 9, buffer, int(kPlaceholderCapacity)) > 0) placeholder() = buffer;
}

CSmartEdit::~CSmartEdit() { delete[] m_format; }

const std::u16string& CSmartEdit::PlaceholderText() { return placeholder(); }

void CSmartEdit::SetFormat(const char16_t* format)
{
    delete[] m_format;
    m_format = nullptr;
    if (!format) return;
    const size_t n = std::char_traits<char16_t>::length(format);
    m_format = new char16_t[n + 1];
    std::memcpy(m_format, format, (n + 1) * sizeof(char16_t));
}

void CSmartEdit::SetupInteger()
{
    m_realMode = 0;
    m_minimum = 0;
    m_maximum = 100;
    m_span = m_maximum - m_minimum;
    m_steps = 10;
    SetFormat(u"%d");
    m_allowed = kInteger;
    ConfigureSlider();
}

void CSmartEdit::SetupReal(double minimum, double maximum, const char16_t* format)
{
    m_realMode = 1;
    m_realMinimum = minimum;
    m_realMaximum = maximum;
    m_realSpan = maximum - minimum;
    m_minimum = 0;
    m_maximum = 1000;
    // The slider scale is needed by the value's position also when no slider is linked.
    m_span = m_maximum - m_minimum;
    // One step makes the tick frequency the whole span, 1000 / 1, against 100 / 10 = 10 in integer
    // mode.
    m_steps = 1;
    SetFormat(format);
    m_allowed = kReal;
    ConfigureSlider();
}

bool CSmartEdit::ConfigureSlider()
{
    if (!m_slider) return false;
    m_slider->LinkEdit(this);
    m_span = m_maximum - m_minimum;
    m_slider->SetRange(m_minimum, m_maximum);
    m_slider->SetTicFreq(m_steps > 0 ? m_span / m_steps : m_span);
    return true;
}

std::u16string CSmartEdit::formatted(double value) const
{
    // The format has to suit the mode, because a double is passed here and an int below.
    if (m_realMode) return win::format(m_format ? m_format : u"%f", value);
    return win::format(m_format ? m_format : u"%d", int(value));
}

std::u16string CSmartEdit::text() const
{
    char16_t buffer[kTextCapacity] = {};
    ::GetWindowTextW(m_hWnd, buffer, kTextCapacity);
    return buffer;
}

bool CSmartEdit::SetIntValue(int32_t value)
{
    if (m_realMode || value < m_minimum || value > m_maximum) return false;
    m_placeholder = 0;
    // The value itself is not stored here; OnTextUpdate reads it back from the new text.
    SetWindowText(formatted(value).c_str());
    m_set = 1;
    return true;
}

bool CSmartEdit::SetRealValue(double value)
{
    // Written as a negated range test so that NaN is refused too.
    if (!m_realMode || !(value >= m_realMinimum && value <= m_realMaximum)) return false;
    m_placeholder = 0;
    SetWindowText(formatted(value).c_str());
    m_set = 1;
    return true;
}

void CSmartEdit::SetPlaceholder(bool on)
{
    m_placeholder = on ? 1 : 0;
    if (on) SetWindowText(placeholder().c_str());
}

bool CSmartEdit::TakeChanged()
{
    if (!m_typed && !m_set) return false;
    m_typed = m_set = 0;
    return true;
}

bool CSmartEdit::SetPosition(int32_t position)
{
    // Keeps a typed real value that lies between two slider steps: in 0..360, 90.1 has position
    // 250, and a report of 250 does not round it to 90.
    if (position == m_value) return false;
    m_value = position;
    m_placeholder = 0;
    if (m_realMode) {
        // The inverse of the scaling in OnTextUpdate: in 0..360, position 250 gives 250 * 360 /
        // 1000 = 90.
        m_realValue = double(position) * m_realSpan / 1000.0 + m_realMinimum;
        SetWindowText(formatted(m_realValue).c_str());
    } else {
        SetWindowText(win::format(u"%d", position).c_str());
    }
    return true;
}

void CSmartEdit::OnBadInput() { ::MessageBeep(0xFFFFFFFF); }

void CSmartEdit::OnChar(UINT character, UINT, UINT)
{
    // Set before Default(), because the edit notifies its parent while it handles the character,
    // and a handler calling TakeChanged must already see it.
    m_typed = 1;
    if (classesOf(char16_t(character)) & m_allowed) {
        m_placeholder = 0;
        Default();
        return;
    }
    OnBadInput();
    m_typed = 0;
}

void CSmartEdit::OnTextUpdate()
{
    const std::u16string now = text();
    bool rewrite = false;
    if (m_realMode) {
        // Empty or non-numeric text reads as 0 and is rewritten only if 0 is out of range.
        m_realValue = realOf(now);
        if (m_realValue < m_realMinimum) {
            m_realValue = m_realMinimum;
            rewrite = true;
        } else if (m_realValue > m_realMaximum) {
            m_realValue = m_realMaximum;
            rewrite = true;
        }
        m_value = m_realSpan != 0 ? int32_t((m_realValue - m_realMinimum) * m_span / m_realSpan) : 0;
    } else {
        // A number past the 32-bit range is past the bound on its side, not a wrapped value.
        const long long value = integerOf(now);
        if (value < m_minimum) {
            m_value = m_minimum;
            rewrite = true;
        } else if (value > m_maximum) {
            m_value = m_maximum;
            rewrite = true;
        } else {
            m_value = int32_t(value);
        }
    }
    if (rewrite) OnBadInput();
    if (m_slider) m_slider->SetValue(m_value);
    if (rewrite) {
        const int32_t value = m_value;
        // Makes SetPosition see a different value and write the text. Typing 150 in 0..100 stores
        // 100, beeps and writes "100", whose own update is in range and ends the cycle.
        m_value = INT32_MIN;
        SetPosition(value);
    }
}

void CSmartEdit::OnSetFocus(CWnd*)
{
    Default();
    // The flag stays set while the text is empty, so OnKillFocus can restore the placeholder if
    // nothing was typed; an accepted character clears it.
    if (m_placeholder) SetWindowText(u"");
}

void CSmartEdit::OnKillFocus(CWnd*)
{
    Default();
    if (m_placeholder) {
        if (text().empty()) SetWindowText(placeholder().c_str());
        return;
    }
    // Rewrites the typed text in its normal form, so "007" becomes "7".
    SetWindowText(m_realMode ? formatted(m_realValue).c_str() : win::format(u"%d", m_value).c_str());
}

BEGIN_MESSAGE_MAP(CLinkSlider, CSliderCtrl)
ON_WM_HSCROLL_REFLECT()
ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

void CLinkSlider::LinkEdit(CSmartEdit* edit)
{
    m_edit = edit;
    // The style can be read only once the window exists, so link after creating the slider.
    if (m_hWnd && (GetStyle() & TBS_VERT)) m_inverted = 1;
}

void CLinkSlider::SetValue(int32_t value)
{
    // Mirrored for a vertical slider, whose positions grow downwards: in 0..100, value 30 sits at
    // 70. The range must be set first, and m_value keeps the mirrored position.
    m_value = m_inverted ? m_maximum + m_minimum - value : value;
    SetPos(m_value);
}

void CLinkSlider::SetRange(int32_t minimum, int32_t maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    CSliderCtrl::SetRange(minimum, maximum, FALSE);
}

void CLinkSlider::HScroll(UINT code, UINT position)
{
    if (!m_edit) return;
    // The message carries the thumb position while dragging; for line and page steps the control
    // has to be asked.
    const int32_t value = code == SB_THUMBTRACK ? int32_t(position) : GetPos();
    m_edit->MarkSet();
    m_edit->SetPosition(value);
}

void CLinkSlider::VScroll(UINT code, UINT position)
{
    if (!m_edit) return;
    const int32_t at = code == SB_THUMBTRACK ? int32_t(position) : GetPos();
    m_edit->MarkSet();
    // Undoes the mirroring of SetValue: position 70 in 0..100 is value 30.
    m_edit->SetPosition(m_maximum + m_minimum - at);
}
