#include <new>
#include <string>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "CutSheet.h"
#include "CutViewApp.h"
#include "CutViewDialogs.h"
#include "DbTextFormat.h"
#include "HostApiLink.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"

using namespace CutViewDialogs;

namespace {

enum : UINT { kTabs = 1043, kHelp = 1002 };
enum : UINT_PTR { kFollowTimer = 1 };
constexpr int32_t kHelpTopic = 5;
constexpr int32_t kPlaceholderText = 6013, kEditCaption = 6046, kNoPage = 5156;
constexpr int32_t kTabTexts[] = {5188, 5189, 5190};
constexpr int kErrorIcon = 16;
constexpr const char16_t* kKey = u"CMCutSheet";

// The host's loop hands its messages here while the modeless sheet is open: those of the sheet's windows
// go through its pre-translation (Enter in its edits, the pages' private messages).
int32_t filterSheetMessage(void* message)
{
    CMCutSheet* sheet = static_cast<CMCutSheet*>(g_cutSheet);
    MSG* msg = static_cast<MSG*>(message);
    if (!sheet || !sheet->m_hWnd || !msg || !msg->hwnd) return 0;
    if (msg->hwnd != sheet->m_hWnd && !::IsChild(sheet->m_hWnd, msg->hwnd)) return 0;
    return sheet->PreTranslateMessage(msg) ? 1 : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMCutSheet, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_TIMER()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_NOTIFY(TCN_SELCHANGE, kTabs, onTabChange)
    ON_BN_CLICKED(kHelp, onHelp)
    ON_MESSAGE(kQueryOpen, onQueryOpen)
END_MESSAGE_MAP()

CMCutSheet::CMCutSheet(int sheetMode, CCutViewData* source, CWnd* parent)
    : CDialog(IDD, parent), mode(sheetMode), record(source)
{
    std::u16string text = LoadDbText(kPlaceholderText);
    if (text.size() > 99) text.resize(99);
    placeholder = CString(text.c_str());
    if (CCutViewApp* app = CutViewApp()) icon = app->icon;
    if (!record) {
        created = false;
        return;
    }
    if (mode != 2) cutPage = new (std::nothrow) CMCutPage1(this);
    descriptionPage = new (std::nothrow) CMCutPage2(this);
    if (mode != 2) markPage = new (std::nothrow) CMCutPage3(this);
    if (!descriptionPage || (mode != 2 && (!cutPage || !markPage))) {
        created = false;
        return;
    }
    if (mode == 0) {
        filterBinding = new (std::nothrow) HostApiLink;
        if (!filterBinding || !Create(IDD, parent)) {
            created = false;
            return;
        }
        if (created) ShowWindow(SW_SHOW);
    } else if (mode == 1) {
        if (record->sameValue[CutFlag::kMeasure]) cutPage->measureText = FormatNumber("%.2f", record->scale);
        cutPage->nameText = record->sameValue[CutFlag::kCutName] ? CString(record->cutName) : CString();
    }
}

CMCutSheet::~CMCutSheet()
{
    if (g_cutSheet == this) g_cutSheet = nullptr;
    // The modeless sheet stands as the module's main window while it is open: gone, it parents nothing.
    if (CCutViewApp* app = CutViewApp())
        if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    if (mode == 0) g_modelessOpen = false;
    // The modeless sheet stood for the library's main window: a dialog opened later without an owner must
    // not take the window of a sheet that is gone.
    if (CCutViewApp* app = CutViewApp())
        if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    delete cutPage;
    delete descriptionPage;
    delete markPage;
    delete filterBinding;
}

void CMCutSheet::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTabs, tabs);
}

CDialog* CMCutSheet::page(int index) const
{
    switch (index) {
    case 0: return cutPage;
    case 1: return descriptionPage;
    case 2: return markPage;
    default: return nullptr;
    }
}

