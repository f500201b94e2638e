/*
 * Holds the settings of one table and shows them as a window with three tabbed pages. The
 * constructor reads the stored values and builds the pages without any window, so apply and
 * loadFromPlugin also work when none could be created. OnInitDialog then makes the page windows,
 * grows the window to fit the first page and restores its placement. Values travel through
 * UpdateData between controls and members, through TableData between the pages and the plug-in,
 * and through the registry section named by currentTableKey. OK and Cancel do not close the window
 * but send a key to the drawing view.
 */
#include "ColumnTableSheet.h"

#include <algorithm>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "HostApiLink.h"
#include "PvReoODBC.h"
#include "TablesDLL.h"
#include "TzRegistry.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "win/module.h"
#include "ProcAddress.h"

IMPLEMENT_DYNAMIC(ColumnTableSheet, CDialog)

BEGIN_MESSAGE_MAP(ColumnTableSheet, CDialog)
ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
ON_NOTIFY(TCN_SELCHANGING, 1063, OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, 1063, OnTabChanged)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(1046, OnExportClicked)
ON_BN_CLICKED(1042, OnExportClicked)
ON_BN_CLICKED(1102, OnExportClicked)
ON_BN_CLICKED(1105, OnExportClicked)
ON_WM_MOUSEMOVE()
ON_MESSAGE(kQueryCursorInside, OnQueryCursorInside)
ON_BN_CLICKED(1001, OnHelpClicked)
END_MESSAGE_MAP()

namespace {

// The position in this array is the value of m_exportTarget: 0 stands for 1046, 3 for 1105. The
// order has to match the radio group in the dialog template, because DDX_Radio counts along that
// group.
constexpr int kExportRadios[] = {1046, 1042, 1102, 1105};
constexpr int kAlignCombo = 1155;
constexpr int kBottomLine = 1170;
constexpr int kIcon = 135;
constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";

// The text database is only looked for among the loaded modules, never loaded from here.
HMODULE textDatabase() { return GetModuleHandleW(u"PvReoODBC.dll"); }

std::u16string dialogText(int32_t id, int32_t capacity)
{
    // One unit more than the capacity for the terminator; the string is then cut to the length
    // actually filled, or to nothing if the text database is absent.
    std::u16string text(static_cast<size_t>(capacity) + 1, u'\0');
    if (HMODULE odbc = textDatabase())
        if (auto get = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            get(kTableDialogTextGroup, id, text.data(), capacity, 0, nullptr, 0);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

}  // namespace

ColumnTableSheet::ColumnTableSheet(int32_t tableKind, InsertTable* table, bool edit)
    : CDialog(IDD, nullptr), m_table(table), m_tableKind(tableKind), m_edit(edit)
{
    // Set before the registry is read, since the key opened below is taken from it.
    currentTableKey = TableKindSection(tableKind);
    {
        TzRegistry registry(0, kRegistryLibrary);
        if (registry.testTzKey(currentTableKey.c_str(), nullptr) && registry.openTzKey(currentTableKey.c_str(), nullptr)) {
            // A value of another size than its field is not this window's: the field keeps its value.
            ReadExactBin(registry, u"EXPORT", &m_exportTarget, sizeof m_exportTarget);
            ReadExactBin(registry, u"PLACE", &m_placement, sizeof m_placement);
            ReadExactBin(registry, u"ALIGNMODE", &m_alignMode, sizeof m_alignMode);
            registry.CloseTzKey();
        }
    }
    // A target the plug-in does not know would neither store nor export the table.
    if (m_exportTarget < 0 || m_exportTarget > 3) m_exportTarget = 0;
    // The pages in tab order.
    if (tableKind == 3)
        m_pages.push_back(new PageTblShapeFree(table, tableKind));
    else
        m_pages.push_back(new PageTblShapeOther(table, tableKind));
    m_pages.push_back(new PageTblFormat(table, tableKind));
    // A second pointer to a page that m_pages owns; the destructor deletes it through the list
    // only.
    m_errorPage = new PageTblError(table);
    m_pages.push_back(m_errorPage);
    // Relies on the resource handle that createWindow has switched beforehand.
    m_icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon));
    m_host = new HostApiLink();
    if (m_host->GetAcadDwgView) m_view = m_host->GetAcadDwgView();
    // Switched only after the window's own values have been read. An edited table thus starts from
    // the settings of its kind, while saveState writes under EDIT_DATA and leaves those settings
    // alone.
    if (m_edit) currentTableKey = u"EDIT_DATA";
}

