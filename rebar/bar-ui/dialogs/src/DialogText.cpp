/*
 * Translates a dialog's texts in place if the text database module is already loaded and has the
 * export, otherwise leaves the template's texts, and cuts single texts to length.
 */
#include "DialogText.h"

#include "BarApp.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"

namespace bar_dialogs {

void TranslateAndDecorate(CDialog& dialog, int32_t templateId)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), 9, templateId);
    dialog.SetIcon(BarApp().dialogIcon, FALSE);
}

std::u16string DbText(int32_t textId, size_t maxChars) { return LoadDbText(textId).substr(0, maxChars); }

}  // namespace bar_dialogs
