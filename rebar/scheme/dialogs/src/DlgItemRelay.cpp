#include "DlgItemRelay.h"

#include "BarDllApp.h"
#include "ContextHelp.h"

namespace {
// Fixed captions, not translated by the text database.
constexpr const char16_t* kOldTab = u"Referenční bod měněného prutu";
constexpr const char16_t* kNewTab = u"Vložení nového prutu";
}  // namespace

BEGIN_MESSAGE_MAP(DlgItemRelay, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, DlgItemRelay::kTabs, onTabChanged)
    ON_BN_CLICKED(9, onHelp)
END_MESSAGE_MAP()

DlgItemRelay::DlgItemRelay(CWnd* parent) : CDialog(kTemplate, parent) {}

bool DlgItemRelay::createPages()
{
    oldPage = std::make_unique<CPageRelayOld>();
    newPage = std::make_unique<CPageRelayNew>();
    oldPage->onPointChosen = [this] {
        secondTabEnabled = true;
        rebuildTabs();
    };
    auto end = [this](int code) { EndDialog(code); };
    oldPage->endOuter = end;
    newPage->endOuter = end;
    newPage->onSelectionChanged = [this] { updateOk(); };
    return true;
}

void DlgItemRelay::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTabs, m_tabs);
}

BOOL DlgItemRelay::OnInitDialog()
{
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, kTemplate);
    // The pages are the tab's children: Tab and the dialog keys reach into them through it.
    m_tabs.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    rebuildTabs();
    updateOk();
    m_tabs.SetCurSel(currentTab);
    showCurrentPage();
    return TRUE;
}

void DlgItemRelay::OnOK()
{
    for (CPageRelay* page : {static_cast<CPageRelay*>(oldPage.get()), static_cast<CPageRelay*>(newPage.get())})
        if (page && page->m_hWnd) page->takeTypedScale();
    CDialog::OnOK();
}

void DlgItemRelay::rebuildTabs()
{
    if (!secondTabEnabled) currentTab = 0;
    if (!m_tabs.m_hWnd) return;
    m_tabs.DeleteAllItems();
    m_tabs.InsertItem(0, kOldTab);
    if (secondTabEnabled) m_tabs.InsertItem(1, kNewTab);
    m_tabs.SetCurSel(currentTab);
}

void DlgItemRelay::updateOk()
{
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(newPage && newPage->selectedEntry() != nullptr);
}

void DlgItemRelay::showCurrentPage()
{
    if (!oldPage || !newPage) return;
    CPageRelay* shown = currentTab == 1 ? static_cast<CPageRelay*>(newPage.get()) : oldPage.get();
    CPageRelay* hidden = currentTab == 1 ? static_cast<CPageRelay*>(oldPage.get()) : newPage.get();
    if (hidden->m_hWnd) hidden->DestroyWindow();
    if (!shown->m_hWnd) {
        const UINT templateId = currentTab == 1 ? CPageRelayNew::kTemplate : CPageRelayOld::kTemplate;
        if (!shown->Create(templateId, &m_tabs)) return;
    }
    CRect area;
    m_tabs.GetClientRect(&area);
    m_tabs.AdjustRect(FALSE, &area);
    shown->MoveWindow(&area);
    shown->ShowWindow(SW_SHOW);
}

void DlgItemRelay::onTabChanged(NMHDR*, LRESULT* result)
{
    currentTab = m_tabs.GetCurSel() == 1 ? 1 : 0;
    if (currentTab == 1) {
        oldPage->refreshReferencePoint();
        newPage->changedReference = oldPage->referencePoint;
        newPage->fitView();
    }
    showCurrentPage();
    if (result) *result = 0;
}

void DlgItemRelay::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
