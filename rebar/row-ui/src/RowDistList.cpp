/*
 * Shows the spacings as a numbered list that can be edited in place, deleted from and reordered by
 * dragging. The values vector is the truth: each change builds a new vector and rebuildItems
 * redraws the rows from it, which also drops the selection. An edit starts with a click in the
 * second column and ends in commitEdit, which refills the selected runs, or in cancelEdit. The
 * owner supplies the smallest spacing and the trail, and recomputes the trail after an edit.
 */
#include "RowDistList.h"

#include <algorithm>
#include <cmath>

#include "BarEditApp.h"
#include "ui/listdrag.h"
#include "ui/controls.h"
#include "win/text.h"

namespace baredit {

namespace {
constexpr UINT kListScroll = 0x1014;  // LVM_SCROLL
}

// Copies the values before the run, then puts as many v as fit into the run and the trail. With
// old 200, 200, 200, the middle one set to 100 and trail 150, 350 is available: three times 100
// fit, 50 is left, and out becomes 200, 100, 100, 100, 200. p ends just behind the run, ready for
// the next call.
void refillRun(const std::vector<double>& old, size_t& p, size_t start, size_t count, double v, double trail,
               double minDistance, std::vector<double>& out)
{
    for (; p < start && p < old.size(); ++p) out.push_back(old[p]);
    const size_t end = std::min(start + count, old.size());
    double sum = 0.0;
    for (size_t i = start; i < end; ++i) sum += old[i];
    // A refused value leaves the run unchanged but still moves p past it, so the caller carries on
    // as usual.
    auto keep = [&] {
        for (size_t i = start; i < end; ++i) out.push_back(old[i]);
        p = end;
    };
    // Also rules out a division by zero below. v has to exceed minDistance; being equal is not
    // enough.
    if (!std::isfinite(v) || !(v > 0.0) || !(v > minDistance) || !std::isfinite(sum + trail)) return keep();
    // The first count that leaves no more than one v of the run and the trail unfilled.
    double first = std::max(1.0, std::floor(sum / v));
    double needed = std::ceil((trail + sum) / v - 1.0) - 1.0;
    double n = std::max(first, needed);
    // Tested before the conversion, because a very small v gives a count that does not fit the
    // integer. The negated form also refuses NaN.
    if (!(n < static_cast<double>(kMaxSpacings))) return keep();
    auto i = static_cast<size_t>(n);
    while (trail + sum - static_cast<double>(i) * v > v && i < kMaxSpacings) ++i;
    // The limit holds for the whole result: what is already in out, the new values and those still
    // to be copied.
    if (i >= kMaxSpacings || out.size() + i + (old.size() - end) > kMaxSpacings) return keep();
    out.insert(out.end(), i, v);
    p = end;
}

// Gives the position behind the row under the cursor: top row 3, y 45 and height 20 give 3 + 2 + 1
// = 6, just after row 5. A y of 0 or a little above stays at the top row. The min keeps the lower
// bound from passing the upper, which clamp requires.
int dropIndex(int topIndex, int y, int itemHeight, int count)
{
    if (itemHeight <= 0) return count;
    int a = topIndex + y / itemHeight + (y > 0 ? 1 : 0);
    return std::clamp(a, std::min(topIndex, count), count);
}

// ---------------------------------------------------------------- the in-place editor

BEGIN_MESSAGE_MAP(CEditList, CEditNew)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CEditList::PreTranslateMessage(MSG* msg)
{
    // Tab and Escape are rewritten, not handled here. CListEdit::PreTranslateMessage calls this
    // first, then sees the changed message and cancels, so the editor is not destroyed inside its
    // own method.
    if (inPlace && msg->hwnd == m_hWnd && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE)) {
        msg->message = kMsgEditorCancel;
        return FALSE;
    }
    return CEditNew::PreTranslateMessage(msg);
}

