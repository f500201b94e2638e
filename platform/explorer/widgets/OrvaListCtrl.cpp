/*
 * Edits cells in place over a report list and draws the list's rows. A mouse press is turned into
 * a cell by HitTestListCell, and beginCellEdit looks up the descriptor stored in the lParam of
 * that column's header item to open an edit box or a combo box over the cell. An editor that
 * finishes sends an LVN_ENDLABELEDITW record to the list's parent, from where it is reflected to
 * onEndLabelEdit, which writes the cell. The list owns the descriptors and frees them in
 * OnDestroy. The highlight mode is shared by the row painting and the focus handlers, which must
 * agree on what a selected row looks like.
 */
#include "OrvaListCtrl.h"

#include <algorithm>
#include <vector>

#include "ui/commctl.h"
#include "ui/listdrag.h"

#ifndef LVIS_OVERLAYMASK
#define LVIS_OVERLAYMASK 0x0F00u
#endif
#ifndef LVCFMT_JUSTIFYMASK
#define LVCFMT_JUSTIFYMASK 0x0003
#endif
#ifndef CB_SETHORIZONTALEXTENT
#define CB_SETHORIZONTALEXTENT 0x015E
#endif
#ifndef ILD_BLEND50
#define ILD_BLEND50 0x0004u
#endif

