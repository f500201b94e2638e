// Numeric edits: character filters by input kind and Enter, Esc and Tab as private messages.
#include "EditControls.h"

#include "UiKit.h"
#include "win/text.h"

bool InputKindAccepts(int32_t kind, char16_t c)
{
    const bool digit = c >= u'0' && c <= u'9';
    if (c == 8) return true;
    switch (kind) {
    case 1: return digit;
    case 2: return digit || c == u'.';
    case 3: return digit || c == u'-';
    case 4: return digit || c == u'.' || c == u'-';
    case 5: return digit || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    case 6: return digit || c == u'U' || c == u'u';
    default: return true;
    }
}

BEGIN_MESSAGE_MAP(CEditNew, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditNew::CEditNew(int32_t kind) : inputKind(kind) {}

namespace {

// A point that would make a second one is refused, unless typed over a selection holding the first.
bool secondPointRefused(const CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    const char16_t* s = text;
    int start = 0, end = 0;
    edit.GetSel(start, end);
    for (int i = 0; s[i]; ++i)
        if (s[i] == u'.' && (i < start || i >= end)) return true;
    return false;
}

}  // namespace

BOOL CEditNew::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_TAB:
            if (inPlace) {
                msg->message = tabNext ? kMsgEditTabNext : kMsgEditCancel;
                return FALSE;
            }
            break;
        case VK_RETURN:
            if (msg->hwnd == m_hWnd) {
                msg->message = kMsgEditEnter;
                return FALSE;
            }
            break;
        case VK_CONTROL: ctrlDown = true; break;
        case VK_ESCAPE:
            if (inPlace) {
                msg->message = kMsgEditCancel;
                return FALSE;
            }
            break;
        }
    } else if (msg->message == WM_KEYUP && msg->wParam == VK_CONTROL) {
        ctrlDown = false;
    } else if (msg->message == WM_CHAR && msg->hwnd == m_hWnd) {
        const WPARAM c = msg->wParam;
        if (ctrlDown && (c == 3 || c == 22 || c == 24)) return CEdit::PreTranslateMessage(msg);
        if ((inputKind == 2 || inputKind == 4) && c == u',') msg->wParam = u'.';
        const char16_t typed = static_cast<char16_t>(msg->wParam);
        bool accepted = InputKindAccepts(inputKind, typed);
        if (accepted && typed == u'.' && (inputKind == 2 || inputKind == 4)) accepted = !secondPointRefused(*this);
        if (!accepted) {
            MessageBeep(0xFFFFFFFF);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}

void CEditNew::OnKillFocus(CWnd*)
{
    Default();
    if (!inPlace) return;
    CWnd* parent = GetParent();
    if (!parent) return;
    MSG note{};
    note.hwnd = m_hWnd;
    note.message = kMsgEditLeft;
    parent->PreTranslateMessage(&note);
}

BEGIN_MESSAGE_MAP(CEditList, CEditNew)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CEditList::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && active && (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE)) {
        msg->message = kMsgEditCancel;
        return FALSE;
    }
    return CEditNew::PreTranslateMessage(msg);
}

void CEditList::OnKillFocus(CWnd*)
{
    Default();
    if (!active) return;
    if (mustBePositive) {
        CString text;
        GetWindowText(text);
        if (!(win::toDouble(text) > 0)) {
            CallMsgBoxByIdEx(m_hWnd, 5120, 48, nullptr);
            SetFocus();
            SetSel(0, -1);
            SendMessage(EM_SCROLLCARET);
            return;
        }
    }
    if (auto* list = dynamic_cast<CListEdit*>(GetParent())) list->endEdit();
}