BOOL CMCutSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD);
    if (!reopened) {
        if (!cutBinding.bindAll()) created = false;
        if (!created) {
            if (mode != 0) EndDialog(-1);
            return TRUE;
        }
        loadState();
    }
    insertTabs();
    if (mode == 0) {
        CRect sheetRect, tabRect, okRect;
        GetWindowRect(&sheetRect);
        tabs.GetWindowRect(&tabRect);
        if (CWnd* ok = GetDlgItem(IDOK)) ok->GetWindowRect(&okRect);
        const int height = (tabRect.left - sheetRect.left) + (okRect.top - sheetRect.top);
        SetWindowPos(nullptr, windowRect.left, windowRect.top, windowRect.right - windowRect.left, height, SWP_NOZORDER);
        for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(kHelp)})
            if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
    } else {
        for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(kHelp)})
            if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_SHOW);
    }
    const bool pages = mode == 2 ? createPage(descriptionPage, 0)
                                 : createPage(cutPage, 0) && createPage(descriptionPage, 1) && createPage(markPage, 2);
    if (!pages) {
        ShowText(m_hWnd, kNoPage, kErrorIcon);
        created = false;
        // Mode 0: the export destroys the window and with it the sheet.
        if (mode != 0) EndDialog(-1);
        return TRUE;
    }
    if (mode == 0) {
        collectValues();
        if (filterBinding && filterBinding->RegisterFilterMsg)
            filterRegistered = filterBinding->RegisterFilterMsg(&filterSheetMessage) != 0;
        g_modelessOpen = true;
    } else {
        std::u16string caption = LoadDbText(kEditCaption);
        if (caption.size() > 255) caption.resize(255);
        if (!caption.empty()) SetWindowText(caption.c_str());
    }
    // A modal sheet shows itself after its initialisation.
    if (mode != 0) showSelectedPage();
    return TRUE;
}

bool CMCutSheet::createPage(CDialog* pageDialog, int)
{
    if (!pageDialog || !pageDialog->Create(pageDialog->m_nIDTemplate, this)) return false;
    RECT area;
    tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    tabs.AdjustRect(FALSE, &area);
    // Above the tab control, which would paint over it.
    pageDialog->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.right - area.left, area.bottom - area.top,
                             SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return true;
}

void CMCutSheet::insertTabs()
{
    tabs.DeleteAllItems();
    if (mode == 2) {
        tabs.InsertItem(0, LoadDbText(kTabTexts[1]).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, LoadDbText(kTabTexts[i]).c_str());
}

void CMCutSheet::showSelectedPage()
{
    if (mode == 2) selectedPage = 1;
    if (!page(selectedPage)) selectedPage = mode == 2 ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (CDialog* p = page(i); p && p->m_hWnd) p->ShowWindow(i == selectedPage ? SW_SHOW : SW_HIDE);
    tabs.SetCurSel(mode == 2 ? 0 : selectedPage);
}

void CMCutSheet::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show) showSelectedPage();
}

void CMCutSheet::onTabChange(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    const int index = tabs.GetCurSel();
    if (index < 0) return;
    selectedPage = mode == 2 ? 1 : index;
    showSelectedPage();
}

