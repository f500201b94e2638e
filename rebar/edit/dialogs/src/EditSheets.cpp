/*
 * Common ground of the tabbed dialogs: it translates their templates, places property pages over a
 * tab control and shows one page at a time. A derived sheet calls openPages while it initialises
 * and may then set currentTab. The first showing of the window brings that tab up, and later tab
 * changes update it.
 */
#include "EditSheets.h"

#include "CallFunctions.h"
#include "EditDllApp.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"

void TranslateEditTemplate(CWnd& window, UINT templateId)
{
    // Only a library already loaded is asked; without it the template keeps its own texts.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(window.GetSafeHwnd(), kEditTextGroup, int32_t(templateId));
}

bool PointerOverControls(CWnd& dialog, std::initializer_list<int> ids)
{
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return false;
    for (int id : ids) {
        HWND control = ::GetDlgItem(dialog.GetSafeHwnd(), id);
        RECT r{};
        // Right and bottom edges lie outside, as usual for a RECT: a control from 10 to 20
        // contains x = 19 but not 20.
        if (control && ::GetWindowRect(control, &r) && cursor.x >= r.left && cursor.x < r.right && cursor.y >= r.top &&
            cursor.y < r.bottom)
            return true;
    }
    return false;
}

BEGIN_MESSAGE_MAP(CEditTabSheet, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, CEditTabSheet::kTabs, onTabChanged)
END_MESSAGE_MAP()

void CEditTabSheet::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTabs, tabs);
}

bool CEditTabSheet::placePages(std::initializer_list<CPropertyPage*> pages)
{
    if (CYlRcEditDllApp* app = EditApp()) SetIcon(app->icon, FALSE);
    m_pages.assign(pages);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page || !AddPageToTabCtrl(this, page, &tabs, static_cast<int>(i))) return false;
        page->ModifyStyle(WS_CAPTION, 0);
        // Above the tab control, whose display area it covers.
        page->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Pages start hidden; OnShowWindow reveals the current one.
        page->ShowWindow(SW_HIDE);
    }
    return true;
}

bool CEditTabSheet::openPages(UINT templateId, bool usable, std::initializer_list<CPropertyPage*> pages)
{
    TranslateEditTemplate(*this, templateId);
    if (usable && placePages(pages)) return true;
    CallMsgBoxById(5156, MB_ICONSTOP);
    // The sheet is already ending when false is returned, so the caller must only leave its
    // initialisation.
    EndDialog(-1);
    return false;
}

void CEditTabSheet::showTab(int tab)
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] && m_pages[i]->GetSafeHwnd()) m_pages[i]->ShowWindow(int(i) == tab ? SW_SHOW : SW_HIDE);
}

void CEditTabSheet::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show || !tabs.GetSafeHwnd()) return;
    // A tab remembered from a sheet with more pages falls back to the first.
    if (currentTab < 0 || currentTab >= static_cast<int>(m_pages.size())) currentTab = 0;
    showTab(currentTab);
    tabs.SetCurSel(currentTab);
}

void CEditTabSheet::onTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int selected = tabs.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_pages.size())) return;
    currentTab = selected;
    showTab(currentTab);
}