void CEditList::OnKillFocus(CWnd*)
{
    Default();
    // cancelEdit and commitEdit clear inPlace before they destroy the window, so the focus loss
    // this causes does not commit again.
    if (!inPlace) return;
    // The permanent map returns the list's real object, which the cast needs; a temporary wrapper
    // would be a plain CWnd.
    if (auto* list = dynamic_cast<CListEdit*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))) list->commitEdit();
}

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(CListEdit, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

CListEdit::CListEdit()
{
    // From the library's resources, current while the dialog is built.
    HINSTANCE res = AfxGetResourceHandle();
    dragCursor = LoadCursorW(res, MAKEINTRESOURCEW(135));
    dropCursor = LoadCursorW(res, MAKEINTRESOURCEW(136));
}

// Cursors from LoadCursorW are shared and need no release. An image is left here only if the list
// goes away in mid-drag.
CListEdit::~CListEdit()
{
    if (dragImage) ImageList_Destroy(dragImage);
}

double CListEdit::valueAt(int item) const
{
    // Any index outside the list, -1 included, reads as 0.
    return item >= 0 && static_cast<size_t>(item) < values.size() ? values[static_cast<size_t>(item)] : 0.0;
}

// Adds to the vector and the rows together, so row i always stands for values[i]. The number shown
// starts at 1.
void CListEdit::appendDistance(double value)
{
    values.push_back(value);
    CString number;
    number.Format(u"%d", GetItemCount() + 1);
    const int item = InsertItem(GetItemCount(), number);
    char16_t text[400] = {};
    units.formatujDouble(text, value, 0);
    SetItemText(item, 1, text);
}

void CListEdit::deleteAllDistances()
{
    DeleteAllItems();
    values.clear();
}

void CListEdit::setDistances(const std::vector<double>& v)
{
    values = v;
    rebuildItems();
}

void CListEdit::rebuildItems()
{
    // The copy is needed because deleteAllDistances empties values.
    const std::vector<double> kept = values;
    deleteAllDistances();
    for (double v : kept) appendDistance(v);
    runIndices.clear();
}

void CListEdit::clearSnapshot()
{
    selectedAtClick.clear();
    runIndices.clear();
}

// Paints the whole row itself, with the highlight in the first column only. The background reaches
// to the client's right edge, past the last column.
void CListEdit::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect client;
    GetClientRect(&client);
    CRect row = item->rcItem;
    row.right = client.right;
    dc->FillSolidRect(&row, GetSysColor(COLOR_WINDOW));
    const int index = static_cast<int>(item->itemID);
    CRect cell = item->rcItem;
    cell.right = cell.left + GetColumnWidth(0);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    if (item->itemState & ODS_FOCUS) {
        dc->DrawFocusRect(&cell);
        // Shrinks the cell so that the highlight does not paint over the focus frame.
        cell.DeflateRect(1, 1);
    }
    if (selected) {
        dc->FillSolidRect(&cell, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    } else {
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    CString text = GetItemText(index, 0);
    dc->TextOut(item->rcItem.left + 2, item->rcItem.top, text);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    int left = item->rcItem.left + GetColumnWidth(0);
    for (int column = 1;; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_WIDTH;
        // Ends at the first column that does not exist, so added columns are drawn without a
        // change here.
        if (!GetColumn(column, &info)) break;
        CRect box(left + 1, item->rcItem.top, left + 1 + info.cx, item->rcItem.bottom);
        CString columnText = GetItemText(index, column);
        dc->DrawText(columnText, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        left = box.right;
    }
}

void CListEdit::OnLButtonDown(UINT flags, CPoint point)
{
    // Also here: the host's loop need not offer mouse messages to the pre-translation.
    buttonDown = true;
    // A click while the editor is empty restores the old text and ends the edit; the click does
    // nothing else.
    if (editing && editor.GetWindowTextLength() == 0) {
        char16_t text[400] = {};
        units.formatujDouble(text, valueAt(editItem), 0);
        SetItemText(editItem, editColumn, text);
        cancelEdit();
        return;
    }
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int item = HitTest(&hit);
    const bool inFirstColumn = point.x < GetColumnWidth(0);
    // Skipped for a click beside the number of a selected row: the default handling would reduce a
    // multiple selection to that row, and the value could no longer be applied to all of them.
    if (item < 0 || inFirstColumn || !(GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)) Default();
    (void)flags;

    clearSnapshot();
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        selectedAtClick.push_back(static_cast<UINT>(i));
    if (selectedAtClick.empty()) return;
    const UINT count = GetSelectedCount();
    if (count < 2) {
        editItem = item;
    } else {
        // Remembered for commitEdit, which needs the indices in rising order to find neighbouring
        // rows.
        runIndices.assign(selectedAtClick.begin(), selectedAtClick.end());
        std::sort(runIndices.begin(), runIndices.end());
    }

    int left = 0;
    for (int column = 0;; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_WIDTH;
        if (!GetColumn(column, &info)) {
            // A click to the right of the last column takes the focus from the editor, which
            // commits through its OnKillFocus.
            if (editing) SetFocus();
            return;
        }
        if (point.x >= left && point.x < left + info.cx) {
            // Only the spacing column can be edited, and only in a selected row.
            if (column == 1 && item >= 0 && (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)) {
                CRect cell;
                GetItemRect(item, &cell, LVIR_LABEL);
                cell.left = left;
                cell.right = left + info.cx;
                if (beginEdit(item, column, cell)) {
                    editor.SetFocus();
                    editor.SetSel(0, -1);
                }
            }
            return;
        }
        left += info.cx;
    }
}

bool CListEdit::beginEdit(int item, int column, const RECT& cell)
{
    if (dragging) return false;
    if (editing) {
        cancelEdit();
        return false;
    }
    if (!editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 1000)) return false;
    // Set once the window exists; from here on a loss of focus commits.
    editor.inPlace = true;
    editor.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    editor.SetWindowText(GetItemText(item, column));
    editing = true;
    editItem = item;
    editColumn = column;
    return true;
}

void CListEdit::cancelEdit()
{
    // Both flags fall before the window is destroyed, otherwise the focus loss would commit the
    // text being discarded.
    editing = false;
    editor.inPlace = false;
    if (editor.m_hWnd) editor.DestroyWindow();
    clearSnapshot();
}

void CListEdit::commitEdit()
{
    if (!editing) return;
    CString text;
    editor.GetWindowText(text);
    double v = win::toDouble(text);
    const double minimum = owner ? owner->minSpacing() : 0.0;
    // Text that is no number, or not above the minimum, falls back to the stored value of the
    // edited row.
    if (!std::isfinite(v) || v <= minimum) v = valueAt(editItem);
    editing = false;
    editor.inPlace = false;
    if (editor.m_hWnd) editor.DestroyWindow();
    selectedAtClick.clear();

    const double trail = owner ? owner->editedTrail() : 0.0;
    std::vector<double> next;
    size_t p = 0;
    if (runIndices.size() >= 2) {
        for (size_t i = 0; i < runIndices.size();) {
            // Extends the run while the indices are consecutive: rows 1, 2, 3 and 5 give one run
            // of three and one of one.
            size_t k = 1;
            while (i + k < runIndices.size() && runIndices[i + k] == runIndices[i + k - 1] + 1) ++k;
            refillRun(values, p, static_cast<size_t>(runIndices[i]), k, v, trail, minimum, next);
            i += k;
        }
    } else if (editItem >= 0) {
        refillRun(values, p, static_cast<size_t>(editItem), 1, v, trail, minimum, next);
    }
    // Copies what follows the last run.
    for (; p < values.size(); ++p) next.push_back(values[p]);
    values = next;
    rebuildItems();
    // Comes last, because the owner sums the new values.
    if (owner) owner->recomputeTrail();
}

void CListEdit::deleteSelected()
{
    std::vector<double> kept;
    // Collects the kept values while the rows still show their selection, which the rebuild
    // removes.
    for (int i = 0; i < GetItemCount(); ++i)
        if (!(GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) kept.push_back(valueAt(i));
    values = kept;
    rebuildItems();
    const int current = owner ? owner->currentItem() : -1;
    const int focus = current != -1 && current < GetItemCount() ? current : GetItemCount();
    EnsureVisible(focus, FALSE);
    SetItemState(focus, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus();
}

// Takes the selected values out and inserts them together in their old order. From 10, 20, 30, 40
// with 10 and 30 selected and a drop before row 3, one remaining value lies in front, giving 20,
// 10, 30, 40. The sum does not change, so the trail still holds.
void CListEdit::moveSelectedTo(int before)
{
    std::vector<double> taken, rest;
    int restBefore = 0;  // remaining values in front of the drop point
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) {
            taken.push_back(values[static_cast<size_t>(i)]);
        } else {
            rest.push_back(values[static_cast<size_t>(i)]);
            if (i < before) ++restBefore;
        }
    }
    rest.insert(rest.begin() + restBefore, taken.begin(), taken.end());
    values = rest;
    rebuildItems();
}

BOOL CListEdit::PreTranslateMessage(MSG* msg)
{
    const bool mine = msg->hwnd == m_hWnd || (editor.m_hWnd && msg->hwnd == editor.m_hWnd);
    if (!mine) return FALSE;
    // The editor comes first, since it may turn the key into the cancel message tested further
    // down.
    if (editing && editor.m_hWnd && editor.PreTranslateMessage(msg)) return TRUE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && dragging) {
        endDrag(false, CPoint());
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && !editing && GetSelectedCount() > 0) {
        deleteSelected();
        // The message is changed instead of consumed, so that the owner's preTranslateOwn sees it
        // and recomputes the trail. It compares the window too, hence the new hwnd.
        msg->message = kMsgListChanged;
        msg->hwnd = m_hWnd;
        return FALSE;
    }
    if (editing && (msg->message == kMsgEnter || (msg->message == WM_LBUTTONDOWN && msg->hwnd == editor.m_hWnd))) {
        // Taking the focus is what commits, by way of the editor's OnKillFocus.
        SetFocus();
        return TRUE;
    }
    if (editing && msg->message == kMsgEditorCancel) {
        cancelEdit();
        return TRUE;
    }
    if (msg->message == WM_LBUTTONDOWN) buttonDown = true;
    return FALSE;
}

void CListEdit::OnBeginDrag(NMHDR* header, LRESULT*)
{
    // No drag starts during an edit or without a button press seen by the list.
    if (editing || !buttonDown) return;
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    SetFocus();
    dragging = true;
    dragItem = nm->iItem;
    POINT at{};
    dragImage = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(dragItem),
                                                         reinterpret_cast<LPARAM>(&at)));
    ImageList_DragShowNolock(TRUE);
    ImageList_SetDragCursorImage(dragImage, 0, 0, 0);
    ImageList_BeginDrag(dragImage, 0, 0, 0);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    ImageList_DragMove(cursor.x, cursor.y);
    ImageList_DragEnter(m_hWnd, cursor.x, cursor.y);
    // With the mouse captured, a release outside the list still arrives and ends the drag.
    SetCapture();
    SetCursor(dragCursor);
}

