// The scheme editor's segment list: lengths (column 1) and angles (column 2) edited in place.
#include <cmath>

#include "EditDllApp.h"
#include "SumBarEdit.h"
#include "win/text.h"

// On false, value is left untouched, so the caller's own initial value remains.
bool SegmentCellValue(const char16_t* text, double& value)
{
    if (!text || !text[0]) return false;
    const double number = win::toDouble(text);
    // A run of digits too long for a double would reach the plug-in as an infinite length.
    if (!std::isfinite(number)) return false;
    value = number;
    return true;
}

BEGIN_MESSAGE_MAP(CSectionListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CSectionListCtrl::dropEdit()
{
    // Cleared before the window goes, so a kMsgEditLeft arriving afterwards finds nothing to
    // commit.
    editing = false;
    if (edit.GetSafeHwnd()) edit.DestroyWindow();
}

bool CSectionListCtrl::beginEdit(int32_t row, int32_t column, const RECT& cell)
{
    // A request while an edit is open only closes that edit, without storing it.
    if (editing) {
        dropEdit();
        return false;
    }
    if (!edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 1000)) return false;
    edit.SetWindowText(GetItemText(row, column));
    edit.setInputKind(column == 1 ? 2 : 4);
    edit.setInPlace(true);
    if (CFont* font = GetFont(); font && font->GetSafeHandle()) edit.SetFont(font, TRUE);
    editing = true;
    editRow = row;
    editColumn = column;
    return true;
}

void CSectionListCtrl::commitEdit()
{
    if (!editing) return;
    CString text;
    edit.GetWindowText(text);
    double value = 0;
    // Text that gives no usable number leaves the cell as it was.
    if (!SegmentCellValue(text.GetString(), value)) {
        dropEdit();
        return;
    }
    SetItemText(editRow, editColumn, text.GetString());
    // The edit is gone before the owner is told, so the owner finds the new text in the list and
    // no edit in progress.
    dropEdit();
    if (owner) owner->onSegmentCellEdited();
}

BOOL CSectionListCtrl::PreTranslateMessage(MSG* msg)
{
    const bool fromEdit = editing && edit.GetSafeHwnd() && msg->hwnd == edit.GetSafeHwnd();
    if (msg->message == kMsgEditEnter && fromEdit) {
        SetFocus();  // the edit's loss of the focus stores it
        return TRUE;
    }
    if (msg->message == kMsgEditCancel && fromEdit) {
        dropEdit();
        return TRUE;
    }
    // Not tied to the edit's window; commitEdit() ignores it when nothing is being edited.
    if (msg->message == kMsgEditLeft) {
        commitEdit();
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CSectionListCtrl::OnLButtonDown(UINT, CPoint point)
{
    RECT first{};
    // The first row's left edge is negative when the list is scrolled sideways. With an edge of
    // -30 and widths 50 and 80, column 1 spans 20 to 100.
    const int x0 = GetItemCount() > 0 && GetItemRect(0, &first, LVIR_BOUNDS) ? first.left : 0;
    int column = 0, left = x0, width = 0;
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH;
    for (; GetColumn(column, &info); ++column) {
        width = GetColumnWidth(column);
        if (point.x >= left && point.x <= left + width) break;
        left += width;
    }
    if (editing) {
        // Taking the focus lets the open edit store itself; while its window still exists, this
        // click does nothing more.
        SetFocus();
        if (edit.GetSafeHwnd()) return;
    }
    if (column >= 5) return;
    selectedRows.clear();
    // Collected before Default(), which changes the selection.
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) selectedRows.push_back(i);
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = HitTest(&hit);
    bool wasSelected = false;
    for (int32_t selected : selectedRows) wasSelected = wasSelected || selected == row;
    const bool cellColumn = column == 1 || column == 2;
    // A click on an editable cell of a selected row skips the list's own handling and may start an
    // edit instead.
    if (!(cellColumn && wasSelected)) Default();
    selectedRows.clear();
    RECT label{};
    if (row < 0 || !GetItemRect(row, &label, LVIR_LABEL)) return;
    const RECT cell{left + 1, label.top - 1, left + width - 1, label.bottom + 2};
    if (owner && owner->referencePicked && wasSelected && cellColumn && !editing) {
        editRow = row;
        editColumn = column;
        pendingRect = cell;
        pending = true;
        timerId = kEditTimer;
        // The edit opens half a second later, in OnTimer().
        SetTimer(kEditTimer, 500, nullptr);
    }
}

void CSectionListCtrl::OnTimer(UINT_PTR id)
{
    // Timers that the list control runs for itself must still reach it.
    if (id != kEditTimer || timerId != kEditTimer) {
        Default();
        return;
    }
    // A window timer repeats until killed, and one click may open only one edit.
    KillTimer(kEditTimer);
    timerId = 0;
    if (!pending) return;
    pending = false;
    if (!beginEdit(editRow, editColumn, pendingRect)) return;
    edit.SetFocus();
    SelectWholeText(edit.GetSafeHwnd());
}
