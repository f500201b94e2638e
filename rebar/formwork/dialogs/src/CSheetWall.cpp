/*
 * Hosts the three wall pages in a tab control and owns the data they share: sheetData, wallBars,
 * the units and the registry access. A page is created when its tab is first needed, hidden when
 * another is shown, and deleted with the sheet. A page ends the dialog by posting kSheetRequest,
 * which PreTranslateMessage turns into collecting the data and closing with the given code. The
 * flags wallBarsKept and edgeParamsKept then stop the next OnInitDialog from loading stored values
 * over the kept ones. wallBars is in drawing units while the dialog is open and in storage units
 * in the registry.
 */
#include "CSheetWall.h"

#include <new>

#include "CBarLocation.h"
#include "CWallBar.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "FormworkApp.h"
#include "TZDataConcrete.h"
#include "UiKit.h"

using namespace FormworkDialogs;

// Lives outside the sheet, so a sheet opened again can return to the tab that was last shown.
int32_t FormworkDialogs::currentWallTab = 0;
CSheetWall* FormworkDialogs::currentWallSheet = nullptr;

namespace {

constexpr int32_t kSettingsMissing = 5156, kCaption = 5320;
constexpr int32_t kTabTexts[3] = {5214, 5221, 5319};
constexpr int32_t kHelpTopic = 135;
constexpr int32_t kCaptionCapacity = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CSheetWall, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, CSheetWall::kTabs, onTabChanged)
    ON_BN_CLICKED(CSheetWall::kHelp, onHelp)
END_MESSAGE_MAP()

CSheetWall::CSheetWall(CWnd* parent) : CDialog(IDD, parent)
{
    // The constructor has no window for a message, so a failure is just noted here; OnInitDialog
    // reports it and ends with -1.
    registryOk = 1;
    if (!registry.GetTzBin || !openKey(registry, kAppName, wall_keys::kSheet)) {
        registryOk = 0;
        return;
    }
    ReadWallSheetData(registry, sheetData);
    registry.CloseTzKey();
}

CSheetWall::~CSheetWall()
{
    delete shapePage;
    delete barPage;
    delete locationPage;
    // Cleared only if it still points here, so the destruction of one sheet does not drop the
    // pointer to another.
    if (currentWallSheet == this) currentWallSheet = nullptr;
}

// The key name carries a suffix for the concrete standard, read anew at each call, so settings are
// kept apart by standard. When the result is true the caller has to close the key.
bool CSheetWall::openKey(TzRegistry& registry, const char16_t* section, const char16_t* name)
{
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    const std::u16string subsection = std::u16string(name) + TZDataConcrete::standardSuffix(concrete.Standard);
    return registry.openTzKey(section, subsection.c_str()) != 0;
}

void CSheetWall::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDCANCEL, cancelButton);
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, kTabs, tabs);
}

void CSheetWall::fail()
{
    CallMsgBoxByIdEx(m_hWnd, kSettingsMissing, kStopIcon, nullptr);
    EndDialog(-1);
}

BOOL CSheetWall::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD, LoadLibraryIcon());
    if (!registryOk) {
        fail();
        return TRUE;
    }
    caption = CString(Text(kCaption, kCaptionCapacity).c_str());
    SetWindowText(caption);
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, Text(kTabTexts[i], 100).c_str());
    // A new opening starts at the first tab; either kept flag marks a return, which keeps the tab.
    if (!wallBarsKept && !edgeParamsKept) currentWallTab = 0;
    tabs.SetCurSel(currentWallTab);
    // The page is created but left hidden; OnShowWindow shows it once the dialog itself appears.
    if (!showTab(currentWallTab, false)) {
        fail();
        return TRUE;
    }
    // Kept bars are already in drawing units, and converting them again would scale them twice.
    if (!wallBarsKept) {
        if (registry.GetTzBin && openKey(registry, kAppName, wall_keys::kBars)) {
            ReadWallBarData(registry, wallBars);
            registry.CloseTzKey();
        }
        // The caller's record when none is stored: both are in storage units.
        wallBars.toDrawingUnits(units);
    }
    if (!edgeParamsKept) {
        char16_t ksd[101] = {};
        if (registry.GetTzString && openKey(registry, u"YlRcEdit", u"CAnchor")) {
            if (registry.GetTzString(u"Ksd", ksd, 100)) ksdText = CString(ksd);
            registry.CloseTzKey();
        }
        buildEdgeParameters(*this);
    }
    // Pages created later by a tab click find the flags set; CWallBar::fillLayers() then looks up
    // the layer named in wallBars instead of taking the first one.
    wallBarsKept = edgeParamsKept = 1;
    return TRUE;
}

// Creates the page window once; later calls return true at the first line. AdjustRect with FALSE
// shrinks the rectangle of the whole tab control to the area below its tabs.
bool CSheetWall::placePage(CPropertyPage& page, UINT templateId)
{
    if (page.GetSafeHwnd()) return true;
    if (!page.Create(templateId, this) || !page.GetSafeHwnd()) return false;
    RECT area{};
    tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    tabs.AdjustRect(FALSE, &area);
    // Above the tab control, which would paint over it.
    page.SetWindowPos(&CWnd::wndTop, area.left, area.top, area.right - area.left, area.bottom - area.top, 0);
    return true;
}

