/*
 * Offers small helpers for laying dialogs: they turn lengths and counts into text and back, handle
 * Enter in an edit, and put property pages into tabs.
 */
#include "LayingText.h"

#include "EditControls.h"
#include "InsertApp.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

CString LengthText(double value, int precision)
{
    UnitsAndInputs units;
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, precision);
    return CString(buffer);
}

// Rounds to a whole number and does not cut off, so 2.7 becomes "3".
CString CountText(double value) { return CString(win::format(u"%.0f", value).c_str()); }

double TextNumber(const CString& text) { return win::toDouble(text.GetString()); }

double StoredLength(const CString& text)
{
    UnitsAndInputs units;
    double value = 0;
    units.rozmerProUlozeni(text.GetString(), &value);
    return value;
}

// Returns true when the message has been dealt with. Only edits that are direct children of the
// dialog count, and commit may decline an id by returning false.
bool EnterInEdit(MSG* msg, HWND dialog, const std::function<bool(int)>& commit)
{
    if (msg->message != kMsgEditEnter || ::GetParent(msg->hwnd) != dialog) return false;
    if (!commit(::GetDlgCtrlID(msg->hwnd))) return false;
    // The commit may have destroyed the edit, so the handle is tested before it is used again.
    if (::IsWindow(msg->hwnd)) {
        ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
        ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
    }
    return true;
}

void InsertTextTab(CTabCtrl& tabs, int index, int32_t textId)
{
    std::u16string text = InsertDbText(textId, 100);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // The structure holds only a pointer, so text must stay alive until InsertItem returns.
    item.pszText = text.data();
    tabs.InsertItem(index, &item);
}

bool PlacePageInTab(CWnd& dialog, CTabCtrl& tabs, CPropertyPage& page)
{
    if (!page.Create(page.m_nIDTemplate, &dialog) || !page.GetSafeHwnd()) return false;
    RECT area{};
    tabs.GetWindowRect(&area);
    // The page is a child of the dialog and not of the tab control, so the rectangle has to be in
    // dialog coordinates before AdjustRect shrinks it to the area inside the tabs.
    dialog.ScreenToClient(&area);
    tabs.AdjustRect(FALSE, &area);
    page.SetWindowPos(&CWnd::wndTop, area.left, area.top, area.right - area.left, area.bottom - area.top, 0);
    page.MoveWindow(&area, TRUE);
    return true;
}
