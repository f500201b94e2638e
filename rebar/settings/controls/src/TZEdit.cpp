/*
 * Brings the text of a numeric edit into the standard form of its kind, filters typed characters
 * and can report Enter, Escape and the loss of the focus to the parent. Where it reports,
 * reformat() runs before notify(), so a parent that reads the text on the message finds it already
 * normalised. m_kind picks the conversion.
 */
#include "TZEdit.h"

#include "UnitsAndInputs.h"
#include "ui/controls.h"
#include "win/text.h"

namespace {
constexpr UINT kInformationBeep = 0x40;  // MB_ICONASTERISK
}

BEGIN_MESSAGE_MAP(TZEdit, CEdit)
    ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, onKillFocus)
END_MESSAGE_MAP()

TZEdit::TZEdit(int32_t kind, int32_t decimals) : m_kind(kind) { setFormat(decimals, nullptr); }

void TZEdit::setFormat(int32_t decimals, UnitsAndInputs* units)
{
    if (units) {
        m_units = units;
        m_kind = kLength;
        return;
    }
    // One decimal gives "%.1f", which reformat() applies to the kReal kind.
    m_format = CString(win::format(u"%s%df", u"%.", decimals).c_str());
}

void TZEdit::reformat()
{
    if (!m_hWnd) return;
    CString text;
    GetWindowText(text);
    switch (m_kind) {
    case kLength: {
        const double value = win::toDouble(text.GetString());
        // Without a units object or its format function the text is put back as it was read.
        if (!m_units) break;
        m_units->bindFormatFunctions();
        if (!m_units->FormatujDouble) break;
        char16_t buffer[400] = {};
        m_units->formatujDouble(buffer, value, 0);
        text = buffer;
        break;
    }
    case kReal: text = CString(win::format(m_format.GetString(), win::toDouble(text.GetString())).c_str()); break;
    case kInteger: text = CString(win::format(u"%d", win::toInt(text.GetString())).c_str()); break;
    default: break;
    }
    SetWindowText(text.GetString());
}

void TZEdit::notify(WPARAM code)
{
    if (!m_notify || !m_hWnd) return;
    // Posted, not sent, so the parent acts on it after the current key or focus change has been
    // handled.
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, WM_USER, code, reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL TZEdit::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd) return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Enter never reaches the dialog's default button.
        reformat();
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET);
        notify(kNotifyEnter);
        return TRUE;
    }
    // Without m_notify, Escape passes through here unhandled and can still close the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && m_notify) {
        reformat();
        notify(kNotifyEscape);
        return TRUE;
    }
    return RefuseNonNumericChar(*msg) ? TRUE : FALSE;
}

bool RefuseNonNumericChar(const MSG& msg)
{
    if (msg.message != WM_CHAR) return false;
    const WPARAM c = msg.wParam;
    if ((c >= '0' && c <= '9') || c == '.' || c == VK_BACK) return false;
    MessageBeep(kInformationBeep);
    return true;
}

BOOL TZEdit::onKillFocus()
{
    reformat();
    notify(kNotifyFocusLost);
    return FALSE;  // the parent hears of it too
}
