/*
 * Holds the levels as rows of a self-drawn list and edits them in place. Row 0 is the base and
 * each later row is a level with number, name, side and a distance that stands in column 3 or
 * column 4, the other one showing a placeholder. The cell texts are the working data: records are
 * turned into texts when rows are added and read back from them for saving or export. Only the
 * second value has no column and hangs on the row as a heap double. One editor at a time lies over
 * a cell, and its queued messages decide whether the text is stored or dropped.
 */
#include "DefLevelList.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BarApp.h"
#include "CModule.h"
#include "DbTextFormat.h"
#include "DrawBitmap.h"
#include "EditControls.h"
#include "LevelParamData.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {

using GetLevelParamFn = uint8_t (*)(void (*add)(LevelParamRecord*), int32_t* current);
using CheckNameLevelFn = int32_t (*)(char16_t* name);

constexpr int kNameChars = 255;  // what the record's name holds
constexpr int kEditorId = 1000;

// The plug-in's callback carries no context pointer, so this names the list that is being filled.
// It is set only around the call in loadLevels.
CDefLevelList* g_loading = nullptr;

CString dbText(int32_t id) { return CString(LoadDbText(id).substr(0, 100).c_str()); }

// The leading number of the text, 0 when there is none: a placeholder reads as 0.
double leadingNumber(const CString& text)
{
    // Characters from 128 up become '?', which ends the number, so the conversion sees plain
    // ASCII.
    std::string narrow;
    for (const char16_t* c = text.GetString(); *c; ++c) narrow += *c < 128 ? char(*c) : '?';
    return std::strtod(narrow.c_str(), nullptr);
}

}  // namespace

void AddLevelRowCallback(LevelParamRecord* record)
{
    if (g_loading && record) g_loading->addLevelRow(*record);
}

void CallTzODBCMenu(HMENU menu, int32_t project, int32_t menuId)
{
    // The library is used only if the process has loaded it already; otherwise the menu keeps its
    // own texts.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCMenu)>(odbc, "tzODBCMenu")) translate(menu, project, menuId);
}

CDefLevelList::CDefLevelList(bool pictureSet)
    : baseName(dbText(5848)), coverPlaceholder(dbText(5847)), axisPlaceholder(dbText(5846)), pictureSet(pictureSet)
{
}

CDefLevelList::~CDefLevelList()
{
    if (g_loading == this) g_loading = nullptr;
    closeEditor();
}

BEGIN_MESSAGE_MAP(CDefLevelList, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnDeleteItem)
END_MESSAGE_MAP()

void CDefLevelList::PreSubclassWindow()
{
    // Runs when a window is attached to this object. The object outlives a showing but its window
    // does not, so the columns are inserted anew for each window.
    static const struct {
        int32_t caption;
        int width;
    } columns[] = {{5840, 35}, {5841, 190}, {5842, 50}, {5844, 95}, {5843, 95}};
    for (int i = 0; i < 5; ++i)
        InsertColumn(i, CString(LoadDbText(columns[i].caption).substr(0, 99).c_str()), LVCFMT_LEFT, columns[i].width);
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CListCtrl::PreSubclassWindow();
}

