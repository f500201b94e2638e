/*
 * Shows bar rows in a list with five or six columns and writes changes straight into the row data.
 * A click settles the selection first; the in-place editor, a menu, the diameter drop-down or the
 * end dialog then changes the selected rows. New lengths, directions and end types ask the parent
 * to redraw the picture. The member selection is a copy of the control's own selection, taken on a
 * click and emptied when an edit ends. Columns are made in subclass, so it has to run before
 * showRows.
 */
#include "LevelOneList.h"

#include <algorithm>
#include <cmath>

#include "CModule.h"
#include "CallFunctions.h"
#include "EditDllApp.h"
#include "GLLines.h"
#include "HoleMenu.h"
#include "LevelGL.h"
#include "PvReoCommon.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "UiKit.h"
#include "ui/bitmap.h"
#include "ui/palette.h"
#include "ui/popup.h"
#include "win/module.h"
#include "win/text.h"

#ifndef MERGEPAINT
#define MERGEPAINT 0x00BB0226u
#endif

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kComboArrowBitmap = 32738;

// The header is a text number for dbText, the width is in pixels.
struct Column {
    int32_t header, width;
};
constexpr Column kFive[] = {{6004, 45}, {6005, 70}, {6006, 75}, {5818, 125}, {6008, 140}};
constexpr Column kSix[] = {{6004, 45}, {6057, 85}, {6058, 85}, {6059, 85}, {6060, 85}, {6061, 85}};

using FillDiametersFn = uint8_t (*)(CListBox* list, const char16_t* steelGrade);

// A type outside 0 to 4 gives 0, which dbText turns into an empty cell.
int32_t endTypeText(int32_t type)
{
    static constexpr int32_t kTexts[] = {6014, 6015, 6016, 6017, 6030};
    return type >= 0 && type <= 4 ? kTexts[type] : 0;
}

// The icon centred in the cell; the second pass keeps the white of the icon transparent over the row.
void drawIcon(CDC& dc, const RECT& cell, CBitmap& bitmap, bool masked)
{
    BITMAP size{};
    if (!bitmap.GetSafeHandle() || !bitmap.GetObject(sizeof size, &size)) return;
    const int x = cell.left + (cell.right - cell.left - size.bmWidth) / 2;
    const int y = cell.top + (cell.bottom - cell.top - size.bmHeight) / 2;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* old = memory.SelectObject(&bitmap);
    // MERGEPAINT turns the row white where the icon is black and leaves it alone where the icon is
    // white. On a selected row that is the final look, a white icon on the highlight; otherwise
    // SRCAND then lays the black back in.
    dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, MERGEPAINT);
    if (masked) dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCAND);
    // The bitmap has to leave the memory DC before that is destroyed, or it could not be selected
    // again for the next row.
    memory.SelectObject(old);
}
}  // namespace

// ---------------------------------------------------------------- the drop-down

LRESULT CDropList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast succeeds once attach has made the pop-up the parent. Until then the parent is the
    // level list and messages take the ordinary list box path.
    auto* popup = dynamic_cast<CWndForward*>(GetParent());
    if (popup) {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (message == WM_MOUSEMOVE) {
            popup->onMouseMove(point);
            return 0;
        }
        if (message == WM_LBUTTONDOWN) {
            popup->onLButtonDown(point);  // may destroy this window
            return 0;
        }
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            popup->onKey(static_cast<UINT>(wParam));
            return 0;
        }
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

// Takes over a list box that already stands at its place on the screen: the pop-up is moved onto
// that rectangle, then the box becomes its child and fills it from 0, 0.
void CWndForward::attach(CListBox* box)
{
    list = box;
    if (!box || !box->m_hWnd || !m_hWnd) return;
    box->GetWindowRect(&rect);
    // The pop-up is made a child of the list too: placed in the list's coordinates, it lands on the screen
    // where the drop list was.
    CRect place = rect;
    if ((GetStyle() & WS_CHILD) && GetParent()) GetParent()->ScreenToClient(&place);
    MoveWindow(place.left, place.top, place.Width(), place.Height(), FALSE);
    box->SetParent(this);
    box->MoveWindow(0, 0, rect.Width(), rect.Height(), FALSE);
}

