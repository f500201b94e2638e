/*
 * Shows the elements in a list of five columns that is edited in place: name and count in a small
 * edit control, the two flags by a click, the class through a dialog. A click first gathers the
 * selected rows in `editedRows`, and the change then goes to the text of those rows and to their
 * data records. An edit is committed by the editor's loss of the focus, so Enter merely moves the
 * focus to the list, while cancelEdit drops the editor without storing anything.
 */
#include "ElementTable.h"

#include <cmath>

#include "ConcrClassDlg.h"
#include "DbTextFormat.h"
#include "SetViewFrame.h"
#include "ui/commctl.h"
#include "win/text.h"

namespace setview {

BEGIN_MESSAGE_MAP(CEditList, CEditNew)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CEditList::OnKillFocus(CWnd*)
{
    Default();
    // The report is switched on only after the editor has been created, so no earlier loss of the
    // focus can commit.
    if (!report()) return;
    if (auto* table = dynamic_cast<CListEdit*>(GetParent())) table->endEdit();
}

namespace {
constexpr int kWidths[CListEdit::ColumnCount] = {200, 80, 80, 80, 80};
constexpr int32_t kHeaders[CListEdit::ColumnCount] = {5738, 5167, 5739, 5740, 5741};
// The work-out column says whether the element is worked out (the bar commands' "Keep"/"Other" are keywords).
constexpr int32_t kWorkedOutText = 6791, kNotWorkedOutText = 6792;
}  // namespace

CListEdit::CListEdit()
{
    onMark.LoadBitmap(161);
    offMark.LoadBitmap(162);
    checkFrame.LoadBitmap(163);
}

CListEdit::~CListEdit() { cancelEdit(); }

BEGIN_MESSAGE_MAP(CListEdit, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CListEdit::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    insertColumns();
}

void CListEdit::insertColumns()
{
    for (int column = 0; column < ColumnCount; ++column)
        InsertColumn(column, SetViewText(kHeaders[column]).c_str(), LVCFMT_LEFT, kWidths[column]);
}

HWND CListEdit::pageWindow() const { return GetParent() ? GetParent()->GetSafeHwnd() : nullptr; }

void CListEdit::cancelEdit()
{
    editing = false;
    if (editor) {
        // Cleared first: the editor's loss of the focus must not commit.
        std::unique_ptr<CEditList> closing = std::move(editor);
        if (closing->GetSafeHwnd()) closing->DestroyWindow();
    }
    editedRows.clear();
}

void CListEdit::focusEditor()
{
    if (!editor) return;
    editor->SetFocus();
    editor->SetSel(0, -1);
    editor->SendMessage(EM_SCROLLCARET);
}

void CListEdit::collectSelected()
{
    // A snapshot in ascending order: later changes of the selection do not alter which rows an
    // open edit writes to.
    editedRows.clear();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        editedRows.push_back(static_cast<unsigned>(row));
}

// Case is ignored and the row `except` is passed over, so an element may keep its own name. With
// "Wall" in row 0 and "Slab" in row 1, row 0 may become "WALL" but not "slab".
bool CListEdit::nameExists(const char16_t* text, int except) const
{
    if (!text) return false;
    for (int row = 0, n = GetItemCount(); row < n; ++row)
        if (row != except && win::compareNoCase(GetItemText(row, Name).GetString(), text) == 0) return true;
    return false;
}

bool CListEdit::beginEdit(int row, int column, const CRect& cell)
{
    // A call during an edit drops that edit and opens nothing, and `editedRows` is empty
    // afterwards. Rows must therefore be collected anew before the next call.
    if (editing) {
        cancelEdit();
        return false;
    }
    auto edit = std::make_unique<CEditList>(column == Name ? 0 : 2);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | (column == Name ? 0 : ES_CENTER);
    if (!edit->Create(style, cell, this, kEditorId)) return false;
    edit->setReport(true);
    edit->SetFont(GetFont());
    edit->SetWindowText(GetItemText(row, column));
    // Ownership passes to the member only when the window exists; a failed creation leaves no edit
    // open.
    editor = std::move(edit);
    editing = true;
    editRow = row;
    editColumn = column;
    return true;
}

void CListEdit::endEdit()
{
    // A refusal's message box takes the focus from the editor: that loss commits nothing.
    if (!editing || !editor || refusing) return;
    CString text;
    editor->GetWindowText(text);
    std::u16string value = text.GetString();
    double count = 0;
    if (editColumn == Name) {
        if (nameExists(value.c_str(), editRow)) {
            refusing = true;
            ShowDbText(pageWindow(), kDuplicateName, MB_ICONEXCLAMATION);
            refusing = false;
            if (editor) editor->SetFocus();
            return;
        }
    } else if (editColumn == Count) {
        count = win::toDouble(value.c_str());
        // A run of digits too long for a double reads as infinite: refused like 0, never stored.
        if (!(count != 0) || !std::isfinite(count)) {
            refusing = true;
            ShowDbText(pageWindow(), kNotPositive, MB_ICONEXCLAMATION);
            refusing = false;
            focusEditor();
            return;
        }
        // The cell shows three decimals while the record keeps the full value: 2.34567 is shown as
        // 2.346 and stored as 2.34567.
        value = win::format(u"%.3f", count);
    }
    for (unsigned row : editedRows) {
        SetItemText(static_cast<int>(row), editColumn, value.c_str());
        CElementData* data = dataOf(static_cast<int>(row));
        if (!data) continue;
        data->changed = true;
        if (editColumn == Name) {
            // Compared before setName overwrites the old name. Confirming the same name sets
            // `changed` but not `nameChanged`.
            if (!data->getName() || value != data->getName()) data->nameChanged = true;
            data->setName(value.c_str());
            // The page's chooser is addressed by the row number of this list, so both must hold
            // the elements in the same order.
            if (page) page->renameRow(static_cast<int32_t>(row), value.c_str());
        } else if (editColumn == Count) {
            data->count = count;
        }
    }
    // Comes after the loop because cancelEdit empties `editedRows`.
    cancelEdit();
}

void CListEdit::setColumnOfSelected(int column, const char16_t* text)
{
    for (unsigned row : editedRows) {
        SetItemText(static_cast<int>(row), column, text);
        RedrawItems(static_cast<int>(row), static_cast<int>(row));
        CElementData* data = dataOf(static_cast<int>(row));
        if (!data) continue;
        data->changed = true;
        // The flags are kept as the texts "1" and "0"; for the class column this value is not
        // used.
        const bool on = win::toInt(text) != 0;
        if (column == Visible) data->visible = on;
        else if (column == WorkOut) data->workOut = on;
        else if (column == ConcreteClass) data->setConcreteClass(text);
    }
}

// Only messages taken from the queue pass through here. The editor is thus destroyed outside its
// own message handler.
BOOL CListEdit::PreTranslateMessage(MSG* msg)
{
    const bool fromEditor = editing && editor && msg->hwnd == editor->GetSafeHwnd();
    if (fromEditor && msg->message == kMsgEditEnter) {
        SetFocus();  // the editor's loss of the focus commits
        return TRUE;
    }
    if (fromEditor && msg->message == kMsgEditCancel) {
        cancelEdit();
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CListEdit::OnLButtonDown(UINT, CPoint point)
{
    LVHITTESTINFO hit{};
    // Tests near the left edge whatever column was clicked, because a list without full-row
    // selection reports a hit only on the first column.
    hit.pt = CPoint(2, point.y);
    const int row = HitTest(&hit);
    const bool inName = point.x < GetColumnWidth(0);
    bool wasSelected = false;
    if (row < 0 || inName) {
        // Read before the default handling selects the row: a name is edited only by a click on a
        // row that was already selected.
        wasSelected = row >= 0 && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
        // The default handling is left out for a click beside the name in a selected row. It would
        // reduce a multiple selection to that row, and the change below is meant for all of them.
        Default();
    } else if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
        Default();
    }
    collectSelected();
    if (editedRows.empty()) return;
    int column = 0, left = 0;
    // Adds up the widths until the point lies inside a column. With widths 200, 80 and 80, x = 290
    // passes 200 and 280 and ends in column 2 with `left` = 280.
    for (; column < ColumnCount && point.x >= left + GetColumnWidth(column); ++column) left += GetColumnWidth(column);
    if (column >= ColumnCount) {
        // A click to the right of the last column commits an open edit.
        if (editing) SetFocus();
        return;
    }
    CRect label;
    if (row < 0 || !GetItemRect(row, &label, LVIR_LABEL)) return;
    // A click with Ctrl may just have taken this row out of the selection.
    if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return;
    const CRect cell(left + 1, label.top - 1, left + GetColumnWidth(column) - 1, label.bottom + 2);
    switch (column) {
    case Name:
        if (wasSelected && beginEdit(row, Name, cell)) focusEditor();
        break;
    case Visible:
    case WorkOut:
        // The clicked row decides for all: with "1", "0" and "0" selected, a click on the first
        // sets all three to "0".
        setColumnOfSelected(column, GetItemText(row, column) == CString(u"1") ? u"0" : u"1");
        break;
    case ConcreteClass: {
        const CString current = GetItemText(row, ConcreteClass);
        CConcrClassDlg dialog(current.GetString(), GetParent());
        if (dialog.DoModal() == IDOK) setColumnOfSelected(ConcreteClass, dialog.getSelectedClass().c_str());
        break;
    }
    case Count:
        if (beginEdit(row, Count, cell)) focusEditor();
        break;
    }
}

void CListEdit::OnKeyDown(UINT key, UINT, UINT)
{
    // With several rows selected F2 opens no editor, since one name cannot serve them all.
    if (key == VK_F2 && GetSelectedCount() == 1) {
        const int row = GetNextItem(-1, LVNI_SELECTED);
        CRect label;
        if (row >= 0 && GetItemRect(row, &label, LVIR_LABEL)) {
            collectSelected();
            if (beginEdit(row, Name, CRect(1, label.top - 1, GetColumnWidth(0) - 1, label.bottom + 2))) focusEditor();
        }
    }
    Default();
}

void CListEdit::OnHScroll(UINT, UINT, CScrollBar*)
{
    // Scrolling ends the edit as the editor's loss of the focus does: committed, or dropped when refused.
    endEdit();
    cancelEdit();
    Default();
}

void CListEdit::OnVScroll(UINT code, UINT position, CScrollBar* bar) { OnHScroll(code, position, bar); }

void CListEdit::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect row(item->rcItem);
    const int index = static_cast<int>(item->itemID);
    if (editing && editor && editor->GetSafeHwnd()) {
        CRect box;
        editor->GetWindowRect(&box);
        // Drawing also keeps the open editor as wide as its column, which the user may have
        // resized. Its position and height stay.
        editor->SetWindowPos(nullptr, 0, 0, GetColumnWidth(editColumn) - 4, box.Height(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(CRect(0, row.top, client.right, row.bottom), ::GetSysColor(COLOR_WINDOW));

    const int nameW = GetColumnWidth(0);
    CRect cell(row.left, row.top, nameW - 2, row.bottom);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    // During an edit neither focus frame nor highlight is drawn.
    if (!editing) {
        if (item->itemState & ODS_FOCUS) {
            dc->DrawFocusRect(&cell);
            cell.DeflateRect(1, 1);
        }
        if (selected) {
            dc->FillSolidRect(&cell, ::GetSysColor(COLOR_HIGHLIGHT));
            dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
    }
    CRect name(2, row.top, nameW - 4, row.bottom);
    dc->DrawText(GetItemText(index, Name), &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    for (int column = 1, left = nameW; column < ColumnCount; ++column) {
        const int width = GetColumnWidth(column);
        CRect box(left + 1, row.top, left + width, row.bottom);
        const CString text = GetItemText(index, column);
        if (column == Visible) {
            // Centres the frame: a column of 80 gives a box of 79, so a bitmap 13 wide starts 33
            // from the box's left edge.
            const int x = box.left + (box.Width() - BitmapSize(checkFrame).cx) / 2;
            DrawCheckMark(*dc, checkFrame, text == CString(u"1") ? onMark : offMark, x, row.top, width - 2,
                          row.Height());
        } else if (column == WorkOut) {
            dc->DrawText(SetViewText(text == CString(u"1") ? kWorkedOutText : kNotWorkedOutText).c_str(), -1, &box,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else {
            dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        left += width;
    }
}

}  // namespace setview