CString CDefLevelList::lengthText(double value) const
{
    UnitsAndInputs units;
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

bool CDefLevelList::insertRow(int row, double secondValue, const char16_t* number)
{
    // The row owns this double from SetItemData on, and OnDeleteItem frees it. Until then a failed
    // insertion has to free it here.
    auto* data = new (std::nothrow) double(secondValue);
    if (!data) return false;
    const int at = InsertItem(row, number);
    if (at < 0) {
        delete data;
        return false;
    }
    SetItemData(at, reinterpret_cast<DWORD_PTR>(data));
    return true;
}

void CDefLevelList::OnDeleteItem(NMHDR* header, LRESULT* result)
{
    auto* view = reinterpret_cast<NMLISTVIEW*>(header);
    // Clearing the item data after the delete keeps the freed pointer from being read again.
    delete reinterpret_cast<double*>(GetItemData(view->iItem));
    SetItemData(view->iItem, 0);
    *result = 0;
}

bool CDefLevelList::loadLevels(CString* current)
{
    // The base row goes in first, so the plug-in's levels start at row 1 and the index it returns
    // can be used as a row number, 0 meaning the base.
    if (!insertRow(0, 0.0, u"0")) return false;
    SetItemText(0, 1, dbText(5845));
    g_loading = this;
    rowCounter = 1;
    int32_t index = 0;
    bool loaded = false;
    // A missing entry point, a refusal and an exception all count as no levels. g_loading is
    // cleared on each of these ways before the result is tested.
    try {
        auto get = CModule::slotAs<GetLevelParamFn>(BarApp().bar.GetLevelParam);
        loaded = get && get(AddLevelRowCallback, &index);
    } catch (...) {
        loaded = false;
    }
    g_loading = nullptr;
    if (!loaded) return false;
    // The pointer is kept beyond this call, because endEdit changes the dialog's text through it
    // when the current level is renamed.
    currentName = current;
    if (currentName) *currentName = GetItemText(index, 1);
    select(index);
    return true;
}

void CDefLevelList::addLevelRow(const LevelParamRecord& record)
{
    const int row = GetItemCount();
    // A row that cannot be made is left out and does not use up a number.
    if (!insertRow(row, record.secondValue, win::format(u"%d", rowCounter).c_str())) return;
    char16_t name[256];
    SafeCopyText(record.name, name, 256);
    SetItemText(row, 1, name);
    SetItemText(row, 2, record.side ? u"1" : u"0");
    const CString distance = lengthText(record.distance);
    // surface selects the column of the distance. With surface 0 and a distance of 0.25, column 3
    // shows the number and column 4 the placeholder; with surface 1 it is the other way round.
    SetItemText(row, 3, record.surface ? axisPlaceholder : distance);
    SetItemText(row, 4, record.surface ? distance : coverPlaceholder);
    ++rowCounter;
}

void CDefLevelList::renumber()
{
    // After an insertion or deletion the shown number must equal the row index again.
    for (int row = 0, n = GetItemCount(); row < n; ++row) SetItemText(row, 0, win::format(u"%d", row).c_str());
}

void CDefLevelList::select(int row)
{
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CDefLevelList::selectedRow() const { return GetNextItem(-1, LVNI_SELECTED); }

bool CDefLevelList::nameTakenElsewhere(const CString& name) const
{
    auto check = CModule::slotAs<CheckNameLevelFn>(BarApp().bar.CheckNameLevel);
    if (!check) return false;
    // The plug-in upper-cases the text it is given: it gets a copy, cut to what a record holds.
    char16_t copy[kNameChars + 1];
    SafeCopyText(name.GetString(), copy, kNameChars + 1);
    // The plug-in answers 0 for a name that is in use. Without its entry point no name counts as
    // taken.
    return check(copy) == 0;
}

bool CDefLevelList::insertLevel(int row, bool after)
{
    const bool defaults = row <= 0;
    // Nothing can stand above the base row, so with the base row or no row selected the new level
    // goes to row 1 with default values. With row 2 selected, "after" inserts at 3 and copies from
    // 2, while "before" inserts at 2 and copies from 3, where the selected row has moved.
    const int at = defaults ? 1 : after ? row + 1 : row;
    const int source = defaults ? -1 : after ? row : row + 1;
    if (!insertRow(at, 0.0, u"")) return false;
    renumber();
    CString name;
    for (int n = 1;; ++n) {
        name = win::format(u"%s%d", baseName.GetString(), n).c_str();
        // indexOfName gives 0 both for the base row and for an unknown name, so the base name is
        // compared separately. The first number that is free in the list and in the plug-in wins.
        if (indexOfName(name) == 0 && GetItemText(0, 1) != name && !nameTakenElsewhere(name)) break;
    }
    SetItemText(at, 1, name);
    if (defaults) {
        SetItemText(at, 2, u"0");
        SetItemText(at, 3, axisPlaceholder);
        SetItemText(at, 4, lengthText(defaultCover));
    } else {
        for (int column = 2; column <= 4; ++column) SetItemText(at, column, GetItemText(source, column));
    }
    select(at);
    CRect label;
    if (GetItemRect(at, &label, LVIR_LABEL)) {
        const int left = GetColumnWidth(0);
        const CRect cell(left + 1, label.top - 1, left + GetColumnWidth(1) - 1, label.bottom + 2);
        // The new name is opened for editing with its text selected, so typing replaces it. The
        // level stays in the list even when no editor can be opened.
        if (beginEdit(at, 1, cell) && editor) {
            editor->SetFocus();
            editor->SetSel(0, -1);
        }
    }
    return true;
}

bool CDefLevelList::insertAfterSelected() { return insertLevel(selectedRow(), true); }

bool CDefLevelList::insertBeforeSelected() { return insertLevel(selectedRow(), false); }

void CDefLevelList::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0) return;
    DeleteItem(row);
    const int count = GetItemCount();
    // Selects the row that moved up into the gap, or the new last row. With rows 0 to 3, deleting
    // 1 selects 1 again and deleting 3 selects 2. The selection change also makes the dialog
    // update its buttons.
    if (count > 1) select(row < count ? row : count - 1);
    else if (count == 1) select(0);
    renumber();
}

