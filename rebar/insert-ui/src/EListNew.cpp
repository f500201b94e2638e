/*
 * Lets list cells be edited in place through one child edit control, created over the cell and
 * destroyed when the edit ends. A click or a direct call opens it with beginEdit. The editor's own
 * messages are caught in PreTranslateMessage, which ends or cancels the edit. Ending asks the
 * parent window first, and only its consent writes the text into the rows that were selected at
 * the start. The editing flag ties these steps together.
 */
#include "EListNew.h"

BEGIN_MESSAGE_MAP(CEListNew, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

int32_t CEListNew::columnEditKind(int32_t column) const
{
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH;
    // columnKinds has entries for editable columns only, so the index counts the editable columns
    // to the left. With columns 1 and 3 editable, column 3 gets position 1.
    size_t position = 0;
    for (int32_t i = 0; i < column; ++i) {
        if (!GetColumn(i, &info)) return 0;
        if (i < 32 && (editableColumns >> i & 1u)) ++position;
    }
    if (!GetColumn(column, &info)) return 0;
    return position < columnKinds.size() ? columnKinds[position] : 0;
}

int32_t CEListNew::columnAt(int32_t x) const
{
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH;
    int32_t found = -1, start = 0;
    for (int i = 0; GetColumn(i, &info); ++i) {
        const int32_t width = GetColumnWidth(i);
        // Both borders count as inside and the later column wins: with widths 50 and 30, x = 50
        // gives column 1.
        if (x >= start && x <= start + width) found = i;
        start += width;
    }
    return found;
}

void CEListNew::focusEditor()
{
    editor.SetFocus();
    editor.SetSel(0, -1);
    editor.SendMessage(EM_SCROLLCARET);
}

bool CEListNew::beginEdit(int32_t row, int32_t column, const char16_t* text)
{
    if (editing) {
        if (row == editItem && column == editColumn) return true;
        SetFocus();  // the open editor's loss of focus commits it
        if (editing) return false;  // refused: that edit stays
    }
    CRect cell;
    RECT label{};
    if (!GetSubItemRect(row, column, LVIR_LABEL, cell) || !GetItemRect(row, &label, LVIR_LABEL)) return false;
    RECT place{cell.left + label.left + 4, cell.top, cell.right, cell.bottom - 1};
    if (editor.m_hWnd) editor.DestroyWindow();
    if (!editor.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, place, this, kListEditorId)) return false;
    editor.setInPlace(true);
    // The selection is kept from the start of the edit, because endEdit writes to these rows
    // whatever is selected by then.
    editedItems.clear();
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) editedItems.push_back(i);
    editor.setInputKind(columnEditKind(column));
    CFont* font = GetFont();
    if (font && font->GetSafeHandle()) editor.SetFont(font, TRUE);
    editor.SetWindowText(text ? CString(text) : GetItemText(row, column));
    editing = true;
    editItem = row;
    editColumn = column;
    return true;
}

void CEListNew::endEdit()
{
    editText.Empty();
    if (!editing) return;
    editor.GetWindowText(editText);
    CWnd* parent = GetParent();
    // The parent's PreTranslateMessage is called directly, not through the queue, so its answer is
    // known at once. FALSE keeps the editor open and focused.
    MSG ask{};
    ask.hwnd = m_hWnd;
    ask.message = kMsgListEditDone;
    ask.wParam = WPARAM(editColumn);
    ask.lParam = LPARAM(editItem);
    if (!parent || !parent->PreTranslateMessage(&ask)) {
        focusEditor();
        return;
    }
    for (int32_t row : editedItems) SetItemText(row, editColumn, editText);
    editing = false;
    // Leave the editor before it goes, so its loss of focus finds no open edit.
    if (editor.m_hWnd) editor.DestroyWindow();
}

void CEListNew::cancelEdit()
{
    // Cleared before the window goes, so that its loss of focus cannot commit the cancelled text.
    editing = false;
    editText.Empty();
    editItem = editColumn = -1;
    if (editor.m_hWnd) editor.DestroyWindow();
    editedItems.clear();
}

BOOL CEListNew::PreTranslateMessage(MSG* msg)
{
    if (editing && editor.m_hWnd && msg->hwnd == editor.m_hWnd) {
        switch (msg->message) {
        // Enter only moves the focus; the commit follows from the editor being left.
        case kMsgEditEnter: SetFocus(); return TRUE;
        case kMsgEditCancel: cancelEdit(); return TRUE;
        case kMsgEditLeft: endEdit(); return TRUE;
        default: break;
        }
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CEListNew::OnLButtonDown(UINT, CPoint point)
{
    if (::GetFocus() != m_hWnd) SetFocus();
    if (editing) return;
    LVHITTESTINFO hit{};
    hit.pt.x = point.x + 2;
    hit.pt.y = point.y;
    const int row = HitTest(&hit);
    if (row < 0 || point.x <= GetColumnWidth(0)) {
        Default();
        return;
    }
    // A selected row skips the default handling, which would reduce a multiple selection to one
    // row.
    if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) Default();
    editItem = GetNextItem(-1, LVNI_FOCUSED);
    editColumn = columnAt(point.x);
    if (editItem == -1 || editColumn == -1 || editColumn >= 32 || !(editableColumns >> editColumn & 1u) ||
        !(GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED))
        return;
    if (beginEdit(editItem, editColumn)) focusEditor();
}

void CEListNew::OnHScroll(UINT, UINT, CScrollBar*)
{
    if (editing) cancelEdit();
    Default();
}

void CEListNew::OnVScroll(UINT, UINT, CScrollBar*)
{
    if (editing) cancelEdit();
    Default();
}
