#include "EndCodeDialog.h"

#include <algorithm>

#include "BarApp.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "win/module.h"

CEndCodeDialog::CEndCodeDialog(UINT templateId, CWnd* parent, std::initializer_list<int> endCodes)
    : CDialog(templateId, parent), templateId(templateId), endCodes(endCodes)
{
}

void TranslateBarDialog(CWnd& dialog, UINT templateId)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), 9, int32_t(templateId));
}

BOOL CEndCodeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateBarDialog(*this, templateId);
    SetIcon(BarApp().dialogIcon, FALSE);
    return TRUE;
}

BOOL CEndCodeDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && std::find(endCodes.begin(), endCodes.end(), id) != endCodes.end()) {
        EndDialog(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