// The list pointer is cleared before the pop-up's own window goes, because destroying it can bring
// WM_ACTIVATE, and WindowProc would call close again if the pointer were still set. Calling this
// with nothing open does no harm beyond a repaint of the owner.
void CWndForward::close()
{
    if (list && list->m_hWnd) list->DestroyWindow();
    list = nullptr;
    if (m_hWnd) DestroyWindow();
    if (owner && owner->m_hWnd) owner->Invalidate();
}

void CWndForward::onMouseMove(CPoint point)
{
    if (!list || !list->m_hWnd || list->GetCount() <= 0) return;
    CRect client;
    list->GetClientRect(&client);
    if (!client.PtInRect(point)) return;
    BOOL outside = FALSE;
    const UINT line = ListBoxItemFromPoint(*list, point, outside);
    // The line under the mouse becomes the current one without a click; below the last line the
    // selection stays as it was.
    if (!outside) list->SetCurSel(static_cast<int>(line));
}

void CWndForward::onLButtonDown(CPoint point)
{
    if (!list || !list->m_hWnd) return;
    CRect client;
    list->GetClientRect(&client);
    if (!client.PtInRect(point)) return;
    BOOL outside = FALSE;
    const UINT line = ListBoxItemFromPoint(*list, point, outside);
    // Sent, not posted: pickDiameter reads the text from the list box, which close destroys right
    // after. A click below the last line picks nothing but still closes the drop-down.
    if (!outside && owner && owner->m_hWnd) owner->SendMessage(kMsgDiameterPicked, 0, static_cast<LPARAM>(line));
    close();
}

void CWndForward::onKey(UINT key)
{
    // Enter closes just as Escape does; a diameter is picked by the mouse.
    if (key == VK_RETURN || key == VK_ESCAPE) close();
}

