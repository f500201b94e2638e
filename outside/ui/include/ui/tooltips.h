// Tool texts on request: a tool added with the text LPSTR_TEXTCALLBACKW asks its window for the text
// (WM_NOTIFY, TTN_NEEDTEXTW, idFrom the tool's id) when a relayed mouse message first finds the mouse over
// it; the answer, in lpszText or szText, is the tool's text while the mouse stays.
#pragma once

#include <string>

#include "ui/api.h"
#include "ui/commctl.h"

#define TTN_FIRST (0U - 520U)
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText;
    char16_t szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using LPNMTTDISPINFOW = NMTTDISPINFOW*;

// The request of a tool whose texts are single-byte (in the ANSI code page).
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
struct NMTTDISPINFOA {
    NMHDR hdr;
    char* lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};

// The widest tip in pixels (-1: no limit; the old width is answered) and the delays in milliseconds
// (TTDT_AUTOMATIC: the automatic delay, from which the others follow). No tip is shown, so both are
// only kept.
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// A toolbar with TBSTYLE_TOOLTIPS asks its parent for the tip of the enabled button the mouse comes onto
// (WM_NOTIFY, TTN_NEEDTEXTW, idFrom the button's command, hwndFrom the toolbar) and keeps the answer
// while the mouse stays on it; empty when it is on none.
namespace ui {
ORVA_UI_API std::u16string toolbarTip(HWND toolbar);
}  // namespace ui

// The framework's tool tips of a window's controls (CWnd::EnableToolTips): while they are enabled, a
// control the user points at is asked of the window by its handle (WM_NOTIFY, TTN_NEEDTEXTW, uFlags
// TTF_IDISHWND, idFrom the control's handle, hwndFrom null). No tip is shown.
namespace ui {
ORVA_UI_API void enableToolTips(HWND window, bool enable);
ORVA_UI_API bool toolTipsEnabled(HWND window);
// The window's answer for the control; empty when its tool tips are not enabled or it gives none.
ORVA_UI_API std::u16string controlToolTip(HWND window, HWND control);
}  // namespace ui

// The tip of a list view's item (the list's own tool tips, message-map id 0): the mouse is put at the
// point (client coordinates of the list), so that the last mouse message's position is there, and the
// list is asked (WM_NOTIFY, TTN_NEEDTEXTW, idFrom 0, hwndFrom null). Empty when it gives no text.
namespace ui {
ORVA_UI_API std::u16string listItemToolTip(HWND list, POINT client);
}  // namespace ui
