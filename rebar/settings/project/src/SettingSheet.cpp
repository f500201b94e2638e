/*
 * Runs the tabbed settings dialog: it owns the pages, places them over a tab control and shows one
 * at a time. The pages work directly on the store given to the constructor, which must outlive the
 * sheet. Hiding a page on a tab change lets it save its input before the next one appears. OK
 * applies every page, while import, export and restore move data between the store and the
 * controls. Changed values reach the base plug-in through publishStore.
 */
#include "SettingSheet.h"

#include <optional>
#include <string>

#include "BaseApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "SettingPages.h"
#include "SettingsFile.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "win/env.h"
#include "win/module.h"

BEGIN_MESSAGE_MAP(MyPage, CPropertyPage)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL MyPage::OnEraseBkgnd(CDC* dc)
{
    // Paints the page white, and returning TRUE tells Windows that the background is done.
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

// m_sheet is set after the page is constructed, so a call from a page's constructor would do
// nothing.
void MyPage::publishStore()
{
    if (m_sheet) m_sheet->publishStore();
}

// Bit 0 of mode adds the concrete page: mode 1 or 3 gives four pages, mode 0 or 2 gives three.
// PageCommon must stay first, because getScale asks the front page and placePage sizes the sheet
// by it.
SettingSheet::SettingSheet(TZDataStore* store, CWnd* parent, int mode) : CDialog(IDD, parent), m_store(store)
{
    m_pages.push_back(new PageCommon(&store->common));
    if (mode & 1) m_pages.push_back(new MobrelB(&store->concrete, this));
    m_pages.push_back(new PageDocumentation(store));
    m_pages.push_back(new OtherSettings());
    for (MyPage* page : m_pages) page->m_sheet = this;
}

// The sheet owns its pages. A window that still exists is destroyed before its object, while the
// page's own handlers can still run.
SettingSheet::~SettingSheet()
{
    for (MyPage* page : m_pages) {
        if (page->GetSafeHwnd()) page->DestroyWindow();
        delete page;
    }
}

double SettingSheet::getScale() { return m_pages.empty() ? 0.0 : m_pages.front()->getScale(); }

void SettingSheet::saveAllPages()
{
    for (MyPage* page : m_pages) page->saveToData();
}

// From the first tab every page is restored, from another tab just the one shown.
void SettingSheet::restorePages()
{
    if (m_current == 0) {
        for (MyPage* page : m_pages) page->restoreData();
    } else if (m_current < static_cast<int>(m_pages.size())) {
        m_pages[static_cast<size_t>(m_current)]->restoreData();
    }
}

void SettingSheet::publishStore()
{
    // The base plug-in takes a copy of the store it is given: what the pages wrote reaches its unit
    // functions (the preview among their callers) only when handed over again.
    UnitsAndInputs base;
    // Hands the store over only if the plug-in already has one installed, as Dialog does before it
    // shows the sheet.
    if (base.getSettingPtr()) base.setSettingPtr(m_store);
}

void SettingSheet::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kImport, m_importButton);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, kTabs, m_tabs);
}

BEGIN_MESSAGE_MAP(SettingSheet, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_PAINT()
    ON_NOTIFY(TCN_SELCHANGING, SettingSheet::kTabs, onTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, SettingSheet::kTabs, onTabChanged)
    ON_BN_CLICKED(SettingSheet::kImport, onImport)
    ON_BN_CLICKED(SettingSheet::kExport, onExport)
    ON_BN_CLICKED(SettingSheet::kRestore, onRestore)
    ON_BN_CLICKED(SettingSheet::kHelp, onHelp)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, onPosChanging)
END_MESSAGE_MAP()

BOOL SettingSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_icon = LoadBaseIcon();
    PrepareBaseDialog(*this, IDD, m_icon);
    // Tab positions must match positions in m_pages, as the tab handlers use one index for both.
    for (size_t i = 0; i < m_pages.size(); ++i) placePage(static_cast<int>(i));
    // m_current outlives DoModal, so a sheet shown again opens on the tab it was left on.
    if (m_current >= static_cast<int>(m_pages.size())) m_current = 0;
    return TRUE;
}

void SettingSheet::placePage(int index)
{
    MyPage* page = m_pages[static_cast<size_t>(index)];
    if (!page->Create(page->templateId(), this)) return;
    page->ModifyStyle(WS_CAPTION, 0);
    page->ModifyStyleEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, 0);
    CString label;
    // The tab label is the caption text of the page's dialog template; removing the caption style
    // does not remove the text.
    page->GetWindowText(label);
    m_tabs.InsertItem(index, label.GetString());

    CRect area;
    m_tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    // With FALSE the tab control's window rectangle becomes its display area, the part below the
    // tabs where the page goes.
    m_tabs.AdjustRect(FALSE, &area);
    CRect own;
    page->GetWindowRect(&own);
    // Above the tab control, whose display area it covers.
    page->SetWindowPos(&CWnd::wndTop, area.left, area.top, own.Width(), own.Height(), SWP_NOACTIVATE);
    // Pages start hidden; OnShowWindow shows the current one together with the sheet.
    page->ShowWindow(SW_HIDE);
    if (index != 0) return;

    // Only the first page may grow the sheet: the tab control that would hold it, against the one there.
    CRect needed(area.left, area.top, area.left + own.Width(), area.top + own.Height());
    // With TRUE the conversion runs the other way, from the wanted display area to the control
    // around it. If that is 520 wide and the present control 500, the sheet grows by 20.
    m_tabs.AdjustRect(TRUE, &needed);
    CRect tabs;
    m_tabs.GetWindowRect(&tabs);
    const int dx = needed.Width() > tabs.Width() ? needed.Width() - tabs.Width() : 0;
    const int dy = needed.Height() > tabs.Height() ? needed.Height() - tabs.Height() : 0;
    if (dx == 0 && dy == 0) return;
    CRect window;
    GetWindowRect(&window);
    // The resize sends WM_WINDOWPOSCHANGING, and onPosChanging then moves the buttons and enlarges
    // the tab control.
    SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the controls out for a new size before it takes effect: the window still reports its old
