// The owner-drawn report list whose value column is edited in place.
#include <cstring>

#include "EditControls.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(CListEdit, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CListEdit::CListEdit(int32_t listMode) : mode(listMode) {}

// Bit 0 of the mask stands for label A and bit 4 for E. Mask 9 is binary 1001 and so accepts A and
// D. A label that is not exactly one character long never matches.
bool CListEdit::rowLabelIn(int32_t row, uint32_t letterMask) const
{
    CString label = GetItemText(row, 0);
    if (label.GetLength() != 1) return false;
    const char16_t c = static_cast<const char16_t*>(label)[0];
    return c >= u'A' && c <= u'E' && (letterMask >> (c - u'A') & 1u) != 0;
}

int32_t CListEdit::editInputKind(int32_t row) const
{
    // The conditions bind before the question mark: kind 2 needs mode 0, shape 66 and label A or
    // B, and everything else gets 4.
    return mode == 0 && shapeCode == 66 && rowLabelIn(row, 3) ? 2 : 4;
}

// The masks name the rows concerned: 7 is A to C, 15 is A to D, 23 is A, B, C and E, and 31 is A
// to E. Shapes 100 to 102 need a positive value in every row of mode 0.
bool CListEdit::needsPositive(int32_t row) const
{
    const int32_t s = shapeCode;
    if (mode == 0) {
        if (s >= 100 && s <= 102) return true;
        if (s == 103 || s == 104) return rowLabelIn(row, 9);
        if ((s >= 105 && s <= 107) || (s >= 109 && s <= 114)) return rowLabelIn(row, 7);
        if (s == 108) return rowLabelIn(row, 23);
        if (s >= 115 && s <= 117) return rowLabelIn(row, 15);
        if (s >= 118 && s <= 120) return rowLabelIn(row, 31);
    } else if (mode == 1) {
        if (s == 108) return rowLabelIn(row, 23);
        if (s >= 115 && s <= 117) return rowLabelIn(row, 15);
    }
    return false;
}

// Closes the editor without writing its text. The editing flag falls before the window is
// destroyed, so a commit set off by the loss of focus finds nothing to do in endEdit.
void CListEdit::dropEditor()
{
    editing = false;
    editor.mustBePositive = false;
    editor.active = false;
    if (editor.m_hWnd) editor.DestroyWindow();
    editRows.clear();
}

bool CListEdit::beginEdit(int32_t row, int32_t column, const RECT& cell)
{
    // A call during an edit discards the open editor and starts no new one.
    if (editing) {
        dropEditor();
        return false;
    }
    if (!editor.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 1000)) return false;
    editor.active = true;
    editor.inputKind = editInputKind(row);
    editor.mustBePositive = needsPositive(row);
    CFont* font = GetFont();
    if (font && font->GetSafeHandle()) editor.SetFont(font, TRUE);
    editor.SetWindowText(GetItemText(row, column));
    editing = true;
    editRow = row;
    editColumn = column;
    return true;
}

// Writes the typed value into all rows gathered in editRows, not just the clicked one, so one
// entry can change a whole selection.
void CListEdit::endEdit()
{
    if (!editing) return;
    CString typed;
    editor.GetWindowText(typed);
    char16_t text[401] = {};
    SafeCopyText(typed, text, 401);
    UnitsAndInputs units;
    units.bindFormatFunctions();
    // Without the bound format function the typed text goes into the list as it stands, cut to 400
    // characters.
    if (units.FormatujDouble) units.FormatujDouble(text, win::toDouble(typed), anglePrecision ? 3 : 0);
    for (uint32_t row : editRows) SetItemText(static_cast<int>(row), editColumn, text);
    // Cleared before DestroyWindow, because losing focus there may lead back into this method.
    editing = false;
    editor.active = false;
    if (editor.m_hWnd) editor.DestroyWindow();
    editRows.clear();
    // The owner is told last, when the list already holds the new texts and the editor is gone. A
    // parent of another type is passed over.
    if (auto* owner = dynamic_cast<CListEditOwner*>(GetParent())) owner->onListEdited();
}

