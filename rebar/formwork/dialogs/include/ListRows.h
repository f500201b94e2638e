// List-control routines that the layer manager's dialogs compile too: select or clear every row, and the
// outline of a rectangle standing on its lower left corner.
#pragma once

#include "ui/afx.h"

// Commands of a list's context menu.
inline constexpr UINT kSelectAllRows = 32771, kDeselectAllRows = 32772;

// Every row selected and focused, then the list repainted; nothing on an empty list.
void SelectAllRows(CListCtrl& list);
// Every row's selected and focused marks cleared, then the list repainted; nothing on an empty list.
void DeselectAllRows(CListCtrl& list);
// With the current pen: from (x, y) to (x + width, y), (x + width, y - height), (x, y - height) and back.
void DrawRectOutline(CDC& dc, int x, int y, int width, int height);
