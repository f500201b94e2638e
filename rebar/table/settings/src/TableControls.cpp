/*
 * Supplies the edit and combo controls of the table settings dialogs, which filter what is typed,
 * tidy a number on Enter or loss of focus and post a notice to the parent. One kind of number edit
 * only reformats its own text, while another also writes the value through a bound pointer and can
 * refresh a partner edit. Notices are posted rather than sent, so the control finishes its own
 * work before the parent reacts. Small helpers convert line feeds to and from a typed backslash
 * and n, and fill or select combo lists.
 */
#include "TableControls.h"

#include "TZEdit.h"
#include "UnitsAndInputs.h"
#include "ui/controls.h"
#include "win/text.h"

void UnescapeLineFeeds(const std::u16string& source, std::u16string& destination)
{
    // The result is built apart, so source and destination may be the same string. Only a
    // backslash directly followed by n is replaced; one before another character or at the end
    // stays as it is.
    std::u16string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == u'\\' && i + 1 < source.size() && source[i + 1] == u'n') {
            out += u'\n';
            ++i;
        } else {
            out += source[i];
        }
    }
    destination = std::move(out);
}

void EscapeLineFeeds(const std::u16string& source, std::u16string& destination)
{
    std::u16string out;
    // A line feed becomes two characters, so the text may grow beyond this reservation; the string
    // then enlarges itself.
    out.reserve(source.size());
    for (char16_t c : source) {
        if (c == u'\n')
            out += u"\\n";
        else
            out += c;
    }
    destination = std::move(out);
}

void SelectComboText(CComboBox& combo, const char16_t* text)
{
    // The first entry is the fallback for a null or unlisted text. The comparison is exact,
    // including case, and the first match wins.
    combo.SetCurSel(0);
    const int count = combo.GetCount();
    for (int i = 0; i < count && text; ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        if (std::u16string(entry.GetString()) == text) {
            combo.SetCurSel(i);
            return;
        }
    }
}

namespace {

// Characters typed without Ctrl: only digits, the point and backspace (the settings dialogs' filter).
bool refusedChar(const MSG& msg)
{
    // With Ctrl held, Ctrl+C or Ctrl+V also arrives as a character message and has to pass for
    // copy and paste to work.
    if (msg.message != WM_CHAR || (GetKeyState(VK_CONTROL) & 0x8000)) return false;
    return RefuseNonNumericChar(msg);
}

void postToParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HWND parent = ::GetParent(window)) ::PostMessageW(parent, message, wParam, lParam);
}

}  // namespace

namespace tables {

BEGIN_MESSAGE_MAP(TZEdit, CEdit)
ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, onKillFocus)
END_MESSAGE_MAP()

TZEdit::TZEdit(int32_t mode, int32_t decimals) : m_mode(mode)
{
    // The format is put together from parts: with 2 decimals it becomes "%.2f".
    m_format = win::format(u"%s%df", u"%.", decimals);
}

void TZEdit::setFormat(uint32_t decimals, UnitsAndInputs* units)
{
    if (units) {
        m_units = units;
        // Mode -1 hands the formatting to the units object. Without one, only the number of
        // decimals changes and the mode stays.
        m_mode = -1;
        return;
    }
    m_format = win::format(u"%s%df", u"%.", static_cast<int>(decimals));
}

// Mode -1 formats through the units object, 0 with the fixed decimals and 1 as a whole number; any
// other mode leaves the text alone. With two decimals, 2.456 becomes 2.46. If the units function
// is not available, the text stays as typed.
void TZEdit::reformat()
{
    if (!m_hWnd) return;
    CString text;
    GetWindowText(text);
    std::u16string shown = text.GetString();
    switch (m_mode) {
    case -1:
        if (m_units) {
            m_units->bindFormatFunctions();
            if (m_units->FormatujDouble) {
                char16_t buffer[400] = {};
                m_units->formatujDouble(buffer, win::toDouble(shown.c_str()), 0);
                shown = buffer;
            }
        }
        break;
    case 0: shown = win::format(m_format.c_str(), win::toDouble(shown.c_str())); break;
    case 1: shown = win::format(u"%d", win::toInt(shown.c_str())); break;
    default: break;
    }
    SetWindowText(shown.c_str());
}

void TZEdit::notify(UINT message)
{
    if (m_notify && m_hWnd) postToParent(m_hWnd, message, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

BOOL TZEdit::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd) return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Reformatting comes before the notice, so the parent finds the finished text. Returning
        // TRUE keeps Enter from pressing the dialog's default button.
        reformat();
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET);
        notify(kTableEnter);
        return TRUE;
    }
    // Escape is held back only when the parent wants notices; otherwise it goes on and can close
    // the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && m_notify) {
        reformat();
        notify(kTableEscape);
        return TRUE;
    }
    return refusedChar(*msg) ? TRUE : FALSE;
}