namespace {

// The two ids travel as idFrom in the end-of-edit record, so a receiver can tell which way the
// editor was opened, while the WM_NOTIFY itself carries the list's id.
constexpr UINT kCellEditId = 2422;      // CreateInPlaceEdit's edit box
constexpr UINT kColumnEditorId = 2423;  // the descriptors' editors

int spaceWidth(CDC* dc) { return dc->GetTextExtent(u" ", 1).cx; }

// Answers -1 when there is no header, so placeEditor's range check then refuses every column and
// the column loop of HitTestListCell does not run.
int headerItemCount(const CListCtrl* list)
{
    auto header = reinterpret_cast<HWND>(::SendMessageW(list->GetSafeHwnd(), LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : -1;
}

// Where an editor over the cell goes: the row made visible, the column scrolled to the left edge when it
// lies outside the client area; false when the cell cannot be shown.
bool placeEditor(CListCtrl* list, int row, int col, CRect& out)
{
    if (!list->EnsureVisible(row, TRUE) || col < 0 || col >= headerItemCount(list)) return false;
    // Column positions are summed from the widths, since the row's bounds start at column 0. With
    // widths 100 and 80, column 2 has offset 180; in a list scrolled by 50 the bounds start at -50
    // and the column at 130.
    int offset = 0;
    for (int c = 0; c < col; ++c) offset += list->GetColumnWidth(c);
    CRect bounds, client;
    if (!list->GetItemRect(row, &bounds, LVIR_BOUNDS)) return false;
    list->GetClientRect(&client);
    const int start = bounds.left + offset;
    // Scrolling by the column's own start brings it to the left edge from either side: a start of
    // -30 scrolls back by 30, and a start of 500 in a client area 400 wide scrolls on by 500.
    if (start < 0 || start > client.right) {
        // The list stops at its last column: the bounds are read again rather than moved by the amount
        // asked, so that the editor stands where its column really is.
        list->SendMessage(LVM_SCROLL, static_cast<WPARAM>(start), 0);
        list->GetItemRect(row, &bounds, LVIR_BOUNDS);
    }
    // The box is set in from the grid and cut at the client edge. A column starting at 20 and 100
    // wide gives 24 to 121, or less when the client area ends sooner.
    out.left = bounds.left + offset + 4;
    out.right = std::min<LONG>(out.left + list->GetColumnWidth(col) - 3, client.right);
    out.top = bounds.top;
    out.bottom = bounds.bottom;
    return true;
}

DWORD editStyleFor(const CListCtrl* list, int col)
{
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    if (list->GetColumn(col, &column)) {
        // The alignment is a value within the masked bits, not a flag of its own, and fmt may
        // carry other format bits, so it is masked before it is compared. A column that cannot be
        // read gets a left-aligned box.
        if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) style |= ES_RIGHT;
        else if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) style |= ES_CENTER;
    }
    return style;
}

// The end-of-edit record of an editor whose parent is the list, sent to the list's parent so that the
// framework reflects it to the list first.
void reportEndOfEdit(CWnd* editor, int row, int col, const CString& current, const CString& initial, bool cancelled,
                     UINT extraMask, LPARAM data, CInPlaceCtrlModel* model)
{
    CWnd* list = editor->GetParent();
    if (!list) return;
    // A cancelled edit sends the initial text back, so the receiver writes what the cell held
    // before and needs no separate case for Escape.
    CString text = cancelled ? initial : current;
    NMLVDISPINFOW info{};
    // The framework finds the control to reflect to by hwndFrom, so this must be the list's handle
    // and not the editor's; otherwise onEndLabelEdit would not be reached.
    info.hdr.hwndFrom = list->GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(editor->GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.mask = LVIF_TEXT | extraMask;
    info.item.iItem = row;
    info.item.iSubItem = col;
    // The text points into a local string and is valid only while the notification is being sent,
    // so a receiver that keeps it must copy it. An empty box sends null, which onEndLabelEdit
    // takes as no change to the cell.
    info.item.pszText = current.IsEmpty() ? nullptr : text.GetBuffer();
    info.item.cchTextMax = current.GetLength();
    info.item.lParam = data;
    // With a model, delivery goes through its notifyOwner, which the in-place combo boxes
    // override; the plain edit box passes null and the record goes straight to the list's parent.
    if (model) {
        model->notifyOwner(&info);
        return;
    }
    if (CWnd* owner = list->GetParent())
        owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(list->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
}

CString windowText(const CWnd* w)
{
    CString text;
    w->GetWindowText(text);
    return text;
}

}  // namespace

// Picks the key presses an editor must receive itself. The editors ask this in
// PreTranslateMessage, before a dialog or an accelerator table can take Enter, Escape or Delete
// for its own use.
bool IsInPlaceEditorKey(const MSG* msg)
{
    if (msg->message != WM_KEYDOWN) return false;
    return msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_DELETE || GetKeyState(VK_CONTROL) != 0;
}

// The caller must return TRUE afterwards, or the message would be dispatched a second time.
// Dispatching can close the editor, so the window is checked again before the character is sent.
void DispatchInPlaceEditorKey(const MSG* msg)
{
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
    // Translation here makes no character messages, and the keyboard gives Enter and Escape none: the
    // editor gets the character they stand for, so that its character handler ends the edit.
    if ((msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && ::IsWindow(msg->hwnd))
        ::SendMessageW(msg->hwnd, WM_CHAR, msg->wParam, msg->lParam);
}

// ---------------------------------------------------------------- COrvaListCtrl

IMPLEMENT_DYNAMIC(COrvaListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(COrvaListCtrl, CListCtrl)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
    ON_WM_CHAR()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CWnd* COrvaListCtrl::headerWindow() const
{
    // FromHandle may answer a temporary object that the framework discards when idle, so the
    // pointer is fetched anew for each use and must not be stored. Without a header it is null,
    // which the callers test.
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)));
}

// Null means there is no header, no such column, or no descriptor set for the column;
// beginCellEdit treats all three as a cell that is not editable.
COrvaListCtrl::HeaderCtrlInplaceControlDataBase* COrvaListCtrl::columnDescriptor(int col) const
{
    CWnd* header = headerWindow();
    if (!header) return nullptr;
    HDITEMW item{};
    item.mask = HDI_LPARAM;
    if (!header->SendMessage(HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<HeaderCtrlInplaceControlDataBase*>(item.lParam);
}

// In mode 0 the highlight covers the text of column 0, in mode 1 the row's columns, and in mode 2
// the row up to the client's right edge. It may be set before the window exists, hence the test of
// the handle.
void COrvaListCtrl::setHighlightMode(int mode)
{
    m_highlightMode = mode;
    if (m_hWnd) Invalidate(TRUE);
}

bool COrvaListCtrl::setHeaderInplaceCombobox(int col, const CRuntimeClass* controlClass, int rows, unsigned style,
                                             ICtrlFiller* filler)
{
    CWnd* header = headerWindow();
    if (!header || col < 0 || col >= static_cast<int>(header->SendMessage(HDM_GETITEMCOUNT))) return false;
    HDITEMW item{};
    item.mask = HDI_LPARAM;
    header->SendMessage(HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item));
    auto* existing = reinterpret_cast<HeaderCtrlInplaceControlDataBase*>(item.lParam);
    auto* combo = dynamic_cast<HeaderInplaceComboboxData*>(existing);
    if (!combo) {
        // An edit descriptor of the column gives way to the combo's.
        delete existing;
        // The row count and style are used only when a descriptor is made. A column that already
        // has a combo descriptor keeps its own and takes over just the control class and the
        // filler.
        combo = new HeaderInplaceComboboxData(rows, style);
    }
    combo->controlClass = controlClass;
    combo->filler = filler;
    // The pointer is converted to the base class before it becomes a number, because
    // columnDescriptor and OnDestroy read the number back as a base pointer; storing the derived
    // address would rely on both being equal.
    item.lParam = reinterpret_cast<LPARAM>(static_cast<HeaderCtrlInplaceControlDataBase*>(combo));
    header->SendMessage(HDM_SETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item));
    return true;
}

bool COrvaListCtrl::setHeaderInplaceEdit(int col)
{
    CWnd* header = headerWindow();
    if (!header || col < 0 || col >= static_cast<int>(header->SendMessage(HDM_GETITEMCOUNT))) return false;
    HDITEMW item{};
    item.mask = HDI_LPARAM;
    header->SendMessage(HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item));
    auto* existing = reinterpret_cast<HeaderCtrlInplaceControlDataBase*>(item.lParam);
    // An existing edit descriptor is kept as it is, so calling this twice for a column does no
    // harm. A combo descriptor is deleted and replaced.
    if (dynamic_cast<HeaderInplaceEditData*>(existing)) return true;
    delete existing;
    item.lParam = reinterpret_cast<LPARAM>(static_cast<HeaderCtrlInplaceControlDataBase*>(new HeaderInplaceEditData));
    header->SendMessage(HDM_SETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item));
    return true;
}