void CDefLevelList::closeEditor()
{
    // Drops whatever was typed; a caller that wants the text must store it first, as endEdit does.
    // Calling it with no editor open does no harm.
    if (editor) {
        if (editor->GetSafeHwnd()) editor->DestroyWindow();
        delete editor;
        editor = nullptr;
    }
    editOpen = false;
}

bool CDefLevelList::beginEdit(int row, int column, const CRect& cell)
{
    // A second request while an editor is open only closes that one, without storing its text, and
    // opens nothing.
    if (editOpen) {
        closeEditor();
        return false;
    }
    auto* edit = new (std::nothrow) CEditNew(column == 1 ? 0 : 2);
    if (!edit) return false;
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, kEditorId)) {
        delete edit;
        return false;
    }
    // Stored only after the window exists, so closeEditor finds either a complete editor or none.
    editor = edit;
    if (column == 1) {
        // endEdit compares this with the current name to see whether the current level is the one
        // being renamed.
        nameBeforeEdit = GetItemText(row, 1);
        edit->SetLimitText(kNameChars);
    }
    edit->setInPlace(true);
    edit->SetFont(GetFont());
    edit->SetWindowText(GetItemText(row, column));
    editOpen = true;
    editRow = row;
    editColumn = column;
    return true;
}

void CDefLevelList::endEdit()
{
    // While the message about a taken name is up, refusing turns further calls away, so the same
    // text is not checked and reported twice.
    if (!editOpen || !editor || refusing) return;
    CString text;
    editor->GetWindowText(text);
    // An empty text leaves the cell as it was.
    if (text.IsEmpty()) {
        closeEditor();
        return;
    }
    if (editColumn == 1) {
        CString upper = text;
        // Names that differ only in case count as equal: "Wall" is refused when another row holds
        // "WALL".
        upper.MakeUpper();
        bool taken = nameTakenElsewhere(text);
        for (int row = 0, n = GetItemCount(); row < n && !taken; ++row) {
            if (row == editRow) continue;
            CString other = GetItemText(row, 1);
            taken = other.MakeUpper() == upper;
        }
        if (taken) {
            // The editor stays open with the refused text selected, so the user can type another
            // name at once.
            refusing = true;
            CallMsgBoxByIdEx(GetParent() ? GetParent()->GetSafeHwnd() : nullptr, 5849, MB_ICONEXCLAMATION, nullptr);
            if (editor) {
                editor->SetFocus();
                editor->SetSel(0, -1);
            }
            refusing = false;
            return;
        }
        // The current level is tracked by name, so renaming it has to change the dialog's copy
        // too; otherwise indexOfName would no longer find it on OK.
        if (currentName && *currentName == nameBeforeEdit) {
            *currentName = text;
            if (CWnd* dialog = GetParent()) dialog->UpdateData(FALSE);
        }
    } else if (editColumn == 3) {
        text = lengthText(win::toDouble(text.GetString()));
        // A level has one distance only: a number entered in column 3 puts the placeholder into
        // column 4, and the branch below does the reverse. recordOfRow relies on this to tell
        // which kind it reads.
        SetItemText(editRow, 4, coverPlaceholder);
    } else if (editColumn == 4) {
        text = lengthText(win::toDouble(text.GetString()));
        SetItemText(editRow, 3, axisPlaceholder);
    }
    SetItemText(editRow, editColumn, text);
    closeEditor();
}