BOOL CListEdit::PreTranslateMessage(MSG* msg)
{
    // Only messages for the open editor are taken; TRUE keeps them from being dispatched further.
    if (editing && editor.m_hWnd && msg->hwnd == editor.m_hWnd) {
        if (msg->message == kMsgEditEnter) {
            SetFocus();  // the editor's loss of focus checks and commits
            return TRUE;
        }
        if (msg->message == kMsgEditCancel) {
            dropEditor();
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CListEdit::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    RECT client;
    GetClientRect(&client);
    // The whole row is wiped across the client width first, since the texts are then drawn afresh.
    RECT row{0, item->rcItem.top, client.right, item->rcItem.bottom};
    ::FillRect(*dc, &row, GetSysColorBrush(COLOR_WINDOW));

    const int width0 = GetColumnWidth(0);
    RECT first{item->rcItem.left, item->rcItem.top, width0, item->rcItem.bottom};
    COLORREF firstColor = GetSysColor(COLOR_WINDOWTEXT);
    if (item->itemState & ODS_FOCUS) {
        dc->DrawFocusRect(&first);
        // Shrunk by one unit so that the highlight fill leaves the focus rectangle visible.
        first.left += 1, first.top += 1, first.right -= 1, first.bottom -= 1;
    }
    if (item->itemState & ODS_SELECTED) {
        ::FillRect(*dc, &first, GetSysColorBrush(COLOR_HIGHLIGHT));
        firstColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    const int index = static_cast<int>(item->itemID);
    dc->SetTextColor(firstColor);
    RECT label{2, item->rcItem.top, width0, item->rcItem.bottom};
    dc->DrawText(GetItemText(index, 0), &label, 0);

    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    int right = width0;
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // GetColumn fails past the last column and ends the loop. With widths 80 and 60 the first
    // value cell runs from 81 to 140.
    for (int i = 1; GetColumn(i, &column); ++i) {
        RECT cell{right + 1, item->rcItem.top, right + GetColumnWidth(i), item->rcItem.bottom};
        right = cell.right;
        dc->DrawText(GetItemText(index, i), &cell, 0);
    }
}

void CListEdit::OnLButtonDown(UINT, CPoint point)
{
    // Taking the focus lets an open editor commit while editRows still holds its rows; the list is
    // rebuilt only further down.
    SetFocus();
    LVHITTESTINFO hit{};
    // Tested at a fixed x inside the first column, so a click anywhere along the line finds its
    // row.
    hit.pt.x = 2;
    hit.pt.y = point.y;
    const int row = HitTest(&hit);
    const int width0 = GetColumnWidth(0);
    // A click on the value of an already selected row skips the default handling, which would
    // reduce a multiple selection to that row.
    const bool keepSelection = row >= 0 && point.x > width0 && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
    if (!keepSelection) Default();

    editRows.clear();
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        editRows.push_back(static_cast<uint32_t>(i));
    if (editRows.empty()) return;

    int column = -1, left = 0;
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH;
    for (int i = 0; GetColumn(i, &info); ++i) {
        const int width = GetColumnWidth(i);
        // A point on the border belongs to the left column, as the first match ends the search:
        // with width 80, x = 80 is column 0.
        if (point.x >= left && point.x <= left + width) {
            column = i;
            break;
        }
        left += width;
    }
    if (column < 0 || column >= 2) {
        if (editing) SetFocus();
        return;
    }
    if (column == 0 || row < 0 || !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return;
    RECT cell{};
    // Only the top and bottom of the label rectangle are kept; left and right are set to the span
    // of column 1.
    GetItemRect(row, &cell, LVIR_LABEL);
    cell.left = width0;
    cell.right = width0 + GetColumnWidth(1);
    if (beginEdit(row, 1, cell)) {
        editor.SetFocus();
        // The old value is selected whole, so typing replaces it.
        editor.SetSel(0, -1);
        editor.SendMessage(EM_SCROLLCARET);
    }
}

// Ends an edit before the rows move under the editor, which would otherwise stay at its old place.
// The last lines also close an editor that is still open after the focus change.
void CListEdit::leaveEditForScroll()
{
    if (!editing) return;
    // The editor's loss of focus commits (or tells that the value must be positive) before it goes.
    if (::GetFocus() == editor.m_hWnd) SetFocus();
    editor.active = false;
    if (editor.m_hWnd) editor.DestroyWindow();
    editing = false;
    editRows.clear();
}

void CListEdit::OnHScroll(UINT, UINT, CScrollBar*)
{
    leaveEditForScroll();
    // The list gets the original scroll message only after the editor is gone.
    Default();
}

void CListEdit::OnVScroll(UINT, UINT, CScrollBar*)
{
    leaveEditForScroll();
    Default();
}
