// Property pages and property sheets.
#include <algorithm>

#include "dialog_impl.h"
#include "ui/afx.h"

namespace ui::detail {
// Names the object that the next window created on this thread will belong to. BuildWindow sets it
// just before CreateWindowExW and clears it afterwards, so the sheet object is tied to its window
// while that window is still being made.
void afxSetWndInit(CWnd* w);
}

// ---------------------------------------------------------------- CPropertyPage
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;
CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}
CPropertyPage::CPropertyPage(const char16_t* templateName, UINT captionId)
    : CDialog(templateName), m_captionId(captionId) {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// Leaving a page runs its data exchange with validation. A failed exchange gives FALSE, which
// OnNotify turns into a refusal, so the page stays in front.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// PressOk gets here through PSN_APPLY after asking the active page with PSN_KILLACTIVE, so the
// base version runs no data exchange of its own.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// A page does not end anything itself; its sheet does.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// The page changes no button itself: the sheet's WindowProc enables or greys Apply when this
// message arrives.
void CPropertyPage::SetModified(BOOL changed) {
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet) ::SendMessageW(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose() {
    if (HWND sheet = ::GetParent(m_hWnd)) ::SendMessageW(sheet, PSM_CANCELTOCLOSE, 0, 0);
}

LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return UpdateData(TRUE); }

// Answers the codes that NotifyPage sends. For the yes/no codes the BOOL of the virtual method is
// turned into the reply the sheet expects, where 0 lets the action go on. For example,
// OnKillActive returning FALSE replies TRUE, and SetActivePage then keeps the old page.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    // Only the parent's notifications are taken as sheet codes; those of the page's controls go on
    // to CDialog. The first test keeps a null sender from matching a page that has no parent.
    if (nm->hwndFrom && nm->hwndFrom == ::GetParent(m_hWnd)) {
        switch (nm->code) {
        case PSN_SETACTIVE: *result = OnSetActive() ? 0 : -1; return TRUE;
        case PSN_KILLACTIVE: *result = OnKillActive() ? FALSE : TRUE; return TRUE;
        case PSN_APPLY: *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; return TRUE;
        case PSN_RESET: OnReset(); *result = 0; return TRUE;
        case PSN_QUERYCANCEL: *result = OnQueryCancel() ? FALSE : TRUE; return TRUE;
        // Wizard replies pass through unchanged, because WizardStep tells 0, -1 and a template id
        // apart.
        case PSN_WIZBACK: *result = OnWizardBack(); return TRUE;
        case PSN_WIZNEXT: *result = OnWizardNext(); return TRUE;
        case PSN_WIZFINISH: *result = OnWizardFinish() ? FALSE : TRUE; return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// ---------------------------------------------------------------- CPropertySheet
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
// BuildWindow adds these to pixel sizes, after the templates' dialog units have been converted.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 22;
}  // namespace

CPropertySheet::CPropertySheet() = default;
// No page exists yet, so selectPage can't be checked here; OnInitDialog falls back to page 0 if it
// turns out to be out of range.
CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent), m_active(static_cast<int>(selectPage)), m_captionId(captionId) {
    CString c;
    if (c.LoadString(captionId)) m_caption = c.str();
}
CPropertySheet::CPropertySheet(const char16_t* caption, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent), m_active(static_cast<int>(selectPage)), m_caption(caption ? caption : u"") {}

// The window goes first, while the tab object still exists to receive its own window's last
// messages. The pages are not deleted: the sheet holds only pointers to them.
CPropertySheet::~CPropertySheet() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    delete m_tab;
}

