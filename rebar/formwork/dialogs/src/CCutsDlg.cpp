/*
 * Lists the cut names delivered by bar.CutNames and hands the chosen one back in cutName.
 * OnInitDialog() fills the box through a callback and ends the dialog with -1 when that fails.
 * OnOK() runs the data exchange, which copies the selected text before the dialog closes.
 */
#include "ContextHelp.h"
#include "FormworkApp.h"
#include "FormworkDialogs.h"

using namespace FormworkDialogs;

namespace {
constexpr int32_t kHelpTopic = 3;
using CutNamesFn = bool (*)(void (*onName)(const char16_t*), int32_t* current);
}  // namespace

BEGIN_MESSAGE_MAP(CCutsDlg, CDialog)
    ON_LBN_DBLCLK(CCutsDlg::kCutList, onDoubleClick)
    ON_BN_CLICKED(CCutsDlg::kHelp, onHelp)
END_MESSAGE_MAP()

CCutsDlg::CCutsDlg(CWnd* parent) : CDialog(IDD, parent), icon(LoadLibraryIcon()) {}

void CCutsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, ok);
    DDX_Control(dx, kCutList, cutList);
    // Only the saving pass touches cutName, so a name set by the caller survives the first
    // exchange and can be preselected.
    if (dx->m_bSaveAndValidate) {
        const int selected = cutList.GetCurSel();
        cutName.Empty();
        if (selected >= 0) cutList.GetText(selected, cutName);
    }
}

BOOL CCutsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD, icon);
    // The binding has told the name it missed.
    if (!bar.bindAll()) {
        EndDialog(-1);
        return TRUE;
    }
    int32_t position = -1;
    // The callback receives nothing but the name, so this global carries the box to it; it must be
    // reset on the throwing path too.
    g_listTarget = &cutList;
    bool listed = false;
    try {
        listed = CModule::slotAs<CutNamesFn>(bar.CutNames)(AddListItemCallback, &position);
    } catch (...) {
        g_listTarget = nullptr;
        throw;
    }
    g_listTarget = nullptr;
    if (!listed) {
        EndDialog(-1);
        return TRUE;
    }
    // A given cutName outranks the reported position; if it is not in the list, the search gives
    // -1 and row 0 is selected.
    if (!cutName.IsEmpty()) position = cutList.FindStringExact(-1, cutName.GetString());
    if (position < 0) position = 0;
    if (cutList.GetCount() <= 0) ok.EnableWindow(FALSE);
    cutList.SetCurSel(position);
    return TRUE;
}

void CCutsDlg::OnOK()
{
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CCutsDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