BOOL CMCutSheet::PreTranslateMessage(MSG* msg)
{
    if (mode == 0) {
        if (CDialog* current = page(selectedPage); current && current->m_hWnd) {
            for (CWnd* child = current->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
                if (child->PreTranslateMessage(msg)) return TRUE;
            if (current->PreTranslateMessage(msg)) return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CMCutSheet::mouseEntered()
{
    if (mode != 0 || tracking || !m_hWnd) return;
    tracking = true;
    SetFocus();
    timerActive = 1;
    SetTimer(kFollowTimer, 100, nullptr);
}

void CMCutSheet::OnMouseMove(UINT flags, CPoint point)
{
    CDialog::OnMouseMove(flags, point);
    mouseEntered();
}

void CMCutSheet::stopTracking()
{
    if (timerActive) KillTimer(kFollowTimer);
    timerActive = 0;
    tracking = false;
}

void CMCutSheet::OnTimer(UINT_PTR id)
{
    if (id != kFollowTimer) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect area;
    GetWindowRect(&area);
    if (area.PtInRect(cursor)) return;
    stopTracking();
    collectValues();
    if (record && record->mainWindow) ::SetFocus(record->mainWindow);
}

void CMCutSheet::OnKillFocus(CWnd* next)
{
    CDialog::OnKillFocus(next);
    if (mode == 0) collectValues();
}

LRESULT CMCutSheet::onQueryOpen(WPARAM, LPARAM) { return timerActive; }

void CMCutSheet::collectValues()
{
    if (!record) return;
    if (cutPage) cutPage->writeToRecord(*record);
    if (descriptionPage) descriptionPage->writeToRecord(*record);
    if (markPage) markPage->writeToRecord(*record);
}

uint8_t CMCutSheet::applyValues()
{
    collectValues();
    if (!cutBinding.ChangeText) return 0;
    try {
        return CModule::slotAs<CutArx::ChangeText>(cutBinding.ChangeText)();
    } catch (...) {
        return 0;
    }
}

void CMCutSheet::closeSheet()
{
    if (!g_modelessOpen) return;
    stopTracking();
    collectValues();
    saveState();
    savePageStates();
    DestroyWindow();
}

void CMCutSheet::OnOK()
{
    collectValues();
    saveState();
    savePageStates();
    EndDialog(IDOK);
}

void CMCutSheet::OnCancel()
{
    if (mode != 0) {
        EndDialog(IDCANCEL);
        return;
    }
    stopTracking();
    collectValues();
    saveState();
    savePageStates();
    DestroyWindow();
}

void CMCutSheet::fail()
{
    // Called from a page's handler: the modeless sheet's end deletes the pages, so it is posted.
    if (mode == 0) {
        if (g_modelessOpen && m_hWnd) PostMessage(WM_COMMAND, IDCANCEL, 0);
    } else {
        EndDialog(-1);
    }
}

void CMCutSheet::endWithPick(int code, bool collect)
{
    if (collect) collectValues();
    reopened = true;
    EndDialog(code);
}

void CMCutSheet::PostNcDestroy()
{
    if (filterBinding && filterRegistered && filterBinding->RemoveFilterMsg) filterBinding->RemoveFilterMsg(&filterSheetMessage);
    filterRegistered = false;
    CDialog::PostNcDestroy();
    // The modeless sheet goes with its window; a modal one belongs to its export.
    if (mode == 0) delete this;
}

void CMCutSheet::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CMCutSheet::savePageStates()
{
    if (mode == 1 || mode == 2) return;
    if (cutPage) cutPage->saveToRegistry();
    if (descriptionPage) descriptionPage->saveToRegistry();
    if (markPage) markPage->saveToRegistry();
}

void CMCutSheet::loadState()
{
    if (mode == 2) selectedPage = 1;
    if (mode == 0) GetWindowRect(&windowRect);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, StandardKey(kKey).c_str())) return;
    CutSheetStored stored;
    stored.selectedPage = selectedPage;
    ReadCutSheetStored(registry, stored);
    registry.CloseTzKey();
    if (mode != 2) selectedPage = stored.selectedPage;
    // A corner so far out that the sheet's far side would not be a coordinate is not taken.
    const LONG width = windowRect.right - windowRect.left, height = windowRect.bottom - windowRect.top;
    LONG right = 0, bottom = 0;
    if (mode == 0 && stored.positioned && !__builtin_add_overflow(stored.position[0], width, &right) &&
        !__builtin_add_overflow(stored.position[1], height, &bottom)) {
        windowRect = {stored.position[0], stored.position[1], right, bottom};
    }
}

void CMCutSheet::saveState()
{
    if (mode == 2) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, StandardKey(kKey).c_str())) return;
    const uint32_t selected = static_cast<uint32_t>(selectedPage);
    if (registry.SetTzDword) registry.SetTzDword(u"Select", &selected);
    if (mode == 0 && m_hWnd && registry.SetTzBin) {
        CRect now;
        GetWindowRect(&now);
        const int32_t position[2] = {now.left, now.top};
        registry.SetTzBin(u"Pos", position, sizeof position);
    }
    registry.CloseTzKey();
}

void CMCutSheet::setLabelFromName(const CString& name)
{
    if (descriptionPage) descriptionPage->buildLabel(name);
}

CString CMCutSheet::currentCutName() const { return cutPage ? cutPage->nameText : CString(u"1"); }

int CMCutSheet::chooseLayer(int kind)
{
    if (!record || (kind != 1 && kind != 2)) return 0;
    TZConcreteLayer layers;
    if (!layers.GetGroupLayerName) return 0;
    char16_t* field = kind == 1 ? record->descriptionLayer : record->markLayer;
    char16_t name[CCutViewData::kTextLength + 1] = {};
    SafeCopyText(field, name, CCutViewData::kTextLength);
    if (layers.GetGroupLayerName(kind == 1 ? 17 : 14, name, 100, 2, 1)) {
        SafeCopyText(name, field, CCutViewData::kTextLength);
        if (kind == 1) {
            record->sameValue[CutFlag::kDescriptionLayer] = record->sameValue[CutFlag::kDescriptionShown] = true;
        } else {
            record->sameValue[CutFlag::kCutLineLayer] = record->sameValue[CutFlag::kPlaneShown] = true;
        }
    }
    return 1;
}
