// The window of a running dialog and the edit box.
#include <algorithm>

#include "DclText.h"
#include "ListOfAttributes.h"
#include "Main.h"
#include "ScreenObject.h"

// ---------------------------------------------------------------- Dialog

Dialog::Dialog() = default;

// The dialog owns m_cell and frees it here.
Dialog::~Dialog()
{
    delete m_cell;
    m_cell = nullptr;
}

BOOL Dialog::Create(UINT templateId, CWnd* parent)
{
    // The template comes from the engine's resource library whichever module state the caller is in.
    const HINSTANCE before = AfxGetResourceHandle();
    // With no resource library loaded the current handle stays in force, and the restore below
    // changes nothing. The restore comes before the result is looked at, so a creation that
    // returns FALSE also leaves the caller's handle as it was.
    if (dcl::resources()) AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(dcl::resources()));
    const BOOL made = CDialog::Create(templateId, parent);
    AfxSetResourceHandle(before);
    return made;
}

// Answers 3 when the window cannot be made and 5100 otherwise. The parameter is ignored. IsWindow
// is asked because the stored host handle may outlive its window; a dead handle is treated like a
// missing one.
int32_t Dialog::Create(CWnd*)
{
    // The parent is the host window; without one the dialog stands alone.
    HWND host = dclMain().m_hostWindow;
    if (!Create(130u, host && IsWindow(host) ? CWnd::FromHandle(host) : nullptr)) return 3;
    dclctl::setWindowText(m_hWnd, m_attributes ? m_attributes->label() : std::string());
    return 5100;
}

// The value of a dialog is its caption. Before the window exists the text is dropped, yet the
// answer is still 5100.
int32_t Dialog::SetValue(const std::string&, const std::string& value)
{
    if (m_hWnd) dclctl::setWindowText(m_hWnd, value);
    return 5100;
}

// Without a cancel tile the request is ignored and the dialog stays open. Otherwise the cancel
// button is clicked by a synchronous message, so its own action runs first, unless the dialog is
// already done. That click may itself end the dialog, which is why m_hWnd is tested again before
// EndDialog. An exception from the click does not stop the dialog from ending.
void Dialog::OnCancel()
{
    if (!m_cancelTile) return;
    if (!m_done) {
        try {
            if (CWnd* button = m_cancelTile->Window()) button->SendMessage(BM_CLICK);
        } catch (...) {
        }
    }
    if (m_hWnd) EndDialog(0);
}

// ---------------------------------------------------------------- EditBox

BEGIN_MESSAGE_MAP(EditBox, CEdit)
    ON_CONTROL_REFLECT(EN_SETFOCUS, OnGainFocus)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnLoseFocus)
    ON_WM_CHAR()
END_MESSAGE_MAP()

EditBox::~EditBox()
{
    if (m_label.m_hWnd) m_label.DestroyWindow();
}

// Takes the place of the window procedure of a box that accepts no input: keys, characters, cut
// and paste are swallowed, and everything else goes on to the earlier procedure. Being static it
// has no EditBox to ask, so that procedure is kept in dclMain().
LRESULT EditBox::ReadOnlyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_CUT || message == WM_PASTE) return 1;
    auto previous = reinterpret_cast<WNDPROC>(dclMain().m_editProcedure);
    return previous ? CallWindowProcW(previous, window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

int32_t EditBox::Create(CWnd* parent)
{
    const std::string password = m_attributes->plainText("password_char");
    const bool enabled = m_attributes->isNotFalse("is_enabled") != 0;
    // ES_WANTRETURN lets Enter reach this multiline box as a character; otherwise the dialog would
    // hand it to the default button and OnChar could not raise its callback.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN;
    if (!password.empty()) style |= ES_PASSWORD;
    if (!enabled) style |= WS_DISABLED;
    if (m_attributes->isNotFalse("is_tab_stop")) style |= WS_TABSTOP;
    const DWORD labelStyle = WS_CHILD | WS_VISIBLE | (enabled ? 0 : WS_DISABLED);
    MakeFont();
    RECT edit = PlacementRectangle();
    const std::string label = m_attributes->label();
    if (!label.empty()) {
        RECT area = edit;
        area.top += 4;
        area.right = area.left + ListOfAttributes::labelExtent(label) + 8;
        // The label takes the left part of the rectangle and the edit window starts where it ends.
        edit.left = area.right;
        if (m_label.Create(dcl::fromAnsi(LabelWithMnemonic()).c_str(), labelStyle, area, parent, dclctl::LabelId))
            m_label.SetFont(&m_font);
    }
    const int32_t width = m_attributes->editWidth();
    // Here the left edge is counted back from the right one and replaces the value set for the
    // label: width 10 gives 6 * 10 + 12 = 72 pixels, so a right edge of 300 puts the left at 228.
    // The sum is done in 64 bits because a huge width from the file would overflow 32, and the
    // clamp brings it back into range.
    if (m_attributes->m_notOnTile == 0)
        edit.left = int32_t(std::clamp<int64_t>(int64_t(edit.right) - (6 * int64_t(width) + 12), -DCL_MAX_PIXELS, DCL_MAX_PIXELS));
    if (!CEdit::Create(style, edit, parent, UINT(dclctl::NextControlId()))) return 3;
    if (!password.empty()) SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(password[0]));
    dclctl::setWindowText(m_hWnd, m_attributes->text("value"));
    SetFont(&m_font, TRUE);
    // A limit of zero or less makes the box read-only. It must not reach LimitText, where zero
    // means the largest size the control allows. A limit holds for what the user types, so a
    // longer initial value stays whole.
    const int32_t limit = m_attributes->editLimit();
    if (limit > 0) {
        LimitText(limit);
    } else {
        const LONG_PTR previous = SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReadOnlyProcedure));
        dclMain().m_editProcedure = reinterpret_cast<void*>(previous);
    }
    return 5100;
}