void COrvaListCtrl::OnDestroy()
{
    // This runs before the base handler, while the header, a child window, still exists. Each
    // lParam is zeroed after its descriptor is deleted, so that a later columnDescriptor call
    // finds none instead of a dangling pointer.
    if (CWnd* header = headerWindow()) {
        const int count = static_cast<int>(header->SendMessage(HDM_GETITEMCOUNT));
        for (int col = 0; col < count; ++col) {
            HDITEMW item{};
            item.mask = HDI_LPARAM;
            if (!header->SendMessage(HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item))) continue;
            delete reinterpret_cast<HeaderCtrlInplaceControlDataBase*>(item.lParam);
            item.lParam = 0;
            header->SendMessage(HDM_SETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&item));
        }
    }
    CListCtrl::OnDestroy();
}

void COrvaListCtrl::showInPlaceControl(int row, int col, CWnd* control)
{
    // In a column 9 pixels wide or narrower the editor stays hidden, as there is no useful room
    // for it.
    const bool visible = EnsureVisible(row, TRUE) && GetColumnWidth(col) > 9;
    control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void COrvaListCtrl::adjustInPlaceCombo(CComboBox* combo)
{
    combo->SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(FitComboDroppedWidth(combo)));
}

// The descriptor's kind decides which cast is valid: 1 is an edit descriptor and 0 a combo
// descriptor. True means the column has an editor, not that one was opened: the filler may refuse
// the cell, and the click still counts as handled.
bool COrvaListCtrl::beginCellEdit(int row, int col)
{
    HeaderCtrlInplaceControlDataBase* data = columnDescriptor(col);
    if (!data) return false;
    if (data->kind == 1) {
        createInPlaceEditForColumn(row, col, new OrvaListCtrl::CInPlaceEdit, static_cast<HeaderInplaceEditData*>(data)->style);
        return true;
    }
    if (data->kind == 0) {
        openInPlaceCombobox(row, col, static_cast<HeaderInplaceComboboxData*>(data));
        return true;
    }
    return false;
}

