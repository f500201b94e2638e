/*
 * Gives a combo box a list of recently used texts, kept in the registry as numbered values with
 * the newest first. Load it before use, let commitText move the current text to the front, and
 * save it at the end.
 */
#include "ComboWithStore.h"

#include <string>

#include "TzRegistry.h"
#include "ui/controls.h"

BEGIN_MESSAGE_MAP(ComboWithStore, CComboBox)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, onKillFocus)
ON_CONTROL_REFLECT(CBN_DROPDOWN, onDropDown)
END_MESSAGE_MAP()

namespace {
// The value of entry i: its number in decimal.
std::u16string valueName(int i) { return std::u16string(1, static_cast<char16_t>(u'0' + i)); }
}  // namespace

void ComboWithStore::loadHistory(const char16_t* section, const char16_t* subKey)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(section, subKey)) return;
    // Blank values are skipped. Entries are appended, so the caller empties the box first if it
    // must not keep older ones. The value names have a single digit, which limits the history to
    // ten entries.
    for (int i = 0; i < kHistorySize; ++i) {
        char16_t text[500] = {};
        if (registry.GetTzString(valueName(i).c_str(), text, 500)) {
            text[499] = 0;
            if (text[0]) AddString(text);
        }
    }
    registry.CloseTzKey();
}

void ComboWithStore::commitText()
{
    if (!m_hWnd) return;
    CString text;
    GetWindowText(text);
    const int count = GetCount();
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        CString entry;
        GetLBText(i, entry);
        if (std::u16string(entry.GetString()) == text.GetString()) found = i;
    }
    if (found == 0) return;
    if (found > 0) {
        // A known text moves to the front instead of appearing twice; the edit field is set again
        // because deleting the selected entry can clear it.
        DeleteString(found);
        InsertString(0, text.GetString());
        SetWindowText(text.GetString());
        return;
    }
    // Drops the oldest entry to make room.
    if (count >= kHistorySize) DeleteString(kHistorySize - 1);
    InsertString(0, text.GetString());
}

void ComboWithStore::saveHistory(const char16_t* section, const char16_t* subKey)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(section, subKey)) return;
    const int count = m_hWnd ? GetCount() : 0;
    for (int i = 0; i < kHistorySize; ++i) {
        // Stays empty beyond the end of the list, which overwrites values left from a longer
        // history.
        CString entry;
        if (i < count) GetLBText(i, entry);
        registry.SetTzString(valueName(i).c_str(), entry.GetString());
    }
    registry.CloseTzKey();
}
