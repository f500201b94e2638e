// What drop-down pop-ups need beyond the basic window set: window classes registered by their styles,
// activation changes told to both windows, and the list-box line under a point.
#pragma once

#include "ui/afx.h"

#define CS_DBLCLKS 0x0008u
#define CS_SAVEBITS 0x0800u

// WM_ACTIVATE's low word of wParam; lParam is the other window of the change.
#define WA_INACTIVE 0
#define WA_ACTIVE 1

// lParam: the point in client coordinates; answers the line in the low word and 1 in the high word when
// the point is below the last line (the last line is answered then) or outside the client area.
#define LB_ITEMFROMPOINT 0x01A9

// The name of a window class with the default window procedure and these styles, registered on first
// use; the same name for the same arguments. Valid as long as the process.
ORVA_UI_API const char16_t* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                                HICON icon = nullptr);

// The line of the list box under a point of its client area; `outside` as LB_ITEMFROMPOINT tells it.
inline UINT ListBoxItemFromPoint(const CListBox& list, POINT point, BOOL& outside)
{
    const DWORD answer = static_cast<DWORD>(list.SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    outside = HIWORD(answer) != 0;
    return LOWORD(answer);
}
