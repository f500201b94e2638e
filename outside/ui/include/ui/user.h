// Windows, messages and dialogs without a screen: the window manager calls of the UI framework.
//
// Windows live in one in-memory tree on a virtual desktop (kDesktopWidth x kDesktopHeight pixels). A
// window has no frame: its client area is its whole rectangle. Handles are never reused while the process
// runs. Each thread has its own message queue; windows belong to the thread that created them.
#pragma once

#include <functional>
#include <vector>

#include "ui/api.h"
#include "win/types.h"

struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HDC__;
using HDC = HDC__*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x = 0, y = 0;
};
using LPPOINT = POINT*;
struct SIZE {
    LONG cx = 0, cy = 0;
};
struct RECT {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};
using LPMSG = MSG*;

// The fixed head of an in-memory dialog template (2-byte packed, 18 bytes).
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18, "DLGTEMPLATE is 18 bytes");
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;
using LPCREATESTRUCT = CREATESTRUCTW*;
using CREATESTRUCT = CREATESTRUCTW;

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

constexpr LONG kDesktopWidth = 1920;
constexpr LONG kDesktopHeight = 1080;

// ---- Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_VSCROLL 0x0115
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_CAPTURECHANGED 0x0215
#define WM_USER 0x0400
#define WM_APP 0x8000

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// ---- Window styles
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW 0x00CF0000u
#define WS_POPUPWINDOW 0x80880000u

#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_NOPARENTNOTIFY 0x00000004u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_CONTEXTHELP 0x00000400u
#define WS_EX_CONTROLPARENT 0x00010000u
#define WS_EX_STATICEDGE 0x00020000u
#define WS_EX_APPWINDOW 0x00040000u
#define WS_EX_LAYERED 0x00080000u

#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u

#define DS_ABSALIGN 0x01u
#define DS_SYSMODAL 0x02u
#define DS_3DLOOK 0x04u
#define DS_FIXEDSYS 0x08u
#define DS_SETFONT 0x40u
#define DS_MODALFRAME 0x80u
#define DS_NOIDLEMSG 0x100u
#define DS_SETFOREGROUND 0x200u
#define DS_CONTROL 0x400u
#define DS_CENTER 0x800u
#define DS_CONTEXTHELP 0x2000u
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOOWNERZORDER 0x0200u
// WM_WINDOWPOSCHANGING carries the change about to be made; the window procedure may alter it.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))

#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

#define VK_LBUTTON 0x01
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#define SB_PAGELEFT 2
#define SB_PAGERIGHT 3
#define SB_LEFT 6
#define SB_RIGHT 7
#define SB_CTL 2

#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYVSCROLL 20
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_CXHSCROLL 21

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

extern "C" {
// ---- Classes and windows
ORVA_UI_API ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
ORVA_UI_API BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
ORVA_UI_API BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* out);
ORVA_UI_API int GetClassNameW(HWND window, LPWSTR buffer, int maxCount);
ORVA_UI_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                 int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
ORVA_UI_API BOOL DestroyWindow(HWND window);
ORVA_UI_API BOOL IsWindow(HWND window);
ORVA_UI_API BOOL IsChild(HWND parent, HWND window);
ORVA_UI_API HWND GetParent(HWND window);
ORVA_UI_API HWND SetParent(HWND window, HWND newParent);
ORVA_UI_API HWND GetWindow(HWND window, UINT relation);
ORVA_UI_API HWND GetTopWindow(HWND window);
ORVA_UI_API HWND GetDesktopWindow();
ORVA_UI_API HWND GetDlgItem(HWND dialog, int id);
ORVA_UI_API int GetDlgCtrlID(HWND window);
ORVA_UI_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ORVA_UI_API LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ORVA_UI_API LONG_PTR GetWindowLongPtrW(HWND window, int index);
ORVA_UI_API LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
ORVA_UI_API LONG GetWindowLongW(HWND window, int index);
ORVA_UI_API LONG SetWindowLongW(HWND window, int index, LONG value);

