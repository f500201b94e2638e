// CDialog and dialog data exchange.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dialog_impl.h"
#include "window_impl.h"
#include "ui/afx.h"
#include "win/text.h"

namespace ui::detail {
// Builds dialogs from templates, runs them modally or modelessly, and moves values between their
// controls and program variables. DoModal and both Create overloads meet in CreateFromTemplate,
// and OnInitDialog and OnOK start the two directions of the exchange through UpdateData. A
// CDataExchange carries the direction in m_bSaveAndValidate and remembers the control prepared
// last. The DDX functions prepare a control and then copy one way or the other. The DDV functions
// check a value on saving, so a check must follow its DDX call directly: a refusal puts the focus
// on the control prepared last and then throws CUserException.
void afxSetWndInit(CWnd* w);
}

// ---------------------------------------------------------------- CDialog
IMPLEMENT_DYNAMIC(CDialog, CWnd)
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent) {}
CDialog::CDialog(const char16_t* templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {
    // A small number may travel in the pointer, as MAKEINTRESOURCE makes it. It is kept as an id
    // too, because CreateFromTemplate looks at the id first.
    if (templateName && IS_INTRESOURCE(templateName))
        m_nIDTemplate = static_cast<UINT>(reinterpret_cast<uintptr_t>(templateName));
}
CDialog::~CDialog() = default;

// Returns TRUE with the window in *created, or FALSE with null there. It does not wait for the
// dialog; the modal flag is just passed on to createDialog.
BOOL CDialog::CreateFromTemplate(bool modal, HWND parent, HWND* created) {
    *created = nullptr;
    // A nonzero id wins over a name, so whoever sets a name must clear the id, as Create does.
    const char16_t* name = m_nIDTemplate ? MAKEINTRESOURCEW(m_nIDTemplate) : m_lpszTemplateName;
    if (!name) return FALSE;
    UINT id = 0;
    // The current resource module first, then the module's own resources and the program's.
    HINSTANCE from = AfxGetResourceHandle();
    auto t = ui::detail::loadTemplate(from, name, &id);
    // The second lookup is made only if the instance module differs from the first one. The
    // variable from changes with it, so that createDialog gets the module in which the template
    // was found.
    if (!t && AfxGetInstanceHandle() != from) {
        from = AfxGetInstanceHandle();
        t = ui::detail::loadTemplate(from, name, &id);
    }
    if (!t) {
        std::fprintf(stderr, "ui: dialog template %u not found\n", id);
        return FALSE;
    }
    // This object is announced just for the createDialog call. The mark is cleared straight after
    // it, before the result is tested, so it does not stay set when creation fails.
    ui::detail::afxSetWndInit(this);
    HWND h = ui::detail::createDialog(from, *t, id, parent, nullptr, 0, modal);
    ui::detail::afxSetWndInit(nullptr);
    if (!h) {
        // Creation can fail after the object was tied to a window; Detach drops that handle so the
        // object is not left holding it.
        if (m_hWnd) Detach();
        return FALSE;
    }
    *created = h;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    // Without a usable parent window the active window becomes the owner, and failing that the
    // main window. A parent object that has no window yet takes this path too.
    if (!parent) {
        parent = ::GetActiveWindow();
        if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->GetSafeHwnd();
    }
    HWND h = nullptr;
    // A result of -1 means the dialog was never made, which callers must tell apart from IDOK and
    // IDCANCEL.
    if (!CreateFromTemplate(true, parent, &h)) return -1;
    INT_PTR r = ui::runModalLoop(h);
    // The window may already be gone when the loop ends, hence the test before destroying it.
    if (::IsWindow(h)) ::DestroyWindow(h);
    return r;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_lpszTemplateName = nullptr;
    // A null parent keeps the one given to the constructor.
    if (parent) m_pParentWnd = parent;
    HWND h = nullptr;
    return CreateFromTemplate(false, m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, &h);
}

BOOL CDialog::Create(const char16_t* templateName, CWnd* parent) {
    // A number in the pointer goes to the id overload, which clears the name; a real name clears
    // the id below.
    if (templateName && IS_INTRESOURCE(templateName))
        return Create(static_cast<UINT>(reinterpret_cast<uintptr_t>(templateName)), parent);
    m_lpszTemplateName = templateName;
    m_nIDTemplate = 0;
    if (parent) m_pParentWnd = parent;
    HWND h = nullptr;
    return CreateFromTemplate(false, m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, &h);
}

// The result of OnInitDialog becomes the answer to WM_INITDIALOG: TRUE lets the system set the
// first focus, FALSE says the dialog has set it itself.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    // FALSE means from variables to controls. An override that fills lists should keep in mind
    // that this call already selects entries in them.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // If the exchange is refused the dialog stays open, so the user can correct the entry.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
    if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // A top-level dialog does its keyboard navigation; a child dialog leaves it to the one that holds it.
    if (!m_hWnd || (GetStyle() & WS_CHILD)) return FALSE;
    // Only keyboard messages are offered to the dialog navigation; the rest take their normal way.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    // The key must be meant for this dialog or a window inside it, or keys typed in other windows
    // would drive its focus.
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessageW(m_hWnd, msg);
}

