/*
 * Shared setup for the dialogs: loading their icon, translating a dialog through an already loaded
 * text library, and fetching database texts cut to a buffer size.
 */
#include "SetViewFrame.h"

#include <string>

#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "win/module.h"

BEGIN_MESSAGE_MAP(CSetViewDllApp, CWinApp)
END_MESSAGE_MAP()

CSetViewDllApp::CSetViewDllApp() : CWinApp(u"PvReoSetView") {}

HICON LoadSetViewIcon() { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSetViewIcon)); }

void PrepareSetViewDialog(CDialog& dialog, UINT templateId, HICON icon)
{
    // The text database is only looked for among the loaded modules, never loaded from here.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), kSetViewDialogGroup, static_cast<int32_t>(templateId));
    dialog.SetIcon(icon, FALSE);
}

std::u16string SetViewText(int32_t id, int32_t capacity)
{
    std::u16string text = LoadDbText(id);
    // The capacity counts the terminating null: with 10, a text of 12 units is cut to 9. Zero or
    // less means no limit.
    if (capacity > 0 && text.size() >= static_cast<size_t>(capacity)) text.resize(static_cast<size_t>(capacity) - 1);
    return text;
}
