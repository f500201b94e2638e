/*
 * Draws a six-column list whose second column starts with a colour swatch taken from the item
 * data, and passes clicks on to the parent. DrawItem() paints one row at a time and compares the
 * column widths with a shared array to notice resizing. A left click reports the row and its
 * colour to an EdgeListOwner, and a right click opens a menu for selecting or deselecting all
 * rows.
 */
#include "CListCtrlEdge.h"

#include "FormworkApp.h"
#include "ListRows.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"

namespace FormworkDialogs {

// Holds the widths used at the last drawing. It is shared by all lists of this class, and
// DrawItem() overwrites it.
int32_t edgeColumnWidths[6] = {50, 100, 75, 75, 75, 75};

namespace {

constexpr int kColumns = 6;
constexpr COLORREF kNearBlack = 0x000001;

}  // namespace

BEGIN_MESSAGE_MAP(CListCtrlEdge, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(NM_RCLICK, onRightClick)
    ON_COMMAND(kSelectAllRows, onSelectAll)
    ON_COMMAND(kDeselectAllRows, onDeselectAll)
END_MESSAGE_MAP()

CListCtrlEdge::CListCtrlEdge()
    : textColour(::GetSysColor(COLOR_WINDOWTEXT)), backgroundColour(::GetSysColor(COLOR_WINDOW))
{
}

CListCtrlEdge::~CListCtrlEdge() { contextMenu.DestroyMenu(); }

void CListCtrlEdge::onSelectAll() { SelectAllRows(*this); }

void CListCtrlEdge::onDeselectAll() { DeselectAllRows(*this); }

void CListCtrlEdge::showItem(int item, UINT state)
{
    EnsureVisible(item, TRUE);
    // The mask names both flags, so one that is missing from state is cleared; a state of 0
    // removes selection and focus.
    SetItemState(item, state, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrlEdge::DrawItem(LPDRAWITEMSTRUCT item)
{
    // An owner-drawn control uses -1 when there is no item to draw, and no row data may be read
    // then.
    if (static_cast<int>(item->itemID) == -1) return;
    const int row = static_cast<int>(item->itemID);
    const RECT& cell = item->rcItem;
    const int h = cell.bottom - cell.top;

    // A widened or narrowed column: the rows above this one were drawn with the old widths.
    int left = 0;
    for (int i = 0; i < kColumns; ++i) {
        const int width = GetColumnWidth(i);
        if (width != edgeColumnWidths[i]) {
            edgeColumnWidths[i] = width;
            // Covers the changed column from the top of the control down to this row. As left adds
            // up the current widths, the strip lies where the column is now.
            const RECT strip{left, 0, left + width, cell.top};
            InvalidateRect(&strip, TRUE);
        }
        left += width;
    }

    CDC& dc = *CDC::FromHandle(item->hDC);
    dc.FillSolidRect(0, cell.top, cell.right, h, backgroundColour);

    const int w0 = GetColumnWidth(0);
    const COLORREF colour = static_cast<COLORREF>(GetItemData(row));
    // The swatch follows the first column and is sized by the row height. With a width of 50 and a
    // height of 16 it runs from 52 to 66 and is 12 high, which matches the outline of h - 2 by h -
    // 4 drawn below.
    const int x = w0 + 2, top = cell.top + 2, bottom = cell.bottom - 2, right = w0 + h;
    if (colour == CListCtrlEdge::kWhite) {
        // White on a white row would not show: half of the swatch is drawn near black.
        const POINT upper[3] = {{x, top}, {right, top}, {right, bottom}};
        const POINT lower[3] = {{x, top}, {x, bottom}, {right, bottom}};
        CBrush dark, light;
        dark.CreateSolidBrush(kNearBlack);
        light.CreateSolidBrush(kWhite);
        CRgn upperRegion, lowerRegion;
        upperRegion.CreatePolygonRgn(upper, 3, ALTERNATE);
        lowerRegion.CreatePolygonRgn(lower, 3, ALTERNATE);
        dc.FillRgn(&upperRegion, &dark);
        dc.FillRgn(&lowerRegion, &light);
    } else {
        const RECT swatch{x, top, right, bottom};
        dc.FillSolidRect(&swatch, colour);
    }
    CPen frame;
    frame.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
    CPen* previous = dc.SelectObject(&frame);
    dc.SetBkMode(TRANSPARENT);
    DrawRectOutline(dc, x, bottom, h - 2, h - 4);
    // The pen must be out of the device context before its destructor deletes it at the end of the
    // function.
    dc.SelectObject(previous);

    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkColor(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Opaque mode paints the highlight colour behind the text only; the rest of the row keeps the
    // background filled above.
    dc.SetBkMode(OPAQUE);
    int columnLeft = 0;
    for (int i = 0; i < kColumns; ++i) {
        // Column 1 starts after the swatch: with width 50 and height 16 its text begins at 70.
        // With the starting widths, column 2 begins at 150 + 4 = 154.
        const int start = i == 0 ? 2 : i == 1 ? w0 + h + 4 : columnLeft + 4;
        RECT box{cell.left + start, cell.top, cell.right, cell.bottom};
        dc.DrawText(GetItemText(row, i), &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        columnLeft += GetColumnWidth(i);
    }
}

void CListCtrlEdge::OnLButtonDown(UINT flags, CPoint point)
{
    const int row = HitTest(point);
    // Below the last row nothing changes, not even the selection.
    if (row < 0) return;
    // The base class has to update the selection first, because the count read below must include
    // this click.
    CListCtrl::OnLButtonDown(flags, point);
    auto* owner = dynamic_cast<EdgeListOwner*>(GetParent());
    if (!owner) return;
    // The colour is passed on only for a single selected row; with several, one row's colour would
    // not speak for the others.
    if (GetSelectedCount() == 1) owner->setColourChoice(static_cast<COLORREF>(GetItemData(row)));
    owner->syncSelection(row, false);
}

void CListCtrlEdge::onRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The menu is loaded anew for each click, so the old handle must be released before LoadMenu()
    // attaches another.
    contextMenu.DestroyMenu();
    if (!contextMenu.LoadMenu(kMenu)) return;
    // The library is used only if it is already loaded; otherwise the menu appears with the texts
    // of the resource.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCMenu)>(odbc, "tzODBCMenu"))
            translate(contextMenu.GetSafeHmenu(), kDialogGroup, static_cast<int32_t>(kMenu));
    // The popup belongs to contextMenu and must not be destroyed separately; the pointer is set
    // only while the menu is being shown.
    shownPopup = contextMenu.GetSubMenu(0);
    if (!shownPopup) return;
    shownPopup->EnableMenuItem(kSelectAllRows, MF_BYCOMMAND | MF_ENABLED);
    shownPopup->EnableMenuItem(kDeselectAllRows, MF_BYCOMMAND | MF_ENABLED);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Passing this list as the owner brings the chosen command to its own message map, and so to
    // onSelectAll() or onDeselectAll().
    shownPopup->TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
    shownPopup = nullptr;
}

}  // namespace FormworkDialogs