void CDialog::NextDlgCtrl() const {
    if (HWND n = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) ::SetFocus(n);
}
void CDialog::PrevDlgCtrl() const {
    if (HWND n = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)) ::SetFocus(n);
}
void CDialog::GotoDlgCtrl(CWnd* control) {
    HWND h = SafeHwndOf(control);
    if (!h) return;
    ::SetFocus(h);
    // Controls that report DLGC_HASSETSEL, such as edit fields, get their whole text selected (0
    // to -1), so typing replaces it.
    if (::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageW(h, EM_SETSEL, 0, -1);
}

// ---------------------------------------------------------------- modal loops of any window
int CWnd::RunModalLoop(DWORD) {
    // Clears the end mark first, so that a window whose earlier loop has ended can run another.
    if (ui::detail::Window* w = ui::detail::find(m_hWnd)) w->modalEnded = false;
    return static_cast<int>(ui::runModalLoop(m_hWnd));
}

BOOL CWnd::ContinueModal() { return !ui::isModalEnded(m_hWnd); }

void CWnd::EndModalLoop(int result) { ui::endModal(m_hWnd, result); }

// ---------------------------------------------------------------- data exchange
HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = ::GetDlgItem(CWnd::SafeHwndOf(m_pDlgWnd), id);
    if (!h) {
        std::fprintf(stderr, "ui: data exchange: control %d does not exist\n", id);
        // Forgets the previous control, so a later Fail cannot move the focus to one that has
        // nothing to do with this error.
        m_idLastControl = nullptr;
        throw CUserException();
    }
    m_idLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    // Must come after PrepareCtrl, which resets the flag to FALSE.
    m_bEditLastControl = TRUE;
    return h;
}