LRESULT CWndForward::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Clicking elsewhere takes the activation away and so closes the drop-down without a pick.
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && owner && list) {
        close();
        return 0;
    }
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        onKey(static_cast<UINT>(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(CLevel1List, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CLevel1List::CLevel1List(LevelDlgParams* params, MCommonDll* common) : params(params), common(common)
{
    icons[0].LoadBitmap(155);
    icons[1].LoadBitmap(157);
    icons[2].LoadBitmap(154);
    // GetModuleHandleW does not load the library, so the menu is translated when PvReoODBC.dll is
    // already in the process and otherwise keeps its resource texts.
    if (menu.LoadMenu(156))
        if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
            if (auto translate = GetProcAs<decltype(&tzODBCMenu)>(odbc, "tzODBCMenu")) translate(menu.GetSafeHmenu(), 17, 156);
    editor.setInputKind(0);
    // The layout is fixed here for the life of the list; columns, clicks, menus and storing all
    // branch on it.
    sixColumns = params && params->level1 == 2;
    popup.owner = this;
    units.bindFormatFunctions();
}

CLevel1List::~CLevel1List()
{
    // The list box and pop-up must be gone before the members are destroyed, since the pop-up
    // holds pointers to both the box and this list.
    if (popup.m_hWnd || popup.list) popup.close();
}

CString CLevel1List::dbText(int32_t id) { return id ? EditDbString(id, 100) : CString(); }

CString CLevel1List::formatted(double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    // Ends the text even if the formatter filled the whole buffer.
    buffer[399] = 0;
    return CString(buffer);
}

bool CLevel1List::subclass(UINT id, CWnd* dialog)
{
    if (!dialog || !SubclassDlgItem(id, dialog)) return false;
    // A new window each opening: an editor of the last one is gone with it.
    editing = false;
    editColumn = -1;
    // Created hidden and empty; placeDropButton gives it a place once a diameter cell is clicked.
    dropButton.createWithBitmap(this, kComboArrowBitmap, CRect(0, 0, 0, 0), kDropButtonId);
    if (dropButton.m_hWnd) dropButton.ShowWindow(SW_HIDE);
    const Column* columns = sixColumns ? kSix : kFive;
    const int count = sixColumns ? 6 : 5;
    for (int i = 0; i < count; ++i)
        InsertColumn(i, dbText(columns[i].header).GetString(), LVCFMT_CENTER, columns[i].width, i);
    return true;
}

int32_t CLevel1List::columnWidth(int32_t column) const { return GetColumnWidth(column); }

// Adds up column widths until x falls inside one. A shared edge belongs to the left column: with
// widths 45 and 70, x 45 gives 0 and x 46 gives 1, with left set to 45. Past the last column the
// result is -1 and left is not written.
int32_t CLevel1List::columnAt(int x, int* left) const
{
    int start = 0;
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH;
    for (int i = 0; GetColumn(i, &info); ++i) {
        const int width = GetColumnWidth(i);
        if (x >= start && x <= start + width) {
            if (left) *left = start;
            return i;
        }
        start += width;
    }
    return -1;
}

std::vector<int32_t> CLevel1List::selectedRows() const
{
    std::vector<int32_t> out;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) out.push_back(i);
    return out;
}

// Fills the cells after the number, from column 1 on. The cell texts matter beyond display:
// DrawItem picks the icon from column 1, and takeValue compares lengths through them.
void CLevel1List::setRowCells(int32_t index, const CLevel1Item& row)
{
    const BarSegmentData& s = *row.segment;
    // A direction outside 0 to 2 leaves the cell as it is.
    if (s.direction >= 0 && s.direction <= 2) SetItemText(index, 1, win::format(u"%d", s.direction).c_str());
    if (sixColumns) {
        // Metres are shown as millimetres, 0.012 as 12.0.
        SetItemText(index, 2, win::format(u"%.1f", row.rowDiameter * 1000).c_str());
        SetItemText(index, 3, formatted(s.length3));
        SetItemText(index, 4, formatted(s.endLength));
        SetItemText(index, 5, formatted(s.length2));
        return;
    }
    SetItemText(index, 2, formatted(s.length));
    SetItemText(index, 3, formatted(s.length2));
    SetItemText(index, 4, dbText(s.anchorByType == 1 ? endTypeText(row.end->anchorChoice) : 6044));
}

void CLevel1List::showRows(bool restore)
{
    if (sixColumns) showRowsSix(restore);
    else insertRows(restore);
}

void CLevel1List::showRowsSix(bool restore) { insertRows(restore); }

void CLevel1List::insertRows(bool restore)
{
    for (int32_t i = 0; i < rows.getCount(); ++i) {
        CLevel1Item* row = rows.row(i);
        if (!row || !row->valid()) continue;
        // New items go to the end, so the list keeps the order of the rows.
        const int index = InsertItem(GetItemCount(), win::format(u"%d", row->segment->number).c_str());
        if (index < 0) continue;
        setRowCells(index, *row);
    }
    if (!restore) return;
    // The selection and current row outlive the window, so a dialog opened again shows them as
    // they were.
    for (int32_t i : selection) SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    if (currentRow >= 0) SetItemState(currentRow, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Calls the parent's PreTranslateMessage directly, past the message queue. The parent has
// therefore finished, a redraw included, when this returns.
void CLevel1List::tellParent(UINT message, LPARAM lParam)
{
    CWnd* parent = GetParent();
    if (!parent) return;
    MSG note{};
    note.hwnd = m_hWnd;
    note.message = message;
    note.lParam = lParam;
    parent->PreTranslateMessage(&note);
}

void CLevel1List::rebuildSelection()
{
    selection = selectedRows();
}

void CLevel1List::tellSelection()
{
    // Numbers in the picture start at 1, so row 0 is sent as 1. With no row or several selected, 0
    // is sent and no single row is named.
    tellParent(kMsgLevelShowRow, selection.size() == 1 ? selection[0] + 1 : 0);
}

void CLevel1List::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const int index = static_cast<int>(item->itemID);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool enabled = IsWindowEnabled() != FALSE;
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int width = 0;
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH;
    // GetColumn fails past the last column, which ends the loop for either layout.
    for (int i = 0; GetColumn(i, &info); ++i) width += GetColumnWidth(i);
    CRect whole(item->rcItem.left, item->rcItem.top, item->rcItem.left + width, item->rcItem.bottom);
    dc->FillSolidRect(&whole, enabled ? GetSysColor(COLOR_WINDOW) : RGB(192, 192, 192));
    if ((item->itemState & ODS_FOCUS) && enabled) dc->DrawFocusRect(&whole);
    if (selected && enabled) {
        CRect inner = whole;
        // One pixel is left around the highlight so that the focus rectangle drawn before it stays
        // visible.
        inner.DeflateRect(1, 1);
        dc->FillSolidRect(&inner, GetSysColor(COLOR_HIGHLIGHT));
    }
    dc->SetBkMode(TRANSPARENT);
    int x = item->rcItem.left;
    for (int i = 0; GetColumn(i, &info); ++i) {
        const int w = GetColumnWidth(i);
        CRect cell(x + 2, item->rcItem.top, x + w - 2, item->rcItem.bottom);
        const CString text = GetItemText(index, i);
        if (i == 1) {
            // Column 1 shows its number as a picture: 0 takes the third icon, 1 the second, and
            // any other text, an empty one included, the first.
            CBitmap& icon = text == u"0" ? icons[2] : text == u"1" ? icons[1] : icons[0];
            drawIcon(*dc, cell, icon, !selected);
        } else {
            // The end type in the five-column layout is the one text set to the left; the others
            // are centred.
            const UINT align = !sixColumns && i == 4 ? DT_LEFT : DT_CENTER;
            dc->DrawText(text, &cell, align | DT_SINGLELINE | DT_VCENTER);
        }
        x += w;
    }
}

// The control gives the row's height, while the sides come from the column widths. With widths 45,
// 70 and 75, column 2 runs from 116 to 189, a pixel inside each edge. False means the row has no
// rectangle and cell is untouched.
bool CLevel1List::cellRect(int32_t row, int32_t column, CRect& cell)
{
    RECT label{};
    if (!GetItemRect(row, &label, LVIR_LABEL)) return false;
    int left = 0;
    for (int i = 0; i < column; ++i) left += GetColumnWidth(i);
    cell = CRect(left + 1, label.top - 1, left + GetColumnWidth(column) - 1, label.bottom + 2);
    return true;
}

void CLevel1List::placeDropButton(const CRect& cell)
{
    const int side = cell.Height();
    // A square at the right end of the cell: in a cell 20 high it takes the last 20 pixels of the
    // width.
    CRect place(cell.right - side, cell.top + 1, cell.right, cell.bottom - 2);
    if (!dropButton.m_hWnd) {
        dropButton.createWithBitmap(this, kComboArrowBitmap, place, kDropButtonId);
        return;
    }
    dropButton.MoveWindow(&place);
    dropButton.ShowWindow(SW_SHOW);
}

// Default runs the control's own click handling, which may change the selection. It is held back
// when the click lands on an editable cell of a row already selected, so several selected rows
// stay selected and the new value goes to them together.
void CLevel1List::OnLButtonDown(UINT, CPoint point)
{
    if (dropButton.m_hWnd) dropButton.ShowWindow(SW_HIDE);
    const int32_t column = columnAt(point.x);
    if (column < 0) {
        if (editing) SetFocus();
        return;
    }
    LVHITTESTINFO hit{};
    // The row is looked up at x 2, inside the first column, so a click in another column finds it
    // too.
    hit.pt.x = 2;
    hit.pt.y = point.y;
    const int row = HitTest(&hit);
    const bool rowSelected = row >= 0 && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
    CRect cell;
    if (!sixColumns) {
        if (row < 0 || !((column == 2 || column == 3) && rowSelected)) Default();
    } else if (row >= 0) {
        if (!cellRect(row, column, cell)) return;
        // The drop-down starts at the cell's lower edge and is 125 pixels high; openDiameterList
        // uses this rectangle later.
        dropRect = CRect(cell.left, cell.bottom - 1, cell.right, cell.bottom - 1 + 125);
        dropColumn = 0;
        if (column == 2) {
            Default();
            placeDropButton(cell);
            dropColumn = 2;
        } else if (column >= 3) {
            if (!rowSelected) Default();
        } else {
            Default();
        }
    } else {
        Default();
    }
    rebuildSelection();
    tellSelection();
    if (selection.empty() || row < 0) return;
    if (!sixColumns && !cellRect(row, column, cell)) return;
    // The state is read again because Default may just have deselected the row, as Ctrl with a
    // click does.
    if (column == 0 || !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return;
    bool opened = false;
    if (!sixColumns) {
        if (column == 2 || column == 3) opened = beginEdit(row, column, cell);
    } else if (column == 2) {
        // No editor for the diameter: the row is remembered, and the drop button opens the list of
        // values.
        currentRow = row;
    } else if (column >= 3) {
        opened = beginEdit(row, column, cell);
    }
    if (opened) {
        editor.SetFocus();
        // The whole text is selected, so typing replaces the old value.
        editor.SetSel(0, -1);
    }
}

// Opens the editor over the cell with the cell's text in it. If an edit is still open it is
// dropped without being stored, and this click opens no new one. True means the caller may give
// the editor the focus.
bool CLevel1List::beginEdit(int32_t row, int32_t column, const RECT& cell)
{
    if (editing) {
        dropEdit();
        return false;
    }
    if (!editor.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_CENTER, cell, this, kLevelEditorId)) return false;
    editor.setInputKind(2);
    editor.setInPlace(true);
    CFont* font = GetFont();
    if (font && font->GetSafeHandle()) editor.SetFont(font, TRUE);
    editor.SetWindowText(GetItemText(row, column));
    editing = true;
    // A text refused in an earlier edit must not block the same text in this one.
    refusedText.Empty();
    currentRow = row;
    editColumn = column;
    return true;
}

// Gives up the edit with the row data unchanged. The flag is cleared before the window is
// destroyed, because the loss of focus that follows would otherwise count as a value to take. The
// copied selection is emptied too, though the rows stay highlighted in the control.
void CLevel1List::dropEdit()
{
    editing = false;
    if (editor.m_hWnd) editor.DestroyWindow();
    selection.clear();
}

// Keeps the edit open after a bad value. The refused text is remembered so that takeOpenEdit does
// not repeat the message for it.
void CLevel1List::refuseEdit(int32_t text)
{
    CWnd* dialog = GetParent();
    if (editor.m_hWnd) editor.GetWindowText(refusedText);
    // The message box takes the focus from the editor; with this flag the resulting kMsgEditLeft
    // is ignored instead of taking the value a second time.
    refusing = true;
    CallMsgBoxByIdEx(dialog ? dialog->m_hWnd : nullptr, text, MB_ICONEXCLAMATION, nullptr);
    refusing = false;
    // The message box runs its own message loop, so the editor may be gone by now.
    if (!editor.m_hWnd) return;
    editor.SetFocus();
    editor.SetSel(0, -1);
}

void CLevel1List::endEdit()
{
    editing = false;
    if (editor.m_hWnd) editor.DestroyWindow();
    selection.clear();
    tellParent(kMsgLevelRedraw, 0);
}

// True means no edit is open any more and the caller may go on. After 0 was refused, a second call
// with 0 still typed returns false without a message, while 250 typed in its place is tried
// afresh.
bool CLevel1List::takeOpenEdit()
{
    if (!editing) return true;
    CString typed;
    if (editor.m_hWnd) editor.GetWindowText(typed);
    if (refusedText.IsEmpty() || typed != refusedText) commitEdit();
    return !editing;
}

void CLevel1List::commitEdit()
{
    if (sixColumns) commitEditSix();
    else takeValue();
}

void CLevel1List::commitEditSix() { takeValue(); }

// Writes the typed value into the selected rows one by one. A refusal returns from inside the loop
// and leaves the editor open; reaching the end closes it and redraws the picture.
void CLevel1List::takeValue()
{
    CString typed;
    editor.GetWindowText(typed);
    const double value = win::toDouble(typed.GetString());
    for (int32_t index : selection) {
        CLevel1Item* row = rows.row(index);
        if (!row || !row->valid()) continue;
        // Rows taken before a refusal keep their new values.
        if (value == 0) return refuseEdit(5120);
        BarSegmentData& s = *row->segment;
        const CString shown = formatted(value);
        // The other length is read from its cell, and equal lengths pass: beside a second length
        // of 400, a first length of 300 is refused and 400 is taken.
        if (!sixColumns) {
            // The second length never above the first; the value stored as typed.
            if ((editColumn == 2 && win::toDouble(GetItemText(index, 3).GetString()) > value) ||
                (editColumn == 3 && value > win::toDouble(GetItemText(index, 2).GetString())))
                return refuseEdit(6035);
            SetItemText(index, editColumn, shown);
            (editColumn == 2 ? s.length : s.length2) = value;
            continue;
        }
        // Stored as shown: rounded to the drawing's precision.
        SetItemText(index, editColumn, shown);
        const double stored = win::toDouble(shown.GetString());
        if (editColumn == 3) s.length3 = stored;
        else if (editColumn == 4) s.endLength = stored;
        else if (editColumn == 5) s.length2 = stored;
    }
    endEdit();
}

// Handles what the editor reports about itself: Enter, loss of focus and cancel. Messages for
// other windows, and editor messages not named here, go on to the base class.
BOOL CLevel1List::PreTranslateMessage(MSG* msg)
{
    if (editor.m_hWnd && msg->hwnd == editor.m_hWnd) {
        if (msg->message == kMsgEditEnter && editing) {
            SetFocus();  // the editor's loss of focus takes the value
            return TRUE;
        }
        if (msg->message == kMsgEditLeft) {
            // Posted: a refusal in between (OK took the value first) has given the editor its focus back;
            // a value refused once is not refused again.
            if (editing && !refusing && ::GetFocus() != editor.m_hWnd) takeOpenEdit();
            return TRUE;
        }
        if (msg->message == kMsgEditCancel && editing) {
            // Cancel leaves the row and its cell as they were, since both are written just when a
            // value is taken.
            dropEdit();
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CLevel1List::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The editor sits at a fixed place over its cell and would not move with the rows, so
    // scrolling drops the edit.
    if (editing) dropEdit();
    Default();
}

void CLevel1List::OnVScroll(UINT, UINT, CScrollBar*)
{
    if (editing) dropEdit();
    Default();
}

// Sub-menu 0 holds the three directions, 32771 to 32773, and sub-menu 1 the two anchorage modes,
// 32774 and 32775. The choice comes back to OnCommand, as this window owns the menu.
void CLevel1List::showSubMenu(int index, CPoint point)
{
    CMenu* sub = menu.GetSafeHmenu() ? menu.GetSubMenu(index) : nullptr;
    if (!sub) return;
    const UINT first = index == 0 ? 32771 : 32774, last = index == 0 ? 32773 : 32775;
    for (UINT id = first; id <= last; ++id) sub->EnableMenuItem(id, MF_BYCOMMAND | MF_ENABLED);
    CPoint screen = point;
    // TrackPopupMenu wants screen coordinates, while the click came in those of the list.
    ClientToScreen(&screen);
    sub->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CLevel1List::OnRButtonDown(UINT, CPoint point)
{
    if (dropButton.m_hWnd) dropButton.ShowWindow(SW_HIDE);
    // Runs first so that the selection copied below already includes the effect of this click.
    Default();
    LVHITTESTINFO hit{};
    hit.pt.x = 2;
    hit.pt.y = point.y;
    const int row = HitTest(&hit);
    if (row < 0) return;
    const int32_t column = columnAt(point.x);
    if (column < 0 || column > (sixColumns ? 5 : 4)) return;
    rebuildSelection();
    tellSelection();
    if (column == 1) {
        // computeAnchorage and pickDiameter later read this row, so it is set before a menu or
        // drop-down opens.
        currentRow = row;
        showSubMenu(0, point);
    } else if (!sixColumns && column == 2) {
        currentRow = row;
        showSubMenu(1, point);
    } else if (!sixColumns && column == 4) {
        // The end type is chosen in a dialog of its own, which gets the row as an argument.
        runEndDialog(row);
    } else if (sixColumns && column == 2) {
        CRect cell;
        if (!cellRect(row, column, cell)) return;
        dropRect = CRect(cell.left, cell.bottom - 1, cell.right, cell.bottom - 1 + 125);
        currentRow = row;
        dropColumn = 2;
        // A right click opens the diameters at once, without the drop button.
        openDiameterList();
    } else if (sixColumns && column == 4) {
        currentRow = row;
        showSubMenu(1, point);
    }
}

BOOL CLevel1List::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= 32771 && id <= 32773) {
        // The offset from the first command is the value itself: 32773 gives direction 2, and
        // 32775 below gives mode 1.
        setDirection(static_cast<int32_t>(id - 32771));
        return TRUE;
    }
    if (id == 32774 || id == 32775) {
        computeAnchorage(static_cast<int32_t>(id - 32774));
        return TRUE;
    }
    if (id == kDropButtonId && HIWORD(wParam) == BN_CLICKED) {
        openDiameterList();
        return TRUE;
    }
    return CListCtrl::OnCommand(wParam, lParam);
}

LRESULT CLevel1List::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMsgDiameterPicked) {
        // The list box has to exist still, as the message carries a line number and not the
        // diameter.
        if (dropList.m_hWnd) pickDiameter(static_cast<int>(lParam));
        return 0;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

// Goes by the control's selection at this moment, not the copy, and redraws once after the last
// row.
void CLevel1List::setDirection(int32_t direction)
{
    for (int32_t index : selectedRows()) {
        CLevel1Item* row = rows.row(index);
        if (!row || !row->valid()) continue;
        SetItemText(index, 1, win::format(u"%d", direction).c_str());
        row->segment->direction = direction;
    }
    tellParent(kMsgLevelRedraw, 0);
}

// The dialog edits the clicked row, and its result is then spread over the selected rows. Any
// answer but 1 leaves the others alone. A type goes through applyEndType; a plain length is copied
// here and switches anchorByType off.
void CLevel1List::runEndDialog(int32_t index)
{
    CLevel1Item* clicked = rows.row(index);
    if (!clicked || !clicked->valid()) return;
    CHoleMenu dialog(params, clicked, GetParent());
    if (dialog.DoModal() != 1) return;
    if (clicked->segment->anchorByType == 1) {
        // The dialog wrote the clicked row already: its cells follow it even when the type cannot be applied.
        if (!applyEndType(clicked->end->anchorChoice)) setRowCells(index, *clicked);
        return;
    }
    for (int32_t i : selectedRows()) {
        CLevel1Item* row = rows.row(i);
        if (!row || !row->valid()) continue;
        SetItemText(i, 4, dbText(6044));
        row->segment->endLength = clicked->segment->endLength;
        row->segment->anchorByType = 0;
    }
    tellParent(kMsgLevelRedraw, 0);
}

// False means the bar library could not be bound and no row was changed; true means the selected
// rows have the type and the picture was redrawn.
bool CLevel1List::applyEndType(int32_t type)
{
    MBarDll bars;
    if (!bars.bindAnchorDlg()) return false;
    for (int32_t i : selectedRows()) {
        CLevel1Item* row = rows.row(i);
        if (!row || !row->valid()) continue;
        SetItemText(i, 4, dbText(endTypeText(type)));
        row->end->anchorChoice = type;
        row->segment->anchorByType = 1;
        // Type 4 gets its text and flags but no computed end record, and showLevels draws no arrow
        // for it.
        if (type == 4) continue;
        // The end record is recomputed for the bar's diameter in drawing units; nothing is shown.
        double diameter = row->rowDiameter;
        // Converts the local copy in place; rowDiameter itself stays in metres.
        units.rozmerProNacteni(&diameter, nullptr, -1, 0);
        CModule::slotAs<AnchorDlgFn>(bars.AnchorDlg)(nullptr, diameter, 1, row->end, 1.0, 1);
    }
    tellParent(kMsgLevelRedraw, 0);
    return true;
}

// Works out one length from the current row and gives it to the selected rows, as the end length
// with six columns and as the first length with five. Without a valid current row or parameters
// nothing happens.
void CLevel1List::computeAnchorage(int32_t mode)
{
    CLevel1Item* current = rows.row(currentRow);
    if (!current || !current->valid() || !params) return;
    AnchorLengthData data;
    std::copy(params->steelClass, params->steelClass + 50, data.steelGrade);
    std::copy(params->concreteClass, params->concreteClass + 50, data.concreteClass);
    data.lapLength = mode;
    data.bondCondition = current->end->anchorChoice;
    // Both diameters are in storage units: metres to millimetres.
    data.diameter = (sixColumns ? current->rowDiameter : params->diameter) * 1000;
    if (RunDesignCodeAnchorage(data, GetParent())) {
        // The result is in millimetres, so 850 becomes 0.85. The conversion then changes length in
        // place and fills the text, so value and cell come from the same call.
        double length = data.anchorValue / 1000;
        char16_t buffer[400] = {};
        units.rozmerProNacteni(&length, buffer, -1, 0);
        buffer[399] = 0;
        const CString shown(buffer);
        for (int32_t i : selectedRows()) {
            CLevel1Item* row = rows.row(i);
            if (!row || !row->valid()) continue;
            (sixColumns ? row->segment->endLength : row->segment->length) = length;
            SetItemText(i, sixColumns ? 4 : 2, shown);
        }
    }
    tellParent(kMsgLevelRedraw, 0);
}

// The list box is made first, as a child at dropRect, because attach takes its place on the screen
// from there. The pop-up starts with no size, adopts the box, and both are shown once the
// diameters are filled in.
void CLevel1List::openDiameterList()
{
    // A drop-down left open is closed first, since the same two window objects are used again.
    if (popup.m_hWnd || popup.list) popup.close();
    SetFocus();
    if (!dropList.Create(WS_BORDER | WS_VSCROLL, dropRect, this, kDropListId)) return;
    const char16_t* popupClass = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS);
    if (!popupClass || !popup.CreateEx(0, popupClass, u"", WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0, 0,
                                       m_hWnd, nullptr)) {
        // Without the pop-up the box would stay as a bare child, and the next opening could not
        // create it again.
        dropList.DestroyWindow();
        return;
    }
    popup.owner = this;
    CFont* font = GetFont();
    if (font && font->GetSafeHandle()) dropList.SetFont(font, FALSE);
    popup.attach(&dropList);
    if (common && common->FillListBoxDiameter && params) {
        // One character longer than the 50 copied, and zeroed, so the text ends even when the
        // class fills its array.
        char16_t steel[51] = {};
        std::copy(params->steelClass, params->steelClass + 50, steel);
        CModule::slotAs<FillDiametersFn>(common->FillListBoxDiameter)(&dropList, steel);
    }
    popup.ShowWindow(SW_SHOW);
    dropList.ShowWindow(SW_SHOW);
    ::SetActiveWindow(popup.m_hWnd);
    dropList.SetFocus();
}

// The drop-down's texts are in millimetres: 12 is stored as 0.012 in rowDiameter, while the
// segment gets the same diameter in drawing units. A line number outside the list is ignored.
void CLevel1List::pickDiameter(int index)
{
    if (!dropList.m_hWnd || index < 0 || index >= dropList.GetCount()) return;
    CString text;
    dropList.GetText(index, text);
    if (currentRow >= 0 && dropColumn >= 0) SetItemText(currentRow, dropColumn, text);
    const double value = win::toDouble(text.GetString()) / 1000;
    for (int32_t i : selection) {
        CLevel1Item* row = rows.row(i);
        if (!row || !row->valid()) continue;
        row->rowDiameter = value;
        double drawing = value;
        units.rozmerProNacteni(&drawing, nullptr, -1, 0);
        row->segment->diameter = drawing;
    }
}

// A name below kArrowName is a bar and selects its row alone, name 3 being row 2. A higher one is
// an arrow: kArrowName plus 3 turns the arrow of row 2 and leaves the selection as it is.
void CLevel1List::selectFromPicture(int32_t name)
{
    if (name < kArrowName) {
        for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        // Row -1 would stand for every row.
        if (name >= 1 && name <= GetItemCount()) SetItemState(name - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    CLevel1Item* row = rows.row(name - kArrowName - 1);
    if (!row || !row->valid() || !row->arrow) return;
    double& angle = row->end->startAnchorAngle;
    // Each click flips the arrow, between up and down for direction 1 and between 0 and pi
    // otherwise. An angle that is neither of the pair goes to pi/2 or 0.
    if (row->segment->direction == 1) angle = angle == kPi / 2 ? 3 * kPi / 2 : kPi / 2;
    else angle = angle == 0 ? kPi : 0;
    // The angle was changed in the row through the reference, so the next showLevels draws the
    // arrow the same way; this call turns the one already in the scene.
    static_cast<GLArrow*>(row->arrow)->setAngle(angle);
}
