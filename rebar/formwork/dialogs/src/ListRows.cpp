/*
 * Helpers that select or deselect all rows of a list control and draw a rectangle's outline.
 */
#include "ListRows.h"

namespace {

void markAllRows(CListCtrl& list, UINT state)
{
    const int count = list.GetItemCount();
    if (count == 0) return;
    for (int i = 0; i < count; ++i) list.SetItemState(i, state, LVIS_SELECTED | LVIS_FOCUSED);
    list.Invalidate(TRUE);
}

}  // namespace

void SelectAllRows(CListCtrl& list) { markAllRows(list, LVIS_SELECTED | LVIS_FOCUSED); }

void DeselectAllRows(CListCtrl& list) { markAllRows(list, 0); }

// y is the bottom edge: the outline goes up from it, to y - height.
void DrawRectOutline(CDC& dc, int x, int y, int width, int height)
{
    dc.MoveTo(x, y);
    dc.LineTo(x + width, y);
    dc.LineTo(x + width, y - height);
    dc.LineTo(x, y - height);
    dc.LineTo(x, y);
}
