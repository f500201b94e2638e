/*
 * An edit control that takes only the digits 0 to 9 and Backspace as typed characters.
 */
#include "NaturalEdit.h"

#include "ui/controls.h"

BEGIN_MESSAGE_MAP(CNaturalEdit, CEdit)
END_MESSAGE_MAP()

BOOL CNaturalEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd == m_hWnd) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
            // Enter selects the whole number and is consumed, so it does not press the dialog's
            // default button.
            SetSel(0, -1);
            ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
            return TRUE;
        }
        if (msg->message == WM_CHAR) {
            const auto c = static_cast<char16_t>(msg->wParam);
            if ((c >= u'0' && c <= u'9') || c == VK_BACK) return CEdit::PreTranslateMessage(msg);
            MessageBeep(MB_ICONINFORMATION);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}