BOOL CDefLevelList::PreTranslateMessage(MSG* msg)
{
    const bool fromEditor = editOpen && editor && msg->hwnd == editor->GetSafeHwnd();
    // These messages are taken from the queue before they are dispatched. 0x8032 moves the focus
    // to the list, 0x8033 drops the edit and 0x8034 stores it.
    if (msg->message == 0x8032 && fromEditor) {
        SetFocus();
        return TRUE;
    }
    if (msg->message == 0x8033 && fromEditor) {
        closeEditor();
        return TRUE;
    }
    if (msg->message == 0x8034) {
        endEdit();
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

int CDefLevelList::columnAt(int x) const
{
    for (int column = 0, left = 0; column < 5; ++column) {
        const int right = left + GetColumnWidth(column);
        // A border pixel belongs to the column on its left. With the initial widths 35 and 190, x
        // = 35 gives column 0, x = 36 to 225 gives column 1, and anything beyond 465 gives 5,
        // which means no column.
        if (x >= left && x <= right) return column;
        left = right;
    }
    return 5;
}

int CDefLevelList::rowAt(int y) const
{
    LVHITTESTINFO hit{};
    // Tests close to the left edge, so the row is found by height alone, whichever column was
    // clicked.
    hit.pt.x = 2;
    hit.pt.y = y;
    return HitTest(&hit);
}

void CDefLevelList::OnLButtonDown(UINT, CPoint point)
{
    const int column = columnAt(point.x);
    if (editOpen) {
        // Taking the focus lets the open edit finish first. While the editor still exists, the
        // click goes no further.
        SetFocus();
        if (editor) return;
    }
    if (column > 4) return;
    // The control handles the click before the row is tested, so the selection state read below is
    // the one after the click.
    Default();
    const int row = rowAt(point.y);
    if (row < 0 || !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) || column == 0) return;
    if (column == 2) {
        SetItemText(row, 2, GetItemText(row, 2) == u"0" ? u"1" : u"0");
        RedrawItems(row, row);
        return;
    }
    if (row == 0) return;
    int left = 0;
    for (int i = 0; i < column; ++i) left += GetColumnWidth(i);
    CRect label;
    if (!GetItemRect(row, &label, LVIR_LABEL)) return;
    // The label rectangle supplies only top and bottom; the sides come from the column widths.
    // With the initial widths, column 3 starts at 275 and its editor spans 276 to 369.
    const CRect cell(left + 1, label.top - 1, left + GetColumnWidth(column) - 1, label.bottom + 2);
    if (beginEdit(row, column, cell) && editor) {
        editor->SetFocus();
        editor->SetSel(0, -1);
    }
}

void CDefLevelList::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The editor would not belong to the cell under it once the rows move, so it is closed first
    // and its text dropped.
    closeEditor();
    Default();
}

void CDefLevelList::OnVScroll(UINT, UINT, CScrollBar*)
{
    closeEditor();
    Default();
}