BOOL TZEdit::onKillFocus()
{
    reformat();
    notify(kTableFocusLost);
    // FALSE lets the parent receive the focus notification as well.
    return FALSE;
}

BEGIN_MESSAGE_MAP(EditAlongScale, CEdit)
ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, onKillFocus)
END_MESSAGE_MAP()

void EditAlongScale::bind(UnitsAndInputs* units, double* value, int32_t mode, EditAlongScale* partner)
{
    // The value's address is kept, not a copy, so the value must live as long as the edit. The
    // partner may be null.
    m_units = units;
    m_value = value;
    m_mode = mode;
    m_partner = partner;
}

void EditAlongScale::showValue()
{
    char16_t buffer[400] = {};
    if (m_units && m_value) {
        // The conversion gets a copy, so showing a value cannot change it. If the needed function
        // is missing, the empty buffer is shown.
        double copy = *m_value;
        m_units->bindTextSizeFunctions();
        if (m_mode == 1 && m_units->RozmerTextuProNacteniAcad)
            m_units->rozmerTextuProNacteniAcad(&copy, buffer);
        else if (m_mode != 1 && m_units->RozmerTextuProNacteni)
            m_units->rozmerTextuProNacteni(&copy, buffer);
        buffer[399] = 0;
    }
    if (m_hWnd) SetWindowText(buffer);
}

// The typed text is turned into a number, formatted, and stored from that formatted text, so the
// value kept agrees with what the edit then shows.
void EditAlongScale::commit()
{
    if (!m_hWnd || !m_units || !m_value) return;
    CString text;
    GetWindowText(text);
    m_units->bindFormatFunctions();
    m_units->bindTextSizeFunctions();
    auto store = m_mode == 1 ? m_units->RozmerTextuProUlozeniAcad : m_units->RozmerTextuProUlozeni;
    if (!m_units->FormatujDouble || !store) {
        // Nothing can be read back: the value stays, the text is emptied.
        SetWindowText(u"");
        return;
    }
    char16_t formatted[400] = {};
    m_units->formatujDouble(formatted, win::toDouble(text.GetString()), 2);
    formatted[399] = 0;
    store(formatted, m_value);
    SetWindowText(formatted);
    // The partner only shows its value and does not commit it; otherwise two edits bound to each
    // other would call back and forth without end.
    if (m_partner) m_partner->showValue();
}

BOOL EditAlongScale::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd) return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        commit();
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET);
        if (m_notify) postToParent(m_hWnd, kTableEnter, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        return TRUE;
    }
    return refusedChar(*msg) ? TRUE : FALSE;
}

BOOL EditAlongScale::onKillFocus()
{
    commit();
    if (m_notify) postToParent(m_hWnd, kTableFocusLost, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    return FALSE;
}

}  // namespace tables

BEGIN_MESSAGE_MAP(TZEditEnter, CEdit)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL TZEditEnter::PreTranslateMessage(MSG* msg)
{
    // Keys other than Enter and Escape are left to the edit itself.
    if (!m_hWnd || msg->hwnd != m_hWnd || msg->message != WM_KEYDOWN) return FALSE;
    if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE) return FALSE;
    // The parent is the list being edited; its dialog hears of it.
    if (HWND list = ::GetParent(m_hWnd)) postToParent(list, msg->wParam == VK_RETURN ? kTableEnter : kTableEscape, 0, 0);
    return TRUE;
}

void TZEditEnter::OnKillFocus(CWnd* next)
{
    CEdit::OnKillFocus(next);
    if (HWND list = ::GetParent(m_hWnd)) postToParent(list, kTableFocusLost, 0, 0);
}

BEGIN_MESSAGE_MAP(TZComboNotify, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, onSelChange)
END_MESSAGE_MAP()

void TZComboNotify::onSelChange() { postToParent(m_hWnd, kTableNewSelection, static_cast<WPARAM>(GetDlgCtrlID()), 0); }

BEGIN_MESSAGE_MAP(EditBox, CEdit)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL EditBox::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd || msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return FALSE;
    // The message carries this control's address, so the control must still exist when the parent
    // handles it.
    postToParent(m_hWnd, kTableButtonStep, static_cast<WPARAM>(m_code), reinterpret_cast<LPARAM>(this));
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
    return TRUE;
}

void EditBox::OnKillFocus(CWnd* next)
{
    postToParent(m_hWnd, kTableButtonStep, static_cast<WPARAM>(m_code), reinterpret_cast<LPARAM>(this));
    CEdit::OnKillFocus(next);
}

void AddPrecisionEntries(CWnd* list)
{
    if (!list) return;
    // An entry's index equals its number of decimals: index 2 is "0.00".
    for (const char16_t* entry : {u"0", u"0.0", u"0.00", u"0.000"})
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

void FillWhite(CWnd& window, CDC* dc)
{
    CRect client;
    window.GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
}
