// The export of PvReoInfo.dll: the column dialog over the caller's table, in the library's module state
// and with its resource library for the call.
#include "DbTextFormat.h"
#include "DlgDetails.h"
#include "UiKit.h"

namespace {
constexpr int32_t kTextNotFound = 5102;
}

PVREOINFO_DLL_API int64_t DlgDetails(HWND owner, InfoColumnTable* table)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!table) return -1;
    try {
        CResourceTzr loader(u"PvReoInfo.tzr");
        if (!loader.isLoaded()) {
            ShowDbTextWith(owner, kTextNotFound, MB_ICONERROR, DbTextArgument::text(u"PvReoInfo.tzr"));
            return -1;
        }
        CDlgDetails dialog(&loader, CWnd::FromHandle(owner));
        dialog.table = *table;
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK) *table = dialog.table;
        return result;
    } catch (...) {
        return -1;
    }
}
