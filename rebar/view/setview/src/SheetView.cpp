/*
 * Runs a tabbed dialog around a single child page, in an element mode or a view and cut mode.
 * OnInitDialog binds the formwork and bar modules before it makes the page, and ends the dialog
 * with -1 if either step fails. Tab changes reuse that page through createPage and switchTab. OnOK
 * first pulls the controls' values into the page, then lets it save and apply them.
 */
#include "SheetView.h"

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "PageView.h"
#include "SetViewFrame.h"
#include "ui/controls.h"

namespace {
constexpr int kVisibilityCaption = 5727, kElementCaption = 5734;
constexpr int kViewTab = 5713, kCutTab = 5714, kElementTab = 5735, kTableTab = 5736;
constexpr int kNoPageWindow = 5156;
constexpr int32_t kViewHelp = 36, kElementHelp = 35;
using SetCurrentViewFn = bool (*)(int32_t kind, const char16_t* name, bool flag);
}  // namespace

BEGIN_MESSAGE_MAP(CSheetView, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, 1033, OnTabChange)
    ON_BN_CLICKED(kHelpButton, OnHelp)
END_MESSAGE_MAP()

CSheetView::CSheetView(int32_t kind, bool element, double* vector, CWnd* parent)
    : CDialog(IDD, parent), viewVector(vector), elementMode(element), viewKind(kind), icon(LoadSetViewIcon())
{
}

CSheetView::~CSheetView() = default;

void CSheetView::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, kTabs, tabs);
}

// Element mode has a fixed caption; otherwise the actual element's name, if there is one, follows
// the base title.
std::u16string CSheetView::composeCaption() const
{
    if (elementMode) return SetViewText(kElementCaption);
    const char16_t* actual = CallGetActualElementName();
    if (actual && *actual) return baseTitle + u" " + actual;
    return baseTitle;
}

BOOL CSheetView::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareSetViewDialog(*this, IDD, icon);
    CString caption;
    GetWindowText(caption);
    baseTitle = caption.GetString();
    if (!elementMode && visibilityOnly) baseTitle = SetViewText(kVisibilityCaption);
    SetWindowText(composeCaption().c_str());
    if (!formworkModule.bindAll() || !barModule.bindAll()) {
        EndDialog(-1);
        return TRUE;
    }
    if (!visibilityOnly) tabs.InsertItem(0, SetViewText(elementMode ? kElementTab : kViewTab).c_str());
    // Inserting at the item count puts this tab at index 1, or at 0 when only visibility is
    // offered and the first tab was skipped.
    tabs.InsertItem(tabs.GetItemCount(), SetViewText(elementMode ? kTableTab : kCutTab).c_str());
    if (!createPage()) EndDialog(-1);
    return TRUE;
}

// Can be called again: an existing page or window is kept, and only its position and stacking are
// renewed.
bool CSheetView::createPage()
{
    if (!page) {
        page.reset(new (std::nothrow) CPageView(elementMode, currentTab));
        if (!page) {
            CallMsgBoxEx(m_hWnd, SetViewText(kNoDialogText).c_str(), MB_ICONSTOP);
            return false;
        }
        page->sheet = this;
    }
    if (!page->GetSafeHwnd() && !page->Create(CPageView::IDD, this)) {
        CallMsgBoxEx(m_hWnd, SetViewText(kNoPageWindow).c_str(), MB_ICONSTOP);
        return false;
    }
    CRect r;
    tabs.GetWindowRect(&r);
    ScreenToClient(&r);
    tabs.AdjustRect(FALSE, &r);
    page->MoveWindow(&r, TRUE);
    // Over the tab control, whose display area the page fills.
    ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

void CSheetView::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show || !page || !page->GetSafeHwnd()) return;
    page->ShowWindow(SW_SHOW);
    // With visibility alone there is a single tab at 0, whatever currentTab holds.
    tabs.SetCurSel(visibilityOnly ? 0 : currentTab);
}

void CSheetView::OnTabChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (visibilityOnly) return;
    const int selected = tabs.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; the first tab is taken then.
    currentTab = selected < 0 ? 0 : selected;
    if (!createPage()) {
        EndDialog(-1);
        return;
    }
    page->switchTab(currentTab);
}

void CSheetView::OnOK()
{
    if (!page) return;
    page->UpdateData(TRUE);
    page->saveSettings();
    if (elementMode) {
        page->applyElementChanges();
        // A refusal keeps the dialog open, though the settings are saved and the element changes
        // applied by now.
        if (!page->activateSelectedElement()) return;
        EndDialog(IDOK);
        return;
    }
    page->applyCutVisibility();
    if (!visibilityOnly) {
        char16_t name[100] = {};
        // No selected name or no bound function skips the call and ends with IDOK; a failed call
        // ends with IDCANCEL, after the cut visibility has been applied.
        if (page->getSelectedViewName(name, 100) && barModule.SetCurrentView &&
            !CModule::slotAs<SetCurrentViewFn>(barModule.SetCurrentView)(viewKind, name, true)) {
            EndDialog(IDCANCEL);
            return;
        }
    }
    EndDialog(IDOK);
}

void CSheetView::OnHelp() { ShowHelpTopic(m_hWnd, elementMode ? kElementHelp : kViewHelp); }