// The pages and the host link are owned here; m_table belongs to the caller and is left alone.
ColumnTableSheet::~ColumnTableSheet()
{
    for (PageTbl* page : m_pages) {
        if (page->m_hWnd) page->DestroyWindow();
        delete page;
    }
    delete m_host;
}

LRESULT ColumnTableSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each message runs under this library's module state, so that MFC looks for resources and
    // handles here and not in the host program.
    AFX_MANAGE_STATE(m_moduleState);
    return CDialog::WindowProc(message, wParam, lParam);
}

void ColumnTableSheet::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1063, m_tab);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Radio(dx, kExportRadios[0], m_exportTarget);
    DDX_CBIndex(dx, kAlignCombo, m_alignMode);
}

BOOL ColumnTableSheet::OnInitDialog()
{
    // The base call runs the first data exchange, which binds m_tab and m_ok; neither may be used
    // before it.
    CDialog::OnInitDialog();
    if (HMODULE odbc = textDatabase())
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(m_hWnd, kTableDialogTextGroup, IDD);
    if (m_table) m_table->ownerWindow = m_hWnd;
    // Table kind 3 has no fourth export target: its button is disabled and a stored 3 falls back
    // to 0.
    if (m_tableKind == 3) {
        if (CWnd* list = GetDlgItem(1105)) list->EnableWindow(FALSE);
        if (m_exportTarget == 3) m_exportTarget = 0;
    }
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    if (CWnd* combo = GetDlgItem(kAlignCombo)) {
        // Without the text database five blank entries are added all the same, so that m_alignMode
        // still has an entry to select.
        const bool texts = textDatabase() != nullptr;
        for (int32_t id = 6220; id <= 6224; ++id)
            combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts ? LoadDbText(id).c_str() : u""));
    }
    if (m_edit) m_ok.SetWindowText(dialogText(1, 100).c_str());
    CString caption;
    GetWindowText(caption);
    // Kept apart from the shown caption, because showExportCaption appends the target each time
    // and would otherwise add to its own earlier result.
    m_baseCaption = caption.GetString();
    showExportCaption();

    for (size_t i = 0; i < m_pages.size(); ++i) {
        PageTbl* page = m_pages[i];
        // A page whose window fails stays in m_pages and still takes part in apply;
        // showCurrentPage tests for the missing window.
        if (!page->Create(page->m_nIDTemplate, this)) continue;
        // Without its caption and frame the page looks like a part of the tab control.
        page->ModifyStyle(WS_CAPTION, 0);
        page->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
        CString title;
        page->GetWindowText(title);
        m_tab.InsertItem(static_cast<int>(i), title.GetString());
        CRect area;
        m_tab.GetWindowRect(&area);
        ScreenToClient(&area);
        const CRect tabRect = area;
        // FALSE turns the outer rectangle of the tab control into the area left for a page; TRUE
        // below goes the opposite way.
        m_tab.AdjustRect(FALSE, &area);
        CRect pageRect;
        page->GetWindowRect(&pageRect);
        // Above the tab control, which would paint over it.
        page->SetWindowPos(&CWnd::wndTop, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        if (i == 0) {
            // The tab control the first page needs; the window grows by what is missing.
            CRect needed(area.left, area.top, area.left + pageRect.Width(), area.top + pageRect.Height());
            m_tab.AdjustRect(TRUE, &needed);
            // If the page needs a tab control 500 wide and it has 460, the window grows by 40; a
            // negative difference counts as 0, so it never shrinks. The resize passes through
            // OnWindowPosChanging, which moves the controls along.
            const int dW = std::max(0, static_cast<int>(needed.Width() - tabRect.Width()));
            const int dH = std::max(0, static_cast<int>(needed.Height() - tabRect.Height()));
            if (dW || dH) {
                CRect window;
                GetWindowRect(&window);
                SetWindowPos(nullptr, 0, 0, window.Width() + dW, window.Height() + dH,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    // A length of 0 means that no placement has been stored.
    if (m_placement.length != 0) {
        // A placement stored for another size of the dialog is not this window's.
        CRect window;
        GetWindowRect(&window);
        const RECT& normal = m_placement.rcNormalPosition;
        if (normal.right - normal.left == window.Width() && normal.bottom - normal.top == window.Height())
            SetWindowPlacement(&m_placement);
    }
    // Needed a second time: at the first exchange the alignment list was still empty, and the
    // export target may have changed since.
    UpdateData(FALSE);
    if (m_edit) saveState();
    return TRUE;
}

void ColumnTableSheet::showExportCaption()
{
    // A target out of range shows the caption of the first button.
    const int radio = m_exportTarget >= 0 && m_exportTarget <= 3 ? kExportRadios[m_exportTarget] : kExportRadios[0];
    CString text;
    if (CWnd* button = GetDlgItem(radio)) button->GetWindowText(text);
    SetWindowText((m_baseCaption + u" >> " + text.GetString()).c_str());
}

void ColumnTableSheet::showCurrentPage(bool show)
{
    if (m_currentPage >= 0 && m_currentPage < static_cast<int32_t>(m_pages.size()) && m_pages[m_currentPage]->m_hWnd)
        m_pages[m_currentPage]->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Sends all settings to the plug-in. Without a window the members are used as they stand. The
// calls with -2 and -1 enclose the others and must stay first and last. The record is local, so
// its address is valid only during this call.
void ColumnTableSheet::apply()
{
    if (!m_table) return;
    if (m_hWnd) UpdateData(TRUE);
    TableData record;
    m_table->setValue(-2, 0, 0);
    for (PageTbl* page : m_pages) page->writeToTableData(record, m_table);
    // After the pages: the window's alignment wins.
    record.alignMode = m_alignMode;
    m_table->setValue(12, 0, reinterpret_cast<intptr_t>(&m_exportTarget));
    m_table->setValue(3, 0, reinterpret_cast<intptr_t>(&record));
    m_table->setValue(-1, 0, 0);
}

void ColumnTableSheet::loadFromPlugin()
{
    if (!m_table) return;
    // The export target is not taken from the record; loading resets it to the first one.
    m_exportTarget = 0;
    TableData* record = nullptr;
    m_table->getValue(3, 0, &record);
    if (record) {
        for (PageTbl* page : m_pages) page->readFromTableData(*record, m_table);
        m_alignMode = record->alignMode;
    }
    if (m_hWnd) UpdateData(FALSE);
}

// Without a window the values last held in the members are stored. The pages are told in either
// case, even if the registry key cannot be opened.
void ColumnTableSheet::saveState()
{
    if (m_hWnd) {
        UpdateData(TRUE);
        GetWindowPlacement(&m_placement);
    }
    {
        TzRegistry registry(0, kRegistryLibrary);
        if (registry.openTzKey(currentTableKey.c_str(), nullptr)) {
            registry.SetTzBin(u"EXPORT", &m_exportTarget, sizeof m_exportTarget);
            registry.SetTzBin(u"PLACE", &m_placement, sizeof m_placement);
            registry.SetTzBin(u"ALIGNMODE", &m_alignMode, sizeof m_alignMode);
            registry.CloseTzKey();
        }
    }
    for (PageTbl* page : m_pages) page->OnApply();
}

// Runs before the new size takes effect, so the present rectangle is still the old one and the
// differences tell how far the controls have to go. A mere move, or a call before m_ok is bound,
// changes nothing.
LRESULT ColumnTableSheet::OnWindowPosChanging(WPARAM, LPARAM lParam)
{
    Default();
    const WINDOWPOS* change = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (!m_ok.m_hWnd || !change || (change->flags & SWP_NOSIZE)) return 0;
    CRect present;
    GetWindowRect(&present);
    const int dW = change->cx - present.Width();
    const int dH = change->cy - present.Height();
    // The OK button and the four windows after it go down; the fourth and fifth also go right.
    CWnd* control = &m_ok;
    // Walks the window order, so it depends on the order of the controls in the dialog template.
    for (int i = 0; i < 5 && control && control->m_hWnd; ++i) {
        CRect r;
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        r.OffsetRect(i >= 3 ? dW : 0, dH);
        control->MoveWindow(&r, TRUE);
        control->Invalidate();
        control = control->GetNextWindow(GW_HWNDNEXT);
    }
    // The tab control keeps its left margin on the right and above the bottom line.
    if (m_tab.m_hWnd) {
        CRect tab;
        m_tab.GetWindowRect(&tab);
        // With the window's left edge at 100 and the tab control's at 110 the margin is 10; a new
        // width of 640 then puts the right edge at 730. The bottom line is read after the loop, so
        // a shift made there is taken into account.
        const LONG margin = tab.left - present.left;
        tab.right = present.left + change->cx - margin;
        if (CWnd* line = GetDlgItem(kBottomLine)) {
            CRect lineRect;
            line->GetWindowRect(&lineRect);
            tab.bottom = lineRect.top - margin;
        }
        ScreenToClient(&tab);
        m_tab.MoveWindow(&tab, TRUE);
        m_tab.Invalidate();
    }
    return 0;
}

// Comes while the old tab is still selected, so this hides the page being left; OnTabChanged then
// shows the new one.
void ColumnTableSheet::OnTabChanging(NMHDR*, LRESULT* result)
{
    m_currentPage = m_tab.GetCurSel();
    showCurrentPage(false);
    *result = 0;
}

void ColumnTableSheet::OnTabChanged(NMHDR*, LRESULT* result)
{
    m_currentPage = m_tab.GetCurSel();
    showCurrentPage(true);
    *result = 0;
}

void ColumnTableSheet::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    showCurrentPage(show != FALSE);
    // SetCurSel sends no change notification, which is why the page itself is shown explicitly
    // above.
    if (m_tab.m_hWnd) m_tab.SetCurSel(m_currentPage);
}

void ColumnTableSheet::OnExportClicked()
{
    // Brings the clicked radio button into m_exportTarget, from which the caption is built.
    UpdateData(TRUE);
    showExportCaption();
}

void ColumnTableSheet::OnMouseMove(UINT flags, CPoint point)
{
    if (IsWindowVisible()) {
        // Takes the focus back when the mouse moves over the window and another window of the same
        // thread has it. GetFocus gives null if the focus lies in another thread, and then nothing
        // is taken.
        HWND focus = ::GetFocus();
        if (focus && focus != m_hWnd && !::IsChild(m_hWnd, focus)) SetFocus();
    }
    CDialog::OnMouseMove(flags, point);
}

LRESULT ColumnTableSheet::OnQueryCursorInside(WPARAM, LPARAM)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    return cursor.x >= client.left && cursor.x <= client.right && cursor.y >= client.top && cursor.y <= client.bottom;
}

void ColumnTableSheet::OnHelpClicked()
{
    const int32_t topic = m_tableKind == 2 ? 103 : m_tableKind == 3 ? 107 : 105;
    ShowHelpTopic(m_hWnd, topic);
}

// Sends a carriage return to the drawing view, as if Enter had been typed there. The base handler
// is not called, so the window stays open; without a view nothing happens.
void ColumnTableSheet::OnOK()
{
    if (m_view) ::PostMessageW(m_view, WM_CHAR, 13, 0);
}

// The same path with the Escape character, 27.
void ColumnTableSheet::OnCancel()
{
    if (m_view) ::PostMessageW(m_view, WM_CHAR, 27, 0);
}
