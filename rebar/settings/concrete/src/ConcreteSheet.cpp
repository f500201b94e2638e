/*
 * Runs a tabbed sheet whose pages are child dialogs laid over the display area of a tab control.
 * OnInitDialog creates the page windows through placePage, which may enlarge the sheet for the
 * first page; that resize comes back as a message to onPosChanging, which rearranges the controls.
 * m_current carries the chosen tab between the tab notifications and OnShowWindow. The page list
 * has to be filled before the dialog starts, because an empty list ends it at once.
 */
#include "ConcreteSheet.h"

#include "ConcreteFrame.h"
#include "ContextHelp.h"
#include "NumberingPages.h"

BEGIN_MESSAGE_MAP(ConcreteTabSheet, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGING, ConcreteTabSheet::kTabs, onTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, ConcreteTabSheet::kTabs, onTabChanged)
    ON_BN_CLICKED(1001, onHelp)
    ON_BN_CLICKED(ConcreteTabSheet::kNumberingHelp, onHelp)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, onPosChanging)
END_MESSAGE_MAP()

ConcreteTabSheet::ConcreteTabSheet(UINT templateId, int32_t helpTopic, CWnd* parent)
    : CDialog(templateId, parent), m_templateId(templateId), m_helpTopic(helpTopic), m_icon(LoadConcreteIcon())
{
}

// The sheet owns its pages, so the pointers must come from new and must not be deleted elsewhere.
// A page may have no window here if the sheet never started or placePage stopped early.
ConcreteTabSheet::~ConcreteTabSheet()
{
    for (ComPage* page : m_pages) {
        if (page->GetSafeHwnd()) page->DestroyWindow();
        delete page;
    }
}

void ConcreteTabSheet::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, kTabs, m_tabs);
}

BOOL ConcreteTabSheet::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds m_tabs and m_okButton; the steps below and
    // onPosChanging need both.
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, m_templateId, m_icon);
    if (m_caption) SetWindowText(m_caption);
    m_tabs.DeleteAllItems();
    if (m_pages.empty()) {
        // No page to show, select or apply.
        EndDialog(-1);
        return TRUE;
    }
    for (int i = 0; i < pageCount(); ++i)
        if (!placePage(i)) {
            // A page without its window would neither show nor apply: the sheet does not run at all.
            EndDialog(-1);
            return TRUE;
        }
    if (m_current >= pageCount()) m_current = 0;
    return TRUE;
}

bool ConcreteTabSheet::placePage(int index)
{
    ComPage* page = m_pages[static_cast<size_t>(index)];
    if (!page->Create(page->templateId(), this) || !page->GetSafeHwnd()) return false;
    // The window text outlives the caption style, so the page's title can still be read as its tab
    // label.
    page->ModifyStyle(WS_CAPTION, 0);
    page->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
    CString label;
    page->GetWindowText(label);
    m_tabs.InsertItem(index, label.GetString());

    CRect area;
    m_tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tabs.AdjustRect(FALSE, &area);
    CRect own;
    page->GetWindowRect(&own);
    // Above the tab control, whose display area it covers.
    page->SetWindowPos(&CWnd::wndTop, area.left, area.top, own.Width(), own.Height(), SWP_NOACTIVATE);
    page->ShowWindow(SW_HIDE);
    if (index != 0) return true;

    // The first page may grow the sheet: the tab control that would hold it, against the one there.
    CRect needed(area.left, area.top, area.left + own.Width(), area.top + own.Height());
    m_tabs.AdjustRect(TRUE, &needed);
    CRect tabs;
    m_tabs.GetWindowRect(&tabs);
    // Growth only: 420 needed against 400 present gives dx = 20, while 380 needed gives 0.
    const int dx = needed.Width() > tabs.Width() ? needed.Width() - tabs.Width() : 0;
    const int dy = needed.Height() > tabs.Height() ? needed.Height() - tabs.Height() : 0;
    if (dx == 0 && dy == 0) return true;
    CRect window;
    GetWindowRect(&window);
    // This sends WM_WINDOWPOSCHANGING, so onPosChanging moves the buttons and stretches the tab
    // control by the same dx and dy.
    SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

LRESULT ConcreteTabSheet::onPosChanging(WPARAM, LPARAM lParam)
{
    const LRESULT result = Default();
    const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // Plain moves, and messages that arrive before the controls are bound, need no new layout.
    if (!pos || (pos->flags & SWP_NOSIZE) || !m_okButton.GetSafeHwnd() || !m_tabs.GetSafeHwnd()) return result;
    CRect window;
    GetWindowRect(&window);
    // The new size is not in effect yet, so GetWindowRect still gives the old one and the
    // difference is the growth.
    const int dx = pos->cx - window.Width();
    const int dy = pos->cy - window.Height();
    if (dx == 0 && dy == 0) return result;

    // OK and the four windows after it in the template's order: all go down, OK and the next two also right.
    HWND control = m_okButton.GetSafeHwnd();
    for (int i = 0; i < 5 && control; ++i, control = ::GetWindow(control, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(control, &r);
        ScreenToClient(&r);
        ::SetWindowPos(control, nullptr, r.left + (i < 3 ? dx : 0), r.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(control, nullptr, TRUE);
    }
    // The tab control keeps its left and top edge and its margin to the new right edge and to OK.
    CRect tabs, ok;
    m_tabs.GetWindowRect(&tabs);
    const int margin = tabs.left - window.left;
    const int right = window.left + pos->cx - margin;
    // Read after the loop has moved OK, since its new top sets the lower edge: top 400 with margin
    // 10 gives bottom 390.
    m_okButton.GetWindowRect(&ok);
    const int bottom = ok.top - margin;
    m_tabs.SetWindowPos(nullptr, 0, 0, right - tabs.left, bottom - tabs.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
}

void ConcreteTabSheet::showPage(int index, bool show)
{
    // Lets callers pass on the -1 that GetCurSel returns when no tab is selected.
    if (index < 0 || index >= pageCount()) return;
    if (ComPage* page = m_pages[static_cast<size_t>(index)]; page->GetSafeHwnd())
        page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ConcreteTabSheet::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    showPage(m_current, show != FALSE);
    // SetCurSel sends no TCN_SELCHANGE, so the page has to be shown separately by showPage.
    if (show && m_tabs.GetSafeHwnd()) m_tabs.SetCurSel(m_current);
}

void ConcreteTabSheet::onTabChanging(NMHDR*, LRESULT* result)
{
    *result = 0;
    // At this point GetCurSel still names the tab being left; the zero result permits the change.
    showPage(m_tabs.GetCurSel(), false);
}

void ConcreteTabSheet::onTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int selected = m_tabs.GetCurSel();
    if (selected < 0 || selected >= pageCount()) return;
    m_current = selected;
    showPage(m_current, true);
}

void ConcreteTabSheet::OnOK()
{
    // Pages that were never visited apply too; their windows have existed since OnInitDialog.
    for (ComPage* page : m_pages) page->OnApply();
    EndDialog(IDOK);
}

void ConcreteTabSheet::onHelp() { ShowHelpTopic(m_hWnd, m_helpTopic); }