// Never returns: it throws whatever the direction. Focus and selection are touched only when
// saving, while the last control still exists.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl && ::IsWindow(m_idLastControl)) {
        ::SetFocus(m_idLastControl);
        if (m_bEditLastControl) ::SendMessageW(m_idLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

namespace {

CString windowText(HWND h) {
    CString s;
    CWnd::FromHandle(h)->GetWindowText(s);
    return s;
}

// Shows the message, then leaves through the exception from Fail. Callers rely on this: the code
// after a refuse call runs only for accepted input.
void refuse(CDataExchange* dx, const char16_t* text) {
    MessageBoxW(CWnd::SafeHwndOf(dx->m_pDlgWnd), text, AfxGetAppName(), MB_ICONEXCLAMATION | MB_OK);
    dx->Fail();
}

// The whole text, blanks around it allowed, must be the number.
bool parseInt(const CString& t, int64_t* out) {
    const char16_t* p = t.GetString();
    while (*p == u' ' || *p == u'\t') ++p;
    // Empty or blank text is not a number, so an empty field is refused rather than read as 0.
    if (!*p) return false;
    const char16_t* end = nullptr;
    *out = win::parseInt64(p, &end, 10);
    if (end == p) return false;
    while (*end == u' ' || *end == u'\t') ++end;
    // Only blanks may follow the digits: " 42 " gives 42, while "42a" stops at the "a" and is
    // refused.
    return *end == 0;
}

// Same rule as parseInt, for real numbers: blanks around are allowed, other leftovers are not.
bool parseReal(const CString& t, double* out) {
    const char16_t* p = t.GetString();
    while (*p == u' ' || *p == u'\t') ++p;
    if (!*p) return false;
    const char16_t* end = nullptr;
    *out = win::parseDouble(p, &end);
    if (end == p) return false;
    while (*end == u' ' || *end == u'\t') ++end;
    return *end == 0;
}

// The %g form drops trailing zeros, so 2.50 shows as 2.5. Callers pass 15 digits for double and 6
// for float, which hides binary noise: 0.1f shows as 0.1, not 0.100000001490116.
std::u16string realText(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return win::utf8ToUtf16(buf);
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = windowText(h);
    else
        ::SetWindowTextW(h, value);
}

// On saving, maxLength counts the terminating zero, so a buffer of 10 receives at most 9
// characters and longer text is cut.
void DDX_Text(CDataExchange* dx, int id, char16_t* value, int maxLength) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        ::GetWindowTextW(h, value, maxLength);
    else
        ::SetWindowTextW(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        int64_t v = 0;
        // The text is read as 64 bits so that the range can be tested before narrowing: 2147483648
        // is refused instead of wrapping to a negative int.
        if (!parseInt(windowText(h), &v) || v < INT32_MIN || v > INT32_MAX) refuse(dx, u"Please enter an integer.");
        value = static_cast<int>(v);
    } else {
        ::SetWindowTextW(h, win::intToText(value).c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        int64_t v = 0;
        // A minus sign is parsed and then refused by the range test; 0 passes.
        if (!parseInt(windowText(h), &v) || v < 0 || v > UINT32_MAX) refuse(dx, u"Please enter a positive integer.");
        value = static_cast<UINT>(v);
    } else {
        ::SetWindowTextW(h, win::uint64ToText(value).c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!parseReal(windowText(h), &v)) refuse(dx, u"Please enter a number.");
        value = v;
    } else {
        ::SetWindowTextW(h, realText(value, 15).c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!parseReal(windowText(h), &v)) refuse(dx, u"Please enter a number.");
        value = static_cast<float>(v);
    } else {
        ::SetWindowTextW(h, realText(value, 6).c_str());
    }
}

// The value is the button state itself: 0 unchecked, 1 checked, 2 for the undetermined state of a
// three-state box.
void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND first = dx->PrepareCtrl(id);
    // If no button in the group is checked, the saved value stays -1. Loading -1 in turn unchecks
    // the whole group.
    if (dx->m_bSaveAndValidate) value = -1;
    // The group: this button and the following siblings up to the next one that starts a group.
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // Tested before the button type, so any control with WS_GROUP ends the group, even a
        // label.
        if (h != first && (::GetWindowLongW(h, GWL_STYLE) & WS_GROUP)) break;
        // Siblings that are not radio buttons are passed over without using up an index: radio,
        // label, radio are numbered 0, skipped, 1.
        if (!(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageW(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// An index of -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Loading selects the first entry that begins with the value, ignoring case; if there is none, the
// value goes into the edit part as text.
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = windowText(h);
    } else if (::SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
               CB_ERR) {
        ::SetWindowTextW(h, value);
    }
}

// Unlike DDX_CBString, loading needs an entry equal to the whole value, so "Red" does not select
// "Red wine".
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = windowText(h);
        return;
    }
    LRESULT i = ::SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i == CB_ERR)
        ::SetWindowTextW(h, value);
    else
        ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        int i = static_cast<int>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
        // Emptied first, so that no selection gives an empty string.
        value.Empty();
        if (i >= 0) {
            // The length leaves out the terminating zero, hence n + 1 below; ReleaseBuffer then
            // shortens the string to its real length.
            int n = static_cast<int>(::SendMessageW(h, LB_GETTEXTLEN, i, 0));
            ::SendMessageW(h, LB_GETTEXT, i, reinterpret_cast<LPARAM>(value.GetBufferSetLength(n + 1)));
            value.ReleaseBuffer();
        }
    } else {
        // As in a combo box this matches by beginning; without a match the old selection is
        // removed so it cannot pass for the value.
        if (::SendMessageW(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
            LB_ERR)
            ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(h, TBM_GETPOS, 0, 0));
    else
        ::SendMessageW(h, TBM_SETPOS, TRUE, value);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // The exchange runs again on later UpdateData calls, and a control bound the first time is
    // left as it is.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h)) {
        std::fprintf(stderr, "ui: data exchange: control %d is already bound to another object\n", id);
        throw CUserException();
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
    // Both limits are allowed values. Loading is not checked, so a variable outside the range can
    // still be shown.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    refuse(dx, win::format(u"Please enter an integer between %d and %d.", minValue, maxValue).c_str());
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    refuse(dx, win::format(u"Please enter an integer between %u and %u.", minValue, maxValue).c_str());
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue) {
    // A NaN fails both comparisons and is therefore refused.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    std::u16string text = u"Please enter a number between " + realText(minValue, 15) + u" and " +
                          realText(maxValue, 15) + u".";
    refuse(dx, text.c_str());
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    if (!dx->m_bSaveAndValidate || value.GetLength() <= maxChars) return;
    refuse(dx, win::format(u"Please enter no more than %d characters.", maxChars).c_str());
}