// Claims no click, so OnLButtonUp passes the release on to the list control.
bool COrvaListCtrl::onCellClick(int, int) { return false; }

void COrvaListCtrl::openInPlaceCombobox(int row, int col, HeaderInplaceComboboxData* data)
{
    if (!data->controlClass) return;
    // The filler is asked before anything is created, so a refused cell costs no window and leaves
    // any open editor alone.
    if (data->filler && !data->filler->canEditCell(row, col, data->controlClass)) return;
    CObject* object = data->controlClass->CreateObject();
    if (!object) return;
    auto* combo = dynamic_cast<CComboBox*>(object);
    // The object must be both a combo box and an in-place model. These are unrelated base classes,
    // so only a dynamic cast across the object can tell; without the model the end of an edit
    // would not be reported.
    if (!combo || !object->IsKindOf(RUNTIME_CLASS(CComboBox)) || !dynamic_cast<CInPlaceCtrlModel*>(object)) {
        // Not an in-place combo box: nothing opens (and nothing of it is kept).
        delete object;
        return;
    }
    createInPlaceCombobox(row, col, combo, data->rows, data->style, data->filler);
}

void COrvaListCtrl::createInPlaceCombobox(int row, int col, CComboBox* combo, int rows, unsigned style, ICtrlFiller* filler)
{
    CRect r;
    if (!placeEditor(this, row, col, r)) {
        delete combo;
        return;
    }
    const int rowHeight = r.Height();
    // A combo box's creation height includes its drop-down list, so the rows are added below the
    // cell: a row 18 high with 8 rows gives 18 + 144 = 162.
    r.bottom += rows * rowHeight;
    if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST | style, r, this, kColumnEditorId)) {
        delete combo;
        return;
    }
    // Index -1 addresses the closed selection field, which is made as high as the list row it
    // covers.
    combo->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), rowHeight);
    combo->SendMessage(CB_SETHORIZONTALEXTENT, static_cast<WPARAM>(GetColumnWidth(col)));
    combo->SetFont(GetFont());
    auto* model = dynamic_cast<CInPlaceCtrlModel*>(combo);
    // The initial text is taken before the filler runs, and the drop-down width is fitted after
    // it, because the width depends on the entries. Focus comes last, when the box is complete.
    if (model) model->m_initialText = GetItemText(row, col);
    if (filler) filler->fillControl(row, col, combo);
    adjustInPlaceCombo(combo);
    showInPlaceControl(row, col, combo);
    combo->SetFocus();
}

void COrvaListCtrl::createInPlaceEditForColumn(int row, int col, CEdit* edit, unsigned style)
{
    CRect r;
    if (!placeEditor(this, row, col, r)) {
        delete edit;
        return;
    }
    r.top -= 2;
    r.bottom += 1;
    // Row, column and text must be set before Create, because the box's OnCreate already shows the
    // initial text and takes the focus.
    if (auto* inPlace = dynamic_cast<OrvaListCtrl::CInPlaceEdit*>(edit)) {
        inPlace->m_row = row;
        inPlace->m_col = col;
        inPlace->m_initialText = GetItemText(row, col);
    }
    if (!edit->Create(editStyleFor(this, col) | style, r, this, kColumnEditorId)) {
        delete edit;
        return;
    }
    edit->SetFont(GetFont());
    showInPlaceControl(row, col, edit);
    edit->SetFocus();
}

