/*
 * Prepares a dialog whose window already exists, which is why it is called from OnInitDialog, and
 * fetches texts through a fixed-size buffer.
 */
#include "DialogTexts.h"

#include "BarApp.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "win/module.h"

void PrepareBarDialog(CDialog& dialog, UINT templateId, bool icon)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), 9, int32_t(templateId));
    if (icon) dialog.SetIcon(BarApp().dialogIcon, FALSE);
}

std::u16string DbTextIn(int32_t textId, int32_t capacity)
{
    std::u16string buffer(size_t(capacity), u'\0');
    CBarApp::LoadDbTextToBuffer(textId, buffer.data(), capacity);
    // Drops the unused zeros, so a 4-character text in a buffer of 100 returns with length 4.
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    return buffer;
}