void CListEdit::OnMouseMove(UINT, CPoint point)
{
    if (!dragging) {
        Default();
        return;
    }
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int item = HitTest(&hit);
    if (item < 0) return;
    const int top = GetTopIndex();
    // On the topmost visible row the list scrolls up by one row height, so a drag can reach hidden
    // rows above.
    if (item == top && item != 0) {
        CRect bounds;
        GetItemRect(0, &bounds, LVIR_BOUNDS);
        SendMessage(kListScroll, 0, static_cast<LPARAM>(-bounds.Height()));
        RedrawItems(item + 1, item + 3);
    } else {
        // Brings a partly hidden row fully into view, which scrolls the list down at its lower
        // edge.
        EnsureVisible(item, FALSE);
        RedrawItems(item - 1, item - 1);
        ImageList_DragLeave(m_hWnd);
        ImageList_DragMove(point.x, point.y);
        ImageList_DragEnter(m_hWnd, point.x, point.y);
    }
}

void CListEdit::endDrag(bool drop, CPoint point)
{
    dragging = false;
    ImageList_DragLeave(m_hWnd);
    ImageList_EndDrag();
    ReleaseCapture();
    if (dragImage) ImageList_Destroy(dragImage);
    // Cleared so that the destructor does not destroy the image a second time.
    dragImage = nullptr;
    SetCursor(dropCursor);
    // Escape comes this far too: everything is tidied up and the order stays as it was.
    if (!drop) return;
    CRect bounds;
    GetItemRect(0, &bounds, LVIR_BOUNDS);
    moveSelectedTo(dropIndex(GetTopIndex(), point.y, bounds.Height(), GetItemCount()));
}

void CListEdit::OnLButtonUp(UINT, CPoint point)
{
    buttonDown = false;
    if (dragging) {
        endDrag(true, point);
        return;
    }
    Default();
}

void CListEdit::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The editor is placed once, when it is created, and would end up over another row after
    // scrolling.
    if (editing) commitEdit();
    Default();
}

void CListEdit::OnVScroll(UINT, UINT, CScrollBar*)
{
    if (editing) commitEdit();
    Default();
}

}  // namespace baredit