void COrvaListCtrl::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    // Taking the focus ends an open edit before the rows move; otherwise its box would stay in
    // place over a different cell.
    if (GetFocus() != this) SetFocus();
    CListCtrl::OnVScroll(code, position, bar);
}

void COrvaListCtrl::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (GetFocus() != this) SetFocus();
    CListCtrl::OnHScroll(code, position, bar);
}

void COrvaListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    // Editors of both kinds end up here with their result. A null text leaves the cell as it was.
    if (info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
    *result = 0;
}

void COrvaListCtrl::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Escape is handed to the parent, so a dialog around the list can still react to it when no
    // editor is open.
    if (ch == 27) {
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_CHAR, 27, MAKELPARAM(repeat, flags));
        return;
    }
    CListCtrl::OnChar(ch, repeat, flags);
}

void COrvaListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    int col = 0;
    const int row = HitTestListCell(this, point, &col);
    // Once an editor is opened the base handler must not run: it would give the list the focus,
    // and the new editor would end at once.
    if (row < 0 || col < 0 || !beginCellEdit(row, col)) {
        CListCtrl::OnLButtonDown(flags, point);
        return;
    }
    // The base handler was skipped, so the selection is moved by hand. With only row 2 selected, a
    // press in row 5 clears row 2 and selects row 5; a selection of several rows is left standing
    // and the pressed row joins it unless it has the focus already.
    if (GetSelectedCount() == 1)
        for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (!(GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED))
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void COrvaListCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    int col = 0;
    const int row = HitTestListCell(this, point, &col);
    if (row >= 0 && col >= 0 && onCellClick(row, col)) return;
    CListCtrl::OnLButtonUp(flags, point);
}

void COrvaListCtrl::repaintSelectedItems()
{
    auto invalidateRow = [this](int row) {
        CRect bounds, label;
        GetItemRect(row, &bounds, LVIR_BOUNDS);
        GetItemRect(row, &label, LVIR_LABEL);
        bounds.left = label.left;
        InvalidateRect(&bounds, FALSE);
    };
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0) invalidateRow(focused);
    // Without LVS_SHOWSELALWAYS, DrawItem highlights selected rows only while the list has the
    // focus, so all of them change their look. With that style only the focus rectangle changes,
    // and the focused row is enough.
    if (!(GetStyle() & LVS_SHOWSELALWAYS))
        for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) invalidateRow(row);
    UpdateWindow();
}

void COrvaListCtrl::OnPaint()
{
    // In whole-row mode the strip right of the last column is painted with the rows. Windows here are
    // invalidated and painted whole, so the strip is always part of the paint; invalidating it from within
    // the paint would only ask for another paint, without end.
    Default();
}

void COrvaListCtrl::OnSetFocus(CWnd* old)
{
    CListCtrl::OnSetFocus(old);
    // Focus passing between the list and one of its children, such as an open editor, causes no
    // repaint here; only focus from elsewhere does. OnKillFocus applies the same rule.
    if (m_highlightMode == 2 && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT && !(old && IsChild(old))) repaintSelectedItems();
}

void COrvaListCtrl::OnKillFocus(CWnd* next)
{
    CListCtrl::OnKillFocus(next);
    if (m_highlightMode == 2 && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT && !(next && IsChild(next))) repaintSelectedItems();
}