// ---- Text
ORVA_UI_API BOOL SetWindowTextW(HWND window, LPCWSTR text);
ORVA_UI_API int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
ORVA_UI_API int GetWindowTextLengthW(HWND window);
ORVA_UI_API BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
ORVA_UI_API UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
ORVA_UI_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
ORVA_UI_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
ORVA_UI_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
ORVA_UI_API UINT IsDlgButtonChecked(HWND dialog, int id);
ORVA_UI_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
ORVA_UI_API LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// ---- State and geometry
ORVA_UI_API BOOL EnableWindow(HWND window, BOOL enable);
ORVA_UI_API BOOL IsWindowEnabled(HWND window);
ORVA_UI_API BOOL ShowWindow(HWND window, int command);
ORVA_UI_API BOOL IsWindowVisible(HWND window);
ORVA_UI_API BOOL GetWindowRect(HWND window, LPRECT rect);
ORVA_UI_API BOOL GetClientRect(HWND window, LPRECT rect);
ORVA_UI_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
ORVA_UI_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// The show state and the normal position of a top-level window (44 bytes, as the registry keeps it):
// showCmd is SW_SHOWNORMAL for a visible window, SW_HIDE for a hidden one; the positions are in screen
// coordinates. Setting it moves the window to the normal position and applies the show state.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44, "WINDOWPLACEMENT");
ORVA_UI_API BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// WM_SIZE's kinds: a top-level window whose show state turns normal, minimized or maximized is told so.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// The menu bar of a top-level window (null: none). The window does not destroy it; DrawMenuBar only
// counts (ui::menuBarRedraws), as nothing is painted of it.
ORVA_UI_API HMENU GetMenu(HWND window);
ORVA_UI_API BOOL SetMenu(HWND window, HMENU menu);
ORVA_UI_API BOOL DrawMenuBar(HWND window);
namespace ui {
ORVA_UI_API int menuBarRedraws(HWND window);
}  // namespace ui
ORVA_UI_API BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
// The range and position of a scroll bar control (SB_CTL), kept with the window: range 0-0, position 0
// at first; a position is clamped into the range. Other bars answer 0.
ORVA_UI_API BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
ORVA_UI_API BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
ORVA_UI_API int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
ORVA_UI_API int GetScrollPos(HWND window, int bar);
// Scroll bar controls: SBS_VERT makes a vertical one. A press on an arrow sends the parent WM_HSCROLL or
// WM_VSCROLL with SB_LINELEFT/SB_LINERIGHT (up/down), a press beside the thumb SB_PAGELEFT/SB_PAGERIGHT, the
// release SB_ENDSCROLL; lParam is the bar. The bar does not move itself: its owner sets the position.
#define SBS_HORZ 0x0000u
#define SBS_VERT 0x0001u
#define ESB_ENABLE_BOTH 0x0000u
#define ESB_DISABLE_BOTH 0x0003u
ORVA_UI_API BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);
ORVA_UI_API BOOL ClientToScreen(HWND window, LPPOINT point);
ORVA_UI_API BOOL ScreenToClient(HWND window, LPPOINT point);
ORVA_UI_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
ORVA_UI_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
ORVA_UI_API BOOL UpdateWindow(HWND window);
ORVA_UI_API HWND WindowFromPoint(POINT point);
ORVA_UI_API HWND ChildWindowFromPoint(HWND parent, POINT point);

// Layered windows: the attributes are kept for the window (nothing is blended). FALSE for a window
// without WS_EX_LAYERED or a dead handle.
ORVA_UI_API BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
ORVA_UI_API BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);

ORVA_UI_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
// Fixed metrics of the virtual desktop.
ORVA_UI_API int GetSystemMetrics(int index);

// ---- Keyboard and mouse state: as of the last key or mouse message taken from the queue.
ORVA_UI_API SHORT GetKeyState(int key);
ORVA_UI_API SHORT GetAsyncKeyState(int key);
ORVA_UI_API BOOL GetCursorPos(LPPOINT point);
ORVA_UI_API BOOL SetCursorPos(int x, int y);
// Cursors and icons stand for their resource numbers; a cursor is not shown.
ORVA_UI_API HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
ORVA_UI_API HCURSOR SetCursor(HCURSOR cursor);
ORVA_UI_API HCURSOR GetCursor();
ORVA_UI_API HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
ORVA_UI_API BOOL DestroyIcon(HICON icon);
// An icon of a resource library drawn from its pixels: found in the module of the context's window, the
// current resource module, then the program; at cx x cy (0: its own size). FALSE for an icon not found.
#define DI_NORMAL 0x0003
ORVA_UI_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background, UINT flags);
ORVA_UI_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// ---- Focus, capture, activation
ORVA_UI_API HWND SetFocus(HWND window);
ORVA_UI_API HWND GetFocus();
ORVA_UI_API HWND SetCapture(HWND window);
ORVA_UI_API BOOL ReleaseCapture();
ORVA_UI_API HWND GetCapture();
ORVA_UI_API HWND GetActiveWindow();
ORVA_UI_API HWND SetActiveWindow(HWND window);
ORVA_UI_API HWND GetForegroundWindow();
ORVA_UI_API BOOL SetForegroundWindow(HWND window);