// The sheet doesn't take ownership, so the page must stay alive while it is listed. A page added
// to a living sheet gets a tab at once, but its window is made only when ShowPage first needs it.
void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page) return;
    page->m_pSheet = this;
    m_pages.push_back(page);
    if (m_hWnd && m_tab) {
        CString title;
        // The page is already in m_pages, so the third page gets tab index 2.
        m_tab->InsertItem(GetPageCount() - 1, title);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

// Destroys the page's window but leaves the page object to its owner. The list and the tabs are
// changed together, since a page's index must equal its tab's index. An unknown page arrives here
// as -1 and is ignored.
void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[index];
    if (page->m_hWnd) page->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
    if (m_tab && m_tab->m_hWnd) m_tab->DeleteItem(index);
    // Removing the last of three pages while it is active (index 2, count now 2) makes page 1
    // active; an empty list gives 0.
    if (m_active >= GetPageCount()) m_active = std::max(0, GetPageCount() - 1);
    if (m_hWnd && GetPageCount()) ShowPage(m_active);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CTabCtrl* CPropertySheet::GetTabControl() const { return m_tab; }

void CPropertySheet::SetTitle(const char16_t* title, UINT) {
    m_caption = title ? title : u"";
    if (m_hWnd) ::SetWindowTextW(m_hWnd, m_caption.c_str());
}

// Makes the frame, the tab control and the buttons, then lets OnInitDialog show the first page.
// Every template is loaded here only for its size and caption; the page windows come later. The
// result is FALSE if the frame can't be made or is gone after OnInitDialog.
BOOL CPropertySheet::BuildWindow(bool modal, HWND parent) {
    // The pages' templates give the size of the display area.
    int w = 200, h = 150;
    std::vector<std::u16string> titles;
    for (CPropertyPage* p : m_pages) {
        UINT id = 0;
        // A page is named either by template number or by name. A template that isn't found adds
        // nothing to the size.
        const char16_t* name = p->m_nIDTemplate ? MAKEINTRESOURCEW(p->m_nIDTemplate) : p->m_lpszTemplateName;
        auto t = name ? ui::detail::loadTemplate(AfxGetResourceHandle(), name, &id) : std::nullopt;
        std::u16string title;
        if (t) {
            RECT r = ui::dialogUnitsToPixels(0, 0, t->cx, t->cy);
            // The area must hold the largest page in each direction, so width and height may come
            // from different pages.
            w = std::max<int>(w, r.right);
            h = std::max<int>(h, r.bottom);
            title = t->caption;
        }
        CString c;
        // The page's own caption string wins over the template's caption, but only if it can be
        // loaded.
        if (p->m_captionId && c.LoadString(p->m_captionId)) title = c.str();
        // Pushed even when blank, so that titles and m_pages keep the same indexes.
        titles.push_back(title);
    }
    // The tab control is larger than the page area by its side margins and the strip of tabs;
    // ShowPage later takes these off again with AdjustRect.
    RECT tab{kMargin, kMargin, kMargin + w + 2 * kTabMargin, kMargin + h + kTabStripHeight + kTabMargin};
    int width = tab.right + kMargin, height = tab.bottom + 2 * kMargin + kButtonHeight;
    ui::detail::afxSetWndInit(this);
    HWND sheet = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, WC_DIALOG, m_caption.c_str(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, (kDesktopWidth - width) / 2,
                                 (kDesktopHeight - height) / 2, width, height, parent, nullptr, AfxGetInstanceHandle(),
                                 nullptr);
    ui::detail::afxSetWndInit(nullptr);
    if (!sheet) return FALSE;
    ui::setDialogTemplateId(sheet, 0);
    m_tab = new CTabCtrl;
    // A wizard keeps the tab control for the pages' place, hidden.
    m_tab->Create(WS_CHILD | (IsWizard() ? 0 : WS_VISIBLE | WS_TABSTOP), tab, this, AFX_IDC_TAB_CONTROL);
    for (size_t i = 0; i < titles.size(); ++i) m_tab->InsertItem(static_cast<int>(i), titles[i].c_str());
    struct Button {
        int id;
        const char16_t* text;
        DWORD style;
        bool show;
    };
    const bool wizard = IsWizard();
    const Button sheetButtons[] = {{IDOK, u"OK", BS_DEFPUSHBUTTON, true},
                                   {IDCANCEL, u"Cancel", BS_PUSHBUTTON, true},
                                   {ID_APPLY_NOW, u"&Apply", BS_PUSHBUTTON | WS_DISABLED, !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
                                   {IDHELP, u"Help", BS_PUSHBUTTON, (m_psh.dwFlags & PSH_HASHELP) != 0}};
    // Finish shares Next's place and shows when the page asks for it.
    const Button wizardButtons[] = {{ID_WIZBACK, u"< &Back", BS_PUSHBUTTON, true},
                                    {ID_WIZNEXT, u"&Next >", BS_DEFPUSHBUTTON, true},
                                    {IDCANCEL, u"Cancel", BS_PUSHBUTTON, true},
                                    {IDHELP, u"Help", BS_PUSHBUTTON, (m_psh.dwFlags & PSH_HASHELP) != 0}};
    // Both arrays must have the same number of entries, as the two sides of this choice must be
    // one array type. Optional buttons are therefore switched by their show flag, not left out.
    const auto& buttons = wizard ? wizardButtons : sheetButtons;
    int shown = 0;
    for (const Button& b : buttons) shown += b.show;
    // Right-aligns the row. With three buttons x starts at width - 246; the third starts at width
    // - 82 and ends at width - 7, one margin from the edge.
    int x = width - kMargin - shown * (kButtonWidth + kMargin) + kMargin;
    for (const Button& b : buttons) {
        if (!b.show) continue;
        CreateWindowExW(0, WC_BUTTON, b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style, x, tab.bottom + kMargin,
                        kButtonWidth, kButtonHeight, sheet, reinterpret_cast<HMENU>(static_cast<uintptr_t>(b.id)),
                        nullptr, nullptr);
        // Created without WS_VISIBLE, so Next is what shows until PSM_SETWIZBUTTONS or
        // PSM_SETFINISHTEXTW swaps them.
        if (wizard && b.id == ID_WIZNEXT)
            CreateWindowExW(0, WC_BUTTON, u"Finish", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, x, tab.bottom + kMargin,
                            kButtonWidth, kButtonHeight, sheet,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(ID_WIZFINISH)), nullptr, nullptr);
        x += kButtonWidth + kMargin;
    }
    OnInitDialog();
    // OnInitDialog runs page code, which may have closed the sheet.
    if (!::IsWindow(sheet)) return FALSE;
    // A modal sheet is still hidden on return, and DoModal hands it to runModalLoop that way.
    if (!modal) ::ShowWindow(sheet, SW_SHOW);
    return TRUE;
}

// Corrects a start index that was stored before the pages were known. It can also be negative,
// from a large unsigned selectPage.
BOOL CPropertySheet::OnInitDialog() {
    if (m_active < 0 || m_active >= GetPageCount()) m_active = 0;
    if (GetPageCount()) ShowPage(m_active);
    return TRUE;
}

// Returns the value given to EndDialog, such as IDOK, IDCANCEL or ID_WIZFINISH, or -1 if the
// window couldn't be built.
INT_PTR CPropertySheet::DoModal() {
    HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    if (!BuildWindow(true, parent)) return -1;
    // Kept apart because m_hWnd is cleared as soon as the window is destroyed.
    HWND h = m_hWnd;
    INT_PTR r = ui::runModalLoop(h);
    if (::IsWindow(h)) ::DestroyWindow(h);
    // Deleted only after the window is gone; the null keeps the destructor from deleting it again.
    delete m_tab;
    m_tab = nullptr;
    return r;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
    if (parent) m_pParentWnd = parent;
    return BuildWindow(false, m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
}

// Sends the code straight to the page and returns its reply. A page whose window hasn't been made
// answers 0, which callers read as consent, so unvisited pages never block OK or Cancel.
LRESULT CPropertySheet::NotifyPage(CPropertyPage* page, UINT code) {
    if (!page || !page->m_hWnd) return 0;
    PSHNOTIFY n{{m_hWnd, 0, code}, 0};
    return ::SendMessageW(page->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// Creates the page's window on first use, asks the page with PSN_SETACTIVE, and only then hides
// the others and updates m_active. A refusal therefore leaves the old page visible and current. It
// doesn't ask the old page; callers send PSN_KILLACTIVE first where that is wanted.
BOOL CPropertySheet::ShowPage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page || !m_hWnd) return FALSE;
    if (!page->m_hWnd) {
        page->m_pSheet = this;
        BOOL made = page->m_nIDTemplate ? page->CDialog::Create(page->m_nIDTemplate, this)
                                        : page->CDialog::Create(page->m_lpszTemplateName, this);
        if (!made) return FALSE;
        if (!(page->GetStyle() & WS_CHILD)) ::SetParent(page->m_hWnd, m_hWnd);
        RECT r;
        // The tab control's screen rectangle becomes sheet coordinates, then AdjustRect shrinks it
        // to the area below the tabs.
        m_tab->GetWindowRect(&r);
        ScreenToClient(&r);
        m_tab->AdjustRect(FALSE, &r);
        page->MoveWindow(&r);
        // Over the tab control, as the page lies in its display area.
        ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (NotifyPage(page, PSN_SETACTIVE) == -1) return FALSE;
    for (CPropertyPage* other : m_pages)
        if (other != page && other->m_hWnd) other->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    m_active = index;
    if (m_tab->GetCurSel() != index) m_tab->SetCurSel(index);
    return TRUE;
}

// Before the window exists the index is only remembered, and OnInitDialog shows that page.
// Afterwards the current page must agree to leave.
BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_active = index;
        return TRUE;
    }
    // Already showing: no notification is sent, so no validation runs.
    if (index == m_active && GetPage(index)->m_hWnd) return TRUE;
    if (NotifyPage(GetActivePage(), PSN_KILLACTIVE)) return FALSE;
    return ShowPage(index);
}

// The page's reply picks the target: 0 means the neighbour, -1 means stay, and another value is
// the template id of the page to go to. From page 1, Next with reply 0 goes to page 2 and Back to
// page 0.
BOOL CPropertySheet::WizardStep(bool next) {
    CPropertyPage* page = GetActivePage();
    if (!page || !page->m_hWnd) return FALSE;
    LRESULT r = NotifyPage(page, next ? PSN_WIZNEXT : PSN_WIZBACK);
    if (r == -1) return FALSE;
    int target = r == 0 ? m_active + (next ? 1 : -1) : static_cast<int>(WindowProc(PSM_IDTOINDEX, 0, r));
    // Covers stepping past either end as well as an id that no page has, which PSM_IDTOINDEX
    // reports as -1.
    if (target < 0 || target >= GetPageCount() || target == m_active) return FALSE;
    if (NotifyPage(page, PSN_KILLACTIVE)) return FALSE;
    return ShowPage(target);
}

BOOL CPropertySheet::WizardFinish() {
    if (NotifyPage(GetActivePage(), PSN_WIZFINISH)) return FALSE;
    EndDialog(ID_WIZFINISH);
    return TRUE;
}

// Validates the active page, then applies the pages in order. It stops at the first refusal, but
// pages before that one have already been applied.
BOOL CPropertySheet::PressOk() {
    if (NotifyPage(GetActivePage(), PSN_KILLACTIVE)) return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = m_pages[i];
        if (!p->m_hWnd) continue;
        LRESULT r = NotifyPage(p, PSN_APPLY);
        if (r == PSNRET_INVALID || r == PSNRET_INVALID_NOCHANGEPAGE) {
            // PSNRET_INVALID brings the refusing page to the front; the other refusal leaves the
            // current page showing.
            if (r == PSNRET_INVALID) ShowPage(i);
            return FALSE;
        }
    }
    return TRUE;
}