void COrvaListCtrl::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CDC* dc = CDC::FromHandle(draw->hDC);
    const int saved = dc->SaveDC();
    const int row = static_cast<int>(draw->itemID);
    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = row;
    item.stateMask = 0xFFFF;
    GetItem(&item);
    const bool focusWindow = ::GetFocus() == m_hWnd;
    // A drop target is highlighted whatever has the focus. A selected row needs the focus or
    // LVS_SHOWSELALWAYS, the condition repaintSelectedItems relies on.
    const bool highlighted =
        (item.state & LVIS_DROPHILITED) || ((item.state & LVIS_SELECTED) && (focusWindow || (GetStyle() & LVS_SHOWSELALWAYS)));

    CRect bounds, label, icon, client;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    GetItemRect(row, &label, LVIR_LABEL);
    GetItemRect(row, &icon, LVIR_ICON);
    GetClientRect(&client);
    const CString text = GetItemText(row, 0);
    const int offset = 2 * spaceWidth(dc);
    if (const int indent = rowIndent(row)) {
        label.left += indent;
        icon.left += indent;
    }

    CRect highlight = label;
    switch (m_highlightMode) {
    case 0:
        // With a space 3 wide the offset is 6, so a text of 40 gets a highlight 46 wide. The text
        // starts 3 in from the label, which leaves 3 on each side; a long text is cut at the
        // label's right edge.
        highlight.right = std::min<LONG>(label.left + dc->GetTextExtent(text).cx + offset, label.right);
        break;
    case 1:
        highlight = bounds;
        highlight.left = label.left;
        break;
    case 2:
        highlight = bounds;
        highlight.left = label.left;
        highlight.right = client.right;
        break;
    default: break;
    }
    if (highlighted) {
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        dc->FillSolidRect(&highlight, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        dc->FillSolidRect(&highlight, GetSysColor(COLOR_WINDOW));
    }

    // The recording device context keeps no clip region: column 0's text keeps to its rectangle by its
    // ellipsis, the cells by theirs.
    CRect first = bounds;
    first.right = first.left + GetColumnWidth(0);
    // The state bits number the images from 1, and 0 means no image. State 0x2000 gives 2 - 1 =
    // image 1; without the test, 0 would give index -1.
    if (item.state & LVIS_STATEIMAGEMASK) {
        if (CImageList* states = GetImageList(LVSIL_STATE))
            ImageList_Draw(states->GetSafeHandle(), static_cast<int>(((item.state & LVIS_STATEIMAGEMASK) >> 12) - 1),
                           dc->GetSafeHdc(), first.left, first.top, ILD_TRANSPARENT);
    }
    // The overlay bits of the item state sit where the draw flags expect them, so they are passed
    // on unshifted.
    if (CImageList* small = GetImageList(LVSIL_SMALL))
        ImageList_Draw(small->GetSafeHandle(), item.iImage, dc->GetSafeHdc(), icon.left, icon.top,
                       ILD_TRANSPARENT | (highlighted ? ILD_BLEND50 : 0u) | (item.state & LVIS_OVERLAYMASK));
    CRect textRect = label;
    textRect.left += offset / 2;
    textRect.right -= offset;
    textRect.right = std::min(textRect.right, first.right);
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS);

    // In mode 0 the highlight ends with column 0's text, so the normal colours return before the
    // other cells. In modes 1 and 2 those cells lie on the highlight and keep its colours.
    if (m_highlightMode == 0) {
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    CRect cell = first;
    // The cell rectangle is carried from column to column, so the columns must be drawn in order
    // and none left out. The loop ends at the first column the list does not know.
    for (int col = 1;; ++col) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        if (!GetColumn(col, &column)) break;
        drawSubItem(row, col, &column, cell, dc);
    }
    if ((item.state & LVIS_FOCUSED) && focusWindow) dc->DrawFocusRect(&highlight);
    dc->RestoreDC(saved);
}

void COrvaListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc)
{
    // The cell comes in as the previous column's and goes out as this one's: after a cell from 0
    // to 100, a column 60 wide gets 100 to 160. This must happen before the return for an empty
    // text, or every later cell would shift left.
    cell.left = cell.right;
    cell.right = cell.left + column->cx;
    if (m_highlightMode == 0) dc->FillSolidRect(&cell, GetSysColor(COLOR_WINDOW));
    const CString text = GetItemText(row, col);
    if (text.IsEmpty()) return;
    const int inset = 2 * spaceWidth(dc);
    RECT r{cell.left + inset, cell.top, cell.right - inset, cell.bottom};
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if ((column->fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) format |= DT_RIGHT;
    else if ((column->fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) format |= DT_CENTER;
    else format |= DT_LEFT;
    dc->DrawText(text, &r, format);
}

// ---------------------------------------------------------------- free functions

int HitTestListCell(CListCtrl* list, POINT point, int* col)
{
    int row = list->HitTest(CPoint(point));
    if (col) *col = 0;
    if ((list->GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return row;
    const int count = list->GetItemCount();
    // The page count covers only rows that fit completely, so one more is tried for a row cut off
    // at the bottom: top row 10 with 5 per page tries rows 10 to 15, limited to the last item.
    const int last = std::min(list->GetTopIndex() + list->GetCountPerPage(), count - 1);
    for (row = std::max(0, list->GetTopIndex()); row <= last; ++row) {
        CRect bounds;
        if (!list->GetItemRect(row, &bounds, LVIR_BOUNDS)) continue;
        if (point.y < bounds.top || point.y >= bounds.bottom || point.x < bounds.left || point.x >= bounds.right) continue;
        const int columns = headerItemCount(list);
        int left = bounds.left;
        for (int c = 0; c < columns; ++c) {
            const int width = list->GetColumnWidth(c);
            // A point exactly on a boundary belongs to the left column: with the first column from
            // 0 to 100, x = 100 answers column 0. Outside report view the caller gets the
            // control's own hit test and column 0.
            if (point.x >= left && point.x <= left + width) {
                if (col) *col = c;
                return row;
            }
            left += width;
        }
        return -1;
    }
    return -1;
}

CEdit* CreateInPlaceEdit(CListCtrl* list, int row, int col)
{
    if (list->GetColumnWidth(col) < 5) return nullptr;
    CRect r;
    if (!placeEditor(list, row, col, r)) return nullptr;
    r.top -= 2;
    r.bottom += 1;
    auto* edit = new OrvaListCtrl::CInPlaceEdit(row, col, list->GetItemText(row, col));
    // The box deletes itself when its window goes, which may happen inside Create (the focus it takes ends
    // an open edit, whose owner may refresh the list): then it is gone already and must not be deleted here.
    bool gone = false;
    edit->m_gone = &gone;
    const BOOL made = edit->Create(editStyleFor(list, col), r, list, kCellEditId);
    if (gone) return nullptr;
    // The flag is a local variable, and PostNcDestroy writes through this pointer much later, so
    // it must be cleared before the function returns.
    edit->m_gone = nullptr;
    if (!made) {
        delete edit;
        return nullptr;
    }
    return edit;
}

int FitComboDroppedWidth(CComboBox* combo)
{
    CDC* dc = combo->GetDC();
    int widest = 0;
    std::vector<char16_t> text;
    for (int i = 0, n = combo->GetCount(); i < n; ++i) {
        const int length = combo->GetLBTextLen(i);
        if (length <= 0) continue;
        // Each item at its own length: a fixed buffer would be overrun by a long one.
        text.assign(static_cast<size_t>(length) + 1, u'\0');
        const int got = static_cast<int>(combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data())));
        if (got <= 0) continue;
        widest = std::max(widest, static_cast<int>(dc->GetTextExtent(text.data(), std::min(got, length)).cx));
    }
    combo->ReleaseDC(dc);
    // The item text is not all that needs room: with a widest text of 120, edges of 2 and a scroll
    // bar of 17 the list becomes 120 + 4 + 17 = 141 wide.
    return widest + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
}

// ---------------------------------------------------------------- OrvaListCtrl::CInPlaceEdit

namespace OrvaListCtrl {

IMPLEMENT_DYNCREATE(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_CREATE()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

int CInPlaceEdit::OnCreate(LPCREATESTRUCT create)
{
    if (CEdit::OnCreate(create) == -1) return -1;
    if (CWnd* list = GetParent()) SetFont(list->GetFont());
    SetWindowText(m_initialText);
    // Taking the focus while still inside Create ends any other open editor at this point. All the
    // text is then selected, so that typing replaces it.
    SetFocus();
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
    return 0;
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* msg)
{
    if (IsInPlaceEditorKey(msg)) {
        DispatchInPlaceEditorKey(msg);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void CInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    CWnd* list = GetParent();
    if (ch == VK_ESCAPE || ch == VK_RETURN) {
        // The cancel mark must be set before the focus moves. SetFocus runs OnKillFocus at once,
        // which reports the edit and deletes this object, so nothing here may touch a member
        // afterwards.
        if (ch == VK_ESCAPE) m_cancelled = 1;
        if (list) list->SetFocus();
        return;
    }
    CEdit::OnChar(ch, repeat, flags);
    if (!list) return;
    // Widen the box as the text grows, up to the list's right edge.
    CDC* dc = GetDC();
    CFont* old = dc->SelectObject(list->GetFont());
    const CString text = windowText(this);
    const int wanted = dc->GetTextExtent(text).cx + 5;
    dc->SelectObject(old);
    ReleaseDC(dc);
    CRect r, client;
    GetWindowRect(&r);
    list->ScreenToClient(&r);
    list->GetClientRect(&client);
    // The box only grows and never shrinks. A text 62 wide asks for 67; a box starting at 200 in a
    // client area ending at 250 stops at 250, and the text scrolls inside it.
    if (wanted > r.Width()) {
        r.right = std::min<LONG>(r.left + wanted, client.right);
        MoveWindow(&r);
    }
}

void CInPlaceEdit::OnKillFocus(CWnd* next)
{
    CEdit::OnKillFocus(next);
    // The report goes out while the window still exists, because its text is read from it.
    // DestroyWindow leads to PostNcDestroy, which deletes the object, so it has to be the last
    // statement.
    reportEndOfEdit(this, m_row, m_col, windowText(this), m_initialText, m_cancelled != 0, 0, 0, nullptr);
    DestroyWindow();
}

void CInPlaceEdit::PostNcDestroy()
{
    if (m_gone) *m_gone = true;
    delete this;
}

}  // namespace OrvaListCtrl

// ---------------------------------------------------------------- CInPlaceCtrlModel

BOOL CInPlaceCtrlModel::preTranslateMessage(MSG* msg)
{
    if (IsInPlaceEditorKey(msg)) {
        DispatchInPlaceEditorKey(msg);
        return TRUE;
    }
    // The call names CWnd explicitly to bypass the virtual override: the in-place combo boxes'
    // PreTranslateMessage calls this method, and a virtual call would recurse without end.
    return m_control->CWnd::PreTranslateMessage(msg);
}

void CInPlaceCtrlModel::onControlCreated()
{
    if (CWnd* list = m_control->GetParent()) m_control->SetFont(list->GetFont());
    m_control->SetFocus();
}

void CInPlaceCtrlModel::endEdit()
{
    reportEndOfEdit(m_control, m_row, m_col, windowText(m_control), m_initialText, m_cancelled != 0, 0, 0, this);
    // The close is posted, not sent, so the handler that ended the edit can return before the
    // window goes and the in-place combo box deletes itself.
    m_control->PostMessage(WM_CLOSE);
}

void CInPlaceCtrlModel::notifyOwner(NMLVDISPINFOW* info)
{
    CWnd* list = m_control->GetParent();
    CWnd* owner = list ? list->GetParent() : nullptr;
    if (owner) owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(list->GetDlgCtrlID()), reinterpret_cast<LPARAM>(info));
}