int32_t EditBox::SetValue(const std::string&, const std::string& value)
{
    if (m_hWnd) dclctl::setWindowText(m_hWnd, value);
    return 5100;
}

// A length of zero or less is refused; any other length is not applied here, and the whole text is
// handed over.
int32_t EditBox::GetValue(std::string& text, int32_t length)
{
    if (length <= 0) return DCL_ERROR;
    text = m_hWnd ? dclctl::windowText(m_hWnd) : std::string();
    return 5100;
}

// 0 enables and 1 disables the box together with its label, 2 gives it the focus, 3 also selects
// all its text. Other modes change nothing and still answer 5100.
int32_t EditBox::Mode(int32_t mode)
{
    if (!m_hWnd) return 5100;
    switch (mode) {
    case 0:
    case 1:
        EnableWindow(mode == 0);
        if (m_label.m_hWnd) m_label.EnableWindow(mode == 0);
        break;
    case 2: SetFocus(); break;
    case 3:
        SetFocus();
        SetSel(0, -1);
        break;
    }
    return 5100;
}

int32_t EditBox::Focus()
{
    if (m_hWnd) SetFocus();
    return 5100;
}

namespace {
// While one edit box raises its callback, no edit box raises another (a loss of focus inside it).
bool g_raisingEdit = false;

// A control that does not allow accept takes the default button away while it has the focus.
void takeDefault(ScreenObject& control)
{
    Dialog* d = control.dialog();
    if (!d || !d->m_hWnd || control.m_attributes->isTrue("allow_accept")) return;
    // When the dialog has no default button the low word is 0, which giveDefault reads as nothing
    // to give back.
    d->m_savedDefaultId = LOWORD(d->GetDefID());
    d->SendMessage(DM_SETDEFID, static_cast<WPARAM>(-1));
}

// A control that allows accept gives the saved default back.
void giveDefault(ScreenObject& control)
{
    Dialog* d = control.dialog();
    if (!d || !d->m_hWnd || !control.m_attributes->isTrue("allow_accept") || !d->m_savedDefaultId) return;
    d->SendMessage(DM_SETDEFID, static_cast<WPARAM>(d->m_savedDefaultId));
}
}  // namespace

namespace dclctl {
void takeDefaultButton(ScreenObject& control) { takeDefault(control); }
void giveDefaultButton(ScreenObject& control) { giveDefault(control); }
}  // namespace dclctl

void EditBox::OnGainFocus() { takeDefault(*this); }

void EditBox::OnLoseFocus() { RaiseCallback(2); }

// Enter raises reason 1 before the control handles the character. A read-only box does not get
// here, since its procedure swallows WM_CHAR.
void EditBox::OnChar(UINT character, UINT, UINT)
{
    if (character == 13) RaiseCallback(1);
    Default();
}

// The tile's own action goes before the dialog's default callback, and neither runs unless the
// dialog is running. The value passed is cut to 254 bytes. Exceptions are swallowed here so that
// the flag is cleared in each case; left set, it would silence every edit box.
void EditBox::RaiseCallback(int32_t reason)
{
    if (g_raisingEdit) return;
    g_raisingEdit = true;
    try {
        giveDefault(*this);
        Dialog* d = dialog();
        if (d && d->m_running && m_hWnd) {
            std::string value = dclctl::windowText(m_hWnd);
            if (value.size() > 254) value.resize(254);
            Deliver(m_action ? m_action : d->m_defaultCallback, reason, value, nullptr);
        }
    } catch (...) {
    }
    g_raisingEdit = false;
}