// size, and pos holds the new one. It returns early for a pure move and while the controls are not
// attached yet.
LRESULT SettingSheet::onPosChanging(WPARAM, LPARAM lParam)
{
    const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (!pos || (pos->flags & SWP_NOSIZE) || !m_okButton.GetSafeHwnd() || !m_importButton.GetSafeHwnd() ||
        !m_tabs.GetSafeHwnd())
        return Default();
    CRect window;
    GetWindowRect(&window);
    const int dy = pos->cy - window.Height();
    // Buttons move by the full change in height but by half the change in width, which keeps the
    // row centred: 20 pixels wider shifts them 10 to the right.
    const int dx = (pos->cx - window.Width()) / 2;
    if (dx == 0 && dy == 0) return Default();

    // OK and the five windows after it in the z-order hold the row of buttons.
    HWND button = m_okButton.GetSafeHwnd();
    // Depends on the order of controls in the dialog template: a control inserted into this run
    // would be moved in place of a button.
    for (int i = 0; i < 6 && button; ++i, button = ::GetWindow(button, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(button, &r);
        ScreenToClient(&r);
        ::SetWindowPos(button, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(button, nullptr, TRUE);
    }
    CRect tabs, import, client;
    m_tabs.GetWindowRect(&tabs);
    ScreenToClient(&tabs);
    m_importButton.GetWindowRect(&import);
    ScreenToClient(&import);
    GetClientRect(&client);
    const int margin = tabs.left;
    // The client area still has its old width, so the growth is added. With 600, a growth of 20
    // and a margin of 10 the right edge becomes 610.
    const int right = client.right + (pos->cx - window.Width()) - margin;
    const int bottom = import.top - margin;  // the import button has moved already
    m_tabs.SetWindowPos(nullptr, 0, 0, right - tabs.left, bottom - tabs.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return Default();
}

void SettingSheet::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (m_current >= static_cast<int>(m_pages.size())) return;
    MyPage* page = m_pages[static_cast<size_t>(m_current)];
    if (!page->GetSafeHwnd()) return;
    page->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) m_tabs.SetCurSel(m_current);
}

void SettingSheet::OnPaint()
{
    // The sheet is never minimised here: the platform's windows have no iconic state to paint.
    CDialog::OnPaint();
}

// A result of 0 permits the change. Hiding the old page here makes it save before the new one is
// shown, so the concrete page can display the current scale.
void SettingSheet::onTabChanging(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_current < static_cast<int>(m_pages.size()) && m_pages[static_cast<size_t>(m_current)]->GetSafeHwnd())
        m_pages[static_cast<size_t>(m_current)]->ShowWindow(SW_HIDE);
}

void SettingSheet::onTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int selected = m_tabs.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_pages.size())) return;
    m_current = selected;
    if (m_pages[static_cast<size_t>(m_current)]->GetSafeHwnd())
        m_pages[static_cast<size_t>(m_current)]->ShowWindow(SW_SHOW);
}

void SettingSheet::OnOK()
{
    // Pages never visited are applied too, as placePage created and filled them along with the
    // rest.
    for (MyPage* page : m_pages) page->OnApply();
    EndDialog(IDOK);
}

void SettingSheet::OnCancel()
{
    restorePages();
    EndDialog(IDCANCEL);
}

void SettingSheet::onRestore()
{
    // The question is the resource library's own text: without the library loaded the box asks nothing.
    std::u16string question;
    if (GetModuleHandleW(kBaseResourceFile)) question = CBaseApp::text(1002);
    // Any answer but Yes leaves the pages alone.
    if (CallMsgBoxEx(m_hWnd, question.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES) restorePages();
}

void SettingSheet::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// Returns the chosen path, or an empty string after Cancel, which both callers take as a sign to
// stop.
CString SettingSheet::chooseFile(bool open)
{
    const DWORD flags = open ? OFN_FILEMUSTEXIST : (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    CFileDialog dialog(open ? TRUE : FALSE, u"dat", nullptr, flags, u"(*.dat)|*.dat||", this);
    // The dialog structure keeps just a pointer to this text, so folder must live until DoModal
    // has returned.
    const std::optional<std::u16string> folder = win::getEnv(u"TZRCUDAT");
    if (folder) dialog.m_ofn.lpstrInitialDir = folder->c_str();
    if (dialog.DoModal() != IDOK) return CString();
    return dialog.GetPathName();
}

void SettingSheet::onExport()
{
    const CString path = chooseFile(false);
    if (path.IsEmpty()) return;
    // Brings input still in the controls into the store, so the file holds what the user sees.
    for (MyPage* page : m_pages)
        if (page->GetSafeHwnd()) page->saveToData();
    ExportSettingsFile(*m_store, path.GetString());
}

void SettingSheet::onImport()
{
    const CString path = chooseFile(true);
    if (path.IsEmpty()) return;
    ImportSettingsFile(*m_store, path.GetString());
    // The controls are refilled from the imported store; otherwise the next save would write the
    // old input over it. Publishing comes last, when store and pages agree.
    for (MyPage* page : m_pages)
        if (page->GetSafeHwnd()) page->loadFromData();
    publishStore();
}
