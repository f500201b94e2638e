// Sorting a list view's items by the program's comparison of their item data (LVM_SORTITEMS), and F2
// on a list with LVS_EDITLABELS, which edits the label of the focused item.
#pragma once

#include "ui/controls.h"

#define LVM_SORTITEMS (LVM_FIRST + 48)

// Negative when the first item goes before the second, positive after, 0 when equal (their order kept).
using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortParameter);

namespace ui {
inline BOOL sortListItems(HWND list, PFNLVCOMPARE compare, LPARAM sortParameter) {
    return static_cast<BOOL>(SendMessageW(list, LVM_SORTITEMS, static_cast<WPARAM>(sortParameter),
                                          reinterpret_cast<LPARAM>(compare)));
}
}  // namespace ui