// Returns false when a page object or its window cannot be made, before the previous page is
// hidden; the callers then end the dialog. A tab outside 0 to 2, such as the -1 of no selection,
// hides the pages and counts as success.
bool CSheetWall::showTab(int tab, bool show)
{
    CPropertyPage* shown = nullptr;
    if (tab == 0) {
        if (!shapePage) shapePage = new (std::nothrow) CWallShape(this);
        if (!shapePage || !placePage(*shapePage, CWallShape::IDD)) return false;
        shown = shapePage;
    } else if (tab == 1) {
        if (!barPage) barPage = new (std::nothrow) CWallBar(this);
        if (!barPage || !placePage(*barPage, CWallBar::IDD)) return false;
        shown = barPage;
        okButton.EnableWindow(TRUE);
    } else if (tab == 2) {
        if (!locationPage) locationPage = new (std::nothrow) CBarLocation(this);
        if (!locationPage || !placePage(*locationPage, CBarLocation::IDD)) return false;
        shown = locationPage;
    }
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(shapePage), static_cast<CPropertyPage*>(barPage),
                                static_cast<CPropertyPage*>(locationPage)})
        if (page && page != shown && page->GetSafeHwnd() && page->IsWindowVisible()) page->ShowWindow(SW_HIDE);
    if (shown && show) shown->ShowWindow(SW_SHOW);
    return true;
}

void CSheetWall::onTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The notification comes after the change, so this is the new tab.
    currentWallTab = tabs.GetCurSel();
    if (!showTab(currentWallTab)) EndDialog(-1);
}

void CSheetWall::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show || currentWallTab < 0 || currentWallTab > 2) return;
    if (currentWallTab == 0 && shapePage && shapePage->GetSafeHwnd()) shapePage->ShowWindow(SW_SHOW);
    if (currentWallTab == 1 && barPage && barPage->GetSafeHwnd()) barPage->ShowWindow(SW_SHOW);
    if (currentWallTab == 2 && locationPage && locationPage->GetSafeHwnd()) locationPage->ShowWindow(SW_SHOW);
    tabs.SetCurSel(currentWallTab);
}

BOOL CSheetWall::PreTranslateMessage(MSG* msg)
{
    // The request is posted, so the page's handler has returned before the dialog ends. wParam is
    // the ending code. lParam 1 asks for the input to be kept, while 0 ends without collecting
    // anything.
    if (msg->message != kSheetRequest) return CDialog::PreTranslateMessage(msg);
    if (msg->lParam == 1 && shapePage) {
        shapePage->reopened = 1;
        if (shapePage->GetSafeHwnd()) shapePage->saveSettings(registry);
    }
    if (msg->lParam == 1 && barPage) {
        wallBarsKept = 1;
        if (barPage->GetSafeHwnd()) barPage->collectData();
    }
    if (msg->lParam == 1 && locationPage) {
        edgeParamsKept = 1;
        if (locationPage->GetSafeHwnd()) locationPage->storeOption();
    }
    if (msg->lParam == 1) wallBarsKept = edgeParamsKept = 1;
    EndDialog(static_cast<int>(msg->wParam));
    return TRUE;
}

void CSheetWall::OnOK()
{
    const bool barWindow = barPage && barPage->GetSafeHwnd();
    const bool locationWindow = locationPage && locationPage->GetSafeHwnd();
    if (shapePage && shapePage->GetSafeHwnd()) shapePage->collectOnOk();
    if (barWindow) barPage->isValid();
    if (locationWindow) locationPage->saveColumnWidths(registry);
    if (GetSafeHwnd()) {
        if (UpdateData(TRUE)) {
            if (barWindow) barPage->collectData();
            if (locationWindow) locationPage->storeOption();
            if (registry.SetTzBin && openKey(registry, kAppName, wall_keys::kSheet)) {
                WriteWallSheetData(registry, sheetData);
                registry.CloseTzKey();
            }
        }
        // Stands outside the UpdateData test, so the bars are gathered even when the sheet's own
        // exchange failed.
        if (barWindow) barPage->collectData();
        if (registry.SetTzBin && openKey(registry, kAppName, wall_keys::kBars)) {
            // Converts in place, so the bars must be collected before this. The other branch
            // converts too: the caller finds storage units whether or not the key could be opened.
            wallBars.toStorageUnits(units);
            WriteWallBarData(registry, wallBars);
            registry.CloseTzKey();
        } else {
            wallBars.toStorageUnits(units);
        }
        if (locationWindow) locationPage->storeOption();
    }
    CDialog::OnOK();
}

void CSheetWall::onHelp()
{
    if (currentWallTab >= 0 && currentWallTab <= 2) ShowHelpTopic(m_hWnd, kHelpTopic);
}