void CPropertySheet::EndDialog(int result) {
    if (m_hWnd) ui::endModal(m_hWnd, result);
}

// Takes commands without a control and those of the sheet's direct children. A wizard's Cancel and
// Help aren't in the first switch and fall through to the shared one below.
BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    if ((!from || ::GetParent(from) == m_hWnd) && IsWizard()) {
        // Next and Finish share one place, so visibility decides which of them Enter presses; a
        // disabled one does nothing.
        auto usable = [&](int id) {
            HWND b = ::GetDlgItem(m_hWnd, id);
            return b && ::IsWindowVisible(b) && ::IsWindowEnabled(b);
        };
        switch (LOWORD(wParam)) {
        case IDOK:  // Enter: the default of Finish and Next
            if (usable(ID_WIZFINISH)) WizardFinish();
            else if (usable(ID_WIZNEXT)) WizardStep(true);
            return TRUE;
        case ID_WIZBACK: WizardStep(false); return TRUE;
        case ID_WIZNEXT: WizardStep(true); return TRUE;
        case ID_WIZFINISH: WizardFinish(); return TRUE;
        }
    }
    if (!from || ::GetParent(from) == m_hWnd) {
        switch (LOWORD(wParam)) {
        case IDOK:
            if (PressOk()) EndDialog(IDOK);
            return TRUE;
        case IDCANCEL:
            // The active page alone can veto; once it agrees, every page that has a window is told
            // to reset.
            if (NotifyPage(GetActivePage(), PSN_QUERYCANCEL)) return TRUE;
            for (CPropertyPage* p : m_pages) NotifyPage(p, PSN_RESET);
            EndDialog(IDCANCEL);
            return TRUE;
        case ID_APPLY_NOW:
            // Apply is greyed only when all pages accepted, so a refused change can be applied
            // again.
            if (PressOk()) ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
            return TRUE;
        case IDHELP: NotifyPage(GetActivePage(), PSN_HELP); return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

// A click on a tab arrives in two steps. At TCN_SELCHANGING the old page may hold the selection by
// a TRUE reply; at TCN_SELCHANGE the tab has already moved and the page follows.
BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (m_tab && nm->hwndFrom == m_tab->m_hWnd) {
        if (nm->code == TCN_SELCHANGING) {
            *result = NotifyPage(GetActivePage(), PSN_KILLACTIVE) ? TRUE : FALSE;
            return TRUE;
        }
        if (nm->code == TCN_SELCHANGE) {
            int i = m_tab->GetCurSel();
            // The new page refused or couldn't be made, so the tab goes back to the page still
            // showing.
            if (!ShowPage(i)) m_tab->SetCurSel(m_active);
            *result = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// Lets the dialog keys (Tab, Enter, Escape, mnemonics) work for the sheet and everything inside
// it; messages other than keyboard ones are left alone.
BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessageW(m_hWnd, msg);
}

// Serves the PSM_ messages that pages and other code send to the sheet. Lookups that find nothing
// give null, 0 or -1 according to what they return.
LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto pageHwnd = [&](int i) -> LRESULT {
        CPropertyPage* p = GetPage(i);
        return reinterpret_cast<LRESULT>(p ? p->m_hWnd : nullptr);
    };
    switch (message) {
    case PSM_GETTABCONTROL: return reinterpret_cast<LRESULT>(m_tab ? m_tab->m_hWnd : nullptr);
    case PSM_INDEXTOHWND: return pageHwnd(static_cast<int>(wParam));
    case PSM_INDEXTOID: {
        CPropertyPage* p = GetPage(static_cast<int>(wParam));
        return p ? p->m_nIDTemplate : 0;
    }
    case PSM_INDEXTOPAGE: return reinterpret_cast<LRESULT>(GetPage(static_cast<int>(wParam)));
    case PSM_HWNDTOINDEX:
        for (int i = 0; i < GetPageCount(); ++i)
            if (m_pages[i]->m_hWnd && m_pages[i]->m_hWnd == reinterpret_cast<HWND>(wParam)) return i;
        return -1;
    case PSM_IDTOINDEX:
        for (int i = 0; i < GetPageCount(); ++i)
            if (m_pages[i]->m_nIDTemplate == static_cast<UINT>(lParam)) return i;
        return -1;
    case PSM_GETCURRENTPAGEHWND: return pageHwnd(m_active);
    case PSM_SETCURSEL: return SetActivePage(static_cast<int>(wParam));
    case PSM_SETCURSELID:
        // An unknown id becomes -1, which SetActivePage rejects.
        return SetActivePage(static_cast<int>(WindowProc(PSM_IDTOINDEX, 0, lParam)));
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), message == PSM_CHANGED);
        return 0;
    case PSM_APPLY: return PressOk();
    case PSM_SETWIZBUTTONS: {
        // Back and Next are enabled as asked; Finish replaces Next when asked for (disabled with
        // PSWIZB_DISABLEDFINISH).
        DWORD flags = static_cast<DWORD>(lParam);
        HWND back = ::GetDlgItem(m_hWnd, ID_WIZBACK), next = ::GetDlgItem(m_hWnd, ID_WIZNEXT),
             finish = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
        if (back) ::EnableWindow(back, (flags & PSWIZB_BACK) != 0);
        // A greyed Finish still takes Next's place: PSWIZB_BACK | PSWIZB_DISABLEDFINISH hides Next
        // and shows a disabled Finish.
        bool showFinish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
        if (next) {
            ::ShowWindow(next, showFinish ? SW_HIDE : SW_SHOW);
            ::EnableWindow(next, (flags & PSWIZB_NEXT) != 0);
        }
        if (finish) {
            ::ShowWindow(finish, showFinish ? SW_SHOW : SW_HIDE);
            ::EnableWindow(finish, (flags & PSWIZB_FINISH) != 0);
        }
        return 0;
    }
    case PSM_SETFINISHTEXTW:
        // The Finish button with that text, shown and enabled; Back and Next go.
        if (HWND finish = ::GetDlgItem(m_hWnd, ID_WIZFINISH)) {
            ::SetWindowTextW(finish, reinterpret_cast<LPCWSTR>(lParam));
            ::ShowWindow(finish, SW_SHOW);
            ::EnableWindow(finish, TRUE);
            for (int id : {ID_WIZBACK, ID_WIZNEXT}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        }
        return 0;
    case PSM_PRESSBUTTON: {
        // Maps the button code to a control id; a code that doesn't belong to this kind of sheet
        // gives 0 and is ignored.
        int id = IsWizard() ? (wParam == PSBTN_BACK ? ID_WIZBACK : wParam == PSBTN_NEXT ? ID_WIZNEXT
                               : wParam == PSBTN_FINISH ? ID_WIZFINISH : wParam == PSBTN_CANCEL ? IDCANCEL
                               : wParam == PSBTN_HELP ? IDHELP : 0)
                 : wParam == PSBTN_OK ? IDOK : wParam == PSBTN_CANCEL ? IDCANCEL
                 : wParam == PSBTN_APPLYNOW ? ID_APPLY_NOW : wParam == PSBTN_HELP ? IDHELP : 0;
        // Posted, so the sender returns before the button's work, which may close the sheet. The
        // zero lParam makes OnCommand accept it as a command without a control.
        if (id) ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return 0;
    }
    case PSM_SETTITLEW: SetTitle(reinterpret_cast<const char16_t*>(lParam)); return 0;
    case PSM_CANCELTOCLOSE:
        ::SetDlgItemTextW(m_hWnd, IDCANCEL, u"Close");
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