// ---- Messages
ORVA_UI_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ORVA_UI_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ORVA_UI_API BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
ORVA_UI_API void PostQuitMessage(int exitCode);
ORVA_UI_API BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Waits for a message. With no message and no timer that can fall due (or under the manual timer clock)
// it gives WM_QUIT with 0 instead of waiting for ever, so a headless program's loop ends.
ORVA_UI_API BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
ORVA_UI_API LRESULT DispatchMessageW(const MSG* msg);
ORVA_UI_API BOOL TranslateMessage(const MSG* msg);
ORVA_UI_API DWORD GetCurrentThreadId();
ORVA_UI_API DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);
ORVA_UI_API BOOL MessageBeep(UINT type);

// ---- Dialogs (templates of resource modules)
ORVA_UI_API HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                    LPARAM param);
ORVA_UI_API INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                    LPARAM param);
// A modal dialog from a template built in memory: a DLGTEMPLATE or DLGTEMPLATEEX followed by its strings
// and controls, as Windows lays them out. The template's extent is found by walking it.
ORVA_UI_API INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent,
                                            DLGPROC proc, LPARAM param);
ORVA_UI_API BOOL EndDialog(HWND dialog, INT_PTR result);
ORVA_UI_API LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
ORVA_UI_API BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
ORVA_UI_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) visible, enabled control of the control's group: from the last control with
// WS_GROUP before it up to the next one with WS_GROUP, wrapping round inside the group.
ORVA_UI_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// The dialog base units of the one fixed dialog font: 6 pixels across (low word), 13 down (high word).
ORVA_UI_API LONG GetDialogBaseUnits();
ORVA_UI_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
}

namespace ui {
// A window's own state object (the built-in controls keep their items, selection and ranges in it).
struct WindowData {
    virtual ~WindowData() = default;
};
ORVA_UI_API WindowData* windowData(HWND window);
ORVA_UI_API void setWindowData(HWND window, WindowData* data);  // takes ownership

// Number of live windows (tests check that dialogs leave nothing behind).
ORVA_UI_API size_t windowCount();
// Messages that wait in the calling thread's queue.
ORVA_UI_API size_t queuedMessageCount();
// MessageBeep calls so far (refused keys beep), and the sound each asked for, oldest first.
ORVA_UI_API size_t beepCount();
ORVA_UI_API std::vector<UINT> beepTypes();
// InvalidateRect calls on the window so far (a control that repaints only on a change shows it here).
ORVA_UI_API size_t invalidationCount(HWND window);
// Drops every queued message of the calling thread (a test's fresh start).
ORVA_UI_API void clearQueue();

// Hooks of the class framework: called with each window right after it exists (before WM_NCCREATE),
// and asked to pre-translate each message of a modal loop before it is dispatched.
using CreateHook = void (*)(HWND);
using PreTranslateHook = bool (*)(HWND stop, MSG* msg);
ORVA_UI_API void setCreateHook(CreateHook hook);
ORVA_UI_API void setPreTranslateHook(PreTranslateHook hook);

// Runs a modal loop for the window until endModal; the result is that of endModal. The loop dispatches
// queued messages, fires due timers and, when nothing is queued, takes the next scripted user action of
// the window (script.h); when no action is left the window gets an IDCANCEL command, and if it does not
// end on it the loop ends it with IDCANCEL.
ORVA_UI_API INT_PTR runModalLoop(HWND window);
ORVA_UI_API void endModal(HWND window, INT_PTR result);
ORVA_UI_API bool isModalEnded(HWND window);

// Creates a dialog window from a parsed template of a resource module: the dialog, then its controls with
// their ids, classes, texts, styles and rectangles (dialog units turned into pixels), then WM_SETFONT and
// WM_INITDIALOG. The template id is remembered for the scripted user.
ORVA_UI_API UINT dialogTemplateId(HWND dialog);
ORVA_UI_API void setDialogTemplateId(HWND dialog, UINT id);
// The pixel size of dialog units: x * 6 / 4 and y * 13 / 8 (one fixed dialog font).
ORVA_UI_API RECT dialogUnitsToPixels(int x, int y, int cx, int cy);
}  // namespace ui