void CDefLevelList::OnRButtonDown(UINT flags, CPoint point)
{
    Default();
    const int row = rowAt(point.y);
    if (row <= 0) return;
    const int column = columnAt(point.x);
    if (column <= 2) return;
    // No editor is opened here; the cell is only remembered, and the dialog asks for it through
    // getEditCell after the menu command.
    editRow = row;
    editColumn = column;
    // The menu is loaded and translated once, then kept for later clicks.
    if (!menu.GetSafeHmenu()) {
        if (!menu.LoadMenu(168)) return;
        CallTzODBCMenu(menu.GetSafeHmenu(), 9, 168);
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->EnableMenuItem(32771, MF_BYCOMMAND | (pickAllowed ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    CPoint screen = point;
    ClientToScreen(&screen);
    // The dialog is the owner, so the chosen command arrives in its OnCommand.
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, GetParent());
    (void)flags;
}

bool CDefLevelList::selectedName(CString& out) const
{
    const int row = selectedRow();
    if (row < 0) return false;
    out = GetItemText(row, 1);
    return true;
}

int32_t CDefLevelList::indexOfName(const CString& name) const
{
    for (int row = 0, n = GetItemCount(); row < n; ++row)
        if (GetItemText(row, 1) == name) return row;
    // Not found gives the base row, so callers that must tell the two apart need a test of their
    // own.
    return 0;
}

LevelParamRecord CDefLevelList::recordOfRow(int row) const
{
    LevelParamRecord record;
    SafeCopyText(GetItemText(row, 1).GetString(), record.name, 256);
    record.side = GetItemText(row, 2) != CString(u"0");
    record.distance = leadingNumber(GetItemText(row, 3));
    record.surface = 0;
    // The placeholder reads as 0, so a 0 from column 3 means that the distance stands in column 4.
    if (record.distance == 0) {
        record.distance = leadingNumber(GetItemText(row, 4));
        record.surface = 1;
    }
    if (auto* second = reinterpret_cast<const double*>(GetItemData(row))) record.secondValue = *second;
    return record;
}

void CDefLevelList::saveRows(CSeznam& rows) const
{
    // Starts with the base row, unlike exportLevels, because the restored list needs it back at
    // index 0.
    for (int row = 0, n = GetItemCount(); row < n; ++row) {
        if (!GetItemData(row)) return;
        auto* item = new (std::nothrow) CLevelParamData;
        if (!item) return;
        item->record = recordOfRow(row);
        rows.addTail(item);
    }
}

void CDefLevelList::exportLevels(void (*callback)(void*)) const
{
    if (!callback) return;
    for (int row = 1, n = GetItemCount(); row < n; ++row) {
        // The record is a local of this loop: the callback must copy what it wants to keep.
        LevelParamRecord record = recordOfRow(row);
        callback(&record);
    }
}

void CDefLevelList::getEditCell(int32_t& row, int32_t& column) const
{
    row = editRow;
    column = editColumn;
}

void CDefLevelList::DrawItem(LPDRAWITEMSTRUCT item)
{
    // The two side pictures are loaded at the first drawing and reused; pictureSet chooses the
    // pair.
    if (!pictures[0].GetSafeHandle()) {
        pictures[0].LoadBitmap(pictureSet ? 170 : 168);
        pictures[1].LoadBitmap(pictureSet ? 171 : 169);
    }
    CDC& dc = *CDC::FromHandle(item->hDC);
    const int row = int(item->itemID);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool enabled = IsWindowEnabled() != FALSE;
    const COLORREF text = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const COLORREF background = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    int total = 0;
    for (int column = 0; column < 5; ++column) total += GetColumnWidth(column);
    const RECT& cell = item->rcItem;
    dc.FillSolidRect(0, cell.top, total, cell.bottom - cell.top, enabled ? ::GetSysColor(COLOR_WINDOW) : RGB(0xC0, 0xC0, 0xC0));
    RECT whole{cell.left, cell.top, total, cell.bottom};
    if (enabled && (item->itemState & ODS_FOCUS)) {
        dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc.DrawFocusRect(&whole);
    }
    if (enabled && selected) {
        // The highlight is drawn one pixel smaller on each side, so the focus rectangle drawn
        // before it stays visible.
        whole.left += 1, whole.top += 1, whole.right -= 1, whole.bottom -= 1;
        dc.FillSolidRect(&whole, background);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    dc.SetBkColor(background);
    // The base row stands for no level: its number and name only.
    const int columns = row == 0 ? 2 : 5;
    int x = cell.left;
    for (int column = 0; column < columns; ++column) {
        const int width = GetColumnWidth(column);
        const CString value = GetItemText(row, column);
        if (column == 2) {
            // Column 2 holds "0" or "1" as text, but only the matching picture is drawn.
            CBitmap& picture = pictures[value == u"0" ? 0 : 1];
            const RECT area{x, cell.top, x + width - 2, cell.bottom};
            DrawBitmapAligned(dc, area, picture, 0x12, false);
            if (!selected) DrawBitmapAlignedAnd(dc, area, picture, 0x12);
        } else {
            RECT box{x + 2, cell.top, x + width - 2, cell.bottom};
            dc.DrawText(value, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        x += width;
    }
}
