/*
 * Draws the list of cuts with a kind picture, a name and a visibility mark, and turns clicks on
 * the mark into changes of the cut records. Rows carry pointers to CCutData records, which supply
 * the mark and take the new state. A click is first resolved to a row and a column, then the state
 * is applied to the whole selection, and the parent window is told by a posted message. The page
 * is asked before a cut is hidden, because the current cut has to stay visible.
 */
#include "ListCtrlVisibility.h"

#include <algorithm>

#include "DbTextFormat.h"
#include "SetViewFrame.h"
#include "ui/commctl.h"

ListCtrlVisibility::ListCtrlVisibility()
{
    visibleMark.LoadBitmap(161);
    hiddenMark.LoadBitmap(162);
    checkFrame.LoadBitmap(163);
    // The order 132, 135, 134 matches the image list that CPageView builds, so one image index
    // shows the same picture in both lists.
    kindPictures[0].LoadBitmap(132);
    kindPictures[1].LoadBitmap(135);
    kindPictures[2].LoadBitmap(134);
    kindMask.LoadBitmap(133);
}

BEGIN_MESSAGE_MAP(ListCtrlVisibility, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void ListCtrlVisibility::PreSubclassWindow()
{
    // The control comes from a dialog template, so the columns are added when the window is
    // attached. The handle is already valid at this point.
    insertColumns();
    CListCtrl::PreSubclassWindow();
}

void ListCtrlVisibility::insertColumns()
{
    InsertColumn(0, SetViewText(5166).c_str(), LVCFMT_LEFT, 140);
    InsertColumn(1, SetViewText(5167).c_str(), LVCFMT_LEFT, 65);
}

// Returns the row, or -1 when nothing matches. The search also ends with -1 at the first row that
// has no record.
int ListCtrlVisibility::findBySceneName(int32_t number) const
{
    for (int row = 0, n = GetItemCount(); row < n; ++row) {
        const CCutData* data = dataOf(row);
        if (!data) return -1;
        if (data->sceneName == number) return row;
    }
    return -1;
}

// Applies one state to the selected rows and redraws them one by one. The current cut is skipped
// with a message when it would be hidden, while the other selected rows still change. The message
// to the page is posted, so it is handled after the click has finished.
void ListCtrlVisibility::setVisibleOfSelected(int32_t state)
{
    HWND pageWindow = GetParent() ? GetParent()->GetSafeHwnd() : nullptr;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        CCutData* data = dataOf(row);
        if (!data) return;  // a row the page did not fill: nothing is told
        if (state == 0 && page && page->isCurrentCut(data->getName())) {
            ShowDbText(pageWindow, kCurrentCutText, MB_ICONEXCLAMATION);
            continue;
        }
        data->setVisible(state);
        RedrawItems(row, row);
    }
    ::PostMessageW(pageWindow, kChangedMessage, 0, state);
}

void ListCtrlVisibility::click(CPoint point, bool doubleClick)
{
    LVHITTESTINFO hit{};
    // Only the height of the click picks the row. With x fixed at 2 the test meets the row's start
    // even when the click is in the mark column.
    hit.pt = CPoint(2, point.y);
    const int row = HitTest(&hit);
    if (row < 0) {
        if (!doubleClick) Default();
        return;
    }
    const CCutData* data = dataOf(row);
    if (!data) return;
    const bool inName = point.x < GetColumnWidth(0);
    // A click on the mark of an already selected row skips the default handling, which would
    // reduce a multiple selection to that row. All selected rows then take the opposite of the
    // clicked row's state: with A visible and B hidden, a click on A's mark hides both.
    if (inName || !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) Default();
    if (!inName) setVisibleOfSelected(data->visible == 1 ? 0 : 1);
}

void ListCtrlVisibility::OnLButtonDown(UINT, CPoint point) { click(point, false); }
void ListCtrlVisibility::OnLButtonDblClk(UINT, CPoint point) { click(point, true); }
// Swallowed: the right button changes neither the selection nor a cut.
void ListCtrlVisibility::OnRButtonDown(UINT, CPoint) {}

void ListCtrlVisibility::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect row(item->rcItem);
    const int height = row.Height();
    // A column resized since the last row: the rows above it are drawn again with the new width.
    const int widths[2] = {GetColumnWidth(0), GetColumnWidth(1)};
    // With widths 140 and 65 the second span runs from x 140 to 205. It ends at the top of this
    // row, since this row and those drawn after it use the new width anyway.
    int32_t* remembered[2] = {&nameWidth, &checkWidth};
    for (int column = 0, left = 0; column < 2; left += widths[column], ++column) {
        if (widths[column] == *remembered[column]) continue;
        *remembered[column] = widths[column];
        CRect span(left, 0, left + widths[column], row.top);
        InvalidateRect(&span, TRUE);
    }
    const int nameW = widths[0], checkW = widths[1];
    dc->FillSolidRect(CRect(0, row.top, nameW + checkW, row.bottom), ::GetSysColor(COLOR_WINDOW));

    CRect cell(row.left, row.top, nameW - 2, row.bottom);
    if (item->itemState & ODS_FOCUS) {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->DrawFocusRect(&cell);
        // Shrinking the cell keeps the highlight fill from covering the focus frame just drawn.
        cell.DeflateRect(1, 1);
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    if (selected) dc->FillSolidRect(&cell, ::GetSysColor(COLOR_HIGHLIGHT));

    // The picture of the cut's kind; the text keeps its indent when there is none.
    const CSize maskSize = BitmapSize(kindMask);
    int pictureWidth = maskSize.cx;
    if (maskSize.cx >= nameW) pictureWidth = std::max(0, nameW - 2);
    LVITEMW image{};
    image.mask = LVIF_IMAGE;
    image.iItem = static_cast<int>(item->itemID);
    GetItem(&image);
    if (image.iImage >= 0 && image.iImage <= 2) {
        const int width = height >= nameW ? nameW - 2 : height;
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* previous = memory.SelectObject(&kindMask);
        // MERGEPAINT turns the area under the mask's black pixels white and leaves the rest.
        // SRCAND then lays the picture into that white area, so the background shows through
        // wherever the picture is white.
        dc->StretchBlt(cell.left + 2, row.top, width, height, &memory, 0, 0, pictureWidth, maskSize.cy, MERGEPAINT);
        memory.SelectObject(&kindPictures[image.iImage]);
        dc->StretchBlt(cell.left + 2, row.top, width, height, &memory, 0, 0, pictureWidth, maskSize.cy, SRCAND);
        // The bitmaps are members used again for the next row, so they must be out of this DC
        // before it is destroyed.
        memory.SelectObject(previous);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect text(cell.left + pictureWidth + 4, row.top, nameW - 2, row.bottom);
    const CString name = GetItemText(static_cast<int>(item->itemID), 0);
    dc->DrawText(name, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    const CCutData* data = dataOf(static_cast<int>(item->itemID));
    // Centres the frame in the mark column: widths 140 and 65 with a 13 pixel frame give 140 + 32
    // - 6 = 166.
    const int x = nameW + checkW / 2 - BitmapSize(checkFrame).cx / 2;
    DrawCheckMark(*dc, checkFrame, data && data->visible == 1 ? visibleMark : hiddenMark, x, row.top, checkW - 2,
                  height);
}
